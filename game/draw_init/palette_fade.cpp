// Palette fades: every colour of a kept master row blended towards a target
// colour by the GTE (GPF then GPL), built in the work row, then uploaded to
// its VRAM line once the GPU is idle. All rows 1-14 but 11, or one row.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {

constexpr u32 kGpf = 0x4A08003Du;  // GPF, sf 1, lm 0
constexpr u32 kGpl = 0x4A08003Eu;  // GPL, sf 1, lm 0

// Row set-up (s0 = target colour, s1 = factor): t6, t7, t8 = the target's
// red, green, blue bytes, t5 = 4096 - factor, t0 = 0. 8 instructions.
inline void row_setup(CPUState* ctx) {
    andi(ctx, T6, S0, 0xFF);
    srl(ctx, T7, S0, 8);
    andi(ctx, T7, T7, 0xFF);
    srl(ctx, T8, S0, 16);
    andi(ctx, T8, T8, 0xFF);
    addiu(ctx, T5, ZERO, 4096);
    subu(ctx, T5, T5, S1);
    move(ctx, T0, ZERO);
}

// One colour (t0 = 2 x index, s3 = the master row) from b on, up to the
// loop's branch and its delay slot; returns whether to go on. 41
// instructions.
inline bool fade_colour(CPUState* ctx, u32 b) {
    addu(ctx, T1, S3, T0);
    lhu(ctx, T2, T1, 0);                            // c
    nop(ctx);
    andi(ctx, T3, T2, 0x1F);
    sll(ctx, T3, T3, 3);                            // red << 3
    srl(ctx, T4, T2, 2);
    andi(ctx, T4, T4, 0xF8);                        // green
    srl(ctx, V0, T2, 7);
    andi(ctx, V0, V0, 0xF8);                        // blue
    mtc2(ctx, T5, 8);
    mtc2(ctx, T3, 9);
    mtc2(ctx, T4, 10);
    mtc2(ctx, V0, 11);
    nop(ctx);
    cop2(ctx, b + 0x38, kGpf);                      // (4096 - t) x source
    mtc2(ctx, S1, 8);
    mtc2(ctx, T6, 9);
    mtc2(ctx, T7, 10);
    mtc2(ctx, T8, 11);
    nop(ctx);
    cop2(ctx, b + 0x50, kGpl);                      // + t x target
    mfc2(ctx, T3, 9);
    mfc2(ctx, T4, 10);
    mfc2(ctx, V0, 11);
    andi(ctx, T3, T3, 0xFF);
    srl(ctx, T3, T3, 3);
    andi(ctx, T4, T4, 0xF8);
    sll(ctx, T4, T4, 2);
    or_(ctx, T3, T3, T4);
    andi(ctx, V0, V0, 0xF8);
    sll(ctx, V0, V0, 7);
    or_(ctx, T3, T3, V0);
    andi(ctx, T2, T2, 0x8000);                      // the master's bit 15 kept
    or_(ctx, T3, T3, T2);
    lui(ctx, T1, 0x8009);
    addu(ctx, T1, T1, T0);
    sh(ctx, b + 0x90, T3, T1, -0x7630);             // palette_work_row[i]
    addiu(ctx, T0, T0, 2);
    slti(ctx, V1, T0, 512);
    const bool t = bne(ctx, V1, ZERO);
    nop(ctx);
    return t;
}

}  // namespace

// a0 = target colour, a1 = factor: rows 1-10 and 12-14. Frame 40: s0-s3
// (colour, factor, row, master row) at sp+16..28, ra sp+32.
PSX_GAME_ROUTINE(80017E54, 0x150) {
    PSX_GAME_ENTRY(80017E54) {
        PSX_RESUME_AT(80017E80);
        PSX_RESUME_AT(80017E88);
        PSX_RESUME_AT(80017E90);
        PSX_RESUME_AT(80017EB0);
        PSX_RESUME_AT(80017F54);
        PSX_RESUME_AT(80017F64);
        PSX_RESUME_AT(80017F78);
        PSX_RESUME_AT(80017F88);
        PSX_RESUME_DEFAULT(80017E54);
    }
    PSX_BLOCK(80017E54, 11);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x80017E58u, S0, SP, 0x10);
    sw(ctx, 0x80017E5Cu, S1, SP, 0x14);
    sw(ctx, 0x80017E60u, S2, SP, 0x18);
    sw(ctx, 0x80017E64u, S3, SP, 0x1C);
    sw(ctx, 0x80017E68u, RA, SP, 0x20);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, ZERO);
    lui(ctx, S3, 0x8008);
    addiu(ctx, S3, S3, -0x3EC0);                    // palette_master_rows
PSX_LABEL(80017E80):
    PSX_BLOCK(80017E80, 2);                         // row r: 0 and 11 skipped
    {
        const bool t = beq(ctx, S2, ZERO);
        addiu(ctx, V0, ZERO, 11);
        PSX_BRANCH(t, 80017F78, 0x80017E88u);
    }
PSX_LABEL(80017E88):
    PSX_BLOCK(80017E88, 2);
    {
        const bool t = beq(ctx, S2, V0);
        nop(ctx);
        PSX_BRANCH(t, 80017F78, 0x80017E90u);
    }
PSX_LABEL(80017E90):
    PSX_BLOCK(80017E90, 8);
    row_setup(ctx);
PSX_LABEL(80017EB0):
    PSX_BLOCK(80017EB0, 41);
    PSX_BRANCH(fade_colour(ctx, 0x80017EB0u), 80017EB0, 0x80017F54u);
PSX_LABEL(80017F54):
    PSX_BLOCK(80017F54, 4);
    lui(ctx, T1, 0x8009);
    sh(ctx, 0x80017F58u, ZERO, T1, -0x7630);        // entry 0 always 0
    jal(ctx, 0x80017F5Cu);
    move(ctx, A0, ZERO);
    PSX_CALL(0x8002AC24u);                          // draw synchronisation
PSX_LABEL(80017F64):
    PSX_BLOCK(80017F64, 5);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -0x7630);
    move(ctx, A1, ZERO);
    jal(ctx, 0x80017F70u);
    addiu(ctx, A2, S2, 0x1F0);
    PSX_CALL(0x8002D8A8u);                          // upload to line 0x1F0 + r
PSX_LABEL(80017F78):
    PSX_BLOCK(80017F78, 4);
    addiu(ctx, S2, S2, 1);
    slti(ctx, V0, S2, 15);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, S3, S3, 0x200);
        PSX_BRANCH(t, 80017E80, 0x80017F88u);
    }
PSX_LABEL(80017F88):
    PSX_BLOCK(80017F88, 7);
    lw(ctx, RA, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

// a0 = target colour, a1 = factor, a2 = row (unchecked). Frame as above.
PSX_GAME_ROUTINE(80018028, 0x138) {
    PSX_GAME_ENTRY(80018028) {
        PSX_RESUME_AT(8001807C);
        PSX_RESUME_AT(80018120);
        PSX_RESUME_AT(80018130);
        PSX_RESUME_AT(80018144);
        PSX_RESUME_DEFAULT(80018028);
    }
    PSX_BLOCK(80018028, 21);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x8001802Cu, S0, SP, 0x10);
    sw(ctx, 0x80018030u, S1, SP, 0x14);
    sw(ctx, 0x80018034u, S2, SP, 0x18);
    sw(ctx, 0x80018038u, S3, SP, 0x1C);
    sw(ctx, 0x8001803Cu, RA, SP, 0x20);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    sll(ctx, S3, A2, 9);
    lui(ctx, V0, 0x8008);
    addiu(ctx, V0, V0, -0x3EC0);
    addu(ctx, S3, S3, V0);                          // master row r
    row_setup(ctx);
PSX_LABEL(8001807C):
    PSX_BLOCK(8001807C, 41);
    PSX_BRANCH(fade_colour(ctx, 0x8001807Cu), 8001807C, 0x80018120u);
PSX_LABEL(80018120):
    PSX_BLOCK(80018120, 4);
    lui(ctx, T1, 0x8009);
    sh(ctx, 0x80018124u, ZERO, T1, -0x7630);
    jal(ctx, 0x80018128u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x8002AC24u);
PSX_LABEL(80018130):
    PSX_BLOCK(80018130, 5);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -0x7630);
    move(ctx, A1, ZERO);
    jal(ctx, 0x8001813Cu);
    addiu(ctx, A2, S2, 0x1F0);
    PSX_CALL(0x8002D8A8u);
PSX_LABEL(80018144):
    PSX_BLOCK(80018144, 7);
    lw(ctx, RA, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}
