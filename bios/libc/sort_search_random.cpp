// Random numbers (the seed at 0x8548), linear and binary search and the Shell
// sort with guest comparison callbacks. ROM 0xBFC060E4-0xBFC0621F and
// 0xBFC08478-0xBFC085D7. Callbacks are guest calls: everything needed after
// one lives in s0-s7 or the frame.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// rand: seed = seed x 0x41C64E6D + 12345; v0 = bits 16-30.
PSX_BIOS_ROUTINE(1FC060E4, 0x2C) {
    PSX_BIOS_ENTRY(1FC060E4) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC060E4, 11);
    lui(ctx, V1, 0x0001);                        // BFC060E4
    lw(ctx, A0, V1, (s32)0x8548 - 0x10000);
    lui(ctx, V0, 0x41C6);
    ori(ctx, V0, V0, 0x4E6D);
    mult(ctx, A0, V0);
    mflo(ctx, V0);
    addiu(ctx, V0, V0, 12345);
    sw(ctx, 0xBFC06100u, V0, V1, (s32)0x8548 - 0x10000);
    srl(ctx, V0, V0, 16);
    {
        const u32 t = jr(ctx, RA);
        andi(ctx, V0, V0, 0x7FFF);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x2F);

// srand: the seed = a0.
PSX_BIOS_ROUTINE(1FC06110, 0xC) {
    PSX_BIOS_ENTRY(1FC06110) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06110, 3);
    lui(ctx, V0, 0x0001);                        // BFC06110
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0xBFC06118u, A0, V0, (s32)0x8548 - 0x10000);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x30);
