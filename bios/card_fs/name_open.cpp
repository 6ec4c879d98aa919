// The memory-card device's name search (from a directory index on, the first
// live or deleted first-block entry whose name matches a pattern, '?' standing
// for one character or the name's end) and its open operation (an existing
// file, or a new one of the block count in the mode's upper half, its chain
// taken from the free entries in ascending order and committed chain first).
// A port byte outside 0x00-0x1F is refused before any per-port word is used.
#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// Compares the name of the entry at rn + 10 with the pattern at rp; t5 = 1 on
// a match. The name ends at its zero byte or at entry byte 32, whichever comes
// first, so a name whose bytes 30 and 31 are set stops inside its entry.
// Straight code of one block: at most 23 positions.
void compare_name(CPUState* ctx, u32 rn, u32 rp) {
    addiu(ctx, T6, rn, 10);
    move(ctx, T5, ZERO);
    addiu(ctx, T9, ZERO, 0x3F);
    for (s32 k = 0; k <= 22; ++k) {
        if (k < 22)
            lbu(ctx, T7, T6, k);
        else
            move(ctx, T7, ZERO);
        lbu(ctx, T8, rp, k);
        if (ctx->gpr[T7] == 0) {
            if (ctx->gpr[T8] == 0 || ctx->gpr[T8] == ctx->gpr[T9]) addiu(ctx, T5, ZERO, 1);
            return;
        }
        if (ctx->gpr[T8] == ctx->gpr[T9]) continue;
        if (ctx->gpr[T8] != ctx->gpr[T7]) return;
    }
}

// The name at rs written into entry bytes 10-29 of the entry at re: its
// characters up to and including the zero byte, zeros behind it; a name of
// 20 or more characters keeps its first 20. Straight code of one block.
void write_created_name(CPUState* ctx, u32 re, u32 rs) {
    bool ended = false;
    for (s32 k = 0; k < 20; ++k) {
        if (ended) {
            sb(ctx, 0xBFC01D60u, ZERO, re, 10 + k);
            continue;
        }
        lbu(ctx, T0, rs, k);
        sb(ctx, 0xBFC01D60u, T0, re, 10 + k);
        ended = ctx->gpr[T0] == 0;
    }
}

}  // namespace

// Name search (a0 port, a1 first index, a2 pattern): the index of the first
// match at or after a1, also stored in the listing cursor 0x51F0; else -1.
// The search mode C(1Dh) chooses live (0x51) or deleted (0xA1) first entries.
// Frame 32: ra, s0 the port's cache, s1 the index, s2 the pattern.
PSX_BIOS_ROUTINE(1FC01A84, 0x140) {
    PSX_BIOS_ENTRY(1FC01A84) {
        PSX_RESUME_AT(BFC01AA8);
        PSX_RESUME_AT(BFC01AB4);
        PSX_RESUME_AT(BFC01AC0);
        PSX_RESUME_AT(BFC01ACC);
        PSX_RESUME_AT(BFC01AF0);
        PSX_RESUME_AT(BFC01AF8);
        PSX_RESUME_AT(BFC01B10);
        PSX_RESUME_AT(BFC01B20);
        PSX_RESUME_AT(BFC01B2C);
        PSX_RESUME_AT(BFC01B30);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01A84, 11);
    addiu(ctx, SP, SP, -32);
    sw(ctx, 0xBFC01A88u, RA, SP, 16);
    sw(ctx, 0xBFC01A8Cu, S0, SP, 20);
    sw(ctx, 0xBFC01A90u, S1, SP, 24);
    sw(ctx, 0xBFC01A94u, S2, SP, 28);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    card_port_index(ctx, T3, T0, A0);
    {
        const bool t = beq(ctx, T0, ZERO);      // no port of the two slots
        nop(ctx);
        PSX_BRANCH(t, BFC01B2C, 0xBFC01AA8u);
    }
PSX_LABEL(BFC01AA8):
    PSX_BIOS_BLOCK(BFC01AA8, 4);
    card_cache_offset(ctx, S0, T3, T1);
    addiu(ctx, S0, S0, 0x4E28);
PSX_LABEL(BFC01AB4):
    PSX_BIOS_BLOCK(BFC01AB4, 3);
    slti(ctx, T0, S1, 15);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01B2C, 0xBFC01AC0u);
    }
PSX_LABEL(BFC01AC0):
    PSX_BIOS_BLOCK(BFC01AC0, 3);
    CARD_KCALL(0xBFC01AC4u, 0xC0, 0x1D);        // the search mode
PSX_LABEL(BFC01ACC):
    PSX_BIOS_BLOCK(BFC01ACC, 11);
    sll(ctx, T0, S1, 5);
    addu(ctx, T1, S0, T0);                      // the entry
    lw(ctx, T2, T1, 0);
    sltu(ctx, T3, ZERO, V0);
    sll(ctx, T4, T3, 6);
    sll(ctx, T3, T3, 4);
    addu(ctx, T4, T4, T3);
    addiu(ctx, T4, T4, 0x51);                   // 0x51 live, 0xA1 deleted
    {
        const bool t = bne(ctx, T2, T4);
        lbu(ctx, T7, T1, 10);
        PSX_BRANCH(t, BFC01B20, 0xBFC01AF0u);
    }
PSX_LABEL(BFC01AF0):
    PSX_BIOS_BLOCK(BFC01AF0, 2);
    {
        const bool t = beq(ctx, T7, ZERO);      // an empty name is skipped
        nop(ctx);
        PSX_BRANCH(t, BFC01B20, 0xBFC01AF8u);
    }
PSX_LABEL(BFC01AF8):
    PSX_BIOS_BLOCK(BFC01AF8, 6);
    PSX_BIOS_BLOCK_MORE(BFC01AF8, 6, 54);
    compare_name(ctx, T1, S2);
    {
        const bool t = beq(ctx, T5, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01B20, 0xBFC01B10u);
    }
PSX_LABEL(BFC01B10):
    PSX_BIOS_BLOCK(BFC01B10, 4);
    sw(ctx, 0xBFC01B10u, S1, ZERO, 0x51F0);     // the listing cursor
    {
        move(ctx, V0, S1);
        PSX_GOTO(BFC01B30);
    }
PSX_LABEL(BFC01B20):
    PSX_BIOS_BLOCK(BFC01B20, 2);
    {
        addiu(ctx, S1, S1, 1);
        PSX_GOTO(BFC01AB4);
    }
PSX_LABEL(BFC01B2C):
    PSX_BIOS_BLOCK(BFC01B2C, 1);
    addiu(ctx, V0, ZERO, -1);
PSX_LABEL(BFC01B30):
    PSX_BIOS_BLOCK(BFC01B30, 6);
    lw(ctx, RA, SP, 16);
    lw(ctx, S0, SP, 20);
    lw(ctx, S1, SP, 24);
    lw(ctx, S2, SP, 28);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 32);
        PSX_JUMP_TO(t);
    }
}

// Open (a0 file control block, a1 file name, a2 mode): 0 with the block's
// first entry (+0x24), position 0, error 0 and size (+0x20); 1 with the error
// word 16 (port busy, unusable card, unit of no slot, failed commit), 2 (no
// such file), 17 (a create whose name exists) or 28 (too few free entries,
// also for a create of 0 blocks on a full directory). Mode 0x200 creates
// (blocks in bits 16-31), 0x8000 skips the header check.
// Frame 0x78: the 15 commit marks at +0x10, ra, s0 block, s1 name, s2 mode,
// s3 port, s4 4 x port index, s5 the port's cache, s6 the first entry.
PSX_BIOS_ROUTINE(1FC01BC4, 0x328) {
    PSX_BIOS_ENTRY(1FC01BC4) {
        PSX_RESUME_AT(BFC01C00);
        PSX_RESUME_AT(BFC01C1C);
        PSX_RESUME_AT(BFC01C24);
        PSX_RESUME_AT(BFC01C30);
        PSX_RESUME_AT(BFC01C3C);
        PSX_RESUME_AT(BFC01C44);
        PSX_RESUME_AT(BFC01C54);
        PSX_RESUME_AT(BFC01C68);
        PSX_RESUME_AT(BFC01C74);
        PSX_RESUME_AT(BFC01C7C);
        PSX_RESUME_AT(BFC01C84);
        PSX_RESUME_AT(BFC01C94);
        PSX_RESUME_AT(BFC01C9C);
        PSX_RESUME_AT(BFC01CA8);
        PSX_RESUME_AT(BFC01D20);
        PSX_RESUME_AT(BFC01D2C);
        PSX_RESUME_AT(BFC01E40);
        PSX_RESUME_AT(BFC01E48);
        PSX_RESUME_AT(BFC01E50);
        PSX_RESUME_AT(BFC01EB4);
        PSX_RESUME_AT(BFC01EC0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01BC4, 15);
    addiu(ctx, SP, SP, -0x78);
    sw(ctx, 0xBFC01BC8u, RA, SP, 0x50);
    sw(ctx, 0xBFC01BCCu, S0, SP, 0x54);
    sw(ctx, 0xBFC01BD0u, S1, SP, 0x58);
    sw(ctx, 0xBFC01BD4u, S2, SP, 0x5C);
    sw(ctx, 0xBFC01BD8u, S3, SP, 0x60);
    sw(ctx, 0xBFC01BDCu, S4, SP, 0x64);
    sw(ctx, 0xBFC01BE0u, S5, SP, 0x68);
    sw(ctx, 0xBFC01BE4u, S6, SP, 0x6C);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC01BF0u, T0, S0, 0x18);
    lw(ctx, S3, S0, 4);                         // the unit: the port
    card_port_index(ctx, T3, T0, S3);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01EB4, 0xBFC01C00u);
    }
PSX_LABEL(BFC01C00):
    PSX_BIOS_BLOCK(BFC01C00, 7);
    sll(ctx, S4, T3, 2);
    card_cache_offset(ctx, S5, T3, T1);
    addiu(ctx, S5, S5, 0x4E28);
    lw(ctx, T2, S4, 0x4BA4);                    // the port's state
    {
        const bool t = bne(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01EB4, 0xBFC01C1Cu);
    }
PSX_LABEL(BFC01C1C):
    PSX_BIOS_BLOCK(BFC01C1C, 2);
    CARD_JAL(0xBFC01C1Cu, 0xBFC07578u);         // request reset
PSX_LABEL(BFC01C24):
    PSX_BIOS_BLOCK(BFC01C24, 3);
    andi(ctx, T0, S2, 0x8000);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01C44, 0xBFC01C30u);
    }
PSX_LABEL(BFC01C30):
    PSX_BIOS_BLOCK(BFC01C30, 3);
    move(ctx, A0, S3);
    CARD_JAL(0xBFC01C34u, 0xBFC01830u);         // header check
PSX_LABEL(BFC01C3C):
    PSX_BIOS_BLOCK(BFC01C3C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01EB4, 0xBFC01C44u);
    }
PSX_LABEL(BFC01C44):
    PSX_BIOS_BLOCK(BFC01C44, 4);
    move(ctx, A0, ZERO);
    CARD_KCALL(0xBFC01C4Cu, 0xC0, 0x1A);        // live files
PSX_LABEL(BFC01C54):
    PSX_BIOS_BLOCK(BFC01C54, 5);
    move(ctx, A0, S3);
    move(ctx, A1, ZERO);
    move(ctx, A2, S1);
    CARD_JAL(0xBFC01C60u, 0xBFC01A84u);         // name search
PSX_LABEL(BFC01C68):
    PSX_BIOS_BLOCK(BFC01C68, 3);
    andi(ctx, T0, S2, 0x200);
    {
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, T1, ZERO, -1);
        PSX_BRANCH(t, BFC01C94, 0xBFC01C74u);
    }
PSX_LABEL(BFC01C74):
    PSX_BIOS_BLOCK(BFC01C74, 2);
    {
        const bool t = bne(ctx, V0, T1);
        move(ctx, S6, V0);
        PSX_BRANCH(t, BFC01C84, 0xBFC01C7Cu);
    }
PSX_LABEL(BFC01C7C):
    PSX_BIOS_BLOCK(BFC01C7C, 2);
    addiu(ctx, T0, ZERO, 2);                    // no such file
    sw(ctx, 0xBFC01C80u, T0, S0, 0x18);
    PSX_GOTO(BFC01EB4);
PSX_LABEL(BFC01C84):
    PSX_BIOS_BLOCK(BFC01C84, 8);
    sll(ctx, T0, S6, 5);
    addu(ctx, T0, S5, T0);
    lw(ctx, T1, T0, 4);
    sw(ctx, 0xBFC01C88u, S6, S0, 0x24);
    sw(ctx, 0xBFC01C8Cu, ZERO, S0, 0x10);
    sw(ctx, 0xBFC01C90u, ZERO, S0, 0x18);
    sw(ctx, 0xBFC01C90u, T1, S0, 0x20);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC01EC0);
PSX_LABEL(BFC01C94):
    PSX_BIOS_BLOCK(BFC01C94, 2);
    {
        const bool t = beq(ctx, V0, T1);
        nop(ctx);
        PSX_BRANCH(t, BFC01CA8, 0xBFC01C9Cu);
    }
PSX_LABEL(BFC01C9C):
    PSX_BIOS_BLOCK(BFC01C9C, 3);
    addiu(ctx, T0, ZERO, 17);                   // the name exists
    sw(ctx, 0xBFC01CA0u, T0, S0, 0x18);
    PSX_GOTO(BFC01EB4);
PSX_LABEL(BFC01CA8):
    // The marks cleared, the free entries (state & 0xF0 = 0xA0) counted, the
    // size stored; the space check wants at least one entry even for 0 blocks.
    PSX_BIOS_BLOCK(BFC01CA8, 80);
    move(ctx, T4, ZERO);
    for (s32 e = 0; e < 15; ++e) {
        sw(ctx, 0xBFC01CACu, ZERO, SP, 0x10 + 4 * e);
        lw(ctx, T0, S5, 32 * e);
        andi(ctx, T0, T0, 0xF0);
        addiu(ctx, T1, ZERO, 0xA0);
        if (ctx->gpr[T0] == ctx->gpr[T1]) addiu(ctx, T4, T4, 1);
    }
    srl(ctx, T6, S2, 16);                       // blocks
    sll(ctx, T0, T6, 13);
    sw(ctx, 0xBFC01D0Cu, T0, S0, 0x20);
    sltu(ctx, T1, ZERO, T6);
    xori(ctx, T1, T1, 1);
    addu(ctx, T1, T6, T1);                      // max(blocks, 1)
    sltu(ctx, T0, T4, T1);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01D2C, 0xBFC01D20u);
    }
PSX_LABEL(BFC01D20):
    PSX_BIOS_BLOCK(BFC01D20, 3);
    addiu(ctx, T0, ZERO, 28);                   // not enough free entries
    sw(ctx, 0xBFC01D24u, T0, S0, 0x18);
    PSX_GOTO(BFC01EB4);
PSX_LABEL(BFC01D2C):
    // The chain: free entries in ascending order, the first 0x51 with the
    // size and the name, the others 0x52 linked from the one before, the last
    // with link -1 (0x53 when it is not the first); then the commit.
    PSX_BIOS_BLOCK(BFC01D2C, 69);
    PSX_BIOS_BLOCK_MORE(BFC01D2C, 69, 51);
    move(ctx, T4, ZERO);                        // n
    addiu(ctx, T5, ZERO, -1);                   // the entry taken before
    for (s32 e = 0; e < 15; ++e) {
        addiu(ctx, T7, S5, 32 * e);
        lw(ctx, T8, T7, 0);
        andi(ctx, T8, T8, 0xF0);
        addiu(ctx, T0, ZERO, 0xA0);
        if (ctx->gpr[T8] != ctx->gpr[T0]) continue;
        if (ctx->gpr[T4] == 0) {
            addiu(ctx, T0, ZERO, 0x51);
            sw(ctx, 0xBFC01D60u, T0, T7, 0);
            sw(ctx, 0xBFC01D68u, T0, SP, 0x10 + 4 * e);
            lw(ctx, T1, S0, 0x20);
            sw(ctx, 0xBFC01D64u, T1, T7, 4);
            write_created_name(ctx, T7, S1);
            addiu(ctx, S6, ZERO, e);
        } else {
            sll(ctx, T9, T5, 5);
            addu(ctx, T9, S5, T9);
            addiu(ctx, T0, ZERO, e);
            sh(ctx, 0xBFC01D70u, T0, T9, 8);    // link of the entry before
            addiu(ctx, T0, ZERO, 0x52);
            sw(ctx, 0xBFC01D74u, T0, T7, 0);
            sw(ctx, 0xBFC01D78u, T0, SP, 0x10 + 4 * e);
        }
        addiu(ctx, T5, ZERO, e);
        addiu(ctx, T4, T4, 1);
        sltu(ctx, T0, T4, T6);
        if (ctx->gpr[T0] != 0) continue;
        addiu(ctx, T0, ZERO, -1);
        sh(ctx, 0xBFC01D80u, T0, T7, 8);
        sltiu(ctx, T1, T4, 2);
        if (ctx->gpr[T1] == 0) {
            addiu(ctx, T0, ZERO, 0x53);
            sw(ctx, 0xBFC01D88u, T0, T7, 0);
        }
        break;
    }
    move(ctx, A0, S3);
    addiu(ctx, A1, SP, 0x10);
    CARD_JAL(0xBFC01E38u, 0xBFC0175Cu);         // directory commit
PSX_LABEL(BFC01E40):
    PSX_BIOS_BLOCK(BFC01E40, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01E50, 0xBFC01E48u);
    }
PSX_LABEL(BFC01E48):
    PSX_BIOS_BLOCK(BFC01E48, 2);
    PSX_GOTO(BFC01C84);
PSX_LABEL(BFC01E50):
    // The commit failed: every entry taken is free again.
    PSX_BIOS_BLOCK(BFC01E50, 25);
    PSX_BIOS_BLOCK_MORE(BFC01E50, 25, 35);
    for (s32 e = 0; e < 15; ++e) {
        lw(ctx, T0, SP, 0x10 + 4 * e);
        if (ctx->gpr[T0] == 0) continue;
        addiu(ctx, T7, S5, 32 * e);
        addiu(ctx, T1, ZERO, 0xA0);
        sw(ctx, 0xBFC01E60u, T1, T7, 0);
        sw(ctx, 0xBFC01E64u, ZERO, T7, 4);
        addiu(ctx, T1, ZERO, -1);
        sh(ctx, 0xBFC01E68u, T1, T7, 8);
    }
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC01EACu, T0, S0, 0x18);
PSX_LABEL(BFC01EB4):
    PSX_BIOS_BLOCK(BFC01EB4, 1);
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(BFC01EC0):
    PSX_BIOS_BLOCK(BFC01EC0, 11);
    lw(ctx, RA, SP, 0x50);
    lw(ctx, S0, SP, 0x54);
    lw(ctx, S1, SP, 0x58);
    lw(ctx, S2, SP, 0x5C);
    lw(ctx, S3, SP, 0x60);
    lw(ctx, S4, SP, 0x64);
    lw(ctx, S5, SP, 0x68);
    lw(ctx, S6, SP, 0x6C);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x78);
        PSX_JUMP_TO(t);
    }
}

// The directory search mode (C(1Ah) sets it, C(1Dh) reads it): 0 makes the
// name search take live files, any other value deleted ones. Kernel word
// 0xB158, behind the exit-handler list (handlers 0xB0D4-0xB153, count byte
// 0xB154) and zero after the start-up's data clear; the two routines lie in
// spare ROM words behind the CD-ROM event closer.
PSX_BIOS_ROUTINE(1FC02E48, 0xC) {
    enter_bios(ctx, 0x1FC02E48u);
    PSX_BIOS_BLOCK(BFC02E48, 3);
    lui(ctx, T0, 1);                            // BFC02E48
    const u32 t = jr(ctx, RA);                  // BFC02E4C
    sw(ctx, 0xBFC02E50u, A0, T0, -0x4EA8);      // BFC02E50 0xB158
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(C, 0x1A);

PSX_BIOS_ROUTINE(1FC02E54, 0x10) {
    enter_bios(ctx, 0x1FC02E54u);
    PSX_BIOS_BLOCK(BFC02E54, 4);
    lui(ctx, T0, 1);                            // BFC02E54
    lw(ctx, V0, T0, -0x4EA8);                   // BFC02E58 0xB158
    const u32 t = jr(ctx, RA);                  // BFC02E5C
    nop(ctx);                                   // BFC02E60
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(C, 0x1D);
