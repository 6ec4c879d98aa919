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

// Delete (a0 file control block, a1 file name): 0, or 1 with the error word
// 2 (no live file matches) or 16. A failed commit leaves every marked entry
// free (size 0, link -1, state 0xA0). A link outside 0-14 ends the walk.
// Frame 0x70: the 15 commit marks at +0x10, ra, s0 block, s1 name, s3 port,
// s4 4 x port index, s5 the port's cache, s6 the file's index.
PSX_BIOS_ROUTINE(1FC01EEC, 0x258) {
    PSX_BIOS_ENTRY(1FC01EEC) {
        PSX_RESUME_AT(BFC01F30);
        PSX_RESUME_AT(BFC01F48);
        PSX_RESUME_AT(BFC01F50);
        PSX_RESUME_AT(BFC01F58);
        PSX_RESUME_AT(BFC01F60);
        PSX_RESUME_AT(BFC01F6C);
        PSX_RESUME_AT(BFC01F7C);
        PSX_RESUME_AT(BFC01F8C);
        PSX_RESUME_AT(BFC01F94);
        PSX_RESUME_AT(BFC01FA0);
        PSX_RESUME_AT(BFC01FDC);
        PSX_RESUME_AT(BFC01FE4);
        PSX_RESUME_AT(BFC01FEC);
        PSX_RESUME_AT(BFC02010);
        PSX_RESUME_AT(BFC02018);
        PSX_RESUME_AT(BFC0202C);
        PSX_RESUME_AT(BFC02038);
        PSX_RESUME_AT(BFC02040);
        PSX_RESUME_AT(BFC0204C);
        PSX_RESUME_AT(BFC02054);
        PSX_RESUME_AT(BFC02060);
        PSX_RESUME_AT(BFC02070);
        PSX_RESUME_AT(BFC02080);
        PSX_RESUME_AT(BFC0208C);
        PSX_RESUME_AT(BFC02098);
        PSX_RESUME_AT(BFC0209C);
        PSX_RESUME_AT(BFC020A0);
        PSX_RESUME_AT(BFC020A4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC01EEC, 17);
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
    sw(ctx, 0xBFC01F18u, T0, S0, 0x18);
    lw(ctx, S3, S0, 4);
    card_port_index(ctx, T3, T0, S3);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, S4, T3, 2);
        PSX_BRANCH(t, BFC020A0, 0xBFC01F30u);
    }
PSX_LABEL(BFC01F30):
    PSX_BIOS_BLOCK(BFC01F30, 6);
    card_cache_offset(ctx, S5, T3, T4);
    lw(ctx, T2, S4, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        addiu(ctx, S5, S5, 0x4E28);
        PSX_BRANCH(t, BFC020A0, 0xBFC01F48u);
    }
PSX_LABEL(BFC01F48):
    PSX_BIOS_BLOCK(BFC01F48, 2);
    CARD_JAL(0xBFC01F48u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC01F50):
    PSX_BIOS_BLOCK(BFC01F50, 2);
    jal(ctx, 0xBFC01F50u);                      // header check
    move(ctx, A0, S3);
    PSX_CALL(0xBFC01830u);
PSX_LABEL(BFC01F58):
    PSX_BIOS_BLOCK(BFC01F58, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        move(ctx, A0, ZERO);
        PSX_BRANCH(t, BFC020A0, 0xBFC01F60u);
    }
PSX_LABEL(BFC01F60):
    PSX_BIOS_BLOCK(BFC01F60, 3);
    CARD_KCALL(0xBFC01F64u, 0xC0, 0x1A);        // live files
PSX_LABEL(BFC01F6C):
    PSX_BIOS_BLOCK(BFC01F6C, 4);
    move(ctx, A0, S3);
    move(ctx, A1, ZERO);
    jal(ctx, 0xBFC01F74u);                      // name search
    move(ctx, A2, S1);
    PSX_CALL(0xBFC01A84u);
PSX_LABEL(BFC01F7C):
    PSX_BIOS_BLOCK(BFC01F7C, 4);
    addiu(ctx, T1, ZERO, -1);
    move(ctx, S6, V0);
    {
        const bool t = beq(ctx, V0, T1);        // no such file
        addiu(ctx, T0, ZERO, 2);
        PSX_BRANCH(t, BFC0209C, 0xBFC01F8Cu);
    }
PSX_LABEL(BFC01F8C):
    // The 15 commit marks cleared.
    PSX_BIOS_BLOCK(BFC01F8C, 2);
    addiu(ctx, T0, SP, 0x10);
    addiu(ctx, T1, SP, 0x4C);
PSX_LABEL(BFC01F94):
    PSX_BIOS_BLOCK(BFC01F94, 3);
    addiu(ctx, T0, T0, 4);
    {
        const bool t = bne(ctx, T0, T1);
        sw(ctx, 0xBFC01F9Cu, ZERO, T0, -4);
        PSX_BRANCH(t, BFC01F94, 0xBFC01FA0u);
    }
PSX_LABEL(BFC01FA0):
    // The first entry 0xA1 (mark 0x51); n = size / 8192 - 1 (truncated
    // toward zero), c = its link.
    PSX_BIOS_BLOCK(BFC01FA0, 15);
    sll(ctx, T0, S6, 5);
    addu(ctx, T7, S5, T0);
    addiu(ctx, T0, ZERO, 0xA1);
    sw(ctx, 0xBFC01FACu, T0, T7, 0);
    sll(ctx, T0, S6, 2);
    addu(ctx, T0, T0, SP);
    addiu(ctx, T1, ZERO, 0x51);
    sw(ctx, 0xBFC01FBCu, T1, T0, 0x10);
    lw(ctx, T1, T7, 4);
    lh(ctx, T2, T7, 8);                         // c
    sra(ctx, T0, T1, 31);
    srl(ctx, T0, T0, 19);
    addu(ctx, T1, T1, T0);
    sra(ctx, T1, T1, 13);
    addiu(ctx, T1, T1, -1);                     // n
PSX_LABEL(BFC01FDC):
    // Along the chain: a middle 0x52 becomes 0xA2, the last 0x53 0xA3 (both
    // marked 0x52); an unexpected state, a link outside 0-14 or n spent ends
    // the walk.
    PSX_BIOS_BLOCK(BFC01FDC, 2);
    {
        const bool t = blez(ctx, T1);
        sltiu(ctx, T0, T2, 15);
        PSX_BRANCH(t, BFC02040, 0xBFC01FE4u);
    }
PSX_LABEL(BFC01FE4):
    PSX_BIOS_BLOCK(BFC01FE4, 2);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, T8, T2, 5);
        PSX_BRANCH(t, BFC02040, 0xBFC01FECu);
    }
PSX_LABEL(BFC01FEC):
    PSX_BIOS_BLOCK(BFC01FEC, 9);
    addu(ctx, T8, S5, T8);
    lh(ctx, T3, T8, 8);
    lw(ctx, T4, T8, 0);
    sll(ctx, T9, T2, 2);
    addu(ctx, T9, T9, SP);
    addiu(ctx, T5, ZERO, 0x52);
    addiu(ctx, T6, ZERO, -1);
    {
        const bool t = beq(ctx, T3, T6);
        nop(ctx);
        PSX_BRANCH(t, BFC0202C, 0xBFC02010u);
    }
PSX_LABEL(BFC02010):
    PSX_BIOS_BLOCK(BFC02010, 2);
    {
        const bool t = bne(ctx, T4, T5);
        addiu(ctx, T0, ZERO, 0xA2);
        PSX_BRANCH(t, BFC02040, 0xBFC02018u);
    }
PSX_LABEL(BFC02018):
    PSX_BIOS_BLOCK(BFC02018, 5);
    sw(ctx, 0xBFC02018u, T0, T8, 0);
    sw(ctx, 0xBFC0201Cu, T5, T9, 0x10);
    addiu(ctx, T1, T1, -1);
    j(ctx);
    move(ctx, T2, T3);
    PSX_GOTO(BFC01FDC);
PSX_LABEL(BFC0202C):
    PSX_BIOS_BLOCK(BFC0202C, 3);
    addiu(ctx, T0, ZERO, 0x53);
    {
        const bool t = bne(ctx, T4, T0);
        addiu(ctx, T0, ZERO, 0xA3);
        PSX_BRANCH(t, BFC02040, 0xBFC02038u);
    }
PSX_LABEL(BFC02038):
    PSX_BIOS_BLOCK(BFC02038, 2);
    sw(ctx, 0xBFC02038u, T0, T8, 0);
    sw(ctx, 0xBFC0203Cu, T5, T9, 0x10);
PSX_LABEL(BFC02040):
    PSX_BIOS_BLOCK(BFC02040, 3);
    move(ctx, A0, S3);
    jal(ctx, 0xBFC02044u);                      // directory commit
    addiu(ctx, A1, SP, 0x10);
    PSX_CALL(0xBFC0175Cu);
PSX_LABEL(BFC0204C):
    PSX_BIOS_BLOCK(BFC0204C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, T0, SP, 0x10);
        PSX_BRANCH(t, BFC02060, 0xBFC02054u);
    }
PSX_LABEL(BFC02054):
    PSX_BIOS_BLOCK(BFC02054, 3);
    sw(ctx, 0xBFC02054u, ZERO, S0, 0x18);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC020A4);
PSX_LABEL(BFC02060):
    // The commit failed: every marked entry free in the cache, its name kept.
    PSX_BIOS_BLOCK(BFC02060, 4);
    move(ctx, T7, S5);
    addiu(ctx, T1, SP, 0x4C);
    addiu(ctx, T6, ZERO, -1);
    addiu(ctx, T5, ZERO, 0xA0);
PSX_LABEL(BFC02070):
    PSX_BIOS_BLOCK(BFC02070, 4);
    lw(ctx, T2, T0, 0);
    nop(ctx);
    {
        const bool t = beq(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC0208C, 0xBFC02080u);
    }
PSX_LABEL(BFC02080):
    PSX_BIOS_BLOCK(BFC02080, 3);
    sw(ctx, 0xBFC02080u, ZERO, T7, 4);
    sh(ctx, 0xBFC02084u, T6, T7, 8);
    sw(ctx, 0xBFC02088u, T5, T7, 0);
PSX_LABEL(BFC0208C):
    PSX_BIOS_BLOCK(BFC0208C, 3);
    addiu(ctx, T0, T0, 4);
    {
        const bool t = bne(ctx, T0, T1);
        addiu(ctx, T7, T7, 32);
        PSX_BRANCH(t, BFC02070, 0xBFC02098u);
    }
PSX_LABEL(BFC02098):
    PSX_BIOS_BLOCK(BFC02098, 1);
    addiu(ctx, T0, ZERO, 16);
PSX_LABEL(BFC0209C):
    PSX_BIOS_BLOCK(BFC0209C, 1);
    sw(ctx, 0xBFC0209Cu, T0, S0, 0x18);
PSX_LABEL(BFC020A0):
    PSX_BIOS_BLOCK(BFC020A0, 1);
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(BFC020A4):
    PSX_BIOS_BLOCK(BFC020A4, 9);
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
        PSX_RESUME_AT(BFC02410);
        PSX_RESUME_AT(BFC02428);
        PSX_RESUME_AT(BFC02430);
        PSX_RESUME_AT(BFC02438);
        PSX_RESUME_AT(BFC02440);
        PSX_RESUME_AT(BFC0244C);
        PSX_RESUME_AT(BFC0245C);
        PSX_RESUME_AT(BFC02468);
        PSX_RESUME_AT(BFC02478);
        PSX_RESUME_AT(BFC02484);
        PSX_RESUME_AT(BFC0248C);
        PSX_RESUME_AT(BFC02498);
        PSX_RESUME_AT(BFC024BC);
        PSX_RESUME_AT(BFC024D0);
        PSX_RESUME_AT(BFC024D8);
        PSX_RESUME_AT(BFC024DC);
        PSX_RESUME_AT(BFC024E8);
        PSX_RESUME_AT(BFC024F0);
        PSX_RESUME_AT(BFC024FC);
        PSX_RESUME_AT(BFC02504);
        PSX_RESUME_AT(BFC02518);
        PSX_RESUME_AT(BFC02520);
        PSX_RESUME_AT(BFC02524);
        PSX_RESUME_AT(BFC02528);
        PSX_RESUME_AT(BFC0252C);
        PSX_RESUME_AT(BFC02530);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC023C8, 18);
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
        sll(ctx, S4, T3, 2);
        PSX_BRANCH(t, BFC0252C, 0xBFC02410u);
    }
PSX_LABEL(BFC02410):
    PSX_BIOS_BLOCK(BFC02410, 6);
    card_cache_offset(ctx, S5, T3, T4);
    lw(ctx, T2, S4, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        addiu(ctx, S5, S5, 0x4E28);
        PSX_BRANCH(t, BFC0252C, 0xBFC02428u);
    }
PSX_LABEL(BFC02428):
    PSX_BIOS_BLOCK(BFC02428, 2);
    CARD_JAL(0xBFC02428u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC02430):
    PSX_BIOS_BLOCK(BFC02430, 2);
    jal(ctx, 0xBFC02430u);                      // header check
    move(ctx, A0, S3);
    PSX_CALL(0xBFC01830u);
PSX_LABEL(BFC02438):
    PSX_BIOS_BLOCK(BFC02438, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        move(ctx, A0, ZERO);
        PSX_BRANCH(t, BFC0252C, 0xBFC02440u);
    }
PSX_LABEL(BFC02440):
    PSX_BIOS_BLOCK(BFC02440, 3);
    CARD_KCALL(0xBFC02444u, 0xC0, 0x1A);        // live files
PSX_LABEL(BFC0244C):
    PSX_BIOS_BLOCK(BFC0244C, 4);
    move(ctx, A0, S3);
    move(ctx, A1, ZERO);
    jal(ctx, 0xBFC02454u);                      // the new name
    move(ctx, A2, S2);
    PSX_CALL(0xBFC01A84u);
PSX_LABEL(BFC0245C):
    PSX_BIOS_BLOCK(BFC0245C, 3);
    addiu(ctx, T1, ZERO, -1);
    {
        const bool t = bne(ctx, V0, T1);        // the new name exists
        addiu(ctx, T0, ZERO, 17);
        PSX_BRANCH(t, BFC02528, 0xBFC02468u);
    }
PSX_LABEL(BFC02468):
    PSX_BIOS_BLOCK(BFC02468, 4);
    move(ctx, A0, S3);
    move(ctx, A1, ZERO);
    jal(ctx, 0xBFC02470u);                      // the old name
    move(ctx, A2, S1);
    PSX_CALL(0xBFC01A84u);
PSX_LABEL(BFC02478):
    PSX_BIOS_BLOCK(BFC02478, 3);
    addiu(ctx, T1, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T1);        // no such file
        addiu(ctx, T0, ZERO, 2);
        PSX_BRANCH(t, BFC02528, 0xBFC02484u);
    }
PSX_LABEL(BFC02484):
    // The 15 commit marks cleared.
    PSX_BIOS_BLOCK(BFC02484, 2);
    addiu(ctx, T0, SP, 0x10);
    addiu(ctx, T1, SP, 0x4C);
PSX_LABEL(BFC0248C):
    PSX_BIOS_BLOCK(BFC0248C, 3);
    addiu(ctx, T0, T0, 4);
    {
        const bool t = bne(ctx, T0, T1);
        sw(ctx, 0xBFC02494u, ZERO, T0, -4);
        PSX_BRANCH(t, BFC0248C, 0xBFC02498u);
    }
PSX_LABEL(BFC02498):
    // The entry's mark 0x51, the new name written from entry byte 10.
    PSX_BIOS_BLOCK(BFC02498, 9);
    sll(ctx, T0, V0, 5);
    addu(ctx, S5, S5, T0);                      // the entry
    sll(ctx, T0, V0, 2);
    addu(ctx, T0, T0, SP);
    addiu(ctx, T1, ZERO, 0x51);
    sw(ctx, 0xBFC024ACu, T1, T0, 0x10);
    addiu(ctx, T6, S5, 10);
    move(ctx, T7, S2);
    addiu(ctx, T8, S5, 31);
PSX_LABEL(BFC024BC):
    PSX_BIOS_BLOCK(BFC024BC, 5);
    lbu(ctx, T0, T7, 0);
    addiu(ctx, T7, T7, 1);
    sb(ctx, 0xBFC024C4u, T0, T6, 0);
    {
        const bool t = beq(ctx, T0, ZERO);      // its zero byte written
        addiu(ctx, T6, T6, 1);
        PSX_BRANCH(t, BFC024DC, 0xBFC024D0u);
    }
PSX_LABEL(BFC024D0):
    PSX_BIOS_BLOCK(BFC024D0, 2);
    {
        const bool t = bne(ctx, T6, T8);
        nop(ctx);
        PSX_BRANCH(t, BFC024BC, 0xBFC024D8u);
    }
PSX_LABEL(BFC024D8):
    PSX_BIOS_BLOCK(BFC024D8, 1);
    sb(ctx, 0xBFC024D8u, ZERO, T6, 0);        // a long name cut at entry byte 31
PSX_LABEL(BFC024DC):
    PSX_BIOS_BLOCK(BFC024DC, 3);
    move(ctx, A0, S3);
    jal(ctx, 0xBFC024E0u);                      // directory commit
    addiu(ctx, A1, SP, 0x10);
    PSX_CALL(0xBFC0175Cu);
PSX_LABEL(BFC024E8):
    PSX_BIOS_BLOCK(BFC024E8, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, T6, S5, 10);
        PSX_BRANCH(t, BFC024FC, 0xBFC024F0u);
    }
PSX_LABEL(BFC024F0):
    PSX_BIOS_BLOCK(BFC024F0, 3);
    sw(ctx, 0xBFC024F0u, ZERO, S0, 0x18);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_GOTO(BFC02530);
PSX_LABEL(BFC024FC):
    // The commit failed: the old name back.
    PSX_BIOS_BLOCK(BFC024FC, 2);
    move(ctx, T7, S1);
    addiu(ctx, T8, S5, 31);
PSX_LABEL(BFC02504):
    PSX_BIOS_BLOCK(BFC02504, 5);
    lbu(ctx, T0, T7, 0);
    addiu(ctx, T7, T7, 1);
    sb(ctx, 0xBFC0250Cu, T0, T6, 0);
    {
        const bool t = beq(ctx, T0, ZERO);      // its zero byte written
        addiu(ctx, T6, T6, 1);
        PSX_BRANCH(t, BFC02524, 0xBFC02518u);
    }
PSX_LABEL(BFC02518):
    PSX_BIOS_BLOCK(BFC02518, 2);
    {
        const bool t = bne(ctx, T6, T8);
        nop(ctx);
        PSX_BRANCH(t, BFC02504, 0xBFC02520u);
    }
PSX_LABEL(BFC02520):
    PSX_BIOS_BLOCK(BFC02520, 1);
    sb(ctx, 0xBFC02520u, ZERO, T6, 0);        // a long name cut at entry byte 31
PSX_LABEL(BFC02524):
    PSX_BIOS_BLOCK(BFC02524, 1);
    addiu(ctx, T0, ZERO, 16);
PSX_LABEL(BFC02528):
    PSX_BIOS_BLOCK(BFC02528, 1);
    sw(ctx, 0xBFC02528u, T0, S0, 0x18);
PSX_LABEL(BFC0252C):
    PSX_BIOS_BLOCK(BFC0252C, 1);
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(BFC02530):
    PSX_BIOS_BLOCK(BFC02530, 9);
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
