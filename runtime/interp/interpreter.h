// The interpreter: executes one MIPS R3000A instruction at a time on a
// CPUState with the same side effects as translated code (cycle charges on
// the load-shadow scoreboard, instruction fetch timing, precise-geometry
// notes, GTE operations, traps, plug-in instruction hooks, widescreen and
// draw-distance substitutions), and the architectural load delay for kernel
// and BIOS code.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

// Pending load of the load-delay emulation (one slot).
extern int s_ld_pend_armed;
extern int s_ld_pend_age;  // 0 while the load's delay slot has not run, 1 after
extern u32 s_ld_pend_rt;
extern u32 s_ld_pend_val;

// Unsupported-instruction report.
extern u8 g_unsupported_seen;
extern u32 g_unsupported_pc;
extern u32 g_unsupported_insn;
extern const char* g_unsupported_reason;
extern u64 g_dirty_ram_aborts;

// Instructions interpreted (every instruction, delay slots included).
extern u64 g_dirty_ram_insns_run;

// Hand-overs to translated code that got past the native test (interp_enter_compiled).
extern u64 g_interp_compiled_entries;
// Whether the last interp_call_out went on at a local interpreted target with
// nothing run but its delay slot (no translated code, no overlay call, no
// dispatch).
extern int g_interp_call_local;

int exec_one_fetched(CPUState* ctx, u32 pc, u32 word, u32* next);
void exec_delay_slot(CPUState* ctx, u32 addr);
u32 fetch_word(CPUState* ctx, u32 addr);
int interp_enter_compiled(CPUState* ctx, u32 target);
// Whether interp_enter_compiled(target) would do nothing but return 0.
int interp_enter_compiled_runs_nothing(u32 target);
// Whether interp_call_out for a JAL at pc to target, once its delay slot has
// run, would go on at the target interpreted with nothing else run (no
// translated code, overlay call or dispatch: g_interp_call_local set). The
// tests read nothing a register-only delay slot can change.
int interp_call_goes_on_here(CPUState* ctx, u32 pc, u32 target);

void dirty_ram_ld_delay_save(u32* record);
void dirty_ram_ld_delay_restore(const u32* record);
void dirty_ram_ld_delay_discard(void);
void dirty_ram_ld_delay_flush(CPUState* ctx);

// Raises the reserved-instruction exception at the given instruction (as
// translated game code does): EPC, Cause code 10, SR pushed, pc = the vector.
void interp_raise_reserved_instruction(CPUState* ctx, u32 at);

// Stand-alone stepping interface: present, inactive.
int interp_init(void);
int interp_step(void);
int interp_run(void);
int interp_hit_breakpoint(void);
int interp_break_add(u32 address);
int interp_break_remove(u32 address);
int interp_break_clear_all(void);
int interp_trace_enable(int on);
int interp_trace_count(void);
int interp_trace_get(u32 index, u32* out);

}  // extern "C"
