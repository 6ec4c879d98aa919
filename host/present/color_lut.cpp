// The display colour lookup table: each 15-bit console colour mapped to the
// 24-bit colour that an sRGB (or Display P3) monitor must show to look like a
// chosen kind of screen, by modelling the screen's primaries, gamma, gain and
// black level and converting through CIE XYZ.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "host/present/color_lut.h"

// Builds and serves a table with three bytes for each 15-bit colour. color_lut_create either
// widens the bits directly or runs each colour through a screen model: a gamma curve to linear
// light, one matrix from screen to monitor primaries, then encode() for black level and output
// curve. The caller owns the table and releases it with color_lut_destroy; lookups only read it.
struct ColorLut {
    uint8_t rgb[32768 * 3];
    uint8_t passthrough;
};
// 32768 * 3 + 1: the table has no padding.
static_assert(sizeof(ColorLut) == 98305);

namespace {

struct Mat3 {
    double m[3][3];
};

Mat3 mul(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

Mat3 inverse(const Mat3& a) {
    const double(&m)[3][3] = a.m;
    // The inverse is the adjugate divided by this determinant, so the matrix must not be singular;
    // three primaries on one line would make it so.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat3 r{};
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

// RGB-to-XYZ of three primaries (x, y) against a white (x, y).
Mat3 rgb_to_xyz(const double prim[3][2], double xw, double yw) {
    Mat3 p{};
    for (int i = 0; i < 3; ++i) {
        const double x = prim[i][0], y = prim[i][1];
        // Column i is the XYZ of primary i, scaled to Y = 1. This needs a nonzero y.
        p.m[0][i] = x / y;
        p.m[1][i] = 1.0;
        p.m[2][i] = (1.0 - x - y) / y;
    }
    const double w[3] = {xw / yw, 1.0, (1.0 - xw - yw) / yw};
    const Mat3 inv = inverse(p);
    double s[3];
    // Solves for the amount of each primary that adds up to the white point, so that RGB (1, 1, 1)
    // lands exactly on white once the columns are scaled.
    for (int i = 0; i < 3; ++i) s[i] = inv.m[i][0] * w[0] + inv.m[i][1] * w[1] + inv.m[i][2] * w[2];
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 3; ++i) p.m[r][i] *= s[i];
    return p;
}

struct ScreenModel {
    double primaries[3][2];
    double gamma, gain, black;
};

ScreenModel screen_model(int kind, double strength) {
    ScreenModel s{};
    const double consumer[3][2] = {{0.63, 0.34}, {0.31, 0.595}, {0.155, 0.07}};
    const double trinitron[3][2] = {{0.625, 0.34}, {0.28, 0.595}, {0.155, 0.07}};
    if (kind == 3) {
        std::memcpy(s.primaries, trinitron, sizeof trinitron);
        s.gamma = 2.35;
        s.gain = 0.95;
        s.black = 0.002;
    } else {
        std::memcpy(s.primaries, consumer, sizeof consumer);
        // A negative strength asks for the default. Kind 2 then uses 0.25, for a gamma of 2.4 +
        // 0.4 * 0.25 = 2.5; strengths above 1 count as 1.
        const double st = strength < 0.0 ? (kind == 2 ? 0.25 : 0.0) : strength;
        s.gamma = 2.4 + 0.4 * std::fmin(1.0, st);
        s.gain = kind == 2 ? 0.9 : 0.92;
        s.black = kind == 2 ? 0.012 : 0.004;
    }
    return s;
}

uint8_t encode(double v, double black) {
    // Colours outside the monitor's gamut arrive below 0 or above 1 and are clipped here, before
    // the black level is added.
    v = v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
    v = black + (1.0 - black) * v;
    // The sRGB transfer curve, which Display P3 shares. An input of 0 with black 0.002 gives
    // 0.02584, stored as 7 rather than 0.
    const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    if (e < 0.0) return 0;
    return (uint8_t)(int)(std::fmin(1.0, e) * 255.0 + 0.5);
}

}  // namespace

int screen_kind_from_name(const char* name, int* kind) {
    if (!name || !kind) return 0;
    // The position is the kind number that color_lut_create and screen_model test, so the order
    // must not change.
    static const char* const names[4] = {"raw", "crt", "composite", "trinitron"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, names[i]) == 0) {
            *kind = i;
            return 1;
        }
    return 0;
}

ColorLut* color_lut_create(const ColorLutParams* params) {
    ColorLut* t = new (std::nothrow) ColorLut;
    if (!t) return nullptr;
    if (!params || params->kind == 0) {
        for (int c = 0; c < 32768; ++c) {
            const int comp[3] = {c & 31, (c >> 5) & 31, (c >> 10) & 31};
            // Repeating the top bits in the low ones reaches the full range: 31 becomes 255, where
            // a plain shift would stop at 248.
            for (int i = 0; i < 3; ++i) t->rgb[c * 3 + i] = (uint8_t)((comp[i] << 3) | (comp[i] >> 2));
        }
        t->passthrough = 1;
        return t;
    }
    const ScreenModel model = screen_model(params->kind, params->strength);
    const double wx = 0.3127, wy = 0.329;
    const double srgb[3][2] = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
    const double p3[3][2] = {{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}};
    const Mat3 screen = rgb_to_xyz(model.primaries, wx, wy);
    const Mat3 out = rgb_to_xyz(params->wide_gamut == 1 ? p3 : srgb, wx, wy);
    // Read from right to left: screen RGB to XYZ, then XYZ to monitor RGB. Both sides use the same
    // white, so greys stay neutral.
    const Mat3 m = mul(inverse(out), screen);

    // A channel has just 32 levels, so the costly pow runs 32 times instead of once per table
    // entry. Level 31 yields the gain itself.
    double lin[32];
    for (int v = 0; v < 32; ++v) lin[v] = std::fmin(1.0, model.gain * std::pow(v / 31.0, model.gamma));
    for (int c = 0; c < 32768; ++c) {
        const double in[3] = {lin[c & 31], lin[(c >> 5) & 31], lin[(c >> 10) & 31]};
        for (int i = 0; i < 3; ++i) {
            const double v = m.m[i][0] * in[0] + m.m[i][1] * in[1] + m.m[i][2] * in[2];
            t->rgb[c * 3 + i] = encode(v, model.black);
        }
    }
    t->passthrough = 0;
    return t;
}

void color_lut_destroy(ColorLut* table) { delete table; }

int color_lut_is_passthrough(const ColorLut* table) { return table ? table->passthrough : 0; }

void color_lut_map555(const ColorLut* table, uint16_t colour, uint8_t* r, uint8_t* g, uint8_t* b) {
    // The mask drops bit 15, which keeps the index inside the table. Unlike
    // color_lut_is_passthrough, this needs a non-null table.
    const uint8_t* e = table->rgb + (size_t)(colour & 0x7FFF) * 3;
    *r = e[0];
    *g = e[1];
    *b = e[2];
}
