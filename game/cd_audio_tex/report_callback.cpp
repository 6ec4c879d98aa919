// The CD audio report callback (play position from the drive's reports, the
// track ended outside the window start - 300 .. end), the end latch and the
// latched end handling.
#include "game_dispatch.h"
#include "game/cd_audio_tex/audio_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// End latch: 1 when the low byte of a0 is 3. v0 = 0.
PSX_GAME_ROUTINE(800148C8, 0x20) {
    PSX_GAME_ENTRY(800148C8) {
        PSX_RESUME_AT(800148D8);
        PSX_RESUME_AT(800148E0);
        PSX_RESUME_DEFAULT(800148C8);
    }
    PSX_BLOCK(800148C8, 4);
    andi(ctx, A0, A0, 0xFF);
    li(ctx, V1, 3);
    {
        const bool t = bne(ctx, A0, V1);
        li(ctx, V0, 1);
        PSX_BRANCH(t, 800148E0, 0x800148D8u);
    }
PSX_LABEL(800148D8):
    PSX_BLOCK(800148D8, 2);
    sw(ctx, 0x800148D8u, V0, GP, kCaLatch);
    nop(ctx);
PSX_LABEL(800148E0):
    PSX_BLOCK(800148E0, 2);
    {
        const u32 t = jr(ctx, RA);
        move(ctx, V0, ZERO);
        PSX_JUMP_TO(t);
    }
}

// Latched end (v0 on entry: act when nonzero): latch cleared, then the full
// play request for the current track when the repeat switch is set, else the
// pause. Frame 0x18: ra sp+0x10. v0 = the called routine's result or the 0
// it came with.
PSX_GAME_ROUTINE(80014CC0, 0x48) {
    PSX_GAME_ENTRY(80014CC0) {
        PSX_RESUME_AT(80014CD0);
        PSX_RESUME_AT(80014CE4);
        PSX_RESUME_AT(80014CF0);
        PSX_RESUME_AT(80014CF8);
        PSX_RESUME_AT(80014D00);
        PSX_RESUME_DEFAULT(80014CC0);
    }
    PSX_BLOCK(80014CC0, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80014CC4u, RA, SP, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014D00, 0x80014CD0u);
    }
PSX_LABEL(80014CD0):
    PSX_BLOCK(80014CD0, 5);
    sw(ctx, 0x80014CD0u, ZERO, GP, kCaLatch);
    lw(ctx, V0, GP, kCaRepeat);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014CF8, 0x80014CE4u);
    }
PSX_LABEL(80014CE4):
    PSX_BLOCK(80014CE4, 3);
    lw(ctx, A0, GP, kCaCurrent);
    jal(ctx, 0x80014CE8u);
    nop(ctx);
    PSX_CALL(kCaFnPlay);
PSX_LABEL(80014CF0):
    PSX_BLOCK(80014CF0, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80014D00);
PSX_LABEL(80014CF8):
    PSX_BLOCK(80014CF8, 2);
    jal(ctx, 0x80014CF8u);
    nop(ctx);
    PSX_CALL(kCaFnPause);
PSX_LABEL(80014D00):
    PSX_BLOCK(80014D00, 3);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Report callback: a0 = ready state (type 1 only), a1 = ready result. An
// absolute report (bit 7 of byte 4 clear) sets the play position from
// minute and second with frame 0; a position past the end sector or below
// start - 300 ends the track: started again with the repeat switch on, else
// paused. Frame 0x20: the BCD position sp+0x10, ra sp+0x18.
PSX_GAME_ROUTINE(80014DAC, 0xB0) {
    PSX_GAME_ENTRY(80014DAC) {
        PSX_RESUME_AT(80014DC4);
        PSX_RESUME_AT(80014DD8);
        PSX_RESUME_AT(80014DE8);
        PSX_RESUME_AT(80014DEC);
        PSX_RESUME_AT(80014E04);
        PSX_RESUME_AT(80014E1C);
        PSX_RESUME_AT(80014E2C);
        PSX_RESUME_AT(80014E34);
        PSX_RESUME_AT(80014E3C);
        PSX_RESUME_AT(80014E44);
        PSX_RESUME_DEFAULT(80014DAC);
    }
    PSX_BLOCK(80014DAC, 6);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80014DB0u, RA, SP, 0x18);
    andi(ctx, A0, A0, 0xFF);
    li(ctx, V0, 1);
    {
        const bool t = bne(ctx, A0, V0);
        nop(ctx);
        PSX_BRANCH(t, 80014E44, 0x80014DC4u);
    }
PSX_LABEL(80014DC4):
    PSX_BLOCK(80014DC4, 5);
    lbu(ctx, V1, A1, 4);
    lbu(ctx, V0, A1, 3);
    andi(ctx, A0, V1, 0x80);
    {
        const bool t = bne(ctx, A0, ZERO);
        sb(ctx, 0x80014DD4u, V0, SP, 0x10);
        PSX_BRANCH(t, 80014DEC, 0x80014DD8u);
    }
PSX_LABEL(80014DD8):
    PSX_BLOCK(80014DD8, 4);                         // absolute: {minute, second, 0}
    sb(ctx, 0x80014DD8u, V1, SP, 0x11);
    sb(ctx, 0x80014DDCu, ZERO, SP, 0x12);
    jal(ctx, 0x80014DE0u);
    addiu(ctx, A0, SP, 0x10);
    PSX_CALL(kCaFnToSector);
PSX_LABEL(80014DE8):
    PSX_BLOCK(80014DE8, 1);
    sw(ctx, 0x80014DE8u, V0, GP, kCaPosition);
PSX_LABEL(80014DEC):
    PSX_BLOCK(80014DEC, 6);                         // end < position: ended
    lw(ctx, V1, GP, kCaPosition);
    lw(ctx, V0, GP, kCaEnd);
    nop(ctx);
    slt(ctx, V0, V0, V1);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014E1C, 0x80014E04u);
    }
PSX_LABEL(80014E04):
    PSX_BLOCK(80014E04, 6);                         // position < start - 300: ended
    lw(ctx, V0, GP, kCaStart);
    nop(ctx);
    addiu(ctx, V0, V0, -300);
    slt(ctx, V0, V1, V0);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014E44, 0x80014E1Cu);
    }
PSX_LABEL(80014E1C):
    PSX_BLOCK(80014E1C, 4);
    lw(ctx, V0, GP, kCaRepeat);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80014E3C, 0x80014E2Cu);
    }
PSX_LABEL(80014E2C):
    PSX_BLOCK(80014E2C, 2);
    jal(ctx, 0x80014E2Cu);
    nop(ctx);
    PSX_CALL(kCaFnStart);
PSX_LABEL(80014E34):
    PSX_BLOCK(80014E34, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80014E44);
PSX_LABEL(80014E3C):
    PSX_BLOCK(80014E3C, 2);
    jal(ctx, 0x80014E3Cu);
    nop(ctx);
    PSX_CALL(kCaFnPause);
PSX_LABEL(80014E44):
    PSX_BLOCK(80014E44, 3);
    lw(ctx, RA, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
