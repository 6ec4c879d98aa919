// The parity trace's store note: every guest RAM store while the trace is armed.
#include "debug/recorders/neighbours.h"
#include "debug/recorders/rings.h"
#include "runtime/cpu/cycles.h"

extern "C" void parity_trace_note_write(u32 address, u32 size, u32 writer_pc) {
    if (!g_parity_trace_armed || s_parity.frozen) return;
    const uint32_t lo = address & 0x1FFFFFFFu;
    const uint32_t len = size ? size : 1;
    // Every watch the store overlaps takes it, not only the first.
    for (int i = 0; i < s_parity.watch_count && i < 6; ++i) {
        if (!s_parity.watch[i] || !ranges_overlap(s_parity.watch[i] & 0x1FFFFFFFu, 4, lo, len)) continue;
        s_parity.last[i] = ParityLastWrite{writer_pc, psx_get_cycle_count(),
                                           static_cast<uint32_t>(debug_frame_count()), s_parity.last_thread};
    }
}
