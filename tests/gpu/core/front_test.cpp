// The execution front: counters, environment commands and the per-frame
// detectors.
#include "gpu/gpu_internal.h"
#include "gpu/ws_prims.h"
#include "tests/gpu/common/gpu_test_util.h"

using Front = RecordingGpu;

TEST_F(Front, CommandsAreCountedByKind) {
    // The counters are not assumed to start at zero, so they are copied first and each check below
    // reads the difference.
    const uint64_t draw0 = gp0_draw_count, nop0 = gp0_nop_count, fill0 = gp0_fill_count, copy0 = gp0_copy_count,
                   env0 = gp0_env_count, words0 = gp0_write_count, e0 = gp0_opcode_count[0xE0];
    // The sixteen words split into eight commands: two nops, a three-word fill, a four-word copy,
    // 0xE1, 0xE6, 0xE0 and a four-word triangle. 0xE0 raises its slot in the opcode table but
    // neither the nop nor the environment count, which both stay at 2.
    gp0({0x00000000, 0x01000000, 0x02000000, 0, 0x00010010, 0x80000000, 0, 0, 0x00010001, 0xE1000000, 0xE6000000,
         0xE0000000, 0x20000000, 0, 0, 0});
    EXPECT_EQ(gp0_nop_count - nop0, 2u);
    EXPECT_EQ(gp0_fill_count - fill0, 1u);
    EXPECT_EQ(gp0_copy_count - copy0, 1u);
    EXPECT_EQ(gp0_env_count - env0, 2u);
    EXPECT_EQ(gp0_draw_count - draw0, 1u);
    EXPECT_EQ(gp0_opcode_count[0xE0] - e0, 1u);
    EXPECT_EQ(gp0_write_count - words0, 16u);
}

TEST_F(Front, FillAlignsToSixteenPixels) {
    struct Case {
        uint32_t pos, size;
        const char* expected;
    } cases[] = {
        {0x00050013, 0x00010001, "fill_rect 16 5 16 1 0x001F"},
        {0x00050013, 0x00010000, "fill_rect 16 5 0 1 0x001F"},
        {0x0000001F, 0x000203F1, "fill_rect 16 0 1024 2 0x001F"},
        {0x01FF03FF, 0x01FF0010, "fill_rect 1008 511 16 511 0x001F"},
    };
    for (const Case& c : cases) {
        recording::log.clear();
        gp0({0x020000FF, c.pos, c.size});
        EXPECT_EQ(recording::named("fill_rect"), std::vector<std::string>{c.expected});
    }
    // The timeline entry packs y or height above x or width, after rounding: 327696 is 5 << 16 |
    // 16 and 65552 is 1 << 16 | 16.
    EXPECT_EQ(doubles::calls_with("timeline 9").front(), "timeline 9 327696 65552");
}

TEST_F(Front, EnvironmentCommands) {
    // The offsets are signed 11-bit fields, so 0x400 reads as -1024.
    gp0({0xE5000400});
    EXPECT_EQ(draw_offset_x, -1024);
    EXPECT_EQ(draw_offset_y, 0);
    gp0({0xE53FFFFF});
    EXPECT_EQ(draw_offset_x, -1);
    EXPECT_EQ(draw_offset_y, -1);
    gp0({0xE30FFC00});
    EXPECT_EQ(draw_area_top, 1023);
    EXPECT_EQ(draw_area_left, 0);
    gp0({0xE4000000 | (239u << 10) | 319u, 0xE2012345, 0xE6000003, 0xE1000FFF});
    EXPECT_EQ(texpage_x, 15);
    EXPECT_EQ(texpage_y, 1);
    EXPECT_EQ(semi_transparency, 3);
    EXPECT_EQ(texpage_colors, 3);
    EXPECT_EQ(dither_enabled, 1);
    EXPECT_EQ(draw_to_display, 1);
    EXPECT_EQ(texture_disable, 1);
    // Each drawing-area change re-targets the wide surface: with widescreen
    // off that switches the view and the target off.
    const std::vector<std::string> expected = {
        "set_draw_offset -1024 0",       "set_draw_offset -1 -1",      "set_draw_area 0 1023 0 0",
        "wide_set_view 0 0 0 0",         "wide_disable_target",        "set_draw_area 0 1023 319 239",
        "wide_set_view 0 0 0 0",         "wide_disable_target",        "set_texture_window 0x12345",
        "set_mask_bits 1 1",             "set_dither 1"};
    EXPECT_EQ(recording::log, expected);
    // The mask picks status bits 0-12 and 15: the texture page fields, dither and display flags
    // from 0xE1, both mask bits from 0xE6, and texture disable, which sits apart in bit 15.
    EXPECT_EQ(gpu_read_gpustat() & 0x9FFF, 0x9FFFu);
    EXPECT_EQ(doubles::calls_with("timeline 3"), std::vector<std::string>{"timeline 3 0 1023"});
}

TEST_F(Front, ShadedPolygonsMarkTheThreeDPhase) {
    s_frame_count = 7;
    gp0({0x20000000, 0, 0, 0});
    EXPECT_NE(ws_last_3d_stamp, 7u);
    gp0({0x30000000, 0, 0, 0, 0, 0});
    EXPECT_EQ(ws_last_3d_stamp, 7u);
}

TEST_F(Front, OverhangRunsAreStampedAcrossFrames) {
    const uint32_t left = 0x00000000 | (static_cast<uint32_t>(-100) & 0x7FF);  // x = -100
    auto overhanging = [&] { gp0({0x20000000, left, 0x00000010, 0x00100000}); };
    s_frame_count = 20;
    for (int i = 0; i < 4; ++i) overhanging();
    EXPECT_EQ(ws_last_ovh_stamp, 20u);
    // One frame of overhang sets the first stamp; the sustained stamp also needs the frame before
    // it, which the second round supplies.
    EXPECT_NE(ws_sust_ovh_stamp, 20u);
    s_frame_count = 21;
    for (int i = 0; i < 4; ++i) overhanging();
    EXPECT_EQ(ws_ovh_prev, 4u);
    EXPECT_EQ(ws_last_ovh_stamp, 21u);
    EXPECT_EQ(ws_sust_ovh_stamp, 21u);
    gp0({0x20000000, 0, 0x00000010, 0x00100000});  // inside the screen: not counted
    // The count started again with frame 21, so it holds 4 rather than 8.
    EXPECT_EQ(ws_ovh_count, 4u);
}

TEST_F(Front, ResetPutsDetectorStampsInThePast) {
    s_frame_count = 5000;
    gpu_write_gp1(0);
    // The reset sets the stamps 1000 frames back (5000 - 1000), so neither detector looks recent
    // just after it.
    EXPECT_EQ(ws_last_3d_stamp, 4000u);
    EXPECT_EQ(ws_last_ovh_stamp, 4000u);
    EXPECT_EQ(ws_ovh_frame, -1);
}

TEST_F(Front, VertexWordsDecodeElevenBitsWithoutAHostArea) {
    int32_t x, y;
    // Bit 10 is the sign: 0x7FF gives -1 and 0x400 gives -1024. The same word gives x = 2047 in
    // the Decode test for host background packets.
    parse_vertex(0x040007FF, &x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1024);
}
