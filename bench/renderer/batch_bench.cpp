// Full flat and textured batches (8190 vertices) appended and flushed on the
// VRAM surface at scale 1; the rate is vertices per second, the flush waiting
// for the driver (glFinish) so that the drawing is counted. A native-wide
// frame of many small batches with the deferred draw queue on and off, in
// frames per second as a ratio to the console's 60.
#include <benchmark/benchmark.h>

#include <vector>

#include "gpu/gr_backend.h"
#include "bench/renderer/gl_bench_window.h"
#include "platform/sdl3/sdl3_video.h"
#include "renderer/draw/batch.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/wide.h"

int gl_renderer_init_context(SDL_Window* window);

namespace {

std::vector<uint16_t> g_vram(1024 * 512);

bool ready() {
    static int state = -1;
    if (state >= 0) return state == 1;
    state = 0;
    SDL_Window* w = gl_bench_window(64, 64);
    if (!w) return false;
    GL_BACKEND.init(g_vram.data());
    GL_BACKEND.set_scale(1);
    if (!gl_renderer_init_context(w)) return false;
    state = 1;
    return true;
}

// Small triangles spread over the 320x240 area, 8190 vertices in all.
void BM_FlatBatch(benchmark::State& st) {
    if (!ready()) return st.SkipWithError("no OpenGL context");
    for (auto _ : st) {
        for (int t = 0; t < 2730; ++t) {
            float* v = flat_batch_append_triangle(t % 2 ? 1 : -1, 0, 0, 0, 0);
            const float x = (float)(t % 40) * 8.0f, y = (float)(t / 40 % 30) * 8.0f;
            const float pos[3][2] = {{x, y}, {x + 8, y}, {x, y + 8}};
            for (int i = 0; i < 3; ++i) {
                float* p = v + i * GEOV;
                p[0] = pos[i][0];
                p[1] = pos[i][1];
                p[2] = 0.5f;
                p[3] = 0.25f;
                p[4] = 0.75f;
                p[5] = 0.0f;
            }
        }
        flush_flat_batch_impl();
        g_gl.Finish();
    }
    st.SetItemsProcessed(st.iterations() * 8190);
}
BENCHMARK(BM_FlatBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TexturedBatch(benchmark::State& st) {
    if (!ready()) return st.SkipWithError("no OpenGL context");
    GlTexKey key{};
    const uint64_t cls = gl_batch_classify(1, 0, 1);
    for (auto _ : st) {
        for (int t = 0; t < 2730; ++t) {
            float* v = tex_batch_append_triangle(key, cls);
            const float x = (float)(t % 40) * 8.0f, y = (float)(t / 40 % 30) * 8.0f;
            const float pos[3][2] = {{x, y}, {x + 8, y}, {x, y + 8}};
            for (int i = 0; i < 3; ++i) {
                float* p = v + i * TEXV;
                for (int k = 0; k < TEXV; ++k) p[k] = 0.0f;
                p[0] = pos[i][0];
                p[1] = pos[i][1];
                p[2] = pos[i][0] - x;
                p[3] = pos[i][1] - y;
                p[4] = p[5] = p[6] = 0.5f;
                p[7] = 1.0f;
                p[8] = 512.0f;
                p[10] = 0.0f;
                p[11] = 480.0f;
                p[12] = (float)(t % 3);
                p[16] = 255.0f;
                p[17] = 255.0f;
                p[18] = 2.0f;
            }
            tex_batch_end_triangle(cls);
        }
        flush_tex_batch_impl();
        g_gl.Finish();
    }
    st.SetItemsProcessed(st.iterations() * 8190);
}
BENCHMARK(BM_TexturedBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// One native-wide frame (424 columns, margins of 52): a clear, then 600
// triangles, each its own batch (the set-mask bit alternates), spread over
// the margins and the centre; the wide surface is read back, which drains
// the queue and waits for the driver.
void BM_WideFrame(benchmark::State& st) {
    if (!ready()) return st.SkipWithError("no OpenGL context");
    constexpr int kW = 424, kM = 52;
    s_wide_queue = (int)st.range(0);
    gl_renderer_set_wide_fast(0);
    std::vector<uint32_t> rows((size_t)kW * 240);
    GL_BACKEND.set_draw_area(0, 0, 1023, 511);
    GL_BACKEND.set_draw_offset(0, 0);
    GL_BACKEND.set_semi_transparency(0, 0);
    GL_BACKEND.wide_configure(kW, kM);
    for (auto _ : st) {
        GL_BACKEND.wide_set_target(0);
        GL_BACKEND.fill_rect(0, 0, 320, 240, 0x0421);
        GL_BACKEND.wide_clear(0, 0, 240, 0x0421);
        for (int t = 0; t < 600; ++t) {
            GL_BACKEND.set_mask_bits(t & 1, 0);
            const int x = -kM + (t % 42) * 10, y = (t / 42) * 16;
            GL_BACKEND.draw_flat_triangle(x, y, x + 12, y, x, y + 12, (uint16_t)(t * 131 & 0x7FFF));
        }
        GL_BACKEND.set_mask_bits(0, 0);
        GL_BACKEND.render_wide_display(rows.data(), kW * 4, 0, 0, 240);
    }
    GL_BACKEND.wide_configure(0, 0);
    st.counters["x_realtime"] = benchmark::Counter((double)st.iterations() / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WideFrame)->ArgName("queue")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
