// Guest memory and time hot paths: RAM loads and stores (word and byte) through
// the CPUState accessors, the timed RAM loads (inline and out of line), an
// instruction-cache miss, scratchpad access, an MMIO read of a device
// stand-in, and the cycle charge with and without crossing the deadline (with
// no device due, and with one counter interrupt due at every deadline).
#include <benchmark/benchmark.h>

#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/memory/memory.h"

namespace {

CPUState make_ctx() {
    CPUState ctx{};
    ctx.load_pending = 32;
    ctx.read32 = psx_read_word;
    ctx.write32 = psx_write_word;
    ctx.read16 = psx_read_half;
    ctx.write16 = psx_write_half;
    ctx.read8 = psx_read_byte;
    ctx.write8 = psx_write_byte;
    memory_set_sr_ptr(&ctx.cop0[PSX_COP0_SR]);
    psx_cycles_reset_for_boot();
    return ctx;
}

constexpr u32 kWords = 1024;  // a 4 KB working set, walked word by word

void BM_RamLoadThroughAccessor(benchmark::State& state) {
    CPUState ctx = make_ctx();
    u32 sum = 0, i = 0;
    for (auto _ : state) {
        sum += ctx.read32(0x80010000u + 4 * (i++ & (kWords - 1)));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RamLoadThroughAccessor);

void BM_RamStoreThroughAccessor(benchmark::State& state) {
    CPUState ctx = make_ctx();
    u32 i = 0;
    for (auto _ : state) {
        ctx.write32(0x80010000u + 4 * (i & (kWords - 1)), i);
        ++i;
    }
    benchmark::ClobberMemory();
}
BENCHMARK(BM_RamStoreThroughAccessor);

void BM_RamByteStoreThroughAccessor(benchmark::State& state) {
    CPUState ctx = make_ctx();
    u32 i = 0;
    for (auto _ : state) {
        ctx.write8(0x80010000u + (i & (4 * kWords - 1)), i);
        ++i;
    }
    benchmark::ClobberMemory();
}
BENCHMARK(BM_RamByteStoreThroughAccessor);

void BM_TimedRamLoadInTranslatedCode(benchmark::State& state) {
    CPUState ctx = make_ctx();
    g_psx_cyc_bb_defer = 1;
    u32 sum = 0, i = 0;
    for (auto _ : state) {
        sum += psx_cyc_load_word(&ctx, 0x80010000u + 4 * (i++ & (kWords - 1)), 2, 1u << 29);
        benchmark::DoNotOptimize(sum);
        if ((i & 63) == 0) psx_cyc_batch_flush();
    }
    g_psx_cyc_bb_defer = 0;
}
BENCHMARK(BM_TimedRamLoadInTranslatedCode);

// The out-of-line timed byte load that translated code takes for RAM: its
// timing commits at once (the deadline far away).
void BM_TimedRamByteLoadOutOfLine(benchmark::State& state) {
    CPUState ctx = make_ctx();
    g_psx_cyc_bb_defer = 1;
    psx_next_service_cycle = ~0ull;
    u32 sum = 0, i = 0;
    for (auto _ : state) {
        sum += psx_cyc_load_byte(&ctx, 0x80010000u + (i++ & (4 * kWords - 1)), 2, 1u << 29);
        benchmark::DoNotOptimize(sum);
    }
    g_psx_cyc_bb_defer = 0;
}
BENCHMARK(BM_TimedRamByteLoadOutOfLine);

// Instruction fetches that always miss: 8 KB of code walked line by line
// (each line evicts the one 4 KB away), charged at once.
void BM_InstructionCacheMiss(benchmark::State& state) {
    CPUState ctx = make_ctx();
    psx_icache_reset();
    psx_next_service_cycle = ~0ull;
    u32 i = 0;
    for (auto _ : state) {
        psx_icache_fetch_miss(&ctx, 0x80010000u + 16 * (i++ & 511));
        benchmark::DoNotOptimize(psx_cycle_count);
    }
}
BENCHMARK(BM_InstructionCacheMiss);

void BM_ScratchpadLoadStore(benchmark::State& state) {
    CPUState ctx = make_ctx();
    u32 i = 0;
    for (auto _ : state) {
        u32 a = 0x1F800000u + 4 * (i++ & 0xFF);
        ctx.write32(a, ctx.read32(a) + 1);
    }
    benchmark::ClobberMemory();
}
BENCHMARK(BM_ScratchpadLoadStore);

void BM_MmioReadOfADeviceStandIn(benchmark::State& state) {
    CPUState ctx = make_ctx();
    u32 sum = 0;
    for (auto _ : state) {
        sum += ctx.read32(0x1F801C00u);  // SPU register: a stand-in until the SPU exists
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MmioReadOfADeviceStandIn);

void BM_CycleChargeInsideTranslatedCode(benchmark::State& state) {
    make_ctx();
    g_psx_cyc_bb_defer = 1;
    for (auto _ : state) {
        psx_cyc_charge(3);
        benchmark::DoNotOptimize(g_psx_cyc_batch);
        if (g_psx_cyc_batch > 0x10000000u) g_psx_cyc_batch = 0;
    }
    g_psx_cyc_bb_defer = 0;
}
BENCHMARK(BM_CycleChargeInsideTranslatedCode);

void BM_CycleCommitWithoutDeadlineCrossing(benchmark::State& state) {
    make_ctx();
    psx_advance_cycles(1);  // a deadline 0x4000 cycles ahead
    for (auto _ : state) {
        psx_cycle_count = 1;  // stays below the deadline
        psx_advance_cycles(3);
        benchmark::DoNotOptimize(psx_cycle_count);
    }
}
BENCHMARK(BM_CycleCommitWithoutDeadlineCrossing);

void BM_CycleCommitCrossingTheDeadline(benchmark::State& state) {
    make_ctx();
    for (auto _ : state) {
        psx_advance_cycles(0x4000);  // every commit reaches the deadline and steps the devices
        benchmark::DoNotOptimize(psx_cycle_count);
    }
}
BENCHMARK(BM_CycleCommitCrossingTheDeadline);

void BM_CycleCommitCrossingTheDeadlineWithATimerDue(benchmark::State& state) {
    make_ctx();
    // Counter 0 counts the system clock with a repeating target interrupt at
    // 0x3000: every deadline falls on its event (as core_memory_driver cross).
    psx_write_word(0x1F801108u, 0x3000u);
    psx_write_word(0x1F801104u, 0x0058u);
    psx_advance_cycles(1);
    for (auto _ : state) {
        psx_advance_cycles((u32)(psx_next_service_cycle - psx_cycle_count));
        benchmark::DoNotOptimize(psx_cycle_count);
    }
}
BENCHMARK(BM_CycleCommitCrossingTheDeadlineWithATimerDue);

}  // namespace
