#pragma once
// Last words of a crashing process: one routine called once when a fatal signal arrives.

struct PlatformCrashInfo {
  int signal;             // the signal number (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP)
  void* fault_address;    // the address that faulted, or null when the signal has none
  void* machine_context;  // the interrupted thread's ucontext_t (registers), or null
};

// Must only use async-signal-safe calls; after it returns the process ends by the signal's default action.
using PlatformCrashRoutine = void (*)(const PlatformCrashInfo& info);

// Installs handlers for the fatal signals (on an alternate stack for this thread) calling `routine` for the first one.
bool platform_crash_install(PlatformCrashRoutine routine);
