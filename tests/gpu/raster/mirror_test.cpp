// Mirrored textures through GP0 on the software rasteriser, at internal scale
// 1 and 2: an axis-aligned textured quad whose U and V run backwards is drawn
// as a mirrored rectangle (the end values never sampled), and a background
// host-packet sprite with its mirror bit is drawn flipped left to right. VRAM
// and, at scale 2, each 2 x 2 block of the scaled surface hold the expected
// texels.
#include <functional>

#include "gpu/ws_prims.h"
#include "tests/gpu/raster/raster_util.h"

namespace {

uint32_t vw(int x, int y) { return (static_cast<uint32_t>(x) & 0x7FF) | (static_cast<uint32_t>(y) & 0x7FF) << 16; }

// A 32 x 32 15-bit texture at (512, 0); every texel names its u and v.
uint16_t texel(int u, int v) { return static_cast<uint16_t>((u & 31) | (v & 31) << 5 | 1 << 10); }
constexpr uint32_t kPage = 8 | 2 << 7;

constexpr uint32_t kArena = 0x00090000u, kPacket = kArena + 32;

struct Case {
    const char* name;
    std::function<void()> draw;
    // The texel expected at pixel (100 + j, 100 + i) of the 16 x 16 area.
    std::function<uint16_t(int j, int i)> expect;
};

class Mirror : public SoftwareGpu, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SoftwareGpu::SetUp();
        sw_renderer_set_scale(GetParam());
        gp0({0xE3000000u, 0xE4000000u | 511u << 10 | 1023u, 0xE5000000u, 0xE1000000u | kPage});
        gp0({0xA0000000u, vw(512, 0), 32u << 16 | 32u});
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; x += 2) gpu_write_gp0(texel(x, y) | static_cast<uint32_t>(texel(x + 1, y)) << 16);
    }
    void TearDown() override {
        gpu_ws_bg2d_set_host_arena(0, 0);
        SoftwareGpu::TearDown();
    }
};

// A 16 x 16 textured sprite sent from the host packet at kPacket.
void host_sprite(uint32_t marker) {
    gpu_ws_bg2d_set_host_arena(kArena, 0x100);
    doubles::ram[(kPacket + 28) >> 2] = marker;
    const uint32_t words[] = {0x7D808080u, vw(100, 100), 0x0304u};  // u 4, v 3
    for (int k = 0; k < 3; ++k) {
        gpu_set_gp0_source(kPacket + 4 + 4u * static_cast<uint32_t>(k));
        gpu_write_gp0(words[k]);
    }
    gpu_set_gp0_source(0xFFFFFFFFu);
}

TEST_P(Mirror, ReversedQuadsAndMirroredHostSpritesSampleTheRightTexels) {
    const int s = GetParam();
    ASSERT_EQ(sw_renderer_scale(), s);
    const Case cases[] = {
        {"quad with U and V reversed",
         [] {
             gp0({0x2D808080u, vw(100, 100), 0x1010u, vw(116, 100), kPage << 16 | 0x1000u, vw(100, 116), 0x0010u,
                  vw(116, 116), 0x0000u});
         },
         [](int j, int i) { return texel(16 - j, 16 - i); }},
        {"quad with U reversed only",
         [] {
             gp0({0x2D808080u, vw(100, 100), 0x0014u, vw(116, 100), kPage << 16 | 0x0004u, vw(100, 116), 0x1014u,
                  vw(116, 116), 0x1004u});
         },
         [](int j, int i) { return texel(20 - j, i); }},
        {"quad with V reversed only",
         [] {
             gp0({0x2D808080u, vw(100, 100), 0x1000u, vw(116, 100), kPage << 16 | 0x1010u, vw(100, 116), 0x0000u,
                  vw(116, 116), 0x0010u});
         },
         [](int j, int i) { return texel(j, 16 - i); }},
        {"host sprite", [] { host_sprite(0x58364247u); }, [](int j, int i) { return texel(4 + j, 3 + i); }},
        {"mirrored host sprite", [] { host_sprite(0xD8364247u); },
         [](int j, int i) { return texel(4 + 15 - j, 3 + i); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int y = 90; y < 130; ++y)
            for (int x = 90; x < 130; ++x) vram[y * 1024 + x] = 0;
        if (s > 1)
            for (int y = 90 * s; y < 130 * s; ++y)
                for (int x = 90 * s; x < 130 * s; ++x) swr::g_hr[(size_t)y * swr::g_hr_w + x] = 0;
        c.draw();
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                const uint16_t want = c.expect(j, i);
                ASSERT_EQ(vram_at(100 + j, 100 + i), want) << "VRAM pixel (" << j << ", " << i << ")";
                for (int b = 0; s > 1 && b < s * s; ++b) {
                    const int hx = (100 + j) * s + b % s, hy = (100 + i) * s + b / s;
                    ASSERT_EQ(swr::g_hr[(size_t)hy * swr::g_hr_w + hx], want) << "scaled pixel (" << hx << ", " << hy << ")";
                }
            }
        // Nothing outside the 16 x 16 area.
        EXPECT_EQ(count_nonzero(90, 90, 129, 129), 16 * 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, Mirror, testing::Values(1, 2));

}  // namespace
