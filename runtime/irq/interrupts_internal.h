// State shared by the interrupt files (lines and events, checks and delivery,
// the block-end poll entry).
#pragma once

#include "runtime/irq/interrupts.h"

extern "C" {

// The guest address at which the polling code continues (set around each
// check by psx_check_interrupts_at).
extern u32 s_compiled_interrupt_resume_pc;

// Clears the check and delivery state; full = 0 keeps the counters that
// survive a savestate restore.
void psx_exceptions_reset(int full);
// The interrupt check itself: evaluates pending lines and software interrupts
// and delivers one when the CPU takes it.
void psx_interrupts_evaluate(CPUState* ctx);
// A VBlank starts a new count of evaluating checks.
void psx_irq_dispatch_count_reset(void);

}  // extern "C"
