// The control table: the calls the machine core makes into the debug server and
// the crash handling, which sit on floors above it. The debug library fills the
// table when it starts (with the program, once its crash handling is linked in;
// again as its server or its freeze heartbeat starts); until then, and in a
// program without it, every entry is empty: the poll and the pause-wait do
// nothing, no crash dump or diagnostics file is written, and the fatal halt
// prints its reason and ends the program.
#pragma once

#include <cstddef>

struct TraceControl {
    // Runs one pending debug request. May be null.
    void (*poll)();
    // Holds the emulation thread while the debug server has it paused. May be null.
    void (*wait_if_paused)();
    // Reports the reason and ends the emulation; never returns. May be null.
    void (*fatal_halt)(const char* reason);
    // Writes the crash report under `tag` without ending the program. May be null.
    void (*crash_dump)(const char* tag, const char* extra);
    // Writes `length` bytes of `text` as the diagnostics file `name` (choosing the
    // default diagnostics folder when none is chosen yet); true when written. May be null.
    bool (*diagnostics_file)(const char* name, const char* text, std::size_t length);
};

extern TraceControl g_trace_control;

inline void trace_poll() {
    if (g_trace_control.poll) g_trace_control.poll();
}
inline void trace_wait_if_paused() {
    if (g_trace_control.wait_if_paused) g_trace_control.wait_if_paused();
}
inline void trace_crash_dump(const char* tag, const char* extra) {
    if (g_trace_control.crash_dump) g_trace_control.crash_dump(tag, extra);
}
inline bool trace_diagnostics_file(const char* name, const char* text, std::size_t length) {
    return g_trace_control.diagnostics_file && g_trace_control.diagnostics_file(name, text, length);
}
// The fatal halt entry; without one (or should it return), "FATAL: <reason>" goes
// to the standard error and the program ends with status 1.
[[noreturn]] void trace_fatal_halt(const char* reason);
