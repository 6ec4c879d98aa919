// The CD interface's control entry (mode 2: library reset, result 1; mode 1:
// start, then the volume reset; any other: start; 1 on success, 0 else), the
// setters returning the previous value (debug level, sync and ready
// callbacks), the ready wait entry, the attenuation call (always 1), the DMA
// channel 3 callback installer and the pause-end sync callback (puts the
// callback saved by the read back and clears pause pending).
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(80031D18, 80031D18, 0x68) {
    PSX_GAME_ALIAS_ENTRY(80031D18);
    PSX_GAME_ALIAS_ENTRY(80031D30);
    PSX_GAME_ALIAS_ENTRY(80031D40);
    PSX_GAME_ALIAS_ENTRY(80031D74);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80031D38);
        PSX_RESUME_AT(80031D48);
        PSX_RESUME_AT(80031D54);
        PSX_RESUME_AT(80031D5C);
        PSX_RESUME_AT(80031D6C);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80031D18);
        PSX_BODY_ENTRY_AT(80031D30);
        PSX_BODY_ENTRY_AT(80031D40);
        PSX_BODY_ENTRY_AT(80031D74);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80031D18):
    PSX_BLOCK(80031D18, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80031D1Cu, S0, SP, 0x10);
    sw(ctx, 0x80031D20u, RA, SP, 0x14);
    move(ctx, S0, A0);
    addiu(ctx, V0, ZERO, 2);
    {
        const bool t = bne(ctx, S0, V0);
        nop(ctx);
        PSX_BRANCH(t, 80031D40, 0x80031D30u);
    }
PSX_LABEL(80031D30):
    PSX_BLOCK(80031D30, 2);
    jal(ctx, 0x80031D30u);                          // mode 2: the library reset
    nop(ctx);
    PSX_CALL(0x8003178Cu);
PSX_LABEL(80031D38):
    PSX_BLOCK(80031D38, 2);
    j(ctx);
    addiu(ctx, V0, ZERO, 1);
    PSX_GOTO(80031D74);
PSX_LABEL(80031D40):
    PSX_BLOCK(80031D40, 2);
    jal(ctx, 0x80031D40u);                          // the library start
    nop(ctx);
    PSX_CALL(0x800317D8u);
PSX_LABEL(80031D48):
    PSX_BLOCK(80031D48, 3);
    {
        const bool t = bne(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80031D74, 0x80031D54u);
    }
PSX_LABEL(80031D54):
    PSX_BLOCK(80031D54, 2);
    addiu(ctx, V0, ZERO, 1);
    {
        const bool t = bne(ctx, S0, V0);            // not mode 1: done
        nop(ctx);
        PSX_BRANCH(t, 80031D74, 0x80031D5Cu);
    }
PSX_LABEL(80031D5C):
    PSX_BLOCK(80031D5C, 2);
    jal(ctx, 0x80031D64u);                          // mode 1: the volume reset
    nop(ctx);
    PSX_CALL(0x8003169Cu);
PSX_LABEL(80031D6C):
    PSX_BLOCK(80031D6C, 2);
    sltiu(ctx, V0, V0, 1);
PSX_LABEL(80031D74):
    PSX_BLOCK(80031D74, 4);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// The never-entered word holding the return's frame pop.
PSX_GAME_ROUTINE(80031D80, 0x4) {
    PSX_GAME_ENTRY(80031D80) {
        PSX_RESUME_DEFAULT(80031D80);
    }
    PSX_BLOCK(80031D80, 1);
    addiu(ctx, SP, SP, 0x18);
    ctx->pc = 0x80031D84u;                          // a word of no routine
    PSX_LEAVE();
}

// Debug level setter.
PSX_GAME_ROUTINE(80031D88, 0x10) {
    PSX_GAME_ENTRY(80031D88) {
        PSX_RESUME_DEFAULT(80031D88);
    }
    PSX_BLOCK(80031D88, 4);
    lui(ctx, V1, 0x8008);
    lw(ctx, V0, V1, -0x67E0);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0x80031D94u, A0, V1, -0x67E0);
        PSX_JUMP_TO(t);
    }
}

// Ready wait entry: the data wait with a0 and a1 unchanged.
PSX_GAME_ALIAS_BODY(80031DA8, 80031DA8, 0x20) {
    PSX_GAME_ALIAS_ENTRY(80031DA8);
    PSX_GAME_ALIAS_ENTRY(80031DB0);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80031DB8);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80031DA8);
        PSX_BODY_ENTRY_AT(80031DB0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80031DA8):
    PSX_BLOCK(80031DA8, 2);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80031DACu, RA, SP, 0x10);
PSX_LABEL(80031DB0):
    PSX_BLOCK(80031DB0, 2);
    jal(ctx, 0x80031DB0u);
    nop(ctx);
    PSX_CALL(0x80030E6Cu);
PSX_LABEL(80031DB8):
    PSX_BLOCK(80031DB8, 4);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Sync callback setter.
PSX_GAME_ROUTINE(80031DC8, 0x10) {
    PSX_GAME_ENTRY(80031DC8) {
        PSX_RESUME_DEFAULT(80031DC8);
    }
    PSX_BLOCK(80031DC8, 4);
    lui(ctx, V1, 0x8008);
    lw(ctx, V0, V1, -0x67E8);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0x80031DD4u, A0, V1, -0x67E8);
        PSX_JUMP_TO(t);
    }
}

// Ready callback setter.
PSX_GAME_ROUTINE(80031DE8, 0x10) {
    PSX_GAME_ENTRY(80031DE8) {
        PSX_RESUME_DEFAULT(80031DE8);
    }
    PSX_BLOCK(80031DE8, 4);
    lui(ctx, V1, 0x8008);
    lw(ctx, V0, V1, -0x67E4);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0x80031DF4u, A0, V1, -0x67E4);
        PSX_JUMP_TO(t);
    }
}

// Attenuation call: the write's result dropped, 1.
PSX_GAME_ALIAS_BODY(800321C8, 800321C8, 0x20) {
    PSX_GAME_ALIAS_ENTRY(800321C8);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(800321D8);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(800321C8);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(800321C8):
    PSX_BLOCK(800321C8, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800321CCu, RA, SP, 0x10);
    jal(ctx, 0x800321D0u);
    nop(ctx);
    PSX_CALL(0x80031540u);
PSX_LABEL(800321D8):
    PSX_BLOCK(800321D8, 4);
    lw(ctx, RA, SP, 0x10);
    addiu(ctx, V0, ZERO, 1);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// DMA channel 3 callback: the start-up library's channel setter with (3, a0).
PSX_GAME_ALIAS_BODY(80032308, 80032308, 0x28) {
    PSX_GAME_ALIAS_ENTRY(80032308);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8003231C);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032308);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032308):
    PSX_BLOCK(80032308, 5);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8003230Cu, RA, SP, 0x10);
    move(ctx, A1, A0);
    jal(ctx, 0x80032314u);
    addiu(ctx, A0, ZERO, 3);
    PSX_CALL(0x80029308u);
PSX_LABEL(8003231C):
    PSX_BLOCK(8003231C, 4);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Two words that do nothing ahead of the pause-end callback; never entered.
PSX_GAME_ROUTINE(80032330, 0x8) {
    PSX_GAME_ENTRY(80032330) {
        PSX_RESUME_DEFAULT(80032330);
    }
    PSX_BLOCK(80032330, 2);
    nop(ctx);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(80032338);
}

// Pause-end sync callback; frame 0x18, s0 at sp+0x10, ra at sp+0x14.
PSX_GAME_ALIAS_BODY(80032338, 80032338, 0x34) {
    PSX_GAME_ALIAS_ENTRY(80032338);
    PSX_GAME_ALIAS_ENTRY(80032340);
    PSX_GAME_ALIAS_ENTRY(80032360);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80032354);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032338);
        PSX_BODY_ENTRY_AT(80032340);
        PSX_BODY_ENTRY_AT(80032360);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032338):
    PSX_BLOCK(80032338, 2);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8003233Cu, S0, SP, 0x10);
PSX_LABEL(80032340):
    PSX_BLOCK(80032340, 5);
    sw(ctx, 0x80032340u, RA, SP, 0x14);
    lui(ctx, S0, 0x8008);
    lw(ctx, A0, S0, -0x6418);                       // the saved sync callback (0x80079BE8)
    jal(ctx, 0x8003234Cu);
    nop(ctx);
    PSX_CALL(0x80031DC8u);
PSX_LABEL(80032354):
    PSX_BLOCK(80032354, 3);
    sw(ctx, 0x80032354u, ZERO, S0, -0x641C);        // pause pending (0x80079BE4) 0
PSX_LABEL(80032360):
    PSX_BLOCK(80032360, 5);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
