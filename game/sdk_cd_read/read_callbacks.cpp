// The sector read's ready and DMA-completion callbacks.
#include "game_dispatch.h"
#include "game/sdk_cd_read/read_kit.h"

using namespace psx_kit;

// Moves sectors from the CD into the caller's buffer one interrupt at a time, with both callbacks
// working on the one record at kRdRec (destination, sectors remaining, expected sector, stamps,
// saved callbacks). The ready callback checks a sector and moves it. With the selector bit clear
// it waits for the data and counts the sector itself; with the bit set it only starts the
// transfer, and the DMA-completion callback does the counting. Remaining steers everything:
// positive means more to come, zero done, negative a read to start again. Either callback can run
// the end sequence, which restores the saved callbacks before the pause command goes out.
PSX_CPS_UNIT_GAME

// The read's ready callback: a0 = ready state, a1 = result. A failed sector
// sets remaining -1; 2048-byte reads check the header's sector; the data is
// moved (waited for, or only started in DMA-completion mode); then the
// progress stamp, a restart when remaining is negative, the 1200-blank limit
// and, when done or out of time, the end of the read (callbacks back, 09h
// without waiting, pause pending, the end-of-read routine with 2 or 5).
// Frame 0x30: header at sp+0x10, s0 sp+0x20, s1 sp+0x24, ra sp+0x28.
PSX_GAME_ALIAS_BODY(8003236C, 8003236C, 0x274) {
    // These rows and the PSX_BODY_ENTRY_AT rows below hold the same addresses and must stay in
    // step. An entry past the first block skips the frame setup and the load of s0, so it relies
    // on sp, s0 and s1 already being as the earlier blocks leave them.
    PSX_GAME_ALIAS_ENTRY(8003236C);
    PSX_GAME_ALIAS_ENTRY(8003237C);
    PSX_GAME_ALIAS_ENTRY(80032380);
    PSX_GAME_ALIAS_ENTRY(80032390);
    PSX_GAME_ALIAS_ENTRY(800323A0);
    PSX_GAME_ALIAS_ENTRY(800323B0);
    PSX_GAME_ALIAS_ENTRY(80032430);
    PSX_GAME_ALIAS_ENTRY(80032444);
    PSX_GAME_ALIAS_ENTRY(800324B0);
    PSX_GAME_ALIAS_ENTRY(800324C0);
    PSX_GAME_ALIAS_ENTRY(800324D0);
    PSX_GAME_ALIAS_ENTRY(800324D4);
    PSX_GAME_ALIAS_ENTRY(800324E0);
    PSX_GAME_ALIAS_ENTRY(800325A0);
    PSX_GAME_ALIAS_ENTRY(800325B0);
    PSX_GAME_ALIAS_ENTRY(800325CC);
    PSX_BODY_ENTRY() {
        // Together with the entry rows these cover the body's labels, each label in exactly one of
        // the two sets. A label that follows a call must be in one of them, because control comes
        // back there.
        PSX_RESUME_AT(8003239C);
        PSX_RESUME_AT(800323BC);
        PSX_RESUME_AT(800323C8);
        PSX_RESUME_AT(800323D8);
        PSX_RESUME_AT(800323E4);
        PSX_RESUME_AT(800323F4);
        PSX_RESUME_AT(80032400);
        PSX_RESUME_AT(80032410);
        PSX_RESUME_AT(80032420);
        PSX_RESUME_AT(8003243C);
        PSX_RESUME_AT(80032454);
        PSX_RESUME_AT(80032464);
        PSX_RESUME_AT(80032480);
        PSX_RESUME_AT(80032490);
        PSX_RESUME_AT(800324EC);
        PSX_RESUME_AT(800324F8);
        PSX_RESUME_AT(80032504);
        PSX_RESUME_AT(80032514);
        PSX_RESUME_AT(8003251C);
        PSX_RESUME_AT(80032528);
        PSX_RESUME_AT(80032534);
        PSX_RESUME_AT(80032540);
        PSX_RESUME_AT(8003254C);
        PSX_RESUME_AT(80032558);
        PSX_RESUME_AT(80032564);
        PSX_RESUME_AT(80032574);
        PSX_RESUME_AT(80032584);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8003236C);
        PSX_BODY_ENTRY_AT(8003237C);
        PSX_BODY_ENTRY_AT(80032380);
        PSX_BODY_ENTRY_AT(80032390);
        PSX_BODY_ENTRY_AT(800323A0);
        PSX_BODY_ENTRY_AT(800323B0);
        PSX_BODY_ENTRY_AT(80032430);
        PSX_BODY_ENTRY_AT(80032444);
        PSX_BODY_ENTRY_AT(800324B0);
        PSX_BODY_ENTRY_AT(800324C0);
        PSX_BODY_ENTRY_AT(800324D0);
        PSX_BODY_ENTRY_AT(800324D4);
        PSX_BODY_ENTRY_AT(800324E0);
        PSX_BODY_ENTRY_AT(800325A0);
        PSX_BODY_ENTRY_AT(800325B0);
        PSX_BODY_ENTRY_AT(800325CC);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8003236C):
    PSX_BLOCK(8003236C, 4);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0x8003236Cu, S1, SP, 0x24);
    // The result pointer has to outlive the calls below, which are free to change a1; s1 carries
    // it to the end-of-read routine.
    move(ctx, S1, A1);
    lui(ctx, S0, hi_adj(kRdRec));
PSX_LABEL(8003237C):
    PSX_BLOCK(8003237C, 1);
    addiu(ctx, S0, S0, lo16(kRdRec));
PSX_LABEL(80032380):
    PSX_BLOCK(80032380, 3);
    // Only the low byte of the state counts: 0x101 is treated as 1.
    andi(ctx, A0, A0, 0xFF);
    sw(ctx, 0x80032380u, RA, SP, 0x28);
    sw(ctx, 0x80032380u, S0, SP, 0x20);
PSX_LABEL(80032390):
    PSX_BLOCK(80032390, 4);
    // Stored as well as kept in s1, because the DMA-completion callback gets no result of its own
    // and reads it from the record.
    sw(ctx, 0x80032390u, S1, S0, kRdResult);
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = bne(ctx, A0, V0);
        nop(ctx);
        PSX_BRANCH(t, 800324D0, 0x8003239Cu);
    }
PSX_LABEL(8003239C):
    PSX_BLOCK(8003239C, 3);
    // With nothing left to read (zero or negative) no data is moved, so nothing is written beyond
    // the destination; the stamp and the end checks still run.
    lw(ctx, V0, S0, kRdRemaining);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 800324D4, 0x800323A0u);
    }
PSX_LABEL(800323A0):
    PSX_BLOCK(800323A0, 4);
    lw(ctx, V0, S0, kRdWords);
    // 0x200 words * 4 = 2048 bytes. Other sizes go straight to the data, with no separate header
    // fetch and no sector check.
    addiu(ctx, V1, ZERO, 0x200);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 80032444, 0x800323B0u);
    }
PSX_LABEL(800323B0):
    PSX_BLOCK(800323B0, 3);
    rd_selector_bit(ctx, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032400, 0x800323BCu);
    }
PSX_LABEL(800323BC):
    PSX_BLOCK(800323BC, 3);
    // The completion callback is taken off first: it counts a sector for every transfer it sees,
    // and the three header words would otherwise be counted as one.
    move(ctx, A0, ZERO);                            // header in DMA-completion mode
    jal(ctx, 0x800323C0u);
    nop(ctx);
    PSX_CALL(kFnSetDma3);
PSX_LABEL(800323C8):
    PSX_BLOCK(800323C8, 4);
    // Three words fill sp+0x10 to sp+0x1B, which stays below the saved registers at sp+0x20.
    addiu(ctx, A0, SP, 0x10);
    addiu(ctx, A1, ZERO, 3);
    jal(ctx, 0x800323D0u);
    nop(ctx);
    PSX_CALL(kFnTransferStart);
PSX_LABEL(800323D8):
    PSX_BLOCK(800323D8, 3);
    // The header is compared right after this, so even in this mode its transfer is waited for.
    move(ctx, A0, ZERO);
    jal(ctx, 0x800323DCu);
    nop(ctx);
    PSX_CALL(kFnXferCall);
PSX_LABEL(800323E4):
    PSX_BLOCK(800323E4, 3);
    // Put back before the data transfer is started at 80032454, whose completion has to be
    // counted.
    li32(ctx, A0, kFnDmaCb);
    jal(ctx, 0x800323ECu);
    nop(ctx);
    PSX_CALL(kFnSetDma3);
PSX_LABEL(800323F4):
    PSX_BLOCK(800323F4, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80032410);
PSX_LABEL(80032400):
    PSX_BLOCK(80032400, 4);
    addiu(ctx, A0, SP, 0x10);
    addiu(ctx, A1, ZERO, 3);
    jal(ctx, 0x80032408u);
    nop(ctx);
    PSX_CALL(kFnTransfer);
PSX_LABEL(80032410):
    PSX_BLOCK(80032410, 3);
    addiu(ctx, A0, SP, 0x10);
    jal(ctx, 0x80032418u);
    nop(ctx);
    PSX_CALL(kFnBcdToSector);
PSX_LABEL(80032420):
    PSX_BLOCK(80032420, 3);
    // The header starts with minute, second and frame in BCD. By the rule in position.cpp, sector
    // 16 is 16 + 150 = 166 = 2 * 75 + 16, that is 00 02 16.
    lw(ctx, V1, S0, kRdExpected);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 80032444, 0x80032430u);
    }
PSX_LABEL(80032430):
    PSX_BLOCK(80032430, 3);
    li32(ctx, A0, 0x8007B748u);                     // another sector
    jal(ctx, 0x80032434u);
    nop(ctx);
    PSX_CALL(kFnPuts);
PSX_LABEL(8003243C):
    PSX_BLOCK(8003243C, 2);
    // The mismatch does not leave the routine: the data is still moved below. In the waiting mode
    // the count then drops from -1 to -2, which is still negative, so the restart test catches it.
    addiu(ctx, V0, ZERO, -1);
    sw(ctx, 0x8003243Cu, V0, S0, kRdRemaining);
PSX_LABEL(80032444):
    PSX_BLOCK(80032444, 3);
    rd_selector_bit(ctx, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032480, 0x80032454u);
    }
PSX_LABEL(80032454):
    PSX_BLOCK(80032454, 4);
    // Destination, remaining and expected are left alone here; they advance in the DMA-completion
    // callback once the data has arrived.
    lw(ctx, A0, S0, kRdDest);
    lw(ctx, A1, S0, kRdWords);
    jal(ctx, 0x8003245Cu);
    nop(ctx);
    PSX_CALL(kFnTransferStart);
PSX_LABEL(80032464):
    PSX_BLOCK(80032464, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800324D4);
PSX_LABEL(80032480):
    PSX_BLOCK(80032480, 4);
    lw(ctx, A0, S0, kRdDest);
    lw(ctx, A1, S0, kRdWords);
    jal(ctx, 0x80032488u);
    nop(ctx);
    PSX_CALL(kFnTransfer);
PSX_LABEL(80032490):
    PSX_BLOCK(80032490, 5);
    // The size is in words and the destination in bytes: 0x200 << 2 moves it on by 2048.
    lw(ctx, V0, S0, kRdWords);
    sll(ctx, V0, V0, 2);
    lw(ctx, V1, S0, kRdDest);
    addu(ctx, V1, V1, V0);
    sw(ctx, 0x80032490u, V1, S0, kRdDest);
PSX_LABEL(800324B0):
    PSX_BLOCK(800324B0, 3);
    // Reached only after a waited transfer, so a sector is counted once its data is in memory.
    lw(ctx, V0, S0, kRdRemaining);
    addiu(ctx, V0, V0, -1);
    sw(ctx, 0x800324B0u, V0, S0, kRdRemaining);
PSX_LABEL(800324C0):
    PSX_BLOCK(800324C0, 5);
    lw(ctx, V0, S0, kRdExpected);
    addiu(ctx, V0, V0, 1);
    sw(ctx, 0x800324C0u, V0, S0, kRdExpected);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800324D4);
PSX_LABEL(800324D0):
    PSX_BLOCK(800324D0, 2);
    addiu(ctx, V0, ZERO, -1);                       // a failed sector
    sw(ctx, 0x800324D0u, V0, S0, kRdRemaining);
PSX_LABEL(800324D4):
    PSX_BLOCK(800324D4, 3);
    // All paths meet here, failed sectors included. An argument of -1 asks for the blank count
    // without waiting, which a callback needs.
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x800324D8u);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(800324E0):
    PSX_BLOCK(800324E0, 4);
    sw(ctx, 0x800324E0u, V0, S0, kRdProgress);
    lw(ctx, V0, S0, kRdRemaining);
    {
        const bool t = bgez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 800324F8, 0x800324ECu);
    }
PSX_LABEL(800324EC):
    PSX_BLOCK(800324EC, 3);
    // Remaining is read from the record again further down, so the value present after this call
    // decides how the callback goes on.
    addiu(ctx, A0, ZERO, 1);                        // start again
    jal(ctx, 0x800324F0u);
    nop(ctx);
    PSX_CALL(kFnReadStart);
PSX_LABEL(800324F8):
    PSX_BLOCK(800324F8, 3);
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x800324FCu);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032504):
    PSX_BLOCK(80032504, 5);
    // The limit itself still passes: with a start of 5000, a count of 6200 goes on and 6201 is out
    // of time.
    lw(ctx, V1, S0, kRdStart);
    addiu(ctx, V1, V1, 1200);
    slt(ctx, V1, V1, V0);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003251C, 0x80032514u);
    }
PSX_LABEL(80032514):
    PSX_BLOCK(80032514, 2);
    // This also replaces a zero, so a read whose last sector came in too late is reported with 5,
    // not 2.
    addiu(ctx, V0, ZERO, -1);                       // out of time
    sw(ctx, 0x80032514u, V0, S0, kRdRemaining);
PSX_LABEL(8003251C):
    PSX_BLOCK(8003251C, 3);
    lw(ctx, V0, S0, kRdRemaining);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032540, 0x80032528u);
    }
PSX_LABEL(80032528):
    PSX_BLOCK(80032528, 3);
    // Remaining is not zero here, so either sectors are still due or time has run out. The second
    // look at the clock separates the two: within the limit the callback just returns, past it the
    // end sequence runs.
    addiu(ctx, A0, ZERO, -1);
    jal(ctx, 0x8003252Cu);
    nop(ctx);
    PSX_CALL(kFnVsync);
PSX_LABEL(80032534):
    PSX_BLOCK(80032534, 5);
    lw(ctx, V1, S0, kRdStart);
    addiu(ctx, V1, V1, 1200);
    slt(ctx, V1, V1, V0);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800325CC, 0x80032540u);
    }
PSX_LABEL(80032540):
    PSX_BLOCK(80032540, 3);
    lw(ctx, A0, S0, kRdSavedReady);                 // the end of the read
    jal(ctx, 0x80032544u);
    nop(ctx);
    PSX_CALL(kFnSetReady);
PSX_LABEL(8003254C):
    PSX_BLOCK(8003254C, 3);
    rd_selector_bit(ctx, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032564, 0x80032558u);
    }
PSX_LABEL(80032558):
    PSX_BLOCK(80032558, 3);
    // Needed only in DMA-completion mode, the mode in which this file installs its own channel 3
    // callback.
    lw(ctx, A0, S0, kRdSavedDma);
    jal(ctx, 0x8003255Cu);
    nop(ctx);
    PSX_CALL(kFnSetDma3);
PSX_LABEL(80032564):
    PSX_BLOCK(80032564, 3);
    // Installed before the command is issued, so that the command's completion finds it. It later
    // restores the saved sync callback and clears pause pending.
    li32(ctx, A0, kFnPauseEnd);
    jal(ctx, 0x8003256Cu);
    nop(ctx);
    PSX_CALL(kFnSetSync);
PSX_LABEL(80032574):
    PSX_BLOCK(80032574, 4);
    addiu(ctx, A0, ZERO, 9);
    move(ctx, A1, ZERO);
    jal(ctx, 0x8003257Cu);
    nop(ctx);
    PSX_CALL(kFnIssueNoWait);
PSX_LABEL(80032584):
    PSX_BLOCK(80032584, 2);
    addiu(ctx, V0, ZERO, 1);
    sw(ctx, 0x80032584u, V0, S0, kRdPause);
PSX_LABEL(800325A0):
    PSX_BLOCK(800325A0, 3);
    // Zero means no routine is set, and the callback returns without reporting.
    lw_abs(ctx, V0, kRdEndRoutine);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800325CC, 0x800325B0u);
    }
PSX_LABEL(800325B0):
    PSX_BLOCK(800325B0, 8);
    // The unsigned test gives 1 for any nonzero count, -1 included, and the status is 3 * v1 + 2:
    // remaining 0 gives 2, remaining -1 or 4 gives 5.
    lw(ctx, V1, S0, kRdRemaining);
    sltu(ctx, V1, ZERO, V1);                        // 2 when all arrived, else 5
    sll(ctx, T0, V1, 1);
    addu(ctx, T0, T0, V1);
    addiu(ctx, A0, T0, 2);
    move(ctx, A1, S1);
    {
        const u32 t = jalr(ctx, 0x800325C4u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(800325CC):
    PSX_BLOCK(800325CC, 6);
    lw(ctx, S0, SP, 0x20);
    lw(ctx, S1, SP, 0x24);
    lw(ctx, RA, SP, 0x28);
    addiu(ctx, SP, SP, 0x30);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// The read's DMA-completion callback: counts the sector; after the last one
// the end of the read with status 2 and the stored result pointer.
// Frame 0x18: s0 sp+0x10, ra sp+0x14.
PSX_GAME_ALIAS_BODY(800325E0, 800325E0, 0xD0) {
    PSX_GAME_ALIAS_ENTRY(800325E0);
    PSX_GAME_ALIAS_ENTRY(80032660);
    PSX_GAME_ALIAS_ENTRY(80032668);
    PSX_GAME_ALIAS_ENTRY(80032674);
    PSX_GAME_ALIAS_ENTRY(800326A0);
    PSX_GAME_ALIAS_ENTRY(80032670);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80032620);
        PSX_RESUME_AT(80032630);
        PSX_RESUME_AT(80032684);
        PSX_RESUME_AT(80032694);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(800325E0);
        PSX_BODY_ENTRY_AT(80032660);
        PSX_BODY_ENTRY_AT(80032668);
        PSX_BODY_ENTRY_AT(80032674);
        PSX_BODY_ENTRY_AT(800326A0);
        PSX_BODY_ENTRY_AT(80032670);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(800325E0):
    PSX_BLOCK(800325E0, 17);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800325E0u, S0, SP, 0x10);
    sw(ctx, 0x800325E0u, RA, SP, 0x14);
    li32(ctx, S0, kRdRec);
    // The same bookkeeping as the waiting path of the ready callback; a sector must go through
    // only one of the two.
    lw(ctx, V0, S0, kRdWords);
    sll(ctx, V0, V0, 2);
    lw(ctx, V1, S0, kRdDest);
    addu(ctx, V1, V1, V0);
    sw(ctx, 0x800325E0u, V1, S0, kRdDest);
    lw(ctx, V0, S0, kRdRemaining);
    addiu(ctx, V0, V0, -1);
    sw(ctx, 0x800325E0u, V0, S0, kRdRemaining);
    // Uses v1 because v0 still holds the new remaining count for the branch below.
    lw(ctx, V1, S0, kRdExpected);
    addiu(ctx, V1, V1, 1);
    sw(ctx, 0x800325E0u, V1, S0, kRdExpected);
    {
        // Only an exact zero ends the read. A count of -1 becomes -2 and just returns; restarts
        // and the time limit belong to the ready callback.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800326A0, 0x80032620u);
    }
PSX_LABEL(80032620):
    PSX_BLOCK(80032620, 3);
    lw(ctx, A0, S0, kRdSavedReady);
    jal(ctx, 0x80032628u);
    nop(ctx);
    PSX_CALL(kFnSetReady);
PSX_LABEL(80032630):
    PSX_BLOCK(80032630, 3);
    // The bit is read again here, and the saved channel 3 callback goes back only if it is still
    // set.
    rd_selector_bit(ctx, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80032668, 0x80032660u);
    }
PSX_LABEL(80032660):
    PSX_BLOCK(80032660, 3);
    lw(ctx, A0, S0, kRdSavedDma);
    jal(ctx, 0x80032660u);
    nop(ctx);
    PSX_CALL(kFnSetDma3);
PSX_LABEL(80032668):
    PSX_BLOCK(80032668, 3);
    li32(ctx, A0, kFnPauseEnd);
    jal(ctx, 0x8003266Cu);
    nop(ctx);
    PSX_CALL(kFnSetSync);
PSX_LABEL(80032674):
    PSX_BLOCK(80032674, 4);
    addiu(ctx, A0, ZERO, 9);
    move(ctx, A1, ZERO);
    jal(ctx, 0x8003267Cu);
    nop(ctx);
    PSX_CALL(kFnIssueNoWait);
PSX_LABEL(80032684):
    PSX_BLOCK(80032684, 5);
    addiu(ctx, V0, ZERO, 1);
    sw(ctx, 0x80032684u, V0, S0, kRdPause);
    lw_abs(ctx, V0, kRdEndRoutine);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800326A0, 0x80032694u);
    }
PSX_LABEL(80032694):
    PSX_BLOCK(80032694, 4);
    // The status is a constant, since this point is reached only with remaining at 0.
    addiu(ctx, A0, ZERO, 2);
    lw(ctx, A1, S0, kRdResult);
    {
        const u32 t = jalr(ctx, 0x80032698u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(800326A0):
    PSX_BLOCK(800326A0, 5);
    lw(ctx, S0, SP, 0x10);
    lw(ctx, RA, SP, 0x14);
    addiu(ctx, SP, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
// Entered only through its row: one word, then on at 0x80032674.
PSX_LABEL(80032670):
    PSX_BLOCK(80032670, 1);
    // The joined block loads a0 with 9 as its first step, so this sum reaches no call.
    addiu(ctx, A0, A0, lo16(kFnPauseEnd));
    goto L_80032674;
}
