// The CD driver's calling side (kernel RAM 0x12BC-0x16E3): the position,
// status query, read start and mode routines, each starting one command
// and returning 1 (0 when the driver is busy or the parameter FIFO full),
// and the driver initialisation, which resets the controller and polls
// for its answer at most 30,000 times. The command routines keep their
// arguments in the caller's slots above their 24-byte frame across the
// event-clearing call, and address the driver's words from s0 = 0.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Position routine: a0 = minute, second, sector (BCD); set location, then seek 0x15 on its acknowledge.
PSX_BIOS_ROUTINE(000012BC, 0xDC) {
    PSX_BIOS_ENTRY(000012BC) {
        PSX_RESUME_AT(BFC1F2AC);
        PSX_RESUME_AT(BFC1F2B8);
        PSX_RESUME_AT(BFC1F2CC);
        PSX_RESUME_AT(BFC1F2D0);
        PSX_RESUME_AT(BFC1F2E0);
        PSX_RESUME_AT(BFC1F2E8);
        PSX_RESUME_AT(BFC1F2FC);
        PSX_RESUME_AT(BFC1F304);
        PSX_RESUME_AT(BFC1F318);
        PSX_RESUME_AT(BFC1F320);
        PSX_RESUME_AT(BFC1F328);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x12BCu, 7);
    addiu(ctx, SP, SP, -24);                         // 12BC
    bios_sw(ctx, 0x12C0u, S0, SP, 0x10);             // 12C0
    lui(ctx, S0, 0x0);                               // 12C4
    bios_lw(ctx, 0x12C8u, V1, S0, 0x5F10);           // 12C8 state word
    addiu(ctx, V0, ZERO, 0xE6);                      // 12CC
    {
        const bool t = beq(ctx, V1, V0);             // 12D0 a read without transfer runs
        bios_sw(ctx, 0x12D4u, RA, SP, 0x14);         // 12D4 (delay slot)
        PSX_BRANCH_AT(t, BFC1F2D0, 0x12FCu, 0x12D8u);
    }
PSX_LABEL(BFC1F2AC):
    PSX_KERNEL_BLOCK(0x12D8u, 3);
    addiu(ctx, V0, ZERO, 0xEB);                      // 12D8
    {
        const bool t = beq(ctx, V1, V0);             // 12DC
        ori(ctx, V0, ZERO, 0xFFFF);                  // 12E0 (delay slot)
        PSX_BRANCH_AT(t, BFC1F2D0, 0x12FCu, 0x12E4u);
    }
PSX_LABEL(BFC1F2B8):
    PSX_KERNEL_BLOCK(0x12E4u, 5);
    lui(ctx, T0, 0x1F80);                            // 12E4
    nop(ctx);                                        // 12E8
    nop(ctx);                                        // 12EC
    {
        const bool t = bne(ctx, V1, V0);             // 12F0 busy: 0 (the read start's return)
        move(ctx, V0, ZERO);                         // 12F4 (delay slot)
        PSX_BRANCH_OUT(t, 0x1414u, 0x12F8u);
    }
PSX_LABEL(BFC1F2CC):
    PSX_KERNEL_BLOCK(0x12F8u, 2);                   // the jump and its delay slot at 12FC
    {
        j(ctx);                                      // 12F8
        bios_lw(ctx, 0x12FCu, T2, S0, 0x5F08);       // 12FC reposition flag
        PSX_GOTO_AT(BFC1F2E8, 0x1314u);
    }
PSX_LABEL(BFC1F2D0):
    PSX_KERNEL_BLOCK(0x12FCu, 1);
    bios_lw(ctx, 0x12FCu, T2, S0, 0x5F08);           // 12FC reposition flag
    PSX_KERNEL_BLOCK(0x1300u, 3);
    lui(ctx, T0, 0x1F80);                            // 1300
    {
        const bool t = beq(ctx, T2, ZERO);           // 1304 the read may not take a new position: 0
        move(ctx, V0, ZERO);                         // 1308 (delay slot)
        PSX_BRANCH_OUT(t, 0x1414u, 0x130Cu);
    }
PSX_LABEL(BFC1F2E0):
    PSX_KERNEL_BLOCK(0x130Cu, 2);
    nop(ctx);                                        // 130C
    nop(ctx);                                        // 1310
PSX_LABEL(BFC1F2E8):
    PSX_KERNEL_BLOCK(0x1314u, 5);
    lbu(ctx, T1, T0, 0x1800);                        // 1314 status
    nop(ctx);                                        // 1318
    andi(ctx, T1, T1, 0x10);                         // 131C
    {
        const bool t = beq(ctx, T1, ZERO);           // 1320 parameter FIFO full: 0
        move(ctx, V0, ZERO);                         // 1324 (delay slot)
        PSX_BRANCH_OUT(t, 0x1414u, 0x1328u);
    }
PSX_LABEL(BFC1F2FC):
    PSX_KERNEL_BLOCK(0x1328u, 2);
    {
        jal(ctx, 0x1328u);                           // 1328 short event clearing
        bios_sw(ctx, 0x132Cu, A0, SP, 0x18);         // 132C (delay slot)
        PSX_CALL(0x6F8u);
    }
PSX_LABEL(BFC1F304):
    PSX_KERNEL_BLOCK(0x1330u, 5);
    bios_lw(ctx, 0x1330u, V1, S0, 0x5F10);           // 1330
    bios_lw(ctx, 0x1334u, A0, SP, 0x18);             // 1334
    addiu(ctx, V0, ZERO, 0xE6);                      // 1338
    {
        const bool t = beq(ctx, V1, V0);             // 133C
        addiu(ctx, V0, ZERO, 0xEB);                  // 1340 (delay slot)
        PSX_BRANCH_AT(t, BFC1F320, 0x134Cu, 0x1344u);
    }
PSX_LABEL(BFC1F318):
    PSX_KERNEL_BLOCK(0x1344u, 2);
    {
        const bool t = bne(ctx, V1, V0);             // 1344
        nop(ctx);                                    // 1348 (delay slot)
        PSX_BRANCH_AT(t, BFC1F328, 0x1354u, 0x134Cu);
    }
PSX_LABEL(BFC1F320):
    PSX_KERNEL_BLOCK(0x134Cu, 2);
    bios_sw(ctx, 0x134Cu, V1, S0, 0x5F0C);           // 134C the running read is put aside
    nop(ctx);                                        // 1350
PSX_LABEL(BFC1F328):
    PSX_KERNEL_BLOCK(0x1354u, 17);
    lui(ctx, T0, 0x1F80);                            // 1354
    sb(ctx, 0x1358u, ZERO, T0, 0x1800);              // 1358
    lbu(ctx, T1, A0, 0);                             // 135C
    sb(ctx, 0x1360u, T1, T0, 0x1802);                // 1360 minute
    lbu(ctx, T1, A0, 1);                             // 1364
    sb(ctx, 0x1368u, T1, T0, 0x1802);                // 1368 second
    lbu(ctx, T1, A0, 2);                             // 136C
    sb(ctx, 0x1370u, T1, T0, 0x1802);                // 1370 sector
    addiu(ctx, T2, ZERO, 2);                         // 1374
    sb(ctx, 0x1378u, T2, T0, 0x1801);                // 1378 set location
    addiu(ctx, T3, ZERO, 0xF2);                      // 137C
    bios_sw(ctx, 0x1380u, T3, S0, 0x5F10);           // 1380
    addiu(ctx, V0, ZERO, 1);                         // 1384
    bios_lw(ctx, 0x1388u, RA, SP, 0x14);             // 1388
    bios_lw(ctx, 0x138Cu, S0, SP, 0x10);             // 138C
    {
        const u32 t = jr(ctx, RA);                   // 1390
        addiu(ctx, SP, SP, 24);                      // 1394 (delay slot)
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x78);

// Status query: a0 = where the drive status byte goes.
PSX_BIOS_ROUTINE(00001398, 0x5C) {
    PSX_BIOS_ENTRY(00001398) {
        PSX_RESUME_AT(BFC1F38C);
        PSX_RESUME_AT(BFC1F394);
        PSX_RESUME_AT(BFC1F3B8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1398u, 8);
    addiu(ctx, SP, SP, -24);                         // 1398
    bios_sw(ctx, 0x139Cu, S0, SP, 0x10);             // 139C
    lui(ctx, S0, 0x0);                               // 13A0
    bios_lw(ctx, 0x13A4u, V1, S0, 0x5F10);           // 13A4
    ori(ctx, V0, ZERO, 0xFFFF);                      // 13A8
    bios_sw(ctx, 0x13ACu, RA, SP, 0x14);             // 13AC
    {
        const bool t = bne(ctx, V1, V0);             // 13B0 busy: 0
        move(ctx, V0, ZERO);                         // 13B4 (delay slot)
        PSX_BRANCH_AT(t, BFC1F3B8, 0x13E4u, 0x13B8u);
    }
PSX_LABEL(BFC1F38C):
    PSX_KERNEL_BLOCK(0x13B8u, 2);
    {
        jal(ctx, 0x13B8u);                           // 13B8 full event clearing
        bios_sw(ctx, 0x13BCu, A0, SP, 0x18);         // 13BC (delay slot)
        PSX_CALL(0x774u);
    }
PSX_LABEL(BFC1F394):
    PSX_KERNEL_BLOCK(0x13C0u, 9);
    lui(ctx, T0, 0x1F80);                            // 13C0
    sb(ctx, 0x13C4u, ZERO, T0, 0x1800);              // 13C4
    addiu(ctx, T1, ZERO, 1);                         // 13C8
    bios_sw(ctx, 0x13CCu, T1, S0, 0x5F10);           // 13CC
    sb(ctx, 0x13D0u, T1, T0, 0x1801);                // 13D0 get status
    bios_lw(ctx, 0x13D4u, A0, SP, 0x18);             // 13D4
    nop(ctx);                                        // 13D8
    bios_sw(ctx, 0x13DCu, A0, S0, 0x5F00);           // 13DC status answer pointer
    addiu(ctx, V0, ZERO, 1);                         // 13E0
PSX_LABEL(BFC1F3B8):
    PSX_KERNEL_BLOCK(0x13E4u, 4);
    bios_lw(ctx, 0x13E4u, RA, SP, 0x14);             // 13E4
    bios_lw(ctx, 0x13E8u, S0, SP, 0x10);             // 13E8
    {
        const u32 t = jr(ctx, RA);                   // 13EC
        addiu(ctx, SP, SP, 24);                      // 13F0 (delay slot)
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x7C);

// Read start: a0 = sectors (signed), a1 = destination, a2 = read mode word.
PSX_BIOS_ROUTINE(000013F4, 0x28) {
    PSX_BIOS_ENTRY(000013F4) {
        PSX_RESUME_AT(BFC1F3E4);
        PSX_RESUME_AT(BFC1F3E8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x13F4u, 7);
    addiu(ctx, SP, SP, -24);                         // 13F4
    bios_sw(ctx, 0x13F8u, S0, SP, 0x10);             // 13F8
    lui(ctx, S0, 0x0);                               // 13FC
    bios_lw(ctx, 0x1400u, V1, S0, 0x5F10);           // 1400
    ori(ctx, V0, ZERO, 0xFFFF);                      // 1404
    {
        const bool t = beq(ctx, V1, V0);             // 1408
        bios_sw(ctx, 0x140Cu, RA, SP, 0x14);         // 140C (delay slot)
        PSX_BRANCH_OUT(t, 0x1424u, 0x1410u);
    }
PSX_LABEL(BFC1F3E4):
    PSX_KERNEL_BLOCK(0x1410u, 1);
    move(ctx, V0, ZERO);                             // 1410
PSX_LABEL(BFC1F3E8):
    PSX_KERNEL_BLOCK(0x1414u, 2);
    bios_lw(ctx, 0x1414u, RA, SP, 0x14);             // 1414
    bios_lw(ctx, 0x1418u, S0, SP, 0x10);             // 1418
    PSX_FALLTHROUGH_BIOS(0x141Cu);
}
PSX_BIOS_SLOT(A, 0x7E);

// The shared return.
PSX_BIOS_ROUTINE(0000141C, 0x8) {
    enter_bios(ctx, 0x141Cu);
    PSX_KERNEL_BLOCK(0x141Cu, 2);
    {
        const u32 t = jr(ctx, RA);                   // 141C
        addiu(ctx, SP, SP, 24);                      // 1420 (delay slot)
        PSX_JUMP_TO(t);
    }
}

PSX_BIOS_ROUTINE(00001424, 0x10) {
    PSX_BIOS_ENTRY(00001424) {
        PSX_RESUME_AT(BFC1F400);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1424u, 2);
    {
        const bool t = blez(ctx, A0);                // 1424 no sectors: 0
        move(ctx, V0, ZERO);                         // 1428 (delay slot)
        PSX_BRANCH_OUT(t, 0x1414u, 0x142Cu);
    }
PSX_LABEL(BFC1F400):
    PSX_KERNEL_BLOCK(0x142Cu, 2);
    bios_sw(ctx, 0x142Cu, A1, SP, 0x1C);             // 142C
    bios_sw(ctx, 0x1430u, A2, SP, 0x20);             // 1430
    PSX_FALLTHROUGH_BIOS(0x1434u);
}

PSX_BIOS_ROUTINE(00001434, 0x94) {
    PSX_BIOS_ENTRY(00001434) {
        PSX_RESUME_AT(BFC1F410);
        PSX_RESUME_AT(BFC1F428);
        PSX_RESUME_AT(BFC1F434);
        PSX_RESUME_AT(BFC1F438);
        PSX_RESUME_AT(BFC1F480);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1434u, 2);
    {
        jal(ctx, 0x1434u);                           // 1434 full event clearing
        bios_sw(ctx, 0x1438u, A0, SP, 0x18);         // 1438 (delay slot)
        PSX_CALL(0x774u);
    }
PSX_LABEL(BFC1F410):
    PSX_KERNEL_BLOCK(0x143Cu, 6);
    bios_lw(ctx, 0x143Cu, A2, SP, 0x20);             // 143C
    bios_lw(ctx, 0x1440u, A0, SP, 0x18);             // 1440
    andi(ctx, T0, A2, 0x10);                         // 1444
    bios_lw(ctx, 0x1448u, A1, SP, 0x1C);             // 1448
    {
        const bool t = bne(ctx, T0, ZERO);           // 144C 2,328-byte sectors
        addiu(ctx, T2, ZERO, 0x246);                 // 1450 (delay slot)
        PSX_BRANCH_AT(t, BFC1F438, 0x1464u, 0x1454u);
    }
PSX_LABEL(BFC1F428):
    PSX_KERNEL_BLOCK(0x1454u, 3);
    andi(ctx, T0, A2, 0x20);                         // 1454
    {
        const bool t = bne(ctx, T0, ZERO);           // 1458 2,340-byte sectors
        addiu(ctx, T2, ZERO, 0x249);                 // 145C (delay slot)
        PSX_BRANCH_AT(t, BFC1F438, 0x1464u, 0x1460u);
    }
PSX_LABEL(BFC1F434):
    PSX_KERNEL_BLOCK(0x1460u, 1);
    addiu(ctx, T2, ZERO, 0x200);                     // 1460
PSX_LABEL(BFC1F438):
    PSX_KERNEL_BLOCK(0x1464u, 18);
    bios_sw(ctx, 0x1464u, ZERO, S0, 0x5F08);         // 1464 reposition flag
    bios_sw(ctx, 0x1468u, T2, S0, 0x5F04);           // 1468 words per sector
    bios_sw(ctx, 0x146Cu, A0, S0, 0x5EFC);           // 146C sectors left
    bios_sw(ctx, 0x1470u, A0, S0, 0x5EF8);           // 1470 DMA countdown
    bios_sw(ctx, 0x1474u, A1, S0, 0x5EF4);           // 1474 transfer buffer
    bios_sw(ctx, 0x1478u, A2, S0, 0x5EF0);           // 1478 read mode word
    lui(ctx, T3, 0x1F80);                            // 147C
    lbu(ctx, T4, T3, 0x1800);                        // 1480 status
    nop(ctx);                                        // 1484
    andi(ctx, T4, T4, 0x10);                         // 1488
    nop(ctx);                                        // 148C
    nop(ctx);                                        // 1490
    nop(ctx);                                        // 1494
    nop(ctx);                                        // 1498
    nop(ctx);                                        // 149C
    nop(ctx);                                        // 14A0
    {
        const bool t = beq(ctx, T4, ZERO);           // 14A4 parameter FIFO full: 0
        addiu(ctx, T5, ZERO, 0xFE);                  // 14A8 (delay slot)
        PSX_BRANCH_OUT(t, 0x1410u, 0x14ACu);
    }
PSX_LABEL(BFC1F480):
    PSX_KERNEL_BLOCK(0x14ACu, 7);
    bios_sw(ctx, 0x14ACu, T5, S0, 0x5F10);           // 14AC
    sb(ctx, 0x14B0u, ZERO, T3, 0x1800);              // 14B0
    sb(ctx, 0x14B4u, A2, T3, 0x1802);                // 14B4 the mode byte
    addiu(ctx, T6, ZERO, 0x0E);                      // 14B8
    sb(ctx, 0x14BCu, T6, T3, 0x1801);                // 14BC set mode; its acknowledge sends the read command
    {
        j(ctx);                                      // 14C0
        addiu(ctx, V0, ZERO, 1);                     // 14C4 (delay slot)
        PSX_JUMP_TO(0x1414u);
    }
}

// Mode routine: a0 = mode word.
PSX_BIOS_ROUTINE(000014C8, 0x74) {
    PSX_BIOS_ENTRY(000014C8) {
        PSX_RESUME_AT(BFC1F4B8);
        PSX_RESUME_AT(BFC1F4BC);
        PSX_RESUME_AT(BFC1F4CC);
        PSX_RESUME_AT(BFC1F4D4);
        PSX_RESUME_AT(BFC1F4F8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x14C8u, 7);
    addiu(ctx, SP, SP, -24);                         // 14C8
    bios_sw(ctx, 0x14CCu, S0, SP, 0x10);             // 14CC
    lui(ctx, S0, 0x0);                               // 14D0
    bios_lw(ctx, 0x14D4u, V1, S0, 0x5F10);           // 14D4
    ori(ctx, V0, ZERO, 0xFFFF);                      // 14D8
    {
        const bool t = beq(ctx, V1, V0);             // 14DC
        bios_sw(ctx, 0x14E0u, RA, SP, 0x14);         // 14E0 (delay slot)
        PSX_BRANCH_AT(t, BFC1F4CC, 0x14F8u, 0x14E4u);
    }
PSX_LABEL(BFC1F4B8):
    PSX_KERNEL_BLOCK(0x14E4u, 1);
    move(ctx, V0, ZERO);                             // 14E4
PSX_LABEL(BFC1F4BC):
    PSX_KERNEL_BLOCK(0x14E8u, 4);
    bios_lw(ctx, 0x14E8u, RA, SP, 0x14);             // 14E8
    bios_lw(ctx, 0x14ECu, S0, SP, 0x10);             // 14EC
    {
        const u32 t = jr(ctx, RA);                   // 14F0
        addiu(ctx, SP, SP, 24);                      // 14F4 (delay slot)
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC1F4CC):
    PSX_KERNEL_BLOCK(0x14F8u, 2);
    {
        jal(ctx, 0x14F8u);                           // 14F8 full event clearing
        bios_sw(ctx, 0x14FCu, A0, SP, 0x18);         // 14FC (delay slot)
        PSX_CALL(0x774u);
    }
PSX_LABEL(BFC1F4D4):
    PSX_KERNEL_BLOCK(0x1500u, 9);
    bios_lw(ctx, 0x1500u, A0, SP, 0x18);             // 1500
    lui(ctx, T0, 0x1F80);                            // 1504
    bios_sw(ctx, 0x1508u, A0, S0, 0x5EF0);           // 1508 read mode word
    lbu(ctx, T1, T0, 0x1800);                        // 150C status
    addiu(ctx, T2, ZERO, 0x0E);                      // 1510
    andi(ctx, T1, T1, 0x10);                         // 1514
    nop(ctx);                                        // 1518
    {
        const bool t = beq(ctx, T1, ZERO);           // 151C parameter FIFO full: 0
        move(ctx, V0, ZERO);                         // 1520 (delay slot)
        PSX_BRANCH_AT(t, BFC1F4BC, 0x14E8u, 0x1524u);
    }
PSX_LABEL(BFC1F4F8):
    PSX_KERNEL_BLOCK(0x1524u, 6);
    sb(ctx, 0x1524u, ZERO, T0, 0x1800);              // 1524
    sb(ctx, 0x1528u, A0, T0, 0x1802);                // 1528 the mode byte
    bios_sw(ctx, 0x152Cu, T2, S0, 0x5F10);           // 152C
    sb(ctx, 0x1530u, T2, T0, 0x1801);                // 1530 set mode
    {
        j(ctx);                                      // 1534
        addiu(ctx, V0, ZERO, 1);                     // 1538 (delay slot)
        PSX_GOTO_AT(BFC1F4BC, 0x14E8u);
    }
}
PSX_BIOS_SLOT(A, 0x81);

// Acknowledges every controller interrupt flag; 0, 1, 2, 3 stored at address 0 as a short delay.
PSX_BIOS_ROUTINE(0000153C, 0x3C) {
    enter_bios(ctx, 0x153Cu);
    PSX_KERNEL_BLOCK(0x153Cu, 15);
    lui(ctx, T0, 0x1F80);                            // 153C
    addiu(ctx, T1, ZERO, 1);                         // 1540
    sb(ctx, 0x1544u, T1, T0, 0x1800);                // 1544
    addiu(ctx, T2, ZERO, 0x1F);                      // 1548
    sb(ctx, 0x154Cu, T2, T0, 0x1803);                // 154C
    bios_sw(ctx, 0x1550u, ZERO, ZERO, 0);            // 1550
    addiu(ctx, T3, ZERO, 1);                         // 1554
    bios_sw(ctx, 0x1558u, T3, ZERO, 0);              // 1558
    addiu(ctx, T3, ZERO, 2);                         // 155C
    bios_sw(ctx, 0x1560u, T3, ZERO, 0);              // 1560
    addiu(ctx, T3, ZERO, 3);                         // 1564
    bios_sw(ctx, 0x1568u, T3, ZERO, 0);              // 1568
    nop(ctx);                                        // 156C
    {
        const u32 t = jr(ctx, RA);                   // 1570
        nop(ctx);                                    // 1574 (delay slot)
        PSX_JUMP_TO(t);
    }
}

// Enables the controller's five interrupt sources.
PSX_BIOS_ROUTINE(00001578, 0x1C) {
    enter_bios(ctx, 0x1578u);
    PSX_KERNEL_BLOCK(0x1578u, 7);
    lui(ctx, T0, 0x1F80);                            // 1578
    addiu(ctx, T1, ZERO, 1);                         // 157C
    sb(ctx, 0x1580u, T1, T0, 0x1800);                // 1580
    addiu(ctx, T2, ZERO, 0x1F);                      // 1584
    sb(ctx, 0x1588u, T2, T0, 0x1802);                // 1588
    {
        const u32 t = jr(ctx, RA);                   // 158C
        nop(ctx);                                    // 1590 (delay slot)
        PSX_JUMP_TO(t);
    }
}

// Driver initialisation: 1 when the controller answered its reset, 0 on an error answer or after 30,000 polls.
PSX_BIOS_ROUTINE(00001594, 0x150) {
    PSX_BIOS_ENTRY(00001594) {
        PSX_RESUME_AT(BFC1F62C);
        PSX_RESUME_AT(BFC1F634);
        PSX_RESUME_AT(BFC1F680);
        PSX_RESUME_AT(BFC1F690);
        PSX_RESUME_AT(BFC1F698);
        PSX_RESUME_AT(BFC1F6A4);
        PSX_RESUME_AT(BFC1F6A8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1594u, 49);
    addiu(ctx, SP, SP, -24);                         // 1594
    bios_sw(ctx, 0x1598u, RA, SP, 0x14);             // 1598
    bios_sw(ctx, 0x159Cu, ZERO, ZERO, 0x5EE4);       // 159C initialisation result
    bios_sw(ctx, 0x15A0u, ZERO, ZERO, 0x5EE8);       // 15A0 reset-retry flag
    addiu(ctx, A0, ZERO, 1);                         // 15A4
    PSX_BIOS_SYSCALL(0x15A8u);                       // 15A8 enter a critical section
    lui(ctx, T0, 0xBF80);                            // 15AC
    addiu(ctx, T1, ZERO, -5);                        // 15B0
    addiu(ctx, T2, ZERO, -9);                        // 15B4
    bios_lw(ctx, 0x15B8u, T3, T0, 0x1074);           // 15B8 I_MASK without the CD-ROM ...
    nop(ctx);                                        // 15BC
    and_(ctx, T3, T3, T1);                           // 15C0
    bios_sw(ctx, 0x15C4u, T3, T0, 0x1074);           // 15C4
    bios_lw(ctx, 0x15C8u, T3, T0, 0x1074);           // 15C8 ... and the DMA interrupt
    nop(ctx);                                        // 15CC
    and_(ctx, T3, T3, T2);                           // 15D0
    bios_sw(ctx, 0x15D4u, T3, T0, 0x1074);           // 15D4
    bios_lw(ctx, 0x15D8u, T3, T0, 0x1070);           // 15D8 pending CD-ROM ...
    nop(ctx);                                        // 15DC
    and_(ctx, T3, T3, T1);                           // 15E0
    bios_sw(ctx, 0x15E4u, T3, T0, 0x1070);           // 15E4
    bios_lw(ctx, 0x15E8u, T3, T0, 0x1070);           // 15E8 ... and DMA interrupts acknowledged
    nop(ctx);                                        // 15EC
    and_(ctx, T3, T3, T2);                           // 15F0
    bios_sw(ctx, 0x15F4u, T3, T0, 0x1070);           // 15F4
    addiu(ctx, T4, ZERO, 1);                         // 15F8
    lui(ctx, AT, 0x0);                               // 15FC
    bios_sw(ctx, 0x1600u, T4, AT, 0x5ED8);           // 1600 CD exception-end flag
    lui(ctx, AT, 0x0);                               // 1604
    bios_sw(ctx, 0x1608u, T4, AT, 0x5EDC);           // 1608 DMA exception-end flag
    lui(ctx, T5, 0x1F80);                            // 160C
    ori(ctx, T6, ZERO, 0x9099);                      // 1610
    bios_sw(ctx, 0x1614u, T6, T5, 0x10F0);           // 1614 DPCR: channels 0, 1 and 3
    bios_lw(ctx, 0x1618u, T6, T5, 0x10F4);           // 1618 DICR
    lui(ctx, T7, 0x8800);                            // 161C
    sll(ctx, T6, T6, 8);                             // 1620
    srl(ctx, T6, T6, 8);                             // 1624
    or_(ctx, T6, T6, T7);                            // 1628 channel 3's flag acknowledged, master enable
    bios_sw(ctx, 0x162Cu, T6, T5, 0x10F4);           // 162C
    ori(ctx, T8, ZERO, 0xFFFF);                      // 1630
    lui(ctx, AT, 0x0);                               // 1634
    bios_sw(ctx, 0x1638u, T8, AT, 0x5F0C);           // 1638 saved state word
    addiu(ctx, T9, ZERO, 0xCCC);                     // 163C
    lui(ctx, AT, 0x0);                               // 1640
    bios_sw(ctx, 0x1644u, T9, AT, 0x5F10);           // 1644 state word: controller reset outstanding
    lui(ctx, AT, 0x0);                               // 1648
    bios_sw(ctx, 0x164Cu, ZERO, AT, 0x5F08);         // 164C reposition flag
    {
        jal(ctx, 0x1650u);                           // 1650 acknowledge routine
        nop(ctx);                                    // 1654 (delay slot)
        PSX_CALL(0x153Cu);
    }
PSX_LABEL(BFC1F62C):
    PSX_KERNEL_BLOCK(0x1658u, 2);
    {
        jal(ctx, 0x1658u);                           // 1658 enable routine
        nop(ctx);                                    // 165C (delay slot)
        PSX_CALL(0x1578u);
    }
PSX_LABEL(BFC1F634):
    PSX_KERNEL_BLOCK(0x1660u, 19);
    lui(ctx, T0, 0xBF80);                            // 1660
    bios_lw(ctx, 0x1664u, T1, T0, 0x1070);           // 1664
    addiu(ctx, T2, ZERO, -5);                        // 1668
    and_(ctx, T1, T1, T2);                           // 166C
    bios_sw(ctx, 0x1670u, T1, T0, 0x1070);           // 1670 I_STAT: CD-ROM acknowledged
    bios_lw(ctx, 0x1674u, T1, T0, 0x1074);           // 1674
    ori(ctx, V1, ZERO, 0x7530);                      // 1678 30,000 polls
    ori(ctx, T1, T1, 0x4);                           // 167C
    bios_sw(ctx, 0x1680u, T1, T0, 0x1074);           // 1680 I_MASK: CD-ROM ...
    bios_lw(ctx, 0x1684u, T1, T0, 0x1074);           // 1684
    nop(ctx);                                        // 1688
    ori(ctx, T1, T1, 0x8);                           // 168C
    bios_sw(ctx, 0x1690u, T1, T0, 0x1074);           // 1690 ... and DMA enabled
    addiu(ctx, A0, ZERO, 2);                         // 1694
    PSX_BIOS_SYSCALL(0x1698u);                       // 1698 leave the critical section
    lui(ctx, T3, 0x1F80);                            // 169C
    sb(ctx, 0x16A0u, ZERO, T3, 0x1800);              // 16A0
    addiu(ctx, T4, ZERO, 0x0A);                      // 16A4
    sb(ctx, 0x16A8u, T4, T3, 0x1801);                // 16A8 initialise
PSX_LABEL(BFC1F680):
    PSX_KERNEL_BLOCK(0x16ACu, 4);
    bios_lw(ctx, 0x16ACu, T6, ZERO, 0x5EE4);         // 16AC initialisation result
    addiu(ctx, T5, ZERO, 1);                         // 16B0
    {
        const bool t = beq(ctx, T6, A0);             // 16B4 2 (the a0 of the SYSCALL): error answer
        move(ctx, V0, ZERO);                         // 16B8 (delay slot)
        PSX_BRANCH_AT(t, BFC1F6A8, 0x16D4u, 0x16BCu);
    }
PSX_LABEL(BFC1F690):
    PSX_KERNEL_BLOCK(0x16BCu, 2);
    {
        const bool t = beq(ctx, T6, T5);             // 16BC 1: the controller answered
        addiu(ctx, V0, ZERO, 1);                     // 16C0 (delay slot)
        PSX_BRANCH_AT(t, BFC1F6A8, 0x16D4u, 0x16C4u);
    }
PSX_LABEL(BFC1F698):
    PSX_KERNEL_BLOCK(0x16C4u, 3);
    addiu(ctx, V1, V1, -1);                          // 16C4
    {
        const bool t = bne(ctx, V1, ZERO);           // 16C8
        nop(ctx);                                    // 16CC (delay slot)
        PSX_BRANCH_AT(t, BFC1F680, 0x16ACu, 0x16D0u);
    }
PSX_LABEL(BFC1F6A4):
    PSX_KERNEL_BLOCK(0x16D0u, 1);
    move(ctx, V0, ZERO);                             // 16D0
PSX_LABEL(BFC1F6A8):
    PSX_KERNEL_BLOCK(0x16D4u, 4);
    bios_lw(ctx, 0x16D4u, RA, SP, 0x14);             // 16D4
    nop(ctx);                                        // 16D8
    {
        const u32 t = jr(ctx, RA);                   // 16DC
        addiu(ctx, SP, SP, 24);                      // 16E0 (delay slot)
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(A, 0x95);
