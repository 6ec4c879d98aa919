// Debug commands over the mod runtime's counters, the resident file packs, the netplay
// entry points and the launch timing ring, and over the presentation side: the capture
// mark, the presented-image ring, the render thread and frame generation.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/frame_services.h"
#include "debug/commands/host_diag_services.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "debug/server/present_image_ring.h"
#include "debug/commands/rings.h"
#include "trace/debug_host_view.h"
#include "gpu/gpu_diagnostics.h"
#include "mods/psx_mod.h"
#include "mods/resident/psx_resident.h"
#include "renderer/framegen/fg_settings.h"
#include "renderer/thread/rt_start.h"

namespace {

// Reports counters, rings and renderer state as JSON, and saves a presented image as a PNG file.
// Most handlers copy a snapshot into local storage, open the reply with head, append numbers with
// addf and free text with escape, and send the string once. Reports of unknown length go through
// grow_report, which repeats the call with larger buffers. Handlers that read the display ring or
// the presented-image ring call acquire first, because those rings are shared with the render
// thread. The two renderer commands differ only in the formatter and the fallback they hand to
// send_renderer_keys.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // At most 1023 characters of a piece are kept, so text that may be longer is appended to the
    // string directly.
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// The object is left open: the caller adds its keys, each with a leading comma, and the closing
// brace.
std::string head(int id) { return "{\"id\":" + std::to_string(id) + ",\"ok\":true"; }

// A JSON string body: quote and backslash escaped, control characters as \u00XX, cut
// at a whole character or escape within `limit` bytes.
std::string escape(const char* text, size_t limit) { return debug_json::escape_control_hex(text, limit); }

// A mod counter's name: control characters, quotes and backslashes dropped, at most 94
// characters.
std::string counter_name(const char* name) {
    std::string out;
    // A null name gives an empty string. The limit counts the characters kept, not those dropped.
    for (const char* p = name; p && *p && out.size() < 94; ++p) {
        // Without the unsigned type, bytes from 0x80 up could be negative and would be dropped as
        // control characters.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') continue;
        out += static_cast<char>(c);
    }
    return out;
}

// Asks a report writer with growing buffers; the text, or an error.
template <typename Write>
const char* grow_report(const size_t* sizes, size_t count, Write write, std::string* text, const char* too_large) {
    // The sizes must rise. A writer that returns 0 is taken to have lacked room and is called
    // again with a fresh, zeroed buffer of the next size. The result is null on success, otherwise
    // the error text for the client.
    for (size_t i = 0; i < count; ++i) {
        std::vector<char> buf;
        try {
            buf.assign(sizes[i], '\0');
        } catch (...) {
            return too_large;
        }
        if (write(buf.data(), buf.size())) {
            // assign reads up to the first zero byte, so the end is forced in case the writer used
            // the whole buffer.
            buf.back() = '\0';
            try {
                text->assign(buf.data());
            } catch (...) {
                return "alloc failed";
            }
            return nullptr;
        }
    }
    return too_large;
}

// The render thread is held while the presentation rings are read.
void acquire(const char* name) {
    gl_renderer_render_thread_sync(name);
}

// Size is deduced from the formatter, so functions that declare their length parameter with
// different types can share this code. The formatter writes bare keys without braces, as the
// comma, the head and the closing brace are added here.
template <typename Size>
void send_renderer_keys(int id, int (*format)(char*, Size), const char* fallback) {
    char buf[4096] = "";
    int n = format(buf, sizeof buf);
    // The result may be the length wanted and not the length written. A value of 5000 becomes
    // 4095, so the append below stays inside the buffer.
    if (n >= static_cast<int>(sizeof buf)) n = sizeof buf - 1;
    std::string s = head(id) + ",";
    // Zero or a negative result means there is no text, and the fallback key keeps the JSON valid
    // after the comma.
    if (n > 0) s.append(buf, static_cast<size_t>(n));
    else s += fallback;
    s += '}';
    debug_server_send_line(s.c_str());
}

}  // namespace

void cmd_mod_counters(int id, const char*) {
    constexpr int kMax = 128;
    const char* names[kMax] = {};
    uint64_t values[kMax] = {}, stamps[kMax] = {}, overflow = 0;
    // The array receives pointers, not copies of the names, so the strings have to stay valid
    // until the reply is built.
    int n = psx_mod_counters_snapshot(names, values, stamps, kMax, &overflow);
    // Keeps the loop within the arrays even if the returned number is negative or above 128.
    n = std::clamp(n, 0, kMax);
    std::string s;
    try {
        s.reserve(static_cast<size_t>(n) * 160 + 256);
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    s = head(id);
    addf(s, ",\"frame\":%llu,\"counters\":[", static_cast<unsigned long long>(debug_frame_count()));
    for (int i = 0; i < n; ++i)
        addf(s, "%s{\"name\":\"%s\",\"count\":%llu,\"last_frame\":%llu}", i ? "," : "",
             counter_name(names[i]).c_str(), static_cast<unsigned long long>(values[i]),
             static_cast<unsigned long long>(stamps[i]));
    addf(s, "],\"overflow\":%llu}", static_cast<unsigned long long>(overflow));
    debug_server_send_line(s.c_str());
}

void cmd_host_launch_timings(int id, const char* line) {
    // Zero and negative counts are raised to 1, so the entry array has at least one element.
    const long long count = std::clamp(json_get_int_or(line, "count", 256), 1ll, 256ll);
    std::vector<QuillomarV4::HostLaunchTimingEntry> entries;
    std::string s;
    try {
        entries.resize(static_cast<size_t>(count));
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    uint64_t total = 0, overwritten = 0;
    size_t n = debug_host_launch_timing_snapshot(entries.data(), static_cast<size_t>(count), &total, &overwritten);
    // The loop must not pass the array, even if the snapshot reports more entries than it was
    // given room for.
    n = std::min(n, entries.size());
    try {
        s.reserve(n * 1536 + 512);
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    s = head(id);
    addf(s,
         ",\"clock\":\"steady_us\",\"nested_durations_overlap\":true,\"capacity\":256,\"total\":%llu,"
         "\"overwritten\":%llu,\"entries\":[",
         static_cast<unsigned long long>(total), static_cast<unsigned long long>(overwritten));
    for (size_t i = 0; i < n; ++i) {
        const QuillomarV4::HostLaunchTimingRecord& r = entries[i].record;
        // The labels are fixed-size fields that may be full and lack a final zero. Each is copied
        // whole into an array one byte longer, and that extra byte ends it.
        char package[sizeof r.package + 1], feature[sizeof r.feature + 1];
        std::memcpy(package, r.package, sizeof r.package);
        std::memcpy(feature, r.feature, sizeof r.feature);
        package[sizeof r.package] = feature[sizeof r.feature] = '\0';
        // The piece stops after a comma because the two labels are added outside addf: at up to
        // 384 bytes each they could push a single call past its limit.
        addf(s,
             "%s{\"seq\":%llu,\"scope_id\":%llu,\"parent_id\":%llu,\"stage\":\"%s\",\"start_us\":%llu,"
             "\"duration_us\":%llu,\"ok\":%u,",
             i ? "," : "", static_cast<unsigned long long>(entries[i].seq),
             static_cast<unsigned long long>(r.scope_id), static_cast<unsigned long long>(r.parent_id),
             debug_host_launch_timing_stage_name(r.stage),
             static_cast<unsigned long long>(r.start_us), static_cast<unsigned long long>(r.duration_us), r.ok);
        s += "\"package\":\"" + escape(package, 384) + "\",\"feature\":\"" + escape(feature, 384) + "\"";
        addf(s, ",\"labels_truncated\":%u}", r.labels_truncated);
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_resident_status(int id, const char*) {
    std::string text = "[]";
    {
        // Each size is four times the one before, from 4 KiB to 4 MiB. A status that does not fit
        // the last one ends in an error, not in cut JSON.
        static const size_t sizes[] = {4096, 16384, 65536, 262144, 1048576, 4194304};
        if (const char* e = grow_report(
                sizes, std::size(sizes), [](char* b, size_t n) { return psx_resident_status_json(b, n) != 0; }, &text,
                "resident status too large"))
            return send_error(id, e);
    }
    std::string s;
    try {
        s = head(id) + ",\"packs\":" + text + "}";
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    debug_server_send_line(s.c_str());
}

void cmd_resident_events(int id, const char* line) {
    long long lo = json_get_int_or(line, "frame_lo", 0), hi = json_get_int_or(line, "frame_hi", -1);
    const long long count = json_get_int_or(line, "count", 4096);
    // A count of 0 or less is refused here, not raised to a minimum as in cmd_host_launch_timings.
    if (count <= 0) return send_error(id, "count must be positive");
    if (lo < 0) lo = 0;
    // A missing or negative frame_hi means no upper limit and becomes the largest 64-bit value.
    const uint64_t last = hi < 0 ? ~0ull : static_cast<uint64_t>(hi);
    // Bounded before the cast, since a larger count would otherwise wrap to a small one.
    const uint32_t limit = static_cast<uint32_t>(std::min<long long>(count, 0xFFFFFFFFll));
    std::string text = "{\"total\":0,\"capacity\":8192,\"entries\":[]}";
    {
        static const size_t sizes[] = {65536, 262144, 1048576, 4194304, 16777216};
        if (const char* e = grow_report(
                sizes, std::size(sizes),
                [&](char* b, size_t n) {
                    return psx_resident_events_json(b, n, static_cast<uint64_t>(lo), last, limit) != 0;
                },
                &text, "resident events too large"))
            return send_error(id, e);
    }
    // The report's object is merged into the reply after `ok`.
    const size_t open = text.find('{');
    std::string s;
    try {
        s = head(id);
        // The report's opening brace is dropped and its closing brace ends the reply: {"total":3}
        // for id 1 becomes {"id":1,"ok":true,"total":3}. An empty object adds no keys, so it gets
        // just the brace and no stray comma.
        if (open != std::string::npos && text.compare(open + 1, 1, "}") != 0) s += "," + text.substr(open + 1);
        else s += "}";
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    debug_server_send_line(s.c_str());
}

void cmd_netplay_status(int id, const char*) {
    // Both texts start as off, which is what the reply shows if the calls below leave them
    // untouched.
    char arch[64] = "off", stall[64] = "off";
    uint32_t max_players = 0, players = 0, tick = 0, lead = 0;
    debug_host_netplay_diag_snapshot(arch, sizeof arch, &max_players, &players);
    debug_host_netplay_admit_wait_info(stall, sizeof stall, &tick, &lead);
    // escape needs ended strings, so the last byte of each is set whatever the calls wrote.
    arch[sizeof arch - 1] = stall[sizeof stall - 1] = '\0';
    std::string s = head(id);
    addf(s, ",\"active\":%d,\"host\":%d,\"rollback\":%d,", debug_host_netplay_active(),
         debug_host_netplay_is_host(), debug_host_netplay_rollback_mode());
    s += "\"architecture\":\"" + escape(arch, 63) + "\"";
    addf(s, ",\"max_players\":%d,\"players\":%d,\"tick\":%u,\"resolved_through\":%u,", static_cast<int>(max_players),
         static_cast<int>(players), tick,
         static_cast<unsigned>(debug_host_netplay_resolved_through()));
    s += "\"stall\":\"" + escape(stall, 63) + "\"";
    // The desync tick and the two state hashes have no source in this system.
    addf(s, ",\"remote_lead\":%d,\"desync\":%d,\"desync_tick\":0,\"local_hash\":0,\"remote_hash\":0}",
         static_cast<int>(lead), debug_host_netplay_input_desync());
    debug_server_send_line(s.c_str());
}

void cmd_capture_mark(int id, const char* line) {
    char op[16] = "status";
    // The result is not tested, so a request without op depends on the buffer keeping its initial
    // status.
    json_get_str(line, "op", op, sizeof op);
    // Marking and releasing happen before anything is read, so the one reply shared by the three
    // operations shows the state after the change.
    if (std::strcmp(op, "mark") == 0) debug_server_capture_mark();
    else if (std::strcmp(op, "release") == 0) debug_server_capture_release();
    else if (std::strcmp(op, "status") != 0) return send_error(id, "op must be status|mark|release");
    uint32_t gp0_lo = 0, gp0_hi = 0;
    gpu_gp0_ring_frame_span(&gp0_lo, &gp0_hi);
    // This has to come before the scan, which reads the ring entries in place.
    acquire("display_ring");
    uint32_t lo = 0, hi = 0;
    bool any = false;
    if (const DisplayRingEntry* ring = display_ring()) {
        // The slots are not assumed to be in frame order, so all valid ones are compared. The
        // first valid one sets both ends; otherwise lo would stay 0. Frames 120, 118 and 121 give
        // 118 and 121, and a ring with no valid slot reports 0 and 0.
        for (uint32_t i = 0; i < kDisplayRingSize; ++i) {
            if (!ring[i].valid) continue;
            if (!any || ring[i].frame < lo) lo = ring[i].frame;
            if (!any || ring[i].frame > hi) hi = ring[i].frame;
            any = true;
        }
    }
    std::string s = head(id);
    addf(s, ",\"frozen\":%d,\"mark_frame\":%llu,\"count\":%llu,", capture_frozen() ? 1 : 0,
         static_cast<unsigned long long>(capture_mark_frame()), static_cast<unsigned long long>(capture_mark_count()));
    s += "\"wide_path\":\"" + escape(capture_wide_path(), 511) + "\"";
    addf(s, ",\"wide_ok\":%d,\"display_ring\":[%u,%u],\"gp0_ring\":[%u,%u],\"frame\":%llu}", capture_wide_ok(), lo, hi,
         gp0_lo, gp0_hi, static_cast<unsigned long long>(debug_frame_count()));
    debug_server_send_line(s.c_str());
}

void cmd_present_image_ring_stats(int id, const char*) {
    acquire("present_image_ring");
    uint32_t lo = 0, hi = 0, n = 0, slo = 0, shi = 0;
    // Both spans are reported because cmd_present_image_ring_get accepts either a frame or a
    // sequence number.
    present_image_ring_span(&lo, &hi, &n);
    present_image_ring_sequence_span(&slo, &shi);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"oldest\":%u,\"newest\":%u,\"count\":%d,\"oldest_sequence\":%u,\"newest_sequence\":%u,"
        "\"frozen\":%d,\"capacity\":%d,\"height\":%d}",
        id, lo, hi, static_cast<int>(n), slo, shi, present_image_ring_frozen(), static_cast<int>(kPresentRingSlots),
        kPresentThumbHeight);
}

void cmd_present_image_ring_get(int id, const char* line) {
    // Here -1 stands for an absent key, so frame 0 and sequence 0 can both be asked for.
    const long long frame = json_get_int_or(line, "frame", -1), sequence = json_get_int_or(line, "sequence", -1);
    char path[512];
    if ((frame < 0 && sequence < 0) || !json_get_str(line, "path", path, sizeof path))
        return send_error(id, "need frame or sequence and path");
    if (!debug_bare_name_ok(path)) return send_error(id, kBareNameError);
    acquire("present_image_ring");
    uint8_t* rgb = nullptr;
    int w = 0, h = 0;
    // Holds the frame asked for. In a lookup by sequence the ring gets its address as well and can
    // store the image's own frame, which the reply then reports.
    int32_t got = static_cast<int32_t>(frame < 0 ? 0 : std::min<long long>(frame, 0x7FFFFFFF));
    // The sequence decides when both numbers are given. One above 32 bits is refused before the
    // cast, because it could otherwise wrap round to a different image.
    const int found = sequence >= 0 ? (sequence <= 0xFFFFFFFFll &&
                                       present_image_ring_get_sequence_rgb(static_cast<uint32_t>(sequence), &rgb, &w,
                                                                           &h, &got))
                                    : present_image_ring_get_rgb(got, &rgb, &w, &h);
    // The pixels belong to this handler after the lookup, so they are freed on this path too; free
    // accepts a null pointer.
    if (!found || !rgb) {
        std::free(rgb);
        return send_error(id, "image not in presented-image ring");
    }
    DebugOutFile* f = debug_out_open(path);
    // A failed open gives a null f, which skips the write and ends in the same error as a failed
    // write.
    bool written = f && png_write_rgb(debug_out_stream(f), rgb, w, h);
    std::free(rgb);
    // An opened file is ended in exactly one way: abandoned after a failed write, or committed
    // after a good one. The commit can fail as well, so its result replaces the earlier one.
    if (f && !written) debug_out_abandon(f);
    if (written) written = debug_out_commit(f);
    if (!written) return send_error(id, "png write failed");
    // The sequence is the number from the request, so it reads -1 when the image was chosen by
    // frame.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%u,\"sequence\":%lld,\"width\":%d,\"height\":%d}", id,
                          static_cast<uint32_t>(got), sequence, w, h);
}

void cmd_render_thread(int id, const char*) {
    send_renderer_keys(id, gl_renderer_render_thread_json, "\"active\":0");
}

void cmd_frame_gen(int id, const char*) { send_renderer_keys(id, gl_renderer_frame_gen_json, "\"enabled\":0"); }
