// The memory block routines through their A0 numbers from a MIPS program:
// counts of 0, memmove's directions, memcmp's -1/0/1, and the wrappers'
// null pointers and signed counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios/bios_machine.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

class MemoryBlocks : public BiosMachine {};

constexpr u32 B = 0x801A0000u;  // blocks, 0x100 bytes apart, filled with 0xEE
u32 block(int i) { return B + 0x100u * (u32)i; }

TEST_F(MemoryBlocks, ResultsAndBytes) {
    // The fill spans blocks 0 to 15, so a byte that no routine wrote still reads 0xEE. The mask
    // turns the program's address into an index into the 2 MB of RAM: 0x801A0000 becomes 0x1A0000.
    for (u32 a = B; a < B + 0x1000; ++a) g_psx_ram[a & 0x1FFFFF] = 0xEE;
    poke_text(block(0), "abcd");
    poke_text(block(1), "abcd");
    // 0x80 against 0x7F tells unsigned bytes from signed ones: unsigned gives 1, signed would give
    // -1. From offset 1 the blocks hold "ab" and "ac", which give -1.
    poke_bytes(block(2), {0x80, 'a', 'b'});
    poke_bytes(block(3), {0x7F, 'a', 'c'});
    poke_text(block(4), "wxyz");
    poke_text(block(6), "1234");
    struct Row {
        const char* what;
        u32 fn, a0, a1, a2;
        u32 v0;
    };
    // Each row's last value is the expected v0. All rows run before any byte is checked, so a row
    // must not write where another row's result is still to be read; the rows sharing block 8 all
    // expect no copy. bcopy takes its source first, memcpy and memmove their destination.
    const Row rows[] = {
        {"memcpy count 0", kcall(0xA0, 0x2A), block(5), block(4), 0, block(5)},
        {"memset 0x1234, 2", kcall(0xA0, 0x2B), block(5) + 8, 0x1234, 2, block(5) + 8},
        {"memset count 0", kcall(0xA0, 0x2B), block(5) + 16, 0x55, 0, block(5) + 16},
        {"memmove backwards", kcall(0xA0, 0x2C), block(0) + 1, block(0), 3, block(0) + 1},
        {"memmove forwards", kcall(0xA0, 0x2C), block(1), block(1) + 1, 3, block(1)},
        {"memmove same", kcall(0xA0, 0x2C), block(4), block(4), 4, block(4)},
        {"memmove far above", kcall(0xA0, 0x2C), block(7), block(4), 4, block(7)},
        {"memcmp 0x80 0x7F", kcall(0xA0, 0x2D), block(2), block(3), 1, 1},
        {"memcmp ab ac", kcall(0xA0, 0x2D), block(2) + 1, block(3) + 1, 2, (u32)-1},
        {"memcmp count 0", kcall(0xA0, 0x2D), 0, 0, 0, 0},
        {"bcopy null source", kcall(0xA0, 0x27), 0, block(8), 4, 0},
        {"bcopy count -1", kcall(0xA0, 0x27), block(6), block(8), (u32)-1, block(6)},
        {"bcopy count 0", kcall(0xA0, 0x27), block(6), block(8), 0, block(6)},
        {"bcopy", kcall(0xA0, 0x27), block(6), block(9), 4, block(6)},
        {"bzero 4", kcall(0xA0, 0x28), block(10) + 1, 4, 0, block(10) + 1},
        {"bzero 0", kcall(0xA0, 0x28), block(11), 0, 0, 0},
        {"bzero -5", kcall(0xA0, 0x28), block(11), (u32)-5, 0, 0},
        {"bzero null", kcall(0xA0, 0x28), 0, 4, 0, 0},
        {"bcmp null a", kcall(0xA0, 0x29), 0, block(3), 1, 0},
        {"bcmp null b", kcall(0xA0, 0x29), block(2), 0, 1, 0},
        {"bcmp as memcmp", kcall(0xA0, 0x29), block(2) + 1, block(3) + 1, 2, (u32)-1},
        {"bcmp greater", kcall(0xA0, 0x29), block(2), block(3), 1, 1},
    };
    std::vector<Case> cases;
    // Order is kept, so result i belongs to row i.
    for (const Row& r : rows) cases.push_back({r.fn, r.a0, r.a1, r.a2, 0});
    const std::vector<Result> res = run_driver(cases);
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(res[i].v0, rows[i].v0) << rows[i].what << std::hex << " got 0x" << res[i].v0;
    // The explicit length keeps zero bytes in the string, which the bzero check needs.
    auto bytes = [&](u32 a, u32 n) { return std::string((const char*)&g_psx_ram[a & 0x1FFFFF], n); };
    EXPECT_EQ(bytes(block(5), 1), "\xEE");                       // memcpy count 0
    EXPECT_EQ(bytes(block(5) + 8, 3), "\x34\x34\xEE");            // memset low byte
    EXPECT_EQ(bytes(block(5) + 16, 1), "\xEE");                  // memset count 0
    // The bytes a, b, c move up by one over their own source; copying from the low end would smear
    // the first byte into "aaaa".
    EXPECT_EQ(bytes(block(0), 4), "aabc");                       // backwards copy
    // Three bytes from offset 1 land at offset 0, and the old last d stays.
    EXPECT_EQ(bytes(block(1), 4), "bcdd");                       // forward copy
    EXPECT_EQ(bytes(block(7), 5), std::string("wxyz\xEE", 5));   // far above
    // Covers three rows: null source, count -1 and count 0.
    EXPECT_EQ(bytes(block(8), 1), "\xEE");                       // bcopy copied nothing
    EXPECT_EQ(bytes(block(9), 5), std::string("1234\xEE", 5));
    // Starts one byte before the cleared range, so both neighbours are checked.
    EXPECT_EQ(bytes(block(10), 6), std::string("\xEE\0\0\0\0\xEE", 6));  // exactly 4 cleared
    EXPECT_EQ(bytes(block(11), 1), "\xEE");
}

}  // namespace
}  // namespace bios_test
