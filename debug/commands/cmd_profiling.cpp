// Debug commands: execution profiles (phases, hot addresses, host samples, host stack),
// lockstep comparison, the cross-mode call probe and the core's acceleration switches
// (idle skip, VSync query emulation, CD-ROM warm route, data shards).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debug/server/commands.h"
#include "debug/server/frame_services.h"
#include "debug/server/neighbours.h"
#include "debug/commands/rings.h"
#include "debug/commands/trace_hooks.h"
#include "runtime/diagnostics/data_shards.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/diagnostics/vsync_accel.h"
#include "runtime/irq/idle_skip.h"
#include "trace/debug_host_view.h"
#include "devices/cdrom/cdrom.h"

namespace {

// Expects lo <= hi. The commands below run each numeric field through it before it sizes a buffer,
// bounds a loop or is cast to a narrower type.
long long clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

// A switch field: 0 or 1 sets it (true with the value), anything else leaves it.
bool switch_field(const char* line, const char* key, int* value) {
    // The value is left untouched on failure, so callers may pass an uninitialised int as long as
    // they read it just when this returns true. A request without the key therefore works as a
    // plain status query, and enable=2 changes nothing.
    long long v;
    if (!json_get_int(line, key, &v) || (v != 0 && v != 1)) return false;
    *value = static_cast<int>(v);
    return true;
}

// An empty total gives 0 rather than a division by zero, which would put nan into the JSON. For
// example share(25, 200) is 0.125 and prints as 0.1250.
double share(uint64_t part, uint64_t whole) { return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0.0; }

// Shared by both lockstep commands, which pass in their own pair of setters. Each part is
// optional, so a request without fields changes nothing and just reads the report.
void lockstep_window(const char* line, void (*set_window)(u32, u32), void (*set_record_only)(int)) {
    const long long lo = json_get_int_or(line, "lo", -1), hi = json_get_int_or(line, "hi", -1);
    // The default of -1 marks a missing bound. The window changes just when both bounds are given;
    // a lone lo is ignored. 0 is a valid bound.
    if (lo >= 0 && hi >= 0) set_window(static_cast<u32>(lo), static_cast<u32>(hi));
    const long long record_only = json_get_int_or(line, "record_only", -1);
    if (record_only >= 0) set_record_only(static_cast<int>(record_only));
}

}  // namespace

// ---- host sampler: not supported on this host ---------------------------------------

namespace {
// Capacity of the sample ring. host_sampler_get and the floor in cmd_host_profile both derive the
// oldest index from it, so they must keep using the same constant.
constexpr uint64_t kHostSamples = 65536;
HostSample s_host_ring[kHostSamples];
// Index the next sample would get, which is also the number of samples so far. Nothing in this
// file advances it, so it stays 0 and host_sampler_get refuses every index.
uint64_t s_host_seq = 0;
}  // namespace

void host_sampler_start() {}
int host_sampler_supported() { return 0; }
uint64_t host_sampler_seq() { return s_host_seq; }
uint64_t host_sampler_image_base() { return 0; }
// Indexes are absolute sample numbers, not ring slots. Returns 0 for an index not yet reached or
// already overwritten, and out may be null to test for presence alone.
int host_sampler_get(uint64_t index, HostSample* out) {
    // With s_host_seq at 70000 the readable range would be 4464 to 69999, and index 65536 would
    // sit in slot 0. The first half of the second test keeps the subtraction from wrapping while
    // the ring has not filled once.
    if (index >= s_host_seq || (s_host_seq > kHostSamples && index < s_host_seq - kHostSamples)) return 0;
    if (out) *out = s_host_ring[index % kHostSamples];
    return 1;
}

// ---- commands ------------------------------------------------------------------------

void cmd_phase_profile(int id, const char* line) {
    // The samples sit in 64 one-second buckets, so a window of at most 62 never visits the same
    // bucket twice.
    const long long window = clamp(json_get_int_or(line, "window", 10), 1, 62);
    const PhaseSamplerView v = phase_sampler_view();
    uint64_t samples = 0, interp = 0, native = 0, stat = 0, gpu = 0, exc = 0;
    // Starts one second back because the current second is still being filled. With now_sec at 100
    // and a window of 10, seconds 99 down to 90 are added up.
    for (long long k = 1; k <= window; ++k) {
        // Shortly after the start there are fewer past seconds than the window asks for; stopping
        // here keeps the unsigned subtraction below from wrapping.
        if (v.now_sec < static_cast<uint64_t>(k)) break;
        const uint64_t s = v.now_sec - static_cast<uint64_t>(k);
        const uint32_t b = static_cast<uint32_t>(s & 63);
        // A bucket is reused every 64 seconds: second 99 and second 35 both map to bucket 35. The
        // stored second tells whether the contents belong to the one wanted, and a stale bucket is
        // left out.
        if (v.sec[b] != s) continue;
        samples += v.total[b];
        interp += v.interp[b];
        native += v.native[b];
        stat += v.stat[b];
        gpu += v.gpu[b];
        exc += v.exc[b];
    }
    const uint64_t known = interp + native + stat + gpu;
    // Whatever the four phases do not account for is reported as other. The comparison prevents an
    // unsigned wrap should the phase counts exceed the total. Exception samples are not part of
    // the sum, so their share is reported beside the phases and the shares need not add up to 1.
    const uint64_t other = samples > known ? samples - known : 0;
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"window_s\":%d,\"samples\":%llu,\"interp_samples\":%llu,\"interp_share\":%.4f,"
        "\"native_samples\":%llu,\"native_share\":%.4f,\"static_samples\":%llu,\"static_share\":%.4f,"
        "\"gpu_samples\":%llu,\"gpu_share\":%.4f,\"other_samples\":%llu,\"other_share\":%.4f,"
        "\"exc_samples\":%llu,\"exc_share\":%.4f,\"samples_total\":%llu,\"interp_total\":%llu}",
        id, static_cast<int>(window), static_cast<unsigned long long>(samples), static_cast<unsigned long long>(interp),
        share(interp, samples), static_cast<unsigned long long>(native), share(native, samples),
        static_cast<unsigned long long>(stat), share(stat, samples), static_cast<unsigned long long>(gpu),
        share(gpu, samples), static_cast<unsigned long long>(other), share(other, samples),
        static_cast<unsigned long long>(exc), share(exc, samples), static_cast<unsigned long long>(v.samples_all),
        static_cast<unsigned long long>(v.interp_all));
}

// Walks the whole hash table once and keeps the highest counts in a small sorted array, so the
// table itself is neither sorted nor changed.
void cmd_phase_hot(int id, const char* line) {
    // The upper limit must not exceed the length of keep_addr and keep_count below.
    const long long top = clamp(json_get_int_or(line, "top", 20), 1, 64);
    char set[16] = "";
    json_get_str(line, "set", set, sizeof set);
    // Just the first letter is looked at: a set starting with s selects the static table, and a
    // missing or different set falls back to native.
    const bool is_static = set[0] == 's';
    const PhaseHotTable& t = phase_sampler_view().hot[is_static ? 1 : 0];
    uint32_t keep_addr[64];
    uint64_t keep_count[64];
    int kept = 0;
    for (uint32_t s = 0; s < kHotSlots; ++s) {
        // Address 0 marks an unused slot, so a sample at address 0 could not be listed.
        if (!t.addr[s]) continue;
        const uint64_t c = t.count[s];
        // Once the list is full, a count has to beat the current last entry to get in; on a tie
        // the earlier slot stays.
        if (kept == top && c <= keep_count[kept - 1]) continue;
        // Insertion starts at the free place behind the list or, when it is full, on the last
        // entry, which is thereby dropped. With top=2 and counts 5, 9, 7 the list goes from 5 to
        // 9, 5 and then to 9, 7.
        int at = kept < top ? kept : kept - 1;
        while (at > 0 && keep_count[at - 1] < c) {
            if (at < top) {
                keep_addr[at] = keep_addr[at - 1];
                keep_count[at] = keep_count[at - 1];
            }
            --at;
        }
        keep_addr[at] = t.addr[s];
        keep_count[at] = c;
        if (kept < top) ++kept;
    }
    char buf[4096];
    int n = std::snprintf(buf, sizeof buf,
                          "{\"id\":%d,\"ok\":true,\"set\":\"%s\",\"phase_samples_total\":%llu,\"hash_drops\":%llu,"
                          "\"top\":[",
                          id, is_static ? "static" : "native", static_cast<unsigned long long>(t.total),
                          static_cast<unsigned long long>(t.drops));
    // An entry takes at most 68 characters, so one started below 4000 still leaves room for the
    // closing brackets in the 4096 bytes. With very large counts the list may therefore end before
    // top entries.
    for (int i = 0; i < kept && n < 4000; ++i)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%s{\"addr\":\"0x%08X\",\"samples\":%llu,\"share\":%.4f}",
                           i ? "," : "", keep_addr[i], static_cast<unsigned long long>(keep_count[i]),
                           share(keep_count[i], t.total));
    if (n < static_cast<int>(sizeof buf)) std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "]}");
    debug_server_send_line(buf);
}

// Counts samples per address in the range still held by the ring, then prints the busiest
// addresses. The fields since, frames and pass narrow the selection and can be combined; leaving
// one out switches that filter off.
void cmd_host_profile(int id, const char* line) {
    const long long since = json_get_int_or(line, "since", -1);
    const long long frames = json_get_int_or(line, "frames", -1);
    const long long pass = json_get_int_or(line, "pass", -1);
    const long long top = clamp(json_get_int_or(line, "top", 60), 1, 400);
    // An entry needs at most 44 characters (a comma, brackets, 16 hex digits and 20 decimal
    // digits), so 48 for each plus 256 for the head and tail holds the full reply. Changing the
    // entry format means checking this sum again.
    const size_t size = static_cast<size_t>(top) * 48 + 256;
    char* buf = static_cast<char*>(std::malloc(size));
    if (!buf) return send_error(id, "oom");
    const uint64_t seq = host_sampler_seq();
    const uint64_t floor = seq > kHostSamples ? seq - kHostSamples : 0;
    // since is the first index to include. A value older than the ring still holds is raised to
    // the floor, so a caller that polls with the last seq it received gets just the newer samples,
    // minus those already overwritten.
    const uint64_t first = (since >= 0 && static_cast<uint64_t>(since) > floor) ? static_cast<uint64_t>(since) : floor;
    const uint64_t frame_now = debug_frame_count();
    constexpr int kBins = 4096;
    // Static storage keeps these 64 KB off the stack. Old contents do no harm because bins
    // restarts at 0 and a bin is written before it is read.
    static uint64_t bin_addr[kBins], bin_count[kBins];
    int bins = 0;
    uint64_t samples = 0, unbinned = 0;
    for (uint64_t i = first; i < seq; ++i) {
        HostSample h;
        if (!host_sampler_get(i, &h)) continue;
        // Written as an addition so that it cannot go below zero early in a run. With frames=10
        // and the current frame at 100, samples from frame 90 on are kept.
        if (frames > 0 && static_cast<uint64_t>(h.frame) + static_cast<uint64_t>(frames) < frame_now) continue;
        if (pass >= 0 && h.pass != static_cast<uint64_t>(pass)) continue;
        ++samples;
        int b = 0;
        while (b < bins && bin_addr[b] != h.address) ++b;
        if (b == bins) {
            // When all bins are taken, samples at new addresses are counted as unbinned but remain
            // in the samples total; known addresses still count normally.
            if (bins == kBins) {
                ++unbinned;
                continue;
            }
            bin_addr[bins] = h.address;
            bin_count[bins++] = 0;
        }
        ++bin_count[b];
    }
    int n = std::snprintf(buf, size,
                          "{\"id\":%d,\"ok\":true,\"supported\":%d,\"seq\":%llu,\"image_base\":\"0x%llX\",\"samples\":%llu,"
                          "\"unbinned\":%llu,\"top\":[",
                          id, host_sampler_supported(), static_cast<unsigned long long>(seq),
                          static_cast<unsigned long long>(host_sampler_image_base()),
                          static_cast<unsigned long long>(samples), static_cast<unsigned long long>(unbinned));
    // Selects the largest remaining bin on each pass and then zeroes it so that the next pass
    // finds the runner-up. This uses up the counts, so nothing after the loop may rely on them.
    // Ties go to the address seen first.
    for (long long t = 0; t < top; ++t) {
        int best = -1;
        for (int b = 0; b < bins; ++b)
            if (bin_count[b] && (best < 0 || bin_count[b] > bin_count[best])) best = b;
        if (best < 0) break;
        n += std::snprintf(buf + n, size - static_cast<size_t>(n), "%s[\"0x%llX\",%llu]", t ? "," : "",
                           static_cast<unsigned long long>(bin_addr[best]),
                           static_cast<unsigned long long>(bin_count[best]));
        bin_count[best] = 0;
    }
    std::snprintf(buf + n, size - static_cast<size_t>(n), "]}");
    debug_server_send_line(buf);
    std::free(buf);
}

void cmd_stack_profile(int id, const char*) {
    static char text[24576];
    size_t n = debug_host_stack_profile_json(text, sizeof text);
    // A result that is empty or does not fit would break the JSON around it, so a complete empty
    // profile takes its place.
    if (n == 0 || n >= sizeof text)
        std::snprintf(text, sizeof text, "{\"now\":{\"f\":0,\"kb\":0},\"max_kb\":0,\"stride\":128,\"count\":0,\"samples\":[]}");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"sp\":%s}", id, text);
}

// The text is inserted as the value of ce, so ce_profile_json has to deliver one complete JSON
// value.
void cmd_ce_profile(int id, const char*) {
    char text[512];
    ce_profile_json(text, sizeof text);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"ce\":%s}", id, text);
}

void cmd_lockstep(int id, const char* line) {
    // The window is applied before the report is fetched, so a request can set it and read the
    // state in one go.
    lockstep_window(line, ls_set_window, ls_set_record_only);
    char text[4096];
    ls_get_diverge_json(text, sizeof text);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"lockstep\":%s}", id, text);
}

void cmd_lockstep_func(int id, const char* line) {
    lockstep_window(line, ls_func_set_window, ls_func_set_record_only);
    char text[8192];
    ls_get_func_json(text, sizeof text);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"lockstep_func\":%s}", id, text);
}

void cmd_xprobe(int id, const char*) {
    static char text[56000];
    dirty_ram_xprobe_json(text, sizeof text);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"xprobe\":%s}", id, text);
}

// Missing fields are passed on as 0, and the call arms in any case. The reply repeats the
// request's values, not state read back from the probe.
void cmd_xprobe_arm(int id, const char* line) {
    const long long frame_trip = json_get_int_or(line, "frame_trip", 0), stk_kb = json_get_int_or(line, "stk_kb", 0),
                    warmup = json_get_int_or(line, "warmup", 0);
    dirty_ram_xprobe_arm(static_cast<u32>(frame_trip), static_cast<u32>(stk_kb), static_cast<u32>(warmup));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame_trip\":%d,\"stk_kb\":%d,\"warmup\":%d}", id,
                          static_cast<int>(frame_trip), static_cast<int>(stk_kb), static_cast<int>(warmup));
}

// Sets the watch list when targets is present, then reports the list as it stands, so a request
// without targets is a query.
void cmd_xprobe_watch(int id, const char* line) {
    char targets[512];
    if (json_get_str(line, "targets", targets, sizeof targets)) dirty_ram_xprobe_watch_set(targets);
    const u32 count = dirty_ram_xprobe_watch_count();
    char list[768];
    int n = 0;
    list[0] = '\0';
    // An entry takes up to 13 characters, so starting below 744 cannot overrun the 768 bytes. That
    // allows at most 58 addresses, while count still gives the full number.
    for (u32 i = 0; i < count && n < 744; ++i) {
        u32 a = 0;
        if (!dirty_ram_xprobe_watch_get(i, &a)) continue;
        // The comma depends on text already written, not on i, so a skipped first entry leaves no
        // leading comma.
        n += std::snprintf(list + n, sizeof list - static_cast<size_t>(n), "%s\"0x%08X\"", n ? "," : "", a);
    }
    if (count == 0)
        return debug_server_send_fmt(
            "{\"id\":%d,\"ok\":true,\"count\":0,\"watching\":[],\"note\":\"no targets watched - the xprobe watched dump "
            "will be empty regardless of what the game calls; pass targets=0x... to watch\"}",
            id);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"count\":%d,\"watching\":[%s]}", id, static_cast<int>(count), list);
}

void cmd_idle_skip(int id, const char* line) {
    int on;
    // The switch is written before the statistics are read, and the reply takes its enabled field
    // from psx_idle_skip_is_enabled() rather than from this variable.
    if (switch_field(line, "enable", &on)) g_idle_skip_enabled = on;
    PsxIdleSkipStats st{};
    psx_idle_get_stats(&st);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"enabled\":%d,\"skips\":%llu,\"cycles_skipped\":%llu,\"last_pc\":\"0x%08X\","
        "\"last_quantum\":%llu}",
        id, psx_idle_skip_is_enabled(), static_cast<unsigned long long>(st.skips),
        static_cast<unsigned long long>(st.cycles_skipped), static_cast<u32>(st.last_address),
        static_cast<unsigned long long>(st.last_quantum));
}

// The three switches are independent: each changes just when its own key holds 0 or 1. The
// statistics are read last, so they are taken after the changes.
void cmd_vsync_query_hle(int id, const char* line) {
    int on;
    if (switch_field(line, "enable", &on)) psx_vsync_query_hle_set_enabled(on);
    if (switch_field(line, "horizon", &on)) psx_vsync_query_hle_set_horizon_enabled(on);
    if (switch_field(line, "extra", &on)) psx_vsync_query_hle_set_extra_horizon_enabled(on);
    char text[2048];
    psx_vsync_query_hle_stats_json(text, sizeof text);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,%s}", id, text);
}

void cmd_warm_cd_route(int id, const char* line) {
    int on;
    if (switch_field(line, "enable", &on)) cdrom_warm_route_set_enabled(on);
    char text[2048];
    text[0] = '\0';
    cdrom_warm_route_stats_json(text, sizeof text);
    // The text is spliced in as bare members after a comma, so an empty string would leave that
    // comma dangling and make the reply invalid JSON. The zeroed members fill in for it, with -1
    // for no route and no address.
    if (!text[0])
        std::snprintf(text, sizeof text,
                      "\"configured\":0,\"enabled\":0,\"armed\":0,\"active\":0,\"routes\":0,\"active_route\":-1,"
                      "\"arm_lba\":-1,\"route_entries\":0,\"next_entry\":0,\"rate\":0,\"matches\":0,\"mismatches\":0,"
                      "\"sectors\":0,\"consumer_waits\":0,\"consumer_wait_cycles\":0");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,%s}", id, text);
}

void cmd_data_shards(int id, const char* line) {
    int on;
    if (switch_field(line, "enable", &on)) ds_set_enabled(on);
    char text[2048];
    // The statistics must come as members without enclosing braces, because the reply format
    // supplies the outer object.
    ds_stats_json(text, sizeof text);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,%s}", id, text);
}

void cmd_vk_perf(int id, const char*) {
    // The Vulkan renderer is not part of this program: its timing list is empty.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"vk_perf\":[]}", id);
}
