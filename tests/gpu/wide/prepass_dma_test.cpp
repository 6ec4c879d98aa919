// The UI prepass driven by the real DMA linked-list walk over an ordering
// table in guest RAM: the prepass at the start of the walk, and the node
// check that drops it when a word changed after the prepass.
#include <gtest/gtest.h>

#include <cstring>

#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"
#include "gpu/neighbour_services.h"
#include "gpu/ws_prims.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/dma.h"
#include "runtime/memory/memory.h"
#include "tests/gpu/common/gpu_doubles.h"
#include "tests/gpu/common/gpu_test_util.h"
#include "tests/gpu/common/recording_backend.h"

namespace {

void w32(u32 a, u32 v) { std::memcpy(g_psx_ram + (a & 0x1FFFFF), &v, 4); }
uint32_t vertex(int x, int y) { return (static_cast<uint32_t>(y) & 0x7FF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF); }

class PrepassDma : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(g_psx_ram, 0, 0x200000);
        g_psx_ram_mask = 0x1FFFFF;
        g_psx_ram_size = 0x200000;
        s_frame_count = 500;
        doubles::reset();
        recording::activate();
        ws_fb_n = 0;
        gpu_init();
        gpu_write_gp1(0x08000001u);
        gpu_write_gp1(0x05000000u);
        gpu_write_gp1(0x03000000u);
        gp0({0xE3000000u, 0xE4000000u | 1023u | (511u << 10)});
        gpu_ws_configure(16, 9, 0, 0, 1);  // squash
        gpu_ws_set_full_2d(1);
        gpu_ws_set_auto_ui_squash(1);
        // Ordering table of 3 slots at 0x1000 (back to front); a HUD
        // rectangle in the frontmost slot (2) and a world triangle in slot 0.
        w32(0x1000, 0x2000u);
        w32(0x2000, (4u << 24) | 0x1004u);
        w32(0x2004, 0x20FF0000u);
        w32(0x2008, vertex(0, 0));
        w32(0x200C, vertex(300, 0));
        w32(0x2010, vertex(0, 200));
        w32(0x1004, 0x1008u);
        w32(0x1008, 0x3000u);
        w32(0x3000, (3u << 24) | 0xFFFFFFu);
        w32(0x3004, 0x6000FF00u);
        w32(0x3008, vertex(280, 20));
        w32(0x300C, (10u << 16) | 30u);
        psx_cycles_reset_for_boot();
        psx_in_device_service = 1;
        dma_init();
        dma_write(0x1F8010F0u, dma_read(0x1F8010F0u) | (8u << 8));
        dma_write(0x1F8010A0u, 0x1000u);
        recording::log.clear();  // only this test's calls are read
    }
    void TearDown() override {
        psx_in_device_service = 0;
        gpu_ws_configure(4, 3, 0, 0, 0);
        gpu_ws_set_auto_ui_squash(0);
        gpu_ws_set_full_2d(0);
    }
    static void run_walk() {
        for (int i = 0; i < 200 && dma_gpu_linked_list_active(); ++i) dma_advance(64);
        ASSERT_FALSE(dma_gpu_linked_list_active());
    }
    static std::vector<std::string> rects() { return recording::named("draw_flat_rect"); }
};

TEST_F(PrepassDma, WalkPrepassesAndTransformsTheFrontSlot) {
    const uint64_t stale = ws_ui_stale_why[5];  // the counts last for the process
    dma_write(0x1F8010A8u, 0x01000401u);
    EXPECT_EQ(ws_ui_prepass_node_count, 5u);
    EXPECT_EQ(ws_ui_reject[1], 0u);
    EXPECT_EQ(ws_ui_reject[5], 0u) << "nothing dropped: the world triangle is too big";
    EXPECT_EQ(ws_ui_reject[3], 1u);
    ASSERT_EQ(ws_ui_prepass_count, 1u);
    EXPECT_EQ(ws_ui_prepass_rank, 2);
    EXPECT_EQ(ws_ui_prepass[0].anchor, 320) << "280..310 on a 320 view";
    EXPECT_EQ(ws_ui_prepass[0].key, 0x3004u);
    run_walk();
    EXPECT_EQ(ws_ui_stale_why[5], stale) << "nothing went stale";
    // Scaled about the right edge by 3/4: 280 -> 290, width 30 -> 23 (22.5 rounded up).
    EXPECT_EQ(rects(), std::vector<std::string>{"draw_flat_rect 290 20 23 10 0x03E0"});
}

TEST_F(PrepassDma, AWordRewrittenBeforeTheWalkDropsThePrepass) {
    const uint64_t before = ws_ui_stale_why[5];
    dma_write(0x1F8010A8u, 0x01000401u);
    ASSERT_EQ(ws_ui_prepass_count, 1u);
    w32(0x3008, vertex(281, 20));  // changed after the prepass, before the walk reaches it
    run_walk();
    EXPECT_EQ(ws_ui_stale_why[5], before + 1);
    EXPECT_EQ(ws_ui_prepass_count, 0u);
    EXPECT_EQ(ws_ui_stale_addr, 0x3000u);
    EXPECT_EQ(rects().size(), 1u);
    EXPECT_EQ(rects()[0].find("draw_flat_rect 290"), std::string::npos) << "no UI item: squashed as world";
}

}  // namespace
