// The program as a user starts it with no disc and no game description: a
// copy of the program folder without game.toml (beside the built program the
// description would have the launcher ask for the game's disc), started in an
// empty folder under a private X server, its sound through SDL's disk driver into a file.
// The built-in BIOS boots and its shell plays the intro: a capture of the
// window three seconds (180 frames) in has the dark blue background at its corners and a
// face of the cube at its centre, and the sound file is not silent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/common/x_window.h"

namespace {

namespace fs = std::filesystem;
using host_test::capture_window;
using host_test::Child;
using host_test::Picture;
using host_test::PrivateXServer;
using host_test::read_ppm;

bool near(Picture::Rgb c, int r, int g, int b, int tolerance = 8) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

bool between(int v, int a, int b, int tolerance = 8) {
    return v >= std::min(a, b) - tolerance && v <= std::max(a, b) + tolerance;
}

class IntroWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        work = fs::path(ZENDREL_TEST_BINARY_DIR) / ("intro-window-" + std::to_string(getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "empty");
        // The program, its BIOS image and its assets; a hard link keeps the
        // program's own path (and so its folder) the copy's.
        const fs::path built = fs::path(ZENDREL_PROGRAM).parent_path();
        program = work / "program" / "zendrel";
        fs::create_directories(program.parent_path());
        std::error_code ec;
        fs::create_hard_link(ZENDREL_PROGRAM, program, ec);
        if (ec) fs::copy_file(ZENDREL_PROGRAM, program);
        for (const char* folder : {"bios", "assets"})
            fs::copy(built / folder, program.parent_path() / folder, fs::copy_options::recursive);
        std::string error;
        ASSERT_TRUE(x.start(ZENDREL_XVFB, work, 140, 199, &error)) << error;
        display = x.display();
    }
    void TearDown() override {
        if (!work.empty()) fs::remove_all(work);
    }
    bool capture(const fs::path& out, int seconds, std::string* report) {
        return capture_window(ZENDREL_XCAPTURE, display, "zendrel", out, seconds, report);
    }
    fs::path work, program;
    std::string display;
    PrivateXServer x;
};

TEST_F(IntroWindow, StartedWithoutADiscTheProgramPlaysTheIntro) {
    const fs::path sound = work / "sound.raw";
    Child child;
    std::string error;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"DISPLAY", display}, {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sound.string()}};
    ASSERT_TRUE(child.start(program.string(), {}, work / "empty", env, &error)) << error;

    // The window appears, then three seconds of the intro: 180 frames by the
    // heartbeat file beside the program (a loaded machine may take longer;
    // stuck guards of 60 s).
    std::string report;
    ASSERT_TRUE(capture(work / "first.ppm", 60, &report)) << report;
    const fs::path heartbeat = program.parent_path() / "diagnostics" / "psx_freeze_heartbeat.json";
    long long frames = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (frames < 180 && child.running() && std::chrono::steady_clock::now() < until) {
        std::ifstream in(heartbeat);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const size_t at = text.find("\"frame_count\":");
        if (at != std::string::npos) frames = std::atoll(text.c_str() + at + 14);
        if (frames < 180) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(frames, 180) << "stuck: the intro did not reach 180 frames in 60 s (" << heartbeat << ")";
    ASSERT_TRUE(capture(work / "intro.ppm", 60, &report)) << report;
    EXPECT_TRUE(child.running()) << "the program ended while the intro should run on";
    child.stop();
    Picture p;
    ASSERT_TRUE(read_ppm(work / "intro.ppm", &p)) << "no picture read";
    ASSERT_GE(p.width, 64);
    ASSERT_GE(p.height, 64);
    // The background: the dark blue (0x00, 0x10, 0x38) the opening fades to.
    for (const auto& [x, y] : {std::pair{4, 4}, {p.width - 5, 4}, {4, p.height - 5}, {p.width - 5, p.height - 5}}) {
        const Picture::Rgb c = p.at(x, y);
        EXPECT_TRUE(near(c, 0x00, 0x10, 0x38)) << x << "," << y << ": " << c.r << " " << c.g << " " << c.b;
    }
    // The centre lies on a face: a colour between face_shade_colour (0x00,
    // 0x40, 0x5B) and face_lit_colour (0x9C, 0xDC, 0xDA) of the intro's
    // colour scheme, away from the background.
    const Picture::Rgb c = p.at(p.width / 2, p.height / 2);
    EXPECT_FALSE(near(c, 0x00, 0x10, 0x38)) << c.r << " " << c.g << " " << c.b;
    EXPECT_TRUE(between(c.r, 0x00, 0x9C) && between(c.g, 0x40, 0xDC) && between(c.b, 0x5B, 0xDA))
        << c.r << " " << c.g << " " << c.b;

    // The sound: 16-bit samples, the intro's music well above silence.
    std::ifstream f(sound, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    ASSERT_GE(bytes.size(), 48000u) << "less than a quarter second of sound";
    double sum = 0;
    size_t n = bytes.size() / 2, loud = 0;
    for (size_t i = 0; i < n; ++i) {
        const int16_t s = (int16_t)((uint8_t)bytes[2 * i] | (uint8_t)bytes[2 * i + 1] << 8);
        sum += (double)s * s;
        loud += std::abs(s) > 1000;
    }
    EXPECT_GT(std::sqrt(sum / (double)n), 1000.0);
    EXPECT_GT(loud, n / 10);
}

}  // namespace
