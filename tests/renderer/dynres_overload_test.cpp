// Dynamic resolution when every frame is slow: long intervals one after
// another with the renderer busy through them step down; a lone long interval
// among normal frames is a gap and holds.
#include <gtest/gtest.h>

#include <string>

#include "renderer/effects/dynres_control.h"

namespace {

constexpr double kPeriod = 1.0 / 50.0;

TEST(DynresOverload, ConsecutiveLongBusySamplesStepDownWithinAWindow) {
    struct Case {
        const char* what;
        bool render_thread;
    } cases[] = {{"GPU-time controller", false}, {"render-thread controller", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DynresState g{};
        DynrtState r{};
        dynres_init(&g, nullptr, 1, 4, 4);
        dynrt_init(&r, nullptr, 1, 4, 4);
        double t = 100.0;
        int level = 4, steps = 0;
        const char* reason = "";
        // Every frame takes six periods and the renderer is busy all of it;
        // half a second of them (the length of one evaluation window) at a time.
        for (int window = 0; window < 6 && level > 1; ++window) {
            const int before = level;
            for (double end = t + 0.5; t < end - 1e-9 && level == before;) {
                t += 6 * kPeriod;
                if (c.render_thread) {
                    DynrtSample s{kPeriod, 6 * kPeriod, 1, 6 * kPeriod, 0, 0, 0};
                    level = dynrt_sample(&r, t, &s);
                    reason = r.last_reason;
                } else {
                    DynresSample s{kPeriod, 6 * kPeriod, 6 * kPeriod, 0};
                    level = dynres_sample(&g, t, &s);
                    reason = g.last_reason;
                }
            }
            ASSERT_LT(level, before) << "window " << window << " did not step down (" << reason << ")";
            EXPECT_EQ(std::string(reason), "overload");
            ++steps;
        }
        EXPECT_EQ(level, 1) << "reaches the floor";
        EXPECT_LE(steps, 3);
    }
}

TEST(DynresOverload, LoneLongSampleAmongNormalOnesHoldsAsGap) {
    DynresState g{};
    DynrtState r{};
    dynres_init(&g, nullptr, 1, 4, 4);
    dynrt_init(&r, nullptr, 1, 4, 4);
    double t = 100.0;
    auto normal = [&](int n) {
        for (int i = 0; i < n; ++i) {
            t += kPeriod;
            DynresSample s{kPeriod, kPeriod, 0.5 * kPeriod, 0};
            dynres_sample(&g, t, &s);
            DynrtSample q{kPeriod, kPeriod, 1, 0.5 * kPeriod, 0, 0, 0};
            dynrt_sample(&r, t, &q);
        }
    };
    normal(10);
    // One busy frame of six periods, then normal frames again.
    t += 6 * kPeriod;
    DynresSample s{kPeriod, 6 * kPeriod, 6 * kPeriod, 0};
    dynres_sample(&g, t, &s);
    DynrtSample q{kPeriod, 6 * kPeriod, 1, 6 * kPeriod, 0, 0, 0};
    dynrt_sample(&r, t, &q);
    EXPECT_EQ(std::string(g.last_reason), "gap");
    EXPECT_EQ(std::string(r.last_reason), "gap");
    normal(100);
    EXPECT_EQ(g.level, 4);
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(g.downs, 0u);
    EXPECT_EQ(r.downs, 0u);
}

}  // namespace
