// Frame-generation planning arithmetic: slots, frame counts, step and due
// times, the clock phase, the breaker, the ceiling, the cost model, guest
// pacing, the hash and the triangle list.
#include "renderer/framegen/fg_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double k_ntsc = 1.0 / 59.94;

TEST(FgPlan, SlotsPerIntervalAtCommonRefreshRates) {
    struct Case {
        double interval, hz;
        int slots;
    } cases[] = {
        {k_ntsc, 60, 1},   {k_ntsc, 120, 2}, {k_ntsc, 144, 3}, {k_ntsc, 240, 4},
        {1.0, 63.0, 63},   {1.0, 70.0, 64},  {0, 120, 0},      {k_ntsc, 0, 0},
        {-1, 120, 0},      {std::numeric_limits<double>::quiet_NaN(), 120, 0},
        {k_ntsc, std::numeric_limits<double>::infinity(), 0},
        // A refresh beginning in the last 1.5 % of the interval is not counted.
        {1.0, 2.0 / 0.986, 2}, {1.0, 2.0 / 0.984, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(fg_slots(c.interval, c.hz), c.slots) << c.interval << " @ " << c.hz;
    EXPECT_DOUBLE_EQ(fg_plan_hz(k_ntsc, 144), 3 / k_ntsc);
    EXPECT_DOUBLE_EQ(fg_plan_hz(0, 144), 144);
}

TEST(FgPlan, FrameCountWithinTheShare) {
    const double iv = k_ntsc;
    struct Case {
        double plan_hz, real_cost, gen_cost, share;
        int ceiling, n;
    } cases[] = {
        {59.94, 0.001, 0.001, 0.85, 15, 0},         // g = 1: display no faster than the game
        {120, 0.001, 0.001, 0.85, 15, 1},           // g = 2: at most one
        {3 / iv, 0.001, 0.001, 0.85, 15, 2},        // g = 3
        {3 / iv, 0.001, 0.001, 0.85, 1, 1},         // ceiling
        {3 / iv, 0.001, 0.0, 0.85, 15, 1},          // unknown cost, room >= a third
        {3 / iv, 0.85 * iv * 0.7, 0.0, 0.85, 15, 0},  // unknown cost, room below a third
        {3 / iv, 0.002, 0.008, 0.85, 15, 1},        // room for one
        {3 / iv, 0.02, 0.001, 0.85, 15, 0},         // real frame fills the share
        {0, 0.001, 0.001, 0.85, 15, 0},
        {3 / iv, 0.001, 0.001, 0.85, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0.001, 0.001, 0.85, 15, 0},
        {3 / iv, 0.001, std::numeric_limits<double>::quiet_NaN(), 0.85, 15, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fg_plan(iv, c.plan_hz, c.real_cost, c.gen_cost, c.share, c.ceiling), c.n)
            << c.plan_hz << " " << c.real_cost << " " << c.gen_cost << " " << c.ceiling;
}

TEST(FgPlan, StepDueAndPhase) {
    EXPECT_DOUBLE_EQ(fg_step_s(k_ntsc, 120, 1), 1.0 / 120);
    EXPECT_DOUBLE_EQ(fg_step_s(0.03, 0, 2), 0.01);
    EXPECT_DOUBLE_EQ(fg_step_s(0.03, 0, 0), 0.03);
    EXPECT_DOUBLE_EQ(fg_step_s(-1, 0, 0), 0.0);
    struct Due {
        uint64_t due, now, step, next;
    } dues[] = {
        {0, 500, 100, 600},      // no due time yet
        {1000, 1000, 100, 1100}, // on time keeps the cadence
        {1000, 1049, 100, 1100}, // a little late keeps it
        {1000, 1050, 100, 1150}, // half a step late re-anchors
        {1000, 900, 100, 1000},  // early: now + step
    };
    for (const Due& d : dues) EXPECT_EQ(fg_next_due(d.due, d.now, d.step), d.next) << d.due << " " << d.now;
    EXPECT_DOUBLE_EQ(fg_clock_phase(0, 50, 100), 0.5);
    EXPECT_DOUBLE_EQ(fg_clock_phase(48, 50, 100), 0.98);
    EXPECT_EQ(fg_clock_phase(49, 50, 100), 0.0);  // 0.99: no more frames in this interval
    EXPECT_EQ(fg_clock_phase(10, 50, 0), 0.0);
}

TEST(FgPlan, BreakerHoldsDoubleWithinTheWindowAndReset) {
    FgBreaker b;
    fg_breaker_init(&b, 0.5, 8.0, 2.0);  // redraw
    EXPECT_EQ(fg_breaker_open(&b, 0), 1);
    fg_breaker_trip(&b, 10.0, "guest late");
    EXPECT_DOUBLE_EQ(b.backoff, 0.5);
    EXPECT_EQ(fg_breaker_open(&b, 10.4), 0);
    EXPECT_EQ(fg_breaker_open(&b, 10.5), 1);
    fg_breaker_trip(&b, 10.2, "queue backed up");  // during the hold: counted only
    EXPECT_EQ(b.trips, 2u);
    EXPECT_STREQ(b.reason, "queue backed up");
    EXPECT_DOUBLE_EQ(b.open_until, 10.5);
    fg_breaker_trip(&b, 12.0, "guest late");  // 1.5 s after the hold ended
    EXPECT_DOUBLE_EQ(b.backoff, 1.0);
    EXPECT_DOUBLE_EQ(b.open_until, 13.0);
    fg_breaker_trip(&b, 16.0, "guest late");  // 3 s after: back to the base
    EXPECT_DOUBLE_EQ(b.backoff, 0.5);
    double t = 20;
    for (int i = 0; i < 10; ++i) {
        t = b.open_until + 0.1;
        fg_breaker_trip(&b, t, "guest late");
    }
    EXPECT_DOUBLE_EQ(b.backoff, 8.0);
    FgBreaker r;
    fg_breaker_init(&r, 0.1, 1.0, 1.0);  // reprojection
    for (int i = 0; i < 10; ++i) fg_breaker_trip(&r, r.open_until > 0 ? r.open_until + 0.05 : 1.0, "guest late");
    EXPECT_DOUBLE_EQ(r.backoff, 1.0);
}

TEST(FgPlan, CeilingDropsBelowTheFailedCountAndClimbsBack) {
    FgCeiling c;
    fg_ceiling_init(&c, 15, 2.0);
    EXPECT_EQ(fg_ceiling_get(&c, 0), 15);
    struct Case {
        int n, after;
    } trips[] = {{0, 15}, {5, 4}, {9, 4}, {2, 1}, {1, 1}};
    for (const Case& t : trips) {
        fg_ceiling_trip(&c, t.n, 100.0);
        EXPECT_EQ(c.current, t.after) << t.n;
    }
    EXPECT_EQ(fg_ceiling_get(&c, 101.9), 1);
    EXPECT_EQ(fg_ceiling_get(&c, 102.0), 2);
    EXPECT_EQ(fg_ceiling_get(&c, 106.0), 4);
    EXPECT_EQ(fg_ceiling_get(&c, 1000.0), 15);
    FgCeiling fresh;
    fg_ceiling_init(&fresh, 15, 2.0);
    fresh.current = 3;  // never tripped: the first recovery anchors the clock at now
    EXPECT_EQ(fg_ceiling_get(&fresh, 50.0), 4);
    EXPECT_EQ(fg_ceiling_get(&fresh, 52.0), 5);
}

TEST(FgPlan, CostModelSmoothsClampsDiscardsAndProbes) {
    FgCostModel m;
    fg_cost_init(&m, 2.0, 16.0);
    fg_cost_add(&m, -1, 0.01);
    fg_cost_add(&m, std::numeric_limits<double>::quiet_NaN(), 0.01);
    EXPECT_EQ(m.samples, 0u);
    fg_cost_add(&m, 0.004, 0.01);
    EXPECT_DOUBLE_EQ(m.estimate, 0.004);  // first sample as is
    fg_cost_add(&m, 0.009, 0.01);
    EXPECT_DOUBLE_EQ(m.estimate, 0.2 * 0.009 + 0.8 * 0.004);
    m.clamp = 1;
    const double e = m.estimate;
    fg_cost_add(&m, 1.0, 0.01);
    EXPECT_DOUBLE_EQ(m.estimate, 0.2 * 4 * e + 0.8 * e);
    fg_cost_cold(&m, 2);
    fg_cost_cold(&m, 1);  // the larger count stays
    const double before = m.estimate;
    fg_cost_add(&m, 0.5, 0.01);
    fg_cost_add(&m, 0.5, 0.01);
    EXPECT_EQ(m.cold_skipped, 2u);
    EXPECT_DOUBLE_EQ(m.estimate, before);

    // Over the budget: the first look starts the clock, a probe follows after
    // the probe interval, and a still-too-high probe sample doubles the wait.
    FgCostModel p;
    fg_cost_init(&p, 2.0, 16.0);
    fg_cost_add(&p, 0.02, 0.01);
    EXPECT_DOUBLE_EQ(fg_cost_estimate(&p, 0.0, 0.01), 0.02);
    EXPECT_DOUBLE_EQ(fg_cost_estimate(&p, 1.9, 0.01), 0.02);
    EXPECT_EQ(fg_cost_estimate(&p, 2.0, 0.01), 0.0);
    EXPECT_EQ(p.probes, 1u);
    EXPECT_DOUBLE_EQ(fg_cost_estimate(&p, 2.5, 0.01), 0.02);  // probe running
    fg_cost_add(&p, 0.03, 0.01);
    EXPECT_DOUBLE_EQ(p.estimate, 0.03);  // the probe sample replaces the estimate
    EXPECT_DOUBLE_EQ(p.probe_interval, 4.0);
    for (int i = 0; i < 4; ++i) {
        p.probing = 1;
        fg_cost_add(&p, 0.03, 0.01);
    }
    EXPECT_DOUBLE_EQ(p.probe_interval, 16.0);
    p.probing = 1;
    fg_cost_add(&p, 0.005, 0.01);
    EXPECT_DOUBLE_EQ(p.probe_interval, 2.0);
    EXPECT_DOUBLE_EQ(fg_cost_estimate(&p, 100, 0.01), 0.005);
    EXPECT_EQ(p.over_since, -1);
    FgCostModel none;
    fg_cost_init(&none, 2.0, 16.0);
    EXPECT_EQ(fg_cost_estimate(&none, 0, 0.01), 0.0);
}

TEST(FgPlan, GuestPacingFlagsLateFrames) {
    FgPace pace{};
    const double period = 1 / 60.0, tol = 2 / 60.0;
    EXPECT_EQ(fg_pace_note(&pace, 1.0, period, tol), 0);
    EXPECT_EQ(fg_pace_note(&pace, 1.0 + period, period, tol), 0);
    EXPECT_EQ(fg_pace_note(&pace, 1.0 + 5 * period, period, tol), 1);
    EXPECT_DOUBLE_EQ(pace.expected, 1.0 + 6 * period);
    EXPECT_EQ(fg_pace_note(&pace, 0.5, period, tol), 0);  // far early re-anchors
    EXPECT_DOUBLE_EQ(pace.expected, 0.5 + period);
    EXPECT_EQ(fg_pace_note(&pace, 9, 0, tol), 0);
}

TEST(FgPlan, HashAndListGrowth) {
    const uint32_t w[2] = {0x04030201u, 0x00000061u};
    // FNV-1a over the bytes 01 02 03 04 61 00 00 00.
    uint32_t h = 0x811C9DC5u;
    const uint8_t bytes[8] = {1, 2, 3, 4, 0x61, 0, 0, 0};
    for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
    EXPECT_EQ(fg_hash(0x811C9DC5u, w, 2), h);
    EXPECT_EQ(fg_hash(0x1234u, w, 0), 0x1234u);
    EXPECT_EQ(fg_hash(0x1234u, w, -3), 0x1234u);

    FgPrimList list{};
    FgPrim p{};
    for (uint32_t i = 0; i < 1025; ++i) {
        p.cmd_index = i;
        ASSERT_EQ(fg_prims_add(&list, &p), 1);
        if (i == 0) {
            EXPECT_EQ(list.capacity, 1024u);
        }
    }
    EXPECT_EQ(list.capacity, 2048u);
    EXPECT_EQ(list.items[1024].cmd_index, 1024u);
    fg_prims_reset(&list);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.capacity, 2048u);
    fg_prims_free(&list);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.capacity, 0u);
}

}  // namespace
