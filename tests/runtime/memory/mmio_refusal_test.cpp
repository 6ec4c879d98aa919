// A word or halfword register read that a render pass refuses reads 0 and
// does nothing else (no access counted, no device synced, the batch kept),
// whichever quiet way the read would have taken: a root counter's, the
// serial port's and the interrupt controller's.
#include "memory_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/devices.h"
#include "runtime/memory/mmio.h"

namespace memory_test {
namespace {

class MmioRefusal : public MemoryTest {};

TEST_F(MmioRefusal, RefusedReadsOfEveryQuietRowDoNothing) {
    const struct {
        u32 addr, size;
    } kReads[] = {{0x1F801074u, 2}, {0x1F801070u, 2}, {0x1F801044u, 2}, {0x1F801040u, 2},
                  {0x1F801120u, 2}, {0x1F801124u, 4}, {0x1F801044u, 4}, {0x1F801070u, 4}};
    i_mask = 0x7;
    i_stat = 0x5;
    for (const auto& r : kReads) {
        SCOPED_TRACE(r.addr);
        g_psx_render_pass_active = 1;  // the engine's test double refuses every read
        g_psx_cyc_bb_defer = 1;
        psx_cyc_charge(10);
        const u64 count = g_mmio_access_count, synced = psx_devices_synced_cycle();
        const u32 batch = g_psx_cyc_batch;
        g_mmio_read_quiet = 1;
        EXPECT_EQ(r.size == 4 ? mmio_read32(r.addr) : mmio_read16(r.addr), 0u);
        EXPECT_EQ(g_mmio_read_quiet, 0u);
        EXPECT_EQ(g_mmio_access_count, count);
        EXPECT_EQ(g_psx_cyc_batch, batch);  // no device stepping
        EXPECT_EQ(psx_devices_synced_cycle(), synced);
        g_psx_render_pass_active = 0;
        // Not refused, the same read is counted.
        (void)(r.size == 4 ? mmio_read32(r.addr) : mmio_read16(r.addr));
        EXPECT_EQ(g_mmio_access_count, count + 1);
        g_psx_cyc_bb_defer = 0;
    }
}

}  // namespace
}  // namespace memory_test
