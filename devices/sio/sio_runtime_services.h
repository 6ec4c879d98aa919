// Services of the guest machine core and of the diagnostics layer that the
// serial port, the controllers and the memory cards call. They are defined
// elsewhere (runtime/ and debug/); this header only declares what is used here.
#pragma once

#include <cstdint>

// I_STAT and I_MASK (i_stat, i_mask) and psx_irq_raise(line, tag): sets bit
// `line` of I_STAT, refreshes the CPU's interrupt-pending bit and notes `tag`
// in the device trace; never calls back into a device.
#include "runtime/irq/interrupts.h"
// Guest address of the translated function now running (g_debug_current_func_addr)
// and guest PC of the last store (g_debug_last_store_pc, cpu_state.h).
#include "runtime/dispatch/dispatch.h"
// Current guest CPU cycle, psx_get_cycle_count (counter plus cycles batched but
// not yet charged).
#include "runtime/cpu/cycles.h"

// Diagnostics layer (the debug server's poll goes through trace/control.h):
// event_ring_record_aux appends one record to the device event ring.
#include "trace/event_ring.h"
// card_read_summary_record appends a memory-card read summary (the first 16
// data bytes are kept); card_data_writes_arm stores the four values and arms
// the memory-card data-write watch.
#include "trace/rings.h"
