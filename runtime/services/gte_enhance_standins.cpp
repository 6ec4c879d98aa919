// Least stand-ins for the neighbouring services the GTE enhancements and
// precise geometry call, until the GPU core, the host shell, the overlay
// runtime and the mod arenas provide them. Defined weak so that the real
// implementation (or a test double) takes their place.
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/gte_enhance_neighbours.h"
#include "runtime/gte/pgxp.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN int psx_overlay_shadow_diff_active() { return 0; }
extern "C" {
}
