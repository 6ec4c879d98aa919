// Dynamic-resolution apply: carries a decided level (internal scale) out on
// the GPU side. A step drains VRAM to a 1x copy, keeps the displayed and the
// drawing area at full detail in the copy scratch, allocates (or reuses) the
// surface at the new scale, reseeds it from the 1x copy, puts the kept areas
// back rescaled, rescales the native-wide surfaces and resets the state that
// depends on the scale. Also the host's entries, the statistics and the host
// ledger.
#pragma once

#include <cstdint>

#include "renderer/gl/gl_api.h"

struct GlDynresStats;
struct GlHostLedger;

// The statistics record of the steps.
struct DynresStepStats {
    int32_t level, ceiling, pending;  // filled in at copy time
    uint64_t applied, deferred, refused;
    int32_t last_from, last_to;
    double total_ms, drain_ms, copy_ms, rects_ms, wide_ms;  // copy: 1x copy, kept rectangles, new surface, reseed
    int32_t kept_rects;
    uint64_t hr_reallocs, wide_reallocs;
};

// Ticks summed by the presents and passes while dynamic resolution is on.
struct DynresLedger {
    uint64_t interp_idle_ticks, render_pass_ticks, pair_ticks, swap_ticks, pair_count, swap_count;
};

extern int s_dyn_on;
extern int s_dyn_pending;
extern int s_dyn_timing;
extern DynresLedger s_dyn_ledger;
// The display handed over with a step recorded for the render thread.
extern int s_dyn_rth_disp_valid;
extern int s_dyn_rth_disp[5];  // disabled, x, y, width, height

// Host entries.
int gl_renderer_set_dynamic_resolution(int on);
int gl_renderer_dynamic_resolution_ceiling();
int gl_renderer_request_internal_scale(int level);
int gl_renderer_step_internal_scale_now(int level);
void gl_renderer_dynres_stats(GlDynresStats* out);
void gl_renderer_host_ledger(GlHostLedger* out);
// The whole statistics record (the host's record carries a part of it).
void gl_renderer_dynres_step_stats(DynresStepStats* out);

// Internal.
int dyn_resources();
int dyn_apply(int level);
int dyn_record_step(int level);
void dyn_rescale_rect(GLuint src_texture, int src_x, int src_y, int old_scale, GLuint framebuffer, int x, int y, int w,
                      int h, int new_scale);
// Runs a step recorded for the render thread (24-byte payload).
void dyn_exec_step(const void* payload);
// Applies the pending step when the caller owns the context (after a present).
void dyn_after_present();
// Copies the statistics record under its lock (the first three fields as
// the step left them).
void dyn_stats_snapshot(DynresStepStats* out);
// Releases the step resources (context end) and resets the state.
void dyn_release();

// The surface allocations a step uses, VRAM and native-wide (tests replace
// them to refuse sizes).
extern int (*s_dyn_alloc_surface)(int scale, GLuint* texture, GLuint* renderbuffer, GLuint* framebuffer);
extern int (*s_dyn_alloc_wide)(int scale, GLuint* texture, GLuint* renderbuffer, GLuint* framebuffer);
