// The handlers of the CD driver's two interrupt records: after the CD
// record's verifier (0xA14) and the DMA record's (0xA50). While the
// record's exception-end flag (0x5ED8 CD, 0x5EDC DMA) is non-zero the
// handler acknowledges its I_STAT bit and ends the exception through
// B(17h); otherwise it returns to the kernel's walk, the bit left pending.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// CD handler.
PSX_BIOS_ROUTINE(00000A14, 0x3C) {
    PSX_BIOS_ENTRY(00000A14) {
        PSX_RESUME_AT(BFC1E9FC);
        PSX_RESUME_AT(BFC1EA1C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xA14u, 5);
    lui(ctx, V0, 0x0);                               // A14
    bios_lw(ctx, 0xA18u, V0, V0, 0x5ED8);            // A18 CD exception-end flag
    nop(ctx);                                        // A1C
    {
        const bool t = beq(ctx, V0, ZERO);           // A20
        lui(ctx, V0, 0xBF80);                        // A24 (delay slot)
        PSX_BRANCH_AT(t, BFC1EA1C, 0xA48u, 0xA28u);
    }
PSX_LABEL(BFC1E9FC):
    PSX_KERNEL_BLOCK(0xA28u, 8);
    addiu(ctx, SP, SP, -24);                         // A28
    addiu(ctx, V1, ZERO, -5);                        // A2C
    addiu(ctx, T1, ZERO, 0x17);                      // A30
    bios_sw(ctx, 0xA34u, RA, SP, 0x14);              // A34
    bios_sw(ctx, 0xA38u, V1, V0, 0x1070);            // A38 I_STAT bit 2 acknowledged
    addiu(ctx, V0, ZERO, 0xB0);                      // A3C
    {
        const u32 t = jalr(ctx, 0xA40u, RA, V0);     // A40 B(17h): the exception ends here
        nop(ctx);                                    // A44 (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1EA1C):
    PSX_KERNEL_BLOCK(0xA48u, 2);
    {
        const u32 t = jr(ctx, RA);                   // A48
        nop(ctx);                                    // A4C (delay slot)
        PSX_JUMP_TO(t);
    }
}

// DMA handler.
PSX_BIOS_ROUTINE(00000A50, 0x3C) {
    PSX_BIOS_ENTRY(00000A50) {
        PSX_RESUME_AT(BFC1EA38);
        PSX_RESUME_AT(BFC1EA58);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xA50u, 5);
    lui(ctx, V0, 0x0);                               // A50
    bios_lw(ctx, 0xA54u, V0, V0, 0x5EDC);            // A54 DMA exception-end flag
    nop(ctx);                                        // A58
    {
        const bool t = beq(ctx, V0, ZERO);           // A5C
        lui(ctx, V0, 0xBF80);                        // A60 (delay slot)
        PSX_BRANCH_AT(t, BFC1EA58, 0xA84u, 0xA64u);
    }
PSX_LABEL(BFC1EA38):
    PSX_KERNEL_BLOCK(0xA64u, 8);
    addiu(ctx, SP, SP, -24);                         // A64
    addiu(ctx, V1, ZERO, -9);                        // A68
    addiu(ctx, T1, ZERO, 0x17);                      // A6C
    bios_sw(ctx, 0xA70u, RA, SP, 0x14);              // A70
    bios_sw(ctx, 0xA74u, V1, V0, 0x1070);            // A74 I_STAT bit 3 acknowledged
    addiu(ctx, V0, ZERO, 0xB0);                      // A78
    {
        const u32 t = jalr(ctx, 0xA7Cu, RA, V0);     // A7C B(17h): the exception ends here
        nop(ctx);                                    // A80 (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1EA58):
    PSX_KERNEL_BLOCK(0xA84u, 2);
    {
        const u32 t = jr(ctx, RA);                   // A84
        nop(ctx);                                    // A88 (delay slot)
        PSX_JUMP_TO(t);
    }
}
