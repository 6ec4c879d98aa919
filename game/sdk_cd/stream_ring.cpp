// The stream ring's small routines: ring reset (indices, pending flag and
// every record header cleared), header clearing, stream set-up and the frame
// number set-up with its two-word lead-in.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kFrameNo = 0x8009CD68u, kExpected = 0x8009CD6Cu, kMode = 0x8009CD70u, kSkipped = 0x8009CD74u,
              kNextChan = 0x8009CD78u, kStartFrame = 0x8009CD7Cu, kChannel = 0x8009CD80u,
              kPending = 0x8009CD84u, kWriteIdx = 0x8009CD8Cu, kFrameIdx = 0x8009CD90u, kCleared = 0x8009CD94u,
              kMemSource = 0x8009CD98u, kEndFrame = 0x8009CD9Cu, kWaiting = 0x8009CDA0u,
              kRingBase = 0x8009CDA8u, kRingSlots = 0x8009CDACu, kFrameCb = 0x8009CDB0u, kEndCb = 0x8009CDB4u;
constexpr u32 kClearHeaders = 0x8002FB38u, kFrameSetup = 0x8002FB78u;
}  // namespace

// Ring reset: indices and the pending flag to 0, headers 0..N-1 cleared, then
// the skip marker, the expected sector number (halfword) and the frame
// number. Frame 24, ra at sp+16; v0 as the header clearing left it.
PSX_GAME_ALIAS_BODY(8002FA48, 8002FA48, 0x60) {
    PSX_GAME_ALIAS_ENTRY(8002FA48);
    PSX_GAME_ALIAS_ENTRY(8002FA50);
    PSX_GAME_ALIAS_ENTRY(8002FA60);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002FA80);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002FA48);
        PSX_BODY_ENTRY_AT(8002FA50);
        PSX_BODY_ENTRY_AT(8002FA60);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002FA48):
    PSX_BLOCK(8002FA48, 2);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8002FA4Cu, RA, SP, 0x10);
PSX_LABEL(8002FA50):
    PSX_BLOCK(8002FA50, 4);
    lw_abs(ctx, A1, kRingSlots);
    sw_abs(ctx, 0x8002FA5Cu, ZERO, kCleared);
PSX_LABEL(8002FA60):
    PSX_BLOCK(8002FA60, 8);
    sw_abs(ctx, 0x8002FA64u, ZERO, kFrameIdx);
    sw_abs(ctx, 0x8002FA6Cu, ZERO, kWriteIdx);
    sw_abs(ctx, 0x8002FA74u, ZERO, kPending);
    jal(ctx, 0x8002FA78u);
    move(ctx, A0, ZERO);
    PSX_CALL(kClearHeaders);
PSX_LABEL(8002FA80):
    PSX_BLOCK(8002FA80, 10);
    sw_abs(ctx, 0x8002FA84u, ZERO, kSkipped);
    lui(ctx, AT, hi_adj(kExpected));
    sh(ctx, 0x8002FA8Cu, ZERO, AT, lo16(kExpected));
    sw_abs(ctx, 0x8002FA94u, ZERO, kFrameNo);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Stream set-up: a0 = flags (bit 0: mode word), a1 = start frame, a2 = end
// frame, a3 = frame callback, caller's sp+16 = end-of-stream callback. The
// ring indices stay as they are. Frame 32: s0-s2 at sp+16..24, ra sp+28.
PSX_GAME_ALIAS_BODY(8002FAA8, 8002FAA8, 0x90) {
    PSX_GAME_ALIAS_ENTRY(8002FAA8);
    PSX_GAME_ALIAS_ENTRY(8002FAF0);
    PSX_GAME_ALIAS_ENTRY(8002FB00);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002FAD0);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002FAA8);
        PSX_BODY_ENTRY_AT(8002FAF0);
        PSX_BODY_ENTRY_AT(8002FB00);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002FAA8):
    PSX_BLOCK(8002FAA8, 10);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x8002FAACu, S0, SP, 0x10);
    move(ctx, S0, A0);
    sw(ctx, 0x8002FAB4u, S1, SP, 0x14);
    move(ctx, S1, A3);
    sw(ctx, 0x8002FABCu, S2, SP, 0x18);
    lw(ctx, S2, SP, 0x30);                          // end-of-stream callback
    sw(ctx, 0x8002FAC4u, RA, SP, 0x1C);
    jal(ctx, 0x8002FAC8u);
    addiu(ctx, A0, ZERO, 1);                        // wait for the start frame
    PSX_CALL(kFrameSetup);
PSX_LABEL(8002FAD0):
    PSX_BLOCK(8002FAD0, 8);
    andi(ctx, S0, S0, 1);
    sw_abs(ctx, 0x8002FAD8u, ZERO, kMemSource);
    sw_abs(ctx, 0x8002FAE0u, S1, kFrameCb);
    sw_abs(ctx, 0x8002FAE8u, S0, kMode);
    nop(ctx);
PSX_LABEL(8002FAF0):
    PSX_BLOCK(8002FAF0, 4);
    sw_abs(ctx, 0x8002FAF4u, ZERO, kChannel);
    sw_abs(ctx, 0x8002FAFCu, ZERO, kNextChan);
PSX_LABEL(8002FB00):
    PSX_BLOCK(8002FB00, 14);
    lui(ctx, AT, hi_adj(kExpected));
    sh(ctx, 0x8002FB04u, ZERO, AT, lo16(kExpected));
    sw_abs(ctx, 0x8002FB0Cu, ZERO, kFrameNo);
    sw_abs(ctx, 0x8002FB14u, S2, kEndCb);
    lw(ctx, RA, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// Header clearing: a0 = first slot, a1 = slots (unsigned); the word at each
// header (state and channel halfwords) set to 0, the base reloaded every
// pass. No bound against the slot count. Leaves a2 = a1, v0 = 0, v1 = the
// last address cleared.
PSX_GAME_ROUTINE(8002FB38, 0x38) {
    PSX_GAME_ENTRY(8002FB38) {
        PSX_RESUME_AT(8002FB40);
        PSX_RESUME_AT(8002FB64);
        PSX_RESUME_DEFAULT(8002FB38);
    }
    PSX_BLOCK(8002FB38, 2);
    {
        const bool t = beq(ctx, A1, ZERO);
        move(ctx, A2, ZERO);
        PSX_BRANCH(t, 8002FB64, 0x8002FB40u);
    }
PSX_LABEL(8002FB40):
    PSX_BLOCK(8002FB40, 9);
    addu(ctx, V0, A0, A2);
    sll(ctx, V0, V0, 5);
    lw_abs(ctx, V1, kRingBase);
    addiu(ctx, A2, A2, 1);
    addu(ctx, V1, V1, V0);
    sw(ctx, 0x8002FB58u, ZERO, V1, 0);
    sltu(ctx, V0, A2, A1);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002FB40, 0x8002FB64u);
    }
PSX_LABEL(8002FB64):
    PSX_BLOCK(8002FB64, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Two no-operation words ahead of the frame number set-up.
PSX_GAME_ROUTINE(8002FB70, 0x8) {
    PSX_GAME_ENTRY(8002FB70) {
        PSX_RESUME_DEFAULT(8002FB70);
    }
    PSX_BLOCK(8002FB70, 2);
    nop(ctx);
    nop(ctx);
    PSX_JUMP_TO(kFrameSetup);
}

// Frame number set-up: a0 = waiting-for-start-frame flag, a1 = start frame,
// a2 = end frame (stored in the return's delay slot).
PSX_GAME_ALIAS_BODY(8002FB78, 8002FB78, 0x20) {
    PSX_GAME_ALIAS_ENTRY(8002FB78);
    PSX_GAME_ALIAS_ENTRY(8002FB80);
    PSX_BODY_ENTRY() {
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002FB78);
        PSX_BODY_ENTRY_AT(8002FB80);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002FB78):
    PSX_BLOCK(8002FB78, 2);
    sw_abs(ctx, 0x8002FB7Cu, A0, kWaiting);
PSX_LABEL(8002FB80):
    PSX_BLOCK(8002FB80, 6);
    sw_abs(ctx, 0x8002FB84u, A1, kStartFrame);
    lui(ctx, AT, hi_adj(kEndFrame));
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0x8002FB90u, A2, AT, lo16(kEndFrame));
        PSX_JUMP_TO(t);
    }
}
