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
    sw(ctx, 0x80037A88u, S3, SP, 0x1C);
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
        PSX_RESUME_AT(80037AF4);
        PSX_RESUME_AT(80037AFC);
        PSX_RESUME_AT(80037B1C);
        PSX_RESUME_AT(80037B24);
        PSX_RESUME_AT(80037B60);
        PSX_RESUME_AT(80037B68);
        PSX_RESUME_DEFAULT(80037ABC);
    }
    PSX_BLOCK(80037ABC, 14);
    load_word(ctx, V0, kCurrentConnector);
    load_word(ctx, V1, kStepSioPtr);
    sh(ctx, 0x80037ACCu, ZERO, V1, 0xA);
    sll(ctx, V1, V0, 2);
    addu(ctx, V1, S3, V1);
    sw(ctx, 0x80037AD8u, A1, V1, 0);
    sll(ctx, A0, V0, 4);
    subu(ctx, A0, A0, V0);
    sll(ctx, A0, A0, 4);
    addu(ctx, A0, S0, A0);
    {
        const bool t = beq(ctx, A1, S2);
        sll(ctx, T3, V0, 2);
        PSX_BRANCH(t, 80037B24, 0x80037AF4u);
    }
PSX_LABEL(80037AF4):
    PSX_BLOCK(80037AF4, 2);
    {
        const bool t = bne(ctx, A1, ZERO);
        lw(ctx, V1, A0, 0x3C);
        PSX_BRANCH(t, 80037B1C, 0x80037AFCu);
    }
PSX_LABEL(80037AFC):
    PSX_BLOCK(80037AFC, 8);
    // Complete: 4 pending behind a multitap ID (high nibble 8), else 0.
    lbu(ctx, V1, V1, 0);
    srl(ctx, V1, V1, 4);
    xori(ctx, V1, V1, 8);
    sltiu(ctx, T1, V1, 1);
    sll(ctx, T1, T1, 2);
    addu(ctx, V1, S1, T3);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sw(ctx, 0x80037B18u, T1, V1, 0);
        PSX_BRANCH(t, 80037B24, 0x80037B1Cu);
    }
PSX_LABEL(80037B1C):
    PSX_BLOCK(80037B1C, 2);
    jal(ctx, 0x80037B1Cu);
    nop(ctx);
    PSX_CALL(0x80038634u);
PSX_LABEL(80037B24):
    PSX_BLOCK(80037B24, 15);
    load_word(ctx, V0, kCurrentConnector);
    store_word(ctx, 0x80037B2Cu, ZERO, kByteStep);
    addiu(ctx, V0, V0, 1);
    store_word(ctx, 0x80037B38u, V0, kCurrentConnector);
    load_word(ctx, V1, kLastConnector);
    sll(ctx, A0, V0, 4);
    subu(ctx, A0, A0, V0);
    sll(ctx, A0, A0, 4);
    slt(ctx, V1, V1, V0);
    {
        const bool t = bne(ctx, V1, ZERO);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x80037B74u, 0x80037B60u);
    }
PSX_LABEL(80037B60):
    PSX_BLOCK(80037B60, 2);
    jal(ctx, 0x80037B60u);
    addu(ctx, A0, S0, A0);
    PSX_CALL(0x80038C60u);
PSX_LABEL(80037B68):
    PSX_BLOCK(80037B68, 2);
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
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

// Command shift (a0 = connector record): command to last_command; each slot
// record's (command, last, prev) moves on by one.
PSX_GAME_ROUTINE(80037B9C, 0x44) {
    PSX_GAME_ENTRY(80037B9C) {
        PSX_RESUME_AT(80037BB0);
        PSX_RESUME_AT(80037BD0);
        PSX_RESUME_DEFAULT(80037B9C);
    }
    PSX_BLOCK(80037B9C, 5);
    lbu(ctx, V0, A0, 0x37);
    sb(ctx, 0x80037BA0u, ZERO, A0, 0x37);
    sb(ctx, 0x80037BA4u, V0, A0, 0x38);
    lw(ctx, V1, A0, 0x0C);
    addiu(ctx, T0, ZERO, 4);
PSX_LABEL(80037BB0):
    PSX_BLOCK(80037BB0, 8);
    lbu(ctx, V0, V1, 0x38);
    lbu(ctx, A1, V1, 0x37);
    sb(ctx, 0x80037BB8u, V0, V1, 0x39);
    sb(ctx, 0x80037BBCu, A1, V1, 0x38);
    sb(ctx, 0x80037BC0u, ZERO, V1, 0x37);
    addiu(ctx, T0, T0, -1);
    {
        const bool t = bgtz(ctx, T0);
        addiu(ctx, V1, V1, 0xF0);
        PSX_BRANCH(t, 80037BB0, 0x80037BD0u);
    }
PSX_LABEL(80037BD0):
    PSX_BLOCK(80037BD0, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
