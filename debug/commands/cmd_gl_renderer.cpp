// Debug commands over the GPU's VRAM, the OpenGL renderer and the presentation paths:
// VRAM and surface peeks, the coherence and present rings, the precise-NCLIP
// statistics, frame and batch statistics, and the renderer's run-time switches. Every
// renderer call goes through the renderer's own services, which keep their values in
// range themselves; the handlers only ever pass values already bounded here.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "renderer/passes/renderer_records.h"
#include "debug/commands/host_diag_services.h"
#include "platform/sdl3/sdl3_core.h"
#include "runtime/gte/gte_enhance.h"
#include "trace/debug_host_view.h"
#include "gpu/gpu_diagnostics.h"
#include "gpu/gr_backend.h"
#include "gpu/widescreen.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/effects/frame_blend.h"
#include "renderer/effects/postfx.h"
#include "renderer/effects/render_diag.h"
#include "renderer/vram/wide.h"

// GPU core.
// OpenGL renderer.

namespace {

// Declared apart from its definition because GCC does not take the attribute on a definition in
// this position. It makes the compiler check the arguments against the format string.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
    // One call can add at most 1023 characters. Longer text, such as pixel data, has to be
    // appended to the string directly.
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // vsnprintf returns the length it wanted, not what it stored. A wanted length of 1500
    // therefore appends the 1023 characters that are in the buffer, and an encoding error, which
    // is negative, appends nothing.
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// The object is left open: the caller adds fields that start with a comma, and then the closing
// brace.
std::string head(int id) { return "{\"id\":" + std::to_string(id) + ",\"ok\":true"; }

long long clampll(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

// A field that is present, numeric and not negative.
bool applied(const char* line, const char* key, long long* v) { return json_get_int(line, key, v) && *v >= 0; }

// Saturates before narrowing, so 5000000000 becomes 2147483647 instead of some unrelated int.
int bounded(long long v) { return static_cast<int>(clampll(v, 0, 0x7FFFFFFF)); }

// A float field: the number after the first ':' that follows its quoted name.
double float_field(const char* line, const char* key, double fallback) {
    // Searching with the quotes included keeps a key from matching inside a longer name. The first
    // match in the line is used.
    const std::string quoted = std::string("\"") + key + "\"";
    const char* p = std::strstr(line, quoted.c_str());
    if (!p) return fallback;
    p = std::strchr(p + quoted.size(), ':');
    if (!p) return fallback;
    // Skipping blanks and an opening quote lets both 0.5 and "0.5" be read.
    ++p;
    while (*p == ' ' || *p == '"') ++p;
    // strtod leaves end at the start when it finds no number, which is how text that is not
    // numeric ends in the fallback.
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    return end == p ? fallback : v;
}

// The rectangle of a peek: x and y as sent, w and h within 1..128.
struct PeekRect {
    // With both sides limited, a peek covers at most 128 * 128 = 16384 pixels. The position has no
    // limit here, so each command has to deal with a rectangle that leaves the VRAM.
    long long x, y, w, h;
};
PeekRect peek_rect(const char* line) {
    return {json_get_int_or(line, "x", 0), json_get_int_or(line, "y", 0),
            clampll(json_get_int_or(line, "w", 8), 1, 128), clampll(json_get_int_or(line, "h", 1), 1, 128)};
}

void add_hex_words(std::string& s, const uint16_t* words, size_t n) {
    // Writes four digits for each word, highest first and with no separator: 0x7C1F gives 7c1f. A
    // client splits the text into groups of four.
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i)
        for (int shift = 12; shift >= 0; shift -= 4) s += digits[(words[i] >> shift) & 0xF];
}

const char* coh_kind(uint8_t k) {
    static const char* const names[] = {"flush", "fill", "copy_src", "copy", "draw", "pack",
                                        "ensure", "present", "upload", "peek", "diff"};
    // Kinds count from 1, so 1 is "flush", 11 is "diff", and 0 gives "?". The upper bound has to
    // grow together with the table.
    return k >= 1 && k <= 11 ? names[k - 1] : "?";
}

const char* pres_path(uint8_t p) {
    static const char* const names[] = {"vram", "wide", "cpu", "blank", "interp", "stereo"};
    // Unlike the kinds above, these codes count from 0 and index the table directly.
    return p <= 5 ? names[p] : "?";
}

const char* host_path(uint8_t p) {
    static const char* const names[] = {"blank", "native43", "wide", "canonical"};
    // This table belongs to the records of cmd_present_ring and is numbered differently from
    // pres_path: 0 is "blank" here and "vram" there.
    return p <= 3 ? names[p] : "?";
}

void add_diag(std::string& s) {
    // The arrays start at zero, so the reply holds defined numbers even for values the renderer
    // does not fill in.
    int dirty = 0, pending[5] = {}, pack[5] = {};
    gl_renderer_diag(&dirty, pending, pack);
    addf(s, ",\"gpu_dirty\":%d,\"pending\":[%d,%d,%d,%d,%d],\"pack\":[%d,%d,%d,%d,%d]", dirty, pending[0], pending[1],
         pending[2], pending[3], pending[4], pack[0], pack[1], pack[2], pack[3], pack[4]);
}

}  // namespace

void cmd_vram_peek(int id, const char* line) {
    const PeekRect r = peek_rect(line);
    std::vector<uint16_t> words;
    std::string s;
    try {
        // The buffers are requested before any part of the reply is sent, so a failed allocation
        // can still be answered with a single error.
        words.resize(static_cast<size_t>(r.w * r.h));
        s.reserve(static_cast<size_t>(r.w * r.h * 4 + 128));
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    for (long long row = 0; row < r.h; ++row)
        for (long long i = 0; i < r.w; ++i) {
            // Coordinates stay 64-bit until they have been checked, and the narrowing to int
            // happens for pixels inside the 1024 by 512 VRAM only. Pixels outside read as 0: with
            // x 1020 and w 8, the last four words of each row are 0.
            const long long x = r.x + i, y = r.y + row;
            const bool inside = x >= 0 && x < 1024 && y >= 0 && y < 512;
            words[static_cast<size_t>(row * r.w + i)] =
                inside ? gpu_vram_peek(static_cast<int>(x), static_cast<int>(y)) : 0;
        }
    s = head(id);
    addf(s, ",\"x\":%lld,\"y\":%lld,\"w\":%lld,\"h\":%lld,\"hex\":\"", r.x, r.y, r.w, r.h);
    // The words are in row order, so pixel (i, row) of the rectangle starts at digit 4 * (row * w
    // + i).
    add_hex_words(s, words.data(), words.size());
    s += "\"}";
    debug_server_send_line(s.c_str());
}

void cmd_gl_coh_ring(int id, const char* line) {
    const long long n = clampll(json_get_int_or(line, "n", 200), 1, 8192);
    // A negative value, which is also the default, turns the frame filter off.
    const long long frame_min = json_get_int_or(line, "frame_min", -1);
    // The total is read once and bounds the loop, so events recorded later are not chased.
    const uint64_t total = gl_renderer_coh_total();
    std::string s;
    try {
        s.reserve(static_cast<size_t>(n) * 64 + 64 + 64);
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    // The text budget is 64 characters per requested event, less 64. For n = 1 that is 0, which is
    // why the loop lets the first event through regardless of the budget.
    const size_t stop = static_cast<size_t>(n) * 64 - 64;
    s = head(id);
    addf(s, ",\"total\":%llu,\"events\":[", static_cast<unsigned long long>(total));
    const size_t base = s.size();  // the limit counts the listing's own text
    bool first = true;
    // Starts n events before the end, or at 0 when there are fewer: a total of 50 with n = 200
    // starts at 0 instead of wrapping below zero. The budget is tested before an event is added,
    // so the last one may run past it.
    for (uint64_t k = total > static_cast<uint64_t>(n) ? total - n : 0; k < total && (first || s.size() - base < stop); ++k) {
        GlCohRecord r{};
        if (!gl_renderer_coh_get(k, &r)) continue;
        // The filter works inside the last n events. Those it drops are not replaced by older
        // ones, so the list can be shorter than n.
        if (frame_min >= 0 && static_cast<uint64_t>(r.frame) < static_cast<uint64_t>(frame_min)) continue;
        addf(s, "%s[%llu,%u,\"%s\",%d,%d,%d,%d]", first ? "" : ",", static_cast<unsigned long long>(k), r.frame,
             coh_kind(r.kind), r.x1, r.y1, r.x2, r.y2);
        // A flag, not the index, decides the comma, since unavailable or filtered events add
        // nothing to the list.
        first = false;
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_gl_present_ring(int id, const char* line) {
    const long long n = clampll(json_get_int_or(line, "n", 300), 1, 4096);
    const uint64_t total = gl_renderer_pres_total();
    std::string s;
    try {
        s.reserve(static_cast<size_t>(n) * 112 + 96 + 256);
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    // The budget here is 112 characters per event, less 64: n = 300 allows 33536 characters and n
    // = 1 allows 48.
    const size_t stop = static_cast<size_t>(n) * 112 - 64;
    s = head(id);
    // The tick count is cut to 32 bits, so now_ms starts again from 0 after about 49.7 days.
    addf(s, ",\"total\":%llu,\"now_ms\":%u,\"events\":[", static_cast<unsigned long long>(total),
         static_cast<unsigned>(SDL_GetTicks()));
    const size_t base = s.size();  // the limit counts the listing's own text
    bool first = true;
    for (uint64_t k = total > static_cast<uint64_t>(n) ? total - n : 0; k < total && (first || s.size() - base < stop); ++k) {
        GlPresRecord r{};
        if (!gl_renderer_pres_get(k, &r)) continue;
        // Events are bare arrays without keys, so clients depend on the order of the values. New
        // values belong at the end.
        addf(s, "%s[%llu,%u,\"%s\",%u,[%d,%d,%d,%d],[%d,%d,%d,%d],[%u,%u,%u],%u,[%u,%u,%u,%u]]", first ? "" : ",",
             static_cast<unsigned long long>(k), r.frame, pres_path(r.path), r.ms, r.src_x, r.src_y, r.src_w, r.src_h,
             r.x, r.y, r.w, r.h, r.r, r.g, r.b, r.gl_error, r.vr, r.vg, r.vb, r.vram_sampled);
        first = false;
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Works like cmd_gl_present_ring, but on the records of the debug host view, which have their own
// fields and their own path names.
void cmd_present_ring(int id, const char* line) {
    const long long n = clampll(json_get_int_or(line, "n", 300), 1, 4096);
    const uint64_t total = debug_host_present_ring_total();
    std::string s;
    try {
        s.reserve(static_cast<size_t>(n) * 128 + 96 + 256);
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    // For n = 1 the budget is 96 characters. As in the other rings, the first event is written
    // without looking at it.
    const size_t stop = static_cast<size_t>(n) * 128 - 32;
    s = head(id);
    addf(s, ",\"total\":%llu,\"events\":[", static_cast<unsigned long long>(total));
    const size_t base = s.size();  // the limit counts the listing's own text
    bool first = true;
    for (uint64_t k = total > static_cast<uint64_t>(n) ? total - n : 0; k < total && (first || s.size() - base < stop); ++k) {
        PresentRingRecord r{};
        // A record that can no longer be fetched is skipped, and the events after it are still
        // listed.
        if (!debug_host_present_ring_get(k, &r)) continue;
        addf(s, "%s[%llu,%u,\"%s\",%u,%u,%u,%u,%u,%u,%d,%u,%u,%u,%u]", first ? "" : ",",
             static_cast<unsigned long long>(k), r.frame, host_path(r.kind), r.present_width, r.width, r.height,
             r.ws_game_mode, r.native43, r.wide_fallback, r.frames_since_tag, r.wide_margin, r.gte_verts, r.overhead,
             r.backdrop_recent);
        first = false;
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_nclip_stats(int id, const char* line) {
    std::vector<GteNclipRecord> funcs, sites;
    try {
        funcs.resize(256);
        sites.resize(256);
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    u64 hits = 0, fallbacks = 0, disagreements = 0;
    gte_nclip_precise_stats(&hits, &fallbacks, &disagreements);
    // The returned count becomes a loop bound over 256 records. Clamping keeps the reads inside
    // the vectors, and a negative count gives an empty table.
    const s32 nf = std::clamp<s32>(gte_nclip_func_stats(funcs.data(), 256), 0, 256);
    const s32 ns = std::clamp<s32>(gte_nclip_site_stats(sites.data(), 256), 0, 256);
    std::string s = head(id);
    addf(s, ",\"enabled\":%d,\"exact\":%d,\"hits\":%llu,\"fallbacks\":%llu,\"disagreements\":%llu",
         gpu_ws_precise_nclip_enabled(), gte_nclip_exact_enabled(),
         static_cast<unsigned long long>(hits), static_cast<unsigned long long>(fallbacks),
         static_cast<unsigned long long>(disagreements));
    // Both tables have the same record type, so one loop writes them. The entries refer to the
    // vectors instead of copying them.
    const struct {
        const char* name;
        const std::vector<GteNclipRecord>& records;
        s32 n;
    } tables[] = {{"funcs", funcs, nf}, {"sites", sites, ns}};
    for (const auto& t : tables) {
        addf(s, ",\"%s\":[", t.name);
        for (s32 i = 0; i < t.n; ++i) {
            const GteNclipRecord& r = t.records[static_cast<size_t>(i)];
            addf(s, "%s[\"0x%08X\",%u,%u,%u,%u]", i ? "," : "", r.key, r.count, r.changed, r.saturated, r.last_frame);
        }
        s += "]";
    }
    s += "}";
    // The reply shows the state before the reset and the switch.
    long long v;
    // A negative reset also resets, as the test is for non-zero only; the switch after it ignores
    // negative values. The reset runs first when both are sent.
    if (json_get_int(line, "reset", &v) && v != 0) gte_nclip_stats_reset();
    if (applied(line, "exact", &v)) gte_nclip_exact_set_enabled(v != 0);
    debug_server_send_line(s.c_str());
}

void cmd_frame_perf(int id, const char*) {
    // The aggregate of this system keeps no frame timings: no samples.
    unsigned char record[144] = {};
    const int samples = gl_renderer_perf_aggregate(0, record);
    (void)samples;
    send_error(id, "no frame_perf samples (GL timer queries unavailable, or no GL frames yet)");
}

void cmd_batch_sites(int id, const char*) {
    std::string s = head(id);
    // The limit is on the whole reply, not on each list. A long first list can use it up and leave
    // the second one empty, but the brackets are still closed, so the reply stays valid JSON.
    constexpr size_t kStop = 8127;
    for (int kind = 0; kind < 2; ++kind) {
        int32_t ids[128] = {};
        uint64_t counts[128] = {};
        // The arrays hold 128 entries, so the count is clamped before it is used as the loop
        // bound.
        const int n = std::clamp(gl_renderer_batch_sites(kind, ids, counts, 128), 0, 128);
        s += kind == 0 ? ",\"tex\":[" : ",\"flat\":[";
        for (int i = 0; i < n && s.size() <= kStop; ++i)
            addf(s, "%s[%d,%llu]", i ? "," : "", ids[i], static_cast<unsigned long long>(counts[i]));
        s += "]";
    }
    s += "}";
    debug_server_send_line(s.c_str());
}

void cmd_post_aa(int id, const char* line) {
    long long v;
    // Modes 0 to 2 are passed on and a larger one, such as 7, selects 0. A missing or negative
    // mode changes nothing, which makes the command usable as a plain query.
    if (applied(line, "mode", &v)) gl_renderer_set_post_aa(v <= 2 ? static_cast<int>(v) : 0);
    std::string s = head(id);
    addf(s, ",\"mode\":%d,\"passes\":%llu,\"gpu_us\":%.1f}", gl_renderer_post_aa(),
         static_cast<unsigned long long>(gl_renderer_post_aa_passes()),
         gl_renderer_post_aa_gpu_us());
    debug_server_send_line(s.c_str());
}

void cmd_fmv_chroma(int id, const char* line) {
    long long v;
    if (applied(line, "on", &v)) gl_renderer_set_fmv_chroma_smoothing(v != 0);
    // The state is read back after the change, so the reply shows what the renderer holds and not
    // what was asked for.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"on\":%d,\"frames\":%llu}", id,
                          gl_renderer_fmv_chroma_smoothing(),
                          static_cast<unsigned long long>(gl_renderer_fmv_chroma_frames()));
}

void cmd_texture_lod(int id, const char* line) {
    const long long mode = json_get_int_or(line, "mode", -1), aniso = json_get_int_or(line, "aniso", -1);
    // One setter takes both values, so the one that was not sent has to be filled in with its
    // current state.
    int cur_mode = gl_renderer_texture_lod();
    int cur_aniso = gl_renderer_anisotropy();
    // A mode above 0 counts as 1. The anisotropy is held within 1 to 16, so 0 becomes 1 and 64
    // becomes 16.
    if ((mode >= 0 || aniso >= 0))
        gl_renderer_set_texture_lod(mode >= 0 ? (mode != 0) : cur_mode,
                                    aniso >= 0 ? static_cast<int>(clampll(aniso, 1, 16)) : cur_aniso);
    // Both are read again because the values taken before the call may be out of date.
    cur_mode = gl_renderer_texture_lod();
    cur_aniso = gl_renderer_anisotropy();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"mode\":%d,\"aniso\":%d}", id, cur_mode, cur_aniso);
}

void cmd_accurate_blending(int id, const char* line) {
    long long v;
    if (applied(line, "on", &v)) gl_renderer_set_accurate_blending(v != 0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"on\":%d}", id,
                          gl_renderer_accurate_blending());
}

void cmd_texture_filter(int id, const char* line) {
    long long v;
    // No highest mode is enforced here, unlike in the other mode commands: bounded() just makes
    // the number fit an int.
    if (applied(line, "mode", &v)) gr_set_texture_filter(bounded(v));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"mode\":%d}", id, gr_texture_filter());
}

void cmd_bloom(int id, const char* line) {
    // The fallback of -1 lies outside both accepted ranges, so a missing field takes the same path
    // as a refused one.
    const double strength = float_field(line, "strength", -1.0), threshold = float_field(line, "threshold", -1.0);
    // "time" is read by the protocol and not used.
    // Only values the renderer applies are passed on; the rest keep its state.
    const float s_in = strength >= 0.0 && strength <= 2.0 ? static_cast<float>(strength) : -1.0f;
    // The threshold must be above 0, while a strength of 0 is accepted. A strength of 2.5 or a
    // threshold of 0 turns into -1 and leaves that setting alone. NaN fails the comparisons and
    // ends up there too.
    const float t_in = threshold > 0.0 && threshold < 1.0e9 ? static_cast<float>(threshold) : -1.0f;
    GlBloomStats b{};
    // One call applies the values and fills in the statistics, so the strength and threshold in
    // the reply come from after the change.
    gl_renderer_bloom_debug(s_in, t_in, &b);
    std::string s = head(id);
    addf(s,
         ",\"strength\":%.3f,\"threshold\":%.3f,\"passes\":%llu,\"timed\":%llu,\"us_mean\":%.1f,\"gen_timed\":%llu,"
         "\"gen_us_mean\":%.1f,\"reused\":%llu}",
         static_cast<double>(b.strength), static_cast<double>(b.threshold), static_cast<unsigned long long>(b.runs),
         static_cast<unsigned long long>(b.unmeasured[0]), static_cast<double>(b.unmeasured[1]),
         static_cast<unsigned long long>(b.unmeasured[2]), static_cast<double>(b.unmeasured[3]),
         static_cast<unsigned long long>(b.reused));
    debug_server_send_line(s.c_str());
}

void cmd_dithering(int id, const char* line) {
    long long v;
    // Only 1 and 2 are kept; 0 and larger numbers select 0, and negative ones leave the mode as it
    // is.
    if (applied(line, "mode", &v))
        gl_renderer_set_dithering(v == 1 || v == 2 ? static_cast<int>(v) : 0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"mode\":%d}", id, gl_renderer_dithering());
}

void cmd_gl_ws_ablate(int id, const char* line) {
    long long v;
    // Modes 0 to 3 go through unchanged, and a larger number selects 0.
    if (applied(line, "mode", &v)) gl_renderer_set_ws_ablate(v <= 3 ? static_cast<int>(v) : 0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"mode\":%d}", id,
                          gl_renderer_get_ws_ablate());
}

void cmd_gl_interp(int id, const char*) {
    int enabled = 0, suspended = 0, history = 0, flip = 0;
    double host_hz = 0, target_hz = 0;
    uint64_t swaps = 0, captures = 0, duplicates = 0;
    uint32_t period = 0;
    // Nothing is read from the request: this is a pure query, put together from two calls. The
    // variables start at zero, so values that are not filled in print as 0.
    gl_renderer_interpolation_diag(&enabled, &suspended, &history, &host_hz, &target_hz, &swaps);
    gl_renderer_interpolation_source_diag(&flip, &period, &captures, &duplicates);
    std::string s = head(id);
    addf(s,
         ",\"enabled\":%d,\"suspended\":%d,\"history\":%d,\"host_hz\":%.3f,\"target_hz\":%.3f,\"swaps\":%llu,"
         "\"source\":\"%s\",\"flip_period\":%u,\"captures\":%llu,\"duplicates\":%llu}",
         enabled, suspended, history, host_hz, target_hz, static_cast<unsigned long long>(swaps),
         flip ? "flip" : "vblank", period, static_cast<unsigned long long>(captures),
         static_cast<unsigned long long>(duplicates));
    debug_server_send_line(s.c_str());
}

void cmd_gl_wide_fast(int id, const char* line) {
    long long v;
    if (applied(line, "on", &v)) gl_renderer_set_wide_fast(v != 0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"on\":%d}", id,
                          gl_renderer_get_wide_fast());
}

void cmd_gl_texwin_batch(int id, const char* line) {
    long long v;
    if (applied(line, "on", &v))
        gl_renderer_set_texture_window_batching(v != 0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"on\":%d}", id,
                          gl_renderer_get_texture_window_batching());
}

void cmd_synth_recurse(int, const char*) {}

void cmd_gl_fbo_peek(int id, const char* line) {
    const PeekRect r = peek_rect(line);
    // Checked while still 64-bit, before the casts to int. Unlike cmd_vram_peek, a rectangle that
    // crosses the edge is refused as a whole: x 1020 with w 4 passes, with w 5 it does not.
    if (r.x < 0 || r.y < 0 || r.x + r.w > 1024 || r.y + r.h > 512)
        return send_error(id, "GL pipeline inactive or rect out of range");
    std::vector<uint16_t> words;
    std::string s;
    try {
        words.resize(static_cast<size_t>(r.w * r.h));
        s.reserve(static_cast<size_t>(r.w * r.h * 4 + 256));
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    // A failed read shares its text with the range check above, so the client cannot tell the two
    // apart.
    if (!gl_renderer_fbo_peek(static_cast<int>(r.x), static_cast<int>(r.y),
                                                      static_cast<int>(r.w), static_cast<int>(r.h), words.data()))
        return send_error(id, "GL pipeline inactive or rect out of range");
    s = head(id);
    addf(s, ",\"x\":%lld,\"y\":%lld,\"w\":%lld,\"h\":%lld", r.x, r.y, r.w, r.h);
    // Read after the peek, so the flags show the renderer's state once the peek is done.
    add_diag(s);
    s += ",\"hex\":\"";
    add_hex_words(s, words.data(), words.size());
    s += "\"}";
    debug_server_send_line(s.c_str());
}

void cmd_gl_vram_diff(int id, const char*) {
    // The box starts inverted, with the minimum at the VRAM size and the maximum at -1. A reply
    // with 1024, 512, -1, -1 therefore stands for no area.
    int mismatches = 0, bbox[4] = {1024, 512, -1, -1};
    int32_t xy[16] = {};
    uint16_t words[16] = {};
    const int result = gl_renderer_vram_diff(&mismatches, bbox, xy, words);
    // Zero or less means that no comparison took place. A positive result is one more than the
    // number of samples: 1 gives no samples and 9 gives eight.
    if (result <= 0) return send_error(id, "GL pipeline inactive");
    // The limit of 8 comes from the arrays, which hold 16 values at two per sample.
    const int samples = std::clamp(result - 1, 0, 8);
    std::string s = head(id);
    addf(s, ",\"mismatches\":%u,\"bbox\":[%d,%d,%d,%d]", static_cast<unsigned>(mismatches), bbox[0], bbox[1], bbox[2],
         bbox[3]);
    // The call fills three outputs, but just the dirty flag goes into this reply.
    int dirty = 0, pending[5] = {}, pack[5] = {};
    gl_renderer_diag(&dirty, pending, pack);
    addf(s, ",\"gpu_dirty\":%d,\"samples_xy_fbo_cpu\":[", dirty);
    // Entry i uses elements 2i and 2i + 1 of both arrays: x and y from the first, then the
    // framebuffer and the CPU word from the second, in the order given by the key's name.
    for (int i = 0; i < samples; ++i)
        addf(s, "%s[%d,%d,\"0x%04X\",\"0x%04X\"]", i ? "," : "", xy[i * 2], xy[i * 2 + 1], words[i * 2],
             words[i * 2 + 1]);
    s += "]}";
    debug_server_send_line(s.c_str());
}
