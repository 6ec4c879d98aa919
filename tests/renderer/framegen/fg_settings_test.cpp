// Frame-generation settings and statistics without a GL context: the method
// switch, holds, the rates, the counters and the JSON report.
#include "renderer/framegen/fg_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "renderer/framegen/fg_state.h"
#include "renderer/thread/rt_ring.h"
#include "tests/common/own_process.h"

namespace {

// The settings are process globals that outlive a test, so they are reset on both sides of it. The
// variable is cleared before the switch because each switch reads it again.
struct FgSettings : ::testing::Test {
    void SetUp() override {
        unsetenv("PSX_FRAME_GEN_FORCE");
        gl_renderer_set_frame_generation(0);
        gl_renderer_set_frame_generation_method(0);
        s_fg_hold_until = 0;
        s_fg_hold_reason = nullptr;
    }
    void TearDown() override {
        gl_renderer_set_frame_generation(0);
        gl_renderer_set_frame_generation_method(0);
        unsetenv("PSX_FRAME_GEN_FORCE");
    }
};

TEST_F(FgSettings, TheSameMethodChangesNothingAnotherResetsTheCapture) {
    gl_renderer_set_frame_generation(1);
    EXPECT_TRUE(gl_renderer_frame_generation());
    // Set by hand as markers of a captured frame: they must survive choosing the current method
    // again and be cleared by a real change.
    s_fg_have_last = 1;
    s_fg_l[0].valid = 1;
    gl_renderer_set_frame_generation_method(0);
    EXPECT_EQ(s_fg_have_last, 1);
    EXPECT_EQ(s_fg_l[0].valid, 1);
    gl_renderer_set_frame_generation_method(1);
    EXPECT_EQ(gl_renderer_frame_generation_method(), 1);
    EXPECT_EQ(s_fg_have_last, 0);
    EXPECT_EQ(s_fg_l[0].valid, 0);
    EXPECT_EQ(s_fg_cur_buf, -1);
    gl_renderer_set_frame_generation_method(7);  // anything but 1 is redraw
    EXPECT_EQ(gl_renderer_frame_generation_method(), 0);
}

TEST_F(FgSettings, ForceFollowsTheEnvironmentAtEverySwitch) {
    struct Case {
        const char* value;
        int forced;
    } cases[] = {{nullptr, 0}, {"1", 1}, {"10", 1}, {"0", 0}, {"yes", 0}, {"", 0}};
    for (const Case& c : cases) {
        if (c.value) setenv("PSX_FRAME_GEN_FORCE", c.value, 1);
        else unsetenv("PSX_FRAME_GEN_FORCE");
        // From the second case on generation is already on, so this also shows that a repeated
        // switch to on reads the variable afresh.
        gl_renderer_set_frame_generation(1);
        EXPECT_EQ(s_fg_force, c.forced) << (c.value ? c.value : "(unset)");
    }
}

TEST_F(FgSettings, HoldsLastAtLeastATenthAndNeverShorten) {
    gl_renderer_frame_gen_hold(0, 1.0);  // off: ignored
    EXPECT_EQ(s_fg_hold_until.load(), 0u);
    gl_renderer_set_frame_generation(1);
    // With redraw, zero, negative and NaN lengths all become 0.1 s, while 0.25 s is kept. With
    // reprojection kind 1 sets nothing and kind 0 is cut from 0.25 s to 0.05 s. Kind also decides
    // the reason text.
    struct Case {
        int method, kind;
        double seconds;
        double min_s, max_s;  // expected hold length, 0/0 = ignored
        const char* reason;
    } cases[] = {
        {0, 0, 0.0, 0.1, 0.1, "dynres stepped down"},
        {0, 1, -3.0, 0.1, 0.1, "dynres over budget"},
        {0, 0, 0.25, 0.25, 0.25, "dynres stepped down"},
        {0, 0, std::numeric_limits<double>::quiet_NaN(), 0.1, 0.1, "dynres stepped down"},
        {1, 1, 0.1, 0, 0, nullptr},                       // over budget ignored with reprojection
        {1, 0, 0.25, 0.05, 0.05, "dynres stepped down"},  // at most 50 ms with reprojection
    };
    for (const Case& c : cases) {
        gl_renderer_set_frame_generation_method(c.method);
        // A hold never shortens, so the end left by one case would hide a shorter one in the next:
        // the 0.25 s case comes right before the NaN case that expects 0.1 s.
        s_fg_hold_until = 0;
        s_fg_hold_reason = nullptr;
        // The hold starts at a clock reading somewhere between before and after, so its end can
        // only be bounded from both sides. The extra nanosecond allows for rounding when seconds
        // are converted.
        const uint64_t before = rt_now_ns();
        gl_renderer_frame_gen_hold(c.kind, c.seconds);
        const uint64_t after = rt_now_ns();
        if (!c.reason) {
            EXPECT_EQ(s_fg_hold_until.load(), 0u);
            EXPECT_EQ(s_fg_hold_reason.load(), nullptr);
            continue;
        }
        EXPECT_STREQ(s_fg_hold_reason.load(), c.reason);
        EXPECT_GE(s_fg_hold_until.load(), before + (uint64_t)(c.min_s * 1e9) - 1);
        EXPECT_LE(s_fg_hold_until.load(), after + (uint64_t)(c.max_s * 1e9) + 1);
    }
    // The last case left reprojection on, which would cut the 2 s hold to 50 ms. The 0.2 s request
    // then ends earlier than the hold in force and must leave it unchanged.
    gl_renderer_set_frame_generation_method(0);
    gl_renderer_frame_gen_hold(0, 2.0);
    const uint64_t long_end = s_fg_hold_until.load();
    gl_renderer_frame_gen_hold(0, 0.2);
    EXPECT_EQ(s_fg_hold_until.load(), long_end);
}

TEST_F(FgSettings, RatesAndCounters) {
    gl_renderer_frame_gen_configure(144.0, 59.94);
    EXPECT_EQ(s_fg_refresh_hz.load(), 144.0);
    EXPECT_EQ(s_fg_guest_hz.load(), 59.94);
    // The two rates are taken separately: the refresh rate moves to 120 although the guest rate of
    // 0.5 is refused and 59.94 stays.
    gl_renderer_frame_gen_configure(120.0, 0.5);  // guest rates up to 1 are not taken
    EXPECT_EQ(s_fg_refresh_hz.load(), 120.0);
    EXPECT_EQ(s_fg_guest_hz.load(), 59.94);
    // The four values differ, so a getter that mixed up two of the checked counters would fail.
    s_fg_generated = 7;
    s_fg_real_presents = 3;
    s_fg_gen_measured = 5;
    s_fg_gen_cost_ns = 12345;
    uint64_t g = 0, r = 0, m = 0, c = 0;
    gl_renderer_frame_gen_counts(&g, &r);
    EXPECT_EQ(g, 7u);
    EXPECT_EQ(r, 3u);
    // Callers may pass null for outputs they do not want; the call only has to return.
    gl_renderer_frame_gen_counts(nullptr, nullptr);
    gl_renderer_frame_gen_costs(&g, &m, &c);
    EXPECT_EQ(m, 5u);
    EXPECT_EQ(c, 12345u);
    gl_renderer_frame_gen_costs(nullptr, nullptr, nullptr);
    EXPECT_EQ(gl_renderer_frame_gen_real_share(), 1.0);  // no recording
    // The counters are shared by the whole process, so the made-up values are cleared for later
    // tests.
    s_fg_generated = s_fg_real_presents = s_fg_gen_measured = s_fg_gen_cost_ns = 0;
}

// The statistics are the process's: the report of a run in which generation
// was never on is read in a process of its own, before any other case fed them.
TEST_F(FgSettings, TheReportFormatsEveryMemberWithGenerationNeverOn) {
    test_process::in_own_process([] {
        char buf[4096];
        // The return value is the full length of the text, whatever the buffer holds. The two
        // assertions come first because the text checks below need a report that was not cut off.
        const int n = gl_renderer_frame_gen_json(buf, sizeof buf);
        ASSERT_GT(n, 0);
        ASSERT_LT(n, (int)sizeof buf);
        EXPECT_EQ((int)std::strlen(buf), n);
        const std::string s(buf);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(s.rfind("\"enabled\":0,\"active\":0,\"forced\":0,", 0), 0u) << s;
        for (const char* member : {"\"last_trip\":\"\"", "\"breaker_s\":0.00", "\"ceiling\":15", "\"rp_ms\":[0.000,",
                                   "\"np\":[0,0,0,0]", "\"noplan_why\":\"\"", "\"end_phase\":0"})
            EXPECT_NE(s.find(member), std::string::npos) << member;
        EXPECT_EQ(s.back(), '0');  // "end_phase" closes the members, no braces
        char small[16];
        // A 16-byte buffer gets 15 characters and the terminator, yet the result is still n. A
        // null buffer of size 0 returns it too, so a caller can measure before allocating.
        EXPECT_EQ(gl_renderer_frame_gen_json(small, sizeof small), n);
        EXPECT_EQ(std::strlen(small), sizeof small - 1);
        EXPECT_EQ(gl_renderer_frame_gen_json(nullptr, 0), n);
    });
}

}  // namespace
