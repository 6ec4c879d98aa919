// The present image ring and the per-frame services: hot-address tables, the cycle
// watch, input routes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "debug/server/frame_services.h"
#include "debug/server/present_image_ring.h"
#include "runtime/cpu/cycles.h"

namespace {

// A 120-row image of 4-byte pixels whose row r has red r, green r + 1, blue r + 2 (times 2).
std::vector<uint8_t> rows_image(int width) {
    std::vector<uint8_t> px((size_t)width * 120 * 4);
    for (int r = 0; r < 120; ++r)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &px[((size_t)r * width + x) * 4];
            p[0] = (uint8_t)(r * 2);
            p[1] = (uint8_t)(r * 2 + 8);
            p[2] = (uint8_t)(r * 2 + 16);
        }
    return px;
}

std::vector<uint8_t> get_seq(uint32_t seq, int* width, int32_t* frame) {
    uint8_t* rgb = nullptr;
    int h = 0;
    if (!present_image_ring_get_sequence_rgb(seq, &rgb, width, &h, frame)) return {};
    std::vector<uint8_t> out(rgb, rgb + (size_t)*width * h * 3);
    std::free(rgb);
    return out;
}

}  // namespace

// Decided once per process: each case runs in a fresh copy of this program.
TEST(PresentImageRing, EnvironmentSwitch) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* value;
        int accepting;
    } cases[] = {{"0", 0}, {"0x", 0}, {"", 1}, {"1", 1}, {nullptr, 1}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                if (c.value) setenv("PSX_PRESENT_IMAGE_RING", c.value, 1);
                else unsetenv("PSX_PRESENT_IMAGE_RING");
                const int a = present_image_ring_accepting();
                present_image_ring_push(1, rows_image(10).data(), 10, 40, 0);
                uint32_t count = 0;
                present_image_ring_span(nullptr, nullptr, &count);
                std::_Exit(a == c.accepting && count == (uint32_t)c.accepting ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (c.value ? c.value : "(unset)");
    }
}

TEST(PresentImageRing, ThumbnailWidth) {
    struct Case {
        int w, h, want;
    } cases[] = {{320, 240, 160}, {640, 480, 160}, {1, 1000, 1}, {10000, 100, 720}, {0, 240, 0}, {240, 0, 0},
                 {-5, 10, 0}};
    for (const Case& c : cases) EXPECT_EQ(present_image_ring_thumb_w(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(PresentImageRing, PushesLookupsAndFreezing) {
    unsetenv("PSX_PRESENT_IMAGE_RING");
    uint32_t lo = 9, hi = 9;
    EXPECT_EQ(present_image_ring_sequence_span(&lo, &hi), 0u);
    EXPECT_EQ(lo, 0u);

    // Conversion: 0xFF red reads back 0xF8, 0xFF green 0xFC; bottom-up flips the rows.
    std::vector<uint8_t> img = rows_image(3);
    img[0] = 0xFF;
    img[1] = 0xFF;
    img[2] = 0xFF;
    present_image_ring_push(100, img.data(), 3, 12, 0);
    present_image_ring_push(101, img.data(), 3, 12, 1);
    int w = 0;
    int32_t frame = 0;
    std::vector<uint8_t> top = get_seq(1, &w, &frame);
    ASSERT_EQ(w, 3);
    EXPECT_EQ(frame, 100);
    EXPECT_EQ(top[0], 0xF8);
    EXPECT_EQ(top[1], 0xFC);
    EXPECT_EQ(top[2], 0xF8);
    EXPECT_EQ(top[(size_t)119 * 3 * 3], (238 & 0xF8));
    std::vector<uint8_t> flipped = get_seq(2, &w, &frame);
    EXPECT_EQ(flipped[0], (238 & 0xF8)) << "the source's last row first";
    EXPECT_EQ(flipped[(size_t)119 * 3 * 3], 0xF8);

    // Widths outside 1..720 store nothing and advance nothing.
    present_image_ring_push(102, img.data(), 0, 12, 0);
    std::vector<uint8_t> wide = rows_image(721);
    present_image_ring_push(102, wide.data(), 721, 721 * 4, 0);
    present_image_ring_push(102, nullptr, 3, 12, 0);
    EXPECT_EQ(present_image_ring_sequence_span(&lo, &hi), 2u);

    // Box filter: a 2 x 2 source fills 60 x 60 blocks of a 120-wide thumbnail.
    const uint32_t two[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    present_image_ring_push_argb(103, two, 2, 2, 2);
    std::vector<uint8_t> boxes = get_seq(3, &w, &frame);
    ASSERT_EQ(w, 120);
    auto at = [&](int x, int y) { return &boxes[((size_t)y * 120 + x) * 3]; };
    EXPECT_EQ(at(59, 59)[0], 0xF8);
    EXPECT_EQ(at(60, 0)[1], 0xFC);
    EXPECT_EQ(at(0, 60)[2], 0xF8);
    EXPECT_EQ(at(119, 119)[0], 0xF8);
    EXPECT_EQ(at(119, 119)[1], 0xFC);
    // A 4000 x 10 source: 720 wide, columns averaged in blocks of 5 or 6.
    std::vector<uint32_t> stripes(4000 * 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 4000; ++x) stripes[(size_t)y * 4000 + x] = x < 5 ? 0xF80000u : 0;
    present_image_ring_push_argb(104, stripes.data(), 4000, 10, 4000);
    std::vector<uint8_t> striped = get_seq(4, &w, &frame);
    ASSERT_EQ(w, 720);
    EXPECT_EQ(striped[0], 0xF8);           // columns 0 .. 4
    EXPECT_EQ(striped[3], 0);              // columns 5 .. 10
    EXPECT_EQ(striped[719 * 3], 0);

    // Frozen: pushes change nothing; unfrozen, the next push continues at the old head.
    present_image_ring_set_frozen(1);
    EXPECT_EQ(present_image_ring_accepting(), 0);
    present_image_ring_push(105, img.data(), 3, 12, 0);
    EXPECT_EQ(present_image_ring_sequence_span(nullptr, nullptr), 4u);
    present_image_ring_set_frozen(0);

    // The 601st push overwrites slot 0; the span still reports 600 images.
    for (int i = 5; i <= 601; ++i) present_image_ring_push(1000 + i, img.data(), 3, 12, 0);
    uint32_t count = 0, oldest = 0, newest = 0;
    EXPECT_EQ(present_image_ring_span(&oldest, &newest, &count), 600u);
    EXPECT_EQ(oldest, 101u);
    EXPECT_EQ(newest, 1601u);
    EXPECT_TRUE(get_seq(1, &w, &frame).empty());
    ASSERT_FALSE(get_seq(601, &w, &frame).empty());
    EXPECT_EQ(frame, 1601);
    uint8_t* rgb = nullptr;
    int h = 0;
    ASSERT_EQ(present_image_ring_get_rgb(1601, &rgb, &w, &h), 1);
    EXPECT_EQ(h, 120);
    std::free(rgb);
    EXPECT_EQ(present_image_ring_get_rgb(100, &rgb, &w, &h), 0);
    EXPECT_EQ(present_image_ring_get_rgb(1601, nullptr, &w, &h), 0);
}

// Sixteen addresses sharing a start slot take consecutive slots; the 17th is a drop.
TEST(FrameServices, HotTableDropsThe17thAddress) {
    std::vector<uint32_t> addr(kHotSlots);
    std::vector<uint64_t> cnt(kHotSlots);
    uint64_t drops = 0;
    // (a / 4) * 2481 mod 4096 repeats every 4096 words.
    for (uint32_t i = 0; i < 17; ++i) phot_add_to(addr.data(), cnt.data(), &drops, 0x80010000u + i * 4096 * 4);
    EXPECT_EQ(drops, 1u);
    phot_add_to(addr.data(), cnt.data(), &drops, 0x80010000u);
    phot_add_to(addr.data(), cnt.data(), &drops, 0);
    const uint32_t start = ((0x80010000u / 4) * 2481u) % kHotSlots;
    EXPECT_EQ(addr[start], 0x80010000u);
    EXPECT_EQ(cnt[start], 2u);
    EXPECT_EQ(addr[(start + 15) % kHotSlots], 0x80010000u + 15 * 4096 * 4);
    EXPECT_EQ(drops, 1u);
}

TEST(FrameServices, CycleWatchPointModeLimitOne) {
    cycle_watch_arm(0x80012000u, 0, 1);
    EXPECT_EQ(debug_server_dirty_break_maybe_pause(0x80012000u, nullptr), 0);
    EXPECT_FALSE(cycle_watch_armed());
    const CycleWatchHit* ring = nullptr;
    EXPECT_EQ(cycle_watch_hits(&ring), 1u);
    EXPECT_EQ(ring[0].pc, 0x00012000u);
    // The same PC at the same cycle is counted once.
    cycle_watch_arm(0x00012000u, 0, 5);
    debug_server_dirty_break_maybe_pause(0xA0012000u, nullptr);
    debug_server_dirty_break_maybe_pause(0x80012000u, nullptr);
    EXPECT_EQ(cycle_watch_hits(nullptr), 1u);
    EXPECT_TRUE(cycle_watch_armed());
}

TEST(FrameServices, RouteEntryOfZeroFramesHolds) {
    const InputRouteEntry route[2] = {{2, 0xFFFE}, {0, 0xFFBF}};
    input_route_set(route, 2, 0);
    EXPECT_EQ(debug_server_get_input_override(), 0xFFFE);
    EXPECT_EQ(debug_server_get_input_override(), 0xFFFE);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(debug_server_get_input_override(), 0xFFBF);
    input_route_set(nullptr, 0, 0);
    input_override_set(1, 0xFFF0, 2);
    EXPECT_EQ(debug_server_get_input_override(), 0xFFF0);
    EXPECT_EQ(debug_server_get_input_override(), 0xFFF0);
    EXPECT_EQ(debug_server_get_input_override(), -1);
}
