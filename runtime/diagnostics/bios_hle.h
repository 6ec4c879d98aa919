// BIOS high-level emulation: boot skip (the boot shell call returns at once)
// and call-level emulation of the B0 event functions on the kernel's own event
// table, both through the dispatcher's hook, with a ring of every A0/B0/C0 call.
#pragma once

#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/dispatch/bios_registry.h"

extern "C" {

struct PsxHleCall {
    u64 seq;
    u64 first_cycle;
    u64 last_cycle;
    s32 vector;     // 0xA0, 0xB0, 0xC0 or the shell entry address
    u32 function;   // t1 at the call; 0 for the shell
    u32 a0, a1, a2, a3;
    u32 ra;
    u32 result;     // v0 after native handling, else 0
    u32 repeats;
    u32 thread;     // current thread's control block, 0 when unknown
    u8 handled;     // 0 passed on, 1 handled natively, 2 shell skipped
    u8 in_exception;
};

int psx_bios_hle_enabled(void);
int psx_bios_hle_boot_skip_enabled(void);
int psx_bios_hle_boot_turbo_active(void);
const char* psx_bios_hle_backend_name(void);
// inputs: call-level requested, keep intro, fast boot, event anchor, shell
// anchor, entry known; outputs: call-level on, boot skip on, call-tier warning,
// boot-skip warning.
void psx_bios_hle_plan(s32 outputs[4], const s32 inputs[6]);
int bios_hle_dispatch(CPUState* ctx, u32 physical_target);
u64 psx_hle_ring_seq(void);
const PsxHleCall* psx_hle_ring_entry(u64 n);

}  // extern "C"

// The targets bios_hle_dispatch declines at once (it takes only the call
// vectors and the shell's entry): the dispatcher skips the call for them.
inline bool psx_bios_hle_passes_over(u32 physical_target) {
    return physical_target > 0xC0u && physical_target != psx_bios_image.shell_entry_phys;
}
