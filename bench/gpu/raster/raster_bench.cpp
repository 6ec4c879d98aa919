// Software rasteriser throughput at 1x: pixels drawn per second for each
// primitive kind, and the display conversion of whole frames. The console
// draws on the order of tens of millions of pixels per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gpu/sw_internal.h"
#include "gpu/sw_raster.h"

namespace {
std::vector<uint16_t>& vram() {
    static std::vector<uint16_t> v(1024 * 512);
    return v;
}

// A VRAM with busy texture pages (x >= 512) and CLUTs in row 500.
void setup() {
    auto& v = vram();
    uint32_t seed = 12345;
    for (auto& p : v) {
        seed = seed * 1664525u + 1013904223u;
        p = static_cast<uint16_t>(seed >> 16) | 1;
    }
    sw_renderer_rebind_vram(v.data());
    sw_renderer_init(v.data());
    sw_renderer_set_scale(1);
}

int64_t count_pixels(void (*draw)()) {
    auto& v = vram();
    std::vector<uint16_t> saved = v;
    for (int y = 0; y < 300; ++y)  // drawing happens in rows 0..299, x < 512; textures lie beyond
        std::fill(v.begin() + y * 1024, v.begin() + y * 1024 + 512, 0);
    draw();
    int64_t n = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 512; ++x) n += v[y * 1024 + x] != 0;
    v = saved;
    return n;
}

constexpr int k_size = 200;  // right triangles with 200-pixel legs: ~20000 pixels

void flat() { sw_draw_flat_triangle(10, 10, 10 + k_size, 10, 10, 10 + k_size, 0x1234); }
void gouraud() { sw_draw_gouraud_triangle(10, 10, 0x001F, 10 + k_size, 10, 0x03E0, 10, 10 + k_size, 0x7C00); }
template <int Depth>
void textured() {
    const int page = 8 | Depth << 7;  // x base 512
    sw_draw_textured_triangle(10, 10, 0, 0, 10 + k_size, 10, 255, 0, 10, 10 + k_size, 0, 255, 0, 500, page);
}
void shaded_textured() {
    sw_draw_shaded_textured_triangle(10, 10, 0, 0, 0x808080, 10 + k_size, 10, 255, 0, 0x4080F0, 10, 10 + k_size, 0,
                                     255, 0xF08040, 0, 500, 8 | 1 << 7, 0);
}
// Many small modulated triangles (24-pixel legs), as a 3D scene draws them:
// short spans, where the setup of each row counts.
void small_textured() {
    sw_set_color_modulation(0x60, 0x80, 0xA0, 0);
    for (int i = 0; i < 64; ++i) {
        const int x = 10 + (i % 8) * 40, y = 10 + (i / 8) * 30;
        sw_draw_textured_triangle(x, y, 0, 0, x + 24, y + 3, 60, 10, x + 5, y + 22, 20, 70, 0, 500, 8 | 1 << 7);
    }
}
// A texture stretched over a triangle (a beam or a glow): v the same at every
// vertex and u moving a fifth of a texel per pixel, so that each group of a
// row reads a few texels close together.
void stretched_textured() {
    sw_set_color_modulation(0x60, 0x80, 0xA0, 0);
    sw_draw_textured_triangle(10, 10, 0, 40, 10 + k_size, 10, 40, 40, 10, 10 + k_size, 0, 40, 0, 500, 8 | 1 << 7);
}
void flat_rect() { sw_draw_flat_rect(10, 10, 256, 256, 0x1234); }
void sprite() { sw_draw_textured_rect(10, 10, 256, 256, 0, 0, 0, 500, 8 | 1 << 7); }
void fill() { sw_fill_rect(0, 0, 256, 256, 0x1234); }

void run(benchmark::State& state, void (*draw)(), bool semi = false) {
    setup();
    sw_set_semi_transparency(semi ? 1 : 0, 1);
    const int64_t per_draw = count_pixels(draw);
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(per_draw), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pixels/draw"] = static_cast<double>(per_draw);
    sw_set_semi_transparency(0, 0);
}

// Textured triangles take the argument "avx2": 1 draws their spans sixteen
// pixels at a time with AVX2 (skipped on a host without it), 0 eight at a
// time with SSE2.
void run_textured(benchmark::State& state, void (*draw)(), bool semi = false) {
    if (state.range(0) != 0 && !swr::span_avx2_supported()) {
        state.SkipWithError("no AVX2 on this host");
        return;
    }
    const int saved = swr::g_span_avx2;
    swr::g_span_avx2 = static_cast<int>(state.range(0));
    run(state, draw, semi);
    swr::g_span_avx2 = saved;
}

void BM_FlatTriangle(benchmark::State& s) { run(s, flat); }
void BM_FlatTriangleSemi(benchmark::State& s) { run(s, flat, true); }
void BM_GouraudTriangle(benchmark::State& s) { run(s, gouraud); }
void BM_TexturedTriangle4(benchmark::State& s) { run_textured(s, textured<0>); }
void BM_TexturedTriangle8(benchmark::State& s) { run_textured(s, textured<1>); }
void BM_TexturedTriangle15(benchmark::State& s) { run_textured(s, textured<2>); }
void BM_ShadedTexturedTriangle8(benchmark::State& s) { run_textured(s, shaded_textured); }
void BM_TexturedTriangle8Semi(benchmark::State& s) { run_textured(s, textured<1>, true); }
void BM_ShadedTexturedTriangle8Semi(benchmark::State& s) { run_textured(s, shaded_textured, true); }
void BM_SmallTexturedTriangles8(benchmark::State& s) { run_textured(s, small_textured); }
void BM_SmallTexturedTriangles8Semi(benchmark::State& s) { run_textured(s, small_textured, true); }
void BM_StretchedTexturedTriangle8(benchmark::State& s) { run_textured(s, stretched_textured); }
void BM_StretchedTexturedTriangle8Semi(benchmark::State& s) { run_textured(s, stretched_textured, true); }
void BM_FlatRect(benchmark::State& s) { run(s, flat_rect); }
void BM_Sprite8(benchmark::State& s) { run(s, sprite); }
void BM_Sprite8Semi(benchmark::State& s) { run(s, sprite, true); }
void BM_Fill(benchmark::State& s) { run(s, fill); }

void display(benchmark::State& state, int w, int h) {
    setup();
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (auto _ : state) {
        sw_render_display(out.data(), w * 4, 0, 0, w, h);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frames/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
void BM_Display320x240(benchmark::State& s) { display(s, 320, 240); }
void BM_Display640x480(benchmark::State& s) { display(s, 640, 480); }
}  // namespace

BENCHMARK(BM_FlatTriangle);
BENCHMARK(BM_FlatTriangleSemi);
BENCHMARK(BM_GouraudTriangle);
BENCHMARK(BM_TexturedTriangle4)->ArgName("avx2")->Arg(0)->Arg(1);
BENCHMARK(BM_TexturedTriangle8)->ArgName("avx2")->Arg(0)->Arg(1);
BENCHMARK(BM_TexturedTriangle15)->ArgName("avx2")->Arg(0)->Arg(1);
BENCHMARK(BM_ShadedTexturedTriangle8)->ArgName("avx2")->Arg(0)->Arg(1);
BENCHMARK(BM_TexturedTriangle8Semi)->ArgName("avx2")->Arg(0)->Arg(1);
BENCHMARK(BM_ShadedTexturedTriangle8Semi)->ArgName("avx2")->Arg(0)->Arg(1);
BENCHMARK(BM_SmallTexturedTriangles8)->ArgName("avx2")->Arg(0)->Arg(1);
BENCHMARK(BM_SmallTexturedTriangles8Semi)->ArgName("avx2")->Arg(0)->Arg(1);
BENCHMARK(BM_StretchedTexturedTriangle8)->ArgName("avx2")->Arg(0)->Arg(1);
BENCHMARK(BM_StretchedTexturedTriangle8Semi)->ArgName("avx2")->Arg(0)->Arg(1);
BENCHMARK(BM_FlatRect);
BENCHMARK(BM_Sprite8);
BENCHMARK(BM_Sprite8Semi);
BENCHMARK(BM_Fill);
BENCHMARK(BM_Display320x240);
BENCHMARK(BM_Display640x480);
