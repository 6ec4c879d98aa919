// The freeze heartbeat's real thread on the BIOS intro without a disc, headless,
// through the program's start-up routine in a child process: 600 healthy frames of
// the intro, paced at the display's rate, write no freeze dump; then the emulation thread is slowed (a quarter of a
// second per frame) and finally held, which the heartbeat reports as slow frames and
// then as a hard freeze. Each phase after the healthy one lasts until the
// heartbeat's dump of it is written (a stuck guard of a minute each).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "debug/crash/crash_report.h"
#include "host/startup/startup.h"
#include "host/startup/startup_test_util.h"
#include "json_value.h"
#include "mods/plugins/plugin_context.h"
#include "runtime/dispatch/dispatch.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kHealthy = 600;
// A slow frame; the slow phase's and the hold's stuck guards.
constexpr int kSlowMs = 250, kSlowGuardFrames = 240, kHoldGuardMs = 60000;
// Headless runs unpaced: the healthy phase is paced here as a display would.
constexpr auto kFramePeriod = std::chrono::microseconds(16683);
bool g_on = false;
unsigned g_frames = 0;
std::chrono::steady_clock::time_point g_start, g_next_frame;

// The freeze dumps in the diagnostics folder, by their sequence number.
std::map<int, fs::path> dumps(const fs::path& folder) {
    std::map<int, fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("psx_freeze_dump_", 0) != 0 || name.size() < 6) continue;
        const size_t us = name.rfind('_'), dot = name.rfind(".json");
        if (us == std::string::npos || dot == std::string::npos || dot <= us + 1) continue;
        out[std::stoi(name.substr(us + 1, dot - us - 1))] = e.path();
    }
    return out;
}

[[noreturn]] void run_intro(const fs::path& folder) {
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    g_on = true;
    g_start = std::chrono::steady_clock::now();
    std::vector<std::string> args = {"zendrel", "--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--memcard-dir",
                                     (folder / "cards").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = SDL_main((int)args.size(), argv.data());
    std::_Exit(rc);
}

debug_test::Json parse(const fs::path& file) {
    debug_test::Json j;
    std::string error;
    EXPECT_TRUE(debug_test::parse_json(startup_test::read_text(file), &j, &error)) << file << ": " << error;
    return j;
}

TEST(IntroHeartbeat, HealthyIntroHasNoDumpAHeldThreadHasSlowFramesThenHardFreeze) {
    const fs::path folder = startup_test::work_folder("intro_heartbeat");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_intro(folder), ::testing::ExitedWithCode(0), "");
    std::ifstream phase(folder / "healthy.txt");
    unsigned dumps_when_healthy = 99;
    double seconds = 0;
    phase >> dumps_when_healthy >> seconds;
    EXPECT_EQ(dumps_when_healthy, 0u) << "a freeze dump during the healthy intro";
    // Paced: the heartbeat compared samples many times.
    EXPECT_GT(seconds, 9.0);
    EXPECT_FALSE(fs::exists(folder / "stuck.txt")) << "stuck: " << startup_test::read_text(folder / "stuck.txt");
    const std::map<int, fs::path> d = dumps(folder / "diagnostics");
    std::vector<std::string> kinds;
    for (const auto& [seq, path] : d) kinds.push_back(parse(path)["wedge_kind_name"].text);
    EXPECT_EQ(kinds, (std::vector<std::string>{"slow_frames", "hard_freeze"}));
}

}  // namespace

// The start-up's crash handlers, reached through the linker's wrap: installed as the
// program does, with the diagnostics in the test's folder.
extern "C" void __real__Z32psx_crash_trace_install_handlersv();
extern "C" void __wrap__Z32psx_crash_trace_install_handlersv() {
    __real__Z32psx_crash_trace_install_handlersv();
    if (g_on && !diagnostics_set_folder((fs::current_path() / "diagnostics").c_str())) std::_Exit(91);
}

// The mod runtime's vertical-blank entry, taken by this test: its own work first,
// then the phases of the run; the run ends after the hold.
void mod_runtime_on_vblank() {
    QuillomarV4::run_vblank_plugins();
    if (!g_on) return;
    ++g_frames;
    if (g_frames <= kHealthy) {
        if (g_frames == 1) g_next_frame = std::chrono::steady_clock::now();
        g_next_frame += kFramePeriod;
        std::this_thread::sleep_until(g_next_frame);
    }
    if (g_frames == kHealthy) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
        std::ofstream("healthy.txt") << dumps(fs::current_path() / "diagnostics").size() << " " << s << "\n";
    } else if (g_frames > kHealthy) {
        const fs::path diagnostics = fs::current_path() / "diagnostics";
        // Slow frames until the heartbeat's first dump (the slow frames'), then the hold
        // until its second (the hard freeze's).
        std::this_thread::sleep_for(std::chrono::milliseconds(kSlowMs));
        if (dumps(diagnostics).empty()) {
            if (g_frames - kHealthy < kSlowGuardFrames) return;
            std::ofstream("stuck.txt") << "no dump after " << kSlowGuardFrames << " slow frames\n";
        } else {
            int held = 0;
            for (; dumps(diagnostics).size() < 2 && held < kHoldGuardMs; held += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (held >= kHoldGuardMs) std::ofstream("stuck.txt") << "no second dump in a hold of 60 s\n";
        }
        g_on = false;
        psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
    }
}
