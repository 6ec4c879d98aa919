// Presentation under netplay in a build where netplay never becomes active:
// every entry returns at its first test, the held picture is re-presented at
// a bounded rate, the split-screen crop moves the right rows, and a requested
// render thread that cannot start says so once.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "gpu/gpu_display.h"
#include "host/frame/host_frame.h"
#include "host/netplay/netplay_present.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"

TEST(NetplayPresent, InactiveEveryEntryReturnsAtItsFirstTest) {
    g_netplay_local_viewport = 1;  // split screen configured, but no session
    std::vector<uint32_t> pixels(8 * 4);
    std::iota(pixels.begin(), pixels.end(), 1u);
    const std::vector<uint32_t> before = pixels;
    int pitch = 8;
    EXPECT_FALSE(crop_present_to_netplay_local_viewport(pixels.data(), &pitch, 4));
    EXPECT_EQ(pitch, 8);
    EXPECT_EQ(pixels, before);
    EXPECT_EQ(netplay_local_viewport_slot(), -1);

    GpuDisplayInfo d{};
    d.width = 320;
    d.height = 240;
    int x = -1, y = -1, w = -1, h = -1;
    EXPECT_FALSE(netplay_game_local_view(d, &x, &y, &w, &h));
    d.depth24 = 1;
    EXPECT_FALSE(netplay_fmv_present_divider_skip(d));
    EXPECT_FALSE(netplay_resim_present_hold());

    setenv("PSX_NETPLAY_TIMING", "1", 1);
    const int gaps = s_present_gaps_n;
    netplay_note_present();
    netplay_note_present();
    EXPECT_EQ(s_present_gaps_n, gaps);
    unsetenv("PSX_NETPLAY_TIMING");
    g_netplay_local_viewport = 0;
}

TEST(NetplayPresent, HoldIntervalIsTheRoundedPeriodWithin8To33) {
    struct Case {
        double period;
        uint32_t interval;
    };
    for (const Case c : {Case{16.68, 17}, Case{16.4, 16}, Case{5, 8}, Case{50, 33}, Case{0, 8}, Case{-3, 8}})
        EXPECT_EQ(netplay_hold_interval_ms(c.period), c.interval) << c.period;
}

TEST(NetplayPresent, CatchupPresentsLiveOnlyWithMoreThan24FramesLeftAndAtMostEvery150Ms) {
    EXPECT_FALSE(netplay_replay_catchup_should_live_present(24));
    EXPECT_FALSE(netplay_replay_catchup_should_live_present(0));
    EXPECT_TRUE(netplay_replay_catchup_should_live_present(25));
    // Right after a live present the next one waits.
    EXPECT_FALSE(netplay_replay_catchup_should_live_present(100));
}

TEST(NetplayPresent, SplitScreenCropMovesTheLocalHalfOfEveryRow) {
    struct Case {
        int pitch, port, half, offset;
    };
    for (const Case c : {Case{8, 0, 4, 0}, Case{8, 1, 4, 4}, Case{5, 0, 2, 0}, Case{5, 1, 2, 3}}) {
        const int rows = 3;
        std::vector<uint32_t> pixels((std::size_t)c.pitch * rows);
        std::iota(pixels.begin(), pixels.end(), 0u);
        int pitch = c.pitch;
        crop_rows_to_half(pixels.data(), &pitch, rows, c.port);
        EXPECT_EQ(pitch, c.half);
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < c.half; ++i)
                EXPECT_EQ(pixels[(std::size_t)r * c.half + i], (uint32_t)(r * c.pitch + c.offset + i))
                    << "pitch " << c.pitch << " port " << c.port << " row " << r << " column " << i;
    }
}

TEST(NetplayPresent, RequestedRenderThreadWithoutOpenGlSaysSoOnce) {
    g_headless = true;
    g_render_thread = 1;
    g_frame_generation = 1;
    testing::internal::CaptureStdout();
    sdl_vblank_present();
    sdl_vblank_present();
    const std::string out = testing::internal::GetCapturedStdout();
    g_render_thread = 0;
    g_frame_generation = 0;
    g_headless = false;
    const std::string not_started =
        "quillomar: render thread requested but not started (needs the OpenGL backend without netplay, frame "
        "interpolation or a 24-bit display)\n";
    // Frame generation is not told again here: without an OpenGL context the
    // start's one "not drawn" notice has named it.
    EXPECT_EQ(out, not_started);
}
