// The unknown-dispatch ring and its hit table, with their queries; the recorder
// that writes them is a unit of its own (unknown_dispatch_record.cpp), so that a
// program with its own recorder links the report's and the commands' readers
// without it.
#include <cstring>

#include "trace/hooks.h"

UnknownDispatchRecord s_unknown_ring[kUnknownRingSize];
uint64_t s_unknown_seq = 0;
UnknownUniqueSlot s_unknown_unique[kUnknownUniqueSlots];
uint32_t s_unknown_unique_count = 0;

// Slot pairs from (phys / 4), at most 512 pairs.
void unknown_dispatch_count_key(uint32_t phys) {
    uint32_t slot = (phys / 4) % kUnknownUniqueSlots;
    for (uint32_t pair = 0; pair < kUnknownUniqueSlots / 2; ++pair, slot = (slot + 2) % kUnknownUniqueSlots) {
        for (uint32_t k = 0; k < 2; ++k) {
            UnknownUniqueSlot& u = s_unknown_unique[(slot + k) % kUnknownUniqueSlots];
            if (u.key == phys && u.count != 0) {
                ++u.count;
                return;
            }
            if (u.key == 0 && u.count == 0) {
                u.key = phys;
                u.count = 1;
                ++s_unknown_unique_count;
                return;
            }
        }
    }
}

extern "C" {

void crash_trace_unknown_get(UnknownDispatchRecord* out, uint64_t index) {
    if (out) *out = s_unknown_ring[index % kUnknownRingSize];
}
uint64_t crash_trace_unknown_seq_get(void) { return s_unknown_seq; }

}  // extern "C"

uint64_t unknown_dispatch_hits(uint32_t phys) {
    for (const UnknownUniqueSlot& u : s_unknown_unique)
        if (u.count != 0 && u.key == phys) return u.count;
    return 0;
}
uint32_t unknown_dispatch_unique_count() { return s_unknown_unique_count; }

bool unknown_dispatch_take_top(uint32_t* phys, uint64_t* count) {
    UnknownUniqueSlot* best = nullptr;
    for (UnknownUniqueSlot& u : s_unknown_unique)
        if (u.count != 0 && (!best || u.count > best->count)) best = &u;
    if (!best) return false;
    *phys = best->key;
    *count = best->count;
    best->count = 0;
    return true;
}

void unknown_dispatch_rebuild() {
    std::memset(s_unknown_unique, 0, sizeof s_unknown_unique);
    s_unknown_unique_count = 0;
    const uint64_t n = s_unknown_seq < kUnknownRingSize ? s_unknown_seq : kUnknownRingSize;
    for (uint64_t k = s_unknown_seq - n; k < s_unknown_seq; ++k)
        unknown_dispatch_count_key(s_unknown_ring[k % kUnknownRingSize].phys);
}

