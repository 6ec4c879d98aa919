// Two leaf helpers of the drawing code: a sum limited to 255 from above, and
// the link of one primitive at the head of an ordering-table entry.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// a0 + a1, or 255 when the sum is 256 or more (signed); no lower limit.
PSX_GAME_ROUTINE(800181AC, 0x1C) {
    PSX_GAME_ENTRY(800181AC) {
        PSX_RESUME_AT(800181BC);
        PSX_RESUME_AT(800181C0);
        PSX_RESUME_DEFAULT(800181AC);
    }
    PSX_BLOCK(800181AC, 4);
    addu(ctx, V0, A0, A1);
    slti(ctx, V1, V0, 256);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800181C0, 0x800181BCu);
    }
PSX_LABEL(800181BC):
    PSX_BLOCK(800181BC, 1);
    addiu(ctx, V0, ZERO, 255);
PSX_LABEL(800181C0):
    PSX_BLOCK(800181C0, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Link (a0 = entry, a1 = primitive): the entry takes the primitive's low 24
// bits, the primitive keeps its length byte and takes the entry's old word.
PSX_GAME_ROUTINE(800181C8, 0x28) {
    PSX_GAME_ENTRY(800181C8) { PSX_RESUME_DEFAULT(800181C8); }
    PSX_BLOCK(800181C8, 10);
    lw(ctx, V0, A0, 0);
    sll<kLoadWalk>(ctx, T0, A1, 8);
    srl<kLoadWalk>(ctx, T0, T0, 8);
    sw<kLoadWalk>(ctx, 0x800181D4u, T0, A0, 0);
    lw<kLoadWalk>(ctx, V1, A1, 0);
    lui<kLoadWalk>(ctx, T1, 0xFF00);
    and_<kLoadWalk>(ctx, V1, V1, T1);
    or_(ctx, V1, V1, V0);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0x800181ECu, V1, A1, 0);
        PSX_JUMP_TO(t);
    }
}
