// The game test machine's hooks for runs against the real serial port and
// controllers: as harness/machine_hooks.cpp (block-end poll, I/O write log,
// scripted GPU, CD-ROM and SPU reads), but SIO0 reads reach the device.
#include <cstdint>

#include "bios/bios_machine.h"
#include "harness/game_machine.h"
#include "trace/hooks.h"

// This program records MMIO accesses: the MMIO paths call its recorders.
namespace {
[[maybe_unused]] const bool s_mmio_recorder_armed = (g_mmio_trace_armed = 1, true);
}  // namespace

extern "C" {

void debug_server_trace_mmio_write(u32 addr, u32 value, u32 size) {
    if (addr - 0x1F801000u < 0x2000u) game_test::g_mmio.writes.push_back({addr, value, size});
}

void psx_check_interrupts_at(CPUState* ctx, u32 resume) { bios_test::block_end_poll(ctx, resume); }

}  // extern "C"

std::uint32_t gpu_read_gpustat() { return game_test::g_mmio.read(0x1F801814u); }
std::uint32_t gpu_read_gpuread() { return game_test::g_mmio.read(0x1F801810u); }
int cdrom_read(std::uint32_t addr) { return (int)game_test::g_mmio.read(addr); }
std::uint32_t spu_read(std::uint32_t addr) { return game_test::g_mmio.read(addr); }
