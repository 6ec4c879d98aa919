// The table pass of an analog controller: the query step (4Ch per mode, 46h
// per actuator, 47h/4Bh per combination entry) and the reply continuation
// that fills the mode, actuator and combination tables, each entry taken when
// it equals what stood there; the pass ends in phase 6, state 0xFE.
//
// Entries are written only inside the record's info_area; a 4Bh continuation
// stores only while the shared fill pointer lies in its own record's
// info_area, else its entry starts again with 47h.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Queries and replies alternate over one record until its three tables are filled, and both halves
// choose their work by the state byte at 0x46. They share the entry index at 0x47, the count of
// bytes still due at 0x48, and the halfword at 0xEE, which is the last identifier in state 2 and a
// mismatch mark in states 3 and 4. The continuation is cut into routines that jump into one
// another with a1 as the record. States 2 and 3 return 1 after their last entry and leave 0x46
// alone, while state 4 returns 0 throughout and writes the closing state itself.
PSX_CPS_UNIT_GAME

// Query step (a0 = record).
PSX_GAME_ROUTINE(800399EC, 0xa8) {
    PSX_GAME_ENTRY(800399EC) {
        PSX_RESUME_AT(80039A08);
        PSX_RESUME_AT(80039A10);
        PSX_RESUME_AT(80039A1C);
        PSX_RESUME_AT(80039A28);
        PSX_RESUME_AT(80039A3C);
        PSX_RESUME_AT(80039A44);
        PSX_RESUME_AT(80039A50);
        PSX_RESUME_AT(80039A58);
        PSX_RESUME_AT(80039A74);
        PSX_RESUME_AT(80039A7C);
        PSX_RESUME_AT(80039A84);
        PSX_RESUME_DEFAULT(800399EC);
    }
    PSX_BLOCK(800399EC, 7);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800399F0u, RA, SP, 0x10);
    lbu(ctx, V0, A0, 0x46);
    nop(ctx);
    addiu(ctx, V1, ZERO, 3);
    {
        // The condition is held in t before the delay slot line runs, so this tests for state 3
        // although v1 is already 2 when the branch is made. Moving the delay slot line above the
        // test would compare with the wrong state.
        const bool t = beq(ctx, V0, V1);
        addiu(ctx, V1, ZERO, 2);
        PSX_BRANCH(t, 80039A44, 0x80039A08u);
    }
PSX_LABEL(80039A08):
    PSX_BLOCK(80039A08, 2);
    {
        const bool t = beq(ctx, V0, V1);
        addiu(ctx, V1, ZERO, 4);
        PSX_BRANCH(t, 80039A58, 0x80039A10u);
    }
PSX_LABEL(80039A10):
    PSX_BLOCK(80039A10, 3);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, V1);
        // Loaded whether or not the branch is taken; the next block uses it to tell a new entry
        // from a half-read one.
        lbu(ctx, V1, A0, 0x48);
        PSX_BRANCH(t, 80039A84, 0x80039A1Cu);
    }
PSX_LABEL(80039A1C):
    PSX_BLOCK(80039A1C, 3);
    nop(ctx);
    {
        // Zero at 0x48 means that no entry is under way, so 47h goes out with the index in a1. Any
        // other value continues the entry with 4Bh, for which no index is set.
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039A7C, 0x80039A28u);
    }
PSX_LABEL(80039A28):
    PSX_BLOCK(80039A28, 5);
    // State 4: 47h.
    nop(ctx);
    nop(ctx);
    nop(ctx);
    jal(ctx, 0x80039A34u);
    lbu(ctx, A1, A0, 0x47);
    PSX_CALL(0x80039F00u);
PSX_LABEL(80039A3C):
    PSX_BLOCK(80039A3C, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039A84, 0x80039A44u);
    }
PSX_LABEL(80039A44):
    PSX_BLOCK(80039A44, 3);
    // State 3: 46h.
    nop(ctx);
    jal(ctx, 0x80039A48u);
    lbu(ctx, A1, A0, 0x47);
    PSX_CALL(0x80039EE0u);
PSX_LABEL(80039A50):
    PSX_BLOCK(80039A50, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039A84, 0x80039A58u);
    }
PSX_LABEL(80039A58):
    PSX_BLOCK(80039A58, 7);
    // State 2: 4Ch.
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    jal(ctx, 0x80039A6Cu);
    lbu(ctx, A1, A0, 0x47);
    PSX_CALL(0x80039EC0u);
PSX_LABEL(80039A74):
    PSX_BLOCK(80039A74, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039A84, 0x80039A7Cu);
    }
PSX_LABEL(80039A7C):
    PSX_BLOCK(80039A7C, 2);
    // State 4 with the flag: 4Bh, returning to the epilogue.
    jal(ctx, 0x80039A7Cu);
    nop(ctx);
    PSX_CALL(0x80039F20u);
PSX_LABEL(80039A84):
    PSX_BLOCK(80039A84, 4);
    // The calls above overwrite ra, so it comes back from the stack, and sp is raised only after
    // that read.
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Reply continuation (a0 = record, worked on in a1): state 3 actuator, 2 mode,
// 4 combination; any other state advances.
PSX_GAME_ROUTINE(80039A94, 0xb4) {
    PSX_GAME_ENTRY(80039A94) {
        PSX_RESUME_AT(80039AA8);
        PSX_RESUME_AT(80039AB0);
        PSX_RESUME_AT(80039AB8);
        PSX_RESUME_AT(80039AC0);
        PSX_RESUME_AT(80039AD0);
        PSX_RESUME_AT(80039AD8);
        PSX_RESUME_AT(80039B04);
        PSX_RESUME_AT(80039B10);
        PSX_RESUME_AT(80039B24);
        PSX_RESUME_DEFAULT(80039A94);
    }
    PSX_BLOCK(80039A94, 5);
    move(ctx, A1, A0);
    lbu(ctx, V0, A1, 0x46);
    addiu(ctx, V1, ZERO, 3);
    {
        const bool t = beq(ctx, V0, V1);
        addiu(ctx, V1, ZERO, 2);
        PSX_BRANCH_OUT(t, 0x80039B80u, 0x80039AA8u);
    }
PSX_LABEL(80039AA8):
    PSX_BLOCK(80039AA8, 2);
    {
        const bool t = beq(ctx, V0, V1);
        addiu(ctx, V1, ZERO, 4);
        PSX_BRANCH(t, 80039AC0, 0x80039AB0u);
    }
PSX_LABEL(80039AB0):
    PSX_BLOCK(80039AB0, 2);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039CD8u, 0x80039AB8u);
    }
PSX_LABEL(80039AB8):
    PSX_BLOCK(80039AB8, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039E80u, 0x80039AC0u);
    }
PSX_LABEL(80039AC0):
    PSX_BLOCK(80039AC0, 4);
    // 4Ch reply: the identifier word at mode_table + 2 x query_index.
    lw(ctx, V0, A1, 0x3C);
    lbu(ctx, V1, V0, 2);
    {
        // Bytes 2 and 3 of the reply must both be zero. Otherwise the record is left as it was,
        // and the next query asks for the same index again.
        const bool t = bne(ctx, V1, ZERO);
        lbu(ctx, V1, V0, 3);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039AD0u);
    }
PSX_LABEL(80039AD0):
    PSX_BLOCK(80039AD0, 2);
    {
        const bool t = bne(ctx, V1, ZERO);
        lbu(ctx, V1, V0, 4);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039AD8u);
    }
PSX_LABEL(80039AD8):
    PSX_BLOCK(80039AD8, 11);
    lbu(ctx, A0, V0, 5);
    // The identifier arrives high byte first: 0x12 at byte 4 and 0x34 at byte 5 give 0x1234.
    sll(ctx, V1, V1, 8);
    addu(ctx, V1, V1, A0);
    lbu(ctx, A0, A1, 0x47);
    lw(ctx, A2, A1, 0);
    sll(ctx, A0, A0, 1);
    addu(ctx, A2, A2, A0);
    // Inside info_area (+0x63 .. +0xE2) only.
    addiu(ctx, A3, A1, 0x63);
    sltu(ctx, A3, A2, A3);
    {
        const bool t = bne(ctx, A3, ZERO);
        // An entry is two bytes wide, so the last permitted start is +0xE1, which ends on +0xE2.
        addiu(ctx, A3, A1, 0xE2);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039B04u);
    }
PSX_LABEL(80039B04):
    PSX_BLOCK(80039B04, 3);
    sltu(ctx, A3, A2, A3);
    {
        const bool t = beq(ctx, A3, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039B10u);
    }
PSX_LABEL(80039B10):
    PSX_BLOCK(80039B10, 5);
    sh(ctx, 0x80039B10u, V1, A2, 0);
    lhu(ctx, V1, A2, 0);
    // The comparison is with the identifier kept from the previous good reply, not with the old
    // table value. With 0 in 0xEE, a reply of 0x0004 is kept there and returns 0; a second 0x0004
    // matches and the entry is taken.
    lhu(ctx, A0, A1, 0xEE);
    {
        const bool t = beq(ctx, V1, A0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039B50u, 0x80039B24u);
    }
PSX_LABEL(80039B24):
    PSX_BLOCK(80039B24, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sh(ctx, 0x80039B28u, V1, A1, 0xEE);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039B2Cu);
    }
}

// Shared return with v0 = 0 (its delay slot an entry of its own).
PSX_GAME_ROUTINE(80039B48, 0x4) {
    PSX_GAME_ENTRY(80039B48) {
        PSX_RESUME_DEFAULT(80039B48);
    }
    PSX_BLOCK(80039B48, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80039E84u, 0x80039B50u);
    }
}

// This address is the delay slot of the jump at 80039B48. Entered by itself it has no jump to
// complete, so it runs on into 80039B50.
PSX_GAME_ROUTINE(80039B4C, 0x4) {
    PSX_GAME_ENTRY(80039B4C) {
        PSX_RESUME_DEFAULT(80039B4C);
    }
    PSX_BLOCK(80039B4C, 1);
    move(ctx, V0, ZERO);
    PSX_FALLTHROUGH_GAME(80039B50);
}

// A mode entry taken: the next index, or the end of the mode pass.
PSX_GAME_ROUTINE(80039B50, 0x24) {
    PSX_GAME_ENTRY(80039B50) {
        PSX_RESUME_DEFAULT(80039B50);
    }
    PSX_BLOCK(80039B50, 10);
    // Cleared so that the next identifier, or the mismatch mark of a later state, does not start
    // from this entry's value.
    sh(ctx, 0x80039B50u, ZERO, A1, 0xEE);
    sb(ctx, 0x80039B54u, ZERO, A1, 0xEB);
    lbu(ctx, V0, A1, 0x47);
    addiu(ctx, V0, V0, 1);
    sb(ctx, 0x80039B60u, V0, A1, 0x47);
    andi(ctx, V0, V0, 0xFF);
    lbu(ctx, V1, A1, 0xE3);
    // The raised index, cut to a byte, is tested against the mode count at 0xE3. With 3 modes, 1
    // and 2 return 0 for another query, and 3 goes on to the reset.
    slt(ctx, V1, V0, V1);
    {
        const bool t = bne(ctx, V1, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80039E84u, 0x80039B78u);
    }
    PSX_FALLTHROUGH_GAME(80039B78);
}

PSX_GAME_ROUTINE(80039B74, 0x4) {
    PSX_GAME_ENTRY(80039B74) {
        PSX_RESUME_DEFAULT(80039B74);
    }
    PSX_BLOCK(80039B74, 1);
    move(ctx, V0, ZERO);
    PSX_FALLTHROUGH_GAME(80039B78);
}

PSX_GAME_ROUTINE(80039B78, 0x8) {
    PSX_GAME_ENTRY(80039B78) {
        PSX_RESUME_DEFAULT(80039B78);
    }
    PSX_BLOCK(80039B78, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // The index returns to 0 for the next table. The state byte is not changed here, so after
        // the 1 returned through 80039E80 the move to another state is up to the caller.
        sb(ctx, 0x80039B7Cu, ZERO, A1, 0x47);
        PSX_BRANCH_OUT(t, 0x80039E80u, 0x80039B80u);
    }
}

// 46h reply: the five entry bytes compared with what stood there, written;
// taken when all were equal.
PSX_GAME_ROUTINE(80039B80, 0x158) {
    PSX_GAME_ENTRY(80039B80) {
        PSX_RESUME_AT(80039B90);
        PSX_RESUME_AT(80039B98);
        PSX_RESUME_AT(80039BB8);
        PSX_RESUME_AT(80039BC4);
        PSX_RESUME_AT(80039BD4);
        PSX_RESUME_AT(80039BE4);
        PSX_RESUME_AT(80039BF0);
        PSX_RESUME_AT(80039BFC);
        PSX_RESUME_AT(80039C0C);
        PSX_RESUME_AT(80039C10);
        PSX_RESUME_AT(80039C60);
        PSX_RESUME_AT(80039C80);
        PSX_RESUME_DEFAULT(80039B80);
    }
    PSX_BLOCK(80039B80, 4);
    lw(ctx, V0, A1, 0x3C);
    lbu(ctx, V1, V0, 2);
    {
        const bool t = bne(ctx, V1, ZERO);
        lbu(ctx, V1, V0, 3);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039B90u);
    }
PSX_LABEL(80039B90):
    PSX_BLOCK(80039B90, 2);
    {
        const bool t = bne(ctx, V1, ZERO);
        lbu(ctx, T0, A1, 0x47);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039B98u);
    }
PSX_LABEL(80039B98):
    PSX_BLOCK(80039B98, 8);
    lw(ctx, T1, A1, 4);
    // Entries are five bytes long, computed as index x 4 + index, so index 3 starts 15 bytes into
    // the table.
    sll(ctx, T2, T0, 2);
    addu(ctx, T2, T2, T0);
    addu(ctx, T1, T1, T2);
    // Inside info_area (+0x63 .. +0xE2) only.
    addiu(ctx, A3, A1, 0x63);
    sltu(ctx, A3, T1, A3);
    {
        const bool t = bne(ctx, A3, ZERO);
        // Lower than the mode bound because five bytes are written: the last permitted start,
        // +0xDE, ends on +0xE2.
        addiu(ctx, A3, A1, 0xDF);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039BB8u);
    }
PSX_LABEL(80039BB8):
    PSX_BLOCK(80039BB8, 3);
    sltu(ctx, A3, T1, A3);
    {
        const bool t = beq(ctx, A3, ZERO);
        move(ctx, T3, ZERO);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039BC4u);
    }
PSX_LABEL(80039BC4):
    PSX_BLOCK(80039BC4, 4);
    lbu(ctx, A0, T1, 0);
    lbu(ctx, A2, V0, 4);
    {
        const bool t = bne(ctx, A0, A2);
        lbu(ctx, A0, T1, 1);
        PSX_BRANCH(t, 80039C0C, 0x80039BD4u);
    }
PSX_LABEL(80039BD4):
    PSX_BLOCK(80039BD4, 4);
    lbu(ctx, A2, V0, 5);
    // Reply byte 5 feeds two entry bytes, its low seven bits going to byte 1 and its top bit to
    // byte 4. A value of 0x85 gives 5 and 1.
    andi(ctx, A2, A2, 0x7F);
    {
        const bool t = bne(ctx, A0, A2);
        lbu(ctx, A0, T1, 2);
        PSX_BRANCH(t, 80039C0C, 0x80039BE4u);
    }
PSX_LABEL(80039BE4):
    PSX_BLOCK(80039BE4, 3);
    lbu(ctx, A2, V0, 6);
    {
        const bool t = bne(ctx, A0, A2);
        lbu(ctx, A0, T1, 3);
        PSX_BRANCH(t, 80039C0C, 0x80039BF0u);
    }
PSX_LABEL(80039BF0):
    PSX_BLOCK(80039BF0, 3);
    lbu(ctx, A2, V0, 7);
    {
        const bool t = bne(ctx, A0, A2);
        lbu(ctx, A0, T1, 4);
        PSX_BRANCH(t, 80039C0C, 0x80039BFCu);
    }
PSX_LABEL(80039BFC):
    PSX_BLOCK(80039BFC, 4);
    lbu(ctx, A2, V0, 5);
    srl(ctx, A2, A2, 7);
    {
        const bool t = beq(ctx, A0, A2);
        nop(ctx);
        PSX_BRANCH(t, 80039C10, 0x80039C0Cu);
    }
PSX_LABEL(80039C0C):
    PSX_BLOCK(80039C0C, 1);
    // The first difference jumps here past the remaining comparisons. Nothing is lost by that,
    // since all five bytes are written below in either case.
    ori(ctx, T3, ZERO, 0xFFFF);
PSX_LABEL(80039C10):
    PSX_BLOCK(80039C10, 20);
    // Stored for a match as well, so a taken entry leaves 0 here. State 4 needs that start,
    // because it reads an entry again when it finds this halfword nonzero.
    sh(ctx, 0x80039C10u, T3, A1, 0xEE);
    lw(ctx, V0, A1, 0x3C);
    lbu(ctx, A0, V0, 4);
    sb(ctx, 0x80039C1Cu, A0, T1, 0);
    lw(ctx, V0, A1, 0x3C);
    lbu(ctx, A0, V0, 5);
    andi(ctx, A0, A0, 0x7F);
    sb(ctx, 0x80039C2Cu, A0, T1, 1);
    lw(ctx, V0, A1, 0x3C);
    lbu(ctx, A0, V0, 6);
    sb(ctx, 0x80039C38u, A0, T1, 2);
    lw(ctx, V0, A1, 0x3C);
    lbu(ctx, A0, V0, 7);
    sb(ctx, 0x80039C44u, A0, T1, 3);
    lw(ctx, V0, A1, 0x3C);
    lbu(ctx, A0, V0, 5);
    srl(ctx, A0, A0, 7);
    sb(ctx, 0x80039C54u, A0, T1, 4);
    {
        const bool t = bne(ctx, T3, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039C60u);
    }
PSX_LABEL(80039C60):
    PSX_BLOCK(80039C60, 8);
    sb(ctx, 0x80039C60u, ZERO, A1, 0xEB);
    addiu(ctx, T0, T0, 1);
    sb(ctx, 0x80039C68u, T0, A1, 0x47);
    andi(ctx, T0, T0, 0xFF);
    lbu(ctx, V1, A1, 0xE9);
    // The count for this table is at 0xE9. With 2 actuators, index 1 returns 0 for another query
    // and index 2 ends the table.
    slt(ctx, V1, T0, V1);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039C80u);
    }
PSX_LABEL(80039C80):
    PSX_BLOCK(80039C80, 3);
    sb(ctx, 0x80039C80u, ZERO, A1, 0x47);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // 0x48 must be 0 before state 4 begins, or its first query would be a 4Bh for an entry
        // that was never set up.
        sb(ctx, 0x80039C88u, ZERO, A1, 0x48);
        PSX_BRANCH_OUT(t, 0x80039E80u, 0x80039C8Cu);
    }
}

// State 4 (a1 = record): the 47h reply sets the entry up (up to 3 bytes),
// a 4Bh reply continues it (up to 5 bytes); the copy loop's registers: a0
// source, a2 &combo_fill_ptr, a3 source bytes left - 1, t5 the bound
// (record + 0xE3), t6 0xFFFF.
PSX_GAME_ROUTINE(80039CD8, 0xc0) {
    PSX_GAME_ENTRY(80039CD8) {
        PSX_RESUME_AT(80039CE8);
        PSX_RESUME_AT(80039CF0);
        PSX_RESUME_AT(80039D1C);
        PSX_RESUME_AT(80039D30);
        PSX_RESUME_AT(80039D44);
        PSX_RESUME_AT(80039D58);
        PSX_RESUME_AT(80039D6C);
        PSX_RESUME_AT(80039D80);
        PSX_RESUME_AT(80039D8C);
        PSX_RESUME_AT(80039D94);
        PSX_RESUME_DEFAULT(80039CD8);
    }
    PSX_BLOCK(80039CD8, 4);
    lw(ctx, V0, A1, 0x3C);
    lbu(ctx, V1, V0, 2);
    {
        // Byte 3 is not tested as it is in states 2 and 3, because in a 4Bh reply it is the first
        // data byte.
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039CF0, 0x80039CE8u);
    }
PSX_LABEL(80039CE8):
    PSX_BLOCK(80039CE8, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // A refused reply drops a half-read entry: with 0x48 at 0 the next query is 47h for the
        // same index.
        sb(ctx, 0x80039CECu, ZERO, A1, 0x48);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039CF0u);
    }
PSX_LABEL(80039CF0):
    PSX_BLOCK(80039CF0, 11);
    lbu(ctx, T0, A1, 0x47);
    lw(ctx, T1, A1, 8);
    sll(ctx, T2, T0, 3);
    addu(ctx, T1, T1, T2);
    load_address(ctx, A2, kComboFillPtr);
    addiu(ctx, T5, A1, 0xE3);
    ori(ctx, T6, ZERO, 0xFFFF);
    lbu(ctx, V1, A1, 0x48);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039D6C, 0x80039D1Cu);
    }
PSX_LABEL(80039D1C):
    PSX_BLOCK(80039D1C, 5);
    lbu(ctx, V1, V0, 4);
    // The length is kept twice. The copy at 0x48 is counted down, while the one in the entry stays
    // whole and is used to place the next entry's data.
    sb(ctx, 0x80039D20u, V1, A1, 0x48);
    sb(ctx, 0x80039D24u, V1, T1, 0);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039D44, 0x80039D30u);
    }
PSX_LABEL(80039D30):
    PSX_BLOCK(80039D30, 5);
    // Data of entry 0 begin right behind the table: with 4 entries counted at 0xEA, that is 32
    // bytes after its start.
    lbu(ctx, A0, A1, 0xEA);
    lw(ctx, A3, A1, 8);
    sll(ctx, A0, A0, 3);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addu(ctx, A3, A3, A0);
        PSX_BRANCH(t, 80039D58, 0x80039D44u);
    }
PSX_LABEL(80039D44):
    PSX_BLOCK(80039D44, 5);
    // Later data begin at the previous entry's pointer plus its length rounded up to a multiple of
    // 4. A length of 5 gives (5 + 3) & 0x1FC = 8, and 255 gives 256. This needs the entries to be
    // filled in index order.
    lw(ctx, A3, T1, -4);
    lbu(ctx, A0, T1, -8);
    addiu(ctx, A0, A0, 3);
    andi(ctx, A0, A0, 0x1FC);
    addu(ctx, A3, A3, A0);
PSX_LABEL(80039D58):
    PSX_BLOCK(80039D58, 5);
    sw(ctx, 0x80039D58u, A3, T1, 4);
    sw(ctx, 0x80039D5Cu, A3, A2, 0);
    addiu(ctx, A0, V0, 5);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // a3 runs down to -1, so 2 allows three bytes, reply bytes 5 to 7.
        addiu(ctx, A3, ZERO, 2);
        PSX_BRANCH_OUT(t, 0x80039D98u, 0x80039D6Cu);
    }
PSX_LABEL(80039D6C):
    PSX_BLOCK(80039D6C, 5);
    lw(ctx, A3, A2, 0);
    addiu(ctx, T7, A1, 0x63);
    sltu(ctx, T7, A3, T7);
    {
        const bool t = bne(ctx, T7, ZERO);
        // This limit is one above the copy bound in t5. A pointer resting on +0xE3 with bytes
        // still due passes here, and the loop head then restarts the whole series; from +0xE4 on,
        // just this entry restarts.
        addiu(ctx, T7, A1, 0xE4);
        PSX_BRANCH(t, 80039D94, 0x80039D80u);
    }
PSX_LABEL(80039D80):
    PSX_BLOCK(80039D80, 3);
    sltu(ctx, T7, A3, T7);
    {
        const bool t = beq(ctx, T7, ZERO);
        addiu(ctx, A0, V0, 3);
        PSX_BRANCH(t, 80039D94, 0x80039D8Cu);
    }
PSX_LABEL(80039D8C):
    PSX_BLOCK(80039D8C, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, A3, ZERO, 4);
        PSX_BRANCH_OUT(t, 0x80039D98u, 0x80039D94u);
    }
PSX_LABEL(80039D94):
    PSX_BLOCK(80039D94, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x80039D98u, ZERO, A1, 0x48);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039D9Cu);
    }
}

// Copy loop head: entry complete, the bound, the change test.
PSX_GAME_ROUTINE(80039D98, 0x4c) {
    PSX_GAME_ENTRY(80039D98) {
        PSX_RESUME_AT(80039DA4);
        PSX_RESUME_AT(80039DB4);
        PSX_RESUME_AT(80039DC4);
        PSX_RESUME_DEFAULT(80039D98);
    }
    PSX_BLOCK(80039D98, 3);
    lbu(ctx, V1, A1, 0x48);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039E14u, 0x80039DA4u);
    }
PSX_LABEL(80039DA4):
    PSX_BLOCK(80039DA4, 4);
    lw(ctx, T7, A2, 0);
    sltu(ctx, T8, T7, T5);
    {
        const bool t = beq(ctx, T8, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039E74u, 0x80039DB4u);
    }
PSX_LABEL(80039DB4):
    PSX_BLOCK(80039DB4, 4);
    lbu(ctx, T8, T7, 0);
    lbu(ctx, T9, A0, 0);
    {
        const bool t = beq(ctx, T8, T9);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039DE4u, 0x80039DC4u);
    }
PSX_LABEL(80039DC4):
    PSX_BLOCK(80039DC4, 1);
    // The mark outlasts the reply, so one differing byte anywhere makes the completed entry be
    // read again. The new byte is stored all the same, ready for that second comparison.
    sh(ctx, 0x80039DC4u, T6, A1, 0xEE);
    PSX_FALLTHROUGH_GAME(80039DE4);
}

PSX_GAME_ROUTINE(80039DE4, 0x20) {
    PSX_GAME_ENTRY(80039DE4) {
        PSX_RESUME_DEFAULT(80039DE4);
    }
    PSX_BLOCK(80039DE4, 9);
    sb(ctx, 0x80039DE4u, T9, T7, 0);
    addiu(ctx, T7, T7, 1);
    // The fill pointer and 0x48 are saved after each byte, so a reply that ends in mid-entry
    // leaves the next one an exact place to resume.
    sw(ctx, 0x80039DECu, T7, A2, 0);
    addiu(ctx, A0, A0, 1);
    addiu(ctx, V1, V1, -1);
    sb(ctx, 0x80039DF8u, V1, A1, 0x48);
    addiu(ctx, A3, A3, -1);
    {
        const bool t = bgez(ctx, A3);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039D98u, 0x80039E04u);
    }
    PSX_FALLTHROUGH_GAME(80039E04);
}

// Reached when the reply's share is used up. Bytes still due return 0, and the nonzero 0x48 turns
// the next query into 4Bh. A length of 3 uses up both counters at once and completes here.
PSX_GAME_ROUTINE(80039E04, 0x10) {
    PSX_GAME_ENTRY(80039E04) {
        PSX_RESUME_AT(80039E10);
        PSX_RESUME_DEFAULT(80039E04);
    }
    PSX_BLOCK(80039E04, 3);
    lbu(ctx, V1, A1, 0x48);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039E10u);
    }
PSX_LABEL(80039E10):
    PSX_BLOCK(80039E10, 0);
    PSX_FALLTHROUGH_GAME(80039E14);
}

// Entry complete: read again when a byte differed; else the next index, or
// the end of the pass (phase 6, state 0xFE).
PSX_GAME_ROUTINE(80039E14, 0x60) {
    PSX_GAME_ENTRY(80039E14) {
        PSX_RESUME_AT(80039E20);
        PSX_RESUME_AT(80039E2C);
        PSX_RESUME_AT(80039E4C);
        PSX_RESUME_AT(80039E58);
        PSX_RESUME_DEFAULT(80039E14);
    }
    PSX_BLOCK(80039E14, 3);
    lhu(ctx, V1, A1, 0xEE);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039E2C, 0x80039E20u);
    }
PSX_LABEL(80039E20):
    PSX_BLOCK(80039E20, 3);
    // The index stays, so 47h starts the same entry over and its bytes are compared with those
    // just stored.
    sh(ctx, 0x80039E20u, ZERO, A1, 0xEE);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x80039E28u, ZERO, A1, 0x48);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039E2Cu);
    }
PSX_LABEL(80039E2C):
    PSX_BLOCK(80039E2C, 8);
    lbu(ctx, V0, A1, 0x47);
    addiu(ctx, V0, V0, 1);
    sb(ctx, 0x80039E34u, V0, A1, 0x47);
    andi(ctx, V0, V0, 0xFF);
    lbu(ctx, V1, A1, 0xEA);
    slt(ctx, V1, V0, V1);
    {
        const bool t = beq(ctx, V1, ZERO);
        // In the delay slot, so 0x48 is cleared both for a further entry and at the end of the
        // pass.
        sb(ctx, 0x80039E48u, ZERO, A1, 0x48);
        PSX_BRANCH(t, 80039E58, 0x80039E4Cu);
    }
PSX_LABEL(80039E4C):
    PSX_BLOCK(80039E4C, 3);
    sb(ctx, 0x80039E4Cu, ZERO, A1, 0xEB);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sh(ctx, 0x80039E54u, ZERO, A1, 0xEE);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039E58u);
    }
PSX_LABEL(80039E58):
    PSX_BLOCK(80039E58, 7);
    // The index is left equal to the count. State 0xFE matches none of the query step's tests, so
    // that step makes no call while it stands.
    addiu(ctx, V0, ZERO, 6);
    sb(ctx, 0x80039E5Cu, V0, A1, 0x49);
    addiu(ctx, V0, ZERO, 0xFE);
    sb(ctx, 0x80039E64u, V0, A1, 0x46);
    sb(ctx, 0x80039E68u, ZERO, A1, 0xEB);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sh(ctx, 0x80039E70u, ZERO, A1, 0xEE);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039E74u);
    }
}

// A byte would reach record + 0xE3: the whole series again.
PSX_GAME_ROUTINE(80039E74, 0xc) {
    PSX_GAME_ENTRY(80039E74) {
        PSX_RESUME_DEFAULT(80039E74);
    }
    PSX_BLOCK(80039E74, 3);
    sb(ctx, 0x80039E74u, ZERO, A1, 0x47);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x80039E7Cu, ZERO, A1, 0x48);
        PSX_BRANCH_OUT(t, 0x80039B48u, 0x80039E80u);
    }
}

// Reached after the last mode, after the last actuator, and for states other than 2, 3 and 4.
PSX_GAME_ROUTINE(80039E80, 0x4) {
    PSX_GAME_ENTRY(80039E80) {
        PSX_RESUME_DEFAULT(80039E80);
    }
    PSX_BLOCK(80039E80, 1);
    addiu(ctx, V0, ZERO, 1);
    PSX_FALLTHROUGH_GAME(80039E84);
}

PSX_GAME_ROUTINE(80039E84, 0x8) {
    PSX_GAME_ENTRY(80039E84) {
        PSX_RESUME_DEFAULT(80039E84);
    }
    PSX_BLOCK(80039E84, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
