// SIO0 fast data path: called from the exception entry's window (ra =
// 0x282C) with at, v0, v1, ra and the exception PC already saved in the
// current thread's block. While the switch 0x4C40 is on and an enabled SIO0
// interrupt is pending it moves one data byte of a card sector (receive for
// status byte 2, send for 4), XORs it into the checksum word, acknowledges,
// and returns from the exception itself. Only at, v0, v1 and k0 are touched,
// and no stack.
//
// The interrupt-mask test at 0x357C-0x358B may be rewritten by guest code:
// before each of its instructions the four words are compared with the
// image's, and on a difference the guest code found there runs instead.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

constexpr u32 kWindow[4] = {0x8C621074u, 0x00000000u, 0x30420080u, 0x10400044u};

bool window_intact(CPUState* ctx) {
    for (u32 i = 0; i < 4; ++i)
        if (ctx->read32(0x357Cu + 4 * i) != kWindow[i]) return false;
    return true;
}

}  // namespace

// With the window rewritten, hand over to the dispatcher at that instruction.
#define WINDOW_GUARD(ram)                              \
    do {                                               \
        if (!window_intact(ctx)) {                     \
            ::psx_kit::block_end(ctx, (ram));          \
            ctx->pc = (ram);                           \
            PSX_LEAVE();                               \
        }                                              \
    } while (0)

PSX_BIOS_ROUTINE(00003554, 0x184) {
    PSX_BIOS_ENTRY(00003554) {
        PSX_RESUME_AT(BFC2153C);
        PSX_RESUME_AT(BFC21564);
        PSX_RESUME_AT(BFC21580);
        PSX_RESUME_AT(BFC21588);
        PSX_RESUME_AT(BFC215F4);
        PSX_RESUME_AT(BFC215FC);
        PSX_RESUME_AT(BFC21668);
        PSX_RESUME_AT(BFC21670);
        PSX_RESUME_AT(BFC21678);
        // The window's instructions (no stubs of their own).
        case 0xBFC21550u: goto W_357C;
        case 0xBFC21554u: goto W_3580;
        case 0xBFC21558u: goto W_3584;
        case 0xBFC2155Cu: goto W_3588;
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3554u, 5);
    lui(ctx, V1, 0x1F80);                       // 3554 I/O base
    lw(ctx, V0, ZERO, 0x4C40);                  // 3558 the switch
    nop(ctx);                                   // 355C
    {
        const bool t = beq(ctx, V0, ZERO);      // 3560 off: not ours
        nop(ctx);                               // 3564
        PSX_BRANCH_AT(t, BFC21670, 0x369Cu, 0x3568u);
    }
PSX_LABEL(BFC2153C):
    PSX_KERNEL_BLOCK(0x3568u, 5);
    lw(ctx, V0, V1, 0x1070);                    // 3568 I_STAT
    nop(ctx);                                   // 356C
    andi(ctx, V0, V0, 0x80);                    // 3570
    {
        const bool t = beq(ctx, V0, ZERO);      // 3574 no SIO0 interrupt pending
        nop(ctx);                               // 3578
        PSX_BRANCH_AT(t, BFC21670, 0x369Cu, 0x357Cu);
    }
W_357C:
    PSX_KERNEL_BLOCK(0x357Cu, 5);
    WINDOW_GUARD(0x357Cu);
    lw(ctx, V0, V1, 0x1074);                    // 357C I_MASK
W_3580:
    WINDOW_GUARD(0x3580u);
    nop(ctx);                                   // 3580
W_3584:
    WINDOW_GUARD(0x3584u);
    andi(ctx, V0, V0, 0x80);                    // 3584
W_3588:
    WINDOW_GUARD(0x3588u);
    {
        const bool t = beq(ctx, V0, ZERO);      // 3588 masked: not ours
        nop(ctx);                               // 358C
        PSX_BRANCH_AT(t, BFC21670, 0x369Cu, 0x3590u);
    }
PSX_LABEL(BFC21564):
    PSX_KERNEL_BLOCK(0x3590u, 7);
    lw(ctx, V0, ZERO, 0x4C3C);                  // 3590 the port's status byte
    nop(ctx);                                   // 3594
    lbu(ctx, V0, V0, 0);                        // 3598
    addiu(ctx, AT, ZERO, 2);                    // 359C
    nop(ctx);                                   // 35A0
    {
        const bool t = beq(ctx, V0, AT);        // 35A4 2: receive
        addiu(ctx, AT, ZERO, 4);                // 35A8
        PSX_BRANCH_AT(t, BFC21588, 0x35B4u, 0x35ACu);
    }
PSX_LABEL(BFC21580):
    PSX_KERNEL_BLOCK(0x35ACu, 2);
    j(ctx);                                     // 35AC
    nop(ctx);                                   // 35B0
    PSX_GOTO_AT(BFC215F4, 0x3620u);
PSX_LABEL(BFC21588):
    // Receive: store the card's byte, clock the next one with 0x00.
    PSX_KERNEL_BLOCK(0x35B4u, 27);
    lbu(ctx, V0, V1, 0x1040);                   // 35B4 the byte
    lw(ctx, AT, ZERO, 0x4C38);                  // 35B8 cursor
    nop(ctx);                                   // 35BC
    sb(ctx, 0x35C0u, V0, AT, 0);                // 35C0
    addiu(ctx, AT, AT, 1);                      // 35C4
    sw(ctx, 0x35C8u, AT, ZERO, 0x4C38);         // 35C8
    sb(ctx, 0x35CCu, ZERO, V1, 0x1040);         // 35CC send 0x00
    lhu(ctx, AT, V1, 0x104A);                   // 35D0
    nop(ctx);                                   // 35D4
    ori(ctx, AT, AT, 0x10);                     // 35D8
    sh(ctx, 0x35DCu, AT, V1, 0x104A);           // 35DC acknowledge
    lw(ctx, AT, ZERO, 0x4C34);                  // 35E0 checksum word
    nop(ctx);                                   // 35E4
    lw(ctx, K0, AT, 0);                         // 35E8
    nop(ctx);                                   // 35EC
    xor_(ctx, K0, K0, V0);                      // 35F0
    sw(ctx, 0x35F4u, K0, AT, 0);                // 35F4
    addiu(ctx, V0, ZERO, -129);                 // 35F8 0xFFFFFF7F
    sw(ctx, 0x35FCu, V0, V1, 0x1070);           // 35FC clear I_STAT bit 7
    lw(ctx, V0, ZERO, 0x4C30);                  // 3600 count
    nop(ctx);                                   // 3604
    addiu(ctx, V0, V0, 1);                      // 3608
    sw(ctx, 0x360Cu, V0, ZERO, 0x4C30);         // 360C
    sltiu(ctx, V0, V0, 127);                    // 3610 below 127 stays on
    sw(ctx, 0x3614u, V0, ZERO, 0x4C40);         // 3614
    j(ctx);                                     // 3618
    nop(ctx);                                   // 361C
    PSX_GOTO_AT(BFC21678, 0x36A4u);
PSX_LABEL(BFC215F4):
    PSX_KERNEL_BLOCK(0x3620u, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 3620 neither 2 nor 4: no byte
        nop(ctx);                               // 3624
        PSX_BRANCH_AT(t, BFC21678, 0x36A4u, 0x3628u);
    }
PSX_LABEL(BFC215FC):
    // Send: the next buffer byte goes out; the card's answer is dropped.
    PSX_KERNEL_BLOCK(0x3628u, 27);
    lw(ctx, AT, ZERO, 0x4C38);                  // 3628 cursor
    nop(ctx);                                   // 362C
    lbu(ctx, V0, AT, 0);                        // 3630 the byte
    nop(ctx);                                   // 3634
    addiu(ctx, AT, AT, 1);                      // 3638
    sw(ctx, 0x363Cu, AT, ZERO, 0x4C38);         // 363C
    lbu(ctx, AT, V1, 0x1040);                   // 3640 the card's answer, dropped
    sb(ctx, 0x3644u, V0, V1, 0x1040);           // 3644 send
    lhu(ctx, AT, V1, 0x104A);                   // 3648
    nop(ctx);                                   // 364C
    ori(ctx, AT, AT, 0x10);                     // 3650
    sh(ctx, 0x3654u, AT, V1, 0x104A);           // 3654 acknowledge
    lw(ctx, AT, ZERO, 0x4C34);                  // 3658 checksum word
    nop(ctx);                                   // 365C
    lw(ctx, K0, AT, 0);                         // 3660
    nop(ctx);                                   // 3664
    xor_(ctx, K0, K0, V0);                      // 3668
    sw(ctx, 0x366Cu, K0, AT, 0);                // 366C
    addiu(ctx, V0, ZERO, -129);                 // 3670
    sw(ctx, 0x3674u, V0, V1, 0x1070);           // 3674 clear I_STAT bit 7
    lw(ctx, V0, ZERO, 0x4C30);                  // 3678 count
    nop(ctx);                                   // 367C
    addiu(ctx, V0, V0, 1);                      // 3680
    sw(ctx, 0x3684u, V0, ZERO, 0x4C30);         // 3684
    sltiu(ctx, V0, V0, 128);                    // 3688
    {
        const bool t = bne(ctx, V0, ZERO);      // 368C below 128: done with this byte
        nop(ctx);                               // 3690
        PSX_BRANCH_AT(t, BFC21678, 0x36A4u, 0x3694u);
    }
PSX_LABEL(BFC21668):
    PSX_KERNEL_BLOCK(0x3694u, 2);
    j(ctx);                                     // 3694
    sw(ctx, 0x3698u, ZERO, ZERO, 0x4C40);       // 3698 the last byte: switch off
    PSX_GOTO_AT(BFC21678, 0x36A4u);
PSX_LABEL(BFC21670):
    // Not ours: back to the exception entry with v0 = 0.
    PSX_KERNEL_BLOCK(0x369Cu, 2);
    {
        const u32 t = jr(ctx, RA);              // 369C
        move(ctx, V0, ZERO);                    // 36A0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC21678):
    // Return from the exception with the registers the entry saved.
    PSX_KERNEL_BLOCK(0x36A4u, 12);
    lw(ctx, K0, ZERO, 0x108);                   // 36A4 process block
    nop(ctx);                                   // 36A8
    lw(ctx, K0, K0, 0);                         // 36AC current thread's block
    nop(ctx);                                   // 36B0
    lw(ctx, AT, K0, 0x0C);                      // 36B4
    lw(ctx, V0, K0, 0x10);                      // 36B8
    lw(ctx, V1, K0, 0x14);                      // 36BC
    lw(ctx, RA, K0, 0x84);                      // 36C0
    lw(ctx, K0, K0, 0x88);                      // 36C4 the exception PC
    nop(ctx);                                   // 36C8
    const u32 t = jr(ctx, K0);                  // 36CC
    rfe(ctx);                                   // 36D0
    PSX_JUMP_TO(t);
}
