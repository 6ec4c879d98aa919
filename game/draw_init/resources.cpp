// The resources of every game: three images (the first from the executable's
// own image data), the sound bank and the model data, then the default score
// table (ten names from their formats and the fixed scores).
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {

// sprintf(data_name_buffer, format, prefix, ...) before the call (s0 = the
// settings record, s1 = data_name_buffer; the suffix goes into a3 in the
// call's delay slot). 4 instructions.
inline void name_args(CPUState* ctx, s32 format_lo) {
    move(ctx, A0, S1);                              // data_name_buffer
    lui(ctx, A1, 0x8008);
    addiu(ctx, A1, A1, format_lo);
    addiu(ctx, A2, S0, 0x10C);
}

// Image upload arguments from pc on: depth 0, the name buffer, VRAM x, the
// slot for both tables, the data address in t0 (VRAM y in the delay slot).
// 7 instructions.
inline void upload_args(CPUState* ctx, u32 pc, u32 slot, u32 x) {
    addiu(ctx, V0, ZERO, (s32)slot);
    sw(ctx, pc + 4, V0, SP, 0x10);
    sw(ctx, pc + 8, V0, SP, 0x14);
    sw(ctx, pc + 12, T0, SP, 0x18);
    move(ctx, A0, ZERO);
    move(ctx, A1, S1);
    addiu(ctx, A2, ZERO, (s32)x);
}

}  // namespace

// Frame 48: outgoing sp+16..24, s0 the settings record and s1 the name buffer
// (then the record index) at sp+32, 36, ra sp+40. The range runs on past the
// return; the words after it are filler that nothing runs.
PSX_GAME_ROUTINE(80018AA4, 0x1DC) {
    PSX_GAME_ENTRY(80018AA4) {
        PSX_RESUME_AT(80018AD8);
        PSX_RESUME_AT(80018B04);
        PSX_RESUME_AT(80018B1C);
        PSX_RESUME_AT(80018B44);
        PSX_RESUME_AT(80018B5C);
        PSX_RESUME_AT(80018B84);
        PSX_RESUME_AT(80018B9C);
        PSX_RESUME_AT(80018BA8);
        PSX_RESUME_AT(80018BB4);
        PSX_RESUME_AT(80018BB8);
        PSX_RESUME_AT(80018BE4);
        PSX_RESUME_AT(80018BF4);
        PSX_RESUME_DEFAULT(80018AA4);
    }
    PSX_BLOCK(80018AA4, 13);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0x80018AA8u, S0, SP, 0x20);
    sw(ctx, 0x80018AACu, S1, SP, 0x24);
    sw(ctx, 0x80018AB0u, RA, SP, 0x28);
    lw(ctx, S0, GP, 0x120);
    lui(ctx, S1, 0x8009);
    addiu(ctx, S1, S1, -0x4618);                    // data_name_buffer
    name_args(ctx, -0x58E4);                        // 0x8007A71C
    jal(ctx, 0x80018AD0u);
    addiu(ctx, A3, S0, 0x11C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80018AD8):
    PSX_BLOCK(80018AD8, 11);                        // from the executable's image data
    lui(ctx, T0, 0x8004);
    addiu(ctx, T0, T0, 0x1B88);
    upload_args(ctx, 0x80018AE0u, 10, 0x380);
    jal(ctx, 0x80018AFCu);
    addiu(ctx, A3, ZERO, 0x100);
    PSX_CALL(0x80014FF4u);
PSX_LABEL(80018B04):
    PSX_BLOCK(80018B04, 6);
    name_args(ctx, -0x58D4);                        // 0x8007A72C
    jal(ctx, 0x80018B14u);
    addiu(ctx, A3, S0, 0x11C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80018B1C):
    PSX_BLOCK(80018B1C, 10);                        // read from its file
    move(ctx, T0, ZERO);
    upload_args(ctx, 0x80018B20u, 8, 0x280);
    jal(ctx, 0x80018B3Cu);
    addiu(ctx, A3, ZERO, 0x100);
    PSX_CALL(0x80014FF4u);
PSX_LABEL(80018B44):
    PSX_BLOCK(80018B44, 6);
    name_args(ctx, -0x58C0);                        // 0x8007A740
    jal(ctx, 0x80018B54u);
    addiu(ctx, A3, S0, 0x11C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80018B5C):
    PSX_BLOCK(80018B5C, 10);
    move(ctx, T0, ZERO);
    upload_args(ctx, 0x80018B60u, 9, 0x300);
    jal(ctx, 0x80018B7Cu);
    addiu(ctx, A3, ZERO, 0x100);
    PSX_CALL(0x80014FF4u);
PSX_LABEL(80018B84):
    PSX_BLOCK(80018B84, 6);
    name_args(ctx, -0x58AC);                        // 0x8007A754
    jal(ctx, 0x80018B94u);
    addiu(ctx, A3, S0, 0x11C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80018B9C):
    PSX_BLOCK(80018B9C, 3);                         // the sound bank
    move(ctx, A0, S1);
    jal(ctx, 0x80018BA0u);
    move(ctx, A1, ZERO);
    PSX_CALL(0x800248C4u);
PSX_LABEL(80018BA8):
    PSX_BLOCK(80018BA8, 3);
    addiu(ctx, V0, ZERO, 100);
    jal(ctx, 0x80018BACu);
    sw(ctx, 0x80018BB0u, V0, GP, 0x38);             // loading_target
    PSX_CALL(0x8001B850u);                          // model data
PSX_LABEL(80018BB4):
    PSX_BLOCK(80018BB4, 1);
    move(ctx, S1, ZERO);
PSX_LABEL(80018BB8):
    PSX_BLOCK(80018BB8, 11);                        // record i's name from its format
    sll(ctx, V0, S1, 3);
    sll(ctx, V1, S1, 2);
    addu(ctx, V0, V0, V1);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, 0x0C78);                     // score_table
    addu(ctx, A0, A0, V0);
    sll(ctx, V1, S1, 3);
    lui(ctx, A1, 0x8008);
    addiu(ctx, A1, A1, -0x5898);                    // 0x8007A768 + 8i
    jal(ctx, 0x80018BDCu);
    addu(ctx, A1, A1, V1);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80018BE4):
    PSX_BLOCK(80018BE4, 4);
    addiu(ctx, S1, S1, 1);
    slti(ctx, V0, S1, 10);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80018BB8, 0x80018BF4u);
    }
PSX_LABEL(80018BF4):
    PSX_BLOCK(80018BF4, 29);                        // the default scores, in record order
    lui(ctx, V0, 0x8009);
    addiu(ctx, V0, V0, 0x0C78);
    lui(ctx, V1, 0x0001);
    ori(ctx, V1, V1, 0xFC98);
    sw(ctx, 0x80018C04u, V1, V0, 0x08);             // 130200
    ori(ctx, V1, ZERO, 0xFAC8);
    sw(ctx, 0x80018C0Cu, V1, V0, 0x14);             // 64200
    ori(ctx, V1, ZERO, 0x9D08);
    sw(ctx, 0x80018C14u, V1, V0, 0x20);             // 40200
    ori(ctx, V1, ZERO, 0x6018);
    sw(ctx, 0x80018C1Cu, V1, V0, 0x2C);             // 24600
    ori(ctx, V1, ZERO, 0x3C8C);
    sw(ctx, 0x80018C24u, V1, V0, 0x38);             // 15500
    ori(ctx, V1, ZERO, 0x283C);
    sw(ctx, 0x80018C2Cu, V1, V0, 0x44);             // 10300
    ori(ctx, V1, ZERO, 0x4BC8);
    sw(ctx, 0x80018C34u, V1, V0, 0x50);             // 19400
    ori(ctx, V1, ZERO, 0x4B00);
    sw(ctx, 0x80018C3Cu, V1, V0, 0x5C);             // 19200
    ori(ctx, V1, ZERO, 0x4268);
    sw(ctx, 0x80018C44u, V1, V0, 0x68);             // 17000
    ori(ctx, V1, ZERO, 0x3A98);
    sw(ctx, 0x80018C4Cu, V1, V0, 0x74);             // 15000
    sw(ctx, 0x80018C50u, ZERO, GP, 0x2B0);          // scene_mesh
    lw(ctx, RA, SP, 0x28);
    lw(ctx, S1, SP, 0x24);
    lw(ctx, S0, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x30);
        PSX_JUMP_TO(t);
    }
}
