// The test machine's hooks into the core: a recorder of the expansion-2
// window (in place of the debug server's trace of MMIO writes, which is not
// built) and the block-end poll of translated code with the power to leave
// the running routine at a chosen block end.
#include "bios/bios_machine.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/interrupts_internal.h"
#include "trace/hooks.h"

// This program records MMIO accesses: the MMIO paths call its recorders.
namespace {
[[maybe_unused]] const bool s_mmio_recorder_armed = (g_mmio_trace_armed = 1, true);
}  // namespace

extern "C" {

void debug_server_trace_mmio_write(u32 addr, u32 value, u32 size) {
    if (addr - 0x1F801000u < 0x64u || addr - 0x1F801D80u < 8u || addr == 0x1F801814u)
        bios_test::g_mmio_writes.push_back({addr, value, size});
    if (addr - 0x1F802000u >= 0x1000u) return;
    for (u32 i = 0; i < size / 8; ++i)
        bios_test::g_expansion2.push_back({addr + i, (u8)(value >> (8 * i))});
}

// As the core's poll; at the chosen block end the routine is left there and
// the run loop resumes the guest at the continuation address, as after a
// thread switch taken at that point.
void psx_check_interrupts_at(CPUState* ctx, u32 resume) { bios_test::block_end_poll(ctx, resume); }

}  // extern "C"
