// The shell machine for runs of the whole shell: a GPU model in place of the
// GPU core (every GP0 and GP1 word recorded, GPUSTAT ready for commands, the
// interlace field bit 13 and the line bit 31 turning over at every VBlank, as
// the core moves them in 480-line interlace), the real SPU and CD-ROM drive,
// and runs bounded by a count of VBlanks.
#pragma once

#include <vector>

#include "bios/shell/shell_machine.h"

namespace bios_test {

struct GpuWord {
    u32 port;  // 0 = GP0, 1 = GP1
    u32 value;
    u32 vblank;  // VBlanks before the write
};
extern std::vector<GpuWord> g_gpu_words;
extern u32 g_vblanks;       // VBlanks since the last reset of the model
extern u32 g_stop_vblanks;  // 0: never; else the run ends at this VBlank count
extern u32 g_stop_at;       // 0: never; else the run ends at a block end continuing there
extern bool g_record_block_ends;  // continuations go to g_block_ends (bounded runs only)
// With the GPU core in place of the model: the CPU's stores to GP0 and GP1
// are recorded from the MMIO trace into g_gpu_words, and the last GPUSTAT
// the guest read is kept.
extern bool g_trace_gpu_ports;
extern u32 g_last_gpustat;
void intro_gpu_reset();

// One frame of the shell's drawing: the words from one fill to the next.
struct ShellFrame {
    u32 fill_colour = 0;
    std::vector<u32> quad_colours;      // 0x28 commands, colour bits
    std::vector<std::vector<u32>> quads;  // their vertex words
    bool outline = false;
    u32 outline_colour = 0, outline_vertices = 0;
    u32 vblank = 0;
};
std::vector<ShellFrame> shell_frames();

}  // namespace bios_test
