// Segment-miss statistics: dispatches whose function exists only under another
// segment alias of the same physical address.
#include <algorithm>
#include <cstring>

#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/services/interp_services.h"

namespace {

// Counts dispatches to an address that has no function while another segment alias of the same
// physical address has one. Each miss goes into a ring of recent records and into a hash table
// with one count per address, which the summary sorts. All state is static and is cleared together
// by psx_segment_miss_reset.
constexpr u32 kUniqueSize = 1024;

struct Unique {
    u32 addr, home, kind;
    u64 count;
};

PsxSegmentMiss s_ring[PSX_SEGMISS_SIZE];
u64 s_total = 0;
Unique s_unique[kUniqueSize];
bool s_used[kUniqueSize];
u32 s_unique_count = 0;

// Linear probing: k and j together visit all 1024 slots once, starting from the word address.
// 0x80010000 and 0x80011000 both start at slot 0, so the second moves on to slot 1. Entries are
// never removed singly, so the first unused slot proves the address is new. When the table is
// full, new addresses are left out, though the ring and total still take them.
void count_unique(u32 addr, u32 home, u32 kind) {
    for (u32 k = 0; k < 512; ++k) {
        for (u32 j = 0; j < 2; ++j) {
            const u32 slot = ((addr >> 2) + 2 * k + j) & (kUniqueSize - 1);
            if (s_used[slot] && s_unique[slot].addr == addr) {
                // home and kind stay as the first miss set them.
                ++s_unique[slot].count;
                return;
            }
            if (!s_used[slot]) {
                s_used[slot] = true;
                s_unique[slot] = {addr, home, kind, 1};
                ++s_unique_count;
                return;
            }
        }
    }
}

}  // namespace

extern "C" {

// Tries the physical address, then the 0x80000000 alias, then the 0xA0000000 one, skipping the
// form that was asked for. For 0xA0010000 it tests 0x00010000 and then 0x80010000. 0 means no
// alias has a function.
u32 psx_segment_miss_home(u32 addr, PsxSegmentTest test) {
    const u32 p = addr & 0x1FFFFFFFu;
    if (addr >= 0x20000000u && test(p)) return p;
    if (p + 0x80000000u != addr && test(p + 0x80000000u)) return p + 0x80000000u;
    if (p + 0xA0000000u != addr && test(p + 0xA0000000u)) return p + 0xA0000000u;
    return 0;
}

u32 psx_segment_miss_note(u32 addr, PsxSegmentTest test, u32 ra, u32 sp, u32 frame) {
    if (test(addr)) return 0;
    const u32 home = psx_segment_miss_home(addr, test);
    if (home == 0) return 0;
    psx_segment_miss_record_kind(addr, home, ra, sp, frame, 0);
    return home;
}

void psx_segment_miss_record(u32 addr, u32 home, u32 ra, u32 sp, u32 frame) {
    psx_segment_miss_record_kind(addr, home, ra, sp, frame, 0);
}

void psx_segment_miss_record_kind(u32 addr, u32 home, u32 ra, u32 sp, u32 frame, u32 kind) {
    // The total before the increment is both slot and sequence number, so numbering starts at 0.
    s_ring[s_total % PSX_SEGMISS_SIZE] = {s_total, addr, home, ra, sp, frame, kind};
    ++s_total;
    count_unique(addr, home, kind);
}

u64 psx_segment_miss_total(void) { return s_total; }
u32 psx_segment_miss_unique(void) { return s_unique_count; }

// i is a ring slot, not an age: after 5000 misses the oldest record is in slot 904. Slots not yet
// written read as zeros.
void psx_segment_miss_get(PsxSegmentMiss* out, u32 i) {
    if (out) *out = s_ring[i % PSX_SEGMISS_SIZE];
}

const char* psx_segment_miss_kind_name(u32 kind) { return kind == 1 ? "bios" : "game"; }

u32 psx_segment_miss_summary(u32* addrs, u32* homes, u64* counts, u32* kinds, u32 n) {
    const Unique* order[kUniqueSize];
    u32 found = 0;
    for (u32 i = 0; i < kUniqueSize; ++i)
        if (s_used[i]) order[found++] = &s_unique[i];
    // Highest count first; the address breaks ties, so the order does not depend on the slots.
    std::sort(order, order + found, [](const Unique* a, const Unique* b) {
        return a->count != b->count ? a->count > b->count : a->addr < b->addr;
    });
    const u32 m = std::min(n, found);
    for (u32 i = 0; i < m; ++i) {
        // Each output array may be null; the others must hold n entries.
        if (addrs) addrs[i] = order[i]->addr;
        if (homes) homes[i] = order[i]->home;
        if (counts) counts[i] = order[i]->count;
        if (kinds) kinds[i] = order[i]->kind;
    }
    return m;
}

void psx_segment_miss_reset(void) {
    std::memset(s_ring, 0, sizeof s_ring);
    std::memset(s_unique, 0, sizeof s_unique);
    std::memset(s_used, 0, sizeof s_used);
    s_total = 0;
    s_unique_count = 0;
}

}  // extern "C"
