#include "bios/shell/intro_machine.h"

#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/interrupts_internal.h"

namespace bios_test {

std::vector<GpuWord> g_gpu_words;
u32 g_vblanks = 0, g_stop_vblanks = 0, g_stop_at = 0;
bool g_record_block_ends = false;

void intro_gpu_reset() {
    g_gpu_words.clear();
    g_vblanks = 0;
    g_stop_vblanks = 0;
    g_stop_at = 0;
    g_record_block_ends = false;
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
            while (i + 1 < g_gpu_words.size() && g_gpu_words[i + 1].value != 0x50005000u) {
                ++i;
                ++n;
            }
            out.back().outline_vertices = n;
            ++i;
        }
    }
    return out;
}

}  // namespace bios_test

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

extern "C" {

void debug_server_trace_mmio_write(u32 addr, u32 value, u32 size) {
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
