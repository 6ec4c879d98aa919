// What guest time calls in other components: the guest cycle scale's live
// multiplier, the interrupt pump and the savestate's timing flag (the
// interpreter's pending load is in its own header). The scale's gates and the
// idle-skip detector are in idle_skip.h.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

extern u32 g_psx_gcs_recip_q16;
extern u32 g_psx_gcs_frac;
void dirty_ram_irq_ambient_resync_after_restore(void);

}  // extern "C"
