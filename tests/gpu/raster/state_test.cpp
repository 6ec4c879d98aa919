// Scale, drawing area, one-shot side data, faithful mode and the table.
#include "tests/gpu/raster/raster_util.h"

using RasteriserState = SoftwareGpu;

TEST_F(RasteriserState, ScaleChoosesTheHiresSurface) {
    struct Case {
        // Requests are limited to 1 to 4. At scale 1 there is no hi-res surface, yet its width
        // still reads 1024.
        int asked, scale, width;
        bool surface;
    } cases[] = {{0, 1, 1024, false}, {1, 1, 1024, false}, {-3, 1, 1024, false}, {3, 3, 3072, true}, {9, 4, 4096, true}};
    for (const Case& c : cases) {
        sw_renderer_set_scale(c.asked);
        EXPECT_EQ(sw_renderer_scale(), c.scale) << c.asked;
        EXPECT_EQ(swr::g_hr_w, c.width) << c.asked;
        EXPECT_EQ(swr::g_hr != nullptr, c.surface) << c.asked;
    }
    // Draws into a fresh surface, then asks for the same scale again to check that the call does
    // not keep the old pixels.
    sw_renderer_set_scale(2);
    sw_draw_flat_rect(0, 0, 4, 4, 0x7FFF);
    sw_renderer_set_scale(2);
    EXPECT_EQ(swr::g_hr[0], 0) << "a new surface starts black, even at the same scale";
    EXPECT_EQ(swr::g_hr_h, 1024);
}

TEST_F(RasteriserState, DrawAreaIsClampedToVram) {
    // Each edge is clamped on its own and the pairs are not reordered, so top ends at 511 and
    // bottom at 0.
    sw_set_draw_area(-5, 600, 2000, -1);
    int l, t, r, b;
    sw_get_draw_area(&l, &t, &r, &b);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 511);
    EXPECT_EQ(r, 1023);
    EXPECT_EQ(b, 0);
}

TEST_F(RasteriserState, PerspectiveAndPreciseDataFollowFaithfulMode) {
    const int before = sw_perspective_triangle_count();
    // One zero weight is enough for the whole triangle to be refused and left out of the count.
    sw_set_perspective_triangle(1, 1, 1, 0);
    EXPECT_EQ(swr::g_perspective_valid, 0);
    EXPECT_EQ(sw_perspective_triangle_count(), before);
    sw_set_texture_filter(1);
    // Must be pending before faithful mode goes on, or the check that switching discards it would
    // prove nothing.
    sw_set_precise_triangle(1, 1, 2, 3, 4, 5, 6);
    sw_set_faithful_authority(1);
    EXPECT_EQ(swr::g_precise_valid, 0) << "switching on discards pending side data";
    EXPECT_EQ(sw_texture_filter(), 0);
    sw_set_perspective_triangle(1, 1, 1, 1);
    EXPECT_EQ(swr::g_perspective_valid, 0);
    EXPECT_EQ(sw_perspective_triangle_count(), before + 1) << "counted even in faithful mode";
    sw_set_faithful_authority(0);
    EXPECT_EQ(sw_texture_filter(), 1) << "the requested filter comes back";
    sw_set_texture_filter(0);
    // Mode 6 comes out as 2, its low two bits.
    sw_set_semi_transparency(1, 6);
    EXPECT_EQ(swr::g_semi_trans_mode, 2);
}

TEST_F(RasteriserState, InitResetsModesButKeepsScale) {
    sw_renderer_set_scale(2);
    sw_set_mask_bits(1, 1);
    sw_set_color_modulation(8, 8, 8, 1);
    sw_set_texture_window(0xFFFFF);
    // Every setting changed above except the scale has to return to its default here.
    sw_renderer_init(vram);
    EXPECT_EQ(sw_renderer_scale(), 2);
    EXPECT_EQ(swr::g_mask_set_bit, 0);
    // 16 is the neutral factor, 128 >> 3.
    EXPECT_EQ(swr::g_mod_r, 16);
    EXPECT_EQ(swr::g_raw_texture, 0);
    EXPECT_EQ(swr::g_tw_mask_x, 0);
    EXPECT_EQ(swr::g_clip_x2, 1023);
}

TEST_F(RasteriserState, TableSlotsAreTheRasteriserOperations) {
    EXPECT_STREQ(SW_BACKEND.name, "software");
    EXPECT_EQ(SW_BACKEND.draw_flat_triangle, &sw_draw_flat_triangle);
    // These slots are null in this table, so a caller going through it has to test them first.
    EXPECT_EQ(SW_BACKEND.vram_upload_open, nullptr);
    EXPECT_EQ(SW_BACKEND.hd_texture_note, nullptr);
    EXPECT_EQ(SW_BACKEND.set_depth_triangle, nullptr);
    EXPECT_NE(SW_BACKEND.wide_clear_margins, nullptr);
    // The entry points are usable outside the table, on another VRAM copy.
    std::vector<uint16_t> copy(1024 * 512);
    sw_renderer_rebind_vram(copy.data());
    sw_draw_flat_rect(0, 0, 2, 2, 9);
    // Bound back before copy is destroyed, otherwise the rasteriser would keep a pointer to freed
    // memory.
    sw_renderer_rebind_vram(vram);
    // Index 1025 is column 1 of row 1, the rectangle's last pixel.
    EXPECT_EQ(copy[1025], 9);
    EXPECT_EQ(vram_at(1, 1), 0);
}
