// STAND-IN for the plug-in frontend settings until they are built: no plug-in
// installed a controller presentation policy. Weak (zero-initialised, so there
// is no constructor to run twice), so that the real table takes its place.
#include "host/input_neighbours.h"

__attribute__((weak)) PsxModControllerPolicy g_mod_controller_policy[2];
// No plug-in overrides a port's controller mode.
__attribute__((weak)) int g_mod_controller_mode_override[2] = {-1, -1};
