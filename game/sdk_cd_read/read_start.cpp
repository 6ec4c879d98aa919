// The sector read start.
#include "game_dispatch.h"
#include "game/sdk_cd_read/read_kit.h"

using namespace psx_kit;

// Starts or restarts a sector read through a chain of CD calls, with the record at kRdRec as the
// shared state. Old callbacks come off first, then lid, position and mode are dealt with, and only
// after that are the new callbacks installed and the read command issued. The failing paths meet
// at 800327EC, which leaves -1 in the remaining count. A call ends its block and the routine
// carries on at the label eight bytes past the jal, so call addresses, labels and resume rows must
// agree.
PSX_CPS_UNIT_GAME

// Read start: a0 = restart flag. Callbacks cleared (and the DMA channel 3
// callback in DMA-completion mode); lid open: 01h only, start stamp moved,
// -1; a restart pauses and sends the last position again; the interrupt
// clear; 0Eh when the mode differs or on a restart; then the expected sector,
// the read's callbacks, destination = buffer, 06h, remaining = count and the
// progress stamp. v0 = remaining (-1 on a failure).
// Frame 0x28: mode byte at sp+0x10, s0-s2 at sp+0x18..0x20, ra at sp+0x24;
// s0 = the record, s2 = the restart flag.
PSX_GAME_ALIAS_BODY(800326B0, 800326B0, 0x1E8) {
    // These entries and the PSX_BODY_ENTRY_AT rows below name the same addresses; a new one needs
    // both rows and a label.
    PSX_GAME_ALIAS_ENTRY(800326B0);
    PSX_GAME_ALIAS_ENTRY(800326E0);
    PSX_GAME_ALIAS_ENTRY(800326F0);
    PSX_GAME_ALIAS_ENTRY(800326F8);
    PSX_GAME_ALIAS_ENTRY(80032730);
    PSX_GAME_ALIAS_ENTRY(80032760);
    PSX_GAME_ALIAS_ENTRY(800327A4);
    PSX_GAME_ALIAS_ENTRY(800327B0);
    PSX_GAME_ALIAS_ENTRY(800327EC);
    PSX_GAME_ALIAS_ENTRY(80032808);
    PSX_GAME_ALIAS_ENTRY(80032880);
    PSX_GAME_ALIAS_ENTRY(80032890);
    PSX_GAME_ALIAS_ENTRY(800327A0);
    PSX_BODY_ENTRY() {
        // Return addresses and fall-through points inside the body. The return points 800326E0,
        // 800326F8, 80032730 and 800327B0 are not listed here because they are alias entries.
        PSX_RESUME_AT(800326D0);
        PSX_RESUME_AT(80032700);
        PSX_RESUME_AT(8003270C);
        PSX_RESUME_AT(80032718);
        PSX_RESUME_AT(80032720);
        PSX_RESUME_AT(80032740);
        PSX_RESUME_AT(8003274C);
        PSX_RESUME_AT(80032758);
        PSX_RESUME_AT(80032770);
        PSX_RESUME_AT(80032780);
        PSX_RESUME_AT(80032788);
        PSX_RESUME_AT(80032798);
        PSX_RESUME_AT(800327C4);
        PSX_RESUME_AT(800327D0);
        PSX_RESUME_AT(800327D8);
        PSX_RESUME_AT(800327E4);
        PSX_RESUME_AT(80032810);
        PSX_RESUME_AT(8003281C);
        PSX_RESUME_AT(8003282C);
        PSX_RESUME_AT(8003283C);
        PSX_RESUME_AT(80032848);
        PSX_RESUME_AT(8003285C);
        PSX_RESUME_AT(80032870);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(800326B0);
        PSX_BODY_ENTRY_AT(800326E0);
        PSX_BODY_ENTRY_AT(800326F0);
        PSX_BODY_ENTRY_AT(800326F8);
        PSX_BODY_ENTRY_AT(80032730);
        PSX_BODY_ENTRY_AT(80032760);
        PSX_BODY_ENTRY_AT(800327A4);
        PSX_BODY_ENTRY_AT(800327B0);
        PSX_BODY_ENTRY_AT(800327EC);
        PSX_BODY_ENTRY_AT(80032808);
        PSX_BODY_ENTRY_AT(80032880);
        PSX_BODY_ENTRY_AT(80032890);
        PSX_BODY_ENTRY_AT(800327A0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(800326B0):
    PSX_BLOCK(800326B0, 10);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x800326B0u, S0, SP, 0x18);
    sw(ctx, 0x800326B0u, S1, SP, 0x1C);
    sw(ctx, 0x800326B0u, S2, SP, 0x20);
    sw(ctx, 0x800326B0u, RA, SP, 0x24);
    // The flag moves to s2 because a0 is needed for call arguments at once and s2 is preserved
    // across calls.
    move(ctx, S2, A0);
    li32(ctx, S0, kRdRec);
    move(ctx, A0, ZERO);
    jal(ctx, 0x800326C8u);
    nop(ctx);
    PSX_CALL(kFnSetSync);
PSX_LABEL(800326D0):
    PSX_BLOCK(800326D0, 3);
    move(ctx, A0, ZERO);
    jal(ctx, 0x800326D8u);
    nop(ctx);
    PSX_CALL(kFnSetReady);
PSX_LABEL(800326E0):
    PSX_BLOCK(800326E0, 3);
    // The DMA callback is cleared only when this bit is 1, the same test that decides below
    // whether it is installed.
    rd_selector_bit(ctx, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800326F8, 0x800326F0u);
    }
PSX_LABEL(800326F0):
    PSX_BLOCK(800326F0, 3);
    move(ctx, A0, ZERO);
    jal(ctx, 0x800326F0u);
    nop(ctx);
    PSX_CALL(kFnSetDma3);
PSX_LABEL(800326F8):
    PSX_BLOCK(800326F8, 2);
    jal(ctx, 0x800326F8u);
    nop(ctx);
    PSX_CALL(kFnGetStatus);
PSX_LABEL(80032700):
    PSX_BLOCK(80032700, 3);
    andi(ctx, V0, V0, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032758, 0x8003270Cu);
    }
PSX_LABEL(8003270C):
    PSX_BLOCK(8003270C, 3);
    // An argument of -1 asks for the blank count without waiting for a blank.
    addiu(ctx, A0, ZERO, -1);                       // lid open
    jal(ctx, 0x80032710u);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032718):
    PSX_BLOCK(80032718, 3);
    // Only a count whose low six bits are zero prints: 0x80 & 0x3F is 0 and prints, 0x81 gives 1
    // and skips the message.
    andi(ctx, V0, V0, 0x3F);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032730, 0x80032720u);
    }
PSX_LABEL(80032720):
    PSX_BLOCK(80032720, 3);
    li32(ctx, A0, 0x8007B760u);                     // once per 64 blanks
    jal(ctx, 0x80032728u);
    nop(ctx);
    PSX_CALL(kFnPuts);
PSX_LABEL(80032730):
    PSX_BLOCK(80032730, 4);
    addiu(ctx, A0, ZERO, 1);
    move(ctx, A1, ZERO);
    jal(ctx, 0x80032738u);
    nop(ctx);
    PSX_CALL(kFnIssueNoWait);
PSX_LABEL(80032740):
    PSX_BLOCK(80032740, 3);
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x80032744u);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(8003274C):
    PSX_BLOCK(8003274C, 3);
    // Moving the stamp to the present count keeps the time spent with the lid open out of the
    // read's overall time.
    sw(ctx, 0x8003274Cu, V0, S0, kRdStart);                  // the overall time starts again
    j(ctx);
    nop(ctx);
    PSX_GOTO(800327EC);
PSX_LABEL(80032758):
    PSX_BLOCK(80032758, 2);
    {
        // A first start skips the pause and the position command, and so relies on the position
        // sent before this call.
        const bool t = beq(ctx, S2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800327A4, 0x80032760u);
    }
PSX_LABEL(80032760):
    PSX_BLOCK(80032760, 3);
    li32(ctx, A0, 0x8007B778u);                     // restart
    jal(ctx, 0x80032768u);
    nop(ctx);
    PSX_CALL(kFnPuts);
PSX_LABEL(80032770):
    PSX_BLOCK(80032770, 5);
    // The result of 09h is not tested; the next call overwrites v0.
    addiu(ctx, A0, ZERO, 9);
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80032778u);
    nop(ctx);
    PSX_CALL(kFnIssue);
PSX_LABEL(80032780):
    PSX_BLOCK(80032780, 2);
    jal(ctx, 0x80032780u);
    nop(ctx);
    PSX_CALL(kFnGetPos);
PSX_LABEL(80032788):
    PSX_BLOCK(80032788, 5);
    // The pointer to the last position becomes the parameter of 02h, so the drive seeks from the
    // place where the failed read began.
    move(ctx, A1, V0);
    addiu(ctx, A0, ZERO, 2);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80032790u);
    nop(ctx);
    PSX_CALL(kFnIssue);
PSX_LABEL(80032798):
    PSX_BLOCK(80032798, 2);
    {
        // Zero from 02h means the position was not accepted, so the start is given up before any
        // new callback is installed.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800327EC, 0x800327A4u);
    }
PSX_LABEL(800327A4):
    PSX_BLOCK(800327A4, 2);
    jal(ctx, 0x800327A8u);
    nop(ctx);
    PSX_CALL(kFnClearCall);
PSX_LABEL(800327B0):
    PSX_BLOCK(800327B0, 4);
    // The mode byte is copied to the stack because 0Eh takes its parameter by address, and the
    // copy also outlives the next call.
    lbu(ctx, V0, S0, kRdMode);
    sb(ctx, 0x800327B0u, V0, SP, 0x10);
    jal(ctx, 0x800327BCu);
    nop(ctx);
    PSX_CALL(kFnGetMode);
PSX_LABEL(800327C4):
    PSX_BLOCK(800327C4, 3);
    lbu(ctx, V1, SP, 0x10);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 800327D8, 0x800327D0u);
    }
PSX_LABEL(800327D0):
    PSX_BLOCK(800327D0, 2);
    {
        // With equal modes the flag decides: 0 skips 0Eh, nonzero sends the mode again even though
        // it has not changed.
        const bool t = beq(ctx, S2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032808, 0x800327D8u);
    }
PSX_LABEL(800327D8):
    PSX_BLOCK(800327D8, 5);
    addiu(ctx, A0, ZERO, 0xE);
    addiu(ctx, A1, SP, 0x10);
    move(ctx, A2, ZERO);
    jal(ctx, 0x800327DCu);
    nop(ctx);
    PSX_CALL(kFnIssue);
PSX_LABEL(800327E4):
    PSX_BLOCK(800327E4, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032808, 0x800327ECu);
    }
PSX_LABEL(800327EC):
    PSX_BLOCK(800327EC, 5);
    // Reached with the lid open or when 02h or 0Eh fails. The sync and ready callbacks are still
    // cleared here, and the caller gets the same -1 that the record holds.
    addiu(ctx, V0, ZERO, -1);                       // failure
    sw(ctx, 0x800327ECu, V0, S0, kRdRemaining);
    lw(ctx, V0, S0, kRdRemaining);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032880);
PSX_LABEL(80032808):
    PSX_BLOCK(80032808, 2);
    // The last position is in BCD form, so it is converted to a plain sector number before it is
    // stored.
    jal(ctx, 0x80032808u);
    nop(ctx);
    PSX_CALL(kFnGetPos);
PSX_LABEL(80032810):
    PSX_BLOCK(80032810, 3);
    move(ctx, A0, V0);
    jal(ctx, 0x80032814u);
    nop(ctx);
    PSX_CALL(kFnBcdToSector);
PSX_LABEL(8003281C):
    PSX_BLOCK(8003281C, 4);
    // Stored before the ready callback goes in, so the expected sector is already in the record
    // when that callback can first run.
    sw(ctx, 0x8003281Cu, V0, S0, kRdExpected);
    li32(ctx, A0, kFnReadyCb);
    jal(ctx, 0x80032824u);
    nop(ctx);
    PSX_CALL(kFnSetReady);
PSX_LABEL(8003282C):
    PSX_BLOCK(8003282C, 3);
    rd_selector_bit(ctx, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032848, 0x8003283Cu);
    }
PSX_LABEL(8003283C):
    PSX_BLOCK(8003283C, 3);
    li32(ctx, A0, kFnDmaCb);
    jal(ctx, 0x80032840u);
    nop(ctx);
    PSX_CALL(kFnSetDma3);
PSX_LABEL(80032848):
    PSX_BLOCK(80032848, 6);
    // The destination goes back to the start of the buffer on a restart too, so a retry fills the
    // buffer again from its beginning.
    lw(ctx, V0, S0, kRdBuffer);
    sw(ctx, 0x80032848u, V0, S0, kRdDest);
    addiu(ctx, A0, ZERO, 6);
    move(ctx, A1, ZERO);
    jal(ctx, 0x80032854u);
    nop(ctx);
    PSX_CALL(kFnIssueNoWait);
PSX_LABEL(8003285C):
    PSX_BLOCK(8003285C, 5);
    // The full count is taken again for the same reason: with a count of 5, remaining is 5
    // whatever an earlier try had reached.
    lw(ctx, V0, S0, kRdCount);
    sw(ctx, 0x8003285Cu, V0, S0, kRdRemaining);
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x80032868u);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032870):
    PSX_BLOCK(80032870, 2);
    sw(ctx, 0x80032870u, V0, S0, kRdProgress);
    // Read from the record because the blank count now occupies v0.
    lw(ctx, V0, S0, kRdRemaining);
PSX_LABEL(80032880):
    PSX_BLOCK(80032880, 4);
    lw(ctx, S0, SP, 0x18);
    lw(ctx, S1, SP, 0x1C);
    lw(ctx, S2, SP, 0x20);
    lw(ctx, RA, SP, 0x24);
PSX_LABEL(80032890):
    PSX_BLOCK(80032890, 3);
    // An entry at 80032890 does only this release and the return, so it needs ra already loaded.
    addiu(ctx, SP, SP, 0x28);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
// Entered only through its row: one word, then on at 0x800327A4.
PSX_LABEL(800327A0):
    PSX_BLOCK(800327A0, 1);
    nop(ctx);
    goto L_800327A4;
}
