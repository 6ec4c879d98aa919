// The GPU timeline's feeder: one record per GPU, DMA, present or capture event. The
// ring is in gpu_timeline_state.cpp; the debug library freezes and reads it
// (debug/commands/gpu_timeline.cpp).
#include "trace/rings.h"
#include "trace/stamps.h"

void gpu_timeline_note(int kind, int32_t a, int32_t b) {
    if (s_gpu_timeline_frozen.load(std::memory_order_relaxed)) return;
    const uint64_t n = s_gpu_timeline_claim.fetch_add(1, std::memory_order_relaxed);
    GpuTimelineSlot& s = s_gpu_timeline_ring[n & (kGpuTimelineCapacity - 1)];
    s.cycle.store(trace_stamp_cycle(), std::memory_order_relaxed);
    s.frame.store(trace_stamp_frame(), std::memory_order_relaxed);
    s.a.store(static_cast<uint32_t>(a), std::memory_order_relaxed);
    s.b.store(static_cast<uint32_t>(b), std::memory_order_relaxed);
    s.kind.store(static_cast<uint8_t>(kind), std::memory_order_relaxed);
    // Publish in claim order: an earlier writer still filling its slot goes first.
    uint64_t expected = n;
    while (!s_gpu_timeline_total.compare_exchange_weak(expected, n + 1, std::memory_order_release,
                                                       std::memory_order_relaxed))
        expected = n;
}
