#pragma once
// Last words of a crashing process: one routine called once when a fatal signal arrives,
// the soft end requests (interrupt, termination, console hang-up), and what a crash
// report reads of the interrupted thread (registers, its stack, the mapped modules).

#include <cstddef>
#include <cstdint>

struct PlatformCrashInfo {
  int signal;             // the signal number (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP)
  void* fault_address;    // the address that faulted, or null when the signal has none or was sent
  void* machine_context;  // the interrupted thread's ucontext_t (registers), or null
  bool sent = false;      // sent by a process (kill, raise, a queued signal), not raised by a fault
  int64_t sender_pid = 0; // the sending process when sent
};

// Must only use async-signal-safe calls; after it returns the process ends by the signal's default action.
using PlatformCrashRoutine = void (*)(const PlatformCrashInfo& info);

// Installs handlers for the fatal signals (on an alternate stack for this thread) calling `routine` for the first one.
bool platform_crash_install(PlatformCrashRoutine routine);

// Gives the calling thread (another than the installer) the alternate stack too.
bool platform_crash_prepare_thread();

// The soft end requests: interrupt (Ctrl+C), termination and hang-up (the console closed).
enum class PlatformEndRequest { interrupt, terminate, hangup };

// Called in the signal handler (async-signal-safe only) for each request.
using PlatformEndRoutine = void (*)(PlatformEndRequest request);

// Installs the routine for SIGINT, SIGTERM and SIGHUP.
bool platform_end_requests_install(PlatformEndRoutine routine);

// Ends the process at once with `code`, running nothing more but the end of
// its child processes (safe in a signal handler).
[[noreturn]] void platform_exit_now(int code);

// Ends every child process still running (a dialog a library started, a
// build), so that none outlives the program (safe in a signal handler). Once
// the crash handlers are installed it also runs at a fault, at an end
// request (which frees a thread waiting on a dialog to reach its polling
// point) and at exit.
void platform_end_children();

// What the interrupted thread's machine context holds, read in the signal handler.
struct PlatformCrashRegisters {
  uint64_t ip = 0, sp = 0;
  uint64_t rax = 0, rcx = 0, rdx = 0, r8 = 0, r9 = 0;
  int access = -1;  // page-fault access: 0 read, 1 write, 2 execute; -1 when not a page fault (or sent)
};
void platform_crash_registers(const PlatformCrashInfo& info, PlatformCrashRegisters* out);

// The calling thread's id (async-signal-safe).
uint64_t platform_thread_id();

// The stack bounds [low, high) of the calling thread; false when the system cannot tell.
// Not async-signal-safe: a crash routine uses the bounds remembered by
// platform_crash_install for the installing thread.
bool platform_thread_stack_bounds(uintptr_t* low, uintptr_t* high);

// The installing thread's id and stack bounds as captured by platform_crash_install
// (0 when not installed or unknown).
uint64_t platform_crash_installer_thread();
bool platform_crash_installer_stack(uintptr_t* low, uintptr_t* high);
