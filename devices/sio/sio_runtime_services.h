// Services of the guest machine core and of the diagnostics layer that the
// serial port, the controllers and the memory cards call. They are defined
// elsewhere (runtime/ and debug/); this header only declares what is used here.
#pragma once

#include <cstdint>

// I_STAT and I_MASK (i_stat, i_mask) and psx_irq_raise(line, tag): sets bit
// `line` of I_STAT, refreshes the CPU's interrupt-pending bit and notes `tag`
// in the device trace; never calls back into a device.
#include "runtime/irq/interrupts.h"
// Guest address of the translated function now running, guest PC of the last store.
extern std::uint32_t g_debug_current_func_addr;
extern std::uint32_t g_debug_last_store_pc;

extern "C" {

// Current guest CPU cycle (counter plus cycles batched but not yet charged).
std::uint64_t psx_get_cycle_count(void);

// Diagnostics layer (the debug server's poll goes through trace/control.h).
// Appends one record to the device event ring.
void event_ring_record_aux(std::uint32_t kind, std::uint32_t detail, std::uint32_t value);
// Appends a memory-card read summary (the first 16 data bytes are kept).
void card_read_summary_record(std::uint32_t slot, std::uint32_t command, std::uint32_t sector,
                              std::uint32_t checksum, std::uint32_t index, const std::uint8_t* data);
// Stores the four values and arms the memory-card data-write watch.
void card_data_writes_arm(std::uint32_t value, std::uint32_t state, std::uint32_t index,
                          std::uint32_t slot);

}  // extern "C"
