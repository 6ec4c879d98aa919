// Lockstep shadow execution: a native run's guest memory accesses are recorded
// and the same code is replayed in the interpreter against that trace.
#pragma once

#include <cstddef>

#include "runtime/cpu/cpu_state.h"

extern "C" {

// Mode 0 off, 1 recording, 2 replaying (storage with the load-timing code).
extern int g_ls_mode;
extern int g_ls_replay_active;
extern int g_ls_suppress_record;

// Memory hooks of the guest read and write paths.
u32 ls_read_hook(u32 addr, u32 size, u32 value);
void ls_write_hook(u32 addr, u32 size, u32 value);

// The same hooks in the form the guest memory paths call them: a replayed
// read, a recorded read, a write in either mode, and a store that a replay
// cannot reproduce.
u32 psx_ls_read_hook(u32 addr, u32 size);
void psx_ls_record_read(u32 addr, u32 size, u32 value);
void psx_ls_write_hook(u32 addr, u32 size, u32 value);
void psx_ls_mark_unreplayable(void);

// Shadow runs of the overlay loader.
int ls_shadow_record_begin(void);
int ls_shadow_record_end(u32* count_out, int* saw_exception_out);
void ls_shadow_record_unreplayable(void);
int ls_shadow_replay_begin(void);
int ls_shadow_replay_end(u32* idx_out, u32* kind_out, u32* pc_out, u32* addr_out, u32* expected_out,
                         u32* actual_out);
void ls_shadow_abort(void);
void ls_note_exception_entry(void);

void ls_suppress_begin(void);
void ls_suppress_end(void);

// Debug-server settings and reports.
void ls_set_window(u32 lo, u32 hi);
void ls_set_record_only(int flag);
void ls_func_set_window(u32 lo, u32 hi);
void ls_func_set_record_only(int flag);
size_t ls_get_diverge_json(char* buf, size_t size);
size_t ls_get_func_json(char* buf, size_t size);

// Block- and function-level checks.
void ls_at_leader(u32 block, CPUState* ctx);
// Non-zero while the function-level check has a frame window: the mixed
// dispatch and interp_enter_compiled test it inline before arming the check
// around a call into translated code.
extern int g_ls_func_window_set;
void ls_func_enter(u32 addr, int flag);
void ls_func_exit(u32 addr, CPUState* ctx, int ran);
void lsf_replay_and_compare(CPUState* ctx, u32 frame, u32 entry);

}  // extern "C"

// Test and report access to the first recorded mismatch of the hooks.
struct LsMismatch {
    int found;
    u32 kind, pc, addr, expected, actual;
};
LsMismatch ls_first_mismatch();
int ls_replay_ran_past_end();
int ls_trace_overflowed();
