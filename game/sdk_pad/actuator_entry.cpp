// The five targets of the actuator entry query's jump table (entry bytes 0-4
// of the entry in v1) and the query's shared tail: v0 = 0, the epilogue.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;

// Each of the five entries loads one unsigned byte through v1 into v0 and jumps to 80037648, past
// the instruction that zeroes v0, so the byte itself becomes the result. 80037644 is the other way
// into the tail and gives 0. All paths leave through the one epilogue, which pops a 0x20-byte
// frame that must already be on the stack when control arrives.
PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(80037588, 80037608, 0x54) {
    PSX_GAME_ALIAS_ENTRY(80037608);
    PSX_GAME_ALIAS_ENTRY(80037614);
    PSX_GAME_ALIAS_ENTRY(80037620);
    PSX_GAME_ALIAS_ENTRY(8003762C);
    PSX_GAME_ALIAS_ENTRY(80037638);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80037644);
        PSX_RESUME_AT(80037648);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80037608);
        PSX_BODY_ENTRY_AT(80037614);
        PSX_BODY_ENTRY_AT(80037620);
        PSX_BODY_ENTRY_AT(8003762C);
        PSX_BODY_ENTRY_AT(80037638);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80037608):
    PSX_BLOCK(80037608, 3);
    lbu(ctx, V0, V1, 0);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037648, 0x80037614u);
    }
PSX_LABEL(80037614):
    PSX_BLOCK(80037614, 3);
    lbu(ctx, V0, V1, 1);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037648, 0x80037620u);
    }
PSX_LABEL(80037620):
    PSX_BLOCK(80037620, 3);
    lbu(ctx, V0, V1, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037648, 0x8003762Cu);
    }
PSX_LABEL(8003762C):
    PSX_BLOCK(8003762C, 3);
    lbu(ctx, V0, V1, 3);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037648, 0x80037638u);
    }
PSX_LABEL(80037638):
    PSX_BLOCK(80037638, 3);
    lbu(ctx, V0, V1, 4);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037648, 0x80037644u);
    }
PSX_LABEL(80037644):
    PSX_BLOCK(80037644, 1);
    // A result of 0 can mean this path or an entry byte that is itself 0; v0 alone does not tell
    // them apart.
    move(ctx, V0, ZERO);
PSX_LABEL(80037648):
    PSX_BLOCK(80037648, 5);
    // The saved registers are read relative to the old sp; sp moves up by 0x20 only in the delay
    // slot of the return, after these loads.
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
