// STAND-IN: see host_frame_standin.h.
#include "host/host_frame_standin.h"

#include <chrono>

RuntimePerfState g_runtime_perf = {0, 0};

uint64_t host_performance_counter() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// The host frame itself: until it is built a VBlank only returns, with no
// per-session state to reset and software presentation never disabling vsync.
__attribute__((weak)) void sdl_vblank_present() {}
__attribute__((weak)) void host_frame_session_reset() {}
__attribute__((weak)) int g_present_vsync_disabled = 0;
