// STAND-IN for the frontend settings, frame device services, pad sampling and
// audio output state the start-up writes (not built yet): the variables alone,
// with their documented defaults.
#include "host/startup_settings.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN double g_fov_scale = 1.0;
PSX_STANDIN int g_video_fmv_filter = 0;
PSX_STANDIN int g_video_depth24_trailing_margin = 8;
PSX_STANDIN int32_t g_auto_skip_fmv = 0;
PSX_STANDIN uint32_t g_fmv_skip_total_table = 0;
PSX_STANDIN uint32_t g_fmv_skip_movie_id = 0;
PSX_STANDIN uint16_t g_fmv_skip_end_total = 3;
PSX_STANDIN int32_t g_fmv_skip_no_xa = 0;
PSX_STANDIN int32_t g_fmv_skip_no_xa_hold = 4;
PSX_STANDIN int32_t g_hotkey_pad_rewind = 1272;
PSX_STANDIN int32_t g_hotkey_pad_save_state_menu = 2040;
PSX_STANDIN int32_t g_hotkey_pad_fast_forward = 1528;
PSX_STANDIN int32_t g_hotkey_pad_fast_forward_toggle = 0;
PSX_STANDIN int32_t g_turbo_audio_sink_config_enabled = 0;
PSX_STANDIN int32_t g_turbo_audio_sink_enabled = 0;
PSX_STANDIN int g_rewind_depth = 50;
PSX_STANDIN int g_rewind_interval = 15;

// The screenshot request of the frontend: none is ever pending.
PSX_STANDIN bool present_shot_take(char*, std::size_t) { return false; }

// The widescreen projection refresh of the frontend settings: nothing to
// reconfigure without the OpenGL renderer.
#include "host/host_services.h"
PSX_STANDIN void refresh_widescreen_projection() {}
