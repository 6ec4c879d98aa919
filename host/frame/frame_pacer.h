// Wall-clock frame pacer: waits for the next frame deadline on the
// high-resolution counter, sleeping about 1 ms short of it and spinning the
// rest. The deadline advances by one interval per call; it is re-anchored on
// first use and when more than 12 intervals late, so a long stall does not
// cause a burst of unpaced frames.
#pragma once

#include <cstdint>

struct FramePacer {
    uint64_t deadline = 0;  // counter ticks of the next frame; 0 = not anchored
};

// Waits for the pacer's deadline (interval_ms milliseconds per frame) and
// advances it. Returns the counter ticks spent waiting.
uint64_t frame_pacer_wait(FramePacer* pacer, double interval_ms);

// The same over a given counter (for tests and for callers with their own clock).
struct FramePacerClock {
    uint64_t (*now)(void* ctx);
    void (*sleep_ms)(void* ctx, uint32_t ms);
    uint64_t frequency;
    void* ctx;
};
uint64_t frame_pacer_wait_on(FramePacer* pacer, double interval_ms, const FramePacerClock& clock);
