// Record lookup: a port number (connector in bits 4-7, slot in bits 0-1) to the
// connector record or one of its four slot records.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80037F6C, 0x50) {
    PSX_GAME_ENTRY(80037F6C) {
        PSX_RESUME_AT(80037F80);
        PSX_RESUME_AT(80037F84);
        PSX_RESUME_AT(80037F98);
        PSX_RESUME_AT(80037FA8);
        PSX_RESUME_AT(80037FB0);
        PSX_RESUME_AT(80037FB4);
        PSX_RESUME_DEFAULT(80037F6C);
    }
    PSX_BLOCK(80037F6C, 5);
    load_address(ctx, V0, kRecord0);
    andi(ctx, V1, A0, 0xF0);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037F84, 0x80037F80u);
    }
PSX_LABEL(80037F80):
    PSX_BLOCK(80037F80, 1);
    addiu(ctx, V0, V0, 0xF0);  // the second connector
PSX_LABEL(80037F84):
    PSX_BLOCK(80037F84, 5);
    load_word(ctx, V1, kMultitapEnabled);
    nop<kLoadWalk>(ctx);
    {
        const bool t = beq<kLoadWalk>(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037FD4u, 0x80037F98u);
    }
PSX_LABEL(80037F98):
    PSX_BLOCK(80037F98, 4);
    lbu(ctx, V1, V0, 0xE8);
    addiu<kLoadWalk>(ctx, A1, ZERO, 8);
    {
        const bool t = bne<kLoadWalk>(ctx, V1, A1);
        andi(ctx, V1, A0, 0xF);
        PSX_BRANCH(t, 80037FB4, 0x80037FA8u);
    }
PSX_LABEL(80037FA8):
    PSX_BLOCK(80037FA8, 2);
    {
        const bool t = beq(ctx, V1, ZERO);  // multitap, low nibble 0: slot record 0
        move(ctx, A1, ZERO);
        PSX_BRANCH_OUT(t, 0x80037FC0u, 0x80037FB0u);
    }
PSX_LABEL(80037FB0):
    PSX_BLOCK(80037FB0, 1);
    nop(ctx);
PSX_LABEL(80037FB4):
    PSX_BLOCK(80037FB4, 3);
    andi(ctx, V1, A0, 3);
    {
        const bool t = beq(ctx, V1, ZERO);  // slot bits 0: the connector record
        andi(ctx, A1, A0, 3);               // the delay slot, an entry of its own
        PSX_BRANCH_OUT(t, 0x80037FD4u, 0x80037FC0u);
    }
    PSX_FALLTHROUGH_GAME(80037FC0);
}

// The delay slot of the last test, entered by itself.
PSX_GAME_ROUTINE(80037FBC, 0x4) {
    PSX_GAME_ENTRY(80037FBC) {
        PSX_RESUME_DEFAULT(80037FBC);
    }
    PSX_BLOCK(80037FBC, 1);
    andi(ctx, A1, A0, 3);
    PSX_FALLTHROUGH_GAME(80037FC0);
}

// Slot record a1 of the connector record in v0.
PSX_GAME_ROUTINE(80037FC0, 0x14) {
    PSX_GAME_ENTRY(80037FC0) {
        PSX_RESUME_DEFAULT(80037FC0);
    }
    PSX_BLOCK(80037FC0, 5);
    lw(ctx, V1, V0, 0x0C);
    sll(ctx, V0, A1, 4);
    subu(ctx, V0, V0, A1);
    sll(ctx, V0, V0, 4);
    addu(ctx, V0, V1, V0);
    PSX_FALLTHROUGH_GAME(80037FD4);
}

PSX_GAME_ROUTINE(80037FD4, 0x8) {
    PSX_GAME_ENTRY(80037FD4) {
        PSX_RESUME_DEFAULT(80037FD4);
    }
    PSX_BLOCK(80037FD4, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
