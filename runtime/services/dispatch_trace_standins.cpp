// Least stand-ins for the neighbouring services the diagnostics group calls
// (see dispatch_trace_services.h). Each is weak so that its owner's real
// definition takes its place; the owner deletes the stand-in when it lands.
#include <cstring>

#include "runtime/dispatch/dispatch_arm.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/memory/memory.h"

#define PSX_STANDIN __attribute__((weak))

extern "C" {

// Least stand-in: no text translation is active.
PSX_STANDIN void text_xlate_on_dispatch(CPUState*, u32) {
    g_dispatch_hook_standins |= PSX_STANDIN_TEXT_XLATE_ON_DISPATCH;
    psx_dispatch_disarm(PSX_DISPATCH_ARM_TEXT_XLATE);  // never armed: nothing to ask again
}

}  // extern "C"
