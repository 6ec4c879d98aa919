// SYSCALL, the traps that end the program (BREAK, overflow, misaligned word
// access) and control transfers to addresses without code.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

extern int g_pc0_reason;  // why a runtime service last left pc at 0 (4 = unresolved or zero target)
extern u64 g_sentinel_reach_traps;

int psx_syscall(CPUState* ctx, u32 a);
[[noreturn]] void psx_break(CPUState* ctx, u32 code, u32 pc);
[[noreturn]] void psx_arith_overflow(CPUState* ctx);
[[noreturn]] void psx_unaligned_access(CPUState* ctx, u32 address, u32 pc);
[[noreturn]] void trap_crash(const char* text);
void psx_unknown_dispatch(CPUState* ctx, u32 target, u32 key);

// Whether unresolved targets end the program (PSX_FAIL_FAST_UNKNOWN_DISPATCH,
// read once; on unless the value begins with '0').
int psx_fail_fast_unknown_dispatch(void);

// The first guest stop that the run went on from instead of ending (an
// unresolved target survived in survive-and-log mode, or a zero target); the
// run loop refuses to report a normal end after one. 0 when none happened.
u32 psx_abnormal_stop_target(void);
const char* psx_abnormal_stop_kind(void);
void psx_abnormal_stop_clear(void);

}  // extern "C"

// Writes "psx_crash.txt" in the diagnostics folder anew with text and a newline.
void psx_write_crash_file(const char* text);
