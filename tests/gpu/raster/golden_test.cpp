// Golden VRAM images of small scenes fed as GP0 words through the GPU core
// onto the software rasteriser. Each scene is compared with its checked-in
// image (tests/fixtures/gpu/*.vram, with a PNG beside it), and a few pixels
// of each are worked out by hand below. The images are remade only by the
// separate command ./build/tests/gpu/raster/gpu_golden_update.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/gpu/common/golden.h"
#include "tests/gpu/raster/raster_util.h"

namespace {
uint32_t vw(int x, int y) { return (static_cast<uint32_t>(x) & 0x7FF) | (static_cast<uint32_t>(y) & 0x7FF) << 16; }
uint32_t xy(int x, int y) { return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16; }
constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }

// The pixels of VRAM (0, 0)-(w - 1, h - 1), row by row.
std::vector<uint16_t> region(int w, int h) {
    std::vector<uint16_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(vram_at(x, y));
    return out;
}

class Golden : public SoftwareGpu {
protected:
    static void compare(const std::string& name, int w, int h) { golden_check(name, w, h, region(w, h)); }
};

void upload(int x, int y, int w, int h, const std::vector<uint16_t>& px) {
    gp0({0xA0000000, xy(x, y), xy(w, h)});
    for (size_t i = 0; i < px.size(); i += 2)
        gpu_write_gp0(px[i] | (i + 1 < px.size() ? static_cast<uint32_t>(px[i + 1]) << 16 : 0u));
}
}  // namespace

TEST_F(Golden, FlatGouraudSemiTransparentAndLines) {
    gp0({0xE3000000, 0xE4000000 | 63u << 10 | 63u, 0xE5000000});
    gp0({0x02102030, xy(0, 0), xy(64, 64)});
    gp0({0x200000FF, vw(4, 4), vw(28, 4), vw(4, 28)});
    gp0({0x300000F8, vw(36, 4), 0x0000F800, vw(60, 4), 0x00F80000, vw(36, 28)});
    gp0({0xE1000000, 0x62FFFFFF, vw(8, 12), xy(24, 16)});
    gp0({0x40FFFFFF, vw(4, 40), vw(60, 60)});
    gp0({0x580000F8, vw(4, 62), 0x0000F800, vw(30, 50), 0x00F80000, vw(60, 62), 0x55555555});

    EXPECT_EQ(vram_at(2, 2), rgb(6, 4, 2)) << "the fill: 0x30, 0x20, 0x10 lose their low three bits";
    EXPECT_EQ(vram_at(5, 5), rgb(31, 0, 0)) << "inside the flat triangle";
    // Row 14 of the triangle spans x 4..17 (its slanted edge is x = 32 - y).
    EXPECT_EQ(vram_at(10, 14), rgb(31, 15, 15)) << "red under white, mode 0: (31 + 31) >> 1, (0 + 31) >> 1";
    EXPECT_EQ(vram_at(30, 14), rgb(18, 17, 16)) << "background under white: (6 + 31) >> 1 ...";
    EXPECT_EQ(vram_at(36, 4), rgb(31, 0, 0)) << "Gouraud top-left corner";
    // Row 4 runs from red at x 36 to green at x 60: t = 0.5 at x 48,
    // red 31 + trunc(0.5 * -31) = 16, green trunc(0.5 * 31) = 15.
    EXPECT_EQ(vram_at(48, 4), rgb(16, 15, 0));
    EXPECT_EQ(vram_at(4, 40), 0x7FFF);
    EXPECT_EQ(vram_at(60, 60), 0x7FFF);
    EXPECT_EQ(vram_at(4, 62), rgb(31, 0, 0));
    EXPECT_EQ(vram_at(30, 50), rgb(0, 31, 0));
    EXPECT_EQ(vram_at(60, 62), rgb(0, 0, 31));
    compare("flat_gouraud_semi", 64, 64);
}

TEST_F(Golden, FourBitTexturesWithClutModulationAndWindow) {
    std::vector<uint16_t> clut(16);
    for (int i = 1; i < 16; ++i) clut[i] = rgb(i, 0, 31 - i);
    std::vector<uint16_t> texture(4 * 16);
    for (int v = 0; v < 16; ++v)
        for (int k = 0; k < 4; ++k) {
            uint16_t word = 0;
            for (int n = 0; n < 4; ++n) word |= static_cast<uint16_t>(((4 * k + n + v) & 15) << (4 * n));
            texture[v * 4 + k] = word;
        }
    upload(64, 32, 16, 1, clut);
    upload(64, 0, 4, 16, texture);
    gp0({0xE3000000, 0xE4000000 | 63u << 10 | 63u, 0xE1000001});
    const uint32_t clut_bits = (4u | 32u << 6) << 16;
    gp0({0x7C808080, vw(4, 4), clut_bits});
    gp0({0x24808080, vw(24, 4), clut_bits | 0x0000, vw(56, 4), 0x00010000 | 0x000F, vw(24, 36), 0x0F00});
    gp0({0x7C404040, vw(4, 24), clut_bits});
    gp0({0xE2000000 | 1u | 1u << 10, 0x74808080, vw(4, 44), clut_bits, 0xE2000000});
    gp0({0x65101010, vw(24, 44), clut_bits, xy(16, 8)});

    EXPECT_EQ(vram_at(4, 4), 0) << "index 0 of the CLUT is transparent";
    EXPECT_EQ(vram_at(5, 4), rgb(1, 0, 30));
    EXPECT_EQ(vram_at(10, 7), rgb(9, 0, 22)) << "u 6 + v 3";
    EXPECT_EQ(vram_at(7, 26), rgb(2, 0, 13)) << "index 5 at half modulation: 5 * 8 >> 4, 26 * 8 >> 4";
    EXPECT_EQ(vram_at(4, 44), rgb(8, 0, 23)) << "the window forces u bit 3 on: u 0 reads texel 8";
    // Triangle row 4 spans x 24..55 with u = 15 * (x - 24) / 32: u reaches 1 at x 27.
    EXPECT_EQ(vram_at(26, 4), 0);
    EXPECT_EQ(vram_at(27, 4), rgb(1, 0, 30));
    EXPECT_EQ(vram_at(27, 44), rgb(3, 0, 28)) << "raw texture ignores the dark colour";
    compare("textured_4bit", 128, 64);
}

TEST_F(Golden, BlendModesAndMaskBits) {
    gp0({0xE3000000, 0xE4000000 | 63u << 10 | 63u, 0x02808080, xy(0, 0), xy(64, 32)});
    for (uint32_t m = 0; m < 4; ++m) gp0({0xE1000000 | m << 5, 0x62404040, vw(static_cast<int>(m) * 16, 0), xy(14, 8)});
    gp0({0xE6000001, 0x600000F8, vw(0, 10), xy(32, 8)});
    gp0({0xE6000002, 0x6000F800, vw(16, 14), xy(32, 8)});

    const int expected[4] = {12, 24, 8, 18};  // back 16, front 8: (16+8)>>1, 16+8, 16-8, 16+(8>>2)
    for (int m = 0; m < 4; ++m) EXPECT_EQ(vram_at(m * 16 + 3, 3), rgb(expected[m], expected[m], expected[m])) << m;
    EXPECT_EQ(vram_at(15, 3), rgb(16, 16, 16)) << "between the rectangles";
    EXPECT_EQ(vram_at(20, 15), 0x8000 | rgb(31, 0, 0)) << "masked red survives the green rectangle";
    EXPECT_EQ(vram_at(40, 15), rgb(0, 31, 0));
    EXPECT_EQ(vram_at(20, 19), rgb(0, 31, 0));
    compare("blend_mask", 64, 32);
}

TEST_F(Golden, DrawingAreaOffsetCopyAndFill) {
    gp0({0xE3000000 | 8u << 10 | 8u, 0xE4000000 | 39u << 10 | 39u, 0xE5000000 | 2u << 11 | 4u});
    gp0({0x20FFFFFF, vw(0, 0), vw(60, 0), vw(0, 60)});
    gp0({0x80000000, xy(8, 8), xy(44, 44), xy(16, 16)});
    gp0({0x02FF0000, xy(48, 0), xy(16, 4)});

    EXPECT_EQ(vram_at(8, 8), 0x7FFF);
    EXPECT_EQ(vram_at(7, 10), 0) << "left of the drawing area";
    EXPECT_EQ(vram_at(39, 20), 0x7FFF);
    EXPECT_EQ(vram_at(40, 20), 0) << "right of the drawing area";
    // With the offset the slanted edge is x = 66 - y: row 39 ends before x 27.
    EXPECT_EQ(vram_at(26, 39), 0x7FFF);
    EXPECT_EQ(vram_at(27, 39), 0);
    EXPECT_EQ(vram_at(44, 44), 0x7FFF) << "a copy ignores the drawing area";
    EXPECT_EQ(vram_at(50, 1), rgb(0, 0, 31)) << "so does a fill";
    compare("area_offset_copy", 64, 64);
}

// Texture depths, the shaded-textured triangle, bilinear filtering of a
// triangle and a scaled sprite, a fill that wraps and uploaded content.
TEST_F(Golden, TextureDepthsFilterAndWrappingFill) {
    // 15-bit texture at (64, 0), 8 x 8: texel (u, v) = rgb(4u, 4v, 1).
    std::vector<uint16_t> t15(64);
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) t15[static_cast<size_t>(v * 8 + u)] = rgb(4 * u, 4 * v, 1);
    upload(64, 0, 8, 8, t15);
    // 8-bit texture at (128, 0), 16 x 8 texels (8 x 8 words): index = u + 16 v;
    // its CLUT at (0, 60): entry i = rgb(i & 31, i >> 3, 31).
    std::vector<uint16_t> t8(64);
    for (int v = 0; v < 8; ++v)
        for (int k = 0; k < 8; ++k)
            t8[static_cast<size_t>(v * 8 + k)] = static_cast<uint16_t>((2 * k + 16 * v) | (2 * k + 1 + 16 * v) << 8);
    upload(128, 0, 8, 8, t8);
    std::vector<uint16_t> clut(256);
    for (int i = 0; i < 256; ++i) clut[static_cast<size_t>(i)] = rgb(i & 31, (i >> 3) & 31, 31);
    upload(0, 60, 256, 1, clut);

    gp0({0xE3000000, 0xE4000000 | 59u << 10 | 127u, 0xE5000000});
    const uint32_t page15 = (1u | 2u << 7) << 16, page8 = (2u | 1u << 7) << 16, clut8 = (60u << 6) << 16;
    // Raw 15-bit triangle with u = x and v = y along its legs.
    gp0({0x25000000, vw(0, 0), 0x0000, vw(8, 0), page15 | 0x0008, vw(0, 8), 0x0800});
    // Raw 8-bit triangle at x 16.
    gp0({0x25000000, vw(16, 0), clut8 | 0x0000, vw(32, 0), page8 | 0x0010, vw(16, 8), 0x0800});
    // Shaded 15-bit triangle: half brightness at every corner.
    gp0({0x34404040, vw(40, 0), 0x0000, 0x404040, vw(48, 0), page15 | 0x0008, 0x404040, vw(40, 8), 0x0800});
    // Bilinear 15-bit triangle and a sprite scaled twice across.
    gr_set_texture_filter(1);
    gp0({0x25000000, vw(0, 16), 0x0000, vw(16, 16), page15 | 0x0008, vw(0, 32), 0x0800});
    gr_set_texture_filter(0);
    gr_draw_textured_rect_scaled(32, 16, 16, 8, 0, 0, 8, 8, 0, 0, 1 | 2 << 7);
    // A fill from x 1008, 32 wide, wraps to columns 0..15.
    gp0({0x020000F8, xy(1008, 40), xy(32, 8)});

    EXPECT_EQ(vram_at(2, 3), rgb(8, 12, 1)) << "15-bit texel (2, 3)";
    EXPECT_EQ(vram_at(16 + 5, 2), clut[5 + 32]) << "8-bit index 5 + 16 * 2";
    EXPECT_EQ(vram_at(40 + 2, 2), rgb(4, 4, 0)) << "(c * 8) >> 4 halves every channel: 8 -> 4, 8 -> 4, 1 -> 0";
    EXPECT_EQ(vram_at(32 + 4, 18), rgb(8, 8, 1)) << "scaled sprite, 8 texels over 16 columns: column 4 samples u 2";
    EXPECT_EQ(vram_at(5, 42), rgb(31, 0, 0)) << "the fill wrapped";
    EXPECT_EQ(vram_at(16, 42), 0);
    EXPECT_EQ(vram_at(64 + 7, 7), rgb(28, 28, 1)) << "uploaded content";
    compare("texture_depths_filter", 128, 64);
}
