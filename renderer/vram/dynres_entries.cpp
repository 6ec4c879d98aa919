// The host's entries of dynamic resolution that read or drive it: the
// ceiling, level requests and steps, the statistics and the host ledger.
// Kept apart from the step itself so that a program with its own doubles of
// these entries can still link the renderer.
#include <algorithm>

#include "renderer/vram/dynres_services.h"
#include "renderer/gl/gl_state.h"
#include "renderer/draw/batch.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/dynres_apply.h"


int gl_renderer_dynamic_resolution_ceiling() { return s_raster_ok && s_dyn_on ? s_alloc_scale : 0; }

int gl_renderer_request_internal_scale(int level) {
    if (!s_alloc_scale || !s_raster_ok) return 0;
    level = std::clamp(level, 1, s_alloc_scale);
    if (dyn_record_step(level)) return 1;
    s_dyn_pending = level == s_hr_scale ? 0 : level;
    return 1;
}

int gl_renderer_step_internal_scale_now(int level) {
    if (!s_alloc_scale || !s_raster_ok) return 0;
    level = std::clamp(level, 1, s_alloc_scale);
    if (dyn_record_step(level)) return 1;
    s_dyn_pending = 0;
    return dyn_apply(level) && s_hr_scale == level ? 1 : 0;
}

void gl_renderer_dynres_step_stats(DynresStepStats* out) {
    if (!out) return;
    dyn_stats_snapshot(out);
    const bool other = s_rth_on == 1 && !rt_on_render_thread() && !rt_held();
    out->level = !s_raster_ok ? 0 : (other ? s_rthm_scale : s_hr_scale);
    out->ceiling = s_raster_ok && s_dyn_on ? s_alloc_scale : 0;
    out->pending = other ? 0 : s_dyn_pending;
}

void gl_renderer_dynres_stats(GlDynresStats* out) {
    if (!out) return;
    DynresStepStats s{};
    gl_renderer_dynres_step_stats(&s);
    *out = GlDynresStats{};
    out->level = s.level;
    out->ceiling = s.ceiling;
    out->last_prep_ms = s.drain_ms;
    out->last_seed_ms = s.copy_ms;
    out->last_rects_ms = s.rects_ms;
    out->last_wide_ms = s.wide_ms;
    out->hr_reallocs = s.hr_reallocs;
    out->wide_reallocs = s.wide_reallocs;
}

void gl_renderer_host_ledger(GlHostLedger* out) {
    if (!out) return;
    out->interp_present_ticks = s_dyn_ledger.interp_idle_ticks;
    out->render_pass_ticks = s_dyn_ledger.render_pass_ticks;
    out->pair_ticks = s_dyn_ledger.pair_ticks;
    out->swap_ticks = s_dyn_ledger.swap_ticks;
    out->pair_count = s_dyn_ledger.pair_count;
    out->swap_count = s_dyn_ledger.swap_count;
}
