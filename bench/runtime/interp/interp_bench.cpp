// Guest instructions interpreted per host second on a CPU-bound guest program,
// and the ratio to the console's 33.8688 MHz (one instruction per cycle at
// best, so the ratio is an upper bound of real-time speed): plain, and with
// native-wide widescreen on and every site table loaded (64 addresses per
// list, 16 keyed sites per table, none of them in the program's code).
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/interp/interpreter.h"
#include "runtime/memory/memory.h"

namespace {

u8* ram(u32 a, u32 size) { return g_psx_ram + ((a & 0x1FFFFFFFu) & g_psx_ram_mask & ~(size - 1)); }
bool in_ram(u32 a) { return (a & 0x1FFFFFFFu) < 0x800000u; }
u32 read32(u32 a) {
    u32 v = 0;
    if (in_ram(a)) std::memcpy(&v, ram(a, 4), 4);
    return v;
}
void write32(u32 a, u32 v) {
    if (in_ram(a)) std::memcpy(ram(a, 4), &v, 4);
}
u32 read16(u32 a) {
    u16 v = 0;
    if (in_ram(a)) std::memcpy(&v, ram(a, 2), 2);
    return v;
}
void write16(u32 a, u32 v) {
    const u16 h = (u16)v;
    if (in_ram(a)) std::memcpy(ram(a, 2), &h, 2);
}
u32 read8(u32 a) { return in_ram(a) ? *ram(a, 1) : 0; }
void write8(u32 a, u32 v) {
    if (in_ram(a)) *ram(a, 1) = (u8)v;
}

u32 load_program() {
    std::ifstream f(GUEST_PROGRAM_INTERP_BENCH_CHECKSUM_EXE, std::ios::binary);
    const std::vector<u8> exe((std::istreambuf_iterator<char>(f)), {});
    if (exe.size() < 0x800) return 0;
    u32 pc, text, size;
    std::memcpy(&pc, exe.data() + 0x10, 4);
    std::memcpy(&text, exe.data() + 0x18, 4);
    std::memcpy(&size, exe.data() + 0x1C, 4);
    if (size > exe.size() - 0x800 || (text & 0x1FFFFFu) + (u64)size > 0x200000u) return 0;
    std::memcpy(g_psx_ram + (text & 0x1FFFFFu), exe.data() + 0x800, size);
    return pc;
}

void run_checksum(benchmark::State& state) {
    const u32 entry = load_program();
    if (entry == 0) {
        state.SkipWithError("guest program missing");
        return;
    }
    psx_bios_activate(psx_bios_bundled());
    u64 insns = 0;
    u32 result = 0;
    for (auto _ : state) {
        CPUState ctx{};
        ctx.load_pending = ctx.load_prev = 32;
        ctx.read32 = read32;
        ctx.write32 = write32;
        ctx.read16 = read16;
        ctx.write16 = write16;
        ctx.read8 = read8;
        ctx.write8 = write8;
        ctx.gpr[29] = 0x801FFF00u;
        ctx.gpr[4] = 4;  // rounds
        ctx.gpr[5] = 12345;
        const u64 before = g_dirty_ram_insns_run;
        psx_dispatch(&ctx, entry);
        insns += g_dirty_ram_insns_run - before;
        result = ctx.gpr[2];
    }
    benchmark::DoNotOptimize(result);
    state.counters["guest_insns_per_run"] = (double)insns / (double)state.iterations();
    state.counters["guest_insns_per_s"] = benchmark::Counter((double)insns, benchmark::Counter::kIsRate);
    state.counters["x_real_time"] =
        benchmark::Counter((double)insns / 33868800.0, benchmark::Counter::kIsRate);
}

void BM_InterpreterChecksum(benchmark::State& state) { run_checksum(state); }
BENCHMARK(BM_InterpreterChecksum)->Unit(benchmark::kMillisecond);

// Native-wide 16:9 on a 320-wide display (M 53) with every table loaded.
void load_widescreen_tables() {
    gpu_init();
    gpu_write_gp1(0x08000001u);
    gpu_write_gp1(0x03000000u);
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, 2);
    gpu_ws_set_adaptive_backdrop_preload(1);
    u32 list[64], words[16], masks[16], flags[16], operands[16], regs[16];
    s32 halves[16], cosines[16];
    for (u32 i = 0; i < 64; ++i) list[i] = 0x80040000u + 0x40u * i;
    for (u32 i = 0; i < 16; ++i) {
        words[i] = 0x1C400003u;  // BGTZ v0
        masks[i] = 1;
        flags[i] = 1;
        operands[i] = 0;
        regs[i] = 2;
        halves[i] = 160;
        cosines[i] = 724;
    }
    gpu_ws_set_explicit_cull_sites(list, 64, list, 64, list, 64);
    gpu_ws_set_bias_lower_cull_sites(list, 64);
    gpu_ws_set_slti_lower_cull_sites(list, 64);
    gpu_ws_set_negsub_cull_sites(list, 64);
    gpu_ws_set_vxrange_cull_sites(list, 64);
    gpu_ws_set_depth_cull_sites(list, 64);
    gpu_ws_set_plane_nx_sites(list, 64);
    gpu_ws_set_xclip_load_sites(list, 64);
    gpu_ws_set_branch_cull_sites(list, 64, list, 64, list, 64);
    gpu_ws_set_clip_edge_x_load_sites(list, 64, 320);
    gpu_ws_set_masked_reject_sites(list, words, masks, 16);
    gpu_ws_set_cull_keep_sites(list, words, flags, 16);
    gpu_ws_set_cull_scale_sites(list, words, operands, halves, 16);
    psx_mod_set_native_wide_nclip_sites(list, words, 16);
    gpu_ws_set_signed_x_bound_sites(list, words, 16);
    gpu_ws_set_local_viewport_width_sites(list, 16);
    psx_ws_set_backdrop_sites(list, 16);
    gpu_ws_set_angle_sites(list, words, 16);
    gpu_ws_set_aspect_cone(list, words, cosines, regs, regs, regs, regs, flags, 16, 0x80030000u, 4, 0, 0, nullptr,
                           nullptr, nullptr);
}

void BM_InterpreterChecksumWidescreen(benchmark::State& state) {
    load_widescreen_tables();
    if (psx_ws_x_margin() != 53 || !g_psx_ws_interp_sites) {
        state.SkipWithError("widescreen tables not in force");
        return;
    }
    run_checksum(state);
    gpu_ws_configure(4, 3, 0, 0, 0);
}
BENCHMARK(BM_InterpreterChecksumWidescreen)->Unit(benchmark::kMillisecond);

}  // namespace
