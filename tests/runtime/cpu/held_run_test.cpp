// A GPU list walk holds the CPU, a DMA event at every cycle: its steps run in
// one service up to the next event of another device, which keeps a step of
// its own, and the cycle sampler still sees every sample at its own cycle.
#include <numeric>

#include "runtime/memory/memory_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"

namespace memory_test {
namespace {

class HeldRunTest : public MemoryTest {};

// Three nodes of 20 words each, the list at 0x1000.
void write_list() {
    const u32 nodes[] = {0x1000u, 0x1100u, 0x1200u};
    for (int i = 0; i < 3; ++i) {
        const u32 next = i < 2 ? nodes[i + 1] : 0xFFFFFFu;
        psx_write_word(nodes[i], (20u << 24) | next);
        for (u32 w = 1; w <= 20; ++w) psx_write_word(nodes[i] + 4 * w, 0x02000000u | (u32)i << 8 | w);
    }
}

TEST_F(HeldRunTest, AWalkStepsTheOtherDevicesOnlyUpToTheirEventsAndSamplesEveryPeriod) {
    timers_init();
    dma_init();
    write_list();
    psx_cycle_sample_period = 16;
    psx_cycle_sample_hook = sample_hook;
    psx_advance_cycles(1);  // the first sample is taken 16 cycles ahead
    const u64 start = psx_cycle_count;
    set_vblank_in(40);
    g_doubles.advances.clear();
    g_doubles.samples.clear();
    dma_write(0x1F8010F0u, 0x800u);  // channel 2 enabled
    dma_write(0x1F8010A0u, 0x1000u);
    dma_write(0x1F8010A8u, 0x01000401u);  // linked list from RAM, started: the walk holds the CPU
    EXPECT_EQ(dma_read(0x1F8010A8u) & 0x01000000u, 0u) << "the walk has ended";
    const u64 held = psx_cycle_count - start;
    EXPECT_GE(held, 63u) << "a cycle for every header and word";
    EXPECT_EQ(psx_devices_synced_cycle(), psx_cycle_count);
    // The devices were stepped in runs, not cycle by cycle, and a step ended
    // on the VBlank's cycle, which was a step of its own.
    EXPECT_LT(g_doubles.advances.size(), held / 4);
    EXPECT_EQ(std::accumulate(g_doubles.advances.begin(), g_doubles.advances.end(), u64{0}), held);
    u64 at = 0;
    bool vblank_step = false;
    for (u32 a : g_doubles.advances) {
        at += a;
        if (at == 40) vblank_step = a == 1;
        EXPECT_FALSE(at - a < 40 && at > 40) << "a step ran across the VBlank's cycle";
    }
    EXPECT_TRUE(vblank_step);
    EXPECT_EQ(i_stat & 1u, 1u);
    // Every sample at its own cycle, one period each.
    ASSERT_GE(g_doubles.samples.size(), 3u);
    for (size_t i = 0; i < g_doubles.samples.size(); ++i) {
        EXPECT_EQ(g_doubles.samples[i].second, 1u) << "sample " << i;
        EXPECT_EQ(g_doubles.samples[i].first, start + 16 * (i + 1)) << "sample " << i;
    }
}

}  // namespace
}  // namespace memory_test
