// Sixteen textured pixels at a time with AVX2: the texel addressing,
// modulation, blending and the write, with exactly the rules of the
// eight-lane path in sw_span.h. Everything here is compiled for AVX2 by
// function attribute only; callers choose it at run time (g_span_avx2).
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "gpu/sw_span.h"

#define SWR_AVX2 __attribute__((target("avx2")))
#define SWR_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace swr::avx2 {

// A run of n (16 or more) pixels set to v: the first 32 bytes unaligned,
// then aligned stores from the next 32-byte boundary, 256 bytes at a time,
// and the last 32 bytes again unaligned over pixels already written.
SWR_AVX2_INLINE void fill_run16(uint16_t* p, size_t n, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    size_t i = ((32 - (reinterpret_cast<uintptr_t>(p) & 31)) & 31) / 2;
    for (; i + 128 <= n; i += 128) {
        __m256i* q = reinterpret_cast<__m256i*>(p + i);
        _mm256_store_si256(q, v);
        _mm256_store_si256(q + 1, v);
        _mm256_store_si256(q + 2, v);
        _mm256_store_si256(q + 3, v);
        _mm256_store_si256(q + 4, v);
        _mm256_store_si256(q + 5, v);
        _mm256_store_si256(q + 6, v);
        _mm256_store_si256(q + 7, v);
    }
    if (i + 64 <= n) {
        __m256i* q = reinterpret_cast<__m256i*>(p + i);
        _mm256_store_si256(q, v);
        _mm256_store_si256(q + 1, v);
        _mm256_store_si256(q + 2, v);
        _mm256_store_si256(q + 3, v);
        i += 64;
    }
    for (; i + 16 <= n; i += 16) _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), v);
    if (i < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 16), v);
}

// Per-draw constants of the sixteen-lane addressing, TexLanes' addressing:
// 15-bit texels by VRAM word, 8-bit and 4-bit ones by the VRAM byte holding
// their CLUT index. It serves draws whose page columns do not pass VRAM's
// last column (see page_fits): a texel's column is then the page's first
// column plus u's, without a wrap, and its address is the sum of its row's,
// its column's and a per-draw base. The window's offsets hold only bits its
// masks clear, so they are added with the page's first row and column
// (halved with u for 4-bit texels; u's lowest bit still picks the nibble).
struct Lanes {
    __m256i and_u, and_v, base;
};

// The largest column a draw's texels can lie in, from the page's first
// column: u after the window's mask (halved for 4-bit texels) plus the
// window's offset.
template <int Depth>
inline int page_cols_reach(const TexCtx& t) {
    const int u = t.and_u & 0xFF;
    return Depth == 2 ? t.xbase + t.or_u + u
                      : 2 * t.xbase + (Depth == 0 ? (t.or_u >> 1) + (u >> 1) : t.or_u + u);
}

// True when no texel column of the draw passes VRAM's last column, so that
// Lanes' addressing needs no wrap.
template <int Depth>
inline bool page_fits(const TexCtx& t) {
    return page_cols_reach<Depth>(t) <= (Depth == 2 ? 0x3FF : 0x7FF);
}

template <int Depth>
SWR_AVX2_INLINE Lanes lanes(const TexCtx& t) {
    Lanes l;
    l.and_u = _mm256_set1_epi32(t.and_u & 0xFF);
    l.and_v = _mm256_set1_epi32(t.and_v & 0xFF);
    const int col_base = (Depth == 2 ? t.xbase : 2 * t.xbase) + (Depth == 0 ? t.or_u >> 1 : t.or_u);
    l.base = _mm256_set1_epi32(((t.or_v | t.ybase) << (Depth == 2 ? 10 : 11)) + col_base);
    return l;
}

// Addresses of eight lanes at (u, v), taken modulo 256 (see lanes_addr4);
// shift is the nibble's shift in its byte for 4-bit texels.
template <int Depth>
SWR_AVX2_INLINE __m256i addr8(const Lanes& l, __m256i u, __m256i v, __m256i& shift) {
    u = _mm256_and_si256(u, l.and_u);
    const __m256i row = _mm256_slli_epi32(_mm256_and_si256(v, l.and_v), Depth == 2 ? 10 : 11);
    __m256i col = u;
    if constexpr (Depth == 0) {
        col = _mm256_srli_epi32(u, 1);
        shift = _mm256_slli_epi32(_mm256_and_si256(u, _mm256_set1_epi32(1)), 2);
    }
    return _mm256_add_epi32(_mm256_add_epi32(row, col), l.base);
}

// The row part of addr8's addresses for lanes that all have v: the row's
// address plus the per-draw base, the same sum in another order.
template <int Depth>
SWR_AVX2_INLINE __m256i addr8_row(const Lanes& l, int v) {
    return _mm256_add_epi32(_mm256_slli_epi32(_mm256_and_si256(_mm256_set1_epi32(v), l.and_v), Depth == 2 ? 10 : 11),
                            l.base);
}

// addr8 for lanes whose v is the same: row is addr8_row's.
template <int Depth>
SWR_AVX2_INLINE __m256i addr8_at_row(const Lanes& l, __m256i u, __m256i row, __m256i& shift) {
    u = _mm256_and_si256(u, l.and_u);
    __m256i col = u;
    if constexpr (Depth == 0) {
        col = _mm256_srli_epi32(u, 1);
        shift = _mm256_slli_epi32(_mm256_and_si256(u, _mm256_set1_epi32(1)), 2);
    }
    return _mm256_add_epi32(row, col);
}

// The sixteen CLUT entries of a 4-bit texture as two byte tables, low bytes
// and high bytes, for lookups in registers.
struct Clut16 {
    __m128i lo, hi;
};

SWR_AVX2_INLINE Clut16 clut16(const uint16_t* entries) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + 8));
    const __m128i low = _mm_set1_epi16(0xFF);
    return Clut16{_mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low)),
                  _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8))};
}

// The texels of sixteen 4-bit lanes from the bytes holding their indices and
// the nibbles' shifts in them (0 or 4, as 32-bit lanes, 0..7 then 8..15).
SWR_AVX2_INLINE __m256i clut16_texels(const Clut16& c, __m128i bytes, __m256i shift_lo, __m256i shift_hi) {
    const __m256i s16 = _mm256_permute4x64_epi64(_mm256_packs_epi32(shift_lo, shift_hi), 0xD8);
    const __m128i s8 = _mm_packs_epi16(_mm256_castsi256_si128(s16), _mm256_extracti128_si256(s16, 1));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i index = _mm_blendv_epi8(_mm_and_si128(bytes, nibble), _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble),
                                          _mm_cmpeq_epi8(s8, _mm_set1_epi8(4)));
    const __m256i lo = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(c.lo, index));
    const __m256i hi = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(c.hi, index));
    return _mm256_or_si256(lo, _mm256_slli_epi16(hi, 8));
}

// Sixteen 32-bit colour lanes as 16-bit lanes clamped to 0..31.
SWR_AVX2_INLINE __m256i clamp31_16(__m256i lo, __m256i hi) {
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8);
    return _mm256_min_epi16(_mm256_max_epi16(packed, _mm256_setzero_si256()), _mm256_set1_epi16(31));
}

// a where mask (all ones or all zeros per 16-bit lane) is set, else b.
SWR_AVX2_INLINE __m256i select16(__m256i mask, __m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, mask); }

// The constants of blend16 and the writes. A draw's loops take them from
// one copy in memory (see opaque_write_consts), which keeps them from being
// rebuilt in registers in every group.
struct WriteConsts {
    __m256i rbm, gm, rb_top, g_top, high, low, quarter, colour, top;
};

SWR_AVX2_INLINE WriteConsts write_consts() {
    return WriteConsts{_mm256_set1_epi16(0x7C1F), _mm256_set1_epi16(0x03E0),
                       _mm256_set1_epi16(static_cast<short>(0x8020)), _mm256_set1_epi16(0x0400),
                       _mm256_set1_epi16(0x7BDE), _mm256_set1_epi16(0x0421),
                       _mm256_set1_epi16(0x1CE7), _mm256_set1_epi16(0x7FFF),
                       _mm256_set1_epi16(static_cast<short>(0x8000))};
}

// write_consts as values the compiler reads from memory.
#define SWR_OPAQUE_WRITE_CONSTS(name)                         \
    swr::avx2::WriteConsts name = swr::avx2::write_consts(); \
    asm("" : "+m"(name))

// span_detail::blend8 on sixteen pixels.
SWR_AVX2_INLINE __m256i blend16(__m256i back, __m256i front, int mode, const WriteConsts& k) {
    switch (mode) {
        case 0:
            return _mm256_add_epi16(_mm256_add_epi16(_mm256_srli_epi16(_mm256_and_si256(back, k.high), 1),
                                                     _mm256_srli_epi16(_mm256_and_si256(front, k.high), 1)),
                                    _mm256_and_si256(_mm256_and_si256(back, front), k.low));
        case 2: {
            const __m256i rb = _mm256_sub_epi16(_mm256_or_si256(_mm256_and_si256(back, k.rbm), k.rb_top),
                                                _mm256_and_si256(front, k.rbm));
            const __m256i g = _mm256_sub_epi16(_mm256_or_si256(_mm256_and_si256(back, k.gm), k.g_top),
                                               _mm256_and_si256(front, k.gm));
            const __m256i rb_t = _mm256_and_si256(rb, k.rb_top), g_t = _mm256_and_si256(g, k.g_top);
            return _mm256_or_si256(_mm256_and_si256(rb, _mm256_sub_epi16(rb_t, _mm256_srli_epi16(rb_t, 5))),
                                   _mm256_and_si256(g, _mm256_sub_epi16(g_t, _mm256_srli_epi16(g_t, 5))));
        }
        default: {
            if (mode == 3) front = _mm256_and_si256(_mm256_srli_epi16(front, 2), k.quarter);
            const __m256i rb = _mm256_add_epi16(_mm256_and_si256(back, k.rbm), _mm256_and_si256(front, k.rbm));
            const __m256i g = _mm256_add_epi16(_mm256_and_si256(back, k.gm), _mm256_and_si256(front, k.gm));
            const __m256i rb_t = _mm256_and_si256(rb, k.rb_top), g_t = _mm256_and_si256(g, k.g_top);
            return _mm256_or_si256(
                _mm256_and_si256(_mm256_or_si256(rb, _mm256_sub_epi16(rb_t, _mm256_srli_epi16(rb_t, 5))), k.rbm),
                _mm256_and_si256(_mm256_or_si256(g, _mm256_sub_epi16(g_t, _mm256_srli_epi16(g_t, 5))), k.gm));
        }
    }
}

// Modulation colours of sixteen pixels as the factors write16 multiplies by.
struct Factors {
    __m256i r, g, b;
};

SWR_AVX2_INLINE Factors factors(__m256i r, __m256i g, __m256i b) {
    return Factors{_mm256_slli_epi16(r, 1), _mm256_slli_epi16(g, 7), _mm256_slli_epi16(b, 2)};
}

// The colours of sixteen texels before blending (bits 0..14): modulated or
// unchanged.
template <bool Modulate>
SWR_AVX2_INLINE __m256i colour16(__m256i tex, const Factors& m) {
    if constexpr (Modulate) {
        // As in write8_as: each channel at the top of a product whose high
        // half is (c * m) >> 4.
        const __m256i m31 = _mm256_set1_epi16(31);
        const __m256i r = _mm256_min_epi16(_mm256_mulhi_epu16(_mm256_slli_epi16(tex, 11), m.r), m31);
        const __m256i g =
            _mm256_min_epi16(_mm256_mulhi_epu16(_mm256_and_si256(tex, _mm256_set1_epi16(0x3E0)), m.g), m31);
        const __m256i b =
            _mm256_min_epi16(_mm256_mulhi_epu16(_mm256_and_si256(tex, _mm256_set1_epi16(0x7C00)), m.b), m31);
        return _mm256_or_si256(r, _mm256_or_si256(_mm256_slli_epi16(g, 5), _mm256_slli_epi16(b, 10)));
    } else {
        (void)m;
        return _mm256_and_si256(tex, _mm256_set1_epi16(0x7FFF));
    }
}

// write8_as on sixteen pixels: gives the lanes left as they were.
template <bool Modulate, bool Plain>
SWR_AVX2_INLINE __m256i write16(uint16_t* dst, __m256i tex, const Factors& m, const TexWrite& w, __m256i mask_or,
                                const WriteConsts& k) {
    __m256i colour = colour16<Modulate>(tex, m);
    const __m256i back = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    __m256i keep = _mm256_cmpeq_epi16(tex, _mm256_setzero_si256());
    if constexpr (!Plain) {
        if (w.mask_check) keep = _mm256_or_si256(keep, _mm256_srai_epi16(back, 15));
        if (w.semi) colour = select16(_mm256_srai_epi16(tex, 15), blend16(back, colour, w.semi_mode, k), colour);
    }
    colour = _mm256_or_si256(
        colour, _mm256_or_si256(_mm256_and_si256(tex, _mm256_set1_epi16(static_cast<short>(0x8000))), mask_or));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), select16(keep, back, colour));
    return keep;
}

// A CLUT draw without shading colours every texel of an index the same way,
// so its CLUT is turned into the words the pixels get once per draw: for
// each entry its colour (modulated or not) with the entry's mask bit in bit
// 15, and for plain draws the mask-set bit as well. Entries of texel 0 hold
// a marker word that no other entry holds; a lane with the marker is left
// as it was.
struct DrawClut {
    alignas(32) uint16_t words[256];
    uint16_t marker;
};

// Builds the words of n entries (16 or 256) of the CLUT raw, in entry order.
template <bool Modulate, bool Plain>
SWR_AVX2 inline void draw_clut(DrawClut& out, const uint16_t* raw, int n, const Factors& m, __m256i mask_or) {
    const __m256i top = _mm256_set1_epi16(static_cast<short>(0x8000));
    for (int k = 0; k < n; k += 16) {
        const __m256i tex = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(raw + k));
        __m256i word = _mm256_or_si256(colour16<Modulate>(tex, m), _mm256_and_si256(tex, top));
        if constexpr (Plain) word = _mm256_or_si256(word, mask_or);
        _mm256_store_si256(reinterpret_cast<__m256i*>(out.words + k), word);
    }
    // The marker: the first value from 0 on that no entry of a non-zero
    // texel holds (n entries leave one free among n + 1 values).
    const __m256i zero = _mm256_setzero_si256();
    uint16_t marker = 0;
    for (;; ++marker) {
        const __m256i c = _mm256_set1_epi16(static_cast<short>(marker));
        __m256i hit = zero;
        for (int k = 0; k < n; k += 16) {
            const __m256i tex = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(raw + k));
            const __m256i word = _mm256_load_si256(reinterpret_cast<const __m256i*>(out.words + k));
            hit = _mm256_or_si256(hit, _mm256_andnot_si256(_mm256_cmpeq_epi16(tex, zero), _mm256_cmpeq_epi16(word, c)));
        }
        if (_mm256_testz_si256(hit, hit)) break;
    }
    out.marker = marker;
    const __m256i c = _mm256_set1_epi16(static_cast<short>(marker));
    for (int k = 0; k < n; k += 16) {
        const __m256i tex = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(raw + k));
        __m256i* p = reinterpret_cast<__m256i*>(out.words + k);
        _mm256_store_si256(p, select16(_mm256_cmpeq_epi16(tex, zero), c, _mm256_load_si256(p)));
    }
}

// The last DrawClut built, with the CLUT entries and the draw's rules it was
// built from: a draw whose CLUT holds the same entries under the same rules
// takes it as it is.
struct DrawClutCache {
    alignas(32) uint16_t raw[256];
    uint64_t rules;
    bool valid;
    DrawClut table;
};

template <bool Modulate, bool Plain>
SWR_AVX2 inline const DrawClut& cached_draw_clut(DrawClutCache& cache, const uint16_t* raw, int n, uint64_t rules,
                                                 const Factors& m, __m256i mask_or) {
    if (cache.valid && cache.rules == rules) {
        __m256i same = _mm256_set1_epi16(-1);
        for (int k = 0; k < n; k += 16)
            same = _mm256_and_si256(same, _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(raw + k)),
                                                             _mm256_load_si256(reinterpret_cast<const __m256i*>(cache.raw + k))));
        if (_mm256_movemask_epi8(same) == -1) return cache.table;
    }
    for (int k = 0; k < n; k += 16)
        _mm256_store_si256(reinterpret_cast<__m256i*>(cache.raw + k),
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(raw + k)));
    cache.rules = rules;
    cache.valid = true;
    draw_clut<Modulate, Plain>(cache.table, cache.raw, n, m, mask_or);
    return cache.table;
}

// write16 for the words of a DrawClut: the same pixels.
template <bool Plain>
SWR_AVX2_INLINE __m256i write16_words(uint16_t* dst, __m256i word, __m256i marker, const TexWrite& w,
                                      __m256i mask_or, const WriteConsts& k) {
    const __m256i back = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    __m256i keep = _mm256_cmpeq_epi16(word, marker);
    __m256i out = word;
    if constexpr (!Plain) {
        if (w.mask_check) keep = _mm256_or_si256(keep, _mm256_srai_epi16(back, 15));
        __m256i colour = _mm256_and_si256(word, k.colour);
        if (w.semi) colour = select16(_mm256_srai_epi16(word, 15), blend16(back, colour, w.semi_mode, k), colour);
        out = _mm256_or_si256(colour, _mm256_or_si256(_mm256_and_si256(word, k.top), mask_or));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), select16(keep, back, out));
    return keep;
}

// Lanes [0, n) of sixteen: all ones there, zero after.
SWR_AVX2_INLINE __m256i first_lanes16(int n) {
    alignas(32) static constexpr int16_t k_ones[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                       -1, -1, -1, -1, -1, 0,  0,  0,  0,  0,  0,
                                                       0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(k_ones + 16 - n));
}

}  // namespace swr::avx2
