// The player's frame-interpolation setting: with `frame_interpolation = true`
// in settings.toml and no environment value, the program blends frames (the
// blended present, path 4, reaches the window); PSX_FRAME_INTERPOLATION=0
// still switches it off. In-process, the order of the sources: the setting,
// then the environment, then a mod that takes frame interpolation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/menus/frontend_settings.h"
#include "host/services/host_services.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/video_settings.h"
#include "window_run.h"

namespace {

namespace fs = std::filesystem;
using host_test::PrivateXServer;
using window_run::run_windowed;
using window_run::WindowRun;

// Checks the choice at two levels. The windowed test starts the program twice under a private X
// server with the same settings text and reads what each run printed. The in-process test walks a
// table: it writes a settings file, sets the environment, runs the start-up step, optionally calls
// the plug-in entry, applies the choice and reads the resulting globals. Those globals and the
// environment belong to the whole process, so each row sets them afresh and the test resets them
// after the loop.
const char kEnabled[] = "quillomar: GL temporal frame blending enabled";
const char kDisabled[] = "quillomar: GL temporal frame blending disabled";
// The trailing space ends the number, so that a path such as 40 would not count as path 4.
const char kBlendedPresent[] = "ZENDREL_PRESENT path=4 ";

TEST(GlWindowInterp, TheSettingBlendsFramesUnlessTheEnvironmentSaysOtherwise) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" / ("GlWindowInterp_" + std::to_string(getpid()));
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 720, 779, &error)) << error;
    const std::string video = "renderer = \"opengl\"\nfmv_filter = \"nearest\"\nframe_interpolation = true\n";
    const WindowRun on = run_windowed(x.display(), base / "on", video, {}, "interp_on.png");
    ASSERT_TRUE(on.shown) << "capture: " << on.capture << "\nprogram output:\n" << on.output;
    EXPECT_NE(on.output.find(kEnabled), std::string::npos) << on.output;
    EXPECT_NE(on.output.find(kBlendedPresent), std::string::npos) << on.output;
    EXPECT_EQ(on.output.find("Frame interpolation is mod-owned"), std::string::npos) << on.output;
    // Same settings text as the first run with just the variable added, so a difference in the
    // output comes from the environment.
    const WindowRun off =
        run_windowed(x.display(), base / "env_off", video, {{"PSX_FRAME_INTERPOLATION", "0"}}, "interp_env_off.png");
    ASSERT_TRUE(off.shown) << "capture: " << off.capture << "\nprogram output:\n" << off.output;
    EXPECT_NE(off.output.find(kDisabled), std::string::npos) << off.output;
    EXPECT_EQ(off.output.find(kEnabled), std::string::npos) << off.output;
    EXPECT_EQ(off.output.find(kBlendedPresent), std::string::npos) << off.output;
    std::error_code ec;
    fs::remove_all(base, ec);
}

// Phase 4 with the settings file and the environment, then what phase 6
// does after the plug-ins ran (a plug-in's call stands for a mod that takes
// frame interpolation).
TEST(FrameInterpolationChoice, TheSettingYieldsToTheEnvironmentAndToMods) {
    struct Case {
        const char* settings;         // [video] lines
        const char* env_on;           // PSX_FRAME_INTERPOLATION, null: unset
        // The rows expect "0" to replace the file's 120 with 0, while "60" leaves the 120 in
        // place.
        const char* env_fps;          // PSX_FRAME_INTERPOLATION_FPS, null: unset
        // 0 is a rate a plug-in can really pass, as the last two rows do, so "no call" needs a
        // negative value.
        int mod_fps;                  // a plug-in's psx_mod_set_frame_interpolation, -1: none
        int on, fps;
        // Expected where the file asks for blending and a plug-in takes it, even with the
        // environment at "0"; a plug-in over an empty file prints nothing.
        bool told;                    // the mod-owned line
    } const cases[] = {
        {"frame_interpolation = true\n", nullptr, nullptr, -1, 1, 0, false},
        {"frame_interpolation = true\nframe_interpolation_fps = 120\n", nullptr, nullptr, -1, 1, 120, false},
        {"", nullptr, nullptr, -1, 0, 0, false},
        {"frame_interpolation = true\n", "0", nullptr, -1, 0, 0, false},
        {"", "1", nullptr, -1, 1, 0, false},
        {"frame_interpolation = true\nframe_interpolation_fps = 120\n", nullptr, "0", -1, 1, 0, false},
        {"frame_interpolation = true\nframe_interpolation_fps = 120\n", nullptr, "60", -1, 1, 120, false},
        {"frame_interpolation = true\n", nullptr, nullptr, 144, 1, 144, true},
        {"frame_interpolation = true\n", "0", nullptr, 0, 1, 0, true},
        {"", nullptr, nullptr, 0, 1, 0, false},
    };
    const fs::path folder = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" / ("InterpChoice_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const int renderer = g_video_renderer, vsync = g_video_vsync;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " env " + (c.env_on ? c.env_on : "-") + "/" +
                     (c.env_fps ? c.env_fps : "-") + " mod " + std::to_string(c.mod_fps));
        // The temporary stream closes at the end of this statement, so the text is written out
        // before start-up reads it. Opening it again truncates the previous row's file.
        std::ofstream(folder / "settings.toml") << "[video]\n" << c.settings;
        // A row without a value must unset the variable, or the value of an earlier row would
        // still decide.
        if (c.env_on) setenv("PSX_FRAME_INTERPOLATION", c.env_on, 1);
        else unsetenv("PSX_FRAME_INTERPOLATION");
        if (c.env_fps) setenv("PSX_FRAME_INTERPOLATION_FPS", c.env_fps, 1);
        else unsetenv("PSX_FRAME_INTERPOLATION_FPS");
        g_frame_interpolation = g_frame_interpolation_fps = 0;
        StartupValues v;
        v.exe_dir = folder;
        v.writable_dir = folder;
        char* argv[] = {(char*)"zendrel", nullptr};
        testing::internal::CaptureStdout();
        const bool phase4 = startup_user_settings(v, argv);
        // Cleared after phase 4 and before the plug-in call, so the flag passed on below tells of
        // this row's call alone.
        g_frame_interpolation_mod_owned = 0;
        // With no plug-in the 1 counts as an accepted call, and -1 is never cast to a huge
        // unsigned rate.
        const int accepted = c.mod_fps >= 0 ? psx_mod_set_frame_interpolation((unsigned)c.mod_fps) : 1;
        apply_frame_interpolation_choice(g_frame_interpolation_mod_owned != 0);
        std::fflush(stdout);
        const std::string out = testing::internal::GetCapturedStdout();
        // Checked after the capture has ended: a fatal check returns from the test, and a capture
        // still running would upset the next one.
        ASSERT_TRUE(phase4) << out;
        EXPECT_EQ(accepted, 1);
        EXPECT_EQ(g_frame_interpolation, c.on);
        EXPECT_EQ(g_frame_interpolation_fps, c.fps);
        EXPECT_EQ(out.find("quillomar: Frame interpolation is mod-owned for this title; ignoring the legacy Settings "
                           "value\n") != std::string::npos,
                  c.told)
            << out;
    }
    unsetenv("PSX_FRAME_INTERPOLATION");
    unsetenv("PSX_FRAME_INTERPOLATION_FPS");
    g_video_renderer = renderer;
    g_video_vsync = vsync;
    g_frame_interpolation = g_frame_interpolation_fps = g_frame_interpolation_mod_owned = 0;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
