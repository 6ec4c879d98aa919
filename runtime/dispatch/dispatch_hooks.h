// The parts of the mixed dispatch, and the function trace's game-start mark,
// that the dispatcher's inline path calls, through a table their own files fill
// as the program starts (mixed_dispatch.cpp, diagnostics/dispatch_trace.cpp). A
// program that replaces the mixed dispatch with its own (a test double of
// dirty_ram_dispatch) does not link them: the entries stay empty, and then every
// game-text target goes to that dirty_ram_dispatch as before.
#pragma once

#include "runtime/cpu/cpu_state.h"

struct DispatchHooks {
    // The mixed dispatch from its step 3 on; non-zero when it ran. May be null
    // (the inline path is not taken).
    int (*dirty_entered)(CPUState* ctx, u32 target, u32 stop);
    // The mixed dispatch's checks after a native row ran. Filled with dirty_entered.
    void (*dirty_exit_checks)(CPUState* ctx, u32 target);
    // The function trace's game-start mark, asked while the start is awaited. May be null.
    void (*mark_game_started)(CPUState* ctx, u32 target);
};

extern DispatchHooks g_dispatch_hooks;
