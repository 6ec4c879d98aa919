// A 4-bit texture whose CLUT entry 0 is 0x0000 (transparent) drawn 1:1 over a
// known background through GP0 on the software rasteriser, at internal scale
// 1 and 2: as quads and as sprites, raw and modulated, every pixel of a
// transparent texel keeps the background and every other pixel takes its
// CLUT colour. The glyph has transparent texels between ink on both sides
// (column 4 of rows 2-4 among them) and at its edges.
#include <functional>

#include "tests/gpu/raster/raster_util.h"

namespace {

uint32_t vw(int x, int y) { return (static_cast<uint32_t>(x) & 0x7FF) | (static_cast<uint32_t>(y) & 0x7FF) << 16; }

// CLUT indices of the 16 x 16 glyph, one hex digit per texel; 0 is transparent.
const char* const kGlyph[16] = {
    "0000000000000000", "0123456789ABCDE0", "01230567000000F0", "0FED0BA90FFFF0F0",
    "01110222033330F0", "0000000000000000", "1111111111111111", "0101010101010101",
    "1010101010101010", "0000111100001111", "F00000000000000F", "0F000000000000F0",
    "00F0000000000F00", "000F00000000F000", "0000F000000F0000", "00000FFFFFF00000",
};
int glyph(int u, int v) {
    const char c = kGlyph[v][u];
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// CLUT at (0, 500): entry 0 transparent, the others opaque colours.
uint16_t clut_entry(int i) {
    return i == 0 ? 0 : static_cast<uint16_t>(i | (31 - i) << 5 | (i * 2) << 10);
}

constexpr uint16_t kBackground = 0x1CE7;  // 7, 7, 7
constexpr uint32_t kPage = 8;             // x 512, y 0, 4-bit
constexpr uint32_t kClut = 500u << 6;     // x 0, y 500

struct Case {
    const char* name;
    std::vector<uint32_t> words;
};

class ClutTransparency : public SoftwareGpu, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SoftwareGpu::SetUp();
        sw_renderer_set_scale(GetParam());
        gp0({0xE3000000u, 0xE4000000u | 511u << 10 | 1023u, 0xE5000000u, 0xE1000000u | kPage});
        // The texture: 16 texels a row, four to a halfword, low nibble first.
        gp0({0xA0000000u, vw(512, 0), 16u << 16 | 4u});
        for (int v = 0; v < 16; ++v)
            for (int h = 0; h < 4; h += 2) {
                uint32_t w = 0;
                for (int k = 0; k < 8; ++k) w |= static_cast<uint32_t>(glyph(4 * h + k, v)) << (4 * k);
                gpu_write_gp0(w);
            }
        gp0({0xA0000000u, vw(0, 500), 1u << 16 | 16u});
        for (int i = 0; i < 16; i += 2) gpu_write_gp0(clut_entry(i) | static_cast<uint32_t>(clut_entry(i + 1)) << 16);
    }
};

TEST_P(ClutTransparency, TransparentTexelsKeepTheBackground) {
    const int s = GetParam();
    // Each case draws the glyph 1:1 at (100, 100).
    const Case cases[] = {
        {"raw quad",
         {0x2D808080u, vw(100, 100), kClut << 16 | 0x0000u, vw(116, 100), kPage << 16 | 0x0010u, vw(100, 116),
          0x1000u, vw(116, 116), 0x1010u}},
        {"modulated quad",
         {0x2C808080u, vw(100, 100), kClut << 16 | 0x0000u, vw(116, 100), kPage << 16 | 0x0010u, vw(100, 116),
          0x1000u, vw(116, 116), 0x1010u}},
        {"raw sprite", {0x65808080u, vw(100, 100), kClut << 16, 16u << 16 | 16u}},
        {"modulated 16 x 16 sprite", {0x7C808080u, vw(100, 100), kClut << 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int y = 96; y < 120; ++y)
            for (int x = 96; x < 120; ++x) vram[y * 1024 + x] = kBackground;
        if (s > 1)
            for (int y = 96 * s; y < 120 * s; ++y)
                for (int x = 96 * s; x < 120 * s; ++x) swr::g_hr[(size_t)y * swr::g_hr_w + x] = kBackground;
        for (uint32_t w : c.words) gpu_write_gp0(w);
        for (int y = 96; y < 120; ++y)
            for (int x = 96; x < 120; ++x) {
                const int u = x - 100, v = y - 100;
                const bool inside = u >= 0 && u < 16 && v >= 0 && v < 16;
                const uint16_t want = inside && glyph(u, v) != 0 ? clut_entry(glyph(u, v)) : kBackground;
                ASSERT_EQ(vram_at(x, y), want) << "texel (" << u << ", " << v << ")";
                for (int b = 0; s > 1 && b < s * s; ++b) {
                    const int hx = x * s + b % s, hy = y * s + b / s;
                    ASSERT_EQ(swr::g_hr[(size_t)hy * swr::g_hr_w + hx], want)
                        << "scaled pixel (" << hx << ", " << hy << "), texel (" << u << ", " << v << ")";
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ClutTransparency, testing::Values(1, 2));

}  // namespace
