// Host-shell settings the game configuration, the user settings and the
// environment set at start-up, read by the host frame, the presentation, the
// pad sampling and the audio output.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/cpu/cpu_state.h"

extern int32_t g_offline_pad_count;
extern int g_netplay_content_negotiation;
extern int g_netplay_local_viewport_projection;
extern double g_fov_scale;
extern int g_low_latency_input;
extern int g_video_vsync;
extern int g_video_win_w;
extern float g_video_bloom;
extern std::string g_video_post_shader;
extern int g_video_fmv_filter;
extern int g_video_depth24_trailing_margin;
extern int32_t g_frame_interpolation;
extern int32_t g_frame_interpolation_fps;
extern int32_t g_auto_skip_fmv;
extern uint32_t g_fmv_skip_total_table;
extern uint32_t g_fmv_skip_movie_id;
extern uint16_t g_fmv_skip_end_total;
extern int32_t g_fmv_skip_no_xa;
extern int32_t g_fmv_skip_no_xa_hold;
extern int32_t g_hotkey_pad_rewind;
extern int32_t g_hotkey_pad_save_state_menu;
extern int32_t g_hotkey_pad_fast_forward;
extern int32_t g_hotkey_pad_fast_forward_toggle;
extern int32_t g_turbo_audio_sink_config_enabled;
extern int32_t g_turbo_audio_sink_enabled;
extern int32_t g_turbo_loads_enabled;
extern int32_t g_audio_freq;
extern bool g_rewind_enabled;
extern int g_rewind_depth;
extern int g_rewind_interval;
extern bool g_smooth_60fps;

// Phase-3 helper: the guest-RAM reader of the guest cycle scale's RAM gate.
u32 gcs_gate_read_ram(u32 start, u32 length);
// Phase-4 helper: a pad hot-key code from the settings, or 2040 when outside
// the accepted ranges.
int32_t settings_hotkey_code(int32_t code);
// Phase 6, after the plug-ins ran: the player's frame-interpolation choice,
// which phase 4 took out of the working values with the mod-owned state.
// When a mod took frame interpolation (mod_owned) the choice is dropped with a
// line; otherwise it applies, except where the environment gave a value.
void apply_frame_interpolation_choice(bool mod_owned);
// Phase-4 helper: the field-of-view rules (0 < value <= 8, finite, normal).
bool fov_scale_acceptable(double value);
