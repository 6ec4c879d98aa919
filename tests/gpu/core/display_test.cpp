// VBlank order, deferred presents, display geometry and display readout.
#include <cstdlib>

#include "gpu/gpu_display.h"
#include "gpu/gpu_internal.h"
#include "tests/gpu/common/gpu_test_util.h"

namespace {
// Writes to the same log as the other doubles, so its order against the interrupt and mod lines
// can be compared.
void host_frame() { doubles::calls.emplace_back("host_frame"); }

// Sets the mode, the horizontal range (x2 from bit 12) and the vertical range (y2 from bit 10),
// then reads the geometry derived from them. The x values must fit in 12 bits and the y values in
// 10 so as not to spill into the neighbouring field.
GpuDisplayInfo info_for(uint32_t mode, uint32_t x1, uint32_t x2, uint32_t y1, uint32_t y2) {
    gpu_write_gp1(0x08000000 | mode);
    gpu_write_gp1(0x06000000 | x1 | x2 << 12);
    gpu_write_gp1(0x07000000 | y1 | y2 << 10);
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    return info;
}
}  // namespace

using Display = RecordingGpu;

TEST_F(Display, VblankRunsModsThenInterruptThenHostFrame) {
    gpu_set_vblank_callback(host_frame);
    gpu_vblank_tick();
    const std::vector<std::string> expected = {"timeline 1 1 0", "mod_vblank", "irq 0 0", "host_frame"};
    // The whole list is compared, so an extra call fails the test as much as a wrong order.
    EXPECT_EQ(doubles::calls, expected);
    EXPECT_EQ(lcf, 1);
    // The callback is global; left in place it would also run in later tests.
    gpu_set_vblank_callback(nullptr);
}

TEST_F(Display, NetplayDefersThePresentToTheFlush) {
    gpu_set_vblank_callback(host_frame);
    doubles::netplay_active = 1;
    gpu_vblank_tick();
    EXPECT_TRUE(doubles::calls_with("host_frame").empty());
    EXPECT_EQ(gpu_vblank_present_pending(), 1);
    // A flush inside the handler must neither present nor drop the pending frame, since the flush
    // after it still delivers it.
    doubles::in_exception = 1;
    gpu_vblank_flush_present();
    EXPECT_TRUE(doubles::calls_with("host_frame").empty()) << "not inside the guest exception handler";
    doubles::in_exception = 0;
    gpu_vblank_flush_present();
    EXPECT_EQ(doubles::calls_with("host_frame").size(), 1u);
    EXPECT_EQ(gpu_vblank_present_pending(), 0);
    // Arming and then clearing leaves nothing to flush, so the count stays at one.
    gpu_vblank_arm_deferred_present();
    gpu_vblank_clear_deferred_present();
    gpu_vblank_flush_present();
    EXPECT_EQ(doubles::calls_with("host_frame").size(), 1u);
    gpu_set_vblank_callback(nullptr);
}

TEST_F(Display, InterlaceFieldFollowsTheLineFlag) {
    gpu_write_gp1(0x08000020);
    gpu_vblank_tick();
    EXPECT_EQ(lcf, 1);
    // The field lags the flag by one tick: the first tick leaves lcf at 1 and the field at 0, and
    // the second brings the field to 1.
    EXPECT_EQ(interlace_field, 0);
    gpu_vblank_tick();
    EXPECT_EQ(interlace_field, 1);
}

TEST_F(Display, GeometryOfTheVideoModes) {
    struct Case {
        const char* what;
        // Horizontal values are in video clocks: 0x260 to 0xC60 spans 2560, which at 8 clocks per
        // pixel is 320. Vertical values are scanlines: 16 to 256 gives 240, doubled to 480 when
        // interlaced.
        uint32_t mode, x1, x2, y1, y2;
        // In the NTSC offset case the range starts at 40 instead of 16, so the picture sits 24
        // lines down a 240-line frame, has 216 lines and is offset by half of 24.
        uint32_t width, height, frame_height, frame_top;
        int32_t above, centre;
    } cases[] = {
        {"NTSC 320", 0x01, 0x260, 0xC60, 16, 256, 320, 240, 240, 0, 0, 0},
        {"hres2 with empty range", 0x40, 0x300, 0x300, 16, 256, 368, 240, 240, 0, 0, 0},
        {"one clock at divisor 4", 0x03, 0x300, 0x301, 16, 256, 4, 240, 240, 0, 0, 0},
        {"interlaced 480", 0x05, 0x260, 0xC60, 0x10, 0x100, 320, 480, 480, 0, 0, 0},
        {"PAL clipped top", 0x09, 0x260, 0xC60, 10, 300, 320, 280, 280, 0, 0, -3},
        {"PAL y2 < y1", 0x09, 0x260, 0xC60, 300, 10, 320, 240, 240, 0, 0, 0},
        {"PAL 24-bit", 0x19, 0x260, 0xC60, 10, 300, 320, 280, 288, 0, 10, -3},
        {"NTSC 24-bit offset", 0x11, 0x260, 0xC60, 40, 256, 320, 216, 240, 24, 0, 12},
        {"width limit", 0x03, 0x000, 0xFFF, 16, 256, 640, 240, 240, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const GpuDisplayInfo i = info_for(c.mode, c.x1, c.x2, c.y1, c.y2);
        EXPECT_EQ(i.width, c.width) << c.what;
        EXPECT_EQ(i.height, c.height) << c.what;
        EXPECT_EQ(i.frame_height, c.frame_height) << c.what;
        EXPECT_EQ(i.frame_top, c.frame_top) << c.what;
        EXPECT_EQ(i.lines_above, c.above) << c.what;
        EXPECT_EQ(i.screen_offset_y, c.centre) << c.what;
        // Bit 4 of the mode selects 24-bit colour: 0x19 has it set and 0x09 does not.
        EXPECT_EQ(i.depth24, (c.mode >> 4) & 1) << c.what;
    }
}

TEST_F(Display, PixelReadoutIn15And24BitModes) {
    vram[3 * 1024 + 12] = 0x7C1F;  // blue 31, red 31
    // The display starts at (10, 2), so its pixel (2, 1) is the VRAM pixel (12, 3) written above.
    gpu_write_gp1(0x05000000 | 10 | 2 << 10);
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    EXPECT_EQ(gpu_display_pixel_argb(&info, 2, 1), 0xFFF800F8u);

    gpu_write_gp1(0x08000010);
    gpu_write_gp1(0x05000000 | 1023);
    gpu_get_display_info(&info);
    // A 24-bit pixel needs three bytes, but only two remain in the row from x 1023, so even 0xFFFF
    // there must come out black.
    vram[1023] = 0xFFFF;
    EXPECT_EQ(gpu_display_pixel_argb(&info, 0, 0), 0xFF000000u) << "a 24-bit display at x 1023 reads black";
    uint32_t row[4];
    gpu_depth24_present_row(&info, 0, row, 4);
    EXPECT_EQ(row[0], 0xFF000000u);

    gpu_write_gp1(0x05000000);
    // The low byte comes first, so the bytes run 11 22 33 44 55 66. The second pixel starts in the
    // high byte of vram[1], which tests the odd alignment.
    vram[0] = 0x2211;
    vram[1] = 0x4433;
    vram[2] = 0x6655;
    gpu_get_display_info(&info);
    EXPECT_EQ(gpu_display_pixel_argb(&info, 0, 0), 0xFF112233u);
    EXPECT_EQ(gpu_display_pixel_argb(&info, 1, 0), 0xFF445566u);
    gpu_depth24_present_row(&info, 0, row, 2);
    EXPECT_EQ(row[1], 0xFF445566u);
}

TEST_F(Display, ScreenKindComesFromTheEnvironmentWhenNamed) {
    vram[0] = 0x7FFF;
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    setenv("PSX_SCREEN", "crt", 1);
    gpu_set_screen_kind(0);
    gpu_set_screen_kind(2);  // a change makes the table rebuild
    // The table double maps every colour to ten times the kind: kind 1 gives 0x0A, and kind 2
    // below gives 0x14.
    EXPECT_EQ(gpu_display_pixel_argb(&info, 0, 0), 0xFF0A0A0Au) << "crt (kind 1) overrides the configured kind";
    setenv("PSX_SCREEN", "bogus", 1);
    gpu_set_screen_kind(0);
    gpu_set_screen_kind(2);
    EXPECT_EQ(gpu_display_pixel_argb(&info, 0, 0), 0xFF141414u) << "an unknown name keeps the configured kind";
    unsetenv("PSX_SCREEN");
    gpu_set_screen_kind(0);
    // Kind 0 is passthrough, so white gets the plain widening: 31 times 8 is 0xF8.
    EXPECT_EQ(gpu_display_pixel_argb(&info, 0, 0), 0xFFF8F8F8u);
}

TEST_F(Display, TwentyFourBitUploadCoverage) {
    gpu_write_gp1(0x08000010);
    EXPECT_EQ(gpu_depth24_rgb_limit(0, 100), 0);
    gp0({0xA0000000, 0, 0x00010140});  // 320 x 1 upload
    // 320 pixels of 16 bits travel two to a word, hence 160 words to complete the upload.
    for (int i = 0; i < 160; ++i) gpu_write_gp0(0);
    EXPECT_EQ(s_d24_upload_x1, 320);
    EXPECT_EQ(gpu_depth24_rgb_limit(0, 1000), 213);  // 640 bytes hold 213 whole pixels
    EXPECT_EQ(gpu_depth24_rgb_limit(0, 100), 100);
    // Column 400 lies beyond the uploaded edge at 320, so no pixel is covered.
    EXPECT_EQ(gpu_depth24_rgb_limit(400, 100), 0);
    // The first range is 240 lines and the second 184; the change discards the recorded coverage
    // and holds presents for three ticks.
    gpu_write_gp1(0x07000000 | 16 | 256 << 10);
    gpu_write_gp1(0x07000000 | 16 | 200 << 10);  // a height change in 24-bit mode
    EXPECT_EQ(s_d24_upload_x1, 0);
    EXPECT_EQ(gpu_depth24_present_hold_tick(), 1);
    EXPECT_EQ(gpu_depth24_present_hold_tick(), 1);
    EXPECT_EQ(gpu_depth24_present_hold_tick(), 1);
    EXPECT_EQ(gpu_depth24_present_hold_tick(), 0);
    gpu_write_gp1(0x08000000);
    EXPECT_EQ(gpu_depth24_rgb_limit(5, 7), 7) << "not 24-bit: unchanged";
}

TEST_F(Display, DrawingOffsetStatisticsLatchAtVblank) {
    // Starts a new frame, so that only the two offsets below are counted in the next latch.
    gpu_vblank_tick();
    // The vertical offset is an 11-bit signed field from bit 11: 0x7FE is 2046 - 2048 = -2.
    gp0({0xE5000000 | (5u << 11), 0xE5000000 | (0x7FEu << 11)});
    gpu_vblank_tick();
    EXPECT_EQ(g_doff_min_last, -2);
    EXPECT_EQ(g_doff_max_last, 5);
    EXPECT_EQ(g_doff_cnt_last, 2);
    gpu_vblank_tick();
    EXPECT_EQ(g_doff_cnt_last, 2) << "a frame without offsets keeps the last latch";
}
