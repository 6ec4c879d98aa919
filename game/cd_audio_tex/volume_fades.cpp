// The CD audio volume stepper (once per vertical blank: fade in or out by 10,
// then the pending track) and the two fades that wait for vertical blanks
// themselves (track change, fade-out and stop), in steps of 8.
#include "game_dispatch.h"
#include "game/cd_audio_tex/audio_kit.h"

using namespace psx_kit;

// Moves the shared CD volume in small steps and swaps tracks at the quiet point, in two styles.
// The stepper keeps its state in GP-relative flags and takes its steps one call at a time, so a
// fade-out, the start of the pending track and the fade-in after it spread over successive calls.
// The two waiting routines count their steps in saved registers and return only when done; they
// neither read nor write the fade flags or the pending track. Both ways of changing track take
// start and end from two neighbouring table entries, so the table must be filled first.
PSX_CPS_UNIT_GAME

// Stepper entry: the playing flag into v0, on into the body.
PSX_GAME_ROUTINE(80014E5C, 0x4) {
    PSX_GAME_ENTRY(80014E5C) {
        PSX_RESUME_DEFAULT(80014E5C);
    }
    PSX_BLOCK(80014E5C, 1);
    // The flag is loaded here but tested in the body, so code that enters at 80014E60 directly
    // must bring it in v0 itself.
    lw(ctx, V0, GP, kCaPlaying);
    PSX_FALLTHROUGH_GAME(80014E60);
}

// Stepper body (v0 = the playing flag). Frame 0x18: ra sp+0x10, s0 (the
// pending track) sp+0x14.
PSX_GAME_ROUTINE(80014E60, 0x194) {
    // The list matches the labels in the body one for one; keep the two in step when a block is
    // split or joined.
    PSX_GAME_ENTRY(80014E60) {
        PSX_RESUME_AT(80014E74);
        PSX_RESUME_AT(80014E84);
        PSX_RESUME_AT(80014E94);
        PSX_RESUME_AT(80014EA8);
        PSX_RESUME_AT(80014EB0);
        PSX_RESUME_AT(80014EC0);
        PSX_RESUME_AT(80014ED4);
        PSX_RESUME_AT(80014EF0);
        PSX_RESUME_AT(80014EF4);
        PSX_RESUME_AT(80014EFC);
        PSX_RESUME_AT(80014F0C);
        PSX_RESUME_AT(80014F1C);
        PSX_RESUME_AT(80014F34);
        PSX_RESUME_AT(80014F38);
        PSX_RESUME_AT(80014F40);
        PSX_RESUME_AT(80014F50);
        PSX_RESUME_AT(80014F60);
        PSX_RESUME_AT(80014F70);
        PSX_RESUME_AT(80014F98);
        PSX_RESUME_AT(80014FC0);
        PSX_RESUME_AT(80014FE4);
        PSX_RESUME_DEFAULT(80014E60);
    }
    PSX_BLOCK(80014E60, 5);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80014E64u, RA, SP, 0x10);
    sw(ctx, 0x80014E68u, S0, SP, 0x14);
    {
        // The condition is taken before the delay slot runs, because on this CPU the slot executes
        // whether or not the branch is taken. The same order is kept at each branch below, and
        // matters where the slot does real work.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014FE4, 0x80014E74u);
    }
PSX_LABEL(80014E74):
    PSX_BLOCK(80014E74, 4);
    // A running fade-in jumps straight to its step and so passes over the same-track test, which
    // concerns fade-outs alone.
    lw(ctx, V0, GP, kCaFadeIn);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014EC0, 0x80014E84u);
    }
PSX_LABEL(80014E84):
    PSX_BLOCK(80014E84, 4);
    lw(ctx, V0, GP, kCaFadeOut);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014EB0, 0x80014E94u);
    }
PSX_LABEL(80014E94):
    PSX_BLOCK(80014E94, 5);                         // fading out to the track playing
    lw(ctx, V1, GP, kCaCurrent);
    lw(ctx, V0, GP, kCaPending);
    nop(ctx);
    {
        const bool t = bne(ctx, V1, V0);
        nop(ctx);
        PSX_BRANCH(t, 80014EB0, 0x80014EA8u);
    }
PSX_LABEL(80014EA8):
    PSX_BLOCK(80014EA8, 2);
    j(ctx);
    sw(ctx, 0x80014EACu, ZERO, GP, kCaFadeOut);
    PSX_GOTO(80014FE4);
PSX_LABEL(80014EB0):
    PSX_BLOCK(80014EB0, 4);
    lw(ctx, V0, GP, kCaFadeIn);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014EFC, 0x80014EC0u);
    }
PSX_LABEL(80014EC0):
    PSX_BLOCK(80014EC0, 5);                         // fade-in step while below 100
    // Read as a signed halfword. V1 stays live into the next block, which adds to it without
    // loading the volume again.
    lh(ctx, V1, GP, kCaVolume);
    nop(ctx);
    slti(ctx, V0, V1, 100);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014EFC, 0x80014ED4u);
    }
PSX_LABEL(80014ED4):
    PSX_BLOCK(80014ED4, 7);
    addiu(ctx, V1, V1, 10);
    sh(ctx, 0x80014ED8u, V1, GP, kCaVolume);
    // The store kept just the low 16 bits; the shift pair rebuilds the signed value a reload would
    // give, so the test sees what was stored.
    sll(ctx, V0, V1, 16);
    sra(ctx, V0, V0, 16);
    slti(ctx, V0, V0, 100);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014EF4, 0x80014EF0u);
    }
PSX_LABEL(80014EF0):
    PSX_BLOCK(80014EF0, 1);
    // From volume 0 the tenth step gives 100 and ends the fade here. With the flag clear, this
    // same call can go on to look for a pending track.
    sw(ctx, 0x80014EF0u, ZERO, GP, kCaFadeIn);
PSX_LABEL(80014EF4):
    PSX_BLOCK(80014EF4, 2);
    jal(ctx, 0x80014EF4u);
    nop(ctx);
    PSX_CALL(kCaFnVolume);
PSX_LABEL(80014EFC):
    PSX_BLOCK(80014EFC, 4);                         // fade-out step
    // Reached after a fade-in step as well as without one, so both flags are looked at in one
    // call.
    lw(ctx, V0, GP, kCaFadeOut);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014F50, 0x80014F0Cu);
    }
PSX_LABEL(80014F0C):
    PSX_BLOCK(80014F0C, 4);
    lh(ctx, V1, GP, kCaVolume);
    nop(ctx);
    {
        const bool t = blez(ctx, V1);
        nop(ctx);
        PSX_BRANCH(t, 80014F40, 0x80014F1Cu);
    }
PSX_LABEL(80014F1C):
    PSX_BLOCK(80014F1C, 6);
    addiu(ctx, V1, V1, -10);
    sh(ctx, 0x80014F20u, V1, GP, kCaVolume);
    sll(ctx, V0, V1, 16);
    sra(ctx, V0, V0, 16);
    {
        // The signed test ends the fade on reaching zero or passing it: 10 becomes 0 and 5 becomes
        // -5, and both clear the flag.
        const bool t = bgtz(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 80014F38, 0x80014F34u);
    }
PSX_LABEL(80014F34):
    PSX_BLOCK(80014F34, 1);
    // Clearing the flag lets the tests below fall through, so the pending track starts in the same
    // call as the last downward step, not one call later.
    sw(ctx, 0x80014F34u, ZERO, GP, kCaFadeOut);
PSX_LABEL(80014F38):
    PSX_BLOCK(80014F38, 2);
    jal(ctx, 0x80014F38u);
    nop(ctx);
    PSX_CALL(kCaFnVolume);
PSX_LABEL(80014F40):
    PSX_BLOCK(80014F40, 4);                         // still fading out: done for now
    lw(ctx, V0, GP, kCaFadeOut);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014FE4, 0x80014F50u);
    }
PSX_LABEL(80014F50):
    PSX_BLOCK(80014F50, 4);
    lw(ctx, V0, GP, kCaFadeIn);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014FE4, 0x80014F60u);
    }
PSX_LABEL(80014F60):
    PSX_BLOCK(80014F60, 4);
    // Zero means no track is pending, so track numbers start at 1. The number is kept in S0
    // because it must survive the two conversion calls below.
    lw(ctx, S0, GP, kCaPending);
    nop(ctx);
    {
        const bool t = beq(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014FE4, 0x80014F70u);
    }
PSX_LABEL(80014F70):
    PSX_BLOCK(80014F70, 10);                        // the pending track from its start + 150
    sw(ctx, 0x80014F70u, S0, GP, kCaCurrent);
    // Track n begins at table entry n - 1 and ends at entry n: track 3 uses entries 2 and 3. The
    // addition in the delay slot completes the entry's address in A0 before the call begins.
    ca_entry_address(ctx, S0, -1);
    nop(ctx);
    jal(ctx, 0x80014F90u);
    addu(ctx, A0, A0, V0);
    PSX_CALL(kCaFnToSector);
PSX_LABEL(80014F98):
    PSX_BLOCK(80014F98, 10);
    // The converted sector comes back in V0; an entry at sector 5000 gives a start of 5150.
    addiu(ctx, V0, V0, 150);
    sw(ctx, 0x80014F9Cu, V0, GP, kCaStart);
    ca_entry_address(ctx, S0, 0);
    nop(ctx);
    jal(ctx, 0x80014FB8u);
    addu(ctx, A0, A0, V0);
    PSX_CALL(kCaFnToSector);
PSX_LABEL(80014FC0):
    PSX_BLOCK(80014FC0, 9);
    // The end lies 150 sectors before the next entry: 20000 gives 19850.
    addiu(ctx, V0, V0, -150);
    sw(ctx, 0x80014FC4u, V0, GP, kCaEnd);
    sw(ctx, 0x80014FC8u, ZERO, GP, kCaStarts);
    sw(ctx, 0x80014FCCu, ZERO, GP, kCaPending);
    li(ctx, V0, 1);
    // This call is already past the fade-in step, so the volume starts to rise on the next call.
    sw(ctx, 0x80014FD4u, V0, GP, kCaFadeIn);
    lw(ctx, V0, GP, kCaStart);
    jal(ctx, 0x80014FDCu);
    // Being in the delay slot, this store happens before kCaFnStart runs, so the position already
    // equals the new start by then.
    sw(ctx, 0x80014FE0u, V0, GP, kCaPosition);
    PSX_CALL(kCaFnStart);
PSX_LABEL(80014FE4):
    PSX_BLOCK(80014FE4, 4);
    lw(ctx, RA, SP, 0x10);
    lw(ctx, S0, SP, 0x14);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Fade change to track a0 (v0 on entry: nothing when it equals a0): k =
// volume / 8 steps down with a wait of 2 before each, volume 0, the track
// from its start + 150, the report callback, k steps up. Frame 0x20: s0
// (track) sp+0x10, s1 (k) sp+0x14, s2 (steps left) sp+0x18, ra sp+0x1C.
PSX_GAME_ROUTINE(800149D4, 0x140) {
    PSX_GAME_ENTRY(800149D4) {
        PSX_RESUME_AT(800149F4);
        PSX_RESUME_AT(80014A0C);
        PSX_RESUME_AT(80014A14);
        PSX_RESUME_AT(80014A2C);
        PSX_RESUME_AT(80014A34);
        PSX_RESUME_AT(80014A40);
        PSX_RESUME_AT(80014A68);
        PSX_RESUME_AT(80014A90);
        PSX_RESUME_AT(80014AAC);
        PSX_RESUME_AT(80014AB8);
        PSX_RESUME_AT(80014AC4);
        PSX_RESUME_AT(80014ACC);
        PSX_RESUME_AT(80014AD4);
        PSX_RESUME_AT(80014AEC);
        PSX_RESUME_AT(80014AF4);
        PSX_RESUME_DEFAULT(800149D4);
    }
    PSX_BLOCK(800149D4, 8);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x800149D8u, S0, SP, 0x10);
    sw(ctx, 0x800149DCu, S1, SP, 0x14);
    sw(ctx, 0x800149E0u, S2, SP, 0x18);
    sw(ctx, 0x800149E4u, RA, SP, 0x1C);
    move(ctx, S0, A0);
    {
        // The registers are saved before this test because the early exit shares the epilogue,
        // which reloads them all. The track must be at least 1, since entry a0 - 1 is read below.
        const bool t = beq(ctx, V0, A0);
        nop(ctx);
        PSX_BRANCH(t, 80014AF4, 0x800149F4u);
    }
PSX_LABEL(800149F4):
    PSX_BLOCK(800149F4, 6);                         // k = (volume << 16) >> 19
    // The shifts sign-extend the halfword and divide by 8, rounding down: volume 100 gives k = 12.
    lhu(ctx, V0, GP, kCaVolume);
    nop(ctx);
    sll(ctx, V0, V0, 16);
    sra(ctx, S1, V0, 19);
    {
        const bool t = blez(ctx, S1);
        // Runs on both paths. S2 counts the steps down while S1 keeps k for the way up.
        move(ctx, S2, S1);
        PSX_BRANCH(t, 80014A34, 0x80014A0Cu);
    }
PSX_LABEL(80014A0C):
    PSX_BLOCK(80014A0C, 2);                         // down: wait, -8, apply
    jal(ctx, 0x80014A0Cu);
    li(ctx, A0, 2);
    PSX_CALL(kCaFnVsync);
PSX_LABEL(80014A14):
    PSX_BLOCK(80014A14, 6);
    // The volume is reloaded on each pass, but the count in S2 alone decides when the loop ends.
    lhu(ctx, V0, GP, kCaVolume);
    addiu(ctx, S2, S2, -1);
    addiu(ctx, V0, V0, -8);
    sh(ctx, 0x80014A20u, V0, GP, kCaVolume);
    jal(ctx, 0x80014A24u);
    nop(ctx);
    PSX_CALL(kCaFnVolume);
PSX_LABEL(80014A2C):
    PSX_BLOCK(80014A2C, 2);
    {
        const bool t = bgtz(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, 80014A0C, 0x80014A34u);
    }
PSX_LABEL(80014A34):
    PSX_BLOCK(80014A34, 3);
    // Removes what the division left over: 12 steps take 100 down to 4, and this makes it 0. It
    // also silences volumes below 8, which get no steps.
    sh(ctx, 0x80014A34u, ZERO, GP, kCaVolume);
    jal(ctx, 0x80014A38u);
    nop(ctx);
    PSX_CALL(kCaFnVolume);
PSX_LABEL(80014A40):
    PSX_BLOCK(80014A40, 10);                        // the track from its start + 150
    sw(ctx, 0x80014A40u, S0, GP, kCaCurrent);
    // Same entry pair as in the stepper: a0 - 1 for the start, then a0 for the end.
    ca_entry_address(ctx, S0, -1);
    nop(ctx);
    jal(ctx, 0x80014A60u);
    addu(ctx, A0, A0, V0);
    PSX_CALL(kCaFnToSector);
PSX_LABEL(80014A68):
    PSX_BLOCK(80014A68, 10);
    addiu(ctx, V0, V0, 150);
    sw(ctx, 0x80014A6Cu, V0, GP, kCaStart);
    ca_entry_address(ctx, S0, 0);
    nop(ctx);
    jal(ctx, 0x80014A88u);
    addu(ctx, A0, A0, V0);
    PSX_CALL(kCaFnToSector);
PSX_LABEL(80014A90):
    PSX_BLOCK(80014A90, 7);
    addiu(ctx, V0, V0, -150);
    sw(ctx, 0x80014A94u, V0, GP, kCaEnd);
    sw(ctx, 0x80014A98u, ZERO, GP, kCaStarts);
    lw(ctx, V0, GP, kCaStart);
    nop(ctx);
    jal(ctx, 0x80014AA4u);
    // Stored in the delay slot, so the position is set before kCaFnStart is entered.
    sw(ctx, 0x80014AA8u, V0, GP, kCaPosition);
    PSX_CALL(kCaFnStart);
PSX_LABEL(80014AAC):
    PSX_BLOCK(80014AAC, 3);
    nop(ctx);
    jal(ctx, 0x80014AB0u);
    // The ready callback is first set to zero and then to the report callback, both after the
    // start call has returned.
    move(ctx, A0, ZERO);
    PSX_CALL(kCaFnSetReady);
PSX_LABEL(80014AB8):
    PSX_BLOCK(80014AB8, 3);
    lui(ctx, A0, hi_adj(kCaReportCb));
    jal(ctx, 0x80014ABCu);
    addiu(ctx, A0, A0, lo16(kCaReportCb));
    PSX_CALL(kCaFnSetReady);
PSX_LABEL(80014AC4):
    PSX_BLOCK(80014AC4, 2);
    {
        const bool t = blez(ctx, S1);
        // Refills the counter from k. The rise starts at 0 and ends at 8 * k, so a volume of 100
        // comes back as 96, and one below 8 stays at 0.
        move(ctx, S2, S1);
        PSX_BRANCH(t, 80014AF4, 0x80014ACCu);
    }
PSX_LABEL(80014ACC):
    PSX_BLOCK(80014ACC, 2);                         // up: wait, +8, apply
    jal(ctx, 0x80014ACCu);
    li(ctx, A0, 2);
    PSX_CALL(kCaFnVsync);
PSX_LABEL(80014AD4):
    PSX_BLOCK(80014AD4, 6);
    lhu(ctx, V0, GP, kCaVolume);
    addiu(ctx, S2, S2, -1);
    addiu(ctx, V0, V0, 8);
    sh(ctx, 0x80014AE0u, V0, GP, kCaVolume);
    jal(ctx, 0x80014AE4u);
    nop(ctx);
    PSX_CALL(kCaFnVolume);
PSX_LABEL(80014AEC):
    PSX_BLOCK(80014AEC, 2);
    {
        const bool t = bgtz(ctx, S2);
        nop(ctx);
        PSX_BRANCH(t, 80014ACC, 0x80014AF4u);
    }
PSX_LABEL(80014AF4):
    PSX_BLOCK(80014AF4, 6);
    lw(ctx, RA, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// Fade-out and stop (v0 on entry gives k = (v0 << 16) >> 19): k steps of -8
// with a wait of 2 before each, volume 0, command 08h until taken (at most
// 100 calls), the ready callback removed; its old value returned. The
// playing flag stays set. Frame 0x20: s0 sp+0x10, ra sp+0x18.
PSX_GAME_ROUTINE(80014C2C, 0x90) {
    PSX_GAME_ENTRY(80014C2C) {
        PSX_RESUME_AT(80014C48);
        PSX_RESUME_AT(80014C50);
        PSX_RESUME_AT(80014C68);
        PSX_RESUME_AT(80014C70);
        PSX_RESUME_AT(80014C7C);
        PSX_RESUME_AT(80014C80);
        PSX_RESUME_AT(80014C90);
        PSX_RESUME_AT(80014C98);
        PSX_RESUME_AT(80014CA0);
        PSX_RESUME_AT(80014CA8);
        PSX_RESUME_DEFAULT(80014C2C);
    }
    PSX_BLOCK(80014C2C, 7);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80014C30u, S0, SP, 0x10);
    sw(ctx, 0x80014C34u, RA, SP, 0x18);
    sll(ctx, V0, V0, 16);
    // The count comes from the caller's v0 while the steps are taken off the stored volume, so the
    // two agree only if v0 carries that volume: 64 gives 8 steps, down to 0.
    sra(ctx, S0, V0, 19);
    {
        const bool t = blez(ctx, S0);
        nop(ctx);
        PSX_BRANCH(t, 80014C70, 0x80014C48u);
    }
PSX_LABEL(80014C48):
    PSX_BLOCK(80014C48, 2);
    jal(ctx, 0x80014C48u);
    li(ctx, A0, 2);
    PSX_CALL(kCaFnVsync);
PSX_LABEL(80014C50):
    PSX_BLOCK(80014C50, 6);
    lhu(ctx, V0, GP, kCaVolume);
    addiu(ctx, S0, S0, -1);
    addiu(ctx, V0, V0, -8);
    sh(ctx, 0x80014C5Cu, V0, GP, kCaVolume);
    jal(ctx, 0x80014C60u);
    nop(ctx);
    PSX_CALL(kCaFnVolume);
PSX_LABEL(80014C68):
    PSX_BLOCK(80014C68, 2);
    {
        const bool t = bgtz(ctx, S0);
        nop(ctx);
        PSX_BRANCH(t, 80014C48, 0x80014C70u);
    }
PSX_LABEL(80014C70):
    PSX_BLOCK(80014C70, 3);
    // Reached with or without steps, so the volume is 0 before the command is sent.
    sh(ctx, 0x80014C70u, ZERO, GP, kCaVolume);
    jal(ctx, 0x80014C74u);
    nop(ctx);
    PSX_CALL(kCaFnVolume);
PSX_LABEL(80014C7C):
    PSX_BLOCK(80014C7C, 1);
    // Kept outside the loop's label, so that a retry does not refill the counter.
    li(ctx, S0, 100);
PSX_LABEL(80014C80):
    PSX_BLOCK(80014C80, 4);
    // The arguments are set again on each attempt, because a call may overwrite the argument
    // registers.
    li(ctx, A0, 0x08);
    move(ctx, A1, ZERO);
    jal(ctx, 0x80014C88u);
    move(ctx, A2, ZERO);
    PSX_CALL(kCaFnIssue);
PSX_LABEL(80014C90):
    PSX_BLOCK(80014C90, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        // The delay slot counts every attempt, the successful one included. A nonzero v0 ends the
        // loop; after the 100th zero result S0 is 0 and the loop gives up.
        addiu(ctx, S0, S0, -1);
        PSX_BRANCH(t, 80014CA0, 0x80014C98u);
    }
PSX_LABEL(80014C98):
    PSX_BLOCK(80014C98, 2);
    {
        const bool t = bgtz(ctx, S0);
        nop(ctx);
        PSX_BRANCH(t, 80014C80, 0x80014CA0u);
    }
PSX_LABEL(80014CA0):
    PSX_BLOCK(80014CA0, 2);
    jal(ctx, 0x80014CA0u);
    // Success and giving up both arrive here, so the callback is removed either way and the caller
    // is not told which it was.
    move(ctx, A0, ZERO);
    PSX_CALL(kCaFnSetReady);
PSX_LABEL(80014CA8):
    PSX_BLOCK(80014CA8, 4);
    // V0 is left alone from here on, since it carries the result of kCaFnSetReady back to the
    // caller.
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
