// Golden wide pictures: a small scene fed as GP0 words at 16:9 native-wide
// (margin 53, 426 wide) through the GPU core, the widescreen layer and the
// software rasteriser, read back from the wide surface at scale 1 and 2.
// Hand-worked pixels are checked before the whole picture is compared.
#include "gpu/gr_backend.h"
#include "gpu/sw_raster.h"
#include "tests/gpu/common/golden.h"
#include "tests/gpu/ws_prims/prims_util.h"

using namespace prims_test;

namespace {

constexpr uint32_t kBackdrop = 0x80012000u;

class WideGolden : public PrimsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PrimsTest::SetUp();
        doubles::gl_table = nullptr;
        gr_set_backend(0);
        gpu_init();
        gr_set_scale(GetParam());
        ws_test::show_display(320);
        native_wide();
        gpu_ws_set_nw_hud_corners(1);
    }
    void TearDown() override {
        gr_set_scale(1);
        sw_wide_configure(0, 0);
        recording::activate();
        gpu_init();
        PrimsTest::TearDown();
    }
    // Pixels of the wide surface of display buffer 0, rows 0 .. 240 s - 1.
    static std::vector<uint16_t> picture(int& w, int& h) {
        const int s = sw_renderer_scale();
        std::vector<uint32_t> all(static_cast<size_t>(426 * s) * 512 * s);
        int ow = 0, oh = 0;
        if (sw_wide_dump_full(all.data(), static_cast<int>(all.size()), &ow, &oh, 0) == 0) return {};
        w = ow;
        h = 240 * s;
        std::vector<uint16_t> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = all[static_cast<size_t>(y) * ow + x];
                out.push_back(static_cast<uint16_t>(((p >> 19) & 31) | ((p >> 11) & 31) << 5 | ((p >> 3) & 31) << 10));
            }
        return out;
    }
};

TEST_P(WideGolden, OverhangFullScreenBackdropAndHud) {
    const int s = GetParam();
    ws_test::set_draw_area(0, 0, 319, 239);
    gp0({0xE5000000u});
    gp0({0x60200000u, vertex(0, 0), (240u << 16) | 320u});                          // full screen, widened
    gp0({0x200000F8u, vertex(-40, 30), vertex(360, 30), vertex(160, 110)});          // overhangs both sides
    put_packet(kBackdrop, {0x3800F800u, vertex(0, 130), 0x0000F8u, vertex(320, 130), 0xF80000u, vertex(0, 170),
                           0x00F8F8u, vertex(320, 170)});
    ASSERT_EQ(gpu_ws_tag_background_prim(kBackdrop), 1);
    send_packet(kBackdrop);                                                          // stretched backdrop
    gp0({0x7800F800u, vertex(296, 200)});                                            // right-hand HUD sprite

    int w = 0, h = 0;
    const std::vector<uint16_t> px = picture(w, h);
    ASSERT_EQ(w, 426 * s);
    ASSERT_EQ(static_cast<int>(px.size()), w * h);
    auto at = [&](int col, int row) { return px[static_cast<size_t>(row * s) * w + col * s]; };
    const uint16_t back = 0x1000, red = 0x001F, green = 0x03E0;
    EXPECT_EQ(at(0, 5), back) << "the full-screen rectangle fills the left margin";
    EXPECT_EQ(at(425, 5), back) << "and the right one";
    // Row 34: the triangle's left edge is at x = -40 + 2.5 * 4 = -30 (column 23).
    EXPECT_EQ(at(-25 + 53, 34), red) << "an overhanging corner lands in the margin";
    EXPECT_EQ(at(-43 + 53, 34), back);
    EXPECT_EQ(at(345 + 53, 34), red) << "and on the right (edge at x 350)";
    // The backdrop is stretched by 426 / 320 about x 160: x 0 -> -53, x 320 -> 373,
    // the whole wide width; unstretched it would start at column 53.
    EXPECT_NE(at(0, 150), back);
    EXPECT_NE(at(425, 150), back);
    EXPECT_EQ(at(0, 129), back);
    // The sprite at x 296 lies in the right third: shifted by 53 to x 349.
    EXPECT_EQ(at(349 + 53, 205), green);
    EXPECT_EQ(at(349 + 53 + 15, 205), green);
    EXPECT_EQ(at(349 + 52, 205), back);
    EXPECT_NE(vram_at(300, 205), green) << "VRAM keeps no unshifted copy";
    golden_check("wide_scene_s" + std::to_string(s), w, h, px);
}

// A split screen: the black divider between the halves is drawn with the
// wide target off, and the left half's wide picture is selected again after it.
TEST_P(WideGolden, SplitDividerStaysOutOfTheWidePicture) {
    const int s = GetParam();
    gpu_ws_set_netplay_local_viewport(1, 0);
    ws_test::set_draw_area(0, 0, 159, 239);
    ws_test::set_draw_area(160, 0, 319, 239);
    gpu_vblank_tick();
    gp0({0x02404040u, 0u, (240u << 16) | 320u});                 // grey, the wide rows too
    ws_test::set_draw_area(0, 0, 319, 239);
    gp0({0x60000080u, vertex(100, 50), (20u << 16) | 70u});      // red bar up to x 169, before the divider
    gp0({0x40000000u, vertex(160, 0), vertex(160, 239)});        // the divider
    gp0({0x60008000u, vertex(100, 100), (20u << 16) | 70u});     // green bar after it
    EXPECT_EQ(vram_at(160, 30), 0u) << "the divider is drawn into VRAM";
    int w = 0, h = 0;
    const std::vector<uint16_t> px = picture(w, h);
    ASSERT_FALSE(px.empty());
    auto count = [&](int row, uint16_t colour) {
        int n = 0;
        for (int c = 0; c < w; ++c) n += px[static_cast<size_t>(row * s) * w + c] == colour;
        return n;
    };
    EXPECT_EQ(count(30, 0x2108), w) << "the grey fill reached every wide column";
    EXPECT_EQ(count(55, 0x0010), count(105, 0x0200)) << "the bars before and after the divider both reach it";
    EXPECT_GT(count(105, 0x0200), 0) << "the wide target was selected again after the divider";
    golden_check("wide_divider_s" + std::to_string(s), w, h, px);
    gpu_ws_set_netplay_local_viewport(0, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, WideGolden, ::testing::Values(1, 2));

}  // namespace
