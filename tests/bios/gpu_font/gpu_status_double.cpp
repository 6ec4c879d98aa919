// A GPU double for the waits: GPUSTAT bit 26 (ready for a command word) and
// bit 28 (ready for a DMA block) read clear for a set number of GPUSTAT reads,
// bits 29-30 hold the direction last set through GP1 0x04; every GP0 word
// (from the CPU or DMA channel 2) is recorded.
#include "bios/gpu_font/gpu_status_double.h"

namespace bios_test {
GpuDouble g_gpu;
}  // namespace bios_test

using bios_test::g_gpu;

uint32_t gpu_read_gpustat() {
    u32 v = g_gpu.direction << 29;
    if (g_gpu.cmd_not_ready > 0) --g_gpu.cmd_not_ready;
    else v |= 1u << 26;
    if (g_gpu.dma_not_ready > 0) --g_gpu.dma_not_ready;
    else v |= 1u << 28;
    return v;
}
void gpu_write_gp0(uint32_t value) { g_gpu.gp0.push_back(value); }
void gpu_write_gp1(uint32_t value) {
    if (value >> 24 == 0x04) g_gpu.direction = value & 3u;
    g_gpu.gp1.push_back(value);
}
