// Root counters: the set-up that masks the counter interrupts, links the four
// handler records and resets the timers; the acknowledge-flag setter; read,
// program, reset and the interrupt mask of timers 0-2 (n = 3 is the VBlank,
// which has a mask bit but no registers). The counter mask table is ROM data
// at 0xBFC0A2CC.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Set-up: a0 = the priority of the chain the four records go into.
PSX_BIOS_ROUTINE(00001CE0, 0xA4) {
    PSX_BIOS_ENTRY(00001CE0) {
        PSX_RESUME_AT(BFC1FCF4);
        PSX_RESUME_AT(BFC1FD04);
        PSX_RESUME_AT(BFC1FD18);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1CE0u, 16);
    addiu(ctx, SP, SP, -40);                     // 1CE0
    sw(ctx, 0x1CE4u, S0, SP, 0x18);
    sw(ctx, 0x1CE8u, S1, SP, 0x1C);
    sw(ctx, 0x1CECu, S2, SP, 0x20);
    sw(ctx, 0x1CF0u, RA, SP, 0x24);
    lui(ctx, V1, 0xBF80);                        // 1CF4
    lw(ctx, V0, V1, 0x1074);                     // 1CF8 I_MASK
    addiu(ctx, A1, ZERO, -0x72);                 // 1CFC
    and_(ctx, V0, V0, A1);                       // 1D00 bits 0, 4, 5, 6 off
    sw(ctx, 0x1D04u, V0, V1, 0x1074);            // 1D04
    addiu(ctx, S0, ZERO, 1);                     // 1D08 the flag value
    addiu(ctx, S1, ZERO, 0x64FC);                // 1D0C the flags
    addiu(ctx, S2, ZERO, 0x45EC);                // 1D10 the records
    sw(ctx, 0x1D14u, A0, SP, 0x28);              // 1D14 the priority
    nop(ctx);                                    // 1D18
    nop(ctx);                                    // 1D1C
PSX_LABEL(BFC1FCF4):
    PSX_KERNEL_BLOCK(0x1D20u, 4);
    sw(ctx, 0x1D20u, S0, S1, 0);                 // 1D20 loop head: flag k = 1
    sw(ctx, 0x1D24u, S2, SP, 0x10);              // 1D24 the record, kept across the call
    jal(ctx, 0x1D28u);                           // 1D28 insert (ra = 0x1D30)
    move(ctx, A1, S2);                           // 1D2C
    PSX_CALL(0x1EB8u);
PSX_LABEL(BFC1FD04):
    PSX_KERNEL_BLOCK(0x1D30u, 5);
    lw(ctx, A0, SP, 0x28);                       // 1D30
    addiu(ctx, S1, S1, 4);                       // 1D34
    addiu(ctx, V1, ZERO, 0x650C);                // 1D38
    {
        const bool t = bne(ctx, S1, V1);         // 1D3C
        addiu(ctx, S2, S2, 16);                  // 1D40
        PSX_BRANCH_AT(t, BFC1FCF4, 0x1D20u, 0x1D44u);
    }
PSX_LABEL(BFC1FD18):
    PSX_KERNEL_BLOCK(0x1D44u, 16);
    lui(ctx, V1, 0xBF80);                        // 1D44
    for (u32 n = 0; n < 3; ++n) {                // 1D48-1D68 mode, target, count of timers 0-2
        sh(ctx, 0x1D48u + 12 * n, ZERO, V1, (s32)(0x1104 + 0x10 * n));
        sh(ctx, 0x1D4Cu + 12 * n, ZERO, V1, (s32)(0x1108 + 0x10 * n));
        sh(ctx, 0x1D50u + 12 * n, ZERO, V1, (s32)(0x1100 + 0x10 * n));
    }
    lw(ctx, RA, SP, 0x24);                       // 1D6C
    lw(ctx, S2, SP, 0x20);
    lw(ctx, S1, SP, 0x1C);
    lw(ctx, S0, SP, 0x18);
    const u32 t = jr(ctx, RA);                   // 1D7C
    addiu(ctx, SP, SP, 40);                      // 1D80
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(C, 0x00);

// Flag setter: flag n = a1, previous value returned. n from 4 up changes
// nothing and returns 0 (the load and the store run their cycles only).
PSX_BIOS_ROUTINE(00001D84, 0x1C) {
    enter_bios(ctx, 0x1D84u);
    PSX_KERNEL_BLOCK(0x1D84u, 7);
    const bool known = ctx->gpr[A0] < 4u;
    sll(ctx, A0, A0, 2);                         // 1D84
    addiu(ctx, V1, ZERO, 0x64FC);                // 1D88
    addu(ctx, A0, A0, V1);                       // 1D8C
    if (known) {
        lw(ctx, V0, A0, 0);                      // 1D90 the old flag
    } else {
        ctx->gpr[V0] = 0;
        psx_cyc_step(ctx, 0);
    }
    nop(ctx);                                    // 1D94
    const u32 t = jr(ctx, RA);                   // 1D98
    if (known) sw(ctx, 0x1D9Cu, A1, A0, 0);      // 1D9C
    else psx_cyc_step(ctx, 0);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(C, 0x0A);

// Read counter: the count of timer n (n compared whole), 0 from 3 up.
PSX_BIOS_ROUTINE(00001DA0, 0x24) {
    PSX_BIOS_ENTRY(00001DA0) {
        PSX_RESUME_AT(BFC1FD80);
        PSX_RESUME_AT(BFC1FD90);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1DA0u, 3);
    sltiu(ctx, V0, A0, 3);                       // 1DA0
    {
        const bool t = beq(ctx, V0, ZERO);       // 1DA4
        move(ctx, V0, ZERO);                     // 1DA8
        PSX_BRANCH_AT(t, BFC1FD90, 0x1DBCu, 0x1DACu);
    }
PSX_LABEL(BFC1FD80):
    PSX_KERNEL_BLOCK(0x1DACu, 4);
    sll(ctx, A0, A0, 4);                         // 1DAC
    lui(ctx, V1, 0xBF80);                        // 1DB0
    addu(ctx, V1, V1, A0);                       // 1DB4
    lhu(ctx, V0, V1, 0x1100);                    // 1DB8 count
PSX_LABEL(BFC1FD90):
    PSX_KERNEL_BLOCK(0x1DBCu, 2);
    const u32 t = jr(ctx, RA);                   // 1DBC
    nop(ctx);                                    // 1DC0
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x03);

// Set target and mode: timer n (low 16 bits) gets mode 0, target a1, then the
// mode word built from the flags a2. 1, or 0 from n = 3 up.
PSX_BIOS_ROUTINE(00001DC4, 0x60) {
    PSX_BIOS_ENTRY(00001DC4) {
        PSX_RESUME_AT(BFC1FDA8);
        PSX_RESUME_AT(BFC1FDE4);
        PSX_RESUME_AT(BFC1FDE8);
        PSX_RESUME_AT(BFC1FDF0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1DC4u, 4);
    andi(ctx, A0, A0, 0xFFFF);                   // 1DC4
    sltiu(ctx, V0, A0, 3);                       // 1DC8
    {
        const bool t = beq(ctx, V0, ZERO);       // 1DCC
        move(ctx, V0, ZERO);                     // 1DD0
        PSX_BRANCH_AT(t, BFC1FDF0, 0x1E1Cu, 0x1DD4u);
    }
PSX_LABEL(BFC1FDA8):
    PSX_KERNEL_BLOCK(0x1DD4u, 15);
    sll(ctx, A0, A0, 4);                         // 1DD4
    lui(ctx, V1, 0xBF80);                        // 1DD8
    addu(ctx, V1, V1, A0);                       // 1DDC
    sh(ctx, 0x1DE0u, ZERO, V1, 0x1104);          // 1DE0 mode = 0
    sh(ctx, 0x1DE4u, A1, V1, 0x1108);            // 1DE4 target
    addiu(ctx, T0, ZERO, 0x48);                  // 1DE8 reset at target, repeat
    andi(ctx, V0, A2, 0x10);                     // 1DEC
    sltu(ctx, V0, ZERO, V0);                     // 1DF0
    or_(ctx, T0, T0, V0);                        // 1DF4 flags bit 4 -> mode bit 0
    andi(ctx, V0, A2, 1);                        // 1DF8
    sll(ctx, V0, V0, 8);                         // 1DFC
    or_(ctx, T0, T0, V0);                        // 1E00 flags bit 0 -> mode bit 8
    andi(ctx, V0, A2, 0x1000);                   // 1E04
    {
        const bool t = beq(ctx, V0, ZERO);       // 1E08
        nop(ctx);                                // 1E0C
        PSX_BRANCH_AT(t, BFC1FDE8, 0x1E14u, 0x1E10u);
    }
PSX_LABEL(BFC1FDE4):
    PSX_KERNEL_BLOCK(0x1E10u, 1);
    ori(ctx, T0, T0, 0x10);                      // 1E10 flags bit 12 -> mode bit 4
PSX_LABEL(BFC1FDE8):
    PSX_KERNEL_BLOCK(0x1E14u, 2);
    sh(ctx, 0x1E14u, T0, V1, 0x1104);            // 1E14 the mode
    addiu(ctx, V0, ZERO, 1);                     // 1E18
PSX_LABEL(BFC1FDF0):
    PSX_KERNEL_BLOCK(0x1E1Cu, 2);
    const u32 t = jr(ctx, RA);                   // 1E1C
    nop(ctx);                                    // 1E20
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x02);

// Enable counter interrupt: I_MASK |= mask word n; 1 for n < 3, else 0. From
// n = 4 up nothing is read into I_MASK.
PSX_BIOS_ROUTINE(00001E24, 0x34) {
    enter_bios(ctx, 0x1E24u);
    PSX_KERNEL_BLOCK(0x1E24u, 13);
    andi(ctx, A0, A0, 0xFFFF);                   // 1E24
    sll(ctx, V0, A0, 2);                         // 1E28
    lui(ctx, V1, 0xBFC1);                        // 1E2C
    addu(ctx, V1, V1, V0);                       // 1E30
    const bool known = ctx->gpr[A0] < 4u;
    if (known) {
        lw(ctx, V1, V1, -0x5D34);                // 1E34 mask table word n (0xBFC0A2CC)
    } else {
        ctx->gpr[V1] = 0;
        psx_cyc_step(ctx, 0);
    }
    lui(ctx, T0, 0xBF80);                        // 1E38
    lw(ctx, V0, T0, 0x1074);                     // 1E3C I_MASK
    nop(ctx);                                    // 1E40
    or_(ctx, V0, V0, V1);                        // 1E44
    if (known) sw(ctx, 0x1E48u, V0, T0, 0x1074); // 1E48
    else psx_cyc_step(ctx, 0);
    sltiu(ctx, V0, A0, 3);                       // 1E4C
    const u32 t = jr(ctx, RA);                   // 1E50
    nop(ctx);                                    // 1E54
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x04);

// Disable counter interrupt: I_MASK &= ~mask word n; always 1.
PSX_BIOS_ROUTINE(00001E58, 0x34) {
    enter_bios(ctx, 0x1E58u);
    PSX_KERNEL_BLOCK(0x1E58u, 13);
    andi(ctx, A0, A0, 0xFFFF);                   // 1E58
    sll(ctx, V0, A0, 2);                         // 1E5C
    lui(ctx, V1, 0xBFC1);                        // 1E60
    addu(ctx, V1, V1, V0);                       // 1E64
    const bool known = ctx->gpr[A0] < 4u;
    if (known) {
        lw(ctx, V1, V1, -0x5D34);                // 1E68 mask table word n
    } else {
        ctx->gpr[V1] = 0;
        psx_cyc_step(ctx, 0);
    }
    lui(ctx, T0, 0xBF80);                        // 1E6C
    lw(ctx, V0, T0, 0x1074);                     // 1E70 I_MASK
    nor(ctx, V1, V1, ZERO);                      // 1E74
    and_(ctx, V0, V0, V1);                       // 1E78
    if (known) sw(ctx, 0x1E7Cu, V0, T0, 0x1074); // 1E7C
    else psx_cyc_step(ctx, 0);
    addiu(ctx, V0, ZERO, 1);                     // 1E80
    const u32 t = jr(ctx, RA);                   // 1E84
    nop(ctx);                                    // 1E88
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x05);

// Reset counter: count of timer n (low 16 bits) = 0; 1, or 0 from n = 3 up.
PSX_BIOS_ROUTINE(00001E8C, 0x2C) {
    PSX_BIOS_ENTRY(00001E8C) {
        PSX_RESUME_AT(BFC1FE70);
        PSX_RESUME_AT(BFC1FE84);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1E8Cu, 4);
    andi(ctx, A0, A0, 0xFFFF);                   // 1E8C
    sltiu(ctx, V0, A0, 3);                       // 1E90
    {
        const bool t = beq(ctx, V0, ZERO);       // 1E94
        move(ctx, V0, ZERO);                     // 1E98
        PSX_BRANCH_AT(t, BFC1FE84, 0x1EB0u, 0x1E9Cu);
    }
PSX_LABEL(BFC1FE70):
    PSX_KERNEL_BLOCK(0x1E9Cu, 5);
    sll(ctx, A0, A0, 4);                         // 1E9C
    lui(ctx, V1, 0xBF80);                        // 1EA0
    addu(ctx, V1, V1, A0);                       // 1EA4
    sh(ctx, 0x1EA8u, ZERO, V1, 0x1100);          // 1EA8 count = 0
    addiu(ctx, V0, ZERO, 1);                     // 1EAC
PSX_LABEL(BFC1FE84):
    PSX_KERNEL_BLOCK(0x1EB0u, 2);
    const u32 t = jr(ctx, RA);                   // 1EB0
    nop(ctx);                                    // 1EB4
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x06);
