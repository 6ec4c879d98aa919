// What the mod packages use of the host shell: the launch-timing steps,
// netplay, the lobby's match offer, the outcome box and the settings the
// built-in plug-ins forward (load acceleration, disc speed, bezel artwork), all
// through the mod runtime's host view, which the host fills as it starts.
#pragma once

#include "trace/mods_host_view.h"
