// The game test machine's hooks for runs on the real SPU: as the harness's
// (block-end poll, I/O write log, expansion-2 recorder, scripted GPU status),
// but SPU registers are served by the SPU itself.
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
    if (addr - 0x1F801000u < 0x64u || addr - 0x1F801D80u < 8u || addr == 0x1F801814u)
        bios_test::g_mmio_writes.push_back({addr, value, size});
    if (addr - 0x1F802000u >= 0x1000u) return;
    for (u32 i = 0; i < size / 8; ++i) bios_test::g_expansion2.push_back({addr + i, (u8)(value >> (8 * i))});
}

void psx_check_interrupts_at(CPUState* ctx, u32 resume) { bios_test::block_end_poll(ctx, resume); }

}  // extern "C"

std::uint32_t gpu_read_gpustat() { return game_test::g_mmio.read(0x1F801814u); }
std::uint32_t gpu_read_gpuread() { return game_test::g_mmio.read(0x1F801810u); }
