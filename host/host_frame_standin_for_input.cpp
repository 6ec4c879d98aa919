// STAND-IN for what the pad capture reads of the host frame's hotkey claims
// until they are built: no host shortcut claims a gamepad button. Weak, so
// that the host frame's definition takes its place.
#include "host/pad_input_neighbours.h"

__attribute__((weak)) std::uint32_t g_p1_claimed_buttons = 0;
