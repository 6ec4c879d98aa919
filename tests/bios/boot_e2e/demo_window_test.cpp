// The program as a process under Xvfb boots the demo disc as a user does
// (`zendrel --game demo/game.toml`, the built-in BIOS image beside it); a
// capture of its window shows the green field with the white glyphs of PASS.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "demo_run.h"
#include "host/png_writer.h"
#include "platform/process.h"

using namespace demo_test;

namespace {

struct Child {
    PlatformProcess* p = nullptr;
    std::string output;
    std::thread reader;
    uint32_t grace_ms = 0;  // how long an end request is given before the child is ended at once
    ~Child() { stop(grace_ms); }
    bool start(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
               const std::vector<std::pair<std::string, std::string>>& env, std::string* error) {
        PlatformProcessOptions o;
        o.program = program;
        o.arguments = args;
        o.working_folder = folder.string();
        o.environment = env;
        o.capture_output = true;
        o.capture_errors_too = true;
        p = platform_process_start(o, error);
        if (!p) return false;
        reader = std::thread([this] {
            char buffer[4096];
            long n;
            while ((n = platform_process_read(p, buffer, sizeof buffer)) > 0) output.append(buffer, (size_t)n);
        });
        return true;
    }
    bool running() {
        int code = 0;
        return p && platform_process_wait_for(p, 0, &code) == PlatformWaitResult::timed_out;
    }
    // Asks the child to end (an X server then removes its lock and socket),
    // and ends it at once after `grace` milliseconds, or without a grace.
    void stop(uint32_t grace = 0) {
        if (!p) return;
        int code = 0;
        if (grace == 0 || ::kill(platform_process_id(p), SIGTERM) != 0 ||
            platform_process_wait_for(p, grace, &code) != PlatformWaitResult::exited) {
            platform_process_kill(p);
            platform_process_wait(p, &code);
        }
        if (reader.joinable()) reader.join();
        platform_process_close(p);
        p = nullptr;
    }
};

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

bool read_ppm(const fs::path& file, Picture* pic) {
    std::ifstream f(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(f >> magic >> pic->w >> pic->h >> maxval) || magic != "P6" || maxval != 255 || pic->w <= 0 ||
        pic->h <= 0 || pic->w > 8192 || pic->h > 8192)
        return false;
    f.get();
    pic->rgb.resize((size_t)pic->w * pic->h * 3);
    return (bool)f.read(reinterpret_cast<char*>(pic->rgb.data()), (std::streamsize)pic->rgb.size());
}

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
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            const uint8_t* p = &pic.rgb[3 * ((size_t)y * pic.w + x)];
            if (p[1] > 150 && p[0] < 60 && p[2] < 60) s.green.add(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) s.ink.add(x, y);
            if (p[0] > 150 && p[1] < 60 && p[2] < 60) ++s.red;
        }
    return s;
}

bool shows_pass(const Seen& s, long area) {
    return s.green.count > area / 4 && s.ink.count > 100 && s.red == 0;
}

// A free display number for a private X server: no lock file, or one left by
// a server that is gone (the server replaces such a lock).
int free_display() {
    for (int n = 200; n < 260; ++n) {
        std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
        if (!lock) {
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return n;
            continue;
        }
        long pid = 0;
        if (lock >> pid && pid > 0 && ::kill((pid_t)pid, 0) != 0 && errno == ESRCH) return n;
    }
    return -1;
}

TEST(DemoWindow, TheProgramUnderXvfbShowsTheGreenFieldAndTheGlyphs) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path folder = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" / "DemoWindow";
    fs::remove_all(folder);
    fs::create_directories(folder);

    // A private X server.
    Child xvfb;
    xvfb.grace_ms = 5000;
    int display = -1;
    for (int attempt = 0; attempt < 5 && display < 0; ++attempt) {
        const int n = free_display();
        ASSERT_GE(n, 0) << "no free display number";
        std::string error;
        ASSERT_TRUE(xvfb.start(ZENDREL_XVFB, {":" + std::to_string(n), "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                               folder, {}, &error))
            << error;
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
        for (int i = 0; i < 100 && xvfb.running() && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (xvfb.running() && fs::exists(socket))
            display = n;
        else
            xvfb.stop(xvfb.grace_ms);
    }
    ASSERT_GE(display, 0) << "Xvfb did not start:\n" << xvfb.output;
    const std::string display_name = ":" + std::to_string(display);

    // The program, as a user starts it on the demo's game.toml.
    Child program;
    std::string error;
    const fs::path game = fs::path(ZENDREL_DEMO_DIR) / "game.toml";
    ASSERT_TRUE(program.start(ZENDREL_PROGRAM, {"--game", game.string(), "--memcard-dir", (folder / "cards").string()},
                              folder, {{"DISPLAY", display_name}, {"SDL_AUDIODRIVER", "dummy"}}, &error))
        << error;

    // Captures of its window until the verdict shows, for at most a minute.
    const fs::path shot = folder / "window.ppm";
    Picture pic;
    Seen seen;
    bool shown = false;
    std::string capture_output;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!shown && std::chrono::steady_clock::now() < until && program.running()) {
        Child capture;
        ASSERT_TRUE(capture.start(ZENDREL_XCAPTURE, {"--name", "zendrel", "--timeout", "20", shot.string()}, folder,
                                  {{"DISPLAY", display_name}}, &error))
            << error;
        int code = -1;
        platform_process_wait(capture.p, &code);
        capture.reader.join();
        capture_output = capture.output;
        platform_process_close(capture.p);
        capture.p = nullptr;
        if (code == 0 && read_ppm(shot, &pic)) {
            seen = look(pic);
            shown = shows_pass(seen, (long)pic.w * pic.h);
        }
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const bool still_running = program.running();
    program.stop();
    xvfb.stop(xvfb.grace_ms);
    if (!pic.rgb.empty()) {  // for a person to look at
        if (std::FILE* f = std::fopen((folder / "window.png").c_str(), "wb")) {
            png_write_rgb(f, pic.rgb.data(), pic.w, pic.h);
            std::fclose(f);
        }
    }

    ASSERT_TRUE(shown) << "window " << pic.w << "x" << pic.h << ": green " << seen.green.count << ", ink "
                       << seen.ink.count << ", red " << seen.red << "; program still running: " << still_running
                       << "\ncapture: " << capture_output << "\nprogram output:\n"
                       << program.output;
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
