// Special draw paths of primitive decoding, read from what reaches the
// recording backend (and VRAM for the cases the software rasteriser decides).
#include <algorithm>

#include "gpu/gp0_special_paths.h"
#include "gpu/gr_backend.h"
#include "tests/gpu/ws_prims/prims_util.h"

using namespace prims_test;

namespace {

// Base address in guest memory of the test packets. Tests that tag several packets step on by 0x40
// bytes for each, so a tag set for one address does not meet the packet of another case.
constexpr uint32_t kPacket = 0x80010000u;

size_t count_named(const std::string& name) { return recording::named(name).size(); }
class Paths : public PrimsTest {};

// Marks both halves of a 320-wide display as drawn, then ticks a VBlank.
void split_screen() {
    // The order matters: the two half-width areas have to be set before the tick, which closes the
    // frame they belong to. The full area comes after it, so it is not part of that frame and the
    // lines drawn next are not clipped to the right half.
    gpu_ws_set_netplay_local_viewport(1, 0);
    ws_test::set_draw_area(0, 0, 159, 239);
    ws_test::set_draw_area(160, 0, 319, 239);
    gpu_vblank_tick();
    ws_test::set_draw_area(0, 0, 1023, 511);
}

TEST_F(Paths, SplitDividerLineIsDrawnOutsideTheWideSurface) {
    native_wide();
    split_screen();
    // Both conditions are preconditions of the divider rule, so they are asserted before any line
    // is drawn; without a recognised split, the negative case below would pass for the wrong
    // reason.
    ASSERT_EQ(ws_local_viewport_layout(nullptr, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(gpu_ws_present_native_43(), 0);
    struct Case {
        int x;
        bool divider;
    } cases[] = {{160, true}, {159, true}, {161, false}};
    // The centre of a 320-wide view lies between columns 159 and 160, and a line in either one
    // counts as the divider. Column 161 is one step too far and is drawn like any other line.
    for (const Case& c : cases) {
        recording::log.clear();
        // Command 0x40 is a single-colour line whose colour sits in the low 24 bits, so this one
        // is black. It runs over all 240 rows.
        gp0({0x40000000u, vertex(c.x, 0), vertex(c.x, 239)});
        ASSERT_EQ(count_named("draw_line"), 1u) << c.x;
        // Finds the line's place in the log, because the calls around it are what tells a divider
        // from an ordinary line. The count asserted above guarantees that the search succeeds and
        // the index is valid.
        const auto at = std::find_if(recording::log.begin(), recording::log.end(),
                                     [](const std::string& l) { return l.rfind("draw_line", 0) == 0; });
        const size_t i = static_cast<size_t>(at - recording::log.begin());
        // A divider has exactly this lead-in: the wide target is switched off, blending is
        // switched off, then the line is drawn. The test i >= 2 comes first because i is unsigned
        // and i - 2 would wrap for a line near the start of the log.
        EXPECT_EQ(i >= 2 && recording::log[i - 2] == "wide_disable_target", c.divider)
            << c.x << ::testing::PrintToString(recording::log);
        if (c.divider) {
            EXPECT_EQ(recording::log[i - 1], "set_semi_transparency 0 0");
            EXPECT_EQ(*at, "draw_line " + std::to_string(c.x) + " 0 " + std::to_string(c.x) + " 239 0x0000");
            EXPECT_GT(recording::log.size(), i + 1) << "the wide target is synced after the divider";
        }
    }
    // A coloured line at the centre is no divider.
    recording::log.clear();
    // Same place and length as the first case, but with red 1 instead of 0, the smallest step away
    // from black.
    gp0({0x40000001u, vertex(160, 0), vertex(160, 239)});
    ASSERT_GE(recording::log.size(), 2u);
    EXPECT_NE(recording::log[recording::log.size() - 3], "wide_disable_target");
}

// A margin rectangle fills the space between the bar's end and the edge of the wide view. A bar
// from 0 leaves the whole 53 columns; one from -10 to 330 already covers 10 on each side, so 43
// remain, from -53 to -10 and from 330 to 373. The widened full-screen quad is 320 + 2 * 53 = 426
// wide.
TEST_F(Paths, ScreenMaskBarsGetMarginRectangles) {
    native_wide();  // margin 53 on a 320 view
    struct Case {
        int x0, x1, y0, y1;
        std::vector<std::string> margins;
    } cases[] = {
        {0, 320, 0, 20, {"draw_flat_rect -53 0 53 20 0x001F", "draw_flat_rect 320 0 53 20 0x001F"}},
        {-10, 330, 220, 240, {"draw_flat_rect -53 220 43 20 0x001F", "draw_flat_rect 330 220 43 20 0x001F"}},
        // Touches both edges: no bar, but a full-height bar at the left edge,
        // and then the full-screen quad is widened over both margins.
        {0, 320, 0, 240, {"draw_flat_rect -53 0 53 240 0x001F", "draw_flat_rect -53 0 426 240 0x001F"}},
        {0, 40, 0, 240, {"draw_flat_rect -53 0 53 240 0x001F"}},  // vertical bar at the left edge
    };
    int i = 0;
    for (const Case& c : cases) {
        const uint32_t addr = kPacket + 0x40u * static_cast<uint32_t>(i++);
        // Command 0x28 is a flat quad with corners in the order top left, top right, bottom left,
        // bottom right. Colour 0x0000FF is full red, which the backend sees as the 15-bit value
        // 0x001F.
        put_packet(addr, {0x280000FFu, vertex(c.x0, c.y0), vertex(c.x1, c.y0), vertex(c.x0, c.y1), vertex(c.x1, c.y1)});
        // The tag belongs to the packet's address, so it has to be set before the packet is sent
        // from there.
        ASSERT_EQ(gpu_ws_tag_screen_mask_quad(addr), 1);
        recording::log.clear();
        send_packet(addr);
        std::vector<std::string> rects;
        for (const auto& d : draws())
            if (d.rfind("draw_flat_rect", 0) == 0 && d.find(" 53 ") != std::string::npos) rects.push_back(d);
        // Picks the draws by their starting x. The widened quad of the third case starts at -53
        // too, so it is listed here after the margin bar, in drawing order.
        std::vector<std::string> margins;
        for (const auto& d : draws())
            if (d.rfind("draw_flat_rect -53", 0) == 0 || d.rfind("draw_flat_rect 320 ", 0) == 0 ||
                d.rfind("draw_flat_rect 330 ", 0) == 0)
                margins.push_back(d);
        EXPECT_EQ(margins, c.margins) << c.x0 << " " << c.x1 << " " << c.y0;
        EXPECT_FALSE(draws().empty());
    }
    // The same bar without a tag gets no margins.
    put_packet(kPacket + 0x200, {0x280000FFu, vertex(0, 0), vertex(320, 0), vertex(0, 20), vertex(320, 20)});
    recording::log.clear();
    // The address lies beyond the four packets tagged above, which end below offset 0x100, so no
    // earlier tag can apply.
    send_packet(kPacket + 0x200);
    EXPECT_EQ(count_named("draw_flat_rect -53"), 0u);
    for (const auto& d : draws()) EXPECT_EQ(d.find("-53"), std::string::npos) << d;
}

// The quad is 10 by 10 pixels. With u running from 0 to 10 there is one texel per pixel and a
// plain rectangle will do; with 0 to 11 the texels have to be stretched, so the scaled call is
// used. Precise vertices keep the quad as two triangles.
TEST_F(Paths, AxisAlignedTexturedQuadsBecomeRectangles) {
    struct Case {
        int u_right;
        bool precise;
        std::string draw;
    } cases[] = {
        {10, false, "draw_textured_rect 10 10 10 10 0 0 0 0 0x000"},
        {11, false, "draw_textured_rect_scaled 10 10 10 10 0 0 11 10 0 0 0x000"},
        {10, true, "draw_textured_triangle"},
    };
    for (const Case& c : cases) {
        doubles::reset();
        doubles::geometry_correction = c.precise;
        // After the command word, vertices and texture words alternate. A texture word holds u in
        // its low byte and v in the next, so 0x0A00 is v = 10 at u = 0.
        put_packet(kPacket, {0x2C808080u, vertex(10, 10), 0x00000000u, vertex(20, 10),
                             static_cast<uint32_t>(c.u_right), vertex(10, 20), 0x0A00u, vertex(20, 20),
                             0x0A00u | static_cast<uint32_t>(c.u_right)});
        // Addresses of the four vertex words: the packet header takes 4 bytes and the command word
        // 4, so the first is at offset 8, and each is followed by a texture word, hence the step
        // of 8.
        if (c.precise)
            for (int k = 0; k < 4; ++k) doubles::probe_precise.push_back(kPacket + 8 + 8 * static_cast<uint32_t>(k));
        recording::log.clear();
        send_packet(kPacket);
        const auto d = draws();
        ASSERT_FALSE(d.empty()) << c.draw;
        // Compares only as many characters as the expectation has: the rectangle cases check every
        // argument, the triangle case just the name of the call.
        EXPECT_EQ(d[0].substr(0, c.draw.size()), c.draw);
        EXPECT_EQ(d.size(), c.precise ? 2u : 1u) << c.draw;
        EXPECT_EQ(doubles::calls_with("pgxp_rect_bypass").size(), c.precise ? 1u : 0u);
    }
}

// The corners (10, 10) and (30, 20) give a rectangle of 20 by 10, as right and bottom edges are
// exclusive. Moving one corner down by two lines is enough to lose the rectangle and get two
// triangles.
TEST_F(Paths, SemiTransparentFlatQuadIsOneRectangle) {
    gp0({0x2A0000FFu, vertex(10, 10), vertex(30, 10), vertex(10, 20), vertex(30, 20)});
    EXPECT_EQ(draws(), std::vector<std::string>{"draw_flat_rect 10 10 20 10 0x001F"});
    recording::log.clear();
    gp0({0x2A0000FFu, vertex(10, 10), vertex(30, 12), vertex(10, 20), vertex(30, 20)});  // not axis-aligned
    EXPECT_EQ(draws().size(), 2u);
}

// Copies go into the margins, 120 columns on each side. Period 2 gives 60 per side, 120 in all,
// and is allowed. Period 1 would need 240, over the limit, so none is drawn rather than the first
// 128. Period 40 gives three per side: -120, -80, -40 and 320, 360, 400.
TEST_F(Paths, RepeatedRectanglesStopAtOneHundredTwentyEightPieces) {
    gpu_ws_configure(21, 9, 0, 0, 2);  // margin 120 on a 320 view
    gpu_ws_set_full_2d(1);
    ws_test::set_draw_area(0, 0, 319, 239);
    struct Case {
        int period;
        size_t pieces;
    } cases[] = {{2, 120}, {1, 0}, {40, 6}};
    int i = 0;
    for (const Case& c : cases) {
        const uint32_t addr = kPacket + 0x40u * static_cast<uint32_t>(i++);
        // Command 0x64 is a textured rectangle with its size in the last word, height in the upper
        // half: 1 wide and 4 high here.
        put_packet(addr, {0x64808080u, vertex(0, 50), 0x00000000u, (4u << 16) | 1u});
        ASSERT_EQ(gpu_ws_tag_repeat_rect(addr, c.period), 1);
        recording::log.clear();
        send_packet(addr);
        const auto d = recording::named("draw_textured_rect");
        ASSERT_GE(d.size(), 1u);
        EXPECT_EQ(d[0], "draw_textured_rect 0 50 1 4 0 0 0 0 0x000") << "the rectangle itself";
        // One is taken off for the rectangle itself, which is drawn first even when its copies are
        // refused.
        EXPECT_EQ(d.size() - 1, c.pieces) << "period " << c.period;
        if (c.period == 40) {
            EXPECT_EQ(d[1], "draw_textured_rect -120 50 1 4 0 0 0 0 0x000");
            EXPECT_EQ(d.back(), "draw_textured_rect 400 50 1 4 0 0 0 0 0x000");
        }
    }
}

TEST_F(Paths, TilingFallsBackOverOneHundredTwentyEightTiles) {
    squash();  // x by 3/4: the widened view shows guest x 0 .. 426
    // A period of 32 needs 14 tiles to cover 0 .. 426. A period of 2 would need more than 200, so
    // the tiled road is given up and the packet is drawn as one rectangle.
    struct Case {
        int period;
        bool tiled;
    } cases[] = {{32, true}, {2, false}};
    int i = 0;
    for (const Case& c : cases) {
        const uint32_t addr = kPacket + 0x40u * static_cast<uint32_t>(i++);
        put_packet(addr, {0x64808080u, vertex(0, 50), 0x00000000u, (8u << 16) | 64u});
        // The packet is 64 wide, but both roads draw pieces 2 wide, the tag's last argument.
        ASSERT_EQ(gpu_ws_tag_tiled_strip(addr, 0, c.period, 2), 1);
        recording::log.clear();
        send_packet(addr);
        const auto scaled = recording::named("draw_textured_rect_scaled");
        const auto plain = recording::named("draw_textured_rect");
        if (c.tiled) {
            // Tiles xi = 32 k for k = 0 .. 13 lie in 0 .. 426, each 2 wide, scaled about 0.
            EXPECT_EQ(scaled.size(), 14u);
            EXPECT_TRUE(plain.empty());
            ASSERT_FALSE(scaled.empty());
            EXPECT_EQ(scaled[0], "draw_textured_rect_scaled 0 50 2 8 0 0 2 8 0 0 0x000");
            // The second tile starts at guest x 32, which becomes 32 * 3/4 = 24. Its scaled width
            // of 1.5 is drawn as 2.
            EXPECT_EQ(scaled[1], "draw_textured_rect_scaled 24 50 2 8 0 0 2 8 0 0 0x000");
        } else {
            ASSERT_EQ(plain.size() + scaled.size(), 1u) << "the ordinary road draws one tile";
            const std::string d = plain.empty() ? scaled[0] : plain[0];
            EXPECT_NE(d.find(" 0 50 2 8 ") , std::string::npos) << d;
        }
    }
}

// A triangle whose texture comes from a mod bank depends on the bank being selected first. If that
// fails it is dropped, not drawn with whatever texture is current.
TEST_F(Paths, ModBankTriangles) {
    const std::initializer_list<uint32_t> tri = {0x34808080u, vertex(0, 0), 0u, 0x808080u, vertex(20, 0),
                                                 0u, 0x808080u, vertex(0, 20), 0u};
    doubles::mod_bank = 0x10005;
    doubles::gl_bank_ok = false;
    gp0(tri);
    EXPECT_TRUE(draws().empty()) << "selection failed: dropped";
    doubles::gl_bank_ok = true;
    recording::log.clear();
    doubles::calls.clear();
    gp0(tri);
    EXPECT_EQ(draws().size(), 1u);
    // The second call puts bank 0 back after the triangle, so draws that follow are not textured
    // from bank 5.
    EXPECT_EQ(doubles::calls_with("gl_select_bank"),
              (std::vector<std::string>{"gl_select_bank 5", "gl_select_bank 0"}));
    // Under the software rasteriser the bank triangle is not drawn at all.
    doubles::gl_table = nullptr;
    // Leaves the recording backend for the software rasteriser, so results are now read from VRAM.
    // The backend is chosen before gpu_init so that initialisation runs on it.
    gr_set_backend(0);
    gpu_init();
    ASSERT_EQ(gr_backend(), 0);
    // Sets the drawing area anew after gpu_init, from (0, 0) to (1023, 511), the whole of VRAM.
    gp0({0xE3000000u, 0xE4000000u | 1023u | (511u << 10)});
    gp0({0x34FFFFFFu, vertex(0, 0), 0u, 0xFFFFFFu, vertex(20, 0), 0x01000000u, 0xFFFFFFu, vertex(0, 20), 0u});
    gp0({0xA0000000u, 0u, 0x00010001u, 0x7FFFu});  // a texel at (0, 0) that would draw
    // Repeats the triangle now that its texel is not zero. A texel of zero is transparent and
    // would leave (2, 2) empty with or without a bank, so this second draw is what makes the next
    // check meaningful.
    gp0({0x34FFFFFFu, vertex(0, 0), 0u, 0xFFFFFFu, vertex(20, 0), 0x01000000u, 0xFFFFFFu, vertex(0, 20), 0u});
    EXPECT_EQ(vram_at(2, 2), 0u);
    doubles::mod_bank = 0;
    gp0({0x34FFFFFFu, vertex(0, 0), 0u, 0xFFFFFFu, vertex(20, 0), 0x01000000u, 0xFFFFFFu, vertex(0, 20), 0u});
    EXPECT_NE(vram_at(2, 2), 0u) << "without a bank it is drawn";
    // Puts the recording backend back and initialises again, because the backend choice outlives
    // this test.
    recording::activate();
    gpu_init();
}

// Found by review: with every quad split into triangles, an axis-aligned
// textured quad sampled texel u - 1 and a semi-transparent flat quad left gaps
// and blended its diagonal twice.
TEST_F(Paths, SoftwareQuadsAsRectanglesSampleAndBlendExactly) {
    doubles::gl_table = nullptr;
    gr_set_backend(0);
    gpu_init();
    gp0({0xE3000000u, 0xE407FFFFu, 0xE5000000u});
    // Uploads a block of 4 by 2 texels to (640, 0). Their values encode their place: 0x0400 + u in
    // the first row and 0x0420 + u in the second, so a wrong texel shows which one was read.
    gp0({0xA0000000u, 0x00000280u, 0x00020004u, 0x04010400u, 0x04030402u, 0x04210420u, 0x04230422u});
    // The quad covers x 0 .. 2 and y 100 .. 101 with one texel per pixel, from the 15-bit page at
    // x 640. Pixel (1, 101) must therefore hold texel (1, 1), which is 0x0421.
    gp0({0x2C808080u, 0x00640000u, 0x00000000u, 0x00640003u, 0x010A0003u, 0x00660000u, 0x00000200u, 0x00660003u,
         0x00000203u});
    EXPECT_EQ(vram_at(1, 101), 0x0421u);
    EXPECT_EQ(vram_at(0, 100), 0x0400u);
    EXPECT_EQ(vram_at(2, 100), 0x0402u);
    // Semi-transparent (average) red over blue: every pixel blended exactly once.
    gp0({0x02FF0000u, (200u << 16) | 0u, (10u << 16) | 16u});     // blue background
    gp0({0x2A0000FFu, vertex(0, 200), vertex(16, 200), vertex(0, 210), vertex(16, 210)});
    // Half of red 31 and half of blue 31 are 15 each, giving 0x3C0F. A pixel blended twice would
    // have red (15 + 31) / 2 = 23, and one left out would still be pure blue, so both mistakes
    // differ from this value.
    const uint16_t once = static_cast<uint16_t>((31 >> 1) | ((31 >> 1) << 10));
    for (int y = 200; y < 210; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(vram_at(x, y), once) << x << "," << y;
    recording::activate();
    gpu_init();
}

TEST_F(Paths, RevealClearOfATaggedBlackRectangle) {
    native_wide();
    ws_test::set_draw_area(0, 0, 319, 239);
    put_packet(kPacket, {0x64000000u, vertex(0, 200), 0x00000000u, (60u << 16) | 320u});
    ASSERT_EQ(gpu_ws_tag_black_reveal_rect(kPacket), 1);
    // The offset is set after the tag, so the cleared rows must come from the state at drawing
    // time. The rectangle would cover rows 204 .. 263; cut at 239 that leaves 239 - 204 + 1 = 36
    // rows.
    gp0({0xE5000000u | (4u << 11)});  // draw offset y 4: rows 204 .. 239 (the area ends at 239)
    recording::log.clear();
    send_packet(kPacket);
    EXPECT_EQ(recording::named("wide_clear_margins"), std::vector<std::string>{"wide_clear_margins 0 204 36 0x0000 3"});
    EXPECT_EQ(recording::named("draw_textured_rect").size(), 1u) << "the rectangle continues";
}

// HUD corner shifting is on and x 300 lies near the right edge, so an unchanged x shows that
// packets from the host arena are exempt. The mirrored sprite starts at the last texel, 32 + 15 =
// 47, and runs down to 31, which is exclusive.
TEST_F(Paths, HostPacketSpriteKeepsItsSizeAndMirrors) {
    native_wide();
    gpu_ws_set_nw_hud_corners(1);
    constexpr uint32_t kHost = 0x80090000u;
    gpu_ws_bg2d_set_host_arena(kHost, 64);
    struct Case {
        uint32_t marker;
        std::string draw;
    } cases[] = {
        {0x58364247u, "draw_textured_rect 300 20 16 16 32 8 0 0 0x000"},
        {0x80000000u | 0x58364247u, "draw_textured_rect_scaled 300 20 16 16 47 8 31 24 0 0 0x000"},
    };
    for (const Case& c : cases) {
        put_packet(kHost, {0x7C808080u, vertex(300, 20), 0x0820u});
        // The marker is stored beyond the packet's own words, which end at offset 16, so it is not
        // sent as a command. Its top bit asks for the mirrored draw.
        poke_word(kHost + 28, c.marker);
        recording::log.clear();
        send_packet(kHost);
        const auto d = draws();
        ASSERT_EQ(d.size(), 1u) << c.draw;
        EXPECT_EQ(d[0], c.draw) << "no HUD shift for a host sprite";
    }
    // Removes the arena again, so that later packets at this address are not taken for host
    // sprites.
    gpu_ws_bg2d_set_host_arena(0, 0);
}

TEST_F(Paths, ShadedQuadCaptureWhileArmed) {
    // The capture state is global, so the test sets it at the start and clears it at the end.
    sq_cap_count = 0;
    sq_cap_armed = 0;
    gp0({0x3800000Fu, vertex(1, 2), 0x20u, vertex(3, 4), 0x30u, vertex(5, 6), 0x40u, vertex(7, 8)});
    EXPECT_EQ(sq_cap_count, 0u);
    sq_cap_armed = 1;
    gp0({0xE5000000u | (10u << 11) | 5u});  // draw offset (5, 10)
    // Command 0x38 is a shaded quad in which each vertex follows its colour. The first colour
    // shares a word with the command, and the record keeps 0x0F without the command byte.
    gp0({0x3800000Fu, vertex(1, 2), 0x20u, vertex(3, 4), 0x30u, vertex(5, 6), 0x40u, vertex(7, 8)});
    ASSERT_EQ(sq_cap_count, 1u);
    uint32_t rec[12];
    // A record is 48 bytes, or 12 words: four x, four y, then four colours. Coordinates have the
    // draw offset added, so x 1, 3, 5, 7 become 6, 8, 10, 12 and y 2, 4, 6, 8 become 12, 14, 16,
    // 18.
    std::copy(sq_cap_buf, sq_cap_buf + 48, reinterpret_cast<uint8_t*>(rec));
    EXPECT_EQ((std::vector<uint32_t>(rec, rec + 12)),
              (std::vector<uint32_t>{6, 8, 10, 12, 12, 14, 16, 18, 0x0F, 0x20, 0x30, 0x40}));
    sq_cap_armed = 0;
    sq_cap_count = 0;
}

}  // namespace
