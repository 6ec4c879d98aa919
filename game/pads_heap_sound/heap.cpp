// The game's heap: 512 block records over the RAM between the BSS end and the
// stack reserve; first-fit allocation with splitting, release with merging of
// free neighbours, and the free, used, RAM-in-use and largest-block queries.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// Manages one contiguous range of RAM through a chain of 16-byte records kept in a separate table,
// so the blocks themselves carry no header. Record 0 heads the chain, which follows address order;
// allocation cuts a block from the front of a free one and release turns it free again and runs
// the merge pass. The routines share the table, the ready flag at gp+8 and the bytes-in-use
// counter at gp+0x144. The list-walking routines expect the ready flag in V0 and run the
// initialisation themselves when it is 0, so the first use sets the heap up.
PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80013778, 0xF4) {
    PSX_GAME_ENTRY(80013778) {
        PSX_RESUME_AT(800137D0);
        PSX_RESUME_AT(800137E0);
        PSX_RESUME_AT(8001380C);
        PSX_RESUME_DEFAULT(80013778);
    }
    // Initialisation: every record cleared, unchained and numbered; record 0 the
    // one free block from the heap base to the stack reserve; ready flag 1,
    // bytes-in-use counter 0.
    PSX_BLOCK(80013778, 22);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x8001377Cu, RA, SP, 0x20);
    sw(ctx, 0x80013780u, S3, SP, 0x1C);
    sw(ctx, 0x80013784u, S2, SP, 0x18);
    sw(ctx, 0x80013788u, S1, SP, 0x14);
    sw(ctx, 0x8001378Cu, S0, SP, 0x10);
    // The heap base is read from the word at 0x80072500.
    lui(ctx, V0, 0x8007);
    lw(ctx, S2, V0, 0x2500);  // heap base word
    lw(ctx, V1, GP, 0);       // stack reserve
    lw(ctx, V0, GP, 4);       // top of memory
    lui(ctx, A0, 0x8000);
    // Subtracting 0x80000000 here moves the result of the next line into the cached address
    // segment. With a reserve of 0x8000 and a top of 0x200000, V1 becomes 0x80008000 and the
    // heap's end 0x801F8000; the 32-bit wrap is intended to happen. The base is then taken off to
    // give the size.
    subu(ctx, V1, V1, A0);
    subu(ctx, V0, V0, V1);
    subu(ctx, S3, V0, S2);    // heap size
    lui(ctx, S1, 0x8009);
    // The table starts at 0x80090000 - 0x6C08 = 0x800893F8 and takes 512 * 16 = 0x2000 bytes. A
    // record holds the address at +0, the size at +4, the state at +8 (0 vacant, 1 free, 2 used),
    // the signed index of the next record at +10 and its own number at +12.
    addiu(ctx, S1, S1, -0x6C08);  // record table
    move(ctx, S0, ZERO);
    // A1 is the fill value of the clear call. It is set here for the first pass and at the foot of
    // the loop for the later ones, because the call may change it.
    move(ctx, A1, ZERO);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
PSX_LABEL(800137D0):
    PSX_BLOCK(800137D0, 4);
    sll(ctx, A0, S0, 4);
    addu(ctx, A0, A0, S1);
    jal(ctx, 0x800137D8u);
    addiu(ctx, A2, ZERO, 16);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(800137E0):
    PSX_BLOCK(800137E0, 11);
    // These two fields are written after the clear, which would otherwise wipe them. An index of
    // -1 marks the end of a chain, since 0 is a valid record number.
    addiu(ctx, V0, ZERO, -1);
    sll(ctx, V1, S0, 4);
    addu(ctx, V1, V1, S1);
    sh(ctx, 0x800137ECu, V0, V1, 10);  // next = -1
    sw(ctx, 0x800137F0u, S0, V1, 12);  // index = i
    addiu(ctx, S0, S0, 1);
    slti(ctx, V0, S0, 512);
    move(ctx, A1, ZERO);
    nop(ctx);
    {
    const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800137D0, 0x8001380Cu);
    }
PSX_LABEL(8001380C):
    PSX_BLOCK(8001380C, 15);
    // S1, S2 and S3 have kept the table, base and size across the 512 clear calls. From here on
    // the sizes along the chain add up to S3, which splitting and merging both maintain.
    sw(ctx, 0x8001380Cu, S2, S1, 0);   // record 0: address
    sw(ctx, 0x80013810u, S3, S1, 4);   // size
    addiu(ctx, V0, ZERO, 1);
    sh(ctx, 0x80013818u, V0, S1, 8);   // free
    addiu(ctx, V1, ZERO, -1);
    sh(ctx, 0x80013820u, V1, S1, 10);  // end of the chain
    // Set once record 0 is complete. While this byte is 0, the other routines call the
    // initialisation again and lose what the table held.
    sb(ctx, 0x80013824u, V0, GP, 8);   // heap ready
    sw(ctx, 0x80013828u, ZERO, GP, 0x144);
    lw(ctx, RA, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(8001386C, 0x4) {
    PSX_GAME_ENTRY(8001386C) {
        PSX_RESUME_DEFAULT(8001386C);
    }
    // Allocation entry word: v0 = heap-ready flag.
    PSX_BLOCK(8001386C, 1);
    // Callers enter at this word, so the body finds the flag in V0. A jump straight to the body
    // must load V0 itself, or a stray 0 there would reset the whole heap.
    lbu(ctx, V0, GP, 8);
    PSX_FALLTHROUGH_GAME(80013870);
}

PSX_GAME_ROUTINE(80013870, 0x188) {
    PSX_GAME_ENTRY(80013870) {
        PSX_RESUME_AT(80013888);
        PSX_RESUME_AT(80013890);
        PSX_RESUME_AT(800138AC);
        PSX_RESUME_AT(800138C0);
        PSX_RESUME_AT(800138D4);
        PSX_RESUME_AT(800138D8);
        PSX_RESUME_AT(800138F4);
        PSX_RESUME_AT(80013908);
        PSX_RESUME_AT(8001390C);
        PSX_RESUME_AT(80013918);
        PSX_RESUME_AT(80013928);
        PSX_RESUME_AT(80013994);
        PSX_RESUME_AT(800139AC);
        PSX_RESUME_AT(800139BC);
        PSX_RESUME_AT(800139CC);
        PSX_RESUME_AT(800139D4);
        PSX_RESUME_AT(800139DC);
        PSX_RESUME_AT(800139E0);
        PSX_RESUME_DEFAULT(80013870);
    }
    // Allocation body (a0 = size): the first free block of at least the size
    // raised to a multiple of 4, split with the lowest vacant record, zero-filled.
    PSX_BLOCK(80013870, 6);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80013874u, S1, SP, 0x14);
    // The size is moved to S1 before the possible initialisation call, which overwrites A0.
    move(ctx, S1, A0);
    sw(ctx, 0x8001387Cu, RA, SP, 0x18);
    {
    const bool t = bne(ctx, V0, ZERO);
        sw(ctx, 0x80013884u, S0, SP, 0x10);
        PSX_BRANCH(t, 80013890, 0x80013888u);
    }
PSX_LABEL(80013888):
    PSX_BLOCK(80013888, 2);
    jal(ctx, 0x80013888u);
    nop(ctx);
    PSX_CALL(0x80013778u);
PSX_LABEL(80013890):
    PSX_BLOCK(80013890, 7);
    // Adds (4 - size mod 4) mod 4. Size 5 gives 4 - 1 = 3 and becomes 8; size 8 gives 4, masked to
    // 0, and stays 8. The second mask is what keeps exact multiples from growing.
    andi(ctx, V0, S1, 3);
    addiu(ctx, V1, ZERO, 4);
    subu(ctx, V1, V1, V0);
    andi(ctx, V1, V1, 3);
    addu(ctx, S1, S1, V1);   // n
    lui(ctx, S0, 0x8009);
    addiu(ctx, S0, S0, -0x6C08);  // record 0
    // First fit along the chain.
PSX_LABEL(800138AC):
    PSX_BLOCK(800138AC, 5);
    // S0 is the record under test. Only bit 0 counts here, so used blocks are passed over whatever
    // their size.
    lhu(ctx, V0, S0, 8);
    nop(ctx);
    andi(ctx, V0, V0, 1);
    {
    const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, ZERO, -1);
        PSX_BRANCH(t, 800138D8, 0x800138C0u);
    }
PSX_LABEL(800138C0):
    PSX_BLOCK(800138C0, 5);
    lw(ctx, V0, S0, 4);
    lui(ctx, V1, 0x8009);
    // Unsigned comparison: V0 is 1 when the block is smaller than the request. An equal size
    // passes as a fit.
    sltu(ctx, V0, V0, S1);
    {
    const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, V1, -0x6C08);  // record 0, for the vacant search
        PSX_BRANCH(t, 80013908, 0x800138D4u);
    }
PSX_LABEL(800138D4):
    PSX_BLOCK(800138D4, 1);
    // V1 was turned into the table address by the branch above, so the end marker has to be loaded
    // again before the chain test.
    addiu(ctx, V1, ZERO, -1);
PSX_LABEL(800138D8):
    PSX_BLOCK(800138D8, 7);
    // The load sign-extends the index, so the stored 0xFFFF compares equal to -1. S0 moves on in
    // the delay slot even at the end of the chain, but the failure path does not use it.
    lh(ctx, V0, S0, 10);
    lui(ctx, A3, 0x8009);
    addiu(ctx, A3, A3, -0x6C08);
    sll(ctx, T0, V0, 4);
    addu(ctx, T0, T0, A3);
    {
    const bool t = bne(ctx, V0, V1);
        move(ctx, S0, T0);
        PSX_BRANCH(t, 800138AC, 0x800138F4u);
    }
    // The chain ended without a fit.
PSX_LABEL(800138F4):
    PSX_BLOCK(800138F4, 5);
    // Each of the two failure paths picks its own address for A0 and joins the shared call at
    // 0x800139D4, after which V0 is set to 0 as the result.
    lui(ctx, A0, 0x8008);
    addiu(ctx, A0, A0, -0x5968);
    move(ctx, A1, ZERO);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800139D4);
    // The lowest vacant record (a1 runs one ahead of v1's record).
PSX_LABEL(80013908):
    PSX_BLOCK(80013908, 1);
    // The search starts at record 0 and takes any record whose state is 0, wherever it lies in the
    // table. Table position has no bearing on address order, which only the chain keeps.
    move(ctx, A1, ZERO);
PSX_LABEL(8001390C):
    PSX_BLOCK(8001390C, 3);
    slti(ctx, V0, A1, 512);
    {
    const bool t = beq(ctx, V0, ZERO);
        // The delay slot replaces the limit test's result with the state of V1's record, which the
        // next branch tests.
        lhu(ctx, V0, V1, 8);
        PSX_BRANCH(t, 800139AC, 0x80013918u);
    }
PSX_LABEL(80013918):
    PSX_BLOCK(80013918, 4);
    addiu(ctx, A1, A1, 1);
    addiu(ctx, V1, V1, 16);
    {
    const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001390C, 0x80013928u);
    }
    // Split: k = the remainder after n bytes, r = the used block.
PSX_LABEL(80013928):
    PSX_BLOCK(80013928, 27);
    // Undoes the last step of the search: with records 0 and 1 taken and 2 vacant, the loop leaves
    // A1 = 3, and the index wanted is 2.
    addiu(ctx, A1, A1, -1);
    sll(ctx, V1, A1, 4);
    lui(ctx, T0, 0x8009);
    addiu(ctx, T0, T0, -0x6C08);
    addu(ctx, V1, V1, T0);
    // The order matters from here: address, size and next index of S0's record are all read for
    // the remainder before its own size and next index are replaced. A free block of 100 bytes
    // asked for 32 becomes a used one of 32, followed by a free one of 68 at address + 32.
    lw(ctx, V0, S0, 0);
    nop(ctx);
    addu(ctx, V0, V0, S1);
    sw(ctx, 0x80013948u, V0, V1, 0);
    addiu(ctx, V0, ZERO, 1);
    sh(ctx, 0x80013950u, V0, V1, 8);
    lw(ctx, V0, S0, 4);
    nop(ctx);
    subu(ctx, V0, V0, S1);
    // An exact fit is split as well and leaves a free record of size 0. It therefore also needs a
    // vacant record, and a full table makes the request fail even if a block is large enough.
    sw(ctx, 0x80013960u, V0, V1, 4);
    lh(ctx, V0, S0, 10);
    nop(ctx);
    sh(ctx, 0x8001396Cu, V0, V1, 10);
    // The remainder took over the old next index above, so linking it behind the used block keeps
    // the chain in address order. The merge pass depends on this.
    sh(ctx, 0x80013970u, A1, S0, 10);
    sw(ctx, 0x80013974u, S1, S0, 4);
    addiu(ctx, V0, ZERO, 2);
    sh(ctx, 0x8001397Cu, V0, S0, 8);
    // The fill covers the rounded size, not the size asked for.
    lw(ctx, A0, S0, 0);
    move(ctx, A1, ZERO);
    move(ctx, A2, S1);
    jal(ctx, 0x8001398Cu);
    nop(ctx);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013994):
    PSX_BLOCK(80013994, 6);
    // The counter grows by the rounded size, the same amount the release takes off again.
    lw(ctx, V0, GP, 0x144);
    nop(ctx);
    addu(ctx, V0, V0, S1);
    sw(ctx, 0x800139A0u, V0, GP, 0x144);
    j(ctx);
    // The delay slot loads the block's address as the result, and the jump passes over the line
    // that sets V0 to 0.
    lw(ctx, V0, S0, 0);
    PSX_GOTO(800139E0);
    // No vacant record left (a1 = 512).
PSX_LABEL(800139AC):
    PSX_BLOCK(800139AC, 4);
    lui(ctx, A0, 0x8008);
    addiu(ctx, A0, A0, -0x59A4);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800139D4);
    // Words that no path reaches.
PSX_LABEL(800139BC):
    PSX_BLOCK(800139BC, 4);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
PSX_LABEL(800139CC):
    PSX_BLOCK(800139CC, 2);
    nop(ctx);
    nop(ctx);
PSX_LABEL(800139D4):
    PSX_BLOCK(800139D4, 2);
    jal(ctx, 0x800139D4u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(800139DC):
    PSX_BLOCK(800139DC, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(800139E0):
    PSX_BLOCK(800139E0, 6);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(800139F8, 0x4) {
    PSX_GAME_ENTRY(800139F8) {
        PSX_RESUME_DEFAULT(800139F8);
    }
    // Release entry word.
    PSX_BLOCK(800139F8, 1);
    // Loads the ready flag that the body tests first; callers therefore enter here.
    lbu(ctx, V0, GP, 8);
    PSX_FALLTHROUGH_GAME(800139FC);
}

PSX_GAME_ROUTINE(800139FC, 0xA0) {
    PSX_GAME_ENTRY(800139FC) {
        PSX_RESUME_AT(80013A10);
        PSX_RESUME_AT(80013A18);
        PSX_RESUME_AT(80013A28);
        PSX_RESUME_AT(80013A3C);
        PSX_RESUME_AT(80013A4C);
        PSX_RESUME_AT(80013A68);
        PSX_RESUME_AT(80013A70);
        PSX_RESUME_AT(80013A80);
        PSX_RESUME_AT(80013A88);
        PSX_RESUME_DEFAULT(800139FC);
    }
    // Release body (a0 = block address): the used block starting there becomes
    // free and the merge pass runs; any other address changes nothing.
    PSX_BLOCK(800139FC, 5);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80013A00u, S0, SP, 0x10);
    // Keeps the address in S0, as the initialisation call may overwrite A0.
    move(ctx, S0, A0);
    {
    const bool t = bne(ctx, V0, ZERO);
        sw(ctx, 0x80013A0Cu, RA, SP, 0x14);
        PSX_BRANCH(t, 80013A18, 0x80013A10u);
    }
PSX_LABEL(80013A10):
    PSX_BLOCK(80013A10, 2);
    jal(ctx, 0x80013A10u);
    nop(ctx);
    PSX_CALL(0x80013778u);
PSX_LABEL(80013A18):
    PSX_BLOCK(80013A18, 4);
    lui(ctx, A2, 0x8009);
    addiu(ctx, A2, A2, -0x6C08);
    addiu(ctx, A3, ZERO, -1);
    // V1 walks the chain from record 0, while A2 keeps the table's base for turning an index into
    // a record address and A3 the end marker.
    move(ctx, V1, A2);  // record 0
PSX_LABEL(80013A28):
    PSX_BLOCK(80013A28, 5);
    lhu(ctx, V0, V1, 8);
    nop(ctx);
    // The state is tested before the address, so a block that is already free cannot match:
    // releasing the same address twice finds nothing the second time and leaves the counter alone.
    andi(ctx, V0, V0, 2);
    {
    const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80013A70, 0x80013A3Cu);
    }
PSX_LABEL(80013A3C):
    PSX_BLOCK(80013A3C, 4);
    lw(ctx, V0, V1, 0);
    nop(ctx);
    {
    // Only the exact start address matches; an address inside a block walks on to the end of the
    // chain.
    const bool t = bne(ctx, V0, S0);
        nop(ctx);
        PSX_BRANCH(t, 80013A70, 0x80013A4Cu);
    }
    // Found: the counter lowered by its size, the block free, the merge pass.
PSX_LABEL(80013A4C):
    PSX_BLOCK(80013A4C, 7);
    lw(ctx, V0, GP, 0x144);
    // The size is read before the merge pass, which may enlarge this record or clear it when the
    // block before it is free.
    lw(ctx, A0, V1, 4);
    addiu(ctx, A1, ZERO, 1);
    sh(ctx, 0x80013A58u, A1, V1, 8);
    subu(ctx, V0, V0, A0);
    // The call goes to the merge pass's entry word, not its body, because V0 now holds the
    // counter. A counter of 0 would otherwise be taken for an unready heap. The delay slot stores
    // the counter before the pass begins.
    jal(ctx, 0x80013A60u);
    sw(ctx, 0x80013A64u, V0, GP, 0x144);
    PSX_CALL(0x80013C3Cu);
PSX_LABEL(80013A68):
    PSX_BLOCK(80013A68, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80013A88);
    // The next record of the chain, or the end.
PSX_LABEL(80013A70):
    PSX_BLOCK(80013A70, 4);
    lh(ctx, V0, V1, 10);
    nop(ctx);
    {
    // The comparison uses the plain index; the delay slot then multiplies it by 16, the record
    // size, for the step to the next record.
    const bool t = beq(ctx, V0, A3);
        sll(ctx, V0, V0, 4);
        PSX_BRANCH(t, 80013A88, 0x80013A80u);
    }
PSX_LABEL(80013A80):
    PSX_BLOCK(80013A80, 2);
    j(ctx);
    addu(ctx, V1, A2, V0);
    PSX_GOTO(80013A28);
PSX_LABEL(80013A88):
    PSX_BLOCK(80013A88, 5);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80013A9C, 0x4) {
    PSX_GAME_ENTRY(80013A9C) {
        PSX_RESUME_DEFAULT(80013A9C);
    }
    // Free total entry word.
    PSX_BLOCK(80013A9C, 1);
    // Loads the ready flag for the test at the start of the body.
    lbu(ctx, V0, GP, 8);
    PSX_FALLTHROUGH_GAME(80013AA0);
}

PSX_GAME_ROUTINE(80013AA0, 0x70) {
    PSX_GAME_ENTRY(80013AA0) {
        PSX_RESUME_AT(80013AAC);
        PSX_RESUME_AT(80013AB4);
        PSX_RESUME_AT(80013AC4);
        PSX_RESUME_AT(80013AD8);
        PSX_RESUME_AT(80013AE4);
        PSX_RESUME_AT(80013AF4);
        PSX_RESUME_AT(80013B00);
        PSX_RESUME_DEFAULT(80013AA0);
    }
    // Free total: the sum of the free blocks' sizes.
    PSX_BLOCK(80013AA0, 3);
    addiu(ctx, SP, SP, -0x18);
    {
    const bool t = bne(ctx, V0, ZERO);
        sw(ctx, 0x80013AA8u, RA, SP, 0x10);
        PSX_BRANCH(t, 80013AB4, 0x80013AACu);
    }
PSX_LABEL(80013AAC):
    PSX_BLOCK(80013AAC, 2);
    jal(ctx, 0x80013AACu);
    nop(ctx);
    PSX_CALL(0x80013778u);
PSX_LABEL(80013AB4):
    PSX_BLOCK(80013AB4, 4);
    // A0 gathers the sum, so a chain without a free block returns 0.
    move(ctx, A0, ZERO);
    lui(ctx, V1, 0x8009);
    addiu(ctx, V1, V1, -0x6C08);
    addiu(ctx, A1, ZERO, -1);
PSX_LABEL(80013AC4):
    PSX_BLOCK(80013AC4, 5);
    lhu(ctx, V0, V1, 8);
    nop(ctx);
    andi(ctx, V0, V0, 1);
    {
    const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80013AE4, 0x80013AD8u);
    }
PSX_LABEL(80013AD8):
    PSX_BLOCK(80013AD8, 3);
    lw(ctx, V0, V1, 4);
    nop(ctx);
    addu(ctx, A0, A0, V0);
PSX_LABEL(80013AE4):
    PSX_BLOCK(80013AE4, 4);
    // The next index has to be read before V1 is reused for the table's base, which the delay slot
    // completes on both paths.
    lh(ctx, V0, V1, 10);
    lui(ctx, V1, 0x8009);
    {
    const bool t = beq(ctx, V0, A1);
        addiu(ctx, V1, V1, -0x6C08);
        PSX_BRANCH(t, 80013B00, 0x80013AF4u);
    }
PSX_LABEL(80013AF4):
    PSX_BLOCK(80013AF4, 3);
    sll(ctx, V0, V0, 4);
    j(ctx);
    addu(ctx, V1, V1, V0);
    PSX_GOTO(80013AC4);
PSX_LABEL(80013B00):
    PSX_BLOCK(80013B00, 4);
    move(ctx, V0, A0);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80013B10, 0x38) {
    PSX_GAME_ENTRY(80013B10) {
        PSX_RESUME_AT(80013B30);
        PSX_RESUME_DEFAULT(80013B10);
    }
    // RAM in use: the used total plus the heap base's physical address.
    PSX_BLOCK(80013B10, 8);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80013B14u, RA, SP, 0x14);
    sw(ctx, 0x80013B18u, S0, SP, 0x10);
    // S0 receives the heap base less 0x80000000. With a base of 0x800A0000 and 0x1000 bytes used,
    // the result is 0xA0000 + 0x1000 = 0xA1000, so all RAM below the heap counts as in use.
    lui(ctx, S0, 0x8007);
    lw(ctx, S0, S0, 0x2500);
    lui(ctx, A0, 0x8000);
    // Enters at the entry word, which loads the ready flag, so this routine needs nothing in V0
    // from its caller. S0 is set in the delay slot and survives the call.
    jal(ctx, 0x80013B28u);
    subu(ctx, S0, S0, A0);
    PSX_CALL(0x80013B48u);
PSX_LABEL(80013B30):
    PSX_BLOCK(80013B30, 6);
    addu(ctx, V0, V0, S0);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80013B48, 0x4) {
    PSX_GAME_ENTRY(80013B48) {
        PSX_RESUME_DEFAULT(80013B48);
    }
    // Used total entry word.
    PSX_BLOCK(80013B48, 1);
    // Loads the ready flag that the body expects in V0.
    lbu(ctx, V0, GP, 8);
    PSX_FALLTHROUGH_GAME(80013B4C);
}

PSX_GAME_ROUTINE(80013B4C, 0x70) {
    PSX_GAME_ENTRY(80013B4C) {
        PSX_RESUME_AT(80013B58);
        PSX_RESUME_AT(80013B60);
        PSX_RESUME_AT(80013B70);
        PSX_RESUME_AT(80013B84);
        PSX_RESUME_AT(80013B90);
        PSX_RESUME_AT(80013BA0);
        PSX_RESUME_AT(80013BAC);
        PSX_RESUME_DEFAULT(80013B4C);
    }
    // Used total: the sum of the used blocks' sizes.
    PSX_BLOCK(80013B4C, 3);
    addiu(ctx, SP, SP, -0x18);
    {
    const bool t = bne(ctx, V0, ZERO);
        sw(ctx, 0x80013B54u, RA, SP, 0x10);
        PSX_BRANCH(t, 80013B60, 0x80013B58u);
    }
PSX_LABEL(80013B58):
    PSX_BLOCK(80013B58, 2);
    jal(ctx, 0x80013B58u);
    nop(ctx);
    PSX_CALL(0x80013778u);
PSX_LABEL(80013B60):
    PSX_BLOCK(80013B60, 4);
    // The sum is counted afresh from the chain. It agrees with the counter at gp+0x144 as
    // allocation and release keep it, since both use the rounded sizes held in the records.
    move(ctx, A0, ZERO);
    lui(ctx, V1, 0x8009);
    addiu(ctx, V1, V1, -0x6C08);
    addiu(ctx, A1, ZERO, -1);
PSX_LABEL(80013B70):
    PSX_BLOCK(80013B70, 5);
    lhu(ctx, V0, V1, 8);
    nop(ctx);
    // Bit 1 marks a used block; apart from this mask the walk is that of the free total.
    andi(ctx, V0, V0, 2);
    {
    const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80013B90, 0x80013B84u);
    }
PSX_LABEL(80013B84):
    PSX_BLOCK(80013B84, 3);
    lw(ctx, V0, V1, 4);
    nop(ctx);
    addu(ctx, A0, A0, V0);
PSX_LABEL(80013B90):
    PSX_BLOCK(80013B90, 4);
    lh(ctx, V0, V1, 10);
    lui(ctx, V1, 0x8009);
    {
    const bool t = beq(ctx, V0, A1);
        addiu(ctx, V1, V1, -0x6C08);
        PSX_BRANCH(t, 80013BAC, 0x80013BA0u);
    }
PSX_LABEL(80013BA0):
    PSX_BLOCK(80013BA0, 3);
    sll(ctx, V0, V0, 4);
    j(ctx);
    addu(ctx, V1, V1, V0);
    PSX_GOTO(80013B70);
PSX_LABEL(80013BAC):
    PSX_BLOCK(80013BAC, 4);
    move(ctx, V0, A0);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80013BC0, 0x7C) {
    PSX_GAME_ENTRY(80013BC0) {
        PSX_RESUME_AT(80013BCC);
        PSX_RESUME_AT(80013BD4);
        PSX_RESUME_AT(80013BE4);
        PSX_RESUME_AT(80013BF8);
        PSX_RESUME_AT(80013C0C);
        PSX_RESUME_AT(80013C10);
        PSX_RESUME_AT(80013C20);
        PSX_RESUME_AT(80013C2C);
        PSX_RESUME_DEFAULT(80013BC0);
    }
    // Largest free block (v0 = heap-ready flag): the greatest free size,
    // compared signed, from 0.
    PSX_BLOCK(80013BC0, 3);
    addiu(ctx, SP, SP, -0x18);
    {
    const bool t = bne(ctx, V0, ZERO);
        sw(ctx, 0x80013BC8u, RA, SP, 0x10);
        PSX_BRANCH(t, 80013BD4, 0x80013BCCu);
    }
PSX_LABEL(80013BCC):
    PSX_BLOCK(80013BCC, 2);
    jal(ctx, 0x80013BCCu);
    nop(ctx);
    PSX_CALL(0x80013778u);
PSX_LABEL(80013BD4):
    PSX_BLOCK(80013BD4, 4);
    // Starting from 0 makes 0 the answer when no block is free.
    move(ctx, A0, ZERO);
    lui(ctx, V1, 0x8009);
    addiu(ctx, V1, V1, -0x6C08);
    addiu(ctx, A1, ZERO, -1);
PSX_LABEL(80013BE4):
    PSX_BLOCK(80013BE4, 5);
    lhu(ctx, V0, V1, 8);
    nop(ctx);
    andi(ctx, V0, V0, 1);
    {
    const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80013C10, 0x80013BF8u);
    }
PSX_LABEL(80013BF8):
    PSX_BLOCK(80013BF8, 5);
    lw(ctx, V0, V1, 4);
    nop(ctx);
    // Strictly greater, so equal sizes change nothing. Free blocks of 40, 96 and 64 bytes take A0
    // from 0 to 40 and then to 96, where it stays.
    slt(ctx, A2, A0, V0);
    {
    const bool t = beq(ctx, A2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80013C10, 0x80013C0Cu);
    }
PSX_LABEL(80013C0C):
    PSX_BLOCK(80013C0C, 1);
    move(ctx, A0, V0);
PSX_LABEL(80013C10):
    PSX_BLOCK(80013C10, 4);
    lh(ctx, V0, V1, 10);
    lui(ctx, V1, 0x8009);
    {
    const bool t = beq(ctx, V0, A1);
        addiu(ctx, V1, V1, -0x6C08);
        PSX_BRANCH(t, 80013C2C, 0x80013C20u);
    }
PSX_LABEL(80013C20):
    PSX_BLOCK(80013C20, 3);
    sll(ctx, V0, V0, 4);
    j(ctx);
    addu(ctx, V1, V1, V0);
    PSX_GOTO(80013BE4);
PSX_LABEL(80013C2C):
    PSX_BLOCK(80013C2C, 4);
    // A request whose rounded size is not above this value finds a block, though allocation still
    // needs a vacant record for the split.
    move(ctx, V0, A0);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80013C3C, 0x4) {
    PSX_GAME_ENTRY(80013C3C) {
        PSX_RESUME_DEFAULT(80013C3C);
    }
    // Merge pass entry word.
    PSX_BLOCK(80013C3C, 1);
    // Loads the ready flag for the body. The release relies on this, as it arrives with another
    // value in V0.
    lbu(ctx, V0, GP, 8);
    PSX_FALLTHROUGH_GAME(80013C40);
}

PSX_GAME_ROUTINE(80013C40, 0xB8) {
    PSX_GAME_ENTRY(80013C40) {
        PSX_RESUME_AT(80013C54);
        PSX_RESUME_AT(80013C5C);
        PSX_RESUME_AT(80013C68);
        PSX_RESUME_AT(80013C7C);
        PSX_RESUME_AT(80013C8C);
        PSX_RESUME_AT(80013CA4);
        PSX_RESUME_AT(80013CC8);
        PSX_RESUME_AT(80013CD8);
        PSX_RESUME_AT(80013CE0);
        PSX_RESUME_DEFAULT(80013C40);
    }
    // Merge pass: walking from record 0, a free block absorbs a free successor
    // (whose record is cleared); the walk then moves past the absorbed one.
    // s1 holds the table's base, s0 the current record.
    PSX_BLOCK(80013C40, 5);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80013C44u, S0, SP, 0x10);
    sw(ctx, 0x80013C48u, RA, SP, 0x18);
    {
    const bool t = bne(ctx, V0, ZERO);
        sw(ctx, 0x80013C50u, S1, SP, 0x14);
        PSX_BRANCH(t, 80013C5C, 0x80013C54u);
    }
PSX_LABEL(80013C54):
    PSX_BLOCK(80013C54, 2);
    jal(ctx, 0x80013C54u);
    nop(ctx);
    PSX_CALL(0x80013778u);
PSX_LABEL(80013C5C):
    PSX_BLOCK(80013C5C, 3);
    lui(ctx, S1, 0x8009);
    addiu(ctx, S1, S1, -0x6C08);
    move(ctx, S0, S1);
PSX_LABEL(80013C68):
    PSX_BLOCK(80013C68, 5);
    lhu(ctx, V0, S0, 8);
    nop(ctx);
    andi(ctx, V0, V0, 1);
    {
    const bool t = beq(ctx, V0, ZERO);
        // The next index is loaded in the delay slot for the test that follows; on the other path
        // it is simply not used.
        lh(ctx, V1, S0, 10);
        PSX_BRANCH(t, 80013CC8, 0x80013C7Cu);
    }
PSX_LABEL(80013C7C):
    PSX_BLOCK(80013C7C, 4);
    addiu(ctx, V0, ZERO, -1);
    sll(ctx, T0, V1, 4);
    {
    // The last block has no successor to absorb. The index is compared before it could be used,
    // since -1 would point in front of the table.
    const bool t = beq(ctx, V1, V0);
        lui(ctx, A0, 0x8009);
        PSX_BRANCH(t, 80013CC8, 0x80013C8Cu);
    }
    // a0 = the following record; its flags read through the table's offset.
PSX_LABEL(80013C8C):
    PSX_BLOCK(80013C8C, 6);
    addu(ctx, A0, A0, T0);
    // The offset -0x6C00 is the table's -0x6C08 plus 8, the state field. The delay slot below then
    // finishes A0 as the successor's record address.
    lhu(ctx, V0, A0, -0x6C00);
    nop(ctx);
    andi(ctx, V0, V0, 1);
    {
    const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, A0, A0, -0x6C08);
        PSX_BRANCH(t, 80013CC8, 0x80013CA4u);
    }
PSX_LABEL(80013CA4):
    PSX_BLOCK(80013CA4, 9);
    // No address comparison is needed: the chain is in address order without gaps, so a successor
    // starts where this block ends and adding the sizes is enough.
    lw(ctx, V0, S0, 4);
    lw(ctx, V1, A0, 4);
    // The successor's next index is read before its record is cleared and moved into this one, or
    // the rest of the chain would be lost.
    lh(ctx, A2, A0, 10);
    addu(ctx, V0, V0, V1);
    sw(ctx, 0x80013CB4u, V0, S0, 4);
    sh(ctx, 0x80013CB8u, A2, S0, 10);
    // Clearing sets the state to 0, which makes the record vacant and lets allocation use it for a
    // later split. A0 already holds its address.
    move(ctx, A1, ZERO);
    jal(ctx, 0x80013CC0u);
    addiu(ctx, A2, ZERO, 16);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013CC8):
    PSX_BLOCK(80013CC8, 4);
    // Reads the index again, as a merge has just changed it. Three free neighbours of 32, 16 and
    // 64 bytes leave one pass as 48 and 64, and the next pass joins those two.
    lh(ctx, V0, S0, 10);
    addiu(ctx, V1, ZERO, -1);
    {
    const bool t = beq(ctx, V0, V1);
        sll(ctx, V0, V0, 4);
        PSX_BRANCH(t, 80013CE0, 0x80013CD8u);
    }
PSX_LABEL(80013CD8):
    PSX_BLOCK(80013CD8, 2);
    j(ctx);
    // S1 keeps the table's base across the clear calls, so the step needs only the index times 16.
    addu(ctx, S0, S1, V0);
    PSX_GOTO(80013C68);
PSX_LABEL(80013CE0):
    PSX_BLOCK(80013CE0, 6);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
