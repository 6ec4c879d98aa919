// STAND-IN for the host frame's runtime performance measurement and the SDL
// performance counter, which are not built yet. Only the members the frame
// scope uses exist; the host frame replaces this file when it is built.
#pragma once

#include <cstdint>

struct RuntimePerfState {
    int enabled;                  // 1 when PSX_RUNTIME_PERF_DIAG asks for the measurement
    uint64_t frame_end_counter;   // performance counter at the end of the last host frame
};

extern RuntimePerfState g_runtime_perf;

// Stands in for SDL's performance counter (a monotonic tick count).
uint64_t host_performance_counter();
