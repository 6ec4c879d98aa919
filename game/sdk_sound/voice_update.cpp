// Voice update: the voice manager's one pass. The idle history advances, the
// envelope levels are read and voices silent over the last 15 slots released;
// the voice hooks run; each voice's pending attributes reach the attribute
// routine; key off then key on; the reverb and noise masks of the voices in
// use are written; the pending masks cleared. s7 holds the upper half of the
// manager's addresses throughout.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

// Flushes one pass of queued voice work to the sound routines, as a chain of MIPS routines that
// mostly fall through into one another and share the register context ctx. Idle history comes
// first, then key-on is filtered against key-off, the hooks run, the register image is walked, and
// keys and modes go out last. Values stay live in S0-S7 and in the stack frame across routine
// boundaries, so a routine entered by itself depends on what its predecessors left there.
// Attributes are handed over before the keys, so a voice keyed on in this pass is preceded by its
// new volume, pitch, address and envelope.
PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(800333D8, 0x38) {
    PSX_GAME_ENTRY(800333D8) { PSX_RESUME_DEFAULT(800333D8); }
    PSX_BLOCK(800333D8, 14);
    // Opens a 0x78-byte frame: 0x50-0x70 hold the saved registers, and the 0x40 bytes from 0x10
    // are where the attribute record is built later. Anything stored past 0x4F as part of that
    // record would overwrite the saved S0.
    addiu(ctx, SP, SP, -0x78);                      // 800333D8
    sw(ctx, 0x800333DCu, S0, SP, 0x50);             // 800333DC
    sw(ctx, 0x800333E0u, S1, SP, 0x54);             // 800333E0
    sw(ctx, 0x800333E4u, S2, SP, 0x58);             // 800333E4
    sw(ctx, 0x800333E8u, S3, SP, 0x5C);             // 800333E8
    sw(ctx, 0x800333ECu, S4, SP, 0x60);             // 800333EC
    sw(ctx, 0x800333F0u, S5, SP, 0x64);             // 800333F0
    sw(ctx, 0x800333F4u, S6, SP, 0x68);             // 800333F4
    sw(ctx, 0x800333F8u, S7, SP, 0x6C);             // 800333F8
    sw(ctx, 0x800333FCu, RA, SP, 0x70);             // 800333FC
    // One upper half serves the index, the voice count, the disable byte, the hook words and the
    // queue masks, so all of them must share the same hi() value. A variable moved out of that
    // range needs a lui of its own, as the voice table, idle history, register image and flags
    // bytes have.
    lui(ctx, S7, hi(kIdleIndex));                   // 80033400
    lw(ctx, V0, S7, lo(kIdleIndex));                // 80033404
    // MIPS load delay: a loaded value is not ready for the very next instruction, hence the nop
    // between a load and its first use here and below.
    nop(ctx);                                       // 80033408
    addiu(ctx, V0, V0, 1);                          // 8003340C
    PSX_FALLTHROUGH_GAME(80033410);
}

// Wraps the index, which arrives in V0 already incremented, to the 16-slot ring: 14 + 1 stays 15,
// and 15 + 1 = 16 becomes 0. S6 keeps the slot's byte offset (slot 3 gives 12) for both uses in
// the next routine, and AT is also live on leaving.
PSX_GAME_ROUTINE(80033410, 0x10) {
    PSX_GAME_ENTRY(80033410) { PSX_RESUME_DEFAULT(80033410); }
    PSX_BLOCK(80033410, 4);
    andi(ctx, V0, V0, 15);                          // 80033410 slot i
    sw(ctx, 0x80033414u, V0, S7, lo(kIdleIndex));   // 80033414
    sll(ctx, S6, V0, 2);                            // 80033418
    lui(ctx, AT, hi(kIdleHistory));                 // 8003341C
    PSX_FALLTHROUGH_GAME(80033420);
}

// Slot i cleared, the envelope scan, and A = the AND of slots 0-14.
PSX_GAME_ROUTINE(80033420, 0xD0) {
    // The resume entries match the labels of the routine one for one, with the routine's own
    // address as the default; keep the two lists in step.
    PSX_GAME_ENTRY(80033420) {
        PSX_RESUME_AT(80033438);
        PSX_RESUME_AT(80033450);
        PSX_RESUME_AT(80033460);
        PSX_RESUME_AT(80033470);
        PSX_RESUME_AT(80033480);
        PSX_RESUME_AT(800334A0);
        PSX_RESUME_AT(800334B0);
        PSX_RESUME_AT(800334BC);
        PSX_RESUME_AT(800334D4);
        PSX_RESUME_AT(800334E8);
        PSX_RESUME_DEFAULT(80033420);
    }
    PSX_BLOCK(80033420, 6);
    addu(ctx, AT, AT, S6);                          // 80033420
    // The slot is emptied first because the scan only ORs bits into it. Without this, bits from 16
    // passes ago would survive and a sounding voice would still be marked silent.
    sw(ctx, 0x80033424u, ZERO, AT, lo(kIdleHistory));  // 80033424 slot i = 0
    lb(ctx, V0, S7, lo(kVoiceCount));               // 80033428
    nop(ctx);                                       // 8003342C
    {
        // The condition is taken before the delay-slot instruction, which runs on both paths, so
        // S0 is 0 either way. The count is read as a signed byte; zero or a negative value leaves
        // slot i at 0 and skips the scan.
        const bool t = blez(ctx, V0);               // 80033430 no voices to scan
        move(ctx, S0, ZERO);                        // 80033434
        PSX_BRANCH(t, 800334A0, 0x80033438u);
    }
PSX_LABEL(80033438):
    PSX_BLOCK(80033438, 6);
    // S1 walks the 56-byte voice records, S2 is the current voice's bit and S3 the address of slot
    // i. They sit in S registers because, by MIPS convention, those survive the call in the loop.
    lui(ctx, S1, hi(kVoiceTable));                  // 80033438
    addiu(ctx, S1, S1, lo(kVoiceTable));            // 8003343C
    addiu(ctx, S2, ZERO, 1);                        // 80033440
    lui(ctx, S3, hi(kIdleHistory));                 // 80033444
    addu(ctx, S3, S3, S6);                          // 80033448
    addiu(ctx, S3, S3, lo(kIdleHistory));           // 8003344C slot i's address
PSX_LABEL(80033450):
    PSX_BLOCK(80033450, 4);
    move(ctx, A0, S0);                              // 80033450
    addiu(ctx, A1, S1, 6);                          // 80033454 the envelope level copy
    jal(ctx, 0x80033458u);                          // 80033458
    nop(ctx);                                       // 8003345C
    PSX_CALL(kEnvelopeLevel);
// The level is tested from the record, not from a return value, so the call must have stored it
// through A1 by now. Zero alone counts as silent; a level of 1 does not.
PSX_LABEL(80033460):
    PSX_BLOCK(80033460, 4);
    lhu(ctx, V0, S1, 6);                            // 80033460
    nop(ctx);                                       // 80033464
    {
        const bool t = bne(ctx, V0, ZERO);          // 80033468
        nop(ctx);                                   // 8003346C
        PSX_BRANCH(t, 80033480, 0x80033470u);
    }
PSX_LABEL(80033470):
    PSX_BLOCK(80033470, 4);
    // Bits gather voice by voice: with voices 0 and 2 silent, slot i ends as 0x5.
    lw(ctx, V0, S3, 0);                             // 80033470 silent: bit v in slot i
    nop(ctx);                                       // 80033474
    or_(ctx, V0, V0, S2);                           // 80033478
    sw(ctx, 0x8003347Cu, V0, S3, 0);                // 8003347C
PSX_LABEL(80033480):
    PSX_BLOCK(80033480, 8);
    // Voice number, bit and record pointer must advance together, or a bit would be set for the
    // wrong voice. The count is read from memory again on each turn, so a change to it takes
    // effect at the next test.
    addiu(ctx, S0, S0, 1);                          // 80033480
    sll(ctx, S2, S2, 1);                            // 80033484
    addiu(ctx, S1, S1, 56);                         // 80033488
    lb(ctx, V0, S7, lo(kVoiceCount));               // 8003348C
    nop(ctx);                                       // 80033490
    slt(ctx, V0, S0, V0);                           // 80033494
    {
        const bool t = bne(ctx, V0, ZERO);          // 80033498
        nop(ctx);                                   // 8003349C
        PSX_BRANCH(t, 80033450, 0x800334A0u);
    }
// Reached with or without voices. The slot is complete by now, so the history keeps filling while
// release is disabled; the disable byte skips only the release.
PSX_LABEL(800334A0):
    PSX_BLOCK(800334A0, 4);
    lbu(ctx, V0, S7, lo(kIdleDisable));             // 800334A0
    nop(ctx);                                       // 800334A4
    {
        const bool t = bne(ctx, V0, ZERO);          // 800334A8 idle release disabled
        // All ones is the neutral start for the AND; starting from 0 would leave no voice idle.
        // The taken path has no use for it, since V1 is reloaded there.
        addiu(ctx, V1, ZERO, -1);                   // 800334AC
        PSX_BRANCH_OUT(t, 0x80033584u, 0x800334B0u);
    }
PSX_LABEL(800334B0):
    PSX_BLOCK(800334B0, 3);
    lui(ctx, A0, hi(kIdleHistory));                 // 800334B0
    addiu(ctx, A0, A0, lo(kIdleHistory));           // 800334B4
    move(ctx, A1, ZERO);                            // 800334B8
PSX_LABEL(800334BC):
    PSX_BLOCK(800334BC, 6);
    lw(ctx, V0, A0, 0);                             // 800334BC
    addiu(ctx, A1, A1, 1);                          // 800334C0
    // One slot without the bit is enough to keep a voice: fourteen slots of 0x5 and one of 0x4
    // give 0x4, so voice 2 counts as idle and voice 0 does not.
    and_(ctx, V1, V1, V0);                          // 800334C4
    slti(ctx, V0, A1, 15);                          // 800334C8 slots 0-14, not 15
    {
        const bool t = bne(ctx, V0, ZERO);          // 800334CC
        addiu(ctx, A0, A0, 4);                      // 800334D0
        PSX_BRANCH(t, 800334BC, 0x800334D4u);
    }
PSX_LABEL(800334D4):
    PSX_BLOCK(800334D4, 5);
    // A moves to S5 because the release loop makes calls, which V1 need not survive.
    move(ctx, S5, V1);                              // 800334D4 A
    lb(ctx, V0, S7, lo(kVoiceCount));               // 800334D8
    nop(ctx);                                       // 800334DC
    {
        // The release loop tests its bound after the body, so a count of zero or less has to be
        // turned away here.
        const bool t = blez(ctx, V0);               // 800334E0
        move(ctx, S0, ZERO);                        // 800334E4
        PSX_BRANCH_OUT(t, 0x80033580u, 0x800334E8u);
    }
PSX_LABEL(800334E8):
    PSX_BLOCK(800334E8, 2);
    nop(ctx);                                       // 800334E8
    nop(ctx);                                       // 800334EC
    PSX_FALLTHROUGH_GAME(800334F0);
}

// Enters the release loop at voice 0. The delay-slot instruction clears S0 before control arrives
// at 80033504, and the jump passes over the separate copy of that instruction at 80033500.
PSX_GAME_ROUTINE(800334F0, 0x10) {
    PSX_GAME_ENTRY(800334F0) { PSX_RESUME_DEFAULT(800334F0); }
    PSX_BLOCK(800334F0, 4);
    nop(ctx);                                       // 800334F0
    nop(ctx);                                       // 800334F4
    nop(ctx);                                       // 800334F8
    j(ctx);                                         // 800334FC
    move(ctx, S0, ZERO);                            // 80033500
    PSX_JUMP_TO(0x80033504u);
}

// The delay-slot instruction above as an entry of its own.
PSX_GAME_ROUTINE(80033500, 0x4) {
    PSX_GAME_ENTRY(80033500) { PSX_RESUME_DEFAULT(80033500); }
    PSX_BLOCK(80033500, 1);
    move(ctx, S0, ZERO);                            // 80033500
    PSX_FALLTHROUGH_GAME(80033504);
}

// Idle release of voice v: a voice idle over slots 0-14 in state 2 has its
// noise mode turned off; every idle voice's state becomes 0.
PSX_GAME_ROUTINE(80033504, 0x7C) {
    PSX_GAME_ENTRY(80033504) {
        PSX_RESUME_AT(80033530);
        PSX_RESUME_AT(80033540);
        PSX_RESUME_AT(80033564);
        PSX_RESUME_AT(80033568);
        PSX_RESUME_DEFAULT(80033504);
    }
    PSX_BLOCK(80033504, 11);
    // Record offset v * 56, made as v * 64 - v * 8: voice 3 gives 192 - 24 = 168. Pointer and bit
    // are rebuilt from S0 on each turn, so S0 is the only register that carries progress through
    // the loop.
    sll(ctx, V0, S0, 3);                            // 80033504
    sll(ctx, V1, S0, 6);                            // 80033508
    subu(ctx, V1, V1, V0);                          // 8003350C
    lui(ctx, V0, hi(kVoiceTable));                  // 80033510
    addiu(ctx, V0, V0, lo(kVoiceTable));            // 80033514
    addu(ctx, S1, V0, V1);                          // 80033518 record v
    addiu(ctx, V0, ZERO, 1);                        // 8003351C
    sllv(ctx, S2, V0, S0);                          // 80033520 bit v
    and_(ctx, V0, S5, S2);                          // 80033524
    {
        const bool t = beq(ctx, V0, ZERO);          // 80033528 not idle
        nop(ctx);                                   // 8003352C
        PSX_BRANCH(t, 80033568, 0x80033530u);
    }
PSX_LABEL(80033530):
    PSX_BLOCK(80033530, 4);
    lb(ctx, V0, S1, 0x1D);                          // 80033530 voice state
    addiu(ctx, V1, ZERO, 2);                        // 80033534
    {
        const bool t = bne(ctx, V0, V1);            // 80033538
        nop(ctx);                                   // 8003353C
        PSX_BRANCH(t, 80033564, 0x80033540u);
    }
PSX_LABEL(80033540):
    PSX_BLOCK(80033540, 9);
    nop(ctx);                                       // 80033540
    nop(ctx);                                       // 80033544
    nop(ctx);                                       // 80033548
    nop(ctx);                                       // 8003354C
    nop(ctx);                                       // 80033550
    nop(ctx);                                       // 80033554
    // The mask holds bit v alone, so the call names just this voice. S1 must outlast the call, as
    // the store of state 0 below goes through it.
    move(ctx, A0, ZERO);                            // 80033558 noise mode off for voice v
    jal(ctx, 0x8003355Cu);                          // 8003355C
    move(ctx, A1, S2);                              // 80033560
    PSX_CALL(kNoiseMode);
PSX_LABEL(80033564):
    PSX_BLOCK(80033564, 1);
    // Reached from the state test as well as from the noise call. A voice that stays idle has 0
    // stored again on each pass, but makes no further noise call unless something sets its state
    // back to 2.
    sb(ctx, 0x80033564u, ZERO, S1, 0x1D);           // 80033564 state 0
PSX_LABEL(80033568):
    PSX_BLOCK(80033568, 6);
    addiu(ctx, S0, S0, 1);                          // 80033568
    lb(ctx, V0, S7, lo(kVoiceCount));               // 8003356C
    nop(ctx);                                       // 80033570
    slt(ctx, V0, S0, V0);                           // 80033574
    {
        // The back edge goes to this routine's own first address, which has no label, so it is
        // written as a branch out.
        const bool t = bne(ctx, V0, ZERO);          // 80033578
        nop(ctx);                                   // 8003357C
        PSX_BRANCH_OUT(t, 0x80033504u, 0x80033580u);
    }
    PSX_FALLTHROUGH_GAME(80033580);
}

PSX_GAME_ROUTINE(80033580, 0x4) {
    PSX_GAME_ENTRY(80033580) { PSX_RESUME_DEFAULT(80033580); }
    PSX_BLOCK(80033580, 1);
    move(ctx, S0, ZERO);                            // 80033580
    PSX_FALLTHROUGH_GAME(80033584);
}

// Key-on halves lose the voices queued for key-off; then the hooks for all 24
// voices (a trigger whose hook word is 0 calls nothing).
PSX_GAME_ROUTINE(80033584, 0xAC) {
    PSX_GAME_ENTRY(80033584) {
        PSX_RESUME_AT(800335AC);
        PSX_RESUME_AT(800335D4);
        PSX_RESUME_AT(800335E4);
        PSX_RESUME_AT(800335F4);
        PSX_RESUME_AT(80033604);
        PSX_RESUME_AT(80033614);
        PSX_RESUME_AT(80033620);
        PSX_RESUME_DEFAULT(80033584);
    }
    PSX_BLOCK(80033584, 10);
    // Key-off wins when a voice is in both queues: key-on 0x0005 with key-off 0x0004 leaves
    // 0x0001. Each queue is two halfwords, voices 0-15 and then 16 upward, so the step is done
    // once per half. It comes before the hooks, so bits a hook queued would not pass through this
    // filter.
    lhu(ctx, V0, S7, lo(kPendingKeyOff));           // 80033584
    lhu(ctx, V1, S7, lo(kPendingKeyOn));            // 80033588
    nor(ctx, V0, V0, ZERO);                         // 8003358C
    and_(ctx, V1, V1, V0);                          // 80033590
    sh(ctx, 0x80033594u, V1, S7, lo(kPendingKeyOn));  // 80033594
    lhu(ctx, V0, S7, lo(kPendingKeyOff + 2));       // 80033598
    lhu(ctx, V1, S7, lo(kPendingKeyOn + 2));        // 8003359C
    nor(ctx, V0, V0, ZERO);                         // 800335A0
    and_(ctx, V1, V1, V0);                          // 800335A4
    sh(ctx, 0x800335A8u, V1, S7, lo(kPendingKeyOn + 2));  // 800335A8
PSX_LABEL(800335AC):
    PSX_BLOCK(800335AC, 10);
    sll(ctx, V0, S0, 3);                            // 800335AC
    sll(ctx, V1, S0, 6);                            // 800335B0
    subu(ctx, V1, V1, V0);                          // 800335B4
    lui(ctx, V0, hi(kVoiceTable));                  // 800335B8
    addiu(ctx, V0, V0, lo(kVoiceTable));            // 800335BC
    addu(ctx, S1, V0, V1);                          // 800335C0 record v
    // Any nonzero trigger counts, negative ones included. It is not changed here, so the hook is
    // called again on the next pass unless something resets the trigger.
    lh(ctx, V0, S1, 0x1E);                          // 800335C4 first hook trigger
    nop(ctx);                                       // 800335C8
    {
        const bool t = beq(ctx, V0, ZERO);          // 800335CC
        nop(ctx);                                   // 800335D0
        PSX_BRANCH(t, 800335F4, 0x800335D4u);
    }
PSX_LABEL(800335D4):
    PSX_BLOCK(800335D4, 4);
    // The hook address is loaded again for each voice, so replacing or clearing it during the loop
    // takes effect from the next voice that triggers.
    lw(ctx, V0, S7, lo(kFirstHook));                // 800335D4
    nop(ctx);                                       // 800335D8
    {
        const bool t = beq(ctx, V0, ZERO);          // 800335DC no hook routine
        nop(ctx);                                   // 800335E0
        PSX_BRANCH(t, 800335F4, 0x800335E4u);
    }
PSX_LABEL(800335E4):
    PSX_BLOCK(800335E4, 4);
    nop(ctx);                                       // 800335E4
    move(ctx, A0, S0);                              // 800335E8
    {
        // The target is taken from V0 before the delay slot runs, and the voice number is the one
        // argument set. The hook must preserve the S registers: S0, S1 and S7 are used again as
        // soon as it returns.
        const u32 t = jalr(ctx, 0x800335ECu, RA, V0);  // 800335EC
        nop(ctx);                                   // 800335F0
        PSX_CALL(t);
    }
PSX_LABEL(800335F4):
    PSX_BLOCK(800335F4, 4);
    // Tested whether or not the first hook ran, and read after it, so a first hook that sets this
    // trigger brings on the second within the same turn.
    lh(ctx, V0, S1, 0x2A);                          // 800335F4 second hook trigger
    nop(ctx);                                       // 800335F8
    {
        const bool t = beq(ctx, V0, ZERO);          // 800335FC
        nop(ctx);                                   // 80033600
        PSX_BRANCH(t, 80033620, 0x80033604u);
    }
PSX_LABEL(80033604):
    PSX_BLOCK(80033604, 4);
    lw(ctx, V0, S7, lo(kSecondHook));               // 80033604
    nop(ctx);                                       // 80033608
    {
        const bool t = beq(ctx, V0, ZERO);          // 8003360C
        nop(ctx);                                   // 80033610
        PSX_BRANCH(t, 80033620, 0x80033614u);
    }
PSX_LABEL(80033614):
    PSX_BLOCK(80033614, 3);
    move(ctx, A0, S0);                              // 80033614
    {
        const u32 t = jalr(ctx, 0x80033618u, RA, V0);  // 80033618
        nop(ctx);                                   // 8003361C
        PSX_CALL(t);
    }
PSX_LABEL(80033620):
    PSX_BLOCK(80033620, 4);
    addiu(ctx, S0, S0, 1);                          // 80033620
    // The bound is a fixed 24, not the voice count used by the scans above, so voices beyond the
    // count still have their triggers tested.
    slti(ctx, V0, S0, 24);                          // 80033624
    {
        const bool t = bne(ctx, V0, ZERO);          // 80033628
        nop(ctx);                                   // 8003362C
        PSX_BRANCH(t, 800335AC, 0x80033630u);
    }
    PSX_FALLTHROUGH_GAME(80033630);
}

// Starting values for the attribute walk. S0, S1 and S2 step together at the foot of the loop in
// 80033700, so all three must begin at voice 0.
PSX_GAME_ROUTINE(80033630, 0x10) {
    PSX_GAME_ENTRY(80033630) { PSX_RESUME_DEFAULT(80033630); }
    PSX_BLOCK(80033630, 4);
    move(ctx, S0, ZERO);                            // 80033630
    lui(ctx, S1, hi(kRegImage));                    // 80033634
    addiu(ctx, S1, S1, lo(kRegImage));              // 80033638 image entry v
    addiu(ctx, S2, ZERO, 1);                        // 8003363C bit v
    PSX_FALLTHROUGH_GAME(80033640);
}

// Puts the base of the flags bytes, one per voice, in S3. This runs once, because the loop returns
// to 8003365C, past the setup.
PSX_GAME_ROUTINE(80033640, 0x1C) {
    PSX_GAME_ENTRY(80033640) { PSX_RESUME_DEFAULT(80033640); }
    PSX_BLOCK(80033640, 7);
    lui(ctx, S3, hi(kPendingFlags));                // 80033640
    addiu(ctx, S3, S3, lo(kPendingFlags));          // 80033644
    nop(ctx);                                       // 80033648
    nop(ctx);                                       // 8003364C
    nop(ctx);                                       // 80033650
    nop(ctx);                                       // 80033654
    nop(ctx);                                       // 80033658
    PSX_FALLTHROUGH_GAME(8003365C);
}

// Head of the attribute loop, which spans the routines from here to the branch at 8003376C. The
// record starts at SP + 0x10 and its first word names the voice, so it is written again on each
// turn as the bit in S2 shifts.
PSX_GAME_ROUTINE(8003365C, 0x4) {
    PSX_GAME_ENTRY(8003365C) { PSX_RESUME_DEFAULT(8003365C); }
    PSX_BLOCK(8003365C, 1);
    sw(ctx, 0x8003365Cu, S2, SP, 0x10);             // 8003365C voice mask 1 << v
    PSX_FALLTHROUGH_GAME(80033660);
}

// The attribute mask restarts at 0 for each voice. The record is reused, so fields from an earlier
// voice are still in it, and the mask alone tells which ones were filled this time. S4 keeps the
// flags byte for the four tests that follow.
PSX_GAME_ROUTINE(80033660, 0x10) {
    PSX_GAME_ENTRY(80033660) { PSX_RESUME_DEFAULT(80033660); }
    PSX_BLOCK(80033660, 4);
    sw(ctx, 0x80033660u, ZERO, SP, 0x14);           // 80033660 attribute mask 0
    addu(ctx, V0, S3, S0);                          // 80033664
    lbu(ctx, S4, V0, 0);                            // 80033668 flags f
    nop(ctx);                                       // 8003366C
    PSX_FALLTHROUGH_GAME(80033670);
}

// Flag bit 0 asks for the volumes. The tests in this loop read bits 1, 4, 8 and 0x10, so a flags
// byte of 0x1D sets all four and ends with the attribute mask 0x3 | 0x10 | 0x80 | 0x60000 =
// 0x60093.
PSX_GAME_ROUTINE(80033670, 0x10) {
    PSX_GAME_ENTRY(80033670) {
        PSX_RESUME_AT(8003367C);
        PSX_RESUME_DEFAULT(80033670);
    }
    PSX_BLOCK(80033670, 3);
    andi(ctx, V0, S4, 1);                           // 80033670
    {
        const bool t = beq(ctx, V0, ZERO);          // 80033674
        nop(ctx);                                   // 80033678
        PSX_BRANCH_OUT(t, 0x8003369Cu, 0x8003367Cu);
    }
PSX_LABEL(8003367C):
    PSX_BLOCK(8003367C, 1);
    addiu(ctx, V0, ZERO, 3);                        // 8003367C both volumes
    PSX_FALLTHROUGH_GAME(80033680);
}

// Stores the mask 3 outright, where the later steps OR their bits in. That is correct only while
// this test comes first and the mask is still 0.
PSX_GAME_ROUTINE(80033680, 0x1C) {
    PSX_GAME_ENTRY(80033680) { PSX_RESUME_DEFAULT(80033680); }
    PSX_BLOCK(80033680, 7);
    sw(ctx, 0x80033680u, V0, SP, 0x14);             // 80033680
    lhu(ctx, V0, S1, 0);                            // 80033684
    lhu(ctx, V1, S1, 2);                            // 80033688
    sh(ctx, 0x8003368Cu, V0, SP, 0x18);             // 8003368C left volume
    sh(ctx, 0x80033690u, V1, SP, 0x1A);             // 80033690 right volume
    nop(ctx);                                       // 80033694
    nop(ctx);                                       // 80033698
    PSX_FALLTHROUGH_GAME(8003369C);
}

// Flag bit 2 asks for the pitch. When it is set, the mask so far is loaded into V0 and used by the
// next routine; when it is clear, the pitch routines are skipped and the mask stays as it is.
PSX_GAME_ROUTINE(8003369C, 0x14) {
    PSX_GAME_ENTRY(8003369C) {
        PSX_RESUME_AT(800336A8);
        PSX_RESUME_DEFAULT(8003369C);
    }
    PSX_BLOCK(8003369C, 3);
    andi(ctx, V0, S4, 4);                           // 8003369C
    {
        const bool t = beq(ctx, V0, ZERO);          // 800336A0
        nop(ctx);                                   // 800336A4
        PSX_BRANCH_OUT(t, 0x800336CCu, 0x800336A8u);
    }
PSX_LABEL(800336A8):
    PSX_BLOCK(800336A8, 2);
    lw(ctx, V0, SP, 0x14);                          // 800336A8
    nop(ctx);                                       // 800336AC
    PSX_FALLTHROUGH_GAME(800336B0);
}

// Adds the pitch bit to the mask arriving in V0 and keeps what is there: 0x3 becomes 0x13. The
// pitch itself leaves in V1 for the next routine to store.
PSX_GAME_ROUTINE(800336B0, 0x10) {
    PSX_GAME_ENTRY(800336B0) { PSX_RESUME_DEFAULT(800336B0); }
    PSX_BLOCK(800336B0, 4);
    ori(ctx, V0, V0, 0x10);                         // 800336B0 pitch
    sw(ctx, 0x800336B4u, V0, SP, 0x14);             // 800336B4
    lhu(ctx, V1, S1, 4);                            // 800336B8
    nop(ctx);                                       // 800336BC
    PSX_FALLTHROUGH_GAME(800336C0);
}

// Finishes the pitch step at offset 0x14 of the record. The mask bit is already set, so without
// this store the call would be given a pitch this voice did not ask for.
PSX_GAME_ROUTINE(800336C0, 0xC) {
    PSX_GAME_ENTRY(800336C0) { PSX_RESUME_DEFAULT(800336C0); }
    PSX_BLOCK(800336C0, 3);
    sh(ctx, 0x800336C0u, V1, SP, 0x24);             // 800336C0
    nop(ctx);                                       // 800336C4
    nop(ctx);                                       // 800336C8
    PSX_FALLTHROUGH_GAME(800336CC);
}

// Meeting point of the paths with and without a pitch. Only the flag is isolated here; the branch
// in the next routine reads it from V0.
PSX_GAME_ROUTINE(800336CC, 0x4) {
    PSX_GAME_ENTRY(800336CC) { PSX_RESUME_DEFAULT(800336CC); }
    PSX_BLOCK(800336CC, 1);
    andi(ctx, V0, S4, 8);                           // 800336CC
    PSX_FALLTHROUGH_GAME(800336D0);
}

// Acts on the start-address flag left in V0. If it is set, the mask goes out in V0 and the image's
// address halfword in V1, both for the next routine.
PSX_GAME_ROUTINE(800336D0, 0x10) {
    PSX_GAME_ENTRY(800336D0) {
        PSX_RESUME_AT(800336D8);
        PSX_RESUME_DEFAULT(800336D0);
    }
    PSX_BLOCK(800336D0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800336D0
        nop(ctx);                                   // 800336D4
        PSX_BRANCH_OUT(t, 0x80033700u, 0x800336D8u);
    }
PSX_LABEL(800336D8):
    PSX_BLOCK(800336D8, 2);
    lw(ctx, V0, SP, 0x14);                          // 800336D8
    lhu(ctx, V1, S1, 6);                            // 800336DC
    PSX_FALLTHROUGH_GAME(800336E0);
}

PSX_GAME_ROUTINE(800336E0, 0x20) {
    PSX_GAME_ENTRY(800336E0) { PSX_RESUME_DEFAULT(800336E0); }
    PSX_BLOCK(800336E0, 8);
    ori(ctx, V0, V0, 0x80);                         // 800336E0 start address
    sw(ctx, 0x800336E4u, V0, SP, 0x14);             // 800336E4
    // The record takes the address as a word in bytes: 0x0200 becomes 0x1000. The largest
    // halfword, 0xFFFF, becomes 0x7FFF8, still inside the 512 KB of sound memory.
    sll(ctx, V1, V1, 3);                            // 800336E8 8-byte units to bytes
    sw(ctx, 0x800336ECu, V1, SP, 0x2C);             // 800336EC
    nop(ctx);                                       // 800336F0
    nop(ctx);                                       // 800336F4
    nop(ctx);                                       // 800336F8
    nop(ctx);                                       // 800336FC
    PSX_FALLTHROUGH_GAME(80033700);
}

// Envelope words, the attribute call when any attribute is set, the flags
// byte cleared; after voice 23 the key-off mask made.
PSX_GAME_ROUTINE(80033700, 0x90) {
    PSX_GAME_ENTRY(80033700) {
        PSX_RESUME_AT(8003370C);
        PSX_RESUME_AT(8003372C);
        PSX_RESUME_AT(8003373C);
        PSX_RESUME_AT(80033754);
        PSX_RESUME_AT(80033774);
        PSX_RESUME_DEFAULT(80033700);
    }
    PSX_BLOCK(80033700, 3);
    andi(ctx, V0, S4, 0x10);                        // 80033700
    {
        const bool t = beq(ctx, V0, ZERO);          // 80033704
        nop(ctx);                                   // 80033708
        PSX_BRANCH(t, 8003372C, 0x8003370Cu);
    }
PSX_LABEL(8003370C):
    PSX_BLOCK(8003370C, 8);
    lw(ctx, V0, SP, 0x14);                          // 8003370C
    // One flag bit stands for two mask bits here. 6 in the upper half is 0x60000, out of reach of
    // the 16-bit ori used for the other attributes, so it needs a register.
    lui(ctx, V1, 6);                                // 80033710
    or_(ctx, V0, V0, V1);                           // 80033714 both ADSR words
    sw(ctx, 0x80033718u, V0, SP, 0x14);             // 80033718
    lhu(ctx, V0, S1, 8);                            // 8003371C
    lhu(ctx, V1, S1, 10);                           // 80033720
    // Offsets 0x3A and 0x3C of the record, the last fields filled and just below the saved
    // registers.
    sh(ctx, 0x80033724u, V0, SP, 0x4A);             // 80033724
    sh(ctx, 0x80033728u, V1, SP, 0x4C);             // 80033728
PSX_LABEL(8003372C):
    PSX_BLOCK(8003372C, 4);
    // The mask is read back from the stack because the two paths arrive with different values in
    // V0. A flags byte of 0x02, a bit that no test reads, ends with mask 0 and makes no call.
    lw(ctx, V0, SP, 0x14);                          // 8003372C
    nop(ctx);                                       // 80033730
    {
        const bool t = beq(ctx, V0, ZERO);          // 80033734 nothing to apply
        nop(ctx);                                   // 80033738
        PSX_BRANCH(t, 80033754, 0x8003373Cu);
    }
PSX_LABEL(8003373C):
    PSX_BLOCK(8003373C, 6);
    nop(ctx);                                       // 8003373C
    nop(ctx);                                       // 80033740
    nop(ctx);                                       // 80033744
    nop(ctx);                                       // 80033748
    jal(ctx, 0x8003374Cu);                          // 8003374C
    // The record lives in this frame and is refilled for the next voice, so the address passed in
    // A0 is good only for the length of the call.
    addiu(ctx, A0, SP, 0x10);                       // 80033750
    PSX_CALL(kVoiceAttr);
PSX_LABEL(80033754):
    PSX_BLOCK(80033754, 8);
    addu(ctx, V0, S3, S0);                          // 80033754
    // The whole byte is cleared, after the call or without one, so bits that no test reads do not
    // carry over to the next pass.
    sb(ctx, 0x80033758u, ZERO, V0, 0);              // 80033758 flags byte v = 0
    addiu(ctx, S0, S0, 1);                          // 8003375C
    sll(ctx, S2, S2, 1);                            // 80033760
    // Image entries are 16 bytes apart, of which the loop reads the first 12.
    addiu(ctx, S1, S1, 16);                         // 80033764
    slti(ctx, V0, S0, 24);                          // 80033768
    {
        const bool t = bne(ctx, V0, ZERO);          // 8003376C
        nop(ctx);                                   // 80033770
        PSX_BRANCH_OUT(t, 0x8003365Cu, 0x80033774u);
    }
PSX_LABEL(80033774):
    PSX_BLOCK(80033774, 7);
    // Joins the two halves into one mask; the andi drops anything above voice 23. High 0x0012 and
    // low 0x8001 give 0x128001: voices 0, 15, 17 and 20.
    lhu(ctx, V0, S7, lo(kPendingKeyOff + 2));       // 80033774
    lhu(ctx, V1, S7, lo(kPendingKeyOff));           // 80033778
    andi(ctx, V0, V0, 0xFF);                        // 8003377C
    sll(ctx, V0, V0, 16);                           // 80033780
    or_(ctx, A1, V0, V1);                           // 80033784
    nop(ctx);                                       // 80033788
    nop(ctx);                                       // 8003378C
    PSX_FALLTHROUGH_GAME(80033790);
}

// Key off, always made.
PSX_GAME_ROUTINE(80033790, 0x10) {
    PSX_GAME_ENTRY(80033790) { PSX_RESUME_DEFAULT(80033790); }
    PSX_BLOCK(80033790, 4);
    nop(ctx);                                       // 80033790
    nop(ctx);                                       // 80033794
    // The mask in A1 comes from the routine before, and may be empty. The jal returns to 800337A0,
    // the entry of the next routine, so no fallthrough is written here.
    jal(ctx, 0x80033798u);                          // 80033798
    move(ctx, A0, ZERO);                            // 8003379C
    PSX_CALL(kKey);
}

// Key on; the reverb and noise masks of the voices in use (M = 0xFFFFFF >>
// (24 - count)), other voices keeping their current modes; the key and noise
// masks cleared; registers restored.
PSX_GAME_ROUTINE(800337A0, 0xF4) {
    PSX_GAME_ENTRY(800337A0) {
        PSX_RESUME_AT(800337C0);
        PSX_RESUME_AT(800337FC);
        PSX_RESUME_AT(80033810);
        PSX_RESUME_AT(80033830);
        PSX_RESUME_AT(80033840);
        PSX_RESUME_DEFAULT(800337A0);
    }
    PSX_BLOCK(800337A0, 8);
    // Joined like the key-off mask, but read from memory only now, so voices that a hook queued in
    // these halves are included.
    lhu(ctx, V0, S7, lo(kPendingKeyOn + 2));        // 800337A0
    lhu(ctx, V1, S7, lo(kPendingKeyOn));            // 800337A4
    andi(ctx, V0, V0, 0xFF);                        // 800337A8
    sll(ctx, V0, V0, 16);                           // 800337AC
    or_(ctx, A1, V0, V1);                           // 800337B0
    nop(ctx);                                       // 800337B4
    jal(ctx, 0x800337B8u);                          // 800337B8 key on, always made
    addiu(ctx, A0, ZERO, 1);                        // 800337BC
    PSX_CALL(kKey);
PSX_LABEL(800337C0):
    PSX_BLOCK(800337C0, 15);
    lb(ctx, V0, S7, lo(kVoiceCount));               // 800337C0
    // Ten voices give a shift of 14 and M = 0x3FF; none give 24 and M = 0; 24 give 0 and the full
    // mask. srlv uses only the low five bits of the shift, so the count must stay within 0-24: 25
    // would shift by 31 and give M = 0.
    addiu(ctx, V1, ZERO, 24);                       // 800337C4
    subu(ctx, V1, V1, V0);                          // 800337C8
    lui(ctx, S0, 0xFF);                             // 800337CC
    ori(ctx, S0, S0, 0xFFFF);                       // 800337D0
    srlv(ctx, S0, S0, V1);                          // 800337D4 M
    lhu(ctx, V0, S7, lo(kReverbMask + 2));          // 800337D8
    lhu(ctx, V1, S7, lo(kReverbMask));              // 800337DC
    sll(ctx, V0, V0, 16);                           // 800337E0
    or_(ctx, V0, V0, V1);                           // 800337E4
    and_(ctx, S1, V0, S0);                          // 800337E8 R
    // For ten voices this is 0xFFFFFC00, so bits 24-31 of the current value are kept too. M, R and
    // ~M are in S registers because they are needed after the calls.
    nor(ctx, S2, S0, ZERO);                         // 800337EC ~M
    nop(ctx);                                       // 800337F0
    jal(ctx, 0x800337F4u);                          // 800337F4 current reverb voices
    nop(ctx);                                       // 800337F8
    PSX_CALL(kReverbGet);
PSX_LABEL(800337FC):
    PSX_BLOCK(800337FC, 5);
    // Voices in use come from R, the others from the current value. With four voices, a mask of
    // 0x35 and a current value of 0x52, R is 0x5, the kept part 0x50, and the call gets 0x55.
    and_(ctx, V1, V0, S2);                          // 800337FC
    or_(ctx, A1, S1, V1);                           // 80033800
    nop(ctx);                                       // 80033804
    jal(ctx, 0x80033808u);                          // 80033808
    addiu(ctx, A0, ZERO, 8);                        // 8003380C
    PSX_CALL(kReverbMode);
PSX_LABEL(80033810):
    PSX_BLOCK(80033810, 8);
    // The same merge for noise, with M and ~M still in S0 and S2. This mask is a queue zeroed
    // below, so a voice in use that is not queued again is sent as 0 on the next pass.
    lhu(ctx, V0, S7, lo(kPendingNoise + 2));        // 80033810
    lhu(ctx, V1, S7, lo(kPendingNoise));            // 80033814
    sll(ctx, V0, V0, 16);                           // 80033818
    or_(ctx, V0, V0, V1);                           // 8003381C
    and_(ctx, S1, V0, S0);                          // 80033820 N
    nop(ctx);                                       // 80033824
    jal(ctx, 0x80033828u);                          // 80033828 current noise voices
    nop(ctx);                                       // 8003382C
    PSX_CALL(kNoiseGet);
PSX_LABEL(80033830):
    PSX_BLOCK(80033830, 4);
    and_(ctx, V1, V0, S2);                          // 80033830
    addiu(ctx, A0, ZERO, 8);                        // 80033834
    jal(ctx, 0x80033838u);                          // 80033838
    or_(ctx, A1, S1, V1);                           // 8003383C
    PSX_CALL(kNoiseMode);
PSX_LABEL(80033840):
    PSX_BLOCK(80033840, 21);
    // Zeroed after their last use and before S7 is reloaded, since S7 is their address base.
    // kReverbMask is left alone, so it is applied again on the next pass.
    sh(ctx, 0x80033840u, ZERO, S7, lo(kPendingKeyOff));  // 80033840
    sh(ctx, 0x80033844u, ZERO, S7, lo(kPendingKeyOff + 2));  // 80033844
    sh(ctx, 0x80033848u, ZERO, S7, lo(kPendingKeyOn));  // 80033848
    sh(ctx, 0x8003384Cu, ZERO, S7, lo(kPendingKeyOn + 2));  // 8003384C
    sh(ctx, 0x80033850u, ZERO, S7, lo(kPendingNoise));  // 80033850
    sh(ctx, 0x80033854u, ZERO, S7, lo(kPendingNoise + 2));  // 80033854
    // The calls above overwrote RA, so the return depends on this reload.
    lw(ctx, RA, SP, 0x70);                          // 80033858
    lw(ctx, S7, SP, 0x6C);                          // 8003385C
    lw(ctx, S6, SP, 0x68);                          // 80033860
    lw(ctx, S5, SP, 0x64);                          // 80033864
    lw(ctx, S4, SP, 0x60);                          // 80033868
    lw(ctx, S3, SP, 0x5C);                          // 8003386C
    lw(ctx, S2, SP, 0x58);                          // 80033870
    lw(ctx, S1, SP, 0x54);                          // 80033874
    lw(ctx, S0, SP, 0x50);                          // 80033878
    nop(ctx);                                       // 8003387C
    nop(ctx);                                       // 80033880
    nop(ctx);                                       // 80033884
    nop(ctx);                                       // 80033888
    nop(ctx);                                       // 8003388C
    nop(ctx);                                       // 80033890
    PSX_FALLTHROUGH_GAME(80033894);
}

// Returns to the caller. The jump target is taken from RA first, then the delay slot raises SP by
// the 0x78 taken at entry; that must follow the register reloads, which address the frame through
// the lowered SP.
PSX_GAME_ROUTINE(80033894, 0x8) {
    PSX_GAME_ENTRY(80033894) { PSX_RESUME_DEFAULT(80033894); }
    PSX_BLOCK(80033894, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80033894
        addiu(ctx, SP, SP, 0x78);                   // 80033898
        PSX_JUMP_TO(t);
    }
}
