// Memory-card frames and chains: the frame checksum and its test, the two
// commit selectors, the block mapping, the broken-sector lookup and the
// block-chain check. Leaf routines: arguments in a0-a2, result in v0.
//
// Per-port words: directory cache 0x4E28 + 0x1E0 p (15 entries of 32 bytes:
// state word, size word, link halfword at +8, name at +10), broken-sector
// list 0x4C88 + 80 p (20 words). A port index other than 0 or 1, an entry index
// outside 0-14 and a link other than -1 and 0-14 are never used to index them:
// such a link ends the chain.
#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Frame checksum: byte 127 = XOR of bytes 0-126 of the frame at a0.
PSX_BIOS_ROUTINE(1FC0039C, 0x28) {
    PSX_BIOS_ENTRY(1FC0039C) {
        PSX_RESUME_AT(BFC003A8);
        PSX_RESUME_AT(BFC003BC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0039C, 3);
    move(ctx, V0, ZERO);                        // x
    move(ctx, V1, A0);                          // cursor
    addiu(ctx, T0, A0, 127);                    // end
PSX_LABEL(BFC003A8):
    PSX_BIOS_BLOCK(BFC003A8, 5);
    lbu(ctx, T1, V1, 0);
    addiu(ctx, V1, V1, 1);
    xor_(ctx, V0, V0, T1);
    {
        const bool t = bne(ctx, V1, T0);
        nop(ctx);
        PSX_BRANCH(t, BFC003A8, 0xBFC003BCu);
    }
PSX_LABEL(BFC003BC):
    PSX_BIOS_BLOCK(BFC003BC, 2);
    {
        const u32 t = jr(ctx, RA);
        sb(ctx, 0xBFC003C0u, V0, A0, 127);
        PSX_JUMP_TO(t);
    }
}

// Checksum test: 1 when byte 127 equals the XOR of bytes 0-126, else 0.
PSX_BIOS_ROUTINE(1FC003C4, 0x34) {
    PSX_BIOS_ENTRY(1FC003C4) {
        PSX_RESUME_AT(BFC003D0);
        PSX_RESUME_AT(BFC003E4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC003C4, 3);
    move(ctx, V0, ZERO);
    move(ctx, V1, A0);
    addiu(ctx, T0, A0, 127);
PSX_LABEL(BFC003D0):
    PSX_BIOS_BLOCK(BFC003D0, 5);
    lbu(ctx, T1, V1, 0);
    addiu(ctx, V1, V1, 1);
    xor_(ctx, V0, V0, T1);
    {
        const bool t = bne(ctx, V1, T0);
        nop(ctx);
        PSX_BRANCH(t, BFC003D0, 0xBFC003E4u);
    }
PSX_LABEL(BFC003E4):
    PSX_BIOS_BLOCK(BFC003E4, 4);
    lbu(ctx, T1, A0, 127);
    xor_(ctx, V0, V0, T1);
    {
        const u32 t = jr(ctx, RA);
        sltiu(ctx, V0, V0, 1);
        PSX_JUMP_TO(t);
    }
}

// Block-chain check (a0 port index, a1 entry index): a first entry (0x51 or
// 0xA1) whose chain, within one entry beyond what its size allows, runs into
// an entry of the opposite kind is released with its chain; 1 when released.
// The release never frees an entry that a file in use holds: it stops at a
// first entry (0x51), and at any entry in use once it has passed a free or
// deleted one (the whole of a deleted chain's walk).
PSX_BIOS_ROUTINE(1FC003F8, 0x11C) {
    PSX_BIOS_ENTRY(1FC003F8) {
        PSX_RESUME_AT(BFC0040C);
        PSX_RESUME_AT(BFC00430);
        PSX_RESUME_AT(BFC0043C);
        PSX_RESUME_AT(BFC00448);
        PSX_RESUME_AT(BFC0044C);
        PSX_RESUME_AT(BFC0045C);
        PSX_RESUME_AT(BFC00468);
        PSX_RESUME_AT(BFC0047C);
        PSX_RESUME_AT(BFC00484);
        PSX_RESUME_AT(BFC0048C);
        PSX_RESUME_AT(BFC004B4);
        PSX_RESUME_AT(BFC004C0);
        PSX_RESUME_AT(BFC004D4);
        PSX_RESUME_AT(BFC004E8);
        PSX_RESUME_AT(BFC0050C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC003F8, 5);
    sltiu(ctx, T0, A0, 2);
    sltiu(ctx, T1, A1, 15);
    and_(ctx, T0, T0, T1);
    {
        const bool t = beq(ctx, T0, ZERO);      // port or entry out of range
        sll(ctx, T2, A0, 9);
        PSX_BRANCH(t, BFC00484, 0xBFC0040Cu);
    }
PSX_LABEL(BFC0040C):
    PSX_BIOS_BLOCK(BFC0040C, 9);
    sll(ctx, T0, A0, 5);
    subu(ctx, T2, T2, T0);                      // 0x1E0 x port
    addiu(ctx, T2, T2, 0x4E28);                 // t2 the port's cache
    sll(ctx, T3, A1, 5);
    addu(ctx, T3, T3, T2);                      // t3 entry E
    lw(ctx, T4, T3, 0);                         // state
    addiu(ctx, T0, ZERO, 0x51);
    {
        const bool t = beq(ctx, T4, T0);
        addiu(ctx, T5, ZERO, 0xA0);             // foreign kind of a chain in use
        PSX_BRANCH(t, BFC0043C, 0xBFC00430u);
    }
PSX_LABEL(BFC00430):
    PSX_BIOS_BLOCK(BFC00430, 3);
    addiu(ctx, T0, ZERO, 0xA1);
    {
        const bool t = bne(ctx, T4, T0);
        addiu(ctx, T5, ZERO, 0x50);             // foreign kind of a deleted chain
        PSX_BRANCH(t, BFC00484, 0xBFC0043Cu);
    }
PSX_LABEL(BFC0043C):
    PSX_BIOS_BLOCK(BFC0043C, 3);
    lw(ctx, T6, T3, 4);                         // size
    {
        const bool t = bgez(ctx, T6);
        nop(ctx);
        PSX_BRANCH(t, BFC0044C, 0xBFC00448u);
    }
PSX_LABEL(BFC00448):
    PSX_BIOS_BLOCK(BFC00448, 1);
    addiu(ctx, T6, T6, 0x1FFF);                 // negative: round toward zero
PSX_LABEL(BFC0044C):
    PSX_BIOS_BLOCK(BFC0044C, 4);
    sra(ctx, T6, T6, 13);
    addiu(ctx, T8, T6, -1);                     // b
    {
        const bool t = blez(ctx, T8);
        lh(ctx, T7, T3, 8);                     // L
        PSX_BRANCH(t, BFC00484, 0xBFC0045Cu);
    }
PSX_LABEL(BFC0045C):
    // Walk: at most b + 1 linked entries.
    PSX_BIOS_BLOCK(BFC0045C, 3);
    sltiu(ctx, T0, T7, 15);                     // -1 or out of range: the end
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, T9, T7, 5);
        PSX_BRANCH(t, BFC00484, 0xBFC00468u);
    }
PSX_LABEL(BFC00468):
    PSX_BIOS_BLOCK(BFC00468, 5);
    addu(ctx, T9, T9, T2);
    lw(ctx, T0, T9, 0);
    andi(ctx, T0, T0, 0xF0);
    {
        const bool t = beq(ctx, T0, T5);
        addiu(ctx, T8, T8, -1);
        PSX_BRANCH(t, BFC0048C, 0xBFC0047Cu);
    }
PSX_LABEL(BFC0047C):
    PSX_BIOS_BLOCK(BFC0047C, 2);
    {
        const bool t = bgez(ctx, T8);           // not yet one beyond the allowed length
        lh(ctx, T7, T9, 8);
        PSX_BRANCH(t, BFC0045C, 0xBFC00484u);
    }
PSX_LABEL(BFC00484):
    PSX_BIOS_BLOCK(BFC00484, 2);
    {
        const u32 t = jr(ctx, RA);
        move(ctx, V0, ZERO);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0048C):
    // Release E: state, first name byte, size, link.
    PSX_BIOS_BLOCK(BFC0048C, 10);
    addiu(ctx, V1, ZERO, 0xA0);
    sw(ctx, 0xBFC00490u, V1, T3, 0);
    sb(ctx, 0xBFC00494u, ZERO, T3, 10);
    sw(ctx, 0xBFC00498u, ZERO, T3, 4);
    addiu(ctx, A2, ZERO, -1);
    lh(ctx, T7, T3, 8);                         // the link E held
    sh(ctx, 0xBFC004A4u, A2, T3, 8);
    xori(ctx, T4, T5, 0xA0);                    // passed a free or deleted entry:
    sltu(ctx, T4, ZERO, T4);                    // from the start for a deleted chain
    addiu(ctx, T8, T6, -1);                     // c = b
PSX_LABEL(BFC004B4):
    PSX_BIOS_BLOCK(BFC004B4, 3);
    sltiu(ctx, T0, T7, 15);
    {
        const bool t = beq(ctx, T0, ZERO);      // end of the recorded chain
        sll(ctx, T9, T7, 5);
        PSX_BRANCH(t, BFC0050C, 0xBFC004C0u);
    }
PSX_LABEL(BFC004C0):
    // Another file's first entry, or an entry in use after a free or
    // deleted one: stop, that file keeps its blocks.
    PSX_BIOS_BLOCK(BFC004C0, 5);
    addu(ctx, T9, T9, T2);
    lw(ctx, T1, T9, 0);
    xori(ctx, T0, T1, 0x51);
    {
        const bool t = beq(ctx, T0, ZERO);
        andi(ctx, T6, T1, 0xF0);                // its kind
        PSX_BRANCH(t, BFC0050C, 0xBFC004D4u);
    }
PSX_LABEL(BFC004D4):
    PSX_BIOS_BLOCK(BFC004D4, 5);
    xori(ctx, T0, T6, 0x50);
    sltiu(ctx, T0, T0, 1);
    and_(ctx, T0, T0, T4);
    {
        const bool t = bne(ctx, T0, ZERO);
        xor_(ctx, T0, T6, V1);
        PSX_BRANCH(t, BFC0050C, 0xBFC004E8u);
    }
PSX_LABEL(BFC004E8):
    PSX_BIOS_BLOCK(BFC004E8, 9);
    sltiu(ctx, T0, T0, 1);
    or_(ctx, T4, T4, T0);
    addiu(ctx, T8, T8, -1);
    lh(ctx, T1, T9, 8);                         // next index
    sw(ctx, 0xBFC004F8u, V1, T9, 0);
    sw(ctx, 0xBFC004FCu, ZERO, T9, 4);
    sh(ctx, 0xBFC00500u, A2, T9, 8);
    {
        const bool t = bne(ctx, T8, ZERO);      // c = 0: done
        move(ctx, T7, T1);
        PSX_BRANCH(t, BFC004B4, 0xBFC0050Cu);
    }
PSX_LABEL(BFC0050C):
    PSX_BIOS_BLOCK(BFC0050C, 2);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, V0, ZERO, 1);
        PSX_JUMP_TO(t);
    }
}

// Commit selectors: 0 for the mark of their pass (whole word), else 1.
PSX_BIOS_ROUTINE(1FC00514, 0xC) {
    enter_bios(ctx, 0x1FC00514u);
    PSX_BIOS_BLOCK(BFC00514, 3);
    xori(ctx, V0, A0, 0x52);                    // 0 only for the whole word 0x52
    const u32 t = jr(ctx, RA);
    sltu(ctx, V0, ZERO, V0);
    PSX_JUMP_TO(t);
}

PSX_BIOS_ROUTINE(1FC00520, 0xC) {
    enter_bios(ctx, 0x1FC00520u);
    PSX_BIOS_BLOCK(BFC00520, 3);
    xori(ctx, V0, A0, 0x51);                    // 0 only for the whole word 0x51
    const u32 t = jr(ctx, RA);
    sltu(ctx, V0, ZERO, V0);
    PSX_JUMP_TO(t);
}

// Block mapping (a0 port index, a1 first entry, a2 frame of the file): the
// card frame, or -1 when the chain ends before the frame's block.
PSX_BIOS_ROUTINE(1FC02594, 0x58) {
    PSX_BIOS_ENTRY(1FC02594) {
        PSX_RESUME_AT(BFC025A0);
        PSX_RESUME_AT(BFC025A8);
        PSX_RESUME_AT(BFC025B4);
        PSX_RESUME_AT(BFC025C0);
        PSX_RESUME_AT(BFC025CC);
        PSX_RESUME_AT(BFC025E4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02594, 3);
    sltiu(ctx, T0, A0, 2);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, T1, A0, 9);
        PSX_BRANCH(t, BFC025E4, 0xBFC025A0u);
    }
PSX_LABEL(BFC025A0):
    PSX_BIOS_BLOCK(BFC025A0, 2);
    sll(ctx, T2, A0, 5);
    subu(ctx, T1, T1, T2);                      // t1 = 0x1E0 p, the port's cache
PSX_LABEL(BFC025A8):
    PSX_BIOS_BLOCK(BFC025A8, 3);
    slti(ctx, T0, A2, 64);
    {
        const bool t = beq(ctx, T0, ZERO);
        addiu(ctx, V0, A1, 1);
        PSX_BRANCH(t, BFC025C0, 0xBFC025B4u);
    }
PSX_LABEL(BFC025B4):
    PSX_BIOS_BLOCK(BFC025B4, 3);
    sll(ctx, V0, V0, 6);
    {
        const u32 t = jr(ctx, RA);
        addu(ctx, V0, V0, A2);                  // 64 (e + 1) + f
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC025C0):
    PSX_BIOS_BLOCK(BFC025C0, 3);
    sltiu(ctx, T0, A1, 15);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, T2, A1, 5);
        PSX_BRANCH(t, BFC025E4, 0xBFC025CCu);
    }
PSX_LABEL(BFC025CC):
    PSX_BIOS_BLOCK(BFC025CC, 6);
    addu(ctx, T2, T2, T1);
    lh(ctx, A1, T2, 0x4E28 + 8);                // the link
    addiu(ctx, A2, A2, -64);
    sltiu(ctx, T0, A1, 15);                     // -1 or out of range: the end
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC025A8, 0xBFC025E4u);
    }
PSX_LABEL(BFC025E4):
    PSX_BIOS_BLOCK(BFC025E4, 2);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, V0, ZERO, -1);
        PSX_JUMP_TO(t);
    }
}

// Broken-sector lookup (a0 port index, a1 frame): 36 + the lowest slot that
// holds the frame, else -1. The walk steps a pointer through the port's 20
// slots up to an end pointer made before it; v0 counts from 35 in the delay
// slot of the compare, so it holds 36 + the slot when the compare matches.
PSX_BIOS_ROUTINE(1FC025EC, 0x40) {
    PSX_BIOS_ENTRY(1FC025EC) {
        PSX_RESUME_AT(BFC025F8);
        PSX_RESUME_AT(BFC02608);
        PSX_RESUME_AT(BFC02618);
        PSX_RESUME_AT(BFC02620);
        PSX_RESUME_AT(BFC02624);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC025EC, 3);
    sltiu(ctx, T0, A0, 2);
    {
        const bool t = beq(ctx, T0, ZERO);
        subu(ctx, T1, ZERO, A0);                // 0 or -1 for port 0 or 1
        PSX_BRANCH(t, BFC02620, 0xBFC025F8u);
    }
PSX_LABEL(BFC025F8):
    PSX_BIOS_BLOCK(BFC025F8, 4);
    andi(ctx, T1, T1, 80);                      // 80 p
    addiu(ctx, T1, T1, 0x4C88);                 // slot 0
    addiu(ctx, T0, T1, 80);                     // past slot 19
    addiu(ctx, V0, ZERO, 35);
PSX_LABEL(BFC02608):
    PSX_BIOS_BLOCK(BFC02608, 4);
    lw(ctx, T2, T1, 0);
    addiu(ctx, T1, T1, 4);
    {
        const bool t = beq(ctx, T2, A1);
        addiu(ctx, V0, V0, 1);                  // 36 + this slot
        PSX_BRANCH(t, BFC02624, 0xBFC02618u);
    }
PSX_LABEL(BFC02618):
    PSX_BIOS_BLOCK(BFC02618, 2);
    {
        const bool t = bne(ctx, T1, T0);
        nop(ctx);
        PSX_BRANCH(t, BFC02608, 0xBFC02620u);
    }
PSX_LABEL(BFC02620):
    PSX_BIOS_BLOCK(BFC02620, 1);
    addiu(ctx, V0, ZERO, -1);
PSX_LABEL(BFC02624):
    PSX_BIOS_BLOCK(BFC02624, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
