/*
 * Collects the guest's I/O accesses in vectors and a counter that the tests read back. One write
 * hook feeds both the GPU and DMA list and the expansion-2 bytes, from which the console text is
 * rebuilt on request. Nothing here empties the records, so a test clears them before the step it
 * measures.
 */
#include "bios/gpu_font/gpu_font_hooks.h"

#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/interrupts_internal.h"
#include "trace/hooks.h"

// This program records MMIO accesses: the MMIO paths call its recorders.
namespace {
[[maybe_unused]] const bool s_mmio_recorder_armed = (g_mmio_trace_armed = 1, true);
}  // namespace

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
    // Unsigned wrap-around also turns addresses below 0x1F802000 into large values, so one
    // comparison checks both ends.
    if (addr - 0x1F802000u >= 0x1000u) return;
    // Low byte first: a 16-bit 0x4142 gives 0x42 at addr, then 0x41 at addr + 1.
    for (u32 i = 0; i < size / 8; ++i) g_expansion2.push_back({addr + i, (u8)(value >> (8 * i))});
}

void debug_server_trace_mmio_read(u32 addr, u32, u32 size) {
    if (size == 32 && addr == bios_test::kGp1) ++bios_test::g_gpustat_reads;
}

void psx_check_interrupts_at(CPUState* ctx, u32 resume) { bios_test::block_end_poll(ctx, resume); }

}  // extern "C"
