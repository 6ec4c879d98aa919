// The host shell's video, presentation and device settings: built-in defaults,
// replaced by the game configuration, the user settings and the environment,
// read by the start-up's machine phase and the host frame.
#pragma once

#include <cstdint>
#include <string>

extern int g_video_renderer;  // 0 software, 1 OpenGL, 2 Vulkan
extern int g_video_scale;
extern int g_video_requested_scale;
extern bool g_video_scale_applies;
extern int g_video_internal_res;
extern int g_video_internal_res_env;
extern int g_video_ref_lines;
extern int g_video_dynres;
extern int g_video_dynres_env;
extern int g_video_dynres_min;
extern int g_video_dynres_min_env;
extern int g_video_ss_milli;
extern int g_video_aa;
extern int g_video_post_aa;
extern int g_video_texfilter;
extern int g_mod_texfilter;
extern int g_video_geometry_correction;
extern int g_video_perspective_texturing;
extern int g_video_pgxp_cpu_mode;
extern float g_video_pgxp_tolerance;
extern int g_video_pgxp_tolerance_set;
extern int g_video_pgxp_position_fallback;
extern int g_video_pgxp_position_fallback_set;
extern int g_video_pgxp_preserve_projection;
extern int g_video_pgxp_mod_only;
extern int g_video_pgxp_depth_buffer;
extern int g_video_pgxp_color_correction;
extern int g_video_pgxp_seam;
extern double g_video_pgxp_depth_threshold;
extern int g_video_fmv_chroma;
extern int g_video_texture_lod;
extern int g_video_aniso;
extern int g_video_accurate_blending;
extern int g_video_dithering;
extern int g_video_screen;
extern int g_video_scanlines;
extern float g_video_scanline_strength;
extern int g_video_aspect_num;
extern int g_video_aspect_den;
extern int g_render_thread;
extern int g_render_thread_frames;
extern int g_present_thread;
extern int g_present_thread_slots;
extern int g_frame_generation;
extern int g_frame_generation_method;
extern int g_fullscreen;
extern bool g_gl_fbo_present;
extern bool g_ws_engaged;
extern int g_ws_native_wide;
extern uint32_t g_ws_anchor_addr;
extern int g_ws_hud_sprt;
extern int g_ws_auto_ui_proportional_cfg;
extern int g_ws_adaptive_view;
extern int g_ws_adaptive_max_num;
extern int g_ws_adaptive_max_den;
// Projection last configured (0 none, 1 projected wide, 2 native wide); -1
// forces the next refresh.
extern int g_ws_projection_mode;
extern int g_audio_spu_hq;
extern int g_video_vsync;  // 1 on, 0 off, -1 adaptive, 2 variable refresh
extern int g_video_win_w;  // requested window width; below 1: from the display
extern float g_video_bloom;
extern std::string g_video_post_shader;
extern int g_logical_w;  // logical width of software presentation
