// Environment packet builders on the harness: the GP0 word routines run
// translated and are recorded with their arguments; each packet word is
// compared with what the word routine gives for the arguments the builder
// must pass, the fill words with the values the edge cases fix. Every case is
// re-entered at every block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Checks the builders that turn an environment record, a rectangle or an offset into GP0 packets
// in a guest buffer. start() marks the buffer and the stack, record() lays out the source, and the
// builder then runs with its calls to the GP0 word routines recorded. The expected words come from
// running those same routines again through word() with the arguments the builder ought to pass,
// so only the fill words need literal values. word() puts the call list back but not the
// registers, so v0 has to be checked or saved before its first use.
constexpr u32 kEnv = 0x8002BC68u, kEnvDrawn = 0x8002BA70u, kArea = 0x8002B9B0u, kOffset = 0x8002BA30u;
constexpr u32 kE1 = 0x8002BED8u, kE2 = 0x8002C044u, kE3 = 0x8002BEF8u, kE4 = 0x8002BF90u, kE5 = 0x8002C028u;
constexpr u32 kBuf = 0x80100000u, kRec = 0x80100100u, kArg = 0x80100200u;
// The environment builders open a 40-byte frame and keep the rectangle at +16, which is 0x801FFEE8
// for the sp used here.
constexpr u32 kSp = 0x801FFF00u, kLocal = kSp - 40 + 16;  // the builders' fill rectangle

// x, y, w and h are the drawing area, ox and oy the drawing offset. Cases give the values in this
// order and leave the colour to its defaults.
struct Env {
    s16 x, y, w, h, ox, oy;
    u8 fill;
    // Red sits in the lowest byte of a GP0 colour, so these defaults appear as 0x332211 below the
    // command byte.
    u8 r = 0x11, g = 0x22, b = 0x33;
};

class EnvPackets : public GameMachine {
protected:
    void start(u16 vram_w = 1024, u16 vram_h = 512) {
        reset_game();
        // Both limits share one word: width in the low half, height in the high half.
        poke32(0x800742A4u, vram_w | (u32)vram_h << 16);
        // Every slot gets its own mark. The longest packet takes ten words, so slots 10 and 11
        // show a write past the end.
        for (u32 i = 0; i < 12; ++i) poke32(kBuf + 4 * i, 0xAAAA0000u + i);
        poke32(kBuf, 0x12345678u);  // the tag: only its count byte is written
        // Marks the 40 bytes of the builder's frame and 8 above it, so that a rectangle that was
        // never written is still 0xA5.
        put_bytes(kLocal - 16, std::vector<u8>(48, 0xA5));
        // These routines run for real and are recorded too, which gives the tests both their words
        // and their arguments.
        for (u32 f : {kE1, kE2, kE3, kE4, kE5}) let_run(f);
        calls.clear();
    }
    void record(const Env& e) {
        std::vector<u8> r(92, 0);
        // Stores a halfword low byte first, as the guest reads it; the cast to u16 keeps the shift
        // of a negative value free of sign bits.
        auto h16 = [&](u32 at, s16 v) { r[at] = (u8)v, r[at + 1] = (u8)((u16)v >> 8); };
        h16(0, e.x), h16(2, e.y), h16(4, e.w), h16(6, e.h), h16(8, e.ox), h16(10, e.oy);
        h16(0x0C, 8), h16(0x0E, 16), h16(0x10, 32), h16(0x12, 24);  // texture window
        h16(0x14, 0x0A5F);                                          // texture page
        // The two flags differ so that a swap is noticed: byte 0x16 becomes the draw mode
        // routine's second argument, byte 0x17 its first.
        r[0x16] = 1, r[0x17] = 0;
        r[0x18] = e.fill, r[0x19] = e.r, r[0x1A] = e.g, r[0x1B] = e.b;
        put_bytes(kRec, r);
    }
    // A word routine's result for the given arguments, on a scratch run.
    u32 word(u32 routine, std::vector<u32> args) {
        // The scratch run is recorded like any other, so the builder's own list is saved and put
        // back for the checks that follow.
        const std::vector<GuestCall> kept = calls;
        const u32 v = run(routine, args);
        calls = kept;
        return v;
    }
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0,s1=" << ctx.gpr[16] << "," << ctx.gpr[17]
          << " buf=";
        for (u32 i = 0; i < 12; ++i) s << ram32(kBuf + 4 * i) << ",";
        s << " local=";
        for (u8 b : bytes_at(kLocal, 8)) s << (u32)b << ",";
        return s.str();
    }
};

// Widens a signed 16-bit field to the register value the guest passes: -5 becomes 0xFFFFFFFB.
u32 sx(s32 v) { return (u32)v; }

TEST_F(EnvPackets, EnvironmentPacket) {
    struct Case {
        const char* what;
        Env e;
        u16 vram_w, vram_h;
        bool drawn;   // the variant whose clear is always GP0 60h
        // w7 is the command with the colour, w8 the corner as y << 16 | x and w9 the size as h <<
        // 16 | w: 320 by 240 is 0x00F00140.
        u32 w7, w8, w9;  // 0 for w7: no fill
    };
    // Sizes are first clamped to 0 .. limit - 1: height 600 becomes 511, width 1024 becomes 1023.
    // GP0 02h is then used if x and the clamped width are multiples of 64, which is why full width
    // 1024 falls back to GP0 60h. Fill 02h takes absolute VRAM coordinates, but rectangle 60h is
    // moved by the drawing offset, so the builder subtracts it: x 16 - 100 = 0xFFAC and y 0 + 20 =
    // 0x0014 give 0x0014FFAC. The variant uses 60h even for aligned rectangles.
    const Case cases[] = {
        {"fill off", {0, 0, 320, 240, 0, 0, 0}, 1024, 512, false, 0, 0, 0},
        {"(0, 0, 320, 240): GP0 02h", {0, 0, 320, 240, 0, 0, 1}, 1024, 512, false, 0x02332211u, 0, 0x00F00140u},
        {"(0, 240, 320, 240), offset (0, 240): no offset taken off", {0, 240, 320, 240, 0, 240, 1}, 1024, 512, false,
         0x02332211u, 0x00F00000u, 0x00F00140u},
        {"(16, 0, 320, 240), offset (16, 0): GP0 60h", {16, 0, 320, 240, 16, 0, 1}, 1024, 512, false, 0x60332211u, 0,
         0x00F00140u},
        {"width 300 at x 0: GP0 60h", {0, 0, 300, 240, 0, 0, 1}, 1024, 512, false, 0x60332211u, 0, 0x00F0012Cu},
        {"width = vram_width: vram_width - 1, GP0 60h", {0, 0, 1024, 64, 0, 0, 1}, 1024, 512, false, 0x60332211u, 0,
         0x004003FFu},
        {"height above the limit", {64, 0, 64, 600, 0, 0, 1}, 1024, 512, false, 0x02332211u, 0x00000040u, 0x01FF0040u},
        {"negative height: 0", {0, 0, 64, -5, 0, 0, 1}, 1024, 512, false, 0x02332211u, 0, 0x00000040u},
        {"negative width at x 64: 0, still GP0 02h", {64, 8, -3, 16, 0, 0, 1}, 1024, 512, false, 0x02332211u,
         0x00080040u, 0x00100000u},
        {"offset subtracted with 16-bit wrap", {16, 0, 100, 50, 100, -20, 1}, 1024, 512, false, 0x60332211u,
         0x0014FFACu, 0x00320064u},
        {"small VRAM limits", {0, 0, 320, 240, 0, 0, 1}, 256, 128, false, 0x60332211u, 0, 0x007F00FFu},
        {"variant, fill off", {0, 0, 320, 240, 0, 0, 0}, 1024, 512, true, 0, 0, 0},
        {"variant, aligned: still GP0 60h", {0, 0, 320, 240, 0, 0, 1}, 1024, 512, true, 0x60332211u, 0, 0x00F00140u},
        {"variant, offset (16, 8)", {0, 0, 320, 240, 16, 8, 1}, 1024, 512, true, 0x60332211u, 0xFFF8FFF0u,
         0x00F00140u},
        {"variant, width above the limit, negative height", {0, 0, 2000, -1, 0, 0, 1}, 1024, 512, true, 0x60332211u,
         0, 0x000003FFu},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start(c.vram_w, c.vram_h);
            record(c.e);
        };
        auto go = [&] { run(c.drawn ? kEnvDrawn : kEnv, {kBuf, kRec}); };
        setup();
        go();
        const bool fill = c.e.fill != 0;
        // Five environment words and the mask word make six; a clear adds its command, corner and
        // size.
        const u32 n = fill ? 9 : 6;
        EXPECT_EQ(v0(), n) << c.what;
        EXPECT_EQ(ram32(kBuf), n << 24 | 0x345678u) << c.what << ": count byte, link kept";
        // The word routines' arguments, in order.
        const auto x = (u16)c.e.x, y = (u16)c.e.y, w = (u16)c.e.w, h = (u16)c.e.h;
        // The far corner is computed in 16 bits and then sign-extended, from the size before
        // clamping. For x 64 and width -3 it is 64 - 3 - 1 = 60, while the clear uses width 0.
        const u32 x2 = sx((s16)(u16)(x + w - 1)), y2 = sx((s16)(u16)(y + h - 1));
        // This is both the call order and the order of words 1 to 5 in the packet. The texture
        // window routine gets the address of its rectangle inside the record, not the values.
        const std::vector<std::pair<u32, std::vector<u32>>> want = {
            {kE3, {sx(c.e.x), sx(c.e.y)}}, {kE4, {x2, y2}}, {kE5, {sx(c.e.ox), sx(c.e.oy)}},
            {kE1, {0, 1, 0x0A5F}},         {kE2, {kRec + 0x0C}}};
        ASSERT_EQ(calls.size(), want.size()) << c.what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(calls[i].callee, want[i].first) << c.what << " call " << i;
            for (size_t k = 0; k < want[i].second.size(); ++k)
                EXPECT_EQ(calls[i].a[k], want[i].second[k]) << c.what << " call " << i << " a" << k;
        }
        // Taken out of the buffer before word() runs guest code again.
        const std::vector<u32> words = {ram32(kBuf + 4), ram32(kBuf + 8), ram32(kBuf + 12), ram32(kBuf + 16),
                                        ram32(kBuf + 20), ram32(kBuf + 24)};
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(words[i], word(want[i].first, want[i].second)) << c.what << " word " << i + 1;
        // Word 6 is the GP0 mask setting with both of its bits clear; no word routine is called
        // for it.
        EXPECT_EQ(words[5], 0xE6000000u) << c.what;
        if (fill) {
            EXPECT_EQ(ram32(kBuf + 28), c.w7) << c.what << std::hex << ": " << ram32(kBuf + 28);
            EXPECT_EQ(ram32(kBuf + 32), c.w8) << c.what << std::hex << ": " << ram32(kBuf + 32);
            EXPECT_EQ(ram32(kBuf + 36), c.w9) << c.what << std::hex << ": " << ram32(kBuf + 36);
            // The stack copy keeps x without the offset: with x 16 and offset 100 it holds 16
            // while the packet holds 0xFFAC. The scratch runs leave it intact, since the texture
            // window routine's 16-byte frame begins just above these 8 bytes.
            EXPECT_EQ(ram32(kLocal) & 0xFFFFu, x) << c.what << ": the fill rectangle's x on the stack";
            EXPECT_EQ(ram32(kLocal + 4), c.w9) << c.what << ": its clamped size";
        } else {
            for (u32 i = 7; i <= 9; ++i) EXPECT_EQ(ram32(kBuf + 4 * i), 0xAAAA0000u + i) << c.what << " word " << i;
            EXPECT_EQ(bytes_at(kLocal, 8), std::vector<u8>(8, 0xA5)) << c.what << ": no fill rectangle written";
        }
        EXPECT_EQ(ram32(kBuf + 40), 0xAAAA000Au) << c.what << ": at most 10 words";
        EXPECT_EQ(ctx.gpr[29], kSp) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(EnvPackets, AreaAndOffsetPackets) {
    struct Case {
        const char* what;
        bool offset;
        s16 a, b, c, d;  // rectangle x, y, w, h; or offset x, y
    };
    const Case cases[] = {
        {"area (10, 20, 100, 50)", false, 10, 20, 100, 50},
        {"area x + w - 1 wraps: 0x7FFF + 2", false, 0x7FFF, 3, 2, 4},
        {"area with a negative corner", false, -8, -8, 16, 16},
        {"offset (-3, 700)", true, -3, 700, 0, 0},
        {"offset (1023, -1024)", true, 1023, -1024, 0, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start();
            // Four little-endian halfwords; for an offset case the last two are zeros.
            put_bytes(kArg, {(u8)c.a, (u8)((u16)c.a >> 8), (u8)c.b, (u8)((u16)c.b >> 8), (u8)c.c,
                             (u8)((u16)c.c >> 8), (u8)c.d, (u8)((u16)c.d >> 8)});
        };
        auto go = [&] { run(c.offset ? kOffset : kArea, {kBuf, kArg}); };
        setup();
        go();
        // Saved now because each word() call below replaces v0.
        const u32 result = v0();
        EXPECT_EQ(ram32(kBuf), 0x02345678u) << c.what << ": count byte 2, link kept";
        if (c.offset) {
            ASSERT_EQ(calls.size(), 1u) << c.what;
            EXPECT_EQ(calls[0].callee, kE5);
            EXPECT_EQ(calls[0].a[0], sx(c.a)) << c.what;
            EXPECT_EQ(calls[0].a[1], sx(c.b)) << c.what;
            const u32 w1 = word(kE5, {sx(c.a), sx(c.b)});
            EXPECT_EQ(ram32(kBuf + 4), w1) << c.what;
            EXPECT_EQ(ram32(kBuf + 8), 0u) << c.what << ": word 2 is a no-operation";
            // The offset builder returns its only computed word, since word 2 is a constant 0; the
            // area builder returns its second word.
            EXPECT_EQ(result, w1) << c.what;
        } else {
            ASSERT_EQ(calls.size(), 2u) << c.what;
            // Same 16-bit corner as in the full packet: 0x7FFF + 2 - 1 = 0x8000, which is passed
            // on as -32768.
            const u32 x2 = sx((s16)(u16)((u16)c.a + (u16)c.c - 1)), y2 = sx((s16)(u16)((u16)c.b + (u16)c.d - 1));
            EXPECT_EQ(calls[0].callee, kE3);
            EXPECT_EQ(calls[1].callee, kE4);
            EXPECT_EQ(calls[1].a[0], x2) << c.what;
            EXPECT_EQ(calls[1].a[1], y2) << c.what;
            EXPECT_EQ(ram32(kBuf + 4), word(kE3, {sx(c.a), sx(c.b)})) << c.what;
            const u32 w2 = word(kE4, {x2, y2});
            EXPECT_EQ(ram32(kBuf + 8), w2) << c.what;
            EXPECT_EQ(result, w2) << c.what;
        }
        EXPECT_EQ(ram32(kBuf + 12), 0xAAAA0003u) << c.what << ": three words only";
        EXPECT_EQ(ctx.gpr[29], kSp) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
    // The wrap passes -32768 to the corner routine.
    start();
    // x 0x7FFF, y 0, width 2, height 1. The expected value is written out below, so the wrap does
    // not rest on the formula used in the loop.
    put_bytes(kArg, {0xFF, 0x7F, 0, 0, 2, 0, 1, 0});
    run(kArea, {kBuf, kArg});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].a[0], 0xFFFF8000u);
}

}  // namespace
}  // namespace game_test
