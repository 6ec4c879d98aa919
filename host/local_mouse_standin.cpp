// STAND-IN for the local mouse policy (not built yet): there is no mouse
// capture to reset.
#include "host/host_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN void psx_local_mouse_clear() {}
