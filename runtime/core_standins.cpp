// Least stand-ins for core services that later work builds in full (precise
// geometry). Each is defined weak so that its real implementation, or a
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

// --- Precise geometry ------------------------------------------------------------
// Least stand-ins: precise-geometry tracking is never active.
PSX_STANDIN void psx_pgxp_load(CPUState*, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_store(CPUState*, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_alu(CPUState*, u32, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_muldiv(CPUState*, u32, u32, u32, u32, u32) {}
PSX_STANDIN void psx_pgxp_cop2(CPUState*, u32, u32, u32) {}
PSX_STANDIN void pgxp_invalidate_word(u32) {}

}  // extern "C"
