// Least stand-ins for core services that later work builds in full (interrupt
// delivery, the function trace, the instruction cache, high-level BIOS and
// vsync emulation). Each is defined weak so that its real implementation, or a
// test double, takes its place without further edits.
#include "runtime/cpu_step.h"
#include "runtime/cycles.h"
#include "runtime/dispatch.h"
#include "runtime/fntrace.h"
#include "runtime/guest_hooks.h"
#include "runtime/interrupts.h"
#include "runtime/traps.h"

#define PSX_STANDIN __attribute__((weak))

namespace {
u32 s_compiled_interrupt_resume_pc = 0;
u32 s_last_interrupt_check_pc = 0;
u64 s_last_interrupt_check_cycle = ~0ull;
}  // namespace

extern "C" {

PsxBiosHleHook g_psx_bios_hle_hook = nullptr;

// --- Interrupt checks ------------------------------------------------------
// Least stand-in: no device raises a line yet, so a check commits the cycle
// batch, records where and when it ran, and delivers nothing.
PSX_STANDIN void psx_check_interrupts(CPUState* /*ctx*/) {
    if (g_psx_guest_time_frozen) return;
    psx_cyc_batch_flush();
    s_last_interrupt_check_pc = s_compiled_interrupt_resume_pc;
    s_last_interrupt_check_cycle = psx_get_cycle_count();
}

PSX_STANDIN void psx_check_interrupts_at(CPUState* ctx, u32 resume) {
    u32 old = s_compiled_interrupt_resume_pc;
    s_compiled_interrupt_resume_pc = resume;
    psx_check_interrupts(ctx);
    s_compiled_interrupt_resume_pc = old;
}

PSX_STANDIN void psx_check_interrupts_dispatch_entry(CPUState* ctx, u32 entry) {
    if (s_last_interrupt_check_cycle == psx_get_cycle_count() &&
        ((s_last_interrupt_check_pc ^ entry) & 0x1FFFFFFFu) == 0)
        return;
    psx_check_interrupts_at(ctx, entry);
}

PSX_STANDIN void psx_irq_arm_compiled_resume_pc(u32 pc) {
    if (pc != 0 && (pc & 3u) == 0) s_compiled_interrupt_resume_pc = s_last_interrupt_check_pc = pc;
}
PSX_STANDIN u32 psx_compiled_irq_resume_pc(void) { return s_compiled_interrupt_resume_pc; }
PSX_STANDIN u32 psx_last_irq_check_pc(void) { return s_last_interrupt_check_pc; }

// Least stand-in: no guest exception handler is ever running, so the escapes
// out of one have nothing to do (and cannot be asked for).
PSX_STANDIN int psx_get_in_exception(void) { return 0; }
PSX_STANDIN void psx_rfe_mark_escape(void) {}
PSX_STANDIN void psx_rfe_escape_check(CPUState* /*ctx*/) {}
PSX_STANDIN void psx_restore_state_escape(void) {}
PSX_STANDIN void psx_exception_longjmp(void) { trap_crash("exception escape requested with no handler running"); }
PSX_STANDIN void psx_exception_leave_by_thread_switch(void) {
    trap_crash("exception escape requested with no handler running");
}
PSX_STANDIN void psx_snapshot_host_call_reset(void) {}
// Least stand-in: no interrupt controller yet, so IP2 has nothing to mirror.
PSX_STANDIN void psx_irq_refresh_cause_ip2(void) {}

// --- Function trace ----------------------------------------------------------
// Least stand-in: nothing is traced and the game never counts as started.
PSX_STANDIN void fntrace_record(CPUState* /*ctx*/, u32 /*target*/) {}
PSX_STANDIN int fntrace_is_game_started(void) { return 0; }
PSX_STANDIN void psx_segment_miss_record_kind(u32, u32, u32, u32, u32, u32) {}

// --- Instruction cache --------------------------------------------------------
// Least stand-in: fetches cost nothing extra.
PSX_STANDIN void psx_icache_fetch(CPUState* /*ctx*/, u32 /*address*/) {}

// --- High-level BIOS and vsync emulation --------------------------------------
// Least stand-ins: no tier is ever on, so configuring clears the hook and the
// vsync query is never taken over.
PSX_STANDIN void psx_bios_hle_configure(int /*call_tier*/, int /*boot_tier*/) { g_psx_bios_hle_hook = nullptr; }
PSX_STANDIN int psx_vsync_query_hle_try(CPUState* /*ctx*/, u32 /*address*/) { return 0; }

}  // extern "C"
