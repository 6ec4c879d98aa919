// Guest threads on TCBs: the BIOS kernel's thread control blocks as the run
// loop and ChangeThread use them.
#pragma once

#include <cstddef>

#include "runtime/cpu/cpu_state.h"

extern "C" {

int psx_tcb_valid(CPUState* ctx, u32 tcb);
u32 psx_sched_current_tcb(CPUState* ctx);
void psx_sched_set_current_tcb(CPUState* ctx, u32 tcb);
u32 psx_tcb_state(CPUState* ctx, u32 tcb);
void psx_save_context_to_tcb(CPUState* ctx, u32 tcb, u32 resume);
void psx_sched_save_context(CPUState* ctx, u32 tcb, u32 resume);
u32 psx_restore_context_from_tcb(CPUState* ctx, u32 tcb);
int psx_hle_scheduler_enabled(void);
void psx_hle_scheduler_set_default(int on);
u32 traps_parity_rw(CPUState* ctx, u32 address);

// ChangeThread (SYSCALL with a0 = 3, target TCB in a1); non-zero = leave.
int psx_change_thread(CPUState* ctx);

// Start routine of every guest-thread fiber (its record in the host-thread table).
void psx_thread_fiber_entry(void* record);
// Stack bytes of a guest-thread fiber (PSX_FIBER_STACK_KB, read once).
u32 psx_fiber_stack_bytes(void);
// Guest threads that have a host fiber record (fiber mode).
u32 psx_fiber_thread_count(void);

}  // extern "C"

// The context ring (diagnostic): one record per context saved into or restored from a
// TCB, 256 records, record n in slot n mod 256.
struct PsxThreadCtxRecord {
    u64 seq;
    u32 frame, restore, tcb, resume, sp, ra, sr, epc;
};
constexpr u32 kPsxThreadCtxRingSize = 256;
// The ring; returns the running count of records written.
u64 psx_thread_ctx_ring(const PsxThreadCtxRecord** ring);

// Host layer: fibers, the monotonic clock and sleeping.
struct PlatformFiber;
typedef void (*PsxFiberStart)(void* parameter);
PlatformFiber* psx_fiber_convert_thread();
PlatformFiber* psx_fiber_current();
PlatformFiber* psx_fiber_create(u32 stack_bytes, PsxFiberStart start, void* parameter);
void psx_fiber_switch(PlatformFiber* fiber);
void psx_fiber_destroy(PlatformFiber* fiber);
// The stack in use when it is a fiber's made by psx_fiber_create: its top (the
// highest address, the stack grows down) and its size in *bytes; null on the
// thread's own stack.
const char* psx_fiber_stack_top(size_t* bytes);
u64 psx_host_mono_ms();
void psx_host_sleep_micros(u32 us);
void psx_host_sleep_ms(u32 ms);
