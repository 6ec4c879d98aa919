// The library's VBlank test and handler (the two routines of its kernel
// interrupt handler record): every VBlank the frame's controller exchange
// runs from first_connector to last_connector inside the interrupt.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

PSX_CPS_UNIT_GAME

// VBlank test: v0 = 1 when VBlank is enabled in I_MASK and pending in I_STAT
// (hook_vblank called first when set); nothing is acknowledged.
PSX_GAME_ROUTINE(80038A68, 0x68) {
    PSX_GAME_ENTRY(80038A68) {
        PSX_RESUME_AT(80038A88);
        PSX_RESUME_AT(80038A98);
        PSX_RESUME_AT(80038AA8);
        PSX_RESUME_AT(80038AB0);
        PSX_RESUME_AT(80038AB8);
        PSX_RESUME_AT(80038ABC);
        PSX_RESUME_DEFAULT(80038A68);
    }
    PSX_BLOCK(80038A68, 8);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80038A6Cu, RA, SP, 0x10);
    load_word(ctx, A0, kIstatPtr);
    lw(ctx, V1, A0, 4);
    andi(ctx, V1, V1, 1);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038AB8, 0x80038A88u);
    }
PSX_LABEL(80038A88):
    PSX_BLOCK(80038A88, 4);
    lw(ctx, V1, A0, 0);
    andi(ctx, V1, V1, 1);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038AB8, 0x80038A98u);
    }
PSX_LABEL(80038A98):
    PSX_BLOCK(80038A98, 4);
    load_word(ctx, V0, kHookVblank);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038AB0, 0x80038AA8u);
    }
PSX_LABEL(80038AA8):
    PSX_BLOCK(80038AA8, 2);
    {
        const u32 t = jalr(ctx, 0x80038AA8u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80038AB0):
    PSX_BLOCK(80038AB0, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, 80038ABC, 0x80038AB8u);
    }
PSX_LABEL(80038AB8):
    PSX_BLOCK(80038AB8, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(80038ABC):
    PSX_BLOCK(80038ABC, 3);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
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
        PSX_RESUME_AT(80038AF0);
        PSX_RESUME_AT(80038AFC);
        PSX_RESUME_AT(80038B18);
        PSX_RESUME_AT(80038B28);
        PSX_RESUME_AT(80038B2C);
        PSX_RESUME_AT(80038B3C);
        PSX_RESUME_AT(80038B4C);
        PSX_RESUME_AT(80038B50);
        PSX_RESUME_AT(80038B60);
        PSX_RESUME_AT(80038B7C);
        PSX_RESUME_AT(80038BA8);
        PSX_RESUME_AT(80038BB0);
        PSX_RESUME_AT(80038BC0);
        PSX_RESUME_DEFAULT(80038AD0);
    }
    PSX_BLOCK(80038AD0, 8);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80038AD4u, RA, SP, 0x10);
    load_word(ctx, V1, kSioPtr);
    lhu(ctx, V0, V1, 0xA);
    andi(ctx, V0, V0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038AFC, 0x80038AF0u);
    }
PSX_LABEL(80038AF0):
    PSX_BLOCK(80038AF0, 3);
    sh(ctx, 0x80038AF0u, ZERO, V1, 0xA);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038C50u, 0x80038AFCu);
    }
PSX_LABEL(80038AFC):
    PSX_BLOCK(80038AFC, 7);
    addiu(ctx, V0, ZERO, 1);
    store_word(ctx, 0x80038B00u, V0, kVblankSeen);
    load_word(ctx, V0, kFirstConnector);
    {
        const bool t = beq(ctx, V0, ZERO);
        lui(ctx, A0, hi(kSkipCount));
        PSX_BRANCH(t, 80038B2C, 0x80038B18u);
    }
PSX_LABEL(80038B18):
    PSX_BLOCK(80038B18, 4);
    lw(ctx, V1, A0, lo(kSkipCount));
    slti(ctx, V0, V1, 0x96);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, V1, 1);
        PSX_BRANCH(t, 80038B2C, 0x80038B28u);
    }
PSX_LABEL(80038B28):
    PSX_BLOCK(80038B28, 1);
    sw(ctx, 0x80038B28u, V1, A0, lo(kSkipCount));
PSX_LABEL(80038B2C):
    PSX_BLOCK(80038B2C, 4);
    load_word(ctx, V0, kLastConnector);
    {
        const bool t = bne(ctx, V0, ZERO);
        lui(ctx, A0, hi(kSkipCount + 4));
        PSX_BRANCH(t, 80038B50, 0x80038B3Cu);
    }
PSX_LABEL(80038B3C):
    PSX_BLOCK(80038B3C, 4);
    lw(ctx, V1, A0, lo(kSkipCount + 4));
    slti(ctx, V0, V1, 0x96);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, V1, 1);
        PSX_BRANCH(t, 80038B50, 0x80038B4Cu);
    }
PSX_LABEL(80038B4C):
    PSX_BLOCK(80038B4C, 1);
    sw(ctx, 0x80038B4Cu, V1, A0, lo(kSkipCount + 4));
PSX_LABEL(80038B50):
    PSX_BLOCK(80038B50, 4);
    load_word(ctx, V0, kRunning);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038C50u, 0x80038B60u);
    }
PSX_LABEL(80038B60):
    PSX_BLOCK(80038B60, 7);
    load_word(ctx, V0, kFirstConnector);
    load_word(ctx, V1, kLastConnector);
    slt(ctx, V1, V1, V0);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038C50u, 0x80038B7Cu);
    }
PSX_LABEL(80038B7C):
    PSX_BLOCK(80038B7C, 11);
    store_word(ctx, 0x80038B7Cu, ZERO, kByteStep);
    store_word(ctx, 0x80038B84u, V0, kCurrentConnector);
    load_word(ctx, V1, kRecordBase);
    sll(ctx, A0, V0, 4);
    subu(ctx, A0, A0, V0);
    sll(ctx, A0, A0, 4);
    jal(ctx, 0x80038BA0u);
    addu(ctx, A0, V1, A0);
    PSX_CALL(0x80038C60u);
PSX_LABEL(80038BA8):
    PSX_BLOCK(80038BA8, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038BC0, 0x80038BB0u);
    }
PSX_LABEL(80038BB0):
    PSX_BLOCK(80038BB0, 4);
    load_word(ctx, V0, kHookInterruptStep);
    {
        const u32 t = jalr(ctx, 0x80038BB8u, RA, V0);
        ori(ctx, A0, ZERO, 0xFFFF);
        PSX_CALL(t);
    }
PSX_LABEL(80038BC0):
    PSX_BLOCK(80038BC0, 2);
    store_word(ctx, 0x80038BC0u, ZERO, kActuatorPower);
    PSX_FALLTHROUGH_GAME(80038BF8);
}

// Handler: the first loop test.
PSX_GAME_ROUTINE(80038BF8, 0xc) {
    PSX_GAME_ENTRY(80038BF8) {
        PSX_RESUME_DEFAULT(80038BF8);
    }
    PSX_BLOCK(80038BF8, 7);
    load_word(ctx, V0, kCurrentConnector);
    load_word(ctx, V1, kLastConnector);
    slt(ctx, V1, V1, V0);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038C40u, 0x80038C04u);
    }
    PSX_FALLTHROUGH_GAME(80038C04);
}

// Handler: one byte step for the current connector's record.
PSX_GAME_ROUTINE(80038C04, 0x30) {
    PSX_GAME_ENTRY(80038C04) {
        PSX_RESUME_AT(80038C28);
        PSX_RESUME_DEFAULT(80038C04);
    }
    PSX_BLOCK(80038C04, 9);
    load_word(ctx, V1, kRecordBase);
    load_word(ctx, V0, kCurrentConnector);
    sll(ctx, A0, V0, 4);
    subu(ctx, A0, A0, V0);
    sll(ctx, A0, A0, 4);
    jal(ctx, 0x80038C20u);
    addu(ctx, A0, V1, A0);
    PSX_CALL(0x80038F94u);
PSX_LABEL(80038C28):
    PSX_BLOCK(80038C28, 0);
    PSX_FALLTHROUGH_GAME(80038C34);
}

// Handler: the loop test after a byte step (both words read again).
PSX_GAME_ROUTINE(80038C34, 0xc) {
    PSX_GAME_ENTRY(80038C34) {
        PSX_RESUME_DEFAULT(80038C34);
    }
    PSX_BLOCK(80038C34, 7);
    load_word(ctx, V0, kCurrentConnector);
    load_word(ctx, V1, kLastConnector);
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
    addiu(ctx, V1, ZERO, 0x88);
    sh(ctx, 0x80038C4Cu, V1, V0, 0xE);
    PSX_FALLTHROUGH_GAME(80038C50);
}

PSX_GAME_ROUTINE(80038C50, 0x10) {
    PSX_GAME_ENTRY(80038C50) {
        PSX_RESUME_DEFAULT(80038C50);
    }
    PSX_BLOCK(80038C50, 4);
    lw(ctx, RA, SP, 0x10);
    move(ctx, V0, ZERO);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
