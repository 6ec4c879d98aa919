// Points where a primitive may leave the ordinary decoding road for a special
// draw (split-screen dividers, screen masks, full-screen quads, quads drawn as
// rectangles, tiled and repeated sprites, texture banks, host-packet sprites,
// shaded-quad capture). Each answers whether it took the primitive.
#pragma once

#include <cstdint>

bool gp0_path_divider_quad(const int32_t* xs, const int32_t* ys, uint16_t colour, int semi);
bool gp0_path_divider_line(const int32_t* xs, const int32_t* ys, uint16_t colour, int semi);
bool gp0_path_divider_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour, int semi);
bool gp0_path_screen_mask();
void gp0_path_screen_mask_margins(const int32_t* xs, const int32_t* ys, uint16_t colour, int semi);
bool gp0_path_fullscreen_quad(const int32_t* xs, const int32_t* ys, uint16_t colour, int semi);
bool gp0_path_semi_flat_quad(const int32_t* xs, const int32_t* ys, uint16_t colour);
bool gp0_path_textured_quad_rect(const int32_t* xs, const int32_t* ys, const int* us, const int* vs, int clut_x,
                                 int clut_y, int page);
void gp0_path_flat_rect_sizing(int32_t& x, int32_t& y, int32_t& w, int32_t& h);
bool gp0_path_textured_rect_special(int32_t& x, int32_t y, int32_t& w, int32_t h, int& u, int v, int clut_x, int clut_y,
                                    int page);
bool gp0_path_textured_rect_width(int32_t& x, int32_t& y, int32_t& w, int32_t& h);
void gp0_path_textured_rect_repeat(int32_t x, int32_t y, int32_t w, int32_t h, int u, int v, int clut_x, int clut_y,
                                   int page);
bool gp0_path_mod_bank_triangle(const int32_t* xs, const int32_t* ys);
int gp0_path_host_sprite_begin();
bool gp0_path_host_sprite_draw(int32_t x, int32_t y, int u, int v, int clut_x, int clut_y, int page);
void gp0_path_capture_shaded_quad(const int32_t* xs, const int32_t* ys, const uint32_t* colours);

// Shaded-quad capture: up to 32 records of 48 bytes (four x, four y after the
// draw offset, four 24-bit colours), recorded while bit 0 of sq_cap_armed is set.
extern uint8_t sq_cap_buf[32 * 48];
extern uint32_t sq_cap_count;
extern uint32_t sq_cap_armed;
