#pragma once
// The main thread's stack: its base (the highest address; the stack grows
// down from it) and the current stack position, for stack-depth probes.

#include <cstdint>

// The base of the calling thread's stack, read once from the first caller
// (the main thread) and kept; 0 when the system cannot tell.
uintptr_t platform_main_thread_stack_base();

// An address inside the caller's current stack frame.
uintptr_t platform_current_stack_position();
