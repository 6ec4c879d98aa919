// Stand-in for the boot's setjmp (0xBFC066B0) and longjmp (0xBFC066EC) until
// the boot's own routines are part of the set: the generator drops these rows
// then, and the weak host functions give way to the real ones.
//   setjmp  a0 = 12-word buffer: ra, sp, fp, s0-s7, gp; returns 0
//   longjmp a0 = the buffer, a1 = value: the registers back, v0 = a1, return
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

#pragma weak OpenBIOS_func_1FC066B0
#pragma weak OpenBIOS_func_1FC066EC

PSX_BIOS_ROUTINE(1FC066B0, 0x3C) {
    enter_bios(ctx, 0x1FC066B0u);
    PSX_BIOS_BLOCK(BFC066B0, 14);
    const u32 regs[12] = {RA, SP, FP, S0, S1, S2, S3, S4, S5, S6, S7, GP};
    for (u32 i = 0; i < 12; ++i) sw(ctx, 0xBFC066B0u + 4 * i, regs[i], A0, (s32)(4 * i));
    const u32 t = jr(ctx, RA);
    move(ctx, V0, ZERO);
    PSX_JUMP_TO(t);
}

PSX_BIOS_ROUTINE(1FC066EC, 0x3C) {
    enter_bios(ctx, 0x1FC066ECu);
    PSX_BIOS_BLOCK(BFC066EC, 14);
    const u32 regs[12] = {RA, SP, FP, S0, S1, S2, S3, S4, S5, S6, S7, GP};
    for (u32 i = 0; i < 12; ++i) lw(ctx, regs[i], A0, (s32)(4 * i));
    const u32 t = jr(ctx, RA);
    move(ctx, V0, A1);
    PSX_JUMP_RESTORING(t);
}
