// The sector read's start, wait and stop.
#include "game_dispatch.h"
#include "game/sdk_cd_read/read_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// The read stop: the transfer wait in DMA-completion mode, remaining 0; a
// pending closing pause is waited for (120 blanks; then the saved sync
// callback back and pause pending 0 by this routine); else the saved ready
// (and DMA) callbacks back, the pause-end callback, 09h without waiting,
// pause pending 1 and the same wait. v0 = 0 on every path.
// Frame 0x20: s0-s2 at sp+0x10..0x18, ra sp+0x1C; s0 = the record, s1 =
// the wait's first count, s2 = the first wait's outcome.
PSX_GAME_ALIAS_BODY(80032898, 80032898, 0x1A0) {
    // The same twenty addresses appear here and in PSX_BODY_ENTRIES below, in the same order. An
    // entry past the first runs none of the prologue, so SP must already point at the 0x20 frame,
    // S0 at the record, and any register the block reads must be loaded.
    PSX_GAME_ALIAS_ENTRY(80032898);
    PSX_GAME_ALIAS_ENTRY(800328D0);
    PSX_GAME_ALIAS_ENTRY(800328E4);
    PSX_GAME_ALIAS_ENTRY(80032904);
    PSX_GAME_ALIAS_ENTRY(80032924);
    PSX_GAME_ALIAS_ENTRY(80032940);
    PSX_GAME_ALIAS_ENTRY(80032968);
    PSX_GAME_ALIAS_ENTRY(8003296C);
    PSX_GAME_ALIAS_ENTRY(80032990);
    PSX_GAME_ALIAS_ENTRY(800329A0);
    PSX_GAME_ALIAS_ENTRY(800329AC);
    PSX_GAME_ALIAS_ENTRY(800329B0);
    PSX_GAME_ALIAS_ENTRY(800329C4);
    PSX_GAME_ALIAS_ENTRY(800329D0);
    PSX_GAME_ALIAS_ENTRY(800329D8);
    PSX_GAME_ALIAS_ENTRY(800329FC);
    PSX_GAME_ALIAS_ENTRY(80032A04);
    PSX_GAME_ALIAS_ENTRY(80032A24);
    PSX_GAME_ALIAS_ENTRY(80032A00);
    PSX_GAME_ALIAS_ENTRY(800329C0);
    // The twelve labels here and the twenty in PSX_BODY_ENTRIES do not overlap, and together they
    // cover every label of this body. A label that is added or moved has to be put in one of the
    // two lists.
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(800328AC);
        PSX_RESUME_AT(800328B8);
        PSX_RESUME_AT(800328D8);
        PSX_RESUME_AT(800328F4);
        PSX_RESUME_AT(80032914);
        PSX_RESUME_AT(80032930);
        PSX_RESUME_AT(8003294C);
        PSX_RESUME_AT(8003295C);
        PSX_RESUME_AT(80032974);
        PSX_RESUME_AT(800329B8);
        PSX_RESUME_AT(800329E4);
        PSX_RESUME_AT(80032A14);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032898);
        PSX_BODY_ENTRY_AT(800328D0);
        PSX_BODY_ENTRY_AT(800328E4);
        PSX_BODY_ENTRY_AT(80032904);
        PSX_BODY_ENTRY_AT(80032924);
        PSX_BODY_ENTRY_AT(80032940);
        PSX_BODY_ENTRY_AT(80032968);
        PSX_BODY_ENTRY_AT(8003296C);
        PSX_BODY_ENTRY_AT(80032990);
        PSX_BODY_ENTRY_AT(800329A0);
        PSX_BODY_ENTRY_AT(800329AC);
        PSX_BODY_ENTRY_AT(800329B0);
        PSX_BODY_ENTRY_AT(800329C4);
        PSX_BODY_ENTRY_AT(800329D0);
        PSX_BODY_ENTRY_AT(800329D8);
        PSX_BODY_ENTRY_AT(800329FC);
        PSX_BODY_ENTRY_AT(80032A04);
        PSX_BODY_ENTRY_AT(80032A24);
        PSX_BODY_ENTRY_AT(80032A00);
        PSX_BODY_ENTRY_AT(800329C0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032898):
    PSX_BLOCK(80032898, 9);
    // The caller's S0-S2 and RA go to the stack before the body overwrites them. The exit at
    // 80032A24 reloads them from the same offsets, so the two blocks must change together.
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80032898u, S0, SP, 0x10);
    sw(ctx, 0x80032898u, S1, SP, 0x14);
    sw(ctx, 0x80032898u, S2, SP, 0x18);
    sw(ctx, 0x80032898u, RA, SP, 0x1C);
    li32(ctx, S0, kRdRec);
    rd_selector_bit(ctx, V0);
    {
        // With the selector bit clear there is no transfer to wait for, and the call at 800328AC
        // is skipped.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800328B8, 0x800328ACu);
    }
PSX_LABEL(800328AC):
    PSX_BLOCK(800328AC, 3);
    move(ctx, A0, ZERO);
    // The address given to jal plus 8 is the label where control comes back: 0x800328B0 + 8 =
    // 0x800328B8. The other calls in this file keep the same relation, so each call is followed by
    // its return label.
    jal(ctx, 0x800328B0u);
    nop(ctx);
    PSX_CALL(kFnXferCall);
PSX_LABEL(800328B8):
    PSX_BLOCK(800328B8, 2);
    // Zero is what the read wait takes as finished: it reads a negative value here as a failed
    // attempt and a positive one as sectors left.
    sw(ctx, 0x800328B8u, ZERO, S0, kRdRemaining);
    lw(ctx, V0, S0, kRdPause);
PSX_LABEL(800328D0):
    PSX_BLOCK(800328D0, 2);
    {
        // V0 must hold the pause flag when control comes in directly at this label, since the load
        // sits in the block before.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032924, 0x800328D8u);
    }
PSX_LABEL(800328D8):
    PSX_BLOCK(800328D8, 3);
    // S2 is only ever compared with zero, at 8003296C. Both 1 (no earlier pause) and -1 (the
    // earlier one timed out) lead on to a new pause, while 0 ends the routine.
    addiu(ctx, S2, ZERO, 1);                        // no pause was pending
    j(ctx);
    nop(ctx);
    PSX_GOTO(8003296C);
PSX_LABEL(800328E4):
    PSX_BLOCK(800328E4, 3);
    lw(ctx, A0, S0, kRdSavedSync);                  // the first wait timed out
    jal(ctx, 0x800328ECu);
    nop(ctx);
    PSX_CALL(kFnSetSync);
PSX_LABEL(800328F4):
    PSX_BLOCK(800328F4, 4);
    // Clearing the flag by hand drops the overdue pause, so that the flag set to 1 further down
    // stands for the new pause alone.
    sw(ctx, 0x800328F4u, ZERO, S0, kRdPause);
    addiu(ctx, S2, ZERO, -1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(8003296C);
PSX_LABEL(80032904):
    PSX_BLOCK(80032904, 3);
    lw(ctx, A0, S0, kRdSavedSync);                  // the second wait timed out
    jal(ctx, 0x8003290Cu);
    nop(ctx);
    PSX_CALL(kFnSetSync);
PSX_LABEL(80032914):
    PSX_BLOCK(80032914, 3);
    // A timeout of the second wait leaves the same state as a finished pause, and V0 is 0 either
    // way, so the caller cannot tell the two apart.
    sw(ctx, 0x80032914u, ZERO, S0, kRdPause);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032A24);
PSX_LABEL(80032924):
    PSX_BLOCK(80032924, 3);
    // An argument of -1 makes VSync return the running blank count at once instead of waiting,
    // which is why the loop below has to poll.
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x80032928u);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032930):
    PSX_BLOCK(80032930, 4);
    // The first count is kept in S1, a saved register, so that it survives the VSync calls in the
    // loop.
    move(ctx, S1, V0);
    lw(ctx, V0, S0, kRdPause);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032968, 0x80032940u);
    }
PSX_LABEL(80032940):
    PSX_BLOCK(80032940, 3);
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x80032944u);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(8003294C):
    PSX_BLOCK(8003294C, 4);
    // Taking the difference as unsigned keeps the wait right when the counter wraps. A start of
    // 0xFFFFFFF0 and a present count of 0x10 give 0x20, or 32 blanks.
    subu(ctx, V0, V0, S1);
    // The result is 1 up to a difference of 120 and 0 from 121 on. With S1 = 1000, count 1120
    // keeps waiting and count 1121 goes to the timeout at 800328E4.
    sltiu(ctx, V0, V0, 121);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800328E4, 0x8003295Cu);
    }
PSX_LABEL(8003295C):
    PSX_BLOCK(8003295C, 3);
    // Nothing in this loop clears the flag, so it has to be read from memory again on each turn.
    // Holding it in a register would turn every wait into a timeout.
    lw(ctx, V0, S0, kRdPause);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032940, 0x80032968u);
    }
PSX_LABEL(80032968):
    PSX_BLOCK(80032968, 1);
    move(ctx, S2, ZERO);                            // the pending pause completed
PSX_LABEL(8003296C):
    PSX_BLOCK(8003296C, 2);
    {
        // A pause that completed in the first wait already closed the earlier read. The routine
        // then returns without touching the ready or DMA callback and without sending another
        // command.
        const bool t = beq(ctx, S2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032A24, 0x80032974u);
    }
PSX_LABEL(80032974):
    PSX_BLOCK(80032974, 3);
    // This is the value the read start got back when it cleared the ready callback, so a start
    // must have run before a stop takes this path.
    lw(ctx, A0, S0, kRdSavedReady);
    jal(ctx, 0x80032988u);
    nop(ctx);
    PSX_CALL(kFnSetReady);
PSX_LABEL(80032990):
    PSX_BLOCK(80032990, 3);
    // The bit is read anew rather than carried over from the top, because V0 has been overwritten
    // since. The read start saves the DMA callback under the same test, so the bit must not change
    // between start and stop, or a stale kRdSavedDma would be installed.
    rd_selector_bit(ctx, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800329AC, 0x800329A0u);
    }
PSX_LABEL(800329A0):
    PSX_BLOCK(800329A0, 3);
    lw(ctx, A0, S0, kRdSavedDma);
    jal(ctx, 0x800329A4u);
    nop(ctx);
    PSX_CALL(kFnSetDma3);
PSX_LABEL(800329AC):
    PSX_BLOCK(800329AC, 1);
    // The address is built in two halves, and addiu sign-extends the lower one. When bit 15 of the
    // low half is set, the upper half must therefore be one higher: 0x80038000 is 0x80040000 -
    // 0x8000.
    lui(ctx, A0, hi_adj(kFnPauseEnd));
PSX_LABEL(800329B0):
    PSX_BLOCK(800329B0, 3);
    // An entry straight at this label needs the upper half in A0 already.
    addiu(ctx, A0, A0, lo16(kFnPauseEnd));
    jal(ctx, 0x800329B0u);
    nop(ctx);
    PSX_CALL(kFnSetSync);
PSX_LABEL(800329B8):
    PSX_BLOCK(800329B8, 4);
    // The pause-end callback is installed before command 9 goes out, so it is in place however
    // soon the command completes. A1 = 0 is the second argument.
    addiu(ctx, A0, ZERO, 9);
    move(ctx, A1, ZERO);
    jal(ctx, 0x800329BCu);
    nop(ctx);
    PSX_CALL(kFnIssueNoWait);
PSX_LABEL(800329C4):
    PSX_BLOCK(800329C4, 5);
    // From here on the flag tells this wait, a later stop and the next read start that a closing
    // pause is still running.
    addiu(ctx, V0, ZERO, 1);
    sw(ctx, 0x800329C4u, V0, S0, kRdPause);
    PSX_LABEL(800329D0):
    PSX_BLOCK(800329D0, 3);
    // The second wait has the same limit as the first but takes a fresh base in S1, so a stop that
    // runs into both timeouts lasts more than 240 blanks.
    lw(ctx, V0, S0, kRdPause);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032A24, 0x800329D8u);
    }
PSX_LABEL(800329D8):
    PSX_BLOCK(800329D8, 3);
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x800329DCu);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(800329E4):
    PSX_BLOCK(800329E4, 4);
    // S1 is reused here; the first wait's base is no longer needed.
    move(ctx, S1, V0);
    lw(ctx, V0, S0, kRdPause);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032A24, 0x800329FCu);
    }
PSX_LABEL(800329FC):
    PSX_BLOCK(800329FC, 3);
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x800329FCu);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032A04):
    PSX_BLOCK(80032A04, 4);
    subu(ctx, V0, V0, S1);
    // The same bound as in the first wait, but a difference of 121 goes to 80032904, which ends
    // the routine instead of starting a new pause.
    sltiu(ctx, V0, V0, 121);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032904, 0x80032A14u);
    }
PSX_LABEL(80032A14):
    PSX_BLOCK(80032A14, 3);
    lw(ctx, V0, S0, kRdPause);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800329FC, 0x80032A24u);
    }
PSX_LABEL(80032A24):
    PSX_BLOCK(80032A24, 8);
    // All ways out meet here. RA is reloaded before the frame is popped, and jr then goes to the
    // address that was saved on entry.
    move(ctx, V0, ZERO);
    lw(ctx, S0, SP, 0x10);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, RA, SP, 0x1C);
    addiu(ctx, SP, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
// Entered only through its row: one word, then on at 0x80032A04.
PSX_LABEL(80032A00):
    PSX_BLOCK(80032A00, 1);
    // No VSync call is made on this way in: the subtraction at 80032A04 uses the V0 and S1 that
    // the entry arrived with.
    addiu(ctx, A0, ZERO, -1);
    goto L_80032A04;
// Entered only through its row: one word, then on at 0x800329C4.
PSX_LABEL(800329C0):
    PSX_BLOCK(800329C0, 1);
    // The command call lies before 800329C4, so this way in marks a pause as pending and waits for
    // it without issuing one.
    move(ctx, A1, ZERO);
    goto L_800329C4;
}

// Read start: a0 = count, a1 = buffer, a2 = mode byte. Waits at most 120
// blanks for an earlier read's closing pause (then puts its saved sync
// callback back itself), fills the record (mode OR 0x20; words per sector
// 0x200, 0x249 for mode bits 0x20, 0x246 for 0x10 or 0x30), saves and clears
// the callbacks, stamps the start, pauses a busy drive (09h, waited for) and
// starts the read: 1 when it returned more than 0, else 0.
// Frame 0x28: s0-s4 at sp+0x10..0x20, ra sp+0x24.
PSX_GAME_ALIAS_BODY(80032A38, 80032A38, 0x198) {
    // As in the stop, the entries after the first expect the 0x28 frame and the saved registers to
    // be set up. Some also need V0 or S4 from the block before.
    PSX_GAME_ALIAS_ENTRY(80032A38);
    PSX_GAME_ALIAS_ENTRY(80032A60);
    PSX_GAME_ALIAS_ENTRY(80032A74);
    PSX_GAME_ALIAS_ENTRY(80032A80);
    PSX_GAME_ALIAS_ENTRY(80032A8C);
    PSX_GAME_ALIAS_ENTRY(80032A94);
    PSX_GAME_ALIAS_ENTRY(80032AB4);
    PSX_GAME_ALIAS_ENTRY(80032AC0);
    PSX_GAME_ALIAS_ENTRY(80032AD4);
    PSX_GAME_ALIAS_ENTRY(80032AE4);
    PSX_GAME_ALIAS_ENTRY(80032B04);
    PSX_GAME_ALIAS_ENTRY(80032B10);
    PSX_GAME_ALIAS_ENTRY(80032B1C);
    PSX_GAME_ALIAS_ENTRY(80032B28);
    PSX_GAME_ALIAS_ENTRY(80032B90);
    PSX_GAME_ALIAS_ENTRY(80032BC0);
    PSX_GAME_ALIAS_ENTRY(80032A70);
    PSX_GAME_ALIAS_ENTRY(80032A90);
    PSX_GAME_ALIAS_ENTRY(80032AD0);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80032AA4);
        PSX_RESUME_AT(80032ADC);
        PSX_RESUME_AT(80032AF4);
        PSX_RESUME_AT(80032B24);
        PSX_RESUME_AT(80032B4C);
        PSX_RESUME_AT(80032B58);
        PSX_RESUME_AT(80032B68);
        PSX_RESUME_AT(80032B70);
        PSX_RESUME_AT(80032B74);
        PSX_RESUME_AT(80032B80);
        PSX_RESUME_AT(80032B9C);
        PSX_RESUME_AT(80032BA8);
        PSX_RESUME_AT(80032BB4);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032A38);
        PSX_BODY_ENTRY_AT(80032A60);
        PSX_BODY_ENTRY_AT(80032A74);
        PSX_BODY_ENTRY_AT(80032A80);
        PSX_BODY_ENTRY_AT(80032A8C);
        PSX_BODY_ENTRY_AT(80032A94);
        PSX_BODY_ENTRY_AT(80032AB4);
        PSX_BODY_ENTRY_AT(80032AC0);
        PSX_BODY_ENTRY_AT(80032AD4);
        PSX_BODY_ENTRY_AT(80032AE4);
        PSX_BODY_ENTRY_AT(80032B04);
        PSX_BODY_ENTRY_AT(80032B10);
        PSX_BODY_ENTRY_AT(80032B1C);
        PSX_BODY_ENTRY_AT(80032B28);
        PSX_BODY_ENTRY_AT(80032B90);
        PSX_BODY_ENTRY_AT(80032BC0);
        PSX_BODY_ENTRY_AT(80032A70);
        PSX_BODY_ENTRY_AT(80032A90);
        PSX_BODY_ENTRY_AT(80032AD0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032A38):
    PSX_BLOCK(80032A38, 10);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x80032A38u, S0, SP, 0x10);
    sw(ctx, 0x80032A38u, S1, SP, 0x14);
    sw(ctx, 0x80032A38u, S2, SP, 0x18);
    sw(ctx, 0x80032A38u, S3, SP, 0x1C);
    sw(ctx, 0x80032A38u, S4, SP, 0x20);
    sw(ctx, 0x80032A38u, RA, SP, 0x24);
    // The three arguments move to saved registers because the calls below may overwrite A0-A2.
    // They reach the record only after the wait for the earlier pause is over.
    li32(ctx, S0, kRdRec);
    move(ctx, S1, A0);
    move(ctx, S2, A1);
PSX_LABEL(80032A60):
    PSX_BLOCK(80032A60, 4);
    move(ctx, S3, A2);
    // The new read must not take over the callbacks while a closing pause is pending, because the
    // stop has its pause-end callback in the sync slot until then.
    lw(ctx, V0, S0, kRdPause);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032AB4, 0x80032A74u);
    }
PSX_LABEL(80032A74):
    PSX_BLOCK(80032A74, 3);
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x80032A78u);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032A80):
    PSX_BLOCK(80032A80, 4);
    // S4 is this wait's base count and plays the part that S1 has in the stop.
    move(ctx, S4, V0);
    lw(ctx, V0, S0, kRdPause);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032AB4, 0x80032A8Cu);
    }
PSX_LABEL(80032A8C):
    PSX_BLOCK(80032A8C, 3);
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x80032A8Cu);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032A94):
    PSX_BLOCK(80032A94, 4);
    subu(ctx, V0, V0, S4);
    // A difference of 120 still waits and 121 gives up, but here giving up is no failure: 80032AE4
    // tidies up and the start goes on.
    sltiu(ctx, V0, V0, 121);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032AE4, 0x80032AA4u);
    }
PSX_LABEL(80032AA4):
    PSX_BLOCK(80032AA4, 3);
    lw(ctx, V0, S0, kRdPause);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032A8C, 0x80032AB4u);
    }
PSX_LABEL(80032AB4):
    PSX_BLOCK(80032AB4, 1);
    // The mode goes in as the caller passed it, because the choice of sector size below depends on
    // the bits before 0x20 is added.
    sw(ctx, 0x80032AB4u, S3, S0, kRdMode);
PSX_LABEL(80032AC0):
    PSX_BLOCK(80032AC0, 5);
    lw(ctx, V0, S0, kRdMode);
    // Only bits 0x10 and 0x20 decide the size. Mode 0x80 leaves 0 and gets 0x200 words (2048
    // bytes), 0xA0 leaves 0x20 and gets 0x249 (2340 bytes), and 0x90 leaves 0x10 and gets 0x246
    // (2328 bytes).
    andi(ctx, V0, V0, 0x30);
    addiu(ctx, V1, ZERO, 0x20);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 80032B10, 0x80032AD4u);
    }
PSX_LABEL(80032AD4):
    PSX_BLOCK(80032AD4, 2);
    {
        // The value 0x20 has already branched away, so what is neither 0x20 nor 0 is 0x10 or 0x30
        // and falls through to the 0x246 case.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032B04, 0x80032ADCu);
    }
PSX_LABEL(80032ADC):
    PSX_BLOCK(80032ADC, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032B1C);
PSX_LABEL(80032AE4):
    PSX_BLOCK(80032AE4, 3);
    // The sync callback has to go back before this start saves it again at 80032B4C. Otherwise the
    // pause-end callback could be saved as if it were the caller's own, and a later stop would put
    // that one back.
    lw(ctx, A0, S0, kRdSavedSync);                  // the closing pause timed out
    jal(ctx, 0x80032AECu);
    nop(ctx);
    PSX_CALL(kFnSetSync);
PSX_LABEL(80032AF4):
    PSX_BLOCK(80032AF4, 3);
    // With the flag cleared, the start joins the normal path at 80032AB4 as though the pause had
    // ended by itself.
    sw(ctx, 0x80032AF4u, ZERO, S0, kRdPause);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032AB4);
PSX_LABEL(80032B04):
    PSX_BLOCK(80032B04, 3);
    addiu(ctx, V0, ZERO, 0x200);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032B24);
PSX_LABEL(80032B10):
    PSX_BLOCK(80032B10, 3);
    addiu(ctx, V0, ZERO, 0x249);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032B24);
PSX_LABEL(80032B1C):
    PSX_BLOCK(80032B1C, 1);
    addiu(ctx, V0, ZERO, 0x246);
PSX_LABEL(80032B24):
    PSX_BLOCK(80032B24, 1);
    // The three size cases meet here with the word count in V0. An entry at 80032B28 skips this
    // store and keeps the count already in the record.
    sw(ctx, 0x80032B24u, V0, S0, kRdWords);
PSX_LABEL(80032B28):
    PSX_BLOCK(80032B28, 8);
    lw(ctx, V0, S0, kRdMode);
    // This has to come after the size choice. Done earlier, a mode of 0 would read as 0x20 and get
    // 0x249 words instead of 0x200.
    ori(ctx, V0, V0, 0x20);
    sw(ctx, 0x80032B28u, V0, S0, kRdMode);
    sw(ctx, 0x80032B28u, S2, S0, kRdBuffer);
    sw(ctx, 0x80032B28u, S1, S0, kRdCount);
    // Passing 0 clears the callback, and the value handed back in V0 is the one to restore later.
    // It must be stored before the next call overwrites V0.
    move(ctx, A0, ZERO);
    jal(ctx, 0x80032B44u);
    nop(ctx);
    PSX_CALL(kFnSetSync);
PSX_LABEL(80032B4C):
    PSX_BLOCK(80032B4C, 4);
    sw(ctx, 0x80032B4Cu, V0, S0, kRdSavedSync);
    move(ctx, A0, ZERO);
    jal(ctx, 0x80032B50u);
    nop(ctx);
    PSX_CALL(kFnSetReady);
PSX_LABEL(80032B58):
    PSX_BLOCK(80032B58, 4);
    sw(ctx, 0x80032B58u, V0, S0, kRdSavedReady);
    // With the bit clear, kRdSavedDma keeps its old content. That does no harm as long as the stop
    // finds the bit clear too and skips its restore.
    rd_selector_bit(ctx, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032B74, 0x80032B68u);
    }
PSX_LABEL(80032B68):
    PSX_BLOCK(80032B68, 3);
    move(ctx, A0, ZERO);
    jal(ctx, 0x80032B68u);
    nop(ctx);
    PSX_CALL(kFnSetDma3);
PSX_LABEL(80032B70):
    PSX_BLOCK(80032B70, 1);
    sw(ctx, 0x80032B70u, V0, S0, kRdSavedDma);
PSX_LABEL(80032B74):
    PSX_BLOCK(80032B74, 3);
    // The stamp is taken before the drive is paused, so the time spent on that pause counts toward
    // the read wait's limit of 1200 blanks.
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x80032B78u);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032B80):
    PSX_BLOCK(80032B80, 3);
    sw(ctx, 0x80032B80u, V0, S0, kRdStart);
    jal(ctx, 0x80032B88u);
    nop(ctx);
    PSX_CALL(kFnGetStatus);
PSX_LABEL(80032B90):
    PSX_BLOCK(80032B90, 3);
    // Any one of the top three status bits is enough. A status of 0x22 leaves 0x20 and pauses the
    // drive first, while 0x02 leaves 0 and goes straight to the read.
    andi(ctx, V0, V0, 0xE0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032BA8, 0x80032B9Cu);
    }
PSX_LABEL(80032B9C):
    PSX_BLOCK(80032B9C, 5);
    addiu(ctx, A0, ZERO, 9);                        // reading, seeking or playing: pause
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    // The outcome of the pause is not looked at: V0 is overwritten by the read start call that
    // follows.
    jal(ctx, 0x80032BA0u);
    nop(ctx);
    PSX_CALL(kFnIssueComplete);
PSX_LABEL(80032BA8):
    PSX_BLOCK(80032BA8, 3);
    // A0 is 0 for a first attempt; the read wait passes 1 to the same routine when it starts the
    // read again.
    move(ctx, A0, ZERO);
    jal(ctx, 0x80032BACu);
    nop(ctx);
    PSX_CALL(kFnReadStart);
PSX_LABEL(80032BB4):
    PSX_BLOCK(80032BB4, 1);
    // The comparison is signed, so both 0 and a negative result become 0, and a result such as 5
    // becomes 1.
    slt(ctx, V0, ZERO, V0);
PSX_LABEL(80032BC0):
    PSX_BLOCK(80032BC0, 9);
    lw(ctx, S0, SP, 0x10);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, RA, SP, 0x24);
    addiu(ctx, SP, SP, 0x28);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
// Entered only through its row: one word, then on at 0x80032A74.
PSX_LABEL(80032A70):
    PSX_BLOCK(80032A70, 1);
    // This way in skips the test of the pause flag that precedes 80032A74, so the first count is
    // taken even if no pause is pending.
    move(ctx, S3, A2);
    goto L_80032A74;
// Entered only through its row: one word, then on at 0x80032A94.
PSX_LABEL(80032A90):
    PSX_BLOCK(80032A90, 1);
    // The elapsed time is worked out from the V0 and S4 that the entry brings, without a new VSync
    // call.
    addiu(ctx, A0, ZERO, -1);
    goto L_80032A94;
// Entered only through its row: one word, then on at 0x80032AD4.
PSX_LABEL(80032AD0):
    PSX_BLOCK(80032AD0, 1);
    // The comparison with 0x20 is skipped here, so V0 must hold the masked mode bits, and a
    // nonzero value takes the 0x246 case.
    nop(ctx);
    goto L_80032AD4;
}

// The frame pop of the read start's return as a word of its own; it falls
// through into the read wait's entry. No routine enters it.
PSX_GAME_ROUTINE(80032BD0, 0x4) {
    PSX_GAME_ENTRY(80032BD0) {
        PSX_RESUME_DEFAULT(80032BD0);
    }
    PSX_BLOCK(80032BD0, 1);
    // The next routine opens by taking 0x28 off SP again, so the two cancel out and its frame lies
    // exactly where SP pointed on entry here.
    addiu(ctx, SP, SP, 0x28);
    PSX_FALLTHROUGH_GAME(80032BD4);
}

// Read wait: a0 = mode (0 waits), a1 = result buffer. Each pass: -1 after
// start stamp + 1200; a failed attempt or no sector for more than 60 blanks
// starts the read again (pass result = count); else remaining. Waits while
// the result is above 0 or a closing pause is pending; then the ready wait
// looks once into the buffer; with a pause pending a 0 becomes 1.
// Frame 0x28: s0-s4 at sp+0x10..0x20, ra sp+0x24; s3 = the pass result.
PSX_GAME_ALIAS_BODY(80032BD4, 80032BD4, 0x104) {
    // Entries from 80032C04 on need S0-S2 set as the first block sets them, and those at or after
    // the pass result also need S3.
    PSX_GAME_ALIAS_ENTRY(80032BD4);
    PSX_GAME_ALIAS_ENTRY(80032C04);
    PSX_GAME_ALIAS_ENTRY(80032C84);
    PSX_GAME_ALIAS_ENTRY(80032C8C);
    PSX_GAME_ALIAS_ENTRY(80032C94);
    PSX_GAME_ALIAS_ENTRY(80032C80);
    PSX_GAME_ALIAS_ENTRY(80032C90);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80032C10);
        PSX_RESUME_AT(80032C20);
        PSX_RESUME_AT(80032C28);
        PSX_RESUME_AT(80032C34);
        PSX_RESUME_AT(80032C40);
        PSX_RESUME_AT(80032C48);
        PSX_RESUME_AT(80032C50);
        PSX_RESUME_AT(80032C60);
        PSX_RESUME_AT(80032C6C);
        PSX_RESUME_AT(80032C74);
        PSX_RESUME_AT(80032C7C);
        PSX_RESUME_AT(80032CA0);
        PSX_RESUME_AT(80032CAC);
        PSX_RESUME_AT(80032CB4);
        PSX_RESUME_AT(80032CB8);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032BD4);
        PSX_BODY_ENTRY_AT(80032C04);
        PSX_BODY_ENTRY_AT(80032C84);
        PSX_BODY_ENTRY_AT(80032C8C);
        PSX_BODY_ENTRY_AT(80032C94);
        PSX_BODY_ENTRY_AT(80032C80);
        PSX_BODY_ENTRY_AT(80032C90);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032BD4):
    PSX_BLOCK(80032BD4, 10);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x80032BD4u, S0, SP, 0x10);
    sw(ctx, 0x80032BD4u, S1, SP, 0x14);
    sw(ctx, 0x80032BD4u, S2, SP, 0x18);
    sw(ctx, 0x80032BD4u, S3, SP, 0x1C);
    sw(ctx, 0x80032BD4u, S4, SP, 0x20);
    sw(ctx, 0x80032BD4u, RA, SP, 0x24);
    li32(ctx, S0, kRdRec);
    move(ctx, S1, A0);
    move(ctx, S2, A1);
PSX_LABEL(80032C04):
    PSX_BLOCK(80032C04, 3);
    // Each pass begins here with a new count, so the overall limit is checked before the state of
    // the read.
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x80032C08u);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032C10):
    PSX_BLOCK(80032C10, 5);
    lw(ctx, V1, S0, kRdStart);
    addiu(ctx, V1, V1, 1200);
    // This is a signed test for strictly later than the limit. With a start stamp of 5000, count
    // 6200 goes on and 6201 gives -1. Nothing in this routine renews the stamp, so restarting the
    // read does not by itself buy more time.
    slt(ctx, V1, V1, V0);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032C28, 0x80032C20u);
    }
PSX_LABEL(80032C20):
    PSX_BLOCK(80032C20, 3);
    addiu(ctx, S3, ZERO, -1);                       // out of time
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032C6C);
PSX_LABEL(80032C28):
    PSX_BLOCK(80032C28, 3);
    lw(ctx, V0, S0, kRdRemaining);
    {
        // A negative remaining count marks a failed attempt and goes to the restart at once,
        // without waiting for the 60 blanks.
        const bool t = bltz(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 80032C50, 0x80032C34u);
    }
PSX_LABEL(80032C34):
    PSX_BLOCK(80032C34, 3);
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x80032C38u);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032C40):
    PSX_BLOCK(80032C40, 5);
    lw(ctx, V1, S0, kRdProgress);
    addiu(ctx, V1, V1, 60);
    // With the last progress at 3000, count 3060 is still accepted and 3061 restarts the read.
    slt(ctx, V1, V1, V0);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032C50, 0x80032C48u);
    }
PSX_LABEL(80032C48):
    PSX_BLOCK(80032C48, 3);
    // The count is loaded again after the VSync call, so the pass reports the latest value and not
    // the one tested above.
    lw(ctx, S3, S0, kRdRemaining);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032C6C);
PSX_LABEL(80032C50):
    PSX_BLOCK(80032C50, 3);
    addiu(ctx, A0, ZERO, 1);                        // start again
    jal(ctx, 0x80032C58u);
    nop(ctx);
    PSX_CALL(kFnReadStart);
PSX_LABEL(80032C60):
    PSX_BLOCK(80032C60, 1);
    // The full count is reported whether or not the restart worked, since V0 is not checked. A
    // count above 0 keeps a waiting caller in the loop, and the next pass judges the new attempt.
    lw(ctx, S3, S0, kRdCount);
PSX_LABEL(80032C6C):
    PSX_BLOCK(80032C6C, 2);
    {
        // A nonzero mode makes a single pass and goes on to the ready look with whatever that pass
        // found.
        const bool t = bne(ctx, S1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032C94, 0x80032C74u);
    }
PSX_LABEL(80032C74):
    PSX_BLOCK(80032C74, 3);
    lw(ctx, V0, S0, kRdPause);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032C8C, 0x80032C7Cu);
    }
PSX_LABEL(80032C7C):
    PSX_BLOCK(80032C7C, 2);
    {
        // Another pass is forced only for a result of 0 with the pause still pending: all sectors
        // are in but the drive has not settled. Nonzero results are left to the sign test at
        // 80032C8C.
        const bool t = bne(ctx, S3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032C8C, 0x80032C84u);
    }
PSX_LABEL(80032C84):
    PSX_BLOCK(80032C84, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032C04);
PSX_LABEL(80032C8C):
    PSX_BLOCK(80032C8C, 2);
    {
        // Sectors left mean another pass. A result of -1 ends the loop even while a pause is
        // pending, so the time limit always gets the caller out.
        const bool t = bgtz(ctx, S3);
        nop(ctx);
        PSX_BRANCH(t, 80032C04, 0x80032C94u);
    }
PSX_LABEL(80032C94):
    PSX_BLOCK(80032C94, 4);
    addiu(ctx, A0, ZERO, 1);
    // S2 is the caller's result buffer. V0 from this call is dropped, and the return value stays
    // in S3.
    move(ctx, A1, S2);
    jal(ctx, 0x80032C98u);
    nop(ctx);
    PSX_CALL(kFnReadyWaitEntry);
PSX_LABEL(80032CA0):
    PSX_BLOCK(80032CA0, 3);
    // The flag is read once more because the pass result may be 0 before the closing pause is
    // over. This matters most to a polling caller, who made only one pass.
    lw(ctx, V0, S0, kRdPause);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032CB8, 0x80032CACu);
    }
PSX_LABEL(80032CAC):
    PSX_BLOCK(80032CAC, 2);
    {
        const bool t = bne(ctx, S3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032CB8, 0x80032CB4u);
    }
PSX_LABEL(80032CB4):
    PSX_BLOCK(80032CB4, 1);
    // A 0 returned to the caller thus means that the sectors are in and no pause was pending at
    // this check. A result of -1 or a positive count is passed on unchanged.
    addiu(ctx, S3, ZERO, 1);
PSX_LABEL(80032CB8):
    PSX_BLOCK(80032CB8, 10);
    move(ctx, V0, S3);
    lw(ctx, S0, SP, 0x10);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, RA, SP, 0x24);
    addiu(ctx, SP, SP, 0x28);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
// Entered only through its row: one word, then on at 0x80032C84.
PSX_LABEL(80032C80):
    PSX_BLOCK(80032C80, 1);
    // This leads to the unconditional jump at 80032C84 and so to another pass, whatever S3 and the
    // pause flag hold.
    nop(ctx);
    goto L_80032C84;
// Entered only through its row: one word, then on at 0x80032C94.
PSX_LABEL(80032C90):
    PSX_BLOCK(80032C90, 1);
    // This way in skips the passes altogether, so S3 must already hold the result to be returned.
    addiu(ctx, A0, ZERO, 1);
    goto L_80032C94;
}
