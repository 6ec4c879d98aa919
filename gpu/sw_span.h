// Batched textured span writing for the software rasteriser: texels fetched
// for a run of pixels (sprites) or for a group of eight (triangles, which
// keep the addresses, texels and colours of a group in registers) are
// modulated, blended and written eight at a time with SSE2, with exactly the
// per-pixel rules of ctx_put_textured.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstdint>

#include "gpu/sw_internal.h"

namespace swr {

// Longest run handled in one batch; spans are cut into runs of this length.
constexpr int kSpanRun = 128;

// Per-draw write rules for one textured draw.
struct TexWrite {
    bool mask_check;
    uint16_t mask_or;
    bool semi;
    int semi_mode;
    bool modulate;  // false: the texel's colour is written unchanged
};

inline TexWrite tex_write(const PixelCtx& c, bool modulate) {
    return TexWrite{c.mask_check, c.mask_or, c.semi, c.semi_mode & 3, modulate};
}

namespace span_detail {

// The three 5-bit channels of eight pixels blended without taking them
// apart one by one. Red and blue are worked on together (bits 0..4 and
// 10..14, with room above each for its carry or borrow), green alone. The
// front holds a colour in bits 0..14.
inline __m128i blend8(__m128i back, __m128i front, int mode) {
    const __m128i rbm = _mm_set1_epi16(0x7C1F), gm = _mm_set1_epi16(0x03E0);
    const __m128i rb_top = _mm_set1_epi16(static_cast<short>(0x8020)), g_top = _mm_set1_epi16(0x0400);
    // A channel's bit above it, moved to a mask of the channel's five bits.
    const auto fill = [](__m128i tops) { return _mm_sub_epi16(tops, _mm_srli_epi16(tops, 5)); };
    switch (mode) {
        case 0: {
            // (b + f) >> 1 per channel: both halves plus the carry of their
            // low bits; no channel passes 31, so nothing crosses channels.
            const __m128i high = _mm_set1_epi16(0x7BDE), low = _mm_set1_epi16(0x0421);
            return _mm_add_epi16(_mm_add_epi16(_mm_srli_epi16(_mm_and_si128(back, high), 1),
                                               _mm_srli_epi16(_mm_and_si128(front, high), 1)),
                                 _mm_and_si128(_mm_and_si128(back, front), low));
        }
        case 2: {
            // b - f + 32 per channel: the bit above stays set where b >= f.
            const __m128i rb = _mm_sub_epi16(_mm_or_si128(_mm_and_si128(back, rbm), rb_top), _mm_and_si128(front, rbm));
            const __m128i g = _mm_sub_epi16(_mm_or_si128(_mm_and_si128(back, gm), g_top), _mm_and_si128(front, gm));
            return _mm_or_si128(_mm_and_si128(rb, fill(_mm_and_si128(rb, rb_top))),
                                _mm_and_si128(g, fill(_mm_and_si128(g, g_top))));
        }
        default: {
            // Mode 1 adds the front, mode 3 a quarter of it (each channel's
            // top three bits moved down); a sum past 31 sets the bit above.
            if (mode == 3) front = _mm_and_si128(_mm_srli_epi16(front, 2), _mm_set1_epi16(0x1CE7));
            const __m128i rb = _mm_add_epi16(_mm_and_si128(back, rbm), _mm_and_si128(front, rbm));
            const __m128i g = _mm_add_epi16(_mm_and_si128(back, gm), _mm_and_si128(front, gm));
            return _mm_or_si128(_mm_and_si128(_mm_or_si128(rb, fill(_mm_and_si128(rb, rb_top))), rbm),
                                _mm_and_si128(_mm_or_si128(g, fill(_mm_and_si128(g, g_top))), gm));
        }
    }
}

// min((c * m) >> 4, 31) per lane; c and m at most 255, so the product fits.
inline __m128i modulate8(__m128i c, __m128i m) {
    return _mm_min_epi16(_mm_srli_epi16(_mm_mullo_epi16(c, m), 4), _mm_set1_epi16(31));
}

// Colours of eight texels before blending: modulated or unchanged.
inline __m128i colour8(__m128i tex, __m128i mr, __m128i mg, __m128i mb, bool modulate) {
    if (!modulate) return _mm_and_si128(tex, _mm_set1_epi16(0x7FFF));
    const __m128i m31 = _mm_set1_epi16(31);
    const __m128i r = modulate8(_mm_and_si128(tex, m31), mr);
    const __m128i g = modulate8(_mm_and_si128(_mm_srli_epi16(tex, 5), m31), mg);
    const __m128i b = modulate8(_mm_and_si128(_mm_srli_epi16(tex, 10), m31), mb);
    return _mm_or_si128(r, _mm_or_si128(_mm_slli_epi16(g, 5), _mm_slli_epi16(b, 10)));
}

inline __m128i select8(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Writes eight pixels; true when any was written.
inline bool write8(uint16_t* dst, __m128i tex, __m128i colour, const TexWrite& w) {
    const __m128i back = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i keep = _mm_cmpeq_epi16(tex, _mm_setzero_si128());  // lanes left as they are
    if (w.mask_check) keep = _mm_or_si128(keep, _mm_srai_epi16(back, 15));
    if (w.semi) colour = select8(_mm_srai_epi16(tex, 15), blend8(back, colour, w.semi_mode), colour);
    // The texel's mask bit is written with the pixel, plus the mask-set bit.
    colour = _mm_or_si128(colour, _mm_or_si128(_mm_and_si128(tex, _mm_set1_epi16(static_cast<short>(0x8000))),
                                               _mm_set1_epi16(static_cast<short>(w.mask_or))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), select8(keep, back, colour));
    return _mm_movemask_epi8(keep) != 0xFFFF;
}

inline int pad_run(uint16_t* texels, int n, int room) {
    const int whole = (n + 7) & ~7;
    if (whole == n || whole > room) return n;
    for (int k = n; k < whole; ++k) texels[k] = 0;
    return whole;
}

inline bool put_one(const TexWrite& w, uint16_t* p, uint16_t texel, int r, int g, int b) {
    if (texel == 0) return false;
    if (w.mask_check && (*p & 0x8000)) return false;
    uint16_t colour;
    if (!w.modulate)
        colour = texel & 0x7FFF;
    else
        colour = static_cast<uint16_t>(modulate(texel & 31, r) | modulate((texel >> 5) & 31, g) << 5 |
                                       modulate((texel >> 10) & 31, b) << 10);
    if (w.semi && (texel & 0x8000)) colour = blend_pixels(*p, colour, w.semi_mode);
    *p = static_cast<uint16_t>(colour | (texel & 0x8000) | w.mask_or);
    return true;
}
}  // namespace span_detail

// The VRAM a textured draw reads: its texture page and CLUT. A run of pixels
// written into that area may change texels that later pixels of the same
// run read, so such a run is drawn one pixel at a time (fetch, then write).
struct TexReads {
    bool vram_target;
    int page_row0;  // 256 rows from here
    int page_col0, page_cols;
    int clut_row, clut_col0, clut_cols;
};

inline TexReads tex_reads(const TexCtx& t, const uint16_t* target) {
    TexReads r;
    r.vram_target = target == t.vram;
    r.page_row0 = t.ybase;
    r.page_col0 = t.xbase;
    r.page_cols = t.depth == 0 ? 64 : (t.depth == 1 ? 128 : 256);
    r.clut_row = static_cast<int>((t.clut_row - t.vram) / 1024);
    r.clut_col0 = t.clut_x & 0x3FF;
    r.clut_cols = t.depth == 0 ? 16 : (t.depth == 1 ? 256 : 0);
    return r;
}

namespace span_detail {
// Columns [a, b) of a row (0 <= a < b <= 1024) against the 1024-column
// circular range [start, start + len).
inline bool cols_meet(int start, int len, int a, int b) {
    if (len <= 0) return false;
    const int end = start + len;
    return (start < b && a < end) || (start - 1024 < b && a < end - 1024);
}
}  // namespace span_detail

// True when the run of n pixels at (x, y) of the target overlaps what the
// draw reads.
inline bool run_reads_itself(const TexReads& r, int x, int y, int n) {
    if (!r.vram_target) return false;
    const int b = x + n;
    if (y >= r.page_row0 && y < r.page_row0 + 256 && span_detail::cols_meet(r.page_col0, r.page_cols, x, b))
        return true;
    return y == r.clut_row && span_detail::cols_meet(r.clut_col0, r.clut_cols, x, b);
}

// False when no run inside columns [x0, x1) of rows [y0, y1] overlaps what
// the draw reads (0 <= x0, x1 <= 1024): run_reads_itself is then false for
// each of them.
inline bool area_reads_itself(const TexReads& r, int x0, int x1, int y0, int y1) {
    if (!r.vram_target || x0 >= x1 || y0 > y1) return false;
    if (y1 >= r.page_row0 && y0 < r.page_row0 + 256 && span_detail::cols_meet(r.page_col0, r.page_cols, x0, x1))
        return true;
    return r.clut_row >= y0 && r.clut_row <= y1 && span_detail::cols_meet(r.clut_col0, r.clut_cols, x0, x1);
}

// Where the texels at four (u, v), taken modulo 256, lie: the addressing of
// tex_fetch, four lanes at a time. 15-bit texels: the VRAM word index. 8-bit
// texels: the index of the VRAM byte holding the CLUT index (the low byte of
// a word is its first byte). 4-bit texels: the word index and the nibble's
// shift in the word.
template <int Depth>
inline void tex_addr4(const TexCtx& t, __m128i u, __m128i v, int32_t* addr, int32_t* shift) {
    // Coordinates wrap at 256, then the texture window applies.
    u = _mm_or_si128(_mm_and_si128(u, _mm_set1_epi32(t.and_u & 0xFF)), _mm_set1_epi32(t.or_u));
    v = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi32(t.and_v & 0xFF)), _mm_set1_epi32(t.or_v));
    // v is at most 255 here and the page row 0 or 256: the row needs no wrap.
    const __m128i row = _mm_slli_epi32(_mm_add_epi32(v, _mm_set1_epi32(t.ybase)), 10);
    const __m128i one = _mm_set1_epi32(1);
    __m128i col, byte = _mm_setzero_si128();
    if constexpr (Depth == 0) {
        col = _mm_srli_epi32(u, 2);
        _mm_store_si128(reinterpret_cast<__m128i*>(shift), _mm_slli_epi32(_mm_and_si128(u, _mm_set1_epi32(3)), 2));
    } else if constexpr (Depth == 1) {
        col = _mm_srli_epi32(u, 1);
        byte = _mm_and_si128(u, one);
        (void)shift;
    } else {
        col = u;
        (void)shift;
    }
    col = _mm_and_si128(_mm_add_epi32(col, _mm_set1_epi32(t.xbase)), _mm_set1_epi32(0x3FF));
    __m128i word = _mm_add_epi32(row, col);
    if constexpr (Depth == 1) word = _mm_add_epi32(_mm_slli_epi32(word, 1), byte);
    _mm_store_si128(reinterpret_cast<__m128i*>(addr), word);
}

// One texel of an addressed lane (see tex_addr4).
template <int Depth>
inline uint16_t tex_fetch_one(const TexCtx& t, int32_t addr, int32_t shift) {
    static_assert(std::endian::native == std::endian::little, "CLUT indices are read as VRAM bytes");
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(t.vram);
    if constexpr (Depth == 0)
        return t.clut_row[(t.clut_x + ((t.vram[addr] >> shift) & 0xF)) & 0x3FF];
    else if constexpr (Depth == 1)
        return t.clut_row[(t.clut_x + bytes[addr]) & 0x3FF];
    else
        return t.vram[addr];
}

// Texels of n addressed lanes.
template <int Depth>
[[gnu::always_inline]] inline void tex_fetch_run(const TexCtx& t, const int32_t* addr, const int32_t* shift, int n,
                                                 uint16_t* texels) {
    if constexpr (Depth != 2) {
        // A CLUT whose entries do not wrap at the end of its row is read
        // without the wrap (the same entries).
        if (t.clut_x >= 0 && t.clut_x + (Depth == 0 ? 15 : 255) <= 0x3FF) {
            const uint16_t* clut = t.clut_row + t.clut_x;
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(t.vram);
            const auto one = [&](int k) -> uint16_t {
                if constexpr (Depth == 0)
                    return clut[(t.vram[addr[k]] >> shift[k]) & 0xF];
                else
                    return clut[bytes[addr[k]]];
            };
            int k = 0;
            for (; k + 4 <= n; k += 4) {
                texels[k] = one(k);
                texels[k + 1] = one(k + 1);
                texels[k + 2] = one(k + 2);
                texels[k + 3] = one(k + 3);
            }
            for (; k < n; ++k) texels[k] = one(k);
            return;
        }
    }
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        texels[k] = tex_fetch_one<Depth>(t, addr[k], shift[k]);
        texels[k + 1] = tex_fetch_one<Depth>(t, addr[k + 1], shift[k + 1]);
        texels[k + 2] = tex_fetch_one<Depth>(t, addr[k + 2], shift[k + 2]);
        texels[k + 3] = tex_fetch_one<Depth>(t, addr[k + 3], shift[k + 3]);
    }
    for (; k < n; ++k) texels[k] = tex_fetch_one<Depth>(t, addr[k], shift[k]);
}

// A run that reads what it writes: each texel is fetched after the pixels
// before it are written. Modulation per pixel when r, g, b are given.
template <int Depth>
inline bool write_run_in_order(const TexCtx& t, uint16_t* dst, const int32_t* addr, const int32_t* shift, int n,
                               int mr, int mg, int mb, const int16_t* r, const int16_t* g, const int16_t* b,
                               const TexWrite& w) {
    bool wrote = false;
    for (int k = 0; k < n; ++k) {
        const uint16_t texel = tex_fetch_one<Depth>(t, addr[k], shift[k]);
        wrote |= r ? span_detail::put_one(w, dst + k, texel, r[k], g[k], b[k])
                   : span_detail::put_one(w, dst + k, texel, mr, mg, mb);
    }
    return wrote;
}

// Writes n texels (n at most kSpanRun) to dst with one modulation colour for
// all. True when any pixel was written.
// `room` is the number of pixels of the row from dst on: when the last group
// of eight fits in it, texels is padded with zeros (zero texels leave their
// pixels as they are) and the group is written whole. texels holds at least
// n + 7 entries.
[[gnu::always_inline]] inline bool write_texels(uint16_t* dst, uint16_t* texels, int n, int r, int g, int b, const TexWrite& w, int room) {
    using namespace span_detail;
    n = span_detail::pad_run(texels, n, room);
    const __m128i mr = _mm_set1_epi16(static_cast<short>(r)), mg = _mm_set1_epi16(static_cast<short>(g)),
                  mb = _mm_set1_epi16(static_cast<short>(b));
    bool wrote = false;
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m128i tex = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + k));
        wrote |= write8(dst + k, tex, colour8(tex, mr, mg, mb, w.modulate), w);
    }
    for (; k < n; ++k) wrote |= put_one(w, dst + k, texels[k], r, g, b);
    return wrote;
}

}  // namespace swr

// ---- Eight pixels at a time: addresses, texels and the write in registers ----

namespace swr {

// Per-draw constants of the eight-lane texel addressing. 15-bit texels are
// addressed by VRAM word; 8-bit and 4-bit texels by the VRAM byte holding
// their CLUT index, with the nibble's shift in that byte for 4-bit ones. A
// page's columns wrap at the row end: 2 * ((xbase + c) mod 1024) + b equals
// (2 * xbase + 2 * c + b) mod 2048, so the byte column wraps at 2048.
struct TexLanes {
    __m128i and_u, or_u, and_v, or_v_row;
    __m128i col_base, col_mask;
    int row_shift;
    const uint16_t* vram;
    const uint8_t* bytes;
    const uint16_t* clut_row;
    const uint16_t* clut;  // the CLUT's first entry when its entries do not wrap
    int clut_x;
    bool clut_fits;
};

template <int Depth>
inline TexLanes tex_lanes(const TexCtx& t) {
    static_assert(std::endian::native == std::endian::little, "CLUT indices are read as VRAM bytes");
    TexLanes l;
    // Coordinates wrap at 256, then the texture window applies.
    l.and_u = _mm_set1_epi32(t.and_u & 0xFF);
    l.or_u = _mm_set1_epi32(t.or_u);
    l.and_v = _mm_set1_epi32(t.and_v & 0xFF);
    l.or_v_row = _mm_set1_epi32(t.or_v | t.ybase);
    l.row_shift = Depth == 2 ? 10 : 11;
    l.col_base = _mm_set1_epi32(Depth == 2 ? t.xbase : 2 * t.xbase);
    l.col_mask = _mm_set1_epi32(Depth == 2 ? 0x3FF : 0x7FF);
    l.vram = t.vram;
    l.bytes = reinterpret_cast<const uint8_t*>(t.vram);
    l.clut_row = t.clut_row;
    l.clut_x = t.clut_x;
    l.clut_fits = t.clut_x >= 0 && t.clut_x + (Depth == 0 ? 15 : 255) <= 0x3FF;
    l.clut = t.clut_row + (l.clut_fits ? t.clut_x : 0);
    return l;
}

// Addresses of four lanes at (u, v) (see TexLanes).
template <int Depth>
[[gnu::always_inline]] inline void lanes_addr4(const TexLanes& l, __m128i u, __m128i v, int32_t* addr,
                                               int32_t* shift) {
    u = _mm_or_si128(_mm_and_si128(u, l.and_u), l.or_u);
    // or_v_row holds the page's first row (0 or 256) besides the window's
    // offset: v is at most 255 here, so the OR adds the row.
    const __m128i row = _mm_slli_epi32(_mm_or_si128(_mm_and_si128(v, l.and_v), l.or_v_row), Depth == 2 ? 10 : 11);
    __m128i col = u;
    if constexpr (Depth == 0) {
        col = _mm_srli_epi32(u, 1);
        _mm_store_si128(reinterpret_cast<__m128i*>(shift), _mm_slli_epi32(_mm_and_si128(u, _mm_set1_epi32(1)), 2));
    } else {
        (void)shift;
    }
    col = _mm_and_si128(_mm_add_epi32(col, l.col_base), l.col_mask);
    _mm_store_si128(reinterpret_cast<__m128i*>(addr), _mm_or_si128(row, col));
}

// The texel of one addressed lane.
template <int Depth, bool Fits>
[[gnu::always_inline]] inline uint16_t lane_texel(const TexLanes& l, int32_t addr, int32_t shift) {
    if constexpr (Depth == 2) {
        (void)shift;
        return l.vram[addr];
    } else {
        unsigned index = l.bytes[addr];
        if constexpr (Depth == 0) index = (index >> shift) & 0xF;
        if constexpr (Fits)
            return l.clut[index];
        else
            return l.clut_row[(l.clut_x + static_cast<int>(index)) & 0x3FF];
    }
}

template <int Depth, bool Fits>
[[gnu::always_inline]] inline __m128i gather8_as(const TexLanes& l, int32_t* a, int32_t* s) {
    // The addresses are read back from memory one lane at a time: cheaper
    // than moving each lane out of its register.
    asm("" : "+m"(*reinterpret_cast<int32_t(*)[8]>(a)), "+m"(*reinterpret_cast<int32_t(*)[8]>(s)));
    __m128i t = _mm_cvtsi32_si128(lane_texel<Depth, Fits>(l, a[0], s[0]));
    t = _mm_insert_epi16(t, (lane_texel<Depth, Fits>(l, a[1], s[1])), 1);
    t = _mm_insert_epi16(t, (lane_texel<Depth, Fits>(l, a[2], s[2])), 2);
    t = _mm_insert_epi16(t, (lane_texel<Depth, Fits>(l, a[3], s[3])), 3);
    t = _mm_insert_epi16(t, (lane_texel<Depth, Fits>(l, a[4], s[4])), 4);
    t = _mm_insert_epi16(t, (lane_texel<Depth, Fits>(l, a[5], s[5])), 5);
    t = _mm_insert_epi16(t, (lane_texel<Depth, Fits>(l, a[6], s[6])), 6);
    t = _mm_insert_epi16(t, (lane_texel<Depth, Fits>(l, a[7], s[7])), 7);
    return t;
}

// Texels of eight addressed lanes, in one register.
template <int Depth>
[[gnu::always_inline]] inline __m128i gather8(const TexLanes& l, int32_t* a, int32_t* s) {
    if (Depth == 2 || l.clut_fits) return gather8_as<Depth, true>(l, a, s);
    return gather8_as<Depth, false>(l, a, s);
}

// Writes eight pixels from their texels and modulation colours. Gives the
// lanes left as they were (all ones) so a caller can tell, once per row,
// whether any pixel was written. Modulate and Plain (no blending, no mask
// test) are known per draw; otherwise the draw's rules are tested here.
template <bool Modulate, bool Plain>
[[gnu::always_inline]] inline __m128i write8_as(uint16_t* dst, __m128i tex, __m128i mr, __m128i mg, __m128i mb,
                                                const TexWrite& w, __m128i mask_or) {
    using namespace span_detail;
    __m128i colour;
    if constexpr (Modulate) {
        // min((c * m) >> 4, 31) per channel, (c * m) >> 4 taken as the high
        // half of an unsigned product: the channel at bit 11 (red, shifted
        // up), 5 (green) or 10 (blue), m (at most 255) shifted so that the
        // product is (c * m) << 12.
        const __m128i m31 = _mm_set1_epi16(31);
        const __m128i r = _mm_min_epi16(_mm_mulhi_epu16(_mm_slli_epi16(tex, 11), _mm_slli_epi16(mr, 1)), m31);
        const __m128i g = _mm_min_epi16(
            _mm_mulhi_epu16(_mm_and_si128(tex, _mm_set1_epi16(0x3E0)), _mm_slli_epi16(mg, 7)), m31);
        const __m128i b = _mm_min_epi16(
            _mm_mulhi_epu16(_mm_and_si128(tex, _mm_set1_epi16(0x7C00)), _mm_slli_epi16(mb, 2)), m31);
        colour = _mm_or_si128(r, _mm_or_si128(_mm_slli_epi16(g, 5), _mm_slli_epi16(b, 10)));
    } else {
        colour = _mm_and_si128(tex, _mm_set1_epi16(0x7FFF));
    }
    const __m128i back = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i keep = _mm_cmpeq_epi16(tex, _mm_setzero_si128());
    if constexpr (!Plain) {
        if (w.mask_check) keep = _mm_or_si128(keep, _mm_srai_epi16(back, 15));
        if (w.semi) colour = select8(_mm_srai_epi16(tex, 15), blend8(back, colour, w.semi_mode), colour);
    }
    // The texel's mask bit is written with the pixel, plus the mask-set bit.
    colour = _mm_or_si128(colour, _mm_or_si128(_mm_and_si128(tex, _mm_set1_epi16(static_cast<short>(0x8000))), mask_or));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), select8(keep, back, colour));
    return keep;
}

// Lanes [0, n) of eight: all ones there, zero after.
inline __m128i first_lanes(int n) {
    alignas(16) static constexpr int16_t k_ones[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(k_ones + 8 - n));
}
}  // namespace swr
