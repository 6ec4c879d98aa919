// A one-pixel-at-a-time reference for the batched textured spans, and a
// fixture that draws random textured, shaded-textured and perspective
// triangles and sprites through the rasteriser and the reference and
// compares every pixel of VRAM and the hi-res surface.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/gpu/raster/raster_util.h"

namespace {

// Drawing state of one case, applied to the rasteriser and used by the reference.
struct State {
    // Left, top, right, bottom in native VRAM pixels, with the right column and bottom row inside
    // the area. On a scaled surface the last column becomes clip[2] * s + s - 1.
    int clip[4];
    int semi, mode, mask_set, mask_check;
    // Window mask and offset count in steps of eight texels, 0 to 31 each; a mask of 0 leaves the
    // coordinate as it is.
    int tw_mask_x, tw_mask_y, tw_off_x, tw_off_y;
    int mr, mg, mb, raw;  // modulation after the >> 3 of the setter
};

// A view of a pixel buffer that it does not own, so the vector behind px must outlive it and keep
// its size. w and h are already multiplied by scale, while clip and sprite coordinates are not.
struct Surface {
    uint16_t* px;
    int w, h, scale;
};

// Modulates one 5-bit channel; a factor of 16 leaves it unchanged. Larger factors brighten: 31 *
// 31 >> 4 is 60, which the clamp brings back to 31 so it cannot spill into the next channel.
int mod5(int c, int m) { return std::min((c * m) >> 4, 31); }

// Blends each 5-bit channel alone and returns a word with bit 15 clear, whatever bit 15 the inputs
// had; ref_put adds the mask bit afterwards. Mode 3 divides the front before adding, so 4 and 9
// give 4 + 2 = 6.
uint16_t ref_blend(uint16_t back, uint16_t front, int mode) {
    const int b[3] = {back & 31, (back >> 5) & 31, (back >> 10) & 31};
    const int f[3] = {front & 31, (front >> 5) & 31, (front >> 10) & 31};
    int o[3];
    for (int i = 0; i < 3; ++i) {
        switch (mode) {
            case 0: o[i] = (b[i] + f[i]) / 2; break;
            case 1: o[i] = std::min(b[i] + f[i], 31); break;
            case 2: o[i] = std::max(b[i] - f[i], 0); break;
            default: o[i] = std::min(b[i] + f[i] / 4, 31); break;
        }
    }
    return static_cast<uint16_t>(o[0] | o[1] << 5 | o[2] << 10);
}

// Nearest-texel fetch. Coordinates wrap at 256 first, then the texture window applies, then the
// page and depth choose the word.
uint16_t ref_texel(const uint16_t* vram, const State& s, int u, int v, int tpage, int clut_x, int clut_y) {
    u &= 0xFF;
    v &= 0xFF;
    // Masked bits are replaced by the offset's bits. Mask 3 with offset 1 turns u = 0x17 into 0x07
    // | 0x08 = 0x0F. The result stays within 0 to 255.
    u = (u & ~(s.tw_mask_x * 8)) | ((s.tw_off_x & s.tw_mask_x) * 8);
    v = (v & ~(s.tw_mask_y * 8)) | ((s.tw_off_y & s.tw_mask_y) * 8);
    const int y = (v + ((tpage & 0x10) ? 256 : 0)) % 512;
    const int xbase = (tpage & 0xF) * 64;
    const int depth = (tpage >> 7) & 3;
    // Four texels share a word, lowest bits first: u = 6 reads bits 8 to 11 of word 1. The column
    // wraps at 1024 within the same row, for the page (960 + 100 becomes 36) as for the CLUT.
    if (depth == 0) {
        const uint16_t w = vram[y * 1024 + (xbase + u / 4) % 1024];
        return vram[(clut_y % 512) * 1024 + (clut_x + ((w >> (4 * (u % 4))) & 0xF)) % 1024];
    }
    if (depth == 1) {
        const uint16_t w = vram[y * 1024 + (xbase + u / 2) % 1024];
        return vram[(clut_y % 512) * 1024 + (clut_x + ((w >> (8 * (u % 2))) & 0xFF)) % 1024];
    }
    // Depths 2 and 3 both read the colour directly, and random_tpage rolls both.
    return vram[y * 1024 + (xbase + u) % 1024];
}

// The one place where the reference writes a pixel, shared by triangles and sprites. r, g and b
// are 5-bit factors and are ignored when raw is set.
void ref_put(const Surface& t, const State& s, int x, int y, uint16_t texel, int r, int g, int b, bool raw) {
    // Transparency is judged on the fetched word, before modulation. A texel that modulation
    // darkens to black is still drawn, and 0x8000 counts as opaque black.
    if (texel == 0) return;
    uint16_t& p = t.px[y * t.w + x];
    if (s.mask_check && (p & 0x8000)) return;
    uint16_t c = raw ? static_cast<uint16_t>(texel & 0x7FFF)
                     : static_cast<uint16_t>(mod5(texel & 31, r) | mod5((texel >> 5) & 31, g) << 5 |
                                             mod5((texel >> 10) & 31, b) << 10);
    // Only texels with bit 15 blend, and they blend with the pixel as it was before this write,
    // after modulation.
    if (s.semi && (texel & 0x8000)) c = ref_blend(p, c, s.mode);
    // Bit 15 comes from the texel or the mask setting, never from the old pixel.
    p = static_cast<uint16_t>(c | (texel & 0x8000) | (s.mask_set ? 0x8000 : 0));
}

// Column of an edge on row y: 32.32 fixed point as the rasteriser walks it.
int64_t edge_pos(int xa, int ya, int xb, int yb, int y) {
    // Must be above zero, as it divides below. ref_triangle ensures this by returning on zero
    // height and by picking the short edge that spans the row.
    const int64_t d = yb - ya;
    // The bias rounds the step away from zero, since the division truncates. From x 0 to 1 over 3
    // rows, (2^32 + 2) / 3 gives 1431655766 instead of 1431655765.
    const int64_t bias = xb > xa ? d - 1 : (xb < xa ? -(d - 1) : 0);
    const int64_t step = (static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(xb - xa)) << 32) + bias) / d;
    // Adding just under one pixel makes the later >> 32 round up: a whole column stays put, and a
    // third of a pixel past it moves to the next. The 0x800 left out absorbs the excess of the
    // rounded step, less than one unit per row. The shift goes through uint64_t because xa can be
    // negative.
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(xa)) << 32) + 0xFFFFF800LL +
           step * (y - ya);
}

// Vertices are in native coordinates; ref_triangle takes the scaled positions separately. Colours
// are rolled as 8-bit values and must be reduced to 5 bits before the reference sees them. raw
// counts only for shaded triangles, q only for perspective ones.
struct Tri {
    int x[3], y[3], u[3], v[3];
    int r[3], g[3], b[3];
    bool shaded, persp;
    float q[3];
    int tpage, clut_x, clut_y, raw;
};

// One triangle onto a surface, one pixel at a time.
void ref_triangle(const Surface& t, const uint16_t* tex_vram, const State& s, const Tri& tri, const int* xs,
                  const int* ys) {
    // Top, middle and bottom vertex; ties keep the rasteriser's choice.
    const int a0 = ys[1] < ys[0] ? 1 : 0, a1 = 1 - a0;
    // a0 and a1 are the upper and lower of vertices 0 and 1, and c is whichever of a0 and vertex 2
    // did not become the top. Rows 20, 10, 30 give a0 = 1, T = 1, c = 2, M = 0 and B = 2.
    const int T = ys[a0] <= ys[2] ? a0 : 2;
    const int c = T == a0 ? 2 : a0;
    const int M = ys[c] < ys[a1] ? c : a1;
    const int B = M == c ? a1 : c;
    const int h = ys[B] - ys[T];
    if (h <= 0) return;
    const int s_ = t.scale;
    // Inclusive bounds on the target surface. At scale 2 a right clip of 200 becomes 401, so both
    // hi-res columns of native column 200 are kept.
    const int cx1 = std::max(s.clip[0] * s_, 0), cx2 = std::min(s.clip[2] * s_ + s_ - 1, t.w - 1);
    const int cy1 = std::max(s.clip[1] * s_, 0), cy2 = std::min(s.clip[3] * s_ + s_ - 1, t.h - 1);
    // Per-vertex values to interpolate: u, v, r, g, b, q, q * u and q * v. The last three vary
    // linearly on screen under perspective, so dividing by the interpolated q recovers u and v.
    float at[8][3];
    for (int i = 0; i < 3; ++i) {
        at[0][i] = static_cast<float>(tri.u[i]);
        at[1][i] = static_cast<float>(tri.v[i]);
        at[2][i] = static_cast<float>(tri.r[i]);
        at[3][i] = static_cast<float>(tri.g[i]);
        at[4][i] = static_cast<float>(tri.b[i]);
        at[5][i] = tri.q[i];
        at[6][i] = tri.q[i] * at[0][i];
        at[7][i] = tri.q[i] * at[1][i];
    }
    // Shaded draws carry their own raw flag as an argument, while plain ones follow the modulation
    // state.
    const bool raw = (tri.shaded ? tri.raw : s.raw) != 0;
    // The bottom row ys[B] is left out, so triangles stacked on a shared row do not draw it twice.
    for (int y = std::max(ys[T], cy1); y <= std::min(ys[B] - 1, cy2); ++y) {
        const int xl = static_cast<int32_t>(edge_pos(xs[T], ys[T], xs[B], ys[B], y) >> 32);
        // The long edge runs from T to B; the other side is T to M above the middle vertex and M
        // to B from its row on. With a flat top the upper part has no rows, so its zero-height
        // edge is never evaluated.
        const bool upper = y < ys[M];
        const int xsh = static_cast<int32_t>(
            (upper ? edge_pos(xs[T], ys[T], xs[M], ys[M], y) : edge_pos(xs[M], ys[M], xs[B], ys[B], y)) >> 32);
        const int left = std::min(xl, xsh), right = std::max(xl, xsh);
        const float fl = static_cast<float>(y - ys[T]) / static_cast<float>(h);
        const float fs = upper ? static_cast<float>(y - ys[T]) / static_cast<float>(std::max(ys[M] - ys[T], 1))
                               : static_cast<float>(y - ys[M]) / static_cast<float>(std::max(ys[B] - ys[M], 1));
        float lv[8], dv[8];
        for (int k = 0; k < 8; ++k) {
            const float* a = at[k];
            // The surfaces are compared for exact equality, so the form of these float expressions
            // matters. Rearranging them can change the rounding and, after truncation, select
            // another texel.
            const float lng = a[T] + fl * (a[B] - a[T]);
            const float sh = upper ? a[T] + fs * (a[M] - a[T]) : a[M] + fs * (a[B] - a[M]);
            // Whichever edge lies to the left gives the start value, and the delta always runs
            // left to right.
            lv[k] = xsh < xl ? sh : lng;
            dv[k] = (xsh < xl ? lng : sh) - lv[k];
        }
        // The right column is excluded. A row whose edges meet has no pixels, so the division by
        // right - left below never sees zero.
        for (int x = std::max(left, cx1); x < std::min(right, cx2 + 1); ++x) {
            // Measured from the unclipped left edge, so moving the clip does not shift the
            // texture. f starts at 0 and stays below 1.
            const float f = static_cast<float>(x - left) / static_cast<float>(right - left);
            float u = lv[0] + f * dv[0], v = lv[1] + f * dv[1];
            if (tri.persp) {
                const float q = lv[5] + f * dv[5];
                // For q at or near zero the linear u and v from above stand, which avoids dividing
                // by it.
                if (q > 1e-12f) {
                    u = (lv[6] + f * dv[6]) / q;
                    v = (lv[7] + f * dv[7]) / q;
                }
            }
            int r = s.mr, g = s.mg, b = s.mb;
            if (tri.shaded) {
                r = std::clamp(static_cast<int>(lv[2] + f * dv[2]), 0, 31);
                g = std::clamp(static_cast<int>(lv[3] + f * dv[3]), 0, 31);
                b = std::clamp(static_cast<int>(lv[4] + f * dv[4]), 0, 31);
            }
            const uint16_t texel = ref_texel(tex_vram, s, static_cast<int>(u), static_cast<int>(v), tri.tpage,
                                             tri.clut_x, tri.clut_y);
            ref_put(t, s, x, y, texel, r, g, b, raw);
        }
    }
}

// Each texel covers a block of scale x scale pixels, without interpolation. Position and size are
// native; u and v may run past 255 and wrap in ref_texel.
void ref_sprite(const Surface& t, const uint16_t* tex_vram, const State& st, int x, int y, int w, int h, int u0,
                int v0, int clut_x, int clut_y, int tpage) {
    const int s = t.scale;
    for (int i = 0; i < h * s; ++i)
        for (int j = 0; j < w * s; ++j) {
            const int px = x * s + j, py = y * s + i;
            // Tested before the clip because the sprite may start left of or above the surface,
            // and ref_put does no bounds check.
            if (px < 0 || py < 0 || px >= t.w || py >= t.h) continue;
            if (px < st.clip[0] * s || px > st.clip[2] * s + s - 1 || py < st.clip[1] * s || py > st.clip[3] * s + s - 1)
                continue;
            // Whole division repeats texels: at scale 2, j = 0 and 1 read u0, and j = 2 and 3 read
            // u0 + 1.
            const uint16_t texel = ref_texel(tex_vram, st, u0 + j / s, v0 + i / s, tpage, clut_x, clut_y);
            ref_put(t, st, px, py, texel, st.mr, st.mg, st.mb, st.raw != 0);
        }
}

// Fixture that keeps a reference copy in step with the rasteriser. A test sets the flags below,
// then calls run, which rolls a state, draws both ways and compares after each case.
class SpanReference : public SoftwareGpu {
protected:
    // The fixed seed repeats the same cases on every run with the same standard library. All rolls
    // share this one stream, so adding or reordering a call to rnd changes every later case.
    std::mt19937 rng{20261217};
    int rnd(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // With few_words, VRAM holds a handful of dim colours with and without
    // the mask bit and the modulation is dim, so that many texels of a CLUT
    // give the same pixel words, zero among them.
    bool few_words = false;

    // With texel_runs, the triangles keep one v on every
    // vertex and move u about one texel per pixel (u of a vertex is its
    // column plus an offset, now and then one texel off), as floors and walls
    // drawn a texel per pixel do, so that whole groups of a row read texels
    // that follow each other in VRAM.
    bool texel_runs = false;

    // With texel_stretch as well, u moves a texel over two to eight pixels,
    // as a texture stretched over a floor or a beam does, so that the groups
    // of a row read a few texels that lie close together.
    bool texel_stretch = false;

    // About one word in sixteen is forced to zero, so transparent texels turn up often among the
    // opaque ones.
    void fill_vram() {
        static constexpr uint16_t kFew[] = {0x0001, 0x0002, 0x0021, 0x0421, 0x8000, 0x8001, 0x8421, 0x0C63};
        for (int i = 0; i < 1024 * 512; ++i) {
            const int kind = rnd(0, 15);
            swr::g_vram[i] = kind == 0 ? 0 : few_words ? kFew[rnd(0, 7)] : static_cast<uint16_t>(rnd(0, 0xFFFF));
        }
    }

    // Rolls a state, applies it to the rasteriser and returns the same values for the reference.
    // Any new field has to be set on both sides, or the two will draw under different rules.
    State random_state() {
        State s{};
        s.clip[0] = rnd(0, 40);
        s.clip[1] = rnd(0, 40);
        // Right is at least 200 and bottom at least 150, while left and top stay at 40 or less, so
        // the area is never empty.
        s.clip[2] = rnd(0, 3) == 0 ? 1023 : rnd(200, 400);
        s.clip[3] = rnd(0, 3) == 0 ? 511 : rnd(150, 300);
        s.semi = rnd(0, 1);
        s.mode = rnd(0, 3);
        s.mask_set = rnd(0, 3) == 0;
        s.mask_check = rnd(0, 3) == 0;
        const bool window = rnd(0, 3) == 0;
        s.tw_mask_x = window ? rnd(0, 31) : 0;
        s.tw_mask_y = window ? rnd(0, 31) : 0;
        s.tw_off_x = window ? rnd(0, 31) : 0;
        s.tw_off_y = window ? rnd(0, 31) : 0;
        const int m = rnd(0, 2);
        const int top = few_words ? 80 : 255;
        // One case in three uses 128, which becomes the neutral factor 16 after the shift.
        const int colour[3] = {m == 0 ? 128 : rnd(0, top), m == 0 ? 128 : rnd(0, top), m == 0 ? 128 : rnd(0, top)};
        s.mr = colour[0] >> 3;
        s.mg = colour[1] >> 3;
        s.mb = colour[2] >> 3;
        s.raw = rnd(0, 4) == 0;
        sw_set_draw_area(s.clip[0], s.clip[1], s.clip[2], s.clip[3]);
        sw_set_semi_transparency(s.semi, s.mode);
        sw_set_mask_bits(s.mask_set, s.mask_check);
        // Four 5-bit fields, lowest first: mask x, mask y, offset x, offset y.
        sw_set_texture_window(static_cast<uint32_t>(s.tw_mask_x | s.tw_mask_y << 5 | s.tw_off_x << 10 |
                                                    s.tw_off_y << 15));
        sw_set_color_modulation(colour[0], colour[1], colour[2], s.raw);
        return s;
    }

    // Bits 0 to 3 pick the page column, bit 4 the lower half of VRAM and bits 7 and 8 the depth.
    // Bits 5 and 6 stay 0, and the reference takes its blend mode from State.
    int random_tpage() { return rnd(0, 15) | rnd(0, 1) << 4 | rnd(0, 3) << 7; }

    // Draws `cases` random primitives at the scale and compares every pixel.
    void run(int scale, int cases, bool sprites) {
        // The scale comes first because setting it starts a new black hi-res surface, which the
        // loop below then fills.
        sw_renderer_set_scale(scale);
        ASSERT_EQ(sw_renderer_scale(), scale);
        fill_vram();
        // Copied after the fill, so both sides start equal. The copy carries over from case to
        // case, and later primitives land on and read from earlier results.
        std::vector<uint16_t> ref(swr::g_vram, swr::g_vram + 1024 * 512);
        std::vector<uint16_t> ref_hr;
        if (scale > 1) {
            // Noise unrelated to VRAM, so a hi-res blend or mask check that used the native pixel
            // by mistake would show up.
            for (int i = 0; i < swr::g_hr_w * swr::g_hr_h; ++i) swr::g_hr[i] = static_cast<uint16_t>(rnd(0, 0xFFFF));
            ref_hr.assign(swr::g_hr, swr::g_hr + swr::g_hr_w * swr::g_hr_h);
        }
        const Surface vs{ref.data(), 1024, 512, 1};
        // At scale 1 ref_hr is empty and this surface is never drawn to.
        const Surface hs{ref_hr.data(), 1024 * scale, 512 * scale, scale};
        for (int c = 0; c < cases; ++c) {
            const State s = random_state();
            if (sprites) {
                const int x = rnd(-30, 350), y = rnd(-30, 280), w = rnd(1, 120), h = rnd(1, 40);
                const int u0 = rnd(0, 255), v0 = rnd(0, 255), cx = rnd(0, 63) * 16, cy = rnd(0, 511);
                const int tpage = random_tpage();
                sw_draw_textured_rect(x, y, w, h, u0, v0, cx, cy, tpage);
                ref_sprite(vs, ref.data(), s, x, y, w, h, u0, v0, cx, cy, tpage);
                // The hi-res pass reads its texels from ref after the native pass has written it.
                // When a primitive covers its own page or CLUT the order of these two calls
                // affects the result.
                if (scale > 1) ref_sprite(hs, ref.data(), s, x, y, w, h, u0, v0, cx, cy, tpage);
            } else {
                Tri t{};
                for (int i = 0; i < 3; ++i) {
                    t.x[i] = rnd(-40, 420);
                    t.y[i] = rnd(-30, 300);
                    t.u[i] = rnd(0, 255);
                    t.v[i] = rnd(0, 255);
                    t.r[i] = rnd(0, 255);
                    t.g[i] = rnd(0, 255);
                    t.b[i] = rnd(0, 255);
                    t.q[i] = std::uniform_real_distribution<float>(0.05f, 2.0f)(rng);
                }
                if (texel_runs) {
                    const int v = rnd(0, 255), u0 = rnd(0, 255), x0 = rnd(-40, 400);
                    const int stretch = texel_stretch ? rnd(2, 8) : 1;
                    for (int i = 0; i < 3; ++i) {
                        // The cap keeps u within the page without clamping: u0 = 200 with stretch
                        // 2 allows dx up to 110, and 200 + 110 / 2 is 255.
                        const int dx = rnd(0, std::min(300, (255 - u0) * stretch));
                        t.x[i] = x0 + dx;
                        t.u[i] = std::clamp(u0 + dx / stretch + (rnd(0, 5) == 0 ? rnd(-1, 1) : 0), 0, 255);
                        t.v[i] = v;
                    }
                }
                t.shaded = rnd(0, 1);
                t.persp = rnd(0, 3) == 0;
                t.tpage = random_tpage();
                t.clut_x = rnd(0, 63) * 16;
                t.clut_y = rnd(0, 511);
                t.raw = rnd(0, 4) == 0;
                // Set right before the draw it belongs to. Affine cases do not clear it, so they
                // match only if the weights do not outlast their own triangle.
                if (t.persp) sw_set_perspective_triangle(1, t.q[0], t.q[1], t.q[2]);
                uint32_t cs[3];
                for (int i = 0; i < 3; ++i)
                    cs[i] = static_cast<uint32_t>(t.r[i] | t.g[i] << 8 | t.b[i] << 16);
                if (t.shaded)
                    sw_draw_shaded_textured_triangle(t.x[0], t.y[0], t.u[0], t.v[0], cs[0], t.x[1], t.y[1], t.u[1],
                                                     t.v[1], cs[1], t.x[2], t.y[2], t.u[2], t.v[2], cs[2], t.clut_x,
                                                     t.clut_y, t.tpage, t.raw);
                else
                    sw_draw_textured_triangle(t.x[0], t.y[0], t.u[0], t.v[0], t.x[1], t.y[1], t.u[1], t.v[1], t.x[2],
                                              t.y[2], t.u[2], t.v[2], t.clut_x, t.clut_y, t.tpage);
                // Shading colours reach the pixel as 5-bit values.
                for (int i = 0; i < 3; ++i) {
                    // Must follow the packing of cs above, because the draw call takes 8-bit
                    // colours: 200 is sent as 200 and interpolated here as 25.
                    t.r[i] >>= 3;
                    t.g[i] >>= 3;
                    t.b[i] >>= 3;
                }
                // Vertices on one line enclose no area. The reference then draws nothing, and the
                // comparison below demands the same of the rasteriser.
                const bool flat = static_cast<int64_t>(t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) ==
                                  static_cast<int64_t>(t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
                if (!flat) {
                    ref_triangle(vs, ref.data(), s, t, t.x, t.y);
                    if (scale > 1) {
                        int hx[3], hy[3];
                        for (int i = 0; i < 3; ++i) {
                            hx[i] = t.x[i] * scale;
                            hy[i] = t.y[i] * scale;
                        }
                        // Only positions are scaled, so the interpolation runs anew over the
                        // larger triangle and u moves in finer steps than at 1x.
                        ref_triangle(hs, ref.data(), s, t, hx, hy);
                    }
                }
            }
            // The whole surface is compared, which also catches writes outside the primitive. The
            // first mismatch ends the run, since later cases would inherit the difference.
            ASSERT_TRUE(std::equal(ref.begin(), ref.end(), swr::g_vram)) << "VRAM differs after case " << c;
            if (scale > 1) {
                ASSERT_TRUE(std::equal(ref_hr.begin(), ref_hr.end(), swr::g_hr)) << "hi-res differs after case " << c;
            }
        }
    }
};

}  // namespace
