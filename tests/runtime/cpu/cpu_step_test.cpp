// Cycle step, RAM fast loads and the batched charge.
#include "runtime/dispatch/guest_test_env.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/memory.h"

namespace guest_test {
namespace {

class CpuStepTest : public GuestTest {};

TEST_F(CpuStepTest, LoadShadowCoversFollowingInstructions) {
    // A load with nothing pending costs 1 + 7; the next instruction retires it
    // and pays 1; the following ones run in its 5-cycle shadow for free.
    psx_cyc_load_word(&ctx, 0x80001000, 2, 1u << 29);
    EXPECT_EQ(psx_get_cycle_count(), 8u);
    psx_cyc_step(&ctx, 1u << 3);
    EXPECT_EQ(psx_get_cycle_count(), 9u);
    for (int i = 0; i < 4; ++i) psx_cyc_step(&ctx, 1u << 3);
    EXPECT_EQ(psx_get_cycle_count(), 9u);
    EXPECT_EQ(ctx.stall[2], 1u);
}

TEST_F(CpuStepTest, ReadingTheLoadedRegisterEndsTheShadow) {
    psx_cyc_load_word(&ctx, 0x80001000, 2, 1u << 29);
    psx_cyc_step(&ctx, 1u << 3);  // retires the load: shadow of 5 on r2
    EXPECT_EQ(ctx.stall[2], 5u);
    psx_cyc_step(&ctx, 1u << 2);  // reads r2: the shadow is gone
    EXPECT_EQ(ctx.stall[2], 0u);
    u64 before = psx_get_cycle_count();
    psx_cyc_step(&ctx, 1u << 3);
    EXPECT_EQ(psx_get_cycle_count(), before + 1);
}

TEST_F(CpuStepTest, BackToBackLoadsChargeFiveAndDropTheFirstShadow) {
    psx_cyc_load_word(&ctx, 0x80001000, 2, 1u << 29);
    EXPECT_EQ(psx_get_cycle_count(), 8u);
    psx_cyc_load_word(&ctx, 0x80001004, 3, 1u << 29);
    EXPECT_EQ(psx_get_cycle_count(), 8u + 1 + 5);
    EXPECT_EQ(ctx.stall[2], 0u);
    EXPECT_EQ(ctx.load_pending, 3u);
}

TEST_F(CpuStepTest, LoadToThePendingRegisterDropsTheOlderShadowIntoCounterZero) {
    psx_cyc_load_word(&ctx, 0x80001000, 2, 1u << 29);
    psx_cyc_load_word(&ctx, 0x80001004, 2, 1u << 29);
    EXPECT_EQ(psx_get_cycle_count(), 8u + 1 + 5);  // found a pending load: no +2
    EXPECT_EQ(ctx.load_prev, 0u);
    EXPECT_EQ(ctx.stall[0], 0u);  // the new load cleared counter 0 again
    EXPECT_EQ(ctx.stall[2], 0u);
}

TEST_F(CpuStepTest, MaskWithOnlyR0ChangesNoCounter) {
    ctx.stall[7] = 3;
    psx_cyc_step(&ctx, 1u);
    EXPECT_EQ(ctx.stall[7], 3u);
    EXPECT_EQ(ctx.stall[0], 0u);
}

TEST_F(CpuStepTest, WordLoadsBelow8MbReadRamDirectlyAboveTakeTheSlowPath) {
    g_psx_ram_mask = 0x7FFFFF;
    u32 top = 0xA1B2C3D4, zero_word = 0xDEADBEEF;
    std::memcpy(g_psx_ram + 0x7FFFFC, &top, 4);
    std::memcpy(g_psx_ram, &zero_word, 4);
    EXPECT_EQ(psx_cyc_load_word(&ctx, 0x807FFFFC, 2, 0), 0xA1B2C3D4u);
    // 0x800000 masked would be RAM word 0: the slow path reads the memory map.
    EXPECT_EQ(psx_cyc_load_word(&ctx, 0x80800000, 2, 0), 0u);
    EXPECT_EQ(psx_cyc_load_half(&ctx, 0x807FFFFE, 2, 0), 0xA1B2u);
}

TEST_F(CpuStepTest, IsDispatchable) {
    const struct {
        u32 pc;
        int expected;
    } cases[] = {{0, 0}, {0x80000048, 0}, {1, 1}, {0x80000049, 1}, {0x80010002, 1}, {0xFFFFFFFF, 1}};
    for (const auto& c : cases) EXPECT_EQ(psx_is_dispatchable(c.pc), c.expected) << std::hex << c.pc;
}

TEST_F(CpuStepTest, ChargeBatchesUpToTheDeadline) {
    // Three cycles with the deadline two away: committed at once and serviced.
    psx_next_service_cycle = 2;
    psx_cyc_charge(3);
    EXPECT_EQ(psx_cycle_count, 3u);
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    EXPECT_EQ(psx_next_service_cycle, 3u + 0x4000);
    // Far from the deadline a charge is batched (limit 64) until the limit.
    psx_cyc_charge(10);
    EXPECT_EQ(psx_cycle_count, 3u);
    EXPECT_EQ(g_psx_cyc_batch, 10u);
    EXPECT_EQ(psx_get_cycle_count(), 13u);
    psx_cyc_charge(60);
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    EXPECT_EQ(psx_cycle_count, 73u);
    // Inside translated code charges only accumulate.
    g_psx_cyc_bb_defer = 1;
    psx_cyc_charge(100);
    EXPECT_EQ(g_psx_cyc_batch, 100u);
    psx_cyc_batch_flush();
    EXPECT_EQ(psx_cycle_count, 173u);
    // While the devices are being serviced a charge goes straight to the counter.
    psx_in_device_service = 1;
    psx_cyc_charge(5);
    EXPECT_EQ(psx_cycle_count, 178u);
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    psx_in_device_service = 0;
}

}  // namespace
}  // namespace guest_test
