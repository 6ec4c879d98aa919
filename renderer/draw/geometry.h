// The drawing side of the GL backend table: untextured and textured
// primitives, their dirty bookkeeping and backdrop class, and the shading
// options and texture banks of textured drawing.
#pragma once

#include <cstdint>

// Flags of the primitive being drawn, and the one-shot projected texture
// coordinates (cleared with the precise data after every triangle).
extern uint8_t s_prim_shaded, s_prim_rect;
extern int s_wide_suppress;
extern bool s_projected_uv_valid;
extern float s_projected_u[3], s_projected_v[3];

void gpu_geometry(unsigned prim, const int* xs, const int* ys, const uint16_t* colours, int n, int semi);
void mark_prim_dirty(const int* xs, const int* ys, int n);
int bd_prim_gate(const int* xs, int n, int textured);
void bcls_end_geo(int semi, int set_mask, int mask_check);
// Binds the untextured program for n flat vertices: without the line rule
// when none of them is a line, with the whole program's uniform values.
void geo_use_batch_program(const float* v, int n);

void glb_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour);
void glb_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2,
                               uint16_t c2);
void glb_draw_flat_rect(int x, int y, int w, int h, uint16_t colour);
void glb_draw_line(int x0, int y0, int x1, int y1, uint16_t colour);
void glb_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1);
void glb_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                                int u2, int v2, int clut_x, int clut_y, int tpage);
void glb_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                       uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, int clut_x,
                                       int clut_y, int tpage, int raw);
void glb_draw_textured_rect(int x, int y, int w, int h, int u, int v, int clut_x, int clut_y, int tpage);
void glb_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int clut_x,
                                   int clut_y, int tpage);

// Textured paths (limits: null or u min, v min, u max, v max).
void gpu_textured_triangle(const int xs[3], const int ys[3], const int us[3], const int vs[3],
                           const float colours[9], int tpage, int clut_x, int clut_y, int raw, int semi,
                           const int* limits);
void gpu_textured_rect(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int clut_x, int clut_y, int tpage,
                       int semi);
// Sampling limits and adjusted coordinates of one axis of a textured triangle
// (the console's rule; exposed for tests).
void tex_axis_limits(const int xs[3], const int ys[3], int t[3], bool perspective, int* lo, int* hi);
int tex_filter_word(bool is_3d);

// Shading options and texture banks (the renderer port's bank entries among them).
bool gl_renderer_texture_banks_supported();
bool gl_renderer_select_texture_bank(int index);
bool gl_renderer_select_texture_bank_live_clut(int index);
int gl_renderer_texture_banks_supported_int();
void gl_renderer_clear_selected_texture_bank();
void gl_renderer_clear_hd_texture_cache();
int gl_renderer_hd_texture_cached(uint64_t key, uint64_t generation, uint32_t* out_w, uint32_t* out_h);
void gl_renderer_set_texture_lod(int on, int aniso);
int gl_renderer_texture_lod();
int gl_renderer_anisotropy();
void gl_renderer_set_accurate_blending(int on);
int gl_renderer_accurate_blending();
void gl_renderer_set_dithering(int mode);
int gl_renderer_dithering();
void textured_shutdown();
