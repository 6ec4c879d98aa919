// One dynamic-resolution level step from 4x to 2x and one back, on the
// OpenGL renderer with the driver waited for (glFinish), in milliseconds and
// as a share of a 59.94 Hz frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "bench/renderer/gl_bench_window.h"
#include "platform/sdl3/sdl3_video.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"
#include "renderer/vram/dynres_apply.h"

// Times a single change of the OpenGL renderer's internal scale, in either direction between 4x
// and 2x. Both benchmarks go through step_bench(), which relies on ready() to bring up one window
// and context for the process, then alternates an untimed step to the starting level with a timed
// step to the target.
int gl_renderer_init_context(SDL_Window* window);

namespace {

std::vector<uint16_t> g_vram(1024 * 512, 0x3DEF);

bool ready() {
    // -1 means not tried, 0 failed and 1 ready. It is set to 0 before the attempt, so a failure is
    // remembered and not retried.
    static int state = -1;
    if (state >= 0) return state == 1;
    state = 0;
    SDL_Window* w = gl_bench_window(640, 480);
    if (!w) return false;
    gpu_write_gp1(0x08000001);
    gpu_write_gp1(0x03000000);
    GL_BACKEND.init(g_vram.data());
    GL_BACKEND.set_scale(4);
    gl_renderer_set_dynamic_resolution(1);
    if (!gl_renderer_init_context(w) || gl_renderer_dynamic_resolution_ceiling() != 4) return false;
    GL_BACKEND.set_draw_area(0, 0, 319, 239);
    state = 1;
    return true;
}

void step_bench(benchmark::State& st, int from, int to) {
    if (!ready()) return st.SkipWithError("no OpenGL context with a 4x ceiling");
    double total_ms = 0;
    for (auto _ : st) {
        st.PauseTiming();
        gl_renderer_step_internal_scale_now(from);
        // Waits out the preparing step, so its remaining driver work does not leak into the timed
        // one.
        g_gl.Finish();
        st.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const int ok = gl_renderer_step_internal_scale_now(to);
        // Without this wait only the issuing of the commands would be measured.
        g_gl.Finish();
        total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!ok) return st.SkipWithError("the step was refused");
    }
    const double per = st.iterations() ? total_ms / static_cast<double>(st.iterations()) : 0.0;
    st.counters["ms_per_step"] = per;
    // A frame lasts about 16.68 ms, so a step of 8.34 ms gives a share of 0.5.
    st.counters["share_of_59_94Hz_frame"] = per / (1000.0 / 59.94);
}

void BM_LevelStepFourToTwo(benchmark::State& st) { step_bench(st, 4, 2); }
void BM_LevelStepTwoToFour(benchmark::State& st) { step_bench(st, 2, 4); }
BENCHMARK(BM_LevelStepFourToTwo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelStepTwoToFour)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
