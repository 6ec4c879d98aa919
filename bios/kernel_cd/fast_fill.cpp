// The kernel's fast memory fill at 0x540: memset for guest memory. Short
// ranges byte by byte; from 32 bytes on a byte head up to word alignment
// (entered through the head table at 0x5A8 in the routine's own code area),
// 256-byte blocks of 64 word stores, and a byte tail through the byte loop.
// Labels carry the ROM form of the kernel image; execution continues at the
// RAM addresses.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

PSX_BIOS_ROUTINE(00000540, 0x1B8) {
    PSX_BIOS_ENTRY(00000540) {
        PSX_RESUME_AT(BFC1E51C);  // 0x548 size test
        PSX_RESUME_AT(BFC1E528);  // 0x554 byte path
        PSX_RESUME_AT(BFC1E530);  // 0x55C byte loop
        PSX_RESUME_AT(BFC1E53C);  // 0x568 return of the byte path
        PSX_RESUME_AT(BFC1E540);  // 0x56C pattern
        PSX_RESUME_AT(BFC1E58C);  // 0x5B8 head of 3 bytes
        PSX_RESUME_AT(BFC1E594);  // 0x5C0 head of 2 bytes
        PSX_RESUME_AT(BFC1E59C);  // 0x5C8 head of 1 byte
        PSX_RESUME_AT(BFC1E5A4);  // 0x5D0 head of 0 bytes
        PSX_RESUME_AT(BFC1E5A8);  // 0x5D4 block loop
        PSX_RESUME_AT(BFC1E5AC);  // 0x5D8 block stores
        PSX_RESUME_AT(BFC1E6B4);  // 0x6E0 tail test
        PSX_RESUME_AT(BFC1E6BC);  // 0x6E8 tail jump
        PSX_RESUME_AT(BFC1E6C4);  // 0x6F0 return
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x540u, 2);
    {
        const bool t = beq(ctx, A2, ZERO);       // 540 nothing to fill
        move(ctx, V0, A0);                       // 544 (delay slot) result = destination
        PSX_BRANCH_AT(t, BFC1E6C4, 0x6F0u, 0x548u);
    }
PSX_LABEL(BFC1E51C):
    PSX_KERNEL_BLOCK(0x548u, 3);
    {
        sltiu(ctx, V1, A2, 32);                  // 548
        const bool t = beq(ctx, V1, ZERO);       // 54C 32 bytes or more: word path
        nop(ctx);                                // 550
        PSX_BRANCH_AT(t, BFC1E540, 0x56Cu, 0x554u);
    }
PSX_LABEL(BFC1E528):
    PSX_KERNEL_BLOCK(0x554u, 2);
    addiu(ctx, A2, A2, -1);                      // 554
    addu(ctx, A2, A0, A2);                       // 558 a2 = the last address
PSX_LABEL(BFC1E530):
    PSX_KERNEL_BLOCK(0x55Cu, 3);
    {
        sb(ctx, 0x55Cu, A1, A0, 0);              // 55C
        const bool t = bne(ctx, A0, A2);         // 560
        addiu(ctx, A0, A0, 1);                   // 564 (delay slot)
        PSX_BRANCH_AT(t, BFC1E530, 0x55Cu, 0x568u);
    }
PSX_LABEL(BFC1E53C):
    PSX_KERNEL_BLOCK(0x568u, 2);
    {
        const u32 t = jr(ctx, RA);               // 568
        sll(ctx, T0, A1, 8);                     // 56C (delay slot; first word of the pattern path)
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC1E540):
    PSX_KERNEL_BLOCK(0x56Cu, 15);
    sll(ctx, T0, A1, 8);                         // 56C
    andi(ctx, A1, A1, 0xFF);                     // 570 v
    andi(ctx, T0, T0, 0xFF00);                   // 574
    or_(ctx, A1, A1, T0);                        // 578 v * 0x0101
    sll(ctx, T0, A1, 16);                        // 57C
    or_(ctx, A1, A1, T0);                        // 580 v * 0x01010101
    andi(ctx, T0, A0, 3);                        // 584 i = d AND 3
    sll(ctx, T0, T0, 2);                         // 588
    lw(ctx, T0, T0, 0x5A8);                      // 58C head entry i
    subu(ctx, V1, ZERO, A0);                     // 590
    andi(ctx, V1, V1, 3);                        // 594 h = bytes before word alignment
    subu(ctx, A2, A2, V1);                       // 598 r = n - h
    srl(ctx, T1, A2, 8);                         // 59C block count
    {
        const u32 t = jr(ctx, T0);               // 5A0
        andi(ctx, T2, A2, 0xFF);                 // 5A4 (delay slot) tail count
        // The jump through the head table (0x5A8-0x5B7, data): a head entry
        // continues here, anything else leaves through the dispatcher.
        switch (t) {
        case 0x5B8u: PSX_GOTO_AT(BFC1E58C, 0x5B8u);
        case 0x5C0u: PSX_GOTO_AT(BFC1E594, 0x5C0u);
        case 0x5C8u: PSX_GOTO_AT(BFC1E59C, 0x5C8u);
        case 0x5D0u: PSX_GOTO_AT(BFC1E5A4, 0x5D0u);
        default: PSX_JUMP_TO(t);
        }
    }
PSX_LABEL(BFC1E58C):
    PSX_KERNEL_BLOCK(0x5B8u, 2);
    sb(ctx, 0x5B8u, A1, A0, 0);                  // 5B8
    addiu(ctx, A0, A0, 1);                       // 5BC
PSX_LABEL(BFC1E594):
    PSX_KERNEL_BLOCK(0x5C0u, 2);
    sb(ctx, 0x5C0u, A1, A0, 0);                  // 5C0
    addiu(ctx, A0, A0, 1);                       // 5C4
PSX_LABEL(BFC1E59C):
    PSX_KERNEL_BLOCK(0x5C8u, 2);
    sb(ctx, 0x5C8u, A1, A0, 0);                  // 5C8
    addiu(ctx, A0, A0, 1);                       // 5CC
PSX_LABEL(BFC1E5A4):
    PSX_KERNEL_BLOCK(0x5D0u, 2);
    {
        const bool t = beq(ctx, T1, ZERO);       // 5D0 no block
        addiu(ctx, T1, T1, -1);                  // 5D4 (delay slot; the loop's first word)
        PSX_BRANCH_AT(t, BFC1E6B4, 0x6E0u, 0x5D8u);
        goto L_BFC1E5AC;
    }
PSX_LABEL(BFC1E5A8):
    PSX_KERNEL_BLOCK(0x5D4u, 1);
    addiu(ctx, T1, T1, -1);                      // 5D4 one block fewer
PSX_LABEL(BFC1E5AC):
    PSX_KERNEL_BLOCK(0x5D8u, 66);
    for (u32 i = 0; i < 64; ++i)                 // 5D8-6D4 64 word stores
        bios_sw(ctx, 0x5D8u + 4 * i, A1, A0, (s32)(4 * i));
    {
        const bool t = bne(ctx, T1, ZERO);       // 6D8 more blocks
        addiu(ctx, A0, A0, 256);                 // 6DC (delay slot)
        PSX_BRANCH_AT(t, BFC1E5A8, 0x5D4u, 0x6E0u);
    }
PSX_LABEL(BFC1E6B4):
    PSX_KERNEL_BLOCK(0x6E0u, 2);
    {
        const bool t = beq(ctx, T2, ZERO);       // 6E0 no tail
        addiu(ctx, A2, T2, -1);                  // 6E4 (delay slot)
        PSX_BRANCH_AT(t, BFC1E6C4, 0x6F0u, 0x6E8u);
    }
PSX_LABEL(BFC1E6BC):
    PSX_KERNEL_BLOCK(0x6E8u, 2);
    j(ctx);                                      // 6E8 the byte loop does the tail
    addu(ctx, A2, A0, A2);                       // 6EC (delay slot) a2 = the last address
    PSX_GOTO_AT(BFC1E530, 0x55Cu);
PSX_LABEL(BFC1E6C4):
    PSX_KERNEL_BLOCK(0x6F0u, 2);
    {
        const u32 t = jr(ctx, RA);               // 6F0
        nop(ctx);                                // 6F4
        PSX_JUMP_TO(t);
    }
}
