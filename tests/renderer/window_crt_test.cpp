// The screen colour model as a user sets it (`crt_filter = "crt"` in
// settings.toml): the program runs the demo disc in a 640 x 480 window of its
// own X server once per renderer. The OpenGL capture changes as the software
// one does: nearly every pixel differs from the plain OpenGL picture, and the
// two crt pictures are within one step per channel of each other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/process_folder.h"
#include "window_run.h"

namespace {

namespace fs = std::filesystem;
using host_test::PrivateXServer;
using window_run::run_windowed;
using window_run::WindowRun;

std::string video(const std::string& renderer, const std::string& screen) {
    return "renderer = \"" + renderer + "\"\nfmv_filter = \"nearest\"\nantialiasing = false\ncrt_filter = \"" +
           screen + "\"\n";
}

// The largest difference of one channel between two pictures of one size.
int largest_step(const host_test::Picture& a, const host_test::Picture& b, std::string* where) {
    int most = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const host_test::Picture::Rgb p = a.at(x, y), q = b.at(x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (d > most) {
                most = d;
                *where = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(p.r) + "," +
                         std::to_string(p.g) + "," + std::to_string(p.b) + " against " + std::to_string(q.r) + "," +
                         std::to_string(q.g) + "," + std::to_string(q.b);
            }
        }
    return most;
}

TEST(GlWindowScreen, CrtFilterChangesTheOpenGlPictureAsItChangesTheSoftwareOne) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "GlWindowScreen");
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 200, 259, &error)) << error;

    const WindowRun raw = run_windowed(x.display(), base / "opengl_raw", video("opengl", "raw"), {}, "raw.png");
    ASSERT_TRUE(raw.shown) << "capture: " << raw.capture << "\nprogram output:\n" << raw.output;
    const WindowRun gl = run_windowed(x.display(), base / "opengl_crt", video("opengl", "crt"), {}, "crt_opengl.png");
    ASSERT_TRUE(gl.shown) << "capture: " << gl.capture << "\nprogram output:\n" << gl.output;
    EXPECT_NE(gl.output.find("quillomar: GL GPU pipeline ready (internal scale "), std::string::npos) << gl.output;
    EXPECT_NE(gl.output.find("quillomar: screen-colour model crt\n"), std::string::npos) << gl.output;
    const WindowRun sw =
        run_windowed(x.display(), base / "software_crt", video("software", "crt"), {}, "crt_software.png");
    ASSERT_TRUE(sw.shown) << "capture: " << sw.capture << "\nprogram output:\n" << sw.output;

    ASSERT_EQ(gl.picture.width, raw.picture.width);
    ASSERT_EQ(gl.picture.height, raw.picture.height);
    std::string first;
    const long changed = window_run::differing_pixels(gl.picture, raw.picture, &first);
    EXPECT_GT(changed, (long)gl.picture.width * gl.picture.height * 9 / 10) << "first change at " << first;

    ASSERT_EQ(gl.picture.width, sw.picture.width);
    ASSERT_EQ(gl.picture.height, sw.picture.height);
    std::string where;
    EXPECT_LE(largest_step(gl.picture, sw.picture, &where), 1) << "at " << where;
}

}  // namespace
