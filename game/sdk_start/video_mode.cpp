// The video mode word at 0x800736B0: 0 NTSC, 1 PAL.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Set: the whole word a0 stored; v0 = the previous word.
PSX_GAME_ROUTINE(80029DF8, 0x14) {
    PSX_GAME_ENTRY(80029DF8) {
        PSX_RESUME_DEFAULT(80029DF8);
    }
    PSX_BLOCK(80029DF8, 4);
    lui(ctx, V1, 0x8007);                           // 80029DF8
    lw(ctx, V0, V1, 0x36B0);                        // 80029DFC
    {
        const u32 t = jr(ctx, RA);                  // 80029E00
        sw(ctx, 0x80029E04u, A0, V1, 0x36B0);       // 80029E04
        PSX_JUMP_TO(t);
    }
}

// Get: v0 = the word.
PSX_GAME_ROUTINE(80029E0C, 0x10) {
    PSX_GAME_ENTRY(80029E0C) {
        PSX_RESUME_DEFAULT(80029E0C);
    }
    PSX_BLOCK(80029E0C, 3);
    lui(ctx, V0, 0x8007);                           // 80029E0C
    {
        const u32 t = jr(ctx, RA);                  // 80029E10
        lw(ctx, V0, V0, 0x36B0);                    // 80029E14
        PSX_JUMP_TO(t);
    }
}
