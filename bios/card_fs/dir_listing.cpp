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
        PSX_RESUME_AT(BFC02170);
        PSX_RESUME_AT(BFC0217C);
        PSX_RESUME_AT(BFC02184);
        PSX_RESUME_AT(BFC0219C);
        PSX_RESUME_AT(BFC021A8);
        PSX_RESUME_AT(BFC021B4);
        PSX_RESUME_AT(BFC0222C);
        PSX_RESUME_AT(BFC02238);
        PSX_RESUME_AT(BFC0223C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02144, 11);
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
        PSX_BRANCH(t, BFC0222C, 0xBFC02170u);
    }
PSX_LABEL(BFC02170):
    PSX_BIOS_BLOCK(BFC02170, 3);
    sll(ctx, T1, T3, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        nop(ctx);
        PSX_BRANCH(t, BFC0222C, 0xBFC0217Cu);
    }
PSX_LABEL(BFC0217C):
    PSX_BIOS_BLOCK(BFC0217C, 2);
    CARD_JAL(0xBFC0217Cu, 0xBFC07578u);         // request reset
PSX_LABEL(BFC02184):
    PSX_BIOS_BLOCK(BFC02184, 6);
    move(ctx, A0, S2);
    lw(ctx, A1, ZERO, 0x51F0);
    addiu(ctx, A1, A1, 1);                      // after the cursor
    ori(ctx, A2, ZERO, 0x51F4);                 // the listing's pattern
    CARD_JAL(0xBFC02194u, 0xBFC01A84u);
PSX_LABEL(BFC0219C):
    PSX_BIOS_BLOCK(BFC0219C, 3);
    addiu(ctx, T1, ZERO, -1);
    {
        const bool t = bne(ctx, V0, T1);
        nop(ctx);
        PSX_BRANCH(t, BFC021B4, 0xBFC021A8u);
    }
PSX_LABEL(BFC021A8):
    PSX_BIOS_BLOCK(BFC021A8, 3);
    addiu(ctx, T0, ZERO, 2);                    // no further match
    sw(ctx, 0xBFC021ACu, T0, S0, 0x18);
    PSX_GOTO(BFC02238);
PSX_LABEL(BFC021B4):
    PSX_BIOS_BLOCK(BFC021B4, 30);
    PSX_BIOS_BLOCK_MORE(BFC021B4, 30, 70);
    srl(ctx, T3, S2, 4);
    card_cache_offset(ctx, T4, T3, T5);
    addiu(ctx, T4, T4, 0x4E28);
    sll(ctx, T0, V0, 5);
    addu(ctx, T4, T4, T0);                      // the entry
    lw(ctx, T0, T4, 0);
    andi(ctx, T0, T0, 0xF0);
    sw(ctx, 0xBFC021D0u, T0, S1, 0x14);         // attributes
    addiu(ctx, T0, V0, 1);
    sll(ctx, T0, T0, 6);
    sw(ctx, 0xBFC021DCu, T0, S1, 0x20);         // first frame
    lw(ctx, T0, T4, 4);
    sw(ctx, 0xBFC021E4u, T0, S1, 0x18);         // size
    for (s32 k = 0; k < 22; ++k) {
        lbu(ctx, T0, T4, 10 + k);
        sb(ctx, 0xBFC021F0u, T0, S1, k);
        if (ctx->gpr[T0] == 0) break;
    }
    sw(ctx, 0xBFC02220u, ZERO, S0, 0x18);
    move(ctx, V0, S1);
    PSX_GOTO(BFC0223C);
PSX_LABEL(BFC0222C):
    PSX_BIOS_BLOCK(BFC0222C, 2);
    addiu(ctx, T0, ZERO, 16);
    sw(ctx, 0xBFC02230u, T0, S0, 0x18);
PSX_LABEL(BFC02238):
    PSX_BIOS_BLOCK(BFC02238, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(BFC0223C):
    PSX_BIOS_BLOCK(BFC0223C, 6);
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
        PSX_RESUME_AT(BFC02290);
        PSX_RESUME_AT(BFC0229C);
        PSX_RESUME_AT(BFC022A4);
        PSX_RESUME_AT(BFC022B0);
        PSX_RESUME_AT(BFC022B8);
        PSX_RESUME_AT(BFC0236C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02258, 14);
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
        PSX_BRANCH(t, BFC0236C, 0xBFC02290u);
    }
PSX_LABEL(BFC02290):
    PSX_BIOS_BLOCK(BFC02290, 3);
    sll(ctx, T1, T3, 2);
    lw(ctx, T2, T1, 0x4BA4);
    {
        const bool t = bne(ctx, T2, ZERO);      // port busy
        nop(ctx);
        PSX_BRANCH(t, BFC0236C, 0xBFC0229Cu);
    }
PSX_LABEL(BFC0229C):
    PSX_BIOS_BLOCK(BFC0229C, 2);
    CARD_JAL(0xBFC0229Cu, 0xBFC07578u);         // request reset
PSX_LABEL(BFC022A4):
    PSX_BIOS_BLOCK(BFC022A4, 3);
    move(ctx, A0, S3);
    CARD_JAL(0xBFC022A8u, 0xBFC01830u);         // header check
PSX_LABEL(BFC022B0):
    PSX_BIOS_BLOCK(BFC022B0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC0236C, 0xBFC022B8u);
    }
PSX_LABEL(BFC022B8):
    // The pattern: 19 wildcards, then the caller's bytes; an empty pattern
    // ends at 0x5207. At most 21 bytes are copied (the 21st at 0x5208), so
    // nothing from 0x5209 on is written.
    PSX_BIOS_BLOCK(BFC022B8, 45);
    PSX_BIOS_BLOCK_MORE(BFC022B8, 45, 75);
    addiu(ctx, T1, ZERO, 0x3F);
    for (s32 k = 0; k < 19; ++k) sb(ctx, 0xBFC022C0u, T1, ZERO, 0x51F4 + k);
    lbu(ctx, T0, S1, 0);
    if (ctx->gpr[T0] == 0) {
        sb(ctx, 0xBFC022D0u, ZERO, ZERO, 0x5207);
    } else {
        addiu(ctx, T2, ZERO, 0x2A);
        for (s32 k = 0; k < 21; ++k) {
            lbu(ctx, T0, S1, k);
            if (ctx->gpr[T0] == 0) {
                sb(ctx, 0xBFC022E0u, ZERO, ZERO, 0x51F4 + k);
                break;
            }
            if (ctx->gpr[T0] == ctx->gpr[T2]) {
                for (s32 j = k; j < 20; ++j) sb(ctx, 0xBFC022F0u, T1, ZERO, 0x51F4 + j);
                sb(ctx, 0xBFC022F8u, ZERO, ZERO, 0x5208);
                break;
            }
            sb(ctx, 0xBFC02300u, T0, ZERO, 0x51F4 + k);
        }
    }
    addiu(ctx, T0, ZERO, -1);
    sw(ctx, 0xBFC02340u, T0, ZERO, 0x51F0);     // the cursor restarts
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
PSX_LABEL(BFC0236C):
    PSX_BIOS_BLOCK(BFC0236C, 8);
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
