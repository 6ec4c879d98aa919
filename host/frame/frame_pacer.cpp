// Wall-clock frame pacer (see frame_pacer.h).
#include "host/frame/frame_pacer.h"

#include <algorithm>

#include "platform/clock.h"

uint64_t frame_pacer_wait_on(FramePacer* pacer, double interval_ms, const FramePacerClock& clock) {
    // Written as a negated comparison so that a NaN interval is refused along with zero and
    // negative ones.
    if (!pacer || !(interval_ms > 0.0) || clock.frequency == 0) return 0;
    // At 10,000,000 ticks per second, 20 ms becomes 200,000 ticks.
    const uint64_t interval = (uint64_t)(interval_ms / 1000.0 * (double)clock.frequency);
    const uint64_t start = clock.now(clock.ctx);
    uint64_t now = start;
    if (pacer->deadline == 0 || now >= pacer->deadline + 12 * interval) {
        pacer->deadline = now + interval;
        return 0;
    }
    if (now >= pacer->deadline) {
        // Less than 12 intervals late: there is no wait, and the deadline moves on from its old
        // value, so following calls catch up.
        pacer->deadline += interval;
        return 0;
    }
    const uint64_t ticks_per_ms = std::max<uint64_t>(1, clock.frequency / 1000);
    while (now < pacer->deadline && pacer->deadline - now >= 2 * ticks_per_ms) {
        const uint64_t remaining_ms = std::min(pacer->deadline - now, std::max<uint64_t>(interval, 1)) / ticks_per_ms;
        if (remaining_ms <= 1) break;
        clock.sleep_ms(clock.ctx, (uint32_t)std::min<uint64_t>(remaining_ms - 1, 1000000));
        now = clock.now(clock.ctx);
    }
    while (now < pacer->deadline) now = clock.now(clock.ctx);
    // Advancing from the deadline and not from now keeps an overshoot of the wait from adding up
    // over the frames.
    pacer->deadline += interval;
    return now - start;
}

uint64_t frame_pacer_wait(FramePacer* pacer, double interval_ms) {
    static const FramePacerClock clock = {
        [](void*) { return platform_perf_counter(); },
        [](void*, uint32_t ms) { platform_sleep_ms(ms); },
        platform_perf_frequency(),
        nullptr,
    };
    return frame_pacer_wait_on(pacer, interval_ms, clock);
}
