// The widescreen hooks as the guest sees them: a cross-compiled MIPS program
// run by the real interpreter with the real site tables and hooks stores plain
// results without a margin and widened ones at M 53; RTPT through the real
// GTE counts as world 3D.
#include "ws_interp_fixture.h"

namespace {
using namespace ws_interp;

TEST_F(WsInterp, GuestStoresPlainResultsWithoutMarginAndWidenedAtM53) {
    const std::vector<s32>& plain = k_plain;
    const std::vector<s32>& widened = k_widened;
    EXPECT_EQ(run(), plain);  // no tables
    ASSERT_EQ(read32(0x801801FCu), static_cast<u32>(k_sites));
    load_tables();
    ASSERT_EQ(g_psx_ws_interp_sites, 1);
    EXPECT_EQ(run(), plain);  // tables, but widescreen off: M 0
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, 1);
    ASSERT_EQ(psx_ws_x_margin(), 53);
    EXPECT_EQ(run(), widened);
    gpu_ws_set_margin_override(0);
    EXPECT_EQ(run(), plain);
    gpu_ws_set_margin_override(-1);
}

TEST_F(WsInterp, RtptThroughTheGteStampsWorldThreeD) {
    const uint32_t before = ws_last_world3d_stamp;
    ASSERT_NE(before, 2000u);
    run();
    EXPECT_EQ(ws_gte_frame, 2000);
    EXPECT_EQ(ws_gte_count, 48u);
    EXPECT_EQ(ws_last_world3d_stamp, 2000u);
    s_frame_count = 2001;
    run();
    EXPECT_EQ(ws_gte_prev_verts, 48u);
    EXPECT_EQ(ws_sust_world3d_stamp, 2001u);
}

}  // namespace
