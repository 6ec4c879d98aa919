// The program as a user runs it with internal resolution 4x (960 lines) and
// the GPU limit lowered to 2048 by PSX_GL_MAX_DIM: VRAM stays at 1x and the
// displayed area is drawn at 4x in a high-resolution window. The demo shows
// PASS, and the capture of its 640 x 480 window equals the capture of the
// same run without the lowered limit (the full 4x surface) pixel for pixel.
// Both captures are kept as PNG.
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

constexpr const char* k_video =
    "renderer = \"opengl\"\ninternal_resolution = 960\nfmv_filter = \"nearest\"\nantialiasing = false\n";

TEST(GlHiresWindowRun, FourTimesInAWindowShowsPassAndEqualsTheFullSurface) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "GlHiresWindowRun");
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    // Its own range of display numbers: the other window runs of the suite may
    // start their servers at the same moment.
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 260, 319, &error)) << error;

    const WindowRun win =
        run_windowed(x.display(), base / "window", k_video, {{"PSX_GL_MAX_DIM", "2048"}}, "window_4x_window.png");
    ASSERT_TRUE(win.shown) << "capture: " << win.capture << "\nprogram output:\n" << win.output;
    EXPECT_NE(win.output.find("quillomar: GL internal scale 4x: the full-VRAM surface stops at 2x here (GPU max "
                              "texture 2048, budget 2048 MiB); keeping VRAM at 1x and the displayed area at 4x "
                              "(high-resolution window)\n"),
              std::string::npos)
        << win.output;
    EXPECT_NE(win.output.find("quillomar: GL GPU pipeline ready (internal scale 4x windowed"), std::string::npos)
        << win.output;
    EXPECT_NE(win.output.find("quillomar: GL high-resolution window x=[0,320) at 4x"), std::string::npos)
        << win.output;

    const WindowRun full = run_windowed(x.display(), base / "full", k_video, {}, "window_4x_full.png");
    ASSERT_TRUE(full.shown) << "capture: " << full.capture << "\nprogram output:\n" << full.output;
    EXPECT_NE(full.output.find("quillomar: GL GPU pipeline ready (internal scale 4x, "), std::string::npos)
        << full.output;

    std::string first;
    const long differ = window_run::differing_pixels(win.picture, full.picture, &first);
    EXPECT_EQ(differ, 0) << "differing pixels, first at " << first;
}

}  // namespace
