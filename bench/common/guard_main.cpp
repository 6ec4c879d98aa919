// The entry of a guarded benchmark program: the benchmarks run as the library's
// own entry runs them, and a run that failed its guard makes the exit status 1.
#include "bench/common/guard.h"

#include <cstdio>

namespace {

bool g_guard_failed = false;

}  // namespace

namespace bench_guard {

void fail(benchmark::State& state, const char* why) {
    g_guard_failed = true;
    state.SkipWithError(why);
}

}  // namespace bench_guard

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_guard_failed) std::fprintf(stderr, "a benchmark run failed its guard (its error is above)\n");
    return g_guard_failed ? 1 : 0;
}
