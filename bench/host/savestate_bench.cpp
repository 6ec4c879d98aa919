// A raw in-memory snapshot and its load (2 MB of RAM), as shares of a
// 59.94 Hz frame (16.683 ms): the self-check and the rescue before every
// slot load take one. The snapshot runs with VRAM dirty-row tracking on (a few
// rows change between snapshots) and off (a full VRAM copy); the load of a raw
// state includes the rescue snapshot it takes before applying anything.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../../tests/host/savestate/device_set.h"
#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_state.h"
#include "gpu/vram_dirty.h"
#include "host/savestate/savestate.h"
#include "runtime/cpu/cycles.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 59.94;
CPUState s_cpu{};

void build_machine() {
    static bool built = false;
    if (built) return;
    built = true;
    const std::string rom = (std::filesystem::temp_directory_path() / ("savestate_bench_rom." + std::to_string(::getpid()))).string();
    {
        std::vector<char> zeros(0x80000, 0);
        std::ofstream(rom, std::ios::binary).write(zeros.data(), (std::streamsize)zeros.size());
    }
    memory_init(rom.c_str());
    std::filesystem::remove(rom);
    savestate_devices_init(s_cpu);
    // Content that is not all zeros.
    u8* ram = memory_get_ram_ptr();
    for (u32 i = 0; i < memory_get_ram_bytes(); ++i) ram[i] = (u8)(i * 2654435761u >> 24);
}

// A few rows of VRAM change between snapshots, as a game's frame would.
void touch_vram(u32 n) {
    psx_write_word(0x1F801810u, 0x02000000u | (n & 0xFFFFFFu));
    psx_write_word(0x1F801810u, ((n * 7 % 500) << 16) | (n * 13 % 960));
    psx_write_word(0x1F801810u, (8u << 16) | 64u);
}

void BM_raw_snapshot(benchmark::State& state) {
    build_machine();
    gpu_vram_dirty_set_tracking(state.range(0) ? 1 : 0);
    u32 n = 0;
    double seconds = 0;
    for (auto _ : state) {
        touch_vram(++n);
        const auto t0 = std::chrono::steady_clock::now();
        u8* data = nullptr;
        size_t size = 0;
        if (!boot_state_save_buffer_raw(&s_cpu, 1, 2, &data, &size)) state.SkipWithError("snapshot failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::free(data);
    }
    state.counters["frame_share"] = seconds / (double)state.iterations() / kFrameSeconds;
    gpu_vram_dirty_set_tracking(0);
}
BENCHMARK(BM_raw_snapshot)->Arg(1)->Arg(0)->ArgName("dirty_tracking");

void BM_raw_load(benchmark::State& state) {
    build_machine();
    gpu_vram_dirty_set_tracking(1);
    u8* data = nullptr;
    size_t size = 0;
    boot_state_save_buffer_raw(&s_cpu, 1, 2, &data, &size);
    std::FILE* quiet = std::freopen("/dev/null", "w", stderr);  // the load's timing line
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (!boot_state_load_buffer(data, size, 1, 2, &s_cpu)) state.SkipWithError("load failed");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    (void)quiet;
    std::free(data);
    state.counters["frame_share"] = seconds / (double)state.iterations() / kFrameSeconds;
    gpu_vram_dirty_set_tracking(0);
}
BENCHMARK(BM_raw_load);

}  // namespace
