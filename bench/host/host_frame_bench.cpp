// The host frame's cost as a share of a 59.94 Hz frame (16.683 ms): the
// headless frame body, and composing a 640x480 15-bit display from VRAM on
// the CPU (the software presentation's fill plus 60 FPS smoothing). The
// "frame_share" counter is the measured time divided by the frame period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "gpu/gpu_display.h"
#include "gpu/gr_backend.h"
#include "gpu/gpu_state.h"
#include "host/frame/host_frame.h"
#include "host/present/present_smoothing.h"
#include "host/startup/startup.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 59.94;

void BM_headless_frame_body(benchmark::State& state) {
    g_headless = true;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) sdl_vblank_present();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["frame_share"] = seconds / (double)state.iterations() / kFrameSeconds;
}
BENCHMARK(BM_headless_frame_body);

void BM_compose_640x480_15bit(benchmark::State& state) {
    gpu_init();
    gpu_write_gp1(0x00000000);
    gpu_write_gp1(0x08000027);  // 640x480 interlaced, 15-bit
    gpu_write_gp1(0x05000000);
    gpu_write_gp1(0x06C60260);
    gpu_write_gp1(0x07040010);
    gpu_write_gp1(0x03000000);
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    std::vector<uint32_t> buf((std::size_t)d.width * d.height);
    g_smooth_60fps = true;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (uint32_t r = 0; r < d.height; ++r) gpu_display_row_argb(&d, (int)r, buf.data() + (std::size_t)r * d.width, (int)d.width);
        smooth_60_present(buf.data(), d.width, d.height, true);
        benchmark::DoNotOptimize(buf.data());
    }
    g_smooth_60fps = false;
    state.counters["width"] = d.width;
    state.counters["height"] = d.height;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["frame_share"] = seconds / (double)state.iterations() / kFrameSeconds;
}
BENCHMARK(BM_compose_640x480_15bit)->Unit(benchmark::kMillisecond);

// A 320x240 display composed at scale 2 on the CPU (the software renderer's
// scaled surface) with 60 FPS smoothing, as the CPU present path does it.
void BM_compose_320x240_scale2(benchmark::State& state) {
    gpu_init();
    gr_set_scale(2);
    gpu_write_gp1(0x00000000);
    gpu_write_gp1(0x08000001);  // 320x240, 15-bit
    gpu_write_gp1(0x05000000);
    gpu_write_gp1(0x06C60260);
    gpu_write_gp1(0x07040010);
    gpu_write_gp1(0x03000000);
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    const int S = 2;
    std::vector<uint32_t> buf((std::size_t)d.width * S * d.height * S);
    g_smooth_60fps = true;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        gr_render_display_hires(buf.data(), (int)d.width * S * 4, (int)d.display_x, (int)d.display_y, (int)d.width,
                                (int)d.height);
        smooth_60_present(buf.data(), d.width * S, d.height * S, true);
        benchmark::DoNotOptimize(buf.data());
    }
    g_smooth_60fps = false;
    gr_set_scale(1);
    state.counters["width"] = d.width * S;
    state.counters["height"] = d.height * S;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["frame_share"] = seconds / (double)state.iterations() / kFrameSeconds;
}
BENCHMARK(BM_compose_320x240_scale2)->Unit(benchmark::kMillisecond);

}  // namespace
