#pragma once
// Monotonic time and precise sleeping.

#include <cstdint>

// Current reading of the monotonic high-resolution counter, in ticks.
uint64_t platform_perf_counter();

// Ticks of platform_perf_counter() per second.
uint64_t platform_perf_frequency();

// Milliseconds since the program started, from the monotonic counter.
uint64_t platform_mono_ms();

// Longest wait platform_sleep_micros() performs: longer requests are cut to it (1000 seconds).
inline constexpr uint32_t kPlatformSleepMaxMicros = 1000000000u;

// Waits at least `micros` microseconds: sleeps most of it, then spins to the deadline; nothing for 0.
void platform_sleep_micros(uint32_t micros);

// platform_sleep_micros(min(ms, 1000000) * 1000); nothing for 0.
void platform_sleep_ms(uint32_t ms);

// Sleeps until platform_perf_counter() reaches `deadline`: one absolute sleep
// on the monotonic clock (interruptions resume it), no spinning; returns at
// once for a deadline already passed.
void platform_sleep_until(uint64_t deadline);
