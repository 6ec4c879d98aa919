// Dynamic resolution: set-up at start-up, level application and the status
// queries (see dynres.h).
#include "host/present/dynres.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "host/services/host_services.h"
#include "host/present/internal_resolution.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"
#include "platform/sdl3/sdl3_core.h"

// State shared by set-up, the status queries and the per-VBlank driver. dynres_setup fills it,
// dynres_frame_step then feeds one of the two controllers in it on each call, and
// dynres_apply_level passes the chosen level to the renderer and records the step. Zero is the off
// state: enabled false, no trace file, no timing baseline, and the GPU-time controller in charge.
DynresRecord g_dynres = {};

namespace {

// Reads the same counter as the driver's now_s, so the hold and block deadlines kept by the
// controllers can be compared with this value.
double now_seconds() {
    return (double)sdl3::SDL_GetPerformanceCounter() / (double)sdl3::SDL_GetPerformanceFrequency();
}

int reference_lines() { return g_video_ref_lines > 0 ? g_video_ref_lines : 240; }

// A negative environment value means unset, so an explicit 0 there still overrides a non-zero
// configured value.
int requested() { return g_video_dynres_env >= 0 ? g_video_dynres_env : g_video_dynres; }

// The floor level for a floor setting (lines, -1 = the display, below 2 = native).
int floor_for(int floor_setting, int ceiling) {
    // A setting of -1 follows the internal resolution setting, and falls through to the display
    // height when that is 0 (no choice) or itself -1. A setting of 720 is used directly as a line
    // count.
    int value = floor_setting;
    if (value == -1) {
        const int resolution = psx_effective_internal_resolution();
        value = resolution == 0 ? -1 : resolution;
    }
    int target;
    if (value == -1) target = psx_sdl_display_pixel_height(nullptr);
    else target = value;
    // Catches 0, 1 and negatives other than -1. The display case is left to the target test below,
    // where an unknown height of 0 also gives 1.
    if (value != -1 && value < 2) return 1;
    const int ref = reference_lines();
    if (target <= ref) return 1;
    // Rounds up so the floor covers the target. With 240 reference lines, 1080 gives (1080 + 239)
    // / 240 = 5 and 720 gives 3. A ceiling of 4 would then cut the 5 to 4, keeping floor <=
    // ceiling.
    int floor = (target + ref - 1) / ref;
    floor = std::min(floor, ceiling);
    return std::max(floor, 1);
}

// A whole positive decimal number, else 0.
int positive_int(const char* text) {
    if (!text || !*text) return 0;
    // strtol reports overflow only through errno, so it has to be cleared first. Trailing text is
    // refused too: "3" gives 3, while "3x", "0" and "1001" all give 0.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end != '\0' || v <= 0 || v > 1000) return 0;
    return (int)v;
}

// Appends to a bounded buffer; keeps the snprintf count of what was wanted.
struct JsonOut {
    char* buf;
    std::size_t size;
    std::size_t len = 0;
    // The implicit object pointer counts as argument 1, so the format string is 2 and its values
    // start at 3.
    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        va_list ap;
        va_start(ap, fmt);
        // Once len reaches size, room is 0 and vsnprintf only counts, which it may do with a null
        // buffer. With size 100 and len 90, a 30-character piece stores 9 characters and a
        // terminator, len becomes 120, and later pieces write nothing but still add to the total.
        const std::size_t room = len < size ? size - len : 0;
        const int n = std::vsnprintf(room ? buf + len : nullptr, room, fmt, ap);
        va_end(ap);
        if (n > 0) len += (std::size_t)n;
    }
};

// A JSON string body with quotes and backslashes escaped and control
// characters dropped.
void json_string(char* out, std::size_t size, const char* text) {
    // The o + 2 < size test keeps room for an escaped pair plus the terminator, so an escape is
    // never split. A null text becomes an empty string.
    std::size_t o = 0;
    for (const char* p = text ? text : ""; *p && o + 2 < size; ++p) {
        const unsigned char c = (unsigned char)*p;
        if (c < 0x20) continue;
        if (c == '"' || c == '\\') out[o++] = '\\';
        out[o++] = (char)c;
    }
    out[o] = '\0';
}

// Clamped so that an expired deadline reads as 0 and not as a negative time.
double left(double until, double now) { return until > now ? until - now : 0.0; }

// The up_blocked object's items: every level from floor to ceiling whose
// upward step is blocked, with the seconds left.
template <typename Fn>
void up_blocked_items(char* out, int floor, int ceiling, Fn blocked_s) {
    // Built locally and then copied whole, so `out` must hold at least 256 bytes. With control
    // off, or nothing blocked, the result is an empty string and the caller's braces form an empty
    // object.
    char items[256];
    items[0] = '\0';
    std::size_t used = 0;
    if (g_dynres.enabled) {
        // Stopping at 232 leaves at least 25 bytes for the next item. An item looks like "3":1.5,
        // with a comma before it from the second one on.
        for (int level = floor; level <= ceiling && used < 232; ++level) {
            const double s = blocked_s(level);
            if (!(s > 0.0)) continue;
            const int n = std::snprintf(items + used, sizeof items - used, "%s\"%d\":%.1f", used ? "," : "", level, s);
            if (n < 0) break;
            // snprintf returns the wanted length even when it truncates, so the clamp keeps `used`
            // on the terminator and the remaining size above zero.
            used = std::min(used + (std::size_t)n, sizeof items - 1);
        }
    }
    std::memcpy(out, items, sizeof items);
}

}  // namespace

void dynres_setup() {
    // The file must be closed before the record is cleared, as the record holds the only pointer
    // to it. That makes a repeated set-up possible.
    if (g_dynres.trace) std::fclose(g_dynres.trace);
    g_dynres = DynresRecord{};
    // Returning after the reset leaves enabled false, so psx_dynres_force answers -1 and the
    // status queries report control as off.
    if (!g_gl_active) return;
    const int ceiling = gl_renderer_dynamic_resolution_ceiling();
    if (ceiling < 2) {
        if (requested() != 0)
            std::printf("quillomar: dynamic resolution off: the internal scale is fixed here (1x, the high-resolution "
                        "window, or dual raster)\n");
        return;
    }
    // Here 0 means that the environment gives no floor, since -1 is a real choice (the display).
    const int floor_setting = g_video_dynres_min_env != 0 ? g_video_dynres_min_env : g_video_dynres_min;
    const int floor = floor_for(floor_setting, ceiling);
    GlDynresStats stats{};
    gl_renderer_dynres_stats(&stats);
    g_dynres.floor = floor;
    g_dynres.ceiling = ceiling;
    // Both controllers are prepared from the renderer's current level. The GPU-time one starts in
    // charge, and the parameters, floor and ceiling stay in the record because switch_mode
    // initialises a controller again from them.
    dynres_default_params(&g_dynres.pc_params);
    dynres_init(&g_dynres.pc, &g_dynres.pc_params, floor, ceiling, stats.level);
    dynrt_default_params(&g_dynres.rt_params);
    dynrt_init(&g_dynres.rt, &g_dynres.rt_params, floor, ceiling, stats.level);
    // With floor equal to ceiling there is no level to move to, so control stays off unless a
    // level is forced below.
    g_dynres.enabled = floor < ceiling;
    // A forced level turns control on even when the range has a single level. The raw request is
    // kept for switch_mode to apply again, while the renderer gets the level the controller
    // returned. This step goes straight to the renderer, so it is neither timed nor marked as
    // pending.
    if (const int forced = positive_int(std::getenv("PSX_DYNRES_FORCE"))) {
        g_dynres.enabled = true;
        g_dynres.forced_level = forced;
        const int level = dynres_force(&g_dynres.pc, forced);
        dynrt_force(&g_dynres.rt, forced);
        gl_renderer_step_internal_scale_now(level);
    }
    if (const char* path = std::getenv("PSX_DYNRES_TRACE"); path && *path) {
        g_dynres.trace = std::fopen(path, "w");
        if (g_dynres.trace) std::fputs("t_s,level,load,late,vblank_hz,decision\n", g_dynres.trace);
    }
    // Trace times are relative to this moment.
    g_dynres.t0 = now_seconds();
    std::printf("quillomar: dynamic resolution %s: %dx..%dx (%d..%d lines)\n",
                g_dynres.enabled ? "on" : "inert (floor = ceiling)", floor, ceiling, floor * g_video_ref_lines,
                ceiling * g_video_ref_lines);
}

void dynres_apply_level(int level) {
    GlDynresStats stats{};
    gl_renderer_dynres_stats(&stats);
    // The comparison uses the renderer's own level, not the controller's, so calling this on every
    // VBlank costs no switch while the level is steady.
    if (level == stats.level) return;
    const uint64_t t0 = sdl3::SDL_GetPerformanceCounter();
    const int changed = gl_renderer_step_internal_scale_now(level);
    const uint64_t ticks = sdl3::SDL_GetPerformanceCounter() - t0;
    // When the renderer reports no change, nothing is recorded, so the last_* values describe the
    // latest step that really happened.
    if (!changed) return;
    const double seconds = (double)ticks / (double)sdl3::SDL_GetPerformanceFrequency();
    dynres_note_step_cost(&g_dynres.pc, seconds);
    g_dynres.step_ticks += ticks;
    g_dynres.last_from = stats.level;
    g_dynres.last_to = level;
    g_dynres.last_step_ms = seconds * 1000.0;
    // Tells the next dynres_frame_step that the interval it measures contains this step, so it can
    // record that interval and trace it.
    g_dynres.step_pending = true;
}

int psx_dynres_force(int level) {
    if (!g_dynres.enabled) return -1;
    // The request goes to the controller in charge, and its answer, which may differ from the
    // request, is what is applied and returned.
    const int chosen = g_dynres.render_thread_mode ? dynrt_force(&g_dynres.rt, level) : dynres_force(&g_dynres.pc, level);
    dynres_apply_level(chosen);
    return chosen;
}

// Level and ceiling come from the renderer and are filled in even when control is off; floor is 0
// then.
void psx_dynres_summary(int* enabled, int* level, int* floor, int* ceiling) {
    GlDynresStats stats{};
    gl_renderer_dynres_stats(&stats);
    if (enabled) *enabled = g_dynres.enabled ? 1 : 0;
    if (level) *level = stats.level;
    if (floor) *floor = g_dynres.enabled ? g_dynres.pc.floor : 0;
    if (ceiling) *ceiling = stats.ceiling;
}

// Only stores the request. The next driver step that reaches its hold checks uses it once and
// clears it, and a second request before that replaces the first.
void dynres_request_post_load_hold(double seconds) { g_dynres.post_load_hold_s = seconds; }

int psx_dynres_status_json(char* buffer, std::size_t size) {
    GlDynresStats stats{};
    gl_renderer_dynres_stats(&stats);
    const double now = now_seconds();
    const int enabled = g_dynres.enabled ? 1 : 0;
    const int lines = g_video_ref_lines * stats.level;
    // The hold name has at most 31 characters, so even with every one escaped it needs 62 bytes
    // plus the terminator and fits in 64.
    char hold[64], reason[64], blocked[256];
    json_string(hold, sizeof hold, g_dynres.hold_name);
    JsonOut o{buffer, size};
    // Leaves a valid empty string before any piece is added. With size 0 nothing is written, and
    // the return value still gives the length needed.
    if (size) buffer[0] = '\0';
    // Only this branch emits a "mode" key, so a reader can tell the two layouts apart. In both
    // branches each piece except the last ends with a comma; a field added at the end must keep
    // that, or the object body becomes invalid.
    if (g_dynres.render_thread_mode) {
        const DynrtState& s = g_dynres.rt;
        GlRenderThreadCosts costs{};
        gl_renderer_render_thread_costs(&costs);
        json_string(reason, sizeof reason, s.last_reason);
        up_blocked_items(blocked, s.floor, s.ceiling, [&](int l) { return dynrt_up_blocked_s(&s, l, now); });
        o.add("\"mode\":\"render_thread\",\"enabled\":%d,\"requested\":%d,\"ceiling\":%d,\"floor\":%d,\"level\":%d,"
              "\"internal_lines\":%d,\"forced\":%d,\"load\":%.3f,\"budget\":%.3f,\"bp_share\":%.3f,\"guest_hz\":%.2f,"
              "\"cpu_ms\":%.3f,\"gpu_ms\":%.3f,\"guest_bound\":%d,\"over\":%d,\"scaled_share\":%.3f,",
              enabled, requested(), stats.ceiling, enabled ? s.floor : 0, stats.level, lines, s.forced, s.load,
              s.budget, s.bp_share, s.guest_hz, s.cpu_ms, s.gpu_ms, s.guest_bound, s.over, s.scaled_share);
        o.add("\"hold\":\"%s\",\"hold_s\":%.2f,\"last_reason\":\"%s\",\"downs\":%llu,\"ups\":%llu,\"undos\":%llu,"
              "\"relapses\":%llu,\"windows\":%llu,\"held_windows\":%llu,\"guest_bound_windows\":%llu,"
              "\"thin_windows\":%llu,\"steps\":%llu,",
              hold, left(s.hold_until, now), reason, (unsigned long long)s.downs, (unsigned long long)s.ups,
              (unsigned long long)s.undos, (unsigned long long)s.relapses, (unsigned long long)s.windows,
              (unsigned long long)s.held_windows, (unsigned long long)s.guest_bound_windows,
              (unsigned long long)s.thin_windows, (unsigned long long)s.steps);
        o.add("\"last_from\":%d,\"last_to\":%d,\"last_ms\":%.3f,\"frames_measured\":%llu,\"gpu_frames\":%llu,"
              "\"frames_dropped\":%llu,\"down_blocked_s\":%.1f,\"up_blocked\":{%s},\"fast_downs\":%llu,"
              "\"descent_armed\":%d",
              g_dynres.last_from, g_dynres.last_to, g_dynres.last_step_ms, (unsigned long long)costs.frames,
              (unsigned long long)costs.gpu_frames, (unsigned long long)costs.dropped,
              left(s.down_blocked_until, now), blocked, (unsigned long long)s.fast_downs, s.descent_armed);
    } else {
        // Level and ceiling are the renderer's values, while load, holds and counters are the
        // controller's. The floor reads 0 while control is off.
        const DynresState& s = g_dynres.pc;
        json_string(reason, sizeof reason, s.last_reason);
        up_blocked_items(blocked, s.floor, s.ceiling, [&](int l) { return dynres_up_blocked_s(&s, l, now); });
        o.add("\"enabled\":%d,\"requested\":%d,\"ceiling\":%d,\"floor\":%d,\"level\":%d,\"internal_lines\":%d,"
              "\"forced\":%d,\"load\":%.3f,\"late\":%d,\"vblank_hz\":%.2f,\"scaled_share\":%.3f,",
              enabled, requested(), stats.ceiling, enabled ? s.floor : 0, stats.level, lines, s.forced, s.load, s.late,
              s.vblank_hz, s.scaled_share);
        o.add("\"hold\":\"%s\",\"hold_s\":%.2f,\"last_reason\":\"%s\",\"downs\":%llu,\"ups\":%llu,\"undos\":%llu,"
              "\"relapses\":%llu,\"windows\":%llu,\"held_windows\":%llu,\"steps\":%llu,\"deferred\":%llu,",
              hold, left(s.hold_until, now), reason, (unsigned long long)s.downs, (unsigned long long)s.ups,
              (unsigned long long)s.undos, (unsigned long long)s.relapses, (unsigned long long)s.windows,
              (unsigned long long)s.held_windows, (unsigned long long)s.steps, (unsigned long long)s.deferred);
        o.add("\"last_from\":%d,\"last_to\":%d,\"last_ms\":%.3f,\"last_interval_ms\":%.3f,\"last_prep_ms\":%.3f,"
              "\"last_seed_ms\":%.3f,\"last_rects_ms\":%.3f,\"last_wide_ms\":%.3f,\"hr_reallocs\":%llu,"
              "\"wide_reallocs\":%llu,\"step_cost_ms\":%.3f,\"down_blocked_s\":%.1f,\"up_blocked\":{%s}",
              g_dynres.last_from, g_dynres.last_to, g_dynres.last_step_ms, g_dynres.last_interval_ms,
              stats.last_prep_ms, stats.last_seed_ms, stats.last_rects_ms, stats.last_wide_ms,
              (unsigned long long)stats.hr_reallocs, (unsigned long long)stats.wide_reallocs, s.step_cost_s * 1000.0,
              left(s.down_blocked_until, now), blocked);
    }
    // This is the full length wanted, so a result equal to or above `size` means the text was cut.
    return (int)o.len;
}
