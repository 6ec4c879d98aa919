// The Shift-JIS font lookup called directly on the built-in image: glyph
// numbers through the range table at 0xBFC0A1B8, glyph addresses in the
// non-kanji and kanji areas, the refusals, and planted tables for the
// linear mapping and the 32-bit offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "bios/bios_machine.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kIndex = 0xBFC03DE0u, kAddress = 0xBFC03E70u;
constexpr u32 kNonKanji = 0xBFC66000u, kKanji = 0xBFC69D68u, kTable = 0xBFC0A1B8u;

class FontLookup : public BiosMachine {
protected:
    // Only a0 and sp are set up here; a2 keeps whatever the caller left in it, so a test can plant
    // a value there and see whether the routine wrote it.
    u32 run(u32 entry, u32 code) {
        ctx.gpr[4] = code;
        ctx.gpr[29] = 0x801FFF00u;
        call(entry);
        return ctx.gpr[2];
    }
    u8* rom() { return memory_get_bios_rom_ptr(); }
    // Masking with 0x7FFFF turns a ROM address into an offset in the image, so 0xBFC0A1B8 becomes
    // 0xA1B8. The low byte comes first.
    u16 rom16(u32 a) { return (u16)(rom()[a & 0x7FFFF] | rom()[(a & 0x7FFFF) + 1] << 8); }
    // Overwrites the table in place from its first entry, as pairs of first code and glyph number.
    // Entries past the given ones keep their old contents, so the list must close with a code
    // above 0x9872 to bound the last run.
    void plant_table(const std::vector<std::pair<u16, u16>>& entries) {
        for (size_t i = 0; i < entries.size(); ++i) {
            u8* p = rom() + (kTable & 0x7FFFF) + 4 * i;
            p[0] = (u8)entries[i].first;
            p[1] = (u8)(entries[i].first >> 8);
            p[2] = (u8)entries[i].second;
            p[3] = (u8)(entries[i].second >> 8);
        }
    }
};

TEST_F(FontLookup, TheAddressRoutineTakesEachAreaAndRefusesTheRest) {
    const struct {
        u32 code, base;  // base 0: refused
    } cases[] = {
        {0x8140, kNonKanji}, {0x84BE, kNonKanji}, {0x84BF, 0},      {0x889E, 0},
        {0x889F, kKanji},    {0x9872, kKanji},    {0x9873, 0},      {0x0041, 0},
        {0x00018140, kNonKanji}, {0xFFFF889F, kKanji}, {0x813F, 0}, {0x8260, kNonKanji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        const u32 number = run(kIndex, c.code);
        // Planted after the index call and right before the address call, so that only the address
        // routine can account for a change.
        ctx.gpr[6] = 0x1234u;
        const u32 v0 = run(kAddress, c.code);
        if (c.base == 0) {
            EXPECT_EQ(v0, 0xFFFFFFFFu);
            EXPECT_EQ(ctx.gpr[6], 0x1234u) << "a2 untouched on a refusal";
            continue;
        }
        EXPECT_EQ(v0, c.base + 30u * number);
        EXPECT_EQ(ctx.gpr[6], c.base) << "the area base in a2";
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
}

TEST_F(FontLookup, TheIndexRoutineMapsRangesLinearlyFromTheImagesTable) {
    // Every entry's first code gives that entry's glyph number, and the code
    // before the next entry continues the run linearly.
    std::vector<std::pair<u16, u16>> entries;
    // The first entry above 0x9872 is kept too: it is the upper bound of the last run. The size
    // check stops the loop if no such entry turns up.
    for (u32 a = kTable;; a += 4) {
        entries.push_back({rom16(a), rom16(a + 2)});
        if (entries.back().first > 0x9872) break;
        ASSERT_LT(entries.size(), 80u) << "the table ends above 0x9872";
    }
    ASSERT_GE(entries.size(), 3u);
    EXPECT_LE(entries[0].first, 0x8140);
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        const auto [first, number] = entries[i];
        const u16 next = entries[i + 1].first;
        ASSERT_LT(first, next) << "ascending";
        if (first < 0x8140 || first > 0x9872) continue;
        SCOPED_TRACE(testing::Message() << std::hex << first);
        EXPECT_EQ(run(kIndex, first), number);
        // A last run that reaches past 0x9872 is not probed at its end, because the routine
        // answers 0 there instead of continuing the run.
        if (next - 1u <= 0x9872) {
            EXPECT_EQ(run(kIndex, next - 1u), (u32)((number + next - 1u - first) & 0xFFFF));
        }
    }
    // Zero is also a valid glyph number, so the index alone does not tell a refusal; the address
    // routine does, with 0xFFFFFFFF.
    for (u32 code : {0x813Fu, 0x9873u, 0x0041u, 0xFFFFu, 0u}) EXPECT_EQ(run(kIndex, code), 0u) << std::hex << code;
    EXPECT_EQ(run(kIndex, 0x00018260u), run(kIndex, 0x8260u)) << "only the low 16 bits count";
    EXPECT_EQ(ctx.gpr[4] >> 16, 0u);
}

TEST_F(FontLookup, OurGlyphsAreDrawnAndTheOthersBlank) {
    // Full-width digits, capitals and a few signs hold a pattern; the glyphs of
    // the small letters, kana and kanji are blank.
    auto glyph_bits = [&](u32 code) {
        const u32 a = run(kAddress, code);
        // The lambda returns a value, so a fatal ASSERT cannot be used here. After a refusal the
        // mask below still keeps the reads inside the image.
        EXPECT_NE(a, 0xFFFFFFFFu) << std::hex << code;
        u32 bits = 0;
        for (u32 i = 0; i < 30; ++i) bits += __builtin_popcount(rom()[(a + i) & 0x7FFFF]);
        return bits;
    };
    std::vector<u32> addresses;
    for (u32 code = 0x824F; code <= 0x8258; ++code) EXPECT_GT(glyph_bits(code), 8u) << std::hex << code;
    for (u32 code = 0x8260; code <= 0x8279; ++code) {
        EXPECT_GT(glyph_bits(code), 8u) << std::hex << code;
        addresses.push_back(run(kAddress, code));
    }
    for (u32 code : {0x8146u, 0x8149u, 0x817Cu}) EXPECT_GT(glyph_bits(code), 0u) << std::hex << code;
    for (u32 code : {0x8140u, 0x8281u, 0x829Fu, 0x8340u, 0x8440u, 0x84BEu, 0x889Fu, 0x9000u, 0x9872u})
        EXPECT_EQ(glyph_bits(code), 0u) << std::hex << code;
    // Sorting puts equal addresses side by side, which is what adjacent_find needs to detect two
    // capitals sharing a glyph.
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end()) << "a glyph per capital";
    // 'I' is a centred bar: rows 2-3 (pattern row 1) hold only the middle columns.
    const u32 i = run(kAddress, 0x8268);
    // A row is two bytes, so row 2 starts at offset 4, here with the high byte first. 0x0180 sets
    // bits 8 and 7, the middle two of 16.
    EXPECT_EQ(rom()[(i + 4) & 0x7FFFF] << 8 | rom()[(i + 5) & 0x7FFFF], 0x0180);
}

TEST_F(FontLookup, PlantedTablesMapLinearlyAndTheOffsetIsNotCut) {
    plant_table({{0x8140, 0}, {0x8150, 7}, {0x9900, 0}});
    EXPECT_EQ(run(kIndex, 0x8141), 1u);
    EXPECT_EQ(run(kAddress, 0x8141), kNonKanji + 30u);
    EXPECT_EQ(run(kIndex, 0x8150), 7u) << "a code equal to an entry's first code";
    EXPECT_EQ(run(kIndex, 0x8151), 8u);
    // The run from 0x8150 extends up to 0x9900, so 0x889F gets 0x74F + 7 = 1878. That number is
    // applied to the kanji base as it stands, without subtracting the glyphs of the other area.
    EXPECT_EQ(run(kAddress, 0x889F), kKanji + 30u * (0x889F - 0x8150 + 7));
    plant_table({{0x8140, 0xFFFF}, {0x9900, 0}});
    EXPECT_EQ(run(kIndex, 0x8140), 0xFFFFu);
    // 30 x 0xFFFF is 0x1DFFE2; an offset cut to 16 bits would give 0xFFE2.
    EXPECT_EQ(run(kAddress, 0x8140), kNonKanji + 30u * 0xFFFFu) << "30 x number in 32 bits";
    EXPECT_EQ(run(kIndex, 0x8141), 0u) << "the number is kept to 16 bits";
}

}  // namespace
}  // namespace bios_test
