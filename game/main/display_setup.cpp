// Display set-up per video mode: 0x80011334 takes every mode value as an
// argument (width, height, view scale X and Y, stack words scale Z,
// projection distance and wide-display flag); 0x80011648 (368 wide) and
// 0x80011880 (512 wide) choose theirs from the display-standard flag (0: 240
// lines and video mode 1, else 220 lines, vertical scale 0xCCC and mode 0).
// Each rebuilds the GTE view for the mode, records the screen size, selects
// the video mode, has both buffers' environments filled for double
// buffering, fixes the remaining environment fields, resets the buffers,
// waits for a vertical blank and puts buffer 0's environments.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Any screen mode: a0 width, a1 height, a2 and a3 view scale X and Y; the
// stack words view scale Z, projection distance and wide-display flag.
PSX_GAME_ROUTINE(80011334, 0x1FC) {
    PSX_GAME_ENTRY(80011334) {
        PSX_RESUME_AT(80011388);
        PSX_RESUME_AT(8001139C);
        PSX_RESUME_AT(800113D4);
        PSX_RESUME_AT(80011404);
        PSX_RESUME_AT(80011410);
        PSX_RESUME_AT(80011420);
        PSX_RESUME_AT(80011424);
        PSX_RESUME_AT(8001142C);
        PSX_RESUME_AT(80011434);
        PSX_RESUME_AT(80011484);
        PSX_RESUME_AT(8001148C);
        PSX_RESUME_AT(80011498);
        PSX_RESUME_AT(800114A0);
        PSX_RESUME_DEFAULT(80011334);
    }
    PSX_BLOCK(80011334, 21);
    addiu(ctx, SP, SP, -56);                        // 80011334
    sw(ctx, 0x80011338u, RA, SP, 52);               // 80011338
    sw(ctx, 0x8001133Cu, FP, SP, 48);               // 8001133C
    sw(ctx, 0x80011340u, S7, SP, 44);               // 80011340
    sw(ctx, 0x80011344u, S6, SP, 40);               // 80011344
    sw(ctx, 0x80011348u, S5, SP, 36);               // 80011348
    sw(ctx, 0x8001134Cu, S4, SP, 32);               // 8001134C
    sw(ctx, 0x80011350u, S3, SP, 28);               // 80011350
    sw(ctx, 0x80011354u, S2, SP, 24);               // 80011354
    sw(ctx, 0x80011358u, S1, SP, 20);               // 80011358
    sw(ctx, 0x8001135Cu, S0, SP, 16);               // 8001135C
    move(ctx, S0, A0);                              // 80011360 width
    move(ctx, S1, A1);                              // 80011364 height
    move(ctx, S2, A2);                              // 80011368 view scale X
    move(ctx, S3, A3);                              // 8001136C view scale Y
    lw(ctx, S4, SP, 72);                            // 80011370 view scale Z
    lw(ctx, S5, SP, 76);                            // 80011374 projection distance
    lw(ctx, S6, SP, 80);                            // 80011378 wide-display flag
    lui(ctx, AT, 0x8008);                           // 8001137C
    jal(ctx, 0x80011380u);                          // 80011380 geometry start-up
    sh(ctx, 0x80011384u, ZERO, AT, -0x66A);         // 80011384 buffer index 0
    PSX_CALL(0x8002E020u);
PSX_LABEL(80011388):
    PSX_BLOCK(80011388, 5);
    lui(ctx, A0, 0x8007);                           // 80011388
    addiu(ctx, A0, A0, 0x21D0);                     // 8001138C the view angles
    lui(ctx, A1, 0x8008);                           // 80011390
    jal(ctx, 0x80011394u);                          // 80011394 rotation matrix
    addiu(ctx, A1, A1, -0x650);                     // 80011398
    PSX_CALL(0x8002E558u);
PSX_LABEL(8001139C):
    PSX_BLOCK(8001139C, 14);
    lui(ctx, A0, 0x8008);                           // 8001139C
    addiu(ctx, A0, A0, -0x670);                     // 800113A0
    sw(ctx, 0x800113A4u, S2, A0, 0x10);             // 800113A4 view scale X
    sw(ctx, 0x800113A8u, S3, A0, 0x14);             // 800113A8 view scale Y
    sh(ctx, 0x800113ACu, S0, GP, 0xF8);             // 800113AC screen width
    sh(ctx, 0x800113B0u, S0, A0, 0);                // 800113B0
    sh(ctx, 0x800113B4u, S1, GP, 0xE8);             // 800113B4 screen height
    sh(ctx, 0x800113B8u, S1, A0, 2);                // 800113B8
    sw(ctx, 0x800113BCu, S6, A0, 0x68);             // 800113BC wide-display flag
    sw(ctx, 0x800113C0u, S4, A0, 0x18);             // 800113C0 view scale Z
    sh(ctx, 0x800113C4u, S5, A0, 4);                // 800113C4 projection distance
    addiu(ctx, A1, A0, 0x10);                       // 800113C8
    jal(ctx, 0x800113CCu);                          // 800113CC the matrix's columns scaled
    addiu(ctx, A0, A0, 0x20);                       // 800113D0
    PSX_CALL(0x8002E3E8u);
PSX_LABEL(800113D4):
    PSX_BLOCK(800113D4, 12);
    lui(ctx, S7, 0x8008);                           // 800113D4
    addiu(ctx, S7, S7, -0x670);                     // 800113D8 the display state block
    lh(ctx, V0, S7, 0);                             // 800113DC width and height read back
    lh(ctx, V1, S7, 2);                             // 800113E0
    nop(ctx);                                       // 800113E4
    srl(ctx, A0, V0, 31);                           // 800113E8
    addu(ctx, A0, V0, A0);                          // 800113EC
    sra(ctx, A0, A0, 1);                            // 800113F0 halved toward zero
    srl(ctx, A1, V1, 31);                           // 800113F4
    addu(ctx, A1, V1, A1);                          // 800113F8
    jal(ctx, 0x800113FCu);                          // 800113FC GTE screen offset at the centre
    sra(ctx, A1, A1, 1);                            // 80011400
    PSX_CALL(0x8002E528u);
PSX_LABEL(80011404):
    PSX_BLOCK(80011404, 3);
    lh(ctx, A0, S7, 4);                             // 80011404
    jal(ctx, 0x80011408u);                          // 80011408 GTE projection distance
    nop(ctx);                                       // 8001140C
    PSX_CALL(0x8002E548u);
PSX_LABEL(80011410):
    PSX_BLOCK(80011410, 4);
    lh(ctx, V0, S7, 0xC);                           // 80011410 display-standard flag
    nop(ctx);                                       // 80011414
    {
        const bool t = bne(ctx, V0, ZERO);          // 80011418
        move(ctx, A0, ZERO);                        // 8001141C video mode 0 for a non-zero flag
        PSX_BRANCH(t, 80011424, 0x80011420u);
    }
PSX_LABEL(80011420):
    PSX_BLOCK(80011420, 1);
    addiu(ctx, A0, ZERO, 1);                        // 80011420 video mode 1 for flag 0
PSX_LABEL(80011424):
    PSX_BLOCK(80011424, 2);
    jal(ctx, 0x80011424u);                          // 80011424 video mode
    nop(ctx);                                       // 80011428
    PSX_CALL(0x80029DF8u);
PSX_LABEL(8001142C):
    PSX_BLOCK(8001142C, 2);
    jal(ctx, 0x8001142Cu);                          // 8001142C double-buffer environments
    nop(ctx);                                       // 80011430
    PSX_CALL(0x80011AC0u);
PSX_LABEL(80011434):
    PSX_BLOCK(80011434, 20);
    lui(ctx, FP, 0x8008);                           // 80011434
    addiu(ctx, FP, FP, 0x28C0);                     // 80011438 buffer 0's record
    addiu(ctx, V0, ZERO, 256);                      // 8001143C
    sh(ctx, 0x80011440u, V0, FP, 264);              // 80011440 output screen width, buffer 1 then 0
    sh(ctx, 0x80011444u, V0, FP, 0x68);             // 80011444
    addiu(ctx, V1, ZERO, 1);                        // 80011448
    sb(ctx, 0x8001144Cu, ZERO, FP, 184);            // 8001144C background clear
    sb(ctx, 0x80011450u, ZERO, FP, 0x18);           // 80011450
    sb(ctx, 0x80011454u, V1, FP, 182);              // 80011454 dither
    sb(ctx, 0x80011458u, V1, FP, 0x16);             // 80011458
    sb(ctx, 0x8001145Cu, ZERO, FP, 183);            // 8001145C drawing into the displayed area
    sb(ctx, 0x80011460u, ZERO, FP, 0x17);           // 80011460
    sh(ctx, 0x80011464u, ZERO, FP, 180);            // 80011464 texture page
    sh(ctx, 0x80011468u, ZERO, FP, 0x14);           // 80011468
    sb(ctx, 0x8001146Cu, ZERO, FP, 268);            // 8001146C interlace
    sb(ctx, 0x80011470u, ZERO, FP, 0x6C);           // 80011470
    sb(ctx, 0x80011474u, ZERO, FP, 269);            // 80011474 24-bit colour
    sb(ctx, 0x80011478u, ZERO, FP, 0x6D);           // 80011478
    jal(ctx, 0x8001147Cu);                          // 8001147C buffer reset
    nop(ctx);                                       // 80011480
    PSX_CALL(0x80011FB4u);
PSX_LABEL(80011484):
    PSX_BLOCK(80011484, 2);
    jal(ctx, 0x80011484u);                          // 80011484 wait for a vertical blank
    move(ctx, A0, ZERO);                            // 80011488
    PSX_CALL(0x80029018u);
PSX_LABEL(8001148C):
    PSX_BLOCK(8001148C, 3);
    addiu(ctx, A0, FP, 0x5C);                       // 8001148C
    jal(ctx, 0x80011490u);                          // 80011490 buffer 0's display environment
    nop(ctx);                                       // 80011494
    PSX_CALL(0x8002B454u);
PSX_LABEL(80011498):
    PSX_BLOCK(80011498, 2);
    jal(ctx, 0x80011498u);                          // 80011498 buffer 0's draw environment
    move(ctx, A0, FP);                              // 8001149C
    PSX_CALL(0x8002B288u);
PSX_LABEL(800114A0):
    PSX_BLOCK(800114A0, 12);
    lw(ctx, RA, SP, 52);                            // 800114A0
    lw(ctx, FP, SP, 48);                            // 800114A4
    lw(ctx, S7, SP, 44);                            // 800114A8
    lw(ctx, S6, SP, 40);                            // 800114AC
    lw(ctx, S5, SP, 36);                            // 800114B0
    lw(ctx, S4, SP, 32);                            // 800114B4
    lw(ctx, S3, SP, 28);                            // 800114B8
    lw(ctx, S2, SP, 24);                            // 800114BC
    lw(ctx, S1, SP, 20);                            // 800114C0
    lw(ctx, S0, SP, 16);                            // 800114C4
    {
        const u32 t = jr(ctx, RA);                  // 800114C8
        addiu(ctx, SP, SP, 56);                     // 800114CC
        PSX_JUMP_TO(t);
    }
}

// The 368-wide mode.
PSX_GAME_ROUTINE(80011648, 0x238) {
    PSX_GAME_ENTRY(80011648) {
        PSX_RESUME_AT(80011670);
        PSX_RESUME_AT(80011674);
        PSX_RESUME_AT(80011680);
        PSX_RESUME_AT(80011694);
        PSX_RESUME_AT(800116B0);
        PSX_RESUME_AT(800116B4);
        PSX_RESUME_AT(800116EC);
        PSX_RESUME_AT(8001171C);
        PSX_RESUME_AT(80011728);
        PSX_RESUME_AT(80011738);
        PSX_RESUME_AT(8001173C);
        PSX_RESUME_AT(80011744);
        PSX_RESUME_AT(8001174C);
        PSX_RESUME_AT(8001179C);
        PSX_RESUME_AT(800117A4);
        PSX_RESUME_AT(800117B0);
        PSX_RESUME_AT(800117B8);
        PSX_RESUME_DEFAULT(80011648);
    }
    PSX_BLOCK(80011648, 10);
    addiu(ctx, SP, SP, -32);                        // 80011648
    sw(ctx, 0x8001164Cu, S0, SP, 16);               // 8001164C
    sw(ctx, 0x80011650u, S1, SP, 20);               // 80011650
    sw(ctx, 0x80011654u, RA, SP, 24);               // 80011654
    lh(ctx, S1, GP, 0x140);                         // 80011658 projection-distance setting
    lui(ctx, V0, 0x8008);                           // 8001165C
    lh(ctx, V0, V0, -0x664);                        // 80011660 display-standard flag
    addiu(ctx, S0, ZERO, 240);                      // 80011664
    {
        const bool t = beq(ctx, V0, ZERO);          // 80011668
        nop(ctx);                                   // 8001166C
        PSX_BRANCH(t, 80011674, 0x80011670u);
    }
PSX_LABEL(80011670):
    PSX_BLOCK(80011670, 1);
    addiu(ctx, S0, ZERO, 220);                      // 80011670 a non-zero flag: 220 lines
PSX_LABEL(80011674):
    PSX_BLOCK(80011674, 3);
    lui(ctx, AT, 0x8008);                           // 80011674
    jal(ctx, 0x80011678u);                          // 80011678 geometry start-up
    sh(ctx, 0x8001167Cu, ZERO, AT, -0x66A);         // 8001167C buffer index 0
    PSX_CALL(0x8002E020u);
PSX_LABEL(80011680):
    PSX_BLOCK(80011680, 5);
    lui(ctx, A0, 0x8007);                           // 80011680
    addiu(ctx, A0, A0, 0x21D0);                     // 80011684 the view angles
    lui(ctx, A1, 0x8008);                           // 80011688
    jal(ctx, 0x8001168Cu);                          // 8001168C rotation matrix
    addiu(ctx, A1, A1, -0x650);                     // 80011690
    PSX_CALL(0x8002E558u);
PSX_LABEL(80011694):
    PSX_BLOCK(80011694, 7);
    lui(ctx, A0, 0x8008);                           // 80011694
    addiu(ctx, A0, A0, -0x670);                     // 80011698
    addiu(ctx, V0, ZERO, 0x1000);                   // 8001169C
    sw(ctx, 0x800116A0u, V0, A0, 0x10);             // 800116A0 view scale X
    xori(ctx, V1, S0, 240);                         // 800116A4
    {
        const bool t = beq(ctx, V1, ZERO);          // 800116A8
        addiu(ctx, V0, ZERO, 0x1000);               // 800116AC
        PSX_BRANCH(t, 800116B4, 0x800116B0u);
    }
PSX_LABEL(800116B0):
    PSX_BLOCK(800116B0, 1);
    addiu(ctx, V0, ZERO, 0xCCC);                    // 800116B0 vertical scale for 220 lines
PSX_LABEL(800116B4):
    PSX_BLOCK(800116B4, 14);
    sw(ctx, 0x800116B4u, V0, A0, 0x14);             // 800116B4 view scale Y
    addiu(ctx, V0, ZERO, 368);                      // 800116B8
    sh(ctx, 0x800116BCu, V0, GP, 0xF8);             // 800116BC screen width
    sh(ctx, 0x800116C0u, V0, A0, 0);                // 800116C0
    sh(ctx, 0x800116C4u, S0, GP, 0xE8);             // 800116C4 screen height
    sh(ctx, 0x800116C8u, S0, A0, 2);                // 800116C8
    addiu(ctx, V0, ZERO, 0);                        // 800116CC
    sw(ctx, 0x800116D0u, V0, A0, 0x68);             // 800116D0 wide-display flag
    addiu(ctx, V0, ZERO, 0x1000);                   // 800116D4
    sw(ctx, 0x800116D8u, V0, A0, 0x18);             // 800116D8 view scale Z
    sh(ctx, 0x800116DCu, S1, A0, 4);                // 800116DC projection distance
    addiu(ctx, A1, A0, 0x10);                       // 800116E0
    jal(ctx, 0x800116E4u);                          // 800116E4 the matrix's columns scaled
    addiu(ctx, A0, A0, 0x20);                       // 800116E8
    PSX_CALL(0x8002E3E8u);
PSX_LABEL(800116EC):
    PSX_BLOCK(800116EC, 12);
    lui(ctx, S0, 0x8008);                           // 800116EC
    addiu(ctx, S0, S0, -0x670);                     // 800116F0 the display state block
    lh(ctx, V0, S0, 0);                             // 800116F4 width and height read back
    lh(ctx, V1, S0, 2);                             // 800116F8
    nop(ctx);                                       // 800116FC
    srl(ctx, A0, V0, 31);                           // 80011700
    addu(ctx, A0, V0, A0);                          // 80011704
    sra(ctx, A0, A0, 1);                            // 80011708 halved toward zero
    srl(ctx, A1, V1, 31);                           // 8001170C
    addu(ctx, A1, V1, A1);                          // 80011710
    jal(ctx, 0x80011714u);                          // 80011714 GTE screen offset at the centre
    sra(ctx, A1, A1, 1);                            // 80011718
    PSX_CALL(0x8002E528u);
PSX_LABEL(8001171C):
    PSX_BLOCK(8001171C, 3);
    lh(ctx, A0, S0, 4);                             // 8001171C
    jal(ctx, 0x80011720u);                          // 80011720 GTE projection distance
    nop(ctx);                                       // 80011724
    PSX_CALL(0x8002E548u);
PSX_LABEL(80011728):
    PSX_BLOCK(80011728, 4);
    lh(ctx, V0, S0, 0xC);                           // 80011728 display-standard flag
    nop(ctx);                                       // 8001172C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80011730
        move(ctx, A0, ZERO);                        // 80011734 video mode 0 for a non-zero flag
        PSX_BRANCH(t, 8001173C, 0x80011738u);
    }
PSX_LABEL(80011738):
    PSX_BLOCK(80011738, 1);
    addiu(ctx, A0, ZERO, 1);                        // 80011738 video mode 1 for flag 0
PSX_LABEL(8001173C):
    PSX_BLOCK(8001173C, 2);
    jal(ctx, 0x8001173Cu);                          // 8001173C video mode
    nop(ctx);                                       // 80011740
    PSX_CALL(0x80029DF8u);
PSX_LABEL(80011744):
    PSX_BLOCK(80011744, 2);
    jal(ctx, 0x80011744u);                          // 80011744 double-buffer environments
    nop(ctx);                                       // 80011748
    PSX_CALL(0x80011AC0u);
PSX_LABEL(8001174C):
    PSX_BLOCK(8001174C, 20);
    lui(ctx, S1, 0x8008);                           // 8001174C
    addiu(ctx, S1, S1, 0x28C0);                     // 80011750 buffer 0's record
    addiu(ctx, V0, ZERO, 256);                      // 80011754
    sh(ctx, 0x80011758u, V0, S1, 264);              // 80011758 output screen width, buffer 1 then 0
    sh(ctx, 0x8001175Cu, V0, S1, 0x68);             // 8001175C
    addiu(ctx, V1, ZERO, 1);                        // 80011760
    sb(ctx, 0x80011764u, ZERO, S1, 184);            // 80011764 background clear
    sb(ctx, 0x80011768u, ZERO, S1, 0x18);           // 80011768
    sb(ctx, 0x8001176Cu, V1, S1, 182);              // 8001176C dither
    sb(ctx, 0x80011770u, V1, S1, 0x16);             // 80011770
    sb(ctx, 0x80011774u, ZERO, S1, 183);            // 80011774 drawing into the displayed area
    sb(ctx, 0x80011778u, ZERO, S1, 0x17);           // 80011778
    sh(ctx, 0x8001177Cu, ZERO, S1, 180);            // 8001177C texture page
    sh(ctx, 0x80011780u, ZERO, S1, 0x14);           // 80011780
    sb(ctx, 0x80011784u, ZERO, S1, 268);            // 80011784 interlace
    sb(ctx, 0x80011788u, ZERO, S1, 0x6C);           // 80011788
    sb(ctx, 0x8001178Cu, ZERO, S1, 269);            // 8001178C 24-bit colour
    sb(ctx, 0x80011790u, ZERO, S1, 0x6D);           // 80011790
    jal(ctx, 0x80011794u);                          // 80011794 buffer reset
    nop(ctx);                                       // 80011798
    PSX_CALL(0x80011FB4u);
PSX_LABEL(8001179C):
    PSX_BLOCK(8001179C, 2);
    jal(ctx, 0x8001179Cu);                          // 8001179C wait for a vertical blank
    move(ctx, A0, ZERO);                            // 800117A0
    PSX_CALL(0x80029018u);
PSX_LABEL(800117A4):
    PSX_BLOCK(800117A4, 3);
    addiu(ctx, A0, S1, 0x5C);                       // 800117A4
    jal(ctx, 0x800117A8u);                          // 800117A8 buffer 0's display environment
    nop(ctx);                                       // 800117AC
    PSX_CALL(0x8002B454u);
PSX_LABEL(800117B0):
    PSX_BLOCK(800117B0, 2);
    jal(ctx, 0x800117B0u);                          // 800117B0 buffer 0's draw environment
    move(ctx, A0, S1);                              // 800117B4
    PSX_CALL(0x8002B288u);
PSX_LABEL(800117B8):
    PSX_BLOCK(800117B8, 5);
    lw(ctx, RA, SP, 24);                            // 800117B8
    lw(ctx, S1, SP, 20);                            // 800117BC
    lw(ctx, S0, SP, 16);                            // 800117C0
    {
        const u32 t = jr(ctx, RA);                  // 800117C4
        addiu(ctx, SP, SP, 32);                     // 800117C8
        PSX_JUMP_TO(t);
    }
}

// The 512-wide mode.
PSX_GAME_ROUTINE(80011880, 0x240) {
    PSX_GAME_ENTRY(80011880) {
        PSX_RESUME_AT(800118A8);
        PSX_RESUME_AT(800118AC);
        PSX_RESUME_AT(800118B8);
        PSX_RESUME_AT(800118CC);
        PSX_RESUME_AT(800118E8);
        PSX_RESUME_AT(800118EC);
        PSX_RESUME_AT(80011924);
        PSX_RESUME_AT(80011954);
        PSX_RESUME_AT(80011960);
        PSX_RESUME_AT(80011970);
        PSX_RESUME_AT(80011974);
        PSX_RESUME_AT(8001197C);
        PSX_RESUME_AT(80011984);
        PSX_RESUME_AT(800119D4);
        PSX_RESUME_AT(800119DC);
        PSX_RESUME_AT(800119E8);
        PSX_RESUME_AT(800119F0);
        PSX_RESUME_DEFAULT(80011880);
    }
    PSX_BLOCK(80011880, 10);
    addiu(ctx, SP, SP, -32);                        // 80011880
    sw(ctx, 0x80011884u, S0, SP, 16);               // 80011884
    sw(ctx, 0x80011888u, S1, SP, 20);               // 80011888
    sw(ctx, 0x8001188Cu, RA, SP, 24);               // 8001188C
    lh(ctx, S1, GP, 0x140);                         // 80011890 projection-distance setting
    lui(ctx, V0, 0x8008);                           // 80011894
    lh(ctx, V0, V0, -0x664);                        // 80011898 display-standard flag
    addiu(ctx, S0, ZERO, 240);                      // 8001189C
    {
        const bool t = beq(ctx, V0, ZERO);          // 800118A0
        nop(ctx);                                   // 800118A4
        PSX_BRANCH(t, 800118AC, 0x800118A8u);
    }
PSX_LABEL(800118A8):
    PSX_BLOCK(800118A8, 1);
    addiu(ctx, S0, ZERO, 220);                      // 800118A8 a non-zero flag: 220 lines
PSX_LABEL(800118AC):
    PSX_BLOCK(800118AC, 3);
    lui(ctx, AT, 0x8008);                           // 800118AC
    jal(ctx, 0x800118B0u);                          // 800118B0 geometry start-up
    sh(ctx, 0x800118B4u, ZERO, AT, -0x66A);         // 800118B4 buffer index 0
    PSX_CALL(0x8002E020u);
PSX_LABEL(800118B8):
    PSX_BLOCK(800118B8, 5);
    lui(ctx, A0, 0x8007);                           // 800118B8
    addiu(ctx, A0, A0, 0x21D0);                     // 800118BC the view angles
    lui(ctx, A1, 0x8008);                           // 800118C0
    jal(ctx, 0x800118C4u);                          // 800118C4 rotation matrix
    addiu(ctx, A1, A1, -0x650);                     // 800118C8
    PSX_CALL(0x8002E558u);
PSX_LABEL(800118CC):
    PSX_BLOCK(800118CC, 7);
    lui(ctx, A0, 0x8008);                           // 800118CC
    addiu(ctx, A0, A0, -0x670);                     // 800118D0
    addiu(ctx, V0, ZERO, 0x1666);                   // 800118D4
    sw(ctx, 0x800118D8u, V0, A0, 0x10);             // 800118D8 view scale X
    xori(ctx, V1, S0, 240);                         // 800118DC
    {
        const bool t = beq(ctx, V1, ZERO);          // 800118E0
        addiu(ctx, V0, ZERO, 0x1000);               // 800118E4
        PSX_BRANCH(t, 800118EC, 0x800118E8u);
    }
PSX_LABEL(800118E8):
    PSX_BLOCK(800118E8, 1);
    addiu(ctx, V0, ZERO, 0xCCC);                    // 800118E8 vertical scale for 220 lines
PSX_LABEL(800118EC):
    PSX_BLOCK(800118EC, 14);
    sw(ctx, 0x800118ECu, V0, A0, 0x14);             // 800118EC view scale Y
    addiu(ctx, V0, ZERO, 512);                      // 800118F0
    sh(ctx, 0x800118F4u, V0, GP, 0xF8);             // 800118F4 screen width
    sh(ctx, 0x800118F8u, V0, A0, 0);                // 800118F8
    sh(ctx, 0x800118FCu, S0, GP, 0xE8);             // 800118FC screen height
    sh(ctx, 0x80011900u, S0, A0, 2);                // 80011900
    addiu(ctx, V0, ZERO, 1);                        // 80011904
    sw(ctx, 0x80011908u, V0, A0, 0x68);             // 80011908 wide-display flag
    addiu(ctx, V0, ZERO, 0x1000);                   // 8001190C
    sw(ctx, 0x80011910u, V0, A0, 0x18);             // 80011910 view scale Z
    sh(ctx, 0x80011914u, S1, A0, 4);                // 80011914 projection distance
    addiu(ctx, A1, A0, 0x10);                       // 80011918
    jal(ctx, 0x8001191Cu);                          // 8001191C the matrix's columns scaled
    addiu(ctx, A0, A0, 0x20);                       // 80011920
    PSX_CALL(0x8002E3E8u);
PSX_LABEL(80011924):
    PSX_BLOCK(80011924, 12);
    lui(ctx, S0, 0x8008);                           // 80011924
    addiu(ctx, S0, S0, -0x670);                     // 80011928 the display state block
    lh(ctx, V0, S0, 0);                             // 8001192C width and height read back
    lh(ctx, V1, S0, 2);                             // 80011930
    nop(ctx);                                       // 80011934
    srl(ctx, A0, V0, 31);                           // 80011938
    addu(ctx, A0, V0, A0);                          // 8001193C
    sra(ctx, A0, A0, 1);                            // 80011940 halved toward zero
    srl(ctx, A1, V1, 31);                           // 80011944
    addu(ctx, A1, V1, A1);                          // 80011948
    jal(ctx, 0x8001194Cu);                          // 8001194C GTE screen offset at the centre
    sra(ctx, A1, A1, 1);                            // 80011950
    PSX_CALL(0x8002E528u);
PSX_LABEL(80011954):
    PSX_BLOCK(80011954, 3);
    lh(ctx, A0, S0, 4);                             // 80011954
    jal(ctx, 0x80011958u);                          // 80011958 GTE projection distance
    nop(ctx);                                       // 8001195C
    PSX_CALL(0x8002E548u);
PSX_LABEL(80011960):
    PSX_BLOCK(80011960, 4);
    lh(ctx, V0, S0, 0xC);                           // 80011960 display-standard flag
    nop(ctx);                                       // 80011964
    {
        const bool t = bne(ctx, V0, ZERO);          // 80011968
        move(ctx, A0, ZERO);                        // 8001196C video mode 0 for a non-zero flag
        PSX_BRANCH(t, 80011974, 0x80011970u);
    }
PSX_LABEL(80011970):
    PSX_BLOCK(80011970, 1);
    addiu(ctx, A0, ZERO, 1);                        // 80011970 video mode 1 for flag 0
PSX_LABEL(80011974):
    PSX_BLOCK(80011974, 2);
    jal(ctx, 0x80011974u);                          // 80011974 video mode
    nop(ctx);                                       // 80011978
    PSX_CALL(0x80029DF8u);
PSX_LABEL(8001197C):
    PSX_BLOCK(8001197C, 2);
    jal(ctx, 0x8001197Cu);                          // 8001197C double-buffer environments
    nop(ctx);                                       // 80011980
    PSX_CALL(0x80011AC0u);
PSX_LABEL(80011984):
    PSX_BLOCK(80011984, 20);
    lui(ctx, S1, 0x8008);                           // 80011984
    addiu(ctx, S1, S1, 0x28C0);                     // 80011988 buffer 0's record
    addiu(ctx, V0, ZERO, 256);                      // 8001198C
    sh(ctx, 0x80011990u, V0, S1, 264);              // 80011990 output screen width, buffer 1 then 0
    sh(ctx, 0x80011994u, V0, S1, 0x68);             // 80011994
    addiu(ctx, V1, ZERO, 1);                        // 80011998
    sb(ctx, 0x8001199Cu, ZERO, S1, 184);            // 8001199C background clear
    sb(ctx, 0x800119A0u, ZERO, S1, 0x18);           // 800119A0
    sb(ctx, 0x800119A4u, V1, S1, 182);              // 800119A4 dither
    sb(ctx, 0x800119A8u, V1, S1, 0x16);             // 800119A8
    sb(ctx, 0x800119ACu, ZERO, S1, 183);            // 800119AC drawing into the displayed area
    sb(ctx, 0x800119B0u, ZERO, S1, 0x17);           // 800119B0
    sh(ctx, 0x800119B4u, ZERO, S1, 180);            // 800119B4 texture page
    sh(ctx, 0x800119B8u, ZERO, S1, 0x14);           // 800119B8
    sb(ctx, 0x800119BCu, ZERO, S1, 268);            // 800119BC interlace
    sb(ctx, 0x800119C0u, ZERO, S1, 0x6C);           // 800119C0
    sb(ctx, 0x800119C4u, ZERO, S1, 269);            // 800119C4 24-bit colour
    sb(ctx, 0x800119C8u, ZERO, S1, 0x6D);           // 800119C8
    jal(ctx, 0x800119CCu);                          // 800119CC buffer reset
    nop(ctx);                                       // 800119D0
    PSX_CALL(0x80011FB4u);
PSX_LABEL(800119D4):
    PSX_BLOCK(800119D4, 2);
    jal(ctx, 0x800119D4u);                          // 800119D4 wait for a vertical blank
    move(ctx, A0, ZERO);                            // 800119D8
    PSX_CALL(0x80029018u);
PSX_LABEL(800119DC):
    PSX_BLOCK(800119DC, 3);
    addiu(ctx, A0, S1, 0x5C);                       // 800119DC
    jal(ctx, 0x800119E0u);                          // 800119E0 buffer 0's display environment
    nop(ctx);                                       // 800119E4
    PSX_CALL(0x8002B454u);
PSX_LABEL(800119E8):
    PSX_BLOCK(800119E8, 2);
    jal(ctx, 0x800119E8u);                          // 800119E8 buffer 0's draw environment
    move(ctx, A0, S1);                              // 800119EC
    PSX_CALL(0x8002B288u);
PSX_LABEL(800119F0):
    PSX_BLOCK(800119F0, 5);
    lw(ctx, RA, SP, 24);                            // 800119F0
    lw(ctx, S1, SP, 20);                            // 800119F4
    lw(ctx, S0, SP, 16);                            // 800119F8
    {
        const u32 t = jr(ctx, RA);                  // 800119FC
        addiu(ctx, SP, SP, 32);                     // 80011A00
        PSX_JUMP_TO(t);
    }
}
