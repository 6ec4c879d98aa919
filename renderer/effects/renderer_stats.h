// The OpenGL renderer's statistics records and the entries that fill them, which
// the host's dynamic resolution and frame diagnostics and the debug commands
// read: the dynamic-resolution step figures, the host ledger, the render
// thread's costs, the upload counters and the frame generator's counts.
#pragma once

#include <cstdint>

#include "renderer/framegen/fg_settings.h"  // the frame generator's costs, counts and hold

struct GlDynresStats {
    int level;    // current internal scale level
    int ceiling;  // highest level the renderer allocated
    double last_prep_ms, last_seed_ms, last_rects_ms, last_wide_ms;  // timing of the last step
    uint64_t hr_reallocs, wide_reallocs;
};
// Six counters in performance-counter ticks or counts.
struct GlHostLedger {
    uint64_t interp_present_ticks, render_pass_ticks, pair_ticks, swap_ticks, pair_count, swap_count;
};
// The render thread's cost totals (dropped: frames whose present was skipped).
struct GlRenderThreadCosts {
    uint64_t cpu_ns, gpu_ns, frames, gpu_frames, backpressure_wait_ns, ring_full_wait_ns, dropped;
};
// The upload counters.
struct GlRuntimeDiag {
    uint64_t upload_calls, upload_rects, upload_pixels, cpu_ns, tex_ns, draw_ns;
};

int gl_renderer_dynamic_resolution_ceiling();  // allocated scale or 0
int gl_renderer_step_internal_scale_now(int level);  // non-zero when the scale changed
void gl_renderer_dynres_stats(GlDynresStats* stats);
void gl_renderer_host_ledger(GlHostLedger* ledger);
bool gl_renderer_render_thread_active();
int gl_renderer_render_thread_measure(int on);  // the previous state
void gl_renderer_render_thread_costs(GlRenderThreadCosts* costs);
void gl_renderer_runtime_diag(GlRuntimeDiag* record);
