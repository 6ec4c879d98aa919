// Debug commands that inspect and tune the widescreen machinery and the host display:
// margins, HUD tagging, aspect cones, native-wide mode, backdrop refills and stretches,
// the far-depth threshold and dome expansion, the draw census, and the host's display
// aspect, window size, scanlines and debug keys.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "gpu/ws_diagnostics.h"
#include "gpu/ws_prims.h"
#include "runtime/gte/gte_enhance.h"
#include "trace/debug_host_view.h"
#include "gpu/widescreen.h"
#include "renderer/draw/neighbours.h"
#include "renderer/vram/wide.h"
#include "runtime/dispatch/code_sites.h"

namespace {

// Sent as "m" or "t", this number leaves the setting unchanged. Those two settings accept negative
// values, so -1 cannot mean "keep" for them as it does for keys such as "pct".
constexpr long long kKeep = -123456789;

// Declared apart from its body because GCC does not accept a trailing attribute on a definition.
// The attribute has the compiler check each call: argument 2 is the format, and the values start
// at argument 3.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // vsnprintf returns the length the full text would have had, which may exceed what it wrote. A
    // 1500-character result therefore appends only the 1023 characters that are in buf, and an
    // encoding error (negative n) appends nothing.
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// Leaves the JSON object open: the caller appends members that each begin with a comma and then
// writes the closing brace itself.
std::string head(int id) { return "{\"id\":" + std::to_string(id) + ",\"ok\":true"; }

// Takes a new snapshot on each call, so a command that changes a setting first and calls this
// afterwards reports the state after its change.
int ws_active() {
    WsDebugRecord r{};
    gpu_ws_get_debug(&r);
    return r.widened_now;
}

// A formatter's text merged into a reply: its key-value body after `ok`.
void send_formatted(int id, int (*format)(char*, int), int size) {
    // The buffers asked for here reach 512 KiB, so they live on the heap, and a failed allocation
    // becomes an error reply instead of an exception leaving the command.
    std::vector<char> buf;
    try {
        buf.assign(static_cast<size_t>(size), '\0');
    } catch (...) {
        send_error(id, "alloc failed");
        return;
    }
    // The formatter's return value is forced into 0..size-1 before it is used as an index. With
    // size 65536, a return of 70000 becomes 65535, the last byte, which then takes the terminator.
    int n = format(buf.data(), size);
    if (n < 0) n = 0;
    if (n >= size) n = size - 1;
    buf[static_cast<size_t>(n)] = '\0';
    const char* body = buf.data();
    size_t len = static_cast<size_t>(n);
    // The formatter writes the members without braces; tolerate an enclosing object.
    if (len >= 2 && body[0] == '{' && body[len - 1] == '}') {
        ++body;
        len -= 2;
    }
    std::string s = head(id);
    // The comma is added only when there are members to follow. A formatter that yields "{}" is
    // reduced to length 0 above, and the reply closes right after "ok":true.
    if (len) {
        s += ',';
        s.append(body, len);
    }
    s += '}';
    debug_server_send_line(s.c_str());
}

}  // namespace

void cmd_ws_margin(int id, const char* line) {
    long long v;
    // -1 is a real request here (drop the override), so only values below it are refused. 0 is
    // also a real override and forces a margin of zero.
    if (!json_get_int(line, "value", &v) || v < -1) return send_error(id, "missing value (>=0 to force, -1 to clear)");
    gpu_ws_set_margin_override(static_cast<int>(v));
    std::string s = head(id);
    // The override is already in place when these margins are read, so the reply shows its effect
    // and not the earlier state.
    addf(s, ",\"override\":%lld,\"x_margin\":%d,\"activation_margin\":%d,\"active\":%d}", v,
         psx_ws_x_margin(), psx_ws_activation_margin(),
         ws_active());
    debug_server_send_line(s.c_str());
}

void cmd_ws_hud_mode(int id, const char* line) {
    long long v;
    if (!json_get_int(line, "tag_rects", &v) || v < 0) return send_error(id, "missing tag_rects (0|1)");
    // Any nonzero number switches tagging on. The reply reports what the setter returns, not the
    // number that was sent.
    const int on = gpu_ws_set_nw_hud_tag_rects(v != 0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"tag_rects\":%d}", id, on ? 1 : 0);
}

void cmd_ws_tag_stats(int id, const char*) {
    WsTagStats hud{}, bg{};
    gpu_ws_get_tag_stats(&hud, &bg);
    std::string s = head(id);
    addf(s, ",\"frame\":%llu", static_cast<unsigned long long>(debug_frame_count()));
    // The table holds references to the two records, so they have to be filled before the loop
    // reads them. One format then serves both, and the members of "hud" and "background" stay
    // alike.
    const struct {
        const char* name;
        const WsTagStats& t;
    } parts[] = {{"hud", hud}, {"background", bg}};
    for (const auto& p : parts)
        addf(s,
             ",\"%s\":{\"tag_calls\":%llu,\"tag_rejected\":%llu,\"hit\":%llu,\"stale\":%llu,\"guard_mismatch\":%llu,"
             "\"last_tag_frame\":%u,\"last_hit_frame\":%u}",
             p.name, static_cast<unsigned long long>(p.t.requests), static_cast<unsigned long long>(p.t.rejected),
             static_cast<unsigned long long>(p.t.hits), static_cast<unsigned long long>(p.t.stale),
             static_cast<unsigned long long>(p.t.guard_misses), p.t.last_tag_frame, p.t.last_hit_frame);
    s += '}';
    debug_server_send_line(s.c_str());
}

void cmd_ws_aspect_cone_site(int id, const char* line) {
    uint32_t address;
    if (!json_get_hex(line, "address", &address)) return send_error(id, "missing address");
    // Layout of the record: a 4-byte address followed by eight 8-byte counters, 68 bytes in all.
    // The counters start at offset 4, which is not aligned for uint64_t, so they are copied out
    // with memcpy rather than read through a cast pointer.
    unsigned char out[4 + 8 * 8] = {};
    if (!gpu_ws_get_aspect_cone_site_debug(address, out))
        return send_error(id, "aspect-cone site not configured");
    uint32_t a;
    uint64_t c[8];
    std::memcpy(&a, out, 4);
    std::memcpy(c, out + 4, sizeof c);
    std::string s = head(id);
    // The names follow the order of the counters in the record, c[0] to c[7]. A change to that
    // order in the filling code has to be matched here, since nothing checks it.
    addf(s,
         ",\"address\":\"0x%08X\",\"calls\":%llu,\"identity_43\":%llu,\"vanilla_keep\":%llu,\"visible_keep\":%llu,"
         "\"guard_keep\":%llu,\"hysteresis_keep\":%llu,\"outside_reject\":%llu,\"queue_reject\":%llu}",
         a, static_cast<unsigned long long>(c[0]), static_cast<unsigned long long>(c[1]),
         static_cast<unsigned long long>(c[2]), static_cast<unsigned long long>(c[3]),
         static_cast<unsigned long long>(c[4]), static_cast<unsigned long long>(c[5]),
         static_cast<unsigned long long>(c[6]), static_cast<unsigned long long>(c[7]));
    debug_server_send_line(s.c_str());
}

void cmd_ws_aspect(int id, const char* line) {
    const long long num = json_get_int_or(line, "num", -1), den = json_get_int_or(line, "den", -1);
    // A missing key reads as -1 and fails the same test as a zero or negative term. The upper
    // limit keeps the casts to 32 bits below from changing the value.
    if (num <= 0 || den <= 0 || num > 0x7FFFFFFF || den > 0x7FFFFFFF)
        return send_error(id, "need num>0 den>0 (4 3 = squash off)");
    gte_set_display_aspect(static_cast<s32>(num), static_cast<s32>(den));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"num\":%lld,\"den\":%lld}", id, num, den);
}

void cmd_display_aspect(int id, const char* line) {
    const long long num = json_get_int_or(line, "num", -1), den = json_get_int_or(line, "den", -1);
    const int adaptive = json_get_int_or(line, "adaptive", 0) != 0;
    // Cross-multiplied test for 4:3 or wider, free of division. 16:9 gives 48 >= 36 and passes,
    // 4:3 gives 12 >= 12 and just passes, 5:4 gives 15 >= 16 and is refused.
    const bool terms = num >= 1 && num <= 99 && den >= 1 && den <= 99 && 3 * num >= 4 * den;
    // The adaptive aspect also takes 0:0 (no widest bound).
    const bool unbounded = adaptive && num == 0 && den == 0;
    // The range test comes first, so the host is not called with terms that failed it. A refusal
    // by the host gives the same error text as a bad ratio.
    if ((!terms && !unbounded) ||
        !debug_host_display_aspect(static_cast<unsigned>(num), static_cast<unsigned>(den), adaptive))
        return send_error(id, "invalid display aspect (4:3 or wider, terms 1..99)");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"num\":%lld,\"den\":%lld,\"adaptive\":%d}", id, num, den, adaptive);
}

void cmd_window_size(int id, const char* line) {
    const long long w = json_get_int_or(line, "w", -1), h = json_get_int_or(line, "h", -1);
    // The host call stands last in the condition and runs only for sizes within the limits. When
    // it reports failure, the error text covers that case too ("need a window").
    if (w < 64 || w > 16384 || h < 64 || h > 16384 ||
        !debug_host_window_size(static_cast<int>(w), static_cast<int>(h)))
        return send_error(id, "need a window and 64<=w,h<=16384");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"w\":%lld,\"h\":%lld}", id, w, h);
}

void cmd_ws_nw(int id, const char* line) {
    long long v;
    // Both keys are optional and negative values are ignored, so a command without either is a
    // plain query. The setters run before anything is read, and the reply describes the state
    // after them.
    if (json_get_int(line, "on", &v) && v >= 0) debug_host_set_native_wide(v != 0);
    if (json_get_int(line, "projection_correction", &v) && v >= 0)
        psx_mod_set_native_wide_projection_correction(v != 0);
    uint64_t vertices = 0;
    const int correction =
        gpu_ws_native_wide_projection_correction(&vertices);
    WsDebugRecord r{};
    gpu_ws_get_debug(&r);
    std::string s = head(id);
    addf(s,
         ",\"native_wide\":%d,\"mode\":%d,\"nw_extra\":%d,\"projection_correction\":%d,\"projection_vertices\":%llu,"
         "\"nclip_rescues\":%u,\"oversize_triangles\":%llu}",
         debug_host_native_wide(), ws_mode, r.native_wide_extra, correction,
         static_cast<unsigned long long>(vertices),
         gpu_ws_native_wide_nclip_rescues(),
         static_cast<unsigned long long>(
             gl_renderer_wide_triangle_recovery_count()));
    debug_server_send_line(s.c_str());
}

void cmd_debug_key(int id, const char* line) {
    const long long key = json_get_int_or(line, "key", -1);
    char code[2] = {0, 0};
    // Builds a one-character string; code[1] stays 0 as its terminator. Key 7 gives "7" and key
    // 111 gives character 99, "c". For other numbers the string stays empty and the host is not
    // called.
    if (key >= 0 && key <= 9) code[0] = static_cast<char>('0' + key);
    else if (key >= 110 && key <= 112) code[0] = static_cast<char>(98 + (key - 110));
    char state[256] = "";
    if (code[0]) debug_host_toggle_key(code, state, sizeof state);
    state[sizeof state - 1] = '\0';
    // The text goes between JSON quotes, where a quote, backslash or control character would break
    // the reply. Each is swapped for one harmless character, so the length stays the same and the
    // work is done in place.
    for (char* p = state; *p; ++p) {
        if (*p == '"' || *p == '\\') *p = '\'';
        else if (static_cast<unsigned char>(*p) < 0x20) *p = ' ';
    }
    debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"state\":\"%s\"}", id, state);
}

void cmd_scanline(int id, const char* line) {
    float strength = 0.0f;
    // The current state is read first so that a command giving only "pct" passes the existing
    // on/off value back unchanged.
    int on = debug_host_scanlines(&strength);
    const long long want = json_get_int_or(line, "on", -1), pct = json_get_int_or(line, "pct", -1);
    if (want >= 0) on = want != 0;
    // -1.0 marks "no new strength". It results from a missing "pct" and also from one outside
    // 0..100, so 150 is ignored rather than cut to 100.
    const float next = pct >= 0 && pct <= 100 ? static_cast<float>(pct) / 100.0f : -1.0f;
    if (want >= 0 || next >= 0.0f) debug_host_set_scanlines(on, next);
    // With a host hook present the reply carries what the host now holds. Without one, "on" is
    // merely the requested value and the strength stays at its initial 0.
    if (g_debug_host_view.scanlines) on = debug_host_scanlines(&strength);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"scanlines\":%d,\"strength_pct\":%d}", id, on,
                          static_cast<int>(std::lround(strength * 100.0f)));
}

void cmd_ws_backdrop_ring(int id, const char*) { send_formatted(id, psx_ws_backdrop_ring_json, 65536); }

void cmd_ws_ui_groups(int id, const char*) { send_formatted(id, psx_ws_ui_groups_json, 524288); }

void cmd_ws_backdrop_margin(int id, const char* line) {
    long long m;
    if (json_get_int(line, "m", &m) && m != kKeep) g_ws_bd_margin = static_cast<int>(m);
    const int margin = g_ws_bd_margin;
    // The order of the tests matters: -2 has its own meaning and must be picked out before the
    // general negative case. So -2 is "adaptive", -1 or -5 "whole-row", 0 "off" and 8
    // "widen-cols".
    const char* mode = margin == -2 ? "adaptive" : margin < 0 ? "whole-row" : margin == 0 ? "off" : "widen-cols";
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"margin\":%d,\"mode\":\"%s\"}", id, margin, mode);
}

void cmd_ws_backdrop_stretch(int id, const char* line) {
    const struct {
        const char* key;
        int* target;
    } fields[] = {{"on", &g_ws_bd_stretch_on},
                  {"pct", &g_ws_bd_stretch_pct},
                  {"thresh", &g_ws_bd_phase_thresh},
                  {"mode", &g_ws_bd_phase_mode}};
    // Each key is optional and a negative value leaves its setting alone, so one command can
    // change a single field. Larger numbers are capped at the int maximum before the cast.
    for (const auto& f : fields) {
        const long long v = json_get_int_or(line, f.key, -1);
        if (v >= 0 && f.target) *f.target = static_cast<int>(std::min<long long>(v, 0x7FFFFFFF));
    }
    std::string s = head(id);
    addf(s,
         ",\"on\":%d,\"pct\":%d,\"thresh\":%d,\"mode\":%d,\"dbg\":{\"applied\":%d,\"prims\":%d,\"wide_cur\":%d,"
         "\"base\":%d,\"wide_w\":%d,\"off\":%d,\"bd_lo\":\"%08x\",\"bd_hi\":\"%08x\",\"src_lo\":\"%08x\","
         "\"src_hi\":\"%08x\"}}",
         g_ws_bd_stretch_on, g_ws_bd_stretch_pct, g_ws_bd_phase_thresh,
         g_ws_bd_phase_mode, g_bdg_applied, g_bdg_prims,
         g_bdg_cur, g_bdg_base, g_bdg_w, g_bdg_off,
         g_ws_backdrop_lo, g_ws_backdrop_hi, g_bdg_src_lo,
         g_bdg_src_hi);
    debug_server_send_line(s.c_str());
}

void cmd_ws_dbg_stretch(int id, const char* line) {
    const long long mode = json_get_int_or(line, "mode", -1), pct = json_get_int_or(line, "pct", -1);
    // Choosing a debug mode, 0 included, also switches the stretch on and sets the phase mode to
    // 1. These are the same globals that cmd_ws_backdrop_stretch writes, so its earlier choices
    // are overwritten.
    if (mode >= 0) {
        g_dbg_mode = static_cast<int>(std::min<long long>(mode, 0x7FFFFFFF));
        g_ws_bd_stretch_on = 1;
        g_ws_bd_phase_mode = 1;
    }
    if (pct >= 0) g_ws_bd_stretch_pct = static_cast<int>(std::min<long long>(pct, 0x7FFFFFFF));
    uint32_t v;
    // The mask drops the top three address bits, which select the segment on the MIPS CPU.
    // 0x80123456 and 0xA0123456 both become 0x00123456.
    if (json_get_hex(line, "lo", &v)) g_dbg_lo = v & 0x1FFFFFFFu;
    if (json_get_hex(line, "hi", &v)) g_dbg_hi = v & 0x1FFFFFFFu;
    if (json_get_hex(line, "clut", &v)) g_dbg_clut = v & 0xFFFFu;
    std::string s = head(id);
    addf(s,
         ",\"mode\":%d,\"on\":%d,\"pct\":%d,\"lo\":\"%08x\",\"hi\":\"%08x\",\"clut\":\"%04x\",\"matched\":%d,"
         "\"matched_tagged\":%d,\"applied\":%d}",
         g_dbg_mode, g_ws_bd_stretch_on, g_ws_bd_stretch_pct,
         g_dbg_lo, g_dbg_hi, g_dbg_clut,
         static_cast<int>(g_dbg_match_n), static_cast<int>(g_dbg_match_tagged),
         g_bdg_applied);
    debug_server_send_line(s.c_str());
}

void cmd_ws_far_threshold(int id, const char* line) {
    long long t;
    // Clamped rather than cut to 32 bits: an oversized request becomes the largest threshold
    // instead of wrapping round to a negative one.
    if (json_get_int(line, "t", &t) && t != kKeep)
        gte_ws_set_far_threshold(static_cast<s32>(std::clamp<long long>(t, INT32_MIN, INT32_MAX)));
    u32 min = 0;
    s32 max = 0, n = 0, far = 0;
    gte_ws_get_sz_stats(&min, &max, &n, &far);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"threshold\":%d,\"sz_min\":%d,\"sz_max\":%d,\"sz_n\":%u,\"sz_far\":%u}",
                          id, gte_ws_get_far_threshold(), static_cast<int>(min), max, static_cast<unsigned>(n),
                          static_cast<unsigned>(far));
}

void cmd_ws_dome(int id, const char* line) {
    // Every key has a default, so the bare command is not a query: it turns the expansion on with
    // 16:9.
    const int on = json_get_int_or(line, "on", 1) != 0;
    const long long num = json_get_int_or(line, "num", 16), den = json_get_int_or(line, "den", 9);
    gte_ws_set_dome_expand(on, static_cast<s32>(std::clamp<long long>(num, INT32_MIN, INT32_MAX)),
                           static_cast<s32>(std::clamp<long long>(den, INT32_MIN, INT32_MAX)));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"on\":%d,\"num\":%lld,\"den\":%lld}", id, on, num, den);
}

void cmd_ws_dome_probe(int id, const char* line) {
    const long long on = json_get_int_or(line, "on", -1), thr = json_get_int_or(line, "thr", -1);
    // The probe is touched only when "on" is given; without it the command just lists what has
    // been gathered. Starting without "thr" passes a threshold of -1.
    if (on >= 0) gte_dome_probe(on != 0, static_cast<s32>(std::clamp<long long>(thr, INT32_MIN, INT32_MAX)));
    s32 sites[48] = {}, counts[48] = {}, maxsz[48] = {};
    int n = gte_dome_probe_dump(sites, counts, maxsz, 48);
    // n indexes three arrays of 48, so the count from the dump is held to their size whatever it
    // returns.
    n = std::clamp(n, 0, 48);
    int order[48];
    for (int i = 0; i < n; ++i) order[i] = i;
    // Sorts indices instead of the arrays, which keeps site, count and maximum of one entry
    // together. Counts compare as unsigned, the way they are printed, and equal counts keep the
    // order of the dump.
    std::stable_sort(order, order + n, [&](int a, int b) {
        return static_cast<uint32_t>(counts[a]) > static_cast<uint32_t>(counts[b]);
    });
    std::string s = head(id);
    addf(s, ",\"n\":%d,\"funcs\":[", n);
    for (int k = 0; k < n && s.size() < 4016; ++k) {
        const int i = order[k];
        addf(s, "%s{\"ra\":\"0x%08X\",\"n\":%u,\"max_sz\":%d}", k ? "," : "", static_cast<uint32_t>(sites[i]),
             static_cast<uint32_t>(counts[i]), maxsz[i]);
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_ws_census(int id, const char* line) {
    char action[16];
    // Only the exact words "on" and "off" switch the census. Any other action falls through to the
    // dump and needs "start" and "end". The second letter is enough to tell the two words apart.
    if (json_get_str(line, "action", action, sizeof action) &&
        (std::strcmp(action, "on") == 0 || std::strcmp(action, "off") == 0)) {
        const int on = gpu_ws_census_set(action[1] == 'n');
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"on\":%d,\"seq\":%llu}", id, on ? 1 : 0,
                              static_cast<unsigned long long>(gpu_ws_census_seq()));
        return;
    }
    const long long start = json_get_int_or(line, "start", -1), end = json_get_int_or(line, "end", -1);
    if (start < 0 || end < 0) return send_error(id, "missing start/end (or action on|off)");
    char out[256];
    if (!json_get_str(line, "out", out, sizeof out)) std::snprintf(out, sizeof out, "%s", "psx_census.csv");
    // The name comes from the client, so it must pass the bare-name check before a file is opened
    // under it.
    if (!debug_bare_name_ok(out)) return send_error(id, kBareNameError);
    DebugOutFile* f = debug_out_open(out);
    if (!f) {
        if (f) debug_out_abandon(f);
        return send_error(id, "census dump: cannot open file");
    }
    // Caps a limit at 32 bits, so a very large "end" means "up to the last possible value" instead
    // of wrapping to a small number. Negative values were refused above.
    const auto bound = [](long long v) { return static_cast<uint32_t>(std::min<long long>(v, 0xFFFFFFFFll)); };
    const int rows = gpu_ws_census_write(bound(start), bound(end), debug_out_stream(f));
    if (rows < 0 || !debug_out_commit(f)) return send_error(id, "census dump: cannot open file");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"rows\":%d,\"path\":\"%s\",\"seq\":%llu}", id, rows, out,
                          static_cast<unsigned long long>(gpu_ws_census_seq()));
}

void cmd_qz4v_freshfix(int id, const char* line) {
    long long v;
    if (json_get_int(line, "on", &v) && v >= 0) gpu_ws_qz4v_set_freshfix(v != 0);
    // These starting values mark a reply without validation: total 0 with bad -1. A run that finds
    // nothing wrong reports bad 0, so the two cases can be told apart.
    int total = 0, bad = -1;
    if (json_get_int(line, "validate", &v) && v > 0) {
        bad = 0;
        total = gpu_ws_qz4v_validate(&bad);
    }
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"freshfix\":%d,\"last_refill_cols\":%d,\"validate_total\":%d,\"validate_bad\":%d}", id,
        gpu_ws_qz4v_freshfix_get(),
        gpu_ws_qz4v_refill_cols(), total, bad);
}
