/*
 * Records the performance counter when the frame scope is destroyed, provided that measurement is
 * enabled then.
 */
#include "host/diagnostics/runtime_perf_frame.h"

#include "host/diagnostics/frame_diagnostics.h"
#include "platform/sdl3/sdl3_core.h"

RuntimePerfState g_runtime_perf = {};

RuntimePerfFrameScope::~RuntimePerfFrameScope() {
    if (g_runtime_perf.enabled) g_runtime_perf.frame_end_counter = sdl3::SDL_GetPerformanceCounter();
}
