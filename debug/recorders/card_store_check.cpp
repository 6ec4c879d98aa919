// The data-write watch's store check: every guest RAM store while it is armed.
#include "debug/recorders/rings.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"

extern "C" int card_data_writes_check(u32 addr, u32 value, u32 width) {
    if (!g_card_data_writes_armed || (value & 0xFFu) != s_card_armed.value) return 0;
    CardDataWriteEntry& e = s_card_writes[s_card_writes_head];
    e.seq = s_card_writes_seq++;
    e.cycle = psx_get_cycle_count();
    e.addr = addr;
    e.store_pc = g_debug_last_store_pc;
    e.func = g_debug_current_func_addr;
    e.value = value;
    e.card_state = s_card_armed.state;
    e.data_idx = s_card_armed.idx;
    e.width = static_cast<uint8_t>(width);
    e.slot = s_card_armed.slot;
    s_card_writes_head = (s_card_writes_head + 1) % kCardDataWritesCap;
    g_card_data_writes_armed = 0;  // one-shot: the next card read re-arms it
    return 1;
}
