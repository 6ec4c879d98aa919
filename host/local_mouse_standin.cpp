// STAND-IN for the local mouse policy until it is built: there is no mouse
// capture or suppression to forget. Weak, so that the policy's definitions take
// their place.
#include "host/host_services.h"
#include "host/input_neighbours.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void psx_local_mouse_clear() {}
PSX_STANDIN void psx_local_mouse_reset() {}
