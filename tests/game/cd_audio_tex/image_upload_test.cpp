// The palette-adjusted image upload on the harness: the adjustment of every
// palette entry, the saved palette, the CLUT line of each slot, the image
// rectangle for 8-bit and 4-bit images, the texture-page ids, and the block
// read by name and released (or not uploaded when the read answers -1).
#include "cd_audio_tex/image_fixture.h"

namespace game_test {
namespace {

// Runs the guest upload routine against image blocks built in guest memory, then checks the
// uploads, page id requests, saved palettes and slot tables it leaves. Each run starts from
// fresh(), which clears the recorded lists and puts the graphics hooks back, so pokes, file blocks
// and extra hooks have to come after it. The block comes either from the caller, as the last stack
// argument, or from the load routine when that argument is 0.
constexpr u32 kUpload = 0x80014FF4u, kName = 0x80120000u, kBlock = 0x80100001u;  // at an odd address

using ImageUpload = ImageMachine;

// Layout: width and height as little-endian words, 256 palette halfwords, then pixels, so pixels
// start at 8 + 512 = 0x208. Entries the palette leaves out become 0x1000 + i, a different value
// per index, so a shifted copy shows up. The pixel count is the caller's choice and is not checked
// against w and h.
std::vector<u8> image_block(u32 w, u32 h, const std::vector<u16>& palette, u32 pixel_bytes) {
    std::vector<u8> b;
    for (u32 v : {w, h})
        for (int i = 0; i < 4; ++i) b.push_back((u8)(v >> (8 * i)));
    for (u32 i = 0; i < 256; ++i) {
        const u16 c = i < palette.size() ? palette[i] : (u16)(0x1000 + i);
        b.push_back((u8)c);
        b.push_back((u8)(c >> 8));
    }
    for (u32 i = 0; i < pixel_bytes; ++i) b.push_back((u8)(i * 3 + 1));
    return b;
}

TEST_F(ImageUpload, PaletteAdjustment) {
    struct Case {
        s32 f;
        u16 in, out;
    };
    // Per 5-bit channel: at 32, black gains 3 in each (0x0C63) and full channels stay at 31. At
    // -32, black gives 29 in each (0x77BD), which is -3 modulo 32, so the low end wraps instead of
    // stopping at 0. Bit 15 passes through, as 0x8421 to 0x94A5 shows.
    const Case cases[] = {
        {32, 0x0000, 0x0C63}, {32, 0x001F, 0x109F}, {32, 0x7FFF, 0x7FFF}, {32, 0x8421, 0x94A5},
        {32, 0x4210, 0x6318}, {-32, 0x0000, 0x77BD}, {-32, 0x001F, 0x7393}, {0, 0x1234, 0x1234},
        {0, 0x8000, 0x8000}, {0, 0x7FFF, 0x7FFF},
    };
    for (const Case& c : cases) {
        fresh();
        // The adjustment is a signed halfword: -32 is stored as 0xFFE0.
        poke16(kAdjust, (u32)(u16)(s16)c.f);
        // Entry 0 and entry 5 both hold the colour: entry 0 always ends as 0.
        std::vector<u16> pal(256, 0x2108);
        pal[0] = c.in;
        pal[5] = c.in;
        put_bytes(kBlock, image_block(16, 2, pal, 16));
        call_at(kUpload, {0, 0, 0x280, 0x100}, {8, 8, kBlock});
        // A slot's saved palette takes 512 bytes, so slot 8 entry 5 lies at 512 * 8 + 10.
        EXPECT_EQ(ram16(kSaved + 512 * 8 + 10), c.out) << c.f << " " << std::hex << c.in;
        EXPECT_EQ(ram16(kSaved + 512 * 8), 0u) << "entry 0";
        EXPECT_EQ(ram16(kWork + 10), c.out) << "the work buffer";
        ASSERT_EQ(uploads.size(), 2u);
        EXPECT_EQ(uploads[0].data, kWork);
        // Copied when the CLUT upload was called, so this proves the adjustment was finished
        // before the upload and not just by the end.
        EXPECT_EQ(uploads[0].first[5], c.out);
    }
}

TEST_F(ImageUpload, SlotsRectanglesAndIds) {
    struct Case {
        const char* what;
        u32 depth, x, y, slot, clut_x, clut_y, width, rect_w;
        std::vector<std::vector<u32>> ids;
    };
    const Case cases[] = {
        {"8-bit, slot 10", 0, 0x380, 0x100, 10, 0, 0x1FA, 64, 32, {{1, 0, 0x380, 0x100}}},
        {"8-bit, slot 16 in the second column", 0, 0x180, 0, 16, 256, 0x1F0, 320, 160, {{1, 0, 0x180, 0}}},
        {"4-bit, slot 15: width / 4, mode 0 over it", 1, 0x240, 0x100, 15, 0, 0x1FF, 64, 16,
         {{1, 0, 0x240, 0x100}, {0, 0, 0x240, 0x100}}},
        {"x rounded down to 64 for the page", 2, 0x1A0, 0x1FF, 63, 768, 0x1FF, 8, 4, {{1, 0, 0x180, 0x100}}},
    };
    for (const Case& c : cases) {
        fresh();
        poke16(kAdjust, 0);
        put_bytes(kBlock, image_block(c.width, 3, {}, 3 * c.width));
        call_at(kUpload, {c.depth, 0, c.x, c.y}, {c.slot, c.slot, kBlock});
        ASSERT_EQ(uploads.size(), 2u) << c.what;
        EXPECT_EQ(uploads[0].what, "clut");
        EXPECT_EQ(uploads[0].x, c.clut_x) << c.what;
        EXPECT_EQ(uploads[0].y, c.clut_y) << c.what;
        EXPECT_EQ(uploads[1].what, "image");
        EXPECT_EQ(uploads[1].x, c.x) << c.what;
        EXPECT_EQ(uploads[1].y, c.y) << c.what;
        EXPECT_EQ(uploads[1].w, c.rect_w) << c.what;
        EXPECT_EQ(uploads[1].h, 3u) << c.what;
        EXPECT_EQ(uploads[1].data, kBlock + 0x208) << c.what;
        EXPECT_EQ(tex_ids, c.ids) << c.what;
        // With two requests the later id must be the one stored: the slot 15 case ends with 0x19
        // (mode 0), where the mode 1 request gave 0x99.
        const std::vector<u32>& last = c.ids.back();
        EXPECT_EQ(ram16(kTexIds + 2 * c.slot), tex_id(last[0], 0, last[2], last[3])) << c.what;
        // For slot 16 this is 0x1F0 << 6 | 256 >> 4 = 0x7C10.
        EXPECT_EQ(ram16(kClutIds + 2 * c.slot), (c.clut_y << 6 | c.clut_x >> 4) & 0xFFFF) << c.what;
        // All 256 entries saved (f = 0: as in the block, entry 0 cleared).
        for (u32 i = 1; i < 256; ++i) ASSERT_EQ(ram16(kSaved + 512 * c.slot + 2 * i), 0x1000 + i) << c.what << i;
        EXPECT_EQ(ram16(kBusy), 0u) << c.what;
        EXPECT_EQ(busy_seen, (std::vector<u32>{1, 1, 1, 1})) << c.what << ": busy while it uploads";
        EXPECT_TRUE(calls_to(kFreeFn).empty()) << c.what << ": the caller's block kept";
    }
}

TEST_F(ImageUpload, BlockReadByName) {
    poke_text(kName, "IMG8.BIN");
    put_bytes(0x80140000u, image_block(32, 2, {}, 64));
    play(kLoadFn, [this](GameMachine&) { ctx.gpr[2] = 0x80140000u; });
    play(kFreeFn, [](GameMachine&) {});
    call_at(kUpload, {0, kName, 0x280, 0x100}, {8, 8, 0});
    ASSERT_EQ(calls_to(kLoadFn).size(), 1u);
    const GuestCall load = calls_to(kLoadFn)[0];
    EXPECT_EQ(std::vector<u32>(load.a, load.a + 4), (std::vector<u32>{kName, 0, 0, 0}));
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].data, 0x80140208u);
    ASSERT_EQ(calls_to(kFreeFn).size(), 1u);
    EXPECT_EQ(calls_to(kFreeFn)[0].a[0], 0x80140000u);

    // A read that answers -1: nothing uploaded, nothing released, not busy.
    fresh();
    poke16(kBusy, 0);
    poke_text(kName, "IMG8.BIN");
    play(kLoadFn, [this](GameMachine&) { ctx.gpr[2] = 0xFFFFFFFFu; });
    play(kFreeFn, [](GameMachine&) {});
    // A nonzero marker in slot 8's page id, so an untouched entry can be told from one written as
    // 0.
    poke16(kTexIds + 16, 0x5555);
    call_at(kUpload, {0, kName, 0x280, 0x100}, {8, 8, 0});
    EXPECT_TRUE(uploads.empty());
    EXPECT_TRUE(calls_to(kSyncFn).empty());
    EXPECT_TRUE(calls_to(kFreeFn).empty());
    EXPECT_EQ(ram16(kBusy), 0u);
    EXPECT_EQ(ram16(kTexIds + 16), 0x5555u);
}

TEST_F(ImageUpload, EveryBlockEnd) {
    for (u32 depth : {0u, 1u}) {
        every_block_end(
            depth ? "4-bit upload" : "8-bit upload",
            [&] {
                fresh();
                poke16(kAdjust, (u32)(u16)-7);
                std::vector<u16> pal;
                // The sum passes 0xFFFF from entry 247 on, so the palette holds colours both with
                // and without bit 15.
                for (u32 i = 0; i < 256; ++i) pal.push_back((u16)(i * 0x85 + 0x8001));
                put_bytes(0x80140000u, image_block(32, 2, pal, 64));
                play(kLoadFn, [this](GameMachine&) { ctx.gpr[2] = 0x80140000u; });
                play(kFreeFn, [](GameMachine&) {});
            },
            [&] { call_at(kUpload, {depth, kName, 0x300, 0x100}, {9, 9, 0}); },
            [&] {
                std::string s;
                for (u16 h : halves(kSaved + 512 * 9, 256)) s += std::to_string(h) + ",";
                for (const Upload& u : uploads)
                    s += u.what + std::to_string(u.x) + "/" + std::to_string(u.y) + "/" + std::to_string(u.w) + ";";
                // Offset 18 is slot 9 in both id tables. Registers 29, 16 and 23 are the stack
                // pointer, s0 and s7, which a MIPS routine must hand back unchanged.
                return s + std::to_string(ram16(kTexIds + 18)) + "," + std::to_string(ram16(kClutIds + 18)) + "," +
                       std::to_string(ram16(kBusy)) + "," + std::to_string(ctx.gpr[29]) + "," +
                       std::to_string(ctx.gpr[16]) + "," + std::to_string(ctx.gpr[23]);
            });
    }
}

}  // namespace
}  // namespace game_test
