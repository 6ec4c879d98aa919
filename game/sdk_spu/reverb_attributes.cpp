// Reverb attributes: the type (its register preset, work-area start and an
// optional clear of the new area), the depth, and for types 7 and 8 the
// delay and feedback patched into the preset, written through the register
// block writer with the reverb master bit held off over a type change; and
// the depth alone.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

namespace {
// Several of these are reached through a register already loaded with hi(kRevType) or
// hi(kSpuBasePtr), adding just their own lo(). They therefore have to share the same hi() value as
// those two symbols, and moving one to an address with another hi() would send its stores to the
// wrong place.
constexpr u32 kRevType = kReverbType, kRevDepthL = 0x80079C78u, kRevDepthR = 0x80079C7Au, kRevDelay = 0x80079C7Cu,
              kRevFeedback = 0x80079C80u, kPresets = 0x8007A290u;  // ten 68-byte register blocks
}  // namespace

// a0 = the reverb attributes; v0 = 0, or -1 for a type of 10 or more or one
// whose work area allocated memory reaches.
PSX_GAME_ROUTINE(80035478, 0x4D4) {
    // Each label in this routine has its resume entry here, including the four points where a call
    // comes back: 8003551C, 800358BC, 800358DC and 800358F4. A new label or call needs its own
    // entry, or control has no listed way back into the middle of the routine.
    PSX_GAME_ENTRY(80035478) {
        PSX_RESUME_AT(800354D0);
        PSX_RESUME_AT(800354D8);
        PSX_RESUME_AT(800354EC);
        PSX_RESUME_AT(800354FC);
        PSX_RESUME_AT(80035508);
        PSX_RESUME_AT(8003551C);
        PSX_RESUME_AT(80035524);
        PSX_RESUME_AT(80035570);
        PSX_RESUME_AT(80035588);
        PSX_RESUME_AT(8003559C);
        PSX_RESUME_AT(800355A4);
        PSX_RESUME_AT(800355B4);
        PSX_RESUME_AT(800355C4);
        PSX_RESUME_AT(800355CC);
        PSX_RESUME_AT(800355D4);
        PSX_RESUME_AT(800355DC);
        PSX_RESUME_AT(800355E4);
        PSX_RESUME_AT(800355FC);
        PSX_RESUME_AT(80035604);
        PSX_RESUME_AT(80035610);
        PSX_RESUME_AT(80035630);
        PSX_RESUME_AT(80035648);
        PSX_RESUME_AT(80035654);
        PSX_RESUME_AT(80035684);
        PSX_RESUME_AT(80035688);
        PSX_RESUME_AT(800356F8);
        PSX_RESUME_AT(80035700);
        PSX_RESUME_AT(80035708);
        PSX_RESUME_AT(80035720);
        PSX_RESUME_AT(80035728);
        PSX_RESUME_AT(80035734);
        PSX_RESUME_AT(8003573C);
        PSX_RESUME_AT(8003575C);
        PSX_RESUME_AT(80035774);
        PSX_RESUME_AT(80035780);
        PSX_RESUME_AT(80035790);
        PSX_RESUME_AT(800357D0);
        PSX_RESUME_AT(800357D8);
        PSX_RESUME_AT(800357F8);
        PSX_RESUME_AT(80035814);
        PSX_RESUME_AT(8003583C);
        PSX_RESUME_AT(80035844);
        PSX_RESUME_AT(8003584C);
        PSX_RESUME_AT(8003586C);
        PSX_RESUME_AT(80035874);
        PSX_RESUME_AT(8003587C);
        PSX_RESUME_AT(8003589C);
        PSX_RESUME_AT(800358A4);
        PSX_RESUME_AT(800358AC);
        PSX_RESUME_AT(800358B4);
        PSX_RESUME_AT(800358BC);
        PSX_RESUME_AT(800358CC);
        PSX_RESUME_AT(800358DC);
        PSX_RESUME_AT(800358E4);
        PSX_RESUME_AT(800358F4);
        PSX_RESUME_AT(800358FC);
        PSX_RESUME_AT(80035918);
        PSX_RESUME_AT(8003591C);
        PSX_RESUME_DEFAULT(80035478);
    }
    // The second number counts the block's instructions, with the branch and its delay slot
    // included: 20 plain ones plus 2 make 22, which is also (800354D0 - 80035478) / 4.
    PSX_BLOCK(80035478, 22);
    // The frame holds a 68-byte register block at +0x10 to +0x53, the clear request at +0x58 and
    // the saved registers from +0x60 up. The 16 bytes below +0x10 are the argument area that the
    // MIPS calling convention leaves to called routines.
    addiu(ctx, SP, SP, -0x88);                      // 80035478
    // The first number given to a store or a jal is the address of that instruction itself, so it
    // has to agree with the address at the end of its line.
    sw(ctx, 0x8003547Cu, S0, SP, 0x60);             // 8003547C
    sw(ctx, 0x80035480u, S1, SP, 0x64);             // 80035480
    sw(ctx, 0x80035484u, S2, SP, 0x68);             // 80035484
    sw(ctx, 0x80035488u, S3, SP, 0x6C);             // 80035488
    sw(ctx, 0x8003548Cu, S4, SP, 0x70);             // 8003548C
    sw(ctx, 0x80035490u, S5, SP, 0x74);             // 80035490
    sw(ctx, 0x80035494u, S6, SP, 0x78);             // 80035494
    sw(ctx, 0x80035498u, S7, SP, 0x7C);             // 80035498
    sw(ctx, 0x8003549Cu, FP, SP, 0x80);             // 8003549C
    sw(ctx, 0x800354A0u, RA, SP, 0x84);             // 800354A0
    sw(ctx, 0x800354A4u, ZERO, SP, 0x58);           // 800354A4
    // Just the opening word of the block is cleared. The rest of it stays undefined until a preset
    // is copied in, so the block may be handed on only after one of the three copy loops below has
    // run.
    sw(ctx, 0x800354A8u, ZERO, SP, 0x10);           // 800354A8
    move(ctx, S0, A0);                              // 800354AC
    // The mask picks the fields to apply: 1 type, 2 left depth, 4 right depth, 8 delay, 0x10
    // feedback. The fields sit at +4, +8, +0xA, +0xC and +0x10 of the attributes.
    lw(ctx, S1, A0, 0);                             // 800354B0
    // Four flags kept in saved registers so that they survive the calls: s3 the type was changed,
    // s4 the delay was patched, s5 the feedback was patched, s6 the master bit was on before the
    // type change.
    move(ctx, S3, ZERO);                            // 800354B4
    move(ctx, S4, ZERO);                            // 800354B8
    move(ctx, S5, ZERO);                            // 800354BC
    move(ctx, S6, ZERO);                            // 800354C0
    // s2 becomes 1 just when the mask is 0, which stands for every field. Each section below tests
    // s2 first and its own mask bit second.
    sltiu(ctx, S2, S1, 1);                          // 800354C4
    {
        // The condition is taken before the delay slot runs, and the slot runs whichever way the
        // branch goes. That is why the slot can prepare v0 for the test in the next block; the
        // same pattern returns throughout this routine.
        const bool t = bne(ctx, S2, ZERO);          // 800354C8
        andi(ctx, V0, S1, 0x1);                     // 800354CC
        PSX_BRANCH(t, 800354D8, 0x800354D0u);
    }
PSX_LABEL(800354D0):
    PSX_BLOCK(800354D0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800354D0
        nop(ctx);                                   // 800354D4
        PSX_BRANCH(t, 800355D4, 0x800354D8u);
    }
PSX_LABEL(800354D8):
    PSX_BLOCK(800354D8, 5);
    // Bit 0x100 of the type is a request to clear the work area and no part of the type number. It
    // is moved into the frame before the range test: 0x104 gives type 4 with the request set,
    // while without this step it would fail as a type of 10 or more.
    lw(ctx, S7, S0, 4);                             // 800354D8
    nop(ctx);                                       // 800354DC
    andi(ctx, V0, S7, 0x100);                       // 800354E0
    {
        const bool t = beq(ctx, V0, ZERO);          // 800354E4
        nop(ctx);                                   // 800354E8
        PSX_BRANCH(t, 800354FC, 0x800354ECu);
    }
PSX_LABEL(800354EC):
    PSX_BLOCK(800354EC, 4);
    addiu(ctx, V0, ZERO, -0x101);                   // 800354EC
    and_(ctx, S7, S7, V0);                          // 800354F0
    addiu(ctx, V0, ZERO, 1);                        // 800354F4
    sw(ctx, 0x800354F8u, V0, SP, 0x58);             // 800354F8
PSX_LABEL(800354FC):
    PSX_BLOCK(800354FC, 3);
    // The compare is unsigned, so a negative type counts as a very large number and is refused
    // along with 10 and above. This test must come before the table lookup that uses the type as
    // an index.
    sltiu(ctx, V0, S7, 10);                         // 800354FC
    {
        const bool t = beq(ctx, V0, ZERO);          // 80035500
        sll(ctx, V1, S7, 2);                        // 80035504
        PSX_BRANCH(t, 800355C4, 0x80035508u);
    }
PSX_LABEL(80035508):
    PSX_BLOCK(80035508, 5);
    // The candidate type's work-area start is checked before anything is stored. A nonzero answer
    // leads to the -1 exit with the kept type, start, depth, delay and feedback still as they
    // were, and with the other requested fields not applied either.
    lui(ctx, A0, hi(kWorkStarts));                  // 80035508
    addu(ctx, A0, A0, V1);                          // 8003550C
    lw(ctx, A0, A0, lo(kWorkStarts));               // 80035510
    jal(ctx, 0x80035514u);                          // 80035514
    nop(ctx);                                       // 80035518
    PSX_CALL(0x800353E8u);
PSX_LABEL(8003551C):
    PSX_BLOCK(8003551C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);          // 8003551C
        nop(ctx);                                   // 80035520
        PSX_BRANCH(t, 800355C4, 0x80035524u);
    }
PSX_LABEL(80035524):
    PSX_BLOCK(80035524, 19);
    // From here the type change is accepted. s3 decides later that the depth is zeroed, that the
    // whole sequence around the master bit runs and that the new start address is sent.
    addiu(ctx, S3, ZERO, 1);                        // 80035524
    lui(ctx, V0, hi(kRevType));                     // 80035528
    sw(ctx, 0x8003552Cu, S7, V0, lo(kRevType));     // 8003552C
    lw(ctx, V1, V0, lo(kRevType));                  // 80035530
    nop(ctx);                                       // 80035534
    sll(ctx, V1, V1, 2);                            // 80035538
    lui(ctx, AT, hi(kWorkStarts));                  // 8003553C
    addu(ctx, AT, AT, V1);                          // 80035540
    lw(ctx, A3, AT, lo(kWorkStarts));               // 80035544
    // Undoes the shift by 2 made for the word table, so that v1 is the type number again for the
    // preset address.
    srl(ctx, V1, V1, 2);                            // 80035548
    sw(ctx, 0x8003554Cu, A3, V0, lo(kReverbStart)); // 8003554C
    // Computes type * 68 by shifts, as (type * 16 + type) * 4. Type 3 gives 48 + 3 = 51, then 204
    // bytes into the preset table.
    sll(ctx, A0, V1, 4);                            // 80035550
    addu(ctx, A0, A0, V1);                          // 80035554
    sll(ctx, A0, A0, 2);                            // 80035558
    lui(ctx, AT, hi(kPresets));                     // 8003555C
    addiu(ctx, AT, AT, lo(kPresets));               // 80035560
    addu(ctx, A0, A0, AT);                          // 80035564
    // The preset is copied to the stack because the delay and feedback steps change it, and the
    // table must keep its original values for the next use. A block is one word followed by 32
    // halfwords, 4 + 64 = 68 bytes, so halfword n of the copy lies at sp + 0x14 + 2n.
    addiu(ctx, A1, SP, 0x10);                       // 80035568
    addiu(ctx, A2, ZERO, 68);                       // 8003556C
PSX_LABEL(80035570):
    PSX_BLOCK(80035570, 6);
    // Copies byte by byte with a2 counting down from 68. The destination pointer moves on in the
    // delay slot, so it also advances on the last pass, which does no harm because a1 is not read
    // again before it is reloaded.
    lbu(ctx, V0, A0, 0);                            // 80035570
    addiu(ctx, A2, A2, -1);                         // 80035574
    sb(ctx, 0x80035578u, V0, A1, 0);                // 80035578
    addiu(ctx, A0, A0, 1);                          // 8003557C
    {
        const bool t = bne(ctx, A2, ZERO);          // 80035580
        addiu(ctx, A1, A1, 1);                      // 80035584
        PSX_BRANCH(t, 80035570, 0x80035588u);
    }
PSX_LABEL(80035588):
    PSX_BLOCK(80035588, 5);
    // A type change also resets the kept delay and feedback: 127 and 127 for type 7, 127 and 0 for
    // type 8, 0 and 0 for the rest. If the mask asks for these fields too, the sections below
    // store the caller's values over these.
    lui(ctx, V0, hi(kRevType));                     // 80035588
    lw(ctx, V1, V0, lo(kRevType));                  // 8003558C
    addiu(ctx, A3, ZERO, 7);                        // 80035590
    {
        const bool t = beq(ctx, V1, A3);            // 80035594
        // Loads 8 for the next compare. The test against 7 has already been decided, so this does
        // not disturb it.
        addiu(ctx, A3, ZERO, 8);                    // 80035598
        PSX_BRANCH(t, 800355B4, 0x8003559Cu);
    }
PSX_LABEL(8003559C):
    PSX_BLOCK(8003559C, 2);
    {
        const bool t = bne(ctx, V1, A3);            // 8003559C
        nop(ctx);                                   // 800355A0
        PSX_BRANCH(t, 800355CC, 0x800355A4u);
    }
PSX_LABEL(800355A4):
    PSX_BLOCK(800355A4, 4);
    sw(ctx, 0x800355A4u, ZERO, V0, lo(kRevFeedback)); // 800355A4
    addiu(ctx, A3, ZERO, 127);                      // 800355A8
    j(ctx);                                         // 800355AC
    sw(ctx, 0x800355B0u, A3, V0, lo(kRevDelay));    // 800355B0
    PSX_GOTO(800355D4);
PSX_LABEL(800355B4):
    PSX_BLOCK(800355B4, 4);
    addiu(ctx, A3, ZERO, 127);                      // 800355B4
    sw(ctx, 0x800355B8u, A3, V0, lo(kRevFeedback)); // 800355B8
    j(ctx);                                         // 800355BC
    sw(ctx, 0x800355C0u, A3, V0, lo(kRevDelay));    // 800355C0
    PSX_GOTO(800355D4);
PSX_LABEL(800355C4):
    PSX_BLOCK(800355C4, 2);
    // The failure exit jumps past the line that sets v0 to 0 but still goes through the common
    // register restore, so the stack frame is released on this path as well.
    j(ctx);                                         // 800355C4
    addiu(ctx, V0, ZERO, -1);                       // 800355C8
    PSX_GOTO(8003591C);
PSX_LABEL(800355CC):
    PSX_BLOCK(800355CC, 2);
    sw(ctx, 0x800355CCu, ZERO, V0, lo(kRevFeedback)); // 800355CC
    sw(ctx, 0x800355D0u, ZERO, V0, lo(kRevDelay));  // 800355D0
PSX_LABEL(800355D4):
    PSX_BLOCK(800355D4, 2);
    {
        // The delay section runs for mask 0 or bit 8. Without a type change it works on the type
        // kept from an earlier call.
        const bool t = bne(ctx, S2, ZERO);          // 800355D4
        andi(ctx, V0, S1, 0x8);                     // 800355D8
        PSX_BRANCH(t, 800355E4, 0x800355DCu);
    }
PSX_LABEL(800355DC):
    PSX_BLOCK(800355DC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800355DC
        nop(ctx);                                   // 800355E0
        PSX_BRANCH(t, 800356F8, 0x800355E4u);
    }
PSX_LABEL(800355E4):
    PSX_BLOCK(800355E4, 6);
    // Just types 7 and 8 pass the pair of signed tests, 7 <= type < 9. For another type a
    // requested delay is skipped without an error, and neither the kept delay nor the block
    // changes.
    lui(ctx, V0, hi(kRevType));                     // 800355E4
    lw(ctx, V1, V0, lo(kRevType));                  // 800355E8
    nop(ctx);                                       // 800355EC
    slti(ctx, V0, V1, 7);                           // 800355F0
    {
        const bool t = bne(ctx, V0, ZERO);          // 800355F4
        slti(ctx, V0, V1, 9);                       // 800355F8
        PSX_BRANCH(t, 800356F8, 0x800355FCu);
    }
PSX_LABEL(800355FC):
    PSX_BLOCK(800355FC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800355FC
        nop(ctx);                                   // 80035600
        PSX_BRANCH(t, 800356F8, 0x80035604u);
    }
PSX_LABEL(80035604):
    PSX_BLOCK(80035604, 3);
    addiu(ctx, S4, ZERO, 1);                        // 80035604
    {
        // After a type change the block already holds the new preset, with the preset's own
        // opening word. Going through the reload would replace that word with the narrower one
        // below.
        const bool t = bne(ctx, S3, ZERO);          // 80035608
        nop(ctx);                                   // 8003560C
        PSX_BRANCH(t, 80035654, 0x80035610u);
    }
PSX_LABEL(80035610):
    PSX_BLOCK(80035610, 8);
    // With no type change the block is still empty, so the current type's preset is loaded first.
    // The delay formulas take their base values from it, and starting from the table each time
    // keeps earlier delays from adding up.
    sll(ctx, A0, V1, 4);                            // 80035610
    addu(ctx, A0, A0, V1);                          // 80035614
    sll(ctx, A0, A0, 2);                            // 80035618
    lui(ctx, AT, hi(kPresets));                     // 8003561C
    addiu(ctx, AT, AT, lo(kPresets));               // 80035620
    addu(ctx, A0, A0, AT);                          // 80035624
    addiu(ctx, A1, SP, 0x10);                       // 80035628
    addiu(ctx, A2, ZERO, 68);                       // 8003562C
PSX_LABEL(80035630):
    PSX_BLOCK(80035630, 6);
    lbu(ctx, V0, A0, 0);                            // 80035630
    addiu(ctx, A2, A2, -1);                         // 80035634
    sb(ctx, 0x80035638u, V0, A1, 0);                // 80035638
    addiu(ctx, A0, A0, 1);                          // 8003563C
    {
        const bool t = bne(ctx, A2, ZERO);          // 80035640
        addiu(ctx, A1, A1, 1);                      // 80035644
        PSX_BRANCH(t, 80035630, 0x80035648u);
    }
PSX_LABEL(80035648):
    PSX_BLOCK(80035648, 3);
    // Bit n of the opening word stands for halfword n. The bits set in 0x0C011C00 are 10, 11, 12,
    // 16, 26 and 27, exactly the six halfwords that the delay step rewrites, so a change to one
    // list needs the same change to the other.
    lui(ctx, V0, 0x0C01);                           // 80035648
    ori(ctx, V0, V0, 0x1C00);                       // 8003564C
    sw(ctx, 0x80035650u, V0, SP, 0x10);             // 80035650
PSX_LABEL(80035654):
    PSX_BLOCK(80035654, 12);
    // The delay is kept as the caller gave it, with no range check; the scaling below works on the
    // raw value.
    lw(ctx, T2, S0, 0xC);                           // 80035654
    lui(ctx, V0, hi(kRevDelay));                    // 80035658
    sw(ctx, 0x8003565Cu, T2, V0, lo(kRevDelay));    // 8003565C
    // t0 = delay * 8192 / 127, with the division done by multiplying. The constant 0x81020409 is
    // 2^38 / 127 rounded up, and mult sees it as negative, so the product's high word comes out
    // short by a0; adding a0 back and shifting right by 6 gives the quotient. A delay of 64 gives
    // 524288 / 127 = 4128, and 127 gives 8192.
    sll(ctx, A0, T2, 13);                           // 80035660
    lui(ctx, AT, 0x8102);                           // 80035664
    ori(ctx, AT, AT, 0x0409);                       // 80035668
    mult(ctx, A0, AT);                              // 8003566C
    mfhi(ctx, V0);                                  // 80035670
    nop(ctx);                                       // 80035674
    addu(ctx, V0, V0, A0);                          // 80035678
    {
        const bool t = bgez(ctx, A0);               // 8003567C
        sra(ctx, T0, V0, 6);                        // 80035680
        PSX_BRANCH(t, 80035688, 0x80035684u);
    }
PSX_LABEL(80035684):
    PSX_BLOCK(80035684, 1);
    // The arithmetic shift rounds down, so a negative dividend needs one added to round toward
    // zero.
    addiu(ctx, T0, T0, 1);                          // 80035684
PSX_LABEL(80035688):
    PSX_BLOCK(80035688, 28);
    // t1 = delay * 4096 / 127 by the same method, 2064 for a delay of 64. Here the rounding needs
    // no branch: v1 is -1 for a negative dividend and 0 otherwise, and subtracting it adds the
    // missing one.
    sll(ctx, A1, T2, 12);                           // 80035688
    lui(ctx, AT, 0x8102);                           // 8003568C
    ori(ctx, AT, AT, 0x0409);                       // 80035690
    mult(ctx, A1, AT);                              // 80035694
    mfhi(ctx, V0);                                  // 80035698
    nop(ctx);                                       // 8003569C
    addu(ctx, V0, V0, A1);                          // 800356A0
    sra(ctx, V0, V0, 6);                            // 800356A4
    sra(ctx, V1, A1, 31);                           // 800356A8
    subu(ctx, T1, V0, V1);                          // 800356AC
    // Halfwords 10 and 11 become t0 minus halfword 0 and t1 minus halfword 1. Just the low 16 bits
    // are stored, so a difference below zero wraps around.
    lhu(ctx, V0, SP, 0x14);                         // 800356B0
    lhu(ctx, A2, SP, 0x16);                         // 800356B4
    subu(ctx, V0, T0, V0);                          // 800356B8
    sh(ctx, 0x800356BCu, V0, SP, 0x28);             // 800356BC
    subu(ctx, A2, T1, A2);                          // 800356C0
    sh(ctx, 0x800356C4u, A2, SP, 0x2A);             // 800356C4
    // The other four are a base halfword plus t1: 16 from 17, 12 from 13, 27 from 29 and 26 from
    // 28. None of the halfwords read in this step is among the six it writes, so the preset values
    // are still intact when they are needed, whatever the order of the pairs.
    lhu(ctx, V0, SP, 0x36);                         // 800356C8
    lhu(ctx, A2, SP, 0x2E);                         // 800356CC
    addu(ctx, V0, V0, T1);                          // 800356D0
    sh(ctx, 0x800356D4u, V0, SP, 0x34);             // 800356D4
    addu(ctx, A2, A2, T1);                          // 800356D8
    sh(ctx, 0x800356DCu, A2, SP, 0x2C);             // 800356DC
    lhu(ctx, V0, SP, 0x4E);                         // 800356E0
    lhu(ctx, A2, SP, 0x4C);                         // 800356E4
    addu(ctx, V0, V0, T1);                          // 800356E8
    sh(ctx, 0x800356ECu, V0, SP, 0x4A);             // 800356EC
    addu(ctx, A2, A2, T1);                          // 800356F0
    sh(ctx, 0x800356F4u, A2, SP, 0x48);             // 800356F4
PSX_LABEL(800356F8):
    PSX_BLOCK(800356F8, 2);
    {
        // The feedback section runs for mask 0 or bit 0x10 and has the same limit to types 7 and 8
        // as the delay.
        const bool t = bne(ctx, S2, ZERO);          // 800356F8
        andi(ctx, V0, S1, 0x10);                    // 800356FC
        PSX_BRANCH(t, 80035708, 0x80035700u);
    }
PSX_LABEL(80035700):
    PSX_BLOCK(80035700, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80035700
        nop(ctx);                                   // 80035704
        PSX_BRANCH(t, 800357D0, 0x80035708u);
    }
PSX_LABEL(80035708):
    PSX_BLOCK(80035708, 6);
    lui(ctx, V0, hi(kRevType));                     // 80035708
    lw(ctx, V1, V0, lo(kRevType));                  // 8003570C
    nop(ctx);                                       // 80035710
    slti(ctx, V0, V1, 7);                           // 80035714
    {
        const bool t = bne(ctx, V0, ZERO);          // 80035718
        slti(ctx, V0, V1, 9);                       // 8003571C
        PSX_BRANCH(t, 800357D0, 0x80035720u);
    }
PSX_LABEL(80035720):
    PSX_BLOCK(80035720, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80035720
        nop(ctx);                                   // 80035724
        PSX_BRANCH(t, 800357D0, 0x80035728u);
    }
PSX_LABEL(80035728):
    PSX_BLOCK(80035728, 3);
    addiu(ctx, S5, ZERO, 1);                        // 80035728
    {
        // There are three ways into the patch. After a type change the block and its opening word
        // are used as they are; after a delay patch just one bit is added; otherwise the preset is
        // loaded afresh.
        const bool t = bne(ctx, S3, ZERO);          // 8003572C
        nop(ctx);                                   // 80035730
        PSX_BRANCH(t, 80035790, 0x80035734u);
    }
PSX_LABEL(80035734):
    PSX_BLOCK(80035734, 2);
    {
        const bool t = bne(ctx, S4, ZERO);          // 80035734
        nop(ctx);                                   // 80035738
        PSX_BRANCH(t, 80035780, 0x8003573Cu);
    }
PSX_LABEL(8003573C):
    PSX_BLOCK(8003573C, 8);
    sll(ctx, A0, V1, 4);                            // 8003573C
    addu(ctx, A0, A0, V1);                          // 80035740
    sll(ctx, A0, A0, 2);                            // 80035744
    lui(ctx, AT, hi(kPresets));                     // 80035748
    addiu(ctx, AT, AT, lo(kPresets));               // 8003574C
    addu(ctx, A0, A0, AT);                          // 80035750
    addiu(ctx, A1, SP, 0x10);                       // 80035754
    addiu(ctx, A2, ZERO, 68);                       // 80035758
PSX_LABEL(8003575C):
    PSX_BLOCK(8003575C, 6);
    lbu(ctx, V0, A0, 0);                            // 8003575C
    addiu(ctx, A2, A2, -1);                         // 80035760
    sb(ctx, 0x80035764u, V0, A1, 0);                // 80035764
    addiu(ctx, A0, A0, 1);                          // 80035768
    {
        const bool t = bne(ctx, A2, ZERO);          // 8003576C
        addiu(ctx, A1, A1, 1);                      // 80035770
        PSX_BRANCH(t, 8003575C, 0x80035774u);
    }
PSX_LABEL(80035774):
    PSX_BLOCK(80035774, 3);
    // Feedback alone: 0x80 is bit 7, for halfword 7 at sp + 0x22, the one halfword this section
    // changes.
    addiu(ctx, V0, ZERO, 0x80);                     // 80035774
    j(ctx);                                         // 80035778
    sw(ctx, 0x8003577Cu, V0, SP, 0x10);             // 8003577C
    PSX_GOTO(80035790);
PSX_LABEL(80035780):
    PSX_BLOCK(80035780, 4);
    // The delay step has already filled the block, and a new copy would throw its six values away.
    // Adding the bit turns 0x0C011C00 into 0x0C011C80, so both patches go out in one write.
    lw(ctx, V0, SP, 0x10);                          // 80035780
    nop(ctx);                                       // 80035784
    ori(ctx, V0, V0, 0x80);                         // 80035788
    sw(ctx, 0x8003578Cu, V0, SP, 0x10);             // 8003578C
PSX_LABEL(80035790):
    PSX_BLOCK(80035790, 16);
    // Halfword 7 = feedback * 129 * 256 / 127, rounded toward zero with the same constant as the
    // delay. A feedback of 64 gives 2113536 / 127 = 16642, and 127 gives 33024, or 0x8100. The
    // unscaled value is the one kept in memory.
    lw(ctx, A0, S0, 0x10);                          // 80035790
    lui(ctx, V0, hi(kRevFeedback));                 // 80035794
    sw(ctx, 0x80035798u, A0, V0, lo(kRevFeedback)); // 80035798
    sll(ctx, V0, A0, 7);                            // 8003579C
    addu(ctx, V0, V0, A0);                          // 800357A0
    sll(ctx, A0, V0, 8);                            // 800357A4
    lui(ctx, AT, 0x8102);                           // 800357A8
    ori(ctx, AT, AT, 0x0409);                       // 800357AC
    mult(ctx, A0, AT);                              // 800357B0
    mfhi(ctx, V0);                                  // 800357B4
    nop(ctx);                                       // 800357B8
    addu(ctx, V0, V0, A0);                          // 800357BC
    sra(ctx, V0, V0, 6);                            // 800357C0
    sra(ctx, V1, A0, 31);                           // 800357C4
    subu(ctx, V0, V0, V1);                          // 800357C8
    sh(ctx, 0x800357CCu, V0, SP, 0x22);             // 800357CC
PSX_LABEL(800357D0):
    PSX_BLOCK(800357D0, 2);
    {
        // A type change takes its own path here: it silences the reverb before the new registers
        // go out and skips both depth sections. Without one, the requested depths are applied and
        // the master bit is left alone.
        const bool t = beq(ctx, S3, ZERO);          // 800357D0
        nop(ctx);                                   // 800357D4
        PSX_BRANCH(t, 8003583C, 0x800357D8u);
    }
PSX_LABEL(800357D8):
    PSX_BLOCK(800357D8, 8);
    lui(ctx, V0, hi(kSpuBasePtr));                  // 800357D8
    lw(ctx, V1, V0, lo(kSpuBasePtr));               // 800357DC
    nop(ctx);                                       // 800357E0
    lhu(ctx, V0, V1, 0x1AA);                        // 800357E4
    nop(ctx);                                       // 800357E8
    andi(ctx, V0, V0, 0x80);                        // 800357EC
    {
        const bool t = beq(ctx, V0, ZERO);          // 800357F0
        // Records in s6 whether the master bit was set, whichever way the branch goes. The last
        // step relies on it to restore that state and not to switch on a reverb that was off.
        sltu(ctx, S6, ZERO, V0);                    // 800357F4
        PSX_BRANCH(t, 80035814, 0x800357F8u);
    }
PSX_LABEL(800357F8):
    PSX_BLOCK(800357F8, 7);
    lui(ctx, V0, hi(kSpuBasePtr));                  // 800357F8
    lw(ctx, V1, V0, lo(kSpuBasePtr));               // 800357FC
    nop(ctx);                                       // 80035800
    lhu(ctx, V0, V1, 0x1AA);                        // 80035804
    nop(ctx);                                       // 80035808
    // The mask 0xFF7F drops just bit 0x80, so the other bits of this shared control register are
    // written back as read.
    andi(ctx, V0, V0, 0xFF7F);                      // 8003580C
    sh(ctx, 0x80035810u, V0, V1, 0x1AA);            // 80035810
PSX_LABEL(80035814):
    PSX_BLOCK(80035814, 10);
    // Both depths go to 0, in the SPU registers and in the kept copies, even when the same call
    // asks for a depth. A caller that changes the type has to set the depth afterwards, for
    // instance through the depth routine at the end of this file.
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80035814
    lw(ctx, V1, V0, lo(kSpuBasePtr));               // 80035818
    nop(ctx);                                       // 8003581C
    sh(ctx, 0x80035820u, ZERO, V1, 0x184);          // 80035820
    lw(ctx, V1, V0, lo(kSpuBasePtr));               // 80035824
    nop(ctx);                                       // 80035828
    sh(ctx, 0x8003582Cu, ZERO, V1, 0x186);          // 8003582C
    sh(ctx, 0x80035830u, ZERO, V0, lo(kRevDepthL)); // 80035830
    j(ctx);                                         // 80035834
    sh(ctx, 0x80035838u, ZERO, V0, lo(kRevDepthR)); // 80035838
    PSX_GOTO(8003589C);
PSX_LABEL(8003583C):
    PSX_BLOCK(8003583C, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 8003583C
        andi(ctx, V0, S1, 0x2);                     // 80035840
        PSX_BRANCH(t, 8003584C, 0x80035844u);
    }
PSX_LABEL(80035844):
    PSX_BLOCK(80035844, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80035844
        nop(ctx);                                   // 80035848
        PSX_BRANCH(t, 8003586C, 0x8003584Cu);
    }
PSX_LABEL(8003584C):
    PSX_BLOCK(8003584C, 8);
    // The left depth goes to the register at +0x184 and to the kept copy, so the two stay equal.
    // The value is read from the attributes once for each store.
    lui(ctx, V0, hi(kSpuBasePtr));                  // 8003584C
    lw(ctx, V1, V0, lo(kSpuBasePtr));               // 80035850
    lhu(ctx, A0, S0, 0x8);                          // 80035854
    nop(ctx);                                       // 80035858
    sh(ctx, 0x8003585Cu, A0, V1, 0x184);            // 8003585C
    lhu(ctx, A0, S0, 0x8);                          // 80035860
    nop(ctx);                                       // 80035864
    sh(ctx, 0x80035868u, A0, V0, lo(kRevDepthL));   // 80035868
PSX_LABEL(8003586C):
    PSX_BLOCK(8003586C, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 8003586C
        andi(ctx, V0, S1, 0x4);                     // 80035870
        PSX_BRANCH(t, 8003587C, 0x80035874u);
    }
PSX_LABEL(80035874):
    PSX_BLOCK(80035874, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80035874
        nop(ctx);                                   // 80035878
        PSX_BRANCH(t, 8003589C, 0x8003587Cu);
    }
PSX_LABEL(8003587C):
    PSX_BLOCK(8003587C, 8);
    // The right depth is handled the same way under bit 4, at +0x186; either side can be changed
    // without the other.
    lui(ctx, V0, hi(kSpuBasePtr));                  // 8003587C
    lw(ctx, V1, V0, lo(kSpuBasePtr));               // 80035880
    lhu(ctx, A0, S0, 0xA);                          // 80035884
    nop(ctx);                                       // 80035888
    sh(ctx, 0x8003588Cu, A0, V1, 0x186);            // 8003588C
    lhu(ctx, A0, S0, 0xA);                          // 80035890
    nop(ctx);                                       // 80035894
    sh(ctx, 0x80035898u, A0, V0, lo(kRevDepthR));   // 80035898
PSX_LABEL(8003589C):
    PSX_BLOCK(8003589C, 2);
    {
        // The register block is written if at least one of s3, s4 and s5 is set. With all three at
        // 0 no preset was copied, so the block on the stack holds nothing usable and the call has
        // to be skipped.
        const bool t = bne(ctx, S3, ZERO);          // 8003589C
        nop(ctx);                                   // 800358A0
        PSX_BRANCH(t, 800358B4, 0x800358A4u);
    }
PSX_LABEL(800358A4):
    PSX_BLOCK(800358A4, 2);
    {
        const bool t = bne(ctx, S4, ZERO);          // 800358A4
        nop(ctx);                                   // 800358A8
        PSX_BRANCH(t, 800358B4, 0x800358ACu);
    }
PSX_LABEL(800358AC):
    PSX_BLOCK(800358AC, 2);
    {
        const bool t = beq(ctx, S5, ZERO);          // 800358AC
        nop(ctx);                                   // 800358B0
        PSX_BRANCH(t, 800358BC, 0x800358B4u);
    }
PSX_LABEL(800358B4):
    PSX_BLOCK(800358B4, 2);
    jal(ctx, 0x800358B4u);                          // 800358B4
    addiu(ctx, A0, SP, 0x10);                       // 800358B8
    PSX_CALL(0x80035958u);
PSX_LABEL(800358BC):
    PSX_BLOCK(800358BC, 4);
    // The request is set only on the type path, and a refused type never gets this far, so the
    // clear always goes with an accepted type change. It comes while the master bit is still off.
    lw(ctx, V0, SP, 0x58);                          // 800358BC
    nop(ctx);                                       // 800358C0
    {
        const bool t = beq(ctx, V0, ZERO);          // 800358C4
        nop(ctx);                                   // 800358C8
        PSX_BRANCH(t, 800358DC, 0x800358CCu);
    }
PSX_LABEL(800358CC):
    PSX_BLOCK(800358CC, 4);
    lui(ctx, A0, hi(kRevType));                     // 800358CC
    lw(ctx, A0, A0, lo(kRevType));                  // 800358D0
    jal(ctx, 0x800358D4u);                          // 800358D4
    nop(ctx);                                       // 800358D8
    PSX_CALL(0x80035F58u);
PSX_LABEL(800358DC):
    PSX_BLOCK(800358DC, 2);
    {
        const bool t = beq(ctx, S3, ZERO);          // 800358DC
        // Sets the third argument of the call below in the delay slot. Nothing between here and
        // that call writes a2; when the branch is taken the value is simply not used.
        move(ctx, A2, ZERO);                        // 800358E0
        PSX_BRANCH(t, 80035918, 0x800358E4u);
    }
PSX_LABEL(800358E4):
    PSX_BLOCK(800358E4, 4);
    // The new start address is sent after the registers and the optional clear, and before the
    // master bit can come back on, so the reverb does not resume with the old work area.
    lui(ctx, A1, hi(kReverbStart));                 // 800358E4
    lw(ctx, A1, A1, lo(kReverbStart));              // 800358E8
    jal(ctx, 0x800358ECu);                          // 800358EC
    addiu(ctx, A0, ZERO, 0xD1);                     // 800358F0
    PSX_CALL(0x80034414u);
PSX_LABEL(800358F4):
    PSX_BLOCK(800358F4, 2);
    {
        const bool t = beq(ctx, S6, ZERO);          // 800358F4
        nop(ctx);                                   // 800358F8
        PSX_BRANCH(t, 80035918, 0x800358FCu);
    }
PSX_LABEL(800358FC):
    PSX_BLOCK(800358FC, 7);
    // Switches the master bit back on only if it was on before. The control register is read
    // again, because the calls in between may have changed its other bits.
    lui(ctx, V0, hi(kSpuBasePtr));                  // 800358FC
    lw(ctx, V1, V0, lo(kSpuBasePtr));               // 80035900
    nop(ctx);                                       // 80035904
    lhu(ctx, V0, V1, 0x1AA);                        // 80035908
    nop(ctx);                                       // 8003590C
    ori(ctx, V0, V0, 0x80);                         // 80035910
    sh(ctx, 0x80035914u, V0, V1, 0x1AA);            // 80035914
PSX_LABEL(80035918):
    PSX_BLOCK(80035918, 1);
    // Reached by each path that succeeds, including one where the mask asked for nothing that
    // applies to the current type.
    move(ctx, V0, ZERO);                            // 80035918
PSX_LABEL(8003591C):
    PSX_BLOCK(8003591C, 12);
    // Common exit for success and failure, so v0 must not be touched from here on. The frame is
    // released in the delay slot of the return, after the last load from it.
    lw(ctx, RA, SP, 0x84);                          // 8003591C
    lw(ctx, FP, SP, 0x80);                          // 80035920
    lw(ctx, S7, SP, 0x7C);                          // 80035924
    lw(ctx, S6, SP, 0x78);                          // 80035928
    lw(ctx, S5, SP, 0x74);                          // 8003592C
    lw(ctx, S4, SP, 0x70);                          // 80035930
    lw(ctx, S3, SP, 0x6C);                          // 80035934
    lw(ctx, S2, SP, 0x68);                          // 80035938
    lw(ctx, S1, SP, 0x64);                          // 8003593C
    lw(ctx, S0, SP, 0x60);                          // 80035940
    {
        const u32 t = jr(ctx, RA);                  // 80035944
        addiu(ctx, SP, SP, 0x88);                   // 80035948
        PSX_JUMP_TO(t);
    }
}

// a0 = the reverb attributes: the depth pair alone; v0 = 0.
PSX_GAME_ROUTINE(80035E78, 0x78) {
    PSX_GAME_ENTRY(80035E78) {
        PSX_RESUME_AT(80035E8C);
        PSX_RESUME_AT(80035E94);
        PSX_RESUME_AT(80035EB4);
        PSX_RESUME_AT(80035EBC);
        PSX_RESUME_AT(80035EC4);
        PSX_RESUME_AT(80035EE4);
        PSX_RESUME_DEFAULT(80035E78);
    }
    PSX_BLOCK(80035E78, 5);
    // This routine makes no calls and uses no stack: a0, a1 and v1 hold the attributes, the mask-0
    // flag and the mask all the way through, so the code between must leave them alone.
    lw(ctx, V1, A0, 0);                             // 80035E78 mask
    nop(ctx);                                       // 80035E7C
    sltiu(ctx, A1, V1, 1);                          // 80035E80 all
    {
        // Uses the same mask bits as the full routine, 2 for left and 4 for right, with 0 for
        // both. The other bits are ignored, so a mask of 1 writes nothing and still returns 0.
        const bool t = bne(ctx, A1, ZERO);          // 80035E84
        andi(ctx, V0, V1, 0x2);                     // 80035E88
        PSX_BRANCH(t, 80035E94, 0x80035E8Cu);
    }
PSX_LABEL(80035E8C):
    PSX_BLOCK(80035E8C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80035E8C
        nop(ctx);                                   // 80035E90
        PSX_BRANCH(t, 80035EB4, 0x80035E94u);
    }
PSX_LABEL(80035E94):
    PSX_BLOCK(80035E94, 8);
    // v0 is loaded with the high half of the pointer's address and then serves again for the kept
    // depth, so it must not be reused between the two stores.
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80035E94
    lw(ctx, A2, V0, lo(kSpuBasePtr));               // 80035E98
    lhu(ctx, A3, A0, 0x8);                          // 80035E9C left depth
    nop(ctx);                                       // 80035EA0
    sh(ctx, 0x80035EA4u, A3, A2, 0x184);            // 80035EA4
    lhu(ctx, A3, A0, 0x8);                          // 80035EA8
    nop(ctx);                                       // 80035EAC
    sh(ctx, 0x80035EB0u, A3, V0, lo(kRevDepthL));   // 80035EB0
PSX_LABEL(80035EB4):
    PSX_BLOCK(80035EB4, 2);
    {
        // Tests a1 again, since the right side is decided separately: a mask of 4 skips the left
        // block and arrives here with the left depth unchanged.
        const bool t = bne(ctx, A1, ZERO);          // 80035EB4
        andi(ctx, V0, V1, 0x4);                     // 80035EB8
        PSX_BRANCH(t, 80035EC4, 0x80035EBCu);
    }
PSX_LABEL(80035EBC):
    PSX_BLOCK(80035EBC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80035EBC
        nop(ctx);                                   // 80035EC0
        PSX_BRANCH(t, 80035EE4, 0x80035EC4u);
    }
PSX_LABEL(80035EC4):
    PSX_BLOCK(80035EC4, 8);
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80035EC4
    lw(ctx, A2, V0, lo(kSpuBasePtr));               // 80035EC8
    lhu(ctx, A3, A0, 0xA);                          // 80035ECC right depth
    nop(ctx);                                       // 80035ED0
    sh(ctx, 0x80035ED4u, A3, A2, 0x186);            // 80035ED4
    lhu(ctx, A3, A0, 0xA);                          // 80035ED8
    nop(ctx);                                       // 80035EDC
    sh(ctx, 0x80035EE0u, A3, V0, lo(kRevDepthR));   // 80035EE0
PSX_LABEL(80035EE4):
    PSX_BLOCK(80035EE4, 3);
    // The result is 0 for every mask, so it does not tell a caller whether a depth was written.
    move(ctx, V0, ZERO);                            // 80035EE4
    {
        const u32 t = jr(ctx, RA);                  // 80035EE8
        nop(ctx);                                   // 80035EEC
        PSX_JUMP_TO(t);
    }
}
