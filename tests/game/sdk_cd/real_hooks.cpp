// Hooks of the game test machine for runs against the real CD-ROM controller
// and SPU: the block-end poll (after the test's watch) and the I/O write log
// as the harness's own, the GPU and SIO reads scripted; the CD-ROM and SPU
// registers are the devices'.
#include <cstdint>

#include "bios/bios_machine.h"
#include "harness/game_machine.h"
#include "sdk_cd/block_end_watch.h"
#include "trace/hooks.h"

// This program records MMIO accesses: the MMIO paths call its recorders.
namespace {
[[maybe_unused]] const bool s_mmio_recorder_armed = (g_mmio_trace_armed = 1, true);
}  // namespace

extern "C" {

void debug_server_trace_mmio_write(u32 addr, u32 value, u32 size) {
    if (addr - 0x1F801000u < 0x2000u) game_test::g_mmio.writes.push_back({addr, value, size});
    if (addr - 0x1F801000u < 0x64u || addr - 0x1F801D80u < 8u || addr == 0x1F801814u)
        bios_test::g_mmio_writes.push_back({addr, value, size});
    if (addr - 0x1F802000u >= 0x1000u) return;
    for (u32 i = 0; i < size / 8; ++i) bios_test::g_expansion2.push_back({addr + i, (u8)(value >> (8 * i))});
}

void psx_check_interrupts_at(CPUState* ctx, u32 resume) {
    if (game_test::g_block_end_watch) game_test::g_block_end_watch();
    bios_test::block_end_poll(ctx, resume);
}

}  // extern "C"

std::uint32_t gpu_read_gpustat() { return game_test::g_mmio.read(0x1F801814u); }
std::uint32_t gpu_read_gpuread() { return game_test::g_mmio.read(0x1F801810u); }
std::uint32_t sio_read(std::uint32_t addr) { return game_test::g_mmio.read(addr); }
