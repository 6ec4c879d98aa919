// Overlay dispatch hot paths: a call into a valid candidate answered by the
// generation fast path (no hashing), and a repeated miss answered from the
// lazy-miss cache.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>

#include "overlay/overlay_internal.h"
#include "overlay/overlay_loader.h"
#include "platform/checksum.h"
#include "runtime/memory/memory.h"

namespace {

// Measures overlay_loader_dispatch() for an address with a registered native function and for one
// without. Both benchmarks share a setup that runs once per process, so either can run alone, and
// each reads the loader's counters afterwards to fail if the path it means to time was never
// taken.
constexpr u32 kEntry = 0x800A0000u;

void native_fn(CPUState* ctx) {
    // With register 4 at 5 and register 5 at 0, register 2 becomes 15 and control goes to the
    // address in register 31.
    ctx->gpr[2] = ctx->gpr[4] * 3u + ctx->gpr[5];
    ctx->pc = ctx->gpr[31];
}

void setup() {
    static bool done = false;
    if (done) return;
    done = true;
    psx_ram_reset_size_request();
    psx_ram_apply_size_request();
    const u32 words[4] = {0x00041040u, 0x00441021u, 0x03E00008u, 0x00451021u};
    std::memcpy(g_psx_ram + (kEntry & 0x1FFFFFu), words, sizeof words);
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char tmpl[] = "/tmp/overlay_bench_XXXXXX";
    overlay_loader_init(mkdtemp(tmpl), "BENCH", 0);
    ovl::ManifestEntry e{};
    e.entry = kEntry;
    e.defined = 1;
    e.range_count = 1;
    e.range_start[0] = kEntry;
    e.range_len[0] = 16;
    // The checksum covers the 16 bytes copied above, so it has to come after the copy.
    e.crc = crc32_compute(g_psx_ram + (kEntry & 0x1FFFFFu), 16);
    ovl::cand_register(kEntry & 0x1FFFFFFFu, native_fn, &e, ovl::kModuleCap, 2);
}

void BM_FastPathDispatch(benchmark::State& state) {
    setup();
    CPUState ctx{};
    ctx.gpr[31] = 0x80001000u;
    for (auto _ : state) {
        ctx.gpr[4] = 5;
        benchmark::DoNotOptimize(overlay_loader_dispatch(&ctx, kEntry));
    }
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    if (c.native == 0) state.SkipWithError("the candidate never ran natively");
}
BENCHMARK(BM_FastPathDispatch);

void BM_LazyMissAnswer(benchmark::State& state) {
    setup();
    CPUState ctx{};
    const u32 miss = 0x800C0000u;
    // Done before the loop so that the first, slower lookup is not timed.
    overlay_loader_dispatch(&ctx, miss);  // fills the miss slot
    for (auto _ : state) benchmark::DoNotOptimize(overlay_loader_dispatch(&ctx, miss));
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    if (c.lazy_miss_hits == 0) state.SkipWithError("the miss cache never answered");
}
BENCHMARK(BM_LazyMissAnswer);

}  // namespace
