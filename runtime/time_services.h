// What guest time calls in other components: the guest cycle scale's gates,
// the idle-skip detector, the interpreter's pending load and interrupt pump,
// and the savestate's timing flag.
#pragma once

#include "runtime/cpu_state.h"

extern "C" {

extern u32 g_psx_gcs_recip_q16;
extern u32 g_psx_gcs_frac;
u32 psx_gcs_gate_open(void);
u32 psx_gcs_ram_gate_open(void);
// Puts the two gates back and recomputes the live scale multiplier.
void psx_gcs_restore_gates(u32 gate_open, u32 ram_gate_open);
void psx_idle_skip_reset(void);
void dirty_ram_ld_delay_discard(void);
void dirty_ram_irq_ambient_resync_after_restore(void);
extern int g_boot_state_cpu_timing_restored;

}  // extern "C"
