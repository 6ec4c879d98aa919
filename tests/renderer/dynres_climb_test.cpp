// The GPU-time controller climbing back after an overload: every frame six
// periods long steps it down to its floor, then light frames give it
// headroom at every level and it must step up, one level at a time, to the
// ceiling. Each applied step reports its cost as the host does; when that
// cost is larger than a frame's slack ever is (a software GL switching
// surfaces), the armed up step still has to find a frame to happen on.
#include <gtest/gtest.h>

#include <string>

#include "renderer/effects/dynres_control.h"

namespace {

constexpr double kPeriod = 1.0 / 60.0;

TEST(DynresClimb, OverloadedThenRelievedStepsBackUpToTheCeiling) {
    struct Case {
        const char* what;
        double step_cost_s;  // what every applied step reports
    } cases[] = {
        {"steps cheaper than the slack", 0.002},
        {"steps dearer than a whole period", 0.045},
    };
    // Relieved frames alternate between these loads (mean 0.2 of a period).
    const double light = 0.12, heavy = 0.28;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DynresState s{};
        dynres_init(&s, nullptr, 1, 4, 4);
        double t = 100.0;
        int level = 4;
        for (int frame = 0; frame < 40 && level > 1; ++frame) {
            t += 6 * kPeriod;
            const DynresSample slow{kPeriod, 6 * kPeriod, 6 * kPeriod, 0};
            const int to = dynres_sample(&s, t, &slow);
            if (to != level) dynres_note_step_cost(&s, c.step_cost_s);
            level = to;
        }
        ASSERT_EQ(level, 1) << "the overload did not reach the floor (" << s.last_reason << ")";

        int ups = 0;
        const double relieved = t;
        for (int frame = 0; level < 4 && t < relieved + 60.0; ++frame) {
            const double load = frame % 2 ? heavy : light;
            t += kPeriod;
            const DynresSample sample{kPeriod, kPeriod, load * kPeriod, 0};
            const double cost = s.step_cost_s, mean = s.load;
            const int to = dynres_sample(&s, t, &sample);
            if (to == level) continue;
            ASSERT_EQ(to, level + 1) << "at " << t - relieved << " s (" << s.last_reason << ")";
            EXPECT_EQ(std::string(s.last_reason), "headroom");
            // The step hides in the frame's slack when the slack can cover
            // its cost, else it takes a frame no busier than the window's mean.
            if (cost <= kPeriod * (1.0 - heavy)) EXPECT_GE(kPeriod * (1.0 - load), cost);
            else EXPECT_LE(load, mean + 1e-9) << "an up step on a frame busier than the mean";
            dynres_note_step_cost(&s, c.step_cost_s);
            level = to;
            ++ups;
        }
        EXPECT_EQ(level, 4) << "stayed at " << level << " for 60 s of light frames (" << s.last_reason << ")";
        EXPECT_EQ(ups, 3);
        EXPECT_EQ(s.ups, 3u);
    }
}

}  // namespace
