// Least stand-ins for the neighbouring services the diagnostics group calls
// (see dispatch_trace_services.h). Each is weak so that its owner's real
// definition takes its place; the owner deletes the stand-in when it lands.
#include <cstring>

#include "runtime/dispatch_trace_services.h"
#include "runtime/lockstep.h"
#include "runtime/memory.h"

#define PSX_STANDIN __attribute__((weak))

extern "C" {

// Execution state: nothing mixes yet.
PSX_STANDIN int g_mixed_depth = 0;

// Least stand-ins: no code status is tracked and no text image is registered.
PSX_STANDIN void dirty_ram_mark_executable_range(u32, u32) {}
PSX_STANDIN void dirty_ram_clear_image_baseline(void) {}
PSX_STANDIN int dirty_ram_text_image_registered(void) { return 0; }

// Least stand-ins: no boot-state capture is ever requested, no text
// translation, mod plan or parity trace is active.
PSX_STANDIN void boot_state_trigger_capture(CPUState*) {}
PSX_STANDIN void text_xlate_on_dispatch(CPUState*, u32) {}
PSX_STANDIN void mod_runtime_on_dispatch(u32) {}
PSX_STANDIN void parity_trace_record(u32, u32, u32, u32, u32, PsxParityReadFn, CPUState*) {}

// Least stand-ins: nothing feeds the fixed-site histories yet.
PSX_STANDIN PsxSiteHistory g_site_dd954 = {{}, 0, 0, 0xFFFFFFFFu, 0};
PSX_STANDIN PsxSiteHistory g_site_dd264 = {{}, 0, 0, 0xFFFFFFFFu, 0};
PSX_STANDIN PsxSiteHistory g_site_interp = {{}, 0, 0, 0xFFFFFFFFu, 0};

}  // extern "C"
