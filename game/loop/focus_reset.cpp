// The empty routine 0x8001B294 and the camera focus point reset 0x8001B29C:
// y = -1200, x = 0, z = -4500 as halfword stores at 0x8008B8A2, 0x8008B8A0
// and 0x8008B8A4, in that order.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001B294, 0x8) {
    PSX_GAME_ENTRY(8001B294) {
        PSX_RESUME_DEFAULT(8001B294);
    }
    PSX_BLOCK(8001B294, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8001B294
        nop(ctx);                                   // 8001B298
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(8001B29C, 0x24) {
    PSX_GAME_ENTRY(8001B29C) {
        PSX_RESUME_DEFAULT(8001B29C);
    }
    PSX_BLOCK(8001B29C, 9);
    addiu(ctx, V0, ZERO, -1200);                    // 8001B29C
    lui(ctx, AT, 0x8009);                           // 8001B2A0
    sh(ctx, 0x8001B2A4u, V0, AT, -0x475E);          // 8001B2A4 focus y
    lui(ctx, AT, 0x8009);                           // 8001B2A8
    sh(ctx, 0x8001B2ACu, ZERO, AT, -0x4760);        // 8001B2AC focus x
    addiu(ctx, V0, ZERO, -4500);                    // 8001B2B0
    lui(ctx, AT, 0x8009);                           // 8001B2B4
    {
        const u32 t = jr(ctx, RA);                  // 8001B2B8
        sh(ctx, 0x8001B2BCu, V0, AT, -0x475C);      // 8001B2BC focus z
        PSX_JUMP_TO(t);
    }
}
