// Rectangles, sprites and lines.
#include "tests/gpu/raster/raster_util.h"

using RectsAndLines = SoftwareGpu;

namespace {
// Column 10 in steps of 64 pixels gives x 640, bit 4 selects y 256, and depth 2 in bits 7-8 means
// 15-bit texels, read without a CLUT.
constexpr int k_page15 = 10 | 1 << 4 | 2 << 7;  // 15-bit page at (640, 256)
uint16_t& texel(int u, int v) { return vram[(256 + v) * 1024 + 640 + u]; }
}  // namespace

// VRAM is not cleared between the draws, so each whole-VRAM count includes the pixels of the
// earlier ones.
TEST_F(RectsAndLines, FlatRectanglesClipAndNeverWrap) {
    sw_draw_flat_rect(10, 10, 0, 5, 0x7FFF);
    sw_draw_flat_rect(10, 10, 5, 0, 0x7FFF);
    EXPECT_EQ(count_nonzero_all(), 0);
    // Columns 1020 to 1029 are asked for and four exist; the equal whole-VRAM count shows that the
    // other six did not land at the start of a row.
    sw_draw_flat_rect(1020, 0, 10, 1, 0x7FFF);
    EXPECT_EQ(count_nonzero(1020, 0, 1023, 0), 4);
    EXPECT_EQ(count_nonzero_all(), 4);
    // Both corners of the drawing area are inclusive: 10 columns by 5 rows leave 50 pixels, and
    // the 4 from before make 54.
    sw_set_draw_area(100, 100, 109, 104);
    sw_draw_flat_rect(95, 95, 30, 30, 1);
    EXPECT_EQ(count_nonzero(100, 100, 109, 104), 50);
    EXPECT_EQ(count_nonzero_all(), 54);
}

TEST_F(RectsAndLines, SpritesReadTexelsRightAndDownWithWrap) {
    // The + 1 keeps texel 0 from being the word 0, which is transparent; the 0x400 base of the
    // next row tells v 4 from v 3.
    for (int u = 0; u < 256; ++u) texel(u, 3) = static_cast<uint16_t>(u + 1);
    for (int u = 0; u < 256; ++u) texel(u, 4) = static_cast<uint16_t>(0x400 + u);
    sw_draw_textured_rect(0, 0, 8, 2, 252, 3, 0, 0, k_page15);
    const int expected_u[8] = {252, 253, 254, 255, 0, 1, 2, 3};
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(vram_at(j, 0), expected_u[j] + 1) << j;
        EXPECT_EQ(vram_at(j, 1), 0x400 + expected_u[j]) << j;
    }
}

TEST_F(RectsAndLines, StretchedSpritesScaleAndMirror) {
    // 33 texels, since the mirrored draw below starts at u 32, one past the 32 that the plain one
    // reads.
    for (int u = 0; u <= 32; ++u) texel(u, 0) = static_cast<uint16_t>(u + 1);
    sw_draw_textured_rect_scaled(0, 0, 64, 1, 0, 0, 32, 1, 0, 0, k_page15);
    for (int j = 0; j < 64; ++j) ASSERT_EQ(vram_at(j, 0), j / 2 + 1) << j;
    // Column j reads u = 32 + (j * -32) / 64, truncated toward zero: j 2 gives 31 (word 32), and j
    // 63 gives 32 - 31 = 1 (word 2).
    sw_draw_textured_rect_scaled(0, 1, 64, 1, 32, 0, 0, 1, 0, 0, k_page15);
    EXPECT_EQ(vram_at(0, 1), 33) << "a mirrored sprite starts with texel 32";
    EXPECT_EQ(vram_at(1, 1), 33) << "(1 * -32) / 64 truncates to 0";
    EXPECT_EQ(vram_at(2, 1), 32);
    EXPECT_EQ(vram_at(63, 1), 2) << "texel 0 itself is never sampled";
    sw_draw_textured_rect_scaled(0, 2, 0, 1, 0, 0, 32, 1, 0, 0, k_page15);
    EXPECT_EQ(count_nonzero(0, 2, 1023, 2), 0);
}

TEST_F(RectsAndLines, SpritesAtScaleTwoUseTwoByTwoBlocks) {
    sw_renderer_set_scale(2);
    // Words 1 to 256 are distinct and nonzero, so a pixel names its texel and zero means not
    // drawn.
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) texel(j, i) = static_cast<uint16_t>(1 + i * 16 + j);
    sw_draw_textured_rect(8, 8, 16, 16, 0, 0, 0, 0, k_page15);
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint16_t p = swr::g_hr[y * swr::g_hr_w + x];
            covered += p != 0;
            if (p) {
                // Pixel (19, 18), for example, must hold texel (1, 1), the word 18. Gaps pass here
                // and are caught by the count below.
                ASSERT_EQ(p, 1 + ((y - 16) / 2) * 16 + (x - 16) / 2) << x << "," << y;
            }
        }
    EXPECT_EQ(covered, 32 * 32);
}

TEST_F(RectsAndLines, LinesVisitBothEndsWithTheBresenhamWalk) {
    sw_draw_line(0, 0, 3, 1, 1);
    const int on[4][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    for (const auto& p : on) EXPECT_EQ(vram_at(p[0], p[1]), 1) << p[0] << "," << p[1];
    EXPECT_EQ(count_nonzero_all(), 4);
    sw_draw_line(50, 50, 50, 50, 2);
    EXPECT_EQ(vram_at(50, 50), 2);
    // The walk has 1036 points, of which the 1024 with x from 0 to 1023 are written.
    sw_draw_line(-5, 300, 1030, 300, 3);
    EXPECT_EQ(count_nonzero(0, 300, 1023, 300), 1024) << "off-screen points walk but write nothing";
    sw_draw_line(-10, -10, -1, -1, 4);
    EXPECT_EQ(count_nonzero_all(), 4 + 1 + 1024);
}

TEST_F(RectsAndLines, ShadedLinesReachTheEndColourExactly) {
    // 31 steps for 31 levels of red, so pixel k holds exactly k.
    sw_draw_shaded_line(0, 0, 0, 31, 0, 31);
    for (int k = 0; k <= 31; ++k) ASSERT_EQ(vram_at(k, 0), k) << k;
    sw_draw_shaded_line(0, 1, 31 << 10, 9, 4, 0);  // blue down over max(9, 3) = 9 steps
    EXPECT_EQ(vram_at(0, 1), 31 << 10);
    EXPECT_EQ(vram_at(9, 4), 0);
}

TEST_F(RectsAndLines, LinesAreReplicatedAsBlocksAtScale) {
    sw_renderer_set_scale(3);
    sw_draw_line(1, 1, 2, 1, 5);
    int covered = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) covered += swr::g_hr[y * swr::g_hr_w + x] == 5;
    // Two line pixels of 3 x 3 each fill columns 3 to 8 of rows 3 to 5; the checks below take two
    // opposite corners.
    EXPECT_EQ(covered, 18);
    EXPECT_EQ(swr::g_hr[3 * swr::g_hr_w + 3], 5);
    EXPECT_EQ(swr::g_hr[5 * swr::g_hr_w + 8], 5);
}
