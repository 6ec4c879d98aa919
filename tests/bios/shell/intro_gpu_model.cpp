// The GPU model of the shell runs: every GP0 and GP1 word recorded, GPUSTAT
// ready for commands with 480-line interlace, its field bit 13 and line bit
// 31 turning over at every VBlank as the GPU core moves them.
#include "bios/shell/intro_machine.h"

#include "runtime/irq/interrupts.h"

using bios_test::g_gpu_words;
using bios_test::g_vblanks;

uint32_t gpu_read_gpustat() {
    const u32 field = g_vblanks & 1u;
    return 0x14080400u | (field ? 0x2000u : 0x80000000u);  // ready, 480 lines, interlaced
}
void gpu_write_gp0(uint32_t value) { g_gpu_words.push_back({0, value, g_vblanks}); }
void gpu_write_gp1(uint32_t value) { g_gpu_words.push_back({1, value, g_vblanks}); }
void gpu_vblank_tick() {
    ++g_vblanks;
    psx_irq_raise(0, 0);
}
