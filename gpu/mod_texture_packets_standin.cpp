// STAND-IN for the mod runtime's texture-packet arenas (not built): no packet
// carries a bank id or precise data.
#include "gpu/neighbour_services.h"

__attribute__((weak)) uint32_t mod_texture_packet_bank(uint32_t, const uint32_t*, int) { return 0; }
__attribute__((weak)) bool mod_texture_packet_precision(uint32_t, float*, float*) { return false; }
