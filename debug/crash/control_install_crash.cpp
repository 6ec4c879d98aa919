// Fills the crash handling's entries of the control table (trace/control.h): the
// fatal halt, the crash dump and the diagnostics file; and the recorders' stamps
// (debug/server/stamps_install.h). The crash handling calls it as it is linked in
// and the freeze heartbeat as it starts; it names nothing of the debug server, so
// a program with the crash handling alone (the core's tests) links without the
// server and its command families. In a file of its own, so that a program which
// wraps one of these calls at link time finds its wrapper in the table.
#include <cstddef>

#include "debug/crash/crash_report.h"
#include "debug/server/stamps_install.h"
#include "trace/control.h"

namespace {

bool write_diagnostics_file(const char* name, const char* text, std::size_t length) {
    if (!diagnostics_folder()[0] && !diagnostics_choose_default_folder()) return false;
    return diagnostics_write_file(name, text, length);
}

}  // namespace

void debug_control_install_crash() {
    g_trace_control.fatal_halt = psx_fatal_halt;
    g_trace_control.crash_dump = psx_crash_trace_dump;
    g_trace_control.diagnostics_file = write_diagnostics_file;
    debug_stamps_install();
}
