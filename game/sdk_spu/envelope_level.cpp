// Voice envelope level read: a0 = voice (not tested), a1 = where the level
// goes; v0 = the level read from the voice's register +0xC.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80036CB8, 0x1C) {
    PSX_GAME_ENTRY(80036CB8) { PSX_RESUME_DEFAULT(80036CB8); }
    PSX_BLOCK(80036CB8, 7);
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80036CB8
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80036CBC
    sll(ctx, A0, A0, 4);                            // 80036CC0
    addu(ctx, A0, A0, V0);                          // 80036CC4 the voice's registers
    lhu(ctx, V0, A0, 0xC);                          // 80036CC8 current envelope level
    {
        const u32 t = jr(ctx, RA);                  // 80036CCC
        sh(ctx, 0x80036CD0u, V0, A1, 0);            // 80036CD0
        PSX_JUMP_TO(t);
    }
}
