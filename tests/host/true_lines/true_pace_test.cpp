// The fast-forward toggle's default key: the program as a process under an X
// server of the test's own, its guest frames per host second read from its
// frame reports. Run alone (the rate depends on the machine's spare time).
#include <chrono>
#include <cstdio>
#include <thread>

#include "true_window.h"

namespace {

using namespace true_test;

// The frame reports' (frames, elapsed_ms) pairs in `out`, from `from` on.
std::vector<std::pair<long long, long long>> frame_reports(const std::string& out, size_t from) {
    std::vector<std::pair<long long, long long>> r;
    for (size_t at = out.find("quillomar: frames=", from); at != std::string::npos;
         at = out.find("quillomar: frames=", at + 1)) {
        long long frames = 0, ms = 0;
        if (std::sscanf(out.c_str() + at, "quillomar: frames=%lld elapsed_ms=%lld", &frames, &ms) == 2)
            r.push_back({frames, ms});
    }
    return r;
}

// Guest frames per host second between the first and the last report from
// `from` on; 0 with fewer than two reports.
double frame_rate(const std::string& out, size_t from) {
    const auto r = frame_reports(out, from);
    if (r.size() < 2 || r.back().second <= r.front().second) return 0.0;
    return 1000.0 * (double)(r.back().first - r.front().first) / (double)(r.back().second - r.front().second);
}

// The emulation thread's busy share of the paced run, the mean of the frame
// reports' emu_busy from `from` on (percent; 0 without reports).
double busy_share(const std::string& out, size_t from) {
    double sum = 0;
    int n = 0;
    for (size_t at = out.find("emu_busy=", from); at != std::string::npos; at = out.find("emu_busy=", at + 1)) {
        double busy = 0;
        if (std::sscanf(out.c_str() + at, "emu_busy=%lf%%", &busy) == 1) {
            sum += busy;
            ++n;
        }
    }
    return n ? sum / n : 0.0;
}

// The fast-forward toggle's default key (F12) switches fast forward on: the
// guest's frames per host second, from the program's frame reports, go well
// past the paced rate (4x is asked; a busy machine reaches about 2x, so the
// bound is loose). A machine too busy to hold even the paced rate, or whose
// emulation has less spare time than the bound needs, cannot show the
// speed-up: the test is skipped then.
TEST_F(TrueWindow, TheFastForwardToggleKeySpeedsTheRunUp) {
    start({{"PSX_FRAME_REPORT_MS", "250"}});
    ASSERT_TRUE(program.wait_for_output("TEST.EXE verdict", 30)) << program.output_now();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const size_t before = program.output_now().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const std::string paced = program.output_now();
    const double normal = frame_rate(paced, before);
    ASSERT_GT(normal, 0.0) << paced;
    if (normal < 57.0) GTEST_SKIP() << "the machine is too busy to hold the paced rate (" << normal << " frames/s)";
    // Fast forward can only run as fast as the emulation's spare time allows:
    // busy for more than two thirds of the paced run (a sanitizer build, a
    // loaded machine), it cannot reach the bound.
    const double busy = busy_share(paced, before);
    if (busy > 100.0 / 1.5)
        GTEST_SKIP() << "the emulation is busy " << busy << "% of the paced run: no room for 1.5x";
    ASSERT_TRUE(host_test::press_keys(ZENDREL_XKEY, x.display(), "zendrel", {"F12"}, 60, &report)) << report;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const size_t pressed = program.output_now().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    program.stop(2000);
    const double fast = frame_rate(program.output_now(), pressed);
    std::printf("frames per second: paced %.1f, fast forward %.1f (%.2fx)\n", normal, fast, fast / normal);
    EXPECT_GE(fast, 1.5 * normal) << "paced " << normal << " frames/s, fast forward " << fast << " frames/s\n"
                                  << program.output_now().substr(before);
}

}  // namespace
