// The font sheet upload on the harness: the font's ids, cell size and sheet
// position, the slot 11 x font, the glyph cells' positions and the widths
// measured from the width markers (high nibble first), the read repeated
// while it answers -1 and a read of 0 shown on the error text screen.
#include "cd_audio_tex/image_fixture.h"

namespace game_test {
namespace {

constexpr u32 kFont = 0x80015834u, kName = 0x80120000u, kRow = 0x80130000u, kData = 0x80140000u,
              kClut = kData + 0x14, kPixels = kData + 0x220;
constexpr u32 kFontTex = 0x8007B8DCu, kFontClut = 0x8007B8FCu, kCellW = 0x8007B928u, kCellH = 0x8007B978u,
              kGlyphs0 = 0x8007BE20u, kGlyphs1 = 0x8007BFB0u, kSheetX = 0x8007B8ECu, kSheetY = 0x8007B8EEu;

class FontSheet : public ImageMachine {
protected:
    std::vector<u32> frees;
    std::vector<u32> answers;  // of the file reads, in order (the last one repeats)
    void prepare() {
        fresh();
        frees.clear();
        answers = {kData};
        play(kAllocFn, [this](GameMachine&) {
            EXPECT_EQ(ctx.gpr[4], 0x406u);
            ctx.gpr[2] = kRow;
        });
        play(kFreeFn, [this](GameMachine&) { frees.push_back(ctx.gpr[4]); });
        play(kLoadFn, [this](GameMachine&) {
            ctx.gpr[2] = answers.front();
            if (answers.size() > 1) answers.erase(answers.begin());
        });
        play(kErrTextFn, [](GameMachine&) {});
        play(kTimStartFn, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kTimNextFn, [this](GameMachine&) {
            const u32 r = ctx.gpr[4];
            poke32(r, 8);
            poke32(r + 4, kData + 0xC);
            poke32(r + 8, kClut);
            poke32(r + 12, kPixels - 8);
            poke32(r + 16, kPixels);
            ctx.gpr[2] = r;
        });
        put_bytes(kPixels, std::vector<u8>(128 * 64, 0));
        for (u32 i = 0; i < 256; ++i) poke16(kClut + 2 * i, 0x4000 + i);
    }
    // Sheet pixel (x, y) := v (4-bit, high nibble = the even pixel of the
    // unpacked row order).
    void marker(u32 x, u32 y, u32 v) {
        const u32 a = kPixels + 128 * y + x / 2;
        const u8 b = ram8(a);
        poke_bytes(a, {(u8)(x & 1 ? (b & 0xF0) | v : (b & 0x0F) | v << 4)});
    }
    u32 run_font(u32 font, u32 x, u32 y, u32 cw, u32 ch, u32 cols, u32 rows, u32 first) {
        poke_text(kName, "FONT.TIM");
        return call_at(kFont, {font, kName, x, y}, {cw, ch, cols, rows, first});
    }
    u32 width(u32 font, u32 k) const { return ram16((font ? kGlyphs1 : kGlyphs0) + 4 * k + 2); }
    u32 position(u32 font, u32 k) const { return ram16((font ? kGlyphs1 : kGlyphs0) + 4 * k); }
};

TEST_F(FontSheet, SlotsIdsAndSheet) {
    for (u32 font : {0u, 1u}) {
        prepare();
        run_font(font, 0x300, 0x100, 16, 16, 16, 4, 0);
        const u32 slot = 11 * font;
        ASSERT_EQ(uploads.size(), 2u) << font;
        EXPECT_EQ(uploads[0].what, "clut");
        EXPECT_EQ(uploads[0].x, 0u);
        EXPECT_EQ(uploads[0].y, 0x1F0u + slot) << font;
        EXPECT_EQ(uploads[0].data, kClut);
        EXPECT_EQ(uploads[1].what, "texture");
        EXPECT_EQ(uploads[1].x, 0x300u);
        EXPECT_EQ(uploads[1].y, 0x100u);
        EXPECT_EQ(uploads[1].w, 64u) << "256 pixels of 4 bits";
        EXPECT_EQ(uploads[1].h, 64u);
        EXPECT_EQ(uploads[1].data, kPixels);
        EXPECT_EQ(tex_ids, (std::vector<std::vector<u32>>{{0, 1, 0x300, 0x100}}));
        const u32 tex = tex_id(0, 1, 0x300, 0x100), clut = ((0x1F0u + slot) << 6) & 0xFFFF;
        EXPECT_EQ(ram16(kTexIds + 2 * slot), tex);
        EXPECT_EQ(ram16(kFontTex + 2 * font), tex);
        EXPECT_EQ(ram16(kClutIds + 2 * slot), clut);
        EXPECT_EQ(ram16(kFontClut + 2 * font), clut);
        EXPECT_EQ(halves(kSaved + 512 * slot, 256), halves(kClut, 256)) << "the palette as it stands";
        EXPECT_EQ(ram16(kCellW + 2 * font), 15u);
        EXPECT_EQ(ram16(kCellH + 2 * font), 15u);
        EXPECT_EQ(ram16(kSheetX), 0x300u);
        EXPECT_EQ(ram16(kSheetY), 0x100u);
        // Row 2 of 16 cells of 16 from column 0: 0x200, 0x210, ... 0x2F0.
        for (u32 c = 0; c < 16; ++c) EXPECT_EQ(position(font, 32 + c), 0x200u + 16 * c) << font << " " << c;
        EXPECT_EQ(ram16((font ? kGlyphs0 : kGlyphs1) + 4 * 33), 0u) << "the other font's table untouched";
        EXPECT_EQ(frees, (std::vector<u32>{kData, kRow}));
        EXPECT_EQ(ram16(kBusy), 0u);
        EXPECT_EQ(busy_seen.front(), 1u);
    }
}

TEST_F(FontSheet, GlyphWidths) {
    prepare();
    // Cells of 12 from first column 4, rows 10 pixel lines apart.
    marker(4 + 7, 0, 3);       // cell 0: first marker 7 right of its left column -> 8
    marker(4 + 12, 0, 1);      // cell 1: at its left column -> 1
    // cell 2 at pixels 28..: byte 0x21 at pixels 28, 29 -> entries 2, 1 -> 1
    poke_bytes(kPixels + 14, {0x21});
    poke_bytes(kPixels + 20, {0x01});  // cell 3 at 40: entries 0, 1 -> 2
    marker(4 + 12 * 5 + 3, 10, 5);     // row 1, cell 5 (k = 6 + 5): 4
    poke_bytes(kPixels + 128 * 10 + 2, {0x21});  // row 1's first byte: entries 2, 1
    // Row 1, cell 4 (k = 10): its marker lies in cell 5's range: 12 + 3 + 1.
    run_font(0, 0x300, 0x100, 12, 10, 6, 2, 4);
    EXPECT_EQ(width(0, 0), 8u);
    EXPECT_EQ(width(0, 1), 1u);
    EXPECT_EQ(width(0, 2), 1u);
    EXPECT_EQ(width(0, 3), 2u);
    EXPECT_EQ(width(0, 11), 4u);
    EXPECT_EQ(width(0, 10), 16u);
    EXPECT_EQ(position(0, 11), 4u + 60 + 256);
    // Row 0, cell 5 (pixels 64..): nothing to the row's end: width 0.
    EXPECT_EQ(width(0, 5), 0u);
    // The row buffer holds the last row unpacked: byte 21h as 2 then 1.
    EXPECT_EQ(bytes_at(kRow, 3), (std::vector<u8>{2, 1, 0}));
    EXPECT_EQ(ram16(kCellH), 9u);
    EXPECT_EQ(ram16(kCellW), 11u);
}

TEST_F(FontSheet, Reads) {
    // -1 twice, then the data: three reads, then on as usual.
    prepare();
    answers = {0xFFFFFFFFu, 0xFFFFFFFFu, kData};
    run_font(1, 0x3C0, 0x100, 16, 16, 16, 1, 0);
    EXPECT_EQ(calls_to(kLoadFn).size(), 3u);
    for (const GuestCall& c : calls_to(kLoadFn))
        EXPECT_EQ(std::vector<u32>(c.a, c.a + 4), (std::vector<u32>{kName, 0, 0, 0}));
    EXPECT_EQ(uploads.size(), 2u);
    // A read of 0: the error text screen with the name; nothing uploaded, the
    // row buffer released, not busy.
    prepare();
    answers = {0};
    poke16(kTexIds + 22, 0x7777);
    run_font(1, 0x3C0, 0x100, 16, 16, 16, 1, 0);
    const std::vector<GuestCall> err = calls_to(kErrTextFn);
    ASSERT_EQ(err.size(), 1u);
    EXPECT_EQ(std::vector<u32>(err[0].a, err[0].a + 4), (std::vector<u32>{0, 0, 0, kName}));
    EXPECT_TRUE(uploads.empty());
    EXPECT_TRUE(calls_to(kTimStartFn).empty());
    EXPECT_EQ(frees, (std::vector<u32>{kRow}));
    EXPECT_EQ(ram16(kBusy), 0u);
    EXPECT_EQ(ram16(kTexIds + 22), 0x7777u);
}

TEST_F(FontSheet, EveryBlockEnd) {
    every_block_end(
        "font sheet",
        [&] {
            prepare();
            answers = {0xFFFFFFFFu, kData};
            marker(2, 0, 1);
            marker(9 + 3, 0, 2);
            marker(18 + 4, 8, 3);
        },
        [&] { run_font(1, 0x340, 0, 9, 8, 3, 2, 0); },
        [&] {
            std::string s;
            for (u32 k = 0; k < 6; ++k) s += std::to_string(position(1, k)) + "/" + std::to_string(width(1, k)) + ",";
            for (u32 f : frees) s += std::to_string(f) + ";";
            return s + std::to_string(ram16(kTexIds + 22)) + "," + std::to_string(ram16(kBusy)) + "," +
                   std::to_string(ctx.gpr[30]) + "," + std::to_string(ctx.gpr[29]);
        });
}

}  // namespace
}  // namespace game_test
