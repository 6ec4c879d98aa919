// The SPU library unit's layout against its routine table: for every routine
// whose entry is translated, its pieces are entry rows with their own code
// ranges covering exactly the routine's text, the number of resume rows inside
// it is the table's, and entry stubs name the whole routine; a routine not
// translated yet has no row at all, and the words between routines never do.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "runtime/dispatch/dispatch.h"

namespace {

// What the dispatch table has to show for one routine. The pieces exclude the entry itself, which
// the test adds, and resume_rows and stubs are exact counts, so a change in how a routine is split
// has to be entered here too.
struct Routine {
    u32 start, bytes;
    std::vector<u32> before, pieces;  // pieces in front of the entry; further pieces
    u32 resume_rows, stubs;
};

// In address order: guest start, code bytes, pieces, resume rows, entry stubs.
const std::vector<Routine> kUnit = {
        {0x80034458u, 164, {}, {}, 10, 0},
        {0x800344FCu, 60, {}, {}, 3, 0},
        {0x80034538u, 88, {}, {0x80034560u, 0x80034570u, 0x80034584u}, 1, 0},
        {0x80034590u, 40, {}, {0x800345A0u, 0x800345B0u}, 0, 0},
        {0x800345B8u, 40, {}, {}, 0, 0},
        {0x800345E0u, 92, {}, {0x800345F0u, 0x800345F4u, 0x80034600u, 0x80034610u, 0x80034620u}, 1, 0},
        {0x80034648u, 36, {}, {}, 1, 0},
        {0x80034678u, 84, {}, {0x800346C0u, 0x800346C4u}, 2, 0},
        {0x800346D8u, 708, {0x800346D0u}, {0x800346E0u, 0x800346F0u, 0x800347A0u, 0x800347B0u, 0x80034804u, 0x80034840u, 0x80034850u, 0x800348D4u, 0x80034980u}, 22, 0},
        {0x800349A8u, 768, {}, {0x800349E0u, 0x800349FCu, 0x80034A00u, 0x80034A10u, 0x80034A14u, 0x80034A20u, 0x80034A30u, 0x80034A64u, 0x80034A6Cu, 0x80034A84u, 0x80034AA4u, 0x80034AC0u, 0x80034AC8u, 0x80034AD0u, 0x80034AE0u, 0x80034AF0u, 0x80034B94u, 0x80034BA0u, 0x80034BB0u, 0x80034C18u, 0x80034C40u, 0x80034C50u, 0x80034CA0u}, 24, 0},
        {0x80034CA8u, 124, {}, {0x80034CC0u, 0x80034CD0u, 0x80034D0Cu}, 5, 0},
        {0x80034D28u, 508, {}, {0x80034E7Cu, 0x80034E9Cu, 0x80034EACu, 0x80034EDCu, 0x80034EFCu, 0x80034F0Cu, 0x80034F1Cu}, 17, 0},
        {0x80034F28u, 36, {}, {}, 1, 0},
        {0x80034F58u, 700, {}, {0x80034F9Cu, 0x80034FBCu, 0x80034FCCu, 0x80034FDCu, 0x80035098u, 0x8003516Cu, 0x80035204u, 0x8003520Cu}, 14, 0},
        {0x80035218u, 36, {}, {}, 1, 0},
        {0x80035248u, 48, {}, {}, 0, 0},
        {0x80035278u, 232, {}, {}, 10, 0},
        {0x80035368u, 128, {}, {}, 9, 0},
        {0x800353E8u, 140, {}, {}, 9, 0},
        {0x80035478u, 1236, {}, {}, 58, 0},
        {0x80035958u, 1232, {}, {0x80035E00u, 0x80035E04u, 0x80035E0Cu, 0x80035E20u}, 93, 0},
        {0x80035E28u, 76, {}, {}, 5, 0},
        {0x80035E78u, 120, {}, {}, 6, 0},
        {0x80035EF8u, 36, {}, {}, 1, 0},
        {0x80035F28u, 36, {}, {}, 1, 0},
        {0x80035F58u, 404, {}, {0x80035FE4u, 0x80035FF4u, 0x800360A0u, 0x800360A8u, 0x800360C8u, 0x800360E4u}, 19, 0},
        {0x800360F8u, 16, {}, {}, 1, 0},
        {0x80036108u, 444, {}, {}, 15, 0},
        {0x800362C8u, 92, {}, {0x800362FCu}, 5, 0},
        {0x80036328u, 92, {}, {0x8003637Cu}, 4, 0},
        {0x80036388u, 48, {}, {}, 4, 0},
        {0x800363B8u, 164, {}, {}, 11, 0},
        {0x80036468u, 16, {}, {}, 1, 0},
        {0x80036478u, 40, {}, {}, 3, 0},
        {0x800364A0u, 24, {0x8003649Cu}, {}, 0, 0},
        {0x800364B8u, 1528, {}, {0x800364F0u, 0x800366D0u, 0x80036708u, 0x80036750u, 0x800367DCu, 0x800367E4u, 0x800367FCu, 0x80036860u, 0x80036A2Cu}, 91, 14},
        {0x80036AB8u, 208, {}, {}, 5, 0},
        {0x80036B88u, 304, {}, {}, 16, 0},
        {0x80036CB8u, 28, {}, {}, 0, 0},
        {0x80036CD8u, 892, {}, {0x80036DD8u, 0x80036E30u, 0x80036E6Cu, 0x80036F24u, 0x80036F34u, 0x80036F4Cu, 0x80036F50u, 0x80036F88u, 0x80036FA0u, 0x80036FA4u}, 49, 16},
};

// The unit ends at 0x80037054, which is also the end of the last routine, 0x80036CD8 + 892, so no
// gap follows it.
constexpr u32 kUnitStart = 0x80034458u, kUnitBytes = 11260;

// Finds the first row at exactly this address, or null. It may be an entry row or a resume row, so
// callers that need an entry also test that resume is 0.
const PsxGameDispatchRow* row_at(u32 a) {
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address == a) return &k_psx_game_dispatch[i];
    return nullptr;
}

// Two routines have extra entries, each in two runs spaced 8 bytes apart: 7 pairs make the 14
// stubs of the first and 8 pairs the 16 of the second. Any other routine gets an empty list, which
// has to match a stub count of 0.
std::vector<u32> case_entries(const Routine& r) {
    std::vector<u32> out;
    if (r.start == 0x800364B8u)
        for (u32 i = 0; i < 7; ++i) out.insert(out.end(), {0x800365F4u + 8 * i, 0x800366D4u + 8 * i});
    if (r.start == 0x80036CD8u)
        for (u32 i = 0; i < 8; ++i) out.insert(out.end(), {0x80036D30u + 8 * i, 0x80036DF0u + 8 * i});
    return out;
}

TEST(SpuUnitLayout, TheTableCoversTheUnit) {
    u32 covered = 0, between = 0;
    for (size_t i = 0; i < kUnit.size(); ++i) {
        covered += kUnit[i].bytes;
        const u32 end = kUnit[i].start + kUnit[i].bytes;
        const u32 next = i + 1 < kUnit.size() ? kUnit[i + 1].start : kUnitStart + kUnitBytes;
        // The table has to be in address order without overlaps. The check comes before the
        // subtraction because next - end is unsigned and would wrap to a huge gap.
        ASSERT_LE(end, next) << std::hex << kUnit[i].start;
        between += next - end;
    }
    EXPECT_EQ(kUnit.front().start, kUnitStart);
    EXPECT_EQ(covered + between, kUnitBytes);
    // That is 192 bytes of gaps, leaving 11068 bytes of routine code in the unit's 11260.
    EXPECT_EQ(between, 46u * 4 + 8) << "46 words between routines and the two empty words in front of one";
}

TEST(SpuUnitLayout, EveryTranslatedRoutineMatchesItsRow) {
    u32 present = 0, entry_rows = 0, resume_rows = 0;
    for (const Routine& r : kUnit) {
        const u32 end = r.start + r.bytes;
        const PsxGameDispatchRow* entry = row_at(r.start);
        if (entry == nullptr) {
            // Without an entry row no other row may lie in the routine's range, so a routine is
            // either translated with all its pieces or absent altogether.
            for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
                const u32 a = k_psx_game_dispatch[i].address;
                EXPECT_FALSE(a >= r.start && a < end) << std::hex << "a row at 0x" << a << " of routine 0x" << r.start
                                                      << ", which has no entry row";
            }
            continue;
        }
        ++present;
        SCOPED_TRACE(::testing::Message() << std::hex << "routine 0x" << r.start);
        EXPECT_EQ(entry->resume, 0u);
        // The pieces are entry rows whose own code ranges cover the routine.
        std::set<u32> words;
        // The entry counts as the first piece, so words is never left empty for a range of nonzero
        // length and the begin and rbegin reads below have something to read.
        std::vector<u32> pieces{r.start};
        pieces.insert(pieces.end(), r.pieces.begin(), r.pieces.end());
        // Front pieces lie before r.start, so they are checked apart and kept out of words, which
        // would otherwise begin too early. The piece at 0x8003649C has to be one word long to end
        // at its entry 0x800364A0.
        for (u32 p : r.before) {
            const PsxGameDispatchRow* row = row_at(p);
            ASSERT_NE(row, nullptr) << std::hex << "piece 0x" << p;
            EXPECT_EQ(row->resume, 0u);
            const PsxCodeRange& cr = k_psx_game_code_ranges[row->range_index];
            EXPECT_EQ(cr.start, p);
            EXPECT_EQ(cr.start + cr.length, r.start) << "a piece in front ends at the entry";
        }
        for (u32 p : pieces) {
            const PsxGameDispatchRow* row = row_at(p);
            ASSERT_NE(row, nullptr) << std::hex << "piece 0x" << p;
            EXPECT_EQ(row->resume, 0u) << std::hex << p;
            ASSERT_EQ(row->range_count, 1u) << std::hex << p;
            const PsxCodeRange& cr = k_psx_game_code_ranges[row->range_index];
            EXPECT_EQ(cr.start, p) << std::hex << "piece 0x" << p << " translates its own code";
            // Code ranges are in bytes and instructions are 4 bytes, so the set collects one
            // address per instruction.
            for (u32 a = cr.start; a < cr.start + cr.length; a += 4) words.insert(a);
            ++entry_rows;
        }
        // A routine's last word may be the delay slot that begins a piece of
        // the next routine; the pieces' own ranges do not overlap.
        if (!words.count(end - 4)) {
            const PsxGameDispatchRow* slot = row_at(end - 4);
            if (slot != nullptr && slot->resume == 0 && k_psx_game_code_ranges[slot->range_index].start == end - 4)
                words.insert(end - 4);
        }
        EXPECT_EQ(*words.begin(), r.start);
        EXPECT_EQ(*words.rbegin(), end - 4);
        // With the first and last word right, a full count rules out holes: 164 bytes must give 41
        // different addresses.
        EXPECT_EQ(words.size(), r.bytes / 4) << "the pieces cover the routine without gaps";
        entry_rows += (u32)r.before.size();
        // Entry stubs name the whole routine.
        const std::vector<u32> cases = case_entries(r);
        EXPECT_EQ(cases.size(), r.stubs);
        // A stub's range starts at the routine and not at the stub's own address, unlike a piece,
        // so it adds nothing to words and counts only as an entry row.
        for (u32 c : cases) {
            const PsxGameDispatchRow* row = row_at(c);
            ASSERT_NE(row, nullptr) << std::hex << "case entry 0x" << c;
            EXPECT_EQ(row->resume, 0u);
            const PsxCodeRange& cr = k_psx_game_code_ranges[row->range_index];
            EXPECT_EQ(cr.start, r.start);
            EXPECT_EQ(cr.length, r.bytes);
            ++entry_rows;
        }
        u32 resumes = 0;
        for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
            const PsxGameDispatchRow& row = k_psx_game_dispatch[i];
            // A nonzero resume marks a resume row, and it has to repeat the row's own address.
            // Entry rows in the same range are passed over here, having been counted above.
            if (row.address >= r.start && row.address < end && row.resume != 0) {
                EXPECT_EQ(row.resume, row.address);
                ++resumes;
            }
        }
        EXPECT_EQ(resumes, r.resume_rows) << "resume rows inside the routine";
        resume_rows += resumes;
    }
    std::printf("SPU library unit: %u of %zu routines translated, %u entry rows, %u resume rows\n", present,
                kUnit.size(), entry_rows, resume_rows);
    EXPECT_GT(present, 0u);
    // The totals hold only once the whole unit is present. The 165 entry rows are 40 routine
    // entries, 93 further pieces, 2 front pieces and 30 stubs; 518 is the sum of the resume_rows
    // column.
    if (present == kUnit.size()) {
        EXPECT_EQ(entry_rows, 165u);
        EXPECT_EQ(resume_rows, 518u);
    }
}

TEST(SpuUnitLayout, WordsBetweenRoutinesHaveNoRow) {
    for (size_t i = 0; i < kUnit.size(); ++i) {
        const u32 end = kUnit[i].start + kUnit[i].bytes;
        u32 next = i + 1 < kUnit.size() ? kUnit[i + 1].start : kUnitStart + kUnitBytes;
        // A front piece does have a row, so the gap stops where it begins: before 0x800346D8 only
        // the word at 0x800346CC is tested. For 0x800364A0 the piece starts inside the previous
        // routine, which puts next below end and leaves nothing to test.
        if (i + 1 < kUnit.size() && !kUnit[i + 1].before.empty()) next = kUnit[i + 1].before.front();
        for (u32 a = end; a < next; a += 4) EXPECT_EQ(row_at(a), nullptr) << std::hex << "0x" << a;
    }
}

}  // namespace
