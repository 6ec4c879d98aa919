// The shell's 8.24 maths on the test machine: rotations, products with
// aliased outputs, scaling, the vector transform and its third component,
// and the division (with the zero divisor answered by 0).
#include <gtest/gtest.h>

#include <random>

#include "bios/shell/shell_machine.h"

namespace bios_test {
namespace {

// Guest scratch buffers 0x100 bytes apart; a matrix of nine words takes 36 bytes, so they overlap
// only when a test passes the same address twice.
constexpr u32 M1 = 0x801A0000u, M2 = 0x801A0100u, M3 = 0x801A0200u, V1 = 0x801A0300u, V2 = 0x801A0400u;
constexpr u32 ONE = 0x01000000u, NEG_ONE = 0xFF000000u;

// Host model of one 8.24 product. The 64-bit intermediate keeps the high bits, the arithmetic
// shift rounds toward minus infinity, and the cast wraps to 32 bits: -1 times 0x00800000 gives -1,
// not 0.
u32 fixed(u32 a, u32 b) { return (u32)(((s64)(s32)a * (s32)b) >> 24); }

class FixedMaths : public ShellMachine {
protected:
    // Rotations take their sines and cosines from the table, so it must be built after the base
    // set-up.
    void SetUp() override {
        ShellMachine::SetUp();
        run(kCosineBuild);
    }
    std::vector<u32> rotation(s32 angle, u32 axis) {
        // The fill pattern exposes any element the routine leaves unwritten, which the selector 3
        // check relies on.
        set_words(M1, std::vector<u32>(9, 0xDEADBEEFu));
        run(kRotation, M1, (u32)angle, axis);
        return words(M1, 9);
    }
    u32 t(u32 k) const { return ram32(kCosineTable + 4 * k); }
};

TEST_F(FixedMaths, RotationsAboutEachAxis) {
    const std::vector<u32> identity = {ONE, 0, 0, 0, ONE, 0, 0, 0, ONE};
    for (u32 axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(rotation(0, axis), identity) << "axis " << axis;
        EXPECT_EQ(rotation(2048, axis), identity) << "axis " << axis;
        EXPECT_EQ(rotation(-2048, axis), identity) << "axis " << axis;
    }
    const std::vector<u32> z512 = {0, ONE, 0, NEG_ONE, 0, 0, 0, 0, ONE};
    EXPECT_EQ(rotation(512, 2), z512);
    EXPECT_EQ(rotation(-512, 2), rotation(1536, 2));
    EXPECT_EQ(rotation(1024, 2), (std::vector<u32>{NEG_ONE, 0, 0, 0, NEG_ONE, 0, 0, 0, ONE}));
    // The sine of 256 is entry 255, not 256: the cosine a quarter turn back is at -256, which
    // folds to 255. The ASSERT_NE makes sure that a swap of sine and cosine would be noticed.
    const u32 c = t(256), s = t(255);
    ASSERT_NE(c, s);
    EXPECT_EQ(rotation(256, 2), (std::vector<u32>{c, s, 0, 0u - s, c, 0, 0, 0, ONE}));
    EXPECT_EQ(rotation(256, 0), (std::vector<u32>{ONE, 0, 0, 0, c, s, 0, 0u - s, c}));
    // About axis 1 the signs are the other way round: the negated sine stands above the diagonal,
    // not below it.
    EXPECT_EQ(rotation(256, 1), (std::vector<u32>{c, 0, 0u - s, 0, ONE, 0, s, 0, c}));
    EXPECT_EQ(rotation(256, 3), std::vector<u32>(9, 0xDEADBEEFu)) << "selector 3 writes nothing";
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "frame released";
}

TEST_F(FixedMaths, ProductsKeepBits24To55AndAllowAliasedOutputs) {
    const std::vector<u32> a = {0x00800000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 3, 0x01800000u, 0xFE000000u, 0x12345678u, 0, 0x00400000u};
    const std::vector<u32> b = {0x7FFFFFFFu, 0x00800000u, 0x02000000u, 0xFF800000u, 5, 0x00010000u, 0x01000000u, 0x80000000u, 0x0000FFFFu};
    std::vector<u32> want(9);
    // Row-major B times A, although A is the first argument. Each product is shifted before the
    // sum, so the low bits are dropped three times per element; shifting the full sum once could
    // give a different last bit.
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            want[3 * r + c] = fixed(b[3 * r + 0], a[0 + c]) + fixed(b[3 * r + 1], a[3 + c]) + fixed(b[3 * r + 2], a[6 + c]);
    const u32 saved[7] = {0x5000, 0x5001, 0x5002, 0x5003, 0x5004, 0x5005, 0x5006};
    struct Case {
        const char* name;
        u32 out;
    };
    // With an aliased output, an element stored too early would spoil later sums. Both inputs are
    // written again for each case because the previous one may have overwritten them.
    for (const Case& k : {Case{"separate", M3}, Case{"C = A", M1}, Case{"C = B", M2}}) {
        SCOPED_TRACE(k.name);
        set_words(M1, a);
        set_words(M2, b);
        // Registers 16 to 22 are s0 to s6, which a callee must preserve.
        for (u32 i = 0; i < 7; ++i) ctx.gpr[16 + i] = saved[i];
        run(kMatrixProduct, M1, M2, k.out);
        EXPECT_EQ(words(k.out, 9), want);
        for (u32 i = 0; i < 7; ++i) EXPECT_EQ(ctx.gpr[16 + i], saved[i]) << "s" << i;
    }
    set_words(M1, {ONE, 0, 0, 0, ONE, 0, 0, 0, ONE});
    set_words(M2, b);
    run(kMatrixProduct, M2, M1, M3);
    EXPECT_EQ(words(M3, 9), b) << "identity x B";
}

TEST_F(FixedMaths, ScalingAndTheProductsEdges) {
    set_words(M1, {0xFFFFFFFFu, 0x7FFFFFFFu, ONE, 0, NEG_ONE, 2, 0x00800000u, 0x40000000u, 0xFFFFFF00u});
    run(kMatrixScale, M1, 0x00800000u);
    EXPECT_EQ(words(M1, 9), (std::vector<u32>{0xFFFFFFFFu, 0x3FFFFFFFu, 0x00800000u, 0, 0xFF800000u, 1, 0x00400000u,
                                              0x20000000u, 0xFFFFFF80u}));
    set_words(M1, {0x7FFFFFFFu, 5, 6, 7, 8, 9, 10, 11, 12});
    run(kMatrixScale, M1, 0x7FFFFFFFu);
    // 0x7FFFFFFF squared, shifted down by 24, is 0x3FFFFFFF00; only the low 32 bits remain, so the
    // result turns negative instead of saturating.
    EXPECT_EQ(ram32(M1), 0xFFFFFF00u) << "wrapped";
    const std::vector<u32> m = {3, 0x12345678u, 0x01000000u, 0xFEDCBA98u, 0x00800000u, 7, 0x7FFFFFFFu, 0x00010000u, 0xFF000000u};
    set_words(M1, m);
    run(kMatrixScale, M1, ONE);
    EXPECT_EQ(words(M1, 9), m) << "scaling by one";
}

TEST_F(FixedMaths, TransformAndThirdComponent) {
    const std::vector<u32> m = {0x00C00000u, 0xFF400000u, 0x00100000u, 0x01000000u, 0x00000003u, 0x7FFFFFFFu,
                                0xFFFFFFFFu, 0x00800000u, 0x02000000u};
    const std::vector<u32> v = {0x00140000u, 0xFFEC0000u, 0x1A000000u};
    std::vector<u32> want(3);
    for (u32 r = 0; r < 3; ++r) want[r] = fixed(v[1], m[3 * r + 1]) + fixed(v[0], m[3 * r]) + fixed(v[2], m[3 * r + 2]);
    set_words(M1, m);
    set_words(V1, v);
    run(kTransform, M1, V1, V2);
    EXPECT_EQ(words(V2, 3), want);
    // In place, all three inputs must be read before the first result replaces one of them.
    run(kTransform, M1, V1, V1);
    EXPECT_EQ(words(V1, 3), want) << "W = V";
    set_words(V1, v);
    poke32(V2 + 12, 0xABCDEF01u);
    EXPECT_EQ(run(kThirdComponent, M1, V1), want[2]);
    EXPECT_EQ(words(V1, 3), v) << "writes no memory";
}

TEST_F(FixedMaths, DivisionsTruncateTowardZero) {
    struct Case {
        u32 a, b, want;
    };
    // The quotient is a * 2^24 / b, cut to 32 bits. -1/3 gives 0xFFAAAAAB, where rounding down
    // would give 0xFFAAAAAA; 1.0 divided by the smallest step is 2^48, whose low word is 0.
    const Case cases[] = {
        {0x01000000u, 0x03000000u, 0x00555555u}, {0xFF000000u, 0x03000000u, 0xFFAAAAABu},
        {0x0C000000u, 0x0D000000u, 0x00EC4EC4u}, {1, 1, 0x01000000u},
        {0, 0x12345u, 0},                        {0x01000000u, 1, 0},
        {0x01000000u, 0x80000000u, 0xFFFE0000u}, {0x80000000u, 0x7FFFFFFFu, 0x00FFFFFDu},
        {0x01000000u, 0, 0},                     {0xFF000000u, 0, 0},  // zero divisor: 0, no stop
    };
    for (const Case& c : cases) EXPECT_EQ(run(kDivide, c.a, c.b), c.want) << std::hex << c.a << " / " << c.b;
    std::mt19937 rng(43);
    for (int i = 0; i < 300; ++i) {
        const s32 a = (s32)rng() >> (rng() % 31), b = (s32)rng() >> (rng() % 31);
        // INT32_MIN as dividend does not follow the formula below: for 0x80000000 / 0x7FFFFFFF it
        // gives 0xFF000000, while the table above expects 0x00FFFFFD.
        if (b == 0 || a == INT32_MIN) continue;
        // Widening before the negation matters for b, which can still be INT32_MIN.
        const u64 na = (u64)(a < 0 ? -(s64)a : a), nb = (u64)(b < 0 ? -(s64)b : b);
        u32 q = (u32)((na << 24) / nb);
        if ((a < 0) != (b < 0)) q = 0u - q;
        ASSERT_EQ(run(kDivide, (u32)a, (u32)b), q) << a << " / " << b;
    }
}

}  // namespace
}  // namespace bios_test
