// The demo disc through the program's start-up with the hidden OpenGL context
// (llvmpipe under the test command's X server) at internal scale 1 and 4, and
// at 4 in high-resolution-window mode (the GPU limit lowered to 2048, VRAM at
// 1x and the displayed area in a 4x window) against the full 4x surface, and
// at 4 with the render thread on against off: the
// run from start to the demo's verdict in a child process, frames per second
// as a ratio to real time (59.94 Hz). "realtime_ratio" above 1 is faster than
// the console; start-up and boot are part of the run.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bios/boot_e2e/demo_run.h"

namespace {

using namespace demo_test;

void BM_DemoDiscOpenGl(benchmark::State& state) {
    const int scale = (int)state.range(0);
    const bool window_mode = state.range(1) != 0;
    const bool render_thread = state.range(2) != 0;
    const fs::path folder = work_folder("renderer_demo_bench_s" + std::to_string(scale) +
                                        (window_mode ? "_window" : "") + (render_thread ? "_thread" : ""));
    const fs::path demo(ZENDREL_DEMO_DIR);
    double frames = 0, seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            // Internal resolution in display lines: 240 per step of scale.
            setenv("PSX_INTERNAL_RESOLUTION", std::to_string(240 * scale).c_str(), 1);
            if (window_mode) setenv("PSX_GL_MAX_DIM", "2048", 1);
            if (render_thread) setenv("PSX_RENDER_THREAD", "1", 1);
            run_demo(folder,
                     {"--headless-opengl", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (demo / "game.toml").string(),
                      "--disc", (demo / "zendrel-demo.iso").string(), "--memcard-dir", (folder / "cards").string()},
                     1800);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return state.SkipWithError("the demo run failed (is a display set?)");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::string out = read_text(folder / "stdout.txt");
        const std::string ready = "GL GPU pipeline ready (internal scale " + std::to_string(scale) + "x" +
                                  (window_mode ? " windowed" : ",");
        if (out.find(ready) == std::string::npos)
            return state.SkipWithError("the OpenGL renderer did not start at the requested scale and mode");
        if (render_thread && out.find("quillomar: render thread on") == std::string::npos)
            return state.SkipWithError("the render thread did not start");
        unsigned n = 0;
        std::ifstream(folder / "frames.txt") >> n;
        frames += n;
    }
    state.counters["frames"] = frames / (double)state.iterations();
    state.counters["realtime_ratio"] = seconds > 0 ? frames / seconds / 59.94 : 0;
}
BENCHMARK(BM_DemoDiscOpenGl)
    ->Args({1, 0, 0})
    ->Args({4, 0, 0})
    ->Args({4, 1, 0})
    ->Args({4, 0, 1})
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
