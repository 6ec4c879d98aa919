// Main's and the top-level loop's routines in the generated game set: each
// entry's row and code range, the one-word entries beside the bodies they
// run on into, and every resume row inside its routine.
#include <map>

#include "game_dispatch.h"
#include "harness/game_machine.h"
#include "runtime/dispatch/dispatch.h"

namespace game_test {
namespace {

// Compares the generated dispatch rows and code ranges with a fixed list of routines, without
// running guest code. A routine needs a range of the exact length, one row with resume 0 at its
// entry and the listed number of resume rows inside it. A second test reads two instruction words
// from the executable's bytes and requires that no code range covers them.
struct Routine {
    u32 entry, bytes, resume_rows;
};
// A one-word entry ends where its body's own range begins: 0x8001A648 plus 4 is 0x8001A64C.
const Routine kRoutines[] = {
    {0x80010000u, 0x150, 21}, {0x80019CA0u, 0x984, 153}, {0x8001A648u, 0x4, 0},  {0x8001A64Cu, 0x3F0, 41},
    {0x8001AA44u, 0x140, 7},  {0x8001AB90u, 0x4, 0},     {0x8001AB94u, 0x3C8, 36}, {0x8001B294u, 0x8, 0},
    {0x8001B29Cu, 0x24, 0},   {0x8001BB24u, 0x4, 0},     {0x8001BB28u, 0x88, 5},  {0x8001BBB0u, 0xB8, 10},
    {0x8001BC74u, 0x25C, 29}, {0x8001BF88u, 0x178, 20},  {0x8001C124u, 0x4, 0},
};

TEST(LoopLayout, RowsCodeRangesAndResumePoints) {
    std::map<u32, u32> ranges;
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i) ranges[k_psx_game_code_ranges[i].start] = k_psx_game_code_ranges[i].length;
    for (const Routine& r : kRoutines) {
        // Checked before the lookup below, because operator[] would insert a length of 0 for a
        // missing entry.
        ASSERT_TRUE(ranges.count(r.entry)) << std::hex << r.entry;
        EXPECT_EQ(ranges[r.entry], r.bytes) << std::hex << r.entry;
        u32 entry_rows = 0, resume_rows = 0;
        for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
            const PsxGameDispatchRow& row = k_psx_game_dispatch[i];
            if (row.address == r.entry && row.resume == 0) ++entry_rows;
            if (row.resume != 0 && row.address > r.entry && row.address < r.entry + r.bytes) ++resume_rows;
        }
        EXPECT_EQ(entry_rows, 1u) << std::hex << r.entry;
        EXPECT_EQ(resume_rows, r.resume_rows) << std::hex << r.entry;
    }
    // The loop's four stretches begin at rows of their own.
    for (u32 a : {0x80019EC4u, 0x80019FA8u, 0x8001A25Cu}) {
        bool found = false;
        for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) found |= k_psx_game_dispatch[i].address == a;
        EXPECT_TRUE(found) << std::hex << a;
    }
}

TEST(LoopLayout, TheCallbacksEntryWordsAreInTheStandInText) {
    const std::vector<u8>& exe = standin_exe();
    ASSERT_GT(exe.size(), 0x800u + 0xF7BCu);
    auto word = [&](u32 a) {
        // The text loaded at 0x80010000 starts 0x800 bytes into the file, so 0x8001F7B4 is read at
        // offset 0xFFB4.
        const u32 off = 0x800u + (a - 0x80010000u);
        return (u32)exe[off] | (u32)exe[off + 1] << 8 | (u32)exe[off + 2] << 16 | (u32)exe[off + 3] << 24;
    };
    EXPECT_EQ(word(0x8001F7B4u), 0x8F830100u) << "lw v1, 0x100(gp)";
    EXPECT_EQ(word(0x8001F7B8u), 0x8F820148u) << "lw v0, 0x148(gp)";
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i) {
        const PsxCodeRange& r = k_psx_game_code_ranges[i];
        // This is an overlap test: a range that ends exactly at 0x8001F7B4 passes.
        EXPECT_FALSE(r.start <= 0x8001F7B8u && 0x8001F7B4u < r.start + r.length) << "the two words lie in no range";
    }
}

}  // namespace
}  // namespace game_test
