// Load timing by region and the load-delay switches.
#include <cstdlib>

#include "runtime/memory/memory_test_env.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/memory.h"

namespace memory_test {
namespace {

// Charges single guest loads against the cycle counter and checks both the cycles spent and the
// scoreboard left in ctx: load_prev, load_pending, load_latency and the stall counters. Expected
// costs build on one another: a region wait, 2 more cycles when load_prev is 32 (no earlier load),
// and 1 issue cycle on the load paths. The last two tests change an environment switch, so they
// run their checks in a child process and report through its exit code.
class LoadTimingTest : public MemoryTest {
protected:
    // Returns only the cycles this one read adds. The last argument, 5, is the destination
    // register, which the caller later finds in load_pending.
    u64 readmem(u32 phys, u32 size, u8 load_prev) {
        ctx.load_prev = load_prev;
        u64 before = psx_get_cycle_count();
        psx_cyc_readmem(&ctx, phys, size, 2, 5);
        return psx_get_cycle_count() - before;
    }
};

TEST_F(LoadTimingTest, RegionCosts) {
    const struct {
        u32 phys, size;
        u64 cost;  // with a load pending (no +2)
    } cases[] = {
        {0x00001000, 4, 5},  {0x1F801C00, 4, 38}, {0x1F801C00, 2, 18}, {0x1F801800, 1, 8},
        {0x1F801800, 4, 26}, {0x1F801814, 4, 3},  {0x1F801070, 2, 3},  {0x1F801100, 4, 3},
        {0x1F801050, 4, 3},  {0x1F802000, 4, 2},  {0x1FC00000, 4, 2},  {0x1F000000, 1, 2},
        // Between the GPU and MDEC ports: no device wait.
        {0x1F801817, 1, 3},  {0x1F801818, 4, 2},  {0x1F80181C, 2, 2},  {0x1F80181F, 1, 2},
        {0x1F801820, 4, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readmem(c.phys, c.size, 7), c.cost) << std::hex << c.phys << " " << c.size;
        EXPECT_EQ(ctx.load_latency, c.cost);
        // The same access with load_prev = 32 costs 2 more: word RAM goes from 5 to 7 cycles.
        EXPECT_EQ(readmem(c.phys, c.size, 32), c.cost + 2) << std::hex << c.phys;
        EXPECT_EQ(ctx.load_pending, 5u);
    }
}

TEST_F(LoadTimingTest, ScratchpadLoadsCostOnlyTheirIssueCycle) {
    u64 before = psx_get_cycle_count();
    psx_cyc_load_word_slow(&ctx, 0x1F800010, 2, 0);
    EXPECT_EQ(psx_get_cycle_count() - before, 1u);
    // Register 3 still has 2 stall cycles running, so the next load's issue cycle comes out of
    // them and the counter does not move.
    ctx.stall_cur = 3;
    ctx.stall[3] = 2;
    before = psx_get_cycle_count();
    psx_cyc_load_word_slow(&ctx, 0x1F800010, 4, 0);
    EXPECT_EQ(psx_get_cycle_count() - before, 0u);  // paid from the shadow
    EXPECT_EQ(ctx.load_latency, 0u);
}

TEST_F(LoadTimingTest, SlowAndFastPathsChargeTheSameForRam) {
    psx_write_word(0x80001000, 0xABCD1234);
    EXPECT_EQ(psx_cyc_load_word_slow(&ctx, 0x80001000, 2, 1u << 29), 0xABCD1234u);
    EXPECT_EQ(psx_get_cycle_count(), 8u);  // 1 + 7
    // With a load already pending the +2 is dropped, so this one adds 1 + 5 and the total is 14.
    // Reloading register 2 also turns load_prev into 0.
    psx_cyc_load_word_slow(&ctx, 0x80001000, 2, 1u << 29);  // the same register as the pending load
    EXPECT_EQ(psx_get_cycle_count(), 8u + 1 + 5);
    EXPECT_EQ(ctx.load_prev, 0u);
    EXPECT_EQ(ctx.stall[0], 0u);

    // The fast path starts from the same fresh state, otherwise the pending load of the first half
    // would change its first cost.
    reset();
    psx_write_word(0x80001000, 0xABCD1234);
    EXPECT_EQ(psx_cyc_load_word(&ctx, 0x80001000, 2, 1u << 29), 0xABCD1234u);
    psx_cyc_load_word(&ctx, 0x80001000, 2, 1u << 29);
    EXPECT_EQ(psx_get_cycle_count(), 8u + 1 + 5);
}

TEST_F(LoadTimingTest, ByteAndGteLoads) {
    psx_write_byte(0x80002003, 0x9C);
    EXPECT_EQ(psx_cyc_load_byte(&ctx, 0x80002003, 4, 0), 0x9Cu);
    EXPECT_EQ(psx_cyc_load_byte(&ctx, 0x1F000000, 4, 0), 0xFFu);  // through the memory map
    psx_write_word(0x80002000, 0x12345678);
    u64 before = psx_get_cycle_count();
    EXPECT_EQ(psx_cyc_lwc2_read(&ctx, 0x80002000), 0x12345678u);
    EXPECT_EQ(psx_get_cycle_count() - before, 1u + 3);  // base 1 + RAM wait (a load was pending)
    // A GTE load has no CPU destination register, so the pending slot goes back to 32.
    EXPECT_EQ(ctx.load_pending, 32u);
}

// The child exits with 0 only if the CPU load left cycles, stall[3] and load_pending alone and the
// GTE load then cost something; 3 means a failed check.
TEST_F(LoadTimingTest, SwitchedOffLoadDelayChargesNothingButGteLoadsStillDo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process reads the switch
    setenv("PSX_LOAD_DELAY", "0", 1);
    EXPECT_EXIT(
        {
            reset();
            ctx.stall[3] = 9;
            psx_cyc_load_word_slow(&ctx, 0x80001000, 3, 1u << 3);
            bool untouched = psx_get_cycle_count() == 0 && ctx.stall[3] == 9 && ctx.load_pending == 32;
            psx_cyc_lwc2_read(&ctx, 0x80001000);
            std::exit(untouched && psx_get_cycle_count() > 0 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv("PSX_LOAD_DELAY");
    GTEST_FLAG_SET(death_test_style, "fast");
}

// The RAM load costs its usual 8 cycles plus the 8 from the switch, while the scratchpad load
// stays at 1.
TEST_F(LoadTimingTest, PollProofAddsToRamLoadsOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("PSX_POLL_PROOF", "8", 1);
    EXPECT_EXIT(
        {
            reset();
            psx_cyc_load_word_slow(&ctx, 0x80001000, 2, 0);
            bool ram = psx_get_cycle_count() == 8 + 8;
            u64 before = psx_get_cycle_count();
            psx_cyc_load_word_slow(&ctx, 0x1F800000, 3, 0);
            bool scratch = psx_get_cycle_count() - before == 1;
            std::exit(ram && scratch ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // Later tests in this process must not inherit the switch.
    unsetenv("PSX_POLL_PROOF");
    GTEST_FLAG_SET(death_test_style, "fast");
}

}  // namespace
}  // namespace memory_test
