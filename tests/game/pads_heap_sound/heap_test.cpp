// The heap block manager run through the dispatcher over the stand-in text:
// allocation, release with merging, the four queries, the cold start of every
// routine, and each case left at every block end and resumed.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Drives the guest's heap routines and checks the record table they keep in RAM. Records are
// linked by index into a chain in address order, which has to cover the heap from kBase without
// gaps. An allocation splits a free block in two, and a release frees a block and may join it to a
// free neighbour. Each test begins with cold(), which leaves the heap not yet laid out; the first
// routine called does that itself. The in-use counter must agree with the used total throughout.
constexpr u32 kInit = 0x80013778u, kAlloc = 0x8001386Cu, kRelease = 0x800139F8u, kFree = 0x80013A9Cu,
              kRamInUse = 0x80013B10u, kUsed = 0x80013B48u, kLargestBody = 0x80013BC0u,
              kLargestWord = 0x80013BBCu, kMerge = 0x80013C3Cu, kMemset = 0x8002785Cu, kPrint = 0x8002797Cu;
constexpr u32 kGp = 0x8007B888u, kReady = kGp + 8, kInUse = kGp + 0x144, kTable = 0x800893F8u;
constexpr u32 kBaseWord = 0x80072500u, kBase = 0x8009EB58u;
constexpr u32 kNoRecordText = 0x8007A65Cu, kNoFitText = 0x8007A698u;
// The stand-in executable keeps 32 KiB below the top of 2 MiB for the stack.
constexpr u32 kHeapSize = 0x801F8000u - kBase;

// A decoded 16-byte table record. Flags are 1 for free, 2 for used and 0 for a vacant record
// outside the chain; next is a record index, with -1 ending the chain.
struct Rec {
    u32 address, size, flags;
    s32 next;
};

class Heap : public GameMachine {
protected:
    std::vector<GuestCall> prints;  // printf calls, format and a1

    void cold() {
        reset_game();
        poke32(kBaseWord, kBase);  // the start-up code's heap base word
        prints.clear();
        // Copies the format address and first value out of the registers at the moment of the
        // call, since later guest code may overwrite them.
        play(kPrint, [this](GameMachine&) { prints.push_back(GuestCall{kPrint, {ctx.gpr[4], ctx.gpr[5], 0, 0}, {}}); });
        // memset really runs, so that the zero fill can be seen in guest memory.
        let_run(kMemset);
    }
    u32 call_at(u32 entry, std::vector<u32> args = {}) {
        // The ready flag and the in-use counter lie at offsets from gp, so it is set before every
        // run.
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args));
    }
    u32 alloc(u32 n) { return call_at(kAlloc, {n}); }
    void release(u32 a) { call_at(kRelease, {a}); }
    u32 free_total() { return call_at(kFree); }
    u32 used_total() { return call_at(kUsed); }
    Rec rec(u32 i) {
        const u32 a = kTable + 16 * i;
        // One word holds both fields: 0xFFFF0001 is flags 1 and next -1. Without the s16 cast next
        // would be 65535 and the end of the chain would be missed.
        return {ram32(a), ram32(a + 4), ram32(a + 8) & 0xFFFF, (s32)(s16)(ram32(a + 8) >> 16)};
    }
    // The chain from record 0 as "F<size>" / "U<size>" items.
    std::string chain() {
        std::ostringstream s;
        u32 at = kBase;
        // The limit of 600 steps exceeds the 512 records, so it stops the walk only when the links
        // form a loop.
        for (s32 i = 0, n = 0; i != -1 && n < 600; ++n) {
            const Rec r = rec((u32)i);
            if (r.address != at) s << "[gap at record " << i << "]";
            s << (r.flags == 1 ? "F" : r.flags == 2 ? "U" : "?") << r.size << " ";
            at = r.address + r.size;
            i = r.next;
        }
        return s.str();
    }
    // Free + used totals and the counter against the heap size.
    void check_totals(const std::string& when) {
        // Both totals come from guest routines, so this also lays out a heap that is still cold.
        const u32 used = used_total(), free = free_total();
        EXPECT_EQ(free + used, kHeapSize) << when;
        EXPECT_EQ(ram32(kInUse), used) << when;
    }
    // Covers the first eight records and the counter, enough to notice a change in the small
    // layouts used here.
    std::string table_bytes() {
        std::ostringstream s;
        for (u8 b : bytes_at(kTable, 16 * 8)) s << (int)b << ",";
        return s.str() + " in use " + std::to_string(ram32(kInUse));
    }
};

TEST_F(Heap, FirstFitSplitsAndZeroFills) {
    cold();
    call_at(kInit);
    EXPECT_EQ(ram32(kReady) & 0xFF, 1u);
    EXPECT_EQ(chain(), "F" + std::to_string(kHeapSize) + " ");
    EXPECT_EQ(rec(511).next, -1);
    EXPECT_EQ(ram32(kTable + 16 * 511 + 12), 511u) << "records numbered";
    // The heap is dirtied first, since fresh RAM could already be zero and hide a missing fill.
    put_bytes(kBase, std::vector<u8>(400, 0xAA));
    EXPECT_EQ(alloc(100), kBase);
    EXPECT_EQ(alloc(200), kBase + 100);
    EXPECT_EQ(chain(), "U100 U200 F" + std::to_string(kHeapSize - 300) + " ");
    EXPECT_EQ(rec(0).next, 1);
    EXPECT_EQ(rec(1).next, 2);
    EXPECT_EQ(bytes_at(kBase, 300), std::vector<u8>(300, 0));
    EXPECT_EQ(bytes_at(kBase + 300, 4), std::vector<u8>(4, 0xAA)) << "nothing past the block";
    check_totals("after 100 and 200");
    EXPECT_EQ(alloc(5), kBase + 300);
    EXPECT_EQ(rec(2).size, 8u) << "5 bytes take 8";
    EXPECT_EQ(ram32(kInUse), 308u);
    check_totals("after 5");
    EXPECT_TRUE(prints.empty());
}

TEST_F(Heap, RequestOfZeroTakesTheFirstFreeBlock) {
    cold();
    call_at(kInit);
    put_bytes(kBase, {0xAA, 0xAA, 0xAA, 0xAA});
    EXPECT_EQ(alloc(0), kBase);
    // The split still happens: a used block of size 0 is followed by a free block at the same
    // address with the full size.
    EXPECT_EQ(chain(), "U0 F" + std::to_string(kHeapSize) + " ");
    EXPECT_EQ(bytes_at(kBase, 4), std::vector<u8>(4, 0xAA)) << "no memory written";
    check_totals("after 0");
}

TEST_F(Heap, ExactFitTakesAVacantRecordOrFails) {
    cold();
    EXPECT_EQ(alloc(100), kBase);
    EXPECT_EQ(alloc(200), kBase + 100);
    release(kBase);
    EXPECT_EQ(alloc(100), kBase) << "exact fit";
    EXPECT_EQ(chain(), "U100 F0 U200 F" + std::to_string(kHeapSize - 300) + " ");
    // Even a remainder of 0 bytes needs a record. Records 0-2 are in the chain, so record 3 is
    // taken and linked between 0 and 1.
    EXPECT_EQ(rec(0).next, 3) << "the lowest vacant record holds the empty remainder";
    check_totals("exact fit");

    // Every record in the chain: an exact fit fails although the block fits.
    cold();
    // 511 allocations and the free remainder occupy all 512 records. Releasing the first block
    // gives no record back, because its neighbour is used.
    for (u32 i = 0; i < 511; ++i) ASSERT_EQ(alloc(4), kBase + 4 * i) << i;
    release(kBase);
    const std::string before = table_bytes();
    EXPECT_EQ(alloc(4), 0u);
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].a[0], kNoRecordText);
    EXPECT_EQ(prints[0].a[1], 512u);
    EXPECT_EQ(table_bytes(), before) << "nothing changed";
    check_totals("no vacant record");
}

TEST_F(Heap, ReleaseMergesOnePairPerPass) {
    cold();
    const u32 a = alloc(16), b = alloc(16), c = alloc(16), d = alloc(16), e = alloc(16);
    const u32 rest = free_total();
    // Using up the tail keeps the later releases from merging with it; the empty remainder shows
    // as F0.
    EXPECT_NE(alloc(rest), 0u);
    release(b);
    release(d);
    EXPECT_EQ(chain(), "U16 F16 U16 F16 U16 U" + std::to_string(rest) + " F0 ");
    // Three free blocks of 16 now touch, but one release joins one pair: 16 + 16 = 32, with the
    // other 16 left for a later pass.
    release(c);
    EXPECT_EQ(chain(), "U16 F32 F16 U16 U" + std::to_string(rest) + " F0 ") << "the second free block stays apart";
    check_totals("after the middle release");
    EXPECT_EQ(ram32(kTable + 16 * 2 + 8), 0u) << "the absorbed record is vacant";
    EXPECT_EQ(ram32(kTable + 16 * 2), 0u);
    ctx.gpr[5] = 0x1234;
    // 40 lies between the largest free block, 32, and the free sum of 48.
    EXPECT_EQ(alloc(40), 0u) << "larger than each free block, not than their sum";
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].a[0], kNoFitText);
    EXPECT_EQ(prints[0].a[1], 0u) << "a free block was met";
    // This pass joins 32 + 16 = 48, and the block just released stays apart in its turn.
    release(e);
    EXPECT_EQ(chain(), "U16 F48 F16 U" + std::to_string(rest) + " F0 ");
    check_totals("after the next release");
    (void)a;
}

TEST_F(Heap, ReleaseOfAnUnknownOrFreedAddressChangesNothing) {
    cold();
    const u32 a = alloc(32);
    alloc(32);
    release(a);
    const struct {
        const char* what;
        // The offset of 36 falls 4 bytes into the second block, so it matches no block's start.
        u32 address;
    } cases[] = {{"released twice", a}, {"inside a block", a + 36}, {"outside the heap", 0x80010000u}, {"zero", 0}};
    for (const auto& c : cases) {
        const std::string before = table_bytes();
        release(c.address);
        EXPECT_EQ(table_bytes(), before) << c.what;
    }
    EXPECT_TRUE(prints.empty());
    EXPECT_EQ(alloc(32), a) << "the address again";
    release(a);
    EXPECT_EQ(chain(), "F32 U32 F" + std::to_string(kHeapSize - 64) + " ");
}

TEST_F(Heap, QueriesAndTheColdStartOfEveryRoutine) {
    struct Case {
        const char* what;
        // v0_in is the register value on entry, and an expected v0 of 0xFFFFFFFF means the result
        // is not checked. The RAM in use on an empty heap is the base's offset in RAM, 0x9EB58.
        u32 entry, a0, v0_in, v0;
    };
    const Case cases[] = {
        {"allocation", kAlloc, 16, 0, kBase},
        {"release", kRelease, kBase, 0, 0xFFFFFFFFu},
        {"free total", kFree, 0, 0, kHeapSize},
        {"used total", kUsed, 0, 0, 0},
        {"RAM in use", kRamInUse, 0, 0, 0x0009EB58u},
        {"merge pass", kMerge, 0, 0, 0xFFFFFFFFu},
        {"largest free block with the flag in v0", kLargestBody, 0, 0, kHeapSize},
        {"largest free block through its entry word", kLargestWord, 0, 0x55, kHeapSize},
    };
    for (const Case& c : cases) {
        cold();
        ctx.gpr[2] = c.v0_in;
        const u32 v0 = call_at(c.entry, {c.a0});
        if (c.v0 != 0xFFFFFFFFu) {
            EXPECT_EQ(v0, c.v0) << c.what;
        }
        EXPECT_EQ(ram32(kReady) & 0xFF, 1u) << c.what;
        EXPECT_EQ(rec(0).size, c.entry == kAlloc ? 16u : kHeapSize) << c.what;
        EXPECT_EQ(rec(511).next, -1) << c.what;
    }
    // The whole heap used: the only free block has size 0.
    cold();
    EXPECT_EQ(alloc(kHeapSize), kBase);
    // The body entry takes the ready flag from v0, so 1 tells it that the heap is laid out.
    ctx.gpr[2] = 1;
    EXPECT_EQ(call_at(kLargestBody), 0u);
    EXPECT_EQ(call_at(kRamInUse), kHeapSize + 0x0009EB58u);
    // The largest of several free blocks.
    cold();
    const u32 a = alloc(64);
    alloc(8);
    const u32 b = alloc(128);
    alloc(8);
    release(a);
    release(b);
    EXPECT_EQ(free_total(), kHeapSize - 16);
    ctx.gpr[2] = 1;
    // The blocks of 64 and 128 stay apart from the tail because used blocks of 8 lie between, so
    // the tail is largest: the heap less 64 + 8 + 128 + 8.
    EXPECT_EQ(call_at(kLargestBody), kHeapSize - 16 - 192);
}

TEST_F(Heap, EveryBlockEndResumes) {
    struct Case {
        const char* what;
        u32 entry, a0;
    };
    const Case cases[] = {
        {"allocation", kAlloc, 10},
        {"failing allocation", kAlloc, 0x7FFFFFF0u}, {"release", kRelease, kBase + 16},
        {"free total", kFree, 0}, {"RAM in use", kRamInUse, 0},
        {"largest free block", kLargestBody, 0}, {"merge pass", kMerge, 0},
        {"used total", kUsed, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            cold();
            alloc(16);
            alloc(16);
            alloc(16);
            // With the first block free, the release case at kBase + 16 has a neighbour to merge
            // with.
            release(kBase);
            ctx.gpr[2] = 1;
        };
        auto go = [&] { call_at(c.entry, {c.a0}); };
        every_block_end(c.what, setup, go, [&] {
            return "v0=" + std::to_string(v0()) + " " + chain() + table_bytes() + " prints " + std::to_string(prints.size());
        });
    }
}

}  // namespace
}  // namespace game_test
