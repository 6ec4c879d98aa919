// Random numbers (the seed at 0x8548), linear and binary search and the Shell
// sort with guest comparison callbacks. ROM 0xBFC060E4-0xBFC0621F and
// 0xBFC08478-0xBFC085D7. Callbacks are guest calls: everything needed after
// one lives in s0-s7 or the frame.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// Steps one guest memory word to make pseudo-random numbers, and searches or sorts guest arrays
// whose order is decided by a callback in guest code. The searches and the sort turn element size
// and position into guest addresses, pass two pointers to the callback and branch on the sign or
// zero of v0. A callback may change the argument registers, so the searches spill them around the
// call, while the sort keeps most of its state in s registers, saved and restored for its caller.
// The operation written after a jump or branch is its delay slot: it runs before control moves, on
// both outcomes of a branch.
PSX_CPS_UNIT_BIOS

// rand: seed = seed x 0x41C64E6D + 12345; v0 = bits 16-30.
PSX_BIOS_ROUTINE(1FC060E4, 0x2C) {
    PSX_BIOS_ENTRY(1FC060E4) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC060E4, 11);
    lui(ctx, V1, 0x0001);                        // BFC060E4
    // The offset is a sign-extended 16-bit value, -0x7AB8 here, so the base has to be 0x10000 for
    // the sum to be 0x8548.
    lw(ctx, A0, V1, (s32)0x8548 - 0x10000);
    lui(ctx, V0, 0x41C6);
    ori(ctx, V0, V0, 0x4E6D);
    mult(ctx, A0, V0);
    // Taking only the low word makes the seed step modulo 2^32. Seed 1 gives 0x41C64E6D + 0x3039 =
    // 0x41C67EA6, and the result is 0x41C6 = 16838.
    mflo(ctx, V0);
    addiu(ctx, V0, V0, 12345);
    // The whole word is stored before the shift, because the next step needs all 32 bits and not
    // just the 15 that are returned.
    sw(ctx, 0xBFC06100u, V0, V1, (s32)0x8548 - 0x10000);
    srl(ctx, V0, V0, 16);
    {
        const u32 t = jr(ctx, RA);
        // Clears bit 31 of the seed, now bit 15, so the result stays within 0-32767.
        andi(ctx, V0, V0, 0x7FFF);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x2F);

// srand: the seed = a0.
PSX_BIOS_ROUTINE(1FC06110, 0xC) {
    PSX_BIOS_ENTRY(1FC06110) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06110, 3);
    lui(ctx, V0, 0x0001);                        // BFC06110
    {
        const u32 t = jr(ctx, RA);
        // The seed is kept unreduced; the next rand steps it before taking bits, so this value
        // itself is not what rand returns.
        sw(ctx, 0xBFC06118u, A0, V0, (s32)0x8548 - 0x10000);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x30);

// Linear search: a0 key, a1 base, a2 count, a3 size, callback at sp+16;
// callback(key, element) = 0 is a match. v0 = the element or 0.
PSX_BIOS_ROUTINE(1FC0611C, 0x64) {
    PSX_BIOS_ENTRY(1FC0611C) {
        PSX_RESUME_AT(BFC06124);
        PSX_RESUME_AT(BFC06130);
        PSX_RESUME_AT(BFC06138);
        PSX_RESUME_AT(BFC06150);
        PSX_RESUME_AT(BFC06164);
        PSX_RESUME_AT(BFC0616C);
        PSX_RESUME_AT(BFC06170);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0611C, 2);
    {
        // The test is signed: a zero or negative count returns 0 without a frame and without
        // calling the callback.
        const bool t = bgtz(ctx, A2);            // BFC0611C
        nop(ctx);
        PSX_BRANCH(t, BFC06130, 0xBFC06124u);
    }
PSX_LABEL(BFC06124):
    PSX_BIOS_BLOCK(BFC06124, 3);
    move(ctx, A1, ZERO);
    {
        const u32 t = jr(ctx, RA);
        move(ctx, V0, A1);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC06130):
    PSX_BIOS_BLOCK(BFC06130, 2);
    // The loop re-enters below this block, so the frame is built once. The caller's argument slots
    // at sp+0 to sp+12 are now at sp+24 to sp+36, and the fifth argument has moved from sp+16 to
    // sp+40.
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC06134u, RA, SP, 20);
PSX_LABEL(BFC06138):
    PSX_BIOS_BLOCK(BFC06138, 6);
    lw(ctx, V0, SP, 40);                         // the callback
    // Counted down before the spill, so the a2 reloaded after the call is the number of elements
    // still to try.
    addiu(ctx, A2, A2, -1);
    sw(ctx, 0xBFC06140u, A2, SP, 32);
    sw(ctx, 0xBFC06144u, A1, SP, 28);
    sw(ctx, 0xBFC06148u, A3, SP, 36);
    {
        const u32 t = jalr(ctx, 0xBFC06148u, RA, V0);
        // The last spill. a0 and a1 are not changed on the way, so the callback receives the key
        // and the element in them.
        sw(ctx, 0xBFC0614Cu, A0, SP, 24);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06150):
    PSX_BIOS_BLOCK(BFC06150, 5);
    lw(ctx, A0, SP, 24);
    lw(ctx, A1, SP, 28);
    lw(ctx, A2, SP, 32);
    {
        const bool t = beq(ctx, V0, ZERO);       // a match: a1
        // Reloaded on both outcomes; only the step to the next element uses it.
        lw(ctx, A3, SP, 36);
        PSX_BRANCH(t, BFC06170, 0xBFC06164u);
    }
PSX_LABEL(BFC06164):
    PSX_BIOS_BLOCK(BFC06164, 2);
    {
        const bool t = bgtz(ctx, A2);
        // Runs after the last element too, leaving a1 one past the array; the fall-through below
        // therefore clears it.
        addu(ctx, A1, A1, A3);
        PSX_BRANCH(t, BFC06138, 0xBFC0616Cu);
    }
PSX_LABEL(BFC0616C):
    PSX_BIOS_BLOCK(BFC0616C, 1);
    move(ctx, A1, ZERO);
PSX_LABEL(BFC06170):
    PSX_BIOS_BLOCK(BFC06170, 4);
    // Shared exit of a match and an exhausted array: a1 is the matching element or 0.
    lw(ctx, RA, SP, 20);
    move(ctx, V0, A1);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x35);

// Binary search: a0 key, a1 base, a2 count, a3 size, callback at sp+16;
// callback(element, key): 0 a match, negative the key lies lower.
PSX_BIOS_ROUTINE(1FC06180, 0xA0) {
    PSX_BIOS_ENTRY(1FC06180) {
        PSX_RESUME_AT(BFC061A0);
        PSX_RESUME_AT(BFC061AC);
        PSX_RESUME_AT(BFC061B0);
        PSX_RESUME_AT(BFC061CC);
        PSX_RESUME_AT(BFC061F4);
        PSX_RESUME_AT(BFC06200);
        PSX_RESUME_AT(BFC06210);
        PSX_RESUME_AT(BFC06218);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC06180, 8);
    // With 40 bytes of frame the caller's argument slots start at sp+40, and the fifth argument is
    // at sp+56.
    addiu(ctx, SP, SP, -40);                     // BFC06180
    sw(ctx, 0xBFC06184u, S2, SP, 32);
    sw(ctx, 0xBFC06188u, S1, SP, 28);
    sw(ctx, 0xBFC0618Cu, RA, SP, 36);
    sw(ctx, 0xBFC06190u, S0, SP, 24);
    sw(ctx, 0xBFC06194u, A0, SP, 40);
    move(ctx, S2, A1);
    // s1 is the first index still possible and a2 the index after the last one, so the range
    // starts as 0 to count.
    move(ctx, S1, ZERO);
PSX_LABEL(BFC061A0):
    PSX_BIOS_BLOCK(BFC061A0, 3);
    // Signed compare: an empty range, or a count of zero or less, ends the search before any
    // callback.
    slt(ctx, V0, S1, A2);
    {
        const bool t = bne(ctx, V0, ZERO);
        // The width of the range, ready for the halving at the probe.
        subu(ctx, S0, A2, S1);
        PSX_BRANCH(t, BFC061CC, 0xBFC061ACu);
    }
PSX_LABEL(BFC061AC):
    PSX_BIOS_BLOCK(BFC061AC, 1);
    move(ctx, A0, ZERO);                         // not found
PSX_LABEL(BFC061B0):
    PSX_BIOS_BLOCK(BFC061B0, 7);
    lw(ctx, RA, SP, 36);
    lw(ctx, S2, SP, 32);
    lw(ctx, S1, SP, 28);
    lw(ctx, S0, SP, 24);
    move(ctx, V0, A0);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 40);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC061CC):
    PSX_BIOS_BLOCK(BFC061CC, 10);
    // Half the width is added to the lower bound. With 5 elements the first probe is 0 + 5/2 = 2;
    // if the key lies higher, the range becomes 3-5 and the next probe is 3 + 2/2 = 4.
    sra(ctx, S0, S0, 1);
    addu(ctx, S0, S1, S0);                       // the probe
    mult(ctx, S0, A3);
    lw(ctx, A1, SP, 40);                         // the key
    lw(ctx, V0, SP, 56);                         // the callback
    sw(ctx, 0xBFC061E0u, A2, SP, 48);
    sw(ctx, 0xBFC061E4u, A3, SP, 52);
    mflo(ctx, A0);
    addu(ctx, A0, S2, A0);
    {
        const u32 t = jalr(ctx, 0xBFC061ECu, RA, V0);
        // The element's address is kept for the result. sp+16 is just above the 16 bytes that the
        // callee may use as its own argument slots.
        sw(ctx, 0xBFC061F0u, A0, SP, 16);
        PSX_CALL(t);
    }
PSX_LABEL(BFC061F4):
    PSX_BIOS_BLOCK(BFC061F4, 3);
    lw(ctx, A0, SP, 16);
    {
        const bool t = beq(ctx, V0, ZERO);       // a match
        nop(ctx);
        PSX_BRANCH(t, BFC061B0, 0xBFC06200u);
    }
PSX_LABEL(BFC06200):
    PSX_BIOS_BLOCK(BFC06200, 4);
    // a2 and a3 are needed only if the search goes on, so a match skips these loads.
    lw(ctx, A3, SP, 52);
    lw(ctx, A2, SP, 48);
    {
        const bool t = bgez(ctx, V0);
        nop(ctx);
        PSX_BRANCH(t, BFC06218, 0xBFC06210u);
    }
PSX_LABEL(BFC06210):
    PSX_BIOS_BLOCK(BFC06210, 2);
    j(ctx);
    // The probe becomes the exclusive upper bound, so it is not tried again.
    move(ctx, A2, S0);                           // lower half
    PSX_GOTO(BFC061A0);
PSX_LABEL(BFC06218):
    PSX_BIOS_BLOCK(BFC06218, 2);
    j(ctx);
    // Starting one past the probe makes the range shrink even when it holds one element; without
    // the + 1 it would repeat for ever.
    addiu(ctx, S1, S0, 1);                       // upper half
    PSX_GOTO(BFC061A0);
}
PSX_BIOS_SLOT(A, 0x36);

// Shell sort: a0 base, a1 count, a2 size, a3 callback(earlier, later) > 0
// swaps them byte by byte. Gaps 1, 4, 13, 40, ... in bytes in s0.
PSX_BIOS_ROUTINE(1FC08478, 0x160) {
    PSX_BIOS_ENTRY(1FC08478) {
        PSX_RESUME_AT(BFC08484);
        PSX_RESUME_AT(BFC084B4);
        PSX_RESUME_AT(BFC084C4);
        PSX_RESUME_AT(BFC084C8);
        PSX_RESUME_AT(BFC084D4);
        PSX_RESUME_AT(BFC084E4);
        PSX_RESUME_AT(BFC084FC);
        PSX_RESUME_AT(BFC08504);
        PSX_RESUME_AT(BFC08530);
        PSX_RESUME_AT(BFC08540);
        PSX_RESUME_AT(BFC08550);
        PSX_RESUME_AT(BFC08558);
        PSX_RESUME_AT(BFC08564);
        PSX_RESUME_AT(BFC0856C);
        PSX_RESUME_AT(BFC08570);
        PSX_RESUME_AT(BFC08580);
        PSX_RESUME_AT(BFC08584);
        PSX_RESUME_AT(BFC08590);
        PSX_RESUME_AT(BFC08598);
        PSX_RESUME_AT(BFC085B4);
        PSX_RESUME_AT(BFC085C0);
        PSX_RESUME_AT(BFC085C4);
        PSX_RESUME_AT(BFC085D0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08478, 3);
    // Arrays of 0 or 1 elements leave before the frame exists, so their exit must not pass through
    // the restoring block.
    sltiu(ctx, V0, A1, 2);                       // BFC08478
    {
        const bool t = bne(ctx, V0, ZERO);       // nothing to sort
        nop(ctx);
        PSX_BRANCH(t, BFC085D0, 0xBFC08484u);
    }
PSX_LABEL(BFC08484):
    PSX_BIOS_BLOCK(BFC08484, 12);
    addiu(ctx, SP, SP, -64);
    sw(ctx, 0xBFC08488u, S1, SP, 32);
    sw(ctx, 0xBFC0848Cu, RA, SP, 60);
    sw(ctx, 0xBFC08490u, S7, SP, 56);
    sw(ctx, 0xBFC08494u, S6, SP, 52);
    sw(ctx, 0xBFC08498u, S5, SP, 48);
    sw(ctx, 0xBFC0849Cu, S4, SP, 44);
    sw(ctx, 0xBFC084A0u, S3, SP, 40);
    sw(ctx, 0xBFC084A4u, S2, SP, 36);
    sw(ctx, 0xBFC084A8u, S0, SP, 28);
    {
        const bool t = beq(ctx, A2, ZERO);       // size 0
        // The element size moves to s1 to survive the callbacks. A size of 0 skips the sort but
        // still goes through the restores, since the frame is already built.
        move(ctx, S1, A2);
        PSX_BRANCH(t, BFC08504, 0xBFC084B4u);
    }
PSX_LABEL(BFC084B4):
    PSX_BIOS_BLOCK(BFC084B4, 4);
    addiu(ctx, V0, A1, -1);
    li(ctx, V1, 3);
    {
        const bool t = bne(ctx, V1, ZERO);       // the divide guard
        // The quotient (count - 1) / 3 stays in LO and is the limit for growing the gap. The
        // divisor is 3, so the guard branches past the break.
        divu(ctx, V0, V1);
        PSX_BRANCH(t, BFC084C8, 0xBFC084C4u);
    }
PSX_LABEL(BFC084C4):
    PSX_BIOS_BLOCK(BFC084C4, 1);
    break_bios(ctx, 0xBFC084C4u, 0x1C00);
PSX_LABEL(BFC084C8):
    PSX_BIOS_BLOCK(BFC084C8, 3);
    move(ctx, S2, A0);
    move(ctx, S6, A3);
    li(ctx, V0, 1);                              // the first gap, in elements
PSX_LABEL(BFC084D4):
    PSX_BIOS_BLOCK(BFC084D4, 4);
    // LO is read again on each round, so nothing in this loop may multiply or divide. For 50
    // elements the limit is 16: the gap grows 1, 4, 13, 40 and stops there.
    mflo(ctx, V1);
    sltu(ctx, V1, V0, V1);
    {
        const bool t = bne(ctx, V1, ZERO);
        li(ctx, S7, 3);
        PSX_BRANCH(t, BFC08530, 0xBFC084E4u);
    }
PSX_LABEL(BFC084E4):
    PSX_BIOS_BLOCK(BFC084E4, 6);
    mult(ctx, V0, S1);
    mflo(ctx, S0);                               // the gap in bytes
    nop(ctx);                                    // two words before the next mult
    nop(ctx);
    mult(ctx, A1, S1);
    mflo(ctx, S5);                               // the array in bytes
PSX_LABEL(BFC084FC):
    PSX_BIOS_BLOCK(BFC084FC, 2);
    {
        const bool t = bne(ctx, S0, ZERO);       // a pass
        // s3 is the byte offset of the element to insert. It starts one gap into the array, at the
        // first element with a partner below it.
        move(ctx, S3, S0);
        PSX_BRANCH(t, BFC08584, 0xBFC08504u);
    }
PSX_LABEL(BFC08504):
    PSX_BIOS_BLOCK(BFC08504, 11);
    lw(ctx, RA, SP, 60);
    lw(ctx, S7, SP, 56);
    lw(ctx, S6, SP, 52);
    lw(ctx, S5, SP, 48);
    lw(ctx, S4, SP, 44);
    lw(ctx, S3, SP, 40);
    lw(ctx, S2, SP, 36);
    lw(ctx, S1, SP, 32);
    lw(ctx, S0, SP, 28);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 64);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC08530):
    PSX_BIOS_BLOCK(BFC08530, 4);
    sll(ctx, V1, V0, 1);                         // gap = 3 x gap + 1
    addu(ctx, V0, V1, V0);
    j(ctx);
    addiu(ctx, V0, V0, 1);
    PSX_GOTO(BFC084D4);
PSX_LABEL(BFC08540):
    PSX_BIOS_BLOCK(BFC08540, 4);
    // s4 will walk through the earlier element during a swap, while the copy of a0 in the frame
    // keeps its start.
    move(ctx, S4, A0);
    sw(ctx, 0xBFC08544u, A1, SP, 20);
    {
        const u32 t = jalr(ctx, 0xBFC08548u, RA, S6);
        sw(ctx, 0xBFC0854Cu, A0, SP, 16);
        PSX_CALL(t);
    }
PSX_LABEL(BFC08550):
    PSX_BIOS_BLOCK(BFC08550, 2);
    {
        // Equal elements count as in order, which ends the descent for this element.
        const bool t = blez(ctx, V0);            // in order
        nop(ctx);
        PSX_BRANCH(t, BFC08580, 0xBFC08558u);
    }
PSX_LABEL(BFC08558):
    PSX_BIOS_BLOCK(BFC08558, 3);
    lw(ctx, A1, SP, 20);
    lw(ctx, A0, SP, 16);
    addu(ctx, V0, S1, A1);                       // the end of the later element
PSX_LABEL(BFC08564):
    PSX_BIOS_BLOCK(BFC08564, 2);
    {
        const bool t = bne(ctx, A1, V0);         // a byte left to swap
        nop(ctx);
        PSX_BRANCH(t, BFC08598, 0xBFC0856Cu);
    }
PSX_LABEL(BFC0856C):
    PSX_BIOS_BLOCK(BFC0856C, 1);
    // a0 still holds the start of the earlier element, where the inserted one now lies, so the
    // comparison continues from there.
    move(ctx, A1, A0);                           // one gap lower
PSX_LABEL(BFC08570):
    PSX_BIOS_BLOCK(BFC08570, 4);
    subu(ctx, V0, A1, S2);
    // An offset smaller than the gap has no partner below; stopping here keeps a0 from falling
    // under the base.
    sltu(ctx, V0, V0, S0);
    {
        const bool t = beq(ctx, V0, ZERO);
        subu(ctx, A0, A1, S0);
        PSX_BRANCH(t, BFC08540, 0xBFC08580u);
    }
PSX_LABEL(BFC08580):
    PSX_BIOS_BLOCK(BFC08580, 1);
    addu(ctx, S3, S3, S1);
PSX_LABEL(BFC08584):
    PSX_BIOS_BLOCK(BFC08584, 3);
    sltu(ctx, V0, S3, S5);
    {
        const bool t = beq(ctx, V0, ZERO);       // the pass is done
        nop(ctx);
        PSX_BRANCH(t, BFC085B4, 0xBFC08590u);
    }
PSX_LABEL(BFC08590):
    PSX_BIOS_BLOCK(BFC08590, 2);
    j(ctx);
    addu(ctx, A1, S3, S2);
    PSX_GOTO(BFC08570);
PSX_LABEL(BFC08598):
    PSX_BIOS_BLOCK(BFC08598, 7);
    // The sign extension has no effect, since the stores write only the low byte. Both bytes are
    // read before either is written.
    lb(ctx, V1, S4, 0);
    lb(ctx, A2, A1, 0);
    addiu(ctx, A1, A1, 1);
    addiu(ctx, S4, S4, 1);
    sb(ctx, 0xBFC085A8u, A2, S4, -1);
    j(ctx);
    sb(ctx, 0xBFC085B0u, V1, A1, -1);
    PSX_GOTO(BFC08564);
PSX_LABEL(BFC085B4):
    PSX_BIOS_BLOCK(BFC085B4, 3);
    // Removing one element size before dividing undoes gap = 3 x gap + 1. With 8-byte elements,
    // gap 40 gives (320 - 8) / 3 = 104 = 13 x 8; gap 1 gives 0, which ends the sort.
    subu(ctx, S0, S0, S1);
    {
        const bool t = bne(ctx, S7, ZERO);
        divu(ctx, S0, S7);
        PSX_BRANCH(t, BFC085C4, 0xBFC085C0u);
    }
PSX_LABEL(BFC085C0):
    PSX_BIOS_BLOCK(BFC085C0, 1);
    break_bios(ctx, 0xBFC085C0u, 0x1C00);
PSX_LABEL(BFC085C4):
    PSX_BIOS_BLOCK(BFC085C4, 3);
    mflo(ctx, S0);                               // the next smaller gap
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC084FC);
PSX_LABEL(BFC085D0):
    PSX_BIOS_BLOCK(BFC085D0, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x31);
