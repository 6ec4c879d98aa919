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

// dst = slot address of words a and b of the site in a0 (four words at at).
inline void slot_address(CPUState* ctx, u32 dst, u32 a, u32 b) {
    lw(ctx, T0, A0, (s32)(4 * a));
    lh(ctx, T1, A0, (s32)(4 * b));
    sll(ctx, T0, T0, 16);
    addu(ctx, dst, T0, T1);
}

// Prologue of a routine with a switch: frame, ra saved, the call of the
// switch with the site kept in the frame by the delay slot.
inline void switch_prologue(CPUState* ctx, u32 at) {
    addiu(ctx, SP, SP, -24);                     // +0
    sw(ctx, at + 4, RA, SP, 20);                 // +4
    jal(ctx, at + 8);                            // +8
    sw(ctx, at + 12, A0, SP, 16);                // +C (delay slot)
}

// Branch word into word 2 and 0 into word 3 of the site in a0 (the stores at
// at + 8 and at + 12), ra restored, result 1; eight words from at.
inline u32 branch_epilogue(CPUState* ctx, u32 at, u32 offset) {
    lui(ctx, T2, 0x1000);                        // +0
    ori(ctx, T2, T2, offset);                    // +4
    sw(ctx, at + 8, T2, A0, 8);                  // +8  word 2
    sw(ctx, at + 12, ZERO, A0, 12);              // +C  word 3
    lw(ctx, RA, SP, 20);                         // +10
    addiu(ctx, V0, ZERO, 1);                     // +14
    const u32 t = jr(ctx, RA);                   // +18
    addiu(ctx, SP, SP, 24);                      // +1C (delay slot)
    return t;
}

// The two pad polling slots of the site (words a1/b1 and a2/b2), 16 words
// from at: the site back from the frame, its load delay, the two slot
// addresses, the two switch addresses and the two stores.
inline void polling_slots(CPUState* ctx, u32 at, u32 a1, u32 b1, u32 a2, u32 b2) {
    lw(ctx, A0, SP, 16);                         // +0  the site
    nop(ctx);                                    // +4  load delay
    slot_address(ctx, T3, a1, b1);               // +8
    slot_address(ctx, T4, a2, b2);               // +18
    lui(ctx, T6, 0xBFC0);                        // +28
    ori(ctx, T6, T6, 0x7734);                    // pad polling on
    lui(ctx, T7, 0xBFC0);
    ori(ctx, T7, T7, 0x7744);                    // pad polling off
    bios_sw(ctx, at + 0x38, T6, T3, 0);
    bios_sw(ctx, at + 0x3C, T7, T4, 0);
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
    polling_slots(ctx, 0xBFC0811Cu, 3, 4, 6, 7);
    const u32 t = branch_epilogue(ctx, 0xBFC0815Cu, 0x0B);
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
    polling_slots(ctx, 0xBFC0818Cu, 1, 3, 4, 7);
    const u32 t = branch_epilogue(ctx, 0xBFC081CCu, 0x0A);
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
    lw(ctx, A0, SP, 16);                         // BFC081FC the site
    const u32 t = branch_epilogue(ctx, 0xBFC08200u, 0x02);  // its lui fills the load delay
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
    lw(ctx, A0, SP, 16);                         // BFC08230 the site
    const u32 t = branch_epilogue(ctx, 0xBFC08234u, 0x07);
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
    lw(ctx, A0, SP, 16);                         // BFC08264 the site
    const u32 t = branch_epilogue(ctx, 0xBFC08268u, 0x05);
    PSX_JUMP_TO(t);
}

// Raw send bytes; the library's send-buffer slot (7, 8) points at the
// kernel's send-buffer registration; continue at word 18. The word at
// 0xBFC082D8 after the return is not run.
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
    lw(ctx, A0, SP, 16);                         // BFC08298 the site
    nop(ctx);                                    // load delay
    slot_address(ctx, T3, 7, 8);                 // BFC082A0
    addiu(ctx, T6, ZERO, 0x40B0);                // send-buffer registration
    bios_sw(ctx, 0xBFC082B4u, T6, T3, 0);
    const u32 t = branch_epilogue(ctx, 0xBFC082B8u, 0x0F);
    PSX_JUMP_TO(t);
}

// Raw send bytes; slot (3, 7); continue at word 15. The word at 0xBFC0832C
// after the return is not run.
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
    lw(ctx, A0, SP, 16);                         // BFC082EC the site
    nop(ctx);                                    // load delay
    slot_address(ctx, T3, 3, 7);                 // BFC082F4
    addiu(ctx, T6, ZERO, 0x40B0);
    bios_sw(ctx, 0xBFC08308u, T6, T3, 0);
    const u32 t = branch_epilogue(ctx, 0xBFC0830Cu, 0x0C);
    PSX_JUMP_TO(t);
}
