// Exchange data phase (entry 4 of step_table): the remaining data bytes of a
// frame sent and received in one call, with one unit of other work per byte:
// the actuator output of a multitap's records (slot loop), the other
// connector's pending replies handed over step by step (deferred-reply loop);
// then the last byte, and the connector step with 0.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Moves the rest of a frame through the serial port and uses the time between bytes to run hooks
// for other records. The routines form one function with one stack frame: an optional multitap
// part with its slot loop, a loop for the other connector's replies, a plain loop, then the last
// byte and the common exit. All loops count down the same kDataBytesLeft, so each takes up where
// the one before stopped. The result travels in v0: 0 for a complete frame, negative when a byte
// exchange or an acknowledge wait fails.
PSX_CPS_UNIT_GAME

namespace {

// The base is fetched from memory at each use, because v0, where the wait loops hold it, also
// takes the result of the calls made between two reads.
inline void sio_base(CPUState* ctx, u32 r) { load_word(ctx, r, kSioPtr); }
inline void istat_base(CPUState* ctx, u32 r) { load_word(ctx, r, kIstatPtr); }

// The acknowledge step's start: root counter 2 read, I_STAT bit 7 cleared,
// a time-out of 0x3C units from that count.
inline void acknowledge_start(CPUState* ctx, u32 pc) {
    // The counter at 1F801120h has to be read before istat_base, which reuses a0 and so destroys
    // the upper half of the address.
    lui(ctx, A0, 0x1F80);
    lhu(ctx, V1, A0, 0x1120);
    istat_base(ctx, A0);
    // -0x81 is FFFFFF7Fh. I_STAT clears the bits written as 0 and keeps those written as 1, so bit
    // 7 alone, the controller and memory card interrupt, is dropped.
    addiu<kLoadWalk>(ctx, A1, ZERO, -0x81);
    sw<kLoadWalk>(ctx, pc, A1, A0, 0);
    // One upper half in at serves all three stores, so the limit, start and poll words must lie
    // within reach of the upper half of kTimeoutLimit. The poll count starts from 0 again for each
    // byte.
    lui(ctx, AT, hi(kTimeoutLimit));
    addiu(ctx, A1, ZERO, 0x3C);
    sw(ctx, pc + 4, A1, AT, lo(kTimeoutLimit));
    sw(ctx, pc + 8, V1, AT, lo(kTimeoutStart));
    sw(ctx, pc + 12, ZERO, AT, lo(kTimeoutPolls));
}
// Control bit 4 (the byte acknowledged).
inline void acknowledge_byte(CPUState* ctx, u32 pc) {
    // The control register is read, changed and written back so that its other bits, such as the
    // connector selection, stay as they were.
    sio_base(ctx, V0);
    lhu(ctx, V1, V0, 0xA);
    ori<kLoadWalk>(ctx, V1, V1, 0x10);
    sh<kLoadWalk>(ctx, pc, V1, V0, 0xA);
}

}  // namespace

// s1 = the connector record throughout.
PSX_GAME_ROUTINE(8003A2DC, 0x34) {
    PSX_GAME_ENTRY(8003A2DC) {
        PSX_RESUME_DEFAULT(8003A2DC);
    }
    PSX_BLOCK(8003A2DC, 13);
    // The loops keep their state in s0 to s6 across calls, so the caller's values are saved first.
    // The offsets must match the restores at the common exit 8003A8A8.
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0x8003A2E0u, S0, SP, 0x10);
    sw(ctx, 0x8003A2E4u, S1, SP, 0x14);
    sw(ctx, 0x8003A2E8u, S2, SP, 0x18);
    sw(ctx, 0x8003A2ECu, S3, SP, 0x1C);
    sw(ctx, 0x8003A2F0u, S4, SP, 0x20);
    sw(ctx, 0x8003A2F4u, S5, SP, 0x24);
    sw(ctx, 0x8003A2F8u, S6, SP, 0x28);
    sw(ctx, 0x8003A2FCu, RA, SP, 0x2C);
    load_word(ctx, V0, kMultitapActive);
    {
        // The move sits in the delay slot and so runs whether or not the branch is taken; s1 is
        // valid on both paths.
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        move<kLoadWalk>(ctx, S1, A0);
        PSX_BRANCH_OUT(t, 0x8003A37Cu, 0x8003A310u);
    }
    PSX_FALLTHROUGH_GAME(8003A310);
}

// A multitap frame: the connector record's actuator output first.
PSX_GAME_ROUTINE(8003A310, 0x6c) {
    PSX_GAME_ENTRY(8003A310) {
        PSX_RESUME_AT(8003A31C);
        PSX_RESUME_AT(8003A328);
        PSX_RESUME_AT(8003A334);
        PSX_RESUME_AT(8003A340);
        PSX_RESUME_AT(8003A350);
        PSX_RESUME_AT(8003A360);
        PSX_RESUME_DEFAULT(8003A310);
    }
    PSX_BLOCK(8003A310, 3);
    // Output is made only if a chain of tests passes. Byte 0x37 is the command of the record's
    // one-slot queue, so a queued command holds the output back.
    lbu(ctx, V0, S1, 0x37);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A37Cu, 0x8003A31Cu);
    }
PSX_LABEL(8003A31C):
    PSX_BLOCK(8003A31C, 3);
    lbu(ctx, V0, S1, 0x38);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A37Cu, 0x8003A328u);
    }
PSX_LABEL(8003A328):
    PSX_BLOCK(8003A328, 3);
    // A record whose word at 0x10 is its own address skips the test of byte 0x39; for others that
    // byte must be 0 as well.
    lw(ctx, V0, S1, 0x10);
    {
        const bool t = beq(ctx, V0, S1);
        nop(ctx);
        PSX_BRANCH(t, 8003A340, 0x8003A334u);
    }
PSX_LABEL(8003A334):
    PSX_BLOCK(8003A334, 3);
    lbu(ctx, V0, S1, 0x39);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A37Cu, 0x8003A340u);
    }
PSX_LABEL(8003A340):
    PSX_BLOCK(8003A340, 4);
    // The pointer at 0x30 is followed without a null test, so it must be valid whenever the tests
    // before it pass. A nonzero first byte there also holds the output back.
    lw(ctx, V0, S1, 0x30);
    lbu(ctx, V0, V0, 0);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A37Cu, 0x8003A350u);
    }
PSX_LABEL(8003A350):
    PSX_BLOCK(8003A350, 4);
    load_word(ctx, V0, kHookActuatorOutput);
    {
        const u32 t = jalr(ctx, 0x8003A358u, RA, V0);
        move(ctx, A0, S1);
        PSX_CALL(t);
    }
PSX_LABEL(8003A360):
    PSX_BLOCK(8003A360, 0);
    PSX_FALLTHROUGH_GAME(8003A37C);
}

PSX_GAME_ROUTINE(8003A37C, 0x1c) {
    PSX_GAME_ENTRY(8003A37C) {
        PSX_RESUME_AT(8003A38C);
        PSX_RESUME_DEFAULT(8003A37C);
    }
    PSX_BLOCK(8003A37C, 4);
    // Without a multitap the slot loop is skipped whole. The slot index starts at -1, which gives
    // a first pass that sends a byte but serves no slot.
    load_word(ctx, V0, kMultitapActive);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        addiu<kLoadWalk>(ctx, S2, ZERO, -1);
        PSX_BRANCH_OUT(t, 0x8003A504u, 0x8003A38Cu);
    }
PSX_LABEL(8003A38C):
    PSX_BLOCK(8003A38C, 0);
    PSX_FALLTHROUGH_GAME(8003A398);
}

PSX_GAME_ROUTINE(8003A398, 0x8) {
    PSX_GAME_ENTRY(8003A398) {
        PSX_RESUME_DEFAULT(8003A398);
    }
    PSX_BLOCK(8003A398, 2);
    nop(ctx);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(8003A3A0);
}

// Slot loop (s = -1 .. 3): a byte less to come; a slot's actuator output.
PSX_GAME_ROUTINE(8003A3A0, 0x38) {
    PSX_GAME_ENTRY(8003A3A0) {
        PSX_RESUME_AT(8003A3BC);
        PSX_RESUME_AT(8003A3C4);
        PSX_RESUME_DEFAULT(8003A3A0);
    }
    PSX_BLOCK(8003A3A0, 7);
    // The count drops before the byte is sent, and the loop is left at 0 because the last byte is
    // handled at the end. With 8 left, five passes send five bytes and leave 3; with 3 left, two
    // bytes go out and the third pass leaves.
    load_word(ctx, V0, kDataBytesLeft);
    addiu(ctx, V0, V0, -1);
    store_word(ctx, 0x8003A3ACu, V0, kDataBytesLeft);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A504u, 0x8003A3BCu);
    }
PSX_LABEL(8003A3BC):
    PSX_BLOCK(8003A3BC, 2);
    {
        // In the pass with index -1 there is no slot record, so control goes straight to the byte.
        // The delay slot loads the base of the slot records for the other passes.
        const bool t = bltz(ctx, S2);
        lw(ctx, V1, S1, 0x0C);
        PSX_BRANCH_OUT(t, 0x8003A434u, 0x8003A3C4u);
    }
PSX_LABEL(8003A3C4):
    PSX_BLOCK(8003A3C4, 7);
    // Multiplies the slot index by the record size 0xF0 as (s * 16 - s) * 16. For slot 2 that is
    // 32 - 2 = 30, then 480 = 1E0h, added to the base from offset 0x0C.
    sll(ctx, A0, S2, 4);
    subu(ctx, A0, A0, S2);
    sll(ctx, A0, A0, 4);
    addu(ctx, S6, V1, A0);
    // The slot record goes through the same tests as the connector record above; a failed one
    // skips only the output, and the byte is still sent.
    lbu(ctx, V0, S6, 0x37);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A434u, 0x8003A3D8u);
    }
    PSX_FALLTHROUGH_GAME(8003A3D8);
}

PSX_GAME_ROUTINE(8003A3D8, 0x38) {
    PSX_GAME_ENTRY(8003A3D8) {
        PSX_RESUME_AT(8003A3E4);
        PSX_RESUME_AT(8003A3F0);
        PSX_RESUME_AT(8003A3FC);
        PSX_RESUME_DEFAULT(8003A3D8);
    }
    PSX_BLOCK(8003A3D8, 3);
    lbu(ctx, V0, S6, 0x38);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A434u, 0x8003A3E4u);
    }
PSX_LABEL(8003A3E4):
    PSX_BLOCK(8003A3E4, 3);
    lw(ctx, V0, S6, 0x10);
    {
        // Here too a record whose word at 0x10 points to itself bypasses the test of byte 0x39.
        const bool t = beq(ctx, V0, S6);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A410u, 0x8003A3F0u);
    }
PSX_LABEL(8003A3F0):
    PSX_BLOCK(8003A3F0, 3);
    lbu(ctx, V0, S6, 0x39);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A434u, 0x8003A3FCu);
    }
PSX_LABEL(8003A3FC):
    PSX_BLOCK(8003A3FC, 0);
    PSX_FALLTHROUGH_GAME(8003A410);
}

PSX_GAME_ROUTINE(8003A410, 0x24) {
    PSX_GAME_ENTRY(8003A410) {
        PSX_RESUME_AT(8003A420);
        PSX_RESUME_AT(8003A430);
        PSX_RESUME_DEFAULT(8003A410);
    }
    PSX_BLOCK(8003A410, 4);
    lw(ctx, V0, S6, 0x30);
    lbu(ctx, V0, V0, 0);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A434u, 0x8003A420u);
    }
PSX_LABEL(8003A420):
    PSX_BLOCK(8003A420, 4);
    // Done before the byte of this pass is sent, so each pass serves one slot at most and the work
    // is spread over the frame.
    load_word(ctx, V0, kHookActuatorOutput);
    {
        const u32 t = jalr(ctx, 0x8003A428u, RA, V0);
        move(ctx, A0, S6);
        PSX_CALL(t);
    }
PSX_LABEL(8003A430):
    PSX_BLOCK(8003A430, 0);
    PSX_FALLTHROUGH_GAME(8003A434);
}

PSX_GAME_ROUTINE(8003A434, 0x4) {
    PSX_GAME_ENTRY(8003A434) {
        PSX_RESUME_DEFAULT(8003A434);
    }
    PSX_BLOCK(8003A434, 1);
    // Both the skipped and the served path meet here. a0 may hold the slot record or whatever the
    // hook left, so it is set to the connector record again for the transmit hook.
    move(ctx, A0, S1);
    PSX_FALLTHROUGH_GAME(8003A438);
}

// The slot loop's byte (paced) and the start of its acknowledge step.
PSX_GAME_ROUTINE(8003A438, 0x68) {
    PSX_GAME_ENTRY(8003A438) {
        PSX_RESUME_AT(8003A448);
        PSX_RESUME_AT(8003A454);
        PSX_RESUME_AT(8003A45C);
        PSX_RESUME_DEFAULT(8003A438);
    }
    PSX_BLOCK(8003A438, 4);
    // The hook returns the byte to send in v0. Its second argument is the constant 1, as this loop
    // runs only with a multitap active.
    load_word(ctx, V0, kHookTransmitByte);
    {
        const u32 t = jalr(ctx, 0x8003A440u, RA, V0);
        addiu(ctx, A1, ZERO, 1);
        PSX_CALL(t);
    }
PSX_LABEL(8003A448):
    PSX_BLOCK(8003A448, 3);
    // Only the low 8 bits of the hook's result are passed on as the byte.
    andi(ctx, A1, V0, 0xFF);
    jal(ctx, 0x8003A44Cu);
    move(ctx, A0, S1);
    PSX_CALL(0x800392A8u);
PSX_LABEL(8003A454):
    PSX_BLOCK(8003A454, 2);
    {
        // A negative result leaves through the common exit with v0 unchanged, so the caller sees
        // the exchange routine's own code.
        const bool t = bltz(ctx, V0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A8A8u, 0x8003A45Cu);
    }
PSX_LABEL(8003A45C):
    PSX_BLOCK(8003A45C, 18);
    acknowledge_start(ctx, 0x8003A45Cu);
    sio_base(ctx, V0);
    // Bit 7 of the status register shows the level of the acknowledge input. If it is already
    // released, the wait is skipped.
    lhu(ctx, V0, V0, 4);
    andi(ctx, V0, V0, 0x80);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A4D4u, 0x8003A4A4u);
    }
    PSX_FALLTHROUGH_GAME(8003A4A4);
}

PSX_GAME_ROUTINE(8003A4A0, 0x4) {
    PSX_GAME_ENTRY(8003A4A0) {
        PSX_RESUME_DEFAULT(8003A4A0);
    }
    PSX_BLOCK(8003A4A0, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(8003A4A4);
}

// While the acknowledge line is asserted: the time-out (-3 when it runs out).
PSX_GAME_ROUTINE(8003A4A4, 0x30) {
    PSX_GAME_ENTRY(8003A4A4) {
        PSX_RESUME_AT(8003A4AC);
        PSX_RESUME_AT(8003A4B4);
        PSX_RESUME_AT(8003A4CC);
        PSX_RESUME_DEFAULT(8003A4A4);
    }
    PSX_BLOCK(8003A4A4, 2);
    // Polled once per turn, before the line is read again. A nonzero result means the time has run
    // out and leads to the shared -3 exit.
    jal(ctx, 0x8003A4A4u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(8003A4AC):
    PSX_BLOCK(8003A4AC, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A820u, 0x8003A4B4u);
    }
PSX_LABEL(8003A4B4):
    PSX_BLOCK(8003A4B4, 6);
    sio_base(ctx, V0);
    lhu(ctx, V0, V0, 4);
    andi(ctx, V0, V0, 0x80);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A4A4u, 0x8003A4CCu);
    }
PSX_LABEL(8003A4CC):
    PSX_BLOCK(8003A4CC, 0);
    PSX_FALLTHROUGH_GAME(8003A4D4);
}

PSX_GAME_ROUTINE(8003A4D4, 0x1c) {
    PSX_GAME_ENTRY(8003A4D4) {
        PSX_RESUME_DEFAULT(8003A4D4);
    }
    PSX_BLOCK(8003A4D4, 5);
    // Reached directly or after the wait, in both cases with the line released; the acknowledge is
    // written only then.
    acknowledge_byte(ctx, 0x8003A4D4u);
    PSX_FALLTHROUGH_GAME(8003A4F0);
}

PSX_GAME_ROUTINE(8003A4F0, 0x14) {
    PSX_GAME_ENTRY(8003A4F0) {
        PSX_RESUME_AT(8003A500);
        PSX_RESUME_DEFAULT(8003A4F0);
    }
    PSX_BLOCK(8003A4F0, 4);
    // The index runs through -1, 0, 1, 2, 3 and the loop ends when it reaches 4, so there are at
    // most five passes.
    addiu(ctx, S2, S2, 1);
    slti(ctx, V0, S2, 4);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A398u, 0x8003A500u);
    }
PSX_LABEL(8003A500):
    PSX_BLOCK(8003A500, 0);
    PSX_FALLTHROUGH_GAME(8003A504);
}

// Deferred replies of the other connector: s3 its index, s4 its
// pending_replies word, s5 its record.
PSX_GAME_ROUTINE(8003A504, 0x48) {
    PSX_GAME_ENTRY(8003A504) {
        PSX_RESUME_AT(8003A518);
        PSX_RESUME_DEFAULT(8003A504);
    }
    PSX_BLOCK(8003A504, 5);
    // Each pass of the deferred-reply loop sends a byte, so it needs at least 2 left: one to send
    // and the last one, which is received at the end.
    load_word(ctx, V0, kDataBytesLeft);
    slti<kLoadWalk>(ctx, V0, V0, 2);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A724u, 0x8003A518u);
    }
PSX_LABEL(8003A518):
    PSX_BLOCK(8003A518, 13);
    load_word(ctx, V0, kCurrentConnector);
    // An unsigned test for less than 1 turns connector 0 into 1 and connector 1 into 0.
    sltiu<kLoadWalk>(ctx, S3, V0, 1);
    load_address(ctx, S4, kPendingReplies);
    sll<kLoadWalk>(ctx, V0, S3, 2);
    addu(ctx, S4, S4, V0);
    load_word(ctx, V0, kRecordBase);
    // The same 0xF0 record size: s5 is the record base for connector 0 and the base + F0h for
    // connector 1.
    sll<kLoadWalk>(ctx, V1, S3, 4);
    subu<kLoadWalk>(ctx, V1, V1, S3);
    sll<kLoadWalk>(ctx, V1, V1, 4);
    addu<kLoadWalk>(ctx, S5, V0, V1);
    PSX_FALLTHROUGH_GAME(8003A54C);
}

PSX_GAME_ROUTINE(8003A54C, 0x14) {
    PSX_GAME_ENTRY(8003A54C) {
        PSX_RESUME_AT(8003A55C);
        PSX_RESUME_DEFAULT(8003A54C);
    }
    PSX_BLOCK(8003A54C, 4);
    // A negative word means nothing is pending. Starting from 4, the first pass hands over slot 3,
    // the second slots 2 and 1, the third slot 0 and then the connector record itself. The word
    // goes 4, 3, 1, -1, and the next test leaves the loop. Starting from 0, one pass hands over
    // the record alone.
    lw(ctx, S0, S4, 0);
    nop<kLoadWalk>(ctx);
    {
        const bool t = bltz<kLoadWalk>(ctx, S0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A724u, 0x8003A55Cu);
    }
PSX_LABEL(8003A55C):
    // The state test; its delay slot is the next routine's one word.
    PSX_BLOCK(8003A55C, 2);
    {
        // At 0 there is no slot to serve, as n - 1 would be -1; the record itself is still handed
        // over below.
        const bool t = blez(ctx, S0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A598u, 0x8003A564u);
    }
    PSX_FALLTHROUGH_GAME(8003A564);
}

PSX_GAME_ROUTINE(8003A560, 0x4) {
    PSX_GAME_ENTRY(8003A560) {
        PSX_RESUME_DEFAULT(8003A560);
    }
    PSX_BLOCK(8003A560, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(8003A564);
}

// Slot record n - 1 of the other connector to the reply handler.
PSX_GAME_ROUTINE(8003A564, 0x34) {
    PSX_GAME_ENTRY(8003A564) {
        PSX_RESUME_AT(8003A58C);
        PSX_RESUME_DEFAULT(8003A564);
    }
    PSX_BLOCK(8003A564, 10);
    // The slot base comes from the other connector's record in s5, not from s1, which belongs to
    // the exchange in progress.
    lw(ctx, A0, S5, 0x0C);
    addiu(ctx, V1, S0, -1);
    sll(ctx, V0, V1, 4);
    subu(ctx, V0, V0, V1);
    sll(ctx, V0, V0, 4);
    addu(ctx, A0, A0, V0);
    load_word(ctx, V0, kHookReply);
    {
        const u32 t = jalr(ctx, 0x8003A584u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(8003A58C):
    PSX_BLOCK(8003A58C, 0);
    PSX_FALLTHROUGH_GAME(8003A598);
}

// The step by the value (read again): 4 -> 3; 3 -> slot 1, then 1; 1 or 0 ->
// the record and its command shift, then -1. Then one byte (plain) and its
// acknowledge step.
PSX_GAME_ROUTINE(8003A598, 0x18c) {
    PSX_GAME_ENTRY(8003A598) {
        PSX_RESUME_AT(8003A5A8);
        PSX_RESUME_AT(8003A5B0);
        PSX_RESUME_AT(8003A5B8);
        PSX_RESUME_AT(8003A5E0);
        PSX_RESUME_AT(8003A5EC);
        PSX_RESUME_AT(8003A5F8);
        PSX_RESUME_AT(8003A608);
        PSX_RESUME_AT(8003A618);
        PSX_RESUME_AT(8003A620);
        PSX_RESUME_AT(8003A638);
        PSX_RESUME_AT(8003A644);
        PSX_RESUME_AT(8003A64C);
        PSX_RESUME_AT(8003A67C);
        PSX_RESUME_AT(8003A694);
        PSX_RESUME_AT(8003A69C);
        PSX_RESUME_AT(8003A6A4);
        PSX_RESUME_AT(8003A6AC);
        PSX_RESUME_AT(8003A6E0);
        PSX_RESUME_DEFAULT(8003A598);
    }
    PSX_BLOCK(8003A598, 4);
    // s0 keeps the value from the start of the pass for the slot arithmetic, while the choice of
    // the next state uses the word as it stands after the hook.
    lw(ctx, V0, S4, 0);
    addiu(ctx, V1, ZERO, 4);
    {
        const bool t = bne(ctx, V0, V1);
        addiu(ctx, V1, ZERO, 3);
        PSX_BRANCH(t, 8003A5B0, 0x8003A5A8u);
    }
PSX_LABEL(8003A5A8):
    PSX_BLOCK(8003A5A8, 2);
    {
        // Value 4 does nothing more than step down to 3; the slot of this pass was handed over
        // above.
        const bool t = beq(ctx, ZERO, ZERO);
        sw(ctx, 0x8003A5ACu, V1, S4, 0);
        PSX_BRANCH(t, 8003A620, 0x8003A5B0u);
    }
PSX_LABEL(8003A5B0):
    PSX_BLOCK(8003A5B0, 2);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 8003A5EC, 0x8003A5B8u);
    }
PSX_LABEL(8003A5B8):
    PSX_BLOCK(8003A5B8, 10);
    // With s0 = 3 the index is s0 - 2 = 1, the second slot of this pass after slot 2 above. The
    // state then jumps to 1, since 2 has been dealt with.
    lw(ctx, A0, S5, 0x0C);
    addiu(ctx, V1, S0, -2);
    sll(ctx, V0, V1, 4);
    subu(ctx, V0, V0, V1);
    sll(ctx, V0, V0, 4);
    addu(ctx, A0, A0, V0);
    load_word(ctx, V0, kHookReply);
    {
        const u32 t = jalr(ctx, 0x8003A5D8u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(8003A5E0):
    PSX_BLOCK(8003A5E0, 3);
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sw(ctx, 0x8003A5E8u, V0, S4, 0);
        PSX_BRANCH(t, 8003A620, 0x8003A5ECu);
    }
PSX_LABEL(8003A5EC):
    PSX_BLOCK(8003A5EC, 3);
    // The unsigned comparison lets only 0 and 1 through; a negative word counts as a large number
    // and goes on to the byte.
    sltiu(ctx, V1, V0, 2);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003A620, 0x8003A5F8u);
    }
PSX_LABEL(8003A5F8):
    PSX_BLOCK(8003A5F8, 4);
    // The connector record comes after its slots, and the command shift follows its reply. Both
    // hooks get s5.
    load_word(ctx, V0, kHookReply);
    {
        const u32 t = jalr(ctx, 0x8003A600u, RA, V0);
        move(ctx, A0, S5);
        PSX_CALL(t);
    }
PSX_LABEL(8003A608):
    PSX_BLOCK(8003A608, 4);
    load_word(ctx, V0, kHookCommandShift);
    {
        const u32 t = jalr(ctx, 0x8003A610u, RA, V0);
        move(ctx, A0, S5);
        PSX_CALL(t);
    }
PSX_LABEL(8003A618):
    PSX_BLOCK(8003A618, 2);
    // Marks the replies as done. It is stored after both hooks have returned, and the test at the
    // top of the loop then sends the remaining bytes to the plain loop.
    addiu(ctx, V0, ZERO, -1);
    sw(ctx, 0x8003A61Cu, V0, S4, 0);
PSX_LABEL(8003A620):
    PSX_BLOCK(8003A620, 6);
    // The multitap flag itself is the second argument, because this loop runs with or without a
    // multitap.
    load_word(ctx, A1, kMultitapActive);
    load_word(ctx, V0, kHookTransmitByte);
    {
        const u32 t = jalr(ctx, 0x8003A630u, RA, V0);
        move(ctx, A0, S1);
        PSX_CALL(t);
    }
PSX_LABEL(8003A638):
    PSX_BLOCK(8003A638, 3);
    andi(ctx, A1, V0, 0xFF);
    jal(ctx, 0x8003A63Cu);
    move(ctx, A0, S1);
    PSX_CALL(0x80039084u);
PSX_LABEL(8003A644):
    PSX_BLOCK(8003A644, 2);
    {
        // A failed exchange leaves at once; the pending word keeps the state reached so far, as it
        // was stored before the byte was sent.
        const bool t = bltz(ctx, V0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A8A8u, 0x8003A64Cu);
    }
PSX_LABEL(8003A64C):
    PSX_BLOCK(8003A64C, 12);
    acknowledge_start(ctx, 0x8003A64Cu);
PSX_LABEL(8003A67C):
    PSX_BLOCK(8003A67C, 6);
    // The wait reads the line first and polls the time-out only while it is still asserted, so a
    // line already released costs no poll.
    sio_base(ctx, V0);
    lhu(ctx, V0, V0, 4);
    andi(ctx, V0, V0, 0x80);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003A6AC, 0x8003A694u);
    }
PSX_LABEL(8003A694):
    PSX_BLOCK(8003A694, 2);
    jal(ctx, 0x8003A694u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(8003A69C):
    PSX_BLOCK(8003A69C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A820u, 0x8003A6A4u);
    }
PSX_LABEL(8003A6A4):
    PSX_BLOCK(8003A6A4, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003A67C, 0x8003A6ACu);
    }
PSX_LABEL(8003A6AC):
    PSX_BLOCK(8003A6AC, 13);
    acknowledge_byte(ctx, 0x8003A6ACu);
    // Here the count drops after the byte, unlike in the slot loop. With 2 left, one byte is sent,
    // 1 remains and the loop ends; with 3 left, it goes round again for the next pending state.
    load_word(ctx, V0, kDataBytesLeft);
    addiu(ctx, V0, V0, -1);
    store_word(ctx, 0x8003A6CCu, V0, kDataBytesLeft);
    slti(ctx, V0, V0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A54Cu, 0x8003A6E0u);
    }
PSX_LABEL(8003A6E0):
    PSX_BLOCK(8003A6E0, 0);
    PSX_FALLTHROUGH_GAME(8003A724);
}

// Remaining bytes: one less for the last byte.
PSX_GAME_ROUTINE(8003A724, 0x30) {
    PSX_GAME_ENTRY(8003A724) {
        PSX_RESUME_AT(8003A740);
        PSX_RESUME_DEFAULT(8003A724);
    }
    PSX_BLOCK(8003A724, 7);
    // Takes the last byte off the count, since it is not sent by the loop. With 8 left the count
    // becomes 7 and the loop sends seven bytes; with 1 left it becomes 0 and control goes straight
    // to the last byte.
    load_word(ctx, V0, kDataBytesLeft);
    addiu<kLoadWalk>(ctx, V0, V0, -1);
    store_word(ctx, 0x8003A730u, V0, kDataBytesLeft);
    {
        const bool t = blez(ctx, V0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A848u, 0x8003A740u);
    }
PSX_LABEL(8003A740):
    PSX_BLOCK(8003A740, 0);
    PSX_FALLTHROUGH_GAME(8003A754);
}

PSX_GAME_ROUTINE(8003A754, 0x28) {
    PSX_GAME_ENTRY(8003A754) {
        PSX_RESUME_AT(8003A76C);
        PSX_RESUME_AT(8003A778);
        PSX_RESUME_DEFAULT(8003A754);
    }
    PSX_BLOCK(8003A754, 6);
    // Same call as in the deferred-reply loop: flag in a1, record in a0, the byte back in v0.
    load_word(ctx, A1, kMultitapActive);
    load_word(ctx, V0, kHookTransmitByte);
    {
        const u32 t = jalr<kLoadWalk>(ctx, 0x8003A764u, RA, V0);
        move<kLoadWalk>(ctx, A0, S1);
        PSX_CALL(t);
    }
PSX_LABEL(8003A76C):
    PSX_BLOCK(8003A76C, 3);
    andi(ctx, A1, V0, 0xFF);
    jal(ctx, 0x8003A770u);
    move(ctx, A0, S1);
    PSX_CALL(0x80039084u);
PSX_LABEL(8003A778):
    PSX_BLOCK(8003A778, 2);
    {
        // The exit is taken with v0 as it is, before the count for this byte is lowered.
        const bool t = bltz(ctx, V0);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH_OUT(t, 0x8003A8A8u, 0x8003A77Cu);
    }
    PSX_FALLTHROUGH_GAME(8003A77C);
}

// At baud 0x22 the plain exchange acknowledged already; else the step.
PSX_GAME_ROUTINE(8003A77C, 0xa4) {
    PSX_GAME_ENTRY(8003A77C) {
        PSX_RESUME_AT(8003A794);
        PSX_RESUME_AT(8003A7C4);
        PSX_RESUME_AT(8003A7DC);
        PSX_RESUME_AT(8003A7E4);
        PSX_RESUME_AT(8003A7EC);
        PSX_RESUME_AT(8003A7F4);
        PSX_RESUME_DEFAULT(8003A77C);
    }
    PSX_BLOCK(8003A77C, 6);
    sio_base(ctx, V0);
    // Offset 0xE is the baud register. It is read anew for each byte, so a rate changed during the
    // frame takes effect at the next one.
    lhu(ctx, V1, V0, 0xE);
    addiu<kLoadWalk>(ctx, A0, ZERO, 0x22);
    {
        const bool t = beq<kLoadWalk>(ctx, V1, A0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A828u, 0x8003A794u);
    }
PSX_LABEL(8003A794):
    PSX_BLOCK(8003A794, 12);
    // The time-out state is set afresh for this byte, so time spent on earlier bytes does not
    // count against it.
    acknowledge_start(ctx, 0x8003A794u);
PSX_LABEL(8003A7C4):
    PSX_BLOCK(8003A7C4, 6);
    sio_base(ctx, V0);
    lhu(ctx, V0, V0, 4);
    andi<kLoadWalk>(ctx, V0, V0, 0x80);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003A7F4, 0x8003A7DCu);
    }
PSX_LABEL(8003A7DC):
    PSX_BLOCK(8003A7DC, 2);
    jal(ctx, 0x8003A7DCu);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(8003A7E4):
    PSX_BLOCK(8003A7E4, 2);
    {
        // The time-out leaves the loop without writing the acknowledge bit or lowering the count.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A820u, 0x8003A7ECu);
    }
PSX_LABEL(8003A7EC):
    PSX_BLOCK(8003A7EC, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003A7C4, 0x8003A7F4u);
    }
PSX_LABEL(8003A7F4):
    PSX_BLOCK(8003A7F4, 7);
    acknowledge_byte(ctx, 0x8003A7F4u);
    {
        // Jumps over the routine at 8003A820, which would otherwise turn a good byte into the -3
        // result.
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A828u, 0x8003A810u);
    }
}

PSX_GAME_ROUTINE(8003A820, 0x8) {
    PSX_GAME_ENTRY(8003A820) {
        PSX_RESUME_DEFAULT(8003A820);
    }
    PSX_BLOCK(8003A820, 2);
    {
        // Common end of the three acknowledge waits. The delay slot sets the result to -3 on the
        // way to the exit; the interrupt step hook is not called here but by the byte step, which
        // passes it any negative result.
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, -3);
        PSX_BRANCH_OUT(t, 0x8003A8A8u, 0x8003A828u);
    }
}

PSX_GAME_ROUTINE(8003A828, 0x20) {
    PSX_GAME_ENTRY(8003A828) {
        PSX_RESUME_AT(8003A844);
        PSX_RESUME_DEFAULT(8003A828);
    }
    PSX_BLOCK(8003A828, 7);
    // With 2 at the first pass, the count goes to 1 and the loop repeats, then to 0 and it ends:
    // two bytes sent.
    load_word(ctx, V0, kDataBytesLeft);
    addiu<kLoadWalk>(ctx, V0, V0, -1);
    store_word(ctx, 0x8003A834u, V0, kDataBytesLeft);
    {
        const bool t = bgtz(ctx, V0);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x8003A754u, 0x8003A844u);
    }
PSX_LABEL(8003A844):
    PSX_BLOCK(8003A844, 0);
    PSX_FALLTHROUGH_GAME(8003A848);
}

PSX_GAME_ROUTINE(8003A848, 0xc) {
    PSX_GAME_ENTRY(8003A848) {
        PSX_RESUME_DEFAULT(8003A848);
    }
    PSX_BLOCK(8003A848, 3);
    // s6 held the slot record in the multitap part and is free by now; it takes the port base for
    // the wait and the read of the last byte.
    load_word(ctx, S6, kSioPtr);
    nop<kLoadWalk>(ctx);
    PSX_FALLTHROUGH_GAME(8003A854);
}

// The last byte: waited for without a time-out, stored; the connector step
// with 0 (exchange complete).
PSX_GAME_ROUTINE(8003A854, 0x54) {
    PSX_GAME_ENTRY(8003A854) {
        PSX_RESUME_AT(8003A858);
        PSX_RESUME_AT(8003A868);
        PSX_RESUME_AT(8003A894);
        PSX_RESUME_DEFAULT(8003A854);
    }
    PSX_BLOCK(8003A854, 1);
    nop(ctx);
PSX_LABEL(8003A858):
    PSX_BLOCK(8003A858, 4);
    // Bit 1 of the status register is set when a received byte is ready. The data register must
    // not be read before that, or the value stored would not be the last byte of the frame.
    lhu(ctx, V0, S6, 4);
    andi<kLoadWalk>(ctx, V0, V0, 2);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003A858, 0x8003A868u);
    }
PSX_LABEL(8003A868):
    PSX_BLOCK(8003A868, 11);
    // Byte 0x44 is the write position in the buffer at 0x3C. The old value stays in v0 as the
    // offset while the raised one is stored: with 4 there, the byte goes to buffer + 4 and the
    // field becomes 5.
    lbu(ctx, V0, S1, 0x44);
    addiu<kLoadWalk>(ctx, V1, V0, 1);
    sb<kLoadWalk>(ctx, 0x8003A870u, V1, S1, 0x44);
    lbu(ctx, A0, S6, 0);
    lw(ctx, V1, S1, 0x3C);
    addu<kLoadWalk>(ctx, V1, V1, V0);
    sb<kLoadWalk>(ctx, 0x8003A880u, A0, V1, 0);
    // Called after the byte is in the buffer and the position is raised, so the hook finds the
    // whole frame in the record.
    load_word(ctx, V0, kHookInterruptStep);
    {
        const u32 t = jalr<kLoadWalk>(ctx, 0x8003A88Cu, RA, V0);
        move<kLoadWalk>(ctx, A0, ZERO);
        PSX_CALL(t);
    }
PSX_LABEL(8003A894):
    PSX_BLOCK(8003A894, 1);
    // The hook's own return value is dropped; the byte step must see a result that is not
    // negative, or it would call the hook a second time.
    move(ctx, V0, ZERO);
    PSX_FALLTHROUGH_GAME(8003A8A8);
}

PSX_GAME_ROUTINE(8003A8A8, 0x28) {
    PSX_GAME_ENTRY(8003A8A8) {
        PSX_RESUME_DEFAULT(8003A8A8);
    }
    PSX_BLOCK(8003A8A8, 10);
    // Every path ends here, the failed ones included, so the saved registers and the stack pointer
    // are restored in each case. v0 is left alone, as it carries the result.
    lw(ctx, RA, SP, 0x2C);
    lw<kLoadWalk>(ctx, S6, SP, 0x28);
    lw<kLoadWalk>(ctx, S5, SP, 0x24);
    lw<kLoadWalk>(ctx, S4, SP, 0x20);
    lw<kLoadWalk>(ctx, S3, SP, 0x1C);
    lw<kLoadWalk>(ctx, S2, SP, 0x18);
    lw<kLoadWalk>(ctx, S1, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x30);
        PSX_JUMP_TO(t);
    }
}
