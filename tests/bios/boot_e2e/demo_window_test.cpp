// The program as a process under Xvfb boots the demo disc as a user does
// (`zendrel --game demo/game.toml`, the built-in BIOS image beside it); a
// capture of its window shows the green field with the white glyphs of PASS.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "demo_run.h"
#include "host/common/x_window.h"
#include "platform/png_writer.h"
#include "platform/png_writer.h"
#include "tests/common/process_folder.h"

using namespace demo_test;
using host_test::capture_window;
using host_test::Child;
using host_test::Picture;
using host_test::PrivateXServer;
using host_test::read_ppm;

namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    long count = 0;
    void add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ++count;
    }
};

// The green field, the white ink and any red in a picture.
struct Seen {
    Box green, ink;
    long red = 0;
};

Seen look(const Picture& pic) {
    Seen s;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const uint8_t* p = &pic.rgb[3 * ((size_t)y * pic.width + x)];
            if (p[1] > 150 && p[0] < 60 && p[2] < 60) s.green.add(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) s.ink.add(x, y);
            if (p[0] > 150 && p[1] < 60 && p[2] < 60) ++s.red;
        }
    return s;
}

bool shows_pass(const Seen& s, long area) {
    return s.green.count > area / 4 && s.ink.count > 100 && s.red == 0;
}

TEST(DemoWindow, TheProgramUnderXvfbShowsTheGreenFieldAndTheGlyphs) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path folder = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "DemoWindow");
    fs::remove_all(folder);
    fs::create_directories(folder);

    PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, folder, 200, 259, &error)) << error;

    // The program, as a user starts it on the demo's game.toml.
    Child program;
    const fs::path game = fs::path(ZENDREL_DEMO_DIR) / "game.toml";
    ASSERT_TRUE(program.start(ZENDREL_PROGRAM, {"--game", game.string(), "--memcard-dir", (folder / "cards").string()},
                              folder, {{"DISPLAY", x.display()}, {"SDL_AUDIODRIVER", "dummy"}}, &error))
        << error;

    // Captures of its window until the verdict shows, for at most a minute.
    const fs::path shot = folder / "window.ppm";
    Picture pic;
    Seen seen;
    bool shown = false;
    std::string capture_output;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!shown && std::chrono::steady_clock::now() < until && program.running()) {
        if (capture_window(ZENDREL_XCAPTURE, x.display(), "zendrel", shot, 20, &capture_output) &&
            read_ppm(shot, &pic)) {
            seen = look(pic);
            shown = shows_pass(seen, (long)pic.width * pic.height);
        }
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const bool still_running = program.running();
    program.stop();
    if (!pic.rgb.empty()) {  // for a person to look at
        if (std::FILE* f = std::fopen((folder / "window.png").c_str(), "wb")) {
            png_write_rgb(f, pic.rgb.data(), pic.width, pic.height);
            std::fclose(f);
        }
    }

    ASSERT_TRUE(shown) << "window " << pic.width << "x" << pic.height << ": green " << seen.green.count << ", ink "
                       << seen.ink.count << ", red " << seen.red << "; program still running: " << still_running
                       << "\ncapture: " << capture_output << "\nprogram output:\n"
                       << program.output_now();
    // The ink lies inside the field, centred across it, in the upper half
    // where the demo draws PASS (rows 80-109 of 240).
    const Box& g = seen.green;
    const Box& ink = seen.ink;
    EXPECT_GE(ink.x0, g.x0);
    EXPECT_LE(ink.x1, g.x1);
    const double gw = g.x1 - g.x0 + 1, gh = g.y1 - g.y0 + 1;
    EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, (g.x0 + g.x1) / 2.0, gw * 0.05);
    EXPECT_GE(ink.y0, g.y0 + gh * 0.30);
    EXPECT_LE(ink.y1, g.y0 + gh * 0.48);
    // Four glyphs' worth of ink: PASS's 10x14 patterns at twice the size
    // cover about a sixth of the text's box.
    const double box = (ink.x1 - ink.x0 + 1.0) * (ink.y1 - ink.y0 + 1.0);
    EXPECT_GT(ink.count, box * 0.15);
    EXPECT_LT(ink.count, box * 0.7);
}

}  // namespace
