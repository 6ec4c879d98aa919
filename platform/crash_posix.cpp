/*
 * Installs the signal handlers and provides what they need while the process is dying. A fatal
 * signal first kills the child processes, then calls the crash routine for the first crash, then
 * restores the default action so the process ends with the original signal. End requests kill the
 * children too, but leave the decision to end to their routine. Thread id and stack bounds are
 * captured at installation, because the bounds cannot be queried inside a handler. Code reached
 * from a handler here must stay async-signal-safe: no allocation, locks or stdio.
 */
#include "platform/crash.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP};

std::atomic<PlatformCrashRoutine> g_routine{nullptr};
// Set by the first crash and not cleared again, so a fault inside the routine itself does not call
// it a second time.
std::atomic<bool> g_routine_called{false};
std::atomic<PlatformEndRoutine> g_end_routine{nullptr};

// Room for the handler when the crash is a stack overflow.
constexpr size_t kAlternateStackBytes = 64 * 1024;
// Static, so installing needs no allocation. It serves the installing thread; others get a mapping
// from platform_crash_prepare_thread.
alignas(16) char g_alternate_stack[kAlternateStackBytes];

uint64_t g_installer_thread = 0;
uintptr_t g_installer_stack_low = 0, g_installer_stack_high = 0;

// Async-signal-safe helpers for ending the children: raw reads and number
// parsing, no allocation.
char* append(char* at, const char* text) {
  while (*text) *at++ = *text++;
  *at = 0;
  // Returns the position of the terminating zero, so calls can be nested to build one string.
  return at;
}

// Kills each process id listed (space-separated) in the "children" file of a task.
void end_children_of_task(const char* tid) {
  char path[64];
  append(append(append(path, "/proc/self/task/"), tid), "/children");
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  if (n <= 0) return;
  long pid = 0;
  for (ssize_t i = 0; i <= n; ++i) {
    const char c = i < n ? buffer[i] : ' ';
    if (c >= '0' && c <= '9') {
      pid = pid * 10 + (c - '0');
    } else {
      // The test skips runs of separators and, more importantly, keeps 0 away from kill, where it
      // would mean the whole process group. The text "812 90 " kills 812 at the first space and 90
      // at the second.
      if (pid > 0) kill(static_cast<pid_t>(pid), SIGKILL);
      pid = 0;
    }
  }
}

void on_fatal_signal(int signal_number, siginfo_t* info, void* context) {
  platform_end_children();
  PlatformCrashRoutine routine = g_routine.load();
  if (routine != nullptr && !g_routine_called.exchange(true)) {
    PlatformCrashInfo crash{signal_number, nullptr, context};
    if (info != nullptr && info->si_code <= 0) {
      // Sent by a process (kill, tgkill, sigqueue): the union holds the sender, not
      // a fault address.
      crash.sent = true;
      // abort() and raise() also arrive this way, with this process's own id as the sender.
      crash.sender_pid = static_cast<int64_t>(info->si_pid);
    } else if (info != nullptr && (signal_number == SIGSEGV || signal_number == SIGBUS ||
                                   signal_number == SIGILL || signal_number == SIGFPE)) {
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

// Only SIGINT, SIGTERM and SIGHUP are routed here, so whatever is not one of the first two is a
// hang-up.
void on_end_request(int signal_number) {
  platform_end_children();
  PlatformEndRoutine routine = g_end_routine.load();
  if (routine == nullptr) return;
  routine(signal_number == SIGINT    ? PlatformEndRequest::interrupt
          : signal_number == SIGTERM ? PlatformEndRequest::terminate
                                     : PlatformEndRequest::hangup);
}

// Registers memory as the calling thread's signal stack unless it already has one, which is kept
// and also counts as success. The memory must stay valid as long as the thread may take signals.
bool use_alternate_stack(void* memory, size_t size) {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0) return false;
  if ((current.ss_flags & SS_DISABLE) == 0) return true;  // the thread has one already
  stack_t alternate{};
  alternate.ss_sp = memory;
  alternate.ss_size = size;
  alternate.ss_flags = 0;
  return sigaltstack(&alternate, nullptr) == 0;
}

}  // namespace

bool platform_crash_install(PlatformCrashRoutine routine) {
  if (routine == nullptr) return false;
  // The routine and the installer's data are stored before the handlers go in, so a signal
  // arriving right after sigaction finds them ready.
  g_routine.store(routine);
  g_installer_thread = platform_thread_id();
  if (!platform_thread_stack_bounds(&g_installer_stack_low, &g_installer_stack_high)) {
    g_installer_stack_low = g_installer_stack_high = 0;
  }
  // The result is not checked: without an alternate stack the handlers still run on the normal
  // one, which is enough unless the crash is a stack overflow.
  use_alternate_stack(g_alternate_stack, sizeof g_alternate_stack);

  struct sigaction action {};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  bool all_installed = true;
  for (int signal_number : kFatalSignals) {
    // One failure does not undo the others: on false, the remaining signals may still be handled.
    if (sigaction(signal_number, &action, nullptr) != 0) all_installed = false;
  }
  static bool s_exit_hook = false;
  // Registered once, however often the routine is replaced by a further call.
  if (!s_exit_hook) {
    s_exit_hook = true;
    std::atexit(platform_end_children);
  }
  return all_installed;
}

bool platform_crash_prepare_thread() {
  void* memory = mmap(nullptr, kAlternateStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  if (!use_alternate_stack(memory, kAlternateStackBytes)) {
    munmap(memory, kAlternateStackBytes);
    return false;
  }
  return true;  // kept for the thread's life (a thread's alternate stack cannot be freed while in use)
}

bool platform_end_requests_install(PlatformEndRoutine routine) {
  if (routine == nullptr) return false;
  g_end_routine.store(routine);
  struct sigaction action {};
  action.sa_handler = on_end_request;
  // Lets the system calls that support it resume after the handler instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  bool all_installed = true;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    if (sigaction(signal_number, &action, nullptr) != 0) all_installed = false;
  }
  return all_installed;
}

void platform_exit_now(int code) {
  // _exit skips atexit handlers, so the hook registered at installation would not do this.
  platform_end_children();
  _exit(code);
}

// Goes through every thread of the process, since the kernel lists a child under the thread that
// created it. Only direct children are signalled. If /proc cannot be read, nothing happens.
void platform_end_children() {
  // A handler may interrupt code between a failed call and its look at errno, so the value is put
  // back at the end.
  const int errno_saved = errno;
  const int fd = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    alignas(8) char buffer[4096];
    long n;
    // The raw system call is used because opendir allocates memory.
    while ((n = syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0) {
      for (long at = 0; at < n;) {
        // getdents64 records: inode (8), offset (8), length (2), type (1), name.
        const unsigned short length = *reinterpret_cast<unsigned short*>(buffer + at + 16);
        const char* name = buffer + at + 19;
        // Skips the "." and ".." entries.
        if (name[0] >= '0' && name[0] <= '9') end_children_of_task(name);
        at += length;
      }
    }
    close(fd);
  }
  errno = errno_saved;
}

void platform_crash_registers(const PlatformCrashInfo& info, PlatformCrashRegisters* out) {
  *out = PlatformCrashRegisters{};
  const auto* context = static_cast<const ucontext_t*>(info.machine_context);
  // The output was already reset, so without a context the registers read 0 and access stays -1.
  if (context == nullptr) return;
#if defined(__x86_64__)
  const greg_t* r = context->uc_mcontext.gregs;
  out->ip = static_cast<uint64_t>(r[REG_RIP]);
  out->sp = static_cast<uint64_t>(r[REG_RSP]);
  out->rax = static_cast<uint64_t>(r[REG_RAX]);
  out->rcx = static_cast<uint64_t>(r[REG_RCX]);
  out->rdx = static_cast<uint64_t>(r[REG_RDX]);
  out->r8 = static_cast<uint64_t>(r[REG_R8]);
  out->r9 = static_cast<uint64_t>(r[REG_R9]);
  if (info.signal == SIGSEGV && !info.sent) {
    // The page-fault error bits: bit 1 a write, bit 4 an instruction fetch.
    const uint64_t error = static_cast<uint64_t>(r[REG_ERR]);
    // The fetch bit is tested first. Error 0x14 gives 2, 0x6 gives 1 and 0x4 gives 0.
    out->access = (error & 0x10u) ? 2 : (error & 0x2u) ? 1 : 0;
  }
#endif
}

uint64_t platform_thread_id() { return static_cast<uint64_t>(syscall(SYS_gettid)); }

bool platform_thread_stack_bounds(uintptr_t* low, uintptr_t* high) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
  void* addr = nullptr;
  size_t size = 0;
  const int rc = pthread_attr_getstack(&attr, &addr, &size);
  // Destroyed before the result is checked, so the failure path does not leak it.
  pthread_attr_destroy(&attr);
  if (rc != 0 || addr == nullptr || size == 0) return false;
  *low = reinterpret_cast<uintptr_t>(addr);
  *high = *low + size;
  return true;
}

uint64_t platform_crash_installer_thread() { return g_installer_thread; }

bool platform_crash_installer_stack(uintptr_t* low, uintptr_t* high) {
  // A high bound of 0 marks bounds that were not captured; the outputs are then left alone.
  if (g_installer_stack_high == 0) return false;
  *low = g_installer_stack_low;
  *high = g_installer_stack_high;
  return true;
}
