// The memory-card device's directory listing: first file builds the listing's
// pattern at 0x51F4 from the caller's (at most 21 bytes, a '*' filling the
// rest of the 20 with '?' and ending at 0x5208) and restarts the cursor
// 0x51F0, then goes on in next file, which finds the next matching entry in
// the search mode last set and fills the caller's record: name (+0x00),
// attributes (+0x14), size (+0x18), first frame (+0x20). A port byte outside
// 0x00-0x1F is refused like a busy port.
#include "bios/card_fs/card_fs_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Next file (a0 the listing's block, a1 the record): a1, or 0 with the error
// word 2 (no further match) or 16 (port busy). The name is copied up to and
// including its zero byte, from entry bytes 10-31 only.
// Frame 32: ra, s0 block, s1 record, s2 port.
PSX_BIOS_ROUTINE(1FC02144, 0x114) {
    PSX_BIOS_ENTRY(1FC02144) {
        PSX_RESUME_AT(BFC02174);
        PSX_RESUME_AT(BFC02184);
        PSX_RESUME_AT(BFC0218C);
        PSX_RESUME_AT(BFC021A4);
        PSX_RESUME_AT(BFC021B0);
        PSX_RESUME_AT(BFC021BC);
        PSX_RESUME_AT(BFC02204);
        PSX_RESUME_AT(BFC02218);
        PSX_RESUME_AT(BFC02220);
        PSX_RESUME_AT(BFC0222C);
        PSX_RESUME_AT(BFC02234);
        PSX_RESUME_AT(BFC02238);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02144, 12);
    addiu(ctx, SP, SP, -32);
    sw(ctx, 0xBFC02148u, RA, SP, 16);
    sw(ctx, 0xBFC0214Cu, S0, SP, 20);
    sw(ctx, 0xBFC02150u, S1, SP, 24);
    sw(ctx, 0xBFC02154u, S2, SP, 28);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    lw(ctx, S2, S0, 4);
    card_port_index(ctx, T3, T0, S2);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC0222C, 0xBFC02174u);
    }
PSX_LABEL(BFC02174):
    PSX_BIOS_BLOCK(BFC02174, 4);
    sll(ctx, T1, T3, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        nop(ctx);
        PSX_BRANCH(t, BFC0222C, 0xBFC02184u);
    }
PSX_LABEL(BFC02184):
    PSX_BIOS_BLOCK(BFC02184, 2);
    CARD_JAL(0xBFC02184u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC0218C):
    PSX_BIOS_BLOCK(BFC0218C, 6);
    move(ctx, A0, S2);
    lw(ctx, A1, ZERO, 0x51F0);
    addiu(ctx, A1, A1, 1);                      // after the cursor
    ori(ctx, A2, ZERO, 0x51F4);                 // the listing's pattern
    CARD_JAL(0xBFC0219Cu, 0xBFC01A84u);
PSX_LABEL(BFC021A4):
    PSX_BIOS_BLOCK(BFC021A4, 3);
    addiu(ctx, T1, ZERO, -1);
    {
        const bool t = bne(ctx, V0, T1);
        nop(ctx);
        PSX_BRANCH(t, BFC021BC, 0xBFC021B0u);
    }
PSX_LABEL(BFC021B0):
    PSX_BIOS_BLOCK(BFC021B0, 3);
    addiu(ctx, T0, ZERO, 2);                    // no further match
    j(ctx);
    sw(ctx, 0xBFC021B8u, T0, S0, 0x18);
    PSX_GOTO(BFC02234);
PSX_LABEL(BFC021BC):
    PSX_BIOS_BLOCK(BFC021BC, 18);
    srl(ctx, T3, S2, 4);
    card_cache_offset(ctx, T4, T3, T5);
    addiu(ctx, T4, T4, 0x4E28);
    sll(ctx, T0, V0, 5);
    addu(ctx, T4, T4, T0);                      // the entry
    lw(ctx, T0, T4, 0);
    andi(ctx, T0, T0, 0xF0);
    sw(ctx, 0xBFC021E0u, T0, S1, 0x14);         // attributes
    addiu(ctx, T0, V0, 1);
    sll(ctx, T0, T0, 6);
    sw(ctx, 0xBFC021ECu, T0, S1, 0x20);         // first frame
    lw(ctx, T0, T4, 4);
    sw(ctx, 0xBFC021F4u, T0, S1, 0x18);         // size
    addiu(ctx, T5, T4, 10);                     // the name, entry bytes 10-31
    move(ctx, T6, S1);
    addiu(ctx, T7, T4, 32);
PSX_LABEL(BFC02204):
    PSX_BIOS_BLOCK(BFC02204, 5);
    lbu(ctx, T0, T5, 0);
    addiu(ctx, T5, T5, 1);
    sb(ctx, 0xBFC0220Cu, T0, T6, 0);
    {
        const bool t = beq(ctx, T0, ZERO);      // its zero byte copied
        addiu(ctx, T6, T6, 1);
        PSX_BRANCH(t, BFC02220, 0xBFC02218u);
    }
PSX_LABEL(BFC02218):
    PSX_BIOS_BLOCK(BFC02218, 2);
    {
        const bool t = bne(ctx, T5, T7);
        nop(ctx);
        PSX_BRANCH(t, BFC02204, 0xBFC02220u);
    }
PSX_LABEL(BFC02220):
    PSX_BIOS_BLOCK(BFC02220, 3);
    sw(ctx, 0xBFC02220u, ZERO, S0, 0x18);
    j(ctx);
    move(ctx, V0, S1);
    PSX_GOTO(BFC02238);
PSX_LABEL(BFC0222C):
    PSX_BIOS_BLOCK(BFC0222C, 2);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC02230u, T0, S0, 0x18);
PSX_LABEL(BFC02234):
    PSX_BIOS_BLOCK(BFC02234, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(BFC02238):
    PSX_BIOS_BLOCK(BFC02238, 6);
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

// First file (a0 the listing's block, a1 the caller's pattern, a2 the
// record): 0 with the error word 16 when the port is busy or the card
// unusable (pattern and cursor kept); else the pattern built, the cursor -1
// and a jump to next file, whose result goes to our caller.
// Frame 40: ra, s0 block, s1 pattern, s2 record, s3 port.
PSX_BIOS_ROUTINE(1FC02258, 0x170) {
    PSX_BIOS_ENTRY(1FC02258) {
        PSX_RESUME_AT(BFC02298);
        PSX_RESUME_AT(BFC022A8);
        PSX_RESUME_AT(BFC022B0);
        PSX_RESUME_AT(BFC022BC);
        PSX_RESUME_AT(BFC022C4);
        PSX_RESUME_AT(BFC022D0);
        PSX_RESUME_AT(BFC022DC);
        PSX_RESUME_AT(BFC022E8);
        PSX_RESUME_AT(BFC022F0);
        PSX_RESUME_AT(BFC022FC);
        PSX_RESUME_AT(BFC0230C);
        PSX_RESUME_AT(BFC02314);
        PSX_RESUME_AT(BFC02324);
        PSX_RESUME_AT(BFC02350);
        PSX_RESUME_AT(BFC02358);
        PSX_RESUME_AT(BFC0235C);
        PSX_RESUME_AT(BFC02368);
        PSX_RESUME_AT(BFC02374);
        PSX_RESUME_AT(BFC0237C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02258, 16);
    addiu(ctx, SP, SP, -40);
    sw(ctx, 0xBFC0225Cu, RA, SP, 16);
    sw(ctx, 0xBFC02260u, S0, SP, 20);
    sw(ctx, 0xBFC02264u, S1, SP, 24);
    sw(ctx, 0xBFC02268u, S2, SP, 28);
    sw(ctx, 0xBFC0226Cu, S3, SP, 32);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC0227Cu, T0, S0, 0x18);
    lw(ctx, S3, S0, 4);
    card_port_index(ctx, T3, T0, S3);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC0237C, 0xBFC02298u);
    }
PSX_LABEL(BFC02298):
    PSX_BIOS_BLOCK(BFC02298, 4);
    sll(ctx, T1, T3, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        nop(ctx);
        PSX_BRANCH(t, BFC0237C, 0xBFC022A8u);
    }
PSX_LABEL(BFC022A8):
    PSX_BIOS_BLOCK(BFC022A8, 2);
    CARD_JAL(0xBFC022A8u, 0xBFC07578u);         // request reset
PSX_LABEL(BFC022B0):
    PSX_BIOS_BLOCK(BFC022B0, 3);
    move(ctx, A0, S3);
    CARD_JAL(0xBFC022B4u, 0xBFC01830u);         // header check
PSX_LABEL(BFC022BC):
    PSX_BIOS_BLOCK(BFC022BC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC0237C, 0xBFC022C4u);
    }
PSX_LABEL(BFC022C4):
    // The pattern: 19 wildcards at 0x51F4-0x5206, then the caller's bytes
    // over them; an empty pattern ends at 0x5207. At most 21 bytes are
    // copied (the 21st at 0x5208), so nothing from 0x5209 on is written.
    PSX_BIOS_BLOCK(BFC022C4, 3);
    addiu(ctx, T1, ZERO, 0x3F);
    ori(ctx, T3, ZERO, 0x51F4);
    addiu(ctx, T4, ZERO, 0x5207);
PSX_LABEL(BFC022D0):
    PSX_BIOS_BLOCK(BFC022D0, 3);
    addiu(ctx, T3, T3, 1);
    {
        const bool t = bne(ctx, T3, T4);
        sb(ctx, 0xBFC022D8u, T1, T3, -1);
        PSX_BRANCH(t, BFC022D0, 0xBFC022DCu);
    }
PSX_LABEL(BFC022DC):
    PSX_BIOS_BLOCK(BFC022DC, 3);
    lbu(ctx, T0, S1, 0);
    {
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, T2, ZERO, 0x2A);
        PSX_BRANCH(t, BFC022F0, 0xBFC022E8u);
    }
PSX_LABEL(BFC022E8):
    PSX_BIOS_BLOCK(BFC022E8, 2);
    j(ctx);
    sb(ctx, 0xBFC022ECu, ZERO, ZERO, 0x5207);
    PSX_GOTO(BFC02324);
PSX_LABEL(BFC022F0):
    PSX_BIOS_BLOCK(BFC022F0, 3);
    ori(ctx, T3, ZERO, 0x51F4);
    move(ctx, T5, S1);
    addiu(ctx, T4, ZERO, 0x5209);
PSX_LABEL(BFC022FC):
    PSX_BIOS_BLOCK(BFC022FC, 4);
    lbu(ctx, T0, T5, 0);
    addiu(ctx, T5, T5, 1);
    {
        const bool t = beq(ctx, T0, ZERO);      // the caller's zero ends it
        nop(ctx);
        PSX_BRANCH(t, BFC02350, 0xBFC0230Cu);
    }
PSX_LABEL(BFC0230C):
    PSX_BIOS_BLOCK(BFC0230C, 2);
    {
        const bool t = beq(ctx, T0, T2);        // '*': wildcards to byte 19
        nop(ctx);
        PSX_BRANCH(t, BFC02358, 0xBFC02314u);
    }
PSX_LABEL(BFC02314):
    PSX_BIOS_BLOCK(BFC02314, 4);
    sb(ctx, 0xBFC02314u, T0, T3, 0);
    addiu(ctx, T3, T3, 1);
    {
        const bool t = bne(ctx, T3, T4);
        nop(ctx);
        PSX_BRANCH(t, BFC022FC, 0xBFC02324u);
    }
PSX_LABEL(BFC02324):
    PSX_BIOS_BLOCK(BFC02324, 11);
    addiu(ctx, T0, ZERO, -1);
    sw(ctx, 0xBFC02328u, T0, ZERO, 0x51F0);     // the cursor restarts
    move(ctx, A0, S0);
    move(ctx, A1, S2);
    lw(ctx, RA, SP, 16);
    lw(ctx, S0, SP, 20);
    lw(ctx, S1, SP, 24);
    lw(ctx, S2, SP, 28);
    lw(ctx, S3, SP, 32);
    j(ctx);                                     // next file, as a tail call
    addiu(ctx, SP, SP, 40);
    PSX_JUMP_TO(0xBFC02144u);
PSX_LABEL(BFC02350):
    PSX_BIOS_BLOCK(BFC02350, 2);
    j(ctx);
    sb(ctx, 0xBFC02354u, ZERO, T3, 0);
    PSX_GOTO(BFC02324);
PSX_LABEL(BFC02358):
    PSX_BIOS_BLOCK(BFC02358, 1);
    addiu(ctx, T6, ZERO, 0x5208);
PSX_LABEL(BFC0235C):
    PSX_BIOS_BLOCK(BFC0235C, 3);
    sltu(ctx, T7, T3, T6);
    {
        const bool t = beq(ctx, T7, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC02374, 0xBFC02368u);
    }
PSX_LABEL(BFC02368):
    PSX_BIOS_BLOCK(BFC02368, 3);
    sb(ctx, 0xBFC02368u, T1, T3, 0);
    j(ctx);
    addiu(ctx, T3, T3, 1);
    PSX_GOTO(BFC0235C);
PSX_LABEL(BFC02374):
    PSX_BIOS_BLOCK(BFC02374, 2);
    j(ctx);
    sb(ctx, 0xBFC02378u, ZERO, ZERO, 0x5208);
    PSX_GOTO(BFC02324);
PSX_LABEL(BFC0237C):
    PSX_BIOS_BLOCK(BFC0237C, 8);
    move(ctx, V0, ZERO);
    lw(ctx, RA, SP, 16);
    lw(ctx, S0, SP, 20);
    lw(ctx, S1, SP, 24);
    lw(ctx, S2, SP, 28);
    lw(ctx, S3, SP, 32);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 40);
        PSX_JUMP_TO(t);
    }
}
