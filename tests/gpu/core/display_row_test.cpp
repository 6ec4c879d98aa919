// Row conversion of the 15-bit display: every VRAM value, under every screen
// colour kind, gives the colour of the per-pixel read, also where a row wraps
// at VRAM's right edge.
#include <gtest/gtest.h>

#include <vector>

#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"

namespace {

TEST(DisplayRowArgb, EveryValueEqualsThePixelRead) {
    gpu_init();
    // All 65536 halfwords (mask bit included), 64 rows of 1024.
    for (uint32_t v = 0; v < 65536u; ++v) vram[(v >> 10) * VRAM_WIDTH + (v & 1023u)] = (uint16_t)v;
    struct Case {
        uint32_t x, y;
        int count;
    };
    for (int kind = 0; kind < 4; ++kind) {
        gpu_set_screen_kind(kind);
        for (const Case c : {Case{0, 0, 1024}, Case{1000, 0, 1024}, Case{513, 31, 640}, Case{1023, 62, 2}}) {
            GpuDisplayInfo d{};
            d.display_x = c.x;
            d.display_y = c.y;
            d.width = (uint32_t)c.count;
            d.height = 64;
            std::vector<uint32_t> row((std::size_t)c.count);
            for (int y = 0; y < 64 - (int)c.y; ++y) {
                gpu_display_row_argb(&d, y, row.data(), c.count);
                for (int x = 0; x < c.count; ++x)
                    ASSERT_EQ(row[(std::size_t)x], gpu_display_pixel_argb(&d, x, y))
                        << "kind " << kind << " display " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
        }
    }
    gpu_set_screen_kind(0);
}

// The plain widening (no colour table): each 5-bit channel becomes its value
// times 8, red high, blue low, opaque.
TEST(DisplayRowArgb, PlainWideningOfKnownValues) {
    gpu_init();
    gpu_set_screen_kind(0);
    struct Case {
        uint16_t in;
        uint32_t out;
    };
    const Case cases[] = {{0x0000, 0xFF000000u}, {0x001F, 0xFFF80000u}, {0x03E0, 0xFF00F800u},
                          {0x7C00, 0xFF0000F8u}, {0x7FFF, 0xFFF8F8F8u}, {0x8000, 0xFF000000u},
                          {0x4210, 0xFF808080u}, {0x0421, 0xFF080808u}};
    for (int i = 0; i < 8; ++i) vram[5 * VRAM_WIDTH + 100 + i] = cases[i].in;
    GpuDisplayInfo d{};
    d.display_x = 100;
    d.display_y = 5;
    d.width = 8;
    d.height = 1;
    uint32_t row[8];
    gpu_display_row_argb(&d, 0, row, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row[i], cases[i].out) << std::hex << cases[i].in;
}

}  // namespace
