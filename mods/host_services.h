// What the mod packages use of the host shell: the settings the built-in
// plug-ins forward (load acceleration, disc speed, bezel artwork). The
// launch-timing steps, netplay and the lobby's match offer come through the
// mod runtime's host view.
#pragma once

#include "trace/mods_host_view.h"

int psx_mod_set_bezel_artwork(const char* path);
int psx_mod_set_load_acceleration(unsigned multiplier, unsigned release_frames);
int psx_mod_set_disc_speed(unsigned divisor, unsigned instant_budget);
