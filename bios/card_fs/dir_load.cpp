// The file system's start-up, the directory load and the header check, all
// synchronous: every frame request is followed by a wait.
//   frame 0 the header ("MC"), copied to frame 63 by every load that finds it
//   frames 1-15 the directory (bytes 0-31 into the cache), checksums tested
//   frames 16-35 the broken-sector list (bytes 0-3 into the list)
// A failed load leaves the port's cache all zero and its list -1. A refused
// copy to frame 63 is not waited for (no report would end the wait). A port
// byte outside 0x00-0x1F is refused (result 0) before any per-port word.
#include <initializer_list>

#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// Frame 0x68: repair counters at +0x10 (15 words), s0-s4 and ra from +0x4C.
void save(CPUState* ctx, u32 at) {
    addiu(ctx, SP, SP, -0x68);
    const u32 regs[6] = {S0, S1, S2, S3, S4, RA};
    for (s32 i = 0; i < 6; ++i) sw(ctx, at, regs[i], SP, 0x4C + 4 * i);
}

void restore(CPUState* ctx) {
    const u32 regs[6] = {S0, S1, S2, S3, S4, RA};
    for (s32 i = 0; i < 6; ++i) lw(ctx, regs[i], SP, 0x4C + 4 * i);
    addiu(ctx, SP, SP, 0x68);
}

}  // namespace

// Directory load (a0 port): 1 when loaded, 0 on failure; a header without
// "MC" passes on to the format when card_auto_format is set.
// s0 port, s1 p, s2 buffer, s3 cache, s4 frame / entry; sp + 0x10 the 15
// words of the directory repair, which runs between the directory frames and
// the list frames.
PSX_BIOS_ROUTINE(1FC00894, 0x3B4) {
    PSX_BIOS_ENTRY(1FC00894) {
        PSX_RESUME_AT(BFC008C0);
        PSX_RESUME_AT(BFC008EC);
        PSX_RESUME_AT(BFC00904);
        PSX_RESUME_AT(BFC0090C);
        PSX_RESUME_AT(BFC00914);
        PSX_RESUME_AT(BFC0091C);
        PSX_RESUME_AT(BFC0092C);
        PSX_RESUME_AT(BFC00934);
        PSX_RESUME_AT(BFC00940);
        PSX_RESUME_AT(BFC00958);
        PSX_RESUME_AT(BFC00960);
        PSX_RESUME_AT(BFC00968);
        PSX_RESUME_AT(BFC00970);
        PSX_RESUME_AT(BFC00978);
        PSX_RESUME_AT(BFC00994);
        PSX_RESUME_AT(BFC00998);
        PSX_RESUME_AT(BFC009B0);
        PSX_RESUME_AT(BFC009B8);
        PSX_RESUME_AT(BFC009C0);
        PSX_RESUME_AT(BFC009C8);
        PSX_RESUME_AT(BFC009D0);
        PSX_RESUME_AT(BFC009D8);
        PSX_RESUME_AT(BFC009EC);
        PSX_RESUME_AT(BFC009FC);
        PSX_RESUME_AT(BFC00A00);
        PSX_RESUME_AT(BFC00A10);
        PSX_RESUME_AT(BFC00A44);
        PSX_RESUME_AT(BFC00A4C);
        PSX_RESUME_AT(BFC00A60);
        PSX_RESUME_AT(BFC00A68);
        PSX_RESUME_AT(BFC00A84);
        PSX_RESUME_AT(BFC00A8C);
        PSX_RESUME_AT(BFC00A94);
        PSX_RESUME_AT(BFC00AA8);
        PSX_RESUME_AT(BFC00ABC);
        PSX_RESUME_AT(BFC00AC4);
        PSX_RESUME_AT(BFC00AD0);
        PSX_RESUME_AT(BFC00AD8);
        PSX_RESUME_AT(BFC00AE0);
        PSX_RESUME_AT(BFC00AF0);
        PSX_RESUME_AT(BFC00AF8);
        PSX_RESUME_AT(BFC00B08);
        PSX_RESUME_AT(BFC00B18);
        PSX_RESUME_AT(BFC00B24);
        PSX_RESUME_AT(BFC00B28);
        PSX_RESUME_AT(BFC00B40);
        PSX_RESUME_AT(BFC00B48);
        PSX_RESUME_AT(BFC00B50);
        PSX_RESUME_AT(BFC00B58);
        PSX_RESUME_AT(BFC00B60);
        PSX_RESUME_AT(BFC00B68);
        PSX_RESUME_AT(BFC00B88);
        PSX_RESUME_AT(BFC00B98);
        PSX_RESUME_AT(BFC00BB8);
        PSX_RESUME_AT(BFC00BC4);
        PSX_RESUME_AT(BFC00BD4);
        PSX_RESUME_AT(BFC00BDC);
        PSX_RESUME_AT(BFC00BE0);
        PSX_RESUME_AT(BFC00BEC);
        PSX_RESUME_AT(BFC00C04);
        PSX_RESUME_AT(BFC00C10);
        PSX_RESUME_AT(BFC00C18);
        PSX_RESUME_AT(BFC00C28);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00894, 11);
    addiu(ctx, SP, SP, -0x68);
    sw(ctx, 0xBFC00898u, S0, SP, 0x4C);
    sw(ctx, 0xBFC0089Cu, S1, SP, 0x50);
    sw(ctx, 0xBFC008A0u, S2, SP, 0x54);
    sw(ctx, 0xBFC008A4u, S3, SP, 0x58);
    sw(ctx, 0xBFC008A8u, S4, SP, 0x5C);
    sw(ctx, 0xBFC008ACu, RA, SP, 0x60);
    sltiu(ctx, T0, A0, 0x20);
    srl(ctx, T3, A0, 4);
    {
        const bool t = beq(ctx, T0, ZERO);  // no port of the two slots: 0
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC00B98, 0xBFC008C0u);
    }
PSX_LABEL(BFC008C0):
    PSX_BIOS_BLOCK(BFC008C0, 11);
    move(ctx, S0, A0);
    move(ctx, S1, T3);
    sll(ctx, S2, T3, 7);
    addiu(ctx, S2, S2, 0x4D28);  // the port's frame buffer
    sll(ctx, S3, T3, 9);
    sll(ctx, T0, T3, 5);
    subu(ctx, S3, S3, T0);
    addiu(ctx, S3, S3, 0x4E28);  // the port's cache
    CARD_KCALL(0xBFC008E4u, 0xB0, 0x50);
PSX_LABEL(BFC008EC):
    PSX_BIOS_BLOCK(BFC008EC, 6);
    move(ctx, A0, S0);
    move(ctx, A1, ZERO);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC008FCu, 0xB0, 0x4F);  // header frame
PSX_LABEL(BFC00904):
    PSX_BIOS_BLOCK(BFC00904, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00BDC, 0xBFC0090Cu);
    }
PSX_LABEL(BFC0090C):
    PSX_BIOS_BLOCK(BFC0090C, 2);
    jal(ctx, 0xBFC0090Cu);
    nop(ctx);
    PSX_CALL(0xBFC07604u);
PSX_LABEL(BFC00914):
    PSX_BIOS_BLOCK(BFC00914, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        lbu(ctx, T0, S2, 0);
        PSX_BRANCH(t, BFC00BDC, 0xBFC0091Cu);
    }
PSX_LABEL(BFC0091C):
    PSX_BIOS_BLOCK(BFC0091C, 4);
    lbu(ctx, T1, S2, 1);
    addiu(ctx, T2, ZERO, 0x4D);  // "M"
    {
        const bool t = bne(ctx, T0, T2);
        addiu(ctx, T2, ZERO, 0x43);  // "C"
        PSX_BRANCH(t, BFC00C18, 0xBFC0092Cu);
    }
PSX_LABEL(BFC0092C):
    PSX_BIOS_BLOCK(BFC0092C, 2);
    {
        const bool t = bne(ctx, T1, T2);
        nop(ctx);
        PSX_BRANCH(t, BFC00C18, 0xBFC00934u);
    }
PSX_LABEL(BFC00934):
    PSX_BIOS_BLOCK(BFC00934, 3);
    CARD_KCALL(0xBFC00938u, 0xB0, 0x50);
PSX_LABEL(BFC00940):
    PSX_BIOS_BLOCK(BFC00940, 6);
    move(ctx, A0, S0);
    addiu(ctx, A1, ZERO, 63);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC00950u, 0xB0, 0x4E);  // the header's copy
PSX_LABEL(BFC00958):
    PSX_BIOS_BLOCK(BFC00958, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // refused: no report will come
        nop(ctx);
        PSX_BRANCH(t, BFC00968, 0xBFC00960u);
    }
PSX_LABEL(BFC00960):
    PSX_BIOS_BLOCK(BFC00960, 2);
    jal(ctx, 0xBFC00960u);  // its end, not examined
    nop(ctx);
    PSX_CALL(0xBFC07604u);
    // The cache cleared: zero, then state 0xA0 and size 0 (the link stays 0).
PSX_LABEL(BFC00968):
    PSX_BIOS_BLOCK(BFC00968, 2);
    move(ctx, S4, S3);
    move(ctx, A0, S3);
PSX_LABEL(BFC00970):
    PSX_BIOS_BLOCK(BFC00970, 2);
    jal(ctx, 0xBFC00970u);
    addiu(ctx, A1, ZERO, 32);
    PSX_CALL(0xBFC06084u);
PSX_LABEL(BFC00978):
    PSX_BIOS_BLOCK(BFC00978, 7);
    addiu(ctx, T0, ZERO, 0xA0);
    sw(ctx, 0xBFC0097Cu, T0, S4, 0);
    sw(ctx, 0xBFC00980u, ZERO, S4, 4);
    addiu(ctx, S4, S4, 32);
    addiu(ctx, T1, S3, 480);
    {
        const bool t = bne(ctx, S4, T1);
        move(ctx, A0, S4);
        PSX_BRANCH(t, BFC00970, 0xBFC00994u);
    }
PSX_LABEL(BFC00994):
    PSX_BIOS_BLOCK(BFC00994, 1);
    addiu(ctx, S4, ZERO, 1);  // frame n
    // Directory frames 1-15 into entries 0-14.
PSX_LABEL(BFC00998):
    PSX_BIOS_BLOCK(BFC00998, 6);
    move(ctx, A0, S0);
    move(ctx, A1, S4);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC009A8u, 0xB0, 0x4F);
PSX_LABEL(BFC009B0):
    PSX_BIOS_BLOCK(BFC009B0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00BDC, 0xBFC009B8u);
    }
PSX_LABEL(BFC009B8):
    PSX_BIOS_BLOCK(BFC009B8, 2);
    jal(ctx, 0xBFC009B8u);
    nop(ctx);
    PSX_CALL(0xBFC07604u);
PSX_LABEL(BFC009C0):
    PSX_BIOS_BLOCK(BFC009C0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00BDC, 0xBFC009C8u);
    }
PSX_LABEL(BFC009C8):
    PSX_BIOS_BLOCK(BFC009C8, 2);
    jal(ctx, 0xBFC009C8u);  // checksum test
    move(ctx, A0, S2);
    PSX_CALL(0xBFC003C4u);
PSX_LABEL(BFC009D0):
    PSX_BIOS_BLOCK(BFC009D0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // a bad frame: the load fails
        sll(ctx, T0, S4, 5);
        PSX_BRANCH(t, BFC00BDC, 0xBFC009D8u);
    }
PSX_LABEL(BFC009D8):
    PSX_BIOS_BLOCK(BFC009D8, 5);
    addu(ctx, A0, S3, T0);
    addiu(ctx, A0, A0, -32);  // entry n - 1
    move(ctx, A1, S2);
    jal(ctx, 0xBFC009E4u);
    addiu(ctx, A2, ZERO, 32);
    PSX_CALL(0xBFC085D8u);
PSX_LABEL(BFC009EC):
    PSX_BIOS_BLOCK(BFC009EC, 4);
    addiu(ctx, S4, S4, 1);
    slti(ctx, T0, S4, 16);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00998, 0xBFC009FCu);
    }
    // Repair: the link pass (s4 = 0), the chain check of every entry, the
    // counting pass (s4 = 15), then every entry no chain holds set free.
PSX_LABEL(BFC009FC):
    PSX_BIOS_BLOCK(BFC009FC, 1);
    move(ctx, S4, ZERO);
    // One pass over the 15 words at sp + 0x10: every first entry (0x51, 0xA1)
    // holds itself, then each chain in entry order holds the entries within its
    // first (block count - 1) links. A link into an entry held already is cut
    // to -1, so no chain reaches another file's blocks; after the cuts and the
    // chain checks the counting pass meets no such link. A link other than 0-14
    // ends a chain. t2 = 1 when the port holds an unusable entry (0xFF).
PSX_LABEL(BFC00A00):
    PSX_BIOS_BLOCK(BFC00A00, 4);
    addiu(ctx, T8, SP, 0x10);
    addiu(ctx, T9, SP, 0x4C);
    move(ctx, T3, S3);
    move(ctx, T2, ZERO);
PSX_LABEL(BFC00A10):
    PSX_BIOS_BLOCK(BFC00A10, 13);
    lw(ctx, T4, T3, 0);
    addiu(ctx, T3, T3, 32);
    addiu(ctx, T0, T4, -0x51);
    sltiu(ctx, T0, T0, 1);
    addiu(ctx, T1, T4, -0xA1);
    sltiu(ctx, T1, T1, 1);
    or_(ctx, T0, T0, T1);  // a first entry
    addiu(ctx, T1, T4, -(s32)kCardDirUnusable);
    sltiu(ctx, T1, T1, 1);
    or_(ctx, T2, T2, T1);
    addiu(ctx, T8, T8, 4);
    {
        const bool t = bne(ctx, T8, T9);
        sw(ctx, 0xBFC00A40u, T0, T8, -4);
        PSX_BRANCH(t, BFC00A10, 0xBFC00A44u);
    }
PSX_LABEL(BFC00A44):
    PSX_BIOS_BLOCK(BFC00A44, 2);
    move(ctx, T3, S3);
    addiu(ctx, V1, S3, 480);
PSX_LABEL(BFC00A4C):
    PSX_BIOS_BLOCK(BFC00A4C, 5);
    lw(ctx, T4, T3, 0);
    lw(ctx, T6, T3, 4);
    addiu(ctx, T0, T4, -0x51);
    {
        const bool t = beq(ctx, T0, ZERO);
        addiu(ctx, T0, T4, -0xA1);
        PSX_BRANCH(t, BFC00A68, 0xBFC00A60u);
    }
PSX_LABEL(BFC00A60):
    PSX_BIOS_BLOCK(BFC00A60, 2);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00AC4, 0xBFC00A68u);
    }
PSX_LABEL(BFC00A68):
    PSX_BIOS_BLOCK(BFC00A68, 7);
    sra(ctx, T5, T6, 31);
    andi(ctx, T5, T5, 0x1FFF);
    addu(ctx, T6, T6, T5);
    sra(ctx, T6, T6, 13);
    addiu(ctx, T6, T6, -1);  // n = block count - 1
    move(ctx, T1, T3);  // the entry whose link is followed
    lh(ctx, T7, T3, 8);  // L
PSX_LABEL(BFC00A84):
    PSX_BIOS_BLOCK(BFC00A84, 2);
    {
        const bool t = blez(ctx, T6);
        sltiu(ctx, T0, T7, 15);
        PSX_BRANCH(t, BFC00AC4, 0xBFC00A8Cu);
    }
PSX_LABEL(BFC00A8C):
    PSX_BIOS_BLOCK(BFC00A8C, 2);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, T0, T7, 2);
        PSX_BRANCH(t, BFC00AC4, 0xBFC00A94u);
    }
PSX_LABEL(BFC00A94):
    PSX_BIOS_BLOCK(BFC00A94, 5);
    addu(ctx, T0, T0, SP);
    lw(ctx, T5, T0, 0x10);
    sll(ctx, T9, T7, 5);
    {
        const bool t = bne(ctx, T5, ZERO);  // held already
        addiu(ctx, T5, ZERO, 1);
        PSX_BRANCH(t, BFC00ABC, 0xBFC00AA8u);
    }
PSX_LABEL(BFC00AA8):
    PSX_BIOS_BLOCK(BFC00AA8, 5);
    sw(ctx, 0xBFC00AA8u, T5, T0, 0x10);
    addu(ctx, T1, T9, S3);
    lh(ctx, T7, T1, 8);
    j(ctx);
    addiu(ctx, T6, T6, -1);
    PSX_GOTO(BFC00A84);
PSX_LABEL(BFC00ABC):
    PSX_BIOS_BLOCK(BFC00ABC, 2);
    addiu(ctx, T0, ZERO, -1);
    sh(ctx, 0xBFC00AC0u, T0, T1, 8);  // the chain ends here
PSX_LABEL(BFC00AC4):
    PSX_BIOS_BLOCK(BFC00AC4, 3);
    addiu(ctx, T3, T3, 32);
    {
        const bool t = bne(ctx, T3, V1);
        nop(ctx);
        PSX_BRANCH(t, BFC00A4C, 0xBFC00AD0u);
    }
PSX_LABEL(BFC00AD0):
    PSX_BIOS_BLOCK(BFC00AD0, 2);
    {
        const bool t = beq(ctx, S4, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00BB8, 0xBFC00AD8u);
    }
    // Every entry left unheld becomes free (size 0, state 0xA0, link -1; its
    // name stays), but an unusable entry, and while the port holds one a middle
    // or last entry in use (0x52, 0x53), whose chain may run through it.
PSX_LABEL(BFC00AD8):
    PSX_BIOS_BLOCK(BFC00AD8, 2);
    addiu(ctx, T8, SP, 0x10);
    move(ctx, T3, S3);
PSX_LABEL(BFC00AE0):
    PSX_BIOS_BLOCK(BFC00AE0, 4);
    lw(ctx, T0, T8, 0);
    lw(ctx, T4, T3, 0);
    {
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, T1, T4, -(s32)kCardDirUnusable);
        PSX_BRANCH(t, BFC00B18, 0xBFC00AF0u);
    }
PSX_LABEL(BFC00AF0):
    PSX_BIOS_BLOCK(BFC00AF0, 2);
    {
        const bool t = beq(ctx, T1, ZERO);
        addiu(ctx, T1, T4, -0x52);
        PSX_BRANCH(t, BFC00B18, 0xBFC00AF8u);
    }
PSX_LABEL(BFC00AF8):
    PSX_BIOS_BLOCK(BFC00AF8, 4);
    sltiu(ctx, T1, T1, 2);
    and_(ctx, T1, T1, T2);
    {
        const bool t = bne(ctx, T1, ZERO);
        addiu(ctx, T0, ZERO, 0xA0);
        PSX_BRANCH(t, BFC00B18, 0xBFC00B08u);
    }
PSX_LABEL(BFC00B08):
    PSX_BIOS_BLOCK(BFC00B08, 4);
    sw(ctx, 0xBFC00B08u, ZERO, T3, 4);
    sw(ctx, 0xBFC00B0Cu, T0, T3, 0);
    addiu(ctx, T0, ZERO, -1);
    sh(ctx, 0xBFC00B14u, T0, T3, 8);
PSX_LABEL(BFC00B18):
    PSX_BIOS_BLOCK(BFC00B18, 3);
    addiu(ctx, T3, T3, 32);
    {
        const bool t = bne(ctx, T3, V1);
        addiu(ctx, T8, T8, 4);
        PSX_BRANCH(t, BFC00AE0, 0xBFC00B24u);
    }
    // List frames 16-35 into words 0-19; then 1.
PSX_LABEL(BFC00B24):
    PSX_BIOS_BLOCK(BFC00B24, 1);
    addiu(ctx, S4, ZERO, 16);
PSX_LABEL(BFC00B28):
    PSX_BIOS_BLOCK(BFC00B28, 6);
    move(ctx, A0, S0);
    move(ctx, A1, S4);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC00B38u, 0xB0, 0x4F);
PSX_LABEL(BFC00B40):
    PSX_BIOS_BLOCK(BFC00B40, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00BDC, 0xBFC00B48u);
    }
PSX_LABEL(BFC00B48):
    PSX_BIOS_BLOCK(BFC00B48, 2);
    jal(ctx, 0xBFC00B48u);
    nop(ctx);
    PSX_CALL(0xBFC07604u);
PSX_LABEL(BFC00B50):
    PSX_BIOS_BLOCK(BFC00B50, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00BDC, 0xBFC00B58u);
    }
PSX_LABEL(BFC00B58):
    PSX_BIOS_BLOCK(BFC00B58, 2);
    jal(ctx, 0xBFC00B58u);
    move(ctx, A0, S2);
    PSX_CALL(0xBFC003C4u);
PSX_LABEL(BFC00B60):
    PSX_BIOS_BLOCK(BFC00B60, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        sll(ctx, T0, S1, 6);
        PSX_BRANCH(t, BFC00BDC, 0xBFC00B68u);
    }
PSX_LABEL(BFC00B68):
    PSX_BIOS_BLOCK(BFC00B68, 8);
    sll(ctx, T1, S1, 4);
    addu(ctx, T0, T0, T1);
    sll(ctx, T1, S4, 2);
    addu(ctx, T0, T0, T1);
    addiu(ctx, A0, T0, 0x4C48);  // word n - 16 of the port's list
    move(ctx, A1, S2);
    jal(ctx, 0xBFC00B80u);
    addiu(ctx, A2, ZERO, 4);
    PSX_CALL(0xBFC085D8u);
PSX_LABEL(BFC00B88):
    PSX_BIOS_BLOCK(BFC00B88, 4);
    addiu(ctx, S4, S4, 1);
    slti(ctx, T0, S4, 36);
    {
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, BFC00B28, 0xBFC00B98u);
    }
PSX_LABEL(BFC00B98):
    PSX_BIOS_BLOCK(BFC00B98, 8);
    lw(ctx, RA, SP, 0x60);
    lw(ctx, S0, SP, 0x4C);
    lw(ctx, S1, SP, 0x50);
    lw(ctx, S2, SP, 0x54);
    lw(ctx, S3, SP, 0x58);
    lw(ctx, S4, SP, 0x5C);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x68);
        PSX_JUMP_TO(t);
    }
    // The chain checks, entries 0-14, between the two passes.
PSX_LABEL(BFC00BB8):
    PSX_BIOS_BLOCK(BFC00BB8, 3);
    move(ctx, A0, S1);
    jal(ctx, 0xBFC00BBCu);
    move(ctx, A1, S4);
    PSX_CALL(0xBFC003F8u);
PSX_LABEL(BFC00BC4):
    PSX_BIOS_BLOCK(BFC00BC4, 4);
    addiu(ctx, S4, S4, 1);
    slti(ctx, T0, S4, 15);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC00BB8, 0xBFC00BD4u);
    }
PSX_LABEL(BFC00BD4):
    PSX_BIOS_BLOCK(BFC00BD4, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC00A00);
    // Failure: the 15 entries all zero, the 20 list words -1, result 0.
PSX_LABEL(BFC00BDC):
    PSX_BIOS_BLOCK(BFC00BDC, 1);
    addiu(ctx, T6, S3, 480);
PSX_LABEL(BFC00BE0):
    PSX_BIOS_BLOCK(BFC00BE0, 3);
    addiu(ctx, S3, S3, 4);
    {
        const bool t = bne(ctx, S3, T6);
        sw(ctx, 0xBFC00BE8u, ZERO, S3, -4);
        PSX_BRANCH(t, BFC00BE0, 0xBFC00BECu);
    }
PSX_LABEL(BFC00BEC):
    PSX_BIOS_BLOCK(BFC00BEC, 6);
    sll(ctx, T5, S1, 6);
    sll(ctx, T0, S1, 4);
    addu(ctx, T5, T5, T0);
    addiu(ctx, T5, T5, 0x4C88);
    addiu(ctx, T6, T5, 80);
    addiu(ctx, T0, ZERO, -1);
PSX_LABEL(BFC00C04):
    PSX_BIOS_BLOCK(BFC00C04, 3);
    addiu(ctx, T5, T5, 4);
    {
        const bool t = bne(ctx, T5, T6);
        sw(ctx, 0xBFC00C0Cu, T0, T5, -4);
        PSX_BRANCH(t, BFC00C04, 0xBFC00C10u);
    }
PSX_LABEL(BFC00C10):
    PSX_BIOS_BLOCK(BFC00C10, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC00B98);
    // No "MC": fail, or format when the switch is on (tail call).
PSX_LABEL(BFC00C18):
    PSX_BIOS_BLOCK(BFC00C18, 4);
    lw(ctx, T0, ZERO, 0x4BA0);
    nop(ctx);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, A0, S0);
        PSX_BRANCH(t, BFC00BDC, 0xBFC00C28u);
    }
PSX_LABEL(BFC00C28):
    PSX_BIOS_BLOCK(BFC00C28, 8);
    lw(ctx, RA, SP, 0x60);
    lw(ctx, S0, SP, 0x4C);
    lw(ctx, S1, SP, 0x50);
    lw(ctx, S2, SP, 0x54);
    lw(ctx, S3, SP, 0x58);
    lw(ctx, S4, SP, 0x5C);
    j(ctx);
    addiu(ctx, SP, SP, 0x68);
    PSX_JUMP_TO(0xBFC006C8u);
}

// File-system start-up: both ports idle, the switch off, the request-end
// words reset, both caches free, then both directories loaded. Returns 0.
PSX_BIOS_ROUTINE(1FC00C48, 0xB4) {
    PSX_BIOS_ENTRY(1FC00C48) {
        PSX_RESUME_AT(BFC00C68);
        PSX_RESUME_AT(BFC00C6C);
        PSX_RESUME_AT(BFC00C7C);
        PSX_RESUME_AT(BFC00C8C);
        PSX_RESUME_AT(BFC00CBC);
        PSX_RESUME_AT(BFC00CC8);
        PSX_RESUME_AT(BFC00CD4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC00C48, 8);
    addiu(ctx, SP, SP, -24);
    sw(ctx, 0xBFC00C4Cu, RA, SP, 16);
    sw(ctx, 0xBFC00C50u, S0, SP, 20);
    sw(ctx, 0xBFC00C54u, ZERO, ZERO, 0x4BA4);
    sw(ctx, 0xBFC00C58u, ZERO, ZERO, 0x4BA8);
    sw(ctx, 0xBFC00C5Cu, ZERO, ZERO, 0x4BA0);
    CARD_JAL(0xBFC00C60u, 0xBFC07578u);
PSX_LABEL(BFC00C68):
    PSX_BIOS_BLOCK(BFC00C68, 1);
    addiu(ctx, S0, ZERO, 0x4E28);               // entry e of port 0x00
PSX_LABEL(BFC00C6C):
    PSX_BIOS_BLOCK(BFC00C6C, 4);
    move(ctx, A0, S0);
    addiu(ctx, A1, ZERO, 32);
    CARD_JAL(0xBFC00C74u, 0xBFC06084u);
PSX_LABEL(BFC00C7C):
    PSX_BIOS_BLOCK(BFC00C7C, 4);
    addiu(ctx, A0, S0, 0x1E0);                  // entry e of port 0x10
    addiu(ctx, A1, ZERO, 32);
    CARD_JAL(0xBFC00C84u, 0xBFC06084u);
PSX_LABEL(BFC00C8C):
    PSX_BIOS_BLOCK(BFC00C8C, 12);
    addiu(ctx, T0, ZERO, 0xA0);
    addiu(ctx, T1, ZERO, -1);
    sw(ctx, 0xBFC00C94u, T0, S0, 0);
    sh(ctx, 0xBFC00C98u, T1, S0, 8);
    sw(ctx, 0xBFC00C9Cu, ZERO, S0, 4);
    sw(ctx, 0xBFC00CA0u, T0, S0, 0x1E0);
    sh(ctx, 0xBFC00CA4u, T1, S0, 0x1E0 + 8);
    sw(ctx, 0xBFC00CA8u, ZERO, S0, 0x1E0 + 4);
    addiu(ctx, S0, S0, 32);
    addiu(ctx, T0, ZERO, 0x4E28 + 480);
    {
        const bool t = bne(ctx, S0, T0);
        nop(ctx);
        PSX_BRANCH(t, BFC00C6C, 0xBFC00CBCu);
    }
PSX_LABEL(BFC00CBC):
    PSX_BIOS_BLOCK(BFC00CBC, 3);
    move(ctx, A0, ZERO);
    CARD_JAL(0xBFC00CC0u, 0xBFC00894u);
PSX_LABEL(BFC00CC8):
    PSX_BIOS_BLOCK(BFC00CC8, 3);
    addiu(ctx, A0, ZERO, 0x10);
    CARD_JAL(0xBFC00CCCu, 0xBFC00894u);
PSX_LABEL(BFC00CD4):
    PSX_BIOS_BLOCK(BFC00CD4, 5);
    move(ctx, V0, ZERO);
    lw(ctx, RA, SP, 16);
    lw(ctx, S0, SP, 20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}

// Header check (a0 port): 1 when the header carries "MC" (cache kept); 0 on a
// refused read (cache zeroed, list -1) or a failed one (cache kept); a new
// card reloads the directory and a header without "MC" formats the card when
// the switch is on (tail calls).
PSX_BIOS_ROUTINE(1FC01830, 0x184) {
    PSX_BIOS_ENTRY(1FC01830) {
        PSX_RESUME_AT(BFC0185C);
        PSX_RESUME_AT(BFC01880);
        PSX_RESUME_AT(BFC01888);
        PSX_RESUME_AT(BFC0189C);
        PSX_RESUME_AT(BFC018A8);
        PSX_RESUME_AT(BFC018C0);
        PSX_RESUME_AT(BFC018CC);
        PSX_RESUME_AT(BFC018D4);
        PSX_RESUME_AT(BFC018DC);
        PSX_RESUME_AT(BFC018E4);
        PSX_RESUME_AT(BFC018F4);
        PSX_RESUME_AT(BFC01900);
        PSX_RESUME_AT(BFC01910);
        PSX_RESUME_AT(BFC01938);
        PSX_RESUME_AT(BFC01940);
        PSX_RESUME_AT(BFC01968);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01830, 11);
    save(ctx, 0xBFC01834u);
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC01968, 0xBFC0185Cu);
    }
PSX_LABEL(BFC0185C):
    PSX_BIOS_BLOCK(BFC0185C, 9);
    move(ctx, S0, A0);
    move(ctx, S1, T3);
    sll(ctx, S2, T3, 7);
    addiu(ctx, S2, S2, 0x4D28);
    move(ctx, A1, ZERO);
    move(ctx, A2, S2);
    CARD_KCALL(0xBFC01878u, 0xB0, 0x4F);
PSX_LABEL(BFC01880):
    PSX_BIOS_BLOCK(BFC01880, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC018D4, 0xBFC01888u);
    }
PSX_LABEL(BFC01888):
    // Refused: the port's cache zeroed and its list -1.
    PSX_BIOS_BLOCK(BFC01888, 5);
    card_cache_offset(ctx, T5, S1, T0);
    addiu(ctx, T5, T5, 0x4E28);
    addiu(ctx, T6, T5, 15 * 32);
PSX_LABEL(BFC0189C):
    PSX_BIOS_BLOCK(BFC0189C, 3);
    addiu(ctx, T5, T5, 4);
    {
        const bool t = bne(ctx, T5, T6);
        sw(ctx, 0xBFC018A4u, ZERO, T5, -4);
        PSX_BRANCH(t, BFC0189C, 0xBFC018A8u);
    }
PSX_LABEL(BFC018A8):
    PSX_BIOS_BLOCK(BFC018A8, 6);
    card_list_offset(ctx, T5, S1, T0);
    addiu(ctx, T5, T5, 0x4C88);
    addiu(ctx, T0, ZERO, -1);
    addiu(ctx, T6, T5, 80);
PSX_LABEL(BFC018C0):
    PSX_BIOS_BLOCK(BFC018C0, 3);
    addiu(ctx, T5, T5, 4);
    {
        const bool t = bne(ctx, T5, T6);
        sw(ctx, 0xBFC018C8u, T0, T5, -4);
        PSX_BRANCH(t, BFC018C0, 0xBFC018CCu);
    }
PSX_LABEL(BFC018CC):
    PSX_BIOS_BLOCK(BFC018CC, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC01968);
PSX_LABEL(BFC018D4):
    PSX_BIOS_BLOCK(BFC018D4, 2);
    CARD_JAL(0xBFC018D4u, 0xBFC0767Cu);
PSX_LABEL(BFC018DC):
    PSX_BIOS_BLOCK(BFC018DC, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, T1, ZERO, 3);
        PSX_BRANCH(t, BFC01938, 0xBFC018E4u);
    }
PSX_LABEL(BFC018E4):
    PSX_BIOS_BLOCK(BFC018E4, 4);
    lbu(ctx, T0, S2, 0);
    addiu(ctx, T1, ZERO, 0x4D);
    {
        const bool t = bne(ctx, T0, T1);
        lbu(ctx, T0, S2, 1);
        PSX_BRANCH(t, BFC01900, 0xBFC018F4u);
    }
PSX_LABEL(BFC018F4):
    PSX_BIOS_BLOCK(BFC018F4, 3);
    addiu(ctx, T1, ZERO, 0x43);
    {
        const bool t = beq(ctx, T0, T1);
        addiu(ctx, V0, ZERO, 1);                // "MC": the cache stays
        PSX_BRANCH(t, BFC01968, 0xBFC01900u);
    }
PSX_LABEL(BFC01900):
    PSX_BIOS_BLOCK(BFC01900, 4);
    lw(ctx, T0, ZERO, 0x4BA0);
    nop(ctx);
    {
        const bool t = beq(ctx, T0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC01968, 0xBFC01910u);
    }
PSX_LABEL(BFC01910):
    PSX_BIOS_BLOCK(BFC01910, 10);
    move(ctx, A0, S0);
    restore(ctx);
    j(ctx);                                     // format (tail call)
    nop(ctx);
    PSX_JUMP_TO(0xBFC006C8u);
PSX_LABEL(BFC01938):
    PSX_BIOS_BLOCK(BFC01938, 2);
    {
        const bool t = bne(ctx, V0, T1);        // error, time-out, fourth flag: 0
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, BFC01968, 0xBFC01940u);
    }
PSX_LABEL(BFC01940):
    // New card: the directory again (tail call).
    PSX_BIOS_BLOCK(BFC01940, 10);
    move(ctx, A0, S0);
    restore(ctx);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(0xBFC00894u);
PSX_LABEL(BFC01968):
    PSX_BIOS_BLOCK(BFC01968, 9);
    restore(ctx);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
