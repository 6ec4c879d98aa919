// MDEC: command/data port, status word, decode of run-length coded blocks
// into monochrome samples or 15/24-bit colour macroblocks, DMA access and
// snapshot.
#include "runtime/gte/mdec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/services/gte_services.h"

extern "C" {
// Goes up once for each decode command that runs. A control reset leaves it alone; mdec_init sets
// it back to zero.
u32 g_mdec_decode_count = 0;
// Any negative value means no colour decode yet; the age functions test the sign, not the exact
// value.
s64 mdec_last_color_decode_cycle = -1000;
}

namespace Quillomar::MDEC {
namespace {

// Maps a position in the coded scan to a row-major index. Position 2 gives 8, which is row 1,
// column 0. Quantiser tables are indexed by the scan position itself, not by this result.
constexpr u8 kZigZag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

inline s32 clamp_s(s32 v, s32 lo, s32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Second-stage rounding: ((sum * 256) wrapping in 32 bits + 0x400000) >> 23.
inline s8 idct_out(u32 sum) {
    // The shift left by 8 drops the top byte of the sum, so the result is a signed 9-bit value
    // before the clamp. A sum of 0x4000 gives 0x800000 >> 23 = 1, and 0x3FFF gives 0.
    const s32 v = static_cast<s32>((sum << 8) + 0x400000u) >> 23;
    return static_cast<s8>(clamp_s(v, -128, 127));
}

// f(t) of the colour conversion: luma plus rounded chroma term, reduced to
// a signed 9-bit value, clamped to a signed byte.
inline s32 color_term(s32 y, s32 t) {
    s32 v = y + ((t + 128) >> 8);
    // The wrap to 9 bits must come before the clamp. With y = 127 and t = 454 * 127, v is 127 +
    // 225 = 352, which wraps to -160 and ends at -128, not 127.
    v = static_cast<s32>(static_cast<u32>(v) << 23) >> 23;
    return clamp_s(v, -128, 127);
}

#if defined(__SSE2__)
// Prepared scale table for the fast transform: the stored rows (first
// product, broadcast per pair) and the rows of the untransposed table
// interleaved in pairs (second product).
struct IdctPlan {
    __m128i stored[8];
    __m128i s_lo[4], s_hi[4];
    // Used by the DC-only path, which needs just the first element of each stored row.
    s16 first_row_t[8];   // stored[i * 8] : S[0][i]
};

// Turns the stored table into the layouts that idct_run needs. The plan is a copy, so it must be
// built again whenever the scale table changes.
void idct_plan(const s16* scale, IdctPlan* plan) {
    // srows is the transpose of the stored table, so row k of it holds S[k][0..7].
    s16 srows[64];
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j < 8; ++j) srows[k * 8 + j] = scale[j * 8 + k];
    for (int i = 0; i < 8; ++i)
        plan->stored[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scale + i * 8));
    for (int p = 0; p < 4; ++p) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srows + (2 * p) * 8));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srows + (2 * p + 1) * 8));
        // Rows 2p and 2p+1 are interleaved so that one multiply-add with a broadcast pair yields
        // two terms of the sum for four columns at once.
        plan->s_lo[p] = _mm_unpacklo_epi16(a, b);
        plan->s_hi[p] = _mm_unpackhi_epi16(a, b);
    }
    for (int i = 0; i < 8; ++i) plan->first_row_t[i] = scale[i * 8];
}

// Copies 32-bit lane p, that is 16-bit elements 2p and 2p+1, into all four lanes. The switch is
// there because the shuffle control has to be a compile-time constant.
inline __m128i broadcast_pair(__m128i row, int p) {
    switch (p) {
        case 0: return _mm_shuffle_epi32(row, 0x00);
        case 1: return _mm_shuffle_epi32(row, 0x55);
        case 2: return _mm_shuffle_epi32(row, 0xAA);
        default: return _mm_shuffle_epi32(row, 0xFF);
    }
}

void idct_run(const s16* coef, const IdctPlan& plan, s8* out) {
    // DC-only block.
    bool dc_only = true;
    // With only coef[0] set, the first product has values in column 0 alone, so the block reduces
    // to an outer product of the first-row terms. An all-zero block takes this path too.
    for (int i = 1; i < 64 && dc_only; ++i) dc_only = coef[i] == 0;
    if (dc_only) {
        const s32 c = coef[0];
        s16 t[8];
        for (int i = 0; i < 8; ++i) {
            const u32 sum = static_cast<u32>(plan.first_row_t[i] * c);
            // The rounding and the cut to 16 bits have to match the general path exactly, since
            // the self-tests compare the results byte for byte.
            t[i] = static_cast<s16>(static_cast<s32>(sum + 0x4000u) >> 15);
        }
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                out[i * 8 + j] = idct_out(static_cast<u32>(t[i] * static_cast<s32>(plan.first_row_t[j])));
        return;
    }

    // First product T = S^T X over the rows of X, skipping pairs of zero rows.
    __m128i xlo[4], xhi[4];
    // live[p] is false when rows 2p and 2p+1 of the coefficients are all zero; their products add
    // nothing, so the loop below may skip them.
    bool live[4];
    for (int p = 0; p < 4; ++p) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coef + (2 * p) * 8));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coef + (2 * p + 1) * 8));
        const __m128i any = _mm_or_si128(a, b);
        live[p] = _mm_movemask_epi8(_mm_cmpeq_epi16(any, _mm_setzero_si128())) != 0xFFFF;
        xlo[p] = _mm_unpacklo_epi16(a, b);
        xhi[p] = _mm_unpackhi_epi16(a, b);
    }
    const __m128i round1 = _mm_set1_epi32(0x4000);
    __m128i t[8];
    for (int i = 0; i < 8; ++i) {
        __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
        for (int p = 0; p < 4; ++p) {
            if (!live[p]) continue;
            const __m128i bc = broadcast_pair(plan.stored[i], p);
            // Each lane receives stored[i][2p] * X[2p][j] + stored[i][2p+1] * X[2p+1][j]; after
            // four pairs lo and hi hold the full sums for columns 0-3 and 4-7.
            lo = _mm_add_epi32(lo, _mm_madd_epi16(bc, xlo[p]));
            hi = _mm_add_epi32(hi, _mm_madd_epi16(bc, xhi[p]));
        }
        lo = _mm_srai_epi32(_mm_add_epi32(lo, round1), 15);
        hi = _mm_srai_epi32(_mm_add_epi32(hi, round1), 15);
        // Keep the low 16 bits (stored as 16 bits), then pack exactly.
        lo = _mm_srai_epi32(_mm_slli_epi32(lo, 16), 16);
        hi = _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16);
        // The pack saturates, so the lanes must already fit in 16 bits. A lane of 40000 has become
        // -25536 by now, as the scalar s16 cast makes it; packing it directly would give 32767.
        t[i] = _mm_packs_epi32(lo, hi);
    }

    // Second product P = T S, skipping zero rows of T.
    const __m128i round2 = _mm_set1_epi32(0x400000);
    for (int i = 0; i < 8; ++i) {
        // A zero row of T gives zero sums, and the rounding constant alone shifts down to 0, so
        // writing zeros equals the full calculation.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(t[i], _mm_setzero_si128())) == 0xFFFF) {
            std::memset(out + i * 8, 0, 8);
            continue;
        }
        __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
        for (int p = 0; p < 4; ++p) {
            const __m128i bc = broadcast_pair(t[i], p);
            lo = _mm_add_epi32(lo, _mm_madd_epi16(bc, plan.s_lo[p]));
            hi = _mm_add_epi32(hi, _mm_madd_epi16(bc, plan.s_hi[p]));
        }
        lo = _mm_srai_epi32(_mm_add_epi32(_mm_slli_epi32(lo, 8), round2), 23);
        hi = _mm_srai_epi32(_mm_add_epi32(_mm_slli_epi32(hi, 8), round2), 23);
        // After the shift by 23 the lanes hold 9-bit values, so this pack loses nothing; the byte
        // pack that follows saturates to -128..127 and takes the place of the clamp in idct_out.
        const __m128i w = _mm_packs_epi32(lo, hi);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i * 8), _mm_packs_epi16(w, w));
    }
}
#else
// Without SSE2 the plan is just a copy of the stored table and idct_run calls the reference form,
// so the decoder can use the same names in both builds.
struct IdctPlan {
    s16 scale[64];
};
void idct_plan(const s16* scale, IdctPlan* plan) { std::memcpy(plan->scale, scale, sizeof(plan->scale)); }
void idct_run(const s16* coef, const IdctPlan& plan, s8* out) { idct_reference(coef, plan.scale, out); }
#endif

}  // namespace

// Two matrix products, T = S^T X and then T S, with a rounding step after each. This form defines
// the exact results that the vector form must reproduce.
void idct_reference(const s16* coef, const s16* scale, s8* out) {
    // S[r][c] = scale[c * 8 + r] (the table is stored transposed).
    s16 t[64];
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            // Each product fits in a signed 32-bit value, but the sum of eight may not; adding
            // them unsigned makes the wrap well defined.
            u32 sum = 0;
            for (int k = 0; k < 8; ++k)
                sum += static_cast<u32>(static_cast<s32>(scale[i * 8 + k]) * coef[k * 8 + j]);
            // Adding 0x4000 before the shift by 15 rounds to nearest: a sum of 0x4000 gives 1 and
            // 0x3FFF gives 0. Only the low 16 bits are kept.
            t[i * 8 + j] = static_cast<s16>(static_cast<s32>(sum + 0x4000u) >> 15);
        }
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            u32 sum = 0;
            for (int k = 0; k < 8; ++k)
                sum += static_cast<u32>(static_cast<s32>(t[i * 8 + k]) * scale[j * 8 + k]);
            out[i * 8 + j] = idct_out(sum);
        }
}

// Builds a plan for a single block. The decoder keeps its plan in s_plan and calls idct_run
// directly, so it does not pay for this on each block.
void idct_fast(const s16* coef, const s16* scale, s8* out) {
    IdctPlan plan;
    idct_plan(scale, &plan);
    idct_run(coef, plan, out);
}

void rgb_row_reference(const s8* y, const s8* cb, const s8* cr, bool is_signed, u8* out) {
    const u8 flip = is_signed ? 0x80 : 0x00;
    for (int x = 0; x < 16; ++x) {
        const s32 b = cb[x / 2], r = cr[x / 2], l = y[x];
        const s32 R = color_term(l, 359 * r);
        // The low five bits are cleared from the cb product alone, before the cr product is added.
        // For b = 1, -88 becomes -96; masking the whole sum would give other results.
        const s32 G = color_term(l, ((-88 * b) & ~31) - 183 * r);
        const s32 B = color_term(l, 454 * b);
        // R + 128 lies in 0..255. The signed form flips the top bit, which gives the two's
        // complement byte: R = -1 becomes 127, then 0xFF.
        out[x * 3 + 0] = static_cast<u8>((R + 128) ^ flip);
        out[x * 3 + 1] = static_cast<u8>((G + 128) ^ flip);
        out[x * 3 + 2] = static_cast<u8>((B + 128) ^ flip);
    }
}

void rgb_row_fast(const s8* y, const s8* cb, const s8* cr, bool is_signed, u8* out) {
#if defined(__SSE2__)
    // Each chroma value is repeated for two neighbouring pixels, which turns x / 2 into a plain
    // lane-by-lane match with the luma.
    alignas(16) s16 cr16[16], cb16[16], y16[16];
    for (int x = 0; x < 16; ++x) {
        cr16[x] = cr[x / 2];
        cb16[x] = cb[x / 2];
        y16[x] = y[x];
    }
    // Chroma is interleaved with ones so that a single multiply-add computes c * factor + 128, the
    // product and its rounding term together.
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i kR = _mm_set1_epi32(359 | (128 << 16));
    // The mask with 0xFFFF stops the sign of the negative factor from spilling into the upper
    // half, where the rounding term sits.
    const __m128i kG2 = _mm_set1_epi32((-183 & 0xFFFF) | (128 << 16));
    // This factor has no rounding term because mask31 must act on the bare cb product; kG2 brings
    // the 128 in afterwards.
    const __m128i kG1 = _mm_set1_epi32(-88 & 0xFFFF);
    const __m128i kB = _mm_set1_epi32(454 | (128 << 16));
    const __m128i mask31 = _mm_set1_epi32(~31);
    alignas(16) s8 comp[3][16];
    for (int half = 0; half < 2; ++half) {
        const __m128i vcr = _mm_load_si128(reinterpret_cast<const __m128i*>(cr16 + half * 8));
        const __m128i vcb = _mm_load_si128(reinterpret_cast<const __m128i*>(cb16 + half * 8));
        const __m128i vy = _mm_load_si128(reinterpret_cast<const __m128i*>(y16 + half * 8));
        // Pairing each 16-bit value with itself and shifting right by 16 sign-extends it to 32
        // bits.
        const __m128i y_lo = _mm_srai_epi32(_mm_unpacklo_epi16(vy, vy), 16);
        const __m128i y_hi = _mm_srai_epi32(_mm_unpackhi_epi16(vy, vy), 16);
        const __m128i cr1_lo = _mm_unpacklo_epi16(vcr, ones), cr1_hi = _mm_unpackhi_epi16(vcr, ones);
        const __m128i cb1_lo = _mm_unpacklo_epi16(vcb, ones), cb1_hi = _mm_unpackhi_epi16(vcb, ones);
        // The vector form of color_term. The 128 is already in the inputs, so only the shift, the
        // luma, the 9-bit wrap and the clamp are left.
        auto finish = [&](__m128i t_lo, __m128i t_hi) {
            __m128i lo = _mm_add_epi32(_mm_srai_epi32(t_lo, 8), y_lo);
            __m128i hi = _mm_add_epi32(_mm_srai_epi32(t_hi, 8), y_hi);
            lo = _mm_srai_epi32(_mm_slli_epi32(lo, 23), 23);
            hi = _mm_srai_epi32(_mm_slli_epi32(hi, 23), 23);
            // Both packs saturate, and the second one does the clamp to a signed byte. They must
            // follow the 9-bit wrap above, or large sums would end at the wrong limit.
            const __m128i w = _mm_packs_epi32(lo, hi);
            return _mm_packs_epi16(w, w);
        };
        const __m128i r = finish(_mm_madd_epi16(cr1_lo, kR), _mm_madd_epi16(cr1_hi, kR));
        const __m128i g = finish(
            _mm_add_epi32(_mm_and_si128(_mm_madd_epi16(cb1_lo, kG1), mask31), _mm_madd_epi16(cr1_lo, kG2)),
            _mm_add_epi32(_mm_and_si128(_mm_madd_epi16(cb1_hi, kG1), mask31), _mm_madd_epi16(cr1_hi, kG2)));
        const __m128i b = finish(_mm_madd_epi16(cb1_lo, kB), _mm_madd_epi16(cb1_hi, kB));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(comp[0] + half * 8), r);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(comp[1] + half * 8), g);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(comp[2] + half * 8), b);
    }
    const u8 flip = is_signed ? 0x00 : 0x80;  // c + 128 as a byte is c ^ 0x80
    for (int x = 0; x < 16; ++x) {
        out[x * 3 + 0] = static_cast<u8>(comp[0][x]) ^ flip;
        out[x * 3 + 1] = static_cast<u8>(comp[1][x]) ^ flip;
        out[x * 3 + 2] = static_cast<u8>(comp[2][x]) ^ flip;
    }
#else
    rgb_row_reference(y, cb, cr, is_signed, out);
#endif
}

}  // namespace Quillomar::MDEC

using namespace Quillomar::MDEC;

namespace {

// Indices into MdecState::stats. The snapshot stores the entries in this order from offset 16, and
// eight of them end exactly where out_pos begins at 48, so adding or reordering entries changes
// the format.
enum : u32 {
    STAT_UNITS = 0,
    STAT_BLOCKS,
    STAT_DECODE_STATUS,
    STAT_CONSUMED,
    STAT_GIVEN,
    STAT_DMA_IN_WORDS,
    STAT_READS,
    STAT_EMPTY_READS,
    STAT_COUNT
};

struct MdecState {
    u32 command;
    // Parameter counts here are in halfwords, while the command word and the status word count
    // 32-bit words.
    u32 expected;
    u32 received;
    // Heap buffer that grows on demand and is kept across resets. While a command is busy it has
    // room for at least expected halfwords, which the write paths rely on.
    u16* in;
    u32 in_cap;
    u8* out;
    u32 out_cap;
    // Byte counts: out_len is what the last decode produced and out_pos is how much of it has been
    // read.
    u32 out_len;
    u32 out_pos;
    u8 luma_q[64];
    u8 chroma_q[64];
    // Kept transposed relative to the order in which the parameters arrive, and already shifted
    // down by 3.
    s16 scale[64];
    u8 bit15;
    u8 is_signed;
    u8 depth;
    u8 block;
    u8 busy;
    u8 reserved;
    u8 dma_in_enable;
    u8 dma_out_enable;
    u32 last_status;
    u32 stats[STAT_COUNT];
};

MdecState mdec;
// Derived from mdec.scale and not stored in snapshots. Each place that changes the scale table has
// to call idct_plan again.
IdctPlan s_plan;

constexpr u32 kInInitial = 256;
constexpr u32 kOutInitial = 4096;
// The last header field is the 8-byte age at offset 332, so the variable data starts at 340.
constexpr u32 kSnapshotHeader = 340;

// Doubles the capacity until the request fits; 300 halfwords from an empty state gives 256, then
// 512. On failure the old buffer and its capacity stay valid.
bool grow_in(u32 halfwords) {
    if (halfwords <= mdec.in_cap && mdec.in) return true;
    u32 cap = mdec.in_cap ? mdec.in_cap : kInInitial;
    while (cap < halfwords) {
        // Above this limit another doubling could wrap the 32-bit capacity to zero and the loop
        // would not end.
        if (cap > 0x40000000u) return false;
        cap *= 2;
    }
    void* p = std::realloc(mdec.in, static_cast<size_t>(cap) * sizeof(u16));
    if (!p) return false;
    mdec.in = static_cast<u16*>(p);
    mdec.in_cap = cap;
    return true;
}

// Keeps the bytes already written, as decoding appends one unit at a time. The buffer may move, so
// pointers into it must be taken again after each call.
bool grow_out(u32 bytes) {
    if (bytes <= mdec.out_cap && mdec.out) return true;
    u32 cap = mdec.out_cap ? mdec.out_cap : kOutInitial;
    while (cap < bytes) {
        if (cap > 0x40000000u) return false;
        cap *= 2;
    }
    void* p = std::realloc(mdec.out, cap);
    if (!p) return false;
    mdec.out = static_cast<u8*>(p);
    mdec.out_cap = cap;
    return true;
}

inline bool output_pending() { return mdec.out_pos < mdec.out_len; }
inline bool short_of_params() { return mdec.busy && mdec.received < mdec.expected; }
inline bool full_of_params() { return mdec.busy && mdec.received >= mdec.expected; }

// Bit 9 is the sign: 0x3FF gives -1 and 0x200 gives -512.
inline s32 sext10(u32 v) { return static_cast<s32>(v << 22) >> 22; }
// Moves a dequantised value 8 towards zero, and leaves a zero level at zero.
inline s32 round_term(s32 v) { return v == 0 ? 0 : (v < 0 ? 8 : -8); }
inline s32 clamp_coef(s32 v) { return v < -0x4000 ? -0x4000 : (v > 0x3FFF ? 0x3FFF : v); }

// Decodes one block from the parameter stream; false when no data is left.
bool decode_block(u32& pos, u32 end, const u8* q, s8* samples) {
    alignas(16) s16 coef[64];
    std::memset(coef, 0, sizeof(coef));
    const u16* in = mdec.in;
    // Checked first because the loop below reads in[pos]. That loop skips 0xFE00 padding between
    // blocks but stops on the last halfword, so the read after it stays in range.
    if (pos >= end) return false;
    while (in[pos] == 0xFE00 && pos + 1 < end) ++pos;
    // The first halfword carries the quantiser scale for the whole block in its top six bits and
    // the signed DC level in the low ten.
    const u32 dc = in[pos++];
    const s32 q_scale = static_cast<s32>(dc >> 10);
    s32 v = sext10(dc & 0x3FF);
    // The DC level uses q[0] but not the block's scale. With v = 100 and q[0] = 2 the result is
    // 3200 - 8 = 3192; with q[0] = 0 it is v * 32.
    coef[0] = static_cast<s16>(clamp_coef(q[0] ? v * q[0] * 16 + round_term(v) : v * 32));
    u32 k = 0;
    // Input that ends in the middle of a block is not an error: the coefficients read so far are
    // transformed and the block counts as decoded.
    while (pos < end) {
        const u32 w = in[pos++];
        if (w == 0xFE00) break;
        // The top six bits are the number of zeros to skip. From k = 0, the halfword 0x0C05 skips
        // 3, moves k to 4 and stores level 5 at natural index 9.
        k += (w >> 10) + 1;
        // A run past the last position ends the block and stores nothing; the halfword has still
        // been consumed. This check also keeps q[k] and kZigZag[k] within their tables.
        if (k > 63) break;
        const s32 qk = static_cast<s32>(q[k]) * q_scale;
        v = sext10(w & 0x3FF);
        // The mask rounds down, so signs are not symmetric. With qk = 3, level 5 gives 2 * 8 - 8 =
        // 8, while level -5 gives 2 * -16 + 8 = -24.
        const s32 val = qk ? 2 * ((v * qk) & ~7) + round_term(v) : v * 32;
        coef[kZigZag[k]] = static_cast<s16>(clamp_coef(val));
        // Position 63 ends the block without an end code. If an end code follows anyway, the next
        // call skips it as padding.
        if (k == 63) break;
    }
    idct_run(coef, s_plan, samples);
    mdec.stats[STAT_BLOCKS]++;
    return true;
}

inline u16 pixel15(const u8* rgb) {
    auto c5 = [](u8 c) -> u32 {
        // Rounds eight bits to five. 0x80 gives 132 >> 3 = 16, and 0xFF gives 256 >> 3 = 32, which
        // is why the limit to 31 is needed.
        const u32 v = ((c & 0xFCu) + 4u) >> 3;
        return v > 31 ? 31 : v;
    };
    // rgb holds c + 128 (unsigned form).
    u32 p = c5(rgb[0]) | (c5(rgb[1]) << 5) | (c5(rgb[2]) << 10);
    if (mdec.bit15) p ^= 0x8000u;
    // 0x4210 holds the top bit of each of the three 5-bit fields, so this turns unsigned
    // components into signed ones.
    if (mdec.is_signed) p ^= 0x4210u;
    return static_cast<u16>(p);
}

// Replaces the previous output, including any part not yet read, and decodes the whole parameter
// buffer in one go.
void decode_command() {
    mdec.out_len = 0;
    mdec.out_pos = 0;
    // STAT_DMA_IN_WORDS is left out on purpose of these per-decode resets; it keeps adding up
    // until reset_fields clears it.
    mdec.stats[STAT_UNITS] = 0;
    mdec.stats[STAT_BLOCKS] = 0;
    mdec.stats[STAT_DECODE_STATUS] = 0;
    mdec.stats[STAT_CONSUMED] = 0;
    mdec.stats[STAT_READS] = 0;
    mdec.stats[STAT_EMPTY_READS] = 0;
    mdec.stats[STAT_GIVEN] = mdec.received;
    g_mdec_decode_count++;

    u32 pos = 0;
    const u32 end = mdec.received;
    alignas(16) s8 blk[6][64];
    if (mdec.depth < 2) {
        u32 status = 1;
        while (pos < end) {
            if (!decode_block(pos, end, mdec.luma_q, blk[0])) {
                status = 4;
                break;
            }
            const u32 bytes = mdec.depth == 0 ? 32u : 64u;
            if (!grow_out(mdec.out_len + bytes)) break;
            // Taken after grow_out because the buffer may have moved.
            u8* o = mdec.out + mdec.out_len;
            const u8 flip = mdec.is_signed ? 0x00 : 0x80;
            if (mdec.depth == 1) {
                for (int i = 0; i < 64; ++i) o[i] = static_cast<u8>(blk[0][i]) ^ flip;
            } else {
                // 4-bit samples, two per byte, low nibble first. Unsigned: the
                // 8-bit sample u = s + 128 rounded to its top four bits,
                // min(15, (u + 8) >> 4). Signed: the same rounding of the signed
                // sample, min(7, (s + 8) >> 4) as a 4-bit two's complement value,
                // which is the unsigned nibble with its top bit flipped (as the
                // 8-bit forms differ by 0x80).
                const u8 nibble_flip = mdec.is_signed ? 0x8 : 0x0;
                for (int i = 0; i < 32; ++i) {
                    u8 n[2];
                    for (int k = 0; k < 2; ++k) {
                        const u32 u = static_cast<u8>(static_cast<u8>(blk[0][2 * i + k]) ^ 0x80u);
                        // Sample 0 has u = 128 and gives 8, or 0 in the signed form. Sample 127
                        // has u = 255 and gives 16, which is limited to 15, or 7 in the signed
                        // form.
                        const u32 r = (u + 8u) >> 4;
                        n[k] = static_cast<u8>((r > 15u ? 15u : r) ^ nibble_flip);
                    }
                    o[i] = static_cast<u8>(n[0] | (n[1] << 4));
                }
            }
            mdec.out_len += bytes;
            mdec.stats[STAT_UNITS]++;
        }
        mdec.stats[STAT_DECODE_STATUS] = status;
    } else {
        u32 status = 1;
        while (pos < end) {
            bool ok = true;
            for (int b = 0; b < 6; ++b) {
                // A macroblock holds its blocks in the order cr, cb and then four luma blocks. The
                // first two use the chroma quantiser table.
                if (!decode_block(pos, end, b < 2 ? mdec.chroma_q : mdec.luma_q, blk[b])) {
                    // Records which block found no data left, for example 3 for the second chroma
                    // block and 7 for the last luma block. The partial macroblock produces no
                    // output.
                    status = 2 + static_cast<u32>(b);
                    ok = false;
                    break;
                }
            }
            if (!ok) break;
            // 256 pixels at three bytes each, or at two bytes each for 15-bit colour.
            const u32 bytes = mdec.depth == 2 ? 768u : 512u;
            // If memory runs out the decode stops here, and the macroblocks already finished stay
            // readable.
            if (!grow_out(mdec.out_len + bytes)) break;
            u8* o = mdec.out + mdec.out_len;
            const s8* cr = blk[0];
            const s8* cb = blk[1];
            for (int y = 0; y < 16; ++y) {
                alignas(16) s8 yrow[16];
                // Blocks 2 and 3 are the upper luma pair, 4 and 5 the lower. Row y = 10 takes row
                // 2 of blocks 4 and 5, with chroma row 5.
                const s8* top = blk[y < 8 ? 2 : 4] + (y & 7) * 8;
                const s8* right = blk[y < 8 ? 3 : 5] + (y & 7) * 8;
                std::memcpy(yrow, top, 8);
                std::memcpy(yrow + 8, right, 8);
                u8 rgb[48];
                if (mdec.depth == 2) {
                    rgb_row_fast(yrow, cb + (y / 2) * 8, cr + (y / 2) * 8, mdec.is_signed != 0, o + y * 48);
                } else {
                    // The row is always made in unsigned form here, because pixel15 rounds
                    // unsigned bytes and applies the signed form itself.
                    rgb_row_fast(yrow, cb + (y / 2) * 8, cr + (y / 2) * 8, false, rgb);
                    for (int x = 0; x < 16; ++x) {
                        const u16 p = pixel15(rgb + x * 3);
                        // Low byte first, so a 32-bit read returns the left pixel in its lower
                        // half.
                        o[y * 32 + x * 2] = static_cast<u8>(p);
                        o[y * 32 + x * 2 + 1] = static_cast<u8>(p >> 8);
                    }
                }
            }
            mdec.out_len += bytes;
            mdec.stats[STAT_UNITS]++;
        }
        mdec.stats[STAT_DECODE_STATUS] = status;
        mdec_last_color_decode_cycle = static_cast<s64>(psx_get_cycle_count());
    }
    mdec.stats[STAT_CONSUMED] = pos;
}

// Parameter halfwords a command word asks for (0: no parameters, runs at once).
u32 command_halfwords(u32 word) {
    switch (word >> 29) {
        // The command counts 32-bit words, so 0x20 asks for 64 halfwords. A count of zero yields
        // 0, and write_data then goes idle without decoding.
        case 1: return 2 * (word & 0xFFFF);
        // Bit 0 asks for both tables, 128 bytes; otherwise a single table of 64 bytes follows.
        case 2: return (word & 1) ? 64 : 32;
        case 3: return 64;
        default: return 0;
    }
}

// Called once the last parameter has arrived. It works synchronously and clears busy at the end,
// so the next data word is taken as a new command.
void execute_command() {
    switch (mdec.command >> 29) {
        case 1:
            decode_command();
            break;
        case 2: {
            // received never passes the command's own count (32 or 64).
            u8 tmp[128] = {};
            const u32 n = mdec.received < 64 ? mdec.received : 64;
            for (u32 i = 0; i < n; ++i) {
                tmp[2 * i] = static_cast<u8>(mdec.in[i]);
                tmp[2 * i + 1] = static_cast<u8>(mdec.in[i] >> 8);
            }
            std::memcpy(mdec.luma_q, tmp, 64);
            // When only one table was sent, the chroma table becomes a copy of the luma table.
            std::memcpy(mdec.chroma_q, (mdec.command & 1) ? tmp + 64 : tmp, 64);
            break;
        }
        case 3:
            // Transposes while storing: halfword 1 goes to index 8 and halfword 8 to index 1. The
            // shift by 3 is done on the signed value, so negative entries keep their sign.
            for (u32 i = 0; i < 64; ++i)
                mdec.scale[((i & 7) * 8) + (i >> 3)] = static_cast<s16>(static_cast<s16>(mdec.in[i]) >> 3);
            // The decoder reads the plan, not mdec.scale, so a new table takes effect only through
            // this call.
            idct_plan(mdec.scale, &s_plan);
            break;
        default:
            break;
    }
    mdec.busy = 0;
}

// A word is parameter data while a command is short of parameters, and a new command in every
// other state.
void write_data(u32 word) {
    if (short_of_params()) {
        mdec.in[mdec.received++] = static_cast<u16>(word);
        // Command counts are even, but a loaded snapshot may hold an odd received count; then the
        // upper half of the last word is dropped instead of being stored past expected.
        if (mdec.received < mdec.expected) mdec.in[mdec.received++] = static_cast<u16>(word >> 16);
        if (mdec.received >= mdec.expected) execute_command();
        return;
    }
    // Taking a command changes the format fields at once, even for one without parameters. Unread
    // output stays until a decode command actually runs.
    mdec.command = word;
    mdec.bit15 = (word >> 25) & 1;
    mdec.is_signed = (word >> 26) & 1;
    mdec.depth = (word >> 27) & 3;
    mdec.block = 4;
    mdec.received = 0;
    mdec.busy = 1;
    const u32 expected = command_halfwords(word);
    mdec.expected = expected;
    if (expected == 0) {
        mdec.busy = 0;
        return;
    }
    // Room for all parameters is reserved up front so that later writes can store without a check.
    // If that fails the command is dropped and the device goes idle.
    if (!grow_in(expected)) {
        mdec.busy = 0;
        mdec.expected = 0;
    }
}

u32 status_word() {
    const bool pending = output_pending();
    // Words still missing, minus one, with an odd halfword rounded up: 64 expected and none
    // received gives 31, and 62 received gives 0. With nothing outstanding the field reads 0xFFFF.
    u32 s = short_of_params() ? (((mdec.expected - mdec.received + 1) >> 1) - 1) & 0xFFFFu : 0xFFFFu;
    s |= static_cast<u32>(mdec.block & 7) << 16;
    s |= static_cast<u32>(mdec.bit15 & 1) << 23;
    s |= static_cast<u32>(mdec.is_signed & 1) << 24;
    s |= static_cast<u32>(mdec.depth & 3) << 25;
    // Bits 27 and 28 are the DMA requests for output and input. Each needs its enable bit, and the
    // input request is held back while output is still unread.
    if (pending && mdec.dma_out_enable) s |= 1u << 27;
    if (!pending && !full_of_params() && mdec.dma_in_enable) s |= 1u << 28;
    if (mdec.busy) s |= 1u << 29;
    if (pending || full_of_params()) s |= 1u << 30;
    if (!pending) s |= 1u << 31;
    // Kept for snapshots and the debug view, which report the status as last read and do not
    // compute a new one.
    mdec.last_status = s;
    return s;
}

u32 read_data() {
    mdec.stats[STAT_READS]++;
    if (!output_pending()) {
        mdec.stats[STAT_EMPTY_READS]++;
        return 0;
    }
    u32 v = 0;
    for (u32 i = 0; i < 4; ++i) {
        const u32 p = mdec.out_pos + i;
        // Bytes past the end of the output read as zero, which matters when a restored read
        // position is not a multiple of four from the end.
        if (p < mdec.out_len) v |= static_cast<u32>(mdec.out[p]) << (8 * i);
    }
    mdec.out_pos += 4;
    // Once drained, both counters return to zero, so a snapshot taken now stores no output bytes.
    if (mdec.out_pos >= mdec.out_len) {
        mdec.out_pos = 0;
        mdec.out_len = 0;
    }
    return v;
}

// Every field but the buffers and tables back to zero; depth 3, block 4.
void reset_fields() {
    mdec.command = 0;
    mdec.expected = 0;
    mdec.received = 0;
    mdec.out_len = 0;
    mdec.out_pos = 0;
    mdec.bit15 = mdec.is_signed = mdec.busy = mdec.reserved = 0;
    mdec.dma_in_enable = mdec.dma_out_enable = 0;
    mdec.last_status = 0;
    std::memset(mdec.stats, 0, sizeof(mdec.stats));
    mdec.depth = 3;
    mdec.block = 4;
}

[[noreturn]] void self_test_failed(const char* what, int index) {
    char text[96];
    std::snprintf(text, sizeof(text), "MDEC self-test failed: %s #%d", what, index);
    trap_crash(text);
    // Keeps the noreturn promise even if trap_crash comes back.
    std::abort();
}

// Checks the fast transform and row conversion against the plain formulas.
void run_self_tests() {
    s16 scale[64];
    static const s16 ramp[9] = {-1024, -768, -512, -256, 0, 256, 512, 768, 1024};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) scale[r * 8 + c] = ramp[(r + c) % 9];
    // A fixed seed makes each run test the same inputs, so a reported index can be reproduced.
    u32 seed = 0x1234567u;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    alignas(16) s16 coef[64];
    s8 a[64], b[64];
    for (int n = 0; n < 512; ++n) {
        std::memset(coef, 0, sizeof(coef));
        // The first eight cases set only the DC coefficient, zero included, to go through the
        // DC-only path; the rest exercise the general one.
        if (n < 8) {
            coef[0] = static_cast<s16>(n * 100);
        } else {
            for (int i = 0; i < 64; ++i) {
                const u32 r = next();
                // About one coefficient in four is set, with values in -16384..16383, the same
                // range that clamp_coef lets through.
                if ((r & 3) == 0 || i == 0) coef[i] = static_cast<s16>(static_cast<s32>((r >> 4) & 0x7FFF) - 0x4000);
            }
        }
        idct_reference(coef, scale, a);
        idct_fast(coef, scale, b);
        if (std::memcmp(a, b, 64) != 0) self_test_failed("inverse transform", n);
    }
    s8 y[16], cb[8], cr[8];
    u8 ra[48], rb[48];
    for (int n = 0; n < 320; ++n) {
        for (auto& v : y) v = static_cast<s8>(next());
        for (auto& v : cb) v = static_cast<s8>(next());
        for (auto& v : cr) v = static_cast<s8>(next());
        // 256 rows are compared in unsigned form and the last 64 in signed form.
        const bool is_signed = n >= 256;
        rgb_row_reference(y, cb, cr, is_signed, ra);
        rgb_row_fast(y, cb, cr, is_signed, rb);
        if (std::memcmp(ra, rb, 48) != 0) self_test_failed("colour row", n);
    }
}

// Writes byte by byte, so snapshots are little-endian whatever the host's byte order.
inline void put32(u8* p, u32 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
    p[2] = static_cast<u8>(v >> 16);
    p[3] = static_cast<u8>(v >> 24);
}
inline u32 get32(const u8* p) {
    return p[0] | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}
inline void put64(u8* p, u64 v) {
    put32(p, static_cast<u32>(v));
    put32(p + 4, static_cast<u32>(v >> 32));
}
inline u64 get64(const u8* p) { return get32(p) | (static_cast<u64>(get32(p + 4)) << 32); }

}  // namespace

extern "C" {

void mdec_init(void) {
    reset_fields();
    mdec.received = 0;
    // Start-up tables: quantisers of one and a scale table of zeros, with which each block decodes
    // to zero samples until a scale table is loaded.
    std::memset(mdec.luma_q, 1, sizeof(mdec.luma_q));
    std::memset(mdec.chroma_q, 1, sizeof(mdec.chroma_q));
    g_mdec_decode_count = 0;
    mdec_last_color_decode_cycle = -1000;
    run_self_tests();
    std::memset(mdec.scale, 0, sizeof(mdec.scale));
    idct_plan(mdec.scale, &s_plan);
}

// Offset 0 of each eight bytes is the data port and any other offset reads the status. A data read
// consumes output.
u32 mdec_read(u32 addr) { return (addr & 7) == 0 ? read_data() : status_word(); }

void mdec_write(u32 addr, u32 value) {
    if ((addr & 7) == 0) {
        write_data(value);
        return;
    }
    // The reset must come first: it clears the DMA enable bits, which the same write then sets
    // from its own value.
    if (value & 0x80000000u) reset_fields();
    mdec.dma_in_enable = (value >> 30) & 1;
    mdec.dma_out_enable = (value >> 29) & 1;
}

void mdec_advance(u32) {}

u32 mdec_cycles_to_irq(u32) { return 0xFFFFFFFFu; }

// Input is accepted only when the output has been fully read and the device is idle or still
// waiting for parameters.
int mdec_dma_write_ready(void) { return !output_pending() && (!mdec.busy || short_of_params()); }

int mdec_dma_read_ready(void) { return output_pending(); }

void mdec_dma_write_word(u32 word) { write_data(word); }

// Returns the number of words taken, which may be less than count. If a decode command asking for
// 0x20 words leads the data and produces output, the call stops after 33 words.
u32 mdec_dma_write_words(const u32* src, u32 count) {
    u32 i = 0;
    while (i < count) {
        if (output_pending() || full_of_params()) break;
        if (!mdec.busy) {
            write_data(src[i++]);
            continue;
        }
        // The same halfword steps as write_data, without its per-word state test. The space was
        // reserved when the command was accepted.
        while (i < count && mdec.received < mdec.expected) {
            const u32 w = src[i++];
            mdec.in[mdec.received++] = static_cast<u16>(w);
            if (mdec.received < mdec.expected) mdec.in[mdec.received++] = static_cast<u16>(w >> 16);
        }
        if (mdec.received >= mdec.expected) execute_command();
    }
    return i;
}

u32 mdec_dma_read_word(void) { return read_data(); }

u32 mdec_dma_read_words(u32* dst, u32 count) {
    u32 n = 0;
    while (n < count && output_pending()) dst[n++] = read_data();
    return n;
}

u32 mdec_get_decode_count(void) { return g_mdec_decode_count; }

int mdec_recently_active(unsigned frames) {
    if (mdec_last_color_decode_cycle < 0) return 0;
    const s64 age = static_cast<s64>(psx_get_cycle_count()) - mdec_last_color_decode_cycle;
    // The constant term is half the per-frame factor, so the window is the given number of frames
    // and a half: two frames allow 846720 cycles.
    return age <= static_cast<s64>(frames) * 338688 + 169344 ? 1 : 0;
}

s64 mdec_color_age_cycles(void) {
    if (mdec_last_color_decode_cycle < 0) return -1;
    return static_cast<s64>(psx_get_cycle_count()) - mdec_last_color_decode_cycle;
}

u32 mdec_snapshot_bytes(void) {
    // Summed in 64 bits so that an oversized total is noticed; it is reported as 0, which
    // mdec_snapshot_write treats as failure.
    const u64 size = kSnapshotHeader + 2ull * mdec.received + mdec.out_len;
    return size > 0xFFFFFFFFull ? 0 : static_cast<u32>(size);
}

// The caller must supply at least mdec_snapshot_bytes() bytes and must not let the state change
// between the two calls.
int mdec_snapshot_write(u8* buf) {
    const u32 size = mdec_snapshot_bytes();
    if (!buf || size == 0) return 0;
    // Offsets 52 to 59 are not written below, so this keeps them at zero.
    std::memset(buf, 0, kSnapshotHeader);
    put32(buf + 0, 2);
    put32(buf + 4, mdec.command);
    put32(buf + 8, mdec.expected);
    put32(buf + 12, mdec.last_status);
    for (u32 i = 0; i < STAT_COUNT; ++i) put32(buf + 16 + 4 * i, mdec.stats[i]);
    put32(buf + 48, mdec.out_pos);
    const u8 flags[8] = {mdec.bit15, mdec.is_signed, mdec.depth, mdec.block,
                         mdec.busy, mdec.reserved, mdec.dma_in_enable, mdec.dma_out_enable};
    std::memcpy(buf + 60, flags, 8);
    std::memcpy(buf + 68, mdec.luma_q, 64);
    std::memcpy(buf + 132, mdec.chroma_q, 64);
    for (u32 i = 0; i < 64; ++i) {
        buf[196 + 2 * i] = static_cast<u8>(mdec.scale[i]);
        buf[197 + 2 * i] = static_cast<u8>(static_cast<u16>(mdec.scale[i]) >> 8);
    }
    put32(buf + 324, mdec.received);
    put32(buf + 328, mdec.out_len);
    const s64 age = mdec_color_age_cycles();
    // Stores an age instead of an absolute cycle, so that loading can place it relative to the
    // clock of that moment. All ones means no colour decode.
    put64(buf + 332, age < 0 ? ~0ull : static_cast<u64>(age));
    u8* p = buf + kSnapshotHeader;
    for (u32 i = 0; i < mdec.received; ++i) {
        p[2 * i] = static_cast<u8>(mdec.in[i]);
        p[2 * i + 1] = static_cast<u8>(mdec.in[i] >> 8);
    }
    p += 2ull * mdec.received;
    if (mdec.out_len) std::memcpy(p, mdec.out, mdec.out_len);
    return 1;
}

int mdec_snapshot_validate(const u8* buf, u32 size) {
    if (!buf || size < kSnapshotHeader) return 0;
    const u32 version = get32(buf);
    if (version != 1 && version != 2) return 0;
    const u32 n = get32(buf + 324);
    const u32 m = get32(buf + 328);
    const u32 pos = get32(buf + 48);
    // Limits both buffer lengths and keeps the read position within the output. Without the last
    // test, the pending check and the reads would work from a position beyond the data.
    if (n > 0x400000u || m > 0x800000u || m < pos) return 0;
    // The header size was checked above, so the subtraction cannot wrap. Extra bytes at the end
    // are accepted.
    if (static_cast<u64>(size) - kSnapshotHeader < static_cast<u64>(m) + 2ull * n) return 0;
    return 1;
}

int mdec_snapshot_read(const u8* buf, u32 size) {
    if (!mdec_snapshot_validate(buf, size)) return 0;
    const u32 version = get32(buf);
    const u32 n = get32(buf + 324);
    const u32 m = get32(buf + 328);
    // Both buffers grow before any field is changed, so a failed load leaves the device as it was.
    // Asking for at least one element ensures that the pointers are not null.
    if (!grow_in(n ? n : 1) || !grow_out(m ? m : 1)) return 0;
    mdec.command = get32(buf + 4);
    mdec.expected = get32(buf + 8);
    mdec.last_status = get32(buf + 12);
    for (u32 i = 0; i < STAT_COUNT; ++i) mdec.stats[i] = get32(buf + 16 + 4 * i);
    mdec.out_pos = get32(buf + 48);
    mdec.bit15 = buf[60];
    mdec.is_signed = buf[61];
    // Masked because the decoder picks the output format, and with it the unit size, from this
    // value.
    mdec.depth = buf[62] & 3;
    mdec.block = buf[63];
    mdec.busy = buf[64];
    mdec.reserved = buf[65];
    mdec.dma_in_enable = buf[66];
    mdec.dma_out_enable = buf[67];
    std::memcpy(mdec.luma_q, buf + 68, 64);
    std::memcpy(mdec.chroma_q, buf + 132, 64);
    for (u32 i = 0; i < 64; ++i)
        mdec.scale[i] = static_cast<s16>(buf[196 + 2 * i] | (buf[197 + 2 * i] << 8));
    idct_plan(mdec.scale, &s_plan);
    mdec.received = n;
    mdec.out_len = m;
    // A busy command expects exactly what its command word asks for and holds
    // fewer halfwords than that (a full command would have run already); any
    // other busy record loads as idle, so a command never completes on a count
    // the file chose.
    if (mdec.busy) {
        const u32 want = command_halfwords(mdec.command);
        // The last test reserves room for the whole command, not just the n halfwords stored,
        // because later writes fill the rest without checking.
        if (want == 0 || mdec.expected != want || n >= want || !grow_in(want)) {
            mdec.busy = 0;
            mdec.expected = 0;
        }
    } else {
        mdec.expected = 0;
    }
    const u8* p = buf + kSnapshotHeader;
    for (u32 i = 0; i < n; ++i) mdec.in[i] = static_cast<u16>(p[2 * i] | (p[2 * i + 1] << 8));
    p += 2ull * n;
    if (m) std::memcpy(mdec.out, p, m);
    const u64 age = get64(buf + 332);
    const u64 now = psx_get_cycle_count();
    // An age beyond the current cycle would give a negative start, so it loads as none, as does an
    // age of 1000 in a version 1 record. Otherwise now = 5000 and age = 2000 give cycle 3000.
    if (age == ~0ull || age > now || (version == 1 && age == 1000))
        mdec_last_color_decode_cycle = -1000;
    else
        mdec_last_color_decode_cycle = static_cast<s64>(now - age);
    return 1;
}

void mdec_debug_get_state(MdecDebugState* out) {
    if (!out) return;
    out->command = mdec.command;
    out->expected_halfwords = mdec.expected;
    out->input_count = mdec.received;
    out->output_size = mdec.out_len;
    out->output_pos = mdec.out_pos;
    out->output_depth = mdec.depth;
    out->output_signed = mdec.is_signed;
    out->output_bit15 = mdec.bit15;
    out->busy = mdec.busy;
    out->input_full = full_of_params() ? 1 : 0;
    out->enable_dma_in = mdec.dma_in_enable;
    out->enable_dma_out = mdec.dma_out_enable;
    out->last_status = mdec.last_status;
    out->decode_macroblocks = mdec.stats[STAT_UNITS];
    out->decode_blocks = mdec.stats[STAT_BLOCKS];
    out->decode_stop_reason = mdec.stats[STAT_DECODE_STATUS];
    out->decode_input_pos = mdec.stats[STAT_CONSUMED];
    out->decode_input_end = mdec.stats[STAT_GIVEN];
    out->dma_in_words = mdec.stats[STAT_DMA_IN_WORDS];
    // Counts every read of the data port since the last decode or reset, by CPU or DMA, including
    // those that found no output.
    out->dma_out_words = mdec.stats[STAT_READS];
    out->dma_read_underflows = mdec.stats[STAT_EMPTY_READS];
}

u64 mdec_debug_get_event_total(void) { return 0; }
u32 mdec_debug_copy_events(u64, u64, void*, u32) { return 0; }
void mdec_debug_clear(void) {}
void mdec_debug_dma_in_start(u32) {}
// The sole debug hook that changes state; the total also goes into the snapshot with the other
// counters.
void mdec_debug_dma_in_end(u32 words) { mdec.stats[STAT_DMA_IN_WORDS] += words; }
void mdec_debug_dma_out_start(u32) {}
void mdec_debug_dma_out_end(u32) {}

}  // extern "C"
