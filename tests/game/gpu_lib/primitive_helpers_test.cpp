// Primitive helpers on the harness: the ids computed from their arguments,
// primitives and ordering-table entries in guest memory linked, ended and
// stamped, and the two draw-mode primitives filled. Each case is re-entered
// at every block end and compared with its straight run.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kTpage = 0x8002DA88u, kClut = 0x8002DAC8u, kLink = 0x8002DAE8u, kEnd = 0x8002DB28u;
constexpr u32 kSemi = 0x8002DB48u, kRaw = 0x8002DB78u, kMode1 = 0x8002DC48u, kMode2 = 0x8002DC78u;
// The two primitives, the entry and the rectangle lie 0x40 bytes apart, so they do not overlap.
constexpr u32 kPrim = 0x80100000u, kPrimB = 0x80100040u, kEntry = 0x80100080u, kRect = 0x801000C0u;

// The helpers tested here work on registers and guest memory alone, so no slot is played and no
// port is scripted.
class PrimitiveHelpers : public GameMachine {
protected:
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " mem=";
        // Runs from the first primitive to the end of the rectangle, gaps included, so a stray
        // write between the objects also shows.
        for (u32 a = kPrim; a < kRect + 8; a += 4) s << ram32(a) << ",";
        return s.str();
    }
};

TEST_F(PrimitiveHelpers, Ids) {
    struct Case {
        const char* what;
        u32 routine;
        std::vector<u32> args;
        u32 id;
    };
    // Page ids take x / 64 in bits 0 to 3, y bit 8 in bit 4, abr from bit 5 and mode from bit 7:
    // 15 + 0x10 + 0x40 + 0x80 is 0xDF. CLUT ids are y << 6 with x / 16 in the low six bits, so 16,
    // 32 gives 0x800 + 1.
    const Case cases[] = {
        {"page at 960, 256, mode 1, abr 2", kTpage, {1, 2, 960, 256}, 0xDFu},
        {"page y 512: bit 11 only", kTpage, {0, 0, 0, 512}, 0x800u},
        {"page y 768: bits 4 and 11", kTpage, {0, 0, 0, 768}, 0x810u},
        {"page x 1024 and x below 64 give base 0", kTpage, {0, 0, 1024 + 63, 0}, 0u},
        {"page mode 3", kTpage, {3, 0, 0, 0}, 0x180u},
        {"page mode and abr above 3 cut to 2 bits", kTpage, {6, 5, 64, 0}, 0x100u | 0x20u | 1u},
        {"CLUT at 0, 496", kClut, {0, 496}, 0x7C00u},
        {"CLUT x 15 as x 0", kClut, {15, 496}, 0x7C00u},
        {"CLUT x 16, 32", kClut, {16, 32}, 0x0801u},
        {"CLUT y 1024 cut to 16 bits", kClut, {48, 1024}, 3u},
        {"CLUT negative x: arithmetic shift", kClut, {(u32)-16, 0}, 0x3Fu},
    };
    for (const Case& c : cases) {
        auto setup = [&] { reset_game(); };
        auto go = [&] { run(c.routine, c.args); };
        setup();
        go();
        EXPECT_EQ(v0(), c.id) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(PrimitiveHelpers, LinksAndEnds) {
    // A then B into one empty entry: entry -> B -> A -> end, length bytes kept.
    auto setup = [&] {
        reset_game();
        // The three length bytes 7, 4 and 9 differ, so a link that carried the wrong one along
        // would be seen.
        poke32(kEntry, 0x07FFFFFFu);
        poke32(kPrim, 0x04123456u);
        poke32(kPrimB, 0x09ABCDEFu);
    };
    // Both links belong to one run because the second depends on the first: B takes over the
    // entry's link to A, and A has already taken the end marker 0xFFFFFF.
    auto go = [&] {
        run(kLink, {kEntry, kPrim});
        run(kLink, {kEntry, kPrimB});
    };
    setup();
    go();
    EXPECT_EQ(ram32(kEntry), 0x07000000u | (kPrimB & 0xFFFFFFu));
    EXPECT_EQ(ram32(kPrimB), 0x09000000u | (kPrim & 0xFFFFFFu));
    EXPECT_EQ(ram32(kPrim), 0x04FFFFFFu);
    EXPECT_EQ(v0(), ram32(kEntry)) << "v0 holds the word stored into the entry";
    every_block_end("links", setup, go, [&] { return state(); });

    reset_game();
    poke32(kPrim, 0x0C123456u);
    // Ending a primitive replaces its 24-bit link and keeps the length byte 0x0C.
    run(kEnd, {kPrim});
    EXPECT_EQ(ram32(kPrim), 0x0CFFFFFFu);
    EXPECT_EQ(v0(), 0x0CFFFFFFu);
}

TEST_F(PrimitiveHelpers, CodeBitsAndHeaders) {
    struct Case {
        const char* what;
        u32 routine;
        std::vector<u32> args;
        // The two flag setters leave the length at the 0x55 set up below; the header routines
        // replace both bytes.
        u32 code_before, length, code;  // bytes 3 and 7 after
    };
    // A flag of 5 has bit 1 clear, yet it must set code bit 1: any non-zero flag counts, and 0x2D
    // becomes 0x2F. The raw flag works on bit 0 in the same way.
    const Case cases[] = {
        {"semi-transparency set by a flag of 5", kSemi, {kPrim, 5}, 0x2D, 0x55, 0x2F},
        {"semi-transparency cleared, bit 0 kept", kSemi, {kPrim, 0}, 0x2F, 0x55, 0x2D},
        {"raw texture set", kRaw, {kPrim, 1}, 0x64, 0x55, 0x65},
        {"raw texture cleared, bit 1 kept", kRaw, {kPrim, 0}, 0x67, 0x55, 0x66},
        {"Gouraud textured quad", 0x8002DBA8u, {kPrim}, 0x00, 12, 0x3C},
        {"8 x 8 sprite", 0x8002DBC8u, {kPrim}, 0x00, 3, 0x74},
        {"sprite", 0x8002DBE8u, {kPrim}, 0x00, 4, 0x64},
        {"rectangle", 0x8002DC08u, {kPrim}, 0x00, 3, 0x60},
        {"line", 0x8002DC28u, {kPrim}, 0x00, 3, 0x40},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            poke32(kPrim, 0x55123456u);
            // The code shares its word with the colour, so a store wider than a byte would damage
            // 0xA0B0C0.
            poke32(kPrim + 4, c.code_before << 24 | 0x00A0B0C0u);
            poke32(kPrim + 8, 0x11223344u);
        };
        auto go = [&] { run(c.routine, c.args); };
        setup();
        go();
        EXPECT_EQ(ram32(kPrim), c.length << 24 | 0x123456u) << c.what << ": link kept";
        EXPECT_EQ(ram32(kPrim + 4), c.code << 24 | 0x00A0B0C0u) << c.what << ": colour kept";
        EXPECT_EQ(ram32(kPrim + 8), 0x11223344u) << c.what;
        EXPECT_EQ(v0(), c.code) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(PrimitiveHelpers, DrawModePrimitives) {
    struct Case {
        const char* what;
        u32 routine, on_display, dither, tpage, rect;  // rect 0: a null address
        s16 x, y, w, h;
        u32 length, e1, second;  // second: the word at +8 (two-word form)
    };
    // A non-zero on_display adds 0x400 and a non-zero dither 0x200, whatever the value; tpage is
    // cut to 0x9FF. In the window word, sizes are negated, cut to 8 bits and divided by 8: width
    // 16 gives 240 / 8 = 30, height 32 gives 28, and 256 gives 0.
    const Case cases[] = {
        {"one word, no flags", kMode1, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 1, 0xE10009FFu, 0},
        {"one word, both flags", kMode1, 3, 0x100, 0, 0, 0, 0, 0, 0, 1, 0xE1000600u, 0},
        {"two words, null rectangle", kMode2, 1, 0, 0x1F, 0, 0, 0, 0, 0, 2, 0xE100041Fu, 0},
        {"two words, 256 x 256 window", kMode2, 0, 1, 0x105, kRect, 0, 0, 256, 256, 2, 0xE1000305u, 0xE2000000u},
        {"two words, 16 x 32 window at 8, 16", kMode2, 0, 0, 0, kRect, 8, 16, 16, 32, 2, 0xE1000000u,
         0xE2000000u | 2u << 15 | 1u << 10 | 28u << 5 | 30u},
        {"two words, x 0x108: low byte only", kMode2, 0, 0, 0, kRect, 0x108, 0, 8, 0, 2, 0xE1000000u,
         0xE2000000u | 1u << 10 | 31u},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            poke32(kPrim, 0x00ABCDEFu);
            poke32(kPrim + 4, 0x5A5A5A5Au);
            poke32(kPrim + 8, 0x5A5A5A5Au);
            poke32(kPrim + 12, 0x5A5A5A5Au);
            poke32(kRect, (u16)c.x | (u32)(u16)c.y << 16);
            poke32(kRect + 4, (u16)c.w | (u32)(u16)c.h << 16);
        };
        // The rectangle is the fifth argument, so it is passed apart from the four that go in
        // registers.
        auto go = [&] { run(c.routine, {kPrim, c.on_display, c.dither, c.tpage}, {c.rect}); };
        setup();
        go();
        EXPECT_EQ(ram32(kPrim), c.length << 24 | 0xABCDEFu) << c.what << ": link kept";
        EXPECT_EQ(ram32(kPrim + 4), c.e1) << c.what;
        // The one-word form must leave the word at +8 alone. The two-word form writes it even for
        // a null rectangle, as 0.
        EXPECT_EQ(ram32(kPrim + 8), c.routine == kMode2 ? c.second : 0x5A5A5A5Au) << c.what;
        EXPECT_EQ(ram32(kPrim + 12), 0x5A5A5A5Au) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what << ": no frame";
        // With a rectangle v0 is left with the width field of the window word, 30 for a width of
        // 16; without one it holds the draw-mode word.
        EXPECT_EQ(v0(), c.rect ? c.second & 0x1Fu : c.e1) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

}  // namespace
}  // namespace game_test
