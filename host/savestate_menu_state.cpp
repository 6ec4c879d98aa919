// The savestate menu's state, read by the pad capture's input gate and kept
// apart from the event drain so that readers do not pull in the whole frame.
#include <cstdint>

bool savestate_menu_open = false;
int32_t savestate_menu_slot = 0;
int32_t savestate_menu_open_key = 0;
bool savestate_menu_ignore_toggle_release = false;
