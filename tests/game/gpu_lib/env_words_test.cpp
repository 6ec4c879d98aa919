// GP0 environment command words on the harness: each routine run translated
// with its arguments and the VRAM limits set, the word compared, and each
// case re-entered at every block end. The texture window's frame stores are
// read back below the caller's sp.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Pins five routines, each returning one GP0 environment word from E1h to E5h, to literal values.
// start() stores the VRAM limits and marks the 16 bytes below the caller's sp, and state() reports
// those bytes with v0 and sp. The first test covers the words built from register arguments; the
// second covers the texture window, which reads a rectangle from memory and leaves its four parts
// in its frame.
constexpr u32 kDrawMode = 0x8002BED8u, kTopLeft = 0x8002BEF8u, kBottomRight = 0x8002BF90u, kOffset = 0x8002C028u;
constexpr u32 kWindow = 0x8002C044u, kLimits = 0x800742A4u, kRect = 0x80100000u, kSp = 0x801FFF00u;

class EnvWords : public GameMachine {
protected:
    void start(u32 width, u32 height) {
        reset_game();
        // The width is masked so that it cannot spill into the height's half of the word.
        poke32(kLimits, (width & 0xFFFF) | height << 16);
        // The routine's frame below the caller's sp, marked.
        for (u32 a = kSp - 16; a < kSp; a += 4) poke32(a, 0xA5A5A5A5u);
    }
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " frame=";
        for (u32 a = kSp - 16; a < kSp; a += 4) s << ram32(a) << ",";
        return s.str();
    }
};

TEST_F(EnvWords, Words) {
    // In the corner words x takes bits 0-9 and y starts at bit 10: 239 << 10 | 319 = 0x3BD3F. In
    // the offset word each part has 11 bits: -8 becomes 0x7F8 and 4 << 11 is 0x2000, together
    // 0x27F8.
    struct Case {
        const char* what;
        u32 routine, width, height;
        std::vector<u32> args;
        u32 word;
    };
    // Corners are tested as signed halfwords: negative gives 0, beyond the limit gives limit - 1.
    // With limits 0 that is -1, which fills both 10-bit fields and gives 0xFFFFF. Draw mode flags
    // count as set for any nonzero word, so 0x100 works like 1, and the page is masked with 0x9FF.
    const Case cases[] = {
        {"draw mode: dither", kDrawMode, 1024, 512, {0, 1, 0x0105}, 0xE1000305u},
        {"draw mode: page bits 9 and 10 dropped, 11 kept", kDrawMode, 1024, 512, {1, 0, 0xFFFF}, 0xE1000DFFu},
        {"draw mode: a flag word of 0x100 is set", kDrawMode, 1024, 512, {0x100, 0x100, 0}, 0xE1000600u},
        {"draw mode: no flags", kDrawMode, 1024, 512, {0, 0, 0x1F}, 0xE100001Fu},
        {"top-left beyond the VRAM", kTopLeft, 1024, 512, {1024, 600}, 0xE307FFFFu},
        {"top-left negative", kTopLeft, 1024, 512, {(u32)-5, (u32)-5}, 0xE3000000u},
        {"top-left at the limit - 1", kTopLeft, 1024, 512, {1023, 511}, 0xE307FFFFu},
        {"top-left high bits: low half tested, whole value masked", kTopLeft, 1024, 512, {0x10005u, 3}, 0xE3000C05u},
        {"top-left low half 0x8000 is negative", kTopLeft, 1024, 512, {0x8000u, 0x18000u}, 0xE3000000u},
        {"top-left with limits 0", kTopLeft, 0, 0, {0, 7}, 0xE30FFFFFu},
        {"bottom-right unclamped", kBottomRight, 1024, 512, {319, 239}, 0xE403BD3Fu},
        {"bottom-right beyond the VRAM", kBottomRight, 1024, 512, {2000, 512}, 0xE407FFFFu},
        {"bottom-right negative y only", kBottomRight, 1024, 512, {5, (u32)-1}, 0xE4000005u},
        {"bottom-right with a 256-line limit", kBottomRight, 1024, 256, {100, 300}, 0xE403FC64u},
        {"offset -1, -1", kOffset, 1024, 512, {(u32)-1, (u32)-1}, 0xE53FFFFFu},
        {"offset -8, 4", kOffset, 1024, 512, {(u32)-8, 4}, 0xE50027F8u},
    };
    for (const Case& c : cases) {
        auto setup = [&] { start(c.width, c.height); };
        auto go = [&] { run(c.routine, c.args); };
        setup();
        go();
        EXPECT_EQ(v0(), c.word) << c.what;
        EXPECT_EQ(ctx.gpr[29], kSp) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(EnvWords, TextureWindow) {
    struct Case {
        const char* what;
        u32 rect;  // 0: a null address
        s16 x, y, w, h;
        u32 word;
        // The words are x, y, the width mask and the height mask, each the low byte divided by 8,
        // with the size negated first. For 16, 32, 32 x 32 that gives 2, 4 and twice (-32 & 0xFF)
        // >> 3 = 28, joined as 4 << 15 | 2 << 10 | 28 << 5 | 28 = 0x20B9C.
        std::vector<u32> frame;  // +0, +4, +8, +12; empty: untouched
    };
    const Case cases[] = {
        {"16, 32, 32 x 32", kRect, 0x10, 0x20, 32, 32, 0xE2020B9Cu, {2, 4, 28, 28}},
        {"all zero", kRect, 0, 0, 0, 0, 0xE2000000u, {0, 0, 0, 0}},
        {"x 0x108: low byte only", kRect, 0x108, 0, 256, 8, 0xE2000400u | 31u << 5, {1, 0, 0, 31}},
        {"width 8", kRect, 0, 0, 8, 0, 0xE200001Fu, {0, 0, 31, 0}},
        {"negative size", kRect, 0xF8, 0xF8, -16, -8, 0xE2000000u | 31u << 15 | 31u << 10 | 1u << 5 | 2u,
         {31, 31, 2, 1}},
        {"null address", 0, 0, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start(1024, 512);
            poke32(kRect, (u16)c.x | (u32)(u16)c.y << 16);
            // Without the cast to u16 a width of -16 would sign-extend and overwrite the height.
            poke32(kRect + 4, (u16)c.w | (u32)(u16)c.h << 16);
        };
        auto go = [&] { run(kWindow, {c.rect}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.word) << c.what;
        EXPECT_EQ(ctx.gpr[29], kSp) << c.what;
        std::vector<u32> frame;
        // The frame is already released, but its words can still be read since nothing has run
        // after the routine. A null address returns 0 before any store, so the marks remain.
        for (u32 a = kSp - 16; a < kSp; a += 4) frame.push_back(ram32(a));
        EXPECT_EQ(frame, c.frame.empty() ? std::vector<u32>(4, 0xA5A5A5A5u) : c.frame) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

}  // namespace
}  // namespace game_test
