// The command hub: a0 = command byte, a1 = parameter bytes or 0, a2 = 8-byte
// result buffer or 0, a3 = no-wait. Traces at debug level 2, refuses a
// command whose parameters are missing (-2, message at level 1), waits for
// the previous command's completion, records position and mode, clears the
// states, writes the parameters and the command, then waits for the first
// response: -1 for an error or a time-out, else 0; the sync result goes to
// a2. Inside the interrupt dispatcher the wait serves the controller itself.
// Frame 0x38: s0-s6 at sp+0x10..0x28, ra at sp+0x30; s0 = command, s1 =
// parameters, s2 = result buffer, s3 = no-wait, s4 = parameter index, s5 =
// switch result, s6 = saved index.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

// Sends one command byte to the CD controller and, unless told not to, watches for its first
// answer. Argument checks return before the controller is touched; then come the completion wait
// for the earlier command, the clearing of the state bytes, the register writes and the polling
// loop. The sync state byte ties these steps together: it is zeroed before the command goes out,
// any nonzero value ends the loop, and the value stays in place for the next completion wait to
// take. The deadline, pass count and label words are shared with that wait, so they are set up
// only after it has returned.
PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(80031134, 80031134, 0x40C) {
    // These twelve addresses must match the PSX_BODY_ENTRY_AT list below, and each needs a
    // PSX_LABEL in the body.
    PSX_GAME_ALIAS_ENTRY(80031134);
    PSX_GAME_ALIAS_ENTRY(80031348);
    PSX_GAME_ALIAS_ENTRY(80031350);
    PSX_GAME_ALIAS_ENTRY(80031410);
    PSX_GAME_ALIAS_ENTRY(80031430);
    PSX_GAME_ALIAS_ENTRY(800314A0);
    PSX_GAME_ALIAS_ENTRY(800314A8);
    PSX_GAME_ALIAS_ENTRY(800314B8);
    PSX_GAME_ALIAS_ENTRY(800314C8);
    PSX_GAME_ALIAS_ENTRY(80031518);
    PSX_GAME_ALIAS_ENTRY(80031520);
    PSX_GAME_ALIAS_ENTRY(80031530);
    PSX_BODY_ENTRY() {
        // Addresses inside the body where execution can be picked up again. Those that follow a
        // call equal the jal address plus 8: the call at 0x80031194 returns to 0x8003119C.
        PSX_RESUME_AT(8003117C);
        PSX_RESUME_AT(8003119C);
        PSX_RESUME_AT(800311B4);
        PSX_RESUME_AT(800311BC);
        PSX_RESUME_AT(800311C8);
        PSX_RESUME_AT(800311E0);
        PSX_RESUME_AT(800311EC);
        PSX_RESUME_AT(800311FC);
        PSX_RESUME_AT(80031204);
        PSX_RESUME_AT(80031214);
        PSX_RESUME_AT(8003121C);
        PSX_RESUME_AT(80031230);
        PSX_RESUME_AT(80031238);
        PSX_RESUME_AT(8003124C);
        PSX_RESUME_AT(80031258);
        PSX_RESUME_AT(80031278);
        PSX_RESUME_AT(80031290);
        PSX_RESUME_AT(800312C0);
        PSX_RESUME_AT(800312D0);
        PSX_RESUME_AT(800312F0);
        PSX_RESUME_AT(80031300);
        PSX_RESUME_AT(80031330);
        PSX_RESUME_AT(80031368);
        PSX_RESUME_AT(80031380);
        PSX_RESUME_AT(80031390);
        PSX_RESUME_AT(800313D0);
        PSX_RESUME_AT(800313D8);
        PSX_RESUME_AT(80031408);
        PSX_RESUME_AT(80031418);
        PSX_RESUME_AT(80031438);
        PSX_RESUME_AT(80031444);
        PSX_RESUME_AT(80031450);
        PSX_RESUME_AT(8003145C);
        PSX_RESUME_AT(80031470);
        PSX_RESUME_AT(8003147C);
        PSX_RESUME_AT(80031488);
        PSX_RESUME_AT(800314D4);
        PSX_RESUME_AT(80031500);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80031134);
        PSX_BODY_ENTRY_AT(80031348);
        PSX_BODY_ENTRY_AT(80031350);
        PSX_BODY_ENTRY_AT(80031410);
        PSX_BODY_ENTRY_AT(80031430);
        PSX_BODY_ENTRY_AT(800314A0);
        PSX_BODY_ENTRY_AT(800314A8);
        PSX_BODY_ENTRY_AT(800314B8);
        PSX_BODY_ENTRY_AT(800314C8);
        PSX_BODY_ENTRY_AT(80031518);
        PSX_BODY_ENTRY_AT(80031520);
        PSX_BODY_ENTRY_AT(80031530);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80031134):
    PSX_BLOCK(80031134, 18);
    addiu(ctx, SP, SP, -0x38);
    sw(ctx, 0x80031138u, S0, SP, 0x10);
    sw(ctx, 0x8003113Cu, S1, SP, 0x14);
    sw(ctx, 0x80031140u, S2, SP, 0x18);
    sw(ctx, 0x80031144u, S3, SP, 0x1C);
    sw(ctx, 0x80031148u, S4, SP, 0x20);
    sw(ctx, 0x8003114Cu, S5, SP, 0x24);
    sw(ctx, 0x80031150u, S6, SP, 0x28);
    sw(ctx, 0x80031154u, RA, SP, 0x30);
    // Only the low byte counts, so 0x102 is handled as command 2. The arguments move to s
    // registers because the calls below are free to change a0-a3.
    andi(ctx, S0, A0, 0xFF);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    move(ctx, S3, A3);
    lw_abs(ctx, V0, kCdDebug);
    // Signed compare: levels 0 and 1 give 1 and skip the trace, 2 and above print it.
    slti(ctx, V0, V0, 2);
    {
        // The condition is taken before the delay-slot instruction runs, so the slot cannot alter
        // the decision.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003119C, 0x8003117Cu);
    }
PSX_LABEL(8003117C):
    PSX_BLOCK(8003117C, 8);
    table_word(ctx, A1, kCdNames, S0);              // trace line
    li32(ctx, A0, 0x8007B6C0u);
    jal(ctx, 0x80031194u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(8003119C):
    PSX_BLOCK(8003119C, 6);
    // The command indexes word tables without a range check. This table and the names table each
    // have 0x80 bytes before the next known address, so 0 to 31 is the range that stays inside: 31
    // reads 0x80079AD8, just below kCdIndexPtr.
    table_word(ctx, V0, kCdParamCount, S0);
    {
        const bool t = beq(ctx, V0, ZERO);          // no parameters needed
        nop(ctx);
        PSX_BRANCH(t, 800311EC, 0x800311B4u);
    }
PSX_LABEL(800311B4):
    PSX_BLOCK(800311B4, 2);
    {
        const bool t = bne(ctx, S1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800311EC, 0x800311BCu);
    }
PSX_LABEL(800311BC):
    PSX_BLOCK(800311BC, 4);
    // A refusal happens before any state byte or controller register is written, so an earlier
    // command still in progress is not disturbed.
    lw_abs(ctx, V0, kCdDebug);                      // missing parameters
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, 800311E0, 0x800311C8u);
    }
PSX_LABEL(800311C8):
    PSX_BLOCK(800311C8, 6);
    table_word(ctx, A1, kCdNames, S0);
    li32(ctx, A0, 0x8007B6C8u);
    jal(ctx, 0x800311D8u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(800311E0):
    PSX_BLOCK(800311E0, 2);
    j(ctx);
    // The delay slot loads the return value before the jump to the epilogue, which leaves v0
    // alone.
    addiu(ctx, V0, ZERO, -2);
    PSX_GOTO(80031518);
PSX_LABEL(800311EC):
    PSX_BLOCK(800311EC, 3);
    // Mode 0 makes the wait loop until state 2 or 5, and destination 0 drops the older result. Its
    // return value is not tested: the new command is sent even when this wait timed out.
    move(ctx, A0, ZERO);                            // the previous command's completion
    jal(ctx, 0x800311F4u);
    move(ctx, A1, ZERO);
    PSX_CALL(0x80030BECu);
PSX_LABEL(800311FC):
    PSX_BLOCK(800311FC, 2);
    addiu(ctx, V0, ZERO, 2);
    {
        const bool t = bne(ctx, S0, V0);
        nop(ctx);
        PSX_BRANCH(t, 80031230, 0x80031204u);
    }
PSX_LABEL(80031204):
    PSX_BLOCK(80031204, 4);
    // The caller's buffer must have four readable bytes for command 2. The last one lands at
    // 0x80079833, directly below the mode byte.
    lbu(ctx, V0, S1, 0);                            // position: four bytes whatever the count
    sb_abs(ctx, 0x80031208u, V0, kCdLastPos);
    lbu(ctx, V0, S1, 1);
    sb_abs(ctx, 0x80031210u, V0, kCdLastPos + 1);
PSX_LABEL(80031214):
    PSX_BLOCK(80031214, 2);
    lbu(ctx, V0, S1, 2);
    sb_abs(ctx, 0x80031218u, V0, kCdLastPos + 2);
PSX_LABEL(8003121C):
    PSX_BLOCK(8003121C, 5);
    lbu(ctx, V0, S1, 3);
    sb_abs(ctx, 0x80031220u, V0, kCdLastPos + 3);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003124C, 0x80031230u);
    }
PSX_LABEL(80031230):
    PSX_BLOCK(80031230, 2);
    addiu(ctx, V0, ZERO, 0xE);
    {
        const bool t = bne(ctx, S0, V0);
        nop(ctx);
        PSX_BRANCH(t, 8003124C, 0x80031238u);
    }
PSX_LABEL(80031238):
    PSX_BLOCK(80031238, 4);
    lbu(ctx, V0, S1, 0);                            // mode: its first byte
    sb_abs(ctx, 0x8003123Cu, V0, kCdLastMode);
PSX_LABEL(8003124C):
    PSX_BLOCK(8003124C, 3);
    // This must come before the command is written. Cleared afterwards, it could wipe out an
    // answer that had already arrived, and the loop would run to its time-out.
    sb_abs(ctx, 0x8003124Cu, ZERO, kCdSyncState);
    // A nonzero table entry means that this command also discards the ready state; otherwise a
    // pending ready state survives.
    table_word(ctx, V0, kCdReadyClear, S0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031278, 0x80031258u);
    }
PSX_LABEL(80031258):
    PSX_BLOCK(80031258, 8);
    sb_abs(ctx, 0x80031258u, ZERO, kCdReadyState);
PSX_LABEL(80031278):
    PSX_BLOCK(80031278, 6);
    // The controller's registers are banked by this index; with 0 selected, register 2 takes
    // parameters and register 1 takes the command.
    cd_out(ctx, 0x80031280u, kCdIndexPtr, ZERO);    // index 0
    move(ctx, S4, ZERO);
PSX_LABEL(80031290):
    PSX_BLOCK(80031290, 12);
    table_word(ctx, V0, kCdParamCount, S0);         // read again before each comparison
    // With a count of 3, indexes 0, 1 and 2 are written and 3 ends the loop; a count of 0 writes
    // nothing, so a null parameter pointer is not read here.
    sltu(ctx, V0, S4, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800312D0, 0x800312C0u);
    }
PSX_LABEL(800312C0):
    PSX_BLOCK(800312C0, 6);
    addu(ctx, V0, S1, S4);
    lbu(ctx, V0, V0, 0);
    cd_out(ctx, 0x800312C8u, kCdReg2Ptr, V0);
    addiu(ctx, S4, S4, 1);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031290, 0x800312D0u);
    }
PSX_LABEL(800312D0):
    PSX_BLOCK(800312D0, 6);
    // Recorded before sending, so that the time-out details can name this command.
    sb_abs(ctx, 0x800312D0u, S0, kCdLastCmd);
    cd_out(ctx, 0x800312D8u, kCdReg1Ptr, S0);       // the command starts here
    {
        const bool t = beq(ctx, S3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031300, 0x800312F0u);
    }
PSX_LABEL(800312F0):
    PSX_BLOCK(800312F0, 2);
    // A no-wait call returns 0 with the result buffer untouched and the sync state possibly still
    // 0; the next hub call then waits for the completion.
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(80031518);
PSX_LABEL(80031300):
    PSX_BLOCK(80031300, 3);
    jal(ctx, 0x80031328u);
    addiu(ctx, A0, ZERO, -1);
    PSX_CALL(0x80029018u);
PSX_LABEL(80031330):
    PSX_BLOCK(80031330, 6);
    // Uses the count just returned in v0. A count of 1000 gives deadline 1960, and the test first
    // succeeds at 1961 because it is a strict compare.
    wait_start(ctx, 0x80031330u, 0x8007B6D8u);
    // Any nonzero state counts as an answer here, whereas the completion wait accepts only 2 or 5.
    // The command may therefore still be running when the hub returns.
    lbu_abs(ctx, V0, kCdSyncState);
    {
        const bool t = bne(ctx, V0, ZERO);          // answered already
        nop(ctx);
        PSX_BRANCH(t, 800314C8, 0x80031348u);
    }
PSX_LABEL(80031348):
    PSX_BLOCK(80031348, 2);
    jal(ctx, 0x80031348u);
    addiu(ctx, A0, ZERO, -1);
    PSX_CALL(0x80029018u);
PSX_LABEL(80031350):
    PSX_BLOCK(80031350, 6);
    wait_deadline_passed(ctx);
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031380, 0x80031368u);
    }
PSX_LABEL(80031368):
    PSX_BLOCK(80031368, 6);
    // Ends the loop even if the vertical-blank count stands still. Pass n reads n - 1, so the
    // limit first trips on pass 0x3C0002.
    wait_pass_exceeded(ctx, 0x8003136Cu);
    {
        const bool t = beq(ctx, T9, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031408, 0x80031380u);
    }
PSX_LABEL(80031380):
    PSX_BLOCK(80031380, 4);
    li32(ctx, A0, kCdBanner);                       // time-out
    jal(ctx, 0x80031388u);
    nop(ctx);
    PSX_CALL(0x80029228u);
PSX_LABEL(80031390):
    PSX_BLOCK(80031390, 16);
    timeout_details_args(ctx, 0x800313C0u);
    jal(ctx, 0x800313C8u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(800313D0):
    PSX_BLOCK(800313D0, 2);
    jal(ctx, 0x800313D0u);
    nop(ctx);
    PSX_CALL(0x800315C8u);
PSX_LABEL(800313D8):
    PSX_BLOCK(800313D8, 2);
    // A time-out skips the result copy, and its -1 is the same value that an error returns.
    j(ctx);
    addiu(ctx, V0, ZERO, -1);
    PSX_GOTO(80031518);
PSX_LABEL(80031408):
    PSX_BLOCK(80031408, 2);
    jal(ctx, 0x80031408u);
    nop(ctx);
    PSX_CALL(0x800293FCu);
PSX_LABEL(80031410):
    PSX_BLOCK(80031410, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // not inside the dispatcher
        nop(ctx);
        PSX_BRANCH(t, 800314B8, 0x80031418u);
    }
PSX_LABEL(80031418):
    PSX_BLOCK(80031418, 6);
    // The low two bits are the selected index; the others are status bits and must not be written
    // back. The value is kept because serving the controller can select another index.
    cd_in(ctx, S6, kCdIndexPtr);
    andi(ctx, S6, S6, 3);
PSX_LABEL(80031430):
    PSX_BLOCK(80031430, 2);
    // Called repeatedly until it returns 0, so everything pending is handled before the sync state
    // is looked at. Neither time-out test runs inside this inner loop.
    jal(ctx, 0x80031430u);
    nop(ctx);
    PSX_CALL(0x80030688u);
PSX_LABEL(80031438):
    PSX_BLOCK(80031438, 3);
    // Kept in s5 because v0 is reused below and both bits must outlast the first callback. A value
    // of 6 runs the ready callback, then the sync callback.
    move(ctx, S5, V0);
    {
        const bool t = beq(ctx, S5, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800314A8, 0x80031444u);
    }
PSX_LABEL(80031444):
    PSX_BLOCK(80031444, 3);
    andi(ctx, V0, S5, 4);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031470, 0x80031450u);
    }
PSX_LABEL(80031450):
    PSX_BLOCK(80031450, 3);
    lw_abs(ctx, V0, kCdReadyCb);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031470, 0x8003145Cu);
    }
PSX_LABEL(8003145C):
    PSX_BLOCK(8003145C, 5);
    // The callback gets the state byte and the address of the library's own 8-byte result, not a
    // copy.
    lbu_abs(ctx, A0, kCdReadyState);
    li32(ctx, A1, kCdReadyResult);
    {
        const u32 t = jalr(ctx, 0x80031468u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80031470):
    PSX_BLOCK(80031470, 3);
    andi(ctx, V0, S5, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031430, 0x8003147Cu);
    }
PSX_LABEL(8003147C):
    PSX_BLOCK(8003147C, 3);
    lw_abs(ctx, V0, kCdSyncCb);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031430, 0x80031488u);
    }
PSX_LABEL(80031488):
    PSX_BLOCK(80031488, 6);
    // Read after the ready callback has run, so the sync callback sees the state as it is now.
    lbu_abs(ctx, A0, kCdSyncState);
    li32(ctx, A1, kCdSyncResult);
    {
        const u32 t = jalr(ctx, 0x80031498u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(800314A0):
    PSX_BLOCK(800314A0, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80031430);
PSX_LABEL(800314A8):
    PSX_BLOCK(800314A8, 4);
    // Reached only once nothing is pending, so the interrupted code finds the register bank it had
    // selected.
    cd_out(ctx, 0x800314B0u, kCdIndexPtr, S6);      // index back
PSX_LABEL(800314B8):
    PSX_BLOCK(800314B8, 4);
    lbu_abs(ctx, V0, kCdSyncState);
    {
        const bool t = beq(ctx, V0, ZERO);          // no answer yet: next pass
        nop(ctx);
        PSX_BRANCH(t, 80031348, 0x800314C8u);
    }
PSX_LABEL(800314C8):
    PSX_BLOCK(800314C8, 3);
    {
        const bool t = beq(ctx, S2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031500, 0x800314D4u);
    }
PSX_LABEL(800314D4):
    PSX_BLOCK(800314D4, 11);
    // The 8 bytes are copied for an error answer too.
    copy8_from(ctx, 0x800314DCu, kCdSyncResult, S2);
PSX_LABEL(80031500):
    PSX_BLOCK(80031500, 6);
    lbu_abs(ctx, V0, kCdSyncState);
    // State 5 becomes 0, then 1, then -1. State 2 becomes 7 and state 3 becomes 6, and both end as
    // 0. The byte is not reset here, so an error remains for the next completion wait, which sets
    // it back to 2.
    xori(ctx, V0, V0, 5);
    sltiu(ctx, V0, V0, 1);                          // 1 for an error
    subu(ctx, V0, ZERO, V0);                        // -1 or 0
PSX_LABEL(80031518):
    PSX_BLOCK(80031518, 2);
    // Every return path meets here with v0 already set, so nothing from here on may change it.
    lw(ctx, RA, SP, 0x30);
    lw(ctx, S6, SP, 0x28);
PSX_LABEL(80031520):
    PSX_BLOCK(80031520, 4);
    lw(ctx, S5, SP, 0x24);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
PSX_LABEL(80031530):
    PSX_BLOCK(80031530, 4);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        // The frame is released in the delay slot, after the last load that addresses it through
        // sp.
        addiu(ctx, SP, SP, 0x38);
        PSX_JUMP_TO(t);
    }
}
