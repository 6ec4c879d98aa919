// Built-in defaults of the host shell's video and presentation settings.
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "host/startup/startup_settings.h"

// Gives the settings declared in the header their single definition and starting value. The
// numeric ones have constant initialisers, so they already hold these values when static
// constructors in other sources run.
int g_video_renderer = 0;
int g_video_scale = 1;
int g_video_requested_scale = 1;
bool g_video_scale_applies = false;
int g_video_internal_res = 0;
int g_video_internal_res_env = 0;
int g_video_ref_lines = 240;
int g_video_dynres = 0;
int g_video_dynres_env = -1;  // -1: not given
int g_video_fmv_filter = 0;
int g_video_depth24_trailing_margin = 8;
int g_video_dynres_min = 720;
int g_video_dynres_min_env = 0;
int g_video_ss_milli = 1000;
int g_video_aa = 0;
int g_video_post_aa = 0;
int g_video_texfilter = 0;
int g_mod_texfilter = -1;
int g_video_geometry_correction = 0;
int g_video_perspective_texturing = 0;
int g_video_pgxp_cpu_mode = 0;
// 0.0f looks the same whether defaulted or chosen, so a separate flag beside it starts at 0.
float g_video_pgxp_tolerance = 0.0f;
int g_video_pgxp_tolerance_set = 0;
int g_video_pgxp_position_fallback = 0;
int g_video_pgxp_position_fallback_set = 0;
int g_video_pgxp_preserve_projection = 0;
int g_video_pgxp_mod_only = 0;
int g_video_pgxp_depth_buffer = 0;
int g_video_pgxp_color_correction = 0;
int g_video_pgxp_seam = 0;
double g_video_pgxp_depth_threshold = 0.0;
int g_video_fmv_chroma = 0;
int g_video_texture_lod = 0;
int g_video_aniso = 0;
int g_video_accurate_blending = 0;
int g_video_dithering = 0;
int g_video_screen = 0;
int g_video_scanlines = 0;
float g_video_scanline_strength = 0.0f;
// Kept as two integers because 4 / 3 truncates to 1; multiplying first keeps the ratio, as in 240
// * 4 / 3 = 320.
int g_video_aspect_num = 4;
int g_video_aspect_den = 3;
int g_render_thread = 0;
int g_render_thread_frames = 2;
int g_present_thread = 0;
int g_present_thread_slots = 3;
int g_frame_generation = 0;
int g_frame_generation_method = 0;
int g_fullscreen = 0;
bool g_gl_fbo_present = false;
bool g_ws_engaged = false;
int g_ws_native_wide = 0;
uint32_t g_ws_anchor_addr = 0;
int g_ws_hud_sprt = 0;
int g_ws_auto_ui_proportional_cfg = 0;
int g_ws_adaptive_view = 0;
int g_ws_adaptive_max_num = 16;
int g_ws_adaptive_max_den = 9;
// Lies outside modes 0 to 2; starting at 0 would read as "none" already configured.
int g_ws_projection_mode = -1;
int g_audio_spu_hq = 0;
int g_video_vsync = 1;
int g_video_win_w = 0;
float g_video_bloom = 0.0f;
// Unlike the numbers above, this has a destructor, so code running late in static destruction must
// not read it.
std::string g_video_post_shader;
