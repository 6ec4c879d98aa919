// The one-slot command queue of a port record: the general store, the six
// configuration command builders and the default query step of the survey.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

PSX_CPS_UNIT_GAME

// Command store: command = a1, command_data = a2, command_data_len = a3.
PSX_GAME_ROUTINE(800395DC, 0x10) {
    PSX_GAME_ENTRY(800395DC) {
        PSX_RESUME_DEFAULT(800395DC);
    }
    PSX_BLOCK(800395DC, 4);
    sb(ctx, 0x800395DCu, A1, A0, 0x37);
    sw(ctx, 0x800395E0u, A2, A0, 0x2C);
    {
        const u32 t = jr(ctx, RA);
        sb(ctx, 0x800395E8u, A3, A0, 0x36);
        PSX_JUMP_TO(t);
    }
}

// Default query step: state 2 queues 45h, 3 4Ch with the current mode, 4 47h
// with the query index; other states queue nothing.
PSX_GAME_ROUTINE(800395EC, 0x84) {
    PSX_GAME_ENTRY(800395EC) {
        PSX_RESUME_AT(80039604);
        PSX_RESUME_AT(80039610);
        PSX_RESUME_AT(80039618);
        PSX_RESUME_AT(80039624);
        PSX_RESUME_AT(80039638);
        PSX_RESUME_AT(80039640);
        PSX_RESUME_AT(8003964C);
        PSX_RESUME_AT(80039654);
        PSX_RESUME_AT(80039660);
        PSX_RESUME_AT(80039664);
        PSX_RESUME_DEFAULT(800395EC);
    }
    PSX_BLOCK(800395EC, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800395F0u, RA, SP, 0x10);
    lbu(ctx, V1, A0, 0x46);
    addiu(ctx, V0, ZERO, 3);
    {
        const bool t = beq(ctx, V1, V0);
        nop(ctx);
        PSX_BRANCH(t, 80039640, 0x80039604u);
    }
PSX_LABEL(80039604):
    PSX_BLOCK(80039604, 3);
    addiu(ctx, V0, ZERO, 4);
    {
        const bool t = beq(ctx, V1, V0);
        sltiu(ctx, V0, V1, 4);
        PSX_BRANCH(t, 80039654, 0x80039610u);
    }
PSX_LABEL(80039610):
    PSX_BLOCK(80039610, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // 5 and above: nothing
        addiu(ctx, V0, ZERO, 4);
        PSX_BRANCH(t, 80039664, 0x80039618u);
    }
PSX_LABEL(80039618):
    PSX_BLOCK(80039618, 3);
    addiu(ctx, V0, ZERO, 2);
    {
        const bool t = bne(ctx, V1, V0);  // 0 and 1: nothing
        nop(ctx);
        PSX_BRANCH(t, 80039664, 0x80039624u);
    }
PSX_LABEL(80039624):
    PSX_BLOCK(80039624, 5);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    jal(ctx, 0x80039630u);
    nop(ctx);
    PSX_CALL(0x80039EACu);  // 45h
PSX_LABEL(80039638):
    PSX_BLOCK(80039638, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039664, 0x80039640u);
    }
PSX_LABEL(80039640):
    PSX_BLOCK(80039640, 3);
    lbu(ctx, A1, A0, 0xE4);
    jal(ctx, 0x80039644u);
    nop(ctx);
    PSX_CALL(0x80039EC0u);  // 4Ch with the current mode
PSX_LABEL(8003964C):
    PSX_BLOCK(8003964C, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039664, 0x80039654u);
    }
PSX_LABEL(80039654):
    PSX_BLOCK(80039654, 3);
    lbu(ctx, A1, A0, 0x47);
    jal(ctx, 0x80039658u);
    nop(ctx);
    PSX_CALL(0x80039F00u);  // 47h with the query index
PSX_LABEL(80039660):
    PSX_BLOCK(80039660, 1);
    nop(ctx);
PSX_LABEL(80039664):
    PSX_BLOCK(80039664, 3);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

namespace {

// A builder with an argument: command, command_data = record + 0x24, the
// argument there, length 1; v0 = 1.
inline void build_with_argument(CPUState* ctx, u32 at, u32 command) {
    addiu(ctx, V0, ZERO, (s32)command);
    sb(ctx, at + 4, V0, A0, 0x37);
    addiu(ctx, V0, A0, 0x24);
    sw(ctx, at + 12, V0, A0, 0x2C);
    sb(ctx, at + 16, A1, A0, 0x24);
    addiu(ctx, V0, ZERO, 1);
}
// A builder without data: command, command_data 0, length 0; v0 = command.
inline void build_without_data(CPUState* ctx, u32 at, u32 command) {
    addiu(ctx, V0, ZERO, (s32)command);
    sb(ctx, at + 4, V0, A0, 0x37);
    sw(ctx, at + 8, ZERO, A0, 0x2C);
}

}  // namespace

// 43h with a1 (1 enter, 0 leave configuration mode).
PSX_GAME_ROUTINE(80039E8C, 0x20) {
    PSX_GAME_ENTRY(80039E8C) {
        PSX_RESUME_DEFAULT(80039E8C);
    }
    PSX_BLOCK(80039E8C, 8);
    build_with_argument(ctx, 0x80039E8Cu, 0x43);
    {
        const u32 t = jr(ctx, RA);
        sb(ctx, 0x80039EA8u, V0, A0, 0x36);
        PSX_JUMP_TO(t);
    }
}

// 45h.
PSX_GAME_ROUTINE(80039EAC, 0x14) {
    PSX_GAME_ENTRY(80039EAC) {
        PSX_RESUME_DEFAULT(80039EAC);
    }
    PSX_BLOCK(80039EAC, 5);
    build_without_data(ctx, 0x80039EACu, 0x45);
    {
        const u32 t = jr(ctx, RA);
        sb(ctx, 0x80039EBCu, ZERO, A0, 0x36);
        PSX_JUMP_TO(t);
    }
}

// 4Ch with a1 (mode index).
PSX_GAME_ROUTINE(80039EC0, 0x20) {
    PSX_GAME_ENTRY(80039EC0) {
        PSX_RESUME_DEFAULT(80039EC0);
    }
    PSX_BLOCK(80039EC0, 8);
    build_with_argument(ctx, 0x80039EC0u, 0x4C);
    {
        const u32 t = jr(ctx, RA);
        sb(ctx, 0x80039EDCu, V0, A0, 0x36);
        PSX_JUMP_TO(t);
    }
}

// 46h with a1 (actuator index).
PSX_GAME_ROUTINE(80039EE0, 0x20) {
    PSX_GAME_ENTRY(80039EE0) {
        PSX_RESUME_DEFAULT(80039EE0);
    }
    PSX_BLOCK(80039EE0, 8);
    build_with_argument(ctx, 0x80039EE0u, 0x46);
    {
        const u32 t = jr(ctx, RA);
        sb(ctx, 0x80039EFCu, V0, A0, 0x36);
        PSX_JUMP_TO(t);
    }
}

// 47h with a1 (combination index).
PSX_GAME_ROUTINE(80039F00, 0x20) {
    PSX_GAME_ENTRY(80039F00) {
        PSX_RESUME_DEFAULT(80039F00);
    }
    PSX_BLOCK(80039F00, 8);
    build_with_argument(ctx, 0x80039F00u, 0x47);
    {
        const u32 t = jr(ctx, RA);
        sb(ctx, 0x80039F1Cu, V0, A0, 0x36);
        PSX_JUMP_TO(t);
    }
}

// 4Bh.
PSX_GAME_ROUTINE(80039F20, 0x14) {
    PSX_GAME_ENTRY(80039F20) {
        PSX_RESUME_DEFAULT(80039F20);
    }
    PSX_BLOCK(80039F20, 5);
    build_without_data(ctx, 0x80039F20u, 0x4B);
    {
        const u32 t = jr(ctx, RA);
        sb(ctx, 0x80039F30u, ZERO, A0, 0x36);
        PSX_JUMP_TO(t);
    }
}
