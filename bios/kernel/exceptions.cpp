// Exception entry, handler chains and return: the entry at 0x27AC saves the
// interrupted registers into the current thread's block, the walk calls the
// verifier (and, on a nonzero answer, the handler) of every record of the four
// priority chains, and every walk ends by resuming the JumpBuffer that the
// custom exit pointer names. 0x29CC is the return from exception; 0x1EB8 and
// 0x1EDC insert and remove records.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

constexpr u32 kSr = 12, kCause = 13, kEpc = 14;

// The two groups of entry words that games may rewrite, as the image holds them.
constexpr u32 kGroup1[12] = {0x00000000u, 0x00000000u, 0x241A0100u, 0x8F5A0008u, 0x00000000u, 0x8F5A0000u,
                             0x00000000u, 0x235A0008u, 0xAF410004u, 0xAF420008u, 0xAF43000Cu, 0xAF5F007Cu};
constexpr u32 kGroup2[4] = {0, 0, 0, 0};

bool group_intact(CPUState* ctx, u32 base, const u32* words, u32 n) {
    for (u32 i = 0; i < n; ++i)
        if (ctx->read32(base + 4 * i) != words[i]) return false;
    return true;
}

// Whether a record is linked in any of the four chains (a bounded walk, so a
// damaged chain cannot hold the insert).
bool record_linked(CPUState* ctx, u32 record) {
    const u32 array = ctx->read32(0x100u);
    for (u32 slot = 0; slot < 4; ++slot) {
        u32 r = ctx->read32(array + 8 * slot);
        for (u32 n = 0; r != 0 && n < 4096; ++n, r = ctx->read32(r))
            if (r == record) return true;
    }
    return false;
}

}  // namespace

// Before each guarded instruction: with any word of its group rewritten, hand
// the group over to the dispatcher at that instruction's RAM address.
#define GUARD(ram, base, words)                                                   \
    do {                                                                          \
        if (!group_intact(ctx, (base), (words), sizeof(words) / 4)) {             \
            ::psx_kit::block_end(ctx, (ram));                                     \
            ctx->pc = (ram);                                                      \
            PSX_LEAVE();                                                          \
        }                                                                         \
    } while (0)
#define G1(ram) GUARD(ram, 0x27B4u, kGroup1)
#define G2(ram) GUARD(ram, 0x281Cu, kGroup2)

// Cause and EPC for the entry.
PSX_BIOS_ROUTINE(0000279C, 0x10) {
    enter_bios(ctx, 0x279Cu);
    PSX_KERNEL_BLOCK(0x279Cu, 4);
    mfc0(ctx, V0, kCause);                  // 279C
    mfc0(ctx, V1, kEpc);                    // 27A0
    const u32 t = jr(ctx, RA);              // 27A4
    nop(ctx);                               // 27A8
    PSX_JUMP_TO(t);
}

// Exception entry (k0 = 0x27AC from the vector stub).
PSX_BIOS_ROUTINE(000027AC, 0x64) {
    PSX_BIOS_ENTRY(000027AC) {
        PSX_RESUME_AT(BFC207B8);
        PSX_RESUME_AT(BFC207C0);
        PSX_RESUME_AT(BFC207CC);
        // The guarded instructions, re-entered after an interrupt check.
        case 0xBFC20788u: goto G_27B4;
        case 0xBFC2078Cu: goto G_27B8;
        case 0xBFC20790u: goto G_27BC;
        case 0xBFC20794u: goto G_27C0;
        case 0xBFC20798u: goto G_27C4;
        case 0xBFC2079Cu: goto G_27C8;
        case 0xBFC207A0u: goto G_27CC;
        case 0xBFC207A4u: goto G_27D0;
        case 0xBFC207A8u: goto G_27D4;
        case 0xBFC207ACu: goto G_27D8;
        case 0xBFC207B0u: goto G_27DC;
        case 0xBFC207B4u: goto G_27E0;
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x27ACu, 14);
    nop(ctx);                                   // 27AC
    nop(ctx);                                   // 27B0
G_27B4: G1(0x27B4u); nop(ctx);
G_27B8: G1(0x27B8u); nop(ctx);
G_27BC: G1(0x27BCu); addiu(ctx, K0, ZERO, 0x100);
G_27C0: G1(0x27C0u); lw(ctx, K0, K0, 8);        // the ProcessControlBlock
G_27C4: G1(0x27C4u); nop(ctx);
G_27C8: G1(0x27C8u); lw(ctx, K0, K0, 0);        // the current ThreadControlBlock
G_27CC: G1(0x27CCu); nop(ctx);
G_27D0: G1(0x27D0u); addi(ctx, 0x27D0u, K0, K0, 8);
G_27D4: G1(0x27D4u); sw(ctx, 0x27D4u, AT, K0, 4);
G_27D8: G1(0x27D8u); sw(ctx, 0x27D8u, V0, K0, 8);
G_27DC: G1(0x27DCu); sw(ctx, 0x27DCu, V1, K0, 12);
G_27E0: G1(0x27E0u); sw(ctx, 0x27E0u, RA, K0, 124);
PSX_LABEL(BFC207B8):
    PSX_KERNEL_BLOCK(0x27E4u, 2);
    jal(ctx, 0x27E4u);                          // 27E4 v0 = Cause, v1 = EPC
    nop(ctx);                                   // 27E8
    PSX_CALL(0x279Cu);
PSX_LABEL(BFC207C0):
    PSX_KERNEL_BLOCK(0x27ECu, 3);
    andi(ctx, V0, V0, 0x3C);                    // 27EC exception code * 4
    {
        const bool t = bne(ctx, V0, ZERO);      // 27F0 not an interrupt: store only
        nop(ctx);                               // 27F4
        PSX_BRANCH_OUT(t, 0x2818u, 0x27F8u);
    }
PSX_LABEL(BFC207CC):
    PSX_KERNEL_BLOCK(0x27F8u, 7);
    lw(ctx, V0, V1, 0);                         // 27F8 the interrupted instruction
    nop(ctx);                                   // 27FC
    srl(ctx, V0, V0, 24);                       // 2800
    andi(ctx, V0, V0, 0xFE);                    // 2804
    addiu(ctx, AT, ZERO, 0x4A);                 // 2808 a GTE command has executed
    const bool other = bne(ctx, V0, AT);        // 280C
    nop(ctx);                                   // 2810 (delay slot, first word of 0x2810)
    PSX_JUMP_TO(other ? 0x2818u : 0x2814u);
}

// The rest of the save, the kernel stack, and the chain walk.
PSX_BIOS_ROUTINE(00002810, 0x15C) {
    PSX_BIOS_ENTRY(00002810) {
        PSX_RESUME_AT(BFC207E8);
        PSX_RESUME_AT(BFC207EC);
        PSX_RESUME_AT(BFC20800);
        PSX_RESUME_AT(BFC208E8);
        PSX_RESUME_AT(BFC208F8);
        PSX_RESUME_AT(BFC20908);
        PSX_RESUME_AT(BFC20910);
        PSX_RESUME_AT(BFC20918);
        PSX_RESUME_AT(BFC20920);
        PSX_RESUME_AT(BFC20928);
        PSX_RESUME_AT(BFC20938);
        case 0xBFC207F0u: goto G_281C;
        case 0xBFC207F4u: goto G_2820;
        case 0xBFC207F8u: goto G_2824;
        case 0xBFC207FCu: goto G_2828;
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2810u, 1);
    nop(ctx);                                   // 2810
PSX_LABEL(BFC207E8):
    PSX_KERNEL_BLOCK(0x2814u, 1);
    addiu(ctx, V1, V1, 4);                      // 2814 past the GTE command
PSX_LABEL(BFC207EC):
    PSX_KERNEL_BLOCK(0x2818u, 5);
    sw(ctx, 0x2818u, V1, K0, 0x80);             // 2818 the return address
G_281C: G2(0x281Cu); nop(ctx);
G_2820: G2(0x2820u); nop(ctx);
G_2824: G2(0x2824u); nop(ctx);
G_2828: G2(0x2828u); nop(ctx);
PSX_LABEL(BFC20800):
    PSX_KERNEL_BLOCK(0x282Cu, 58);
    for (u32 i = 0; i < 12; ++i) nop(ctx);      // 282C-2858
    sw(ctx, 0x285Cu, A0, K0, 0x10);
    sw(ctx, 0x2860u, A1, K0, 0x14);
    sw(ctx, 0x2864u, A2, K0, 0x18);
    sw(ctx, 0x2868u, A3, K0, 0x1C);
    mfc0(ctx, A0, kSr);                         // 286C
    sw(ctx, 0x2870u, A0, K0, 0x8C);
    mfc0(ctx, A1, kCause);                      // 2874
    sw(ctx, 0x2878u, A1, K0, 0x90);
    sw(ctx, 0x287Cu, K1, K0, 0x6C);
    for (u32 r = S0; r <= S7; ++r) sw<kLoadWalk>(ctx, 0x2880u + 4 * (r - S0), r, K0, (s32)(0x40 + 4 * (r - S0)));
    for (u32 r = T0; r <= T7; ++r) sw<kLoadWalk>(ctx, 0x28A0u + 4 * (r - T0), r, K0, (s32)(0x20 + 4 * (r - T0)));
    sw(ctx, 0x28C0u, T8, K0, 0x60);
    sw(ctx, 0x28C4u, T9, K0, 0x64);
    sw(ctx, 0x28C8u, GP, K0, 0x70);
    sw(ctx, 0x28CCu, SP, K0, 0x74);
    sw(ctx, 0x28D0u, FP, K0, 0x78);
    mfhi(ctx, A0);                              // 28D4
    sw(ctx, 0x28D8u, A0, K0, 0x84);
    mflo(ctx, A0);                              // 28DC
    sw(ctx, 0x28E0u, A0, K0, 0x88);
    lw(ctx, SP, ZERO, 0x4B84);                  // 28E4 ExceptionStackTop
    lw(ctx, S3, ZERO, 0x100);                   // 28E8 ExceptionChainArray
    move(ctx, GP, ZERO);                        // 28EC
    move(ctx, FP, SP);                          // 28F0
    addiu(ctx, S4, S3, 0x20);                   // 28F4 past the fourth slot
    for (u32 i = 0; i < 7; ++i) nop(ctx);       // 28F8-2910
PSX_LABEL(BFC208E8):
    PSX_KERNEL_BLOCK(0x2914u, 4);
    lw(ctx, S6, S3, 0);                         // 2914 first record of this priority
    nop<kLoadWalk>(ctx);                        // 2918
    {
        const bool t = beq(ctx, S6, ZERO);      // 291C
        nop(ctx);                               // 2920
        PSX_BRANCH_AT(t, BFC20938, 0x2964u, 0x2924u);
    }
PSX_LABEL(BFC208F8):
    PSX_KERNEL_BLOCK(0x2924u, 4);
    lw(ctx, S1, S6, 8);                         // 2924 verifier
    lw<kLoadWalk>(ctx, S0, S6, 4);              // 2928 handler
    {
        const bool t = beq<kLoadWalk>(ctx, S1, ZERO); // 292C no verifier: skip the record
        nop<kLoadWalk>(ctx);                    // 2930
        PSX_BRANCH_AT(t, BFC20928, 0x2954u, 0x2934u);
    }
PSX_LABEL(BFC20908):
    PSX_KERNEL_BLOCK(0x2934u, 2);
    {
        const u32 t = jalr<kLoadWalk>(ctx, 0x2934u, RA, S1); // 2934 the verifier
        nop<kLoadWalk>(ctx);                       // 2938
        PSX_CALL(t);
    }
PSX_LABEL(BFC20910):
    PSX_KERNEL_BLOCK(0x293Cu, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 293C answered 0
        nop(ctx);                               // 2940
        PSX_BRANCH_AT(t, BFC20928, 0x2954u, 0x2944u);
    }
PSX_LABEL(BFC20918):
    PSX_KERNEL_BLOCK(0x2944u, 2);
    {
        const bool t = beq(ctx, S0, ZERO);      // 2944 no handler
        nop(ctx);                               // 2948
        PSX_BRANCH_AT(t, BFC20928, 0x2954u, 0x294Cu);
    }
PSX_LABEL(BFC20920):
    PSX_KERNEL_BLOCK(0x294Cu, 2);
    {
        const u32 t = jalr(ctx, 0x294Cu, RA, S0);  // 294C the handler
        move(ctx, A0, V0);                         // 2950 with the verifier's answer
        PSX_CALL(t);
    }
PSX_LABEL(BFC20928):
    PSX_KERNEL_BLOCK(0x2954u, 4);
    lw(ctx, S6, S6, 0);                         // 2954 next record
    nop<kLoadWalk>(ctx);                        // 2958
    {
        const bool t = bne<kLoadWalk>(ctx, S6, ZERO); // 295C
        nop(ctx);                               // 2960
        PSX_BRANCH_AT(t, BFC208F8, 0x2924u, 0x2964u);
    }
PSX_LABEL(BFC20938):
    PSX_KERNEL_BLOCK(0x2964u, 3);
    addiu(ctx, S3, S3, 8);                      // 2964 next priority
    {
        const bool t = bne(ctx, S3, S4);        // 2968
        nop(ctx);                               // 296C (delay slot, first word of 0x296C)
        if (t) PSX_GOTO_AT(BFC208E8, 0x2914u);
        PSX_JUMP_TO(0x2970u);
    }
}

// End of the walk: resume the custom exit's JumpBuffer with v0 = 1.
PSX_BIOS_ROUTINE(0000296C, 0x60) {
    PSX_BIOS_ENTRY(0000296C) {
        PSX_RESUME_AT(BFC20944);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x296Cu, 1);
    nop(ctx);                                   // 296C
PSX_LABEL(BFC20944):
    PSX_KERNEL_BLOCK(0x2970u, 22);
    addiu(ctx, K0, ZERO, 0x100);                // 2970
    lw(ctx, K0, K0, 8);
    nop(ctx);
    lw(ctx, K0, K0, 0);
    nop(ctx);
    addi(ctx, 0x2984u, K0, K0, 8);              // 2984
    lw(ctx, A0, ZERO, 0x4BF8);                  // 2988 CustomExitPointer
    addiu(ctx, A1, ZERO, 1);                    // 298C
    lw(ctx, RA, A0, 0x00);
    lw(ctx, SP, A0, 0x04);
    lw(ctx, FP, A0, 0x08);
    for (u32 r = S0; r <= S7; ++r) lw<kLoadWalk>(ctx, r, A0, (s32)(0x0C + 4 * (r - S0)));
    lw(ctx, GP, A0, 0x2C);                      // 29BC
    const u32 t = jr(ctx, RA);                  // 29C0
    move(ctx, V0, A1);                          // 29C4
    PSX_JUMP_RESTORING(t);
}

// Return from exception: reload the current thread's registers and leave
// through rfe to the saved return address.
PSX_BIOS_ROUTINE(000029CC, 0xB4) {
    enter_bios(ctx, 0x29CCu);
    PSX_KERNEL_BLOCK(0x29CCu, 45);
    addiu(ctx, K1, ZERO, 0x100);                // 29CC
    lw(ctx, K1, K1, 8);
    nop<kLoadWalk>(ctx);
    lw<kLoadWalk>(ctx, K1, K1, 0);              // the current ThreadControlBlock
    nop<kLoadWalk>(ctx);
    lw<kLoadWalk>(ctx, V0, K1, 0x90);           // saved lo
    addi(ctx, 0x29E4u, K1, K1, 8);
    mtlo<kLoadWalk>(ctx, V0);
    lw<kLoadWalk>(ctx, V1, K1, 0x84);           // saved hi
    lw<kLoadWalk>(ctx, K0, K1, 0x80);           // the return address
    mthi<kLoadWalk>(ctx, V1);
    lw<kLoadWalk>(ctx, A1, K1, 0x8C);           // saved SR
    lw<kLoadWalk>(ctx, AT, K1, 0x04);
    mtc0(ctx, A1, kSr);
    lw<kLoadWalk>(ctx, V0, K1, 0x08);
    lw<kLoadWalk>(ctx, V1, K1, 0x0C);
    for (u32 r = A0; r <= A3; ++r) lw<kLoadWalk>(ctx, r, K1, (s32)(0x10 + 4 * (r - A0)));
    for (u32 r = T0; r <= T7; ++r) lw<kLoadWalk>(ctx, r, K1, (s32)(0x20 + 4 * (r - T0)));
    for (u32 r = S0; r <= S7; ++r) lw<kLoadWalk>(ctx, r, K1, (s32)(0x40 + 4 * (r - S0)));
    lw<kLoadWalk>(ctx, T8, K1, 0x60);
    lw<kLoadWalk>(ctx, T9, K1, 0x64);
    lw<kLoadWalk>(ctx, GP, K1, 0x70);
    lw<kLoadWalk>(ctx, SP, K1, 0x74);
    lw<kLoadWalk>(ctx, FP, K1, 0x78);
    lw<kLoadWalk>(ctx, RA, K1, 0x7C);
    lw<kLoadWalk>(ctx, K1, K1, 0x6C);           // k1 last
    const u32 t = jr(ctx, K0);                  // 2A78
    rfe(ctx);                                   // 2A7C (delay slot)
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x17);

// Insert: the record becomes the head of chain a0.
PSX_BIOS_ROUTINE(00001EB8, 0x24) {
    enter_bios(ctx, 0x1EB8u);
    PSX_KERNEL_BLOCK(0x1EB8u, 9);
    // A priority past the four chains, a null record or one already linked:
    // the words run with the slot's load and both stores skipped, nothing is
    // written and the result is 0.
    const bool ok = ctx->gpr[A0] <= 3u && ctx->gpr[A1] != 0 && !record_linked(ctx, ctx->gpr[A1]);
    lw(ctx, V0, ZERO, 0x100);                   // 1EB8 ExceptionChainArray
    sll(ctx, A0, A0, 3);                        // 1EBC
    addu(ctx, A0, A0, V0);                      // 1EC0 the slot
    if (ok) {
        lw(ctx, V1, A0, 0);                     // 1EC4 its first record
        sw(ctx, 0x1EC8u, A1, A0, 0);            // 1EC8 head first ...
        sw(ctx, 0x1ECCu, V1, A1, 0);            // 1ECC ... then the record's next
    } else {
        psx_cyc_step(ctx, 0);
        psx_cyc_step(ctx, 0);
        psx_cyc_step(ctx, 0);
    }
    move(ctx, V0, ZERO);                        // 1ED0
    const u32 t = jr(ctx, RA);                  // 1ED4
    nop(ctx);                                   // 1ED8
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(C, 0x02);

// Remove: unlink a1 from chain a0; v0 = a1 when found, else 0.
PSX_BIOS_ROUTINE(00001EDC, 0x90) {
    PSX_BIOS_ENTRY(00001EDC) {
        PSX_RESUME_AT(BFC1FED0);
        PSX_RESUME_AT(BFC1FED8);
        PSX_RESUME_AT(BFC1FEE4);
        PSX_RESUME_AT(BFC1FEF4);
        PSX_RESUME_AT(BFC1FEF8);
        PSX_RESUME_AT(BFC1FF00);
        PSX_RESUME_AT(BFC1FF10);
        PSX_RESUME_AT(BFC1FF14);
        PSX_RESUME_AT(BFC1FF1C);
        PSX_RESUME_AT(BFC1FF30);
        PSX_RESUME_AT(BFC1FF38);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1EDCu, 8);
    // A priority past the four slots names no chain: it reads as an empty
    // one (the load runs its cycles only), so nothing is found or written.
    {
        const bool known = ctx->gpr[A0] <= 3u;
        lw(ctx, V1, ZERO, 0x100);               // 1EDC
        sll(ctx, A0, A0, 3);                    // 1EE0
        addu(ctx, A2, A0, V1);                  // 1EE4 the slot
        if (known) {
            lw(ctx, V0, A2, 0);                 // 1EE8 its first record
        } else {
            ctx->gpr[V0] = 0;
            psx_cyc_step(ctx, 0);
        }
    }
    nop(ctx);                                   // 1EEC
    nop(ctx);                                   // 1EF0
    {
        const bool t = beq(ctx, V0, ZERO);      // 1EF4 empty chain
        nop(ctx);                               // 1EF8
        PSX_BRANCH_AT(t, BFC1FF30, 0x1F5Cu, 0x1EFCu);
    }
PSX_LABEL(BFC1FED0):
    PSX_KERNEL_BLOCK(0x1EFCu, 2);
    {
        const bool t = bne(ctx, V0, A1);        // 1EFC not the head
        nop(ctx);                               // 1F00
        PSX_BRANCH_AT(t, BFC1FEE4, 0x1F10u, 0x1F04u);
    }
PSX_LABEL(BFC1FED8):
    PSX_KERNEL_BLOCK(0x1F04u, 3);
    {
        lw(ctx, V1, A1, 0);                     // 1F04 the head's next ...
        const u32 t = jr(ctx, RA);              // 1F08 (v0 = a1 already)
        sw(ctx, 0x1F0Cu, V1, A2, 0);            // 1F0C ... becomes the head
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC1FEE4):
    PSX_KERNEL_BLOCK(0x1F10u, 4);
    move(ctx, A3, V0);                          // 1F10 prev = head
    lw(ctx, V0, V0, 0);                         // 1F14 cur = its next
    {
        const bool t = beq(ctx, V0, ZERO);      // 1F18 end of chain
        nop(ctx);                               // 1F1C
        PSX_BRANCH_AT(t, BFC1FF30, 0x1F5Cu, 0x1F20u);
    }
PSX_LABEL(BFC1FEF4):
    PSX_KERNEL_BLOCK(0x1F20u, 1);
    nop(ctx);                                   // 1F20
PSX_LABEL(BFC1FEF8):
    PSX_KERNEL_BLOCK(0x1F24u, 2);
    {
        const bool t = bne(ctx, V0, A1);        // 1F24 loop head: not this one
        nop(ctx);                               // 1F28
        PSX_BRANCH_AT(t, BFC1FF14, 0x1F40u, 0x1F2Cu);
    }
PSX_LABEL(BFC1FF00):
    PSX_KERNEL_BLOCK(0x1F2Cu, 5);
    lw(ctx, V1, A1, 0);                         // 1F2C a1's next ...
    nop(ctx);                                   // 1F30
    sw(ctx, 0x1F34u, V1, A3, 0);                // 1F34 ... into prev's next
    {
        const u32 t = jr(ctx, RA);              // 1F38
        move(ctx, V0, A1);                      // 1F3C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC1FF10):
    PSX_KERNEL_BLOCK(0x1F3Cu, 1);
    move(ctx, V0, A1);                          // 1F3C (entered only as the delay slot above)
    PSX_JUMP_TO(ctx->gpr[RA]);
PSX_LABEL(BFC1FF14):
    PSX_KERNEL_BLOCK(0x1F40u, 2);
    move(ctx, A3, V0);                          // 1F40 prev = cur
    lw(ctx, V0, V0, 0);                         // 1F44 cur = its next
PSX_LABEL(BFC1FF1C):
    PSX_KERNEL_BLOCK(0x1F48u, 5);
    nop(ctx);                                   // 1F48
    {
        const bool t = bne(ctx, V0, ZERO);      // 1F4C
        nop(ctx);                               // 1F50
        if (t) PSX_GOTO_AT(BFC1FEF8, 0x1F24u);
    }
    {
        const u32 t = jr(ctx, RA);              // 1F54 end of chain: not found
        move(ctx, V0, ZERO);                    // 1F58
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC1FF30):
    PSX_KERNEL_BLOCK(0x1F5Cu, 2);
    {
        j(ctx);                                 // 1F5C
        move(ctx, V0, ZERO);                    // 1F60 not found
        PSX_GOTO_AT(BFC1FF38, 0x1F64u);
    }
PSX_LABEL(BFC1FF38):
    PSX_KERNEL_BLOCK(0x1F64u, 2);
    {
        const u32 t = jr(ctx, RA);              // 1F64
        nop(ctx);                               // 1F68
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(C, 0x03);
