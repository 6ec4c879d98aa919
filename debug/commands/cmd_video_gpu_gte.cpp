// Debug commands over the video pipeline's figures, the replacement texture session,
// dynamic resolution, and the GPU core's and the GTE's diagnostic histories: opcode
// counts, the GP0 command ring, the CPU-to-VRAM and VRAM-to-CPU transfer histories, the
// shaded-quad capture, the GTE registers and the GTE trace rings.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "renderer/effects/scale_info.h"
#include "debug/server/commands.h"
#include "debug/commands/host_diag_services.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "debug/commands/trace_hooks.h"
#include "gpu/gpu_display.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/gte_enhance.h"
#include "trace/debug_host_view.h"
#include "content/gpu_hd_textures.h"
#include "gpu/gpu_diagnostics.h"
#include "gpu/gr_backend.h"
#include "renderer/effects/renderer_stats.h"

// The renderer's scale report (as the host's services declare it).

namespace {

// Each call formats into a fixed buffer and adds at most 1023 characters. Text of unknown length,
// such as the GTE dumps and escaped strings, is therefore appended with += and never passed
// through here.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // A result at or above the buffer size means the text was cut, and then only the 1023 stored
    // characters are appended, without the closing NUL. A negative result adds nothing.
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }

// Codes other than 1 and 2 read as "software". Code 1 is also what the commands below test for
// when a figure exists only with OpenGL.
const char* backend_name() {
    const int b = gr_backend();
    return b == 1 ? "opengl" : b == 2 ? "vulkan" : "software";
}

// Used for text that comes from outside the program's own literals, such as paths and diagnostics,
// so that quotes, backslashes or control characters cannot break the JSON string around it.
std::string escape(const char* text, size_t limit) { return debug_json::escape_control_hex(text, limit); }

// Takes a fresh snapshot at each call. A copy taken before a setting changes goes stale, so
// cmd_hd_textures calls this again after applying a request.
GpuHdTexturesDiag hd_diag() {
    GpuHdTexturesDiag d{};
    gpu_hd_textures_get_diag(&d);
    return d;
}

// The VRAM hash of the scale check: FNV-1a style over every pixel, low byte first.
uint64_t vram_hash() {
    // The sync has to come before the first peek; otherwise the hash could cover pixels older than
    // what the renderer has drawn.
    gl_renderer_sync_cpu();
    uint64_t h = 0x14650FB0739D0383ull;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) {
            // Each pixel feeds two steps, so one pass over the 1024 by 512 area mixes in 1 MiB.
            // The result depends on the order, so rows, columns and byte halves must be visited
            // alike for two hashes to be comparable.
            const uint16_t p = gpu_vram_peek(x, y);
            h = (h ^ (p & 0xFFu)) * 0x100000001B3ull;
            h = (h ^ (p >> 8)) * 0x100000001B3ull;
        }
    return h;
}

// A GP0 ring entry as the ring fills it.
struct Gp0RingEntry {
    uint32_t first, seq, src, pc, func, ra;
    // op and n are one byte each and ot is two, which fills one 32-bit word and keeps the words
    // array aligned without gaps.
    uint8_t op, n;
    uint16_t ot;
    uint32_t words[12];
    uint32_t bld[6];
    uint32_t csp;
};

// One GTE trace dump: the owner's text between brackets.
void gte_dump(int id, const char* head_keys, int (*dump)(char*, int), size_t bytes) {
    std::vector<char> buf;
    try {
        // The zero fill means that a dump that writes nothing leaves an empty string, and so an
        // empty entries list.
        buf.assign(bytes, '\0');
    } catch (...) {
        return send_error(id, "oom");
    }
    const int emitted = dump(buf.data(), static_cast<int>(buf.size()));
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true" + head_keys;
    // A negative result from the dump is reported as 0 entries.
    addf(s, ",\"emitted\":%d,\"entries\":[", std::max(emitted, 0));
    // The entries are appended up to the first NUL and bypass addf, whose 1023 character limit
    // would cut them.
    s += buf.data();
    s += "]}";
    debug_server_send_line(s.c_str());
}

}  // namespace

// Combines the figures of four sources: the dynamic resolution summary, the host window, the GL
// renderer and the emulated display. The locals start at zero so that values left unset print as
// 0.
void cmd_video_info(int id, const char*) {
    int dynamic = 0, level = 0, floor = 0, ceiling = 0;
    debug_host_dynres_summary(&dynamic, &level, &floor, &ceiling);
    int preset = 0, ref_lines = 0, requested = 0, ww = 0, wh = 0, pw = 0, ph = 0;
    bool hidpi = false;
    debug_host_video_resolution_info(&preset, &ref_lines, &requested, &hidpi, &ww, &wh, &pw, &ph);
    GlRendererScaleInfo gi{};
    gl_renderer_scale_info(&gi);
    // GL figures count only when OpenGL is the backend and reports a positive scale. When gl is 0,
    // alloc_scale and the framebuffer sizes print as 0 too.
    const int gl = (gr_backend() == 1 && gi.effective_scale > 0) ? 1 : 0;
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    const int scale = gr_scale();
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    // effective_scale comes from gr_scale, while alloc_scale and the fbo sizes come from the GL
    // renderer's own report. An allocated scale of 4 gives a 4096 by 2048 framebuffer, and a scale
    // of 4 with a 240 line display gives 960 internal lines; a scale below 1 counts as 1.
    addf(s,
         ",\"dynamic\":%d,\"level\":%d,\"floor\":%d,\"alloc_scale\":%d,\"backend\":\"%s\",\"preset\":%d,"
         "\"reference_lines\":%d,\"requested_scale\":%d,\"effective_scale\":%d,\"texture_filter\":%d,"
         "\"internal_lines\":%u,\"gl\":%d,\"gl_max_dim\":0,\"gl_max_scale\":%d,\"gl_swap_interval\":%d,"
         "\"gl_clamp_reason\":%d,\"gl_alloc_retries\":0,\"gl_budget_mib\":0,\"fbo_w\":%d,\"fbo_h\":%d",
         dynamic, level, dynamic ? floor : 0, gl ? gi.effective_scale : 0, backend_name(), preset, ref_lines, requested,
         scale, gr_texture_filter(), static_cast<unsigned>(std::max(1, scale)) * d.height, gl,
         gi.max_scale, gl_renderer_get_swap_interval(), gi.clamp_reason,
         gl ? 1024 * gi.effective_scale : 0, gl ? 512 * gi.effective_scale : 0);
    // The high-resolution window figures are not reported by this renderer: 0.
    addf(s,
         ",\"hidpi_window\":%d,\"window_w\":%d,\"window_h\":%d,\"drawable_w\":%d,\"drawable_h\":%d,\"display_x\":%u,"
         "\"display_y\":%u,\"display_w\":%u,\"display_h\":%u,\"hr_scale\":0,\"windowed\":0,\"hires_window_x\":0,"
         "\"hires_window_w\":0,\"hires_fbo_w\":0,\"hires_fbo_h\":0,\"hires_window_grows\":0,\"hires_window_tiles\":0,"
         "\"hires_window_mib\":0}",
         hidpi ? 1 : 0, ww, wh, pw, ph, d.display_x, d.display_y, d.width, d.height);
    debug_server_send_line(s.c_str());
}

// Without replacements, dump or reload this only reports the state. With any of them it applies
// the change first and then reports the state that resulted, or sends an error in place of the
// report.
void cmd_hd_textures(int id, const char* line) {
    GpuHdTexturesDiag d = hd_diag();
    // -1 stands for a setting the request did not give, which keeps "leave as it is" apart from 0,
    // "switch off".
    const long long rep = json_get_int_or(line, "replacements", -1), dump = json_get_int_or(line, "dump", -1);
    const long long reload = json_get_int_or(line, "reload", 0);
    if (rep != -1 || dump != -1 || reload != 0) {
        // The values are checked before anything is changed, so a bad request such as dump 2
        // leaves the session as it was.
        if (rep < -1 || rep > 1 || dump < -1 || dump > 1) return send_error(id, "replacements and dump must be 0 or 1");
        // Only the configured pack folder is ever used: the request names none.
        if (!d.root || !d.root[0]) return send_error(id, "no texture pack is configured; enable the mod and click Play");
        // The buffer starts empty, so a first character other than NUL shows that the callee wrote
        // a message; otherwise a general text is sent.
        char error[512] = "";
        if (rep != -1) {
            // The path is copied because d.root only points at text owned by the texture session,
            // which the configure call may replace while it runs.
            const std::string root = d.root;
            // Configuring sets both switches together, so a dump setting the request left out is
            // passed on with its current value. This branch does not look at reload.
            if (!gpu_hd_textures_configure(root.c_str(), static_cast<int>(rep), dump == -1 ? d.dump : static_cast<int>(dump),
                                           error, sizeof error))
                return send_error(id, error[0] ? error : "texture pack configuration failed");
        } else {
            // The dump switch is set before the reload, so the reload already runs with the new
            // setting.
            if (dump != -1) gpu_hd_textures_set_dump_enabled(static_cast<int>(dump));
            if (reload && (!gpu_hd_textures_reload(error, sizeof error)))
                return send_error(id, error[0] ? error : "No texture-pack session is active.");
        }
        // The snapshot from the top predates the change, and the pointers in it may too, so it is
        // taken again before the reply is built.
        d = hd_diag();
    }
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"root\":\"" + escape(d.root, 8191) + "\"";
    addf(s,
         ",\"active\":%s,\"replacements\":%s,\"dump\":%s,\"format\":%d,\"backend\":\"%s\","
         "\"replacement_backend_supported\":%s",
         d.active ? "true" : "false", d.replacements ? "true" : "false", d.dump ? "true" : "false", d.format,
         backend_name(), gr_backend() == 1 ? "true" : "false");
    // The counters get their own addf call, and the diagnostic text is added after it, outside the
    // 1023 character limit.
    addf(s,
         ",\"replacement_count\":%llu,\"draw_queries\":%llu,\"matched_draws\":%llu,\"ready_draws\":%llu,"
         "\"applied_draws\":%llu,\"dumped_textures\":%llu,\"pending_dump_sources\":%llu,\"composition_hits\":%llu,"
         "\"composition_builds\":%llu,\"composition_pixels\":%llu,\"gl_uploads\":%llu,\"gl_evictions\":%llu,"
         "\"decoded_images\":%llu,\"decode_evictions\":%llu,\"decoded_bytes\":%llu",
         ull(d.replacement_count), ull(d.draw_queries), ull(d.matched_draws), ull(d.ready_draws), ull(d.applied_draws),
         ull(d.dumped_textures), ull(d.pending_dump_sources), ull(d.composition_hits), ull(d.composition_builds),
         ull(d.composition_pixels), ull(d.gl_uploads), ull(d.gl_evictions), ull(d.decoded_images),
         ull(d.decode_evictions), ull(d.decoded_bytes));
    s += ",\"diagnostic\":\"" + escape(d.diagnostic, 4095) + "\"}";
    debug_server_send_line(s.c_str());
}

// The host supplies a complete JSON object, and its members are merged into the reply instead of
// being nested.
void cmd_dynres(int id, const char*) {
    char buf[2048] = "";
    const int n = debug_host_dynres_status_json(buf, sizeof buf);
    // The last byte is set to NUL so that the conversion to a string stops inside the buffer
    // however much the host wrote.
    buf[sizeof buf - 1] = '\0';
    std::string body = n > 0 ? buf : "";
    // Only the outer braces are removed: a host text {"a":1} ends up as {"id":7,"ok":true,"a":1}.
    // The text {} becomes empty, and then no comma is added, since a trailing one would be invalid
    // JSON.
    if (body.size() >= 2 && body.front() == '{' && body.back() == '}') body = body.substr(1, body.size() - 2);
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    if (!body.empty()) s += "," + body;
    s += "}";
    debug_server_send_line(s.c_str());
}

// Holds the dynamic resolution at a given scale, or gives control back for scale 0. The forced
// field tells the two cases apart, and level is what the host returned.
void cmd_dynres_force(int id, const char* line) {
    long long scale;
    if (!json_get_int(line, "scale", &scale) || scale < 0) return send_error(id, "need scale (0 releases)");
    // The value is capped at the largest int before the cast, so a huge request stays a large
    // scale and does not wrap to a negative one.
    const int level = debug_host_dynres_force(static_cast<int>(std::min(scale, 0x7FFFFFFFll)));
    if (level < 0) return send_error(id, "dynamic resolution is not on");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"level\":%d,\"forced\":%d}", id, level, scale != 0 ? 1 : 0);
}

// Walks the internal scale through a list such as "2,4,1" and checks after each step that the VRAM
// hash is unchanged, since a change of scale should not alter the native picture. The scale found
// at the start is set again at the end.
void cmd_dynres_check(int id, const char* line) {
    char seq[256];
    if (!json_get_str(line, "seq", seq, sizeof seq) || !seq[0]) return send_error(id, "need seq");
    GlDynresStats st{};
    gl_renderer_dynres_stats(&st);
    if (st.ceiling <= 1) return send_error(id, "runtime scale steps are not available");
    // The level is saved before the first step because st is overwritten inside the loop.
    const int start = st.level;
    const uint64_t hash0 = vram_hash();
    int mismatches = 0;
    std::string steps = "[";
    bool first = true;
    // strtok cuts the commas out of seq in place and keeps its position in hidden state, so
    // nothing called in this loop may use strtok as well. Text that is not a number becomes a step
    // to 0, and the loop ends once the step list reaches 3936 characters.
    for (char* tok = std::strtok(seq, ","); tok && steps.size() < 3936; tok = std::strtok(nullptr, ",")) {
        const int to = static_cast<int>(std::strtol(tok, nullptr, 10));
        const int ok = gl_renderer_step_internal_scale_now(to) ? 1 : 0;
        // The statistics are read again after the step, so level and the times belong to that
        // step. A refused step is still hashed and listed, with ok 0.
        gl_renderer_dynres_stats(&st);
        const int same = vram_hash() == hash0 ? 1 : 0;
        if (!same) ++mismatches;
        // ms is the sum of four phase times of the last change, and rects is a constant 0.
        addf(steps, "%s{\"to\":%d,\"ok\":%d,\"level\":%d,\"same\":%d,\"ms\":%.3f,\"rects\":%d}", first ? "" : ",", to, ok,
             st.level, same, st.last_prep_ms + st.last_seed_ms + st.last_rects_ms + st.last_wide_ms, 0);
        first = false;
    }
    steps += "]";
    gl_renderer_step_internal_scale_now(start);
    // Returning to the start level is checked as well, so mismatches can be one higher than the
    // number of steps with same 0. The restored field holds that start level and is not a success
    // flag.
    if (vram_hash() != hash0) ++mismatches;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"hash0\":\"%016llx\",\"mismatches\":%d,\"restored\":%d,\"steps\":%s}",
                          id, ull(hash0), mismatches, start, steps.c_str());
}

void cmd_gpu_opcodes(int id, const char*) {
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"opcodes\":{";
    bool first = true;
    // The size test can end the list early. An item takes up to 18 characters, so 256 opcodes with
    // ten-digit counts would need about 4608, more than the 4064 at which the loop stops.
    for (uint32_t op = 0; op < 256 && s.size() < 4064; ++op) {
        const uint32_t n = gpu_get_opcode_count(op);
        if (!n) continue;
        addf(s, "%s\"0x%02X\":%u", first ? "" : ",", op, n);
        // The separator depends on this flag and not on op, because opcodes with a zero count are
        // skipped and the first one printed may be any.
        first = false;
    }
    s += "}}";
    debug_server_send_line(s.c_str());
}

// Describes the ring without copying entries; the frame span tells which frame numbers are worth
// passing to cmd_gpu_frame_dump.
void cmd_gpu_ring_stats(int id, const char*) {
    uint32_t lo = 0, hi = 0;
    gpu_gp0_ring_frame_span(&lo, &hi);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":%llu,\"capacity\":%u,\"max_words\":%u,\"oldest_frame\":%u,\"newest_frame\":%u}", id,
        ull(gpu_gp0_ring_total()), gpu_gp0_ring_capacity(),
        static_cast<unsigned>(gpu_gp0_ring_max_words()), lo, hi);
}

// Lists the GP0 commands of one frame. Entries are copied out of the ring first and formatted
// afterwards, and both buffers are obtained inside try blocks so that a shortage of memory becomes
// an error reply.
void cmd_gpu_frame_dump(int id, const char* line) {
    long long frame;
    if (!json_get_int(line, "frame", &frame) || frame < 0) return send_error(id, "missing frame");
    const long long count = std::clamp(json_get_int_or(line, "count", 8192), 1ll, 65536ll);
    std::vector<Gp0RingEntry> entries;
    std::string s;
    try {
        // At 104 bytes per entry the largest request, 65536, takes about 6.5 MiB.
        entries.resize(static_cast<size_t>(count));
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    // The clamp turns a negative result into an empty list and keeps n within the entries vector.
    const int n = std::clamp(
        gpu_gp0_ring_dump_frame(static_cast<uint32_t>(frame), entries.data(), static_cast<int>(count)), 0,
        static_cast<int>(count));
    try {
        s.reserve(static_cast<size_t>(n) * 400 + 256);
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    // The text budget is 400 characters per entry: 10 entries allow 4000, with 4256 reserved. No
    // new entry starts beyond the budget, while count still gives n, so a shorter list shows that
    // it was cut.
    const size_t limit = static_cast<size_t>(n) * 400;
    addf(s, "{\"id\":%d,\"ok\":true,\"frame\":%u,\"count\":%d,\"max_words\":%u,\"entries\":[", id,
         static_cast<uint32_t>(frame), n, static_cast<unsigned>(gpu_gp0_ring_max_words()));
    for (int i = 0; i < n && s.size() < limit; ++i) {
        const Gp0RingEntry& e = entries[static_cast<size_t>(i)];
        addf(s,
             "%s{\"seq\":%u,\"op\":\"0x%02X\",\"n\":%u,\"src\":\"0x%08X\",\"ot\":%u,\"pc\":\"0x%08X\",\"func\":\"0x%08X\","
             "\"ra\":\"0x%08X\",\"w\":[",
             i ? "," : "", e.seq, e.op, e.n, e.src, e.ot, e.pc, e.func, e.ra);
        // n may exceed the 12 words an entry can store, so the loop stops at 12 while the n field
        // keeps the full number. The extra 224 characters let an entry begun near the limit finish
        // most of its words, and its brackets are closed in any case.
        for (int k = 0; k < std::min<int>(e.n, 12) && s.size() < limit + 224; ++k)
            addf(s, "%s\"0x%08X\"", k ? "," : "", e.words[k]);
        s += "]";
        // Only op 0x80 entries print csp and bld. The bld list ends at the first zero, so two
        // values followed by a zero print as two items.
        if (e.op == 0x80) {
            addf(s, ",\"csp\":\"0x%08X\",\"bld\":[", e.csp);
            for (int k = 0; k < 6 && e.bld[k]; ++k) addf(s, "%s\"0x%08X\"", k ? "," : "", e.bld[k]);
            s += "]";
        }
        s += "}";
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Joins three lookups for each upload by its index: the rectangle and data, the calling registers
// with ten stack words, and the source registers with the frame.
void cmd_a0_history(int id, const char*) {
    const int n = gpu_get_a0_count();
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"count\":%d,\"uploads\":[", id, n);
    for (int i = 0; i < n && s.size() < 65036; ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        uint32_t fw0 = 0, fw1 = 0, words = 0, func = 0, sp = 0, ra = 0, s1 = 0, s2 = 0, a0 = 0, a1 = 0, frame = 0;
        uint32_t stk[10] = {};
        // This lookup decides whether the entry exists. The results of the next two are not
        // checked, so their outputs start at zero and print as 0 when left unfilled.
        if (!gpu_get_a0_history(i, &x, &y, &w, &h, &fw0, &fw1, &words)) continue;
        gpu_get_a0_extra(i, &func, &sp, &ra, &s1, stk);
        gpu_get_a0_src(i, &s2, &a0, &a1, &frame);
        addf(s,
             "%s{\"i\":%d,\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"fw0\":\"0x%08X\",\"fw1\":\"0x%08X\",\"words\":%d,"
             "\"func\":\"0x%08X\",\"sp\":\"0x%08X\",\"ra\":\"0x%08X\",\"s1\":\"0x%08X\",\"s2\":\"0x%08X\",\"a0\":\"0x%08X\","
             "\"a1\":\"0x%08X\",\"frame\":%u,\"stk\":[",
             i ? "," : "", i, x, y, w, h, fw0, fw1, static_cast<int>(words), func, sp, ra, s1, s2, a0, a1, frame);
        for (int k = 0; k < 10; ++k) addf(s, "%s\"0x%08X\"", k ? "," : "", stk[k]);
        s += "]}";
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

// The counterpart for transfers out of VRAM. The frame number comes from a separate getter with
// the same index, and the size limit is tested before each entry, so an entry once begun is
// written whole.
void cmd_c0_history(int id, const char*) {
    const int n = gpu_get_c0_count();
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"count\":%d,\"total\":%llu,\"reads\":[", id, n,
         ull(gpu_get_c0_total()));
    for (int i = 0; i < n && s.size() < 65236; ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        uint32_t func = 0, sp = 0, s1 = 0, fw0 = 0, fw1 = 0, reads = 0;
        if (!gpu_get_c0_history(i, &x, &y, &w, &h, &func, &sp, &s1, &fw0, &fw1, &reads)) continue;
        addf(s,
             "%s{\"i\":%d,\"frame\":%u,\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"func\":\"0x%08X\",\"sp\":\"0x%08X\","
             "\"s1\":\"0x%08X\",\"fw0\":\"0x%08X\",\"fw1\":\"0x%08X\",\"reads\":%d}",
             i ? "," : "", i, gpu_get_c0_frame(i), x, y, w, h, func, sp, s1, fw0, fw1,
             static_cast<int>(reads));
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Only arms the capture; the ok does not mean that quads have been caught. cmd_get_quads fetches
// whatever has been collected by the time it is called.
void cmd_capture_quads(int id, const char*) {
    gpu_arm_shaded_quad_capture();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id);
}

void cmd_get_quads(int id, const char*) {
    const uint8_t* buf = nullptr;
    // The count is held between 0 and 32, so at most 32 * 48 = 1536 bytes of the capture are read.
    const int n = std::clamp(gpu_get_shaded_quad_capture(&buf), 0, 32);
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"count\":%d,\"quads\":[", id, n);
    for (int i = 0; buf && i < n && s.size() < 7936; ++i) {
        int32_t v[8];
        uint32_t c[4];
        // A captured quad takes 48 bytes: eight 32-bit coordinates, then four 32-bit colours from
        // byte 32. Quad 2 starts at byte 96 and its colours at 128. memcpy is used because a byte
        // pointer does not promise the alignment an int32_t needs.
        std::memcpy(v, buf + 48 * i, sizeof v);
        std::memcpy(c, buf + 48 * i + 32, sizeof c);
        addf(s, "%s{\"v\":[%d,%d,%d,%d,%d,%d,%d,%d],\"c\":[\"0x%06X\",\"0x%06X\",\"0x%06X\",\"0x%06X\"]}", i ? "," : "",
             v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], c[0] & 0xFFFFFFu, c[1] & 0xFFFFFFu, c[2] & 0xFFFFFFu,
             c[3] & 0xFFFFFFu);
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Prints the two GTE register files, 32 control and 32 data registers, as raw words. They are read
// straight from the CPU state, so the pointer is checked first and a missing CPU gives an error
// reply.
void cmd_gte_state(int id, const char*) {
    const CPUState* cpu = debug_cpu_ptr;
    if (!cpu) return send_error(id, "no cpu");
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"gte_exec\":%llu,\"gte_ctrl\":[", id, ull(gte_get_exec_count()));
    for (int i = 0; i < 32; ++i) addf(s, "%s\"0x%08X\"", i ? "," : "", cpu->gte_ctrl[i]);
    s += "],\"gte_data\":[";
    for (int i = 0; i < 32; ++i) addf(s, "%s\"0x%08X\"", i ? "," : "", cpu->gte_data[i]);
    s += "]}";
    debug_server_send_line(s.c_str());
}

// The count reaches the dump only as buffer room, 720 bytes per entry plus 256: the default 64
// gives 46336 bytes, and the maximum of 4096 gives 2949376, which still fits the int that gte_dump
// passes on.
void cmd_gte_ring_dump(int id, const char* line) {
    const long long count = std::clamp(json_get_int_or(line, "count", 64), 1ll, 4096ll);
    char head[64];
    std::snprintf(head, sizeof head, ",\"total\":%llu", ull(gte_rtp_ring_total()));
    gte_dump(id, head, gte_rtp_ring_dump_json, static_cast<size_t>(count) * 720 + 256);
}

void cmd_gte_intpl_dump(int id, const char* line) {
    const long long count = std::clamp(json_get_int_or(line, "count", 64), 1ll, 512ll);
    const long long offset = std::max(0ll, json_get_int_or(line, "offset", 0));
    char head[96];
    std::snprintf(head, sizeof head, ",\"total\":%llu,\"offset\":%d", ull(gte_intpl_ring_total()),
                  static_cast<int>(std::min(offset, 0x7FFFFFFFll)));
    // The offset follows the emitted count in this reply.
    std::vector<char> buf;
    try {
        // With 420 bytes per entry, 64 entries get 27136 bytes. The zero fill keeps the text
        // terminated when the dump writes nothing.
        buf.assign(static_cast<size_t>(count) * 420 + 256, '\0');
    } catch (...) {
        return send_error(id, "oom");
    }
    const int emitted = gte_intpl_ring_dump_json(buf.data(), static_cast<int>(buf.size()));
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"emitted\":%d,\"offset\":%d,\"entries\":[", id,
         ull(gte_intpl_ring_total()), std::max(emitted, 0), static_cast<int>(std::min(offset, 0x7FFFFFFFll)));
    s += buf.data();
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Reports statistics per frame under the key "frames", which is why it builds its own reply:
// gte_dump always names its list "entries".
void cmd_gte_frame_stats(int id, const char* line) {
    const long long frames = std::clamp(json_get_int_or(line, "frames", 120), 1ll, 512ll);
    std::vector<char> buf;
    try {
        // A frame gets 96 bytes, so the default 120 frames give 120 * 96 + 256 = 11776 bytes.
        buf.assign(static_cast<size_t>(frames) * 96 + 256, '\0');
    } catch (...) {
        return send_error(id, "oom");
    }
    const int emitted = gte_fstat_dump_json(buf.data(), static_cast<int>(buf.size()));
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"emitted\":%d,\"frames\":[", id, std::max(emitted, 0));
    s += buf.data();
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Follows the same steps as the frame statistics, with a lower cap of 256 entries and the running
// total under its own key, latch_total.
void cmd_gte_latch_dump(int id, const char* line) {
    const long long count = std::clamp(json_get_int_or(line, "count", 64), 1ll, 256ll);
    std::vector<char> buf;
    try {
        buf.assign(static_cast<size_t>(count) * 720 + 256, '\0');
    } catch (...) {
        return send_error(id, "oom");
    }
    const int emitted = gte_latch_dump_json(buf.data(), static_cast<int>(buf.size()));
    std::string s;
    // The total is read after the dump has run, whereas cmd_gte_ring_dump reads its total before.
    addf(s, "{\"id\":%d,\"ok\":true,\"latch_total\":%llu,\"emitted\":%d,\"entries\":[", id, ull(gte_latch_total()),
         std::max(emitted, 0));
    s += buf.data();
    s += "]}";
    debug_server_send_line(s.c_str());
}
