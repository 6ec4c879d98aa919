// Pulling one second of 48 kHz stereo (48,000 frames, in the device's
// 1024-frame periods) from the resampler ring filled at 44.1 kHz. Only the
// pulls are timed; the pushes that keep the ring at its target sit between
// them. The "x_realtime" counter is seconds of sound produced per second of
// host time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "host/audio/audio_resampler.h"

namespace {

void BM_rab_pull_one_second(benchmark::State& state) {
    RabConfig c;
    rab_config_defaults(&c);
    c.in_rate = 44100;
    c.out_rate = 48000;
    RabState s{};
    if (rab_init(&s, &c) != 0) {
        state.SkipWithError("rab_init failed");
        return;
    }
    std::vector<int16_t> in(2 * 44100);
    for (size_t i = 0; i < 44100; ++i)
        in[i * 2] = in[i * 2 + 1] = (int16_t)std::lrint(12000.0 * std::sin(2.0 * M_PI * 1000.0 * (double)i / 44100.0));
    std::vector<int16_t> out(2 * 1024);
    // Prime the ring at its target fill.
    rab_push(&s, in.data(), (uint64_t)(c.target_ms * 44.1) + 64);
    size_t in_pos = 0;
    double pending = 0;  // input frames owed for the output pulled so far
    for (auto _ : state) {
        double seconds = 0;
        for (int produced = 0; produced < 48000; produced += 1024) {
            const int n = std::min(1024, 48000 - produced);
            pending += n * 44100.0 / 48000.0;
            const uint64_t push = (uint64_t)pending;
            pending -= (double)push;
            for (uint64_t left = push; left > 0;) {
                const uint64_t k = std::min<uint64_t>(left, 44100 - in_pos);
                rab_push(&s, in.data() + in_pos * 2, k);
                in_pos = (in_pos + k) % 44100;
                left -= k;
            }
            const auto t0 = std::chrono::steady_clock::now();
            rab_pull(&s, out.data(), (uint64_t)n);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            benchmark::DoNotOptimize(out.data());
        }
        state.SetIterationTime(seconds);
    }
    if (s.underruns != 0) state.SkipWithError("the ring ran short");
    state.counters["x_realtime"] =
        benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    rab_free(&s);
}
BENCHMARK(BM_rab_pull_one_second)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
