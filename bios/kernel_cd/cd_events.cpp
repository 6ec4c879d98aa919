// The CD driver's hands on the DMA controller and the kernel's events
// (kernel RAM 0x6F8-0xA13): the two event-clearing routines the command
// routines call before a new command (B(20h) of class 0xF0000003 for each
// spec), the sector transfer (one DMA channel 3 block per data-ready
// answer, pause after the last sector), the controller re-initialisation
// of the error recovery, the command completion and the DMA completion
// check (verifier of the DMA handler record at 0x5EB8).
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Short event clearing: takes back 0x20, 0x80, 0x8000, 0x100, then 0x200 as a tail call.
PSX_BIOS_ROUTINE(000006F8, 0x14) {
    enter_bios(ctx, 0x6F8u);
    PSX_KERNEL_BLOCK(0x6F8u, 5);
    addiu(ctx, SP, SP, -32);                         // 6F8
    addiu(ctx, T1, ZERO, 0x20);                      // 6FC
    bios_sw(ctx, 0x700u, RA, SP, 0x1C);              // 700
    bios_sw(ctx, 0x704u, S1, SP, 0x18);              // 704
    bios_sw(ctx, 0x708u, S0, SP, 0x14);              // 708
    PSX_FALLTHROUGH_BIOS(0x70Cu);
}

PSX_BIOS_ROUTINE(0000070C, 0x68) {
    PSX_BIOS_ENTRY(0000070C) {
        PSX_RESUME_AT(BFC1E6F4);
        PSX_RESUME_AT(BFC1E704);
        PSX_RESUME_AT(BFC1E714);
        PSX_RESUME_AT(BFC1E724);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x70Cu, 5);
    lui(ctx, S1, 0xF000);                            // 70C
    addiu(ctx, S0, ZERO, 0xB0);                      // 710
    addiu(ctx, A0, S1, 3);                           // 714
    {
        const u32 t = jalr(ctx, 0x718u, RA, S0);     // 718 B(20h)(0xF0000003, 0x20)
        addiu(ctx, A1, ZERO, 0x20);                  // 71C (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E6F4):
    PSX_KERNEL_BLOCK(0x720u, 4);
    addiu(ctx, T1, ZERO, 0x20);                      // 720
    addiu(ctx, A0, S1, 3);                           // 724
    {
        const u32 t = jalr(ctx, 0x728u, RA, S0);     // 728 B(20h)(0xF0000003, 0x80)
        addiu(ctx, A1, ZERO, 0x80);                  // 72C (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E704):
    PSX_KERNEL_BLOCK(0x730u, 4);
    addiu(ctx, T1, ZERO, 0x20);                      // 730
    addiu(ctx, A0, S1, 3);                           // 734
    {
        const u32 t = jalr(ctx, 0x738u, RA, S0);     // 738 B(20h)(0xF0000003, 0x8000)
        ori(ctx, A1, ZERO, 0x8000);                  // 73C (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E714):
    PSX_KERNEL_BLOCK(0x740u, 4);
    addiu(ctx, T1, ZERO, 0x20);                      // 740
    addiu(ctx, A0, S1, 3);                           // 744
    {
        const u32 t = jalr(ctx, 0x748u, RA, S0);     // 748 B(20h)(0xF0000003, 0x100)
        addiu(ctx, A1, ZERO, 0x100);                 // 74C (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E724):
    PSX_KERNEL_BLOCK(0x750u, 9);
    addiu(ctx, A0, S1, 3);                           // 750
    bios_lw(ctx, 0x754u, RA, SP, 0x1C);              // 754
    bios_lw(ctx, 0x758u, S1, SP, 0x18);              // 758
    bios_lw(ctx, 0x75Cu, S0, SP, 0x14);              // 75C
    addiu(ctx, T1, ZERO, 0x20);                      // 760
    addiu(ctx, A1, ZERO, 0x200);                     // 764
    addiu(ctx, T9, ZERO, 0xB0);                      // 768
    {
        const u32 t = jr(ctx, T9);                   // 76C B(20h)(0xF0000003, 0x200), returning to the caller
        addiu(ctx, SP, SP, 32);                      // 770 (delay slot)
        PSX_JUMP_TO(t);
    }
}

// Full event clearing: 0x40, 0x10, 0x20, 0x80, 0x8000, 0x100, then 0x200 as a tail call.
PSX_BIOS_ROUTINE(00000774, 0x8C) {
    PSX_BIOS_ENTRY(00000774) {
        PSX_RESUME_AT(BFC1E770);
        PSX_RESUME_AT(BFC1E780);
        PSX_RESUME_AT(BFC1E790);
        PSX_RESUME_AT(BFC1E7A0);
        PSX_RESUME_AT(BFC1E7B0);
        PSX_RESUME_AT(BFC1E7C0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x774u, 10);
    addiu(ctx, SP, SP, -32);                         // 774
    addiu(ctx, T1, ZERO, 0x20);                      // 778
    bios_sw(ctx, 0x77Cu, RA, SP, 0x1C);              // 77C
    bios_sw(ctx, 0x780u, S1, SP, 0x18);              // 780
    bios_sw(ctx, 0x784u, S0, SP, 0x14);              // 784
    lui(ctx, S1, 0xF000);                            // 788
    addiu(ctx, S0, ZERO, 0xB0);                      // 78C
    addiu(ctx, A0, S1, 3);                           // 790
    {
        const u32 t = jalr(ctx, 0x794u, RA, S0);     // 794 B(20h)(0xF0000003, 0x40)
        addiu(ctx, A1, ZERO, 0x40);                  // 798 (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E770):
    PSX_KERNEL_BLOCK(0x79Cu, 4);
    addiu(ctx, T1, ZERO, 0x20);                      // 79C
    addiu(ctx, A0, S1, 3);                           // 7A0
    {
        const u32 t = jalr(ctx, 0x7A4u, RA, S0);     // 7A4 B(20h)(0xF0000003, 0x10)
        addiu(ctx, A1, ZERO, 0x10);                  // 7A8 (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E780):
    PSX_KERNEL_BLOCK(0x7ACu, 4);
    addiu(ctx, T1, ZERO, 0x20);                      // 7AC
    addiu(ctx, A0, S1, 3);                           // 7B0
    {
        const u32 t = jalr(ctx, 0x7B4u, RA, S0);     // 7B4 B(20h)(0xF0000003, 0x20)
        addiu(ctx, A1, ZERO, 0x20);                  // 7B8 (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E790):
    PSX_KERNEL_BLOCK(0x7BCu, 4);
    addiu(ctx, T1, ZERO, 0x20);                      // 7BC
    addiu(ctx, A0, S1, 3);                           // 7C0
    {
        const u32 t = jalr(ctx, 0x7C4u, RA, S0);     // 7C4 B(20h)(0xF0000003, 0x80)
        addiu(ctx, A1, ZERO, 0x80);                  // 7C8 (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E7A0):
    PSX_KERNEL_BLOCK(0x7CCu, 4);
    addiu(ctx, T1, ZERO, 0x20);                      // 7CC
    addiu(ctx, A0, S1, 3);                           // 7D0
    {
        const u32 t = jalr(ctx, 0x7D4u, RA, S0);     // 7D4 B(20h)(0xF0000003, 0x8000)
        ori(ctx, A1, ZERO, 0x8000);                  // 7D8 (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E7B0):
    PSX_KERNEL_BLOCK(0x7DCu, 4);
    addiu(ctx, T1, ZERO, 0x20);                      // 7DC
    addiu(ctx, A0, S1, 3);                           // 7E0
    {
        const u32 t = jalr(ctx, 0x7E4u, RA, S0);     // 7E4 B(20h)(0xF0000003, 0x100)
        addiu(ctx, A1, ZERO, 0x100);                 // 7E8 (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E7C0):
    PSX_KERNEL_BLOCK(0x7ECu, 5);
    addiu(ctx, A0, S1, 3);                           // 7EC
    bios_lw(ctx, 0x7F0u, RA, SP, 0x1C);              // 7F0
    bios_lw(ctx, 0x7F4u, S1, SP, 0x18);              // 7F4
    addiu(ctx, T1, ZERO, 0x20);                      // 7F8
    addiu(ctx, T9, ZERO, 0xB0);                      // 7FC
    PSX_FALLTHROUGH_BIOS(0x800u);
}

PSX_BIOS_ROUTINE(00000800, 0x8) {
    enter_bios(ctx, 0x800u);
    PSX_KERNEL_BLOCK(0x800u, 2);
    bios_lw(ctx, 0x800u, S0, SP, 0x14);              // 800
    addiu(ctx, A1, ZERO, 0x200);                     // 804
    PSX_FALLTHROUGH_BIOS(0x808u);
}

PSX_BIOS_ROUTINE(00000808, 0x8) {
    enter_bios(ctx, 0x808u);
    PSX_KERNEL_BLOCK(0x808u, 2);
    {
        const u32 t = jr(ctx, T9);                   // 808 B(20h)(0xF0000003, 0x200), returning to the caller
        addiu(ctx, SP, SP, 32);                      // 80C (delay slot)
        PSX_JUMP_TO(t);
    }
}

// Sector transfer: one sector by DMA channel 3 into the transfer buffer.
PSX_BIOS_ROUTINE(00000810, 0x4) {
    enter_bios(ctx, 0x810u);
    PSX_KERNEL_BLOCK(0x810u, 1);
    lui(ctx, V1, 0x0);                               // 810
    PSX_FALLTHROUGH_BIOS(0x814u);
}

PSX_BIOS_ROUTINE(00000814, 0x8) {
    enter_bios(ctx, 0x814u);
    PSX_KERNEL_BLOCK(0x814u, 2);
    bios_lw(ctx, 0x814u, V0, V1, 0x5EFC);            // 814 sectors-left counter
    nop(ctx);                                        // 818
    PSX_FALLTHROUGH_BIOS(0x81Cu);
}

PSX_BIOS_ROUTINE(0000081C, 0x4) {
    enter_bios(ctx, 0x81Cu);
    PSX_KERNEL_BLOCK(0x81Cu, 2);
    {
        const bool t = bne(ctx, V0, ZERO);           // 81C a counter of 0 stands for a read without limit
        addiu(ctx, V0, ZERO, -1);                    // 820 (delay slot)
        PSX_JUMP_TO(t ? 0x828u : 0x824u);
    }
}

PSX_BIOS_ROUTINE(00000820, 0x18) {
    PSX_BIOS_ENTRY(00000820) {
        PSX_RESUME_AT(BFC1E7F8);
        PSX_RESUME_AT(BFC1E7FC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x820u, 1);
    addiu(ctx, V0, ZERO, -1);                        // 820
PSX_LABEL(BFC1E7F8):
    PSX_KERNEL_BLOCK(0x824u, 1);
    bios_sw(ctx, 0x824u, V0, V1, 0x5EFC);            // 824
PSX_LABEL(BFC1E7FC):
    PSX_KERNEL_BLOCK(0x828u, 4);
    lui(ctx, A0, 0x1F80);                            // 828
    sb(ctx, 0x82Cu, ZERO, A0, 0x1800);               // 82C index 0
    lbu(ctx, V0, A0, 0x1800);                        // 830 status (not used)
    nop(ctx);                                        // 834
    PSX_FALLTHROUGH_BIOS(0x838u);
}

PSX_BIOS_ROUTINE(00000838, 0x4) {
    enter_bios(ctx, 0x838u);
    PSX_KERNEL_BLOCK(0x838u, 1);
    sb(ctx, 0x838u, ZERO, A0, 0x1803);               // 838 request register cleared
    PSX_FALLTHROUGH_BIOS(0x83Cu);
}

PSX_BIOS_ROUTINE(0000083C, 0x4) {
    enter_bios(ctx, 0x83Cu);
    PSX_KERNEL_BLOCK(0x83Cu, 1);
    lbu(ctx, V0, A0, 0x1803);                        // 83C
    PSX_FALLTHROUGH_BIOS(0x840u);
}

PSX_BIOS_ROUTINE(00000840, 0x20) {
    enter_bios(ctx, 0x840u);
    PSX_KERNEL_BLOCK(0x840u, 8);
    sb(ctx, 0x840u, ZERO, A0, 0x1800);               // 840
    addiu(ctx, V0, ZERO, 0x80);                      // 844
    sb(ctx, 0x848u, V0, A0, 0x1803);                 // 848 request: the sector's data to the data port
    lui(ctx, V0, 0x2);                               // 84C
    ori(ctx, V0, V0, 0x943);                         // 850
    bios_sw(ctx, 0x854u, V0, A0, 0x1018);            // 854 CD-ROM delay
    addiu(ctx, V0, ZERO, 0x132C);                    // 858
    bios_sw(ctx, 0x85Cu, V0, A0, 0x1020);            // 85C common delay
    PSX_FALLTHROUGH_BIOS(0x860u);
}

PSX_BIOS_ROUTINE(00000860, 0x14) {
    enter_bios(ctx, 0x860u);
    PSX_KERNEL_BLOCK(0x860u, 5);
    lui(ctx, A1, 0x0);                               // 860
    bios_lw(ctx, 0x864u, V1, A1, 0x5EFC);            // 864
    lui(ctx, A3, 0x88);                              // 868
    addiu(ctx, V1, V1, -1);                          // 86C
    bios_sw(ctx, 0x870u, V1, A1, 0x5EFC);            // 870 one sector fewer
    PSX_FALLTHROUGH_BIOS(0x874u);
}

PSX_BIOS_ROUTINE(00000874, 0x84) {
    PSX_BIOS_ENTRY(00000874) {
        PSX_RESUME_AT(BFC1E8AC);
        PSX_RESUME_AT(BFC1E8C4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x874u, 25);
    bios_lw(ctx, 0x874u, V0, A0, 0x10F4);            // 874 DICR
    bios_lw(ctx, 0x878u, T1, A1, 0x5EF4);            // 878 transfer buffer pointer
    sll(ctx, V0, V0, 8);                             // 87C
    srl(ctx, V0, V0, 8);                             // 880 flags written as 0
    or_(ctx, V0, V0, A3);                            // 884 channel 3 and master enable
    bios_sw(ctx, 0x888u, V0, A0, 0x10F4);            // 888
    bios_lw(ctx, 0x88Cu, V0, A0, 0x10F0);            // 88C DPCR
    bios_lw(ctx, 0x890u, A2, A1, 0x5F04);            // 890 words per sector
    ori(ctx, V0, V0, 0x8000);                        // 894 channel 3 enabled
    bios_sw(ctx, 0x898u, V0, A0, 0x10F0);            // 898
    bios_sw(ctx, 0x89Cu, T1, A0, 0x10B0);            // 89C MADR
    lui(ctx, V0, 0x1);                               // 8A0
    or_(ctx, V0, A2, V0);                            // 8A4
    bios_sw(ctx, 0x8A8u, V0, A0, 0x10B4);            // 8A8 BCR: one block of a sector
    lui(ctx, V0, 0x1100);                            // 8AC
    bios_sw(ctx, 0x8B0u, V0, A0, 0x10B8);            // 8B0 CHCR: start, device to memory
    lui(ctx, T0, 0x0);                               // 8B4
    bios_lw(ctx, 0x8B8u, A2, T0, 0x5F04);            // 8B8
    bios_lw(ctx, 0x8BCu, A0, T0, 0x5EF4);            // 8BC
    sll(ctx, A2, A2, 2);                             // 8C0
    bios_lw(ctx, 0x8C4u, V1, T0, 0x5EFC);            // 8C4
    addu(ctx, A0, A0, A2);                           // 8C8
    bios_sw(ctx, 0x8CCu, A0, T0, 0x5EF4);            // 8CC buffer advanced by one sector
    {
        const bool t = bne(ctx, V1, ZERO);           // 8D0 sectors remain
        lui(ctx, V0, 0x1F80);                        // 8D4 (delay slot)
        PSX_BRANCH_AT(t, BFC1E8C4, 0x8F0u, 0x8D8u);
    }
PSX_LABEL(BFC1E8AC):
    PSX_KERNEL_BLOCK(0x8D8u, 6);
    sb(ctx, 0x8D8u, ZERO, V0, 0x1800);               // 8D8
    addiu(ctx, V1, ZERO, 9);                         // 8DC
    sb(ctx, 0x8E0u, V1, V0, 0x1801);                 // 8E0 pause after the last sector
    addiu(ctx, V1, ZERO, 0xFFF);                     // 8E4
    bios_sw(ctx, 0x8E8u, V1, T0, 0x5F10);            // 8E8
    move(ctx, V0, ZERO);                             // 8EC
PSX_LABEL(BFC1E8C4):
    PSX_KERNEL_BLOCK(0x8F0u, 2);
    {
        const u32 t = jr(ctx, RA);                   // 8F0
        nop(ctx);                                    // 8F4 (delay slot)
        PSX_JUMP_TO(t);
    }
}

// Controller re-initialisation: command 0x0A, state 0x0DDD, error bytes 0x01/0x80.
PSX_BIOS_ROUTINE(000008F8, 0x50) {
    enter_bios(ctx, 0x8F8u);
    PSX_KERNEL_BLOCK(0x8F8u, 20);
    lui(ctx, V0, 0x1F80);                            // 8F8
    sb(ctx, 0x8FCu, ZERO, V0, 0x1800);               // 8FC
    addiu(ctx, V1, ZERO, 0x0A);                      // 900
    sb(ctx, 0x904u, V1, V0, 0x1801);                 // 904 initialise
    lui(ctx, AT, 0x0);                               // 908
    addiu(ctx, V0, ZERO, 0xDDD);                     // 90C
    bios_sw(ctx, 0x910u, V0, AT, 0x5F10);            // 910
    ori(ctx, V0, ZERO, 0xFFFF);                      // 914
    bios_sw(ctx, 0x918u, V0, AT, 0x5F0C);            // 918
    lui(ctx, AT, 0x0);                               // 91C
    addiu(ctx, V0, ZERO, 1);                         // 920
    sb(ctx, 0x924u, V0, AT, 0x5EED);                 // 924 error status byte
    lui(ctx, AT, 0x0);                               // 928
    addiu(ctx, V0, ZERO, 0x80);                      // 92C
    sb(ctx, 0x930u, V0, AT, 0x5EEC);                 // 930 error code byte
    addiu(ctx, V1, ZERO, 1);                         // 934
    lui(ctx, AT, 0x0);                               // 938
    move(ctx, V0, ZERO);                             // 93C
    {
        const u32 t = jr(ctx, RA);                   // 940
        bios_sw(ctx, 0x944u, V1, AT, 0x5EE8);        // 944 reset-retry flag
        PSX_JUMP_TO(t);
    }
}

// Command completion: state word = saved state word, then B(07h)(0xF0000003, 0x20).
PSX_BIOS_ROUTINE(00000948, 0x30) {
    enter_bios(ctx, 0x948u);
    PSX_KERNEL_BLOCK(0x948u, 12);
    lui(ctx, V0, 0x0);                               // 948
    bios_lw(ctx, 0x94Cu, V0, V0, 0x5F0C);            // 94C
    lui(ctx, AT, 0x0);                               // 950
    ori(ctx, V1, ZERO, 0xFFFF);                      // 954
    bios_sw(ctx, 0x958u, V0, AT, 0x5F10);            // 958
    bios_sw(ctx, 0x95Cu, V1, AT, 0x5F0C);            // 95C
    lui(ctx, A0, 0xF000);                            // 960
    ori(ctx, A0, A0, 0x3);                           // 964
    addiu(ctx, A1, ZERO, 0x20);                      // 968
    addiu(ctx, T9, ZERO, 0xB0);                      // 96C
    {
        const u32 t = jr(ctx, T9);                   // 970 B(07h), returning to the caller
        addiu(ctx, T1, ZERO, 7);                     // 974 (delay slot)
        PSX_JUMP_TO(t);
    }
}

// DMA completion check: counts DMA interrupts, 0x10 after the last.
PSX_BIOS_ROUTINE(00000978, 0x9C) {
    PSX_BIOS_ENTRY(00000978) {
        PSX_RESUME_AT(BFC1E964);
        PSX_RESUME_AT(BFC1E978);
        PSX_RESUME_AT(BFC1E9AC);
        PSX_RESUME_AT(BFC1E9CC);
        PSX_RESUME_AT(BFC1E9DC);
        PSX_RESUME_AT(BFC1E9E0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x978u, 6);
    lui(ctx, V1, 0xBF80);                            // 978
    bios_lw(ctx, 0x97Cu, V0, V1, 0x1074);            // 97C I_MASK
    nop(ctx);                                        // 980
    andi(ctx, V0, V0, 0x8);                          // 984
    {
        const bool t = beq(ctx, V0, ZERO);           // 988
        nop(ctx);                                    // 98C (delay slot)
        PSX_BRANCH_AT(t, BFC1E9E0, 0xA0Cu, 0x990u);
    }
PSX_LABEL(BFC1E964):
    PSX_KERNEL_BLOCK(0x990u, 5);
    bios_lw(ctx, 0x990u, V0, V1, 0x1070);            // 990 I_STAT
    nop(ctx);                                        // 994
    andi(ctx, V0, V0, 0x8);                          // 998
    {
        const bool t = beq(ctx, V0, ZERO);           // 99C
        nop(ctx);                                    // 9A0 (delay slot)
        PSX_BRANCH_AT(t, BFC1E9E0, 0xA0Cu, 0x9A4u);
    }
PSX_LABEL(BFC1E978):
    PSX_KERNEL_BLOCK(0x9A4u, 13);
    lui(ctx, A0, 0x1F80);                            // 9A4
    bios_lw(ctx, 0x9A8u, V0, A0, 0x10F4);            // 9A8 DICR
    lui(ctx, V1, 0x8800);                            // 9AC
    sll(ctx, V0, V0, 8);                             // 9B0
    srl(ctx, V0, V0, 8);                             // 9B4
    or_(ctx, V0, V0, V1);                            // 9B8 channel 3's flag acknowledged
    bios_sw(ctx, 0x9BCu, V0, A0, 0x10F4);            // 9BC
    lui(ctx, A0, 0x0);                               // 9C0
    bios_lw(ctx, 0x9C4u, V1, A0, 0x5EF8);            // 9C4
    nop(ctx);                                        // 9C8
    addiu(ctx, V1, V1, -1);                          // 9CC
    {
        const bool t = bne(ctx, V1, ZERO);           // 9D0
        bios_sw(ctx, 0x9D4u, V1, A0, 0x5EF8);        // 9D4 DMA countdown (delay slot)
        PSX_BRANCH_AT(t, BFC1E9DC, 0xA08u, 0x9D8u);
    }
PSX_LABEL(BFC1E9AC):
    PSX_KERNEL_BLOCK(0x9D8u, 8);
    addiu(ctx, SP, SP, -24);                         // 9D8
    bios_sw(ctx, 0x9DCu, RA, SP, 0x14);              // 9DC
    lui(ctx, A0, 0xF000);                            // 9E0
    ori(ctx, A0, A0, 0x3);                           // 9E4
    addiu(ctx, A1, ZERO, 0x10);                      // 9E8
    addiu(ctx, V0, ZERO, 0xB0);                      // 9EC
    {
        const u32 t = jalr(ctx, 0x9F0u, RA, V0);     // 9F0 B(07h)(0xF0000003, 0x10)
        addiu(ctx, T1, ZERO, 7);                     // 9F4 (delay slot)
        PSX_CALL(t);
    }
PSX_LABEL(BFC1E9CC):
    PSX_KERNEL_BLOCK(0x9F8u, 4);
    bios_lw(ctx, 0x9F8u, RA, SP, 0x14);              // 9F8
    addiu(ctx, SP, SP, 24);                          // 9FC
    {
        j(ctx);                                      // A00
        nop(ctx);                                    // A04 (delay slot)
        PSX_GOTO_AT(BFC1E9DC, 0xA08u);
    }
PSX_LABEL(BFC1E9DC):
    PSX_KERNEL_BLOCK(0xA08u, 1);
    addiu(ctx, V0, ZERO, 1);                         // A08
PSX_LABEL(BFC1E9E0):
    PSX_KERNEL_BLOCK(0xA0Cu, 2);
    {
        const u32 t = jr(ctx, RA);                   // A0C
        nop(ctx);                                    // A10 (delay slot)
        PSX_JUMP_TO(t);
    }
}
