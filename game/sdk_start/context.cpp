// Register-context save and restore over the 12-word record (ra, sp, fp,
// s0-s7, gp) that the kernel's custom exception exit reads as well.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Save: ra, gp, sp, fp and s0-s7 into the context at a0; v0 = 0.
PSX_GAME_ROUTINE(80029968, 0x3C) {
    PSX_GAME_ENTRY(80029968) {
        PSX_RESUME_DEFAULT(80029968);
    }
    PSX_BLOCK(80029968, 14);
    sw(ctx, 0x80029968u, RA, A0, 0);                // 80029968
    sw(ctx, 0x8002996Cu, GP, A0, 0x2C);             // 8002996C
    sw(ctx, 0x80029970u, SP, A0, 4);                // 80029970
    sw(ctx, 0x80029974u, FP, A0, 8);                // 80029974
    sw(ctx, 0x80029978u, S0, A0, 0xC);              // 80029978
    sw(ctx, 0x8002997Cu, S1, A0, 0x10);             // 8002997C
    sw(ctx, 0x80029980u, S2, A0, 0x14);             // 80029980
    sw(ctx, 0x80029984u, S3, A0, 0x18);             // 80029984
    sw(ctx, 0x80029988u, S4, A0, 0x1C);             // 80029988
    sw(ctx, 0x8002998Cu, S5, A0, 0x20);             // 8002998C
    sw(ctx, 0x80029990u, S6, A0, 0x24);             // 80029990
    sw(ctx, 0x80029994u, S7, A0, 0x28);             // 80029994
    {
        const u32 t = jr(ctx, RA);                  // 80029998
        move(ctx, V0, ZERO);                        // 8002999C
        PSX_JUMP_TO(t);
    }
}

// Restore: reloads the context at a0 and continues at its ra with v0 = a1;
// inside an exception the host frames of its delivery are left too.
PSX_GAME_ROUTINE(800299A4, 0x4C) {
    PSX_GAME_ENTRY(800299A4) {
        PSX_RESUME_DEFAULT(800299A4);
    }
    PSX_BLOCK(800299A4, 15);
    lw(ctx, RA, A0, 0);                             // 800299A4
    lw(ctx, GP, A0, 0x2C);                          // 800299A8
    lw(ctx, SP, A0, 4);                             // 800299AC
    lw(ctx, FP, A0, 8);                             // 800299B0
    lw(ctx, S0, A0, 0xC);                           // 800299B4
    lw(ctx, S1, A0, 0x10);                          // 800299B8
    lw(ctx, S2, A0, 0x14);                          // 800299BC
    lw(ctx, S3, A0, 0x18);                          // 800299C0
    lw(ctx, S4, A0, 0x1C);                          // 800299C4
    lw(ctx, S5, A0, 0x20);                          // 800299C8
    lw(ctx, S6, A0, 0x24);                          // 800299CC
    lw(ctx, S7, A0, 0x28);                          // 800299D0
    move(ctx, V0, A1);                              // 800299D4
    {
        const u32 t = jr(ctx, RA);                  // 800299D8
        nop(ctx);                                   // 800299DC
        PSX_JUMP_RESTORING(t);
    }
}
