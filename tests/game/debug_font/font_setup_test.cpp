// Debug font set-up: the font load, the stream open and the stream select on
// the harness. The graphics library's upload, packet set-up and list routines
// are played with the effects their contracts give (their ids and packet
// bytes); the block fill runs translated.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Runs the font load, stream open and stream select in the emulated machine and reads back the
// memory they leave. The load stores the texture page and CLUT ids and empties the table of
// streams, so the tests load before they open. An open fills the next 48-byte record and takes its
// characters and sprites from two pools shared by the streams; a select changes the current stream
// and the hook word. The setup lambdas begin with start(), which resets the machine and sets the
// stubs again.
constexpr u32 kSelect = 0x80029E28u, kLoad = 0x80029E68u, kOpen = 0x80029F08u;
constexpr u32 kClutUpload = 0x8002D918u, kTexUpload = 0x8002D7B8u, kDrawMode = 0x8002DC78u, kFlatRect = 0x8002DC08u;
constexpr u32 kSemi = 0x8002DB48u, kSprite = 0x8002DBC8u, kFill = 0x8002785Cu;
// Eight records of 48 bytes run from 0x800736C0 to 0x80073840, where the count lies, so a ninth
// record would overwrite it.
constexpr u32 kStreams = 0x800736C0u, kCount = 0x80073840u, kCurrent = 0x80073844u, kUsed = 0x80074248u;
// The text pool spans 0x408 bytes up to the sprite pool, that is 1024 characters and eight
// terminators; 1024 sprites of 16 bytes then end exactly at kTpageId.
constexpr u32 kHook = 0x8007429Cu, kTextPool = 0x80094CD8u, kSpritePool = 0x800950E0u;
constexpr u32 kTpageId = 0x800990E0u, kClutId = 0x800990E2u;

class FontSetup : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        start();
    }
    u32 ram16(u32 a) const { return ram8(a) | ram8(a + 1) << 8; }
    void poke8(u32 a, u32 v) { poke_bytes(a, {(u8)v}); }
    u32 rec(u32 id) const { return kStreams + 48 * id; }
    // A fresh machine with the graphics routines played.
    void start() {
        reset_game();
        // Packs the position as y << 6 | x >> 4: (960, 128) gives 0x2000 | 0x3C = 0x203C, the id
        // the load test expects.
        play(kClutUpload, [this](GameMachine&) {
            ctx.gpr[2] = ((ctx.gpr[6] << 6) | ((ctx.gpr[5] >> 4) & 0x3F)) & 0xFFFF;
        });
        play(kTexUpload, [this](GameMachine&) {
            const u32 x = ctx.gpr[7], y = ram32(ctx.gpr[29] + 16);
            // x / 64 fills bits 0 to 3 and bit 8 of y becomes bit 4, so (960, 0) gives 0x0F and
            // (320, 256) gives 5 | 0x10 = 0x15.
            ctx.gpr[2] = ((ctx.gpr[5] & 3) << 7) | ((ctx.gpr[6] & 3) << 5) | ((y & 0x100) >> 4) | ((x & 0x3FF) >> 6) |
                         ((y & 0x200) << 2);
        });
        play(kDrawMode, [this](GameMachine&) {
            const u32 p = ctx.gpr[4];
            poke8(p + 3, 2);
            poke32(p + 4, 0xE1000000u | (ctx.gpr[6] ? 0x200u : 0) | (ctx.gpr[5] ? 0x400u : 0) | (ctx.gpr[7] & 0x9FF));
            const u32 r = ram32(ctx.gpr[29] + 16);
            u32 e2 = 0;
            // A null rectangle leaves the word 0, while a rectangle of four zeros gives
            // 0xE2000000; the open tests look for the latter at record offset 24.
            if (r) {
                const s32 x = (s16)ram16(r), y = (s16)ram16(r + 2), w = (s16)ram16(r + 4), h = (s16)ram16(r + 6);
                e2 = 0xE2000000u | ((x & 0xFF) >> 3) << 10 | ((y & 0xFF) >> 3) << 15 | ((-w & 0xFF) >> 3) |
                     ((-h * 4) & 0x3E0);
            }
            poke32(p + 8, e2);
        });
        play(kFlatRect, [this](GameMachine&) { poke8(ctx.gpr[4] + 3, 3), poke8(ctx.gpr[4] + 7, 0x60); });
        // Bit 1 of the code byte is the semi-transparency switch: 0x60 becomes 0x62, which box
        // mode 2 expects.
        play(kSemi, [this](GameMachine&) {
            const u32 c = ram8(ctx.gpr[4] + 7);
            poke8(ctx.gpr[4] + 7, ctx.gpr[5] ? (c | 2) : (c & ~2u));
        });
        play(kSprite, [this](GameMachine&) { poke8(ctx.gpr[4] + 3, 3), poke8(ctx.gpr[4] + 7, 0x74); });
        let_run(kFill);
    }
    u32 open(s32 x, s32 y, s32 w, s32 h, s32 mode, s32 cap) {
        return run(kOpen, {(u32)x, (u32)y, (u32)w, (u32)h}, {(u32)mode, (u32)cap});
    }
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s7=";
        for (u32 r = 16; r <= 23; ++r) s << ctx.gpr[r] << ",";
        s << " count=" << ram32(kCount) << " cur=" << ram32(kCurrent) << " used=" << ram32(kUsed)
          << " hook=" << ram32(kHook) << " ids=" << ram32(kTpageId) << " rec=";
        for (u8 b : bytes_at(kStreams, 48 * 3)) s << (int)b << ",";
        s << " sprites=";
        for (u8 b : bytes_at(kSpritePool, 16 * 4)) s << (int)b << ",";
        return s.str();
    }
};

TEST_F(FontSetup, FontLoadAt960x0) {
    auto setup = [&] {
        start();
        // Non-zero filler, so the zeros checked afterwards must come from the load; the three
        // globals are seeded to tell cleared from untouched.
        for (u32 a = kStreams; a < kStreams + 384; a += 4) poke32(a, 0xA5A5A5A5u);
        poke32(kCount, 5);
        poke32(kCurrent, 3);
        poke32(kUsed, 700);
    };
    auto go = [&] { run(kLoad, {960, 0}); };
    setup();
    go();
    EXPECT_EQ(ram16(kClutId), 0x203Cu);
    EXPECT_EQ(ram16(kTpageId), 0x000Fu);
    EXPECT_EQ(ram32(kCount), 0u);
    EXPECT_EQ(bytes_at(kStreams, 384), std::vector<u8>(384, 0));
    EXPECT_EQ(ram32(kCurrent), 3u) << "the load leaves the current stream";
    EXPECT_EQ(ram32(kUsed), 700u) << "the load leaves text_chars_used";
    ASSERT_EQ(calls.size(), 3u);
    // a[3] and the stack words are copied from the call itself, so this compares only the callee
    // and the first three arguments.
    EXPECT_EQ(calls[0], (GuestCall{kClutUpload, {0x80073848u, 960, 128, calls[0].a[3]}, {calls[0].stack[0], calls[0].stack[1], calls[0].stack[2], calls[0].stack[3]}}));
    EXPECT_EQ(calls[1].callee, kTexUpload);
    EXPECT_EQ((std::vector<u32>{calls[1].a[0], calls[1].a[1], calls[1].a[2], calls[1].a[3], calls[1].stack[0],
                                calls[1].stack[1], calls[1].stack[2]}),
              (std::vector<u32>{0x80073A48u, 0, 0, 960, 0, 128, 32}));
    EXPECT_EQ(calls[2].callee, kFill);
    EXPECT_EQ((std::vector<u32>{calls[2].a[0], calls[2].a[1], calls[2].a[2]}), (std::vector<u32>{kStreams, 0, 384}));
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("font load", setup, go, [&] { return state(); });

    // Another place: the ids follow the upload position.
    start();
    run(kLoad, {320, 256});
    // The CLUT goes 128 rows below the given y: 256 + 128 = 384, and 320 >> 4 = 20.
    EXPECT_EQ(ram16(kClutId), (384u << 6) | 20u);
    EXPECT_EQ(ram16(kTpageId), 0x15u);
}

TEST_F(FontSetup, OpensShareThePools) {
    run(kLoad, {960, 0});
    poke32(kUsed, 333);  // left over from before the load: the first open resets it
    EXPECT_EQ(open(0, 120, 320, 280, 1, 512), 0u);
    EXPECT_EQ(open(8, 16, 100, 40, 0, 512), 1u);
    EXPECT_EQ(ram32(kUsed), 1024u);
    // With 1024 sprites taken, the third stream's sprite pointer equals kTpageId, so preparing
    // even one would change this word. The low half stays 0x000F because the third draw mode is
    // still built from it.
    poke32(kTpageId, 0x1234000Fu);  // the two ids right after the sprite pool
    EXPECT_EQ(open(0, 0, 10, 10, 0, 5), 2u);
    EXPECT_EQ(ram32(kTpageId), 0x1234000Fu) << "a stream of capacity 0 writes no sprite";
    EXPECT_EQ(ram32(kCount), 3u);
    struct Want {
        u32 id, text, sprites, max_chars;
        s32 x, y, w, h;
        u32 box_tag, box_code, auto_size;
    };
    // A stream takes its capacity plus one terminator byte of text: 513 for the first, so the
    // third starts at 2 * 513 = 1026. Sprites have no such extra: 512 * 16 = 0x2000 puts the
    // second stream's at 0x800970E0.
    const Want wants[] = {
        {0, kTextPool, kSpritePool, 512, 0, 120, 320, 280, 3, 0x60, 0},
        {1, kTextPool + 513, 0x800970E0u, 512, 8, 16, 100, 40, 0, 0, 0},
        {2, kTextPool + 1026, kSpritePool + 16 * 1024, 0, 0, 0, 10, 10, 0, 0, 0},
    };
    for (const Want& w : wants) {
        const u32 r = rec(w.id);
        EXPECT_EQ(ram32(r + 36), w.text) << w.id;
        EXPECT_EQ(ram32(r + 32), w.sprites) << w.id;
        EXPECT_EQ(ram32(r + 28), w.max_chars) << w.id;
        EXPECT_EQ(ram32(r + 40), 0u) << w.id;
        EXPECT_EQ(ram32(r + 44), w.auto_size) << w.id;
        EXPECT_EQ(ram8(r + 3), w.box_tag) << w.id;
        EXPECT_EQ(ram8(r + 7), w.box_code) << w.id;
        EXPECT_EQ((std::vector<s32>{(s16)ram16(r + 8), (s16)ram16(r + 10), (s16)ram16(r + 12), (s16)ram16(r + 14)}),
                  (std::vector<s32>{w.x, w.y, w.w, w.h}))
            << w.id;
        EXPECT_EQ(ram8(r + 19), 2u) << w.id << ": draw-mode length";
        EXPECT_EQ(ram32(r + 20), 0xE100000Fu) << w.id;
        EXPECT_EQ(ram32(r + 24), 0xE2000000u) << w.id;
        EXPECT_EQ(ram8(w.text), 0u) << w.id;
    }
    // Every sprite of the first two streams prepared.
    u32 bad = 0;
    for (u32 i = 0; i < 1024; ++i) {
        const u32 s = kSpritePool + 16 * i;
        if (ram8(s + 3) != 3 || ram8(s + 7) != 0x74 || ram16(s + 14) != 0x203C) ++bad;
    }
    EXPECT_EQ(bad, 0u);
    // A ninth open.
    for (u32 i = 3; i < 8; ++i) EXPECT_EQ(open(0, 0, 8, 8, 0, 1), i);
    const std::vector<u8> before = bytes_at(kStreams, 384);
    EXPECT_EQ(open(0, 0, 8, 8, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(kCount), 8u);
    EXPECT_EQ(bytes_at(kStreams, 384), before);
    // A second font load starts over.
    run(kLoad, {960, 0});
    EXPECT_EQ(open(0, 0, 8, 8, 0, 4), 0u);
    // The total is 4, not 1028: the load leaves the old total alone, and the open that finds a
    // count of 0 starts it again.
    EXPECT_EQ(ram32(kUsed), 4u);
    EXPECT_EQ(ram32(rec(0) + 36), kTextPool);
    EXPECT_EQ(ram32(rec(0) + 32), kSpritePool);
}

TEST_F(FontSetup, CapacityWidthAndBoxModes) {
    struct Case {
        const char* what;
        u32 used_before;  // capacity taken by a first stream
        s32 w, mode, cap;
        u32 max_chars, auto_size, box_tag, box_code, used_after;
    };
    // Capacity is cut to what remains of 1024: after 600, a request of 500 gets 424. In the last
    // case 512 + 0x7FFFFF00 is 0x80000100, negative as a signed word, so a limit tested on the sum
    // would let it through; 512 is expected. Box mode 0 makes no box, 2 gives code 0x62, and 1, 3
    // and -1 give 0x60.
    const Case cases[] = {
        {"2000 becomes 1024", 0, 320, 0, 2000, 1024, 0, 0, 0, 1024},
        {"width 0 is auto-sizing", 0, 0, 0, 4, 4, 1, 0, 0, 4},
        {"box mode 1", 0, 320, 1, 4, 4, 0, 3, 0x60, 4},
        {"box mode 2", 0, 320, 2, 4, 4, 0, 3, 0x62, 4},
        {"box mode -1", 0, 320, -1, 4, 4, 0, 3, 0x60, 4},
        {"box mode 3", 0, 320, 3, 4, 4, 0, 3, 0x60, 4},
        {"a negative capacity is 0", 100, 320, 0, -50, 0, 0, 0, 0, 100},
        {"a capacity past the room left", 600, 320, 0, 500, 424, 0, 0, 0, 1024},
        {"a capacity whose sum with the used wraps", 512, 320, 0, 0x7FFFFF00, 512, 0, 0, 0, 1024},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start();
            run(kLoad, {960, 0});
            if (c.used_before) open(0, 0, 8, 8, 0, (s32)c.used_before);
            // Drops the calls of the load and the first stream, so that sprite_calls counts just
            // the open under test.
            calls.clear();
        };
        const u32 id = c.used_before ? 1 : 0;
        auto go = [&] { open(16, 40, c.w, 100, c.mode, c.cap); };
        setup();
        go();
        EXPECT_EQ(v0(), id) << c.what;
        EXPECT_EQ(ram32(rec(id) + 28), c.max_chars) << c.what;
        EXPECT_EQ(ram32(rec(id) + 44), c.auto_size) << c.what;
        EXPECT_EQ(ram8(rec(id) + 3), c.box_tag) << c.what;
        EXPECT_EQ(ram8(rec(id) + 7), c.box_code) << c.what;
        EXPECT_EQ(ram32(rec(id) + 4) & 0xFFFFFF, 0u) << c.what << ": box colour 0";
        EXPECT_EQ(ram32(kUsed), c.used_after) << c.what;
        u32 sprite_calls = 0;
        for (const GuestCall& k : calls) sprite_calls += k.callee == kSprite;
        EXPECT_EQ(sprite_calls, c.max_chars) << c.what;
        if (c.max_chars <= 8) every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(FontSetup, Select) {
    struct Case {
        const char* what;
        u32 opened;
        s32 id;
        bool taken;
    };
    // An id equal to the number open is taken, as 1 with one open and 0 with none, but 8 is
    // refused with eight open: the table holds ids 0 to 7.
    const Case cases[] = {
        {"-1 with one open", 1, -1, false}, {"0 with one open", 1, 0, true}, {"1 with one open", 1, 1, true},
        {"2 with one open", 1, 2, false},   {"8 with eight open", 8, 8, false}, {"7 with eight open", 8, 7, true},
        {"0 with none open", 0, 0, true},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start();
            run(kLoad, {960, 0});
            for (u32 i = 0; i < c.opened; ++i) open(0, 0, 8, 8, 0, 1);
            // Neither seed is a value that a taken case here would leave, so an unchanged pair
            // means the select was refused.
            poke32(kCurrent, 6);
            poke32(kHook, 0x8002797Cu);
        };
        auto go = [&] { run(kSelect, {(u32)c.id}); };
        setup();
        go();
        EXPECT_EQ(ram32(kCurrent), c.taken ? (u32)c.id : 6u) << c.what;
        EXPECT_EQ(ram32(kHook), c.taken ? 0x8002A4E0u : 0x8002797Cu) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

}  // namespace
}  // namespace game_test
