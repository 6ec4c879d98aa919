// The GPU core's widescreen branches with widescreen working: view handling
// and wide fill of the command front, the reveal clear of GP1 0x03, the
// precise size-test exception, native-wide corners and the OpenGL-only steps
// of triangle preparation, and the native-wide projective draw.
#include <cstdio>

#include "tests/gpu/widescreen/ws_util.h"

using namespace ws_test;

namespace {

// Sends GP0 and GP1 commands through the GPU core in native-wide 16:9 and checks the calls that
// reach the recording renderer and the OpenGL doubles. The fixture empties both logs at the end of
// its setup, so that setup calls do not count. Guest addresses link the precise and projective
// tests to their packets: a test registers positions or projection records under the addresses of
// vertex words, then names the packet's address as the GP0 source before sending it. The view
// tests instead put camera values into guest memory and sample them before drawing.
constexpr uint32_t k_cam = 0x80030000u, k_min = 0x80030002u, k_max = 0x80030004u, k_active = 0x80030008u;

// The mask keeps the sign bits of a negative x out of the y half: vtx(-100, 20) is 0x0014FF9C.
uint32_t vtx(int x, int y) { return (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFFu); }

class WsPaths : public WsTest {
protected:
    void SetUp() override {
        WsTest::SetUp();
        gpu_ws_set_full_2d(1);
        gpu_ws_configure(16, 9, 0, 0, 2);
        set_draw_area(0, 0, 319, 239);
        recording::log.clear();
        doubles::calls.clear();
    }
    // A narrow level around the camera: both reveals 20, pads 33 and 33.
    static void narrow_view() {
        gpu_ws_set_view_anchor(k_cam, k_min, k_max, k_active);
        poke_byte(k_active, 1);
        // The camera at 20 has 20 pixels of level on each side, 20 - 0 and 40 - 20. Of the margin
        // of 53 that leaves 53 - 20 = 33 pixels a side with nothing to show, which are the pads.
        poke_half(k_cam, 20);
        poke_half(k_min, 0);
        poke_half(k_max, 40);
        // The sample must follow the pokes, since it is what picks up the new camera values for
        // the draws.
        ws_view_sample();
    }
    // 0xFFFFFFFF stands for no guest address. It is set again after the draw so that later packets
    // do not inherit this one's source.
    static void triangle(uint32_t source = 0xFFFFFFFFu) {
        if (source != 0xFFFFFFFFu) gpu_set_gp0_source(source);
        gp0({0x20000000u, vtx(10, 10), vtx(20, 10), vtx(10, 20)});
        gpu_set_gp0_source(0xFFFFFFFFu);
    }
};

TEST_F(WsPaths, ViewHandlingClearsMarginsOncePerFrameAndRow) {
    narrow_view();
    triangle();
    EXPECT_EQ(recording::named("wide_clear_margins"), std::vector<std::string>({"wide_clear_margins 0 0 240 0x0000 3"}));
    EXPECT_EQ(recording::named("wide_set_view").back(), "wide_set_view 1 0 33 33");
    triangle();
    EXPECT_EQ(recording::named("wide_clear_margins").size(), 1u);
    // Only the top-left corner moves, so the area still ends at row 239 and the clear covers 239 -
    // 10 + 1 = 230 rows.
    gp0({0xE3000000u | (10u << 10)});  // another top row: cleared too
    triangle();
    EXPECT_EQ(recording::named("wide_clear_margins").back(), "wide_clear_margins 0 10 230 0x0000 3");
    // The top row is still 10 here, so the third clear comes from the new frame alone.
    ++s_frame_count;
    ws_view_sample();
    triangle();
    EXPECT_EQ(recording::named("wide_clear_margins").size(), 3u);
    // A drawing buffer that is no known display buffer is not cleared.
    gp0({0xE3000000u | 700u});
    ++s_frame_count;
    ws_view_sample();
    triangle();
    EXPECT_EQ(recording::named("wide_clear_margins").size(), 3u);
}

TEST_F(WsPaths, ViewWithoutPadsShiftsAndLeftHudIsExempt) {
    gpu_ws_set_view_anchor(k_cam, k_min, k_max, k_active);
    poke_byte(k_active, 1);
    // At 0 the camera has no level to its left but plenty to its right, up to 2000. The whole view
    // therefore shifts by the margin of 53, and no pads are needed.
    poke_half(k_cam, 0);
    poke_half(k_max, 2000);
    ws_view_sample();
    triangle();
    EXPECT_TRUE(recording::named("wide_clear_margins").empty());
    EXPECT_EQ(recording::named("wide_set_view").back(), "wide_set_view 1 -53 0 0");
    gpu_ws_set_nw_left_hud_packet_range(0x80050000u, 0x80050100u);
    // A packet from inside the range is drawn with shift 0, so the left HUD keeps its place while
    // the rest of the picture moves.
    triangle(0x80050010u);
    EXPECT_EQ(recording::named("wide_set_view").back(), "wide_set_view 1 0 0 0");
    triangle(0x80050100u);  // the range's end is outside it
    EXPECT_EQ(recording::named("wide_set_view").back(), "wide_set_view 1 -53 0 0");
    show_display(512);  // too wide for view tracking
    triangle();
    // Only the leading 0, view tracking off, is compared; the remaining fields are left open.
    EXPECT_EQ(recording::named("wide_set_view").back().rfind("wide_set_view 0 ", 0), 0u);
}

TEST_F(WsPaths, WideFillOnKnownBuffersAndTheLocalHalf) {
    gp0({0x02112233u, (5u << 16) | 0u, (20u << 16) | 64u});
    // The fill colour holds red 0x33, green 0x22 and blue 0x11. Cut to five bits each they are 6,
    // 4 and 2, and 2 * 1024 + 4 * 32 + 6 is 0x0886.
    EXPECT_EQ(recording::named("wide_clear"), std::vector<std::string>({"wide_clear 0 5 20 0x0886"}));
    // x 512 is not the base of a known display buffer, so the fill has no wide counterpart.
    gp0({0x02112233u, 512u, (20u << 16) | 64u});
    EXPECT_EQ(recording::named("wide_clear").size(), 1u);
    // Mode 1 squashes the picture instead of widening the target, so the same fill at x 0 adds no
    // wide clear.
    gpu_ws_configure(16, 9, 0, 0, 1);
    gp0({0x02112233u, 0u, (20u << 16) | 64u});
    EXPECT_EQ(recording::named("wide_clear").size(), 1u);
    // Split screen: the fill at the local half's base, within the half.
    gpu_ws_configure(16, 9, 0, 0, 2);
    // Both halves are set as drawing areas within one frame, and the tick then closes that frame,
    // before the second half, at base 160, is chosen as the local one.
    set_draw_area(0, 0, 159, 239);
    set_draw_area(160, 0, 319, 239);
    gpu_vblank_tick();
    gpu_ws_set_netplay_local_viewport(1, 1);
    recording::log.clear();
    gp0({0x02112233u, 160u, (20u << 16) | 64u});
    EXPECT_EQ(recording::named("wide_clear"), std::vector<std::string>({"wide_clear 160 0 20 0x0886"}));
    // The fill itself is unchanged. Only the drawing area has moved to the left half, and that
    // alone stops the wide clear.
    set_draw_area(0, 0, 150, 239);  // the drawing area is the other half
    gp0({0x02112233u, 160u, (20u << 16) | 64u});
    EXPECT_EQ(recording::named("wide_clear").size(), 1u);
}

TEST_F(WsPaths, DisplayOffClearsTheRevealOfKnownBuffers) {
    // Moving the display start to x 320 makes that a known buffer beside the one at 0, so the
    // clear below has two targets.
    gpu_write_gp1(0x05000000u | 320u);
    gpu_write_gp1(0x03000001u);
    EXPECT_TRUE(recording::named("wide_clear_margins").empty());  // the option is off
    // The display is switched on again because the clear happens on the change from on to off, not
    // on each display-off command.
    gpu_write_gp1(0x03000000u);
    gpu_ws_set_clear_reveal(1);
    gpu_write_gp1(0x03000001u);
    EXPECT_EQ(recording::named("wide_clear_margins"),
              std::vector<std::string>({"wide_clear_margins 0 0 512 0x0000 3", "wide_clear_margins 320 0 512 0x0000 3"}));
    gpu_write_gp1(0x03000001u);  // already off: nothing more
    EXPECT_EQ(recording::named("wide_clear_margins").size(), 2u);
}

// A flat triangle from guest memory at 0x80060000 whose first corner is
// clamped at x 1023 and whose extent is 1123.
void clamped_triangle(int y0 = 10) {
    // The area covers the whole of VRAM, so clipping plays no part in whether the triangle is
    // drawn.
    set_draw_area(0, 0, 1023, 511);
    gpu_set_gp0_source(0x80060000u);
    // The corners span 1023 + 100 = 1123 columns, over the hardware limit of 1023, so the ordinary
    // size test drops the triangle. The command word lies at the source address, which puts the
    // corners at +4, +8 and +12.
    gp0({0x20000000u, vtx(1023, y0), vtx(-100, 20), vtx(0, 100)});
    gpu_set_gp0_source(0xFFFFFFFFu);
}

struct PreciseCase {
    double precise_x;
    int y0;
    bool drawn;
};
class WsPrecise : public WsPaths, public ::testing::WithParamInterface<PreciseCase> {};

TEST_P(WsPrecise, ClampedCornerNeedsItsPrecisePosition) {
    const PreciseCase c = GetParam();
    psx_mod_set_native_wide_projection_correction(1);
    // A depth entry marks a corner as having a precise position. All three corners need one,
    // though only the clamped corner gets a precise x here.
    for (uint32_t a : {0x80060004u, 0x80060008u, 0x8006000Cu}) doubles::depths[a] = 1;
    // Precise positions are 16.16 fixed point, so 1022.5 is stored as 1022.5 * 65536.
    doubles::precise_x[0x80060004u] = static_cast<int32_t>(c.precise_x * 65536.0);
    recording::log.clear();
    clamped_triangle(c.y0);
    EXPECT_EQ(recording::named("draw_flat_triangle").size(), c.drawn ? 1u : 0u);
}

// The exception starts at exactly 1023.0. The last case has that x too, but with y 1023 it spans
// 1023 - 20 = 1003 rows and still is not drawn.
INSTANTIATE_TEST_SUITE_P(Table, WsPrecise,
                         ::testing::Values(PreciseCase{1022.5, 10, false}, PreciseCase{1023.0, 10, true},
                                           PreciseCase{2000.0, 10, true}, PreciseCase{1023.0, 1023, false}));

// Each step takes away one condition while the others hold, so the missing triangle can be put
// down to that condition.
TEST_F(WsPaths, PreciseExceptionNeedsEverySwitch) {
    for (uint32_t a : {0x80060004u, 0x80060008u, 0x8006000Cu}) doubles::depths[a] = 1;
    doubles::precise_x[0x80060004u] = 1023 * 65536;
    clamped_triangle();  // the correction is off
    EXPECT_TRUE(recording::named("draw_flat_triangle").empty());
    psx_mod_set_native_wide_projection_correction(1);
    gpu_ws_set_full_2d(0);  // presented 4:3
    clamped_triangle();
    EXPECT_TRUE(recording::named("draw_flat_triangle").empty());
    gpu_ws_set_full_2d(1);
    doubles::depths.erase(0x80060008u);  // a corner without a precise position
    clamped_triangle();
    EXPECT_TRUE(recording::named("draw_flat_triangle").empty());
}

struct CornerCase {
    double precise_x;
    int replaced;
};
class WsCorner : public WsPaths, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(WsCorner, NativeWideCornerNeedsAtLeast1024) {
    const CornerCase c = GetParam();
    psx_mod_set_native_wide_projection_correction(1);
    // Only corner 0 has a precise position, so the other two must keep their integer coordinates
    // in the result.
    doubles::depths[0x80060004u] = 1;
    doubles::precise_x[0x80060004u] = static_cast<int32_t>(c.precise_x * 65536.0);
    set_draw_area(0, 0, 1023, 511);
    gp0({0xE5000000u | 5u});  // draw offset x 5 is carried over to the precise corner
    recording::log.clear();
    gpu_set_gp0_source(0x80060000u);
    // The corners span just 23 columns, so the triangle passes the ordinary size test and only the
    // corner replacement is tested.
    gp0({0x20000000u, vtx(1023, 10), vtx(1000, 20), vtx(1010, 30)});
    gpu_set_gp0_source(0xFFFFFFFFu);
    const auto precise = recording::named("set_precise_triangle");
    // The call is expected in both cases. Without a replacement it carries a leading 0 and zeros
    // for the coordinates.
    ASSERT_EQ(precise.size(), 1u);
    char expected[128];
    // The draw offset is added before scaling: a precise x of 2000 becomes 2005 * 65536, and the
    // plain corners 1000 and 1010 become 1005 and 1015 shifted left by 16.
    if (c.replaced)
        std::snprintf(expected, sizeof expected, "set_precise_triangle 1 %d %d %d %d %d %d",
                      static_cast<int32_t>((c.precise_x + 5) * 65536.0), 10 << 16, 1005 << 16, 20 << 16, 1015 << 16,
                      30 << 16);
    else
        std::snprintf(expected, sizeof expected, "set_precise_triangle 0 0 0 0 0 0 0");
    EXPECT_EQ(precise[0], expected);
    uint64_t vertices = 0;
    gpu_ws_native_wide_projection_correction(&vertices);
    EXPECT_EQ(vertices, static_cast<uint64_t>(c.replaced));
}

// The limit is 1024, one above the size-test exception: 1023.5 would let an oversized triangle
// through but does not replace a corner.
INSTANTIATE_TEST_SUITE_P(Table, WsCorner,
                         ::testing::Values(CornerCase{1023.0, 0}, CornerCase{1023.5, 0}, CornerCase{1024.0, 1},
                                           CornerCase{2000.0, 1}));

TEST_F(WsPaths, OpenGlStepsReportRecoveryAndFrameGenerationSources) {
    psx_mod_set_native_wide_projection_correction(1);
    doubles::gl_frame_generation = true;
    // Records {ring sequence, identity, owner site, X, Y, Z, H}. Corner 0 has one
    // source; corner 1 two, one with corner 0's owner; corner 2 two without:
    // the depth nearer corner 0's wins (the ring sequences point the other way).
    const uint32_t w0 = vtx(10, 10), w1 = vtx(20, 10), w2 = vtx(10, 20);
    // Sources are looked up by the packed vertex word, so the keys must be the very words sent in
    // the packet below.
    doubles::fg_sources[w0] = {{1, 11, 5, 0, 0, 100, 7}};
    doubles::fg_sources[w1] = {{2, 21, 6, 0, 0, 100, 0}, {3, 22, 5, 0, 0, 300, 0}};
    doubles::fg_sources[w2] = {{9, 31, 7, 0, 0, 90, 0}, {2, 32, 8, 0, 0, 150, 0}};
    gp0({0x20000000u, w0, w1, w2});
    // Corner 1 takes identity 22 for its shared owner 5, although 21 matches corner 0's depth of
    // 100 exactly. Corner 2 has no such owner and takes 31, since 90 is 10 away from 100 and 150
    // is 50 away. The numbers printed after seq are the chosen Z values.
    EXPECT_EQ(doubles::calls_with("fg_source_set"), std::vector<std::string>({"fg_source_set 1"}));
    EXPECT_EQ(doubles::calls_with("gl_fg_source"),
              std::vector<std::string>({"gl_fg_source ids 11 22 31 seq 100 300 90 w5 7 0 0 x 10 20 10"}));
    EXPECT_EQ(doubles::calls_with("gl_wide_recovery"), std::vector<std::string>({"gl_wide_recovery 0"}));
    doubles::calls.clear();
    for (uint32_t a : {0x80060004u, 0x80060008u, 0x8006000Cu}) doubles::depths[a] = 1;
    doubles::precise_x[0x80060004u] = 1100 * 65536;
    // This triangle is drawn only thanks to the precise exception, and that is what the recovery
    // flag of 1 reports.
    clamped_triangle();
    EXPECT_EQ(doubles::calls_with("gl_wide_recovery"), std::vector<std::string>({"gl_wide_recovery 1"}));
    doubles::gl_frame_generation = false;
    doubles::calls.clear();
    gp0({0x20000000u, w0, w1, w2});
    // With frame generation off the call is still made, with 0, but no source record follows.
    EXPECT_EQ(doubles::calls_with("fg_source_set"), std::vector<std::string>({"fg_source_set 0"}));
    EXPECT_TRUE(doubles::calls_with("gl_fg_source").empty());
}

// A flat textured quad from 0x80070000 with page word 0x0A5 (blend bits 1) and
// a CLUT at (32, 3); corner 1 is clamped at x 1023 unless plain.
void textured_quad(bool plain) {
    // Corner 1 at x 1023 is 923 columns from x 100, so the quad passes the ordinary size test even
    // when clamped.
    set_draw_area(0, 0, 1023, 511);
    gpu_set_gp0_source(0x80070000u);
    // The low byte of each texture word is u and the next byte v, so the corners have u 1, 3, 5
    // and 7 with v 2. The CLUT field 2 counts steps of 16 pixels, which gives x 32.
    gp0({0x2C808080u, vtx(100, 10), (((3u << 6) | 2u) << 16) | 0x0201u, vtx(plain ? 200 : 1023, 10),
         (0x0A5u << 16) | 0x0203u, vtx(100, 50), 0x0205u, vtx(200, 50), 0x0207u});
    gpu_set_gp0_source(0xFFFFFFFFu);
}

void projections(int count) {
    // Vertex words are 8 bytes apart because a texture word follows each one. The records hold x
    // and y already multiplied by the third value, 2: corner 0 at (100, 10) is stored as 200, 20,
    // 2.
    for (int k = 0; k < count; ++k)
        doubles::projections[0x80070004u + 8u * static_cast<uint32_t>(k)] = {100.0f * (k + 1) * 2, 10.0f * 2, 2, 1};
}

TEST_F(WsPaths, ProjectiveDrawOfAClampedTexturedQuad) {
    psx_mod_set_native_wide_projection_correction(1);
    doubles::projection_tracking = true;
    doubles::gl_projective_supported = true;
    projections(4);
    // Cleared first so that the 1 expected after the draw must come from the quad's page word,
    // which the projective path has to apply as well.
    semi_transparency = 0;
    textured_quad(false);
    const auto drawn = doubles::calls_with("gl_projected");
    ASSERT_EQ(drawn.size(), 2u);
    // Each bracket holds x, y, the multiplier, u and v. The quad is split into corners 0, 1, 2 and
    // then 2, 1, 3.
    EXPECT_EQ(drawn[0],
              "gl_projected [200 20 2 1 2] [400 20 2 3 2] [600 20 2 5 2] page 0x0A5 clut 32 3 raw 0 semi -1 tc 0");
    EXPECT_EQ(drawn[1],
              "gl_projected [600 20 2 5 2] [400 20 2 3 2] [800 20 2 7 2] page 0x0A5 clut 32 3 raw 0 semi -1 tc 0");
    EXPECT_EQ(semi_transparency, 1);
    EXPECT_EQ(texpage_x, 5);
    EXPECT_TRUE(recording::named("draw_textured_triangle").empty());
}

TEST_F(WsPaths, ProjectiveDrawLeavesOtherQuadsToTheOrdinaryRoad) {
    psx_mod_set_native_wide_projection_correction(1);
    doubles::projection_tracking = true;
    doubles::gl_projective_supported = true;
    projections(4);
    textured_quad(true);  // no corner clamped or near
    EXPECT_TRUE(doubles::calls_with("gl_projected").empty());
    EXPECT_EQ(recording::named("draw_textured_triangle").size(), 2u);
    projections(3);
    // projections(3) rewrites the first three records but leaves the fourth from the earlier call,
    // so it has to be erased by hand.
    doubles::projections.erase(0x80070004u + 24u);  // corner 3 without a record
    textured_quad(false);
    EXPECT_TRUE(doubles::calls_with("gl_projected").empty());
    // All four records are put back below, leaving the missing renderer support as the one reason
    // not to draw projectively.
    doubles::gl_projective_supported = false;
    projections(4);
    textured_quad(false);
    EXPECT_TRUE(doubles::calls_with("gl_projected").empty());
}

}  // namespace
