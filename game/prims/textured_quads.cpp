// Textured quad field setters: vertex setters (0x8001241C centred square,
// 0x80012458 centred rectangle twice as wide, 0x80012498 corner and size,
// 0x800124F8 corner and twice the width, 0x8001255C four free vertices),
// texture-coordinate setters (0x80012598 four free pairs, 0x80012624 a
// texture rectangle) and the two link routines (0x800126D0 grey, 0x80012794
// colour word) that finish the packet, link it at a depth of the current
// ordering table and advance the textured-quad cursor by its 52-byte slot.
// Leaf routines on the packet at the cursor (scratchpad +0x60, limit +0x64,
// ordering-table end +0xB0).
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Centred square: a0, a1 centre, a2 half side.
PSX_GAME_ROUTINE(8001241C, 0x3C) {
    PSX_GAME_ENTRY(8001241C) {
        PSX_RESUME_DEFAULT(8001241C);
    }
    PSX_BLOCK(8001241C, 15);
    subu(ctx, V1, A0, A2);                          // 8001241C left
    subu(ctx, A3, A1, A2);                          // 80012420 top
    addu(ctx, A1, A1, A2);                          // 80012424 bottom
    lui(ctx, V0, 0x1F80);                           // 80012428
    lw(ctx, V0, V0, 0x60);                          // 8001242C the cursor
    addu(ctx, A0, A0, A2);                          // 80012430 right
    sh(ctx, 0x80012434u, V1, V0, 8);                // 80012434 X0
    sh(ctx, 0x80012438u, A3, V0, 10);               // 80012438 Y0
    sh(ctx, 0x8001243Cu, V1, V0, 16);               // 8001243C X1
    sh(ctx, 0x80012440u, A1, V0, 18);               // 80012440 Y1
    sh(ctx, 0x80012444u, A0, V0, 24);               // 80012444 X2
    sh(ctx, 0x80012448u, A3, V0, 26);               // 80012448 Y2
    sh(ctx, 0x8001244Cu, A0, V0, 32);               // 8001244C X3
    {
        const u32 t = jr(ctx, RA);                  // 80012450
        sh(ctx, 0x80012454u, A1, V0, 34);           // 80012454 Y3
        PSX_JUMP_TO(t);
    }
}

// Centred rectangle: a0, a1 centre, a2 half height; the half width is 2 x a2.
PSX_GAME_ROUTINE(80012458, 0x40) {
    PSX_GAME_ENTRY(80012458) {
        PSX_RESUME_DEFAULT(80012458);
    }
    PSX_BLOCK(80012458, 16);
    sll(ctx, T0, A2, 1);                            // 80012458
    subu(ctx, V1, A0, T0);                          // 8001245C left
    subu(ctx, A3, A1, A2);                          // 80012460 top
    addu(ctx, A1, A1, A2);                          // 80012464 bottom
    lui(ctx, V0, 0x1F80);                           // 80012468
    lw(ctx, V0, V0, 0x60);                          // 8001246C the cursor
    addu(ctx, A0, A0, T0);                          // 80012470 right
    sh(ctx, 0x80012474u, V1, V0, 8);                // 80012474 X0
    sh(ctx, 0x80012478u, A3, V0, 10);               // 80012478 Y0
    sh(ctx, 0x8001247Cu, V1, V0, 16);               // 8001247C X1
    sh(ctx, 0x80012480u, A1, V0, 18);               // 80012480 Y1
    sh(ctx, 0x80012484u, A0, V0, 24);               // 80012484 X2
    sh(ctx, 0x80012488u, A3, V0, 26);               // 80012488 Y2
    sh(ctx, 0x8001248Cu, A0, V0, 32);               // 8001248C X3
    {
        const u32 t = jr(ctx, RA);                  // 80012490
        sh(ctx, 0x80012494u, A1, V0, 34);           // 80012494 Y3
        PSX_JUMP_TO(t);
    }
}

// Corner and size: a0 left, a1 top, a2 width, a3 height. The corner goes
// into all four vertices; the far ones add the size to the value read back.
PSX_GAME_ROUTINE(80012498, 0x60) {
    PSX_GAME_ENTRY(80012498) {
        PSX_RESUME_DEFAULT(80012498);
    }
    PSX_BLOCK(80012498, 24);
    lui<kLoadWalk>(ctx, V0, 0x1F80);                // 80012498
    lw<kLoadWalk>(ctx, V0, V0, 0x60);               // 8001249C the cursor
    nop<kLoadWalk>(ctx);                            // 800124A0
    sh<kLoadWalk>(ctx, 0x800124A4u, A0, V0, 24);    // 800124A4 X2
    lhu(ctx, V1, V0, 24);                           // 800124A8
    sh<kLoadWalk>(ctx, 0x800124ACu, A0, V0, 32);    // 800124AC X3
    sh<kLoadWalk>(ctx, 0x800124B0u, A0, V0, 16);    // 800124B0 X1
    sh<kLoadWalk>(ctx, 0x800124B4u, A0, V0, 8);     // 800124B4 X0
    lhu<kLoadWalk>(ctx, A0, V0, 32);                // 800124B8
    sh<kLoadWalk>(ctx, 0x800124BCu, A1, V0, 34);    // 800124BC Y3
    sh<kLoadWalk>(ctx, 0x800124C0u, A1, V0, 18);    // 800124C0 Y1
    sh<kLoadWalk>(ctx, 0x800124C4u, A1, V0, 26);    // 800124C4 Y2
    sh<kLoadWalk>(ctx, 0x800124C8u, A1, V0, 10);    // 800124C8 Y0
    addu<kLoadWalk>(ctx, V1, V1, A2);               // 800124CC
    sh<kLoadWalk>(ctx, 0x800124D0u, V1, V0, 24);    // 800124D0 X2 = left + w
    lhu(ctx, V1, V0, 18);                           // 800124D4
    addu<kLoadWalk>(ctx, A0, A0, A2);               // 800124D8
    sh<kLoadWalk>(ctx, 0x800124DCu, A0, V0, 32);    // 800124DC X3 = left + w
    lhu<kLoadWalk>(ctx, A0, V0, 34);                // 800124E0
    addu<kLoadWalk>(ctx, V1, V1, A3);               // 800124E4
    addu<kLoadWalk>(ctx, A0, A0, A3);               // 800124E8
    sh(ctx, 0x800124ECu, V1, V0, 18);               // 800124EC Y1 = top + h
    {
        const u32 t = jr(ctx, RA);                  // 800124F0
        sh(ctx, 0x800124F4u, A0, V0, 34);           // 800124F4 Y3 = top + h
        PSX_JUMP_TO(t);
    }
}

// Corner and size with twice the width: a0 left, a1 top, a2 width / 2, a3 height.
PSX_GAME_ROUTINE(800124F8, 0x64) {
    PSX_GAME_ENTRY(800124F8) {
        PSX_RESUME_DEFAULT(800124F8);
    }
    PSX_BLOCK(800124F8, 25);
    lui(ctx, V0, 0x1F80);                           // 800124F8
    lw(ctx, V0, V0, 0x60);                          // 800124FC the cursor
    nop(ctx);                                       // 80012500
    sh(ctx, 0x80012504u, A0, V0, 24);               // 80012504 X2
    lhu(ctx, V1, V0, 24);                           // 80012508
    sh(ctx, 0x8001250Cu, A0, V0, 32);               // 8001250C X3
    sh(ctx, 0x80012510u, A0, V0, 16);               // 80012510 X1
    sh(ctx, 0x80012514u, A0, V0, 8);                // 80012514 X0
    lhu(ctx, A0, V0, 32);                           // 80012518
    sll(ctx, A2, A2, 1);                            // 8001251C the width doubled
    sh(ctx, 0x80012520u, A1, V0, 34);               // 80012520 Y3
    sh(ctx, 0x80012524u, A1, V0, 18);               // 80012524 Y1
    sh(ctx, 0x80012528u, A1, V0, 26);               // 80012528 Y2
    sh(ctx, 0x8001252Cu, A1, V0, 10);               // 8001252C Y0
    addu(ctx, V1, V1, A2);                          // 80012530
    sh(ctx, 0x80012534u, V1, V0, 24);               // 80012534 X2 = left + 2w
    lhu(ctx, V1, V0, 18);                           // 80012538
    addu(ctx, A0, A0, A2);                          // 8001253C
    sh(ctx, 0x80012540u, A0, V0, 32);               // 80012540 X3 = left + 2w
    lhu(ctx, A0, V0, 34);                           // 80012544
    addu(ctx, V1, V1, A3);                          // 80012548
    addu(ctx, A0, A0, A3);                          // 8001254C
    sh(ctx, 0x80012550u, V1, V0, 18);               // 80012550 Y1 = top + h
    {
        const u32 t = jr(ctx, RA);                  // 80012554
        sh(ctx, 0x80012558u, A0, V0, 34);           // 80012558 Y3 = top + h
        PSX_JUMP_TO(t);
    }
}

// Four vertices: a0-a3 X0, Y0, X1, Y1; the stack words X2, Y2, X3, Y3.
PSX_GAME_ROUTINE(8001255C, 0x3C) {
    PSX_GAME_ENTRY(8001255C) {
        PSX_RESUME_DEFAULT(8001255C);
    }
    PSX_BLOCK(8001255C, 15);
    lui(ctx, V0, 0x1F80);                           // 8001255C
    lw<kLoadWalk>(ctx, V0, V0, 0x60);               // 80012560 the cursor
    lw<kLoadWalk>(ctx, V1, SP, 16);                 // 80012564 X2
    lw<kLoadWalk>(ctx, T0, SP, 20);                 // 80012568 Y2
    lw<kLoadWalk>(ctx, T1, SP, 24);                 // 8001256C X3
    lw<kLoadWalk>(ctx, T2, SP, 28);                 // 80012570 Y3
    sh<kLoadWalk>(ctx, 0x80012574u, A0, V0, 8);     // 80012574
    sh<kLoadWalk>(ctx, 0x80012578u, A1, V0, 10);    // 80012578
    sh<kLoadWalk>(ctx, 0x8001257Cu, A2, V0, 16);    // 8001257C
    sh<kLoadWalk>(ctx, 0x80012580u, A3, V0, 18);    // 80012580
    sh<kLoadWalk>(ctx, 0x80012584u, V1, V0, 24);    // 80012584
    sh<kLoadWalk>(ctx, 0x80012588u, T0, V0, 26);    // 80012588
    sh(ctx, 0x8001258Cu, T1, V0, 32);               // 8001258C
    {
        const u32 t = jr(ctx, RA);                  // 80012590
        sh(ctx, 0x80012594u, T2, V0, 34);           // 80012594
        PSX_JUMP_TO(t);
    }
}

// Four texture coordinate pairs: a0-a3 U0, V0, U1, V1; the stack words U2,
// V2, U3, V3. Each byte store reads the cursor afresh.
PSX_GAME_ROUTINE(80012598, 0x8C) {
    PSX_GAME_ENTRY(80012598) {
        PSX_RESUME_DEFAULT(80012598);
    }
    PSX_BLOCK(80012598, 35);
    lui(ctx, V0, 0x1F80);                           // 80012598
    lw(ctx, V0, V0, 0x60);                          // 8001259C the cursor
    lw(ctx, V1, SP, 16);                            // 800125A0 U2
    lw(ctx, T0, SP, 20);                            // 800125A4 V2
    lw(ctx, T1, SP, 24);                            // 800125A8 U3
    lw(ctx, T2, SP, 28);                            // 800125AC V3
    sb(ctx, 0x800125B0u, A0, V0, 12);               // 800125B0 U0
    lui(ctx, V0, 0x1F80);                           // 800125B4
    lw(ctx, V0, V0, 0x60);                          // 800125B8
    nop(ctx);                                       // 800125BC
    sb(ctx, 0x800125C0u, A1, V0, 13);               // 800125C0 V0
    lui(ctx, V0, 0x1F80);                           // 800125C4
    lw(ctx, V0, V0, 0x60);                          // 800125C8
    nop(ctx);                                       // 800125CC
    sb(ctx, 0x800125D0u, A2, V0, 20);               // 800125D0 U1
    lui(ctx, V0, 0x1F80);                           // 800125D4
    lw(ctx, V0, V0, 0x60);                          // 800125D8
    nop(ctx);                                       // 800125DC
    sb(ctx, 0x800125E0u, A3, V0, 21);               // 800125E0 V1
    lui(ctx, V0, 0x1F80);                           // 800125E4
    lw(ctx, V0, V0, 0x60);                          // 800125E8
    nop(ctx);                                       // 800125EC
    sb(ctx, 0x800125F0u, V1, V0, 28);               // 800125F0 U2
    lui(ctx, V0, 0x1F80);                           // 800125F4
    lw(ctx, V0, V0, 0x60);                          // 800125F8
    nop(ctx);                                       // 800125FC
    sb(ctx, 0x80012600u, T0, V0, 29);               // 80012600 V2
    lui(ctx, V0, 0x1F80);                           // 80012604
    lw(ctx, V0, V0, 0x60);                          // 80012608
    nop(ctx);                                       // 8001260C
    sb(ctx, 0x80012610u, T1, V0, 36);               // 80012610 U3
    lui(ctx, V0, 0x1F80);                           // 80012614
    lw(ctx, V0, V0, 0x60);                          // 80012618
    {
        const u32 t = jr(ctx, RA);                  // 8001261C
        sb(ctx, 0x80012620u, T2, V0, 37);           // 80012620 V3
        PSX_JUMP_TO(t);
    }
}

// Texture rectangle: a0 u, a1 v, a2 w, a3 h; the far coordinates are the
// byte read back plus the size, kept to 8 bits.
PSX_GAME_ROUTINE(80012624, 0xAC) {
    PSX_GAME_ENTRY(80012624) {
        PSX_RESUME_DEFAULT(80012624);
    }
    PSX_BLOCK(80012624, 43);
    lui(ctx, V0, 0x1F80);                           // 80012624
    lw<kLoadWalk>(ctx, V0, V0, 0x60);               // 80012628 the cursor
    nop<kLoadWalk>(ctx);                            // 8001262C
    sb<kLoadWalk>(ctx, 0x80012630u, A0, V0, 36);    // 80012630 U3
    sb(ctx, 0x80012634u, A0, V0, 28);               // 80012634 U2
    sb(ctx, 0x80012638u, A0, V0, 20);               // 80012638 U1
    sb(ctx, 0x8001263Cu, A0, V0, 12);               // 8001263C U0
    lui(ctx, V1, 0x1F80);                           // 80012640
    lw<kLoadWalk>(ctx, V1, V1, 0x60);               // 80012644
    nop<kLoadWalk>(ctx);                            // 80012648
    lbu<kLoadWalk>(ctx, V0, V1, 28);                // 8001264C
    nop<kLoadWalk>(ctx);                            // 80012650
    addu<kLoadWalk>(ctx, V0, V0, A2);               // 80012654
    sb(ctx, 0x80012658u, V0, V1, 28);               // 80012658 U2 = u + w
    lui(ctx, V1, 0x1F80);                           // 8001265C
    lw<kLoadWalk>(ctx, V1, V1, 0x60);               // 80012660
    nop<kLoadWalk>(ctx);                            // 80012664
    lbu<kLoadWalk>(ctx, V0, V1, 36);                // 80012668
    nop<kLoadWalk>(ctx);                            // 8001266C
    addu<kLoadWalk>(ctx, V0, V0, A2);               // 80012670
    sb(ctx, 0x80012674u, V0, V1, 36);               // 80012674 U3 = u + w
    lui(ctx, V0, 0x1F80);                           // 80012678
    lw<kLoadWalk>(ctx, V0, V0, 0x60);               // 8001267C
    nop<kLoadWalk>(ctx);                            // 80012680
    sb<kLoadWalk>(ctx, 0x80012684u, A1, V0, 37);    // 80012684 V3
    sb(ctx, 0x80012688u, A1, V0, 21);               // 80012688 V1
    sb(ctx, 0x8001268Cu, A1, V0, 29);               // 8001268C V2
    sb(ctx, 0x80012690u, A1, V0, 13);               // 80012690 V0
    lui(ctx, V1, 0x1F80);                           // 80012694
    lw<kLoadWalk>(ctx, V1, V1, 0x60);               // 80012698
    nop<kLoadWalk>(ctx);                            // 8001269C
    lbu<kLoadWalk>(ctx, V0, V1, 21);                // 800126A0
    nop<kLoadWalk>(ctx);                            // 800126A4
    addu<kLoadWalk>(ctx, V0, V0, A3);               // 800126A8
    sb(ctx, 0x800126ACu, V0, V1, 21);               // 800126AC V1 = v + h
    lui(ctx, V1, 0x1F80);                           // 800126B0
    lw<kLoadWalk>(ctx, V1, V1, 0x60);               // 800126B4
    nop<kLoadWalk>(ctx);                            // 800126B8
    lbu<kLoadWalk>(ctx, V0, V1, 37);                // 800126BC
    nop<kLoadWalk>(ctx);                            // 800126C0
    addu<kLoadWalk>(ctx, V0, V0, A3);               // 800126C4
    {
        const u32 t = jr(ctx, RA);                  // 800126C8
        sb(ctx, 0x800126CCu, V0, V1, 37);           // 800126CC V3 = v + h
        PSX_JUMP_TO(t);
    }
}

// Finish and link with a grey level: a0 texture number, a1 semi-transparency
// mode, a2 grey g, a3 command code, stack word depth. Colour g | g << 8 |
// g << 16, then the code at +7; linked and advanced only below the limit.
PSX_GAME_ROUTINE(800126D0, 0xC4) {
    PSX_GAME_ENTRY(800126D0) {
        PSX_RESUME_AT(8001273C);
        PSX_RESUME_AT(8001278C);
        PSX_RESUME_DEFAULT(800126D0);
    }
    PSX_BLOCK(800126D0, 27);
    sll(ctx, A0, A0, 1);                            // 800126D0 entry offset
    sll(ctx, A1, A1, 5);                            // 800126D4 mode into bits 5-6
    sll(ctx, V1, A2, 8);                            // 800126D8
    lui(ctx, AT, 0x8008);                           // 800126DC
    addu(ctx, AT, AT, A0);                          // 800126E0
    lhu(ctx, V0, AT, -0x4458);                      // 800126E4 texture-page table
    lui(ctx, T0, 0x1F80);                           // 800126E8
    lw(ctx, T0, T0, 0x60);                          // 800126EC the cursor
    or_(ctx, V0, V0, A1);                           // 800126F0
    sh(ctx, 0x800126F4u, V0, T0, 22);               // 800126F4 texture page
    sll(ctx, V0, A2, 16);                           // 800126F8
    or_(ctx, V0, V0, V1);                           // 800126FC
    lw(ctx, T1, SP, 16);                            // 80012700 depth
    lui(ctx, AT, 0x8008);                           // 80012704
    addu(ctx, AT, AT, A0);                          // 80012708
    lhu(ctx, V1, AT, 0x4F90);                       // 8001270C CLUT table
    or_(ctx, V0, V0, A2);                           // 80012710
    sw(ctx, 0x80012714u, V0, T0, 4);                // 80012714 grey colour
    sb(ctx, 0x80012718u, A3, T0, 7);                // 80012718 command code
    lui(ctx, A2, 0x1F80);                           // 8001271C
    lw(ctx, A2, A2, 0x60);                          // 80012720
    lui(ctx, V0, 0x1F80);                           // 80012724
    lw(ctx, V0, V0, 0x64);                          // 80012728 the limit
    nop(ctx);                                       // 8001272C
    sltu(ctx, V0, A2, V0);                          // 80012730
    {
        const bool t = beq(ctx, V0, ZERO);          // 80012734 pool used up: not linked
        sh(ctx, 0x80012738u, V1, T0, 14);           // 80012738 CLUT
        PSX_BRANCH(t, 8001278C, 0x8001273Cu);
    }
PSX_LABEL(8001273C):
    PSX_BLOCK(8001273C, 20);
    lui(ctx, A1, 0x00FF);                           // 8001273C
    lui(ctx, A0, 0x1F80);                           // 80012740
    lw(ctx, A0, A0, 0xB0);                          // 80012744 ordering-table end
    sll(ctx, V0, T1, 2);                            // 80012748
    subu(ctx, A0, A0, V0);                          // 8001274C the entry of the depth
    lw(ctx, V0, A0, 0);                             // 80012750
    lui(ctx, V1, 0x0900);                           // 80012754
    or_(ctx, V0, V0, V1);                           // 80012758
    sw(ctx, 0x8001275Cu, V0, A2, 0);                // 8001275C tag: length 9, the entry's chain
    lui(ctx, V0, 0x1F80);                           // 80012760
    lw(ctx, V0, V0, 0x60);                          // 80012764
    ori(ctx, A1, A1, 0xFFFF);                       // 80012768
    and_(ctx, V0, V0, A1);                          // 8001276C
    sw(ctx, 0x80012770u, V0, A0, 0);                // 80012770 the entry heads with the packet
    lui(ctx, V0, 0x1F80);                           // 80012774
    lw(ctx, V0, V0, 0x60);                          // 80012778
    nop(ctx);                                       // 8001277C
    addiu(ctx, V0, V0, 52);                         // 80012780
    lui(ctx, AT, 0x1F80);                           // 80012784
    sw(ctx, 0x80012788u, V0, AT, 0x60);             // 80012788 the cursor moves on
PSX_LABEL(8001278C):
    PSX_BLOCK(8001278C, 2);
    {
        const u32 t = jr(ctx, RA);                  // 8001278C
        nop(ctx);                                   // 80012790
        PSX_JUMP_TO(t);
    }
}

// Finish and link with a colour word: a0 texture number, a1 mode, a2 colour,
// a3 command code, stack word depth.
PSX_GAME_ROUTINE(80012794, 0xB4) {
    PSX_GAME_ENTRY(80012794) {
        PSX_RESUME_AT(800127F0);
        PSX_RESUME_AT(80012840);
        PSX_RESUME_DEFAULT(80012794);
    }
    PSX_BLOCK(80012794, 23);
    sll(ctx, A0, A0, 1);                            // 80012794 entry offset
    sll(ctx, A1, A1, 5);                            // 80012798 mode into bits 5-6
    lui(ctx, AT, 0x8008);                           // 8001279C
    addu(ctx, AT, AT, A0);                          // 800127A0
    lhu(ctx, V0, AT, -0x4458);                      // 800127A4 texture-page table
    lui<kLoadWalk>(ctx, V1, 0x1F80);                // 800127A8
    lw<kLoadWalk>(ctx, V1, V1, 0x60);               // 800127AC the cursor
    or_<kLoadWalk>(ctx, V0, V0, A1);                // 800127B0
    sh<kLoadWalk>(ctx, 0x800127B4u, V0, V1, 22);    // 800127B4 texture page
    lw(ctx, T0, SP, 16);                            // 800127B8 depth
    lui<kLoadWalk>(ctx, AT, 0x8008);                // 800127BC
    addu<kLoadWalk>(ctx, AT, AT, A0);               // 800127C0
    lhu<kLoadWalk>(ctx, A0, AT, 0x4F90);            // 800127C4 CLUT table
    sw<kLoadWalk>(ctx, 0x800127C8u, A2, V1, 4);     // 800127C8 colour
    sb<kLoadWalk>(ctx, 0x800127CCu, A3, V1, 7);     // 800127CC command code over its top byte
    lui<kLoadWalk>(ctx, A2, 0x1F80);                // 800127D0
    lw<kLoadWalk>(ctx, A2, A2, 0x60);               // 800127D4
    lui<kLoadWalk>(ctx, V0, 0x1F80);                // 800127D8
    lw<kLoadWalk>(ctx, V0, V0, 0x64);               // 800127DC the limit
    nop<kLoadWalk>(ctx);                            // 800127E0
    sltu<kLoadWalk>(ctx, V0, A2, V0);               // 800127E4
    {
        const bool t = beq(ctx, V0, ZERO);          // 800127E8 pool used up: not linked
        sh(ctx, 0x800127ECu, A0, V1, 14);           // 800127EC CLUT
        PSX_BRANCH(t, 80012840, 0x800127F0u);
    }
PSX_LABEL(800127F0):
    PSX_BLOCK(800127F0, 20);
    lui(ctx, A1, 0x00FF);                           // 800127F0
    lui(ctx, A0, 0x1F80);                           // 800127F4
    lw<kLoadWalk>(ctx, A0, A0, 0xB0);               // 800127F8 ordering-table end
    sll<kLoadWalk>(ctx, V0, T0, 2);                 // 800127FC
    subu<kLoadWalk>(ctx, A0, A0, V0);               // 80012800 the entry of the depth
    lw(ctx, V0, A0, 0);                             // 80012804
    lui<kLoadWalk>(ctx, V1, 0x0900);                // 80012808
    or_<kLoadWalk>(ctx, V0, V0, V1);                // 8001280C
    sw(ctx, 0x80012810u, V0, A2, 0);                // 80012810 tag: length 9, the entry's chain
    lui(ctx, V0, 0x1F80);                           // 80012814
    lw<kLoadWalk>(ctx, V0, V0, 0x60);               // 80012818
    ori<kLoadWalk>(ctx, A1, A1, 0xFFFF);            // 8001281C
    and_<kLoadWalk>(ctx, V0, V0, A1);               // 80012820
    sw(ctx, 0x80012824u, V0, A0, 0);                // 80012824 the entry heads with the packet
    lui(ctx, V0, 0x1F80);                           // 80012828
    lw<kLoadWalk>(ctx, V0, V0, 0x60);               // 8001282C
    nop<kLoadWalk>(ctx);                            // 80012830
    addiu<kLoadWalk>(ctx, V0, V0, 52);              // 80012834
    lui(ctx, AT, 0x1F80);                           // 80012838
    sw(ctx, 0x8001283Cu, V0, AT, 0x60);             // 8001283C the cursor moves on
PSX_LABEL(80012840):
    PSX_BLOCK(80012840, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80012840
        nop(ctx);                                   // 80012844
        PSX_JUMP_TO(t);
    }
}
