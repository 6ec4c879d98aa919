#include "platform/crash.h"
#include "platform/fiber.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

int g_marker_fd = -1;
bool g_crash_again = false;

void write_marker(const PlatformCrashInfo& info) {
  char text[16] = "crash:";
  int length = 6;
  if (info.signal >= 10) text[length++] = static_cast<char>('0' + info.signal / 10);
  text[length++] = static_cast<char>('0' + info.signal % 10);
  text[length++] = ';';
  ssize_t ignored = write(g_marker_fd, text, static_cast<size_t>(length));
  (void)ignored;
  if (g_crash_again) std::abort();
}

int overflow(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  // Bounded only far beyond any fiber stack, so the compiler sees an end.
  if (depth < (1 << 30)) return overflow(depth + 1) + frame[0];
  return frame[0];
}

void overflowing_fiber(void*) { overflow(0); }

enum class Crash { null_store, abort_call, fiber_overflow, routine_crashes_too };

struct Outcome {
  std::string markers;
  int signal = 0;
};

// Crashes a forked child in the given way and reports what its routine wrote.
Outcome crash_child(Crash how) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    g_marker_fd = ends[1];
    g_crash_again = how == Crash::routine_crashes_too;
    if (!platform_crash_install(write_marker)) _exit(3);
    switch (how) {
      case Crash::null_store:
      case Crash::routine_crashes_too: {
        // An unmapped address that is not null (UBSan stops a null store before
        // the signal), read from a volatile so the compiler cannot see it.
        volatile std::uintptr_t address = 8;
        volatile int* nowhere = reinterpret_cast<volatile int*>(address);
        *nowhere = 1;
        break;
      }
      case Crash::abort_call:
        std::abort();
      case Crash::fiber_overflow: {
        platform_fiber_convert_thread();
        PlatformFiber* fiber = platform_fiber_create(64 * 1024, overflowing_fiber, nullptr);
        if (fiber != nullptr) platform_fiber_switch(fiber);
        break;
      }
    }
    _exit(4);
  }
  close(ends[1]);
  Outcome outcome;
  char buffer[64];
  ssize_t count;
  while ((count = read(ends[0], buffer, sizeof buffer)) > 0) outcome.markers.append(buffer, static_cast<size_t>(count));
  close(ends[0]);
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status)) << "child exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

}  // namespace

TEST(PlatformCrash, RoutineRunsOnceThenTheSignalEndsTheProcess) {
  struct Case {
    Crash how;
    const char* markers;
    int signal;
  };
  const Case cases[] = {
      {Crash::null_store, "crash:11;", SIGSEGV},
      {Crash::abort_call, "crash:6;", SIGABRT},
      // Runs on the alternate stack: the fiber's own stack is used up.
      {Crash::fiber_overflow, "crash:11;", SIGSEGV},
      // A second fatal signal raised inside the routine does not call it again.
      {Crash::routine_crashes_too, "crash:11;", SIGABRT},
  };
  for (const Case& c : cases) {
    const Outcome outcome = crash_child(c.how);
    EXPECT_EQ(outcome.markers, c.markers) << static_cast<int>(c.how);
    EXPECT_EQ(outcome.signal, c.signal) << static_cast<int>(c.how);
  }
}

TEST(PlatformCrash, NoRoutineIsRefused) { EXPECT_FALSE(platform_crash_install(nullptr)); }
