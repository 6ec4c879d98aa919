// The SPU-memory allocation table's initialisation on the harness.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Runs the guest routine at kInit with a record count and a table address, then reads back the
// three words at kCapacity, kTail and kTable and the first record, for accepted and refused counts
// alike.
constexpr u32 kInit = 0x80034678u, kCapacity = 0x80079D30u, kTail = 0x80079D34u, kTable = 0x80079D38u;

class SpuAllocTable : public SoundMachine {};

TEST_F(SpuAllocTable, Initialisation) {
    struct Case {
        s32 n;
        u32 table, shift, v0;
        bool made;
        u32 size;
    };
    // The size is (0x10000 << shift) - 0x1010: shift 3 gives 0x80000 - 0x1010 = 0x7EFF0, shift 0
    // gives 0xEFF0. Counts are signed, so 0x80000000 is refused like 0 and -1.
    const Case cases[] = {
        {128, 0x8008B498u, 3, 128, true, 0x7EFF0u}, {32, 0x8009D8F0u, 3, 32, true, 0x7EFF0u},
        {1, 0x80100000u, 0, 1, true, 0xEFF0u},      {0, 0x8008B498u, 3, 0, false, 0},
        {-1, 0x8008B498u, 3, 0, false, 0},          {(s32)0x80000000u, 0x8008B498u, 3, 0, false, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh({kAllocInitFn});
            poke32(0x80079CF8u, c.shift);
            // These words start at values no accepted case stores, so a refused call shows that it
            // left them alone.
            poke32(kCapacity, 7);
            poke32(kTail, 5);
            poke32(kTable, 0x80120000u);
            for (u32 a = c.table; a < c.table + 24; a += 4) poke32(a, 0xA5A5A5A5u);
        };
        auto go = [&] { run(kInit, {(u32)c.n, c.table}); };
        setup();
        go();
        SCOPED_TRACE(c.n);
        EXPECT_EQ(v0(), c.v0);
        EXPECT_EQ(ram32(kTable), c.made ? c.table : 0x80120000u);
        EXPECT_EQ(ram32(kTail), c.made ? 0u : 5u);
        EXPECT_EQ(ram32(kCapacity), c.made ? (u32)c.n : 7u);
        EXPECT_EQ(ram32(c.table), c.made ? 0x40001010u : 0xA5A5A5A5u);
        EXPECT_EQ(ram32(c.table + 4), c.made ? c.size : 0xA5A5A5A5u);
        EXPECT_EQ(ram32(c.table + 8), 0xA5A5A5A5u) << "only record 0 is written";
        every_block_end("table", setup, go, [&] { return state_text(0x80079D30u, 0x80079D3Cu) + state_text(c.table, c.table + 16); });
    }
}

}  // namespace
}  // namespace game_test
