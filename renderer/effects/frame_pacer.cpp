// Frame pacer, interpolation schedule and flip tracker (see frame_pacer.h).
#include "renderer/effects/frame_pacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/clock.h"

// Paces frames and places blended presents using only counter ticks and state held in the caller's
// structs. frame_pacer_wait holds a call to an absolute deadline that moves on by whole intervals,
// so late wake-ups don't add up. A schedule is begun once per source interval; its slots are then
// taken either with next, which hands out and advances in one step, or with due followed by
// consume. The flip tracker yields the alpha range that the begin_phase call accepts. The sleep
// helper multiplies in 128 bits, so large tick differences can't overflow.
uint32_t frame_pacing_sleep_ms(uint64_t now, uint64_t deadline, uint64_t frequency, uint64_t cap) {
    if (now >= deadline || frequency == 0) return 0;
    const uint64_t ms = (uint64_t)((unsigned __int128)std::min(deadline - now, cap) * 1000u / frequency);
    if (ms < 2) return 0;
    return (uint32_t)std::min<uint64_t>(ms - 1, std::numeric_limits<uint32_t>::max());
}

uint64_t frame_pacer_wait_on(FramePacer* pacer, double interval_ms, const FramePacerClock& clock) {
    if (!pacer || !(interval_ms > 0.0) || clock.frequency == 0) return 0;
    const uint64_t interval = (uint64_t)(interval_ms / 1000.0 * (double)clock.frequency);
    const uint64_t start = clock.now(clock.ctx);
    // With 16-tick intervals and a deadline of 1016, a call at 1100 is late but under 1016 + 192,
    // so the deadline only steps to 1032; from 1208 on it is anchored afresh.
    if (pacer->deadline == 0 || start >= pacer->deadline + 12 * interval) {
        pacer->deadline = start + interval;
        return 0;
    }
    if (start >= pacer->deadline) {
        pacer->deadline += interval;
        return 0;
    }
    // One sleep to the absolute deadline: the counter is read once before
    // and once after, and no core is burnt polling it.
    clock.sleep_until(clock.ctx, pacer->deadline);
    const uint64_t end = clock.now(clock.ctx);
    pacer->deadline += interval;
    return end > start ? end - start : 0;
}

uint64_t frame_pacer_wait(FramePacer* pacer, double interval_ms) {
    static const FramePacerClock clock = {
        [](void*) { return platform_perf_counter(); },
        [](void*, uint64_t deadline) { platform_sleep_until(deadline); },
        platform_perf_frequency(),
        nullptr,
    };
    return frame_pacer_wait_on(pacer, interval_ms, clock);
}

void frame_interpolation_schedule_reset(InterpSchedule* s) {
    if (s) *s = InterpSchedule{};
}

int frame_interpolation_schedule_begin(InterpSchedule* s, uint64_t now, uint64_t frequency, double source_hz,
                                       double target_hz) {
    return frame_interpolation_schedule_begin_phase(s, now, frequency, source_hz, target_hz, 0.0, 1.0);
}

namespace {
// Alpha bounds clamp to 0..1; NaN and values <= 0 give 0.
double clamp_alpha(double a) {
    if (!(a > 0.0)) return 0.0;
    return a > 1.0 ? 1.0 : a;
}
}  // namespace

// At 60000 ticks per second, 60 Hz source and 120 Hz target, a first call at 10000 gives the
// interval 10000..11000 and the first slot at 10500. An invalid rate clears the schedule, which
// makes next and due return 0.
int frame_interpolation_schedule_begin_phase(InterpSchedule* s, uint64_t now, uint64_t frequency, double source_hz,
                                             double target_hz, double alpha_lo, double alpha_hi) {
    if (!s) return 0;
    const bool refused = frequency == 0 || std::isnan(source_hz) || source_hz < 1.0 || std::isinf(target_hz) ||
                         std::isnan(target_hz) || target_hz > 1000.0 || source_hz > 1000.0 || source_hz > target_hz;
    const double source_period = refused ? 0.0 : (double)frequency / source_hz;
    const double present_period = refused ? 0.0 : (double)frequency / target_hz;
    if (refused || source_period < 1.0 || present_period < 1.0) {
        *s = InterpSchedule{};
        return 0;
    }
    const double t = (double)now;
    const double old_end = s->interval_end;
    // A new interval starts where the old one ended, even if the call comes a little early or
    // late, so intervals join without gaps. Only an end more than one period ahead or four behind
    // restarts from now.
    if (old_end <= 0.0 || old_end > t + source_period || t > old_end + 4.0 * source_period) {
        s->interval_start = t;
        s->interval_end = t + source_period;
        s->next_present = t + present_period;
    } else {
        s->interval_start = old_end;
        s->interval_end = old_end + source_period;
    }
    s->reported_end = s->interval_end;
    s->present_period = present_period;
    s->alpha_start = clamp_alpha(alpha_lo);
    // The end alpha is never below the start, so alpha can't run backwards inside an interval.
    s->alpha_end = std::max(s->alpha_start, clamp_alpha(alpha_hi));
    while (t >= s->next_present + present_period) s->next_present += present_period;
    return 1;
}

int frame_interpolation_schedule_next(InterpSchedule* s, uint64_t now, uint64_t* deadline, float* alpha) {
    // Half a tick of tolerance keeps a slot that rounding has pushed just past the interval's end.
    if (!s || s->present_period <= 0.0 || s->next_present > s->interval_end + 0.5) return 0;
    const double t = s->next_present;
    s->next_present += s->present_period;
    // A late slot takes its alpha from the current time, not from its planned time, but never from
    // beyond the interval's end.
    const double d = std::min(std::max((double)now, t), s->interval_end);
    const double len = s->interval_end - s->interval_start;
    const double fraction = len > 0.0 ? (d - s->interval_start) / len : 1.0;
    if (deadline) *deadline = (uint64_t)(d + 0.5);
    if (alpha) *alpha = (float)(s->alpha_start + (s->alpha_end - s->alpha_start) * std::clamp(fraction, 0.0, 1.0));
    return 1;
}

// Reports a due slot without using it up; call consume after presenting, or the same slot is
// reported again.
int frame_interpolation_schedule_due(InterpSchedule* s, uint64_t now, uint64_t limit, uint64_t* deadline) {
    if (!s || s->present_period <= 0.0 || s->next_present <= 0.0) return 0;
    const double n = (double)now, l = (double)limit, p = s->present_period;
    // Missed slots are dropped, not presented in a burst: with period 500, next slot 10500, now
    // 11600 and limit 12000, the slot becomes 11500.
    if (n >= s->next_present + p && l >= s->next_present + p) {
        double next = s->next_present;
        while (next + p <= n && next + p <= l) next += p;
        s->next_present = next;
    }
    if (n < s->next_present || l < s->next_present) return 0;
    if (deadline) *deadline = (uint64_t)(s->next_present + 0.5);
    return 1;
}

void frame_interpolation_schedule_consume(InterpSchedule* s) {
    if (s && s->present_period > 0.0) s->next_present += s->present_period;
}

uint64_t frame_interpolation_schedule_end(const InterpSchedule* s) {
    if (!s || !(s->reported_end > 0.0)) return 0;
    return (uint64_t)(s->reported_end + 0.5);
}

void frame_flip_tracker_reset(FlipTracker* t) {
    if (t) *t = FlipTracker{};
}

int frame_flip_is_new_frame(int changed, int nothing_held, int content_changed, int origin_x, int origin_y,
                            int previous_x, int previous_y) {
    return (changed || nothing_held || content_changed || origin_x != previous_x || origin_y != previous_y) ? 1 : 0;
}

uint32_t frame_flip_tracker_vblank(FlipTracker* t, int new_frame, double* alpha_lo, double* alpha_hi) {
    if (!t) {
        if (alpha_lo) *alpha_lo = 0.0;
        if (alpha_hi) *alpha_hi = 1.0;
        return 0;
    }
    if (t->cadence == 0) t->cadence = 1;
    if (new_frame) {
        if (t->frames_seen != 0) {
            // The gap between two new frames is the cadence, so the first frame has none to
            // measure. At cadence 2 the two VBlanks cover alpha 0..0.5 and 0.5..1.
            t->cadence = std::clamp<uint32_t>(t->vblanks_since_new, 1, 4);
            if (t->frames_seen != std::numeric_limits<uint32_t>::max()) ++t->frames_seen;
        } else {
            t->frames_seen = 1;
        }
        t->vblanks_since_new = 0;
    }
    const uint32_t n = t->vblanks_since_new;
    const double c = (double)t->cadence;
    if (alpha_lo) *alpha_lo = std::clamp((double)n / c, 0.0, 1.0);
    if (alpha_hi) *alpha_hi = std::clamp((double)(n + 1) / c, 0.0, 1.0);
    if (t->vblanks_since_new != 65535) ++t->vblanks_since_new;
    return n;
}
