// The geometry maths on the real core and GTE over the stand-in tables: sine
// and cosine, the geometry start-up and the two roots, vector normalisation,
// orthonormalisation and column scaling, screen set-up and rotation matrices,
// and the angle of a vector. Expected values take T from the stand-in tables;
// sweeps compare with the real functions the tables stand for. Routines with
// branches or calls are also left at every block end and resumed.
#include <cmath>
#include <sstream>

#include "harness/game_machine.h"
#include "runtime/gte/gte.h"

namespace game_test {
namespace {

// Calls each geometry routine at its guest address and compares registers, memory and GTE state
// with values built from the game's lookup tables or from floating-point maths. Exact cases pin
// down quadrant folding, truncation, wrapping and extreme inputs; sweeps then bound the error
// against the real functions. Angles count 4096 to a turn, and 4096 also stands for 1.0 in
// matrices and unit vectors. The two records P and Q serve as input and output, and several tests
// pass the same one twice to check that a routine can overwrite its own input. Resetting the
// machine undoes the GTE enable bit, so set-ups that need it set it again.
constexpr u32 kSine = 0x8002DEA8u, kCosine = 0x8002DF78u, kStart = 0x8002E020u, kPatch = 0x8002E968u;
constexpr u32 kSqrt = 0x8002E0A8u, kSplit = 0x8002E138u;
constexpr u32 kLongShort = 0x8002E1C4u, kLongLong = 0x8002E1D8u, kLongLongT0 = 0x8002E1DCu, kShortShort = 0x8002E208u;
constexpr u32 kOrtho = 0x8002E2F8u, kScale = 0x8002E3E8u;
constexpr u32 kOffset = 0x8002E528u, kDistance = 0x8002E548u, kRotation = 0x8002E558u, kAtan = 0x8002E7E8u;
constexpr u32 P = 0x80100000u, Q = 0x80100100u;
constexpr double kPi = 3.14159265358979323846;

class Geometry : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        // Bit 30 of the status register enables coprocessor 2; without it a GTE instruction raises
        // an exception.
        ctx.cop0[12] |= 0x40000000u;  // the GTE usable, as after the start-up
    }
    // Joins two little-endian bytes and sign-extends them, as the table entries and matrix
    // elements are signed.
    s32 half(u32 a) const { return (s16)(u16)(ram8(a) | ram8(a + 1) << 8); }
    // One quarter of a wave, index 0 to 1024 inclusive; the other three quarters come from
    // mirroring and negating.
    s32 T(u32 i) const { return half(0x800743F0u + 2 * i); }      // quarter_sine_table
    // Both root tables start at a mantissa of 64. The argument is scaled by a power of four into
    // 64 to 255, and 64 is taken off for the index. For 25 the scale is 4 * 4, the mantissa 25 *
    // 64 / 16 = 100 and the index 36.
    s32 sq(u32 k) const { return half(0x80074C10u + 2 * k); }     // sqrt_table
    s32 inv(u32 k) const { return half(0x80074DA4u + 2 * k); }    // inv_sqrt_table
    // Holds the angle for a ratio of index / 1024, so the last entry, 1024, is an eighth of a
    // turn, or 512.
    s32 atan_t(u32 i) const { return half(0x80078F30u + 2 * i); } // atan_table
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    std::vector<s32> halves(u32 a, u32 n) const {
        std::vector<s32> v;
        for (u32 i = 0; i < n; ++i) v.push_back(half(a + 2 * i));
        return v;
    }
    std::string regs() const {
        std::ostringstream s;
        s << std::hex << "v0=" << ctx.gpr[2] << " v1=" << ctx.gpr[3] << " a0=" << ctx.gpr[4] << " a1=" << ctx.gpr[5]
          << " a2=" << ctx.gpr[6] << " a3=" << ctx.gpr[7] << " t0=" << ctx.gpr[8] << " t1=" << ctx.gpr[9]
          << " t2=" << ctx.gpr[10] << " sp=" << ctx.gpr[29] << " mem=";
        // The first 24 bytes of both records go in with the registers, so a wrong store after a
        // resume shows even if the return value is right.
        for (u8 b : bytes_at(P, 24)) s << (int)b << ",";
        for (u8 b : bytes_at(Q, 24)) s << (int)b << ",";
        return s.str();
    }
};

TEST_F(Geometry, SineAndCosineCases) {
    struct Case {
        u32 entry;
        s32 angle, expected;
    };
    // 1025 mirrors to T(1023), and 3073 is the same point half a turn on, so negated. The cosine
    // of 1500 is -T(1500 - 1024) = -T(476). INT32_MIN has no positive counterpart, yet as a
    // multiple of 4096 it still has to come out as angle 0.
    const Case cases[] = {
        {kSine, 0, T(0)},          {kSine, 1024, T(1024)},  {kSine, 2048, T(0)},       {kSine, 3072, -T(1024)},
        {kSine, 4096, T(0)},       {kSine, 1025, T(1023)},  {kSine, 3073, -T(1023)},   {kSine, 4095, -T(1)},
        {kSine, -1024, -T(1024)},  {kSine, -2048, -T(0)},   {kSine, -4096, -T(0)},     {kSine, -1, -T(1)},
        {kSine, INT32_MIN, -T(0)}, {kSine, 4196, T(100)},   {kSine, -4196, -T(100)},   {kSine, 100, T(100)},
        {kCosine, 0, T(1024)},     {kCosine, 1024, T(0)},   {kCosine, 2048, -T(1024)}, {kCosine, 3072, -T(0)},
        {kCosine, 4095, T(1023)},  {kCosine, INT32_MIN, T(1024)}, {kCosine, 1500, -T(476)}, {kCosine, 2500, -T(572)},
    };
    EXPECT_EQ(T(1024), 4096);
    EXPECT_EQ(T(0), 0);
    for (const Case& c : cases) {
        EXPECT_EQ((s32)run(c.entry, {(u32)c.angle}), c.expected)
            << (c.entry == kSine ? "sine " : "cosine ") << c.angle;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
    // The range runs more than two turns each way, and a step of 7 shares no factor with 4096, so
    // successive turns sample different table entries.
    for (s32 a = -9000; a <= 9000; a += 7) {
        const double r = 2 * kPi * a / 4096;
        EXPECT_NEAR((s32)run(kSine, {(u32)a}), 4096 * std::sin(r), 1.0) << "sine " << a;
        const s32 c = (s32)run(kCosine, {(u32)a});
        EXPECT_NEAR(c, 4096 * std::cos(r), 1.0) << "cosine " << a;
        // Cosine is even, so the negated angle has to give the identical integer and not just a
        // close one.
        EXPECT_EQ((s32)run(kCosine, {(u32)-a}), c) << "cosine of " << -a;
    }
    // Zero, mirrored, negated, negative, wrapped and extreme angles, to take the routine through
    // its different branches.
    for (s32 a : {0, 1025, 3073, -1, -4196, INT32_MIN})
        every_block_end("sine " + std::to_string(a), [&] { reset_game(); }, [&] { run(kSine, {(u32)a}); },
                        [&] { return regs(); });
    for (s32 a : {0, 1500, 2500, 3500, -1})
        every_block_end("cosine " + std::to_string(a), [&] { reset_game(); }, [&] { run(kCosine, {(u32)a}); },
                        [&] { return regs(); });
}

TEST_F(Geometry, StartUpSetsTheGteDefaults) {
    auto setup = [&] {
        reset_game();
        // The routine called by the start-up is replaced by an empty one, so the registers seen
        // afterwards are the start-up's own work.
        play(kPatch, [](GameMachine&) {});
        // The GTE begins disabled here, unlike in the other tests, since enabling it is part of
        // what is checked.
        ctx.cop0[12] = 0x00000401u;
        poke32(0x80074C00u, 0xDEADBEEFu);
        // Each register the checks read is given a wrong value first; a default of 0, as for the
        // two screen offsets, would otherwise pass without being written.
        for (u32 r : {24u, 25u, 26u, 27u, 28u, 29u, 30u}) gte_write_ctrl(&ctx, r, 0x7777u);
    };
    auto go = [&] { run(kStart); };
    setup();
    go();
    EXPECT_EQ(ctx.cop0[12], 0x40000401u) << "only bit 30 added";
    // Registers 29 and 30 scale the average depth of three and four vertices. 341 is about 4096 /
    // 12 and 256 is 4096 / 16, so both averages come out as a quarter of the mean depth.
    EXPECT_EQ(gte_read_ctrl(&ctx, 29), 341u);
    EXPECT_EQ(gte_read_ctrl(&ctx, 30), 256u);
    EXPECT_EQ(gte_read_ctrl(&ctx, 26), 1000u);
    EXPECT_EQ(gte_read_ctrl(&ctx, 27), (u32)-4194);
    EXPECT_EQ(gte_read_ctrl(&ctx, 28), 0x01400000u);
    EXPECT_EQ(gte_read_ctrl(&ctx, 24), 0u);
    EXPECT_EQ(gte_read_ctrl(&ctx, 25), 0u);
    EXPECT_EQ(ram32(0x80074C00u), 0u) << "the start-up's return address (the harness calls with ra 0)";
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].callee, kPatch);
    every_block_end("start-up", setup, go, [&] {
        std::ostringstream s;
        s << std::hex << ctx.cop0[12] << " " << calls.size();
        for (u32 r = 24; r <= 30; ++r) s << " " << gte_read_ctrl(&ctx, r);
        return s.str();
    });
}

TEST_F(Geometry, SquareRootAndSplitForm) {
    struct Root {
        u32 x, expected;
    };
    // Zero and all arguments with bit 31 set give 0. The others are a table entry shifted left by
    // half the scaling exponent and then right by 12: 4 is 1 scaled by one power of four, so it
    // uses sq(0) << 1. 0x7FFFFFFF truncates to mantissa 127, hence entry 63 with a shift of 15.
    const Root roots[] = {
        {0, 0},
        {0xFFFFFFFFu, 0},
        {(u32)-5, 0},
        {0x80000000u, 0},
        {1, (u32)sq(0) >> 12},
        {2, (u32)sq(64) >> 12},
        {3, (u32)sq(128) >> 12},
        {4, ((u32)sq(0) << 1) >> 12},
        {1u << 24, (u32)sq(0)},
        {0x7FFFFFFFu, ((u32)sq(63) << 15) >> 12},
    };
    for (const Root& r : roots) {
        EXPECT_EQ(run(kSqrt, {r.x}), r.expected) << "root of " << r.x;
        every_block_end("root of " + std::to_string(r.x), [&] { reset_game(); }, [&] { run(kSqrt, {r.x}); },
                        [&] { return regs(); });
    }
    // For 25 the entry stands for 1.25, and two doublings make it 5. For 1 << 30 the entry is 1.0
    // and the shift 15, giving 32768.
    EXPECT_EQ(run(kSqrt, {25}), 5u);
    EXPECT_EQ(run(kSqrt, {1u << 30}), 32768u);
    // The step grows with x, so each size of argument gets a few samples. Cutting the argument to
    // its leading bits makes the error proportional to the root, hence r / 64, plus one for the
    // final truncation.
    for (u32 x = 1; x < 0x7FFFFFF0u; x += x / 3 + 1) {
        const double r = std::sqrt((double)x);
        EXPECT_NEAR((double)run(kSqrt, {x}), r, r / 64 + 1) << "root of " << x;
    }

    struct Split {
        u32 x, a1, a2, v0, entry, shift;  // words expected at P (entry) and Q (shift)
    };
    // The split form leaves the reciprocal root as a table entry and a right shift. For 25 these
    // are 3276 and 2: 3276 / 4096 / 4 is about 0.2, or 1 / 5. For zero or negative input it
    // returns -1 and leaves both words alone, which the planted markers show.
    const Split splits[] = {
        {0, P, Q, (u32)-1, 0x11111111u, 0x22222222u},
        {0xFFFFFFFFu, P, Q, (u32)-1, 0x11111111u, 0x22222222u},
        {(u32)-7, P, Q, (u32)-1, 0x11111111u, 0x22222222u},
        {1, P, Q, 1, (u32)inv(0), 0},
        {1u << 30, P, Q, 1, (u32)inv(0), 15},
        {25, P, Q, 1, (u32)inv(36), 2},
        {1, P, P, 1, (u32)inv(0), (u32)inv(0)},  // one word: the entry is stored last
    };
    for (const Split& c : splits) {
        auto setup = [&] {
            reset_game();
            poke32(P, 0x11111111u);
            poke32(Q, 0x22222222u);
        };
        auto go = [&] { run(kSplit, {c.x, c.a1, c.a2}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << "split form of " << c.x;
        EXPECT_EQ(ram32(P), c.entry) << "split form of " << c.x;
        if (c.a1 != c.a2) {
            EXPECT_EQ(ram32(Q), c.shift) << "split form of " << c.x;
        }
        every_block_end("split form of " + std::to_string(c.x), setup, go, [&] { return regs(); });
    }
}

TEST_F(Geometry, VectorNormalisation) {
    // These two entries anchor the numbers below: 1.0 for a mantissa of 64, and 4096 / 1.25 cut
    // down to 3276 for a mantissa of 100.
    EXPECT_EQ(inv(0), 4096);
    EXPECT_EQ(inv(36), 3276);
    struct Case {
        const char* what;
        u32 entry;
        std::vector<u32> in;  // words (long input) or halfwords (short input)
        u32 t0;               // t0 at entry (the alternate entry's first component)
        std::vector<s32> out; // components written
        u32 v0;
    };
    const s32 T0 = inv(0), T36 = inv(36);
    // Each component is multiplied by the entry for the squared length and shifted right. For (3,
    // 4, 0) the squared length is 25, the entry 3276 and the shift 2, so 3 * 3276 >> 2 = 2457 and
    // 4 * 3276 >> 2 = 3276. The squared length is also the return value. Long inputs count by
    // their low 16 bits: 65541 is 0x10005 and acts as 5, -65536 acts as 0. The zero vector stays
    // zero instead of dividing.
    const Case cases[] = {
        {"zero vector", kShortShort, {0, 0, 0}, 0, {0, 0, 0}, 0},
        {"(4096, 0, 0)", kShortShort, {4096, 0, 0}, 0, {T0, 0, 0}, 16777216},
        {"(1, 0, 0)", kShortShort, {1, 0, 0}, 0, {T0, 0, 0}, 1},
        {"(3, 4, 0)", kShortShort, {3, 4, 0}, 0, {(3 * T36) >> 2, (4 * T36) >> 2, 0}, 25},
        {"(-4096, 0, 0)", kShortShort, {(u32)-4096, 0, 0}, 0, {-T0, 0, 0}, 16777216},
        {"(0, 0, -3)", kShortShort, {0, 0, (u32)-3}, 0, {0, 0, (-3 * inv(80)) >> 1}, 9},
        {"long to short: 65541 acts as 5", kLongShort, {65541, 0, 0}, 0, {(5 * T36) >> 2, 0, 0}, 25},
        {"long to short: -65536 acts as 0", kLongShort, {(u32)-65536, 3, 4}, 0, {0, 2457, 3276}, 25},
        {"long to long: 65541 acts as 5", kLongLong, {65541, 0, 0}, 0, {(5 * T36) >> 2, 0, 0}, 25},
        {"long to long: (-4096, 0, 0)", kLongLong, {(u32)-4096, 0, 0}, 0, {-T0, 0, 0}, 16777216},
        {"alternate entry takes t0", kLongLongT0, {0x12345, 4, 0}, 3, {2457, 3276, 0}, 25},
    };
    for (const Case& c : cases) {
        // The names give input first and output second: all entries but the short-to-short one
        // read words, and the two long-to-long ones write words.
        const bool long_in = c.entry != kShortShort, long_out = c.entry == kLongLong || c.entry == kLongLongT0;
        auto setup = [&] {
            reset_game();
            ctx.cop0[12] |= 0x40000000u;
            // Four words are marked although a vector has three components, so a store past the
            // end is noticed.
            for (u32 i = 0; i < 4; ++i) poke32(P + 4 * i, 0xA5A5A5A5u), poke32(Q + 4 * i, 0x5A5A5A5Au);
            for (u32 i = 0; i < 3; ++i) {
                if (long_in)
                    poke32(P + 4 * i, c.in[i]);
                else
                    poke16(P + 2 * i, c.in[i]);
            }
            ctx.gpr[8] = c.t0;
        };
        auto go = [&] {
            // The alternate entry lies one instruction after the long-to-long one and takes its
            // first component from t0. The record holds 0x12345 there, so a result based on 3
            // proves that the word is not used.
            ctx.gpr[8] = c.t0;
            run(c.entry, {P, Q});
        };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << c.what;
        for (u32 i = 0; i < 3; ++i) {
            if (long_out)
                EXPECT_EQ((s32)ram32(Q + 4 * i), c.out[i]) << c.what << " component " << i;
            else
                EXPECT_EQ(half(Q + 2 * i), c.out[i]) << c.what << " component " << i;
        }
        // The fourth slot of the output has to survive, because callers may keep something else
        // behind the three components.
        if (long_out)
            EXPECT_EQ(ram32(Q + 12), 0x5A5A5A5Au) << c.what << ": the word at 12 is not written";
        else
            EXPECT_EQ(ram32(Q + 4) >> 16, 0x5A5Au) << c.what << ": the halfword at 6 is not written";
        every_block_end(c.what, setup, go, [&] { return regs(); });
    }
    // Input and output the same record.
    poke16(P, 3), poke16(P + 2, 4), poke16(P + 4, 0);
    // The output is the (3, 4, 0) result from the table above, so no component may be overwritten
    // before it has been read.
    run(kShortShort, {P, P});
    EXPECT_EQ(halves(P, 3), (std::vector<s32>{2457, 3276, 0}));
    // Unit length over a sweep of directions.
    for (s32 x = -20000; x <= 20000; x += 3331)
        for (s32 y = -20000; y <= 20000; y += 4447) {
            // The fixed z of 1000 keeps the vector from being zero; its square is the 1e6 in the
            // length below. The squared lengths stay near 8e8 at most, well inside a signed word,
            // where a negative sum would count as having no root.
            poke16(P, (u32)x), poke16(P + 2, (u32)y), poke16(P + 4, 1000);
            run(kShortShort, {P, Q});
            const double n = std::sqrt((double)x * x + (double)y * y + 1e6);
            // The table's coarse mantissa makes the error grow with the component, so the margin
            // is a 64th of the exact value plus two for truncation.
            EXPECT_NEAR(half(Q), 4096 * x / n, 4096 * std::abs(x) / n / 64 + 2) << x << "," << y;
            EXPECT_NEAR(half(Q + 2), 4096 * y / n, 4096 * std::abs(y) / n / 64 + 2) << x << "," << y;
        }
}

TEST_F(Geometry, OrthonormaliserAndColumnScaling) {
    struct Case {
        const char* what;
        std::vector<s32> src;  // nine elements
        bool in_place;
        std::vector<s32> out;
        u32 v0;
    };
    const s32 T0 = inv(0);
    // Row 1 keeps its direction, row 0 loses the part that leans on it, and row 2 is rebuilt as
    // the cross product of the two. The third row of the source therefore has no influence: 123,
    // -456, 789 becomes 0, 0, 1.0. Swapping the first two axes turns the rebuilt row over, hence
    // -T0. The return value 16777216 is 4096 squared.
    const Case cases[] = {
        {"identity", {4096, 0, 0, 0, 4096, 0, 123, -456, 789}, false, {T0, 0, 0, 0, T0, 0, 0, 0, T0}, 16777216},
        {"row 0 leaning on row 1", {4096, 1000, 0, 0, 4096, 0, 0, 0, 0}, false,
         {T0, 0, 0, 0, T0, 0, 0, 0, T0}, 16777216},
        {"in place", {0, 4096, 0, 4096, 0, 0, 9, 9, 9}, true, {0, T0, 0, T0, 0, 0, 0, 0, -T0}, 16777216},
    };
    for (const Case& c : cases) {
        const u32 dst = c.in_place ? P : Q;
        auto setup = [&] {
            reset_game();
            ctx.cop0[12] |= 0x40000000u;
            for (u32 i = 0; i < 9; ++i) poke16(P + 2 * i, (u32)c.src[i]);
            poke16(P + 18, 0xBEEF);
            if (!c.in_place) poke16(Q + 18, 0xBEEF);
            // Control registers 0, 2 and 4 contain the rotation diagonal, which the GTE's outer
            // product uses as one of its vectors. Whatever the caller had loaded there has to come
            // back unchanged.
            gte_write_ctrl(&ctx, 0, 0x11112222u);
            gte_write_ctrl(&ctx, 2, 0x33334444u);
            gte_write_ctrl(&ctx, 4, 0x5555u);
        };
        auto go = [&] { run(kOrtho, {P, dst}); };
        setup();
        go();
        EXPECT_EQ(halves(dst, 9), c.out) << c.what;
        EXPECT_EQ(v0(), c.v0) << c.what;
        EXPECT_EQ(half(dst + 18), (s16)0xBEEF) << c.what << ": the pad is not touched";
        EXPECT_EQ(gte_read_ctrl(&ctx, 0), 0x11112222u) << c.what << ": rotation words put back";
        EXPECT_EQ(gte_read_ctrl(&ctx, 2), 0x33334444u) << c.what;
        EXPECT_EQ(gte_read_ctrl(&ctx, 4), 0x5555u) << c.what;
        every_block_end(c.what, setup, go, [&] { return regs() + " " + std::to_string(half(dst + 16)); });
    }

    struct Scale {
        const char* what;
        std::vector<s32> m;
        u32 sx, sy, sz;
        std::vector<s32> out;
        u32 pad;
    };
    const std::vector<s32> some = {100, -200, 300, -400, 500, -600, 700, -800, 900};
    const std::vector<s32> negative_m22 = {1, 2, 3, 4, 5, 6, 7, 8, -9};
    // Each column has its own factor and products are shifted right by 12 with floor: 300 * 12288
    // >> 12 = 900, and -1 * 1 >> 12 = -1. Results are cut to 16 bits, so 20000 doubled is 40000
    // and becomes -25536. The last element is stored as a whole word, so its upper half lands in
    // the pad: 0xFFFF for a negative result, and 2 for 16384 * 32768 >> 12 = 0x20000.
    const Scale scales[] = {
        {"unit scales, m22 >= 0", some, 4096, 4096, 4096, some, 0},
        {"unit scales, m22 < 0", negative_m22, 4096, 4096, 4096, negative_m22, 0xFFFF},
        {"per column", some, 8192, 2048, 12288, {200, -100, 900, -800, 250, -1800, 1400, -400, 2700}, 0},
        {"20000 by 8192 wraps", {20000, 0, 0, 0, 0, 0, 0, 0, 0}, 8192, 4096, 4096, {-25536, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"floor of a negative product", {-1, 0, 0, 0, 0, 0, 0, 0, 3}, 1, 1, 1, {-1, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"m22 * sz past 16 bits", {0, 0, 0, 0, 0, 0, 0, 0, 16384}, 4096, 4096, 32768, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
    };
    for (const Scale& c : scales) {
        for (u32 i = 0; i < 9; ++i) poke16(P + 2 * i, (u32)c.m[i]);
        // The pad starts at a value that no case expects, so each one shows that it was
        // overwritten.
        poke16(P + 18, 0x1234);
        poke32(Q, c.sx), poke32(Q + 4, c.sy), poke32(Q + 8, c.sz);
        EXPECT_EQ(run(kScale, {P, Q}), P) << c.what;
        EXPECT_EQ(halves(P, 9), c.out) << c.what;
        EXPECT_EQ((u32)half(P + 18) & 0xFFFF, c.pad) << c.what;
    }
}

TEST_F(Geometry, ScreenOffsetAndDistance) {
    struct Case {
        u32 a0, a1, ofx, ofy;
    };
    // The offsets are shifted left by 16 and bits above the low half are lost: 0x12345 becomes
    // 0x23450000.
    const Case cases[] = {{(u32)-1, 5, 0xFFFF0000u, 0x00050000u}, {0x12345, 0, 0x23450000u, 0}, {160, 120, 0x00A00000u, 0x00780000u}};
    for (const Case& c : cases) {
        gte_write_ctrl(&ctx, 24, 0x1111u);
        gte_write_ctrl(&ctx, 25, 0x2222u);
        run(kOffset, {c.a0, c.a1});
        EXPECT_EQ(gte_read_ctrl(&ctx, 24), c.ofx);
        EXPECT_EQ(gte_read_ctrl(&ctx, 25), c.ofy);
        EXPECT_EQ(ctx.gpr[4], c.ofx) << "a0 holds the shifted value";
        EXPECT_EQ(ctx.gpr[5], c.ofy);
    }
    // H is a 16-bit register, so 0x10100 keeps just 0x0100. The comparison masks the value because
    // the GTE sign-extends H on reading, which matters for 0x8000.
    for (u32 h : {0x10100u, 1000u, 0x8000u}) {
        ctx.gpr[2] = 0x99;
        run(kDistance, {h});
        EXPECT_EQ(gte_read_ctrl(&ctx, 26) & 0xFFFF, h & 0xFFFF);
        EXPECT_EQ(ctx.gpr[2], 0x99u) << "no general register changes";
        EXPECT_EQ(ctx.gpr[4], h);
    }
}

TEST_F(Geometry, RotationMatrices) {
    // Each word of this table pairs a sine in the low half with the cosine of the same angle in
    // the high half.
    const u32 w1 = ram32(0x80074F30u + 4);  // sincos_table word 1
    const s32 s1 = (s16)(w1 & 0xFFFF), c1 = (s16)(w1 >> 16);
    struct Case {
        const char* what;
        s32 x, y, z;
        std::vector<s32> out;
        u32 patch_word7 = 0;  // a sincos_table word 7 of the test's own (0: the stand-in's)
    };
    const std::vector<s32> identity = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    // The table is indexed with the angle's magnitude modulo 4096, and the sine changes sign for a
    // negative angle, so -1 uses word 1. -32768 is eight whole turns. In the last case sine and
    // cosine are both 1, and m01 is -(1 * 1) >> 12 = -1: the product is negated before the shift,
    // as shifting first would give 0.
    const Case cases[] = {
        {"identity", 0, 0, 0, identity},
        {"y a quarter turn", 0, 1024, 0, {0, 0, 4096, 0, 4096, 0, -4096, 0, 0}},
        {"-32768 uses word 0", -32768, -32768, -32768, identity},
        {"4096 is 0", 4096, 4096, 4096, identity},
        {"-1 about x uses word 1, sine negated", -1, 0, 0,
         {4096, 0, 0, 0, c1, (s32)(s16)((-(4096 * -s1)) >> 12), 0, -s1, (4096 * c1) >> 12}},
        {"a product of 1 gives m01 = -1", 0, 7, 7, {0, -1, 1, 1, 1, 0, -1, 1, 1}, 0x00010001u},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            // The table word is planted after the reset, which would otherwise put the original
            // table contents back.
            if (c.patch_word7) poke32(0x80074F30u + 28, c.patch_word7);
            poke16(P, (u32)c.x), poke16(P + 2, (u32)c.y), poke16(P + 4, (u32)c.z);
            for (u32 i = 0; i < 9; ++i) poke16(Q + 2 * i, 0x7777);
            poke16(Q + 18, 0xCAFE);
        };
        auto go = [&] { run(kRotation, {P, Q}); };
        setup();
        go();
        EXPECT_EQ(halves(Q, 9), c.out) << c.what;
        EXPECT_EQ(v0(), Q) << c.what;
        EXPECT_EQ(ctx.gpr[4], P) << c.what << ": a0 kept";
        EXPECT_EQ(ctx.gpr[5], Q) << c.what << ": a1 kept";
        EXPECT_EQ((u32)half(Q + 18) & 0xFFFF, 0xCAFEu) << c.what << ": the pad is not touched";
        every_block_end(c.what, setup, go, [&] { return regs(); });
    }

    // Against M = Rx·Ry·Rz over a sweep of angles, with separate buffers and
    // with the angles inside the matrix; the GTE is left alone.
    u32 gte_before[64];
    // Keeps all 32 data and 32 control registers, since a caller may have a matrix loaded while it
    // builds another.
    for (u32 i = 0; i < 32; ++i) gte_before[i] = ctx.gte_data[i], gte_before[32 + i] = ctx.gte_ctrl[i];
    for (s32 x = -5000; x <= 5000; x += 1237)
        for (s32 y = -3000; y <= 6000; y += 1511)
            for (s32 z = -7000; z <= 7000; z += 2333) {
                const double ax = 2 * kPi * x / 4096, ay = 2 * kPi * y / 4096, az = 2 * kPi * z / 4096;
                const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
                const double cz = std::cos(az), sz = std::sin(az);
                const double m[9] = {cy * cz, -cy * sz, sy,
                                     sx * sy * cz + cx * sz, -sx * sy * sz + cx * cz, -sx * cy,
                                     -cx * sy * cz + sx * sz, cx * sy * sz + sx * cz, cx * cy};
                poke16(P, (u32)x), poke16(P + 2, (u32)y), poke16(P + 4, (u32)z);
                run(kRotation, {P, Q});
                const std::vector<s32> separate = halves(Q, 9);
                // Each element goes through one or two truncated products of rounded table values,
                // so a margin of four units is allowed.
                for (u32 i = 0; i < 9; ++i) EXPECT_NEAR(separate[i], 4096 * m[i], 4.0) << x << "," << y << "," << z;
                poke16(Q, (u32)x), poke16(Q + 2, (u32)y), poke16(Q + 4, (u32)z);
                // The angles occupy the first three elements of the result, so they all have to be
                // read before the first store. The result must equal the separate-buffer one
                // exactly, because the arithmetic is the same.
                run(kRotation, {Q, Q});
                EXPECT_EQ(halves(Q, 9), separate) << "angles inside the matrix " << x << "," << y << "," << z;
            }
    for (u32 i = 0; i < 32; ++i) {
        EXPECT_EQ(ctx.gte_data[i], gte_before[i]) << "GTE data " << i;
        EXPECT_EQ(ctx.gte_ctrl[i], gte_before[32 + i]) << "GTE control " << i;
    }
}

TEST_F(Geometry, AngleFromComponents) {
    const s32 T0 = atan_t(0), T1024 = atan_t(1024);
    EXPECT_EQ(T0, 0);
    EXPECT_EQ(T1024, 512);
    struct Case {
        s32 y, x, expected;
    };
    // The arguments are y, then x. The smaller magnitude over the larger, times 1024, picks the
    // table entry, and the octant is undone afterwards: (1, 2) uses entry 512 directly, (2, 1) is
    // 1024 minus it. Equal magnitudes count as the steep case. Large values divide by the larger
    // one shifted right by 10 instead, to avoid overflow: 1073741824 / (1073741825 >> 10) = 1024,
    // where the exact ratio would round down to 1023. The (0, 0) pair gives 0.
    const Case cases[] = {
        {0, 0, 0},
        {0, 5, T0},
        {5, 0, 1024 - T0},
        {0, -5, 2048 - T0},
        {-5, 0, -(1024 - T0)},
        {7, 7, 1024 - T1024},
        {7, -7, 2048 - (1024 - T1024)},
        {-7, -7, -(2048 - (1024 - T1024))},
        {-7, 7, -(1024 - T1024)},
        {1, 2, atan_t(512)},
        {2, 1, 1024 - atan_t(512)},
        {2097152, 4194304, atan_t(512)},
        {2097151, 4194304, atan_t(511)},
        {1073741824, 1073741825, T1024},
        {INT32_MAX, INT32_MAX, 1024 - T1024},
        {INT32_MIN, 0, -(1024 - T0)},
        {0, INT32_MIN, 2048 - T0},
        {INT32_MIN, INT32_MIN, -(2048 - (1024 - T1024))},
        {INT32_MIN, INT32_MAX, -(1024 - T1024)},
    };
    for (const Case& c : cases) {
        auto go = [&] { run(kAtan, {(u32)c.y, (u32)c.x}); };
        go();
        EXPECT_EQ((s32)v0(), c.expected) << "(" << c.y << ", " << c.x << ")";
        every_block_end("angle of (" + std::to_string(c.y) + ", " + std::to_string(c.x) + ")",
                        [&] { reset_game(); }, go, [&] { return std::to_string(v0()); });
    }
    // None of the sampled y values is 0, the nearest being -270, so no sample falls on the jump
    // between 2048 and -2048 and the angles can be compared directly.
    for (s32 y = -100000; y <= 100000; y += 9973)
        for (s32 x = -100000; x <= 100000; x += 8191) {
            const double a = std::atan2((double)y, (double)x) * 4096 / (2 * kPi);
            EXPECT_NEAR((s32)run(kAtan, {(u32)y, (u32)x}), a, 2.0) << "(" << y << ", " << x << ")";
        }
}

}  // namespace
}  // namespace game_test
