// The text string drawer and its glyph index on the harness: the glyph
// table of every byte, the packets of both fonts with their shadows, the
// ordering-table links, layout (spaces, alignment, line breaks, the line
// limit, colour codes), the full pool and the result words.
#include <map>
#include <sstream>

#include "cd_audio_tex/image_fixture.h"

namespace game_test {
namespace {

constexpr u32 kDraw = 0x80015C90u, kGlyph = 0x80016510u, kText = 0x80120000u;
constexpr u32 kEndFlag = 0x8007B9D8u, kAdvance = 0x8007B9E4u, kLineLimit = 0x8007B9E6u, kSecondLine = 0x8007B9ECu;
constexpr u32 kFontTex = 0x8007B8DCu, kFontClut = 0x8007B8FCu, kCellW = 0x8007B928u, kCellH = 0x8007B978u,
              kGlyphs0 = 0x8007BE20u, kGlyphs1 = 0x8007BFB0u, kSheetY = 0x8007B8EEu;
constexpr u32 kPool1 = 0x80110000u, kPool0 = 0x80114000u, kOt = 0x80118000u, kOtEntries = 8;

// The glyph index as the table of the character set gives it.
s32 glyph_of(u32 c) {
    if (c >= 0x61 && c <= 0x7A) return (s32)(c - 0x61);
    if (c >= 0x41 && c <= 0x5A) return (s32)(c - 0x41);
    if (c >= 0x30 && c <= 0x39) return (s32)(c - 16);
    static const std::map<u32, s32> specials = {
        {0x2C, 26}, {0x2D, 26}, {0x2E, 26}, {0xB5, 27}, {0xB7, 27}, {0xA5, 28}, {0xC7, 29}, {0xB6, 30},
        {0x8E, 31}, {0x3F, 42}, {0xE0, 43}, {0xE3, 43}, {0xAD, 44}, {0xE5, 45}, {0xE2, 46}, {0x99, 47},
        {0xE9, 48}, {0xEB, 48}, {0xA8, 49}, {0xEA, 50}, {0x9A, 51}, {0x90, 52}, {0xD4, 52}, {0x27, 53},
        {0xD2, 54}, {0xD3, 55}, {0xED, 56}, {0xDE, 57}, {0xD6, 58}, {0xD7, 59}, {0x9D, 60}, {0x80, 61},
        {0xE1, 62}, {0x21, 63}};
    auto it = specials.find(c);
    return it == specials.end() ? -1 : it->second;
}

class TextDrawer : public ImageMachine {
protected:
    u32 slots = 64;  // pool slots of each font
    void prepare() {
        fresh();
        let_run(kGlyph);
        // Font 0: cells 10 x 12 (cw 9, ch 11); font 1: cells 8 x 10 (cw 7, ch 9).
        poke16(kCellW, 9), poke16(kCellW + 2, 7);
        poke16(kCellH, 11), poke16(kCellH + 2, 9);
        poke16(kFontTex, 0x0107), poke16(kFontTex + 2, 0x0127);
        poke16(kFontClut, 0x7C00), poke16(kFontClut + 2, 0x7EC0);
        poke16(kSheetY, 0x140);
        for (u32 k = 0; k < 64; ++k)
            for (u32 f = 0; f < 2; ++f) {
                const u32 e = (f ? kGlyphs1 : kGlyphs0) + 4 * k;
                poke16(e, (k % 16) * (f ? 8 : 10) + (k / 16) * 256);  // u, grid row
                poke16(e + 2, 4 + k % 5);                            // widths 4..8
            }
        pools(slots, slots);
        for (u32 i = 0; i < kOtEntries; ++i) poke32(kOt + 4 * i, 0x00FFFFFFu);
        ctx.write32(0x1F8000B0u, kOt + 4 * kOtEntries);
        ctx.write16(0x1F8000B4u, kOtEntries);
        poke16(kLineLimit, 9);
        poke16(kEndFlag, 0);
        poke32(kSecondLine, 0xAAAAAAAAu);
    }
    void pools(u32 n1, u32 n0) {
        ctx.write32(0x1F800060u, kPool1);
        ctx.write32(0x1F800064u, kPool1 + 0x34 * n1);
        ctx.write32(0x1F800080u, kPool0);
        ctx.write32(0x1F800084u, kPool0 + 0x40 * n0);
    }
    void width_of(u32 font, char c, u32 w) { poke16((font ? kGlyphs1 : kGlyphs0) + 4 * (u32)glyph_of((u8)c) + 2, w); }
    u32 draw(u32 flags, u32 x, u32 y, const std::string& text, u32 top, u32 bottom, u32 depth = 2) {
        std::vector<u8> b(text.begin(), text.end());
        b.push_back(0);
        put_bytes(kText, b);
        return call_at(kDraw, {flags, x, y, kText}, {top, bottom, depth});
    }
    // The packets taken from a pool, one line each:
    // "cmd colour x0,y0 u0,v0 x1,y1 u1,v1 x2,y2 u2,v2 x3,y3 u3,v3 clut page [colours of 1-3]".
    std::vector<std::string> packets(u32 font) {
        std::vector<std::string> out;
        const u32 start = font ? kPool1 : kPool0, size = font ? 0x34 : 0x40;
        const u32 next = ctx.read32(font ? 0x1F800060u : 0x1F800080u);
        for (u32 p = start; p < next; p += size) out.push_back(packet(font, p));
        return out;
    }
    std::string packet(u32 font, u32 p) const {
        std::ostringstream s;
        const u32 xy[4] = {8, font ? 0x10u : 0x14u, font ? 0x18u : 0x20u, font ? 0x20u : 0x2Cu};
        s << std::hex << (u32)ram8(p + 7) << " " << (ram32(p + 4) & 0xFFFFFF) << std::dec;
        for (u32 v = 0; v < 4; ++v)
            s << " " << (s16)ram16(p + xy[v]) << "," << (s16)ram16(p + xy[v] + 2) << " " << (u32)ram8(p + xy[v] + 4)
              << "," << (u32)ram8(p + xy[v] + 5);
        s << std::hex << " " << ram16(p + 14) << " " << ram16(p + xy[1] + 6);
        if (!font) s << " " << ram32(p + 0x10) << " " << ram32(p + 0x1C) << " " << ram32(p + 0x28);
        return s.str();
    }
    // The x of every glyph (not shadow) packet.
    std::vector<s32> glyph_xs(u32 font) {
        std::vector<s32> out;
        const u32 start = font ? kPool1 : kPool0, size = font ? 0x34 : 0x40;
        for (u32 p = start; p < ctx.read32(font ? 0x1F800060u : 0x1F800080u); p += size)
            if ((ram32(p + 4) & 0xFFFFFF) != 0) out.push_back((s16)ram16(p + 8));
        return out;
    }
};

TEST_F(TextDrawer, GlyphIndexOfEveryByte) {
    for (u32 c = 0; c < 256; ++c) EXPECT_EQ((s32)call_at(kGlyph, {0x1200 | c}), glyph_of(c)) << std::hex << c;
}

TEST_F(TextDrawer, PacketsOfBothFonts) {
    // Font 1: glyph 'B' (index 1: u 8, grid row 0, width 5) at (100, 50).
    prepare();
    EXPECT_EQ(draw(4, 100, 50, "B", 0x00336699u, 0x00FFFFFFu, 3), 1u);
    // V = sheet row 0x40 + 1 + 0 x (ch + 1); quad cw 7 x (ch - 1) 8.
    EXPECT_EQ(packets(1), (std::vector<std::string>{
                              "2c 336699 100,50 8,65 100,58 8,73 107,50 15,65 107,58 15,73 7ec0 127",
                              "2c 0 101,51 8,65 101,59 8,73 108,51 15,65 108,59 15,73 7ec0 127"}));
    EXPECT_TRUE(packets(0).empty());
    // Links: the glyph at depth 3, its shadow at depth 4 (drawn first).
    const u32 anchor = kOt + 4 * kOtEntries;
    EXPECT_EQ(ram32(anchor - 12), kPool1 & 0xFFFFFF);
    EXPECT_EQ(ram32(anchor - 16), (kPool1 + 0x34) & 0xFFFFFF);
    EXPECT_EQ(ram32(kPool1), 0x09FFFFFFu);
    EXPECT_EQ(ram32(kPool1 + 0x34), 0x09FFFFFFu);
    EXPECT_EQ(ram16(kAdvance), 7u);
    EXPECT_EQ(ram16(kEndFlag), 1u);

    // Font 0: glyph 'r' (index 17: u 10, grid row 1, width 6), two colours.
    prepare();
    poke32(kPool0 + 0x34, 0x5A5A5A5Au);  // a byte the packet does not name
    EXPECT_EQ(draw(0, 10, 20, "r", 0x00102030u, 0x00405060u, 1), 1u);
    // V = 0x40 + 1 + 1 x (11 + 1) = 77; quad 9 x 10.
    EXPECT_EQ(packets(0), (std::vector<std::string>{
                              "3c 102030 10,20 10,77 10,30 10,87 19,20 19,77 19,30 19,87 7c00 107 405060 102030 405060",
                              "3c 0 11,21 10,77 11,31 10,87 20,21 19,77 20,31 19,87 7c00 107 0 0 0"}));
    EXPECT_EQ(ram32(kPool0), 0x0CFFFFFFu);
    EXPECT_EQ(ram32(kPool0 + 0x34), 0x5A5A5A5Au) << "left as it was";
    EXPECT_EQ(ram32(anchor - 4), kPool0 & 0xFFFFFF);
    EXPECT_EQ(ram32(anchor - 8), (kPool0 + 0x40) & 0xFFFFFF);
}

TEST_F(TextDrawer, Layout) {
    struct Case {
        const char* what;
        u32 flags;
        std::string text;
        s16 limit;
        u32 v0;
        std::vector<s32> xs;   // x of each glyph drawn (font 1, widths set below)
        u32 advance;
        u32 end_flag;
        s32 second;            // offset of the second-line address in the text, -1: untouched
    };
    // Font 1 widths: A 13, B 14, C 5, D 6, a space 6.
    const Case cases[] = {
        {"empty", 4, "", 9, 1, {}, 0, 1, -1},
        {"A space B", 4, "A B", 9, 1, {100, 121}, 15 + 6 + 16, 1, -1},
        {"A b = a B", 4, "a B", 9, 1, {100, 121}, 37, 1, -1},
        {"'#' neither drawn nor advanced", 4, "A#B", 9, 1, {100, 115}, 31, 1, -1},
        {"limit 0: the first line only", 4, "AB_CD", 0, 0, {100, 115}, 31, 0, 3},
        {"limit 2: both lines", 4, "AB_CD", 2, 1, {100, 115, 100, 107}, 31 + 15, 1, 3},
        {"limit 1 with CR LF", 4, "AB\r\nCD", 1, 0, {100, 115}, 31, 0, 4},
        {"CR LF: the next line after the LF", 4, "AB\r\nCD", 3, 1, {100, 115, 100, 107}, 46, 1, 4},
        {"'*' ends the text", 4, "A*B", 9, 1, {100}, 15, 1, -1},
        {"centred, width 31: x - 15", 5, "AB", 9, 1, {85, 100}, 31, 1, -1},
        {"right-aligned: x - 31", 6, "AB", 9, 1, {69, 84}, 31, 1, -1},
        {"both bits: x - 30", 7, "AB", 9, 1, {70, 85}, 31, 1, -1},
        {"centred lines each", 5, "AB_C", 2, 1, {85, 100, 97}, 38, 1, 3},
        {"colour codes take no room", 6, "[A]B", 9, 1, {69, 84}, 31, 1, -1},
        {"CR at the end: the text ends there", 4, "A\r", 9, 1, {100}, 15, 1, 2},
    };
    for (const Case& c : cases) {
        prepare();
        width_of(1, 'A', 13), width_of(1, 'B', 14), width_of(1, 'C', 5), width_of(1, 'D', 6);
        poke16(kLineLimit, (u16)c.limit);
        EXPECT_EQ(draw(c.flags, 100, 40, c.text, 0x808080, 0x808080), c.v0) << c.what;
        EXPECT_EQ(glyph_xs(1), c.xs) << c.what;
        EXPECT_EQ(ram16(kAdvance), c.advance) << c.what;
        EXPECT_EQ(ram16(kEndFlag), c.end_flag) << c.what;
        EXPECT_EQ(ram32(kSecondLine), c.second < 0 ? 0xAAAAAAAAu : kText + (u32)c.second) << c.what;
        EXPECT_EQ(packets(1).size(), 2 * c.xs.size()) << c.what << ": each glyph with its shadow";
    }
    // The second line lies ch - 1 = 8 lower.
    prepare();
    poke16(kLineLimit, 2);
    draw(4, 100, 40, "A_B", 0x808080, 0x808080);
    ASSERT_EQ(packets(1).size(), 4u);
    EXPECT_EQ((s16)ram16(kPool1 + 0x34 * 2 + 10), 48);
    // A glyph of width 0: 2 in the measure, not drawn, no advance.
    prepare();
    width_of(1, 'A', 13), width_of(1, 'B', 14), width_of(1, 'C', 0);
    draw(6, 100, 40, "ACB", 0x808080, 0x808080);
    EXPECT_EQ(glyph_xs(1), (std::vector<s32>{67, 82}));
    EXPECT_EQ(ram16(kAdvance), 31u);
}

TEST_F(TextDrawer, ColourCodes) {
    prepare();
    poke16(kLineLimit, 2);
    draw(0, 0, 0, "[AB]C<D_E>F", 0x00F1F2F3u, 0x00A1A2A3u);
    std::vector<std::string> colours;
    for (u32 p = kPool0; p < ctx.read32(0x1F800080u); p += 0x80) {
        std::ostringstream s;
        s << std::hex << (ram32(p + 4) & 0xFFFFFF) << "/" << ram32(p + 0x10);
        colours.push_back(s.str());
    }
    EXPECT_EQ(colours, (std::vector<std::string>{"f0f0/a0a0", "f0f0/a0a0", "f1f2f3/a1a2a3", "f00000/a00000",
                                                 "f00000/a00000", "f1f2f3/a1a2a3"}))
        << "'<' before the break holds on the next line";
    // Font 1: the bottom colour plays no part.
    prepare();
    draw(4, 0, 0, "[A", 0x00F1F2F3u, 0x00123456u);
    EXPECT_EQ(ram32(kPool1 + 4), 0x2C00F0F0u);
}

TEST_F(TextDrawer, FullPool) {
    struct Case {
        u32 slots;
        u32 drawn;  // packets written
    };
    for (const Case& c : {Case{3, 3}, Case{1, 1}, Case{0, 0}}) {
        prepare();
        pools(c.slots, 0);
        width_of(1, 'A', 13), width_of(1, 'B', 14);
        EXPECT_EQ(draw(4, 100, 40, "AB", 0x808080, 0x808080), 1u);
        const std::vector<std::string> p = packets(1);
        EXPECT_EQ(p.size(), c.drawn) << c.slots;
        if (c.slots == 3) {
            EXPECT_EQ(glyph_xs(1), (std::vector<s32>{100, 115})) << "B drawn without its shadow";
        }
        EXPECT_EQ(ram16(kAdvance), 31u) << c.slots << ": the pen moves on";
    }
}

TEST_F(TextDrawer, EveryBlockEnd) {
    every_block_end(
        "text drawer",
        [&] {
            prepare();
            pools(5, 64);
            poke16(kLineLimit, 3);
        },
        [&] { draw(5, 50, 60, "Ab [c]_\r\nD< e!#", 0x00112233u, 0x00445566u, 2); },
        [&] {
            std::string s = std::to_string(v0()) + ";";
            for (const std::string& p : packets(0)) s += p + ";";
            for (u32 i = 0; i < kOtEntries; ++i) s += std::to_string(ram32(kOt + 4 * i)) + ",";
            return s + std::to_string(ram16(kAdvance)) + "," + std::to_string(ram32(kSecondLine)) + "," +
                   std::to_string(ctx.gpr[30]) + "," + std::to_string(ctx.gpr[29]);
        });
}

}  // namespace
}  // namespace game_test
