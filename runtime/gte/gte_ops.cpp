// The GTE operations on the unpacked register set: 44-bit accumulation with
// overflow flags, 16-bit saturated intermediates, the colour and depth FIFOs
// and the unsigned Newton-Raphson division of the perspective transform.
#include "runtime/gte/gte.h"

#include "runtime/gte/gte_hooks.h"

namespace Quillomar::GTE {
namespace {

// A MACn sum is a signed 44-bit quantity, so it runs from -2^43 to 2^43 - 1. One step past the
// top, 2^43, wraps to -2^43 in sext44.
constexpr s64 kMac44Max = (s64{1} << 43) - 1;
constexpr s64 kMac44Min = -(s64{1} << 43);

// These three tables are indexed by the register number n, so slot 0 of the MAC pair is an empty
// mask that only keeps n = 1..3 aligned. kColorSat is instead indexed from 0 by colour channel.
constexpr u32 kMacPos[4] = {0, GTE_FLAG_MAC1_POS, GTE_FLAG_MAC2_POS, GTE_FLAG_MAC3_POS};
constexpr u32 kMacNeg[4] = {0, GTE_FLAG_MAC1_NEG, GTE_FLAG_MAC2_NEG, GTE_FLAG_MAC3_NEG};
constexpr u32 kIrSat[4] = {GTE_FLAG_IR0_SAT, GTE_FLAG_IR1_SAT, GTE_FLAG_IR2_SAT, GTE_FLAG_IR3_SAT};
constexpr u32 kColorSat[3] = {GTE_FLAG_COLOR_R, GTE_FLAG_COLOR_G, GTE_FLAG_COLOR_B};

// The left shift is done unsigned so that bit 43 lands in the sign bit without signed overflow;
// the arithmetic right shift then copies it back down.
inline s64 sext44(s64 v) { return static_cast<s64>(static_cast<u64>(v) << 20) >> 20; }

// Tests a running sum of MACn against the 44-bit range and sign-extends it
// (one unsigned range test for the usual sum in range, which extends to itself).
inline s64 check44(GTEState* s, int n, s64 v) {
    // Subtracting the minimum as unsigned turns a value below the range into a huge number, so one
    // comparison rejects both sides. For v = -2^43 the difference is 0 and passes; for v = -2^43 -
    // 1 it wraps to 2^64 - 1 and fails.
    if (__builtin_expect(static_cast<u64>(v) - static_cast<u64>(kMac44Min) <=
                             static_cast<u64>(kMac44Max) - static_cast<u64>(kMac44Min),
                         1))
        return v;
    // Flags are only ORed in, so an overflow in an early partial sum stays recorded even when
    // later terms bring the sum back into range.
    if (v > kMac44Max) s->FLAG |= kMacPos[n];
    else s->FLAG |= kMacNeg[n];
    return sext44(v);
}

// Only raises flags. The caller stores the low 32 bits itself, so the test must be given the full
// 64-bit value before that cast.
inline void test_mac0(GTEState* s, s64 v) {
    if (v > 0x7FFFFFFFll) s->FLAG |= GTE_FLAG_MAC0_POS;
    else if (v < -0x80000000ll) s->FLAG |= GTE_FLAG_MAC0_NEG;
}

// Saturates to [lower, 0x7FFF] and flags register n when it had to. The input is already cut to 32
// bits, so the decision rests on the stored MAC value. With lower = 0, -5 becomes 0 with the flag
// set; with lower = -0x8000 it passes unchanged.
inline s16 clamp_ir(GTEState* s, int n, s32 v, s32 lower) {
    if (v < lower) {
        s->FLAG |= kIrSat[n];
        return static_cast<s16>(lower);
    }
    if (v > 0x7FFF) {
        s->FLAG |= kIrSat[n];
        return 0x7FFF;
    }
    return static_cast<s16>(v);
}

inline s32& mac_ref(GTEState* s, int n) {
    switch (n) {
        case 1: return s->MAC1;
        case 2: return s->MAC2;
        case 3: return s->MAC3;
        default: return s->MAC0;
    }
}

inline s16& ir_ref(GTEState* s, int n) {
    switch (n) {
        case 1: return s->IR1;
        case 2: return s->IR2;
        case 3: return s->IR3;
        default: return s->IR0;
    }
}

// Bit 19 of the command selects a 12-bit right shift, which brings products of 4.12 fractions back
// to the scale of the other factor.
inline int cmd_shift(u32 command) { return (command & (1u << 19)) ? 12 : 0; }
inline int cmd_lm(u32 command) { return (command >> 10) & 1; }
inline s32 lower_limit(int lm) { return lm ? 0 : -0x8000; }

// Has to run after the last flag of a command is raised, because the error bit is derived from
// whatever the summary mask finds in FLAG at that moment.
inline void finish(GTEState* s) {
    if (s->FLAG & GTE_FLAG_SUMMARY_MASK) s->FLAG |= GTE_FLAG_ERROR;
}

// Any index other than 0 or 1 yields V2, so gte_mvmva handles its vector selector 3 (IR1-IR3)
// before coming here.
inline const GTEVector& vertex_ref(const GTEState* s, int v) {
    return v == 0 ? s->V0 : (v == 1 ? s->V1 : s->V2);
}

// MACk = ak + IRk * IR0 stage and the shared (FCk << 12) - ak stage.
void depth_cue(GTEState* s, const s64 a[3], int shift, int lm) {
    // Moves each channel from a[k] towards the far colour by the fraction IR0 / 4096. With shift
    // 12, a = 128 << 16, far colour 0 and IR0 = 0x800, the first stage gives IR = -2048, the
    // second (8388608 - 2048 * 2048) >> 12 = 1024, and gte_push_color turns that into 64, halfway
    // from 128 to 0.
    const s32 fc[3] = {s->RFC, s->GFC, s->BFC};
    for (int k = 0; k < 3; ++k) {
        const int n = k + 1;
        s64 t = check44(s, n, (static_cast<s64>(fc[k]) << 12) - a[k]) >> shift;
        mac_ref(s, n) = static_cast<s32>(t);
        // The intermediate difference keeps its sign whatever lm says; a lower limit of 0 here
        // would stop a channel from moving down to a darker far colour. Only the final clamp below
        // honours lm.
        ir_ref(s, n) = clamp_ir(s, n, static_cast<s32>(t), -0x8000);
        s64 m = sext44(a[k] + static_cast<s64>(ir_ref(s, n)) * s->IR0) >> shift;
        mac_ref(s, n) = static_cast<s32>(m);
        ir_ref(s, n) = clamp_ir(s, n, static_cast<s32>(m), lower_limit(lm));
    }
}

// ak = (colour byte k * IRk) << 4 with the current IR1-IR3.
void depth_cue_color_ir(GTEState* s, const u8* rgb, int shift, int lm) {
    // All three products are taken before depth_cue starts overwriting IR1-IR3. An IR of 0x1000
    // acts as 1.0: 128 * 4096 * 16 equals 128 << 16, the same scale depth_cue_color uses.
    const s64 a[3] = {static_cast<s64>(rgb[0]) * s->IR1 * 16, static_cast<s64>(rgb[1]) * s->IR2 * 16,
                      static_cast<s64>(rgb[2]) * s->IR3 * 16};
    depth_cue(s, a, shift, lm);
}

void depth_cue_color(GTEState* s, const u8* rgb, int shift, int lm) {
    const s64 a[3] = {static_cast<s64>(rgb[0]) << 16, static_cast<s64>(rgb[1]) << 16,
                      static_cast<s64>(rgb[2]) << 16};
    depth_cue(s, a, shift, lm);
}

// Reciprocal seed table: T[i] = max(0, (0x40000 / (i + 0x100) + 1) / 2 - 0x101),
// the quotient found by three Newton steps on a linear first guess of the
// reciprocal and a final exact correction.
struct DivisionTable {
    // The extra 257th entry is reachable: gte_divide with a normalised divisor of 0xFFFF computes
    // index (0xFFFF - 0x7FC0) >> 7 = 256.
    u8 t[257];
    DivisionTable() {
        for (int i = 0; i < 257; ++i) {
            // The index stands for a divisor from 0x100 to 0x200. At i = 0 the quotient is 1024
            // and the entry 512 - 257 = 255; at i = 256 the quotient is 512 and the raw value -1,
            // the one case where the lower bound of 0 matters.
            const s64 d = i + 0x100;
            // r ~ 2^32 / d; first guess 48/17 - 32/17 * (d / 512), scaled.
            s64 r = ((s64{48} << 23) - (s64{32} << 14) * d) / 17;
            for (int step = 0; step < 3; ++step) {
                // e is the remaining relative error scaled by 2^32. Each step roughly squares it,
                // so the first guess's error of at most 1/17 shrinks below one part in a billion
                // after three steps.
                const s64 e = (s64{1} << 32) - d * r;
                r += (r * e) >> 32;
            }
            // The shifts above truncate, so q may be slightly off. The two loops settle it on the
            // exact floor, where q * d <= 0x40000 < (q + 1) * d; without them a table entry could
            // differ by one.
            s64 q = r >> 14;  // 0x40000 * r / 2^32
            while ((q + 1) * d <= 0x40000) ++q;
            while (q * d > 0x40000) --q;
            const s64 v = (q + 1) / 2 - 0x101;
            t[i] = static_cast<u8>(v > 0 ? v : 0);
        }
    }
};

const DivisionTable& division_table() {
    // Built on first use and then shared, so the pointer handed out by gte_division_table stays
    // valid for the rest of the program.
    static const DivisionTable table;
    return table;
}

}  // namespace

const u8* gte_division_table() { return division_table().t; }

// Returns h / sz3 as a 16.16 fraction. For h = 256 and sz3 = 512, z is 6, n is 16384 and d is
// 0x8000; the seed u is 512, d1 is 65536, d2 is 131072, and the result is 0x8000, one half.
u32 gte_divide(u32 h, u32 sz3) {
    const u8* t = division_table().t;
    // Counts the leading zeros of the 16-bit divisor so that d below has its top bit set. The low
    // 16 bits of sz3 must not be zero, since __builtin_clz(0) is undefined; gte_rtps_internal
    // ensures this by dividing only when hs < 2 * SZ3.
    const u32 z = static_cast<u32>(__builtin_clz(sz3 & 0xFFFFu)) - 16u;
    const u64 n = static_cast<u64>(h) << z;
    const u32 d = (sz3 << z) & 0xFFFFu;
    const u32 u = t[(d - 0x7FC0u) >> 7] + 0x101u;
    // One Newton-Raphson refinement in integer arithmetic: d1 is the correction factor and d2 the
    // refined reciprocal. The added 0x80 terms round the shifts, and both constants affect the low
    // bits of the result.
    const u32 d1 = (0x2000080u - d * u) >> 8;
    const u32 d2 = (0x80u + d1 * u) >> 8;
    const u64 q = (n * d2 + 0x8000u) >> 16;
    // The ceiling is just under 2.0 and equals the quotient the perspective transform uses when it
    // skips the division.
    return q > 0x1FFFFu ? 0x1FFFFu : static_cast<u32>(q);
}

void gte_store_mac_ir(GTEState* s, int n, s64 value, int shift, int lm) {
    // The range test sees the unshifted sum; shifting first would hide overflows of the 44-bit
    // accumulator. MAC then takes the low 32 bits and IR is clamped from those.
    const s64 v = check44(s, n, value) >> shift;
    mac_ref(s, n) = static_cast<s32>(v);
    ir_ref(s, n) = clamp_ir(s, n, static_cast<s32>(v), lower_limit(lm));
}

void gte_push_color(GTEState* s) {
    const s32 mac[3] = {s->MAC1, s->MAC2, s->MAC3};
    u32 c[3];
    for (int k = 0; k < 3; ++k) {
        // MAC holds the colour with four fraction bits, so 4095 still gives 255 without a flag,
        // while 4096 gives 256 and saturates. The shift is arithmetic, so -1 stays negative and is
        // clamped to 0 with the flag.
        s32 v = mac[k] >> 4;
        if (v < 0) {
            v = 0;
            s->FLAG |= kColorSat[k];
        } else if (v > 0xFF) {
            v = 0xFF;
            s->FLAG |= kColorSat[k];
        }
        c[k] = static_cast<u32>(v);
    }
    // The oldest entry is overwritten first, so the order of these moves matters. The top byte of
    // the new entry is copied from RGBC, not computed.
    s->RGB0 = s->RGB1;
    s->RGB1 = s->RGB2;
    s->RGB2 = c[0] | (c[1] << 8) | (c[2] << 16) | (static_cast<u32>(s->RGBC[3]) << 24);
}

void light_transform(GTEState* s, const GTEVector& v, int shift, int lm) {
    for (int k = 0; k < 3; ++k) {
        const s16* row = s->LLM + 3 * k;
        // Three products of 16-bit factors stay within 3 * 2^30, far inside 44 bits, so only the
        // IR clamp can raise a flag in this stage.
        const s64 sum = static_cast<s64>(row[0]) * v.x + static_cast<s64>(row[1]) * v.y +
                        static_cast<s64>(row[2]) * v.z;
        gte_store_mac_ir(s, k + 1, sum, shift, lm);
    }
}

void light_color(GTEState* s, int shift, int lm) {
    const s32 bk[3] = {s->RBK, s->GBK, s->BBK};
    // IR1-IR3 are both input and output here. They are copied, and all rows summed, before the
    // first store, so no row sees another row's result.
    const s64 ir1 = s->IR1, ir2 = s->IR2, ir3 = s->IR3;
    s64 acc[3];
    for (int k = 0; k < 3; ++k) {
        const s16* row = s->LCM + 3 * k;
        // The background colour is raised by 12 bits to match the scale of matrix times IR. Each
        // partial sum is tested separately; the third is tested inside gte_store_mac_ir.
        s64 a = check44(s, k + 1, (static_cast<s64>(bk[k]) << 12) + row[0] * ir1);
        a = check44(s, k + 1, a + row[1] * ir2);
        acc[k] = a + row[2] * ir3;
    }
    for (int k = 0; k < 3; ++k) gte_store_mac_ir(s, k + 1, acc[k], shift, lm);
}

void color_output(GTEState* s, int shift, int lm) {
    for (int k = 0; k < 3; ++k) {
        const int n = k + 1;
        // A byte times a 16-bit value times 16 stays within 2^27, so no MAC overflow test is
        // needed. With byte 128, IR 0x1000 and shift 12 the MAC is 2048, which is pushed as 128.
        const s64 v = ((static_cast<s64>(s->RGBC[k]) * ir_ref(s, n)) << 4) >> shift;
        mac_ref(s, n) = static_cast<s32>(v);
        ir_ref(s, n) = clamp_ir(s, n, static_cast<s32>(v), lower_limit(lm));
    }
    gte_push_color(s);
}

// Taking the three terms by value means a caller can pass expressions on IR1-IR3, which are
// evaluated before depth_cue overwrites those registers.
void depth_cue_from_mac(GTEState* s, s64 a1, s64 a2, s64 a3, int shift, int lm) {
    const s64 a[3] = {a1, a2, a3};
    depth_cue(s, a, shift, lm);
}

// ---- perspective transform -------------------------------------------------

void gte_rtps_internal(GTEState* s, int vertex, bool last, u32 command) {
    const GTEVector& v = vertex_ref(s, vertex);
    const int shift = cmd_shift(command);
    const int lm = cmd_lm(command);
    const s32 lower = lower_limit(lm);

    // Widened to 64 bits, so a hook can add an offset without wrapping at 32 bits.
    s64 tr[3] = {s->TRX, s->TRY, s->TRZ};
    if (g_gte_hooks.rtps_translation) g_gte_hooks.rtps_translation(tr);

    s64 acc[3];
    for (int k = 0; k < 3; ++k) {
        const s16* row = s->RT + 3 * k;
        s64 a = check44(s, k + 1, tr[k] * 4096 + static_cast<s64>(row[0]) * v.x);
        a = check44(s, k + 1, a + static_cast<s64>(row[1]) * v.y);
        acc[k] = a + static_cast<s64>(row[2]) * v.z;
    }
    if (g_gte_hooks.rtps_rotate) g_gte_hooks.rtps_rotate(acc);

    // The final sums are tested after the hook, so the flags describe the possibly rotated values.
    // They need no wrapping: a 12-bit shift and 32-bit cast keep only bits 12 to 43, which
    // wrapping would not change.
    for (int k = 0; k < 3; ++k) {
        if (acc[k] > kMac44Max) s->FLAG |= kMacPos[k + 1];
        else if (acc[k] < kMac44Min) s->FLAG |= kMacNeg[k + 1];
    }
    s->MAC1 = static_cast<s32>(acc[0] >> shift);
    s->MAC2 = static_cast<s32>(acc[1] >> shift);
    s->MAC3 = static_cast<s32>(acc[2] >> shift);

    s->IR1 = clamp_ir(s, 1, s->MAC1, lower);
    s->IR2 = clamp_ir(s, 2, s->MAC2, lower);
    // IR3 is clamped by hand because its flag follows a different rule from IR1 and IR2: it is
    // judged on the sum shifted by 12, whatever the command's shift and lm. With shift 0 and
    // acc[2] = 0x1000000, IR3 saturates to 0x7FFF, yet z is 0x1000 and no flag is set.
    s32 ir3 = s->MAC3;
    if (ir3 < lower) ir3 = lower;
    if (ir3 > 0x7FFF) ir3 = 0x7FFF;
    s->IR3 = static_cast<s16>(ir3);
    const s32 z = static_cast<s32>(acc[2] >> 12);
    if (z < -0x8000 || z > 0x7FFF) s->FLAG |= GTE_FLAG_IR3_SAT;

    // The depth FIFO moves before the new SZ3 is written, otherwise the previous depth would be
    // lost.
    s->SZ0 = s->SZ1;
    s->SZ1 = s->SZ2;
    s->SZ2 = s->SZ3;
    if (z < 0) {
        s->SZ3 = 0;
        s->FLAG |= GTE_FLAG_SZ_OTZ;
    } else if (z > 0xFFFF) {
        s->SZ3 = 0xFFFF;
        s->FLAG |= GTE_FLAG_SZ_OTZ;
    } else {
        s->SZ3 = static_cast<u16>(z);
    }

    const u32 hs = g_gte_hooks.scale_h ? g_gte_hooks.scale_h(s->H) : s->H;
    u32 q;
    // This test also excludes a zero depth, since no unsigned value is below 0. For SZ3 = 100, a
    // distance of 199 is divided, while 200 takes the overflow path.
    if (hs < 2u * s->SZ3) {
        q = gte_divide(hs, s->SZ3);
    } else {
        q = 0x1FFFF;
        s->FLAG |= GTE_FLAG_DIVIDE;
    }

    // The product is a 16.16 screen term: IR1 = 100 and q = 0x8000 give 50 << 16. The hook acts on
    // it before OFX is added, so any horizontal scaling is about the screen offset rather than the
    // left edge.
    s64 x = static_cast<s64>(s->IR1) * q;
    s32 num = 1, den = 1, squashed = 0;
    if (g_gte_hooks.rtps_screen_x) x = g_gte_hooks.rtps_screen_x(s, x, &num, &den, &squashed);

    s64 sx = x + s->OFX;
    s64 sy = static_cast<s64>(s->IR2) * q + s->OFY;
    int pose_projected = 0;
    // The replacement comes before the overflow tests and clamps, so a pose-projected position is
    // flagged and saturated like an ordinary one.
    if (g_gte_hooks.rtps_pose_project && s->SZ3 != 0)
        pose_projected = g_gte_hooks.rtps_pose_project(s, hs, &sx, &sy) ? 1 : 0;

    test_mac0(s, sx);
    test_mac0(s, sy);
    // The shift drops the 16 fraction bits, rounding towards minus infinity. Stored coordinates
    // are limited to -1024..1023, while sx and sy keep the full value for the rtps_projected hook.
    s64 sx2 = sx >> 16;
    s64 sy2 = sy >> 16;
    if (sx2 < -0x400) {
        sx2 = -0x400;
        s->FLAG |= GTE_FLAG_SX2_SAT;
    } else if (sx2 > 0x3FF) {
        sx2 = 0x3FF;
        s->FLAG |= GTE_FLAG_SX2_SAT;
    }
    if (sy2 < -0x400) {
        sy2 = -0x400;
        s->FLAG |= GTE_FLAG_SY2_SAT;
    } else if (sy2 > 0x3FF) {
        sy2 = 0x3FF;
        s->FLAG |= GTE_FLAG_SY2_SAT;
    }
    s->SXY0 = s->SXY1;
    s->SXY1 = s->SXY2;
    // X is masked because a negative value would otherwise spread its sign bits over Y in the
    // upper half.
    s->SXY2 = (static_cast<u32>(sy2) << 16) | (static_cast<u32>(sx2) & 0xFFFFu);
    s->SXYP = s->SXY2;

    // Runs once the FIFOs hold this vertex but before IR0 and MAC0 are updated, so on the last
    // vertex the hook still sees their previous values.
    if (g_gte_hooks.rtps_projected) {
        GteProjectedVertex pv{};
        pv.acc[0] = acc[0];
        pv.acc[1] = acc[1];
        pv.acc[2] = acc[2];
        pv.shift = shift;
        pv.lm = lm;
        pv.sx = sx;
        pv.sy = sy;
        pv.sz3 = s->SZ3;
        pv.hs = hs;
        pv.num = num;
        pv.den = den;
        pv.squashed = squashed;
        pv.pose_projected = pose_projected;
        pv.sxy2 = s->SXY2;
        g_gte_hooks.rtps_projected(s, &pv);
    }

    if (last) {
        // Uses the quotient of this last vertex only. IR0 is taken from the full 64-bit sum, not
        // the truncated MAC0, and limited to 0..0x1000: a sum of 0x800000 gives 0x800, a half
        // blend.
        const s64 mac0 = static_cast<s64>(s->DQB) + static_cast<s64>(s->DQA) * q;
        test_mac0(s, mac0);
        s->MAC0 = static_cast<s32>(mac0);
        const s32 ir0 = static_cast<s32>(mac0 >> 12);
        if (ir0 < 0) {
            s->IR0 = 0;
            s->FLAG |= GTE_FLAG_IR0_SAT;
        } else if (ir0 > 0x1000) {
            s->IR0 = 0x1000;
            s->FLAG |= GTE_FLAG_IR0_SAT;
        } else {
            s->IR0 = static_cast<s16>(ir0);
        }
    }
}

u32 gte_rtps(GTEState* s, u32 command) {
    s->FLAG = 0;
    gte_rtps_internal(s, 0, true, command);
    finish(s);
    return s->FLAG;
}

u32 gte_rtpt(GTEState* s, u32 command) {
    // FLAG is cleared once for all three vertices. Afterwards SXY0-SXY2 and SZ1-SZ3 hold V0-V2 in
    // order, and SZ0 holds the SZ3 from before the command.
    s->FLAG = 0;
    gte_rtps_internal(s, 0, false, command);
    gte_rtps_internal(s, 1, false, command);
    gte_rtps_internal(s, 2, true, command);
    finish(s);
    return s->FLAG;
}

// ---- NCLIP, OP, SQR, AVSZ -------------------------------------------------

void gte_nclip(GTEState* s, u32) {
    s->FLAG = 0;
    const s64 x0 = static_cast<s16>(s->SXY0), y0 = static_cast<s16>(s->SXY0 >> 16);
    const s64 x1 = static_cast<s16>(s->SXY1), y1 = static_cast<s16>(s->SXY1 >> 16);
    const s64 x2 = static_cast<s16>(s->SXY2), y2 = static_cast<s16>(s->SXY2 >> 16);
    // Twice the signed area of the triangle; its sign tells the winding. Points (0,0), (10,0),
    // (0,10) give 100, and swapping the last two gives -100. Full 16-bit coordinates can exceed 32
    // bits, hence the 64-bit sum.
    const s64 det = x0 * y1 + x1 * y2 + x2 * y0 - x0 * y2 - x1 * y0 - x2 * y1;
    test_mac0(s, det);
    s32 mac0 = static_cast<s32>(det);
    if (g_gte_hooks.nclip_adjust) mac0 = g_gte_hooks.nclip_adjust(s, det, mac0);
    // The overflow test above used the raw determinant, while MAC0 takes the value the hook
    // returned.
    s->MAC0 = mac0;
    finish(s);
}

void gte_op(GTEState* s, u32 command) {
    s->FLAG = 0;
    const int shift = cmd_shift(command);
    const s32 lower = lower_limit(cmd_lm(command));
    // Only the diagonal of the rotation matrix is read, as a vector D; the result is the cross
    // product D x IR. All three MACs are computed from copies before any IR is replaced.
    const s64 d1 = s->RT[0], d2 = s->RT[4], d3 = s->RT[8];
    const s64 ir1 = s->IR1, ir2 = s->IR2, ir3 = s->IR3;
    s->MAC1 = static_cast<s32>((ir3 * d2 - ir2 * d3) >> shift);
    s->MAC2 = static_cast<s32>((ir1 * d3 - ir3 * d1) >> shift);
    s->MAC3 = static_cast<s32>((ir2 * d1 - ir1 * d2) >> shift);
    s->IR1 = clamp_ir(s, 1, s->MAC1, lower);
    s->IR2 = clamp_ir(s, 2, s->MAC2, lower);
    s->IR3 = clamp_ir(s, 3, s->MAC3, lower);
    finish(s);
}

void gte_sqr(GTEState* s, u32 command) {
    s->FLAG = 0;
    const int shift = cmd_shift(command);
    for (int n = 1; n <= 3; ++n) {
        const s64 ir = ir_ref(s, n);
        const s32 m = static_cast<s32>((ir * ir) >> shift);
        mac_ref(s, n) = m;
        // A square is never negative, so the lower limit cannot take effect and lm is not
        // consulted. With shift 12, an IR of 0x1000 stays 0x1000.
        ir_ref(s, n) = clamp_ir(s, n, m, -0x8000);
    }
    finish(s);
}

namespace {
void average_z(GTEState* s, s64 p) {
    test_mac0(s, p);
    s->MAC0 = static_cast<s32>(p);
    // The scale factor has 12 fraction bits. Three depths of 300 with a factor of 1365 give
    // 1228500, which shifts down to 299 because the fraction is dropped. The full product is used,
    // so a truncated MAC0 does not disturb OTZ.
    const s32 otz = static_cast<s32>(p >> 12);
    if (otz < 0) {
        s->OTZ = 0;
        s->FLAG |= GTE_FLAG_SZ_OTZ;
    } else if (otz > 0xFFFF) {
        s->OTZ = 0xFFFF;
        s->FLAG |= GTE_FLAG_SZ_OTZ;
    } else {
        s->OTZ = static_cast<u16>(otz);
    }
}
}  // namespace

u32 gte_avsz3(GTEState* s, u32) {
    s->FLAG = 0;
    average_z(s, static_cast<s64>(s->ZSF3) * (static_cast<s64>(s->SZ1) + s->SZ2 + s->SZ3));
    finish(s);
    return s->FLAG;
}

u32 gte_avsz4(GTEState* s, u32) {
    s->FLAG = 0;
    average_z(s, static_cast<s64>(s->ZSF4) * (static_cast<s64>(s->SZ0) + s->SZ1 + s->SZ2 + s->SZ3));
    finish(s);
    return s->FLAG;
}

// ---- MVMVA -----------------------------------------------------------------

void gte_mvmva(GTEState* s, u32 command) {
    s->FLAG = 0;
    const int shift = cmd_shift(command);
    const int lm = cmd_lm(command);
    const int mx = (command >> 17) & 3;
    const int vi = (command >> 15) & 3;
    const int cv = (command >> 13) & 3;

    s16 m[9];
    const s16* src = nullptr;
    switch (mx) {
        case 0: src = s->RT; break;
        case 1: src = s->LLM; break;
        case 2: src = s->LCM; break;
        default: {
            // Selector 3 names no stored matrix; the nine entries are assembled from other
            // registers. A red byte of 0x10 gives a first row of -0x100, 0x100, IR0, and the other
            // rows each repeat a single RT element.
            const s16 r = static_cast<s16>(s->RGBC[0] << 4);
            m[0] = static_cast<s16>(-r);
            m[1] = r;
            m[2] = s->IR0;
            m[3] = m[4] = m[5] = s->RT[2];
            m[6] = m[7] = m[8] = s->RT[4];
            break;
        }
    }
    if (src)
        for (int i = 0; i < 9; ++i) m[i] = src[i];

    // Copied because the results land in IR1-IR3, and because the hook record must show the inputs
    // as they were before the command.
    s16 vec[3];
    if (vi == 3) {
        vec[0] = s->IR1;
        vec[1] = s->IR2;
        vec[2] = s->IR3;
    } else {
        const GTEVector& v = vertex_ref(s, vi);
        vec[0] = v.x;
        vec[1] = v.y;
        vec[2] = v.z;
    }

    // Selector 3 leaves this at zero, so the command becomes a plain matrix-vector product.
    s64 t[3] = {0, 0, 0};
    switch (cv) {
        case 0: t[0] = s->TRX; t[1] = s->TRY; t[2] = s->TRZ; break;
        case 1: t[0] = s->RBK; t[1] = s->GBK; t[2] = s->BBK; break;
        case 2: t[0] = s->RFC; t[1] = s->GFC; t[2] = s->BFC; break;
        default: break;
    }
    for (s64& x : t) x *= 4096;

    s64 acc[3];
    for (int k = 0; k < 3; ++k) {
        const int n = k + 1;
        const s64 p0 = static_cast<s64>(m[3 * k]) * vec[0];
        const s64 p1 = static_cast<s64>(m[3 * k + 1]) * vec[1];
        const s64 p2 = static_cast<s64>(m[3 * k + 2]) * vec[2];
        if (cv == 2) {
            // The far-colour translation only reaches the flags: the first
            // product is tested with it and then dropped.
            const s64 partial = check44(s, n, t[k] + p0) >> shift;
            // This extra test uses the signed 16-bit range regardless of lm. The value stored for
            // the row comes from p1 + p2 alone.
            if (partial < -0x8000 || partial > 0x7FFF) s->FLAG |= kIrSat[n];
            acc[k] = check44(s, n, p1) + p2;
        } else {
            s64 a = check44(s, n, t[k] + p0);
            a = check44(s, n, a + p1);
            acc[k] = a + p2;
        }
    }
    // The stores wait until every row is summed; the last partial sum of each row gets its 44-bit
    // test here.
    for (int k = 0; k < 3; ++k) gte_store_mac_ir(s, k + 1, acc[k], shift, lm);
    finish(s);

    // Called after finish, so the recorded flag word already contains the error bit. The record
    // lives on the stack, and its pointer is valid only during the call.
    if (g_gte_hooks.mvmva_note && !gte_replay_side_effects_active()) {
        GteMvmvaRecord rec{};
        rec.mx = mx;
        rec.v = vi;
        rec.cv = cv;
        rec.shift = shift;
        for (int i = 0; i < 9; ++i) rec.matrix[i] = m[i];
        for (int i = 0; i < 3; ++i) {
            rec.vector[i] = vec[i];
            rec.translation[i] = t[i];
        }
        rec.mac[0] = s->MAC1;
        rec.mac[1] = s->MAC2;
        rec.mac[2] = s->MAC3;
        rec.ir[0] = s->IR1;
        rec.ir[1] = s->IR2;
        rec.ir[2] = s->IR3;
        rec.flag = s->FLAG;
        g_gte_hooks.mvmva_note(&rec);
    }
}

// ---- colour operations ------------------------------------------------------

void gte_ncs_internal(GTEState* s, int vertex, u32 command) {
    const int shift = cmd_shift(command), lm = cmd_lm(command);
    light_transform(s, vertex_ref(s, vertex), shift, lm);
    light_color(s, shift, lm);
    gte_push_color(s);
}

void gte_nccs_internal(GTEState* s, int vertex, u32 command) {
    const int shift = cmd_shift(command), lm = cmd_lm(command);
    light_transform(s, vertex_ref(s, vertex), shift, lm);
    light_color(s, shift, lm);
    // Multiplies the lit colour by RGBC and also performs the FIFO push, so no separate push
    // belongs here.
    color_output(s, shift, lm);
}

void gte_ncds_internal(GTEState* s, int vertex, u32 command) {
    const int shift = cmd_shift(command), lm = cmd_lm(command);
    light_transform(s, vertex_ref(s, vertex), shift, lm);
    light_color(s, shift, lm);
    // Must follow light_color, whose IR1-IR3 it multiplies by RGBC before blending towards the far
    // colour.
    depth_cue_color_ir(s, s->RGBC, shift, lm);
    gte_push_color(s);
}

u32 gte_ncs(GTEState* s, u32 command) {
    s->FLAG = 0;
    gte_ncs_internal(s, 0, command);
    finish(s);
    return s->FLAG;
}

u32 gte_nct(GTEState* s, u32 command) {
    s->FLAG = 0;
    // Each pass pushes one colour, so at the end RGB0, RGB1 and RGB2 belong to V0, V1 and V2.
    for (int v = 0; v < 3; ++v) gte_ncs_internal(s, v, command);
    finish(s);
    return s->FLAG;
}

u32 gte_nccs(GTEState* s, u32 command) {
    s->FLAG = 0;
    gte_nccs_internal(s, 0, command);
    finish(s);
    return s->FLAG;
}

u32 gte_ncct(GTEState* s, u32 command) {
    s->FLAG = 0;
    for (int v = 0; v < 3; ++v) gte_nccs_internal(s, v, command);
    finish(s);
    return s->FLAG;
}

u32 gte_ncds(GTEState* s, u32 command) {
    s->FLAG = 0;
    gte_ncds_internal(s, 0, command);
    finish(s);
    return s->FLAG;
}

u32 gte_ncdt(GTEState* s, u32 command) {
    s->FLAG = 0;
    for (int v = 0; v < 3; ++v) gte_ncds_internal(s, v, command);
    finish(s);
    return s->FLAG;
}

u32 gte_cc(GTEState* s, u32 command) {
    s->FLAG = 0;
    const int shift = cmd_shift(command), lm = cmd_lm(command);
    // Starts from the IR1-IR3 already in the registers, skipping the normal transform that
    // gte_nccs performs first.
    light_color(s, shift, lm);
    color_output(s, shift, lm);
    finish(s);
    return s->FLAG;
}

void gte_cdp(GTEState* s, u32 command) {
    s->FLAG = 0;
    const int shift = cmd_shift(command), lm = cmd_lm(command);
    light_color(s, shift, lm);
    depth_cue_color_ir(s, s->RGBC, shift, lm);
    gte_push_color(s);
    finish(s);
}

void gte_dpcl(GTEState* s, u32 command) {
    s->FLAG = 0;
    // Takes both RGBC and the current IR1-IR3 as input, whereas gte_dpcs blends the RGBC bytes
    // alone.
    depth_cue_color_ir(s, s->RGBC, cmd_shift(command), cmd_lm(command));
    gte_push_color(s);
    finish(s);
}

void gte_dpcs(GTEState* s, u32 command) {
    s->FLAG = 0;
    depth_cue_color(s, s->RGBC, cmd_shift(command), cmd_lm(command));
    gte_push_color(s);
    finish(s);
}

void gte_dpct(GTEState* s, u32 command) {
    s->FLAG = 0;
    for (int i = 0; i < 3; ++i) {
        // Reads RGB0 on every pass because each push moves the next old colour into it: A B C
        // becomes B C A', then C A' B', then A' B' C'. The bytes are copied out before that push
        // shifts the FIFO.
        const u8 rgb[3] = {static_cast<u8>(s->RGB0), static_cast<u8>(s->RGB0 >> 8),
                           static_cast<u8>(s->RGB0 >> 16)};
        depth_cue_color(s, rgb, cmd_shift(command), cmd_lm(command));
        gte_push_color(s);
    }
    finish(s);
}

void gte_intpl(GTEState* s, u32 command) {
    s->FLAG = 0;
    // IR1-IR3 serve as the starting colour, raised by 12 bits to the scale at which depth_cue
    // subtracts them from the far colour.
    depth_cue_from_mac(s, static_cast<s64>(s->IR1) << 12, static_cast<s64>(s->IR2) << 12,
                       static_cast<s64>(s->IR3) << 12, cmd_shift(command), cmd_lm(command));
    gte_push_color(s);
    finish(s);
}

void gte_gpf(GTEState* s, u32 command) {
    s->FLAG = 0;
    const int shift = cmd_shift(command);
    const s32 lower = lower_limit(cmd_lm(command));
    for (int n = 1; n <= 3; ++n) {
        // The product of two 16-bit values is at most 2^30, so it fits MAC even with shift 0.
        const s32 m = static_cast<s32>((static_cast<s64>(ir_ref(s, n)) * s->IR0) >> shift);
        mac_ref(s, n) = m;
        ir_ref(s, n) = clamp_ir(s, n, m, lower);
    }
    gte_push_color(s);
    finish(s);
}

void gte_gpl(GTEState* s, u32 command) {
    s->FLAG = 0;
    const int shift = cmd_shift(command);
    const s32 lower = lower_limit(cmd_lm(command));
    for (int n = 1; n <= 3; ++n) {
        // The old MAC is scaled back up by the same shift that is applied to the sum, so it
        // accumulates at its own scale. With shift 12, MAC 100, IR 50 and IR0 0x1000, the result
        // is (409600 + 204800) >> 12 = 150.
        const s64 sum = static_cast<s64>(mac_ref(s, n)) * (s64{1} << shift) +
                        static_cast<s64>(ir_ref(s, n)) * s->IR0;
        const s32 m = static_cast<s32>(sum >> shift);
        mac_ref(s, n) = m;
        ir_ref(s, n) = clamp_ir(s, n, m, lower);
    }
    gte_push_color(s);
    finish(s);
}

}  // namespace Quillomar::GTE
