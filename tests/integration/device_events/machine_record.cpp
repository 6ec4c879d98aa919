/*
 * Turns the machine's state at one vertical blank into a single text line of name and value pairs,
 * and compares two lists of such lines. A line joins digests of the core and devices with counters
 * and a digest of the events recorded since the previous line. That last part rests on a ring
 * position kept between calls, so lines must be taken once per blank and in order: an extra call
 * would take events away from the next line.
 */
#include "machine_record.h"

#include <cstdio>
#include <sstream>

#include "debug/server/event_ring.h"
#include "host/savestate/savestate.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mmio.h"
#include "trace/hooks.h"

namespace machine_record {
namespace {

// Sequence number of the next event to read, kept for the life of the process.
uint64_t s_events_seen = 0;

struct Fnv {
    // 32-bit FNV-1a; every value goes in as eight bytes, lowest first, so the digest does not
    // depend on the host's byte order.
    u32 h = 2166136261u;
    void add(uint64_t v) {
        for (int i = 0; i < 8; ++i) h = (h ^ (u32)((v >> (8 * i)) & 0xFFu)) * 16777619u;
    }
};

// The event ring's records since the last line: their count and digest.
void events_since_last(uint64_t* count, u32* digest) {
    const uint64_t total = event_ring_seq();
    if (total < s_events_seen) s_events_seen = 0;  // the ring was cleared
    Fnv f;
    uint64_t n = 0;
    for (; s_events_seen < total; ++s_events_seen, ++n) {
        EventRecord r{};
        if (!event_ring_get(s_events_seen, &r)) {
            // The loop header still advances n, so a lost event stays in the count.
            f.add(~0ull);  // overwritten before it was read: only the gap counts
            continue;
        }
        // Fields are listed one by one so that struct padding cannot reach the digest.
        const uint64_t v[] = {r.seq, r.cycle, r.pc, r.func, r.ovl, r.istat, r.imask, r.aux, r.kind, r.mode, r.detail};
        for (uint64_t x : v) f.add(x);
    }
    *count = n;
    *digest = f.h;
}

}  // namespace

std::string note_blank(unsigned blank) {
    uint64_t events = 0;
    u32 events_digest = 0;
    events_since_last(&events, &events_digest);
    PsxIrqStats irq{};
    psx_irq_get_stats(&irq);
    char line[512];
    std::snprintf(line, sizeof line,
                  "blank %u core %08X cdrom %08X spu %08X dma %08X sio %08X av %08X cycle %llu polls %llu "
                  "maintenance %u stores %llu mmio %llu deliveries %llu events %llu events_digest %08X",
                  blank, netplay_core_digest(debug_cpu_ptr), netplay_cdrom_digest(), netplay_spu_digest(),
                  netplay_dma_digest(), netplay_sio_digest(), netplay_av_digest(),
                  (unsigned long long)psx_get_cycle_count(), (unsigned long long)psx_irq_quick_fast_checks(),
                  psx_irq_quick_maintenance(), (unsigned long long)g_guest_store_count,
                  (unsigned long long)g_mmio_access_count, (unsigned long long)irq.deliveries,
                  (unsigned long long)events, events_digest);
    return line;
}

std::vector<std::pair<std::string, std::string>> fields(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(line);
    // Splits on whitespace, so no name or value may contain a space: "blank 7 core 0A" gives
    // (blank, 7) and (core, 0A).
    for (std::string name, value; in >> name >> value;) out.emplace_back(name, value);
    return out;
}

// An empty result means the lists are equal, in length too.
std::string compare(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    std::ostringstream out;
    size_t differing = 0;
    const size_t n = expected.size() < actual.size() ? expected.size() : actual.size();
    for (size_t i = 0; i < n; ++i) {
        if (expected[i] == actual[i]) continue;
        if (differing++ != 0) continue;  // the first difference in full, the rest counted
        const auto e = fields(expected[i]), a = fields(actual[i]);
        out << "record line " << i << " (" << (e.empty() ? "?" : e[0].first + " " + e[0].second) << ") differs:";
        // Pairs are matched by position, not by name.
        for (size_t k = 0; k < e.size() || k < a.size(); ++k) {
            const std::string name = k < e.size() ? e[k].first : a[k].first;
            const std::string ev = k < e.size() ? e[k].second : "(none)", av = k < a.size() ? a[k].second : "(none)";
            if (ev != av || (k < e.size() && k < a.size() && e[k].first != a[k].first))
                out << " " << name << " expected " << ev << " got " << av << ";";
        }
        out << "\n  expected: " << expected[i] << "\n  got:      " << actual[i] << "\n";
    }
    if (differing != 0) out << differing << " of " << n << " compared lines differ\n";
    // With 420 lines expected and 300 recorded, only 300 are compared; the missing tail shows up
    // here.
    if (expected.size() != actual.size())
        out << "the golden has " << expected.size() << " lines, the run gave " << actual.size() << "\n";
    return out.str();
}

}  // namespace machine_record
