// The flyer state machine (0x8001C128, entered with v1 = the attack cooldown
// from the one-word entry before it). Counts the attack cooldown down while
// positive and walks the eight flyer records: push-back, hit flash and bank
// of rot_x, hold; the burst step fires the next shot of a running burst by
// kind; a shot-down flyer falls and spins to its ground impact (effect,
// shake, flash, one fewer to bring down, the stage clear when none is left);
// life and leaving; the arriving, leaving and roaming glides with the bank;
// a new wander target when the retarget timer runs out; the attack decision,
// which jumps through the game's handler table by kind. A dispatched attack
// ends the walk. The tail counts the spawn timer down and tries the records
// with a roll each until one free record takes a new flyer.
//
// Frame 0xF8: ra at 0xF4, fp at 0xF0, s7-s0 at 0xEC-0xD0, the shot origin at
// 0x28 and target at 0x30, the effect kind at 0x10. s3 = the record, s1 =
// record + 4 in the walk (record + 0x36 in the tail), s4 = the index, s2 =
// the player's position (the spawn kind in the tail), s5 and s6 = the origin
// and target, s7 = the glide divisor word of kind 0, fp = 2; s0 = the count
// of flyers in use in the tail.
//
// The attack handlers and the tail are a second carriage over the same code:
// the shared body, entered at the five handler entries, holds 0x8001CB48-
// 0x8001CDAF and the tail 0x8001CE9C on; the routine holds the walk, the
// attack end, the fall path and the tail up to its first call. Once the
// tail has made a call it goes on in the body.
#include "game/entities/entity_words.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entities;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001C128, 0xFC4) {
    PSX_GAME_ENTRY(8001C128) {
        PSX_RESUME_AT(8001C158);
        PSX_RESUME_AT(8001C168);
        PSX_RESUME_AT(8001C194);
        PSX_RESUME_AT(8001C1A4);
        PSX_RESUME_AT(8001C1B4);
        PSX_RESUME_AT(8001C1E0);
        PSX_RESUME_AT(8001C1F0);
        PSX_RESUME_AT(8001C20C);
        PSX_RESUME_AT(8001C230);
        PSX_RESUME_AT(8001C240);
        PSX_RESUME_AT(8001C250);
        PSX_RESUME_AT(8001C264);
        PSX_RESUME_AT(8001C274);
        PSX_RESUME_AT(8001C27C);
        PSX_RESUME_AT(8001C28C);
        PSX_RESUME_AT(8001C2A0);
        PSX_RESUME_AT(8001C2C0);
        PSX_RESUME_AT(8001C2C4);
        PSX_RESUME_AT(8001C2D0);
        PSX_RESUME_AT(8001C2D8);
        PSX_RESUME_AT(8001C2E0);
        PSX_RESUME_AT(8001C2E8);
        PSX_RESUME_AT(8001C348);
        PSX_RESUME_AT(8001C350);
        PSX_RESUME_AT(8001C364);
        PSX_RESUME_AT(8001C36C);
        PSX_RESUME_AT(8001C3C0);
        PSX_RESUME_AT(8001C3C8);
        PSX_RESUME_AT(8001C3DC);
        PSX_RESUME_AT(8001C3E4);
        PSX_RESUME_AT(8001C3F8);
        PSX_RESUME_AT(8001C400);
        PSX_RESUME_AT(8001C474);
        PSX_RESUME_AT(8001C488);
        PSX_RESUME_AT(8001C48C);
        PSX_RESUME_AT(8001C510);
        PSX_RESUME_AT(8001C518);
        PSX_RESUME_AT(8001C52C);
        PSX_RESUME_AT(8001C534);
        PSX_RESUME_AT(8001C548);
        PSX_RESUME_AT(8001C558);
        PSX_RESUME_AT(8001C568);
        PSX_RESUME_AT(8001C57C);
        PSX_RESUME_AT(8001C58C);
        PSX_RESUME_AT(8001C5A0);
        PSX_RESUME_AT(8001C5B0);
        PSX_RESUME_AT(8001C5C0);
        PSX_RESUME_AT(8001C5F8);
        PSX_RESUME_AT(8001C5FC);
        PSX_RESUME_AT(8001C624);
        PSX_RESUME_AT(8001C62C);
        PSX_RESUME_AT(8001C63C);
        PSX_RESUME_AT(8001C664);
        PSX_RESUME_AT(8001C69C);
        PSX_RESUME_AT(8001C6A0);
        PSX_RESUME_AT(8001C6C8);
        PSX_RESUME_AT(8001C6D0);
        PSX_RESUME_AT(8001C6F4);
        PSX_RESUME_AT(8001C6F8);
        PSX_RESUME_AT(8001C720);
        PSX_RESUME_AT(8001C728);
        PSX_RESUME_AT(8001C790);
        PSX_RESUME_AT(8001C7C8);
        PSX_RESUME_AT(8001C7CC);
        PSX_RESUME_AT(8001C7D8);
        PSX_RESUME_AT(8001C7DC);
        PSX_RESUME_AT(8001C7EC);
        PSX_RESUME_AT(8001C808);
        PSX_RESUME_AT(8001C838);
        PSX_RESUME_AT(8001C844);
        PSX_RESUME_AT(8001C84C);
        PSX_RESUME_AT(8001C858);
        PSX_RESUME_AT(8001C85C);
        PSX_RESUME_AT(8001C890);
        PSX_RESUME_AT(8001C894);
        PSX_RESUME_AT(8001C8A4);
        PSX_RESUME_AT(8001C8BC);
        PSX_RESUME_AT(8001C8E0);
        PSX_RESUME_AT(8001C8E4);
        PSX_RESUME_AT(8001C8F4);
        PSX_RESUME_AT(8001C9E8);
        PSX_RESUME_AT(8001C9F8);
        PSX_RESUME_AT(8001CA00);
        PSX_RESUME_AT(8001CA14);
        PSX_RESUME_AT(8001CA1C);
        PSX_RESUME_AT(8001CA28);
        PSX_RESUME_AT(8001CA40);
        PSX_RESUME_AT(8001CA58);
        PSX_RESUME_AT(8001CA6C);
        PSX_RESUME_AT(8001CA8C);
        PSX_RESUME_AT(8001CA9C);
        PSX_RESUME_AT(8001CAAC);
        PSX_RESUME_AT(8001CABC);
        PSX_RESUME_AT(8001CAC4);
        PSX_RESUME_AT(8001CAE8);
        PSX_RESUME_AT(8001CB0C);
        PSX_RESUME_AT(8001CB24);
        PSX_RESUME_AT(8001CD98);
        PSX_RESUME_AT(8001CDB0);
        PSX_RESUME_AT(8001CE04);
        PSX_RESUME_AT(8001CE28);
        PSX_RESUME_AT(8001CE4C);
        PSX_RESUME_AT(8001CE68);
        PSX_RESUME_AT(8001CE6C);
        PSX_RESUME_AT(8001CE88);
        PSX_RESUME_AT(8001CE9C);
        PSX_RESUME_AT(8001CEAC);
        PSX_RESUME_AT(8001CEBC);
        PSX_RESUME_AT(8001CECC);
        PSX_RESUME_AT(8001CEDC);
        PSX_RESUME_AT(8001CEE0);
        PSX_RESUME_AT(8001CEE8);
        PSX_RESUME_AT(8001CEF8);
        PSX_RESUME_AT(8001CF08);
        PSX_RESUME_AT(8001CF24);
        PSX_RESUME_AT(8001CF38);
        PSX_RESUME_AT(8001CF4C);
        PSX_RESUME_AT(8001D0B8);
        PSX_RESUME_DEFAULT(8001C128);
    }
    PSX_BLOCK(8001C128, 12);
    addiu(ctx, SP, SP, -0xF8);                          // 8001C128
    sw(ctx, 0x8001C12Cu, RA, SP, 0xf4);                 // 8001C12C
    sw(ctx, 0x8001C130u, FP, SP, 0xf0);                 // 8001C130
    sw(ctx, 0x8001C134u, S7, SP, 0xec);                 // 8001C134
    sw(ctx, 0x8001C138u, S6, SP, 0xe8);                 // 8001C138
    sw(ctx, 0x8001C13Cu, S5, SP, 0xe4);                 // 8001C13C
    sw(ctx, 0x8001C140u, S4, SP, 0xe0);                 // 8001C140
    sw(ctx, 0x8001C144u, S3, SP, 0xdc);                 // 8001C144
    sw(ctx, 0x8001C148u, S2, SP, 0xd8);                 // 8001C148
    sw(ctx, 0x8001C14Cu, S1, SP, 0xd4);                 // 8001C14C
    {
        const bool t = blez(ctx, V1);                   // 8001C150
        sw(ctx, 0x8001C154u, S0, SP, 0xD0);             // 8001C154
        PSX_BRANCH(t, 8001C168, 0x8001C158u);
    }
PSX_LABEL(8001C158):
    PSX_BLOCK(8001C158, 4);
    lw(ctx, V0, GP, gp_off(kFrameStep));                // 8001C158
    nop(ctx);                                           // 8001C15C
    subu(ctx, V0, V1, V0);                              // 8001C160
    sw(ctx, 0x8001C164u, V0, GP, gp_off(kAttackCooldown)); // 8001C164 counted while positive
    // walk_setup
PSX_LABEL(8001C168):
    PSX_BLOCK(8001C168, 11);
    lui(ctx, S3, hi(kFlyers));                          // 8001C168
    addiu(ctx, S3, S3, lo(kFlyers));                    // 8001C16C record 0
    addiu(ctx, S1, S3, 4);                              // 8001C170
    move(ctx, S4, ZERO);                                // 8001C174
    addiu(ctx, S5, SP, 0x28);                           // 8001C178 the shot origin
    addiu(ctx, S6, SP, 0x30);                           // 8001C17C the shot target
    lui(ctx, S7, hi(kKindParams + 8));                  // 8001C180
    addiu(ctx, S7, S7, lo(kKindParams + 8));            // 8001C184 glide divisor of kind 0
    lui(ctx, S2, hi(kPlayer));                          // 8001C188
    addiu(ctx, S2, S2, lo(kPlayer));                    // 8001C18C
    li(ctx, FP, 2);                                     // 8001C190
    // flyer_pass
PSX_LABEL(8001C194):
    PSX_BLOCK(8001C194, 4);
    lh(ctx, V0, S3, kFlSlotTag);                        // 8001C194
    nop<kLoadWalk>(ctx);                                // 8001C198
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);   // 8001C19C a free record
        nop(ctx);                                       // 8001C1A0
        PSX_BRANCH(t, 8001CE88, 0x8001C1A4u);
    }
PSX_LABEL(8001C1A4):
    PSX_BLOCK(8001C1A4, 4);
    lh(ctx, V0, S3, kFlSpeedZ);                         // 8001C1A4
    nop<kLoadWalk>(ctx);                                // 8001C1A8
    {
        const bool t = blez<kLoadWalk>(ctx, V0);        // 8001C1AC
        nop(ctx);                                       // 8001C1B0
        PSX_BRANCH(t, 8001C1E0, 0x8001C1B4u);
    }
PSX_LABEL(8001C1B4):
    PSX_BLOCK(8001C1B4, 11);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001C1B4
    nop(ctx);                                           // 8001C1B8
    subu(ctx, V0, V0, A0);                              // 8001C1BC
    sh(ctx, 0x8001C1C0u, V0, S3, kFlSpeedZ);            // 8001C1C0 push-back speed falls by the step
    sll(ctx, V0, V0, 16);                               // 8001C1C4
    sra(ctx, V0, V0, 16);                               // 8001C1C8
    mult(ctx, V0, A0);                                  // 8001C1CC
    lhu(ctx, V1, S3, kFlPosZ);                          // 8001C1D0
    mflo(ctx, V0);                                      // 8001C1D4
    addu(ctx, V0, V1, V0);                              // 8001C1D8
    sh(ctx, 0x8001C1DCu, V0, S3, kFlPosZ);              // 8001C1DC
    // flash
PSX_LABEL(8001C1E0):
    PSX_BLOCK(8001C1E0, 4);
    lh(ctx, V0, S3, kFlHitFlash);                       // 8001C1E0
    lh<kLoadWalk>(ctx, V1, S3, kFlRotX);                // 8001C1E4
    {
        const bool t = blez<kLoadWalk>(ctx, V0);        // 8001C1E8
        addiu<kLoadWalk>(ctx, V0, V0, -1);              // 8001C1EC
        PSX_BRANCH(t, 8001C20C, 0x8001C1F0u);
    }
PSX_LABEL(8001C1F0):
    PSX_BLOCK(8001C1F0, 7);
    sh(ctx, 0x8001C1F0u, V0, S3, kFlHitFlash);          // 8001C1F0
    li(ctx, A0, 0x238);                                 // 8001C1F4
    subu(ctx, A0, A0, V1);                              // 8001C1F8
    sra(ctx, A0, A0, 1);                                // 8001C1FC
    addu(ctx, V1, V1, A0);                              // 8001C200
    j(ctx);                                             // 8001C204
    sh(ctx, 0x8001C208u, V1, S3, kFlRotX);              // 8001C208 pulled toward 0x238
    PSX_GOTO(8001C230);
    // flash_none
PSX_LABEL(8001C20C):
    PSX_BLOCK(8001C20C, 9);
    li<kLoadWalk>(ctx, A0, 0x400);                      // 8001C20C
    subu(ctx, A0, A0, V1);                              // 8001C210
    sra(ctx, A0, A0, 3);                                // 8001C214
    addu(ctx, V1, V1, A0);                              // 8001C218
    sh(ctx, 0x8001C21Cu, V1, S3, kFlRotX);              // 8001C21C back toward 0x400
    lhu(ctx, V0, S3, kFlHover);                         // 8001C220
    nop<kLoadWalk>(ctx);                                // 8001C224
    addiu<kLoadWalk>(ctx, V0, V0, 1);                   // 8001C228
    sh(ctx, 0x8001C22Cu, V0, S3, kFlHover);             // 8001C22C
    // hold
PSX_LABEL(8001C230):
    PSX_BLOCK(8001C230, 4);
    lh(ctx, V0, S3, kFlFalling);                        // 8001C230
    nop<kLoadWalk>(ctx);                                // 8001C234
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);   // 8001C238
        nop(ctx);                                       // 8001C23C
        PSX_BRANCH(t, 8001C264, 0x8001C240u);
    }
PSX_LABEL(8001C240):
    PSX_BLOCK(8001C240, 4);
    lh(ctx, V0, S3, kFlHold);                           // 8001C240
    nop<kLoadWalk>(ctx);                                // 8001C244
    {
        const bool t = blez<kLoadWalk>(ctx, V0);        // 8001C248
        nop(ctx);                                       // 8001C24C
        PSX_BRANCH(t, 8001C264, 0x8001C250u);
    }
PSX_LABEL(8001C250):
    PSX_BLOCK(8001C250, 5);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001C250
    nop(ctx);                                           // 8001C254
    subu(ctx, V0, V0, V1);                              // 8001C258
    j(ctx);                                             // 8001C25C
    sh(ctx, 0x8001C260u, V0, S3, kFlHold);              // 8001C260 held: only the timer runs
    PSX_GOTO(8001CE88);
    // burst_test
PSX_LABEL(8001C264):
    PSX_BLOCK(8001C264, 4);
    lh(ctx, V0, S3, kFlHitPoints);                      // 8001C264
    lh<kLoadWalk>(ctx, V1, S3, kFlBurstLeft);           // 8001C268
    {
        const bool t = blez<kLoadWalk>(ctx, V0);        // 8001C26C
        nop<kLoadWalk>(ctx);                            // 8001C270
        PSX_BRANCH(t, 8001C548, 0x8001C274u);
    }
PSX_LABEL(8001C274):
    PSX_BLOCK(8001C274, 2);
    {
        const bool t = blez<kLoadWalk>(ctx, V1);        // 8001C274
        nop(ctx);                                       // 8001C278
        PSX_BRANCH(t, 8001C548, 0x8001C27Cu);
    }
    // burst_step
PSX_LABEL(8001C27C):
    PSX_BLOCK(8001C27C, 4);
    lh(ctx, V0, S3, kFlBurstDelay);                     // 8001C27C
    nop(ctx);                                           // 8001C280
    {
        const bool t = blez(ctx, V0);                   // 8001C284
        nop(ctx);                                       // 8001C288
        PSX_BRANCH(t, 8001C2A0, 0x8001C28Cu);
    }
PSX_LABEL(8001C28C):
    PSX_BLOCK(8001C28C, 5);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001C28C
    nop(ctx);                                           // 8001C290
    subu(ctx, V0, V0, V1);                              // 8001C294
    j(ctx);                                             // 8001C298
    sh(ctx, 0x8001C29Cu, V0, S3, kFlBurstDelay);        // 8001C29C
    PSX_GOTO(8001C548);
    // burst_shot: n = burst_left - 1 stored; t0 = the side kinds 4 and 5 take,
    // +150 for an odd n, else -150 (worked out before the kind is tested)
PSX_LABEL(8001C2A0):
    PSX_BLOCK(8001C2A0, 8);
    lhu(ctx, V0, S3, kFlBurstLeft);                     // 8001C2A0
    nop(ctx);                                           // 8001C2A4
    addiu(ctx, V0, V0, -1);                             // 8001C2A8
    sh(ctx, 0x8001C2ACu, V0, S3, kFlBurstLeft);         // 8001C2AC n
    andi(ctx, V1, V0, 1);                               // 8001C2B0
    li(ctx, T0, -150);                                  // 8001C2B4
    {
        const bool t = beq(ctx, V1, ZERO);              // 8001C2B8
        lh(ctx, V0, S3, kFlKind);                       // 8001C2BC
        PSX_BRANCH(t, 8001C2C4, 0x8001C2C0u);
    }
PSX_LABEL(8001C2C0):
    PSX_BLOCK(8001C2C0, 1);
    li(ctx, T0, 150);                                   // 8001C2C0
PSX_LABEL(8001C2C4):
    PSX_BLOCK(8001C2C4, 3);
    li(ctx, V1, 1);                                     // 8001C2C4
    {
        const bool t = beq(ctx, V0, V1);                // 8001C2C8
        li(ctx, V1, 4);                                 // 8001C2CC
        PSX_BRANCH(t, 8001C2E8, 0x8001C2D0u);
    }
PSX_LABEL(8001C2D0):
    PSX_BLOCK(8001C2D0, 2);
    {
        const bool t = beq(ctx, V0, V1);                // 8001C2D0
        li(ctx, V1, 5);                                 // 8001C2D4
        PSX_BRANCH(t, 8001C36C, 0x8001C2D8u);
    }
PSX_LABEL(8001C2D8):
    PSX_BLOCK(8001C2D8, 2);
    {
        const bool t = beq(ctx, V0, V1);                // 8001C2D8
        nop(ctx);                                       // 8001C2DC
        PSX_BRANCH(t, 8001C400, 0x8001C2E0u);
    }
PSX_LABEL(8001C2E0):
    PSX_BLOCK(8001C2E0, 2);
    j(ctx);                                             // 8001C2E0 no pattern: nothing fired
    nop(ctx);                                           // 8001C2E4
    PSX_GOTO(8001C548);
    // burst_kind1
PSX_LABEL(8001C2E8):
    PSX_BLOCK(8001C2E8, 24);
    lhu(ctx, V0, S3, kFlPosX);                          // 8001C2E8
    lhu(ctx, V1, S3, kFlPosY);                          // 8001C2EC
    sh(ctx, 0x8001C2F0u, V0, S5, 0);                    // 8001C2F0 origin
    addiu(ctx, V1, V1, -300);                           // 8001C2F4
    sh(ctx, 0x8001C2F8u, V1, S5, 2);                    // 8001C2F8
    lhu(ctx, V0, S3, kFlPosZ);                          // 8001C2FC
    lhu(ctx, V1, S3, kFlAimX);                          // 8001C300
    sh(ctx, 0x8001C304u, V0, S5, 4);                    // 8001C304
    sh(ctx, 0x8001C308u, V1, S6, 0);                    // 8001C308 target
    lhu(ctx, V0, S3, kFlAimY);                          // 8001C30C
    lhu(ctx, V1, S3, kFlAimZ);                          // 8001C310
    sh(ctx, 0x8001C314u, V0, S6, 2);                    // 8001C314
    sh(ctx, 0x8001C318u, V1, S6, 4);                    // 8001C318
    li(ctx, V0, 15);                                    // 8001C31C
    sh(ctx, 0x8001C320u, V0, S3, kFlBurstDelay);        // 8001C320
    // 8001C324-8001C334: five words of the routine whose instructions are not
    // known (only the shot's effects and its call's return address,
    // 0x8001C348, are); each is laid as a nop, which leaves nothing the guest
    // sees, so that the spawner call sits at 0x8001C340 and returns at its
    // known site.
    nop(ctx);                                           // 8001C324
    nop(ctx);                                           // 8001C328
    nop(ctx);                                           // 8001C32C
    nop(ctx);                                           // 8001C330
    nop(ctx);                                           // 8001C334
    move(ctx, A0, S5);                                  // 8001C338
    move(ctx, A1, S6);                                  // 8001C33C
    jal(ctx, 0x8001C340u);                              // 8001C340
    li(ctx, A2, 3);                                     // 8001C344
    PSX_CALL(kSpawnProjectile);
PSX_LABEL(8001C348):
    PSX_BLOCK(8001C348, 2);
    jal(ctx, 0x8001C348u);                              // 8001C348
    nop(ctx);                                           // 8001C34C
    PSX_CALL(kRandom);
PSX_LABEL(8001C350):
    PSX_BLOCK(8001C350, 5);
    li(ctx, A0, 1);                                     // 8001C350
    li(ctx, A1, -1);                                    // 8001C354
    andi(ctx, A2, V0, 0xFF);                            // 8001C358
    jal(ctx, 0x8001C35Cu);                              // 8001C35C
    move(ctx, A3, ZERO);                                // 8001C360
    PSX_CALL(kSound);
PSX_LABEL(8001C364):
    PSX_BLOCK(8001C364, 2);
    j(ctx);                                             // 8001C364
    nop(ctx);                                           // 8001C368
    PSX_GOTO(8001C548);
    // burst_kind4
PSX_LABEL(8001C36C):
    PSX_BLOCK(8001C36C, 21);
    lhu(ctx, V0, S3, kFlPosX);                          // 8001C36C
    lhu(ctx, V1, S3, kFlPosY);                          // 8001C370
    addu(ctx, V0, V0, T0);                              // 8001C374
    sh(ctx, 0x8001C378u, V0, S5, 0);                    // 8001C378 origin
    addiu(ctx, V1, V1, -300);                           // 8001C37C
    sh(ctx, 0x8001C380u, V1, S5, 2);                    // 8001C380
    lhu(ctx, V0, S3, kFlPosZ);                          // 8001C384
    lhu(ctx, V1, S3, kFlAimX);                          // 8001C388
    sh(ctx, 0x8001C38Cu, V0, S5, 4);                    // 8001C38C
    addu(ctx, V1, V1, T0);                              // 8001C390
    sh(ctx, 0x8001C394u, V1, S6, 0);                    // 8001C394 target
    lhu(ctx, V0, S3, kFlAimY);                          // 8001C398
    lhu(ctx, V1, S3, kFlAimZ);                          // 8001C39C
    sh(ctx, 0x8001C3A0u, V0, S6, 2);                    // 8001C3A0
    sh(ctx, 0x8001C3A4u, V1, S6, 4);                    // 8001C3A4
    li(ctx, V0, 6);                                     // 8001C3A8
    sh(ctx, 0x8001C3ACu, V0, S3, kFlBurstDelay);        // 8001C3AC
    move(ctx, A0, S5);                                  // 8001C3B0
    move(ctx, A1, S6);                                  // 8001C3B4
    jal(ctx, 0x8001C3B8u);                              // 8001C3B8
    li(ctx, A2, 4);                                     // 8001C3BC
    PSX_CALL(kSpawnProjectile);
PSX_LABEL(8001C3C0):
    PSX_BLOCK(8001C3C0, 2);
    jal(ctx, 0x8001C3C0u);                              // 8001C3C0
    nop(ctx);                                           // 8001C3C4
    PSX_CALL(kRandom);
PSX_LABEL(8001C3C8):
    PSX_BLOCK(8001C3C8, 5);
    li(ctx, A0, 1);                                     // 8001C3C8
    li(ctx, A1, -1);                                    // 8001C3CC
    andi(ctx, A2, V0, 0xFF);                            // 8001C3D0
    jal(ctx, 0x8001C3D4u);                              // 8001C3D4
    move(ctx, A3, ZERO);                                // 8001C3D8
    PSX_CALL(kSound);
PSX_LABEL(8001C3DC):
    PSX_BLOCK(8001C3DC, 2);
    jal(ctx, 0x8001C3DCu);                              // 8001C3DC
    nop(ctx);                                           // 8001C3E0
    PSX_CALL(kRandom);
PSX_LABEL(8001C3E4):
    PSX_BLOCK(8001C3E4, 5);
    li(ctx, A0, 1);                                     // 8001C3E4
    li(ctx, A1, -1);                                    // 8001C3E8
    andi(ctx, A2, V0, 0xFF);                            // 8001C3EC
    jal(ctx, 0x8001C3F0u);                              // 8001C3F0
    move(ctx, A3, ZERO);                                // 8001C3F4
    PSX_CALL(kSound);
PSX_LABEL(8001C3F8):
    PSX_BLOCK(8001C3F8, 2);
    j(ctx);                                             // 8001C3F8
    nop(ctx);                                           // 8001C3FC
    PSX_GOTO(8001C548);
    // burst_kind5
PSX_LABEL(8001C400):
    PSX_BLOCK(8001C400, 29);
    lhu(ctx, V0, S3, kFlPosX);                          // 8001C400
    lhu(ctx, V1, S3, kFlPosY);                          // 8001C404
    addu(ctx, V0, V0, T0);                              // 8001C408
    sh(ctx, 0x8001C40Cu, V0, S5, 0);                    // 8001C40C origin
    addiu(ctx, V1, V1, -300);                           // 8001C410
    sh(ctx, 0x8001C414u, V1, S5, 2);                    // 8001C414
    lhu(ctx, V0, S3, kFlPosZ);                          // 8001C418
    lhu(ctx, V1, S3, kFlAimX);                          // 8001C41C
    sh(ctx, 0x8001C420u, V0, S5, 4);                    // 8001C420
    addu(ctx, V1, V1, T0);                              // 8001C424
    sh(ctx, 0x8001C428u, V1, S6, 0);                    // 8001C428 target
    lhu(ctx, V0, S3, kFlAimY);                          // 8001C42C
    lhu(ctx, V1, S3, kFlAimZ);                          // 8001C430
    addiu(ctx, V0, V0, -150);                           // 8001C434
    sh(ctx, 0x8001C438u, V0, S6, 2);                    // 8001C438
    sh(ctx, 0x8001C43Cu, V1, S6, 4);                    // 8001C43C
    li(ctx, V0, 2);                                     // 8001C440
    sh(ctx, 0x8001C444u, V0, S3, kFlBurstDelay);        // 8001C444
    nop(ctx);                                           // 8001C448
    nop(ctx);                                           // 8001C44C
    nop(ctx);                                           // 8001C450
    nop(ctx);                                           // 8001C454
    nop(ctx);                                           // 8001C458
    nop(ctx);                                           // 8001C45C
    nop(ctx);                                           // 8001C460
    move(ctx, A0, S5);                                  // 8001C464
    move(ctx, A1, S6);                                  // 8001C468
    jal(ctx, 0x8001C46Cu);                              // 8001C46C
    li(ctx, A2, 5);                                     // 8001C470
    PSX_CALL(kSpawnProjectile);
PSX_LABEL(8001C474):
    PSX_BLOCK(8001C474, 5);
    lh(ctx, V0, S3, kFlBurstLeft);                      // 8001C474
    li(ctx, T0, -150);                                  // 8001C478
    andi(ctx, V0, V0, 1);                               // 8001C47C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001C480
        nop(ctx);                                       // 8001C484
        PSX_BRANCH(t, 8001C48C, 0x8001C488u);
    }
PSX_LABEL(8001C488):
    PSX_BLOCK(8001C488, 1);
    li(ctx, T0, 150);                                   // 8001C488
    // t0 = the side: +150 for an odd count left, else -150
PSX_LABEL(8001C48C):
    PSX_BLOCK(8001C48C, 33);
    lhu(ctx, V0, S3, kFlPosX);                          // 8001C48C
    lhu(ctx, V1, S3, kFlPosY);                          // 8001C490
    addu(ctx, V0, V0, T0);                              // 8001C494
    sh(ctx, 0x8001C498u, V0, S5, 0);                    // 8001C498 origin
    sh(ctx, 0x8001C49Cu, V1, S5, 2);                    // 8001C49C
    lhu(ctx, V0, S3, kFlPosZ);                          // 8001C4A0
    lhu(ctx, V1, S3, kFlAimX);                          // 8001C4A4
    sh(ctx, 0x8001C4A8u, V0, S5, 4);                    // 8001C4A8
    addu(ctx, V1, V1, T0);                              // 8001C4AC
    sh(ctx, 0x8001C4B0u, V1, S6, 0);                    // 8001C4B0 target
    lhu(ctx, V0, S3, kFlAimY);                          // 8001C4B4
    lhu(ctx, V1, S3, kFlAimZ);                          // 8001C4B8
    addiu(ctx, V0, V0, 150);                            // 8001C4BC
    sh(ctx, 0x8001C4C0u, V0, S6, 2);                    // 8001C4C0
    sh(ctx, 0x8001C4C4u, V1, S6, 4);                    // 8001C4C4
    nop(ctx);                                           // 8001C4C8
    nop(ctx);                                           // 8001C4CC
    nop(ctx);                                           // 8001C4D0
    nop(ctx);                                           // 8001C4D4
    nop(ctx);                                           // 8001C4D8
    nop(ctx);                                           // 8001C4DC
    nop(ctx);                                           // 8001C4E0
    nop(ctx);                                           // 8001C4E4
    nop(ctx);                                           // 8001C4E8
    nop(ctx);                                           // 8001C4EC
    nop(ctx);                                           // 8001C4F0
    nop(ctx);                                           // 8001C4F4
    nop(ctx);                                           // 8001C4F8
    nop(ctx);                                           // 8001C4FC
    move(ctx, A0, S5);                                  // 8001C500
    move(ctx, A1, S6);                                  // 8001C504
    jal(ctx, 0x8001C508u);                              // 8001C508
    li(ctx, A2, 5);                                     // 8001C50C
    PSX_CALL(kSpawnProjectile);
PSX_LABEL(8001C510):
    PSX_BLOCK(8001C510, 2);
    jal(ctx, 0x8001C510u);                              // 8001C510
    nop(ctx);                                           // 8001C514
    PSX_CALL(kRandom);
PSX_LABEL(8001C518):
    PSX_BLOCK(8001C518, 5);
    li(ctx, A0, 1);                                     // 8001C518
    li(ctx, A1, -1);                                    // 8001C51C
    andi(ctx, A2, V0, 0xFF);                            // 8001C520
    jal(ctx, 0x8001C524u);                              // 8001C524
    move(ctx, A3, ZERO);                                // 8001C528
    PSX_CALL(kSound);
PSX_LABEL(8001C52C):
    PSX_BLOCK(8001C52C, 2);
    jal(ctx, 0x8001C52Cu);                              // 8001C52C
    nop(ctx);                                           // 8001C530
    PSX_CALL(kRandom);
PSX_LABEL(8001C534):
    PSX_BLOCK(8001C534, 5);
    li(ctx, A0, 1);                                     // 8001C534
    li(ctx, A1, -1);                                    // 8001C538
    andi(ctx, A2, V0, 0xFF);                            // 8001C53C
    jal(ctx, 0x8001C540u);                              // 8001C540
    move(ctx, A3, ZERO);                                // 8001C544
    PSX_CALL(kSound);
    // fall_test
PSX_LABEL(8001C548):
    PSX_BLOCK(8001C548, 4);
    lh(ctx, V0, S3, kFlFalling);                        // 8001C548
    nop<kLoadWalk>(ctx);                                // 8001C54C
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);   // 8001C550
        nop(ctx);                                       // 8001C554
        PSX_BRANCH(t, 8001CDB0, 0x8001C558u);
    }
PSX_LABEL(8001C558):
    PSX_BLOCK(8001C558, 4);
    lh(ctx, V0, S3, kFlLife);                           // 8001C558
    nop<kLoadWalk>(ctx);                                // 8001C55C
    {
        const bool t = blez<kLoadWalk>(ctx, V0);        // 8001C560
        nop(ctx);                                       // 8001C564
        PSX_BRANCH(t, 8001C57C, 0x8001C568u);
    }
PSX_LABEL(8001C568):
    PSX_BLOCK(8001C568, 5);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001C568
    nop<kLoadWalk>(ctx);                                // 8001C56C
    subu<kLoadWalk>(ctx, V0, V0, V1);                   // 8001C570
    j(ctx);                                             // 8001C574
    sh(ctx, 0x8001C578u, V0, S3, kFlLife);              // 8001C578
    PSX_GOTO(8001C5A0);
    // life_out
PSX_LABEL(8001C57C):
    PSX_BLOCK(8001C57C, 4);
    lh(ctx, V0, S3, kFlLeaving);                        // 8001C57C
    nop(ctx);                                           // 8001C580
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001C584
        li(ctx, V0, 1);                                 // 8001C588
        PSX_BRANCH(t, 8001C5A0, 0x8001C58Cu);
    }
PSX_LABEL(8001C58C):
    PSX_BLOCK(8001C58C, 5);
    sh(ctx, 0x8001C58Cu, V0, S3, kFlLeaving);           // 8001C58C life out: leave
    li(ctx, V0, -4500);                                 // 8001C590
    sh(ctx, 0x8001C594u, V0, S3, kFlTargetY);           // 8001C594
    li(ctx, V0, -3000);                                 // 8001C598
    sh(ctx, 0x8001C59Cu, V0, S3, kFlTargetZ);           // 8001C59C
    // movement_test
PSX_LABEL(8001C5A0):
    PSX_BLOCK(8001C5A0, 4);
    lh(ctx, V0, S3, kFlBurstLeft);                      // 8001C5A0
    nop<kLoadWalk>(ctx);                                // 8001C5A4
    {
        const bool t = bgtz<kLoadWalk>(ctx, V0);        // 8001C5A8 no movement during a burst
        nop(ctx);                                       // 8001C5AC
        PSX_BRANCH(t, 8001C9E8, 0x8001C5B0u);
    }
    // movement
PSX_LABEL(8001C5B0):
    PSX_BLOCK(8001C5B0, 4);
    lh(ctx, V0, S3, kFlArriving);                       // 8001C5B0
    nop<kLoadWalk>(ctx);                                // 8001C5B4
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);   // 8001C5B8
        nop(ctx);                                       // 8001C5BC
        PSX_BRANCH(t, 8001C62C, 0x8001C5C0u);
    }
    // arrive: glide down to the arrival height
PSX_LABEL(8001C5C0):
    PSX_BLOCK(8001C5C0, 14);
    lh(ctx, V0, S3, kFlKind);                           // 8001C5C0
    nop(ctx);                                           // 8001C5C4
    sll(ctx, V0, V0, 4);                                // 8001C5C8
    addu(ctx, V0, S7, V0);                              // 8001C5CC
    lw(ctx, V1, V0, 0);                                 // 8001C5D0 glide divisor of the kind
    lh(ctx, A0, S3, kFlTargetY);                        // 8001C5D4
    lh(ctx, A1, S3, kFlPosY);                           // 8001C5D8
    nop(ctx);                                           // 8001C5DC
    subu(ctx, A0, A0, A1);                              // 8001C5E0
    div(ctx, A0, V1);                                   // 8001C5E4
    mflo(ctx, V0);                                      // 8001C5E8
    slti(ctx, A2, V0, 61);                              // 8001C5EC
    {
        const bool t = bne(ctx, A2, ZERO);              // 8001C5F0
        nop(ctx);                                       // 8001C5F4
        PSX_BRANCH(t, 8001C5FC, 0x8001C5F8u);
    }
PSX_LABEL(8001C5F8):
    PSX_BLOCK(8001C5F8, 1);
    li(ctx, V0, 60);                                    // 8001C5F8
    // arrive_move
PSX_LABEL(8001C5FC):
    PSX_BLOCK(8001C5FC, 10);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001C5FC
    nop(ctx);                                           // 8001C600
    mult(ctx, V0, A0);                                  // 8001C604
    mflo(ctx, A3);                                      // 8001C608
    addu(ctx, A3, A1, A3);                              // 8001C60C
    sh(ctx, 0x8001C610u, A3, S3, kFlPosY);              // 8001C610 position += q x step
    addiu(ctx, A2, V0, 4);                              // 8001C614
    sltiu(ctx, A2, A2, 9);                              // 8001C618
    {
        const bool t = beq(ctx, A2, ZERO);              // 8001C61C
        nop(ctx);                                       // 8001C620
        PSX_BRANCH(t, 8001CE88, 0x8001C624u);
    }
PSX_LABEL(8001C624):
    PSX_BLOCK(8001C624, 2);
    j(ctx);                                             // 8001C624
    sh(ctx, 0x8001C628u, ZERO, S3, kFlArriving);        // 8001C628
    PSX_GOTO(8001CE88);
    // leave_test
PSX_LABEL(8001C62C):
    PSX_BLOCK(8001C62C, 4);
    lh(ctx, V0, S3, kFlLeaving);                        // 8001C62C
    nop(ctx);                                           // 8001C630
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001C634
        nop(ctx);                                       // 8001C638
        PSX_BRANCH(t, 8001C790, 0x8001C63Cu);
    }
PSX_LABEL(8001C63C):
    PSX_BLOCK(8001C63C, 10);
    nop(ctx);                                           // 8001C63C
    nop(ctx);                                           // 8001C640
    nop(ctx);                                           // 8001C644
    nop(ctx);                                           // 8001C648
    nop(ctx);                                           // 8001C64C
    nop(ctx);                                           // 8001C650
    nop(ctx);                                           // 8001C654
    nop(ctx);                                           // 8001C658
    nop(ctx);                                           // 8001C65C
    nop(ctx);                                           // 8001C660
    // leave: glide up and away, z then y
PSX_LABEL(8001C664):
    PSX_BLOCK(8001C664, 14);
    lh(ctx, V0, S3, kFlKind);                           // 8001C664
    nop(ctx);                                           // 8001C668
    sll(ctx, V0, V0, 4);                                // 8001C66C
    addu(ctx, V0, S7, V0);                              // 8001C670
    lw(ctx, T0, V0, 0);                                 // 8001C674 glide divisor of the kind
    lh(ctx, A0, S3, kFlTargetZ);                        // 8001C678
    lh(ctx, A1, S3, kFlPosZ);                           // 8001C67C
    nop(ctx);                                           // 8001C680
    subu(ctx, A0, A0, A1);                              // 8001C684
    div(ctx, A0, T0);                                   // 8001C688
    mflo(ctx, V0);                                      // 8001C68C
    slti(ctx, A2, V0, -60);                             // 8001C690
    {
        const bool t = beq(ctx, A2, ZERO);              // 8001C694
        nop(ctx);                                       // 8001C698
        PSX_BRANCH(t, 8001C6A0, 0x8001C69Cu);
    }
PSX_LABEL(8001C69C):
    PSX_BLOCK(8001C69C, 1);
    li(ctx, V0, -60);                                   // 8001C69C
    // leave_z_move
PSX_LABEL(8001C6A0):
    PSX_BLOCK(8001C6A0, 10);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001C6A0
    nop(ctx);                                           // 8001C6A4
    mult(ctx, V0, A0);                                  // 8001C6A8
    mflo(ctx, A3);                                      // 8001C6AC
    addu(ctx, A3, A1, A3);                              // 8001C6B0
    sh(ctx, 0x8001C6B4u, A3, S3, kFlPosZ);              // 8001C6B4 position += q x step
    addiu(ctx, A2, V0, 4);                              // 8001C6B8
    sltiu(ctx, A2, A2, 9);                              // 8001C6BC
    {
        const bool t = beq(ctx, A2, ZERO);              // 8001C6C0
        nop(ctx);                                       // 8001C6C4
        PSX_BRANCH(t, 8001C6D0, 0x8001C6C8u);
    }
PSX_LABEL(8001C6C8):
    PSX_BLOCK(8001C6C8, 2);
    sh(ctx, 0x8001C6C8u, ZERO, S3, kFlLeaving);         // 8001C6C8
    sh(ctx, 0x8001C6CCu, ZERO, S3, kFlSlotTag);         // 8001C6CC arrived: the record is free
    // leave_z_done
PSX_LABEL(8001C6D0):
    PSX_BLOCK(8001C6D0, 9);
    lh(ctx, A0, S3, kFlTargetY);                        // 8001C6D0
    lh(ctx, A1, S3, kFlPosY);                           // 8001C6D4
    nop(ctx);                                           // 8001C6D8
    subu(ctx, A0, A0, A1);                              // 8001C6DC
    div(ctx, A0, T0);                                   // 8001C6E0
    mflo(ctx, V0);                                      // 8001C6E4
    slti(ctx, A2, V0, -60);                             // 8001C6E8
    {
        const bool t = beq(ctx, A2, ZERO);              // 8001C6EC
        nop(ctx);                                       // 8001C6F0
        PSX_BRANCH(t, 8001C6F8, 0x8001C6F4u);
    }
PSX_LABEL(8001C6F4):
    PSX_BLOCK(8001C6F4, 1);
    li(ctx, V0, -60);                                   // 8001C6F4
    // leave_y_move
PSX_LABEL(8001C6F8):
    PSX_BLOCK(8001C6F8, 10);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001C6F8
    nop(ctx);                                           // 8001C6FC
    mult(ctx, V0, A0);                                  // 8001C700
    mflo(ctx, A3);                                      // 8001C704
    addu(ctx, A3, A1, A3);                              // 8001C708
    sh(ctx, 0x8001C70Cu, A3, S3, kFlPosY);              // 8001C70C position += q x step
    addiu(ctx, A2, V0, 4);                              // 8001C710
    sltiu(ctx, A2, A2, 9);                              // 8001C714
    {
        const bool t = beq(ctx, A2, ZERO);              // 8001C718
        nop(ctx);                                       // 8001C71C
        PSX_BRANCH(t, 8001C728, 0x8001C720u);
    }
PSX_LABEL(8001C720):
    PSX_BLOCK(8001C720, 2);
    sh(ctx, 0x8001C720u, ZERO, S3, kFlLeaving);         // 8001C720
    sh(ctx, 0x8001C724u, ZERO, S3, kFlSlotTag);         // 8001C724 arrived: the record is free
    // leave_y_done
PSX_LABEL(8001C728):
    PSX_BLOCK(8001C728, 2);
    j(ctx);                                             // 8001C728
    nop(ctx);                                           // 8001C72C
    PSX_GOTO(8001CE88);
    // roam: the wander glide
PSX_LABEL(8001C790):
    PSX_BLOCK(8001C790, 14);
    lh(ctx, V0, S3, kFlKind);                           // 8001C790
    nop(ctx);                                           // 8001C794
    sll(ctx, V0, V0, 4);                                // 8001C798
    addu(ctx, V0, S7, V0);                              // 8001C79C
    lw(ctx, T0, V0, 0);                                 // 8001C7A0 glide divisor of the kind
    lh(ctx, A0, S3, kFlTargetX);                        // 8001C7A4
    lh(ctx, A1, S3, kFlPosX);                           // 8001C7A8
    nop(ctx);                                           // 8001C7AC
    subu(ctx, A0, A0, A1);                              // 8001C7B0
    div(ctx, A0, T0);                                   // 8001C7B4
    mflo(ctx, V0);                                      // 8001C7B8
    slti(ctx, A2, V0, 51);                              // 8001C7BC
    {
        const bool t = bne(ctx, A2, ZERO);              // 8001C7C0
        nop(ctx);                                       // 8001C7C4
        PSX_BRANCH(t, 8001C7CC, 0x8001C7C8u);
    }
PSX_LABEL(8001C7C8):
    PSX_BLOCK(8001C7C8, 1);
    li(ctx, V0, 50);                                    // 8001C7C8
    // roam_x_low
PSX_LABEL(8001C7CC):
    PSX_BLOCK(8001C7CC, 3);
    slti(ctx, A2, V0, -50);                             // 8001C7CC
    {
        const bool t = beq(ctx, A2, ZERO);              // 8001C7D0
        nop(ctx);                                       // 8001C7D4
        PSX_BRANCH(t, 8001C7DC, 0x8001C7D8u);
    }
PSX_LABEL(8001C7D8):
    PSX_BLOCK(8001C7D8, 1);
    li(ctx, V0, -50);                                   // 8001C7D8
    // roam_x_test
PSX_LABEL(8001C7DC):
    PSX_BLOCK(8001C7DC, 4);
    addiu(ctx, A2, V0, 4);                              // 8001C7DC
    sltiu(ctx, A2, A2, 9);                              // 8001C7E0
    {
        const bool t = beq(ctx, A2, ZERO);              // 8001C7E4
        nop(ctx);                                       // 8001C7E8
        PSX_BRANCH(t, 8001C808, 0x8001C7ECu);
    }
PSX_LABEL(8001C7EC):
    PSX_BLOCK(8001C7EC, 7);
    lh(ctx, V1, S3, kFlRotZ);                           // 8001C7EC
    nop(ctx);                                           // 8001C7F0
    subu(ctx, A2, ZERO, V1);                            // 8001C7F4
    sra(ctx, A2, A2, 4);                                // 8001C7F8
    addu(ctx, V1, V1, A2);                              // 8001C7FC
    j(ctx);                                             // 8001C800
    sh(ctx, 0x8001C804u, V1, S3, kFlRotZ);              // 8001C804 the bank eases back
    PSX_GOTO(8001C85C);
    // roam_x_move
PSX_LABEL(8001C808):
    PSX_BLOCK(8001C808, 12);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001C808
    nop(ctx);                                           // 8001C80C
    mult(ctx, V0, A0);                                  // 8001C810
    mflo(ctx, A3);                                      // 8001C814
    addu(ctx, A3, A1, A3);                              // 8001C818
    sh(ctx, 0x8001C81Cu, A3, S3, kFlPosX);              // 8001C81C position += q x step
    li(ctx, A2, 22);                                    // 8001C820
    mult(ctx, A0, A2);                                  // 8001C824
    mflo(ctx, A2);                                      // 8001C828 22 x step
    lh(ctx, V1, S3, kFlRotZ);                           // 8001C82C
    {
        const bool t = blez(ctx, V0);                   // 8001C830
        nop(ctx);                                       // 8001C834
        PSX_BRANCH(t, 8001C84C, 0x8001C838u);
    }
PSX_LABEL(8001C838):
    PSX_BLOCK(8001C838, 3);
    slti(ctx, A3, V1, 455);                             // 8001C838
    {
        const bool t = beq(ctx, A3, ZERO);              // 8001C83C
        addu(ctx, V1, V1, A2);                          // 8001C840
        PSX_BRANCH(t, 8001C85C, 0x8001C844u);
    }
PSX_LABEL(8001C844):
    PSX_BLOCK(8001C844, 2);
    j(ctx);                                             // 8001C844
    sh(ctx, 0x8001C848u, V1, S3, kFlRotZ);              // 8001C848
    PSX_GOTO(8001C85C);
    // roam_bank_left
PSX_LABEL(8001C84C):
    PSX_BLOCK(8001C84C, 3);
    slti(ctx, A3, V1, -454);                            // 8001C84C
    {
        const bool t = bne(ctx, A3, ZERO);              // 8001C850
        subu(ctx, V1, V1, A2);                          // 8001C854
        PSX_BRANCH(t, 8001C85C, 0x8001C858u);
    }
PSX_LABEL(8001C858):
    PSX_BLOCK(8001C858, 1);
    sh(ctx, 0x8001C858u, V1, S3, kFlRotZ);              // 8001C858
    // roam_rot_y
PSX_LABEL(8001C85C):
    PSX_BLOCK(8001C85C, 13);
    lh(ctx, V1, S3, kFlRotZ);                           // 8001C85C
    nop(ctx);                                           // 8001C860
    sra(ctx, V1, V1, 1);                                // 8001C864
    sh(ctx, 0x8001C868u, V1, S3, kFlRotY);              // 8001C868
    lh(ctx, A0, S3, kFlTargetY);                        // 8001C86C
    lh(ctx, A1, S3, kFlPosY);                           // 8001C870
    nop(ctx);                                           // 8001C874
    subu(ctx, A0, A0, A1);                              // 8001C878
    div(ctx, A0, T0);                                   // 8001C87C
    mflo(ctx, V0);                                      // 8001C880
    slti(ctx, A2, V0, 51);                              // 8001C884
    {
        const bool t = bne(ctx, A2, ZERO);              // 8001C888
        nop(ctx);                                       // 8001C88C
        PSX_BRANCH(t, 8001C894, 0x8001C890u);
    }
PSX_LABEL(8001C890):
    PSX_BLOCK(8001C890, 1);
    li(ctx, V0, 50);                                    // 8001C890
    // roam_y_test
PSX_LABEL(8001C894):
    PSX_BLOCK(8001C894, 4);
    addiu(ctx, A2, V0, 4);                              // 8001C894
    sltiu(ctx, A2, A2, 9);                              // 8001C898
    {
        const bool t = bne(ctx, A2, ZERO);              // 8001C89C
        nop(ctx);                                       // 8001C8A0
        PSX_BRANCH(t, 8001C8BC, 0x8001C8A4u);
    }
PSX_LABEL(8001C8A4):
    PSX_BLOCK(8001C8A4, 6);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001C8A4
    nop(ctx);                                           // 8001C8A8
    mult(ctx, V0, A0);                                  // 8001C8AC
    mflo(ctx, A3);                                      // 8001C8B0
    addu(ctx, A3, A1, A3);                              // 8001C8B4
    sh(ctx, 0x8001C8B8u, A3, S3, kFlPosY);              // 8001C8B8 position += q x step
    // roam_z
PSX_LABEL(8001C8BC):
    PSX_BLOCK(8001C8BC, 9);
    lh(ctx, A0, S3, kFlTargetZ);                        // 8001C8BC
    lh(ctx, A1, S3, kFlPosZ);                           // 8001C8C0
    nop(ctx);                                           // 8001C8C4
    subu(ctx, A0, A0, A1);                              // 8001C8C8
    div(ctx, A0, T0);                                   // 8001C8CC
    mflo(ctx, V0);                                      // 8001C8D0
    slti(ctx, A2, V0, 51);                              // 8001C8D4
    {
        const bool t = bne(ctx, A2, ZERO);              // 8001C8D8
        nop(ctx);                                       // 8001C8DC
        PSX_BRANCH(t, 8001C8E4, 0x8001C8E0u);
    }
PSX_LABEL(8001C8E0):
    PSX_BLOCK(8001C8E0, 1);
    li(ctx, V0, 50);                                    // 8001C8E0
    // roam_z_test
PSX_LABEL(8001C8E4):
    PSX_BLOCK(8001C8E4, 4);
    addiu(ctx, A2, V0, 4);                              // 8001C8E4
    sltiu(ctx, A2, A2, 9);                              // 8001C8E8
    {
        const bool t = bne(ctx, A2, ZERO);              // 8001C8EC
        nop(ctx);                                       // 8001C8F0
        PSX_BRANCH(t, 8001C9E8, 0x8001C8F4u);
    }
PSX_LABEL(8001C8F4):
    PSX_BLOCK(8001C8F4, 61);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001C8F4
    nop(ctx);                                           // 8001C8F8
    mult(ctx, V0, A0);                                  // 8001C8FC
    mflo(ctx, A3);                                      // 8001C900
    addu(ctx, A3, A1, A3);                              // 8001C904
    sh(ctx, 0x8001C908u, A3, S3, kFlPosZ);              // 8001C908 position += q x step
    nop(ctx);                                           // 8001C90C
    nop(ctx);                                           // 8001C910
    nop(ctx);                                           // 8001C914
    nop(ctx);                                           // 8001C918
    nop(ctx);                                           // 8001C91C
    nop(ctx);                                           // 8001C920
    nop(ctx);                                           // 8001C924
    nop(ctx);                                           // 8001C928
    nop(ctx);                                           // 8001C92C
    nop(ctx);                                           // 8001C930
    nop(ctx);                                           // 8001C934
    nop(ctx);                                           // 8001C938
    nop(ctx);                                           // 8001C93C
    nop(ctx);                                           // 8001C940
    nop(ctx);                                           // 8001C944
    nop(ctx);                                           // 8001C948
    nop(ctx);                                           // 8001C94C
    nop(ctx);                                           // 8001C950
    nop(ctx);                                           // 8001C954
    nop(ctx);                                           // 8001C958
    nop(ctx);                                           // 8001C95C
    nop(ctx);                                           // 8001C960
    nop(ctx);                                           // 8001C964
    nop(ctx);                                           // 8001C968
    nop(ctx);                                           // 8001C96C
    nop(ctx);                                           // 8001C970
    nop(ctx);                                           // 8001C974
    nop(ctx);                                           // 8001C978
    nop(ctx);                                           // 8001C97C
    nop(ctx);                                           // 8001C980
    nop(ctx);                                           // 8001C984
    nop(ctx);                                           // 8001C988
    nop(ctx);                                           // 8001C98C
    nop(ctx);                                           // 8001C990
    nop(ctx);                                           // 8001C994
    nop(ctx);                                           // 8001C998
    nop(ctx);                                           // 8001C99C
    nop(ctx);                                           // 8001C9A0
    nop(ctx);                                           // 8001C9A4
    nop(ctx);                                           // 8001C9A8
    nop(ctx);                                           // 8001C9AC
    nop(ctx);                                           // 8001C9B0
    nop(ctx);                                           // 8001C9B4
    nop(ctx);                                           // 8001C9B8
    nop(ctx);                                           // 8001C9BC
    nop(ctx);                                           // 8001C9C0
    nop(ctx);                                           // 8001C9C4
    nop(ctx);                                           // 8001C9C8
    nop(ctx);                                           // 8001C9CC
    nop(ctx);                                           // 8001C9D0
    nop(ctx);                                           // 8001C9D4
    nop(ctx);                                           // 8001C9D8
    nop(ctx);                                           // 8001C9DC
    nop(ctx);                                           // 8001C9E0
    nop(ctx);                                           // 8001C9E4
    // retarget
PSX_LABEL(8001C9E8):
    PSX_BLOCK(8001C9E8, 4);
    lh(ctx, V0, S3, kFlRetarget);                       // 8001C9E8
    lh(ctx, V1, S3, kFlBurstLeft);                      // 8001C9EC
    {
        const bool t = blez(ctx, V0);                   // 8001C9F0
        nop(ctx);                                       // 8001C9F4
        PSX_BRANCH(t, 8001CA14, 0x8001C9F8u);
    }
PSX_LABEL(8001C9F8):
    PSX_BLOCK(8001C9F8, 2);
    {
        const bool t = bgtz(ctx, V1);                   // 8001C9F8 the timer stands during a burst
        nop(ctx);                                       // 8001C9FC
        PSX_BRANCH(t, 8001CE88, 0x8001CA00u);
    }
PSX_LABEL(8001CA00):
    PSX_BLOCK(8001CA00, 5);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001CA00
    nop(ctx);                                           // 8001CA04
    subu(ctx, V0, V0, V1);                              // 8001CA08
    j(ctx);                                             // 8001CA0C
    sh(ctx, 0x8001CA10u, V0, S3, kFlRetarget);          // 8001CA10
    PSX_GOTO(8001CA8C);
    // retarget_draw: a new wander target: five draws
PSX_LABEL(8001CA14):
    PSX_BLOCK(8001CA14, 2);
    jal(ctx, 0x8001CA14u);                              // 8001CA14
    nop(ctx);                                           // 8001CA18
    PSX_CALL(kRandom);
PSX_LABEL(8001CA1C):
    PSX_BLOCK(8001CA1C, 3);
    andi(ctx, S0, V0, 0xFFF);                           // 8001CA1C
    jal(ctx, 0x8001CA20u);                              // 8001CA20
    nop(ctx);                                           // 8001CA24
    PSX_CALL(kRandom);
PSX_LABEL(8001CA28):
    PSX_BLOCK(8001CA28, 6);
    andi(ctx, V0, V0, 0x400);                           // 8001CA28
    addu(ctx, S0, S0, V0);                              // 8001CA2C
    addiu(ctx, S0, S0, -2559);                          // 8001CA30
    sh(ctx, 0x8001CA34u, S0, S3, kFlTargetX);           // 8001CA34
    jal(ctx, 0x8001CA38u);                              // 8001CA38
    nop(ctx);                                           // 8001CA3C
    PSX_CALL(kRandom);
PSX_LABEL(8001CA40):
    PSX_BLOCK(8001CA40, 6);
    andi(ctx, V0, V0, 0x3FF);                           // 8001CA40
    li(ctx, V1, -1000);                                 // 8001CA44
    subu(ctx, V1, V1, V0);                              // 8001CA48
    sh(ctx, 0x8001CA4Cu, V1, S3, kFlTargetY);           // 8001CA4C
    jal(ctx, 0x8001CA50u);                              // 8001CA50
    nop(ctx);                                           // 8001CA54
    PSX_CALL(kRandom);
PSX_LABEL(8001CA58):
    PSX_BLOCK(8001CA58, 5);
    andi(ctx, V0, V0, 0xFFF);                           // 8001CA58
    addiu(ctx, V0, V0, -2000);                          // 8001CA5C
    sh(ctx, 0x8001CA60u, V0, S3, kFlTargetZ);           // 8001CA60
    jal(ctx, 0x8001CA64u);                              // 8001CA64
    nop(ctx);                                           // 8001CA68
    PSX_CALL(kRandom);
PSX_LABEL(8001CA6C):
    PSX_BLOCK(8001CA6C, 8);
    lh(ctx, V1, S3, kFlKind);                           // 8001CA6C
    andi(ctx, V0, V0, 0xF);                             // 8001CA70
    sll(ctx, V1, V1, 4);                                // 8001CA74
    addu(ctx, V1, S7, V1);                              // 8001CA78
    lw(ctx, V1, V1, -4);                                // 8001CA7C retarget time of the kind
    nop(ctx);                                           // 8001CA80
    addu(ctx, V0, V1, V0);                              // 8001CA84
    sh(ctx, 0x8001CA88u, V0, S3, kFlRetarget);          // 8001CA88
    // attack_decision
PSX_LABEL(8001CA8C):
    PSX_BLOCK(8001CA8C, 4);
    lh(ctx, V0, S3, kFlBurstLeft);                      // 8001CA8C
    nop(ctx);                                           // 8001CA90
    {
        const bool t = bgtz(ctx, V0);                   // 8001CA94
        nop(ctx);                                       // 8001CA98
        PSX_BRANCH(t, 8001CE88, 0x8001CA9Cu);
    }
PSX_LABEL(8001CA9C):
    PSX_BLOCK(8001CA9C, 4);
    lh(ctx, V0, S3, kFlHitPoints);                      // 8001CA9C
    nop(ctx);                                           // 8001CAA0
    {
        const bool t = blez(ctx, V0);                   // 8001CAA4
        nop(ctx);                                       // 8001CAA8
        PSX_BRANCH(t, 8001CE88, 0x8001CAACu);
    }
PSX_LABEL(8001CAAC):
    PSX_BLOCK(8001CAAC, 4);
    lw(ctx, V0, GP, gp_off(kAttackCooldown));           // 8001CAAC
    nop(ctx);                                           // 8001CAB0
    {
        const bool t = blez(ctx, V0);                   // 8001CAB4 cooled down: no roll
        nop(ctx);                                       // 8001CAB8
        PSX_BRANCH(t, 8001CAE8, 0x8001CABCu);
    }
PSX_LABEL(8001CABC):
    PSX_BLOCK(8001CABC, 2);
    jal(ctx, 0x8001CABCu);                              // 8001CABC
    nop(ctx);                                           // 8001CAC0
    PSX_CALL(kRandom);
PSX_LABEL(8001CAC4):
    PSX_BLOCK(8001CAC4, 9);
    lh(ctx, V1, S3, kFlKind);                           // 8001CAC4
    andi(ctx, V0, V0, 0xFF);                            // 8001CAC8
    sll(ctx, V1, V1, 4);                                // 8001CACC
    addu(ctx, V1, S7, V1);                              // 8001CAD0
    lw(ctx, V1, V1, 4);                                 // 8001CAD4 attack chance of the kind
    nop(ctx);                                           // 8001CAD8
    slt(ctx, V0, V0, V1);                               // 8001CADC
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001CAE0
        nop(ctx);                                       // 8001CAE4
        PSX_BRANCH(t, 8001CE88, 0x8001CAE8u);
    }
    // attack_flags
PSX_LABEL(8001CAE8):
    PSX_BLOCK(8001CAE8, 9);
    lh(ctx, V0, S3, kFlAttacked);                       // 8001CAE8
    lh(ctx, V1, S3, kFlLeaving);                        // 8001CAEC
    nop(ctx);                                           // 8001CAF0
    or_(ctx, V0, V0, V1);                               // 8001CAF4
    lh(ctx, V1, S3, kFlArriving);                       // 8001CAF8
    nop(ctx);                                           // 8001CAFC
    or_(ctx, V0, V0, V1);                               // 8001CB00
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001CB04
        li(ctx, V0, 1);                                 // 8001CB08
        PSX_BRANCH(t, 8001CE88, 0x8001CB0Cu);
    }
PSX_LABEL(8001CB0C):
    PSX_BLOCK(8001CB0C, 6);
    sh(ctx, 0x8001CB0Cu, V0, S3, kFlAttacked);          // 8001CB0C
    lh(ctx, V0, S3, kFlKind);                           // 8001CB10
    nop(ctx);                                           // 8001CB14
    sltiu(ctx, V1, V0, 6);                              // 8001CB18
    {
        const bool t = beq(ctx, V1, ZERO);              // 8001CB1C no handler for this kind
        sll(ctx, V0, V0, 2);                            // 8001CB20
        PSX_BRANCH(t, 8001CD98, 0x8001CB24u);
    }
PSX_LABEL(8001CB24):
    PSX_BLOCK(8001CB24, 6);
    lui(ctx, AT, hi(kAttackHandlers));                  // 8001CB24
    addu(ctx, AT, AT, V0);                              // 8001CB28
    lw(ctx, V0, AT, lo(kAttackHandlers));               // 8001CB2C
    nop(ctx);                                           // 8001CB30
    {
        const u32 t = jr(ctx, V0);                      // 8001CB34 the kind's attack handler
        nop(ctx);                                       // 8001CB38
        PSX_JUMP_TO(t);
    }
    // attack_end
PSX_LABEL(8001CD98):
    PSX_BLOCK(8001CD98, 5);
    lw(ctx, V0, GP, gp_off(kAttackCooldownBase));       // 8001CD98
    nop(ctx);                                           // 8001CD9C
    addiu(ctx, V0, V0, 150);                            // 8001CDA0
    j(ctx);                                             // 8001CDA4 the walk ends with this attack
    sw(ctx, 0x8001CDA8u, V0, GP, gp_off(kAttackCooldown)); // 8001CDA8
    PSX_GOTO(8001CE9C);
    // fall_path: a shot-down flyer drops and spins
PSX_LABEL(8001CDB0):
    PSX_BLOCK(8001CDB0, 21);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001CDB0
    lhu(ctx, V0, S3, kFlPosY);                          // 8001CDB4
    sll(ctx, V1, A0, 2);                                // 8001CDB8
    addu(ctx, V1, V1, A0);                              // 8001CDBC
    sll(ctx, V1, V1, 2);                                // 8001CDC0
    addu(ctx, V0, V0, V1);                              // 8001CDC4
    lh(ctx, V1, S3, kFlRotX);                           // 8001CDC8
    sh(ctx, 0x8001CDCCu, V0, S3, kFlPosY);              // 8001CDCC y += 20 x step
    subu(ctx, A1, ZERO, V1);                            // 8001CDD0
    sra(ctx, A1, A1, 2);                                // 8001CDD4
    addu(ctx, V1, V1, A1);                              // 8001CDD8
    sh(ctx, 0x8001CDDCu, V1, S3, kFlRotX);              // 8001CDDC
    li(ctx, A1, 26);                                    // 8001CDE0
    mult(ctx, A0, A1);                                  // 8001CDE4
    lhu(ctx, V1, S3, kFlRotZ);                          // 8001CDE8
    mflo(ctx, A1);                                      // 8001CDEC
    addu(ctx, V1, V1, A1);                              // 8001CDF0
    sh(ctx, 0x8001CDF4u, V1, S3, kFlRotZ);              // 8001CDF4
    sll(ctx, V0, V0, 16);                               // 8001CDF8
    {
        const bool t = bltz(ctx, V0);                   // 8001CDFC still above the ground
        nop(ctx);                                       // 8001CE00
        PSX_BRANCH(t, 8001CE88, 0x8001CE04u);
    }
PSX_LABEL(8001CE04):
    PSX_BLOCK(8001CE04, 9);
    sh(ctx, 0x8001CE04u, ZERO, S3, kFlSlotTag);         // 8001CE04 the impact frees the record
    sh(ctx, 0x8001CE08u, ZERO, S3, kFlPosY);            // 8001CE08
    lh(ctx, A0, S3, kFlPosX);                           // 8001CE0C
    lh(ctx, A2, S3, kFlPosZ);                           // 8001CE10
    move(ctx, A1, ZERO);                                // 8001CE14
    li(ctx, A3, 1);                                     // 8001CE18
    li(ctx, V0, 30);                                    // 8001CE1C
    jal(ctx, 0x8001CE20u);                              // 8001CE20
    sw(ctx, 0x8001CE24u, V0, SP, 0x10);                 // 8001CE24
    PSX_CALL(kEffect);
PSX_LABEL(8001CE28):
    PSX_BLOCK(8001CE28, 9);
    li(ctx, V0, 20);                                    // 8001CE28
    sh(ctx, 0x8001CE2Cu, V0, GP, gp_off(kShakeTimer));  // 8001CE2C
    li(ctx, V0, 15);                                    // 8001CE30
    sh(ctx, 0x8001CE34u, V0, GP, gp_off(kFlashTimer));  // 8001CE34
    lw(ctx, V0, GP, gp_off(kEnemiesRemaining));         // 8001CE38
    nop(ctx);                                           // 8001CE3C
    addiu(ctx, V0, V0, -1);                             // 8001CE40
    {
        const bool t = bgtz(ctx, V0);                   // 8001CE44
        sw(ctx, 0x8001CE48u, V0, GP, gp_off(kEnemiesRemaining)); // 8001CE48
        PSX_BRANCH(t, 8001CE88, 0x8001CE4Cu);
    }
PSX_LABEL(8001CE4C):
    PSX_BLOCK(8001CE4C, 7);
    li(ctx, V0, 0x200);                                 // 8001CE4C
    sw(ctx, 0x8001CE50u, V0, GP, gp_off(kOutcomeTimer)); // 8001CE50 the stage is cleared
    lw(ctx, V0, GP, gp_off(kStage));                    // 8001CE54
    nop(ctx);                                           // 8001CE58
    slti(ctx, V0, V0, 13);                              // 8001CE5C
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001CE60
        li(ctx, V1, 3);                                 // 8001CE64
        PSX_BRANCH(t, 8001CE6C, 0x8001CE68u);
    }
PSX_LABEL(8001CE68):
    PSX_BLOCK(8001CE68, 1);
    li(ctx, V1, 4);                                     // 8001CE68
    // fall_outcome
PSX_LABEL(8001CE6C):
    PSX_BLOCK(8001CE6C, 7);
    sw(ctx, 0x8001CE6Cu, V1, GP, gp_off(kOutcome));     // 8001CE6C
    li(ctx, V0, 0x800);                                 // 8001CE70
    sw(ctx, 0x8001CE74u, V0, GP, gp_off(kMessageTimer)); // 8001CE74
    sw(ctx, 0x8001CE78u, FP, GP, gp_off(kMessageIndex)); // 8001CE78
    lui(ctx, V0, 0x40);                                 // 8001CE7C
    ori(ctx, V0, V0, 0x8080);                           // 8001CE80
    sw(ctx, 0x8001CE84u, V0, GP, gp_off(kMessageColour)); // 8001CE84
    // next_flyer
PSX_LABEL(8001CE88):
    PSX_BLOCK(8001CE88, 5);
    addiu(ctx, S4, S4, 1);                              // 8001CE88
    addiu(ctx, S1, S1, 0x40);                           // 8001CE8C
    slti(ctx, V0, S4, 8);                               // 8001CE90
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001CE94
        addiu(ctx, S3, S3, 0x40);                       // 8001CE98
        PSX_BRANCH(t, 8001C194, 0x8001CE9Cu);
    }
    // tail: the spawner
PSX_LABEL(8001CE9C):
    PSX_BLOCK(8001CE9C, 4);
    lw(ctx, V0, GP, gp_off(kSpawnTimer));               // 8001CE9C
    nop(ctx);                                           // 8001CEA0
    {
        const bool t = blez(ctx, V0);                   // 8001CEA4
        nop(ctx);                                       // 8001CEA8
        PSX_BRANCH(t, 8001CEBC, 0x8001CEACu);
    }
PSX_LABEL(8001CEAC):
    PSX_BLOCK(8001CEAC, 4);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001CEAC
    nop(ctx);                                           // 8001CEB0
    subu(ctx, V0, V0, V1);                              // 8001CEB4
    sw(ctx, 0x8001CEB8u, V0, GP, gp_off(kSpawnTimer));  // 8001CEB8
    // tail_count
PSX_LABEL(8001CEBC):
    PSX_BLOCK(8001CEBC, 4);
    lui(ctx, V1, hi(kFlyers));                          // 8001CEBC
    addiu(ctx, V1, V1, lo(kFlyers));                    // 8001CEC0
    addiu(ctx, A0, V1, 0x200);                          // 8001CEC4
    move(ctx, S0, ZERO);                                // 8001CEC8
    // tail_count_loop
PSX_LABEL(8001CECC):
    PSX_BLOCK(8001CECC, 4);
    lh(ctx, V0, V1, kFlSlotTag);                        // 8001CECC
    addiu<kLoadWalk>(ctx, V1, V1, 0x40);                // 8001CED0
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);   // 8001CED4
        nop(ctx);                                       // 8001CED8
        PSX_BRANCH(t, 8001CEE0, 0x8001CEDCu);
    }
PSX_LABEL(8001CEDC):
    PSX_BLOCK(8001CEDC, 1);
    addiu(ctx, S0, S0, 1);                              // 8001CEDC flyers in use
    // tail_count_next
PSX_LABEL(8001CEE0):
    PSX_BLOCK(8001CEE0, 2);
    {
        const bool t = bne(ctx, V1, A0);                // 8001CEE0
        nop(ctx);                                       // 8001CEE4
        PSX_BRANCH(t, 8001CECC, 0x8001CEE8u);
    }
PSX_LABEL(8001CEE8):
    PSX_BLOCK(8001CEE8, 4);
    lw(ctx, V0, GP, gp_off(kSpawnTimer));               // 8001CEE8
    nop(ctx);                                           // 8001CEEC
    {
        const bool t = bgtz(ctx, V0);                   // 8001CEF0
        nop(ctx);                                       // 8001CEF4
        PSX_BRANCH(t, 8001D0B8, 0x8001CEF8u);
    }
PSX_LABEL(8001CEF8):
    PSX_BLOCK(8001CEF8, 4);
    lui(ctx, S3, hi(kFlyers));                          // 8001CEF8
    addiu(ctx, S3, S3, lo(kFlyers));                    // 8001CEFC
    addiu(ctx, S1, S3, kFlRetarget);                    // 8001CF00
    move(ctx, S4, ZERO);                                // 8001CF04
    // spawn_try
PSX_LABEL(8001CF08):
    PSX_BLOCK(8001CF08, 7);
    lw(ctx, V0, GP, gp_off(kStage));                    // 8001CF08
    nop(ctx);                                           // 8001CF0C
    sra(ctx, V0, V0, 2);                                // 8001CF10
    addiu(ctx, V0, V0, 3);                              // 8001CF14
    slt(ctx, V0, S0, V0);                               // 8001CF18
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001CF1C the stage's limit in use
        nop(ctx);                                       // 8001CF20
        PSX_BRANCH(t, 8001D0B8, 0x8001CF24u);
    }
PSX_LABEL(8001CF24):
    PSX_BLOCK(8001CF24, 5);
    lw(ctx, V0, GP, gp_off(kStageEnemyTotal));          // 8001CF24
    nop(ctx);                                           // 8001CF28
    slt(ctx, V0, S0, V0);                               // 8001CF2C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001CF30
        nop(ctx);                                       // 8001CF34
        PSX_BRANCH(t, 8001D0B8, 0x8001CF38u);
    }
PSX_LABEL(8001CF38):
    PSX_BLOCK(8001CF38, 5);
    lw(ctx, V0, GP, gp_off(kEnemiesRemaining));         // 8001CF38
    nop(ctx);                                           // 8001CF3C
    slt(ctx, V0, S0, V0);                               // 8001CF40
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001CF44
        nop(ctx);                                       // 8001CF48
        PSX_BRANCH(t, 8001D0B8, 0x8001CF4Cu);
    }
PSX_LABEL(8001CF4C):
    PSX_BLOCK(8001CF4C, 6);
    lw(ctx, V0, GP, gp_off(kFrameCounter));             // 8001CF4C
    li(ctx, V1, 6);                                     // 8001CF50
    div(ctx, V0, V1);                                   // 8001CF54
    mfhi(ctx, S2);                                      // 8001CF58 the spawn kind
    jal(ctx, 0x8001CF5Cu);                              // 8001CF5C
    nop(ctx);                                           // 8001CF60
    PSX_CALL(kRandom);
    // tail_exit
PSX_LABEL(8001D0B8):
    PSX_BLOCK(8001D0B8, 13);
    lw(ctx, RA, SP, 0xF4);                              // 8001D0B8
    lw(ctx, FP, SP, 0xF0);                              // 8001D0BC
    lw(ctx, S7, SP, 0xec);                              // 8001D0C0
    lw(ctx, S6, SP, 0xe8);                              // 8001D0C4
    lw(ctx, S5, SP, 0xe4);                              // 8001D0C8
    lw(ctx, S4, SP, 0xe0);                              // 8001D0CC
    lw(ctx, S3, SP, 0xdc);                              // 8001D0D0
    lw(ctx, S2, SP, 0xd8);                              // 8001D0D4
    lw(ctx, S1, SP, 0xd4);                              // 8001D0D8
    lw(ctx, S0, SP, 0xd0);                              // 8001D0DC
    nop(ctx);                                           // 8001D0E0
    {
        const u32 t = jr(ctx, RA);                      // 8001D0E4
        addiu(ctx, SP, SP, 0xF8);                       // 8001D0E8
        PSX_JUMP_TO(t);
    }
}

// The attack handlers, the attack end and the tail, entered through the handler
// table and resumed after their calls.
PSX_GAME_ALIAS_BODY(8001C128, 8001C128, 0xFC4) {
    PSX_GAME_ALIAS_ENTRY(8001CB48);
    PSX_GAME_ALIAS_ENTRY(8001CB8C);
    PSX_GAME_ALIAS_ENTRY(8001CC24);
    PSX_GAME_ALIAS_ENTRY(8001CD50);
    PSX_GAME_ALIAS_ENTRY(8001CD60);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8001CBD8);
        PSX_RESUME_AT(8001CC70);
        PSX_RESUME_AT(8001CCBC);
        PSX_RESUME_AT(8001CD04);
        PSX_RESUME_AT(8001CD0C);
        PSX_RESUME_AT(8001CD14);
        PSX_RESUME_AT(8001CD28);
        PSX_RESUME_AT(8001CD30);
        PSX_RESUME_AT(8001CD48);
        PSX_RESUME_AT(8001CD6C);
        PSX_RESUME_AT(8001CD98);
        PSX_RESUME_AT(8001CE9C);
        PSX_RESUME_AT(8001CEAC);
        PSX_RESUME_AT(8001CEBC);
        PSX_RESUME_AT(8001CECC);
        PSX_RESUME_AT(8001CEDC);
        PSX_RESUME_AT(8001CEE0);
        PSX_RESUME_AT(8001CEE8);
        PSX_RESUME_AT(8001CEF8);
        PSX_RESUME_AT(8001CF08);
        PSX_RESUME_AT(8001CF24);
        PSX_RESUME_AT(8001CF38);
        PSX_RESUME_AT(8001CF4C);
        PSX_RESUME_AT(8001CF64);
        PSX_RESUME_AT(8001CF9C);
        PSX_RESUME_AT(8001CFAC);
        PSX_RESUME_AT(8001CFC0);
        PSX_RESUME_AT(8001CFC8);
        PSX_RESUME_AT(8001CFDC);
        PSX_RESUME_AT(8001CFE8);
        PSX_RESUME_AT(8001D008);
        PSX_RESUME_AT(8001D024);
        PSX_RESUME_AT(8001D05C);
        PSX_RESUME_AT(8001D088);
        PSX_RESUME_AT(8001D0A0);
        PSX_RESUME_AT(8001D0B4);
        PSX_RESUME_AT(8001D0B8);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8001CB48);
        PSX_BODY_ENTRY_AT(8001CB8C);
        PSX_BODY_ENTRY_AT(8001CC24);
        PSX_BODY_ENTRY_AT(8001CD50);
        PSX_BODY_ENTRY_AT(8001CD60);
        PSX_BODY_NO_ENTRY();
    }
    // single_shot
PSX_LABEL(8001CB48):
    PSX_BLOCK(8001CB48, 17);
    lhu(ctx, V0, S3, kFlPosX);                          // 8001CB48
    lhu(ctx, V1, S3, kFlPosY);                          // 8001CB4C
    sh(ctx, 0x8001CB50u, V0, S5, 0);                    // 8001CB50 origin
    addiu(ctx, V1, V1, -300);                           // 8001CB54
    sh(ctx, 0x8001CB58u, V1, S5, 2);                    // 8001CB58
    lhu(ctx, V0, S3, kFlPosZ);                          // 8001CB5C
    lhu(ctx, V1, S2, 0);                                // 8001CB60
    sh(ctx, 0x8001CB64u, V0, S5, 4);                    // 8001CB64
    sh(ctx, 0x8001CB68u, V1, S6, 0);                    // 8001CB68 target: the player
    lhu(ctx, V0, S2, 2);                                // 8001CB6C
    lhu(ctx, V1, S2, 4);                                // 8001CB70
    sh(ctx, 0x8001CB74u, V0, S6, 2);                    // 8001CB74
    sh(ctx, 0x8001CB78u, V1, S6, 4);                    // 8001CB78
    move(ctx, A0, S5);                                  // 8001CB7C
    move(ctx, A1, S6);                                  // 8001CB80
    j(ctx);                                             // 8001CB84
    move(ctx, A2, ZERO);                                // 8001CB88 kind 0
    PSX_GOTO(8001CD04);
    // twin_shot
PSX_LABEL(8001CB8C):
    PSX_BLOCK(8001CB8C, 19);
    lhu(ctx, V0, S3, kFlPosX);                          // 8001CB8C
    lhu(ctx, V1, S3, kFlPosY);                          // 8001CB90
    addiu(ctx, V0, V0, -100);                           // 8001CB94
    sh(ctx, 0x8001CB98u, V0, S5, 0);                    // 8001CB98 origin
    addiu(ctx, V1, V1, -300);                           // 8001CB9C
    sh(ctx, 0x8001CBA0u, V1, S5, 2);                    // 8001CBA0
    lhu(ctx, V0, S3, kFlPosZ);                          // 8001CBA4
    lhu(ctx, V1, S2, 0);                                // 8001CBA8
    sh(ctx, 0x8001CBACu, V0, S5, 4);                    // 8001CBAC
    addiu(ctx, V1, V1, -100);                           // 8001CBB0
    sh(ctx, 0x8001CBB4u, V1, S6, 0);                    // 8001CBB4 target: the player
    lhu(ctx, V0, S2, 2);                                // 8001CBB8
    lhu(ctx, V1, S2, 4);                                // 8001CBBC
    sh(ctx, 0x8001CBC0u, V0, S6, 2);                    // 8001CBC0
    sh(ctx, 0x8001CBC4u, V1, S6, 4);                    // 8001CBC4
    move(ctx, A0, S5);                                  // 8001CBC8
    move(ctx, A1, S6);                                  // 8001CBCC
    jal(ctx, 0x8001CBD0u);                              // 8001CBD0
    li(ctx, A2, 1);                                     // 8001CBD4
    PSX_CALL(kSpawnProjectile);
PSX_LABEL(8001CBD8):
    PSX_BLOCK(8001CBD8, 19);
    lhu(ctx, V0, S3, kFlPosX);                          // 8001CBD8
    lhu(ctx, V1, S3, kFlPosY);                          // 8001CBDC
    addiu(ctx, V0, V0, 100);                            // 8001CBE0
    sh(ctx, 0x8001CBE4u, V0, S5, 0);                    // 8001CBE4 origin
    addiu(ctx, V1, V1, -300);                           // 8001CBE8
    sh(ctx, 0x8001CBECu, V1, S5, 2);                    // 8001CBEC
    lhu(ctx, V0, S3, kFlPosZ);                          // 8001CBF0
    lhu(ctx, V1, S2, 0);                                // 8001CBF4
    sh(ctx, 0x8001CBF8u, V0, S5, 4);                    // 8001CBF8
    addiu(ctx, V1, V1, 100);                            // 8001CBFC
    sh(ctx, 0x8001CC00u, V1, S6, 0);                    // 8001CC00 target: the player
    lhu(ctx, V0, S2, 2);                                // 8001CC04
    lhu(ctx, V1, S2, 4);                                // 8001CC08
    sh(ctx, 0x8001CC0Cu, V0, S6, 2);                    // 8001CC0C
    sh(ctx, 0x8001CC10u, V1, S6, 4);                    // 8001CC10
    move(ctx, A0, S5);                                  // 8001CC14
    move(ctx, A1, S6);                                  // 8001CC18
    j(ctx);                                             // 8001CC1C
    li(ctx, A2, 1);                                     // 8001CC20
    PSX_GOTO(8001CD04);
    // triple_shot
PSX_LABEL(8001CC24):
    PSX_BLOCK(8001CC24, 19);
    lhu(ctx, V0, S3, kFlPosX);                          // 8001CC24
    lhu(ctx, V1, S3, kFlPosY);                          // 8001CC28
    addiu(ctx, V0, V0, -100);                           // 8001CC2C
    sh(ctx, 0x8001CC30u, V0, S5, 0);                    // 8001CC30 origin
    addiu(ctx, V1, V1, -300);                           // 8001CC34
    sh(ctx, 0x8001CC38u, V1, S5, 2);                    // 8001CC38
    lhu(ctx, V0, S3, kFlPosZ);                          // 8001CC3C
    lhu(ctx, V1, S2, 0);                                // 8001CC40
    sh(ctx, 0x8001CC44u, V0, S5, 4);                    // 8001CC44
    addiu(ctx, V1, V1, -100);                           // 8001CC48
    sh(ctx, 0x8001CC4Cu, V1, S6, 0);                    // 8001CC4C target: the player
    lhu(ctx, V0, S2, 2);                                // 8001CC50
    lhu(ctx, V1, S2, 4);                                // 8001CC54
    sh(ctx, 0x8001CC58u, V0, S6, 2);                    // 8001CC58
    sh(ctx, 0x8001CC5Cu, V1, S6, 4);                    // 8001CC5C
    move(ctx, A0, S5);                                  // 8001CC60
    move(ctx, A1, S6);                                  // 8001CC64
    jal(ctx, 0x8001CC68u);                              // 8001CC68
    li(ctx, A2, 1);                                     // 8001CC6C
    PSX_CALL(kSpawnProjectile);
PSX_LABEL(8001CC70):
    PSX_BLOCK(8001CC70, 19);
    lhu(ctx, V0, S3, kFlPosX);                          // 8001CC70
    lhu(ctx, V1, S3, kFlPosY);                          // 8001CC74
    addiu(ctx, V0, V0, 100);                            // 8001CC78
    sh(ctx, 0x8001CC7Cu, V0, S5, 0);                    // 8001CC7C origin
    addiu(ctx, V1, V1, -300);                           // 8001CC80
    sh(ctx, 0x8001CC84u, V1, S5, 2);                    // 8001CC84
    lhu(ctx, V0, S3, kFlPosZ);                          // 8001CC88
    lhu(ctx, V1, S2, 0);                                // 8001CC8C
    sh(ctx, 0x8001CC90u, V0, S5, 4);                    // 8001CC90
    addiu(ctx, V1, V1, 100);                            // 8001CC94
    sh(ctx, 0x8001CC98u, V1, S6, 0);                    // 8001CC98 target: the player
    lhu(ctx, V0, S2, 2);                                // 8001CC9C
    lhu(ctx, V1, S2, 4);                                // 8001CCA0
    sh(ctx, 0x8001CCA4u, V0, S6, 2);                    // 8001CCA4
    sh(ctx, 0x8001CCA8u, V1, S6, 4);                    // 8001CCA8
    move(ctx, A0, S5);                                  // 8001CCAC
    move(ctx, A1, S6);                                  // 8001CCB0
    jal(ctx, 0x8001CCB4u);                              // 8001CCB4
    li(ctx, A2, 1);                                     // 8001CCB8
    PSX_CALL(kSpawnProjectile);
PSX_LABEL(8001CCBC):
    PSX_BLOCK(8001CCBC, 18);
    lhu(ctx, V0, S3, kFlPosX);                          // 8001CCBC
    lhu(ctx, V1, S3, kFlPosY);                          // 8001CCC0
    sh(ctx, 0x8001CCC4u, V0, S5, 0);                    // 8001CCC4 origin
    addiu(ctx, V1, V1, -300);                           // 8001CCC8
    sh(ctx, 0x8001CCCCu, V1, S5, 2);                    // 8001CCCC
    lhu(ctx, V0, S3, kFlPosZ);                          // 8001CCD0
    lhu(ctx, V1, S2, 0);                                // 8001CCD4
    sh(ctx, 0x8001CCD8u, V0, S5, 4);                    // 8001CCD8
    sh(ctx, 0x8001CCDCu, V1, S6, 0);                    // 8001CCDC target: the player
    lhu(ctx, V0, S2, 2);                                // 8001CCE0
    lhu(ctx, V1, S2, 4);                                // 8001CCE4
    addiu(ctx, V0, V0, 100);                            // 8001CCE8
    sh(ctx, 0x8001CCECu, V0, S6, 2);                    // 8001CCEC
    sh(ctx, 0x8001CCF0u, V1, S6, 4);                    // 8001CCF0
    move(ctx, A0, S5);                                  // 8001CCF4
    move(ctx, A1, S6);                                  // 8001CCF8
    li(ctx, A2, 1);                                     // 8001CCFC
    nop(ctx);                                           // 8001CD00
    // last_shot
PSX_LABEL(8001CD04):
    PSX_BLOCK(8001CD04, 2);
    jal(ctx, 0x8001CD04u);                              // 8001CD04
    nop(ctx);                                           // 8001CD08
    PSX_CALL(kSpawnProjectile);
PSX_LABEL(8001CD0C):
    PSX_BLOCK(8001CD0C, 2);
    jal(ctx, 0x8001CD0Cu);                              // 8001CD0C
    nop(ctx);                                           // 8001CD10
    PSX_CALL(kRandom);
PSX_LABEL(8001CD14):
    PSX_BLOCK(8001CD14, 5);
    li(ctx, A0, 5);                                     // 8001CD14
    li(ctx, A1, -1);                                    // 8001CD18
    andi(ctx, A2, V0, 0xFF);                            // 8001CD1C
    jal(ctx, 0x8001CD20u);                              // 8001CD20
    move(ctx, A3, ZERO);                                // 8001CD24
    PSX_CALL(kSound);
PSX_LABEL(8001CD28):
    PSX_BLOCK(8001CD28, 2);
    jal(ctx, 0x8001CD28u);                              // 8001CD28
    nop(ctx);                                           // 8001CD2C
    PSX_CALL(kRandom);
PSX_LABEL(8001CD30):
    PSX_BLOCK(8001CD30, 6);
    andi(ctx, A2, V0, 0xFF);                            // 8001CD30
    li(ctx, A0, 5);                                     // 8001CD34
    li(ctx, A1, -1);                                    // 8001CD38
    addiu(ctx, A2, A2, -255);                           // 8001CD3C
    jal(ctx, 0x8001CD40u);                              // 8001CD40
    move(ctx, A3, ZERO);                                // 8001CD44
    PSX_CALL(kSound);
PSX_LABEL(8001CD48):
    PSX_BLOCK(8001CD48, 2);
    j(ctx);                                             // 8001CD48
    nop(ctx);                                           // 8001CD4C
    PSX_GOTO(8001CD98);
    // long_burst
PSX_LABEL(8001CD50):
    PSX_BLOCK(8001CD50, 4);
    li(ctx, V0, 6);                                     // 8001CD50
    sh(ctx, 0x8001CD54u, V0, S3, kFlBurstLeft);         // 8001CD54
    j(ctx);                                             // 8001CD58
    li(ctx, V0, 10);                                    // 8001CD5C
    PSX_GOTO(8001CD6C);
    // rapid_burst
PSX_LABEL(8001CD60):
    PSX_BLOCK(8001CD60, 3);
    li(ctx, V0, 15);                                    // 8001CD60
    sh(ctx, 0x8001CD64u, V0, S3, kFlBurstLeft);         // 8001CD64
    li(ctx, V0, 5);                                     // 8001CD68
    // burst_aim
PSX_LABEL(8001CD6C):
    PSX_BLOCK(8001CD6C, 11);
    sh(ctx, 0x8001CD6Cu, V0, S3, kFlBurstDelay);        // 8001CD6C
    lwl(ctx, V0, S2, 3);                                // 8001CD70 the player's position, frozen
    lwr(ctx, V0, S2, 0);                                // 8001CD74
    lwl(ctx, V1, S2, 7);                                // 8001CD78
    lwr(ctx, V1, S2, 4);                                // 8001CD7C
    swl(ctx, 0x8001CD80u, V0, S3, kFlAimX + 3);         // 8001CD80
    swr(ctx, 0x8001CD84u, V0, S3, kFlAimX);             // 8001CD84
    swl(ctx, 0x8001CD88u, V1, S3, kFlAimX + 7);         // 8001CD88
    swr(ctx, 0x8001CD8Cu, V1, S3, kFlAimX + 4);         // 8001CD8C
    nop(ctx);                                           // 8001CD90
    nop(ctx);                                           // 8001CD94
    // attack_end
PSX_LABEL(8001CD98):
    PSX_BLOCK(8001CD98, 5);
    lw(ctx, V0, GP, gp_off(kAttackCooldownBase));       // 8001CD98
    nop(ctx);                                           // 8001CD9C
    addiu(ctx, V0, V0, 150);                            // 8001CDA0
    j(ctx);                                             // 8001CDA4 the walk ends with this attack
    sw(ctx, 0x8001CDA8u, V0, GP, gp_off(kAttackCooldown)); // 8001CDA8
    PSX_GOTO(8001CE9C);
    // tail: the spawner
PSX_LABEL(8001CE9C):
    PSX_BLOCK(8001CE9C, 4);
    lw(ctx, V0, GP, gp_off(kSpawnTimer));               // 8001CE9C
    nop(ctx);                                           // 8001CEA0
    {
        const bool t = blez(ctx, V0);                   // 8001CEA4
        nop(ctx);                                       // 8001CEA8
        PSX_BRANCH(t, 8001CEBC, 0x8001CEACu);
    }
PSX_LABEL(8001CEAC):
    PSX_BLOCK(8001CEAC, 4);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001CEAC
    nop(ctx);                                           // 8001CEB0
    subu(ctx, V0, V0, V1);                              // 8001CEB4
    sw(ctx, 0x8001CEB8u, V0, GP, gp_off(kSpawnTimer));  // 8001CEB8
    // tail_count
PSX_LABEL(8001CEBC):
    PSX_BLOCK(8001CEBC, 4);
    lui(ctx, V1, hi(kFlyers));                          // 8001CEBC
    addiu(ctx, V1, V1, lo(kFlyers));                    // 8001CEC0
    addiu(ctx, A0, V1, 0x200);                          // 8001CEC4
    move(ctx, S0, ZERO);                                // 8001CEC8
    // tail_count_loop
PSX_LABEL(8001CECC):
    PSX_BLOCK(8001CECC, 4);
    lh(ctx, V0, V1, kFlSlotTag);                        // 8001CECC
    addiu(ctx, V1, V1, 0x40);                           // 8001CED0
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001CED4
        nop(ctx);                                       // 8001CED8
        PSX_BRANCH(t, 8001CEE0, 0x8001CEDCu);
    }
PSX_LABEL(8001CEDC):
    PSX_BLOCK(8001CEDC, 1);
    addiu(ctx, S0, S0, 1);                              // 8001CEDC flyers in use
    // tail_count_next
PSX_LABEL(8001CEE0):
    PSX_BLOCK(8001CEE0, 2);
    {
        const bool t = bne(ctx, V1, A0);                // 8001CEE0
        nop(ctx);                                       // 8001CEE4
        PSX_BRANCH(t, 8001CECC, 0x8001CEE8u);
    }
PSX_LABEL(8001CEE8):
    PSX_BLOCK(8001CEE8, 4);
    lw(ctx, V0, GP, gp_off(kSpawnTimer));               // 8001CEE8
    nop(ctx);                                           // 8001CEEC
    {
        const bool t = bgtz(ctx, V0);                   // 8001CEF0
        nop(ctx);                                       // 8001CEF4
        PSX_BRANCH(t, 8001D0B8, 0x8001CEF8u);
    }
PSX_LABEL(8001CEF8):
    PSX_BLOCK(8001CEF8, 4);
    lui(ctx, S3, hi(kFlyers));                          // 8001CEF8
    addiu(ctx, S3, S3, lo(kFlyers));                    // 8001CEFC
    addiu(ctx, S1, S3, kFlRetarget);                    // 8001CF00
    move(ctx, S4, ZERO);                                // 8001CF04
    // spawn_try
PSX_LABEL(8001CF08):
    PSX_BLOCK(8001CF08, 7);
    lw(ctx, V0, GP, gp_off(kStage));                    // 8001CF08
    nop(ctx);                                           // 8001CF0C
    sra(ctx, V0, V0, 2);                                // 8001CF10
    addiu(ctx, V0, V0, 3);                              // 8001CF14
    slt(ctx, V0, S0, V0);                               // 8001CF18
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001CF1C the stage's limit in use
        nop(ctx);                                       // 8001CF20
        PSX_BRANCH(t, 8001D0B8, 0x8001CF24u);
    }
PSX_LABEL(8001CF24):
    PSX_BLOCK(8001CF24, 5);
    lw(ctx, V0, GP, gp_off(kStageEnemyTotal));          // 8001CF24
    nop(ctx);                                           // 8001CF28
    slt(ctx, V0, S0, V0);                               // 8001CF2C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001CF30
        nop(ctx);                                       // 8001CF34
        PSX_BRANCH(t, 8001D0B8, 0x8001CF38u);
    }
PSX_LABEL(8001CF38):
    PSX_BLOCK(8001CF38, 5);
    lw(ctx, V0, GP, gp_off(kEnemiesRemaining));         // 8001CF38
    nop(ctx);                                           // 8001CF3C
    slt(ctx, V0, S0, V0);                               // 8001CF40
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001CF44
        nop(ctx);                                       // 8001CF48
        PSX_BRANCH(t, 8001D0B8, 0x8001CF4Cu);
    }
PSX_LABEL(8001CF4C):
    PSX_BLOCK(8001CF4C, 6);
    lw(ctx, V0, GP, gp_off(kFrameCounter));             // 8001CF4C
    li(ctx, V1, 6);                                     // 8001CF50
    div(ctx, V0, V1);                                   // 8001CF54
    mfhi(ctx, S2);                                      // 8001CF58 the spawn kind
    jal(ctx, 0x8001CF5Cu);                              // 8001CF5C
    nop(ctx);                                           // 8001CF60
    PSX_CALL(kRandom);
PSX_LABEL(8001CF64):
    PSX_BLOCK(8001CF64, 14);
    lw(ctx, V1, GP, gp_off(kStage));                    // 8001CF64
    andi(ctx, V0, V0, 0xFF);                            // 8001CF68
    sll(ctx, A0, V1, 1);                                // 8001CF6C
    addu(ctx, A0, A0, V1);                              // 8001CF70
    sll(ctx, A0, A0, 1);                                // 8001CF74
    addu(ctx, A0, A0, S2);                              // 8001CF78
    sll(ctx, A0, A0, 2);                                // 8001CF7C
    lui(ctx, AT, hi(kSpawnChance));                     // 8001CF80
    addu(ctx, AT, AT, A0);                              // 8001CF84
    lw(ctx, A0, AT, lo(kSpawnChance));                  // 8001CF88 the chance of stage and kind
    nop(ctx);                                           // 8001CF8C
    slt(ctx, V0, V0, A0);                               // 8001CF90
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001CF94
        nop(ctx);                                       // 8001CF98
        PSX_BRANCH(t, 8001CFAC, 0x8001CF9Cu);
    }
PSX_LABEL(8001CF9C):
    PSX_BLOCK(8001CF9C, 4);
    lh(ctx, V0, S3, kFlSlotTag);                        // 8001CF9C
    nop(ctx);                                           // 8001CFA0
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001CFA4
        nop(ctx);                                       // 8001CFA8
        PSX_BRANCH(t, 8001CFC8, 0x8001CFACu);
    }
    // spawn_next
PSX_LABEL(8001CFAC):
    PSX_BLOCK(8001CFAC, 5);
    addiu(ctx, S4, S4, 1);                              // 8001CFAC
    addiu(ctx, S3, S3, 0x40);                           // 8001CFB0
    slti(ctx, V0, S4, 8);                               // 8001CFB4
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001CFB8
        addiu(ctx, S1, S1, 0x40);                       // 8001CFBC
        PSX_BRANCH(t, 8001CF08, 0x8001CFC0u);
    }
PSX_LABEL(8001CFC0):
    PSX_BLOCK(8001CFC0, 2);
    j(ctx);                                             // 8001CFC0
    nop(ctx);                                           // 8001CFC4
    PSX_GOTO(8001D0B8);
    // spawn: a new flyer in record s4
PSX_LABEL(8001CFC8):
    PSX_BLOCK(8001CFC8, 5);
    sh(ctx, 0x8001CFC8u, ZERO, S3, kFlBurstLeft);       // 8001CFC8
    addiu(ctx, V0, S4, 1);                              // 8001CFCC
    sh(ctx, 0x8001CFD0u, V0, S3, kFlSlotTag);           // 8001CFD0
    jal(ctx, 0x8001CFD4u);                              // 8001CFD4
    sh(ctx, 0x8001CFD8u, S2, S3, kFlKind);              // 8001CFD8
    PSX_CALL(kRandom);
PSX_LABEL(8001CFDC):
    PSX_BLOCK(8001CFDC, 3);
    andi(ctx, S0, V0, 0x7FF);                           // 8001CFDC
    jal(ctx, 0x8001CFE0u);                              // 8001CFE0
    nop(ctx);                                           // 8001CFE4
    PSX_CALL(kRandom);
PSX_LABEL(8001CFE8):
    PSX_BLOCK(8001CFE8, 8);
    andi(ctx, V0, V0, 0x1FF);                           // 8001CFE8
    addu(ctx, S0, S0, V0);                              // 8001CFEC
    addiu(ctx, S0, S0, -0x4FF);                         // 8001CFF0
    sh(ctx, 0x8001CFF4u, S0, S3, kFlPosX);              // 8001CFF4
    li(ctx, V0, -5000);                                 // 8001CFF8
    sh(ctx, 0x8001CFFCu, V0, S3, kFlPosY);              // 8001CFFC
    jal(ctx, 0x8001D000u);                              // 8001D000
    nop(ctx);                                           // 8001D004
    PSX_CALL(kRandom);
PSX_LABEL(8001D008):
    PSX_BLOCK(8001D008, 7);
    andi(ctx, V0, V0, 0x1FF);                           // 8001D008
    addiu(ctx, V0, V0, -3000);                          // 8001D00C
    sh(ctx, 0x8001D010u, V0, S3, kFlPosZ);              // 8001D010
    li(ctx, V0, 0x400);                                 // 8001D014
    sh(ctx, 0x8001D018u, V0, S3, kFlRotX);              // 8001D018
    jal(ctx, 0x8001D01Cu);                              // 8001D01C
    nop(ctx);                                           // 8001D020
    PSX_CALL(kRandom);
PSX_LABEL(8001D024):
    PSX_BLOCK(8001D024, 14);
    andi(ctx, V0, V0, 0x3FF);                           // 8001D024
    li(ctx, V1, -1000);                                 // 8001D028
    subu(ctx, V1, V1, V0);                              // 8001D02C
    sh(ctx, 0x8001D030u, V1, S3, kFlTargetY);           // 8001D030
    sll(ctx, V0, S2, 4);                                // 8001D034
    addu(ctx, V0, S7, V0);                              // 8001D038
    lw(ctx, V0, V0, -8);                                // 8001D03C hit points of the kind
    sh(ctx, 0x8001D040u, ZERO, S3, kFlRotY);            // 8001D040
    sh(ctx, 0x8001D044u, ZERO, S3, kFlRotZ);            // 8001D044
    sh(ctx, 0x8001D048u, ZERO, S3, kFlHitFlash);        // 8001D048
    sh(ctx, 0x8001D04Cu, ZERO, S3, kFlHover);           // 8001D04C
    sh(ctx, 0x8001D050u, V0, S3, kFlHitPoints);         // 8001D050
    jal(ctx, 0x8001D054u);                              // 8001D054
    nop(ctx);                                           // 8001D058
    PSX_CALL(kRandom);
PSX_LABEL(8001D05C):
    PSX_BLOCK(8001D05C, 11);
    andi(ctx, V0, V0, 0xFF);                            // 8001D05C
    addiu(ctx, V0, V0, 500);                            // 8001D060
    sh(ctx, 0x8001D064u, V0, S3, kFlLife);              // 8001D064
    li(ctx, V0, 1);                                     // 8001D068
    sh(ctx, 0x8001D06Cu, V0, S3, kFlArriving);          // 8001D06C
    sh(ctx, 0x8001D070u, ZERO, S3, kFlLeaving);         // 8001D070
    sh(ctx, 0x8001D074u, ZERO, S3, kFlFalling);         // 8001D074
    sh(ctx, 0x8001D078u, ZERO, S3, kFlAttacked);        // 8001D078
    sh(ctx, 0x8001D07Cu, ZERO, S1, 0);                  // 8001D07C retarget timer
    jal(ctx, 0x8001D080u);                              // 8001D080
    nop(ctx);                                           // 8001D084
    PSX_CALL(kRandom);
PSX_LABEL(8001D088):
    PSX_BLOCK(8001D088, 6);
    lw(ctx, V1, GP, gp_off(kSpawnInterval));            // 8001D088
    andi(ctx, V0, V0, 0x3F);                            // 8001D08C
    addu(ctx, V0, V1, V0);                              // 8001D090
    sw(ctx, 0x8001D094u, V0, GP, gp_off(kSpawnTimer));  // 8001D094
    jal(ctx, 0x8001D098u);                              // 8001D098
    nop(ctx);                                           // 8001D09C
    PSX_CALL(kRandom);
PSX_LABEL(8001D0A0):
    PSX_BLOCK(8001D0A0, 5);
    li(ctx, A0, 7);                                     // 8001D0A0
    li(ctx, A1, -1);                                    // 8001D0A4
    andi(ctx, A2, V0, 0x7F);                            // 8001D0A8
    jal(ctx, 0x8001D0ACu);                              // 8001D0AC
    move(ctx, A3, ZERO);                                // 8001D0B0
    PSX_CALL(kSound);
PSX_LABEL(8001D0B4):
    PSX_BLOCK(8001D0B4, 1);
    nop(ctx);                                           // 8001D0B4
    // tail_exit
PSX_LABEL(8001D0B8):
    PSX_BLOCK(8001D0B8, 13);
    lw(ctx, RA, SP, 0xF4);                              // 8001D0B8
    lw(ctx, FP, SP, 0xF0);                              // 8001D0BC
    lw(ctx, S7, SP, 0xec);                              // 8001D0C0
    lw(ctx, S6, SP, 0xe8);                              // 8001D0C4
    lw(ctx, S5, SP, 0xe4);                              // 8001D0C8
    lw(ctx, S4, SP, 0xe0);                              // 8001D0CC
    lw(ctx, S3, SP, 0xdc);                              // 8001D0D0
    lw(ctx, S2, SP, 0xd8);                              // 8001D0D4
    lw(ctx, S1, SP, 0xd4);                              // 8001D0D8
    lw(ctx, S0, SP, 0xd0);                              // 8001D0DC
    nop(ctx);                                           // 8001D0E0
    {
        const u32 t = jr(ctx, RA);                      // 8001D0E4
        addiu(ctx, SP, SP, 0xF8);                       // 8001D0E8
        PSX_JUMP_TO(t);
    }
}
