/*
 * Checks that the performance counter does not run backwards and that sleeps, timed with that
 * counter, are not shorter than asked.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

// Multiplies before dividing to keep fractions of a second; the result is rounded down, so a sleep
// is not credited with time it did not take.
uint64_t elapsed_micros(uint64_t start) {
  return (platform_perf_counter() - start) * 1000000u / platform_perf_frequency();
}

}  // namespace

TEST(PlatformClock, CounterIsMonotonicAndMillisecondsFollowIt) {
  ASSERT_GT(platform_perf_frequency(), 0u);
  uint64_t previous = platform_perf_counter();
  for (int i = 0; i < 1000; ++i) {
    const uint64_t now = platform_perf_counter();
    // Equal readings are allowed, because two reads can fall within the same tick.
    ASSERT_GE(now, previous);
    previous = now;
  }
  const uint64_t before = platform_mono_ms();
  platform_sleep_ms(3);
  EXPECT_GE(platform_mono_ms(), before + 2);  // whole milliseconds may cut off up to one
}

TEST(PlatformClock, SleepsLastAtLeastTheInterval) {
  struct Case {
    bool in_ms;
    uint32_t amount;
    uint64_t at_least_us;
  };
  const Case cases[] = {
      {false, 1, 1}, {false, 300, 300}, {false, 2500, 2500}, {true, 1, 1000}, {true, 12, 12000},
  };
  for (const Case& c : cases) {
    const uint64_t start = platform_perf_counter();
    if (c.in_ms) {
      platform_sleep_ms(c.amount);
    } else {
      platform_sleep_micros(c.amount);
    }
    EXPECT_GE(elapsed_micros(start), c.at_least_us) << (c.in_ms ? "ms " : "us ") << c.amount;
  }
}
