// Holds after dynamic-resolution events, the real-frame share, the counters
// and the JSON report of frame generation.
#include <cmath>
#include <cstdio>

#include "renderer/framegen/fg_settings.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/gl/gl_present.h"
#include "renderer/thread/rt_exec.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"

// Takes hold requests into the frame-generation state and reports that state back as a share, as
// counters and as a JSON fragment. A hold is a deadline in nanoseconds kept in s_fg_hold_until:
// the hold function pushes it later, and the report turns what is left of it into seconds. The
// generation cost and its sample count are read under a sequence counter so that the two belong
// together. Reprojection changes the hold rules: kind 1 is then ignored and a longer hold is cut
// to 0.05 s.
void gl_renderer_frame_gen_hold(int kind, double seconds) {
    if (!s_fg_on.load()) return;
    const bool rp = s_fg_reproject.load() != 0;
    if (kind == 1 && rp) return;
    s_fg_hold_reason.exchange(kind == 1 ? "dynres over budget" : "dynres stepped down");
    // NaN and infinity become 0, and a length of 0 or less turns into a 100 ms hold below. The
    // 3600 s cap keeps the product with 1e9 well inside 64 bits. For 0.5 s the deadline is now +
    // 500000000 ns.
    double len = std::isfinite(seconds) ? seconds : 0.0;
    if (rp && len > 0.05) len = 0.05;
    if (len > 3600.0) len = 3600.0;
    const uint64_t now = rt_now_ns();
    const uint64_t end = len <= 0 ? now + 100000000ull : now + (uint64_t)(len * 1e9);
    uint64_t cur = s_fg_hold_until.load();
    // The deadline moves later, not earlier: a failed exchange reloads cur, and the loop ends once
    // the stored value is at least end. A short hold therefore cannot cut a longer one.
    while (end > cur && !s_fg_hold_until.compare_exchange_weak(cur, end)) {
    }
}

// Gives the part of a flip interval left for real-frame work once the generated frames are paid
// for. It is 1.0 when there is nothing to generate, and otherwise stays within 0.35 to 1.
double gl_renderer_frame_gen_real_share() {
    const double cost = s_fg_cost_ema_pub.load();
    // Written as !(cost > 0) so that NaN is turned away along with zero and negative costs.
    if (!s_fg_on.load() || !rth_record_mode() || s_fg_flip_vb < 2 || !(cost > 0)) return 1.0;
    const double g = s_fg_guest_hz.load() > 1 ? s_fg_guest_hz.load() : 59.94;
    const double interval = s_fg_flip_vb / g;
    const int slots = fg_slots(interval, s_fg_refresh_hz.load());
    if (slots < 2) return 1.0;
    const double c = cost + s_fg_swap_ema;
    // One slot belongs to the real frame, so slots - 1 generated frames are charged, swap
    // included. With an interval of 33.3 ms, 4 slots and c = 4 ms this is (28.3 - 12) / 33.3,
    // about 0.49.
    const double share = (0.85 * interval - c * (slots - 1)) / interval;
    return share < 0.35 ? 0.35 : share > 1 ? 1.0 : share;
}

void gl_renderer_frame_gen_counts(uint64_t* generated, uint64_t* real) {
    if (generated) *generated = s_fg_generated.load();
    if (real) *real = s_fg_real_presents.load();
}

void gl_renderer_frame_gen_costs(uint64_t* generated, uint64_t* measured, uint64_t* cost_ns) {
    uint64_t m = 0, c = 0;
    // An odd sequence value means a write is under way, and a changed one means a write came
    // between the loads; both repeat the read. The acquire loads keep the second check behind the
    // data it vouches for.
    for (;;) {
        const uint32_t s0 = s_fg_gen_cost_seq.load(std::memory_order_acquire);
        if (s0 & 1u) continue;
        m = s_fg_gen_measured.load(std::memory_order_acquire);
        c = s_fg_gen_cost_ns.load(std::memory_order_acquire);
        if (s_fg_gen_cost_seq.load(std::memory_order_acquire) == s0) break;
    }
    if (generated) *generated = s_fg_generated.load();
    if (measured) *measured = m;
    if (cost_ns) *cost_ns = c;
}

// Returns what snprintf returns: the full length without the terminator, so a result of size or
// more means the text was cut. A size of 0 or less writes nothing and just measures. The text has
// no enclosing braces; the caller has to supply them.
int gl_renderer_frame_gen_json(char* buf, int size) {
    const uint64_t now_ns = rt_now_ns();
    const double now = (double)now_ns * 1e-9;
    const bool brk_init = s_fg_brk_init != 0;
    // The breaker counts as holding when fg_breaker_open returns false; open_until is read in that
    // case alone.
    const bool held = brk_init && !fg_breaker_open(&s_fg_brk, now);
    fg_cost_ready();
    fg_ceiling_ready();
    const FgView& v0 = s_fg_fit.view[0];
    const uint64_t hold_until = s_fg_hold_until.load();
    // The comparison comes first because the unsigned difference would wrap to a huge number once
    // the deadline has passed.
    const double held_s = hold_until > now_ns ? (double)(hold_until - now_ns) * 1e-9 : 0.0;
    const char* hold_why = s_fg_hold_why ? s_fg_hold_why : "";
    const char* trip = brk_init && s_fg_brk.reason ? s_fg_brk.reason : "";
    const int on = s_fg_on.load();
    char* out = size > 0 ? buf : nullptr;
    const size_t room = size > 0 ? (size_t)size : 0;
    return std::snprintf(
        out, room,
        "\"enabled\":%d,\"active\":%d,\"forced\":%d,\"generated\":%llu,\"real\":%llu,\"flips\":%llu,\"dups\":%llu,"
        "\"flushed\":%llu,\"not_planned\":%llu,\"last_n\":%d,\"slots\":%d,\"flip_vblanks\":%d,\"refresh_hz\":%.1f,"
        "\"real_ms\":%.3f,\"gen_ms\":%.3f,\"gen_cpu_ms\":%.3f,\"gen_gpu_ms\":%.3f,\"swap_ms\":%.3f,\"match_ms\":%.3f,"
        "\"prims\":%u,\"views\":%u,\"pairs\":%u,\"inliers\":%u,\"src_triangles\":%u,\"breaker_s\":%.2f,\"trips\":%u,"
        "\"last_trip\":\"%s\",\"held_s\":%.2f,\"last_hold\":\"%s\",\"swaps\":%llu,\"gen_samples\":%u,\"gen_cold\":%u,"
        "\"gen_probes\":%u,\"ignored_late\":%llu,\"ignored_bp\":%llu,\"real_cpu_ms\":%.3f,\"real_gpu_ms\":%.3f,"
        "\"ceiling\":%d,\"trips_late\":%u,\"trips_backed_up\":%u,\"trips_behind\":%u,\"place_camera\":%u,"
        "\"place_object\":%u,\"place_neighbour\":%u,\"place_unchanged\":%u,\"cam_angle_deg\":%.3f,\"cam_shift\":%.1f,"
        "\"clamped\":%u,\"guessed\":%u,\"verdict_ok\":%d,\"rejected\":%llu,\"reject_why\":\"%s\","
        "\"noplan_why\":\"%s\",\"rp_ms\":[%.3f,%.3f,%.3f],\"rp_zn\":%u,\"reprojected\":%llu,"
        "\"reproject_fallback\":%llu,\"reproject\":%d,\"np\":[%llu,%llu,%llu,%llu],\"end_ahead\":%llu,"
        "\"end_bp\":%llu,\"end_phase\":%llu",
        on, on && s_rth_on == 1 && !held ? 1 : 0, s_fg_force, (unsigned long long)s_fg_generated.load(),
        (unsigned long long)s_fg_real_presents.load(), (unsigned long long)s_fg_flips, (unsigned long long)s_fg_dups,
        (unsigned long long)s_fg_flushed, (unsigned long long)s_fg_skipped_plan, s_fg_last_n, s_fg_last_slots,
        s_fg_flip_vb, s_fg_refresh_hz.load(), s_fg_real_ema * 1000, s_fg_cost_ema_pub.load() * 1000,
        s_fg_gen_cpu_ms, s_fg_gen_gpu_ms, s_fg_swap_ema * 1000, s_fg_last_match_ms, s_fg_fit.prims, s_fg_fit.views,
        v0.pairs, v0.inliers, s_fg_src_seen, held ? s_fg_brk.open_until - now : 0.0,
        brk_init ? s_fg_brk.trips : 0u, trip, held_s, hold_why, (unsigned long long)s_swaps_total,
        s_fg_cost.samples, s_fg_cost.cold_skipped, s_fg_cost.probes, (unsigned long long)s_fg_ignored_late,
        (unsigned long long)s_fg_ignored_bp, s_fg_real_ema * 1000, s_fg_real_gpu_ema * 1000, s_fg_ceil.current,
        s_fg_trip_late, s_fg_trip_bp, s_fg_trip_behind, s_fg_fit.place_camera, s_fg_fit.place_object,
        s_fg_fit.place_neighbour, s_fg_fit.place_unchanged,
        2 * std::acos(std::fmin(std::fabs(v0.rot[0]), 1.0)) * 57.29578,
        std::sqrt(v0.trans[0] * v0.trans[0] + v0.trans[1] * v0.trans[1] + v0.trans[2] * v0.trans[2]),
        s_fg_fit.clamped, s_fg_fit.guessed, s_fg_fit.ok, (unsigned long long)s_fg_rejected,
        s_fg_reject_why ? s_fg_reject_why : "", s_fg_noplan_why ? s_fg_noplan_why : "", 0.0, s_rp_t_z, s_rp_t_w,
        s_rp_zn, (unsigned long long)s_rp_frames, (unsigned long long)s_rp_fallback, s_fg_reproject.load(),
        (unsigned long long)s_fg_np_brk, (unsigned long long)s_fg_np_stale, (unsigned long long)s_fg_np_held,
        (unsigned long long)s_fg_np_room, (unsigned long long)s_fg_end_ahead, (unsigned long long)s_fg_end_bp,
        (unsigned long long)s_fg_end_phase);
}
