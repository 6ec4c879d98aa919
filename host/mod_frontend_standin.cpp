// STAND-IN for the plug-in frontend settings until they are built: no plug-in
// installed a controller presentation policy or forced a pad mode, every pad
// hotkey needs Back, and no plug-in turned frame interpolation on or chose
// bezel artwork. Weak, so that the real settings take their place (the policy
// table is zero-initialised, so there is no constructor to run twice).
#include <cstdint>
#include <string>

#include "host/input_neighbours.h"
#include "host/pad_input_neighbours.h"

__attribute__((weak)) PsxModControllerPolicy g_mod_controller_policy[2];
__attribute__((weak)) std::int32_t g_mod_controller_mode_override[2] = {-1, -1};
__attribute__((weak)) std::uint32_t g_direct_shortcut_allowed = 0;
__attribute__((weak)) std::int32_t g_frame_interpolation = 0;
__attribute__((weak)) std::int32_t g_frame_interpolation_fps = 0;
__attribute__((weak)) std::int32_t g_frame_interpolation_blend = 0;
__attribute__((weak)) std::int32_t g_frame_interpolation_source = 0;
__attribute__((weak)) std::string g_bezel_path;
