// Per-interrupt connector step: closes the current connector's exchange with
// its status (the reply marked pending, or the failed-exchange handler) and
// sets up the next connector's exchange, passing over connectors whose set-up
// refuses; and the command shift of a connector record and its slots.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

PSX_CPS_UNIT_GAME

// a0 = status: 0 complete, 0xFFFF set-up refused, negative an error, -9 only
// recorded. v0 = 1.
PSX_GAME_ROUTINE(80037A84, 0x24) {
    PSX_GAME_ENTRY(80037A84) {
        PSX_RESUME_DEFAULT(80037A84);
    }
    PSX_BLOCK(80037A84, 9);
    addiu(ctx, SP, SP, -0x28);
    sw<kLoadWalk>(ctx, 0x80037A88u, S3, SP, 0x1C);
    sw(ctx, 0x80037A8Cu, S0, SP, 0x10);
    move(ctx, A1, A0);
    load_address(ctx, S0, kRecord0);
    load_address(ctx, S3, kConnectorStatus);
    sw(ctx, 0x80037AA4u, RA, SP, 0x20);
    PSX_FALLTHROUGH_GAME(80037AA8);
}

PSX_GAME_ROUTINE(80037AA8, 0x14) {
    PSX_GAME_ENTRY(80037AA8) {
        PSX_RESUME_DEFAULT(80037AA8);
    }
    PSX_BLOCK(80037AA8, 5);
    sw(ctx, 0x80037AA8u, S2, SP, 0x18);
    addiu(ctx, S2, ZERO, -9);
    sw(ctx, 0x80037AB0u, S1, SP, 0x14);
    load_address(ctx, S1, kPendingReplies);
    PSX_FALLTHROUGH_GAME(80037ABC);
}

// The loop body: the control register cleared, the status stored, the reply
// marked pending (4 behind a multitap ID, else 0) or the failure handled;
// then the next connector.
PSX_GAME_ROUTINE(80037ABC, 0xb4) {
    PSX_GAME_ENTRY(80037ABC) {
        PSX_RESUME_AT(80037AF0);
        PSX_RESUME_AT(80037AF8);
        PSX_RESUME_AT(80037B20);
        PSX_RESUME_AT(80037B28);
        PSX_RESUME_AT(80037B58);
        PSX_RESUME_AT(80037B6C);
        PSX_RESUME_DEFAULT(80037ABC);
    }
    PSX_BLOCK(80037ABC, 13);
    load_word(ctx, V0, kCurrentConnector);
    load_word(ctx, V1, kStepSioPtr);
    sh<kLoadWalk>(ctx, 0x80037ACCu, ZERO, V1, 0xA);
    sll(ctx, T3, V0, 2);
    addu<kLoadWalk>(ctx, V1, S3, T3);
    sw(ctx, 0x80037AD8u, A1, V1, 0);
    sll(ctx, A0, V0, 4);
    subu(ctx, A0, A0, V0);
    sll(ctx, A0, A0, 4);
    {
        const bool t = beq(ctx, A1, S2);
        addu(ctx, A0, S0, A0);
        PSX_BRANCH(t, 80037B28, 0x80037AF0u);
    }
PSX_LABEL(80037AF0):
    PSX_BLOCK(80037AF0, 2);                         // the zero test of the status
    {
        const bool t = bne(ctx, A1, ZERO);
        lw(ctx, V1, A0, 0x3C);
        PSX_BRANCH(t, 80037B20, 0x80037AF8u);
    }
PSX_LABEL(80037AF8):
    PSX_BLOCK(80037AF8, 10);
    // Complete: 4 pending behind a multitap ID (high nibble 8), else 0.
    lbu<kLoadWalk>(ctx, V1, V1, 0);
    nop<kLoadWalk>(ctx);
    srl<kLoadWalk>(ctx, V1, V1, 4);
    xori(ctx, V1, V1, 8);
    sltiu(ctx, T1, V1, 1);
    sll(ctx, T1, T1, 2);
    addu(ctx, V1, S1, T3);
    sw(ctx, 0x80037B14u, T1, V1, 0);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037B28, 0x80037B20u);
    }
PSX_LABEL(80037B20):
    PSX_BLOCK(80037B20, 2);
    jal<kLoadWalk>(ctx, 0x80037B20u);
    nop<kLoadWalk>(ctx);
    PSX_CALL(0x80038634u);
PSX_LABEL(80037B28):
    PSX_BLOCK(80037B28, 12);                        // on to the next connector
    load_word(ctx, A0, kCurrentConnector);
    store_word(ctx, 0x80037B34u, ZERO, kByteStep);
    addiu<kLoadWalk>(ctx, A0, A0, 1);
    store_word(ctx, 0x80037B40u, A0, kCurrentConnector);
    load_word(ctx, V1, kLastConnector);
    slt<kLoadWalk>(ctx, V1, V1, A0);
    {
        const bool t = bne<kLoadWalk>(ctx, V1, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x80037B74u, 0x80037B58u);
    }
PSX_LABEL(80037B58):
    PSX_BLOCK(80037B58, 5);
    sll(ctx, T0, A0, 4);
    subu(ctx, T0, T0, A0);
    sll(ctx, T0, T0, 4);
    jal(ctx, 0x80037B64u);
    addu(ctx, A0, S0, T0);
    PSX_CALL(0x80038C60u);
PSX_LABEL(80037B6C):
    PSX_BLOCK(80037B6C, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        ori(ctx, A1, ZERO, 0xFFFF);
        PSX_BRANCH_OUT(t, 0x80037B78u, 0x80037B70u);
    }
}

// The delay slot of the jump to the loop test, entered by itself.
PSX_GAME_ROUTINE(80037B70, 0x4) {
    PSX_GAME_ENTRY(80037B70) {
        PSX_RESUME_DEFAULT(80037B70);
    }
    PSX_BLOCK(80037B70, 1);
    ori(ctx, A1, ZERO, 0xFFFF);
    PSX_FALLTHROUGH_GAME(80037B74);
}

PSX_GAME_ROUTINE(80037B74, 0x4) {
    PSX_GAME_ENTRY(80037B74) {
        PSX_RESUME_DEFAULT(80037B74);
    }
    PSX_BLOCK(80037B74, 1);
    ori(ctx, A1, ZERO, 0xFFFF);
    PSX_FALLTHROUGH_GAME(80037B78);
}

// Loop test (a refused set-up closes that connector the same way) and return.
PSX_GAME_ROUTINE(80037B78, 0x24) {
    PSX_GAME_ENTRY(80037B78) {
        PSX_RESUME_AT(80037B80);
        PSX_RESUME_DEFAULT(80037B78);
    }
    PSX_BLOCK(80037B78, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037ABCu, 0x80037B80u);
    }
PSX_LABEL(80037B80):
    PSX_BLOCK(80037B80, 7);
    lw(ctx, RA, SP, 0x20);
    lw<kLoadWalk>(ctx, S3, SP, 0x1C);
    lw<kLoadWalk>(ctx, S2, SP, 0x18);
    lw<kLoadWalk>(ctx, S1, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

// Command shift (a0 = connector record): command to last_command; each slot
// record's (command, last, prev) moves on by one.
PSX_GAME_ROUTINE(80037B9C, 0x44) {
    PSX_GAME_ENTRY(80037B9C) {
        PSX_RESUME_AT(80037BB4);
        PSX_RESUME_AT(80037BD8);
        PSX_RESUME_DEFAULT(80037B9C);
    }
    PSX_BLOCK(80037B9C, 6);
    lbu(ctx, V0, A0, 0x37);
    nop<kLoadWalk>(ctx);
    sb<kLoadWalk>(ctx, 0x80037BA4u, ZERO, A0, 0x37);
    sb<kLoadWalk>(ctx, 0x80037BA8u, V0, A0, 0x38);
    lw(ctx, V1, A0, 0x0C);
    addiu<kLoadWalk>(ctx, T0, ZERO, 4);
PSX_LABEL(80037BB4):
    PSX_BLOCK(80037BB4, 9);                         // the four slot records
    lbu<kLoadWalk>(ctx, V0, V1, 0x38);
    lbu<kLoadWalk>(ctx, A1, V1, 0x37);
    addiu<kLoadWalk>(ctx, T0, T0, -1);
    sb<kLoadWalk>(ctx, 0x80037BC0u, V0, V1, 0x39);
    sb<kLoadWalk>(ctx, 0x80037BC4u, A1, V1, 0x38);
    sb(ctx, 0x80037BC8u, ZERO, V1, 0x37);
    addiu(ctx, V1, V1, 0xF0);
    {
        const bool t = bgtz(ctx, T0);
        nop(ctx);
        PSX_BRANCH(t, 80037BB4, 0x80037BD8u);
    }
PSX_LABEL(80037BD8):
    PSX_BLOCK(80037BD8, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
