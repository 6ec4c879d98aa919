// A text in one colour through the game's text drawer: the second font, flat
// quads, every line at x, ordering-table depth 5; the drawer's result kept.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// a0 = x, a1 = y, a2 = text, a3 = colour. Frame 40: outgoing sp+16..24
// (colour, colour, depth), ra sp+32. The range runs on past the return up to
// the glyph string's guest words; the words after the return are filler.
PSX_GAME_ROUTINE(80017AF8, 0x48) {
    PSX_GAME_ENTRY(80017AF8) {
        PSX_RESUME_AT(80017B24);
        PSX_RESUME_DEFAULT(80017AF8);
    }
    PSX_BLOCK(80017AF8, 11);
    addiu(ctx, SP, SP, -0x28);
    sw(ctx, 0x80017AFCu, RA, SP, 0x20);
    sw(ctx, 0x80017B00u, A3, SP, 0x10);
    sw(ctx, 0x80017B04u, A3, SP, 0x14);
    addiu(ctx, T0, ZERO, 5);
    sw(ctx, 0x80017B0Cu, T0, SP, 0x18);
    move(ctx, A3, A2);
    move(ctx, A2, A1);
    move(ctx, A1, A0);
    jal(ctx, 0x80017B1Cu);
    addiu(ctx, A0, ZERO, 4);
    PSX_CALL(0x80015C90u);
PSX_LABEL(80017B24):
    PSX_BLOCK(80017B24, 4);
    lw(ctx, RA, SP, 0x20);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}
