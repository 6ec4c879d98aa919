// The string routines through their A0 numbers from a MIPS program: signed
// characters, the whole-register character compares, counts of 0, strstr
// with empty texts, and the 16-byte word copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios/bios_machine.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

// Each test writes its texts into fixed guest RAM slots, runs a batch of calls through
// run_driver() and compares v0, and for the copies also the destination bytes. Results come back
// in the order of the cases, so both are matched by index. The checks start only after the whole
// batch has run, so calls that write must each have a destination slot of their own.
class StringRoutines : public BiosMachine {};

constexpr u32 T = 0x801A0000u;  // texts, 0x40 bytes apart
constexpr u32 D = 0x801B0000u;  // destinations, 0x40 bytes apart, filled with 0xEE
// A text must fit in 0x40 bytes with its terminator, or it runs into the next slot.
u32 text(int i) { return T + 0x40u * (u32)i; }
u32 dest(int i) { return D + 0x40u * (u32)i; }

struct Row {
    const char* what;
    u32 number;  // A0 number
    u32 a0, a1, a2;
    u32 v0;
};

TEST_F(StringRoutines, ResultsOfTheEdgeCases) {
    // Rows refer to these by index, so new texts belong at the end. Bytes of 0x80 and above
    // separate signed from unsigned character handling.
    const std::vector<std::vector<u8>> texts = {
        {'a', 'b', 'c', 0},       // 0
        {0x61, 0xE9, 0},          // 1
        {'a', 'b', 'c', 'a', 0},  // 2
        {0x80, 0},                // 3
        {'a', 0},                 // 4
        {'b', 0},                 // 5
        {'a', 'b', 0},            // 6
        {'a', 'b', 'd', 0},       // 7
        {'h', 'e', 'l', 'l', 'o', 0},  // 8
        {'l', 'l', 0},            // 9
        {0},                      // 10 the empty text
        {'a', 'b', 'c', 'd', 0},  // 11
        {0x61, 0x62, 0xFF},       // 12 bytes for memchr
    };
    for (size_t i = 0; i < texts.size(); ++i) poke_bytes(text((int)i), texts[i]);
    // toupper compares the whole register, so 0x161 isn't taken for 0x61. strchr sees characters
    // as signed: byte 0xE9 matches -23 but not 0xE9, while memchr matches 0xFF and not -1. strcmp
    // returns the signed difference, -128 - 97 = -225, or 98 - 0 = 98 when one text ends first.
    // Searching for character 0 gives 0, not the terminator's address as in standard C. strstr
    // returns the text for an empty pattern, but 0 if the text is empty too.
    const Row rows[] = {
        {"toupper a", 0x25, 0x61, 0, 0, 0x41},
        {"toupper 0x161", 0x25, 0x161, 0, 0, 0x161},
        {"toupper -1", 0x25, 0xFFFFFFFFu, 0, 0, 0xFFFFFFFFu},
        {"tolower Z", 0x26, 0x5A, 0, 0, 0x7A},
        {"tolower 0xC1", 0x26, 0xC1, 0, 0, 0xC1},
        {"memchr 0xFF", 0x2E, text(12), 0xFF, 3, text(12) + 2},
        {"memchr -1", 0x2E, text(12), 0xFFFFFFFFu, 3, 0},
        {"memchr count 0", 0x2E, 0, 0x00, 0, 0},
        {"strchr 0", 0x1E, text(0), 0, 0, 0},
        {"strrchr 0", 0x1F, text(0), 0, 0, 0},
        {"strchr 0xE9", 0x1E, text(1), 0xE9, 0, 0},
        {"strchr -23", 0x1E, text(1), 0xFFFFFFE9u, 0, text(1) + 1},
        {"strrchr a", 0x1F, text(2), 0x61, 0, text(2) + 3},
        {"strcmp 0x80 a", 0x17, text(3), text(4), 0, (u32)-225},
        {"strcmp b a", 0x17, text(5), text(4), 0, 1},
        {"strcmp ab a", 0x17, text(6), text(4), 0, 98},
        {"strcmp equal", 0x17, text(0), text(0) , 0, 0},
        {"strncmp count 0", 0x18, 0, 0, 0, 0},
        {"strncmp abc abd 2", 0x18, text(0), text(7), 2, 0},
        {"strncmp abc abd 3", 0x18, text(0), text(7), 3, (u32)-1},
        {"strlen", 0x1B, text(8), 0, 0, 5},
        {"strlen empty", 0x1B, text(10), 0, 0, 0},
        {"strstr ll", 0x24, text(8), text(9), 0, text(8) + 2},
        {"strstr empty pattern", 0x24, text(0), text(10), 0, text(0)},
        {"strstr empty both", 0x24, text(10), text(10), 0, 0},
        {"strstr longer pattern", 0x24, text(0), text(11), 0, 0},
    };
    std::vector<Case> cases;
    for (const Row& r : rows) cases.push_back({kcall(0xA0, r.number), r.a0, r.a1, r.a2, 0});
    const std::vector<Result> res = run_driver(cases);
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(res[i].v0, rows[i].v0) << rows[i].what << std::hex << " got 0x" << res[i].v0;
}

TEST_F(StringRoutines, CopiesAndConcatenations) {
    poke_text(text(0), "xy");
    poke_text(text(1), "hello");
    poke_text(text(2), "abc");
    // Fills 16 slots, and must come before the starting texts below, which it would erase. The
    // mask turns a guest address into an offset in the 2 MB RAM.
    for (u32 a = D; a < D + 0x400; ++a) g_psx_ram[a & 0x1FFFFF] = 0xEE;
    poke_text(dest(3), "x");
    poke_text(dest(4), "x");
    poke_text(dest(6), "ab");
    const std::vector<Case> cases = {
        {kcall(0xA0, 0x1A), dest(0), text(0), 5, 0},  // strncpy xy, 5
        {kcall(0xA0, 0x1A), dest(1), text(1), 3, 0},  // strncpy hello, 3
        {kcall(0xA0, 0x1A), dest(2), text(1), 0, 0},  // strncpy count 0
        {kcall(0xA0, 0x16), dest(3), text(2), 2, 0},  // strncat x + abc, 2
        {kcall(0xA0, 0x16), dest(4), text(2), 0, 0},  // strncat count 0
        {kcall(0xA0, 0x19), dest(5), text(1), 0, 0},  // strcpy
        {kcall(0xA0, 0x15), dest(6), text(2), 0, 0},  // strcat
    };
    const std::vector<Result> r = run_driver(cases);
    // Every one of these routines returns its destination, even for a count of 0.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(r[i].v0, cases[i].a0) << i;
    auto bytes = [&](u32 a, u32 n) {
        std::vector<u8> v;
        for (u32 i = 0; i < n; ++i) v.push_back(ram8(a + i));
        return v;
    };
    // strncpy pads with zeros up to the count: two characters and three zeros. The 0xEE after them
    // shows that it stopped there.
    EXPECT_EQ(bytes(dest(0), 6), (std::vector<u8>{'x', 'y', 0, 0, 0, 0xEE}));
    // When the count runs out first, no terminator is written.
    EXPECT_EQ(bytes(dest(1), 4), (std::vector<u8>{'h', 'e', 'l', 0xEE}));
    EXPECT_EQ(bytes(dest(2), 1), (std::vector<u8>{0xEE}));
    // strncat's count covers only the characters taken, so the terminator comes on top of the two.
    EXPECT_EQ(bytes(dest(3), 5), (std::vector<u8>{'x', 'a', 'b', 0, 0xEE}));
    EXPECT_EQ(bytes(dest(4), 3), (std::vector<u8>{'x', 0, 0xEE}));
    EXPECT_EQ(bytes(dest(5), 7), (std::vector<u8>{'h', 'e', 'l', 'l', 'o', 0, 0xEE}));
    EXPECT_EQ(bytes(dest(6), 7), (std::vector<u8>{'a', 'b', 'a', 'b', 'c', 0, 0xEE}));
}

// Unlike the calls above, this one goes straight to a ROM address and takes the source in a0 and
// the destination in a1. It returns the byte count, 16.
TEST_F(StringRoutines, SixteenByteCopyMovesFourWords) {
    // The source has a fifth word, 0x55555555, so copying too much would overwrite the fifth
    // marker in the destination.
    for (u32 i = 0; i < 5; ++i) poke32(text(0) + 4 * i, 0x11111111u * (i + 1));
    for (u32 i = 0; i < 5; ++i) poke32(dest(0) + 4 * i, 0xEEEEEEEEu);
    const std::vector<Result> r = run_driver({{0xBFC05AFCu, text(0), dest(0), 0, 0}});
    EXPECT_EQ(r[0].v0, 16u);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ram32(dest(0) + 4 * i), 0x11111111u * (i + 1));
    EXPECT_EQ(ram32(dest(0) + 16), 0xEEEEEEEEu);
}

}  // namespace
}  // namespace bios_test
