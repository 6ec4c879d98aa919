// Cycle accounting: the deadline, device stepping, the sampler, multiply/divide
// and GTE interlocks, frozen time.
#include <cstdlib>

#include "runtime/memory/memory_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/memory/memory.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/timers.h"

namespace memory_test {
namespace {

class CyclesTest : public MemoryTest {};

TEST_F(CyclesTest, DeviceStepsStopAtEveryEventCycle) {
    set_vblank_in(100);
    psx_advance_cycles(1000);
    const std::vector<u32> advances = {99, 1, 900};
    EXPECT_EQ(g_doubles.advances, advances);
    EXPECT_EQ(psx_cycle_count, 1000u);
    EXPECT_EQ(psx_devices_synced_cycle(), 1000u);
}

// Every device step runs the devices in one order: serial port, CD-ROM drive,
// DMA, root counters, then the interrupt layer (VBlank). The first two see the
// others not yet stepped; a DMA completion due on the VBlank cycle and the
// counter land in the same step.
TEST_F(CyclesTest, DevicesAreSteppedInTheirFixedOrder) {
    timers_init();
    dma_init();
    dma_write(0x1F8010F0u, 0x08000000u | (8u << 16));  // channel 4 enabled
    dma_write(0x1F8010C0u, 0x1000u);
    dma_write(0x1F8010C4u, 1);
    set_vblank_in(100);
    psx_advance_cycles(52);  // the SPU transfer below completes 48 cycles after its start
    g_doubles.steps.clear();
    dma_write(0x1F8010C8u, 0x01000001u);  // one word to the SPU
    psx_advance_cycles(48);
    const std::vector<std::vector<u32>> steps = {
        {'S', 47, 52, 0, 0x01000001u}, {'C', 47, 52, 0, 0x01000001u},
        {'S', 1, 99, 0, 0x01000001u},  {'C', 1, 99, 0, 0x01000001u},
    };
    EXPECT_EQ(g_doubles.steps, steps);
    EXPECT_EQ(timers_read(0x1F801100u), 100u);
    EXPECT_EQ(i_stat & 1u, 1u);                         // VBlank
    EXPECT_EQ(dma_read(0x1F8010C8u) & 0x01000000u, 0u);  // the DMA completed in the same step
}

// Conservative event stepping (PSX_EVENT_STEP_CONSERVATIVE=1) steps every
// device one cycle at a time for each charge, and the devices stay in step.
TEST_F(CyclesTest, ConservativeSteppingStepsEveryCycle) {
    setenv("PSX_EVENT_STEP_CONSERVATIVE", "1", 1);
    psx_event_step_conservative_env_init();
    unsetenv("PSX_EVENT_STEP_CONSERVATIVE");
    ASSERT_EQ(g_event_step_conservative, 1);
    set_vblank_in(3);
    psx_advance_cycles(5);
    g_event_step_conservative = 0;
    EXPECT_EQ(g_doubles.advances, (std::vector<u32>{1, 1, 1, 1, 1}));
    EXPECT_EQ(psx_cycle_count, 5u);
    EXPECT_EQ(psx_devices_synced_cycle(), 5u);
    EXPECT_EQ(i_stat & 1u, 1u);  // the VBlank at cycle 3
    psx_event_step_conservative_env_init();
    EXPECT_EQ(g_event_step_conservative, 0);
}

// During a lockstep replay charges step no device: they move the counter only
// inside a cycle replay, which runs from the recorded start and gives the live
// count back at its end.
TEST_F(CyclesTest, LockstepCycleReplayMovesOnlyItsOwnCount) {
    psx_advance_cycles(100);
    g_doubles.advances.clear();
    EXPECT_EQ(psx_cycle_replay_begin(40), 0);  // no replay running
    g_ls_replay_active = 1;
    psx_advance_cycles(7);  // outside a cycle replay: nothing moves
    EXPECT_EQ(psx_cycle_count, 100u);
    ASSERT_EQ(psx_cycle_replay_begin(40), 1);
    EXPECT_EQ(psx_cycle_replay_begin(50), 0);  // one at a time
    EXPECT_EQ(psx_cycle_count, 40u);
    psx_advance_cycles(7);
    psx_cyc_charge(3);
    EXPECT_EQ(psx_cycle_count, 50u);
    EXPECT_EQ(psx_cycle_replay_end(), 50u);
    g_ls_replay_active = 0;
    EXPECT_EQ(psx_cycle_count, 100u);
    EXPECT_TRUE(g_doubles.advances.empty());
    EXPECT_EQ(psx_devices_synced_cycle(), 100u);
}

TEST_F(CyclesTest, DeadlineIsNeverFarAhead) {
    psx_advance_cycles(5);
    EXPECT_EQ(psx_next_service_cycle, 5u + 0x4000);
    set_vblank_in(300);
    psx_cycle_count += 1;
    psx_devices_service_to_now();
    EXPECT_EQ(psx_next_service_cycle, 6u + 299);
    psx_cycle_sample_period = 0x1000;
    psx_cycle_sample_hook = sample_hook;
    set_vblank_in(0xFFFFFFFFu);
    psx_cycle_count += 1;
    psx_devices_service_to_now();
    EXPECT_EQ(psx_next_service_cycle - psx_cycle_count, 0x1000u);
}

TEST_F(CyclesTest, ZeroDeadlineServicesAtTheNextCommit) {
    psx_next_service_cycle = 0;
    psx_cyc_charge(1);
    EXPECT_EQ(psx_cycle_count, 1u);
    EXPECT_EQ(psx_devices_synced_cycle(), 1u);
}

TEST_F(CyclesTest, SamplerCatchesUpInWholePeriods) {
    psx_cycle_sample_period = 0x1000;
    psx_cycle_sample_hook = sample_hook;
    psx_advance_cycles(1);  // schedules the first sample at 1 + 0x1000
    EXPECT_TRUE(g_doubles.samples.empty());
    // Reach 2.5 periods past the next sample cycle with the deadline out of the way.
    psx_next_service_cycle = ~0ull;
    psx_cycle_count = 1 + 0x1000 + 0x2800;
    psx_devices_service_to_now();
    ASSERT_EQ(g_doubles.samples.size(), 1u);
    EXPECT_EQ(g_doubles.samples[0].second, 3u);
    psx_cycle_count += 0x7FF;  // one cycle short of the next sample (moved on by 3 periods)
    psx_devices_service_to_now();
    EXPECT_EQ(g_doubles.samples.size(), 1u);
    psx_cycle_count += 1;
    psx_devices_service_to_now();
    EXPECT_EQ(g_doubles.samples.size(), 2u);
}

TEST_F(CyclesTest, MultiplyLatencies) {
    const struct {
        u32 rs, latency;
    } cases[] = {{0x7FF, 7}, {0x800, 10}, {0x100000, 14}, {0xFFFFFFFF, 7}, {0x80000000, 14}};
    for (const auto& c : cases) EXPECT_EQ(psx_mult_latency_s(c.rs), c.latency) << std::hex << c.rs;
    EXPECT_EQ(psx_mult_latency_u(0xFFFFFFFF), 14u);
    EXPECT_EQ(psx_mult_latency_u(0x7FF), 7u);
}

TEST_F(CyclesTest, ResultReadsWaitForTheMultiplier) {
    psx_muldiv_set(&ctx, 1);  // ready one cycle from now
    psx_muldiv_stall(&ctx);
    EXPECT_EQ(psx_cycle_count, 0u);  // one cycle before: nothing charged
    psx_muldiv_set(&ctx, 3);
    ctx.stall_cur = 4;
    ctx.stall[4] = 5;
    psx_muldiv_stall(&ctx);
    EXPECT_EQ(psx_cycle_count, 3u);
    EXPECT_EQ(ctx.stall[4], 2u);  // the running load shadow shrank by 3
}

TEST_F(CyclesTest, GteCommandWaitsForThePreviousOne) {
    psx_gte_set(&ctx, psx_gte_cmd_latency(0x30));  // RTPT: 22 after it
    EXPECT_EQ(ctx.gte_ready, 22u);
    psx_advance_cycles(17);
    psx_gte_set(&ctx, psx_gte_cmd_latency(0x06));  // 5 cycles early: waits 5
    EXPECT_EQ(psx_cycle_count, 22u);
    EXPECT_EQ(ctx.gte_ready, 22u + 7);
    psx_gte_read(&ctx, 9);  // a result read waits as a load shadow
    EXPECT_EQ(psx_cycle_count, 29u);
    EXPECT_EQ(ctx.load_pending, 9u);
    EXPECT_EQ(ctx.load_latency, 7u);
}

TEST_F(CyclesTest, RenderPassLeavesGuestTimeAsItWas) {
    psx_advance_cycles(123);
    const u64 count = psx_cycle_count, deadline = psx_next_service_cycle;
    g_doubles.advances.clear();
    PsxCycleFreezeRecord rec;
    ASSERT_EQ(psx_cycle_freeze_begin(&rec, 0, nullptr), 1);
    EXPECT_EQ(psx_cycle_freeze_begin(&rec, 0, nullptr), 0);  // already frozen
    set_vblank_in(50);
    for (int i = 0; i < 100; ++i) psx_advance_cycles(100);  // 10000 guest cycles
    EXPECT_TRUE(g_doubles.advances.empty());               // no device stepped
    psx_cycle_freeze_end(&rec);
    EXPECT_EQ(psx_cycle_count, count);
    EXPECT_EQ(psx_next_service_cycle, deadline);
    EXPECT_EQ(g_psx_render_pass_active, 0);
}

int s_overruns = 0;
void count_overrun() { ++s_overruns; }

TEST_F(CyclesTest, FrozenSpansAndTheirBudgets) {
    // A render pass over budget reports once and stays frozen.
    PsxCycleFreezeRecord rec;
    s_overruns = 0;
    ASSERT_EQ(psx_cycle_freeze_begin(&rec, 0x5000, count_overrun), 1);
    for (int i = 0; i < 10; ++i) psx_advance_cycles(0x4000);
    EXPECT_EQ(s_overruns, 1);
    EXPECT_EQ(g_psx_guest_time_frozen, 1);
    psx_cycle_freeze_end(&rec);

    // An uncharged span within budget gives its time back.
    ASSERT_EQ(psx_cycle_uncharged_begin(&rec, 0x10000), 1);
    psx_advance_cycles(500);
    EXPECT_EQ(psx_cycle_uncharged_counted(), 500u);
    EXPECT_EQ(psx_cycle_uncharged_end(&rec), 1);
    EXPECT_EQ(psx_cycle_count, 0u);

    // One over budget is thawed and its cycles stay charged.
    ASSERT_EQ(psx_cycle_uncharged_begin(&rec, 0x1000), 1);
    for (int i = 0; i < 4; ++i) psx_advance_cycles(0x4000);
    EXPECT_EQ(g_psx_guest_time_frozen, 0);
    EXPECT_EQ(psx_cycle_uncharged_end(&rec), 0);
    EXPECT_EQ(psx_cycle_count, 0x10000u);
}

TEST_F(CyclesTest, RestoreResynchronisesTheTimingFields) {
    psx_cycle_count = 5000;
    ctx.muldiv_ready = 9;
    ctx.stall[3] = 4;
    ctx.load_pending = 7;
    ctx.load_latency = 5;
    g_psx_cyc_batch = 12;
    psx_cycles_resync_after_restore(&ctx);
    EXPECT_EQ(ctx.muldiv_ready, 5000u);
    EXPECT_EQ(ctx.gte_ready, 5000u);
    EXPECT_EQ(ctx.stall[3], 0u);
    EXPECT_EQ(ctx.load_pending, 32u);
    EXPECT_EQ(ctx.load_prev, 32u);
    EXPECT_EQ(ctx.load_latency, 0u);
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    EXPECT_EQ(psx_next_service_cycle, 0u);
    EXPECT_EQ(psx_devices_synced_cycle(), 5000u);
}

}  // namespace
}  // namespace memory_test
