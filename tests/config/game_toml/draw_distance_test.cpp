/*
 * Covers the draw-distance clamps in two steps. The first test tables which instruction words
 * draw_distance_clamp_reads accepts as reading a register. The second loads
 * [[draw_distance.clamp]] entries from TOML, where the refusal of a word that does not read its
 * register follows the same rule.
 */
#include <gtest/gtest.h>

#include "config/game_toml/game_fixture.h"

using namespace QuillomarV4;
using gametest::hx;
using gametest::itype;
using gametest::Project;
using gametest::rtype;

TEST(DrawDistanceReads, Predicate) {
    // Only ALU instructions count: MULT, JR and BEQ use register 3 as a source and still give
    // false. An immediate form reads rs, a constant shift reads rt, and LUI reads nothing even
    // when its rs bits are set. Register 0 and numbers above 31 give false.
    struct Case { uint32_t word; uint32_t reg; bool reads; };
    const Case cases[] = {
        {itype(9, 5, 6, 1), 5, true},      // ADDIU reads rs
        {itype(9, 5, 6, 1), 6, false},     // rt is its destination
        {itype(8, 7, 1, 1), 7, true},      {itype(11, 7, 1, 1), 7, true},
        {itype(12, 7, 1, 1), 7, true},     {itype(14, 7, 1, 1), 7, true},
        {itype(15, 0, 7, 1), 7, false},    // LUI
        {itype(15, 7, 7, 1), 7, false},
        {rtype(0, 8, 9, 4, 0), 8, true},   // SLL reads rt
        {rtype(0, 8, 9, 4, 0), 9, false},  // rd alone
        {rtype(8, 0, 9, 0, 0), 8, false},  // SLL ignores rs
        {0, 1, false},                     {0, 0, false},
        {rtype(3, 4, 5, 0, 4), 3, true},   {rtype(3, 4, 5, 0, 33), 4, true},
        {rtype(3, 4, 5, 0, 42), 4, true},  {rtype(3, 4, 5, 0, 43), 3, true},
        {rtype(3, 4, 5, 0, 24), 3, false}, // MULT
        {rtype(3, 4, 5, 0, 8), 3, false},  // JR
        {rtype(3, 4, 5, 0, 40), 3, false}, {rtype(3, 4, 5, 0, 5), 3, false},
        {itype(4, 3, 4, 1), 3, false},     // BEQ
        {itype(9, 0, 6, 1), 0, false},     // reg 0 never
        {itype(9, 31, 6, 1), 31, true},    {itype(9, 31, 6, 1), 32, false},
    };
    for (const Case& c : cases) EXPECT_EQ(draw_distance_clamp_reads(c.word, c.reg), c.reads) << std::hex << c.word << " r" << std::dec << c.reg;
}

namespace {

// reg and max are strings pasted in unquoted, so they become TOML integers and can go past 32
// bits.
std::string clamp(uint32_t address, uint32_t word, const std::string& reg, const std::string& max) {
    return "[[draw_distance.clamp]]\naddress = " + hx(address) + "\nexpected = " + hx(word) + "\nreg = " + reg +
           "\nmax = " + max + "\n";
}

}  // namespace

TEST(DrawDistance, EntriesAndChecks) {
    Project p;
    // Encodes as 0x24A60001: reads register 5 and writes register 6.
    const uint32_t addiu = itype(9, 5, 6, 1);
    p.write_with("[draw_distance]\n");
    EXPECT_TRUE(p.load().draw_distance_clamps.empty());
    std::string many;
    // Loads 300 entries, more than the 256 masked_reject allows, each with the lowest signed
    // 32-bit maximum.
    for (uint32_t i = 0; i < 300; ++i) many += clamp(0x80010000 + 4 * i, addiu, "5", "-2147483648");
    p.write_with(many);
    const GameConfig c = p.load();
    ASSERT_EQ(c.draw_distance_clamps.size(), 300u);
    EXPECT_EQ(c.draw_distance_clamps[0].max, INT32_MIN);
    EXPECT_EQ(c.draw_distance_clamps[0].reg, 5u);

    struct Case { std::string doc; std::string rest; };
    // In the first two rows the second entry also has register 0, yet the address fault is the one
    // reported. 2147483648 is one above the highest signed 32-bit value.
    const Case cases[] = {
        {clamp(0x80010000, addiu, "5", "1") + clamp(0x80010002, addiu, "0", "1"),
         "draw-distance clamp address 0x80010002 is not instruction-aligned"},
        {clamp(0x80010000, addiu, "5", "1") + clamp(0x00010000, addiu, "0", "1"),
         "duplicate draw-distance clamp address 0x00010000"},
        {clamp(0x80010000, addiu, "0", "1"), "draw-distance clamp at 0x80010000: reg must be 1..31"},
        {clamp(0x80010000, addiu, "32", "1"), "draw-distance clamp at 0x80010000: reg must be 1..31"},
        {clamp(0x80010000, addiu, "5", "2147483648"), "draw-distance clamp at 0x80010000: max is not a signed 32-bit value"},
        {clamp(0x80010000, addiu, "6", "1"),
         "draw-distance clamp at 0x80010000: expected 0x24A60001 must be an ALU instruction that reads reg 6"},
    };
    for (const Case& cs : cases) {
        p.write_with(cs.doc);
        EXPECT_EQ(p.error(), p.file_message(cs.rest)) << cs.doc;
    }
    // The word 0 does not read register 1 either, but the missing key is reported first.
    p.write_with("[[draw_distance.clamp]]\naddress = \"80010000\"\nexpected = \"0\"\nreg = 1\n");
    EXPECT_TRUE(cfgtest::has_text(p.error(), "\"max\" not found"));
}
