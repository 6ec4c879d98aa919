// Threads: the process block (words 0x108/0x10C of the table of tables) and the
// thread table (0x110/0x114) of 192-byte ThreadControlBlocks, status 0x1000
// free and 0x4000 in use. Set-up, find free, open, close and change (SYSCALL
// 3, which the core performs). ROM code 0xBFC06728-0xBFC0694B.
//
// A set-up count of 0 makes one block (block 0 must exist to run); close of an
// index past the thread count writes nothing.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kPrint = 0xBFC04F64u;
}  // namespace

// Set-up: a0 = process count, a1 = thread count. Prints the count through
// the print routine, takes both tables from B(00h), frees every block, runs
// block 0. v0 = 4 x processes + 192 x threads, or 0 when an allocation fails.
// The size and address words are stored through r0; s1 keeps its frame slot.
// The process words are cleared by a pointer that runs to 4 x count past the
// block; the thread blocks by index, with the signed test after each pass
// (block 0, the first, is marked in use after the loop in any case). The names
// of block 0 and of both tables go out between the two loops.
PSX_BIOS_ROUTINE(1FC06728, 0x10C) {
    PSX_BIOS_ENTRY(1FC06728) {
        PSX_RESUME_AT(BFC06768);
        PSX_RESUME_AT(BFC0677C);
        PSX_RESUME_AT(BFC06784);
        PSX_RESUME_AT(BFC06788);
        PSX_RESUME_AT(BFC067AC);
        PSX_RESUME_AT(BFC067C8);
        PSX_RESUME_AT(BFC067D0);
        PSX_RESUME_AT(BFC067D4);
        PSX_RESUME_AT(BFC067E0);
        PSX_RESUME_AT(BFC067E8);
        PSX_RESUME_AT(BFC067F4);
        PSX_RESUME_AT(BFC06810);
        PSX_RESUME_AT(BFC06824);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC06728, 16);
    addiu(ctx, SP, SP, -0x38);                   // BFC06728
    sw(ctx, 0xBFC0672Cu, S3, SP, 0x28);
    sw(ctx, 0xBFC06730u, S2, SP, 0x24);
    sw(ctx, 0xBFC06734u, S0, SP, 0x1C);
    sw(ctx, 0xBFC06738u, S1, SP, 0x20);
    sw(ctx, 0xBFC0673Cu, S4, SP, 0x2C);
    sw(ctx, 0xBFC06740u, S5, SP, 0x30);
    sw(ctx, 0xBFC06744u, RA, SP, 0x34);
    move(ctx, S3, A0);
    sltiu(ctx, T0, A1, 1);                       // a count of 0 makes one block
    addu(ctx, S2, A1, T0);
    sll(ctx, S0, S3, 2);
    lui(ctx, A0, 0xBFC1);
    addiu(ctx, A0, A0, (s32)0x9A78 - 0x10000);   // 0xBFC09A78, the set-up text
    jal(ctx, 0xBFC06760u);                       // print
    move(ctx, A1, S2);
    PSX_CALL(kPrint);
PSX_LABEL(BFC06768):
    PSX_BIOS_BLOCK(BFC06768, 5);
    sw(ctx, 0xBFC06768u, S0, ZERO, 0x10C);       // process block size
    li(ctx, S5, 0xB0);
    move(ctx, A0, S0);
    {
        const u32 t = jalr(ctx, 0xBFC06774u, RA, S5);  // B(00h)
        li(ctx, T1, 0);
        PSX_CALL(t);
    }
PSX_LABEL(BFC0677C):
    PSX_BIOS_BLOCK(BFC0677C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        move(ctx, S4, V0);                       // the process block
        PSX_BRANCH(t, BFC067AC, 0xBFC06784u);
    }
PSX_LABEL(BFC06784):                             // an allocation failed: 0
    PSX_BIOS_BLOCK(BFC06784, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(BFC06788):
    PSX_BIOS_BLOCK(BFC06788, 9);
    lw(ctx, RA, SP, 0x34);
    lw(ctx, S5, SP, 0x30);
    lw(ctx, S4, SP, 0x2C);
    lw(ctx, S3, SP, 0x28);
    lw(ctx, S2, SP, 0x24);
    lw(ctx, S1, SP, 0x20);
    lw(ctx, S0, SP, 0x1C);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x38);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC067AC):
    PSX_BIOS_BLOCK(BFC067AC, 7);
    sll(ctx, A0, S2, 1);                         // ((n x 2) + n) << 6
    addu(ctx, A0, A0, S2);
    sll(ctx, A0, A0, 6);
    sw(ctx, 0xBFC067B8u, A0, ZERO, 0x114);       // thread table size
    sw(ctx, 0xBFC067BCu, A0, SP, 0x10);
    {
        const u32 t = jalr(ctx, 0xBFC067C0u, RA, S5);  // B(00h)
        li(ctx, T1, 0);
        PSX_CALL(t);
    }
PSX_LABEL(BFC067C8):
    PSX_BIOS_BLOCK(BFC067C8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);       // v0 = the thread table from here on
        addu(ctx, T3, S4, S0);                   // the end of the process block
        PSX_BRANCH(t, BFC06784, 0xBFC067D0u);
    }
PSX_LABEL(BFC067D0):
    PSX_BIOS_BLOCK(BFC067D0, 1);
    move(ctx, A0, S4);
PSX_LABEL(BFC067D4):                             // every process word 0
    PSX_BIOS_BLOCK(BFC067D4, 3);
    sltu(ctx, T0, A0, T3);
    {
        const bool t = beq(ctx, T0, ZERO);
        addiu(ctx, A0, A0, 4);
        PSX_BRANCH(t, BFC06824, 0xBFC067E0u);
    }
PSX_LABEL(BFC067E0):
    PSX_BIOS_BLOCK(BFC067E0, 2);
    j(ctx);
    sw(ctx, 0xBFC067E4u, ZERO, A0, -4);
    PSX_GOTO(BFC067D4);
PSX_LABEL(BFC067E8):                             // every thread block free
    PSX_BIOS_BLOCK(BFC067E8, 3);
    move(ctx, V1, ZERO);                         // j
    move(ctx, T4, ZERO);                         // 3 x j
    li(ctx, T2, 0x1000);
PSX_LABEL(BFC067F4):
    PSX_BIOS_BLOCK(BFC067F4, 7);
    sll(ctx, T0, T4, 6);                         // block j at table + (3 x j) << 6
    addu(ctx, T0, T0, V0);
    addiu(ctx, T4, T4, 3);
    addiu(ctx, V1, V1, 1);
    slt(ctx, T1, V1, S2);
    {
        const bool t = bne(ctx, T1, ZERO);
        sw(ctx, 0xBFC0680Cu, T2, T0, 0);
        PSX_BRANCH(t, BFC067F4, 0xBFC06810u);
    }
PSX_LABEL(BFC06810):
    PSX_BIOS_BLOCK(BFC06810, 5);
    li(ctx, T0, 0x4000);
    sw(ctx, 0xBFC06814u, T0, V0, 0);             // block 0 in use
    lw(ctx, V0, SP, 0x10);
    j(ctx);
    addu(ctx, V0, V0, S0);
    PSX_GOTO(BFC06788);
PSX_LABEL(BFC06824):                             // block 0 running; both tables named
    PSX_BIOS_BLOCK(BFC06824, 4);
    sw(ctx, 0xBFC06824u, V0, S4, 0);
    sw(ctx, 0xBFC06828u, V0, ZERO, 0x110);
    j(ctx);
    sw(ctx, 0xBFC06830u, S4, ZERO, 0x108);
    PSX_GOTO(BFC067E8);
}

// Find free: the lowest index with status 0x1000, or -1. Changes v0, v1, a0,
// a1, hi and lo only.
PSX_BIOS_ROUTINE(1FC06834, 0x58) {
    PSX_BIOS_ENTRY(1FC06834) {
        PSX_RESUME_AT(BFC0684C);
        PSX_RESUME_AT(BFC06850);
        PSX_RESUME_AT(BFC0685C);
        PSX_RESUME_AT(BFC06868);
        PSX_RESUME_AT(BFC0686C);
        PSX_RESUME_AT(BFC06874);
        PSX_RESUME_AT(BFC06884);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC06834, 6);
    lw(ctx, A0, ZERO, 0x114);                    // BFC06834 the table's size
    addiu(ctx, V1, ZERO, 192);                   // BFC06838
    lw(ctx, A1, ZERO, 0x110);                    // BFC0683C p
    move(ctx, V0, ZERO);                         // BFC06840 i
    {
        const bool t = bne(ctx, V1, ZERO);       // BFC06844 divide-by-zero trap
        divu(ctx, A0, V1);                       // BFC06848 the count to LO
        PSX_BRANCH(t, BFC06850, 0xBFC0684Cu);
    }
PSX_LABEL(BFC0684C):
    PSX_BIOS_BLOCK(BFC0684C, 1);
    break_bios(ctx, 0xBFC0684Cu, 7);             // BFC0684C
PSX_LABEL(BFC06850):
    PSX_BIOS_BLOCK(BFC06850, 3);
    mflo(ctx, A0);                               // BFC06850 the count, every pass
    {
        const bool t = beq(ctx, V0, A0);         // BFC06854 none free
        lw(ctx, V1, A1, 0);                      // BFC06858 status
        PSX_BRANCH(t, BFC06874, 0xBFC0685Cu);
    }
PSX_LABEL(BFC0685C):
    PSX_BIOS_BLOCK(BFC0685C, 3);
    addiu(ctx, A0, ZERO, 0x1000);                // BFC0685C
    {
        const bool t = beq(ctx, V1, A0);         // BFC06860 free: i
        nop(ctx);                                // BFC06864
        PSX_BRANCH(t, BFC06884, 0xBFC06868u);
    }
PSX_LABEL(BFC06868):
    PSX_BIOS_BLOCK(BFC06868, 1);
    addiu(ctx, A1, A1, 192);                     // BFC06868
PSX_LABEL(BFC0686C):
    PSX_BIOS_BLOCK(BFC0686C, 2);
    j(ctx);                                      // BFC0686C
    addiu(ctx, V0, V0, 1);                       // BFC06870
    PSX_GOTO(BFC06850);
PSX_LABEL(BFC06874):
    PSX_BIOS_BLOCK(BFC06874, 4);
    lui(ctx, V0, 0xFFFF);                        // BFC06874 -1
    ori(ctx, V0, V0, 0xFFFF);                    // BFC06878
    {
        const u32 t = jr(ctx, RA);               // BFC0687C
        nop(ctx);                                // BFC06880
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC06884):
    PSX_BIOS_BLOCK(BFC06884, 2);
    {
        const u32 t = jr(ctx, RA);               // BFC06884
        nop(ctx);                                // BFC06888
        PSX_JUMP_TO(t);
    }
}

// Open: a0 entry, a1 stack pointer, a2 global pointer; 0xFF000000 | index, or
// -1 when no block is free.
PSX_BIOS_ROUTINE(1FC0688C, 0x6C) {
    PSX_BIOS_ENTRY(1FC0688C) {
        PSX_RESUME_AT(BFC068A0);
        PSX_RESUME_AT(BFC068AC);
        PSX_RESUME_AT(BFC068E8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0688C, 5);
    addiu(ctx, SP, SP, -0x18);                   // BFC0688C
    sw(ctx, 0xBFC06890u, RA, SP, 0x14);
    move(ctx, T1, A0);
    jal(ctx, 0xBFC06898u);                       // find free
    move(ctx, T0, A1);
    PSX_CALL(0xBFC06834u);
PSX_LABEL(BFC068A0):
    PSX_BIOS_BLOCK(BFC068A0, 3);
    li(ctx, V1, -1);
    {
        const bool t = beq(ctx, V0, V1);         // none free: -1
        nop(ctx);
        PSX_BRANCH(t, BFC068E8, 0xBFC068ACu);
    }
PSX_LABEL(BFC068AC):
    PSX_BIOS_BLOCK(BFC068AC, 15);
    sll(ctx, V1, V0, 1);                         // ((i x 2) + i) << 6
    addu(ctx, V1, V1, V0);
    sll(ctx, V1, V1, 6);
    lw(ctx, A0, ZERO, 0x110);
    addu(ctx, V1, V1, A0);
    li(ctx, A0, 0x4000);
    sw(ctx, 0xBFC068C4u, A0, V1, 0x00);          // status
    li(ctx, A0, 0x1000);
    sw(ctx, 0xBFC068CCu, A0, V1, 0x04);          // auxStatus
    sw(ctx, 0xBFC068D0u, T0, V1, 0x7C);          // sp
    sw(ctx, 0xBFC068D4u, T0, V1, 0x80);          // fp
    sw(ctx, 0xBFC068D8u, T1, V1, 0x88);          // EPC = entry
    sw(ctx, 0xBFC068DCu, A2, V1, 0x78);          // gp
    lui(ctx, V1, 0xFF00);
    or_(ctx, V0, V0, V1);
PSX_LABEL(BFC068E8):
    PSX_BIOS_BLOCK(BFC068E8, 4);
    lw(ctx, RA, SP, 0x14);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x0E);

// Close: a0 handle (low 16 bits the index); the block is freed; v0 = 1.
PSX_BIOS_ROUTINE(1FC068F8, 0x2C) {
    PSX_BIOS_ENTRY(1FC068F8) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC068F8, 11);
    andi(ctx, A0, A0, 0xFFFF);                   // BFC068F8
    sll(ctx, V1, A0, 1);
    addu(ctx, V1, V1, A0);
    sll(ctx, V1, V1, 6);
    lw(ctx, V0, ZERO, 0x110);
    addu(ctx, V1, V1, V0);
    lw(ctx, V0, ZERO, 0x114);
    li(ctx, A1, 0x1000);
    // An index past the thread count names no block: nothing is written.
    if (ctx->gpr[A0] < ctx->gpr[V0] / 192u) sw(ctx, 0xBFC06918u, A1, V1, 0);
    else psx_cyc_step(ctx, 0);
    {
        const u32 t = jr(ctx, RA);
        li(ctx, V0, 1);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x0F);

// Change thread: a0 handle; SYSCALL 3 with a1 = the target block. v0 as the
// SYSCALL leaves it (192 x index when nothing changes hands).
PSX_BIOS_ROUTINE(1FC06924, 0x28) {
    PSX_BIOS_ENTRY(1FC06924) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06924, 10);
    andi(ctx, A0, A0, 0xFFFF);                   // BFC06924
    lw(ctx, A1, ZERO, 0x110);
    sll(ctx, V0, A0, 1);
    addu(ctx, V0, V0, A0);
    sll(ctx, V0, V0, 6);
    addu(ctx, A1, A1, V0);
    li(ctx, A0, 3);
    PSX_BIOS_SYSCALL(0xBFC06940u);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x10);
