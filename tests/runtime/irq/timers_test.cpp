// Root counters: clock sources, targets, wrap, one-shot, toggle and their
// interrupts on lines 4-6.
#include "irq_test_env.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"

using namespace irq_test;

namespace {

constexpr u32 kBase = 0x1F801100u;
u32 reg(int n, u32 off) { return kBase + 16u * n + off; }

class Timers : public IrqTest {
protected:
    void SetUp() override {
        IrqTest::SetUp();
        i_mask = 0x70;
        for (u64& f : g_timer_irq_fired) f = 0;  // diagnostics counters live across inits
    }
    u64 fired(int n) {
        u64 f = 0;
        timers_get_debug(n, nullptr, nullptr, nullptr, &f);
        return f;
    }
};

TEST_F(Timers, Counter2ClockBy8TargetRepeatRaisesLine6Every800Cycles) {
    timers_write(reg(2, 8), 100);
    timers_write(reg(2, 4), 0x0258);
    EXPECT_EQ(timers_cycles_to_irq(0x40), 800u);
    EXPECT_EQ(timers_cycles_to_irq(0x20), 0xFFFFFFFFu);  // counter 2 not selected
    timers_advance(799);
    EXPECT_EQ(i_stat & 0x40u, 0u);
    EXPECT_EQ(timers_cycles_to_irq(0x40), 1u);
    timers_advance(1);
    EXPECT_EQ(i_stat & 0x40u, 0x40u);
    EXPECT_EQ(timers_read(reg(2, 0)), 0u);  // reset on target
    for (int i = 0; i < 10; ++i) {
        timers_advance(80);
        EXPECT_LT(timers_read(reg(2, 0)), 100u);
    }
    EXPECT_EQ(fired(2), 2u);
    timers_advance(8 * 1000);
    EXPECT_EQ(fired(2), 12u);
}

TEST_F(Timers, OneShotFiresOnceAndKeepsCountingThroughTheWrap) {
    timers_write(reg(0, 8), 50);
    timers_write(reg(0, 4), 0x0010);
    timers_advance(50);
    EXPECT_EQ(fired(0), 1u);
    EXPECT_EQ(i_stat & 0x10u, 0x10u);
    i_stat = 0;
    timers_advance(0x10000 + 100);  // past the target again and through the wrap
    EXPECT_EQ(fired(0), 1u);
    EXPECT_EQ(i_stat, 0u);
    EXPECT_EQ(timers_read(reg(0, 0)), 150u);
    EXPECT_EQ(timers_cycles_to_irq(0x70), 0xFFFFFFFFu);
    timers_write(reg(0, 4), 0x0010);  // rewriting the mode re-arms it
    timers_advance(50);
    EXPECT_EQ(fired(0), 2u);
}

TEST_F(Timers, ToggleRepeatRaisesOnEverySecondTargetAndFlipsBit10) {
    timers_write(reg(1, 8), 10);
    timers_write(reg(1, 4), 0x00D8);  // toggle, repeat, target IRQ, reset on target
    u32 bit10[4];
    u64 irqs[4];
    for (int i = 0; i < 4; ++i) {
        i_stat = 0;
        timers_advance(10);
        bit10[i] = timers_read(reg(1, 4)) & 0x400u;
        irqs[i] = i_stat & 0x20u;
    }
    EXPECT_EQ(irqs[0], 0x20u);
    EXPECT_EQ(irqs[1], 0u);
    EXPECT_EQ(irqs[2], 0x20u);
    EXPECT_EQ(irqs[3], 0u);
    EXPECT_EQ(bit10[0], 0u);
    EXPECT_EQ(bit10[1], 0x400u);
    EXPECT_EQ(bit10[2], 0u);
    EXPECT_EQ(bit10[3], 0x400u);
    EXPECT_EQ(fired(1), 4u);
}

TEST_F(Timers, ReadingTheModeClearsTheReachedFlags) {
    timers_write(reg(0, 8), 5);
    timers_write(reg(0, 4), 0x0008);
    timers_advance(5);
    EXPECT_EQ(timers_read(reg(0, 4)) & 0x1800u, 0x0800u);
    EXPECT_EQ(timers_read(reg(0, 4)) & 0x1800u, 0u);
    timers_advance(0x10000);  // target again (after the reset to 0)
    EXPECT_EQ(timers_read(reg(0, 4)) & 0x0800u, 0x0800u);
}

TEST_F(Timers, WrapInterruptAndTargetEqualToValueTakesAFullTurn) {
    timers_write(reg(0, 4), 0x0060);  // wrap IRQ, repeat
    timers_write(reg(0, 0), 0xFFF0);
    EXPECT_EQ(timers_cycles_to_irq(0x10), 0x10u);
    timers_advance(0x10);
    EXPECT_EQ(fired(0), 1u);
    EXPECT_EQ(timers_read(reg(0, 4)) & 0x1000u, 0x1000u);

    timers_write(reg(2, 4), 0x0050);  // target IRQ, repeat, no reset
    timers_write(reg(2, 8), 0);  // target 0 with value 0 after the mode write
    EXPECT_EQ(timers_cycles_to_irq(0x40), 0x10000u);
    timers_advance(0xFFFF);
    EXPECT_EQ(fired(2), 0u);
    timers_advance(1);
    EXPECT_EQ(fired(2), 1u);
}

TEST_F(Timers, ModeWriteRestartsTheDotClockDivision) {
    timers_write(reg(0, 4), 0x0100);  // dot clock: one tick per 5 cycles
    timers_advance(3);
    EXPECT_EQ(timers_read(reg(0, 0)), 0u);
    timers_write(reg(0, 4), 0x0100);  // the 3 leftover cycles are dropped
    timers_advance(4);
    EXPECT_EQ(timers_read(reg(0, 0)), 0u);
    timers_advance(1);
    EXPECT_EQ(timers_read(reg(0, 0)), 1u);
    // Counter 1 on scan lines: one tick per hblank period.
    timers_write(reg(1, 4), 0x0100);
    timers_advance(g_psx_hblank_cycles * 3 + 1);
    EXPECT_EQ(timers_read(reg(1, 0)), 3u);
}

TEST_F(Timers, CyclesToIrqCountsTheRemainderAndNeverComesLate) {
    timers_write(reg(2, 8), 4);
    timers_write(reg(2, 4), 0x0218);  // clock / 8, target 4, reset, IRQ
    timers_advance(5);                // 0 ticks, remainder 5
    EXPECT_EQ(timers_cycles_to_irq(0x40), 27u);
    timers_advance(26);
    EXPECT_EQ(fired(2), 0u);
    timers_advance(1);
    EXPECT_EQ(fired(2), 1u);
}

TEST_F(Timers, SnapshotArraysRoundTripAndUnmappedAddressesAreIgnored) {
    timers_write(reg(1, 8), 0x1234);
    timers_write(reg(1, 4), 0x0010);
    timers_advance(0x100);
    u16 v[3], t[3];
    u32 m[3], tg[3], r[3];
    timers_get_snapshot(v, m, t, tg, r);
    timers_init();
    EXPECT_EQ(timers_read(reg(1, 8)), 0u);
    timers_set_snapshot(v, m, t, tg, r);
    EXPECT_EQ(timers_read(reg(1, 0)), 0x100u);
    EXPECT_EQ(timers_read(reg(1, 8)), 0x1234u);
    timers_write(0x1F801130u, 5);
    EXPECT_EQ(timers_read(0x1F801130u), 0u);
    EXPECT_EQ(timers_read(reg(0, 0xC)), 0u);
}

// A crafted snapshot cannot make the next device step long: the remainder is
// bounded by one tick of the counter's clock and the mode by its bits, so the
// step of 10 cycles gives at most 10 ticks (and events).
TEST_F(Timers, CraftedSnapshotKeepsTheNextStepBounded) {
    const u16 v[3] = {0, 0, 0}, t[3] = {1, 0, 4};
    const u32 m[3] = {0x0058u, 0u, 0xFFFFFFFFu}, tg[3] = {0, 0, 0xFFFFFFFEu},
              r[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    timers_set_snapshot(v, m, t, tg, r);
    u16 v2[3], t2[3];
    u32 m2[3], tg2[3], r2[3];
    timers_get_snapshot(v2, m2, t2, tg2, r2);
    EXPECT_EQ(r2[0], 0u);          // clock / 1: no remainder
    EXPECT_EQ(r2[2], 7u);          // clock / 8: at most 7
    EXPECT_EQ(m2[2], 0x1FFFu);     // the mode register's 13 bits
    EXPECT_EQ(tg2[2], 0u);
    timers_advance(10);
    EXPECT_EQ(fired(0), 10u);      // target 1, reset, repeat: one event per tick
    EXPECT_EQ(timers_read(reg(1, 0)), 10u);
    EXPECT_LE(timers_read(reg(2, 0)), 4u);
}

}  // namespace
