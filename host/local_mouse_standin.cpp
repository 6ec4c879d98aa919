// STAND-IN for the local mouse policy until it is built: there is no capture or
// suppression to forget. Weak, so that the policy's definition takes its place.
#include "host/input_neighbours.h"

__attribute__((weak)) void psx_local_mouse_reset() {}
