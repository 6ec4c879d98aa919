// Internal-resolution texts and scales, the default window size, and the
// display cadence's choice between driver vsync and the wall-clock pacer.
#include <gtest/gtest.h>

#include <string>

#include "config/game/runtime_config.h"
#include "host/present/internal_resolution.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "runtime/irq/interrupts.h"

// Table-driven checks feed fixed inputs to the parsers, the scale and window-size calculations and
// the cadence functions, and compare exact results and printed lines. The parsing, scale-table and
// window-size tests use only their arguments, while the apply and cadence tests set process-wide
// globals first and read the results back from them. Those tests therefore depend on call order:
// each step starts from the state the previous one left, and most put shared values back at the
// end.
TEST(InternalResolution, TextsParseToLinesOrFail) {
    struct Case {
        const char* text;
        bool ok;
        int lines;
    };
    const Case cases[] = {{"1080P", true, 1080}, {"Display", true, -1}, {"1080", true, 1080}, {"8640", true, 8640},
                          {"8641", false, 0},    {"1", false, 0},       {"1080px", false, 0}, {"", false, 0}};
    for (const Case& k : cases) {
        int v = 0;
        EXPECT_EQ(psx_ir_parse(k.text, &v), k.ok) << k.text;
        // The value is compared only after a successful parse; what a refused text leaves in v is
        // not pinned down.
        if (k.ok) {
            EXPECT_EQ(v, k.lines) << k.text;
        }
    }
}

// Zero marks a refused text, so it can't be confused with a factor: accepted values run from 1000
// to 4000 thousandths. Digits past the third decimal are dropped, which is why 4.0001 passes as
// 4000 while 4.5 is refused.
TEST(InternalResolution, SupersamplingTexts) {
    struct Case {
        const char* text;
        int milli;
    };
    const Case cases[] = {{"1.5x", 1500}, {"2", 2000},   {"4.0001", 4000}, {"0.9", 0},  {"4.5", 0},   {"1.25X", 1250},
                          {"1", 1000},    {"101", 0},    {"x", 0},         {"2x ", 0},  {"1.", 0},    {"", 0},
                          {"3.999", 3999}};
    for (const Case& k : cases) EXPECT_EQ(psx_ss_parse_milli(k.text), k.milli) << k.text;
    EXPECT_EQ(psx_ss_parse_milli(nullptr), 0);
}

// The scale is lines times supersampling over the reference height, rounded up and then capped:
// 1080 / 240 = 4.5 gives 5, and 1440 * 1.5 / 240 gives 9. A reference of 0 counts as 240, and a
// factor below 1000 counts as 1000, so 1080 / 480 = 2.25 gives 3. Matching a display of unknown
// height gives 1, whatever the supersampling.
TEST(InternalResolution, ScalesFromLinesDisplayAndSupersampling) {
    struct Case {
        int value, ref, display, max, ss, scale;
    };
    const Case cases[] = {
        {1080, 240, 0, 32, 1000, 5}, {720, 240, 0, 32, 1000, 3},     {240, 240, 0, 32, 1000, 1},
        {1440, 240, 0, 32, 1500, 9}, {-1, 240, 2160, 32, 1000, 9},   {-1, 240, 2160, 4, 1000, 4},
        {-1, 240, 0, 32, 2000, 1},   {1, 240, 2160, 32, 4000, 1},    {0, 240, 2160, 32, 1000, 1},
        {1080, 0, 0, 32, 1000, 5},   {8640, 240, 0, 32, 4000, 32},   {1080, 480, 0, 32, 500, 3},
    };
    for (const Case& k : cases)
        EXPECT_EQ(psx_resolve_internal_scale_ss(k.value, k.ref, k.display, k.max, k.ss), k.scale)
            << k.value << " ref " << k.ref << " display " << k.display << " ss " << k.ss;
    EXPECT_STREQ(psx_ir_label_for(1080), "1080p");
    EXPECT_STREQ(psx_ir_label_for(-1), "Match display");
    EXPECT_EQ(psx_ir_label_for(1000), nullptr);
}

TEST(InternalResolution, ApplyTakesTheEnvironmentOverTheSetting) {
    g_video_renderer = 0;
    g_video_ss_milli = 1000;
    // Seven matches none of the scales computed below, so an unwanted write would show.
    g_video_scale = 7;
    g_video_internal_res = g_video_internal_res_env = 0;
    apply_internal_resolution(2160);
    EXPECT_EQ(g_video_scale, 7);  // nothing asked: unchanged
    g_video_internal_res = 720;
    apply_internal_resolution(2160);
    EXPECT_EQ(g_video_scale, 3);
    // -1 asks for the display's height: 2160 / 240 = 9, which renderer 0 cuts to 4 and renderer 1
    // keeps.
    g_video_internal_res_env = -1;
    apply_internal_resolution(2160);
    EXPECT_EQ(g_video_scale, 4);  // software maximum
    g_video_renderer = 1;
    apply_internal_resolution(2160);
    EXPECT_EQ(g_video_scale, 9);
    // The outputs start at values the call must overwrite, so the checks for false and 0 prove
    // that it wrote them. Outputs passed as null are skipped.
    int value = 0, ref = 0, w = -1, pw = -1;
    bool hidpi = true;
    psx_video_resolution_info(&value, &ref, nullptr, &hidpi, &w, nullptr, &pw, nullptr);
    EXPECT_EQ(value, -1);  // the environment's override wins over the setting's 720
    EXPECT_EQ(ref, 240);
    EXPECT_FALSE(hidpi);
    EXPECT_EQ(w, 0);  // no window
    EXPECT_EQ(pw, 0);
    // These globals outlive the test, so later tests in the same process would otherwise inherit
    // the override and the scale.
    g_video_renderer = 0;
    g_video_internal_res = g_video_internal_res_env = 0;
    g_video_scale = 1;
}

// Width is settled first and height is derived from it, both truncated: at 16:9, 480 lines give
// 853 wide, and 853 * 9 / 16 gives 479. A request of 3000 is limited by the 1040 usable lines to
// 1386x1039, and 300 is raised to 640. With a usable height of 0 the bounds are ignored.
TEST(WindowSize, DefaultSizeFollowsTheUsableBounds) {
    struct Case {
        int requested, num, den, uw, uh, w, h;
    };
    const Case cases[] = {
        {0, 4, 3, 1920, 1040, 640, 480},    {0, 4, 3, 1920, 1400, 960, 720},  {0, 16, 9, 1920, 1040, 853, 479},
        {0, 4, 3, 0, 0, 640, 480},          {800, 4, 3, 0, 0, 800, 600},      {300, 4, 3, 1920, 1040, 640, 480},
        {3000, 4, 3, 1920, 1040, 1386, 1039}, {0, 4, 3, 1920, 0, 640, 480},   {1000, 4, 3, 1920, 0, 1000, 750},
    };
    for (const Case& k : cases) {
        // The width carries the request in and the result out; 0 asks for the default.
        int w = k.requested, h = 0;
        clamp_window_aspect_in(&w, &h, k.num, k.den, k.uw, k.uh);
        EXPECT_EQ(w, k.w) << k.requested << " " << k.uw << "x" << k.uh;
        EXPECT_EQ(h, k.h) << k.requested << " " << k.uw << "x" << k.uh;
    }
}

TEST(DisplayCadence, PanelWithinTwoPercentOwnsTheCadence) {
    struct Case {
        double guest_period, hz;
        int vsync;
        double period;
        int interval;
        const char* line;
    };
    // This is 1000 / 59.94; a 60 Hz panel's 16.6667 ms differs by about 0.1 percent, a 75 Hz
    // panel's 13.3333 ms by about 20.
    const double ntsc = 16.683350016683352;
    const Case cases[] = {
        {ntsc, 60.0, 1, 1000.0 / 60.0, 1, "quillomar: sync-to-host-refresh: pacing to 60.0 Hz panel (16.6667 ms/frame)"},
        {ntsc, 75.0, 1, ntsc, 0, "quillomar: host panel 75.0 Hz does not match guest cadence; keeping 59.94 Hz pacing"},
        {20.0, 50.0, 1, 20.0, 1, "quillomar: sync-to-host-refresh: pacing to 50.0 Hz panel (20.0000 ms/frame)"},
        {ntsc, 60.0, 2, 1000.0 / 60.0, 0, "pacing to 60.0 Hz panel"},
        {ntsc, 60.0, -1, 1000.0 / 60.0, -1, "pacing to 60.0 Hz panel"},
        {ntsc, 0.0, 1, ntsc, 0, "quillomar: host refresh unknown; keeping 59.94 Hz pacing"},
    };
    for (const Case& k : cases) {
        g_guest_frame_period_ms = k.guest_period;
        g_video_vsync = k.vsync;
        testing::internal::CaptureStdout();
        // The last argument forces a recalculation, so no case can be skipped as an unchanged
        // display.
        refresh_host_display_cadence_with(k.hz, 1, 1);
        const std::string out = testing::internal::GetCapturedStdout();
        // The tolerance is far below the 0.0167 ms between the guest's period and a 60 Hz panel's,
        // so the check tells which one was chosen.
        EXPECT_NEAR(g_frame_period_ms, k.period, 5e-5) << k.hz;
        EXPECT_EQ(present_effective_swap_interval(), k.interval) << k.hz << " vsync " << k.vsync;
        EXPECT_EQ(s_present_mode, k.interval);
        EXPECT_NE(out.find(k.line), std::string::npos) << out;
    }
    // Unforced, an unchanged display within 0.05 Hz keeps everything.
    g_guest_frame_period_ms = ntsc;
    g_video_vsync = 1;
    // The last table case left the refresh rate unknown; this sets the 60 Hz baseline for the
    // unforced call.
    refresh_host_display_cadence_with(60.0, 1, 1);
    testing::internal::CaptureStdout();
    refresh_host_display_cadence_with(60.04, 1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The stored rate stays at 60.0 rather than taking 60.04, so small changes in the reading
    // can't shift the baseline.
    EXPECT_DOUBLE_EQ(g_host_refresh_hz, 60.0);
    testing::internal::CaptureStdout();
    log_present_cadence();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "quillomar: present cadence: driver vsync (60.0 Hz panel; wall-clock cap 16.6667 ms/frame)\n");
    // Only the vsync setting changes here, with no refresh: the log follows it at once, while the
    // period stays at the panel's 16.6667 ms.
    g_video_vsync = 0;
    testing::internal::CaptureStdout();
    log_present_cadence();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "quillomar: present cadence: wall-clock pacer (16.6667 ms/frame)\n");
    g_video_vsync = 1;
    // 75 Hz is too far from the guest's rate, so the period returns to 16.6834 ms and driver vsync
    // is off although the setting asks for it.
    refresh_host_display_cadence_with(75.0, 1, 1);
    testing::internal::CaptureStdout();
    log_present_cadence();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "quillomar: present cadence: wall-clock pacer (16.6834 ms/frame); driver vsync off on 75 Hz panel\n");
    g_frame_period_ms = g_guest_frame_period_ms = ntsc;
}

TEST(DisplayCadence, GuestVideoStandardSwitchesChangeThePacing) {
    g_guest_frame_period_ms = g_frame_period_ms = 16.683350016683352;
    // An earlier change of standard may still be pending; taking it here keeps the next call
    // silent.
    sync_guest_cadence_to_video_standard();  // take the current generation
    testing::internal::CaptureStdout();
    sync_guest_cadence_to_video_standard();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // nothing changed

    // The switch must succeed before the output is checked, as an unchanged standard prints
    // nothing.
    ASSERT_EQ(psx_video_timing_set_pal(1), 1);
    testing::internal::CaptureStdout();
    sync_guest_cadence_to_video_standard();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "quillomar: guest video standard PAL: pacing 50.00 Hz\n");
    EXPECT_DOUBLE_EQ(g_guest_frame_period_ms, 20.0);
    EXPECT_DOUBLE_EQ(g_frame_period_ms, 20.0);

    // Switching back also leaves the process on NTSC for later tests.
    ASSERT_EQ(psx_video_timing_set_pal(0), 1);
    testing::internal::CaptureStdout();
    sync_guest_cadence_to_video_standard();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "quillomar: guest video standard NTSC: pacing 59.94 Hz\n");
    EXPECT_DOUBLE_EQ(g_guest_frame_period_ms, 16.683350016683352);
}
