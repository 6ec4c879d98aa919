// The host frame body in-process: frame counting, headless pad release and
// present skipping, the fast-forward speed table and present divider, and the
// letterbox fit of software presentation.
#include <gtest/gtest.h>

#include <cstdlib>

#include "devices/sio/sio.h"
#include "trace/frame_counter.h"
#include "host/frame/host_frame.h"
#include "host/startup/startup.h"
#include "host/present/window_cadence.h"

TEST(HostFrame, HeadlessCountsEveryFrameSkipsPresentsAndReleasesThePads) {
    g_headless = true;
    // The counter is shared by the whole process, so the test compares the difference and not the
    // absolute value.
    const uint64_t start = s_frame_count;
    for (int i = 0; i < 120; ++i) {
        // Both slots get a word with buttons held down again on every pass (a 0 bit is a pressed
        // button). The 0xFFFF read back below must therefore come from the frame just run; a
        // release on the first frame alone would fail on the second pass.
        sio_set_pad_state_slot(0, 0x1234);
        sio_set_pad_state_slot(1, 0x0000);
        sdl_vblank_present();
        ASSERT_EQ(g_last_host_frame_outcome.present_skipped, 1u);
        ASSERT_EQ(g_last_host_frame_outcome.admit_arg, -1);
        ASSERT_EQ(sio_get_pad_buttons_slot(0), 0xFFFF);
        ASSERT_EQ(sio_get_pad_buttons_slot(1), 0xFFFF);
    }
    EXPECT_EQ(s_frame_count - start, 120u);
    g_headless = false;
}

TEST(HostFrame, FastForwardSpeedFromTheEnvironment) {
    struct Case {
        const char* value;  // null: unset
        int speed;
    };
    for (const Case c : {Case{nullptr, 4}, Case{"", 4}, Case{"max", -1}, Case{"MAX", -1}, Case{"0", -1},
                         Case{"1", 4}, Case{"2", 2}, Case{"16", 16}, Case{"17", 4}, Case{"abc", 4}}) {
        if (c.value) setenv("PSX_FAST_FORWARD_SPEED", c.value, 1);
        else unsetenv("PSX_FAST_FORWARD_SPEED");
        // The multiplier is cached at its first read, so the reset has to follow the change of the
        // variable and precede the read. Without it, each case would see the speed of the case
        // before.
        manual_fast_forward_multiplier_reset();
        EXPECT_EQ(manual_fast_forward_multiplier(), c.speed) << (c.value ? c.value : "(unset)");
        // Cached for the run.
        setenv("PSX_FAST_FORWARD_SPEED", "3", 1);
        // The variable now says 3, yet the case "2" still reads 2 and "max" still reads -1.
        EXPECT_EQ(manual_fast_forward_multiplier(), c.speed);
    }
    unsetenv("PSX_FAST_FORWARD_SPEED");
    manual_fast_forward_multiplier_reset();
}

TEST(HostFrame, FastForwardPresentsOneFrameInTwoUpToFourTimesElseOneInFour) {
    g_headless = false;
    const double period = g_frame_period_ms;
    g_frame_period_ms = 0;  // no pacing: the divider alone
    struct Case {
        const char* speed;
        int presented_of_8;
    };
    // Speeds 2 and 4 show 4 of 8 frames, 16 shows 2 of 8. "max" is stored as -1, which is below 4
    // as a number but must still get the one-in-four divider.
    for (const Case c : {Case{"2", 4}, Case{"4", 4}, Case{"16", 2}, Case{"max", 2}}) {
        setenv("PSX_FAST_FORWARD_SPEED", c.speed, 1);
        manual_fast_forward_multiplier_reset();
        host_frame_session_reset();
        g_manual_turbo_latched = 1;
        int presented = 0;
        for (int i = 0; i < 8; ++i) {
            sdl_vblank_present();
            EXPECT_EQ(s_presentation_fast_forward, 1);
            presented += g_last_host_frame_outcome.present_skipped == 0;
        }
        EXPECT_EQ(presented, c.presented_of_8) << c.speed;
    }
    // Released: every frame presents again.
    g_manual_turbo_latched = 0;
    // The very first frame after the latch clears must present; no skip is carried over from the
    // divider.
    for (int i = 0; i < 3; ++i) {
        sdl_vblank_present();
        EXPECT_EQ(g_last_host_frame_outcome.present_skipped, 0u);
        EXPECT_EQ(s_presentation_fast_forward, 0);
    }
    g_frame_period_ms = period;
    unsetenv("PSX_FAST_FORWARD_SPEED");
    manual_fast_forward_multiplier_reset();
}

TEST(HostFrame, WallPacingOnlyWithAPositivePeriod) {
    const double period = g_frame_period_ms;
    g_frame_period_ms = 16.683350016683352;
    EXPECT_TRUE(present_should_wall_pace());
    g_frame_period_ms = 0;
    // Zero counts as no pacing, which the fast-forward test above relies on.
    EXPECT_FALSE(present_should_wall_pace());
    g_frame_period_ms = -1;
    EXPECT_FALSE(present_should_wall_pace());
    g_frame_period_ms = period;
}

TEST(SoftwarePresentation, FitsTheAspectIntoTheOutput) {
    struct Case {
        int ow, oh, num, den;
        bool fill, at_43;
        int rows;
        PresentRect want;
    };
    // The fitted side is truncated and the rest is split evenly: 1920*9/21 = 822.8 gives 822, and
    // (1080-822)/2 = 129. At 4:3, 1080*4/3 = 1440 leaves (1920-1440)/2 = 240 on each side. With
    // 120 rows the height becomes 480*120/240 = 240, again centred. The fill case also sets at_43
    // and 120 rows, so it shows that fill wins over the shrink.
    const Case cases[] = {
        {1920, 1080, 21, 9, false, false, 240, {0, 129, 1920, 822}},  // height 1920*9/21
        {1920, 1080, 4, 3, false, true, 240, {240, 0, 1440, 1080}},
        {1000, 480, 4, 3, false, true, 240, {180, 0, 640, 480}},
        {640, 480, 4, 3, false, true, 224, {0, 0, 640, 480}},     // 224 > 191: no shrink
        {640, 480, 4, 3, false, true, 120, {0, 120, 640, 240}},   // 120 rows: half height, centred
        {640, 480, 4, 3, false, false, 120, {0, 0, 640, 480}},    // not at 4:3: no shrink
        {1000, 700, 4, 3, true, true, 120, {0, 0, 1000, 700}},    // fill: the whole output
        {800, 600, 0, 3, false, true, 240, {0, 0, 800, 600}},     // no aspect: the whole output
    };
    for (const Case& c : cases) {
        const PresentRect r = sw_present_fit(c.ow, c.oh, c.num, c.den, c.fill, c.at_43, c.rows);
        EXPECT_EQ(r.x, c.want.x) << c.ow << "x" << c.oh;
        EXPECT_EQ(r.y, c.want.y) << c.ow << "x" << c.oh;
        EXPECT_EQ(r.w, c.want.w) << c.ow << "x" << c.oh;
        EXPECT_EQ(r.h, c.want.h) << c.ow << "x" << c.oh;
    }
}
