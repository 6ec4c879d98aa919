// STAND-IN: see host_frame_standin.h.
#include "host/host_frame_standin.h"

#include <chrono>

// Provides a performance state with measurement off, and a nanosecond tick count from the steady
// clock, which never runs backwards.
RuntimePerfState g_runtime_perf = {0, 0};

uint64_t host_performance_counter() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}
