// Transmit byte: the byte an exchange sends at the record's transmit_index
// (a0 = connector record, a1 = multitap layout): the command byte or 42h, the
// game's actuator levels gated by actuator_enable during a poll, or the queued
// command's data (0xFF past the data of 4Dh, 0x00 otherwise).
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80037BE0, 0x110) {
    PSX_GAME_ENTRY(80037BE0) {
        PSX_RESUME_AT(80037BF0);
        PSX_RESUME_AT(80037BF8);
        PSX_RESUME_AT(80037C00);
        PSX_RESUME_AT(80037C04);
        PSX_RESUME_AT(80037C28);
        PSX_RESUME_AT(80037C34);
        PSX_RESUME_AT(80037C3C);
        PSX_RESUME_AT(80037C44);
        PSX_RESUME_AT(80037C4C);
        PSX_RESUME_AT(80037C54);
        PSX_RESUME_AT(80037C5C);
        PSX_RESUME_AT(80037C68);
        PSX_RESUME_AT(80037C78);
        PSX_RESUME_AT(80037C88);
        PSX_RESUME_AT(80037C98);
        PSX_RESUME_AT(80037CA8);
        PSX_RESUME_AT(80037CB4);
        PSX_RESUME_AT(80037CBC);
        PSX_RESUME_AT(80037CC0);
        PSX_RESUME_DEFAULT(80037BE0);
    }
    PSX_BLOCK(80037BE0, 4);
    lbu(ctx, V0, A0, 0x45);
    addiu(ctx, V0, V0, -3);
    {
        const bool t = bne(ctx, A1, ZERO);
        move(ctx, V1, A0);
        PSX_BRANCH(t, 80037BF8, 0x80037BF0u);
    }
PSX_LABEL(80037BF0):
    PSX_BLOCK(80037BF0, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        move(ctx, A2, V0);
        PSX_BRANCH(t, 80037C28, 0x80037BF8u);
    }
PSX_LABEL(80037BF8):
    PSX_BLOCK(80037BF8, 2);
    // s = n / 8 towards zero, p = n - 8s - 2, the target slot record s.
    {
        const bool t = bgez(ctx, V0);
        move(ctx, T0, V0);
        PSX_BRANCH(t, 80037C04, 0x80037C00u);
    }
PSX_LABEL(80037C00):
    PSX_BLOCK(80037C00, 1);
    addiu(ctx, T0, V0, 7);
PSX_LABEL(80037C04):
    PSX_BLOCK(80037C04, 9);
    sra(ctx, T0, T0, 3);
    sll(ctx, T1, T0, 3);
    subu(ctx, A2, V0, T1);
    addiu(ctx, A2, A2, -2);
    lw(ctx, V1, A0, 0x0C);
    sll(ctx, T1, T0, 4);
    subu(ctx, T1, T1, T0);
    sll(ctx, T1, T1, 4);
    addu(ctx, V1, V1, T1);
PSX_LABEL(80037C28):
    PSX_BLOCK(80037C28, 3);
    lbu(ctx, T2, V1, 0x37);
    {
        const bool t = bgez(ctx, A2);
        addiu(ctx, T1, ZERO, -2);
        PSX_BRANCH(t, 80037C4C, 0x80037C34u);
    }
PSX_LABEL(80037C34):
    PSX_BLOCK(80037C34, 2);
    {
        const bool t = bne(ctx, A2, T1);
        nop(ctx);
        PSX_BRANCH(t, 80037CBC, 0x80037C3Cu);
    }
PSX_LABEL(80037C3C):
    PSX_BLOCK(80037C3C, 2);
    {
        const bool t = bne(ctx, T2, ZERO);
        move(ctx, V0, T2);
        PSX_BRANCH(t, 80037CC0, 0x80037C44u);
    }
PSX_LABEL(80037C44):
    PSX_BLOCK(80037C44, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, 0x42);
        PSX_BRANCH(t, 80037CC0, 0x80037C4Cu);
    }
PSX_LABEL(80037C4C):
    PSX_BLOCK(80037C4C, 2);
    {
        const bool t = bne(ctx, T2, ZERO);
        slti(ctx, T1, A2, 6);
        PSX_BRANCH(t, 80037C88, 0x80037C54u);
    }
PSX_LABEL(80037C54):
    PSX_BLOCK(80037C54, 2);
    // A poll: the position's flag (positions 0-5), then the game's level byte.
    {
        const bool t = beq(ctx, T1, ZERO);
        addu(ctx, T3, V1, A2);
        PSX_BRANCH(t, 80037C68, 0x80037C5Cu);
    }
PSX_LABEL(80037C5C):
    PSX_BLOCK(80037C5C, 3);
    lbu(ctx, T3, T3, 0x57);
    {
        const bool t = beq(ctx, T3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037CBC, 0x80037C68u);
    }
PSX_LABEL(80037C68):
    PSX_BLOCK(80037C68, 4);
    lbu(ctx, T3, V1, 0x34);
    slt(ctx, T1, A2, T3);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037CBC, 0x80037C78u);
    }
PSX_LABEL(80037C78):
    PSX_BLOCK(80037C78, 4);
    lw(ctx, T3, V1, 0x28);
    addu(ctx, T3, T3, A2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        lbu(ctx, V0, T3, 0);
        PSX_BRANCH(t, 80037CC0, 0x80037C88u);
    }
PSX_LABEL(80037C88):
    PSX_BLOCK(80037C88, 4);
    lbu(ctx, T3, V1, 0x36);
    slt(ctx, T1, A2, T3);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037CA8, 0x80037C98u);
    }
PSX_LABEL(80037C98):
    PSX_BLOCK(80037C98, 4);
    lw(ctx, T3, V1, 0x2C);
    addu(ctx, T3, T3, A2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        lbu(ctx, V0, T3, 0);
        PSX_BRANCH(t, 80037CC0, 0x80037CA8u);
    }
PSX_LABEL(80037CA8):
    PSX_BLOCK(80037CA8, 3);
    addiu(ctx, T1, ZERO, 0x4D);
    {
        const bool t = bne(ctx, T2, T1);
        nop(ctx);
        PSX_BRANCH(t, 80037CBC, 0x80037CB4u);
    }
PSX_LABEL(80037CB4):
    PSX_BLOCK(80037CB4, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, 0xFF);
        PSX_BRANCH(t, 80037CC0, 0x80037CBCu);
    }
PSX_LABEL(80037CBC):
    PSX_BLOCK(80037CBC, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(80037CC0):
    PSX_BLOCK(80037CC0, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
