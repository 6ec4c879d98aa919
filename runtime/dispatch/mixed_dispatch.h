// The mixed dispatch of modified RAM: decides per target whether translated
// game code, an overlay module, a plug-in hook or the interpreter runs it,
// keeps interrupts flowing while interpreted code runs, and enforces the call
// contract between interpreted and native code.
#pragma once

#include "runtime/interp/callret.h"

#include "runtime/cpu/cpu_state.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/diagnostics/vsync_accel.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/interp/interpreter.h"         // g_dirty_ram_insns_run
#include "runtime/irq/interrupts.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/services/interp_services.h"  // fntrace_maybe_mark_game_started

extern "C" {

// Interpreter state that the exception entry and the diagnostics read.
extern int g_dirty_interp_active;
extern int g_exec_phase;               // 1 interpreting, 3 translated code on behalf of the interpreter
extern u32 g_dirty_safe_resume_pc;     // resume point for psx_check_interrupts; 0 = none
extern u32 g_cosim_dirty_pump_site;    // which pump site called (1-7)
extern int g_mixed_depth;
extern int g_precise_mode;             // 1 while a precise slice runs
extern u32 g_dirty_interp_chain_target;

// Counters.
extern u64 g_dirty_window_dispatches, g_dirty_ram_blocks_run, g_dirty_ram_native_handoffs,
    g_dirty_ram_guard_yields, g_dirty_ram_unsupported_midblock, g_sentinel_reach_dirty, g_async_rfe_fire_count,
    g_pczero_count, g_dirty_pump_count, g_dirty_pump_max_gap_insns;
// The freeze diagnostics' latches: the resume point of the last interrupt
// pump of interpreted code (and how many were set), the return address of the
// last exception-return sentinel reached outside a handler, the last exit to
// address 0 (the function run, its ra, whether a handler ran, the pump's and
// the safe resume points then).
extern u32 g_async_rfe_resume_pc, g_sentinel_reach_async;
extern u64 g_async_rfe_set_count;
extern u32 g_pczero_addr, g_pczero_ra, g_pczero_in_exc, g_pczero_async_rfe, g_pczero_dirty_safe;
extern u64 s_last_dirty_irq_pump_insns;  // g_dirty_ram_insns_run at the last interrupt pump
extern u32 s_interp_entry_poll;          // entries counted for the every-64th entry poll

// Latch of the last unsupported instruction met mid-run.
struct DirtyUnsupportedLatch {
    u32 entry, ra, sp, pc, word;
    const char* reason;
    u64 insns;
};
extern DirtyUnsupportedLatch g_dirty_unsupported_latch;

// Entry table (open addressing on the physical entry address).
struct DirtyPcRecord {
    u32 address;
    u32 pad0;
    u64 entries;
    u64 insns;
    u64 fresh_entries;
    u32 overlay_crc;
    u8 overlay_flag;
    u8 pad1[3];
    u32 ra;
    u32 pad2;
};
static_assert(sizeof(DirtyPcRecord) == 48, "entry records are 48 bytes");
constexpr u32 DIRTY_PC_TABLE_SIZE = 262144;
extern DirtyPcRecord g_dirty_ram_pc_table[DIRTY_PC_TABLE_SIZE];

// Per-frame dispatch counts of a fixed guest site (the records of
// runtime/services/dispatch_trace_services.h).
void site_history_note(PsxSiteHistory* h);

// The mixed dispatch in the parts that the dispatcher's inline path for a
// translated game function shares (dispatch.cpp): the recursion guard's limit
// (-1 until read; defined in dirty_ram.cpp), the entry notes (step 2), the rest
// of the dispatch after them, and the exit's pc-0 latch and interrupt pump
// (due when the test holds).
extern int g_dirty_recursion_limit;
int dirty_ram_dispatch_entered(CPUState* ctx, u32 target, u32 stop);
void dirty_ram_dispatch_exit_checks(CPUState* ctx, u32 target);

int dirty_ram_run_span(CPUState* ctx, u32 start, u32 end, u64 budget);
void dirty_ram_span_get(u32* lo, u32* hi);
void dirty_ram_span_set(u32 lo, u32 hi);
void dirty_ram_span_last_failure(void* out);  // 32 bytes
int dirty_ram_span_active(u32 phys);          // phys lies in the running span
extern u32 s_span_lo, s_span_hi;              // physical bounds of the running span; 0 when none

int dirty_ram_pump_boundary(CPUState* ctx, u32 resume_pc, u32 site);
int dirty_ram_finish_call_return(CPUState* ctx, u32 ret, u32* next);
int dispatch_nonlocal_call(CPUState* ctx, u32 target, u32 ret, u32* next);
int is_local_dirty_target(u32 addr);
int psx_call_contract(CPUState* ctx, u32 expected_ra, u32 expected_sp);
int dirty_ram_word_looks_decodable(u32 word);
int dirty_ram_interp_is_active(void);
u32 psx_exec_phase(void);
void dirty_ram_irq_ambient_resync_after_restore(void);
// Interrupt check at a pump site with safe resume point resume_pc.
void dirty_ram_pump_at(CPUState* ctx, u32 resume_pc, u32 site);

// Calls out of interpreted code (JAL, JALR with rd = 31): 0 = interpretation
// continues at *next, 1 = the instruction ends and pc holds the way on.
int interp_call_out(CPUState* ctx, u32 pc, u32 target, u32 link, int is_jalr, u32* next);

// Call/return watch: the window, count and ring are in runtime/interp/callret.h.
int callret_armed(void);
u32 callret_begin(CPUState* ctx, u32 site_pc, u32 target);
void callret_end(u32 slot, CPUState* ctx, u32 code);

}  // extern "C"

// Step 2 of the mixed dispatch: the function-entry trace's game-start mark
// (asked only while the start is awaited) and the fixed-site histories.
inline void dirty_ram_dispatch_note_sites(u32 target) {
    if (target == 0x80046264u) site_history_note(&g_site_dd264);
    if (target == 0x8001A954u) site_history_note(&g_site_dd954);
}
inline void dirty_ram_dispatch_note_entry(CPUState* ctx, u32 target) {
    if (g_fntrace_game_start_awaited) fntrace_maybe_mark_game_started(ctx, target);
    dirty_ram_dispatch_note_sites(target);
}
// The run of a game row whose code may run: the entry's interrupt check, the
// resume label, the vertical-blank query's shortcut, the function. A row's
// address is never 0, the query's address while none is known.
// carry: the kit's state the last translated function left while nothing else
// ran since (0: none, see take_carried_state in runtime/cpu/translated_kit.h);
// the function's entry takes it when the entry's check made no check. Returns
// the state the row's function left (0 after the shortcut).
__attribute__((always_inline)) inline u8 psx_run_game_row(CPUState* ctx, u32 a, const PsxGameDispatchRow* row,
                                                          u8 carry = 0) {
    const bool quiet = psx_poll_interrupts_dispatch_entry(ctx, a);
    ctx->pc = row->resume;
    if (a == g_vsync_query_func && psx_vsync_query_hle_try(ctx, a)) return 0;
    g_psx_kit_carry = quiet ? carry : 0;
    row->fn(ctx);
    g_psx_kit_carry = 0;  // a row whose code is no kit function leaves it unread
    return g_psx_kit_left;
}
// Step 5 of the mixed dispatch, the run of native code: the nesting count and
// the execution phase around the row's run, and the function-level lockstep
// check armed around it (which carries no state in or out). LsOff: the
// check's window was read as unset just before, by the caller.
template <bool LsOff = false>
__attribute__((always_inline)) inline u8 dirty_ram_run_native_row(CPUState* ctx, u32 a, const PsxGameDispatchRow* row,
                                                                  u8 carry = 0) {
    ++g_mixed_depth;
    g_exec_phase = 3;
    const bool lsf = !LsOff && __builtin_expect(g_ls_func_window_set != 0, 0);
    if (lsf) ls_func_enter(a, 1);
    u8 left = psx_run_game_row(ctx, a, row, lsf ? 0 : carry);
    if (lsf) {
        ls_func_exit(a, ctx, 1);
        left = 0;
    }
    g_exec_phase = 1;
    --g_mixed_depth;
    return left;
}
inline bool dirty_ram_dispatch_exit_due(const CPUState* ctx) {
    return ctx->pc == 0 || g_dirty_ram_insns_run - s_last_dirty_irq_pump_insns > 4095u;
}
