// The continuous read's set-up, the ring read's data-ready callback, the
// frame hand-over, the position query and the ring set-up.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kLayout = 0x8009CDF8u, kLastPos = 0x8009CD58u, kLastWord = 0x8009CD5Cu, kPending = 0x8009CD84u,
              kWriteIdx = 0x8009CD8Cu, kFrameIdx = 0x8009CD90u, kRingBase = 0x8009CDA8u, kRingSlots = 0x8009CDACu,
              kFrameCb = 0x8009CDB0u;
constexpr u32 kIssue = 0x80031E08u, kSetDma3 = 0x80032308u, kSetReady = 0x80031DE8u, kSectorHandler = 0x8002FB98u,
              kBcdToSector = 0x8002EE08u, kToBcd = 0x80031C08u, kRingStart = 0x8002FA48u;
}  // namespace

// Read set-up: a0 = mode. Mode byte (0Eh), then with bit 0x100 the layout
// flag (0 for whole sectors, bit 0x20) and the two ring callbacks; then 1Bh,
// whose result is returned. Frame 32: s0 sp+24, ra sp+28, the byte at sp+16.
PSX_GAME_ROUTINE(8002F878, 0x84) {
    PSX_GAME_ENTRY(8002F878) {
        PSX_RESUME_AT(8002F89C);
        PSX_RESUME_AT(8002F8AC);
        PSX_RESUME_AT(8002F8D0);
        PSX_RESUME_AT(8002F8DC);
        PSX_RESUME_AT(8002F8EC);
        PSX_RESUME_DEFAULT(8002F878);
    }
    PSX_BLOCK(8002F878, 9);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x8002F87Cu, S0, SP, 0x18);
    move(ctx, S0, A0);
    sw(ctx, 0x8002F884u, RA, SP, 0x1C);
    sb(ctx, 0x8002F888u, A0, SP, 0x10);
    addiu(ctx, A0, ZERO, 0x0E);
    addiu(ctx, A1, SP, 0x10);
    jal(ctx, 0x8002F894u);
    move(ctx, A2, ZERO);
    PSX_CALL(kIssue);
PSX_LABEL(8002F89C):
    PSX_BLOCK(8002F89C, 4);
    andi(ctx, V0, S0, 0x100);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F8DC, 0x8002F8ACu);
    }
PSX_LABEL(8002F8AC):
    PSX_BLOCK(8002F8AC, 9);
    andi(ctx, V0, S0, 0x20);
    sltiu(ctx, V0, V0, 1);                          // 1 unless whole sectors
    sw_abs(ctx, 0x8002F8B8u, V0, kLayout);
    li32(ctx, A0, 0x8002F928u);
    jal(ctx, 0x8002F8C8u);
    nop(ctx);
    PSX_CALL(kSetDma3);
PSX_LABEL(8002F8D0):
    PSX_BLOCK(8002F8D0, 3);
    li32(ctx, A0, 0x8002F8FCu);
    jal(ctx, 0x8002F8D4u);
    nop(ctx);
    PSX_CALL(kSetReady);
PSX_LABEL(8002F8DC):
    PSX_BLOCK(8002F8DC, 4);
    addiu(ctx, A0, ZERO, 0x1B);
    move(ctx, A1, ZERO);
    jal(ctx, 0x8002F8E4u);
    move(ctx, A2, ZERO);
    PSX_CALL(kIssue);
PSX_LABEL(8002F8EC):
    PSX_BLOCK(8002F8EC, 4);
    lw(ctx, RA, SP, 0x1C);
    lw(ctx, S0, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// Data-ready callback of the ring read: the sector handler with a0, a1 as
// received. Frame 24, ra at sp+16.
PSX_GAME_ROUTINE(8002F8FC, 0x2C) {
    PSX_GAME_ENTRY(8002F8FC) {
        PSX_RESUME_AT(8002F90C);
        PSX_RESUME_DEFAULT(8002F8FC);
    }
    PSX_BLOCK(8002F8FC, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002F900u, RA, SP, 0x10);
    jal(ctx, 0x8002F904u);
    nop(ctx);
    PSX_CALL(kSectorHandler);
PSX_LABEL(8002F90C):
    PSX_BLOCK(8002F90C, 4);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Frame hand-over: the frame's first slot handed out (state 2), its position
// and word kept, the frame-start index moved to the write index, the user's
// frame callback called, the pending flag cleared. Frame 24, ra at sp+16.
PSX_GAME_ALIAS_BODY(8002F928, 8002F928, 0x8C) {
    PSX_GAME_ALIAS_ENTRY(8002F928);
    PSX_GAME_ALIAS_ENTRY(8002F970);
    PSX_GAME_ALIAS_ENTRY(8002F980);
    PSX_GAME_ALIAS_ENTRY(8002F990);
    PSX_GAME_ALIAS_ENTRY(8002F994);
    PSX_GAME_ALIAS_ENTRY(8002F99C);
    PSX_BODY_ENTRY() {
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002F928);
        PSX_BODY_ENTRY_AT(8002F970);
        PSX_BODY_ENTRY_AT(8002F980);
        PSX_BODY_ENTRY_AT(8002F990);
        PSX_BODY_ENTRY_AT(8002F994);
        PSX_BODY_ENTRY_AT(8002F99C);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002F928):
    PSX_BLOCK(8002F928, 18);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002F92Cu, RA, SP, 0x10);
    lw_abs(ctx, V1, kFrameIdx);
    lw_abs(ctx, V0, kRingBase);
    sll(ctx, V1, V1, 5);
    addu(ctx, A1, V0, V1);                          // the frame's first slot header
    addiu(ctx, V0, ZERO, 2);
    sh(ctx, 0x8002F94Cu, V0, A1, 0);                // handed out
    li32(ctx, A2, kLastPos);
    lwl(ctx, V0, A1, 31);                           // position bytes +28..+31
    lwr(ctx, V0, A1, 28);
    swl(ctx, 0x8002F960u, V0, A2, 3);
    swr(ctx, 0x8002F964u, V0, A2, 0);
    lw(ctx, V0, A1, 8);
    lw_abs(ctx, V1, kWriteIdx);
PSX_LABEL(8002F970):
    PSX_BLOCK(8002F970, 4);
    lw_abs(ctx, A0, kFrameCb);
    sw_abs(ctx, 0x8002F978u, V0, kLastWord);
PSX_LABEL(8002F980):
    PSX_BLOCK(8002F980, 4);
    sw_abs(ctx, 0x8002F984u, V1, kFrameIdx);
    {
        const bool t = beq(ctx, A0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002F99C, 0x8002F990u);
    }
PSX_LABEL(8002F990):
    PSX_BLOCK(8002F990, 1);
    nop(ctx);
PSX_LABEL(8002F994):
    PSX_BLOCK(8002F994, 2);
    {
        const u32 t = jalr(ctx, 0x8002F994u, RA, A0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(8002F99C):
    PSX_BLOCK(8002F99C, 6);
    sw_abs(ctx, 0x8002F9A0u, ZERO, kPending);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Position query: -1 for 2048-byte sectors; else the BCD position one sector
// after the last handed-out frame's first sector into a0's 3 bytes, and that
// frame's word. Frame 24: s0 sp+16, ra sp+20.
PSX_GAME_ROUTINE(8002F9B4, 0x64) {
    PSX_GAME_ENTRY(8002F9B4) {
        PSX_RESUME_AT(8002F9CC);
        PSX_RESUME_AT(8002F9DC);
        PSX_RESUME_AT(8002F9E8);
        PSX_RESUME_AT(8002FA04);
        PSX_RESUME_DEFAULT(8002F9B4);
    }
    PSX_BLOCK(8002F9B4, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002F9B8u, S0, SP, 0x10);
    sw(ctx, 0x8002F9BCu, RA, SP, 0x14);
    move(ctx, S0, A0);
    lw_abs(ctx, V0, kLayout);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V0, ZERO, -1);
        PSX_BRANCH(t, 8002FA04, 0x8002F9CCu);
    }
PSX_LABEL(8002F9CC):
    PSX_BLOCK(8002F9CC, 4);
    li32(ctx, A0, kLastPos);
    jal(ctx, 0x8002F9D4u);
    nop(ctx);
    PSX_CALL(kBcdToSector);
PSX_LABEL(8002F9DC):
    PSX_BLOCK(8002F9DC, 3);
    addiu(ctx, A0, V0, 1);
    jal(ctx, 0x8002F9E0u);
    move(ctx, A1, S0);
    PSX_CALL(kToBcd);
PSX_LABEL(8002F9E8):
    PSX_BLOCK(8002F9E8, 2);
    lw_abs(ctx, V0, kLastWord);
PSX_LABEL(8002FA04):
    PSX_BLOCK(8002FA04, 5);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Ring set-up: base and slot count kept, then the ring start with a0, a1
// unchanged, its v0 returned. Frame 24, ra at sp+16.
PSX_GAME_ALIAS_BODY(8002FA18, 8002FA18, 0x28) {
    PSX_GAME_ALIAS_ENTRY(8002FA18);
    PSX_GAME_ALIAS_ENTRY(8002FA30);
    PSX_GAME_ALIAS_ENTRY(8002FA34);
    PSX_BODY_ENTRY() {
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002FA18);
        PSX_BODY_ENTRY_AT(8002FA30);
        PSX_BODY_ENTRY_AT(8002FA34);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002FA18):
    PSX_BLOCK(8002FA18, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002FA1Cu, RA, SP, 0x10);
    sw_abs(ctx, 0x8002FA24u, A0, kRingBase);
    lui(ctx, AT, hi_adj(kRingSlots));
    jal(ctx, 0x8002FA2Cu);
PSX_LABEL(8002FA30):
    PSX_BLOCK(8002FA30, 1);
    sw(ctx, 0x8002FA30u, A1, AT, lo16(kRingSlots));
    if (entry == 0x8002FA30u) {
        // Entered at the delay slot: no call was made; on to the epilogue.
        PSX_GOTO(8002FA34);
    }
    PSX_CALL(kRingStart);
PSX_LABEL(8002FA34):
    PSX_BLOCK(8002FA34, 3);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// The word after the ring set-up's return: passes on to the next word.
PSX_GAME_ROUTINE(8002FA40, 0x8) {
    PSX_GAME_ENTRY(8002FA40) {
        PSX_RESUME_DEFAULT(8002FA40);
    }
    PSX_BLOCK(8002FA40, 2);
    nop(ctx);
    nop(ctx);
    PSX_JUMP_TO(kRingStart);
}
