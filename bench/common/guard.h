// A benchmark's guard: a run that did not measure what its benchmark stands
// for (the program's path not taken, a run that stopped short) is an error of
// that benchmark, and the benchmark program then exits non-zero, so a test or
// a script that runs it sees the failure. Programs that use it are made with
// zendrel_add_bench(... GUARDED ...), which gives them guard_main.cpp's main.
#pragma once

#include <benchmark/benchmark.h>

namespace bench_guard {

// Ends the run as an error with this message and fails the program's exit status.
void fail(benchmark::State& state, const char* why);

}  // namespace bench_guard
