// Guest instructions interpreted per host second on a CPU-bound guest program,
// plain, and with native-wide widescreen on and every site table loaded (64
// addresses per list, 16 keyed sites per table, none of them in the program's
// code). Two ratios to the console's 33.8688 MHz: x_real_time counts one cycle
// per instruction (the console's best case, so a lower bound of the real-time
// ratio); x_real_time_cycles counts the guest cycles the run took as the guest
// sees them (load delays, instruction-cache misses, multiply unit), the guest
// time the run stands for over the host time it took.
#include <benchmark/benchmark.h>

#include "interp_guest.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"
#include "runtime/interp/interp_run.h"

namespace {

void run_program(benchmark::State& state, const char* path, bool memory_map = false) {
    const u32 entry = interp_guest::load(path);
    if (entry == 0) {
        state.SkipWithError("guest program missing");
        return;
    }
    u64 insns = 0, cycles = 0;
    u32 result = 0;
    for (auto _ : state) {
        u64 c = 0;
        insns += interp_guest::run_once(entry, &result, &c, memory_map);
        cycles += c;
    }
    benchmark::DoNotOptimize(result);
    state.counters["guest_insns_per_run"] = (double)insns / (double)state.iterations();
    state.counters["guest_cycles_per_run"] = (double)cycles / (double)state.iterations();
    state.counters["guest_insns_per_s"] = benchmark::Counter((double)insns, benchmark::Counter::kIsRate);
    state.counters["x_real_time"] =
        benchmark::Counter((double)insns / 33868800.0, benchmark::Counter::kIsRate);
    state.counters["x_real_time_cycles"] =
        benchmark::Counter((double)cycles / 33868800.0, benchmark::Counter::kIsRate);
}

void run_checksum(benchmark::State& state) { run_program(state, GUEST_PROGRAM_INTERP_BENCH_CHECKSUM_EXE); }

void BM_InterpreterChecksum(benchmark::State& state) { run_checksum(state); }
BENCHMARK(BM_InterpreterChecksum)->Unit(benchmark::kMillisecond);

void BM_InterpreterMixed(benchmark::State& state) { run_program(state, GUEST_PROGRAM_INTERP_BENCH_MIXED_EXE); }
BENCHMARK(BM_InterpreterMixed)->Unit(benchmark::kMillisecond);

// The same two programs storing through the memory map's accessors: the
// checksum's array shares its page with the code, so every store meets the
// records of the code run there.
void BM_InterpreterChecksumMemoryMap(benchmark::State& state) {
    run_program(state, GUEST_PROGRAM_INTERP_BENCH_CHECKSUM_EXE, true);
}
BENCHMARK(BM_InterpreterChecksumMemoryMap)->Unit(benchmark::kMillisecond);
void BM_InterpreterMixedMemoryMap(benchmark::State& state) {
    run_program(state, GUEST_PROGRAM_INTERP_BENCH_MIXED_EXE, true);
}
BENCHMARK(BM_InterpreterMixedMemoryMap)->Unit(benchmark::kMillisecond);

// The same two programs with the fast path run word by word instead of by
// decoded blocks (the comparison in one process).
void run_word_by_word(benchmark::State& state, const char* path) {
    g_interp_decoded_blocks = 0;
    run_program(state, path);
    g_interp_decoded_blocks = 1;
}
void BM_InterpreterChecksumWordByWord(benchmark::State& state) {
    run_word_by_word(state, GUEST_PROGRAM_INTERP_BENCH_CHECKSUM_EXE);
}
BENCHMARK(BM_InterpreterChecksumWordByWord)->Unit(benchmark::kMillisecond);
void BM_InterpreterMixedWordByWord(benchmark::State& state) {
    run_word_by_word(state, GUEST_PROGRAM_INTERP_BENCH_MIXED_EXE);
}
BENCHMARK(BM_InterpreterMixedWordByWord)->Unit(benchmark::kMillisecond);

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
