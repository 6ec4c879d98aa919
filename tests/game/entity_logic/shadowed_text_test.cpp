// The shadowed text line: advances, placement, glyph and shadow quads.
#include "entity_logic/hud_machine.h"

namespace game_test {
namespace {

// Draws strings through the guest text routine with a planted width table and checks the returned
// width and the quads sent to the drawing calls. Each glyph takes two runs of three calls
// (rectangle, texture rectangle, link), first the glyph and then its shadow. The collector folds
// those runs back into one row per quad. A string and its widths are planted before each draw,
// since planting resets the machine and the recorded calls.
constexpr u32 kText = 0x8001F634u;
constexpr u32 kRect = 0x80012498u, kTexRect = 0x80012624u, kLink = 0x80012794u;
constexpr u32 kWidths = 0x80100000u, kString = 0x80100200u;

class ShadowedText : public HudMachine {
protected:
    // Width bytes: every character 20 (advance 10) but those given.
    void plant(const std::string& text, const std::vector<std::pair<u8, u8>>& widths) {
        fresh();
        std::vector<u8> table(256, 20);
        for (const auto& [c, w] : widths) table[c] = w;
        put_bytes(kWidths, table);
        poke_text(kString, text);
        for (u32 f : {kRect, kTexRect, kLink}) play(f, [](GameMachine&) {});
        // Registers 16 to 23 and 30 are callee-saved under the MIPS convention. Each gets its own
        // value, so a swapped restore shows as well as a missing one.
        for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x11110000u + r;
        ctx.gpr[30] = 0x1111001Eu;
    }
    u32 draw(u32 flags, s32 x, s32 y, u32 colour = 0x0080F080u, u32 depth = 4) {
        ctx.gpr[28] = kGpValue;
        // The first four arguments go in registers; the width table, colour and depth go on the
        // stack.
        return run(kText, {flags, (u32)x, (u32)y, kString}, {kWidths, colour, depth});
    }
    // The quads as (x, y | u, v | colour, depth); sizes, slot, mode and code
    // checked on the way.
    std::vector<std::vector<u32>> quads() {
        std::vector<std::vector<u32>> out;
        std::vector<u32> q;
        for (const GuestCall& c : calls) {
            if (c.callee == kRect) {
                EXPECT_EQ(c.a[2], 16u);
                EXPECT_EQ(c.a[3], 16u);
                // The rectangle call restarts the row and the link call stores it, so the three
                // calls have to come in this order for a quad to be right.
                q = {c.a[0], c.a[1]};
            } else if (c.callee == kTexRect) {
                EXPECT_EQ(c.a[2], 15u);
                EXPECT_EQ(c.a[3], 15u);
                q.insert(q.end(), {c.a[0], c.a[1]});
            } else if (c.callee == kLink) {
                EXPECT_EQ(c.a[0], 15u) << "font sheet slot";
                EXPECT_EQ(c.a[1], 0u);
                EXPECT_EQ(c.a[3], 0x2Cu);
                q.insert(q.end(), {c.a[2], c.stack[0]});
                out.push_back(q);
            }
        }
        return out;
    }
    std::string state() const {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " regs=";
        for (u32 r = 16; r < 24; ++r) s << ctx.gpr[r] << ",";
        s << ctx.gpr[30] << " sp=" << ctx.gpr[29] << " calls=" << distinct_calls_text(calls);
        return s.str();
    }
};

TEST_F(ShadowedText, PlacementAndAdvance) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<u8, u8>> widths;
        u32 flags;
        u32 total;
        std::vector<s32> xs;  // each glyph's X
    };
    // A character advances by half its width byte, rounded down: 20 and 14 give 10 + 7 = 17. Bit 1
    // of the flags right-aligns and takes precedence over bit 0, which centres. Centring subtracts
    // half the total, again rounded down: 100 - 17 / 2 = 92. Characters that do not advance are
    // still drawn, so "ABC" puts all three at 100.
    const Case cases[] = {
        {"empty string", "", {}, 1, 0, {}},
        {"left-aligned at x", "AB", {{'A', 20}, {'B', 14}}, 0, 17, {100, 110}},
        {"centred: an odd total 7 starts at x - 3", "A", {{'A', 14}}, 1, 7, {97}},
        {"centred: total 17 starts at x - 8", "AB", {{'A', 20}, {'B', 14}}, 1, 17, {92, 102}},
        {"right-aligned", "AB", {{'A', 20}, {'B', 14}}, 2, 17, {83, 93}},
        {"flags 3 right-aligns", "AB", {{'A', 20}, {'B', 14}}, 3, 17, {83, 93}},
        {"other flag bits ignored", "A", {{'A', 14}}, 0xFC, 7, {100}},
        {"widths 0 and 1 do not advance", "ABC", {{'A', 0}, {'B', 1}, {'C', 20}}, 0, 10, {100, 100, 100}},
        {"odd width bytes halve down", "AA", {{'A', 21}}, 0, 20, {100, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(c.text, c.widths);
        EXPECT_EQ(draw(c.flags, 100, 50), c.total);
        std::vector<std::vector<u32>> want;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            const u8 ch = (u8)c.text[i];
            // The low four bits of the character pick the column and the high four the row of
            // 16-pixel cells: 'A' (0x41) is at u 16, v 64.
            want.push_back({(u32)c.xs[i], 50, (ch & 15u) * 16, ch & 0xF0u, 0x0080F080u, 4});
            // The shadow is the same cell one pixel right and down, in colour 0 and one step
            // deeper.
            want.push_back({(u32)c.xs[i] + 1, 51, (ch & 15u) * 16, ch & 0xF0u, 0, 5});
        }
        EXPECT_EQ(quads(), want);
        for (u32 r = 16; r < 24; ++r) EXPECT_EQ(ctx.gpr[r], 0x11110000u + r) << "s" << r - 16 << " kept";
        EXPECT_EQ(ctx.gpr[30], 0x1111001Eu) << "fp kept";
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
}

TEST_F(ShadowedText, CellsOfTheWholeSheetAndNegativePositions) {
    // Character 0xFF: the bottom-right cell and the table's last byte.
    plant("\xFF\x10", {{0xFF, 30}, {0x10, 2}});
    // The advances are 15 and 1, so the centred line starts at 5 - 16 / 2 = -3 and the second
    // glyph lands at 12. Negative positions reach the drawing calls sign-extended to 32 bits.
    EXPECT_EQ(draw(1, 5, -20, 0x00204020u, 7), 16u);
    const std::vector<std::vector<u32>> want = {
        {(u32)-3, (u32)-20, 240, 240, 0x00204020u, 7}, {(u32)-2, (u32)-19, 240, 240, 0, 8},
        {12, (u32)-20, 0, 16, 0x00204020u, 7},          {13, (u32)-19, 0, 16, 0, 8},
    };
    EXPECT_EQ(quads(), want);
    // One pass for each alignment, as the start position is worked out differently in each.
    for (u32 flags : {0u, 1u, 2u})
        every_block_end("text line", [&] { plant("Hi!", {{'H', 18}, {'i', 7}}); }, [&] { draw(flags, 160, 30); },
                        [&] { return state(); });
}

}  // namespace
}  // namespace game_test
