// The host frame's state that the pad capture and its input gate read (the
// savestate menu's state and player 1's claimed hotkey buttons), kept apart
// from the event drain so that readers do not pull in the whole frame.
#include <cstdint>

#include "host/frame/host_frame.h"
#include "host/services/pad_input_neighbours.h"

bool savestate_menu_open = false;
int32_t savestate_menu_slot = 0;
int32_t savestate_menu_open_key = 0;
bool savestate_menu_ignore_toggle_release = false;

uint32_t g_p1_claim_latched = 0;
uint32_t g_p1_claimed_buttons = 0;
