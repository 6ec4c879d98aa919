// TIM reader on the harness: images laid out in guest memory, the level
// query run translated and the print played and recorded; records, the
// cursor and the sizes compared. Each case is re-entered at every block end.
#include <sstream>

#include "game_dispatch.h"
#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kSet = 0x8002DD18u, kRead = 0x8002DD28u, kPrintf = 0x8002797Cu;
// kCursor holds the address the next read starts from: kSet stores its argument there and a good
// read moves it on past the image.
constexpr u32 kCursor = 0x8009A938u, kLevel = 0x800742A2u, kRec = 0x80100000u, kImg = 0x80110000u;

class TimReader : public GameMachine {
protected:
    std::vector<std::pair<u32, u32>> printed;
    void start(u32 level) {
        reset_game();
        printed.clear();
        play(kPrintf, [this](GameMachine&) { printed.push_back({ctx.gpr[4], ctx.gpr[5]}); });
        poke_bytes(kLevel, {(u8)level});
        // A fill that is neither 0 nor an address used here, so a zero CLUT pointer is known to
        // have been written and a rejected image to have left the record alone.
        for (u32 i = 0; i < 5; ++i) poke32(kRec + 4 * i, 0xEEEEEEEEu);
    }
    // An image at a: identifier, flags, an optional CLUT block and a pixel
    // block with the lengths given (only the headers are written).
    static constexpr u32 kNoClut = 0;
    // The CLUT block is advanced by whole words, as the reader does: a length of 46 puts the pixel
    // block 44 bytes on. With bit 3 of the flags clear, clut_len is not used.
    u32 image(u32 a, u32 id, u32 flags, u32 clut_len, u32 pixel_len) {
        poke32(a, id);
        poke32(a + 4, flags);
        u32 p = a + 8;
        if (flags & 8) {
            poke32(p, clut_len);
            p += clut_len & ~3u;
        }
        poke32(p, pixel_len);
        return p;  // the pixel block
    }
    std::vector<u32> record() const {
        std::vector<u32> v;
        for (u32 i = 0; i < 5; ++i) v.push_back(ram32(kRec + 4 * i));
        return v;
    }
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s2=" << ctx.gpr[16] << "," << ctx.gpr[17]
          << "," << ctx.gpr[18] << " cursor=" << ram32(kCursor) << " rec=";
        for (u32 w : record()) s << w << ",";
        s << " printed=";
        for (auto [f, v] : printed) s << f << ":" << v << ",";
        return s.str();
    }
};

TEST_F(TimReader, Images) {
    struct Case {
        const char* what;
        u32 level, id, flags, clut_len, pixel_len;
        u32 words;  // 0: rejected
    };
    // The word count is 2 for the header plus each block's length / 4: 2 + 44 / 4 + 179 = 192.
    // Identifier 0x110 shows that the whole word is compared, not its low byte, and level 3 that
    // the trace goes with 2 exactly, not with 2 and up.
    const Case cases[] = {
        {"16-bit image, no CLUT", 0, 0x10, 2, kNoClut, 4 * 530, 532},
        {"4-bit image with CLUT", 0, 0x10, 8, 44, 4 * 179, 192},
        {"length not a multiple of 4", 0, 0x10, 2, kNoClut, 4 * 530 + 3, 532},
        {"CLUT length not a multiple of 4", 3, 0x10, 9, 46, 16, 2 + 11 + 4},
        {"identifier 0x110", 0, 0x110, 2, kNoClut, 16, 0},
        {"identifier 0", 2, 0, 2, kNoClut, 16, 0},
        {"traced at level 2", 2, 0x10, 8, 44, 16, 2 + 11 + 4},
    };
    for (const Case& c : cases) {
        u32 pixel = 0;
        auto setup = [&] {
            start(c.level);
            pixel = image(kImg, c.id, c.flags, c.clut_len, c.pixel_len);
            run(kSet, {kImg});
        };
        auto go = [&] { run(kRead, {kRec}); };
        setup();
        EXPECT_EQ(v0(), 0u) << c.what;
        EXPECT_EQ(ram32(kCursor), kImg) << c.what;
        go();
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        if (c.words == 0) {
            EXPECT_EQ(v0(), 0u) << c.what;
            EXPECT_EQ(ram32(kCursor), kImg) << c.what << ": the cursor stays";
            EXPECT_EQ(record(), std::vector<u32>(5, 0xEEEEEEEEu)) << c.what << ": nothing written";
            EXPECT_TRUE(printed.empty()) << c.what;
        } else {
            EXPECT_EQ(v0(), kRec) << c.what;
            EXPECT_EQ(ram32(kCursor), kImg + 4 * c.words) << c.what;
            const bool clut = c.flags & 8;
            // Each block is a length word, an 8-byte rectangle and the data, so the record points
            // 4 and 12 bytes into it. Without a CLUT both of its pointers are written as 0.
            EXPECT_EQ(record(), (std::vector<u32>{c.flags, clut ? kImg + 12 : 0, clut ? kImg + 20 : 0, pixel + 4,
                                                  pixel + 12}))
                << c.what;
            std::vector<std::pair<u32, u32>> traces;
            if (c.level == 2) traces = {{0x8007B248u, 16}, {0x8007B254u, c.flags}, {0x8007B260u, kImg + 8}};
            EXPECT_EQ(printed, traces) << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(TimReader, TwoImagesInARowThenAWrongOne) {
    start(0);
    const u32 second = kImg + 4 * 192;
    image(kImg, 0x10, 8, 44, 4 * 179);
    // Two header words and 12 of pixel block make this image 14 words, which is where the wrong
    // identifier goes. Having no CLUT, it must also clear the two pointers the first read left in
    // the record.
    const u32 pixel2 = image(second, 0x10, 3, 0, 4 * 12);
    image(second + 4 * 14, 0x11, 0, 0, 16);
    run(kSet, {kImg});
    EXPECT_EQ(run(kRead, {kRec}), kRec);
    EXPECT_EQ(ram32(kCursor), second);
    EXPECT_EQ(run(kRead, {kRec}), kRec);
    EXPECT_EQ(record(), (std::vector<u32>{3, 0, 0, pixel2 + 4, pixel2 + 12}));
    EXPECT_EQ(ram32(kCursor), second + 4 * 14);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(run(kRead, {kRec}), 0u) << "every later read fails the same way";
        EXPECT_EQ(ram32(kCursor), second + 4 * 14);
    }
}

TEST_F(TimReader, DelaySlotEntryRunsOnIntoTheRest) {
    // Entered at 0x8002DE10 with the parser's frame and registers as the
    // third level query leaves them: the rest of the parse and the exit.
    start(0);
    const u32 pixel = image(kImg, 0x10, 0, 0, 4 * 9);
    // The frame is 32 bytes, with s0, s1 and s2 saved at 16, 20 and 24 and ra at 28. The routine
    // is called directly instead of through run, so the test opens the frame by hand and expects
    // the exit to close it.
    ctx.gpr[29] = 0x801FFF00u - 32;
    poke32(ctx.gpr[29] + 16, 0x5000u);
    poke32(ctx.gpr[29] + 20, 0x5001u);
    poke32(ctx.gpr[29] + 24, 0x5002u);
    poke32(ctx.gpr[29] + 28, 0);
    poke32(kRec, 0);
    ctx.gpr[16] = kImg + 8;
    ctx.gpr[17] = kRec;
    // Two words are consumed so far, the identifier and the flags. The pixel block adds 36 / 4 =
    // 9, which gives the 11 returned below: the parser hands back a word count, where kRead
    // returned the record's address.
    ctx.gpr[18] = 2;
    ctx.gpr[2] = 0;  // the level
    ctx.pc = 0;
    func_8002DE10(&ctx);
    EXPECT_EQ(ctx.gpr[2], 11u);
    EXPECT_EQ(record(), (std::vector<u32>{0, 0, 0, pixel + 4, pixel + 12}));
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    EXPECT_EQ(ctx.gpr[16], 0x5000u);
    EXPECT_EQ(ctx.gpr[18], 0x5002u);
    EXPECT_EQ(ctx.pc, 0u) << "back to ra";
}

}  // namespace
}  // namespace game_test
