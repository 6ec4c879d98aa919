// Syscall handler: the verifier of the record at 0x463C. It answers 0 for an
// interrupt; a SYSCALL is served from the saved register image of the current
// thread (a0 = 0 nothing, 1 enter critical section, 2 leave it, 3 change
// thread, anything else delivers (0xF0000010, 0x4000)) and ends through the
// exception return; any other exception delivers (0xF0000010, 0x1000) and is
// handed to A(40h). From 0x2000 on the handler is a row of small pieces.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

PSX_BIOS_ROUTINE(00001F6C, 0x94) {
    PSX_BIOS_ENTRY(00001F6C) {
        PSX_RESUME_AT(BFC1FF68);
        PSX_RESUME_AT(BFC1FF78);
        PSX_RESUME_AT(BFC1FF98);
        PSX_RESUME_AT(BFC1FFA0);
        PSX_RESUME_AT(BFC1FFA8);
        PSX_RESUME_AT(BFC1FFB0);
        PSX_RESUME_AT(BFC1FFBC);
        PSX_RESUME_AT(BFC1FFC8);
        PSX_RESUME_AT(BFC1FFD0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1F6Cu, 10);
    lw(ctx, V0, ZERO, 0x108);                    // 1F6C the ProcessControlBlock
    nop(ctx);                                    // 1F70
    lw(ctx, V0, V0, 0);                          // 1F74 the current ThreadControlBlock
    nop(ctx);                                    // 1F78
    lw(ctx, V1, V0, 0x98);                       // 1F7C saved Cause
    nop(ctx);                                    // 1F80
    andi(ctx, V1, V1, 0x3C);                     // 1F84 exception code * 4
    nop(ctx);                                    // 1F88
    {
        const bool t = beq(ctx, V1, ZERO);       // 1F8C interrupt: answer 0
        nop(ctx);                                // 1F90
        PSX_BRANCH_OUT(t, 0x2074u, 0x1F94u);
    }
PSX_LABEL(BFC1FF68):
    PSX_KERNEL_BLOCK(0x1F94u, 4);
    addiu(ctx, SP, SP, -0x18);                   // 1F94
    xori(ctx, V1, V1, 0x20);                     // 1F98
    {
        const bool t = bne(ctx, V1, ZERO);       // 1F9C not a syscall
        sw(ctx, 0x1FA0u, RA, SP, 0x14);          // 1FA0
        PSX_BRANCH_OUT(t, 0x2050u, 0x1FA4u);
    }
PSX_LABEL(BFC1FF78):
    PSX_KERNEL_BLOCK(0x1FA4u, 8);
    lw(ctx, V1, V0, 0x88);                       // 1FA4 saved EPC ...
    lw(ctx, A1, ZERO, 0x108);                    // 1FA8 the ProcessControlBlock
    addiu(ctx, V1, V1, 4);                       // 1FAC ... past the SYSCALL
    sw(ctx, 0x1FB0u, V1, V0, 0x88);              // 1FB0
    lw(ctx, A0, V0, 0x18);                       // 1FB4 the function code (saved a0)
    addiu(ctx, V1, ZERO, 2);                     // 1FB8
    {
        const bool t = beq(ctx, A0, V1);         // 1FBC 2: leave critical section
        sltiu(ctx, V1, A0, 3);                   // 1FC0
        PSX_BRANCH_OUT(t, 0x2024u, 0x1FC4u);
    }
PSX_LABEL(BFC1FF98):
    PSX_KERNEL_BLOCK(0x1FC4u, 2);
    {
        const bool t = beq(ctx, V1, ZERO);       // 1FC4 3 and up
        nop(ctx);                                // 1FC8
        PSX_BRANCH_AT(t, BFC1FFB0, 0x1FDCu, 0x1FCCu);
    }
PSX_LABEL(BFC1FFA0):
    PSX_KERNEL_BLOCK(0x1FCCu, 2);
    {
        const bool t = bne(ctx, A0, ZERO);       // 1FCC 1: enter critical section
        lw(ctx, A0, V0, 0x94);                   // 1FD0 saved status
        PSX_BRANCH_OUT(t, 0x2000u, 0x1FD4u);
    }
PSX_LABEL(BFC1FFA8):
    PSX_KERNEL_BLOCK(0x1FD4u, 2);
    jal(ctx, 0x1FD4u);                           // 1FD4 return from exception
    nop(ctx);                                    // 1FD8
    PSX_CALL(0x29CCu);
PSX_LABEL(BFC1FFB0):
    PSX_KERNEL_BLOCK(0x1FDCu, 3);
    addiu(ctx, V1, ZERO, 3);                     // 1FDC
    {
        const bool t = beq(ctx, A0, V1);         // 1FE0 3: change thread
        lui(ctx, A0, 0xF000);                    // 1FE4
        PSX_BRANCH_OUT(t, 0x2038u, 0x1FE8u);
    }
PSX_LABEL(BFC1FFBC):
    PSX_KERNEL_BLOCK(0x1FE8u, 3);
    ori(ctx, A0, A0, 0x10);                      // 1FE8 class 0xF0000010
    jal(ctx, 0x1FECu);                           // 1FEC deliver
    addiu(ctx, A1, ZERO, 0x4000);                // 1FF0 spec 0x4000
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1FFC8):
    PSX_KERNEL_BLOCK(0x1FF4u, 1);
    nop(ctx);                                    // 1FF4
    PSX_KERNEL_BLOCK(0x1FF8u, 2);
    j(ctx);                                      // 1FF8
    nop(ctx);                                    // 1FFC
    PSX_GOTO_AT(BFC1FFA8, 0x1FD4u);
PSX_LABEL(BFC1FFD0):
    // Resumed at the delay slot: the slot alone, then on with the jump.
    PSX_KERNEL_BLOCK(0x1FFCu, 1);
    nop(ctx);                                    // 1FFC
    PSX_GOTO_AT(BFC1FFA8, 0x1FD4u);
}

// Code 1: saved v0 = both enables (bits 2 and 10) were set; both cleared.
PSX_BIOS_ROUTINE(00002000, 4) {
    enter_bios(ctx, 0x2000u);
    PSX_KERNEL_BLOCK(0x2000u, 1);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x2004u);
}
PSX_BIOS_ROUTINE(00002004, 4) {
    enter_bios(ctx, 0x2004u);
    PSX_KERNEL_BLOCK(0x2004u, 1);
    andi(ctx, V1, A0, 0x404);
    PSX_FALLTHROUGH_BIOS(0x2008u);
}
PSX_BIOS_ROUTINE(00002008, 4) {
    enter_bios(ctx, 0x2008u);
    PSX_KERNEL_BLOCK(0x2008u, 1);
    xori(ctx, V1, V1, 0x404);
    PSX_FALLTHROUGH_BIOS(0x200Cu);
}
PSX_BIOS_ROUTINE(0000200C, 4) {
    enter_bios(ctx, 0x200Cu);
    PSX_KERNEL_BLOCK(0x200Cu, 1);
    sltiu(ctx, V1, V1, 1);
    PSX_FALLTHROUGH_BIOS(0x2010u);
}
PSX_BIOS_ROUTINE(00002010, 4) {
    enter_bios(ctx, 0x2010u);
    PSX_KERNEL_BLOCK(0x2010u, 1);
    sw(ctx, 0x2010u, V1, V0, 0x10);              // saved v0
    PSX_FALLTHROUGH_BIOS(0x2014u);
}
PSX_BIOS_ROUTINE(00002014, 0xC) {
    enter_bios(ctx, 0x2014u);
    PSX_KERNEL_BLOCK(0x2014u, 4);
    addiu(ctx, V1, ZERO, -0x405);                // 2014
    and_(ctx, A0, A0, V1);                       // 2018
    j(ctx);                                      // 201C
    sw(ctx, 0x2020u, A0, V0, 0x94);              // 2020 (delay slot) saved status
    PSX_JUMP_TO(0x1FD4u);
}
// Tail of code 1; code 2 from 0x2024: saved status |= 0x404.
PSX_BIOS_ROUTINE(00002020, 0x10) {
    PSX_BIOS_ENTRY(00002020) {
        PSX_RESUME_AT(BFC1FFF8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2020u, 1);
    sw(ctx, 0x2020u, A0, V0, 0x94);              // 2020
PSX_LABEL(BFC1FFF8):
    PSX_KERNEL_BLOCK(0x2024u, 3);
    lw(ctx, V1, V0, 0x94);                       // 2024
    nop(ctx);                                    // 2028
    ori(ctx, V1, V1, 0x404);                     // 202C
    PSX_FALLTHROUGH_BIOS(0x2030u);
}
// Tail of code 2; code 3 from 0x2038: v1 = saved a1 (the new thread).
PSX_BIOS_ROUTINE(00002030, 0xC) {
    PSX_BIOS_ENTRY(00002030) {
        PSX_RESUME_AT(BFC2000C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2030u, 2);
    j(ctx);                                      // 2030
    sw(ctx, 0x2034u, V1, V0, 0x94);              // 2034 saved status
    PSX_JUMP_TO(0x1FD4u);
PSX_LABEL(BFC2000C):
    PSX_KERNEL_BLOCK(0x2038u, 1);
    lw(ctx, V1, V0, 0x1C);                       // 2038
    PSX_FALLTHROUGH_BIOS(0x203Cu);
}
PSX_BIOS_ROUTINE(0000203C, 4) {
    enter_bios(ctx, 0x203Cu);
    PSX_KERNEL_BLOCK(0x203Cu, 1);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x2040u);
}
PSX_BIOS_ROUTINE(00002040, 4) {
    enter_bios(ctx, 0x2040u);
    PSX_KERNEL_BLOCK(0x2040u, 1);
    sw(ctx, 0x2040u, V1, A1, 0);                 // the new current thread
    PSX_FALLTHROUGH_BIOS(0x2044u);
}
// Tail of code 3 (old thread's saved v0 = 1); other exceptions from 0x2050.
PSX_BIOS_ROUTINE(00002044, 0x14) {
    PSX_BIOS_ENTRY(00002044) {
        PSX_RESUME_AT(BFC20024);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2044u, 3);
    addiu(ctx, V1, ZERO, 1);                     // 2044
    j(ctx);                                      // 2048
    sw(ctx, 0x204Cu, V1, V0, 0x10);              // 204C
    PSX_JUMP_TO(0x1FD4u);
PSX_LABEL(BFC20024):
    PSX_KERNEL_BLOCK(0x2050u, 2);
    lui(ctx, A0, 0xF000);                        // 2050
    addiu(ctx, A1, ZERO, 0x1000);                // 2054
    PSX_FALLTHROUGH_BIOS(0x2058u);
}
PSX_BIOS_ROUTINE(00002058, 8) {
    enter_bios(ctx, 0x2058u);
    PSX_KERNEL_BLOCK(0x2058u, 2);
    jal(ctx, 0x2058u);                           // 2058 deliver (0xF0000010, 0x1000)
    addiu(ctx, A0, A0, 0x10);                    // 205C
    PSX_CALL(0x2610u);
}
// Hand the exception to A(40h) with the walk's return address.
PSX_BIOS_ROUTINE(00002060, 0x10) {
    enter_bios(ctx, 0x2060u);
    PSX_KERNEL_BLOCK(0x2060u, 5);
    addiu(ctx, T1, ZERO, 0x40);                  // 2060
    lw(ctx, RA, SP, 0x14);                       // 2064
    addiu(ctx, T9, ZERO, 0xA0);                  // 2068
    const u32 t = jr(ctx, T9);                   // 206C
    addiu(ctx, SP, SP, 0x18);                    // 2070 (delay slot)
    PSX_JUMP_TO(t);
}
// Interrupt path from 0x2074: return 0 to the walk.
PSX_BIOS_ROUTINE(00002070, 0xC) {
    PSX_BIOS_ENTRY(00002070) {
        PSX_RESUME_AT(BFC20048);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2070u, 1);
    addiu(ctx, SP, SP, 0x18);                    // 2070
PSX_LABEL(BFC20048):
    PSX_KERNEL_BLOCK(0x2074u, 2);
    const u32 t = jr(ctx, RA);                   // 2074
    move(ctx, V0, ZERO);                         // 2078
    PSX_JUMP_TO(t);
}

// Links the syscall handler's record (0x463C) into chain a0.
PSX_BIOS_ROUTINE(0000207C, 0xC) {
    enter_bios(ctx, 0x207Cu);
    PSX_KERNEL_BLOCK(0x207Cu, 3);
    addiu(ctx, A1, ZERO, 0x463C);                // 207C
    j(ctx);                                      // 2080
    nop(ctx);                                    // 2084
    PSX_JUMP_TO(0x1EB8u);
}
PSX_BIOS_SLOT(C, 0x01);
