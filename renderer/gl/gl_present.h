// Presentation: the letterbox rule, the quad draw of every present, the VRAM,
// CPU-frame, blank and hold-last presents, the display settings, the bezel,
// the on-screen overlays, screenshots and the buffer swap.
#pragma once

#include <cstdint>

#include "renderer/gl/gl_api.h"

// Image rectangle of a num:den picture in a win_w x win_h window.
void letterbox_rect_aspect(int win_w, int win_h, int num, int den, int* x, int* y, int* w, int* h);
// The display quad, the bezel and the swaps, shared with the presents of
// generated frames.
void present_target_quad(GLuint tex, float tex_w, float tex_h, int src_x, int src_y, int src_w, int src_h,
                         bool smooth, int vp_x, int vp_y, int vp_w, int vp_h, bool vram_rows, bool use_gamma,
                         int scale);
void present_bezel(int win_w, int win_h, int x, int y, int w, int h);
void gl_swap_now();
// Draws the overlays, takes screenshots and swaps (or keeps the finished
// real frame for frame generation).
void gl_swap_with_osd();
extern int s_aspect_num, s_aspect_den;

// True when present_target_quad would resample by area (exposed for tests).
bool present_area_resampling(int scale, int src_w, int src_h, int vp_w, int vp_h);
// Overlay scale and margin for a window height.
int osd_scale_for(int win_h);

int gl_renderer_set_display_aspect(int num, int den);
int gl_renderer_display_aspect(int* den);
void gl_renderer_set_fmv_filter(int mode);
int gl_renderer_set_scanlines(int on, float strength);
int gl_renderer_get_scanlines(float* strength);
void gl_renderer_set_post_gamma(float g);
float gl_renderer_get_post_gamma();
int gl_renderer_fit_wide_aspect(int width, int* num, int* den);

int gl_renderer_present_vram(int x, int y, int w, int h, int smooth, int force_4_3);
int gl_renderer_present_wide_fbo(int base, int y, int h, int smooth);
int gl_renderer_present(const uint32_t* pixels, int w, int h, int smooth, int force_4_3, int crop_w);
void gl_renderer_present_blank();
int gl_renderer_present_hold_last();
void gl_renderer_invalidate_present();
int gl_renderer_set_bezel(const unsigned char* rgba, int width, int height);
int gl_renderer_has_bezel();

// Last present and counters (read by diagnostics and tests).
extern int s_last_present_path;
extern int s_last_dx, s_last_dy, s_last_dw, s_last_dh;
extern float s_present_gamma;
extern int s_present_crop_dx, s_present_crop_dy, s_present_crop_w, s_present_crop_h;
extern uint64_t s_swaps_total;
// Tag lines printed (the geometry of the last one is remembered).
extern uint64_t s_tag_lines;
// The bezel texture (0: none).
extern unsigned s_bezel_tex;
// Screenshot switches, read before the first shot; tests may reset them.
void present_shot_reset_switches();

// What the frame-blending present shares with the other presents: the
// window size, the black clear, the bezel, and the record, window hold copy
// and swap of a blended frame (path 4; returns the swap's ticks).
void present_window_size(int* w, int* h);
void present_clear_black(int win_w, int win_h);
void present_draw_bezel(int win_w, int win_h, int x, int y, int w, int h);
uint64_t present_finish_blended(int src_w, int src_h, int x, int y, int w, int h);

// Releases the presentation objects (renderer shutdown).
void present_shutdown();
