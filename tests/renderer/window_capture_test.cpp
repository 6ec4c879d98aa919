// The program as a user runs it with `renderer = "opengl"` in settings.toml:
// a process under its own X server (Xvfb, llvmpipe), the demo disc in a
// 640 x 480 window with antialiasing off. A capture of the window shows the
// demo's PASS screen and equals the capture of the same run with the software
// renderer pixel for pixel; with the post effects on it still shows PASS. The
// captures are kept as PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "window_run.h"
#include "tests/common/process_folder.h"

namespace {

namespace fs = std::filesystem;
using host_test::PrivateXServer;
using window_run::run_windowed;
using window_run::WindowRun;

// A settings.toml [video] table naming the renderer, nearest sampling.
std::string video(const std::string& renderer) {
    return "renderer = \"" + renderer + "\"\nfmv_filter = \"nearest\"\nantialiasing = false\n";
}

TEST(GlWindow, DemoShowsPassWithOpenGlFromSettingsAndMatchesSoftware) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "GlWindow");
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 200, 259, &error)) << error;

    const WindowRun gl = run_windowed(x.display(), base / "opengl", video("opengl"), {}, "window_opengl.png");
    ASSERT_TRUE(gl.shown) << "window " << gl.picture.width << "x" << gl.picture.height << "\ncapture: " << gl.capture
                          << "\nprogram output:\n"
                          << gl.output;
    // The picture came through the OpenGL renderer, not the SDL renderer.
    EXPECT_NE(gl.output.find("quillomar: GL GPU pipeline ready (internal scale "), std::string::npos) << gl.output;
    EXPECT_EQ(gl.output.find("presenting through the SDL renderer"), std::string::npos) << gl.output;

    const WindowRun sw = run_windowed(x.display(), base / "software", video("software"), {}, "window_software.png");
    ASSERT_TRUE(sw.shown) << "capture: " << sw.capture << "\nprogram output:\n" << sw.output;
    EXPECT_EQ(sw.output.find("quillomar: GL GPU pipeline ready"), std::string::npos);

    // Both present the 320 x 240 display doubled with nearest sampling
    // (antialiasing off): the captures are the same pixel for pixel.
    ASSERT_EQ(gl.picture.width, sw.picture.width);
    ASSERT_EQ(gl.picture.height, sw.picture.height);
    std::string first;
    const long differ = window_run::differing_pixels(gl.picture, sw.picture, &first);
    EXPECT_EQ(differ, 0) << "differing pixels, first at " << first;
}

// With the post effects and dynamic resolution switched on in settings.toml
// (bloom through its variable) the demo still reaches its PASS screen.
TEST(GlWindow, DemoShowsPassWithEffectsOn) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "GlWindowEffects");
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 201, 259, &error)) << error;
    const WindowRun gl = run_windowed(x.display(), base / "opengl",
                                      "renderer = \"opengl\"\ninternal_resolution = 480\nfmv_filter = \"nearest\"\n"
                                      "antialiasing = true\nframe_interpolation = true\ndynamic_resolution = true\n"
                                      "dynamic_resolution_min = \"native\"\n",
                                      {{"PSX_BLOOM", "1.0"}, {"PSX_AA_MODE", "fxaa"}}, "window_opengl.png");
    ASSERT_TRUE(gl.shown) << "capture: " << gl.capture << "\nprogram output:\n" << gl.output;
    EXPECT_NE(gl.output.find("quillomar: GL GPU pipeline ready (internal scale "), std::string::npos) << gl.output;
    EXPECT_EQ(gl.output.find("did not compile"), std::string::npos) << gl.output;
    EXPECT_EQ(gl.output.find("not loaded"), std::string::npos) << gl.output;
    // At 2x the renderer allocates the step resources and the host drives the levels.
    EXPECT_NE(gl.output.find("quillomar: GL dynamic resolution: levels 1x..2x (surfaces allocated at the level, "
                             "ceiling 2x)\n"),
              std::string::npos)
        << gl.output;
    EXPECT_NE(gl.output.find("quillomar: dynamic resolution on: 1x..2x"), std::string::npos) << gl.output;
    EXPECT_TRUE(fs::exists(base / "opengl" / "window_opengl.png"));
}

}  // namespace
