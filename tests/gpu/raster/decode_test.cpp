// GP0 primitive decoding as word scripts against the recording backend:
// what each family hands over, size rejection and drawing-area tests.
#include "gpu/gpu_internal.h"
#include "gpu/ws_prims.h"
#include "tests/gpu/common/gpu_test_util.h"

namespace {
// Packs a vertex word with x in the low half and y in the high half. Each is cut to eleven bits,
// so -1 becomes 0x7FF, and values from -1024 to 1023 survive the round trip through the decoder.
uint32_t vw(int x, int y) { return (static_cast<uint32_t>(x) & 0x7FF) | (static_cast<uint32_t>(y) & 0x7FF) << 16; }
// Keeps just the draw and copy lines of the log, so tests can compare primitives without listing
// the state calls made before them.
std::vector<std::string> draws() {
    std::vector<std::string> out;
    for (const auto& l : recording::log)
        if (l.rfind("draw_", 0) == 0 || l.rfind("copy_rect", 0) == 0) out.push_back(l);
    return out;
}
}  // namespace

// Opens the drawing area to 1024 x 512 before each test, so primitives are not dropped by the area
// test unless a test narrows it. The log is then cleared so that this setup does not show up in
// whole-log comparisons.
class Decode : public RecordingGpu {
protected:
    void SetUp() override {
        RecordingGpu::SetUp();
        gp0({0xE3000000, 0xE4000000 | 511u << 10 | 1023u});
        recording::log.clear();
    }
};

TEST_F(Decode, SizeLimitsOfTrianglesAndLines) {
    // The limits apply to the distance between vertices: -512 to 511 is 1023 and passes, while 512
    // makes 1024 and is dropped. Vertically 511 passes and 512 is dropped.
    gp0({0x20000000, vw(-512, 0), vw(511, 0), vw(0, 100)});
    gp0({0x20000000, vw(-512, 0), vw(512, 0), vw(0, 100)});
    gp0({0x20000000, vw(0, -256), vw(10, 255), vw(0, 0)});
    gp0({0x20000000, vw(0, -256), vw(10, 256), vw(0, 0)});
    gp0({0x40000000, vw(-512, 0), vw(511, 0)});
    gp0({0x40000000, vw(-512, 0), vw(512, 0)});
    const std::vector<std::string> expected = {"draw_flat_triangle -512 0 511 0 0 100 0x0000",
                                               "draw_flat_triangle 0 -256 10 255 0 0 0x0000",
                                               "draw_line -512 0 511 0 0x0000"};
    EXPECT_EQ(draws(), expected);
}

TEST_F(Decode, QuadWithOnlyItsSecondHalfAccepted) {
    // The halves are checked separately. The first spans x -1024 to 0 and is dropped; the second
    // uses vertices 2, 1 and 3, in that order, and is drawn.
    gp0({0x28000000, vw(-1024, 0), vw(0, 0), vw(0, 10), vw(10, 10)});
    EXPECT_EQ(draws(), std::vector<std::string>{"draw_flat_triangle 0 10 0 0 10 10 0x0000"});
}

TEST_F(Decode, RejectedTexturedTriangleStillSetsTheTexturePage) {
    // The page comes from the upper half of the second texture word. 0xB3 splits into x = 3, y =
    // 1, blend mode 1 and colour mode 1, and it is stored although the triangle, 2000 pixels wide,
    // is dropped.
    gp0({0x24000000, vw(-1000, 0), 0, vw(1000, 0), 0x00B30000, vw(0, 5), 0});
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(texpage_x, 3);
    EXPECT_EQ(texpage_y, 1);
    EXPECT_EQ(semi_transparency, 1);
    EXPECT_EQ(texpage_colors, 1);
}

TEST_F(Decode, TexturedTriangleArgumentsAndSideDataOrder) {
    gp0({0xE5000000 | 20u << 11 | 10u});
    recording::log.clear();
    const uint64_t attempts = s_texcorr[0], no_correction = s_texcorr[2];
    const uint32_t clut = (3u | 300u << 6) << 16;  // CLUT x 48, y 300
    // The colour word is blue, green, red from the top, so 0x804020 gives modulation 32 64 128,
    // and opcode bit 0 adds the trailing 1. The low half of a texture word holds v above u, so
    // 0x0201 is u = 1, v = 2.
    gp0({0x25804020, vw(0, 0), clut | 0x0201, vw(30, 0), 0x00B30000 | 0x0403, vw(0, 30), 0x0605});
    const std::vector<std::string> expected = {
        "set_color_modulation 32 64 128 1",
        "set_semi_transparency 0 1",
        "set_perspective_triangle 0 0 0 0",
        "set_precise_triangle 0 0 0 0 0 0 0",
        "set_perspective_triangle 0 0 0 0",
        "draw_textured_triangle 10 20 1 2 40 20 3 4 10 50 5 6 48 300 0x0B3"};
    // The order matters: the perspective and precise values are side data for the triangle that
    // follows, so the draw has to come last.
    EXPECT_EQ(recording::log, expected);
    EXPECT_EQ(s_texcorr[0], attempts + 1);
    EXPECT_EQ(s_texcorr[2], no_correction + 1) << "an attempt without the switch counts as no_correction";
}

TEST_F(Decode, ShadedFamiliesPassTheirVertexColours) {
    // Untextured shading is cut to 15-bit colours: 0x10 in red gives 2, while 8 in green or blue
    // gives 1 in its field. The textured shaded quad below passes its 24-bit colours whole.
    gp0({0x30000010, vw(0, 0), 0x00000800, vw(20, 0), 0x00080000, vw(0, 20)});
    gp0({0x3F0000F8, vw(0, 0), 0x0000, 0x00F800, vw(8, 0), 0x00000000, 0xF80000, vw(0, 8), 0x0000, 0x808080,
         vw(8, 8), 0x0000});
    const std::vector<std::string> expected = {
        "draw_gouraud_triangle 0 0 0x0002 20 0 0x0020 0 20 0x0400",
        "draw_shaded_textured_triangle 0 0 0 0 0x0000F8 8 0 0 0 0x00F800 0 8 0 0 0xF80000 0 0 0x000 1",
        "draw_shaded_textured_triangle 0 8 0 0 0xF80000 8 0 0 0 0x00F800 8 8 0 0 0x808080 0 0 0x000 1"};
    EXPECT_EQ(draws(), expected);
    EXPECT_EQ(recording::named("set_semi_transparency").back(), "set_semi_transparency 1 0");
}

TEST_F(Decode, RectangleSizesAndTheirTexturePageFromState) {
    // These fields add up to 0x0D5. Rectangles carry no texture page of their own, so this value
    // turns up in each textured one below.
    gp0({0xE1000000 | 5u | 1u << 4 | 2u << 5 | 1u << 7});
    recording::log.clear();
    // The size word 0xFFFF0400 comes out as 1023 x 511 here. The textured rectangle after it has
    // the same size word but draws nothing: the low ten bits of 0x0400 are zero.
    gp0({0x6000F800, vw(5, 6), 0xFFFF0400});
    gp0({0x64000000, vw(5, 6), 0, 0xFFFF0400});
    gp0({0x65808080, vw(1, 2), 0x7FFF0403 /* CLUT x 1008, y 511 */, 0x00100020});
    gp0({0x68FFFFFF, vw(3, 4)});
    gp0({0x6C808080, vw(3, 4), 0x0201});
    gp0({0x70000000, vw(1, 1)});
    gp0({0x74808080, vw(1, 1), 0x0201});
    gp0({0x78000000, vw(1, 1)});
    gp0({0x7C808080, vw(1, 1), 0x0201});
    // A copy size of zero means full size, 1024 x 512.
    gp0({0x80000000, 0x00020001, 0x00040003, 0});
    const std::vector<std::string> expected = {
        "draw_flat_rect 5 6 1023 511 0x03E0",
        "draw_textured_rect 1 2 32 16 3 4 1008 511 0x0D5",
        "draw_flat_rect 3 4 1 1 0x7FFF",
        "draw_textured_rect 3 4 1 1 1 2 0 0 0x0D5",
        "draw_flat_rect 1 1 8 8 0x0000",
        "draw_textured_rect 1 1 8 8 1 2 0 0 0x0D5",
        "draw_flat_rect 1 1 16 16 0x0000",
        "draw_textured_rect 1 1 16 16 1 2 0 0 0x0D5",
        "copy_rect 1 2 3 4 1024 512"};
    EXPECT_EQ(draws(), expected);
    // The first modulation logged belongs to 0x65. The 0x64 with no width would have set black, so
    // it stopped before touching the modulation.
    EXPECT_EQ(recording::named("set_color_modulation").front(), "set_color_modulation 128 128 128 1");
}

TEST_F(Decode, DrawingAreaDropsWhatLiesOutside) {
    // The right and bottom edges are inclusive, so x = 99 is still inside and x = 100 is not.
    gp0({0xE3000000, 0xE4000000 | 99u << 10 | 99u});
    recording::log.clear();
    gp0({0x60000000, vw(200, 0), 0x00100010});     // dropped
    gp0({0x60000000, vw(99, 99), 0x00100010});     // touches the corner: drawn
    gp0({0x60000000, vw(84, 84), 0x00100010});     // ends just before the area: x + w = 100 > left; drawn
    gp0({0x60000000, vw(-16, 0), 0x00100010});     // left >= x + w: dropped
    gp0({0x78000000, vw(200, 0)});                 // 16 x 16 flat: no area test
    gp0({0x6C000000, vw(200, 0), 0});              // textured dot: no area test
    gp0({0x68000000, vw(100, 0)});                 // dot: dropped
    // The leftmost vertex is at 100, one past the right edge, so the whole triangle is out. The
    // line below ends at x = -1, one short of the left edge.
    gp0({0x20000000, vw(100, 0), vw(200, 0), vw(150, 50)});  // triangle beyond the right edge
    gp0({0x40000000, vw(-20, -20), vw(-1, 50)});   // line left of the area
    const std::vector<std::string> expected = {
        "draw_flat_rect 99 99 16 16 0x0000", "draw_flat_rect 84 84 16 16 0x0000",
        "draw_flat_rect 200 0 16 16 0x0000", "draw_textured_rect 200 0 1 1 0 0 0 0 0x000"};
    EXPECT_EQ(draws(), expected);
}

TEST_F(Decode, PerspectiveWeightsFromStoredDepths) {
    s_texture_correction_enabled = 1;
    const uint32_t src = 0x80010000;
    // Depths are looked up by the address of the vertex word, without the top address bit. In a
    // textured triangle the vertices are words 1, 3 and 5, hence offsets 4, 12 and 20.
    doubles::depths[0x10004] = 100;
    doubles::depths[0x1000C] = 200;
    doubles::depths[0x10014] = 400;
    const uint64_t armed = s_texcorr[1], no_depth = s_texcorr[4], no_source = s_texcorr[3];
    gpu_set_gp0_source(src);
    gp0({0x24808080, vw(0, 0), 0, vw(30, 0), 0, vw(0, 30), 0});
    // Each weight is the nearest depth divided by the vertex's own: 100/100, 100/200 and 100/400.
    // The leading 1 says that the weights apply.
    EXPECT_EQ(recording::named("set_perspective_triangle").back(), "set_perspective_triangle 1 1 0.5 0.25");
    EXPECT_EQ(s_texcorr[1], armed + 1);
    doubles::depths[0x1000C] = 0;
    gp0({0x24808080, vw(0, 0), 0, vw(30, 0), 0, vw(0, 30), 0});
    EXPECT_EQ(s_texcorr[4], no_depth + 1);
    // A failed lookup sends zeros, so the weights of the earlier triangle cannot carry over to
    // this one.
    EXPECT_EQ(recording::named("set_perspective_triangle").back(), "set_perspective_triangle 0 0 0 0");
    // 0xFFFFFFFF stands for no source address and is counted apart from a missing depth.
    gpu_set_gp0_source(0xFFFFFFFF);
    gp0({0x24808080, vw(0, 0), 0, vw(30, 0), 0, vw(0, 30), 0});
    EXPECT_EQ(s_texcorr[3], no_source + 1);
    // The switch is a global, so it is put back for the tests that follow.
    s_texture_correction_enabled = 0;
}

TEST_F(Decode, IgnoredAndNopCommandsDrawNothing) {
    // Each of these takes one word. If one were given a longer length, it would swallow the words
    // after it as operands.
    gp0({0xE0000000, 0xFF000000, 0x00000000, 0x1F000000, 0x05000000});
    EXPECT_TRUE(draws().empty());
    EXPECT_TRUE(doubles::calls_with("fatal").empty());
    EXPECT_FALSE(native_wide_projective_draw()) << "never without the native-wide projection setup";
}

TEST_F(Decode, PreciseCornersCarryTheOffsetOfTheirTriangle) {
    doubles::geometry_correction = true;
    gp0({0xE5000000 | 3u << 11 | 10u});
    recording::log.clear();
    // For the first corner, x = 1 + 10 + 0.5 = 11.5, and 11.5 x 65536 = 753664; y = 2 + 3 = 5
    // gives 327680.
    gp0({0x20000000, vw(1, 2), vw(20, 2), vw(1, 30)});
    // Each corner's precise x is half a pixel right of its word; the drawing
    // offset (10, 3) is carried over in 16.16.
    EXPECT_EQ(recording::named("set_precise_triangle").back(),
              "set_precise_triangle 1 753664 327680 1998848 327680 753664 2162688");
    EXPECT_EQ(doubles::calls_with("pgxp_triangle"), std::vector<std::string>{"pgxp_triangle 3"});
    EXPECT_TRUE(recording::named("set_depth_triangle").empty());
}

TEST_F(Decode, DepthsGoToTheBackendWhenTheRendererWantsThem) {
    doubles::pgxp_render_wanted = true;
    gp0({0x20000000, vw(1, 2), vw(20, 2), vw(1, 30)});
    EXPECT_EQ(recording::named("set_precise_triangle").back(), "set_precise_triangle 0 0 0 0 0 0 0");
    // The depth call is made even without geometry correction, with its flag and values at zero,
    // so the renderer does not keep depths from an earlier triangle.
    EXPECT_EQ(recording::named("set_depth_triangle"), std::vector<std::string>{"set_depth_triangle 0 0 0 0"});
    doubles::geometry_correction = true;
    doubles::precise_depth = 77;
    recording::log.clear();
    gp0({0x20000000, vw(1, 2), vw(20, 2), vw(1, 30)});
    EXPECT_EQ(recording::named("set_depth_triangle").back(), "set_depth_triangle 1 77 77 77");
}

TEST_F(Decode, WideVertexRuleForHostBackgroundPackets) {
    int32_t x, y;
    g_bg2d_host_base = 0x1000;
    g_bg2d_host_size = 64;
    doubles::ram[(0x1004 + 24) / 4] = 0x80000000u | 0x58364247u;  // marker, bit 31 ignored
    // The command word sits 4 bytes into the packet that starts at 0x1000. The marker, 24 bytes
    // further on at 0x101C, is the last word of those 32 bytes.
    gpu_set_gp0_source(0x80001004);
    gpu_write_gp0(0x68000000);  // latches the source of a dot command
    gpu_write_gp0(0x000007FF);
    EXPECT_EQ(ws_bg2d_host_packet(), 0x1000u);
    // The wide rule applies to x alone; y = 0x400 is still read as eleven signed bits.
    parse_vertex(0x040007FF, &x, &y);
    EXPECT_EQ(x, 2047) << "the whole low halfword";
    EXPECT_EQ(y, -1024);
    gpu_set_gp0_source(0x80001008);  // not on a 32-byte packet boundary
    gp0({0x68000000, 0});
    EXPECT_EQ(ws_bg2d_host_packet(), 0u);
    parse_vertex(0x000007FF, &x, &y);
    EXPECT_EQ(x, -1);
    // Clearing base and size ends the wide rule, which would otherwise change how later tests
    // decode vertices.
    g_bg2d_host_base = g_bg2d_host_size = 0;
}

TEST_F(Decode, SplitScreenHalvesAreNotedFromTheDrawingArea) {
    gpu_write_gp1(0x08000001);                      // 320 wide
    // The horizontal range is 0xC60 - 0x260 = 2560 video clocks. At 8 clocks a pixel that is 320
    // pixels, and at 10 it is the 256 used further down.
    gpu_write_gp1(0x06000000 | 0x260 | 0xC60 << 12);
    gpu_write_gp1(0x03000000);                      // display on
    // An area of x 0 to 159 is the left half of 320; 160 to 319 below is the right half.
    gp0({0xE3000000, 0xE4000000 | 239u << 10 | 159u});
    EXPECT_EQ(split_trace_this.left_seen, 1);
    EXPECT_EQ(split_trace_this.right_seen, 0);
    gp0({0xE3000000 | 160u, 0xE4000000 | 239u << 10 | 319u});
    EXPECT_EQ(split_trace_this.right_seen, 1);
    gpu_write_gp1(0x08000000);                      // 256 wide: the halves are forgotten
    gpu_write_gp1(0x06000000 | 0x260 | 0xC60 << 12);
    // The right edge 1000 matches neither half of a 256-pixel display, so this area brings the new
    // width in without marking a side.
    gp0({0xE3000000, 0xE4000000 | 239u << 10 | 1000u});
    EXPECT_EQ(split_trace_this.left_seen, 0);
    EXPECT_EQ(split_trace_this.right_seen, 0);
    EXPECT_EQ(split_trace_this.display_w, 256);
}
