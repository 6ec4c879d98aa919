// The memory-card device's name search (from a directory index on, the first
// live or deleted first-block entry whose name matches a pattern, '?' standing
// for one character or the name's end) and its open operation (an existing
// file, or a new one of the block count in the mode's upper half, its chain
// taken from the free entries in ascending order and committed chain first).
// A port byte outside 0x00-0x1F is refused before any per-port word is used.
#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Name search (a0 port, a1 first index, a2 pattern): the index of the first
// match at or after a1, also stored in the listing cursor 0x51F0; else -1.
// The search mode C(1Dh) chooses live (0x51) or deleted (0xA1) first entries.
// Frame 32: ra, s0 the port's cache, s1 the index, s2 the pattern.
PSX_BIOS_ROUTINE(1FC01A84, 0x140) {
    PSX_BIOS_ENTRY(1FC01A84) {
        PSX_RESUME_AT(BFC01AB0);
        PSX_RESUME_AT(BFC01AC0);
        PSX_RESUME_AT(BFC01ACC);
        PSX_RESUME_AT(BFC01AD8);
        PSX_RESUME_AT(BFC01B00);
        PSX_RESUME_AT(BFC01B08);
        PSX_RESUME_AT(BFC01B1C);
        PSX_RESUME_AT(BFC01B28);
        PSX_RESUME_AT(BFC01B38);
        PSX_RESUME_AT(BFC01B40);
        PSX_RESUME_AT(BFC01B48);
        PSX_RESUME_AT(BFC01B54);
        PSX_RESUME_AT(BFC01B5C);
        PSX_RESUME_AT(BFC01B64);
        PSX_RESUME_AT(BFC01B68);
        PSX_RESUME_AT(BFC01B70);
        PSX_RESUME_AT(BFC01B7C);
        PSX_RESUME_AT(BFC01B84);
        PSX_RESUME_AT(BFC01B88);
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
        PSX_BRANCH(t, BFC01B84, 0xBFC01AB0u);
    }
PSX_LABEL(BFC01AB0):
    PSX_BIOS_BLOCK(BFC01AB0, 4);
    card_cache_offset(ctx, S0, T3, T1);
    addiu(ctx, S0, S0, 0x4E28);
PSX_LABEL(BFC01AC0):
    PSX_BIOS_BLOCK(BFC01AC0, 3);
    slti(ctx, T0, S1, 15);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01B84, 0xBFC01ACCu);
    }
PSX_LABEL(BFC01ACC):
    PSX_BIOS_BLOCK(BFC01ACC, 3);
    CARD_KCALL(0xBFC01AD0u, 0xC0, 0x1D);        // the search mode
PSX_LABEL(BFC01AD8):
    PSX_BIOS_BLOCK(BFC01AD8, 10);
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
        PSX_BRANCH(t, BFC01B7C, 0xBFC01B00u);
    }
PSX_LABEL(BFC01B00):
    PSX_BIOS_BLOCK(BFC01B00, 2);
    {
        const bool t = beq(ctx, T7, ZERO);      // an empty name is skipped
        nop(ctx);
        PSX_BRANCH(t, BFC01B7C, 0xBFC01B08u);
    }
PSX_LABEL(BFC01B08):
    // The name (entry bytes 10-31, ending at its zero byte or at the
    // entry's end) against the pattern: t5 = 1 on a match.
    PSX_BIOS_BLOCK(BFC01B08, 5);
    addiu(ctx, T6, T1, 10);
    move(ctx, T5, ZERO);
    addiu(ctx, T9, ZERO, 0x3F);
    move(ctx, T3, S2);
    addiu(ctx, T4, T1, 32);
PSX_LABEL(BFC01B1C):
    PSX_BIOS_BLOCK(BFC01B1C, 3);
    lbu(ctx, T8, T3, 0);
    {
        const bool t = beq(ctx, T6, T4);        // the entry's end: the name ends
        move(ctx, T7, ZERO);
        PSX_BRANCH(t, BFC01B54, 0xBFC01B28u);
    }
PSX_LABEL(BFC01B28):
    PSX_BIOS_BLOCK(BFC01B28, 4);
    lbu(ctx, T7, T6, 0);
    nop(ctx);
    {
        const bool t = beq(ctx, T7, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01B54, 0xBFC01B38u);
    }
PSX_LABEL(BFC01B38):
    PSX_BIOS_BLOCK(BFC01B38, 2);
    {
        const bool t = beq(ctx, T8, T9);        // '?' stands for any character
        nop(ctx);
        PSX_BRANCH(t, BFC01B48, 0xBFC01B40u);
    }
PSX_LABEL(BFC01B40):
    PSX_BIOS_BLOCK(BFC01B40, 2);
    {
        const bool t = bne(ctx, T8, T7);
        nop(ctx);
        PSX_BRANCH(t, BFC01B68, 0xBFC01B48u);
    }
PSX_LABEL(BFC01B48):
    PSX_BIOS_BLOCK(BFC01B48, 3);
    addiu(ctx, T6, T6, 1);
    j(ctx);
    addiu(ctx, T3, T3, 1);
    PSX_GOTO(BFC01B1C);
PSX_LABEL(BFC01B54):
    PSX_BIOS_BLOCK(BFC01B54, 2);
    {
        const bool t = beq(ctx, T8, ZERO);      // the pattern ends too
        nop(ctx);
        PSX_BRANCH(t, BFC01B64, 0xBFC01B5Cu);
    }
PSX_LABEL(BFC01B5C):
    PSX_BIOS_BLOCK(BFC01B5C, 2);
    {
        const bool t = bne(ctx, T8, T9);        // or a '?' for the name's end
        nop(ctx);
        PSX_BRANCH(t, BFC01B68, 0xBFC01B64u);
    }
PSX_LABEL(BFC01B64):
    PSX_BIOS_BLOCK(BFC01B64, 1);
    addiu(ctx, T5, ZERO, 1);
PSX_LABEL(BFC01B68):
    PSX_BIOS_BLOCK(BFC01B68, 2);
    {
        const bool t = beq(ctx, T5, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01B7C, 0xBFC01B70u);
    }
PSX_LABEL(BFC01B70):
    PSX_BIOS_BLOCK(BFC01B70, 3);
    sw(ctx, 0xBFC01B70u, S1, ZERO, 0x51F0);     // the listing cursor
    j(ctx);
    move(ctx, V0, S1);
    PSX_GOTO(BFC01B88);
PSX_LABEL(BFC01B7C):
    PSX_BIOS_BLOCK(BFC01B7C, 2);
    j(ctx);
    addiu(ctx, S1, S1, 1);
    PSX_GOTO(BFC01AC0);
PSX_LABEL(BFC01B84):
    PSX_BIOS_BLOCK(BFC01B84, 1);
    addiu(ctx, V0, ZERO, -1);
PSX_LABEL(BFC01B88):
    PSX_BIOS_BLOCK(BFC01B88, 6);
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
        PSX_RESUME_AT(BFC01C10);
        PSX_RESUME_AT(BFC01C28);
        PSX_RESUME_AT(BFC01C30);
        PSX_RESUME_AT(BFC01C3C);
        PSX_RESUME_AT(BFC01C44);
        PSX_RESUME_AT(BFC01C4C);
        PSX_RESUME_AT(BFC01C5C);
        PSX_RESUME_AT(BFC01C6C);
        PSX_RESUME_AT(BFC01C7C);
        PSX_RESUME_AT(BFC01C84);
        PSX_RESUME_AT(BFC01CA8);
        PSX_RESUME_AT(BFC01CB0);
        PSX_RESUME_AT(BFC01CC4);
        PSX_RESUME_AT(BFC01CDC);
        PSX_RESUME_AT(BFC01CE0);
        PSX_RESUME_AT(BFC01CE8);
        PSX_RESUME_AT(BFC01D0C);
        PSX_RESUME_AT(BFC01D20);
        PSX_RESUME_AT(BFC01D34);
        PSX_RESUME_AT(BFC01D40);
        PSX_RESUME_AT(BFC01D64);
        PSX_RESUME_AT(BFC01D74);
        PSX_RESUME_AT(BFC01D7C);
        PSX_RESUME_AT(BFC01D84);
        PSX_RESUME_AT(BFC01D90);
        PSX_RESUME_AT(BFC01DA8);
        PSX_RESUME_AT(BFC01DBC);
        PSX_RESUME_AT(BFC01DD0);
        PSX_RESUME_AT(BFC01DD8);
        PSX_RESUME_AT(BFC01DE8);
        PSX_RESUME_AT(BFC01DF4);
        PSX_RESUME_AT(BFC01DFC);
        PSX_RESUME_AT(BFC01E0C);
        PSX_RESUME_AT(BFC01E1C);
        PSX_RESUME_AT(BFC01E28);
        PSX_RESUME_AT(BFC01E34);
        PSX_RESUME_AT(BFC01E38);
        PSX_RESUME_AT(BFC01E3C);
        PSX_RESUME_AT(BFC01E40);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01BC4, 19);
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
    sw(ctx, 0xBFC01BF4u, T0, S0, 0x18);
    lw(ctx, S3, S0, 4);                         // the unit: the port
    card_port_index(ctx, T3, T0, S3);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, S4, T3, 2);
        PSX_BRANCH(t, BFC01E3C, 0xBFC01C10u);
    }
PSX_LABEL(BFC01C10):
    PSX_BIOS_BLOCK(BFC01C10, 6);
    card_cache_offset(ctx, S5, T3, T4);
    lw(ctx, T2, S4, 0x4BA4);                    // the port's state
    {
        const bool t = bne(ctx, T2, ZERO);
        addiu(ctx, S5, S5, 0x4E28);
        PSX_BRANCH(t, BFC01E3C, 0xBFC01C28u);
    }
PSX_LABEL(BFC01C28):
    PSX_BIOS_BLOCK(BFC01C28, 2);
    CARD_JAL(0xBFC01C28u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC01C30):
    PSX_BIOS_BLOCK(BFC01C30, 3);
    andi(ctx, T0, S2, 0x8000);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01C4C, 0xBFC01C3Cu);
    }
PSX_LABEL(BFC01C3C):
    PSX_BIOS_BLOCK(BFC01C3C, 2);
    jal(ctx, 0xBFC01C3Cu);                      // header check
    move(ctx, A0, S3);
    PSX_CALL(0xBFC01830u);
PSX_LABEL(BFC01C44):
    PSX_BIOS_BLOCK(BFC01C44, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01E3C, 0xBFC01C4Cu);
    }
PSX_LABEL(BFC01C4C):
    PSX_BIOS_BLOCK(BFC01C4C, 4);
    move(ctx, A0, ZERO);
    CARD_KCALL(0xBFC01C54u, 0xC0, 0x1A);        // live files
PSX_LABEL(BFC01C5C):
    PSX_BIOS_BLOCK(BFC01C5C, 4);
    move(ctx, A0, S3);
    move(ctx, A1, ZERO);
    jal(ctx, 0xBFC01C64u);                      // name search
    move(ctx, A2, S1);
    PSX_CALL(0xBFC01A84u);
PSX_LABEL(BFC01C6C):
    PSX_BIOS_BLOCK(BFC01C6C, 4);
    andi(ctx, T0, S2, 0x200);
    addiu(ctx, T1, ZERO, -1);
    {
        const bool t = bne(ctx, T0, ZERO);      // a create
        move(ctx, S6, V0);
        PSX_BRANCH(t, BFC01CA8, 0xBFC01C7Cu);
    }
PSX_LABEL(BFC01C7C):
    PSX_BIOS_BLOCK(BFC01C7C, 2);
    {
        const bool t = beq(ctx, V0, T1);        // no such file
        addiu(ctx, T0, ZERO, 2);
        PSX_BRANCH(t, BFC01E38, 0xBFC01C84u);
    }
PSX_LABEL(BFC01C84):
    PSX_BIOS_BLOCK(BFC01C84, 9);
    sll(ctx, T0, S6, 5);
    addu(ctx, T0, S5, T0);
    lw(ctx, T1, T0, 4);
    sw(ctx, 0xBFC01C90u, S6, S0, 0x24);
    sw(ctx, 0xBFC01C94u, ZERO, S0, 0x10);
    sw(ctx, 0xBFC01C98u, ZERO, S0, 0x18);
    sw(ctx, 0xBFC01C9Cu, T1, S0, 0x20);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC01E40);
PSX_LABEL(BFC01CA8):
    PSX_BIOS_BLOCK(BFC01CA8, 2);
    {
        const bool t = bne(ctx, V0, T1);        // the name exists
        addiu(ctx, T0, ZERO, 17);
        PSX_BRANCH(t, BFC01E38, 0xBFC01CB0u);
    }
PSX_LABEL(BFC01CB0):
    // The marks cleared, the free entries (state & 0xF0 = 0xA0) counted.
    PSX_BIOS_BLOCK(BFC01CB0, 5);
    move(ctx, T4, ZERO);
    addiu(ctx, T0, SP, 0x10);
    addiu(ctx, T1, SP, 0x4C);
    move(ctx, T7, S5);
    addiu(ctx, T3, ZERO, 0xA0);
PSX_LABEL(BFC01CC4):
    PSX_BIOS_BLOCK(BFC01CC4, 6);
    sw(ctx, 0xBFC01CC4u, ZERO, T0, 0);
    lw(ctx, T2, T7, 0);
    addiu(ctx, T0, T0, 4);
    andi(ctx, T2, T2, 0xF0);
    {
        const bool t = bne(ctx, T2, T3);
        addiu(ctx, T7, T7, 32);
        PSX_BRANCH(t, BFC01CE0, 0xBFC01CDCu);
    }
PSX_LABEL(BFC01CDC):
    PSX_BIOS_BLOCK(BFC01CDC, 1);
    addiu(ctx, T4, T4, 1);
PSX_LABEL(BFC01CE0):
    PSX_BIOS_BLOCK(BFC01CE0, 2);
    {
        const bool t = bne(ctx, T0, T1);
        nop(ctx);
        PSX_BRANCH(t, BFC01CC4, 0xBFC01CE8u);
    }
PSX_LABEL(BFC01CE8):
    // The size stored; the space check wants at least one entry even for 0
    // blocks.
    PSX_BIOS_BLOCK(BFC01CE8, 9);
    srl(ctx, T6, S2, 16);                       // blocks
    sll(ctx, T0, T6, 13);
    sw(ctx, 0xBFC01CF0u, T0, S0, 0x20);
    sltu(ctx, T1, ZERO, T6);
    xori(ctx, T1, T1, 1);
    addu(ctx, T1, T6, T1);                      // max(blocks, 1)
    sltu(ctx, T0, T4, T1);
    {
        const bool t = bne(ctx, T0, ZERO);      // not enough free entries
        addiu(ctx, T0, ZERO, 28);
        PSX_BRANCH(t, BFC01E38, 0xBFC01D0Cu);
    }
PSX_LABEL(BFC01D0C):
    // The chain: free entries in ascending order, the first 0x51 with the
    // size and the name, the others 0x52 linked from the one before, the last
    // with link -1 (0x53 when it is not the first); then the commit.
    PSX_BIOS_BLOCK(BFC01D0C, 5);
    move(ctx, T4, ZERO);                        // n
    addiu(ctx, T5, ZERO, -1);                   // the entry taken before
    move(ctx, T7, S5);
    move(ctx, T2, ZERO);                        // e
    addiu(ctx, T3, ZERO, 0xA0);
PSX_LABEL(BFC01D20):
    PSX_BIOS_BLOCK(BFC01D20, 5);
    lw(ctx, T8, T7, 0);
    nop(ctx);
    andi(ctx, T8, T8, 0xF0);
    {
        const bool t = bne(ctx, T8, T3);
        sll(ctx, T0, T2, 2);
        PSX_BRANCH(t, BFC01DD8, 0xBFC01D34u);
    }
PSX_LABEL(BFC01D34):
    PSX_BIOS_BLOCK(BFC01D34, 3);
    addu(ctx, T0, T0, SP);
    {
        const bool t = bne(ctx, T4, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01D90, 0xBFC01D40u);
    }
PSX_LABEL(BFC01D40):
    // The first entry: its name in bytes 10-29, the characters up to and
    // including the zero byte, zeros behind it (20 or more characters keep
    // their first 20).
    PSX_BIOS_BLOCK(BFC01D40, 9);
    addiu(ctx, T1, ZERO, 0x51);
    sw(ctx, 0xBFC01D44u, T1, T7, 0);
    sw(ctx, 0xBFC01D48u, T1, T0, 0x10);
    lw(ctx, T1, S0, 0x20);
    move(ctx, S6, T2);
    sw(ctx, 0xBFC01D54u, T1, T7, 4);
    addiu(ctx, T8, T7, 10);
    move(ctx, A3, S1);
    addiu(ctx, A2, T7, 30);
PSX_LABEL(BFC01D64):
    PSX_BIOS_BLOCK(BFC01D64, 4);
    lbu(ctx, T1, A3, 0);
    addiu(ctx, T8, T8, 1);
    {
        const bool t = beq(ctx, T1, ZERO);
        sb(ctx, 0xBFC01D70u, T1, T8, -1);
        PSX_BRANCH(t, BFC01D7C, 0xBFC01D74u);
    }
PSX_LABEL(BFC01D74):
    PSX_BIOS_BLOCK(BFC01D74, 2);
    {
        const bool t = bne(ctx, T8, A2);
        addiu(ctx, A3, A3, 1);
        PSX_BRANCH(t, BFC01D64, 0xBFC01D7Cu);
    }
PSX_LABEL(BFC01D7C):
    PSX_BIOS_BLOCK(BFC01D7C, 2);
    {
        const bool t = beq(ctx, T8, A2);
        nop(ctx);
        PSX_BRANCH(t, BFC01DA8, 0xBFC01D84u);
    }
PSX_LABEL(BFC01D84):
    PSX_BIOS_BLOCK(BFC01D84, 3);
    sb(ctx, 0xBFC01D84u, ZERO, T8, 0);
    j(ctx);
    addiu(ctx, T8, T8, 1);
    PSX_GOTO(BFC01D7C);
PSX_LABEL(BFC01D90):
    PSX_BIOS_BLOCK(BFC01D90, 6);
    sll(ctx, T9, T5, 5);
    addu(ctx, T9, S5, T9);
    sh(ctx, 0xBFC01D98u, T2, T9, 8);            // link of the entry before
    addiu(ctx, T1, ZERO, 0x52);
    sw(ctx, 0xBFC01DA0u, T1, T7, 0);
    sw(ctx, 0xBFC01DA4u, T1, T0, 0x10);
PSX_LABEL(BFC01DA8):
    PSX_BIOS_BLOCK(BFC01DA8, 5);
    move(ctx, T5, T2);
    addiu(ctx, T4, T4, 1);
    sltu(ctx, T0, T4, T6);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01DD8, 0xBFC01DBCu);
    }
PSX_LABEL(BFC01DBC):
    PSX_BIOS_BLOCK(BFC01DBC, 5);
    addiu(ctx, T0, ZERO, -1);
    sh(ctx, 0xBFC01DC0u, T0, T7, 8);
    sltiu(ctx, T1, T4, 2);
    {
        const bool t = bne(ctx, T1, ZERO);
        addiu(ctx, T0, ZERO, 0x53);
        PSX_BRANCH(t, BFC01DE8, 0xBFC01DD0u);
    }
PSX_LABEL(BFC01DD0):
    PSX_BIOS_BLOCK(BFC01DD0, 2);
    j(ctx);
    sw(ctx, 0xBFC01DD4u, T0, T7, 0);
    PSX_GOTO(BFC01DE8);
PSX_LABEL(BFC01DD8):
    PSX_BIOS_BLOCK(BFC01DD8, 4);
    addiu(ctx, T2, T2, 1);
    slti(ctx, T0, T2, 15);
    {
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, T7, T7, 32);
        PSX_BRANCH(t, BFC01D20, 0xBFC01DE8u);
    }
PSX_LABEL(BFC01DE8):
    PSX_BIOS_BLOCK(BFC01DE8, 3);
    move(ctx, A0, S3);
    jal(ctx, 0xBFC01DECu);                      // directory commit
    addiu(ctx, A1, SP, 0x10);
    PSX_CALL(0xBFC0175Cu);
PSX_LABEL(BFC01DF4):
    PSX_BIOS_BLOCK(BFC01DF4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // committed: the file is open
        addiu(ctx, T0, SP, 0x10);
        PSX_BRANCH(t, BFC01C84, 0xBFC01DFCu);
    }
PSX_LABEL(BFC01DFC):
    // The commit failed: every entry taken is free again.
    PSX_BIOS_BLOCK(BFC01DFC, 4);
    move(ctx, T7, S5);
    addiu(ctx, T1, SP, 0x4C);
    addiu(ctx, T6, ZERO, -1);
    addiu(ctx, T5, ZERO, 0xA0);
PSX_LABEL(BFC01E0C):
    PSX_BIOS_BLOCK(BFC01E0C, 4);
    lw(ctx, T2, T0, 0);
    nop(ctx);
    {
        const bool t = beq(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC01E28, 0xBFC01E1Cu);
    }
PSX_LABEL(BFC01E1C):
    PSX_BIOS_BLOCK(BFC01E1C, 3);
    sw(ctx, 0xBFC01E1Cu, T5, T7, 0);
    sw(ctx, 0xBFC01E20u, ZERO, T7, 4);
    sh(ctx, 0xBFC01E24u, T6, T7, 8);
PSX_LABEL(BFC01E28):
    PSX_BIOS_BLOCK(BFC01E28, 3);
    addiu(ctx, T0, T0, 4);
    {
        const bool t = bne(ctx, T0, T1);
        addiu(ctx, T7, T7, 32);
        PSX_BRANCH(t, BFC01E0C, 0xBFC01E34u);
    }
PSX_LABEL(BFC01E34):
    PSX_BIOS_BLOCK(BFC01E34, 1);
    addiu(ctx, T0, ZERO, 16);
PSX_LABEL(BFC01E38):
    PSX_BIOS_BLOCK(BFC01E38, 1);
    sw(ctx, 0xBFC01E38u, T0, S0, 0x18);
PSX_LABEL(BFC01E3C):
    PSX_BIOS_BLOCK(BFC01E3C, 1);
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(BFC01E40):
    PSX_BIOS_BLOCK(BFC01E40, 10);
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
