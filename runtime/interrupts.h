// Interrupt checks and the escape from a running guest exception handler.
#pragma once

#include "runtime/cpu_state.h"

extern "C" {

void psx_check_interrupts(CPUState* ctx);
void psx_check_interrupts_at(CPUState* ctx, u32 resume);
void psx_check_interrupts_dispatch_entry(CPUState* ctx, u32 entry);
void psx_irq_arm_compiled_resume_pc(u32 pc);
u32 psx_compiled_irq_resume_pc(void);
u32 psx_last_irq_check_pc(void);

int psx_get_in_exception(void);
void psx_rfe_mark_escape(void);
void psx_rfe_escape_check(CPUState* ctx);
[[noreturn]] void psx_exception_longjmp(void);
// ChangeThread inside the handler: reason 2, RFE flag cleared, leave the handler.
[[noreturn]] void psx_exception_leave_by_thread_switch(void);
void psx_restore_state_escape(void);

void psx_snapshot_host_call_reset(void);

// Cause bit 10 (IP2) kept equal to (I_STAT & I_MASK & 0x7FF) != 0.
void psx_irq_refresh_cause_ip2(void);

}  // extern "C"
