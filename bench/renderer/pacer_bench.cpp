// The wall-clock pacer at 60 frames per second: how late each wait returns
// past its deadline (mean and worst, microseconds) and how much processor
// time the waiting thread burns per frame (a polling wait burns all of it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "platform/clock.h"
#include "renderer/effects/frame_pacer.h"

namespace {

uint64_t thread_cpu_nanos() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

void BM_PacerAt60Hz(benchmark::State& st) {
    const double interval_ms = 1000.0 / 60.0;
    const double tick_us = 1e6 / (double)platform_perf_frequency();
    FramePacer p;
    frame_pacer_wait(&p, interval_ms);
    double late_sum = 0, late_max = 0;
    uint64_t frames = 0, cpu = 0, wall = 0;
    for (auto _ : st) {
        const uint64_t deadline = p.deadline;
        const uint64_t c0 = thread_cpu_nanos(), w0 = platform_perf_counter();
        frame_pacer_wait(&p, interval_ms);
        const uint64_t now = platform_perf_counter();
        cpu += thread_cpu_nanos() - c0;
        wall += now - w0;
        const double late = now > deadline ? (double)(now - deadline) * tick_us : 0.0;
        late_sum += late;
        late_max = std::max(late_max, late);
        ++frames;
    }
    st.counters["late_mean_us"] = frames ? late_sum / (double)frames : 0.0;
    st.counters["late_max_us"] = late_max;
    st.counters["cpu_share"] = wall ? (double)cpu / ((double)wall * tick_us * 1000.0) : 0.0;
}
BENCHMARK(BM_PacerAt60Hz)->Iterations(120)->UseRealTime();

}  // namespace
