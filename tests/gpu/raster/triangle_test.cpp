// Triangle coverage and interpolation, checked pixel by pixel.
#include "tests/gpu/raster/raster_util.h"

using Triangles = SoftwareGpu;

TEST_F(Triangles, SmallFlatTriangleCoversTheTopLeftRule) {
    sw_draw_flat_triangle(0, 0, 4, 0, 0, 4, 0x1F);
    const int widths[4] = {4, 3, 2, 1};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(vram_at(x, y), x < widths[y] ? 0x1F : 0) << x << "," << y;
    EXPECT_EQ(count_nonzero_all(), 10) << "the bottom vertex row is not drawn";
}

TEST_F(Triangles, FractionalEdgesFloorAfterTheBias) {
    // Worked by hand from the 32.32 edge walk. (0,0) (7,0) (0,3): the edge
    // from (7,0) to (0,3) steps -(7 * 2^32 + 2) / 3 per row and sits at
    // 7.99, 5.67 and 3.33 on rows 0..2. (0,0) (9,0) (4,3): the left edge
    // sits at 0.99, 2.33, 3.67 and the right one at 9.99, 8.33, 6.67.
    struct Row {
        int y, x0, x1;  // covered x0 .. x1 - 1
    };
    auto check = [](std::initializer_list<Row> rows, int total) {
        for (const Row& r : rows)
            for (int x = -1; x <= 10; ++x)
                EXPECT_EQ(vram_at(x, r.y) != 0, x >= r.x0 && x < r.x1) << x << "," << r.y;
        int n = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 12; ++x) n += vram_at(x, y) != 0;
        EXPECT_EQ(n, total);
    };
    sw_draw_flat_triangle(0, 0, 7, 0, 0, 3, 1);
    check({{0, 0, 7}, {1, 0, 5}, {2, 0, 3}}, 15);
    std::memset(vram, 0, sizeof(uint16_t) * 1024 * 4);
    sw_draw_flat_triangle(0, 0, 9, 0, 4, 3, 1);
    check({{0, 0, 9}, {1, 2, 8}, {2, 3, 6}}, 18);
}

TEST_F(Triangles, SharedEdgesAreDrawnOnce) {
    // Two halves of a square, and a fan of four triangles around a centre,
    // drawn additively: a pixel covered twice would read 2.
    gp0({0xE1000020});  // blend mode 1 (add)
    sw_set_semi_transparency(1, 1);
    sw_draw_flat_triangle(0, 0, 8, 0, 0, 8, 1);
    sw_draw_flat_triangle(8, 0, 0, 8, 8, 8, 1);
    EXPECT_EQ(count_nonzero(0, 0, 7, 7), 64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(vram_at(x, y), 1) << x << "," << y;
    EXPECT_EQ(count_nonzero_all(), 64);

    const int cx = 100, cy = 100;
    const int ring[5][2] = {{90, 93}, {111, 90}, {108, 112}, {91, 109}, {90, 93}};
    for (int i = 0; i < 4; ++i) sw_draw_flat_triangle(cx, cy, ring[i][0], ring[i][1], ring[i + 1][0], ring[i + 1][1], 1);
    for (int y = 80; y < 120; ++y)
        for (int x = 80; x < 120; ++x) ASSERT_LE(vram_at(x, y), 1) << x << "," << y;
}

TEST_F(Triangles, DegenerateTrianglesDrawNothingAndTexturedOnesClearSideData) {
    sw_draw_flat_triangle(0, 5, 10, 5, 20, 5, 0x7FFF);
    EXPECT_EQ(count_nonzero_all(), 0);
    sw_set_precise_triangle(1, 0, 0, 0, 0, 0, 0);
    sw_set_perspective_triangle(1, 1, 1, 1);
    vram[0] = 0x7FFF;
    sw_draw_textured_triangle(0, 10, 0, 0, 5, 15, 0, 0, 10, 20, 0, 0, 0, 0, 0x100);
    EXPECT_EQ(count_nonzero(0, 1, 1023, 511), 0);
    EXPECT_EQ(swr::g_precise_valid, 0);
    EXPECT_EQ(swr::g_perspective_valid, 0);
    sw_draw_flat_triangle(0, 0, 4, 4, 8, 8, 0x7FFF);  // collinear, still walked
    EXPECT_EQ(count_nonzero(9, 0, 1023, 511), 0);
}

TEST_F(Triangles, DrawingAreaClipsExactly) {
    sw_set_draw_area(10, 10, 20, 20);
    sw_draw_flat_triangle(-100, -100, 300, -50, 0, 300, 0x7FFF);
    EXPECT_EQ(count_nonzero(10, 10, 20, 20), 121);
    EXPECT_EQ(count_nonzero_all(), 121);
}

TEST_F(Triangles, SwappingVerticesOfEqualHeightKeepsCoverage) {
    sw_draw_flat_triangle(3, 2, 17, 2, 9, 13, 1);
    std::vector<uint16_t> first(vram, vram + 1024 * 20);
    std::memset(vram, 0, sizeof(uint16_t) * 1024 * 20);
    sw_draw_flat_triangle(17, 2, 3, 2, 9, 13, 1);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), vram));
}

TEST_F(Triangles, GouraudInterpolatesAndTruncatesPerChannel) {
    // Worked by hand: the long edge runs down x = 0, the short edge from
    // (8, 0) to (0, 8); red is 0 on the left and 16 at (8, 0), so row 0
    // reads 0, 2, ..., 14 and row 4 (span 0..3, short-edge red 8) 0, 2, 4, 6.
    sw_draw_gouraud_triangle(0, 0, 0, 8, 0, 16, 0, 8, 0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(vram_at(x, 0), 2 * x) << x;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(vram_at(x, 4), 2 * x) << x;
    EXPECT_EQ(vram_at(4, 4), 0);
    std::memset(vram, 0, sizeof(uint16_t) * 1024 * 20);
    sw_draw_gouraud_triangle(0, 0, 0x1234, 30, 3, 0x1234, 5, 19, 0x1234);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_TRUE(vram_at(x, y) == 0 || vram_at(x, y) == 0x1234);
}

TEST_F(Triangles, EqualPerspectiveWeightsGiveTheAffineResult) {
    for (int i = 0; i < 64; ++i) vram[300 * 1024 + 512 + i] = static_cast<uint16_t>(0x100 + i);  // 15-bit page
    const int page = 8 | (1 << 7) | (1 << 8);  // x base 512, 15-bit, y base 0
    auto draw = [&] { sw_draw_textured_triangle(0, 0, 0, 44, 40, 0, 63, 44, 0, 30, 0, 44, 0, 0, page); };
    std::memset(vram, 0, sizeof(uint16_t) * 1024 * 40);
    for (int i = 0; i < 64; ++i) vram[44 * 1024 + 512 + i] = static_cast<uint16_t>(0x100 + i);
    draw();
    std::vector<uint16_t> affine(vram, vram + 1024 * 32);
    std::memset(vram, 0, sizeof(uint16_t) * 1024 * 32);
    sw_set_perspective_triangle(1, 0.5f, 0.5f, 0.5f);
    draw();
    EXPECT_TRUE(std::equal(affine.begin(), affine.end(), vram));
    EXPECT_NE(vram_at(10, 5), 0);
}

TEST_F(Triangles, PerspectiveWeightsBendTheTextureMapping) {
    // A row of texels equal to their u; the far corner weighs a quarter, so
    // the middle of the top row samples well past u = 32.
    for (int i = 0; i < 256; ++i) vram[200 * 1024 + 512 + i / 1] = static_cast<uint16_t>(i + 1);
    const int page = 8 | (2 << 7);
    sw_set_perspective_triangle(1, 1.0f, 0.25f, 1.0f);
    sw_draw_textured_triangle(0, 0, 0, 200, 64, 0, 64, 200, 0, 8, 0, 200, 0, 0, page);
    const int mid = vram_at(32, 0) - 1;
    // At (32, 0), halfway along the top edge: u = (0 * 1 + 64 * 0.25) * 0.5 / ((1 + 0.25) * 0.5) = 12.8.
    EXPECT_EQ(mid, 12) << "the near corner's texels are stretched";
    EXPECT_EQ(vram_at(0, 0), 1);
}

TEST_F(Triangles, HiresSurfaceUsesRoundedPreciseVertices) {
    sw_renderer_set_scale(2);
    sw_set_precise_triangle(1, 0, 0, 4 << 16, 0, 0, (4 << 16) + 0x8000);  // y2 = 4.5 -> 9 at scale 2
    sw_draw_flat_triangle(0, 0, 4, 0, 0, 4, 0x1F);
    EXPECT_EQ(count_nonzero_all(), 10) << "VRAM never uses precise vertices";
    int rows = 0;
    for (int y = 0; y < 16; ++y) rows += swr::g_hr[y * swr::g_hr_w] != 0;
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(swr::g_precise_valid, 0);
}
