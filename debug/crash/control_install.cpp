// Fills the control table (trace/control.h) with the debug server's poll,
// pause-wait and present image ring and the crash handling's halt, dump and
// diagnostics file, and fills the recorders' stamps (debug/server/stamps_install.h).
// In a file of its own, so that a program which wraps one of these calls at link
// time finds its wrapper in the table.
#include <cstddef>

#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "debug/server/present_image_ring.h"
#include "debug/server/stamps_install.h"
#include "trace/control.h"

namespace {

bool write_diagnostics_file(const char* name, const char* text, std::size_t length) {
    if (!diagnostics_folder()[0] && !diagnostics_choose_default_folder()) return false;
    return diagnostics_write_file(name, text, length);
}

int present_ring_accepting() {
    int listening = 0;
    debug_server_get_status(&listening, nullptr, nullptr);
    return listening && present_image_ring_accepting();
}

}  // namespace

void debug_control_install() {
    g_trace_control.poll = debug_server_poll;
    g_trace_control.wait_if_paused = debug_server_wait_if_paused;
    g_trace_control.fatal_halt = psx_fatal_halt;
    g_trace_control.crash_dump = psx_crash_trace_dump;
    g_trace_control.diagnostics_file = write_diagnostics_file;
    g_trace_control.present_ring_accepting = present_ring_accepting;
    g_trace_control.present_ring_thumb_w = present_image_ring_thumb_w;
    g_trace_control.present_ring_feed_argb = present_image_ring_feed_argb;
    debug_stamps_install();
}
