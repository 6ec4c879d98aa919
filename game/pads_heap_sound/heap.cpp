// The game's heap: 512 block records over the RAM between the BSS end and the
// stack reserve; first-fit allocation with splitting, release with merging of
// free neighbours, and the free, used, RAM-in-use and largest-block queries.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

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
    lui(ctx, V0, 0x8007);
    lw(ctx, S2, V0, 0x2500);  // heap base word
    lw(ctx, V1, GP, 0);       // stack reserve
    lw(ctx, V0, GP, 4);       // top of memory
    lui(ctx, A0, 0x8000);
    subu(ctx, V1, V1, A0);
    subu(ctx, V0, V0, V1);
    subu(ctx, S3, V0, S2);    // heap size
    lui(ctx, S1, 0x8009);
    addiu(ctx, S1, S1, -0x6C08);  // record table
    move(ctx, S0, ZERO);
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
    sw(ctx, 0x8001380Cu, S2, S1, 0);   // record 0: address
    sw(ctx, 0x80013810u, S3, S1, 4);   // size
    addiu(ctx, V0, ZERO, 1);
    sh(ctx, 0x80013818u, V0, S1, 8);   // free
    addiu(ctx, V1, ZERO, -1);
    sh(ctx, 0x80013820u, V1, S1, 10);  // end of the chain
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
    lbu(ctx, V0, GP, 8);
    PSX_FALLTHROUGH_GAME(80013870);
}

PSX_GAME_ROUTINE(80013870, 0x188) {
    PSX_GAME_ENTRY(80013870) {
        PSX_RESUME_AT(80013888);
        PSX_RESUME_AT(80013890);
        PSX_RESUME_AT(800138AC);
        PSX_RESUME_AT(800138B0);
        PSX_RESUME_AT(800138C4);
        PSX_RESUME_AT(800138D8);
        PSX_RESUME_AT(800138E8);
        PSX_RESUME_AT(800138F0);
        PSX_RESUME_AT(80013908);
        PSX_RESUME_AT(80013910);
        PSX_RESUME_AT(80013920);
        PSX_RESUME_AT(80013930);
        PSX_RESUME_AT(8001393C);
        PSX_RESUME_AT(80013994);
        PSX_RESUME_AT(800139B0);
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
    andi(ctx, V0, S1, 3);
    addiu(ctx, V1, ZERO, 4);
    subu(ctx, V1, V1, V0);
    andi(ctx, V1, V1, 3);
    addu(ctx, S1, S1, V1);   // n
    lui(ctx, A2, 0x8009);
    addiu(ctx, A2, A2, -0x6C08);
PSX_LABEL(800138AC):
    PSX_BLOCK(800138AC, 1);
    move(ctx, S0, A2);       // record 0
PSX_LABEL(800138B0):
    PSX_BLOCK(800138B0, 5);
    lhu(ctx, V0, S0, 8);
    nop(ctx);
    andi(ctx, V0, V0, 1);
    {
    const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800138D8, 0x800138C4u);
    }
PSX_LABEL(800138C4):
    PSX_BLOCK(800138C4, 5);
    lw(ctx, V0, S0, 4);
    nop(ctx);
    sltu(ctx, V0, V0, S1);
    {
    const bool t = beq(ctx, V0, ZERO);
        move(ctx, A1, ZERO);
        PSX_BRANCH(t, 80013908, 0x800138D8u);
    }
PSX_LABEL(800138D8):
    PSX_BLOCK(800138D8, 4);
    lh(ctx, V0, S0, 10);
    addiu(ctx, V1, ZERO, -1);
    {
    const bool t = beq(ctx, V0, V1);
        sll(ctx, V0, V0, 4);
        PSX_BRANCH(t, 800139CC, 0x800138E8u);
    }
PSX_LABEL(800138E8):
    PSX_BLOCK(800138E8, 2);
    j(ctx);
    addu(ctx, S0, V0, A2);
    PSX_GOTO(800138B0);
PSX_LABEL(800138F0):
    PSX_BLOCK(800138F0, 6);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    // The lowest vacant record.
PSX_LABEL(80013908):
    PSX_BLOCK(80013908, 2);
    move(ctx, A1, ZERO);
    move(ctx, V1, A2);
PSX_LABEL(80013910):
    PSX_BLOCK(80013910, 4);
    lhu(ctx, V0, V1, 8);
    nop(ctx);
    {
    const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001393C, 0x80013920u);
    }
PSX_LABEL(80013920):
    PSX_BLOCK(80013920, 4);
    addiu(ctx, A1, A1, 1);
    slti(ctx, V0, A1, 512);
    {
    const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V1, V1, 16);
        PSX_BRANCH(t, 80013910, 0x80013930u);
    }
PSX_LABEL(80013930):
    PSX_BLOCK(80013930, 3);
    lui(ctx, A0, 0x8008);
    j(ctx);
    addiu(ctx, A0, A0, -0x59A4);
    PSX_GOTO(800139D4);
    // Split: k = the remainder after n bytes, r = the used block.
PSX_LABEL(8001393C):
    PSX_BLOCK(8001393C, 22);
    lw(ctx, V0, S0, 0);
    nop(ctx);
    addu(ctx, V0, V0, S1);
    sw(ctx, 0x80013948u, V0, V1, 0);
    addiu(ctx, V0, ZERO, 1);
    sh(ctx, 0x80013950u, V0, V1, 8);
    lw(ctx, V0, S0, 4);
    nop(ctx);
    subu(ctx, V0, V0, S1);
    sw(ctx, 0x80013960u, V0, V1, 4);
    lh(ctx, V0, S0, 10);
    nop(ctx);
    sh(ctx, 0x8001396Cu, V0, V1, 10);
    sh(ctx, 0x80013970u, A1, S0, 10);
    sw(ctx, 0x80013974u, S1, S0, 4);
    addiu(ctx, V0, ZERO, 2);
    sh(ctx, 0x8001397Cu, V0, S0, 8);
    nop(ctx);
    lw(ctx, A0, S0, 0);
    move(ctx, A1, ZERO);
    jal(ctx, 0x8001398Cu);
    move(ctx, A2, S1);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013994):
    PSX_BLOCK(80013994, 7);
    lw(ctx, V0, GP, 0x144);
    nop(ctx);
    addu(ctx, V0, V0, S1);
    sw(ctx, 0x800139A0u, V0, GP, 0x144);
    lw(ctx, V0, S0, 0);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800139E0);
PSX_LABEL(800139B0):
    PSX_BLOCK(800139B0, 7);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
PSX_LABEL(800139CC):
    PSX_BLOCK(800139CC, 2);
    lui(ctx, A0, 0x8008);
    addiu(ctx, A0, A0, -0x5968);
PSX_LABEL(800139D4):
    PSX_BLOCK(800139D4, 2);
    jal(ctx, 0x800139D4u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(800139DC):
    PSX_BLOCK(800139DC, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(800139E0):
    PSX_BLOCK(800139E0, 5);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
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
    lbu(ctx, V0, GP, 8);
    PSX_FALLTHROUGH_GAME(800139FC);
}

PSX_GAME_ROUTINE(800139FC, 0xA0) {
    PSX_GAME_ENTRY(800139FC) {
        PSX_RESUME_AT(80013A10);
        PSX_RESUME_AT(80013A18);
        PSX_RESUME_AT(80013A20);
        PSX_RESUME_AT(80013A34);
        PSX_RESUME_AT(80013A44);
        PSX_RESUME_AT(80013A68);
        PSX_RESUME_AT(80013A78);
        PSX_RESUME_AT(80013A88);
        PSX_RESUME_DEFAULT(800139FC);
    }
    // Release body (a0 = block address): the used block starting there becomes
    // free and the merge pass runs; any other address changes nothing.
    PSX_BLOCK(800139FC, 5);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80013A00u, S0, SP, 0x10);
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
    PSX_BLOCK(80013A18, 2);
    lui(ctx, V1, 0x8009);
    addiu(ctx, V1, V1, -0x6C08);
PSX_LABEL(80013A20):
    PSX_BLOCK(80013A20, 5);
    lhu(ctx, V0, V1, 8);
    nop(ctx);
    andi(ctx, V0, V0, 2);
    {
    const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80013A78, 0x80013A34u);
    }
PSX_LABEL(80013A34):
    PSX_BLOCK(80013A34, 4);
    lw(ctx, V0, V1, 0);
    nop(ctx);
    {
    const bool t = bne(ctx, V0, S0);
        nop(ctx);
        PSX_BRANCH(t, 80013A78, 0x80013A44u);
    }
PSX_LABEL(80013A44):
    PSX_BLOCK(80013A44, 9);
    lw(ctx, V0, GP, 0x144);
    lw(ctx, A0, V1, 4);
    nop(ctx);
    addiu(ctx, A1, ZERO, 1);
    nop(ctx);
    sh(ctx, 0x80013A58u, A1, V1, 8);
    subu(ctx, V0, V0, A0);
    jal(ctx, 0x80013A60u);
    sw(ctx, 0x80013A64u, V0, GP, 0x144);
    PSX_CALL(0x80013C3Cu);
PSX_LABEL(80013A68):
    PSX_BLOCK(80013A68, 4);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80013A78):
    PSX_BLOCK(80013A78, 4);
    lh(ctx, V0, V1, 10);
    addiu(ctx, A0, ZERO, -1);
    {
    const bool t = beq(ctx, V0, A0);
        sll(ctx, V0, V0, 4);
        PSX_BRANCH(t, 80013A68, 0x80013A88u);
    }
PSX_LABEL(80013A88):
    PSX_BLOCK(80013A88, 4);
    lui(ctx, V1, 0x8009);
    addiu(ctx, V1, V1, -0x6C08);
    j(ctx);
    addu(ctx, V1, V1, V0);
    PSX_GOTO(80013A20);
}

PSX_GAME_ROUTINE(80013A9C, 0x4) {
    PSX_GAME_ENTRY(80013A9C) {
        PSX_RESUME_DEFAULT(80013A9C);
    }
    // Free total entry word.
    PSX_BLOCK(80013A9C, 1);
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
    lui(ctx, S0, 0x8007);
    lw(ctx, S0, S0, 0x2500);
    lui(ctx, A0, 0x8000);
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
    move(ctx, A0, ZERO);
    lui(ctx, V1, 0x8009);
    addiu(ctx, V1, V1, -0x6C08);
    addiu(ctx, A1, ZERO, -1);
PSX_LABEL(80013B70):
    PSX_BLOCK(80013B70, 5);
    lhu(ctx, V0, V1, 8);
    nop(ctx);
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
    lbu(ctx, V0, GP, 8);
    PSX_FALLTHROUGH_GAME(80013C40);
}

PSX_GAME_ROUTINE(80013C40, 0xB8) {
    PSX_GAME_ENTRY(80013C40) {
        PSX_RESUME_AT(80013C54);
        PSX_RESUME_AT(80013C5C);
        PSX_RESUME_AT(80013C64);
        PSX_RESUME_AT(80013C78);
        PSX_RESUME_AT(80013C84);
        PSX_RESUME_AT(80013CA4);
        PSX_RESUME_AT(80013CC8);
        PSX_RESUME_AT(80013CD8);
        PSX_RESUME_AT(80013CE8);
        PSX_RESUME_DEFAULT(80013C40);
    }
    // Merge pass: walking from record 0, a free block absorbs a free successor
    // (whose record is cleared); the walk then moves past the absorbed one.
    PSX_BLOCK(80013C40, 5);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80013C44u, S0, SP, 0x10);
    sw(ctx, 0x80013C48u, RA, SP, 0x14);
    {
    const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80013C5C, 0x80013C54u);
    }
PSX_LABEL(80013C54):
    PSX_BLOCK(80013C54, 2);
    jal(ctx, 0x80013C54u);
    nop(ctx);
    PSX_CALL(0x80013778u);
PSX_LABEL(80013C5C):
    PSX_BLOCK(80013C5C, 2);
    lui(ctx, S0, 0x8009);
    addiu(ctx, S0, S0, -0x6C08);
PSX_LABEL(80013C64):
    PSX_BLOCK(80013C64, 5);
    lhu(ctx, V0, S0, 8);
    nop(ctx);
    andi(ctx, V0, V0, 1);
    {
    const bool t = beq(ctx, V0, ZERO);
        lh(ctx, V1, S0, 10);
        PSX_BRANCH(t, 80013CC8, 0x80013C78u);
    }
PSX_LABEL(80013C78):
    PSX_BLOCK(80013C78, 3);
    addiu(ctx, V0, ZERO, -1);
    {
    const bool t = beq(ctx, V1, V0);
        sll(ctx, V1, V1, 4);
        PSX_BRANCH(t, 80013CC8, 0x80013C84u);
    }
PSX_LABEL(80013C84):
    PSX_BLOCK(80013C84, 8);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -0x6C08);
    addu(ctx, A0, A0, V1);
    lhu(ctx, V0, A0, 8);
    nop(ctx);
    andi(ctx, V0, V0, 1);
    {
    const bool t = beq(ctx, V0, ZERO);
        move(ctx, A1, ZERO);
        PSX_BRANCH(t, 80013CC8, 0x80013CA4u);
    }
PSX_LABEL(80013CA4):
    PSX_BLOCK(80013CA4, 9);
    lw(ctx, V0, S0, 4);
    lw(ctx, V1, A0, 4);
    lh(ctx, A2, A0, 10);
    addu(ctx, V0, V0, V1);
    sw(ctx, 0x80013CB4u, V0, S0, 4);
    sh(ctx, 0x80013CB8u, A2, S0, 10);
    nop(ctx);
    jal(ctx, 0x80013CC0u);
    addiu(ctx, A2, ZERO, 16);
    PSX_CALL(0x8002785Cu);
PSX_LABEL(80013CC8):
    PSX_BLOCK(80013CC8, 4);
    lh(ctx, V0, S0, 10);
    addiu(ctx, V1, ZERO, -1);
    {
    const bool t = beq(ctx, V0, V1);
        sll(ctx, V0, V0, 4);
        PSX_BRANCH(t, 80013CE8, 0x80013CD8u);
    }
PSX_LABEL(80013CD8):
    PSX_BLOCK(80013CD8, 4);
    lui(ctx, S0, 0x8009);
    addiu(ctx, S0, S0, -0x6C08);
    j(ctx);
    addu(ctx, S0, S0, V0);
    PSX_GOTO(80013C64);
PSX_LABEL(80013CE8):
    PSX_BLOCK(80013CE8, 4);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

