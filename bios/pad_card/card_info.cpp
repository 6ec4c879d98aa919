// Card information transfer (0x330C), the step routine of an information
// request: four steps on the step word 0x4C48, tested in the order 3, 4, 1, 2.
//   1 select the port, send 0x81 + slot, mark the transfer running
//   2 send 0x52
//   3 the flag byte: bit 2 reports a failing card (A(A8h), spec 0x8000), bit 3
//     alone a new card (A(AAh), spec 0x2000), unless pardoned by 0x4C44
//   4 0x5A expected; the closing 0x00 is not sent while 0x4BFC is set
// Any other step number gives -1 without touching the port.
//
// Registers: v1 the step, t3 the I/O base 0x1F800000, v0 the result.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

PSX_BIOS_ROUTINE(0000330C, 0x200) {
    PSX_BIOS_ENTRY(0000330C) {
        PSX_RESUME_AT(BFC212FC);
        PSX_RESUME_AT(BFC21304);
        PSX_RESUME_AT(BFC2130C);
        PSX_RESUME_AT(BFC21318);
        PSX_RESUME_AT(BFC21320);
        PSX_RESUME_AT(BFC2132C);
        PSX_RESUME_AT(BFC21344);
        PSX_RESUME_AT(BFC21348);
        PSX_RESUME_AT(BFC21374);
        PSX_RESUME_AT(BFC2137C);
        PSX_RESUME_AT(BFC2138C);
        PSX_RESUME_AT(BFC213D8);
        PSX_RESUME_AT(BFC213E0);
        PSX_RESUME_AT(BFC213FC);
        PSX_RESUME_AT(BFC21414);
        PSX_RESUME_AT(BFC21450);
        PSX_RESUME_AT(BFC2145C);
        PSX_RESUME_AT(BFC2148C);
        PSX_RESUME_AT(BFC2149C);
        PSX_RESUME_AT(BFC214A0);
        PSX_RESUME_AT(BFC214AC);
        PSX_RESUME_AT(BFC214C8);
        PSX_RESUME_AT(BFC214D8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x330Cu, 7);
    addiu(ctx, SP, SP, -24);                    // 330C
    sw(ctx, 0x3310u, RA, SP, 20);               // 3310
    lw(ctx, V1, ZERO, 0x4C48);                  // 3314 step
    lui(ctx, T3, 0x1F80);                       // 3318 I/O base
    addiu(ctx, T0, ZERO, 3);                    // 331C
    {
        const bool t = beq(ctx, V1, T0);        // 3320 step 3
        addiu(ctx, T1, V1, -4);                 // 3324
        PSX_BRANCH_AT(t, BFC21414, 0x3440u, 0x3328u);
    }
PSX_LABEL(BFC212FC):
    PSX_KERNEL_BLOCK(0x3328u, 2);
    {
        const bool t = bgez(ctx, T1);           // 3328 4 and above
        addiu(ctx, T0, ZERO, 1);                // 332C
        PSX_BRANCH_AT(t, BFC213D8, 0x3404u, 0x3330u);
    }
PSX_LABEL(BFC21304):
    PSX_KERNEL_BLOCK(0x3330u, 2);
    {
        const bool t = beq(ctx, V1, T0);        // 3330 step 1
        move(ctx, V0, ZERO);                    // 3334
        PSX_BRANCH_AT(t, BFC2132C, 0x3358u, 0x3338u);
    }
PSX_LABEL(BFC2130C):
    PSX_KERNEL_BLOCK(0x3338u, 3);
    addiu(ctx, T0, ZERO, 2);                    // 3338
    {
        const bool t = beq(ctx, V1, T0);        // 333C step 2
        nop(ctx);                               // 3340
        PSX_BRANCH_AT(t, BFC2137C, 0x33A8u, 0x3344u);
    }
PSX_LABEL(BFC21318):
    PSX_KERNEL_BLOCK(0x3344u, 2);
    addiu(ctx, V0, ZERO, -1);                   // 3344 no such step
    nop(ctx);                                   // 3348
PSX_LABEL(BFC21320):
    PSX_KERNEL_BLOCK(0x334Cu, 2);
    {
        const u32 t = jr(ctx, RA);              // 334C return v0
        addiu(ctx, SP, SP, 24);                 // 3350
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC2132C):
    // Step 1: select the port and address the slot.
    PSX_KERNEL_BLOCK(0x3358u, 6);
    lw(ctx, A2, ZERO, 0x4C58);                  // 3358 port
    sltu(ctx, T0, ZERO, A2);                    // 335C
    sll(ctx, T2, A2, 2);                        // 3360
    sll(ctx, T0, T0, 13);                       // 3364 0x2000 for port 1
    sw(ctx, 0x3368u, T0, ZERO, 0x4C60);         // 3368
    ori(ctx, T0, T0, 0x1003);                   // 336C
PSX_LABEL(BFC21344):
    PSX_KERNEL_BLOCK(0x3370u, 1);
    sh(ctx, 0x3370u, T0, T3, 0x104A);           // 3370 control
PSX_LABEL(BFC21348):
    PSX_KERNEL_BLOCK(0x3374u, 11);
    lw(ctx, T1, T2, 0x4C10);                    // 3374 device code
    lbu(ctx, T5, T3, 0x1040);                   // 3378 dropped
    andi(ctx, T1, T1, 0x0F);                    // 337C
    addiu(ctx, T1, T1, -0x7F);                  // 3380 0x81 + slot
    sb(ctx, 0x3384u, T1, T3, 0x1040);           // 3384
    lhu(ctx, T0, T3, 0x104A);                   // 3388 acknowledge
    lui(ctx, T2, 0xBF80);                       // 338C
    ori(ctx, T0, T0, 0x10);                     // 3390
    sh(ctx, 0x3394u, T0, T3, 0x104A);           // 3394
    addiu(ctx, T0, ZERO, -129);                 // 3398
    sw(ctx, 0x339Cu, T0, T2, 0x1070);           // 339C
PSX_LABEL(BFC21374):
    PSX_KERNEL_BLOCK(0x33A0u, 2);
    j(ctx);                                     // 33A0
    sw(ctx, 0x33A4u, V1, ZERO, 0x4C5C);         // 33A4 transfer running := the step
    PSX_GOTO_AT(BFC21320, 0x334Cu);
PSX_LABEL(BFC2137C):
    // Step 2: the read command.
    PSX_KERNEL_BLOCK(0x33A8u, 4);
    lbu(ctx, T5, T3, 0x1040);                   // 33A8 answer to the address byte
    addiu(ctx, T0, ZERO, 0x52);                 // 33AC
    sb(ctx, 0x33B0u, T0, T3, 0x1040);           // 33B0
    move(ctx, V0, ZERO);                        // 33B4
PSX_LABEL(BFC2138C):
    // Acknowledge and return v0 (steps 2 and 4).
    PSX_KERNEL_BLOCK(0x33B8u, 8);
    lhu(ctx, T0, T3, 0x104A);                   // 33B8
    lui(ctx, T2, 0xBF80);                       // 33BC
    ori(ctx, T0, T0, 0x10);                     // 33C0
    sh(ctx, 0x33C4u, T0, T3, 0x104A);           // 33C4
    addiu(ctx, T0, ZERO, -129);                 // 33C8
    sw(ctx, 0x33CCu, T0, T2, 0x1070);           // 33CC
    j(ctx);                                     // 33D0
    nop(ctx);                                   // 33D4
    PSX_GOTO_AT(BFC21320, 0x334Cu);
PSX_LABEL(BFC213D8):
    // Step 4 and above.
    PSX_KERNEL_BLOCK(0x3404u, 2);
    {
        const bool t = bne(ctx, T1, ZERO);      // 3404 5 and above: -1
        addiu(ctx, V0, ZERO, -1);               // 3408
        PSX_BRANCH_AT(t, BFC21320, 0x334Cu, 0x340Cu);
    }
PSX_LABEL(BFC213E0):
    PSX_KERNEL_BLOCK(0x340Cu, 7);
    lbu(ctx, T5, T3, 0x1040);                   // 340C identification byte
    lw(ctx, T0, ZERO, 0x4BFC);                  // 3410 variant
    xori(ctx, V0, T5, 0x5A);                    // 3414
    sltiu(ctx, V0, V0, 1);                      // 3418
    sll(ctx, V0, V0, 1);                        // 341C
    {
        const bool t = bne(ctx, T0, ZERO);      // 3420 variant: no closing byte
        addiu(ctx, V0, V0, -1);                 // 3424 1 for 0x5A, else -1
        PSX_BRANCH_AT(t, BFC2138C, 0x33B8u, 0x3428u);
    }
PSX_LABEL(BFC213FC):
    PSX_KERNEL_BLOCK(0x3428u, 2);
    j(ctx);                                     // 3428
    sb(ctx, 0x342Cu, ZERO, T3, 0x1040);         // 342C 0x00
    PSX_GOTO_AT(BFC2138C, 0x33B8u);
PSX_LABEL(BFC21414):
    // Step 3: the flag byte.
    PSX_KERNEL_BLOCK(0x3440u, 15);
    lbu(ctx, T5, T3, 0x1040);                   // 3440 flag byte
    sb(ctx, 0x3444u, ZERO, T3, 0x1040);         // 3444
    lhu(ctx, T0, T3, 0x104A);                   // 3448 acknowledge
    lui(ctx, T2, 0xBF80);                       // 344C
    ori(ctx, T0, T0, 0x10);                     // 3450
    sh(ctx, 0x3454u, T0, T3, 0x104A);           // 3454
    addiu(ctx, T0, ZERO, -129);                 // 3458
    sw(ctx, 0x345Cu, T0, T2, 0x1070);           // 345C
    lw(ctx, T0, ZERO, 0x4C44);                  // 3460 pardon
    nop(ctx);                                   // 3464
    nop(ctx);                                   // 3468
    nop(ctx);                                   // 346C
    nop(ctx);                                   // 3470
    {
        const bool t = bne(ctx, T0, ZERO);      // 3474 pardoned: 0
        move(ctx, V0, ZERO);                    // 3478
        PSX_BRANCH_AT(t, BFC21320, 0x334Cu, 0x347Cu);
    }
PSX_LABEL(BFC21450):
    PSX_KERNEL_BLOCK(0x347Cu, 3);
    andi(ctx, T0, T5, 0x0C);                    // 347C failing or new card?
    {
        const bool t = beq(ctx, T0, ZERO);      // 3480 neither: 0
        nop(ctx);                               // 3484
        PSX_BRANCH_AT(t, BFC21320, 0x334Cu, 0x3488u);
    }
PSX_LABEL(BFC2145C):
    PSX_KERNEL_BLOCK(0x3488u, 12);
    lw(ctx, A2, ZERO, 0x4C58);                  // 3488 port
    addiu(ctx, T0, ZERO, 1);                    // 348C
    lui(ctx, T1, 0);                            // 3490
    addu(ctx, T1, T1, A2);                      // 3494
    sb(ctx, 0x3498u, T0, T1, 0x4C4C);           // 3498 status: idle
    sw(ctx, 0x349Cu, A2, ZERO, 0x4C54);         // 349C port of the result
    andi(ctx, T0, T5, 0x04);                    // 34A0 failing card?
    nop(ctx);                                   // 34A4
    nop(ctx);                                   // 34A8
    nop(ctx);                                   // 34AC
    {
        const bool t = beq(ctx, T0, ZERO);      // 34B0 no: a new card
        nop(ctx);                               // 34B4
        PSX_BRANCH_AT(t, BFC214C8, 0x34F4u, 0x34B8u);
    }
PSX_LABEL(BFC2148C):
    PSX_KERNEL_BLOCK(0x34B8u, 4);
    addiu(ctx, T2, ZERO, 0xA0);                 // 34B8
    nop(ctx);                                   // 34BC
    {
        const u32 t = jalr(ctx, 0x34C0u, RA, T2);  // 34C0 A(A8h)
        addiu(ctx, T1, ZERO, 0xA8);                // 34C4
        PSX_CALL(t);
    }
PSX_LABEL(BFC2149C):
    PSX_KERNEL_BLOCK(0x34C8u, 1);
    ori(ctx, A1, ZERO, 0x8000);                 // 34C8
PSX_LABEL(BFC214A0):
    PSX_KERNEL_BLOCK(0x34CCu, 3);
    lui(ctx, A0, 0xF000);                       // 34CC
    jal(ctx, 0x34D0u);                          // 34D0 event 0xF0000011 / a1
    ori(ctx, A0, A0, 0x11);                     // 34D4
    PSX_CALL(0x2610u);
PSX_LABEL(BFC214AC):
    PSX_KERNEL_BLOCK(0x34D8u, 5);
    addiu(ctx, T0, ZERO, 1);                    // 34D8
    sw(ctx, 0x34DCu, T0, ZERO, 0x4C50);         // 34DC reported
    lw(ctx, RA, SP, 20);                        // 34E0
    j(ctx);                                     // 34E4
    addiu(ctx, V0, ZERO, -1);                   // 34E8
    PSX_GOTO_AT(BFC21320, 0x334Cu);
PSX_LABEL(BFC214C8):
    PSX_KERNEL_BLOCK(0x34F4u, 4);
    addiu(ctx, T2, ZERO, 0xA0);                 // 34F4
    nop(ctx);                                   // 34F8
    {
        const u32 t = jalr(ctx, 0x34FCu, RA, T2);  // 34FC A(AAh)
        addiu(ctx, T1, ZERO, 0xAA);                // 3500
        PSX_CALL(t);
    }
PSX_LABEL(BFC214D8):
    PSX_KERNEL_BLOCK(0x3504u, 2);
    j(ctx);                                     // 3504
    ori(ctx, A1, ZERO, 0x2000);                 // 3508
    PSX_GOTO_AT(BFC214A0, 0x34CCu);
}
