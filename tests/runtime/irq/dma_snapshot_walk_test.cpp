// DMA snapshot: the running linked-list walk's empty-node count is checked on
// load against the nodes walked (it starts at -1 and grows by at most one per
// node), so a crafted section can neither hand the GPU a rank the walk never
// reached nor overflow the count in the steps that follow.
#include <climits>
#include <vector>

#include "irq_test_env.h"
#include "runtime/irq/dma.h"

using namespace irq_test;

namespace {

constexpr u32 kDpcr = 0x1F8010F0u, kMadr2 = 0x1F8010A0u, kChcr2 = 0x1F8010A8u;
constexpr size_t kWalk = 146, kNodes = kWalk + 28, kEmpty = kWalk + 40;

void put_le(std::vector<u8>& s, size_t off, u32 v) {
    for (int i = 0; i < 4; ++i) s[off + i] = static_cast<u8>(v >> (8 * i));
}

class DmaSnapshotWalk : public IrqTest {};

TEST_F(DmaSnapshotWalk, EmptyNodeCountMustLieBetweenMinusOneAndTheNodesWalked) {
    // Empty nodes that loop on themselves: the walk is running, three nodes in.
    poke32(0x5000, 0x5000u);
    dma_write(kDpcr, dma_read(kDpcr) | 0x800u);
    dma_write(kMadr2, 0x5000u);
    dma_write(kChcr2, 0x01000401u);
    dma_advance(3);
    ASSERT_TRUE(dma_gpu_linked_list_active());
    std::vector<u8> snap(dma_snapshot_bytes());
    ASSERT_EQ(dma_snapshot_write(snap.data()), 1);
    put_le(snap, kNodes, 10);
    struct Case {
        const char* what;
        s32 empty;
        int accepted;
    } cases[] = {
        {"no empty node yet", -1, 1},
        {"every node but the first empty", 9, 1},
        {"as many empty nodes as nodes", 10, 0},
        {"below the start value", -2, 0},
        {"the largest count", INT_MAX, 0},
        {"the smallest count", INT_MIN, 0},
    };
    for (const Case& c : cases) {
        std::vector<u8> s = snap;
        put_le(s, kEmpty, static_cast<u32>(c.empty));
        dma_init();
        EXPECT_EQ(dma_snapshot_read(s.data(), static_cast<u32>(s.size())), c.accepted) << c.what;
        EXPECT_EQ(dma_gpu_linked_list_active(), c.accepted != 0) << c.what;
        if (!c.accepted) continue;
        // An accepted walk runs on to its node limit without the count leaving its range.
        dma_advance(0x10000000u);
        EXPECT_FALSE(dma_gpu_linked_list_active()) << c.what;
    }
}

}  // namespace
