// State of the software rasteriser and the per-pixel rules shared by its
// scan converters: texel fetch, modulation, blending, mask bits, dirty rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "gpu/sw_raster.h"
#include "gpu/vram_dirty.h"

namespace swr {
extern uint16_t* g_vram;
extern int g_clip_x1, g_clip_y1, g_clip_x2, g_clip_y2;
extern int g_semi_trans_enabled, g_semi_trans_mode;
extern int g_mask_set_bit, g_mask_check_bit;
extern uint8_t g_tw_mask_x, g_tw_mask_y, g_tw_off_x, g_tw_off_y;
extern uint8_t g_mod_r, g_mod_g, g_mod_b;
extern int g_raw_texture;
extern int g_texture_filter_req, g_texture_filter;
extern int g_scale;
extern uint16_t* g_hr;
extern int g_hr_w, g_hr_h;
extern int g_faithful_authority;
extern int g_precise_valid;
extern int32_t g_precise_x16[3], g_precise_y16[3];
extern int g_perspective_valid;
extern float g_perspective_q[3];
extern int g_perspective_triangles;
extern int g_uv_lim[4];
// Textured triangle spans sixteen pixels at a time with AVX2 (nonzero), or
// eight at a time with SSE2; AVX2 is chosen when the host has it. Runs of
// one value (fill_run) follow the same choice.
extern int g_span_avx2;
bool span_avx2_supported();

// A run of n pixels set to one value, written 64 bytes at a time (four
// 16-byte stores), then 16 bytes, and the last 16 (or 8) bytes by one store
// that may overlap pixels already written with the same value.
inline void fill_pixels(uint16_t* p, size_t n, uint16_t value) {
    const __m128i v = _mm_set1_epi16(static_cast<short>(value));
    if (n < 8) {
        if (n >= 4) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p + n - 4), v);
        } else {
            for (size_t i = 0; i < n; ++i) p[i] = value;
        }
        return;
    }
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 16), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 24), v);
    }
    for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
    if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 8), v);
}

// The same run with 32-byte stores, for a host with AVX2 (n of 16 or more).
void fill_pixels_avx2(uint16_t* p, size_t n, uint16_t value);
// rows such runs, each stride pixels after the one before.
void fill_rows_avx2(uint16_t* p, size_t stride, int rows, size_t n, uint16_t value);

// A run of pixels by the widest stores the host has (g_span_avx2).
inline void fill_run(uint16_t* p, size_t n, uint16_t value) {
    if (n >= 16 && g_span_avx2)
        fill_pixels_avx2(p, n, value);
    else
        fill_pixels(p, n, value);
}

inline SwTarget vram_target() {
    return SwTarget{g_vram, 1024, 512, 1, g_clip_x1, g_clip_y1, g_clip_x2, g_clip_y2};
}

inline SwTarget hires_target() {
    const int s = g_scale;
    return SwTarget{g_hr, g_hr_w, g_hr_h, s, s * g_clip_x1, s * g_clip_y1, s * g_clip_x2 + s - 1,
                    s * g_clip_y2 + s - 1};
}

// Hi-res position of a 16.16 precise coordinate: round(p * s), halves away
// from zero.
inline int precise_to_scale(int32_t p, int s) {
    const int64_t v = static_cast<int64_t>(p) * s;
    return v >= 0 ? static_cast<int>((v + 0x8000) >> 16) : -static_cast<int>((0x8000 - v) >> 16);
}

inline bool in_target(const SwTarget& t, int x, int y) {
    return x >= 0 && x < t.width && y >= 0 && y < t.height && x >= t.clip_x1 && x <= t.clip_x2 && y >= t.clip_y1 &&
           y <= t.clip_y2;
}

inline uint16_t blend_pixels(uint16_t back, uint16_t front, int mode) {
    const int br = back & 31, bg = (back >> 5) & 31, bb = (back >> 10) & 31;
    const int fr = front & 31, fg = (front >> 5) & 31, fb = (front >> 10) & 31;
    int r, g, b;
    switch (mode & 3) {
        case 0:
            r = (br + fr) >> 1;
            g = (bg + fg) >> 1;
            b = (bb + fb) >> 1;
            break;
        case 1:
            r = br + fr > 31 ? 31 : br + fr;
            g = bg + fg > 31 ? 31 : bg + fg;
            b = bb + fb > 31 ? 31 : bb + fb;
            break;
        case 2:
            r = br - fr < 0 ? 0 : br - fr;
            g = bg - fg < 0 ? 0 : bg - fg;
            b = bb - fb < 0 ? 0 : bb - fb;
            break;
        default:
            r = br + (fr >> 2) > 31 ? 31 : br + (fr >> 2);
            g = bg + (fg >> 2) > 31 ? 31 : bg + (fg >> 2);
            b = bb + (fb >> 2) > 31 ? 31 : bb + (fb >> 2);
            break;
    }
    return static_cast<uint16_t>(r | g << 5 | b << 10);
}

inline void mark_if_vram(const SwTarget& t, int y) {
    if (t.pixels == g_vram && g_psx_vram_dirty_tracking) gpu_vram_dirty_mark_row_impl(y);
}

// Untextured pixel write at a position already known to lie inside the
// target and its clip rectangle.
inline void put_pixel_unchecked(const SwTarget& t, int x, int y, uint16_t colour) {
    uint16_t* p = t.pixels + static_cast<intptr_t>(y) * t.width + x;
    if (g_mask_check_bit && (*p & 0x8000)) return;
    if (g_semi_trans_enabled) colour = blend_pixels(*p, colour, g_semi_trans_mode);
    *p = g_mask_set_bit ? static_cast<uint16_t>(colour | 0x8000) : colour;
    mark_if_vram(t, y);
}

inline void put_pixel(const SwTarget& t, int x, int y, uint16_t colour) {
    if (in_target(t, x, y)) put_pixel_unchecked(t, x, y, colour);
}

inline int modulate(int c, int m) {
    const int v = (c * m) >> 4;
    return v < 31 ? v : 31;
}

// Textured pixel write at a position known to lie inside target and clip.
inline void put_textured_unchecked(const SwTarget& t, int x, int y, uint16_t texel, int r, int g, int b, int raw) {
    if (texel == 0) return;
    uint16_t* p = t.pixels + static_cast<intptr_t>(y) * t.width + x;
    if (g_mask_check_bit && (*p & 0x8000)) return;
    uint16_t colour;
    if (raw)
        colour = texel & 0x7FFF;
    else
        colour = static_cast<uint16_t>(modulate(texel & 31, r) | modulate((texel >> 5) & 31, g) << 5 |
                                       modulate((texel >> 10) & 31, b) << 10);
    if (g_semi_trans_enabled && (texel & 0x8000)) colour = blend_pixels(*p, colour, g_semi_trans_mode);
    // The texel's own mask bit is written with the pixel, as the console does.
    *p = static_cast<uint16_t>(colour | (texel & 0x8000) | (g_mask_set_bit ? 0x8000 : 0));
    mark_if_vram(t, y);
}

inline void put_textured(const SwTarget& t, int x, int y, uint16_t texel, int r, int g, int b, int raw) {
    if (in_target(t, x, y)) put_textured_unchecked(t, x, y, texel, r, g, b, raw);
}

inline uint16_t texel_fetch(int u, int v, int tpage, int clut_x, int clut_y) {
    if (g_tw_mask_x | g_tw_mask_y) {
        u = (u & ~(g_tw_mask_x * 8)) | ((g_tw_off_x & g_tw_mask_x) * 8);
        v = (v & ~(g_tw_mask_y * 8)) | ((g_tw_off_y & g_tw_mask_y) * 8);
    }
    const uint16_t* row = g_vram + ((v + ((tpage & 0x10) ? 256 : 0)) & 0x1FF) * 1024;
    const int xbase = (tpage & 0xF) * 64;
    const uint16_t* clut = g_vram + (clut_y & 0x1FF) * 1024;
    switch ((tpage >> 7) & 3) {
        case 0: {
            const uint16_t w = row[(xbase + u / 4) & 0x3FF];
            return clut[(clut_x + ((w >> (4 * (u & 3))) & 0xF)) & 0x3FF];
        }
        case 1: {
            const uint16_t w = row[(xbase + u / 2) & 0x3FF];
            return clut[(clut_x + ((w >> (8 * (u & 1))) & 0xFF)) & 0x3FF];
        }
        default:
            return row[(xbase + u) & 0x3FF];
    }
}

// Pixels handed out for the display (plain, scaled and wide pictures) take the
// display's own colours, the same at every scale and as the GPU core's readout
// gives them: the screen colour model's table when one is in force (null
// otherwise), else each channel's five bits moved to the top of its byte.
const uint32_t* display_colour_table();
// n pixels of src as 0xFFRRGGBB through `table` (null: the plain colours).
void display_convert_row(uint32_t* dst, const uint16_t* src, int n, const uint32_t* table);

uint16_t texel_fetch_bilinear(float u, float v, int tpage, int clut_x, int clut_y);
void sw_tri_uv_limits(const int x[3], const int y[3], const int u[3], const int v[3]);
void sw_rect_uv_limits(int u0, int v0, int u1, int v1);
void hr_put_block_opaque(int x, int y, uint16_t colour);

// Wide surfaces: the current one (null when none) and the mapping every
// draw front applies to it after the VRAM and hi-res targets.
extern int g_wide_w, g_wide_off, g_wide_cur_base;
extern uint16_t* g_wide_cur;
extern uint16_t* g_wide_surf[4];
extern int g_wide_base[4];
extern int g_view_shift, g_view_pad_left, g_view_pad_right;
SwTarget wide_target();
// Native x shift D of the current wide surface.
int wide_shift();
// Backdrop stretch factor and centre; false when the draw is not stretched.
bool wide_stretch(float* f, float* c);
// Wide-surface vertices of a triangle (stretched, or from precise values).
void wide_vertices(const int* xs, const int* ys, int* wx, int* wy);
// Wide column and width of a rectangle; true when stretched or widened.
bool wide_rect_columns(int x, int w, bool full_span_rule, int* wx, int* ww);
void wide_put_block_opaque(int x, int y, uint16_t colour);

inline float bilinear_offset(int scale) { return scale > 0 ? 0.5f / static_cast<float>(scale) - 0.015625f : 0.484375f; }
}  // namespace swr

// ---- Per-draw snapshots of the state a pixel needs, for the span loops ----

namespace swr {
// How pixels are written into one target during one draw.
struct PixelCtx {
    uint16_t* pixels;
    int width;
    bool mask_check;
    uint16_t mask_or;
    bool semi;
    int semi_mode;
    bool mark;  // the target is VRAM and dirty rows are tracked
};

inline PixelCtx pixel_ctx(const SwTarget& t) {
    return PixelCtx{t.pixels,
                    t.width,
                    g_mask_check_bit != 0,
                    static_cast<uint16_t>(g_mask_set_bit ? 0x8000 : 0),
                    g_semi_trans_enabled != 0,
                    g_semi_trans_mode,
                    t.pixels == g_vram && g_psx_vram_dirty_tracking != 0};
}

// Untextured write; true when the pixel was written.
inline bool ctx_put(const PixelCtx& c, uint16_t* p, uint16_t colour) {
    if (c.mask_check && (*p & 0x8000)) return false;
    if (c.semi) colour = blend_pixels(*p, colour, c.semi_mode);
    *p = colour | c.mask_or;
    return true;
}

// Textured write with modulation r, g, b (16 = unchanged) or raw.
inline bool ctx_put_textured(const PixelCtx& c, uint16_t* p, uint16_t texel, int r, int g, int b, bool raw) {
    if (texel == 0) return false;
    if (c.mask_check && (*p & 0x8000)) return false;
    uint16_t colour;
    if (raw || (r == 16 && g == 16 && b == 16))  // (c * 16) >> 4 is c
        colour = texel & 0x7FFF;
    else
        colour = static_cast<uint16_t>(modulate(texel & 31, r) | modulate((texel >> 5) & 31, g) << 5 |
                                       modulate((texel >> 10) & 31, b) << 10);
    if (c.semi && (texel & 0x8000)) colour = blend_pixels(*p, colour, c.semi_mode);
    *p = static_cast<uint16_t>(colour | (texel & 0x8000) | c.mask_or);  // the texel's mask bit is kept
    return true;
}

inline void ctx_mark(const PixelCtx& c, int y, bool wrote) {
    if (c.mark && wrote) gpu_vram_dirty_mark_row_impl(y);
}

// Texture page, CLUT and window of one draw.
struct TexCtx {
    const uint16_t* vram;
    const uint16_t* clut_row;
    int clut_x;
    int xbase, ybase;
    int and_u, or_u, and_v, or_v;
    int depth;  // 0 4-bit, 1 8-bit, 2 15-bit
};

inline TexCtx tex_ctx(int tpage, int clut_x, int clut_y) {
    TexCtx t;
    t.vram = g_vram;
    t.clut_row = g_vram + (clut_y & 0x1FF) * 1024;
    t.clut_x = clut_x;
    t.xbase = (tpage & 0xF) * 64;
    t.ybase = (tpage & 0x10) ? 256 : 0;
    if (g_tw_mask_x | g_tw_mask_y) {
        t.and_u = ~(g_tw_mask_x * 8);
        t.or_u = (g_tw_off_x & g_tw_mask_x) * 8;
        t.and_v = ~(g_tw_mask_y * 8);
        t.or_v = (g_tw_off_y & g_tw_mask_y) * 8;
    } else {
        t.and_u = t.and_v = ~0;
        t.or_u = t.or_v = 0;
    }
    const int d = (tpage >> 7) & 3;
    t.depth = d > 2 ? 2 : d;
    return t;
}

// The texel at (u, v), both 0..255; the same result as texel_fetch.
template <int Depth>
inline uint16_t tex_fetch(const TexCtx& t, int u, int v) {
    u = (u & t.and_u) | t.or_u;
    v = (v & t.and_v) | t.or_v;
    const uint16_t* row = t.vram + ((v + t.ybase) & 0x1FF) * 1024;
    if constexpr (Depth == 0) {
        const uint16_t w = row[(t.xbase + (u >> 2)) & 0x3FF];
        return t.clut_row[(t.clut_x + ((w >> (4 * (u & 3))) & 0xF)) & 0x3FF];
    } else if constexpr (Depth == 1) {
        const uint16_t w = row[(t.xbase + (u >> 1)) & 0x3FF];
        return t.clut_row[(t.clut_x + ((w >> (8 * (u & 1))) & 0xFF)) & 0x3FF];
    } else {
        return row[(t.xbase + u) & 0x3FF];
    }
}
}  // namespace swr
