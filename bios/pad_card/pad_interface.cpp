// Pad interface: the pad clear setting, send- and receive-buffer
// registration, pad start and stop, card start and stop (which queue and
// remove the vertical-blank service record at priority 2), and the older
// interface that delivers both pads' buttons as one word.
//
// Kernel words: 0xAEC8 pad clear, 0xAEC0/0xAEC4 send buffers, 0xAEDC/0xAEE0
// receive buffers, 0xAEE4 card service, 0xAEE8 pad polling, 0x4C64 the button
// word's address; the record 0xAECC {link, 0x3E6C, 0x371C, 0}; the kernel's
// own receive buffers 0xAF1C (port 0) and 0xAEF8 (port 1), 34 bytes each.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

constexpr u32 kPrint = 0x2B14u, kFill = 0x540u, kPortReset = 0x37C0u, kAddRecord = 0x1EB8u,
              kRemoveRecord = 0x1EDCu, kCounterFlag = 0x1D84u;

// Epilogue of a 24-byte frame with ra at 20.
inline u32 return_24(CPUState* ctx) {
    lw(ctx, RA, SP, 20);
    nop(ctx);
    const u32 t = jr(ctx, RA);
    addiu(ctx, SP, SP, 24);
    return t;
}

// The same with result 1: v0 is set in the load delay of ra.
inline u32 return_one_24(CPUState* ctx) {
    lw(ctx, RA, SP, 20);
    addiu(ctx, V0, ZERO, 1);
    const u32 t = jr(ctx, RA);
    addiu(ctx, SP, SP, 24);
    return t;
}

}  // namespace

// Pad clear setting: 0xAEC8 = a0, the previous value returned.
PSX_BIOS_ROUTINE(000040A0, 0x10) {
    enter_bios(ctx, 0x40A0u);
    PSX_KERNEL_BLOCK(0x40A0u, 4);
    ori(ctx, T0, ZERO, 0xAEC8);                  // 40A0
    lw(ctx, V0, T0, 0);
    const u32 t = jr(ctx, RA);
    sw(ctx, 0x40ACu, A0, T0, 0);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x5B);

// Send buffers: port 0 from a0, port 1 from a2.
PSX_BIOS_ROUTINE(000040B0, 0x14) {
    enter_bios(ctx, 0x40B0u);
    PSX_KERNEL_BLOCK(0x40B0u, 5);
    ori(ctx, T0, ZERO, 0xAEC0);                  // 40B0
    sw(ctx, 0x40B4u, A0, T0, 0);
    nop(ctx);
    const u32 t = jr(ctx, RA);
    sw(ctx, 0x40C0u, A2, T0, 4);
    PSX_JUMP_TO(t);
}

// Pad buffer set-up (a0/a1 port 0 buffer and size, a2/a3 port 1): message,
// no button word, no send buffers, receive buffers registered and cleared,
// the service record rewritten, pad polling on; result 1.
PSX_BIOS_ROUTINE(000040C4, 0xF4) {
    PSX_BIOS_ENTRY(000040C4) {
        PSX_RESUME_AT(BFC220CC);
        PSX_RESUME_AT(BFC22100);
        PSX_RESUME_AT(BFC22108);
        PSX_RESUME_AT(BFC2210C);
        PSX_RESUME_AT(BFC2211C);
        PSX_RESUME_AT(BFC22124);
        PSX_RESUME_AT(BFC2212C);
        PSX_RESUME_AT(BFC22130);
        PSX_RESUME_AT(BFC22140);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x40C4u, 13);
    addiu(ctx, SP, SP, -24);                     // 40C4
    sw(ctx, 0x40C8u, RA, SP, 20);
    sw(ctx, 0x40CCu, A0, SP, 24);                // the arguments, in the caller's slots
    sw(ctx, 0x40D0u, A1, SP, 28);
    sw(ctx, 0x40D4u, A2, SP, 32);
    sw(ctx, 0x40D8u, A3, SP, 36);
    lui(ctx, A0, 0xBFC1);
    addiu(ctx, A0, A0, -0x6480);                 // 0xBFC09B80
    lui(ctx, A1, 0xBFC1);
    addiu(ctx, A1, A1, -0x6390);                 // 0xBFC09C70
    nop(ctx);
    jal(ctx, 0x40F0u);
    nop(ctx);
    PSX_CALL(kPrint);
PSX_LABEL(BFC220CC):
    PSX_KERNEL_BLOCK(0x40F8u, 13);
    lw(ctx, A0, SP, 24);                         // 40F8
    lw(ctx, A1, SP, 28);
    lw(ctx, A2, SP, 32);
    lw(ctx, A3, SP, 36);
    sw(ctx, 0x4108u, ZERO, ZERO, 0x4C64);        // no button word
    ori(ctx, T0, ZERO, 0xAEC0);
    sw(ctx, 0x4110u, ZERO, T0, 0);               // no send buffers
    sw(ctx, 0x4114u, ZERO, T0, 4);
    ori(ctx, T1, ZERO, 0xAEDC);
    sw(ctx, 0x411Cu, A0, T1, 0);                 // receive buffers
    sw(ctx, 0x4120u, A2, T1, 4);
    {
        const bool t = beq(ctx, A0, ZERO);       // no port 0 buffer
        nop(ctx);
        PSX_BRANCH_AT(t, BFC2211C, 0x4148u, 0x412Cu);
    }
PSX_LABEL(BFC22100):
    PSX_KERNEL_BLOCK(0x412Cu, 2);
    {
        const bool t = blez(ctx, A1);            // 412C
        nop(ctx);
        PSX_BRANCH_AT(t, BFC2211C, 0x4148u, 0x4134u);
    }
PSX_LABEL(BFC22108):
    PSX_KERNEL_BLOCK(0x4134u, 1);
    nop(ctx);                                    // 4134
PSX_LABEL(BFC2210C):
    PSX_KERNEL_BLOCK(0x4138u, 4);
    sb(ctx, 0x4138u, ZERO, A0, 0);               // 4138 clear port 0's buffer
    addiu(ctx, A1, A1, -1);
    {
        const bool t = bgtz(ctx, A1);
        addiu(ctx, A0, A0, 1);
        PSX_BRANCH_AT(t, BFC2210C, 0x4138u, 0x4148u);
    }
PSX_LABEL(BFC2211C):
    PSX_KERNEL_BLOCK(0x4148u, 2);
    {
        const bool t = beq(ctx, A2, ZERO);       // 4148 no port 1 buffer
        nop(ctx);
        PSX_BRANCH_AT(t, BFC22140, 0x416Cu, 0x4150u);
    }
PSX_LABEL(BFC22124):
    PSX_KERNEL_BLOCK(0x4150u, 2);
    {
        const bool t = blez(ctx, A3);            // 4150
        nop(ctx);
        PSX_BRANCH_AT(t, BFC22140, 0x416Cu, 0x4158u);
    }
PSX_LABEL(BFC2212C):
    PSX_KERNEL_BLOCK(0x4158u, 1);
    nop(ctx);                                    // 4158
PSX_LABEL(BFC22130):
    PSX_KERNEL_BLOCK(0x415Cu, 4);
    sb(ctx, 0x415Cu, ZERO, A2, 0);               // 415C clear port 1's buffer
    addiu(ctx, A3, A3, -1);
    {
        const bool t = bgtz(ctx, A3);
        addiu(ctx, A2, A2, 1);
        PSX_BRANCH_AT(t, BFC22130, 0x415Cu, 0x416Cu);
    }
PSX_LABEL(BFC22140):
    PSX_KERNEL_BLOCK(0x416Cu, 15);
    ori(ctx, T0, ZERO, 0xAECC);                  // 416C the service record
    sw(ctx, 0x4170u, ZERO, T0, 0);
    addiu(ctx, T1, ZERO, 0x3E6C);
    sw(ctx, 0x4178u, T1, T0, 4);
    addiu(ctx, T1, ZERO, 0x371C);
    sw(ctx, 0x4180u, T1, T0, 8);
    sw(ctx, 0x4184u, ZERO, T0, 12);
    addiu(ctx, T2, ZERO, 1);
    ori(ctx, T3, ZERO, 0xAEE8);
    sw(ctx, 0x4190u, T2, T3, 0);                 // pad polling on
    addiu(ctx, V0, ZERO, 1);
    const u32 t = return_24(ctx);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x12);

// Pad start: port reset, then in a critical section the record queued once
// at priority 2, a pending vertical blank acknowledged and enabled, pad clear
// on, and root counter 3 no longer acknowledging the vertical blank itself.
PSX_BIOS_ROUTINE(000041B8, 0x7C) {
    PSX_BIOS_ENTRY(000041B8) {
        PSX_RESUME_AT(BFC2219C);
        PSX_RESUME_AT(BFC221B4);
        PSX_RESUME_AT(BFC221C0);
        PSX_RESUME_AT(BFC221F0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x41B8u, 4);
    addiu(ctx, SP, SP, -24);                     // 41B8
    sw(ctx, 0x41BCu, RA, SP, 20);
    jal(ctx, 0x41C0u);
    nop(ctx);
    PSX_CALL(kPortReset);
PSX_LABEL(BFC2219C):
    PSX_KERNEL_BLOCK(0x41C8u, 6);
    addiu(ctx, A0, ZERO, 1);                     // 41C8 enter critical section
    PSX_BIOS_SYSCALL(0x41CCu);
    addiu(ctx, A0, ZERO, 2);
    ori(ctx, A1, ZERO, 0xAECC);
    jal(ctx, 0x41D8u);
    nop(ctx);
    PSX_CALL(kRemoveRecord);
PSX_LABEL(BFC221B4):
    PSX_KERNEL_BLOCK(0x41E0u, 3);
    addiu(ctx, A0, ZERO, 2);                     // 41E0
    jal(ctx, 0x41E4u);
    ori(ctx, A1, ZERO, 0xAECC);
    PSX_CALL(kAddRecord);
PSX_LABEL(BFC221C0):
    PSX_KERNEL_BLOCK(0x41ECu, 12);
    lui(ctx, T0, 0xBF80);                        // 41EC
    addiu(ctx, T1, ZERO, -2);
    sw(ctx, 0x41F4u, T1, T0, 0x1070);            // acknowledge a pending vertical blank
    lw(ctx, T2, T0, 0x1074);                     // 41F8
    addiu(ctx, T3, ZERO, 1);                     // 41FC (load delay)
    ori(ctx, T2, T2, 1);
    sw(ctx, 0x4204u, T2, T0, 0x1074);            // and enable it
    ori(ctx, T4, ZERO, 0xAEC8);
    sw(ctx, 0x420Cu, T3, T4, 0);                 // pad clear on
    addiu(ctx, A0, ZERO, 3);
    jal(ctx, 0x4214u);                           // 4214
    move(ctx, A1, ZERO);
    PSX_CALL(kCounterFlag);
PSX_LABEL(BFC221F0):
    PSX_KERNEL_BLOCK(0x421Cu, 6);
    addiu(ctx, A0, ZERO, 2);                     // 421C leave critical section
    PSX_BIOS_SYSCALL(0x4220u);
    const u32 t = return_24(ctx);                // 4224-4230
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x13);

// Pad stop: root counter 3 acknowledges again, the record removed.
PSX_BIOS_ROUTINE(00004234, 0x44) {
    PSX_BIOS_ENTRY(00004234) {
        PSX_RESUME_AT(BFC22224);
        PSX_RESUME_AT(BFC22234);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x4234u, 7);
    addiu(ctx, SP, SP, -24);                     // 4234
    sw(ctx, 0x4238u, RA, SP, 20);
    addiu(ctx, A0, ZERO, 1);
    PSX_BIOS_SYSCALL(0x4240u);
    addiu(ctx, A0, ZERO, 3);
    jal(ctx, 0x4248u);
    addiu(ctx, A1, ZERO, 1);
    PSX_CALL(kCounterFlag);
PSX_LABEL(BFC22224):
    PSX_KERNEL_BLOCK(0x4250u, 4);
    addiu(ctx, A0, ZERO, 2);                     // 4250
    ori(ctx, A1, ZERO, 0xAECC);
    jal(ctx, 0x4258u);                           // 4258
    nop(ctx);
    PSX_CALL(kRemoveRecord);
PSX_LABEL(BFC22234):
    PSX_KERNEL_BLOCK(0x4260u, 6);
    addiu(ctx, A0, ZERO, 2);                     // 4260
    PSX_BIOS_SYSCALL(0x4264u);
    const u32 t = return_24(ctx);                // 4268-4274
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x14);

// Card start: as pad start without the acknowledge, and the card service on;
// result 1.
PSX_BIOS_ROUTINE(0000435C, 0x80) {
    PSX_BIOS_ENTRY(0000435C) {
        PSX_RESUME_AT(BFC22340);
        PSX_RESUME_AT(BFC22358);
        PSX_RESUME_AT(BFC22364);
        PSX_RESUME_AT(BFC2238C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x435Cu, 4);
    addiu(ctx, SP, SP, -24);                     // 435C
    sw(ctx, 0x4360u, RA, SP, 20);
    jal(ctx, 0x4364u);
    nop(ctx);
    PSX_CALL(kPortReset);
PSX_LABEL(BFC22340):
    PSX_KERNEL_BLOCK(0x436Cu, 6);
    addiu(ctx, A0, ZERO, 1);                     // 436C
    PSX_BIOS_SYSCALL(0x4370u);
    addiu(ctx, A0, ZERO, 2);
    ori(ctx, A1, ZERO, 0xAECC);
    jal(ctx, 0x437Cu);
    nop(ctx);
    PSX_CALL(kRemoveRecord);
PSX_LABEL(BFC22358):
    PSX_KERNEL_BLOCK(0x4384u, 3);
    addiu(ctx, A0, ZERO, 2);                     // 4384
    jal(ctx, 0x4388u);
    ori(ctx, A1, ZERO, 0xAECC);
    PSX_CALL(kAddRecord);
PSX_LABEL(BFC22364):
    PSX_KERNEL_BLOCK(0x4390u, 10);
    lui(ctx, T0, 0xBF80);                        // 4390
    lw(ctx, T2, T0, 0x1074);
    addiu(ctx, T3, ZERO, 1);                     // 4398 (load delay)
    ori(ctx, T2, T2, 1);
    sw(ctx, 0x43A0u, T2, T0, 0x1074);            // vertical blank enabled
    ori(ctx, T4, ZERO, 0xAEC8);
    sw(ctx, 0x43A8u, T3, T4, 0);                 // pad clear on
    addiu(ctx, A0, ZERO, 3);
    jal(ctx, 0x43B0u);                           // 43B0
    move(ctx, A1, ZERO);
    PSX_CALL(kCounterFlag);
PSX_LABEL(BFC2238C):
    PSX_KERNEL_BLOCK(0x43B8u, 9);
    addiu(ctx, T0, ZERO, 1);                     // 43B8
    ori(ctx, T1, ZERO, 0xAEE4);
    sw(ctx, 0x43C0u, T0, T1, 0);                 // card service on
    addiu(ctx, A0, ZERO, 2);
    PSX_BIOS_SYSCALL(0x43C8u);
    const u32 t = return_one_24(ctx);            // 43CC-43D8
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x4B);

// Card stop: as pad stop, then the card service off; continued in 0x4414.
PSX_BIOS_ROUTINE(000043DC, 0x38) {
    PSX_BIOS_ENTRY(000043DC) {
        PSX_RESUME_AT(BFC223CC);
        PSX_RESUME_AT(BFC223DC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x43DCu, 7);
    addiu(ctx, SP, SP, -24);                     // 43DC
    sw(ctx, 0x43E0u, RA, SP, 20);
    addiu(ctx, A0, ZERO, 1);
    PSX_BIOS_SYSCALL(0x43E8u);
    addiu(ctx, A0, ZERO, 3);
    jal(ctx, 0x43F0u);
    addiu(ctx, A1, ZERO, 1);
    PSX_CALL(kCounterFlag);
PSX_LABEL(BFC223CC):
    PSX_KERNEL_BLOCK(0x43F8u, 3);
    addiu(ctx, A0, ZERO, 2);                     // 43F8
    jal(ctx, 0x4400u);
    ori(ctx, A1, ZERO, 0xAECC);
    PSX_CALL(kRemoveRecord);
PSX_LABEL(BFC223DC):
    PSX_KERNEL_BLOCK(0x4408u, 3);
    ori(ctx, T1, ZERO, 0xAEE4);                  // 4408
    sw(ctx, 0x440Cu, ZERO, T1, 0);               // card service off
    addiu(ctx, A0, ZERO, 2);                     // 4410 leave critical section
    PSX_FALLTHROUGH_BIOS(0x4414u);
}
PSX_BIOS_SLOT(B, 0x4C);

PSX_BIOS_ROUTINE(00004414, 0x14) {
    enter_bios(ctx, 0x4414u);
    PSX_KERNEL_BLOCK(0x4414u, 5);
    PSX_BIOS_SYSCALL(0x4414u);                   // 4414 (a0 = 2 from 0x4410)
    const u32 t = return_one_24(ctx);            // 4418-4424
    PSX_JUMP_TO(t);
}

// Per-port conversion (a0 the halfword, a1 a receive buffer): the two button
// bytes, byte 2 high, as received; id 0x23 sets bits 0-2 and 6-10 and clears
// bit 6 or 7 for a pressure byte of 0x11 or more. Three pieces.
PSX_BIOS_ROUTINE(00004428, 0x10) {
    enter_bios(ctx, 0x4428u);
    PSX_KERNEL_BLOCK(0x4428u, 4);
    lbu(ctx, T0, A1, 0);                         // 4428 status
    lbu(ctx, T1, A1, 1);                         // id
    lbu(ctx, T2, A1, 2);
    lbu(ctx, T3, A1, 3);
    PSX_FALLTHROUGH_BIOS(0x4438u);
}

PSX_BIOS_ROUTINE(00004438, 0x8) {
    enter_bios(ctx, 0x4438u);
    PSX_KERNEL_BLOCK(0x4438u, 2);
    sll(ctx, T2, T2, 8);                         // 4438
    or_(ctx, T2, T2, T3);
    PSX_FALLTHROUGH_BIOS(0x4440u);
}

PSX_BIOS_ROUTINE(00004440, 0x88) {
    PSX_BIOS_ENTRY(00004440) {
        PSX_RESUME_AT(BFC22420);
        PSX_RESUME_AT(BFC22428);
        PSX_RESUME_AT(BFC2244C);
        PSX_RESUME_AT(BFC22450);
        PSX_RESUME_AT(BFC22458);
        PSX_RESUME_AT(BFC22470);
        PSX_RESUME_AT(BFC2247C);
        PSX_RESUME_AT(BFC22490);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x4440u, 3);
    addiu(ctx, T5, ZERO, 0x23);                  // 4440
    {
        const bool t = bne(ctx, T0, ZERO);       // 4444 failed exchange: untouched
        lbu(ctx, T7, A1, 5);                     // 4448
        PSX_BRANCH_AT(t, BFC22450, 0x447Cu, 0x444Cu);
    }
PSX_LABEL(BFC22420):
    PSX_KERNEL_BLOCK(0x444Cu, 2);
    {
        const bool t = beq(ctx, T1, T5);         // 444C id 0x23
        lbu(ctx, T8, A1, 6);                     // 4450
        PSX_BRANCH_AT(t, BFC22458, 0x4484u, 0x4454u);
    }
PSX_LABEL(BFC22428):
    PSX_KERNEL_BLOCK(0x4454u, 9);
    addiu(ctx, T4, ZERO, 0x41);                  // 4454
    for (u32 i = 0; i < 6; ++i) nop(ctx);        // 4458-446C
    {
        const bool t = bne(ctx, T1, T4);         // 4470 neither id: untouched
        nop(ctx);                                // 4474
        PSX_BRANCH_AT(t, BFC22450, 0x447Cu, 0x4478u);
    }
PSX_LABEL(BFC2244C):
    PSX_KERNEL_BLOCK(0x4478u, 1);
    sh(ctx, 0x4478u, T2, A0, 0);                 // 4478 id 0x41: the buttons as they are
PSX_LABEL(BFC22450):
    PSX_KERNEL_BLOCK(0x447Cu, 2);
    {
        const u32 t = jr(ctx, RA);               // 447C
        nop(ctx);                                // 4480
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC22458):
    PSX_KERNEL_BLOCK(0x4484u, 6);
    ori(ctx, T6, T2, 0x07C7);                    // 4484
    sh(ctx, 0x4488u, T6, A0, 0);                 // 4488
    sltiu(ctx, T7, T7, 0x11);                    // 448C
    sltiu(ctx, T8, T8, 0x11);                    // 4490
    {
        const bool t = bne(ctx, T7, ZERO);       // 4494 byte 5 below 0x11: bit 6 stays
        andi(ctx, T9, T2, 0xFFBF);               // 4498
        PSX_BRANCH_AT(t, BFC2247C, 0x44A8u, 0x449Cu);
    }
PSX_LABEL(BFC22470):
    PSX_KERNEL_BLOCK(0x449Cu, 3);
    ori(ctx, T9, T9, 0x0787);                    // 449C bit 6 clear
    sh(ctx, 0x44A0u, T9, A0, 0);                 // 44A0
    nop(ctx);                                    // 44A4
PSX_LABEL(BFC2247C):
    PSX_KERNEL_BLOCK(0x44A8u, 5);
    lhu(ctx, T9, A0, 0);                         // 44A8 the halfword again
    nop(ctx);                                    // 44AC
    andi(ctx, T9, T9, 0xFF7F);                   // 44B0
    {
        const bool t = bne(ctx, T8, ZERO);       // 44B4 byte 6 below 0x11: bit 7 stays
        nop(ctx);                                // 44B8
        PSX_BRANCH_AT(t, BFC22450, 0x447Cu, 0x44BCu);
    }
PSX_LABEL(BFC22490):
    PSX_KERNEL_BLOCK(0x44BCu, 3);
    sh(ctx, 0x44BCu, T9, A0, 0);                 // 44BC bit 7 clear
    {
        const u32 t = jr(ctx, RA);               // 44C0
        nop(ctx);                                // 44C4
        PSX_JUMP_TO(t);
    }
}

// Button-word set-up (a0 type, a1 the button word's address): types
// 0x20000000 and 0x20000001 register the kernel's own buffers, start the
// pads and give 2; 0x10000001 and any other type a message and 0.
PSX_BIOS_ROUTINE(000044C8, 0xDC) {
    PSX_BIOS_ENTRY(000044C8) {
        PSX_RESUME_AT(BFC224CC);
        PSX_RESUME_AT(BFC224DC);
        PSX_RESUME_AT(BFC224F0);
        PSX_RESUME_AT(BFC22500);
        PSX_RESUME_AT(BFC22510);
        PSX_RESUME_AT(BFC22524);
        PSX_RESUME_AT(BFC22530);
        PSX_RESUME_AT(BFC22534);
        PSX_RESUME_AT(BFC2254C);
        PSX_RESUME_AT(BFC22558);
        PSX_RESUME_AT(BFC22560);
        PSX_RESUME_AT(BFC22570);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x44C8u, 12);
    addiu(ctx, SP, SP, -32);                     // 44C8
    sw(ctx, 0x44CCu, RA, SP, 28);
    sw(ctx, 0x44D0u, S0, SP, 16);
    sw(ctx, 0x44D4u, A2, SP, 40);                // a2 and a3 kept, not used
    sw(ctx, 0x44D8u, A3, SP, 44);
    move(ctx, S0, A1);
    lui(ctx, T0, 0x1000);
    ori(ctx, T0, T0, 1);
    lui(ctx, T1, 0x2000);                        // 44E8 for the next test
    nop(ctx);
    {
        const bool t = beq(ctx, A0, T0);         // 44F0 the refused type
        nop(ctx);
        PSX_BRANCH_AT(t, BFC2254C, 0x4578u, 0x44F8u);
    }
PSX_LABEL(BFC224CC):
    PSX_KERNEL_BLOCK(0x44F8u, 4);
    subu(ctx, T2, A0, T1);                       // 44F8
    sltiu(ctx, T2, T2, 2);
    {
        const bool t = beq(ctx, T2, ZERO);       // 4500 another type
        nop(ctx);
        PSX_BRANCH_AT(t, BFC22560, 0x458Cu, 0x4508u);
    }
PSX_LABEL(BFC224DC):
    PSX_KERNEL_BLOCK(0x4508u, 5);
    lui(ctx, A0, 0xBFC1);                        // 4508
    addiu(ctx, A0, A0, -0x6378);                 // 0xBFC09C88, a1 the word's address
    nop(ctx);
    jal(ctx, 0x4514u);
    nop(ctx);
    PSX_CALL(kPrint);
PSX_LABEL(BFC224F0):
    PSX_KERNEL_BLOCK(0x451Cu, 4);
    ori(ctx, A0, ZERO, 0xAF1C);                  // 451C
    addiu(ctx, A1, ZERO, 0xFF);
    jal(ctx, 0x4524u);
    addiu(ctx, A2, ZERO, 34);
    PSX_CALL(kFill);
PSX_LABEL(BFC22500):
    PSX_KERNEL_BLOCK(0x452Cu, 4);
    ori(ctx, A0, ZERO, 0xAEF8);                  // 452C
    addiu(ctx, A1, ZERO, 0xFF);
    jal(ctx, 0x4534u);
    addiu(ctx, A2, ZERO, 34);
    PSX_CALL(kFill);
PSX_LABEL(BFC22510):
    PSX_KERNEL_BLOCK(0x453Cu, 5);
    ori(ctx, A0, ZERO, 0xAF1C);                  // 453C
    addiu(ctx, A1, ZERO, 34);
    ori(ctx, A2, ZERO, 0xAEF8);
    jal(ctx, 0x4548u);
    addiu(ctx, A3, ZERO, 34);
    PSX_CALL(0x40C4u);
PSX_LABEL(BFC22524):
    PSX_KERNEL_BLOCK(0x4550u, 3);
    sw(ctx, 0x4550u, S0, ZERO, 0x4C64);          // 4550 the button word
    jal(ctx, 0x4554u);
    nop(ctx);
    PSX_CALL(0x41B8u);
PSX_LABEL(BFC22530):
    PSX_KERNEL_BLOCK(0x455Cu, 1);
    addiu(ctx, V0, ZERO, 2);                     // 455C
PSX_LABEL(BFC22534):
    PSX_KERNEL_BLOCK(0x4560u, 4);
    lw(ctx, S0, SP, 16);                         // 4560
    lw(ctx, RA, SP, 28);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 32);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC2254C):
    PSX_KERNEL_BLOCK(0x4578u, 3);
    lui(ctx, A0, 0xBFC1);                        // 4578 a1 the caller's a1
    jal(ctx, 0x457Cu);
    addiu(ctx, A0, A0, -0x6350);                 // 0xBFC09CB0
    PSX_CALL(kPrint);
PSX_LABEL(BFC22558):
    PSX_KERNEL_BLOCK(0x4584u, 2);
    j(ctx);                                      // 4584
    move(ctx, V0, ZERO);
    PSX_GOTO_AT(BFC22534, 0x4560u);
PSX_LABEL(BFC22560):
    PSX_KERNEL_BLOCK(0x458Cu, 4);
    move(ctx, A1, A0);                           // 458C the type
    lui(ctx, A0, 0xBFC1);
    jal(ctx, 0x4594u);
    addiu(ctx, A0, A0, -0x6324);                 // 0xBFC09CDC
    PSX_CALL(kPrint);
PSX_LABEL(BFC22570):
    PSX_KERNEL_BLOCK(0x459Cu, 2);
    j(ctx);                                      // 459C
    move(ctx, V0, ZERO);
    PSX_GOTO_AT(BFC22534, 0x4560u);
}
PSX_BIOS_SLOT(B, 0x15);

// Button-word conversion: the word 0xFFFFFFFF, then port 0's buffer into its
// low halfword and port 1's into its high one; result the word.
PSX_BIOS_ROUTINE(000045A4, 0x48) {
    PSX_BIOS_ENTRY(000045A4) {
        PSX_RESUME_AT(BFC225A0);
        PSX_RESUME_AT(BFC225B0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x45A4u, 10);
    addiu(ctx, SP, SP, -24);                     // 45A4
    sw(ctx, 0x45A8u, RA, SP, 20);
    sw(ctx, 0x45ACu, S0, SP, 16);
    lw(ctx, S0, ZERO, 0x4C64);
    addiu(ctx, T0, ZERO, -1);
    nop(ctx);
    sw(ctx, 0x45B8u, T0, S0, 0);
    move(ctx, A0, S0);
    jal(ctx, 0x45C4u);
    ori(ctx, A1, ZERO, 0xAF1C);
    PSX_CALL(0x4428u);
PSX_LABEL(BFC225A0):
    PSX_KERNEL_BLOCK(0x45CCu, 4);
    addiu(ctx, A0, S0, 2);                       // 45CC
    ori(ctx, A1, ZERO, 0xAEF8);
    jal(ctx, 0x45D4u);
    lw(ctx, S0, SP, 16);                         // 45D8 s0 back: the conversion uses no s0
    PSX_CALL(0x4428u);
PSX_LABEL(BFC225B0):
    // The conversion leaves a0 (w + 2) as it is: the word is read through it.
    PSX_KERNEL_BLOCK(0x45DCu, 4);
    lw(ctx, RA, SP, 20);                         // 45DC
    lw(ctx, V0, A0, -2);                         // 45E0 the word at w
    {
        const u32 t = jr(ctx, RA);               // 45E4
        addiu(ctx, SP, SP, 24);                  // 45E8
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x16);
