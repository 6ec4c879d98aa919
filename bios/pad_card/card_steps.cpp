// Card step driver: the handler of the SIO0 service record (0xAEB0, priority
// 1). On each acknowledge interrupt it selects the current port, waits the
// busy-wait count of 0x4C04, advances the step word 0x4C48 and calls the
// port's step routine (0x4C18 + 4 * port). Result 0 waits for the next byte;
// 1 ends the transfer well (status 1, A(A7h), event 0xF0000011/0x0004 as a
// tail call); any other value ends it as failed (status 0x21, A(A8h), event
// 0x8000). A step routine that reported by itself sets 0x4C50, and the driver
// then only releases the port. Beside it: the record's verifier and the port
// status query and wait (B(5Ch), B(5Dh)).
//
// Registers while it runs: s0 the port, s1 the step slot and later
// 0xFFFFFF7F, s2 the busy-wait count and later the step's result, s3 the
// busy-wait counter and later 0xBF800000, s4 the I/O base 0x1F800000.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Driver entry: its frame.
PSX_BIOS_ROUTINE(00003834, 0x4) {
    enter_bios(ctx, 0x3834u);
    PSX_KERNEL_BLOCK(0x3834u, 1);
    addiu(ctx, SP, SP, -40);                    // 3834
    PSX_FALLTHROUGH_BIOS(0x3838u);
}

// Registers saved, the port selected.
PSX_BIOS_ROUTINE(00003838, 0x38) {
    enter_bios(ctx, 0x3838u);
    PSX_KERNEL_BLOCK(0x3838u, 14);
    sw(ctx, 0x3838u, S0, SP, 16);               // 3838
    sw(ctx, 0x383Cu, S1, SP, 20);               // 383C
    sw(ctx, 0x3840u, S2, SP, 24);               // 3840
    sw(ctx, 0x3844u, S3, SP, 28);               // 3844
    sw(ctx, 0x3848u, S4, SP, 32);               // 3848
    sw(ctx, 0x384Cu, RA, SP, 36);               // 384C
    lw(ctx, S0, ZERO, 0x4C58);                  // 3850 current port
    lui(ctx, S4, 0x1F80);                       // 3854
    sltu(ctx, S1, ZERO, S0);                    // 3858
    sll(ctx, S1, S1, 13);                       // 385C 0x2000 for port 1
    sw(ctx, 0x3860u, S1, ZERO, 0x4C60);         // 3860
    lhu(ctx, V0, S4, 0x104A);                   // 3864 control
    or_(ctx, V0, V0, S1);                       // 3868
    ori(ctx, V0, V0, 0x12);                     // 386C select output, acknowledge
    PSX_FALLTHROUGH_BIOS(0x3870u);
}

// Busy-wait, the step, the split by its result and the failure report.
PSX_BIOS_ROUTINE(00003870, 0xC8) {
    PSX_BIOS_ENTRY(00003870) {
        PSX_RESUME_AT(BFC21860);
        PSX_RESUME_AT(BFC21868);
        PSX_RESUME_AT(BFC21894);
        PSX_RESUME_AT(BFC2189C);
        PSX_RESUME_AT(BFC218B4);
        PSX_RESUME_AT(BFC218CC);
        PSX_RESUME_AT(BFC21900);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3870u, 7);
    sh(ctx, 0x3870u, V0, S4, 0x104A);           // 3870
    lw(ctx, S2, ZERO, 0x4C04);                  // 3874 busy-wait count
    move(ctx, S3, ZERO);                        // 3878
    sll(ctx, S1, S0, 2);                        // 387C
    addiu(ctx, S1, S1, 0x4C18);                 // 3880 the port's step routine
    nop(ctx);                                   // 3884
    nop(ctx);                                   // 3888
PSX_LABEL(BFC21860):
    PSX_KERNEL_BLOCK(0x388Cu, 2);
    {
        const bool t = bne(ctx, S3, S2);        // 388C not yet: one more round
        nop(ctx);                               // 3890
        PSX_BRANCH_OUT(t, 0x3968u, 0x3894u);
    }
PSX_LABEL(BFC21868):
    PSX_KERNEL_BLOCK(0x3894u, 11);
    lw(ctx, V0, ZERO, 0x4C48);                  // 3894
    nop(ctx);                                   // 3898
    addiu(ctx, V0, V0, 1);                      // 389C the next step
    sw(ctx, 0x38A0u, V0, ZERO, 0x4C48);         // 38A0
    lw(ctx, V0, S1, 0);                         // 38A4
    lui(ctx, S3, 0xBF80);                       // 38A8
    addiu(ctx, S1, ZERO, -129);                 // 38AC 0xFFFFFF7F
    nop(ctx);                                   // 38B0
    nop(ctx);                                   // 38B4
    {
        const u32 t = jalr(ctx, 0x38B8u, RA, V0);  // 38B8 the step
        nop(ctx);                                  // 38BC
        PSX_CALL(t);
    }
PSX_LABEL(BFC21894):
    PSX_KERNEL_BLOCK(0x38C0u, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 38C0 0: wait for the next byte
        move(ctx, S2, V0);                      // 38C4
        PSX_BRANCH_OUT(t, 0x3970u, 0x38C8u);
    }
PSX_LABEL(BFC2189C):
    PSX_KERNEL_BLOCK(0x38C8u, 6);
    sw(ctx, 0x38C8u, ZERO, ZERO, 0x4C5C);       // 38C8 the transfer is over
    sh(ctx, 0x38CCu, ZERO, S4, 0x104A);         // 38CC control := 0
    addiu(ctx, V0, ZERO, 1);                    // 38D0
    nop(ctx);                                   // 38D4
    {
        const bool t = beq(ctx, S2, V0);        // 38D8 1: success
        nop(ctx);                               // 38DC
        PSX_BRANCH_OUT(t, 0x39ACu, 0x38E0u);
    }
PSX_LABEL(BFC218B4):
    PSX_KERNEL_BLOCK(0x38E0u, 6);
    lw(ctx, V0, ZERO, 0x4C50);                  // 38E0 reported by the step?
    nop(ctx);                                   // 38E4
    nop(ctx);                                   // 38E8
    nop(ctx);                                   // 38EC
    {
        const bool t = bne(ctx, V0, ZERO);      // 38F0 yes: release only
        nop(ctx);                               // 38F4
        PSX_BRANCH_OUT(t, 0x393Cu, 0x38F8u);
    }
PSX_LABEL(BFC218CC):
    PSX_KERNEL_BLOCK(0x38F8u, 13);
    sw(ctx, 0x38F8u, ZERO, ZERO, 0x4C44);       // 38F8 the pardon is used up
    lui(ctx, V1, 0);                            // 38FC
    addiu(ctx, V1, V1, 0x4C4C);                 // 3900
    addu(ctx, V1, V1, S0);                      // 3904
    addiu(ctx, V0, ZERO, 0x21);                 // 3908
    sb(ctx, 0x390Cu, V0, V1, 0);                // 390C status: failed
    lui(ctx, V1, 0);                            // 3910
    sw(ctx, 0x3914u, S0, V1, 0x4C54);           // 3914 port of the result
    addiu(ctx, T2, ZERO, 0xA0);                 // 3918
    nop(ctx);                                   // 391C
    nop(ctx);                                   // 3920
    {
        const u32 t = jalr(ctx, 0x3924u, RA, T2);  // 3924 A(A8h)
        addiu(ctx, T1, ZERO, 0xA8);                // 3928
        PSX_CALL(t);
    }
PSX_LABEL(BFC21900):
    PSX_KERNEL_BLOCK(0x392Cu, 4);               // its delay slot is the next function's first word
    lui(ctx, A0, 0xF000);                       // 392C
    ori(ctx, A0, A0, 0x11);                     // 3930
    jal(ctx, 0x3934u);                          // 3934 deliver 0xF0000011/0x8000
    ori(ctx, A1, ZERO, 0x8000);                 // 3938
    PSX_CALL(0x2610u);
}

// Release after a failure, the busy-wait's other half, the wait for the next
// byte, and the tail of the success path.
PSX_BIOS_ROUTINE(00003938, 0x74) {
    PSX_BIOS_ENTRY(00003938) {
        PSX_RESUME_AT(BFC21910);
        PSX_RESUME_AT(BFC21924);
        PSX_RESUME_AT(BFC2193C);
        PSX_RESUME_AT(BFC21944);
        PSX_RESUME_AT(BFC2195C);
        PSX_RESUME_AT(BFC21960);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3938u, 1);
    ori(ctx, A1, ZERO, 0x8000);                 // 3938
PSX_LABEL(BFC21910):
    PSX_KERNEL_BLOCK(0x393Cu, 5);
    sw(ctx, 0x393Cu, ZERO, ZERO, 0x4C48);       // 393C step := 0
    sw(ctx, 0x3940u, ZERO, ZERO, 0x4C50);       // 3940
    addiu(ctx, A0, ZERO, 1);                    // 3944
    jal(ctx, 0x3948u);                          // 3948 the record leaves queue 1
    ori(ctx, A1, ZERO, 0xAEB0);                 // 394C
    PSX_CALL(0x1EDCu);
PSX_LABEL(BFC21924):
    PSX_KERNEL_BLOCK(0x3950u, 6);
    lw(ctx, V0, S3, 0x1074);                    // 3950 I_MASK
    sw(ctx, 0x3954u, S1, S3, 0x1070);           // 3954 clear I_STAT bit 7
    and_(ctx, V0, V0, S1);                      // 3958
    sw(ctx, 0x395Cu, V0, S3, 0x1074);           // 395C mask interrupt 7
    j(ctx);                                     // 3960
    lw(ctx, RA, SP, 36);                        // 3964
    PSX_JUMP_TO(0x3A30u);
PSX_LABEL(BFC2193C):
    PSX_KERNEL_BLOCK(0x3968u, 2);
    j(ctx);                                     // 3968
    addiu(ctx, S3, S3, 1);                      // 396C
    PSX_JUMP_TO(0x388Cu);
PSX_LABEL(BFC21944):
    PSX_KERNEL_BLOCK(0x3970u, 6);
    lw(ctx, V0, S3, 0x1074);                    // 3970 I_MASK
    sw(ctx, 0x3974u, S1, S3, 0x1070);           // 3974 clear I_STAT bit 7
    ori(ctx, V0, V0, 0x80);                     // 3978
    sw(ctx, 0x397Cu, V0, S3, 0x1074);           // 397C unmask interrupt 7
    j(ctx);                                     // 3980
    lw(ctx, RA, SP, 36);                        // 3984
    PSX_JUMP_TO(0x3A30u);
PSX_LABEL(BFC2195C):
    // Success tail (a0 = the event class): registers back, then the event
    // delivery returns straight to the driver's caller.
    PSX_KERNEL_BLOCK(0x3988u, 1);
    lw(ctx, S0, SP, 16);                        // 3988
PSX_LABEL(BFC21960):
    PSX_KERNEL_BLOCK(0x398Cu, 8);
    lw(ctx, S1, SP, 20);                        // 398C
    lw(ctx, S2, SP, 24);                        // 3990
    lw(ctx, S3, SP, 28);                        // 3994
    lw(ctx, S4, SP, 32);                        // 3998
    lw(ctx, RA, SP, 36);                        // 399C
    addiu(ctx, SP, SP, 40);                     // 39A0
    j(ctx);                                     // 39A4
    ori(ctx, A1, ZERO, 0x0004);                 // 39A8
    PSX_JUMP_TO(0x2610u);
}

// Success: release the port and the interrupt, then report unless the step
// reported already.
PSX_BIOS_ROUTINE(000039AC, 0x84) {
    PSX_BIOS_ENTRY(000039AC) {
        PSX_RESUME_AT(BFC21998);
        PSX_RESUME_AT(BFC219C4);
        PSX_RESUME_AT(BFC219F4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x39ACu, 6);
    sw(ctx, 0x39ACu, ZERO, ZERO, 0x4C48);       // 39AC step := 0
    addiu(ctx, A0, ZERO, 1);                    // 39B0
    nop(ctx);                                   // 39B4
    nop(ctx);                                   // 39B8
    jal(ctx, 0x39BCu);                          // 39BC the record leaves queue 1
    ori(ctx, A1, ZERO, 0xAEB0);                 // 39C0
    PSX_CALL(0x1EDCu);
PSX_LABEL(BFC21998):
    PSX_KERNEL_BLOCK(0x39C4u, 11);
    lw(ctx, V0, S3, 0x1074);                    // 39C4 I_MASK
    sw(ctx, 0x39C8u, S1, S3, 0x1070);           // 39C8 clear I_STAT bit 7
    and_(ctx, V0, V0, S1);                      // 39CC
    sw(ctx, 0x39D0u, V0, S3, 0x1074);           // 39D0 mask interrupt 7
    lw(ctx, V0, ZERO, 0x4C50);                  // 39D4 reported by the step?
    nop(ctx);                                   // 39D8
    nop(ctx);                                   // 39DC
    nop(ctx);                                   // 39E0
    nop(ctx);                                   // 39E4
    {
        const bool t = bne(ctx, V0, ZERO);      // 39E8 yes: plain return
        lw(ctx, RA, SP, 36);                    // 39EC
        PSX_BRANCH_OUT(t, 0x3A30u, 0x39F0u);
    }
PSX_LABEL(BFC219C4):
    PSX_KERNEL_BLOCK(0x39F0u, 12);
    sw(ctx, 0x39F0u, ZERO, ZERO, 0x4C44);       // 39F0 the pardon is used up
    addiu(ctx, V0, ZERO, 1);                    // 39F4
    lui(ctx, V1, 0);                            // 39F8
    addiu(ctx, V1, V1, 0x4C4C);                 // 39FC
    addu(ctx, V1, V1, S0);                      // 3A00
    sb(ctx, 0x3A04u, V0, V1, 0);                // 3A04 status: idle
    sw(ctx, 0x3A08u, S0, ZERO, 0x4C54);         // 3A08 port of the result
    addiu(ctx, T2, ZERO, 0xA0);                 // 3A0C
    nop(ctx);                                   // 3A10
    nop(ctx);                                   // 3A14
    {
        const u32 t = jalr(ctx, 0x3A18u, RA, T2);  // 3A18 A(A7h)
        addiu(ctx, T1, ZERO, 0xA7);                // 3A1C
        PSX_CALL(t);
    }
PSX_LABEL(BFC219F4):
    PSX_KERNEL_BLOCK(0x3A20u, 3);
    lui(ctx, A0, 0xF000);                       // 3A20
    j(ctx);                                     // 3A24 registers back, deliver
    ori(ctx, A0, A0, 0x11);                     // 3A28
    PSX_JUMP_TO(0x3988u);
}

// Epilogue (ra reloaded by the jump here).
PSX_BIOS_ROUTINE(00003A30, 0x1C) {
    enter_bios(ctx, 0x3A30u);
    PSX_KERNEL_BLOCK(0x3A30u, 7);
    lw(ctx, S0, SP, 16);                        // 3A30
    lw(ctx, S1, SP, 20);                        // 3A34
    lw(ctx, S2, SP, 24);                        // 3A38
    lw(ctx, S3, SP, 28);                        // 3A3C
    lw(ctx, S4, SP, 32);                        // 3A40
    const u32 t = jr(ctx, RA);                  // 3A44
    addiu(ctx, SP, SP, 40);                     // 3A48
    PSX_JUMP_TO(t);
}

// SIO0 service verifier: 1 for an enabled, pending SIO0 interrupt while the
// fast data path is off.
PSX_BIOS_ROUTINE(000036D8, 0x44) {
    PSX_BIOS_ENTRY(000036D8) {
        PSX_RESUME_AT(BFC216C4);
        PSX_RESUME_AT(BFC216D8);
        PSX_RESUME_AT(BFC216E8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x36D8u, 6);
    lui(ctx, V1, 0xBF80);                       // 36D8
    lw(ctx, V0, V1, 0x1074);                    // 36DC I_MASK
    nop(ctx);                                   // 36E0
    andi(ctx, V0, V0, 0x80);                    // 36E4
    {
        const bool t = beq(ctx, V0, ZERO);      // 36E8 masked: 0
        move(ctx, V0, ZERO);                    // 36EC
        PSX_BRANCH_AT(t, BFC216E8, 0x3714u, 0x36F0u);
    }
PSX_LABEL(BFC216C4):
    PSX_KERNEL_BLOCK(0x36F0u, 5);
    lw(ctx, V0, V1, 0x1070);                    // 36F0 I_STAT
    nop(ctx);                                   // 36F4
    andi(ctx, V0, V0, 0x80);                    // 36F8
    {
        const bool t = beq(ctx, V0, ZERO);      // 36FC not pending: 0
        move(ctx, V0, ZERO);                    // 3700
        PSX_BRANCH_AT(t, BFC216E8, 0x3714u, 0x3704u);
    }
PSX_LABEL(BFC216D8):
    PSX_KERNEL_BLOCK(0x3704u, 4);
    lw(ctx, V0, ZERO, 0x4C40);                  // 3704 fast data path switch
    nop(ctx);                                   // 3708
    sltiu(ctx, V0, V0, 1);                      // 370C 1 while it is off
    nop(ctx);                                   // 3710
PSX_LABEL(BFC216E8):
    PSX_KERNEL_BLOCK(0x3714u, 2);
    const u32 t = jr(ctx, RA);                  // 3714
    nop(ctx);                                   // 3718
    PSX_JUMP_TO(t);
}

// Port status query: the status byte of port a0.
PSX_BIOS_ROUTINE(0000350C, 0x18) {
    enter_bios(ctx, 0x350Cu);
    PSX_KERNEL_BLOCK(0x350Cu, 6);
    lui(ctx, V0, 0);                            // 350C
    addiu(ctx, V0, V0, 0x4C4C);                 // 3510 the status bytes
    addu(ctx, V0, V0, A0);                      // 3514
    lbu(ctx, V0, V0, 0);                        // 3518
    const u32 t = jr(ctx, RA);                  // 351C
    nop(ctx);                                   // 3520
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x5C);

// Port status wait: the status byte of port a0 once it shows idle (bit 0);
// interrupts are taken between the reads.
PSX_BIOS_ROUTINE(00003524, 0x30) {
    PSX_BIOS_ENTRY(00003524) {
        PSX_RESUME_AT(BFC21504);
        PSX_RESUME_AT(BFC21518);
        PSX_RESUME_AT(BFC21520);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3524u, 3);
    lui(ctx, V1, 0);                            // 3524
    addu(ctx, V1, V1, A0);                      // 3528
    nop(ctx);                                   // 352C
PSX_LABEL(BFC21504):
    PSX_KERNEL_BLOCK(0x3530u, 5);
    lbu(ctx, V0, V1, 0x4C4C);                   // 3530
    nop(ctx);                                   // 3534
    andi(ctx, T0, V0, 1);                       // 3538
    {
        const bool t = beq(ctx, T0, ZERO);      // 353C busy: read again
        nop(ctx);                               // 3540
        PSX_BRANCH_AT(t, BFC21504, 0x3530u, 0x3544u);
    }
PSX_LABEL(BFC21518):
    PSX_KERNEL_BLOCK(0x3544u, 2);
    andi(ctx, V0, V0, 0xFF);                    // 3544
    nop(ctx);                                   // 3548
PSX_LABEL(BFC21520):
    PSX_KERNEL_BLOCK(0x354Cu, 2);
    const u32 t = jr(ctx, RA);                  // 354C
    nop(ctx);                                   // 3550
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x5D);
