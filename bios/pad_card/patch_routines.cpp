// Game-library patch routines, one per known library version, called by the
// patch dispatcher with the site (a0: where the game resumes after its table
// query). Result 2: nothing to do. Result 1: the site now branches over the
// library's own kernel patching (word 2 a branch, word 3 its empty delay
// slot; the dispatcher clears words 0 and 1), and a driver switch, a kernel
// word or the library's function-pointer slots give the same effect with
// this kernel.
//
// A slot address is formed from two site words as the library's lui/addiu
// pair forms it: word A << 16 plus the sign-extended low halfword of word B.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

constexpr u32 kSelectPulseOn = 0xBFC07714u, kNoAcknowledgeOn = 0xBFC07704u, kRawSendOn = 0xBFC07724u;

// Nothing to do for this version: v0 = 2.
inline void result_two(CPUState* ctx) {
    const u32 t = jr(ctx, RA);
    addiu(ctx, V0, ZERO, 2);
    block_end(ctx, t);
    psx_note_jump_target(t);
    ctx->pc = t;
}

// dst = slot address of words a and b of the site in s0.
inline void slot_address(CPUState* ctx, u32 dst, u32 a, u32 b) {
    lw(ctx, T0, S0, (s32)(4 * a));
    lh(ctx, T1, S0, (s32)(4 * b));
    sll(ctx, T0, T0, 16);
    addu(ctx, dst, T0, T1);
}

// Prologue of a routine with a switch: frame and the call of the switch,
// which leaves a0 (the site) as it is; s0 takes the site after the return.
inline void switch_prologue(CPUState* ctx, u32 at) {
    addiu(ctx, SP, SP, -24);                     // +0
    sw(ctx, at + 4, RA, SP, 20);                 // +4
    jal(ctx, at + 8);                            // +8
    sw(ctx, at + 12, S0, SP, 16);                // +C (delay slot)
}

// Branch word into word 2, 0 into word 3, restore, result 1.
inline u32 branch_epilogue(CPUState* ctx, u32 at, u32 offset) {
    lui(ctx, T2, 0x1000);
    ori(ctx, T2, T2, offset);
    sw(ctx, at, T2, S0, 8);
    sw(ctx, at + 4, ZERO, S0, 12);
    lw(ctx, RA, SP, 20);
    lw(ctx, S0, SP, 16);
    addiu(ctx, V0, ZERO, 1);
    const u32 t = jr(ctx, RA);
    addiu(ctx, SP, SP, 24);
    return t;
}

}  // namespace

// Versions that need nothing: v0 = 2.
PSX_BIOS_ROUTINE(1FC08060, 0x8) {
    enter_bios(ctx, 0x1FC08060u);
    PSX_BIOS_BLOCK(BFC08060, 2);
    result_two(ctx);
    PSX_LEAVE();
}

PSX_BIOS_ROUTINE(1FC08068, 0x8) {
    enter_bios(ctx, 0x1FC08068u);
    PSX_BIOS_BLOCK(BFC08068, 2);
    result_two(ctx);
    PSX_LEAVE();
}

PSX_BIOS_ROUTINE(1FC08070, 0x8) {
    enter_bios(ctx, 0x1FC08070u);
    PSX_BIOS_BLOCK(BFC08070, 2);
    result_two(ctx);
    PSX_LEAVE();
}

PSX_BIOS_ROUTINE(1FC0809C, 0x8) {
    enter_bios(ctx, 0x1FC0809Cu);
    PSX_BIOS_BLOCK(BFC0809C, 2);
    result_two(ctx);
    PSX_LEAVE();
}

PSX_BIOS_ROUTINE(1FC080A4, 0x8) {
    enter_bios(ctx, 0x1FC080A4u);
    PSX_BIOS_BLOCK(BFC080A4, 2);
    result_two(ctx);
    PSX_LEAVE();
}

PSX_BIOS_ROUTINE(1FC080F4, 0x8) {
    enter_bios(ctx, 0x1FC080F4u);
    PSX_BIOS_BLOCK(BFC080F4, 2);
    result_two(ctx);
    PSX_LEAVE();
}

PSX_BIOS_ROUTINE(1FC080FC, 0x8) {
    enter_bios(ctx, 0x1FC080FCu);
    PSX_BIOS_BLOCK(BFC080FC, 2);
    result_two(ctx);
    PSX_LEAVE();
}

PSX_BIOS_ROUTINE(1FC08104, 0x8) {
    enter_bios(ctx, 0x1FC08104u);
    PSX_BIOS_BLOCK(BFC08104, 2);
    result_two(ctx);
    PSX_LEAVE();
}

// Card-information variant: the last information step leaves out its byte;
// the site continues at word 3 (the branch to word 3 itself), word 5 cleared.
PSX_BIOS_ROUTINE(1FC08078, 0x24) {
    enter_bios(ctx, 0x1FC08078u);
    PSX_BIOS_BLOCK(BFC08078, 9);
    lui(ctx, T0, 0x1000);                        // BFC08078 b +0
    sw(ctx, 0xBFC0807Cu, T0, A0, 8);             // word 2
    addiu(ctx, T1, ZERO, 1);
    sw(ctx, 0xBFC08084u, T1, ZERO, 0x4BFC);      // information variant
    sw(ctx, 0xBFC08088u, ZERO, A0, 12);          // word 3
    sw(ctx, 0xBFC0808Cu, ZERO, A0, 20);          // word 5
    addiu(ctx, V0, ZERO, 1);
    const u32 t = jr(ctx, RA);                   // BFC08094
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Step driver busy-wait of 200 before each card step; continue at word 12.
PSX_BIOS_ROUTINE(1FC080AC, 0x24) {
    enter_bios(ctx, 0x1FC080ACu);
    PSX_BIOS_BLOCK(BFC080AC, 9);
    lui(ctx, T0, 0x1000);                        // BFC080AC
    ori(ctx, T0, T0, 9);                         // b +9
    sw(ctx, 0xBFC080B4u, T0, A0, 8);             // word 2
    addiu(ctx, T1, ZERO, 200);
    sw(ctx, 0xBFC080BCu, T1, ZERO, 0x4C04);      // busy-wait count
    sw(ctx, 0xBFC080C0u, ZERO, A0, 12);          // word 3
    addiu(ctx, V0, ZERO, 1);
    const u32 t = jr(ctx, RA);                   // BFC080C8
    nop(ctx);
    PSX_JUMP_TO(t);
}

// The same with a busy-wait of 40.
PSX_BIOS_ROUTINE(1FC080D0, 0x24) {
    enter_bios(ctx, 0x1FC080D0u);
    PSX_BIOS_BLOCK(BFC080D0, 9);
    lui(ctx, T0, 0x1000);                        // BFC080D0
    ori(ctx, T0, T0, 9);
    sw(ctx, 0xBFC080D8u, T0, A0, 8);
    addiu(ctx, T1, ZERO, 40);
    sw(ctx, 0xBFC080E0u, T1, ZERO, 0x4C04);
    sw(ctx, 0xBFC080E4u, ZERO, A0, 12);
    addiu(ctx, V0, ZERO, 1);
    const u32 t = jr(ctx, RA);                   // BFC080EC
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Select pulse; the library's polling on/off slots (words 3/4 and 6/7) point
// at the pad polling switches; continue at word 14.
PSX_BIOS_ROUTINE(1FC0810C, 0x70) {
    PSX_BIOS_ENTRY(1FC0810C) {
        PSX_RESUME_AT(BFC0811C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0810C, 4);
    switch_prologue(ctx, 0xBFC0810Cu);
    PSX_CALL(kSelectPulseOn);
PSX_LABEL(BFC0811C):
    PSX_BIOS_BLOCK(BFC0811C, 24);
    move(ctx, S0, A0);                           // the site
    slot_address(ctx, T3, 3, 4);                 // BFC0811C
    slot_address(ctx, T4, 6, 7);
    lui(ctx, T5, 0xBFC0);
    ori(ctx, T6, T5, 0x7734);                    // pad polling on
    ori(ctx, T7, T5, 0x7744);                    // pad polling off
    bios_sw(ctx, 0xBFC08148u, T6, T3, 0);
    bios_sw(ctx, 0xBFC0814Cu, T7, T4, 0);
    const u32 t = branch_epilogue(ctx, 0xBFC08150u, 0x0B);
    PSX_JUMP_TO(t);
}

// Select pulse; slots (1, 3) and (4, 7); continue at word 13. Word 3 is read
// before the branch's delay slot overwrites it.
PSX_BIOS_ROUTINE(1FC0817C, 0x70) {
    PSX_BIOS_ENTRY(1FC0817C) {
        PSX_RESUME_AT(BFC0818C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0817C, 4);
    switch_prologue(ctx, 0xBFC0817Cu);
    PSX_CALL(kSelectPulseOn);
PSX_LABEL(BFC0818C):
    PSX_BIOS_BLOCK(BFC0818C, 24);
    move(ctx, S0, A0);                           // the site
    slot_address(ctx, T3, 1, 3);                 // BFC0818C
    slot_address(ctx, T4, 4, 7);
    lui(ctx, T5, 0xBFC0);
    ori(ctx, T6, T5, 0x7734);
    ori(ctx, T7, T5, 0x7744);
    bios_sw(ctx, 0xBFC081B8u, T6, T3, 0);
    bios_sw(ctx, 0xBFC081BCu, T7, T4, 0);
    const u32 t = branch_epilogue(ctx, 0xBFC081C0u, 0x0A);
    PSX_JUMP_TO(t);
}

// Select pulse only; continue at word 5.
PSX_BIOS_ROUTINE(1FC081EC, 0x34) {
    PSX_BIOS_ENTRY(1FC081EC) {
        PSX_RESUME_AT(BFC081FC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC081EC, 4);
    switch_prologue(ctx, 0xBFC081ECu);
    PSX_CALL(kSelectPulseOn);
PSX_LABEL(BFC081FC):
    PSX_BIOS_BLOCK(BFC081FC, 9);
    move(ctx, S0, A0);                           // the site
    const u32 t = branch_epilogue(ctx, 0xBFC08204u, 0x02);
    PSX_JUMP_TO(t);
}

// No vertical-blank acknowledge; continue at word 10.
PSX_BIOS_ROUTINE(1FC08220, 0x34) {
    PSX_BIOS_ENTRY(1FC08220) {
        PSX_RESUME_AT(BFC08230);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08220, 4);
    switch_prologue(ctx, 0xBFC08220u);
    PSX_CALL(kNoAcknowledgeOn);
PSX_LABEL(BFC08230):
    PSX_BIOS_BLOCK(BFC08230, 9);
    move(ctx, S0, A0);                           // the site
    const u32 t = branch_epilogue(ctx, 0xBFC08238u, 0x07);
    PSX_JUMP_TO(t);
}

// No vertical-blank acknowledge; continue at word 8.
PSX_BIOS_ROUTINE(1FC08254, 0x34) {
    PSX_BIOS_ENTRY(1FC08254) {
        PSX_RESUME_AT(BFC08264);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08254, 4);
    switch_prologue(ctx, 0xBFC08254u);
    PSX_CALL(kNoAcknowledgeOn);
PSX_LABEL(BFC08264):
    PSX_BIOS_BLOCK(BFC08264, 9);
    move(ctx, S0, A0);                           // the site
    const u32 t = branch_epilogue(ctx, 0xBFC0826Cu, 0x05);
    PSX_JUMP_TO(t);
}

// Raw send bytes; the library's send-buffer slot (7, 8) points at the
// kernel's send-buffer registration; continue at word 18.
PSX_BIOS_ROUTINE(1FC08288, 0x54) {
    PSX_BIOS_ENTRY(1FC08288) {
        PSX_RESUME_AT(BFC08298);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC08288, 4);
    switch_prologue(ctx, 0xBFC08288u);
    PSX_CALL(kRawSendOn);
PSX_LABEL(BFC08298):
    PSX_BIOS_BLOCK(BFC08298, 16);
    move(ctx, S0, A0);                           // the site
    slot_address(ctx, T3, 7, 8);                 // BFC08298
    addiu(ctx, T6, ZERO, 0x40B0);                // send-buffer registration
    bios_sw(ctx, 0xBFC082ACu, T6, T3, 0);
    const u32 t = branch_epilogue(ctx, 0xBFC082B0u, 0x0F);
    PSX_JUMP_TO(t);
}

// Raw send bytes; slot (3, 7); continue at word 15.
PSX_BIOS_ROUTINE(1FC082DC, 0x54) {
    PSX_BIOS_ENTRY(1FC082DC) {
        PSX_RESUME_AT(BFC082EC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC082DC, 4);
    switch_prologue(ctx, 0xBFC082DCu);
    PSX_CALL(kRawSendOn);
PSX_LABEL(BFC082EC):
    PSX_BIOS_BLOCK(BFC082EC, 16);
    move(ctx, S0, A0);                           // the site
    slot_address(ctx, T3, 3, 7);                 // BFC082EC
    addiu(ctx, T6, ZERO, 0x40B0);
    bios_sw(ctx, 0xBFC08300u, T6, T3, 0);
    const u32 t = branch_epilogue(ctx, 0xBFC08304u, 0x0C);
    PSX_JUMP_TO(t);
}
