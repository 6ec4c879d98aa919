// The stand-in disc's image, font and still-image files read by name through
// the game's file loader on the real CD-ROM controller into heap blocks, and
// taken by the translated uploads: the pixels and palettes that reach the
// graphics library (its upload routines played), the glyph widths from the
// font sheets' markers, and every block given back to the heap.
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

// Each test runs a translated upload routine on a file found by name on the real controller path,
// with only the graphics library and a few other calls played. SetUp prepares the heap and loads
// the directory before it takes the heap level that every test must return to. The played uploads
// copy their data into a shared list, and the tests compare it with patterns computed from pixel
// coordinates.
constexpr u32 kGp = 0x8007B888u, kDirLoad = 0x80010698u, kNameBuf = 0x8007F920u, kName = 0x801A0000u;
constexpr u32 kHeapInit = 0x80013778u, kHeapUsed = 0x80013B48u, kErrText = 0x80015778u;
constexpr u32 kUpload = 0x80014FF4u, kPcx = 0x80015388u, kFont = 0x80015834u, kStill = 0x80016778u;
constexpr u32 kSaved = 0x8007C140u, kGlyphs0 = 0x8007BE20u, kGlyphs1 = 0x8007BFB0u;

// The generator's patterns (tools/standin_game/cd_audio_tex_files.py).
const u8 kColours[8][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                           {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
// Keeps the top five bits of each channel, red lowest: 255 becomes 31, so pure red is 0x001F and
// pure blue 0x7C00.
u16 rgb15(u32 r, u32 g, u32 b) { return (u16)(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }
u32 block_pixel(u32 x, u32 y) { return (x / 4 + y / 4) % 8; }
// Indices run from 1 to 8, never 0; at (16, 8) the sum is 4 + 1, giving 6.
u32 pcx_pixel(u32 x, u32 y) { return (y / 8 * 4 + x / 16) % 8 + 1; }
u32 glyph_width(u32 font, u32 k) { return 4 + (k * 3 + font) % 8; }
// Eight bars of 46 pixels fill the 368-pixel width. Bit 15 is set on scattered diagonals, so pixel
// (0, 0) is 0x8000 and a lost top bit shows up as a mismatch.
u16 still_pixel(u32 x, u32 y) {
    const u8* c = kColours[(x / 46 + y / 60) % 8];
    return (u16)(rgb15(c[0], c[1], c[2]) | ((x + y) % 97 == 0 ? 0x8000 : 0));
}

// Widths are in 16-bit units, not pixels, so data holds 2 * w * h bytes.
struct Upload {
    u32 kind, x, y, w, h;  // kind: 0 CLUT, 1 image, 2 texture
    std::vector<u8> data;
};

class DataFilesReal : public RealController {
protected:
    std::vector<Upload> uploads;
    void SetUp() override {
        RealController::SetUp();
        play(0x8002AC24u, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kErrText, [](GameMachine&) { ADD_FAILURE() << "error text screen"; });
        play(0x8002D8A8u, [this](GameMachine&) {
            // The bytes are copied during the call because the routine frees its block before the
            // test looks at them. 256 entries are taken whatever the image's depth.
            uploads.push_back({0, ctx.gpr[5], ctx.gpr[6], 256, 1, bytes_at(ctx.gpr[4], 512)});
            ctx.gpr[2] = (ctx.gpr[6] << 6 | ctx.gpr[5] >> 4) & 0xFFFF;
        });
        play(0x8002AED0u, [this](GameMachine&) {
            // The first argument points to four little-endian halfwords: x, y, width and height.
            const u32 r = ctx.gpr[4];
            const u32 w = (u32)(ram8(r + 4) | ram8(r + 5) << 8), h = (u32)(ram8(r + 6) | ram8(r + 7) << 8);
            uploads.push_back({1, (u32)(ram8(r) | ram8(r + 1) << 8), (u32)(ram8(r + 2) | ram8(r + 3) << 8), w, h,
                               bytes_at(ctx.gpr[5], 2 * w * h)});
            ctx.gpr[2] = 0;
        });
        play(0x8002DA88u, [this](GameMachine&) { ctx.gpr[2] = 0x1234; });
        play(0x8002D7B8u, [this](GameMachine&) {
            // Arguments past the fourth lie on the stack from sp + 16. The width comes in 4-bit
            // pixels, four to a halfword: 256 becomes 64.
            const u32 sp = ctx.gpr[29], w = ram32(sp + 20) / 4, h = ram32(sp + 24);
            uploads.push_back({2, ctx.gpr[7], ram32(sp + 16), w, h, bytes_at(ctx.gpr[4], 2 * w * h)});
            ctx.gpr[2] = 0x1234;
        });
        for (u32 fn : {0x8002A8A8u, 0x80011FB4u, 0x8001206Cu, 0x80011E68u, 0x8002AB8Cu, kVWait})
            play(fn, [this](GameMachine&) { ctx.gpr[2] = 0; });
        poke32(0x80072500u, 0x8009EB58u);  // the start-up code's heap base word
        let_run(0x8002785Cu);
        ctx.gpr[28] = kGp;
        run(kHeapInit);
        poke_text(kNameBuf, "\\DATA\\GAME.DAT;1");
        ctx.gpr[28] = kGp;
        ASSERT_EQ(run(kDirLoad, {kNameBuf}), 0x8007FEB8u);
        // Taken after the directory load, so whatever that load keeps allocated belongs to the
        // baseline.
        used_before = heap_used();
    }
    u32 heap_used() {
        ctx.gpr[28] = kGp;
        return run(kHeapUsed);
    }
    // Callers pass kName themselves among the arguments. Clearing the list first lets each test
    // expect the palette at index 0 and the picture at index 1.
    u32 at(u32 entry, const std::string& name, std::vector<u32> args, std::vector<u32> stack = {}) {
        poke_text(kName, name);
        uploads.clear();
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args), std::move(stack));
    }
    u32 half(const std::vector<u8>& d, u32 i) const { return d[2 * i] | d[2 * i + 1] << 8; }
    u32 used_before = 0;
};

TEST_F(DataFilesReal, ImageBlocks) {
    for (u32 depth : {0u, 1u}) {
        at(kUpload, depth ? "IMG4.BIN" : "IMG8.BIN", {depth, kName, 0x280, 0x100}, {8, 8, 0});
        ASSERT_EQ(uploads.size(), 2u) << depth;
        EXPECT_EQ(uploads[0].y, 0x1F8u);
        EXPECT_EQ(half(uploads[0].data, 0), 0u) << "entry 0";
        for (u32 i = 1; i < 8; ++i)
            EXPECT_EQ(half(uploads[0].data, i), rgb15(kColours[i][0], kColours[i][1], kColours[i][2])) << i;
        EXPECT_EQ(ram8(kSaved + 512 * 8 + 2) | ram8(kSaved + 512 * 8 + 3) << 8, 0x001Fu) << "red saved";
        const Upload& im = uploads[1];
        EXPECT_EQ(im.w, depth ? 8u : 16u);
        EXPECT_EQ(im.h, 16u);
        u32 wrong = 0;
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 32; ++x) {
                // At 4 bits a row is 16 bytes and the even pixel is the low nibble: x = 5 reads
                // the high nibble of byte 2.
                const u8 b = im.data[depth ? y * 16 + x / 2 : y * 32 + x];
                wrong += (depth ? (x & 1 ? b >> 4 : b & 15) : b) != block_pixel(x, y);
            }
        EXPECT_EQ(wrong, 0u) << depth;
        EXPECT_EQ(heap_used(), used_before) << "the block given back";
    }
}

TEST_F(DataFilesReal, PcxPicture) {
    EXPECT_EQ(at(kPcx, "PIC.PCX", {kName, 0x140, 0x100, 4}, {4, 0}), 0x0801050Au);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].y, 0x1F4u);
    EXPECT_EQ(half(uploads[0].data, 0), 0u);
    // Unlike the image blocks' palette, these nonzero entries carry bit 15: red 0x001F arrives as
    // 0x801F.
    EXPECT_EQ(half(uploads[0].data, 1), 0x801Fu) << "red";
    // The sum is 0x8421: grey 8 leaves 1 in each channel, plus bit 15.
    EXPECT_EQ(half(uploads[0].data, 8), 0x8001u + 0x421u - 1) << "grey 8";
    const Upload& im = uploads[1];
    EXPECT_EQ(im.w, 32u);
    EXPECT_EQ(im.h, 32u);
    u32 wrong = 0;
    for (u32 y = 0; y < 32; ++y)
        for (u32 x = 0; x < 64; ++x) wrong += im.data[y * 64 + x] != pcx_pixel(x, y);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(heap_used(), used_before) << "the data and the pixel block given back";
}

TEST_F(DataFilesReal, FontSheets) {
    for (u32 font : {0u, 1u}) {
        at(kFont, font ? "FONT1.TIM" : "FONT0.TIM", {font, kName, 0x300, 0x100}, {16, 16, 16, 4, 0});
        ASSERT_EQ(uploads.size(), 2u) << font;
        EXPECT_EQ(uploads[0].y, 0x1F0u + 11 * font);
        EXPECT_EQ(half(uploads[0].data, 1), 0x7FFFu);
        EXPECT_EQ(uploads[1].kind, 2u);
        EXPECT_EQ(uploads[1].w, 64u);
        EXPECT_EQ(uploads[1].h, 64u);
        const u32 table = font ? kGlyphs1 : kGlyphs0;
        for (u32 k = 0; k < 64; ++k) {
            EXPECT_EQ(ram8(table + 4 * k + 2), glyph_width(font, k)) << font << " glyph " << k;
            // The low byte is the cell's pixel column, the high byte its row number: glyph 17
            // gives 16 + 256 = 0x110.
            EXPECT_EQ(ram8(table + 4 * k) | ram8(table + 4 * k + 1) << 8, (k % 16) * 16 + (k / 16) * 256) << k;
        }
        EXPECT_EQ(heap_used(), used_before) << font << ": the sheet and the row buffer given back";
    }
}

TEST_F(DataFilesReal, StillImage) {
    at(kStill, "STILL.TIM", {kName, 0});
    ASSERT_EQ(uploads.size(), 2u);
    // The same full picture must arrive twice, 256 lines apart.
    for (u32 k = 0; k < 2; ++k) {
        EXPECT_EQ(uploads[k].y, 256u * k);
        EXPECT_EQ(uploads[k].w, 368u);
        EXPECT_EQ(uploads[k].h, 240u);
        u32 wrong = 0;
        for (u32 y = 0; y < 240; ++y)
            for (u32 x = 0; x < 368; ++x) wrong += half(uploads[k].data, y * 368 + x) != still_pixel(x, y);
        EXPECT_EQ(wrong, 0u) << k;
    }
    EXPECT_EQ(heap_used(), used_before);
}

}  // namespace
}  // namespace game_test
