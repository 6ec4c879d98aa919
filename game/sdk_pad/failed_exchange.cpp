// Failed-exchange handler (a0 = record; a1 is not read): a multitap adaptor
// recognised and its slots failed with it, the failure charged to the record
// that owns the exchange's command, retries counted (11, or 21 for a request
// start on a surveyed controller), then the request ended without
// configuration (phase 2) or the port marked empty. A record whose receive
// buffer is 0 gets no bytes written through it.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Handles one failed exchange as a chain of routines that share the registers in ctx and the frame
// opened at 80038634, so s0 to s3 keep their meaning across routine borders. Control runs from
// adaptor detection through the slot recursion and the ownership test to a dispatch on the state
// byte at 0x46, and the ordinary paths all leave through 80038964. Branches follow the delay-slot
// rule: t is computed first, the next instruction runs whether or not the branch is taken, and
// only then does control move. Many values are therefore loaded in one block's delay slot and used
// in the next.
PSX_CPS_UNIT_GAME

// s0 = record, s1 = the reply's type (ID >> 4).
PSX_GAME_ROUTINE(80038634, 0x54) {
    PSX_GAME_ENTRY(80038634) {
        PSX_RESUME_AT(80038674);
        PSX_RESUME_AT(8003867C);
        PSX_RESUME_DEFAULT(80038634);
    }
    // The second number is the block's instruction count: 16 instructions of 4 bytes run from
    // 80038634 up to 80038674, the next label. It has to agree with the code below it.
    PSX_BLOCK(80038634, 16);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x80038638u, S0, SP, 0x10);
    // s1, s2 and s3 are saved because the handler calls itself for the slots. Each nested call
    // overwrites them, while the outer loop still needs its cursor, its end and its reply type.
    sw(ctx, 0x8003863Cu, S1, SP, 0x14);
    sw(ctx, 0x80038640u, S2, SP, 0x18);
    sw(ctx, 0x80038644u, S3, SP, 0x1C);
    sw(ctx, 0x80038648u, RA, SP, 0x20);
    move(ctx, S0, A0);
    lw(ctx, V0, S0, 0x3C);
    lbu<kLoadWalk>(ctx, V0, V0, 0);
    nop<kLoadWalk>(ctx);
    // The upper four bits of the first reply byte are the type, so 80h gives 8. s1 keeps it until
    // 8003891C, past calls that may change v0, v1 and the argument registers.
    srl<kLoadWalk>(ctx, S1, V0, 4);
    lbu(ctx, V0, S0, 0xE8);
    addiu<kLoadWalk>(ctx, V1, ZERO, 8);
    nop<kLoadWalk>(ctx);
    {
        // A record already typed 8 skips the recognition but still reaches the slot loop, because
        // 800386AC tests the type again.
        const bool t = beq<kLoadWalk>(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800386ACu, 0x80038674u);
    }
PSX_LABEL(80038674):
    PSX_BLOCK(80038674, 2);
    {
        const bool t = bne(ctx, S1, V1);
        // Loads the parent pointer for the comparison at 80038684. A connector's parent is itself
        // (init stores the record's own address at 0x10), so parent != s0 means a slot, which is
        // never turned into an adaptor here.
        lw(ctx, V0, S0, 0x10);
        PSX_BRANCH_OUT(t, 0x800386ACu, 0x8003867Cu);
    }
PSX_LABEL(8003867C):
    PSX_BLOCK(8003867C, 4);
    // A connector answering 80h while not yet typed 8 (v0 = FFh in the delay slot).
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, S0);
        addiu(ctx, V0, ZERO, 0xFF);
        PSX_BRANCH_OUT(t, 0x800386ACu, 0x8003868Cu);
    }
    PSX_FALLTHROUGH_GAME(8003868C);
}

// The delay slot of the branch at 80038684, as an entry of its own. It loads the same FFh, so
// 8003868C finds the v0 it expects by either way.
PSX_GAME_ROUTINE(80038688, 0x4) {
    PSX_GAME_ENTRY(80038688) {
        PSX_RESUME_DEFAULT(80038688);
    }
    PSX_BLOCK(80038688, 1);
    addiu(ctx, V0, ZERO, 0xFF);
    PSX_FALLTHROUGH_GAME(8003868C);
}

// A connector answering as a multitap adaptor: type 8, receive bytes FF 80.
PSX_GAME_ROUTINE(8003868C, 0x20) {
    PSX_GAME_ENTRY(8003868C) {
        PSX_RESUME_DEFAULT(8003868C);
    }
    PSX_BLOCK(8003868C, 8);
    // v0 = FFh; stores into the receive buffer go through sb_receive.
    addiu(ctx, V1, ZERO, 8);
    sb(ctx, 0x80038690u, V1, S0, 0xE8);
    lw(ctx, V1, S0, 0x30);
    addiu(ctx, A0, ZERO, 0x80);
    sb_receive(ctx, 0x8003869Cu, V0, V1, 0, V1);
    sb_receive(ctx, 0x800386A0u, A0, V1, 1, V1);
    addiu(ctx, V0, ZERO, 2);
    sb(ctx, 0x800386A8u, V0, S0, 0x35);
    PSX_FALLTHROUGH_GAME(800386AC);
}

PSX_GAME_ROUTINE(800386AC, 0x10) {
    PSX_GAME_ENTRY(800386AC) {
        PSX_RESUME_DEFAULT(800386AC);
    }
    PSX_BLOCK(800386AC, 4);
    // The type is read again because 8003868C may just have set it to 8. An adaptor recognised in
    // this very call thus takes its slots with it at once.
    lbu<kLoadWalk>(ctx, V0, S0, 0xE8);
    addiu<kLoadWalk>(ctx, V1, ZERO, 8);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, V1);
        // s2 becomes the first slot record on both paths, but only the type 8 path uses it;
        // 800387E4 later reuses the register for the state.
        lw(ctx, S2, S0, 0x0C);
        PSX_BRANCH_OUT(t, 0x800386ECu, 0x800386BCu);
    }
    PSX_FALLTHROUGH_GAME(800386BC);
}

// The four slot records fail with the adaptor (a1 = -1).
PSX_GAME_ROUTINE(800386BC, 0x30) {
    PSX_GAME_ENTRY(800386BC) {
        PSX_RESUME_AT(800386CC);
        PSX_RESUME_AT(800386D0);
        PSX_RESUME_AT(800386DC);
        PSX_RESUME_DEFAULT(800386BC);
    }
    PSX_BLOCK(800386BC, 4);
    // End of the slot array: 4 records x F0h = 3C0h. The loop tests for equality, so the step and
    // this size have to stay in proportion.
    addiu(ctx, S3, S2, 0x3C0);
    nop(ctx);
    {
        // The null test also bounds the recursion. Set-up fills 0x0C for the two connector records
        // only and leaves it 0 in the slots, so a slot typed 8 finds no slots of its own and goes
        // on to the ownership test.
        const bool t = beq(ctx, S2, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800386ECu, 0x800386CCu);
    }
PSX_LABEL(800386CC):
    PSX_BLOCK(800386CC, 1);
    move(ctx, A0, S2);
PSX_LABEL(800386D0):
    PSX_BLOCK(800386D0, 3);
    addiu(ctx, A1, ZERO, -1);
    jal(ctx, 0x800386D4u);
    nop(ctx);
    // Recursive call on one slot; the return address is 800386DC, the label below. Slots run in
    // ascending order, so a later slot, and then the connector, tests command bytes that a charged
    // slot has already shifted.
    PSX_CALL(0x80038634u);
PSX_LABEL(800386DC):
    PSX_BLOCK(800386DC, 4);
    addiu(ctx, S2, S2, 0xF0);
    nop(ctx);
    {
        const bool t = bne(ctx, S2, S3);
        nop(ctx);
        PSX_BRANCH(t, 800386CC, 0x800386ECu);
    }
    PSX_FALLTHROUGH_GAME(800386EC);
}

// Ownership: a connector owns the failure when it sent a command or no slot
// awaits a reply; a slot when it awaits its own reply.
PSX_GAME_ROUTINE(800386EC, 0x8c) {
    PSX_GAME_ENTRY(800386EC) {
        PSX_RESUME_AT(80038700);
        PSX_RESUME_AT(80038710);
        PSX_RESUME_AT(80038720);
        PSX_RESUME_AT(80038730);
        PSX_RESUME_AT(80038740);
        PSX_RESUME_AT(80038750);
        PSX_RESUME_AT(80038764);
        PSX_RESUME_AT(80038774);
        PSX_RESUME_DEFAULT(800386EC);
    }
    PSX_BLOCK(800386EC, 5);
    lw<kLoadWalk>(ctx, V0, S0, 0x10);
    nop<kLoadWalk>(ctx);
    nop<kLoadWalk>(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, S0);
        nop(ctx);
        PSX_BRANCH(t, 80038764, 0x80038700u);
    }
PSX_LABEL(80038700):
    PSX_BLOCK(80038700, 4);
    // 0x37 is the newest command byte. If it is set on the connector, the exchange was its own and
    // the slots need no look.
    lbu(ctx, V0, S0, 0x37);
    nop<kLoadWalk>(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        lw(ctx, V1, S0, 0x0C);
        PSX_BRANCH_OUT(t, 0x800387E4u, 0x80038710u);
    }
PSX_LABEL(80038710):
    PSX_BLOCK(80038710, 4);
    lbu<kLoadWalk>(ctx, V0, V1, 0x38);
    nop<kLoadWalk>(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800387CCu, 0x80038720u);
    }
PSX_LABEL(80038720):
    PSX_BLOCK(80038720, 4);
    // The same byte 0x38 in the next slot record: F0h + 38h = 128h. The following two tests use
    // 1E0h + 38h = 218h and 2D0h + 38h = 308h.
    lbu(ctx, V0, V1, 0x128);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800387CCu, 0x80038730u);
    }
PSX_LABEL(80038730):
    PSX_BLOCK(80038730, 4);
    lbu(ctx, V0, V1, 0x218);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800387CCu, 0x80038740u);
    }
PSX_LABEL(80038740):
    PSX_BLOCK(80038740, 4);
    lbu(ctx, V0, V1, 0x308);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800387CCu, 0x80038750u);
    }
PSX_LABEL(80038750):
    PSX_BLOCK(80038750, 5);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800387E4u, 0x80038764u);
    }
PSX_LABEL(80038764):
    PSX_BLOCK(80038764, 4);
    // A slot with 0x38 set is charged directly, before the connector or its neighbours are
    // considered.
    lbu(ctx, V0, S0, 0x38);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800387E4u, 0x80038774u);
    }
PSX_LABEL(80038774):
    PSX_BLOCK(80038774, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(80038778);
}

// A slot: the exchange belonged to the connector's command or another slot's.
PSX_GAME_ROUTINE(80038778, 0x28) {
    PSX_GAME_ENTRY(80038778) {
        PSX_RESUME_AT(8003878C);
        PSX_RESUME_AT(8003879C);
        PSX_RESUME_DEFAULT(80038778);
    }
    PSX_BLOCK(80038778, 5);
    lw(ctx, V1, S0, 0x10);
    lbu(ctx, V0, V1, 0x37);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        // v1 changes from the connector record to its first slot in the delay slot; the branch has
        // already used v0, so the order is harmless to the test.
        lw(ctx, V1, V1, 0x0C);
        PSX_BRANCH_OUT(t, 0x800387CCu, 0x8003878Cu);
    }
PSX_LABEL(8003878C):
    PSX_BLOCK(8003878C, 4);
    lbu(ctx, V0, V1, 0x38);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800387CCu, 0x8003879Cu);
    }
PSX_LABEL(8003879C):
    PSX_BLOCK(8003879C, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(800387A0);
}

PSX_GAME_ROUTINE(800387A0, 0x2c) {
    PSX_GAME_ENTRY(800387A0) {
        PSX_RESUME_AT(800387AC);
        PSX_RESUME_AT(800387BC);
        PSX_RESUME_DEFAULT(800387A0);
    }
    PSX_BLOCK(800387A0, 3);
    // The scan covers all four slots, this one included, whose own 0x38 is known to be 0 here.
    lbu(ctx, V0, V1, 0x128);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800387CCu, 0x800387ACu);
    }
PSX_LABEL(800387AC):
    PSX_BLOCK(800387AC, 4);
    lbu(ctx, V0, V1, 0x218);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800387CCu, 0x800387BCu);
    }
PSX_LABEL(800387BC):
    PSX_BLOCK(800387BC, 4);
    lbu(ctx, V0, V1, 0x308);
    nop(ctx);
    {
        // The sense is reversed for the last slot: 0 goes to 800387E4. When neither the connector
        // nor a slot claims the exchange, the failure is charged to this slot after all.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800387E4u, 0x800387CCu);
    }
    PSX_FALLTHROUGH_GAME(800387CC);
}

// Busy elsewhere: retry_count at least 1.
PSX_GAME_ROUTINE(800387CC, 0x18) {
    PSX_GAME_ENTRY(800387CC) {
        PSX_RESUME_AT(800387DC);
        PSX_RESUME_DEFAULT(800387CC);
    }
    PSX_BLOCK(800387CC, 4);
    // This path leaves the command bytes, the error count and the state alone. A count of 0
    // becomes 1 and a higher count stays, so repeated failures of another record do not use up
    // this one's retries.
    lbu(ctx, V0, S0, 0x4A);
    nop<kLoadWalk>(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x80038964u, 0x800387DCu);
    }
PSX_LABEL(800387DC):
    PSX_BLOCK(800387DC, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x800387E0u, V0, S0, 0x4A);
        PSX_BRANCH_OUT(t, 0x80038964u, 0x800387E0u);
    }
}

// The command bytes consumed, the error counted; by the state read first.
PSX_GAME_ROUTINE(800387E4, 0x40) {
    PSX_GAME_ENTRY(800387E4) {
        PSX_RESUME_AT(8003880C);
        PSX_RESUME_AT(80038818);
        PSX_RESUME_DEFAULT(800387E4);
    }
    PSX_BLOCK(800387E4, 10);
    // The state is taken into s2 before anything can change it; the dispatch below works on this
    // copy.
    lbu(ctx, S2, S0, 0x46);
    lbu(ctx, V0, S0, 0x38);
    lbu(ctx, V1, S0, 0x37);
    // Both bytes were loaded before the first store, so the shift loses only the old 0x39. With
    // 0x37 = 5 and 0x38 = 3, the result is 0x39 = 3, 0x38 = 5 and 0x37 = 0.
    sb(ctx, 0x800387F0u, V0, S0, 0x39);
    sb(ctx, 0x800387F4u, V1, S0, 0x38);
    sb(ctx, 0x800387F8u, ZERO, S0, 0x37);
    lw(ctx, V0, S0, 0x4C);
    addiu(ctx, V0, V0, 1);
    {
        const bool t = beq(ctx, S2, ZERO);
        // The word at 0x4C is stored in the delay slot, so the error is counted in state 0 too,
        // which goes straight to the give-up without a retry.
        sw(ctx, 0x80038808u, V0, S0, 0x4C);
        PSX_BRANCH_OUT(t, 0x800388D8u, 0x8003880Cu);
    }
PSX_LABEL(8003880C):
    PSX_BLOCK(8003880C, 3);
    addiu(ctx, V1, ZERO, 1);
    {
        const bool t = beq(ctx, S2, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038824u, 0x80038818u);
    }
PSX_LABEL(80038818):
    PSX_BLOCK(80038818, 3);
    nop(ctx);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800388BCu, 0x80038824u);
    }
}

// State 1: 11 retries (none for a multitap), 21 with a current mode, then the
// request ends in phase 2.
PSX_GAME_ROUTINE(80038824, 0x58) {
    PSX_GAME_ENTRY(80038824) {
        PSX_RESUME_AT(8003882C);
        PSX_RESUME_AT(8003883C);
        PSX_RESUME_AT(80038844);
        PSX_RESUME_AT(80038854);
        PSX_RESUME_AT(80038868);
        PSX_RESUME_DEFAULT(80038824);
    }
    PSX_BLOCK(80038824, 2);
    lbu(ctx, V0, S0, 0x4A);
    lbu(ctx, V1, S0, 0xE8);
PSX_LABEL(8003882C):
    PSX_BLOCK(8003882C, 4);
    // a1 = retry_count + 1, stored by 0x800388D0 (a1 itself is never read).
    sltiu(ctx, A0, V0, 11);
    addiu(ctx, A1, V0, 1);
    {
        const bool t = beq(ctx, A0, ZERO);
        addiu(ctx, A0, ZERO, 8);
        PSX_BRANCH(t, 80038844, 0x8003883Cu);
    }
PSX_LABEL(8003883C):
    PSX_BLOCK(8003883C, 2);
    {
        // Reached with a count below 11. Types other than 8 retry now, while type 8 goes on to the
        // halfword test as if its retries were spent.
        const bool t = bne(ctx, V1, A0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800388D0u, 0x80038844u);
    }
PSX_LABEL(80038844):
    PSX_BLOCK(80038844, 4);
    lhu(ctx, V1, S0, 0xE6);
    nop(ctx);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003887Cu, 0x80038854u);
    }
PSX_LABEL(80038854):
    PSX_BLOCK(80038854, 5);
    // With the halfword at 0xE6 set, the limit is 21 for type 8 as well: counts up to 20 retry, 21
    // falls through to the reset.
    sltiu(ctx, V1, V0, 21);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800388D0u, 0x80038868u);
    }
PSX_LABEL(80038868):
    PSX_BLOCK(80038868, 5);
    load_word(ctx, V0, kHookRecordReset);
    nop(ctx);
    {
        // The hook returns to 8003887C, the start of the next routine, so no label follows the
        // call. Set-up points the hook at 80037A10.
        const u32 t = jalr(ctx, 0x80038874u, RA, V0);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
}

PSX_GAME_ROUTINE(8003887C, 0xc) {
    PSX_GAME_ENTRY(8003887C) {
        PSX_RESUME_DEFAULT(8003887C);
    }
    PSX_BLOCK(8003887C, 3);
    addiu(ctx, V0, ZERO, 2);
    // This store has to follow the hook, because the reset clears the phase at 0x49 along with the
    // state. The path with 0xE6 = 0 arrives here without a reset.
    sb(ctx, 0x80038880u, V0, S0, 0x49);
    // v1 is loaded anew, since the reset uses it as its loop counter; 80038888 compares the type
    // with it.
    addiu(ctx, V1, ZERO, 8);
    PSX_FALLTHROUGH_GAME(80038888);
}

// A multitap waits in 0xFE; others go idle (a connector's commands cleared).
PSX_GAME_ROUTINE(80038888, 0x34) {
    PSX_GAME_ENTRY(80038888) {
        PSX_RESUME_AT(80038894);
        PSX_RESUME_AT(800388A4);
        PSX_RESUME_AT(800388AC);
        PSX_RESUME_AT(800388B4);
        PSX_RESUME_DEFAULT(80038888);
    }
    PSX_BLOCK(80038888, 3);
    lbu(ctx, V0, S0, 0xE8);                         // v1 = 8
    {
        const bool t = bne(ctx, V0, V1);
        lw(ctx, A0, S0, 0x10);
        PSX_BRANCH(t, 800388A4, 0x80038894u);
    }
PSX_LABEL(80038894):
    PSX_BLOCK(80038894, 4);
    addiu(ctx, V1, ZERO, 0xFE);
    nop(ctx);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x800388A0u, V1, S0, 0x46);
        PSX_BRANCH_OUT(t, 0x80038964u, 0x800388A4u);
    }
PSX_LABEL(800388A4):
    PSX_BLOCK(800388A4, 2);
    {
        const bool t = bne(ctx, A0, S0);
        addiu(ctx, V1, ZERO, 0xFF);
        PSX_BRANCH(t, 800388B4, 0x800388ACu);
    }
PSX_LABEL(800388AC):
    PSX_BLOCK(800388AC, 2);
    // The clearing matters when the reset was skipped: the shift at 800387E4 may have left a
    // command in 0x38, which would count as pending at the next failure. A slot keeps its bytes.
    sb(ctx, 0x800388ACu, ZERO, S0, 0x38);
    sb(ctx, 0x800388B0u, ZERO, S0, 0x37);
PSX_LABEL(800388B4):
    PSX_BLOCK(800388B4, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x800388B8u, V1, S0, 0x46);
        PSX_BRANCH_OUT(t, 0x80038964u, 0x800388BCu);
    }
}

// States 2-0xFF: 11 retries.
PSX_GAME_ROUTINE(800388BC, 0x14) {
    PSX_GAME_ENTRY(800388BC) {
        PSX_RESUME_DEFAULT(800388BC);
    }
    PSX_BLOCK(800388BC, 5);
    lbu(ctx, V0, S0, 0x4A);
    nop(ctx);
    sltiu(ctx, V1, V0, 11);
    {
        const bool t = beq(ctx, V1, ZERO);
        // a1 is set in the delay slot for 800388D0. At 11 or more the branch is taken and the
        // value goes unused.
        addiu(ctx, A1, V0, 1);
        PSX_BRANCH_OUT(t, 0x800388D8u, 0x800388D0u);
    }
    PSX_FALLTHROUGH_GAME(800388D0);
}

// a1 = retry_count + 1.
PSX_GAME_ROUTINE(800388D0, 0x8) {
    PSX_GAME_ENTRY(800388D0) {
        PSX_RESUME_DEFAULT(800388D0);
    }
    PSX_BLOCK(800388D0, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // Shared by the state 1 and later-state paths. Both arrive with a1 prepared and a count
        // below 21, so the byte cannot overflow.
        sb(ctx, 0x800388D4u, A1, S0, 0x4A);
        PSX_BRANCH_OUT(t, 0x80038964u, 0x800388D8u);
    }
}

// Give up: a record with information is marked empty.
PSX_GAME_ROUTINE(800388D8, 0xc) {
    PSX_GAME_ENTRY(800388D8) {
        PSX_RESUME_DEFAULT(800388D8);
    }
    PSX_BLOCK(800388D8, 3);
    lbu(ctx, V0, S0, 0x49);
    {
        // Phase 0 skips the clearing, and the reset would do nothing for it either. The type at
        // 0xE8 then stays as it was, which the fix-up at 80038948 depends on.
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V0, ZERO, 0xFF);
        PSX_BRANCH_OUT(t, 0x8003891Cu, 0x800388E8u);
    }
    PSX_FALLTHROUGH_GAME(800388E8);
}

// Holds the same load of FFh as the delay slot before it. The path from 800388D8 goes straight to
// 800388E8 and does not pass here.
PSX_GAME_ROUTINE(800388E4, 0x4) {
    PSX_GAME_ENTRY(800388E4) {
        PSX_RESUME_DEFAULT(800388E4);
    }
    PSX_BLOCK(800388E4, 1);
    addiu(ctx, V0, ZERO, 0xFF);
    PSX_FALLTHROUGH_GAME(800388E8);
}

PSX_GAME_ROUTINE(800388E8, 0x34) {
    PSX_GAME_ENTRY(800388E8) {
        PSX_RESUME_AT(80038914);
        PSX_RESUME_DEFAULT(800388E8);
    }
    PSX_BLOCK(800388E8, 11);
    // v0 = FFh; stores into the receive buffer go through sb_receive.
    lw(ctx, V1, S0, 0x30);
    nop(ctx);
    nop(ctx);
    sb_receive(ctx, 0x800388F4u, V0, V1, 0, V1);
    sb_receive(ctx, 0x800388F8u, ZERO, V1, 1, V1);
    // The type and the byte at 0x35 are cleared here by hand because the record reset leaves both
    // untouched.
    sb(ctx, 0x800388FCu, ZERO, S0, 0xE8);
    sb(ctx, 0x80038900u, ZERO, S0, 0x35);
    load_word(ctx, V0, kHookRecordReset);
    {
        const u32 t = jalr(ctx, 0x8003890Cu, RA, V0);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(80038914):
    PSX_BLOCK(80038914, 2);
    nop(ctx);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(8003891C);
}

// The multitap fix-up after a give-up (s1 = the reply's type, v1 = 8; stores
// into the receive buffer go through sb_receive).
PSX_GAME_ROUTINE(8003891C, 0x48) {
    PSX_GAME_ENTRY(8003891C) {
        PSX_RESUME_AT(80038928);
        PSX_RESUME_AT(80038938);
        PSX_RESUME_AT(80038948);
        PSX_RESUME_AT(80038958);
        PSX_RESUME_DEFAULT(8003891C);
    }
    PSX_BLOCK(8003891C, 3);
    // Needed again after the hook, and the value is used twice: for the reply type now, and for
    // the stored type in both branches below.
    addiu(ctx, V1, ZERO, 8);
    {
        const bool t = bne(ctx, S1, V1);
        lw(ctx, V0, S0, 0x10);
        PSX_BRANCH(t, 80038948, 0x80038928u);
    }
PSX_LABEL(80038928):
    PSX_BLOCK(80038928, 4);
    // A multitap reply on a connector: type 8 and ID 80h (a slot is left alone).
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, S0);
        lw(ctx, V0, S0, 0x30);
        PSX_BRANCH_OUT(t, 0x80038964u, 0x80038938u);
    }
PSX_LABEL(80038938):
    PSX_BLOCK(80038938, 4);
    sb(ctx, 0x80038938u, V1, S0, 0xE8);
    addiu(ctx, V1, ZERO, 0x80);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // Only the second byte is written. After a give-up that left FF 00 and type 0, a connector
        // with a type 8 reply thus ends with FF 80 and type 8.
        sb_receive(ctx, 0x80038944u, V1, V0, 1, V0);
        PSX_BRANCH_OUT(t, 0x80038964u, 0x80038948u);
    }
PSX_LABEL(80038948):
    PSX_BLOCK(80038948, 4);
    // Another reply on a record still typed 8: type 0 and ID 00h.
    lbu(ctx, V0, S0, 0xE8);
    nop(ctx);
    {
        // After the clearing at 800388E8 the type is 0 and this leaves at once. The lines below
        // therefore act only on a record that gave up in phase 0 while typed 8.
        const bool t = bne(ctx, V0, V1);
        lw(ctx, V1, S0, 0x30);
        PSX_BRANCH_OUT(t, 0x80038964u, 0x80038958u);
    }
PSX_LABEL(80038958):
    PSX_BLOCK(80038958, 3);
    sb(ctx, 0x80038958u, ZERO, S0, 0xE8);
    sb_receive(ctx, 0x8003895Cu, ZERO, V1, 1, V1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(80038964);
}

PSX_GAME_ROUTINE(80038964, 0x18) {
    PSX_GAME_ENTRY(80038964) {
        PSX_RESUME_DEFAULT(80038964);
    }
    PSX_BLOCK(80038964, 6);
    // Common exit of all paths, nested calls included. The offsets mirror the saves at 80038638 to
    // 80038648, and the frame is released only after the last load.
    lw(ctx, RA, SP, 0x20);
    lw<kLoadWalk>(ctx, S3, SP, 0x1C);
    lw<kLoadWalk>(ctx, S2, SP, 0x18);
    lw<kLoadWalk>(ctx, S1, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x28);        // the delay slot, an entry of its own (0x8003897C)
        PSX_JUMP_TO(t);
    }
}

// Entered at this address, the code releases the frame and runs on into 80038980, the routine
// set-up stores in kHookPortCheck, instead of returning through ra.
PSX_GAME_ROUTINE(8003897C, 0x4) {
    PSX_GAME_ENTRY(8003897C) {
        PSX_RESUME_DEFAULT(8003897C);
    }
    PSX_BLOCK(8003897C, 1);
    addiu(ctx, SP, SP, 0x28);
    PSX_FALLTHROUGH_GAME(80038980);
}
