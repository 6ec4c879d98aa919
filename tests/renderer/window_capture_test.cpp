// The program as a user runs it with `renderer = "opengl"` in settings.toml:
// a process under its own X server (Xvfb, llvmpipe), the demo disc in a
// 640 x 480 window with antialiasing off. A capture of the window shows the
// demo's PASS screen and equals the capture of the same run with the software
// renderer pixel for pixel. Both captures are kept as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/common/child_program.h"
#include "host/common/x_window.h"
#include "renderer/effects/png_writer.h"

namespace {

namespace fs = std::filesystem;
using host_test::capture_window;
using host_test::Child;
using host_test::Picture;
using host_test::PrivateXServer;
using host_test::read_ppm;

// The demo's verdict screen: a green field, white glyphs inside it, no red.
struct Verdict {
    long green = 0, ink = 0, red = 0;
    int ink_x0 = 1 << 30, ink_x1 = -1;
    int green_x0 = 1 << 30, green_x1 = -1;
};

Verdict look(const Picture& pic) {
    Verdict v;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const Picture::Rgb p = pic.at(x, y);
            if (p.g > 150 && p.r < 60 && p.b < 60) {
                ++v.green;
                v.green_x0 = std::min(v.green_x0, x), v.green_x1 = std::max(v.green_x1, x);
            }
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                ++v.ink;
                v.ink_x0 = std::min(v.ink_x0, x), v.ink_x1 = std::max(v.ink_x1, x);
            }
            if (p.r > 150 && p.g < 60 && p.b < 60) ++v.red;
        }
    return v;
}

bool shows_pass(const Verdict& v, const Picture& pic) {
    return v.green > (long)pic.width * pic.height / 4 && v.ink > 100 && v.red == 0 && v.ink_x0 >= v.green_x0 &&
           v.ink_x1 <= v.green_x1;
}

void keep_png(const fs::path& path, const Picture& pic) {
    if (pic.rgb.empty()) return;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        png_write_rgb(f, pic.rgb.data(), pic.width, pic.height);
        std::fclose(f);
    }
}

struct WindowRun {
    Picture picture;
    bool shown = false;
    std::string output, capture;
};

// Runs a copy of the program (settings.toml is read beside the executable)
// with `renderer` on the demo disc; captures its window until PASS shows and
// then once more a second later, the picture compared.
WindowRun run_windowed(const std::string& display, const fs::path& folder, const std::string& renderer,
                       const std::string& video = "antialiasing = false\n", const char* bloom = nullptr) {
    WindowRun r;
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path program = folder / "zendrel";
    fs::copy_file(ZENDREL_PROGRAM, program);
    {
        std::ofstream s(folder / "settings.toml");
        s << "[video]\nrenderer = \"" << renderer << "\"\nfmv_filter = \"nearest\"\n" << video;
    }
    const fs::path demo(ZENDREL_DEMO_DIR);
    Child child;
    std::string error;
    std::vector<std::pair<std::string, std::string>> env = {{"DISPLAY", display},
                                                            {"SDL_AUDIODRIVER", "dummy"},
                                                            {"PS1_ZENDREL_WINDOW_WIDTH", "640"},
                                                            {"PS1_ZENDREL_WINDOW_HEIGHT", "480"}};
    if (bloom) env.push_back({"PSX_BLOOM", bloom});
    if (!child.start(program.string(),
                     {"--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (demo / "game.toml").string(), "--memcard-dir",
                      (folder / "cards").string()},
                     folder, env, &error)) {
        r.output = error;
        return r;
    }
    const fs::path shot = folder / "window.ppm";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!r.shown && std::chrono::steady_clock::now() < until && child.running()) {
        if (capture_window(ZENDREL_XCAPTURE, display, "zendrel", shot, 20, &r.capture) && read_ppm(shot, &r.picture))
            r.shown = shows_pass(look(r.picture), r.picture);
        if (!r.shown) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    if (r.shown) {  // the verdict screen stays; the picture of a settled frame
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Picture settled;
        if (capture_window(ZENDREL_XCAPTURE, display, "zendrel", shot, 20, &r.capture) && read_ppm(shot, &settled))
            r.picture = settled;
        r.shown = shows_pass(look(r.picture), r.picture);
    }
    child.stop(3000);
    r.output = child.output;
    keep_png(folder / ("window_" + renderer + ".png"), r.picture);
    return r;
}

TEST(GlWindow, DemoShowsPassWithOpenGlFromSettingsAndMatchesSoftware) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" / "GlWindow";
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 200, 259, &error)) << error;

    const WindowRun gl = run_windowed(x.display(), base / "opengl", "opengl");
    ASSERT_TRUE(gl.shown) << "window " << gl.picture.width << "x" << gl.picture.height << "\ncapture: " << gl.capture
                          << "\nprogram output:\n"
                          << gl.output;
    // The picture came through the OpenGL renderer, not the SDL renderer.
    EXPECT_NE(gl.output.find("quillomar: GL GPU pipeline ready (internal scale "), std::string::npos) << gl.output;
    EXPECT_EQ(gl.output.find("presenting through the SDL renderer"), std::string::npos) << gl.output;

    const WindowRun sw = run_windowed(x.display(), base / "software", "software");
    ASSERT_TRUE(sw.shown) << "capture: " << sw.capture << "\nprogram output:\n" << sw.output;
    EXPECT_EQ(sw.output.find("quillomar: GL GPU pipeline ready"), std::string::npos);

    // Both present the 320 x 240 display doubled with nearest sampling
    // (antialiasing off): the captures are the same pixel for pixel.
    ASSERT_EQ(gl.picture.width, sw.picture.width);
    ASSERT_EQ(gl.picture.height, sw.picture.height);
    auto same = [](const Picture::Rgb& a, const Picture::Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    long compared = 0, differ = 0;
    std::string first;
    for (int y = 0; y < gl.picture.height; ++y)
        for (int x0 = 0; x0 < gl.picture.width; ++x0) {
            ++compared;
            const Picture::Rgb a = gl.picture.at(x0, y), b = sw.picture.at(x0, y);
            if (!same(a, b) && differ++ == 0)
                first = "(" + std::to_string(x0) + ", " + std::to_string(y) + "): gl " + std::to_string(a.r) + "," +
                        std::to_string(a.g) + "," + std::to_string(a.b) + " software " + std::to_string(b.r) + "," +
                        std::to_string(b.g) + "," + std::to_string(b.b);
        }
    EXPECT_EQ(differ, 0) << "differing pixels of " << compared << ", first at " << first;
}

// With the post effects and dynamic resolution switched on in settings.toml
// (bloom through its variable) the demo still reaches its PASS screen.
TEST(GlWindow, DemoShowsPassWithEffectsOn) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" / "GlWindowEffects";
    fs::create_directories(base);
    PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 201, 259, &error)) << error;
    const WindowRun gl = run_windowed(x.display(), base / "opengl", "opengl",
                                      "antialiasing = true\nframe_interpolation = true\ndynamic_resolution = true\n",
                                      "1.0");
    ASSERT_TRUE(gl.shown) << "capture: " << gl.capture << "\nprogram output:\n" << gl.output;
    EXPECT_NE(gl.output.find("quillomar: GL GPU pipeline ready (internal scale "), std::string::npos) << gl.output;
    EXPECT_EQ(gl.output.find("did not compile"), std::string::npos) << gl.output;
    EXPECT_EQ(gl.output.find("not loaded"), std::string::npos) << gl.output;
    EXPECT_TRUE(fs::exists(base / "opengl" / "window_opengl.png"));
}

}  // namespace
