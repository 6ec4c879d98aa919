// System information: a selector that jumps through the 15-word table at
// 0xBFC0A2DC to one of nine value routines (ROM 0xBFC06220-0xBFC062A7).
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Selector: a0 = index; an index of 15 or more (unsigned) answers 0. The
// selected routine returns straight to the caller.
PSX_BIOS_ROUTINE(1FC06220, 0x28) {
    PSX_BIOS_ENTRY(1FC06220) {
        PSX_RESUME_AT(BFC0622C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC06220, 3);
    sltiu(ctx, V0, A0, 15);                      // BFC06220
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC06224
        sll(ctx, A0, A0, 2);                     // BFC06228
        PSX_BRANCH_OUT(t, 0xBFC06270u, 0xBFC0622Cu);
    }
PSX_LABEL(BFC0622C):
    PSX_BIOS_BLOCK(BFC0622C, 6);
    lui(ctx, V0, 0xBFC1);                        // BFC0622C
    addu(ctx, V0, V0, A0);
    lw(ctx, V0, V0, (s32)0xA2DC - 0x10000);      // 0xBFC0A2DC + 4 x index
    nop(ctx);
    {
        const u32 t = jr(ctx, V0);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0xB4);

// The date, 2026-01-01 in BCD.
PSX_BIOS_ROUTINE(1FC06248, 0xC) {
    PSX_BIOS_ENTRY(1FC06248) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06248, 3);
    lui(ctx, V0, 0x2026);
    const u32 t = jr(ctx, RA);
    ori(ctx, V0, V0, 0x0101);
    PSX_JUMP_TO(t);
}

// The ROM data after the selection table.
PSX_BIOS_ROUTINE(1FC06254, 0xC) {
    PSX_BIOS_ENTRY(1FC06254) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06254, 3);
    lui(ctx, V0, 0xBFC1);
    const u32 t = jr(ctx, RA);
    addiu(ctx, V0, V0, (s32)0xA318 - 0x10000);
    PSX_JUMP_TO(t);
}

// The processor identification, COP0 register 15.
PSX_BIOS_ROUTINE(1FC06260, 0x10) {
    PSX_BIOS_ENTRY(1FC06260) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06260, 4);
    mfc0(ctx, V0, 15);
    nop(ctx);
    const u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}

// 0: also the answer to an index out of range.
PSX_BIOS_ROUTINE(1FC06270, 0x8) {
    PSX_BIOS_ENTRY(1FC06270) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06270, 2);
    const u32 t = jr(ctx, RA);
    move(ctx, V0, ZERO);
    PSX_JUMP_TO(t);
}

// The RAM size in KiB: the word at 0x60 (MiB) shifted left by 10.
PSX_BIOS_ROUTINE(1FC06278, 0x10) {
    PSX_BIOS_ENTRY(1FC06278) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06278, 4);
    lw(ctx, V0, ZERO, 0x60);
    nop(ctx);
    const u32 t = jr(ctx, RA);
    sll(ctx, V0, V0, 10);
    PSX_JUMP_TO(t);
}

PSX_BIOS_ROUTINE(1FC06288, 0x8) {
    PSX_BIOS_ENTRY(1FC06288) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06288, 2);
    const u32 t = jr(ctx, RA);
    li(ctx, V0, 0x400);
    PSX_JUMP_TO(t);
}

PSX_BIOS_ROUTINE(1FC06290, 0x8) {
    PSX_BIOS_ENTRY(1FC06290) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06290, 2);
    const u32 t = jr(ctx, RA);
    li(ctx, V0, 0x200);
    PSX_JUMP_TO(t);
}

PSX_BIOS_ROUTINE(1FC06298, 0x8) {
    PSX_BIOS_ENTRY(1FC06298) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC06298, 2);
    const u32 t = jr(ctx, RA);
    li(ctx, V0, 1);
    PSX_JUMP_TO(t);
}

PSX_BIOS_ROUTINE(1FC062A0, 0x8) {
    PSX_BIOS_ENTRY(1FC062A0) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_BIOS_BLOCK(BFC062A0, 2);
    const u32 t = jr(ctx, RA);
    li(ctx, V0, 3);
    PSX_JUMP_TO(t);
}

