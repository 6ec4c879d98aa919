// The whole host frame as the program runs it in a window with the software
// presenter at 1x (guest, GPU, SPU, audio step, presentation, frame pacing),
// under the test command's X server: the program's start-up routine in a child
// process with a hidden window, its CPU time (user + system) per second of
// guest time (vertical blanks at 59.94 Hz).
//   BIOS intro: two runs without a disc, of kShort and kLong frames; the
//   difference of their CPU times over the difference of their frames leaves
//   the start-up out ("cpu_seconds_per_guest_second"). The shell's VSync wait
//   runs its turns in bulk, as in the program ("bulk_turns" per long run): a
//   run without a turn in bulk is an error, and the program's exit status says
//   so.
//   Demo disc: one run from start to the first frame after the verdict, start-up
//   and boot included.
// Run: bash -c 'source scripts/test_display.sh 200 260; build/bench/host/host_window_frame_bench'
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/common/guard.h"
#include "bios/boot_e2e/demo_run.h"

namespace {

using namespace demo_test;

constexpr unsigned kShort = 60, kLong = 360;

struct ChildRun {
    bool ok = false;
    double cpu_seconds = 0;
    unsigned frames = 0;
    unsigned long long bulk_turns = 0;  // the VSync wait's turns run in bulk
};

// One run of the program in a child; CPU time from the child's resource usage.
ChildRun run_child(const fs::path& folder, std::vector<std::string> args, unsigned frame_limit) {
    ChildRun r;
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        run_demo(folder, std::move(args), frame_limit);
    }
    int status = 0;
    struct rusage use {};
    if (child < 0 || wait4(child, &status, 0, &use) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // How the program ended, and what it said.
        std::ifstream said(folder / "stderr.txt");
        if (WIFSIGNALED(status))
            std::cerr << "the program's run ended by signal " << WTERMSIG(status);
        else
            std::cerr << "the program's run failed (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        std::cerr << "; it said:\n";
        if (said.peek() != std::ifstream::traits_type::eof()) std::cerr << said.rdbuf();
        std::cerr << "\n";
        return r;
    }
    r.cpu_seconds = (double)use.ru_utime.tv_sec + (double)use.ru_utime.tv_usec * 1e-6 +
                    (double)use.ru_stime.tv_sec + (double)use.ru_stime.tv_usec * 1e-6;
    unsigned skipped = 0;
    std::ifstream(folder / "frames.txt") >> r.frames >> skipped >> r.bulk_turns;
    r.ok = r.frames > 0;
    return r;
}

std::vector<std::string> window_args(const fs::path& folder) {
    return {"--hidden-window", "--renderer", "software", "--bios", ZENDREL_OPENBIOS_IMAGE, "--memcard-dir",
            (folder / "cards").string()};
}

void BM_IntroWindowSoftware(benchmark::State& state) {
    const fs::path folder = work_folder("host_window_frame_bench_intro");
    double cpu = 0, guest = 0, bulk = 0;
    for (auto _ : state) {
        const ChildRun a = run_child(folder, window_args(folder), kShort);
        const ChildRun b = run_child(folder, window_args(folder), kLong);
        if (!a.ok || !b.ok || b.frames <= a.frames)
            return bench_guard::fail(state, "the intro run failed (is a display set?)");
        if (a.bulk_turns == 0 || b.bulk_turns == 0)
            return bench_guard::fail(state, "the VSync wait took no turn in bulk (the program's path not taken)");
        cpu += b.cpu_seconds - a.cpu_seconds;
        guest += (double)(b.frames - a.frames) / 59.94;
        bulk += (double)b.bulk_turns;
    }
    state.counters["cpu_seconds_per_guest_second"] = guest > 0 ? cpu / guest : 0;
    state.counters["bulk_turns"] = bulk / (double)state.iterations();  // of the long run
}
BENCHMARK(BM_IntroWindowSoftware)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DemoVerdictWindowSoftware(benchmark::State& state) {
    const fs::path folder = work_folder("host_window_frame_bench_demo");
    const fs::path demo(ZENDREL_DEMO_DIR);
    double cpu = 0, guest = 0;
    for (auto _ : state) {
        std::vector<std::string> args = window_args(folder);
        args.insert(args.end(), {"--game", (demo / "game.toml").string(), "--disc", (demo / "zendrel-demo.iso").string()});
        const ChildRun r = run_child(folder, args, 1800);
        if (!r.ok) return bench_guard::fail(state, "the demo run failed (is a display set?)");
        const std::vector<uint8_t> result = read_bytes(folder / "result.bin");
        if (result.size() < kVerdict + 4 || word_at(result, kVerdict) == 0)
            return bench_guard::fail(state, "the demo wrote no verdict");
        cpu += r.cpu_seconds;
        guest += (double)r.frames / 59.94;
    }
    state.counters["cpu_seconds_per_guest_second"] = guest > 0 ? cpu / guest : 0;
}
BENCHMARK(BM_DemoVerdictWindowSoftware)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
