// The error text screen: display torn down and set up again, the frame area
// black, the debug font loaded, one text window with the failing file's name
// printed into it and drawn, then 70 vertical blanks.
#include "game_dispatch.h"
#include "game/cd_audio_tex/image_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

constexpr u32 kEsFormat = 0x8007A6D8u, kEsFnDisplay = 0x8002AB8Cu, kEsFnFrameReset = 0x80011FB4u,
              kEsFnDisplayInit = 0x80012EB4u, kEsFnVramClear = 0x80011F04u, kEsFnFontLoad = 0x80029E68u,
              kEsFnWindowOpen = 0x80029F08u, kEsFnWindowSelect = 0x80029E28u, kEsFnPrint = 0x8002A4E0u,
              kEsFnWindowDraw = 0x8002A1C4u;

// a3 = the format's one argument (a0-a2 are not read). Frame 0x20: s0 (a3)
// sp+0x18, ra sp+0x1C; the window's background flag and capacity at
// sp+0x10/0x14 for the window open.
PSX_GAME_ROUTINE(80015778, 0xBC) {
    PSX_GAME_ENTRY(80015778) {
        PSX_RESUME_AT(80015790);
        PSX_RESUME_AT(80015798);
        PSX_RESUME_AT(800157A0);
        PSX_RESUME_AT(800157A8);
        PSX_RESUME_AT(800157B0);
        PSX_RESUME_AT(800157B8);
        PSX_RESUME_AT(800157C8);
        PSX_RESUME_AT(800157D4);
        PSX_RESUME_AT(800157F8);
        PSX_RESUME_AT(80015800);
        PSX_RESUME_AT(80015810);
        PSX_RESUME_AT(80015818);
        PSX_RESUME_AT(80015820);
        PSX_RESUME_DEFAULT(80015778);
    }
    PSX_BLOCK(80015778, 6);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x8001577Cu, S0, SP, 0x18);
    sw(ctx, 0x80015780u, RA, SP, 0x1C);
    move(ctx, S0, A3);
    jal(ctx, 0x80015788u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnVsync);
PSX_LABEL(80015790):
    PSX_BLOCK(80015790, 2);                         // display off
    jal(ctx, 0x80015790u);
    move(ctx, A0, ZERO);
    PSX_CALL(kEsFnDisplay);
PSX_LABEL(80015798):
    PSX_BLOCK(80015798, 2);
    jal(ctx, 0x80015798u);
    nop(ctx);
    PSX_CALL(kEsFnFrameReset);
PSX_LABEL(800157A0):
    PSX_BLOCK(800157A0, 2);
    jal(ctx, 0x800157A0u);
    nop(ctx);
    PSX_CALL(kEsFnDisplayInit);
PSX_LABEL(800157A8):
    PSX_BLOCK(800157A8, 2);
    jal(ctx, 0x800157A8u);
    move(ctx, A0, ZERO);
    PSX_CALL(kImFnVsync);
PSX_LABEL(800157B0):
    PSX_BLOCK(800157B0, 2);                         // display on
    jal(ctx, 0x800157B0u);
    li(ctx, A0, 1);
    PSX_CALL(kEsFnDisplay);
PSX_LABEL(800157B8):
    PSX_BLOCK(800157B8, 4);                         // black
    move(ctx, A0, ZERO);
    move(ctx, A1, ZERO);
    jal(ctx, 0x800157C0u);
    move(ctx, A2, ZERO);
    PSX_CALL(kEsFnVramClear);
PSX_LABEL(800157C8):
    PSX_BLOCK(800157C8, 3);                         // the debug font at (0x3C0, 0)
    li(ctx, A0, 0x3C0);
    jal(ctx, 0x800157CCu);
    move(ctx, A1, ZERO);
    PSX_CALL(kEsFnFontLoad);
PSX_LABEL(800157D4):
    PSX_BLOCK(800157D4, 9);                         // window (0, 120) 320 x 280, background, 512 characters
    li(ctx, V0, 1);
    sw(ctx, 0x800157D8u, V0, SP, 0x10);
    li(ctx, V0, 0x200);
    sw(ctx, 0x800157E0u, V0, SP, 0x14);
    move(ctx, A0, ZERO);
    li(ctx, A1, 0x78);
    li(ctx, A2, 0x140);
    jal(ctx, 0x800157F0u);
    li(ctx, A3, 0x118);
    PSX_CALL(kEsFnWindowOpen);
PSX_LABEL(800157F8):
    PSX_BLOCK(800157F8, 2);
    jal(ctx, 0x800157F8u);
    move(ctx, A0, V0);
    PSX_CALL(kEsFnWindowSelect);
PSX_LABEL(80015800):
    PSX_BLOCK(80015800, 4);
    lui(ctx, A0, hi_adj(kEsFormat));
    addiu(ctx, A0, A0, lo16(kEsFormat));
    jal(ctx, 0x80015808u);
    move(ctx, A1, S0);
    PSX_CALL(kEsFnPrint);
PSX_LABEL(80015810):
    PSX_BLOCK(80015810, 2);                         // the current window drawn
    jal(ctx, 0x80015810u);
    li(ctx, A0, -1);
    PSX_CALL(kEsFnWindowDraw);
PSX_LABEL(80015818):
    PSX_BLOCK(80015818, 2);
    jal(ctx, 0x80015818u);
    li(ctx, A0, 70);
    PSX_CALL(kImFnVsync);
PSX_LABEL(80015820):
    PSX_BLOCK(80015820, 4);
    lw(ctx, RA, SP, 0x1C);
    lw(ctx, S0, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
