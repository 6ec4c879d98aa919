// Debug commands over the GPU core's display and command state and the precise-geometry
// machinery: the GPU snapshot, the correction statistics, the precise-geometry switches
// and its triangle, store, shadow and word-miss records.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "gpu/gpu_display.h"
#include "gpu/ws_diagnostics.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/pgxp.h"
#include "gpu/gpu_diagnostics.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"
#include "renderer/draw/pgxp.h"

namespace {

// The unnamed namespace keeps this helper private to the file, so it does not clash with the one
// of the same name in cmd_gl_renderer.cpp.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
    // Caps a single call at 1023 characters. Long replies are therefore built from several calls,
    // and a block that grows should be split before it reaches the cap.
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // A result at or above the buffer size means the text was cut, so the stored 1023 characters
    // are appended and not the length that was wanted.
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// Leaves the object open. The caller has to close it after its last field.
std::string head(int id) { return "{\"id\":" + std::to_string(id) + ",\"ok\":true"; }

long long clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

uint32_t get32(const uint8_t* p) {
    // Copying the bytes avoids alignment and aliasing trouble when a value is read from the middle
    // of a byte record. The bytes are taken in the host's own order.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
int16_t get16(const uint8_t* p) {
    // The result is signed, so coordinates can be negative. A caller that wants the plain 16 bits
    // has to cast to uint16_t before widening.
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
uint64_t get64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Fixed-point tolerance with three fractional digits.
void add_r3(std::string& s, double v) { addf(s, "%.3f", v); }

// The precise-geometry switches and depth statistics shared by `pgxp` and `geom_correction`.
void add_pgxp_switches(std::string& s) {
    // Writes bare members with no leading comma and no braces. The caller supplies what comes
    // before: cmd_pgxp adds a comma, and cmd_geom_correction opens an object.
    addf(s, "\"enabled\":%d,\"cpu_mode\":%d,\"tolerance\":", gte_geometry_correction_enabled(), pgxp_cpu_mode());
    add_r3(s, pgxp_tolerance());
    addf(s, ",\"position_fallback\":%d,\"preserve_projection\":%d,\"culling\":%d", pgxp_position_fallback(),
         pgxp_preserve_projection(), pgxp_culling());
}

// A string field read as a decimal number that may be quoted and may start with "-" or ".".
bool read_decimal(const char* line, const char* key, double* out) {
    char text[64];
    // Missing and empty fields both return false, and out is left untouched. The caller must not
    // use its variable in that case.
    if (!json_get_str(line, key, text, sizeof text) || !text[0]) return false;
    // A text of 0x10 gives 16. This has to be tested before the decimal path, because the leading
    // 0 would pass the digit check there.
    if (text[0] == '0' && text[1] == 'x') {  // the string reader turns bare digits into hex
        *out = static_cast<double>(std::strtoull(text + 2, nullptr, 16));
        return true;
    }
    // Checking the first character keeps out words that strtod would accept, such as a bare "nan"
    // or "inf", as well as a leading plus sign or blank.
    if (text[0] != '-' && text[0] != '.' && (text[0] < '0' || text[0] > '9')) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // Catches text that passed the first check but holds no number, such as a lone "-". Trailing
    // characters are not checked, so "1.5x" reads as 1.5.
    if (end == text) return false;
    *out = v;
    return true;
}

const char* miss_reason(uint8_t r) {
    switch (r) {
        case 1: return "untracked";
        case 2: return "mismatch";
        case 3: return "partial";
        case 4: return "no_z";
        // Code 0 and unknown codes print as "?", so a new reason still gives a valid reply before
        // it has a name.
        default: return "?";
    }
}

}  // namespace

void cmd_gpu_state(int id, const char*) {
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    std::string s = head(id);
    addf(s, ",\"display_x\":%d,\"display_y\":%d,\"width\":%d,\"height\":%d,\"screen_offset_y\":%d",
         static_cast<int>(d.display_x), static_cast<int>(d.display_y), static_cast<int>(d.width),
         static_cast<int>(d.height), d.screen_offset_y);
    // Both depth fields come from the same flag: depth spells it out as 24 or 15 bits, depth24
    // gives it as it is.
    addf(s, ",\"depth\":%d,\"depth24\":%d,\"disabled\":%d", d.depth24 ? 24 : 15, static_cast<int>(d.depth24),
         static_cast<int>(d.disabled));
    addf(s, ",\"h_display\":[%u,%u],\"v_display\":[%u,%u],\"hres1\":%u,\"hres2\":%u",
         static_cast<unsigned>(h_display_x1), static_cast<unsigned>(h_display_x2),
         static_cast<unsigned>(v_display_y1), static_cast<unsigned>(v_display_y2),
         static_cast<unsigned>(hres1), static_cast<unsigned>(hres2));
    // Reading the status word counts as a guest poll; the snapshot must not.
    uint32_t stat = 0;
    {
        const uint32_t polls = gpustat_poll_count;
        stat = gpu_read_gpustat();
        // Writing the saved value back, instead of subtracting one, is right however much the read
        // adds to the counter.
        gpustat_poll_count = polls;
    }
    uint64_t nop = 0, fill = 0, draw = 0, env = 0, copy = 0;
    gpu_get_gp0_stats(&nop, &fill, &draw, &env, &copy);
    addf(s,
         ",\"gpustat\":\"0x%08X\",\"gp0_writes\":%llu,\"gp0_nop\":%llu,\"gp0_fill\":%llu,\"gp0_draw\":%llu,"
         "\"gp0_env\":%llu,\"gp0_copy\":%llu",
         stat, static_cast<unsigned long long>(gpu_get_gp0_count()),
         static_cast<unsigned long long>(nop), static_cast<unsigned long long>(fill),
         static_cast<unsigned long long>(draw), static_cast<unsigned long long>(env),
         static_cast<unsigned long long>(copy));
    // The first four values are the drawing area and are printed unsigned. The last two are the
    // drawing offset, which is signed and may be negative.
    int32_t area[6] = {};
    gpu_get_draw_area(area);
    addf(s, ",\"draw_area\":[%u,%u,%u,%u],\"draw_offset\":[%d,%d]", static_cast<unsigned>(area[0]),
         static_cast<unsigned>(area[1]), static_cast<unsigned>(area[2]), static_cast<unsigned>(area[3]), area[4],
         area[5]);
    int split = 0, left_age = 0, right_age = 0;
    gpu_vertical_split_debug(&split, &left_age, &right_age);
    addf(s, ",\"vertical_split\":{\"active\":%d,\"left_age\":%d,\"right_age\":%d}", split, left_age, right_age);
    WsDebugRecord w{};
    // This one record supplies the rest of the reply, so the sections below are taken from the
    // same call.
    gpu_ws_get_debug(&w);
    // The "ws" object opened here stays open over the next calls, up to the end of "backdrop".
    // Keys and members often differ in name, as "configured" prints squash_active and "active"
    // prints widened_now, so the argument order is what ties them together.
    addf(s,
         ",\"ws\":{\"configured\":%d,\"active\":%d,\"game_mode\":%d,\"present_native_43\":%d,\"x_margin\":%d,"
         "\"activation_margin\":%d,\"squash\":[%d,%d],\"mode\":%d,\"nw_extra\":%d,\"view_anchor\":%d,"
         "\"view_left\":%d,\"view_right\":%d,\"view_shift\":%d,\"view_padding\":[%d,%d]",
         w.squash_active, w.widened_now, w.game_mode, w.present_43, w.margin, w.activation_margin, w.xnum, w.xden,
         w.mode, w.native_wide_extra, w.view_tracking, w.view_left, w.view_right, w.view_shift, w.view_pad_left,
         w.view_pad_right);
    addf(s,
         ",\"bg2d_generations\":%u,\"cur_frame\":%llu,\"last_tag_frame\":%u,\"last_3d_frame\":%u,\"gte_verts\":%u,"
         "\"last_world3d_frame\":%u,\"ovh_prims\":%u,\"last_ovh_frame\":%u",
         static_cast<unsigned>(w.bg_host_generation), static_cast<unsigned long long>(w.frame),
         static_cast<unsigned>(w.last_tag_stamp), static_cast<unsigned>(w.last_3d_stamp),
         static_cast<unsigned>(w.gte_prev_verts), static_cast<unsigned>(w.sust_world3d_stamp),
         static_cast<unsigned>(w.ovh_prev), static_cast<unsigned>(w.sust_ovh_stamp));
    // A section nested in "ws". It closes its own brace and leaves the outer object open, as do
    // the next two.
    addf(s,
         ",\"auto_ui\":{\"configured\":%d,\"in_place\":%d,\"dense\":%d,\"ot_rank\":%u,\"candidates\":%llu,"
         "\"transforms\":%llu}",
         w.auto_ui_squash, w.auto_ui_in_place, w.auto_ui_dense, static_cast<unsigned>(w.prepass_rank),
         static_cast<unsigned long long>(w.auto_ui_candidates), static_cast<unsigned long long>(w.auto_ui_transforms));
    addf(s,
         ",\"aspect_cone\":{\"calls\":%llu,\"identity_43\":%llu,\"vanilla_keep\":%llu,\"visible_keep\":%llu,"
         "\"guard_keep\":%llu,\"hysteresis_keep\":%llu,\"outside_reject\":%llu,\"queue_reject\":%llu,"
         "\"queue_highwater\":[%u,%u,%u]}",
         static_cast<unsigned long long>(w.cone_calls), static_cast<unsigned long long>(w.cone_unchanged),
         static_cast<unsigned long long>(w.cone_vanilla_keep), static_cast<unsigned long long>(w.cone_visible_keep),
         static_cast<unsigned long long>(w.cone_guard_keep), static_cast<unsigned long long>(w.cone_hysteresis_keep),
         static_cast<unsigned long long>(w.cone_outside_reject),
         static_cast<unsigned long long>(w.cone_queue_reject), w.queue_highwater[0], w.queue_highwater[1],
         w.queue_highwater[2]);
    addf(s, ",\"terrain_angle\":{\"calls\":%llu,\"identity_43\":%llu,\"max_vanilla\":%u,\"max_widened\":%u}",
         static_cast<unsigned long long>(w.angle_calls), static_cast<unsigned long long>(w.angle_unchanged),
         w.angle_max, w.angle_max_widened);
    // The three braces at the end close "backdrop", "ws" and the reply, so a new section has to go
    // in before this one.
    addf(s,
         ",\"backdrop\":{\"veto\":%d,\"eval_frame\":%u,\"rects\":%u,\"full\":%d,\"short\":%d,\"x\":[%d,%d],"
         "\"reveal\":%d,\"canon_pct\":%u,\"left_pct\":%u,\"right_pct\":%u,\"last_short\":%u,\"evaluations\":%llu,"
         "\"short_frames\":%llu}}}",
         w.backdrop_hold, static_cast<unsigned>(w.grid_frame), static_cast<unsigned>(w.grid_rects),
         w.centre_covered, w.incomplete, w.min_x, w.max_x, w.offset, static_cast<unsigned>(w.centre_pct),
         static_cast<unsigned>(w.left_pct), static_cast<unsigned>(w.right_pct),
         static_cast<unsigned>(w.last_incomplete_frame), static_cast<unsigned long long>(w.evaluations),
         static_cast<unsigned long long>(w.incomplete_evaluations));
    debug_server_send_line(s.c_str());
}

void cmd_geom_correction(int id, const char*) {
    std::string s = head(id);
    uint64_t attempts = 0, armed = 0, none = 0, no_source = 0, no_depth = 0;
    gpu_texture_correction_stats(&attempts, &armed, &none, &no_source, &no_depth);
    s32 lookups = 0, hits = 0, unrec = 0, ambig = 0;
    gte_geometry_correction_stats(&lookups, &hits, &unrec, &ambig);
    // The "lookups" written here comes from gte_geometry_correction_stats and is separate from the
    // key of the same name inside "pgxp". The format ends by opening that object for the call
    // below.
    addf(s,
         ",\"geometry_correction\":%d,\"texture_correction\":%d,\"geometry_vertex_hits\":%u,"
         "\"perspective_triangles\":%u,\"texcorr\":{\"attempts\":%llu,\"armed\":%llu,\"no_correction\":%llu,"
         "\"no_source\":%llu,\"no_depth\":%llu},\"lookups\":%u,\"miss_unrecorded\":%u,\"miss_ambiguous\":%u,\"pgxp\":{",
         gte_geometry_correction_enabled(), gpu_texture_correction_enabled(),
         static_cast<unsigned>(hits), static_cast<unsigned>(gpu_texture_correction_hits()),
         static_cast<unsigned long long>(attempts), static_cast<unsigned long long>(armed),
         static_cast<unsigned long long>(none), static_cast<unsigned long long>(no_source),
         static_cast<unsigned long long>(no_depth), static_cast<unsigned>(lookups), static_cast<unsigned>(unrec),
         static_cast<unsigned>(ambig));
    add_pgxp_switches(s);
    // The counters are addressed by position, so both name tables below have to follow the order
    // in which pgxp_get_stats fills the array.
    uint64_t st[PGXP_STAT_COUNT] = {};
    pgxp_get_stats(st);
    static const char* const names[] = {
        "lookups",        "dataflow_hit",   "fallback_hit",   "native",         "value_mismatch",
        "trunc_reject",   "tolerance_reject", "depth_only",   "w_valid",        "produced",
        "swc2_stores",    "ppp_produced",   "ppp_window_fallback", "tri_precise", "tri_mixed",
        "tri_native",     "rect_bypass",    "rect_partial",   "nclip_precise",  "nclip_disagree",
        "nclip_corrected"};
    // Derived from the table, which has 21 names, so the word counters start at st[21]. Adding a
    // name shifts them by one, which is right only if the counter array gains an entry at the same
    // place.
    constexpr int kTop = static_cast<int>(sizeof names / sizeof names[0]);
    for (int i = 0; i < kTop; ++i) addf(s, ",\"%s\":%llu", names[i], static_cast<unsigned long long>(st[i]));
    static const char* const words[] = {"lookups", "hit", "untracked", "mismatch", "partial", "no_z"};
    s += ",\"word\":{";
    // The six word counters follow the first group directly: "lookups" is st[21] and "no_z" is
    // st[26].
    for (int i = 0; i < 6; ++i)
        addf(s, "%s\"%s\":%llu", i ? "," : "", words[i], static_cast<unsigned long long>(st[kTop + i]));
    // Closes "word", "pgxp" and the reply.
    s += "}}}";
    debug_server_send_line(s.c_str());
}

void cmd_pgxp(int id, const char* line) {
    long long v;
    bool geometry = false, texture = false;
    // A missing or negative value leaves a switch alone and a positive one turns it on. The same
    // rule holds for the switches that follow.
    if (json_get_int(line, "geometry", &v) && v >= 0) {
        gte_geometry_correction_set(v != 0);
        geometry = true;
    }
    // Handled after geometry, because setting that also touches the texture path. A texture value
    // in the request therefore has the last word.
    if (json_get_int(line, "texture", &v) && v >= 0) {
        gpu_texture_correction_set(v != 0);
        texture = true;
    }
    if (json_get_int(line, "cpu_mode", &v) && v >= 0) pgxp_set_cpu_mode(v != 0);
    if (json_get_int(line, "position_fallback", &v) && v >= 0) pgxp_set_position_fallback(v != 0);
    if (json_get_int(line, "preserve_projection", &v) && v >= 0) pgxp_set_preserve_projection(v != 0);
    if (json_get_int(line, "culling", &v) && v >= 0) pgxp_set_culling(v != 0);
    double tolerance;
    // The variable has a value only when read_decimal returns true. Unlike the switches above, a
    // negative number is passed on.
    if (read_decimal(line, "tolerance", &tolerance)) pgxp_set_tolerance(static_cast<float>(tolerance));
    // Switching geometry re-derives the texture path; it is set again to what it was.
    if (geometry && !texture)
        gpu_texture_correction_set(gpu_texture_correction_enabled());
    // The comma is added here because add_pgxp_switches starts without one.
    std::string s = head(id) + ",";
    add_pgxp_switches(s);
    uint64_t tris = 0, clears = 0, seam = 0;
    gl_renderer_pgxp_render_stats(&tris, &clears, &seam);
    uint64_t why[5] = {};  // config, area, fill, threshold, present
    gl_renderer_pgxp_depth_clear_reasons(why);
    // Written after the changes above, so the switches and counters show the state they left. The
    // two closing braces end the list of reasons and the reply.
    addf(s,
         ",\"suppress\":%u,\"active\":%d,\"depth_buffer\":%d,\"depth_tris\":%llu,\"depth_clears\":%llu,"
         "\"seam_tris\":%llu,\"depth_clear_reasons\":{\"config\":%llu,\"area\":%llu,\"fill\":%llu,"
         "\"threshold\":%llu,\"present\":%llu}}",
         static_cast<unsigned>(pgxp_test_suppress_depth()), pgxp_test_active(),
         gl_renderer_get_pgxp_depth(),
         static_cast<unsigned long long>(tris), static_cast<unsigned long long>(clears),
         static_cast<unsigned long long>(seam), static_cast<unsigned long long>(why[0]),
         static_cast<unsigned long long>(why[1]), static_cast<unsigned long long>(why[2]),
         static_cast<unsigned long long>(why[3]), static_cast<unsigned long long>(why[4]));
    debug_server_send_line(s.c_str());
}

void cmd_pgxp_tri_ring(int id, const char* line) {
    const long long frame = json_get_int_or(line, "frame", -1), pass = json_get_int_or(line, "pass", -1);
    // The presence of x0 turns the rectangle filter on. Without it the other three sides are
    // ignored; with it, a missing side falls back to -2048 or 2047.
    const bool rect = json_get_int(line, "x0", nullptr);
    const long long x0 = json_get_int_or(line, "x0", -2048), y0 = rect ? json_get_int_or(line, "y0", -2048) : -2048;
    const long long x1 = rect ? json_get_int_or(line, "x1", 2047) : 2047;
    const long long y1 = rect ? json_get_int_or(line, "y1", 2047) : 2047;
    const long long count = clamp(json_get_int_or(line, "count", 4096), 1, 16384);
    PGXPTriangleRecord* ring = nullptr;
    uint32_t capacity = 0;
    // The call reports the ring's place and size through its arguments. The total keeps counting
    // past the capacity, so it has to be reduced before it can index a slot.
    const uint64_t total = pgxp_tri_ring(&ring, &capacity);
    std::vector<uint64_t> picked;
    std::string s;
    try {
        picked.reserve(static_cast<size_t>(count));
        s.reserve(static_cast<size_t>(count) * 400 + 256);
    } catch (...) {
        send_error(id, "oom");
        return;
    }
    // The number of records still readable is the smaller of total and capacity. Without a ring it
    // is 0, so the loops do not run, no modulo by a zero capacity happens, and the reply is an
    // empty list.
    const uint64_t held = ring && capacity ? (total < capacity ? total : capacity) : 0;
    // Runs from the newest record backwards, so the count limit keeps the latest matches. Records
    // that fail a filter do not use up the count.
    for (uint64_t k = 0; k < held && static_cast<long long>(picked.size()) < count; ++k) {
        const uint64_t seq = total - 1 - k;
        // With a capacity of 4096 and a total of 5000, the newest record is number 4999 and sits
        // in slot 903.
        const uint8_t* r = ring[seq % capacity].bytes;
        // Compared as 64 bits, so a requested frame above the 32-bit range matches nothing instead
        // of wrapping onto a real one.
        if (frame >= 0 && get32(r + 8) != static_cast<uint64_t>(frame)) continue;
        if (pass >= 0 && r[17] != pass) continue;
        if (rect) {
            bool inside = false;
            // One vertex inside the rectangle, edges included, is enough. A triangle that merely
            // covers it, with its three corners outside, is not listed. The x values lie at bytes
            // 24, 26 and 28, the y values at 30, 32 and 34.
            for (int v = 0; v < 3 && !inside; ++v) {
                const int x = get16(r + 24 + 2 * v), y = get16(r + 30 + 2 * v);
                inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
            }
            if (!inside) continue;
        }
        // The sequence number is kept, not a pointer, and the slot is worked out again when the
        // record is written.
        picked.push_back(seq);
    }
    s = head(id);
    addf(s, ",\"total\":%llu,\"count\":%d,\"tris\":[", static_cast<unsigned long long>(total),
         static_cast<int>(picked.size()));
    // The picks were collected newest first, so walking them backwards lists them in recording
    // order. The first one written has the highest index, which is what the comma test looks for.
    for (size_t i = picked.size(); i-- > 0;) {
        const uint8_t* r = ring[picked[i] % capacity].bytes;
        addf(s, "%s{\"seq\":%llu,\"f\":%u,\"a\":\"0x%08X\",\"op\":\"0x%02X\",\"pass\":%u,\"v\":[",
             i + 1 == picked.size() ? "" : ",", static_cast<unsigned long long>(get64(r)), get32(r + 8),
             get32(r + 12), r[16], r[17]);
        // The record groups its values by field, not by vertex, so v steps inside each group. For
        // v = 2 the 32-bit values are at bytes 44, 56 and 68 and the last 16-bit one at 76, which
        // means a record needs at least 78 bytes.
        for (int v = 0; v < 3; ++v)
            addf(s, "%s[%u,\"0x%08X\",%d,%d,%d,%d,%u,%u]", v ? "," : "", r[21 + v], get32(r + 36 + 4 * v),
                 get16(r + 24 + 2 * v), get16(r + 30 + 2 * v), static_cast<int32_t>(get32(r + 48 + 4 * v)),
                 static_cast<int32_t>(get32(r + 60 + 4 * v)), r[18 + v],
                 static_cast<unsigned>(static_cast<uint16_t>(get16(r + 72 + 2 * v))));
        s += "]}";
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_pgxp_store_ring(int id, const char* line) {
    PGXPStoreRecord* ring = nullptr;
    uint32_t capacity = 0;
    const uint64_t total = pgxp_store_ring(&ring, &capacity);
    // Unlike cmd_pgxp_tri_ring, a missing ring is reported as an error. Leaving here also keeps a
    // zero capacity away from the modulo below.
    if (!ring || !capacity) {
        send_error(id, "pgxp store ring not allocated (engine never armed)");
        return;
    }
    // These defaults cover the address range when the fields are absent. The results of the two
    // reads below are not checked, so the code relies on the defaults staying in place.
    uint32_t lo = 0, hi = 0xFFFFFFFFu, pc = 0;
    json_get_hex(line, "addr_lo", &lo);
    json_get_hex(line, "addr_hi", &hi);
    // The result is kept because 0 is a possible value to search for, so pc itself cannot show
    // whether the filter was sent.
    const bool by_pc = json_get_hex(line, "pc", &pc);
    const long long frame = json_get_int_or(line, "frame", -1);
    const long long count = clamp(json_get_int_or(line, "count", 1024), 1, 65536);
    std::vector<uint64_t> picked;
    std::string s;
    try {
        picked.reserve(static_cast<size_t>(count));
        // At the highest count of 65536 this asks for about 13 MB, which is why it sits inside the
        // try block.
        s.reserve(static_cast<size_t>(count) * 200 + 256);
    } catch (...) {
        send_error(id, "oom");
        return;
    }
    const uint64_t held = total < capacity ? total : capacity;
    for (uint64_t k = 0; k < held && static_cast<long long>(picked.size()) < count; ++k) {
        const uint64_t seq = total - 1 - k;
        const PGXPStoreRecord& r = ring[seq % capacity];
        // The lower bound is included and the upper one is not: 0x1000 to 0x1004 lists the stores
        // at 0x1000 up to 0x1003.
        if (r.address < lo || r.address >= hi) continue;
        if (by_pc && r.pc != pc) continue;
        if (frame >= 0 && r.frame != static_cast<uint64_t>(frame)) continue;
        picked.push_back(seq);
    }
    s = head(id);
    addf(s, ",\"total\":%llu,\"count\":%d,\"stores\":[", static_cast<unsigned long long>(total),
         static_cast<int>(picked.size()));
    // Turns the newest-first picks back into recording order, as in cmd_pgxp_tri_ring.
    for (size_t i = picked.size(); i-- > 0;) {
        const PGXPStoreRecord& r = ring[picked[i] % capacity];
        // memory_xy packs two signed 32-bit values, x in the low half and y in the high half.
        // 0x00010000FFFF0000 gives x = -65536 and y = 65536; the casts through uint32_t cut out
        // each half before the sign is applied.
        addf(s,
             "%s{\"seq\":%llu,\"f\":%u,\"pc\":\"0x%08X\",\"a\":\"0x%08X\",\"v\":\"0x%08X\",\"op\":\"0x%02X\","
             "\"reg\":%u,\"src_live\":%u,\"src_flags\":%u,\"dst_flags\":%u,\"x16\":%d,\"y16\":%d}",
             i + 1 == picked.size() ? "" : ",", static_cast<unsigned long long>(r.sequence), r.frame, r.pc,
             r.address, r.value, r.opcode, r.rt, r.source_current, r.source_flags, r.memory_flags,
             static_cast<int32_t>(static_cast<uint32_t>(r.memory_xy)),
             static_cast<int32_t>(static_cast<uint32_t>(r.memory_xy >> 32)));
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_pgxp_shadow(int id, const char* line) {
    char space_text[16] = "";
    json_get_str(line, "space", space_text, sizeof space_text);
    // The names must match exactly. An absent or unknown space selects 0, the one that is
    // addressed by memory address.
    const int space = std::strcmp(space_text, "gpr") == 0 ? 1 : std::strcmp(space_text, "gte") == 0 ? 2 : 0;
    uint32_t key = 0;
    // The field that gives the starting key depends on the space: "addr" in hex for space 0,
    // "index" for the two register spaces.
    if (space == 0) json_get_hex(line, "addr", &key);
    else key = static_cast<uint32_t>(json_get_int_or(line, "index", 0));
    const long long count = clamp(json_get_int_or(line, "count", 1), 1, 256);
    constexpr size_t kStop = 28671;
    std::string s = head(id) + ",\"slots\":[";
    // The size limit is tested before a slot is added, so the reply can end up to one slot beyond
    // it. The list may then be shorter than the requested count.
    for (long long i = 0; i < count && s.size() <= kStop; ++i) {
        int live = 0;
        u32 value = 0, flags = 0;
        s32 x = 0, y = 0;
        s16 z = 0;
        // The first key that is refused ends the list. If that is the starting key, the reply is
        // still a success with no slots.
        if (!pgxp_debug_shadow(space, key, &live, &value, &flags, &x, &y, &z)) break;
        // The cast to uint16_t stops the sign from spreading, so a z of -1 prints as 65535.
        addf(s, "%s{\"key\":\"0x%08X\",\"live\":%d,\"value\":\"0x%08X\",\"flags\":%u,\"x16\":%d,\"y16\":%d,\"z\":%u}",
             i ? "," : "", key, live, value, flags, x, y, static_cast<unsigned>(static_cast<uint16_t>(z)));
        // Memory advances by a word of four bytes and registers by one: address 0x100 with a count
        // of 3 reads 0x100, 0x104 and 0x108.
        key += space == 0 ? 4 : 1;
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_pgxp_miss_ring(int id, const char* line) {
    const long long count = json_get_int_or(line, "count", 256);
    PGXPMissRecord* ring = nullptr;
    uint32_t capacity = 0;
    const uint64_t total = pgxp_word_miss_ring(&ring, &capacity);
    // The sign is checked before the conversion, as a negative count would turn into a huge
    // unsigned number. A missing ring or a count of 0 or less gives an empty list.
    uint64_t n = count <= 0 || !ring ? 0 : static_cast<uint64_t>(count);
    if (n > total) n = total;
    // With both limits applied, total - n below cannot go under zero and no slot is read twice. A
    // count of 256 with 40 misses recorded gives 40 entries.
    if (n > capacity) n = capacity;
    std::string s;
    try {
        // Sized from the limited n and not from the request, so a huge count does not ask for a
        // huge buffer.
        s.reserve(static_cast<size_t>(n) * 160 + 256);
    } catch (...) {
        send_error(id, "oom");
        return;
    }
    s = head(id);
    addf(s, ",\"total\":%llu,\"entries\":[", static_cast<unsigned long long>(total));
    // There are no filters here, so the last n records are written straight away, oldest first.
    // With n at 0 the body does not run and the modulo is not reached.
    for (uint64_t seq = total - n; seq < total; ++seq) {
        const PGXPMissRecord& r = ring[seq % capacity];
        addf(s,
             "%s{\"seq\":%llu,\"addr\":\"0x%08X\",\"packet\":\"0x%08X\",\"shadow\":\"0x%08X\",\"flags\":%u,"
             "\"live\":%u,\"reason\":\"%s\"}",
             seq == total - n ? "" : ",", static_cast<unsigned long long>(r.sequence), r.address, r.word,
             r.shadow_value, r.shadow_flags, r.current, miss_reason(r.reason));
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}
