// The mod-owned frontend settings that the controller code, the pad sampling
// and the presentation read, with their reset values. The setters that change
// them are in frontend_settings.cpp; the storage sits here, beside the input
// code, so that programs linking the controllers alone have it too.
#include <cstdint>
#include <string>

#include "host/menus/frontend_settings.h"
#include "host/services/input_neighbours.h"
#include "host/services/pad_input_neighbours.h"
#include "host/startup/startup_settings.h"
#include "host/present/window_cadence.h"
#include "host/services/host_services.h"

PsxModControllerPolicy g_mod_controller_policy[2] = {{nullptr, 1, 0}, {nullptr, 1, 0}};
std::int32_t g_mod_controller_mode_override[2] = {-1, -1};
std::uint32_t g_direct_shortcut_allowed = 0;
std::int32_t g_frame_interpolation = 0;
std::int32_t g_frame_interpolation_fps = 0;
std::int32_t g_frame_interpolation_blend = 0;
std::int32_t g_frame_interpolation_source = 0;
std::int32_t g_frame_interpolation_mod_owned = 0;
std::int32_t g_mod_load_wall_multiplier = -1;
std::int32_t g_turbo_audio_sink_config_enabled = 0;
std::int32_t g_turbo_audio_sink_enabled = 0;
std::int32_t g_mod_load_release_frames = -1;
std::int32_t g_mod_disc_speed_divisor = -1;
std::int32_t g_mod_disc_instant_rate = -1;
std::string g_bezel_path;
