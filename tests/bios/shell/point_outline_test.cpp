// The point-set outline: orientation test, the sort around the pivot and the
// outline routine on point sets in whole units (x 2^17), the bounds of its
// output area included.
#include <gtest/gtest.h>

#include <utility>

#include "bios/shell/shell_machine.h"

namespace bios_test {
namespace {

// Eight records of 8 bytes fill the 64 bytes up to the output area. The 64 bytes before P and
// those from P + 128 on serve as guards.
constexpr u32 P = 0x801A0040u;  // the point set; its output area from P + 64
// The 17 low bits are the fraction, so whole units from -16384 to 16383 fit in a word.
constexpr u32 UNIT = 1u << 17;

using Pt = std::pair<s32, s32>;

class Outline : public ShellMachine {
protected:
    // Negative coordinates become u32 before the multiplication and wrap to the right two's
    // complement word: -3 gives 0xFFFA0000.
    void put(u32 a, const std::vector<Pt>& pts) {
        for (size_t i = 0; i < pts.size(); ++i) {
            poke32(a + 8 * (u32)i, (u32)pts[i].first * UNIT);
            poke32(a + 8 * (u32)i + 4, (u32)pts[i].second * UNIT);
        }
    }
    // The signed shift drops the fraction and keeps the sign, undoing put() for whole units.
    std::vector<Pt> get(u32 a, u32 n) const {
        std::vector<Pt> out;
        for (u32 i = 0; i < n; ++i) out.push_back({(s32)ram32(a + 8 * i) >> 17, (s32)ram32(a + 8 * i + 4) >> 17});
        return out;
    }
    // Four registers carry a and b. The third point goes on the stack at 16 above the stack
    // pointer 0x801FFF00, where the MIPS calling convention puts the fifth argument.
    u32 orientation(Pt a, Pt b, Pt c) {
        set_words(0x801FFF10u, {(u32)c.first * UNIT, (u32)c.second * UNIT});
        return run(kOrientation, (u32)a.first * UNIT, (u32)a.second * UNIT, (u32)b.first * UNIT, (u32)b.second * UNIT);
    }
    // Fills 0x801A0000..0x801A0100 with a pattern, then the points.
    void fresh(const std::vector<Pt>& pts) {
        // Each word depends on its own address, so a word copied from elsewhere in the area is
        // noticed as well as an overwritten one.
        for (u32 a = 0x801A0000u; a < 0x801A0100u; a += 4) poke32(a, 0xC0DE0000u + a);
        put(P, pts);
    }
};

TEST_F(Outline, OrientationOfThreePoints) {
    EXPECT_EQ(orientation({0, 0}, {1, 0}, {1, 1}), 0xFFFFFFFFu);
    EXPECT_EQ(orientation({0, 0}, {1, 0}, {1, -1}), 1u);
    EXPECT_EQ(orientation({0, 0}, {1, 1}, {2, 2}), 0u);
    // Fraction bits do not count: 1.99 units is 1.
    set_words(0x801FFF10u, {UNIT + UNIT - 1, 2 * UNIT - 1});
    // The second and third points both truncate to (1, 1), which gives 0; with fractions counted,
    // the three points would not be on one line.
    EXPECT_EQ(run(kOrientation, 0, 0, UNIT + 5, UNIT + 9), 0u);
}

TEST_F(Outline, SortOrdersAroundThePivotNearestFirstOnARay) {
    constexpr u32 C = 0x801A0000u;
    put(C, {{0, 0}});
    // The outline routine normally sets this word; the sort is called directly here, so the test
    // must supply the pivot's address.
    poke32(kOutlinePivot, C);
    put(P, {{-3, 2}, {3, 2}, {0, 1}, {0, 5}, {5, 0}});
    run(kSort, P, 5);
    EXPECT_EQ(get(P, 5), (std::vector<Pt>{{5, 0}, {3, 2}, {0, 1}, {0, 5}, {-3, 2}}));
    put(P, {{3, 3}, {1, 1}, {2, 2}, {4, 0}});
    run(kSort, P, 4);
    EXPECT_EQ(get(P, 4), (std::vector<Pt>{{4, 0}, {1, 1}, {2, 2}, {3, 3}}));
    // Two records at one integer position compare -1 both ways.
    put(P, {{2, 2}, {2, 2}});
    EXPECT_EQ(run(kCompare, P, P + 8), 0xFFFFFFFFu);
    EXPECT_EQ(run(kCompare, P + 8, P), 0xFFFFFFFFu);
    // The same address twice gives 0, which equal coordinates in two separate records do not.
    EXPECT_EQ(run(kCompare, P, P), 0u);
}

TEST_F(Outline, CornersOfSquaresAndTriangles) {
    struct Case {
        const char* name;
        std::vector<Pt> in;
        std::vector<Pt> corners;
    };
    // Corners are expected counter-clockwise from the pivot, the lowest point. Points inside or
    // along an edge drop out: the square loses (5, 5), (3, 7), (5, 0) and (0, 5).
    const Case cases[] = {
        {"square with edge and inner points",
         {{10, 10}, {0, 0}, {10, 0}, {0, 10}, {5, 5}, {5, 0}, {3, 7}, {0, 5}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"triangle", {{0, 4}, {4, 0}, {0, 0}}, {{0, 0}, {4, 0}, {0, 4}}},
        {"pivot ties: smaller x wins", {{3, 0}, {1, 0}, {2, 3}}, {{1, 0}, {3, 0}, {2, 3}}},
        {"negative coordinates", {{-5, -5}, {5, -5}, {0, 5}, {0, 0}, {-1, 1}}, {{-5, -5}, {5, -5}, {0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c.in);
        const u32 n = (u32)c.in.size();
        EXPECT_EQ(run(kOutline, P, n), (u32)c.corners.size());
        EXPECT_EQ(get(P + 64, (u32)c.corners.size()), c.corners);
        // The pivot ends up in the first record even where the input has it elsewhere, as in the
        // square: the set is reordered in place.
        EXPECT_EQ(ram32(kOutlinePivot), P);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        for (u32 a = 0x801A0000u; a < P; a += 4) EXPECT_EQ(ram32(a), 0xC0DE0000u + a) << "before the set";
        // Empty for the square, whose eight points fill the input area; the triangle leaves P + 24
        // to P + 64 to check.
        for (u32 a = P + 8 * n; a < P + 64; a += 4) EXPECT_EQ(ram32(a), 0xC0DE0000u + a) << "input area tail";
        for (u32 a = P + 64 + 8 * (u32)c.corners.size(); a < 0x801A0100u; a += 4)
            EXPECT_EQ(ram32(a), 0xC0DE0000u + a) << "behind the corners";
    }
}

TEST_F(Outline, SmallOrDegenerateSetsLeaveTheOutputUntouched) {
    struct Case {
        const char* name;
        std::vector<Pt> in;
        u32 want;
    };
    // Fewer than three corners make no outline: the result is then 1 or 2 and nothing is written
    // to the output area.
    const Case cases[] = {
        {"one point", {{4, 4}}, 1},
        {"two points", {{4, 4}, {1, 9}}, 2},
        {"eight equal points", std::vector<Pt>(8, {3, 3}), 2},
        {"eight collinear points", {{7, 7}, {1, 1}, {3, 3}, {0, 0}, {5, 5}, {2, 2}, {6, 6}, {4, 4}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c.in);
        EXPECT_EQ(run(kOutline, P, (u32)c.in.size()), c.want);
        for (u32 a = P + 64; a < 0x801A0100u; a += 4) EXPECT_EQ(ram32(a), 0xC0DE0000u + a);
    }
}

// Counts above 8 would run the output area into the points: 0, nothing written.
TEST_F(Outline, ACountAboveEightReturnsZeroAndWritesNothing) {
    // 0x80000000 would be negative in a signed comparison, and 0 is the empty set.
    for (u32 n : {9u, 100u, 0x80000000u, 0u}) {
        fresh({{10, 10}, {0, 0}, {10, 0}, {0, 10}, {5, 5}, {5, 0}, {3, 7}, {0, 5}});
        // A marker that must survive, showing that the refusal comes before a pivot is stored.
        poke32(kOutlinePivot, 0x1234u);
        EXPECT_EQ(run(kOutline, P, n), 0u) << n;
        for (u32 a = 0x801A0000u; a < 0x801A0100u; a += 4)
            if (a < P || a >= P + 64) {
                EXPECT_EQ(ram32(a), 0xC0DE0000u + a) << n;
            }
        EXPECT_EQ(ram32(kOutlinePivot), 0x1234u) << n;
    }
}

// A pivot picked by fraction bits that is not the lowest point in integer
// coordinates: the scan never pops below two records, so everything it
// writes stays inside the 64-byte output area.
TEST_F(Outline, APivotChosenByFractionBitsStaysInsideTheOutputArea) {
    // In the first set, (10 * UNIT + 1, 0) has the lowest raw y, yet (0, 1) lies on the same
    // integer row with a smaller x. In the second, the raw y of 1 wins although a point at x = -2
    // shares its integer row.
    const std::vector<std::vector<std::pair<u32, u32>>> sets = {
        {{10 * UNIT + 1, 0}, {0, 1}, {5 * UNIT, 10 * UNIT}, {2 * UNIT, 3 * UNIT}, {8 * UNIT, 1 * UNIT + 3},
         {0xFFFE0000u, 6 * UNIT}, {7 * UNIT, 9 * UNIT}, {UNIT, 1}},
        {{3 * UNIT + 7, 5}, {0, UNIT - 1}, {4 * UNIT, 0x3FFFFu}, {0xFFFC0000u, 9}, {UNIT, 2 * UNIT},
         {2 * UNIT, 0xFFFFFu}, {0x5FFFFu, 1}, {0, 8}},
    };
    for (const auto& s : sets) {
        for (u32 a = 0x801A0000u; a < 0x801A0100u; a += 4) poke32(a, 0xC0DE0000u + a);
        // Written raw, since put() can only place whole units.
        for (size_t i = 0; i < s.size(); ++i) set_words(P + 8 * (u32)i, {s[i].first, s[i].second});
        const u32 got = run(kOutline, P, 8);
        // The corners themselves are not fixed here, only that they fit: eight records end at P +
        // 128.
        EXPECT_LE(got, 8u);
        for (u32 a = 0x801A0000u; a < P; a += 4) EXPECT_EQ(ram32(a), 0xC0DE0000u + a);
        for (u32 a = P + 128; a < 0x801A0100u; a += 4) EXPECT_EQ(ram32(a), 0xC0DE0000u + a);
    }
}

}  // namespace
}  // namespace bios_test
