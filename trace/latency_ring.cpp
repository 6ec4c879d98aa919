// The record half of the latency ring (per host frame: input, pacing and swap stamps,
// read by the debug library's latency command, debug/commands/cycle_profile.cpp) and
// the starvation ring's entry points (it keeps nothing in this system).
#include <cstdio>

#include "platform/clock.h"
#include "trace/frame_counter.h"
#include "trace/rings.h"

LatencySlot s_lat[kLatencyCapacity];
std::atomic<uint64_t> s_lat_counter{0};
char s_lat_backend[16] = "";
int s_lat_present_mode = 0;

void latency_ring_frame_begin() {
    const uint64_t n = s_lat_counter.load(std::memory_order_relaxed);
    LatencySlot& s = s_lat[n & (kLatencyCapacity - 1)];
    s.frame.store(~0ull, std::memory_order_relaxed);
    s.paced.store(0, std::memory_order_relaxed);
    s.swap_begin.store(0, std::memory_order_relaxed);
    s.swap_end.store(0, std::memory_order_relaxed);
    s.host.store(frame_count_now(), std::memory_order_relaxed);
    s.input.store(platform_perf_counter(), std::memory_order_relaxed);
    s.frame.store(n, std::memory_order_release);
    s_lat_counter.store(n + 1, std::memory_order_release);
}

namespace {

// The slot begun in host frame `host`: slots and host frames advance together, so
// it lies as many slots before the newest as its frame lies before the newest
// slot's. Null when it is not there any more (reused for a newer frame, or the
// counter was set back since) or not yet.
LatencySlot* slot_of_host_frame(uint64_t host) {
    const uint64_t count = s_lat_counter.load(std::memory_order_acquire);
    if (count == 0) return nullptr;
    const uint64_t newest = count - 1;
    const uint64_t newest_host = s_lat[newest & (kLatencyCapacity - 1)].host.load(std::memory_order_relaxed);
    if (host > newest_host || newest_host - host > newest) return nullptr;
    const uint64_t n = newest - (newest_host - host);
    if (newest - n >= kLatencyCapacity) return nullptr;
    LatencySlot& s = s_lat[n & (kLatencyCapacity - 1)];
    if (s.frame.load(std::memory_order_acquire) != n || s.host.load(std::memory_order_relaxed) != host) return nullptr;
    return &s;
}

}  // namespace

void latency_ring_mark(int k) {
    if (k < 1 || k > 3) return;
    LatencySlot* s = slot_of_host_frame(frame_count_now());
    if (!s) return;
    std::atomic<uint64_t>& field = k == 1 ? s->paced : k == 2 ? s->swap_begin : s->swap_end;
    field.store(platform_perf_counter(), std::memory_order_relaxed);
}

void latency_ring_restamp_input() {
    const uint64_t count = s_lat_counter.load(std::memory_order_acquire);
    if (count == 0) return;
    s_lat[(count - 1) & (kLatencyCapacity - 1)].input.store(platform_perf_counter(), std::memory_order_relaxed);
}

void latency_ring_set_backend(const char* name) {
    if (!name) return;
    std::snprintf(s_lat_backend, sizeof s_lat_backend, "%.15s", name);
}
void latency_ring_set_present_mode(int mode) { s_lat_present_mode = mode; }

// ---- starvation ring: entry points only ------------------------------------------------

void starvation_ring_record(uint32_t, uint32_t, uint32_t) {}
void starvation_watchdog_heartbeat() {}
void starvation_watchdog_check() {}
void starvation_ring_dump() {}
void starvation_ring_reset() {}
void starvation_ring_pc_sample(uint32_t) {}
uint64_t starvation_ring_total() { return 0; }
int starvation_ring_get(uint64_t, void*) { return 0; }
