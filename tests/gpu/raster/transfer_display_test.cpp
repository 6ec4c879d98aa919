// Fill, copy, single pixels, transfers and display conversion.
#include <string>
#include <vector>

#include "gpu/gpu_display.h"
#include "tests/gpu/raster/raster_util.h"

using TransfersAndDisplay = SoftwareGpu;

// The fill at (1016, 508) runs off both edges: its 16 columns are 1016..1023 and 0..7, its 8 rows
// 508..511 and 0..3. The small drawing area and both mask bits are set first, so a fill that
// honoured either would leave a different count or a different value.
TEST_F(TransfersAndDisplay, FillWrapsAndIgnoresAreaAndMask) {
    sw_set_draw_area(0, 0, 10, 10);
    sw_set_mask_bits(1, 1);
    // A pixel with bit 15 set is planted inside the rectangle, at (1020, 509). With the mask test
    // on, an ordinary draw would keep it; the fill must replace it.
    vram[509 * 1024 + 1020] = 0x8000;
    sw_fill_rect(1016, 508, 16, 8, 0x0123);
    // The count spans all of VRAM, so 128 rules out both skipped pixels and spill outside the
    // rectangle.
    EXPECT_EQ(count_nonzero_all(), 16 * 8);
    EXPECT_EQ(vram_at(1016, 508), 0x0123);
    EXPECT_EQ(vram_at(7, 3), 0x0123);
    EXPECT_EQ(vram_at(1020, 509), 0x0123) << "no mask test, no mask set";
    // The first column and row past the wrapped part: 1016 + 16 - 1024 = 8 and 508 + 8 - 512 = 4.
    EXPECT_EQ(vram_at(8, 3), 0);
    EXPECT_EQ(vram_at(7, 4), 0);
}

TEST_F(TransfersAndDisplay, CopyReadsEachRowBeforeWritingIt) {
    // Columns 0..8 hold 1..9. Copying eight pixels one column to the right overlaps the source,
    // and a pixel-by-pixel copy from the left would spread the 1 over the whole row.
    for (int i = 0; i < 9; ++i) vram[i] = static_cast<uint16_t>(i + 1);
    sw_copy_rect(0, 0, 1, 0, 8, 1);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(vram_at(i, 0), i) << "shifted right by one without smearing";
    EXPECT_EQ(vram_at(0, 0), 1);

    // The two source pixels differ only in bit 15, and of the two destination pixels only the
    // first has it set, so one copy covers both the destination test and the carrying over of the
    // source bit.
    vram[10 * 1024 + 0] = 7;
    vram[10 * 1024 + 1] = 0x8000 | 7;
    vram[20 * 1024 + 0] = 0x8000 | 1;
    vram[20 * 1024 + 1] = 2;
    sw_set_mask_bits(0, 1);
    sw_copy_rect(0, 10, 0, 20, 2, 1);
    EXPECT_EQ(vram_at(0, 20), 0x8001) << "destination with bit 15 kept";
    EXPECT_EQ(vram_at(1, 20), 0x8007) << "the source pixel's own bit 15 is copied";
    // Now bit 15 is forced on and the destination is not tested: the source 7 arrives as 0x8007.
    sw_set_mask_bits(1, 0);
    sw_copy_rect(0, 10, 0, 30, 1, 1);
    EXPECT_EQ(vram_at(0, 30), 0x8007);
}

TEST_F(TransfersAndDisplay, SinglePixelsAndRectangleTransfersWrap) {
    // Coordinates wrap at 1024 and 512, so (1029, 519) names the pixel (5, 7) for the write and
    // for the read.
    sw_vram_write(1024 + 5, 512 + 7, 0x4321);
    EXPECT_EQ(sw_vram_read(1024 + 5, 512 + 7), 0x4321);
    EXPECT_EQ(vram_at(5, 7), 0x4321);
    const uint16_t src[6] = {1, 2, 3, 4, 5, 6};
    // Three columns from 1022 are 1022, 1023 and 0; two rows from 511 are 511 and 0. The third
    // value therefore lands at (0, 511) and the sixth at (0, 0).
    sw_vram_transfer_in(1022, 511, 3, 2, src);
    EXPECT_EQ(vram_at(1022, 511), 1);
    EXPECT_EQ(vram_at(0, 511), 3);
    EXPECT_EQ(vram_at(0, 0), 6);
    uint16_t out[6] = {};
    // Reading the same wrapped rectangle must give the values back in source order, row by row.
    sw_vram_transfer_out(1022, 511, 3, 2, out);
    EXPECT_TRUE(std::equal(src, src + 6, out));
    // A zero width and a null source are both accepted and leave the number of set pixels
    // unchanged.
    const int before = count_nonzero_all();
    sw_vram_transfer_in(0, 0, 0, 5, src);
    sw_vram_transfer_in(0, 0, 5, 5, nullptr);
    EXPECT_EQ(count_nonzero_all(), before);
}

TEST_F(TransfersAndDisplay, WholeVramUploadRebuildsTheHiresSurface) {
    // The scale is set before the upload, so the upload itself has to fill the enlarged surface.
    sw_renderer_set_scale(2);
    std::vector<uint16_t> image(1024 * 512);
    // The multiplier makes neighbouring pixels differ, so an image shifted by a column would be
    // noticed.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint16_t>(i * 2654435761u >> 17);
    sw_vram_transfer_in(0, 0, 1024, 512, image.data());
    for (int y : {0, 1, 255, 511})
        for (int x : {0, 3, 700, 1023}) {
            // At scale 2 the surface is 2048 pixels wide and VRAM pixel (x, y) owns the 2 x 2
            // block starting at (2x, 2y). Pixel (3, 1), for example, starts at index 2 * 2048 + 6.
            const uint16_t p = image[y * 1024 + x];
            ASSERT_EQ(vram_at(x, y), p);
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) ASSERT_EQ(swr::g_hr[(y * 2 + i) * 2048 + x * 2 + j], p);
        }
}

// Without a screen colour model each channel's five bits move to the top of
// its byte, as the GPU core's display readout gives them.
TEST_F(TransfersAndDisplay, DisplayConversionMovesEachChannelUp) {
    vram[0] = 0x7FFF;
    vram[1] = 0x8000;
    vram[2] = 0x001F;
    vram[3] = 0x7C00;
    vram[4] = 0x0010 | 0x0200;  // red 16, green 16
    uint32_t out[5];
    // The pitch is in bytes, and the result is the number of pixels written, here 5 * 1.
    EXPECT_EQ(sw_render_display(out, sizeof out, 0, 0, 5, 1), 5);
    EXPECT_EQ(out[0], 0xFFF8F8F8u);
    // Bit 15 adds no colour: the pixel is black, with the same full alpha as the others.
    EXPECT_EQ(out[1], 0xFF000000u);
    // Red sits in the lowest five bits of a VRAM pixel but in bits 16..23 of the output, so 31
    // becomes 31 * 8 = 0xF8 there.
    EXPECT_EQ(out[2], 0xFFF80000u);
    EXPECT_EQ(out[3], 0xFF0000F8u);
    EXPECT_EQ(out[4], 0xFF808000u);
    EXPECT_EQ(sw_render_display(out, sizeof out, 0, 0, 0, 1), 0);
}

TEST_F(TransfersAndDisplay, DisplayWrapsAndScales) {
    // Row 0 gets a red ramp that repeats every 32 columns, so a pixel's colour tells which column
    // it was read from.
    for (int x = 0; x < 1024; ++x) vram[x] = static_cast<uint16_t>(x & 0x1F);
    std::vector<uint32_t> out(320 * 2);
    sw_render_display(out.data(), 320 * 4, 1000, 511, 320, 2);
    // 1000 & 31 is 8, so the red byte is 64.
    EXPECT_EQ(out[320 + 0], 0xFF000000u | ((1000 & 31) * 8) << 16) << "row 511 + 1 wraps to 0";
    EXPECT_EQ(out[320 + 24], 0xFF000000u) << "column 1024 wraps to 0";
    // Column 1000 + 319 wraps to 295, and 295 & 31 is 7, which gives a red byte of 56.
    EXPECT_EQ(out[320 + 319], 0xFF000000u | ((295 & 31) * 8) << 16);
    sw_renderer_set_scale(3);
    std::vector<uint32_t> big(960 * 720);
    // At scale 3 the result counts scaled pixels: 960 * 720.
    EXPECT_EQ(sw_render_display_hires(big.data(), 960 * 4, 0, 0, 320, 240), 691200);
}

TEST_F(TransfersAndDisplay, ScaleTwoCopyKeepsMaskAndWrapsOnTheHiresSurface) {
    sw_renderer_set_scale(2);
    // The source row is red, 0, 0, green in columns 1020..1023; the two ends show where each copy
    // starts and stops.
    sw_vram_write(1020, 5, 0x001F);
    sw_vram_write(1023, 5, 0x03E0);
    sw_vram_write(2, 6, 0x8000 | 0x7C00);  // masked target pixel
    sw_set_mask_bits(0, 1);
    sw_copy_rect(1020, 5, 0, 6, 4, 1);  // the destination row starts at column 0
    // The four pixels go to columns 1022, 1023, 0 and 1, so red is expected at 1022 and green at
    // 1.
    sw_copy_rect(1020, 5, 1022, 7, 4, 1);  // the destination wraps to columns 0 and 1
    sw_set_mask_bits(0, 0);
    EXPECT_EQ(vram_at(0, 6), 0x001F);
    EXPECT_EQ(vram_at(2, 6), 0x8000 | 0x7C00) << "masked pixel kept";
    EXPECT_EQ(vram_at(3, 6), 0x03E0);
    EXPECT_EQ(vram_at(1022, 7), 0x001F);
    EXPECT_EQ(vram_at(1, 7), 0x03E0) << "wrapped";
    // The hi-res surface agrees, read back through the hi-res display.
    std::vector<uint32_t> out(8 * 4);
    // Four by two VRAM pixels at scale 2 make 8 x 4 output pixels, so VRAM column x starts at
    // output column 2x and row 7 starts at output row 2.
    ASSERT_EQ(sw_render_display_hires(out.data(), 8 * 4, 0, 6, 4, 2), 32);
    EXPECT_EQ(out[0], 0xFFF80000u) << "red at (0, 6)";
    EXPECT_EQ(out[1], 0xFFF80000u);
    EXPECT_EQ(out[4], 0xFF0000F8u) << "the masked blue stays";
    EXPECT_EQ(out[6], 0xFF00F800u) << "green at (3, 6)";
    EXPECT_EQ(out[2 * 8 + 2], 0xFF00F800u) << "wrapped green at (1, 7)";
    sw_renderer_set_scale(1);
}

// The display at every internal scale shows each VRAM pixel as the GPU core's
// 1x readout does, the screen colour model included: every pixel of each
// s x s block of the scaled picture, of the plain and of the wide display, is
// the readout's colour of its VRAM pixel.
TEST_F(TransfersAndDisplay, EveryScaleShowsThePixelsAsTheDisplayReadsThem) {
    constexpr int kW = 40, kH = 6;
    std::vector<uint16_t> image(kW * kH);
    // Each seventh value is offset by 0x7FFF to vary the pattern further; index 3 stays at 3 *
    // 2731 = 0x2001, the colour used for the wide surface below.
    for (int i = 0; i < kW * kH; ++i) image[i] = static_cast<uint16_t>(i * 2731u + 0x7FFF * (i % 7 == 0));
    for (int kind : {0, 1, 2}) {
        gpu_set_screen_kind(kind);
        for (int s : {1, 2, 4}) {
            SCOPED_TRACE("screen kind " + std::to_string(kind) + ", scale " + std::to_string(s));
            sw_renderer_set_scale(s);
            sw_vram_transfer_in(1000, 100, kW, kH, image.data());  // wraps at column 1024
            GpuDisplayInfo d{};
            d.display_x = 1000;
            d.display_y = 100;
            d.width = kW;
            d.height = kH;
            std::vector<uint32_t> out(static_cast<size_t>(kW * s) * kH * s);
            ASSERT_EQ(sw_render_display_hires(out.data(), kW * s * 4, 1000, 100, kW, kH), kW * s * kH * s);
            // Integer division maps a scaled pixel back to its VRAM pixel: at scale 4, output
            // columns 156..159 all belong to column 39.
            for (int y = 0; y < kH * s; ++y)
                for (int x = 0; x < kW * s; ++x)
                    ASSERT_EQ(out[static_cast<size_t>(y) * kW * s + x], gpu_display_pixel_argb(&d, x / s, y / s))
                        << "at " << x << ", " << y;
            // The wide surface of a native-wide display, filled with one colour.
            sw_wide_configure(kW, 0);
            sw_wide_clear(0, 0, 1, image[3]);
            std::vector<uint32_t> wide(static_cast<size_t>(kW * s) * s);
            ASSERT_GT(sw_render_wide_display(wide.data(), kW * s * 4, 0, 0, 1), 0);
            // Column 1003 of row 100 holds image[3], the colour the wide surface was cleared to,
            // so one readout pixel serves as the reference for the whole wide row.
            d.display_x = 1003;
            for (uint32_t p : wide) ASSERT_EQ(p, gpu_display_pixel_argb(&d, 0, 0));
            sw_wide_configure(0, 0);
        }
    }
    // The loop ends on kind 2, so the kind is put back to 0.
    gpu_set_screen_kind(0);
}
