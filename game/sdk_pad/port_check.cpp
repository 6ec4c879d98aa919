// Port check (may a record take a request?) and the byte clear.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

PSX_CPS_UNIT_GAME

// Port check (a0 = record): 1 while the controller has no current mode or the
// record, its connector or (for a connector) one of its slots is busy; else 0.
PSX_GAME_ROUTINE(80038980, 0x80) {
    PSX_GAME_ENTRY(80038980) {
        PSX_RESUME_AT(80038990);
        PSX_RESUME_AT(800389A0);
        PSX_RESUME_AT(800389B0);
        PSX_RESUME_AT(800389C4);
        PSX_RESUME_AT(800389D4);
        PSX_RESUME_AT(800389DC);
        PSX_RESUME_AT(800389EC);
        PSX_RESUME_AT(800389F4);
        PSX_RESUME_DEFAULT(80038980);
    }
    PSX_BLOCK(80038980, 4);
    lhu(ctx, V0, A0, 0xE6);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);  // no current mode: busy
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x80038A1Cu, 0x80038990u);
    }
PSX_LABEL(80038990):
    PSX_BLOCK(80038990, 4);
    lw(ctx, V1, A0, 0x0C);
    nop(ctx);
    {
        const bool t = beq(ctx, V1, ZERO);  // no slot records: the slot rule
        nop(ctx);
        PSX_BRANCH(t, 800389F4, 0x800389A0u);
    }
PSX_LABEL(800389A0):
    PSX_BLOCK(800389A0, 4);
    lbu(ctx, V0, A0, 0x46);
    addiu(ctx, A1, ZERO, 0xFF);
    {
        const bool t = bne(ctx, V0, A1);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x80038A1Cu, 0x800389B0u);
    }
PSX_LABEL(800389B0):
    PSX_BLOCK(800389B0, 5);
    lw(ctx, V1, A0, 0x10);
    nop(ctx);
    lw(ctx, V1, V1, 0x0C);
    addiu(ctx, A0, ZERO, 4);
    nop(ctx);
PSX_LABEL(800389C4):
    PSX_BLOCK(800389C4, 4);
    lbu(ctx, V0, V1, 0x46);
    addiu(ctx, A1, ZERO, 0xFF);
    {
        const bool t = beq(ctx, V0, A1);
        nop(ctx);
        PSX_BRANCH(t, 800389DC, 0x800389D4u);
    }
PSX_LABEL(800389D4):
    PSX_BLOCK(800389D4, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // a slot neither idle nor empty
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH_OUT(t, 0x80038A1Cu, 0x800389DCu);
    }
PSX_LABEL(800389DC):
    PSX_BLOCK(800389DC, 4);
    addiu(ctx, A0, A0, -1);
    addiu(ctx, V1, V1, 0xF0);
    {
        const bool t = bgtz(ctx, A0);
        nop(ctx);
        PSX_BRANCH(t, 800389C4, 0x800389ECu);
    }
PSX_LABEL(800389EC):
    PSX_BLOCK(800389EC, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038A24u, 0x800389F4u);
    }
PSX_LABEL(800389F4):
    PSX_BLOCK(800389F4, 3);
    lw(ctx, V1, A0, 0x10);
    nop(ctx);
    lbu(ctx, V0, V1, 0x46);
    PSX_FALLTHROUGH_GAME(80038A00);
}

// The slot-record rule: the connector must be idle and the record itself too.
PSX_GAME_ROUTINE(80038A00, 0x24) {
    PSX_GAME_ENTRY(80038A00) {
        PSX_RESUME_AT(80038A0C);
        PSX_RESUME_AT(80038A1C);
        PSX_RESUME_DEFAULT(80038A00);
    }
    PSX_BLOCK(80038A00, 3);
    addiu(ctx, A1, ZERO, 0xFF);
    {
        const bool t = bne(ctx, V0, A1);
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, 80038A1C, 0x80038A0Cu);
    }
PSX_LABEL(80038A0C):
    PSX_BLOCK(80038A0C, 4);
    lbu(ctx, V0, A0, 0x46);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, A1);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038A24u, 0x80038A1Cu);
    }
PSX_LABEL(80038A1C):
    PSX_BLOCK(80038A1C, 2);
    addiu(ctx, V0, ZERO, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(80038A24);
}

PSX_GAME_ROUTINE(80038A24, 0x14) {
    PSX_GAME_ENTRY(80038A24) {
        PSX_RESUME_DEFAULT(80038A24);
    }
    PSX_BLOCK(80038A24, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Byte clear (a0 = address, a1 = signed count): v0 = a0, or 0 when a0 is 0 or
// the count below 1 (nothing written then).
PSX_GAME_ROUTINE(80038A38, 0x30) {
    PSX_GAME_ENTRY(80038A38) {
        PSX_RESUME_AT(80038A40);
        PSX_RESUME_AT(80038A48);
        PSX_RESUME_AT(80038A50);
        PSX_RESUME_AT(80038A60);
        PSX_RESUME_DEFAULT(80038A38);
    }
    PSX_BLOCK(80038A38, 2);
    {
        const bool t = beq(ctx, A0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80038A60, 0x80038A40u);
    }
PSX_LABEL(80038A40):
    PSX_BLOCK(80038A40, 2);
    {
        const bool t = blez(ctx, A1);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80038A60, 0x80038A48u);
    }
PSX_LABEL(80038A48):
    PSX_BLOCK(80038A48, 2);
    move(ctx, V0, A0);
    nop(ctx);
PSX_LABEL(80038A50):
    PSX_BLOCK(80038A50, 4);
    sb(ctx, 0x80038A50u, ZERO, A0, 0);
    addiu(ctx, A1, A1, -1);
    {
        const bool t = bgtz(ctx, A1);
        addiu(ctx, A0, A0, 1);
        PSX_BRANCH(t, 80038A50, 0x80038A60u);
    }
PSX_LABEL(80038A60):
    PSX_BLOCK(80038A60, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
