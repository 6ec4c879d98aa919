// The frame pacer over an injected clock: anchoring, on-time waits (sleeping
// short of the deadline, then spinning), late frames keeping the cadence, and
// re-anchoring after more than 12 late intervals.
#include <gtest/gtest.h>

#include <vector>

#include "host/frame/frame_pacer.h"

namespace {

// 1 MHz counter; every read advances it by `step` ticks (the spin), every
// sleep by its length.
struct FakeClock {
    uint64_t t = 1000000;
    uint64_t step = 10;
    std::vector<uint32_t> sleeps;
    FramePacerClock clock() {
        return {[](void* c) {
                    auto* f = static_cast<FakeClock*>(c);
                    return f->t += f->step;
                },
                [](void* c, uint32_t ms) {
                    auto* f = static_cast<FakeClock*>(c);
                    f->sleeps.push_back(ms);
                    f->t += (uint64_t)ms * 1000;
                },
                1000000, this};
    }
};

}  // namespace

TEST(FramePacer, FirstUseAnchorsWithoutWaiting) {
    FakeClock fc;
    FramePacer p;
    EXPECT_EQ(frame_pacer_wait_on(&p, 10.0, fc.clock()), 0u);
    EXPECT_EQ(p.deadline, 1000010u + 10000u);
    EXPECT_TRUE(fc.sleeps.empty());
}

TEST(FramePacer, OnTimeFrameSleepsShortThenSpinsToTheDeadline) {
    FakeClock fc;
    FramePacer p;
    frame_pacer_wait_on(&p, 10.0, fc.clock());
    const uint64_t deadline = p.deadline;
    const uint64_t before = fc.t;
    const uint64_t spent = frame_pacer_wait_on(&p, 10.0, fc.clock());
    EXPECT_GE(fc.t, deadline);
    EXPECT_LT(fc.t, deadline + 100);  // spun, not overslept
    ASSERT_FALSE(fc.sleeps.empty());
    EXPECT_EQ(fc.sleeps[0], 8u);  // 9.99 ms left: whole ms minus one
    EXPECT_EQ(p.deadline, deadline + 10000);
    EXPECT_GE(spent, fc.t - before - 20);
}

TEST(FramePacer, LateFramesKeepTheCadenceUntilTwelveIntervalsThenReanchor) {
    struct Case {
        uint64_t late_by;       // ticks past the deadline when called
        bool reanchored;
    };
    for (const Case c : {Case{0, false}, Case{5000, false}, Case{119000, false}, Case{120000, true}, Case{500000, true}}) {
        FakeClock fc;
        FramePacer p;
        frame_pacer_wait_on(&p, 10.0, fc.clock());
        const uint64_t deadline = p.deadline;
        fc.t = deadline + c.late_by - fc.step;  // the next read lands exactly late_by past
        EXPECT_EQ(frame_pacer_wait_on(&p, 10.0, fc.clock()), 0u) << c.late_by;
        EXPECT_TRUE(fc.sleeps.empty());
        EXPECT_EQ(p.deadline, c.reanchored ? deadline + c.late_by + 10000 : deadline + 10000) << c.late_by;
    }
}

TEST(FramePacer, NoIntervalNoWait) {
    FakeClock fc;
    FramePacer p;
    EXPECT_EQ(frame_pacer_wait_on(&p, 0.0, fc.clock()), 0u);
    EXPECT_EQ(frame_pacer_wait_on(&p, -5.0, fc.clock()), 0u);
    EXPECT_EQ(p.deadline, 0u);
}
