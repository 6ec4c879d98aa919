// The graphics library's public VRAM routines on the emulated GPU and DMA
// channel 2: a queued load on an idle queue runs inside the enqueue, a
// queued move copies it inside VRAM, a queued store reads it back to RAM,
// and a direct load of 2 x 1 pixels goes by port.
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kRect = 0x80100000u, kSrc = 0x80110000u, kDst = 0x80130000u;

class GpuApiOnGpu : public GameMachine {
protected:
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        GameMachine::SetUp();
        play(0x8002797Cu, [](GameMachine&) {});
        play(0x800292A8u, [](GameMachine&) {});
        play(0x80029308u, [](GameMachine&) {});
        play(0x80029018u, [this](GameMachine&) { ctx.gpr[2] = 0; });
        run(0x8002A8A8u, {0});
        poke32(0x800742A4u, 1024u | 512u << 16);
    }
    static u16 px(u32 x, u32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    void rect(u32 x, u32 y, u32 w, u32 h) {
        poke32(kRect, x | y << 16);
        poke32(kRect + 4, w | h << 16);
    }
    void settle() {
        for (int i = 0; i < 200 && (ctx.read32(0x1F8010A8u) & 0x01000000u); ++i) run(0x8002C0C4u);
        ASSERT_EQ(ctx.read32(0x1F8010A8u) & 0x01000000u, 0u);
    }
};

TEST_F(GpuApiOnGpu, QueuedLoadMoveAndStore) {
    for (u32 i = 0; i < 16; ++i) poke32(kSrc + 4 * i, (0x2000u + 2 * i) | (0x2001u + 2 * i) << 16);
    rect(300, 40, 16, 2);
    EXPECT_EQ(run(0x8002AED0u, {kRect, kSrc}), 0u) << "an idle queue runs the load inside the enqueue";
    settle();
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(px(300 + i % 16, 40 + i / 16), 0x2000u + i) << i;

    rect(300, 40, 16, 2);
    EXPECT_EQ(run(0x8002AF90u, {kRect, 500, 100}), 0u);
    settle();
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(px(500 + i % 16, 100 + i / 16), 0x2000u + i) << "moved " << i;

    rect(500, 100, 16, 2);
    EXPECT_EQ(run(0x8002AF30u, {kRect, kDst}), 0u);
    settle();
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(ram32(kDst + 4 * i), (0x2000u + 2 * i) | (0x2001u + 2 * i) << 16) << i;
}

TEST_F(GpuApiOnGpu, DirectLoadOfTwoPixelsGoesByPort) {
    poke32(kSrc, 0x7C1Fu | 0x03E0u << 16);
    rect(10, 20, 2, 1);
    EXPECT_EQ(run(0x8002D340u, {kRect, kSrc}), 0u);
    EXPECT_EQ(px(10, 20), 0x7C1Fu);
    EXPECT_EQ(px(11, 20), 0x03E0u);
    EXPECT_EQ(ctx.read32(0x1F8010A8u) & 0x01000000u, 0u) << "no DMA started";
}

}  // namespace
}  // namespace game_test
