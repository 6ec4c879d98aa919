/*
 * Holds the GPU word log and run bounds shared by the GPU model, the MMIO recorders and the
 * interrupt poll, and parses the flat log back into frames. A test resets this state, runs the
 * shell, then parses.
 */
#include "bios/shell/intro_machine.h"

#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/interrupts_internal.h"

namespace bios_test {

std::vector<GpuWord> g_gpu_words;
u32 g_vblanks = 0, g_stop_vblanks = 0, g_stop_at = 0;
bool g_record_block_ends = false;
bool g_trace_gpu_ports = false;
u32 g_last_gpustat = 0;

// Bounds and recording switches are cleared too, so a test sets them after this call.
void intro_gpu_reset() {
    g_gpu_words.clear();
    g_vblanks = 0;
    g_stop_vblanks = 0;
    g_stop_at = 0;
    g_record_block_ends = false;
    g_trace_gpu_ports = false;
    g_last_gpustat = 0;
}

std::vector<ShellFrame> shell_frames() {
    std::vector<ShellFrame> out;
    for (size_t i = 0; i < g_gpu_words.size(); ++i) {
        const GpuWord& w = g_gpu_words[i];
        if (w.port != 0) continue;
        const u32 cmd = w.value >> 24;
        if (cmd == 0x02) {
            out.push_back({});
            out.back().fill_colour = w.value & 0xFFFFFFu;
            out.back().vblank = w.vblank;
            // Skips the fill's position and size words, which would otherwise be read as commands.
            i += 2;
        } else if (cmd == 0x28 && !out.empty() && i + 4 < g_gpu_words.size()) {
            out.back().quad_colours.push_back(w.value & 0xFFFFFFu);
            std::vector<u32> v;
            for (u32 k = 1; k <= 4; ++k) v.push_back(g_gpu_words[i + k].value);
            out.back().quads.push_back(v);
            i += 4;
        } else if (cmd == 0x48 && !out.empty()) {
            out.back().outline = true;
            out.back().outline_colour = w.value & 0xFFFFFFu;
            u32 n = 0;
            // The closing vertex counts: A, B, C, A before the terminator gives 4.
            while (i + 1 < g_gpu_words.size() && g_gpu_words[i + 1].value != 0x50005000u) {
                ++i;
                ++n;
            }
            out.back().outline_vertices = n;
            // Lands on the terminator, which the loop's own increment then passes.
            ++i;
        }
    }
    return out;
}

}  // namespace bios_test
