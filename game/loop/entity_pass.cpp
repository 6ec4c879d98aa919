// The entity drawing pass (0x8001B2C4): for each of the eight entity records
// in use, its part of the model set takes the entity's position and angles,
// gets its matrix and is drawn (bright while the hit countdown runs); an
// entity in front of the camera within the ordering table's depth appends a
// screen box of 500 x 600 world units at its depth to the box list. An
// entity whose hit points are below 3 draws the burst parameters and, every
// fourth frame, starts one burst of effect kind 6 at its position. An entity
// whose part the model set lacks is neither drawn nor boxed; a box beyond
// the list's 136 records is dropped.
#include "game_dispatch.h"
#include "game/loop/loop_words.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// No arguments. Frame 0x40: s0-s6 at sp+0x20..+0x38, ra at +0x3C, the fifth
// argument at +0x10. s5 = entity index, s4 = its record (s3 = s4 + 4), s6 =
// the view vector; s0 = the part, s1 = part + 0x10, s2 = part + 0x20.
PSX_GAME_ROUTINE(8001B2C4, 0x2D4) {
    PSX_GAME_ENTRY(8001B2C4) {
        PSX_RESUME_AT(8001B304);
        PSX_RESUME_AT(8001B314);
        PSX_RESUME_AT(8001B324);
        PSX_RESUME_AT(8001B32C);
        PSX_RESUME_AT(8001B380);
        PSX_RESUME_AT(8001B3B4);
        PSX_RESUME_AT(8001B3BC);
        PSX_RESUME_AT(8001B3D4);
        PSX_RESUME_AT(8001B3E0);
        PSX_RESUME_AT(8001B3F0);
        PSX_RESUME_AT(8001B3FC);
        PSX_RESUME_AT(8001B410);
        PSX_RESUME_AT(8001B4F4);
        PSX_RESUME_AT(8001B508);
        PSX_RESUME_AT(8001B510);
        PSX_RESUME_AT(8001B544);
        PSX_RESUME_AT(8001B55C);
        PSX_RESUME_AT(8001B570);
        PSX_RESUME_DEFAULT(8001B2C4);
    }
    PSX_BLOCK(8001B2C4, 16);
    addiu(ctx, SP, SP, -0x40);                      // 8001B2C4
    sw(ctx, 0x8001B2C8u, S0, SP, 0x20);                    // 8001B2C8
    sw(ctx, 0x8001B2CCu, S1, SP, 0x24);                    // 8001B2CC
    sw(ctx, 0x8001B2D0u, S2, SP, 0x28);                    // 8001B2D0
    sw(ctx, 0x8001B2D4u, S3, SP, 0x2C);                    // 8001B2D4
    sw(ctx, 0x8001B2D8u, S4, SP, 0x30);                    // 8001B2D8
    sw(ctx, 0x8001B2DCu, S5, SP, 0x34);                    // 8001B2DC
    sw(ctx, 0x8001B2E0u, S6, SP, 0x38);                    // 8001B2E0
    sw(ctx, 0x8001B2E4u, RA, SP, 0x3C);                    // 8001B2E4
    sw(ctx, 0x8001B2E8u, ZERO, GP, gp_off(kLpBoxCount));   // 8001B2E8 box count 0
    move(ctx, S5, ZERO);                            // 8001B2EC entity 0
    lui(ctx, S4, hi_adj(kLpEntities));              // 8001B2F0
    addiu(ctx, S4, S4, lo16(kLpEntities));          // 8001B2F4
    addiu(ctx, S3, S4, 4);                          // 8001B2F8
    lui(ctx, S6, hi_adj(kMeshScreen));              // 8001B2FC
    addiu(ctx, S6, S6, lo16(kMeshScreen));          // 8001B300 the view vector
PSX_LABEL(8001B304):
    PSX_BLOCK(8001B304, 4);
    lh(ctx, V0, S4, 0x24);                          // 8001B304 in use
    nop<kLoadWalk>(ctx);                            // 8001B308
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO); // 8001B30C not in use: nothing at all
        nop(ctx);                                   // 8001B310
        PSX_BRANCH(t, 8001B55C, 0x8001B314u);
    }
PSX_LABEL(8001B314):
    PSX_BLOCK(8001B314, 4);
    lw(ctx, A0, GP, gp_off(kLpModelSet));           // 8001B314 the model set
    lh<kLoadWalk>(ctx, A1, S4, 0x32);               // 8001B318 the entity's part number
    jal<kLoadWalk>(ctx, 0x8001B31Cu);                      // 8001B31C part lookup
    nop<kLoadWalk>(ctx);                            // 8001B320
    PSX_CALL(kLpFnPartLookup);
PSX_LABEL(8001B324):
    PSX_BLOCK(8001B324, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001B324 no such part: no draw, no box
        move(ctx, S0, V0);                          // 8001B328
        PSX_BRANCH(t, 8001B4F4, 0x8001B32Cu);
    }
PSX_LABEL(8001B32C):
    PSX_BLOCK(8001B32C, 21);
    addiu(ctx, S1, S0, 0x10);                       // 8001B32C
    addiu(ctx, S2, S0, 0x20);                       // 8001B330
    lwl(ctx, T0, S4, 3);                            // 8001B334 the position block
    lwr(ctx, T0, S4, 0);                            // 8001B338
    lwl(ctx, T1, S4, 7);                            // 8001B33C
    lwr(ctx, T1, S4, 4);                            // 8001B340
    swl(ctx, 0x8001B344u, T0, S1, 3);                      // 8001B344 to part + 0x10
    swr(ctx, 0x8001B348u, T0, S1, 0);                      // 8001B348
    swl(ctx, 0x8001B34Cu, T1, S1, 7);                      // 8001B34C
    swr(ctx, 0x8001B350u, T1, S1, 4);                      // 8001B350
    lwl(ctx, T0, S4, 11);                           // 8001B354 the angle block
    lwr(ctx, T0, S4, 8);                            // 8001B358
    lwl(ctx, T1, S4, 15);                           // 8001B35C
    lwr(ctx, T1, S4, 12);                           // 8001B360
    swl(ctx, 0x8001B364u, T0, S0, 3);                      // 8001B364 to part + 0
    swr(ctx, 0x8001B368u, T0, S0, 0);                      // 8001B368
    swl(ctx, 0x8001B36Cu, T1, S0, 7);                      // 8001B36C
    swr(ctx, 0x8001B370u, T1, S0, 4);                      // 8001B370
    move(ctx, A0, S0);                              // 8001B374
    jal(ctx, 0x8001B378u);                                 // 8001B378 the rotation of the angles
    move(ctx, A1, S2);                              // 8001B37C
    PSX_CALL(kMeshFnRotation);
PSX_LABEL(8001B380):
    PSX_BLOCK(8001B380, 13);
    lh(ctx, T0, S0, 0x10);                          // 8001B380
    lh<kLoadWalk>(ctx, T1, S0, 0x12);               // 8001B384
    lh<kLoadWalk>(ctx, T2, S0, 0x14);               // 8001B388
    sw<kLoadWalk>(ctx, 0x8001B38Cu, T0, S0, 0x34);         // 8001B38C translation, sign-extended
    sw<kLoadWalk>(ctx, 0x8001B390u, T1, S0, 0x38);         // 8001B390
    sw<kLoadWalk>(ctx, 0x8001B394u, T2, S0, 0x3C);         // 8001B394
    lui(ctx, A2, 0x0080);                           // 8001B398
    ori(ctx, A2, A2, 0x8080);                       // 8001B39C colour 0x808080
    sw(ctx, 0x8001B3A0u, ZERO, GP, gp_off(kMeshWorldCount)); // 8001B3A0 no vertices staged
    lh(ctx, V0, S4, 0x28);                          // 8001B3A4 hit countdown
    nop<kLoadWalk>(ctx);                            // 8001B3A8
    {
        const bool t = blez<kLoadWalk>(ctx, V0);    // 8001B3AC
        nop(ctx);                                   // 8001B3B0
        PSX_BRANCH(t, 8001B3BC, 0x8001B3B4u);
    }
PSX_LABEL(8001B3B4):
    PSX_BLOCK(8001B3B4, 2);
    lui(ctx, A2, 0x00F0);                           // 8001B3B4
    ori(ctx, A2, A2, 0xF0F0);                       // 8001B3B8 colour 0xF0F0F0
PSX_LABEL(8001B3BC):
    PSX_BLOCK(8001B3BC, 6);
    addiu(ctx, T0, ZERO, 3);                        // 8001B3BC
    sw(ctx, 0x8001B3C0u, T0, SP, 0x10);                    // 8001B3C0 fifth argument 3
    move(ctx, A0, S0);                              // 8001B3C4
    move(ctx, A1, S2);                              // 8001B3C8
    jal(ctx, 0x8001B3CCu);                                 // 8001B3CC the part drawn with its matrix
    move(ctx, A3, ZERO);                            // 8001B3D0
    PSX_CALL(kLpFnPartDraw);
PSX_LABEL(8001B3D4):
    PSX_BLOCK(8001B3D4, 3);
    move(ctx, A0, S1);                              // 8001B3D4
    jal<kLoadWalk>(ctx, 0x8001B3D8u);                      // 8001B3D8 its position in camera space
    move(ctx, A1, S6);                              // 8001B3DC
    PSX_CALL(kLpFnViewVector);
PSX_LABEL(8001B3E0):
    PSX_BLOCK(8001B3E0, 4);
    lw(ctx, T0, S6, 4);                             // 8001B3E0 t: view z as 16 unsigned bits
    lw<kLoadWalk>(ctx, T1, GP, gp_off(kLpOtLength)); // 8001B3E4 ordering-table length
    {
        const bool t = blez<kLoadWalk>(ctx, T0);    // 8001B3E8 behind or at the eye
        sra<kLoadWalk>(ctx, T2, T0, 3);             // 8001B3EC
        PSX_BRANCH(t, 8001B4F4, 0x8001B3F0u);
    }
PSX_LABEL(8001B3F0):
    PSX_BLOCK(8001B3F0, 3);
    slt<kLoadWalk>(ctx, T3, T2, T1);                // 8001B3F0
    {
        const bool t = beq(ctx, T3, ZERO);          // 8001B3F4 beyond the ordering table
        nop(ctx);                                   // 8001B3F8
        PSX_BRANCH(t, 8001B4F4, 0x8001B3FCu);
    }
PSX_LABEL(8001B3FC):
    PSX_BLOCK(8001B3FC, 5);
    lw(ctx, T9, GP, gp_off(kLpBoxCount));           // 8001B3FC k
    nop<kLoadWalk>(ctx);                            // 8001B400
    slti<kLoadWalk>(ctx, AT, T9, kMeshHitRoom);     // 8001B404
    {
        const bool t = beq(ctx, AT, ZERO);          // 8001B408 the list is full: dropped
        nop(ctx);                                   // 8001B40C
        PSX_BRANCH(t, 8001B4F4, 0x8001B410u);
    }
PSX_LABEL(8001B410):
    PSX_BLOCK(8001B410, 57);
    lh(ctx, T4, S6, 0);                             // 8001B410 X
    lh<kLoadWalk>(ctx, T5, S6, 2);                  // 8001B414 Y
    lh<kLoadWalk>(ctx, T6, GP, gp_off(kLpProjection)); // 8001B418 g
    addiu<kLoadWalk>(ctx, T7, ZERO, 500);           // 8001B41C
    mult<kLoadWalk>(ctx, T7, T6);                   // 8001B420
    mflo(ctx, T7);                                  // 8001B424
    div(ctx, T7, T0);                               // 8001B428
    mflo(ctx, T7);                                  // 8001B42C w = 500 g / t
    addiu(ctx, T8, ZERO, 600);                      // 8001B430
    mult(ctx, T8, T6);                              // 8001B434
    mflo(ctx, T8);                                  // 8001B438
    div(ctx, T8, T0);                               // 8001B43C
    mflo(ctx, T8);                                  // 8001B440 h = 600 g / t
    mult(ctx, T4, T6);                              // 8001B444
    mflo(ctx, T4);                                  // 8001B448
    div(ctx, T4, T0);                               // 8001B44C
    mflo(ctx, T4);                                  // 8001B450 X g / t
    lh(ctx, T1, GP, gp_off(kLpScreenW));            // 8001B454 W
    nop<kLoadWalk>(ctx);                            // 8001B458
    srl<kLoadWalk>(ctx, AT, T1, 31);                // 8001B45C
    addu(ctx, T1, T1, AT);                          // 8001B460
    sra(ctx, T1, T1, 1);                            // 8001B464 W / 2 toward zero
    addu(ctx, T4, T4, T1);                          // 8001B468 cx
    mult(ctx, T5, T6);                              // 8001B46C
    mflo(ctx, T5);                                  // 8001B470
    div(ctx, T5, T0);                               // 8001B474
    mflo(ctx, T5);                                  // 8001B478 Y g / t
    lh(ctx, T1, GP, gp_off(kLpScreenH));            // 8001B47C H
    nop<kLoadWalk>(ctx);                            // 8001B480
    srl<kLoadWalk>(ctx, AT, T1, 31);                // 8001B484
    addu(ctx, T1, T1, AT);                          // 8001B488
    sra(ctx, T1, T1, 1);                            // 8001B48C
    addu(ctx, T5, T5, T1);                          // 8001B490 cy
    addiu(ctx, AT, T9, 1);                          // 8001B494
    sw(ctx, 0x8001B498u, AT, GP, gp_off(kLpBoxCount));     // 8001B498 box count k + 1
    sll(ctx, T9, T9, 5);                            // 8001B49C
    lui(ctx, AT, hi_adj(kMeshHitList));             // 8001B4A0
    addiu(ctx, AT, AT, lo16(kMeshHitList));         // 8001B4A4
    addu(ctx, T9, T9, AT);                          // 8001B4A8 record k
    sw(ctx, 0x8001B4ACu, T0, T9, 0x18);                    // 8001B4AC depth t
    sw(ctx, 0x8001B4B0u, S0, T9, 0x00);                    // 8001B4B0 the part
    sw(ctx, 0x8001B4B4u, S4, T9, 0x1C);                    // 8001B4B4 the entity record
    sw(ctx, 0x8001B4B8u, S5, T9, 0x04);                    // 8001B4B8 the entity index
    srl(ctx, AT, T7, 31);                           // 8001B4BC
    addu(ctx, T7, T7, AT);                          // 8001B4C0
    sra(ctx, T7, T7, 1);                            // 8001B4C4 w / 2
    subu(ctx, T1, T4, T7);                          // 8001B4C8
    sw(ctx, 0x8001B4CCu, T1, T9, 0x08);                    // 8001B4CC left
    addu(ctx, T1, T4, T7);                          // 8001B4D0
    sw(ctx, 0x8001B4D4u, T1, T9, 0x10);                    // 8001B4D4 right
    srl(ctx, AT, T8, 31);                           // 8001B4D8
    addu(ctx, T8, T8, AT);                          // 8001B4DC
    sra(ctx, T8, T8, 1);                            // 8001B4E0 h / 2
    subu(ctx, T1, T5, T8);                          // 8001B4E4
    sw(ctx, 0x8001B4E8u, T1, T9, 0x0C);                    // 8001B4E8 top
    addu(ctx, T1, T5, T8);                          // 8001B4EC
    sw(ctx, 0x8001B4F0u, T1, T9, 0x14);                    // 8001B4F0 bottom
PSX_LABEL(8001B4F4):
    PSX_BLOCK(8001B4F4, 5);
    lh(ctx, V0, S4, 0x22);                          // 8001B4F4 hit points
    nop<kLoadWalk>(ctx);                            // 8001B4F8
    slti<kLoadWalk>(ctx, V0, V0, 3);                // 8001B4FC
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001B500 3 or more: no burst
        nop(ctx);                                   // 8001B504
        PSX_BRANCH(t, 8001B55C, 0x8001B508u);
    }
PSX_LABEL(8001B508):
    PSX_BLOCK(8001B508, 2);
    jal(ctx, 0x8001B508u);                                 // 8001B508 rand
    nop(ctx);                                       // 8001B50C
    PSX_CALL(kLpFnRand);
PSX_LABEL(8001B510):
    PSX_BLOCK(8001B510, 13);
    andi(ctx, V0, V0, 31);                          // 8001B510
    subu(ctx, V0, ZERO, V0);                        // 8001B514
    addiu(ctx, V0, V0, -20);                        // 8001B518
    sw(ctx, 0x8001B51Cu, V0, GP, gp_off(kLpEffect1));      // 8001B51C -(r & 31) - 20
    addiu(ctx, T0, ZERO, 1);                        // 8001B520
    sw(ctx, 0x8001B524u, T0, GP, gp_off(kLpEffect2));      // 8001B524 1
    addiu(ctx, T0, ZERO, 150);                      // 8001B528
    sw(ctx, 0x8001B52Cu, T0, GP, gp_off(kLpEffect3));      // 8001B52C 150
    lw(ctx, T0, GP, gp_off(kLpFrame));              // 8001B530 frame counter
    nop(ctx);                                       // 8001B534
    andi(ctx, T0, T0, 3);                           // 8001B538
    {
        const bool t = bne(ctx, T0, ZERO);          // 8001B53C not a fourth frame
        addiu(ctx, T0, ZERO, 6);                    // 8001B540
        PSX_BRANCH(t, 8001B55C, 0x8001B544u);
    }
PSX_LABEL(8001B544):
    PSX_BLOCK(8001B544, 6);
    sw(ctx, 0x8001B544u, T0, SP, 0x10);                    // 8001B544 kind 6
    lh(ctx, A0, S4, 0);                             // 8001B548 x
    lh(ctx, A1, S4, 2);                             // 8001B54C y
    lh(ctx, A2, S4, 4);                             // 8001B550 z
    jal(ctx, 0x8001B554u);                                 // 8001B554 one burst
    addiu(ctx, A3, ZERO, 1);                        // 8001B558
    PSX_CALL(kLpFnEffect);
PSX_LABEL(8001B55C):
    PSX_BLOCK(8001B55C, 5);
    addiu(ctx, S5, S5, 1);                          // 8001B55C
    addiu(ctx, S4, S4, 64);                         // 8001B560
    slti(ctx, T0, S5, 8);                           // 8001B564
    {
        const bool t = bne(ctx, T0, ZERO);          // 8001B568 all eight, no early exit
        addiu(ctx, S3, S3, 64);                     // 8001B56C
        PSX_BRANCH(t, 8001B304, 0x8001B570u);
    }
PSX_LABEL(8001B570):
    PSX_BLOCK(8001B570, 10);
    lw(ctx, RA, SP, 0x3C);                          // 8001B570
    lw(ctx, S6, SP, 0x38);                          // 8001B574
    lw(ctx, S5, SP, 0x34);                          // 8001B578
    lw(ctx, S4, SP, 0x30);                          // 8001B57C
    lw(ctx, S3, SP, 0x2C);                          // 8001B580
    lw(ctx, S2, SP, 0x28);                          // 8001B584
    lw(ctx, S1, SP, 0x24);                          // 8001B588
    lw(ctx, S0, SP, 0x20);                          // 8001B58C
    {
        const u32 t = jr(ctx, RA);                  // 8001B590
        addiu(ctx, SP, SP, 0x40);                   // 8001B594
        PSX_JUMP_TO(t);
    }
}
