// The display set-up, the frame flip and the primitive helpers on the real
// devices: the emulated GPU with its software rasteriser, DMA channel 2 and
// the interrupts, with the start-up library's interrupt manager running and
// the heap, geometry and graphics library translations doing their part.
// Three frames of textured and flat quads land in the two frame buffers in
// turn while GP1 05h shows the other one; the final frame-buffer area equals
// the golden image tests/fixtures/gpu/display_three_frames.vram (PNG beside
// it), which only the separate command
// ./build/tests/game/game_display_golden_update writes.
#include "display/display_fixture.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "tests/gpu/common/golden.h"

namespace game_test {
namespace {

constexpr u32 kStartUp = 0x8002943Cu, kText = 0x80029228u, kLibReset = 0x8002A8A8u, kTexLoad = 0x8002D7B8u,
              kHeapInit = 0x80013778u, kHeapBaseWord = 0x80072500u, kHeapBase = 0x8009EB58u;
constexpr u32 kQueueWrite = 0x800743C8u, kQueueRead = 0x800743CCu, kChcr2 = 0x1F8010A8u, kDpcr = 0x1F8010F0u;
constexpr u32 kTexels = 0x80180000u, kBigRect = 0x80181000u, kBigImage = 0x80182000u, kRects = 0x801C0000u;
constexpr u32 kTimeOutText = 0x8007B208u;

constexpr u16 texel(u32 u, u32 v) { return (u16)((2 * u) | (2 * v) << 5 | (31 - u) << 10); }
// The rows of frame f (0, 1, 2) and the x of its textured quad i.
constexpr s32 row_of(u32 f) { return 16 + 64 * (s32)f; }
constexpr s32 quad_x(u32 i) { return 16 + 64 * (s32)i; }
constexpr u32 flat_colour(u32 f, u32 j) { return 0x000000F8u << (8 * ((f + j) % 3)); }

class DisplayOnGpu : public DisplayMachine {
protected:
    std::vector<u32> printed;
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        DisplayMachine::SetUp();
    }
    static u16 px(s32 x, s32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    // The machine as the game has it before its display set-up: the
    // interrupt manager, the graphics library, the heap, the pool presets,
    // a 16 x 16 direct-colour texture at (640, 0) as texture 1.
    void start(u32 textured_capacity) {
        printed.clear();
        reset_game();
        let_run(kText);
        ASSERT_EQ(run(kStartUp), 0x800725A8u);
        play(kPrintf, [this](GameMachine&) { printed.push_back(ctx.gpr[4]); });
        ASSERT_EQ(run(kLibReset, {0}), 1u);
        poke32(kHeapBaseWord, kHeapBase);
        run(kHeapInit);
        const std::pair<u32, u32> presets[] = {{kCapTq, textured_capacity}, {kCapGtq, 20}, {kCapRes40a, 5},
                                               {kCapTtri, 10}, {kCapRes40b, 10}, {kCapFq, 10}, {kCapGtri, 10},
                                               {kCapGq, 10}, {kCapSprite, 10}, {kCapRes28, 10}, {kCapRes20, 8}};
        for (auto [w, v] : presets) poke32(w, v);
        poke32(kOtLenWord, 100);
        poke32(kReady, 0);
        poke16(kStandard, 0);
        poke16(kDistSetting, 1000);
        for (u32 v = 0; v < 16; ++v)
            for (u32 u = 0; u < 16; u += 2) poke32(kTexels + 32 * v + 2 * u, texel(u, v) | (u32)texel(u + 1, v) << 16);
        const u32 tpage = run(kTexLoad, {kTexels, 2, 0, 640}, {0, 16, 16});
        poke16(kTpageTable + 2, (u16)tpage);
        poke16(kClutTable + 2, 0);
        calls.clear();
        printed.clear();
        g_mmio.writes.clear();
    }
    // The last GP1 05h word written.
    u32 last_display_start() const {
        u32 v = 0;
        for (const IoWrite& w : g_mmio.writes)
            if (w.address == 0x1F801814u && (w.value >> 24) == 0x05) v = w.value;
        return v;
    }
    // Frame f: three textured quads and two flat quads behind them.
    void build_frame(u32 f, u32 quads = 3) {
        for (u32 i = 0; i < quads; ++i) {
            run(0x80012498u, {(u32)quad_x(i), (u32)row_of(f), 32, 32});
            run(0x80012624u, {0, 0, 15, 15});
            run(0x80012794u, {1, 0, 0x00808080u, 0x2C}, {2});
        }
        for (u32 j = 0; j < 2; ++j) {
            run(0x80012D8Cu, {(u32)(8 + 120 * j), (u32)row_of(f) + 36, 100, 16});
            run(0x80012E2Cu, {flat_colour(f, j), 0x28, 3});
        }
    }
    static u16 rgb15(u32 c) { return (u16)(((c >> 3) & 31) | ((c >> 11) & 31) << 5 | ((c >> 19) & 31) << 10); }
};

TEST_F(DisplayOnGpu, ThreeFramesInTurnAndTheGoldenImage) {
    start(20);
    run(kMode368);
    EXPECT_TRUE(printed.empty()) << "every allocation made";
    EXPECT_EQ(ram32(kReady), 1u);
    EXPECT_EQ(last_display_start(), 0x05000000u | 256u << 10) << "the set-up shows buffer 0's display area";
    for (u32 f = 0; f < 3; ++f) {
        build_frame(f);
        g_mmio.writes.clear();
        run(kFlip);
        run(kVsync, {0});
        const s32 drawn = f % 2 == 0 ? 256 : 0, other = 256 - drawn;
        EXPECT_EQ(ram16(kIndex), (f + 1) % 2);
        EXPECT_EQ(last_display_start(), 0x05000000u | (u32)other << 10) << "frame " << f << ": the other buffer shown";
        for (u32 i = 0; i < 3; ++i) {
            EXPECT_NE(px(quad_x(i) + 16, row_of(f) + 16 + drawn), 0u) << "frame " << f << " quad " << i;
            EXPECT_EQ(px(quad_x(i) + 16, row_of(f) + 16 + other), 0u) << "frame " << f << " quad " << i;
        }
        // The flat quads lie behind the textured ones and keep their colour.
        EXPECT_EQ(px(8 + 50, row_of(f) + 44 + drawn), rgb15(flat_colour(f, 0))) << "frame " << f;
        EXPECT_EQ(px(128 + 90, row_of(f) + 44 + drawn), rgb15(flat_colour(f, 1))) << "frame " << f;
    }
    EXPECT_TRUE(printed.empty());
    std::vector<u16> area;
    for (s32 y = 0; y < 512; ++y)
        for (s32 x = 0; x < 256; ++x) area.push_back(px(x, y));
    golden_check("display_three_frames", 256, 512, area);
    for (s32 y = 0; y < 512; ++y)
        for (s32 x = 256; x < 384; ++x) ASSERT_EQ(px(x, y), 0u) << "nothing drawn right of 256 at " << x << ", " << y;
}

TEST_F(DisplayOnGpu, ATexturedQuadCapacityOfTwoDrawsTwo) {
    start(2);
    run(kMode368);
    build_frame(0);
    run(kFlip);
    run(kVsync, {0});
    EXPECT_NE(px(quad_x(0) + 16, row_of(0) + 16 + 256), 0u);
    EXPECT_NE(px(quad_x(1) + 16, row_of(0) + 16 + 256), 0u);
    EXPECT_EQ(px(quad_x(2) + 16, row_of(0) + 16 + 256), 0u) << "the third is not drawn";
    EXPECT_EQ(px(quad_x(2) + 16, row_of(0) + 44 + 256), rgb15(flat_colour(0, 1))) << "the flat quad behind it is";
}

TEST_F(DisplayOnGpu, ColourClearFillsTheFrameBufferArea) {
    start(20);
    run(kMode368);
    run(kClearColour, {0x10, 0x80, 0x1F8});
    run(kVsync, {0});
    const u16 c = (u16)(2 | 16 << 5 | 31 << 10);
    for (auto [x, y] : {std::pair<s32, s32>{0, 0}, {383, 0}, {0, 495}, {383, 495}, {200, 300}})
        EXPECT_EQ(px(x, y), c) << x << ", " << y;
    EXPECT_EQ(px(384, 0), 0u);
    EXPECT_EQ(px(0, 496), 0u);
    EXPECT_EQ(px(640, 0), texel(0, 0)) << "the texture stays";
}

TEST_F(DisplayOnGpu, GpuWaitsEndOnTheGpuAndThroughTheTimeOutRecoveryWhenItStalls) {
    // The GPU idle: the set-up's and the buffer reset's waits end at once.
    start(20);
    run(kMode368);
    run(kReset);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(ram16(kIndex), 0u);
    // Channel 2 started while the controller keeps it disabled never ends,
    // and a load waits in the queue behind it: the set-up's draw sync of
    // mode 0 ends through the library's time-out recovery, which empties
    // the queue and stops the channel, and the polls of the buffer reset
    // that follow end on the idle GPU.
    start(20);
    ctx.write32(kDpcr, ctx.read32(kDpcr) & ~0x800u);
    poke32(kBigRect, 0u | 300u << 16);
    poke32(kBigRect + 4, 1024u | 128u << 16);
    run(0x8002C3ECu, {kBigRect, kBigImage});
    ASSERT_NE(ctx.read32(kChcr2) & 0x01000000u, 0u) << "channel 2 held";
    poke32(kRects, 512u | 100u << 16);
    poke32(kRects + 4, 32u | 2u << 16);
    run(0x8002C9A0u, {0x8002C3ECu, kRects, 8, kTexels});
    ASSERT_EQ(ram32(kQueueWrite), 1u);
    run(kMode368);
    EXPECT_EQ(printed, std::vector<u32>{kTimeOutText}) << "the library's time-out report once";
    EXPECT_EQ(ram32(kQueueWrite), ram32(kQueueRead)) << "the queue emptied";
    EXPECT_EQ(ctx.read32(kChcr2) & 0x01000000u, 0u) << "channel 2 stopped";
    EXPECT_EQ(px(512, 100), 0u) << "the queued load never ran";
    EXPECT_EQ(ram16(kIndex), 0u);
    EXPECT_EQ(sp32(kEndPtr), ram32(kRec0 + 0x70) + 400) << "the set-up went on to its end";
    EXPECT_EQ(last_display_start(), 0x05000000u | 256u << 10);
}

}  // namespace
}  // namespace game_test
