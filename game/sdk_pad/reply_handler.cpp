// Reply handler (a0 = record): screens the reply, publishes it into the game's
// receive buffer (status, ID, data; a record whose buffer is 0 gets no copy),
// resets a record whose type changed or whose reply came back empty, and
// advances the record's state and phase (done_fn, or the survey routine,
// adding its result in states 2-0xFD).
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Screens one controller reply, copies the accepted bytes to the game and moves the record's state
// byte at 0x46 forward. Control enters at 8003824C, which saves s0 and ra in a 0x18-byte frame;
// the later routines are continuations that share the frame, s0 and some scratch registers, so
// they cannot be called on their own. Screening and copying meet at 800383E0, which applies the
// reset rules before the state selects a fixed step or a handler call. A new state is stored from
// a0 at 80038620, and paths that leave the state alone go straight to the epilogue at 80038624.
PSX_CPS_UNIT_GAME

// s0 = record; v0 = its reply bytes P, a1 = its receive buffer B, v1 = P[0],
// a2 = the new type, t0 = the old type. Stores into B go through sb_receive.
PSX_GAME_ROUTINE(8003824C, 0x130) {
    // The resume list names each label of the routine, so the guest can re-enter at any of them.
    // Calls depend on this: the jal at 800382DC returns two words on, to 800382E4, which has its
    // own entry.
    PSX_GAME_ENTRY(8003824C) {
        PSX_RESUME_AT(80038278);
        PSX_RESUME_AT(8003829C);
        PSX_RESUME_AT(800382AC);
        PSX_RESUME_AT(800382BC);
        PSX_RESUME_AT(800382C4);
        PSX_RESUME_AT(800382D8);
        PSX_RESUME_AT(800382E4);
        PSX_RESUME_AT(800382EC);
        PSX_RESUME_AT(80038310);
        PSX_RESUME_AT(8003831C);
        PSX_RESUME_AT(80038324);
        PSX_RESUME_AT(8003832C);
        PSX_RESUME_AT(80038358);
        PSX_RESUME_AT(80038364);
        PSX_RESUME_DEFAULT(8003824C);
    }
    // The block count is in guest instruction words: 11 words from 8003824C end at 80038278, the
    // next label. The nops count too, so adding or dropping a step shifts the total away from the
    // addresses.
    PSX_BLOCK(8003824C, 11);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80038250u, S0, SP, 0x10);
    sw(ctx, 0x80038254u, RA, SP, 0x14);
    move(ctx, S0, A0);
    lw(ctx, V0, S0, 0x3C);
    lw<kLoadWalk>(ctx, A1, S0, 0x30);
    lbu<kLoadWalk>(ctx, V1, V0, 0);
    nop<kLoadWalk>(ctx);
    // Only the high nibble of P[0] decides whether a device answered: 05h gives 0 and takes the
    // no-device path, 41h gives 40h and goes on.
    andi<kLoadWalk>(ctx, A0, V1, 0xF0);
    {
        const bool t = bne(ctx, A0, ZERO);
        // The branch condition is taken before this delay-slot write, so a0 is free to carry the
        // FFh that the no-device path stores.
        addiu(ctx, A0, ZERO, 0xFF);
        PSX_BRANCH(t, 8003829C, 0x80038278u);
    }
PSX_LABEL(80038278):
    PSX_BLOCK(80038278, 9);
    // No device: FF 00, type 0, length 0, record reset.
    sb_receive(ctx, 0x80038278u, A0, A1, 0, A1);
    sb_receive(ctx, 0x8003827Cu, ZERO, A1, 1, A1);
    // Type and length belong to the record, so they are cleared even when there is no receive
    // buffer. The jump then leads to the reset at 800384A8 and skips all state handling.
    sb(ctx, 0x80038280u, ZERO, S0, 0xE8);
    sb(ctx, 0x80038284u, ZERO, S0, 0x35);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800384A8u, 0x8003829Cu);
    }
PSX_LABEL(8003829C):
    PSX_BLOCK(8003829C, 4);
    // The word at 0x10 points to the connector record, and a connector points to itself; comparing
    // it with s0 is how these routines tell a connector from a slot.
    lw(ctx, A0, S0, 0x10);
    // The type is the high nibble of the ID: 73h gives 7, 80h gives 8.
    srl<kLoadWalk>(ctx, A2, V1, 4);
    {
        const bool t = beq<kLoadWalk>(ctx, A0, S0);
        lbu(ctx, A3, V0, 1);
        PSX_BRANCH(t, 800382EC, 0x800382ACu);
    }
PSX_LABEL(800382AC):
    PSX_BLOCK(800382AC, 4);
    // A slot: second byte 00h or 5Ah, and no multitap type.
    addiu(ctx, T1, ZERO, 0x5A);
    nop(ctx);
    {
        const bool t = beq(ctx, A3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800382C4, 0x800382BCu);
    }
PSX_LABEL(800382BC):
    PSX_BLOCK(800382BC, 2);
    {
        const bool t = bne(ctx, A3, T1);
        nop(ctx);
        PSX_BRANCH(t, 800382D8, 0x800382C4u);
    }
PSX_LABEL(800382C4):
    PSX_BLOCK(800382C4, 5);
    addiu(ctx, T1, ZERO, 8);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, A2, T1);
        nop(ctx);
        PSX_BRANCH(t, 800382EC, 0x800382D8u);
    }
PSX_LABEL(800382D8):
    PSX_BLOCK(800382D8, 3);
    // A refused slot reply is handed to 80038634 with FFh and then leaves by the epilogue, so no
    // type, data or state is written here for it.
    move(ctx, A0, S0);
    jal(ctx, 0x800382DCu);
    addiu(ctx, A1, ZERO, 0xFF);
    PSX_CALL(0x80038634u);
PSX_LABEL(800382E4):
    PSX_BLOCK(800382E4, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038624u, 0x800382ECu);
    }
PSX_LABEL(800382EC):
    PSX_BLOCK(800382EC, 9);
    // The copy: only a reply whose second byte is 5Ah.
    lbu<kLoadWalk>(ctx, T0, S0, 0xE8);
    // Connectors skipped the slot screen, so their second byte is first tested here. A slot reply
    // with 00h passes the screen but stops at this test and is not copied.
    lbu<kLoadWalk>(ctx, A3, V0, 1);
    addiu<kLoadWalk>(ctx, T1, ZERO, 0x5A);
    nop<kLoadWalk>(ctx);
    nop<kLoadWalk>(ctx);
    nop<kLoadWalk>(ctx);
    nop<kLoadWalk>(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, A3, T1);
        addiu(ctx, T1, ZERO, 8);
        PSX_BRANCH_OUT(t, 0x800383E0u, 0x80038310u);
    }
PSX_LABEL(80038310):
    PSX_BLOCK(80038310, 3);
    nop(ctx);
    {
        const bool t = bne(ctx, T0, T1);
        addiu(ctx, T1, ZERO, 0xF);
        PSX_BRANCH(t, 80038324, 0x8003831Cu);
    }
PSX_LABEL(8003831C):
    PSX_BLOCK(8003831C, 2);
    // A known multitap adaptor: the status byte only.
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // The stored type stays 8 whatever type the reply carries, so the change test at 80038428
        // finds old and new equal.
        sb_receive(ctx, 0x80038320u, ZERO, A1, 0, A1);
        PSX_BRANCH_OUT(t, 0x800383E0u, 0x80038324u);
    }
PSX_LABEL(80038324):
    PSX_BLOCK(80038324, 2);
    // A configuration-mode reply (type Fh) is not copied.
    {
        // Leaving here keeps the old type as well as the old data: an F3h reply does not touch
        // 0xE8 and so does not count as a change of type.
        const bool t = beq(ctx, A2, T1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800383E0u, 0x8003832Cu);
    }
PSX_LABEL(8003832C):
    PSX_BLOCK(8003832C, 11);
    // The new type, status 00h and the ID; a connector goes on in the
    // connector copy (a3 = 8 for its multitap test).
    sb(ctx, 0x8003832Cu, A2, S0, 0xE8);
    sb_receive(ctx, 0x80038330u, ZERO, A1, 0, A1);
    // v1 still holds all of P[0], so the game sees the full ID, such as 73h, while the record
    // keeps only type 7.
    sb_receive(ctx, 0x80038334u, V1, A1, 1, A1);
    lw(ctx, A0, S0, 0x10);
    addiu<kLoadWalk>(ctx, A3, ZERO, 8);
    nop<kLoadWalk>(ctx);
    nop<kLoadWalk>(ctx);
    nop<kLoadWalk>(ctx);
    nop<kLoadWalk>(ctx);
    {
        const bool t = beq<kLoadWalk>(ctx, A0, S0);
        addiu(ctx, A0, ZERO, 8);
        PSX_BRANCH_OUT(t, 0x80038388u, 0x80038358u);
    }
PSX_LABEL(80038358):
    PSX_BLOCK(80038358, 3);
    // A slot: length 8 and its six data bytes.
    sb(ctx, 0x80038358u, A0, S0, 0x35);
    // Indexes 0 and 1 of the buffer already hold status and ID, so the copy starts at 2.
    addiu(ctx, A3, ZERO, 2);
    nop(ctx);
PSX_LABEL(80038364):
    PSX_BLOCK(80038364, 7);
    addu(ctx, T1, V0, A3);
    lbu(ctx, A0, T1, 0);
    addu(ctx, T1, A1, A3);
    addiu(ctx, A3, A3, 1);
    // The index is advanced before the test: after byte 7 is read a3 is 8 and the loop ends, but
    // the delay slot still stores that last byte.
    slti(ctx, T2, A3, 8);
    {
        const bool t = bne(ctx, T2, ZERO);
        // The buffer test must use a1 and not t1: with a buffer of 0, t1 would be 2 to 7, which is
        // not zero, and the byte would be stored.
        sb_receive(ctx, 0x8003837Cu, A0, T1, 0, A1);
        PSX_BRANCH(t, 80038364, 0x80038380u);
    }
    PSX_FALLTHROUGH_GAME(80038380);
}

// The delay slot of the slot copy's branch (the byte store), entered by itself.
PSX_GAME_ROUTINE(8003837C, 0x4) {
    PSX_GAME_ENTRY(8003837C) {
        PSX_RESUME_DEFAULT(8003837C);
    }
    PSX_BLOCK(8003837C, 1);
    // Relies on a0, t1 and a1 as the copy loop set them; it stores one byte and does not loop.
    sb_receive(ctx, 0x8003837Cu, A0, T1, 0, A1);
    PSX_FALLTHROUGH_GAME(80038380);
}

PSX_GAME_ROUTINE(80038380, 0x8) {
    PSX_GAME_ENTRY(80038380) {
        PSX_RESUME_DEFAULT(80038380);
    }
    PSX_BLOCK(80038380, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800383E0u, 0x80038388u);
    }
}

// A connector: length 2 for a multitap adaptor, else reply_index; the data
// bytes 2 .. length - 1 (the bound read again on every pass).
PSX_GAME_ROUTINE(80038388, 0x34) {
    PSX_GAME_ENTRY(80038388) {
        PSX_RESUME_AT(80038390);
        PSX_RESUME_AT(8003839C);
        PSX_RESUME_DEFAULT(80038388);
    }
    PSX_BLOCK(80038388, 2);
    {
        // a3 is the 8 loaded at 8003832C. The delay slot loads the byte at 0x44 on both paths, and
        // the multitap path then replaces it.
        const bool t = bne(ctx, A2, A3);
        lbu(ctx, A0, S0, 0x44);
        PSX_BRANCH(t, 8003839C, 0x80038390u);
    }
PSX_LABEL(80038390):
    PSX_BLOCK(80038390, 3);
    // With length 2 the bound test below fails at once, so a multitap adaptor gets status and ID
    // but no data bytes.
    addiu(ctx, A0, ZERO, 2);
    nop(ctx);
    nop(ctx);
PSX_LABEL(8003839C):
    PSX_BLOCK(8003839C, 8);
    sb<kLoadWalk>(ctx, 0x8003839Cu, A0, S0, 0x35);
    addiu<kLoadWalk>(ctx, A3, ZERO, 2);
    lbu<kLoadWalk>(ctx, T1, S0, 0x35);
    nop<kLoadWalk>(ctx);
    nop<kLoadWalk>(ctx);
    // The length is tested before the first copy: 0, 1 or 2 copies nothing, while 8 copies bytes 2
    // to 7.
    slt<kLoadWalk>(ctx, T1, A3, T1);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800383E0u, 0x800383BCu);
    }
    PSX_FALLTHROUGH_GAME(800383BC);
}

PSX_GAME_ROUTINE(800383BC, 0x4) {
    PSX_GAME_ENTRY(800383BC) {
        PSX_RESUME_DEFAULT(800383BC);
    }
    PSX_BLOCK(800383BC, 1);
    // Loop head, reached again from the branch at the end of the next routine; v0 must still be P
    // and a3 the index of the next byte.
    addu(ctx, A0, V0, A3);
    PSX_FALLTHROUGH_GAME(800383C0);
}

PSX_GAME_ROUTINE(800383C0, 0x20) {
    PSX_GAME_ENTRY(800383C0) {
        PSX_RESUME_DEFAULT(800383C0);
    }
    PSX_BLOCK(800383C0, 8);
    lbu(ctx, A0, A0, 0);
    addu<kLoadWalk>(ctx, T1, A1, A3);
    sb_receive(ctx, 0x800383C8u, A0, T1, 0, A1);
    addiu(ctx, A3, A3, 1);
    lbu(ctx, T1, S0, 0x35);
    slt<kLoadWalk>(ctx, T1, A3, T1);
    {
        const bool t = bne<kLoadWalk>(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800383BCu, 0x800383E0u);
    }
    PSX_FALLTHROUGH_GAME(800383E0);
}


// At most one reset (an empty reply outside a request just starting and not
// held, or a changed type); the retry count cleared; 0xFF returns; a reply
// other than F3h in states 2-0xFD resets.
PSX_GAME_ROUTINE(800383E0, 0xa8) {
    PSX_GAME_ENTRY(800383E0) {
        PSX_RESUME_AT(800383F8);
        PSX_RESUME_AT(80038408);
        PSX_RESUME_AT(80038418);
        PSX_RESUME_AT(80038428);
        PSX_RESUME_AT(80038438);
        PSX_RESUME_AT(8003844C);
        PSX_RESUME_AT(8003845C);
        PSX_RESUME_AT(8003846C);
        PSX_RESUME_AT(80038470);
        PSX_RESUME_AT(80038480);
        PSX_RESUME_DEFAULT(800383E0);
    }
    PSX_BLOCK(800383E0, 6);
    lw(ctx, V0, S0, 0x3C);
    lbu<kLoadWalk>(ctx, V1, V0, 1);
    nop<kLoadWalk>(ctx);
    nop<kLoadWalk>(ctx);
    {
        // Only a second byte of 00h can count as an empty reply; anything else goes directly to
        // the type test.
        const bool t = bne<kLoadWalk>(ctx, V1, ZERO);
        lbu(ctx, V1, S0, 0x46);
        PSX_BRANCH(t, 80038428, 0x800383F8u);
    }
PSX_LABEL(800383F8):
    PSX_BLOCK(800383F8, 4);
    addiu(ctx, A0, ZERO, 1);
    nop(ctx);
    {
        // State 1 with a zero word at 0x14 is excused from the empty-reply reset. State 1 with a
        // nonzero word, or any other state, goes on to the byte at 0x50.
        const bool t = bne(ctx, V1, A0);
        lw(ctx, V1, S0, 0x14);
        PSX_BRANCH(t, 80038418, 0x80038408u);
    }
PSX_LABEL(80038408):
    PSX_BLOCK(80038408, 4);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038428, 0x80038418u);
    }
PSX_LABEL(80038418):
    PSX_BLOCK(80038418, 4);
    // A nonzero byte at 0x50 holds back the reset for an empty reply; zero goes straight to it.
    lbu(ctx, V1, S0, 0x50);
    nop(ctx);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038438, 0x80038428u);
    }
PSX_LABEL(80038428):
    PSX_BLOCK(80038428, 4);
    lbu<kLoadWalk>(ctx, V1, S0, 0xE8);
    nop<kLoadWalk>(ctx);
    {
        // t0 is the type read before the copy could overwrite it. A record going from 4 to 7
        // resets here, and so does one going from 0 to 4.
        const bool t = beq<kLoadWalk>(ctx, V1, T0);
        nop(ctx);
        PSX_BRANCH(t, 8003844C, 0x80038438u);
    }
PSX_LABEL(80038438):
    PSX_BLOCK(80038438, 5);
    // The routine called is whatever the hook word holds. It gets the record in a0 and must
    // preserve s0, through which everything afterwards reaches the record.
    load_word(ctx, V0, kHookRecordReset);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x80038444u, RA, V0);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(8003844C):
    PSX_BLOCK(8003844C, 4);
    // A record with slot records always clears the count at 0x4A. One without them clears it only
    // when its command byte at 0x37 is 0, so the count survives while a command is set.
    lw(ctx, V0, S0, 0x0C);
    nop<kLoadWalk>(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        lbu(ctx, V0, S0, 0x37);
        PSX_BRANCH(t, 8003846C, 0x8003845Cu);
    }
PSX_LABEL(8003845C):
    PSX_BLOCK(8003845C, 4);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038470, 0x8003846Cu);
    }
PSX_LABEL(8003846C):
    PSX_BLOCK(8003846C, 1);
    sb<kLoadWalk>(ctx, 0x8003846Cu, ZERO, S0, 0x4A);
PSX_LABEL(80038470):
    PSX_BLOCK(80038470, 4);
    // The state is read after the possible reset, so the tests below work on the value the hook
    // left.
    lbu<kLoadWalk>(ctx, V0, S0, 0x46);
    addiu<kLoadWalk>(ctx, V1, ZERO, 0xFF);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, V1);
        // Subtracting 2 and masking turns the range into one unsigned compare: 2 gives 0 and FDh
        // gives FBh, both below FCh, while 0, 1 and FEh give FEh, FFh and FCh and fall outside.
        addiu(ctx, V1, V0, -2);
        PSX_BRANCH_OUT(t, 0x80038624u, 0x80038480u);
    }
PSX_LABEL(80038480):
    PSX_BLOCK(80038480, 2);
    // States 2-0xFD, tested by the next routine's branch.
    andi(ctx, V1, V1, 0xFF);
    sltiu(ctx, V1, V1, 0xFC);
    PSX_FALLTHROUGH_GAME(80038488);
}

PSX_GAME_ROUTINE(80038488, 0x20) {
    PSX_GAME_ENTRY(80038488) {
        PSX_RESUME_AT(80038490);
        PSX_RESUME_DEFAULT(80038488);
    }
    PSX_BLOCK(80038488, 2);
    {
        const bool t = beq(ctx, V1, ZERO);
        // P has to be loaded again, since v0 was reused for the state at 80038470.
        lw(ctx, V0, S0, 0x3C);
        PSX_BRANCH_OUT(t, 0x800384C4u, 0x80038490u);
    }
PSX_LABEL(80038490):
    PSX_BLOCK(80038490, 6);
    lbu(ctx, V0, V0, 0);
    // In these states the first byte must be exactly F3h; 73h, for example, resets the record and
    // ends without advancing it.
    addiu(ctx, V1, ZERO, 0xF3);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800384C4u, 0x800384A8u);
    }
    PSX_FALLTHROUGH_GAME(800384A8);
}

PSX_GAME_ROUTINE(800384A8, 0x1c) {
    PSX_GAME_ENTRY(800384A8) {
        PSX_RESUME_AT(800384BC);
        PSX_RESUME_DEFAULT(800384A8);
    }
    PSX_BLOCK(800384A8, 5);
    // Shared by the no-device and wrong-ID paths. No state is stored after this call, so the
    // record leaves with the one the hook left.
    load_word(ctx, V0, kHookRecordReset);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x800384B4u, RA, V0);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(800384BC):
    PSX_BLOCK(800384BC, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038624u, 0x800384C0u);
    }
}

// A multitap adaptor outside state 0 simply advances.
PSX_GAME_ROUTINE(800384C4, 0x2c) {
    PSX_GAME_ENTRY(800384C4) {
        PSX_RESUME_AT(800384D4);
        PSX_RESUME_AT(800384E4);
        PSX_RESUME_AT(800384EC);
        PSX_RESUME_DEFAULT(800384C4);
    }
    PSX_BLOCK(800384C4, 4);
    lbu(ctx, V0, S0, 0xE8);
    addiu(ctx, V1, ZERO, 8);
    {
        const bool t = bne(ctx, V0, V1);
        lbu(ctx, A0, S0, 0x46);
        PSX_BRANCH_OUT(t, 0x800384F0u, 0x800384D4u);
    }
PSX_LABEL(800384D4):
    PSX_BLOCK(800384D4, 4);
    nop(ctx);
    nop(ctx);
    {
        // State 0 still needs identification. Any other state is stored plus one, so 1 becomes 2;
        // FFh has already returned, so the sum cannot wrap.
        const bool t = beq(ctx, A0, ZERO);
        addiu(ctx, A0, A0, 1);
        PSX_BRANCH_OUT(t, 0x80038528u, 0x800384E4u);
    }
PSX_LABEL(800384E4):
    PSX_BLOCK(800384E4, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038620u, 0x800384ECu);
    }
PSX_LABEL(800384EC):
    PSX_BLOCK(800384EC, 1);
    // A word of filler before the next test.
    nop(ctx);
    PSX_FALLTHROUGH_GAME(800384F0);
}

// Others outside state 0: a reply to a plain read advances nothing.
PSX_GAME_ROUTINE(800384F0, 0x38) {
    PSX_GAME_ENTRY(800384F0) {
        PSX_RESUME_AT(800384FC);
        PSX_RESUME_AT(8003850C);
        PSX_RESUME_AT(80038518);
        PSX_RESUME_AT(80038520);
        PSX_RESUME_DEFAULT(800384F0);
    }
    PSX_BLOCK(800384F0, 3);
    lbu(ctx, A0, S0, 0x46);
    {
        const bool t = beq(ctx, A0, ZERO);
        lw(ctx, V0, S0, 0x10);
        PSX_BRANCH_OUT(t, 0x80038528u, 0x800384FCu);
    }
PSX_LABEL(800384FC):
    PSX_BLOCK(800384FC, 4);
    nop(ctx);
    nop(ctx);
    {
        // The gate byte differs by kind: 0x38 for a slot, 0x37 for a connector. Zero ends the
        // routine with the state unchanged.
        const bool t = bne(ctx, V0, S0);
        lbu(ctx, V1, S0, 0x38);
        PSX_BRANCH(t, 80038518, 0x8003850Cu);
    }
PSX_LABEL(8003850C):
    PSX_BLOCK(8003850C, 3);
    lbu(ctx, V1, S0, 0x37);
    nop(ctx);
    nop(ctx);
PSX_LABEL(80038518):
    PSX_BLOCK(80038518, 2);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038624u, 0x80038520u);
    }
PSX_LABEL(80038520):
    PSX_BLOCK(80038520, 2);
    nop(ctx);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(80038528);
}

// Dispatch on state; state 0 (identification).
PSX_GAME_ROUTINE(80038528, 0x7c) {
    PSX_GAME_ENTRY(80038528) {
        PSX_RESUME_AT(80038538);
        PSX_RESUME_AT(80038540);
        PSX_RESUME_AT(80038548);
        PSX_RESUME_AT(80038550);
        PSX_RESUME_AT(80038558);
        PSX_RESUME_AT(80038560);
        PSX_RESUME_AT(80038568);
        PSX_RESUME_AT(80038578);
        PSX_RESUME_AT(80038588);
        PSX_RESUME_AT(80038598);
        PSX_RESUME_AT(800385A0);
        PSX_RESUME_DEFAULT(80038528);
    }
    PSX_BLOCK(80038528, 4);
    lbu(ctx, V0, S0, 0x46);
    nop(ctx);
    {
        // FFh was filtered out earlier, so after the tests for 0, 1 and FEh the default path sees
        // only states 2 to FDh.
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, ZERO, 1);
        PSX_BRANCH(t, 80038550, 0x80038538u);
    }
PSX_LABEL(80038538):
    PSX_BLOCK(80038538, 2);
    {
        const bool t = beq(ctx, V0, V1);
        addiu(ctx, V1, ZERO, 0xFE);
        PSX_BRANCH_OUT(t, 0x800385D0u, 0x80038540u);
    }
PSX_LABEL(80038540):
    PSX_BLOCK(80038540, 2);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800385E4u, 0x80038548u);
    }
PSX_LABEL(80038548):
    PSX_BLOCK(80038548, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800385ECu, 0x80038550u);
    }
PSX_LABEL(80038550):
    PSX_BLOCK(80038550, 2);
    // State 0.
    lw(ctx, V0, S0, 0x10);
    nop(ctx);
PSX_LABEL(80038558):
    PSX_BLOCK(80038558, 2);
    {
        const bool t = beq(ctx, V0, S0);
        nop(ctx);
        PSX_BRANCH(t, 80038588, 0x80038560u);
    }
PSX_LABEL(80038560):
    PSX_BLOCK(80038560, 2);
    lbu(ctx, V0, S0, 0x37);                         // a slot with a command waits
    nop(ctx);
PSX_LABEL(80038568):
    PSX_BLOCK(80038568, 4);
    nop(ctx);
    nop(ctx);
    {
        // With no command the slot takes phase 1 and moves to state 1; otherwise it leaves still
        // in state 0.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800385C0u, 0x80038578u);
    }
PSX_LABEL(80038578):
    PSX_BLOCK(80038578, 4);
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038624u, 0x80038588u);
    }
PSX_LABEL(80038588):
    PSX_BLOCK(80038588, 4);
    lbu(ctx, V0, S0, 0xE8);                         // a connector
    addiu(ctx, V1, ZERO, 8);
    {
        // Phase 2 is possible only for type 8 with slot records; failing either test gives the
        // ordinary phase 1. The delay slot leaves the slot-record pointer in v0 for the null test
        // and for 800385A4.
        const bool t = bne(ctx, V0, V1);
        lw(ctx, V0, S0, 0x0C);
        PSX_BRANCH_OUT(t, 0x800385C0u, 0x80038598u);
    }
PSX_LABEL(80038598):
    PSX_BLOCK(80038598, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800385C0u, 0x800385A0u);
    }
PSX_LABEL(800385A0):
    PSX_BLOCK(800385A0, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(800385A4);
}

// A multitap whose first slot answered nothing: phase 2, idle.
PSX_GAME_ROUTINE(800385A4, 0x1c) {
    PSX_GAME_ENTRY(800385A4) {
        PSX_RESUME_AT(800385B8);
        PSX_RESUME_DEFAULT(800385A4);
    }
    PSX_BLOCK(800385A4, 5);
    // v0 is the first slot record, so this reads that slot's own reply and not the connector's.
    lw(ctx, V1, V0, 0x3C);
    lbu(ctx, V1, V1, 0);
    // FFh serves twice: as the value compared and, left in a0, as the state that 80038620 stores.
    addiu(ctx, A0, ZERO, 0xFF);
    {
        const bool t = bne(ctx, V1, A0);
        addiu(ctx, V1, ZERO, 2);
        PSX_BRANCH_OUT(t, 0x800385C0u, 0x800385B8u);
    }
PSX_LABEL(800385B8):
    PSX_BLOCK(800385B8, 3);
    sb(ctx, 0x800385B8u, V1, S0, 0x49);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038620u, 0x800385C4u);
    }
}

PSX_GAME_ROUTINE(800385C0, 0x10) {
    PSX_GAME_ENTRY(800385C0) {
        PSX_RESUME_DEFAULT(800385C0);
    }
    PSX_BLOCK(800385C0, 3);
    // Phase 1 is stored in the delay slot below, and the shared step at 800385D8 then turns state
    // 0 into 1.
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sb(ctx, 0x800385C8u, V0, S0, 0x49);
        PSX_BRANCH_OUT(t, 0x800385D8u, 0x800385CCu);
    }
}

PSX_GAME_ROUTINE(800385D0, 0x8) {
    PSX_GAME_ENTRY(800385D0) {
        PSX_RESUME_DEFAULT(800385D0);
    }
    PSX_BLOCK(800385D0, 2);
    sb(ctx, 0x800385D0u, ZERO, S0, 0x47);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(800385D8);
}

PSX_GAME_ROUTINE(800385D8, 0xc) {
    PSX_GAME_ENTRY(800385D8) {
        PSX_RESUME_DEFAULT(800385D8);
    }
    PSX_BLOCK(800385D8, 3);
    // Only states 0 and 1 lead here, so the new state is 1 or 2.
    lbu(ctx, A0, S0, 0x46);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, A0, A0, 1);
        PSX_BRANCH_OUT(t, 0x80038620u, 0x800385E4u);
    }
}

PSX_GAME_ROUTINE(800385E4, 0x8) {
    PSX_GAME_ENTRY(800385E4) {
        PSX_RESUME_DEFAULT(800385E4);
    }
    PSX_BLOCK(800385E4, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // FEh becomes FFh, the value on which 80038470 returns early for later replies.
        addiu(ctx, A0, ZERO, 0xFF);
        PSX_BRANCH_OUT(t, 0x80038620u, 0x800385ECu);
    }
}

PSX_GAME_ROUTINE(800385EC, 0x4) {
    PSX_GAME_ENTRY(800385EC) {
        PSX_RESUME_DEFAULT(800385EC);
    }
    PSX_BLOCK(800385EC, 1);
    lw(ctx, V0, S0, 0x18);
    PSX_FALLTHROUGH_GAME(800385F0);
}

// States 2-0xFD: done_fn, or the survey routine; its result added to the
// state as the continuation left it.
PSX_GAME_ROUTINE(800385F0, 0x30) {
    PSX_GAME_ENTRY(800385F0) {
        PSX_RESUME_AT(800385FC);
        PSX_RESUME_AT(80038604);
        PSX_RESUME_AT(8003860C);
        PSX_RESUME_AT(80038614);
        PSX_RESUME_DEFAULT(800385F0);
    }
    PSX_BLOCK(800385F0, 3);
    nop(ctx);
    {
        // A zero word at 0x18 selects 80039670 instead. Either routine takes the record in a0 and
        // returns the state step in v0.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003860C, 0x800385FCu);
    }
PSX_LABEL(800385FC):
    PSX_BLOCK(800385FC, 2);
    {
        const u32 t = jalr(ctx, 0x800385FCu, RA, V0);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(80038604):
    PSX_BLOCK(80038604, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038614, 0x8003860Cu);
    }
PSX_LABEL(8003860C):
    PSX_BLOCK(8003860C, 2);
    jal(ctx, 0x8003860Cu);
    move(ctx, A0, S0);
    PSX_CALL(0x80039670u);
PSX_LABEL(80038614):
    PSX_BLOCK(80038614, 3);
    // Reading the state after the call lets the routine change it first: left at 5, a result of 1
    // gives 6 and 0 keeps 5. The mask makes a negative result a step back, so -5 gives 0.
    lbu(ctx, A0, S0, 0x46);
    addu(ctx, A0, A0, V0);
    andi(ctx, A0, A0, 0xFF);
    PSX_FALLTHROUGH_GAME(80038620);
}

PSX_GAME_ROUTINE(80038620, 0x4) {
    PSX_GAME_ENTRY(80038620) {
        PSX_RESUME_DEFAULT(80038620);
    }
    PSX_BLOCK(80038620, 1);
    sb(ctx, 0x80038620u, A0, S0, 0x46);
    PSX_FALLTHROUGH_GAME(80038624);
}

PSX_GAME_ROUTINE(80038624, 0x10) {
    PSX_GAME_ENTRY(80038624) {
        PSX_RESUME_DEFAULT(80038624);
    }
    PSX_BLOCK(80038624, 4);
    // Undoes the frame made at 8003824C, so early exits must also pass through here. The stack
    // pointer moves in the delay slot, after both loads have used it.
    lw(ctx, RA, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
