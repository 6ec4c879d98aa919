// STAND-IN for the game configuration's 2D-background call. The configuration
// hands over eight site addresses of the game's streaming code, while the
// GPU's `gpu_ws_bg2d_configure` (gpu/ws_prims.h) takes the streaming layout
// (layer and ring bases, map and stride addresses, ring width, counts, packet
// cap); until the configuration's values are mapped onto that layout, this
// call configures nothing. Weak, so that a real mapping takes its place.
#include "host/services/host_services.h"

__attribute__((weak)) void gpu_ws_bg2d_configure(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                                 uint32_t) {}
