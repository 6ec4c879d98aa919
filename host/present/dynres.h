// Dynamic resolution: set-up, level application and status queries, and the
// per-VBlank driver that feeds the controllers. The two controllers (the
// GPU-time controller `dynres_*` and the render-thread controller `dynrt_*`)
// and the renderer's scale switching belong to the OpenGL renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "renderer/thread/rt_ring.h"
#include "renderer/effects/dynres_control.h"
#include "renderer/effects/renderer_stats.h"

// ---- the renderer's side: renderer/effects/renderer_stats.h --------------------

// ---- the controllers (renderer/effects/dynres_control.h) -------------------------

// ---- the record ---------------------------------------------------------------------
struct DynresRecord {
    bool enabled;
    DynresState pc;
    uint64_t step_ticks;      // performance-counter ticks spent in applied steps
    char hold_name[32];       // current hold, empty when none
    double post_load_hold_s;  // hold requested by a savestate load, consumed by the driver
    int32_t last_from, last_to;
    double last_step_ms, last_interval_ms;
    bool step_pending;
    std::FILE* trace;
    double t0;
    bool render_thread_mode;
    DynrtState rt;

    // Set-up values kept for re-initialising a controller.
    int floor, ceiling, forced_level;
    DynresParams pc_params;
    DynrtParams rt_params;

    // The driver's baselines and accumulators.
    uint64_t last_stamp;  // 0: no baseline yet
    GlHostLedger last_ledger;
    uint64_t pacer_ticks, last_pacer_ticks;
    uint64_t extra_ticks;
    int last_win_w, last_win_h;
    bool last_game_started;
    double hold_name_until;
    GlRenderThreadCosts last_rt_costs;
    RtStats last_rt_stats;
    double log_cpu_ms, log_gpu_ms;
    uint64_t log_frames, log_gpu_frames;
    uint64_t fg_last_generated, fg_last_measured, fg_last_cost_ns;
    double fg_cost_per_frame_s, fg_pending_s;
    uint64_t traced_seq_pc, traced_seq_rt;
    bool rt_trace_header;
};
extern DynresRecord g_dynres;

// Set-up after the OpenGL context (start-up).
void dynres_setup();
// Switches the renderer to `level` when it differs from the current one, timing the step.
void dynres_apply_level(int level);
// Forces a level through the controller in charge; the level applied, or -1 when off.
int psx_dynres_force(int level);
// Each output optional.
void psx_dynres_summary(int* enabled, int* level, int* floor, int* ceiling);
// Writes the body of a JSON object (no braces); the length written (snprintf rules).
int psx_dynres_status_json(char* buffer, std::size_t size);
// The savestate-load notification's request: hold the controller `seconds` (2.0).
void dynres_request_post_load_hold(double seconds);

// The per-VBlank driver (runs when enabled and the OpenGL backend is active).
void dynres_frame_step();
// The host frame adds its pacing waits (ticks) here when enabled.
void dynres_add_pacer_ticks(uint64_t ticks);
