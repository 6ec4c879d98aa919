// The boot shell's intro run headless: the built-in image's shell copied to
// RAM as the launch copies it and entered, drawing into VRAM through the
// GPU core and its software rasteriser, with the SPU and an empty CD-ROM
// drive. One iteration is the shell's first 60 frames from its entry
// (start-up included); "real_time_ratio" is the guest time those frames
// stand for (60 VBlanks) over the host time they took.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "devices/cdrom.h"
#include "devices/spu.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "guest_context.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace {

CPUState g_ctx{};
u32 g_frames = 0, g_frame_limit = 0;

void put32(u32 a, u32 v) { std::memcpy(g_psx_ram + (a & 0x1FFFFCu), &v, 4); }

void run(u32 target) {
    g_ctx.gpr[31] = 0;
    g_ctx.gpr[29] = 0x801FFF00u;
    g_ctx.pc = target;
    psx_scheduler_run(&g_ctx);
}

u32 kcall(u32 vector, u32 number, u32 a0 = 0) {
    g_ctx.gpr[4] = a0;
    g_ctx.gpr[9] = number;
    run(vector);
    return g_ctx.gpr[2];
}

void on_vblank() {
    if (++g_frames >= g_frame_limit && g_frame_limit != 0) psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
}

// The machine as the boot leaves it before the shell: the built-in image, the
// kernel installed with the tables its bring-up lays out, the console started.
void machine() {
    std::ifstream f(ZENDREL_OPENBIOS_IMAGE, std::ios::binary);
    const std::vector<u8> image((std::istreambuf_iterator<char>(f)), {});
    if (image.size() != PSX_BIOS_ROM_SIZE) {
        std::fprintf(stderr, "no built-in image at %s\n", ZENDREL_OPENBIOS_IMAGE);
        std::exit(1);
    }
    std::memset(g_psx_ram, 0, sizeof g_psx_ram);
    std::memcpy(memory_get_bios_rom_ptr(), image.data(), image.size());
    psx_ram_reset_size_request();
    psx_ram_apply_size_request();
    fresh_guest_context(g_ctx, psx_read_word, psx_write_word, psx_read_half, psx_write_half, psx_read_byte,
                        psx_write_byte);
    memory_set_sr_ptr(&g_ctx.cop0[PSX_COP0_SR]);
    psx_irq_set_cause_ptr(&g_ctx.cop0[PSX_COP0_CAUSE]);
    psx_cycles_reset_for_boot();
    interrupts_init();
    psx_icache_reset();
    dirty_ram_reset_for_boot();
    psx_kernel_bless_reset_for_boot();
    if (psx_bios_activate(psx_bios_bundled()) != 1) std::exit(1);
    run(0xBFC05E10u);
    run(0xBFC05E54u);
    run(0xBFC05B24u);
    put32(0x100, 0x9000);
    put32(0x104, 0x20);
    put32(0x108, 0x9020);
    put32(0x10C, 4);
    put32(0x110, 0x9100);
    put32(0x114, 0);
    put32(0x120, 0x9400);
    put32(0x124, 28 * 16);
    put32(0x9020, 0x9100);
    put32(0x9100, 0x4000);
    kcall(0xC0, 0x07);
    kcall(0xB0, 0x18);
    kcall(0xC0, 0x01, 0);
    kcall(0xC0, 0x0C, 3);
    kcall(0xC0, 0x00, 1);
    psx_cycles_reset_for_boot();
    interrupts_init();
    // No game text: the shell's RAM is the BIOS set's.
    static const u8 none[16] = {};
    dirty_ram_register_text_image(0x10000u, none, sizeof none);
    spu_init();
    cdrom_init(nullptr);
    gpu_init();
    gr_set_backend(0);
    gpu_set_vblank_callback(on_vblank);
}

void BM_shell_first_60_frames(benchmark::State& state) {
    machine();
    double host = 0;
    for (auto _ : state) {
        std::memcpy(g_psx_ram + 0x30000u, memory_get_bios_rom_ptr() + 0xA500u, 0x13D44u);
        g_frames = 0;
        g_frame_limit = 60;
        const auto t0 = std::chrono::steady_clock::now();
        run(0x80030000u);
        host += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (g_frames < 60) state.SkipWithError("the shell stopped before 60 frames");
    }
    // The picture: the background at a corner, a cube face at the centre.
    const uint16_t* vram = gpu_get_vram();
    const uint16_t corner = vram[2 * 1024 + 2], centre = vram[240 * 1024 + 320];
    if (corner == centre) state.SkipWithError("no cube drawn at the centre");
    state.counters["corner_pixel"] = corner;
    state.counters["centre_pixel"] = centre;
    g_frame_limit = 0;
    const double per = host / (double)state.iterations();
    state.counters["host_seconds_per_60_frames"] = per;
    state.counters["real_time_ratio"] = (60.0 / 59.94) / per;
}
BENCHMARK(BM_shell_first_60_frames)->Unit(benchmark::kMillisecond);

}  // namespace
