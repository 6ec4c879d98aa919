// The program as a user starts it with no disc: zendrel in an empty folder
// under the test X server, its sound through SDL's disk driver into a file.
// The built-in BIOS boots and its shell plays the intro: a capture of the
// window three seconds in has the dark blue background at its corners and a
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

#include "host/common/child_program.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    struct Rgb {
        int r, g, b;
    };
    Rgb at(int x, int y) const {
        const size_t i = 3 * ((size_t)y * (size_t)width + (size_t)x);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// A binary PPM (P6, maximum 255) as xcapture writes it; width 0 when the
// file is not one.
Picture read_ppm(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    f >> magic >> w >> h >> max;
    f.get();
    Picture p;
    if (!f || magic != "P6" || w <= 0 || h <= 0 || w > 8192 || h > 8192 || max != 255) return p;
    p.rgb.resize((size_t)w * (size_t)h * 3);
    f.read(reinterpret_cast<char*>(p.rgb.data()), (std::streamsize)p.rgb.size());
    if (f.gcount() != (std::streamsize)p.rgb.size()) return p;
    p.width = w;
    p.height = h;
    return p;
}

bool near(Picture::Rgb c, int r, int g, int b, int tolerance = 8) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

bool between(int v, int a, int b, int tolerance = 8) {
    return v >= std::min(a, b) - tolerance && v <= std::max(a, b) + tolerance;
}

class IntroWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/test.sh)";
        work = fs::path(ZENDREL_TEST_BINARY_DIR) / ("intro-window-" + std::to_string(getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "empty");
    }
    void TearDown() override {
        if (!work.empty()) fs::remove_all(work);
    }
    fs::path work;
};

TEST_F(IntroWindow, StartedWithoutADiscTheProgramPlaysTheIntro) {
    // A title of its own, so that the capture finds this window and not one
    // of another test sharing the X server.
    const std::string title = "zendrel intro " + std::to_string(getpid());
    const fs::path sound = work / "sound.raw";
    PlatformProcessOptions o;
    o.program = ZENDREL_PROGRAM;
    o.arguments = {"--window-title", title};
    o.working_folder = (work / "empty").string();
    o.environment = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sound.string()}};
    std::string error;
    PlatformProcess* program = platform_process_start(o, &error);
    ASSERT_NE(program, nullptr) << error;
    struct Close {
        PlatformProcess* p;
        ~Close() { platform_process_close(p); }
    } close{program};

    // The window appears, then three seconds of the intro.
    std::string out;
    ASSERT_EQ(host_test::run_child(ZENDREL_XCAPTURE,
                                   {"--name", title, "--timeout", "60", (work / "first.ppm").string()}, work, &out),
              0)
        << out;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    out.clear();
    ASSERT_EQ(host_test::run_child(ZENDREL_XCAPTURE,
                                   {"--name", title, "--timeout", "10", (work / "intro.ppm").string()}, work, &out),
              0)
        << out;
    int code = 0;
    EXPECT_EQ(platform_process_wait_for(program, 0, &code), PlatformWaitResult::timed_out)
        << "the program ended (code " << code << ") while the intro should run on";
    platform_process_kill(program);
    platform_process_wait(program, &code);

    const Picture p = read_ppm(work / "intro.ppm");
    ASSERT_GE(p.width, 64) << "no picture read";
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
