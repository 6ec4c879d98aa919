// The gr_* layer: backend choice, optional slots and the texture-pack
// feedback (invalidation boxes, observed texel ranges, upload brackets).
#include "gpu/gpu_internal.h"
#include "gpu/gr_backend.h"
#include "tests/gpu/common/gpu_test_util.h"

namespace {
// The recording table without its texture note slot, so that the layer calls
// the texture-pack functions itself.
GrBackend without_note() {
    // This is a copy, so clearing the slot leaves the shared recording table as it was for other
    // tests.
    GrBackend b = recording::RECORDING_BACKEND;
    b.hd_texture_note = nullptr;
    return b;
}
}  // namespace

using GrLayer = RecordingGpu;

TEST_F(GrLayer, BackendChoiceFallsBackToSoftware) {
    testing::internal::CaptureStdout();
    // Kind 2 cannot be had here, so the layer prints the notice and ends on software, which
    // gr_backend() reports as 0.
    gr_set_backend(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "quillomar: renderer = vulkan requested but unavailable \xE2\x80\x94 falling back to software\n");
    EXPECT_EQ(gr_backend(), 0);
    EXPECT_EQ(gr_active_table(), &SW_BACKEND);

    testing::internal::CaptureStdout();
    gr_set_backend(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "quillomar: renderer = opengl (recording)\n");
    EXPECT_EQ(gr_backend(), 1);

    doubles::gl_table = nullptr;
    testing::internal::CaptureStdout();
    // A kind outside the known ones also ends on software, but without a message.
    gr_set_backend(7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(gr_backend(), 0);
    EXPECT_EQ(gr_wide_supported(), 1);
    EXPECT_EQ(SW_BACKEND.set_dither, nullptr);
    gr_set_dither(1);  // an absent slot does nothing
    gr_set_depth_triangle(1, 1, 1, 1);
    EXPECT_STREQ(SW_BACKEND.name, "software");
}

TEST_F(GrLayer, DrawInvalidationCarriesTheDrawingOffsetOnce) {
    // The table is static because doubles::gl_table keeps its address, which must stay valid after
    // the test body has returned.
    static GrBackend table = without_note();
    doubles::gl_table = &table;
    gr_set_backend(1);
    doubles::hd_active = 1;
    gp0({0xE3000000, 0xE4000000 | (511u << 10) | 1023u, 0xE5000000 | (50u << 11) | 100u});
    doubles::calls.clear();
    // The decoder hands the backend coordinates that already include the offset.
    gr_draw_flat_rect(110, 60, 10, 10, 0x7FFF);
    // A rectangle's box takes its width and height as given, but corner points are inclusive: x
    // 120 to 130 and y 70 to 90 make 11 x 21. If the offset (100, 50) were added a second time,
    // this box would start at (220, 120).
    gr_draw_flat_triangle(120, 70, 130, 70, 120, 90, 0x7FFF);
    // The end points come in falling order, so the box has to start at their minimum, (290, 5).
    gr_draw_line(300, 10, 290, 5, 0x7FFF);
    gr_draw_flat_rect(0, 0, 0, 5, 0x7FFF);  // empty: drawn, nothing invalidated
    const std::vector<std::string> expected = {"hd_invalidate 110 60 10 10", "hd_invalidate 120 70 11 21",
                                               "hd_invalidate 290 5 11 6"};
    EXPECT_EQ(doubles::calls_with("hd_invalidate"), expected);
    // Both rectangles reach the backend, the empty one included; just the invalidation is held
    // back.
    EXPECT_EQ(recording::named("draw_flat_rect").size(), 2u);
}

TEST_F(GrLayer, InvalidationIsClippedToTheDrawingArea) {
    static GrBackend table = without_note();
    doubles::gl_table = &table;
    gr_set_backend(1);
    doubles::hd_active = 1;
    gr_set_draw_area(100, 100, 199, 199);
    // The area's edges are inclusive. The rectangle covers x 90 to 109 and y 150 to 249, which
    // leaves x 100 to 109 and y 150 to 199, a box of 10 x 50.
    gr_draw_flat_rect(90, 150, 20, 100, 0);
    // This one lies wholly outside the area, so no box is reported.
    gr_draw_flat_rect(0, 0, 50, 50, 0);
    EXPECT_EQ(doubles::calls_with("hd_invalidate"), std::vector<std::string>{"hd_invalidate 100 150 10 50"});
}

TEST_F(GrLayer, NoteSlotReceivesUploadsCopiesAndFills) {
    doubles::hd_active = 1;
    gr_copy_rect(1, 2, 3, 4, 5, 6);
    gr_fill_rect(16, 0, 32, 8, 0x1234);
    gp0({0xA0000000, 0x00020001, 0x00010002, 0x00070006});
    const std::vector<std::string> expected = {
        "hd_texture_note 3 3 4 5 6 1 2", "copy_rect 1 2 3 4 5 6",        "hd_texture_note 4 0 0 0 0 0 0",
        "fill_rect 16 0 32 8 0x1234",    "hd_texture_note 0 16 0 32 8 0 0", "vram_upload_open 1",
        "hd_texture_note 2 1 2 2 1 0 0", "vram_transfer_in 1 2 2 1 first=0x0006", "hd_texture_note 1 1 2 2 1 0 0",
        "vram_upload_open 0"};
    // Comparing the whole log fixes the order. A copy is noted before it runs (destination, size,
    // then source) and again after it, a fill after it, and an upload on both sides of its
    // transfer, within the open and close calls.
    EXPECT_EQ(recording::log, expected);
    // With the note slot filled, the layer makes no texture-pack call of its own.
    EXPECT_TRUE(doubles::calls_with("hd_").empty());
}

TEST_F(GrLayer, WithoutASessionNoTexturePackCallButUploadsStillBracketed) {
    static GrBackend table = without_note();
    doubles::gl_table = &table;
    gr_set_backend(1);
    // A 1 x 1 upload with its single data word is followed by a fill, so with the copy below all
    // three kinds of VRAM write run while hd_active is unset.
    gp0({0xA0000000, 0, 0x00010001, 0x1, 0x02000000, 0x00010000, 0x00100010});
    gr_copy_rect(0, 0, 8, 8, 4, 4);
    EXPECT_TRUE(doubles::calls_with("hd_").empty());
    EXPECT_EQ(recording::named("vram_upload_open").size(), 2u);
}

TEST_F(GrLayer, ObservedTexelRangesOfSpritesAndTriangles) {
    gr_set_backend(0);
    gpu_init();
    doubles::hd_active = 1;
    doubles::hd_dump = 1;
    doubles::calls.clear();
    // Sixteen texels from u = 10 end at 25, since the range is inclusive.
    gr_draw_textured_rect(0, 0, 16, 16, 10, 0, 0, 0, 0);
    // Here u runs backwards from 25 towards 10 over 15 pixels. The end value is exclusive, so the
    // lowest texel read is 11.
    gr_draw_textured_rect_scaled(0, 0, 15, 16, 25, 0, 10, 16, 0, 0, 0);
    // 250 + 16 passes 255 and u wraps, so the whole row 0 to 255 is reported instead of a split
    // range.
    gr_draw_textured_rect(0, 0, 16, 16, 250, 0, 0, 0, 0);
    // u grows only along x: the last texel column is never reached.
    gr_draw_textured_triangle(0, 0, 0, 0, 64, 0, 64, 0, 0, 64, 0, 64, 0, 0, 0);
    // The same triangle declared perspective-correct keeps the full range.
    gr_set_perspective_triangle(1, 1, 1, 1);
    gr_draw_textured_triangle(0, 0, 0, 0, 64, 0, 64, 0, 0, 64, 0, 64, 0, 0, 0);
    const std::vector<std::string> expected = {
        "hd_observe 0 0 0 [10 0 25 15] 0 0", "hd_observe 0 0 0 [11 0 25 15] 0 0", "hd_observe 0 0 0 [0 0 255 15] 0 0",
        "hd_observe 0 0 0 [0 0 63 63] 0 0",  "hd_observe 0 0 0 [0 0 64 64] 0 0"};
    EXPECT_EQ(doubles::calls_with("hd_observe"), expected);
}

TEST_F(GrLayer, ObserverIsSilentUnderTheOpenGlKind) {
    doubles::hd_active = 1;
    doubles::hd_dump = 1;
    // Under software this same sprite is reported as [10 0 25 15], as the test above shows.
    gr_draw_textured_rect(0, 0, 16, 16, 10, 0, 0, 0, 0);
    EXPECT_TRUE(doubles::calls_with("hd_observe").empty());
}
