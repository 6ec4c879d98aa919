// The rasteriser's draw fronts with a wide surface current (native-wide
// 16:9: 426 wide, margin 53) against the same draws without one, at scale 1
// and 2; and the linked-list UI prepass with its walk checks over a 4096-node
// list holding 256 interface candidates.
#include <benchmark/benchmark.h>

#include <vector>

#include "gpu/sw_raster.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "tests/gpu/common/gpu_doubles.h"

namespace {
// Times the software rasteriser's draw calls, and a UI prepass over a linked list built in the
// test double's RAM. Each draw benchmark passes one small draw function to run(), which has
// setup() prepare the renderer over a single VRAM buffer, times the calls, then drops the wide
// surface and returns to scale 1. The buffer is static, so the pointer handed to the renderer
// stays valid from one benchmark to the next.
std::vector<uint16_t>& vram() {
    static std::vector<uint16_t> v(1024 * 512);
    return v;
}

void setup(int scale, bool wide) {
    auto& v = vram();
    uint32_t seed = 777;
    for (auto& p : v) {
        seed = seed * 1664525u + 1013904223u;
        // The low bit keeps each pixel non-zero. A zero texel is transparent on the console, so it
        // would be skipped and make the textured draws look cheaper.
        p = static_cast<uint16_t>(seed >> 16) | 1;
    }
    sw_renderer_init(v.data());
    sw_renderer_set_scale(scale);
    // Wide is turned off first, so the case without it does not depend on what ran before.
    sw_wide_configure(0, 0);
    if (wide) {
        sw_wide_configure(426, 53);
        sw_wide_set_target(0);
    }
}

constexpr int k = 200;
void flat() { sw_draw_flat_triangle(10, 10, 10 + k, 10, 10, 10 + k, 0x1234); }
void gouraud() { sw_draw_gouraud_triangle(10, 10, 0x001F, 10 + k, 10, 0x03E0, 10, 10 + k, 0x7C00); }
// The last argument is 8 | (1 << 7) = 0x88.
void textured8() { sw_draw_textured_triangle(10, 10, 0, 0, 10 + k, 10, 255, 0, 10, 10 + k, 0, 255, 0, 500, 8 | 1 << 7); }
void shaded_textured() {
    sw_draw_shaded_textured_triangle(10, 10, 0, 0, 0x808080, 10 + k, 10, 255, 0, 0x4080F0, 10, 10 + k, 0, 255,
                                     0xF08040, 0, 500, 8 | 1 << 7, 0);
}
void flat_rect() { sw_draw_flat_rect(10, 10, 256, 256, 0x1234); }
void sprite() { sw_draw_textured_rect(10, 10, 256, 256, 0, 0, 0, 500, 8 | 1 << 7); }
void line() {
    // One iteration is 64 lines, the last from (0, 63) to (300, 263).
    for (int i = 0; i < 64; ++i) sw_draw_line(0, i, 300, 200 + i, 0x1234);
}

// Argument 0 is the scale and argument 1 the wide switch. Setup stays outside the timed loop, so
// filling VRAM is not measured.
void run(benchmark::State& state, void (*draw)()) {
    const int scale = static_cast<int>(state.range(0));
    const bool wide = state.range(1) != 0;
    setup(scale, wide);
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    state.SetLabel(wide ? "wide surface" : "no wide surface");
    sw_wide_configure(0, 0);
    sw_renderer_set_scale(1);
}

void BM_WideFlatTriangle(benchmark::State& s) { run(s, flat); }
void BM_WideGouraudTriangle(benchmark::State& s) { run(s, gouraud); }
void BM_WideTexturedTriangle8(benchmark::State& s) { run(s, textured8); }
void BM_WideShadedTexturedTriangle8(benchmark::State& s) { run(s, shaded_textured); }
void BM_WideFlatRect(benchmark::State& s) { run(s, flat_rect); }
void BM_WideSprite8(benchmark::State& s) { run(s, sprite); }
void BM_WideLines(benchmark::State& s) { run(s, line); }

// A 4096-node list: 16 ordering-table slots of 255 rectangle nodes behind one
// empty node each; the last slot's 256 rectangles are the interface candidates.
void BM_UiPrepassAndWalkChecks(benchmark::State& state) {
    doubles::reset();
    gpu_ws_configure(16, 9, 0, 0, 1);
    gpu_ws_set_full_2d(1);
    gpu_ws_set_auto_ui_squash(1);
    std::vector<uint32_t> nodes;
    uint32_t at = 0x10000;
    for (int slot = 0; slot < 16; ++slot) {
        // An empty node takes one word and a rectangle node four, so a slot spans 4 + 255 * 16 =
        // 4084 bytes and the second slot starts at 0x10FF4.
        nodes.push_back(at);
        at += 4;
        for (int i = 0; i < 255; ++i) {
            nodes.push_back(at);
            at += 16;
        }
    }
    for (size_t n = 0; n < nodes.size(); ++n) {
        const uint32_t a = nodes[n];
        // The low 24 bits of a header hold the next node's address, and 0xFFFFFF ends the list.
        // The top 8 bits count the words that follow.
        const uint32_t link = n + 1 < nodes.size() ? nodes[n + 1] : 0xFFFFFFu;
        uint32_t* w = &doubles::ram[a >> 2];
        if (n % 256 == 0) {
            w[0] = link;
        } else if (n < 15 * 256) {  // world: screen-sized triangles, never interface
            w[0] = 3u << 24 | link;
            w[1] = 0x20808080u;
            w[2] = 0;
            w[3] = 239u << 16 | 319u;
        } else {  // the front slot: 8 x 8 rectangles on a 16-column grid
            const uint32_t i = static_cast<uint32_t>(n % 256);
            w[0] = 3u << 24 | link;
            w[1] = 0x60FFFFFFu;
            // Here i runs from 1 to 255, as 0 is the slot's empty node. For i = 37 the row is 2
            // and the column 5, giving y = 28 and x = 100. Steps of 20 by 14 keep the 8 x 8
            // rectangles apart.
            w[2] = (i / 16 * 14) << 16 | (i % 16 * 20);
            w[3] = 8u << 16 | 8u;
        }
    }
    for (auto _ : state) {
        gpu_ws_prepass_linked_list(nodes.front());
        // The checks see the nodes in link order, because the vector was filled in that order.
        for (const uint32_t a : nodes) {
            const uint32_t header = doubles::ram[a >> 2];
            gpu_ws_validate_linked_list_header(a, header);
            gpu_ws_validate_linked_list_node(a, header >> 24);
        }
    }
    state.counters["nodes"] = static_cast<double>(ws_ui_prepass_node_count);
    state.counters["items"] = static_cast<double>(ws_ui_prepass_count);
    gpu_ws_configure(4, 3, 0, 0, 0);
    gpu_ws_set_auto_ui_squash(0);
}
}  // namespace

// The product gives four runs per draw, scale 1 and 2 each without and with the wide surface.
#define WIDE_CASES(fn) BENCHMARK(fn)->ArgsProduct({{1, 2}, {0, 1}})
WIDE_CASES(BM_WideFlatTriangle);
WIDE_CASES(BM_WideGouraudTriangle);
WIDE_CASES(BM_WideTexturedTriangle8);
WIDE_CASES(BM_WideShadedTexturedTriangle8);
WIDE_CASES(BM_WideFlatRect);
WIDE_CASES(BM_WideSprite8);
WIDE_CASES(BM_WideLines);
BENCHMARK(BM_UiPrepassAndWalkChecks)->Unit(benchmark::kMicrosecond);
