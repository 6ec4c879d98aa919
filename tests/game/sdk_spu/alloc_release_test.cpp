// SPU-memory release and table compaction on the harness.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Releases blocks in a hand-built table, or runs the compaction directly, and checks the surviving
// records and the tail index. Compaction is seen mainly through release, which performs it even
// when the given address matches no block. The tests also place markers or lookalike records
// outside the table, to prove that the walks stay within it.
constexpr u32 kRelease = 0x80034CA8u, kCompact = 0x800349A8u;
constexpr u32 kCapacity = 0x80079D30u, kTail = 0x80079D34u, kTable = 0x80079D38u;
// kVacant is the word of a record that holds no block.
constexpr u32 kBase = 0x8008B498u, kVacant = 0x2FFFFFFFu;

// Bit 31 of w marks a free block and bit 30 the tail; the rest is the byte address, and size is in
// bytes.
struct Rec {
    u32 w, size;
};

class SpuAllocRelease : public SoundMachine {
protected:
    // The table at kBase with its records, tail index and capacity; the words
    // after the given records hold a marker.
    void table(const std::vector<Rec>& recs, s32 t, s32 n) {
        fresh();
        // Fills room for 20 records before the real ones are laid over it, so a write behind the
        // last record destroys a marker.
        for (u32 i = 0; i < 40; ++i) poke32(kBase + 4 * i, 0xA5A5A5A5u);
        for (size_t i = 0; i < recs.size(); ++i) {
            poke32(kBase + 8 * (u32)i, recs[i].w);
            poke32(kBase + 8 * (u32)i + 4, recs[i].size);
        }
        poke32(kTable, kBase);
        poke32(kTail, (u32)t);
        poke32(kCapacity, (u32)n);
    }
    std::vector<Rec> live() const {
        std::vector<Rec> out;
        // The tail index comes from guest memory, so the bound of 20 keeps a wrong value from
        // running past the marked area.
        for (u32 i = 0; i <= ram32(kTail) && i < 20; ++i) out.push_back({ram32(kBase + 8 * i), ram32(kBase + 8 * i + 4)});
        return out;
    }
    std::string text() const { return state_text(kCapacity, kTable + 4) + state_text(kBase, kBase + 160); }
};

std::string show(const std::vector<Rec>& r) {
    std::ostringstream s;
    s << std::hex;
    for (const Rec& x : r) s << "{" << x.w << "," << x.size << "} ";
    return s.str();
}

TEST_F(SpuAllocRelease, ReleaseAndCompaction) {
    struct Case {
        const char* name;
        std::vector<Rec> before;
        s32 t, n;
        u32 address;
        std::vector<Rec> after;  // records 0..t after the call
    };
    // Free blocks merge when one ends where the next begins: 0x100 + 0x200 + 0x100 = 0x400 in the
    // second case, whereas 0x1010 + 0x80 = 0x1090 does not reach 0x1110. A free block that touches
    // the tail is absorbed by it, 0x1000 + 0x7DFF0 = 0x7EFF0. The address must equal a used
    // record's word, so flagged words match nothing. The case with address 0x1234 and a size 0
    // record shows compaction without a release. With capacity 1, record 1 lies outside the
    // search.
    const Case cases[] = {
        {"one block folds back into the tail", {{0x1010, 0x1000}, {0x40002010, 0x7DFF0}}, 1, 128, 0x1010,
         {{0x40001010, 0x7EFF0}}},
        {"touching free neighbours merge, the tail moves down",
         {{0x80001010, 0x100}, {0x1110, 0x200}, {0x80001310, 0x100}, {0x1410, 0x100}, {0x40001510, 0x7EAF0}}, 4, 128,
         0x1110, {{0x80001010, 0x400}, {0x1410, 0x100}, {0x40001510, 0x7EAF0}}},
        {"free neighbours in the table apart in memory stay apart",
         {{0x80001010, 0x80}, {0x1110, 0x100}, {0x1210, 0x100}, {0x40001310, 0x7ECF0}}, 3, 128, 0x1110,
         {{0x80001010, 0x80}, {0x80001110, 0x100}, {0x1210, 0x100}, {0x40001310, 0x7ECF0}}},
        {"an address that starts no block releases nothing",
         {{0x1010, 0x100}, {0x1118, 0x100}, {0x40001218, 0x7EDE8}}, 2, 128, 0x1110,
         {{0x1010, 0x100}, {0x1118, 0x100}, {0x40001218, 0x7EDE8}}},
        {"a free block is not released again",
         {{0x80001010, 0x100}, {0x1110, 0x100}, {0x40001210, 0x7EDF0}}, 2, 128, 0x80001010,
         {{0x80001010, 0x100}, {0x1110, 0x100}, {0x40001210, 0x7EDF0}}},
        {"the tail's own word releases nothing", {{0x1010, 0x100}, {0x40001110, 0x7EEF0}}, 1, 128, 0x40001110,
         {{0x1010, 0x100}, {0x40001110, 0x7EEF0}}},
        {"a tail of size 0 stays the tail", {{0x1010, 0x7EFF0}, {0x40080000, 0}}, 1, 128, 0x1234,
         {{0x1010, 0x7EFF0}, {0x40080000, 0}}},
        {"releasing below a tail of size 0 folds into it", {{0x1010, 0x7EFF0}, {0x40080000, 0}}, 1, 128, 0x1010,
         {{0x40001010, 0x7EFF0}}},
        {"a record of size 0 below the tail is dropped",
         {{0x1010, 0x100}, {0x1110, 0}, {0x1110, 0x100}, {0x40001210, 0x7EDF0}}, 3, 128, 0x1234,
         {{0x1010, 0x100}, {0x1110, 0x100}, {0x40001210, 0x7EDF0}}},
        {"the walk ends after the capacity", {{0x1010, 0x100}, {0x1110, 0x100}, {0x40001210, 0x7EDF0}}, 2, 1, 0x1110,
         {{0x1010, 0x100}, {0x1110, 0x100}, {0x40001210, 0x7EDF0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto setup = [&] { table(c.before, c.t, c.n); };
        auto go = [&] { run(kRelease, {c.address}); };
        setup();
        go();
        EXPECT_EQ(show(live()), show(c.after));
        // The tail is the last surviving record, so its index drops by one for each record merged
        // or dropped.
        EXPECT_EQ(ram32(kTail), (u32)c.after.size() - 1);
        EXPECT_EQ(ram32(kCapacity), (u32)c.n);
        EXPECT_EQ(ram32(kTable), kBase);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "sp restored";
        // The first word behind the original records still holds its marker.
        EXPECT_EQ(ram32(kBase + 8 * (u32)c.before.size()), 0xA5A5A5A5u) << "nothing written past the records";
        every_block_end(c.name, setup, go, [&] { return text(); });
    }
}

TEST_F(SpuAllocRelease, ReleasingTwiceChangesNothingMore) {
    table({{0x1010, 0x100}, {0x1110, 0x100}, {0x40001210, 0x7EDF0}}, 2, 128);
    // The neighbour at 0x1110 is in use, so nothing merges and the record stays in place as
    // 0x80001010. The second release looks for 0x1010 and finds no used block with that word.
    run(kRelease, {0x1010});
    EXPECT_EQ(show(live()), show({{0x80001010, 0x100}, {0x1110, 0x100}, {0x40001210, 0x7EDF0}}));
    const std::string once = text();
    run(kRelease, {0x1010});
    EXPECT_EQ(text().substr(text().find(" mem=")), once.substr(once.find(" mem=")));
}

// Before the first initialisation (no table), release and compaction write
// nothing, whatever the other globals say.
TEST_F(SpuAllocRelease, NoTableWritesNothing) {
    struct Case {
        u32 fn, capacity, tail;
    };
    // Both entries are tried with zero and nonzero globals, as the null table address alone has to
    // stop them.
    const Case cases[] = {{kRelease, 0, 0}, {kRelease, 4, 0}, {kCompact, 0, 0}, {kCompact, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        fresh();
        poke32(kCapacity, c.capacity);
        poke32(kTail, c.tail);
        poke32(kTable, 0);
        // Makes address 0 look like a table of free records, the first at address 0 with size
        // 0x10, so a walk through the null address would have something to merge or rewrite.
        for (u32 a = 0; a < 0x40; a += 4) poke32(a, a == 4 ? 0x10u : 0x80000000u + a);
        run(c.fn, {0x1010});
        EXPECT_EQ(ram32(kCapacity), c.capacity);
        EXPECT_EQ(ram32(kTail), c.tail);
        EXPECT_EQ(ram32(kTable), 0u);
        for (u32 a = 0; a < 0x40; a += 4) EXPECT_EQ(ram32(a), a == 4 ? 0x10u : 0x80000000u + a) << a;
    }
}

// A table without a tail record (vacant records up to the tail index): the
// walk over vacant records stops after capacity + 1 records and leaves the
// memory behind the table alone, even where it looks like a touching block.
TEST_F(SpuAllocRelease, VacantWalkStaysInsideTheTable) {
    // With capacity 2 the table is records 0 to 2. The fourth lies behind it and touches record 0,
    // as 0x1010 + 0x100 = 0x1110, so a walk that ran on over the vacant records would merge it.
    table({{0x80001010, 0x100}, {kVacant, 0}, {kVacant, 0}, {0x80001110, 0x100}}, 2, 2);
    run(kCompact, {});
    EXPECT_EQ(ram32(kBase + 24), 0x80001110u) << "the word after capacity + 1 records is not a record";
    EXPECT_EQ(ram32(kBase + 28), 0x100u);
    // A merge with the block behind the table would have made this 0x200.
    EXPECT_EQ(ram32(kBase + 4), 0x100u) << "record 0 keeps its size";
}

}  // namespace
}  // namespace game_test
