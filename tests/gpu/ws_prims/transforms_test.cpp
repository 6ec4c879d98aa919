// The HUD, automatic UI and screen-space transforms as the decoder applies
// them, read from what reaches the recording backend.
#include <cmath>
#include <sstream>

#include "tests/gpu/ws_prims/prims_util.h"

using namespace prims_test;

namespace {

// Each test sets a widescreen mode, writes a packet, tags it or lists it as interface where
// needed, sends it, and compares the coordinates in the recorded draw line with worked values.
// Some transforms are also called directly on local coordinates. Squash scales x by ws_xnum /
// ws_xden about an anchor, while native-wide moves or widens shapes by the 53 pixels added on each
// side. The draw log grows with each send and first_draw() reads its front, so a test must clear
// the log before it sends again.
constexpr uint32_t kPacket = 0x80010000u;

// The numbers of a recorded draw line after its name.
std::vector<int> numbers(const std::string& line) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    std::vector<int> out;
    std::string tok;
    while (in >> tok) out.push_back(static_cast<int>(std::stol(tok, nullptr, 0)));
    return out;
}
// Returns an empty list if nothing was drawn. For a rectangle the order is x, y, width, height;
// for a triangle it is three x, y pairs and then the colour, whose 0x prefix is read as
// hexadecimal.
std::vector<int> first_draw() {
    const auto d = draws();
    return d.empty() ? std::vector<int>{} : numbers(d[0]);
}

class Transforms : public PrimsTest {
protected:
    // Lists the packet at addr in the UI prepass with the given anchor and band.
    void list_item(uint32_t addr, int anchor, int band) {
        const uint32_t n = peek(addr) >> 24;
        uint32_t words[16];
        for (uint32_t i = 0; i < n; ++i) words[i] = peek(addr + 4 + 4 * i);
        WsUiItem& item = ws_ui_prepass[ws_ui_prepass_count++];
        item = WsUiItem{};
        item.key = psx_gpu_packet_key(addr + 4);
        item.words = n;
        item.hash = ws_words_hash(words, n);
        item.anchor = anchor;
        item.band = band;
    }
};

TEST_F(Transforms, NativeWideThirdsRuleMovesCornerHud) {
    native_wide();
    gpu_ws_set_nw_hud_corners(1);
    // The view is split into thirds: x 10 lies in the left one and moves to 10 - 53 = -43, 150 is
    // in the middle and stays, 290 is in the right one and moves to 290 + 53 = 343.
    struct Case {
        int x, drawn;
    } cases[] = {{10, -43}, {150, 150}, {290, 343}};
    for (const Case& c : cases) {
        put_packet(kPacket, {0x78FF0000u, vertex(c.x, 100)});
        recording::log.clear();
        send_packet(kPacket);
        ASSERT_FALSE(first_draw().empty());
        EXPECT_EQ(first_draw()[0], c.drawn) << c.x;
    }
    gpu_ws_set_nw_hud_corners(0);
    recording::log.clear();
    send_packet(kPacket);
    EXPECT_EQ(first_draw()[0], 290) << "corner HUD off";
    // The packet still holds x 290 from the last case. Being in this address range is enough to
    // apply the rule with corner HUD off, and the direction still comes from the position, so it
    // moves right.
    gpu_ws_set_nw_left_hud_packet_range(kPacket, kPacket + 0x100);
    recording::log.clear();
    send_packet(kPacket);
    EXPECT_EQ(first_draw()[0], 343) << "a left-HUD packet takes the thirds rule";
}

TEST_F(Transforms, SquashSpritesKeepShapeAboutTheirThird) {
    squash(1);
    ASSERT_EQ(ws_xnum, 3);
    ASSERT_EQ(ws_xden, 4);
    // The offset from the anchor is scaled by 3/4 and rounded: 320 - 15 = 305 for the right third,
    // 160 - 7.5 gives 152 for the middle, and 0 + 7.5 gives 8 for the left.
    struct Case {
        int x, drawn;
    } cases[] = {{300, 305}, {150, 152}, {10, 8}};
    for (const Case& c : cases) {
        put_packet(kPacket, {0x7C808080u, vertex(c.x, 50), 0});
        recording::log.clear();
        send_packet(kPacket);
        const auto d = first_draw();
        ASSERT_GE(d.size(), 4u);
        EXPECT_EQ(d[0], c.drawn) << c.x;
        EXPECT_EQ(d[2], 12) << "width (48 + 2) / 4";
        EXPECT_EQ(d[3], 16);
    }
}

TEST_F(Transforms, ExplicitHudTagAnchorsASquashSpriteAtItsEdge) {
    squash(0);
    put_packet(kPacket, {0x7C808080u, vertex(300, 50), 0});
    send_packet(kPacket);
    EXPECT_EQ(first_draw()[0], 300) << "no anchor: left squashed in place";
    // Side +1 anchors at the right edge, 320, so x becomes 320 - 20 * 3/4 = 305. The width of 12
    // shows that the scale itself has not changed, just the point it works about.
    ASSERT_EQ(gpu_ws_tag_hud_prim(kPacket, 1), 1);
    recording::log.clear();
    send_packet(kPacket);
    EXPECT_EQ(first_draw()[0], 305);
    EXPECT_EQ(first_draw()[2], 12);
}

TEST_F(Transforms, ListedItemScalesAboutItsAnchor) {
    squash();
    gpu_ws_set_auto_ui_squash(1);
    put_packet(kPacket, {0x20FF0000u, vertex(140, 10), vertex(100, 10), vertex(100, 30)});
    list_item(kPacket, 100, 0);
    const uint64_t candidates = ws_auto_ui_candidate_count;
    send_packet(kPacket);
    // The corner at 140 is 40 from the anchor and lands at 100 + 40 * 3/4 = 130. The corners on
    // the anchor do not move, and y is left alone with band 0.
    EXPECT_EQ(draws(), std::vector<std::string>{"draw_flat_triangle 130 10 100 10 100 30 0x7C00"});
    EXPECT_EQ(ws_auto_ui_candidate_count, candidates + 1);
    EXPECT_EQ(ws_auto_ui_transform_count, 1u);
}

TEST_F(Transforms, ChangedListedPacketDropsThePrepass) {
    squash();
    gpu_ws_set_auto_ui_squash(1);
    put_packet(kPacket, {0x20FF0000u, vertex(140, 10), vertex(100, 10), vertex(100, 30)});
    list_item(kPacket, 100, 0);
    // A second entry that is never sent. It is there to show that one stale packet empties the
    // whole list, not just its own entry.
    list_item(kPacket + 0x40, 0, 0);
    poke_word(kPacket + 8, vertex(141, 10));
    // The changed packet is drawn with its new x, 141, unscaled. The drop also moves the
    // generation on by one, sets the rank to 0xFFFF, and records the cause and the packet's key.
    const uint32_t gen = ws_ui_prepass_gen;
    const uint64_t why = ws_ui_stale_why[1];
    send_packet(kPacket);
    EXPECT_EQ(draws(), std::vector<std::string>{"draw_flat_triangle 141 10 100 10 100 30 0x7C00"});
    EXPECT_EQ(ws_ui_prepass_count, 0u);
    EXPECT_EQ(ws_ui_prepass_node_count, 0u);
    EXPECT_EQ(ws_ui_prepass_gen, gen + 1);
    EXPECT_EQ(ws_ui_prepass_rank, 0xFFFF);
    EXPECT_EQ(ws_ui_stale_why[1], why + 1);
    EXPECT_EQ(ws_ui_stale_addr, psx_gpu_packet_key(kPacket + 4));
}

TEST_F(Transforms, ProportionalShrinkTowardTheBandEdge) {
    // A wider view squeezes more: (4/3) / (64/27) = 9/16. The proportional size asserted below is
    // the square root of 3/4, not of this ratio, and it multiplies x on top of the 9/16.
    gpu_ws_configure(64, 27, 0, 0, 1);
    gpu_ws_set_full_2d(1);
    ASSERT_EQ(ws_xnum, 9);
    ASSERT_EQ(ws_xden, 16);
    gpu_ws_set_auto_ui_squash(1);
    gpu_ws_set_auto_ui_proportional(1);
    EXPECT_NEAR(ws_auto_ui_size(), 0.8660254, 1e-6);
    put_packet(kPacket, {0x7C808080u, vertex(140, 120), 0});
    list_item(kPacket, 100, 100);
    send_packet(kPacket);
    const auto d = first_draw();
    ASSERT_GE(d.size(), 4u);
    // x 100 + round(0.866 * 22.5) = 119, right edge 100 + round(0.866 * 31.5) = 127;
    // y 100 + round(0.866 * 20) = 117, bottom 100 + round(0.866 * 36) = 131.
    EXPECT_EQ((std::vector<int>{d[0], d[1], d[2], d[3]}), (std::vector<int>{119, 117, 8, 14}));
    put_packet(kPacket + 0x40, {0x20FF0000u, vertex(140, 140), vertex(100, 100), vertex(100, 60)});
    list_item(kPacket + 0x40, 100, 100);
    recording::log.clear();
    send_packet(kPacket + 0x40);
    // Vertical offsets to the band edge shrink by the same factor: 40 -> 35, -40 -> -35.
    EXPECT_EQ(draws(), std::vector<std::string>{"draw_flat_triangle 119 135 100 100 100 65 0x7C00"});
}

TEST_F(Transforms, LargeAndFullScreenShapesAreNotInterface) {
    squash();
    gpu_ws_set_auto_ui_squash(1);
    struct Case {
        // A refused shape must come back with its four values untouched, since the function works
        // on references. Height decides between the first two cases: 200 x 100 is refused and 200
        // x 60 is accepted.
        int x, y, w, h;
        bool transformed;
    } cases[] = {{60, 60, 200, 100, false}, {60, 60, 200, 60, true}, {0, 0, 320, 240, false}, {60, 60, 20, 20, true}};
    for (const Case& c : cases) {
        gpu_ws_set_auto_ui_squash(1);
        put_packet(kPacket, {0x64808080u, vertex(c.x, c.y), 0, static_cast<uint32_t>(c.h << 16 | c.w)});
        list_item(kPacket, 160, 0);
        send_packet(kPacket);  // latches the command the transforms look at
        int32_t x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(ws_auto_ui_transform_rect(x, y, w, h), c.transformed) << c.w << "x" << c.h;
        if (!c.transformed) {
            EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{c.x, c.y, c.w, c.h}));
        }
    }
    gpu_ws_set_auto_ui_squash(1);
    put_packet(kPacket, {0x28FF0000u, vertex(0, 0), vertex(320, 0), vertex(0, 240), vertex(320, 240)});
    list_item(kPacket, 100, 0);
    recording::log.clear();
    send_packet(kPacket);
    // A full-screen quad is no interface: it is drawn as one full-screen rectangle, unscaled.
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0], "draw_flat_rect 0 0 320 240 0x7C00") << "a full-screen quad stays";
}

TEST_F(Transforms, AxisAlignedQuadsAndThirds) {
    // Corners come in the order top-left, top-right, bottom-left, bottom-right, and mirroring on
    // both axes is allowed. The refused quads have a right side that leans (10 against 12), no
    // width, or a third corner out of line with the fourth.
    struct Quad {
        int32_t xs[4], ys[4];
        bool aligned;
    } quads[] = {{{0, 10, 0, 10}, {0, 0, 5, 5}, true},
                 {{10, 0, 10, 0}, {5, 5, 0, 0}, true},
                 {{0, 10, 0, 12}, {0, 0, 5, 5}, false},
                 {{0, 0, 0, 0}, {0, 0, 5, 5}, false},
                 {{0, 10, 0, 10}, {0, 0, 0, 5}, false}};
    for (const Quad& q : quads) EXPECT_EQ(ws_axis_aligned_quad(q.xs, q.ys), q.aligned);
    // The arguments are left edge, width and view width; the result is the x to scale about: the
    // right edge, the centre or the left edge.
    EXPECT_EQ(ws_ui_anchor_for_bounds(280, 30, 320), 320);
    EXPECT_EQ(ws_ui_anchor_for_bounds(150, 20, 320), 160);
    EXPECT_EQ(ws_ui_anchor_for_bounds(10, 30, 320), 0);
}

TEST_F(Transforms, SharedInterfaceCopiesMoveByAQuarterView) {
    EXPECT_EQ(ws_shared_ui_delta(), 0);
    // Copy -1 means none. Copies 0 and 1 move by 320 / 4 = 80 pixels to the left and to the right.
    // The selector is a global, so it is set back to -1 at the end.
    ws_shared_ui_copy = 0;
    EXPECT_EQ(ws_shared_ui_delta(), -80);
    ws_shared_ui_copy = 1;
    EXPECT_EQ(ws_shared_ui_delta(), 80);
    ws_shared_ui_copy = -1;
}

TEST_F(Transforms, FullScreenRectangleWidensToThePicture) {
    native_wide();
    // An exact match is required: a rectangle that is one pixel off in x, y or width keeps its
    // size. The full one grows by 53 on both sides, from -53 with width 320 + 106 = 426; y and
    // height do not change.
    struct Case {
        int x, y, w, h, ex, ew;
    } cases[] = {{0, 0, 320, 240, -53, 426}, {1, 0, 320, 240, 1, 320}, {0, 0, 319, 240, 0, 319}, {0, 1, 320, 240, 0, 320}};
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y, w = c.w, h = c.h;
        ws_expand_fullscreen_rect(x, y, w, h);
        EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{c.ex, c.y, c.ew, c.h})) << c.x << "," << c.y;
    }
    gpu_ws_configure(16, 9, 0, 0, 1);
    int32_t x = 0, y = 0, w = 320, h = 240;
    ws_expand_fullscreen_rect(x, y, w, h);
    EXPECT_EQ(x, 0) << "only native-wide";
}

TEST_F(Transforms, BackdropQuadStretchesOnlyWhenTallEnough) {
    native_wide();
    gpu_ws_set_nw_backdrop(1);
    // The limit lies between 63 and 64 lines. The quad reaches the backend as triangles, so the
    // first line has three vertices and a colour, seven numbers, and entries 0 and 2 are the left
    // and right x.
    struct Case {
        int height, left, right;
    } cases[] = {{63, 0, 320}, {64, -53, 373}};
    for (const Case& c : cases) {
        put_packet(kPacket, {0x28FF0000u, vertex(0, 0), vertex(320, 0), vertex(0, c.height), vertex(320, c.height)});
        recording::log.clear();
        send_packet(kPacket);
        const auto d = first_draw();
        ASSERT_EQ(d.size(), 7u);
        EXPECT_EQ(d[0], c.left) << c.height;
        EXPECT_EQ(d[2], c.right) << c.height;
    }
}

TEST_F(Transforms, RadialMaskTagIsReportedAndScalesAboutTheCentre) {
    native_wide();
    gpu_ws_set_nw_backdrop(1);
    // These quads are tall enough for the backdrop stretch, as the refused scale 65 shows with -53
    // to 373. A tag with scale 1 keeps the quad at 0 to 320 instead. Scale 2 doubles distances
    // from (160, 120): x 0 goes to -160, 320 to 480, and y 64 to 8.
    struct Case {
        float scale;
        bool tagged;
        std::string first;
    } cases[] = {{1.0f, true, "draw_flat_triangle 0 0 320 0 0 64 0x7C00"},
                 {2.0f, true, "draw_flat_triangle -160 -120 480 -120 -160 8 0x7C00"},
                 {65.0f, false, "draw_flat_triangle -53 0 373 0 -53 64 0x7C00"}};
    uint32_t addr = kPacket;
    for (const Case& c : cases) {
        put_packet(addr, {0x28FF0000u, vertex(0, 0), vertex(320, 0), vertex(0, 64), vertex(320, 64)});
        EXPECT_EQ(gpu_ws_tag_radial_screen_mask_quad(addr, c.scale), c.tagged ? 1 : 0);
        recording::log.clear();
        send_packet(addr);
        ASSERT_FALSE(draws().empty());
        EXPECT_EQ(draws()[0], c.first) << c.scale;
        addr += 0x40;
    }
}

TEST_F(Transforms, ScreenTagMapsASourceSpanOntoTheSquashedPicture) {
    squash();
    put_packet(kPacket, {0x28FF0000u, vertex(0, 0), vertex(320, 0), vertex(160, 100), vertex(320, 100)});
    // The span 0 to 320 is placed with both targets at 160, so x 0 becomes 160 - 160 * 3/4 = 40
    // and 320 becomes 280. The single-anchor request below must give the same picture.
    ASSERT_EQ(gpu_ws_tag_stretched_prim(kPacket, 0, 320, 160, 160), 1);
    send_packet(kPacket);
    ASSERT_FALSE(draws().empty());
    EXPECT_EQ(draws()[0], "draw_flat_triangle 40 0 280 0 160 100 0x7C00");
    ASSERT_EQ(gpu_ws_tag_screen_prim(kPacket + 0x40, 160), 0) << "nothing to read there";
    put_packet(kPacket + 0x40, {0x28FF0000u, vertex(0, 0), vertex(320, 0), vertex(160, 100), vertex(320, 100)});
    ASSERT_EQ(gpu_ws_tag_screen_prim(kPacket + 0x40, 160), 1);
    recording::log.clear();
    send_packet(kPacket + 0x40);
    EXPECT_EQ(draws()[0], "draw_flat_triangle 40 0 280 0 160 100 0x7C00") << "anchor form";
    native_wide();
    recording::log.clear();
    send_packet(kPacket);
    EXPECT_EQ(draws()[0], "draw_flat_triangle 0 0 320 0 160 100 0x7C00") << "screen tags act in squash only";
}

}  // namespace
