// Events: the table of EventControlBlocks named by the words at 0x120 (address)
// and 0x124 (size in bytes), 28 bytes a block. Open, close, enable, disable,
// test and wait in ROM; deliver (0x2610) and undeliver (0x26E4) in kernel RAM.
// A handle's low 16 bits are the block index.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

constexpr u32 kDisabled = 0x1000, kEnabled = 0x2000, kReady = 0x4000;  // a free slot is 0

// A handle whose index lies at or past the table's end names no block: it acts
// as a free one and nothing outside the table is touched.
bool handle_in_table(CPUState* ctx, u32 handle) {
    return (handle & 0xFFFFu) < ctx->read32(0x124u) / 28u;
}

// v1 = the block of handle a0 (index a0 & 0xFFFF, at table + 28 * index).
inline void block_of_handle(CPUState* ctx, u32 at) {
    lw(ctx, V1, ZERO, 0x120);                    // +0x00
    andi(ctx, A0, A0, 0xFFFF);                   // +0x04
    sll(ctx, V0, A0, 3);                         // +0x08
    subu(ctx, V0, V0, A0);                       // +0x0C
    sll(ctx, V0, V0, 2);                         // +0x10
    addu(ctx, V1, V1, V0);                       // +0x14
    (void)at;
}

}  // namespace

// Find free: index of the first block with status 0, or -1.
PSX_BIOS_ROUTINE(1FC05600, 0x48) {
    PSX_BIOS_ENTRY(1FC05600) {
        PSX_RESUME_AT(BFC05618);
        PSX_RESUME_AT(BFC05624);
        PSX_RESUME_AT(BFC05628);
        PSX_RESUME_AT(BFC05630);
        PSX_RESUME_AT(BFC05640);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05600, 6);
    lw(ctx, V1, ZERO, 0x120);                    // BFC05600 p
    lw(ctx, A0, ZERO, 0x124);                    // BFC05604 size
    move(ctx, V0, ZERO);                         // BFC05608 i
    nop(ctx);                                    // BFC0560C
    addu(ctx, A0, A0, V1);                       // BFC05610 end
    nop(ctx);                                    // BFC05614
PSX_LABEL(BFC05618):
    PSX_BIOS_BLOCK(BFC05618, 3);
    sltu(ctx, A1, V1, A0);                       // BFC05618
    {
        const bool t = bne(ctx, A1, ZERO);       // BFC0561C
        nop(ctx);                                // BFC05620
        PSX_BRANCH(t, BFC05630, 0xBFC05624u);
    }
PSX_LABEL(BFC05624):
    PSX_BIOS_BLOCK(BFC05624, 1);
    addiu(ctx, V0, ZERO, -1);                    // BFC05624 none free
PSX_LABEL(BFC05628):
    PSX_BIOS_BLOCK(BFC05628, 2);
    {
        const u32 t = jr(ctx, RA);               // BFC05628
        nop(ctx);                                // BFC0562C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC05630):
    PSX_BIOS_BLOCK(BFC05630, 4);
    lw(ctx, A1, V1, 4);                          // BFC05630 status
    nop(ctx);                                    // BFC05634
    {
        const bool t = beq(ctx, A1, ZERO);       // BFC05638 free: return i
        addiu(ctx, V1, V1, 28);                  // BFC0563C
        PSX_BRANCH(t, BFC05628, 0xBFC05640u);
    }
PSX_LABEL(BFC05640):
    PSX_BIOS_BLOCK(BFC05640, 2);
    j(ctx);                                      // BFC05640
    addiu(ctx, V0, V0, 1);                       // BFC05644
    PSX_GOTO(BFC05618);
}

// Open (class a0, spec a1, mode a2, handler a3): handle or -1.
PSX_BIOS_ROUTINE(1FC05648, 0x6C) {
    PSX_BIOS_ENTRY(1FC05648) {
        PSX_RESUME_AT(BFC0565C);
        PSX_RESUME_AT(BFC0566C);
        PSX_RESUME_AT(BFC056A4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC05648, 5);
    addiu(ctx, SP, SP, -24);                     // BFC05648
    sw(ctx, 0xBFC0564Cu, RA, SP, 20);            // BFC0564C
    move(ctx, T3, A0);                           // BFC05650
    jal(ctx, 0xBFC05654u);                       // BFC05654 find free
    move(ctx, T2, A1);                           // BFC05658
    PSX_CALL(0xBFC05600u);
PSX_LABEL(BFC0565C):
    PSX_BIOS_BLOCK(BFC0565C, 4);
    addiu(ctx, V1, ZERO, -1);                    // BFC0565C
    nop(ctx);                                    // BFC05660
    {
        const bool t = beq(ctx, V0, V1);         // BFC05664 none free: -1
        nop(ctx);                                // BFC05668
        PSX_BRANCH(t, BFC056A4, 0xBFC0566Cu);
    }
PSX_LABEL(BFC0566C):
    PSX_BIOS_BLOCK(BFC0566C, 14);
    lw(ctx, V1, ZERO, 0x120);                    // BFC0566C
    sll(ctx, A0, V0, 3);                         // BFC05670
    subu(ctx, A0, A0, V0);                       // BFC05674
    sll(ctx, A0, A0, 2);                         // BFC05678
    addu(ctx, A0, A0, V1);                       // BFC0567C the block
    addiu(ctx, V1, ZERO, (s32)kDisabled);        // BFC05680
    sw(ctx, 0xBFC05684u, V1, A0, 4);             // BFC05684 status
    sw(ctx, 0xBFC05688u, T3, A0, 0);             // BFC05688 class
    sw(ctx, 0xBFC0568Cu, T2, A0, 8);             // BFC0568C spec
    sw(ctx, 0xBFC05690u, A2, A0, 12);            // BFC05690 mode
    sw(ctx, 0xBFC05694u, A3, A0, 16);            // BFC05694 handler
    lui(ctx, V1, 0xF100);                        // BFC05698
    or_(ctx, V0, V0, V1);                        // BFC0569C the handle
    nop(ctx);                                    // BFC056A0
PSX_LABEL(BFC056A4):
    PSX_BIOS_BLOCK(BFC056A4, 4);
    lw(ctx, RA, SP, 20);                         // BFC056A4
    nop(ctx);                                    // BFC056A8
    const u32 t = jr(ctx, RA);                   // BFC056AC
    addiu(ctx, SP, SP, 24);                      // BFC056B0
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x08);

// Enable: a block in use becomes enabled; result 1.
PSX_BIOS_ROUTINE(1FC056B4, 0x38) {
    PSX_BIOS_ENTRY(1FC056B4) {
        PSX_RESUME_AT(BFC056E0);
        PSX_RESUME_AT(BFC056E4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC056B4, 11);
    {
        // A handle past the table runs the same words, its status read as a
        // free block's (0), so nothing is written.
        const bool in_table = handle_in_table(ctx, ctx->gpr[A0]);
        block_of_handle(ctx, 0xBFC056B4u);       // BFC056B4-BFC056C8
        if (in_table) {
            lw(ctx, V0, V1, 4);                      // BFC056CC status
        } else {
            ctx->gpr[V0] = 0;
            psx_cyc_step(ctx, 0);
        }
    }
    nop(ctx);                                    // BFC056D0
    nop(ctx);                                    // BFC056D4
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC056D8 free stays free
        addiu(ctx, V0, ZERO, (s32)kEnabled);     // BFC056DC
        PSX_BRANCH(t, BFC056E4, 0xBFC056E0u);
    }
PSX_LABEL(BFC056E0):
    PSX_BIOS_BLOCK(BFC056E0, 1);
    sw(ctx, 0xBFC056E0u, V0, V1, 4);             // BFC056E0
PSX_LABEL(BFC056E4):
    PSX_BIOS_BLOCK(BFC056E4, 2);
    const u32 t = jr(ctx, RA);                   // BFC056E4
    addiu(ctx, V0, ZERO, 1);                     // BFC056E8
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x0C);

// Disable: a block in use becomes disabled; result 1.
PSX_BIOS_ROUTINE(1FC056EC, 0x38) {
    PSX_BIOS_ENTRY(1FC056EC) {
        PSX_RESUME_AT(BFC05718);
        PSX_RESUME_AT(BFC0571C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC056EC, 11);
    {
        // A handle past the table runs the same words, its status read as a
        // free block's (0), so nothing is written.
        const bool in_table = handle_in_table(ctx, ctx->gpr[A0]);
        block_of_handle(ctx, 0xBFC056ECu);       // BFC056EC-BFC05700
        if (in_table) {
            lw(ctx, V0, V1, 4);                      // BFC05704 status
        } else {
            ctx->gpr[V0] = 0;
            psx_cyc_step(ctx, 0);
        }
    }
    nop(ctx);                                    // BFC05708
    nop(ctx);                                    // BFC0570C
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC05710 free stays free
        addiu(ctx, V0, ZERO, (s32)kDisabled);    // BFC05714
        PSX_BRANCH(t, BFC0571C, 0xBFC05718u);
    }
PSX_LABEL(BFC05718):
    PSX_BIOS_BLOCK(BFC05718, 1);
    sw(ctx, 0xBFC05718u, V0, V1, 4);             // BFC05718
PSX_LABEL(BFC0571C):
    PSX_BIOS_BLOCK(BFC0571C, 2);
    const u32 t = jr(ctx, RA);                   // BFC0571C
    addiu(ctx, V0, ZERO, 1);                     // BFC05720
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x0D);

// Close: status 0 whatever it was; result 1.
PSX_BIOS_ROUTINE(1FC05724, 0x28) {
    enter_bios(ctx, 0x1FC05724u);
    PSX_BIOS_BLOCK(BFC05724, 10);
    {
        // A handle past the table runs the same words with the store skipped.
        const bool in_table = handle_in_table(ctx, ctx->gpr[A0]);
        block_of_handle(ctx, 0xBFC05724u);       // BFC05724-BFC05738
        if (in_table) sw(ctx, 0xBFC0573Cu, ZERO, V1, 4);  // BFC0573C
        else psx_cyc_step(ctx, 0);
    }
    addiu(ctx, V0, ZERO, 1);                     // BFC05740
    const u32 t = jr(ctx, RA);                   // BFC05744
    nop(ctx);                                    // BFC05748
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x09);

// Test: a ready block becomes enabled and the result is 1; otherwise 0.
PSX_BIOS_ROUTINE(1FC0574C, 0x40) {
    PSX_BIOS_ENTRY(1FC0574C) {
        PSX_RESUME_AT(BFC05778);
        PSX_RESUME_AT(BFC05784);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0574C, 11);
    {
        // A handle past the table runs the same words, its status read as a
        // free block's: not ready, result 0.
        const bool in_table = handle_in_table(ctx, ctx->gpr[A0]);
        block_of_handle(ctx, 0xBFC0574Cu);       // BFC0574C-BFC05760
        if (in_table) {
            lw(ctx, V0, V1, 4);                  // BFC05764
        } else {
            ctx->gpr[V0] = 0;
            psx_cyc_step(ctx, 0);
        }
        addiu(ctx, A1, ZERO, (s32)kReady);       // BFC05768
        nop(ctx);                                // BFC0576C
        const bool t = bne(ctx, V0, A1);         // BFC05770 not ready: 0
        move(ctx, V0, ZERO);                     // BFC05774
        PSX_BRANCH(t, BFC05784, 0xBFC05778u);
    }
PSX_LABEL(BFC05778):
    PSX_BIOS_BLOCK(BFC05778, 3);
    addiu(ctx, A1, ZERO, (s32)kEnabled);         // BFC05778
    sw(ctx, 0xBFC0577Cu, A1, V1, 4);             // BFC0577C
    addiu(ctx, V0, ZERO, 1);                     // BFC05780
PSX_LABEL(BFC05784):
    PSX_BIOS_BLOCK(BFC05784, 2);
    const u32 t = jr(ctx, RA);                   // BFC05784
    nop(ctx);                                    // BFC05788
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x0B);

// Wait: 1 once the block was ready (left enabled); 0 at once when it is
// neither ready nor enabled; otherwise spins, taking interrupts between passes.
PSX_BIOS_ROUTINE(1FC0578C, 0x64) {
    PSX_BIOS_ENTRY(1FC0578C) {
        PSX_RESUME_AT(BFC057B8);
        PSX_RESUME_AT(BFC057C0);
        PSX_RESUME_AT(BFC057D0);
        PSX_RESUME_AT(BFC057E0);
        PSX_RESUME_AT(BFC057E8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0578C, 11);
    {
        // A handle past the table runs the same words, its status read as a
        // free block's: neither ready nor enabled, result 0.
        const bool in_table = handle_in_table(ctx, ctx->gpr[A0]);
        block_of_handle(ctx, 0xBFC0578Cu);       // BFC0578C-BFC057A0
        if (in_table) {
            lw(ctx, V0, V1, 4);                  // BFC057A4
        } else {
            ctx->gpr[V0] = 0;
            psx_cyc_step(ctx, 0);
        }
    }
    addiu(ctx, A1, ZERO, (s32)kReady);           // BFC057A8
    addiu(ctx, A2, ZERO, (s32)kEnabled);         // BFC057AC
    {
        const bool t = beq(ctx, V0, A1);         // BFC057B0 ready now
        nop(ctx);                                // BFC057B4
        PSX_BRANCH(t, BFC057D0, 0xBFC057B8u);
    }
PSX_LABEL(BFC057B8):
    PSX_BIOS_BLOCK(BFC057B8, 2);
    {
        const bool t = bne(ctx, V0, A2);         // BFC057B8 not enabled: 0
        nop(ctx);                                // BFC057BC
        PSX_BRANCH(t, BFC057E0, 0xBFC057C0u);
    }
PSX_LABEL(BFC057C0):
    PSX_BIOS_BLOCK(BFC057C0, 4);
    lw(ctx, V0, V1, 4);                          // BFC057C0 loop head
    nop(ctx);                                    // BFC057C4
    {
        const bool t = bne(ctx, V0, A1);         // BFC057C8
        nop(ctx);                                // BFC057CC
        PSX_BRANCH(t, BFC057E8, 0xBFC057D0u);
    }
PSX_LABEL(BFC057D0):
    PSX_BIOS_BLOCK(BFC057D0, 3);
    sw(ctx, 0xBFC057D0u, A2, V1, 4);             // BFC057D0 ready: back to enabled
    {
        const u32 t = jr(ctx, RA);               // BFC057D4
        addiu(ctx, V0, ZERO, 1);                 // BFC057D8
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC057E0):
    PSX_BIOS_BLOCK(BFC057E0, 2);
    {
        const u32 t = jr(ctx, RA);               // BFC057E0
        move(ctx, V0, ZERO);                     // BFC057E4
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC057E8):
    PSX_BIOS_BLOCK(BFC057E8, 2);
    j(ctx);                                      // BFC057E8 back branch
    nop(ctx);                                    // BFC057EC
    PSX_GOTO(BFC057C0);
}
PSX_BIOS_SLOT(B, 0x0A);

// Deliver (class a0, spec a1): every enabled matching block is marked ready
// (ready mode) or has its handler called (callback mode). v0 = 0.
PSX_BIOS_ROUTINE(00002610, 0xD4) {
    PSX_BIOS_ENTRY(00002610) {
        PSX_RESUME_AT(BFC20610);
        PSX_RESUME_AT(BFC2061C);
        PSX_RESUME_AT(BFC20634);
        PSX_RESUME_AT(BFC20644);
        PSX_RESUME_AT(BFC20654);
        PSX_RESUME_AT(BFC20664);
        PSX_RESUME_AT(BFC20674);
        PSX_RESUME_AT(BFC2067C);
        PSX_RESUME_AT(BFC20684);
        PSX_RESUME_AT(BFC2068C);
        PSX_RESUME_AT(BFC2069C);
        PSX_RESUME_AT(BFC206A8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2610u, 11);
    addiu(ctx, SP, SP, -32);                     // 2610
    sw(ctx, 0x2614u, S0, SP, 0x10);
    sw(ctx, 0x2618u, S1, SP, 0x14);
    sw(ctx, 0x261Cu, S2, SP, 0x18);
    sw(ctx, 0x2620u, RA, SP, 0x1C);
    lw(ctx, S0, ZERO, 0x120);                    // 2624 first block
    lw(ctx, S1, ZERO, 0x124);                    // 2628
    addiu(ctx, S2, ZERO, (s32)kEnabled);         // 262C
    addu(ctx, S1, S1, S0);                       // 2630 end of the table
    nop(ctx);                                    // 2634
    nop(ctx);                                    // 2638
PSX_LABEL(BFC20610):
    PSX_KERNEL_BLOCK(0x263Cu, 3);
    sltu(ctx, V0, S0, S1);                       // 263C loop head
    {
        const bool t = bne(ctx, V0, ZERO);       // 2640
        nop(ctx);                                // 2644
        PSX_BRANCH_AT(t, BFC20634, 0x2660u, 0x2648u);
    }
PSX_LABEL(BFC2061C):
    PSX_KERNEL_BLOCK(0x2648u, 6);
    lw(ctx, RA, SP, 0x1C);                       // 2648 exit (v0 = 0)
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);               // 2658
        addiu(ctx, SP, SP, 32);                  // 265C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC20634):
    PSX_KERNEL_BLOCK(0x2660u, 4);
    lw(ctx, V0, S0, 4);                          // 2660 status
    nop<kLoadWalk>(ctx);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, S2); // 2668 not enabled
        nop(ctx);
        PSX_BRANCH_AT(t, BFC2067C, 0x26A8u, 0x2670u);
    }
PSX_LABEL(BFC20644):
    PSX_KERNEL_BLOCK(0x2670u, 4);
    lw(ctx, V0, S0, 0);                          // 2670 class
    nop(ctx);
    {
        const bool t = bne(ctx, V0, A0);         // 2678
        nop(ctx);
        PSX_BRANCH_AT(t, BFC2067C, 0x26A8u, 0x2680u);
    }
PSX_LABEL(BFC20654):
    PSX_KERNEL_BLOCK(0x2680u, 4);
    lw(ctx, V0, S0, 8);                          // 2680 spec
    nop(ctx);
    {
        const bool t = bne(ctx, V0, A1);         // 2688
        nop(ctx);
        PSX_BRANCH_AT(t, BFC2067C, 0x26A8u, 0x2690u);
    }
PSX_LABEL(BFC20664):
    PSX_KERNEL_BLOCK(0x2690u, 4);
    lw(ctx, V0, S0, 12);                         // 2690 mode
    addiu(ctx, V1, ZERO, 0x1000);                // 2694
    {
        const bool t = bne(ctx, V0, S2);         // 2698 not ready mode
        nop(ctx);
        PSX_BRANCH_AT(t, BFC20684, 0x26B0u, 0x26A0u);
    }
PSX_LABEL(BFC20674):
    PSX_KERNEL_BLOCK(0x26A0u, 2);
    addiu(ctx, V0, ZERO, (s32)kReady);           // 26A0 mark ready
    sw(ctx, 0x26A4u, V0, S0, 4);
PSX_LABEL(BFC2067C):
    PSX_KERNEL_BLOCK(0x26A8u, 2);
    j(ctx);                                      // 26A8 next block
    addiu(ctx, S0, S0, 28);                      // 26AC
    PSX_GOTO_AT(BFC20610, 0x263Cu);
PSX_LABEL(BFC20684):
    PSX_KERNEL_BLOCK(0x26B0u, 2);
    {
        const bool t = bne(ctx, V0, V1);         // 26B0 not callback mode
        nop(ctx);
        PSX_BRANCH_AT(t, BFC2067C, 0x26A8u, 0x26B8u);
    }
PSX_LABEL(BFC2068C):
    PSX_KERNEL_BLOCK(0x26B8u, 4);
    lw(ctx, V0, S0, 16);                         // 26B8 handler
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);       // 26C0 none
        nop(ctx);
        PSX_BRANCH_AT(t, BFC2067C, 0x26A8u, 0x26C8u);
    }
PSX_LABEL(BFC2069C):
    PSX_KERNEL_BLOCK(0x26C8u, 3);
    sw(ctx, 0x26C8u, A1, SP, 0x24);              // 26C8 in the caller's argument area
    {
        const u32 t = jalr(ctx, 0x26CCu, RA, V0);  // 26CC
        sw(ctx, 0x26D0u, A0, SP, 0x20);            // 26D0
        PSX_CALL(t);
    }
PSX_LABEL(BFC206A8):
    PSX_KERNEL_BLOCK(0x26D4u, 4);
    lw(ctx, A1, SP, 0x24);                       // 26D4
    lw(ctx, A0, SP, 0x20);                       // 26D8
    j(ctx);                                      // 26DC
    nop(ctx);                                    // 26E0
    PSX_GOTO_AT(BFC2067C, 0x26A8u);
}
PSX_BIOS_SLOT(B, 0x07);

// Undeliver (class a0, spec a1): matching ready blocks in ready mode become
// enabled again.
PSX_BIOS_ROUTINE(000026E4, 0x78) {
    PSX_BIOS_ENTRY(000026E4) {
        PSX_RESUME_AT(BFC206D0);
        PSX_RESUME_AT(BFC206DC);
        PSX_RESUME_AT(BFC206E4);
        PSX_RESUME_AT(BFC206F4);
        PSX_RESUME_AT(BFC20704);
        PSX_RESUME_AT(BFC20714);
        PSX_RESUME_AT(BFC20724);
        PSX_RESUME_AT(BFC20728);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x26E4u, 6);
    lw(ctx, V0, ZERO, 0x120);                    // 26E4
    lw(ctx, T0, ZERO, 0x124);                    // 26E8
    addiu(ctx, A2, ZERO, (s32)kReady);           // 26EC
    addiu(ctx, A3, ZERO, (s32)kEnabled);         // 26F0
    addu(ctx, T0, T0, V0);                       // 26F4 end
    nop(ctx);                                    // 26F8
PSX_LABEL(BFC206D0):
    PSX_KERNEL_BLOCK(0x26FCu, 3);
    sltu(ctx, V1, V0, T0);                       // 26FC loop head
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_AT(t, BFC206E4, 0x2710u, 0x2708u);
    }
PSX_LABEL(BFC206DC):
    PSX_KERNEL_BLOCK(0x2708u, 2);
    {
        const u32 t = jr(ctx, RA);               // 2708
        nop(ctx);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC206E4):
    PSX_KERNEL_BLOCK(0x2710u, 4);
    lw(ctx, V1, V0, 4);                          // 2710 status
    nop(ctx);
    {
        const bool t = bne(ctx, V1, A2);
        nop(ctx);
        PSX_BRANCH_AT(t, BFC20728, 0x2754u, 0x2720u);
    }
PSX_LABEL(BFC206F4):
    PSX_KERNEL_BLOCK(0x2720u, 4);
    lw(ctx, V1, V0, 0);                          // 2720 class
    nop(ctx);
    {
        const bool t = bne(ctx, V1, A0);
        nop(ctx);
        PSX_BRANCH_AT(t, BFC20728, 0x2754u, 0x2730u);
    }
PSX_LABEL(BFC20704):
    PSX_KERNEL_BLOCK(0x2730u, 4);
    lw(ctx, V1, V0, 8);                          // 2730 spec
    nop(ctx);
    {
        const bool t = bne(ctx, V1, A1);
        nop(ctx);
        PSX_BRANCH_AT(t, BFC20728, 0x2754u, 0x2740u);
    }
PSX_LABEL(BFC20714):
    PSX_KERNEL_BLOCK(0x2740u, 4);
    lw(ctx, V1, V0, 12);                         // 2740 mode
    nop(ctx);
    {
        const bool t = bne(ctx, V1, A3);
        nop(ctx);
        PSX_BRANCH_AT(t, BFC20728, 0x2754u, 0x2750u);
    }
PSX_LABEL(BFC20724):
    PSX_KERNEL_BLOCK(0x2750u, 1);
    sw(ctx, 0x2750u, A3, V0, 4);                 // 2750 back to enabled
PSX_LABEL(BFC20728):
    PSX_KERNEL_BLOCK(0x2754u, 2);
    j(ctx);                                      // 2754 next block
    addiu(ctx, V0, V0, 28);                      // 2758
    PSX_GOTO_AT(BFC206D0, 0x26FCu);
}
PSX_BIOS_SLOT(B, 0x20);
