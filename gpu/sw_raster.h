// The software rasteriser: the "software" backend table and its operations.
// The operations are also called directly (outside the table) by renderers
// that keep an exact CPU-side copy of VRAM.
#pragma once

#include <cstdint>

// One drawing surface; built on the stack for each draw.
struct SwTarget {
    // Row-major 16-bit pixels: (x, y) lies at pixels[y * width + x]. Bits 0 to 14 hold three 5-bit
    // channels with red lowest, and bit 15 is the mask bit. This is a bare pointer, so the struct
    // frees nothing.
    uint16_t* pixels;
    int width;
    int height;
    // Surface pixels per native pixel along each axis. The sprite code treats zero or less as 1.
    int scale;
    // Both clip corners are inclusive and count this surface's own pixels, not native ones: 240
    // native rows from row 0 at scale 2 give clip_y1 = 0 and clip_y2 = 479.
    int clip_x1, clip_y1;
    int clip_x2, clip_y2;
};

// State and modes.
void sw_renderer_init(uint16_t* vram);
void sw_renderer_rebind_vram(uint16_t* vram);
void sw_renderer_set_scale(int scale);
int sw_renderer_scale();
int sw_set_texture_filter(int on);
int sw_texture_filter();
void sw_set_semi_transparency(int enabled, int mode);
void sw_set_mask_bits(int set, int check);
void sw_set_texture_window(uint32_t word);
void sw_set_color_modulation(int r, int g, int b, int raw);
void sw_set_precise_triangle(int valid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void sw_set_perspective_triangle(int valid, float q0, float q1, float q2);
void sw_set_draw_area(int x1, int y1, int x2, int y2);
void sw_get_draw_area(int* x1, int* y1, int* x2, int* y2);
void sw_set_draw_offset(int x, int y);
void sw_set_faithful_authority(int on);
int sw_faithful_authority();
int sw_perspective_triangle_count();

// Triangles.
void sw_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour);
void sw_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2, uint16_t c2);
void sw_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2, int u2,
                               int v2, int clut_x, int clut_y, int tpage);
void sw_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                      uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, int clut_x, int clut_y,
                                      int tpage, int raw);

// Rectangles and lines.
void sw_draw_flat_rect(int x, int y, int w, int h, uint16_t colour);
// Position and size are in native pixels. The texture advances one texel per native pixel from
// (u0, v0) and wraps at 256.
void sw_draw_textured_rect(int x, int y, int w, int h, int u0, int v0, int clut_x, int clut_y, int tpage);
// (u1, v1) is an exclusive end: column j samples u0 + j * (u1 - u0) / w, so u1 itself would fall
// at column w, just past the rectangle. An end below its start mirrors the texture.
void sw_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int clut_x, int clut_y,
                                  int tpage);
// Both end points are drawn, so a line whose ends coincide is one point.
void sw_draw_line(int x0, int y0, int x1, int y1, uint16_t colour);
void sw_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1);

// Fill, copy and transfers.
void sw_fill_rect(int x, int y, int w, int h, uint16_t colour);
void sw_copy_rect(int src_x, int src_y, int dst_x, int dst_y, int w, int h);
void sw_vram_write(int x, int y, uint16_t value);
uint16_t sw_vram_read(int x, int y);
void sw_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels);
void sw_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels);

// Display output.
int sw_render_display(uint32_t* out, int pitch, int x, int y, int w, int h);
int sw_render_display_hires(uint32_t* out, int pitch, int x, int y, int w, int h);

// Wide surfaces.
void sw_wide_configure(int width, int off);
void sw_wide_set_view(int enabled, int shift, int pad_left, int pad_right);
uint16_t* sw_wide_set_target(int base);
void sw_wide_disable_target();
void sw_wide_clear(int base, int row, int rows, uint16_t colour);
void sw_wide_clear_margins(int base, int row, int rows, uint16_t colour, int flags);
int sw_render_wide_display(uint32_t* out, int pitch, int base, int row, int rows);
int sw_wide_dump_full(uint32_t* out, int capacity, int* out_w, int* out_h, int base);
void sw_wide_free_all();
int sw_wide_width();
// Draws one 16 x 16 native-pixel tile into the current wide surface, and does nothing when there
// is none. It overwrites the shared modulation, raw and semi-transparency state without restoring
// it, so a later draw must set its own. y counts from the top of the surface, not from first_row,
// which just places the 240-row clip window.
void sw_wide_emit_tile(int first_row, int x, int y, int u0, int v0, int clut_x, int clut_y, int tpage, uint32_t colour,
                       int semi_enabled, int semi_mode, int raw);
