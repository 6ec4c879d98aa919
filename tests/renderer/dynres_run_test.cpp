// The program as a user runs it on the stand-in disc with dynamic resolution
// on, at internal resolution 960 lines (4x) with the floor at 240 lines (1x),
// in a window of a private X server on the software GL with one raster
// thread (as on a small machine without a GPU driver): frames at 4x take
// longer than a frame period, so the controller must see the load (overload,
// or busy evaluation windows) and step down. With all of this machine's raster
// threads the renderer keeps up at 4x and nothing steps. The trace
// (PSX_DYNRES_TRACE) shows the steps down to the floor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/common/child_program.h"
#include "host/common/x_window.h"
#include "dynres_trace.h"

namespace {

namespace fs = std::filesystem;

using TraceRow = dynres_trace::Row;

// A step row that left the renderer at 1x.
bool at_floor(const std::vector<TraceRow>& rows) {
    for (const TraceRow& r : rows)
        if (r.level == 1 && r.decision.rfind("step ", 0) == 0) return true;
    return false;
}

TEST(DynresRun, TheStandinAtFourTimesStepsDownToItsFloorUnderTheSoftwareGl) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    const fs::path folder = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" / ("DynresRun_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    host_test::PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, folder, 660, 719, &error)) << error;
    fs::copy_file(ZENDREL_PROGRAM, folder / "zendrel");
    std::ofstream(folder / "settings.toml") << "[video]\nrenderer = \"opengl\"\ninternal_resolution = 960\n"
                                               "dynamic_resolution = true\ndynamic_resolution_min = 240\n";
    const fs::path trace = folder / "dynres.csv", standin(ZENDREL_STANDIN_DIR);
    host_test::Child child;
    ASSERT_TRUE(child.start((folder / "zendrel").string(),
                            {"--no-launcher", "--hidden-window", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game",
                             (standin / "game.toml").string(), "--disc", (standin / "zendrel-standin.iso").string(),
                             "--memcard-dir", (folder / "cards").string()},
                            folder,
                            {{"DISPLAY", x.display()},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"GALLIUM_DRIVER", "llvmpipe"},
                             {"LP_NUM_THREADS", "1"},
                             {"PSX_DYNRES_TRACE", trace.string()}},
                            &error))
        << error;
    // Wait for the floor (a bound for a stuck run, not a speed goal).
    std::string header;
    std::vector<TraceRow> rows;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until && child.running()) {
        rows = dynres_trace::read(trace, &header);
        if (at_floor(rows)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    child.stop(5000);
    rows = dynres_trace::read(trace, &header);
    const std::string shown = dynres_trace::text(trace);
    fs::remove(folder / "zendrel");  // large; the trace and the output are kept
    std::ofstream(folder / "output.txt") << child.output_now();
    EXPECT_NE(child.output_now().find("quillomar: dynamic resolution on: 1x..4x (240..960 lines)"), std::string::npos)
        << child.output_now();
    EXPECT_EQ(header, "t_s,level,load,late,vblank_hz,decision");
    ASSERT_FALSE(rows.empty()) << child.output_now();
    EXPECT_EQ(rows.front().level, 4) << shown;
    ASSERT_TRUE(at_floor(rows)) << "the run stayed above its floor:\n" << shown;
    // Down to the floor by steps down only, each after a load decision:
    // overload (frames of several periods each) or a busy evaluation window
    // (a decision row carries the level decided; the step row that follows
    // names the levels it switched between).
    bool overload = false;
    int level = 4, steps = 0;
    double floor_t = 0;
    for (const TraceRow& r : rows) {
        EXPECT_LE(r.level, 4);
        if (r.decision == "overload" || r.decision.rfind("busy ", 0) == 0) overload = true;
        if (r.decision.rfind("step ", 0) != 0) continue;
        ASSERT_TRUE(r.step()) << r.decision;
        const int from = r.from, to = r.to;
        EXPECT_TRUE(overload) << "a step without an overload before it:\n" << shown;
        EXPECT_EQ(from, level) << shown;
        EXPECT_LT(to, from) << shown;
        level = to;
        ++steps;
        overload = false;
        if (to == 1) {
            floor_t = r.t;
            break;
        }
    }
    EXPECT_GE(steps, 1) << shown;
    EXPECT_EQ(level, 1) << shown;
    std::printf("dynamic resolution reached 1x after %.2f s of the program's time (%d step(s))\n", floor_t, steps);
}

}  // namespace
