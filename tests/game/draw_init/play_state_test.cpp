// The packet-limit presets, the pad latch clear, the play-state reset, the
// stage parameters and the new-game values through the dispatcher over the
// stand-in text, the neighbours played; the saturating sum and
// the ordering-table link alongside. Each case also left at every block end.
#include <sstream>

#include "draw_init/draw_fixture.h"

namespace game_test {
namespace {

constexpr u32 kGp = 0x8007B888u;
constexpr u32 kStartPreset = 0x800187ECu, kPlayPreset = 0x80018838u, kLatch = 0x8001889Cu, kReset = 0x800188D8u,
              kStage = 0x80018A44u, kNewGame = 0x80018CF4u, kSum = 0x800181ACu, kLink = 0x800181C8u;
constexpr u32 kPadUpdate = 0x80013638u, kEffects = 0x8002719Cu, kMemset = 0x8002785Cu, kPlace = 0x8001B29Cu,
              kStageLoad = 0x8001B664u;
// kLives is the halfword at kPlayer + 0x2A, inside the player block, so anything that fills the
// block overwrites it.
constexpr u32 kPlayer = 0x8008B8A0u, kLives = 0x8008B8CAu, kView = 0x80091DF8u;

// Plays the neighbours with empty bodies, except memset, which really fills memory so that tests
// can look at the cleared tables. The trace prints arguments only for memset and the stage load.
class PlayState : public DrawMachine {
protected:
    void fresh() {
        reset_game();
        for (u32 f : {kPadUpdate, kEffects, kPlace, kStageLoad}) play(f, [](GameMachine&) {});
        // memset played: the bytes filled as the library routine fills them.
        play(kMemset, [this](GameMachine&) {
            for (u32 i = 0; i < ctx.gpr[6]; ++i) put_bytes(ctx.gpr[4] + i, {(u8)ctx.gpr[5]});
            ctx.gpr[2] = ctx.gpr[4];
        });
    }
    std::string trace() {
        std::ostringstream s;
        s << std::hex;
        for (const GuestCall& c : calls) {
            s << c.callee;
            if (c.callee == kMemset) s << "(" << c.a[0] << "," << c.a[1] << "," << c.a[2] << ")";
            if (c.callee == kStageLoad) s << "(" << c.a[0] << "," << c.a[1] << ")";
            s << " ";
        }
        return s.str();
    }
    // Reads words as signed values at offsets from the global pointer, so 0xFFFFFFFF prints as -1.
    std::string words(std::initializer_list<u32> offsets) {
        std::ostringstream s;
        for (u32 o : offsets) s << (s32)ram32(kGp + o) << " ";
        return s.str();
    }
};

// The twelve limit words in the order of the table: 60, 80, 78, triangles,
// a0, a8, 90, 88, sprites, 68, 70, ordering table.
constexpr std::initializer_list<u32> kLimitWords = {0xD0, 0xD4, 0x118, 0x10C, 0x114, 0xC0,
                                                    0xBC, 0xC4, 0x6C,  0xA4,  0xDC,  0x98};

TEST_F(PlayState, PresetsWriteTheirColumnAndNothingElse) {
    const struct {
        u32 entry;
        const char* want;
    } cases[] = {{kStartPreset, "20 20 5 10 10 10 10 10 10 8 10 100 "},
                 {kPlayPreset, "2500 50 50 1500 500 80 10 200 450 128 100 4000 "}};
    for (const auto& c : cases) {
        fresh();
        poke32(kGp + 0xEC, 1);  // frame_buffers_ready: nothing is reallocated
        // The window runs from 0x88 bytes below the global pointer to 0x378 above it, so all
        // twelve limit words lie inside.
        const std::vector<u8> before = bytes_at(0x8007B800u, 0x400);
        go(c.entry);
        EXPECT_EQ(words(kLimitWords), c.want);
        std::vector<u8> after = bytes_at(0x8007B800u, 0x400), restored = after;
        // Puts the old bytes of the twelve words back into the later snapshot. What still differs
        // from the first snapshot is then a stray write. The word at 0xD0, for example, starts at
        // index 0x88 + 0xD0 = 0x158.
        for (u32 o : kLimitWords)
            for (u32 i = 0; i < 4; ++i) restored[kGp + o + i - 0x8007B800u] = before[kGp + o + i - 0x8007B800u];
        EXPECT_EQ(restored, before) << "only the twelve words change";
        EXPECT_EQ(trace(), "");
    }
}

TEST_F(PlayState, LatchClearThenControllerUpdate) {
    fresh();
    const u32 block = 0x8007F748u;
    poke32(kGp + 0x1B4, block);
    // Fills past the four 32-byte pad entries, so the words on both sides of each latch at 0x0C
    // show whether the clear stays within its word.
    for (u32 i = 0; i < 0xD4; i += 4) poke32(block + i, 0xA5A5A5A5u);
    go(kLatch);
    for (u32 p = 0; p < 4; ++p) {
        EXPECT_EQ(ram32(block + 32 * p + 0x0C), 0u) << p;
        EXPECT_EQ(ram32(block + 32 * p + 0x08), 0xA5A5A5A5u) << p;
        EXPECT_EQ(ram32(block + 32 * p + 0x10), 0xA5A5A5A5u) << p;
    }
    std::ostringstream want;
    want << std::hex << kPadUpdate << " ";
    EXPECT_EQ(trace(), want.str());
}

TEST_F(PlayState, ResetWritesTheAttemptStateAndKeepsLives) {
    for (s16 lives : {3, 0}) {
        fresh();
        poke16(kLives, (u16)lives);
        for (u32 i = 0; i < 0x48; i += 4) poke32(kPlayer + i, 0x5A5A5A5Au);
        // Needed a second time because the fill above has just overwritten the lives with 5A5A.
        poke16(kLives, (u16)lives);
        // Marks the first word of one table, the last word of the next and the start of a third. A
        // memset with too short a length would leave the middle mark standing; the word planted
        // after it catches one that is too long.
        for (u32 a : {0x8008BEC0u, 0x8008C0C0u + 0x468Cu - 4, 0x8008B8E8u}) poke32(a, 0x11111111u);
        poke32(0x8008C0C0u + 0x468Cu, 0x22222222u);  // past table b
        go(kReset);
        std::ostringstream want;
        // The first table ends where the second begins: 0x8008bec0 + 0x200 = 0x8008c0c0. The third
        // starts right behind the 0x48-byte player block. The placing call comes last, after all
        // three have been cleared.
        want << std::hex << kEffects << " " << kMemset << "(8008bec0,0,200) " << kMemset << "(8008c0c0,0,468c) "
             << kMemset << "(8008b8e8,0,e0) " << kPlace << " ";
        EXPECT_EQ(trace(), want.str());
        EXPECT_EQ(ram32(0x8008BEC0u), 0u);
        EXPECT_EQ(ram32(0x8008C0C0u + 0x468Cu - 4), 0u);
        EXPECT_EQ(ram32(0x8008B8E8u), 0u);
        EXPECT_EQ(ram32(0x8008C0C0u + 0x468Cu), 0x22222222u);
        EXPECT_EQ((s16)ram16(kLives), lives) << "lives unchanged";
        // The halfword is widened to a full word here, and it must match for 0 lives as well as
        // for 3.
        EXPECT_EQ((s32)ram32(kGp + 0x2E4), lives) << "lives_shown";
        for (u32 o : {0x08, 0x0A, 0x0C, 0x10, 0x12, 0x14, 0x24, 0x2E, 0x30}) EXPECT_EQ(ram16(kPlayer + o), 0u) << o;
        EXPECT_EQ(ram16(kPlayer + 0x2C), 0x40u);
        EXPECT_EQ(ram32(kPlayer + 0x34), 3u);
        EXPECT_EQ(ram32(kPlayer + 0x3C), 0u);
        EXPECT_EQ(ram32(kPlayer + 0x40), 99u);
        EXPECT_EQ(ram16(kPlayer + 0x0E), 0x5A5Au) << "a field not written";
        // The result is not all zeros: 0x294 becomes -1, 0x24C becomes 256 and 0x284 becomes 2048.
        EXPECT_EQ(words({0x70, 0x204, 0x294, 0x1E0, 0x24C, 0x240, 0x284, 0x2EC, 0x228, 0x2BC}),
                  "0 0 -1 0 256 0 2048 0 0 0 ");
        // The word must hold the address of the view block, whose six words are checked next.
        EXPECT_EQ(ram32(kGp + 0x2F4), kView);
        const u32 view[6] = {0, 0xFFE70000u, 0xFEC78000u, 0, 0xFFB50000u, 0};
        for (u32 i = 0; i < 6; ++i) EXPECT_EQ(ram32(kView + 4 * i), view[i]) << i;
        EXPECT_EQ(ram16(kGp + 0xB8), 0u);
        EXPECT_EQ(ram16(kGp + 0x110), 0u);
    }
}

TEST_F(PlayState, StageParametersAndTheStageLoad) {
    const struct {
        s32 n;
        const char* want;
    } cases[] = {{1, "260 40 15 15 "}, {10, "188 31 114 114 "}, {0, "268 41 4 4 "}, {40, "-52 1 444 444 "}};
    for (const auto& c : cases) {
        fresh();
        poke32(kGp + 0x1D8, (u32)c.n);
        go(kStage);
        EXPECT_EQ(words({0x2C4, 0x218, 0x1E8, 0x230}), c.want) << c.n;
        std::ostringstream want;
        // The load gets n - 1 and n. For stage 0 the first argument wraps to ffffffff, which the
        // unsigned cast reproduces.
        want << std::hex << kStageLoad << "(" << (u32)(c.n - 1) << "," << (u32)c.n << ") ";
        EXPECT_EQ(trace(), want.str()) << c.n;
    }
}

TEST_F(PlayState, NewGameValues) {
    fresh();
    poke16(kLives, 0);
    poke32(kGp + 0x1D8, 7);
    poke32(kGp + 0x1DC, 12345);
    // The halfword right after the lives; a word-sized store of 3 would wipe it out.
    poke16(kLives + 2, 0x7777);
    go(kNewGame);
    EXPECT_EQ(ram16(kLives), 3u);
    EXPECT_EQ(ram16(kLives + 2), 0x7777u) << "a halfword store";
    EXPECT_EQ(words({0x1D8, 0x1DC}), "1 0 ");
}

TEST_F(PlayState, SaturatingSum) {
    const struct {
        s32 a, b, want;
    } cases[] = {{200, 55, 255}, {200, 56, 255}, {1000, 0, 255}, {100, 100, 200}, {-300, 10, -290}, {255, 0, 255},
                 {0, 256, 255}};
    for (const auto& c : cases) {
        fresh();
        EXPECT_EQ((s32)go(kSum, {(u32)c.a, (u32)c.b}), c.want) << c.a << "+" << c.b;
    }
}

TEST_F(PlayState, LinkPutsTheLastPrimitiveFirst) {
    fresh();
    const u32 entry = 0x80100000u, p1 = 0x80100100u, p2 = 0x80100200u;
    poke32(entry, 0x00123456u);
    // The low 24 bits start as all ones, so the link has to clear them before it puts in the
    // address; otherwise the old bits would remain. The top byte, 9, is the length and must
    // survive.
    poke32(p1, 0x09FFFFFFu);
    poke32(p2, 0x04000000u);
    go(kLink, {entry, p1});
    // Linking inserts at the head. After P1 the entry holds 0x100100; P2 takes that over as its
    // own link and the entry becomes 0x100200, so the primitive linked last is reached first.
    go(kLink, {entry, p2});
    EXPECT_EQ(ram32(entry), p2 & 0xFFFFFFu);
    EXPECT_EQ(ram32(p2), 0x04000000u | (p1 & 0xFFFFFFu)) << "P2 -> P1";
    EXPECT_EQ(ram32(p1), 0x09123456u) << "P1 -> the former chain, length kept";
    // An entry with a top byte: it is ORed into the primitive's length byte.
    poke32(entry, 0x02000010u);
    poke32(p1, 0x05000000u);
    go(kLink, {entry, p1});
    // 0x05 | 0x02 = 0x07 in the top byte, while the low 24 bits take the entry's 0x000010.
    EXPECT_EQ(ram32(p1), 0x07000010u);
}

TEST_F(PlayState, EveryBlockEndResumes) {
    const struct {
        const char* what;
        u32 entry;
    } cases[] = {{"latch", kLatch}, {"reset", kReset}, {"stage", kStage}, {"sum", kSum},
                 {"start-up preset", kStartPreset}, {"play preset", kPlayPreset}, {"new game", kNewGame},
                 {"link", kLink}};
    for (const auto& c : cases) {
        // One setup serves all eight routines: the pad block pointer for the latch clear, stage 4
        // for the stage parameters, 2 lives for the reset, and an entry with a primitive for the
        // link.
        auto setup = [&] {
            fresh();
            poke32(kGp + 0x1B4, 0x8007F748u);
            poke32(kGp + 0x1D8, 4);
            poke16(kLives, 2);
            poke32(0x80100000u, 0x00ABCDEFu);
            poke32(0x80100100u, 0x03000000u);
        };
        // The same two arguments go to every routine; the link takes them as entry and primitive,
        // the sum as plain numbers. The sum's result exists only in v0, which is why the summary
        // includes that register.
        every_block_end(c.what, setup, [&] { go(c.entry, {0x80100000u, 0x80100100u}); }, [&] {
            std::ostringstream s;
            s << trace() << words({0x2C4, 0x218, 0x1E8, 0x230, 0x2E4, 0x284, 0x2F4, 0xD0, 0x98, 0x1DC}) << ram32(0x8007F748u + 0x2C)
              << " " << ram32(0x80100000u) << " " << ram32(0x80100100u) << " " << ram16(kLives)
              << " v0=" << v0() << " sp=" << ctx.gpr[29];
            return s.str();
        });
    }
}

}  // namespace
}  // namespace game_test
