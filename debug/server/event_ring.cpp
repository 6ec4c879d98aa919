// The read half of the device event ring (its records are written on the trace
// floor, trace/event_ring.cpp): the clear, the look-up and its JSON forms.
#include "debug/server/stamps_install.h"
#include "debug/server/event_ring.h"

#include <cstdio>
#include <cstring>

#include "debug/server/json_out.h"

namespace {

// The records read here carry stamps: they are filled as the program starts.
[[maybe_unused]] const bool s_stamps_installed = (debug_stamps_install(), true);

// One event as its compact JSON object; the length written (0 when it did not fit).
size_t format_event(const EventRecord& r, char* buf, size_t size) {
    debug_json::Out o(buf, size);
    o.str("{\"seq\":");
    o.dec(r.seq);
    o.str(",\"cycle\":");
    o.dec(r.cycle);
    o.str(",\"kind\":");
    o.qstr(event_kind_name(r.kind));
    o.str(",\"mode\":");
    o.qstr(event_mode_name(r.mode));
    o.str(",\"pc\":");
    o.x8(r.pc);
    o.str(",\"func\":");
    o.x8(r.func);
    o.str(",\"ovl\":");
    o.x8(r.ovl);
    o.str(",\"istat\":");
    o.x8(r.istat);
    o.str(",\"imask\":");
    o.x8(r.imask);
    o.str(",\"detail\":");
    o.dec(r.detail);
    o.str(",\"aux\":");
    o.x8(r.aux);
    o.put('}');
    return o.commit(0) ? o.pos : 0;
}

}  // namespace

// Setting the sequence back to 0 already makes event_ring_get refuse every number. Zeroing the
// slots as well leaves no old record behind in the storage.
void event_ring_clear() {
    s_event_seq = 0;
    std::memset(s_event_ring, 0, sizeof s_event_ring);
}

uint64_t event_ring_seq() { return s_event_seq; }

// Copies the record out, so the caller's copy stays as it is when the slot is written again. On
// false, *out is left untouched.
bool event_ring_get(uint64_t seq, EventRecord* out) {
    // The first test must come first: for a sequence not yet written, the unsigned subtraction
    // would wrap. The difference is the record's age, 1 for the newest. If the ring had 4 slots
    // and 10 events were recorded, 6 to 9 would pass (10 - 6 = 4) and 5 would fail.
    if (seq >= s_event_seq || s_event_seq - seq > kEventRingSize) return false;
    *out = s_event_ring[seq % kEventRingSize];
    return true;
}

// The kind is the index into the table, so the order of the names must follow the numeric kinds. A
// kind past the end reads as "NONE".
const char* event_kind_name(uint32_t kind) {
    static const char* const kNames[] = {"NONE",     "IRQ_DELIVER", "IRQ_GATE", "ISTAT_RAISE", "ISTAT_CHANGE", "DMA_KICK",
                                         "DMA_DONE", "MODE",        "DMA_SCHED", "ENQ",        "DEQ"};
    return kind < sizeof kNames / sizeof kNames[0] ? kNames[kind] : "NONE";
}

const char* event_mode_name(uint32_t mode) {
    switch (mode) {
        case 1: return "STATIC";
        case 2: return "NATIVE_OVERLAY";
        case 3: return "INTERP";
        default: return "UNKNOWN";
    }
}

int event_ring_dump_stream(FILE* f) {
    if (!f) return -1;
    // The total is read once, so the count and the start index below come from the same value.
    const uint64_t total = s_event_seq, n = total < kEventRingSize ? total : kEventRingSize;
    std::fputc('[', f);
    char text[512];
    int written = 0;
    for (uint64_t i = 0; i < n; ++i) {
        // Runs from the oldest held record to the newest. Until the ring fills, total - n is 0 and
        // the walk starts at slot 0.
        const size_t len = format_event(s_event_ring[(total - n + i) % kEventRingSize], text, sizeof text);
        if (i) std::fputs(",\n", f);
        std::fwrite(text, 1, len, f);
        ++written;
    }
    std::fputs("]\n", f);
    // The stream's error flag is sticky, so one test here covers all the writes above.
    return std::ferror(f) ? -1 : written;
}

int event_ring_dump_file(const char* path) {
    FILE* f = std::fopen(path ? path : "event_ring.json", "w");
    if (!f) return -1;
    const int written = event_ring_dump_stream(f);
    // Closing flushes the buffered text, so a write failure such as a full disk may show up only
    // here.
    if (std::fclose(f) != 0) return -1;
    return written;
}

int event_ring_dump_json(char* buffer, size_t size, int count) {
    if (!buffer || size == 0) return 0;
    const uint64_t wanted = count <= 0 ? 256 : static_cast<uint64_t>(count);
    const uint64_t total = s_event_seq;
    uint64_t n = total < wanted ? total : wanted;
    if (n > kEventRingSize) n = kEventRingSize;
    debug_json::Out o(buffer, size);
    o.str("{\"total\":");
    o.dec(total);
    o.str(",\"events\":[");
    if (!o.commit(0)) return 0;
    char text[512];
    for (uint64_t i = 0; i < n; ++i) {
        // A record takes at most 512 bytes, and its comma and the closing text fit in the rest.
        // Since the walk starts at the oldest requested event, a short buffer loses the newest
        // ones, and a size of 600 or less gives an empty list.
        if (o.pos + 600 >= size) break;  // room kept for the closing text
        const size_t len = format_event(s_event_ring[(total - n + i) % kEventRingSize], text, sizeof text);
        // The mark is taken before the comma, so the comma and its record are committed as one
        // piece.
        const size_t m = o.mark();
        if (i) o.put(',');
        o.bytes(text, len);
        o.commit(m);
    }
    const size_t close_mark = o.mark();
    o.str("]}");
    o.commit(close_mark);
    return static_cast<int>(o.pos);
}
