// Kernel heaps, threads, system information and random numbers through the
// kernel call vectors (A(33h) allocate, A(34h) release, A(37h) zero-filling
// allocation, A(38h) reallocate, A(39h) first-heap initialiser, B(00h)/B(01h)
// and C(08h) the second heap, B(0Eh)-B(10h) threads, A(2Fh)/A(30h) random
// numbers, A(B4h) system information) and direct calls of the thread set-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios/bios_machine.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kMarker = 0x6538, kRoot1 = 0x6544, kRoot2 = 0x6540;

class HeapThreads : public BiosMachine {
protected:
    u32 malloc_(u32 n) { return kernel_call(0xA0, 0x33, n); }
    void free_(u32 p) { kernel_call(0xA0, 0x34, p); }
    u32 realloc_(u32 p, u32 n) { return kernel_call(0xA0, 0x38, p, n); }
    void init1(u32 start, u32 len) { kernel_call(0xA0, 0x39, start, len); }
    void block(u32 at, u32 next, u32 size) {
        poke32(at, next);
        poke32(at + 4, size);
    }
    void expect_block(u32 at, u32 next, u32 size) {
        EXPECT_EQ(ram32(at), next) << std::hex << "next of 0x" << at;
        EXPECT_EQ(ram32(at + 4), size) << std::hex << "size of 0x" << at;
    }
    // Once a thread table exists the run loop resumes the running thread's
    // saved image: a call from the host is made by writing it there.
    void enter_running_thread(u32 pc, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 t1 = 0) {
        const u32 tcb = ram32(ram32(0x108));
        for (u32 r = 1; r < 32; ++r) poke32(tcb + 8 + 4 * r, 0);
        poke32(tcb + 8 + 4 * 4, a0);
        poke32(tcb + 8 + 4 * 5, a1);
        poke32(tcb + 8 + 4 * 6, a2);
        poke32(tcb + 8 + 4 * 9, t1);
        poke32(tcb + 8 + 4 * 29, 0x801FFF00u);
        poke32(tcb + 0x88, pc);
        poke32(tcb + 0x94, 0);
        call(pc);
    }
    u32 thread_call(u32 vector, u32 number, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0) {
        enter_running_thread(vector, a0, a1, a2, number);
        return ctx.gpr[2];
    }
    // The print routine's double behind A(3Fh): records a0 and a1 at
    // 0x801F7F00/04 and returns (MIPS words run by the core).
    void print_double() {
        const u32 code[] = {0x3C0A801Fu, 0xAD447F00u, 0xAD457F04u, 0x03E00008u, 0};
        for (u32 i = 0; i < 5; ++i) poke32(0x801FFFC0u + 4 * i, code[i]);
        poke32(0x200 + 4 * 0x3F, 0x801FFFC0u);
    }
    // One conversion by A(0Ch): the value, the end position and the error
    // words, and the same value without an end-position word.
    struct Conversion {
        const char* text;
        u32 base, v0;
        s32 end;    // end position - text; -1: not written
        u32 error;  // the error words afterwards (0: untouched)
    };
    void expect_conversion(const Conversion& r) {
        constexpr u32 S = 0x801A0000u, E = 0x801A0100u;
        SCOPED_TRACE(testing::Message() << r.text << " base " << r.base);
        poke32(0x4C74, 0);
        poke32(ram32(0x4B88), 0);
        poke_text(S, r.text);
        poke32(E, 0xEEEEEEEEu);
        EXPECT_EQ(kernel_call(0xA0, 0x0C, S, E, r.base), r.v0);
        EXPECT_EQ(ram32(E), r.end < 0 ? 0xEEEEEEEEu : S + (u32)r.end);
        EXPECT_EQ(ram32(0x4C74), r.error);
        EXPECT_EQ(ram32(ram32(0x4B88)), r.error);
        // Without an end-position word nothing is written through a1.
        EXPECT_EQ(kernel_call(0xA0, 0x0C, S, 0, r.base), r.v0);
    }
};

TEST_F(HeapThreads, FirstHeapSplitsAndMergesAtTheExactAddresses) {
    init1(0x00010000u, 0x1000);
    EXPECT_EQ(ram32(kRoot1), 0x00010000u);
    expect_block(0x00010000u, kMarker, 0xFF8);

    EXPECT_EQ(malloc_(0x100), 0x00010008u);
    expect_block(0x00010108u, kMarker, 0xEF0);
    EXPECT_EQ(ram32(kRoot1), 0x00010108u);
    EXPECT_EQ(ram32(0x00010004u), 0x108u);
    EXPECT_EQ(malloc_(0x10), 0x00010110u);
    expect_block(0x00010120u, kMarker, 0xED8);

    free_(0x00010008u);  // in front of the first free block, no merge
    EXPECT_EQ(ram32(kRoot1), 0x00010000u);
    expect_block(0x00010000u, 0x00010120u, 0x108);
    free_(0x00010110u);  // three blocks become one
    EXPECT_EQ(ram32(kRoot1), 0x00010000u);
    expect_block(0x00010000u, kMarker, 0xFF8);

    free_(0);  // nothing
    EXPECT_EQ(ram32(kRoot1), 0x00010000u);
    expect_block(0x00010000u, kMarker, 0xFF8);

    // Rounding: 0 takes 8, 1-8 take 16, 9-16 take 24.
    const u32 p0 = malloc_(0), p1 = malloc_(1), p8 = malloc_(8), p9 = malloc_(9);
    EXPECT_EQ(ram32(p0 - 4), 8u);
    EXPECT_EQ(ram32(p1 - 4), 16u);
    EXPECT_EQ(ram32(p8 - 4), 16u);
    EXPECT_EQ(ram32(p9 - 4), 24u);
    EXPECT_EQ(p1, p0 + 8);
}

// Release through A(34h) on every road it takes: pointer 0, an empty list, a
// heap never initialised, below the first free block, after the last one and
// between two, each touching its neighbours or not, and after a walk past
// two blocks. The block given back is 0x00020100 (0x20 bytes, taken).
TEST_F(HeapThreads, ReleaseLinksAndMergesOnEveryRoad) {
    struct Block {
        u32 at, next, size;
    };
    struct Case {
        const char* name;
        u32 root;
        std::vector<Block> free;  // the list before
        u32 pointer;
        u32 root_after;
        std::vector<Block> after;  // every block of the list after, the released one included
    };
    const u32 M = kMarker;
    const std::vector<Case> cases = {
        {"pointer 0", 0x20000, {{0x20000, M, 0x40}}, 0, 0x20000, {{0x20000, M, 0x40}, {0x20100, 0x11111111u, 0x20}}},
        {"empty list", M, {}, 0x20108, 0x20100, {{0x20100, M, 0x20}}},
        {"never initialised", 0, {}, 0x20108, 0, {{0x20100, 0x11111111u, 0x20}}},
        {"below, touching", 0x20120, {{0x20120, M, 0x18}}, 0x20108, 0x20100, {{0x20100, M, 0x38}}},
        {"below, apart", 0x20200, {{0x20200, M, 0x100}}, 0x20108, 0x20100,
         {{0x20100, 0x20200, 0x20}, {0x20200, M, 0x100}}},
        {"after the last, touching", 0x20000, {{0x20000, M, 0x100}}, 0x20108, 0x20000,
         {{0x20000, M, 0x120}, {0x20100, 0x11111111u, 0x20}}},
        {"after the last, apart", 0x20000, {{0x20000, M, 0x40}}, 0x20108, 0x20000,
         {{0x20000, 0x20100, 0x40}, {0x20100, M, 0x20}}},
        {"between, touching both", 0x20000, {{0x20000, 0x20120, 0x100}, {0x20120, M, 0x18}}, 0x20108, 0x20000,
         {{0x20000, M, 0x138}}},
        {"between, touching the one before", 0x20000, {{0x20000, 0x20200, 0x100}, {0x20200, M, 0x40}}, 0x20108,
         0x20000, {{0x20000, 0x20200, 0x120}, {0x20200, M, 0x40}}},
        {"between, touching the one after", 0x20000, {{0x20000, 0x20120, 0x40}, {0x20120, M, 0x18}}, 0x20108,
         0x20000, {{0x20000, 0x20100, 0x40}, {0x20100, M, 0x38}}},
        {"between, apart", 0x20000, {{0x20000, 0x20200, 0x40}, {0x20200, M, 0x40}}, 0x20108, 0x20000,
         {{0x20000, 0x20100, 0x40}, {0x20100, 0x20200, 0x20}, {0x20200, M, 0x40}}},
        {"after a walk past two", 0x20000, {{0x20000, 0x20080, 0x40}, {0x20080, 0x20200, 0x40}, {0x20200, M, 0x40}},
         0x20108, 0x20000, {{0x20000, 0x20080, 0x40}, {0x20080, 0x20100, 0x40}, {0x20100, 0x20200, 0x20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        poke32(kRoot1, c.root);
        poke32(kRoot2, 0x00030000u);
        for (const Block& b : c.free) block(b.at, b.next, b.size);
        block(0x20100, 0x11111111u, 0x20);
        free_(c.pointer);
        EXPECT_EQ(ram32(kRoot1), c.root_after);
        EXPECT_EQ(ram32(kRoot2), 0x00030000u) << "the second heap untouched";
        for (const Block& b : c.after) expect_block(b.at, b.next, b.size);
    }
}

// Reallocation through A(38h) on every road it takes, the block being
// 0x00020100 (0x40 bytes, its payload words marked): pointer 0, length 0,
// the same size, a wrapping length, an empty list, below the head and after a
// walk, shrinking (touching the next free block or not) and growing (exactly,
// with a rest, too small, not touching), and the moves that follow, one of
// them with an allocation that fails.
TEST_F(HeapThreads, ReallocationOnEveryRoad) {
    struct Block {
        u32 at, next, size;
    };
    struct Case {
        const char* name;
        u32 root;
        std::vector<Block> free;  // the list before
        u32 pointer, length, result, root_after;
        std::vector<Block> after;  // blocks after (the reallocated one's size included)
    };
    const u32 M = kMarker, P = 0x20108;
    const std::vector<Case> cases = {
        {"pointer 0: allocation", 0x20200, {{0x20200, M, 0x100}}, 0, 0x10, 0x20208, 0x20218, {{0x20218, M, 0xE8}}},
        {"length 0: release", M, {}, P, 0, 0, 0x20100, {{0x20100, M, 0x40}}},
        {"the same size", 0x20200, {{0x20200, M, 0x100}}, P, 0x31, P, 0x20200, {{0x20200, M, 0x100}}},
        {"a wrapping length", 0x20200, {{0x20200, M, 0x100}}, P, 0xFFFFFFF8u, 0, 0x20200, {{0x20200, M, 0x100}}},
        {"empty list, shrinking", M, {}, P, 0x10, P, 0x20118, {{0x20118, M, 0x28}}},
        {"empty list, growing", M, {}, P, 0x80, 0, M, {}},
        {"below the head, shrinking, touching", 0x20140, {{0x20140, M, 0x100}}, P, 0x10, P, 0x20118,
         {{0x20118, M, 0x128}}},
        {"below the head, shrinking, apart", 0x20200, {{0x20200, M, 0x100}}, P, 0x10, P, 0x20118,
         {{0x20118, 0x20200, 0x28}}},
        {"below the head, growing exactly", 0x20140, {{0x20140, 0x20300, 0x20}, {0x20300, M, 0x10}}, P, 0x51, P,
         0x20300, {{0x20300, M, 0x10}}},
        {"below the head, growing, a rest", 0x20140, {{0x20140, M, 0x100}}, P, 0x50, P, 0x20158,
         {{0x20158, M, 0xE8}}},
        {"below the head, too small: moved", 0x20140, {{0x20140, 0x20400, 0x10}, {0x20400, M, 0x100}}, P, 0x60,
         0x20408, 0x20100, {{0x20100, 0x20468, 0x50}, {0x20468, M, 0x98}}},
        {"walk, shrinking, touching next", 0x20000, {{0x20000, 0x20140, 0x40}, {0x20140, M, 0x100}}, P, 0x10, P,
         0x20000, {{0x20000, 0x20118, 0x40}, {0x20118, M, 0x128}}},
        {"walk, shrinking, apart", 0x20000, {{0x20000, 0x20200, 0x40}, {0x20200, M, 0x100}}, P, 0x10, P, 0x20000,
         {{0x20000, 0x20118, 0x40}, {0x20118, 0x20200, 0x28}}},
        {"walk, shrinking after the last", 0x20000, {{0x20000, M, 0x40}}, P, 0x10, P, 0x20000,
         {{0x20000, 0x20118, 0x40}, {0x20118, M, 0x28}}},
        {"walk, growing into next exactly", 0x20000,
         {{0x20000, 0x20140, 0x40}, {0x20140, 0x20300, 0x20}, {0x20300, M, 0x10}}, P, 0x51, P, 0x20000,
         {{0x20000, 0x20300, 0x40}}},
        {"walk, growing into next, a rest", 0x20000, {{0x20000, 0x20140, 0x40}, {0x20140, M, 0x100}}, P, 0x50, P,
         0x20000, {{0x20000, 0x20158, 0x40}, {0x20158, M, 0xE8}}},
        {"walk, next apart: moved", 0x20000, {{0x20000, 0x20200, 0x40}, {0x20200, M, 0x100}}, P, 0x50, 0x20208,
         0x20000, {{0x20000, 0x20100, 0x40}, {0x20100, 0x20258, 0x40}, {0x20258, M, 0xA8}}},
        {"walk, after the last, no block to move to", 0x20000, {{0x20000, M, 0x40}}, P, 0x50, 0, 0x20000,
         {{0x20000, M, 0x40}}},
        {"walk, next too small, no block to move to", 0x20000, {{0x20000, 0x20140, 0x40}, {0x20140, M, 0x10}}, P,
         0x50, 0, 0x20000, {{0x20000, 0x20140, 0x40}, {0x20140, M, 0x10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        poke32(kRoot1, c.root);
        poke32(kRoot2, 0x00030000u);
        for (const Block& b : c.free) block(b.at, b.next, b.size);
        block(0x20100, 0x11111111u, 0x40);
        for (u32 i = 0; i < 0x38; i += 4) poke32(P + i, 0xC0DE0000u + i);
        EXPECT_EQ(realloc_(c.pointer, c.length), c.result);
        EXPECT_EQ(ram32(kRoot1), c.root_after);
        EXPECT_EQ(ram32(kRoot2), 0x00030000u) << "the second heap untouched";
        for (const Block& b : c.after) expect_block(b.at, b.next, b.size);
        const u32 need = (c.length + 15) & ~7u;
        if (c.pointer != 0 && c.length != 0 && c.result == P) {
            EXPECT_EQ(ram32(0x20104), need) << "the block's new size";
        } else if (c.result != 0 && c.result != P && c.pointer != 0) {
            EXPECT_EQ(ram32(c.result - 4), need) << "the new block's size";
            for (u32 i = 0; i < 0x38; i += 4) EXPECT_EQ(ram32(c.result + i), 0xC0DE0000u + i) << "word " << i;
        } else if (c.result == 0 && c.length != 0 && c.pointer != 0) {
            EXPECT_EQ(ram32(0x20104), 0x40u) << "the old block kept";
            EXPECT_EQ(ram32(P), 0xC0DE0000u);
        }
    }
}

TEST_F(HeapThreads, InitialiserAlignsAndRefusesShortRegions) {
    struct Row {
        u32 start, len, root, size;
    };
    const Row rows[] = {
        {0x00010000u, 0x1000, 0x00010000u, 0xFF8},
        {0x00010001u, 0x1000, 0x00010008u, 0xFF8},  // ends inside the region
        {0x00010004u, 0x20, 0x00010008u, 0x18},
        {0x00010000u, 0x18, 0x00010000u, 0x10},
        {0x00010000u, 0x10, kMarker, 0},            // a block below 16 bytes: empty heap
        {0x00010007u, 0x8, kMarker, 0},
        {0x00010000u, 0, kMarker, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.start << " " << r.len);
        poke32(0x00010000u, 0xEEEEEEEEu);
        poke32(0x00010004u, 0xEEEEEEEEu);
        init1(r.start, r.len);
        EXPECT_EQ(ram32(kRoot1), r.root);
        EXPECT_EQ(ctx.gpr[2], kMarker);
        EXPECT_EQ(ctx.gpr[3], 0xFFFFFFF8u);
        if (r.root != kMarker) {
            expect_block(r.root, kMarker, r.size);
        } else {
            EXPECT_EQ(ram32(0x00010000u), 0xEEEEEEEEu) << "nothing written in the region";
            EXPECT_EQ(malloc_(0), 0u);
        }
    }
    // The second heap's initialiser (C(08h)) has its own root.
    kernel_call(0xC0, 0x08, 0x00020000u, 0x100);
    EXPECT_EQ(ram32(kRoot2), 0x00020000u);
    EXPECT_EQ(kernel_call(0xB0, 0x00, 0x10), 0x00020008u);
    kernel_call(0xB0, 0x01, 0x00020008u);
    expect_block(0x00020000u, kMarker, 0xF8);
}

TEST_F(HeapThreads, BestFitTakesTheLowestOfEqualBlocksAndAnExactFitStopsTheWalk) {
    poke32(kRoot1, 0x00020000u);
    block(0x00020000u, 0x00020100u, 0x40);
    block(0x00020100u, 0x00020200u, 0x20);
    block(0x00020200u, kMarker, 0x20);
    EXPECT_EQ(malloc_(0x10), 0x00020108u);
    expect_block(0x00020118u, 0x00020200u, 8);  // an 8-byte remainder stays listed
    expect_block(0x00020000u, 0x00020118u, 0x40);

    // 0x18 then 0x10 bytes: the first is taken whole and the walk ends there
    // (the second block links to itself: a walk past the exact fit never ends).
    poke32(kRoot1, 0x00020000u);
    block(0x00020000u, 0x00020100u, 0x18);
    block(0x00020100u, 0x00020100u, 0x10);
    g_block_ends.stop_at = 10000;
    EXPECT_EQ(malloc_(0x10), 0x00020008u);
    EXPECT_LT(g_block_ends.count, 100u);
    EXPECT_EQ(ram32(kRoot1), 0x00020100u);
    g_block_ends.stop_at = 0;

    // Empty, never initialised and wrapping requests get 0 and write nothing.
    poke32(kRoot1, kMarker);
    EXPECT_EQ(malloc_(1), 0u);
    poke32(kRoot1, 0);
    EXPECT_EQ(malloc_(1), 0u);
    EXPECT_EQ(ram32(kRoot1), 0u);
    init1(0x00010000u, 0x1000);
    EXPECT_EQ(malloc_(0xFFFFFFF1u), 0u);
    EXPECT_EQ(malloc_(0xFFFFFFFFu), 0u);
    expect_block(0x00010000u, kMarker, 0xFF8);
    // Releasing into an empty heap makes the block the root.
    EXPECT_EQ(malloc_(0xFF0), 0x00010008u);
    EXPECT_EQ(ram32(kRoot1), kMarker);
    free_(0x00010008u);
    EXPECT_EQ(ram32(kRoot1), 0x00010000u);
    expect_block(0x00010000u, kMarker, 0xFF8);
    // Release on a heap never initialised does nothing.
    poke32(kRoot1, 0);
    free_(0x00010008u);
    EXPECT_EQ(ram32(kRoot1), 0u);
}

TEST_F(HeapThreads, ReallocationShrinksGrowsAndMoves) {
    init1(0x00010000u, 0x1000);
    EXPECT_EQ(malloc_(0x100), 0x00010008u);
    EXPECT_EQ(realloc_(0x00010008u, 0xF9), 0x00010008u);  // same need
    expect_block(0x00010108u, kMarker, 0xEF0);
    EXPECT_EQ(realloc_(0x00010008u, 0x200), 0x00010008u);  // grows into the head
    EXPECT_EQ(ram32(kRoot1), 0x00010208u);
    expect_block(0x00010208u, kMarker, 0xDF0);
    EXPECT_EQ(ram32(0x00010004u), 0x208u);
    EXPECT_EQ(realloc_(0x00010008u, 0x10), 0x00010008u);  // shrinks and merges
    EXPECT_EQ(ram32(kRoot1), 0x00010018u);
    expect_block(0x00010018u, kMarker, 0xFE0);
    EXPECT_EQ(ram32(0x00010004u), 0x18u);
    EXPECT_EQ(realloc_(0x00010008u, 8), 0x00010008u);  // 8 bytes less: a header-only block ...
    expect_block(0x00010010u, kMarker, 0xFE8);         // ... merged with the head that follows
    EXPECT_EQ(realloc_(0x00010008u, 0), 0u);           // length 0 releases
    expect_block(0x00010000u, kMarker, 0xFF8);
    EXPECT_EQ(realloc_(0, 0x20), 0x00010008u);         // pointer 0 allocates
    EXPECT_EQ(ram32(0x00010004u), 0x28u);
}

TEST_F(HeapThreads, ReallocationInsideTheListAndMovingCopiesTheOldPayload) {
    init1(0x00010000u, 0x1000);
    const u32 p = malloc_(0x10), q = malloc_(0x10), r = malloc_(0x10);
    ASSERT_EQ(p, 0x00010008u);
    ASSERT_EQ(q, 0x00010020u);
    ASSERT_EQ(r, 0x00010038u);
    free_(p);  // list: 0x10000 (0x18), 0x10048 (rest)
    // q (between the two free blocks) shrinks by 8: a header-only tail linked
    // before the rest.
    EXPECT_EQ(realloc_(q, 8), q);
    expect_block(0x00010028u, 0x00010048u, 8);
    expect_block(0x00010000u, 0x00010028u, 0x18);
    // q grows back into the tail that follows it (exact).
    EXPECT_EQ(realloc_(q, 0x10), q);
    expect_block(0x00010000u, 0x00010048u, 0x18);
    // r grows into the rest (partly): the rest moves up.
    EXPECT_EQ(realloc_(r, 0x30), r);
    expect_block(0x00010068u, kMarker, 0xF90);
    EXPECT_EQ(ram32(r - 4), 0x38u);

    // q cannot grow in place (r follows): it moves, the old payload (0x10
    // bytes) is copied and its block merges with the free block before it.
    for (u32 i = 0; i < 0x10; i += 4) poke32(q + i, 0xA0B0C000u + i);
    poke32(0x00010070u + 0x10, 0x5555AAAAu);  // past the copy in the new block
    EXPECT_EQ(realloc_(q, 0x40), 0x00010070u);
    for (u32 i = 0; i < 0x10; i += 4) EXPECT_EQ(ram32(0x00010070u + i), 0xA0B0C000u + i);
    EXPECT_EQ(ram32(0x00010080u), 0x5555AAAAu);
    EXPECT_EQ(ram32(kRoot1), 0x00010000u);
    expect_block(0x00010000u, 0x000100B0u, 0x30);

    // Growth that no block can meet: 0, the old block and contents stay.
    EXPECT_EQ(realloc_(0x00010070u, 0x2000), 0u);
    EXPECT_EQ(ram32(0x0001006Cu), 0x48u);
    EXPECT_EQ(ram32(0x00010070u), 0xA0B0C000u);
    expect_block(0x00010000u, 0x000100B0u, 0x30);
    // A wrapping length: 0, nothing changes.
    EXPECT_EQ(realloc_(0x00010070u, 0xFFFFFFF8u), 0u);
    EXPECT_EQ(ram32(0x0001006Cu), 0x48u);
}

TEST_F(HeapThreads, ReallocationOnAnEmptyList) {
    init1(0x00010000u, 0x28);  // one block of 0x20
    const u32 p = malloc_(0x18);
    ASSERT_EQ(p, 0x00010008u);
    ASSERT_EQ(ram32(kRoot1), kMarker);
    EXPECT_EQ(realloc_(p, 0x30), 0u);  // growing: nothing to grow into
    EXPECT_EQ(ram32(p - 4), 0x20u);
    EXPECT_EQ(ram32(kRoot1), kMarker);
    EXPECT_EQ(realloc_(p, 0x8), p);  // shrinking: the tail is the only free block
    EXPECT_EQ(ram32(kRoot1), 0x00010010u);
    expect_block(0x00010010u, kMarker, 0x10);
}

TEST_F(HeapThreads, ZeroFillingAllocation) {
    init1(0x00010000u, 0x1000);
    for (u32 a = 0x00010008u; a < 0x00010040u; a += 4) poke32(a, 0xFFFFFFFFu);
    EXPECT_EQ(kernel_call(0xA0, 0x37, 3, 5), 0x00010008u);
    EXPECT_EQ(ram32(0x00010004u), 0x18u);
    for (u32 a = 0x00010008u; a < 0x00010017u; ++a) EXPECT_EQ(ram8(a), 0u) << std::hex << a;
    EXPECT_EQ(ram8(0x00010017u), 0xFFu);  // 15 bytes only
    // A product beyond 32 bits and a failed allocation write nothing.
    EXPECT_EQ(kernel_call(0xA0, 0x37, 0x10000, 0x10001), 0u);
    EXPECT_EQ(kernel_call(0xA0, 0x37, 0x100, 0x100), 0u);
    expect_block(0x00010018u, kMarker, 0xFE0);
    EXPECT_EQ(ram32(0x00010020u), 0xFFFFFFFFu);
}

// With no block to be had the tail call still runs, but with a count of 0:
// the memory from guest address 0, where a null block would be filled, keeps
// its bytes, and the result is 0.
TEST_F(HeapThreads, ZeroFillingAllocationWithNoBlockWritesNothingAtZero) {
    init1(0x00010000u, 0x40);
    for (u32 a = 0; a < 0x40u; a += 4) poke32(a, 0xA5A5A5A5u);
    EXPECT_EQ(kernel_call(0xA0, 0x37, 4, 0x10), 0u);  // 0x48 bytes needed, 0x38 free
    for (u32 a = 0; a < 0x40u; a += 4) EXPECT_EQ(ram32(a), 0xA5A5A5A5u) << std::hex << a;
    expect_block(0x00010000u, kMarker, 0x38);
    for (u32 a = 0x00010008u; a < 0x00010028u; a += 4) poke32(a, 0xFFFFFFFFu);
    EXPECT_EQ(kernel_call(0xA0, 0x37, 2, 0x10), 0x00010008u);  // 0x28 bytes: taken and cleared
    for (u32 a = 0x00010008u; a < 0x00010028u; a += 4) EXPECT_EQ(ram32(a), 0u) << std::hex << a;
}

// The set-up through the real heap: B(00h) is the second heap's allocate.
TEST_F(HeapThreads, SetUpAllocatesBothTablesAndRunsBlockZero) {
    // The first block ends in a direct call of the print routine with the
    // set-up text and the count (a run stopped at that block end).
    kernel_call(0xC0, 0x08, 0x00030000u, 0x2000);
    g_block_ends = BlockEnds{};
    g_block_ends.stop_at = 1;
    ctx.gpr[4] = 1;
    ctx.gpr[5] = 4;
    call(0xBFC06728u);
    ASSERT_EQ(g_block_ends.continuations, std::vector<u32>{0xBFC04F64u});
    EXPECT_EQ(ctx.gpr[4], 0xBFC09A78u);
    EXPECT_EQ(ctx.gpr[5], 4u);
    EXPECT_EQ(ctx.gpr[31], 0xBFC06768u);

    reset();
    print_double();
    kernel_call(0xC0, 0x08, 0x00030000u, 0x2000);
    ctx.gpr[4] = 1;
    ctx.gpr[5] = 4;
    call(0xBFC06728u);
    EXPECT_EQ(ctx.gpr[2], 4u + 192u * 4u);
    EXPECT_EQ(ram32(0x801F7F00u), 0u);  // A(3Fh) is not asked
    const u32 process = ram32(0x108), table = ram32(0x110);
    EXPECT_EQ(process, 0x00030008u);
    EXPECT_EQ(table, 0x00030018u);
    EXPECT_EQ(ram32(0x10C), 4u);
    EXPECT_EQ(ram32(0x114), 768u);
    EXPECT_EQ(ram32(process), table);
    EXPECT_EQ(ram32(table), 0x4000u);
    for (u32 i = 1; i < 4; ++i) EXPECT_EQ(ram32(table + 192 * i), 0x1000u);
    const std::string text(reinterpret_cast<const char*>(builtin_image().data()) + 0x9A78);
    EXPECT_NE(text.find("%d"), std::string::npos);

    // Open takes the lowest free index and fills six words.
    for (u32 w = 1; w < 48; ++w) poke32(table + 192 + 4 * w, 0xCCCCCCCCu);
    EXPECT_EQ(thread_call(0xB0, 0x0E, 0x80012345u, 0x801F0000u, 0x80077777u), 0xFF000001u);
    EXPECT_EQ(thread_call(0xB0, 0x0E, 0x80020000u, 0x801E0000u, 0), 0xFF000002u);
    const u32 b1 = table + 192;
    EXPECT_EQ(ram32(b1), 0x4000u);
    EXPECT_EQ(ram32(b1 + 4), 0x1000u);
    EXPECT_EQ(ram32(b1 + 0x7C), 0x801F0000u);
    EXPECT_EQ(ram32(b1 + 0x80), 0x801F0000u);
    EXPECT_EQ(ram32(b1 + 0x88), 0x80012345u);
    EXPECT_EQ(ram32(b1 + 0x78), 0x80077777u);
    EXPECT_EQ(ram32(b1 + 0x94), 0xCCCCCCCCu);  // the rest keeps what it held
    EXPECT_EQ(thread_call(0xB0, 0x0F, 0xFF000001u), 1u);
    EXPECT_EQ(ram32(b1), 0x1000u);
    EXPECT_EQ(thread_call(0xB0, 0x0F, 0xFF000001u), 1u);  // already free
    EXPECT_EQ(thread_call(0xB0, 0x0E, 0, 0, 0), 0xFF000001u);
    // 0xFF000003 and 3 name one block.
    EXPECT_EQ(thread_call(0xB0, 0x0E, 0, 0, 0), 0xFF000003u);
    EXPECT_EQ(thread_call(0xB0, 0x0F, 3), 1u);
    EXPECT_EQ(ram32(table + 192 * 3), 0x1000u);
    EXPECT_EQ(thread_call(0xB0, 0x0E, 0, 0, 0), 0xFF000003u);
    EXPECT_EQ(thread_call(0xB0, 0x0F, 0xFF000003u), 1u);
    EXPECT_EQ(ram32(table + 192 * 3), 0x1000u);
    EXPECT_EQ(thread_call(0xB0, 0x0E, 0, 0, 0), 0xFF000003u);
    EXPECT_EQ(thread_call(0xB0, 0x0E, 0, 0, 0), 0xFFFFFFFFu);  // none free
    // An index past the table: close writes nothing and answers 1.
    poke32(table + 192 * 9, 0x4000);
    EXPECT_EQ(thread_call(0xB0, 0x0F, 0xFF000009u), 1u);
    EXPECT_EQ(ram32(table + 192 * 9), 0x4000u);
}

// A program changes to a thread it opened and back, twice, through B(10h) and
// the core's thread change. When the worker's code ends, the run loop goes
// back to the thread that changed to it, and main runs to its end.
TEST_F(HeapThreads, ProgramChangesToAnOpenedThreadAndBack) {
    print_double();
    kernel_call(0xC0, 0x08, 0x00030000u, 0x2000);
    ctx.gpr[4] = 1;
    ctx.gpr[5] = 4;
    call(0xBFC06728u);
    const u32 table = ram32(0x110);
    const u32 pc = load_program(GUEST_PROGRAM_BIOS_THREAD_SWITCH_EXE);
    ASSERT_NE(pc, 0u);
    enter_running_thread(pc);

    const std::vector<u32> expected = {0x01, 0xFF000001u, 0x11, 0x12, 0x13, 0x14};
    std::vector<u32> log;
    for (u32 i = 0; i < ram32(0x801A0000u) && i < 16; ++i) log.push_back(ram32(0x801A0004u + 4 * i));
    EXPECT_EQ(log, expected);
    // Block 0 is running again and both blocks stay open.
    EXPECT_EQ(ram32(ram32(0x108)), table);
    EXPECT_EQ(ram32(table), 0x4000u);
    EXPECT_EQ(ram32(table + 192), 0x4000u);
    // Main's result came back in its own block's registers.
    EXPECT_EQ(ctx.gpr[2], 0x600Du);
}

TEST_F(HeapThreads, SetUpWithOneOrNoThreadAndAFailedAllocation) {
    print_double();
    kernel_call(0xC0, 0x08, 0x00030000u, 0x400);
    ctx.gpr[4] = 1;
    ctx.gpr[5] = 1;
    call(0xBFC06728u);
    EXPECT_EQ(ctx.gpr[2], 4u + 192u);
    EXPECT_EQ(thread_call(0xB0, 0x0E, 0, 0, 0), 0xFFFFFFFFu);  // one block, in use

    thread_call(0xC0, 0x08, 0x00030000u, 0x400);
    thread_call(0xBFC06728u, 0, 1, 0);  // one block all the same
    EXPECT_EQ(ctx.gpr[2], 4u + 192u);
    EXPECT_EQ(ram32(0x114), 192u);
    EXPECT_EQ(ram32(ram32(0x110)), 0x4000u);

    // The table does not fit: 0; the size words hold the new sizes, the
    // address words the old ones.
    const u32 old_table = ram32(0x110), old_process = ram32(0x108);
    thread_call(0xC0, 0x08, 0x00030000u, 0x400);
    thread_call(0xBFC06728u, 0, 1, 8);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(ram32(0x114), 8u * 192u);
    EXPECT_EQ(ram32(0x10C), 4u);
    EXPECT_EQ(ram32(0x110), old_table);
    EXPECT_EQ(ram32(0x108), old_process);
}

// Left at each block end and re-entered at the continuation (through the
// resume points, and after a call of allocate, release or A(2Bh)), every
// routine ends with the same registers and heap memory as a whole run.
TEST_F(HeapThreads, EveryBlockEndIsAResumePointWithTheSameResult) {
    struct Scenario {
        const char* name;
        u32 entry, a0, a1, a2;
        bool threads;
        const char* text = nullptr;  // at 0x20300, the set at 0x20310
        const char* set = nullptr;
    };
    const Scenario list[] = {
        {"allocate, best fit", 0x2580, 0x10, 0, 0, false},
        {"release between two free blocks", 0x2588, 0x00020108u, 0, 0, false},
        {"reallocate, moving", 0x2590, 0x00020108u, 0x40, 0, false},
        {"reallocate, growing into the next block", 0x2590, 0x00020108u, 0x30, 0, false},
        {"reallocate, shrinking", 0x2590, 0x00020108u, 0x8, 0, false},
        {"zero-filling allocation", 0x275C, 3, 5, 0, false},
        {"thread set-up", 0xBFC06728u, 1, 3, 0, true},
        {"digit value", 0xBFC05E74u, 'D', 0, 0, false},
        {"first of a set", 0xBFC05F08u, 0x00020300u, 0x00020310u, 0, false, "hello", "lo"},
        {"longest run inside", 0xBFC05F48u, 0x00020300u, 0x00020310u, 0, false, "aaxaaa", "a"},
        {"longest run outside", 0xBFC05FA8u, 0x00020300u, 0x00020310u, 0, false, "ab,cde", ","},
        {"tokeniser", 0xBFC06008u, 0x00020300u, 0x00020310u, 0, false, "a,,b", ","},
        {"sort with its callbacks", 0xBFC08478u, 0x00020300u, 7, 4, false},
        {"string to integer, automatic base", 0xBFC086E8u, 0x00020300u, 0x00020310u, 0, false, " -0x1fZ", ""},
        {"string to integer, out of range", 0xBFC086E8u, 0x00020300u, 0x00020310u, 10, false, "99999999999", ""},
        {"decimal front end", 0xBFC05ED4u, 0x00020300u, 0x00020310u, 0, false, "+123 ", ""},
    };
    auto run = [&](const Scenario& s, u32 leave_at, std::vector<u32>* ends) {
        reset();
        print_double();
        // free 0x20000 (0x40), taken 0x20100 (0x20), free 0x20120 (0x18), free 0x20200 (0x100)
        poke32(kRoot1, 0x00020000u);
        block(0x00020000u, 0x00020120u, 0x40);
        block(0x00020100u, 0x11111111u, 0x20);
        block(0x00020120u, 0x00020200u, 0x18);
        block(0x00020200u, kMarker, 0x100);
        for (u32 i = 0; i < 0x18; i += 4) poke32(0x00020108u + i, 0x70000000u + i);
        if (s.threads) kernel_call(0xC0, 0x08, 0x00030000u, 0x800);
        if (s.text) poke_text(0x00020300u, s.text);
        if (s.set) poke_text(0x00020310u, s.set);
        if (s.entry == 0xBFC08478u) {  // seven one-character texts in descending order, strcmp the callback
            for (u32 i = 0; i < 7; ++i) poke32(0x00020300u + 4 * i, '0' + 7 - i);
            ctx.gpr[7] = 0xBFC05A44u;
        }
        for (u32 r = 8; r < 26; ++r) ctx.gpr[r] = 0x1000u * r + 0x77;
        ctx.gpr[4] = s.a0;
        ctx.gpr[5] = s.a1;
        ctx.gpr[6] = s.a2;
        if (s.entry != 0xBFC08478u) ctx.gpr[7] = 0x7077;
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = leave_at;
        call(s.entry);
        if (ends) *ends = g_block_ends.continuations;
        return snapshot(0x00020000u, 0x00030400u);
    };
    expect_every_block_end_resumes(list, run);
}

TEST_F(HeapThreads, CharacterValuesSpansAndTheTokeniser) {
    constexpr u32 S = 0x801A0000u, C = 0x801A0100u;
    struct Row {
        const char* what;
        u32 number;
        const char* text;
        const char* set;
        u32 a0;  // used when text is null
        u32 v0;  // an offset from S for the set search (0 = none)
    };
    const Row rows[] = {
        {"digit 0", 0x0A, nullptr, nullptr, 0x30, 0},
        {"digit 9", 0x0A, nullptr, nullptr, 0x39, 9},
        {"digit a", 0x0A, nullptr, nullptr, 0x61, 10},
        {"digit F", 0x0A, nullptr, nullptr, 0x46, 15},
        {"digit g", 0x0A, nullptr, nullptr, 0x67, 0x0098967F},
        {"digit G", 0x0A, nullptr, nullptr, 0x47, 0x0098967F},
        {"digit /", 0x0A, nullptr, nullptr, 0x2F, 0x0098967F},
        {"digit :", 0x0A, nullptr, nullptr, 0x3A, 0x0098967F},
        {"digit -80", 0x0A, nullptr, nullptr, 0xFFFFFFB0u, 0x0098967F},
        {"abs 5", 0x0E, nullptr, nullptr, 5, 5},
        {"abs -5", 0x0E, nullptr, nullptr, (u32)-5, 5},
        {"abs 0", 0x0E, nullptr, nullptr, 0, 0},
        {"abs min", 0x0E, nullptr, nullptr, 0x80000000u, 0x80000000u},
        {"run xxab/ab", 0x21, "xxab", "ab", 0, 2},
        {"run aaxaaa/a", 0x21, "aaxaaa", "a", 0, 3},
        {"run empty text", 0x21, "", "a", 0, 0},
        {"run empty set", 0x21, "abc", "", 0, 0},
        {"outside ab,cde", 0x22, "ab,cde", ",", 0, 3},
        {"outside abc/abc", 0x22, "abc", "abc", 0, 0},
        {"outside abc/empty", 0x22, "abc", "", 0, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.text) {
            poke_text(S, r.text);
            poke_text(C, r.set);
            EXPECT_EQ(kernel_call(0xA0, r.number, S, C), r.v0);
        } else {
            EXPECT_EQ(kernel_call(0xA0, r.number, r.a0), r.v0);
        }
    }
    EXPECT_EQ(kernel_call(0xA0, 0x0A, 0x46), 15u);
    EXPECT_EQ(ctx.gpr[4], 0x66u);  // upper case letters leave a0 lowered
    poke_text(S, "hello");
    poke_text(C, "lo");
    EXPECT_EQ(kernel_call(0xA0, 0x20, S, C), S + 2);
    poke_text(C, "");
    EXPECT_EQ(kernel_call(0xA0, 0x20, S, C), 0u);
    poke_text(C, "z");
    EXPECT_EQ(kernel_call(0xA0, 0x20, S, C), 0u);

    // The tokeniser: right after start-up a continuing call answers 0.
    poke_text(C, ",");
    EXPECT_EQ(kernel_call(0xA0, 0x23, 0, C), 0u);
    poke_text(S, "a,,b");
    EXPECT_EQ(kernel_call(0xA0, 0x23, S, C), S);
    EXPECT_EQ(ram8(S + 1), 0u);
    EXPECT_EQ(kernel_call(0xA0, 0x23, 0, C), S + 2);  // the empty token
    EXPECT_EQ(ram8(S + 2), 0u);
    EXPECT_EQ(kernel_call(0xA0, 0x23, 0, C), S + 3);
    EXPECT_EQ(ram32(0x854C), 0u);
    EXPECT_EQ(kernel_call(0xA0, 0x23, 0, C), 0u);
    EXPECT_EQ(kernel_call(0xA0, 0x23, 0, C), 0u);
    poke_text(S, "");
    EXPECT_EQ(kernel_call(0xA0, 0x23, S, C), S);
    EXPECT_EQ(kernel_call(0xA0, 0x23, 0, C), 0u);
}

// Guest callbacks that record the first argument of every call (count at
// 0x801C0200, addresses from 0x801C0204) and answer *a1 - *a0 (search) or
// *a0 - *a1 (sort).
class SearchSort : public HeapThreads {
protected:
    void callback(bool sort) {
        const u32 code[] = {0x3C08801Cu, 0x8D090200u, 0x00095080u, 0x01485021u,
                            0xAD440204u, 0x25290001u, 0xAD090200u, sort ? 0x8C820000u : 0x8CA20000u,
                            sort ? 0x8CAB0000u : 0x8C8B0000u, 0x03E00008u, 0x004B1023u};
        for (u32 i = 0; i < 11; ++i) poke32(kCallback + 4 * i, code[i]);
        poke32(0x801C0200u, 0);
    }
    std::vector<u32> calls() const {
        std::vector<u32> out;
        for (u32 i = 0; i < ram32(0x801C0200u); ++i) out.push_back(ram32(0x801C0204u + 4 * i));
        return out;
    }
    u32 search(u32 number, u32 key, u32 base, u32 count) {
        poke32(kKey, key);
        poke32(0x801FFF10u, kCallback);  // the fifth argument
        ctx.gpr[29] = 0x801FFF00u;
        return kernel_call(0xA0, number, kKey, base, count, 4);
    }
    static constexpr u32 kCallback = 0x801C0000u, kKey = 0x801C1000u, kBase = 0x801C2000u;
};

TEST_F(SearchSort, BinarySearchProbesTheMiddleAndLinearSearchEveryElementInOrder) {
    callback(false);
    const u32 words[] = {10, 20, 30, 40, 50};
    for (u32 i = 0; i < 5; ++i) poke32(kBase + 4 * i, words[i]);
    auto idx = [](std::vector<u32> v) {
        for (u32& a : v) a = (a - kBase) / 4;
        return v;
    };
    EXPECT_EQ(search(0x36, 20, kBase, 5), kBase + 4);
    EXPECT_EQ(idx(calls()), (std::vector<u32>{2, 1}));
    callback(false);
    EXPECT_EQ(search(0x36, 10, kBase, 5), kBase);
    EXPECT_EQ(idx(calls()), (std::vector<u32>{2, 1, 0}));
    callback(false);
    EXPECT_EQ(search(0x36, 55, kBase, 5), 0u);
    EXPECT_EQ(idx(calls()), (std::vector<u32>{2, 4}));
    callback(false);
    EXPECT_EQ(search(0x36, 20, kBase, 0), 0u);
    EXPECT_TRUE(calls().empty());

    // Linear search: callback(key, element) = element - key here, 0 a match.
    callback(false);
    EXPECT_EQ(search(0x35, 20, kBase, 3), kBase + 4);
    EXPECT_EQ(ram32(0x801C0200u), 2u);
    EXPECT_EQ(ram32(0x801C0204u), kKey);  // the key first
    callback(false);
    EXPECT_EQ(search(0x35, 99, kBase, 3), 0u);
    EXPECT_EQ(ram32(0x801C0200u), 3u);
    callback(false);
    EXPECT_EQ(search(0x35, 10, kBase, 0), 0u);
    EXPECT_EQ(search(0x35, 10, kBase, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(ram32(0x801C0200u), 0u);
}

// Without elements the linear search returns at once: no frame, no store in
// the caller's argument words, a0, a2 and a3 as they came.
TEST_F(SearchSort, LinearSearchWithoutElementsWritesNothing) {
    callback(false);
    for (const u32 count : {0u, 0xFFFFFFFFu, 0x80000000u}) {
        SCOPED_TRACE(testing::Message() << "count 0x" << std::hex << count);
        for (u32 a = 0x801FFEC0u; a < 0x801FFF40u; a += 4) poke32(a, 0x5A000000u + a);
        poke32(0x801FFF10u, kCallback);  // the fifth argument
        ctx.gpr[29] = 0x801FFF00u;
        EXPECT_EQ(kernel_call(0xA0, 0x35, kKey, kBase, count, 4), 0u);
        EXPECT_EQ(ctx.gpr[5], 0u);
        EXPECT_EQ(ctx.gpr[4], kKey);
        EXPECT_EQ(ctx.gpr[6], count);
        EXPECT_EQ(ctx.gpr[7], 4u);
        for (u32 a = 0x801FFEC0u; a < 0x801FFF40u; a += 4) {
            if (a != 0x801FFF10u) {
                EXPECT_EQ(ram32(a), 0x5A000000u + a) << std::hex << "word 0x" << a;
            }
        }
        EXPECT_EQ(ram32(0x801C0200u), 0u) << "no call";
    }
}

// Left at each block end, the callback's return included, and re-entered at
// the continuation, each search ends with the same registers, the same calls
// and the same memory (the frame and the caller's argument words) as a whole
// run, on the roads of a match, of no match and of no elements.
TEST_F(SearchSort, EveryBlockEndOfTheSearchesResumesWithTheSameResult) {
    struct Scenario {
        const char* name;
        u32 entry, key, count;
    };
    const Scenario list[] = {
        {"binary search, a match below the middle", 0xBFC06180u, 20, 5},
        {"binary search, a match at the first probe", 0xBFC06180u, 30, 5},
        {"binary search, no match above", 0xBFC06180u, 55, 5},
        {"binary search, no match below", 0xBFC06180u, 5, 5},
        {"binary search, no elements", 0xBFC06180u, 20, 0},
        {"linear search, a match", 0xBFC0611Cu, 20, 3},
        {"linear search, no match", 0xBFC0611Cu, 99, 3},
        {"linear search, no elements", 0xBFC0611Cu, 20, 0},
    };
    auto run = [&](const Scenario& s, u32 leave_at, std::vector<u32>* ends) {
        reset();
        callback(false);
        const u32 words[] = {10, 20, 30, 40, 50};
        for (u32 i = 0; i < 5; ++i) poke32(kBase + 4 * i, words[i]);
        poke32(kKey, s.key);
        for (u32 a = 0x801FFE00u; a < 0x801FFF40u; a += 4) poke32(a, 0x5A000000u + a);
        poke32(0x801FFF10u, kCallback);  // the fifth argument
        for (u32 r = 8; r < 26; ++r) ctx.gpr[r] = 0x1000u * r + 0x77;
        ctx.gpr[29] = 0x801FFF00u;
        ctx.gpr[4] = kKey;
        ctx.gpr[5] = kBase;
        ctx.gpr[6] = s.count;
        ctx.gpr[7] = 4;
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = leave_at;
        call(s.entry);
        if (ends) *ends = g_block_ends.continuations;
        return snapshot(0x801C0000u, 0x801FFF40u);
    };
    expect_every_block_end_resumes(list, run);
}

TEST_F(SearchSort, ShellSortCallsAndSwaps) {
    callback(true);
    const u32 five[] = {5, 4, 3, 2, 1};
    for (u32 i = 0; i < 5; ++i) poke32(kBase + 4 * i, five[i]);
    ctx.gpr[29] = 0x801FFF00u;
    kernel_call(0xA0, 0x31, kBase, 5, 4, kCallback);
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ram32(kBase + 4 * i), i + 1);
    EXPECT_EQ(ram32(0x801C0200u), 10u) << "ten calls, each a swap at gap 1";

    callback(true);
    const u32 seven[] = {7, 6, 5, 4, 3, 2, 1};
    for (u32 i = 0; i < 7; ++i) poke32(kBase + 4 * i, seven[i]);
    kernel_call(0xA0, 0x31, kBase, 7, 4, kCallback);
    for (u32 i = 0; i < 7; ++i) EXPECT_EQ(ram32(kBase + 4 * i), i + 1);
    const std::vector<u32> c = calls();
    ASSERT_GE(c.size(), 3u);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(c[i], kBase + 4 * i) << "a pass at gap 4 first";

    // Count 0, 1 or size 0: no call, nothing changes.
    callback(true);
    kernel_call(0xA0, 0x31, kBase, 1, 4, kCallback);
    kernel_call(0xA0, 0x31, kBase, 0, 4, kCallback);
    kernel_call(0xA0, 0x31, kBase, 5, 0, kCallback);
    EXPECT_EQ(ram32(0x801C0200u), 0u);
    // Count 2: one call, a swap only for a positive answer.
    poke32(kBase, 1);
    poke32(kBase + 4, 2);
    kernel_call(0xA0, 0x31, kBase, 2, 4, kCallback);
    EXPECT_EQ(ram32(0x801C0200u), 1u);
    EXPECT_EQ(ram32(kBase), 1u);
}

TEST_F(HeapThreads, StringToInteger) {
    constexpr u32 S = 0x801A0000u, E = 0x801A0100u;
    const Conversion rows[] = {
        {"12", 1, 0, -1, 22},
        {"12", 37, 0, -1, 22},
        {"12", 0xFFFFFFFFu, 0, -1, 22},
        {" \t-42", 10, (u32)-42, 6, 0},
        {"12 34", 10, 12, 3, 0},
        {"+-1", 10, 0, 2, 0},
        {"  -12abc", 10, (u32)-12, 6, 0},
        {"0x1f", 0, 31, 5, 0},
        {"017", 0, 15, 4, 0},
        {"17", 0, 17, 3, 0},
        {"0X1f", 0, 0, 2, 0},
        {"08", 0, 0, 2, 0},
        {"0x", 0, 0, 3, 0},
        {"1f", 16, 31, 3, 0},
        {"1F", 16, 31, 3, 0},
        {"0x1f", 16, 0, 2, 0},
        {"z", 36, 35, 2, 0},
        {"2147483647", 10, 0x7FFFFFFFu, 11, 0},
        {"2147483648", 10, 0x7FFFFFFFu, 10, 34},
        {"-2147483648", 10, 0x80000000u, 12, 0},
        {"-2147483649", 10, 0x80000000u, 11, 34},
        {"5000000000", 10, 0x7FFFFFFFu, 10, 34},
    };
    for (const Conversion& r : rows) expect_conversion(r);
    // The decimal front end: the value through a1, the end position as result.
    poke_text(S, "123xyz");
    EXPECT_EQ(kernel_call(0xA0, 0x12, S, E), S + 4);
    EXPECT_EQ(ram32(E), 123u);
}

// The range test of a digit is exact: magnitude x base + digit against
// 0x7FFFFFFF, or 0x80000000 after a minus sign. Each row goes wrong for a test
// that leaves out one of its inputs: the product's high word (the low word
// alone looks small), the carry of the digit into it, or the minus flag.
TEST_F(HeapThreads, StringToIntegerRangeTestReadsTheWholeProduct) {
    const Conversion rows[] = {
        // The low word of 429496729 x 10 is 0xFFFFFFFA: the digit carries out.
        {"4294967296", 10, 0x7FFFFFFFu, 10, 34},
        {"-4294967296", 10, 0x80000000u, 11, 34},
        // 0x55555555 x 3 is 0xFFFFFFFF, and the digit 1 carries out.
        {"102002022201221111211", 3, 0x7FFFFFFFu, 21, 34},
        // High word 1 over a small low word: 429496730 x 10, 0x10000000 x 16.
        {"4294967301", 10, 0x7FFFFFFFu, 10, 34},
        {"100000000", 16, 0x7FFFFFFFu, 9, 34},
        // After a minus sign the magnitude 0x80000000 is taken; a further digit
        // makes a negative high word and a low word of 0.
        {"-21474836480", 10, 0x80000000u, 12, 34},
        {"-800000000", 16, 0x80000000u, 10, 34},
        // The limit moves by one with the minus sign, in every base.
        {"7fffffff", 16, 0x7FFFFFFFu, 9, 0},
        {"80000000", 16, 0x7FFFFFFFu, 8, 34},
        {"-80000000", 16, 0x80000000u, 10, 0},
        {"-80000001", 16, 0x80000000u, 9, 34},
        {"zik0zj", 36, 0x7FFFFFFFu, 7, 0},
        {"zik0zk", 36, 0x7FFFFFFFu, 6, 34},
        {"-zik0zk", 36, 0x80000000u, 8, 0},
        {"-zik0zl", 36, 0x80000000u, 7, 34},
    };
    for (const Conversion& r : rows) expect_conversion(r);
}

TEST_F(HeapThreads, SystemInformation) {
    struct Row {
        u32 index, v0;
    };
    poke32(0x60, 2);
    ctx.cop0[15] = 0;
    const Row rows[] = {{15, 0},    {0xFFFFFFFFu, 0}, {0, 0x20260101u}, {1, 0xBFC0A318u}, {2, 0},
                        {3, 2048}, {4, 1024},        {5, 512},         {6, 1},           {7, 3},
                        {8, 0},    {14, 0}};
    for (const Row& r : rows) {
        ctx.gpr[2] = 0xDEAD;
        EXPECT_EQ(kernel_call(0xA0, 0xB4, r.index), r.v0) << "index " << r.index;
    }
    poke32(0x60, 8);
    EXPECT_EQ(kernel_call(0xA0, 0xB4, 3), 8192u);
    ctx.cop0[15] = 0x00000002u;
    EXPECT_EQ(kernel_call(0xA0, 0xB4, 2), 2u);
    const std::string text(reinterpret_cast<const char*>(builtin_image().data()) + 0xA318);
    EXPECT_FALSE(text.empty());
}

TEST_F(HeapThreads, RandomNumbersFromTheClearedSeedAndAfterSeeding) {
    const u32 unseeded[] = {0, 21468, 9988, 22117};
    for (u32 v : unseeded) EXPECT_EQ(kernel_call(0xA0, 0x2F), v);
    kernel_call(0xA0, 0x30, 1);
    EXPECT_EQ(ram32(0x8548), 1u);
    const u32 seeded[] = {16838, 5758, 10113, 17515};
    for (u32 v : seeded) EXPECT_EQ(kernel_call(0xA0, 0x2F), v);
}

}  // namespace
}  // namespace bios_test
