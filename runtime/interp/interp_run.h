// The interpretive run of the mixed dispatch: the inner loop that executes
// guest code from a target until control leaves, hands over to native code,
// reaches the stop address or hits the instruction guard.
#pragma once

#include "runtime/cpu/cpu_state.h"

enum : u32 {
    INTERP_RUN_HANDOVER = 1u,  // hand-over to translated code allowed
    INTERP_RUN_FOLLOW = 2u,    // taken jumps into dirty RAM are followed
};

enum InterpRunResult : int {
    INTERP_RUN_REFUSED = 0,  // the first instruction is unsupported; nothing ran
    INTERP_RUN_ENDED = 1,    // pc holds the way on (0 = nothing left)
};

extern "C" {
// Runs from target; *insns receives the instructions interpreted.
int interp_run_block(CPUState* ctx, u32 target, u32 stop, u32 flags, u64* insns);
}

extern "C" {
// The run loop's fast path runs decoded blocks (1, the default) or word by
// word (0); both leave the same machine.
extern int g_interp_decoded_blocks;
}
