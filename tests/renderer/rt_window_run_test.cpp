// The program as a user runs it with the render and present threads asked
// for in settings.toml: the demo disc shows PASS, the capture of its window
// equals the capture of the same run without threads pixel for pixel (both
// kept as PNG), and asked to quit, the program ends by itself (no thread is
// left running).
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

constexpr const char* k_video = "renderer = \"opengl\"\nfmv_filter = \"nearest\"\nantialiasing = false\n";

TEST(GlRenderThreadRun, TheDemoWithRenderAndPresentThreadsEqualsTheRunWithout) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "GlRenderThreadRun");
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    // Its own display numbers: other window runs may start at the same moment.
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 320, 379, &error)) << error;

    const WindowRun threads =
        run_windowed(x.display(), base / "threads", std::string(k_video) + "render_thread = true\npresent_thread = true\n",
                     {}, "window_threads.png");
    ASSERT_TRUE(threads.shown) << "capture: " << threads.capture << "\nprogram output:\n" << threads.output;
    EXPECT_NE(threads.output.find("quillomar: render thread on (OpenGL, "), std::string::npos) << threads.output;
    EXPECT_NE(threads.output.find("quillomar: present thread on ("), std::string::npos) << threads.output;
    EXPECT_TRUE(threads.ended) << "the program did not end by itself\n" << threads.output;

    const WindowRun plain = run_windowed(x.display(), base / "plain", k_video, {}, "window_plain.png");
    ASSERT_TRUE(plain.shown) << "capture: " << plain.capture << "\nprogram output:\n" << plain.output;
    EXPECT_EQ(plain.output.find("quillomar: render thread on"), std::string::npos);

    std::string first;
    const long differ = window_run::differing_pixels(threads.picture, plain.picture, &first);
    EXPECT_EQ(differ, 0) << "differing pixels, first at " << first;
}

}  // namespace
