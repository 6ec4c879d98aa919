// A textured pixel keeps its texel's mask bit (bit 15), as the console writes
// it: the texture reaches VRAM by a GP0 upload, every textured family is drawn
// by GP0 commands on the software rasteriser, and a later draw with the
// mask-check bit on leaves exactly those pixels alone.
#include "tests/gpu/raster/raster_util.h"

namespace {

uint32_t vw(int x, int y) { return (static_cast<uint32_t>(x) & 0x7FF) | (static_cast<uint32_t>(y) & 0x7FF) << 16; }

// A 16 x 16 15-bit texture at (512, 0): even columns carry bit 15.
uint16_t texel(int u, int v) {
    const uint16_t c = static_cast<uint16_t>((4 + (u & 15)) | (8 + (v & 15)) << 5 | 20 << 10);
    return (u & 1) == 0 ? static_cast<uint16_t>(c | 0x8000) : c;
}

constexpr uint32_t kPage = 8 | 2 << 7;  // x 512, 15-bit

class TexelMask : public SoftwareGpu {
protected:
    void SetUp() override {
        SoftwareGpu::SetUp();
        gp0({0xE3000000u, 0xE4000000u | 511u << 10 | 1023u, 0xE5000000u});
        gp0({0xA0000000u, vw(512, 0), 16u << 16 | 16u});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; x += 2) gpu_write_gp0(texel(x, y) | static_cast<uint32_t>(texel(x + 1, y)) << 16);
    }
};

struct Case {
    const char* name;
    std::vector<uint32_t> words;  // after the draw mode word
    uint32_t draw_mode;
};

TEST_F(TexelMask, TexturedPixelsKeepTheTexelsMaskBitAndAMaskCheckHonoursIt) {
    // Each case draws the texture 1:1 at (100, 100).
    const Case cases[] = {
        {"raw rectangle", {0x65808080u, vw(100, 100), 0, 16u << 16 | 16u}, 0xE1000000u | kPage},
        {"modulated rectangle", {0x64606060u, vw(100, 100), 0, 16u << 16 | 16u}, 0xE1000000u | kPage},
        {"raw triangle",
         {0x25808080u, vw(100, 100), 0x0000, vw(116, 100), kPage << 16 | 0x0010, vw(100, 116), 0x1000},
         0xE1000000u},
        {"modulated quad",
         {0x2C505050u, vw(100, 100), 0x0000, vw(116, 100), kPage << 16 | 0x0010, vw(100, 116), 0x1000, vw(116, 116),
          0x1010},
         0xE1000000u},
        {"semi-transparent quad, mode 1",
         {0x2E808080u, vw(100, 100), 0x0000, vw(116, 100), (kPage | 1 << 5) << 16 | 0x0010, vw(100, 116), 0x1000,
          vw(116, 116), 0x1010},
         0xE1000000u},
        {"semi-transparent rectangle, mode 0", {0x67808080u, vw(100, 100), 0, 16u << 16 | 16u},
         0xE1000000u | kPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int y = 96; y < 120; ++y)
            for (int x = 96; x < 120; ++x) vram[y * 1024 + x] = 0x0421;  // background without the mask bit
        gp0({0xE6000000u, c.draw_mode});
        for (uint32_t w : c.words) gpu_write_gp0(w);
        int drawn = 0;
        for (int y = 100; y < 116; ++y)
            for (int x = 100; x < 116; ++x) {
                const uint16_t p = vram_at(x, y);
                if (p == 0x0421) continue;
                ++drawn;
                ASSERT_EQ(p & 0x8000, texel(x - 100, y - 100) & 0x8000)
                    << "pixel (" << x << ", " << y << ") word " << std::hex << p;
            }
        EXPECT_GE(drawn, 16 * 16 / 2 - 16);

        // Mask check on, a flat rectangle over the area: the pixels written
        // from texels with bit 15 stay, the others take the new colour.
        std::vector<uint16_t> before(vram, vram + 1024 * 512);
        gp0({0xE6000002u, 0x6000F800u, vw(96, 96), 24u << 16 | 24u});  // green 31
        for (int y = 96; y < 120; ++y)
            for (int x = 96; x < 120; ++x) {
                const uint16_t was = before[y * 1024 + x];
                ASSERT_EQ(vram_at(x, y), (was & 0x8000) ? was : 0x03E0)
                    << "(" << x << ", " << y << ")";
            }
    }
    gp0({0xE6000000u});
}

}  // namespace
