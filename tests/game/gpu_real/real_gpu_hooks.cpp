// The game test machine's hooks for the runs on the emulated GPU: the
// block-end poll that can leave the running routine, the I/O write log with
// widths and the expansion-2 recorder, as the harness's own hooks, but every
// GPU register read answered by the software GPU itself.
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
