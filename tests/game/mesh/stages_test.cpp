// The vertex and projection stages on the real core and GTE: copies and
// matrix transforms into world_vertex_table with their 16-bit sums, the
// eye subtraction, the groups of three through RTPT (checked against RTPT
// run on the same registers) and the room of one pass.
#include "mesh/mesh_fixture.h"

namespace game_test {
namespace {

// Runs the two mesh stages in guest RAM and compares what they leave there with worked values. The
// vertex stage appends vertices to the table at kWorld and advances kWorldCount. The projection
// stage then subtracts the eye in place, sends the table through RTPT in threes, fills kScreen and
// sets the count back to 0. The count therefore links the two stages, and the view block and GTE
// screen registers must be set before the projection runs.
constexpr u32 SRC = 0x80100000u, MAT = 0x80100800u, VIEW = 0x80100900u;

class Stages : public MeshMachine {
protected:
    void view(s32 ex, s32 ey, s32 ez) {
        std::vector<u8> zero(0x60, 0);
        put_bytes(VIEW, zero);
        // The eye is stored as signed words, so the cast keeps the bit pattern: -400 becomes
        // 0xFFFFFE70.
        poke32(VIEW + 0x18, (u32)ex), poke32(VIEW + 0x1C, (u32)ey), poke32(VIEW + 0x20, (u32)ez);
        put_mat(VIEW + 0x3C, identity());
        poke32(kViewPtr, VIEW);
        // The two screen offsets are 16.16 fixed point, hence the shift, while H is a plain
        // integer.
        gte_write_ctrl(&ctx, 24, 160u << 16);  // OFX
        gte_write_ctrl(&ctx, 25, 120u << 16);  // OFY
        gte_write_ctrl(&ctx, 26, 256);         // H
    }
    std::string world(u32 n) const { return hex_bytes(kWorld, 8 * n) + " n=" + std::to_string(ram32(kWorldCount)); }
};

TEST_F(Stages, VertexStageCases) {
    // The matrix is used when the flag is set; otherwise the run passes 0 and the vertex is
    // copied. Sums wrap at 16 bits: 32000 + 1000 = 33000 reads back as -32536. The product is
    // limited before the translation is added: 20000 * 2 gives 32767, and + 5 wraps to -32764.
    struct Case {
        bool matrix;
        Mat m;
        s32 v[4];
        s32 want[3];
        const char* what;
    } cases[] = {
        {true, identity(100, -50, 7), {1, 2, 3, 0}, {101, -48, 10}, "identity with translation"},
        {true, identity(1000, 0, 0), {32000, 0, 0, 0}, {-32536, 0, 0}, "32000 + 1000 wraps"},
        {true, {{0x2000, 0, 0, 0, 4096, 0, 0, 0, 4096}, 0, {5, 0, 0}}, {20000, 0, 0, 0}, {32767 + 5 - 65536, 0, 0},
         "limited to 32767, then + 5"},
        {false, identity(100, 100, 100), {5, 6, 7, 0x1234}, {5, 6, 7}, "copied"},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            gte_on();
            put_mat(MAT, c.m);
            put_vec(SRC, c.v[0], c.v[1], c.v[2], c.v[3]);
            // With the count at 2 the next vertex lands in entry 2, and the 0x7777 marker shows
            // whether its fourth halfword is written, even when the source holds 0x1234 there.
            put_vec(kWorld + 8 * 2, 0, 0, 0, 0x7777);
            poke32(kWorldCount, 2);
        };
        setup();
        run(kVertexStage, {c.matrix ? MAT : 0u, SRC, 1});
        EXPECT_EQ(vec_at(kWorld + 16), (std::vector<s32>{c.want[0], c.want[1], c.want[2], 0x7777}))
            << c.what << ": entry 2 written, its fourth halfword kept";
        EXPECT_EQ(ram32(kWorldCount), 3u) << c.what;
        every_block_end(c.what, setup, [&] { run(kVertexStage, {c.matrix ? MAT : 0u, SRC, 1}); },
                        [&] { return world(4); });
    }
    // A negative count gathers nothing and is added as it stands.
    poke32(kWorldCount, 5);
    run(kVertexStage, {0, SRC, (u32)-2});
    EXPECT_EQ((s32)ram32(kWorldCount), 3);
}

TEST_F(Stages, TwoPiecesThenOneProjection) {
    view(0, 0, -400);
    for (u32 i = 0; i < 7; ++i) put_vec(SRC + 8 * i, 10 * (s32)i - 30, 5 * (s32)i, 100 + 10 * (s32)i, 0);
    put_mat(MAT, identity(0, 0, 0));
    auto setup = [&] {
        reset_game();
        gte_on();
        view(0, 0, -400);
        for (u32 i = 0; i < 7; ++i) put_vec(SRC + 8 * i, 10 * (s32)i - 30, 5 * (s32)i, 100 + 10 * (s32)i, 0);
        put_mat(MAT, identity(0, 0, 0));
        // Seven vertices round up to three groups, so entries 0-8 get written and the marked
        // entries after them show an overrun.
        for (u32 i = 0; i < 12; ++i) {
            put_screen(i, 0x5A5A, 0x5A5A, 0x5A5A5A5Au);
            poke32(kScreen + 12 * i + 8, 0x5A5A5A5Au);
        }
    };
    auto go = [&] {
        run(kVertexStage, {0, SRC, 4});
        // The second piece starts 4 vertices * 8 bytes further on, and the identity matrix leaves
        // it as a copy would.
        run(kVertexStage, {MAT, SRC + 32, 3});
        EXPECT_EQ(ram32(kWorldCount), 7u);
        run(kProject);
    };
    setup();
    go();
    EXPECT_EQ(ram32(kWorldCount), 0u);
    // Each group against RTPT run on the same vertices.
    for (u32 g = 0; g < 3; ++g) {
        // The projection leaves eye-relative vertices in the table, so loading them again repeats
        // its input. The last group holds vertex 6 and whatever entries 7 and 8 contain.
        for (u32 k = 0; k < 3; ++k) {
            const u32 e = kWorld + 8 * (3 * g + k);
            gte_write_data(&ctx, 2 * k, ram32(e));
            gte_write_data(&ctx, 2 * k + 1, ram32(e + 4));
        }
        if (g < 2) {
            for (u32 k = 0; k < 3; ++k)
                EXPECT_EQ(s16at(kWorld + 8 * (3 * g + k) + 4), 100 + 10 * (s32)(3 * g + k) + 400) << "eye-relative";
        }
        gte_execute(&ctx, 0x4A280030u);
        // RTPT leaves its three screen points in data registers 12-14 and the depths in 17-19.
        for (u32 k = 0; k < 3; ++k) {
            EXPECT_EQ(ram32(kScreen + 12 * (3 * g + k)), gte_read_data(&ctx, 12 + k)) << "group " << g;
            EXPECT_EQ(ram32(kScreen + 12 * (3 * g + k) + 4), gte_read_data(&ctx, 17 + k)) << "group " << g;
            EXPECT_EQ(ram32(kScreen + 12 * (3 * g + k) + 8), 0x5A5A5A5Au) << "+8 never written";
        }
    }
    EXPECT_EQ(ram32(kScreen + 12 * 9), 0x5A5A5A5Au) << "three groups, entries 0-8";
    // Vertex 1 (20, 5, 110) from the eye (0, 0, -400): H 256 over depth 510.
    EXPECT_EQ(ram32(kScreen + 12 + 4), 510u);
    // The x of vertex 1 is 10 - 30 = -20, which gives about 150; the tolerance covers the GTE's
    // different rounding.
    EXPECT_NEAR(s16at(kScreen + 12), 160 + (-20 * 256) / 510, 1);
    every_block_end("4 + 3 vertices", setup, go, [&] { return hex_bytes(kScreen, 12 * 10) + world(9); });
}

TEST_F(Stages, EyeWrapAndEmptyPass) {
    view(10000, 0, 0);
    put_vec(SRC, -30000, 1, 2, 0);
    run(kVertexStage, {0, SRC, 1});
    run(kProject);
    EXPECT_EQ(s16at(kWorld), 25536) << "-30000 - 10000 wraps";
    // n = 0 still projects entries 0-2 from what the table holds.
    view(0, 0, 0);
    // With the eye at 0 and no rotation the depth equals z: 256, 512 and 768, while entry 3 keeps
    // its marker 1.
    for (u32 i = 0; i < 4; ++i) put_vec(kWorld + 8 * i, 0, 0, 256 + 256 * (s32)i, 0);
    for (u32 i = 0; i < 4; ++i) put_screen(i, 1, 1, 1);
    poke32(kWorldCount, 0);
    run(kProject);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ram32(kScreen + 12 * i + 4), 256u + 256 * i) << i;
    EXPECT_EQ(ram32(kScreen + 12 * 3 + 4), 1u);
    EXPECT_EQ(s16at(kWorld + 4), 256) << "the eye subtracted from no entry";
}

TEST_F(Stages, RoomOfOnePass) {
    view(0, 0, 0);
    // 495 gathered: of 5 more only 2 fit.
    poke32(kWorldCount, 495);
    for (u32 i = 0; i < 5; ++i) put_vec(SRC + 8 * i, 1, 2, 3, 0);
    put_vec(kWorld + 8 * 497, 9, 9, 9, 9);
    run(kVertexStage, {0, SRC, 5});
    EXPECT_EQ(ram32(kWorldCount), 497u);
    EXPECT_EQ(vec_at(kWorld + 8 * 496), (std::vector<s32>{1, 2, 3, 0}));
    EXPECT_EQ(vec_at(kWorld + 8 * 497), (std::vector<s32>{9, 9, 9, 9})) << "nothing past the room";
    // A larger count is projected as 497: the last group ends at entry 497.
    view(1, 1, 1);
    // The count of 600 is cut to 497, but whole groups run: 166 * 3 = 498 entries, so entry 497 is
    // projected without the eye being subtracted.
    poke32(kWorldCount, 600);
    put_vec(kWorld + 8 * 498, 9, 9, 9, 9);
    put_screen(498, 7, 7, 7);
    poke32(kScreen + 12 * 500, 0xCAFEF00Du);
    run(kProject);
    EXPECT_NE(ram32(kScreen + 12 * 497 + 4), 0u);
    EXPECT_EQ(ram32(kScreen + 12 * 498 + 4), 7u) << "no group past entry 497";
    EXPECT_EQ(ram32(kWorldCount), 0u);
    EXPECT_EQ(vec_at(kWorld + 8 * 496), (std::vector<s32>{0, 1, 2, 0})) << "the eye subtracted up to entry 496";
    EXPECT_EQ(s16at(kWorld + 8 * 497), 9);
    EXPECT_EQ(s16at(kWorld + 8 * 498), 9) << "no eye subtraction past the room";
}

}  // namespace
}  // namespace game_test
