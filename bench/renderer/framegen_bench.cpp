// One generated frame of the scripted frame-generation scene at internal
// scale 4 on the OpenGL renderer, by redraw and by reprojection (the driver
// waited for with glFinish), in milliseconds and as a share of a 1/120 s
// display slot.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "gpu/gr_backend.h"
#include "bench/renderer/gl_bench_window.h"
#include "platform/sdl3/sdl3_video.h"
#include "renderer/framegen/fg_settings.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/framegen/fg_tick.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_ring.h"
#include "tests/renderer/framegen/fg_scene.h"

int gl_renderer_init_context(SDL_Window* window);

namespace {

std::vector<uint16_t> g_vram(1024 * 512);

bool ready() {
    static int state = -1;
    if (state >= 0) return state == 1;
    state = 0;
    SDL_Window* w = gl_bench_window(1280, 960, true);
    if (!w) return false;
    GL_BACKEND.init(g_vram.data());
    GL_BACKEND.set_scale(4);
    if (!gl_renderer_init_context(w)) return false;
    state = 1;
    return true;
}

// The two real frames of the scene, which arm an interval (generation forced).
bool scene(int method) {
    setenv("PSX_FRAME_GEN_FORCE", "1", 1);
    gl_renderer_set_frame_generation(0);
    gl_renderer_set_frame_generation_method(method);
    gl_renderer_set_frame_generation(1);
    gl_renderer_frame_gen_configure(120.0, 60.0);
    fg_scene::upload_texture();
    fg_scene::present(0);
    fg_scene::present(256);
    fg_scene::draw_frame(0, 0);
    fg_scene::present(0);
    fg_scene::draw_frame(256, 8);
    fg_scene::present(256);
    return s_fg_fit.ok == 1;
}

void BM_GeneratedFrame(benchmark::State& st) {
    if (!ready()) return st.SkipWithError("no OpenGL context");
    const int method = (int)st.range(0);
    if (!scene(method)) return st.SkipWithError("the camera fit failed");
    const uint64_t generated = s_fg_generated.load(), reprojected = s_rp_frames;
    double total_ms = 0;
    for (auto _ : st) {
        const uint64_t t0 = rt_now_ns();
        s_fg_pending = 1;
        s_fg_k = 1;
        s_fg_n = 1;
        s_fg_t0 = s_fg_due = t0;
        s_fg_step_ns = 8000000;
        s_fg_flip_ns = 16000000;
        const auto c0 = std::chrono::steady_clock::now();
        fg_tick(nullptr, t0);
        g_gl.Finish();
        total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c0).count();
        s_fg_real_kept = 0;  // the kept real frame is not part of the generated frame's cost
        s_fg_pending = 0;
    }
    if (s_fg_generated.load() - generated != (uint64_t)st.iterations()) st.SkipWithError("a frame was not generated");
    if (method == 1 && s_rp_frames - reprojected != (uint64_t)st.iterations())
        st.SkipWithError("a frame was not reprojected");
    const double per = st.iterations() ? total_ms / static_cast<double>(st.iterations()) : 0.0;
    st.counters["ms_per_generated_frame"] = per;
    st.counters["share_of_120Hz_slot"] = per / (1000.0 / 120.0);
    gl_renderer_set_frame_generation(0);
    gl_renderer_set_frame_generation_method(0);
}
BENCHMARK(BM_GeneratedFrame)->Arg(0)->Arg(1)->ArgName("reprojection")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
