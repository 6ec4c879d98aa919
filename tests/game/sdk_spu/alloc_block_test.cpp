// SPU-memory allocation on the harness.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Drives the allocator on a hand-built block table and compares the returned address and the
// records left behind. A test lays out records and globals with table(), runs an entry and reads
// the records back with live(), up to the tail index the routine itself stored. Record order
// matters, since blocks are listed by rising address with the unallocated rest in the tail record.
constexpr u32 kAlloc = 0x800346D8u, kAllocSecond = 0x800346D0u;
constexpr u32 kCapacity = 0x80079D30u, kTail = 0x80079D34u, kTable = 0x80079D38u;
// kReserved is a flag; kWorkStart holds the start of the reserved area in 8-byte units, so 0xE000
// stands for byte address 0x70000.
constexpr u32 kReserved = 0x80079C68u, kWorkStart = 0x80079C6Cu, kUnitMask = 0x80079D00u;
constexpr u32 kBase = 0x8008B498u;

// In w, bit 31 marks a free block and bit 30 the tail; the low bits are the byte address. The size
// is in bytes.
struct Rec {
    u32 w, size;
};

// Rec has no comparison operator, so record lists are compared as text, which also makes a
// mismatch readable.
std::string show(const std::vector<Rec>& r) {
    std::ostringstream s;
    s << std::hex;
    for (const Rec& x : r) s << "{" << x.w << "," << x.size << "} ";
    return s.str();
}

class SpuAllocBlock : public SoundMachine {
protected:
    void table(const std::vector<Rec>& recs, s32 t, s32 n, u32 reserved_from) {
        fresh();
        poke32(kUnitMask, 7);
        // 40 words are room for 20 records, the same 160 bytes that the state text covers and the
        // limit that live() stops at.
        for (u32 i = 0; i < 40; ++i) poke32(kBase + 4 * i, 0xA5A5A5A5u);
        for (size_t i = 0; i < recs.size(); ++i) {
            poke32(kBase + 8 * (u32)i, recs[i].w);
            poke32(kBase + 8 * (u32)i + 4, recs[i].size);
        }
        // No records means no table: the address word is null, as before the first initialisation.
        poke32(kTable, recs.empty() ? 0 : kBase);
        poke32(kTail, (u32)t);
        poke32(kCapacity, (u32)n);
        poke32(kReserved, reserved_from != 0);
        poke32(kWorkStart, reserved_from);
    }
    std::vector<Rec> live() const {
        std::vector<Rec> out;
        for (u32 i = 0; i <= ram32(kTail) && i < 20; ++i) out.push_back({ram32(kBase + 8 * i), ram32(kBase + 8 * i + 4)});
        return out;
    }
};

// The blocks run without gaps up to the end of the 512 KB of SPU RAM: 0x1010 + 0x7EFF0 = 0x80000.
// The two tables below end there as well.
const std::vector<Rec> kFresh = {{0x40001010, 0x7EFF0}};
const std::vector<Rec> kABC = {{0x1010, 0x100}, {0x80001110, 0x200}, {0x1310, 0x100}, {0x40001410, 0x7EBF0}};
const std::vector<Rec> kHigh = {{0x1010, 0x5EFF0}, {0x40060000, 0x20000}};

TEST_F(SpuAllocBlock, Allocation) {
    struct Case {
        const char* name;
        std::vector<Rec> before;
        s32 t, n;
        u32 reserved_from, request, v0;
        std::vector<Rec> after;  // records 0..t
    };
    // Sizes round up to 8 bytes: (0x1001 + 7) & ~7 = 0x1008, while 0xFFFFFFF9 + 7 wraps to 0 and
    // is refused like a request of 0. Splitting 0x200 for 0x80 leaves a free 0x180 at 0x1190 and
    // needs one more record, which a tail index already at the capacity rules out. With the
    // reserved area at 0x70000, the tail at 0x60000 offers 0x10000 bytes, so 0x10008 fails.
    const Case cases[] = {
        {"fresh table", kFresh, 0, 128, 0, 0x1000, 0x1010, {{0x1010, 0x1000}, {0x40002010, 0x7DFF0}}},
        {"1 byte is one unit", kFresh, 0, 128, 0, 1, 0x1010, {{0x1010, 8}, {0x40001018, 0x7EFE8}}},
        {"0x1001 rounds up", kFresh, 0, 128, 0, 0x1001, 0x1010, {{0x1010, 0x1008}, {0x40002018, 0x7DFE8}}},
        {"a larger free block is split", kABC, 3, 128, 0, 0x80, 0x1110,
         {{0x1010, 0x100}, {0x1110, 0x80}, {0x80001190, 0x180}, {0x1310, 0x100}, {0x40001410, 0x7EBF0}}},
        {"a free block of the size is reused whole", kABC, 3, 128, 0, 0x200, 0x1110,
         {{0x1010, 0x100}, {0x1110, 0x200}, {0x1310, 0x100}, {0x40001410, 0x7EBF0}}},
        {"no room to split: the block is handed out whole", kABC, 3, 3, 0, 0x80, 0x1110,
         {{0x1010, 0x100}, {0x1110, 0x80}, {0x1310, 0x100}, {0x40001410, 0x7EBF0}}},
        {"the tail at the capacity and no free block large enough", kABC, 3, 3, 0, 0x300, 0xFFFFFFFFu, kABC},
        {"the tail less the reserved area fits", kHigh, 1, 128, 0xE000, 0x10000, 0x60000,
         {{0x1010, 0x5EFF0}, {0x60000, 0x10000}, {0x40070000, 0x10000}}},
        {"the tail less the reserved area is too small", kHigh, 1, 128, 0xE000, 0x10008, 0xFFFFFFFFu, kHigh},
        {"a request of 0", kFresh, 0, 128, 0, 0, 0xFFFFFFFFu, kFresh},
        {"a request the rounding wraps to 0", kABC, 3, 128, 0, 0xFFFFFFF9u, 0xFFFFFFFFu, kABC},
        {"a tail above the reserved area's start", {{0x1010, 0x76FF0}, {0x40078000, 0x8000}}, 1, 128, 0xE000, 8,
         0xFFFFFFFFu, {{0x1010, 0x76FF0}, {0x40078000, 0x8000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto setup = [&] { table(c.before, c.t, c.n, c.reserved_from); };
        auto go = [&] { run(kAlloc, {c.request}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0);
        EXPECT_EQ(show(live()), show(c.after));
        EXPECT_EQ(ram32(kTail), (u32)c.after.size() - 1);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "sp restored";
        every_block_end(c.name, setup, go, [&] { return state_text(kCapacity, kTable + 4) + state_text(kBase, kBase + 160); });
    }
}

// Before the first initialisation there is no table: -1, and nothing written
// (the null table address is guest address 0).
TEST_F(SpuAllocBlock, NoTableRefuses) {
    table({}, 0, 4, 0);
    // Nonzero words at guest address 0, so a routine that took the null address for a table would
    // find what looks like records there.
    for (u32 a = 0; a < 0x40; a += 4) poke32(a, a == 0 ? 0x00001010u : 0x100u);
    EXPECT_EQ(run(kAlloc, {0x100}), 0xFFFFFFFFu);
    for (u32 a = 0; a < 0x40; a += 4) EXPECT_EQ(ram32(a), a == 0 ? 0x00001010u : 0x100u) << a;
    EXPECT_EQ(ram32(kTail), 0u);
    EXPECT_EQ(ram32(kTable), 0u);
}

// The second entry falls into the first; blocks handed out one after another
// lie back to back, and a released one is handed out again.
TEST_F(SpuAllocBlock, SecondEntryAndReuse) {
    table(kFresh, 0, 128, 0);
    // Taken from the tail: 0x1010 + 0x100 = 0x1110 and 0x1110 + 0x200 = 0x1310 are the next
    // addresses.
    EXPECT_EQ(run(kAllocSecond, {0x100}), 0x1010u);
    EXPECT_EQ(run(kAlloc, {0x200}), 0x1110u);
    EXPECT_EQ(run(kAlloc, {0x80}), 0x1310u);
    run(0x80034CA8u, {0x1110});
    // 0x1F8 of the released 0x200 bytes are used again, and the 8 bytes left over become a free
    // record at 0x1308.
    EXPECT_EQ(run(kAlloc, {0x1F8}), 0x1110u);
    EXPECT_EQ(show(live()), show({{0x1010, 0x100}, {0x1110, 0x1F8}, {0x80001308, 8}, {0x1310, 0x80}, {0x40001390, 0x7EC70}}));
}

}  // namespace
}  // namespace game_test
