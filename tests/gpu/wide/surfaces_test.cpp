// Wide surfaces of the software rasteriser: slots and their keys, clears,
// readout, and the wide target of each draw front with its x mapping.
#include <gtest/gtest.h>

#include <vector>

#include "gpu/sw_internal.h"
#include "gpu/sw_raster.h"

namespace {

// Every test gets a fresh VRAM of 1024 by 512 zeros that the fixture owns and the rasteriser draws
// into directly. Configuring a width of 0 before and after each test frees the wide surfaces,
// which are global and would otherwise carry over.
class WideSurfaces : public ::testing::Test {
protected:
    std::vector<uint16_t> vram = std::vector<uint16_t>(1024 * 512, 0);
    void SetUp() override {
        sw_renderer_init(vram.data());
        sw_renderer_set_scale(1);
        sw_wide_configure(0, 0);
        sw_wide_set_view(0, 0, 0, 0);
    }
    void TearDown() override {
        sw_wide_configure(0, 0);
        sw_renderer_set_scale(1);
    }
    // Pixel of the current surface at a wide column and row (scale s).
    static uint16_t at(int col, int row) { return swr::g_wide_cur[static_cast<size_t>(row) * swr::wide_target().width + col]; }
    // Columns of a row of the current surface holding the colour.
    static std::vector<int> columns(int row, uint16_t colour) {
        std::vector<int> out;
        for (int c = 0; c < swr::wide_target().width; ++c)
            if (at(c, row) == colour) out.push_back(c);
        return out;
    }
};

// An offset only moves where x 0 falls, so the memory can stay. A new width changes the length of
// a row, so the surface is freed, its base becomes -1 and the current pointer is cleared with it.
TEST_F(WideSurfaces, SlotsAreKeptForAnOffsetChangeAndFreedForAWidthChange) {
    sw_wide_configure(424, 52);
    uint16_t* first = sw_wide_set_target(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(swr::g_wide_base[0], 0);
    sw_wide_configure(424, 40);
    EXPECT_EQ(swr::g_wide_surf[0], first) << "only the offset changed";
    EXPECT_EQ(swr::g_wide_cur, first);
    EXPECT_EQ(swr::g_wide_off, 40);
    sw_wide_configure(400, 40);
    EXPECT_EQ(swr::g_wide_surf[0], nullptr);
    EXPECT_EQ(swr::g_wide_base[0], -1);
    EXPECT_EQ(swr::g_wide_cur, nullptr);
    EXPECT_EQ(sw_wide_width(), 400);
}

// There are four slots. A fifth base leaves no current surface, so drawing goes to VRAM alone, but
// the four existing surfaces stay and can be selected again.
TEST_F(WideSurfaces, AFifthBaseGetsNoSurfaceAndDrawsSkipTheWideTarget) {
    sw_wide_configure(424, 52);
    for (int b : {0, 320, 640, 704}) ASSERT_NE(sw_wide_set_target(b), nullptr) << b;
    EXPECT_EQ(sw_wide_set_target(900), nullptr);
    EXPECT_EQ(swr::g_wide_cur, nullptr);
    sw_draw_flat_rect(0, 0, 4, 4, 0x1F);  // VRAM only
    EXPECT_EQ(vram[0], 0x1F);
    EXPECT_NE(sw_wide_set_target(320), nullptr) << "an existing base is found again";
    uint32_t out[424];
    EXPECT_EQ(sw_render_wide_display(out, sizeof out, 900, 0, 1), 0) << "no surface, no readout";
}

TEST_F(WideSurfaces, XMappingAndTheFullSpanRectangle) {
    sw_wide_configure(424, 52);
    sw_wide_set_target(0);
    sw_draw_line(0, 3, 0, 3, 0x1F);
    // The column is x plus the offset: -52 + 52 = 0, the leftmost one of the surface.
    sw_draw_line(-52, 4, -52, 4, 0x3E0);
    EXPECT_EQ(columns(3, 0x1F), std::vector<int>{52}) << "VRAM x 0 is wide column 52";
    EXPECT_EQ(columns(4, 0x3E0), std::vector<int>{0});
    sw_draw_flat_rect(0, 10, 320, 1, 0x7C00);
    EXPECT_EQ(columns(10, 0x7C00).size(), 424u) << "a rectangle over the whole 4:3 picture fills the wide width";
    // One pixel short of the full span and the rectangle is no longer stretched: it keeps its 319
    // columns, from 52 to 370.
    sw_draw_flat_rect(0, 11, 319, 1, 0x7C00);
    const auto part = columns(11, 0x7C00);
    ASSERT_EQ(part.size(), 319u);
    EXPECT_EQ(part.front(), 52);
    // A view shift and pads move the picture and keep the pad columns untouched.
    sw_wide_set_view(1, 10, 30, 0);
    // The shift of 10 is added to the offset of 52, so x maps to x + 62. The left end, -100 + 62 =
    // -38, is cut at the pad of 30 columns; the right end is 99 + 62 = 161.
    sw_draw_flat_rect(-100, 12, 200, 1, 0x1F);
    const auto shifted = columns(12, 0x1F);
    ASSERT_FALSE(shifted.empty());
    EXPECT_EQ(shifted.front(), 30) << "pad";
    EXPECT_EQ(shifted.back(), -100 + 200 - 1 + 62);
}

TEST_F(WideSurfaces, ClearsReadoutAndDumpAtScaleTwo) {
    sw_renderer_set_scale(2);
    sw_wide_configure(100, 10);
    sw_wide_clear(0, 511, 1, 0x1F);
    // At scale 2 the surface has 200 columns and an offset of 10 makes margins of 20, so the right
    // one is 180 .. 199. The last argument, 2, asks for that side alone.
    sw_wide_clear_margins(0, 0, 1, 0x7C00, 2);
    uint16_t* s = sw_wide_set_target(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s[0], 0) << "left margin not asked";
    EXPECT_EQ(s[199], 0x7C00);
    EXPECT_EQ(s[180], 0x7C00);
    EXPECT_EQ(s[179], 0);
    EXPECT_EQ(s[200 + 199], 0x7C00) << "both scaled rows";
    EXPECT_EQ(s[2 * 200 + 199], 0);
    // Rows 510 and 511 at scale 2 are surface rows 1020-1023; rows past the
    // end repeat the last one.
    std::vector<uint32_t> out(200 * 8, 1);
    // The return value counts pixels, 200 columns by 8 rows, while the pitch is given in bytes.
    ASSERT_EQ(sw_render_wide_display(out.data(), 200 * 4, 0, 510, 4), 200 * 2 * 4);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[static_cast<size_t>(i) * 200 + 17], i < 2 ? 0xFF000000u : 0xFFF80000u) << "row " << i;
    std::vector<uint32_t> full(200 * 1024);
    int w = 0, h = 0;
    // The capacity is in pixels, and being one short refuses the whole dump.
    EXPECT_EQ(sw_wide_dump_full(full.data(), static_cast<int>(full.size()) - 1, &w, &h, 0), 0) << "too small";
    ASSERT_EQ(sw_wide_dump_full(full.data(), static_cast<int>(full.size()), &w, &h, 0), 200 * 1024);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 1024);
    // Each 5-bit channel is moved up by 3, so 31 becomes 0xF8. Blue lands in the low byte and red
    // in bits 16 to 23, under an opaque alpha.
    EXPECT_EQ(full[199], 0xFF0000F8u) << "blue margin";
    EXPECT_EQ(full[1023 * 200], 0xFFF80000u);
    sw_renderer_set_scale(1);
    EXPECT_EQ(swr::g_wide_surf[0], nullptr) << "a scale change frees the surfaces";
}

TEST_F(WideSurfaces, ClearMarginsNeedsARealMargin) {
    // An offset of 0 leaves no margin, and 50 on a width of 100 leaves no picture between the
    // margins: 100 - 2 * 50 = 0. Both count as having nothing to clear.
    for (int off : {0, 50}) {
        sw_wide_configure(0, 0);
        sw_wide_configure(100, off);
        sw_wide_clear_margins(0, 0, 512, 0x1F, 3);
        EXPECT_EQ(swr::g_wide_surf[0], nullptr) << off << ": nothing drawn, nothing created";
    }
}

TEST_F(WideSurfaces, EmitTileDrawsOneTileAndLeavesItsModesSet) {
    // A 15-bit texture page at x 0: texels are the VRAM pixels themselves.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) vram[static_cast<size_t>(y) * 1024 + x] = 0x1F;
    sw_wide_emit_tile(0, 0, 0, 0, 0, 0, 0, 0x100, 0x808080, 0, 0, 1);
    EXPECT_EQ(swr::g_raw_texture, 0) << "no surface: nothing changes";
    sw_wide_configure(424, 52);
    sw_wide_set_target(0);
    // The tile is 16 by 16: columns 4 + 52 = 56 .. 71 and rows 5 .. 20, so row 21 stays empty.
    sw_wide_emit_tile(0, 4, 5, 0, 0, 0, 0, 0x100, 0x102030, 1, 2, 1);
    EXPECT_EQ(columns(5, 0x1F).size(), 16u);
    EXPECT_EQ(columns(5, 0x1F).front(), 56);
    EXPECT_EQ(columns(21, 0x1F).size(), 0u);
    // The colour has red in its low byte, and each channel is reduced to 5 bits. These values
    // remain set after the call, so a draw that follows must set its own modes.
    EXPECT_EQ(swr::g_mod_r, 0x30 >> 3);
    EXPECT_EQ(swr::g_mod_g, 0x20 >> 3);
    EXPECT_EQ(swr::g_mod_b, 0x10 >> 3);
    EXPECT_EQ(swr::g_raw_texture, 1);
    EXPECT_EQ(swr::g_semi_trans_enabled, 1);
    EXPECT_EQ(swr::g_semi_trans_mode, 2);
}

}  // namespace
