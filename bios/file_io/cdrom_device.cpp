// The bottom of the CD-ROM device: the five CD-ROM events (class 0xF0000003)
// opened and closed, the drive initialised, the drive's status byte asked for,
// runs of 2,048-byte sectors read with retries, and the device record handed
// to the kernel. The drive is reached only through the kernel CD-ROM calls;
// each command ends with the delivery of one of the events, which the routines
// test in a loop. Failures are reported through A(A1h) with class 0x44.
//
// Event handles: spec 0x8000 (failed) at 0x4BD4, 0x80 at 0x4BD8, 0x40 at
// 0x4BDC, 0x20 (done) at 0x4BE0, 0x10 at 0x4BE4.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// CD event closer: enters a critical section, closes the five events and
// continues into A(A3h); the critical section is left to the caller.
PSX_BIOS_ROUTINE(1FC02DEC, 0x5C) {
    PSX_BIOS_ENTRY(1FC02DEC) {
        PSX_RESUME_AT(BFC02E08);
        PSX_RESUME_AT(BFC02E14);
        PSX_RESUME_AT(BFC02E20);
        PSX_RESUME_AT(BFC02E2C);
        PSX_RESUME_AT(BFC02E38);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02DEC, 7);
    addiu(ctx, SP, SP, -0x18);  // BFC02DEC
    bios_sw(ctx, 0xBFC02DF0u, RA, SP, 0x14);  // BFC02DF0
    addiu(ctx, A0, ZERO, 1);  // BFC02DF4 enter a critical section
    PSX_BIOS_SYSCALL(0xBFC02DF8u);  // BFC02DF8
    bios_lw(ctx, 0xBFC02DFCu, A0, ZERO, 0x4BE4);  // BFC02DFC
    jal(ctx, 0xBFC02E00u);  // BFC02E00 B(09h) close
    addiu(ctx, T1, ZERO, 9);  // BFC02E04
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02E08):
    PSX_BIOS_BLOCK(BFC02E08, 3);
    bios_lw(ctx, 0xBFC02E08u, A0, ZERO, 0x4BE0);  // BFC02E08
    jal(ctx, 0xBFC02E0Cu);  // BFC02E0C
    addiu(ctx, T1, ZERO, 9);  // BFC02E10
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02E14):
    PSX_BIOS_BLOCK(BFC02E14, 3);
    bios_lw(ctx, 0xBFC02E14u, A0, ZERO, 0x4BDC);  // BFC02E14
    jal(ctx, 0xBFC02E18u);  // BFC02E18
    addiu(ctx, T1, ZERO, 9);  // BFC02E1C
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02E20):
    PSX_BIOS_BLOCK(BFC02E20, 3);
    bios_lw(ctx, 0xBFC02E20u, A0, ZERO, 0x4BD8);  // BFC02E20
    jal(ctx, 0xBFC02E24u);  // BFC02E24
    addiu(ctx, T1, ZERO, 9);  // BFC02E28
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02E2C):
    PSX_BIOS_BLOCK(BFC02E2C, 3);
    bios_lw(ctx, 0xBFC02E2Cu, A0, ZERO, 0x4BD4);  // BFC02E2C
    jal(ctx, 0xBFC02E30u);  // BFC02E30
    addiu(ctx, T1, ZERO, 9);  // BFC02E34
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02E38):
    PSX_BIOS_BLOCK(BFC02E38, 4);
    bios_lw(ctx, 0xBFC02E38u, RA, SP, 0x14);  // BFC02E38
    addiu(ctx, SP, SP, 0x18);  // BFC02E3C
    j(ctx);  // BFC02E40 A(A3h), tail call
    addiu(ctx, T1, ZERO, 0xA3);  // BFC02E44
    PSX_JUMP_TO(0x000000A0u);
}
PSX_BIOS_SLOT(A, 0x72);
PSX_BIOS_SLOT(A, 0x56);

// CD event opener: A(A2h), the five events opened (mode 0x2000, no handler)
// and enabled, the critical section left, the current directory emptied; 0.
PSX_BIOS_ROUTINE(1FC02E70, 0x108) {
    PSX_BIOS_ENTRY(1FC02E70) {
        PSX_RESUME_AT(BFC02E80);
        PSX_RESUME_AT(BFC02E9C);
        PSX_RESUME_AT(BFC02EBC);
        PSX_RESUME_AT(BFC02EDC);
        PSX_RESUME_AT(BFC02EFC);
        PSX_RESUME_AT(BFC02F1C);
        PSX_RESUME_AT(BFC02F2C);
        PSX_RESUME_AT(BFC02F38);
        PSX_RESUME_AT(BFC02F44);
        PSX_RESUME_AT(BFC02F50);
        PSX_RESUME_AT(BFC02F5C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02E70, 4);
    addiu(ctx, SP, SP, -0x18);  // BFC02E70
    bios_sw(ctx, 0xBFC02E74u, RA, SP, 0x14);  // BFC02E74
    jal(ctx, 0xBFC02E78u);  // BFC02E78 A(A2h)
    addiu(ctx, T1, ZERO, 0xA2);  // BFC02E7C
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC02E80):
    PSX_BIOS_BLOCK(BFC02E80, 7);
    lui(ctx, A0, 0xF000);  // BFC02E80
    ori(ctx, A0, A0, 3);  // BFC02E84
    addiu(ctx, A1, ZERO, 0x10);  // BFC02E88
    addiu(ctx, A2, ZERO, 0x2000);  // BFC02E8C
    move(ctx, A3, ZERO);  // BFC02E90
    jal(ctx, 0xBFC02E94u);  // BFC02E94 B(08h) open, spec 0x10
    addiu(ctx, T1, ZERO, 8);  // BFC02E98
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02E9C):
    PSX_BIOS_BLOCK(BFC02E9C, 8);
    bios_sw(ctx, 0xBFC02E9Cu, V0, ZERO, 0x4BE4);  // BFC02E9C
    lui(ctx, A0, 0xF000);  // BFC02EA0
    ori(ctx, A0, A0, 3);  // BFC02EA4
    addiu(ctx, A1, ZERO, 0x20);  // BFC02EA8
    addiu(ctx, A2, ZERO, 0x2000);  // BFC02EAC
    move(ctx, A3, ZERO);  // BFC02EB0
    jal(ctx, 0xBFC02EB4u);  // BFC02EB4 spec 0x20
    addiu(ctx, T1, ZERO, 8);  // BFC02EB8
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02EBC):
    PSX_BIOS_BLOCK(BFC02EBC, 8);
    bios_sw(ctx, 0xBFC02EBCu, V0, ZERO, 0x4BE0);  // BFC02EBC
    lui(ctx, A0, 0xF000);  // BFC02EC0
    ori(ctx, A0, A0, 3);  // BFC02EC4
    addiu(ctx, A1, ZERO, 0x40);  // BFC02EC8
    addiu(ctx, A2, ZERO, 0x2000);  // BFC02ECC
    move(ctx, A3, ZERO);  // BFC02ED0
    jal(ctx, 0xBFC02ED4u);  // BFC02ED4 spec 0x40
    addiu(ctx, T1, ZERO, 8);  // BFC02ED8
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02EDC):
    PSX_BIOS_BLOCK(BFC02EDC, 8);
    bios_sw(ctx, 0xBFC02EDCu, V0, ZERO, 0x4BDC);  // BFC02EDC
    lui(ctx, A0, 0xF000);  // BFC02EE0
    ori(ctx, A0, A0, 3);  // BFC02EE4
    addiu(ctx, A1, ZERO, 0x80);  // BFC02EE8
    addiu(ctx, A2, ZERO, 0x2000);  // BFC02EEC
    move(ctx, A3, ZERO);  // BFC02EF0
    jal(ctx, 0xBFC02EF4u);  // BFC02EF4 spec 0x80
    addiu(ctx, T1, ZERO, 8);  // BFC02EF8
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02EFC):
    PSX_BIOS_BLOCK(BFC02EFC, 8);
    bios_sw(ctx, 0xBFC02EFCu, V0, ZERO, 0x4BD8);  // BFC02EFC
    lui(ctx, A0, 0xF000);  // BFC02F00
    ori(ctx, A0, A0, 3);  // BFC02F04
    ori(ctx, A1, ZERO, 0x8000);  // BFC02F08
    addiu(ctx, A2, ZERO, 0x2000);  // BFC02F0C
    move(ctx, A3, ZERO);  // BFC02F10
    jal(ctx, 0xBFC02F14u);  // BFC02F14 spec 0x8000
    addiu(ctx, T1, ZERO, 8);  // BFC02F18
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02F1C):
    PSX_BIOS_BLOCK(BFC02F1C, 4);
    bios_sw(ctx, 0xBFC02F1Cu, V0, ZERO, 0x4BD4);  // BFC02F1C
    bios_lw(ctx, 0xBFC02F20u, A0, ZERO, 0x4BE4);  // BFC02F20
    jal(ctx, 0xBFC02F24u);  // BFC02F24 B(0Ch) enable
    addiu(ctx, T1, ZERO, 0xC);  // BFC02F28
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02F2C):
    PSX_BIOS_BLOCK(BFC02F2C, 3);
    bios_lw(ctx, 0xBFC02F2Cu, A0, ZERO, 0x4BE0);  // BFC02F2C
    jal(ctx, 0xBFC02F30u);  // BFC02F30
    addiu(ctx, T1, ZERO, 0xC);  // BFC02F34
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02F38):
    PSX_BIOS_BLOCK(BFC02F38, 3);
    bios_lw(ctx, 0xBFC02F38u, A0, ZERO, 0x4BDC);  // BFC02F38
    jal(ctx, 0xBFC02F3Cu);  // BFC02F3C
    addiu(ctx, T1, ZERO, 0xC);  // BFC02F40
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02F44):
    PSX_BIOS_BLOCK(BFC02F44, 3);
    bios_lw(ctx, 0xBFC02F44u, A0, ZERO, 0x4BD8);  // BFC02F44
    jal(ctx, 0xBFC02F48u);  // BFC02F48
    addiu(ctx, T1, ZERO, 0xC);  // BFC02F4C
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02F50):
    PSX_BIOS_BLOCK(BFC02F50, 3);
    bios_lw(ctx, 0xBFC02F50u, A0, ZERO, 0x4BD4);  // BFC02F50
    jal(ctx, 0xBFC02F54u);  // BFC02F54
    addiu(ctx, T1, ZERO, 0xC);  // BFC02F58
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC02F5C):
    PSX_BIOS_BLOCK(BFC02F5C, 7);
    addiu(ctx, A0, ZERO, 2);  // BFC02F5C leave the critical section
    PSX_BIOS_SYSCALL(0xBFC02F60u);  // BFC02F60
    sb(ctx, 0xBFC02F64u, ZERO, ZERO, 0x5E38);  // BFC02F64 the current directory becomes empty
    move(ctx, V0, ZERO);  // BFC02F68
    bios_lw(ctx, 0xBFC02F6Cu, RA, SP, 0x14);  // BFC02F6C
    {
        const u32 t = jr(ctx, RA);  // BFC02F70
        addiu(ctx, SP, SP, 0x18);  // BFC02F74
        PSX_JUMP_TO(t);
    }
}

// CD-ROM device initialisation: the events opened, A(95h) until it answers,
// a delay of 49,999 passes, then the volume reader (tail call).
PSX_BIOS_ROUTINE(1FC02FB8, 0x3C) {
    PSX_BIOS_ENTRY(1FC02FB8) {
        PSX_RESUME_AT(BFC02FC8);
        PSX_RESUME_AT(BFC02FD0);
        PSX_RESUME_AT(BFC02FD8);
        PSX_RESUME_AT(BFC02FDC);
        PSX_RESUME_AT(BFC02FE8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC02FB8, 4);
    addiu(ctx, SP, SP, -0x18);  // BFC02FB8
    bios_sw(ctx, 0xBFC02FBCu, RA, SP, 0x14);  // BFC02FBC
    jal(ctx, 0xBFC02FC0u);  // BFC02FC0 CD event opener
    nop(ctx);  // BFC02FC4
    PSX_CALL(0xBFC02E70u);
PSX_LABEL(BFC02FC8):
    PSX_BIOS_BLOCK(BFC02FC8, 2);
    jal(ctx, 0xBFC02FC8u);  // BFC02FC8 A(95h)
    addiu(ctx, T1, ZERO, 0x95);  // BFC02FCC
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC02FD0):
    PSX_BIOS_BLOCK(BFC02FD0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC02FD0
        nop(ctx);  // BFC02FD4
        PSX_BRANCH(t, BFC02FC8, 0xBFC02FD8u);
    }
PSX_LABEL(BFC02FD8):
    PSX_BIOS_BLOCK(BFC02FD8, 1);
    ori(ctx, T0, ZERO, 0xC34F);  // BFC02FD8
PSX_LABEL(BFC02FDC):
    PSX_BIOS_BLOCK(BFC02FDC, 3);
    addiu(ctx, T0, T0, -1);  // BFC02FDC
    {
        const bool t = bne(ctx, T0, ZERO);  // BFC02FE0
        nop(ctx);  // BFC02FE4
        PSX_BRANCH(t, BFC02FDC, 0xBFC02FE8u);
    }
PSX_LABEL(BFC02FE8):
    PSX_BIOS_BLOCK(BFC02FE8, 3);
    bios_lw(ctx, 0xBFC02FE8u, RA, SP, 0x14);  // BFC02FE8
    j(ctx);  // BFC02FEC volume reader, tail call
    addiu(ctx, SP, SP, 0x18);  // BFC02FF0
    PSX_JUMP_TO(0xBFC03404u);
}

// Drive status query: A(7Ch) with the status byte in the frame, up to nine
// calls until one is accepted, then a wait for the done or the failed event.
// The status byte zero-extended, or -1 (codes 0x1F refused, 0x20 failed).
PSX_BIOS_ROUTINE(1FC03000, 0xA0) {
    PSX_BIOS_ENTRY(1FC03000) {
        PSX_RESUME_AT(BFC03010);
        PSX_RESUME_AT(BFC0301C);
        PSX_RESUME_AT(BFC03024);
        PSX_RESUME_AT(BFC03030);
        PSX_RESUME_AT(BFC03040);
        PSX_RESUME_AT(BFC03048);
        PSX_RESUME_AT(BFC03054);
        PSX_RESUME_AT(BFC0305C);
        PSX_RESUME_AT(BFC03068);
        PSX_RESUME_AT(BFC03074);
        PSX_RESUME_AT(BFC0307C);
        PSX_RESUME_AT(BFC0308C);
        PSX_RESUME_AT(BFC03090);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03000, 4);
    addiu(ctx, SP, SP, -0x20);  // BFC03000
    bios_sw(ctx, 0xBFC03004u, RA, SP, 0x1C);  // BFC03004
    bios_sw(ctx, 0xBFC03008u, S0, SP, 0x18);  // BFC03008
    addiu(ctx, S0, ZERO, 9);  // BFC0300C
PSX_LABEL(BFC03010):
    PSX_BIOS_BLOCK(BFC03010, 3);
    addiu(ctx, A0, SP, 0x10);  // BFC03010
    jal(ctx, 0xBFC03014u);  // BFC03014 A(7Ch)
    addiu(ctx, T1, ZERO, 0x7C);  // BFC03018
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC0301C):
    PSX_BIOS_BLOCK(BFC0301C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC0301C
        nop(ctx);  // BFC03020
        PSX_BRANCH(t, BFC03048, 0xBFC03024u);
    }
PSX_LABEL(BFC03024):
    PSX_BIOS_BLOCK(BFC03024, 3);
    addiu(ctx, S0, S0, -1);  // BFC03024
    {
        const bool t = bne(ctx, S0, ZERO);  // BFC03028
        nop(ctx);  // BFC0302C
        PSX_BRANCH(t, BFC03010, 0xBFC03030u);
    }
PSX_LABEL(BFC03030):
    PSX_BIOS_BLOCK(BFC03030, 4);
    addiu(ctx, A0, ZERO, 0x44);  // BFC03030
    addiu(ctx, A1, ZERO, 0x1F);  // BFC03034 refused nine times
    jal(ctx, 0xBFC03038u);  // BFC03038 A(A1h)
    addiu(ctx, T1, ZERO, 0xA1);  // BFC0303C
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03040):
    PSX_BIOS_BLOCK(BFC03040, 2);
    j(ctx);  // BFC03040
    nop(ctx);  // BFC03044
    PSX_GOTO(BFC0308C);
PSX_LABEL(BFC03048):
    PSX_BIOS_BLOCK(BFC03048, 3);
    bios_lw(ctx, 0xBFC03048u, A0, ZERO, 0x4BE0);  // BFC03048
    jal(ctx, 0xBFC0304Cu);  // BFC0304C B(0Bh) test, done
    addiu(ctx, T1, ZERO, 0xB);  // BFC03050
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC03054):
    PSX_BIOS_BLOCK(BFC03054, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC03054
        nop(ctx);  // BFC03058
        PSX_BRANCH(t, BFC03068, 0xBFC0305Cu);
    }
PSX_LABEL(BFC0305C):
    PSX_BIOS_BLOCK(BFC0305C, 3);
    lbu(ctx, V0, SP, 0x10);  // BFC0305C
    j(ctx);  // BFC03060
    nop(ctx);  // BFC03064
    PSX_GOTO(BFC03090);
PSX_LABEL(BFC03068):
    PSX_BIOS_BLOCK(BFC03068, 3);
    bios_lw(ctx, 0xBFC03068u, A0, ZERO, 0x4BD4);  // BFC03068
    jal(ctx, 0xBFC0306Cu);  // BFC0306C B(0Bh) test, failed
    addiu(ctx, T1, ZERO, 0xB);  // BFC03070
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC03074):
    PSX_BIOS_BLOCK(BFC03074, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC03074
        nop(ctx);  // BFC03078
        PSX_BRANCH(t, BFC03048, 0xBFC0307Cu);
    }
PSX_LABEL(BFC0307C):
    PSX_BIOS_BLOCK(BFC0307C, 4);
    addiu(ctx, A0, ZERO, 0x44);  // BFC0307C
    addiu(ctx, A1, ZERO, 0x20);  // BFC03080 the command failed
    jal(ctx, 0xBFC03084u);  // BFC03084 A(A1h)
    addiu(ctx, T1, ZERO, 0xA1);  // BFC03088
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC0308C):
    PSX_BIOS_BLOCK(BFC0308C, 1);
    addiu(ctx, V0, ZERO, -1);  // BFC0308C
PSX_LABEL(BFC03090):
    PSX_BIOS_BLOCK(BFC03090, 4);
    bios_lw(ctx, 0xBFC03090u, RA, SP, 0x1C);  // BFC03090
    bios_lw(ctx, 0xBFC03094u, S0, SP, 0x18);  // BFC03094
    {
        const u32 t = jr(ctx, RA);  // BFC03098
        addiu(ctx, SP, SP, 0x20);  // BFC0309C
        PSX_JUMP_TO(t);
    }
}

// CD-ROM device registration: B(47h) with the ROM record (tail call).
PSX_BIOS_ROUTINE(1FC030BC, 0x10) {
    enter_bios(ctx, 0x1FC030BCu);
    PSX_BIOS_BLOCK(BFC030BC, 4);
    lui(ctx, A0, 0xBFC0);  // BFC030BC
    ori(ctx, A0, A0, 0xA020);  // BFC030C0
    j(ctx);  // BFC030C4 B(47h)
    addiu(ctx, T1, ZERO, 0x47);  // BFC030C8
    PSX_JUMP_TO(0x000000B0u);
}
PSX_BIOS_SLOT(A, 0x96);

// Sector reader (a0 count, a1 first logical sector, a2 destination): the
// sector as a BCD position (minute, second, frame after the two-second
// lead-in) at sp+16, then up to ten attempts of seek and read. Result a0, or
// -1 (codes 0x0B seek refused, 0x0C seek failed, read refused or tenth
// failure, 0x16 a failed attempt, 0x17 the 0x80 event). Frame 48: s0 count,
// s2 destination, s3 attempts, s4 the refusal count.
PSX_BIOS_ROUTINE(1FC03A78, 0x1C8) {
    PSX_BIOS_ENTRY(1FC03A78) {
        PSX_RESUME_AT(BFC03B10);
        PSX_RESUME_AT(BFC03B18);
        PSX_RESUME_AT(BFC03B24);
        PSX_RESUME_AT(BFC03B2C);
        PSX_RESUME_AT(BFC03B38);
        PSX_RESUME_AT(BFC03B40);
        PSX_RESUME_AT(BFC03B4C);
        PSX_RESUME_AT(BFC03B54);
        PSX_RESUME_AT(BFC03B60);
        PSX_RESUME_AT(BFC03B68);
        PSX_RESUME_AT(BFC03B70);
        PSX_RESUME_AT(BFC03B78);
        PSX_RESUME_AT(BFC03B8C);
        PSX_RESUME_AT(BFC03B94);
        PSX_RESUME_AT(BFC03B9C);
        PSX_RESUME_AT(BFC03BA8);
        PSX_RESUME_AT(BFC03BB0);
        PSX_RESUME_AT(BFC03BBC);
        PSX_RESUME_AT(BFC03BC4);
        PSX_RESUME_AT(BFC03BD0);
        PSX_RESUME_AT(BFC03BD8);
        PSX_RESUME_AT(BFC03BE8);
        PSX_RESUME_AT(BFC03BF4);
        PSX_RESUME_AT(BFC03BFC);
        PSX_RESUME_AT(BFC03C08);
        PSX_RESUME_AT(BFC03C10);
        PSX_RESUME_AT(BFC03C14);
        PSX_RESUME_AT(BFC03C20);
        PSX_RESUME_AT(BFC03C24);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC03A78, 38);
    addiu(ctx, SP, SP, -0x30);  // BFC03A78
    bios_sw(ctx, 0xBFC03A7Cu, RA, SP, 0x2C);  // BFC03A7C
    bios_sw(ctx, 0xBFC03A80u, S0, SP, 0x28);  // BFC03A80
    bios_sw(ctx, 0xBFC03A84u, S2, SP, 0x20);  // BFC03A84
    bios_sw(ctx, 0xBFC03A88u, S3, SP, 0x1C);  // BFC03A88
    bios_sw(ctx, 0xBFC03A8Cu, S4, SP, 0x18);  // BFC03A8C
    move(ctx, S0, A0);  // BFC03A90
    move(ctx, S2, A2);  // BFC03A94
    addiu(ctx, T0, A1, 0x96);  // BFC03A98 the lead-in
    addiu(ctx, T1, ZERO, 0x1194);  // BFC03A9C
    div(ctx, T0, T1);  // BFC03AA0
    mflo(ctx, T2);  // BFC03AA4 minute
    mfhi(ctx, T3);  // BFC03AA8 remainder
    addiu(ctx, T1, ZERO, 0xA);  // BFC03AAC
    div(ctx, T2, T1);  // BFC03AB0
    mflo(ctx, T4);  // BFC03AB4
    mfhi(ctx, T5);  // BFC03AB8
    sll(ctx, T4, T4, 4);  // BFC03ABC
    addu(ctx, T4, T4, T5);  // BFC03AC0
    sb(ctx, 0xBFC03AC4u, T4, SP, 0x10);  // BFC03AC4 minute, BCD
    addiu(ctx, T1, ZERO, 0x4B);  // BFC03AC8
    div(ctx, T3, T1);  // BFC03ACC
    mflo(ctx, T2);  // BFC03AD0 second
    mfhi(ctx, T6);  // BFC03AD4 frame
    addiu(ctx, T1, ZERO, 0xA);  // BFC03AD8
    div(ctx, T2, T1);  // BFC03ADC
    mflo(ctx, T4);  // BFC03AE0
    mfhi(ctx, T5);  // BFC03AE4
    sll(ctx, T4, T4, 4);  // BFC03AE8
    addu(ctx, T4, T4, T5);  // BFC03AEC
    sb(ctx, 0xBFC03AF0u, T4, SP, 0x11);  // BFC03AF0 second, BCD
    div(ctx, T6, T1);  // BFC03AF4
    mflo(ctx, T4);  // BFC03AF8
    mfhi(ctx, T5);  // BFC03AFC
    sll(ctx, T4, T4, 4);  // BFC03B00
    addu(ctx, T4, T4, T5);  // BFC03B04
    sb(ctx, 0xBFC03B08u, T4, SP, 0x12);  // BFC03B08 frame, BCD
    addiu(ctx, S3, ZERO, 0xA);  // BFC03B0C attempts
PSX_LABEL(BFC03B10):
    PSX_BIOS_BLOCK(BFC03B10, 2);
    lui(ctx, S4, 0x0001);  // BFC03B10
    ori(ctx, S4, S4, 0x869F);  // BFC03B14 99,999 calls
PSX_LABEL(BFC03B18):
    PSX_BIOS_BLOCK(BFC03B18, 3);
    addiu(ctx, A0, SP, 0x10);  // BFC03B18
    jal(ctx, 0xBFC03B1Cu);  // BFC03B1C A(78h) seek
    addiu(ctx, T1, ZERO, 0x78);  // BFC03B20
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03B24):
    PSX_BIOS_BLOCK(BFC03B24, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC03B24
        nop(ctx);  // BFC03B28
        PSX_BRANCH(t, BFC03B40, 0xBFC03B2Cu);
    }
PSX_LABEL(BFC03B2C):
    PSX_BIOS_BLOCK(BFC03B2C, 3);
    addiu(ctx, S4, S4, -1);  // BFC03B2C
    {
        const bool t = bne(ctx, S4, ZERO);  // BFC03B30
        nop(ctx);  // BFC03B34
        PSX_BRANCH(t, BFC03B18, 0xBFC03B38u);
    }
PSX_LABEL(BFC03B38):
    PSX_BIOS_BLOCK(BFC03B38, 2);
    j(ctx);  // BFC03B38
    addiu(ctx, A1, ZERO, 0xB);  // BFC03B3C seek refused
    PSX_GOTO(BFC03C14);
PSX_LABEL(BFC03B40):
    PSX_BIOS_BLOCK(BFC03B40, 3);
    bios_lw(ctx, 0xBFC03B40u, A0, ZERO, 0x4BE0);  // BFC03B40
    jal(ctx, 0xBFC03B44u);  // BFC03B44 B(0Bh) test, done
    addiu(ctx, T1, ZERO, 0xB);  // BFC03B48
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC03B4C):
    PSX_BIOS_BLOCK(BFC03B4C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC03B4C
        nop(ctx);  // BFC03B50
        PSX_BRANCH(t, BFC03B70, 0xBFC03B54u);
    }
PSX_LABEL(BFC03B54):
    PSX_BIOS_BLOCK(BFC03B54, 3);
    bios_lw(ctx, 0xBFC03B54u, A0, ZERO, 0x4BD4);  // BFC03B54
    jal(ctx, 0xBFC03B58u);  // BFC03B58 B(0Bh) test, failed
    addiu(ctx, T1, ZERO, 0xB);  // BFC03B5C
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC03B60):
    PSX_BIOS_BLOCK(BFC03B60, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC03B60
        nop(ctx);  // BFC03B64
        PSX_BRANCH(t, BFC03B40, 0xBFC03B68u);
    }
PSX_LABEL(BFC03B68):
    PSX_BIOS_BLOCK(BFC03B68, 2);
    j(ctx);  // BFC03B68
    addiu(ctx, A1, ZERO, 0xC);  // BFC03B6C the seek failed
    PSX_GOTO(BFC03C14);
PSX_LABEL(BFC03B70):
    PSX_BIOS_BLOCK(BFC03B70, 2);
    lui(ctx, S4, 0x0001);  // BFC03B70
    ori(ctx, S4, S4, 0x869F);  // BFC03B74
PSX_LABEL(BFC03B78):
    PSX_BIOS_BLOCK(BFC03B78, 5);
    move(ctx, A0, S0);  // BFC03B78
    move(ctx, A1, S2);  // BFC03B7C
    addiu(ctx, A2, ZERO, 0x80);  // BFC03B80 2,048 data bytes a sector
    jal(ctx, 0xBFC03B84u);  // BFC03B84 A(7Eh) read
    addiu(ctx, T1, ZERO, 0x7E);  // BFC03B88
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03B8C):
    PSX_BIOS_BLOCK(BFC03B8C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);  // BFC03B8C
        nop(ctx);  // BFC03B90
        PSX_BRANCH(t, BFC03BB0, 0xBFC03B94u);
    }
PSX_LABEL(BFC03B94):
    PSX_BIOS_BLOCK(BFC03B94, 2);
    {
        // A read of no sectors that the drive refuses has nothing left to
        // read: it is complete, with the count 0 (the kernel's driver refuses
        // a count of 0 each time, so waiting for it to be taken would fail
        // the read). The delay slot's copy is overwritten on every other path.
        const bool t = beq(ctx, S0, ZERO);  // BFC03B94
        move(ctx, V0, S0);  // BFC03B98
        PSX_BRANCH(t, BFC03C24, 0xBFC03B9Cu);
    }
PSX_LABEL(BFC03B9C):
    PSX_BIOS_BLOCK(BFC03B9C, 3);
    addiu(ctx, S4, S4, -1);  // BFC03B9C
    {
        const bool t = bne(ctx, S4, ZERO);  // BFC03BA0
        nop(ctx);  // BFC03BA4
        PSX_BRANCH(t, BFC03B78, 0xBFC03BA8u);
    }
PSX_LABEL(BFC03BA8):
    PSX_BIOS_BLOCK(BFC03BA8, 2);
    j(ctx);  // BFC03BA8
    addiu(ctx, A1, ZERO, 0xC);  // BFC03BAC read refused
    PSX_GOTO(BFC03C14);
PSX_LABEL(BFC03BB0):
    PSX_BIOS_BLOCK(BFC03BB0, 3);
    bios_lw(ctx, 0xBFC03BB0u, A0, ZERO, 0x4BE0);  // BFC03BB0
    jal(ctx, 0xBFC03BB4u);  // BFC03BB4 B(0Bh) test, done
    addiu(ctx, T1, ZERO, 0xB);  // BFC03BB8
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC03BBC):
    PSX_BIOS_BLOCK(BFC03BBC, 2);
    {
        // Done: the count (the delay slot's copy is overwritten by the next
        // test when the event has not come).
        const bool t = bne(ctx, V0, ZERO);  // BFC03BBC
        move(ctx, V0, S0);  // BFC03BC0
        PSX_BRANCH(t, BFC03C24, 0xBFC03BC4u);
    }
PSX_LABEL(BFC03BC4):
    PSX_BIOS_BLOCK(BFC03BC4, 3);
    bios_lw(ctx, 0xBFC03BC4u, A0, ZERO, 0x4BD4);  // BFC03BC4
    jal(ctx, 0xBFC03BC8u);  // BFC03BC8 B(0Bh) test, failed
    addiu(ctx, T1, ZERO, 0xB);  // BFC03BCC
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC03BD0):
    PSX_BIOS_BLOCK(BFC03BD0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC03BD0
        nop(ctx);  // BFC03BD4
        PSX_BRANCH(t, BFC03BFC, 0xBFC03BD8u);
    }
PSX_LABEL(BFC03BD8):
    PSX_BIOS_BLOCK(BFC03BD8, 4);
    addiu(ctx, A0, ZERO, 0x44);  // BFC03BD8
    addiu(ctx, A1, ZERO, 0x16);  // BFC03BDC this attempt failed
    jal(ctx, 0xBFC03BE0u);  // BFC03BE0 A(A1h)
    addiu(ctx, T1, ZERO, 0xA1);  // BFC03BE4
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03BE8):
    PSX_BIOS_BLOCK(BFC03BE8, 3);
    addiu(ctx, S3, S3, -1);  // BFC03BE8
    {
        const bool t = bne(ctx, S3, ZERO);  // BFC03BEC
        nop(ctx);  // BFC03BF0
        PSX_BRANCH(t, BFC03B10, 0xBFC03BF4u);
    }
PSX_LABEL(BFC03BF4):
    PSX_BIOS_BLOCK(BFC03BF4, 2);
    j(ctx);  // BFC03BF4
    addiu(ctx, A1, ZERO, 0xC);  // BFC03BF8 the tenth attempt failed
    PSX_GOTO(BFC03C14);
PSX_LABEL(BFC03BFC):
    PSX_BIOS_BLOCK(BFC03BFC, 3);
    bios_lw(ctx, 0xBFC03BFCu, A0, ZERO, 0x4BD8);  // BFC03BFC
    jal(ctx, 0xBFC03C00u);  // BFC03C00 B(0Bh) test, spec 0x80
    addiu(ctx, T1, ZERO, 0xB);  // BFC03C04
    PSX_CALL(0x000000B0u);
PSX_LABEL(BFC03C08):
    PSX_BIOS_BLOCK(BFC03C08, 2);
    {
        const bool t = beq(ctx, V0, ZERO);  // BFC03C08
        nop(ctx);  // BFC03C0C
        PSX_BRANCH(t, BFC03BB0, 0xBFC03C10u);
    }
PSX_LABEL(BFC03C10):
    PSX_BIOS_BLOCK(BFC03C10, 1);
    addiu(ctx, A1, ZERO, 0x17);  // BFC03C10
PSX_LABEL(BFC03C14):
    PSX_BIOS_BLOCK(BFC03C14, 3);
    addiu(ctx, A0, ZERO, 0x44);  // BFC03C14
    jal(ctx, 0xBFC03C18u);  // BFC03C18 A(A1h)
    addiu(ctx, T1, ZERO, 0xA1);  // BFC03C1C
    PSX_CALL(0x000000A0u);
PSX_LABEL(BFC03C20):
    PSX_BIOS_BLOCK(BFC03C20, 1);
    addiu(ctx, V0, ZERO, -1);  // BFC03C20
PSX_LABEL(BFC03C24):
    PSX_BIOS_BLOCK(BFC03C24, 7);
    bios_lw(ctx, 0xBFC03C24u, RA, SP, 0x2C);  // BFC03C24
    bios_lw(ctx, 0xBFC03C28u, S0, SP, 0x28);  // BFC03C28
    bios_lw(ctx, 0xBFC03C2Cu, S2, SP, 0x20);  // BFC03C2C
    bios_lw(ctx, 0xBFC03C30u, S3, SP, 0x1C);  // BFC03C30
    bios_lw(ctx, 0xBFC03C34u, S4, SP, 0x18);  // BFC03C34
    {
        const u32 t = jr(ctx, RA);  // BFC03C38
        addiu(ctx, SP, SP, 0x30);  // BFC03C3C
        PSX_JUMP_TO(t);
    }
}

// The CD-ROM record's operation for what a read-only disc cannot do (write,
// ioctl, the per-file, per-unit and rename operations): error 22 in the
// descriptor, -1.
PSX_BIOS_ROUTINE(1FC033C0, 0x10) {
    enter_bios(ctx, 0x1FC033C0u);
    PSX_BIOS_BLOCK(BFC033C0, 4);
    addiu(ctx, T0, ZERO, 0x16);  // BFC033C0
    bios_sw(ctx, 0xBFC033C4u, T0, A0, 0x18);  // BFC033C4
    {
        const u32 t = jr(ctx, RA);  // BFC033C8
        addiu(ctx, V0, ZERO, -1);  // BFC033CC
        PSX_JUMP_TO(t);
    }
}
