// Mod memory arenas, snapshots and render-pass stores.
#include <vector>

#include "memory_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mod_arenas.h"

namespace memory_test {
namespace {

class ArenasTest : public MemoryTest {};

TEST_F(ArenasTest, Allocation) {
    EXPECT_EQ(psx_mod_memory_alloc(16, 0), 0x9F000000u);
    // The first 16 bytes end on a 16-byte boundary, so no padding is added and the fill mark is 16
    // + 4 = 0x14.
    EXPECT_EQ(psx_mod_memory_alloc(4, 16), 0x9F000010u);
    EXPECT_EQ(mod_memory_used, 0x14u);
    const struct {
        // An alignment that is no power of two, one that is but is too large, an empty request,
        // and a length refused with 0x14 bytes in use. Refusal is address 0.
        u32 len, align;
    } refused[] = {{1, 3}, {1, 8192}, {0, 4}, {0x100000, 0}};
    for (const auto& r : refused) EXPECT_EQ(psx_mod_memory_alloc(r.len, r.align), 0u) << r.len << " " << r.align;
    // One request takes the whole arena, so a single further byte is refused.
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(0x800000, 0), 0x80800000u);
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(1, 0), 0u);
    EXPECT_EQ(psx_mod_gpu_dma_memory_alloc(0, 0), 0u);
}

TEST_F(ArenasTest, AllocationZeroesTheBytes) {
    // Dirties the arena behind the allocator's back, so the zero read below must come from the
    // allocation.
    mod_memory[0] = 0xAA;
    EXPECT_EQ(psx_mod_memory_alloc(4, 0), 0x9F000000u);
    EXPECT_EQ(mod_memory[0], 0u);
}

TEST_F(ArenasTest, ContainmentAndLinkedListPointers) {
    ASSERT_EQ(psx_mod_gpu_dma_memory_alloc(64, 0), 0x80800000u);
    EXPECT_EQ(psx_mod_gpu_dma_memory_contains(0x80800000, 64), 1);
    // The 64 bytes end at 0x80800040. From offset 4 there are 60 left, so 61 runs one byte over.
    EXPECT_EQ(psx_mod_gpu_dma_memory_contains(0x80800004, 61), 0);
    EXPECT_EQ(psx_mod_gpu_dma_memory_contains(0x80800000, 0), 0);
    EXPECT_EQ(psx_mod_gpu_dma_memory_contains(0x80000000, 4), 0);
    // 0x3C is the last whole word of the 64 bytes and stays an arena address; 0x40 is the first
    // one past the fill mark.
    EXPECT_EQ(psx_mod_gpu_dma_resolve_address(0x80003C), 0x80003Cu);
    EXPECT_EQ(psx_mod_gpu_dma_resolve_address(0x800040), 0x000040u);  // a RAM word with 2 MB
    EXPECT_EQ(psx_gpu_packet_key(0x8080003C), 0x80003Cu);
    EXPECT_EQ(psx_gpu_packet_key(0x80001234), 0x001234u);
}

TEST_F(ArenasTest, PointerIntoAnArenaWithLessThanAWordUsedIsARamWord) {
    // With 2 used bytes no word of the arena is visible: the pointer names RAM.
    ASSERT_EQ(psx_mod_gpu_dma_memory_alloc(2, 0), 0x80800000u);
    EXPECT_EQ(psx_mod_gpu_dma_resolve_address(0x800000), 0x000000u);
    // The fallback holds far into the arena's range too: the pointer loses its 0x800000 and keeps
    // the offset 0xFFFC.
    EXPECT_EQ(psx_mod_gpu_dma_resolve_address(0x80FFFC), 0x00FFFCu);
    EXPECT_EQ(psx_gpu_packet_key(0x80800000), 0x000000u);
}

TEST_F(ArenasTest, SnapshotRoundTripAndValidation) {
    EXPECT_EQ(psx_mod_memory_snapshot_bytes(), 0u);
    EXPECT_EQ(psx_mod_memory_layout_cookie(), 0u);
    u32 m = psx_mod_memory_alloc(8, 0), g = psx_mod_gpu_dma_memory_alloc(4, 0);
    psx_write_word(m, 0x01020304);
    psx_write_word(g, 0xA0B0C0D0);
    // A 16-byte header, then the used bytes of both arenas, 28 in all. With nothing allocated, the
    // size and the cookie are both 0.
    ASSERT_EQ(psx_mod_memory_snapshot_bytes(), 16u + 8 + 4);
    EXPECT_EQ(psx_mod_memory_layout_cookie(), (8u * 16777619u) ^ 4u ^ 0x4D4F4402u);
    std::vector<u8> snap(28);
    EXPECT_EQ(psx_mod_memory_snapshot_write(snap.data()), 28u);
    EXPECT_EQ(snap[0], 1u);
    EXPECT_EQ(snap[6], 0x80u);  // 0x00800000 little-endian
    // Clears both words so that the values read back can only come from the snapshot.
    psx_write_word(m, 0);
    psx_write_word(g, 0);
    ASSERT_EQ(psx_mod_memory_snapshot_read(snap.data(), 28), 1);
    EXPECT_EQ(psx_read_word(m), 0x01020304u);
    EXPECT_EQ(psx_read_word(g), 0xA0B0C0D0u);

    // One byte short of the 28 that the header and fill marks call for.
    EXPECT_EQ(psx_mod_memory_snapshot_validate(snap.data(), 27), 0);
    EXPECT_EQ(psx_mod_memory_snapshot_validate(nullptr, 28), 0);
    std::vector<u8> bad = snap;
    bad[0] = 2;
    EXPECT_EQ(psx_mod_memory_snapshot_read(bad.data(), 28), 0);
    bad = snap;
    bad[8] = 9;  // another mod-arena fill mark
    EXPECT_EQ(psx_mod_memory_snapshot_validate(bad.data(), 28), 0);
    // The mod arena's mark goes from 8 to 12 while the snapshot still says 8, so bytes that loaded
    // a moment ago are refused.
    psx_mod_memory_alloc(4, 0);  // the layout changed: the old snapshot no longer loads
    EXPECT_EQ(psx_mod_memory_snapshot_read(snap.data(), 28), 0);
}

TEST_F(ArenasTest, RenderPassStoresAreJournaledAndRolledBack) {
    u32 g = psx_mod_gpu_dma_memory_alloc(0x2000, 0);
    // These stores come before the freeze, so they are the contents that the rollback must bring
    // back.
    psx_write_word(g, 0x11111111);
    psx_write_word(g + 0x1000, 0x22222222);
    const u64 hash_before = render_pass_mod_arenas_hash();
    // The page count runs on across passes, so the test compares its growth and not its value.
    const u64 pages = g_render_pass_mod_pages;
    PsxCycleFreezeRecord rec;
    ASSERT_EQ(psx_cycle_freeze_begin(&rec, 0, nullptr), 1);
    psx_write_word(g, 0x33333333);
    psx_write_word(g + 4, 0x44444444);  // same page: journaled once
    // The low byte lands at 0xFFF and the high byte at 0x1000, making the second page's first word
    // 0x22222255. Each page is journaled once, so three stores add 2.
    psx_write_half(g + 0xFFF, 0x5555);  // straddles into the second page
    EXPECT_EQ(psx_read_word(g), 0x33333333u);
    EXPECT_EQ(g_render_pass_mod_pages, pages + 2);
    u64 dropped = g_render_pass_dropped_writes[5];
    psx_write_word(0x80000100, 1);  // RAM goes to the sandbox (the stand-in refuses it)
    EXPECT_EQ(g_render_pass_dropped_writes[5], dropped + 1);
    EXPECT_EQ(psx_read_word(0x80000100), 0u);
    EXPECT_NE(render_pass_mod_arenas_hash(), hash_before);
    // Rolled back while the freeze still holds, then the freeze ends; the reads below see the
    // arena as it was before the pass.
    render_pass_mod_arenas_rollback();
    psx_cycle_freeze_end(&rec);
    EXPECT_EQ(psx_read_word(g), 0x11111111u);
    // This word was never stored before the freeze, so it returns to the allocation's zero.
    EXPECT_EQ(psx_read_word(g + 4), 0u);
    EXPECT_EQ(psx_read_word(g + 0x1000), 0x22222222u);
    EXPECT_EQ(render_pass_mod_arenas_hash(), hash_before);
}

}  // namespace
}  // namespace memory_test
