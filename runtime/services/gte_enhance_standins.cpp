// Least stand-ins for the neighbouring services the GTE enhancements and
// precise geometry call, until the GPU core, the host shell, the overlay
// runtime and the mod arenas provide them. Defined weak so that the real
// implementation (or a test double) takes their place.
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/gte_enhance_neighbours.h"
#include "runtime/gte/pgxp.h"

#define PSX_STANDIN __attribute__((weak))

extern "C" {
}
