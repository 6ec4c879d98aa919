// DMA controller: ordering-table clear, block transfers and the linked-list
// walk into recording GPU and SPU doubles, DICR interrupts, bounds on bad
// lists and the snapshot.
#include <vector>

#include "irq_test_env.h"
#include "runtime/cycles.h"
#include "runtime/dma.h"
#include "runtime/interrupts.h"
#include "runtime/mdec.h"
#include "runtime/memory.h"

using namespace irq_test;

namespace {

constexpr u32 kDpcr = 0x1F8010F0u, kDicr = 0x1F8010F4u;
u32 madr(int n) { return 0x1F801080u + 16u * n; }
u32 bcr(int n) { return madr(n) + 4; }
u32 chcr(int n) { return madr(n) + 8; }

class Dma : public IrqTest {
protected:
    void SetUp() override {
        IrqTest::SetUp();
        i_mask = 0x08;
    }
    void enable(int n) { dma_write(kDpcr, dma_read(kDpcr) | (8u << (4 * n))); }
    // Three nodes: two words, an empty node, one word; the list ends there.
    void build_list() {
        poke32(0x1000, (2u << 24) | 0x2000u);
        poke32(0x1004, 0xAAAA0001u);
        poke32(0x1008, 0xAAAA0002u);
        poke32(0x2000, 0x3000u);
        poke32(0x3000, (1u << 24) | 0xFFFFFFu);
        poke32(0x3004, 0xAAAA0003u);
    }
    void start_walk(u32 head) {
        enable(2);
        dma_write(madr(2), head);
        dma_write(chcr(2), 0x01000401u);
    }
};

TEST_F(Dma, OrderingTableClearWritesTheChainBackwards) {
    enable(6);
    dma_write(madr(6), 0x800FFFFCu);
    dma_write(bcr(6), 3);
    dma_write(chcr(6), 0x11000002u);
    EXPECT_EQ(peek32(0xFFFFC), 0x000FFFF8u);
    EXPECT_EQ(peek32(0xFFFF8), 0x000FFFF4u);
    EXPECT_EQ(peek32(0xFFFF4), 0x00FFFFFFu);
    EXPECT_EQ(dma_read(chcr(6)) & 0x11000000u, 0u);  // done at once
    EXPECT_EQ(dma_read(madr(6)), 0x800FFFFCu);       // MADR untouched
}

TEST_F(Dma, GpuBlockTransferFeedsGp0AndCompletesAfterOneCyclePerWord) {
    dma_write(kDicr, 0x00840000u);
    enable(2);
    for (u32 i = 0; i < 8; ++i) poke32(0x4000 + 4 * i, 0x100u + i);
    dma_write(madr(2), 0x00004000u);
    dma_write(bcr(2), (2u << 16) | 4u);
    dma_write(chcr(2), 0x01000201u);
    ASSERT_EQ(g_gpu.words.size(), 8u);
    for (u32 i = 0; i < 8; ++i) {
        EXPECT_EQ(g_gpu.words[i], 0x100u + i);
        EXPECT_EQ(g_gpu.sources[i], 0x4000u + 4 * i);
    }
    EXPECT_EQ(dma_read(madr(2)), 0x4020u);
    EXPECT_EQ(dma_cycles_to_internal_event(), 8u);
    EXPECT_EQ(dma_cycles_to_irq(0x08), 8u);
    EXPECT_EQ(dma_cycles_to_irq(0x00), 0xFFFFFFFFu);
    dma_advance(7);
    EXPECT_NE(dma_read(chcr(2)) & 0x01000000u, 0u);
    EXPECT_EQ(i_stat & 8u, 0u);
    dma_advance(1);
    EXPECT_EQ(dma_read(chcr(2)) & 0x01000000u, 0u);
    EXPECT_EQ(i_stat & 8u, 8u);
    EXPECT_EQ(dma_read(kDicr), 0x84840000u);
}

TEST_F(Dma, GpuReadIntoRamAndAddressesFoldIntoRam) {
    enable(2);
    dma_write(madr(2), 0xFFFFFFF8u);  // folds to the top of RAM and wraps
    dma_write(bcr(2), (1u << 16) | 3u);
    dma_write(chcr(2), 0x01000200u);
    EXPECT_EQ(peek32(0x1FFFF8), 0x1000u);
    EXPECT_EQ(peek32(0x1FFFFC), 0x1001u);
    EXPECT_EQ(peek32(0x000000), 0x1002u);
    EXPECT_EQ(dma_read(madr(2)), 4u);
}

TEST_F(Dma, SpuTransferMovesAllWordsAndCompletes768CyclesLater) {
    dma_write(kDicr, 0x00900000u);  // channel 4 enabled, master enable
    enable(4);
    for (u32 i = 0; i < 16; ++i) poke32(0x8000 + 4 * i, 0x5500u + i);
    dma_write(madr(4), 0x8000u);
    dma_write(bcr(4), (1u << 16) | 16u);
    dma_write(chcr(4), 0x01000201u);
    ASSERT_EQ(g_spu.written.size(), 16u);
    EXPECT_EQ(g_spu.written[15], 0x550Fu);
    EXPECT_EQ(dma_cycles_to_deliverable_irq(0x08), 768u);
    dma_advance(767);
    EXPECT_EQ(i_stat & 8u, 0u);
    dma_advance(1);
    EXPECT_EQ(i_stat & 8u, 8u);
    // And from the SPU into RAM.
    dma_write(madr(4), 0x9000u);
    dma_write(bcr(4), (1u << 16) | 2u);
    dma_write(chcr(4), 0x01000200u);
    EXPECT_EQ(peek32(0x9000), 0x5000u);
    EXPECT_EQ(peek32(0x9004), 0x5001u);
}

TEST_F(Dma, LinkedListWalkEmitsNodeWordsAtNPlusOneCyclesPerNode) {
    dma_write(kDicr, 0x00840000u);
    build_list();
    start_walk(0x1000);
    EXPECT_TRUE(dma_gpu_linked_list_active());
    dma_advance(5);
    EXPECT_TRUE(dma_gpu_linked_list_active());
    EXPECT_EQ(i_stat & 8u, 0u);
    dma_advance(1);
    EXPECT_FALSE(dma_gpu_linked_list_active());
    EXPECT_EQ(g_gpu.words, (std::vector<u32>{0xAAAA0001u, 0xAAAA0002u, 0xAAAA0003u}));
    EXPECT_EQ(g_gpu.sources, (std::vector<u32>{0x1004u, 0x1008u, 0x3004u}));
    ASSERT_EQ(g_gpu.nodes.size(), 3u);
    EXPECT_EQ(g_gpu.nodes[1], (std::pair<u32, u32>{0x2000u, 0u}));
    EXPECT_EQ(dma_read(madr(2)), 0x00FFFFFFu);
    EXPECT_EQ(dma_read(chcr(2)) & 0x01000000u, 0u);
    EXPECT_EQ(i_stat & 8u, 8u);
}

TEST_F(Dma, WithTheSchedulerSteppingTheWalkHoldsTheCpuUntilItEnds) {
    psx_in_device_service = 0;  // the scheduler steps the devices itself
    dma_write(kDicr, 0x00840000u);
    build_list();
    const u64 t0 = psx_get_cycle_count();
    start_walk(0x1000);
    // Guest time moves through the walk, (2+1) + (0+1) + (1+1) cycles, and the
    // start returns with the list sent and the channel's interrupt raised.
    EXPECT_FALSE(dma_gpu_linked_list_active());
    EXPECT_EQ(psx_get_cycle_count() - t0, 6u);
    EXPECT_EQ(g_gpu.words, (std::vector<u32>{0xAAAA0001u, 0xAAAA0002u, 0xAAAA0003u}));
    EXPECT_EQ(i_stat & 8u, 8u);
}

TEST_F(Dma, ListEndingAtItsFirstHeaderTakesOneCycle) {
    poke32(0x1000, 0x00FFFFFFu);
    start_walk(0x1000);
    dma_advance(1);
    EXPECT_FALSE(dma_gpu_linked_list_active());
    EXPECT_EQ(dma_read(madr(2)), 0x00FFFFFFu);
    EXPECT_TRUE(g_gpu.words.empty());
}

TEST_F(Dma, LoopingListStopsAtTheNodeLimit) {
    poke32(0x1000, 0x2000u);  // 0x1000 -> 0x2000 -> 0x1000 -> ...
    poke32(0x2000, 0x1000u);
    start_walk(0x1000);
    dma_advance(0x40000);
    EXPECT_TRUE(dma_gpu_linked_list_active());
    dma_advance(0x100);
    EXPECT_FALSE(dma_gpu_linked_list_active());
    DmaGpuOtStats st;
    dma_debug_get_gpu_ot_stats(&st);
    EXPECT_EQ(st.limit_stops, 1u);
    EXPECT_EQ(st.last_nodes, 0x40000u);
    EXPECT_EQ(dma_read(madr(2)), 0x1000u);  // where it stopped
    // A list pointing outside RAM reads folded RAM words.
    poke32(0x3000, 0x00E03000u);  // 0xE03000 mirrors 0x3000: a self loop
    start_walk(0x3000);
    dma_advance(0x100);
    EXPECT_TRUE(dma_gpu_linked_list_active());  // it loops through the mirror
}

TEST_F(Dma, DisabledChannelWaitsAndDpcrAloneStartsNothing) {
    dma_write(madr(2), 0x1000u);
    poke32(0x1000, 0x00FFFFFFu);
    dma_write(chcr(2), 0x01000401u);
    EXPECT_EQ(dma_read(chcr(2)), 0x01000401u);
    EXPECT_FALSE(dma_gpu_linked_list_active());
    enable(2);
    EXPECT_FALSE(dma_gpu_linked_list_active());
    EXPECT_EQ(dma_read(chcr(2)), 0x01000401u);
}

TEST_F(Dma, MdecInputMovesOneWordPerCycleIntoTheDecoder) {
    mdec_init();
    dma_write(kDicr, 0x00810000u);
    enable(0);
    poke32(0x6000, 0x40000000u);  // set the luma quantisation table: 16 words follow
    for (u32 i = 1; i <= 16; ++i) poke32(0x6000 + 4 * i, 0x01010101u * i);
    dma_write(madr(0), 0x6000u);
    dma_write(bcr(0), (1u << 16) | 17u);
    dma_write(chcr(0), 0x01000201u);
    EXPECT_EQ(dma_cycles_to_internal_event(), 1u);
    dma_advance(16);
    EXPECT_NE(dma_read(chcr(0)) & 0x01000000u, 0u);
    EXPECT_EQ(dma_read(madr(0)), 0x6040u);
    dma_advance(1);
    EXPECT_EQ(dma_read(chcr(0)) & 0x01000000u, 0u);
    EXPECT_EQ(i_stat & 8u, 8u);
    MdecDebugState st;
    mdec_debug_get_state(&st);
    EXPECT_EQ(st.command, 0x40000000u);
    EXPECT_EQ(st.busy, 0u);  // the table was taken whole
}

TEST_F(Dma, DicrFlagsMasterBitAndAcknowledge) {
    dma_write(kDicr, 0x00040000u);  // channel 2 enabled, master enable off
    enable(6);
    enable(2);
    dma_write(madr(2), 0x1000u);
    poke32(0x1000, 0x00FFFFFFu);
    dma_write(chcr(2), 0x01000401u);
    dma_advance(1);
    EXPECT_EQ(dma_read(kDicr) & 0xFF000000u, 0u);
    EXPECT_EQ(i_stat & 8u, 0u);

    dma_write(kDicr, 0x00C40000u);  // channels 2 and 6, master enable
    dma_write(madr(6), 0x100u);
    dma_write(bcr(6), 1);
    dma_write(chcr(6), 0x11000002u);
    EXPECT_EQ(dma_read(kDicr), 0xC0C40000u);
    EXPECT_EQ(i_stat & 8u, 8u);
    i_stat = 0;
    dma_write(madr(2), 0x1000u);
    dma_write(chcr(2), 0x01000401u);
    dma_advance(1);
    EXPECT_EQ(dma_read(kDicr), 0xC4C40000u);
    EXPECT_EQ(i_stat & 8u, 0u);  // the master flag was already up
    dma_write(kDicr, 0x04C40000u);  // acknowledge channel 2
    EXPECT_EQ(dma_read(kDicr), 0xC0C40000u);
    dma_write(kDicr, 0x40C40000u);  // acknowledge channel 6: no flag left
    EXPECT_EQ(dma_read(kDicr), 0x00C40000u);
    dma_write(kDicr, 0x00008000u);  // force bit raises at once
    EXPECT_EQ(i_stat & 8u, 8u);
    EXPECT_EQ(dma_read(kDicr) & 0x80000000u, 0x80000000u);
}

TEST_F(Dma, WritingStartBitZeroCancelsTheWalk) {
    build_list();
    start_walk(0x1000);
    dma_write(chcr(2), 0x00000401u);
    EXPECT_FALSE(dma_gpu_linked_list_active());
    dma_advance(100);
    EXPECT_TRUE(g_gpu.words.empty());
}

TEST_F(Dma, SnapshotRoundTripKeepsAWalkInFlightAndRejectsBadInput) {
    build_list();
    start_walk(0x1000);
    dma_advance(2);  // the first word went out
    std::vector<u8> snap(dma_snapshot_bytes());
    ASSERT_EQ(snap.size(), 253u);
    ASSERT_EQ(dma_snapshot_write(snap.data()), 1);
    dma_advance(100);
    EXPECT_EQ(g_gpu.words.size(), 3u);
    EXPECT_EQ(dma_snapshot_read(snap.data(), 252), 0);
    std::vector<u8> bad = snap;
    bad[147] = 4;  // walk step out of range
    EXPECT_EQ(dma_snapshot_read(bad.data(), 253), 0);
    EXPECT_FALSE(dma_gpu_linked_list_active());  // a rejected snapshot changed nothing
    ASSERT_EQ(dma_snapshot_read(snap.data(), 253), 1);
    EXPECT_TRUE(dma_gpu_linked_list_active());
    g_gpu.words.clear();
    dma_advance(100);
    EXPECT_EQ(g_gpu.words, (std::vector<u32>{0xAAAA0002u, 0xAAAA0003u}));
    std::vector<u8> again(253);
    ASSERT_EQ(dma_snapshot_write(again.data()), 1);
}

// Snapshot offsets of the records checked on load.
constexpr size_t kMdec0 = 92, kMdec1 = 110, kCd = 128, kWalk = 146, kDelayed = 190;

void put_le(std::vector<u8>& s, size_t off, u32 v) {
    for (int i = 0; i < 4; ++i) s[off + i] = static_cast<u8>(v >> (8 * i));
}

// Every count a section gives is checked against what its channel can hold; a
// damaged record refuses the whole section and leaves the controller as it was.
TEST_F(Dma, SnapshotRecordsAreBoundedByWhatTheChannelCanHold) {
    build_list();
    start_walk(0x1000);
    dma_advance(2);
    std::vector<u8> snap(dma_snapshot_bytes());
    ASSERT_EQ(dma_snapshot_write(snap.data()), 1);
    struct Case {
        const char* what;
        size_t off;
        u32 value;
        bool byte;
        int accepted;
    } cases[] = {
        {"walk node limit beyond the runaway bound", kWalk + 32, 0xFFFFFFFFu, false, 0},
        {"walk node limit of the bound", kWalk + 32, 0x40000u, false, 1},
        {"walk nodes past the limit", kWalk + 28, 0x40001u, false, 0},
        {"walk node words beyond a header's 255", kWalk + 16, 0x1000000u, false, 0},
        {"walk step 0 while active", kWalk + 1, 0, true, 0},
        {"walk countdown of hours", kWalk + 24, 0xFFFFFFF0u, false, 0},
        {"walk active flag not 0 or 1", kWalk, 7, true, 0},
        {"MDEC in: remaining beyond the block bound", kMdec0 + 6, 0xFFFFFFFFu, false, 0},
        {"MDEC out: active flag 2", kMdec1, 2, true, 0},
        {"CD-ROM: total beyond the block bound", kCd + 2, 0x80001u, false, 0},
        {"delayed completion: words beyond the block bound", kDelayed + 9 * 4 + 1, 0x80001u, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<u8> s = snap;
        if (c.byte)
            s[c.off] = static_cast<u8>(c.value);
        else
            put_le(s, c.off, c.value);
        // The record under test is live (an inactive record is cleared on load).
        if (c.off >= kDelayed) s[kDelayed + 9 * 4] = 1;  // pending
        if (c.off > kMdec0 && c.off < kMdec1) s[kMdec0] = 1;
        if (c.off > kCd && c.off < kWalk) s[kCd] = 1;
        dma_init();
        EXPECT_EQ(dma_snapshot_read(s.data(), 253), c.accepted) << c.what;
        EXPECT_EQ(dma_gpu_linked_list_active(), c.accepted) << c.what;  // refused: nothing changed
    }
}

// An accepted record still cannot run away: a list that loops on itself stops
// at the node limit within the one device step that reaches it, and MDEC and
// CD-ROM records with credits beyond their words move only their words.
TEST_F(Dma, DeviceStepAfterACraftedLoadStaysInBounds) {
    poke32(0x5000, 0x5000u);  // empty node pointing at itself
    start_walk(0x5000);
    dma_advance(3);
    ASSERT_TRUE(dma_gpu_linked_list_active());
    std::vector<u8> s(dma_snapshot_bytes());
    ASSERT_EQ(dma_snapshot_write(s.data()), 1);
    put_le(s, kWalk + 28, 0x3FFF0u);  // nodes: 16 short of the limit
    // MDEC out: 4 words left, a saturated credit; CD-ROM record starting
    // outside RAM with a saturated credit.
    s[kMdec1] = 1;
    s[kMdec1 + 1] = 1;
    put_le(s, kMdec1 + 2, 4);
    put_le(s, kMdec1 + 6, 4);
    put_le(s, kMdec1 + 10, 0xFFFFFFFFu);
    s[kCd] = 1;
    put_le(s, kCd + 2, 2);
    put_le(s, kCd + 6, 2);
    put_le(s, kCd + 10, 0xFFFFFFFFu);
    put_le(s, kCd + 14, 0xFFFFFFF0u);
    dma_init();
    ASSERT_EQ(dma_snapshot_read(s.data(), 253), 1);
    DmaDebugState d;
    dma_debug_get_state(&d);
    EXPECT_EQ(d.mdec_remaining[1], 4u);
    EXPECT_EQ(d.cdrom_remaining, 2u);
    EXPECT_LE(dma_cycles_to_irq(0x08), 1u);
    dma_advance(0x10000000u);
    EXPECT_FALSE(dma_gpu_linked_list_active());
    dma_debug_get_state(&d);
    EXPECT_EQ(d.walk_nodes, 0x40000u);
    EXPECT_EQ(dma_read(madr(2)), 0x5000u);  // stopped by the limit at the looping node
    DmaGpuOtStats st;
    dma_debug_get_gpu_ot_stats(&st);
    EXPECT_EQ(st.limit_stops, 1u);
}

TEST_F(Dma, HostCdromWriteChecksItsRange) {
    const u32 words[2] = {0x11111111u, 0x22222222u};
    EXPECT_EQ(dma_host_cdrom_write(0x80010000u, words, 8, 16), 1);
    EXPECT_EQ(peek32(0x10004), 0x22222222u);
    EXPECT_EQ(cd_dma_log_get_total(), 1u);
    s32 lba = 0;
    u32 start = 0, len = 0;
    EXPECT_EQ(cd_dma_log_get_entry(0, &lba, &start, &len), 0u);
    EXPECT_EQ(lba, 16);
    EXPECT_EQ(len, 8u);
    EXPECT_EQ(dma_host_cdrom_write(0x80010002u, words, 8, 16), 0);  // misaligned
    EXPECT_EQ(dma_host_cdrom_write(0x801FFFFCu, words, 8, 16), 0);  // leaves RAM
    EXPECT_EQ(dma_host_cdrom_write(0x80010000u, nullptr, 8, 16), 0);
    EXPECT_EQ(dma_host_cdrom_write(0x80010000u, nullptr, 0, 16), 1);
}

TEST_F(Dma, OversizedBlockTransferStopsTheProgram) {
    EXPECT_EXIT(
        {
            dma_write(kDpcr, 0x08000000u | (8u << 16));
            dma_write(madr(4), 0);
            dma_write(bcr(4), 0x00100010u);  // 16 blocks of 16: fine
            dma_write(chcr(4), 0x01000201u);
            dma_write(bcr(4), 0xFFFF0010u);  // 0xFFFF blocks of 16 words
            dma_write(chcr(4), 0x01000201u);
        },
        ::testing::ExitedWithCode(1), "DMA ch4 insane transfer length 0xFFFF0 words");
}

}  // namespace
