// Least stand-ins for the neighbouring subsystems the guest core calls (host
// shell, overlay runtime, diagnostics), each replaced by its own
// subsystem. Defined weak so that the real implementation takes precedence.
#include <cstdio>
#include <cstdlib>

#include "runtime/services/memory_services.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/services/time_services.h"

#define PSX_STANDIN __attribute__((weak))

extern "C" {

// Least stand-ins: no shadow run watches MMIO.
PSX_STANDIN u64 g_shadow_mmio_watch = 0;
PSX_STANDIN u64 g_shadow_mmio_hits = 0;

}  // extern "C"
