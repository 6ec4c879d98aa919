#pragma once
// The last-run report, the fatal halt and the process-level handlers: every exit,
// fatal or not, leaves "psx_last_run_report.json" in the diagnostics folder.

#include <cstddef>
#include <cstdint>

#include "runtime/cpu/cpu_state.h"

struct PlatformCrashInfo;

constexpr size_t kCrashReportBytes = 8u << 20;

extern "C" {
// The reason of the first fatal condition; null while none.
extern const char* volatile g_psx_fatal_reason;
[[noreturn]] void psx_fatal_halt(const char* reason);
// Writes the report with `tag` as its reason (the second argument is unused).
void psx_crash_trace_dump(const char* tag, const char* extra);
}

// Fills the machine core's control table (trace/control.h) with this library's
// entries: the debug server's poll, pause-wait, status, shutdown and present image
// ring (run by the server as it starts) and the crash handling's fatal halt, crash
// dump and diagnostics file; before main in a program with the command families
// (server/command_table.cpp). The crash handling's part alone,
// debug_control_install_crash, runs when the program starts (a static initializer
// beside the crash handling) and as the freeze heartbeat starts.
void debug_control_install();
void debug_control_install_crash();

// Start-up: picks and creates the diagnostics folder, captures the module table and
// installs the fault, abort, end-request and exit handlers. The calling thread is the
// emulation thread.
void psx_crash_trace_install_handlers();
// Stores the exit origin (the text must stay alive); null is ignored.
void psx_crash_trace_set_exit_origin(const char* origin);
void crash_trace_set_exit_origin(const char* origin);
const char* crash_trace_exit_origin();

// The orderly shutdown (cards flushed, threads joined) run by the fatal halt before it
// ends the process; the host registers it.
void crash_trace_set_shutdown(void (*routine)());
// Leaves the process with `code` through that shutdown (once; a second call, or one
// from inside it, ends at once), the debug server and the heartbeat stopped.
[[noreturn]] void crash_trace_orderly_exit(int code);

// The emulation thread's polling point: runs a fatal halt posted by another thread
// (never returns then) and tells whether an end request (signal) is pending.
bool crash_trace_poll();
// True once an end request arrived.
bool crash_trace_quit_requested();

// The diagnostics folder: set and created (false when it cannot be created or written),
// its absolute path ("" until set), and the path of a file in it (false when it does
// not fit or no folder is set).
bool diagnostics_set_folder(const char* path);
// Sets the default folder: "diagnostics" beside the executable, else
// $XDG_STATE_HOME (or ~/.local/state) /zendrel/diagnostics. False when neither works.
bool diagnostics_choose_default_folder();
const char* diagnostics_folder();
bool diagnostics_path(const char* name, char* out, size_t size);

// Builds the whole report into buf (cap bytes) for `reason` and, for a fault, the
// signal's information; `inserted` includes the texts of other components (off in a
// signal handler). The length written; the text is always terminated.
size_t crash_report_build(char* buf, size_t cap, const char* reason, const PlatformCrashInfo* info, bool inserted);

// Writes text to `name` in the diagnostics folder through a temporary file and a
// rename (async-signal-safe). False when it could not.
bool diagnostics_write_file(const char* name, const char* text, size_t length);
