// MMIO register decode.
#include <cstring>

#include "device_doubles.h"
#include "memory_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/devices.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mmio.h"

namespace memory_test {
namespace {

class MmioTest : public MemoryTest {};

TEST_F(MmioTest, InterruptStatusAcknowledge) {
    i_stat = 0x5;
    u64 acks = g_vblank_ack_count;
    psx_write_word(0x1F801070, 0xFFFFFFFE);
    EXPECT_EQ(i_stat, 0x4u);
    EXPECT_EQ(g_vblank_ack_count, acks + 1);
    psx_write_half(0x1F801072, 0x0001);  // the high lane holds only zero bits
    EXPECT_EQ(i_stat, 0x4u);
    psx_write_byte(0x1F801070, 0xFB);    // acknowledge bit 2 through the byte lane
    EXPECT_EQ(i_stat, 0x0u);
    EXPECT_EQ(g_vblank_ack_count, acks + 1);
}

TEST_F(MmioTest, InterruptMaskWritesAndTrace) {
    const struct {
        int width;
        u32 addr, value, before, after;
        bool bit7_set;
    } cases[] = {
        {16, 0x1F801074, 0x00FF, 0x0401, 0x00FF, true},
        {8, 0x1F801074, 0x80, 0x0401, 0x0480, true},
        {8, 0x1F801075, 0x02, 0x0401, 0x0201, false},
        {32, 0x1F801074, 0xFFFFFFFF, 0, 0x7FF, true},
    };
    for (const auto& c : cases) {
        i_mask = c.before;
        u32 set_before = memory_get_imask_bit7_set_count();
        if (c.width == 16) psx_write_half(c.addr, c.value);
        if (c.width == 8) psx_write_byte(c.addr, c.value);
        if (c.width == 32) psx_write_word(c.addr, c.value);
        EXPECT_EQ(i_mask, c.after) << c.width << " " << std::hex << c.addr;
        u32 idx = 0, count = 0;
        const PsxImaskTraceRecord* ring = memory_get_imask_trace(&idx, &count);
        const PsxImaskTraceRecord& r = ring[(idx + 4095) % 4096];
        EXPECT_EQ(r.old_mask, c.before);
        EXPECT_EQ(r.new_mask, c.after);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.bit7_set, c.bit7_set ? 1 : 0);
        EXPECT_EQ(memory_get_imask_bit7_set_count(), set_before + (c.bit7_set ? 1u : 0u));
    }
    EXPECT_EQ(psx_read_half(0x1F801074), 0x7FFu);
    EXPECT_EQ(psx_read_byte(0x1F801075), 0x07u);
}

TEST_F(MmioTest, WidthsADeviceDoesNotDecodeAreOpenBus) {
    u64 reads = g_io_openbus_reads;
    EXPECT_EQ(psx_read_half(0x1F801814), 0u);  // GPUSTAT is 32-bit only
    EXPECT_EQ(g_io_openbus_reads, reads + 1);
    psx_read_word(0x1F801814);
    EXPECT_EQ(g_io_openbus_reads, reads + 1);
    psx_read_word(0x1F802041);  // expansion region 2: not counted
    EXPECT_EQ(g_io_openbus_reads, reads + 1);
    psx_read_half(0x1F802041);
    EXPECT_EQ(g_io_openbus_reads, reads + 2);
    u64 writes = g_io_openbus_writes;
    psx_write_half(0x1F801810, 1);  // GP0 is 32-bit only
    psx_write_word(0x1F801900, 1);
    EXPECT_EQ(g_io_openbus_writes, writes + 2);
}

// DMA channel offset +0xC is a register that reads 0; the addresses past DICR
// are open bus and counted as such.
TEST_F(MmioTest, DmaChannelOffsetCReadsZeroWithoutOpenBus) {
    const u64 reads = g_io_openbus_reads, writes = g_io_openbus_writes;
    for (u32 n = 0; n < 7; ++n) EXPECT_EQ(psx_read_word(0x1F80108Cu + 16 * n), 0u) << n;
    EXPECT_EQ(g_io_openbus_reads, reads);
    EXPECT_EQ(psx_read_word(0x1F8010F8u), 0u);
    EXPECT_EQ(psx_read_word(0x1F8010FCu), 0u);
    EXPECT_EQ(g_io_openbus_reads, reads + 2);
    psx_write_word(0x1F80108Cu, 5);  // +0xC takes no writes: open bus
    EXPECT_EQ(g_io_openbus_writes, writes + 1);
}

TEST_F(MmioTest, PlainRegistersAndLanes) {
    psx_write_word(0x1F801008, 0x11223344);
    EXPECT_EQ(psx_read_word(0x1F801008), 0x11223344u);
    EXPECT_EQ(psx_read_half(0x1F80100A), 0x1122u);
    EXPECT_EQ(psx_read_byte(0x1F801009), 0x33u);
    psx_write_byte(0x1F80100B, 0xAA);
    EXPECT_EQ(mem_ctrl[2], 0xAA223344u);
    psx_write_half(0x1F801062, 0xBEEF);
    EXPECT_EQ(ram_size_reg, 0xBEEF0000u);
    EXPECT_EQ(psx_read_word(0x1F801060), 0xBEEF0000u);
}

TEST_F(MmioTest, DevicePortsGetTheAccessAtItsAddress) {
    // SPU and GPU are test doubles here: reads give 0, writes are recorded.
    EXPECT_EQ(psx_read_word(0x1F801C00), 0u);
    u32 n = psx_standin_write_count();
    psx_write_half(0x1F801D80, 0x3FFF);
    psx_write_word(0x1F801814, 0x08000000);
    ASSERT_EQ(psx_standin_write_count(), n + 2);
    u32 kept = psx_standin_write_count() < 64 ? psx_standin_write_count() : 64;
    const PsxStandinWrite* spu = psx_standin_write_at(kept - 2);
    const PsxStandinWrite* gp1 = psx_standin_write_at(kept - 1);
    EXPECT_STREQ(spu->device, "spu");
    EXPECT_EQ(spu->addr, 0x1F801D80u);
    EXPECT_EQ(spu->value, 0x3FFFu);
    EXPECT_STREQ(gp1->device, "gpu-gp1");
    EXPECT_EQ(gp1->value, 0x08000000u);
    // The DMA controller is real: a byte write is a masked write of its lane.
    psx_write_word(0x1F8010F0, 0x07654321);
    psx_write_byte(0x1F8010F1, 0x12);
    EXPECT_EQ(psx_read_word(0x1F8010F0), 0x07651221u);
}

TEST_F(MmioTest, AccessesBringTheDevicesUpToTheCpu) {
    g_psx_cyc_bb_defer = 1;
    psx_cyc_charge(50);  // batched inside translated code
    EXPECT_EQ(psx_cycle_count, 0u);
    psx_read_word(0x1F801074);
    EXPECT_EQ(psx_cycle_count, 50u);  // committed before the access
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    EXPECT_EQ(psx_devices_synced_cycle(), 50u);
    g_psx_cyc_bb_defer = 0;
}

TEST_F(MmioTest, RefusedReadDuringARenderPassDoesNothing) {
    g_psx_render_pass_active = 1;  // the engine's test double refuses every read
    i_mask = 0x7;
    g_psx_cyc_bb_defer = 1;
    psx_cyc_charge(10);
    u64 count = g_mmio_access_count;
    EXPECT_EQ(mmio_read32(0x1F801074), 0u);
    EXPECT_EQ(g_mmio_access_count, count);
    EXPECT_EQ(g_psx_cyc_batch, 10u);  // no device stepping
    g_psx_render_pass_active = 0;
    g_psx_cyc_bb_defer = 0;
}

}  // namespace
}  // namespace memory_test
