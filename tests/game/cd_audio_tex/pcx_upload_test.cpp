// The PCX upload on the harness: run-length packets, the 24-bit palette
// adjusted to 15-bit entries with the semi-transparency bit, the CLUT line,
// the rectangle and page id, the result word, the blocks taken and released,
// and the mended edges (a read that answers -1, an empty size, a stream
// longer than the block).
#include "cd_audio_tex/image_fixture.h"

namespace game_test {
namespace {

constexpr u32 kPcx = 0x80015388u, kName = 0x80120000u, kData = 0x80100003u, kPixels = 0x80140000u;

std::vector<u8> pcx(u32 xmax, u32 ymax, const std::vector<u8>& stream, const std::vector<std::vector<u8>>& rgb) {
    std::vector<u8> b(0x80, 0);
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8;
    b[8] = (u8)xmax, b[9] = (u8)(xmax >> 8), b[10] = (u8)ymax, b[11] = (u8)(ymax >> 8);
    b.insert(b.end(), stream.begin(), stream.end());
    for (u32 i = 0; i < 256; ++i) {
        const std::vector<u8> c = i < rgb.size() ? rgb[i] : std::vector<u8>{(u8)i, (u8)(255 - i), 40};
        b.insert(b.end(), c.begin(), c.end());
    }
    return b;
}

class PcxUpload : public ImageMachine {
protected:
    std::vector<u32> allocs, frees;
    void prepare() {
        fresh();
        allocs.clear();
        frees.clear();
        play(kAllocFn, [this](GameMachine&) {
            allocs.push_back(ctx.gpr[4]);
            ctx.gpr[2] = kPixels;
        });
        play(kFreeFn, [this](GameMachine&) { frees.push_back(ctx.gpr[4]); });
        put_bytes(kPixels, std::vector<u8>(64, 0xEE));
    }
};

TEST_F(PcxUpload, PacketsAndPixels) {
    prepare();
    // C3 05: three 5s; C0 07: none; 3F: one 3Fh; C4 09: four 9s; then the
    // marker, consumed as one more pixel; the palette follows it.
    put_bytes(kData, pcx(7, 0, {0xC3, 0x05, 0xC0, 0x07, 0x3F, 0xC4, 0x09, 0x0C}, {{1, 2, 3}, {255, 0, 0}}));
    EXPECT_EQ(call_at(kPcx, {kName, 0x140, 0x100, 4}, {4, kData}), 0x0801050Au);
    EXPECT_EQ(allocs, (std::vector<u32>{8}));
    EXPECT_EQ(bytes_at(kPixels, 9), (std::vector<u8>{5, 5, 5, 0x3F, 9, 9, 9, 9, 0xEE}));
    EXPECT_EQ(ram16(kSaved + 512 * 4 + 2), 0x801Fu) << "entry 1 from the bytes after the marker";
    EXPECT_EQ(ram16(kSaved + 512 * 4), 0u);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].x, 0u);
    EXPECT_EQ(uploads[0].y, 0x1F4u);
    EXPECT_EQ(uploads[1].x, 0x140u);
    EXPECT_EQ(uploads[1].y, 0x100u);
    EXPECT_EQ(uploads[1].w, 4u);
    EXPECT_EQ(uploads[1].h, 1u);
    EXPECT_EQ(uploads[1].data, kPixels);
    EXPECT_EQ(tex_ids, (std::vector<std::vector<u32>>{{1, 0, 0x140, 0x100}}));
    EXPECT_EQ(ram16(kTexIds + 8), tex_id(1, 0, 0x140, 0x100));
    EXPECT_EQ(ram16(kClutIds + 8), (0x1F4u << 6) & 0xFFFF);
    EXPECT_EQ(frees, (std::vector<u32>{kPixels})) << "the caller's data kept";
    EXPECT_EQ(ram16(kBusy), 0u);

    // A stream longer than the image: the block's 5 bytes and no more.
    prepare();
    put_bytes(kData, pcx(4, 0, {0xC8, 0x07}, {}));
    call_at(kPcx, {kName, 0, 0, 0}, {0, kData});
    EXPECT_EQ(bytes_at(kPixels, 8), (std::vector<u8>{7, 7, 7, 7, 7, 0xEE, 0xEE, 0xEE}));

    // 320 pixels wide: 160 halfwords per line.
    prepare();
    put_bytes(kData, pcx(319, 1, std::vector<u8>(640, 0x01), {}));
    call_at(kPcx, {kName, 0, 0, 0}, {0, kData});
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].w, 160u);
    EXPECT_EQ(uploads[1].h, 2u);
}

TEST_F(PcxUpload, PaletteEntries) {
    struct Case {
        s32 f;
        std::vector<u8> rgb;
        u16 entry;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, 0x8001},      {0, {255, 0, 0}, 0x801F},    {0, {7, 7, 7}, 0x8001},
        {0, {128, 64, 32}, 0x9110},  {32, {0, 0, 0}, 0x8C63},     {32, {128, 64, 32}, 0xA5D8},
        {-32, {0, 0, 0}, 0xF7BD},    {0, {255, 255, 255}, 0xFFFF},
    };
    for (const Case& c : cases) {
        prepare();
        poke16(kAdjust, (u32)(u16)(s16)c.f);
        put_bytes(kData, pcx(0, 0, {0x00, 0x0C}, {c.rgb, c.rgb}));
        call_at(kPcx, {kName, 0, 0, 0}, {2, kData});
        EXPECT_EQ(ram16(kSaved + 1024 + 2), c.entry) << c.f << " " << (int)c.rgb[0];
        EXPECT_EQ(ram16(kSaved + 1024), 0u) << "entry 0";
        EXPECT_EQ(ram16(kWork + 2), c.entry);
    }
}

TEST_F(PcxUpload, ReadByNameAndFailures) {
    poke_text(kName, "PIC.PCX");
    // Read here: the data and the pixel block both released.
    prepare();
    put_bytes(0x80150000u, pcx(3, 1, {0xC8, 0x02, 0x0C}, {}));
    play(kLoadFn, [this](GameMachine&) { ctx.gpr[2] = 0x80150000u; });
    EXPECT_EQ(call_at(kPcx, {kName, 0, 0, 1}, {1, 0}), 0x0801050Au);
    EXPECT_EQ(frees, (std::vector<u32>{0x80150000u, kPixels}));
    const std::vector<GuestCall> loads = calls_to(kLoadFn);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(std::vector<u32>(loads[0].a, loads[0].a + 4), (std::vector<u32>{kName, 0, 0, 0}));
    EXPECT_EQ(uploads.size(), 2u);

    // A read that answers -1: nothing taken, uploaded or released.
    prepare();
    play(kLoadFn, [this](GameMachine&) { ctx.gpr[2] = 0xFFFFFFFFu; });
    call_at(kPcx, {kName, 0, 0, 1}, {1, 0});
    EXPECT_TRUE(allocs.empty());
    EXPECT_TRUE(frees.empty());
    EXPECT_TRUE(uploads.empty());
    EXPECT_TRUE(calls_to(kSyncFn).empty());
    EXPECT_EQ(ram16(kBusy), 0u);

    // Xmax = FFFFh (width 0) or Ymax = 8000h (height -32767): nothing
    // allocated or uploaded; the data read here released; the word returned.
    for (const auto& [xmax, ymax] : std::vector<std::pair<u32, u32>>{{0xFFFF, 3}, {3, 0x8000}}) {
        prepare();
        put_bytes(0x80150000u, pcx(xmax, ymax, {0xC8, 0x02, 0x0C}, {}));
        play(kLoadFn, [this](GameMachine&) { ctx.gpr[2] = 0x80150000u; });
        EXPECT_EQ(call_at(kPcx, {kName, 0, 0, 1}, {1, 0}), 0x0801050Au) << xmax;
        EXPECT_TRUE(allocs.empty()) << xmax;
        EXPECT_TRUE(uploads.empty()) << xmax;
        EXPECT_EQ(frees, (std::vector<u32>{0x80150000u})) << xmax;
        EXPECT_EQ(ram16(kBusy), 0u) << xmax;
    }
}

TEST_F(PcxUpload, EveryBlockEnd) {
    every_block_end(
        "PCX upload",
        [&] {
            prepare();
            poke16(kAdjust, 9);
            put_bytes(kData, pcx(5, 1, {0xC3, 0x05, 0x11, 0xC0, 0x07, 0xC9, 0x21, 0x0C}, {{9, 8, 7}}));
        },
        [&] { call_at(kPcx, {kName, 0x40, 0x100, 3}, {5, kData}); },
        [&] {
            std::string s = std::to_string(v0()) + ";";
            for (u8 b : bytes_at(kPixels, 16)) s += std::to_string(b) + ",";
            for (u16 h : halves(kSaved + 512 * 5, 256)) s += std::to_string(h) + ",";
            for (const Upload& u : uploads) s += u.what + std::to_string(u.w) + ";";
            return s + std::to_string(ram16(kTexIds + 6)) + "," + std::to_string(ctx.gpr[29]) + "," +
                   std::to_string(ctx.gpr[22]);
        });
}

}  // namespace
}  // namespace game_test
