// Debug commands over the CD-ROM side: the CD DMA log, the disc roster and the lid,
// the instant-read rate, interrupt overwrites, read bursts and timing statistics, and
// the host's load acceleration with its audio sink and load transitions. A disc switch
// takes only a roster index: the roster holds the discs the user gave at start.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "debug/server/commands.h"
#include "debug/commands/host_diag_services.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "devices/cdrom/cdrom.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/irq/dma.h"
#include "trace/debug_host_view.h"

namespace {

// The format attribute makes the compiler check every argument against its conversion, so the
// casts at the call sites must keep matching when a field changes type.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // vsnprintf returns the length the text needed, not what it stored, so a longer piece is cut
    // to the 1023 characters in the buffer. A negative return appends nothing.
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// A 32-bit numeric field: absent or not numeric keeps the default.
long long field32(const char* line, const char* key, long long fallback) {
    long long v;
    if (!json_get_int(line, key, &v)) return fallback;
    // Just the low 32 bits count, read as signed: 4294967295 becomes -1 and 4294967297 becomes 1.
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

std::string escape_path(const char* text) { return debug_json::escape_control_hex(text, 2047); }

}  // namespace

// Picks the newest `tail` log entries first and filters them by LBA afterwards, so `count` in the
// reply is the size of the window searched and can exceed the number of entries listed.
void cmd_cd_read_log(int id, const char* line) {
    const long long tail = field32(line, "tail", 256), lo = field32(line, "lba_lo", -1);
    const long long hi = field32(line, "lba_hi", -1), max_entries = field32(line, "max_entries", 65536);
    const uint64_t total = cd_dma_log_get_total();
    const uint64_t want = static_cast<uint32_t>(tail);  // a negative tail is very large
    // Keeping count at or below total stops the unsigned subtraction in the loop from wrapping. A
    // tail of -1 becomes 4294967295 here and ends up as at most 65536.
    const uint64_t count = std::min<uint64_t>({total, want, 65536});
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%u,\"count\":%d,\"entries\":[", id, static_cast<uint32_t>(total),
         static_cast<int>(count));
    long long listed = 0;
    // The walk goes from oldest to newest, so max_entries drops the newest matches. With total
    // 1000 and tail 256 it visits 744 to 999.
    for (uint64_t seq = total - count; seq < total && listed < max_entries; ++seq) {
        // Starting at -1 means an entry whose LBA is not filled in gets skipped below.
        s32 lba = -1;
        u32 dest = 0, size = 0;
        cd_dma_log_get_entry(seq, &lba, &dest, &size);
        if (lba < 0) continue;
        // The upper bound is compared unsigned, so the default of -1 turns into 0xFFFFFFFF and
        // excludes nothing. The lower default of -1 passes every LBA that got this far.
        if (lba < lo || static_cast<uint32_t>(lba) > static_cast<uint32_t>(hi)) continue;
        addf(s, "%s{\"lba\":%d,\"dest\":\"0x%08X\",\"size\":%u}", listed ? "," : "", lba, dest, size);
        ++listed;
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Without `n`, or with 0, this is a pure query. A refused switch still sends the full roster, with
// `ok` false, rather than an error line.
void cmd_disc_select(int id, const char* line) {
    const int count = cdrom_disc_roster_count();
    if (count <= 0) return send_error(id, "no multi-disc roster registered");
    const long long n = field32(line, "n", 0);
    bool ok = true;
    // Roster numbers start at 1. The range test comes first, so the select call runs only for an
    // index within the roster.
    if (n != 0) ok = n >= 1 && n <= count && cdrom_disc_select(static_cast<int>(n)) != 0;
    std::string s;
    // The selected index is read after the switch attempt, so the reply shows the state it left
    // behind.
    addf(s, "{\"id\":%d,\"ok\":%s,\"count\":%d,\"selected\":%d,\"discs\":[", id, ok ? "true" : "false", count,
         cdrom_disc_selected());
    for (int i = 1; i <= count && s.size() < 32768; ++i) {
        const std::string path = escape_path(cdrom_disc_roster_path(i));
        // The 3 covers two quotes and a comma. When the next path would pass the limit the list
        // ends early, and `count` can then be larger than the number of paths sent.
        if (s.size() + path.size() + 3 > 32704) break;
        // Paths are appended directly because addf would cut a long one at 1023 characters.
        s += (i > 1 ? ",\"" : "\"") + path + "\"";
    }
    addf(s, "],\"has_disc\":%s,\"sectors\":%u,\"tracks\":%d}", cdrom_has_disc() ? "true" : "false",
         static_cast<uint32_t>(cdrom_mounted_sector_count()),
         cdrom_mounted_track_count());
    debug_server_send_line(s.c_str());
}

void cmd_cd_reinsert(int id, const char*) {
    debug_force_cd_reinsert();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"has_disc\":%s}", id,
                          cdrom_has_disc() ? "true" : "false");
}

// A missing, zero or negative `n` leaves the rate alone and just reports it; anything above 4096
// is set as 4096. The reply reads the rate back instead of echoing the request.
void cmd_cdrom_instant_rate(int id, const char* line) {
    const long long n = field32(line, "n", 0);
    if (n > 0) cdrom_set_instant_rate(static_cast<int>(std::min(n, 4096ll)));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"instant_max_per_frame\":%d}", id,
                          cdrom_get_instant_rate());
}

void cmd_cd_overwrite(int id, const char*) {
    // The controller of this system keeps no interrupt-overwrite counters: they read 0.
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"overwrites\":0,\"first\":{\"prev_int\":0,\"new_int\":0,\"frame\":0},"
        "\"last\":{\"prev_int\":0,\"new_int\":0,\"frame\":0}}",
        id);
}

void cmd_cdrom_bursts(int id, const char* line) {
    // The upper limit of 128 must match the size of the array below, which the getter fills.
    const int count = static_cast<int>(std::clamp(field32(line, "count", 32), 1ll, 128ll));
    CdReadBurst bursts[128] = {};
    // The returned number is clamped too, so the loop can't read outside the requested records.
    const int n = std::clamp(cdrom_get_bursts(bursts, count), 0, count);
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%u,\"instant_max_per_frame\":%d,\"bursts\":[", id,
         cdrom_get_burst_total(), cdrom_get_instant_rate());
    for (int i = 0; i < n; ++i) {
        const CdReadBurst& b = bursts[i];
        // Both end frames belong to the burst, hence the + 1: frames 100 to 103 count as 4.
        addf(s,
             "%s{\"start_frame\":%u,\"end_frame\":%u,\"frames\":%u,\"ms\":%llu,\"sectors\":%u,\"rate\":%u,\"divisor\":%u}",
             i ? "," : "", b.start_frame, b.end_frame, b.end_frame - b.start_frame + 1,
             static_cast<unsigned long long>(b.end_ms - b.start_ms), b.sectors, b.rate, b.divisor);
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_cdrom_timing(int id, const char* line) {
    // The reset runs before the statistics are fetched, so a request with reset 1 gets the figures
    // from after it.
    if (field32(line, "reset", 0) == 1) cdrom_timing_reset();
    char buf[2048] = "";
    cdrom_timing_stats_json(buf, sizeof buf);
    buf[sizeof buf - 1] = '\0';
    // The statistics object's members follow `ok`.
    std::string body = buf;
    // Removes the outer braces so the members can join the reply's own object: {"a":1} becomes
    // "a":1. An empty object leaves an empty body, and then no comma is added.
    if (body.size() >= 2 && body.front() == '{' && body.back() == '}') body = body.substr(1, body.size() - 2);
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    if (!body.empty()) s += "," + body;
    s += "}";
    debug_server_send_line(s.c_str());
}

void cmd_turbo_loads(int id, const char* line) {
    const long long n = field32(line, "n", -1);
    // Only 0 and 1 change the setting. Any other value, including the default of -1, makes this a
    // query.
    if (n == 0 || n == 1) debug_host_set_turbo_loads_enabled(static_cast<int32_t>(n));
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"enabled\":%d,\"load_active\":%d,\"game_started\":%d,\"turbo_frames\":%llu}", id,
        debug_host_turbo_loads_enabled(), cdrom_load_in_progress(),
        fntrace_is_game_started(), static_cast<unsigned long long>(debug_host_turbo_loads_frames()));
}

void cmd_turbo_audio_sink(int id, const char* line) {
    const long long n = field32(line, "n", -1);
    if (n == 0 || n == 1) debug_host_set_turbo_audio_sink_enabled(static_cast<int32_t>(n));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"enabled\":%d,\"active\":%d,\"discarded_spu_frames\":%llu}", id,
                          debug_host_turbo_audio_sink_enabled(), debug_host_turbo_audio_sink_active(),
                          static_cast<unsigned long long>(debug_host_turbo_audio_sink_frames()));
}

void cmd_load_transitions(int id, const char* line) {
    const long long count = std::clamp(field32(line, "count", 128), 1ll, 512ll);
    const uint64_t total = debug_host_load_transition_total();
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"edges\":[", id, static_cast<unsigned long long>(total));
    bool first = true;
    // The comparison guards the unsigned subtraction when fewer records exist than were asked for.
    // Total 1000 with count 128 starts at 872; total 50 starts at 0.
    for (uint64_t k = total > static_cast<uint64_t>(count) ? total - count : 0; k < total; ++k) {
        LoadTransitionRecord r{};
        // A record that can't be fetched is skipped, which is why the comma depends on `first` and
        // not on k.
        if (!debug_host_load_transition_get(k, &r)) continue;
        addf(s, "%s{\"seq\":%llu,\"frame\":%u,\"host_ms\":%u,\"read\":%u,\"load\":%u,\"turbo\":%u,\"load_run\":%u}",
             first ? "" : ",", static_cast<unsigned long long>(k), r.frame, r.ms, r.read_active, r.loading,
             r.accelerated, r.load_run);
        first = false;
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}
