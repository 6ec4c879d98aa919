// Idle skip of waiting loops and the guest cycle scale with its gates.
#include "irq_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/services/guest_services.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"

using namespace irq_test;

namespace {

constexpr u32 kLoop = 0x80030000u;

class IdleSkip : public IrqTest {
protected:
    void SetUp() override {
        IrqTest::SetUp();
        g_idle_skip_enabled = 1;
        // The next deliverable event: root counter 2 reaches its target in 10000 cycles.
        i_mask = 0x40;
        timers_write(0x1F801128u, 10000);
        timers_write(0x1F801124u, 0x0010);
    }
    void TearDown() override {
        g_idle_skip_enabled = 0;
        IrqTest::TearDown();
    }
    PsxIdleSkipStats stats() {
        PsxIdleSkipStats s;
        psx_idle_get_stats(&s);
        return s;
    }
    // Notes the loop address n times, 50 cycles apart; returns the cycles that
    // passed besides the 50-cycle iterations.
    u64 run_loop(int n, u32 (*pc_of)(int) = nullptr, void (*body)(CPUState*) = nullptr) {
        const u64 start = psx_get_cycle_count();
        for (int i = 0; i < n; ++i) {
            if (body) body(&ctx);
            psx_idle_note_check(&ctx, pc_of ? pc_of(i) : kLoop);
            psx_advance_cycles(50);
        }
        return psx_get_cycle_count() - start - 50ull * n;
    }
};

TEST_F(IdleSkip, WaitingLoopIsSkippedToTheNextEventAfterThreeRepetitions) {
    const u64 s0 = stats().skips;
    EXPECT_EQ(run_loop(5), 0u);  // learning: snapshot, quantum, three repetitions
    EXPECT_EQ(stats().skips, s0);
    const u64 skipped = run_loop(1);
    EXPECT_EQ(stats().skips, s0 + 1);
    EXPECT_EQ(skipped, 10000u);  // whole iterations up to the counter's target
    EXPECT_EQ(stats().last_address, kLoop);
    EXPECT_EQ(stats().last_quantum, 50u);
}

TEST_F(IdleSkip, SkipNeverExceeds1200000Cycles) {
    timers_write(0x1F801124u, 0);  // no counter event: the VBlank is next
    const u32 saved = g_psx_vblank_cycles;
    g_psx_vblank_cycles = 2000000;
    const u64 s0 = stats().skips;
    EXPECT_EQ(run_loop(20), 0u);
    EXPECT_EQ(stats().skips, s0);
    g_psx_vblank_cycles = saved;
    EXPECT_GT(run_loop(1), 500000u);  // the VBlank is now within reach
}

TEST_F(IdleSkip, CountDownLoopSkipsAtMostCounterMinusOneIterations) {
    ctx.gpr[8] = 100;
    const u64 s0 = stats().skips;
    const u64 skipped = run_loop(6, nullptr, [](CPUState* c) { c->gpr[8] -= 1; });
    EXPECT_EQ(stats().skips, s0 + 1);
    EXPECT_GE(ctx.gpr[8], 1u);
    EXPECT_EQ(ctx.gpr[8], 1u);  // 93 iterations skipped from 94
    EXPECT_EQ(skipped, 93u * 50u);
}

TEST_F(IdleSkip, ChangingAddressStoresOrRegistersPreventSkips) {
    const u64 s0 = stats().skips;
    run_loop(40, [](int i) { return i % 2 ? kLoop : kLoop + 0x10; });
    EXPECT_EQ(stats().skips, s0);
    run_loop(40, nullptr, [](CPUState*) { ++g_guest_store_count; });
    EXPECT_EQ(stats().skips, s0);
    run_loop(40, nullptr, [](CPUState* c) { c->gpr[9] += 3; });
    EXPECT_EQ(stats().skips, s0);
}

TEST_F(IdleSkip, InterruptCheckWithNothingPendingFeedsTheDetector) {
    const u64 start = psx_get_cycle_count();
    for (int i = 0; i < 6; ++i) {
        psx_check_interrupts_at(&ctx, kLoop);
        psx_advance_cycles(50);
    }
    EXPECT_EQ(psx_get_cycle_count() - start, 10000u + 6u * 50u);
}

TEST(CycleScale, ScaleValuesMultipliersAndCharges) {
    struct Case {
        u32 n, cfg, mult;
    } cases[] = {{0, 1, 0x10000}, {100, 64, 1024}, {3, 3, 21845}, {64, 64, 1024}, {2, 2, 0x8000}};
    for (const Case& c : cases) {
        psx_guest_cycle_scale_set(c.n);
        EXPECT_EQ(psx_guest_cycle_scale_config(), c.cfg) << c.n;
        EXPECT_EQ(g_psx_gcs_recip_q16, c.mult) << c.n;
    }
    psx_cycles_reset_for_boot();
    for (int i = 0; i < 4; ++i) psx_cpu_charge(1);
    EXPECT_EQ(psx_get_cycle_count(), 2u);
    psx_guest_cycle_scale_set(1);
    EXPECT_EQ(g_psx_gcs_recip_q16, 0x10000u);
}

TEST(CycleScale, GateAndRamPredicates) {
    psx_guest_cycle_scale_set(4);
    psx_guest_cycle_scale_set_gated(1);
    EXPECT_EQ(psx_guest_cycle_scale_live(), 1u);
    EXPECT_EQ(psx_mod_set_guest_cycle_scale_gate(1), 0);
    EXPECT_EQ(psx_guest_cycle_scale_live(), 4u);

    static u32 ram_word = 0;
    psx_guest_cycle_scale_set_ram_reader([](u32 address, u32 size) { return address == 0x1000 && size == 2 ? ram_word : 0u; });
    EXPECT_EQ(psx_guest_cycle_scale_ram_gate_add(0x80001001u, 2, 0xFFFF, 1), 0);  // misaligned
    EXPECT_EQ(psx_guest_cycle_scale_ram_gate_add(0x80800000u, 4, 0xFF, 1), 0);    // beyond 8 MB
    EXPECT_EQ(psx_guest_cycle_scale_ram_gate_add(0x80001000u, 3, 0xFF, 1), 0);    // bad size
    ASSERT_EQ(psx_guest_cycle_scale_ram_gate_add(0x80001000u, 2, 0xFFFFFF, 0x12345), 1);
    EXPECT_EQ(psx_guest_cycle_scale_live(), 1u);
    ram_word = 0x2345;  // mask and value are cut to 16 bits
    psx_guest_cycle_scale_vblank();
    EXPECT_EQ(psx_guest_cycle_scale_live(), 4u);

    PsxGuestCycleScaleRecord rec;
    psx_cpu_charge(1);  // leaves a fraction
    psx_guest_cycle_scale_snapshot(&rec);
    EXPECT_EQ(rec.gate_open, 1u);
    EXPECT_EQ(rec.ram_gate_open, 1u);
    EXPECT_EQ(rec.fraction, 0x4000u);
    ram_word = 0;
    psx_guest_cycle_scale_vblank();
    EXPECT_EQ(psx_guest_cycle_scale_live(), 1u);
    EXPECT_EQ(psx_guest_cycle_scale_restore(&rec), 0x4000u);
    EXPECT_EQ(g_psx_gcs_frac, 0x4000u);

    psx_guest_cycle_scale_ram_gate_clear();
    psx_mod_set_guest_cycle_scale_gate(0);
    EXPECT_EQ(psx_guest_cycle_scale_live(), 1u);
    psx_guest_cycle_scale_set_gated(0);
    EXPECT_EQ(psx_guest_cycle_scale_live(), 4u);
    psx_guest_cycle_scale_set(1);
    psx_guest_cycle_scale_set_ram_reader(nullptr);
}

}  // namespace
