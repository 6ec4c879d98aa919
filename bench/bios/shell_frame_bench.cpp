// The boot shell's intro run headless: the built-in image's shell copied to
// RAM as the launch copies it and entered, drawing into VRAM through the
// GPU core and its software rasteriser, with the SPU and an empty CD-ROM
// drive. One iteration is the shell's first 60 frames from its entry
// (start-up included); "real_time_ratio" is the guest time those frames
// stand for (60 VBlanks) over the host time they took. The GPU's port is
// filled by the GPU itself, as in the program, so the VSync wait runs its
// turns in bulk; a run whose wait took no turn in bulk is an error, and the
// program's exit status says so ("bulk_turns" counts them per iteration).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "devices/cdrom/cdrom.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "bench/common/guard.h"
#include "bench_kernel.h"
#include "guest_context.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/cpu/poll_loop.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

using namespace bench_kernel;

namespace {

u32 g_frames = 0, g_frame_limit = 0;

void on_vblank() {
    if (++g_frames >= g_frame_limit && g_frame_limit != 0) psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
}

// The machine as the boot leaves it before the shell: the built-in image, the
// kernel installed with the tables its bring-up lays out, the console started.
void machine() {
    install_kernel();
    psx_cycles_reset_for_boot();
    interrupts_init();
    // No game text: the start-up refuses it, so the shell's RAM is the BIOS set's.
    dirty_ram_refuse_text_image();
    spu_init();
    cdrom_init(nullptr);
    gpu_init();
    gr_set_backend(0);
    gpu_set_vblank_callback(on_vblank);
}

void BM_shell_first_60_frames(benchmark::State& state) {
    machine();
    double host = 0;
    const u64 bulk_before = g_psx_poll_loop_bulk_turns;
    for (auto _ : state) {
        std::memcpy(g_psx_ram + 0x30000u, memory_get_bios_rom_ptr() + 0xA500u, 0x13D44u);
        g_frames = 0;
        g_frame_limit = 60;
        const auto t0 = std::chrono::steady_clock::now();
        run(0x80030000u);
        host += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (g_frames < 60) bench_guard::fail(state, "the shell stopped before 60 frames");
    }
    // The picture: the background at a corner, a cube face at the centre.
    const uint16_t* vram = gpu_get_vram();
    const uint16_t corner = vram[2 * 1024 + 2], centre = vram[240 * 1024 + 320];
    if (corner == centre) bench_guard::fail(state, "no cube drawn at the centre");
    state.counters["corner_pixel"] = corner;
    state.counters["centre_pixel"] = centre;
    g_frame_limit = 0;
    const u64 bulk = g_psx_poll_loop_bulk_turns - bulk_before;
    if (bulk == 0) bench_guard::fail(state, "the VSync wait took no turn in bulk (the program's path not taken)");
    state.counters["bulk_turns"] = (double)bulk / (double)state.iterations();
    const double per = host / (double)state.iterations();
    state.counters["host_seconds_per_60_frames"] = per;
    state.counters["real_time_ratio"] = (60.0 / 59.94) / per;
}
BENCHMARK(BM_shell_first_60_frames)->Unit(benchmark::kMillisecond);

}  // namespace
