/*
 * Leaving the scope stamps the frame's end counter while enabled is 1.
 */
#include "host/runtime_perf_frame.h"

#include "host/host_frame_standin.h"

RuntimePerfFrameScope::~RuntimePerfFrameScope() {
    if (g_runtime_perf.enabled == 1) g_runtime_perf.frame_end_counter = host_performance_counter();
}
