// Dynamic resolution coming back up once an overload goes, in the program as
// a user runs it: the demo disc with the OpenGL renderer at internal
// resolution 960 lines (4x) and the floor at 720 lines (3x), in a 640 x 480
// window of a private X server on the software GL. Once it draws, every
// thread of the program is moved onto two CPUs of this machine beside busy
// loops pinned to the same two CPUs, so that it gets a small share of them:
// frames take several periods and the controller steps down to its floor.
// Then the busy loops end and the program may use every CPU again; the demo
// has headroom at every level, and the trace (PSX_DYNRES_TRACE) must show the
// steps back up, one level at a time on headroom, to the ceiling.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dynres_trace.h"
#include "host/common/child_program.h"
#include "host/common/x_window.h"
#include "platform/process.h"
#include "tests/common/process_folder.h"

namespace {

namespace fs = std::filesystem;
using dynres_trace::Row;

constexpr int kCeiling = 4, kFloor = 3;

// Threads that spin on the given CPUs until stopped (or destroyed).
class BusyLoops {
public:
    BusyLoops(const std::vector<int>& cpus, int per_cpu) {
        for (int cpu : cpus)
            for (int i = 0; i < per_cpu; ++i)
                threads_.emplace_back([this, cpu] {
                    cpu_set_t set;
                    CPU_ZERO(&set);
                    CPU_SET(cpu, &set);
                    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
                    volatile unsigned long spins = 0;
                    while (!stop_.load(std::memory_order_relaxed)) spins = spins + 1;
                });
    }
    ~BusyLoops() { stop(); }
    void stop() {
        stop_ = true;
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// The last two CPUs this process may run on (one when it may use only one).
std::vector<int> two_cpus(cpu_set_t* allowed) {
    CPU_ZERO(allowed);
    std::vector<int> all, picked;
    if (sched_getaffinity(0, sizeof *allowed, allowed) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, allowed)) all.push_back(c);
    for (std::size_t i = all.size() >= 2 ? all.size() - 2 : 0; i < all.size(); ++i) picked.push_back(all[i]);
    return picked;
}

// Moves every thread of process `pid` onto the CPUs of `cpus`; threads it
// starts later inherit them from the thread that starts them.
void move_threads(int pid, const cpu_set_t& cpus) {
    std::error_code ec;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
        sched_setaffinity(std::atoi(task.path().filename().c_str()), sizeof cpus, &cpus);
}

// The first step row at or after `from` that reaches `level` (rows.size() when none).
std::size_t step_to(const std::vector<Row>& rows, std::size_t from, int level) {
    for (std::size_t i = from; i < rows.size(); ++i)
        if (rows[i].step() && rows[i].to == level) return i;
    return rows.size();
}

TEST(DynresRelief, OverloadedThenRelievedTheDemoStepsBackUpToItsCeiling) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' build runs the program several times slower: relieved,
    // the demo still has no headroom at the ceiling, so there is no climb to see.
    GTEST_SKIP() << "the sanitizers' build leaves the relieved demo no headroom at 4x";
#endif
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    const fs::path folder = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "DynresRelief");
    host_test::PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, folder, 780, 839, &error)) << error;
    const fs::path program = folder / "zendrel", trace = folder / "dynres.csv", demo(ZENDREL_DEMO_DIR);
    fs::copy_file(ZENDREL_PROGRAM, program, fs::copy_options::overwrite_existing);
    std::ofstream(folder / "settings.toml") << "[video]\nrenderer = \"opengl\"\ninternal_resolution = 960\n"
                                               "dynamic_resolution = true\ndynamic_resolution_min = 720\n";

    cpu_set_t allowed;
    const std::vector<int> cpus = two_cpus(&allowed);
    ASSERT_FALSE(cpus.empty());
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (int c : cpus) CPU_SET(c, &pinned);
    host_test::Child child;
    ASSERT_TRUE(child.start(program.string(),
                            {"--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (demo / "game.toml").string(),
                             "--memcard-dir", (folder / "cards").string()},
                            folder,
                            {{"DISPLAY", x.display()},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"GALLIUM_DRIVER", "llvmpipe"},
                             {"PS1_ZENDREL_WINDOW_WIDTH", "640"},
                             {"PS1_ZENDREL_WINDOW_HEIGHT", "480"},
                             {"PSX_DYNRES_TRACE", trace.string()}},
                            &error))
        << error;
    const int pid = platform_process_id(child.p);

    // The first row comes with the first frame, when the GL context and its
    // raster threads are up; then the program is squeezed onto the two CPUs
    // until a step reaches the floor, and relieved until a step reaches the
    // ceiling. Every limit only ends a stuck run.
    std::string header;
    std::vector<Row> rows;
    auto wait_for = [&](auto done, int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until && child.running()) {
            rows = dynres_trace::read(trace, &header);
            if (done()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    };
    wait_for([&] { return !rows.empty(); }, 60);
    ASSERT_FALSE(rows.empty()) << "no trace row within 60 s:\n" << child.output_now();
    // Sixteen spinning threads per CPU leave the program a small share of the two.
    // The demo's steady frames take about a tenth of one CPU, and a thread that
    // sleeps between frames keeps its fair share: with eight per CPU the frames
    // often still made their periods once the demo had booted, and no step down
    // came. Frames squeezed past the gap length count as gaps (the program stood
    // still) until late frames or a run of busy long frames bring the step: on
    // that path it came after some 40 s, hence the 180 s limit.
    auto busy = std::make_unique<BusyLoops>(cpus, 16);
    move_threads(pid, pinned);
    wait_for([&] { return step_to(rows, 0, kFloor) < rows.size(); }, 180);
    const std::size_t floor_row = step_to(rows, 0, kFloor);
    busy->stop();
    move_threads(pid, allowed);
    const std::size_t relief = rows.size();  // rows written before the busy loops ended
    constexpr int kClimbLimit = 240;
    if (floor_row < rows.size())
        wait_for([&] { return step_to(rows, relief, kCeiling) < rows.size(); }, kClimbLimit);
    child.stop(5000);
    rows = dynres_trace::read(trace, &header);
    const std::string shown = dynres_trace::text(trace);
    fs::remove(program);  // large; the trace and the output are kept
    std::ofstream(folder / "output.txt") << child.output_now();

    EXPECT_NE(child.output_now().find("quillomar: dynamic resolution on: 3x..4x (720..960 lines)"), std::string::npos)
        << child.output_now();
    EXPECT_EQ(header, "t_s,level,load,late,vblank_hz,decision");
    ASSERT_FALSE(rows.empty()) << child.output_now();
    EXPECT_EQ(rows.front().level, kCeiling) << shown;
    ASSERT_LT(floor_row, relief) << "the overload did not bring the level down to the floor:\n" << shown;

    // The first step after the relief that reaches the ceiling, and every
    // step from the floor's up to it: each step up is one level, taken on
    // headroom (the last decision before its step row), none of them before
    // the relief, and the levels chain from the floor.
    const std::size_t ceiling_row = step_to(rows, relief, kCeiling);
    ASSERT_LT(ceiling_row, rows.size()) << "the level did not climb back to the ceiling within " << kClimbLimit
                                        << " s of the relief (a step up needs 3 s of windows without a late frame):\n"
                                        << shown;
    int level = kFloor, ups = 0;
    std::string decided;
    for (std::size_t i = floor_row + 1; i <= ceiling_row; ++i) {
        const Row& r = rows[i];
        EXPECT_LE(r.level, kCeiling) << shown;
        if (!r.step()) {
            if (!r.decision.empty()) decided = r.decision;
            continue;
        }
        EXPECT_EQ(r.from, level) << shown;
        if (r.to > r.from) {
            EXPECT_GE(i, relief) << "a step up while the busy loops ran:\n" << shown;
            EXPECT_EQ(r.to, r.from + 1) << shown;
            EXPECT_EQ(decided, "headroom") << "step " << r.from << "->" << r.to << ":\n" << shown;
            ++ups;
        }
        level = r.to;
        decided.clear();
    }
    EXPECT_GE(ups, kCeiling - kFloor) << shown;
    std::printf("relieved at %.2f s of the program's time, back at %dx at %.2f s (%d step(s) up)\n",
                rows[relief - 1].t, kCeiling, rows[ceiling_row].t, ups);
}

}  // namespace
