// STAND-IN for the savestate menu image until it is built: the menu never needs
// a present of its own. Weak, so that the menu's definition takes its place.
#include "host/input_neighbours.h"

extern "C" __attribute__((weak)) int psx_savestate_menu_needs_present(void) { return 0; }

// The menu's image and its load and save: nothing to show and nothing done.
__attribute__((weak)) void psx_savestate_menu_set_state(int, int) {}
__attribute__((weak)) void savestate_menu_submit(int) {}

// The rewind menu never opens: nothing to navigate or re-present.
#include "host/host_services.h"
__attribute__((weak)) void rewind_poll_nav(uint32_t) {}
__attribute__((weak)) void rewind_pause_present() {}

// Without the menu image there is nothing to draw over the picture.
__attribute__((weak)) void host_osd_draw_sdl(SDL_Renderer*) {}
