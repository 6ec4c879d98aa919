// The CD driver's read sequencing and error recovery (kernel RAM
// 0xF60-0x12BB, inside the interrupt frame): the track-position loop
// (answers to commands 0x13 and 0x14, a table of track starts from guest
// address 0, kept to tracks 0 to 42), command completion, the controller
// re-initialisation, the reposition mark, the read command issue after a
// read's set mode (0x06, or 0x1B with mode bit 8), the data-end handler
// and the error handler with its one-reset recovery.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Answer to command 0x14: the track's start, then the next track.
PSX_BIOS_ROUTINE(00000F60, 0x90) {
    PSX_BIOS_ENTRY(00000F60) {
        PSX_RESUME_AT(BFC1EF74);
        PSX_RESUME_AT(BFC1EF88);
        PSX_RESUME_AT(BFC1EFA8);
        PSX_RESUME_AT(BFC1EFAC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0xF60u, 16);
    lbu(ctx, T0, V1, 0x5EE3);                        // F60 t: track t - 1 was asked for
    lui(ctx, A0, 0x1F80);                            // F64
    sll(ctx, T1, T0, 1);                             // F68
    addu(ctx, T1, T1, T0);                           // F6C
    lbu(ctx, A2, A0, 0x1801);                        // F70 minute
    lbu(ctx, A3, A0, 0x1801);                        // F74 second
    sb(ctx, 0xF78u, A2, T1, -0x3);                   // F78
    sb(ctx, 0xF7Cu, A3, T1, -0x2);                   // F7C
    lbu(ctx, T3, V1, 0x5EE2);                        // F80 last track
    nop(ctx);                                        // F84
    sltu(ctx, T4, T3, T0);                           // F88
    sltiu(ctx, T5, T0, 43);                          // F8C
    xori(ctx, T5, T5, 0x1);                          // F90
    or_(ctx, T4, T4, T5);                            // F94 past the last track, or past the table's end
    {
        const bool t = bne(ctx, T4, ZERO);           // F98 done: idle, 0x20
        nop(ctx);                                    // F9C (delay slot)
        PSX_BRANCH_OUT(t, 0xD08u, 0xFA0u);
    }
PSX_LABEL(BFC1EF74):
    PSX_KERNEL_BLOCK(0xFA0u, 5);
    lbu(ctx, T5, A0, 0x1800);                        // FA0 status
    nop(ctx);                                        // FA4
    andi(ctx, T5, T5, 0x10);                         // FA8
    {
        const bool t = beq(ctx, T5, ZERO);           // FAC parameter FIFO full: re-initialisation
        nop(ctx);                                    // FB0 (delay slot)
        PSX_BRANCH_OUT(t, 0x1070u, 0xFB4u);
    }
PSX_LABEL(BFC1EF88):
    PSX_KERNEL_BLOCK(0xFB4u, 8);
    sb(ctx, 0xFB4u, ZERO, A0, 0x1800);               // FB4
    addiu(ctx, T6, T0, 1);                           // FB8
    sb(ctx, 0xFBCu, T6, V1, 0x5EE3);                 // FBC
    addiu(ctx, T7, ZERO, 10);                        // FC0
    divu(ctx, T0, T7);                               // FC4
    nop(ctx);                                        // FC8
    {
        const bool t = bne(ctx, T7, ZERO);           // FCC
        nop(ctx);                                    // FD0 (delay slot)
        PSX_BRANCH_AT(t, BFC1EFAC, 0xFD8u, 0xFD4u);
    }
PSX_LABEL(BFC1EFA8):
    PSX_KERNEL_BLOCK(0xFD4u, 1);
    break_bios(ctx, 0xFD4u, 7);                      // FD4
PSX_LABEL(BFC1EFAC):
    PSX_KERNEL_BLOCK(0xFD8u, 6);
    mflo(ctx, T8);                                   // FD8
    mfhi(ctx, T9);                                   // FDC
    sll(ctx, T8, T8, 4);                             // FE0
    addu(ctx, T8, T8, T9);                           // FE4 t in BCD
    sb(ctx, 0xFE8u, T8, A0, 0x1802);                 // FE8
    addiu(ctx, V0, ZERO, 0x14);                      // FEC
    PSX_FALLTHROUGH_BIOS(0xFF0u);
}

PSX_BIOS_ROUTINE(00000FF0, 0x8) {
    enter_bios(ctx, 0xFF0u);
    PSX_KERNEL_BLOCK(0xFF0u, 2);
    {
        j(ctx);                                      // FF0
        bios_sw(ctx, 0xFF4u, V0, V1, 0x5F10);        // FF4 (delay slot)
        PSX_JUMP_TO(0xD74u);
    }
}

// Case with no defined continuation: one answer byte, then the trap.
PSX_BIOS_ROUTINE(00000FF8, 0x8) {
    enter_bios(ctx, 0xFF8u);
    PSX_KERNEL_BLOCK(0xFF8u, 2);
    lui(ctx, A0, 0x1F80);                            // FF8
    lbu(ctx, V0, A0, 0x1801);                        // FFC
    PSX_FALLTHROUGH_BIOS(0x1000u);
}

PSX_BIOS_ROUTINE(00001000, 0x4) {
    enter_bios(ctx, 0x1000u);
    PSX_KERNEL_BLOCK(0x1000u, 1);
    sb(ctx, 0x1000u, ZERO, ZERO, 0);                 // 1000
    PSX_FALLTHROUGH_BIOS(0x1004u);
}

PSX_BIOS_ROUTINE(00001004, 0x4) {
    enter_bios(ctx, 0x1004u);
    PSX_KERNEL_BLOCK(0x1004u, 1);
    break_bios(ctx, 0x1004u, 0);                     // 1004
}

// Answer to command 0x13: first and last track, then command 0x14 for the first.
PSX_BIOS_ROUTINE(00001008, 0x8) {
    enter_bios(ctx, 0x1008u);
    PSX_KERNEL_BLOCK(0x1008u, 2);
    lui(ctx, A0, 0x1F80);                            // 1008
    lbu(ctx, T0, A0, 0x1801);                        // 100C first track, BCD
    PSX_FALLTHROUGH_BIOS(0x1010u);
}

PSX_BIOS_ROUTINE(00001010, 0x8) {
    enter_bios(ctx, 0x1010u);
    PSX_KERNEL_BLOCK(0x1010u, 2);
    srl(ctx, T1, T0, 4);                             // 1010
    sll(ctx, T2, T1, 2);                             // 1014
    PSX_FALLTHROUGH_BIOS(0x1018u);
}

PSX_BIOS_ROUTINE(00001018, 0x4) {
    enter_bios(ctx, 0x1018u);
    PSX_KERNEL_BLOCK(0x1018u, 1);
    addu(ctx, T1, T2, T1);                           // 1018
    PSX_FALLTHROUGH_BIOS(0x101Cu);
}

PSX_BIOS_ROUTINE(0000101C, 0x4) {
    enter_bios(ctx, 0x101Cu);
    PSX_KERNEL_BLOCK(0x101Cu, 1);
    sll(ctx, T1, T1, 1);                             // 101C
    PSX_FALLTHROUGH_BIOS(0x1020u);
}

PSX_BIOS_ROUTINE(00001020, 0x10) {
    enter_bios(ctx, 0x1020u);
    PSX_KERNEL_BLOCK(0x1020u, 4);
    andi(ctx, T2, T0, 0xF);                          // 1020
    addu(ctx, T1, T1, T2);                           // 1024
    sb(ctx, 0x1028u, T1, V1, 0x5EE1);                // 1028
    lbu(ctx, T3, A0, 0x1801);                        // 102C last track, BCD
    PSX_FALLTHROUGH_BIOS(0x1030u);
}

PSX_BIOS_ROUTINE(00001030, 0xC) {
    enter_bios(ctx, 0x1030u);
    PSX_KERNEL_BLOCK(0x1030u, 3);
    srl(ctx, T4, T3, 4);                             // 1030
    sll(ctx, T5, T4, 2);                             // 1034
    addu(ctx, T4, T5, T4);                           // 1038
    PSX_FALLTHROUGH_BIOS(0x103Cu);
}

PSX_BIOS_ROUTINE(0000103C, 0x4) {
    enter_bios(ctx, 0x103Cu);
    PSX_KERNEL_BLOCK(0x103Cu, 1);
    sll(ctx, T4, T4, 1);                             // 103C
    PSX_FALLTHROUGH_BIOS(0x1040u);
}

PSX_BIOS_ROUTINE(00001040, 0x20) {
    enter_bios(ctx, 0x1040u);
    PSX_KERNEL_BLOCK(0x1040u, 8);
    andi(ctx, T5, T3, 0xF);                          // 1040
    addu(ctx, T4, T4, T5);                           // 1044
    sb(ctx, 0x1048u, T4, V1, 0x5EE2);                // 1048
    lbu(ctx, T7, A0, 0x1800);                        // 104C status
    sltiu(ctx, T6, T1, 43);                          // 1050
    sll(ctx, T6, T6, 4);                             // 1054
    and_(ctx, T7, T7, T6);                           // 1058 a first track past the table's end counts as not ready
    nop(ctx);                                        // 105C
    PSX_FALLTHROUGH_BIOS(0x1060u);
}

PSX_BIOS_ROUTINE(00001060, 0x90) {
    PSX_BIOS_ENTRY(00001060) {
        PSX_RESUME_AT(BFC1F040);
        PSX_RESUME_AT(BFC1F044);
        PSX_RESUME_AT(BFC1F04C);
        PSX_RESUME_AT(BFC1F054);
        PSX_RESUME_AT(BFC1F07C);
        PSX_RESUME_AT(BFC1F084);
        PSX_RESUME_AT(BFC1F08C);
        PSX_RESUME_AT(BFC1F098);
        PSX_RESUME_AT(BFC1F0B4);
        PSX_RESUME_AT(BFC1F0BC);
        PSX_RESUME_AT(BFC1F0C0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1060u, 3);
    andi(ctx, T7, T7, 0x10);                         // 1060
    {
        const bool t = bne(ctx, T7, ZERO);           // 1064
        nop(ctx);                                    // 1068 (delay slot)
        PSX_BRANCH_AT(t, BFC1F054, 0x1080u, 0x106Cu);
    }
PSX_LABEL(BFC1F040):
    PSX_KERNEL_BLOCK(0x106Cu, 1);
    sb(ctx, 0x106Cu, T1, V1, 0x5EE3);                // 106C
PSX_LABEL(BFC1F044):
    PSX_KERNEL_BLOCK(0x1070u, 2);
    {
        jal(ctx, 0x1070u);                           // 1070 re-initialisation
        nop(ctx);                                    // 1074 (delay slot)
        PSX_CALL(0x8F8u);
    }
PSX_LABEL(BFC1F04C):
    PSX_KERNEL_BLOCK(0x1078u, 2);
    {
        j(ctx);                                      // 1078
        nop(ctx);                                    // 107C (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
PSX_LABEL(BFC1F054):
    PSX_KERNEL_BLOCK(0x1080u, 8);
    sb(ctx, 0x1080u, ZERO, A0, 0x1800);              // 1080
    addiu(ctx, T8, T1, 1);                           // 1084
    sb(ctx, 0x1088u, T8, V1, 0x5EE3);                // 1088
    sb(ctx, 0x108Cu, T0, A0, 0x1802);                // 108C the first track as received
    addiu(ctx, V0, ZERO, 0x14);                      // 1090
    bios_sw(ctx, 0x1094u, V0, V1, 0x5F10);           // 1094
    {
        j(ctx);                                      // 1098
        nop(ctx);                                    // 109C (delay slot)
        PSX_JUMP_TO(0xD74u);
    }
    PSX_KERNEL_BLOCK(0x10A0u, 2);
    nop(ctx);                                        // 10A0
    nop(ctx);                                        // 10A4
PSX_LABEL(BFC1F07C):
    PSX_KERNEL_BLOCK(0x10A8u, 2);
    {
        jal(ctx, 0x10A8u);                           // 10A8 command completion
        nop(ctx);                                    // 10AC (delay slot)
        PSX_CALL(0x948u);
    }
PSX_LABEL(BFC1F084):
    PSX_KERNEL_BLOCK(0x10B0u, 2);
    {
        j(ctx);                                      // 10B0
        nop(ctx);                                    // 10B4 (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
PSX_LABEL(BFC1F08C):
    PSX_KERNEL_BLOCK(0x10B8u, 2);
    {
        j(ctx);                                      // 10B8
        bios_sw(ctx, 0x10BCu, A3, V1, 0x5F08);       // 10BC reposition flag
        PSX_JUMP_TO(0xC00u);
    }
    PSX_KERNEL_BLOCK(0x10C0u, 1);
    nop(ctx);                                        // 10C0
PSX_LABEL(BFC1F098):
    PSX_KERNEL_BLOCK(0x10C4u, 7);
    sb(ctx, 0x10C4u, ZERO, A0, 0x1800);              // 10C4
    bios_lw(ctx, 0x10C8u, T0, V1, 0x5EF0);           // 10C8 read mode word
    bios_lw(ctx, 0x10CCu, T1, V1, 0x5F10);           // 10CC
    andi(ctx, T0, T0, 0x100);                        // 10D0
    addiu(ctx, T2, ZERO, 0xFE);                      // 10D4
    {
        const bool t = bne(ctx, T0, ZERO);           // 10D8
        xor_(ctx, T3, T1, T2);                       // 10DC (delay slot)
        PSX_BRANCH_OUT(t, 0x1100u, 0x10E0u);
    }
PSX_LABEL(BFC1F0B4):
    PSX_KERNEL_BLOCK(0x10E0u, 2);
    {
        const bool t = beq(ctx, T3, ZERO);           // 10E0
        addiu(ctx, V0, ZERO, 0xF6);                  // 10E4 (delay slot)
        PSX_BRANCH_AT(t, BFC1F0C0, 0x10ECu, 0x10E8u);
    }
PSX_LABEL(BFC1F0BC):
    PSX_KERNEL_BLOCK(0x10E8u, 1);
    addiu(ctx, V0, ZERO, 0xE6);                      // 10E8
PSX_LABEL(BFC1F0C0):
    PSX_KERNEL_BLOCK(0x10ECu, 1);
    bios_sw(ctx, 0x10ECu, V0, V1, 0x5F10);           // 10EC
    PSX_FALLTHROUGH_BIOS(0x10F0u);
}

PSX_BIOS_ROUTINE(000010F0, 0x38) {
    PSX_BIOS_ENTRY(000010F0) {
        PSX_RESUME_AT(BFC1F0CC);
        PSX_RESUME_AT(BFC1F0D4);
        PSX_RESUME_AT(BFC1F0DC);
        PSX_RESUME_AT(BFC1F0E0);
        PSX_RESUME_AT(BFC1F0F0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x10F0u, 2);
    addiu(ctx, T4, ZERO, 6);                         // 10F0
    sb(ctx, 0x10F4u, T4, A0, 0x1801);                // 10F4 read command 0x06
PSX_LABEL(BFC1F0CC):
    PSX_KERNEL_BLOCK(0x10F8u, 2);
    {
        j(ctx);                                      // 10F8
        nop(ctx);                                    // 10FC (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
PSX_LABEL(BFC1F0D4):
    PSX_KERNEL_BLOCK(0x1100u, 2);
    {
        const bool t = beq(ctx, T3, ZERO);           // 1100
        addiu(ctx, V0, ZERO, 0xFB);                  // 1104 (delay slot)
        PSX_BRANCH_AT(t, BFC1F0E0, 0x110Cu, 0x1108u);
    }
PSX_LABEL(BFC1F0DC):
    PSX_KERNEL_BLOCK(0x1108u, 1);
    addiu(ctx, V0, ZERO, 0xEB);                      // 1108
PSX_LABEL(BFC1F0E0):
    PSX_KERNEL_BLOCK(0x110Cu, 4);
    bios_sw(ctx, 0x110Cu, V0, V1, 0x5F10);           // 110C
    addiu(ctx, T4, ZERO, 0x1B);                      // 1110
    {
        j(ctx);                                      // 1114
        sb(ctx, 0x1118u, T4, A0, 0x1801);            // 1118 read command 0x1B
        PSX_JUMP_TO(0xC00u);
    }
PSX_LABEL(BFC1F0F0):
    // State 0x0F14: no defined continuation.
    PSX_KERNEL_BLOCK(0x111Cu, 3);
    lbu(ctx, T0, A0, 0x1801);                        // 111C
    sb(ctx, 0x1120u, ZERO, ZERO, 0);                 // 1120
    break_bios(ctx, 0x1124u, 0);                     // 1124
}

// Data-end handler. P = saved state word (s1), S = state word (s0).
PSX_BIOS_ROUTINE(00001128, 0xF4) {
    PSX_BIOS_ENTRY(00001128) {
        PSX_RESUME_AT(BFC1F110);
        PSX_RESUME_AT(BFC1F11C);
        PSX_RESUME_AT(BFC1F12C);
        PSX_RESUME_AT(BFC1F134);
        PSX_RESUME_AT(BFC1F148);
        PSX_RESUME_AT(BFC1F15C);
        PSX_RESUME_AT(BFC1F16C);
        PSX_RESUME_AT(BFC1F174);
        PSX_RESUME_AT(BFC1F17C);
        PSX_RESUME_AT(BFC1F18C);
        PSX_RESUME_AT(BFC1F194);
        PSX_RESUME_AT(BFC1F19C);
        PSX_RESUME_AT(BFC1F1AC);
        PSX_RESUME_AT(BFC1F1C0);
        PSX_RESUME_AT(BFC1F1CC);
        PSX_RESUME_AT(BFC1F1D4);
        PSX_RESUME_AT(BFC1F1DC);
        PSX_RESUME_AT(BFC1F1E4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1128u, 5);
    lui(ctx, V1, 0x0);                               // 1128
    bios_lw(ctx, 0x112Cu, S1, V1, 0x5F0C);           // 112C
    addiu(ctx, T0, ZERO, 0xF6);                      // 1130
    {
        const bool t = beq(ctx, S1, T0);             // 1134
        addiu(ctx, T1, ZERO, 0xFB);                  // 1138 (delay slot)
        PSX_BRANCH_AT(t, BFC1F134, 0x1160u, 0x113Cu);
    }
PSX_LABEL(BFC1F110):
    PSX_KERNEL_BLOCK(0x113Cu, 3);
    bios_lw(ctx, 0x113Cu, S0, V1, 0x5F10);           // 113C
    {
        const bool t = beq(ctx, S1, T1);             // 1140
        nop(ctx);                                    // 1144 (delay slot)
        PSX_BRANCH_AT(t, BFC1F134, 0x1160u, 0x1148u);
    }
PSX_LABEL(BFC1F11C):
    PSX_KERNEL_BLOCK(0x1148u, 4);
    nop(ctx);                                        // 1148
    nop(ctx);                                        // 114C
    {
        const bool t = beq(ctx, S0, T0);             // 1150
        ori(ctx, T2, ZERO, 0xFFFF);                  // 1154 (delay slot)
        PSX_BRANCH_AT(t, BFC1F134, 0x1160u, 0x1158u);
    }
PSX_LABEL(BFC1F12C):
    PSX_KERNEL_BLOCK(0x1158u, 2);
    {
        const bool t = bne(ctx, S0, T1);             // 1158 no read begun from a set mode command
        addiu(ctx, T5, ZERO, 0xE6);                  // 115C (delay slot)
        PSX_BRANCH_AT(t, BFC1F1D4, 0x1200u, 0x1160u);
    }
PSX_LABEL(BFC1F134):
    // A read begun from a set mode command.
    PSX_KERNEL_BLOCK(0x1160u, 5);
    bios_lw(ctx, 0x1160u, T2, V1, 0x5EF8);           // 1160 DMA countdown
    nop(ctx);                                        // 1164
    nop(ctx);                                        // 1168
    {
        const bool t = blez(ctx, T2);                // 116C
        nop(ctx);                                    // 1170 (delay slot)
        PSX_BRANCH_AT(t, BFC1F15C, 0x1188u, 0x1174u);
    }
PSX_LABEL(BFC1F148):
    PSX_KERNEL_BLOCK(0x1174u, 5);
    lui(ctx, A0, 0xF000);                            // 1174
    ori(ctx, A0, A0, 0x3);                           // 1178
    addiu(ctx, A1, ZERO, 0x80);                      // 117C
    {
        jal(ctx, 0x1180u);                           // 1180 B(07h)(0xF0000003, 0x80): sectors were still outstanding
        addiu(ctx, T1, ZERO, 7);                     // 1184 (delay slot)
        PSX_CALL(0xB0u);
    }
PSX_LABEL(BFC1F15C):
    PSX_KERNEL_BLOCK(0x1188u, 4);
    lui(ctx, V1, 0x0);                               // 1188
    bios_lw(ctx, 0x118Cu, S0, V1, 0x5F10);           // 118C S again
    ori(ctx, T2, ZERO, 0xFFFF);                      // 1190
    xori(ctx, T3, S0, 0xF6);                         // 1194
PSX_LABEL(BFC1F16C):
    PSX_KERNEL_BLOCK(0x1198u, 2);
    {
        const bool t = beq(ctx, T3, ZERO);           // 1198
        xori(ctx, T4, S0, 0xFB);                     // 119C (delay slot)
        PSX_BRANCH_AT(t, BFC1F17C, 0x11A8u, 0x11A0u);
    }
PSX_LABEL(BFC1F174):
    PSX_KERNEL_BLOCK(0x11A0u, 2);
    {
        const bool t = bne(ctx, T4, ZERO);           // 11A0 the read was the saved one
        nop(ctx);                                    // 11A4 (delay slot)
        PSX_BRANCH_AT(t, BFC1F1CC, 0x11F8u, 0x11A8u);
    }
PSX_LABEL(BFC1F17C):
    PSX_KERNEL_BLOCK(0x11A8u, 4);
    bios_sw(ctx, 0x11A8u, T2, V1, 0x5F10);           // 11A8 the running read ends: idle
    move(ctx, S0, T2);                               // 11AC
    bios_lw(ctx, 0x11B0u, S1, V1, 0x5F0C);           // 11B0
    addiu(ctx, T5, ZERO, 0xE6);                      // 11B4
PSX_LABEL(BFC1F18C):
    // A read put aside by a position command is dropped (P again).
    PSX_KERNEL_BLOCK(0x11B8u, 2);
    {
        const bool t = beq(ctx, S1, T5);             // 11B8
        addiu(ctx, T6, ZERO, 0xEB);                  // 11BC (delay slot)
        PSX_BRANCH_AT(t, BFC1F1CC, 0x11F8u, 0x11C0u);
    }
PSX_LABEL(BFC1F194):
    PSX_KERNEL_BLOCK(0x11C0u, 2);
    {
        const bool t = beq(ctx, S1, T6);             // 11C0
        addiu(ctx, T7, S0, -3);                      // 11C4 (delay slot)
        PSX_BRANCH_AT(t, BFC1F1CC, 0x11F8u, 0x11C8u);
    }
PSX_LABEL(BFC1F19C):
    // States 3 to 5 end with 0x80.
    PSX_KERNEL_BLOCK(0x11C8u, 4);
    sltiu(ctx, T7, T7, 3);                           // 11C8
    nop(ctx);                                        // 11CC
    {
        const bool t = beq(ctx, T7, ZERO);           // 11D0 0x200
        nop(ctx);                                    // 11D4 (delay slot)
        PSX_BRANCH_OUT(t, 0xBE0u, 0x11D8u);
    }
PSX_LABEL(BFC1F1AC):
    PSX_KERNEL_BLOCK(0x11D8u, 5);
    lui(ctx, A0, 0xF000);                            // 11D8
    ori(ctx, A0, A0, 0x3);                           // 11DC
    addiu(ctx, A1, ZERO, 0x80);                      // 11E0
    {
        jal(ctx, 0x11E4u);                           // 11E4 B(07h)(0xF0000003, 0x80)
        addiu(ctx, T1, ZERO, 7);                     // 11E8 (delay slot)
        PSX_CALL(0xB0u);
    }
PSX_LABEL(BFC1F1C0):
    PSX_KERNEL_BLOCK(0x11ECu, 3);
    ori(ctx, T2, ZERO, 0xFFFF);                      // 11EC
    {
        j(ctx);                                      // 11F0
        bios_sw(ctx, 0x11F4u, T2, ZERO, 0x5F10);     // 11F4 (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
PSX_LABEL(BFC1F1CC):
    // The saved state word to idle, then the state word's test again.
    PSX_KERNEL_BLOCK(0x11F8u, 2);
    bios_sw(ctx, 0x11F8u, T2, V1, 0x5F0C);           // 11F8
    addiu(ctx, T5, ZERO, 0xE6);                      // 11FC
PSX_LABEL(BFC1F1D4):
    PSX_KERNEL_BLOCK(0x1200u, 2);
    {
        const bool t = beq(ctx, S0, T5);             // 1200
        addiu(ctx, T6, ZERO, 0xEB);                  // 1204 (delay slot)
        PSX_BRANCH_AT(t, BFC1F1E4, 0x1210u, 0x1208u);
    }
PSX_LABEL(BFC1F1DC):
    PSX_KERNEL_BLOCK(0x1208u, 2);
    {
        const bool t = bne(ctx, S0, T6);             // 1208
        bios_lw(ctx, 0x120Cu, S1, V1, 0x5F0C);       // 120C (delay slot)
        PSX_BRANCH_AT(t, BFC1F18C, 0x11B8u, 0x1210u);
    }
PSX_LABEL(BFC1F1E4):
    PSX_KERNEL_BLOCK(0x1210u, 3);
    bios_sw(ctx, 0x1210u, T2, V1, 0x5F10);           // 1210 a read without transfer ends: idle
    {
        j(ctx);                                      // 1214 0x200
        nop(ctx);                                    // 1218 (delay slot)
        PSX_JUMP_TO(0xBE0u);
    }
}

// Error handler; its last two words are the entry's no-frame exits.
PSX_BIOS_ROUTINE(0000121C, 0xA0) {
    PSX_BIOS_ENTRY(0000121C) {
        PSX_RESUME_AT(BFC1F220);
        PSX_RESUME_AT(BFC1F228);
        PSX_RESUME_AT(BFC1F238);
        PSX_RESUME_AT(BFC1F260);
        PSX_RESUME_AT(BFC1F268);
        PSX_RESUME_AT(BFC1F274);
        PSX_RESUME_AT(BFC1F284);
        PSX_RESUME_AT(BFC1F288);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x121Cu, 12);
    lui(ctx, A0, 0x1F80);                            // 121C
    lbu(ctx, T0, A0, 0x1801);                        // 1220
    lbu(ctx, T1, A0, 0x1801);                        // 1224
    lui(ctx, V1, 0x0);                               // 1228
    sb(ctx, 0x122Cu, T0, V1, 0x5EED);                // 122C error status byte
    sb(ctx, 0x1230u, T1, V1, 0x5EEC);                // 1230 error code byte
    bios_lw(ctx, 0x1234u, T2, V1, 0x5F10);           // 1234
    addiu(ctx, T3, ZERO, 0x1A);                      // 1238
    ori(ctx, T4, ZERO, 0xCCC);                       // 123C
    bios_lw(ctx, 0x1240u, T5, V1, 0x5EE8);           // 1240 reset-retry flag
    {
        const bool t = beq(ctx, T2, T3);             // 1244
        nop(ctx);                                    // 1248 (delay slot)
        PSX_BRANCH_AT(t, BFC1F260, 0x128Cu, 0x124Cu);
    }
PSX_LABEL(BFC1F220):
    PSX_KERNEL_BLOCK(0x124Cu, 2);
    {
        const bool t = beq(ctx, T2, T4);             // 124C the initialisation's reset failed
        ori(ctx, T6, ZERO, 0xFFFF);                  // 1250 (delay slot)
        PSX_BRANCH_AT(t, BFC1F268, 0x1294u, 0x1254u);
    }
PSX_LABEL(BFC1F228):
    PSX_KERNEL_BLOCK(0x1254u, 4);
    addiu(ctx, T7, ZERO, 1);                         // 1254
    nop(ctx);                                        // 1258
    {
        const bool t = bne(ctx, T5, ZERO);           // 125C an error during the recovery reset
        nop(ctx);                                    // 1260 (delay slot)
        PSX_BRANCH_AT(t, BFC1F274, 0x12A0u, 0x1264u);
    }
PSX_LABEL(BFC1F238):
    PSX_KERNEL_BLOCK(0x1264u, 8);
    bios_sw(ctx, 0x1264u, T7, V1, 0x5EE8);           // 1264
    bios_sw(ctx, 0x1268u, T6, V1, 0x5F0C);           // 1268
    sb(ctx, 0x126Cu, ZERO, A0, 0x1800);              // 126C
    addiu(ctx, T8, ZERO, 0x0A);                      // 1270
    sb(ctx, 0x1274u, T8, A0, 0x1801);                // 1274 the recovery reset
    addiu(ctx, T9, ZERO, 0xDDD);                     // 1278
    {
        j(ctx);                                      // 127C
        bios_sw(ctx, 0x1280u, T9, V1, 0x5F10);       // 1280 (delay slot)
        PSX_JUMP_TO(0xC00u);
    }
    PSX_KERNEL_BLOCK(0x1284u, 2);
    nop(ctx);                                        // 1284
    nop(ctx);                                        // 1288
PSX_LABEL(BFC1F260):
    // State 0x1A: no defined continuation.
    PSX_KERNEL_BLOCK(0x128Cu, 2);
    sb(ctx, 0x128Cu, ZERO, ZERO, 0);                 // 128C
    break_bios(ctx, 0x1290u, 0);                     // 1290
PSX_LABEL(BFC1F268):
    PSX_KERNEL_BLOCK(0x1294u, 3);
    addiu(ctx, V1, ZERO, 2);                         // 1294
    {
        j(ctx);                                      // 1298 initialisation result 2
        move(ctx, V0, ZERO);                         // 129C (delay slot)
        PSX_JUMP_TO(0xD48u);
    }
PSX_LABEL(BFC1F274):
    PSX_KERNEL_BLOCK(0x12A0u, 4);
    bios_sw(ctx, 0x12A0u, ZERO, V1, 0x5EE8);         // 12A0
    bios_sw(ctx, 0x12A4u, T6, V1, 0x5F0C);           // 12A4
    {
        j(ctx);                                      // 12A8 idle, 0x8000
        ori(ctx, V0, ZERO, 0xFFFF);                  // 12AC (delay slot)
        PSX_JUMP_TO(0xDE0u);
    }
PSX_LABEL(BFC1F284):
    PSX_KERNEL_BLOCK(0x12B0u, 1);
    addiu(ctx, V0, ZERO, 1);                         // 12B0
PSX_LABEL(BFC1F288):
    PSX_KERNEL_BLOCK(0x12B4u, 2);
    {
        const u32 t = jr(ctx, RA);                   // 12B4
        nop(ctx);                                    // 12B8 (delay slot)
        PSX_JUMP_TO(t);
    }
}
