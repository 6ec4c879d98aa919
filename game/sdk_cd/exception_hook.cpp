// The exception hook: with interrupts off, finds the kernel's exception
// handler (C0 table entry 06h through B(56h)) and, only when its words
// +0x28..+0x3F equal the six expected words at 0x8002EA14, writes the six
// replacement words from 0x8002EA2C over them; then flushes the instruction
// cache and turns interrupts on. No frame: ra is kept at 0x8009A948.
// The instruction-cache flush is the A(44h) stub.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8002E968, 0xAC) {
    PSX_GAME_ENTRY(8002E968) {
        PSX_RESUME_AT(8002E978);
        PSX_RESUME_AT(8002E988);
        PSX_RESUME_AT(8002E99C);
        PSX_RESUME_AT(8002E9B4);
        PSX_RESUME_AT(8002E9C0);
        PSX_RESUME_AT(8002E9C4);
        PSX_RESUME_AT(8002E9F0);
        PSX_RESUME_AT(8002E9F8);
        PSX_RESUME_AT(8002EA00);
        PSX_RESUME_DEFAULT(8002E968);
    }
    PSX_BLOCK(8002E968, 4);
    sw_abs(ctx, 0x8002E96Cu, RA, 0x8009A948u);
    jal(ctx, 0x8002E970u);
    nop(ctx);
    PSX_CALL(0x80028FC8u);                          // interrupts off
PSX_LABEL(8002E978):
    PSX_BLOCK(8002E978, 4);
    addiu(ctx, T2, ZERO, 0xB0);
    {
        const u32 t = jalr(ctx, 0x8002E980u, RA, T2);
        addiu(ctx, T1, ZERO, 0x56);                 // B(56h): the C0 table
        PSX_CALL(t);
    }
PSX_LABEL(8002E988):
    PSX_BLOCK(8002E988, 5);
    lw(ctx, T0, V0, 0x18);                          // C0(06h): the exception handler
    addiu(ctx, T0, T0, 0x28);
    li32(ctx, T5, 0x8002EA14u);
    move(ctx, T6, ZERO);
PSX_LABEL(8002E99C):
    PSX_BLOCK(8002E99C, 6);
    sll(ctx, T7, T6, 2);
    addu(ctx, T3, T5, T7);
    lw(ctx, T3, T3, 0);
    addu(ctx, T4, T0, T7);
    lw(ctx, T4, T4, 0);
    {
        const bool t = bne(ctx, T3, T4);            // a difference: write nothing
        nop(ctx);
        PSX_BRANCH(t, 8002E9F0, 0x8002E9B4u);
    }
PSX_LABEL(8002E9B4):
    PSX_BLOCK(8002E9B4, 3);
    addiu(ctx, T6, T6, 1);
    slti(ctx, T7, T6, 6);
    {
        const bool t = bne(ctx, T7, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002E99C, 0x8002E9C0u);
    }
PSX_LABEL(8002E9C0):
    PSX_BLOCK(8002E9C0, 1);
    move(ctx, T6, ZERO);
PSX_LABEL(8002E9C4):
    PSX_BLOCK(8002E9C4, 9);
    sll(ctx, T7, T6, 2);
    addu(ctx, T3, T5, T7);
    lw(ctx, T3, T3, 0x18);                          // replacement word k
    addu(ctx, T4, T0, T7);
    sw(ctx, 0x8002E9D4u, T3, T4, 0);
    addiu(ctx, T6, T6, 1);
    slti(ctx, T7, T6, 6);
    {
        const bool t = bne(ctx, T7, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8002E9C4, 0x8002E9F0u);
    }
PSX_LABEL(8002E9F0):
    PSX_BLOCK(8002E9F0, 2);
    jal(ctx, 0x8002E9F0u);
    nop(ctx);
    PSX_CALL(0x8002EA48u);                          // flush, whatever the comparison
PSX_LABEL(8002E9F8):
    PSX_BLOCK(8002E9F8, 2);
    jal(ctx, 0x8002E9F8u);
    nop(ctx);
    PSX_CALL(0x80028FD8u);                          // interrupts on
PSX_LABEL(8002EA00):
    PSX_BLOCK(8002EA00, 4);
    lw_abs(ctx, RA, 0x8009A948u);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// A(44h): flush the instruction cache; the kernel returns to our caller.
PSX_GAME_ROUTINE(8002EA48, 0xC) {
    PSX_GAME_ENTRY(8002EA48) {
        PSX_RESUME_DEFAULT(8002EA48);
    }
    PSX_BLOCK(8002EA48, 3);
    addiu(ctx, T2, ZERO, 0xA0);
    {
        const u32 t = jr(ctx, T2);
        addiu(ctx, T1, ZERO, 0x44);
        PSX_JUMP_TO(t);
    }
}
