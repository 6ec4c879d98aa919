// STAND-IN for the savestate menu image until it is built: the menu never needs
// a present of its own. Weak, so that the menu's definition takes its place.
#include "host/input_neighbours.h"

extern "C" __attribute__((weak)) int psx_savestate_menu_needs_present(void) { return 0; }
