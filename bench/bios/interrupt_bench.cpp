// One interrupt through a booted kernel: delivery at a block end of running
// translated code, the exception entry, the walk of the kernel's records (the
// syscall handler, the four root-counter pairs and the device handler, which
// delivers and acknowledges the DMA line), the end of the walk through the
// default exit, and the return from exception. The same routine run without
// the line gives the baseline; the difference is the interrupt's cost, set
// against the guest time its charged cycles stand for (33.8688 MHz).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench_kernel.h"
#include "guest_context.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

using namespace bench_kernel;

namespace {

// The boot's installation and bring-up, then the DMA line's handler and event.
void boot() {
    static bool done = false;
    if (done) return;
    done = true;
    install_kernel();
    kcall(0xC0, 0x0D, 3, 1);  // the device handler acknowledges the DMA line
    kcall(0xB0, 0x0C, kcall(0xB0, 0x08, 0xF0000004u, 0x1000));  // an event of the line's class
    psx_cycles_reset_for_boot();
    interrupts_init();
}

// memset of 16 bytes (a few block ends), with or without the DMA line raised.
[[gnu::noinline]] void one_run(bool interrupt) {
    g_ctx.cop0[PSX_COP0_SR] = 0x401;
    i_mask = 0x8;
    if (interrupt) psx_irq_raise(3, 0);
    g_ctx.gpr[4] = 0x801A0000u;
    g_ctx.gpr[5] = 0x5A;
    g_ctx.gpr[6] = 16;
    run(0xBFC086C4u);
}

void run_bench(benchmark::State& state, bool interrupt) {
    boot();
    u64 cycles = 0;
    u64 n = 0;
    for (auto _ : state) {
        const u64 c0 = psx_get_cycle_count();
        one_run(interrupt);
        cycles += psx_get_cycle_count() - c0;
        ++n;
        if (interrupt && (i_stat & 8u)) state.SkipWithError("the line was not acknowledged");
    }
    state.counters["guest_cycles"] = benchmark::Counter((double)cycles / (double)(n ? n : 1));
    state.counters["guest_ns"] = benchmark::Counter((double)cycles / (double)(n ? n : 1) / 33.8688e6 * 1e9);
}

void BM_RoutineWithoutInterrupt(benchmark::State& state) { run_bench(state, false); }
void BM_RoutineWithOneInterrupt(benchmark::State& state) { run_bench(state, true); }
BENCHMARK(BM_RoutineWithoutInterrupt);
BENCHMARK(BM_RoutineWithOneInterrupt);

}  // namespace
