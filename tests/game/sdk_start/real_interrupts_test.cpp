// The start-up library on the machine with the built-in BIOS: the manager
// started through the real kernel calls, interrupts delivered by the core's
// own vertical-blank timing and DMA controller, resumed by the kernel's custom
// exception exit into the dispatcher, and the VSync wait paced by them.
#include <cstdio>

#include "harness/game_machine.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/dma.h"

namespace game_test {
namespace {

constexpr u32 kStartUp = 0x8002943Cu, kWait = 0x80029018u, kPoll = 0x80029190u, kText = 0x80029228u;
constexpr u32 kState = 0x800725A8u, kTable = 0x80073610u, kCount = 0x80073670u;
constexpr u32 kIMask = 0x1F801074u;

class RealInterrupts : public GameMachine {
protected:
    void start() {
        reset_game();
        let_run(kText);
        ASSERT_EQ(run(kStartUp), kState);
        calls.clear();
    }
};

TEST_F(RealInterrupts, StartUpThenTenWaitsCountTenVerticalBlanks) {
    start();
    EXPECT_EQ(ram32(kState) & 0xFFFF, 1u);
    EXPECT_EQ(ram32(0x800725D8u) & 0xFFFF, 0x9u) << "vertical blank and DMA enabled";
    EXPECT_EQ(ctx.read16(kIMask), 0x9u);
    EXPECT_EQ(ram32(kTable + 0x14), 0x80029AFCu);
    EXPECT_EQ(ram32(kTable + 0x04), 0x80029D24u);
    EXPECT_EQ(ram32(0x800725E4u), 0x800735C0u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 0x401u, 0x401u);
    const u32 before = ram32(kCount);
    for (int i = 0; i < 10; ++i) run(kWait, {0});
    EXPECT_EQ(ram32(kCount), before + 10) << "each wait returns at the next vertical blank";
    EXPECT_TRUE(calls.empty()) << "no time-out text";
    EXPECT_EQ(run(kWait, {(u32)-1}), before + 10);
}

TEST_F(RealInterrupts, MaskedVerticalBlankTimesOutAndReturns) {
    start();
    ctx.write16(kIMask, 0x8);
    const u32 before = ram32(kCount);
    run(kWait, {0});
    EXPECT_EQ(ram32(kCount), before);
    EXPECT_GE(calls.size(), 1u);
    EXPECT_LE(calls.size(), 2u) << "the message at most twice";
    for (const GuestCall& c : calls) EXPECT_EQ(c.a[0], 0x8007AEC8u);
}

TEST_F(RealInterrupts, OneUnitOfPollsOutlastsAPalFrame) {
    start();
    ctx.write16(kIMask, 0);
    poke32(kCount, 0);
    const u64 t0 = psx_cycle_count;
    run(kPoll, {1, 1});
    const u64 spent = psx_cycle_count - t0;
    EXPECT_EQ(calls.size(), 1u) << "the budget ran out";
    std::printf("one unit of polls: %llu cycles\n", (unsigned long long)spent);
    EXPECT_GT(spent, 677376u) << "32,768 passes must span a 50 Hz frame (" << spent << " cycles)";
}

TEST_F(RealInterrupts, DmaChannel2CompletionCallsItsRoutineOnce) {
    start();
    const u32 routine = 0x80100000u;
    u32 called = 0;
    play(routine, [&](GameMachine&) { ++called; });
    EXPECT_EQ(run(0x80029308u, {2, routine}), 0u) << "no routine before";
    EXPECT_NE(ctx.read32(0x1F8010F4u) & 0x00840000u, 0u);
    // Four GPU no-op words sent from RAM in one block.
    for (u32 i = 0; i < 4; ++i) poke32(0x80110000u + 4 * i, 0);
    ctx.write32(0x1F8010F0u, ctx.read32(0x1F8010F0u) | 0x800u);
    ctx.write32(0x1F8010A0u, 0x00110000u);
    ctx.write32(0x1F8010A4u, 4);
    ctx.write32(0x1F8010A8u, 0x11000001u);
    // Let the guest run a while so that the completion is delivered.
    for (int i = 0; i < 3; ++i) run(kWait, {0});
    EXPECT_EQ(called, 1u);
    EXPECT_EQ(ctx.read32(0x1F8010F4u) & 0x7F000000u, 0u) << "acknowledged";
}

}  // namespace
}  // namespace game_test
