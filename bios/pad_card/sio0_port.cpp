// SIO0 port routines of the pad side: the exchange end (a failed pad exchange
// leaves through it), the port reset run by pad and card start, and the
// verifier of the vertical-blank service record.
//
// SIO0 registers (halfwords): control 0x1F80104A, mode 0x1F801048, baud
// 0x1F80104E. Control values: 0x0040 reset, 0x0002 select port 0, 0x2002
// select port 1, 0 all off.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kDelay = 0x2B20u;  // the SIO0 delay loop (a0 = count)
}  // namespace

// Exchange end (a0 port): the receive buffer's status byte 0xFF, then the
// port select released, after a select pulse of delay 10 while 0xAEF0 is set.
// The exchange runs only on a port with a receive buffer, so the buffer word
// read here is never 0.
PSX_BIOS_ROUTINE(00003748, 0x78) {
    PSX_BIOS_ENTRY(00003748) {
        PSX_RESUME_AT(BFC2174C);
        PSX_RESUME_AT(BFC21758);
        PSX_RESUME_AT(BFC2175C);
        PSX_RESUME_AT(BFC2176C);
        PSX_RESUME_AT(BFC21784);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3748u, 12);
    addiu(ctx, SP, SP, -24);                     // 3748
    sw(ctx, 0x374Cu, RA, SP, 20);
    sll(ctx, T0, A0, 2);
    ori(ctx, T1, ZERO, 0xAEDC);
    addu(ctx, T1, T1, T0);
    lw(ctx, T0, T1, 0);                          // 375C the receive buffer
    ori(ctx, T3, ZERO, 0xAEF0);
    lw(ctx, T3, T3, 0);                          // 3764 select pulse switch
    addiu(ctx, T2, ZERO, 0xFF);
    sb(ctx, 0x376Cu, T2, T0, 0);                 // 376C failed
    {
        const bool t = beq(ctx, T3, ZERO);       // 3770
        lui(ctx, V1, 0x1F80);                    // 3774
        PSX_BRANCH_AT(t, BFC21784, 0x37B0u, 0x3778u);
    }
PSX_LABEL(BFC2174C):
    PSX_KERNEL_BLOCK(0x3778u, 3);
    addiu(ctx, T4, ZERO, 2);                     // 3778 port 0: 0x0002
    {
        const bool t = beq(ctx, A0, ZERO);       // 377C
        nop(ctx);                                // 3780
        PSX_BRANCH_AT(t, BFC2175C, 0x3788u, 0x3784u);
    }
PSX_LABEL(BFC21758):
    PSX_KERNEL_BLOCK(0x3784u, 1);
    ori(ctx, T4, T4, 0x2000);                    // 3784 port 1: 0x2002
PSX_LABEL(BFC2175C):
    PSX_KERNEL_BLOCK(0x3788u, 4);
    sh(ctx, 0x3788u, T4, V1, 0x104A);            // 3788 select pulse
    addiu(ctx, A0, ZERO, 10);
    jal(ctx, 0x3790u);
    nop(ctx);                                    // 3794
    PSX_CALL(kDelay);
PSX_LABEL(BFC2176C):
    // After the pulse: select off and return (ra comes back from the frame
    // before the jr reads it).
    PSX_KERNEL_BLOCK(0x3798u, 6);
    lui(ctx, V1, 0x1F80);                        // 3798 (the delay loop used v1)
    sh(ctx, 0x379Cu, ZERO, V1, 0x104A);          // 379C select off
    lw(ctx, RA, SP, 20);                         // 37A0
    nop(ctx);                                    // 37A4 load delay
    {
        const u32 t = jr(ctx, RA);               // 37A8
        addiu(ctx, SP, SP, 24);                  // 37AC
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC21784):
    // No pulse: select off and return; the store fills the load delay of ra.
    PSX_KERNEL_BLOCK(0x37B0u, 4);
    lw(ctx, RA, SP, 20);                         // 37B0
    sh(ctx, 0x37B4u, ZERO, V1, 0x104A);          // 37B4 select off
    {
        const u32 t = jr(ctx, RA);               // 37B8
        addiu(ctx, SP, SP, 24);                  // 37BC
        PSX_JUMP_TO(t);
    }
}

// Port reset: interface reset, baud 0x88, mode 0x0D, then both select lines
// pulsed with delays of 10; continued in 0x3810.
PSX_BIOS_ROUTINE(000037C0, 0x50) {
    PSX_BIOS_ENTRY(000037C0) {
        PSX_RESUME_AT(BFC217CC);
        PSX_RESUME_AT(BFC217DC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x37C0u, 14);
    addiu(ctx, SP, SP, -24);                     // 37C0
    sw(ctx, 0x37C4u, S0, SP, 16);
    sw(ctx, 0x37C8u, RA, SP, 20);
    lui(ctx, S0, 0x1F80);
    addiu(ctx, T0, ZERO, 0x40);
    sh(ctx, 0x37D4u, T0, S0, 0x104A);            // reset
    addiu(ctx, T0, ZERO, 0x88);
    sh(ctx, 0x37DCu, T0, S0, 0x104E);            // baud
    addiu(ctx, T0, ZERO, 0x0D);
    sh(ctx, 0x37E4u, T0, S0, 0x1048);            // mode
    sh(ctx, 0x37E8u, ZERO, S0, 0x104A);          // control 0
    nop(ctx);
    jal(ctx, 0x37F0u);
    addiu(ctx, A0, ZERO, 10);                    // 37F4
    PSX_CALL(kDelay);
PSX_LABEL(BFC217CC):
    PSX_KERNEL_BLOCK(0x37F8u, 4);
    addiu(ctx, T0, ZERO, 2);                     // 37F8
    sh(ctx, 0x37FCu, T0, S0, 0x104A);            // select port 0
    jal(ctx, 0x3800u);
    addiu(ctx, A0, ZERO, 10);                    // 3804
    PSX_CALL(kDelay);
PSX_LABEL(BFC217DC):
    PSX_KERNEL_BLOCK(0x3808u, 2);
    ori(ctx, T0, ZERO, 0x2002);                  // 3808
    sh(ctx, 0x380Cu, T0, S0, 0x104A);            // select port 1
    PSX_FALLTHROUGH_BIOS(0x3810u);
}

// Port reset, end: last delay, control 0, new-card pardon cleared.
PSX_BIOS_ROUTINE(00003810, 0x24) {
    PSX_BIOS_ENTRY(00003810) {
        PSX_RESUME_AT(BFC217EC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3810u, 2);
    jal(ctx, 0x3810u);                           // 3810
    addiu(ctx, A0, ZERO, 10);                    // 3814
    PSX_CALL(kDelay);
PSX_LABEL(BFC217EC):
    PSX_KERNEL_BLOCK(0x3818u, 7);
    sh(ctx, 0x3818u, ZERO, S0, 0x104A);          // 3818
    lui(ctx, T0, 0);                             // 381C
    sw(ctx, 0x3820u, ZERO, T0, 0x4C44);          // 3820 new-card pardon
    lw(ctx, RA, SP, 20);
    lw(ctx, S0, SP, 16);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
}

// VBlank service verifier: I_MASK bit 0 and I_STAT bit 0.
PSX_BIOS_ROUTINE(0000371C, 0x2C) {
    PSX_BIOS_ENTRY(0000371C) {
        PSX_RESUME_AT(BFC21708);
        PSX_RESUME_AT(BFC21714);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x371Cu, 6);
    lui(ctx, T0, 0xBF80);                        // 371C
    lw(ctx, T1, T0, 0x1074);                     // I_MASK
    nop(ctx);
    andi(ctx, T1, T1, 1);
    {
        const bool t = beq(ctx, T1, ZERO);       // 372C
        move(ctx, V0, ZERO);                     // 3730
        PSX_BRANCH_AT(t, BFC21714, 0x3740u, 0x3734u);
    }
PSX_LABEL(BFC21708):
    PSX_KERNEL_BLOCK(0x3734u, 3);
    lw(ctx, V0, T0, 0x1070);                     // 3734 I_STAT
    nop(ctx);
    andi(ctx, V0, V0, 1);
PSX_LABEL(BFC21714):
    PSX_KERNEL_BLOCK(0x3740u, 2);
    {
        const u32 t = jr(ctx, RA);               // 3740
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
