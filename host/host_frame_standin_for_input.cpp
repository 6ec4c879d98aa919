// STAND-IN for what the pad capture reads of the host frame and its pause
// loops until they are built: no host shortcut claims a gamepad button and the
// savestate menu is closed. Weak, so that the host frame's definitions take
// their place.
#include "host/pad_input_neighbours.h"

__attribute__((weak)) std::uint32_t g_p1_claimed_buttons = 0;
__attribute__((weak)) bool savestate_menu_open = false;
