// Rectangles, sprites (plain and stretched) and lines of the software
// rasteriser. Lines are walked at native resolution and replicated as s x s
// blocks into the hi-res surface.
#include <algorithm>
#include <cstdlib>

#include "gpu/sw_internal.h"
#include "gpu/sw_span.h"

using namespace swr;

namespace {
// Coordinates are in the target's own pixels. The rectangle is cut to both the clip and the
// surface before any write, because the writes below do no bounds test. With x = -5 and w = 10 on
// an unclipped surface, columns 0 to 4 remain.
void raster_flat_rect(const SwTarget& t, int x, int y, int w, int h, uint16_t colour) {
    if (h <= 0) return;
    const int x0 = std::max({x, t.clip_x1, 0});
    const int x1 = std::min({x + w - 1, t.clip_x2, t.width - 1});
    if (x0 > x1) return;
    const int y0 = std::max({y, t.clip_y1, 0});
    const int y1 = std::min({y + h - 1, t.clip_y2, t.height - 1});
    // The block fill never looks at the old pixels, so it is allowed just when neither the mask
    // test nor blending needs them. The mask-set bit depends on no old pixel and is merged into
    // the value up front.
    const bool plain = !g_mask_check_bit && !g_semi_trans_enabled;
    const uint16_t value = g_mask_set_bit ? static_cast<uint16_t>(colour | 0x8000) : colour;
    for (int row = y0; row <= y1; ++row) {
        if (plain) {
            uint16_t* p = t.pixels + static_cast<intptr_t>(row) * t.width;
            fill_run(p + x0, static_cast<size_t>(x1 - x0 + 1), value);
            // fill_run gets a bare pointer and a count and cannot tell which row it touched, so
            // the row is marked here.
            mark_if_vram(t, row);
        } else {
            for (int col = x0; col <= x1; ++col) put_pixel_unchecked(t, col, row, colour);
        }
    }
}

// Columns j and rows i of a w x h rectangle at (x, y) that lie inside the
// target and its clip rectangle.
struct RectRange {
    // Offsets from the rectangle's corner rather than surface coordinates, so clipping the left or
    // top edge does not shift the texture.
    int j0, j1, i0, i1;  // inclusive
};

// Returns false when nothing is visible. With x = -3, w = 8 and a clip starting at 0, j runs from
// 3 to 7, and the first visible column still samples texel u0 + 3. Callers rely on x + j and y + i
// being inside the surface and write unchecked.
inline bool rect_range(const SwTarget& t, int x, int y, int w, int h, RectRange& r) {
    r.j0 = std::max({0, t.clip_x1 - x, -x});
    r.j1 = std::min({w - 1, t.clip_x2 - x, t.width - 1 - x});
    r.i0 = std::max({0, t.clip_y1 - y, -y});
    r.i1 = std::min({h - 1, t.clip_y2 - y, t.height - 1 - y});
    return r.j0 <= r.j1 && r.i0 <= r.i1;
}

template <int Depth>
void textured_rect_rows(const SwTarget& t, int x, int y, const RectRange& r, int u0, int v0, const TexCtx& tex) {
    // The write rules, modulation and texture reads are settled once per draw; the loops below use
    // these copies.
    const PixelCtx c = pixel_ctx(t);
    const int s = t.scale > 0 ? t.scale : 1;
    const int mr = g_mod_r, mg = g_mod_g, mb = g_mod_b;
    // Modulation by 16 leaves a colour unchanged ((c * 16) >> 4 is c).
    const TexWrite w = tex_write(c, g_raw_texture == 0 && !(mr == 16 && mg == 16 && mb == 16));
    const TexReads reads = tex_reads(tex, c.pixels);
    // The 8 spare entries take the zeros write_texels pads with. The 16-byte alignment of addr and
    // shift is required by the aligned stores in tex_addr4, and kSpanRun being a multiple of 4
    // keeps its last group of four inside the arrays.
    alignas(16) uint16_t texels[kSpanRun + 8];
    alignas(16) int32_t addr[kSpanRun], shift[kSpanRun];
    for (int i = r.i0; i <= r.i1; ++i) {
        // At scale 4, rows i = 0 to 3 share texel row v0. The mask wraps the page at 256.
        const int v = (v0 + i / s) & 0xFF;
        // Points at column x, which may be negative; it is used from j0 on, where x + j0 is at
        // least 0.
        uint16_t* row = c.pixels + static_cast<intptr_t>(y + i) * c.width + x;
        bool wrote = false;
        // Texel column j / s, stepped without a division per pixel.
        int q = r.j0 / s, rem = r.j0 % s;
        for (int j0 = r.j0; j0 <= r.j1; j0 += kSpanRun) {
            const int n = std::min(kSpanRun, r.j1 + 1 - j0);
            if (s == 1) {
                const __m128i vv = _mm_set1_epi32(v);
                // Four consecutive texel columns, left unwrapped: tex_addr4 reduces them modulo
                // 256 and applies the texture window.
                __m128i u = _mm_add_epi32(_mm_set1_epi32(u0 + j0), _mm_setr_epi32(0, 1, 2, 3));
                for (int k = 0; k < n; k += 4, u = _mm_add_epi32(u, _mm_set1_epi32(4)))
                    tex_addr4<Depth>(tex, u, vv, addr + k, shift + k);
                // When the run lies over its own texture page or CLUT, an early pixel may change a
                // texel that a later one reads. Fetching the whole batch first would then give
                // stale texels, so such a run goes pixel by pixel.
                if (run_reads_itself(reads, x + j0, y + i, n)) {
                    wrote |= write_run_in_order<Depth>(tex, row + j0, addr, shift, n, mr, mg, mb, nullptr, nullptr,
                                                       nullptr, w);
                    continue;
                }
                tex_fetch_run<Depth>(tex, addr, shift, n, texels);
            } else {
                // q and rem carry over from one run to the next. At scale 3 from j = 7 they start
                // at 2 and 1, giving texel columns 2, 2, 3, 3, 3.
                for (int k = 0; k < n; ++k) {
                    texels[k] = tex_fetch<Depth>(tex, (u0 + q) & 0xFF, v);
                    if (++rem == s) {
                        rem = 0;
                        ++q;
                    }
                }
            }
            // The last argument is the room left in the row. A run of 13 is padded to 16 just when
            // 16 pixels fit, so a whole-group store cannot spill into the next row.
            wrote |= write_texels(row + j0, texels, n, mr, mg, mb, w, c.width - (x + j0));
        }
        // Marked once per row, with whether any pixel was really written: a row of zero texels or
        // masked pixels reports false.
        ctx_mark(c, y + i, wrote);
    }
}

// Filtered sprites are sampled pixel by pixel at fractional texel positions; the others go to the
// batched rows.
void raster_textured_rect(const SwTarget& t, int x, int y, int w, int h, int u0, int v0, int clut_x, int clut_y,
                          int tpage) {
    if (w <= 0 || h <= 0) return;
    RectRange r;
    if (!rect_range(t, x, y, w, h, r)) return;
    const int s = t.scale > 0 ? t.scale : 1;
    const int mr = g_mod_r, mg = g_mod_g, mb = g_mod_b, raw = g_raw_texture;
    if (g_texture_filter) {
        const float off = bilinear_offset(t.scale);
        for (int i = r.i0; i <= r.i1; ++i)
            for (int j = r.j0; j <= r.j1; ++j) {
                // At scale 4, column 1 lies a quarter of a texel past u0, before the filter offset
                // is added.
                const float u = static_cast<float>(j) / static_cast<float>(s) + static_cast<float>(u0) + off;
                const float v = static_cast<float>(i) / static_cast<float>(s) + static_cast<float>(v0) + off;
                put_textured_unchecked(t, x + j, y + i, texel_fetch_bilinear(u, v, tpage, clut_x, clut_y), mr, mg, mb,
                                       raw);
            }
        return;
    }
    const TexCtx tex = tex_ctx(tpage, clut_x, clut_y);
    // The depth becomes a template argument, so the choice is made once per draw and not per
    // texel: 0 is 4-bit, 1 is 8-bit, and any other value is read as 15-bit.
    switch (tex.depth) {
        case 0:
            textured_rect_rows<0>(t, x, y, r, u0, v0, tex);
            break;
        case 1:
            textured_rect_rows<1>(t, x, y, r, u0, v0, tex);
            break;
        default:
            textured_rect_rows<2>(t, x, y, r, u0, v0, tex);
            break;
    }
}

// Maps each visible surface pixel back to a texel, so stretching leaves no gaps. The size test at
// the top also protects the divisions by w and h.
void raster_textured_rect_scaled(const SwTarget& t, int x, int y, int w, int h, int u0, int v0, int u1, int v1,
                                 int clut_x, int clut_y, int tpage) {
    if (w <= 0 || h <= 0) return;
    RectRange r;
    if (!rect_range(t, x, y, w, h, r)) return;
    const int mr = g_mod_r, mg = g_mod_g, mb = g_mod_b, raw = g_raw_texture;
    // 64-bit so that the products with i and j below are formed without int overflow.
    const int64_t du = u1 - u0, dv = v1 - v0;
    if (g_texture_filter) {
        const float off = bilinear_offset(t.scale);
        for (int i = r.i0; i <= r.i1; ++i) {
            const float v = static_cast<float>(i) * static_cast<float>(dv) / static_cast<float>(h) +
                            static_cast<float>(v0) + off;
            for (int j = r.j0; j <= r.j1; ++j) {
                const float u = static_cast<float>(j) * static_cast<float>(du) / static_cast<float>(w) +
                                static_cast<float>(u0) + off;
                put_textured_unchecked(t, x + j, y + i, texel_fetch_bilinear(u, v, tpage, clut_x, clut_y), mr, mg, mb,
                                       raw);
            }
        }
        return;
    }
    for (int i = r.i0; i <= r.i1; ++i) {
        const int v = static_cast<int>((v0 + (i * dv) / h) & 0xFF);
        for (int j = r.j0; j <= r.j1; ++j) {
            // With u0 = 10, u1 = 0 and w = 20, column 10 gives 10 + (-100 / 20) = 5. Each texel is
            // fetched just before its pixel is written, so a sprite that overlaps its own texture
            // sees the earlier writes.
            const int u = static_cast<int>((u0 + (j * du) / w) & 0xFF);
            put_textured_unchecked(t, x + j, y + i, texel_fetch(u, v, tpage, clut_x, clut_y), mr, mg, mb, raw);
        }
    }
}

inline void line_point(int x, int y, uint16_t colour) {
    // VRAM is 1024 x 512 and the write is unchecked, so both the surface bounds and the draw area
    // are tested here.
    if (x >= 0 && x <= 1023 && y >= 0 && y <= 511 && x >= g_clip_x1 && x <= g_clip_x2 && y >= g_clip_y1 &&
        y <= g_clip_y2)
        put_pixel_unchecked(vram_target(), x, y, colour);
    // Sent on whether or not the VRAM test passed: the other surfaces do not depend on it.
    if (g_hr) hr_put_block_opaque(x, y, colour);
    if (g_wide_cur) wide_put_block_opaque(x, y, colour);
}

// Bresenham walk visiting both end points; visit(k, x, y) for the k-th point.
template <class Visit>
void walk_line(int x0, int y0, int x1, int y1, Visit&& visit) {
    // The walk takes max(dx, dy) steps, which makes k usable as an interpolation index. From (0,
    // 0) to (3, 1) it visits (0, 0), (1, 0), (2, 1), (3, 1).
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx - dy;
    int x = x0, y = y0;
    for (int k = 0;; ++k) {
        visit(k, x, y);
        // Tested after the visit and before the step, so the end point is drawn and a zero-length
        // line stops after one visit.
        if (x == x1 && y == y1) break;
        // Both tests must see the error as it was before either update, hence the copy.
        const int e2 = 2 * err;
        if (e2 >= -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}
}  // namespace

// At scale 2, native point (3, 5) covers columns 6 to 7 and rows 10 to 11. The caller passes
// points it has not clipped, so the checked put_pixel is used.
void swr::hr_put_block_opaque(int x, int y, uint16_t colour) {
    const int s = g_scale;
    if (s <= 0 || !g_hr) return;
    const SwTarget t = hires_target();
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j) put_pixel(t, x * s + j, y * s + i, colour);
}

void sw_draw_flat_rect(int x, int y, int w, int h, uint16_t colour) {
    raster_flat_rect(vram_target(), x, y, w, h, colour);
    if (g_hr) {
        const int s = g_scale;
        raster_flat_rect(hires_target(), x * s, y * s, w * s, h * s, colour);
    }
    if (g_wide_cur) {
        int wx, ww;
        // wx and ww come back in surface pixels already, so only the rows are multiplied by the
        // scale.
        wide_rect_columns(x, w, true, &wx, &ww);
        raster_flat_rect(wide_target(), wx, y * g_scale, ww, h * g_scale, colour);
    }
}

void sw_draw_textured_rect(int x, int y, int w, int h, int u0, int v0, int clut_x, int clut_y, int tpage) {
    // Set before the first draw because all the surfaces below share the same texel range.
    if (g_texture_filter) sw_rect_uv_limits(u0, v0, u0 + w, v0 + h);
    raster_textured_rect(vram_target(), x, y, w, h, u0, v0, clut_x, clut_y, tpage);
    if (g_hr) {
        const int s = g_scale;
        raster_textured_rect(hires_target(), x * s, y * s, w * s, h * s, u0, v0, clut_x, clut_y, tpage);
    }
    if (g_wide_cur) {
        const int s = g_scale;
        int wx, ww;
        // When true, ww need not be w * s, so the texture is stretched across it. With w = 16,
        // scale 2 and ww = 40, column 20 samples u0 + 8, where stepping one texel per two columns
        // would give u0 + 10.
        if (wide_rect_columns(x, w, false, &wx, &ww))
            raster_textured_rect_scaled(wide_target(), wx, y * s, ww, h * s, u0, v0, u0 + w, v0 + h, clut_x, clut_y,
                                        tpage);
        else
            raster_textured_rect(wide_target(), wx, y * s, ww, h * s, u0, v0, clut_x, clut_y, tpage);
    }
}

void sw_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int clut_x, int clut_y,
                                  int tpage) {
    if (w <= 0 || h <= 0) return;
    if (g_texture_filter) sw_rect_uv_limits(u0, v0, u1, v1);
    raster_textured_rect_scaled(vram_target(), x, y, w, h, u0, v0, u1, v1, clut_x, clut_y, tpage);
    if (g_hr) {
        const int s = g_scale;
        // Scaling the size but not the texture range spreads the same texels over s times as many
        // pixels each way.
        raster_textured_rect_scaled(hires_target(), x * s, y * s, w * s, h * s, u0, v0, u1, v1, clut_x, clut_y, tpage);
    }
    if (g_wide_cur) {
        const int s = g_scale;
        int wx, ww;
        wide_rect_columns(x, w, false, &wx, &ww);
        raster_textured_rect_scaled(wide_target(), wx, y * s, ww, h * s, u0, v0, u1, v1, clut_x, clut_y, tpage);
    }
}

void sw_wide_emit_tile(int first_row, int x, int y, int u0, int v0, int clut_x, int clut_y, int tpage, uint32_t colour,
                       int semi_enabled, int semi_mode, int raw) {
    if (!g_wide_cur) return;
    // The colour has red in its lowest byte. Dropping three bits per channel turns 0x80 into 16,
    // the factor that leaves a texel unchanged.
    g_mod_r = static_cast<uint8_t>((colour >> 3) & 0x1F);
    g_mod_g = static_cast<uint8_t>((colour >> 11) & 0x1F);
    g_mod_b = static_cast<uint8_t>((colour >> 19) & 0x1F);
    g_raw_texture = raw != 0;
    g_semi_trans_enabled = semi_enabled != 0;
    g_semi_trans_mode = semi_mode & 3;
    const int s = g_scale;
    // Built by hand so that the clip spans the full surface width and 240 native rows, whatever
    // the current draw area is.
    const SwTarget t{g_wide_cur, s * g_wide_w, 512 * s, s, 0, s * first_row, s * g_wide_w - 1,
                     s * (first_row + 240) - 1};
    // The offsets are summed in native pixels and then scaled, so the tile stays aligned to whole
    // native pixels.
    raster_textured_rect(t, s * (x + g_wide_off + g_view_shift - g_wide_cur_base), s * y, 16 * s, 16 * s, u0, v0,
                         clut_x, clut_y, tpage);
}

void sw_draw_line(int x0, int y0, int x1, int y1, uint16_t colour) {
    walk_line(x0, y0, x1, y1, [&](int, int x, int y) { line_point(x, y, colour); });
}

void sw_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1) {
    // n equals the index of the walk's last point, so that point gets exactly c1. The minimum of 1
    // avoids dividing by zero when both ends coincide.
    const int n = std::max(std::max(std::abs(x1 - x0), std::abs(y1 - y0)), 1);
    const int r0 = c0 & 31, g0 = (c0 >> 5) & 31, b0 = (c0 >> 10) & 31;
    const int dr = (c1 & 31) - r0, dg = ((c1 >> 5) & 31) - g0, db = ((c1 >> 10) & 31) - b0;
    walk_line(x0, y0, x1, y1, [&](int k, int x, int y) {
        // Division truncates toward zero. Over n = 10, red going from 31 to 0 is 31 - 15 = 16 at k
        // = 5. Each channel stays between its two end values, so none spills into its neighbour
        // when packed.
        const int r = r0 + (k * dr) / n, g = g0 + (k * dg) / n, b = b0 + (k * db) / n;
        line_point(x, y, static_cast<uint16_t>(r | g << 5 | b << 10));
    });
}
