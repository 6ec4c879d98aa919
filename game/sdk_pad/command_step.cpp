// Per-port command step: before a record's exchange, decides what it carries
// (a read, 43h 01/00, the configuration step, a slot's lost command again, a
// record reset, or the step of a multitap slot with a request pending).
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Picks the next action for the record in a0 through a fixed order of tests. A slot record first
// settles its outstanding command and gives way to its siblings, then a reply ID of F3h is dealt
// with, and finally the state byte at 0x46 selects a handler. The routines are pieces of one
// function sharing the frame made at 80037FDC. What a handler returns is dropped, because the
// paths meet at 80038238, which sets v0 to 0; only the slot search that finds nothing jumps past
// it with 1.
PSX_CPS_UNIT_GAME

// a0 = record; v0 = 1 only for a multitap connector record at 0xFF none of
// whose slots is in state 1.
PSX_GAME_ROUTINE(80037FDC, 0x19c) {
    PSX_GAME_ENTRY(80037FDC) {
        PSX_RESUME_AT(80037FF0);
        PSX_RESUME_AT(80037FFC);
        PSX_RESUME_AT(8003801C);
        PSX_RESUME_AT(80038024);
        PSX_RESUME_AT(80038030);
        PSX_RESUME_AT(80038044);
        PSX_RESUME_AT(80038050);
        PSX_RESUME_AT(8003805C);
        PSX_RESUME_AT(8003806C);
        PSX_RESUME_AT(80038078);
        PSX_RESUME_AT(8003808C);
        PSX_RESUME_AT(80038098);
        PSX_RESUME_AT(800380A8);
        PSX_RESUME_AT(800380B8);
        PSX_RESUME_AT(800380CC);
        PSX_RESUME_AT(800380DC);
        PSX_RESUME_AT(800380EC);
        PSX_RESUME_AT(80038100);
        PSX_RESUME_AT(80038108);
        PSX_RESUME_AT(80038110);
        PSX_RESUME_AT(80038118);
        PSX_RESUME_AT(80038128);
        PSX_RESUME_DEFAULT(80037FDC);
    }
    PSX_BLOCK(80037FDC, 5);
    addiu<kLoadWalk>(ctx, SP, SP, -0x18);
    sw(ctx, 0x80037FE0u, RA, SP, 0x10);
    // A non-zero pointer at 0x0C means the record owns slot records. Such a record skips both the
    // lost-command test and the sibling test below.
    lw(ctx, V0, A0, 0x0C);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 80038078, 0x80037FF0u);
    }
PSX_LABEL(80037FF0):
    PSX_BLOCK(80037FF0, 3);
    // A slot record whose command awaits its reply.
    lbu(ctx, V0, A0, 0x38);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038030, 0x80037FFCu);
    }
PSX_LABEL(80037FFC):
    PSX_BLOCK(80037FFC, 8);
    // The status words are indexed by the current connector, four bytes each, so connector 1 reads
    // the word at offset 4. A zero status means the exchange completed; the routine then returns 0
    // and leaves the command at 0x38.
    load_word(ctx, V1, kCurrentConnector);
    sll(ctx, V1, V1, 2);
    lui(ctx, AT, hi(kConnectorStatus));
    addu(ctx, AT, AT, V1);
    lw(ctx, V1, AT, lo(kConnectorStatus));
    {
        const bool t = beq(ctx, V1, ZERO);
        // The branch has already tested the status in v1 when the delay slot loads 43h there for
        // the next comparison.
        addiu(ctx, V1, ZERO, 0x43);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x8003801Cu);
    }
PSX_LABEL(8003801C):
    PSX_BLOCK(8003801C, 2);
    {
        // A failed 43h is not queued again: it stays at 0x38 and the routine returns 0.
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x80038024u);
    }
PSX_LABEL(80038024):
    PSX_BLOCK(80038024, 3);
    // The exchange failed: the command is queued again.
    sb(ctx, 0x80038024u, V0, A0, 0x37);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // The command is moved, not copied: a lost 42h ends with 0x37 = 42h and 0x38 = 0, so the
        // record no longer counts as awaiting a reply.
        sb(ctx, 0x8003802Cu, ZERO, A0, 0x38);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x80038030u);
    }
PSX_LABEL(80038030):
    PSX_BLOCK(80038030, 5);
    // A sibling (this record included) carrying 43h with data byte 1.
    lw(ctx, V1, A0, 0x10);
    // Goes up to the parent through 0x10 and down to its first slot through 0x0C. The loop then
    // visits four records laid out 0xF0 bytes apart.
    lw(ctx, V1, V1, 0x0C);
    addiu(ctx, T0, ZERO, 4);
    addiu(ctx, T1, ZERO, 0x43);
    addiu(ctx, T2, ZERO, 1);
PSX_LABEL(80038044):
    PSX_BLOCK(80038044, 3);
    lbu(ctx, V0, V1, 0x37);
    {
        const bool t = beq(ctx, V0, T1);
        nop(ctx);
        PSX_BRANCH(t, 8003805C, 0x80038050u);
    }
PSX_LABEL(80038050):
    PSX_BLOCK(80038050, 3);
    // A 43h counts both while queued at 0x37 and after it has moved to 0x38, so the hold lasts
    // until it has left both bytes.
    lbu(ctx, V0, V1, 0x38);
    {
        const bool t = bne(ctx, V0, T1);
        nop(ctx);
        PSX_BRANCH(t, 8003806C, 0x8003805Cu);
    }
PSX_LABEL(8003805C):
    PSX_BLOCK(8003805C, 4);
    lw(ctx, V0, V1, 0x2C);
    lbu(ctx, V0, V0, 0);
    {
        // One slot with 43h 01 under way holds this record back: the routine returns 0 without
        // giving it a command. A 43h with another data byte does not, and the scan goes on.
        const bool t = beq(ctx, V0, T2);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x8003806Cu);
    }
PSX_LABEL(8003806C):
    PSX_BLOCK(8003806C, 3);
    addiu(ctx, T0, T0, -1);
    {
        const bool t = bgtz(ctx, T0);
        addiu(ctx, V1, V1, 0xF0);
        PSX_BRANCH(t, 80038044, 0x80038078u);
    }
PSX_LABEL(80038078):
    PSX_BLOCK(80038078, 5);
    // The controller still answers in configuration mode (ID F3h).
    lw<kLoadWalk>(ctx, V0, A0, 0x3C);
    lbu<kLoadWalk>(ctx, V0, V0, 0);
    addiu<kLoadWalk>(ctx, V1, ZERO, 0xF3);
    {
        // Any other ID goes straight to the state switch; the tests from here to 800380DC concern
        // F3h alone.
        const bool t = bne<kLoadWalk>(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 800380EC, 0x8003808Cu);
    }
PSX_LABEL(8003808C):
    PSX_BLOCK(8003808C, 3);
    lbu(ctx, V0, A0, 0xE8);
    {
        // Type 0 with ID F3h gets 43h 00 whatever its state and phase.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800381E4u, 0x80038098u);
    }
PSX_LABEL(80038098):
    PSX_BLOCK(80038098, 4);
    lbu(ctx, V0, A0, 0x46);
    addiu(ctx, V1, ZERO, 0xFF);
    {
        // State 0xFF gets 43h 00 unless the phase byte at 0x49 is 2. Other states skip that phase
        // test and go on to the next block.
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 800380B8, 0x800380A8u);
    }
PSX_LABEL(800380A8):
    PSX_BLOCK(800380A8, 4);
    lbu(ctx, V0, A0, 0x49);
    addiu(ctx, V1, ZERO, 2);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800381E4u, 0x800380B8u);
    }
PSX_LABEL(800380B8):
    PSX_BLOCK(800380B8, 5);
    lw(ctx, V0, A0, 0x3C);
    lbu(ctx, V0, V0, 0);
    addiu(ctx, V1, ZERO, 0xF3);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 800380EC, 0x800380CCu);
    }
PSX_LABEL(800380CC):
    PSX_BLOCK(800380CC, 4);
    lbu(ctx, V0, A0, 0x49);
    addiu(ctx, V1, ZERO, 2);
    {
        // Only phase 2 can lead to the record reset, and only for types other than 8. State 5,
        // phase 2, type 4 is reset at 80038128; the same record with phase 1, or with type 8, goes
        // through the state switch.
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 800380EC, 0x800380DCu);
    }
PSX_LABEL(800380DC):
    PSX_BLOCK(800380DC, 4);
    lbu(ctx, V0, A0, 0xE8);
    addiu(ctx, V1, ZERO, 8);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 80038128, 0x800380ECu);
    }
PSX_LABEL(800380EC):
    PSX_BLOCK(800380EC, 5);
    // 1, below 2 (0), 0xFE, 0xFF, the rest.
    lbu(ctx, V0, A0, 0x46);
    addiu<kLoadWalk>(ctx, V1, ZERO, 1);
    nop<kLoadWalk>(ctx);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, V1);
        // The order matters: 1 is ruled out first, so the below-2 result computed in the delay
        // slot can only mean state 0 in the next block. State 0 gets no command and returns 0.
        sltiu(ctx, V1, V0, 2);
        PSX_BRANCH_OUT(t, 0x80038178u, 0x80038100u);
    }
PSX_LABEL(80038100):
    PSX_BLOCK(80038100, 2);
    {
        const bool t = bne(ctx, V1, ZERO);
        addiu(ctx, V1, ZERO, 0xFE);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x80038108u);
    }
PSX_LABEL(80038108):
    PSX_BLOCK(80038108, 2);
    {
        const bool t = beq(ctx, V0, V1);
        addiu(ctx, V1, ZERO, 0xFF);
        PSX_BRANCH_OUT(t, 0x800381D4u, 0x80038110u);
    }
PSX_LABEL(80038110):
    PSX_BLOCK(80038110, 2);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003818Cu, 0x80038118u);
    }
PSX_LABEL(80038118):
    PSX_BLOCK(80038118, 2);
    {
        // What is left is 2 to 0xFD, since 0, 1, 0xFE and 0xFF have each branched away.
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038200u, 0x80038120u);
    }
    // Two words of filler, then the record reset of an 0xF3 reply.
PSX_LABEL(80038128):
    PSX_BLOCK(80038128, 4);
    // The hook's address goes into v0 and joins the call at 80038210, beyond the zero test that
    // step_fn goes through, so the hook word must hold a callable address by then.
    load_word(ctx, V0, kHookRecordReset);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038210u, 0x80038138u);
    }
    // The range runs on past this block; the words after it are filler.
}

// State 1: 43h 01.
PSX_GAME_ROUTINE(80038178, 0x14) {
    PSX_GAME_ENTRY(80038178) {
        PSX_RESUME_AT(80038184);
        PSX_RESUME_DEFAULT(80038178);
    }
    PSX_BLOCK(80038178, 3);
    nop(ctx);
    jal(ctx, 0x8003817Cu);
    // The delay slot fills in the second argument before the callee starts; a0 still holds the
    // record.
    addiu(ctx, A1, ZERO, 1);
    PSX_CALL(0x80039E8Cu);
PSX_LABEL(80038184):
    PSX_BLOCK(80038184, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x8003818Cu);
    }
}

// State 0xFF: only a multitap connector record looks at its slots.
PSX_GAME_ROUTINE(8003818C, 0x18) {
    PSX_GAME_ENTRY(8003818C) {
        PSX_RESUME_AT(8003819C);
        PSX_RESUME_DEFAULT(8003818C);
    }
    PSX_BLOCK(8003818C, 4);
    lbu(ctx, V0, A0, 0xE8);
    addiu<kLoadWalk>(ctx, V1, ZERO, 8);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x8003819Cu);
    }
PSX_LABEL(8003819C):
    PSX_BLOCK(8003819C, 2);
    lw(ctx, V1, A0, 0x0C);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(800381A4);
}

// The first slot in state 1 is stepped; none: v0 = 1.
PSX_GAME_ROUTINE(800381A4, 0x30) {
    PSX_GAME_ENTRY(800381A4) {
        PSX_RESUME_AT(800381AC);
        PSX_RESUME_AT(800381B0);
        PSX_RESUME_AT(800381C0);
        PSX_RESUME_AT(800381CC);
        PSX_RESUME_DEFAULT(800381A4);
    }
    PSX_BLOCK(800381A4, 2);
    {
        // Without slot records the result is 0, so a result of 1 means four slots were looked at
        // and none was in state 1.
        const bool t = beq(ctx, V1, ZERO);
        addiu(ctx, T0, ZERO, 4);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x800381ACu);
    }
PSX_LABEL(800381AC):
    PSX_BLOCK(800381AC, 1);
    addiu(ctx, T1, ZERO, 1);
PSX_LABEL(800381B0):
    PSX_BLOCK(800381B0, 4);
    lbu(ctx, V0, V1, 0x46);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, T1);
        // This runs for each slot looked at, match or not, so a0 stops being the connector record
        // as soon as the loop starts. On a match it is the argument for the call at 80038220.
        move(ctx, A0, V1);
        PSX_BRANCH_OUT(t, 0x80038220u, 0x800381C0u);
    }
PSX_LABEL(800381C0):
    PSX_BLOCK(800381C0, 3);
    // At most one slot is stepped per call: with slot states 0xFF, 1, 1, 0 the second slot is
    // stepped and the third is not reached.
    addiu(ctx, T0, T0, -1);
    {
        const bool t = bgtz(ctx, T0);
        addiu(ctx, V1, V1, 0xF0);
        PSX_BRANCH(t, 800381B0, 0x800381CCu);
    }
PSX_LABEL(800381CC):
    PSX_BLOCK(800381CC, 2);
    {
        // Goes to 8003823C rather than 80038238, which would overwrite the 1 with 0.
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x8003823Cu, 0x800381D4u);
    }
}

// State 0xFE: phase 2 only clears the command.
PSX_GAME_ROUTINE(800381D4, 0x10) {
    PSX_GAME_ENTRY(800381D4) {
        PSX_RESUME_DEFAULT(800381D4);
    }
    PSX_BLOCK(800381D4, 4);
    lbu(ctx, V0, A0, 0x49);
    addiu(ctx, V1, ZERO, 2);
    {
        // Any phase but 2 falls through to 43h 00.
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800381F8u, 0x800381E4u);
    }
    PSX_FALLTHROUGH_GAME(800381E4);
}

// 43h 00.
PSX_GAME_ROUTINE(800381E4, 0x14) {
    PSX_GAME_ENTRY(800381E4) {
        PSX_RESUME_AT(800381F0);
        PSX_RESUME_DEFAULT(800381E4);
    }
    PSX_BLOCK(800381E4, 3);
    nop(ctx);
    jal(ctx, 0x800381E8u);
    move(ctx, A1, ZERO);
    PSX_CALL(0x80039E8Cu);
PSX_LABEL(800381F0):
    PSX_BLOCK(800381F0, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x800381F8u);
    }
}

PSX_GAME_ROUTINE(800381F8, 0x8) {
    PSX_GAME_ENTRY(800381F8) {
        PSX_RESUME_DEFAULT(800381F8);
    }
    PSX_BLOCK(800381F8, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // Clearing 0x37 drops whatever command was queued, while the one at 0x38 is left as it is.
        sb(ctx, 0x800381FCu, ZERO, A0, 0x37);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x80038200u);
    }
}

// States 2-0xFD: step_fn, or the default query step when it is 0.
PSX_GAME_ROUTINE(80038200, 0x10) {
    PSX_GAME_ENTRY(80038200) {
        PSX_RESUME_AT(8003820C);
        PSX_RESUME_DEFAULT(80038200);
    }
    PSX_BLOCK(80038200, 3);
    lw(ctx, V0, A0, 0x14);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038230u, 0x8003820Cu);
    }
PSX_LABEL(8003820C):
    PSX_BLOCK(8003820C, 1);
    // v0 carries the function address across into the next routine, so it must stay untouched
    // between the zero test and the call.
    nop(ctx);
    PSX_FALLTHROUGH_GAME(80038210);
}

// Call through v0 (step_fn or the record reset) with the record.
PSX_GAME_ROUTINE(80038210, 0x10) {
    PSX_GAME_ENTRY(80038210) {
        PSX_RESUME_AT(80038218);
        PSX_RESUME_DEFAULT(80038210);
    }
    PSX_BLOCK(80038210, 2);
    {
        // On both ways in, a0 is still the record passed to 80037FDC. The return address is
        // 80038218, and the v0 that comes back is ignored.
        const u32 t = jalr(ctx, 0x80038210u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80038218):
    PSX_BLOCK(80038218, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x80038220u);
    }
}

// The command step of a slot record in state 1.
PSX_GAME_ROUTINE(80038220, 0x10) {
    PSX_GAME_ENTRY(80038220) {
        PSX_RESUME_AT(80038228);
        PSX_RESUME_DEFAULT(80038220);
    }
    PSX_BLOCK(80038220, 2);
    // Runs the whole step again with the slot record in a0 and a frame of its own. The slot is in
    // state 1 and only state 0xFF reaches the slot search, so the nesting goes one level deep. The
    // inner result is dropped.
    jal(ctx, 0x80038220u);
    nop(ctx);
    PSX_CALL(0x80037FDCu);
PSX_LABEL(80038228):
    PSX_BLOCK(80038228, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038238u, 0x80038230u);
    }
}

// The default query step; it returns to 0x80038238.
PSX_GAME_ROUTINE(80038230, 0x8) {
    PSX_GAME_ENTRY(80038230) {
        PSX_RESUME_DEFAULT(80038230);
    }
    PSX_BLOCK(80038230, 2);
    jal(ctx, 0x80038230u);
    nop(ctx);
    PSX_CALL(0x800395ECu);
}

PSX_GAME_ROUTINE(80038238, 0x4) {
    PSX_GAME_ENTRY(80038238) {
        PSX_RESUME_DEFAULT(80038238);
    }
    PSX_BLOCK(80038238, 1);
    // Entering at this line discards any handler's return value; entering at 8003823C keeps v0.
    move(ctx, V0, ZERO);
    PSX_FALLTHROUGH_GAME(8003823C);
}

PSX_GAME_ROUTINE(8003823C, 0x10) {
    PSX_GAME_ENTRY(8003823C) {
        PSX_RESUME_DEFAULT(8003823C);
    }
    PSX_BLOCK(8003823C, 3);
    // ra has to come from the stack because each handler call overwrote it.
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
