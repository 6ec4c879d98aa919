#pragma once
// Cooperative fibers: separate stacks that run in turn on one thread, switched explicitly.

#include <cstddef>

struct PlatformFiber;
using PlatformFiberStart = void (*)(void* parameter);

// Stack size a fiber gets when created with 0 bytes (1 MiB).
inline constexpr size_t kPlatformFiberDefaultStack = size_t{1} << 20;

// Makes the calling thread a fiber (its own stack); returns the current fiber when it already is one; null on failure.
PlatformFiber* platform_fiber_convert_thread();

// The fiber running on the calling thread, or null when the thread was never converted.
PlatformFiber* platform_fiber_current();

// New fiber that will run start(parameter) on its own stack (rounded up to pages, with a guard page); null on failure.
PlatformFiber* platform_fiber_create(size_t stack_bytes, PlatformFiberStart start, void* parameter);

// Suspends the current fiber and resumes `fiber`; false (nothing done) when the thread is no fiber or `fiber` is null.
bool platform_fiber_switch(PlatformFiber* fiber);

// Frees a fiber that is not running; nothing for null; false (nothing done) for the running fiber.
bool platform_fiber_delete(PlatformFiber* fiber);
