// The stamps' filler (see stamps_install.h). A unit of its own, so that a reader
// pulls in the core's stamps and nothing of the debug server.
#include "debug/server/stamps_install.h"

#include "debug/server/neighbours.h"
#include "runtime/diagnostics/trace_stamps.h"
#include "trace/stamps.h"

void debug_stamps_install() {
    runtime_trace_stamps_install();
    g_trace_stamps.overlay_in_progress = overlay_port_loader_inprogress;
}
