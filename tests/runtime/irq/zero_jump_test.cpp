// An interpreted jump to address 0 inside a call, with an interrupt taken in
// its delay slot through the real delivery: the handler's level leaves by a
// non-local exit (its return from exception, or a thread switch made inside
// it), past the dispatch levels' own give-backs, and the jump's mark still
// stands afterwards, so the jump ends the run as a guest stop instead of
// passing for the call's return.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "irq_test_env.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/threads.h"

using namespace irq_test;

namespace {

constexpr u32 kCode = 0x80100000u, kRet = 0x80101800u, kSp = 0x801FFF00u;
constexpr u32 kPcb = 0x80001000u, kTcbBase = 0x80002000u, kTcb = kTcbBase;

class ZeroJump : public IrqTest {};

// The software interrupt's handler: interpreted, in RAM (the vector's stub
// sends k0 there): acknowledge, back to EPC with the return from exception in
// the jump's delay slot.
void install_rfe_handler() {
    poke32(0x80000080u, 0x3C1A8010u);  // lui k0, 0x8010
    poke32(0x80000084u, 0x275A0400u);  // addiu k0, k0, 0x0400
    const u32 handler[] = {
        0x40806800u,  // mtc0 zero, Cause
        0x401A7000u,  // mfc0 k0, EPC
        0x00000000u,  // nop
        0x03400008u,  // jr k0
        0x42000010u,  // rfe
    };
    for (u32 i = 0; i < 5; ++i) poke32(0x80100400u + 4 * i, handler[i]);
}

// The kernel's translated handler, which switches threads: ChangeThread made
// inside the handler goes back into the current thread, whose saved context
// goes on where the jump was interrupted, through the exception's escape.
void install_switching_handler(CPUState* ctx) {
    poke32(0x80000080u, 0x3C1A8000u);  // lui k0, 0x8000
    poke32(0x80000084u, 0x275A0C80u);  // addiu k0, k0, 0x0C80
    poke32(0x108, kPcb);
    poke32(0x110, kTcbBase);
    poke32(0x114, 4 * 192);
    poke32(kPcb, kTcb);
    poke32(kTcb, 0x4000u);
    poke32(kTcb + 0x88, kCode + 8);  // resume: after the jump and its delay slot
    poke32(kTcb + 0x94, 0x404u);     // saved SR (pushed form)
    poke32(kTcb + 0x08 + 4 * psx_kit::SP, kSp);
    poke32(kTcb + 0x08 + 4 * psx_kit::RA, kRet);
    poke32(kTcb + 0x08 + 4 * psx_kit::A1, kTcb);
    g_probe.in_handler = [ctx] {
        ctx->cop0[PSX_COP0_CAUSE] &= ~0x300u;
        psx_change_thread(ctx);
    };
}

TEST_F(ZeroJump, AJumpToAddressZeroStaysMarkedAcrossTheHandlersNonLocalExit) {
    const struct {
        const char* name;
        bool switches;
        int handler_runs;  // the translated handler's entries (the interpreted one has none)
    } cases[] = {
        {"the handler returns from the exception", false, 0},
        {"the handler switches threads", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_machine();
        // jr zero with a software interrupt raised in its delay slot.
        poke32(kCode, 0x00000008u);      // jr zero
        poke32(kCode + 4, 0x408A6800u);  // mtc0 t2, Cause
        if (c.switches) install_switching_handler(&ctx);
        else install_rfe_handler();
        ctx.gpr[psx_kit::SP] = kSp;
        ctx.gpr[psx_kit::RA] = kRet;
        ctx.gpr[psx_kit::T2] = 0x100;
        ctx.cop0[PSX_COP0_SR] = 0x101;  // interrupts on, the software interrupt unmasked
        EXPECT_EXIT(
            {
                // What the run did before it ended, told as the process ends.
                std::atexit([] {
                    PsxIrqStats st;
                    psx_irq_get_stats(&st);
                    std::fprintf(stderr, "at the end: %llu deliveries, %d translated handler runs\n",
                                 (unsigned long long)st.deliveries, g_probe.handler_runs);
                });
                psx_dispatch_call(&ctx, kCode, kRet);
                std::fprintf(stderr, "the jump returned\n");
                std::exit(0);
            },
            ::testing::ExitedWithCode(1),
            std::string("guest went to address 0 inside a call .ra=0x80101800, sp=0x801FFF00.(.|\n)*") +
                "at the end: 1 deliveries, " + std::to_string(c.handler_runs) + " translated handler runs");
    }
}

}  // namespace
