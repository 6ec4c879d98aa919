// Draw sync, display mask and library mode: queue mode set (0x8002AA78),
// draw-sync callback set (0x8002AB2C), display enable (0x8002AB8C) and draw
// sync (0x8002AC24). Each traces at debug level 2 or more with its own
// argument, and reaches the GPU only through the driver table's slots.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Queue mode set: a0 = the new mode; v0 = the previous queue_mode. A mode
// that differs from the byte (compared with the whole word) resets the
// driver in mode 1, stores the low byte and removes channel 2's callback.
PSX_GAME_ROUTINE(8002AA78, 0xA4) {
    PSX_GAME_ENTRY(8002AA78) {
        PSX_RESUME_AT(8002AAA8);
        PSX_RESUME_AT(8002AAC4);
        PSX_RESUME_AT(8002AAD4);
        PSX_RESUME_AT(8002AAF0);
        PSX_RESUME_AT(8002AB00);
        PSX_RESUME_AT(8002AB04);
        PSX_RESUME_DEFAULT(8002AA78);
    }
    PSX_BLOCK(8002AA78, 12);
    {
        addiu(ctx, SP, SP, -32);                    // 8002AA78
        sw(ctx, 0x8002AA7Cu, S1, SP, 20);           // 8002AA7C
        lui(ctx, S1, 0x8007);                       // 8002AA80 state block base
        lbu(ctx, V0, S1, 0x42A2);                   // 8002AA84 debug_level
        sw(ctx, 0x8002AA88u, S0, SP, 16);           // 8002AA88
        sw(ctx, 0x8002AA8Cu, S2, SP, 24);           // 8002AA8C
        sw(ctx, 0x8002AA90u, RA, SP, 28);           // 8002AA90
        sltiu(ctx, V0, V0, 2);                      // 8002AA94
        lbu(ctx, S2, S1, 0x42A1);                   // 8002AA98 queue_mode: the result
        move(ctx, S0, A0);                          // 8002AA9C
        const bool t = bne(ctx, V0, ZERO);          // 8002AAA0 below 2: no trace
        nop(ctx);                                   // 8002AAA4
        PSX_BRANCH(t, 8002AAC4, 0x8002AAA8u);
    }
PSX_LABEL(8002AAA8):
    PSX_BLOCK(8002AAA8, 7);
    {
        lw(ctx, V0, S1, 0x429C);                    // 8002AAA8 trace_routine
        lui(ctx, A0, 0x8008);                       // 8002AAAC
        addiu(ctx, A0, A0, -0x4F40);                // 8002AAB0 0x8007B0C0
        move(ctx, A1, S0);                          // 8002AAB4
        nop(ctx);                                   // 8002AAB8
        const u32 t = jalr(ctx, 0x8002AABCu, RA, V0);  // 8002AABC
        nop(ctx);                                   // 8002AAC0
        PSX_CALL(t);
    }
PSX_LABEL(8002AAC4):
    PSX_BLOCK(8002AAC4, 4);
    {
        lbu(ctx, V0, S1, 0x42A1);                   // 8002AAC4 queue_mode again
        nop(ctx);                                   // 8002AAC8
        const bool t = beq(ctx, V0, S0);            // 8002AACC the same: nothing to do
        move(ctx, V0, S2);                          // 8002AAD0
        PSX_BRANCH(t, 8002AB04, 0x8002AAD4u);
    }
PSX_LABEL(8002AAD4):
    PSX_BLOCK(8002AAD4, 7);
    {
        lw(ctx, V0, S1, 0x4298);                    // 8002AAD4 driver_ops
        nop(ctx);                                   // 8002AAD8
        lw(ctx, V0, V0, 0x34);                      // 8002AADC driver_reset slot
        nop(ctx);                                   // 8002AAE0
        addiu(ctx, A0, ZERO, 1);                    // 8002AAE4
        const u32 t = jalr(ctx, 0x8002AAE8u, RA, V0);  // 8002AAE8
        nop(ctx);                                   // 8002AAEC
        PSX_CALL(t);
    }
PSX_LABEL(8002AAF0):
    PSX_BLOCK(8002AAF0, 4);
    sb(ctx, 0x8002AAF0u, S0, S1, 0x42A1);           // 8002AAF0 queue_mode
    addiu(ctx, A0, ZERO, 2);                        // 8002AAF4
    jal(ctx, 0x8002AAF8u);                          // 8002AAF8 channel 2's callback removed
    move(ctx, A1, ZERO);                            // 8002AAFC
    PSX_CALL(0x80029308u);
PSX_LABEL(8002AB00):
    PSX_BLOCK(8002AB00, 1);
    move(ctx, V0, S2);                              // 8002AB00
PSX_LABEL(8002AB04):
    PSX_BLOCK(8002AB04, 6);
    lw(ctx, RA, SP, 28);                            // 8002AB04
    lw(ctx, S2, SP, 24);                            // 8002AB08
    lw(ctx, S1, SP, 20);                            // 8002AB0C
    lw(ctx, S0, SP, 16);                            // 8002AB10
    const u32 t = jr(ctx, RA);                      // 8002AB14
    addiu(ctx, SP, SP, 32);                         // 8002AB18
    PSX_JUMP_TO(t);
}

// Draw-sync callback set: a0 = the new callback; v0 = the previous one.
PSX_GAME_ROUTINE(8002AB2C, 0x60) {
    PSX_GAME_ENTRY(8002AB2C) {
        PSX_RESUME_AT(8002AB58);
        PSX_RESUME_AT(8002AB70);
        PSX_RESUME_DEFAULT(8002AB2C);
    }
    PSX_BLOCK(8002AB2C, 11);
    {
        addiu(ctx, SP, SP, -24);                    // 8002AB2C
        sw(ctx, 0x8002AB30u, S0, SP, 16);           // 8002AB30
        sw(ctx, 0x8002AB34u, RA, SP, 20);           // 8002AB34
        move(ctx, S0, A0);                          // 8002AB38
        lui(ctx, V1, 0x8007);                       // 8002AB3C
        lbu(ctx, V0, V1, 0x42A2);                   // 8002AB40 debug_level
        nop(ctx);                                   // 8002AB44
        sltiu(ctx, V0, V0, 2);                      // 8002AB48
        nop(ctx);                                   // 8002AB4C
        const bool t = bne(ctx, V0, ZERO);          // 8002AB50
        nop(ctx);                                   // 8002AB54
        PSX_BRANCH(t, 8002AB70, 0x8002AB58u);
    }
PSX_LABEL(8002AB58):
    PSX_BLOCK(8002AB58, 6);
    {
        lui(ctx, V0, 0x8007);                       // 8002AB58
        lw(ctx, V0, V0, 0x429C);                    // 8002AB5C trace_routine
        lui(ctx, A0, 0x8008);                       // 8002AB60
        addiu(ctx, A0, A0, -0x4F2C);                // 8002AB64 0x8007B0D4
        const u32 t = jalr(ctx, 0x8002AB68u, RA, V0);  // 8002AB68
        move(ctx, A1, S0);                          // 8002AB6C
        PSX_CALL(t);
    }
PSX_LABEL(8002AB70):
    PSX_BLOCK(8002AB70, 7);
    lui(ctx, V1, 0x8007);                           // 8002AB70
    lw(ctx, V0, V1, 0x42AC);                        // 8002AB74 sync_callback
    sw(ctx, 0x8002AB78u, S0, V1, 0x42AC);           // 8002AB78
    lw(ctx, RA, SP, 20);                            // 8002AB7C
    lw(ctx, S0, SP, 16);                            // 8002AB80
    const u32 t = jr(ctx, RA);                      // 8002AB84
    addiu(ctx, SP, SP, 24);                         // 8002AB88
    PSX_JUMP_TO(t);
}

// Display enable: a0 = 0 turns the display off (disp_env filled with 0xFF
// first), anything else on; v0 = the GP1 slot's result. s0 = (a0 == 0),
// s1 = the state block's base, s2 = driver_ops (restored before the call).
PSX_GAME_ROUTINE(8002AB8C, 0x98) {
    PSX_GAME_ENTRY(8002AB8C) {
        PSX_RESUME_AT(8002ABB8);
        PSX_RESUME_AT(8002ABD4);
        PSX_RESUME_AT(8002ABDC);
        PSX_RESUME_AT(8002ABE8);
        PSX_RESUME_AT(8002ABFC);
        PSX_RESUME_AT(8002AC00);
        PSX_RESUME_AT(8002AC10);
        PSX_RESUME_DEFAULT(8002AB8C);
    }
    PSX_BLOCK(8002AB8C, 11);
    {
        addiu(ctx, SP, SP, -32);                    // 8002AB8C
        sw(ctx, 0x8002AB90u, S1, SP, 20);           // 8002AB90
        lui(ctx, S1, 0x8007);                       // 8002AB94
        lbu(ctx, V0, S1, 0x42A2);                   // 8002AB98 debug_level
        sw(ctx, 0x8002AB9Cu, S0, SP, 16);           // 8002AB9C
        sw(ctx, 0x8002ABA0u, S2, SP, 24);           // 8002ABA0
        sw(ctx, 0x8002ABA4u, RA, SP, 28);           // 8002ABA4
        sltiu(ctx, S0, A0, 1);                      // 8002ABA8 off
        sltiu(ctx, V0, V0, 2);                      // 8002ABAC
        const bool t = bne(ctx, V0, ZERO);          // 8002ABB0
        lw(ctx, S2, S1, 0x4298);                    // 8002ABB4 driver_ops
        PSX_BRANCH(t, 8002ABD4, 0x8002ABB8u);
    }
PSX_LABEL(8002ABB8):
    PSX_BLOCK(8002ABB8, 7);
    {
        lw(ctx, V0, S1, 0x429C);                    // 8002ABB8 trace_routine
        move(ctx, A1, A0);                          // 8002ABBC the argument
        lui(ctx, A0, 0x8008);                       // 8002ABC0
        addiu(ctx, A0, A0, -0x4F10);                // 8002ABC4 0x8007B0F0
        nop(ctx);                                   // 8002ABC8
        const u32 t = jalr(ctx, 0x8002ABCCu, RA, V0);  // 8002ABCC
        nop(ctx);                                   // 8002ABD0
        PSX_CALL(t);
    }
PSX_LABEL(8002ABD4):
    PSX_BLOCK(8002ABD4, 2);
    {
        const bool t = beq(ctx, S0, ZERO);          // 8002ABD4 on
        addiu(ctx, A2, ZERO, 20);                   // 8002ABD8
        PSX_BRANCH(t, 8002ABFC, 0x8002ABDCu);
    }
PSX_LABEL(8002ABDC):
    PSX_BLOCK(8002ABDC, 3);
    addiu(ctx, A1, ZERO, 0xFF);                     // 8002ABDC
    jal(ctx, 0x8002ABE0u);                          // 8002ABE0 disp_env filled with 0xFF
    addiu(ctx, A0, S1, 0x430C);                     // 8002ABE4
    PSX_CALL(0x8002D780u);
PSX_LABEL(8002ABE8):
    PSX_BLOCK(8002ABE8, 5);
    lw(ctx, V0, S2, 0x10);                          // 8002ABE8 write_gp1 slot
    nop(ctx);                                       // 8002ABEC
    nop(ctx);                                       // 8002ABF0
    j(ctx);                                         // 8002ABF4
    nop(ctx);                                       // 8002ABF8
    PSX_GOTO(8002AC00);
PSX_LABEL(8002ABFC):
    PSX_BLOCK(8002ABFC, 1);
    lw(ctx, V0, S2, 0x10);                          // 8002ABFC write_gp1 slot
PSX_LABEL(8002AC00):
    PSX_BLOCK(8002AC00, 4);
    {
        lui(ctx, A0, 0x0300);                       // 8002AC00
        or_(ctx, A0, A0, S0);                       // 8002AC04 GP1 03h, bit 0 = off
        const u32 t = jalr(ctx, 0x8002AC08u, RA, V0);  // 8002AC08
        lw(ctx, S2, SP, 24);                        // 8002AC0C
        PSX_CALL(t);
    }
PSX_LABEL(8002AC10):
    PSX_BLOCK(8002AC10, 5);
    lw(ctx, RA, SP, 28);                            // 8002AC10
    lw(ctx, S1, SP, 20);                            // 8002AC14
    lw(ctx, S0, SP, 16);                            // 8002AC18
    const u32 t = jr(ctx, RA);                      // 8002AC1C
    addiu(ctx, SP, SP, 32);                         // 8002AC20
    PSX_JUMP_TO(t);
}

// Draw sync: a0 = mode, passed to the sync slot; v0 = its result.
PSX_GAME_ROUTINE(8002AC24, 0x68) {
    PSX_GAME_ENTRY(8002AC24) {
        PSX_RESUME_AT(8002AC44);
        PSX_RESUME_AT(8002AC60);
        PSX_RESUME_AT(8002AC7C);
        PSX_RESUME_DEFAULT(8002AC24);
    }
    PSX_BLOCK(8002AC24, 8);
    {
        addiu(ctx, SP, SP, -24);                    // 8002AC24
        sw(ctx, 0x8002AC28u, S0, SP, 16);           // 8002AC28
        lui(ctx, V1, 0x8007);                       // 8002AC2C
        lbu(ctx, V0, V1, 0x42A2);                   // 8002AC30 debug_level
        sw(ctx, 0x8002AC34u, RA, SP, 20);           // 8002AC34
        sltiu(ctx, V0, V0, 2);                      // 8002AC38
        const bool t = bne(ctx, V0, ZERO);          // 8002AC3C
        move(ctx, S0, A0);                          // 8002AC40
        PSX_BRANCH(t, 8002AC60, 0x8002AC44u);
    }
PSX_LABEL(8002AC44):
    PSX_BLOCK(8002AC44, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002AC44
        lw(ctx, V0, V0, 0x429C);                    // 8002AC48 trace_routine
        lui(ctx, A0, 0x8008);                       // 8002AC4C
        addiu(ctx, A0, A0, -0x4EFC);                // 8002AC50 0x8007B104
        move(ctx, A1, S0);                          // 8002AC54
        const u32 t = jalr(ctx, 0x8002AC58u, RA, V0);  // 8002AC58
        nop(ctx);                                   // 8002AC5C
        PSX_CALL(t);
    }
PSX_LABEL(8002AC60):
    PSX_BLOCK(8002AC60, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002AC60
        lw(ctx, V0, V0, 0x4298);                    // 8002AC64 driver_ops
        nop(ctx);                                   // 8002AC68
        lw(ctx, V0, V0, 0x3C);                      // 8002AC6C sync slot
        move(ctx, A0, S0);                          // 8002AC70
        const u32 t = jalr(ctx, 0x8002AC74u, RA, V0);  // 8002AC74
        nop(ctx);                                   // 8002AC78
        PSX_CALL(t);
    }
PSX_LABEL(8002AC7C):
    PSX_BLOCK(8002AC7C, 4);
    lw(ctx, RA, SP, 20);                            // 8002AC7C
    lw(ctx, S0, SP, 16);                            // 8002AC80
    const u32 t = jr(ctx, RA);                      // 8002AC84
    addiu(ctx, SP, SP, 24);                         // 8002AC88
    PSX_JUMP_TO(t);
}
