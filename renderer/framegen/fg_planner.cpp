// The planning step of frame generation (see fg_planner.h).
#include "renderer/framegen/fg_planner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl3/sdl3_video.h"
#include "renderer/framegen/fg_reproject.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/framegen/fg_tick.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"

namespace {

// Total wait as of the last flip. It is a running sum, so s_bp_seen_once keeps the first reading
// from being taken for one huge wait.
uint64_t s_bp_wait_total = 0;
bool s_bp_seen_once = false;
// Static because check_lists returns a pointer to it, which s_fg_noplan_why keeps after the call.
// The next size change overwrites the text.
char s_why[96];

uint64_t perf_ns() {
    const double f = (double)sdl3::SDL_GetPerformanceFrequency();
    return f > 0 ? (uint64_t)((double)sdl3::SDL_GetPerformanceCounter() * 1e9 / f) : 0;
}

// Drains finished timer queries, oldest first, from a ring of four in which equal indices mean
// empty. It stops at the first query without a result, so it never waits for the GPU.
void take_cost_samples() {
    if (s_fg_qok != 1) return;
    fg_cost_ready();
    while (s_fg_qt != s_fg_qh) {
        const GLuint q = s_fg_q[s_fg_qt % 4];
        GLint ready = 0;
        g_gl.GetQueryObjectiv(q, GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) break;
        GLuint64 gpu = 0;
        g_gl.GetQueryObjectui64v(q, GL_QUERY_RESULT, &gpu);
        const uint64_t cpu = s_fg_q_cpu[s_fg_qt % 4];
        // The slower of the two sides counts as the frame's cost.
        const uint64_t ns = std::max<uint64_t>(cpu, gpu);
        fg_cost_add(&s_fg_cost, (double)ns * 1e-9, s_fg_fit_s);
        s_fg_cost_ema_pub = s_fg_cost.estimate;
        // The sequence is bumped before and after the two updates, so a reader can tell that total
        // and count were changing while it read them.
        s_fg_gen_cost_seq.fetch_add(1, std::memory_order_acq_rel);
        s_fg_gen_cost_ns.fetch_add(ns, std::memory_order_relaxed);
        s_fg_gen_measured.fetch_add(1, std::memory_order_relaxed);
        s_fg_gen_cost_seq.fetch_add(1, std::memory_order_acq_rel);
        s_fg_gen_gpu_ms = (double)gpu * 1e-6;
        s_fg_gen_cpu_ms = (double)cpu * 1e-6;
        ++s_fg_qt;
    }
}

// Returns the first reason the two records can't be paired, or an empty string if they can; the
// caller tests the first character.
const char* check_lists(int x, int y) {
    const FgFrame& nw = s_fg_l[s_fg_newer];
    const FgFrame& od = s_fg_l[s_fg_older];
    // A position mismatch is reported only for a valid newer list; an invalid one falls through to
    // the checks below.
    if (nw.valid && (nw.disp_x != x || nw.disp_y != y)) return "newer list is another buffer";
    if (!od.valid) return "older list invalid";
    if (!nw.valid) return "newer list invalid";
    if (od.disp_w != nw.disp_w || od.disp_h != nw.disp_h) {
        std::snprintf(s_why, sizeof s_why, "display size changed %dx%d@%d,%d -> %dx%d@%d,%d", od.disp_w, od.disp_h,
                      od.disp_x, od.disp_y, nw.disp_w, nw.disp_h, nw.disp_x, nw.disp_y);
        return s_why;
    }
    if (od.wide_w != nw.wide_w) return "wide width changed";
    if (od.out_scale <= 0) return "no scale";
    return "";
}

// On failure the old block and its capacity stay in force, so the caller can simply skip this
// frame.
bool grow_verts(uint32_t n) {
    if (n <= s_fg_verts_cap) return true;
    void* p = std::realloc(s_fg_verts, (size_t)n * sizeof(FgVertPlace));
    if (!p) return false;
    s_fg_verts = static_cast<FgVertPlace*>(p);
    s_fg_verts_cap = n;
    return true;
}

// The capacity counts triangles, at three floats each.
bool grow_positions(uint32_t n) {
    if (n <= s_fg_pos_cap) return true;
    if (n > UINT32_MAX / 3) return false;
    float* x = static_cast<float*>(std::realloc(s_fg_px, (size_t)n * 3 * sizeof(float)));
    if (!x) return false;
    // Stored at once, because realloc may have freed the old block. If the second array then
    // fails, the unchanged capacity is still true of both.
    s_fg_px = x;
    float* y = static_cast<float*>(std::realloc(s_fg_py, (size_t)n * 3 * sizeof(float)));
    if (!y) return false;
    s_fg_py = y;
    s_fg_pos_cap = n;
    return true;
}

}  // namespace

// Runs once per present, in numbered steps whose later ones use values set by earlier ones. An
// early return means a plain present, or a drop for a repeat while generation is pending; only the
// end of the function asks for a start. Op 32 is read up to args[3], the other op up to args[5].
FgPlanResult fg_on_present(uint16_t op, const int32_t* args, int stale) {
    FgPlanResult res{FG_PRESENT_PLAIN, 0, 0};
    const uint64_t now_ns = rt_now_ns();
    const double now = (double)now_ns * 1e-9;
    const uint64_t last_gen = s_fg_last_gen_ns.load();
    // True if a frame was generated in the last half second. Lateness and long waits cause trips
    // only then, as otherwise generation can't be the cause.
    const bool recent = last_gen != 0 && now_ns >= last_gen && now_ns - last_gen < 500000000ull;
    const int x = args[0], y = args[1];
    const int method = s_fg_reproject.load() ? 1 : 0;

    // 1. Flip bookkeeping.
    if (s_fg_have_last && x == s_fg_last_dx && y == s_fg_last_dy) {
        // The same origin as last time means the same real frame shown for another vblank: count
        // it and plan nothing.
        ++s_fg_vblanks;
        ++s_fg_dups;
        if (s_fg_pending) res.action = FG_PRESENT_DROP;
        return res;
    }
    ++s_fg_vblanks;
    fg_flush_pending();
    ++s_fg_flips;
    // Vblanks per real frame, capped at 4. One repeat between two flips gives 2, because the flip
    // itself was counted above.
    s_fg_flip_vb = s_fg_have_last ? std::min(s_fg_vblanks, 4) : 1;
    s_fg_vblanks = 0;
    s_fg_have_last = 1;
    s_fg_last_dx = x;
    s_fg_last_dy = y;
    fg_rotate();
    s_fg_cur_buf = -1;
    {
        FgFrame& nw = s_fg_l[s_fg_newer];
        if (!nw.valid || (nw.disp_x == x && nw.disp_y == y)) {
            // Presentation settings go to the newer record only if it is invalid or belongs to
            // this buffer, so another buffer's record isn't mislabelled.
            const bool wide = op == 32;
            nw.wide = wide ? 1 : 0;
            nw.present_filter = wide ? args[3] : args[4];
            nw.present_aspect = wide ? 0 : args[5];
        }
    }

    // 2. Late guest.
    if (s_fg_late.exchange(0)) {
        // The exchange above clears the flag, so one report acts once. Reprojection with under 3
        // ms of CPU time per generated frame is not blamed for a late guest.
        if (recent && !(method && s_fg_gen_cpu_ms < 3)) fg_trip("guest late");
        else ++s_fg_ignored_late;
    }
    // 3. Hold reason.
    if (const char* why = s_fg_hold_reason.exchange(nullptr)) s_fg_hold_why = why;
    // 4. Back-pressure.
    RtStats st{};
    rt_get_stats(&st);
    const uint64_t total = st.backpressure_ns + st.ring_full_ns;
    // Seconds waited since the last flip. A total below the stored one, as after a counter reset,
    // counts as no wait.
    const double w = s_bp_seen_once && total >= s_bp_wait_total ? (double)(total - s_bp_wait_total) * 1e-9 : 0.0;
    s_bp_wait_total = total;
    s_bp_seen_once = true;
    const double gh = s_fg_guest_hz.load();
    // Falls back to 59.94 Hz when the guest rate is missing or not finite, as it divides below.
    const double g = gh > 1 && std::isfinite(gh) ? gh : 59.94;
    bool behind_check = true;
    // The limit is a quarter of the real-frame interval: 2 vblanks at 60 Hz allow 8.3 ms.
    if (w > s_fg_flip_vb * 0.25 / g) {
        if (recent) {
            fg_trip("queue backed up");
        } else {
            ++s_fg_ignored_bp;
            behind_check = false;
        }
    } else if (w > 0) {
        ++s_fg_ignored_bp;
    }
    // 5. Behind.
    const int running = s_fg_pending ? s_fg_n : s_fg_last_n;
    // Falling behind lowers the ceiling below the running count instead of tripping the breaker,
    // so 3 frames per interval become at most 2.
    if (behind_check && recent && stale) {
        ++s_fg_trip_behind;
        fg_ceiling_ready();
        fg_ceiling_trip(&s_fg_ceil, running, now);
    }
    // 6. The breaker follows the method.
    if (s_fg_brk_init != method + 1) {
        // Storing method + 1 leaves 0 to mean not set up. A change of method starts a new breaker,
        // and reprojection gets the shorter waits.
        if (method) fg_breaker_init(&s_fg_brk, 0.1, 1.0, 1.0);
        else fg_breaker_init(&s_fg_brk, 0.5, 8.0, 2.0);
        s_fg_brk_init = method + 1;
    }
    // 7. Interval, slots and budget.
    const double refresh = s_fg_refresh_hz.load();
    const double interval = s_fg_flip_vb / g;
    const int slots = fg_slots(interval, refresh);
    s_fg_last_slots = slots;
    const double c = s_fg_flip_vb * s_fg_real_ema + s_fg_swap_ema;
    // Time one generated frame may take: 85% of the interval, less the real frame's cost and one
    // more swap. At 33.3 ms, with 2 vblanks of 4 ms and a 1 ms swap, that is 28.3 - 9 - 1 = 18.3
    // ms. It must be set before take_cost_samples, which judges samples against it.
    s_fg_fit_s = 0.85 * interval - c - s_fg_swap_ema;
    // 8. Cost samples.
    take_cost_samples();
    // 9. The two records.
    s_fg_noplan_why = check_lists(x, y);
    if (s_fg_noplan_why[0]) {
        s_fg_last_n = 0;
        return res;
    }
    // 10. Surfaces.
    if (!s_hiw) fg_surfaces_ensure(s_fg_l[s_fg_newer].wide);
    // 11. Count.
    int n = 0;
    const uint64_t hold_until = s_fg_hold_until.load();
    // True means generation is allowed; the breaker is not waiting.
    const bool brk_open = fg_breaker_open(&s_fg_brk, now) != 0;
    if (s_fg_force) {
        // Forced mode ignores hold, breaker, staleness and cost, and fills each slot but the real
        // frame's, with at least one frame.
        n = slots < 3 ? 1 : slots - 1;
    } else if (now_ns >= hold_until && !stale && brk_open) {
        fg_cost_ready();
        const double e = fg_cost_estimate(&s_fg_cost, now, s_fg_fit_s);
        s_fg_cost_ema_pub = e;
        const double hz = fg_plan_hz(interval, refresh);
        // An unknown cost stays 0 without the swap time added; otherwise fg_plan would skip its
        // trial branch and a probe could never run.
        const double per = e > 0 ? e + s_fg_swap_ema : 0.0;
        fg_ceiling_ready();
        n = fg_plan(interval, hz, c, per, 0.85, fg_ceiling_get(&s_fg_ceil, now));
    }
    if (n > 0) {
        s_fg_last_n = n;
    } else {
        ++s_fg_skipped_plan;
        // Counts one reason per skipped plan, the first that applies; lack of room is what
        // remains.
        if (!s_fg_force && !brk_open) ++s_fg_np_brk;
        else if (stale) ++s_fg_np_stale;
        else if (now_ns < hold_until) ++s_fg_np_held;
        else ++s_fg_np_room;
        s_fg_last_n = 0;
        return res;
    }
    // 12. Matching.
    const FgFrame& od = s_fg_l[s_fg_older];
    const FgFrame& nw = s_fg_l[s_fg_newer];
    const uint32_t most = std::max(od.prims.count, nw.prims.count);
    // Vertex places are sized by the longer list, as the fit works on both; positions are needed
    // for the newer list only.
    if (!grow_verts(most * 3) || !grow_positions(nw.prims.count)) return res;
    FgCamParams prm;
    fg_cam_defaults(&prm);
    if (method) prm.inlier_share = 0.3f;
    prm.partial_ok = method;
    prm.small_views = method;
    const uint64_t m0 = perf_ns();
    int usable = fg_cam_fit(&od.prims, &nw.prims, &prm, &s_fg_fit, s_fg_verts);
    const char* reject = usable ? nullptr : s_fg_fit.reason;
    if (usable) {
        // Places the geometry at the first generated position, 0.25 for n = 3, to learn before
        // starting whether any of it had to be clamped.
        fg_cam_place(&nw.prims, &s_fg_fit, s_fg_verts, 1.0 / (n + 1), s_fg_px, s_fg_py, nullptr);
        if (s_fg_fit.clamped > 0) reject = "camera passes through geometry";
    }
    s_fg_last_match_ms = (double)(perf_ns() - m0) * 1e-6;
    s_fg_src_older = 0;
    if (reject) {
        ++s_fg_rejected;
        s_fg_reject_why = reject;
        // Forced mode records the rejection but starts anyway.
        if (!s_fg_force) {
            s_fg_last_n = 0;
            return res;
        }
    }
    res.action = FG_PRESENT_START;
    res.n = n;
    res.interval = interval;
    return res;
}
