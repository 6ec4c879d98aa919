// Dispatcher hot path: a guest call and return between two translated
// functions, and dispatches of addresses that nothing serves.
#include <benchmark/benchmark.h>

#include "bench_guest.h"

namespace {

constexpr u32 kRoundTrips = 1000;

void BM_CallAndReturn(benchmark::State& state) {
    CPUState ctx;
    bench_guest::init(ctx);
    for (auto _ : state) {
        bench_guest::call_round_trips(ctx, kRoundTrips);
        benchmark::DoNotOptimize(ctx.gpr[2]);
    }
    state.SetItemsProcessed(state.iterations() * kRoundTrips);
    // kIsRate divides the trips by the elapsed seconds and kInvert flips that to seconds per trip:
    // 10 iterations make 10000 trips, and 50 us for them prints as 5n, or 5 ns.
    state.counters["ns_per_round_trip"] = benchmark::Counter(
        (double)state.iterations() * kRoundTrips, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CallAndReturn);

void BM_DispatchUnknownAddress(benchmark::State& state) {
    CPUState ctx;
    bench_guest::init(ctx);
    for (auto _ : state) {
        bench_guest::dispatch_unknown(ctx);
        benchmark::DoNotOptimize(ctx.pc);
    }
}
BENCHMARK(BM_DispatchUnknownAddress);

void BM_DispatchUnknownThroughJumpStub(benchmark::State& state) {
    CPUState ctx;
    bench_guest::init(ctx);
    for (auto _ : state) {
        // The stub's jump ends in the callee at 0x80010100, which sets v0 (gpr[2]) to a0 + 1, so
        // v0 is the result to keep alive here, not pc.
        bench_guest::dispatch_via_stub(ctx);
        benchmark::DoNotOptimize(ctx.gpr[2]);
    }
}
BENCHMARK(BM_DispatchUnknownThroughJumpStub);

}  // namespace
