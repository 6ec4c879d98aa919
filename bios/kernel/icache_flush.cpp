// Instruction-cache flush: with interrupts off and the cache isolated, one
// word store of 0 into every 16-byte line address 0x000-0xFF0 invalidates the
// whole 4 KiB instruction cache; the stores never reach RAM. The caller's
// status register comes back at the end.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kSr = 12;
}

PSX_BIOS_ROUTINE(1FC057F0, 0x68) {
    PSX_BIOS_ENTRY(1FC057F0) {
        PSX_RESUME_AT(BFC05818);
        PSX_RESUME_AT(BFC05840);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC057F0, 10);
    mfc0(ctx, T0, kSr);                      // BFC057F0 t0 = SR
    mtc0(ctx, ZERO, kSr);                    // BFC057F4 SR = 0
    lui(ctx, T5, 0xFFFE);                    // BFC057F8
    lui(ctx, T2, 0x0001);                    // BFC057FC
    ori(ctx, T2, T2, 0xE90C);                // BFC05800
    sw(ctx, 0xBFC05804u, T2, T5, 0x130);     // BFC05804 cache control = 0x1E90C
    lui(ctx, T1, 0x0001);                    // BFC05808
    mtc0(ctx, T1, kSr);                      // BFC0580C SR = isolate cache
    move(ctx, T3, ZERO);                     // BFC05810
    addiu(ctx, T4, ZERO, 0xF80);             // BFC05814
PSX_LABEL(BFC05818):
    PSX_BIOS_BLOCK(BFC05818, 10);
    sw(ctx, 0xBFC05818u, ZERO, T3, 0x00);    // BFC05818
    sw(ctx, 0xBFC0581Cu, ZERO, T3, 0x10);    // BFC0581C
    sw(ctx, 0xBFC05820u, ZERO, T3, 0x20);    // BFC05820
    sw(ctx, 0xBFC05824u, ZERO, T3, 0x30);    // BFC05824
    sw(ctx, 0xBFC05828u, ZERO, T3, 0x40);    // BFC05828
    sw(ctx, 0xBFC0582Cu, ZERO, T3, 0x50);    // BFC0582C
    sw(ctx, 0xBFC05830u, ZERO, T3, 0x60);    // BFC05830
    sw(ctx, 0xBFC05834u, ZERO, T3, 0x70);    // BFC05834
    {
        const bool t = bne(ctx, T3, T4);     // BFC05838
        addiu(ctx, T3, T3, 0x80);            // BFC0583C (delay slot, also on the last pass)
        PSX_BRANCH(t, BFC05818, 0xBFC05840u);
    }
PSX_LABEL(BFC05840):
    PSX_BIOS_BLOCK(BFC05840, 6);
    mtc0(ctx, ZERO, kSr);                    // BFC05840 SR = 0
    addiu(ctx, T2, T2, 0x7C);                // BFC05844
    sw(ctx, 0xBFC05848u, T2, T5, 0x130);     // BFC05848 cache control = 0x1E988
    mtc0(ctx, T0, kSr);                      // BFC0584C SR = the caller's
    const u32 t = jr(ctx, RA);               // BFC05850
    nop(ctx);                                // BFC05854
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x44);
