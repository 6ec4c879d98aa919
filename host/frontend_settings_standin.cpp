// STAND-IN for the frontend settings, frame device services, pad sampling and
// audio output state the start-up writes (not built yet): the variables alone,
// with their documented defaults.
#include "host/host_services.h"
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

// Dual-raster presentation is never in force without netplay and OpenGL.
PSX_STANDIN bool netplay_gl_dual_quality() { return false; }

// The software presenter's renderer comes up with the window; without one
// there is nothing to create it on.
PSX_STANDIN int ensure_sw_sdl_present() { return sdl_renderer ? 0 : -1; }

// The screenshot request of the frontend: none is ever pending.
PSX_STANDIN bool present_shot_take(char*, std::size_t) { return false; }

// The widescreen projection refresh of the frontend settings: nothing to
// reconfigure without the OpenGL renderer.
#include "host/host_services.h"
PSX_STANDIN void refresh_widescreen_projection() {}

// The dialogs and the scanline setter: no dialog is shown (no button chosen);
// the scanline flag is stored and handed to the renderer.
#include "host/video_settings.h"
PSX_STANDIN int zendrel_dialog(const char*, const char*, const char* const*, int) { return -1; }
PSX_STANDIN void zendrel_notice(const char*) {}
PSX_STANDIN void zendrel_display_menu() {}
PSX_STANDIN void zendrel_controller_menu() {}
PSX_STANDIN int psx_video_set_scanlines(int on, float strength) {
    g_video_scanlines = on != 0;
    if (strength >= 0.0f && strength <= 1.0f) g_video_scanline_strength = strength;
    gl_renderer_set_scanlines(g_video_scanlines, g_video_scanline_strength);
    return 1;
}

// The frontend's savestate notices: nothing is shown on screen yet.
#include "host/savestate_neighbours.h"
PSX_STANDIN void psx_frontend_on_savestate_notify(int, int, int) {}
PSX_STANDIN void psx_frontend_on_savestate_refused(int, int, const char*) {}
PSX_STANDIN void psx_frontend_on_savestate_loaded() {}
PSX_STANDIN void psx_frontend_on_rb_snap_loaded() {}
