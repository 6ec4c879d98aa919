// STAND-IN for the plug-in frontend settings until they are built: no plug-in
// installed a controller presentation policy or forced a pad mode, and every
// pad hotkey needs Back. Weak, so that the real settings take their place (the
// policy table is zero-initialised, so there is no constructor to run twice).
#include "host/input_neighbours.h"
#include "host/pad_input_neighbours.h"

__attribute__((weak)) PsxModControllerPolicy g_mod_controller_policy[2];
__attribute__((weak)) std::int32_t g_mod_controller_mode_override[2] = {-1, -1};
__attribute__((weak)) std::uint32_t g_direct_shortcut_allowed = 0;
