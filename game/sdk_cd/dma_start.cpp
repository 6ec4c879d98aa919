// The lower layer's two movers of a sector piece into the ring: the word copy
// (memory source) and the DMA start (a bounded wait for the channel to go
// idle, its completion-interrupt enable, DPCR enable, MADR and BCR, an
// unbounded wait for the controller's data request, then CHCR).
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kStatusPtr = 0x800797C0u, kDpcrPtr = 0x800797D8u, kDicrPtr = 0x800797DCu;
constexpr u32 kBusyText = 0x8007B4C8u, kPrintf = 0x8002797Cu;
}  // namespace

// Word copy: a0 = destination, a1 = source, a2 = words (unsigned); v1 counts.
PSX_GAME_ROUTINE(800304B4, 0x2C) {
    PSX_GAME_ENTRY(800304B4) {
        PSX_RESUME_AT(800304BC);
        PSX_RESUME_AT(800304D8);
        PSX_RESUME_DEFAULT(800304B4);
    }
    PSX_BLOCK(800304B4, 2);
    {
        const bool t = beq(ctx, A2, ZERO);
        move(ctx, V1, ZERO);
        PSX_BRANCH(t, 800304D8, 0x800304BCu);
    }
PSX_LABEL(800304BC):
    PSX_BLOCK(800304BC, 7);
    lw(ctx, V0, A1, 0);
    addiu(ctx, A1, A1, 4);
    addiu(ctx, V1, V1, 1);
    sw(ctx, 0x800304C8u, V0, A0, 0);
    sltu(ctx, V0, V1, A2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A0, A0, 4);
        PSX_BRANCH(t, 800304BC, 0x800304D8u);
    }
PSX_LABEL(800304D8):
    PSX_BLOCK(800304D8, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// DMA start: a0 = channel c, a1 = address, a2/a3 = BCR halves, sp+16 (the
// caller's) = CHCR word, sp+20 lowest byte = 1 to enable the completion
// interrupt. Frame 48: sp+16 read-back local, s0-s4 at sp+24..40, ra sp+44.
// Returns the CHCR read back after the start write.
PSX_GAME_ALIAS_BODY(800304E0, 800304E0, 0x1A8) {
    PSX_GAME_ALIAS_ENTRY(800304E0);
    PSX_GAME_ALIAS_ENTRY(80030510);
    PSX_GAME_ALIAS_ENTRY(8003055C);
    PSX_GAME_ALIAS_ENTRY(80030580);
    PSX_GAME_ALIAS_ENTRY(80030590);
    PSX_GAME_ALIAS_ENTRY(800305A0);
    PSX_GAME_ALIAS_ENTRY(800305B8);
    PSX_GAME_ALIAS_ENTRY(800305C0);
    PSX_GAME_ALIAS_ENTRY(80030680);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80030534);
        PSX_RESUME_AT(8003053C);
        PSX_RESUME_AT(80030558);
        PSX_RESUME_AT(80030564);
        PSX_RESUME_AT(80030598);
        PSX_RESUME_AT(8003063C);
        PSX_RESUME_AT(80030650);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(800304E0);
        PSX_BODY_ENTRY_AT(80030510);
        PSX_BODY_ENTRY_AT(8003055C);
        PSX_BODY_ENTRY_AT(80030580);
        PSX_BODY_ENTRY_AT(80030590);
        PSX_BODY_ENTRY_AT(800305A0);
        PSX_BODY_ENTRY_AT(800305B8);
        PSX_BODY_ENTRY_AT(800305C0);
        PSX_BODY_ENTRY_AT(80030680);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(800304E0):
    PSX_BLOCK(800304E0, 12);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0x800304E4u, S0, SP, 0x18);
    move(ctx, S0, A0);
    sw(ctx, 0x800304ECu, S2, SP, 0x20);
    move(ctx, S2, A1);
    sw(ctx, 0x800304F4u, S3, SP, 0x24);
    move(ctx, S3, A2);
    sw(ctx, 0x800304FCu, S4, SP, 0x28);
    move(ctx, S4, A3);
    move(ctx, A0, ZERO);                            // poll counter
    sll(ctx, A1, S0, 4);
    lui(ctx, V1, 0x100);                            // busy bit
PSX_LABEL(80030510):
    PSX_BLOCK(80030510, 9);
    sw(ctx, 0x80030510u, RA, SP, 0x2C);
    sw(ctx, 0x80030514u, S1, SP, 0x1C);
    lbu(ctx, S1, SP, 0x44);                         // flag: lowest byte only
    lui(ctx, AT, 0x1F80);
    addu(ctx, AT, AT, A1);
    lw(ctx, V0, AT, 0x1088);                        // CHCR
    and_(ctx, V0, V0, V1);
    {
        const bool t = beq(ctx, V0, ZERO);
        lui(ctx, A2, 1);                            // bound 0x10000
        PSX_BRANCH(t, 8003055C, 0x80030534u);
    }
PSX_LABEL(80030534):
    PSX_BLOCK(80030534, 2);
    {
        const bool t = beq(ctx, A0, A2);
        nop(ctx);
        PSX_BRANCH(t, 80030580, 0x8003053Cu);
    }
PSX_LABEL(8003053C):
    PSX_BLOCK(8003053C, 7);
    lui(ctx, AT, 0x1F80);
    addu(ctx, AT, AT, A1);
    lw(ctx, V0, AT, 0x1088);
    addiu(ctx, A0, A0, 1);
    and_(ctx, V0, V0, V1);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80030534, 0x80030558u);
    }
PSX_LABEL(80030558):
    PSX_BLOCK(80030558, 1);
    nop(ctx);
PSX_LABEL(8003055C):
    PSX_BLOCK(8003055C, 3);
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = bne(ctx, S1, V0);
        sllv(ctx, A3, V0, S0);                      // the channel's bit
        PSX_BRANCH(t, 800305A0, 0x80030564u);
    }
PSX_LABEL(80030564):
    PSX_BLOCK(80030564, 5);
    lw_abs(ctx, V1, kDicrPtr);
    lbu(ctx, V0, V1, 2);
    j(ctx);
    or_(ctx, V0, V0, A3);                           // enable
    PSX_GOTO(800305B8);
PSX_LABEL(80030580):
    PSX_BLOCK(80030580, 4);
    lui(ctx, AT, 0x1F80);                           // still busy: message
    addu(ctx, AT, AT, A1);
    lw(ctx, A1, AT, 0x1088);
    lui(ctx, A0, hi_adj(kBusyText));
PSX_LABEL(80030590):
    PSX_BLOCK(80030590, 2);
    jal(ctx, 0x80030590u);
    addiu(ctx, A0, A0, lo16(kBusyText));
    PSX_CALL(kPrintf);
PSX_LABEL(80030598):
    PSX_BLOCK(80030598, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(8003055C);
PSX_LABEL(800305A0):
    PSX_BLOCK(800305A0, 6);
    lw_abs(ctx, V1, kDicrPtr);
    lbu(ctx, V0, V1, 2);
    nor(ctx, A3, ZERO, A3);
    and_(ctx, V0, V0, A3);                          // disable
    nop(ctx);
PSX_LABEL(800305B8):
    PSX_BLOCK(800305B8, 2);
    sb(ctx, 0x800305B8u, V0, V1, 2);
    nop(ctx);
PSX_LABEL(800305C0):
    PSX_BLOCK(800305C0, 31);
    lw_abs(ctx, V1, kDicrPtr);
    lw(ctx, V0, V1, 0);
    sw(ctx, 0x800305C8u, V0, SP, 0x10);             // read-back
    lw_abs(ctx, V1, kDpcrPtr);
    lw(ctx, V0, V1, 0);
    sll(ctx, A0, S0, 2);
    addiu(ctx, A0, A0, 3);
    addiu(ctx, A1, ZERO, 1);
    sllv(ctx, A1, A1, A0);
    or_(ctx, V0, V0, A1);
    sw(ctx, 0x800305F0u, V0, V1, 0);                // channel enable
    sll(ctx, A1, S0, 4);
    lui(ctx, AT, 0x1F80);
    addu(ctx, A1, A1, AT);
    sw(ctx, 0x80030600u, S2, A1, 0x1080);           // MADR
    sll(ctx, V0, S3, 16);
    or_(ctx, V0, V0, S4);
    sw(ctx, 0x8003060Cu, V0, A1, 0x1084);           // BCR
PSX_LABEL(8003063C):
    PSX_BLOCK(8003063C, 5);
    lw_abs(ctx, V1, kStatusPtr);
    lbu(ctx, V0, V1, 0);
    andi(ctx, V0, V0, 0x40);                        // data request
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003063C, 0x80030650u);
    }
PSX_LABEL(80030650):
    PSX_BLOCK(80030650, 12);
    lw(ctx, V0, SP, 0x40);
    sw(ctx, 0x80030654u, V0, A1, 0x1088);           // CHCR: start
    lw(ctx, V0, A1, 0x1088);
    sw(ctx, 0x8003065Cu, V0, SP, 0x10);
    lw(ctx, RA, SP, 0x2C);
    lw(ctx, S4, SP, 0x28);
    lw(ctx, S3, SP, 0x24);
    lw(ctx, S2, SP, 0x20);
    lw(ctx, S1, SP, 0x1C);
    lw(ctx, S0, SP, 0x18);
PSX_LABEL(80030680):
    PSX_BLOCK(80030680, 2);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x30);
        PSX_JUMP_TO(t);
    }
}
