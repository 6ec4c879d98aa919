// Debug commands over the guest function-entry trace, dispatches to unknown
// addresses, BIOS calls, the guest's TTY output, the BIOS image and the BIOS
// high-level emulation.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "debug/commands/trace_hooks.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/diagnostics/tty.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/memory/memory.h"
#include "trace/hooks.h"

namespace {

u32 arm_count() { return fntrace_arm_count(); }

void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A single call adds at most 1023 characters, because longer text is cut to the buffer. Each list
// entry below is written by one call, so it must stay under that.
void addf(std::string& s, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// Gives %llu exactly the type it expects on platforms where uint64_t is unsigned long.
unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }

// A number text with base prefix; false when absent or empty.
bool number_text(const char* line, const char* key, uint64_t* out) {
    char text[32];
    // On false the output is left untouched, so callers keep their default and can tell a missing
    // field from an explicit 0.
    if (!json_get_str(line, key, text, sizeof text) || !text[0]) return false;
    *out = std::strtoull(text, nullptr, 0);
    return true;
}

// Turns an exception from the allocation into a false result, so each handler can answer "oom"
// instead of letting it escape.
bool reserve(std::string& s, size_t n) {
    try {
        s.reserve(n);
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace

void cmd_fntrace_arm(int id, const char* line) {
    uint32_t target;
    if (!json_get_hex(line, "target", &target)) return send_error(id, "missing target");
    // Target 0 is not an address to arm: it clears the whole list, just as fntrace_arm_clear does.
    if (target == 0) {
        fntrace_arm_clear();
        return debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id);
    }
    fntrace_arm(target);
    // The armed count is read after the call above, so it reflects the list as this request left
    // it.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"target\":\"0x%08X\",\"armed\":%u}", id, target, arm_count());
}

void cmd_fntrace_arm_clear(int id, const char*) {
    fntrace_arm_clear();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id);
}

void cmd_fntrace_armed(int id, const char*) {
    const u32 n = arm_count();
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"count\":%u,\"targets\":[", id, n);
    for (u32 i = 0; i < n; ++i) addf(s, "%s\"0x%08X\"", i ? "," : "", fntrace_arm_get(i));
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_fntrace_clear(int id, const char*) {
    fntrace_clear();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id);
}

// Works in two directions. With seq_lo or seq_hi it walks that range from oldest to newest; with
// neither it starts at the newest record and goes back. In both cases `count` limits the matching
// records, not the ones looked at.
void cmd_fntrace_dump(int id, const char* line) {
    const long long count = std::clamp(json_get_int_or(line, "count", 256), 1ll, static_cast<long long>(PSX_FNTRACE_SIZE));
    // The target range excludes its upper end: 0x80010000 to 0x80010004 keeps targets up to
    // 0x80010003.
    uint32_t tlo = 0, thi = 0xFFFFFFFFu;
    json_get_hex(line, "target_lo", &tlo);
    json_get_hex(line, "target_hi", &thi);
    uint64_t seq_lo = 0, seq_hi = 0;
    const bool has_lo = number_text(line, "seq_lo", &seq_lo), has_hi = number_text(line, "seq_hi", &seq_hi);
    // The sequence counter is read once, so the bounds and the reported totals all refer to the
    // same moment.
    const uint64_t total = g_fntrace_seq;
    const uint64_t available = std::min<uint64_t>(total, PSX_FNTRACE_SIZE);
    std::string s;
    if (!reserve(s, 4194304)) return send_error(id, "oom");
    // Both stay 0 in the reply when the request names no sequence range.
    uint64_t lo = 0, hi = 0;
    if (has_lo || has_hi) {
        // A seq_hi that is missing, 0 or beyond the end means "up to the newest". Testing for 0
        // first keeps seq_hi - 1 from wrapping.
        hi = (!has_hi || seq_hi == 0 || seq_hi - 1 >= total) ? total : seq_hi;
        // The start is raised to the oldest record still held and never passes hi. With 1000
        // records all held, seq_lo 900 and seq_hi 5000 give 900 to 999, while seq_lo 2000 gives an
        // empty range.
        lo = std::min(std::max(total - available, seq_lo), hi);
    }
    addf(s,
         "{\"id\":%d,\"ok\":true,\"total\":%llu,\"available\":%llu,\"seq_lo\":%llu,\"seq_hi\":%llu,\"target_lo\":\"0x%08X\","
         "\"target_hi\":\"0x%08X\",\"armed\":%u,\"entries\":[",
         id, ull(total), ull(available), ull(lo), ull(hi), tlo, thi, arm_count());
    long long emitted = 0;
    auto visit = [&](uint64_t n) {
        // The ring is indexed by sequence number modulo its size, so n must lie within the last
        // PSX_FNTRACE_SIZE records, or the slot holds a newer call.
        const PsxFntraceRecord& r = g_fntrace_ring[n % PSX_FNTRACE_SIZE];
        if (r.target < tlo || r.target >= thi) return;
        // The register numbers map to their usual MIPS names: r31 is ra, r4 to r7 are a0 to a3,
        // r19 is s3 and r29 is sp.
        addf(s,
             "%s{\"seq\":%llu,\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\",\"a2\":\"0x%08X\","
             "\"a3\":\"0x%08X\",\"s3\":\"0x%08X\",\"sp\":\"0x%08X\",\"frame\":%u}",
             emitted ? "," : "", ull(n), r.target, r.r31, r.r4, r.r5, r.r6, r.r7, r.r19, r.r29, r.frame);
        ++emitted;
    };
    if (has_lo || has_hi) {
        // The size test stops 256 bytes below the reserved size, leaving room for a last record
        // and the closing text without growing the string.
        for (uint64_t n = lo; n < hi && emitted < count && s.size() <= 4194048; ++n) visit(n);
    } else {
        // Counts back from the newest: with total 1000 the first record visited is 999, then 998.
        for (uint64_t k = 0; k < available && emitted < count && s.size() <= 4194048; ++k) visit(total - 1 - k);
    }
    addf(s, "],\"emitted\":%lld}", emitted);
    debug_server_send_line(s.c_str());
}

// A positive `tail` lists single misses from oldest to newest; otherwise the reply sums them up by
// physical address, with at most 200 addresses.
void cmd_unknown_dispatch_log(int id, const char* line) {
    const long long tail = json_get_int_or(line, "tail", 0);
    const uint64_t total = crash_trace_unknown_seq_get();
    std::string s;
    if (!reserve(s, 2097152)) return send_error(id, "oom");
    // The unique count is read here, before the summary below starts taking counts away.
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"unique\":%u,", id, ull(total),
         unknown_dispatch_unique_count());
    if (tail > 0) {
        // Here `tail` in the reply is the number of records walked, after the limits. Tail 100000
        // with total 80000 gives 65536, starting at record 14464.
        const uint64_t n = std::min<uint64_t>({static_cast<uint64_t>(tail), 65536, total});
        addf(s, "\"tail\":%llu,\"entries\":[", ull(n));
        for (uint64_t k = total - n; k < total && s.size() <= 2096896; ++k) {
            UnknownDispatchRecord r{};
            crash_trace_unknown_get(&r, k);
            addf(s,
                 "%s{\"seq\":%llu,\"addr\":\"0x%08X\",\"phys\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\","
                 "\"a1\":\"0x%08X\",\"frame\":%u}",
                 k == total - n ? "" : ",", ull(r.seq), r.addr, r.phys, r.ra, r.a0, r.a1, r.frame);
        }
    } else {
        s += "\"summary\":[";
        uint32_t phys;
        uint64_t hits;
        // The take call must stay last in this condition. It removes the entry it returns, so
        // calling it before the limits are checked would consume one that is never listed.
        for (int i = 0; i < 200 && s.size() <= 2097024 &&
                        unknown_dispatch_take_top(&phys, &hits);
             ++i)
            addf(s, "%s{\"phys\":\"0x%08X\",\"count\":%llu}", i ? "," : "", phys, ull(hits));
        // The summary consumed the counts: they are rebuilt from the ring.
        unknown_dispatch_rebuild();
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

// A positive `tail` lists recent calls one by one; otherwise the reply gives a count for each
// table and index pair. The same two optional filters apply to both forms.
void cmd_bioscall_dump(int id, const char* line) {
    const long long tail = json_get_int_or(line, "tail", 0), index = json_get_int_or(line, "index", -1);
    uint64_t table = 0;
    // Presence is kept apart from the value, so a table of 0 works as a real filter and a missing
    // field means no filter.
    const bool by_table = number_text(line, "table", &table);
    const uint64_t total = bioscall_seq_get();
    std::string s;
    if (!reserve(s, 2097152)) return send_error(id, "oom");
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,", id, ull(total));
    bool first = true;
    if (tail > 0) {
        const uint64_t n = std::min<uint64_t>({static_cast<uint64_t>(tail), 65536, total});
        addf(s, "\"tail\":%llu,\"entries\":[", ull(n));
        for (uint64_t k = total - n; k < total && s.size() <= 2096640; ++k) {
            BioscallRecord r{};
            bioscall_get(&r, k);
            // Filtering happens inside the window already chosen, so `tail` counts the calls
            // examined and fewer entries may follow.
            if ((index >= 0 && r.index != index) || (by_table && r.table != table)) continue;
            addf(s,
                 "%s{\"seq\":%llu,\"table\":\"0x%08X\",\"index\":%u,\"func\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\","
                 "\"a2\":\"0x%08X\",\"a3\":\"0x%08X\",\"ra\":\"0x%08X\",\"current_func\":\"0x%08X\",\"in_exc\":%u,"
                 "\"frame\":%u}",
                 first ? "" : ",", ull(r.seq), r.table, r.index, r.function, r.a0, r.a1, r.a2, r.a3, r.ra, r.func,
                 r.in_exception, r.frame);
            first = false;
        }
    } else {
        // This is the count over all pairs, whatever filters the request carries.
        addf(s, "\"unique\":%u,\"counts\":[", bioscall_unique_count());
        for (uint32_t i = 0; i < kBioscallUniqueSlots && s.size() <= 2096896; ++i) {
            uint32_t t, ix;
            uint64_t c;
            // Slots that report nothing are passed over, and the three outputs are read only after
            // a true result.
            if (!bioscall_slot(i, &t, &ix, &c)) continue;
            if ((index >= 0 && ix != index) || (by_table && t != table)) continue;
            addf(s, "%s{\"table\":\"0x%08X\",\"index\":%u,\"count\":%llu}", first ? "" : ",", t, ix, ull(c));
            first = false;
        }
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Sends the latest TTY bytes as hex, so control characters and bytes that aren't valid text can't
// break the JSON. A tail of 0 asks just for the total.
void cmd_guest_tty_dump(int id, const char* line) {
    const long long want = std::clamp(json_get_int_or(line, "tail", 4096), 0ll, 65536ll);
    std::vector<char> bytes;
    std::string s;
    try {
        // The extra byte keeps the buffer non-empty, and its pointer usable, when no bytes are
        // wanted.
        bytes.assign(static_cast<size_t>(want) + 1, 0);
    } catch (...) {
        return send_error(id, "oom");
    }
    u64 total = 0;
    const size_t got = want > 0 ? std::min<size_t>(psx_guest_tty_snapshot(bytes.data(), static_cast<size_t>(want), &total),
                                                   static_cast<size_t>(want))
                                : 0;
    // With nothing to copy, the snapshot is still called, with length 0, to obtain the total.
    if (want <= 0) psx_guest_tty_snapshot(bytes.data(), 0, &total);
    // Two hex digits per byte plus 160 for the surrounding text: 4096 bytes reserve 8352.
    if (!reserve(s, 2 * got + 160)) return send_error(id, "oom");
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"tail\":%zu,\"hex\":\"", id, ull(total), got);
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < got; ++i) {
        // Without the unsigned cast a byte above 0x7F could be negative and index outside the
        // digit table. 0xE3 comes out as "e3".
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        s += digits[c >> 4];
        s += digits[c & 0xF];
    }
    s += "\"}";
    debug_server_send_line(s.c_str());
}

void cmd_bios_info(int id, const char*) {
    const PsxBiosImage& b = psx_bios_image;
    const u32 loaded = memory_get_bios_checksum();
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"image_id\":\"";
    // Quotes, backslashes and control characters are dropped instead of escaped, so the text can
    // go straight into the JSON string. A null pointer gives an empty string.
    for (const char* p = b.image_id; p && *p; ++p)
        if (*p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) s += *p;
    s += "\",\"sha256\":\"";
    for (const char* p = b.sha256; p && *p; ++p)
        if (*p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) s += *p;
    // `match` compares the word sum recorded with the image against the one taken from the BIOS
    // now in memory, and is 1 only when they are equal.
    addf(s,
         "\",\"crc32\":\"%08X\",\"size\":%u,\"bundled\":%u,\"kbless_ram_lo\":\"0x%X\",\"kbless_ram_hi\":\"0x%X\","
         "\"kbless_rom_off\":\"0x%X\",\"shell_entry_phys\":\"0x%X\",\"deliver_event_ret\":\"0x%X\","
         "\"image_wordsum\":\"%08X\",\"loaded_wordsum\":\"%08X\",\"match\":%d}",
         b.crc32, b.size, b.bundled, b.kbless_ram_lo, b.kbless_ram_hi, b.kbless_rom_off, b.shell_entry_phys,
         b.deliver_event_ret, b.image_wordsum, loaded, b.image_wordsum == loaded ? 1 : 0);
    debug_server_send_line(s.c_str());
}

void cmd_hle_dump(int id, const char* line) {
    const long long tail = json_get_int_or(line, "tail", 0);
    const long long fn = json_get_int_or(line, "fn", -1), route = json_get_int_or(line, "route", -1);
    const uint64_t total = psx_hle_ring_seq();
    // Without a positive `tail` the reply is only a status line, and `since`, `fn` and `route`
    // have no effect.
    if (tail <= 0) {
        // A null name is replaced by an empty string below, because passing null to %s is
        // undefined.
        const char* backend = psx_bios_hle_backend_name();
        return debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"backend\":\"%s\",\"boot_skip\":%d,\"boot_turbo_active\":%d,"
                                     "\"total\":%llu}",
                                     id, backend ? backend : "", psx_bios_hle_boot_skip_enabled(),
                                     psx_bios_hle_boot_turbo_active(), ull(total));
    }
    // The listing never reaches back further than this many calls before the current total.
    constexpr uint64_t kHeld = 16384;
    std::string s;
    if (!reserve(s, 8388608)) return send_error(id, "oom");
    long long since = -1;
    // A negative `since` is treated as missing, and the start then comes from `tail`.
    const bool has_since = json_get_int(line, "since", &since) && since >= 0;
    uint64_t start;
    // `since` takes precedence over the size of `tail`, but is moved forward if it lies too far
    // back. With total 20000, since 1000 starts at 3616 and since 10000 starts at 10000. One at or
    // past the total lists nothing.
    if (has_since) start = static_cast<uint64_t>(since) + kHeld < total ? total - kHeld : static_cast<uint64_t>(since);
    else start = total - std::min<uint64_t>({static_cast<uint64_t>(tail), kHeld, total});
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"start\":%llu,\"entries\":[", id, ull(total), ull(start));
    int truncated = 0;
    bool first = true;
    for (uint64_t n = start; n < total; ++n) {
        // The check leaves 512 bytes of the reserve for one more entry and the ending. As the walk
        // goes from oldest to newest, it is the newest calls that are missing when `truncated` is
        // 1.
        if (s.size() > 8388096) {
            truncated = 1;
            break;
        }
        const PsxHleCall* c = psx_hle_ring_entry(n);
        // The null test must come first, since the filters read through the pointer. A filter of
        // -1, the default, lets every value pass.
        if (!c || (fn >= 0 && c->function != fn) || (route >= 0 && c->handled != route)) continue;
        addf(s,
             "%s{\"seq\":%llu,\"cycle\":%llu,\"cycle_last\":%llu,\"vec\":\"0x%X\",\"fn\":\"0x%02X\",\"a0\":\"0x%08X\","
             "\"a1\":\"0x%08X\",\"a2\":\"0x%08X\",\"a3\":\"0x%08X\",\"ra\":\"0x%08X\",\"v0\":\"0x%08X\",\"tcb\":\"0x%08X\","
             "\"repeat\":%u,\"exc\":%u,\"route\":%u}",
             first ? "" : ",", ull(c->seq), ull(c->first_cycle), ull(c->last_cycle), static_cast<uint32_t>(c->vector),
             c->function, c->a0, c->a1, c->a2, c->a3, c->ra, c->result, c->thread, c->repeats, c->in_exception,
             c->handled);
        first = false;
    }
    addf(s, "],\"truncated\":%d}", truncated);
    debug_server_send_line(s.c_str());
}
