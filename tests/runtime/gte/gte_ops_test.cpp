// GTE operations on the unpacked register set. Expected values are worked out
// by hand from the fixed-point definitions (noted beside each case).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/gte/gte.h"

using namespace Quillomar::GTE;

namespace {

constexpr u32 SF = 1u << 19;
constexpr u32 LM = 1u << 10;

GTEState zero() {
    GTEState s;
    std::memset(&s, 0, sizeof(s));
    return s;
}

void identity(s16* m) {
    std::fill(m, m + 9, 0);
    m[0] = m[4] = m[8] = 0x1000;
}

u32 xy(s32 x, s32 y) { return (static_cast<u32>(y) << 16) | (static_cast<u32>(x) & 0xFFFF); }

// ---- division ----------------------------------------------------------------

TEST(GteDivision, TableMatchesItsDefinition) {
    const u8* t = gte_division_table();
    for (int i = 0; i < 257; ++i) {
        const int expected = std::max(0, (0x40000 / (i + 0x100) + 1) / 2 - 0x101);
        EXPECT_EQ(t[i], expected) << "entry " << i;
    }
    EXPECT_EQ(t[0], 0xFF);
    EXPECT_EQ(t[1], 0xFD);
    EXPECT_EQ(t[255], 0);
    EXPECT_EQ(t[256], 0);
}

TEST(GteDivision, HandWorkedQuotients) {
    // 0x100/0x100: d = 0x8000, u = 0x200, d' = 0x10000, d'' = 0x20000 -> 0x10000.
    EXPECT_EQ(gte_divide(0x100, 0x100), 0x10000u);
    // 500/1000: z = 6, d = 0xFA00, T[244] = 5, u = 262, d' = 65572,
    // d'' = 67109, (32000 * 67109 + 0x8000) >> 16 = 32768.
    EXPECT_EQ(gte_divide(500, 1000), 0x8000u);
    // Largest quotient: 0xFFFF / 0x8000 is just below 2.0 and saturates.
    EXPECT_EQ(gte_divide(0xFFFF, 0x8000), 0x1FFFEu);
}

// The reciprocal is refined to about 16 bits: the quotient stays within
// 1 + Q / 2^15 of the exact value.
TEST(GteDivision, StaysCloseToTheTrueQuotient) {
    for (u32 sz3 = 1; sz3 <= 0xFFFF; sz3 += 37) {
        for (u32 h = 0; h < 2 * sz3 && h <= 0xFFFF; h += 1 + sz3 / 7) {
            const double exact = static_cast<double>(h) * 65536.0 / sz3;
            const double q = gte_divide(h, sz3);
            EXPECT_LE(std::abs(q - std::min(exact, 131071.0)), 1.0 + exact / 32768.0) << h << "/" << sz3;
        }
    }
}

// ---- perspective transform ---------------------------------------------------

GTEState projection_setup() {
    GTEState s = zero();
    identity(s.RT);
    s.TRZ = 1000;
    s.V0 = {0x10, 0x20, 0};
    s.H = 500;
    s.OFX = 160 << 16;
    s.OFY = 120 << 16;
    s.DQA = 0x100;
    s.DQB = 0x100000;
    return s;
}

TEST(GteRtps, ProjectsAVertex) {
    GTEState s = projection_setup();
    s.SXY1 = 0x11111111u;
    s.SXY2 = 0x22222222u;
    s.SZ3 = 7;
    const u32 flag = gte_rtps(&s, GTE_OP_RTPS | SF);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(s.MAC1, 0x10);
    EXPECT_EQ(s.MAC2, 0x20);
    EXPECT_EQ(s.MAC3, 1000);
    EXPECT_EQ(s.IR1, 0x10);
    EXPECT_EQ(s.IR3, 1000);
    EXPECT_EQ(s.SZ2, 7);
    EXPECT_EQ(s.SZ3, 1000);
    // Q = 0x8000: SX = 16 * 0x8000 + 160.0 = 168.0, SY = 32 * 0x8000 + 120.0 = 136.0.
    EXPECT_EQ(s.SXY0, 0x11111111u);
    EXPECT_EQ(s.SXY1, 0x22222222u);
    EXPECT_EQ(s.SXY2, xy(168, 136));
    EXPECT_EQ(s.SXYP, s.SXY2);
    // MAC0 = DQB + DQA * Q = 0x100000 + 0x800000; IR0 = MAC0 >> 12.
    EXPECT_EQ(s.MAC0, 0x900000);
    EXPECT_EQ(s.IR0, 0x900);
}

TEST(GteRtps, WithoutShiftTheAccumulatorIsKeptWhole) {
    GTEState s = projection_setup();
    gte_rtps(&s, GTE_OP_RTPS);
    EXPECT_EQ(s.MAC1, 0x10000);
    EXPECT_EQ(s.IR1, 0x7FFF);  // saturated
    EXPECT_EQ(s.MAC3, 1000 << 12);
    EXPECT_EQ(s.SZ3, 1000);  // depth always uses acc >> 12
    // IR1 = IR2 = 0x7FFF push SX and SY far off screen.
    EXPECT_EQ(s.FLAG, GTE_FLAG_ERROR | GTE_FLAG_IR1_SAT | GTE_FLAG_IR2_SAT | GTE_FLAG_SX2_SAT |
                          GTE_FLAG_SY2_SAT);
}

TEST(GteRtps, DivideOverflow) {
    struct Case {
        u16 h;
        s32 trz;
    } cases[] = {{0x100, 0x80}, {0x100, 0}, {0xFFFF, 0x7FFF}};
    for (const Case& c : cases) {
        GTEState s = zero();
        identity(s.RT);
        s.TRZ = c.trz;
        s.H = c.h;
        s.V0 = {1, 1, 0};
        const u32 flag = gte_rtps(&s, GTE_OP_RTPS | SF);
        EXPECT_EQ(flag & GTE_FLAG_DIVIDE, GTE_FLAG_DIVIDE) << c.h << " " << c.trz;
        EXPECT_EQ(flag & GTE_FLAG_ERROR, GTE_FLAG_ERROR);
        // Q = 0x1FFFF: SX = 1 * 0x1FFFF >> 16 = 1.
        EXPECT_EQ(s.SXY2, xy(1, 1));
        // MAC0 = DQB + DQA * Q with both 0.
        EXPECT_EQ(s.MAC0, 0);
    }
}

TEST(GteRtps, DepthSaturationWithLm) {
    for (u32 sf : {0u, SF}) {
        GTEState s = zero();
        identity(s.RT);
        s.TRZ = 0x12345;
        s.H = 0x100;
        gte_rtps(&s, GTE_OP_RTPS | LM | sf);
        EXPECT_EQ(s.IR3, 0x7FFF);
        EXPECT_TRUE(s.FLAG & GTE_FLAG_IR3_SAT);
        EXPECT_EQ(s.SZ3, 0xFFFF);
        EXPECT_TRUE(s.FLAG & GTE_FLAG_SZ_OTZ);
        EXPECT_FALSE(s.FLAG & GTE_FLAG_DIVIDE);
    }
    GTEState s = zero();
    identity(s.RT);
    s.TRZ = -5;
    gte_rtps(&s, GTE_OP_RTPS | LM | SF);
    EXPECT_EQ(s.IR3, 0);
    EXPECT_FALSE(s.FLAG & GTE_FLAG_IR3_SAT);
    EXPECT_EQ(s.SZ3, 0);
    EXPECT_TRUE(s.FLAG & GTE_FLAG_SZ_OTZ);
    EXPECT_TRUE(s.FLAG & GTE_FLAG_DIVIDE);
}

TEST(GteRtps, ScreenSaturation) {
    struct Case {
        s32 ofx, ofy;
        s32 sx2, sy2;
        u32 flags;
    } cases[] = {
        {0x04000000, 0, 0x3FF, 0, GTE_FLAG_SX2_SAT},
        {-0x04000001, 0, -0x400, 0, GTE_FLAG_SX2_SAT},
        {0x03FFFFFF, -0x04000000, 0x3FF, -0x400, 0},
        {0, 0x7FFFFFFF, 0, 0x3FF, GTE_FLAG_SY2_SAT},
    };
    for (const Case& c : cases) {
        GTEState s = zero();
        identity(s.RT);
        s.TRZ = 0x1000;
        s.H = 0x100;
        s.OFX = c.ofx;
        s.OFY = c.ofy;
        gte_rtps(&s, GTE_OP_RTPS | SF);
        EXPECT_EQ(s.SXY2, xy(c.sx2, c.sy2)) << c.ofx << " " << c.ofy;
        EXPECT_EQ(s.FLAG & (GTE_FLAG_SX2_SAT | GTE_FLAG_SY2_SAT), c.flags);
        EXPECT_EQ((s.FLAG & GTE_FLAG_ERROR) != 0, c.flags != 0);
    }
}

TEST(GteRtps, AccumulatorOverflowAndScreenSumOverflow) {
    GTEState s = zero();
    s.RT[0] = 0x7FFF;
    s.TRX = 0x7FFFFFFF;
    s.TRZ = 0x1000;
    s.V0 = {0x7FFF, 0, 0};
    s.H = 0x1000;
    gte_rtps(&s, GTE_OP_RTPS | SF);
    // (0x7FFFFFFF << 12) + 0x7FFF * 0x7FFF = 0x8003FFEF001 > 2^43 - 1.
    EXPECT_TRUE(s.FLAG & GTE_FLAG_MAC1_POS);
    EXPECT_FALSE(s.FLAG & GTE_FLAG_MAC1_NEG);
    EXPECT_EQ(static_cast<u32>(s.MAC1), 0x8003FFEFu);
    EXPECT_EQ(s.IR1, -0x8000);
    EXPECT_TRUE(s.FLAG & GTE_FLAG_IR1_SAT);
    EXPECT_TRUE(s.FLAG & GTE_FLAG_ERROR);

    // SX = IR1 * Q + OFX beyond 2^31 - 1: MAC0 positive overflow bit.
    GTEState t = zero();
    identity(t.RT);
    t.V0 = {0x7FFF, 0, 0};
    t.TRZ = 0x100;
    t.H = 0x1FF;  // Q just below 0x20000
    t.OFX = 0x7FFFFFFF;
    gte_rtps(&t, GTE_OP_RTPS | SF);
    EXPECT_TRUE(t.FLAG & GTE_FLAG_MAC0_POS);
    EXPECT_TRUE(t.FLAG & GTE_FLAG_SX2_SAT);
}

TEST(GteRtps, IrZeroSaturation) {
    GTEState s = projection_setup();
    s.DQB = -0x2000;  // MAC0 = -0x2000 + 0x100 * 0x8000 = 0x7FE000 -> IR0 0x7FE
    gte_rtps(&s, GTE_OP_RTPS | SF);
    EXPECT_EQ(s.IR0, 0x7FE);
    s = projection_setup();
    s.DQB = -0x900000;  // MAC0 = -0x100000 -> IR0 clamps to 0
    gte_rtps(&s, GTE_OP_RTPS | SF);
    EXPECT_EQ(s.MAC0, -0x100000);
    EXPECT_EQ(s.IR0, 0);
    EXPECT_EQ(s.FLAG, GTE_FLAG_IR0_SAT);  // bit 12 is outside the summary
    s = projection_setup();
    s.DQB = 0x7FFFFFFF;  // MAC0 = 0x7FFFFFFF + 0x800000 overflows 32 bits
    gte_rtps(&s, GTE_OP_RTPS | SF);
    EXPECT_EQ(s.FLAG, GTE_FLAG_ERROR | GTE_FLAG_MAC0_POS | GTE_FLAG_IR0_SAT);
    EXPECT_EQ(s.IR0, 0x1000);
    EXPECT_EQ(static_cast<u32>(s.MAC0), 0x807FFFFFu);
}

TEST(GteRtpt, ProjectsThreeVerticesAndDepthCuesOnlyTheLast) {
    GTEState s = zero();
    identity(s.RT);
    s.TRZ = 1000;
    s.H = 500;
    s.V0 = {2, 0, 0};
    s.V1 = {4, 0, 0};
    s.V2 = {6, 0, 1000};  // twice as deep: Q = 0x4000
    s.DQA = 1;
    s.MAC0 = 77;
    gte_rtpt(&s, GTE_OP_RTPT | SF);
    // Q = 0x8000 for every vertex: SX = x / 2.
    EXPECT_EQ(s.SXY0, xy(1, 0));
    EXPECT_EQ(s.SXY1, xy(2, 0));
    EXPECT_EQ(s.SXY2, xy(1, 0));  // 6 * 0x4000 = 1.5
    EXPECT_EQ(s.SZ1, 1000);
    EXPECT_EQ(s.SZ2, 1000);
    EXPECT_EQ(s.SZ3, 2000);
    EXPECT_EQ(s.MAC0, 0x4000);  // DQA * Q of the last vertex
    EXPECT_EQ(s.IR1, 6);
}

// ---- NCLIP, AVSZ, OP, SQR -----------------------------------------------------

TEST(GteNclip, DeterminantAndOverflow) {
    GTEState s = zero();
    s.SXY0 = xy(0, 0);
    s.SXY1 = xy(10, 0);
    s.SXY2 = xy(0, 10);
    gte_nclip(&s, GTE_OP_NCLIP);
    EXPECT_EQ(s.MAC0, 100);
    EXPECT_EQ(s.FLAG, 0u);
    std::swap(s.SXY1, s.SXY2);
    gte_nclip(&s, GTE_OP_NCLIP);
    EXPECT_EQ(s.MAC0, -100);
    // (a - b)^2 with a = -32768, b = 32767: 4294836225 > 2^31 - 1.
    s.SXY0 = xy(-32768, -32768);
    s.SXY1 = xy(32767, -32768);
    s.SXY2 = xy(-32768, 32767);
    gte_nclip(&s, GTE_OP_NCLIP);
    EXPECT_EQ(s.FLAG, GTE_FLAG_ERROR | GTE_FLAG_MAC0_POS);
    EXPECT_EQ(s.MAC0, -131071);
}

TEST(GteAverageZ, ScalesAndSaturates) {
    GTEState s = zero();
    s.SZ0 = 1000;
    s.SZ1 = 100;
    s.SZ2 = 200;
    s.SZ3 = 300;
    s.ZSF3 = 0x555;
    EXPECT_EQ(gte_avsz3(&s, GTE_OP_AVSZ3), 0u);
    EXPECT_EQ(s.MAC0, 819000);  // 1365 * 600
    EXPECT_EQ(s.OTZ, 199);      // 819000 >> 12

    s.ZSF4 = 0x400;
    EXPECT_EQ(gte_avsz4(&s, GTE_OP_AVSZ4), 0u);
    EXPECT_EQ(s.MAC0, 1600 * 0x400);
    EXPECT_EQ(s.OTZ, 400);

    s.ZSF4 = -1;
    EXPECT_EQ(gte_avsz4(&s, GTE_OP_AVSZ4), GTE_FLAG_ERROR | GTE_FLAG_SZ_OTZ);
    EXPECT_EQ(s.MAC0, -1600);
    EXPECT_EQ(s.OTZ, 0);

    s.SZ1 = s.SZ2 = s.SZ3 = 0xFFFF;
    s.ZSF3 = 0x7FFF;  // p = 0x17FFB8003
    EXPECT_EQ(gte_avsz3(&s, GTE_OP_AVSZ3), GTE_FLAG_ERROR | GTE_FLAG_SZ_OTZ | GTE_FLAG_MAC0_POS);
    EXPECT_EQ(static_cast<u32>(s.MAC0), 0x7FFB8003u);
    EXPECT_EQ(s.OTZ, 0xFFFF);
}

TEST(GteOuterProduct, WithLmClampsNegativesToZero) {
    GTEState s = zero();
    s.RT[0] = 2;
    s.RT[4] = 3;
    s.RT[8] = 4;
    s.IR1 = 5;
    s.IR2 = 6;
    s.IR3 = 7;
    gte_op(&s, GTE_OP_OP | LM);
    // (7*3 - 6*4, 5*4 - 7*2, 6*2 - 5*3) = (-3, 6, -3)
    EXPECT_EQ(s.MAC1, -3);
    EXPECT_EQ(s.MAC2, 6);
    EXPECT_EQ(s.MAC3, -3);
    EXPECT_EQ(s.IR1, 0);
    EXPECT_EQ(s.IR2, 6);
    EXPECT_EQ(s.IR3, 0);
    EXPECT_EQ(s.FLAG, GTE_FLAG_ERROR | GTE_FLAG_IR1_SAT | GTE_FLAG_IR3_SAT);
}

TEST(GteSquare, SaturatesAbove7FFF) {
    GTEState s = zero();
    s.IR1 = 3;
    s.IR2 = -4;
    s.IR3 = 0x7FFF;
    gte_sqr(&s, GTE_OP_SQR);
    EXPECT_EQ(s.MAC1, 9);
    EXPECT_EQ(s.MAC2, 16);
    EXPECT_EQ(s.MAC3, 0x3FFF0001);
    EXPECT_EQ(s.IR3, 0x7FFF);
    EXPECT_EQ(s.FLAG, GTE_FLAG_IR3_SAT);  // bit 22 does not set the summary
    s.IR1 = 0x100;
    gte_sqr(&s, GTE_OP_SQR | SF);
    EXPECT_EQ(s.MAC1, 0x10);  // 0x10000 >> 12
}

// ---- MVMVA ---------------------------------------------------------------------

TEST(GteMvmva, MatrixTimesVectorPlusTranslation) {
    GTEState s = zero();
    const s16 m[9] = {0x1000, 0x0800, 0, 0, 0x1000, 0, -0x1000, 0, 0x2000};
    std::copy(m, m + 9, s.LLM);
    s.V1 = {0x100, 0x200, 0x300};
    s.RBK = 1;
    s.GBK = -2;
    s.BBK = 3;
    // mx = 1 (LLM), v = 1 (V1), cv = 1 (BK), sf.
    gte_mvmva(&s, GTE_OP_MVMVA | SF | (1u << 17) | (1u << 15) | (1u << 13));
    // row1: 1 + 0x100 + 0x100 = 0x201; row2: -2 + 0x200; row3: 3 - 0x100 + 0x600.
    EXPECT_EQ(s.MAC1, 0x201);
    EXPECT_EQ(s.MAC2, 0x1FE);
    EXPECT_EQ(s.MAC3, 0x503);
    EXPECT_EQ(s.IR3, 0x503);
    EXPECT_EQ(s.FLAG, 0u);
}

TEST(GteMvmva, IrVectorAndNoTranslation) {
    GTEState s = zero();
    identity(s.RT);
    s.RT[1] = 0x1000;
    s.IR1 = 10;
    s.IR2 = 20;
    s.IR3 = -30;
    s.TRX = 1000;
    gte_mvmva(&s, GTE_OP_MVMVA | (3u << 15) | (3u << 13) | LM);
    // cv = 3: no translation; sf = 0.
    EXPECT_EQ(s.MAC1, (10 + 20) * 0x1000);
    EXPECT_EQ(s.MAC2, 20 * 0x1000);
    EXPECT_EQ(s.MAC3, -30 * 0x1000);
    EXPECT_EQ(s.IR1, 0x7FFF);
    EXPECT_EQ(s.IR3, 0);
    EXPECT_EQ(s.FLAG, GTE_FLAG_ERROR | GTE_FLAG_IR1_SAT | GTE_FLAG_IR2_SAT | GTE_FLAG_IR3_SAT);
}

TEST(GteMvmva, FarColourTranslationOnlyReachesTheFlags) {
    GTEState s = zero();
    identity(s.RT);
    s.RFC = 0x10000;
    s.GFC = 0x123;
    s.BFC = -0x7FFFFFFF;
    gte_mvmva(&s, GTE_OP_MVMVA | SF | (2u << 13));  // RT * V0 + FC, V0 = 0
    EXPECT_EQ(s.MAC1, 0);
    EXPECT_EQ(s.MAC2, 0);
    EXPECT_EQ(s.MAC3, 0);
    EXPECT_EQ(s.IR1, 0);
    // 0x10000 and -0x7FFFFFFF do not fit 16 bits: IR1 and IR3 flags.
    EXPECT_EQ(s.FLAG, GTE_FLAG_ERROR | GTE_FLAG_IR1_SAT | GTE_FLAG_IR3_SAT);

    s = zero();
    identity(s.RT);
    s.V0 = {0x100, 0x200, 0x300};
    s.GFC = 0x1000;
    gte_mvmva(&s, GTE_OP_MVMVA | SF | (2u << 13));
    // Row 1 loses its first product: RT11 * VX is dropped, leaving 0.
    EXPECT_EQ(s.MAC1, 0);
    EXPECT_EQ(s.MAC2, 0x200);
    EXPECT_EQ(s.MAC3, 0x300);
}

TEST(GteMvmva, SubstituteMatrix) {
    GTEState s = zero();
    s.RGBC[0] = 0x10;
    s.IR0 = 7;
    s.RT[2] = 3;  // RT13
    s.RT[4] = 5;  // RT22
    s.IR1 = 0x10;
    s.IR2 = 1;
    s.IR3 = 2;
    gte_mvmva(&s, GTE_OP_MVMVA | (3u << 17) | (3u << 15) | (3u << 13));
    // row1 = (-(0x10 << 4), 0x10 << 4, IR0): -0x1000 + 0x100 + 14.
    EXPECT_EQ(s.MAC1, -0x1000 + 0x100 + 14);
    EXPECT_EQ(s.MAC2, 3 * (0x10 + 1 + 2));
    EXPECT_EQ(s.MAC3, 5 * (0x10 + 1 + 2));
}

TEST(GteMvmva, AccumulatorOverflowBothWays) {
    GTEState s = zero();
    s.RT[0] = 0x7FFF;
    s.RT[4] = -0x8000;
    s.TRX = 0x7FFFFFFF;
    s.TRY = static_cast<s32>(0x80000000u);
    s.V0 = {0x7FFF, 0x7FFF, 0};
    gte_mvmva(&s, GTE_OP_MVMVA | SF);
    EXPECT_TRUE(s.FLAG & GTE_FLAG_MAC1_POS);
    EXPECT_TRUE(s.FLAG & GTE_FLAG_MAC2_NEG);
    EXPECT_FALSE(s.FLAG & (GTE_FLAG_MAC1_NEG | GTE_FLAG_MAC2_POS | GTE_FLAG_MAC3_POS | GTE_FLAG_MAC3_NEG));
    EXPECT_TRUE(s.FLAG & GTE_FLAG_ERROR);
}

// ---- colour operations ---------------------------------------------------------

GTEState lighting_setup() {
    GTEState s = zero();
    identity(s.LLM);
    identity(s.LCM);
    s.RBK = 0x10;
    s.GBK = 0x20;
    s.BBK = 0x30;
    s.V0 = {0x800, 0x400, 0x200};
    s.RGBC[0] = 0x80;
    s.RGBC[1] = 0x40;
    s.RGBC[2] = 0x20;
    s.RGBC[3] = 0x77;
    return s;
}

TEST(GteColor, NormalColour) {
    GTEState s = lighting_setup();
    s.RGB1 = 0xAAu;
    s.RGB2 = 0xBBu;
    EXPECT_EQ(gte_ncs(&s, GTE_OP_NCS | SF), 0u);
    // light: IR = V; colour: BK + IR = (0x810, 0x420, 0x230); push >> 4.
    EXPECT_EQ(s.MAC1, 0x810);
    EXPECT_EQ(s.IR2, 0x420);
    EXPECT_EQ(s.RGB0, 0xAAu);
    EXPECT_EQ(s.RGB1, 0xBBu);
    EXPECT_EQ(s.RGB2, 0x77234281u);
}

TEST(GteColor, NormalColourWithColourMultiply) {
    GTEState s = lighting_setup();
    EXPECT_EQ(gte_nccs(&s, GTE_OP_NCCS | SF), 0u);
    // (0x80 * 0x810 << 4) >> 12 = 0x408, (0x40 * 0x420 << 4) >> 12 = 0x108,
    // (0x20 * 0x230 << 4) >> 12 = 0x46.
    EXPECT_EQ(s.MAC1, 0x408);
    EXPECT_EQ(s.MAC2, 0x108);
    EXPECT_EQ(s.MAC3, 0x46);
    EXPECT_EQ(s.RGB2, 0x77041040u);
}

TEST(GteColor, NormalColourWithDepthCue) {
    GTEState s = lighting_setup();
    s.RFC = 0x1000;
    s.GFC = 0;
    s.BFC = 0x10000;
    s.IR0 = 0x800;
    const u32 flag = gte_ncds(&s, GTE_OP_NCDS | SF);
    // a = (0x408000, 0x108000, 0x46000); halfway toward FC:
    // R: 0x408 + (0x1000 - 0x408) / 2 = 0xA04; G: 0x108 / 2 = 0x84;
    // B: FC - a = 0xFFBA saturates IR3 at 0x7FFF, then (0x46000 + 0x7FFF * 0x800) >> 12 = 0x4045.
    EXPECT_EQ(s.MAC1, 0xA04);
    EXPECT_EQ(s.MAC2, 0x84);
    EXPECT_EQ(s.MAC3, 0x4045);
    EXPECT_EQ(s.RGB2, 0x77FF08A0u);
    // IR3 and colour B saturated: neither is part of the summary.
    EXPECT_EQ(flag, GTE_FLAG_IR3_SAT | GTE_FLAG_COLOR_B);
}

TEST(GteColor, ThreeVertexFormsPushInVertexOrder) {
    GTEState s = zero();
    identity(s.LLM);
    identity(s.LCM);
    s.V0 = {0x100, 0x200, 0x300};
    s.V1 = {0x400, 0x500, 0x600};
    s.V2 = {0xFF0, 0, 0x10};
    gte_nct(&s, GTE_OP_NCT | SF);
    EXPECT_EQ(s.RGB0, 0x00302010u);
    EXPECT_EQ(s.RGB1, 0x00605040u);
    EXPECT_EQ(s.RGB2, 0x000100FFu);

    GTEState a = lighting_setup();
    a.V1 = a.V0;
    a.V2 = a.V0;
    gte_ncct(&a, GTE_OP_NCCT | SF);
    EXPECT_EQ(a.RGB0, 0x77041040u);
    EXPECT_EQ(a.RGB1, 0x77041040u);
    EXPECT_EQ(a.RGB2, 0x77041040u);
}

TEST(GteColor, ColourColourAndLightColourOverflow) {
    GTEState s = lighting_setup();
    s.IR1 = 0x800;
    s.IR2 = 0x400;
    s.IR3 = 0x200;
    s.RBK = s.GBK = s.BBK = 0;
    EXPECT_EQ(gte_cc(&s, GTE_OP_CC | SF), 0u);
    EXPECT_EQ(s.RGB2, 0x77041040u);  // 0x400 >> 4, 0x100 >> 4, 0x40 >> 4

    s = lighting_setup();
    s.RBK = 0x7FFFFFFF;
    s.LCM[0] = 0x7FFF;
    s.IR1 = 0x7FFF;
    s.GBK = static_cast<s32>(0x80000000u);
    s.LCM[4] = 0x7FFF;
    s.IR2 = -0x8000;
    const u32 flag = gte_cc(&s, GTE_OP_CC | SF);
    EXPECT_TRUE(flag & GTE_FLAG_MAC1_POS);
    EXPECT_TRUE(flag & GTE_FLAG_MAC2_NEG);
    EXPECT_TRUE(flag & GTE_FLAG_ERROR);
}

TEST(GteColor, DepthCueOfRgbc) {
    GTEState s = zero();
    s.RGBC[0] = 0x10;
    s.RGBC[1] = 0x20;
    s.RGBC[2] = 0x30;
    s.RGBC[3] = 0x2C;
    s.RFC = 0xFF0;
    s.GFC = 0;
    s.BFC = 0x300;
    s.IR0 = 0x1000;
    gte_dpcs(&s, GTE_OP_DPCS | SF);
    // IR0 = 1.0 reaches the far colour: (0xFF0, 0, 0x300) >> 4.
    EXPECT_EQ(s.MAC1, 0xFF0);
    EXPECT_EQ(s.MAC2, 0);
    EXPECT_EQ(s.MAC3, 0x300);
    EXPECT_EQ(s.RGB2, 0x2C3000FFu);
    EXPECT_EQ(s.FLAG, 0u);
}

TEST(GteColor, DepthCueOfTheColourFifo) {
    GTEState s = zero();
    s.RGB0 = 0x00302010u;
    s.RGB1 = 0x00605040u;
    s.RGB2 = 0xEEFF0000u;
    s.RGBC[3] = 0x2C;
    s.RFC = 0x800;
    s.GFC = 0x400;
    s.BFC = 0;
    s.IR0 = 0x800;
    gte_dpct(&s, GTE_OP_DPCT | SF);
    // Each result is (16 * colour + FC) / 2, in the original order.
    EXPECT_EQ(s.RGB0, 0x2C183048u);
    EXPECT_EQ(s.RGB1, 0x2C304860u);
    EXPECT_EQ(s.RGB2, 0x2C7F2040u);
}

TEST(GteColor, InterpolationOfIr) {
    GTEState s = zero();
    s.IR1 = 0x100;
    s.IR2 = 0x200;
    s.IR3 = 0x300;
    s.RFC = 0x1100;
    s.GFC = 0x200;
    s.BFC = 0;
    s.IR0 = 0x800;
    gte_intpl(&s, GTE_OP_INTPL | SF);
    EXPECT_EQ(s.MAC1, 0x900);
    EXPECT_EQ(s.MAC2, 0x200);
    EXPECT_EQ(s.MAC3, 0x180);
    EXPECT_EQ(s.RGB2, 0x00182090u);
}

TEST(GteColor, ColourDepthCueAndDepthCueLight) {
    // DCPL: a = (colour * IR) << 4 with IR0 = 0 keeps the multiplied colour.
    GTEState s = zero();
    s.RGBC[0] = 0x80;
    s.RGBC[1] = 0xFF;
    s.RGBC[2] = 0x10;
    s.IR1 = 0x1000;
    s.IR2 = 0x800;
    s.IR3 = 0x1000;
    s.RFC = 0x7FFF;
    gte_dpcl(&s, GTE_OP_DCPL | SF);
    EXPECT_EQ(s.MAC1, 0x800);  // 0x80 * 0x1000 * 16 >> 12
    EXPECT_EQ(s.MAC2, 0x7F8);
    EXPECT_EQ(s.MAC3, 0x100);
    EXPECT_EQ(s.RGB2, 0x00107F80u);
    // RFC << 12 - a = 0x7FFF000 - 0x800000 = 0x77FF000 -> 0x77FF fits.
    EXPECT_EQ(s.FLAG, 0u);

    // CDP: light colour first (BK + LCM * IR), then the same depth cue.
    GTEState c = zero();
    identity(c.LCM);
    c.RGBC[0] = c.RGBC[1] = c.RGBC[2] = 0x80;
    c.IR1 = 0x1000;
    c.IR2 = 0x2000;
    c.IR3 = 0;
    c.BBK = 0x100;
    gte_cdp(&c, GTE_OP_CDP | SF);
    EXPECT_EQ(c.MAC1, 0x800);
    EXPECT_EQ(c.MAC2, 0x1000);
    EXPECT_EQ(c.MAC3, 0x80);
    EXPECT_EQ(c.RGB2, 0x0008FF80u);
    EXPECT_EQ(c.FLAG, GTE_FLAG_COLOR_G);
}

TEST(GteColor, GeneralPurposeInterpolation) {
    GTEState s = zero();
    s.IR0 = 0x800;
    s.IR1 = 0x1000;
    s.IR2 = 0x200;
    s.IR3 = -0x100;
    s.RGBC[3] = 0x01;
    gte_gpf(&s, GTE_OP_GPF | SF);
    EXPECT_EQ(s.MAC1, 0x800);
    EXPECT_EQ(s.MAC2, 0x100);
    EXPECT_EQ(s.MAC3, -0x80);
    EXPECT_EQ(s.RGB2, 0x01001080u);
    EXPECT_EQ(s.FLAG, GTE_FLAG_COLOR_B);

    GTEState g = zero();
    g.MAC1 = 0x100;
    g.MAC2 = 0x200;
    g.MAC3 = 0x300;
    g.IR0 = 0x1000;
    g.IR1 = 0x10;
    g.IR2 = 0x20;
    g.IR3 = 0x30;
    gte_gpl(&g, GTE_OP_GPL | SF);
    EXPECT_EQ(g.MAC1, 0x110);
    EXPECT_EQ(g.MAC2, 0x220);
    EXPECT_EQ(g.MAC3, 0x330);
    EXPECT_EQ(g.RGB2, 0x00332211u);
    // Without sf the previous MAC is added unscaled, IR1 is now 0x110.
    gte_gpl(&g, GTE_OP_GPL);
    EXPECT_EQ(g.MAC1, 0x110 + 0x110 * 0x1000);
    EXPECT_EQ(g.IR1, 0x7FFF);
    EXPECT_TRUE(g.FLAG & GTE_FLAG_ERROR);
}

}  // namespace
