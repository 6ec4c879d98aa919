// Player damage (0x8001D0EC, a0 = damage): no effect while an outcome is
// pending or the player is down; otherwise the hit timer restarts at 64 and
// the damage comes off the energy; an energy below zero is clamped to 0 and
// the life-loss routine takes a life. The first word loads the outcome timer
// into v0 and runs on into 0x8001D0F0, which tests it.
#include "game/entities/entity_words.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entities;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001D0EC, 0x4) {
    PSX_GAME_ENTRY(8001D0EC) {
        PSX_RESUME_DEFAULT(8001D0EC);
    }
    PSX_BLOCK(8001D0EC, 1);
    lw(ctx, V0, GP, gp_off(kOutcomeTimer));        // 8001D0EC the outcome timer
    PSX_FALLTHROUGH_GAME(8001D0F0);
}

// v0 = the outcome timer, a0 = damage. Frame 0x18, ra at +0x10.
PSX_GAME_ROUTINE(8001D0F0, 0x68) {
    PSX_GAME_ENTRY(8001D0F0) {
        PSX_RESUME_AT(8001D0FC);
        PSX_RESUME_AT(8001D110);
        PSX_RESUME_AT(8001D13C);
        PSX_RESUME_AT(8001D148);
        PSX_RESUME_DEFAULT(8001D0F0);
    }
    PSX_BLOCK(8001D0F0, 3);
    addiu(ctx, SP, SP, -0x18);                      // 8001D0F0
    {
        const bool t = bgtz(ctx, V0);               // 8001D0F4 an outcome pending
        sw(ctx, 0x8001D0F8u, RA, SP, 0x10);         // 8001D0F8
        PSX_BRANCH(t, 8001D148, 0x8001D0FCu);
    }
PSX_LABEL(8001D0FC):
    PSX_BLOCK(8001D0FC, 5);
    lui(ctx, V0, hi(kPlayerDown));                  // 8001D0FC
    lh(ctx, V0, V0, lo(kPlayerDown));               // 8001D100 player down
    nop(ctx);                                       // 8001D104
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001D108
        addiu(ctx, V1, ZERO, 0x40);                 // 8001D10C
        PSX_BRANCH(t, 8001D148, 0x8001D110u);
    }
PSX_LABEL(8001D110):
    PSX_BLOCK(8001D110, 11);
    lui(ctx, AT, hi(kPlayerHitTimer));              // 8001D110
    sh(ctx, 0x8001D114u, V1, AT, lo(kPlayerHitTimer)); // 8001D114 hit timer 64
    lui(ctx, V1, hi(kPlayerEnergy));                // 8001D118
    lhu(ctx, V0, V1, lo(kPlayerEnergy));            // 8001D11C energy
    nop(ctx);                                       // 8001D120
    subu(ctx, V0, V0, A0);                          // 8001D124 minus the damage
    sh(ctx, 0x8001D128u, V0, V1, lo(kPlayerEnergy)); // 8001D128
    sll(ctx, V0, V0, 16);                           // 8001D12C
    sra(ctx, V0, V0, 16);                           // 8001D130 as stored
    {
        const bool t = bgez(ctx, V0);               // 8001D134
        nop(ctx);                                   // 8001D138
        PSX_BRANCH(t, 8001D148, 0x8001D13Cu);
    }
PSX_LABEL(8001D13C):
    PSX_BLOCK(8001D13C, 3);
    lui(ctx, AT, hi(kPlayerEnergy));                // 8001D13C
    jal(ctx, 0x8001D140u);                          // 8001D140 life lost
    sh(ctx, 0x8001D144u, ZERO, AT, lo(kPlayerEnergy)); // 8001D144 energy 0
    PSX_CALL(kLifeLost);
PSX_LABEL(8001D148):
    PSX_BLOCK(8001D148, 4);
    lw(ctx, RA, SP, 0x10);                          // 8001D148
    nop(ctx);                                       // 8001D14C
    {
        const u32 t = jr(ctx, RA);                  // 8001D150
        addiu(ctx, SP, SP, 0x18);                   // 8001D154
        PSX_JUMP_TO(t);
    }
}
