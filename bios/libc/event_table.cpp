// Event table allocation: count x 28 bytes from B(00h), named by the table of
// tables (0x124 size, then 0x120 address) with every block's status word 0.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// a0 = count; v0 = the size in bytes, or 0 when the allocation failed (the
// table of tables then unchanged). Frame 32: size at sp+16, ra at sp+28; the
// count in the caller's home slot.
PSX_BIOS_ROUTINE(1FC05578, 0x88) {
    PSX_BIOS_ENTRY(1FC05578) {
        PSX_RESUME_AT(BFC05594);
        PSX_RESUME_AT(BFC055B4);
        PSX_RESUME_AT(BFC055C0);
        PSX_RESUME_AT(BFC055D8);
        PSX_RESUME_AT(BFC055E4);
        PSX_RESUME_AT(BFC055F4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05578, 7);
    addiu(ctx, SP, SP, -32);                     // BFC05578
    bios_sw(ctx, 0xBFC0557Cu, RA, SP, 28);
    bios_sw(ctx, 0xBFC05580u, A0, SP, 32);
    move(ctx, A1, A0);
    lui(ctx, A0, 0xBFC1);
    jal(ctx, 0xBFC0558Cu);
    addiu(ctx, A0, A0, -0x67F0);                 // 0xBFC09810
    PSX_CALL(0xBFC04F64u);
PSX_LABEL(BFC05594):
    PSX_BIOS_BLOCK(BFC05594, 8);
    bios_lw(ctx, 0xBFC05594u, A0, SP, 32);       // BFC05594 count
    addiu(ctx, T2, ZERO, 0xB0);
    sll(ctx, V0, A0, 3);
    subu(ctx, V0, V0, A0);
    sll(ctx, A0, V0, 2);                         // 28 x count, wrapping
    bios_sw(ctx, 0xBFC055A8u, A0, SP, 16);
    {
        const u32 t = jalr(ctx, 0xBFC055ACu, RA, T2);  // BFC055AC B(00h)
        addiu(ctx, T1, ZERO, 0);
        PSX_CALL(t);
    }
PSX_LABEL(BFC055B4):
    PSX_BIOS_BLOCK(BFC055B4, 3);
    bios_lw(ctx, 0xBFC055B4u, V1, SP, 16);       // BFC055B4 size
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC055B8 none: 0
        nop(ctx);
        PSX_BRANCH(t, BFC055F4, 0xBFC055C0u);
    }
PSX_LABEL(BFC055C0):
    PSX_BIOS_BLOCK(BFC055C0, 6);
    sw(ctx, 0xBFC055C0u, V1, ZERO, 0x124);       // BFC055C0 size first
    sw(ctx, 0xBFC055C4u, V0, ZERO, 0x120);
    addu(ctx, A0, V0, V1);                       // end
    move(ctx, A1, V0);
    j(ctx);                                      // BFC055D0
    nop(ctx);
    PSX_GOTO(BFC055E4);
PSX_LABEL(BFC055D8):
    PSX_BIOS_BLOCK(BFC055D8, 3);
    sw(ctx, 0xBFC055D8u, ZERO, A1, 4);           // BFC055D8 status: free
    addiu(ctx, A1, A1, 28);
    nop(ctx);
PSX_LABEL(BFC055E4):
    PSX_BIOS_BLOCK(BFC055E4, 4);
    sltu(ctx, T0, A1, A0);                       // BFC055E4
    nop(ctx);
    {
        const bool t = bne(ctx, T0, ZERO);       // BFC055EC
        move(ctx, V0, V1);                       // the size
        PSX_BRANCH(t, BFC055D8, 0xBFC055F4u);
    }
PSX_LABEL(BFC055F4):
    PSX_BIOS_BLOCK(BFC055F4, 3);
    bios_lw(ctx, 0xBFC055F4u, RA, SP, 28);       // BFC055F4
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 32);
        PSX_JUMP_TO(t);
    }
}
