// The library's VBlank test and handler (the two routines of its kernel
// interrupt handler record): every VBlank the frame's controller exchange
// runs from first_connector to last_connector inside the interrupt.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// The first routine only answers whether a VBlank is wanted and pending; the second does the work
// and does not return until the whole run is over. The handler is cut into pieces that hand
// current_connector over in v0 and last_connector in v1. They share one stack frame, opened at
// 80038AD0 and closed at 80038C50, so a piece cannot be called as a function of its own.
PSX_CPS_UNIT_GAME

// VBlank test: v0 = 1 when VBlank is enabled in I_MASK and pending in I_STAT
// (hook_vblank called first when set); nothing is acknowledged.
PSX_GAME_ROUTINE(80038A68, 0x68) {
    PSX_GAME_ENTRY(80038A68) {
        PSX_RESUME_AT(80038A8C);
        PSX_RESUME_AT(80038AA0);
        PSX_RESUME_AT(80038AB4);
        PSX_RESUME_AT(80038ABC);
        PSX_RESUME_AT(80038AC0);
        PSX_RESUME_DEFAULT(80038A68);
    }
    PSX_BLOCK(80038A68, 9);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80038A6Cu, RA, SP, 0x10);
    load_word(ctx, A0, kIstatPtr);
    nop<kLoadWalk>(ctx);
    // I_MASK is the word after I_STAT, hence the offset of 4 from the same pointer. Bit 0 stands
    // for VBlank in both.
    lw(ctx, V1, A0, 4);
    andi<kLoadWalk>(ctx, V1, V1, 1);
    {
        const bool t = beq<kLoadWalk>(ctx, V1, ZERO);
        // Prepares the result 0 for the early exit; when the branch is not taken, v0 is
        // overwritten further down.
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80038AC0, 0x80038A8Cu);
    }
PSX_LABEL(80038A8C):
    PSX_BLOCK(80038A8C, 5);
    lw(ctx, V1, A0, 0);
    nop<kLoadWalk>(ctx);
    andi<kLoadWalk>(ctx, V1, V1, 1);
    {
        const bool t = beq(ctx, V1, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80038AC0, 0x80038AA0u);
    }
PSX_LABEL(80038AA0):
    PSX_BLOCK(80038AA0, 5);
    load_word(ctx, V0, kHookVblank);
    nop<kLoadWalk>(ctx);
    {
        // A zero pointer means no hook is set, and the call is skipped.
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038ABC, 0x80038AB4u);
    }
PSX_LABEL(80038AB4):
    PSX_BLOCK(80038AB4, 2);
    {
        const u32 t = jalr(ctx, 0x80038AB4u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80038ABC):
    PSX_BLOCK(80038ABC, 1);
    // Set after the hook has run, because the call may leave anything in v0.
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(80038AC0):
    PSX_BLOCK(80038AC0, 4);
    lw(ctx, RA, SP, 0x10);
    nop<kLoadWalk>(ctx);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// VBlank handler: a connector left selected is deselected and the frame
// skipped; the skip counters of connectors outside the range; with running
// set and a non-empty range, the first connector's set-up (the connector step
// with 0xFFFF when it refuses), actuator_power cleared, then byte steps until
// current_connector passes last_connector, and the baud reload 0x88.
PSX_GAME_ROUTINE(80038AD0, 0x128) {
    PSX_GAME_ENTRY(80038AD0) {
        PSX_RESUME_AT(80038AF4);
        PSX_RESUME_AT(80038B00);
        PSX_RESUME_AT(80038B20);
        PSX_RESUME_AT(80038B34);
        PSX_RESUME_AT(80038B38);
        PSX_RESUME_AT(80038B4C);
        PSX_RESUME_AT(80038B60);
        PSX_RESUME_AT(80038B64);
        PSX_RESUME_AT(80038B78);
        PSX_RESUME_AT(80038B98);
        PSX_RESUME_AT(80038BC4);
        PSX_RESUME_AT(80038BCC);
        PSX_RESUME_AT(80038BE0);
        PSX_RESUME_DEFAULT(80038AD0);
    }
    PSX_BLOCK(80038AD0, 9);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80038AD4u, RA, SP, 0x10);
    load_word(ctx, V1, kSioPtr);
    lhu(ctx, V0, V1, 0xA);
    nop<kLoadWalk>(ctx);
    andi<kLoadWalk>(ctx, V0, V0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038B00, 0x80038AF4u);
    }
PSX_LABEL(80038AF4):
    PSX_BLOCK(80038AF4, 3);
    // Bit 1 of the SIO control register is the select output. Finding it set ends the frame here,
    // before vblank_seen is written or a skip counter moves.
    sh(ctx, 0x80038AF4u, ZERO, V1, 0xA);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038C50u, 0x80038B00u);
    }
PSX_LABEL(80038B00):
    PSX_BLOCK(80038B00, 8);
    addiu(ctx, V0, ZERO, 1);
    store_word(ctx, 0x80038B08u, V0, kVblankSeen);
    load_word(ctx, V0, kFirstConnector);
    nop<kLoadWalk>(ctx);
    {
        // A nonzero first_connector puts connector 0 outside the range, and a last_connector of 0
        // does the same for connector 1 below. With first 1 and last 0 the range is empty and both
        // counters move.
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        lui(ctx, A0, hi(kSkipCount));
        PSX_BRANCH(t, 80038B38, 0x80038B20u);
    }
PSX_LABEL(80038B20):
    PSX_BLOCK(80038B20, 5);
    lw(ctx, V1, A0, lo(kSkipCount));
    nop(ctx);
    // The counter stops at 0x96, which is 150: 149 is stored as 150, and at 150 the store is
    // skipped. The increment in the delay slot runs either way but then stays in the register.
    slti(ctx, V0, V1, 0x96);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, V1, 1);
        PSX_BRANCH(t, 80038B38, 0x80038B34u);
    }
PSX_LABEL(80038B34):
    PSX_BLOCK(80038B34, 1);
    sw(ctx, 0x80038B34u, V1, A0, lo(kSkipCount));
PSX_LABEL(80038B38):
    PSX_BLOCK(80038B38, 5);
    load_word(ctx, V0, kLastConnector);
    nop<kLoadWalk>(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        lui(ctx, A0, hi(kSkipCount + 4));
        PSX_BRANCH(t, 80038B64, 0x80038B4Cu);
    }
PSX_LABEL(80038B4C):
    PSX_BLOCK(80038B4C, 5);
    lw(ctx, V1, A0, lo(kSkipCount + 4));
    nop(ctx);
    slti(ctx, V0, V1, 0x96);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, V1, 1);
        PSX_BRANCH(t, 80038B64, 0x80038B60u);
    }
PSX_LABEL(80038B60):
    PSX_BLOCK(80038B60, 1);
    sw(ctx, 0x80038B60u, V1, A0, lo(kSkipCount + 4));
PSX_LABEL(80038B64):
    PSX_BLOCK(80038B64, 5);
    load_word(ctx, V0, kRunning);
    nop<kLoadWalk>(ctx);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038C50u, 0x80038B78u);
    }
PSX_LABEL(80038B78):
    PSX_BLOCK(80038B78, 8);
    load_word(ctx, V0, kFirstConnector);
    load_word(ctx, V1, kLastConnector);
    nop<kLoadWalk>(ctx);
    // A last connector below the first returns at once, without the baud write at the end of a
    // run.
    slt<kLoadWalk>(ctx, V1, V1, V0);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038C50u, 0x80038B98u);
    }
PSX_LABEL(80038B98):
    PSX_BLOCK(80038B98, 11);
    // Both words are written before the set-up call, so that routine already finds the step at 0
    // and the right connector.
    store_word(ctx, 0x80038B9Cu, ZERO, kByteStep);
    store_word(ctx, 0x80038BA4u, V0, kCurrentConnector);
    load_word(ctx, V1, kRecordBase);
    // Records are 240 bytes apart, computed as (16n - n) x 16, so connector 1 lies at the base +
    // 0xF0.
    sll<kLoadWalk>(ctx, A0, V0, 4);
    subu<kLoadWalk>(ctx, A0, A0, V0);
    sll<kLoadWalk>(ctx, A0, A0, 4);
    jal<kLoadWalk>(ctx, 0x80038BBCu);
    addu<kLoadWalk>(ctx, A0, V1, A0);
    PSX_CALL(0x80038C60u);
PSX_LABEL(80038BC4):
    PSX_BLOCK(80038BC4, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038BE0, 0x80038BCCu);
    }
PSX_LABEL(80038BCC):
    PSX_BLOCK(80038BCC, 5);
    load_word(ctx, V0, kHookInterruptStep);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x80038BD8u, RA, V0);
        ori(ctx, A0, ZERO, 0xFFFF);
        PSX_CALL(t);
    }
PSX_LABEL(80038BE0):
    PSX_BLOCK(80038BE0, 6);
    store_word(ctx, 0x80038BE4u, ZERO, kActuatorPower);
    // Read from memory instead of taken as first_connector, since the calls above may have moved
    // it on.
    load_word(ctx, V0, kCurrentConnector);
    load_word(ctx, V1, kLastConnector);
    PSX_FALLTHROUGH_GAME(80038BF8);
}

// Handler: the first loop test.
PSX_GAME_ROUTINE(80038BF8, 0xc) {
    PSX_GAME_ENTRY(80038BF8) {
        PSX_RESUME_DEFAULT(80038BF8);
    }
    PSX_BLOCK(80038BF8, 3);
    slt(ctx, V1, V1, V0);                           // v0 current, v1 last
    {
        const bool t = bne<kLoadWalk>(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038C40u, 0x80038C04u);
    }
    PSX_FALLTHROUGH_GAME(80038C04);
}

// Handler: one byte step for the current connector's record.
PSX_GAME_ROUTINE(80038C04, 0x30) {
    PSX_GAME_ENTRY(80038C04) {
        PSX_RESUME_AT(80038C20);
        PSX_RESUME_DEFAULT(80038C04);
    }
    PSX_BLOCK(80038C04, 7);
    load_word(ctx, V1, kRecordBase);
    sll<kLoadWalk>(ctx, A0, V0, 4);                 // v0 = current_connector
    subu<kLoadWalk>(ctx, A0, A0, V0);
    sll<kLoadWalk>(ctx, A0, A0, 4);
    jal<kLoadWalk>(ctx, 0x80038C18u);
    addu<kLoadWalk>(ctx, A0, V1, A0);
    PSX_CALL(0x80038F94u);
PSX_LABEL(80038C20):
    PSX_BLOCK(80038C20, 5);
    load_word(ctx, V0, kCurrentConnector);
    load_word(ctx, V1, kLastConnector);
    nop<kLoadWalk>(ctx);
    PSX_FALLTHROUGH_GAME(80038C34);
}

// Handler: the loop test after a byte step (both words read again).
PSX_GAME_ROUTINE(80038C34, 0xc) {
    PSX_GAME_ENTRY(80038C34) {
        PSX_RESUME_DEFAULT(80038C34);
    }
    PSX_BLOCK(80038C34, 3);
    // Equal values still loop: with last_connector 1, a current_connector of 1 gets another byte
    // step and 2 leaves.
    slt(ctx, V1, V1, V0);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038C04u, 0x80038C40u);
    }
    PSX_FALLTHROUGH_GAME(80038C40);
}

// Handler: baud reload 0x88 at the end of a run.
PSX_GAME_ROUTINE(80038C40, 0x10) {
    PSX_GAME_ENTRY(80038C40) {
        PSX_RESUME_DEFAULT(80038C40);
    }
    PSX_BLOCK(80038C40, 4);
    load_word(ctx, V0, kSioPtr);
    addiu<kLoadWalk>(ctx, V1, ZERO, 0x88);
    sh<kLoadWalk>(ctx, 0x80038C4Cu, V1, V0, 0xE);
    PSX_FALLTHROUGH_GAME(80038C50);
}

PSX_GAME_ROUTINE(80038C50, 0x10) {
    PSX_GAME_ENTRY(80038C50) {
        PSX_RESUME_DEFAULT(80038C50);
    }
    PSX_BLOCK(80038C50, 4);
    // Every exit arrives with sp as the handler's first lines left it, which is what makes this
    // offset find the saved ra. The result is 0 on all of them.
    lw(ctx, RA, SP, 0x10);
    move<kLoadWalk>(ctx, V0, ZERO);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
