// The CD audio player's track table: its set-up from the disc's table of
// contents (every track entry but the last moved 74 sectors earlier) and the
// empty routine after it.
#include "game_dispatch.h"
#include "game/cd_audio_tex/audio_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// a0 = table base. Frame 0x20: s0 (entry index) sp+0x10, s1 (base) sp+0x14,
// ra sp+0x18. v0 = 1.
PSX_GAME_ROUTINE(80014D08, 0x9C) {
    PSX_GAME_ENTRY(80014D08) {
        PSX_RESUME_AT(80014D2C);
        PSX_RESUME_AT(80014D3C);
        PSX_RESUME_AT(80014D50);
        PSX_RESUME_AT(80014D64);
        PSX_RESUME_AT(80014D7C);
        PSX_RESUME_AT(80014D84);
        PSX_RESUME_DEFAULT(80014D08);
    }
    PSX_BLOCK(80014D08, 9);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80014D0Cu, S1, SP, 0x14);
    sw(ctx, 0x80014D10u, S0, SP, 0x10);
    sw(ctx, 0x80014D14u, RA, SP, 0x18);
    move(ctx, S1, A0);
    lui(ctx, A0, hi_adj(kCaTable));
    addiu(ctx, A0, A0, lo16(kCaTable));
    jal(ctx, 0x80014D24u);
    nop(ctx);
    PSX_CALL(kCaFnToc);
PSX_LABEL(80014D2C):
    PSX_BLOCK(80014D2C, 4);                         // count, its copy, the base
    sw(ctx, 0x80014D2Cu, V0, GP, kCaCount);
    sw(ctx, 0x80014D30u, V0, GP, kCaCountCopy);
    sw(ctx, 0x80014D34u, S1, GP, kCaBase);
    li(ctx, S0, 1);
PSX_LABEL(80014D3C):
    PSX_BLOCK(80014D3C, 5);                         // i < the count, reread each pass
    lw(ctx, V0, GP, kCaCount);
    nop(ctx);
    slt(ctx, V0, S0, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014D84, 0x80014D50u);
    }
PSX_LABEL(80014D50):
    PSX_BLOCK(80014D50, 5);
    sll(ctx, V0, S0, 2);
    lui(ctx, A0, hi_adj(kCaTable));
    addiu(ctx, A0, A0, lo16(kCaTable));
    jal(ctx, 0x80014D5Cu);
    addu(ctx, A0, A0, V0);
    PSX_CALL(kCaFnToSector);
PSX_LABEL(80014D64):
    PSX_BLOCK(80014D64, 6);                         // the entry := sector - 74
    sll(ctx, V1, S0, 2);
    lui(ctx, A1, hi_adj(kCaTable));
    addiu(ctx, A1, A1, lo16(kCaTable));
    addu(ctx, A1, A1, V1);
    jal(ctx, 0x80014D74u);
    addiu(ctx, A0, V0, -74);
    PSX_CALL(kCaFnToBcd);
PSX_LABEL(80014D7C):
    PSX_BLOCK(80014D7C, 2);
    j(ctx);
    addiu(ctx, S0, S0, 1);
    PSX_GOTO(80014D3C);
PSX_LABEL(80014D84):
    PSX_BLOCK(80014D84, 8);                         // not paused, repeat on, no starts
    sw(ctx, 0x80014D84u, ZERO, GP, kCaPaused);
    li(ctx, V0, 1);
    sw(ctx, 0x80014D8Cu, V0, GP, kCaRepeat);
    sw(ctx, 0x80014D90u, ZERO, GP, kCaStarts);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// A return and its delay slot; no register changes.
PSX_GAME_ROUTINE(80014DA4, 0x8) {
    PSX_GAME_ENTRY(80014DA4) {
        PSX_RESUME_DEFAULT(80014DA4);
    }
    PSX_BLOCK(80014DA4, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
