// The renderer backend table and the gr_* forwarding layer. Every drawing,
// VRAM and display operation of the GPU core goes through one GrBackend.
#pragma once

#include <cstdint>

// Each slot is one renderer operation, and the gr_* functions call through whichever table is
// active. Setters leave state behind that later draws read, so blending, mask, texture window,
// clip and precise-vertex calls must come before the draw they are meant for. A table may leave a
// slot null, as SW_BACKEND does for set_dither, set_depth_triangle, hd_texture_note and
// vram_upload_open, so those need a test before the call. SW_BACKEND is filled by position, which
// makes the order of the slots part of the contract.
struct GrBackend {
    const char* name;
    void (*init)(uint16_t* vram);
    // The scale asked for may not be the one obtained: the software table limits it to 1..4 and
    // drops to 1 when its surface cannot be allocated. Read scale() afterwards before sizing any
    // buffer.
    void (*set_scale)(int scale);
    int (*scale)();
    // In the software table the result is the request as 0 or 1, while texture_filter gives the
    // setting in force, which stays 0 under faithful authority.
    int (*set_texture_filter)(int on);
    int (*texture_filter)();
    // The software blend uses the low two bits of mode: 0 averages, 1 adds, 2 subtracts, 3 adds a
    // quarter of the front. With back 20 and front 16 a channel becomes 18, 31 (limited), 4 or 24.
    void (*set_semi_transparency)(int enable, int mode);
    // In the software pixel writers, set puts bit 15 on every pixel written, and check leaves
    // alone a pixel whose stored bit 15 is already on.
    void (*set_mask_bits)(int set, int check);
    void (*set_texture_window)(uint32_t word);
    // Channels run 0..255 with 128 as neutral: the software table keeps the top five bits, and 128
    // >> 3 = 16 multiplies a texel by 16/16.
    void (*set_color_modulation)(int r, int g, int b, int raw);
    // Coordinates are 16.16 fixed point, so 0x18000 is 1.5 pixels. A call with valid 0 is what
    // ends the use of earlier values in the software table.
    void (*set_precise_triangle)(int valid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void (*set_perspective_triangle)(int valid, float q0, float q1, float q2);
    void (*set_dither)(int enable);
    void (*fill_rect)(int x, int y, int w, int h, uint16_t colour);
    void (*copy_rect)(int sx, int sy, int dx, int dy, int w, int h);
    void (*draw_flat_triangle)(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour);
    void (*draw_gouraud_triangle)(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2,
                                  uint16_t c2);
    // As the software texel fetch reads tpage, bits 0-3 give the page column in steps of 64, bit 4
    // adds 256 rows, and bits 7-8 pick 4-bit, 8-bit or direct colour. For example 0x95 is column
    // 320, row 256, 8-bit through the CLUT.
    void (*draw_textured_triangle)(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                                   int u2, int v2, int clut_x, int clut_y, int tpage);
    void (*draw_shaded_textured_triangle)(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                          uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, int clut_x,
                                          int clut_y, int tpage, int raw);
    void (*draw_flat_rect)(int x, int y, int w, int h, uint16_t colour);
    void (*draw_textured_rect)(int x, int y, int w, int h, int u, int v, int clut_x, int clut_y, int tpage);
    void (*draw_textured_rect_scaled)(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int clut_x,
                                      int clut_y, int tpage);
    void (*draw_line)(int x0, int y0, int x1, int y1, uint16_t colour);
    void (*draw_shaded_line)(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1);
    // In the software table pitch is in bytes, not pixels, and the result is the number of pixels
    // written, 0 for an empty rectangle.
    int (*render_display)(uint32_t* out, int pitch, int x, int y, int w, int h);
    // The rectangle is given in native pixels but the software output is scaled both ways: 320x240
    // at scale 2 writes 640x480, so out and pitch must allow for that.
    int (*render_display_hires)(uint32_t* out, int pitch, int x, int y, int w, int h);
    void (*vram_write)(int x, int y, uint16_t pixel);
    uint16_t (*vram_read)(int x, int y);
    void (*vram_transfer_in)(int x, int y, int w, int h, const uint16_t* pixels);
    void (*vram_transfer_out)(int x, int y, int w, int h, uint16_t* pixels);
    // The software clip test includes right and bottom, so a full-VRAM area is 0, 0, 1023, 511.
    void (*set_draw_area)(int left, int top, int right, int bottom);
    void (*get_draw_area)(int* left, int* top, int* right, int* bottom);
    void (*set_draw_offset)(int x, int y);
    void (*wide_configure)(int present_width, int reveal_offset);
    void (*wide_set_view)(int enabled, int shift, int pad_left, int pad_right);
    void (*wide_set_target)(int base);
    void (*wide_disable_target)();
    void (*wide_clear)(int base, int row, int rows, uint16_t colour);
    void (*wide_clear_margins)(int base, int row, int rows, uint16_t colour, int flags);
    int (*render_wide_display)(uint32_t* out, int pitch, int base, int row, int rows);
    int (*wide_dump_full)(uint32_t* out, int capacity, int* out_w, int* out_h, int base);
    void (*set_depth_triangle)(int valid, float z0, float z1, float z2);
    void (*hd_texture_note)(int kind, int a, int b, int c, int d, int e, int f);
    void (*vram_upload_open)(int open);
};

// Texture-pack note kinds handed to hd_texture_note.
enum GrHdNoteKind { GR_HD_OVERWRITTEN = 0, GR_HD_UPLOAD_COMMITTED = 1, GR_HD_UPLOAD_BEGIN = 2, GR_HD_COPY_BEGIN = 3,
                    GR_HD_COPY_END = 4 };

// A const object at namespace scope is local to its source file by default; this extern gives the
// table one definition that all users share.
extern const GrBackend SW_BACKEND;

// Backend choice.
void gr_set_backend(int kind);
int gr_backend();
// The software rasteriser on its worker thread (gpu/sw_worker.h) whenever the
// software backend is chosen: on (non-zero) or off; off runs what is queued
// first. Active: the worker's table is the active one.
void gr_set_software_worker(int on);
int gr_software_worker_active();
void gr_refresh_backend();
int psx_mod_texture_banks_supported();
const GrBackend* gr_active_table();

// Plain forwarders.
void gr_set_scale(int scale);
int gr_scale();
int gr_set_texture_filter(int on);
int gr_texture_filter();
void gr_set_mask_bits(int set, int check);
void gr_set_color_modulation(int r, int g, int b, int raw);
uint16_t gr_vram_read(int x, int y);
void gr_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels);
void gr_set_draw_area(int left, int top, int right, int bottom);
void gr_get_draw_area(int* left, int* top, int* right, int* bottom);
int gr_render_display(uint32_t* out, int pitch, int x, int y, int w, int h);
int gr_render_display_hires(uint32_t* out, int pitch, int x, int y, int w, int h);

// Optional slots (nothing, result 0, when absent).
void gr_set_precise_triangle(int valid, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void gr_set_dither(int enable);
void gr_set_depth_triangle(int valid, float z0, float z1, float z2);
void gr_wide_configure(int present_width, int reveal_offset);
void gr_wide_set_view(int enabled, int shift, int pad_left, int pad_right);
void gr_wide_set_target(int base);
void gr_wide_disable_target();
void gr_wide_clear(int base, int row, int rows, uint16_t colour);
void gr_wide_clear_margins(int base, int row, int rows, uint16_t colour, int flags);
int gr_render_wide_display(uint32_t* out, int pitch, int base, int row, int rows);
int gr_wide_dump_full(uint32_t* out, int capacity, int* out_w, int* out_h, int base);
void gr_vram_upload_set_open(int flag);
int gr_wide_supported();

// Forwarders that remember state for the texture-pack observers.
void gr_init(uint16_t* vram);
void gr_set_semi_transparency(int enable, int mode);
void gr_set_texture_window(uint32_t word);
void gr_set_draw_offset(int x, int y);
void gr_set_perspective_triangle(int valid, float q0, float q1, float q2);

// Operations with texture-pack feedback.
void gr_fill_rect(int x, int y, int w, int h, uint16_t colour);
void gr_copy_rect(int sx, int sy, int dx, int dy, int w, int h);
void gr_vram_write(int x, int y, uint16_t pixel);
void gr_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels);
void gr_vram_upload_begin(int x, int y, int w, int h);
void gr_vram_upload_commit(int x, int y, int w, int h, const uint16_t* pixels);
void gr_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour);
void gr_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2, uint16_t c2);
void gr_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2, int u2,
                               int v2, int clut_x, int clut_y, int tpage);
// Corner colours are 32-bit here but 16-bit in gr_draw_gouraud_triangle, so a colour packed for
// one cannot be handed to the other.
void gr_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                      uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, int clut_x, int clut_y,
                                      int tpage, int raw);
void gr_draw_flat_rect(int x, int y, int w, int h, uint16_t colour);
void gr_draw_textured_rect(int x, int y, int w, int h, int u, int v, int clut_x, int clut_y, int tpage);
void gr_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int clut_x, int clut_y,
                                  int tpage);
void gr_draw_line(int x0, int y0, int x1, int y1, uint16_t colour);
void gr_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1);
