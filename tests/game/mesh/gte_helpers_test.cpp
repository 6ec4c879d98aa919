// The GTE vector and matrix helpers on the real core and GTE: vectors by a
// matrix with and without its translation (16-bit wrap, GTE limiting),
// translation from a vector, the rotation product, and rotations from angle
// bytes and halfwords compared with the rotation builder run on the same
// angles.
#include <algorithm>

#include "mesh/mesh_fixture.h"

namespace game_test {
namespace {

// Runs the helpers that move a vector by a matrix, set a translation, multiply two rotations and
// build a rotation from packed angles, and compares guest RAM with values worked out on the host
// or by a second run. Rotation elements are fixed point with 4096 as 1.0. The vector and product
// helpers write their result over an input, so the expected values come from the host's copies.
constexpr u32 M = 0x80100000u, V = 0x80100040u, B = 0x80100080u, A = 0x801000C0u, REF = 0x80100100u;

class GteHelpers : public MeshMachine {};

TEST_F(GteHelpers, VectorTransforms) {
    struct Case {
        u32 entry;
        Mat m;
        s32 v[4];
        // The GTE limits the rotated value to 16 bits, but the translation is added afterwards and
        // wraps. Thus 0x7000 + 0x2000 becomes 0x9000, read as -0x7000. A scale of 0x2000 is 2.0,
        // so 0x5000 gives 0xA000, is limited to 0x7FFF, and adding 10 wraps it to -32759.
        s32 want[3];
        const char* what;
    } cases[] = {
        {kTransform, identity(0x2000, 0, 0), {0x7000, 5, -6, 0x1234}, {(s16)0x9000, 5, -6}, "0x7000 + 0x2000 wraps"},
        {kTransform, identity(100, -50, 7), {1, 2, 3, -1}, {101, -48, 10}, "identity with translation"},
        {kRotOnly, identity(100, -50, 7), {1, 2, 3, 9}, {1, 2, 3}, "no translation"},
        {kRotOnly, {{0x2000, 0, 0, 0, 0x2000, 0, 0, 0, 4096}, 0, {}}, {0x5000, -0x5000, 8, 0}, {0x7FFF, -0x8000, 8},
         "products limited by the GTE"},
        {kTransform, {{0x2000, 0, 0, 0, 4096, 0, 0, 0, 4096}, 0, {10, 0, 0}}, {0x5000, 0, 0, 0}, {(s16)(0x7FFF + 10), 0, 0},
         "limited, then the translation added"},
        {kRotOnly, {{0, -4096, 0, 4096, 0, 0, 0, 0, 4096}, 0, {}}, {100, 200, 300, 0}, {-200, 100, 300}, "a quarter turn"},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            gte_on();
            put_mat(M, c.m);
            put_vec(V, c.v[0], c.v[1], c.v[2], c.v[3]);
        };
        setup();
        run(c.entry, {M, V});
        // The fourth halfword is not part of the vector and has to come back as it was.
        EXPECT_EQ(vec_at(V), (std::vector<s32>{c.want[0], c.want[1], c.want[2], c.v[3]})) << c.what;
        EXPECT_EQ(mat_text(mat_at(M)), mat_text(c.m)) << c.what << ": the matrix stays";
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        every_block_end(c.what, setup, [&] { run(c.entry, {M, V}); }, [&] { return hex_bytes(V, 8); });
    }
}

TEST_F(GteHelpers, TranslationFromAVector) {
    put_mat(M, identity(7, 7, 7));
    put_vec(V, -1, 2, -3, 0x5555);
    run(kSetTrans, {M, V});
    // The halfwords are widened with their sign to the three words at +0x14, so -1 fills the whole
    // word.
    EXPECT_EQ(ram32(M + 0x14), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(M + 0x18), 2u);
    EXPECT_EQ(ram32(M + 0x1C), 0xFFFFFFFDu);
    EXPECT_EQ(ram16(M), 4096u) << "rotation untouched";
}

TEST_F(GteHelpers, RotationProduct) {
    const Mat a = {{4096, 1000, -2000, 300, 3000, 100, -4096, 0, 2048}, 0x77, {1, 2, 3}};
    const Mat b = {{2896, -2896, 0, 2896, 2896, 0, 0, 0, 4096}, 0x11, {9, 9, 9}};
    // The first element is 0x7000 * 0x7000 >> 12 = 0x31000, far over 16 bits, so it must come out
    // as 0x7FFF.
    const Mat big = {{0x7000, 0x7000, 0, 0, 4096, 0, 0, 0, 4096}, 0, {}};
    struct Case {
        Mat a, b;
        const char* what;
    } cases[] = {{a, identity(5, 6, 7), "identity b leaves a"}, {a, b, "a general product"}, {big, big, "limited"}};
    for (const Case& c : cases) {
        // Starting from a copy of a keeps its pad and translation in the expected value; the
        // product replaces just the nine rotation elements.
        Mat want = c.a;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Three products of 16-bit values can add up to 3 * 2^30, which no longer fits in
                // 32 signed bits.
                s64 sum = 0;
                for (int k = 0; k < 3; ++k) sum += (s64)c.a.m[3 * i + k] * c.b.m[3 * k + j];
                want.m[3 * i + j] = (s16)std::clamp<s64>(sum >> 12, -0x8000, 0x7FFF);
            }
        auto setup = [&] {
            reset_game();
            gte_on();
            put_mat(A, c.a);
            put_mat(B, c.b);
        };
        setup();
        run(kProduct, {A, B});
        EXPECT_EQ(mat_text(mat_at(A)), mat_text(want)) << c.what;
        EXPECT_EQ(mat_text(mat_at(B)), mat_text(c.b)) << c.what << ": b stays";
        // The result register is left at A + 2, so a caller cannot use it as the matrix's address.
        EXPECT_EQ(v0(), A + 2) << c.what;
        // RT keeps a's original rotation.
        EXPECT_EQ(gte_read_ctrl(&ctx, 0), (u32)(u16)c.a.m[0] | (u32)(u16)c.a.m[1] << 16) << c.what;
        every_block_end(c.what, setup, [&] { run(kProduct, {A, B}); }, [&] { return hex_bytes(A, 32); });
    }
}

TEST_F(GteHelpers, RotationsFromAngles) {
    struct Case {
        u32 entry;
        std::vector<u8> in;
        // A byte counts 32 units and 4096 is a full turn: 0x20 * 32 = 1024 is a quarter. 0xFF must
        // give 8160; taken as signed it would give -32. Halfwords are little-endian, so the bytes
        // 0x38, 0xFF are 0xFF38 = -200.
        s32 angles[3];
        const char* what;
    } cases[] = {
        {kAngleBytes, {0x20, 0x40, 0x80, 0xEE}, {1024, 2048, 4096}, "quarter, half and full turn bytes"},
        {kAngleBytes, {0x05, 0xA0, 0xFF, 0}, {160, 5120, 8160}, "bytes unsigned, times 32"},
        {kAngles, {100, 0, 0x38, 0xFF, 44, 1, 0x99, 0x99}, {100, -200, 300}, "halfword angles"},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            gte_on();
            put_mat(M, identity(11, 12, 13));
            poke16(M + 18, 0x4321);
            put_bytes(V, c.in);
            let_run(kRotation);
        };
        setup();
        EXPECT_EQ(run(c.entry, {M, V}), M) << c.what;
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].callee, kRotation);
        EXPECT_EQ(calls[0].a[1], M);
        const Mat got = mat_at(M);
        EXPECT_EQ(bytes_at(V, (u32)c.in.size()), c.in) << c.what << ": the angles stay";
        put_vec(REF + 0x40, c.angles[0], c.angles[1], c.angles[2], 0);
        put_mat(REF, identity(11, 12, 13));
        // The reference matrix starts with the same translation and pad as M, so the two texts can
        // differ only by what the runs wrote.
        poke16(REF + 18, 0x4321);
        run(kRotation, {REF + 0x40, REF});
        EXPECT_EQ(mat_text(got), mat_text(mat_at(REF))) << c.what;
        every_block_end(c.what, setup, [&] { run(c.entry, {M, V}); }, [&] { return hex_bytes(M, 32); });
    }
}

}  // namespace
}  // namespace game_test
