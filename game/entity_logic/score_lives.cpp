// Score award with extra lives, and the loss of a life. The award adds points
// and grants one life (up to nine, with message 6 on the centre banner) when
// the score crosses a multiple of 30000, the quotients by 30000 formed by a
// multiply-high; the loss marks the player down, arms the round-end countdown
// and, with no life left to take, shows message 1.
#include "game/entity_logic/entity_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entity_logic;

PSX_CPS_UNIT_GAME

// Score award, a0 = points: new score in a0, old / 30000 in t0, the
// multiplier in v0; runs on into the second piece.
PSX_GAME_ROUTINE(8001F2C8, 0x24) {
    PSX_GAME_ENTRY(8001F2C8) { PSX_RESUME_DEFAULT(8001F2C8); }
    PSX_BLOCK(8001F2C8, 9);
    lw(ctx, V1, GP, gp_off(kScore));                // 8001F2C8 old
    lui(ctx, V0, 0x45E7);                           // 8001F2CC
    ori(ctx, V0, V0, 0xB273);                       // 8001F2D0
    addu(ctx, A0, V1, A0);                          // 8001F2D4 new
    mult(ctx, V1, V0);                              // 8001F2D8
    sra(ctx, A1, V1, 31);                           // 8001F2DC
    mfhi(ctx, T0);                                  // 8001F2E0
    sra(ctx, T0, T0, 13);                           // 8001F2E4
    subu(ctx, T0, T0, A1);                          // 8001F2E8 old / 30000
    PSX_FALLTHROUGH_GAME(8001F2EC);
}

PSX_GAME_ROUTINE(8001F2EC, 0x8C) {
    PSX_GAME_ENTRY(8001F2EC) {
        PSX_RESUME_AT(8001F31C);
        PSX_RESUME_AT(8001F324);
        PSX_RESUME_AT(8001F358);
        PSX_RESUME_DEFAULT(8001F2EC);
    }
    PSX_BLOCK(8001F2EC, 12);
    addiu(ctx, SP, SP, -8);                         // 8001F2EC
    mult(ctx, A0, V0);                              // 8001F2F0
    sra(ctx, A1, A0, 31);                           // 8001F2F4
    mfhi(ctx, A2);                                  // 8001F2F8
    sra(ctx, A2, A2, 13);                           // 8001F2FC
    subu(ctx, A2, A2, A1);                          // 8001F300 new / 30000
    lui(ctx, A3, hi(kLives));                       // 8001F304
    lh(ctx, V1, A3, lo(kLives));                    // 8001F308
    nop(ctx);                                       // 8001F30C
    slti(ctx, V1, V1, 9);                           // 8001F310
    {
        const bool t = beq(ctx, V1, ZERO);          // 8001F314 nine lives: score only
        slt(ctx, V1, T0, A2);                       // 8001F318
        PSX_BRANCH(t, 8001F358, 0x8001F31Cu);
    }
PSX_LABEL(8001F31C):
    PSX_BLOCK(8001F31C, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 8001F31C no multiple crossed
        addiu(ctx, V1, ZERO, 2048);                 // 8001F320
        PSX_BRANCH(t, 8001F358, 0x8001F324u);
    }
PSX_LABEL(8001F324):
    // One life and message 6.
    PSX_BLOCK(8001F324, 13);
    sw(ctx, 0x8001F324u, V1, GP, gp_off(kMessageCountdown));   // 8001F324
    addiu(ctx, V1, ZERO, 6);                        // 8001F328
    sw(ctx, 0x8001F32Cu, V1, GP, gp_off(kMessageIndex));       // 8001F32C
    lhu(ctx, V1, A3, lo(kLives));                   // 8001F330
    nop(ctx);                                       // 8001F334
    addiu(ctx, V1, V1, 1);                          // 8001F338
    sh(ctx, 0x8001F33Cu, V1, A3, lo(kLives));       // 8001F33C
    lui(ctx, V0, 0x0040);                           // 8001F340
    ori(ctx, V0, V0, 0x8080);                       // 8001F344
    sw(ctx, 0x8001F348u, V0, GP, gp_off(kMessageColour));      // 8001F348
    sll(ctx, V1, V1, 16);                           // 8001F34C
    sra(ctx, V1, V1, 16);                           // 8001F350
    sw(ctx, 0x8001F354u, V1, GP, gp_off(kLivesCopy));          // 8001F354
PSX_LABEL(8001F358):
    PSX_BLOCK(8001F358, 3);
    sw(ctx, 0x8001F358u, A0, GP, gp_off(kScore));   // 8001F358
    {
        const u32 t = jr(ctx, RA);                  // 8001F35C
        addiu(ctx, SP, SP, 8);                      // 8001F360
        PSX_JUMP_TO(t);
    }
}

// Losing a life: a leaf without a frame.
PSX_GAME_ROUTINE(8001F9FC, 0x88) {
    PSX_GAME_ENTRY(8001F9FC) {
        PSX_RESUME_AT(8001FA0C);
        PSX_RESUME_AT(8001FA20);
        PSX_RESUME_AT(8001FA50);
        PSX_RESUME_AT(8001FA74);
        PSX_RESUME_DEFAULT(8001F9FC);
    }
    PSX_BLOCK(8001F9FC, 4);
    lw(ctx, V0, GP, gp_off(kRoundEndCountdown));    // 8001F9FC
    nop(ctx);                                       // 8001FA00
    {
        const bool t = bgtz(ctx, V0);               // 8001FA04 the round is already ending
        nop(ctx);                                   // 8001FA08
        PSX_BRANCH(t, 8001FA74, 0x8001FA0Cu);
    }
PSX_LABEL(8001FA0C):
    PSX_BLOCK(8001FA0C, 5);
    lui(ctx, V1, hi(kPlayerDown));                  // 8001FA0C
    lh(ctx, V0, V1, lo(kPlayerDown));               // 8001FA10
    nop(ctx);                                       // 8001FA14
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001FA18 the player is down
        addiu(ctx, V0, ZERO, 1);                    // 8001FA1C
        PSX_BRANCH(t, 8001FA74, 0x8001FA20u);
    }
PSX_LABEL(8001FA20):
    PSX_BLOCK(8001FA20, 12);
    sh(ctx, 0x8001FA20u, V0, V1, lo(kPlayerDown));  // 8001FA20
    addiu(ctx, V0, ZERO, 256);                      // 8001FA24
    sw(ctx, 0x8001FA28u, V0, GP, gp_off(kRoundEndCountdown));  // 8001FA28
    addiu(ctx, V0, ZERO, 2);                        // 8001FA2C
    sw(ctx, 0x8001FA30u, V0, GP, gp_off(kRoundEndAction));     // 8001FA30 a life lost
    lhu(ctx, V0, V1, lo(kLives));                   // 8001FA34
    nop(ctx);                                       // 8001FA38
    addiu(ctx, V0, V0, -1);                         // 8001FA3C
    sh(ctx, 0x8001FA40u, V0, V1, lo(kLives));       // 8001FA40
    andi(ctx, V0, V0, 0x8000);                      // 8001FA44
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001FA48 lives still 0 or more
        addiu(ctx, V0, ZERO, 1);                    // 8001FA4C
        PSX_BRANCH(t, 8001FA74, 0x8001FA50u);
    }
PSX_LABEL(8001FA50):
    // No life was left: lives 0, action 1, message 1.
    PSX_BLOCK(8001FA50, 9);
    sh(ctx, 0x8001FA50u, ZERO, V1, lo(kLives));     // 8001FA50
    sw(ctx, 0x8001FA54u, V0, GP, gp_off(kRoundEndAction));     // 8001FA54
    addiu(ctx, A0, ZERO, 2048);                     // 8001FA58
    sw(ctx, 0x8001FA5Cu, A0, GP, gp_off(kMessageCountdown));   // 8001FA5C
    sw(ctx, 0x8001FA60u, V0, GP, gp_off(kMessageIndex));       // 8001FA60
    lui(ctx, AT, 0x0040);                           // 8001FA64
    ori(ctx, AT, AT, 0x4080);                       // 8001FA68
    sw(ctx, 0x8001FA6Cu, AT, GP, gp_off(kMessageColour));      // 8001FA6C
    nop(ctx);                                       // 8001FA70
PSX_LABEL(8001FA74):
    PSX_BLOCK(8001FA74, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8001FA74
        nop(ctx);                                   // 8001FA78
        PSX_JUMP_TO(t);
    }
}
