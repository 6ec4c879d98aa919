// One render pass's checkpoint and restore of the whole guest machine with
// 2 MB of RAM (RAM, scratchpad, cache tags, devices, GPU), in milliseconds
// and as a share of one 59.94 Hz video frame; and the state hash that
// verification adds on top.
#include <benchmark/benchmark.h>

#include "renderer/passes/render_pass.h"
#include "runtime/memory/memory.h"
#include "tests/host/savestate/device_set.h"

namespace {

CPUState& machine() {
    static CPUState cpu{};
    static bool ready = false;
    if (!ready) {
        memory_init(ZENDREL_OPENBIOS_IMAGE);
        savestate_devices_init(cpu);
        for (u32 i = 0; i < g_psx_ram_size; i += 4) psx_write_word(0x80000000u + i, i * 2654435761u);
        ready = true;
    }
    return cpu;
}

// Milliseconds per iteration and the percentage of one 59.94 Hz frame, as
// inverted rates over the measured time (the printed unit "s" stands for the
// counter's own unit).
void report(benchmark::State& st) {
    st.counters["ms_each"] = benchmark::Counter((double)st.iterations() / 1000.0,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    st.counters["pct_of_frame"] = benchmark::Counter((double)st.iterations() / (100.0 * 59.94),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CheckpointSaveRestore(benchmark::State& st) {
    CPUState& cpu = machine();
    for (auto _ : st) {
        if (!render_pass::checkpoint_save(&cpu)) return st.SkipWithError("checkpoint refused");
        render_pass::checkpoint_restore(&cpu);
    }
    report(st);
}
BENCHMARK(BM_CheckpointSaveRestore)->Unit(benchmark::kMillisecond);

void BM_StateHash(benchmark::State& st) {
    CPUState& cpu = machine();
    for (auto _ : st) benchmark::DoNotOptimize(state_hash(&cpu));
    report(st);
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
