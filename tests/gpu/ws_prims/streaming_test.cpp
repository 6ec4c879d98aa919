// 2D background streaming, host-built background packets, view layers and the
// DMA linked-list walk, on the real memory map: layer records, maps, tiles and
// packets are written into guest RAM and the scratchpad, the refill writes the
// rings through the host store path, and packets reach the GPU through DMA.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/neighbour_services.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "tests/gpu/common/gpu_doubles.h"
#include "tests/gpu/common/recording_backend.h"

namespace {

// Follows background tiles from guest memory through the ring to the recorded draws. The fixture
// builds one layer, a map four blocks wide and nine tile blocks whose words encode their own
// position, so a ring entry tells where it was copied from. psx_ws_bg2d_cols() both answers the
// column count and runs the refill, once per frame; the tests then read the ring, the counters or
// the recording log. Layer state, settings and the frame counter are globals: SetUp restarts them,
// and a test raises s_frame_count to get a new frame.
constexpr uint32_t kLayer = 0x80040000u, kRing = 0x80050000u, kMapWidth = 0x80060000u, kMapSize = 0x80060004u;
// Each area has room to itself: the nine tile blocks take 9 * 512 = 0x1200 bytes, and the ring 64
// * 32 halfwords = 0x1000.
constexpr uint32_t kMap = 0x80070000u, kTiles = 0x80080000u, kArena = 0x80090000u;

// Folds a segment address to a RAM offset, 0x80050004 to 0x50004. Only the start of an access is
// wrapped, so a word must not begin in the last three bytes of RAM.
u8* at(u32 a) { return g_psx_ram + (a & 0x1FFFFF); }
void w32(u32 a, u32 v) { std::memcpy(at(a), &v, 4); }
void w16(u32 a, u32 v) {
    const u16 h = static_cast<u16>(v);
    std::memcpy(at(a), &h, 2);
}
void w8(u32 a, u32 v) { *at(a) = static_cast<u8>(v); }
u32 r16(u32 a) {
    u16 h;
    std::memcpy(&h, at(a), 2);
    return h;
}
void scratch32(u32 offset, u32 v) { std::memcpy(memory_get_scratchpad_ptr() + offset, &v, 4); }
// x keeps 16 bits although y is cut to 11, so that a test can tell an 11-bit reading of x from a
// 16-bit one.
uint32_t vertex(int x, int y) { return (static_cast<uint32_t>(y) & 0x7FF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF); }

// The tile word every (block, tile row, tile column) holds in the fixture.
u32 tile_word(u32 block, u32 t, u32 tc) { return block * 256 + t * 16 + tc; }
// The ring is 64 columns wide, k being the column and g the row: (19, 3) is entry 19 + 192 = 211,
// at byte 422.
u32 ring_word(int k, int g) { return r16(kRing + static_cast<u32>(k + 64 * g) * 2); }

std::vector<std::string> log_named(const std::string& name) { return recording::named(name); }

// reset_widescreen() does not run for this fixture, so a setting that a test changes must be put
// back in TearDown or by the test itself.
class Streaming : public ::testing::Test {
protected:
    void SetUp() override {
        // Zeroed memory lets a test read 0 in the ring as an entry that the refill has not
        // written.
        std::memset(g_psx_ram, 0, 0x200000);
        std::memset(memory_get_scratchpad_ptr(), 0, PSX_SCRATCHPAD_SIZE);
        g_psx_ram_mask = 0x1FFFFF;
        g_psx_ram_size = 0x200000;
        s_frame_count = 3000;
        doubles::reset();
        recording::activate();
        ws_fb_n = 0;
        gpu_init();
        gpu_write_gp1(0x08000001u);  // 320 wide
        gpu_write_gp1(0x05000000u);  // display at x 0
        gpu_write_gp1(0x03000000u);
        gp0({0xE3000000u, 0xE4000000u | 1023u | (511u << 10)});
        gpu_ws_configure(16, 9, 0, 0, 2);
        gpu_ws_set_full_2d(1);
        gpu_ws_bg2d_configure(kLayer, kRing, kMapWidth, kMapSize, 64, 1, 84, 1000);
        gpu_ws_bg2d_set_host_arena(0, 0);
        gpu_ws_qz4v_set_freshfix(1);
        // Every test starts at frame 3000, so a mark left by the test before would pass for a
        // refill already done in this frame.
        g_qz4v_refill_frame = -1;
        ws_view_layer = -1;
        ws_view_independent_mask = 0;
        // Layer 0 at scroll (100, 16), block columns 0 to 3, no parent.
        w16(kLayer + 10, 100);
        w16(kLayer + 14, 16);
        w8(kLayer + 77, 0);
        w8(kLayer + 78, 3);
        w8(kLayer + 82, 0x7F);
        w8(kMapWidth, 4);
        w16(kMapSize, 0x100);
        // The refill finds the map through scratchpad word 4 and the tiles through word 8; a 0 in
        // either stops it.
        scratch32(4, kMap);
        scratch32(8, kTiles);
        for (u32 c = 0; c < 4; ++c) {
            // Blocks 1 to 8 are used and block 0 is not, so the smallest word copied through the
            // map is 256 and never looks like an empty entry.
            w8(kMap + c, c + 1);      // block row 0
            w8(kMap + 4 + c, c + 5);  // block row 1
        }
        for (u32 block = 0; block < 9; ++block)
            for (u32 t = 0; t < 16; ++t)
                for (u32 tc = 0; tc < 16; ++tc) w16(kTiles + tc * 2 + t * 32 + block * 512, tile_word(block, t, tc));
        recording::log.clear();
    }
    void TearDown() override {
        gpu_ws_configure(4, 3, 0, 0, 0);
        gpu_ws_set_full_2d(0);
        gpu_ws_set_clear_reveal(0);
        gpu_ws_bg2d_set_host_arena(0, 0);
        gpu_ws_set_view_anchor(0, 0, 0, 0);
        // The same layout as reset_prims() sets in prims_util.h.
        gpu_ws_bg2d_configure(0x800971F8u, 0x800A21B8u, 0x800CD338u, 0x8008EC10u, 64, 3, 84, 1000);
    }
    static void gp0(std::initializer_list<uint32_t> words) {
        for (uint32_t w : words) gpu_write_gp0(w);
    }
    // A packet's words sent to GP0 with their sources, as DMA sends them.
    static void send(uint32_t addr, std::initializer_list<uint32_t> words) {
        // addr is the first command word, not the packet header, which lies 4 bytes before it and
        // is the address that tags go by.
        uint32_t a = addr;
        for (uint32_t w : words) {
            w32(a, w);
            // The source has to be set before its word is written, since tags and views are looked
            // up by it.
            gpu_set_gp0_source(a);
            gpu_write_gp0(w);
            a += 4;
        }
    }
};

TEST_F(Streaming, ColumnHooksAddFourColumnsEachSide) {
    // The margin of 53 pixels takes four 16-pixel columns, so 21 + 2 * 4 = 29. The same four
    // columns are the 64 pixels in the answers below.
    EXPECT_EQ(psx_ws_bg2d_cols(21), 29);
    EXPECT_EQ(g_bg2d_native_cols, 21);
    EXPECT_EQ(psx_ws_bg2d_startx(0), -64);
    EXPECT_EQ(psx_ws_bg2d_stream_left(0), -64);
    EXPECT_EQ(psx_ws_bg2d_stream_right(320), 384);
    // 2 - 4 = -2 wraps to column 62 of the 64-column ring.
    EXPECT_EQ(psx_ws_qz4v_bg_startcol(2), 62);
    EXPECT_EQ(psx_ws_bg2d_startcol(10, 31), 6);
    // 999 is above the 500 passed in, so the limit applied here is a larger one. With the host
    // arena set, even 600 is refused against 500.
    EXPECT_EQ(psx_ws_bg2d_undercap(999, 500), 1) << "extra columns use the packet capacity";
    EXPECT_EQ(psx_ws_qz4v_bg_bufbase(1234), 1234);
}

TEST_F(Streaming, RefillWritesTheRingFromTheMap) {
    // This call fills the ring. The first column lies at x 100 - 64 = 36, and 36 / 16 gives ring
    // column 2.
    ASSERT_EQ(psx_ws_bg2d_cols(21), 29);
    EXPECT_EQ(gpu_ws_qz4v_refill_cols(), 29);
    // x 36: ring column 2, tile column 2, block 1 on rows 0-15, block 5 below.
    EXPECT_EQ(ring_word(2, 0), tile_word(1, 0, 2));
    EXPECT_EQ(ring_word(2, 15), tile_word(1, 15, 2));
    EXPECT_EQ(ring_word(2, 16), tile_word(5, 0, 2));
    EXPECT_EQ(ring_word(2, 17), tile_word(5, 1, 2));
    EXPECT_EQ(ring_word(2, 18), 0u) << "18 rows";
    // x 308: ring column 19, tile column 3, block 2.
    EXPECT_EQ(ring_word(19, 0), tile_word(2, 0, 3));
    int bad = -1;
    // The check covers the 21 native columns of 18 rows, 378 entries, and not the added ones.
    EXPECT_EQ(gpu_ws_qz4v_validate(&bad), 21 * 18);
    EXPECT_EQ(bad, 0);
    // Column 19 is inside the native window, which starts at column 100 / 16 = 6 and ends at 26,
    // so the damage must be counted.
    w16(kRing + (19 + 64 * 3) * 2, 0xBEEF);
    EXPECT_EQ(gpu_ws_qz4v_validate(&bad), 21 * 18);
    EXPECT_EQ(bad, 1);
    const uint32_t before = ring_word(2, 0);
    // Byte offset 4 is column 2 of row 0. Clearing it shows whether the next call writes the ring
    // again.
    w16(kRing + 4, 0);
    EXPECT_EQ(psx_ws_bg2d_cols(21), 29);
    EXPECT_EQ(ring_word(2, 0), 0u) << "once per frame";
    ++s_frame_count;
    psx_ws_bg2d_cols(21);
    EXPECT_EQ(ring_word(2, 0), before);
}

TEST_F(Streaming, ColumnsLeftOfZeroAreCleared) {
    // The first column is now at x 20 - 64 = -44, tile column -3, which is ring column 61. Three
    // of the 29 columns lie left of the level, so 26 are filled.
    w16(kLayer + 10, 20);
    // RAM starts at zero, so the columns need other contents first for the clearing to show.
    for (int k : {61, 62, 63})
        for (int g = 0; g < 32; ++g) w16(kRing + static_cast<u32>(k + 64 * g) * 2, 0xFFFF);
    psx_ws_bg2d_cols(21);
    EXPECT_EQ(gpu_ws_qz4v_refill_cols(), 26);
    for (int k : {61, 62, 63}) {
        EXPECT_EQ(ring_word(k, 0), 0u) << k;
        EXPECT_EQ(ring_word(k, 17), 0u) << k;
        EXPECT_EQ(ring_word(k, 18), 0xFFFFu) << "18 rows cleared from row 0, column " << k;
    }
}

TEST_F(Streaming, MissingMapOrTileBaseWritesNothing) {
    for (int which : {4, 8}) {
        // The second pass needs the refill mark and the other scratchpad word back, or it would
        // write nothing for the wrong reason.
        SetUp();
        scratch32(static_cast<u32>(which), 0);
        psx_ws_bg2d_cols(21);
        EXPECT_EQ(gpu_ws_qz4v_refill_cols(), 0) << which;
        EXPECT_EQ(ring_word(2, 0), 0u) << which;
        EXPECT_EQ(bg2d_fill_column(0, 36, 0, 100, 1, nullptr, nullptr), 0);
    }
}

TEST_F(Streaming, HostArenaLeavesHooksInertAndCountsGenerations) {
    ASSERT_EQ(gpu_ws_bg2d_set_host_arena(kArena, 0x1000), 0);
    // The base is kept without its segment bits, as 0x00090000.
    EXPECT_EQ(g_bg2d_host_base, kArena & 0x1FFFFFFFu);
    // Read after the arena is set, so that the two begin calls alone are measured; together they
    // add one.
    const uint32_t gen = g_bg2d_host_generation;
    EXPECT_EQ(psx_ws_bg2d_cols(21), 21);
    EXPECT_EQ(psx_ws_bg2d_startx(0), 0);
    EXPECT_EQ(psx_ws_bg2d_stream_right(320), 320);
    EXPECT_EQ(psx_ws_bg2d_undercap(600, 500), 0);
    EXPECT_EQ(ring_word(2, 0), 0u) << "no refill";
    gpu_ws_bg2d_begin_view_layer(0, kArena, 0);
    gpu_ws_bg2d_begin_view_layer(1, kArena, 0);
    EXPECT_EQ(g_bg2d_host_generation, gen + 1);
    // A refused arena also drops the one set before: the size becomes 0 and does not stay at
    // 0x1000.
    gpu_ws_bg2d_set_host_arena(kArena + 4, 0x1000);
    EXPECT_EQ(g_bg2d_host_size, 0u) << "not 32-byte aligned";
    gpu_ws_bg2d_set_host_arena(kArena, 31);
    EXPECT_EQ(g_bg2d_host_size, 0u) << "too small";
}

TEST_F(Streaming, WideDisplayDisablesExtraColumns) {
    gpu_write_gp1(0x08000002u);  // 512 wide
    EXPECT_EQ(psx_ws_bg2d_cols(21), 21);
    EXPECT_EQ(psx_ws_bg2d_startx(0), 0);
    // Bit 6 selects 368 pixels whatever the two low width bits hold.
    gpu_write_gp1(0x08000040u);  // 368 wide
    EXPECT_GT(psx_ws_bg2d_cols(21), 21);
}

TEST_F(Streaming, StageInitClearsTheMarginsOncePerFrame) {
    gpu_ws_set_clear_reveal(1);
    const uint32_t gen = g_qz4v_void_generation;
    psx_ws_qz4v_bg_stage_init();
    psx_ws_qz4v_bg_stage_init();
    EXPECT_EQ(log_named("wide_clear_margins"), std::vector<std::string>{"wide_clear_margins 0 0 512 0x0000 3"});
    EXPECT_EQ(g_qz4v_void_generation, gen + 1);
    gpu_ws_set_clear_reveal(0);
    // Without a new frame the once-per-frame rule alone would explain the unchanged count.
    ++s_frame_count;
    psx_ws_qz4v_bg_stage_init();
    EXPECT_EQ(g_qz4v_void_generation, gen + 1);
}

TEST_F(Streaming, LayerNearTheLevelEdgeFollowsItsOwnWindow) {
    constexpr u32 kCam = 0x800A0000u;
    gpu_ws_set_view_anchor(kCam, kCam + 4, kCam + 8, kCam + 12);  // active byte 0: the plain window
    w8(kLayer + 82, 0x80);
    w16(kLayer + 10, 10);
    gpu_ws_bg2d_begin_view_layer(0, kArena, 1);
    // Only 10 pixels of level lie to the left, one column. The right side takes the rest of the
    // two margins, 106 - 10 = 96 pixels, six columns, and the view shifts by 10 - 53 = -43.
    EXPECT_EQ(psx_ws_bg2d_cols(21), 21 + 1 + 6);
    WsView v{};
    EXPECT_EQ(gpu_ws_bg2d_get_view(0, &v), 320);
    EXPECT_EQ(v.left_reveal, 10);
    EXPECT_EQ(v.shift, -43);
    EXPECT_EQ(v.right_reveal, 96);
    // Closes the layer's packet range, kArena to kArena + 0x100, which holds the packets sent
    // below.
    gpu_ws_bg2d_end_view_layer(0, kArena + 0x100);
    EXPECT_EQ(ws_view_layer, -1);
    // The layer's packets take its window this frame and the next, not later.
    struct Case {
        int age;
        std::string view;
    } cases[] = {{0, "wide_set_view 1 -43 0 0"}, {1, "wide_set_view 1 -43 0 0"}, {2, "wide_set_view 1 0 0 0"}};
    const uint64_t f = s_frame_count;
    for (const Case& c : cases) {
        s_frame_count = f + static_cast<uint64_t>(c.age);
        recording::log.clear();
        send(kArena + 0x40, {0x78FF0000u, vertex(10, 10)});
        // Guards the back() below, which is undefined on an empty log.
        ASSERT_FALSE(log_named("wide_set_view").empty());
        EXPECT_EQ(log_named("wide_set_view").back(), c.view) << c.age;
    }
    // HUD is exempt from the view: an explicit HUD tag, or the left-HUD range.
    s_frame_count = f;
    ASSERT_EQ(gpu_ws_tag_hud_prim(kArena + 0x3C, -1), 1);
    recording::log.clear();
    send(kArena + 0x40, {0x78FF0000u, vertex(10, 10)});
    EXPECT_EQ(log_named("wide_set_view").back(), "wide_set_view 1 0 0 0");
    gpu_ws_set_nw_left_hud_packet_range(kArena + 0x80, kArena + 0x90);
    send(kArena + 0x80, {0x78FF0000u, vertex(10, 10)});
    EXPECT_EQ(log_named("wide_set_view").back(), "wide_set_view 1 0 0 0");
    // Still in the layer's range but past the HUD range, so the layer's shift returns.
    send(kArena + 0xC0, {0x78FF0000u, vertex(10, 10)});
    EXPECT_EQ(log_named("wide_set_view").back(), "wide_set_view 1 -43 0 0");
    // TearDown does not reset this range.
    gpu_ws_set_nw_left_hud_packet_range(0, 0);
}

TEST_F(Streaming, TaggedWorldPrimitivesTakeTheWideVertexRule) {
    gpu_ws_bg2d_set_host_arena(kArena, 0x100);
    constexpr u32 kPacket = 0x80001000u;
    // 1500 does not fit in signed 11 bits and reads as 1500 - 2048 = -548.
    send(kPacket + 4, {0x78FF0000u, vertex(1500, 10)});
    EXPECT_EQ(log_named("draw_flat_rect").back().rfind("draw_flat_rect -548 ", 0), 0u) << "11-bit x";
    ASSERT_EQ(gpu_ws_tag_world_primitive(kPacket, 1), 1);
    send(kPacket + 4, {0x78FF0000u, vertex(1500, 10)});
    EXPECT_EQ(log_named("draw_flat_rect").back().rfind("draw_flat_rect 1500 ", 0), 0u) << "16-bit x";
    // The tag is still there, yet without an arena it no longer changes how x is read.
    gpu_ws_bg2d_set_host_arena(0, 0);
    send(kPacket + 4, {0x78FF0000u, vertex(1500, 10)});
    EXPECT_EQ(log_named("draw_flat_rect").back().rfind("draw_flat_rect -548 ", 0), 0u) << "only with the arena set";
}

TEST_F(Streaming, HostPacketsCarryTheirOwnView) {
    gpu_ws_bg2d_set_host_arena(kArena, 0x100);
    const u32 p = kArena + 32;
    // The marker decides how this word is read: as a signed low halfword, 0xFFF0 = -16, or whole,
    // 0x1FFF0 = 131056. The third case starts at p + 8, which is not a packet's first word, so no
    // view is taken from it.
    w32(p + 16, 0x0001FFF0u);
    w32(p + 20, 5);
    w32(p + 24, 7);
    struct Case {
        u32 marker, source;
        std::string view;
    } cases[] = {{0x58364248u, p + 4, "wide_set_view 0 -16 5 7"},
                 {0xD8364247u, p + 4, "wide_set_view 0 131056 5 7"},
                 {0x58364248u, p + 8, "wide_set_view 0 0 0 0"}};
    for (const Case& c : cases) {
        w32(p + 28, c.marker);
        recording::log.clear();
        send(c.source, {0x78FF0000u, vertex(1500, 10)});
        EXPECT_EQ(ws_bg2d_host_packet(), c.source == p + 4 ? p & 0x1FFFFFFFu : 0u);
        ASSERT_FALSE(log_named("wide_set_view").empty());
        EXPECT_EQ(log_named("wide_set_view").back(), c.view) << std::hex << c.marker << " " << c.source;
        const auto rects = log_named("draw_flat_rect");
        ASSERT_EQ(rects.size(), 1u);
        // A host packet's x takes the whole low halfword.
        EXPECT_EQ(rects[0].rfind(c.source == p + 4 ? "draw_flat_rect 1500 " : "draw_flat_rect -548 ", 0), 0u)
            << rects[0];
    }
    WsView v{};
    w32(p + 28, 0x58364248u);
    // ws_view_packet() takes no address and answers for the current packet, and the last case
    // above left one that is not a host packet.
    send(p + 4, {0x78FF0000u, vertex(10, 10)});
    ws_view_packet(&v);
    // The shift of -16 moves the picture's reveal from left to right, and each side then loses its
    // own inset: 53 - 16 - 5 = 32 and 53 + 16 - 7 = 62.
    EXPECT_EQ(v.left_reveal, -16 + 53 - 5);
    EXPECT_EQ(v.right_reveal, 53 + 16 - 7);
}

TEST_F(Streaming, DmaLinkedListPacketsAreTaggedAndTransformed) {
    // Ordering-table entry at 0x1000 (empty) pointing to a sprite packet.
    w32(0x1000, 0x2000u);
    // Two command words follow, and 0xFFFFFF ends the list.
    w32(0x2000, (2u << 24) | 0xFFFFFFu);
    w32(0x2004, 0x78FF0000u);
    w32(0x2008, vertex(150, 100));
    // Tagged by its KSEG0 address although DMA walks to 0x2000; both must name the same packet.
    ASSERT_EQ(gpu_ws_tag_hud_prim(0x80002000u, 1), 1);
    psx_cycles_reset_for_boot();
    psx_in_device_service = 1;
    dma_init();
    // Sets the enable bit of channel 2, the GPU's, and keeps the other channels as they are.
    dma_write(0x1F8010F0u, dma_read(0x1F8010F0u) | (8u << 8));
    dma_write(0x1F8010A0u, 0x1000u);
    // Starts the channel from RAM to the GPU in linked-list mode.
    dma_write(0x1F8010A8u, 0x01000401u);
    // The walk advances in steps; the cap of 100 turns a stuck walk into a failure instead of a
    // hang.
    for (int i = 0; i < 100 && dma_gpu_linked_list_active(); ++i) dma_advance(64);
    psx_in_device_service = 0;
    EXPECT_FALSE(dma_gpu_linked_list_active());
    EXPECT_EQ(gp0_ot_rank, -1) << "the walk ended";
    // The right-hand HUD tag moves the sprite by the margin: 150 + 53 = 203.
    EXPECT_EQ(log_named("draw_flat_rect"), std::vector<std::string>{"draw_flat_rect 203 100 16 16 0x7C00"});
}

}  // namespace
