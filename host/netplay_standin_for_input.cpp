// STAND-IN for the netplay entry points until they are built: netplay is never
// active. Weak, so that the real entry point takes its place.
#include "host/input_neighbours.h"

__attribute__((weak)) int psx_netplay_active() { return 0; }
