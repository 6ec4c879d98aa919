// Depth testing of precise triangles: the settings, the lazily cleared depth
// buffer of the VRAM surface, the GL depth state around a batch draw, seam
// closing between adjacent precise triangles, triangles in homogeneous
// projected form and the per-triangle text log.
#pragma once

#include <cstdint>
#include <cstdio>

// Settings.
extern bool s_pgxp_depth, s_pgxp_cpersp;
extern int s_pgxp_seam;
extern bool s_pgxp_render_wanted;
extern float s_pgxp_depth_threshold;

// Depth-buffer state: 0 = stale (the next depth-tested triangle clears);
// reasons 0 setting, 1 drawing area, 2 VRAM fill, 3 depth jump, 4 present.
extern uint8_t s_depth_need_clear;
extern int s_depth_need_reason;
extern uint8_t s_depth_used;
extern float s_depth_last_avg;
extern uint64_t s_depth_tris, s_depth_clears, s_depth_clear_reason[5], s_seam_tris;

int gl_renderer_set_pgxp_depth(int on);
int gl_renderer_set_pgxp_color_perspective(int on);
int gl_renderer_set_pgxp_seam(int level);
void gl_renderer_set_pgxp_depth_threshold(float threshold);
int gl_renderer_get_pgxp_depth();
int gl_renderer_get_pgxp_color_perspective();
int gl_renderer_get_pgxp_seam();
bool gl_renderer_pgxp_render_wanted();
void gl_renderer_pgxp_depth_clear_reasons(uint64_t out[5]);
void gl_renderer_pgxp_render_stats(uint64_t* out_tris, uint64_t* out_clears, uint64_t* out_seams);
bool gl_renderer_projective_supported();
void gl_renderer_draw_projected_triangle(const double vertices[3][8], int tpage, int clut_x, int clut_y, int raw,
                                         int semi, int perspective);
// Recomputes the render-wanted flag (also when the bloom source changes).
void pgxp_update_render_wanted();

// The depth buffer went stale by an event (1 drawing area, 2 VRAM fill,
// 4 present): only once depth has been used.
void depth_note_stale(int reason);
// Whether the triangle being drawn is depth-tested (semi -1 opaque).
int depth_triangle_flag(int semi);
void depth_before_tri();
// GL depth state around a batch draw (mode 0 none, 1 depth-tested, 2 the
// depth-clear quad); restore draws the exact depth-only pass of mode 1.
void depth_apply_ex(int mode, int textured);
void depth_restore_ex(int mode, int textured, int n);

// Seam closing: the width in native pixels at the current output scale,
// the outward move of a triangle (0: unchanged) and the attributes at the
// moved vertices.
float pgxp_seam_width();
int seam_expand(float xs[3], float ys[3], float width, float weights[9]);
void seam_attr(const float weights[9], float* attributes, int stride, int count, const float* persp);
// The new depths of a moved triangle (clamped to 1..65535).
void seam_depths(const float weights[9], float sz[3]);

// The per-triangle log (null while off).
FILE* pgxp_tri_log();
void pgxp_tri_log_tri(char kind, int depth, int semi, const float* vertices, int stride);
