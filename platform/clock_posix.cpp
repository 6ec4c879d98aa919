/*
 * Implements the clock on CLOCK_MONOTONIC with one tick per nanosecond, so counter readings and
 * deadlines share one time base. platform_sleep_ms goes through platform_sleep_micros, which
 * sleeps and then spins, while platform_sleep_until only sleeps. A different tick unit would also
 * need a new conversion in platform_sleep_until.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr uint64_t kNanosPerSecond = 1000000000u;
// The last stretch before a deadline is spun rather than slept, because the
// scheduler may wake a sleeper late by about this much.
constexpr uint64_t kSpinNanos = 500000;

uint64_t monotonic_nanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * kNanosPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

const uint64_t g_start_nanos = monotonic_nanos();

inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

uint64_t platform_perf_counter() { return monotonic_nanos(); }

uint64_t platform_perf_frequency() { return kNanosPerSecond; }

uint64_t platform_mono_ms() { return (monotonic_nanos() - g_start_nanos) / 1000000u; }

void platform_sleep_micros(uint32_t micros) {
  if (micros == 0) return;
  if (micros > kPlatformSleepMaxMicros) micros = kPlatformSleepMaxMicros;
  // Fixed before sleeping, so late wake-ups do not add up. A request of 2000 microseconds sleeps
  // for about 1500 and spins through the last 500; one of 500 or less is spun entirely.
  const uint64_t deadline = monotonic_nanos() + static_cast<uint64_t>(micros) * 1000u;
  if (static_cast<uint64_t>(micros) * 1000u > kSpinNanos) {
    const uint64_t wake = deadline - kSpinNanos;
    timespec until{};
    until.tv_sec = static_cast<time_t>(wake / kNanosPerSecond);
    until.tv_nsec = static_cast<long>(wake % kNanosPerSecond);
    // An absolute deadline survives interruptions by signals unchanged.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
  }
  while (monotonic_nanos() < deadline) spin_pause();
}

void platform_sleep_ms(uint32_t ms) {
  if (ms == 0) return;
  // Capped before the multiplication: 1000000 * 1000 fits in 32 bits, while 5000000 * 1000 would
  // wrap.
  if (ms > 1000000u) ms = 1000000u;
  platform_sleep_micros(ms * 1000u);
}

void platform_sleep_until(uint64_t deadline) {
  if (deadline <= monotonic_nanos()) return;
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline / kNanosPerSecond);
  until.tv_nsec = static_cast<long>(deadline % kNanosPerSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}
