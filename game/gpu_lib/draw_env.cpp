// Draw environment: the put (0x8002B288) builds the record's packet with the
// packet builder 0x8002BC68, ends the list there, hands the packet (always
// 64 bytes) to the driver's enqueue slot with the list-send routine and
// copies the record to draw_env (0x800742B0); the put with a link
// (0x8002B348) links the packet on to the caller's next one; the get
// (0x8002B420) copies draw_env out. 0x8002B344 is the put's last word as an
// entry of its own.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Put: a0 = the record; v0 = a0. s0 = the record, s1 = its packet, s2 = the
// state block's base.
PSX_GAME_ROUTINE(8002B288, 0xC0) {
    PSX_GAME_ENTRY(8002B288) {
        PSX_RESUME_AT(8002B2B8);
        PSX_RESUME_AT(8002B2D4);
        PSX_RESUME_AT(8002B2E4);
        PSX_RESUME_AT(8002B31C);
        PSX_RESUME_AT(8002B32C);
        PSX_RESUME_DEFAULT(8002B288);
    }
    PSX_BLOCK(8002B288, 12);
    {
        addiu(ctx, SP, SP, -32);                    // 8002B288
        sw(ctx, 0x8002B28Cu, S0, SP, 16);           // 8002B28C
        move(ctx, S0, A0);                          // 8002B290
        sw(ctx, 0x8002B294u, S1, SP, 20);           // 8002B294
        sw(ctx, 0x8002B298u, S2, SP, 24);           // 8002B298
        sw(ctx, 0x8002B29Cu, RA, SP, 28);           // 8002B29C
        lui(ctx, S2, 0x8007);                       // 8002B2A0
        lbu(ctx, V0, S2, 0x42A2);                   // 8002B2A4 debug_level
        addiu(ctx, S1, S0, 0x1C);                   // 8002B2A8 the packet
        sltiu(ctx, V0, V0, 2);                      // 8002B2AC
        const bool t = bne(ctx, V0, ZERO);          // 8002B2B0 below 2: no trace
        nop(ctx);                                   // 8002B2B4
        PSX_BRANCH(t, 8002B2D4, 0x8002B2B8u);
    }
PSX_LABEL(8002B2B8):
    PSX_BLOCK(8002B2B8, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002B2B8
        lw(ctx, V0, V0, 0x429C);                    // 8002B2BC trace_routine
        lui(ctx, A0, 0x8008);                       // 8002B2C0
        addiu(ctx, A0, A0, -0x4E44);                // 8002B2C4 0x8007B1BC
        move(ctx, A1, S0);                          // 8002B2C8
        const u32 t = jalr(ctx, 0x8002B2CCu, RA, V0);  // 8002B2CC
        nop(ctx);                                   // 8002B2D0
        PSX_CALL(t);
    }
PSX_LABEL(8002B2D4):
    PSX_BLOCK(8002B2D4, 4);
    move(ctx, A0, S1);                              // 8002B2D4
    move(ctx, A1, S0);                              // 8002B2D8
    jal(ctx, 0x8002B2DCu);                          // 8002B2DC build the packet
    nop(ctx);                                       // 8002B2E0
    PSX_CALL(0x8002BC68u);
PSX_LABEL(8002B2E4):
    PSX_BLOCK(8002B2E4, 14);
    {
        lw(ctx, V0, S0, 0x1C);                      // 8002B2E4 the tag
        lui(ctx, V1, 0x00FF);                       // 8002B2E8
        ori(ctx, V1, V1, 0xFFFF);                   // 8002B2EC
        or_(ctx, V0, V0, V1);                       // 8002B2F0 the list ends here
        sw(ctx, 0x8002B2F4u, V0, S0, 0x1C);         // 8002B2F4
        lw(ctx, V0, S2, 0x4298);                    // 8002B2F8 driver_ops
        move(ctx, A1, S1);                          // 8002B2FC
        addiu(ctx, A2, ZERO, 64);                   // 8002B300 the whole packet area
        lw(ctx, A0, V0, 0x18);                      // 8002B304 list send
        lw(ctx, V0, V0, 0x08);                      // 8002B308 enqueue
        move(ctx, A3, ZERO);                        // 8002B30C
        nop(ctx);                                   // 8002B310
        const u32 t = jalr(ctx, 0x8002B314u, RA, V0);  // 8002B314
        nop(ctx);                                   // 8002B318
        PSX_CALL(t);
    }
PSX_LABEL(8002B31C):
    PSX_BLOCK(8002B31C, 4);
    addiu(ctx, A0, S2, 0x42B0);                     // 8002B31C draw_env
    move(ctx, A1, S0);                              // 8002B320
    jal(ctx, 0x8002B324u);                          // 8002B324 copy 92 bytes
    addiu(ctx, A2, ZERO, 92);                       // 8002B328
    PSX_CALL(0x8002781Cu);
PSX_LABEL(8002B32C):
    PSX_BLOCK(8002B32C, 7);
    move(ctx, V0, S0);                              // 8002B32C
    lw(ctx, RA, SP, 28);                            // 8002B330
    lw(ctx, S2, SP, 24);                            // 8002B334
    lw(ctx, S1, SP, 20);                            // 8002B338
    lw(ctx, S0, SP, 16);                            // 8002B33C
    const u32 t = jr(ctx, RA);                      // 8002B340
    addiu(ctx, SP, SP, 32);                         // 8002B344
    PSX_JUMP_TO(t);
}

// The put's frame release entered on its own: sp + 32, then 0x8002B348.
PSX_GAME_ROUTINE(8002B344, 0x4) {
    PSX_GAME_ENTRY(8002B344) {
        PSX_RESUME_DEFAULT(8002B344);
    }
    PSX_BLOCK(8002B344, 1);
    addiu(ctx, SP, SP, 32);                         // 8002B344
    PSX_FALLTHROUGH_GAME(8002B348);
}

// Put with a link: a0 = the packet that follows, a1 = the record; v0 = the
// copy's result (0x800742B0). s3 = the link.
PSX_GAME_ROUTINE(8002B348, 0xD8) {
    PSX_GAME_ENTRY(8002B348) {
        PSX_RESUME_AT(8002B380);
        PSX_RESUME_AT(8002B3A0);
        PSX_RESUME_AT(8002B3B0);
        PSX_RESUME_AT(8002B3F4);
        PSX_RESUME_AT(8002B404);
        PSX_RESUME_DEFAULT(8002B348);
    }
    PSX_BLOCK(8002B348, 14);
    {
        addiu(ctx, SP, SP, -40);                    // 8002B348
        sw(ctx, 0x8002B34Cu, S0, SP, 16);           // 8002B34C
        move(ctx, S0, A1);                          // 8002B350 the record
        sw(ctx, 0x8002B354u, S3, SP, 28);           // 8002B354
        move(ctx, S3, A0);                          // 8002B358 the link
        sw(ctx, 0x8002B35Cu, S1, SP, 20);           // 8002B35C
        addiu(ctx, S1, S0, 0x1C);                   // 8002B360 the packet
        sw(ctx, 0x8002B364u, S2, SP, 24);           // 8002B364
        lui(ctx, S2, 0x8007);                       // 8002B368
        lbu(ctx, V0, S2, 0x42A2);                   // 8002B36C debug_level
        sw(ctx, 0x8002B370u, RA, SP, 32);           // 8002B370
        sltiu(ctx, V0, V0, 2);                      // 8002B374
        const bool t = bne(ctx, V0, ZERO);          // 8002B378 below 2: no trace
        nop(ctx);                                   // 8002B37C
        PSX_BRANCH(t, 8002B3A0, 0x8002B380u);
    }
PSX_LABEL(8002B380):
    PSX_BLOCK(8002B380, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002B380
        lw(ctx, V0, V0, 0x429C);                    // 8002B384 trace_routine
        lui(ctx, A0, 0x8008);                       // 8002B388
        addiu(ctx, A0, A0, -0x4E2C);                // 8002B38C 0x8007B1D4
        move(ctx, A1, S3);                          // 8002B390
        move(ctx, A2, S0);                          // 8002B394
        const u32 t = jalr(ctx, 0x8002B398u, RA, V0);  // 8002B398
        nop(ctx);                                   // 8002B39C
        PSX_CALL(t);
    }
PSX_LABEL(8002B3A0):
    PSX_BLOCK(8002B3A0, 4);
    move(ctx, A0, S1);                              // 8002B3A0
    move(ctx, A1, S0);                              // 8002B3A4
    jal(ctx, 0x8002B3A8u);                          // 8002B3A8 build the packet
    nop(ctx);                                       // 8002B3AC
    PSX_CALL(0x8002BC68u);
PSX_LABEL(8002B3B0):
    PSX_BLOCK(8002B3B0, 17);
    {
        lw(ctx, V0, S0, 0x1C);                      // 8002B3B0 the tag
        lui(ctx, V1, 0xFF00);                       // 8002B3B4
        and_(ctx, V0, V0, V1);                      // 8002B3B8 its count byte
        lui(ctx, V1, 0x00FF);                       // 8002B3BC
        ori(ctx, V1, V1, 0xFFFF);                   // 8002B3C0
        and_(ctx, V1, S3, V1);                      // 8002B3C4 the link's low 24 bits
        or_(ctx, V0, V0, V1);                       // 8002B3C8
        sw(ctx, 0x8002B3CCu, V0, S0, 0x1C);         // 8002B3CC
        lw(ctx, V0, S2, 0x4298);                    // 8002B3D0 driver_ops
        move(ctx, A1, S1);                          // 8002B3D4
        addiu(ctx, A2, ZERO, 64);                   // 8002B3D8 the whole packet area
        lw(ctx, A0, V0, 0x18);                      // 8002B3DC list send
        lw(ctx, V0, V0, 0x08);                      // 8002B3E0 enqueue
        move(ctx, A3, ZERO);                        // 8002B3E4
        nop(ctx);                                   // 8002B3E8
        const u32 t = jalr(ctx, 0x8002B3ECu, RA, V0);  // 8002B3EC
        nop(ctx);                                   // 8002B3F0
        PSX_CALL(t);
    }
PSX_LABEL(8002B3F4):
    PSX_BLOCK(8002B3F4, 4);
    addiu(ctx, A0, S2, 0x42B0);                     // 8002B3F4 draw_env
    move(ctx, A1, S0);                              // 8002B3F8
    jal(ctx, 0x8002B3FCu);                          // 8002B3FC copy 92 bytes
    addiu(ctx, A2, ZERO, 92);                       // 8002B400
    PSX_CALL(0x8002781Cu);
PSX_LABEL(8002B404):
    PSX_BLOCK(8002B404, 7);
    lw(ctx, RA, SP, 32);                            // 8002B404
    lw(ctx, S3, SP, 28);                            // 8002B408
    lw(ctx, S2, SP, 24);                            // 8002B40C
    lw(ctx, S1, SP, 20);                            // 8002B410
    lw(ctx, S0, SP, 16);                            // 8002B414
    const u32 t = jr(ctx, RA);                      // 8002B418
    addiu(ctx, SP, SP, 40);                         // 8002B41C
    PSX_JUMP_TO(t);
}

// Get: a0 = the destination; draw_env copied there (nothing when it is 0);
// v0 = a0.
PSX_GAME_ROUTINE(8002B420, 0x34) {
    PSX_GAME_ENTRY(8002B420) {
        PSX_RESUME_AT(8002B440);
        PSX_RESUME_DEFAULT(8002B420);
    }
    PSX_BLOCK(8002B420, 8);
    addiu(ctx, SP, SP, -24);                        // 8002B420
    sw(ctx, 0x8002B424u, S0, SP, 16);               // 8002B424
    move(ctx, S0, A0);                              // 8002B428
    sw(ctx, 0x8002B42Cu, RA, SP, 20);               // 8002B42C
    lui(ctx, A1, 0x8007);                           // 8002B430
    addiu(ctx, A1, A1, 0x42B0);                     // 8002B434 draw_env
    jal(ctx, 0x8002B438u);                          // 8002B438 copy 92 bytes
    addiu(ctx, A2, ZERO, 92);                       // 8002B43C
    PSX_CALL(0x8002781Cu);
PSX_LABEL(8002B440):
    PSX_BLOCK(8002B440, 5);
    move(ctx, V0, S0);                              // 8002B440
    lw(ctx, RA, SP, 20);                            // 8002B444
    lw(ctx, S0, SP, 16);                            // 8002B448
    const u32 t = jr(ctx, RA);                      // 8002B44C
    addiu(ctx, SP, SP, 24);                         // 8002B450
    PSX_JUMP_TO(t);
}
