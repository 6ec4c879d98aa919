// Textured spans that end within a group of eight (SSE2) or sixteen (AVX2)
// pixels of VRAM's last column are written pixel by pixel. A triangle drawn across the row end must
// leave its visible columns exactly as the same triangle drawn away from the
// end: the edge walk and the interpolation move with the triangle by whole
// pixels, and both places start from the same background.
#include <cstdint>
#include <random>

#include "tests/gpu/raster/raster_util.h"

namespace {

struct Case {
    const char* name;
    int depth;  // 0 4-bit, 1 8-bit, 2 15-bit
    bool shaded;
    int semi;  // -1 off, else the blend mode
    bool mask_check;
    int width;  // triangle width: the right edge lands 1..7 pixels past a group start
};

class SpanRowEnd : public SoftwareGpu {};

TEST_F(SpanRowEnd, SpansCutByTheRowEndMatchTheSameSpansAwayFromIt) {
    const Case cases[] = {
        {"8-bit plain", 1, false, -1, false, 29},    {"8-bit shaded", 1, true, -1, false, 35},
        {"4-bit average", 0, false, 0, false, 42},   {"15-bit additive", 2, false, 1, true, 51},
        {"8-bit shaded subtract", 1, true, 2, true, 61}, {"4-bit shaded quarter", 0, true, 3, false, 26},
    };
    // The two places: x 1000 (cut by the row end at 1024) and x 300.
    constexpr int kFar = 1000, kNear = 300, kTop = 100, kHeight = 40;
    for_each_span_path([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::mt19937 rng(static_cast<unsigned>(c.width * 7 + c.depth));
            // Texture page 8 (x 512..), rows 256..511; CLUT at row 20.
            for (int i = 0; i < 1024 * 512; ++i) swr::g_vram[i] = 0;
            for (int y = 256; y < 512; ++y)
                for (int x = 512; x < 768; ++x) swr::g_vram[y * 1024 + x] = static_cast<uint16_t>(rng());
            for (int x = 0; x < 256; ++x) swr::g_vram[20 * 1024 + x] = static_cast<uint16_t>(rng() | (x % 9 == 0));
            // The same background at both places.
            uint16_t back[kHeight + 1][24];
            for (int y = kTop; y < kTop + kHeight + 1; ++y)
                for (int x = 0; x < 24; ++x) {
                    const uint16_t b = static_cast<uint16_t>(rng());
                    back[y - kTop][x] = b;
                    swr::g_vram[y * 1024 + kFar + x] = b;
                    swr::g_vram[y * 1024 + kNear + x] = b;
                }
            sw_set_draw_area(0, 0, 1023, 511);
            sw_set_draw_offset(0, 0);
            sw_set_semi_transparency(c.semi >= 0, c.semi < 0 ? 0 : c.semi);
            sw_set_mask_bits(0, c.mask_check);
            sw_set_texture_window(0);
            sw_set_color_modulation(200, 96, 150, 0);
            const int tpage = 8 | 1 << 4 | c.depth << 7;
            for (const int x : {kFar, kNear}) {
                if (c.shaded)
                    sw_draw_shaded_textured_triangle(x - 5, kTop, 3, 7, 0x2080F0, x + c.width, kTop + 2, 250, 30,
                                                     0x40C010, x - 3, kTop + kHeight, 40, 240, 0xF0F0F0, 0, 20, tpage,
                                                     0);
                else
                    sw_draw_textured_triangle(x - 5, kTop, 3, 7, x + c.width, kTop + 2, 250, 30, x - 3, kTop + kHeight,
                                              40, 240, 0, 20, tpage);
            }
            // Every column must match, and the last eight must have been drawn.
            int differing = 0, drawn_in_last_group = 0;
            for (int y = kTop; y < kTop + kHeight + 1; ++y)
                for (int x = 0; x < 24; ++x) {
                    const uint16_t far = swr::g_vram[y * 1024 + kFar + x];
                    differing += far != swr::g_vram[y * 1024 + kNear + x];
                    drawn_in_last_group += x >= 16 && far != back[y - kTop][x];
                }
            EXPECT_EQ(differing, 0);
            EXPECT_GT(drawn_in_last_group, 0);
        }
    });
}

}  // namespace
