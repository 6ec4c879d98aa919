// The frame of the BIOS's C program: the start-up chain (hooks, the start-up
// text on the debug console, the initialiser tables, the early start-up and
// the exit routine with its result), the initialiser table walker, the final
// stop with its two endless loops, and the empty hooks.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kStringWriter = 0xBFC08338u, kEarlyStartup = 0xBFC00144u, kExitRoutine = 0xBFC00084u;

// A hook: returns at once, every register unchanged (the routine's one block
// of two words, jr ra and its delay slot, started by the caller).
inline void empty_hook_return(CPUState* ctx) {
    const u32 t = jr(ctx, RA);
    nop(ctx);
    ::psx_kit::block_end(ctx, t);
    psx_note_jump_target(t);
    ctx->pc = t;
    ::psx_kit::leave();
}
}  // namespace

PSX_BIOS_ROUTINE(1FC08330, 8) {
    enter_bios(ctx, 0x1FC08330u);
    PSX_BIOS_BLOCK(BFC08330, 2);
    empty_hook_return(ctx);
}
PSX_BIOS_ROUTINE(1FC08370, 8) {
    enter_bios(ctx, 0x1FC08370u);
    PSX_BIOS_BLOCK(BFC08370, 2);
    empty_hook_return(ctx);
}
PSX_BIOS_ROUTINE(1FC08378, 8) {
    enter_bios(ctx, 0x1FC08378u);
    PSX_BIOS_BLOCK(BFC08378, 2);
    empty_hook_return(ctx);
}
PSX_BIOS_ROUTINE(1FC08380, 8) {
    enter_bios(ctx, 0x1FC08380u);
    PSX_BIOS_BLOCK(BFC08380, 2);
    empty_hook_return(ctx);
}
PSX_BIOS_ROUTINE(1FC08388, 8) {
    enter_bios(ctx, 0x1FC08388u);
    PSX_BIOS_BLOCK(BFC08388, 2);
    empty_hook_return(ctx);
}
PSX_BIOS_ROUTINE(1FC08398, 8) {
    enter_bios(ctx, 0x1FC08398u);
    PSX_BIOS_BLOCK(BFC08398, 2);
    empty_hook_return(ctx);
}
PSX_BIOS_ROUTINE(1FC083A0, 8) {
    enter_bios(ctx, 0x1FC083A0u);
    PSX_BIOS_BLOCK(BFC083A0, 2);
    empty_hook_return(ctx);
}
PSX_BIOS_ROUTINE(1FC083A8, 8) {
    enter_bios(ctx, 0x1FC083A8u);
    PSX_BIOS_BLOCK(BFC083A8, 2);
    empty_hook_return(ctx);
}
PSX_BIOS_ROUTINE(1FC083B0, 8) {
    enter_bios(ctx, 0x1FC083B0u);
    PSX_BIOS_BLOCK(BFC083B0, 2);
    empty_hook_return(ctx);
}

// The stop after a non-zero exit status: a branch to itself for ever; each
// pass polls interrupts.
PSX_BIOS_ROUTINE(1FC08390, 8) {
    enter_bios(ctx, 0x1FC08390u);
    for (;;) {
        PSX_BIOS_BLOCK(BFC08390, 2);
        j(ctx);                                  // BFC08390
        nop(ctx);                                // BFC08394
        ::psx_kit::block_end(ctx, 0xBFC08390u);
    }
}

// Initialiser table walker: the first table (no entries) and the second (one
// word at 0xBFC00080), each word called unless it is 0; then the empty routine
// 0xBFC083B0 with a0 = the word at 0x4B88, which returns to the caller.
PSX_BIOS_ROUTINE(1FC083B8, 0xC0) {
    PSX_BIOS_ENTRY(1FC083B8) {
        PSX_RESUME_AT(BFC083E8);
        PSX_RESUME_AT(BFC083F0);
        PSX_RESUME_AT(BFC0840C);
        PSX_RESUME_AT(BFC08414);
        PSX_RESUME_AT(BFC08430);
        PSX_RESUME_AT(BFC08440);
        PSX_RESUME_AT(BFC08448);
        PSX_RESUME_AT(BFC08454);
        PSX_RESUME_AT(BFC08464);
        PSX_RESUME_AT(BFC0846C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC083B8, 12);
    addiu(ctx, SP, SP, -32);                     // BFC083B8
    sw(ctx, 0xBFC083BCu, S1, SP, 20);
    sw(ctx, 0xBFC083C0u, S0, SP, 16);
    sw(ctx, 0xBFC083C4u, S2, SP, 24);
    sw(ctx, 0xBFC083C8u, RA, SP, 28);
    lui(ctx, S0, 0xBFC0);                        // BFC083CC first table: start
    ori(ctx, S0, S0, 0x80);
    lui(ctx, V0, 0xBFC0);                        // end
    ori(ctx, V0, V0, 0x80);
    subu(ctx, V0, V0, S0);
    sra(ctx, S1, V0, 2);                         // count
    move(ctx, S2, ZERO);                         // BFC083E4 index
PSX_LABEL(BFC083E8):
    PSX_BIOS_BLOCK(BFC083E8, 2);
    {
        const bool t = bne(ctx, S2, S1);         // BFC083E8
        nop(ctx);
        PSX_BRANCH(t, BFC08430, 0xBFC083F0u);
    }
PSX_LABEL(BFC083F0):
    PSX_BIOS_BLOCK(BFC083F0, 7);
    lui(ctx, S0, 0xBFC0);                        // BFC083F0 second table: start
    ori(ctx, S0, S0, 0x80);
    lui(ctx, V0, 0xBFC0);                        // end
    ori(ctx, V0, V0, 0x84);
    subu(ctx, V0, V0, S0);
    sra(ctx, S1, V0, 2);
    move(ctx, S2, ZERO);                         // BFC08408
PSX_LABEL(BFC0840C):
    PSX_BIOS_BLOCK(BFC0840C, 2);
    {
        const bool t = bne(ctx, S2, S1);         // BFC0840C
        move(ctx, V0, ZERO);                     // BFC08410
        PSX_BRANCH(t, BFC08454, 0xBFC08414u);
    }
PSX_LABEL(BFC08414):
    PSX_BIOS_BLOCK(BFC08414, 7);
    lw(ctx, RA, SP, 28);                         // BFC08414
    lw(ctx, S2, SP, 24);
    lw(ctx, S1, SP, 20);
    lw(ctx, S0, SP, 16);
    lw(ctx, A0, V0, 0x4B88);                     // BFC08424
    j(ctx);                                      // BFC08428
    addiu(ctx, SP, SP, 32);
    PSX_JUMP_TO(0xBFC083B0u);
PSX_LABEL(BFC08430):
    PSX_BIOS_BLOCK(BFC08430, 4);
    lw(ctx, V0, S0, 0);                          // BFC08430
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC08438 a zero word is skipped
        nop(ctx);
        PSX_BRANCH(t, BFC08448, 0xBFC08440u);
    }
PSX_LABEL(BFC08440):
    PSX_BIOS_BLOCK(BFC08440, 2);
    {
        const u32 t = jalr(ctx, 0xBFC08440u, RA, V0);  // BFC08440
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC08448):
    PSX_BIOS_BLOCK(BFC08448, 3);
    addiu(ctx, S2, S2, 1);                       // BFC08448
    j(ctx);
    addiu(ctx, S0, S0, 4);
    PSX_GOTO(BFC083E8);
PSX_LABEL(BFC08454):
    PSX_BIOS_BLOCK(BFC08454, 4);
    lw(ctx, V0, S0, 0);                          // BFC08454
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC0845C
        nop(ctx);
        PSX_BRANCH(t, BFC0846C, 0xBFC08464u);
    }
PSX_LABEL(BFC08464):
    PSX_BIOS_BLOCK(BFC08464, 2);
    {
        const u32 t = jalr(ctx, 0xBFC08464u, RA, V0);  // BFC08464
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC0846C):
    PSX_BIOS_BLOCK(BFC0846C, 3);
    addiu(ctx, S2, S2, 1);                       // BFC0846C
    j(ctx);
    addiu(ctx, S0, S0, 4);
    PSX_GOTO(BFC0840C);
}

// Final stop (a0 = exit status): non-zero spins at 0xBFC08390; zero calls the
// empty 0xBFC08388 once and spins at 0xBFC09124.
PSX_BIOS_ROUTINE(1FC09108, 0x24) {
    PSX_BIOS_ENTRY(1FC09108) {
        PSX_RESUME_AT(BFC09114);
        PSX_RESUME_AT(BFC0911C);
        PSX_RESUME_AT(BFC09124);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC09108, 3);
    addiu(ctx, SP, SP, -24);                     // BFC09108
    {
        const bool t = beq(ctx, A0, ZERO);       // BFC0910C
        sw(ctx, 0xBFC09110u, RA, SP, 20);
        PSX_BRANCH(t, BFC0911C, 0xBFC09114u);
    }
PSX_LABEL(BFC09114):
    PSX_BIOS_BLOCK(BFC09114, 2);
    jal(ctx, 0xBFC09114u);                       // BFC09114
    nop(ctx);
    PSX_CALL(0xBFC08390u);
PSX_LABEL(BFC0911C):
    PSX_BIOS_BLOCK(BFC0911C, 2);
    jal(ctx, 0xBFC0911Cu);                       // BFC0911C
    nop(ctx);
    PSX_CALL(0xBFC08388u);
PSX_LABEL(BFC09124):
    PSX_BIOS_BLOCK(BFC09124, 2);
    j(ctx);                                      // BFC09124
    nop(ctx);
    PSX_GOTO(BFC09124);
}

// Start-up chain: three hooks, the start-up text, the initialiser tables,
// four hooks, the early start-up with a0 = a1 = a2 = 0, then the exit routine
// with its result (return address 0xBFC09198: nothing comes back).
PSX_BIOS_ROUTINE(1FC0912C, 0x6C) {
    PSX_BIOS_ENTRY(1FC0912C) {
        PSX_RESUME_AT(BFC0913C);
        PSX_RESUME_AT(BFC09144);
        PSX_RESUME_AT(BFC0914C);
        PSX_RESUME_AT(BFC09158);
        PSX_RESUME_AT(BFC09160);
        PSX_RESUME_AT(BFC09168);
        PSX_RESUME_AT(BFC09170);
        PSX_RESUME_AT(BFC09178);
        PSX_RESUME_AT(BFC09180);
        PSX_RESUME_AT(BFC09190);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0912C, 4);
    addiu(ctx, SP, SP, -24);                     // BFC0912C
    sw(ctx, 0xBFC09130u, RA, SP, 20);
    jal(ctx, 0xBFC09134u);
    nop(ctx);
    PSX_CALL(0xBFC08370u);
PSX_LABEL(BFC0913C):
    PSX_BIOS_BLOCK(BFC0913C, 2);
    jal(ctx, 0xBFC0913Cu);
    nop(ctx);
    PSX_CALL(0xBFC08398u);
PSX_LABEL(BFC09144):
    PSX_BIOS_BLOCK(BFC09144, 2);
    jal(ctx, 0xBFC09144u);
    nop(ctx);
    PSX_CALL(0xBFC08330u);
PSX_LABEL(BFC0914C):
    PSX_BIOS_BLOCK(BFC0914C, 3);
    lui(ctx, A0, 0xBFC1);                        // BFC0914C
    jal(ctx, 0xBFC09150u);
    addiu(ctx, A0, A0, (s32)0x9F4C - 0x10000);  // 0xBFC09F4C, the start-up text
    PSX_CALL(kStringWriter);
PSX_LABEL(BFC09158):
    PSX_BIOS_BLOCK(BFC09158, 2);
    jal(ctx, 0xBFC09158u);
    nop(ctx);
    PSX_CALL(0xBFC083B8u);
PSX_LABEL(BFC09160):
    PSX_BIOS_BLOCK(BFC09160, 2);
    jal(ctx, 0xBFC09160u);
    nop(ctx);
    PSX_CALL(0xBFC08378u);
PSX_LABEL(BFC09168):
    PSX_BIOS_BLOCK(BFC09168, 2);
    jal(ctx, 0xBFC09168u);
    nop(ctx);
    PSX_CALL(0xBFC083A0u);
PSX_LABEL(BFC09170):
    PSX_BIOS_BLOCK(BFC09170, 2);
    jal(ctx, 0xBFC09170u);
    nop(ctx);
    PSX_CALL(0xBFC08380u);
PSX_LABEL(BFC09178):
    PSX_BIOS_BLOCK(BFC09178, 2);
    jal(ctx, 0xBFC09178u);
    nop(ctx);
    PSX_CALL(0xBFC083A8u);
PSX_LABEL(BFC09180):
    PSX_BIOS_BLOCK(BFC09180, 4);
    move(ctx, A0, ZERO);                         // BFC09180
    move(ctx, A2, ZERO);
    jal(ctx, 0xBFC09188u);
    move(ctx, A1, ZERO);
    PSX_CALL(kEarlyStartup);
PSX_LABEL(BFC09190):
    PSX_BIOS_BLOCK(BFC09190, 2);
    jal(ctx, 0xBFC09190u);                       // return address 0xBFC09198
    move(ctx, A0, V0);
    PSX_CALL(kExitRoutine);
}
