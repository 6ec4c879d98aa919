// The parity trace's store note: every guest RAM store while the trace is armed. A
// unit of its own, so that a program may put its own recorder in its place.
#include "trace/rings.h"
#include "trace/stamps.h"

extern "C" void parity_trace_note_write(uint32_t address, uint32_t size, uint32_t writer_pc) {
    if (!g_parity_trace_armed || s_parity.frozen) return;
    const uint32_t lo = address & 0x1FFFFFFFu;
    const uint32_t len = size ? size : 1;
    // Every watch the store overlaps takes it, not only the first.
    for (int i = 0; i < s_parity.watch_count && i < 6; ++i) {
        if (!s_parity.watch[i] || !ranges_overlap(s_parity.watch[i] & 0x1FFFFFFFu, 4, lo, len)) continue;
        s_parity.last[i] = ParityLastWrite{writer_pc, trace_stamp_cycle(), trace_stamp_frame(), s_parity.last_thread};
    }
}
