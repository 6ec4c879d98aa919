// STAND-IN for the overlay runtime's service table and the debug server's
// dispatch-trace and probe-log hooks that BIOS modules receive (not built):
// the table's 52 entries are empty and both hooks do nothing.
#include "runtime/dispatch/bios_module.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN const void* const* overlay_loader_callbacks(void) {
    static const void* const table[52] = {};
    return table;
}
PSX_STANDIN void debug_server_trace_dispatch(CPUState*, u32) {}
PSX_STANDIN void debug_server_log_probe(const char*) {}
