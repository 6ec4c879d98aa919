/*
 * Replaces the runtime services the serial port links against, so tests can run it alone and see
 * what it asked for. Raised interrupts and card read summaries are appended to vectors, and each
 * raise is stamped with the cycle counter that tests advance. Other services do nothing. Fixtures
 * call reset first so that records, counters and both interrupt registers start out empty.
 */
#include "runtime_doubles.h"

#include "devices/sio/sio_runtime_services.h"
#include "trace/control.h"

std::uint32_t i_stat;
std::uint32_t i_mask;
std::uint32_t g_debug_current_func_addr;
std::uint32_t g_debug_last_store_pc;

namespace doubles {
std::vector<IrqRaise> irq_raises;
std::vector<CardReadSummary> read_summaries;
std::uint64_t cycle;
std::uint32_t debug_polls;
void reset() {
    irq_raises.clear();
    read_summaries.clear();
    cycle = 0;
    debug_polls = 0;
    // The serial port polls the debug server through the control table.
    g_trace_control.poll = [] { ++debug_polls; };
    i_stat = 0;
    i_mask = 0;
}
}  // namespace doubles

extern "C" {
void psx_irq_raise(std::uint32_t line, std::uint32_t tag) {
    i_stat |= 1u << line;
    doubles::irq_raises.push_back({line, tag, doubles::cycle});
}
std::uint64_t psx_get_cycle_count(void) { return doubles::cycle; }
void event_ring_record_aux(std::uint32_t, std::uint32_t, std::uint32_t) {}
void card_read_summary_record(std::uint32_t slot, std::uint32_t command, std::uint32_t sector, std::uint32_t checksum,
                              std::uint32_t index, const std::uint8_t*) {
    doubles::read_summaries.push_back({slot, command, sector, checksum, index});
}
void card_data_writes_arm(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
}
