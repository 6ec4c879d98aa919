// The memory-card device's delete (the live file that matches the name: its
// chain marked deleted, 0x51/0x52/0x53 to 0xA1/0xA2/0xA3, and committed chain
// first) and rename (the new name written over the first entry's name field
// and that one frame committed). Both refuse a busy port, an unusable card and
// a unit of no slot with error 16, and search with the search mode set to
// live files. A port byte outside 0x00-0x1F is refused before any per-port
// word is used.
#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// The name at rs written from byte 10 of the entry at re, up to and including
// its zero byte; the bytes behind that zero keep their contents. A name of
// more than 21 characters is cut to 21 with its zero at entry byte 31, so
// nothing is written past the entry. Straight code of one block.
void write_name(CPUState* ctx, u32 re, u32 rs, u32 at) {
    for (s32 k = 0; k < 22; ++k) {
        if (k == 21) {
            sb(ctx, at, ZERO, re, 10 + k);
            return;
        }
        lbu(ctx, T0, rs, k);
        sb(ctx, at, T0, re, 10 + k);
        if (ctx->gpr[T0] == 0) return;
    }
}

}  // namespace

// Delete (a0 file control block, a1 file name): 0, or 1 with the error word
// 2 (no live file matches) or 16. A failed commit leaves every marked entry
// free (size 0, link -1, state 0xA0). A link outside 0-14 ends the walk.
// Frame 0x70: the 15 commit marks at +0x10, ra, s0 block, s1 name, s3 port,
// s4 4 x port index, s5 the port's cache, s6 the file's index.
PSX_BIOS_ROUTINE(1FC01EEC, 0x258) {
    PSX_BIOS_ENTRY(1FC01EEC) {
        PSX_RESUME_AT(BFC01F2C);
        PSX_RESUME_AT(BFC01F48);
        PSX_RESUME_AT(BFC01F50);
        PSX_RESUME_AT(BFC01F5C);
        PSX_RESUME_AT(BFC01F64);
        PSX_RESUME_AT(BFC01F74);
        PSX_RESUME_AT(BFC01F88);
        PSX_RESUME_AT(BFC01F90);
        PSX_RESUME_AT(BFC01F9C);
        PSX_RESUME_AT(BFC0209C);
        PSX_RESUME_AT(BFC020A4);
        PSX_RESUME_AT(BFC020B4);
        PSX_RESUME_AT(BFC02110);
        PSX_RESUME_AT(BFC02118);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01EEC, 15);
    addiu(ctx, SP, SP, -0x70);
    sw(ctx, 0xBFC01EF0u, RA, SP, 0x50);
    sw(ctx, 0xBFC01EF4u, S0, SP, 0x54);
    sw(ctx, 0xBFC01EF8u, S1, SP, 0x58);
    sw(ctx, 0xBFC01EFCu, S3, SP, 0x5C);
    sw(ctx, 0xBFC01F00u, S4, SP, 0x60);
    sw(ctx, 0xBFC01F04u, S5, SP, 0x64);
    sw(ctx, 0xBFC01F08u, S6, SP, 0x68);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC01F14u, T0, S0, 0x18);
    lw(ctx, S3, S0, 4);
    card_port_index(ctx, T3, T0, S3);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02110, 0xBFC01F2Cu);
    }
PSX_LABEL(BFC01F2C):
    PSX_BIOS_BLOCK(BFC01F2C, 7);
    sll(ctx, S4, T3, 2);
    card_cache_offset(ctx, S5, T3, T1);
    addiu(ctx, S5, S5, 0x4E28);
    lw(ctx, T2, S4, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        nop(ctx);
        PSX_BRANCH(t, BFC02110, 0xBFC01F48u);
    }
PSX_LABEL(BFC01F48):
    PSX_BIOS_BLOCK(BFC01F48, 2);
    CARD_JAL(0xBFC01F48u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC01F50):
    PSX_BIOS_BLOCK(BFC01F50, 3);
    move(ctx, A0, S3);
    CARD_JAL(0xBFC01F54u, 0xBFC01830u);         // header check
PSX_LABEL(BFC01F5C):
    PSX_BIOS_BLOCK(BFC01F5C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02110, 0xBFC01F64u);
    }
PSX_LABEL(BFC01F64):
    PSX_BIOS_BLOCK(BFC01F64, 4);
    move(ctx, A0, ZERO);
    CARD_KCALL(0xBFC01F6Cu, 0xC0, 0x1A);        // live files
PSX_LABEL(BFC01F74):
    PSX_BIOS_BLOCK(BFC01F74, 5);
    move(ctx, A0, S3);
    move(ctx, A1, ZERO);
    move(ctx, A2, S1);
    CARD_JAL(0xBFC01F80u, 0xBFC01A84u);         // name search
PSX_LABEL(BFC01F88):
    PSX_BIOS_BLOCK(BFC01F88, 2);
    addiu(ctx, T1, ZERO, -1);
    {
        const bool t = bne(ctx, V0, T1);
        move(ctx, S6, V0);
        PSX_BRANCH(t, BFC01F9C, 0xBFC01F90u);
    }
PSX_LABEL(BFC01F90):
    PSX_BIOS_BLOCK(BFC01F90, 3);
    addiu(ctx, T0, ZERO, 2);                    // no such file
    sw(ctx, 0xBFC01F94u, T0, S0, 0x18);
    PSX_GOTO(BFC02110);
PSX_LABEL(BFC01F9C):
    // The first entry 0xA1 (mark 0x51); then along the chain, at most
    // size / 8192 - 1 entries: a middle 0x52 becomes 0xA2, the last 0x53
    // 0xA3 (both marked 0x52); an unexpected state or link ends the walk.
    PSX_BIOS_BLOCK(BFC01F9C, 64);
    PSX_BIOS_BLOCK_MORE(BFC01F9C, 64, 86);
    for (s32 e = 0; e < 15; ++e) sw(ctx, 0xBFC01FA0u, ZERO, SP, 0x10 + 4 * e);
    sll(ctx, T0, S6, 5);
    addu(ctx, T7, S5, T0);
    addiu(ctx, T0, ZERO, 0xA1);
    sw(ctx, 0xBFC01FE0u, T0, T7, 0);
    sll(ctx, T0, S6, 2);
    addu(ctx, T0, T0, SP);
    addiu(ctx, T1, ZERO, 0x51);
    sw(ctx, 0xBFC01FECu, T1, T0, 0x10);
    lw(ctx, T1, T7, 4);
    if ((s32)ctx->gpr[T1] < 0) addiu(ctx, T1, T1, 0x1FFF);
    sra(ctx, T1, T1, 13);
    addiu(ctx, T1, T1, -1);                     // n
    lh(ctx, T2, T7, 8);                         // c
    for (int step = 0; step < 15; ++step) {
        if ((s32)ctx->gpr[T1] <= 0) break;
        sltiu(ctx, T0, T2, 15);                 // -1 or out of range: the end
        if (ctx->gpr[T0] == 0) break;
        sll(ctx, T8, T2, 5);
        addu(ctx, T8, S5, T8);
        lh(ctx, T3, T8, 8);
        lw(ctx, T4, T8, 0);
        sll(ctx, T9, T2, 2);
        addu(ctx, T9, T9, SP);
        addiu(ctx, T5, ZERO, 0x52);
        if (ctx->gpr[T3] != 0xFFFFFFFFu && ctx->gpr[T4] == 0x52u) {
            addiu(ctx, T0, ZERO, 0xA2);
            sw(ctx, 0xBFC02040u, T0, T8, 0);
            sw(ctx, 0xBFC02044u, T5, T9, 0x10);
            addiu(ctx, T1, T1, -1);
            move(ctx, T2, T3);
            continue;
        }
        if (ctx->gpr[T3] == 0xFFFFFFFFu && ctx->gpr[T4] == 0x53u) {
            addiu(ctx, T0, ZERO, 0xA3);
            sw(ctx, 0xBFC02060u, T0, T8, 0);
            sw(ctx, 0xBFC02064u, T5, T9, 0x10);
        }
        break;
    }
    move(ctx, A0, S3);
    addiu(ctx, A1, SP, 0x10);
    CARD_JAL(0xBFC02094u, 0xBFC0175Cu);         // directory commit
PSX_LABEL(BFC0209C):
    PSX_BIOS_BLOCK(BFC0209C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC020B4, 0xBFC020A4u);
    }
PSX_LABEL(BFC020A4):
    PSX_BIOS_BLOCK(BFC020A4, 3);
    sw(ctx, 0xBFC020A4u, ZERO, S0, 0x18);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC02118);
PSX_LABEL(BFC020B4):
    // The commit failed: every marked entry free in the cache, its name kept.
    PSX_BIOS_BLOCK(BFC020B4, 23);
    PSX_BIOS_BLOCK_MORE(BFC020B4, 23, 37);
    for (s32 e = 0; e < 15; ++e) {
        lw(ctx, T0, SP, 0x10 + 4 * e);
        if (ctx->gpr[T0] == 0) continue;
        addiu(ctx, T7, S5, 32 * e);
        sw(ctx, 0xBFC020C4u, ZERO, T7, 4);
        addiu(ctx, T1, ZERO, -1);
        sh(ctx, 0xBFC020CCu, T1, T7, 8);
        addiu(ctx, T1, ZERO, 0xA0);
        sw(ctx, 0xBFC020D4u, T1, T7, 0);
    }
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC0210Cu, T0, S0, 0x18);
PSX_LABEL(BFC02110):
    PSX_BIOS_BLOCK(BFC02110, 1);
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(BFC02118):
    PSX_BIOS_BLOCK(BFC02118, 9);
    lw(ctx, RA, SP, 0x50);
    lw(ctx, S0, SP, 0x54);
    lw(ctx, S1, SP, 0x58);
    lw(ctx, S3, SP, 0x5C);
    lw(ctx, S4, SP, 0x60);
    lw(ctx, S5, SP, 0x64);
    lw(ctx, S6, SP, 0x68);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x70);
        PSX_JUMP_TO(t);
    }
}

// Rename (a0 block of the old path, a1 old name, a2 block of the new path,
// not used, a3 new name): 0, or 1 with the first block's error word 17 (a
// live file matches the new name), 2 (none matches the old one) or 16. A
// failed commit writes the old-name argument back.
// Frame 0x70: the 15 commit marks at +0x10, ra, s0 block, s1 old name,
// s2 new name, s3 port, s4 4 x port index, s5 the entry.
PSX_BIOS_ROUTINE(1FC023C8, 0x18C) {
    PSX_BIOS_ENTRY(1FC023C8) {
        PSX_RESUME_AT(BFC02408);
        PSX_RESUME_AT(BFC02428);
        PSX_RESUME_AT(BFC02430);
        PSX_RESUME_AT(BFC0243C);
        PSX_RESUME_AT(BFC02444);
        PSX_RESUME_AT(BFC02454);
        PSX_RESUME_AT(BFC02468);
        PSX_RESUME_AT(BFC02474);
        PSX_RESUME_AT(BFC02480);
        PSX_RESUME_AT(BFC02494);
        PSX_RESUME_AT(BFC024A0);
        PSX_RESUME_AT(BFC024AC);
        PSX_RESUME_AT(BFC02500);
        PSX_RESUME_AT(BFC02508);
        PSX_RESUME_AT(BFC02518);
        PSX_RESUME_AT(BFC02524);
        PSX_RESUME_AT(BFC0252C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC023C8, 16);
    addiu(ctx, SP, SP, -0x70);
    sw(ctx, 0xBFC023CCu, RA, SP, 0x50);
    sw(ctx, 0xBFC023D0u, S0, SP, 0x54);
    sw(ctx, 0xBFC023D4u, S1, SP, 0x58);
    sw(ctx, 0xBFC023D8u, S2, SP, 0x5C);
    sw(ctx, 0xBFC023DCu, S3, SP, 0x60);
    sw(ctx, 0xBFC023E0u, S4, SP, 0x64);
    sw(ctx, 0xBFC023E4u, S5, SP, 0x68);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A3);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC023F4u, T0, S0, 0x18);
    lw(ctx, S3, S0, 4);
    card_port_index(ctx, T3, T0, S3);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02524, 0xBFC02408u);
    }
PSX_LABEL(BFC02408):
    PSX_BIOS_BLOCK(BFC02408, 7);
    sll(ctx, S4, T3, 2);
    card_cache_offset(ctx, S5, T3, T1);
    addiu(ctx, S5, S5, 0x4E28);
    lw(ctx, T2, S4, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        nop(ctx);
        PSX_BRANCH(t, BFC02524, 0xBFC02428u);
    }
PSX_LABEL(BFC02428):
    PSX_BIOS_BLOCK(BFC02428, 2);
    CARD_JAL(0xBFC02428u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC02430):
    PSX_BIOS_BLOCK(BFC02430, 3);
    move(ctx, A0, S3);
    CARD_JAL(0xBFC02434u, 0xBFC01830u);         // header check
PSX_LABEL(BFC0243C):
    PSX_BIOS_BLOCK(BFC0243C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02524, 0xBFC02444u);
    }
PSX_LABEL(BFC02444):
    PSX_BIOS_BLOCK(BFC02444, 4);
    move(ctx, A0, ZERO);
    CARD_KCALL(0xBFC0244Cu, 0xC0, 0x1A);        // live files
PSX_LABEL(BFC02454):
    PSX_BIOS_BLOCK(BFC02454, 5);
    move(ctx, A0, S3);
    move(ctx, A1, ZERO);
    move(ctx, A2, S2);
    CARD_JAL(0xBFC02460u, 0xBFC01A84u);         // the new name
PSX_LABEL(BFC02468):
    PSX_BIOS_BLOCK(BFC02468, 3);
    addiu(ctx, T1, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T1);
        nop(ctx);
        PSX_BRANCH(t, BFC02480, 0xBFC02474u);
    }
PSX_LABEL(BFC02474):
    PSX_BIOS_BLOCK(BFC02474, 3);
    addiu(ctx, T0, ZERO, 17);                   // the new name exists
    sw(ctx, 0xBFC02478u, T0, S0, 0x18);
    PSX_GOTO(BFC02524);
PSX_LABEL(BFC02480):
    PSX_BIOS_BLOCK(BFC02480, 5);
    move(ctx, A0, S3);
    move(ctx, A1, ZERO);
    move(ctx, A2, S1);
    CARD_JAL(0xBFC0248Cu, 0xBFC01A84u);         // the old name
PSX_LABEL(BFC02494):
    PSX_BIOS_BLOCK(BFC02494, 3);
    addiu(ctx, T1, ZERO, -1);
    {
        const bool t = bne(ctx, V0, T1);
        nop(ctx);
        PSX_BRANCH(t, BFC024AC, 0xBFC024A0u);
    }
PSX_LABEL(BFC024A0):
    PSX_BIOS_BLOCK(BFC024A0, 3);
    addiu(ctx, T0, ZERO, 2);                    // no such file
    sw(ctx, 0xBFC024A4u, T0, S0, 0x18);
    PSX_GOTO(BFC02524);
PSX_LABEL(BFC024AC):
    // The marks cleared, the new name written, the entry's mark 0x51.
    PSX_BIOS_BLOCK(BFC024AC, 21);
    PSX_BIOS_BLOCK_MORE(BFC024AC, 21, 59);
    for (s32 e = 0; e < 15; ++e) sw(ctx, 0xBFC024B0u, ZERO, SP, 0x10 + 4 * e);
    sll(ctx, T0, V0, 5);
    addu(ctx, S5, S5, T0);                      // the entry
    write_name(ctx, S5, S2, 0xBFC024D0u);
    sll(ctx, T0, V0, 2);
    addu(ctx, T0, T0, SP);
    addiu(ctx, T1, ZERO, 0x51);
    sw(ctx, 0xBFC024F0u, T1, T0, 0x10);
    move(ctx, A0, S3);
    addiu(ctx, A1, SP, 0x10);
    CARD_JAL(0xBFC024F8u, 0xBFC0175Cu);         // directory commit
PSX_LABEL(BFC02500):
    PSX_BIOS_BLOCK(BFC02500, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02518, 0xBFC02508u);
    }
PSX_LABEL(BFC02508):
    PSX_BIOS_BLOCK(BFC02508, 3);
    sw(ctx, 0xBFC02508u, ZERO, S0, 0x18);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC0252C);
PSX_LABEL(BFC02518):
    PSX_BIOS_BLOCK(BFC02518, 3);
    PSX_BIOS_BLOCK_MORE(BFC02518, 3, 37);
    write_name(ctx, S5, S1, 0xBFC02518u);       // the old name back
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC02520u, T0, S0, 0x18);
PSX_LABEL(BFC02524):
    PSX_BIOS_BLOCK(BFC02524, 1);
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(BFC0252C):
    PSX_BIOS_BLOCK(BFC0252C, 9);
    lw(ctx, RA, SP, 0x50);
    lw(ctx, S0, SP, 0x54);
    lw(ctx, S1, SP, 0x58);
    lw(ctx, S2, SP, 0x5C);
    lw(ctx, S3, SP, 0x60);
    lw(ctx, S4, SP, 0x64);
    lw(ctx, S5, SP, 0x68);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x70);
        PSX_JUMP_TO(t);
    }
}
