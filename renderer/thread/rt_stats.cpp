// The render thread's reports to the host: whether it is on, the ring's
// statistics, the cost measurement switch and the real-frame cost totals.
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/thread/thread_services.h"

bool gl_renderer_render_thread_active() { return s_rth_on != 0; }

void rt_get_stats(RtStats* stats) { rt_stats_snapshot(stats); }

int gl_renderer_render_thread_measure(int on) { return s_rthf_want.exchange(on != 0 ? 1 : 0); }

void gl_renderer_render_thread_costs(GlRenderThreadCosts* costs) {
    if (!costs) return;
    RtStats st{};
    rt_stats_snapshot(&st);
    costs->cpu_ns = s_rthf_cpu_ns.load();
    costs->gpu_ns = s_rthf_gpu_ns.load();
    costs->frames = s_rthf_frames.load();
    costs->gpu_frames = s_rthf_gpu_frames.load();
    costs->backpressure_wait_ns = st.backpressure_ns;
    costs->ring_full_wait_ns = st.ring_full_ns;
    costs->dropped = s_rthf_dropped.load();
}
