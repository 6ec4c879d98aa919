// The CD driver's interrupt hook-up and two of its bytes, in ROM: the
// error-byte reader (the last error answer's status and code bytes), the
// exception-end flag setter (0 CD, 1 DMA; the previous value back), and
// the install and remove routines of the driver's two handler records on
// the kernel's priority-0 list (DMA record 0x5EB8 ahead of CD record 0x5EC8).
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// Whether a record is linked in any of the kernel's four chains (a bounded
// walk, so a damaged chain cannot hold the install).
bool record_linked(CPUState* ctx, u32 record) {
    const u32 array = ctx->read32(0x100u);
    for (u32 slot = 0; slot < 4; ++slot) {
        u32 r = ctx->read32(array + 8 * slot);
        for (u32 n = 0; r != 0 && n < 4096; ++n, r = ctx->read32(r))
            if (r == record) return true;
    }
    return false;
}

}  // namespace

// Error-byte reader: a0 = where the status byte goes, a1 = where the code byte goes.
PSX_BIOS_ROUTINE(1FC03CEC, 0x20) {
    enter_bios(ctx, 0x1FC03CECu);
    PSX_BIOS_BLOCK(BFC03CEC, 8);
    lui(ctx, V0, 0x0);                               // BFC03CEC
    lbu(ctx, V0, V0, 0x5EED);                        // BFC03CF0 error status byte
    nop(ctx);                                        // BFC03CF4
    sb(ctx, 0xBFC03CF8u, V0, A0, 0);                 // BFC03CF8
    lui(ctx, V0, 0x0);                               // BFC03CFC
    lbu(ctx, V0, V0, 0x5EEC);                        // BFC03D00 error code byte
    {
        const u32 t = jr(ctx, RA);                   // BFC03D04
        sb(ctx, 0xBFC03D08u, V0, A1, 0);             // BFC03D08 (delay slot)
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x83);

// Flag setter: a0 = 0 (CD) or 1 (DMA), a1 = the new value; the old value back.
PSX_BIOS_ROUTINE(1FC03D0C, 0x1C) {
    enter_bios(ctx, 0x1FC03D0Cu);
    PSX_BIOS_BLOCK(BFC03D0C, 7);
    // Only the two flags lie in the table: another index runs the same words
    // but reads and writes nothing and answers 0.
    const bool known = ctx->gpr[A0] <= 1u;
    sll(ctx, A0, A0, 2);                             // BFC03D0C
    lui(ctx, V0, 0x0);                               // BFC03D10
    addiu(ctx, V0, V0, 0x5ED8);                      // BFC03D14
    addu(ctx, A0, A0, V0);                           // BFC03D18
    if (known) {
        bios_lw(ctx, 0xBFC03D1Cu, V0, A0, 0);        // BFC03D1C
    } else {
        ctx->gpr[V0] = 0;
        psx_cyc_step(ctx, 0);
    }
    {
        const u32 t = jr(ctx, RA);                   // BFC03D20
        if (known) bios_sw(ctx, 0xBFC03D24u, A1, A0, 0);  // BFC03D24 (delay slot)
        else psx_cyc_step(ctx, 0);
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x82);

// Install: fills both records and links them at the head of priority 0.
PSX_BIOS_ROUTINE(1FC03D28, 0x78) {
    PSX_BIOS_ENTRY(1FC03D28) {
        PSX_RESUME_AT(BFC03D64);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // A record already on a chain keeps its words (clearing its next word
    // would cut the chain behind it): its three stores run with their effect
    // skipped, and the insert refuses the linked record and answers 0.
    PSX_BIOS_BLOCK(BFC03D28, 15);
    {
        const bool cd_free = !record_linked(ctx, 0x5EC8u);
        addiu(ctx, SP, SP, -24);                         // BFC03D28
        bios_sw(ctx, 0xBFC03D2Cu, RA, SP, 0x14);         // BFC03D2C
        lui(ctx, A1, 0x0);                               // BFC03D30
        addiu(ctx, A1, A1, 0x5EC8);                      // BFC03D34 CD record
        if (cd_free) bios_sw(ctx, 0xBFC03D38u, ZERO, A1, 0);  // BFC03D38
        else psx_cyc_step(ctx, 0);
        addiu(ctx, A0, ZERO, 0xA14);                     // BFC03D3C
        if (cd_free) bios_sw(ctx, 0xBFC03D40u, A0, A1, 4);  // BFC03D40 handler
        else psx_cyc_step(ctx, 0);
        addiu(ctx, A0, ZERO, 0xA8C);                     // BFC03D44
        if (cd_free) bios_sw(ctx, 0xBFC03D48u, A0, A1, 8);  // BFC03D48 verifier
        else psx_cyc_step(ctx, 0);
        move(ctx, A0, ZERO);                             // BFC03D4C
        addiu(ctx, T1, ZERO, 2);                         // BFC03D50
        addiu(ctx, T9, ZERO, 0xC0);                      // BFC03D54
        nop(ctx);                                        // BFC03D58
        {
            const u32 t = jalr(ctx, 0xBFC03D5Cu, RA, T9); // BFC03D5C C(02h)(0, 0x5EC8)
            nop(ctx);                                    // BFC03D60 (delay slot)
            PSX_CALL(t);
        }
    }
PSX_LABEL(BFC03D64):
    PSX_BIOS_BLOCK(BFC03D64, 15);
    const bool dma_free = !record_linked(ctx, 0x5EB8u);
    lui(ctx, A1, 0x0);                               // BFC03D64
    addiu(ctx, A1, A1, 0x5EB8);                      // BFC03D68 DMA record
    if (dma_free) bios_sw(ctx, 0xBFC03D6Cu, ZERO, A1, 0);  // BFC03D6C
    else psx_cyc_step(ctx, 0);
    addiu(ctx, A0, ZERO, 0xA50);                     // BFC03D70
    if (dma_free) bios_sw(ctx, 0xBFC03D74u, A0, A1, 4);  // BFC03D74 handler
    else psx_cyc_step(ctx, 0);
    addiu(ctx, A0, ZERO, 0x978);                     // BFC03D78
    if (dma_free) bios_sw(ctx, 0xBFC03D7Cu, A0, A1, 8);  // BFC03D7C verifier
    else psx_cyc_step(ctx, 0);
    move(ctx, A0, ZERO);                             // BFC03D80
    addiu(ctx, T1, ZERO, 2);                         // BFC03D84
    addiu(ctx, T9, ZERO, 0xC0);                      // BFC03D88
    bios_lw(ctx, 0xBFC03D8Cu, RA, SP, 0x14);         // BFC03D8C
    nop(ctx);                                        // BFC03D90
    nop(ctx);                                        // BFC03D94
    {
        const u32 t = jr(ctx, T9);                   // BFC03D98 C(02h)(0, 0x5EB8), returning to the caller
        addiu(ctx, SP, SP, 24);                      // BFC03D9C (delay slot)
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0xA2);

// Remove: both records off the priority-0 list.
PSX_BIOS_ROUTINE(1FC03DA0, 0x3C) {
    PSX_BIOS_ENTRY(1FC03DA0) {
        PSX_RESUME_AT(BFC03DC0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03DA0, 8);
    addiu(ctx, SP, SP, -24);                         // BFC03DA0
    bios_sw(ctx, 0xBFC03DA4u, RA, SP, 0x14);         // BFC03DA4
    move(ctx, A0, ZERO);                             // BFC03DA8
    addiu(ctx, A1, ZERO, 0x5EC8);                    // BFC03DAC
    addiu(ctx, T1, ZERO, 3);                         // BFC03DB0
    addiu(ctx, T9, ZERO, 0xC0);                      // BFC03DB4
    {
        const u32 t = jalr(ctx, 0xBFC03DB8u, RA, T9); // BFC03DB8 C(03h)(0, 0x5EC8)
        nop(ctx);                                    // BFC03DBC (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC03DC0):
    PSX_BIOS_BLOCK(BFC03DC0, 7);
    bios_lw(ctx, 0xBFC03DC0u, RA, SP, 0x14);         // BFC03DC0
    move(ctx, A0, ZERO);                             // BFC03DC4
    addiu(ctx, A1, ZERO, 0x5EB8);                    // BFC03DC8
    addiu(ctx, T1, ZERO, 3);                         // BFC03DCC
    addiu(ctx, T9, ZERO, 0xC0);                      // BFC03DD0
    {
        const u32 t = jr(ctx, T9);                   // BFC03DD4 C(03h)(0, 0x5EB8), returning to the caller
        addiu(ctx, SP, SP, 24);                      // BFC03DD8 (delay slot)
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0xA3);
