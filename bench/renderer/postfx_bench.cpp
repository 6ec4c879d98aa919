// Bloom plus FXAA per present over a 1920 x 1080 window on the OpenGL
// renderer (the driver waited for with glFinish so that the passes are
// counted), in milliseconds and as a share of a 59.94 Hz frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "gpu/gr_backend.h"
#include "bench/renderer/gl_bench_window.h"
#include "platform/sdl3/sdl3_video.h"
#include "renderer/effects/postfx.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"

int gl_renderer_init_context(SDL_Window* window);

namespace {

std::vector<uint16_t> g_vram(1024 * 512);
constexpr int kW = 1920, kH = 1080;

bool ready() {
    static int state = -1;
    if (state >= 0) return state == 1;
    state = 0;
    SDL_Window* w = gl_bench_window(kW, kH);
    if (!w) return false;
    GL_BACKEND.init(g_vram.data());
    GL_BACKEND.set_scale(1);
    if (!gl_renderer_init_context(w)) return false;
    state = 1;
    return true;
}

void BM_BloomAndFxaaPerPresent(benchmark::State& st) {
    if (!ready()) return st.SkipWithError("no OpenGL context");
    gl_renderer_set_bloom(1.0f);
    gl_renderer_set_post_aa(1);
    // Mark the whole displayed area as glow source so that bloom runs in full.
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
    g_gl.StencilMask(0xFF);
    g_gl.ClearStencil(2);
    g_gl.ClearColor(0.8f, 0.6f, 0.4f, 1.0f);
    g_gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g_gl.ClearStencil(0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    const uint64_t bloom_runs = s_bloom_passes;
    double total_ms = 0;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        postfx_note_source(s_hr_fbo, s_hr_tex, 1024, 512, 0, 0, 320, 240);
        postfx_present(1, 1, 0, 0, kW, kH);
        g_gl.Finish();
        total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    if (s_bloom_passes == bloom_runs) st.SkipWithError("bloom did not run");
    const double per = st.iterations() ? total_ms / static_cast<double>(st.iterations()) : 0.0;
    st.counters["ms_per_present"] = per;
    st.counters["share_of_59_94Hz_frame"] = per / (1000.0 / 59.94);
    gl_renderer_set_bloom(0);
    gl_renderer_set_post_aa(0);
}
BENCHMARK(BM_BloomAndFxaaPerPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
