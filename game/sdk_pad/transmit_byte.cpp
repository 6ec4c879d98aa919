// Transmit byte: the byte an exchange sends at the record's transmit_index
// (a0 = connector record, a1 = multitap layout): the command byte or 42h, the
// game's actuator levels gated by actuator_enable during a poll, or the queued
// command's data (0xFF past the data of 4Dh, 0x00 otherwise).
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Turns the transmit index into a target record and a position p, then returns in v0 the byte to
// send there. Negative positions are the head and positions from 0 carry data, whose source
// depends on the command byte at 0x37 of the target record. Nothing in memory is written, so
// advancing the index is left to the caller, and a repeated call on an unchanged record gives the
// same byte.
PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80037BE0, 0x110) {
    PSX_GAME_ENTRY(80037BE0) {
        PSX_RESUME_AT(80037BEC);
        PSX_RESUME_AT(80037BF4);
        PSX_RESUME_AT(80037BF8);
        PSX_RESUME_AT(80037C20);
        PSX_RESUME_AT(80037C24);
        PSX_RESUME_AT(80037C30);
        PSX_RESUME_AT(80037C38);
        PSX_RESUME_AT(80037C40);
        PSX_RESUME_AT(80037C48);
        PSX_RESUME_AT(80037C54);
        PSX_RESUME_AT(80037C64);
        PSX_RESUME_AT(80037C78);
        PSX_RESUME_AT(80037C84);
        PSX_RESUME_AT(80037C90);
        PSX_RESUME_AT(80037CA4);
        PSX_RESUME_AT(80037CB0);
        PSX_RESUME_AT(80037CC4);
        PSX_RESUME_AT(80037CD0);
        PSX_RESUME_AT(80037CDC);
        PSX_RESUME_AT(80037CE4);
        PSX_RESUME_AT(80037CE8);
        PSX_RESUME_DEFAULT(80037BE0);
    }
    PSX_BLOCK(80037BE0, 3);
    lbu(ctx, V0, A0, 0x45);
    {
        const bool t = beq<kLoadWalk>(ctx, A1, ZERO);
        // n = index - 3, computed for both layouts. In the single layout p = n, so index 1 is p =
        // -2, the command byte, and index 3 is p = 0, the first data byte.
        addiu<kLoadWalk>(ctx, A2, V0, -3);
        PSX_BRANCH(t, 80037C20, 0x80037BECu);
    }
PSX_LABEL(80037BEC):
    PSX_BLOCK(80037BEC, 2);
    // Multitap: s = n / 8 towards zero, p = n - 8s - 2, the target slot s.
    {
        // Adding 7 to a negative n makes the shift round towards zero. Index 0 gives n = -3, then
        // 4 >> 3 = 0, so slot 0 and p = -5, a head position. A plain shift would give slot -1, a
        // record below the slot base, and p = 3.
        const bool t = bgez(ctx, A2);
        move(ctx, T0, A2);
        PSX_BRANCH(t, 80037BF8, 0x80037BF4u);
    }
PSX_LABEL(80037BF4):
    PSX_BLOCK(80037BF4, 1);
    addiu(ctx, T0, A2, 7);
PSX_LABEL(80037BF8):
    PSX_BLOCK(80037BF8, 10);
    // Each slot takes eight positions, two of head and six of data. Index 11 gives n = 8, slot 1
    // and p = -2, its command byte; index 13 gives n = 10 and p = 0, its first data byte.
    sra(ctx, T0, T0, 3);
    sll(ctx, T1, T0, 3);
    subu(ctx, A2, A2, T1);
    addiu(ctx, A2, A2, -2);
    lw(ctx, V1, A0, 0x0C);
    // Slot x 240, again as (s x 16 - s) x 16, added to the slot base that the connector record
    // holds at 0x0C.
    sll(ctx, T1, T0, 4);
    subu(ctx, T1, T1, T0);
    sll(ctx, T1, T1, 4);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addu(ctx, V1, V1, T1);
        PSX_BRANCH(t, 80037C24, 0x80037C20u);
    }
PSX_LABEL(80037C20):
    PSX_BLOCK(80037C20, 1);
    move(ctx, V1, A0);                              // single: p = n, the record itself
PSX_LABEL(80037C24):
    PSX_BLOCK(80037C24, 3);
    lbu(ctx, T2, V1, 0x37);                         // q
    {
        const bool t = bltz<kLoadWalk>(ctx, A2);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 80037CD0, 0x80037C30u);
    }
PSX_LABEL(80037C30):
    PSX_BLOCK(80037C30, 2);
    {
        const bool t = beq<kLoadWalk>(ctx, T2, ZERO);
        addiu(ctx, T1, ZERO, 0x4D);
        PSX_BRANCH(t, 80037C48, 0x80037C38u);
    }
PSX_LABEL(80037C38):
    PSX_BLOCK(80037C38, 2);
    {
        const bool t = beq(ctx, T2, T1);
        nop(ctx);
        PSX_BRANCH(t, 80037C90, 0x80037C40u);
    }
PSX_LABEL(80037C40):
    PSX_BLOCK(80037C40, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037CB0, 0x80037C48u);
    }
PSX_LABEL(80037C48):
    PSX_BLOCK(80037C48, 3);
    // A poll: the position's flag (positions 0-5), then the game's level byte.
    slti(ctx, T1, A2, 6);
    {
        // From position 6 on there is no flag and the count alone decides. The multitap layout
        // never gets past p = 5, so this concerns the single layout.
        const bool t = beq(ctx, T1, ZERO);
        addu(ctx, T3, V1, A2);
        PSX_BRANCH(t, 80037C64, 0x80037C54u);
    }
PSX_LABEL(80037C54):
    PSX_BLOCK(80037C54, 4);
    lbu(ctx, T3, T3, 0x57);
    nop<kLoadWalk>(ctx);
    {
        const bool t = beq<kLoadWalk>(ctx, T3, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80037CE8, 0x80037C64u);
    }
PSX_LABEL(80037C64):
    PSX_BLOCK(80037C64, 5);
    lbu(ctx, T3, V1, 0x34);
    nop(ctx);
    // 0x34 and 0x28 are the count and pointer left by the actuator data call. The count is tested
    // first, so with a count of 0 the pointer is never followed.
    slt(ctx, T1, A2, T3);
    {
        const bool t = beq(ctx, T1, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80037CE8, 0x80037C78u);
    }
PSX_LABEL(80037C78):
    PSX_BLOCK(80037C78, 3);
    lw(ctx, T3, V1, 0x28);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037C84, 0x80037C84u);
    }
PSX_LABEL(80037C84):
    PSX_BLOCK(80037C84, 3);
    // Shared by the poll, 4Dh and the other commands: each arrives with its own base in t3 after
    // checking p against its length.
    addu(ctx, T3, T3, A2);                          // the byte at base + p
    {
        const bool t = beq(ctx, ZERO, ZERO);
        lbu(ctx, V0, T3, 0);
        PSX_BRANCH(t, 80037CE8, 0x80037C90u);
    }
PSX_LABEL(80037C90):
    PSX_BLOCK(80037C90, 5);
    // 4Dh: its data, then 0xFF.
    lbu(ctx, T3, V1, 0x36);
    nop(ctx);
    slt(ctx, T1, A2, T3);
    {
        const bool t = beq(ctx, T1, ZERO);
        // The filler is loaded before the outcome is known; for a position inside the data, the
        // load at 80037C84 replaces it. With six data bytes, p = 5 sends the last one and p = 6
        // sends 0xFF.
        addiu(ctx, V0, ZERO, 0xFF);
        PSX_BRANCH(t, 80037CE8, 0x80037CA4u);
    }
PSX_LABEL(80037CA4):
    PSX_BLOCK(80037CA4, 3);
    lw(ctx, T3, V1, 0x2C);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037C84, 0x80037CB0u);
    }
PSX_LABEL(80037CB0):
    PSX_BLOCK(80037CB0, 5);
    // Any other command: its data, then 0x00.
    lbu(ctx, T3, V1, 0x36);
    nop(ctx);
    slt(ctx, T1, A2, T3);
    {
        const bool t = beq(ctx, T1, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80037CE8, 0x80037CC4u);
    }
PSX_LABEL(80037CC4):
    PSX_BLOCK(80037CC4, 3);
    lw(ctx, T3, V1, 0x2C);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80037C84, 0x80037CD0u);
    }
PSX_LABEL(80037CD0):
    PSX_BLOCK(80037CD0, 3);
    // The head positions: the command byte (42h for none) at p = -2, else 0.
    addiu(ctx, T1, ZERO, -2);
    {
        const bool t = bne(ctx, A2, T1);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80037CE8, 0x80037CDCu);
    }
PSX_LABEL(80037CDC):
    PSX_BLOCK(80037CDC, 2);
    {
        const bool t = bne(ctx, T2, ZERO);
        // The delay slot puts the command byte into v0 in either case; when it is 0, the next
        // block replaces it with 42h.
        move(ctx, V0, T2);
        PSX_BRANCH(t, 80037CE8, 0x80037CE4u);
    }
PSX_LABEL(80037CE4):
    PSX_BLOCK(80037CE4, 1);
    addiu(ctx, V0, ZERO, 0x42);
PSX_LABEL(80037CE8):
    PSX_BLOCK(80037CE8, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
