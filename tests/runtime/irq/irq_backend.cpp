// Hand-written translated functions of the interrupt tests: a game function
// that polls at a block end, the kernel's exception handler (RAM vector) and
// the ROM vector handler, two guest threads; and the BIOS
// backend record that runs them.
#include "irq_bios_dispatch.h"
#include "irq_game_dispatch.h"
#include "irq_test_env.h"
#include "runtime/dispatch/translation_sets.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/irq/interrupts.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;
using irq_test::g_probe;

PSX_CPS_UNIT_GAME

// t0 = 5, s0 = 7, block end (poll with 80010010), then v0 = t0 + s0.
PSX_GAME_FUNCTION(80010000) {
    PSX_GAME_ENTRY(80010000) {
        PSX_RESUME_AT(80010010);
        PSX_RESUME_DEFAULT(80010000);
    }
    PSX_BLOCK(80010000, 4);
    li(ctx, T0, 5);  // 80010000
    li(ctx, S0, 7);  // 80010004
    if (g_probe.on_block) g_probe.on_block();  // a device steps during the block
    j(ctx);          // 80010008 j 80010010
    nop(ctx);        // 8001000C
    PSX_GOTO(80010010);
PSX_LABEL(80010010):
    ++g_probe.label_runs;
    PSX_BLOCK(80010010, 3);
    addu(ctx, V0, T0, S0);  // 80010010
    {
        u32 t = jr(ctx, RA);  // 80010014
        nop(ctx);             // 80010018
        PSX_JUMP_TO(t);
    }
}

namespace {
void note_handler_entry(CPUState* ctx) {
    ++g_probe.handler_runs;
    g_probe.epc.push_back(ctx->cop0[PSX_COP0_EPC]);
    g_probe.cause.push_back(ctx->cop0[PSX_COP0_CAUSE]);
    g_probe.sr.push_back(ctx->cop0[PSX_COP0_SR]);
    g_probe.istat.push_back(i_stat);
}
}  // namespace

// Kernel exception handler: clobbers registers, acknowledges I_STAT, and (on
// request) re-enables interrupts and polls so a second delivery nests; then
// returns from the exception to EPC.
PSX_BIOS_FUNCTION(00000C80) {
    PSX_BIOS_ENTRY(00000C80) { PSX_BIOS_RESUME_DEFAULT(); }
    note_handler_entry(ctx);
    if (g_probe.in_handler) g_probe.in_handler();
    const bool nest = g_probe.handler_nests && g_probe.handler_runs == 1;
    PSX_BIOS_BLOCK(80000C80, 8);
    mfc0(ctx, K0, PSX_COP0_EPC);       // 80000C80
    li(ctx, T0, 0x7EAD);               // 80000C84
    li(ctx, S0, 0x7EEF);               // 80000C88
    li(ctx, AT, 1);                    // 80000C8C
    mult(ctx, T0, S0);                 // 80000C90
    li(ctx, S1, 0x2222);               // 80000C94
    lui(ctx, K1, 0x1F80);              // 80000C98
    if (g_probe.handler_acks) sw(ctx, 0x80000C9C, ZERO, K1, 0x1070);  // 80000C9C: acknowledge all
    if (g_probe.handler_clears_sw) ctx->cop0[PSX_COP0_CAUSE] &= ~0x300u;
    if (nest) {
        psx_irq_raise(g_probe.nested_line, 0);  // a device raises its line meanwhile
        li(ctx, S1, 0x1111);
        mfc0(ctx, T2, PSX_COP0_SR);
        ori(ctx, T2, T2, 1);
        mtc0(ctx, T2, PSX_COP0_SR);     // interrupts on inside the handler
        PSX_GOTO(80000CA0);             // block end: the nested delivery happens here
    }
PSX_LABEL(80000CA0):
    if (nest) g_probe.s1_after_nested = ctx->gpr[S1];
    PSX_BIOS_BLOCK(80000CA0, 2);
    {
        u32 t = jr(ctx, K0);  // 80000CA0
        rfe(ctx);             // 80000CA4
        PSX_JUMP_TO(t);
    }
}

// ROM vector (BEV set): acknowledge and return.
PSX_BIOS_FUNCTION(1FC00180) {
    ::psx_kit::enter_bios(ctx, 0x1FC00180u);
    note_handler_entry(ctx);
    PSX_BIOS_BLOCK(BFC00180, 4);
    mfc0(ctx, K0, PSX_COP0_EPC);
    lui(ctx, K1, 0x1F80);
    sw(ctx, 0xBFC00188, ZERO, K1, 0x1070);
    {
        u32 t = jr(ctx, K0);
        rfe(ctx);
        PSX_JUMP_TO(t);
    }
}

// Thread A: s0 = 0xA0; ChangeThread(a1 = TCB B); then (resumed) v0 = s0 + 1.
PSX_GAME_FUNCTION(80020000) {
    PSX_GAME_ENTRY(80020000) {
        PSX_RESUME_AT(80020010);
        PSX_RESUME_DEFAULT(80020000);
    }
    g_probe.order.push_back("A start");
    PSX_BLOCK(80020000, 4);
    li(ctx, S0, 0xA0);                     // 80020000
    li(ctx, A0, 3);                        // 80020004
    lui(ctx, RA, 0x8002);                  // 80020008 (the call returns to 80020010)
    ori(ctx, RA, RA, 0x0010);              // 8002000C
    syscall_game(ctx, 0);                  // ChangeThread; fiber mode comes back here
    g_probe.order.push_back("A after switch");
    PSX_GOTO(80020010);
PSX_LABEL(80020010):
    g_probe.order.push_back("A resumed");
    PSX_BLOCK(80020010, 3);
    addiu(ctx, V0, S0, 1);
    g_probe.a_v0 = ctx->gpr[V0];
    {
        u32 t = jr(ctx, S7);  // s7: where thread A ends (0 = nothing)
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Thread B: marks, ChangeThread back to A (a1 = s6), marks again, ends.
PSX_GAME_FUNCTION(80020100) {
    PSX_GAME_ENTRY(80020100) {
        PSX_RESUME_AT(80020110);
        PSX_RESUME_DEFAULT(80020100);
    }
    g_probe.order.push_back("B start");
    PSX_BLOCK(80020100, 4);
    li(ctx, S0, 0xB0);
    li(ctx, A0, 3);
    move(ctx, A1, S6);
    lui(ctx, RA, 0x8002);
    ori(ctx, RA, RA, 0x0110);
    syscall_game(ctx, 0);
    g_probe.order.push_back("B after switch");
    PSX_GOTO(80020110);
PSX_LABEL(80020110):
    g_probe.order.push_back("B resumed");
    PSX_BLOCK(80020110, 2);
    {
        u32 t = jr(ctx, ZERO);  // the thread's code ends
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

namespace {
void test_dispatch(CPUState* ctx, u32 target) { psx_dispatch_impl(ctx, target, 0); }
void test_dispatch_call(CPUState* ctx, u32 target, u32 ret) { psx_dispatch_impl(ctx, target, ret); }
const PsxBiosImage k_test_image = {0x500, 0x4BA0, 0x1E4D4, 0, 0, 0x80000, 0x12345678, 0, "", "IRQTEST", 1};
}  // namespace

extern "C" {
extern const PsxBiosBackend irq_test_backend;
// The kernel function ranges come with the set: the dispatcher runs a kernel
// function only once it is checked against the ROM copy.
const PsxBiosBackend irq_test_backend = {&k_test_image, test_dispatch, test_dispatch_call, OpenBIOS_kernel_bodies,
                                         OpenBIOS_kernel_body_count, nullptr, 0};
// This program's built-in backend. Its anchor has the name of the BIOS
// library's, so a link line that names that anchor keeps this one.
extern const bool g_psx_bios_builtin_registered;
const bool g_psx_bios_builtin_registered = psx_bios_register_builtin(&irq_test_backend);
}

namespace irq_test {
void install_test_backend() { psx_bios_activate(&irq_test_backend); }
}  // namespace irq_test
