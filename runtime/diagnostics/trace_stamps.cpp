// Fills the recorders' stamps (trace/stamps.h) with the core's cycle counter,
// running function, last store pc, interrupt registers and exception and
// modified-RAM states. The debug library calls it as the program starts, so the
// records of any program that keeps a reader of them are stamped from the first.
#include "runtime/diagnostics/trace_stamps.h"

#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "trace/rings.h"
#include "trace/stamps.h"

// The parity trace reads guest words only where reading has no side effect; it
// knows the RAM and scratchpad sizes without including the memory map.
static_assert(kTraceRamStorage == PSX_RAM_STORAGE && kTraceScratchpadSize == PSX_SCRATCHPAD_SIZE,
              "the parity trace's view of the memory map");

void runtime_trace_stamps_install() {
    g_trace_stamps.cycle = psx_get_cycle_count;
    g_trace_stamps.current_func = &g_debug_current_func_addr;
    g_trace_stamps.last_store_pc = &g_debug_last_store_pc;
    g_trace_stamps.irq_status = &i_stat;
    g_trace_stamps.irq_mask = &i_mask;
    g_trace_stamps.in_exception = psx_get_in_exception;
    g_trace_stamps.dirty_interp_active = dirty_ram_interp_is_active;
}
