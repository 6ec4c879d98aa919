// The game test machine's hooks into the core: the block-end poll with the
// power to leave the running routine (as the BIOS test machine's), the I/O
// write log with widths, the expansion-2 recorder (the BIOS TTY) and the
// scripted answers of device register reads.
#include <cstdint>

#include "bios/bios_machine.h"
#include "harness/game_machine.h"
#include "runtime/memory/devices.h"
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

void psx_check_interrupts_at(CPUState* ctx, u32 resume) { bios_test::block_end_poll(ctx, resume); }

}  // extern "C"

// Device register reads answered from the script (the device doubles are weak).
std::uint32_t gpu_read_gpustat() { return game_test::g_mmio.read(0x1F801814u); }
std::uint32_t gpu_read_gpuread() { return game_test::g_mmio.read(0x1F801810u); }
std::uint32_t sio_read(std::uint32_t addr) { return game_test::g_mmio.read(addr); }
int cdrom_read(std::uint32_t addr) { return (int)game_test::g_mmio.read(addr); }
std::uint32_t spu_read(std::uint32_t addr) { return game_test::g_mmio.read(addr); }
