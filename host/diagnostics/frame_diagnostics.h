// The host frame's own reports, all switched by environment variables and
// cheap when off: the periodic frame report, the runtime performance report
// with its benchmark window and cadence line, the FPS readout (window title,
// on-screen status, stderr) and the stack-depth probe. They observe the frame;
// none changes emulation.
#pragma once

#include <cstdint>

// The counters a runtime performance snapshot holds.
struct RuntimePerfSnapshot {
    uint64_t frame, stamp;
    uint64_t guest_work_ticks, pacer_ticks, autocapture_ticks, provider_poll_ticks;
    uint64_t dirty_insns, dirty_dispatches;
    uint64_t overlay_native, overlay_interp, overlay_stale;
    uint32_t overlay_loads, overlay_invalidations, overlay_unregistered, overlay_revalidations;
    uint32_t capture_triggers;
    int32_t capture_overlays;
    uint64_t capture_last_dispatch_delta;
};

struct RuntimePerfState {
    bool initialised;
    bool enabled;
    uint32_t interval_ms;  // default 5000, 250..600000
    uint64_t freq;         // performance-counter ticks per second, at least 1
    uint64_t frame_end_counter;
    uint64_t guest_work_ticks, pacer_ticks, autocapture_ticks, provider_poll_ticks;
    bool bench_configured, bench_started, bench_done;
    uint64_t bench_start_frame, bench_end_frame;
    RuntimePerfSnapshot bench_start;
};
extern RuntimePerfState g_runtime_perf;

// Pacing waits of the host frame, in performance-counter ticks.
extern uint64_t g_frame_report_wait_ticks;

// The FPS readout's state (-1 = not read yet) and the netplay timing sums
// (the present-gap samples are netplay_present.h's).
extern int32_t s_fps_telemetry_enabled;
extern uint64_t s_fps_last_time;
extern uint64_t s_fps_last_frame;
extern char s_fps_base_title[256];
extern int32_t s_np_timing_enabled;
extern uint64_t s_np_guest_ticks, s_np_admit_ticks, s_np_timing_frames;

// The stack probe.
struct StackProfRecord {
    uint32_t frame, kib;
};
extern uint32_t g_stack_frame_now;
extern uint32_t g_stack_used_now_kb;
extern uint32_t g_stack_used_max_kb;
extern StackProfRecord g_stack_prof[512];
extern uint32_t g_stack_prof_seq;

// Host key action DisplayPerf: the FPS readout on or off.
void fps_telemetry_toggle();

// Step 3 of the host frame: every report in order.
void host_frame_diagnostics_step();

// The single reports (the step calls them in this order).
void frame_report_tick();
void runtime_perf_diag_tick();
void fps_telemetry_tick();
void stack_probe_tick();

// Reads PSX_RUNTIME_PERF_DIAG and its companions on first use; true when on.
bool runtime_perf_enabled();

// Forgets everything read from the environment and every baseline, so the
// next frame reads them again (a new run; the tests).
void frame_diagnostics_reset();
