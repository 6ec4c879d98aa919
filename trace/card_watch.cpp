// The memory-card watches' feeders, the card protocol's notes: a completed sector
// read, and a card data byte read by the guest (which arms the one-shot data-write
// watch). The state is in card_state.cpp; the debug library reads and resets it
// (debug/commands/card_watch.cpp).
#include <cstring>

#include "trace/rings.h"
#include "trace/stamps.h"

extern "C" void card_read_summary_record(uint32_t slot, uint32_t cmd, uint32_t sector, uint32_t checksum,
                                         uint32_t data_idx, const uint8_t* data) {
    // The summary keeps the first 32 reads and then stays as it is until reset.
    if (s_card_summary_count >= kCardReadSummaryCap) return;
    CardReadSummaryEntry& e = s_card_summary[s_card_summary_count];
    e = CardReadSummaryEntry{};
    e.seq = s_card_summary_seq++;
    e.cycle = trace_stamp_cycle();
    e.current_func = trace_stamp_func();
    e.last_store_pc = trace_stamp_store_pc();
    e.sector = static_cast<uint16_t>(sector);
    e.slot = static_cast<uint8_t>(slot);
    e.cmd = static_cast<uint8_t>(cmd);
    e.checksum = static_cast<uint8_t>(checksum);
    e.data_idx = static_cast<uint8_t>(data_idx);
    if (data) std::memcpy(e.data, data, sizeof e.data);
    ++s_card_summary_count;
}

extern "C" void card_data_writes_arm(uint32_t value, uint32_t state, uint32_t idx, uint32_t slot) {
    s_card_armed = CardArmedRead{static_cast<uint8_t>(value), static_cast<uint16_t>(state), static_cast<uint8_t>(idx),
                                 static_cast<uint8_t>(slot)};
    g_card_data_writes_armed = 1;
}
