// The screen colour model as a user sets it (`crt_filter = "crt"` in
// settings.toml): the program runs the demo disc in a 640 x 480 window of its
// own X server once per renderer. The OpenGL capture changes as the software
// one does: nearly every pixel differs from the plain OpenGL picture, and the
// two crt pictures are within one step per channel of each other. The
// software renderer at internal resolutions of 480 and 960 lines (2x, 4x)
// shows the picture in the colours it has at 1x, with and without the model;
// the start-up names the scale that runs.
#include <gtest/gtest.h>

#include <algorithm>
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

// The brightest grey of a picture (the demo's glyphs are white), -1 without one.
int white_of(const host_test::Picture& pic) {
    int most = -1;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const host_test::Picture::Rgb p = pic.at(x, y);
            if (p.r == p.g && p.g == p.b) most = std::max(most, p.r);
        }
    return most;
}

std::string scaled(const std::string& renderer, const std::string& screen, const std::string& lines) {
    return video(renderer, screen) + "internal_resolution = \"" + lines + "\"\n";
}

TEST(SoftwareWindowScreen, CrtFilterChangesTheScaledPictureAsAt1x) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "SoftwareWindowScreen");
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 260, 319, &error)) << error;

    const WindowRun native = run_windowed(x.display(), base / "crt_1x", video("software", "crt"), {}, "crt_1x.png");
    ASSERT_TRUE(native.shown) << "capture: " << native.capture << "\nprogram output:\n" << native.output;
    struct Scale {
        const char* lines;
        int factor;
    };
    for (const Scale s : {Scale{"480", 2}, Scale{"960", 4}}) {
        const std::string name = std::to_string(s.factor) + "x";
        SCOPED_TRACE(name);
        const WindowRun raw = run_windowed(x.display(), base / ("raw_" + name), scaled("software", "raw", s.lines), {},
                                           "raw_" + name + ".png");
        ASSERT_TRUE(raw.shown) << "capture: " << raw.capture << "\nprogram output:\n" << raw.output;
        const WindowRun crt = run_windowed(x.display(), base / ("crt_" + name), scaled("software", "crt", s.lines), {},
                                           "crt_" + name + ".png");
        ASSERT_TRUE(crt.shown) << "capture: " << crt.capture << "\nprogram output:\n" << crt.output;
        const std::string line = std::string("quillomar: internal resolution ") + s.lines +
                                 " lines (reference 240 lines): " + name + " requested\n";
        EXPECT_NE(crt.output.find(line), std::string::npos) << crt.output;
        EXPECT_NE(crt.output.find("quillomar: screen-colour model crt\n"), std::string::npos) << crt.output;

        // White as the display shows it without a colour model (5 bits moved
        // up), as at 1x and on OpenGL.
        EXPECT_EQ(white_of(raw.picture), 248);
        ASSERT_EQ(crt.picture.width, raw.picture.width);
        ASSERT_EQ(crt.picture.height, raw.picture.height);
        std::string first;
        const long changed = window_run::differing_pixels(crt.picture, raw.picture, &first);
        EXPECT_GT(changed, (long)crt.picture.width * crt.picture.height * 9 / 10) << "first change at " << first;
        // The model's colours are those of the 1x picture.
        ASSERT_EQ(crt.picture.width, native.picture.width);
        ASSERT_EQ(crt.picture.height, native.picture.height);
        std::string where;
        EXPECT_LE(largest_step(crt.picture, native.picture, &where), 1) << "at " << where;
        EXPECT_EQ(white_of(crt.picture), white_of(native.picture));
    }
}

// OpenGL at 960 lines: the internal-resolution line names the 4x the
// renderer then runs at.
TEST(StartupScaleLine, OpenGlAt960LinesNamesTheScaleItRuns) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "StartupScaleLine");
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 320, 379, &error)) << error;
    const WindowRun gl = run_windowed(x.display(), base / "opengl_960", scaled("opengl", "raw", "960"), {}, "gl.png");
    ASSERT_TRUE(gl.shown) << "capture: " << gl.capture << "\nprogram output:\n" << gl.output;
    EXPECT_NE(gl.output.find("quillomar: internal resolution 960 lines (reference 240 lines): 4x requested\n"),
              std::string::npos)
        << gl.output;
    EXPECT_NE(gl.output.find("quillomar: GL GPU pipeline ready (internal scale 4x"), std::string::npos) << gl.output;
    EXPECT_NE(gl.output.find("effective_scale=4 "), std::string::npos) << gl.output;
}

}  // namespace
