// The whole BIOS booting a disc: from the reset vector, through the start-up
// chain and the boot main (the boot skip passes the shell program), reading
// SYSTEM.CNF and TEST.EXE from an ISO made with xorriso, to TEST.EXE's entry.
// "guest_ms" is the console time the boot covers (33.8688 MHz), "speed" the
// guest time over the host time (the aim is at least 5).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_kernel.h"
#include "devices/cdrom/cdrom.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/dispatch/dispatch.h"

using namespace bench_kernel;
namespace fs = std::filesystem;

namespace {

bool g_reached = false;
PsxBiosHleHook g_boot_skip = nullptr;

// At TEST.EXE's entry the run ends; everything else goes on to the boot skip.
int at_entry(CPUState* ctx, u32 physical) {
    if (physical == 0x00100000u) {
        g_reached = true;
        psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
    }
    return g_boot_skip ? g_boot_skip(ctx, physical) : 0;
}

// TEST.EXE: a header and a sector of text whose entry ends the run.
std::vector<char> test_exe() {
    std::vector<char> out(0x800 + 0x800, 0);
    std::memcpy(out.data(), "PS-X EXE", 8);
    auto put = [&](size_t at, u32 v) { std::memcpy(&out[at], &v, 4); };
    put(0x10, 0x80100000u);  // entry
    put(0x18, 0x80100000u);  // text
    put(0x1C, 0x800u);       // text size
    put(0x800, 0x03E00008u);  // jr ra
    return out;
}

std::string make_iso() {
    const fs::path dir = fs::temp_directory_path() / ("zendrel_boot_bench." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "root");
    std::ofstream(dir / "root" / "SYSTEM.CNF", std::ios::binary)
        << "BOOT = cdrom:\\TEST.EXE;1\r\nTCB = 4\r\nEVENT = 16\r\nSTACK = 801FFF00\r\n";
    const std::vector<char> exe = test_exe();
    std::ofstream(dir / "root" / "TEST.EXE", std::ios::binary).write(exe.data(), (std::streamsize)exe.size());
    const fs::path iso = dir / "boot.iso";
    const std::string cmd = "xorriso -report_about SORRY -rockridge off -joliet off -outdev 'stdio:" + iso.string() +
                            "' -volid BOOT_BENCH -map '" + (dir / "root").string() + "' / -commit >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(iso)) {
        std::fprintf(stderr, "xorriso could not make the benchmark's disc\n");
        std::exit(1);
    }
    return iso.string();
}

void BM_reset_to_test_exe(benchmark::State& state) {
    static const std::string iso = make_iso();
    double host = 0, guest = 0;
    for (auto _ : state) {
        fresh_machine();
        cdrom_init(iso.c_str());
        psx_bios_hle_configure(0, 1);  // the boot skip passes the shell program
        g_boot_skip = g_psx_bios_hle_hook;
        g_psx_bios_hle_hook = at_entry;
        g_reached = false;
        const auto t0 = std::chrono::steady_clock::now();
        run(0xBFC00000u);
        host += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        guest += (double)psx_get_cycle_count() / 33868800.0;
        g_psx_bios_hle_hook = g_boot_skip;
        if (!g_reached) {
            state.SkipWithError("the boot did not reach TEST.EXE's entry");
            break;
        }
    }
    state.counters["guest_ms"] = guest * 1000.0 / (double)state.iterations();
    state.counters["host_ms"] = host * 1000.0 / (double)state.iterations();
    state.counters["speed"] = host > 0 ? guest / host : 0;
}
BENCHMARK(BM_reset_to_test_exe)->Unit(benchmark::kMillisecond);

}  // namespace

