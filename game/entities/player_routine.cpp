// The player routine (0x8001D158), once per unpaused frame, no arguments.
// Sets the aim depth; a downed player only throws one explosion around him;
// the Select shortcut (when the game record enables it) asks for the stage
// clear. Otherwise the four directions ramp the aim speed, bank the view and
// move the aim point, which is projected and clamped to the screen with the
// pad motion toward a crossed edge taken back; the shoulder buttons start
// dashes. Unless the shot timer runs: the directions steer the player (with a
// sound once per gesture), the heat of mode 0 cools, Triangle cycles the fire
// mode and Cross fires the selected mode (two shot modes with their hit
// tests, or a bomb that downs every flyer in use). The frame end applies the
// lateral displacement within -2000..2000 and counts the shot timer down.
//
// Frame 0xA0: ra at 0x98, s3-s0 at 0x94-0x88, the effect kind at 0x10.
// s2 = the player block, s0 = the aim speed of the frame, s1 = the lateral
// displacement of the frame, s3 = the flyer record in the bomb loop.
#include "game/entities/entity_words.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entities;

// Steps the player by one frame, as a chain of labelled blocks that work on the MIPS registers and
// memory held in ctx. The aim half runs first and keeps its state in the player block at S2. The
// steering and firing half collects a sideways displacement in S1 and runs only when the shot
// timer is at 0 or below. Both halves meet at 8001DE7C, where S1 is applied, while the downed and
// Select paths leave early at 8001DF04. Steps that move things are scaled by the frame step, and
// the latches and timers in the GP area carry gestures over to the next frame.
PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001D158, 0xDCC) {
    // The entries are the addresses of labels further down, so control can come back into the
    // middle of the routine. A jal returns to its own address plus 8: the call at 8001D194 has its
    // delay slot at 8001D198 and continues at 8001D19C, which is in the list.
    PSX_GAME_ENTRY(8001D158) {
        PSX_RESUME_AT(8001D194);
        PSX_RESUME_AT(8001D19C);
        PSX_RESUME_AT(8001D1AC);
        PSX_RESUME_AT(8001D1B8);
        PSX_RESUME_AT(8001D1C8);
        PSX_RESUME_AT(8001D1D4);
        PSX_RESUME_AT(8001D1FC);
        PSX_RESUME_AT(8001D210);
        PSX_RESUME_AT(8001D228);
        PSX_RESUME_AT(8001D230);
        PSX_RESUME_AT(8001D23C);
        PSX_RESUME_AT(8001D24C);
        PSX_RESUME_AT(8001D264);
        PSX_RESUME_AT(8001D268);
        PSX_RESUME_AT(8001D294);
        PSX_RESUME_AT(8001D2A4);
        PSX_RESUME_AT(8001D2A8);
        PSX_RESUME_AT(8001D2B0);
        PSX_RESUME_AT(8001D2BC);
        PSX_RESUME_AT(8001D2C4);
        PSX_RESUME_AT(8001D2D0);
        PSX_RESUME_AT(8001D2D8);
        PSX_RESUME_AT(8001D2E4);
        PSX_RESUME_AT(8001D2EC);
        PSX_RESUME_AT(8001D2F8);
        PSX_RESUME_AT(8001D30C);
        PSX_RESUME_AT(8001D328);
        PSX_RESUME_AT(8001D32C);
        PSX_RESUME_AT(8001D344);
        PSX_RESUME_AT(8001D364);
        PSX_RESUME_AT(8001D370);
        PSX_RESUME_AT(8001D378);
        PSX_RESUME_AT(8001D384);
        PSX_RESUME_AT(8001D38C);
        PSX_RESUME_AT(8001D398);
        PSX_RESUME_AT(8001D3A0);
        PSX_RESUME_AT(8001D3AC);
        PSX_RESUME_AT(8001D3C0);
        PSX_RESUME_AT(8001D3C8);
        PSX_RESUME_AT(8001D3D4);
        PSX_RESUME_AT(8001D3F0);
        PSX_RESUME_AT(8001D404);
        PSX_RESUME_AT(8001D40C);
        PSX_RESUME_AT(8001D418);
        PSX_RESUME_AT(8001D430);
        PSX_RESUME_AT(8001D444);
        PSX_RESUME_AT(8001D44C);
        PSX_RESUME_AT(8001D458);
        PSX_RESUME_AT(8001D460);
        PSX_RESUME_AT(8001D468);
        PSX_RESUME_AT(8001D474);
        PSX_RESUME_AT(8001D478);
        PSX_RESUME_AT(8001D488);
        PSX_RESUME_AT(8001D49C);
        PSX_RESUME_AT(8001D4EC);
        PSX_RESUME_AT(8001D4F4);
        PSX_RESUME_AT(8001D508);
        PSX_RESUME_AT(8001D510);
        PSX_RESUME_AT(8001D520);
        PSX_RESUME_AT(8001D554);
        PSX_RESUME_AT(8001D55C);
        PSX_RESUME_AT(8001D574);
        PSX_RESUME_AT(8001D57C);
        PSX_RESUME_AT(8001D590);
        PSX_RESUME_AT(8001D598);
        PSX_RESUME_AT(8001D5B0);
        PSX_RESUME_AT(8001D5B8);
        PSX_RESUME_AT(8001D5CC);
        PSX_RESUME_AT(8001D5D4);
        PSX_RESUME_AT(8001D5E0);
        PSX_RESUME_AT(8001D5E8);
        PSX_RESUME_AT(8001D5FC);
        PSX_RESUME_AT(8001D60C);
        PSX_RESUME_AT(8001D614);
        PSX_RESUME_AT(8001D620);
        PSX_RESUME_AT(8001D628);
        PSX_RESUME_AT(8001D63C);
        PSX_RESUME_AT(8001D658);
        PSX_RESUME_AT(8001D668);
        PSX_RESUME_AT(8001D670);
        PSX_RESUME_AT(8001D680);
        PSX_RESUME_AT(8001D690);
        PSX_RESUME_AT(8001D694);
        PSX_RESUME_AT(8001D6A4);
        PSX_RESUME_AT(8001D6B4);
        PSX_RESUME_AT(8001D6BC);
        PSX_RESUME_AT(8001D6CC);
        PSX_RESUME_AT(8001D6DC);
        PSX_RESUME_AT(8001D6E0);
        PSX_RESUME_AT(8001D6F0);
        PSX_RESUME_AT(8001D728);
        PSX_RESUME_AT(8001D730);
        PSX_RESUME_AT(8001D73C);
        PSX_RESUME_AT(8001D744);
        PSX_RESUME_AT(8001D750);
        PSX_RESUME_AT(8001D760);
        PSX_RESUME_AT(8001D768);
        PSX_RESUME_AT(8001D774);
        PSX_RESUME_AT(8001D77C);
        PSX_RESUME_AT(8001D788);
        PSX_RESUME_AT(8001D8F4);
        PSX_RESUME_AT(8001D904);
        PSX_RESUME_AT(8001D908);
        PSX_RESUME_AT(8001D910);
        PSX_RESUME_AT(8001D91C);
        PSX_RESUME_AT(8001D92C);
        PSX_RESUME_AT(8001D934);
        PSX_RESUME_AT(8001D940);
        PSX_RESUME_AT(8001D950);
        PSX_RESUME_AT(8001D958);
        PSX_RESUME_AT(8001D96C);
        PSX_RESUME_AT(8001D974);
        PSX_RESUME_AT(8001D988);
        PSX_RESUME_AT(8001D990);
        PSX_RESUME_AT(8001D9A8);
        PSX_RESUME_AT(8001D9B0);
        PSX_RESUME_AT(8001D9BC);
        PSX_RESUME_AT(8001D9CC);
        PSX_RESUME_AT(8001D9D4);
        PSX_RESUME_AT(8001D9E8);
        PSX_RESUME_AT(8001D9F0);
        PSX_RESUME_AT(8001DA04);
        PSX_RESUME_AT(8001DA0C);
        PSX_RESUME_AT(8001DA24);
        PSX_RESUME_AT(8001DA2C);
        PSX_RESUME_AT(8001DA38);
        PSX_RESUME_AT(8001DA48);
        PSX_RESUME_AT(8001DA50);
        PSX_RESUME_AT(8001DA64);
        PSX_RESUME_AT(8001DA6C);
        PSX_RESUME_AT(8001DA80);
        PSX_RESUME_AT(8001DA88);
        PSX_RESUME_AT(8001DA9C);
        PSX_RESUME_AT(8001DAB4);
        PSX_RESUME_AT(8001DABC);
        PSX_RESUME_AT(8001DAC8);
        PSX_RESUME_AT(8001DAD8);
        PSX_RESUME_AT(8001DAE0);
        PSX_RESUME_AT(8001DAF4);
        PSX_RESUME_AT(8001DAFC);
        PSX_RESUME_AT(8001DB10);
        PSX_RESUME_AT(8001DB18);
        PSX_RESUME_AT(8001DB2C);
        PSX_RESUME_AT(8001DB68);
        PSX_RESUME_AT(8001DB78);
        PSX_RESUME_AT(8001DB90);
        PSX_RESUME_AT(8001DB98);
        PSX_RESUME_AT(8001DBA4);
        PSX_RESUME_AT(8001DBA8);
        PSX_RESUME_AT(8001DBB0);
        PSX_RESUME_AT(8001DBBC);
        PSX_RESUME_AT(8001DBCC);
        PSX_RESUME_AT(8001DC04);
        PSX_RESUME_AT(8001DC0C);
        PSX_RESUME_AT(8001DC18);
        PSX_RESUME_AT(8001DC2C);
        PSX_RESUME_AT(8001DC40);
        PSX_RESUME_AT(8001DC54);
        PSX_RESUME_AT(8001DC64);
        PSX_RESUME_AT(8001DC78);
        PSX_RESUME_AT(8001DC80);
        PSX_RESUME_AT(8001DC88);
        PSX_RESUME_AT(8001DC90);
        PSX_RESUME_AT(8001DC98);
        PSX_RESUME_AT(8001DCAC);
        PSX_RESUME_AT(8001DCB4);
        PSX_RESUME_AT(8001DCC8);
        PSX_RESUME_AT(8001DCFC);
        PSX_RESUME_AT(8001DD04);
        PSX_RESUME_AT(8001DD0C);
        PSX_RESUME_AT(8001DD14);
        PSX_RESUME_AT(8001DD2C);
        PSX_RESUME_AT(8001DD34);
        PSX_RESUME_AT(8001DD4C);
        PSX_RESUME_AT(8001DD74);
        PSX_RESUME_AT(8001DD7C);
        PSX_RESUME_AT(8001DD84);
        PSX_RESUME_AT(8001DD94);
        PSX_RESUME_AT(8001DDBC);
        PSX_RESUME_AT(8001DDCC);
        PSX_RESUME_AT(8001DDE8);
        PSX_RESUME_AT(8001DDF4);
        PSX_RESUME_AT(8001DE04);
        PSX_RESUME_AT(8001DE7C);
        PSX_RESUME_AT(8001DE94);
        PSX_RESUME_AT(8001DEA0);
        PSX_RESUME_AT(8001DEB8);
        PSX_RESUME_AT(8001DEC4);
        PSX_RESUME_AT(8001DEE4);
        PSX_RESUME_AT(8001DF04);
        // The first instruction of the routine is the default, so a normal call from outside
        // starts here with the stack frame still to be built.
        PSX_RESUME_DEFAULT(8001D158);
    }
    // The second argument matches the number of instruction words in the block, delay slot and
    // nops included: 8001D158 through 8001D190 is 15 words. It has to change together with the
    // block's contents.
    PSX_BLOCK(8001D158, 15);
    // S2, S3, S1 and S0 are callee-saved in the MIPS convention, so the caller's values go to the
    // stack before the routine loads its own. That same rule lets S0 to S3 keep their values here
    // across the calls to kButton, kRandom, kSound and the others.
    addiu(ctx, SP, SP, -0xA0);                          // 8001D158 frame 0xA0
    sw(ctx, 0x8001D15Cu, S2, SP, 0x90);                 // 8001D15C
    lui(ctx, S2, hi(kPlayer));                          // 8001D160
    addiu(ctx, S2, S2, lo(kPlayer));                    // 8001D164 the player block
    sw(ctx, 0x8001D168u, RA, SP, 0x98);                 // 8001D168
    sw(ctx, 0x8001D16Cu, S3, SP, 0x94);                 // 8001D16C
    sw(ctx, 0x8001D170u, S1, SP, 0x8C);                 // 8001D170
    sw(ctx, 0x8001D174u, S0, SP, 0x88);                 // 8001D174
    lhu(ctx, V0, S2, kPlZ);                             // 8001D178 player z
    lh(ctx, V1, S2, kPlDown);                           // 8001D17C player down
    // The aim depth is rewritten on each run, before the downed test, so it follows the player's z
    // even on frames that leave early. The sum is stored as 16 bits, which is why the unsigned
    // load of z serves as well as a signed one.
    addiu(ctx, V0, V0, 0x1194);                         // 8001D180
    sh(ctx, 0x8001D184u, V0, S2, kPlAimZ);              // 8001D184 aim z = player z + 4500
    move(ctx, S1, ZERO);                                // 8001D188
    {
        // The condition is captured in t before the delay slot instruction runs, and the jump is
        // taken after it. This split is kept at each branch, so a delay slot may overwrite the
        // tested register without changing the decision.
        const bool t = beq(ctx, V1, ZERO);              // 8001D18C
        nop(ctx);                                       // 8001D190
        PSX_BRANCH(t, 8001D210, 0x8001D194u);
    }
    // down_burst: a downed player: one explosion around him
PSX_LABEL(8001D194):
    PSX_BLOCK(8001D194, 2);
    // Five random numbers are drawn in a row. V0 carries each result into the following block,
    // where it is masked and used before or in the delay slot of the next call, since that call
    // replaces V0.
    jal(ctx, 0x8001D194u);                              // 8001D194
    nop(ctx);                                           // 8001D198
    PSX_CALL(kRandom);
PSX_LABEL(8001D19C):
    PSX_BLOCK(8001D19C, 4);
    lh(ctx, S0, S2, kPlX);                              // 8001D19C
    andi(ctx, V0, V0, 0x3FF);                           // 8001D1A0
    jal(ctx, 0x8001D1A4u);                              // 8001D1A4
    // This subtraction sits in the delay slot of the second jal, so it still uses the first random
    // number. S0 then holds the partial x across the call.
    subu(ctx, S0, S0, V0);                              // 8001D1A8 x - (r1 & 0x3FF)
    PSX_CALL(kRandom);
PSX_LABEL(8001D1AC):
    PSX_BLOCK(8001D1AC, 3);
    andi(ctx, V0, V0, 0x7FF);                           // 8001D1AC
    jal(ctx, 0x8001D1B0u);                              // 8001D1B0
    // The two draws together give an x from 1023 below to 2047 above the player's. With r1 = 0x5FF
    // and r2 = 0x900 the masks leave 511 and 256, so the explosion lies at x - 511 + 256 = x -
    // 255.
    addu(ctx, S0, S0, V0);                              // 8001D1B4 + (r2 & 0x7FF)
    PSX_CALL(kRandom);
PSX_LABEL(8001D1B8):
    PSX_BLOCK(8001D1B8, 4);
    // S1 is borrowed for the y of the explosion here. That does no harm to the displacement it
    // holds elsewhere, because the dash step sets S1 again before it is applied, and the downed
    // exit skips the applying altogether.
    lh(ctx, S1, S2, kPlY);                              // 8001D1B8
    andi(ctx, V0, V0, 0x1FF);                           // 8001D1BC
    jal(ctx, 0x8001D1C0u);                              // 8001D1C0
    subu(ctx, S1, S1, V0);                              // 8001D1C4 y - (r3 & 0x1FF)
    PSX_CALL(kRandom);
PSX_LABEL(8001D1C8):
    PSX_BLOCK(8001D1C8, 3);
    andi(ctx, V0, V0, 0x3FF);                           // 8001D1C8
    jal(ctx, 0x8001D1CCu);                              // 8001D1CC
    // The y offset runs from -511 to +1023, built in the same two steps as x but with masks half
    // as wide.
    addu(ctx, S1, S1, V0);                              // 8001D1D0 + (r4 & 0x3FF)
    PSX_CALL(kRandom);
PSX_LABEL(8001D1D4):
    PSX_BLOCK(8001D1D4, 10);
    lh(ctx, V1, S2, kPlZ);                              // 8001D1D4
    andi(ctx, V0, V0, 0xFF);                            // 8001D1D8
    addu(ctx, V1, V1, V0);                              // 8001D1DC
    // The z offset is one-sided, from 150 to 405, so the explosion has a z larger than the
    // player's by at least 150.
    addiu(ctx, A2, V1, 150);                            // 8001D1E0 z + 150 + (r5 & 0xFF)
    move(ctx, A0, S0);                                  // 8001D1E4
    move(ctx, A1, S1);                                  // 8001D1E8
    li(ctx, A3, 1);                                     // 8001D1EC
    li(ctx, V0, 30);                                    // 8001D1F0
    jal(ctx, 0x8001D1F4u);                              // 8001D1F4 one effect of kind 30
    // The first four arguments travel in A0 to A3 and the fifth goes on the stack at SP + 0x10, as
    // the MIPS calling convention has it. The store is in the delay slot, so it is done before the
    // callee starts.
    sw(ctx, 0x8001D1F8u, V0, SP, 0x10);                 // 8001D1F8
    PSX_CALL(kEffect);
PSX_LABEL(8001D1FC):
    PSX_BLOCK(8001D1FC, 5);
    // A downed player runs on through these nops into the Select test, so the stage-clear shortcut
    // is still polled while he is down. The steps that follow it are closed to him by the second
    // downed test at 8001D294.
    nop(ctx);                                           // 8001D1FC
    nop(ctx);                                           // 8001D200
    nop(ctx);                                           // 8001D204
    nop(ctx);                                           // 8001D208
    nop(ctx);                                           // 8001D20C
    // select_test: the Select shortcut
PSX_LABEL(8001D210):
    PSX_BLOCK(8001D210, 6);
    // kGameRecord holds a pointer, so two loads are needed: the record's address first, then the
    // enable word inside it. The nop after a load fills the MIPS load delay slot, in which the
    // loaded register can't yet be used.
    lw(ctx, V0, GP, gp_off(kGameRecord));               // 8001D210
    nop(ctx);                                           // 8001D214
    lw(ctx, V0, V0, kSelectClearEnable);                // 8001D218
    nop(ctx);                                           // 8001D21C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D220
        nop(ctx);                                       // 8001D224
        PSX_BRANCH(t, 8001D294, 0x8001D228u);
    }
PSX_LABEL(8001D228):
    PSX_BLOCK(8001D228, 2);
    jal(ctx, 0x8001D228u);                              // 8001D228
    // The button mask is loaded in the delay slot, which runs before the callee. The other kButton
    // calls in the routine pass their mask in A0 the same way.
    li(ctx, A0, 0x100);                                 // 8001D22C Select
    PSX_CALL(kButton);
PSX_LABEL(8001D230):
    PSX_BLOCK(8001D230, 3);
    // Just the low 16 bits of the kButton result decide, and a nonzero value counts as held. The
    // upper half is masked off before each such test.
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D230
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D234
        nop(ctx);                                       // 8001D238
        PSX_BRANCH(t, 8001D294, 0x8001D23Cu);
    }
PSX_LABEL(8001D23C):
    PSX_BLOCK(8001D23C, 4);
    lw(ctx, V0, GP, gp_off(kOutcomeTimer));             // 8001D23C
    nop(ctx);                                           // 8001D240
    {
        // A timer above 0 keeps a held Select from starting the outcome again on each frame, so
        // the countdown isn't pushed back to 0x200. The delay slot puts 0x200 into V0 on both
        // paths, but the taken path reloads V0 at 8001D294 before using it.
        const bool t = bgtz(ctx, V0);                   // 8001D244 an outcome already pending
        li(ctx, V0, 0x200);                             // 8001D248
        PSX_BRANCH(t, 8001D294, 0x8001D24Cu);
    }
PSX_LABEL(8001D24C):
    PSX_BLOCK(8001D24C, 6);
    sw(ctx, 0x8001D24Cu, V0, GP, gp_off(kOutcomeTimer)); // 8001D24C
    lw(ctx, V0, GP, gp_off(kStage));                    // 8001D250
    nop(ctx);                                           // 8001D254
    // The comparison gives 1 for stages below 13. Stage 12 takes the branch with V1 = 3 from the
    // delay slot, while stage 13 falls through and has V1 replaced by 4. Either way V1 holds the
    // outcome when 8001D268 stores it.
    slti(ctx, V0, V0, 13);                              // 8001D258
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D25C
        li(ctx, V1, 3);                                 // 8001D260 stage clear
        PSX_BRANCH(t, 8001D268, 0x8001D264u);
    }
PSX_LABEL(8001D264):
    PSX_BLOCK(8001D264, 1);
    li(ctx, V1, 4);                                     // 8001D264 stage clear at stage 13 or later
    // select_outcome
PSX_LABEL(8001D268):
    PSX_BLOCK(8001D268, 9);
    // Outcome, message timer, message index and colour are set together with the outcome timer
    // stored above. The message timer starts at 2048, four times the 512 of the outcome timer.
    sw(ctx, 0x8001D268u, V1, GP, gp_off(kOutcome));     // 8001D268
    li(ctx, V0, 0x800);                                 // 8001D26C
    sw(ctx, 0x8001D270u, V0, GP, gp_off(kMessageTimer)); // 8001D270
    li(ctx, V0, 2);                                     // 8001D274
    sw(ctx, 0x8001D278u, V0, GP, gp_off(kMessageIndex)); // 8001D278
    lui(ctx, V0, 0x40);                                 // 8001D27C
    // The colour word is built in two halves, since an immediate has 16 bits: lui gives 0x00400000
    // and ori adds 0x8080 below it.
    ori(ctx, V0, V0, 0x8080);                           // 8001D280
    j(ctx);                                             // 8001D284
    sw(ctx, 0x8001D288u, V0, GP, gp_off(kMessageColour)); // 8001D288 0x00408080
    // The frame on which the shortcut fires ends here, without aim motion, steering, shots or a
    // shot timer count. On the next frame the outcome timer test sends control to 8001D294
    // instead, so the player goes on moving while the outcome is pending.
    PSX_GOTO(8001DF04);
    // down_exit
PSX_LABEL(8001D294):
    PSX_BLOCK(8001D294, 4);
    // The flag is read again because V1 from the entry block doesn't survive the calls above. A
    // downed player leaves through the frame return, so his aim, dash, displacement and shot timer
    // stay frozen at their last values.
    lh(ctx, V0, S2, kPlDown);                           // 8001D294
    nop(ctx);                                           // 8001D298
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D29C
        nop(ctx);                                       // 8001D2A0
        PSX_BRANCH(t, 8001DF04, 0x8001D2A4u);
    }
PSX_LABEL(8001D2A4):
    PSX_BLOCK(8001D2A4, 1);
    nop(ctx);                                           // 8001D2A4
    // ramp_test: speed ramp: any direction held?
PSX_LABEL(8001D2A8):
    PSX_BLOCK(8001D2A8, 2);
    // The four tests form an OR: the first three jump to ramp_held as soon as a direction is down,
    // and the last one jumps to ramp_none if it isn't. Diagonals thus ramp no faster than a single
    // direction.
    jal(ctx, 0x8001D2A8u);                              // 8001D2A8
    ori(ctx, A0, ZERO, 0x8000);                         // 8001D2AC Left
    PSX_CALL(kButton);
PSX_LABEL(8001D2B0):
    PSX_BLOCK(8001D2B0, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D2B0
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D2B4
        nop(ctx);                                       // 8001D2B8
        PSX_BRANCH(t, 8001D2F8, 0x8001D2BCu);
    }
PSX_LABEL(8001D2BC):
    PSX_BLOCK(8001D2BC, 2);
    jal(ctx, 0x8001D2BCu);                              // 8001D2BC
    li(ctx, A0, 0x2000);                                // 8001D2C0 Right
    PSX_CALL(kButton);
PSX_LABEL(8001D2C4):
    PSX_BLOCK(8001D2C4, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D2C4
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D2C8
        nop(ctx);                                       // 8001D2CC
        PSX_BRANCH(t, 8001D2F8, 0x8001D2D0u);
    }
PSX_LABEL(8001D2D0):
    PSX_BLOCK(8001D2D0, 2);
    jal(ctx, 0x8001D2D0u);                              // 8001D2D0
    li(ctx, A0, 0x4000);                                // 8001D2D4 Down
    PSX_CALL(kButton);
PSX_LABEL(8001D2D8):
    PSX_BLOCK(8001D2D8, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D2D8
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D2DC
        nop(ctx);                                       // 8001D2E0
        PSX_BRANCH(t, 8001D2F8, 0x8001D2E4u);
    }
PSX_LABEL(8001D2E4):
    PSX_BLOCK(8001D2E4, 2);
    jal(ctx, 0x8001D2E4u);                              // 8001D2E4
    li(ctx, A0, 0x1000);                                // 8001D2E8 Up
    PSX_CALL(kButton);
PSX_LABEL(8001D2EC):
    PSX_BLOCK(8001D2EC, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D2EC
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D2F0
        nop(ctx);                                       // 8001D2F4
        PSX_BRANCH(t, 8001D328, 0x8001D2F8u);
    }
    // ramp_held
PSX_LABEL(8001D2F8):
    PSX_BLOCK(8001D2F8, 5);
    // The limit is tested before the addition, so the speed can end above 100. At step 1 it climbs
    // 5 a frame and stops at 100 after 20 frames; at step 3 it goes from 90 to 105 and then holds.
    lw(ctx, V0, GP, gp_off(kAimSpeed));                 // 8001D2F8
    nop(ctx);                                           // 8001D2FC
    slti(ctx, V0, V0, 100);                             // 8001D300
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D304
        nop(ctx);                                       // 8001D308
        PSX_BRANCH(t, 8001D32C, 0x8001D30Cu);
    }
PSX_LABEL(8001D30C):
    PSX_BLOCK(8001D30C, 7);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001D30C
    lw(ctx, V0, GP, gp_off(kAimSpeed));                 // 8001D310
    // The product 5 x step is made as (step << 2) + step. For step 2 that is 8 + 2 = 10.
    sll(ctx, A0, V1, 2);                                // 8001D314
    addu(ctx, A0, A0, V1);                              // 8001D318
    addu(ctx, V0, V0, A0);                              // 8001D31C + 5 x step
    j(ctx);                                             // 8001D320
    sw(ctx, 0x8001D324u, V0, GP, gp_off(kAimSpeed));    // 8001D324
    PSX_GOTO(8001D32C);
    // ramp_none
PSX_LABEL(8001D328):
    PSX_BLOCK(8001D328, 1);
    // Letting go of all four directions drops the speed to 0 at once, so the next press starts
    // slowly again. Changing from one direction to another without a gap keeps the speed reached
    // so far.
    sw(ctx, 0x8001D328u, ZERO, GP, gp_off(kAimSpeed));  // 8001D328
    // ramp_done
PSX_LABEL(8001D32C):
    PSX_BLOCK(8001D32C, 6);
    // S0 keeps this speed through the button calls below, where it becomes the aim velocity with
    // either sign. It stays valid until the bomb code takes S0 over as its end pointer.
    lw(ctx, S0, GP, gp_off(kAimSpeed));                 // 8001D32C s = the aim speed
    // Both velocities are cleared before the direction tests, so an axis without a held direction
    // contributes no pad motion this frame. The tests below write a velocity only when their
    // button is down.
    sh(ctx, 0x8001D330u, ZERO, S2, kPlAimVelX);         // 8001D330
    sh(ctx, 0x8001D334u, ZERO, S2, kPlAimVelY);         // 8001D334
    lw(ctx, A0, GP, gp_off(kFrameCounter));             // 8001D338
    jal(ctx, 0x8001D33Cu);                              // 8001D33C
    sll(ctx, A0, A0, 3);                                // 8001D340 sine(counter x 8)
    PSX_CALL(kSine);
PSX_LABEL(8001D344):
    PSX_BLOCK(8001D344, 8);
    // The shifts scale the sine by 16/4096: a result of 4096 becomes 65536 and then 16, and 2048
    // becomes 8. The right shift is arithmetic, so negative values keep their sign and round
    // downwards.
    sll(ctx, V0, V0, 4);                                // 8001D344
    sra(ctx, V0, V0, 12);                               // 8001D348 sway -16..16
    lw(ctx, V1, GP, gp_off(kBank));                     // 8001D34C
    nop(ctx);                                           // 8001D350
    addu(ctx, V0, V1, V0);                              // 8001D354
    // The sway goes into the tilt alone and isn't added to the stored bank, which would otherwise
    // drift from frame to frame. The bank read here is the one left by the previous frame, as the
    // return and steering of the bank come later.
    sw(ctx, 0x8001D358u, V0, GP, gp_off(kViewTilt));    // 8001D358 tilt = bank + sway
    jal(ctx, 0x8001D35Cu);                              // 8001D35C
    ori(ctx, A0, ZERO, 0x8000);                         // 8001D360 bank return: Left
    // The bank returns only when all four directions are up, so each of these tests jumps past the
    // return if its button is held. With just Up or Down held the bank neither returns nor grows
    // and keeps its value.
    PSX_CALL(kButton);
PSX_LABEL(8001D364):
    PSX_BLOCK(8001D364, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D364
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D368
        nop(ctx);                                       // 8001D36C
        PSX_BRANCH(t, 8001D3C0, 0x8001D370u);
    }
PSX_LABEL(8001D370):
    PSX_BLOCK(8001D370, 2);
    jal(ctx, 0x8001D370u);                              // 8001D370
    li(ctx, A0, 0x2000);                                // 8001D374 Right
    PSX_CALL(kButton);
PSX_LABEL(8001D378):
    PSX_BLOCK(8001D378, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D378
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D37C
        nop(ctx);                                       // 8001D380
        PSX_BRANCH(t, 8001D3C0, 0x8001D384u);
    }
PSX_LABEL(8001D384):
    PSX_BLOCK(8001D384, 2);
    jal(ctx, 0x8001D384u);                              // 8001D384
    li(ctx, A0, 0x1000);                                // 8001D388 Up
    PSX_CALL(kButton);
PSX_LABEL(8001D38C):
    PSX_BLOCK(8001D38C, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D38C
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D390
        nop(ctx);                                       // 8001D394
        PSX_BRANCH(t, 8001D3C0, 0x8001D398u);
    }
PSX_LABEL(8001D398):
    PSX_BLOCK(8001D398, 2);
    jal(ctx, 0x8001D398u);                              // 8001D398
    li(ctx, A0, 0x4000);                                // 8001D39C Down
    PSX_CALL(kButton);
PSX_LABEL(8001D3A0):
    PSX_BLOCK(8001D3A0, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D3A0
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D3A4
        nop(ctx);                                       // 8001D3A8
        PSX_BRANCH(t, 8001D3C0, 0x8001D3ACu);
    }
PSX_LABEL(8001D3AC):
    PSX_BLOCK(8001D3AC, 5);
    lw(ctx, V0, GP, gp_off(kBank));                     // 8001D3AC
    // Clearing the latch here is what ends a gesture: as long as one direction stays held, moving
    // on to another doesn't play the steering sound again. A shot clears it as well.
    sw(ctx, 0x8001D3B0u, ZERO, GP, gp_off(kSteerLatch)); // 8001D3B0 no direction: the steering sound re-arms
    // A sixteenth of the bank is removed per frame, without the frame step. The arithmetic shift
    // rounds downwards: 100 loses 6 and becomes 94, -100 gains 7 and becomes -93. A positive bank
    // comes to rest at 15, where the shift gives 0, while a negative one reaches 0, since -1 >> 4
    // is still -1.
    sra(ctx, V1, V0, 4);                                // 8001D3B4
    subu(ctx, V0, V0, V1);                              // 8001D3B8
    sw(ctx, 0x8001D3BCu, V0, GP, gp_off(kBank));        // 8001D3BC bank -= bank >> 4
    // bank_done
PSX_LABEL(8001D3C0):
    PSX_BLOCK(8001D3C0, 2);
    jal(ctx, 0x8001D3C0u);                              // 8001D3C0
    ori(ctx, A0, ZERO, 0x8000);                         // 8001D3C4 Left
    PSX_CALL(kButton);
PSX_LABEL(8001D3C8):
    PSX_BLOCK(8001D3C8, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D3C8
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D3CC
        nop(ctx);                                       // 8001D3D0
        PSX_BRANCH(t, 8001D404, 0x8001D3D4u);
    }
PSX_LABEL(8001D3D4):
    PSX_BLOCK(8001D3D4, 7);
    // The velocity is set before the bank limit is tested, so a fully banked view doesn't stop the
    // aim point from moving.
    subu(ctx, V0, ZERO, S0);                            // 8001D3D4
    sh(ctx, 0x8001D3D8u, V0, S2, kPlAimVelX);           // 8001D3D8 -s
    lw(ctx, V0, GP, gp_off(kBank));                     // 8001D3DC
    nop(ctx);                                           // 8001D3E0
    // The bank grows while it is 99 or less, and the test precedes the addition. At step 2 a bank
    // of 98 becomes 102 and then stays there while Left is held.
    slti(ctx, V0, V0, 100);                             // 8001D3E4
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D3E8
        nop(ctx);                                       // 8001D3EC
        PSX_BRANCH(t, 8001D404, 0x8001D3F0u);
    }
PSX_LABEL(8001D3F0):
    PSX_BLOCK(8001D3F0, 5);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001D3F0
    lw(ctx, V0, GP, gp_off(kBank));                     // 8001D3F4
    sll(ctx, V1, V1, 1);                                // 8001D3F8
    addu(ctx, V0, V0, V1);                              // 8001D3FC
    sw(ctx, 0x8001D400u, V0, GP, gp_off(kBank));        // 8001D400 bank += 2 x step
    // dir_right
PSX_LABEL(8001D404):
    PSX_BLOCK(8001D404, 2);
    jal(ctx, 0x8001D404u);                              // 8001D404
    li(ctx, A0, 0x2000);                                // 8001D408 Right
    PSX_CALL(kButton);
PSX_LABEL(8001D40C):
    PSX_BLOCK(8001D40C, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D40C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D410
        nop(ctx);                                       // 8001D414
        PSX_BRANCH(t, 8001D444, 0x8001D418u);
    }
PSX_LABEL(8001D418):
    PSX_BLOCK(8001D418, 6);
    // Right is tested after Left and overwrites its velocity, so with both held the aim moves
    // right. The bank changes of the two cancel out as long as neither limit is reached.
    sh(ctx, 0x8001D418u, S0, S2, kPlAimVelX);           // 8001D418 s
    lw(ctx, V0, GP, gp_off(kBank));                     // 8001D41C
    nop(ctx);                                           // 8001D420
    // This mirrors the limit of the left side: -99 still lets the bank move and -100 stops it,
    // just as 99 and 100 do for Left. The sense of the branch is reversed because the comparison
    // is true beyond the limit.
    slti(ctx, V0, V0, -99);                             // 8001D424
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D428
        nop(ctx);                                       // 8001D42C
        PSX_BRANCH(t, 8001D444, 0x8001D430u);
    }
PSX_LABEL(8001D430):
    PSX_BLOCK(8001D430, 5);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001D430
    lw(ctx, V0, GP, gp_off(kBank));                     // 8001D434
    sll(ctx, V1, V1, 1);                                // 8001D438
    subu(ctx, V0, V0, V1);                              // 8001D43C
    sw(ctx, 0x8001D440u, V0, GP, gp_off(kBank));        // 8001D440 bank -= 2 x step
    // dir_up
PSX_LABEL(8001D444):
    PSX_BLOCK(8001D444, 2);
    jal(ctx, 0x8001D444u);                              // 8001D444
    li(ctx, A0, 0x1000);                                // 8001D448 Up
    PSX_CALL(kButton);
PSX_LABEL(8001D44C):
    PSX_BLOCK(8001D44C, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D44C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D450
        nop(ctx);                                       // 8001D454
        PSX_BRANCH(t, 8001D460, 0x8001D458u);
    }
PSX_LABEL(8001D458):
    PSX_BLOCK(8001D458, 2);
    // Up gives a negative velocity, since y grows downwards here. As with Left and Right, the
    // later test wins: Down, held together with Up, overwrites this value.
    subu(ctx, V0, ZERO, S0);                            // 8001D458
    sh(ctx, 0x8001D45Cu, V0, S2, kPlAimVelY);           // 8001D45C -s
    // dir_down
PSX_LABEL(8001D460):
    PSX_BLOCK(8001D460, 2);
    jal(ctx, 0x8001D460u);                              // 8001D460
    li(ctx, A0, 0x4000);                                // 8001D464 Down
    PSX_CALL(kButton);
PSX_LABEL(8001D468):
    PSX_BLOCK(8001D468, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D468
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D46C
        nop(ctx);                                       // 8001D470
        PSX_BRANCH(t, 8001D478, 0x8001D474u);
    }
PSX_LABEL(8001D474):
    PSX_BLOCK(8001D474, 1);
    sh(ctx, 0x8001D474u, S0, S2, kPlAimVelY);           // 8001D474 s
    // dash_carry
PSX_LABEL(8001D478):
    PSX_BLOCK(8001D478, 4);
    // The carry uses the timer and velocity left by the previous frame, because dashes are started
    // and slowed further down. A dash begun on this frame therefore moves the aim point from the
    // next one on.
    lh(ctx, V0, S2, kPlDashTimer);                      // 8001D478
    nop(ctx);                                           // 8001D47C
    {
        const bool t = blez(ctx, V0);                   // 8001D480
        nop(ctx);                                       // 8001D484
        PSX_BRANCH(t, 8001D49C, 0x8001D488u);
    }
PSX_LABEL(8001D488):
    PSX_BLOCK(8001D488, 5);
    lhu(ctx, V0, S2, kPlAimX);                          // 8001D488
    lhu(ctx, V1, S2, kPlDashVel);                       // 8001D48C
    nop(ctx);                                           // 8001D490
    addu(ctx, V0, V0, V1);                              // 8001D494
    // The dash part is added to aim x apart from the pad velocity. The edge handling below takes
    // back the pad part alone, so what the dash adds here stays in aim x.
    sh(ctx, 0x8001D498u, V0, S2, kPlAimX);              // 8001D498 a running dash carries the aim point
    // aim_motion
PSX_LABEL(8001D49C):
    PSX_BLOCK(8001D49C, 20);
    // The frame step is held in A0 for both axes. It has to be loaded again after the projection
    // call, which takes its own argument in A0.
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001D49C
    lh(ctx, V0, S2, kPlAimVelX);                        // 8001D4A0
    nop(ctx);                                           // 8001D4A4
    mult(ctx, V0, A0);                                  // 8001D4A8
    lhu(ctx, V1, S2, kPlAimX);                          // 8001D4AC
    // mflo fetches the low 32 bits of the product, and the store keeps 16 of them. With velocity
    // -100 and step 2 the product is -200, which is added to the old aim x.
    mflo(ctx, V0);                                      // 8001D4B0
    addu(ctx, V0, V1, V0);                              // 8001D4B4
    sh(ctx, 0x8001D4B8u, V0, S2, kPlAimX);              // 8001D4B8 aim x += vel x x step
    lh(ctx, V0, S2, kPlAimVelY);                        // 8001D4BC
    nop(ctx);                                           // 8001D4C0
    mult(ctx, V0, A0);                                  // 8001D4C4
    lhu(ctx, V1, S2, kPlAimY);                          // 8001D4C8
    mflo(ctx, V0);                                      // 8001D4CC
    addu(ctx, V0, V1, V0);                              // 8001D4D0
    sh(ctx, 0x8001D4D4u, V0, S2, kPlAimY);              // 8001D4D4 aim y += vel y x step
    // The two shifts sign-extend the halfword just stored, so the limit test sees the same value
    // that a fresh signed load would give, even if the sum left the 16-bit range.
    sll(ctx, V0, V0, 16);                               // 8001D4D8
    sra(ctx, V0, V0, 16);                               // 8001D4DC
    slti(ctx, V0, V0, -3000);                           // 8001D4E0
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D4E4
        li(ctx, V0, -3000);                             // 8001D4E8
        PSX_BRANCH(t, 8001D4F4, 0x8001D4ECu);
    }
PSX_LABEL(8001D4EC):
    PSX_BLOCK(8001D4EC, 2);
    // The velocity is cleared along with the clamp. Without that, the edge step below would find a
    // negative velocity at the top edge and subtract motion that the clamp had already cut short.
    sh(ctx, 0x8001D4ECu, V0, S2, kPlAimY);              // 8001D4EC
    sh(ctx, 0x8001D4F0u, ZERO, S2, kPlAimVelY);         // 8001D4F0
    // aim_low
PSX_LABEL(8001D4F4):
    PSX_BLOCK(8001D4F4, 5);
    lh(ctx, V0, S2, kPlAimY);                           // 8001D4F4
    nop(ctx);                                           // 8001D4F8
    // Aim y may be 500 but not more: 500 gives 1 and skips the clamp, 501 gives 0 and is set back
    // to 500. Aim x has no such limit in world units and is held by the screen edges only.
    slti(ctx, V0, V0, 501);                             // 8001D4FC
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D500
        li(ctx, V0, 500);                               // 8001D504
        PSX_BRANCH(t, 8001D510, 0x8001D508u);
    }
PSX_LABEL(8001D508):
    PSX_BLOCK(8001D508, 2);
    sh(ctx, 0x8001D508u, V0, S2, kPlAimY);              // 8001D508
    sh(ctx, 0x8001D50Cu, ZERO, S2, kPlAimVelY);         // 8001D50C
    // aim_project
PSX_LABEL(8001D510):
    PSX_BLOCK(8001D510, 4);
    // A0 points at the aim x field inside the player block, not at a copy, and A1 at the place for
    // the result. The call must come after the motion and the y limits so that the screen position
    // belongs to this frame's aim point.
    addiu(ctx, A0, S2, kPlAimX);                        // 8001D510
    lui(ctx, A1, hi(kScreenPoint));                     // 8001D514
    jal(ctx, 0x8001D518u);                              // 8001D518
    addiu(ctx, A1, A1, lo(kScreenPoint));               // 8001D51C project the aim point
    PSX_CALL(kProject);
PSX_LABEL(8001D520):
    PSX_BLOCK(8001D520, 13);
    // The result is read back as two halfwords, x at offset 0 and y at offset 2, and copied into
    // the player block. The clamps below work on these copies and leave kScreenPoint as the
    // projection wrote it.
    lui(ctx, V1, hi(kScreenPoint));                     // 8001D520
    lh(ctx, V0, V1, lo(kScreenPoint));                  // 8001D524
    addiu(ctx, V1, V1, lo(kScreenPoint));               // 8001D528
    sh(ctx, 0x8001D52Cu, V0, S2, kPlAimScreenX);        // 8001D52C
    lh(ctx, V0, V1, 2);                                 // 8001D530
    // T0 and T1 record which edge was crossed: -1 for left or top, 1 for right or bottom, 0 for
    // none. They aren't saved across calls, which works because no call is made between here and
    // their last test in the edge_y blocks.
    move(ctx, T0, ZERO);                                // 8001D534 ex
    sh(ctx, 0x8001D538u, V0, S2, kPlAimScreenY);        // 8001D538
    move(ctx, T1, ZERO);                                // 8001D53C ey
    lh(ctx, V0, S2, kPlAimScreenX);                     // 8001D540
    nop(ctx);                                           // 8001D544
    // A screen x of exactly 20 is still inside; 19 is raised to 20 and marks the left edge. The
    // limit for the store is loaded in the delay slot, after the comparison has been taken.
    slti(ctx, V0, V0, 20);                              // 8001D548
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D54C
        li(ctx, V0, 20);                                // 8001D550
        PSX_BRANCH(t, 8001D55C, 0x8001D554u);
    }
PSX_LABEL(8001D554):
    PSX_BLOCK(8001D554, 2);
    sh(ctx, 0x8001D554u, V0, S2, kPlAimScreenX);        // 8001D554
    li(ctx, T0, -1);                                    // 8001D558
    // clamp_right
PSX_LABEL(8001D55C):
    PSX_BLOCK(8001D55C, 6);
    lh(ctx, V0, GP, gp_off(kDisplayWidth));             // 8001D55C
    lh(ctx, V1, S2, kPlAimScreenX);                     // 8001D560
    // The right limit follows the display width: a width of 320 gives 310, so x = 310 passes and
    // 311 is set to 310 with T0 = 1. V0 keeps the limit for the store, and the comparison goes
    // into V1.
    addiu(ctx, V0, V0, -10);                            // 8001D564
    slt(ctx, V1, V0, V1);                               // 8001D568
    {
        const bool t = beq(ctx, V1, ZERO);              // 8001D56C
        nop(ctx);                                       // 8001D570
        PSX_BRANCH(t, 8001D57C, 0x8001D574u);
    }
PSX_LABEL(8001D574):
    PSX_BLOCK(8001D574, 2);
    sh(ctx, 0x8001D574u, V0, S2, kPlAimScreenX);        // 8001D574
    li(ctx, T0, 1);                                     // 8001D578
    // clamp_top
PSX_LABEL(8001D57C):
    PSX_BLOCK(8001D57C, 5);
    lh(ctx, V0, S2, kPlAimScreenY);                     // 8001D57C
    nop(ctx);                                           // 8001D580
    // The vertical axis uses the same margin of 20 at the top and records the edge in T1, so a
    // corner can mark both axes at once.
    slti(ctx, V0, V0, 20);                              // 8001D584
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D588
        li(ctx, V0, 20);                                // 8001D58C
        PSX_BRANCH(t, 8001D598, 0x8001D590u);
    }
PSX_LABEL(8001D590):
    PSX_BLOCK(8001D590, 2);
    sh(ctx, 0x8001D590u, V0, S2, kPlAimScreenY);        // 8001D590
    li(ctx, T1, -1);                                    // 8001D594
    // clamp_bottom
PSX_LABEL(8001D598):
    PSX_BLOCK(8001D598, 6);
    lh(ctx, V0, GP, gp_off(kDisplayHeight));            // 8001D598
    lh(ctx, V1, S2, kPlAimScreenY);                     // 8001D59C
    // The bottom margin is 50, wider than the other three. A display height of 240 gives a limit
    // of 190.
    addiu(ctx, V0, V0, -50);                            // 8001D5A0
    slt(ctx, V1, V0, V1);                               // 8001D5A4
    {
        const bool t = beq(ctx, V1, ZERO);              // 8001D5A8
        nop(ctx);                                       // 8001D5AC
        PSX_BRANCH(t, 8001D5B8, 0x8001D5B0u);
    }
PSX_LABEL(8001D5B0):
    PSX_BLOCK(8001D5B0, 2);
    sh(ctx, 0x8001D5B0u, V0, S2, kPlAimScreenY);        // 8001D5B0
    li(ctx, T1, 1);                                     // 8001D5B4
    // edge_x: take back the pad motion toward a crossed edge
PSX_LABEL(8001D5B8):
    PSX_BLOCK(8001D5B8, 5);
    // A0 gets the frame step back and keeps it through both axes and into the easing. V0 holds the
    // x velocity for the two sign tests, so the blocks up to edge_x_back must leave it alone.
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001D5B8
    lh(ctx, V0, S2, kPlAimVelX);                        // 8001D5BC
    li(ctx, V1, -1);                                    // 8001D5C0
    {
        // Motion is taken back when the sign of the velocity agrees with the crossed edge. At the
        // left edge with a velocity of 0 or more control falls to the right-edge test, which T0 =
        // -1 fails, so motion away from the edge is kept and the point can come back inside.
        const bool t = bne(ctx, T0, V1);                // 8001D5C4
        nop(ctx);                                       // 8001D5C8
        PSX_BRANCH(t, 8001D5D4, 0x8001D5CCu);
    }
PSX_LABEL(8001D5CC):
    PSX_BLOCK(8001D5CC, 2);
    {
        const bool t = bltz(ctx, V0);                   // 8001D5CC
        nop(ctx);                                       // 8001D5D0
        PSX_BRANCH(t, 8001D5E8, 0x8001D5D4u);
    }
    // edge_x_right
PSX_LABEL(8001D5D4):
    PSX_BLOCK(8001D5D4, 3);
    li(ctx, V1, 1);                                     // 8001D5D4
    {
        const bool t = bne(ctx, T0, V1);                // 8001D5D8
        nop(ctx);                                       // 8001D5DC
        PSX_BRANCH(t, 8001D5FC, 0x8001D5E0u);
    }
PSX_LABEL(8001D5E0):
    PSX_BLOCK(8001D5E0, 2);
    {
        const bool t = blez(ctx, V0);                   // 8001D5E0
        nop(ctx);                                       // 8001D5E4
        PSX_BRANCH(t, 8001D5FC, 0x8001D5E8u);
    }
    // edge_x_back
PSX_LABEL(8001D5E8):
    PSX_BLOCK(8001D5E8, 5);
    // The velocity and the step are the same as when the motion was added, so the same product is
    // subtracted and aim x returns to its value before the pad motion. For velocity -100 and step
    // 2, -200 was added and -200 is now subtracted. The screen position isn't projected again and
    // keeps its clamped value.
    mult(ctx, V0, A0);                                  // 8001D5E8
    lhu(ctx, V1, S2, kPlAimX);                          // 8001D5EC
    mflo(ctx, V0);                                      // 8001D5F0
    subu(ctx, V1, V1, V0);                              // 8001D5F4
    sh(ctx, 0x8001D5F8u, V1, S2, kPlAimX);              // 8001D5F8
    // edge_y
PSX_LABEL(8001D5FC):
    PSX_BLOCK(8001D5FC, 4);
    // After a clamp of aim y at -3000 or 500 this velocity is 0, so neither sign test passes and
    // the clamped value stays as it is.
    lh(ctx, V0, S2, kPlAimVelY);                        // 8001D5FC
    li(ctx, V1, -1);                                    // 8001D600
    {
        const bool t = bne(ctx, T1, V1);                // 8001D604
        nop(ctx);                                       // 8001D608
        PSX_BRANCH(t, 8001D614, 0x8001D60Cu);
    }
PSX_LABEL(8001D60C):
    PSX_BLOCK(8001D60C, 2);
    {
        const bool t = bltz(ctx, V0);                   // 8001D60C
        nop(ctx);                                       // 8001D610
        PSX_BRANCH(t, 8001D628, 0x8001D614u);
    }
    // edge_y_bottom
PSX_LABEL(8001D614):
    PSX_BLOCK(8001D614, 3);
    li(ctx, V1, 1);                                     // 8001D614
    {
        const bool t = bne(ctx, T1, V1);                // 8001D618
        nop(ctx);                                       // 8001D61C
        PSX_BRANCH(t, 8001D63C, 0x8001D620u);
    }
PSX_LABEL(8001D620):
    PSX_BLOCK(8001D620, 2);
    {
        const bool t = blez(ctx, V0);                   // 8001D620
        nop(ctx);                                       // 8001D624
        PSX_BRANCH(t, 8001D63C, 0x8001D628u);
    }
    // edge_y_back
PSX_LABEL(8001D628):
    PSX_BLOCK(8001D628, 5);
    // A0 still holds the frame step, as there was no call since edge_x. The product therefore
    // equals the one added to aim y in the motion block.
    mult(ctx, V0, A0);                                  // 8001D628
    lhu(ctx, V1, S2, kPlAimY);                          // 8001D62C
    mflo(ctx, V0);                                      // 8001D630
    subu(ctx, V1, V1, V0);                              // 8001D634
    sh(ctx, 0x8001D638u, V1, S2, kPlAimY);              // 8001D638
    // ease_x: velocities ease toward 0 by 20 x step
PSX_LABEL(8001D63C):
    PSX_BLOCK(8001D63C, 7);
    // V1 becomes 20 x step as ((step << 2) + step) << 2: for step 2 that is 8, then 10, then 40.
    // It serves both axes, so the x easing must not change it.
    sll(ctx, V1, A0, 2);                                // 8001D63C
    addu(ctx, V1, V1, A0);                              // 8001D640
    sll(ctx, V1, V1, 2);                                // 8001D644
    lh(ctx, V0, S2, kPlAimVelX);                        // 8001D648
    nop(ctx);                                           // 8001D64C
    {
        const bool t = blez(ctx, V0);                   // 8001D650
        // The subtraction is in the delay slot and so runs on both paths. On the taken path V0 no
        // longer holds the velocity, which is why ease_x_neg loads it again.
        subu(ctx, V0, V0, V1);                          // 8001D654
        PSX_BRANCH(t, 8001D670, 0x8001D658u);
    }
PSX_LABEL(8001D658):
    PSX_BLOCK(8001D658, 4);
    sh(ctx, 0x8001D658u, V0, S2, kPlAimVelX);           // 8001D658
    // Shifting by 16 puts the sign of the stored halfword into the sign bit of the register. A
    // velocity of 30 less 40 is -10, which fails the test and is replaced by 0, so the easing
    // stops at 0 and doesn't swing to the other side.
    sll(ctx, V0, V0, 16);                               // 8001D65C
    {
        const bool t = bgez(ctx, V0);                   // 8001D660
        nop(ctx);                                       // 8001D664
        PSX_BRANCH(t, 8001D694, 0x8001D668u);
    }
PSX_LABEL(8001D668):
    PSX_BLOCK(8001D668, 2);
    j(ctx);                                             // 8001D668
    sh(ctx, 0x8001D66Cu, ZERO, S2, kPlAimVelX);         // 8001D66C
    PSX_GOTO(8001D694);
    // ease_x_neg
PSX_LABEL(8001D670):
    PSX_BLOCK(8001D670, 4);
    lh(ctx, V0, S2, kPlAimVelX);                        // 8001D670
    nop(ctx);                                           // 8001D674
    {
        // A velocity of 0 leaves here unchanged. A negative one moves up by V1, and a result above
        // 0 is again cut to 0: -30 plus 40 gives 10 and ends as 0.
        const bool t = bgez(ctx, V0);                   // 8001D678
        addu(ctx, V0, V0, V1);                          // 8001D67C
        PSX_BRANCH(t, 8001D694, 0x8001D680u);
    }
PSX_LABEL(8001D680):
    PSX_BLOCK(8001D680, 4);
    sh(ctx, 0x8001D680u, V0, S2, kPlAimVelX);           // 8001D680
    sll(ctx, V0, V0, 16);                               // 8001D684
    {
        const bool t = blez(ctx, V0);                   // 8001D688
        nop(ctx);                                       // 8001D68C
        PSX_BRANCH(t, 8001D694, 0x8001D690u);
    }
PSX_LABEL(8001D690):
    PSX_BLOCK(8001D690, 1);
    sh(ctx, 0x8001D690u, ZERO, S2, kPlAimVelX);         // 8001D690
    // ease_y
PSX_LABEL(8001D694):
    PSX_BLOCK(8001D694, 4);
    // The y velocity goes through the same steps with the V1 computed for x. Both paths of the x
    // easing join here.
    lh(ctx, V0, S2, kPlAimVelY);                        // 8001D694
    nop(ctx);                                           // 8001D698
    {
        const bool t = blez(ctx, V0);                   // 8001D69C
        subu(ctx, V0, V0, V1);                          // 8001D6A0
        PSX_BRANCH(t, 8001D6BC, 0x8001D6A4u);
    }
PSX_LABEL(8001D6A4):
    PSX_BLOCK(8001D6A4, 4);
    sh(ctx, 0x8001D6A4u, V0, S2, kPlAimVelY);           // 8001D6A4
    sll(ctx, V0, V0, 16);                               // 8001D6A8
    {
        const bool t = bgez(ctx, V0);                   // 8001D6AC
        nop(ctx);                                       // 8001D6B0
        PSX_BRANCH(t, 8001D6E0, 0x8001D6B4u);
    }
PSX_LABEL(8001D6B4):
    PSX_BLOCK(8001D6B4, 2);
    j(ctx);                                             // 8001D6B4
    sh(ctx, 0x8001D6B8u, ZERO, S2, kPlAimVelY);         // 8001D6B8
    PSX_GOTO(8001D6E0);
    // ease_y_neg
PSX_LABEL(8001D6BC):
    PSX_BLOCK(8001D6BC, 4);
    // The reload is needed for the same reason as on the x axis: the delay slot of the branch has
    // already subtracted V1 from V0.
    lh(ctx, V0, S2, kPlAimVelY);                        // 8001D6BC
    nop(ctx);                                           // 8001D6C0
    {
        const bool t = bgez(ctx, V0);                   // 8001D6C4
        addu(ctx, V0, V0, V1);                          // 8001D6C8
        PSX_BRANCH(t, 8001D6E0, 0x8001D6CCu);
    }
PSX_LABEL(8001D6CC):
    PSX_BLOCK(8001D6CC, 4);
    sh(ctx, 0x8001D6CCu, V0, S2, kPlAimVelY);           // 8001D6CC
    sll(ctx, V0, V0, 16);                               // 8001D6D0
    {
        const bool t = blez(ctx, V0);                   // 8001D6D4
        nop(ctx);                                       // 8001D6D8
        PSX_BRANCH(t, 8001D6E0, 0x8001D6DCu);
    }
PSX_LABEL(8001D6DC):
    PSX_BLOCK(8001D6DC, 1);
    sh(ctx, 0x8001D6DCu, ZERO, S2, kPlAimVelY);         // 8001D6DC
    // dash
PSX_LABEL(8001D6E0):
    PSX_BLOCK(8001D6E0, 4);
    // This is where S1 begins as the displacement of the frame. It is 0 without a dash, through
    // the delay slot, or the dash motion set in the next block; steering later adds to it or
    // subtracts from it.
    lh(ctx, V0, S2, kPlDashTimer);                      // 8001D6E0
    nop(ctx);                                           // 8001D6E4
    {
        const bool t = blez(ctx, V0);                   // 8001D6E8
        move(ctx, S1, ZERO);                            // 8001D6EC d = 0
        PSX_BRANCH(t, 8001D728, 0x8001D6F0u);
    }
PSX_LABEL(8001D6F0):
    PSX_BLOCK(8001D6F0, 14);
    lw(ctx, A0, GP, gp_off(kFrameStep));                // 8001D6F0
    lh(ctx, V1, S2, kPlDashVel);                        // 8001D6F4
    nop(ctx);                                           // 8001D6F8
    mult(ctx, V1, A0);                                  // 8001D6FC
    // The displacement uses the velocity from before the slowdown below, so the first moving frame
    // of a dash covers the full 250 x step.
    mflo(ctx, S1);                                      // 8001D700 d = dash velocity x step
    subu(ctx, V0, V0, A0);                              // 8001D704
    sh(ctx, 0x8001D708u, V0, S2, kPlDashTimer);         // 8001D708
    // The velocity loses about an eighth per frame, without the frame step. The arithmetic shift
    // rounds downwards: for 250, -250 >> 3 is -32 and leaves 218; for -250, 250 >> 3 is 31 and
    // leaves -219.
    subu(ctx, A1, ZERO, V1);                            // 8001D70C
    sra(ctx, A1, A1, 3);                                // 8001D710
    addu(ctx, V1, V1, A1);                              // 8001D714
    sh(ctx, 0x8001D718u, V1, S2, kPlDashVel);           // 8001D718 velocity += -velocity >> 3
    sll(ctx, V0, V0, 16);                               // 8001D71C
    {
        // While time remains, the shoulder buttons aren't read, so a running dash can't be
        // restarted or reversed. When the timer reaches 0 or less on this frame, control falls
        // into the start test and a button still held begins the next dash at once, with the last
        // displacement kept in S1.
        const bool t = bgtz(ctx, V0);                   // 8001D720 the dash runs on
        nop(ctx);                                       // 8001D724
        PSX_BRANCH(t, 8001D8F4, 0x8001D728u);
    }
    // dash_start
PSX_LABEL(8001D728):
    PSX_BLOCK(8001D728, 2);
    // L1 and L2 do the same: either one leads to dash_left, and L2 is asked only when L1 is up.
    jal(ctx, 0x8001D728u);                              // 8001D728
    li(ctx, A0, 0x4);                                   // 8001D72C L1
    PSX_CALL(kButton);
PSX_LABEL(8001D730):
    PSX_BLOCK(8001D730, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D730
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D734
        nop(ctx);                                       // 8001D738
        PSX_BRANCH(t, 8001D750, 0x8001D73Cu);
    }
PSX_LABEL(8001D73C):
    PSX_BLOCK(8001D73C, 2);
    jal(ctx, 0x8001D73Cu);                              // 8001D73C
    li(ctx, A0, 0x1);                                   // 8001D740 L2
    PSX_CALL(kButton);
PSX_LABEL(8001D744):
    PSX_BLOCK(8001D744, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D744
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D748
        nop(ctx);                                       // 8001D74C
        PSX_BRANCH(t, 8001D760, 0x8001D750u);
    }
    // dash_left
PSX_LABEL(8001D750):
    PSX_BLOCK(8001D750, 4);
    // A start sets velocity and timer but leaves S1 as it is, so the dash itself moves the player
    // from the next frame on. The timer counts by the frame step: 40 frames at step 1, 20 at step
    // 2.
    li(ctx, V0, -250);                                  // 8001D750
    sh(ctx, 0x8001D754u, V0, S2, kPlDashVel);           // 8001D754
    li(ctx, V0, 40);                                    // 8001D758
    sh(ctx, 0x8001D75Cu, V0, S2, kPlDashTimer);         // 8001D75C
    // dash_right_test
PSX_LABEL(8001D760):
    PSX_BLOCK(8001D760, 2);
    // The right side is tested even after a left dash was set. With buttons of both sides held,
    // the values written here replace those of dash_left and the dash goes right.
    jal(ctx, 0x8001D760u);                              // 8001D760
    li(ctx, A0, 0x8);                                   // 8001D764 R1
    PSX_CALL(kButton);
PSX_LABEL(8001D768):
    PSX_BLOCK(8001D768, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D768
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D76C
        nop(ctx);                                       // 8001D770
        PSX_BRANCH(t, 8001D788, 0x8001D774u);
    }
PSX_LABEL(8001D774):
    PSX_BLOCK(8001D774, 2);
    jal(ctx, 0x8001D774u);                              // 8001D774
    li(ctx, A0, 0x2);                                   // 8001D778 R2
    PSX_CALL(kButton);
PSX_LABEL(8001D77C):
    PSX_BLOCK(8001D77C, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D77C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D780
        nop(ctx);                                       // 8001D784
        PSX_BRANCH(t, 8001D8F4, 0x8001D788u);
    }
    // dash_right
PSX_LABEL(8001D788):
    PSX_BLOCK(8001D788, 5);
    // Velocity and timer are written as a pair, because the dash step reads the velocity only
    // while the timer is above 0.
    li(ctx, V0, 250);                                   // 8001D788
    sh(ctx, 0x8001D78Cu, V0, S2, kPlDashVel);           // 8001D78C
    li(ctx, V0, 40);                                    // 8001D790
    j(ctx);                                             // 8001D794
    sh(ctx, 0x8001D798u, V0, S2, kPlDashTimer);         // 8001D798
    PSX_GOTO(8001D8F4);
    // shot_timer_test
PSX_LABEL(8001D8F4):
    PSX_BLOCK(8001D8F4, 4);
    // A running shot timer skips steering, cooling, mode change and fire in one jump. The aim
    // motion and the dash have already been done, and the dash displacement in S1 is still applied
    // at the frame end.
    lh(ctx, V0, S2, kPlShotTimer);                      // 8001D8F4
    nop(ctx);                                           // 8001D8F8
    {
        const bool t = bgtz(ctx, V0);                   // 8001D8FC the shot timer runs: straight to the frame end
        nop(ctx);                                       // 8001D900
        PSX_BRANCH(t, 8001DE7C, 0x8001D904u);
    }
PSX_LABEL(8001D904):
    PSX_BLOCK(8001D904, 1);
    nop(ctx);                                           // 8001D904
    // steer: steering of the player position
PSX_LABEL(8001D908):
    PSX_BLOCK(8001D908, 2);
    // Holding Cross skips the steering but not the steps after it: control goes on at heat_decay,
    // so cooling, mode change and the shot itself follow. The aim point has already moved with the
    // directions, so they still aim while Cross is held.
    jal(ctx, 0x8001D908u);                              // 8001D908
    li(ctx, A0, 0x40);                                  // 8001D90C Cross: no steering while firing
    PSX_CALL(kButton);
PSX_LABEL(8001D910):
    PSX_BLOCK(8001D910, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D910
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D914
        nop(ctx);                                       // 8001D918
        PSX_BRANCH(t, 8001DB68, 0x8001D91Cu);
    }
PSX_LABEL(8001D91C):
    PSX_BLOCK(8001D91C, 4);
    lh(ctx, V0, S2, kPlDashTimer);                      // 8001D91C
    nop(ctx);                                           // 8001D920
    {
        // A dash also covers one that was started a few blocks above, on this very frame. Firing
        // and mode changes remain possible while it runs.
        const bool t = bgtz(ctx, V0);                   // 8001D924 nor while a dash runs
        nop(ctx);                                       // 8001D928
        PSX_BRANCH(t, 8001DB68, 0x8001D92Cu);
    }
PSX_LABEL(8001D92C):
    PSX_BLOCK(8001D92C, 2);
    jal(ctx, 0x8001D92Cu);                              // 8001D92C
    ori(ctx, A0, ZERO, 0x8000);                         // 8001D930 Left
    PSX_CALL(kButton);
PSX_LABEL(8001D934):
    PSX_BLOCK(8001D934, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D934
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D938
        nop(ctx);                                       // 8001D93C
        PSX_BRANCH(t, 8001D9A8, 0x8001D940u);
    }
PSX_LABEL(8001D940):
    PSX_BLOCK(8001D940, 4);
    // The latch is shared by the four directions. Whichever is found first plays the sounds and
    // sets it, so a diagonal such as Left with Up gives one pair of sounds and not two.
    lw(ctx, V0, GP, gp_off(kSteerLatch));               // 8001D940
    nop(ctx);                                           // 8001D944
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D948
        nop(ctx);                                       // 8001D94C
        PSX_BRANCH(t, 8001D990, 0x8001D950u);
    }
PSX_LABEL(8001D950):
    PSX_BLOCK(8001D950, 2);
    jal(ctx, 0x8001D950u);                              // 8001D950
    nop(ctx);                                           // 8001D954
    PSX_CALL(kRandom);
PSX_LABEL(8001D958):
    PSX_BLOCK(8001D958, 5);
    li(ctx, A0, 7);                                     // 8001D958
    li(ctx, A1, -1);                                    // 8001D95C
    // The third argument is a random value from 0 to 127, drawn anew for each of the two calls, so
    // the pair usually gets two different values. V0 must be masked before the call, which may
    // replace it.
    andi(ctx, A2, V0, 0x7F);                            // 8001D960
    jal(ctx, 0x8001D964u);                              // 8001D964
    move(ctx, A3, ZERO);                                // 8001D968
    PSX_CALL(kSound);
PSX_LABEL(8001D96C):
    PSX_BLOCK(8001D96C, 2);
    jal(ctx, 0x8001D96Cu);                              // 8001D96C
    nop(ctx);                                           // 8001D970
    PSX_CALL(kRandom);
PSX_LABEL(8001D974):
    PSX_BLOCK(8001D974, 5);
    li(ctx, A0, 7);                                     // 8001D974
    li(ctx, A1, -1);                                    // 8001D978
    andi(ctx, A2, V0, 0x7F);                            // 8001D97C
    jal(ctx, 0x8001D980u);                              // 8001D980
    move(ctx, A3, ZERO);                                // 8001D984
    PSX_CALL(kSound);
PSX_LABEL(8001D988):
    PSX_BLOCK(8001D988, 2);
    li(ctx, V0, 1);                                     // 8001D988
    // Setting the latch after the pair keeps the next frames of the same gesture silent. It falls
    // back to 0 when all directions are released or a shot is attempted.
    sw(ctx, 0x8001D98Cu, V0, GP, gp_off(kSteerLatch));  // 8001D98C
    // steer_left_move
PSX_LABEL(8001D990):
    PSX_BLOCK(8001D990, 6);
    lw(ctx, V0, GP, gp_off(kFrameStep));                // 8001D990
    nop(ctx);                                           // 8001D994
    // The factor 60 is made as 64 - 4: for step 2 that is 128 - 8 = 120.
    sll(ctx, V1, V0, 2);                                // 8001D998
    sll(ctx, V0, V0, 6);                                // 8001D99C
    subu(ctx, V0, V0, V1);                              // 8001D9A0 60 x step
    // Steering subtracts from S1 and doesn't overwrite it, so the last displacement of a dash that
    // ended on this frame is kept. The player's x isn't touched here; its limits are checked once,
    // at the frame end.
    subu(ctx, S1, S1, V0);                              // 8001D9A4
    // steer_right
PSX_LABEL(8001D9A8):
    PSX_BLOCK(8001D9A8, 2);
    jal(ctx, 0x8001D9A8u);                              // 8001D9A8
    li(ctx, A0, 0x2000);                                // 8001D9AC Right
    PSX_CALL(kButton);
PSX_LABEL(8001D9B0):
    PSX_BLOCK(8001D9B0, 3);
    // Right is tested whether or not Left was held. With both down the two amounts of 60 x step
    // cancel, and the player stays where he is sideways.
    andi(ctx, V0, V0, 0xFFFF);                          // 8001D9B0
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001D9B4
        nop(ctx);                                       // 8001D9B8
        PSX_BRANCH(t, 8001DA24, 0x8001D9BCu);
    }
PSX_LABEL(8001D9BC):
    PSX_BLOCK(8001D9BC, 4);
    // If Left has already set the latch on this frame, the sounds are skipped and the motion still
    // takes place.
    lw(ctx, V0, GP, gp_off(kSteerLatch));               // 8001D9BC
    nop(ctx);                                           // 8001D9C0
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001D9C4
        nop(ctx);                                       // 8001D9C8
        PSX_BRANCH(t, 8001DA0C, 0x8001D9CCu);
    }
PSX_LABEL(8001D9CC):
    PSX_BLOCK(8001D9CC, 2);
    jal(ctx, 0x8001D9CCu);                              // 8001D9CC
    nop(ctx);                                           // 8001D9D0
    PSX_CALL(kRandom);
PSX_LABEL(8001D9D4):
    PSX_BLOCK(8001D9D4, 5);
    li(ctx, A0, 7);                                     // 8001D9D4
    li(ctx, A1, -1);                                    // 8001D9D8
    andi(ctx, A2, V0, 0x7F);                            // 8001D9DC
    jal(ctx, 0x8001D9E0u);                              // 8001D9E0
    move(ctx, A3, ZERO);                                // 8001D9E4
    PSX_CALL(kSound);
PSX_LABEL(8001D9E8):
    PSX_BLOCK(8001D9E8, 2);
    jal(ctx, 0x8001D9E8u);                              // 8001D9E8
    nop(ctx);                                           // 8001D9EC
    PSX_CALL(kRandom);
PSX_LABEL(8001D9F0):
    PSX_BLOCK(8001D9F0, 5);
    li(ctx, A0, 7);                                     // 8001D9F0
    li(ctx, A1, -1);                                    // 8001D9F4
    andi(ctx, A2, V0, 0x7F);                            // 8001D9F8
    jal(ctx, 0x8001D9FCu);                              // 8001D9FC
    move(ctx, A3, ZERO);                                // 8001DA00
    PSX_CALL(kSound);
PSX_LABEL(8001DA04):
    PSX_BLOCK(8001DA04, 2);
    li(ctx, V0, 1);                                     // 8001DA04
    sw(ctx, 0x8001DA08u, V0, GP, gp_off(kSteerLatch));  // 8001DA08
    // steer_right_move
PSX_LABEL(8001DA0C):
    PSX_BLOCK(8001DA0C, 6);
    lw(ctx, V0, GP, gp_off(kFrameStep));                // 8001DA0C
    nop(ctx);                                           // 8001DA10
    sll(ctx, V1, V0, 2);                                // 8001DA14
    sll(ctx, V0, V0, 6);                                // 8001DA18
    subu(ctx, V0, V0, V1);                              // 8001DA1C
    // This is the opposite of the Left step: S1 grows by 60 x step, and a positive sum at the
    // frame end moves the player to larger x.
    addu(ctx, S1, S1, V0);                              // 8001DA20
    // steer_up
PSX_LABEL(8001DA24):
    PSX_BLOCK(8001DA24, 2);
    jal(ctx, 0x8001DA24u);                              // 8001DA24
    li(ctx, A0, 0x1000);                                // 8001DA28 Up
    PSX_CALL(kButton);
PSX_LABEL(8001DA2C):
    PSX_BLOCK(8001DA2C, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001DA2C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001DA30
        nop(ctx);                                       // 8001DA34
        PSX_BRANCH(t, 8001DAB4, 0x8001DA38u);
    }
PSX_LABEL(8001DA38):
    PSX_BLOCK(8001DA38, 4);
    // The vertical directions use the same latch, so going from Left to Up without letting go of
    // both in between stays silent.
    lw(ctx, V0, GP, gp_off(kSteerLatch));               // 8001DA38
    nop(ctx);                                           // 8001DA3C
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001DA40
        nop(ctx);                                       // 8001DA44
        PSX_BRANCH(t, 8001DA88, 0x8001DA48u);
    }
PSX_LABEL(8001DA48):
    PSX_BLOCK(8001DA48, 2);
    jal(ctx, 0x8001DA48u);                              // 8001DA48
    nop(ctx);                                           // 8001DA4C
    PSX_CALL(kRandom);
PSX_LABEL(8001DA50):
    PSX_BLOCK(8001DA50, 5);
    li(ctx, A0, 7);                                     // 8001DA50
    li(ctx, A1, -1);                                    // 8001DA54
    andi(ctx, A2, V0, 0x7F);                            // 8001DA58
    jal(ctx, 0x8001DA5Cu);                              // 8001DA5C
    move(ctx, A3, ZERO);                                // 8001DA60
    PSX_CALL(kSound);
PSX_LABEL(8001DA64):
    PSX_BLOCK(8001DA64, 2);
    jal(ctx, 0x8001DA64u);                              // 8001DA64
    nop(ctx);                                           // 8001DA68
    PSX_CALL(kRandom);
PSX_LABEL(8001DA6C):
    PSX_BLOCK(8001DA6C, 5);
    li(ctx, A0, 7);                                     // 8001DA6C
    li(ctx, A1, -1);                                    // 8001DA70
    andi(ctx, A2, V0, 0x7F);                            // 8001DA74
    jal(ctx, 0x8001DA78u);                              // 8001DA78
    move(ctx, A3, ZERO);                                // 8001DA7C
    PSX_CALL(kSound);
PSX_LABEL(8001DA80):
    PSX_BLOCK(8001DA80, 2);
    li(ctx, V0, 1);                                     // 8001DA80
    sw(ctx, 0x8001DA84u, V0, GP, gp_off(kSteerLatch));  // 8001DA84
    // steer_up_move
PSX_LABEL(8001DA88):
    PSX_BLOCK(8001DA88, 5);
    lh(ctx, V0, S2, kPlY);                              // 8001DA88
    nop(ctx);                                           // 8001DA8C
    // The limit is tested before the move, so y can pass it by one step: at step 1, y = -2099
    // still moves and lands on -2159, while -2100 or less stays put. Vertical steering writes y
    // directly and doesn't go through S1.
    slti(ctx, V0, V0, -2099);                           // 8001DA90
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001DA94 at the upper limit
        // The frame step is loaded over the tested value in the delay slot, which is allowed
        // because the decision is already in t. The first instruction of the next block loads y
        // into A0 and so doesn't need V0 yet.
        lw(ctx, V0, GP, gp_off(kFrameStep));            // 8001DA98
        PSX_BRANCH(t, 8001DAB4, 0x8001DA9Cu);
    }
PSX_LABEL(8001DA9C):
    PSX_BLOCK(8001DA9C, 6);
    lhu(ctx, A0, S2, kPlY);                             // 8001DA9C
    sll(ctx, V1, V0, 2);                                // 8001DAA0
    sll(ctx, V0, V0, 6);                                // 8001DAA4
    subu(ctx, V0, V0, V1);                              // 8001DAA8
    subu(ctx, A0, A0, V0);                              // 8001DAAC
    sh(ctx, 0x8001DAB0u, A0, S2, kPlY);                 // 8001DAB0
    // steer_down
PSX_LABEL(8001DAB4):
    PSX_BLOCK(8001DAB4, 2);
    jal(ctx, 0x8001DAB4u);                              // 8001DAB4
    li(ctx, A0, 0x4000);                                // 8001DAB8 Down
    PSX_CALL(kButton);
PSX_LABEL(8001DABC):
    PSX_BLOCK(8001DABC, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001DABC
    {
        // Down is the last direction, so its exits go on to the cooling at 8001DB68. With Up held
        // as well, y has already been lowered, and the test below sees the new value.
        const bool t = beq(ctx, V0, ZERO);              // 8001DAC0
        nop(ctx);                                       // 8001DAC4
        PSX_BRANCH(t, 8001DB68, 0x8001DAC8u);
    }
PSX_LABEL(8001DAC8):
    PSX_BLOCK(8001DAC8, 4);
    lw(ctx, V0, GP, gp_off(kSteerLatch));               // 8001DAC8
    nop(ctx);                                           // 8001DACC
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001DAD0
        nop(ctx);                                       // 8001DAD4
        PSX_BRANCH(t, 8001DB18, 0x8001DAD8u);
    }
PSX_LABEL(8001DAD8):
    PSX_BLOCK(8001DAD8, 2);
    jal(ctx, 0x8001DAD8u);                              // 8001DAD8
    nop(ctx);                                           // 8001DADC
    PSX_CALL(kRandom);
PSX_LABEL(8001DAE0):
    PSX_BLOCK(8001DAE0, 5);
    li(ctx, A0, 7);                                     // 8001DAE0
    li(ctx, A1, -1);                                    // 8001DAE4
    andi(ctx, A2, V0, 0x7F);                            // 8001DAE8
    jal(ctx, 0x8001DAECu);                              // 8001DAEC
    move(ctx, A3, ZERO);                                // 8001DAF0
    PSX_CALL(kSound);
PSX_LABEL(8001DAF4):
    PSX_BLOCK(8001DAF4, 2);
    jal(ctx, 0x8001DAF4u);                              // 8001DAF4
    nop(ctx);                                           // 8001DAF8
    PSX_CALL(kRandom);
PSX_LABEL(8001DAFC):
    PSX_BLOCK(8001DAFC, 5);
    li(ctx, A0, 7);                                     // 8001DAFC
    li(ctx, A1, -1);                                    // 8001DB00
    andi(ctx, A2, V0, 0x7F);                            // 8001DB04
    jal(ctx, 0x8001DB08u);                              // 8001DB08
    move(ctx, A3, ZERO);                                // 8001DB0C
    PSX_CALL(kSound);
PSX_LABEL(8001DB10):
    PSX_BLOCK(8001DB10, 2);
    li(ctx, V0, 1);                                     // 8001DB10
    sw(ctx, 0x8001DB14u, V0, GP, gp_off(kSteerLatch));  // 8001DB14
    // steer_down_move
PSX_LABEL(8001DB18):
    PSX_BLOCK(8001DB18, 5);
    lh(ctx, V0, S2, kPlY);                              // 8001DB18
    nop(ctx);                                           // 8001DB1C
    // Down moves the player only from y values below -1100: at step 1, -1101 lands on -1041, and
    // -1100 stays. As with Up, the test comes before the move.
    slti(ctx, V0, V0, -1100);                           // 8001DB20
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001DB24 at the lower limit
        lw(ctx, V0, GP, gp_off(kFrameStep));            // 8001DB28
        PSX_BRANCH(t, 8001DB68, 0x8001DB2Cu);
    }
PSX_LABEL(8001DB2C):
    PSX_BLOCK(8001DB2C, 15);
    lhu(ctx, A0, S2, kPlY);                             // 8001DB2C
    sll(ctx, V1, V0, 2);                                // 8001DB30
    sll(ctx, V0, V0, 6);                                // 8001DB34
    subu(ctx, V0, V0, V1);                              // 8001DB38
    addu(ctx, A0, A0, V0);                              // 8001DB3C
    sh(ctx, 0x8001DB40u, A0, S2, kPlY);                 // 8001DB40
    nop(ctx);                                           // 8001DB44
    nop(ctx);                                           // 8001DB48
    nop(ctx);                                           // 8001DB4C
    nop(ctx);                                           // 8001DB50
    nop(ctx);                                           // 8001DB54
    nop(ctx);                                           // 8001DB58
    nop(ctx);                                           // 8001DB5C
    nop(ctx);                                           // 8001DB60
    nop(ctx);                                           // 8001DB64
    // heat_decay
PSX_LABEL(8001DB68):
    PSX_BLOCK(8001DB68, 4);
    // Cooling doesn't depend on the selected mode, so heat from mode 0 also falls while another
    // mode is chosen. It does depend on the shot timer: frames on which that timer runs skip this
    // block.
    lh(ctx, V0, S2, kPlShotHeat);                       // 8001DB68
    nop(ctx);                                           // 8001DB6C
    {
        const bool t = blez(ctx, V0);                   // 8001DB70
        nop(ctx);                                       // 8001DB74
        PSX_BRANCH(t, 8001DB90, 0x8001DB78u);
    }
PSX_LABEL(8001DB78):
    PSX_BLOCK(8001DB78, 6);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001DB78
    nop(ctx);                                           // 8001DB7C
    // The heat may end slightly below 0, for example 1 - 2 = -1 at step 2. The test above treats
    // that like 0, so it doesn't sink any further.
    subu(ctx, V0, V0, V1);                              // 8001DB80
    sh(ctx, 0x8001DB84u, V0, S2, kPlShotHeat);          // 8001DB84 the heat cools by the step
    nop(ctx);                                           // 8001DB88
    nop(ctx);                                           // 8001DB8C
    // mode_button
PSX_LABEL(8001DB90):
    PSX_BLOCK(8001DB90, 2);
    jal(ctx, 0x8001DB90u);                              // 8001DB90
    li(ctx, A0, 0x10);                                  // 8001DB94 Triangle released: armed
    PSX_CALL(kButton);
PSX_LABEL(8001DB98):
    PSX_BLOCK(8001DB98, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001DB98
    {
        // Triangle is read twice. Here a button that is up arms the latch with the 1 loaded in the
        // delay slot; a held button jumps over the store and leaves the latch as it was.
        const bool t = bne(ctx, V0, ZERO);              // 8001DB9C
        li(ctx, V0, 1);                                 // 8001DBA0
        PSX_BRANCH(t, 8001DBA8, 0x8001DBA4u);
    }
PSX_LABEL(8001DBA4):
    PSX_BLOCK(8001DBA4, 1);
    sw(ctx, 0x8001DBA4u, V0, GP, gp_off(kModeArmed));   // 8001DBA4
    // mode_press
PSX_LABEL(8001DBA8):
    PSX_BLOCK(8001DBA8, 2);
    jal(ctx, 0x8001DBA8u);                              // 8001DBA8
    li(ctx, A0, 0x10);                                  // 8001DBAC
    PSX_CALL(kButton);
PSX_LABEL(8001DBB0):
    PSX_BLOCK(8001DBB0, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001DBB0
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001DBB4
        nop(ctx);                                       // 8001DBB8
        PSX_BRANCH(t, 8001DC04, 0x8001DBBCu);
    }
PSX_LABEL(8001DBBC):
    PSX_BLOCK(8001DBBC, 4);
    // The mode changes only if the button was seen up since the last change, which gives one step
    // per press however long Triangle is held. A release during a running shot timer isn't
    // noticed, because this code isn't reached then.
    lw(ctx, V0, GP, gp_off(kModeArmed));                // 8001DBBC
    nop(ctx);                                           // 8001DBC0
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001DBC4
        nop(ctx);                                       // 8001DBC8
        PSX_BRANCH(t, 8001DC04, 0x8001DBCCu);
    }
PSX_LABEL(8001DBCC):
    PSX_BLOCK(8001DBCC, 14);
    lw(ctx, V0, S2, kPlFireMode);                       // 8001DBCC
    // The latch is cleared together with the change, so the next frame with Triangle still held
    // stops at the test above.
    sw(ctx, 0x8001DBD0u, ZERO, GP, gp_off(kModeArmed)); // 8001DBD0
    addiu(ctx, V0, V0, 1);                              // 8001DBD4
    li(ctx, V1, 3);                                     // 8001DBD8
    // mfhi takes the remainder of the division by 3, which makes the mode wrap: 0 goes to 1, 1 to
    // 2, and 2 gives 3 with remainder 0. The dispatch below relies on the mode being 0, 1 or 2.
    div(ctx, V0, V1);                                   // 8001DBDC
    mfhi(ctx, V0);                                      // 8001DBE0
    sw(ctx, 0x8001DBE4u, V0, S2, kPlFireMode);          // 8001DBE4 the next of the three modes
    nop(ctx);                                           // 8001DBE8
    nop(ctx);                                           // 8001DBEC
    nop(ctx);                                           // 8001DBF0
    nop(ctx);                                           // 8001DBF4
    nop(ctx);                                           // 8001DBF8
    nop(ctx);                                           // 8001DBFC
    nop(ctx);                                           // 8001DC00
    // fire_button
PSX_LABEL(8001DC04):
    PSX_BLOCK(8001DC04, 2);
    // A mode change just above already counts for this test, so Triangle and Cross pressed
    // together fire the new mode.
    jal(ctx, 0x8001DC04u);                              // 8001DC04
    li(ctx, A0, 0x40);                                  // 8001DC08 Cross
    PSX_CALL(kButton);
PSX_LABEL(8001DC0C):
    PSX_BLOCK(8001DC0C, 3);
    andi(ctx, V0, V0, 0xFFFF);                          // 8001DC0C
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001DC10
        nop(ctx);                                       // 8001DC14
        PSX_BRANCH(t, 8001DE7C, 0x8001DC18u);
    }
PSX_LABEL(8001DC18):
    PSX_BLOCK(8001DC18, 5);
    // Clearing the steering latch lets the sound play again when the player steers after firing,
    // even if the direction was held throughout. This happens before the cooldown test, so an
    // attempt that fires nothing clears it too.
    sw(ctx, 0x8001DC18u, ZERO, GP, gp_off(kSteerLatch)); // 8001DC18
    lw(ctx, V0, S2, kPlFireMode);                       // 8001DC1C
    nop(ctx);                                           // 8001DC20
    {
        // Modes 1 and 2 skip the heating and go straight to the cooldown test.
        const bool t = bne(ctx, V0, ZERO);              // 8001DC24
        nop(ctx);                                       // 8001DC28
        PSX_BRANCH(t, 8001DC54, 0x8001DC2Cu);
    }
PSX_LABEL(8001DC2C):
    PSX_BLOCK(8001DC2C, 5);
    lh(ctx, V0, S2, kPlShotHeat);                       // 8001DC2C
    nop(ctx);                                           // 8001DC30
    // Heating stops once the heat is 100 or more, and again the test precedes the addition, so at
    // step 1 a heat of 99 becomes 101.
    slti(ctx, V0, V0, 100);                             // 8001DC34
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001DC38
        nop(ctx);                                       // 8001DC3C
        PSX_BRANCH(t, 8001DC54, 0x8001DC40u);
    }
PSX_LABEL(8001DC40):
    PSX_BLOCK(8001DC40, 5);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001DC40
    lhu(ctx, V0, S2, kPlShotHeat);                      // 8001DC44
    sll(ctx, V1, V1, 1);                                // 8001DC48
    // The heat rises before the cooldown is tested, so holding Cross also heats on frames that are
    // refused a shot. The same frame has already cooled by one step if the heat was above 0, which
    // leaves a net gain of one step.
    addu(ctx, V0, V0, V1);                              // 8001DC4C
    sh(ctx, 0x8001DC50u, V0, S2, kPlShotHeat);          // 8001DC50 mode 0 heats by 2 x step
    // fire_cooldown
PSX_LABEL(8001DC54):
    PSX_BLOCK(8001DC54, 4);
    lh(ctx, V0, S2, kPlShotCooldown);                   // 8001DC54
    nop(ctx);                                           // 8001DC58
    {
        // A cooldown above 0 ends the attempt before the shot timer is set, so steering isn't
        // locked by it. This routine sets the cooldown when it fires but doesn't count it down.
        const bool t = bgtz(ctx, V0);                   // 8001DC5C
        li(ctx, V0, 5);                                 // 8001DC60
        PSX_BRANCH(t, 8001DE7C, 0x8001DC64u);
    }
PSX_LABEL(8001DC64):
    PSX_BLOCK(8001DC64, 5);
    // The timer is set before the mode is known, so it also holds for a bomb attempt without
    // bombs. The frame end counts it down on the same frame: at step 1 it goes from 5 to 4 and
    // reaches 0 four frames later, so the fifth frame after the shot is the first that can fire
    // again.
    sh(ctx, 0x8001DC64u, V0, S2, kPlShotTimer);         // 8001DC64 every attempt: shot timer 5
    lw(ctx, V0, S2, kPlFireMode);                       // 8001DC68
    li(ctx, V1, 1);                                     // 8001DC6C
    {
        // The dispatch compares the mode with 0, 1 and 2 in turn, and the delay slot of the second
        // test loads the 2 for the third. A value outside this range falls through to the frame
        // end with the shot timer set and nothing fired.
        const bool t = beq(ctx, V0, ZERO);              // 8001DC70
        nop(ctx);                                       // 8001DC74
        PSX_BRANCH(t, 8001DC90, 0x8001DC78u);
    }
PSX_LABEL(8001DC78):
    PSX_BLOCK(8001DC78, 2);
    {
        const bool t = beq(ctx, V0, V1);                // 8001DC78
        li(ctx, V1, 2);                                 // 8001DC7C
        PSX_BRANCH(t, 8001DD0C, 0x8001DC80u);
    }
PSX_LABEL(8001DC80):
    PSX_BLOCK(8001DC80, 2);
    {
        const bool t = beq(ctx, V0, V1);                // 8001DC80
        nop(ctx);                                       // 8001DC84
        PSX_BRANCH(t, 8001DD84, 0x8001DC88u);
    }
PSX_LABEL(8001DC88):
    PSX_BLOCK(8001DC88, 2);
    j(ctx);                                             // 8001DC88
    nop(ctx);                                           // 8001DC8C
    PSX_GOTO(8001DE7C);
    // fire_mode0
PSX_LABEL(8001DC90):
    PSX_BLOCK(8001DC90, 2);
    // The shot sound is played as two calls, each with its own random third argument from 0 to
    // 255.
    jal(ctx, 0x8001DC90u);                              // 8001DC90
    nop(ctx);                                           // 8001DC94
    PSX_CALL(kRandom);
PSX_LABEL(8001DC98):
    PSX_BLOCK(8001DC98, 5);
    li(ctx, A0, 1);                                     // 8001DC98
    li(ctx, A1, -1);                                    // 8001DC9C
    andi(ctx, A2, V0, 0xFF);                            // 8001DCA0
    jal(ctx, 0x8001DCA4u);                              // 8001DCA4
    move(ctx, A3, ZERO);                                // 8001DCA8
    PSX_CALL(kSound);
PSX_LABEL(8001DCAC):
    PSX_BLOCK(8001DCAC, 2);
    jal(ctx, 0x8001DCACu);                              // 8001DCAC
    nop(ctx);                                           // 8001DCB0
    PSX_CALL(kRandom);
PSX_LABEL(8001DCB4):
    PSX_BLOCK(8001DCB4, 5);
    li(ctx, A0, 1);                                     // 8001DCB4
    li(ctx, A1, -1);                                    // 8001DCB8
    andi(ctx, A2, V0, 0xFF);                            // 8001DCBC
    jal(ctx, 0x8001DCC0u);                              // 8001DCC0
    move(ctx, A3, ZERO);                                // 8001DCC4
    PSX_CALL(kSound);
PSX_LABEL(8001DCC8):
    PSX_BLOCK(8001DCC8, 13);
    lh(ctx, V0, S2, kPlShotHeat);                       // 8001DCC8
    nop(ctx);                                           // 8001DCCC
    // The cooldown grows with the heat, so sustained fire slows down: heat 2 gives 0 + 1 = 1, heat
    // 40 gives 5 + 1 = 6 and heat 100 gives 12 + 1 = 13.
    sra(ctx, V0, V0, 3);                                // 8001DCD0
    addiu(ctx, V0, V0, 1);                              // 8001DCD4
    sh(ctx, 0x8001DCD8u, V0, S2, kPlShotCooldown);      // 8001DCD8 (heat >> 3) + 1
    lhu(ctx, V0, S2, kPlShotSide);                      // 8001DCDC
    lhu(ctx, V1, S2, kPlShotCount);                     // 8001DCE0
    // The exclusive-or flips the side between 0 and 1 with each shot. Side and count are both
    // stored before the hit tests run, so those already find the values of this shot.
    xori(ctx, V0, V0, 1);                               // 8001DCE4
    sh(ctx, 0x8001DCE8u, V0, S2, kPlShotSide);          // 8001DCE8
    addiu(ctx, V1, V1, 1);                              // 8001DCEC
    sh(ctx, 0x8001DCF0u, V1, S2, kPlShotCount);         // 8001DCF0
    jal(ctx, 0x8001DCF4u);                              // 8001DCF4
    li(ctx, A0, 2);                                     // 8001DCF8 damage 2
    PSX_CALL(kShotHitTest);
PSX_LABEL(8001DCFC):
    PSX_BLOCK(8001DCFC, 2);
    // The bonus test follows the shot test in both shot modes and is called whatever the first one
    // returned, as V0 isn't looked at in between.
    jal(ctx, 0x8001DCFCu);                              // 8001DCFC
    nop(ctx);                                           // 8001DD00
    PSX_CALL(kBonusHitTest);
PSX_LABEL(8001DD04):
    PSX_BLOCK(8001DD04, 2);
    j(ctx);                                             // 8001DD04
    nop(ctx);                                           // 8001DD08
    PSX_GOTO(8001DE7C);
    // fire_mode1
PSX_LABEL(8001DD0C):
    PSX_BLOCK(8001DD0C, 2);
    jal(ctx, 0x8001DD0Cu);                              // 8001DD0C
    nop(ctx);                                           // 8001DD10
    PSX_CALL(kRandom);
PSX_LABEL(8001DD14):
    PSX_BLOCK(8001DD14, 6);
    li(ctx, A0, 8);                                     // 8001DD14
    li(ctx, A1, -1);                                    // 8001DD18
    andi(ctx, A2, V0, 0xFF);                            // 8001DD1C
    // The third sound argument is lifted to the range 1000 to 1255 here, while mode 0 passes 0 to
    // 255.
    addiu(ctx, A2, A2, 1000);                           // 8001DD20
    jal(ctx, 0x8001DD24u);                              // 8001DD24
    move(ctx, A3, ZERO);                                // 8001DD28
    PSX_CALL(kSound);
PSX_LABEL(8001DD2C):
    PSX_BLOCK(8001DD2C, 2);
    jal(ctx, 0x8001DD2Cu);                              // 8001DD2C
    nop(ctx);                                           // 8001DD30
    PSX_CALL(kRandom);
PSX_LABEL(8001DD34):
    PSX_BLOCK(8001DD34, 6);
    li(ctx, A0, 8);                                     // 8001DD34
    li(ctx, A1, -1);                                    // 8001DD38
    andi(ctx, A2, V0, 0xFF);                            // 8001DD3C
    addiu(ctx, A2, A2, 1000);                           // 8001DD40
    jal(ctx, 0x8001DD44u);                              // 8001DD44
    move(ctx, A3, ZERO);                                // 8001DD48
    PSX_CALL(kSound);
PSX_LABEL(8001DD4C):
    PSX_BLOCK(8001DD4C, 10);
    // Mode 1 uses a fixed cooldown of 1 in place of one derived from the heat, so its rate doesn't
    // fall under sustained fire. In return it passes a damage of 1, half that of mode 0.
    li(ctx, V0, 1);                                     // 8001DD4C
    sh(ctx, 0x8001DD50u, V0, S2, kPlShotCooldown);      // 8001DD50
    lhu(ctx, V1, S2, kPlShotCount);                     // 8001DD54
    lhu(ctx, V0, S2, kPlShotSide);                      // 8001DD58
    addiu(ctx, V1, V1, 1);                              // 8001DD5C
    sh(ctx, 0x8001DD60u, V1, S2, kPlShotCount);         // 8001DD60
    xori(ctx, V0, V0, 1);                               // 8001DD64
    sh(ctx, 0x8001DD68u, V0, S2, kPlShotSide);          // 8001DD68
    jal(ctx, 0x8001DD6Cu);                              // 8001DD6C
    li(ctx, A0, 1);                                     // 8001DD70 damage 1
    PSX_CALL(kShotHitTest);
PSX_LABEL(8001DD74):
    PSX_BLOCK(8001DD74, 2);
    jal(ctx, 0x8001DD74u);                              // 8001DD74
    nop(ctx);                                           // 8001DD78
    PSX_CALL(kBonusHitTest);
PSX_LABEL(8001DD7C):
    PSX_BLOCK(8001DD7C, 2);
    j(ctx);                                             // 8001DD7C
    nop(ctx);                                           // 8001DD80
    PSX_GOTO(8001DE7C);
    // fire_bomb
PSX_LABEL(8001DD84):
    PSX_BLOCK(8001DD84, 4);
    // With no bomb left the attempt ends here, and the shot timer of 5 set above still applies.
    // The delay slot has already lowered V0 on both paths, but the count in memory changes only in
    // the next block.
    lw(ctx, V0, S2, kPlBombCount);                      // 8001DD84
    nop(ctx);                                           // 8001DD88
    {
        const bool t = blez(ctx, V0);                   // 8001DD8C no bomb left
        addiu(ctx, V0, V0, -1);                         // 8001DD90
        PSX_BRANCH(t, 8001DE7C, 0x8001DD94u);
    }
PSX_LABEL(8001DD94):
    PSX_BLOCK(8001DD94, 10);
    sw(ctx, 0x8001DD94u, V0, S2, kPlBombCount);         // 8001DD94
    li(ctx, V0, 50);                                    // 8001DD98
    // The 50 replaces the general shot timer of 5, so steering, mode change and fire stay locked
    // ten times as long. At step 1 that is 50 frames, counted from this one.
    sh(ctx, 0x8001DD9Cu, V0, S2, kPlShotTimer);         // 8001DD9C
    li(ctx, V0, 1);                                     // 8001DDA0
    sh(ctx, 0x8001DDA4u, V0, S2, kPlShotCooldown);      // 8001DDA4
    li(ctx, V0, 30);                                    // 8001DDA8
    sw(ctx, 0x8001DDACu, V0, GP, gp_off(kBombTimer));   // 8001DDAC
    lui(ctx, S3, hi(kFlyers));                          // 8001DDB0
    addiu(ctx, S3, S3, lo(kFlyers));                    // 8001DDB4
    // S0 now holds the end address of the loop, as the aim speed isn't needed any more on this
    // frame. The distance 0x200 is eight records of 0x40 bytes. S0 and S3 keep their values across
    // the kEffect call in the loop.
    addiu(ctx, S0, S3, 0x200);                          // 8001DDB8 past the eighth flyer
    // bomb_flyer
PSX_LABEL(8001DDBC):
    PSX_BLOCK(8001DDBC, 4);
    lh(ctx, V0, S3, kFlSlotTag);                        // 8001DDBC
    nop(ctx);                                           // 8001DDC0
    {
        // The tag is the only condition: a record with tag 0 is passed over, and any other is hit,
        // whether or not it is already falling.
        const bool t = beq(ctx, V0, ZERO);              // 8001DDC4 a free record
        nop(ctx);                                       // 8001DDC8
        PSX_BRANCH(t, 8001DDF4, 0x8001DDCCu);
    }
PSX_LABEL(8001DDCC):
    PSX_BLOCK(8001DDCC, 7);
    lh(ctx, A0, S3, kFlPosX);                           // 8001DDCC
    lh(ctx, A1, S3, kFlPosY);                           // 8001DDD0
    lh(ctx, A2, S3, kFlPosZ);                           // 8001DDD4
    li(ctx, A3, 1);                                     // 8001DDD8
    li(ctx, V0, 30);                                    // 8001DDDC
    jal(ctx, 0x8001DDE0u);                              // 8001DDE0
    // The fifth argument is written anew for each flyer, because the callee may use that stack
    // slot as its own. The kind 30 is the one used for the explosion of a downed player.
    sw(ctx, 0x8001DDE4u, V0, SP, 0x10);                 // 8001DDE4
    PSX_CALL(kEffect);
PSX_LABEL(8001DDE8):
    PSX_BLOCK(8001DDE8, 3);
    li(ctx, V0, 1);                                     // 8001DDE8
    sh(ctx, 0x8001DDECu, V0, S3, kFlFalling);           // 8001DDEC shot down
    // The hit points are cleared along with the falling flag, so a flyer marked as shot down keeps
    // no energy from before the bomb.
    sh(ctx, 0x8001DDF0u, ZERO, S3, kFlHitPoints);       // 8001DDF0
    // bomb_next
PSX_LABEL(8001DDF4):
    PSX_BLOCK(8001DDF4, 4);
    addiu(ctx, S3, S3, 0x40);                           // 8001DDF4
    // The pointer is advanced first and compared afterwards as an unsigned address. From the
    // eighth record at offset 0x1C0 it moves to 0x200, equals S0 and ends the loop.
    sltu(ctx, V0, S3, S0);                              // 8001DDF8
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001DDFC
        nop(ctx);                                       // 8001DE00
        PSX_BRANCH(t, 8001DDBC, 0x8001DE04u);
    }
PSX_LABEL(8001DE04):
    PSX_BLOCK(8001DE04, 2);
    j(ctx);                                             // 8001DE04
    nop(ctx);                                           // 8001DE08
    PSX_GOTO(8001DE7C);
    // frame_end: apply the displacement within -2000..2000
PSX_LABEL(8001DE7C):
    PSX_BLOCK(8001DE7C, 6);
    // The sum is only tried out here, with x loaded signed so that negative positions compare
    // correctly. All paths that weren't ended early arrive at this point with S1 holding dash and
    // steering together.
    lh(ctx, V0, S2, kPlX);                              // 8001DE7C
    nop(ctx);                                           // 8001DE80
    addu(ctx, V0, V0, S1);                              // 8001DE84
    slti(ctx, V0, V0, 2001);                            // 8001DE88
    {
        const bool t = bne(ctx, V0, ZERO);              // 8001DE8C
        li(ctx, V0, 2000);                              // 8001DE90
        PSX_BRANCH(t, 8001DEA0, 0x8001DE94u);
    }
PSX_LABEL(8001DE94):
    PSX_BLOCK(8001DE94, 3);
    sh(ctx, 0x8001DE94u, V0, S2, kPlX);                 // 8001DE94
    // With x set to the limit, S1 must be 0 or the final addition would push the player past it
    // again. From x = 1950 with S1 = 120 the sum is 2070, so x becomes 2000 and stays there.
    move(ctx, S1, ZERO);                                // 8001DE98
    // Hitting the limit takes the speed out of a dash but leaves its timer running, so steering
    // stays locked until the timer has run out.
    sh(ctx, 0x8001DE9Cu, ZERO, S2, kPlDashVel);         // 8001DE9C
    // frame_end_low
PSX_LABEL(8001DEA0):
    PSX_BLOCK(8001DEA0, 6);
    // x is loaded again since the block above may have changed it. After a clamp at 2000 the sum
    // is 2000 + 0 and passes this test.
    lh(ctx, V0, S2, kPlX);                              // 8001DEA0
    nop(ctx);                                           // 8001DEA4
    addu(ctx, V0, V0, S1);                              // 8001DEA8
    slti(ctx, V0, V0, -2000);                           // 8001DEAC
    {
        const bool t = beq(ctx, V0, ZERO);              // 8001DEB0
        li(ctx, V0, -2000);                             // 8001DEB4
        PSX_BRANCH(t, 8001DEC4, 0x8001DEB8u);
    }
PSX_LABEL(8001DEB8):
    PSX_BLOCK(8001DEB8, 3);
    sh(ctx, 0x8001DEB8u, V0, S2, kPlX);                 // 8001DEB8
    // The left side does the same as the right: x = -1950 with S1 = -120 would be -2070, so x is
    // set to -2000 and S1 and the dash velocity are cleared.
    move(ctx, S1, ZERO);                                // 8001DEBC
    sh(ctx, 0x8001DEC0u, ZERO, S2, kPlDashVel);         // 8001DEC0
    // frame_end_apply
PSX_LABEL(8001DEC4):
    PSX_BLOCK(8001DEC4, 8);
    lhu(ctx, V0, S2, kPlX);                             // 8001DEC4
    nop(ctx);                                           // 8001DEC8
    // After a clamp this adds 0, and otherwise the sum is known to lie within -2000 to 2000, so
    // the 16-bit store loses nothing.
    addu(ctx, V0, V0, S1);                              // 8001DECC
    sh(ctx, 0x8001DED0u, V0, S2, kPlX);                 // 8001DED0
    lh(ctx, V0, S2, kPlShotTimer);                      // 8001DED4
    nop(ctx);                                           // 8001DED8
    {
        // A timer at 0 or below is left alone. Since a larger step can take it from 1 to -1, the
        // tests on it ask for values above 0 and don't compare with 0 exactly.
        const bool t = blez(ctx, V0);                   // 8001DEDC
        nop(ctx);                                       // 8001DEE0
        PSX_BRANCH(t, 8001DF04, 0x8001DEE4u);
    }
PSX_LABEL(8001DEE4):
    PSX_BLOCK(8001DEE4, 5);
    lw(ctx, V1, GP, gp_off(kFrameStep));                // 8001DEE4
    nop(ctx);                                           // 8001DEE8
    subu(ctx, V0, V0, V1);                              // 8001DEEC
    j(ctx);                                             // 8001DEF0
    sh(ctx, 0x8001DEF4u, V0, S2, kPlShotTimer);         // 8001DEF4 the shot timer counts down
    PSX_GOTO(8001DF04);
    // frame_return
PSX_LABEL(8001DF04):
    PSX_BLOCK(8001DF04, 8);
    // The early exits arrive here as well as the full run, so the registers are restored from the
    // same slots the entry block filled. Nothing above may move SP in between.
    lw(ctx, RA, SP, 0x98);                              // 8001DF04
    lw(ctx, S3, SP, 0x94);                              // 8001DF08
    lw(ctx, S2, SP, 0x90);                              // 8001DF0C
    lw(ctx, S1, SP, 0x8C);                              // 8001DF10
    lw(ctx, S0, SP, 0x88);                              // 8001DF14
    nop(ctx);                                           // 8001DF18
    {
        // The return address is taken into t first, the delay slot then releases the 0xA0 bytes of
        // the frame, and the jump comes last. The restores have to be finished before that, as
        // their offsets count from the lowered SP.
        const u32 t = jr(ctx, RA);                      // 8001DF1C
        addiu(ctx, SP, SP, 0xA0);                       // 8001DF20
        PSX_JUMP_TO(t);
    }
}
