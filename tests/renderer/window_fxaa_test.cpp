// The program in a window with FXAA switched on (the anti-aliasing mode, not
// the smooth presentation filter that `antialiasing = true` selects): the demo
// still shows PASS, and the glyph edges of its verdict screen differ from the
// same run with FXAA off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "window_run.h"

namespace {

namespace fs = std::filesystem;
using host_test::PrivateXServer;
using window_run::run_windowed;
using window_run::WindowRun;

TEST(GlWindowFxaa, FxaaChangesTheGlyphEdges) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" / ("GlWindowFxaa_" + std::to_string(getpid()));
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 202, 259, &error)) << error;
    const std::string video = "renderer = \"opengl\"\nfmv_filter = \"nearest\"\nantialiasing = false\n";
    const WindowRun off = run_windowed(x.display(), base / "off", video, {{"PSX_AA_MODE", "off"}}, "fxaa_off.png");
    ASSERT_TRUE(off.shown) << "capture: " << off.capture << "\nprogram output:\n" << off.output;
    const WindowRun on = run_windowed(x.display(), base / "on", video, {{"PSX_AA_MODE", "fxaa"}}, "fxaa_on.png");
    ASSERT_TRUE(on.shown) << "capture: " << on.capture << "\nprogram output:\n" << on.output;
    EXPECT_EQ(on.output.find("not understood"), std::string::npos) << on.output;
    EXPECT_EQ(on.output.find("did not compile"), std::string::npos) << on.output;
    ASSERT_EQ(on.picture.width, off.picture.width);
    ASSERT_EQ(on.picture.height, off.picture.height);
    std::string first;
    const long differ = window_run::differing_pixels(on.picture, off.picture, &first);
    EXPECT_GT(differ, 0) << "FXAA left every pixel as it was";
    // Edges only: most of the picture (flat fields) stays as it was.
    EXPECT_LT(differ, (long)on.picture.width * on.picture.height / 4) << "first difference at " << first;
    std::error_code ec;
    fs::remove_all(base, ec);
}

}  // namespace
