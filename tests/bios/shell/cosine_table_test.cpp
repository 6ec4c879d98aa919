// The shell's cosine table as its builder leaves it in guest RAM, and the
// lookup's folding of an angle onto it.
#include <gtest/gtest.h>

#include <cmath>

#include "bios/shell/shell_machine.h"

namespace bios_test {
namespace {

// Both helpers see the same guest table of 512 signed 8.24 words: entry reads it straight from
// RAM, while lookup runs the guest routine, so one can check the other once kCosineBuild has run.
class CosineTable : public ShellMachine {
protected:
    u32 entry(u32 k) const { return ram32(kCosineTable + 4 * k); }
    u32 lookup(u32 angle) { return run(kCosineLookup, angle); }
};

TEST_F(CosineTable, TheBuilderFillsAFallingQuarterTurnWithinTheBound) {
    EXPECT_EQ(entry(0), 0u) << "zero-initialised before the builder runs";
    run(kCosineBuild);
    EXPECT_EQ(entry(0), 0x01000000u);
    EXPECT_EQ(entry(1), 0x00FFFFB1u);
    EXPECT_EQ(entry(511), 0u);
    for (u32 k = 1; k <= 510; ++k) {
        EXPECT_LT((s32)entry(k), (s32)entry(k - 1)) << "k " << k;
        EXPECT_GT((s32)entry(k), 0) << "k " << k;
    }
    double worst = 0;
    for (u32 k = 0; k < 512; ++k) {
        // 512 entries span the quarter turn in 511 steps, so entry 0 is exactly 1.0 and entry 511
        // exactly 0; a divisor of 512 would shift the whole curve.
        const double want = std::cos(k * M_PI / 2.0 / 511.0);
        worst = std::max(worst, std::fabs((s32)entry(k) / 16777216.0 - want));
    }
    EXPECT_LT(worst, 0.00035);
    EXPECT_EQ(ram32(kCosineTable + 0x800), 0u) << "nothing past the table";
}

TEST_F(CosineTable, TheLookupFoldsEveryAngleOntoTheTable) {
    EXPECT_EQ(lookup(300), 0u) << "before the builder every lookup is 0";
    run(kCosineBuild);
    struct Case {
        s32 angle;
        u32 want;
    };
    const Case cases[] = {
        {0, 0x01000000u},    {2047, 0x01000000u}, {2048, 0x01000000u}, {-1, 0x01000000u},
        {512, 0},            {511, 0},            {1535, 0},           {1536, 0},
        {1023, 0xFF000000u}, {1024, 0xFF000000u}, {256, entry(256)},   {768, 0u - entry(255)},
        {0x12345, 0},  // filled below
    };
    for (const Case& c : cases) {
        // 0x12345 is 0x12000 + 0x345, and 0x12000 is a multiple of the 2048-step turn, so both
        // must fold alike.
        const u32 want = c.angle == 0x12345 ? lookup(0x345) : c.want;
        EXPECT_EQ(lookup((u32)c.angle), want) << "angle " << c.angle;
    }
    // Angles 0 to 511 read the table directly, 1023 - q negates them, and 2047 - q mirrors that
    // half turn onto the other: 768 gives -entry(255).
    for (u32 q = 0; q < 2048; ++q) {
        const u32 v = lookup(q);
        ASSERT_EQ(lookup(2047 - q), v) << q;
        if (q < 512) {
            ASSERT_EQ(v, entry(q)) << q;
            ASSERT_EQ(lookup(1023 - q), 0u - v) << q;
        }
    }
    // 0u - a wraps to 2^32 - a, which folds to 2048 - a and mirrors to a - 1; hence -1 reads entry
    // 0.
    for (u32 a = 1; a <= 512; ++a) ASSERT_EQ(lookup(0u - a), lookup(a - 1)) << a;
}

// The rotation builder keeps its angle and axis in a1 and a2 across its two
// lookups: the lookup writes only v0 and v1.
TEST_F(CosineTable, TheLookupWritesOnlyV0AndV1) {
    run(kCosineBuild);
    // A distinct value in each register makes any stray write show up.
    for (u32 r = 1; r < 32; ++r) ctx.gpr[r] = 0x1000u + r;
    ctx.gpr[29] = 0x801FFF00u;
    ctx.gpr[4] = 700;
    const CPUState before = ctx;
    call(kCosineLookup);
    for (u32 r = 1; r < 32; ++r)
        if (r != 2 && r != 3 && r != 31) {
            EXPECT_EQ(ctx.gpr[r], before.gpr[r]) << "register " << r;
        }
}

}  // namespace
}  // namespace bios_test
