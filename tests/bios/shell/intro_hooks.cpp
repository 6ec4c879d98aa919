// The poll of the shell runs: bounded by a count of VBlanks or a
// continuation address; block ends counted, and recorded and left as the BIOS
// machine's poll does when a test asks. The expansion-2 window is recorded;
// with the GPU core, the GP0 and GP1 stores and the last GPUSTAT read too.
#include "bios/shell/intro_machine.h"

#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/interrupts_internal.h"
#include "trace/hooks.h"

// This program records MMIO accesses: the MMIO paths call its recorders.
namespace {
[[maybe_unused]] const bool s_mmio_recorder_armed = (g_mmio_trace_armed = 1, true);
}  // namespace

using bios_test::g_vblanks;

extern "C" {

void debug_server_trace_mmio_read(u32 addr, u32 value, u32 size) {
    if (addr == 0x1F801814u && size == 32) bios_test::g_last_gpustat = value;
}

void debug_server_trace_mmio_write(u32 addr, u32 value, u32 size) {
    if (bios_test::g_trace_gpu_ports && size == 32 && (addr == 0x1F801810u || addr == 0x1F801814u))
        bios_test::g_gpu_words.push_back({addr == 0x1F801814u ? 1u : 0u, value, g_vblanks});
    if (addr - 0x1F802000u >= 0x1000u) return;
    for (u32 i = 0; i < size / 8; ++i) bios_test::g_expansion2.push_back({addr + i, (u8)(value >> (8 * i))});
}

// The core's poll, with the run's bounds; block ends are counted, and
// recorded and left as the BIOS machine's poll does when a test asks.
void psx_check_interrupts_at(CPUState* ctx, u32 resume) {
    bios_test::BlockEnds& b = bios_test::g_block_ends;
    ++b.count;
    if (bios_test::g_record_block_ends) b.continuations.push_back(resume);
    if (b.count == b.leave_at && resume != 0) {
        b.left_at = resume;
        psx_scheduler_escape(PSX_ESC_RESUME, 0, resume);
    }
    if ((bios_test::g_stop_vblanks != 0 && g_vblanks >= bios_test::g_stop_vblanks) ||
        (bios_test::g_stop_at != 0 && resume == bios_test::g_stop_at))
        psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
    u32 old = s_compiled_interrupt_resume_pc;
    s_compiled_interrupt_resume_pc = resume;
    psx_check_interrupts(ctx);
    s_compiled_interrupt_resume_pc = old;
}

}  // extern "C"
