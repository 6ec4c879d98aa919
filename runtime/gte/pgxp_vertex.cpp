// Precise geometry at its two ends: the GTE's screen FIFO receives the
// full-precision position of each projected vertex, and the GPU looks a vertex
// word up again to draw at the precise position when the shadow still belongs
// to it and agrees with the integer vertex.
#include <cmath>

#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/gte_hooks.h"
#include "runtime/gte/pgxp_internal.h"

namespace pgxp {

u64 s_stats[PGXP_STAT_COUNT];

// Returns 0 when the 16.16 position may stand in for the integer vertex (c, d), 1 when an axis
// strays from its integer, and 2 when both axes pass that test but one lies beyond s_tolerance.
// Callers count codes 1 and 2 separately, and precise_vertex_impl keeps the depth only for 2.
int accept(s32 x, s32 y, s32 c, s32 d, u32 word, u16 flags) {
    auto axis_ok = [](s32 p, s32 c, u32 half, bool loose) {
        const s64 diff = static_cast<s64>(p) - (static_cast<s64>(c) << 16);
        // Windows are in 16.16 units, so a loose axis may sit from just under one pixel below the
        // integer to just under two above it.
        if (loose) return diff > -0xFFFF && diff < 0x20000;
        if (s_preserve_projection && preservable(c, half)) return diff > -0x40000 && diff < 0x50000;
        // The shift floors, so 100.75 belongs to 100 and -0.25 belongs to -1. Truncating toward
        // zero instead would put -0.25 on pixel 0.
        return (p >> 16) == c;
    };
    if (!axis_ok(x, c, word & 0xFFFFu, flags & PGXP_X_LOOSE)) return 1;
    if (!axis_ok(y, d, word >> 16, flags & PGXP_Y_LOOSE)) return 1;
    const float t = s_tolerance;
    // A negative or NaN tolerance switches the distance test off, leaving the integer test alone
    // to decide.
    if (t < 0 || std::isnan(t)) return 0;
    auto distance = [](s32 p, s32 c, bool loose) {
        const double diff = (static_cast<double>(p) - static_cast<double>(static_cast<s64>(c) << 16)) / 65536.0;
        if (!loose) return std::fabs(diff);
        // A loose axis is measured from the whole span [c, c + 1], not from c: with c = 10, a
        // position of 11.5 is 0.5 away and 10.75 is 0 away. A strict axis at 10.75 counts as 0.75
        // away.
        if (diff < 0) return -diff;
        if (diff > 1) return diff - 1;
        return 0.0;
    };
    if (distance(x, c, flags & PGXP_X_LOOSE) > t || distance(y, d, flags & PGXP_Y_LOOSE) > t) return 2;
    return 0;
}

}  // namespace pgxp

using namespace pgxp;

namespace {

// Must stay a power of two, because note_miss turns the sequence number into a slot with a mask.
// Sequence 8192 lands on slot 0 again and overwrites the oldest record.
constexpr u32 kMissRingSize = 8192;
PGXPMissRecord s_miss_ring[kMissRingSize];
u64 s_miss_seq = 0;

// Logs one failed word load and bumps the counter for its reason. v may be null, which records
// zeros for the shadow fields. The reason indexes kReason unchecked, so it must stay within 0 to
// 4; pgxp_load_precise_word passes 1 for no current shadow, 2 for a different word, 3 for a
// missing half and 4 for no depth.
void note_miss(u32 address, u32 word, const PGXPValue* v, u8 reason) {
    PGXPMissRecord& r = s_miss_ring[s_miss_seq & (kMissRingSize - 1)];
    r.sequence = s_miss_seq++;
    r.address = address;
    r.word = word;
    r.shadow_value = v ? v->value : 0;
    r.shadow_flags = v ? static_cast<u8>(v->flags) : 0;
    r.current = v && current(*v) ? 1 : 0;
    r.reason = reason;
    r.reserved = 0;
    static const PgxpStat kReason[5] = {PGXP_STAT_WORD_MISS_NO_SHADOW, PGXP_STAT_WORD_MISS_NO_SHADOW,
                                        PGXP_STAT_WORD_MISS_VALUE, PGXP_STAT_WORD_MISS_HALVES,
                                        PGXP_STAT_WORD_MISS_DEPTH};
    count(kReason[reason]);
}

// Moves bit 10 into the sign bit and shifts back arithmetically, dropping the higher bits: 0x3FF
// stays 1023, 0x400 becomes -1024 and 0x7FF becomes -1.
inline s32 sext11(u32 v) { return static_cast<s32>(v << 21) >> 21; }

// Tries the shadow at the address first, then the position lookup keyed by the word, and passes
// whichever is found through accept. Returns 2 for a memory hit, 1 for a lookup hit and 0 when the
// integer vertex is handed back. The outputs are written in every case, and each may be null. With
// probe set, no counter moves and the probe variant of the lookup is called.
int precise_vertex_impl(u32 address, u32 word, s32 x, s32 y, s32* px, s32* py, u16* pz, bool probe) {
    if (!probe) count(PGXP_STAT_VERTEX_LOOKUPS);
    s32 vx = 0, vy = 0;
    u16 z = 0, flags = 0;
    int result = 0;
    bool counted_fallback = false;
    bool found = false;
    bool try_cache = true;
    // An address of 0xFFFFFFFF means the vertex has no memory source, so only the position lookup
    // can serve it.
    if (address != 0xFFFFFFFFu && s_enabled) {
        const PGXPValue* m = mem_shadow(address);
        if (m && current(*m) && (m->flags & (PGXP_X_VALID | PGXP_Y_VALID))) {
            // The shadow must hold both halves and still describe the exact word being drawn;
            // otherwise the position could belong to a value that has since been overwritten.
            if ((m->flags & (PGXP_X_VALID | PGXP_Y_VALID)) == (PGXP_X_VALID | PGXP_Y_VALID) && m->value == word) {
                vx = m->x;
                vy = m->y;
                flags = m->flags;
                z = (m->flags & PGXP_Z_VALID) ? m->z : 0;
                result = 2;
                found = true;
            } else {
                if (!probe) count(PGXP_STAT_SHADOW_NOT_MATCHING);
                try_cache = s_position_fallback != 0;
            }
        }
    }
    if (!found && try_cache && s_position_fallback) {
        const int hit = probe ? gte_geometry_correction_lookup_probe(word, &vx, &vy)
                              : gte_geometry_correction_lookup(word, &vx, &vy);
        if (hit) {
            // The lookup yields a position only, so z stays 0 and both axes are held to the strict
            // test.
            flags = PGXP_X_VALID | PGXP_Y_VALID;
            result = 1;
            found = true;
        }
    }
    if (found) {
        const s32 lo = static_cast<s16>(word & 0xFFFFu), hi = static_cast<s16>(word >> 16);
        // The drawn coordinate may be the 11-bit reading of a 16-bit half. The precise value is
        // then moved by the same whole number of pixels, keeping its fraction: a half of 0x0400
        // reads as 1024 but is drawn at -1024, so 1024.25 becomes -1023.75.
        if (x == sext11(word) && x != lo) vx = static_cast<s32>(vx + static_cast<s64>(x - lo) * 65536);
        if (y == sext11(word >> 16) && y != hi) vy = static_cast<s32>(vy + static_cast<s64>(y - hi) * 65536);
        const int a = accept(vx, vy, x, y, word, flags);
        if (a == 0) {
            if (!probe) {
                count(result == 2 ? PGXP_STAT_ACCEPT_MEMORY : PGXP_STAT_ACCEPT_CACHE);
                if (z != 0) count(PGXP_STAT_ACCEPT_DEPTH);
            }
            if (px) *px = vx;
            if (py) *py = vy;
            if (pz) *pz = z;
            return result;
        }
        if (!probe) {
            if (a == 1) {
                count(PGXP_STAT_REJECT_INTEGER);
            } else {
                count(PGXP_STAT_REJECT_TOLERANCE);
                if (z != 0) count(PGXP_STAT_REJECT_TOLERANCE_DEPTH);
            }
            count(PGXP_STAT_FALLBACKS);
            counted_fallback = true;
        }
        // A position that misses its integer casts doubt on the whole shadow, so its depth goes
        // too. After a tolerance rejection the depth survives, and a caller can receive a nonzero
        // z together with a return of 0.
        if (a == 1) z = 0;
    } else {
        z = 0;
    }
    if (!probe && !counted_fallback) count(PGXP_STAT_FALLBACKS);
    // Shifting as unsigned avoids a left shift of a negative signed value.
    if (px) *px = static_cast<s32>(static_cast<u32>(x) << 16);
    if (py) *py = static_cast<s32>(static_cast<u32>(y) << 16);
    if (pz) *pz = z;
    return 0;
}

// Precise value of a 16-bit element held in one half of a shadow.
bool element_precise(const PGXPValue& s, int half, s16 e, double* out) {
    const u16 vb = half ? PGXP_Y_VALID : PGXP_X_VALID;
    const u16 lb = half ? PGXP_Y_LOOSE : PGXP_X_LOOSE;
    if (!current(s) || !(s.flags & vb)) return false;
    const u32 h = half ? s.value >> 16 : s.value & 0xFFFFu;
    if (h != static_cast<u16>(e)) return false;
    const s32 p = half ? s.y : s.x;
    const s64 base = static_cast<s64>(e) << 16;
    if (s.flags & lb) {
        if (!(p > base - 0x10000 && p < base + 0x20000)) return false;
    } else if ((p >> 16) != e) {
        return false;
    }
    *out = p / 65536.0;
    return true;
}

// Precise scalar of a control word that holds a whole value (TR, BK).
bool ctrl_scalar(u32 n, u32 value, double* out) {
    // A scalar bound to this exact register value wins; the packed shadow is only the second
    // choice.
    const PGXPScalar& s = s_gtc_s[n];
    if (scalar_current(s) && s.ivalue == value) {
        *out = s.value;
        return true;
    }
    const PGXPValue& v = s_gtc[n];
    if (!current(v) || v.value != value) return false;
    if ((v.flags & (PGXP_X_VALID | PGXP_Y_VALID)) != (PGXP_X_VALID | PGXP_Y_VALID)) return false;
    const s32 sv = static_cast<s32>(value);
    // A packed shadow can stand for a whole value only if that value fits in 16 bits and the high
    // half is pure sign extension. For -5 (0xFFFFFFFB), y must be exactly 0xFFFF0000; 70000 is
    // refused.
    if (sv < -32768 || sv > 32767 || v.y != static_cast<s32>(value & 0xFFFF0000u)) return false;
    *out = v.x / 65536.0;
    return true;
}

}  // namespace

void pgxp_gte_push_sxy(s32 x, s32 y, u16 sz, u32 sxy) {
    if (!g_pgxp_active) return;
    count(PGXP_STAT_SXY_PUSHES);
    // Registers 12 to 14 form the FIFO, oldest first, and must be shifted in this order or an
    // entry is lost. Register 15 mirrors the newest entry.
    s_gte[12] = s_gte[13];
    s_gte[13] = s_gte[14];
    PGXPValue& v = s_gte[14];
    v.x = x;
    v.y = y;
    v.z = sz;
    // Assigning the flags outright also clears PGXP_PROJ_VALID, so a projection left in this slot
    // by an earlier vertex is not taken for the new one. A zero sz leaves the depth marked
    // invalid.
    v.flags = sz ? (PGXP_X_VALID | PGXP_Y_VALID | PGXP_Z_VALID) : (PGXP_X_VALID | PGXP_Y_VALID);
    v.value = sxy;
    v.generation = s_gen;
    s_gte[15] = v;
}

// Attaches to the newest FIFO entry, so it has to follow the pgxp_gte_push_sxy of the same vertex.
// The mirror in register 15 is copied again to carry the projection as well.
void pgxp_gte_set_projection(const float rec[4]) {
    if (!rec || !g_pgxp_active || !s_projection_tracking) return;
    for (int i = 0; i < 4; ++i) s_gte[14].projection[i] = rec[i];
    s_gte[14].flags |= PGXP_PROJ_VALID;
    s_gte[15] = s_gte[14];
}

void pgxp_gte_reg_written(u32 n, u32 value) {
    if (n > 31 || s_suppress > 0) return;
    // A write to register 15 pushes the FIFO instead of storing in place, so the shadows shift
    // just as they do for a projected vertex.
    if (n == 15) {
        s_gte[12] = s_gte[13];
        s_gte[13] = s_gte[14];
        make_plain(s_gte[14], value);
    } else {
        make_plain(s_gte[n], value);
    }
    if (n == 14 || n == 15) s_gte[15] = s_gte[14];
}

// Index 0 to 2 walks the FIFO from the oldest entry and 3 is the mirror of the newest. With check
// at 0 the value is ignored. The outputs are written only on success.
int pgxp_get_gte_sxy_checked(u32 i, u32 value, int check, s32* x, s32* y) {
    if (i > 3) return 0;
    const PGXPValue& v = s_gte[12 + i];
    if (!current(v) || (v.flags & (PGXP_X_VALID | PGXP_Y_VALID)) != (PGXP_X_VALID | PGXP_Y_VALID)) return 0;
    if (check && v.value != value) return 0;
    if (x) *x = v.x;
    if (y) *y = v.y;
    return 1;
}

int pgxp_get_gte_sxy(u32 i, s32* x, s32* y) { return pgxp_get_gte_sxy_checked(i, 0, 0, x, y); }

int pgxp_get_gte_projection(u32 i, u32 value, float out[4]) {
    if (i > 3 || !out) return 0;
    const PGXPValue& v = s_gte[12 + i];
    if (!current(v) || !(v.flags & PGXP_PROJ_VALID) || v.value != value) return 0;
    for (int k = 0; k < 4; ++k) out[k] = v.projection[k];
    return 1;
}

int pgxp_load_projection(u32 address, u32 value, float out[4]) {
    const PGXPValue* v = mem_shadow(address);
    if (!out || !v || !current(*v) || !(v->flags & PGXP_PROJ_VALID) || v->value != value) return 0;
    for (int k = 0; k < 4; ++k) out[k] = v->projection[k];
    return 1;
}

// Repeats the perspective divide without its rounding, giving 16.16 screen coordinates. It
// declines with 0 whenever the integer path clamped or overflowed, since the accumulators would
// then no longer describe the vertex the GTE produced.
int pgxp_project_precise(s64 acc1, s64 acc2, s64 acc3, s32 shift, s32 ir1, s32 ir2, u16 sz3, u32 hs, s32 ofx,
                         s32 ofy, s64 num, s64 den, s32* x, s32* y) {
    if (den <= 0 || shift != 12) return 0;
    // The IR values must equal the shifted accumulators, which shows that neither was saturated.
    if ((acc1 >> 12) != ir1 || (acc2 >> 12) != ir2) return 0;
    // The GTE divide overflows once H reaches twice SZ3, and its result is then clamped.
    if (!(static_cast<s64>(hs) < 2 * (acc3 >> 12))) return 0;
    if ((acc3 >> 12) != sz3) return 0;
    if (acc3 < 4096 || acc3 > 0x0FFFFFFF) return 0;
    // The 12 fraction bits of acc1 and acc3 cancel in the ratio, and 65536 makes the result 16.16.
    // With hs = 256, acc1 = 100 << 12, acc3 = 512 << 12, num = den and no offset, x comes out as
    // 50 pixels, or 3276800. The offsets are added unscaled, so they must already be 16.16, and
    // num/den affects x alone.
    const double k = static_cast<double>(hs) * 65536.0 / static_cast<double>(acc3);
    const double fx = static_cast<double>(acc1) * k * static_cast<double>(num) / static_cast<double>(den) + ofx;
    const double fy = static_cast<double>(acc2) * k + ofy;
    // Clamps to -4096 up to just under 4096 pixels. Flooring rounds negative values down too,
    // matching the arithmetic shift used by the integer checks.
    auto fit = [](double v) -> s32 {
        if (v < -268435456.0) v = -268435456.0;
        if (v > 268435455.0) return 0x0FFFFFFF;
        return static_cast<s32>(std::floor(v));
    };
    if (x) *x = fit(fx);
    if (y) *y = fit(fy);
    return 1;
}

// Applies the strict integer test of accept to a packed word, with neither the loose window nor
// the tolerance.
int pgxp_ppp_accept(s32 x, s32 y, u32 sxy) {
    auto ok = [](s32 p, u32 half) {
        const s32 c = static_cast<s16>(half);
        const s64 diff = static_cast<s64>(p) - (static_cast<s64>(c) << 16);
        if (s_preserve_projection && preservable(c, half)) return diff > -0x40000 && diff < 0x50000;
        return (p >> 16) == c;
    };
    const bool a = ok(x, sxy & 0xFFFFu) && ok(y, sxy >> 16);
    count(a ? PGXP_STAT_PPP_ACCEPTED : PGXP_STAT_PPP_REJECTED);
    return a ? 1 : 0;
}

// Needs all three FIFO entries to be current, to match the caller's words and to pass accept; one
// failure returns 0 with det untouched, so precise and integer corners are never mixed. The
// determinant carries 32 fraction bits: corners (0,0), (1,0), (0,1) give 65536 * 65536.
int pgxp_gte_nclip_precise(const u32 sxy[3], s64* det) {
    if (!g_pgxp_active) return 0;
    s64 px[3], py[3];
    for (int k = 0; k < 3; ++k) {
        const PGXPValue& v = s_gte[12 + k];
        if (!current(v) || (v.flags & (PGXP_X_VALID | PGXP_Y_VALID)) != (PGXP_X_VALID | PGXP_Y_VALID)) return 0;
        if (v.value != sxy[k]) return 0;
        if (accept(v.x, v.y, static_cast<s16>(sxy[k]), static_cast<s16>(sxy[k] >> 16), sxy[k], v.flags) != 0)
            return 0;
        px[k] = v.x;
        py[k] = v.y;
    }
    const s64 d = (py[2] - py[0]) * (px[1] - px[0]) + (px[0] - px[2]) * (py[1] - py[0]);
    count(PGXP_STAT_NCLIP_DETERMINANTS);
    if (det) *det = d;
    return 1;
}

void pgxp_gte_mvmva(const GteMvmvaRecord* rec) {
    if (!rec || !g_pgxp_active) return;
    // The inputs are read before the results replace the IR shadows.
    bool any = false;
    double m[9], v[3], t[3];
    // Selectors outside these ranges skip the gathering of precise inputs, yet the result
    // registers are still reset below.
    const bool precise = s_cpu_mode && rec->mx <= 2 && rec->cv != 2;
    if (precise) {
        const u32 base = static_cast<u32>(rec->mx) * 8u;
        for (int i = 0; i < 9; ++i) {
            m[i] = rec->matrix[i];
            double p;
            // Each matrix takes five control words from a base of 0, 8 or 16, two elements per
            // word with the even one in the low half. Element 5 is therefore the high half of base
            // + 2.
            if (element_precise(s_gtc[base + static_cast<u32>(i) / 2u], i & 1, rec->matrix[i], &p)) {
                m[i] = p;
                any = true;
            }
        }
        for (int i = 0; i < 3; ++i) {
            v[i] = rec->vector[i];
            double p;
            bool got = false;
            // Vector 3 is taken from IR1 to IR3, where a scalar left by an earlier operation is
            // preferred over the packed shadow. Vectors 0 to 2 use a register pair: x and y share
            // the first and z is the low half of the second.
            if (rec->v == 3) {
                const PGXPScalar& s = s_gte_s[9 + i];
                if (scalar_current(s) && s.ivalue == static_cast<u32>(static_cast<s32>(rec->vector[i]))) {
                    p = s.value;
                    got = true;
                } else {
                    got = element_precise(s_gte[9 + i], 0, rec->vector[i], &p);
                }
            } else {
                const u32 reg = static_cast<u32>(rec->v) * 2u + (i == 2 ? 1u : 0u);
                got = element_precise(s_gte[reg], i == 1 ? 1 : 0, rec->vector[i], &p);
            }
            if (got) {
                v[i] = p;
                any = true;
            }
        }
        for (int i = 0; i < 3; ++i) {
            t[i] = static_cast<double>(rec->translation[i]);
            if (rec->cv == 3) continue;
            const u32 n = (rec->cv == 0 ? 5u : 13u) + static_cast<u32>(i);
            double p;
            // The recorded translation has 12 fraction bits, so it is shifted down to compare with
            // the register and the precise value is scaled back up by 4096.
            if (ctrl_scalar(n, static_cast<u32>(rec->translation[i] >> 12), &p)) {
                t[i] = p * 4096.0;
                any = true;
            }
        }
    }
    // The results lose their old shadows even when nothing precise was found; otherwise a scalar
    // from a previous operation could outlive its register.
    for (int k = 0; k < 3; ++k) {
        make_plain(s_gte[25 + k], static_cast<u32>(rec->mac[k]));
        make_plain(s_gte[9 + k], static_cast<u32>(rec->ir[k]));
        drop_scalar(s_gte_s[25 + k]);
        drop_scalar(s_gte_s[9 + k]);
    }
    if (!any) return;
    static const u32 kMacOverflow[3] = {(1u << 30) | (1u << 27), (1u << 29) | (1u << 26), (1u << 28) | (1u << 25)};
    static const u32 kIrSat[3] = {1u << 24, 1u << 23, 1u << 22};
    for (int k = 0; k < 3; ++k) {
        if (rec->flag & kMacOverflow[k]) continue;
        // The integer sum is recomputed and must reproduce MAC before the precise sum is attached,
        // which ties the scalar to the operation really performed. With shift 12, a precise
        // element of 4096.5 times 100 gives about 100.012 beside a MAC of 100.
        const s64 integer = (rec->translation[k] + static_cast<s64>(rec->matrix[3 * k]) * rec->vector[0] +
                             static_cast<s64>(rec->matrix[3 * k + 1]) * rec->vector[1] +
                             static_cast<s64>(rec->matrix[3 * k + 2]) * rec->vector[2]) >>
                            rec->shift;
        if (integer != rec->mac[k]) continue;
        const double value =
            (t[k] + m[3 * k] * v[0] + m[3 * k + 1] * v[1] + m[3 * k + 2] * v[2]) / (rec->shift ? 4096.0 : 1.0);
        set_scalar(s_gte_s[25 + k], value, static_cast<u32>(rec->mac[k]));
        // A clamped IR no longer equals the sum: a MAC of 40000 leaves IR at 32767, so only MAC
        // keeps the scalar.
        if (!(rec->flag & kIrSat[k]) && rec->ir[k] == rec->mac[k])
            set_scalar(s_gte_s[9 + k], value, static_cast<u32>(rec->ir[k]));
    }
}

int pgxp_get_precise_vertex(u32 address, u32 word, s32 x, s32 y, s32* px, s32* py, u16* z) {
    return precise_vertex_impl(address, word, x, y, px, py, z, false);
}

int pgxp_probe_precise_vertex(u32 address, u32 word, s32 x, s32 y) {
    return precise_vertex_impl(address, word, x, y, nullptr, nullptr, nullptr, true);
}

void pgxp_store_gte_reg(u32 address, u32 reg) {
    if (!g_pgxp_active || reg > 31) return;
    if (!mem_shadow(address) || !current(s_gte[reg])) return;
    *mem_shadow_w(address) = s_gte[reg];
    count(PGXP_STAT_GTE_STORES);
}

// Handles a screen word stored with only bits 11 to 15 of either half changed. The precise
// position moves by the same whole pixels and keeps its fraction: 0x0010 changed to 0x0810 turns
// 16.25 into 2064.25. Returns 0 without touching memory shadows if the register does not match
// old_word, lacks depth, or the moved position leaves 32 bits.
int pgxp_store_flagged_gte_sxy(u32 address, u32 reg, u32 old_word, u32 new_word) {
    if (!g_pgxp_active || reg < 12 || reg > 15 || (address & 3u)) return 0;
    if ((old_word ^ new_word) & 0x07FF07FFu) return 0;
    const PGXPValue& r = s_gte[reg];
    if (!current(r) || r.value != old_word) return 0;
    if ((r.flags & 7u) != 7u || r.z == 0) return 0;
    if (!mem_shadow(address)) return 0;
    const s64 nx = r.x + (static_cast<s64>(static_cast<s16>(new_word)) - static_cast<s16>(old_word)) * 65536;
    const s64 ny = r.y + (static_cast<s64>(static_cast<s16>(new_word >> 16)) - static_cast<s16>(old_word >> 16)) * 65536;
    if (nx < INT32_MIN || nx > INT32_MAX || ny < INT32_MIN || ny > INT32_MAX) return 0;
    PGXPValue& m = *mem_shadow_w(address);
    m = r;
    m.value = new_word;
    m.x = static_cast<s32>(nx);
    m.y = static_cast<s32>(ny);
    return 1;
}

// Succeeds only when the word has a nonzero depth. A valid position without depth is still written
// to the outputs, with z at 0, but returns 0 and is logged as reason 4.
int pgxp_load_precise_word(u32 address, u32 word, s32* x, s32* y, u16* z) {
    if (!s_enabled) return 0;
    count(PGXP_STAT_WORD_LOADS);
    const PGXPValue* v = mem_shadow(address);
    if (!v || !current(*v)) {
        note_miss(address, word, v, 1);
        return 0;
    }
    if (v->value != word) {
        note_miss(address, word, v, 2);
        return 0;
    }
    if ((v->flags & (PGXP_X_VALID | PGXP_Y_VALID)) != (PGXP_X_VALID | PGXP_Y_VALID)) {
        note_miss(address, word, v, 3);
        return 0;
    }
    const bool depth = (v->flags & PGXP_Z_VALID) != 0;
    if (x) *x = v->x;
    if (y) *y = v->y;
    if (z) *z = depth ? v->z : 0;
    if (depth && v->z != 0) {
        count(PGXP_STAT_WORD_LOADS_DEPTH);
        return 1;
    }
    note_miss(address, word, v, 4);
    return 0;
}

// Hands out the live ring, not a copy, and returns the number of misses recorded so far. The
// newest record is at (count - 1) & (capacity - 1); while the count is below the capacity, only
// that many slots have been filled.
u64 pgxp_word_miss_ring(PGXPMissRecord** ring, u32* capacity) {
    if (ring) *ring = s_miss_ring;
    if (capacity) *capacity = kMissRingSize;
    return s_miss_seq;
}
