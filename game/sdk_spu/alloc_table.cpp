// SPU-memory allocation table initialisation: record 0 becomes the tail (free
// remainder) from 0x1010 to the end of sound memory, and the table's address,
// tail index and capacity are kept in the library's words.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// a0 = capacity N (signed), a1 = the table; v0 = N, or 0 with nothing
// written when N <= 0.
PSX_GAME_ROUTINE(80034678, 0x48) {
    PSX_GAME_ENTRY(80034678) {
        PSX_RESUME_AT(80034684);
        PSX_RESUME_AT(8003468C);
        PSX_RESUME_DEFAULT(80034678);
    }
    PSX_BLOCK(80034678, 3);
    lui(ctx, V1, 0x4000);                           // 80034678
    {
        const bool t = bgtz(ctx, A0);               // 8003467C
        ori(ctx, V1, V1, 0x1010);                   // 80034680 tail at 0x1010
        PSX_BRANCH(t, 8003468C, 0x80034684u);
    }
PSX_LABEL(80034684):
    PSX_BLOCK(80034684, 2);
    j(ctx);                                         // 80034684 no table
    move(ctx, V0, ZERO);                            // 80034688
    PSX_JUMP_TO(0x800346C4u);
PSX_LABEL(8003468C):
    PSX_BLOCK(8003468C, 13);
    sw(ctx, 0x8003468Cu, V1, A1, 0);                // 8003468C
    lui(ctx, AT, hi(kAllocTable));                  // 80034690
    sw(ctx, 0x80034694u, A1, AT, lo(kAllocTable));  // 80034694
    sw(ctx, 0x80034698u, ZERO, AT, lo(kAllocWork)); // 80034698 tail index 0
    sw(ctx, 0x8003469Cu, A0, AT, lo(kAllocCount));  // 8003469C capacity
    lw(ctx, V0, AT, lo(kAddrShift));                // 800346A0
    lui(ctx, V1, 1);                                // 800346A4
    nop(ctx);                                       // 800346A8
    sllv(ctx, V1, V1, V0);                          // 800346AC the end of sound memory
    addiu(ctx, V1, V1, -0x1010);                    // 800346B0
    move(ctx, V0, A0);                              // 800346B4
    nop(ctx);                                       // 800346B8
    nop(ctx);                                       // 800346BC
    PSX_FALLTHROUGH_GAME(800346C0);
}

PSX_GAME_ROUTINE(800346C0, 0x4) {
    PSX_GAME_ENTRY(800346C0) { PSX_RESUME_DEFAULT(800346C0); }
    PSX_BLOCK(800346C0, 1);
    sw(ctx, 0x800346C0u, V1, A1, 4);                // 800346C0 size of the remainder
    PSX_FALLTHROUGH_GAME(800346C4);
}

PSX_GAME_ROUTINE(800346C4, 0x8) {
    PSX_GAME_ENTRY(800346C4) { PSX_RESUME_DEFAULT(800346C4); }
    PSX_BLOCK(800346C4, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800346C4
        nop(ctx);                                   // 800346C8
        PSX_JUMP_TO(t);
    }
}
