// The projectile pass (0x8001DF24), once per frame, no arguments. For every
// live record of the 128 in table order: age by the frame step; kinds 0-2
// shift their trail every third frame; motion by velocity x step; a record
// whose life is out is freed, otherwise its life counts down by one. Kind 1
// homes on its aim point, kind 2 on the player. Kinds 0-2 play an approach
// burst once, are projected, hit the player when past his depth near the
// screen centre (effect, shake, flash, 10 damage), are freed 1000 past him,
// and are drawn as a glowing head and a ribbon through the trail. Kinds 3-5
// are streaks: head and tail projected, a hit window of 60 pixels (effect
// beyond the player, 2 damage), freed 500 past him, and seven quads drawn
// inside the depth window. The hit step is shared by both.
//
// Frame 0xD0: s0-s7 at 0xA8-0xC4, fp at 0xC8, ra at 0xCC; the index at 0x70,
// record + 8 at 0xA0; projections at 0x40 (x, y, depth at 0x44) and 0x50; the
// streak's tail point at 0x68; stack arguments at 0x10-0x1C. fp = the record,
// s3 = record + 0x40; s7 = the trail tint and streak colour, which a kind-2
// record takes over from the record before it (or from the caller).
#include "game/entities/entity_words.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entities;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001DF24, 0xD5C) {
    PSX_GAME_ENTRY(8001DF24) {
        PSX_RESUME_AT(8001DF68);
        PSX_RESUME_AT(8001DF78);
        PSX_RESUME_AT(8001DFA0);
        PSX_RESUME_AT(8001DFB8);
        PSX_RESUME_AT(8001DFBC);
        PSX_RESUME_AT(8001DFE8);
        PSX_RESUME_AT(8001E008);
        PSX_RESUME_AT(8001E070);
        PSX_RESUME_AT(8001E078);
        PSX_RESUME_AT(8001E08C);
        PSX_RESUME_AT(8001E094);
        PSX_RESUME_AT(8001E09C);
        PSX_RESUME_AT(8001E0BC);
        PSX_RESUME_AT(8001E0C0);
        PSX_RESUME_AT(8001E0CC);
        PSX_RESUME_AT(8001E0D0);
        PSX_RESUME_AT(8001E0F8);
        PSX_RESUME_AT(8001E0FC);
        PSX_RESUME_AT(8001E108);
        PSX_RESUME_AT(8001E10C);
        PSX_RESUME_AT(8001E11C);
        PSX_RESUME_AT(8001E140);
        PSX_RESUME_AT(8001E144);
        PSX_RESUME_AT(8001E150);
        PSX_RESUME_AT(8001E154);
        PSX_RESUME_AT(8001E180);
        PSX_RESUME_AT(8001E184);
        PSX_RESUME_AT(8001E190);
        PSX_RESUME_AT(8001E194);
        PSX_RESUME_AT(8001E19C);
        PSX_RESUME_AT(8001E1B0);
        PSX_RESUME_AT(8001E1C0);
        PSX_RESUME_AT(8001E1D8);
        PSX_RESUME_AT(8001E1E0);
        PSX_RESUME_AT(8001E1F4);
        PSX_RESUME_AT(8001E1FC);
        PSX_RESUME_AT(8001E200);
        PSX_RESUME_AT(8001E20C);
        PSX_RESUME_AT(8001E228);
        PSX_RESUME_AT(8001E24C);
        PSX_RESUME_AT(8001E250);
        PSX_RESUME_AT(8001E25C);
        PSX_RESUME_AT(8001E280);
        PSX_RESUME_AT(8001E284);
        PSX_RESUME_AT(8001E290);
        PSX_RESUME_AT(8001E2AC);
        PSX_RESUME_AT(8001E2B4);
        PSX_RESUME_AT(8001E2D0);
        PSX_RESUME_AT(8001E2D8);
        PSX_RESUME_AT(8001E2EC);
        PSX_RESUME_AT(8001E304);
        PSX_RESUME_AT(8001E33C);
        PSX_RESUME_AT(8001E350);
        PSX_RESUME_AT(8001E370);
        PSX_RESUME_AT(8001E380);
        PSX_RESUME_AT(8001E38C);
        PSX_RESUME_AT(8001E39C);
        PSX_RESUME_AT(8001E3A8);
        PSX_RESUME_AT(8001E3B0);
        PSX_RESUME_AT(8001E3B8);
        PSX_RESUME_AT(8001E3CC);
        PSX_RESUME_AT(8001E3E4);
        PSX_RESUME_AT(8001E438);
        PSX_RESUME_AT(8001E44C);
        PSX_RESUME_AT(8001E468);
        PSX_RESUME_AT(8001E49C);
        PSX_RESUME_AT(8001E4B0);
        PSX_RESUME_AT(8001E4CC);
        PSX_RESUME_AT(8001E4E0);
        PSX_RESUME_AT(8001E5BC);
        PSX_RESUME_AT(8001E5D4);
        PSX_RESUME_AT(8001E5DC);
        PSX_RESUME_AT(8001E5F0);
        PSX_RESUME_AT(8001E5F4);
        PSX_RESUME_AT(8001E648);
        PSX_RESUME_AT(8001E654);
        PSX_RESUME_AT(8001E688);
        PSX_RESUME_AT(8001E6AC);
        PSX_RESUME_AT(8001E6B0);
        PSX_RESUME_AT(8001E6BC);
        PSX_RESUME_AT(8001E6E0);
        PSX_RESUME_AT(8001E6E4);
        PSX_RESUME_AT(8001E6F0);
        PSX_RESUME_AT(8001E718);
        PSX_RESUME_AT(8001E74C);
        PSX_RESUME_AT(8001E764);
        PSX_RESUME_AT(8001E76C);
        PSX_RESUME_AT(8001E788);
        PSX_RESUME_AT(8001E790);
        PSX_RESUME_AT(8001E79C);
        PSX_RESUME_AT(8001E7B4);
        PSX_RESUME_AT(8001E7C4);
        PSX_RESUME_AT(8001E7C8);
        PSX_RESUME_AT(8001E7EC);
        PSX_RESUME_AT(8001E7F0);
        PSX_RESUME_AT(8001E814);
        PSX_RESUME_AT(8001E81C);
        PSX_RESUME_AT(8001E824);
        PSX_RESUME_AT(8001E82C);
        PSX_RESUME_AT(8001E830);
        PSX_RESUME_AT(8001E874);
        PSX_RESUME_AT(8001E888);
        PSX_RESUME_AT(8001E8A4);
        PSX_RESUME_AT(8001E8E8);
        PSX_RESUME_AT(8001E8FC);
        PSX_RESUME_AT(8001E918);
        PSX_RESUME_AT(8001E95C);
        PSX_RESUME_AT(8001E970);
        PSX_RESUME_AT(8001E98C);
        PSX_RESUME_AT(8001E9D0);
        PSX_RESUME_AT(8001E9E4);
        PSX_RESUME_AT(8001EA00);
        PSX_RESUME_AT(8001EA20);
        PSX_RESUME_AT(8001EA34);
        PSX_RESUME_AT(8001EA54);
        PSX_RESUME_AT(8001EA98);
        PSX_RESUME_AT(8001EAAC);
        PSX_RESUME_AT(8001EACC);
        PSX_RESUME_AT(8001EB10);
        PSX_RESUME_AT(8001EB24);
        PSX_RESUME_AT(8001EB44);
        PSX_RESUME_AT(8001EC18);
        PSX_RESUME_AT(8001EC34);
        PSX_RESUME_AT(8001EC4C);
        PSX_RESUME_DEFAULT(8001DF24);
    }
    PSX_BLOCK(8001DF24, 17);
    addiu(ctx, SP, SP, -0xD0);                          // 8001DF24
    sw(ctx, 0x8001DF28u, S0, SP, 0xa8);                 // 8001DF28
    sw(ctx, 0x8001DF2Cu, S1, SP, 0xac);                 // 8001DF2C
    sw(ctx, 0x8001DF30u, S2, SP, 0xb0);                 // 8001DF30
    sw(ctx, 0x8001DF34u, S3, SP, 0xb4);                 // 8001DF34
    sw(ctx, 0x8001DF38u, S4, SP, 0xb8);                 // 8001DF38
    sw(ctx, 0x8001DF3Cu, S5, SP, 0xbc);                 // 8001DF3C
    sw(ctx, 0x8001DF40u, S6, SP, 0xc0);                 // 8001DF40
    sw(ctx, 0x8001DF44u, S7, SP, 0xc4);                 // 8001DF44
    sw(ctx, 0x8001DF48u, FP, SP, 0xC8);                 // 8001DF48
    sw(ctx, 0x8001DF4Cu, RA, SP, 0xCC);                 // 8001DF4C
    lui(ctx, FP, hi(kProjectiles));                     // 8001DF50
    addiu(ctx, FP, FP, lo(kProjectiles));               // 8001DF54 record 0
    sw(ctx, 0x8001DF58u, ZERO, SP, 0x70);               // 8001DF58 index 0
    addiu(ctx, S3, FP, kPrKind);                        // 8001DF5C
    nop(ctx);                                           // 8001DF60
    nop(ctx);                                           // 8001DF64
    // loop_head: a free record is skipped
PSX_LABEL(8001DF68):
    PSX_BLOCK(8001DF68, 4);
    lh(ctx, V0, FP, kPrActive);                         // 8001DF68
    addiu<kLoadWalk>(ctx, V1, FP, kPrPos);              // 8001DF6C
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);   // 8001DF70
        sw(ctx, 0x8001DF74u, V1, SP, 0xA0);             // 8001DF74
        PSX_BRANCH(t, 8001EC18, 0x8001DF78u);
    }
PSX_LABEL(8001DF78):
    PSX_BLOCK(8001DF78, 10);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001DF78
    lhu(ctx, V0, FP, kPrAge);                           // 8001DF7C
    nop(ctx);                                           // 8001DF80
    addu(ctx, V0, V0, A0);                              // 8001DF84
    sh(ctx, 0x8001DF88u, V0, FP, kPrAge);               // 8001DF88 age += step
    lh(ctx, V0, S3, 0);                                 // 8001DF8C
    nop(ctx);                                           // 8001DF90
    sltiu(ctx, V0, V0, 3);                              // 8001DF94
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001DF98 kinds 3 and up keep no trail
        nop(ctx);                                       // 8001DF9C
        PSX_BRANCH(t, 8001E008, 0x8001DFA0u);
    }
PSX_LABEL(8001DFA0):
    PSX_BLOCK(8001DFA0, 6);
    lw(ctx, V0, GP, gp_off(kFrameCounter));             // 8001DFA0
    li(ctx, V1, 3);                                     // 8001DFA4
    div(ctx, V0, V1);                                   // 8001DFA8
    mfhi(ctx, V0);                                      // 8001DFAC
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001DFB0 every third frame
        addiu(ctx, A1, FP, kPrTrail);                   // 8001DFB4
        PSX_BRANCH(t, 8001E008, 0x8001DFB8u);
    }
PSX_LABEL(8001DFB8):
    PSX_BLOCK(8001DFB8, 1);
    addiu(ctx, A2, FP, kPrTrail + 56);                  // 8001DFB8
    // trail_shift: entry i = entry i + 1
PSX_LABEL(8001DFBC):
    PSX_BLOCK(8001DFBC, 11);
    lhu(ctx, V0, A1, 8);                                // 8001DFBC
    lhu(ctx, V1, A1, 10);                               // 8001DFC0
    sh(ctx, 0x8001DFC4u, V0, A1, 0);                    // 8001DFC4
    sh(ctx, 0x8001DFC8u, V1, A1, 2);                    // 8001DFC8
    lhu(ctx, V0, A1, 12);                               // 8001DFCC
    lhu(ctx, V1, A1, 14);                               // 8001DFD0
    sh(ctx, 0x8001DFD4u, V0, A1, 4);                    // 8001DFD4
    sh(ctx, 0x8001DFD8u, V1, A1, 6);                    // 8001DFD8
    addiu(ctx, A1, A1, 8);                              // 8001DFDC
    {
        const bool t = bne(ctx, A1, A2);                // 8001DFE0
        nop(ctx);                                       // 8001DFE4
        PSX_BRANCH(t, 8001DFBC, 0x8001DFE8u);
    }
PSX_LABEL(8001DFE8):
    PSX_BLOCK(8001DFE8, 8);
    lhu(ctx, V0, FP, kPrPos);                           // 8001DFE8 entry 7 = the position
    lhu(ctx, V1, FP, kPrPos + 2);                       // 8001DFEC
    sh(ctx, 0x8001DFF0u, V0, FP, kPrTrail + 56);        // 8001DFF0
    sh(ctx, 0x8001DFF4u, V1, FP, kPrTrail + 58);        // 8001DFF4
    lhu(ctx, V0, FP, kPrPos + 4);                       // 8001DFF8
    lhu(ctx, V1, FP, kPrPos + 6);                       // 8001DFFC
    sh(ctx, 0x8001E000u, V0, FP, kPrTrail + 60);        // 8001E000
    sh(ctx, 0x8001E004u, V1, FP, kPrTrail + 62);        // 8001E004
    // motion
PSX_LABEL(8001E008):
    PSX_BLOCK(8001E008, 26);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001E008
    lh(ctx, V0, FP, kPrVelX);                           // 8001E00C
    nop(ctx);                                           // 8001E010
    mult(ctx, V0, A0);                                  // 8001E014
    lhu(ctx, V1, FP, kPrPos);                           // 8001E018
    mflo(ctx, V0);                                      // 8001E01C
    addu(ctx, V0, V1, V0);                              // 8001E020
    sh(ctx, 0x8001E024u, V0, FP, kPrPos);               // 8001E024 pos x += vel x x step
    lh(ctx, V0, FP, kPrVelY);                           // 8001E028
    nop(ctx);                                           // 8001E02C
    mult(ctx, V0, A0);                                  // 8001E030
    lhu(ctx, V1, FP, kPrPos + 2);                       // 8001E034
    mflo(ctx, V0);                                      // 8001E038
    addu(ctx, V0, V1, V0);                              // 8001E03C
    sh(ctx, 0x8001E040u, V0, FP, kPrPos + 2);           // 8001E040 pos y += vel y x step
    lh(ctx, V0, FP, kPrVelZ);                           // 8001E044
    nop(ctx);                                           // 8001E048
    mult(ctx, V0, A0);                                  // 8001E04C
    lhu(ctx, V1, FP, kPrPos + 4);                       // 8001E050
    mflo(ctx, V0);                                      // 8001E054
    addu(ctx, V0, V1, V0);                              // 8001E058
    sh(ctx, 0x8001E05Cu, V0, FP, kPrPos + 4);           // 8001E05C pos z += vel z x step
    lh(ctx, V0, FP, kPrLife);                           // 8001E060
    nop(ctx);                                           // 8001E064
    {
        const bool t = bgtz(ctx, V0);                   // 8001E068
        addiu(ctx, V0, V0, -1);                         // 8001E06C
        PSX_BRANCH(t, 8001E078, 0x8001E070u);
    }
PSX_LABEL(8001E070):
    PSX_BLOCK(8001E070, 2);
    j(ctx);                                             // 8001E070
    sh(ctx, 0x8001E074u, ZERO, FP, kPrActive);          // 8001E074 life out: freed
    PSX_GOTO(8001EC18);
    // life_left
PSX_LABEL(8001E078):
    PSX_BLOCK(8001E078, 5);
    sh(ctx, 0x8001E078u, V0, FP, kPrLife);              // 8001E078
    lh(ctx, V0, S3, 0);                                 // 8001E07C
    li(ctx, V1, 1);                                     // 8001E080
    {
        const bool t = beq(ctx, V0, V1);                // 8001E084
        li(ctx, V1, 2);                                 // 8001E088
        PSX_BRANCH(t, 8001E09C, 0x8001E08Cu);
    }
PSX_LABEL(8001E08C):
    PSX_BLOCK(8001E08C, 2);
    {
        const bool t = beq(ctx, V0, V1);                // 8001E08C
        nop(ctx);                                       // 8001E090
        PSX_BRANCH(t, 8001E11C, 0x8001E094u);
    }
PSX_LABEL(8001E094):
    PSX_BLOCK(8001E094, 2);
    j(ctx);                                             // 8001E094
    nop(ctx);                                           // 8001E098
    PSX_GOTO(8001E19C);
    // home_aim: kind 1 homes on its aim point in x and y
PSX_LABEL(8001E09C):
    PSX_BLOCK(8001E09C, 8);
    lh(ctx, V0, FP, kPrTarget);                         // 8001E09C
    lh(ctx, V1, FP, kPrPos);                            // 8001E0A0
    nop(ctx);                                           // 8001E0A4
    subu(ctx, V0, V0, V1);                              // 8001E0A8
    sra(ctx, V0, V0, 2);                                // 8001E0AC
    slti(ctx, A0, V0, 41);                              // 8001E0B0
    {
        const bool t = bne(ctx, A0, ZERO);              // 8001E0B4
        nop(ctx);                                       // 8001E0B8
        PSX_BRANCH(t, 8001E0C0, 0x8001E0BCu);
    }
PSX_LABEL(8001E0BC):
    PSX_BLOCK(8001E0BC, 1);
    li(ctx, V0, 40);                                    // 8001E0BC
    // aim_x_low
PSX_LABEL(8001E0C0):
    PSX_BLOCK(8001E0C0, 3);
    slti(ctx, A0, V0, -40);                             // 8001E0C0
    {
        const bool t = beq(ctx, A0, ZERO);              // 8001E0C4
        nop(ctx);                                       // 8001E0C8
        PSX_BRANCH(t, 8001E0D0, 0x8001E0CCu);
    }
PSX_LABEL(8001E0CC):
    PSX_BLOCK(8001E0CC, 1);
    li(ctx, V0, -40);                                   // 8001E0CC
    // aim_x_add
PSX_LABEL(8001E0D0):
    PSX_BLOCK(8001E0D0, 10);
    addu(ctx, V0, V1, V0);                              // 8001E0D0
    sh(ctx, 0x8001E0D4u, V0, FP, kPrPos);               // 8001E0D4
    lh(ctx, V0, FP, kPrTarget + 2);                     // 8001E0D8
    lh(ctx, V1, FP, kPrPos + 2);                        // 8001E0DC
    nop(ctx);                                           // 8001E0E0
    subu(ctx, V0, V0, V1);                              // 8001E0E4
    sra(ctx, V0, V0, 2);                                // 8001E0E8
    slti(ctx, A0, V0, 41);                              // 8001E0EC
    {
        const bool t = bne(ctx, A0, ZERO);              // 8001E0F0
        nop(ctx);                                       // 8001E0F4
        PSX_BRANCH(t, 8001E0FC, 0x8001E0F8u);
    }
PSX_LABEL(8001E0F8):
    PSX_BLOCK(8001E0F8, 1);
    li(ctx, V0, 40);                                    // 8001E0F8
    // aim_y_low
PSX_LABEL(8001E0FC):
    PSX_BLOCK(8001E0FC, 3);
    slti(ctx, A0, V0, -40);                             // 8001E0FC
    {
        const bool t = beq(ctx, A0, ZERO);              // 8001E100
        nop(ctx);                                       // 8001E104
        PSX_BRANCH(t, 8001E10C, 0x8001E108u);
    }
PSX_LABEL(8001E108):
    PSX_BLOCK(8001E108, 1);
    li(ctx, V0, -40);                                   // 8001E108
    // aim_y_add
PSX_LABEL(8001E10C):
    PSX_BLOCK(8001E10C, 4);
    addu(ctx, V0, V1, V0);                              // 8001E10C
    sh(ctx, 0x8001E110u, V0, FP, kPrPos + 2);           // 8001E110
    j(ctx);                                             // 8001E114
    nop(ctx);                                           // 8001E118
    PSX_GOTO(8001E19C);
    // home_player: kind 2 homes on the player in x and z
PSX_LABEL(8001E11C):
    PSX_BLOCK(8001E11C, 9);
    lui(ctx, A1, hi(kPlayer));                          // 8001E11C
    lh(ctx, V0, A1, lo(kPlayer));                       // 8001E120
    lh(ctx, V1, FP, kPrPos);                            // 8001E124
    nop(ctx);                                           // 8001E128
    subu(ctx, V0, V0, V1);                              // 8001E12C
    sra(ctx, V0, V0, 3);                                // 8001E130
    slti(ctx, A0, V0, 61);                              // 8001E134
    {
        const bool t = bne(ctx, A0, ZERO);              // 8001E138
        nop(ctx);                                       // 8001E13C
        PSX_BRANCH(t, 8001E144, 0x8001E140u);
    }
PSX_LABEL(8001E140):
    PSX_BLOCK(8001E140, 1);
    li(ctx, V0, 60);                                    // 8001E140
    // pl_x_low
PSX_LABEL(8001E144):
    PSX_BLOCK(8001E144, 3);
    slti(ctx, A0, V0, -60);                             // 8001E144
    {
        const bool t = beq(ctx, A0, ZERO);              // 8001E148
        nop(ctx);                                       // 8001E14C
        PSX_BRANCH(t, 8001E154, 0x8001E150u);
    }
PSX_LABEL(8001E150):
    PSX_BLOCK(8001E150, 1);
    li(ctx, V0, -60);                                   // 8001E150
    // pl_x_add
PSX_LABEL(8001E154):
    PSX_BLOCK(8001E154, 11);
    addu(ctx, V0, V1, V0);                              // 8001E154
    sh(ctx, 0x8001E158u, V0, FP, kPrPos);               // 8001E158
    lui(ctx, A1, hi(kPlayer));                          // 8001E15C
    lh(ctx, V0, A1, lo(kPlayer) + 4);                   // 8001E160
    lh(ctx, V1, FP, kPrPos + 4);                        // 8001E164
    nop(ctx);                                           // 8001E168
    subu(ctx, V0, V0, V1);                              // 8001E16C
    sra(ctx, V0, V0, 3);                                // 8001E170
    slti(ctx, A0, V0, 61);                              // 8001E174
    {
        const bool t = bne(ctx, A0, ZERO);              // 8001E178
        nop(ctx);                                       // 8001E17C
        PSX_BRANCH(t, 8001E184, 0x8001E180u);
    }
PSX_LABEL(8001E180):
    PSX_BLOCK(8001E180, 1);
    li(ctx, V0, 60);                                    // 8001E180
    // pl_z_low
PSX_LABEL(8001E184):
    PSX_BLOCK(8001E184, 3);
    slti(ctx, A0, V0, -60);                             // 8001E184
    {
        const bool t = beq(ctx, A0, ZERO);              // 8001E188
        nop(ctx);                                       // 8001E18C
        PSX_BRANCH(t, 8001E194, 0x8001E190u);
    }
PSX_LABEL(8001E190):
    PSX_BLOCK(8001E190, 1);
    li(ctx, V0, -60);                                   // 8001E190
    // pl_z_add
PSX_LABEL(8001E194):
    PSX_BLOCK(8001E194, 2);
    addu(ctx, V0, V1, V0);                              // 8001E194
    sh(ctx, 0x8001E198u, V0, FP, kPrPos + 4);           // 8001E198
    // dispatch
PSX_LABEL(8001E19C):
    PSX_BLOCK(8001E19C, 5);
    lh(ctx, V0, S3, 0);                                 // 8001E19C
    nop(ctx);                                           // 8001E1A0
    sltiu(ctx, V0, V0, 3);                              // 8001E1A4
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001E1A8 kinds 3-5 and others
        nop(ctx);                                       // 8001E1AC
        PSX_BRANCH(t, 8001E5BC, 0x8001E1B0u);
    }
PSX_LABEL(8001E1B0):
    PSX_BLOCK(8001E1B0, 4);
    lh(ctx, V0, FP, kPrApproachCue);                    // 8001E1B0
    nop(ctx);                                           // 8001E1B4
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001E1B8
        lui(ctx, V1, hi(kPlayer));                      // 8001E1BC
        PSX_BRANCH(t, 8001E200, 0x8001E1C0u);
    }
PSX_LABEL(8001E1C0):
    PSX_BLOCK(8001E1C0, 6);
    lh(ctx, V0, V1, lo(kPlayer) + 4);                   // 8001E1C0
    lh(ctx, V1, FP, kPrPos + 4);                        // 8001E1C4
    addiu(ctx, V0, V0, 1000);                           // 8001E1C8
    slt(ctx, V0, V1, V0);                               // 8001E1CC
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001E1D0
        li(ctx, S0, 4);                                 // 8001E1D4
        PSX_BRANCH(t, 8001E200, 0x8001E1D8u);
    }
    // approach_burst: four requests of sound 6, each its own pitch
PSX_LABEL(8001E1D8):
    PSX_BLOCK(8001E1D8, 2);
    jal(ctx, 0x8001E1D8u);                              // 8001E1D8
    addiu(ctx, S0, S0, -1);                             // 8001E1DC
    PSX_CALL(kRandom);
PSX_LABEL(8001E1E0):
    PSX_BLOCK(8001E1E0, 5);
    li(ctx, A0, 6);                                     // 8001E1E0
    li(ctx, A1, -1);                                    // 8001E1E4
    andi(ctx, A2, V0, 0xFF);                            // 8001E1E8
    jal(ctx, 0x8001E1ECu);                              // 8001E1EC
    move(ctx, A3, ZERO);                                // 8001E1F0
    PSX_CALL(kSound);
PSX_LABEL(8001E1F4):
    PSX_BLOCK(8001E1F4, 2);
    {
        const bool t = bne(ctx, S0, ZERO);              // 8001E1F4
        li(ctx, V0, 1);                                 // 8001E1F8
        PSX_BRANCH(t, 8001E1D8, 0x8001E1FCu);
    }
PSX_LABEL(8001E1FC):
    PSX_BLOCK(8001E1FC, 1);
    sh(ctx, 0x8001E1FCu, V0, FP, kPrApproachCue);       // 8001E1FC
    // project_head
PSX_LABEL(8001E200):
    PSX_BLOCK(8001E200, 3);
    lw(ctx, A0, SP, 0xA0);                              // 8001E200
    jal(ctx, 0x8001E204u);                              // 8001E204
    addiu(ctx, A1, SP, 0x40);                           // 8001E208
    PSX_CALL(kProject);
PSX_LABEL(8001E20C):
    PSX_BLOCK(8001E20C, 7);
    lui(ctx, V1, hi(kPlayer));                          // 8001E20C
    lh(ctx, V0, V1, lo(kPlayer) + 4);                   // 8001E210
    lh(ctx, V1, FP, kPrPos + 4);                        // 8001E214
    nop(ctx);                                           // 8001E218
    slt(ctx, V0, V1, V0);                               // 8001E21C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001E220 not past the player's z
        nop(ctx);                                       // 8001E224
        PSX_BRANCH(t, 8001E2D8, 0x8001E228u);
    }
PSX_LABEL(8001E228):
    PSX_BLOCK(8001E228, 9);
    lh(ctx, T0, SP, 0x40);                              // 8001E228
    lh(ctx, A0, GP, gp_off(kDisplayWidth));             // 8001E22C
    nop(ctx);                                           // 8001E230
    srl(ctx, A1, A0, 31);                               // 8001E234
    addu(ctx, A0, A0, A1);                              // 8001E238
    sra(ctx, A0, A0, 1);                                // 8001E23C
    subu(ctx, V1, T0, A0);                              // 8001E240
    {
        const bool t = bgez(ctx, V1);                   // 8001E244
        nop(ctx);                                       // 8001E248
        PSX_BRANCH(t, 8001E250, 0x8001E24Cu);
    }
PSX_LABEL(8001E24C):
    PSX_BLOCK(8001E24C, 1);
    subu(ctx, V1, ZERO, V1);                            // 8001E24C
    // pass_test_abs40_Width
PSX_LABEL(8001E250):
    PSX_BLOCK(8001E250, 3);
    slti(ctx, V1, V1, 40);                              // 8001E250
    {
        const bool t = beq(ctx, V1, ZERO);              // 8001E254
        nop(ctx);                                       // 8001E258
        PSX_BRANCH(t, 8001E2B4, 0x8001E25Cu);
    }
PSX_LABEL(8001E25C):
    PSX_BLOCK(8001E25C, 9);
    lh(ctx, T0, SP, 0x42);                              // 8001E25C
    lh(ctx, A0, GP, gp_off(kDisplayHeight));            // 8001E260
    nop(ctx);                                           // 8001E264
    srl(ctx, A1, A0, 31);                               // 8001E268
    addu(ctx, A0, A0, A1);                              // 8001E26C
    sra(ctx, A0, A0, 1);                                // 8001E270
    subu(ctx, V1, T0, A0);                              // 8001E274
    {
        const bool t = bgez(ctx, V1);                   // 8001E278
        nop(ctx);                                       // 8001E27C
        PSX_BRANCH(t, 8001E284, 0x8001E280u);
    }
PSX_LABEL(8001E280):
    PSX_BLOCK(8001E280, 1);
    subu(ctx, V1, ZERO, V1);                            // 8001E280
    // pass_test_abs40_eight
PSX_LABEL(8001E284):
    PSX_BLOCK(8001E284, 3);
    slti(ctx, V1, V1, 40);                              // 8001E284
    {
        const bool t = beq(ctx, V1, ZERO);              // 8001E288
        nop(ctx);                                       // 8001E28C
        PSX_BRANCH(t, 8001E2B4, 0x8001E290u);
    }
PSX_LABEL(8001E290):
    PSX_BLOCK(8001E290, 7);
    lh(ctx, A0, FP, kPrPos);                            // 8001E290 a hit: effect 30 at the shot
    lh(ctx, A1, FP, kPrPos + 2);                        // 8001E294
    lh(ctx, A2, FP, kPrPos + 4);                        // 8001E298
    li(ctx, A3, 1);                                     // 8001E29C
    li(ctx, V0, 30);                                    // 8001E2A0
    jal(ctx, 0x8001E2A4u);                              // 8001E2A4
    sw(ctx, 0x8001E2A8u, V0, SP, 0x10);                 // 8001E2A8
    PSX_CALL(kEffect);
PSX_LABEL(8001E2AC):
    PSX_BLOCK(8001E2AC, 2);
    j(ctx);                                             // 8001E2AC
    li(ctx, A0, 10);                                    // 8001E2B0 damage 10
    PSX_GOTO(8001E74C);
    // pass_test
PSX_LABEL(8001E2B4):
    PSX_BLOCK(8001E2B4, 7);
    lui(ctx, V1, hi(kPlayer));                          // 8001E2B4
    lh(ctx, V0, V1, lo(kPlayer) + 4);                   // 8001E2B8
    lh(ctx, V1, FP, kPrPos + 4);                        // 8001E2BC
    addiu(ctx, V0, V0, -1000);                          // 8001E2C0
    slt(ctx, V0, V1, V0);                               // 8001E2C4
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001E2C8
        nop(ctx);                                       // 8001E2CC
        PSX_BRANCH(t, 8001E2D8, 0x8001E2D0u);
    }
PSX_LABEL(8001E2D0):
    PSX_BLOCK(8001E2D0, 2);
    j(ctx);                                             // 8001E2D0
    sh(ctx, 0x8001E2D4u, ZERO, FP, kPrActive);          // 8001E2D4 flown past: freed
    PSX_GOTO(8001EC18);
    // draw_head: the glowing head
PSX_LABEL(8001E2D8):
    PSX_BLOCK(8001E2D8, 5);
    lw(ctx, S1, SP, 0x44);                              // 8001E2D8
    nop(ctx);                                           // 8001E2DC
    slti(ctx, V0, S1, 11);                              // 8001E2E0
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001E2E4
        lui(ctx, V1, 0x1F80);                           // 8001E2E8
        PSX_BRANCH(t, 8001E370, 0x8001E2ECu);
    }
PSX_LABEL(8001E2EC):
    PSX_BLOCK(8001E2EC, 6);
    lh(ctx, V0, V1, 0xB4);                              // 8001E2EC ordering-table length
    nop(ctx);                                           // 8001E2F0
    sll(ctx, V0, V0, 3);                                // 8001E2F4
    slt(ctx, V0, S1, V0);                               // 8001E2F8
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001E2FC
        nop(ctx);                                       // 8001E300
        PSX_BRANCH(t, 8001E370, 0x8001E304u);
    }
PSX_LABEL(8001E304):
    PSX_BLOCK(8001E304, 14);
    lh(ctx, V0, GP, gp_off(kProjectionDistance));       // 8001E304
    li(ctx, V1, 100);                                   // 8001E308
    mult(ctx, V0, V1);                                  // 8001E30C
    mflo(ctx, V0);                                      // 8001E310
    div(ctx, V0, S1);                                   // 8001E314
    mflo(ctx, S0);                                      // 8001E318 s = 100 H / d
    lh(ctx, A0, SP, 0x40);                              // 8001E31C
    lh(ctx, A1, SP, 0x42);                              // 8001E320
    sra(ctx, V1, S0, 1);                                // 8001E324
    subu(ctx, A0, A0, V1);                              // 8001E328
    subu(ctx, A1, A1, V1);                              // 8001E32C
    move(ctx, A2, S0);                                  // 8001E330
    jal(ctx, 0x8001E334u);                              // 8001E334
    move(ctx, A3, S0);                                  // 8001E338
    PSX_CALL(kQuadRect);
PSX_LABEL(8001E33C):
    PSX_BLOCK(8001E33C, 5);
    li(ctx, A0, 176);                                   // 8001E33C
    li(ctx, A1, 186);                                   // 8001E340
    li(ctx, A2, 35);                                    // 8001E344
    jal(ctx, 0x8001E348u);                              // 8001E348
    li(ctx, A3, 35);                                    // 8001E34C
    PSX_CALL(kQuadTexture);
PSX_LABEL(8001E350):
    PSX_BLOCK(8001E350, 8);
    sra(ctx, V0, S1, 3);                                // 8001E350
    sw(ctx, 0x8001E354u, V0, SP, 0x10);                 // 8001E354
    li(ctx, A0, 6);                                     // 8001E358
    li(ctx, A1, 2);                                     // 8001E35C
    lui(ctx, A2, 0xC0);                                 // 8001E360
    ori(ctx, A2, A2, 0xC0C0);                           // 8001E364
    jal(ctx, 0x8001E368u);                              // 8001E368
    li(ctx, A3, 0x2C);                                  // 8001E36C
    PSX_CALL(kQuadLink);
    // trail_start: the ribbon through the trail, newest first
PSX_LABEL(8001E370):
    PSX_BLOCK(8001E370, 4);
    lh(ctx, S5, SP, 0x40);                              // 8001E370
    lh(ctx, S6, SP, 0x42);                              // 8001E374
    li(ctx, S0, 7);                                     // 8001E378
    addiu(ctx, S2, FP, kPrTrail + 56);                  // 8001E37C
    // trail_point
PSX_LABEL(8001E380):
    PSX_BLOCK(8001E380, 3);
    move(ctx, A0, S2);                                  // 8001E380
    jal(ctx, 0x8001E384u);                              // 8001E384
    addiu(ctx, A1, SP, 0x40);                           // 8001E388
    PSX_CALL(kProject);
PSX_LABEL(8001E38C):
    PSX_BLOCK(8001E38C, 4);
    lh(ctx, V0, S3, 0);                                 // 8001E38C
    nop(ctx);                                           // 8001E390
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001E394
        li(ctx, V1, 1);                                 // 8001E398
        PSX_BRANCH(t, 8001E3A8, 0x8001E39Cu);
    }
PSX_LABEL(8001E39C):
    PSX_BLOCK(8001E39C, 3);
    lui(ctx, S7, 0x80);                                 // 8001E39C
    j(ctx);                                             // 8001E3A0
    ori(ctx, S7, S7, 0x8080);                           // 8001E3A4 kind 0
    PSX_GOTO(8001E3B8);
    // tint_aim
PSX_LABEL(8001E3A8):
    PSX_BLOCK(8001E3A8, 2);
    {
        const bool t = bne(ctx, V0, V1);                // 8001E3A8 kind 2 keeps s7
        nop(ctx);                                       // 8001E3AC
        PSX_BRANCH(t, 8001E3B8, 0x8001E3B0u);
    }
PSX_LABEL(8001E3B0):
    PSX_BLOCK(8001E3B0, 2);
    lui(ctx, S7, 0x20);                                 // 8001E3B0
    ori(ctx, S7, S7, 0x40FF);                           // 8001E3B4 kind 1
    // tint_done
PSX_LABEL(8001E3B8):
    PSX_BLOCK(8001E3B8, 5);
    lw(ctx, S1, SP, 0x44);                              // 8001E3B8
    nop(ctx);                                           // 8001E3BC
    slti(ctx, V0, S1, 11);                              // 8001E3C0
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001E3C4
        lui(ctx, V1, 0x1F80);                           // 8001E3C8
        PSX_BRANCH(t, 8001E4CC, 0x8001E3CCu);
    }
PSX_LABEL(8001E3CC):
    PSX_BLOCK(8001E3CC, 6);
    lh(ctx, V0, V1, 0xB4);                              // 8001E3CC
    nop(ctx);                                           // 8001E3D0
    sll(ctx, V0, V0, 3);                                // 8001E3D4
    slt(ctx, V0, S1, V0);                               // 8001E3D8
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001E3DC
        nop(ctx);                                       // 8001E3E0
        PSX_BRANCH(t, 8001E4CC, 0x8001E3E4u);
    }
PSX_LABEL(8001E3E4):
    PSX_BLOCK(8001E3E4, 21);
    lh(ctx, V0, GP, gp_off(kProjectionDistance));       // 8001E3E4
    sll(ctx, V1, S0, 2);                                // 8001E3E8
    addu(ctx, V1, V1, S0);                              // 8001E3EC
    sll(ctx, V1, V1, 1);                                // 8001E3F0
    mult(ctx, V1, V0);                                  // 8001E3F4
    mflo(ctx, V0);                                      // 8001E3F8
    div(ctx, V0, S1);                                   // 8001E3FC
    mflo(ctx, S4);                                      // 8001E400 w = 10 i H / t
    lh(ctx, T0, SP, 0x40);                              // 8001E404
    lh(ctx, T1, SP, 0x42);                              // 8001E408
    subu(ctx, A0, T0, S4);                              // 8001E40C across in x
    move(ctx, A1, T1);                                  // 8001E410
    addu(ctx, A2, T0, S4);                              // 8001E414
    move(ctx, A3, T1);                                  // 8001E418
    subu(ctx, V0, S5, S4);                              // 8001E41C
    sw(ctx, 0x8001E420u, V0, SP, 0x10);                 // 8001E420
    sw(ctx, 0x8001E424u, S6, SP, 0x14);                 // 8001E424
    addu(ctx, V0, S5, S4);                              // 8001E428
    sw(ctx, 0x8001E42Cu, V0, SP, 0x18);                 // 8001E42C
    jal(ctx, 0x8001E430u);                              // 8001E430
    sw(ctx, 0x8001E434u, S6, SP, 0x1C);                 // 8001E434
    PSX_CALL(kQuadPoints);
PSX_LABEL(8001E438):
    PSX_BLOCK(8001E438, 5);
    li(ctx, A0, 168);                                   // 8001E438
    li(ctx, A1, 146);                                   // 8001E43C
    move(ctx, A2, ZERO);                                // 8001E440
    jal(ctx, 0x8001E444u);                              // 8001E444
    li(ctx, A3, 27);                                    // 8001E448
    PSX_CALL(kQuadTexture);
PSX_LABEL(8001E44C):
    PSX_BLOCK(8001E44C, 7);
    sra(ctx, V0, S1, 3);                                // 8001E44C
    sw(ctx, 0x8001E450u, V0, SP, 0x10);                 // 8001E450
    li(ctx, A0, 6);                                     // 8001E454
    li(ctx, A1, 1);                                     // 8001E458
    move(ctx, A2, S7);                                  // 8001E45C
    jal(ctx, 0x8001E460u);                              // 8001E460
    li(ctx, A3, 0x2E);                                  // 8001E464
    PSX_CALL(kQuadLink);
PSX_LABEL(8001E468):
    PSX_BLOCK(8001E468, 13);
    lh(ctx, T0, SP, 0x40);                              // 8001E468
    lh(ctx, T1, SP, 0x42);                              // 8001E46C
    move(ctx, A0, T0);                                  // 8001E470 across in y
    subu(ctx, A1, T1, S4);                              // 8001E474
    move(ctx, A2, T0);                                  // 8001E478
    addu(ctx, A3, T1, S4);                              // 8001E47C
    sw(ctx, 0x8001E480u, S5, SP, 0x10);                 // 8001E480
    subu(ctx, V0, S6, S4);                              // 8001E484
    sw(ctx, 0x8001E488u, V0, SP, 0x14);                 // 8001E488
    sw(ctx, 0x8001E48Cu, S5, SP, 0x18);                 // 8001E48C
    addu(ctx, V0, S6, S4);                              // 8001E490
    jal(ctx, 0x8001E494u);                              // 8001E494
    sw(ctx, 0x8001E498u, V0, SP, 0x1C);                 // 8001E498
    PSX_CALL(kQuadPoints);
PSX_LABEL(8001E49C):
    PSX_BLOCK(8001E49C, 5);
    li(ctx, A0, 168);                                   // 8001E49C
    li(ctx, A1, 146);                                   // 8001E4A0
    move(ctx, A2, ZERO);                                // 8001E4A4
    jal(ctx, 0x8001E4A8u);                              // 8001E4A8
    li(ctx, A3, 27);                                    // 8001E4AC
    PSX_CALL(kQuadTexture);
PSX_LABEL(8001E4B0):
    PSX_BLOCK(8001E4B0, 7);
    sra(ctx, V0, S1, 3);                                // 8001E4B0
    sw(ctx, 0x8001E4B4u, V0, SP, 0x10);                 // 8001E4B4
    li(ctx, A0, 6);                                     // 8001E4B8
    li(ctx, A1, 1);                                     // 8001E4BC
    move(ctx, A2, S7);                                  // 8001E4C0
    jal(ctx, 0x8001E4C4u);                              // 8001E4C4
    li(ctx, A3, 0x2E);                                  // 8001E4C8
    PSX_CALL(kQuadLink);
    // trail_next
PSX_LABEL(8001E4CC):
    PSX_BLOCK(8001E4CC, 5);
    lh(ctx, S5, SP, 0x40);                              // 8001E4CC p = this point
    lh(ctx, S6, SP, 0x42);                              // 8001E4D0
    addiu(ctx, S0, S0, -1);                             // 8001E4D4
    {
        const bool t = bgez(ctx, S0);                   // 8001E4D8
        addiu(ctx, S2, S2, -8);                         // 8001E4DC
        PSX_BRANCH(t, 8001E380, 0x8001E4E0u);
    }
PSX_LABEL(8001E4E0):
    PSX_BLOCK(8001E4E0, 55);
    nop(ctx);                                           // 8001E4E0
    nop(ctx);                                           // 8001E4E4
    nop(ctx);                                           // 8001E4E8
    nop(ctx);                                           // 8001E4EC
    nop(ctx);                                           // 8001E4F0
    nop(ctx);                                           // 8001E4F4
    nop(ctx);                                           // 8001E4F8
    nop(ctx);                                           // 8001E4FC
    nop(ctx);                                           // 8001E500
    nop(ctx);                                           // 8001E504
    nop(ctx);                                           // 8001E508
    nop(ctx);                                           // 8001E50C
    nop(ctx);                                           // 8001E510
    nop(ctx);                                           // 8001E514
    nop(ctx);                                           // 8001E518
    nop(ctx);                                           // 8001E51C
    nop(ctx);                                           // 8001E520
    nop(ctx);                                           // 8001E524
    nop(ctx);                                           // 8001E528
    nop(ctx);                                           // 8001E52C
    nop(ctx);                                           // 8001E530
    nop(ctx);                                           // 8001E534
    nop(ctx);                                           // 8001E538
    nop(ctx);                                           // 8001E53C
    nop(ctx);                                           // 8001E540
    nop(ctx);                                           // 8001E544
    nop(ctx);                                           // 8001E548
    nop(ctx);                                           // 8001E54C
    nop(ctx);                                           // 8001E550
    nop(ctx);                                           // 8001E554
    nop(ctx);                                           // 8001E558
    nop(ctx);                                           // 8001E55C
    nop(ctx);                                           // 8001E560
    nop(ctx);                                           // 8001E564
    nop(ctx);                                           // 8001E568
    nop(ctx);                                           // 8001E56C
    nop(ctx);                                           // 8001E570
    nop(ctx);                                           // 8001E574
    nop(ctx);                                           // 8001E578
    nop(ctx);                                           // 8001E57C
    nop(ctx);                                           // 8001E580
    nop(ctx);                                           // 8001E584
    nop(ctx);                                           // 8001E588
    nop(ctx);                                           // 8001E58C
    nop(ctx);                                           // 8001E590
    nop(ctx);                                           // 8001E594
    nop(ctx);                                           // 8001E598
    nop(ctx);                                           // 8001E59C
    nop(ctx);                                           // 8001E5A0
    nop(ctx);                                           // 8001E5A4
    nop(ctx);                                           // 8001E5A8
    nop(ctx);                                           // 8001E5AC
    nop(ctx);                                           // 8001E5B0
    nop(ctx);                                           // 8001E5B4
    nop(ctx);                                           // 8001E5B8
    // streak_kind_test: kinds 3, 4 and 5
PSX_LABEL(8001E5BC):
    PSX_BLOCK(8001E5BC, 6);
    lh(ctx, V0, S3, 0);                                 // 8001E5BC
    nop(ctx);                                           // 8001E5C0
    addiu(ctx, V1, V0, -3);                             // 8001E5C4
    sltiu(ctx, V1, V1, 2);                              // 8001E5C8
    {
        const bool t = bne(ctx, V1, ZERO);              // 8001E5CC
        li(ctx, V1, 5);                                 // 8001E5D0
        PSX_BRANCH(t, 8001E5DC, 0x8001E5D4u);
    }
PSX_LABEL(8001E5D4):
    PSX_BLOCK(8001E5D4, 2);
    {
        const bool t = bne(ctx, V0, V1);                // 8001E5D4
        nop(ctx);                                       // 8001E5D8
        PSX_BRANCH(t, 8001EC18, 0x8001E5DCu);
    }
    // streak
PSX_LABEL(8001E5DC):
    PSX_BLOCK(8001E5DC, 5);
    lh(ctx, V0, FP, kPrAge);                            // 8001E5DC
    nop(ctx);                                           // 8001E5E0
    slti(ctx, V1, V0, 16);                              // 8001E5E4
    {
        const bool t = bne(ctx, V1, ZERO);              // 8001E5E8
        nop(ctx);                                       // 8001E5EC
        PSX_BRANCH(t, 8001E5F4, 0x8001E5F0u);
    }
PSX_LABEL(8001E5F0):
    PSX_BLOCK(8001E5F0, 1);
    li(ctx, V0, 15);                                    // 8001E5F0 n = age, at most 15
    // streak_tail
PSX_LABEL(8001E5F4):
    PSX_BLOCK(8001E5F4, 21);
    lh(ctx, V1, FP, kPrVelX);                           // 8001E5F4
    lh(ctx, A0, FP, kPrPos);                            // 8001E5F8
    mult(ctx, V1, V0);                                  // 8001E5FC
    mflo(ctx, V1);                                      // 8001E600
    subu(ctx, A0, A0, V1);                              // 8001E604
    sh(ctx, 0x8001E608u, A0, SP, 0x68);                 // 8001E608 tail x = pos - vel x n
    lh(ctx, V1, FP, kPrVelY);                           // 8001E60C
    lh(ctx, A0, FP, kPrPos + 2);                        // 8001E610
    mult(ctx, V1, V0);                                  // 8001E614
    mflo(ctx, V1);                                      // 8001E618
    subu(ctx, A0, A0, V1);                              // 8001E61C
    sh(ctx, 0x8001E620u, A0, SP, 0x6A);                 // 8001E620 tail y = pos - vel x n
    lh(ctx, V1, FP, kPrVelZ);                           // 8001E624
    lh(ctx, A0, FP, kPrPos + 4);                        // 8001E628
    mult(ctx, V1, V0);                                  // 8001E62C
    mflo(ctx, V1);                                      // 8001E630
    subu(ctx, A0, A0, V1);                              // 8001E634
    sh(ctx, 0x8001E638u, A0, SP, 0x6C);                 // 8001E638 tail z = pos - vel x n
    lw(ctx, A0, SP, 0xA0);                              // 8001E63C
    jal(ctx, 0x8001E640u);                              // 8001E640
    addiu(ctx, A1, SP, 0x40);                           // 8001E644 the head
    PSX_CALL(kProject);
PSX_LABEL(8001E648):
    PSX_BLOCK(8001E648, 3);
    addiu(ctx, A0, SP, 0x68);                           // 8001E648
    jal(ctx, 0x8001E64Cu);                              // 8001E64C
    addiu(ctx, A1, SP, 0x50);                           // 8001E650 the tail
    PSX_CALL(kProject);
PSX_LABEL(8001E654):
    PSX_BLOCK(8001E654, 13);
    lw(ctx, V0, SP, 0x44);                              // 8001E654
    lw(ctx, V1, SP, 0x54);                              // 8001E658
    nop(ctx);                                           // 8001E65C
    addu(ctx, V0, V0, V1);                              // 8001E660
    sra(ctx, V0, V0, 4);                                // 8001E664
    addiu(ctx, S1, V0, -100);                           // 8001E668 d
    lui(ctx, V1, hi(kPlayer));                          // 8001E66C
    lh(ctx, V0, V1, lo(kPlayer) + 4);                   // 8001E670
    lh(ctx, A0, FP, kPrPos + 4);                        // 8001E674
    nop(ctx);                                           // 8001E678
    slt(ctx, V0, A0, V0);                               // 8001E67C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001E680
        nop(ctx);                                       // 8001E684
        PSX_BRANCH(t, 8001E76C, 0x8001E688u);
    }
PSX_LABEL(8001E688):
    PSX_BLOCK(8001E688, 9);
    lh(ctx, T0, SP, 0x40);                              // 8001E688
    lh(ctx, A0, GP, gp_off(kDisplayWidth));             // 8001E68C
    nop(ctx);                                           // 8001E690
    srl(ctx, A1, A0, 31);                               // 8001E694
    addu(ctx, A0, A0, A1);                              // 8001E698
    sra(ctx, A0, A0, 1);                                // 8001E69C
    subu(ctx, V1, T0, A0);                              // 8001E6A0
    {
        const bool t = bgez(ctx, V1);                   // 8001E6A4
        nop(ctx);                                       // 8001E6A8
        PSX_BRANCH(t, 8001E6B0, 0x8001E6ACu);
    }
PSX_LABEL(8001E6AC):
    PSX_BLOCK(8001E6AC, 1);
    subu(ctx, V1, ZERO, V1);                            // 8001E6AC
    // streak_past_abs60_Width
PSX_LABEL(8001E6B0):
    PSX_BLOCK(8001E6B0, 3);
    slti(ctx, V1, V1, 60);                              // 8001E6B0
    {
        const bool t = beq(ctx, V1, ZERO);              // 8001E6B4
        nop(ctx);                                       // 8001E6B8
        PSX_BRANCH(t, 8001E76C, 0x8001E6BCu);
    }
PSX_LABEL(8001E6BC):
    PSX_BLOCK(8001E6BC, 9);
    lh(ctx, T0, SP, 0x42);                              // 8001E6BC
    lh(ctx, A0, GP, gp_off(kDisplayHeight));            // 8001E6C0
    nop(ctx);                                           // 8001E6C4
    srl(ctx, A1, A0, 31);                               // 8001E6C8
    addu(ctx, A0, A0, A1);                              // 8001E6CC
    sra(ctx, A0, A0, 1);                                // 8001E6D0
    subu(ctx, V1, T0, A0);                              // 8001E6D4
    {
        const bool t = bgez(ctx, V1);                   // 8001E6D8
        nop(ctx);                                       // 8001E6DC
        PSX_BRANCH(t, 8001E6E4, 0x8001E6E0u);
    }
PSX_LABEL(8001E6E0):
    PSX_BLOCK(8001E6E0, 1);
    subu(ctx, V1, ZERO, V1);                            // 8001E6E0
    // streak_past_abs60_eight
PSX_LABEL(8001E6E4):
    PSX_BLOCK(8001E6E4, 3);
    slti(ctx, V1, V1, 60);                              // 8001E6E4
    {
        const bool t = beq(ctx, V1, ZERO);              // 8001E6E8
        nop(ctx);                                       // 8001E6EC
        PSX_BRANCH(t, 8001E76C, 0x8001E6F0u);
    }
PSX_LABEL(8001E6F0):
    PSX_BLOCK(8001E6F0, 10);
    lui(ctx, V1, hi(kPlayer));                          // 8001E6F0 a hit: effect 30 beyond the player
    addiu(ctx, V1, V1, lo(kPlayer));                    // 8001E6F4
    lh(ctx, A0, V1, 0);                                 // 8001E6F8
    lh(ctx, A1, V1, 2);                                 // 8001E6FC
    lh(ctx, A2, V1, 4);                                 // 8001E700
    li(ctx, A3, 1);                                     // 8001E704
    addiu(ctx, A2, A2, 1000);                           // 8001E708
    li(ctx, V0, 30);                                    // 8001E70C
    jal(ctx, 0x8001E710u);                              // 8001E710
    sw(ctx, 0x8001E714u, V0, SP, 0x10);                 // 8001E714
    PSX_CALL(kEffect);
PSX_LABEL(8001E718):
    PSX_BLOCK(8001E718, 2);
    j(ctx);                                             // 8001E718
    li(ctx, A0, 2);                                     // 8001E71C damage 2
    PSX_GOTO(8001E74C);
    // hit_step: a0 = damage
PSX_LABEL(8001E74C):
    PSX_BLOCK(8001E74C, 6);
    li(ctx, V0, 20);                                    // 8001E74C
    sh(ctx, 0x8001E750u, V0, GP, gp_off(kShakeTimer));  // 8001E750
    li(ctx, V0, 15);                                    // 8001E754
    sh(ctx, 0x8001E758u, V0, GP, gp_off(kFlashTimer));  // 8001E758
    jal(ctx, 0x8001E75Cu);                              // 8001E75C
    nop(ctx);                                           // 8001E760
    PSX_CALL(kDamage);
PSX_LABEL(8001E764):
    PSX_BLOCK(8001E764, 2);
    j(ctx);                                             // 8001E764
    sh(ctx, 0x8001E768u, ZERO, FP, kPrActive);          // 8001E768
    PSX_GOTO(8001EC18);
    // streak_past
PSX_LABEL(8001E76C):
    PSX_BLOCK(8001E76C, 7);
    lui(ctx, V1, hi(kPlayer));                          // 8001E76C
    lh(ctx, V0, V1, lo(kPlayer) + 4);                   // 8001E770
    lh(ctx, A0, FP, kPrPos + 4);                        // 8001E774
    addiu(ctx, V0, V0, -500);                           // 8001E778
    slt(ctx, V0, A0, V0);                               // 8001E77C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001E780
        nop(ctx);                                       // 8001E784
        PSX_BRANCH(t, 8001E790, 0x8001E788u);
    }
PSX_LABEL(8001E788):
    PSX_BLOCK(8001E788, 2);
    j(ctx);                                             // 8001E788
    sh(ctx, 0x8001E78Cu, ZERO, FP, kPrActive);          // 8001E78C flown past: freed
    PSX_GOTO(8001EC18);
    // streak_depth: 11 <= d < ordering-table length - 10
PSX_LABEL(8001E790):
    PSX_BLOCK(8001E790, 3);
    slti(ctx, V0, S1, 11);                              // 8001E790
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001E794
        lui(ctx, V1, 0x1F80);                           // 8001E798
        PSX_BRANCH(t, 8001EC18, 0x8001E79Cu);
    }
PSX_LABEL(8001E79C):
    PSX_BLOCK(8001E79C, 6);
    lh(ctx, V0, V1, 0xB4);                              // 8001E79C
    nop(ctx);                                           // 8001E7A0
    addiu(ctx, V0, V0, -10);                            // 8001E7A4
    slt(ctx, V0, S1, V0);                               // 8001E7A8
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001E7AC
        nop(ctx);                                       // 8001E7B0
        PSX_BRANCH(t, 8001EC18, 0x8001E7B4u);
    }
PSX_LABEL(8001E7B4):
    PSX_BLOCK(8001E7B4, 4);
    lw(ctx, A0, SP, 0x44);                              // 8001E7B4
    lh(ctx, V0, GP, gp_off(kProjectionDistance));       // 8001E7B8
    {
        const bool t = bne(ctx, A0, ZERO);              // 8001E7BC
        nop(ctx);                                       // 8001E7C0
        PSX_BRANCH(t, 8001E7C8, 0x8001E7C4u);
    }
PSX_LABEL(8001E7C4):
    PSX_BLOCK(8001E7C4, 1);
    li(ctx, A0, 1);                                     // 8001E7C4 a depth of 0 counts as 1
    // streak_head_width
PSX_LABEL(8001E7C8):
    PSX_BLOCK(8001E7C8, 9);
    li(ctx, V1, 50);                                    // 8001E7C8
    mult(ctx, V0, V1);                                  // 8001E7CC
    mflo(ctx, V1);                                      // 8001E7D0
    div(ctx, V1, A0);                                   // 8001E7D4
    mflo(ctx, S0);                                      // 8001E7D8 wh = 50 H / zh
    lw(ctx, A0, SP, 0x54);                              // 8001E7DC
    nop(ctx);                                           // 8001E7E0
    {
        const bool t = bne(ctx, A0, ZERO);              // 8001E7E4
        nop(ctx);                                       // 8001E7E8
        PSX_BRANCH(t, 8001E7F0, 0x8001E7ECu);
    }
PSX_LABEL(8001E7EC):
    PSX_BLOCK(8001E7EC, 1);
    li(ctx, A0, 1);                                     // 8001E7EC
    // streak_tail_width
PSX_LABEL(8001E7F0):
    PSX_BLOCK(8001E7F0, 9);
    sll(ctx, V1, V0, 2);                                // 8001E7F0
    addu(ctx, V1, V1, V0);                              // 8001E7F4
    sll(ctx, V1, V1, 1);                                // 8001E7F8
    div(ctx, V1, A0);                                   // 8001E7FC
    mflo(ctx, S2);                                      // 8001E800 wt = 10 H / zt
    lh(ctx, V0, S3, 0);                                 // 8001E804
    li(ctx, V1, 3);                                     // 8001E808
    {
        const bool t = bne(ctx, V0, V1);                // 8001E80C
        li(ctx, V1, 4);                                 // 8001E810
        PSX_BRANCH(t, 8001E81C, 0x8001E814u);
    }
PSX_LABEL(8001E814):
    PSX_BLOCK(8001E814, 2);
    j(ctx);                                             // 8001E814
    ori(ctx, S7, ZERO, 0xC000);                         // 8001E818 kind 3: green
    PSX_GOTO(8001E830);
    // streak_colour_4
PSX_LABEL(8001E81C):
    PSX_BLOCK(8001E81C, 2);
    {
        const bool t = bne(ctx, V0, V1);                // 8001E81C
        nop(ctx);                                       // 8001E820
        PSX_BRANCH(t, 8001E82C, 0x8001E824u);
    }
PSX_LABEL(8001E824):
    PSX_BLOCK(8001E824, 2);
    j(ctx);                                             // 8001E824
    li(ctx, S7, 0xC0);                                  // 8001E828 kind 4: red
    PSX_GOTO(8001E830);
    // streak_colour_5
PSX_LABEL(8001E82C):
    PSX_BLOCK(8001E82C, 1);
    ori(ctx, S7, ZERO, 0xC0C0);                         // 8001E82C kind 5: yellow
    // streak_draw
PSX_LABEL(8001E830):
    PSX_BLOCK(8001E830, 17);
    lh(ctx, T0, SP, 0x40);                              // 8001E830 quad 1: head
    lh(ctx, T1, SP, 0x42);                              // 8001E834
    lh(ctx, T2, SP, 0x50);                              // 8001E838 tail
    lh(ctx, T3, SP, 0x52);                              // 8001E83C
    addiu(ctx, T4, S0, 0);                              // 8001E840
    addiu(ctx, T5, S2, 0);                              // 8001E844
    subu(ctx, A0, T0, T4);                              // 8001E848
    move(ctx, A1, T1);                                  // 8001E84C
    addu(ctx, A2, T0, T4);                              // 8001E850
    move(ctx, A3, T1);                                  // 8001E854
    subu(ctx, V0, T2, T5);                              // 8001E858
    sw(ctx, 0x8001E85Cu, V0, SP, 0x10);                 // 8001E85C
    sw(ctx, 0x8001E860u, T3, SP, 0x14);                 // 8001E860
    addu(ctx, V0, T2, T5);                              // 8001E864
    sw(ctx, 0x8001E868u, V0, SP, 0x18);                 // 8001E868
    jal(ctx, 0x8001E86Cu);                              // 8001E86C
    sw(ctx, 0x8001E870u, T3, SP, 0x1C);                 // 8001E870
    PSX_CALL(kQuadPoints);
PSX_LABEL(8001E874):
    PSX_BLOCK(8001E874, 5);
    li(ctx, A0, 168);                                   // 8001E874
    li(ctx, A1, 146);                                   // 8001E878
    li(ctx, A2, 0);                                     // 8001E87C
    jal(ctx, 0x8001E880u);                              // 8001E880
    li(ctx, A3, 27);                                    // 8001E884
    PSX_CALL(kQuadTexture);
PSX_LABEL(8001E888):
    PSX_BLOCK(8001E888, 7);
    addiu(ctx, V0, S1, 0);                              // 8001E888
    sw(ctx, 0x8001E88Cu, V0, SP, 0x10);                 // 8001E88C depth index
    li(ctx, A0, 6);                                     // 8001E890
    li(ctx, A1, 1);                                     // 8001E894
    move(ctx, A2, S7);                                  // 8001E898 the kind's colour
    jal(ctx, 0x8001E89Cu);                              // 8001E89C
    li(ctx, A3, 0x2E);                                  // 8001E8A0
    PSX_CALL(kQuadLink);
PSX_LABEL(8001E8A4):
    PSX_BLOCK(8001E8A4, 17);
    lh(ctx, T0, SP, 0x40);                              // 8001E8A4 quad 2: head
    lh(ctx, T1, SP, 0x42);                              // 8001E8A8
    lh(ctx, T2, SP, 0x50);                              // 8001E8AC tail
    lh(ctx, T3, SP, 0x52);                              // 8001E8B0
    addiu(ctx, T4, S0, 1);                              // 8001E8B4
    addiu(ctx, T5, S2, 2);                              // 8001E8B8
    subu(ctx, A0, T0, T4);                              // 8001E8BC
    move(ctx, A1, T1);                                  // 8001E8C0
    addu(ctx, A2, T0, T4);                              // 8001E8C4
    move(ctx, A3, T1);                                  // 8001E8C8
    subu(ctx, V0, T2, T5);                              // 8001E8CC
    sw(ctx, 0x8001E8D0u, V0, SP, 0x10);                 // 8001E8D0
    sw(ctx, 0x8001E8D4u, T3, SP, 0x14);                 // 8001E8D4
    addu(ctx, V0, T2, T5);                              // 8001E8D8
    sw(ctx, 0x8001E8DCu, V0, SP, 0x18);                 // 8001E8DC
    jal(ctx, 0x8001E8E0u);                              // 8001E8E0
    sw(ctx, 0x8001E8E4u, T3, SP, 0x1C);                 // 8001E8E4
    PSX_CALL(kQuadPoints);
PSX_LABEL(8001E8E8):
    PSX_BLOCK(8001E8E8, 5);
    li(ctx, A0, 168);                                   // 8001E8E8
    li(ctx, A1, 146);                                   // 8001E8EC
    li(ctx, A2, 0);                                     // 8001E8F0
    jal(ctx, 0x8001E8F4u);                              // 8001E8F4
    li(ctx, A3, 27);                                    // 8001E8F8
    PSX_CALL(kQuadTexture);
PSX_LABEL(8001E8FC):
    PSX_BLOCK(8001E8FC, 7);
    addiu(ctx, V0, S1, 1);                              // 8001E8FC
    sw(ctx, 0x8001E900u, V0, SP, 0x10);                 // 8001E900 depth index
    li(ctx, A0, 6);                                     // 8001E904
    li(ctx, A1, 0);                                     // 8001E908
    move(ctx, A2, S7);                                  // 8001E90C the kind's colour
    jal(ctx, 0x8001E910u);                              // 8001E910
    li(ctx, A3, 0x2E);                                  // 8001E914
    PSX_CALL(kQuadLink);
PSX_LABEL(8001E918):
    PSX_BLOCK(8001E918, 17);
    lh(ctx, T0, SP, 0x40);                              // 8001E918 quad 3: head
    lh(ctx, T1, SP, 0x42);                              // 8001E91C
    lh(ctx, T2, SP, 0x50);                              // 8001E920 tail
    lh(ctx, T3, SP, 0x52);                              // 8001E924
    addiu(ctx, T4, S0, 0);                              // 8001E928
    addiu(ctx, T5, S2, 0);                              // 8001E92C
    move(ctx, A0, T0);                                  // 8001E930
    subu(ctx, A1, T1, T4);                              // 8001E934
    move(ctx, A2, T0);                                  // 8001E938
    addu(ctx, A3, T1, T4);                              // 8001E93C
    sw(ctx, 0x8001E940u, T2, SP, 0x10);                 // 8001E940
    subu(ctx, V0, T3, T5);                              // 8001E944
    sw(ctx, 0x8001E948u, V0, SP, 0x14);                 // 8001E948
    sw(ctx, 0x8001E94Cu, T2, SP, 0x18);                 // 8001E94C
    addu(ctx, V0, T3, T5);                              // 8001E950
    jal(ctx, 0x8001E954u);                              // 8001E954
    sw(ctx, 0x8001E958u, V0, SP, 0x1C);                 // 8001E958
    PSX_CALL(kQuadPoints);
PSX_LABEL(8001E95C):
    PSX_BLOCK(8001E95C, 5);
    li(ctx, A0, 168);                                   // 8001E95C
    li(ctx, A1, 146);                                   // 8001E960
    li(ctx, A2, 0);                                     // 8001E964
    jal(ctx, 0x8001E968u);                              // 8001E968
    li(ctx, A3, 27);                                    // 8001E96C
    PSX_CALL(kQuadTexture);
PSX_LABEL(8001E970):
    PSX_BLOCK(8001E970, 7);
    addiu(ctx, V0, S1, 0);                              // 8001E970
    sw(ctx, 0x8001E974u, V0, SP, 0x10);                 // 8001E974 depth index
    li(ctx, A0, 6);                                     // 8001E978
    li(ctx, A1, 1);                                     // 8001E97C
    move(ctx, A2, S7);                                  // 8001E980 the kind's colour
    jal(ctx, 0x8001E984u);                              // 8001E984
    li(ctx, A3, 0x2E);                                  // 8001E988
    PSX_CALL(kQuadLink);
PSX_LABEL(8001E98C):
    PSX_BLOCK(8001E98C, 17);
    lh(ctx, T0, SP, 0x40);                              // 8001E98C quad 4: head
    lh(ctx, T1, SP, 0x42);                              // 8001E990
    lh(ctx, T2, SP, 0x50);                              // 8001E994 tail
    lh(ctx, T3, SP, 0x52);                              // 8001E998
    addiu(ctx, T4, S0, 1);                              // 8001E99C
    addiu(ctx, T5, S2, 2);                              // 8001E9A0
    move(ctx, A0, T0);                                  // 8001E9A4
    subu(ctx, A1, T1, T4);                              // 8001E9A8
    move(ctx, A2, T0);                                  // 8001E9AC
    addu(ctx, A3, T1, T4);                              // 8001E9B0
    sw(ctx, 0x8001E9B4u, T2, SP, 0x10);                 // 8001E9B4
    subu(ctx, V0, T3, T5);                              // 8001E9B8
    sw(ctx, 0x8001E9BCu, V0, SP, 0x14);                 // 8001E9BC
    sw(ctx, 0x8001E9C0u, T2, SP, 0x18);                 // 8001E9C0
    addu(ctx, V0, T3, T5);                              // 8001E9C4
    jal(ctx, 0x8001E9C8u);                              // 8001E9C8
    sw(ctx, 0x8001E9CCu, V0, SP, 0x1C);                 // 8001E9CC
    PSX_CALL(kQuadPoints);
PSX_LABEL(8001E9D0):
    PSX_BLOCK(8001E9D0, 5);
    li(ctx, A0, 168);                                   // 8001E9D0
    li(ctx, A1, 146);                                   // 8001E9D4
    li(ctx, A2, 0);                                     // 8001E9D8
    jal(ctx, 0x8001E9DCu);                              // 8001E9DC
    li(ctx, A3, 27);                                    // 8001E9E0
    PSX_CALL(kQuadTexture);
PSX_LABEL(8001E9E4):
    PSX_BLOCK(8001E9E4, 7);
    addiu(ctx, V0, S1, 1);                              // 8001E9E4
    sw(ctx, 0x8001E9E8u, V0, SP, 0x10);                 // 8001E9E8 depth index
    li(ctx, A0, 6);                                     // 8001E9EC
    li(ctx, A1, 0);                                     // 8001E9F0
    move(ctx, A2, S7);                                  // 8001E9F4 the kind's colour
    jal(ctx, 0x8001E9F8u);                              // 8001E9F8
    li(ctx, A3, 0x2E);                                  // 8001E9FC
    PSX_CALL(kQuadLink);
PSX_LABEL(8001EA00):
    PSX_BLOCK(8001EA00, 8);
    lh(ctx, A0, SP, 0x40);                              // 8001EA00 quad 5: the glow square
    lh(ctx, A1, SP, 0x42);                              // 8001EA04
    sra(ctx, V0, S0, 1);                                // 8001EA08
    subu(ctx, A0, A0, V0);                              // 8001EA0C
    subu(ctx, A1, A1, V0);                              // 8001EA10
    move(ctx, A2, S0);                                  // 8001EA14
    jal(ctx, 0x8001EA18u);                              // 8001EA18
    move(ctx, A3, S0);                                  // 8001EA1C
    PSX_CALL(kQuadRect);
PSX_LABEL(8001EA20):
    PSX_BLOCK(8001EA20, 5);
    li(ctx, A0, 0x20);                                  // 8001EA20
    li(ctx, A1, 0x82);                                  // 8001EA24
    li(ctx, A2, 0x14);                                  // 8001EA28
    jal(ctx, 0x8001EA2Cu);                              // 8001EA2C
    li(ctx, A3, 0x14);                                  // 8001EA30
    PSX_CALL(kQuadTexture);
PSX_LABEL(8001EA34):
    PSX_BLOCK(8001EA34, 8);
    addiu(ctx, V0, S1, -2);                             // 8001EA34
    sw(ctx, 0x8001EA38u, V0, SP, 0x10);                 // 8001EA38
    li(ctx, A0, 6);                                     // 8001EA3C
    li(ctx, A1, 1);                                     // 8001EA40
    lui(ctx, A2, 0xFF);                                 // 8001EA44
    ori(ctx, A2, A2, 0xFFFF);                           // 8001EA48 white
    jal(ctx, 0x8001EA4Cu);                              // 8001EA4C
    li(ctx, A3, 0x2E);                                  // 8001EA50
    PSX_CALL(kQuadLink);
PSX_LABEL(8001EA54):
    PSX_BLOCK(8001EA54, 17);
    lh(ctx, T0, SP, 0x40);                              // 8001EA54 quad 6: head
    lh(ctx, T1, SP, 0x42);                              // 8001EA58
    lh(ctx, T2, SP, 0x50);                              // 8001EA5C tail
    lh(ctx, T3, SP, 0x52);                              // 8001EA60
    addiu(ctx, T4, S0, 0);                              // 8001EA64
    addiu(ctx, T5, S2, 0);                              // 8001EA68
    subu(ctx, A0, T0, T4);                              // 8001EA6C
    move(ctx, A1, T1);                                  // 8001EA70
    addu(ctx, A2, T0, T4);                              // 8001EA74
    move(ctx, A3, T1);                                  // 8001EA78
    subu(ctx, V0, T2, T5);                              // 8001EA7C
    sw(ctx, 0x8001EA80u, V0, SP, 0x10);                 // 8001EA80
    sw(ctx, 0x8001EA84u, T3, SP, 0x14);                 // 8001EA84
    addu(ctx, V0, T2, T5);                              // 8001EA88
    sw(ctx, 0x8001EA8Cu, V0, SP, 0x18);                 // 8001EA8C
    jal(ctx, 0x8001EA90u);                              // 8001EA90
    sw(ctx, 0x8001EA94u, T3, SP, 0x1C);                 // 8001EA94
    PSX_CALL(kQuadPoints);
PSX_LABEL(8001EA98):
    PSX_BLOCK(8001EA98, 5);
    li(ctx, A0, 0);                                     // 8001EA98
    li(ctx, A1, 180);                                   // 8001EA9C
    li(ctx, A2, 0);                                     // 8001EAA0
    jal(ctx, 0x8001EAA4u);                              // 8001EAA4
    li(ctx, A3, 0);                                     // 8001EAA8
    PSX_CALL(kQuadTexture);
PSX_LABEL(8001EAAC):
    PSX_BLOCK(8001EAAC, 8);
    addiu(ctx, V0, S1, 0);                              // 8001EAAC
    sw(ctx, 0x8001EAB0u, V0, SP, 0x10);                 // 8001EAB0 depth index
    li(ctx, A0, 6);                                     // 8001EAB4
    li(ctx, A1, 3);                                     // 8001EAB8
    lui(ctx, A2, 0xFF);                                 // 8001EABC
    ori(ctx, A2, A2, 0xFFFF);                           // 8001EAC0 white
    jal(ctx, 0x8001EAC4u);                              // 8001EAC4
    li(ctx, A3, 0x2E);                                  // 8001EAC8
    PSX_CALL(kQuadLink);
PSX_LABEL(8001EACC):
    PSX_BLOCK(8001EACC, 17);
    lh(ctx, T0, SP, 0x40);                              // 8001EACC quad 7: head
    lh(ctx, T1, SP, 0x42);                              // 8001EAD0
    lh(ctx, T2, SP, 0x50);                              // 8001EAD4 tail
    lh(ctx, T3, SP, 0x52);                              // 8001EAD8
    addiu(ctx, T4, S0, 0);                              // 8001EADC
    addiu(ctx, T5, S2, 0);                              // 8001EAE0
    move(ctx, A0, T0);                                  // 8001EAE4
    subu(ctx, A1, T1, T4);                              // 8001EAE8
    move(ctx, A2, T0);                                  // 8001EAEC
    addu(ctx, A3, T1, T4);                              // 8001EAF0
    sw(ctx, 0x8001EAF4u, T2, SP, 0x10);                 // 8001EAF4
    subu(ctx, V0, T3, T5);                              // 8001EAF8
    sw(ctx, 0x8001EAFCu, V0, SP, 0x14);                 // 8001EAFC
    sw(ctx, 0x8001EB00u, T2, SP, 0x18);                 // 8001EB00
    addu(ctx, V0, T3, T5);                              // 8001EB04
    jal(ctx, 0x8001EB08u);                              // 8001EB08
    sw(ctx, 0x8001EB0Cu, V0, SP, 0x1C);                 // 8001EB0C
    PSX_CALL(kQuadPoints);
PSX_LABEL(8001EB10):
    PSX_BLOCK(8001EB10, 5);
    li(ctx, A0, 0);                                     // 8001EB10
    li(ctx, A1, 180);                                   // 8001EB14
    li(ctx, A2, 0);                                     // 8001EB18
    jal(ctx, 0x8001EB1Cu);                              // 8001EB1C
    li(ctx, A3, 0);                                     // 8001EB20
    PSX_CALL(kQuadTexture);
PSX_LABEL(8001EB24):
    PSX_BLOCK(8001EB24, 8);
    addiu(ctx, V0, S1, 0);                              // 8001EB24
    sw(ctx, 0x8001EB28u, V0, SP, 0x10);                 // 8001EB28 depth index
    li(ctx, A0, 6);                                     // 8001EB2C
    li(ctx, A1, 3);                                     // 8001EB30
    lui(ctx, A2, 0xFF);                                 // 8001EB34
    ori(ctx, A2, A2, 0xFFFF);                           // 8001EB38 white
    jal(ctx, 0x8001EB3Cu);                              // 8001EB3C
    li(ctx, A3, 0x2E);                                  // 8001EB40
    PSX_CALL(kQuadLink);
PSX_LABEL(8001EB44):
    PSX_BLOCK(8001EB44, 2);
    j(ctx);                                             // 8001EB44
    nop(ctx);                                           // 8001EB48
    PSX_GOTO(8001EC18);
    // loop_tail: the next record
PSX_LABEL(8001EC18):
    PSX_BLOCK(8001EC18, 7);
    lw(ctx, V0, SP, 0x70);                              // 8001EC18
    addiu<kLoadWalk>(ctx, FP, FP, 0x8C);                // 8001EC1C
    addiu<kLoadWalk>(ctx, V0, V0, 1);                   // 8001EC20
    sw(ctx, 0x8001EC24u, V0, SP, 0x70);                 // 8001EC24
    slti(ctx, V0, V0, 128);                             // 8001EC28
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001EC2C
        addiu(ctx, S3, FP, kPrKind);                    // 8001EC30
        PSX_BRANCH(t, 8001DF68, 0x8001EC34u);
    }
PSX_LABEL(8001EC34):
    PSX_BLOCK(8001EC34, 6);
    nop(ctx);                                           // 8001EC34
    nop(ctx);                                           // 8001EC38
    nop(ctx);                                           // 8001EC3C
    nop(ctx);                                           // 8001EC40
    nop(ctx);                                           // 8001EC44
    nop(ctx);                                           // 8001EC48
    // epilogue
PSX_LABEL(8001EC4C):
    PSX_BLOCK(8001EC4C, 13);
    lw(ctx, RA, SP, 0xCC);                              // 8001EC4C
    lw(ctx, FP, SP, 0xC8);                              // 8001EC50
    lw(ctx, S7, SP, 0xc4);                              // 8001EC54
    lw(ctx, S6, SP, 0xc0);                              // 8001EC58
    lw(ctx, S5, SP, 0xbc);                              // 8001EC5C
    lw(ctx, S4, SP, 0xb8);                              // 8001EC60
    lw(ctx, S3, SP, 0xb4);                              // 8001EC64
    lw(ctx, S2, SP, 0xb0);                              // 8001EC68
    lw(ctx, S1, SP, 0xac);                              // 8001EC6C
    lw(ctx, S0, SP, 0xa8);                              // 8001EC70
    nop(ctx);                                           // 8001EC74
    {
        const u32 t = jr(ctx, RA);                      // 8001EC78
        addiu(ctx, SP, SP, 0xD0);                       // 8001EC7C
        PSX_JUMP_TO(t);
    }
}
