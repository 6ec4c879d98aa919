// The dynamic-resolution controllers driven by tables of samples over a
// simulated clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/effects/dynres_control.h"

namespace {

// Drives the two resolution controllers with made-up samples on a simulated clock and checks
// level, reason and counters after a known number of windows. Gpu and Rt each own a controller
// state and its clock; their run methods advance the clock and feed one sample per step, so no
// real time passes. Window length matters throughout: the GPU-time tests count in runs of 0.5 s,
// the render-thread tests in runs of 0.25 s. Tests also read, and in places write, the state
// fields directly, and send a hand-made sample after moving the clock by the same interval.
constexpr double kPeriod = 1.0 / 60.0;

// Feeds the GPU-time controller one sample per guest frame.
struct Gpu {
    DynresState s{};
    double t = 100.0;
    Gpu(int floor, int ceiling, int start) { dynres_init(&s, nullptr, floor, ceiling, start); }
    // `late` of the samples arrive late (1.2 periods apart).
    int run(double seconds, double load, int late = 0) {
        // Starting from the current level gives a sensible return value even when the duration is
        // too short to feed a sample.
        int level = s.level;
        // The 1e-9 margin keeps rounding in the summed clock from adding an extra sample: 0.5 s at
        // 60 Hz is 30 samples, not 31.
        for (double end = t + seconds; t < end - 1e-9;) {
            // Late samples come first in the run. With three of them, 0.5 s is 3 x 1.2 + 27 = 30.6
            // periods, so the clock may end a fraction of a period past the requested time.
            double interval = late > 0 ? kPeriod * 1.2 : kPeriod;
            if (late > 0) --late;
            t += interval;
            DynresSample sample{kPeriod, interval, load * kPeriod, 0};
            level = dynres_sample(&s, t, &sample);
        }
        return level;
    }
    // Feeds busy windows (late frames in each) until the level changes, at most `limit` seconds.
    void until_change(double load, double limit) {
        const int from = s.level;
        for (double end = t + limit; s.level == from && t < end;) {
            // Asks only for what is left of the current half-second window, so that a run ends
            // where its window does. The caller can then read times that count from the step
            // without part of them having already elapsed.
            run(0.5 - s.win_period, load, 3);
        }
    }
    std::string reason() const { return s.last_reason; }
};

// Feeds the render-thread controller.
struct Rt {
    DynrtState s{};
    double t = 100.0;
    Rt(int floor, int ceiling, int start) { dynrt_init(&s, nullptr, floor, ceiling, start); }
    // One sample per frame; `frame_every` > 1 makes only every n-th sample deliver a frame.
    int run(double seconds, double load, double bp_share = 0, int frame_every = 1) {
        int level = s.level;
        int n = 0;
        for (double end = t + seconds; t < end - 1e-9; ++n) {
            t += kPeriod;
            // The first sample of a run has a frame: with frame_every 3, the 15 samples of a 0.25
            // s window hold 5 frames. The others report no render cost, while back-pressure is
            // reported on every sample.
            bool frame = n % frame_every == 0;
            DynrtSample sample{kPeriod, kPeriod, frame ? 1 : 0, frame ? load * kPeriod : 0, bp_share * kPeriod, 0, 0};
            level = dynrt_sample(&s, t, &sample);
        }
        return level;
    }
    std::string reason() const { return s.last_reason; }
};

TEST(DynresGpu, DefaultsAndInitClamps) {
    DynresState s{};
    EXPECT_STREQ(dynres_init(&s, nullptr, 0, 40, 50), "start");
    EXPECT_EQ(s.ceiling, 32);
    EXPECT_EQ(s.floor, 1);
    EXPECT_EQ(s.level, 32);
    EXPECT_DOUBLE_EQ(s.params.down_block_max_s, 480.0);
    EXPECT_DOUBLE_EQ(s.step_cost_s, 0.004);
    EXPECT_DOUBLE_EQ(s.scaled_share, 0.6);
    // Going from level 2 to 4 multiplies the area by 4, but only the scaled share 0.6 grows with
    // it: 0.5 x (2.4 + 0.4) = 1.4. From level 0, which has no ratio, the load comes back
    // unchanged.
    EXPECT_DOUBLE_EQ(dynres_predict(&s, 0.5, 2, 4), 0.5 * (4.0 * 0.6 + 0.4));
    EXPECT_DOUBLE_EQ(dynres_predict(&s, 0.5, 0, 4), 0.5);
    dynres_note_step_cost(&s, 0.014);
    // A new cost moves the estimate three tenths of the way towards it, here from 4 ms to 7 ms.
    // The negative cost after it must leave the estimate alone.
    EXPECT_DOUBLE_EQ(s.step_cost_s, 0.004 + 0.01 * 0.3);
    dynres_note_step_cost(&s, -1);
    EXPECT_DOUBLE_EQ(s.step_cost_s, 0.004 + 0.01 * 0.3);
}

TEST(DynresGpu, GapHoldsForOneSecondAndDiscardsTheWindow) {
    Gpu g(1, 8, 4);
    // 0.2 s is less than a window, so samples are pending when the gap arrives and the discard can
    // be observed.
    g.run(0.2, 0.95);
    ASSERT_GT(g.s.window_samples, 0);
    g.t += 5 * kPeriod;
    DynresSample gap{kPeriod, 5 * kPeriod, 0.95 * kPeriod, 0};
    dynres_sample(&g.s, g.t, &gap);
    EXPECT_EQ(g.reason(), "gap");
    EXPECT_EQ(g.s.held_windows, 1u);
    EXPECT_EQ(g.s.window_samples, 0);
    EXPECT_DOUBLE_EQ(g.s.hold_until, g.t + 1.0);
    // 57 samples end 0.95 s into the hold; the next 6 reach 1.05 s, just past its end, so the
    // window starts filling again.
    g.run(0.95, 0.95);
    EXPECT_EQ(g.s.window_samples, 0) << "held";
    g.run(0.1, 0.95);
    EXPECT_GT(g.s.window_samples, 0) << "the hold ended";
}

TEST(DynresGpu, BusyWindowsStepDown) {
    struct Case {
        const char* what;
        double first, second;  // loads of the two windows
        int late_first;
        int windows;  // windows until the step
        const char* reason;
    } cases[] = {
        {"two busy windows", 0.95, 0.93, 0, 2, "busy for two windows"},
        {"late frames", 0.95, 0.5, 3, 1, "busy with late frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gpu g(1, 8, 4);
        g.run(0.5, c.first, c.late_first);
        if (c.windows == 2) {
            // The second load is fed only in the two-window case; with late frames the step must
            // already have come from the first window.
            EXPECT_EQ(g.s.level, 4) << "one window above 0.92 is not enough";
            g.run(0.5, c.second);
        }
        EXPECT_EQ(g.s.level, 3);
        EXPECT_EQ(g.reason(), c.reason);
        EXPECT_EQ(g.s.downs, 1u);
    }
}

TEST(DynresGpu, IneffectiveDownStepsBlockLongerAndUndo) {
    // The load does not fall with the resolution: every down step fails,
    // is undone 1 s after its evaluation window, and blocks down steps for
    // 30, 60, ... 480 s; after 300 s without a failure the block restarts at 30 s.
    Gpu g(1, 8, 4);
    const double want[] = {30, 60, 120, 240, 480, 30};
    std::vector<double> got;
    uint64_t seq = g.s.decision_seq;
    int undos_seen = 0;
    // The bound is 2000 s of simulated time, well above the 960 s that the six blocks add up to,
    // so a controller that stops deciding ends the test instead of hanging it.
    for (int i = 0; i < 4000 && got.size() < 6; ++i) {
        g.run(0.5, 0.95);
        // last_reason keeps its text between decisions, so the sequence number is what shows that
        // this window brought a new one.
        if (g.s.decision_seq == seq) continue;
        seq = g.s.decision_seq;
        if (g.reason() == "down step did not lower the load (not resolution-bound)") {
            // Read straight after the window that set the block, so the remaining time is still
            // the whole block. The 480 s block itself outlasts the 300 s without a failure, which
            // is why the sixth value is 30 again.
            got.push_back(g.s.down_blocked_until - g.t);
            EXPECT_EQ(g.s.level, 3);
            double evaluated = g.t;
            while (g.s.level == 3 && g.t < evaluated + 5) g.run(0.5, 0.95);
            EXPECT_EQ(g.reason(), "undo");
            EXPECT_EQ(g.s.level, 4);
            EXPECT_GE(g.t - evaluated, 1.0 - 1e-9);
            // The level is polled every half second, hence one window of tolerance above the 1 s
            // wait.
            EXPECT_LT(g.t - evaluated, 1.0 + 0.5 + 1e-6);
            seq = g.s.decision_seq;
            ++undos_seen;
        }
    }
    ASSERT_EQ(got.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
    EXPECT_EQ(undos_seen, 6);
}

TEST(DynresGpu, BouncedUpStepsBlockThatLevel) {
    // Up to 3 on headroom, forced back down by busy windows within 10 s: up
    // steps to 3 are blocked for 10, 20, 40, 80 and at most 160 s.
    Gpu g(1, 3, 2);
    const double want[] = {10, 20, 40, 80, 160, 160};
    for (double expected : want) {
        SCOPED_TRACE(expected);
        // Up to 1000 s of light load, enough to sit out the longest block of 160 s before the next
        // up step.
        int guard = 0;
        while (g.s.level != 3 && guard++ < 2000) g.run(0.5, 0.2);
        ASSERT_EQ(g.s.level, 3);
        EXPECT_EQ(g.reason(), "headroom");
        g.until_change(0.95, 5.0);  // the first window after the step, then busy ones
        ASSERT_EQ(g.s.level, 2);
        EXPECT_NEAR(dynres_up_blocked_s(&g.s, 3, g.t), expected, 1e-6);
    }
    // 60 s held at level 3 restarts its block time at 10 s.
    while (g.s.level != 3) g.run(0.5, 0.2);
    // Load 0.5 is too low to force a step down, and 61 s just exceeds the 60 s needed to forget
    // the earlier bounces.
    g.run(61.0, 0.5);
    ASSERT_EQ(g.s.level, 3);
    g.until_change(0.95, 5.0);
    ASSERT_EQ(g.s.level, 2);
    EXPECT_DOUBLE_EQ(dynres_up_blocked_s(&g.s, 3, g.t), 0.0) << "no bounce 60 s after the up step";
    while (g.s.level != 3) g.run(0.5, 0.2);
    // This step down follows the up step within 5 s, so it is a bounce again, and its block is 10
    // s rather than another 160 s.
    g.until_change(0.95, 5.0);
    ASSERT_EQ(g.s.level, 2);
    EXPECT_NEAR(dynres_up_blocked_s(&g.s, 3, g.t), 10.0, 1e-6);
}

TEST(DynresGpu, NoHeadroomAtTheCeiling) {
    Gpu top(1, 4, 4);
    top.run(10.0, 0.1);
    EXPECT_EQ(top.s.level, 4);
    EXPECT_EQ(top.s.headroom_s, 0.0);
    EXPECT_EQ(top.s.up_armed, 0);
    Gpu below(1, 4, 3);
    // Stops at 2 s, while the headroom time is still accumulating and no up step has reset it.
    below.run(2.0, 0.1);
    EXPECT_GT(below.s.headroom_s, 1.9);
}

TEST(DynresForce, ForcedLevelsClampAndRelease) {
    Gpu g(4, 8, 6);
    EXPECT_EQ(dynres_force(&g.s, 3), 4);
    EXPECT_EQ(g.reason(), "forced");
    g.run(3.0, 0.99, 30);
    EXPECT_EQ(g.s.level, 4) << "forced: samples change nothing";
    EXPECT_EQ(g.s.windows, 0u);
    EXPECT_EQ(dynres_force(&g.s, 0), 4);
    EXPECT_EQ(g.reason(), "force released");
    // The forced level equals the floor of 4, so the floor has to drop before a released
    // controller can show a step down.
    g.s.floor = 1;
    g.run(0.5, 0.99, 3);
    EXPECT_EQ(g.s.level, 3) << "the next sample decides again";

    Rt r(4, 8, 6);
    EXPECT_EQ(dynrt_force(&r.s, 3), 4);
    r.run(2.0, 2.0);
    EXPECT_EQ(r.s.level, 4);
    dynrt_force(&r.s, 0);
    EXPECT_EQ(r.reason(), "force released");
    r.s.floor = 1;
    r.run(0.25, 0.5, 0.06);
    EXPECT_EQ(r.s.level, 3);
}

TEST(DynresRt, OverBudgetCases) {
    struct Case {
        const char* what;
        int floor, start;
        double load, bp;
        int frame_every;
        int windows;     // windows fed
        int level;       // level after them
        const char* reason;
    } cases[] = {
        {"back-pressure 6 % steps at once", 1, 4, 0.5, 0.06, 1, 1, 3, "queue full (render thread behind)"},
        {"load 0.9, one window", 1, 4, 0.9, 0, 1, 1, 4, "start"},
        {"load 0.9, two windows", 1, 4, 0.9, 0, 1, 2, 3, "render cost over budget"},
        {"over the interval", 1, 4, 1.2, 0, 1, 1, 3, "render cost over the interval"},
        {"at the floor", 4, 4, 1.2, 0.1, 1, 1, 4, "over budget at the floor"},
        {"thin window", 1, 4, 5.0, 0, 3, 3, 4, "start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rt r(c.floor, 8, c.start);
        r.run(0.25 * c.windows, c.load, c.bp, c.frame_every);
        EXPECT_EQ(r.s.level, c.level);
        EXPECT_EQ(r.reason(), c.reason);
        if (c.frame_every > 1) {
            EXPECT_EQ(r.s.thin_windows, static_cast<uint64_t>(c.windows));
        }
    }
}

TEST(DynresRt, FastDescentPredictsFromArea) {
    Rt r(1, 16, 16);
    r.run(0.25, 1.6);
    // Highest level below 16 with i^2 x 1.6 / 256 <= 0.78: 11.
    EXPECT_EQ(r.s.level, 11);
    EXPECT_EQ(r.reason(), "fast descent (predicted from area)");
    EXPECT_EQ(r.s.fast_downs, 1u);
    EXPECT_EQ(dynrt_descent_target(&r.s, 1.6, 16), 11);
    // At load 100, level 2 still predicts 4 x 100 / 256 = 1.56, so only level 1 is left.
    EXPECT_EQ(dynrt_descent_target(&r.s, 100.0, 16), 1);
    // Not armed: one level at a time.
    Rt plain(1, 16, 16);
    plain.s.descent_armed = 0;
    plain.run(0.25, 1.6);
    EXPECT_EQ(plain.s.level, 15);
}

TEST(DynresRt, GapAndNoHeadroomAtTheCeiling) {
    Rt r(1, 4, 4);
    r.run(5.0, 0.1);
    EXPECT_EQ(r.s.level, 4);
    EXPECT_EQ(r.s.headroom, 0.0);
    r.run(0.1, 0.1);
    r.t += 5 * kPeriod;
    DynrtSample gap{kPeriod, 5 * kPeriod, 1, 0.1 * kPeriod, 0, 0, 0};
    dynrt_sample(&r.s, r.t, &gap);
    EXPECT_EQ(r.reason(), "gap");
    EXPECT_DOUBLE_EQ(r.s.hold_until, r.t + 1.0);
    // Waiting for queue space does not count as a gap.
    Rt w(1, 4, 3);
    w.t += 5 * kPeriod;
    // Of the five periods, 4.5 were spent waiting for queue space. The sample is kept as the first
    // of its window, and the reason stays at its initial value.
    DynrtSample waited{kPeriod, 5 * kPeriod, 1, 0.1 * kPeriod, 4.5 * kPeriod, 0, 0};
    dynrt_sample(&w.s, w.t, &waited);
    EXPECT_EQ(w.reason(), "start");
    EXPECT_EQ(w.s.win_samples, 1);
}

}  // namespace
