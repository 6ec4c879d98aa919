// STAND-IN for the plug-in frontend settings until they are built: no plug-in
// installed a controller presentation policy. Weak (zero-initialised, so there
// is no constructor to run twice), so that the real table takes its place.
#include <cstdint>
#include <string>

#include "host/input_neighbours.h"

__attribute__((weak)) PsxModControllerPolicy g_mod_controller_policy[2];
// No plug-in overrides a port's controller mode.
__attribute__((weak)) int g_mod_controller_mode_override[2] = {-1, -1};

// No plug-in turned frame interpolation on or chose bezel artwork.
__attribute__((weak)) std::int32_t g_frame_interpolation = 0;
__attribute__((weak)) std::int32_t g_frame_interpolation_fps = 0;
__attribute__((weak)) std::int32_t g_frame_interpolation_blend = 0;
__attribute__((weak)) std::int32_t g_frame_interpolation_source = 0;
__attribute__((weak)) std::string g_bezel_path;
