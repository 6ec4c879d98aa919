// STAND-IN for the OpenGL renderer's dynamic-resolution side (not built): no
// OpenGL, so the renderer allocates no scale ceiling (0), stays at level 1 and
// never steps; the render thread never runs and frame generation produces
// nothing.
#include "host/present/dynres.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN int gl_renderer_dynamic_resolution_ceiling() { return 0; }
PSX_STANDIN int gl_renderer_step_internal_scale_now(int) { return 0; }
PSX_STANDIN void gl_renderer_dynres_stats(GlDynresStats* stats) {
    *stats = GlDynresStats{};
    stats->level = 1;
}
PSX_STANDIN void gl_renderer_host_ledger(GlHostLedger* ledger) { *ledger = GlHostLedger{}; }
