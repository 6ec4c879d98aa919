// The graphics library on the emulated GPU: the reset in mode 0 asks the
// software GPU for its version and records its type; the port driver's fill
// and image load reach VRAM through GP0 and DMA channel 2.
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "harness/game_machine.h"

namespace game_test {
namespace {

class GpuLibOnGpu : public GameMachine {
protected:
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        GameMachine::SetUp();
        play(0x8002797Cu, [](GameMachine&) {});
        play(0x800292A8u, [](GameMachine&) {});
        play(0x80029018u, [this](GameMachine&) { ctx.gpr[2] = 0; });
    }
    static u16 px(u32 x, u32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
};

TEST_F(GpuLibOnGpu, ResetInMode0RecordsTheGpuType) {
    // The GPU answers version 2: type 1, the limits of entry 1.
    EXPECT_EQ(run(0x8002A8A8u, {0}), 1u);
    EXPECT_EQ(ram8(0x800742A0u), 1u);
    EXPECT_EQ(ram8(0x800742A1u), 1u) << "queue_mode";
    EXPECT_EQ(ram32(0x800742A4u), 1024u | 512u << 16);
    EXPECT_EQ(ctx.read32(0x1F8010F0u) & 0x800u, 0x800u) << "channel 2 enabled";
    // Mode 8 also sends GP1 09h and gives 2.
    EXPECT_EQ(run(0x8002A8A8u, {8}), 2u);
}

TEST_F(GpuLibOnGpu, FillAndLoadReachVram) {
    run(0x8002A8A8u, {0});
    poke32(0x800742A4u, 1024u | 512u << 16);
    // A fill on the fast path (GP0 02h) and one on the general path (60h).
    const u32 rect = 0x80100000u;
    poke32(rect, 64u | 10u << 16);
    poke32(rect + 4, 64u | 4u << 16);
    run(0x8002C1BCu, {rect, 0x0000F800u});  // green 0xF8
    poke32(rect, 200u | 20u << 16);
    poke32(rect + 4, 10u | 3u << 16);
    run(0x8002C1BCu, {rect, 0x000000F8u});  // red 0xF8
    // An image load of 33 x 2 (one word by port, then four blocks by DMA).
    const u32 src = 0x80110000u;
    for (u32 i = 0; i < 33; ++i) poke32(src + 4 * i, (0x1000u + 2 * i) | (0x1001u + 2 * i) << 16);
    poke32(rect, 300u | 40u << 16);
    poke32(rect + 4, 33u | 2u << 16);
    EXPECT_EQ(run(0x8002C3ECu, {rect, src}), 0u);
    // Let channel 2 finish.
    for (int i = 0; i < 200 && (ctx.read32(0x1F8010A8u) & 0x01000000u); ++i) run(0x8002C0C4u);
    EXPECT_EQ(ctx.read32(0x1F8010A8u) & 0x01000000u, 0u);
    EXPECT_EQ(px(64, 10), 0x1F << 5);
    EXPECT_EQ(px(127, 13), 0x1F << 5);
    EXPECT_EQ(px(128, 10), 0u);
    EXPECT_EQ(px(200, 20), 0x1F);
    EXPECT_EQ(px(209, 22), 0x1F);
    EXPECT_EQ(px(210, 20), 0u);
    for (u32 i = 0; i < 66; ++i) EXPECT_EQ(px(300 + i % 33, 40 + i / 33), 0x1000u + i) << i;
}

}  // namespace
}  // namespace game_test
