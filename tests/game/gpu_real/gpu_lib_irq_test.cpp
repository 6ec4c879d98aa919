// The graphics library's queue on the emulated GPU with the start-up
// library's interrupt manager running: image loads queued behind a long transfer
// that keeps DMA channel 2 busy are started one by one from the channel's
// completion interrupt, the draw-sync callback runs once when the queue is
// drained; with interrupts masked the queue never moves and the sync wait
// ends through the library's time-out.
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kStartUp = 0x8002943Cu, kWait = 0x80029018u, kText = 0x80029228u, kPrintf = 0x8002797Cu;
constexpr u32 kReset = 0x8002A8A8u, kSetCallback = 0x8002AB2Cu, kLoad = 0x8002C3ECu;
constexpr u32 kEnqueue = 0x8002C9A0u, kSync = 0x8002CFECu;
constexpr u32 kQueueWrite = 0x800743C8u, kQueueRead = 0x800743CCu, kChcr2 = 0x1F8010A8u, kIMask = 0x1F801074u;
constexpr u32 kRects = 0x80100000u, kBigRect = 0x80100800u, kImages = 0x80140000u, kBigImage = 0x80180000u;
constexpr u32 kSyncCb = 0x801E0000u, kDpcr = 0x1F8010F0u, kVblankCount = 0x80073670u;
constexpr u32 kLoads = 40;

class GpuLibQueueOnInterrupts : public GameMachine {
protected:
    u32 callbacks = 0;
    std::vector<u32> printed;  // format addresses
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        GameMachine::SetUp();
    }
    static u16 px(u32 x, u32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    static u32 rect_x(u32 i) { return 512 + (i % 8) * 32; }
    static u32 rect_y(u32 i) { return 100 + (i / 8) * 2; }
    void start() {
        callbacks = 0;
        reset_game();
        let_run(kText);
        ASSERT_EQ(run(kStartUp), 0x800725A8u);
        play(kPrintf, [this](GameMachine&) { printed.push_back(ctx.gpr[4]); });
        play(kSyncCb, [this](GameMachine&) { ++callbacks; });
        ASSERT_EQ(run(kReset, {0}), 1u);
        run(kSetCallback, {kSyncCb});
        calls.clear();
        printed.clear();
    }
    // A 1024 x 128 image load straight through the driver: 65,536 words in
    // DMA blocks whose completion lies far ahead, so channel 2 is still busy
    // while the loads are queued. (A linked list is walked within the
    // control write on this machine.)
    void keep_channel_busy() {
        poke32(kBigRect, 0u | 300u << 16);
        poke32(kBigRect + 4, 1024u | 128u << 16);
        EXPECT_EQ(run(kLoad, {kBigRect, kBigImage}), 0u);
        ASSERT_NE(ctx.read32(kChcr2) & 0x01000000u, 0u) << "channel 2 busy";
    }
    // Image load i: 32 x 2 pixels at (rect_x, rect_y), queued with its
    // rectangle copied.
    void queue_load(u32 i) {
        const u32 rect = kRects + 8 * i, src = kImages + 128 * i;
        poke32(rect, rect_x(i) | rect_y(i) << 16);
        poke32(rect + 4, 32u | 2u << 16);
        for (u32 k = 0; k < 32; ++k) poke32(src + 4 * k, (i << 8 | 2 * k) | (i << 8 | (2 * k + 1)) << 16);
        run(kEnqueue, {kLoad, rect, 8, src});
    }
};

TEST_F(GpuLibQueueOnInterrupts, FortyLoadsDrainFromTheCompletionInterrupt) {
    start();
    keep_channel_busy();
    for (u32 i = 0; i < kLoads; ++i) queue_load(i);
    EXPECT_EQ(ram32(kQueueWrite), kLoads) << "every load waited";
    EXPECT_EQ(ram32(kQueueRead), 0u);
    // The rectangles' own memory is changed: the queue holds its copies.
    for (u32 i = 0; i < kLoads; ++i) poke32(kRects + 8 * i, 0);
    // Only vertical-blank waits run: the queue moves on interrupts alone.
    for (int f = 0; f < 60 && ram32(kQueueRead) != ram32(kQueueWrite); ++f) run(kWait, {0});
    EXPECT_EQ(ram32(kQueueRead), ram32(kQueueWrite)) << "drained";
    EXPECT_EQ(callbacks, 1u) << "the draw-sync callback once";
    EXPECT_EQ(run(kSync, {0}), 0u);
    EXPECT_EQ(callbacks, 1u);
    EXPECT_TRUE(printed.empty()) << "no time-out report";
    for (u32 i = 0; i < kLoads; ++i)
        for (u32 k = 0; k < 64; ++k)
            ASSERT_EQ(px(rect_x(i) + k % 32, rect_y(i) + k / 32), i << 8 | k) << "load " << i << " pixel " << k;
}

TEST_F(GpuLibQueueOnInterrupts, MaskedInterruptsAndAHeldChannelEndTheSyncWaitThroughTheTimeOut) {
    // With interrupts masked the sync wait still drains the queue by running
    // the step itself.
    start();
    keep_channel_busy();
    for (u32 i = 0; i < 3; ++i) queue_load(i);
    ASSERT_EQ(ram32(kQueueWrite), 3u);
    ctx.write16(kIMask, 0);
    EXPECT_EQ(run(kSync, {0}), 0u);
    EXPECT_EQ(ram32(kQueueRead), 3u);
    EXPECT_EQ(callbacks, 1u);
    EXPECT_EQ(px(rect_x(2), rect_y(2)), 2u << 8);

    // Channel 2 started while the controller keeps it disabled never ends:
    // no vertical blank counts, so the wait ends after its bounded number of
    // checks, with the queue emptied and the channel stopped and enabled.
    start();
    ctx.write32(kDpcr, ctx.read32(kDpcr) & ~0x800u);
    poke32(kBigRect, 0u | 300u << 16);
    poke32(kBigRect + 4, 1024u | 128u << 16);
    run(kLoad, {kBigRect, kBigImage});
    ASSERT_NE(ctx.read32(kChcr2) & 0x01000000u, 0u) << "channel 2 held";
    for (u32 i = 0; i < 3; ++i) queue_load(i);
    ASSERT_EQ(ram32(kQueueWrite), 3u);
    ctx.write16(kIMask, 0);
    const u32 vblanks = ram32(kVblankCount);
    EXPECT_EQ(run(kSync, {0}), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(kVblankCount), vblanks);
    EXPECT_EQ(ram32(kQueueWrite), 0u);
    EXPECT_EQ(ram32(kQueueRead), 0u);
    EXPECT_EQ(printed, std::vector<u32>{0x8007B208u}) << "the report once";
    EXPECT_EQ(callbacks, 0u);
    EXPECT_EQ(ctx.read32(kChcr2) & 0x01000000u, 0u) << "channel 2 stopped";
    EXPECT_EQ(ctx.read32(kDpcr) & 0x800u, 0x800u) << "and enabled";
    EXPECT_EQ(px(rect_x(0), rect_y(0)), 0u) << "no queued load ran";
}

}  // namespace
}  // namespace game_test
