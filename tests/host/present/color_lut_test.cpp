// The display colour lookup tables: the plain expansion and the three screen
// models at their default strengths, names, bit 15 and the wide-gamut target.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include <cstdlib>
#include <vector>

#include "gpu/gpu_display.h"
#include "host/present/color_lut.h"

namespace {

using Rgb = std::array<int, 3>;

// Ties the table's release to color_lut_destroy, so a test that leaves early through a failed
// ASSERT still frees it.
struct LutDeleter {
    void operator()(ColorLut* t) const { color_lut_destroy(t); }
};
using Lut = std::unique_ptr<ColorLut, LutDeleter>;

Lut make(int kind, int wide = 0, double strength = -1.0) {
    const ColorLutParams p{kind, strength, wide};
    return Lut(color_lut_create(&p));
}

// Red sits in the low five bits of c, green in the next five and blue above them: 0x001F is full
// red, 0x7C00 full blue.
Rgb map(const ColorLut* t, uint16_t c) {
    uint8_t r = 0, g = 0, b = 0;
    color_lut_map555(t, c, &r, &g, &b);
    return {r, g, b};
}

}  // namespace

TEST(ColorLut, ScreenModelsMapBlackWhiteAndRed) {
    struct Case {
        int kind;
        uint16_t colour;
        Rgb want;
    };
    // Kind 0 repeats the top bits of each 5-bit value in the low bits: 16 gives 16 * 8 + 16 / 4 =
    // 132, and 31 gives 248 + 7 = 255. The other kinds lift black and lower white, so neither end
    // reaches 0 or 255.
    const Case cases[] = {
        {0, 0x7FFF, {255, 255, 255}}, {0, 0x001F, {255, 0, 0}},     {0, 0x0010, {132, 0, 0}},
        {0, 0x0000, {0, 0, 0}},       {1, 0x0000, {13, 13, 13}},    {1, 0x7FFF, {246, 246, 246}},
        {1, 0x001F, {239, 39, 13}},   {2, 0x0000, {29, 29, 29}},    {2, 0x7FFF, {244, 244, 244}},
        {3, 0x0000, {7, 7, 7}},       {3, 0x7FFF, {249, 249, 249}},
    };
    for (const Case& k : cases) {
        const Lut t = make(k.kind);
        ASSERT_TRUE(t);
        EXPECT_EQ(map(t.get(), k.colour), k.want) << "kind " << k.kind << " colour " << k.colour;
        // The OR yields an int, hence the cast back to 16 bits; 0x801F has to map as 0x001F does.
        EXPECT_EQ(map(t.get(), (uint16_t)(k.colour | 0x8000)), k.want) << "bit 15 is ignored";
        EXPECT_EQ(color_lut_is_passthrough(t.get()), k.kind == 0 ? 1 : 0);
    }
}

TEST(ColorLut, NullParametersGiveThePlainExpansion) {
    const Lut t(color_lut_create(nullptr));
    ASSERT_TRUE(t);
    EXPECT_EQ(color_lut_is_passthrough(t.get()), 1);
    EXPECT_EQ(map(t.get(), 0x7C00), (Rgb{0, 0, 255}));
    EXPECT_EQ(color_lut_is_passthrough(nullptr), 0);
    color_lut_destroy(nullptr);
}

TEST(ColorLut, StrengthRaisesTheCrtGammaAndWideGamutKeepsWhite) {
    // All three tables are kind 1, and p3 and strong each change one parameter from srgb, so a
    // difference below comes from that parameter alone.
    const Lut srgb = make(1), p3 = make(1, 1), strong = make(1, 0, 1.0);
    EXPECT_EQ(map(p3.get(), 0x7FFF), map(srgb.get(), 0x7FFF));
    // Display P3's red is wider: the screen's red needs less of it.
    EXPECT_LT(map(p3.get(), 0x001F)[0], map(srgb.get(), 0x001F)[0]);
    // A steeper gamma darkens the mid-tones, not black or white.
    const uint16_t grey = 16 | 16 << 5 | 16 << 10;
    EXPECT_LT(map(strong.get(), grey)[1], map(srgb.get(), grey)[1]);
    EXPECT_EQ(map(strong.get(), 0x7FFF), map(srgb.get(), 0x7FFF));
    EXPECT_EQ(map(strong.get(), 0), map(srgb.get(), 0));
}

TEST(ColorLut, ScreenNamesAreExactAndCaseSensitive) {
    struct Case {
        const char* name;
        int ok, kind;
    };
    // 42 is a marker no valid name yields: where ok is 0, finding it again proves that a refused
    // name leaves the output untouched.
    const Case cases[] = {{"raw", 1, 0},  {"crt", 1, 1},  {"composite", 1, 2}, {"trinitron", 1, 3},
                          {"CRT", 0, 42}, {"Raw", 0, 42}, {"", 0, 42},         {"crt ", 0, 42}};
    for (const Case& k : cases) {
        int kind = 42;
        EXPECT_EQ(screen_kind_from_name(k.name, &kind), k.ok) << k.name;
        EXPECT_EQ(kind, k.kind) << k.name;
    }
    int kind = 42;
    EXPECT_EQ(screen_kind_from_name(nullptr, &kind), 0);
    EXPECT_EQ(screen_kind_from_name("crt", nullptr), 0);
    EXPECT_EQ(kind, 42);
}

TEST(ColorLut, TheGpuDisplayFetchMapsThroughTheConfiguredScreen) {
    std::vector<uint16_t> vram(1024 * 512, 0);
    vram[0] = 0x001F;
    GpuDisplayInfo info{};
    auto fetch = [&] {
        uint8_t r = 0, g = 0, b = 0;
        gpu_display_pixel_rgb_in(vram.data(), &info, 0, 0, &r, &g, &b);
        return Rgb{r, g, b};
    };
    // A value inherited from the environment would override the kind set on the next line.
    unsetenv("PSX_SCREEN");
    gpu_set_screen_kind(1);
    EXPECT_EQ(fetch(), (Rgb{239, 39, 13}));
    setenv("PSX_SCREEN", "trinitron", 1);  // the name wins over the configured kind
    // The configured kind is already 1 here, so going to 2 and back makes both calls real changes
    // while the variable is set.
    gpu_set_screen_kind(2);
    gpu_set_screen_kind(1);
    const Lut trinitron = make(3);
    EXPECT_EQ(fetch(), map(trinitron.get(), 0x001F));
    unsetenv("PSX_SCREEN");
    gpu_set_screen_kind(0);  // the raw table passes through: the plain 5-to-8-bit shift
    // The shift alone gives 31 * 8 = 0xF8, not the 255 that the kind 0 table itself returns for
    // the same colour.
    EXPECT_EQ(fetch(), (Rgb{0xF8, 0, 0}));
}
