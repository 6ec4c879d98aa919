// Frame timing: the wall-clock pacer over an injected clock (anchoring, one
// absolute sleep to the deadline, late frames keeping the cadence,
// re-anchoring after more than 12 late intervals), the sleep length rule,
// the interpolation schedule and the flip tracker, all on given ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "renderer/effects/frame_pacer.h"

namespace {

// 1 MHz counter; every read advances it by `step` ticks, a sleep lands
// `overshoot` ticks past its deadline.
struct FakeClock {
    uint64_t t = 1000000;
    // Reads cost time here, so a test can tell how often the pacer looked at the clock from both
    // the count and the elapsed ticks.
    uint64_t step = 10;
    uint64_t overshoot = 0;
    std::vector<uint64_t> sleeps;  // the deadlines slept to
    int reads = 0;
    // The returned clock holds a pointer to this object, so the object must outlive it and stay
    // where it is. The lambdas capture nothing, which lets them convert to plain function
    // pointers, and they find their state through the context argument.
    FramePacerClock clock() {
        return {[](void* c) {
                    auto* f = static_cast<FakeClock*>(c);
                    ++f->reads;
                    // The step is added before the value is returned, so the first read of a new
                    // clock gives 1000010, not 1000000.
                    return f->t += f->step;
                },
                [](void* c, uint64_t deadline) {
                    auto* f = static_cast<FakeClock*>(c);
                    f->sleeps.push_back(deadline);
                    // The deadline is recorded even when it has already passed, but the time then
                    // stays as it is.
                    if (f->t < deadline) f->t = deadline + f->overshoot;
                },
                1000000, this};
    }
};

}  // namespace

TEST(FramePacer, FirstUseAnchorsWithoutWaiting) {
    FakeClock fc;
    FramePacer p;
    EXPECT_EQ(frame_pacer_wait_on(&p, 10.0, fc.clock()), 0u);
    // At 1 MHz, 10 ms are 10000 ticks. The first call reads 1000010 and sets the deadline one
    // interval later, at 1010010, without sleeping.
    EXPECT_EQ(p.deadline, 1000010u + 10000u);
    EXPECT_TRUE(fc.sleeps.empty());
}

TEST(FramePacer, OnTimeFrameSleepsOnceToTheAbsoluteDeadline) {
    FakeClock fc;
    // Each sleep wakes 40 ticks late, which shows whether such errors add up from frame to frame.
    fc.overshoot = 40;
    FramePacer p;
    frame_pacer_wait_on(&p, 10.0, fc.clock());
    const uint64_t deadline = p.deadline;
    const uint64_t before = fc.t;
    // The anchoring call also read the clock; clearing the count leaves the reads of the second
    // call alone.
    fc.reads = 0;
    const uint64_t spent = frame_pacer_wait_on(&p, 10.0, fc.clock());
    ASSERT_EQ(fc.sleeps.size(), 1u);
    EXPECT_EQ(fc.sleeps[0], deadline);
    EXPECT_EQ(fc.reads, 2);  // before and after the sleep: no polling
    EXPECT_GE(fc.t, deadline);
    // The next deadline is counted from the old one, 1010010 to 1020010, and not from the wake-up
    // at 1010050. Counting from the wake-up would make every frame 40 ticks longer.
    EXPECT_EQ(p.deadline, deadline + 10000);
    // The time spent is the difference of the two reads, 1010060 - 1000020 = 10040. The step is
    // taken off because the first read itself moved the clock after `before` was noted.
    EXPECT_EQ(spent, fc.t - before - fc.step);
}

TEST(FramePacer, LateFramesKeepTheCadenceUntilTwelveIntervalsThenReanchor) {
    struct Case {
        uint64_t late_by;  // ticks past the deadline when called
        bool reanchored;
    };
    // 30000 = three intervals late, 130000 = thirteen.
    for (const Case c : {Case{0, false}, Case{5000, false}, Case{30000, false}, Case{119000, false},
                         Case{120000, true}, Case{130000, true}, Case{500000, true}}) {
        FakeClock fc;
        FramePacer p;
        frame_pacer_wait_on(&p, 10.0, fc.clock());
        const uint64_t deadline = p.deadline;
        fc.t = deadline + c.late_by - fc.step;  // the next read lands exactly late_by past
        // A late frame neither waits nor sleeps, whether or not the pacer re-anchors.
        EXPECT_EQ(frame_pacer_wait_on(&p, 10.0, fc.clock()), 0u) << c.late_by;
        EXPECT_TRUE(fc.sleeps.empty());
        // Without re-anchoring, the deadline moves by one interval even if that is still in the
        // past: a frame 30000 ticks late leaves it 20000 behind, so the following frames can catch
        // up. With re-anchoring, it becomes the current time plus one interval and the backlog is
        // dropped.
        EXPECT_EQ(p.deadline, c.reanchored ? deadline + c.late_by + 10000 : deadline + 10000) << c.late_by;
    }
}

TEST(FramePacer, NoIntervalNoWait) {
    FakeClock fc;
    FramePacer p;
    EXPECT_EQ(frame_pacer_wait_on(&p, 0.0, fc.clock()), 0u);
    EXPECT_EQ(frame_pacer_wait_on(&p, -5.0, fc.clock()), 0u);
    // NaN compares false with everything, so the interval test has to be written so that a false
    // comparison refuses it.
    EXPECT_EQ(frame_pacer_wait_on(&p, std::nan(""), fc.clock()), 0u);
    // The deadline is still zero, so none of the refused calls anchored the pacer.
    EXPECT_EQ(p.deadline, 0u);
}

TEST(FramePacer, SleepLengthRule) {
    struct Case {
        uint64_t now, deadline, frequency, cap;
        uint32_t ms;
    };
    // At this frequency a millisecond is 1000 ticks. The rule takes the whole milliseconds left
    // and gives one away as a margin: 3000 ticks give 3 - 1 = 2, and 1900 ticks give 1 - 1 = 0.
    // The cap is in ticks and applies first, so 50000 left with a cap of 10000 gives 10 - 1 = 9. A
    // passed deadline must give 0, not a huge unsigned difference.
    const uint64_t f = 1000000;
    for (const Case c : {Case{0, 1900, f, 100000, 0},        // 1.9 ms left
                         Case{0, 3000, f, 100000, 2},        // 3 ms left
                         Case{0, 2000, f, 100000, 1},        // exactly 2 ms
                         Case{5000, 5000, f, 100000, 0},     // deadline reached
                         Case{6000, 5000, f, 100000, 0},     // deadline passed
                         Case{0, 3000, 0, 100000, 0},        // no frequency
                         Case{0, 50000, f, 10000, 9},        // the cap bounds it
                         Case{0, 3000000000ull, 1000000000ull, ~0ull, 2999}}) {
        EXPECT_EQ(frame_pacing_sleep_ms(c.now, c.deadline, c.frequency, c.cap), c.ms)
            << c.now << " " << c.deadline << " " << c.cap;
    }
}

namespace {
constexpr uint64_t kF = 960000;  // ticks per second: 60 Hz and 240 Hz periods are whole
// The source period is 16000 ticks and the present period 4000, so deadlines can be compared
// exactly without rounding.
constexpr uint64_t kSrc = kF / 60, kPres = kF / 240;

// Draws every present of the interval begun at `now`, calling next at each deadline.
std::vector<std::pair<uint64_t, float>> presents(InterpSchedule* s, uint64_t now) {
    std::vector<std::pair<uint64_t, float>> out;
    uint64_t d = 0;
    float a = 0;
    // The limit of 16 ends the loop if a schedule never finishes. Setting the time to each
    // deadline in turn plays the part of a sleep that lands exactly.
    while (out.size() < 16 && frame_interpolation_schedule_next(s, now, &d, &a)) {
        out.push_back({d, a});
        now = d;
    }
    return out;
}
}  // namespace

TEST(InterpSchedule, SameRateGivesOnePresentAtTheIntervalEnd) {
    InterpSchedule s;
    const uint64_t t0 = 5 * kF;
    ASSERT_EQ(frame_interpolation_schedule_begin(&s, t0, kF, 60.0, 60.0), 1);
    auto p = presents(&s, t0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].first, t0 + kSrc);
    // An exact comparison: the only present of the interval must show the newest frame with
    // nothing of the previous one mixed in.
    EXPECT_EQ(p[0].second, 1.0f);
    EXPECT_EQ(frame_interpolation_schedule_end(&s), t0 + kSrc);
    // The next interval continues at the old end, again one present.
    ASSERT_EQ(frame_interpolation_schedule_begin(&s, t0 + kSrc, kF, 60.0, 60.0), 1);
    p = presents(&s, t0 + kSrc);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].first, t0 + 2 * kSrc);
    EXPECT_EQ(p[0].second, 1.0f);
}

TEST(InterpSchedule, FourPresentsPerIntervalAtFourTimesTheRate) {
    InterpSchedule s;
    const uint64_t t0 = 5 * kF;
    ASSERT_EQ(frame_interpolation_schedule_begin(&s, t0, kF, 60.0, 240.0), 1);
    // Draws the first interval to its end, so that the second one starts with no slots left over
    // from it.
    presents(&s, t0);
    // The second interval begins exactly at the previous end: alphas in quarter steps.
    const uint64_t start = t0 + kSrc;
    ASSERT_EQ(frame_interpolation_schedule_begin(&s, start, kF, 60.0, 240.0), 1);
    const auto p = presents(&s, start);
    ASSERT_EQ(p.size(), 4u);
    const float alphas[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (size_t i = 0; i < 4; ++i) {
        // The slots lie 4000, 8000, 12000 and 16000 ticks after the start. The first is a full
        // period in, because the start itself was the last present of the interval before.
        EXPECT_EQ(p[i].first, start + (i + 1) * kPres) << i;
        EXPECT_FLOAT_EQ(p[i].second, alphas[i]) << i;
    }
}

TEST(InterpSchedule, PhaseBoundsAreClampedAndOrdered) {
    struct Case {
        double lo, hi, want_start, want_end;
    };
    // Bounds outside 0 to 1 are pulled to the nearest end and a NaN start becomes 0. An end below
    // its start is raised to it, so 0.6 and 0.2 give 0.6 twice: a held phase, never one running
    // backwards.
    for (const Case c : {Case{0.25, 0.75, 0.25, 0.75}, Case{-1.0, 2.0, 0.0, 1.0}, Case{std::nan(""), 0.5, 0.0, 0.5},
                         Case{0.6, 0.2, 0.6, 0.6}}) {
        InterpSchedule s;
        ASSERT_EQ(frame_interpolation_schedule_begin_phase(&s, kF, kF, 60.0, 60.0, c.lo, c.hi), 1);
        EXPECT_EQ(s.alpha_start, c.want_start) << c.lo << " " << c.hi;
        EXPECT_EQ(s.alpha_end, c.want_end) << c.lo << " " << c.hi;
    }
}

TEST(InterpSchedule, ReanchorsWhenLateOrTheClockWentBack) {
    struct Case {
        int64_t offset;  // now relative to the previous interval end
        bool reanchored;
    };
    // Four source periods (64000 ticks) late still continue the old timeline, five start a new
    // one, and so does a clock two periods behind.
    for (const Case c : {Case{0, false}, Case{(int64_t)(4 * kSrc), false}, Case{(int64_t)(5 * kSrc), true},
                         Case{-(int64_t)(2 * kSrc), true}}) {
        InterpSchedule s;
        const uint64_t t0 = 5 * kF;
        ASSERT_EQ(frame_interpolation_schedule_begin(&s, t0, kF, 60.0, 240.0), 1);
        // The sum is done in signed arithmetic because one offset is negative. The presents of the
        // first interval are not drawn here, so its slots are still pending when the second one
        // begins.
        const uint64_t old_end = t0 + kSrc, now = (uint64_t)((int64_t)old_end + c.offset);
        ASSERT_EQ(frame_interpolation_schedule_begin(&s, now, kF, 60.0, 240.0), 1);
        if (c.reanchored) {
            EXPECT_EQ(s.interval_start, (double)now) << c.offset;
            EXPECT_EQ(s.next_present, (double)(now + kPres)) << c.offset;
        } else {
            EXPECT_EQ(s.interval_start, (double)old_end) << c.offset;
            // Missed slots are skipped: the next present is the last not after now.
            EXPECT_LE(s.next_present, (double)now) << c.offset;
            // Together the two bounds leave one slot: not after the current time, and less than
            // one present period before it.
            EXPECT_GT(s.next_present + kPres, (double)now) << c.offset;
        }
        // The end is always one source period after the start in use. In the case four periods
        // late, the interval therefore ends before the current time.
        EXPECT_EQ(frame_interpolation_schedule_end(&s), (uint64_t)(s.interval_start + kSrc)) << c.offset;
    }
}

TEST(InterpSchedule, RefusedRatesEmptyTheSchedule) {
    struct Case {
        uint64_t frequency;
        double source, target;
    };
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Refused are a zero frequency, rates that are not finite, rates of 0.5 and 1001, a target
    // below the source, and a counter too coarse for the target: 100 ticks per second cannot
    // separate 240 presents.
    for (const Case c : {Case{0, 60, 60}, Case{kF, nan, 60}, Case{kF, 0.5, 60}, Case{kF, 60, inf}, Case{kF, 60, nan},
                         Case{kF, 60, 1001}, Case{kF, 1001, 1001}, Case{kF, 120, 60}, Case{100, 60, 240}}) {
        InterpSchedule s;
        // A valid interval first, so the refused call has something to clear; a stale schedule
        // would otherwise go on presenting at the old rate.
        ASSERT_EQ(frame_interpolation_schedule_begin(&s, kF, kF, 60.0, 60.0), 1);
        EXPECT_EQ(frame_interpolation_schedule_begin(&s, kF, c.frequency, c.source, c.target), 0)
            << c.frequency << " " << c.source << " " << c.target;
        EXPECT_EQ(s.present_period, 0.0);
        EXPECT_EQ(frame_interpolation_schedule_end(&s), 0u);
        // An empty schedule returns before it writes its results, so null outputs are accepted
        // here.
        EXPECT_EQ(frame_interpolation_schedule_next(&s, kF, nullptr, nullptr), 0);
    }
    EXPECT_EQ(frame_interpolation_schedule_begin(nullptr, kF, kF, 60, 60), 0);
    EXPECT_EQ(frame_interpolation_schedule_end(nullptr), 0u);
    frame_interpolation_schedule_reset(nullptr);
}

TEST(InterpSchedule, DueSlotsAdvanceOnlyWhileNowAndLimitAllow) {
    InterpSchedule s;
    const uint64_t t0 = 5 * kF;
    ASSERT_EQ(frame_interpolation_schedule_begin(&s, t0, kF, 60.0, 240.0), 1);
    const uint64_t first = t0 + kPres;
    uint64_t d = 0;
    // One tick early is not due, however far away the limit is.
    EXPECT_EQ(frame_interpolation_schedule_due(&s, first - 1, first + 10 * kPres, &d), 0);
    // Both bounds include the slot itself: it is due when the time and the limit are exactly equal
    // to it.
    ASSERT_EQ(frame_interpolation_schedule_due(&s, first, first, &d), 1);
    EXPECT_EQ(d, first);
    // Not consumed: still due; consumed: the next slot is a period on.
    ASSERT_EQ(frame_interpolation_schedule_due(&s, first, first, &d), 1);
    // Asking does not use a slot up; this call does. The next slot is then 4000 ticks later, which
    // is why the same time is no longer enough.
    frame_interpolation_schedule_consume(&s);
    EXPECT_EQ(frame_interpolation_schedule_due(&s, first, first + 5 * kPres, &d), 0);
    // Far later: skips to the last slot not after now and the limit.
    ASSERT_EQ(frame_interpolation_schedule_due(&s, first + 3 * kPres + 7, first + 10 * kPres, &d), 1);
    // The time is 12007 ticks past the first slot, so the slots at 4000 and 8000 are passed over
    // and the one at 12000 is returned.
    EXPECT_EQ(d, first + 3 * kPres);
    // A limit before now bounds the skip.
    InterpSchedule s2;
    // A new schedule, because the first one has already moved past the slots needed here.
    ASSERT_EQ(frame_interpolation_schedule_begin(&s2, t0, kF, 60.0, 240.0), 1);
    ASSERT_EQ(frame_interpolation_schedule_due(&s2, first + 9 * kPres, first + 2 * kPres, &d), 1);
    // By time alone the slot nine periods on would be due; the limit holds the answer at two.
    EXPECT_EQ(d, first + 2 * kPres);
    InterpSchedule empty;
    EXPECT_EQ(frame_interpolation_schedule_due(&empty, kF, kF, &d), 0);
}

TEST(FlipTracker, CadenceFollowsTheVBlanksPerNewFrame) {
    struct Case {
        const char* pattern;  // 'n' new frame, '.' held
        // the alpha ranges expected from the given VBlank on
        size_t from;
        std::vector<std::pair<double, double>> ranges;
    };
    // The distance between two new frames sets the share of each VBlank: in "n...n" it is four, so
    // each covers a quarter. Once the shares are used up, further held VBlanks stay at 1. The last
    // pattern has a distance of eight, yet its new frame gets a quarter, not an eighth.
    const Case cases[] = {
        {"n.n.n.n.", 2, {{0, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 1}}},
        {"nnnnn", 0, {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
        {"n...n.......", 4, {{0, 0.25}, {0.25, 0.5}, {0.5, 0.75}, {0.75, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"n.......n", 8, {{0, 0.25}}},  // eight VBlanks held: the cadence stops at 4
    };
    for (const Case& c : cases) {
        FlipTracker t;
        frame_flip_tracker_reset(&t);
        std::vector<std::pair<double, double>> got;
        for (const char* p = c.pattern; *p; ++p) {
            double lo = -1, hi = -1;
            frame_flip_tracker_vblank(&t, *p == 'n', &lo, &hi);
            got.push_back({lo, hi});
        }
        got.erase(got.begin(), got.begin() + (long)c.from);
        // Halves and quarters are exact in binary, so the ranges can be compared for equality.
        EXPECT_EQ(got, c.ranges) << c.pattern;
    }
    double lo = -1, hi = -1;
    // Without a tracker the outputs are still written, as the full range 0 to 1, so a caller can
    // use them unchecked.
    EXPECT_EQ(frame_flip_tracker_vblank(nullptr, 1, &lo, &hi), 0u);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 1.0);
}

TEST(FlipTracker, CountsSaturateAndCadenceZeroIsOne) {
    // The VBlank count and the frame count start at their highest values, and the cadence at zero,
    // which would be a division by zero if it were used as it is.
    FlipTracker t{65535, 0, std::numeric_limits<uint32_t>::max()};
    double lo, hi;
    EXPECT_EQ(frame_flip_tracker_vblank(&t, 0, &lo, &hi), 65535u);
    EXPECT_EQ(t.vblanks_since_new, 65535u);
    EXPECT_EQ(t.cadence, 1u);
    // With the cadence taken as one, a held VBlank is already past the end of its range and stays
    // at 1.
    EXPECT_EQ(lo, 1.0);
    frame_flip_tracker_vblank(&t, 1, &lo, &hi);
    // The frame count stays at its maximum instead of wrapping to zero, and the distance of 65535
    // VBlanks is cut to the highest cadence, 4.
    EXPECT_EQ(t.frames_seen, std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(t.cadence, 4u);
}

TEST(FlipTracker, NewFrameTest) {
    struct Case {
        int changed, nothing, content, ox, oy, px, py, want;
    };
    // Any one of the three flags is enough for a new frame. The last four inputs are compared
    // pairwise: 0, 240 against 0, 0 counts as new, while 5, 7 against 5, 7 does not, so a position
    // other than zero means nothing by itself.
    for (const Case c : {Case{0, 0, 0, 0, 0, 0, 0, 0}, Case{1, 0, 0, 0, 0, 0, 0, 1}, Case{0, 1, 0, 0, 0, 0, 0, 1},
                         Case{0, 0, 1, 0, 0, 0, 0, 1}, Case{0, 0, 0, 0, 240, 0, 0, 1}, Case{0, 0, 0, 320, 0, 0, 0, 1},
                         Case{0, 0, 0, 5, 7, 5, 7, 0}}) {
        EXPECT_EQ(frame_flip_is_new_frame(c.changed, c.nothing, c.content, c.ox, c.oy, c.px, c.py), c.want)
            << c.changed << c.nothing << c.content << " " << c.ox << "," << c.oy;
    }
}
