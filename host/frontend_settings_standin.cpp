// STAND-IN for the frame device services, pad sampling and audio output state
// the start-up writes (not built yet): the variables alone, with their
// documented defaults.
#include "host/startup_settings.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN int g_video_fmv_filter = 0;
PSX_STANDIN int g_video_depth24_trailing_margin = 8;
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
