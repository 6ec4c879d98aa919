// The entity state machine's one-instruction entry (0x8001C124): v1 = the
// state-machine countdown (gp+0x2E0), then on into the state machine at
// 0x8001C128, which takes v1 as the countdown just loaded and returns to
// this entry's caller. The state machine is reached through the dispatcher.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001C124, 0x4) {
    PSX_GAME_ENTRY(8001C124) {
        PSX_RESUME_DEFAULT(8001C124);
    }
    PSX_BLOCK(8001C124, 1);
    lw(ctx, V1, GP, 0x2E0);                         // 8001C124 state-machine countdown
    ctx->pc = 0x8001C128u;
    PSX_LEAVE();
}
