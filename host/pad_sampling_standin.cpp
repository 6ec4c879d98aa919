// STAND-IN for the pad sampling's any-device switch until the pad sampling is
// built: off, each port is fed by its own player's device only. Weak, so that
// the pad sampling's definition takes its place.
#include "host/input_neighbours.h"

__attribute__((weak)) bool dev_any_input_enabled() { return false; }
