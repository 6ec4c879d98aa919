#include "platform/crash.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP};

std::atomic<PlatformCrashRoutine> g_routine{nullptr};
std::atomic<bool> g_routine_called{false};

// Room for the handler when the crash is a stack overflow.
constexpr size_t kAlternateStackBytes = 64 * 1024;
alignas(16) char g_alternate_stack[kAlternateStackBytes];

void on_fatal_signal(int signal_number, siginfo_t* info, void* context) {
  PlatformCrashRoutine routine = g_routine.load();
  if (routine != nullptr && !g_routine_called.exchange(true)) {
    PlatformCrashInfo crash{signal_number, nullptr, context};
    if (info != nullptr && (signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGILL ||
                            signal_number == SIGFPE)) {
      crash.fault_address = info->si_addr;
    }
    routine(crash);
  }
  // Back to the default action: a fault repeats on return and ends the
  // process; a sent signal is raised again and delivered once this returns.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
}

}  // namespace

bool platform_crash_install(PlatformCrashRoutine routine) {
  if (routine == nullptr) return false;
  g_routine.store(routine);

  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t alternate{};
    alternate.ss_sp = g_alternate_stack;
    alternate.ss_size = sizeof g_alternate_stack;
    alternate.ss_flags = 0;
    sigaltstack(&alternate, nullptr);
  }

  struct sigaction action {};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  bool all_installed = true;
  for (int signal_number : kFatalSignals) {
    if (sigaction(signal_number, &action, nullptr) != 0) all_installed = false;
  }
  return all_installed;
}
