// Sector number to BCD position: n = a0 + 150; frame = n mod 75, second and
// minute from n / 75; each as (x / 10) * 16 + x mod 10 (signed, truncating),
// stored frame, second, minute at a1+2, +1, +0; byte +3 untouched; v0 = a1.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(80031C08, 80031C08, 0x110) {
    PSX_GAME_ALIAS_ENTRY(80031C08);
    PSX_GAME_ALIAS_ENTRY(80031CC0);
    PSX_GAME_ALIAS_ENTRY(80031CF0);
    PSX_BODY_ENTRY() {
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80031C08);
        PSX_BODY_ENTRY_AT(80031CC0);
        PSX_BODY_ENTRY_AT(80031CF0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80031C08):
    PSX_BLOCK(80031C08, 46);
    addiu(ctx, A0, A0, 150);
    addiu(ctx, T0, ZERO, 75);
    div(ctx, A0, T0);
    mflo(ctx, V1);                                  // seconds
    mfhi(ctx, T1);                                  // frame
    addiu(ctx, T0, ZERO, 60);
    div(ctx, V1, T0);
    mflo(ctx, A2);                                  // minute
    mfhi(ctx, A3);                                  // second
    addiu(ctx, T0, ZERO, 10);
    div(ctx, T1, T0);                               // frame in BCD
    mflo(ctx, T3);
    mfhi(ctx, T1);
    sll(ctx, T3, T3, 4);
    addu(ctx, T1, T3, T1);
    sb(ctx, 0x80031CBCu, T1, A1, 2);
PSX_LABEL(80031CC0):
    PSX_BLOCK(80031CC0, 12);
    div(ctx, A3, T0);                               // second in BCD
    mflo(ctx, T3);
    mfhi(ctx, A3);
    sll(ctx, T3, T3, 4);
    addu(ctx, A3, T3, A3);
    sb(ctx, 0x80031CECu, A3, A1, 1);
PSX_LABEL(80031CF0):
    PSX_BLOCK(80031CF0, 10);
    div(ctx, A2, T0);                               // minute in BCD
    mflo(ctx, T3);
    mfhi(ctx, A2);
    sll(ctx, T3, T3, 4);
    addu(ctx, A2, T3, A2);
    sb(ctx, 0x80031D0Cu, A2, A1, 0);
    {
        const u32 t = jr(ctx, RA);
        move(ctx, V0, A1);
        PSX_JUMP_TO(t);
    }
}
