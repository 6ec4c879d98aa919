// Triangle scan conversion of the software rasteriser. One fixed-point edge
// walk serves all four kinds, so a triangle covers the same pixels whatever
// it carries; the kinds differ only in how a pixel is coloured.
#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "gpu/sw_internal.h"
#include "gpu/sw_span.h"
#include "gpu/sw_span_avx2.h"

// The row body's inlining into the walk. Clang applies only the GNU spelling
// in this place to the lambda's call operator; GCC's build keeps the spelling
// its timings were taken with.
#if defined(__clang__)
#define SW_ROW_INLINE __attribute__((always_inline))
#else
#define SW_ROW_INLINE [[gnu::always_inline]]
#endif

using namespace swr;

namespace {
struct Edge {
    int64_t base;
    int64_t step;
    int ya;
};

// Edge from (xa, ya) to (xb, yb), yb > ya: 32.32 fixed point, slope magnitude
// rounded up, position biased by just under one pixel before the floor.
inline Edge make_edge(int xa, int ya, int xb, int yb) {
    const int64_t d = yb - ya;
    int64_t bias = 0;
    if (xb > xa)
        bias = d - 1;
    else if (xb < xa)
        bias = -(d - 1);
    const int64_t n = static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(xb - xa)) << 32) + bias;
    return Edge{static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(xa)) << 32) + 0xFFFFF800LL, n / d, ya};
}

inline int edge_x(const Edge& e, int y) { return static_cast<int32_t>((e.base + e.step * (y - e.ya)) >> 32); }

// Vertex order and the row being drawn, handed to the colouring kinds.
struct Order {
    int t, m, b;  // vertex indices: top, middle, bottom
    int yt, ym, yb;
    int h;
};

struct RowInfo {
    float fl;        // fraction along the long edge
    float fs;        // fraction along the current short edge
    bool upper;      // short edge is T->M
    bool short_left; // the short edge's values are the left values
    int left, right; // span ends (right excluded)
};

inline bool order_vertices(const int* ys, Order& o) {
    const int a = ys[1] < ys[0] ? 1 : 0;
    const int bp = 1 - a;
    const int t = ys[a] <= ys[2] ? a : 2;
    const int c = t == a ? 2 : a;
    const int m = ys[c] < ys[bp] ? c : bp;
    const int b = m == c ? bp : c;
    o = Order{t, m, b, ys[t], ys[m], ys[b], ys[b] - ys[t]};
    return o.h > 0;
}

// The edges and clipped rows of a triangle on a target.
struct TriWalk {
    Edge lng, up, lo;
    int y0, y1, yt, ym;
    float fh, fe_up, fe_lo;
    int cx1, cx2;
};

[[gnu::always_inline]] inline TriWalk tri_walk(const SwTarget& tg, const int* xs, const Order& o) {
    TriWalk w;
    w.lng = make_edge(xs[o.t], o.yt, xs[o.b], o.yb);
    w.up = Edge{};
    w.lo = Edge{};
    if (o.ym > o.yt) w.up = make_edge(xs[o.t], o.yt, xs[o.m], o.ym);
    if (o.yb > o.ym) w.lo = make_edge(xs[o.m], o.ym, xs[o.b], o.yb);
    w.y0 = std::max({o.yt, tg.clip_y1, 0});
    w.y1 = std::min({o.yb - 1, tg.clip_y2, tg.height - 1});
    w.yt = o.yt;
    w.ym = o.ym;
    w.fh = static_cast<float>(o.h);
    w.fe_up = static_cast<float>(std::max(o.ym - o.yt, 1));
    w.fe_lo = static_cast<float>(std::max(o.yb - o.ym, 1));
    w.cx1 = std::max(tg.clip_x1, 0);
    w.cx2 = std::min(tg.clip_x2 + 1, tg.width);
    return w;
}

// Row y of the walk: its span and the pixels to write, [xb, xe). False when
// the row has none inside the clip rectangle.
[[gnu::always_inline]] inline bool walk_row(const TriWalk& w, int y, RowInfo& r, int& xb, int& xe) {
    const int xl = edge_x(w.lng, y);
    const bool upper = y < w.ym;
    const int xs_ = upper ? edge_x(w.up, y) : edge_x(w.lo, y);
    r.left = std::min(xl, xs_);
    r.right = std::max(xl, xs_);
    xb = std::max(r.left, w.cx1);
    xe = std::min(r.right, w.cx2);
    if (xb >= xe) return false;
    r.upper = upper;
    r.short_left = xs_ < xl;
    r.fl = static_cast<float>(y - w.yt) / w.fh;
    r.fs = upper ? static_cast<float>(y - w.yt) / w.fe_up : static_cast<float>(y - w.ym) / w.fe_lo;
    return true;
}

// Walks the rows of the triangle inside the target's clip rectangle and
// calls span(y, row, x_begin, x_end) for the pixels to write: the rows of
// tri_walk and walk_row, written out in one loop (the callers' loops compile
// tighter so).
template <class Span>
[[gnu::always_inline]] inline void walk_triangle(const SwTarget& tg, const int* xs, const Order& o, Span&& span) {
    const Edge lng = make_edge(xs[o.t], o.yt, xs[o.b], o.yb);
    Edge up{}, lo{};
    if (o.ym > o.yt) up = make_edge(xs[o.t], o.yt, xs[o.m], o.ym);
    if (o.yb > o.ym) lo = make_edge(xs[o.m], o.ym, xs[o.b], o.yb);
    const int y0 = std::max({o.yt, tg.clip_y1, 0});
    const int y1 = std::min({o.yb - 1, tg.clip_y2, tg.height - 1});
    const float fh = static_cast<float>(o.h);
    const float fe_up = static_cast<float>(std::max(o.ym - o.yt, 1));
    const float fe_lo = static_cast<float>(std::max(o.yb - o.ym, 1));
    const int cx1 = std::max(tg.clip_x1, 0);
    const int cx2 = std::min(tg.clip_x2 + 1, tg.width);
    for (int y = y0; y <= y1; ++y) {
        const int xl = edge_x(lng, y);
        const bool upper = y < o.ym;
        const int xs_ = upper ? edge_x(up, y) : edge_x(lo, y);
        RowInfo r;
        r.left = std::min(xl, xs_);
        r.right = std::max(xl, xs_);
        const int xb = std::max(r.left, cx1);
        const int xe = std::min(r.right, cx2);
        if (xb >= xe) continue;
        r.upper = upper;
        r.short_left = xs_ < xl;
        r.fl = static_cast<float>(y - o.yt) / fh;
        r.fs = upper ? static_cast<float>(y - o.yt) / fe_up : static_cast<float>(y - o.ym) / fe_lo;
        span(y, r, xb, xe);
    }
}

// Left and right values of one attribute on a row.
[[gnu::always_inline]] inline void edge_values_f(const float* a, const Order& o, const RowInfo& r, float& left, float& right) {
    const float lng = a[o.t] + r.fl * (a[o.b] - a[o.t]);
    const float sh = r.upper ? a[o.t] + r.fs * (a[o.m] - a[o.t]) : a[o.m] + r.fs * (a[o.b] - a[o.m]);
    if (r.short_left) {
        left = sh;
        right = lng;
    } else {
        left = lng;
        right = sh;
    }
}

inline void edge_values_i(const int* a, const Order& o, const RowInfo& r, int& left, int& right) {
    const int lng = a[o.t] + static_cast<int>(r.fl * static_cast<float>(a[o.b] - a[o.t]));
    const int sh = r.upper ? a[o.t] + static_cast<int>(r.fs * static_cast<float>(a[o.m] - a[o.t]))
                           : a[o.m] + static_cast<int>(r.fs * static_cast<float>(a[o.b] - a[o.m]));
    if (r.short_left) {
        left = sh;
        right = lng;
    } else {
        left = lng;
        right = sh;
    }
}

inline int clamp31(int c) {
    c = c > 0 ? c : 0;
    return c < 31 ? c : 31;
}

inline float span_t(int x, const RowInfo& r) {
    return static_cast<float>(x - r.left) / static_cast<float>(r.right - r.left);
}

// Plain flat spans with AVX2 stores inline: the rows of walk_triangle.
SWR_AVX2 void flat_spans_avx2(const SwTarget& tg, const int* xs, const Order& o, const PixelCtx& c,
                              uint16_t value) {
    const __m256i v = _mm256_set1_epi16(static_cast<short>(value));
    const TriWalk walk = tri_walk(tg, xs, o);
    for (int y = walk.y0; y <= walk.y1; ++y) {
        RowInfo r;
        int xb, xe;
        if (!walk_row(walk, y, r, xb, xe)) continue;
        uint16_t* row = c.pixels + static_cast<intptr_t>(y) * c.width;
        const size_t n = static_cast<size_t>(xe - xb);
        if (n >= 16)
            avx2::fill_run16(row + xb, n, v);
        else
            fill_pixels(row + xb, n, value);
        ctx_mark(c, y, true);
    }
}

void raster_flat_triangle(const SwTarget& tg, const int* xs, const int* ys, uint16_t colour) {
    Order o;
    if (!order_vertices(ys, o)) return;
    const PixelCtx c = pixel_ctx(tg);
    const bool plain = !c.mask_check && !c.semi;
    const uint16_t value = colour | c.mask_or;
    if (plain && g_span_avx2) {
        flat_spans_avx2(tg, xs, o, c, value);
        return;
    }
    walk_triangle(tg, xs, o, [&](int y, const RowInfo&, int xb, int xe) {
        uint16_t* row = c.pixels + static_cast<intptr_t>(y) * c.width;
        bool wrote = plain;
        if (plain) {
            if (xe > xb) fill_run(row + xb, static_cast<size_t>(xe - xb), value);
        } else {
            for (int x = xb; x < xe; ++x) wrote |= ctx_put(c, row + x, colour);
        }
        ctx_mark(c, y, wrote);
    });
}

void raster_gouraud_triangle(const SwTarget& tg, const int* xs, const int* ys, const uint16_t* cs) {
    Order o;
    if (!order_vertices(ys, o)) return;
    int r5[3], g5[3], b5[3];
    for (int i = 0; i < 3; ++i) {
        r5[i] = cs[i] & 31;
        g5[i] = (cs[i] >> 5) & 31;
        b5[i] = (cs[i] >> 10) & 31;
    }
    const PixelCtx c = pixel_ctx(tg);
    walk_triangle(tg, xs, o, [&](int y, const RowInfo& r, int xb, int xe) {
        int rl, rr, gl, gr, bl, br;
        edge_values_i(r5, o, r, rl, rr);
        edge_values_i(g5, o, r, gl, gr);
        edge_values_i(b5, o, r, bl, br);
        const float dr = static_cast<float>(rr - rl), dg = static_cast<float>(gr - gl), db = static_cast<float>(br - bl);
        uint16_t* row = c.pixels + static_cast<intptr_t>(y) * c.width;
        bool wrote = false;
        for (int x = xb; x < xe; ++x) {
            const float t = span_t(x, r);
            const int cr = clamp31(rl + static_cast<int>(t * dr));
            const int cg = clamp31(gl + static_cast<int>(t * dg));
            const int cb = clamp31(bl + static_cast<int>(t * db));
            wrote |= ctx_put(c, row + x, static_cast<uint16_t>(cr | cg << 5 | cb << 10));
        }
        ctx_mark(c, y, wrote);
    });
}

struct TexParams {
    int clut_x, clut_y, tpage, raw;
    bool perspective;
    const float* q;
};

// Per-vertex attributes of a textured triangle as floats.
struct TexAttrs {
    float u[3], v[3], r[3], g[3], b[3], q[3], qu[3], qv[3];
};

// Bilinear-filtered spans: one texel per pixel through the general fetch.
template <bool Shaded, bool Persp>
void filtered_spans(const SwTarget& tg, const int* xs, const Order& o, const TexAttrs& a, const TexParams& p) {
    const PixelCtx c = pixel_ctx(tg);
    const float off = bilinear_offset(tg.scale);
    const int mr = g_mod_r, mg = g_mod_g, mb = g_mod_b;
    const bool raw = (Shaded ? p.raw : g_raw_texture) != 0;
    walk_triangle(tg, xs, o, [&](int y, const RowInfo& r, int xb, int xe) {
        float ul, ur, vl, vr, rl = 0, rr = 0, gl = 0, gr = 0, bl = 0, br = 0, ql = 0, qr = 0, qul = 0, qur = 0,
                                  qvl = 0, qvr = 0;
        edge_values_f(a.u, o, r, ul, ur);
        edge_values_f(a.v, o, r, vl, vr);
        if (Shaded) {
            edge_values_f(a.r, o, r, rl, rr);
            edge_values_f(a.g, o, r, gl, gr);
            edge_values_f(a.b, o, r, bl, br);
        }
        if (Persp) {
            edge_values_f(a.q, o, r, ql, qr);
            edge_values_f(a.qu, o, r, qul, qur);
            edge_values_f(a.qv, o, r, qvl, qvr);
        }
        const float du = ur - ul, dv = vr - vl, dr = rr - rl, dg = gr - gl, db = br - bl;
        const float dq = qr - ql, dqu = qur - qul, dqv = qvr - qvl;
        uint16_t* row = c.pixels + static_cast<intptr_t>(y) * c.width;
        bool wrote = false;
        for (int x = xb; x < xe; ++x) {
            const float t = span_t(x, r);
            float u = ul + t * du;
            float v = vl + t * dv;
            if (Persp) {
                const float q = ql + t * dq;
                if (q > 1e-12f) {
                    u = (qul + t * dqu) / q;
                    v = (qvl + t * dqv) / q;
                }
            }
            int cr = mr, cg = mg, cb = mb;
            if (Shaded) {
                cr = clamp31(static_cast<int>(rl + t * dr));
                cg = clamp31(static_cast<int>(gl + t * dg));
                cb = clamp31(static_cast<int>(bl + t * db));
            }
            const uint16_t texel = texel_fetch_bilinear(u + off, v + off, p.tpage, p.clut_x, p.clut_y);
            wrote |= ctx_put_textured(c, row + x, texel, cr, cg, cb, raw);
        }
        ctx_mark(c, y, wrote);
    });
}

// Left value and span difference of one attribute on a row.
struct SpanAttr {
    float left, delta;
};

[[gnu::always_inline]] inline SpanAttr span_attr(const float* a, const Order& o, const RowInfo& r) {
    float left, right;
    edge_values_f(a, o, r, left, right);
    return SpanAttr{left, right - left};
}

// Interpolated values of one span: its width and each attribute's left value
// and difference.
struct SpanSetup {
    float width;
    SpanAttr u, v, r, g, b, q, qu, qv;
};

// The interpolation of four pixels, d pixels right of the span's left end
// and on: the same single-precision divide, multiply and add per pixel as the
// one-pixel formula t = (x - left) / (right - left), value = left + t * delta.
// Writes the texel addresses (see TexLanes) and, when shaded, gives the
// colours as 32-bit lanes (truncated, not yet clamped).
template <int Depth, bool Shaded, bool Persp>
[[gnu::always_inline]] inline void interp4(const SpanSetup& sp, const TexLanes& tex, __m128i d, int32_t* addr,
                                           int32_t* shift, __m128i& r, __m128i& g, __m128i& b) {
    const __m128 t = _mm_div_ps(_mm_cvtepi32_ps(d), _mm_set1_ps(sp.width));
    __m128 u = _mm_add_ps(_mm_set1_ps(sp.u.left), _mm_mul_ps(t, _mm_set1_ps(sp.u.delta)));
    __m128 v = _mm_add_ps(_mm_set1_ps(sp.v.left), _mm_mul_ps(t, _mm_set1_ps(sp.v.delta)));
    if (Persp) {
        const __m128 q = _mm_add_ps(_mm_set1_ps(sp.q.left), _mm_mul_ps(t, _mm_set1_ps(sp.q.delta)));
        const __m128 pu = _mm_div_ps(_mm_add_ps(_mm_set1_ps(sp.qu.left), _mm_mul_ps(t, _mm_set1_ps(sp.qu.delta))), q);
        const __m128 pv = _mm_div_ps(_mm_add_ps(_mm_set1_ps(sp.qv.left), _mm_mul_ps(t, _mm_set1_ps(sp.qv.delta))), q);
        const __m128 use = _mm_cmpgt_ps(q, _mm_set1_ps(1e-12f));
        u = _mm_or_ps(_mm_and_ps(use, pu), _mm_andnot_ps(use, u));
        v = _mm_or_ps(_mm_and_ps(use, pv), _mm_andnot_ps(use, v));
    }
    lanes_addr4<Depth>(tex, _mm_cvttps_epi32(u), _mm_cvttps_epi32(v), addr, shift);
    if (Shaded) {
        const auto value = [&](const SpanAttr& s) {
            return _mm_cvttps_epi32(_mm_add_ps(_mm_set1_ps(s.left), _mm_mul_ps(t, _mm_set1_ps(s.delta))));
        };
        r = value(sp.r);
        g = value(sp.g);
        b = value(sp.b);
    } else {
        (void)r, (void)g, (void)b;
    }
}

// Eight 32-bit colour lanes as 16-bit lanes clamped to 0..31 (saturation to
// 16 bits keeps the clamp's result).
inline __m128i clamp31_8(__m128i lo, __m128i hi) {
    return _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(lo, hi), _mm_setzero_si128()), _mm_set1_epi16(31));
}

// Addresses and, when shaded, colours of the group of eight pixels at d;
// d moves on to the next group.
template <int Depth, bool Shaded, bool Persp>
[[gnu::always_inline]] inline void interp8(const SpanSetup& sp, const TexLanes& l, __m128i& d, int32_t* addr,
                                           int32_t* shift, __m128i& cr, __m128i& cg, __m128i& cb) {
    __m128i r0, g0, b0, r1, g1, b1;
    interp4<Depth, Shaded, Persp>(sp, l, d, addr, shift, r0, g0, b0);
    interp4<Depth, Shaded, Persp>(sp, l, _mm_add_epi32(d, _mm_set1_epi32(4)), addr + 4, shift + 4, r1, g1, b1);
    if (Shaded) {
        cr = clamp31_8(r0, r1);
        cg = clamp31_8(g0, g1);
        cb = clamp31_8(b0, b1);
    }
    d = _mm_add_epi32(d, _mm_set1_epi32(8));
}

// Textured and shaded-textured spans, specialised on the texture depth, on
// shading and on perspective. Each group of eight pixels is interpolated,
// fetched and written in registers. A span that writes where the draw reads
// (its texture page or CLUT) is drawn one pixel at a time, each texel fetched
// after the pixels before it are written.
// The draw's write rules (modulation, plain writes) are template arguments.
template <int Depth, bool Shaded, bool Persp, bool Modulate, bool Plain>
void textured_spans_as(const SwTarget& tg, const int* xs, const Order& o, const TexAttrs& a, const PixelCtx& c,
                       const TexCtx& tex, const TexWrite& w) {
    using namespace span_detail;
    const TexLanes lanes = tex_lanes<Depth>(tex);
    const int mr = g_mod_r, mg = g_mod_g, mb = g_mod_b;
    const TexReads reads = tex_reads(tex, c.pixels);
    const __m128i vmr = _mm_set1_epi16(static_cast<short>(mr)), vmg = _mm_set1_epi16(static_cast<short>(mg)),
                  vmb = _mm_set1_epi16(static_cast<short>(mb));
    const __m128i vmask_or = _mm_set1_epi16(static_cast<short>(w.mask_or));
    // The row body is inlined into the walk: the draw's constants then stay
    // in registers across the pixel stores.
    walk_triangle(tg, xs, o, [&](int y, const RowInfo& r, int xb, int xe) SW_ROW_INLINE {
        const SpanAttr su = span_attr(a.u, o, r), sv = span_attr(a.v, o, r);
        SpanAttr sr{}, sg{}, sb{}, sq{}, squ{}, sqv{};
        if (Shaded) {
            sr = span_attr(a.r, o, r);
            sg = span_attr(a.g, o, r);
            sb = span_attr(a.b, o, r);
        }
        if (Persp) {
            sq = span_attr(a.q, o, r);
            squ = span_attr(a.qu, o, r);
            sqv = span_attr(a.qv, o, r);
        }
        const SpanSetup sp{static_cast<float>(r.right - r.left), su, sv, sr, sg, sb, sq, squ, sqv};
        const TexLanes& l = lanes;
        const TexWrite& wr = w;
        const __m128i mask_or = vmask_or, mr8 = vmr, mg8 = vmg, mb8 = vmb;
        const int width = c.width;
        uint16_t* row = c.pixels + static_cast<intptr_t>(y) * width;
        const bool in_order = run_reads_itself(reads, xb, y, xe - xb);
        bool wrote = false;
        __m128i kept = _mm_set1_epi16(-1);
        __m128i d = _mm_add_epi32(_mm_set1_epi32(xb - r.left), _mm_setr_epi32(0, 1, 2, 3));
        alignas(16) int32_t addr[8], shift[8];
        __m128i cr = mr8, cg = mg8, cb = mb8;
        int x = xb;
        // Whole groups inside the span.
        if (!in_order) {
            for (const int end = xb + ((xe - xb) & ~7); x < end; x += 8) {
                interp8<Depth, Shaded, Persp>(sp, l, d, addr, shift, cr, cg, cb);
                const __m128i texels = gather8<Depth>(l, addr, shift);
                kept = _mm_and_si128(kept, write8_as<Modulate, Plain>(row + x, texels, cr, cg, cb, wr, mask_or));
            }
        }
        // The last part of a group, or every group of a span drawn in order.
        for (; x < xe; x += 8) {
            interp8<Depth, Shaded, Persp>(sp, l, d, addr, shift, cr, cg, cb);
            const int n = std::min(8, xe - x);
            if (!in_order && x + 8 <= width) {
                // Zero texels leave their pixels as they are.
                const __m128i texels = _mm_and_si128(gather8<Depth>(l, addr, shift), first_lanes(n));
                kept = _mm_and_si128(kept, write8_as<Modulate, Plain>(row + x, texels, cr, cg, cb, wr, mask_or));
                continue;
            }
            alignas(16) int16_t rs[8], gs[8], bs[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(rs), cr);
            _mm_store_si128(reinterpret_cast<__m128i*>(gs), cg);
            _mm_store_si128(reinterpret_cast<__m128i*>(bs), cb);
            for (int k = 0; k < n; ++k) {
                const uint16_t texel = lane_texel<Depth, false>(l, addr[k], shift[k]);
                wrote |= put_one(wr, row + x + k, texel, rs[k], gs[k], bs[k]);
            }
        }
        ctx_mark(c, y, wrote || _mm_movemask_epi8(kept) != 0xFFFF);
    });
}

// The attributes of a triangle's vertices in walk order, four at a time
// (u, v, r, g, then b, q, qu, qv), with the differences along its edges:
// a row's values are the same single-precision operations as edge_values_f.
struct OrderedAttrs {
    __m128 top[2], mid[2];
    __m128 top_bottom[2], top_mid[2], mid_bottom[2];
};

inline __m128 vertex_attrs(const TexAttrs& a, int i, int k) {
    return k == 0 ? _mm_setr_ps(a.u[i], a.v[i], a.r[i], a.g[i]) : _mm_setr_ps(a.b[i], a.q[i], a.qu[i], a.qv[i]);
}

inline OrderedAttrs ordered_attrs(const TexAttrs& a, const Order& o) {
    OrderedAttrs w;
    for (int k = 0; k < 2; ++k) {
        const __m128 t = vertex_attrs(a, o.t, k), m = vertex_attrs(a, o.m, k), b = vertex_attrs(a, o.b, k);
        w.top[k] = t;
        w.mid[k] = m;
        w.top_bottom[k] = _mm_sub_ps(b, t);
        w.top_mid[k] = _mm_sub_ps(m, t);
        w.mid_bottom[k] = _mm_sub_ps(b, m);
    }
    return w;
}

[[gnu::always_inline]] inline float lane(__m128 v, int i) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[i];
}

// A row's span values: u and v, and when All the other six.
template <bool All>
[[gnu::always_inline]] inline SpanSetup span_setup(const OrderedAttrs& w, const RowInfo& r) {
    SpanSetup sp{};
    sp.width = static_cast<float>(r.right - r.left);
    const __m128 fl = _mm_set1_ps(r.fl), fs = _mm_set1_ps(r.fs);
    __m128 left[2], delta[2];
    for (int k = 0; k < (All ? 2 : 1); ++k) {
        const __m128 lng = _mm_add_ps(w.top[k], _mm_mul_ps(fl, w.top_bottom[k]));
        const __m128 sh = r.upper ? _mm_add_ps(w.top[k], _mm_mul_ps(fs, w.top_mid[k]))
                                  : _mm_add_ps(w.mid[k], _mm_mul_ps(fs, w.mid_bottom[k]));
        left[k] = r.short_left ? sh : lng;
        delta[k] = _mm_sub_ps(r.short_left ? lng : sh, left[k]);
    }
    sp.u = SpanAttr{_mm_cvtss_f32(left[0]), _mm_cvtss_f32(delta[0])};
    sp.v = SpanAttr{lane(left[0], 1), lane(delta[0], 1)};
    if (All) {
        sp.r = SpanAttr{lane(left[0], 2), lane(delta[0], 2)};
        sp.g = SpanAttr{lane(left[0], 3), lane(delta[0], 3)};
        sp.b = SpanAttr{_mm_cvtss_f32(left[1]), _mm_cvtss_f32(delta[1])};
        sp.q = SpanAttr{lane(left[1], 1), lane(delta[1], 1)};
        sp.qu = SpanAttr{lane(left[1], 2), lane(delta[1], 2)};
        sp.qv = SpanAttr{lane(left[1], 3), lane(delta[1], 3)};
    }
    return sp;
}

// A span's values broadcast to eight lanes, once per row.
struct LaneAttr {
    __m256 left, delta;
};
struct SpanLanes {
    __m256 width;
    LaneAttr u, v, r, g, b;
    // For a row whose v does not change along it (FlatV): the row part of
    // every lane's address (avx2::addr8_row).
    __m256i row;
};

SWR_AVX2_INLINE LaneAttr lane_attr(const SpanAttr& a) {
    return LaneAttr{_mm256_set1_ps(a.left), _mm256_set1_ps(a.delta)};
}

template <bool Shaded>
SWR_AVX2_INLINE SpanLanes span_lanes(const SpanSetup& sp) {
    SpanLanes l;
    l.width = _mm256_set1_ps(sp.width);
    l.u = lane_attr(sp.u);
    l.v = lane_attr(sp.v);
    if (Shaded) {
        l.r = lane_attr(sp.r);
        l.g = lane_attr(sp.g);
        l.b = lane_attr(sp.b);
    }
    return l;
}

SWR_AVX2_INLINE __m256 avx2_lerp(__m256 t, const LaneAttr& s) {
    return _mm256_add_ps(s.left, _mm256_mul_ps(t, s.delta));
}

// The interpolation of eight pixels (see interp4) with AVX2, without
// perspective. FlatV: the row's v difference is zero, so every lane's v is
// the row's left value (left + t * 0 is left) and its address row is sp.row.
template <int Depth, bool Shaded, bool FlatV = false>
SWR_AVX2_INLINE void interp8_avx2(const SpanLanes& sp, const avx2::Lanes& l, __m256 d, __m256i& addr,
                                  __m256i& shift, __m256i& r, __m256i& g, __m256i& b) {
    const __m256 t = _mm256_div_ps(d, sp.width);
    const __m256 u = avx2_lerp(t, sp.u);
    if constexpr (FlatV)
        addr = avx2::addr8_at_row<Depth>(l, _mm256_cvttps_epi32(u), sp.row, shift);
    else
        addr = avx2::addr8<Depth>(l, _mm256_cvttps_epi32(u), _mm256_cvttps_epi32(avx2_lerp(t, sp.v)), shift);
    if (Shaded) {
        r = _mm256_cvttps_epi32(avx2_lerp(t, sp.r));
        g = _mm256_cvttps_epi32(avx2_lerp(t, sp.g));
        b = _mm256_cvttps_epi32(avx2_lerp(t, sp.b));
    } else {
        (void)r, (void)g, (void)b;
    }
}

// Addresses and colours of sixteen pixels (lanes 0..7 in the first of each
// pair); the colours are the draw's modulation when not shaded.
struct Group16 {
    __m256i addr[2], shift[2];
    __m256i r, g, b;
};

// Addresses and, when shaded, colours of the sixteen pixels at d; d moves on
// to the next group.
template <int Depth, bool Shaded, bool FlatV = false>
SWR_AVX2_INLINE void interp16(const SpanLanes& sp, const avx2::Lanes& l, __m256& d, Group16& gr) {
    __m256i r0, g0, b0, r1, g1, b1;
    interp8_avx2<Depth, Shaded, FlatV>(sp, l, d, gr.addr[0], gr.shift[0], r0, g0, b0);
    interp8_avx2<Depth, Shaded, FlatV>(sp, l, _mm256_add_ps(d, _mm256_set1_ps(8.0f)), gr.addr[1], gr.shift[1],
                                       r1, g1, b1);
    if (Shaded) {
        gr.r = avx2::clamp31_16(r0, r1);
        gr.g = avx2::clamp31_16(g0, g1);
        gr.b = avx2::clamp31_16(b0, b1);
    }
    d = _mm256_add_ps(d, _mm256_set1_ps(16.0f));
}

// interp16 for a last group of at most eight pixels: only lanes 0..7 are
// interpolated, and lanes 8..15 repeat them (they are not written).
template <int Depth, bool Shaded, bool FlatV = false>
SWR_AVX2_INLINE void interp16_first8(const SpanLanes& sp, const avx2::Lanes& l, __m256& d, Group16& gr) {
    __m256i r0, g0, b0;
    interp8_avx2<Depth, Shaded, FlatV>(sp, l, d, gr.addr[0], gr.shift[0], r0, g0, b0);
    gr.addr[1] = gr.addr[0];
    gr.shift[1] = gr.shift[0];
    if (Shaded) {
        gr.r = avx2::clamp31_16(r0, r0);
        gr.g = avx2::clamp31_16(g0, g0);
        gr.b = avx2::clamp31_16(b0, b0);
    }
    d = _mm256_add_ps(d, _mm256_set1_ps(16.0f));
}

// The bytes at eight VRAM byte addresses, in bytes 0..7.
SWR_AVX2_INLINE __m128i vram_bytes8(const uint8_t* bytes, int32_t* a) {
    asm("" : "+m"(*reinterpret_cast<int32_t(*)[8]>(a)));
    __m128i t = _mm_cvtsi32_si128(bytes[a[0]]);
    t = _mm_insert_epi8(t, (bytes[a[1]]), 1);
    t = _mm_insert_epi8(t, (bytes[a[2]]), 2);
    t = _mm_insert_epi8(t, (bytes[a[3]]), 3);
    t = _mm_insert_epi8(t, (bytes[a[4]]), 4);
    t = _mm_insert_epi8(t, (bytes[a[5]]), 5);
    t = _mm_insert_epi8(t, (bytes[a[6]]), 6);
    t = _mm_insert_epi8(t, (bytes[a[7]]), 7);
    return t;
}

// The bytes at sixteen VRAM byte addresses: the first eight as vram_bytes8
// reads them, then the rest.
SWR_AVX2_INLINE __m128i vram_bytes16(const uint8_t* bytes, int32_t* a) {
    asm("" : "+m"(*reinterpret_cast<int32_t(*)[16]>(a)));
    __m128i t = vram_bytes8(bytes, a);
    t = _mm_insert_epi8(t, (bytes[a[8]]), 8);
    t = _mm_insert_epi8(t, (bytes[a[9]]), 9);
    t = _mm_insert_epi8(t, (bytes[a[10]]), 10);
    t = _mm_insert_epi8(t, (bytes[a[11]]), 11);
    t = _mm_insert_epi8(t, (bytes[a[12]]), 12);
    t = _mm_insert_epi8(t, (bytes[a[13]]), 13);
    t = _mm_insert_epi8(t, (bytes[a[14]]), 14);
    t = _mm_insert_epi8(t, (bytes[a[15]]), 15);
    return t;
}

// The CLUT entries of eight 8-bit texels that follow each other in VRAM
// from p: the index bytes read at fixed offsets.
SWR_AVX2_INLINE __m128i clut_run8(const uint16_t* clut, const uint8_t* p) {
    __m128i t = _mm_cvtsi32_si128(clut[p[0]]);
    t = _mm_insert_epi16(t, (clut[p[1]]), 1);
    t = _mm_insert_epi16(t, (clut[p[2]]), 2);
    t = _mm_insert_epi16(t, (clut[p[3]]), 3);
    t = _mm_insert_epi16(t, (clut[p[4]]), 4);
    t = _mm_insert_epi16(t, (clut[p[5]]), 5);
    t = _mm_insert_epi16(t, (clut[p[6]]), 6);
    t = _mm_insert_epi16(t, (clut[p[7]]), 7);
    return t;
}

// The bytes of VRAM: a window of eight index bytes is read only where all
// eight lie inside.
constexpr uint32_t kVramBytes = 1024 * 512 * 2;

// How a group of a row whose v does not change along it reads its texels'
// bytes, besides a lane at a time.
enum class FlatRow {
    kNo,      // v changes along the row
    kWindow,  // lanes within eight bytes of the first lane's (see texels16)
    kRuns,    // lanes that follow each other
};

// Texels of sixteen addressed pixels, read a lane at a time (on the hosts
// measured, gathers of VRAM words and CLUT entries cost more than the loads
// they replace); tl.clut holds the CLUT's entries in order, and c16 the same
// entries for 4-bit texels, whose CLUT is looked up in registers. Flat rows of
// 8-bit draws: with kRuns, lanes whose index bytes follow each other (lane k
// at the first lane's address plus k, as in a span drawn one texel per pixel)
// are read at fixed offsets from the first lane's byte: the same bytes. With
// kWindow, lanes whose bytes all lie in the eight from the first lane's (a
// texture stretched over the row, a texel over several pixels) take the CLUT
// entries of those eight bytes, looked up once, spread over the lanes by a
// byte shuffle: each lane the entry of its own byte. kWindow for 4-bit draws:
// lanes whose bytes all lie in the sixteen from the first lane's take them
// from one load.
template <int Depth, FlatRow Flat = FlatRow::kNo>
SWR_AVX2_INLINE __m256i texels16(const TexLanes& tl, const avx2::Clut16& c16, const Group16& gr) {
    if constexpr (Flat != FlatRow::kNo && Depth != 2) {
        // Each lane's byte address less the first lane's.
        const __m256i first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(gr.addr[0]));
        const uint32_t first_byte = static_cast<uint32_t>(_mm256_cvtsi256_si32(gr.addr[0]));
        const __m256i d0 = _mm256_sub_epi32(gr.addr[0], first), d1 = _mm256_sub_epi32(gr.addr[1], first);
        if constexpr (Flat == FlatRow::kRuns && Depth == 1) {
            const __m256i at0 = _mm256_cmpeq_epi32(d0, _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            const __m256i at1 = _mm256_cmpeq_epi32(d1, _mm256_setr_epi32(8, 9, 10, 11, 12, 13, 14, 15));
            if (_mm256_movemask_epi8(_mm256_and_si256(at0, at1)) == -1) {
                const uint8_t* p = tl.bytes + first_byte;
                return _mm256_inserti128_si256(_mm256_castsi128_si256(clut_run8(tl.clut, p)),
                                               clut_run8(tl.clut, p + 8), 1);
            }
        }
        // The window: eight bytes for 8-bit texels, sixteen for 4-bit ones.
        // Every offset in it (a lane before the first has its high bits set).
        constexpr uint32_t kWindowBytes = Depth == 1 ? 8 : 16;
        if (Flat == FlatRow::kWindow &&
            _mm256_testz_si256(_mm256_or_si256(d0, d1), _mm256_set1_epi32(~(int)(kWindowBytes - 1))) &&
            first_byte <= kVramBytes - kWindowBytes) {
            // The lanes' offsets as sixteen words in lane order.
            const __m256i offset = _mm256_permute4x64_epi64(_mm256_packus_epi32(d0, d1), 0xD8);
            if constexpr (Depth == 1) {
                const __m256i words = _mm256_broadcastsi128_si256(clut_run8(tl.clut, tl.bytes + first_byte));
                // The two bytes of each lane's entry.
                const __m256i pick = _mm256_add_epi16(_mm256_mullo_epi16(offset, _mm256_set1_epi16(0x0202)),
                                                      _mm256_set1_epi16(0x0100));
                return _mm256_shuffle_epi8(words, pick);
            } else {
                const __m128i offset8 =
                    _mm_packus_epi16(_mm256_castsi256_si128(offset), _mm256_extracti128_si256(offset, 1));
                const __m128i bytes = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(tl.bytes + first_byte)), offset8);
                return avx2::clut16_texels(c16, bytes, gr.shift[0], gr.shift[1]);
            }
        }
    }
    alignas(32) int32_t a[16], s[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a), gr.addr[0]);
    _mm256_store_si256(reinterpret_cast<__m256i*>(a + 8), gr.addr[1]);
    if constexpr (Depth == 0) {
        (void)s;
        return avx2::clut16_texels(c16, vram_bytes16(tl.bytes, a), gr.shift[0], gr.shift[1]);
    } else {
        (void)c16;
        const __m128i lo = gather8_as<Depth, true>(tl, a, s), hi = gather8_as<Depth, true>(tl, a + 8, s + 8);
        return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
    }
}

// texels16 for lanes 0..7 only; lanes 8..15 are not to be written.
template <int Depth>
SWR_AVX2_INLINE __m256i texels16_first8(const TexLanes& tl, const avx2::Clut16& c16, const Group16& gr) {
    alignas(32) int32_t a[8], s[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a), gr.addr[0]);
    if constexpr (Depth == 0) {
        (void)s;
        return avx2::clut16_texels(c16, vram_bytes8(tl.bytes, a), gr.shift[0], gr.shift[0]);
    } else {
        (void)c16;
        return _mm256_zextsi128_si256(gather8_as<Depth, true>(tl, a, s));
    }
}

// textured_spans_as sixteen pixels at a time with AVX2: the same pixels,
// the same order of fetches and writes for spans that read what they write.
template <int Depth, bool Shaded, bool Modulate, bool Plain>
SWR_AVX2 void textured_spans_avx2(const SwTarget& tg, const int* xs, const Order& o, const TexAttrs& a,
                                  const PixelCtx& c, const TexCtx& tex, const TexWrite& w) {
    using namespace span_detail;
    TexLanes lanes = tex_lanes<Depth>(tex);
    // A CLUT whose entries wrap at its row's end is read from a copy in entry
    // order, so every group reads the CLUT the same way. Only a span that
    // writes where the draw reads can change the CLUT; the copy is taken
    // again after such a span.
    alignas(16) uint16_t clut_copy[256];
    const bool copied = Depth != 2 && !lanes.clut_fits;
    const auto copy_clut = [&] {
        for (int k = 0; k < (Depth == 0 ? 16 : 256); ++k) clut_copy[k] = tex.clut_row[(tex.clut_x + k) & 0x3FF];
    };
    if (copied) {
        copy_clut();
        lanes.clut = clut_copy;
    }
    const __m256i mr = _mm256_set1_epi16(static_cast<short>(g_mod_r));
    const __m256i mg = _mm256_set1_epi16(static_cast<short>(g_mod_g));
    const __m256i mb = _mm256_set1_epi16(static_cast<short>(g_mod_b));
    const __m256i mask_or = _mm256_set1_epi16(static_cast<short>(w.mask_or));
    const avx2::Factors draw_factors = avx2::factors(mr, mg, mb);
    // The write rules and constants, invariant over the draw.
    const TexWrite wr = w;
    SWR_OPAQUE_WRITE_CONSTS(wk);
    // Without shading a CLUT draw reads the words its pixels get from a
    // DrawClut built from the CLUT (raw_clut, in entry order).
    constexpr bool kWords = !Shaded && Depth != 2;
    const uint16_t* const raw_clut = lanes.clut;
    // Modulation and the mask-set bit, the rules a table depends on.
    const uint64_t rules = (Modulate ? static_cast<uint64_t>(g_mod_r) | static_cast<uint64_t>(g_mod_g) << 8 |
                                           static_cast<uint64_t>(g_mod_b) << 16
                                     : 0) |
                           static_cast<uint64_t>(w.mask_or) << 24;
    __m256i marker = _mm256_setzero_si256();
    avx2::Clut16 c16{};
    const auto clut_tables = [&]() SWR_AVX2 {
        if constexpr (kWords) {
            // One table per kind of draw, kept for the next draw on this thread.
            static thread_local avx2::DrawClutCache cache;
            const avx2::DrawClut& words = avx2::cached_draw_clut<Modulate, Plain>(
                cache, raw_clut, Depth == 0 ? 16 : 256, rules, draw_factors, mask_or);
            marker = _mm256_set1_epi16(static_cast<short>(words.marker));
            lanes.clut = words.words;
        }
        if (Depth == 0) c16 = avx2::clut16(lanes.clut);
    };
    clut_tables();
    const avx2::Lanes l = avx2::lanes<Depth>(tex);
    const TexReads reads = tex_reads(tex, c.pixels);
    const OrderedAttrs attrs = ordered_attrs(a, o);
    const int width = c.width;
    const TriWalk walk = tri_walk(tg, xs, o);
    // Spans lie within the vertices' columns (a pixel of margin each side):
    // when that area misses what the draw reads, no row needs the test.
    const bool may_read_itself =
        area_reads_itself(reads, std::max(std::min({xs[0], xs[1], xs[2]}) - 2, walk.cx1),
                          std::min(std::max({xs[0], xs[1], xs[2]}) + 2, walk.cx2), walk.y0, walk.y1);
    for (int y = walk.y0; y <= walk.y1; ++y) {
        RowInfo r;
        int xb, xe;
        if (!walk_row(walk, y, r, xb, xe)) continue;
        const SpanSetup row_values = span_setup<Shaded>(attrs, r);
        SpanLanes sp = span_lanes<Shaded>(row_values);
        // CLUT draws: the groups of a row whose v does not change along it
        // are tested, in plain 8-bit draws for texels that follow each other,
        // in the other unshaded ones for texels that lie close together
        // (measured: this program's semi-transparent 8-bit draws' flat rows
        // are mostly stretched textures, its plain ones' mostly a texel per
        // pixel, and each test costs more than it saves on the other kind;
        // shaded draws lose more to the larger code than they gain).
        const bool runs = row_values.v.delta == 0.0f && ((Depth == 1 && Plain) || (Depth != 2 && !Shaded));
        if (runs) sp.row = avx2::addr8_row<Depth>(l, static_cast<int>(row_values.v.left));
        // The row's fetches read a copy: lanes changes only between rows.
        const TexLanes tl = lanes;
        uint16_t* row = c.pixels + static_cast<intptr_t>(y) * width;
        const bool in_order = may_read_itself && run_reads_itself(reads, xb, y, xe - xb);
        bool wrote = false;
        __m256i kept = _mm256_set1_epi16(-1);
        // Pixel offsets from the span's left end as floats: whole numbers far
        // below 2^24, so stepping them by 8 and 16 is exact.
        __m256 d = _mm256_cvtepi32_ps(
            _mm256_add_epi32(_mm256_set1_epi32(xb - r.left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
        Group16 gr;
        gr.r = mr;
        gr.g = mg;
        gr.b = mb;
        int x = xb;
        // Groups written whole: all of a span that does not read what it
        // writes, unless its last group would pass the row's end; the last
        // group's lanes past the span are left as they are.
        int groups = 0;
        if (!in_order) {
            groups = (xe - xb + 15) >> 4;
            if (xb + 16 * groups > width) --groups;
        }
        const int end = xb + 16 * groups;
        // The groups inside the span, then its last part: more than eight
        // pixels, or at most eight, whose lanes 8..15 are neither fetched
        // nor written. Lanes of the last group past the span are left as
        // they are.
        const int full_end = std::min(end, xb + ((xe - xb) & ~15));
        const auto write_group = [&](__m256i texels, bool last)
                                     __attribute__((target("avx2"), always_inline)) {
            if constexpr (kWords) {
                if (last) texels = avx2::select16(avx2::first_lanes16(xe - x), texels, marker);
                kept = _mm256_and_si256(kept, avx2::write16_words<Plain>(row + x, texels, marker, wr, mask_or, wk));
            } else {
                // Zero texels leave their pixels as they are.
                if (last) texels = _mm256_and_si256(texels, avx2::first_lanes16(xe - x));
                const avx2::Factors m = Shaded ? avx2::factors(gr.r, gr.g, gr.b) : draw_factors;
                kept = _mm256_and_si256(kept, avx2::write16<Modulate, Plain>(row + x, texels, m, wr, mask_or, wk));
            }
        };
        // The groups written whole, of a row whose v changes along it, or
        // (Runs) of a flat row of a CLUT draw.
        const auto whole_groups = [&](auto texel_runs) __attribute__((target("avx2"), always_inline)) {
            constexpr bool Runs = decltype(texel_runs)::value;
            constexpr FlatRow Flat = !Runs                      ? FlatRow::kNo
                                     : Depth == 1 && Plain ? FlatRow::kRuns
                                                           : FlatRow::kWindow;
            for (; x < full_end; x += 16) {
                // The span's values stay in registers through the loop (left
                // to itself the compiler reloads them in every group).
                if constexpr (Runs)
                    asm("" : "+x"(sp.width), "+x"(sp.u.left), "+x"(sp.u.delta), "+x"(sp.row));
                else
                    asm("" : "+x"(sp.width), "+x"(sp.u.left), "+x"(sp.u.delta), "+x"(sp.v.left), "+x"(sp.v.delta));
                interp16<Depth, Shaded, Runs>(sp, l, d, gr);
                write_group(texels16<Depth, Flat>(tl, c16, gr), false);
            }
            if (x < end) {
                if (x + 8 < xe) {
                    interp16<Depth, Shaded, Runs>(sp, l, d, gr);
                    write_group(texels16<Depth, Flat>(tl, c16, gr), true);
                } else {
                    interp16_first8<Depth, Shaded, Runs>(sp, l, d, gr);
                    write_group(texels16_first8<Depth>(tl, c16, gr), true);
                }
                x += 16;
            }
        };
        if (runs)
            whole_groups(std::true_type{});
        else
            whole_groups(std::false_type{});
        // Every group of a span drawn in order, or a last group cut by the
        // row's end: one pixel at a time.
        for (; x < xe; x += 16) {
            interp16<Depth, Shaded>(sp, l, d, gr);
            const int n = std::min(16, xe - x);
            alignas(32) int32_t addr[16], shift[16];
            alignas(32) int16_t rs[16], gs[16], bs[16];
            _mm256_store_si256(reinterpret_cast<__m256i*>(addr), gr.addr[0]);
            _mm256_store_si256(reinterpret_cast<__m256i*>(addr + 8), gr.addr[1]);
            if (Depth == 0) {
                _mm256_store_si256(reinterpret_cast<__m256i*>(shift), gr.shift[0]);
                _mm256_store_si256(reinterpret_cast<__m256i*>(shift + 8), gr.shift[1]);
            }
            _mm256_store_si256(reinterpret_cast<__m256i*>(rs), gr.r);
            _mm256_store_si256(reinterpret_cast<__m256i*>(gs), gr.g);
            _mm256_store_si256(reinterpret_cast<__m256i*>(bs), gr.b);
            for (int k = 0; k < n; ++k) {
                const uint16_t texel = lane_texel<Depth, false>(lanes, addr[k], Depth == 0 ? shift[k] : 0);
                wrote |= put_one(w, row + x + k, texel, rs[k], gs[k], bs[k]);
            }
        }
        if (in_order) {
            if (copied) copy_clut();
            clut_tables();
        }
        ctx_mark(c, y, wrote || _mm256_movemask_epi8(kept) != -1);
    }
}

template <int Depth, bool Shaded, bool Persp>
void textured_spans(const SwTarget& tg, const int* xs, const Order& o, const TexAttrs& a, const TexParams& p) {
    const PixelCtx c = pixel_ctx(tg);
    const TexCtx tex = tex_ctx(p.tpage, p.clut_x, p.clut_y);
    const int mr = g_mod_r, mg = g_mod_g, mb = g_mod_b;
    const bool raw = (Shaded ? p.raw : g_raw_texture) != 0;
    // Modulation by 16 leaves a colour unchanged ((c * 16) >> 4 is c).
    const TexWrite w = tex_write(c, !raw && (Shaded || !(mr == 16 && mg == 16 && mb == 16)));
    // Perspective triangles are few: they keep the general write only.
    const bool plain = !Persp && !w.semi && !w.mask_check;
    // Sixteen at a time with AVX2 when the host has it; perspective
    // triangles, being few, keep the eight-pixel path, and so do the few
    // draws whose texture page passes VRAM's last column.
    if constexpr (!Persp) {
        if (g_span_avx2 && avx2::page_fits<Depth>(tex)) {
            if (w.modulate) {
                if (plain)
                    textured_spans_avx2<Depth, Shaded, true, true>(tg, xs, o, a, c, tex, w);
                else
                    textured_spans_avx2<Depth, Shaded, true, false>(tg, xs, o, a, c, tex, w);
            } else {
                if (plain)
                    textured_spans_avx2<Depth, Shaded, false, true>(tg, xs, o, a, c, tex, w);
                else
                    textured_spans_avx2<Depth, Shaded, false, false>(tg, xs, o, a, c, tex, w);
            }
            return;
        }
    }
    if (w.modulate) {
        if (plain)
            textured_spans_as<Depth, Shaded, Persp, true, !Persp>(tg, xs, o, a, c, tex, w);
        else
            textured_spans_as<Depth, Shaded, Persp, true, false>(tg, xs, o, a, c, tex, w);
    } else {
        if (plain)
            textured_spans_as<Depth, Shaded, Persp, false, !Persp>(tg, xs, o, a, c, tex, w);
        else
            textured_spans_as<Depth, Shaded, Persp, false, false>(tg, xs, o, a, c, tex, w);
    }
}

template <bool Shaded, bool Persp>
void textured_by_depth(const SwTarget& tg, const int* xs, const Order& o, const TexAttrs& a, const TexParams& p) {
    if (g_texture_filter) {
        filtered_spans<Shaded, Persp>(tg, xs, o, a, p);
        return;
    }
    switch (tex_ctx(p.tpage, 0, 0).depth) {
        case 0:
            textured_spans<0, Shaded, Persp>(tg, xs, o, a, p);
            break;
        case 1:
            textured_spans<1, Shaded, Persp>(tg, xs, o, a, p);
            break;
        default:
            textured_spans<2, Shaded, Persp>(tg, xs, o, a, p);
            break;
    }
}

template <bool Shaded>
void raster_textured_any(const SwTarget& tg, const int* xs, const int* ys, const int* us, const int* vs,
                         const uint32_t* cs, const TexParams& p) {
    Order o;
    if (!order_vertices(ys, o)) return;
    TexAttrs a{};
    for (int i = 0; i < 3; ++i) {
        a.u[i] = static_cast<float>(us[i]);
        a.v[i] = static_cast<float>(vs[i]);
        if (Shaded) {
            a.r[i] = static_cast<float>((cs[i] >> 3) & 0x1F);
            a.g[i] = static_cast<float>((cs[i] >> 11) & 0x1F);
            a.b[i] = static_cast<float>((cs[i] >> 19) & 0x1F);
        }
        if (p.perspective) {
            a.q[i] = p.q[i];
            a.qu[i] = p.q[i] * a.u[i];
            a.qv[i] = p.q[i] * a.v[i];
        }
    }
    if (p.perspective)
        textured_by_depth<Shaded, true>(tg, xs, o, a, p);
    else
        textured_by_depth<Shaded, false>(tg, xs, o, a, p);
}

// Vertices of the hi-res target: scaled, or the rounded precise positions.
void hires_vertices(const int* xs, const int* ys, int* hx, int* hy) {
    const int s = g_scale;
    for (int i = 0; i < 3; ++i) {
        if (g_precise_valid) {
            hx[i] = precise_to_scale(g_precise_x16[i], s);
            hy[i] = precise_to_scale(g_precise_y16[i], s);
        } else {
            hx[i] = xs[i] * s;
            hy[i] = ys[i] * s;
        }
    }
}

inline void end_triangle() {
    g_precise_valid = 0;
    g_perspective_valid = 0;
}

bool zero_area(const int* xs, const int* ys) {
    return static_cast<int64_t>(xs[1] - xs[0]) * (ys[2] - ys[0]) == static_cast<int64_t>(xs[2] - xs[0]) * (ys[1] - ys[0]);
}

template <bool Shaded>
void textured_front(const int* xs, const int* ys, const int* us, const int* vs, const uint32_t* cs, int clut_x,
                    int clut_y, int tpage, int raw) {
    if (zero_area(xs, ys)) {
        end_triangle();
        return;
    }
    if (g_texture_filter) sw_tri_uv_limits(xs, ys, us, vs);
    const TexParams p{clut_x, clut_y, tpage, raw, g_perspective_valid != 0, g_perspective_q};
    raster_textured_any<Shaded>(vram_target(), xs, ys, us, vs, cs, p);
    if (g_hr) {
        int hx[3], hy[3];
        hires_vertices(xs, ys, hx, hy);
        raster_textured_any<Shaded>(hires_target(), hx, hy, us, vs, cs, p);
    }
    if (g_wide_cur) {
        int wx[3], wy[3];
        wide_vertices(xs, ys, wx, wy);
        raster_textured_any<Shaded>(wide_target(), wx, wy, us, vs, cs, p);
    }
    end_triangle();
}
}  // namespace

void sw_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour) {
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    raster_flat_triangle(vram_target(), xs, ys, colour);
    if (g_hr) {
        int hx[3], hy[3];
        hires_vertices(xs, ys, hx, hy);
        raster_flat_triangle(hires_target(), hx, hy, colour);
    }
    if (g_wide_cur) {
        int wx[3], wy[3];
        wide_vertices(xs, ys, wx, wy);
        raster_flat_triangle(wide_target(), wx, wy, colour);
    }
    end_triangle();
}

void sw_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2, uint16_t c2) {
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    const uint16_t cs[3] = {c0, c1, c2};
    raster_gouraud_triangle(vram_target(), xs, ys, cs);
    if (g_hr) {
        int hx[3], hy[3];
        hires_vertices(xs, ys, hx, hy);
        raster_gouraud_triangle(hires_target(), hx, hy, cs);
    }
    if (g_wide_cur) {
        int wx[3], wy[3];
        wide_vertices(xs, ys, wx, wy);
        raster_gouraud_triangle(wide_target(), wx, wy, cs);
    }
    end_triangle();
}

void sw_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2, int u2,
                               int v2, int clut_x, int clut_y, int tpage) {
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2}, us[3] = {u0, u1, u2}, vs[3] = {v0, v1, v2};
    textured_front<false>(xs, ys, us, vs, nullptr, clut_x, clut_y, tpage, 0);
}

void sw_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                      uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, int clut_x, int clut_y,
                                      int tpage, int raw) {
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2}, us[3] = {u0, u1, u2}, vs[3] = {v0, v1, v2};
    const uint32_t cs[3] = {c0, c1, c2};
    textured_front<true>(xs, ys, us, vs, cs, clut_x, clut_y, tpage, raw);
}
