// Least stand-ins for core services that later work builds in full (cycle
// scale gates, precise geometry). Each is defined weak so that its real implementation, or a
// test double, takes its place without further edits.
#include "runtime/cpu_step.h"
#include "runtime/cycles.h"
#include "runtime/dispatch.h"
#include "runtime/fntrace.h"
#include "runtime/guest_hooks.h"
#include "runtime/guest_services.h"
#include "runtime/interrupts.h"
#include "runtime/memory.h"
#include "runtime/memory_services.h"
#include "runtime/time_services.h"
#include "runtime/traps.h"

#define PSX_STANDIN __attribute__((weak))


extern "C" {

// --- Guest cycle scale, idle skip, interpreter ---------------------------------------
// Least stand-ins: the cycle scale stays 1:1 (its gates closed), the idle-skip
// detector and the interpreter keep nothing to reset.
u32 g_psx_gcs_recip_q16 = 0x10000u;
u32 g_psx_gcs_frac = 0;
PSX_STANDIN u32 psx_gcs_gate_open(void) { return 0; }
PSX_STANDIN u32 psx_gcs_ram_gate_open(void) { return 0; }
PSX_STANDIN void psx_gcs_restore_gates(u32, u32) {}
PSX_STANDIN void psx_idle_skip_reset(void) {}
PSX_STANDIN void dirty_ram_ld_delay_discard(void) {}
PSX_STANDIN void dirty_ram_irq_ambient_resync_after_restore(void) {}

// --- Precise geometry ------------------------------------------------------------
// Least stand-ins: precise-geometry tracking is never active.
PSX_STANDIN void psx_pgxp_load(CPUState*, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_store(CPUState*, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_alu(CPUState*, u32, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_muldiv(CPUState*, u32, u32, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_cop2(CPUState*, u32, u32, u32) {}
PSX_STANDIN void pgxp_invalidate_word(u32) {}

// --- Interpreter, lockstep, precise slices, render passes ----------------------
// Least stand-ins: the interpreter never runs, lockstep and precise slices are
// off, no render pass runs, and run-time code marks are not kept.
PSX_STANDIN int g_dirty_interp_active = 0;
PSX_STANDIN u32 g_dirty_safe_resume_pc = 0;
PSX_STANDIN int g_exec_phase = 0;
PSX_STANDIN u32 g_cosim_dirty_pump_site = 0;
PSX_STANDIN int g_precise_mode = 0;
PSX_STANDIN void dirty_ram_mark_executable_range(u32, u32) {}

}  // extern "C"
