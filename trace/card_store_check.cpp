// The data-write watch's store check: every guest RAM store while it is armed. A
// unit of its own, so that a program may put its own recorder in its place.
#include "trace/rings.h"
#include "trace/stamps.h"

extern "C" int card_data_writes_check(uint32_t addr, uint32_t value, uint32_t width) {
    if (!g_card_data_writes_armed || (value & 0xFFu) != s_card_armed.value) return 0;
    CardDataWriteEntry& e = s_card_writes[s_card_writes_head];
    e.seq = s_card_writes_seq++;
    e.cycle = trace_stamp_cycle();
    e.addr = addr;
    e.store_pc = trace_stamp_store_pc();
    e.func = trace_stamp_func();
    e.value = value;
    e.card_state = s_card_armed.state;
    e.data_idx = s_card_armed.idx;
    e.width = static_cast<uint8_t>(width);
    e.slot = s_card_armed.slot;
    s_card_writes_head = (s_card_writes_head + 1) % kCardDataWritesCap;
    g_card_data_writes_armed = 0;  // one-shot: the next card read re-arms it
    return 1;
}
