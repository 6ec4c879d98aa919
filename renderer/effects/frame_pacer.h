// Frame timing without GL: the wall-clock frame pacer the host frame calls
// once per VBlank, the interpolation schedule that turns one guest-frame
// interval into present deadlines with an alpha each, and the flip tracker
// that measures how many VBlanks each guest frame lasts. All times are ticks
// of the high-resolution counter; the schedule and the tracker are pure.
#pragma once

#include <cstdint>

struct FramePacer {
    uint64_t deadline = 0;  // counter ticks of the next frame; 0 = not anchored
};

// Whole milliseconds worth sleeping before `deadline`: 0 when it has passed
// or the frequency is 0; else min(deadline - now, cap) in ms, less one when
// at least 2 (the last millisecond is left to a finer wait).
uint32_t frame_pacing_sleep_ms(uint64_t now, uint64_t deadline, uint64_t frequency, uint64_t cap);

// Waits for the pacer's deadline (interval_ms milliseconds per frame) and
// advances it. The first call and a call more than 12 intervals late anchor
// the deadline one interval after now without waiting; a call up to 12
// intervals late keeps the cadence without waiting. Returns the counter
// ticks spent waiting.
uint64_t frame_pacer_wait(FramePacer* pacer, double interval_ms);

// The same over a given counter (for tests and callers with their own
// clock): `sleep_until` blocks until the counter reaches the given tick.
struct FramePacerClock {
    uint64_t (*now)(void* ctx);
    void (*sleep_until)(void* ctx, uint64_t deadline);
    uint64_t frequency;
    void* ctx;
};
uint64_t frame_pacer_wait_on(FramePacer* pacer, double interval_ms, const FramePacerClock& clock);

// One source interval cut into presents at the target rate.
struct InterpSchedule {
    double interval_end = 0;     // end of the current source interval
    double next_present = 0;     // time of the next present slot
    double interval_start = 0;   // start of the current source interval
    double reported_end = 0;     // the end frame_interpolation_schedule_end reports
    double present_period = 0;   // ticks per present; 0 = no schedule
    double alpha_start = 0;      // alpha at the interval start
    double alpha_end = 0;        // alpha at the interval end
};

void frame_interpolation_schedule_reset(InterpSchedule* s);
int frame_interpolation_schedule_begin(InterpSchedule* s, uint64_t now, uint64_t frequency, double source_hz,
                                       double target_hz);
int frame_interpolation_schedule_begin_phase(InterpSchedule* s, uint64_t now, uint64_t frequency, double source_hz,
                                             double target_hz, double alpha_lo, double alpha_hi);
int frame_interpolation_schedule_next(InterpSchedule* s, uint64_t now, uint64_t* deadline, float* alpha);
int frame_interpolation_schedule_due(InterpSchedule* s, uint64_t now, uint64_t limit, uint64_t* deadline);
void frame_interpolation_schedule_consume(InterpSchedule* s);
uint64_t frame_interpolation_schedule_end(const InterpSchedule* s);

struct FlipTracker {
    uint32_t vblanks_since_new = 0;  // saturates at 65535
    uint32_t cadence = 1;            // VBlanks per guest frame, 1..4
    uint32_t frames_seen = 0;        // saturates at the maximum
};

void frame_flip_tracker_reset(FlipTracker* t);
int frame_flip_is_new_frame(int changed, int nothing_held, int content_changed, int origin_x, int origin_y,
                            int previous_x, int previous_y);
// Counts one VBlank; returns the VBlanks since the last new frame before this
// one and the alpha range the blend covers during it.
uint32_t frame_flip_tracker_vblank(FlipTracker* t, int new_frame, double* alpha_lo, double* alpha_hi);
