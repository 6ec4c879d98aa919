// Pad byte exchange: reads one pad on one SIO0 port by busy-waiting on the
// hardware (run by the vertical-blank service for port 0, then port 1).
// Header 0x01, 0x42 (the id comes back), 0x00 (0x5A comes back), then n data
// words as the id's low nibble says (0 meaning 16), each byte acknowledged by
// the pad's pulse on I_STAT bit 7 within 82 polls, except the last.
//
// Registers through the exchange: s0 port, s1 select bits (port << 13),
// s2 receive cursor, s3 send cursor, s4 enable mask, s5 0x1F800000, s6 word
// count, later the end of the data, s7 poll count, fp I_STAT (0xBF801070),
// t9 where an acknowledge wait goes on. Frame: s0-s7 at 0x10-0x2C, fp 0x30,
// ra 0x34; 0($sp) is the delay loop's count slot.
//
// A port whose receive buffer word is 0 is not exchanged: nothing would be
// stored at guest address 0. The entry tests the word before it touches the
// port or the buffer and leaves through the register restore of the failure
// exit, back to the caller.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

constexpr u32 kDelay = 0x2B20u;

// Acknowledge the byte just sent: control |= 0x10, I_STAT = ~0x80.
inline void acknowledge(CPUState* ctx, u32 at) {
    lhu(ctx, T0, S5, 0x104A);
    addiu(ctx, T1, ZERO, -129);
    ori(ctx, T0, T0, 0x10);
    sh(ctx, at + 12, T0, S5, 0x104A);
    sw(ctx, at + 16, T1, FP, 0);
}

// The same as the header bytes lay it: a nop in the control load's delay.
inline void acknowledge_header(CPUState* ctx, u32 at) {
    lhu(ctx, T0, S5, 0x104A);
    nop(ctx);
    ori(ctx, T0, T0, 0x10);
    sh(ctx, at + 12, T0, S5, 0x104A);
    addiu(ctx, T1, ZERO, -129);
    sw(ctx, at + 20, T1, FP, 0);
}

}  // namespace

PSX_BIOS_ROUTINE(00003A4C, 0x1B4) {
    PSX_BIOS_ENTRY(00003A4C) {
        PSX_RESUME_AT(BFC21A98);
        PSX_RESUME_AT(BFC21AA8);
        PSX_RESUME_AT(BFC21ABC);
        PSX_RESUME_AT(BFC21AC4);
        PSX_RESUME_AT(BFC21AD8);
        PSX_RESUME_AT(BFC21AF0);
        PSX_RESUME_AT(BFC21B0C);
        PSX_RESUME_AT(BFC21B20);
        PSX_RESUME_AT(BFC21B30);
        PSX_RESUME_AT(BFC21B34);
        PSX_RESUME_AT(BFC21B48);
        PSX_RESUME_AT(BFC21B60);
        PSX_RESUME_AT(BFC21B78);
        PSX_RESUME_AT(BFC21B8C);
        PSX_RESUME_AT(BFC21BA4);
        PSX_RESUME_AT(BFC21BA8);
        PSX_RESUME_AT(BFC21BAC);
        PSX_RESUME_AT(BFC21BC0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3A4Cu, 30);
    addiu(ctx, SP, SP, -0x38);                   // 3A4C
    sw(ctx, 0x3A50u, S0, SP, 0x10);
    sw(ctx, 0x3A54u, S1, SP, 0x14);
    sw(ctx, 0x3A58u, S2, SP, 0x18);
    sw(ctx, 0x3A5Cu, S3, SP, 0x1C);
    sw(ctx, 0x3A60u, S4, SP, 0x20);
    sw(ctx, 0x3A64u, S5, SP, 0x24);
    sw(ctx, 0x3A68u, S6, SP, 0x28);
    sw(ctx, 0x3A6Cu, S7, SP, 0x2C);
    sw(ctx, 0x3A70u, FP, SP, 0x30);
    sw(ctx, 0x3A74u, RA, SP, 0x34);
    move(ctx, S0, A0);
    sll(ctx, T0, A0, 2);
    ori(ctx, T1, ZERO, 0xAEDC);
    addu(ctx, T1, T1, T0);
    lw(ctx, S2, T1, 0);                          // 3A88 receive buffer
    lw(ctx, S3, T1, -0x1C);                      // send buffer (0xAEC0 + 4 * port)
    sll(ctx, S1, A0, 13);
    lbu(ctx, T0, S3, 0);                         // 3A94 enable byte (a low RAM byte when none)
    andi(ctx, S1, S1, 0xFFFF);                   // select bits
    sltu(ctx, T1, ZERO, S3);                     // a send buffer at all
    lui(ctx, S5, 0x1F80);
    lui(ctx, FP, 0xBF80);
    ori(ctx, FP, FP, 0x1070);
    addiu(ctx, T2, ZERO, 0xFF);
    ori(ctx, T3, S1, 2);
    sltu(ctx, T0, ZERO, T0);
    and_(ctx, T0, T0, T1);                       // enabled: 1, else 0
    {
        const bool t = beq(ctx, S2, ZERO);       // 3ABC no receive buffer: restore, return
        move(ctx, T9, RA);                       // 3AC0 where the restore returns to
        PSX_BRANCH_OUT(t, 0x3E14u, 0x3AC4u);
    }
PSX_LABEL(BFC21A98):
    PSX_KERNEL_BLOCK(0x3AC4u, 4);
    sb(ctx, 0x3AC4u, T2, S2, 0);                 // 3AC4 status: running
    sh(ctx, 0x3AC8u, T3, S5, 0x104A);            // select output
    subu(ctx, S4, ZERO, T0);                     // mask 0 or 0xFFFFFFFF
    addiu(ctx, S3, S3, 1);                       // data bytes from byte 1
PSX_LABEL(BFC21AA8):
    PSX_KERNEL_BLOCK(0x3AD4u, 5);
    lbu(ctx, T0, S5, 0x1040);                    // 3AD4 discard a byte
    nop(ctx);
    nop(ctx);
    jal(ctx, 0x3AE0u);
    addiu(ctx, A0, ZERO, 40);                    // 3AE4
    PSX_CALL(kDelay);
PSX_LABEL(BFC21ABC):
    PSX_KERNEL_BLOCK(0x3AE8u, 2);
    ori(ctx, T0, S1, 0x1003);                    // 3AE8 send, select, ack interrupt
    sh(ctx, 0x3AECu, T0, S5, 0x104A);
PSX_LABEL(BFC21AC4):
    PSX_KERNEL_BLOCK(0x3AF0u, 5);
    lhu(ctx, T0, S5, 0x1044);                    // 3AF0 ready to send?
    nop(ctx);
    andi(ctx, T0, T0, 1);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH_AT(t, BFC21AC4, 0x3AF0u, 0x3B04u);
    }
PSX_LABEL(BFC21AD8):
    PSX_KERNEL_BLOCK(0x3B04u, 6);
    sw(ctx, 0x3B04u, S1, ZERO, 0x4C60);          // 3B04 port select word
    addiu(ctx, T0, ZERO, 0x01);
    sb(ctx, 0x3B0Cu, T0, S5, 0x1040);            // send 0x01
    nop(ctx);
    jal(ctx, 0x3B14u);
    addiu(ctx, A0, ZERO, 20);
    PSX_CALL(kDelay);
PSX_LABEL(BFC21AF0):
    PSX_KERNEL_BLOCK(0x3B1Cu, 7);
    acknowledge_header(ctx, 0x3B1Cu);            // 3B1C
    nop(ctx);
PSX_LABEL(BFC21B0C):
    PSX_KERNEL_BLOCK(0x3B38u, 5);
    lhu(ctx, T0, S5, 0x1044);                    // 3B38 a byte received?
    nop(ctx);
    andi(ctx, T0, T0, 2);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH_AT(t, BFC21B0C, 0x3B38u, 0x3B4Cu);
    }
PSX_LABEL(BFC21B20):
    PSX_KERNEL_BLOCK(0x3B4Cu, 4);
    lbu(ctx, T0, S5, 0x1040);                    // 3B4C the reply, discarded
    nop(ctx);
    jal(ctx, 0x3B54u);
    addiu(ctx, A0, ZERO, 40);
    PSX_CALL(kDelay);
PSX_LABEL(BFC21B30):
    PSX_KERNEL_BLOCK(0x3B5Cu, 1);
    addiu(ctx, S7, ZERO, 82);                    // 3B5C acknowledge wait
PSX_LABEL(BFC21B34):
    PSX_KERNEL_BLOCK(0x3B60u, 5);
    lui(ctx, T9, 0);                             // 3B60 then on at 0x3B74
    ori(ctx, T9, T9, 0x3B74);
    nop(ctx);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(0x3D9Cu);
PSX_LABEL(BFC21B48):
    PSX_KERNEL_BLOCK(0x3B74u, 6);
    addiu(ctx, T0, ZERO, 0x42);                  // 3B74
    sb(ctx, 0x3B78u, T0, S5, 0x1040);            // send 0x42
    nop(ctx);
    nop(ctx);
    jal(ctx, 0x3B84u);
    addiu(ctx, A0, ZERO, 25);
    PSX_CALL(kDelay);
PSX_LABEL(BFC21B60):
    PSX_KERNEL_BLOCK(0x3B8Cu, 6);
    acknowledge_header(ctx, 0x3B8Cu);            // 3B8C
PSX_LABEL(BFC21B78):
    PSX_KERNEL_BLOCK(0x3BA4u, 5);
    lhu(ctx, T0, S5, 0x1044);                    // 3BA4
    nop(ctx);
    andi(ctx, T0, T0, 2);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH_AT(t, BFC21B78, 0x3BA4u, 0x3BB8u);
    }
PSX_LABEL(BFC21B8C):
    PSX_KERNEL_BLOCK(0x3BB8u, 6);
    lbu(ctx, T0, S5, 0x1040);                    // 3BB8 the id
    nop(ctx);
    sb(ctx, 0x3BC0u, T0, S2, 1);
    andi(ctx, S6, T0, 0x0F);                     // data words
    {
        const bool t = bne(ctx, S6, ZERO);
        nop(ctx);
        PSX_BRANCH_AT(t, BFC21BA8, 0x3BD4u, 0x3BD0u);
    }
PSX_LABEL(BFC21BA4):
    PSX_KERNEL_BLOCK(0x3BD0u, 1);
    addiu(ctx, S6, ZERO, 16);                    // 3BD0 0 means 16
PSX_LABEL(BFC21BA8):
    PSX_KERNEL_BLOCK(0x3BD4u, 1);
    addiu(ctx, S7, ZERO, 82);                    // 3BD4 acknowledge wait
PSX_LABEL(BFC21BAC):
    PSX_KERNEL_BLOCK(0x3BD8u, 5);
    lui(ctx, T9, 0);                             // 3BD8 then on at 0x3BEC
    ori(ctx, T9, T9, 0x3BEC);
    nop(ctx);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(0x3D9Cu);
PSX_LABEL(BFC21BC0):
    PSX_KERNEL_BLOCK(0x3BECu, 5);
    sb(ctx, 0x3BECu, ZERO, S5, 0x1040);          // 3BEC send 0x00
    nop(ctx);
    nop(ctx);
    jal(ctx, 0x3BF8u);                           // returns to 0x3C00
    addiu(ctx, A0, ZERO, 20);
    PSX_CALL(kDelay);
}

// Acknowledge after 0x00, in three pieces that fall into one another.
PSX_BIOS_ROUTINE(00003C00, 0x8) {
    enter_bios(ctx, 0x3C00u);
    PSX_KERNEL_BLOCK(0x3C00u, 2);
    lhu(ctx, T0, S5, 0x104A);                    // 3C00
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x3C08u);
}

PSX_BIOS_ROUTINE(00003C08, 0x8) {
    enter_bios(ctx, 0x3C08u);
    PSX_KERNEL_BLOCK(0x3C08u, 2);
    ori(ctx, T0, T0, 0x10);                      // 3C08
    sh(ctx, 0x3C0Cu, T0, S5, 0x104A);
    PSX_FALLTHROUGH_BIOS(0x3C10u);
}

PSX_BIOS_ROUTINE(00003C10, 0x8) {
    enter_bios(ctx, 0x3C10u);
    PSX_KERNEL_BLOCK(0x3C10u, 2);
    addiu(ctx, T1, ZERO, -129);                  // 3C10
    sw(ctx, 0x3C14u, T1, FP, 0);
    PSX_FALLTHROUGH_BIOS(0x3C18u);
}

// Wait for the reply to 0x00; the branch's delay slot is the next piece's
// first word (twice the word count, ready for the end of the data).
PSX_BIOS_ROUTINE(00003C18, 0x10) {
    enter_bios(ctx, 0x3C18u);
PSX_LABEL(BFC21BEC):
    PSX_KERNEL_BLOCK(0x3C18u, 5);
    lhu(ctx, T0, S5, 0x1044);                    // 3C18
    nop(ctx);
    andi(ctx, T0, T0, 2);
    {
        const bool t = beq(ctx, T0, ZERO);
        sll(ctx, T2, S6, 1);                     // 3C28
        PSX_BRANCH_AT(t, BFC21BEC, 0x3C18u, 0x3C2Cu);
    }
    PSX_FALLTHROUGH_BIOS(0x3C2Cu);
}

// The third reply, to be 0x5A.
PSX_BIOS_ROUTINE(00003C28, 0x8) {
    PSX_BIOS_ENTRY(00003C28) {
        PSX_RESUME_AT(BFC21C00);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3C28u, 1);
    sll(ctx, T2, S6, 1);                         // 3C28 2n
PSX_LABEL(BFC21C00):
    PSX_KERNEL_BLOCK(0x3C2Cu, 1);
    lbu(ctx, T0, S5, 0x1040);                    // 3C2C
    PSX_FALLTHROUGH_BIOS(0x3C30u);
}

// Not 0x5A: failed. The delay slot, the next piece's first word, moves the
// cursor to the data (the failure exit restores it).
PSX_BIOS_ROUTINE(00003C30, 0x8) {
    enter_bios(ctx, 0x3C30u);
    PSX_KERNEL_BLOCK(0x3C30u, 3);
    addiu(ctx, T1, ZERO, 0x5A);                  // 3C30
    {
        const bool t = bne(ctx, T0, T1);         // 3C34
        addiu(ctx, S2, S2, 2);                   // 3C38
        PSX_BRANCH_OUT(t, 0x3DE0u, 0x3C3Cu);
    }
    PSX_FALLTHROUGH_BIOS(0x3C3Cu);
}

// Data cursor and end: the data from byte 2, 2n bytes.
PSX_BIOS_ROUTINE(00003C38, 0x8) {
    PSX_BIOS_ENTRY(00003C38) {
        PSX_RESUME_AT(BFC21C10);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3C38u, 1);
    addiu(ctx, S2, S2, 2);                       // 3C38
PSX_LABEL(BFC21C10):
    PSX_KERNEL_BLOCK(0x3C3Cu, 1);
    addu(ctx, S6, S2, T2);                       // 3C3C
    PSX_FALLTHROUGH_BIOS(0x3C40u);
}

// Loop top: all words read ends the exchange (t0 = 4 * port for the end).
PSX_BIOS_ROUTINE(00003C40, 0x8) {
    enter_bios(ctx, 0x3C40u);
    PSX_KERNEL_BLOCK(0x3C40u, 2);
    {
        const bool t = beq(ctx, S2, S6);         // 3C40
        sll(ctx, T0, S0, 2);
        PSX_BRANCH_OUT(t, 0x3D58u, 0x3C48u);
    }
    PSX_FALLTHROUGH_BIOS(0x3C48u);
}

// Acknowledge wait for the previous byte (the 0x5A or a word's second byte).
PSX_BIOS_ROUTINE(00003C48, 0x4) {
    enter_bios(ctx, 0x3C48u);
    PSX_KERNEL_BLOCK(0x3C48u, 1);
    addiu(ctx, S7, ZERO, 82);                    // 3C48
    PSX_FALLTHROUGH_BIOS(0x3C4Cu);
}

// One poll; none yet: 0x3DD8 polls again through t9 (this poll) until the
// count runs out. The delay slot is the word the resume point runs alone.
PSX_BIOS_ROUTINE(00003C4C, 0x14) {
    PSX_BIOS_ENTRY(00003C4C) {
        PSX_RESUME_AT(BFC21C30);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3C4Cu, 5);
    lw(ctx, T0, FP, 0);                          // 3C4C
    addiu(ctx, S7, S7, -1);
    andi(ctx, T0, T0, 0x80);
    {
        const bool t = beq(ctx, T0, ZERO);       // 3C58
        ori(ctx, T9, ZERO, 0x3C4C);              // 3C5C
        PSX_BRANCH_OUT(t, 0x3DD8u, 0x3C60u);
    }
    PSX_FALLTHROUGH_BIOS(0x3C60u);
PSX_LABEL(BFC21C30):
    PSX_KERNEL_BLOCK(0x3C5Cu, 1);
    ori(ctx, T9, ZERO, 0x3C4C);                  // 3C5C
    PSX_FALLTHROUGH_BIOS(0x3C60u);
}

// First byte of a pair: the raw send bytes switch picks the byte's form; the
// delay slot, the data loop's first word, masks the stored byte.
PSX_BIOS_ROUTINE(00003C60, 0x10) {
    enter_bios(ctx, 0x3C60u);
    PSX_KERNEL_BLOCK(0x3C60u, 5);
    ori(ctx, T3, ZERO, 0xAEEC);                  // 3C60
    lw(ctx, T3, T3, 0);
    lbu(ctx, T4, S3, 0);                         // the send-buffer byte
    {
        const bool t = beq(ctx, T3, ZERO);       // 3C6C switch off: 1 or 0
        and_(ctx, T5, T4, S4);                   // 3C70
        PSX_BRANCH_OUT(t, 0x3DE8u, 0x3C74u);
    }
    PSX_FALLTHROUGH_BIOS(0x3C74u);
}

// Data loop: both bytes of a pair, and the successful end. Registers: t3 the
// switch word's address, then the switch; t4 the stored byte, t5 the byte
// sent; t9 where a repeated poll goes on.
PSX_BIOS_ROUTINE(00003C70, 0x12C) {
    PSX_BIOS_ENTRY(00003C70) {
        PSX_RESUME_AT(BFC21C48);
        PSX_RESUME_AT(BFC21C54);
        PSX_RESUME_AT(BFC21C68);
        PSX_RESUME_AT(BFC21C88);
        PSX_RESUME_AT(BFC21C9C);
        PSX_RESUME_AT(BFC21CAC);
        PSX_RESUME_AT(BFC21CC0);
        PSX_RESUME_AT(BFC21CD4);
        PSX_RESUME_AT(BFC21CE4);
        PSX_RESUME_AT(BFC21CF0);
        PSX_RESUME_AT(BFC21D08);
        PSX_RESUME_AT(BFC21D1C);
        PSX_RESUME_AT(BFC21D2C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3C70u, 1);
    and_(ctx, T5, T4, S4);                       // 3C70 raw byte, masked
PSX_LABEL(BFC21C48):
    PSX_KERNEL_BLOCK(0x3C74u, 3);
    sb(ctx, 0x3C74u, T5, S5, 0x1040);            // 3C74 first byte
    jal(ctx, 0x3C78u);
    addiu(ctx, A0, ZERO, 10);
    PSX_CALL(kDelay);
PSX_LABEL(BFC21C54):
    PSX_KERNEL_BLOCK(0x3C80u, 5);
    acknowledge(ctx, 0x3C80u);                   // 3C80
PSX_LABEL(BFC21C68):
    PSX_KERNEL_BLOCK(0x3C94u, 8);
    lhu(ctx, T0, S5, 0x1044);                    // 3C94 the byte, or an early pulse
    lw(ctx, T1, FP, 0);
    nop(ctx);
    andi(ctx, T0, T0, 2);
    andi(ctx, T1, T1, 0x80);
    nop(ctx);
    {
        const bool t = bne(ctx, T0, ZERO);       // arrived
        nop(ctx);
        PSX_BRANCH_AT(t, BFC21CAC, 0x3CD8u, 0x3CB4u);
    }
PSX_LABEL(BFC21C88):
    PSX_KERNEL_BLOCK(0x3CB4u, 5);
    nop(ctx);                                    // 3CB4
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, T1, ZERO);       // pulse before the byte: failed
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x3E48u, 0x3CC8u);
    }
PSX_LABEL(BFC21C9C):
    PSX_KERNEL_BLOCK(0x3CC8u, 4);
    nop(ctx);                                    // 3CC8 wait on
    nop(ctx);
    j(ctx);
    nop(ctx);
    PSX_GOTO_AT(BFC21C68, 0x3C94u);
PSX_LABEL(BFC21CAC):
    PSX_KERNEL_BLOCK(0x3CD8u, 5);
    lbu(ctx, T0, S5, 0x1040);                    // 3CD8 first byte of the word
    ori(ctx, T3, ZERO, 0xAEEC);
    sb(ctx, 0x3CE0u, T0, S2, 0);
    addiu(ctx, S2, S2, 1);
    addiu(ctx, S7, ZERO, 82);                    // acknowledge wait
PSX_LABEL(BFC21CC0):
    PSX_KERNEL_BLOCK(0x3CECu, 5);
    lw(ctx, T0, FP, 0);                          // 3CEC one poll
    addiu(ctx, S7, S7, -1);
    andi(ctx, T0, T0, 0x80);
    {
        const bool t = beq(ctx, T0, ZERO);       // none yet: polled again from here
        ori(ctx, T9, ZERO, 0x3CEC);
        PSX_BRANCH_OUT(t, 0x3DD8u, 0x3D00u);
    }
PSX_LABEL(BFC21CD4):
    PSX_KERNEL_BLOCK(0x3D00u, 4);
    lw(ctx, T3, T3, 0);                          // 3D00 second byte's form
    lbu(ctx, T4, S3, 1);
    {
        const bool t = bne(ctx, T3, ZERO);       // switch on: the masked byte
        and_(ctx, T5, T4, S4);
        PSX_BRANCH_AT(t, BFC21CF0, 0x3D1Cu, 0x3D10u);
    }
PSX_LABEL(BFC21CE4):
    PSX_KERNEL_BLOCK(0x3D10u, 3);
    sltu(ctx, T5, ZERO, T5);                     // 3D10 switch off: 1 or 0
    nop(ctx);
    nop(ctx);
PSX_LABEL(BFC21CF0):
    PSX_KERNEL_BLOCK(0x3D1Cu, 6);
    sb(ctx, 0x3D1Cu, T5, S5, 0x1040);            // 3D1C second byte
    addiu(ctx, S3, S3, 2);                       // the next pair
    nop(ctx);
    nop(ctx);
    jal(ctx, 0x3D2Cu);
    addiu(ctx, A0, ZERO, 10);
    PSX_CALL(kDelay);
PSX_LABEL(BFC21D08):
    PSX_KERNEL_BLOCK(0x3D34u, 5);
    acknowledge(ctx, 0x3D34u);                   // 3D34
PSX_LABEL(BFC21D1C):
    PSX_KERNEL_BLOCK(0x3D48u, 4);
    lhu(ctx, T0, S5, 0x1044);                    // 3D48 the second byte arrived?
    nop(ctx);
    j(ctx);
    andi(ctx, T0, T0, 2);
    PSX_JUMP_TO(0x3DF8u);
PSX_LABEL(BFC21D2C):
    // All words read: status 0x00 (through the buffer word read again),
    // control 0, registers back, return.
    PSX_KERNEL_BLOCK(0x3D58u, 17);
    ori(ctx, T1, ZERO, 0xAEDC);                  // 3D58
    addu(ctx, T1, T1, T0);
    lw(ctx, T1, T1, 0);
    lw(ctx, RA, SP, 0x34);
    sb(ctx, 0x3D68u, ZERO, T1, 0);
    sh(ctx, 0x3D6Cu, ZERO, S5, 0x104A);
    lw(ctx, S0, SP, 0x10);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, S5, SP, 0x24);
    lw(ctx, S6, SP, 0x28);
    lw(ctx, S7, SP, 0x2C);
    lw(ctx, FP, SP, 0x30);
    {
        const u32 t = jr(ctx, RA);               // 3D94
        addiu(ctx, SP, SP, 0x38);
        PSX_JUMP_TO(t);
    }
}

// Repeated polls of the header acknowledge waits (s7 polls left, on at t9).
PSX_BIOS_ROUTINE(00003D9C, 0x3C) {
    PSX_BIOS_ENTRY(00003D9C) {
        PSX_RESUME_AT(BFC21D78);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3D9Cu, 2);
    {
        const bool t = beq(ctx, S7, ZERO);       // 3D9C no pulse in 82 polls
        addiu(ctx, S7, S7, -1);
        PSX_BRANCH_OUT(t, 0x3DE0u, 0x3DA4u);
    }
PSX_LABEL(BFC21D78):
    PSX_KERNEL_BLOCK(0x3DA4u, 13);
    lw(ctx, T0, FP, 0);                          // 3DA4 poll
    lui(ctx, T1, 0);
    ori(ctx, T1, T1, 0x3D9C);                    // poll again
    andi(ctx, T0, T0, 0x80);
    sltu(ctx, T0, ZERO, T0);
    subu(ctx, T0, ZERO, T0);                     // pulse: all ones
    xor_(ctx, T2, T9, T1);
    and_(ctx, T2, T2, T0);
    xor_(ctx, T2, T2, T1);                       // pulse ? t9 : poll again
    nop(ctx);
    nop(ctx);
    {
        const u32 t = jr(ctx, T2);               // 3DCC
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// The data-loop waits polled again (0x3DD8: s7 polls left, at t9), and the
// failure exit (0x3DE0): the registers restored at 0x3E14, then the
// exchange end with a0 = port.
PSX_BIOS_ROUTINE(00003DD8, 0x10) {
    PSX_BIOS_ENTRY(00003DD8) {
        PSX_RESUME_AT(BFC21DB4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3DD8u, 2);
    {
        const bool t = bne(ctx, S7, ZERO);       // 3DD8 polls left: once more
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x3DF0u, 0x3DE0u);
    }
PSX_LABEL(BFC21DB4):
    PSX_KERNEL_BLOCK(0x3DE0u, 2);
    j(ctx);                                      // 3DE0 failed
    ori(ctx, T9, ZERO, 0x3748);
    PSX_JUMP_TO(0x3E14u);
}

// The first byte's form with the raw send bytes switch off, the poll that
// goes on at t9, the second byte's wait and store, the register restore of
// the failure exit and of a port without a receive buffer (on at t9), and
// the pulse seen before a byte.
PSX_BIOS_ROUTINE(00003DE8, 0x64) {
    PSX_BIOS_ENTRY(00003DE8) {
        PSX_RESUME_AT(BFC21DC4);
        PSX_RESUME_AT(BFC21DCC);
        PSX_RESUME_AT(BFC21DD4);
        PSX_RESUME_AT(BFC21DDC);
        PSX_RESUME_AT(BFC21DE8);
        PSX_RESUME_AT(BFC21DFC);
        PSX_RESUME_AT(BFC21E00);
        PSX_RESUME_AT(BFC21E14);
        PSX_RESUME_AT(BFC21E1C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3DE8u, 2);
    j(ctx);                                      // 3DE8 first byte: 1 or 0
    sltu(ctx, T5, ZERO, T5);
    PSX_JUMP_TO(0x3C74u);
PSX_LABEL(BFC21DC4):
    PSX_KERNEL_BLOCK(0x3DF0u, 2);
    {
        const u32 t = jr(ctx, T9);               // 3DF0 poll again
        nop(ctx);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC21DCC):
    PSX_KERNEL_BLOCK(0x3DF8u, 2);
    {
        const bool t = beq(ctx, T0, ZERO);       // 3DF8 the second byte not yet
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x3D48u, 0x3E00u);
    }
PSX_LABEL(BFC21DD4):
    PSX_KERNEL_BLOCK(0x3E00u, 2);
    lbu(ctx, T0, S5, 0x1040);                    // 3E00 second byte of the word
    nop(ctx);
PSX_LABEL(BFC21DDC):
    PSX_KERNEL_BLOCK(0x3E08u, 3);
    sb(ctx, 0x3E08u, T0, S2, 0);                 // 3E08
    j(ctx);                                      // next word
    addiu(ctx, S2, S2, 1);
    PSX_JUMP_TO(0x3C40u);
PSX_LABEL(BFC21DE8):
    PSX_KERNEL_BLOCK(0x3E14u, 5);
    move(ctx, A0, S0);                           // 3E14 the port
    lw(ctx, S0, SP, 0x10);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S3, SP, 0x1C);
PSX_LABEL(BFC21DFC):
    PSX_KERNEL_BLOCK(0x3E28u, 1);
    lw(ctx, S4, SP, 0x20);                       // 3E28
PSX_LABEL(BFC21E00):
    PSX_KERNEL_BLOCK(0x3E2Cu, 5);
    lw(ctx, S5, SP, 0x24);                       // 3E2C
    lw(ctx, S6, SP, 0x28);
    lw(ctx, S7, SP, 0x2C);
    lw(ctx, FP, SP, 0x30);
    lw(ctx, RA, SP, 0x34);
PSX_LABEL(BFC21E14):
    PSX_KERNEL_BLOCK(0x3E40u, 2);
    {
        const u32 t = jr(ctx, T9);               // 3E40
        addiu(ctx, SP, SP, 0x38);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC21E1C):
    PSX_KERNEL_BLOCK(0x3E48u, 1);
    nop(ctx);                                    // 3E48 pulse before the byte
    PSX_FALLTHROUGH_BIOS(0x3E4Cu);
}

// The pulse came first: wait for the byte, drop it, fail.
PSX_BIOS_ROUTINE(00003E4C, 0x20) {
    PSX_BIOS_ENTRY(00003E4C) {
        PSX_RESUME_AT(BFC21E24);
        PSX_RESUME_AT(BFC21E2C);
        PSX_RESUME_AT(BFC21E34);
        PSX_BIOS_RESUME_DEFAULT();
    }
PSX_LABEL(BFC21E20):
    PSX_KERNEL_BLOCK(0x3E4Cu, 1);
    lhu(ctx, T0, S5, 0x1044);                    // 3E4C
PSX_LABEL(BFC21E24):
    PSX_KERNEL_BLOCK(0x3E50u, 2);
    nop(ctx);                                    // 3E50
    andi(ctx, T0, T0, 2);
PSX_LABEL(BFC21E2C):
    PSX_KERNEL_BLOCK(0x3E58u, 2);
    {
        const bool t = beq(ctx, T0, ZERO);       // 3E58
        nop(ctx);
        PSX_BRANCH_AT(t, BFC21E20, 0x3E4Cu, 0x3E60u);
    }
PSX_LABEL(BFC21E34):
    PSX_KERNEL_BLOCK(0x3E60u, 3);
    lbu(ctx, T0, S5, 0x1040);                    // 3E60 not stored
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(0x3DE0u);
}
