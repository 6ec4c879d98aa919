// The render thread's reports: whether it is on and the ring's statistics.
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"

bool gl_renderer_render_thread_active() { return s_rth_on != 0; }

void rt_get_stats(RtStats* stats) { rt_stats_snapshot(stats); }
