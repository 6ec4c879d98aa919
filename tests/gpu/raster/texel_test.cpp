// Texel fetch (4-, 8- and 15-bit, CLUTs, texture windows), modulation,
// blend modes, mask bits and the bilinear filter.
#include "tests/gpu/raster/raster_util.h"

using swr::blend_pixels;
using swr::texel_fetch;

using Texels = SoftwareGpu;

namespace {
// Page at x base 640 (page 10), y base 256, with the given depth bits.
constexpr int page_of(int depth) { return 10 | 1 << 4 | depth << 7; }
// x counts 16-bit words, not texels: a 4-bit texel at u = 5 lies in word 1, an 8-bit one in word
// 2. The reference writes straight into VRAM.
uint16_t& page_word(int x, int y) { return vram[(256 + y) * 1024 + 640 + x]; }
}  // namespace

TEST_F(Texels, FourAndEightBitTexelsComeThroughTheClut) {
    // Entry i holds 0x4000 + i, so a fetched colour shows which index was read.
    for (int i = 0; i < 256; ++i) vram[500 * 1024 + 32 + i] = static_cast<uint16_t>(0x4000 + i);  // CLUT at (32, 500)
    page_word(1, 3) = 0xDCBA;
    EXPECT_EQ(texel_fetch(5, 3, page_of(0), 32, 500), 0x4000 + 0xB) << "u = 5: word 1, bits 4-7";
    EXPECT_EQ(texel_fetch(7, 3, page_of(0), 32, 500), 0x4000 + 0xD) << "u = 7: bits 12-15";
    page_word(2, 3) = 0x7F12;
    EXPECT_EQ(texel_fetch(4, 3, page_of(1), 32, 500), 0x4000 + 0x12);
    EXPECT_EQ(texel_fetch(5, 3, page_of(1), 32, 500), 0x4000 + 0x7F);
    page_word(200, 255) = 0x1357;
    EXPECT_EQ(texel_fetch(200, 255, page_of(2), 0, 0), 0x1357);
    // Depth 3 reads the same direct colour as depth 2.
    EXPECT_EQ(texel_fetch(200, 255, page_of(3), 0, 0), 0x1357);
}

TEST_F(Texels, TextureWindowReplacesMaskedBitsByTheOffset) {
    // The added 1 keeps column 0 from holding the transparent word 0 and lets each result name its
    // column.
    for (int u = 0; u < 256; ++u) page_word(u, 0) = static_cast<uint16_t>(u + 1);
    sw_set_texture_window(0x1F | 0x1F << 10);
    // With all five mask bits set only the low three bits of u survive: 100 becomes 4 | 0xF8 =
    // 252, whose word is 253.
    for (int u : {0, 7, 8, 100, 255}) EXPECT_EQ(texel_fetch(u, 0, page_of(2), 0, 0), ((u & 7) | 0xF8) + 1) << u;
    sw_set_texture_window(0x02 | 0x01 << 10);  // mask 16, offset 8 -> bit 4 cleared (offset & mask = 0)
    EXPECT_EQ(texel_fetch(0x17, 0, page_of(2), 0, 0), 0x07 + 1);
}

TEST_F(Texels, ModulationTransparencyAndSemiTransparentTexels) {
    page_word(0, 0) = 10 | 10 << 5 | 10 << 10;
    page_word(1, 0) = 0x0000;
    page_word(2, 0) = 0x8000;
    page_word(3, 0) = 0x8000 | 20;
    // The background is 6 in red with bit 15 clear, so any mask bit found later came from a texel.
    vram[5 * 1024 + 0] = vram[5 * 1024 + 1] = vram[5 * 1024 + 2] = vram[5 * 1024 + 3] = 6;
    // Blending is on for the whole rectangle, yet only the two texels with bit 15 may mix with the
    // background.
    sw_set_semi_transparency(1, 0);
    sw_draw_textured_rect(0, 5, 4, 1, 0, 0, 0, 0, page_of(2));
    EXPECT_EQ(vram_at(0, 5), 10 | 10 << 5 | 10 << 10) << "opaque texel, modulation 16 leaves it";
    EXPECT_EQ(vram_at(1, 5), 6) << "texel 0 is never drawn";
    EXPECT_EQ(vram_at(2, 5), 0x8000 | 3) << "0x8000 is black and blended: (6 + 0) >> 1, its mask bit kept";
    EXPECT_EQ(vram_at(3, 5), 0x8000 | 13) << "(6 + 20) >> 1";

    sw_set_semi_transparency(0, 0);
    // The setter takes 8-bit factors and drops three bits, so 31 << 3 arrives as 31 and 16 << 3 as
    // the neutral 16.
    sw_set_color_modulation(31 << 3, 0, 16 << 3, 0);
    sw_draw_textured_rect(0, 6, 1, 1, 0, 0, 0, 0, page_of(2));
    EXPECT_EQ(vram_at(0, 6), 19 | 0 << 5 | 10 << 10) << "(10 * 31) >> 4 = 19, 0 gives 0";
    // The factors of 255 would brighten the texel from 20 to 31 if the raw flag did not bypass
    // them.
    sw_set_color_modulation(255, 255, 255, 1);
    sw_draw_textured_rect(0, 7, 4, 1, 0, 0, 0, 0, page_of(2));
    EXPECT_EQ(vram_at(3, 7), 0x8000 | 20) << "raw texture: no modulation, the texel's bit 15 written";
}

TEST_F(Texels, BlendModes) {
    struct Case {
        // Results round down: mode 0 gives (31 + 30) >> 1 = 30, and mode 3 gives 4 + 9 / 4 = 6.
        // Modes 1 and 3 stop at 31, and mode 2 stops at 0.
        int mode, back, front, expected;
    } cases[] = {{0, 3, 3, 3}, {0, 31, 30, 30}, {1, 20, 20, 31}, {1, 3, 4, 7},
                 {2, 3, 10, 0}, {2, 10, 3, 7},  {3, 30, 31, 31}, {3, 4, 9, 6}};
    for (const Case& c : cases) {
        // The back pixel carries bit 15, and the expected value does not: blending returns colour
        // only.
        const uint16_t back = static_cast<uint16_t>(c.back | c.back << 5 | c.back << 10 | 0x8000);
        const uint16_t front = static_cast<uint16_t>(c.front | c.front << 5 | c.front << 10);
        EXPECT_EQ(blend_pixels(back, front, c.mode), c.expected | c.expected << 5 | c.expected << 10)
            << "mode " << c.mode;
    }
}

TEST_F(Texels, MaskBitsProtectAndMark) {
    vram[0] = 0x8000 | 5;
    vram[1] = 5;
    // The first argument marks written pixels, the second protects marked ones. Here only
    // protection is on, so the unmarked pixel becomes 5 + 3 = 8 without gaining bit 15.
    sw_set_mask_bits(0, 1);
    sw_set_semi_transparency(1, 1);
    sw_draw_flat_rect(0, 0, 2, 1, 3);
    EXPECT_EQ(vram_at(0, 0), 0x8005) << "not even blending changes a masked pixel";
    EXPECT_EQ(vram_at(1, 0), 8);
    sw_set_mask_bits(1, 0);
    sw_set_semi_transparency(0, 0);
    sw_draw_flat_triangle(0, 10, 4, 10, 0, 14, 3);
    // Row 14 is not checked because a triangle's bottom row is not drawn.
    for (int y = 10; y < 14; ++y) EXPECT_EQ(vram_at(0, y), 0x8003);
    sw_draw_line(0, 20, 3, 20, 3);
    EXPECT_EQ(vram_at(3, 20), 0x8003);
}

TEST_F(Texels, DrawsMarkDirtyRows) {
    // Tracking has to be on before the draws, and is switched off again at the end of the test.
    gpu_vram_dirty_set_tracking(1);
    gpu_vram_dirty_clear();
    sw_draw_flat_triangle(0, 10, 4, 10, 0, 14, 3);
    sw_draw_line(0, 100, 0, 101, 1);
    // Four rows from the triangle, 10 to 13, and two from the line, whose end row 101 counts.
    EXPECT_EQ(gpu_vram_dirty_row_count(), 6);
    gpu_vram_dirty_set_tracking(0);
}

TEST_F(Texels, BilinearAtTheTexelCentreReturnsTheTexel) {
    // The filter keeps its neighbours within the current bounds, so they are opened to the whole
    // page before any fetch.
    swr::sw_rect_uv_limits(0, 0, 256, 256);
    page_word(4, 4) = 0x8000 | 7;
    page_word(5, 4) = 31;
    page_word(4, 5) = 31;
    EXPECT_EQ(swr::texel_fetch_bilinear(4.5f, 4.5f, page_of(2), 0, 0), 0x8007);
    // Halfway to the right neighbour: (7 * 128 * 256 + 31 * 128 * 256) / (256 * 256) = 19.
    const uint16_t mixed = swr::texel_fetch_bilinear(5.0f, 4.5f, page_of(2), 0, 0);
    EXPECT_EQ(mixed & 31, 19);
    EXPECT_TRUE(mixed & 0x8000) << "half of the weight is semi-transparent";
    // Nothing was written around (9, 9), so the base texel is 0 and the pixel counts as
    // transparent.
    EXPECT_EQ(swr::texel_fetch_bilinear(9.5f, 9.5f, page_of(2), 0, 0), 0) << "transparent base texel";
}

TEST_F(Texels, TexelBoundsForFiltering) {
    const int x[3] = {0, 64, 0}, y[3] = {0, 0, 64}, u[3] = {0, 64, 0}, v[3] = {0, 0, 64};
    swr::sw_tri_uv_limits(x, y, u, v);
    // The bounds are stored as lowest u, lowest v, highest u, highest v, all inclusive. An end
    // coordinate of 64 is never sampled, hence 63.
    EXPECT_EQ(swr::g_uv_lim[0], 0);
    EXPECT_EQ(swr::g_uv_lim[2], 63);
    EXPECT_EQ(swr::g_uv_lim[3], 63);
    // u runs past 255 and wraps to the left of the page, so its bounds open to the full 0 to 255,
    // while v keeps 10 to 29.
    swr::sw_rect_uv_limits(250, 10, 266, 30);
    EXPECT_EQ(swr::g_uv_lim[0], 0);
    EXPECT_EQ(swr::g_uv_lim[2], 255);
    EXPECT_EQ(swr::g_uv_lim[1], 10);
    EXPECT_EQ(swr::g_uv_lim[3], 29);
    // A mirrored rectangle counts u down from 32 and stops before 0, so its bounds are 1 to 32
    // rather than 0 to 31.
    swr::sw_rect_uv_limits(32, 0, 0, 8);
    EXPECT_EQ(swr::g_uv_lim[0], 1);
    EXPECT_EQ(swr::g_uv_lim[2], 32);
}

TEST_F(Texels, FilteredSpriteSamplesBetweenTexels) {
    // Two texels, red 31 and red 1. Worked by hand: at scale 1 each pixel
    // samples 0.484375 past its texel (weights 252 x 252 for the base, the
    // left neighbour clamped into the sprite's bounds 0..1); at scale 2 the
    // hi-res columns sample at 0.234, 0.734, 1.234 and 1.734 texels.
    sw_renderer_set_scale(2);
    // The filter applies to both surfaces, and the single draw below fills VRAM and the hi-res
    // surface together.
    sw_set_texture_filter(1);
    page_word(0, 0) = 31;
    page_word(1, 0) = 1;
    sw_draw_textured_rect(0, 0, 2, 1, 0, 0, 0, 0, page_of(2));
    EXPECT_EQ(vram_at(0, 0), 30);
    EXPECT_EQ(vram_at(1, 0), 1);
    // The hi-res columns are sampled on their own, not copied from VRAM: native pixel 0 holds 30
    // while both columns over it hold 23.
    const int hires[4] = {23, 23, 8, 1};
    for (int j = 0; j < 4; ++j) EXPECT_EQ(swr::g_hr[j], hires[j]) << j;
    sw_set_texture_filter(0);
}
