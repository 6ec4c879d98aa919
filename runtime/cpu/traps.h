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

// The BIOS's stop after a fatal report: it writes its stop byte to 0x1F802081
// and then loops for ever. The first such byte is kept (value and the guest's
// console position then) for the host, which ends the run as a guest stop.
void psx_guest_halt_note(u32 value);
// 1 once a stop byte was written; fills the value and console total (either may be null).
int psx_guest_halt_seen(u32* value, u64* console_total);

}  // extern "C"

// Writes "psx_crash.txt" in the diagnostics folder anew with text and a newline.
void psx_write_crash_file(const char* text);
