// Services of the rest of the guest machine that the GTE and the MDEC call.
// They are defined by the cycle accounting, the trap path and the diagnostics;
// this header only declares them.
#pragma once

#include "runtime/cpu_state.h"

extern "C" {

// GTE command timing: cycles minus one of a command, and the wait for the
// previous command plus the new ready cycle.
u32 psx_gte_cmd_latency(u32 command);
void psx_gte_set(CPUState* ctx, u32 latency);

// Guest time: committed cycles plus the pending batch.
u64 psx_get_cycle_count(void);

// Fatal guest-machine error: writes the message to the crash file and halts.
// Callers do not rely on it never returning.
void trap_crash(const char* text);

}  // extern "C"
