// The render thread's start and context hand-over (see rt_start.h).
#include "renderer/thread/rt_start.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "gpu/gr_backend.h"
#include "platform/sdl3/sdl3_core.h"
#include "platform/sdl3/sdl3_video.h"
#include "renderer/draw/batch.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/framegen/fg_tick.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_present_thread.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/thread/thread_services.h"
#include "renderer/vram/vram_track.h"

namespace {

// Turns detached rendering on, passes the GL context between threads and formats the counters as a
// JSON fragment. A start sends out pending draws and uploads, binds a private copy of VRAM for the
// calling thread, then starts the ring and blocks until the render thread's first make-current has
// reported through the mutex-guarded state below. If either of the last two steps fails, the same
// function takes down the present thread, the flag and the private copy again. The context
// callback can run on the render thread or another one, so it checks which before reporting or
// touching frame generation.
constexpr size_t k_vram_bytes = 1024 * 512 * sizeof(uint16_t);

// The render thread's first make-current: 0 pending, 1 done, -1 failed.
std::mutex s_ctx_lock;
std::condition_variable s_ctx_cv;
int s_ctx_state = 0;

// Only the first result after a reset is kept, so a later hand-over on the render thread cannot
// change the outcome the starter waits for.
void report_first_current(int state) {
    std::lock_guard<std::mutex> l(s_ctx_lock);
    if (s_ctx_state == 0) s_ctx_state = state;
    s_ctx_cv.notify_all();
}

}  // namespace

void gl_rth_ctx(void*, int acquire) {
    if (acquire) {
        const bool ok = sdl3::SDL_GL_MakeCurrent(s_win, s_ctx);
        if (rt_on_render_thread()) report_first_current(ok ? 1 : -1);
        return;
    }
    if (rt_on_render_thread() && s_fg_on.load()) {
        fg_flush_pending();
        s_fg_broken = 1;  // the captured frames can no longer be trusted
    }
    // Submits what is queued while the context is still current; after the next call this thread
    // has none to issue GL commands on.
    if (s_ctx) g_gl.Flush();
    sdl3::SDL_GL_MakeCurrent(s_win, nullptr);
    if (rt_on_render_thread() && s_rthf_open) s_rthf_taint = 1;
}

// Returns true at once when already on, ignoring frames, and false with nothing changed if
// rendering is not eligible, no VRAM copy is bound or the allocation fails.
bool gl_renderer_render_thread_start(int frames) {
    if (s_rth_on) return true;
    if (!rth_eligible() || !s_vram) return false;
    uint16_t* priv = static_cast<uint16_t*>(std::malloc(k_vram_bytes));
    if (!priv) return false;
    sdl3::SDL_SetHint("SDL_MAC_OPENGL_ASYNC_DISPATCH", "1");
    // Pending batches and uploads go out before the VRAM copy is taken and before the render
    // thread needs the context.
    batch_site_note(1, 13863);
    flush_flat_batch_impl();
    batch_site_note(0, 13864);
    flush_tex_batch_impl();
    flush_cpu_upload();
    std::memcpy(priv, s_vram, k_vram_bytes);
    // The public pointer is saved before rth_bind_vram replaces s_vram; the failure path below
    // binds it again.
    s_rth_vram_pub = s_vram;
    s_rth_vram_priv = priv;
    s_rthe_flat_bd = s_rthe_vp_w = s_rthe_bg_full = -1;
    rth_mirror_from_gl();
    rth_bind_vram(priv);
    s_rth_on = 1;
    pt_start_for_render_thread();
    {
        // Clears the result of an earlier start, which would let the wait below pass at once. This
        // comes before rt_start because the new thread may report before that call returns.
        std::lock_guard<std::mutex> l(s_ctx_lock);
        s_ctx_state = 0;
    }
    fg_capture_reset();
    // The ring is 0x2000000 bytes, or 32 MiB. The frame limit is held between 1 and 8, so 0
    // becomes 1 and 20 becomes 8.
    const RtConfig cfg{0x2000000, std::clamp(frames, 1, 8), gl_rth_exec, gl_rth_ctx, nullptr, fg_tick};
    if (rt_start(&cfg)) {
        int state = 0;
        {
            std::unique_lock<std::mutex> l(s_ctx_lock);
            // The predicate is tested before sleeping, so a report that arrived earlier is not
            // missed.
            s_ctx_cv.wait(l, [] { return s_ctx_state != 0; });
            state = s_ctx_state;
        }
        if (state == 1) {
            gr_refresh_backend();
            return true;
        }
        rt_stop();  // the context comes back to this thread
    }
    pt_end();
    s_rth_on = 0;
    // Rebinding the public copy comes before the free, or s_vram would point at released memory.
    rth_bind_vram(s_rth_vram_pub);
    std::free(s_rth_vram_priv);
    s_rth_vram_priv = nullptr;
    return false;
}

// Writes the members without enclosing braces. Returns -1 on a formatting error, otherwise the
// summed piece lengths; a result of at least size means the text was cut short.
int gl_renderer_render_thread_json(char* buf, size_t size) {
    RtStats st{};
    rt_get_stats(&st);
    RtAcquireEvent ev[16];
    const int n = rt_acquire_events(ev, 16);
    int total = 0;
    bool full = false;
    auto put = [&](int r) {
        if (r < 0) return false;
        total += r;
        return true;
    };
    auto at = [&]() -> char* { return buf + std::min((size_t)total, size); };
    // Gives 0 once total has passed size, where the unsigned subtraction would wrap to a huge
    // length.
    auto room = [&]() -> size_t { return (size_t)total < size ? size - (size_t)total : 0; };
    // Appends one formatted piece. With size 100 and 90 used, a 25-character piece is cut to 9
    // characters and a terminator, total becomes 115, and later pieces are skipped without being
    // counted.
    auto piece = [&](auto&&... args) -> bool {
        if (full || (size_t)total >= size) {
            full = true;
            return true;
        }
        const int r = std::snprintf(at(), room(), args...);
        if (r < 0) return false;
        // Tested before put adds r, since room shrinks with total. Equality counts as full because
        // the terminator needs a byte too.
        if ((size_t)r >= room()) full = true;
        return put(r);
    };
    if (!piece("\"active\":%d,\"held\":%d,\"max_frames\":%d,\"records\":%llu,\"bytes\":%llu,\"frames_produced\":%llu,"
               "\"frames_consumed\":%llu,\"presents\":%llu,\"presents_stale\":%llu,\"acquires\":%llu,\"releases\":%llu,"
               "\"oversize\":%llu,\"backpressure_waits\":%llu,\"backpressure_ms\":%.3f,\"ring_full_waits\":%llu,"
               "\"ring_full_ms\":%.3f,\"acquire_ms\":%.3f,\"render_busy_ms\":%.3f,\"render_idle_ms\":%.3f,"
               "\"ring_high_water\":%llu,\"recent_acquires\":[",
               (int)s_rth_on, st.held, st.max_frames, (unsigned long long)st.records, (unsigned long long)st.bytes,
               (unsigned long long)st.frames_produced, (unsigned long long)st.frames_consumed,
               (unsigned long long)s_rth_presents, (unsigned long long)s_rth_presents_stale,
               (unsigned long long)st.acquires, (unsigned long long)st.releases, (unsigned long long)st.oversize,
               (unsigned long long)st.backpressure_waits, (double)st.backpressure_ns / 1e6,
               (unsigned long long)st.ring_full_waits, (double)st.ring_full_ns / 1e6, (double)st.acquire_ns / 1e6,
               (double)st.render_busy_ns / 1e6, (double)st.render_idle_ns / 1e6,
               (unsigned long long)st.ring_high_water))
        return -1;
    for (int i = 0; i < n; ++i)
        if (!piece("%s{\"frame\":%llu,\"wait_us\":%.1f,\"reason\":\"%s\"}", i == 0 ? "" : ",",
                   (unsigned long long)ev[i].frame, (double)ev[i].wait_ns / 1e3, ev[i].reason))
            return -1;
    if (!piece("%s", "],")) return -1;
    PtStats pt{};
    pt_get_stats(&pt);
    if (!piece("\"present_thread\":{\"active\":%d,\"slots\":%d,\"submits\":%llu,\"presents\":%llu,\"waits\":%llu,"
               "\"wait_ms\":%.3f,\"swap_ms_avg\":%.3f,\"swap_ms_max\":%.3f,\"queued_high\":%d}",
               s_pt_on ? 1 : 0, pt.slots, (unsigned long long)pt.submits, (unsigned long long)pt.presents,
               (unsigned long long)pt.waits, (double)pt.wait_ns / 1e6,
               pt.presents ? (double)pt.present_ns_total / (double)pt.presents / 1e6 : 0.0,
               (double)pt.present_ns_max / 1e6, pt.queued_high))
        return -1;
    return total;
}

void gl_renderer_runtime_diag(GlRuntimeDiag* record) {
    // The initialiser below is positional, so its order must match the fields of GlRuntimeDiag.
    if (!record) return;
    *record = GlRuntimeDiag{s_rt_up_diag.flushes,    s_rt_up_diag.rects,        s_rt_up_diag.texels,
                            s_rt_up_diag.conv_ticks, s_rt_up_diag.upload_ticks, s_rt_up_diag.blit_ticks};
}
