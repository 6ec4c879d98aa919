// Bilinear texel fetch and the texel bounds it is clamped to.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gpu/sw_internal.h"

namespace swr {
namespace {
// Blends up to four texels into one filtered colour and holds their coordinates inside bounds, so
// the filter does not pick up texels beside the part of the page being drawn. sw_tri_uv_limits or
// sw_rect_uv_limits stores those bounds in g_uv_lim as u low, v low, u high, v high.
// texel_fetch_bilinear reads them back, so they must be set before a primitive's first fetch.
inline int clamp_to(int c, int lo, int hi) { return c < lo ? lo : std::min(c, hi); }

// Final step of a texel bound: a range crossing a 256 boundary is the page.
inline void finish_bounds(int lo, int hi, int& out_lo, int& out_hi) {
    // XOR keeps the bits that differ: 300..310 stays within one page and becomes 44..54, while 250
    // ^ 260 is 510 and opens 0..255.
    if ((lo ^ hi) < 256) {
        out_lo = lo & 0xFF;
        out_hi = hi & 0xFF;
    } else {
        out_lo = 0;
        out_hi = 255;
    }
}

// The end coordinate b is exclusive, so 0 to 16 gives 0..15 and the mirrored 16 to 0 gives 1..16.
// Equal ends keep their one texel.
void rect_axis(int a, int b, int& out_lo, int& out_hi) {
    int lo = std::min(a, b), hi = std::max(a, b);
    const int d = b - a;
    if (d > 0) --hi;
    if (d < 0 && hi > lo) ++lo;
    finish_bounds(lo, hi, out_lo, out_hi);
}

void tri_axis(const int* x, const int* y, const int* c, int32_t area, int& out_lo, int& out_hi) {
    int lo = std::min({c[0], c[1], c[2]}), hi = std::max({c[0], c[1], c[2]});
    // nx and ny are the slopes of c along screen x and y, multiplied by area. The range is trimmed
    // only when c varies along exactly one of them; other mappings and perspective draws keep the
    // full vertex range.
    if (!g_perspective_valid) {
        const int32_t nx = c[0] * (y[1] - y[2]) + c[1] * (y[2] - y[0]) + c[2] * (y[0] - y[1]);
        const int32_t ny = c[0] * (x[2] - x[1]) + c[1] * (x[0] - x[2]) + c[2] * (x[1] - x[0]);
        int32_t g;
        if (nx == 0)
            g = ny;
        else if (ny != 0)
            g = 0;
        else
            g = nx;
        // A negative area reverses the sign of both products, so it is undone here without
        // dividing.
        if (area < 0) g = -g;
        if (area == 0) g = 0;
        if (g > 0 && hi > lo) --hi;
        if (g < 0 && hi > lo) ++lo;
    }
    finish_bounds(lo, hi, out_lo, out_hi);
}
}  // namespace

uint16_t texel_fetch_bilinear(float u, float v, int tpage, int clut_x, int clut_y) {
    const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
    const int fu = static_cast<int>((u - static_cast<float>(iu)) * 256.0f);
    const int fv = static_cast<int>((v - static_cast<float>(iv)) * 256.0f);
    int bu = iu & 0xFF, bv = iv & 0xFF;
    // Texel centres lie at fraction 128: below it the blend partner is the previous texel,
    // otherwise the next.
    int nu = (iu + (fu < 128 ? -1 : 1)) & 0xFF, nv = (iv + (fv < 128 ? -1 : 1)) & 0xFF;
    if (!(g_tw_mask_x | g_tw_mask_y)) {
        bu = clamp_to(bu, g_uv_lim[0], g_uv_lim[2]);
        nu = clamp_to(nu, g_uv_lim[0], g_uv_lim[2]);
        bv = clamp_to(bv, g_uv_lim[1], g_uv_lim[3]);
        nv = clamp_to(nv, g_uv_lim[1], g_uv_lim[3]);
    }
    const uint16_t base = texel_fetch(bu, bv, tpage, clut_x, clut_y);
    // Past this point base weighs at least 128 * 128, so total cannot be zero in the divisions
    // below.
    if (base == 0) return 0;
    const uint16_t texels[4] = {base, texel_fetch(nu, bv, tpage, clut_x, clut_y),
                                texel_fetch(bu, nv, tpage, clut_x, clut_y), texel_fetch(nu, nv, tpage, clut_x, clut_y)};
    // A fraction of 192 gives a distance of 64, so base gets 192/256 along that axis and its
    // neighbour 64/256.
    const int gu = std::abs(fu - 128), gv = std::abs(fv - 128);
    const int weights[4] = {(256 - gu) * (256 - gv), gu * (256 - gv), (256 - gu) * gv, gu * gv};
    int total = 0, semi = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        // Zero texels stay out of total as well, so they do not darken the edge of a shape.
        if (texels[i] == 0) continue;
        const int w = weights[i];
        total += w;
        if (texels[i] & 0x8000) semi += w;
        r += w * (texels[i] & 31);
        g += w * ((texels[i] >> 5) & 31);
        b += w * ((texels[i] >> 10) & 31);
    }
    uint16_t out = static_cast<uint16_t>((r / total) | (g / total) << 5 | (b / total) << 10);
    if (2 * semi >= total) out |= 0x8000;
    return out;
}

// tri_axis reads g_perspective_valid, so this must run before the flag is cleared at the end of
// the triangle.
void sw_tri_uv_limits(const int x[3], const int y[3], const int u[3], const int v[3]) {
    const int32_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    tri_axis(x, y, u, area, g_uv_lim[0], g_uv_lim[2]);
    tri_axis(x, y, v, area, g_uv_lim[1], g_uv_lim[3]);
}

void sw_rect_uv_limits(int u0, int v0, int u1, int v1) {
    rect_axis(u0, u1, g_uv_lim[0], g_uv_lim[2]);
    rect_axis(v0, v1, g_uv_lim[1], g_uv_lim[3]);
}
}  // namespace swr
