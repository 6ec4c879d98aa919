// Backdrop coverage grid as the command front feeds it: geometry of a frame's
// grid, the cells a sprite marks, the evaluation of a centre-only backdrop and
// the fall-back to 4:3 when the margins stay bare in consecutive frames.
#include "tests/gpu/ws_prims/prims_util.h"

using namespace prims_test;

namespace {

constexpr uint32_t kPacket = 0x80010000u;
constexpr uint32_t kGate = 0x80030000u;

class Grid : public PrimsTest {
protected:
    void SetUp() override {
        PrimsTest::SetUp();
        gpu_ws_configure(16, 9, 0, 0, 2);
        // Game mode from a gameplay gate that matches: widened unless the
        // detectors say otherwise.
        const uint32_t values[1] = {7};
        poke_word(kGate, 7);
        gpu_ws_set_gameplay_state_gate(kGate, values, 1);
    }
    // A textured rectangle of the given size at (x, y).
    void rect(int x, int y, int w, int h) {
        put_packet(kPacket, {0x64808080u, vertex(x, y), 0, static_cast<uint32_t>(h << 16 | w)});
        send_packet(kPacket);
    }
    // Four flat triangles reaching 100 pixels left of the screen.
    void overhangs() {
        put_packet(kPacket + 0x40, {0x20FF0000u, vertex(-100, 0), vertex(10, 0), vertex(10, 10)});
        for (int i = 0; i < 4; ++i) send_packet(kPacket + 0x40);
    }
};

TEST_F(Grid, GeometryAndTheCellsOfASprite) {
    put_packet(kPacket, {0x7C808080u, vertex(-53, 0), 0});
    send_packet(kPacket);
    EXPECT_EQ(ws_bdx.origin_x, -53);
    EXPECT_EQ(ws_bdx.columns, 54);
    EXPECT_EQ(ws_bdx.band_height, 8);
    EXPECT_EQ(ws_bdx.bands, 30);
    EXPECT_EQ(ws_bdx.rect_count, 1u);
    EXPECT_EQ(ws_bdx.min_x, -53);
    EXPECT_EQ(ws_bdx.max_x, -37);
    EXPECT_EQ(ws_bdx.masks[0], 3u) << "points -49, rows with centre lines 4 and 12";
    EXPECT_EQ(ws_bdx.masks[1], 3u) << "point -41";
    EXPECT_EQ(ws_bdx.masks[2], 0u) << "point -33 lies outside [-53, -37)";
    EXPECT_TRUE(ws_bdx.pending);
}

TEST_F(Grid, NoRectangleBeforeTheFirstOtherCommandEvaluatesNothing) {
    const uint64_t evaluations = ws_bdx_stats.evaluations;
    overhangs();
    EXPECT_FALSE(ws_bdx.pending);
    EXPECT_EQ(ws_bdx_stats.evaluations, evaluations);
}

TEST_F(Grid, FullWidthBackdropIsComplete) {
    rect(-53, 0, 432, 240);  // 16-pixel tiles overshoot the 426-pixel picture
    overhangs();
    EXPECT_EQ(ws_bdx_stats.centre_pct, 100);
    EXPECT_EQ(ws_bdx_stats.left_pct, 100);
    EXPECT_EQ(ws_bdx_stats.right_pct, 100);
    EXPECT_EQ(ws_bdx_stats.incomplete, 0);
}

// Backdrops from the left end of the wide picture (x -53) to a right edge: the
// picture ends at 373, inside the last column (point 375), so every edge from
// 373 on covers the picture whole; 364 leaves the column at 367 bare.
TEST_F(Grid, RightEdgesAtAndPastThePictureAreCompleteShortOnesNot) {
    const struct {
        int right;
        int right_pct, incomplete;
    } cases[] = {{373, 100, 0}, {374, 100, 0}, {375, 100, 0}, {376, 100, 0},
                 {377, 100, 0}, {378, 100, 0}, {379, 100, 0}, {364, 83, 1}};
    for (const auto& c : cases) {
        next_frames(1);
        rect(-53, 0, c.right + 53, 240);
        overhangs();
        EXPECT_EQ(ws_bdx_stats.centre_pct, 100) << c.right;
        EXPECT_EQ(ws_bdx_stats.left_pct, 100) << c.right;
        EXPECT_EQ(ws_bdx_stats.right_pct, c.right_pct) << c.right;
        EXPECT_EQ(ws_bdx_stats.incomplete, c.incomplete) << c.right;
    }
    // Exactly covered frames one after another never fall back to 4:3.
    for (int i = 0; i < 2; ++i) {
        next_frames(1);
        rect(-53, 0, 426, 240);
        overhangs();
    }
    EXPECT_EQ(ws_bdx_stats.sustained, 0);
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
}

TEST_F(Grid, BareMarginsInConsecutiveFramesFallBackToFourThree) {
    const uint64_t f = s_frame_count;
    overhangs();
    next_frames(1);
    overhangs();
    EXPECT_EQ(gpu_ws_present_native_43(), 0) << "3D evidence: widened";
    next_frames(1);
    rect(0, 0, 320, 240);
    overhangs();
    EXPECT_EQ(ws_bdx_stats.centre_pct, 100);
    EXPECT_EQ(ws_bdx_stats.left_pct, 0);
    EXPECT_EQ(ws_bdx_stats.right_pct, 0);
    EXPECT_EQ(ws_bdx_stats.incomplete, 1);
    EXPECT_EQ(ws_bdx_stats.sustained, 0);
    EXPECT_EQ(gpu_ws_present_native_43(), 0) << "one bare frame is not enough";
    next_frames(1);
    rect(0, 0, 320, 240);
    overhangs();
    EXPECT_EQ(ws_bdx_stats.sustained, 1);
    EXPECT_EQ(ws_bdx_stats.sustained_frame, static_cast<uint32_t>(f + 3));
    EXPECT_EQ(gpu_ws_present_native_43(), 1) << "the margins stayed bare: present 4:3";
    put_packet(kPacket + 0x80, {0x78FF0000u, vertex(10, 100)});
    gpu_ws_set_nw_hud_corners(1);
    recording::log.clear();
    send_packet(kPacket + 0x80);
    EXPECT_EQ(draws(), std::vector<std::string>{"draw_flat_rect 10 100 16 16 0x7C00"}) << "no HUD shift in 4:3";
}

TEST_F(Grid, IncompleteFramesFarApartDoNotSustain) {
    rect(0, 0, 320, 240);
    overhangs();
    ASSERT_EQ(ws_bdx_stats.incomplete, 1);
    next_frames(7);
    rect(0, 0, 320, 240);
    overhangs();
    EXPECT_EQ(ws_bdx_stats.incomplete, 1);
    EXPECT_EQ(ws_bdx_stats.sustained, 0);
}

}  // namespace
