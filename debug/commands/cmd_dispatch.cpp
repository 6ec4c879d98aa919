// Debug commands over guest code dispatch (static hits, unknown targets, segment
// misses), the function entry/exit tracer's filter and rings, the card-manager trace and
// the event ring. The entry/exit recording, the dispatch log and the card-manager trace
// are not kept by this system: their commands answer totals of 0 and empty lists.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/event_ring.h"
#include "debug/server/neighbours.h"
#include "debug/server/server_switches.h"
#include "debug/commands/trace_hooks.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/dispatch/dispatch.h"
#include "trace/hooks.h"

namespace {

// Appears only as the capacity figure in the fn_stats reply; no storage is sized by it.
constexpr unsigned long long kFnRingCapacity = 262144;
// Set when the server's start-up has prepared the function rings (nothing records into
// them in this system, so they hold no memory).
bool s_fn_rings_ready = false;

void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Each call can add at most 511 characters, since longer text is cut to the buffer. Keep one list
// entry per call below that, or its JSON loses its end.
void addf(std::string& s, const char* format, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// uint64_t is unsigned long on some platforms, while %llu needs unsigned long long; the format
// check on addf would complain without this cast.
unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }

// An unsigned 64-bit string field with base prefix (bare digits are decimal).
uint64_t u64_field(const char* line, const char* key) {
    char text[32];
    // A missing field and an empty one both give 0, so callers can't tell them from an explicit 0.
    if (!json_get_str(line, key, text, sizeof text) || !text[0]) return 0;
    // Base 0 lets the prefix decide: "0x10" is 16, "10" is 10, and a leading zero means octal, so
    // "010" is 8.
    return std::strtoull(text, nullptr, 0);
}

// Shared by the entry and exit dumps. Only seq_lo comes from the request and is echoed back; the
// other figures are constants.
void fn_dump(int id, const char* line) {
    if (!s_fn_rings_ready) return send_error(id, "not initialized");
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":0,\"oldest\":0,\"seq_lo\":%llu,\"seq_hi\":0,\"entries\":[],\"emitted\":0}", id,
        ull(u64_field(line, "seq_lo")));
}

}  // namespace

// Must run before the entry and exit dump or tail commands, which answer "not initialized" until
// then. Nothing here clears the flag again.
void fn_rings_allocate() { s_fn_rings_ready = true; }

void cmd_dispatch_stats(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"static_hits\":%llu,\"miss_total\":%llu,\"miss_unique\":%d,\"segment_miss_total\":%llu,"
        "\"segment_miss_unique\":%u}",
        id, ull(g_dispatch_static_hits), ull(crash_trace_unknown_seq_get()),
        static_cast<int>(unknown_dispatch_unique_count()), ull(psx_segment_miss_total()), psx_segment_miss_unique());
}

// Has two reply shapes: without a positive `tail` it sends a summary of up to 200 addresses with
// their counts, otherwise the latest single misses from oldest to newest.
void cmd_segment_misses(int id, const char* line) {
    const long long tail = json_get_int_or(line, "tail", 0);
    const uint64_t total = psx_segment_miss_total();
    std::string s;
    try {
        // Reserving the whole reply up front turns a lack of memory into an error answer before
        // any text is built. The loops below stop adding entries shortly before this size.
        s.reserve(524288);
    } catch (...) {
        return send_error(id, "oom");
    }
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"unique\":%u,", id, ull(total), psx_segment_miss_unique());
    if (tail <= 0) {
        std::vector<u32> addrs(200), homes(200), kinds(200);
        std::vector<u64> counts(200);
        // The four arrays hold 200 elements each, matching the limit passed in, and the result is
        // capped again so the loop stays inside them.
        const u32 n = std::min<u32>(psx_segment_miss_summary(addrs.data(), homes.data(), counts.data(), kinds.data(), 200),
                                    200);
        s += "\"summary\":[";
        for (u32 i = 0; i < n && s.size() < 524176; ++i)
            addf(s, "%s{\"pc\":\"0x%08X\",\"home\":\"0x%08X\",\"count\":%llu,\"kind\":\"%s\"}", i ? "," : "", addrs[i],
                 homes[i], ull(counts[i]), psx_segment_miss_kind_name(kinds[i]));
    } else {
        // At most 4096 misses are listed, and never more than exist, so total - n can't wrap. Tail
        // 5000 with total 10000 lists 5904 to 9999.
        const uint64_t n = std::min<uint64_t>({static_cast<uint64_t>(tail), total, 4096});
        // This echoes the requested tail, capped to fit an int, and not the number of entries that
        // follow.
        addf(s, "\"tail\":%d,\"entries\":[", static_cast<int>(std::min<long long>(tail, 0x7FFFFFFF)));
        for (uint64_t k = total - n; k < total && s.size() < 524128; ++k) {
            PsxSegmentMiss m{};
            psx_segment_miss_get(&m, static_cast<u32>(k));
            addf(s, "%s{\"seq\":%llu,\"pc\":\"0x%08X\",\"home\":\"0x%08X\",\"ra\":\"0x%08X\",\"sp\":\"0x%08X\",\"frame\":%u,"
                    "\"kind\":\"%s\"}",
                 k == total - n ? "" : ",", ull(m.seq), m.addr, m.home, m.ra, m.sp, m.frame,
                 psx_segment_miss_kind_name(m.kind));
        }
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_dispatch_check(int id, const char* line) {
    // The buffer starts empty, so a request without `addr` is answered for address 0.
    char text[32] = "";
    json_get_str(line, "addr", text, sizeof text);
    // Parsed as 64 bits and then cut to the low 32: "0x180010000" is reported as 0x80010000.
    const uint32_t addr = static_cast<uint32_t>(std::strtoull(text, nullptr, 0));
    // Without a dispatch log no address is found, 0 included.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"addr\":\"0x%08X\",\"found\":false,\"total\":0}", id, addr);
}

void cmd_dispatch_tail(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":0,\"count\":0,\"addrs\":[]}", id);
}

void cmd_card_mgr_trace(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":0,\"oldest\":0,\"entries\":[]}", id);
}

void cmd_card_mgr_clear(int id, const char*) { debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id); }

// Each bound is optional and a missing one keeps its earlier value. The filter is switched on in
// every case, even when neither bound is given.
void cmd_fn_filter(int id, const char* line) {
    ServerSwitchState& st = server_switches();
    // Left unset on purpose: it is read only after json_get_hex has reported success.
    uint32_t v;
    if (json_get_hex(line, "lo", &v)) st.fn_filter_lo = v;
    if (json_get_hex(line, "hi", &v)) st.fn_filter_hi = v;
    st.fn_filter_active = 1;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\",\"active\":%d}", id,
                          st.fn_filter_lo, st.fn_filter_hi, st.fn_filter_active);
}

void cmd_fn_disable(int id, const char*) {
    // Only the flag is cleared. The bounds stay, so a later fn_filter request without bounds
    // brings the same range back.
    server_switches().fn_filter_active = 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"active\":0}", id);
}

void cmd_fn_clear(int id, const char*) { debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id); }

// The filter bounds and its flag are live values from the shared switch state. This command
// answers even before the rings are prepared.
void cmd_fn_stats(int id, const char*) {
    const ServerSwitchState& st = server_switches();
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"entry_total\":0,\"exit_total\":0,\"stack_top\":0,\"unmatched_returns\":0,"
        "\"stack_overflows\":0,\"tail_calls\":0,\"entry_capacity\":%llu,\"exit_capacity\":%llu,\"filter_lo\":\"0x%08X\","
        "\"filter_hi\":\"0x%08X\",\"active\":%d,\"direct_seen\":0,\"direct_no_cpu\":0,\"direct_filtered\":0}",
        id, kFnRingCapacity, kFnRingCapacity, st.fn_filter_lo, st.fn_filter_hi, st.fn_filter_active);
}

void cmd_fn_entry_dump(int id, const char* line) { fn_dump(id, line); }

void cmd_fn_entry_tail(int id, const char*) {
    if (!s_fn_rings_ready) return send_error(id, "not initialized");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":0,\"entries\":[],\"emitted\":0}", id);
}

void cmd_fn_exit_dump(int id, const char* line) { fn_dump(id, line); }

// Writes the ring to a file in steps: check the name, open, stream, then commit. Success is
// reported only after the commit, and a failed dump abandons the file instead.
void cmd_event_ring_dump(int id, const char* line) {
    char path[256];
    if (!json_get_str(line, "path", path, sizeof path)) std::snprintf(path, sizeof path, "%s", "event_ring.json");
    // The name comes from the request, so it has to pass this check before anything is opened.
    if (!debug_bare_name_ok(path)) return send_error(id, kBareNameError);
    DebugOutFile* f = debug_out_open(path);
    if (!f) return send_error(id, "event_ring file open failed");
    const int n = event_ring_dump_stream(debug_out_stream(f));
    // A negative result means the dump failed. The handle must then go to abandon and not to
    // commit, and it isn't used afterwards.
    if (n < 0) {
        debug_out_abandon(f);
        return send_error(id, "event_ring file open failed");
    }
    if (!debug_out_commit(f)) return send_error(id, "event_ring file open failed");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"file\":\"%s\",\"entries\":%d}", id, path, n);
}

void cmd_event_ring_tail(int id, const char* line) {
    const long long n = std::clamp(json_get_int_or(line, "n", 64), 1ll, 4000ll);
    std::vector<char> buf;
    try {
        // Allows 256 bytes per event plus 512 for the rest: the default of 64 events takes 16896
        // bytes and the maximum of 4000 takes 1024512.
        buf.assign(static_cast<size_t>(n) * 256 + 512, '\0');
    } catch (...) {
        return send_error(id, "alloc failed");
    }
    const int len = event_ring_dump_json(buf.data(), buf.size(), static_cast<int>(n));
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"ring\":";
    // The returned length is clamped to the buffer before it is used, so neither a negative nor an
    // oversized value can make append read outside it.
    s.append(buf.data(), static_cast<size_t>(std::clamp(len, 0, static_cast<int>(buf.size()) - 1)));
    s += "}";
    debug_server_send_line(s.c_str());
}

void cmd_event_ring_clear(int id, const char*) {
    event_ring_clear();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"cleared\":true}", id);
}
