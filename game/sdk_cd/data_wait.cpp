// The data wait: until a data event is there (data-end mark first, then the
// ready state: any nonzero state, cleared when taken, its result copied to a1
// when not 0), or one look when a0 is not 0. Time-out and the in-dispatcher
// service as the completion wait's, with its own label.
// Frame 64 with the completion wait's slots; s7 = mode, s3 = destination,
// s2 = sync state address, s6 = ready state address, s4 = data-end mark
// address, s5 = state names, fp = command names, s0 = switch result, s1 =
// saved index.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

// Loops over one pass until an event, a time-out or a single look ends it: time-out test,
// controller service when running inside the dispatcher, then a look at two state bytes. The loop
// re-enters at 80030EEC, after the set-up, so the saved registers must keep their addresses from
// pass to pass. V0 carries the outcome to one shared epilogue: -1 after a time-out, the taken
// state for an event, 0 when a single look finds none. The service comes before the state tests,
// so what it changes is seen in the same pass.
PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(80030E6C, 80030E6C, 0x2C8) {
    PSX_GAME_ALIAS_ENTRY(80030E6C);
    PSX_GAME_ALIAS_ENTRY(80030EEC);
    PSX_GAME_ALIAS_ENTRY(80030FA0);
    PSX_GAME_ALIAS_ENTRY(80030FA4);
    PSX_GAME_ALIAS_ENTRY(80030E80);
    PSX_GAME_ALIAS_ENTRY(80030EB0);
    PSX_GAME_ALIAS_ENTRY(80030F9C);
    PSX_GAME_BODY_PIECE(80030E6C, 0x14);  // frame, first saves
    PSX_GAME_BODY_PIECE(80030E80, 0x30);  // other saves, vertical-blank count, fp
    PSX_GAME_BODY_PIECE(80030EB0, 0x3C);  // constants and time-out record
    PSX_GAME_BODY_PIECE(80030EEC, 0xB4);  // pass head, time-out test, diagnostics
    // This word lies in two pieces: the 0xB4 bytes from 80030EEC run up to 80030FA0 and already
    // hold it. The other six pieces add up to the body's 0x2C8 bytes without it.
    PSX_GAME_BODY_PIECE(80030F9C, 0x4);  // its delay slot
    PSX_GAME_BODY_PIECE(80030FA0, 0x4);  // no time-out
    PSX_GAME_BODY_PIECE(80030FA4, 0x190);  // leave, in-dispatcher service, state tests, copies, epilogue
    PSX_BODY_ENTRY() {
        // A jal comes back at its own address plus 8, so each call's return point needs a label
        // and a row here: the call at 80030EA0 comes back at 80030EA8. The other rows are branch
        // targets and fall-through points.
        PSX_RESUME_AT(80030EA8);
        PSX_RESUME_AT(80030EF4);
        PSX_RESUME_AT(80030F0C);
        PSX_RESUME_AT(80030F38);
        PSX_RESUME_AT(80030F44);
        PSX_RESUME_AT(80030F90);
        PSX_RESUME_AT(80030F98);
        PSX_RESUME_AT(80030FAC);
        PSX_RESUME_AT(80030FB4);
        PSX_RESUME_AT(80030FBC);
        PSX_RESUME_AT(80030FD4);
        PSX_RESUME_AT(80030FDC);
        PSX_RESUME_AT(80030FE8);
        PSX_RESUME_AT(80030FF4);
        PSX_RESUME_AT(80031000);
        PSX_RESUME_AT(80031014);
        PSX_RESUME_AT(80031018);
        PSX_RESUME_AT(80031024);
        PSX_RESUME_AT(80031030);
        PSX_RESUME_AT(80031044);
        PSX_RESUME_AT(8003104C);
        PSX_RESUME_AT(8003105C);
        PSX_RESUME_AT(80031068);
        PSX_RESUME_AT(80031074);
        PSX_RESUME_AT(800310A4);
        PSX_RESUME_AT(800310AC);
        PSX_RESUME_AT(800310B8);
        PSX_RESUME_AT(800310C4);
        PSX_RESUME_AT(800310F4);
        PSX_RESUME_AT(800310FC);
        PSX_RESUME_AT(80031104);
        PSX_BODY_RESUME_DEFAULT();
    }
    // The same addresses, in the same order, as the alias entries above; an entry added to one
    // list belongs in both.
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80030E6C);
        PSX_BODY_ENTRY_AT(80030EEC);
        PSX_BODY_ENTRY_AT(80030FA0);
        PSX_BODY_ENTRY_AT(80030FA4);
        PSX_BODY_ENTRY_AT(80030E80);
        PSX_BODY_ENTRY_AT(80030EB0);
        PSX_BODY_ENTRY_AT(80030F9C);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80030E6C):
    PSX_BLOCK(80030E6C, 16);
    addiu(ctx, SP, SP, -0x40);
    sw(ctx, 0x80030E70u, S7, SP, 0x34);
    sw(ctx, 0x80030E74u, S3, SP, 0x24);
    // Mode and destination leave A0 and A1 before the first call, which loads A0 with -1 and may
    // overwrite both.
    move(ctx, S7, A0);
    move(ctx, S3, A1);
    PSX_LABEL(80030E80):
    PSX_BLOCK(80030E80, 12);
    addiu(ctx, A0, ZERO, -1);
    sw(ctx, 0x80030E84u, RA, SP, 0x3C);
    sw(ctx, 0x80030E88u, FP, SP, 0x38);
    sw(ctx, 0x80030E8Cu, S6, SP, 0x30);
    sw(ctx, 0x80030E90u, S5, SP, 0x2C);
    sw(ctx, 0x80030E94u, S4, SP, 0x28);
    sw(ctx, 0x80030E98u, S2, SP, 0x20);
    sw(ctx, 0x80030E9Cu, S1, SP, 0x1C);
    jal(ctx, 0x80030EA0u);
    sw(ctx, 0x80030EA4u, S0, SP, 0x18);
    PSX_CALL(0x80029018u);
PSX_LABEL(80030EA8):
    PSX_BLOCK(80030EA8, 18);
    li32(ctx, FP, kCdNames);
    PSX_LABEL(80030EB0):
    PSX_BLOCK(80030EB0, 14);
    li32(ctx, S5, kCdStateNames);
    li32(ctx, S2, kCdSyncState);
    li32(ctx, S6, kCdReadyState);
    li32(ctx, S4, kCdDataEnd);
    // Set up once, ahead of the pass head. Were the loop to come back through here, the time-out
    // would start afresh on each pass and could not run out.
    wait_start(ctx, 0x80030ED0u, 0x8007B6B4u);
PSX_LABEL(80030EEC):
    PSX_BLOCK(80030EEC, 2);
    jal(ctx, 0x80030EECu);
    addiu(ctx, A0, ZERO, -1);
    PSX_CALL(0x80029018u);
PSX_LABEL(80030EF4):
    PSX_BLOCK(80030EF4, 6);
    // T9 brings back the verdict of both limits. Nonzero here goes straight to the time-out
    // message; 0 goes on to the second limit.
    wait_deadline_passed(ctx);
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030F38, 0x80030F0Cu);
    }
PSX_LABEL(80030F0C):
    PSX_BLOCK(80030F0C, 8);
    // The second limit counts passes, so it can end the wait even while the vertical-blank count
    // stands still. The branch sense is turned round: 0 means go on with the pass, nonzero falls
    // into the message.
    wait_pass_exceeded(ctx, 0x80030F14u);
    {
        const bool t = beq(ctx, T9, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030FA0, 0x80030F38u);
    }
PSX_LABEL(80030F38):
    PSX_BLOCK(80030F38, 3);
    li32(ctx, A0, kCdBanner);
    jal(ctx, 0x80030F3Cu);
    nop(ctx);
    PSX_CALL(0x80029228u);
PSX_LABEL(80030F44):
    PSX_BLOCK(80030F44, 19);
    timeout_details_args(ctx, 0x80030F78u);
    jal(ctx, 0x80030F88u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80030F90):
    PSX_BLOCK(80030F90, 2);
    jal(ctx, 0x80030F90u);
    nop(ctx);
    PSX_CALL(0x800315C8u);
PSX_LABEL(80030F98):
    PSX_BLOCK(80030F98, 2);
    j(ctx);
    // The jump has to pass over 80030FA0, which would set V0 back to 0 and lose the time-out.
    addiu(ctx, V0, ZERO, -1);
    PSX_GOTO(80030FA4);
PSX_LABEL(80030FA0):
    PSX_BLOCK(80030FA0, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(80030FA4):
    PSX_BLOCK(80030FA4, 2);
    {
        // After a time-out V0 is -1 and the wait returns before the state bytes are read. An event
        // set at that moment is neither reported nor cleared, and stays for the next call.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031104, 0x80030FACu);
    }
PSX_LABEL(80030FAC):
    PSX_BLOCK(80030FAC, 2);
    jal(ctx, 0x80030FACu);
    nop(ctx);
    PSX_CALL(0x800293FCu);
PSX_LABEL(80030FB4):
    PSX_BLOCK(80030FB4, 2);
    {
        // 0 means not inside the dispatcher: the service loop is skipped and the pass goes on to
        // the state tests.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003105C, 0x80030FBCu);
    }
PSX_LABEL(80030FBC):
    PSX_BLOCK(80030FBC, 5);
    // The controller's index (two bits, hence the mask 3) picks which registers its ports show. It
    // is kept in S1 because the service may change it, and the code this wait interrupted may
    // still count on its own choice.
    cd_in(ctx, S1, kCdIndexPtr);
    andi(ctx, S1, S1, 3);
PSX_LABEL(80030FD4):
    PSX_BLOCK(80030FD4, 2);
    jal(ctx, 0x80030FD4u);
    nop(ctx);
    PSX_CALL(0x80030688u);
PSX_LABEL(80030FDC):
    PSX_BLOCK(80030FDC, 3);
    // The loop asks for the next cause until the answer is 0, so several pending ones are handled
    // in a single pass of the wait.
    move(ctx, S0, V0);
    {
        const bool t = beq(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003104C, 0x80030FE8u);
    }
PSX_LABEL(80030FE8):
    PSX_BLOCK(80030FE8, 3);
    andi(ctx, V0, S0, 4);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031018, 0x80030FF4u);
    }
PSX_LABEL(80030FF4):
    PSX_BLOCK(80030FF4, 3);
    // The callback pointer is read again for each cause, so a callback that replaces or clears it
    // takes effect at once. A null pointer skips the call, not the sync test below.
    lw_abs(ctx, V0, kCdReadyCb);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031018, 0x80031000u);
    }
PSX_LABEL(80031000):
    PSX_BLOCK(80031000, 5);
    lbu(ctx, A0, S6, 0);
    li32(ctx, A1, kCdReadyResult);
    {
        const u32 t = jalr(ctx, 0x8003100Cu, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80031014):
    PSX_BLOCK(80031014, 1);
    nop(ctx);
PSX_LABEL(80031018):
    PSX_BLOCK(80031018, 3);
    // S0 survives the ready callback, being a saved register, and the two bits are tested apart:
    // an answer of 6 (4 + 2) runs the ready callback and then the sync callback.
    andi(ctx, V0, S0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030FD4, 0x80031024u);
    }
PSX_LABEL(80031024):
    PSX_BLOCK(80031024, 3);
    lw_abs(ctx, V0, kCdSyncCb);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030FD4, 0x80031030u);
    }
PSX_LABEL(80031030):
    PSX_BLOCK(80031030, 5);
    lbu(ctx, A0, S2, 0);
    li32(ctx, A1, kCdSyncResult);
    {
        const u32 t = jalr(ctx, 0x8003103Cu, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80031044):
    PSX_BLOCK(80031044, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80030FD4);
PSX_LABEL(8003104C):
    PSX_BLOCK(8003104C, 4);
    // Reached only when the service answers 0, so the index goes back once, after the last
    // callback.
    cd_out(ctx, 0x80031054u, kCdIndexPtr, S1);
PSX_LABEL(8003105C):
    PSX_BLOCK(8003105C, 3);
    // The byte loaded into V0 is also the return value. The end mark wins when both are set: with
    // end mark 4 and ready state 1, this call takes the 4 and the 1 waits for the next call.
    lbu(ctx, V0, S4, 0);                            // the data-end mark first
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800310AC, 0x80031068u);
    }
PSX_LABEL(80031068):
    PSX_BLOCK(80031068, 3);
    // Clearing the mark is what makes an event count once. It happens even with a null
    // destination; then the state is still returned, but its result bytes are not handed over.
    sb(ctx, 0x80031068u, ZERO, S4, 0);
    {
        const bool t = beq(ctx, S3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800310A4, 0x80031074u);
    }
PSX_LABEL(80031074):
    PSX_BLOCK(80031074, 12);
    // Eight bytes are written, so a destination that is not null needs room for that many.
    copy8_from(ctx, 0x8003107Cu, kCdEndResult, S3);
PSX_LABEL(800310A4):
    PSX_BLOCK(800310A4, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80031104);
PSX_LABEL(800310AC):
    PSX_BLOCK(800310AC, 3);
    lbu(ctx, V0, S6, 0);                            // then the ready state
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800310FC, 0x800310B8u);
    }
PSX_LABEL(800310B8):
    PSX_BLOCK(800310B8, 3);
    sb(ctx, 0x800310B8u, ZERO, S6, 0);
    {
        const bool t = beq(ctx, S3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800310F4, 0x800310C4u);
    }
PSX_LABEL(800310C4):
    PSX_BLOCK(800310C4, 12);
    copy8_from(ctx, 0x800310CCu, kCdReadyResult, S3);
PSX_LABEL(800310F4):
    PSX_BLOCK(800310F4, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80031104);
PSX_LABEL(800310FC):
    PSX_BLOCK(800310FC, 2);
    {
        const bool t = beq(ctx, S7, ZERO);          // mode 0: another pass
        // The delay slot runs on both ways out, so a single look that found nothing returns 0,
        // while mode 0 starts another pass.
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80030EEC, 0x80031104u);
    }
PSX_LABEL(80031104):
    PSX_BLOCK(80031104, 12);
    // All ways out meet here with V0 already set, so these lines must leave V0 alone.
    lw(ctx, RA, SP, 0x3C);
    lw(ctx, FP, SP, 0x38);
    lw(ctx, S7, SP, 0x34);
    lw(ctx, S6, SP, 0x30);
    lw(ctx, S5, SP, 0x2C);
    lw(ctx, S4, SP, 0x28);
    lw(ctx, S3, SP, 0x24);
    lw(ctx, S2, SP, 0x20);
    lw(ctx, S1, SP, 0x1C);
    lw(ctx, S0, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x40);
        PSX_JUMP_TO(t);
    }
// Entered only through its row: one word, then on at 0x80030FA0.
PSX_LABEL(80030F9C):
    PSX_BLOCK(80030F9C, 1);
    // Run in sequence, this -1 does not last: the word at 80030FA0 sets V0 to 0, and the pass goes
    // on as one without a time-out.
    addiu(ctx, V0, ZERO, -1);
    goto L_80030FA0;
}
