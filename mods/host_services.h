// What the mod packages use of the host shell: the launch-timing scope that
// times each media preparer run and the mod runtime's steps, and the settings
// the built-in plug-ins forward (load acceleration, disc speed, bezel
// artwork), and the lobby's match offer the netplay commits read.
#pragma once

#include "host/netplay/netplay.h"
#include "host/startup/launch_timing.h"

int psx_mod_set_bezel_artwork(const char* path);
int psx_mod_set_load_acceleration(unsigned multiplier, unsigned release_frames);
int psx_mod_set_disc_speed(unsigned divisor, unsigned instant_budget);
