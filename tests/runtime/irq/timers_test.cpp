// Root counters: clock sources, targets, wrap, one-shot, toggle and their
// interrupts on lines 4-6.
#include <atomic>
#include <thread>
#include <vector>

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

// Device steps of assorted sizes against the same counters stepped one cycle
// at a time with a read after every cycle (a read brings the counters up to
// date, so nothing is ever held back): at every step boundary the events so
// far, the interrupt lines and the cycles to the next event agree, and so do
// the counters' whole state at the end.
TEST_F(Timers, StepsOfAnySizeMatchSteppingCycleByCycle) {
    struct Setup {
        u32 target, mode;
    };
    const Setup setups[3] = {
        {0x0123, 0x0158},  // dot clock / 5, target, reset, repeat
        {0x0003, 0x01D8},  // scan lines, target 3, reset, repeat, toggle
        {0x0000, 0x0260},  // clock / 8, wrap interrupt, repeat
    };
    auto arm = [&] {
        timers_init();
        i_stat = 0;
        for (int n = 0; n < 3; ++n) {
            timers_write(reg(n, 8), setups[n].target);
            timers_write(reg(n, 4), setups[n].mode);
        }
        for (u64& f : g_timer_irq_fired) f = 0;
    };
    struct Boundary {
        u64 fired[3];
        u32 stat, to_irq, to_irq_counter1;
    };
    auto boundary = [&] {
        Boundary b{};
        for (int n = 0; n < 3; ++n) b.fired[n] = g_timer_irq_fired[n];
        b.stat = i_stat;
        b.to_irq = timers_cycles_to_irq(0x70);
        b.to_irq_counter1 = timers_cycles_to_irq(0x20);
        return b;
    };
    std::vector<u32> steps;
    u32 x = 12345;
    for (int i = 0; i < 400; ++i) {
        x = x * 1103515245u + 12345u;
        const u32 kind = (x >> 16) % 4;
        steps.push_back(kind == 0 ? 1u : kind == 1 ? (x >> 8) % 64 + 1 : kind == 2 ? (x >> 8) % 3000 + 1 : 0x4000u);
    }

    arm();
    std::vector<Boundary> big;
    for (u32 k : steps) {
        timers_advance(k);
        big.push_back(boundary());
    }
    u16 v1[3], t1[3];
    u32 m1[3], tg1[3], r1[3];
    timers_get_snapshot(v1, m1, t1, tg1, r1);

    arm();
    for (size_t i = 0; i < steps.size(); ++i) {
        for (u32 c = 0; c < steps[i]; ++c) {
            timers_advance(1);
            (void)timers_read(reg(0, 0));  // brings every counter up to date
        }
        const Boundary b = boundary();
        SCOPED_TRACE(i);
        for (int n = 0; n < 3; ++n) ASSERT_EQ(b.fired[n], big[i].fired[n]);
        ASSERT_EQ(b.stat, big[i].stat);
        ASSERT_EQ(b.to_irq, big[i].to_irq);
        ASSERT_EQ(b.to_irq_counter1, big[i].to_irq_counter1);
    }
    u16 v2[3], t2[3];
    u32 m2[3], tg2[3], r2[3];
    timers_get_snapshot(v2, m2, t2, tg2, r2);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(v1[n], v2[n]);
        EXPECT_EQ(m1[n], m2[n]);
        EXPECT_EQ(tg1[n], tg2[n]);
        EXPECT_EQ(r1[n], r2[n]);
    }
    EXPECT_GT(g_timer_irq_fired[0] * g_timer_irq_fired[1] * g_timer_irq_fired[2], 0u);  // every counter fired
}

// Cycles stepped before a change of the video standard count scan lines of
// the old length, those after it lines of the new one.
TEST_F(Timers, ScanLinesBeforeAVideoStandardChangeKeepTheirLength) {
    timers_write(reg(1, 4), 0x0100);  // counter 1 counts scan lines
    const u32 ntsc = g_psx_hblank_cycles;
    timers_advance(ntsc * 3 + 10);  // 3 lines and 10 cycles of the fourth
    psx_video_timing_set_pal(1);
    const u32 pal = g_psx_hblank_cycles;
    ASSERT_NE(pal, ntsc);
    timers_advance(pal * 2 - 10);
    EXPECT_EQ(timers_read(reg(1, 0)), 5u);
    psx_video_timing_set_pal(0);
}

// The diagnostics reader (the freeze heartbeat's, on its own thread) reads
// only: stepping with it reading all the while ends where stepping alone
// does, and what it reads between steps is what the counter's register reads.
TEST_F(Timers, TheDiagnosticsReaderOnAnotherThreadLeavesTheStepping) {
    timers_write(reg(0, 4), 0x0000);  // system clock, free running
    timers_write(reg(1, 4), 0x0100);  // scan lines
    timers_write(reg(2, 4), 0x0200);  // system clock / 8
    timers_advance(3);
    u32 v = 0, t = 0, m = 0;
    timers_get_debug(2, &v, &t, &m, nullptr);
    EXPECT_EQ(v, 0u);
    timers_advance(5);
    timers_get_debug(2, &v, &t, &m, nullptr);
    EXPECT_EQ(v, 1u);  // 8 cycles, still deferred
    timers_get_debug(1, &v, &t, &m, nullptr);
    EXPECT_EQ(v, 0u);
    timers_get_debug(0, &v, &t, &m, nullptr);
    EXPECT_EQ(v, timers_read(reg(0, 0)));
    std::atomic<bool> run{true};
    std::thread reader([&run] {
        while (run.load(std::memory_order_relaxed)) {
            u32 value = 0;
            timers_get_debug(1, &value, nullptr, nullptr, nullptr);
        }
    });
    constexpr u32 kSteps = 2000000;
    for (u32 i = 0; i < kSteps; ++i) timers_advance(7);
    run.store(false);
    reader.join();
    const u64 cycles = 8ull + 7ull * kSteps;
    u16 values[3];
    u32 remainders[3];
    timers_get_snapshot(values, nullptr, nullptr, nullptr, remainders);
    EXPECT_EQ(values[0], (u16)cycles);
    EXPECT_EQ(values[1], (u16)(cycles / g_psx_hblank_cycles));
    EXPECT_EQ(remainders[1], (u32)(cycles % g_psx_hblank_cycles));
    EXPECT_EQ(values[2], (u16)(cycles / 8));
    EXPECT_EQ(remainders[2], (u32)(cycles % 8));
}

}  // namespace
