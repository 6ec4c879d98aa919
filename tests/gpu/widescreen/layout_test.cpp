// Native-wide layout: view tracking of a scrolling camera, the local viewport
// split and the wide target handed to the backend.
#include "tests/gpu/widescreen/ws_util.h"

using namespace ws_test;

namespace {

// The camera position and its bounds are halfwords and the active flag is a byte, so the poke
// width must match the slot.
constexpr uint32_t k_cam = 0x80030000u, k_min = 0x80030002u, k_max = 0x80030004u, k_active = 0x80030008u;

// Mode 2 at 16:9 turns 320 columns into 426, so 106 extra columns are shared out, 53 a side when
// nothing shifts them.
class WsLayout : public WsTest {
protected:
    // The log is cleared last, so a test sees the backend calls it causes itself and not those of
    // the setup.
    void SetUp() override {
        WsTest::SetUp();
        gpu_ws_set_full_2d(1);
        gpu_ws_configure(16, 9, 0, 0, 2);
        gpu_ws_set_view_anchor(k_cam, k_min, k_max, k_active);
        poke_byte(k_active, 1);
        recording::log.clear();
    }
    // Coordinates are signed, and the casts keep their bit pattern: -20 is stored as 0xFFEC.
    static void level(int16_t cam, int16_t lo, int16_t hi) {
        poke_half(k_cam, static_cast<uint16_t>(cam));
        poke_half(k_min, static_cast<uint16_t>(lo));
        poke_half(k_max, static_cast<uint16_t>(hi));
    }
};

// In each row of the table the two reveals and the two pads add up to 106, and shift is half of
// left minus right.
struct ViewCase {
    const char* name;
    int16_t cam, lo, hi;
    int left, right, shift, pad_left, pad_right;
};
class WsViews : public WsLayout, public ::testing::WithParamInterface<ViewCase> {};

// The sample has to come first: it reads the guest values, and ws_view_current reports the view
// derived from them.
TEST_P(WsViews, ExtraWidthFollowsTheLevelAroundTheCamera) {
    const ViewCase& c = GetParam();
    level(c.cam, c.lo, c.hi);
    ws_view_sample();
    WsView v;
    ws_view_current(&v);
    EXPECT_EQ(v.left_reveal, c.left);
    EXPECT_EQ(v.right_reveal, c.right);
    EXPECT_EQ(v.shift, c.shift);
    EXPECT_EQ(v.pad_left, c.pad_left);
    EXPECT_EQ(v.pad_right, c.pad_right);
}

// With the camera 20 from the left bound, 20 columns can be shown there and the missing 33 move
// right: 53 + 33 = 86, shift (20 - 86) / 2 = -33. The narrow level has 20 on both sides, so the
// other 66 become two pads of 33. A camera outside its bounds gets the centred 53 and 53.
INSTANTIATE_TEST_SUITE_P(
    Table, WsViews,
    ::testing::Values(ViewCase{"AtLeftBound", 0, 0, 2000, 0, 106, -53, 0, 0},
                      ViewCase{"TwentyFromLeftBound", 20, 0, 2000, 20, 86, -33, 0, 0},
                      ViewCase{"Middle", 1000, 0, 2000, 53, 53, 0, 0, 0},
                      ViewCase{"AtRightBound", 2000, 0, 2000, 106, 0, 53, 0, 0},
                      ViewCase{"NarrowLevel", 20, 0, 40, 20, 20, 0, 33, 33},
                      ViewCase{"CameraOutsideBounds", 3000, 0, 2000, 53, 53, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ViewCase>& i) { return std::string(i.param.name); });

// A zero active byte gives the centred view even though the camera stands at its left bound.
TEST_F(WsLayout, PausedTrackingOverrideAndExpiry) {
    level(0, 0, 2000);
    poke_byte(k_active, 0);
    ws_view_sample();
    WsView v;
    ws_view_current(&v);
    EXPECT_EQ(v.left_reveal, 53);
    EXPECT_EQ(v.shift, 0);
    poke_byte(k_active, 1);
    // With the camera at 0, bounds of -20 and 20 leave 20 columns on each side and 53 - 20 = 33 of
    // padding.
    EXPECT_EQ(gpu_ws_set_view_bounds_override(1, -20, 20), 1);
    level(0, 0, 2000);  // the guest bounds no longer count
    ws_view_sample();
    ws_view_current(&v);
    EXPECT_EQ(v.left_reveal, 20);
    EXPECT_EQ(v.right_reveal, 20);
    EXPECT_EQ(v.pad_left, 33);
    // A minimum above the maximum is refused with 0.
    EXPECT_EQ(gpu_ws_set_view_bounds_override(1, 5, 4), 0);
    // A sample lasts this frame and the next.
    ++s_frame_count;
    ws_view_current(&v);
    EXPECT_EQ(v.left_reveal, 20);
    ++s_frame_count;
    // The sample is now two frames old, so the centred view without pads returns.
    ws_view_current(&v);
    EXPECT_EQ(v.left_reveal, 53);
    EXPECT_EQ(v.pad_left, 0);
    // Without native-wide the window is empty.
    gpu_ws_configure(16, 9, 0, 0, 1);
    ws_view_current(&v);
    EXPECT_EQ(v.left_reveal, 0);
}

// Marks both halves of a 320-wide display as drawn, then ticks a VBlank.
void draw_both_halves() {
    // Both ends of an area are inclusive, so 0 to 159 and 160 to 319 meet without a gap. The tick
    // is what turns the two draws into a detected split.
    set_draw_area(0, 0, 159, 239);
    set_draw_area(160, 0, 319, 239);
    gpu_vblank_tick();
}

// Enabling the local viewport is not enough: the layout call returns 0 until a VBlank has seen
// both halves drawn.
TEST_F(WsLayout, LocalViewportSplitLayout) {
    gpu_ws_set_view_anchor(0, 0, 0, 0);
    gpu_ws_set_netplay_local_viewport(1, 0);
    int base = -1, half = -1, full = -1, reveal = -1;
    EXPECT_EQ(ws_local_viewport_layout(&base, &half, &full, &reveal), 0);  // no split seen yet
    draw_both_halves();
    ASSERT_EQ(ws_vertical_split_active(), 1);
    EXPECT_EQ(ws_local_viewport_layout(&base, &half, &full, &reveal), 1);
    EXPECT_EQ(base, 0);
    EXPECT_EQ(half, 160);
    EXPECT_EQ(full, 426);
    // The local half sits in the middle of the wide picture: (426 - 160) / 2 = 133.
    EXPECT_EQ(reveal, 133);
    EXPECT_EQ(ws_nw_configured_offset(), 133);
    EXPECT_EQ(ws_disp_w(), 160);
    EXPECT_EQ(ws_nw_present_width(), 426);
    gpu_ws_set_netplay_local_viewport(1, 1);
    EXPECT_EQ(gpu_ws_netplay_local_viewport_base_x(), 160);
    EXPECT_EQ(gpu_ws_netplay_local_viewport_width(), 426);
    // A gate whose word matches none of its values ends the split.
    const uint32_t value = 9;
    // The gate compares the guest word with the listed values on each query, so poking 9 brings
    // the split back without another VBlank.
    gpu_ws_set_local_viewport_state_gate(0x80020000u, &value, 1);
    EXPECT_EQ(ws_local_viewport_layout(nullptr, nullptr, nullptr, nullptr), 0);
    poke_word(0x80020000u, 9);
    EXPECT_EQ(ws_local_viewport_layout(nullptr, nullptr, nullptr, nullptr), 1);
    // A 24-bit or disabled display has no split layout.
    gpu_write_gp1(0x08000011u);
    EXPECT_EQ(ws_local_viewport_layout(nullptr, nullptr, nullptr, nullptr), 0);
    gpu_write_gp1(0x08000001u);
    gpu_write_gp1(0x03000001u);
    EXPECT_EQ(ws_local_viewport_layout(nullptr, nullptr, nullptr, nullptr), 0);
    gpu_write_gp1(0x03000000u);
    // Nine frames without either half: the split ends.
    for (int i = 0; i < 9; ++i) gpu_vblank_tick();
    EXPECT_EQ(ws_local_viewport_layout(nullptr, nullptr, nullptr, nullptr), 0);
    int split = -1, left = -1, right = -1;
    // Both ages count the VBlanks since that half was last drawn, so they read 9 here.
    gpu_vertical_split_debug(&split, &left, &right);
    EXPECT_EQ(split, 0);
    EXPECT_EQ(left, 9);
    EXPECT_EQ(right, 9);
}

TEST_F(WsLayout, WideTargetFollowsTheDrawingArea) {
    // Writing both display starts makes x 0 and x 320 known buffers, whichever is shown.
    gpu_write_gp1(0x05000000u | 320u);  // second display buffer at x 320
    gpu_write_gp1(0x05000000u);         // shown: the first one
    recording::log.clear();
    set_draw_area(0, 0, 319, 239);  // E3 and E4: each re-targets
    EXPECT_EQ(recording::named("wide_configure"),
              std::vector<std::string>({"wide_configure 426 53", "wide_configure 426 53"}));
    EXPECT_EQ(recording::named("wide_set_target"), std::vector<std::string>({"wide_set_target 0", "wide_set_target 0"}));
    recording::log.clear();
    // Only the left edge moves, while E4 still ends at 319, so the target is chosen from the left
    // edge.
    gp0({0xE3000000u | 320u});  // the back buffer: found among the known buffers
    EXPECT_EQ(recording::named("wide_set_target"), std::vector<std::string>({"wide_set_target 320"}));
    recording::log.clear();
    // 700 is neither of the known buffer starts, so there is no wide target for it.
    set_draw_area(700, 0, 900, 239);
    EXPECT_EQ(recording::log.back(), "wide_disable_target");
    recording::log.clear();
    gpu_ws_configure(16, 9, 0, 0, 1);  // not native-wide
    EXPECT_EQ(recording::log, std::vector<std::string>({"wide_set_view 0 0 0 0", "wide_disable_target"}));
}

// The split is detected before the viewport is enabled, so the next drawing area is already judged
// against the local half at 160.
TEST_F(WsLayout, SplitTargetsTheLocalHalf) {
    gpu_ws_set_view_anchor(0, 0, 0, 0);
    draw_both_halves();
    gpu_ws_set_netplay_local_viewport(1, 1);
    recording::log.clear();
    set_draw_area(160, 0, 319, 239);
    EXPECT_EQ(recording::named("wide_configure").back(), "wide_configure 426 133");
    EXPECT_EQ(recording::named("wide_set_target").back(), "wide_set_target 160");
    recording::log.clear();
    set_draw_area(0, 0, 150, 239);  // the other player's half
    EXPECT_EQ(recording::log.back(), "wide_disable_target");
}

}  // namespace
