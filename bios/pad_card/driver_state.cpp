// Pad and card driver: its state lives in the kernel's zero-initialised data
// (0x4BFC-0x4C64 and 0xAE94-0xAF3D). The initialisation (B(4Ah)) fills the
// VBlank and SIO0 service records, makes both card ports idle, copies the
// call of the SIO0 fast data path from ROM 0xBFC076F4 into the exception
// entry's window at 0x281C and sets the pad polling switch.
//
// Words above 0x7FFF are reached as offsets from v1 = 0x10000.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// Offsets of the driver words above 0x7FFF from 0x10000.
constexpr s32 hi_off(u32 addr) { return (s32)addr - 0x10000; }

}  // namespace

// Initialisation: a0 = pad polling switch; v0 = 1 when the driver was
// initialised before, else 0.
PSX_BIOS_ROUTINE(00004278, 0xE0) {
    PSX_BIOS_ENTRY(00004278) {
        PSX_RESUME_AT(BFC222E0);
        PSX_RESUME_AT(BFC222F8);
        PSX_RESUME_AT(BFC22308);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x4278u, 37);
    addiu(ctx, SP, SP, -24);                    // 4278
    sw(ctx, 0x427Cu, S0, SP, 16);               // 427C
    sw(ctx, 0x4280u, RA, SP, 20);               // 4280
    move(ctx, S0, A0);                          // 4284 the pad polling switch
    lui(ctx, V1, 1);                            // 4288
    addiu(ctx, V0, ZERO, 0x3E6C);               // 428C VBlank service record
    sw(ctx, 0x4290u, ZERO, V1, hi_off(0xAECC)); // 4290 link
    sw(ctx, 0x4294u, V0, V1, hi_off(0xAED0));   // 4294 handler
    addiu(ctx, V0, ZERO, 0x371C);               // 4298
    sw(ctx, 0x429Cu, V0, V1, hi_off(0xAED4));   // 429C verifier
    sw(ctx, 0x42A0u, ZERO, V1, hi_off(0xAED8)); // 42A0
    sw(ctx, 0x42A4u, ZERO, ZERO, 0x4C5C);       // 42A4 no card transfer running
    sw(ctx, 0x42A8u, ZERO, ZERO, 0x4C58);       // 42A8 current card port 0
    addiu(ctx, V0, ZERO, 0x0101);               // 42AC
    sh(ctx, 0x42B0u, V0, ZERO, 0x4C4C);         // 42B0 both ports idle
    addiu(ctx, V0, ZERO, 0x3834);               // 42B4 SIO0 service record
    sw(ctx, 0x42B8u, V0, V1, hi_off(0xAEB4));   // 42B8 handler
    addiu(ctx, V0, ZERO, 0x36D8);               // 42BC
    sw(ctx, 0x42C0u, V0, V1, hi_off(0xAEB8));   // 42C0 verifier
    sw(ctx, 0x42C4u, ZERO, V1, hi_off(0xAEB0)); // 42C4 link
    sw(ctx, 0x42C8u, ZERO, V1, hi_off(0xAEBC)); // 42C8
    lui(ctx, A0, 0xBFC0);                       // 42CC
    addiu(ctx, A0, A0, 0x76F4);                 // 42D0 the four words in ROM
    addiu(ctx, A1, ZERO, 0x281C);               // 42D4 the exception entry's window
    move(ctx, A2, ZERO);                        // 42D8 offset
    addiu(ctx, A3, ZERO, 12);                   // 42DC last offset
    for (u32 i = 0; i < 11; ++i) nop(ctx);      // 42E0-4308 (alignment of the loop)
PSX_LABEL(BFC222E0):
    PSX_KERNEL_BLOCK(0x430Cu, 6);
    addu(ctx, T0, A0, A2);                      // 430C
    lw(ctx, T1, T0, 0);                         // 4310
    addu(ctx, T2, A1, A2);                      // 4314
    sw(ctx, 0x4318u, T1, T2, 0);                // 4318
    {
        const bool t = bne(ctx, A2, A3);        // 431C until the word at offset 12
        addiu(ctx, A2, A2, 4);                  // 4320
        PSX_BRANCH_AT(t, BFC222E0, 0x430Cu, 0x4324u);
    }
PSX_LABEL(BFC222F8):
    PSX_KERNEL_BLOCK(0x4324u, 4);
    addiu(ctx, T2, ZERO, 0xA0);                 // 4324
    addiu(ctx, T1, ZERO, 0x44);                 // 4328 A(44h): flush the instruction cache
    {
        const u32 t = jalr(ctx, 0x432Cu, RA, T2);  // 432C
        nop(ctx);                                  // 4330
        PSX_CALL(t);
    }
PSX_LABEL(BFC22308):
    PSX_KERNEL_BLOCK(0x4334u, 9);
    lui(ctx, V1, 1);                            // 4334
    lw(ctx, V0, V1, hi_off(0xAEAC));            // 4338 initialised before?
    addiu(ctx, T0, ZERO, 1);                    // 433C
    sw(ctx, 0x4340u, T0, V1, hi_off(0xAEAC));   // 4340
    sw(ctx, 0x4344u, S0, V1, hi_off(0xAEE8));   // 4344 pad polling switch
    lw(ctx, RA, SP, 20);                        // 4348
    lw(ctx, S0, SP, 16);                        // 434C
    const u32 t = jr(ctx, RA);                  // 4350
    addiu(ctx, SP, SP, 24);                     // 4354
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x4A);
