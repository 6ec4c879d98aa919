// Fills the control table (trace/control.h) with the debug server's poll,
// pause-wait, status, shutdown and present image ring, and the crash handling's
// entries (control_install_crash.cpp). The server calls it as it starts.
// In a file of its own, so that a program which wraps one of these calls at link
// time finds its wrapper in the table.
#include <cstddef>

#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "debug/server/present_image_ring.h"
#include "trace/control.h"

namespace {

int present_ring_accepting() {
    int listening = 0;
    debug_server_get_status(&listening, nullptr, nullptr);
    return listening && present_image_ring_accepting();
}

}  // namespace

void debug_control_install() {
    debug_control_install_crash();
    g_trace_control.poll = debug_server_poll;
    g_trace_control.wait_if_paused = debug_server_wait_if_paused;
    g_trace_control.server_status = debug_server_get_status;
    g_trace_control.server_shutdown = debug_server_shutdown;
    g_trace_control.present_ring_accepting = present_ring_accepting;
    g_trace_control.present_ring_thumb_w = present_image_ring_thumb_w;
    g_trace_control.present_ring_feed_argb = present_image_ring_feed_argb;
}
