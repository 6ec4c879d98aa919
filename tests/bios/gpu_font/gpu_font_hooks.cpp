#include "bios/gpu_font/gpu_font_hooks.h"

#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/interrupts_internal.h"

namespace bios_test {
std::vector<IoWrite> g_io_writes;
u64 g_gpustat_reads = 0;
std::string duart_text() {
    std::string s;
    for (const ConsoleByte& b : g_expansion2)
        if (b.address == 0x1F802002u) s.push_back((char)b.value);
    return s;
}
}  // namespace bios_test

extern "C" {

void debug_server_trace_mmio_write(u32 addr, u32 value, u32 size) {
    using namespace bios_test;
    if (size == 32 && (addr == kGp0 || addr == kGp1 || addr == kMadr || addr == kBcr || addr == kChcr ||
                       addr == kDpcr || addr == kDicr))
        g_io_writes.push_back({addr, value});
    if (addr - 0x1F802000u >= 0x1000u) return;
    for (u32 i = 0; i < size / 8; ++i) g_expansion2.push_back({addr + i, (u8)(value >> (8 * i))});
}

void debug_server_trace_mmio_read(u32 addr, u32, u32 size) {
    if (size == 32 && addr == bios_test::kGp1) ++bios_test::g_gpustat_reads;
}

void psx_check_interrupts_at(CPUState* ctx, u32 resume) {
    bios_test::BlockEnds& b = bios_test::g_block_ends;
    b.continuations.push_back(resume);
    b.sr.push_back(ctx->cop0[PSX_COP0_SR]);
    ++b.count;
    if (b.count == b.raise_at && resume != 0) psx_irq_raise(0, 0);
    if (b.count == b.stop_at) psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
    if ((b.count == b.leave_at || (b.leave_at_continuation != 0 && resume == b.leave_at_continuation &&
                                   b.left_at == 0)) &&
        resume != 0) {
        b.left_at = resume;
        psx_scheduler_escape(PSX_ESC_RESUME, 0, resume);
    }
    u32 old = s_compiled_interrupt_resume_pc;
    s_compiled_interrupt_resume_pc = resume;
    psx_check_interrupts(ctx);
    s_compiled_interrupt_resume_pc = old;
}

}  // extern "C"
