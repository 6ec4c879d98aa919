// DMA controller: ordering-table clear, block transfers and the linked-list
// walk into recording GPU and SPU doubles, DICR interrupts, bounds on bad
// lists and the snapshot.
#include <vector>

#include "devices/cdrom/cdrom_debug.h"
#include "irq_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/gte/mdec.h"
#include "runtime/memory/memory.h"

using namespace irq_test;

// A CD-ROM drive for channel 3: one sector of words 0x100 + i, its setloc LBA
// and the debug snapshot the DMA history reads.
struct FakeDrive {
    u32 words = 0, pos = 0;
    int lba = -1;
} g_drive;
int cdrom_dma_ready() { return g_drive.pos < g_drive.words; }
uint32_t cdrom_dma_read() { return g_drive.pos < g_drive.words ? 0x100u + g_drive.pos++ : 0u; }
unsigned cdrom_dma_sector_word_count() { return g_drive.words; }
int cdrom_get_setloc_lba() { return g_drive.lba; }
void cdrom_debug_snapshot(CdromDebugState* s) {
    *s = CdromDebugState{};
    s->sector_size = (int32_t)(4 * g_drive.words);
    s->sector_pos = (int32_t)(4 * g_drive.pos);
    s->sector_avail = g_drive.pos < g_drive.words;
    s->last_lba = g_drive.lba;
    s->mode = 0x80;
}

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

// Channel 1 takes the decoder's output into RAM at 14 cycles a word.
TEST_F(Dma, MdecOutputMovesOneWordPer14Cycles) {
    mdec_init();
    mdec_write(0x1F801824u, 0x80000000u);
    // A monochrome 8-bit decode of one block: 64 bytes = 16 words out.
    mdec_write(0x1F801820u, 0x28000001u);
    mdec_write(0x1F801820u, 0x0400u | 10u | (0xFE00u << 16));
    ASSERT_TRUE(mdec_dma_read_ready());
    dma_write(kDicr, 0x00820000u);
    enable(1);
    dma_write(madr(1), 0x7000u);
    dma_write(bcr(1), (1u << 16) | 16u);
    dma_write(chcr(1), 0x01000200u);
    EXPECT_EQ(dma_cycles_to_internal_event(), 14u);
    dma_advance(13);
    EXPECT_EQ(dma_read(madr(1)), 0x7000u);  // not one word's cost yet
    dma_advance(14 * 15 - 13);
    EXPECT_EQ(dma_read(madr(1)), 0x703Cu);  // 15 words
    EXPECT_NE(dma_read(chcr(1)) & 0x01000000u, 0u);
    dma_advance(14);
    EXPECT_EQ(dma_read(madr(1)), 0x7040u);
    EXPECT_EQ(dma_read(chcr(1)) & 0x01000000u, 0u);
    EXPECT_EQ(i_stat & 8u, 8u);
    EXPECT_NE(peek32(0x7000), 0u);
    EXPECT_EQ(peek32(0x7000), peek32(0x703C));  // a flat block
    EXPECT_FALSE(mdec_dma_read_ready());
}

// Channel 3 moves the drive's words one per cycle, logs the loaded range under
// the setloc LBA and keeps a history record of each transfer; a cancel closes
// the record as not completed.
TEST_F(Dma, CdromTransferMovesSectorWordsAndKeepsItsHistory) {
    g_drive = FakeDrive{};
    g_drive.words = 40;
    g_drive.lba = 1234;
    dma_write(kDicr, 0x00880000u);
    enable(3);
    dma_write(madr(3), 0x9000u);
    dma_write(bcr(3), 0);  // the sector's own word count
    dma_write(chcr(3), 0x11000000u);
    EXPECT_TRUE(dma_cdrom_transfer_active());
    dma_advance(10);
    EXPECT_EQ(dma_read(madr(3)), 0x9028u);
    EXPECT_EQ(peek32(0x9000), 0x100u);
    dma_advance(100);
    EXPECT_EQ(dma_read(madr(3)), 0x90A0u);
    EXPECT_EQ(peek32(0x909C), 0x100u + 39);
    EXPECT_EQ(dma_read(chcr(3)) & 0x01000000u, 0u);
    EXPECT_EQ(i_stat & 8u, 8u);
    EXPECT_EQ(cd_dma_log_get_total(), 1u);
    s32 lba = 0;
    u32 start = 0, len = 0;
    cd_dma_log_get_entry(0, &lba, &start, &len);
    EXPECT_EQ(lba, 1234);
    EXPECT_EQ(start, 0x9000u);
    EXPECT_EQ(len, 160u);

    const DmaCdromHistoryRecord* ring = nullptr;
    ASSERT_EQ(dma_debug_get_cdrom_history(&ring), 1u);
    const DmaCdromHistoryRecord& r = ring[0];
    EXPECT_EQ(r.requested_words, 40u);
    EXPECT_EQ(r.moved_words, 40u);
    EXPECT_EQ(r.start_addr, 0x9000u);
    EXPECT_EQ(r.final_addr, 0x90A0u);
    EXPECT_EQ(r.completed, 1u);
    EXPECT_EQ(r.first_count, 16u);
    EXPECT_EQ(r.last_count, 16u);
    EXPECT_EQ(r.first_words[0], 0x100u);
    EXPECT_EQ(r.first_words[15], 0x10Fu);
    EXPECT_EQ(r.last_words[0], 0x100u + 24);
    EXPECT_EQ(r.last_words[15], 0x100u + 39);
    EXPECT_EQ(r.lba, 1234u);
    EXPECT_EQ(r.sector_size, 160u);
    EXPECT_EQ(r.sector_read_pos_start, 0u);
    EXPECT_EQ(r.sector_read_pos_end, 160u);
    EXPECT_EQ(r.sector_available_start, 1u);
    EXPECT_EQ(r.sector_available_end, 0u);
    EXPECT_EQ(r.mode, 0x80u);

    // A second transfer cancelled after 5 words.
    g_drive.pos = 0;
    dma_write(madr(3), 0xA000u);
    dma_write(bcr(3), 20);
    dma_write(chcr(3), 0x11000000u);
    dma_advance(5);
    dma_write(chcr(3), 0x00000000u);
    EXPECT_FALSE(dma_cdrom_transfer_active());
    ASSERT_EQ(dma_debug_get_cdrom_history(&ring), 2u);
    EXPECT_EQ(ring[1].requested_words, 20u);
    EXPECT_EQ(ring[1].moved_words, 5u);
    EXPECT_EQ(ring[1].completed, 0u);
    EXPECT_EQ(ring[1].last_count, 5u);
    EXPECT_EQ(ring[1].last_words[4], 0x104u);
    dma_debug_clear_cdrom_history();
    EXPECT_EQ(dma_debug_get_cdrom_history(nullptr), 0u);
    g_drive = FakeDrive{};
}

// Channel 5 (parallel port) moves its words at once (reads from RAM, zeros
// into RAM) and completes without delay.
TEST_F(Dma, ParallelPortTransferCompletesAtOnce) {
    dma_write(kDicr, 0x00A00000u);
    enable(5);
    poke32(0xB000, 0x12345678u);
    poke32(0xB004, 0x9ABCDEF0u);
    dma_write(madr(5), 0xB000u);
    dma_write(bcr(5), 2);
    dma_write(chcr(5), 0x11000000u);  // to RAM: zeros
    EXPECT_EQ(peek32(0xB000), 0u);
    EXPECT_EQ(peek32(0xB004), 0u);
    EXPECT_EQ(dma_read(madr(5)), 0xB008u);
    EXPECT_EQ(dma_read(chcr(5)) & 0x01000000u, 0u);
    EXPECT_EQ(i_stat & 8u, 8u);
    poke32(0xB008, 0x55u);
    dma_write(bcr(5), 1);
    dma_write(chcr(5), 0x11000001u);  // from RAM: read, nothing changes
    EXPECT_EQ(peek32(0xB008), 0x55u);
    EXPECT_EQ(dma_read(madr(5)), 0xB00Cu);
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
