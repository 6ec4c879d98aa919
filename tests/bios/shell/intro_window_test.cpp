// The program as a user starts it with no disc: zendrel in an empty folder
// under a private X server, its sound through SDL's disk driver into a file.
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
#include <memory>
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

// A child process ended (killed with its group) when the record goes.
struct Child {
    PlatformProcess* p = nullptr;
    ~Child() { platform_process_close(p); }
    bool start(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
               const std::vector<std::pair<std::string, std::string>>& env, std::string* error) {
        PlatformProcessOptions o;
        o.program = program;
        o.arguments = args;
        o.working_folder = folder.string();
        o.environment = env;
        p = platform_process_start(o, error);
        return p != nullptr;
    }
    bool running() {
        int code = 0;
        return p && platform_process_wait_for(p, 0, &code) == PlatformWaitResult::timed_out;
    }
};

class IntroWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        work = fs::path(ZENDREL_TEST_BINARY_DIR) / ("intro-window-" + std::to_string(getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "empty");
        // A private X server: no window of another test can be taken for the
        // program's, or vanish under the capture's search.
        for (int attempt = 0; attempt < 5 && display.empty(); ++attempt) {
            int n = 140;
            while (n < 200 && (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                               fs::exists("/tmp/.X11-unix/X" + std::to_string(n))))
                ++n;
            ASSERT_LT(n, 200) << "no free display number";
            std::string error;
            xvfb = std::make_unique<Child>();
            ASSERT_TRUE(xvfb->start(ZENDREL_XVFB, {":" + std::to_string(n), "-screen", "0", "800x600x24", "-nolisten",
                                                   "tcp"},
                                    work, {}, &error))
                << error;
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100 && xvfb->running() && !fs::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (xvfb->running() && fs::exists(socket)) display = ":" + std::to_string(n);
        }
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    }
    void TearDown() override {
        xvfb.reset();
        if (!work.empty()) fs::remove_all(work);
    }
    // The program's window into `out`, trying again while the capture fails
    // (no window yet, or an X error of a window going away) until `seconds`
    // have passed.
    bool capture(const fs::path& out, int seconds, std::string* report) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        do {
            std::string output;
            const int code = host_test::run_child(
                ZENDREL_XCAPTURE, {"--name", "zendrel", "--timeout", "5", out.string()}, work, &output,
                {{"DISPLAY", display}});
            if (code == 0) return true;
            *report = "xcapture exit " + std::to_string(code) + ": " + output;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }
    fs::path work;
    std::string display;
    std::unique_ptr<Child> xvfb;
};

TEST_F(IntroWindow, StartedWithoutADiscTheProgramPlaysTheIntro) {
    const fs::path sound = work / "sound.raw";
    Child program;
    std::string error;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"DISPLAY", display}, {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sound.string()}};
    ASSERT_TRUE(program.start(ZENDREL_PROGRAM, {}, work / "empty", env, &error)) << error;

    // The window appears, then three seconds of the intro.
    std::string report;
    ASSERT_TRUE(capture(work / "first.ppm", 60, &report)) << report;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(capture(work / "intro.ppm", 10, &report)) << report;
    EXPECT_TRUE(program.running()) << "the program ended while the intro should run on";
    platform_process_kill(program.p);
    int code = 0;
    platform_process_wait(program.p, &code);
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
