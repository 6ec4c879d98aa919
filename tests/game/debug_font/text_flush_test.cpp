// Debug font flush on the harness: a stream opened through the translated
// font load and open (graphics set-up routines played with their contracts'
// packet bytes), text put in its buffer, then the translated flush with the
// list terminator and the link played as their contracts give and the list
// send recorded. The sent list is read back by following the links.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// kLoad has to run before kOpen, and kOpen once for each stream, before kFlush has anything to
// work on; start() keeps that order. kFlush takes a stream id in a0, and kFlushBody is a second
// way into the same routine, 20 bytes further on.
constexpr u32 kLoad = 0x80029E68u, kOpen = 0x80029F08u, kSelect = 0x80029E28u, kFlush = 0x8002A1C4u;
constexpr u32 kFlushBody = 0x8002A1D8u;
// The three routines the flush calls, in this order: kTerm ends the empty list at the head, kLink
// runs once per packet, and kSend gets the finished list. start() plays all three.
constexpr u32 kTerm = 0x8002DB28u, kLink = 0x8002DAE8u, kSend = 0x8002B218u;
constexpr u32 kStreams = 0x800736C0u, kCount = 0x80073840u, kCurrent = 0x80073844u;

// One packet of the sent list: its address and what the flush wrote.
struct Packet {
    u32 addr;
    s32 x, y;
    // Raw bytes 12 and 13, then 4 to 6. For a glyph they are texture coordinates and colour; in
    // the box packet bytes 12 and 13 are the low and high byte of its width instead. Equality
    // includes addr, so two lists only match if they were built at the same guest addresses.
    u32 u, v, r, g, b;
    bool operator==(const Packet&) const = default;
};

class TextFlush : public GameMachine {
protected:
    // Little-endian and unsigned; callers cast to s16 where a coordinate or a size is signed.
    u32 ram16(u32 a) const { return ram8(a) | ram8(a + 1) << 8; }
    // Records are 48 bytes apart. Offsets used here: 0 the box packet (its width at 12, height at
    // 14), 16 the list head, 32 the sprite array pointer, 36 the text buffer pointer, 40 the
    // character count.
    u32 rec(u32 id) const { return kStreams + 48 * id; }
    void poke8(u32 a, u32 v) { poke_bytes(a, {(u8)v}); }
    // Fresh machine, font loaded, one stream per area given (x, y, w, h, box
    // mode, capacity), stream 0 selected.
    struct Area {
        s32 x, y, w, h, box, cap;
    };
    // The order matters: the set-up routines are played before load and open call them, and calls
    // is cleared last, so that calls[0] in a test is the first call made by the flush.
    void start(std::vector<Area> areas) {
        reset_game();
        play(0x8002D918u, [](GameMachine&) {});
        play(0x8002D7B8u, [](GameMachine&) {});
        play(0x8002DC78u, [this](GameMachine&) {
            // Byte 3 is the top byte of the packet's first word, the length. kTerm and kLink
            // change only the low 24 bits of that word, so the lengths written during set-up
            // survive the flush.
            poke8(ctx.gpr[4] + 3, 2);
            poke32(ctx.gpr[4] + 4, 0xE1000000u | (ctx.gpr[7] & 0x9FF));
            poke32(ctx.gpr[4] + 8, 0xE2000000u);
        });
        play(0x8002DC08u, [this](GameMachine&) { poke8(ctx.gpr[4] + 3, 3), poke8(ctx.gpr[4] + 7, 0x60); });
        play(0x8002DB48u, [this](GameMachine&) {
            const u32 c = ram8(ctx.gpr[4] + 7);
            // Sets or clears bit 1 of the code byte according to a1: 0x60 becomes 0x62 for a
            // nonzero a1 and stays 0x60 for zero.
            poke8(ctx.gpr[4] + 7, ctx.gpr[5] ? (c | 2) : (c & ~2u));
        });
        play(0x8002DBC8u, [this](GameMachine&) { poke8(ctx.gpr[4] + 3, 3), poke8(ctx.gpr[4] + 7, 0x74); });
        let_run(0x8002785Cu);
        run(kLoad, {960, 0});
        // Four arguments go in registers and the box mode and capacity on the stack. Stream ids
        // follow the order of the areas, so areas[1] becomes stream 1.
        for (const Area& a : areas)
            run(kOpen, {(u32)a.x, (u32)a.y, (u32)a.w, (u32)a.h}, {(u32)a.box, (u32)a.cap});
        run(kSelect, {0});
        play(kTerm, [this](GameMachine&) {
            const u32 p = ctx.gpr[4];
            poke32(p, (ram32(p) & 0xFF000000u) | 0xFFFFFFu);
        });
        // Inserts p directly behind e: p takes over e's link, then e points to p. The first write
        // must come first, because the second destroys the old link. As the flush passes the head
        // as e each time, the packet linked last comes first in the list.
        play(kLink, [this](GameMachine&) {
            const u32 e = ctx.gpr[4], p = ctx.gpr[5];
            poke32(p, (ram32(p) & 0xFF000000u) | (ram32(e) & 0xFFFFFFu));
            poke32(e, (ram32(e) & 0xFF000000u) | (p & 0xFFFFFFu));
        });
        play(kSend, [this](GameMachine&) { ctx.gpr[2] = 0; });
        calls.clear();
    }
    // The stream's buffer holds these bytes (and its zero); char_count set.
    void put_text(u32 id, const std::string& s) {
        std::vector<u8> b(s.begin(), s.end());
        b.push_back(0);
        put_bytes(ram32(rec(id) + 36), b);
        poke32(rec(id) + 40, (u32)s.size());
    }
    // The list from the head: the head itself, then each linked packet.
    std::vector<Packet> list(u32 head) const {
        std::vector<Packet> out;
        u32 p = head;
        // The bound keeps a list linked into a circle from hanging the test; such a list comes
        // back with 2000 entries and fails the size checks.
        for (int n = 0; n < 2000; ++n) {
            Packet k{p, (s16)ram16(p + 8), (s16)ram16(p + 10), ram8(p + 12), ram8(p + 13), ram8(p + 4), ram8(p + 5),
                     ram8(p + 6)};
            out.push_back(k);
            const u32 link = ram32(p) & 0xFFFFFFu;
            if (link == 0xFFFFFFu) break;
            // Links hold only 24 address bits, so the 0x80000000 segment bit is put back before
            // the next read.
            p = 0x80000000u | link;
        }
        return out;
    }
    // Glyph packets only (the list without the head and the box), first
    // character first.
    std::vector<Packet> glyphs(u32 id) const {
        std::vector<Packet> l = list(rec(id) + 16);
        std::vector<Packet> g;
        // Walks from the tail down to index 1, which undoes the reversed link order and leaves out
        // the head at index 0. The box is recognised by its address, because it is the record
        // itself. With head, box, B, A this gives A, B.
        for (size_t i = l.size(); i-- > 1;)
            if (l[i].addr != rec(id)) g.push_back(l[i]);
        return g;
    }
    // What is compared after each re-entry: result, stack pointer, saved registers, the whole
    // record, the first 12 sprites (16 bytes each) and the number of calls.
    std::string state(u32 id) {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s7,fp=";
        for (u32 r : {16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 30u}) s << ctx.gpr[r] << ",";
        s << " rec=";
        for (u8 b : bytes_at(rec(id), 48)) s << (int)b << ",";
        s << " sprites=";
        for (u8 b : bytes_at(ram32(rec(id) + 32), 16 * 12)) s << (int)b << ",";
        s << " calls=" << calls.size();
        return s.str();
    }
};

TEST_F(TextFlush, AbInTheGameStream) {
    // The flush uses up the text and the count, so each re-entry needs a complete new start, not
    // just another call.
    auto setup = [&] {
        start({{0, 120, 320, 280, 1, 512}});
        put_text(0, "AB");
    };
    auto go = [&] { run(kFlush, {0}); };
    setup();
    go();
    const u32 head = rec(0) + 16, sprites = ram32(rec(0) + 32);
    EXPECT_EQ(v0(), head);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    const std::vector<Packet> l = list(head);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1].addr, rec(0)) << "the box right behind the head";
    EXPECT_EQ(l[2], (Packet{sprites + 16, 8, 120, 16, 16, 128, 128, 128})) << "B";
    EXPECT_EQ(l[3], (Packet{sprites, 0, 120, 8, 16, 128, 128, 128})) << "A";
    EXPECT_EQ(ram8(sprites + 3), 3u) << "the open's length stays";
    // The code byte sits right behind the three colour bytes, so a colour written as a whole word
    // without the code would show up here.
    EXPECT_EQ(ram8(sprites + 7), 0x74u);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].callee, kTerm);
    EXPECT_EQ(calls[0].a[0], head);
    EXPECT_EQ((std::vector<u32>{calls[1].callee, calls[1].a[0], calls[1].a[1]}),
              (std::vector<u32>{kLink, head, sprites}));
    EXPECT_EQ((std::vector<u32>{calls[2].callee, calls[2].a[0], calls[2].a[1]}),
              (std::vector<u32>{kLink, head, sprites + 16}));
    EXPECT_EQ((std::vector<u32>{calls[3].callee, calls[3].a[0], calls[3].a[1]}),
              (std::vector<u32>{kLink, head, rec(0)}));
    EXPECT_EQ((std::vector<u32>{calls[4].callee, calls[4].a[0]}), (std::vector<u32>{kSend, head}));
    // Count and first byte are both cleared, so the next print begins at the start of the buffer
    // and a flush without prints finds no text.
    EXPECT_EQ(ram32(rec(0) + 40), 0u);
    EXPECT_EQ(ram8(ram32(rec(0) + 36)), 0u);
    EXPECT_EQ((std::vector<u32>{ram16(rec(0) + 12), ram16(rec(0) + 14)}), (std::vector<u32>{320, 280}));
    for (u32 r : {16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 30u}) EXPECT_EQ(ctx.gpr[r], 0u) << "s-register kept";
    every_block_end("AB", setup, go, [&] { return state(0); });

    // A second flush without prints: head and box only.
    calls.clear();
    // Three calls remain: the terminator, the link of the box and the send.
    run(kFlush, {0});
    EXPECT_EQ(list(head).size(), 2u);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TextFlush, GlyphMapping) {
    struct Case {
        u8 c;
        u32 u, v;
    };
    // The values follow from n = c - 32 with c as a signed char, u = (n % 16) * 8 and v = (n / 16)
    // * 8, division truncating toward zero and results cut to a byte. 0x41 gives n = 33, so (8,
    // 16). 0xFF gives n = -33, so -8 and -16, stored as 248 and 240. Lower-case letters are first
    // folded to upper case: 0x7A counts as 0x5A and gives (80, 24), while 0x60 and 0x7B are left
    // alone.
    const Case cases[] = {{0x41, 8, 16},   {0x61, 8, 16},  {0x5F, 120, 24}, {0x60, 0, 32},  {0x7B, 88, 40},
                          {0x7F, 120, 40}, {0x01, 136, 248}, {0x1F, 248, 0}, {0x80, 0, 176}, {0xFF, 248, 240},
                          {0x21, 8, 0},    {0x7A, 80, 24}};
    for (const Case& c : cases) {
        start({{0, 0, 320, 240, 0, 16}});
        put_text(0, std::string(1, (char)c.c));
        run(kFlush, {0});
        const std::vector<Packet> g = glyphs(0);
        ASSERT_EQ(g.size(), 1u) << (int)c.c;
        EXPECT_EQ((std::vector<u32>{g[0].u, g[0].v}), (std::vector<u32>{c.u, c.v})) << std::hex << (int)c.c;
    }
}

TEST_F(TextFlush, Layout) {
    struct Case {
        const char* what;
        Area area;
        std::string text;
        std::vector<std::pair<s32, s32>> pos;  // pen of each glyph, first character first
        s32 box_w, box_h;                      // after the flush
    };
    std::vector<std::pair<s32, s32>> row40, wrap_then_newline;
    for (s32 i = 0; i < 40; ++i) row40.push_back({8 * i, 0});
    row40.push_back({0, 8});
    wrap_then_newline = row40;
    wrap_then_newline.back() = {0, 16};
    // The edge is tested after the pen advances: at width 20 the glyph at 16 is still drawn, then
    // 24 is past the edge and the line wraps. Width 0 means automatic: no wrapping, and with a box
    // the size is fitted to the text. "ABC\nDEFGH" gives 5 * 8 = 40 by 2 * 8 = 16. The height is
    // tested at line breaks, so even height 0 draws its first line.
    const Case cases[] = {
        {"the 40th character wraps", {0, 0, 320, 240, 0, 64}, std::string(41, 'A'), row40, 320, 240},
        {"a newline after the wrap is an empty line", {0, 0, 320, 240, 0, 64}, std::string(40, 'A') + "\nA",
         wrap_then_newline, 320, 240},
        {"height 16 draws two lines", {0, 0, 16, 16, 0, 64}, "ABCDEF", {{0, 0}, {8, 0}, {0, 8}, {8, 8}}, 16, 16},
        {"tab from 4 to 36", {4, 0, 320, 240, 0, 16}, "\tA", {{36, 0}}, 320, 240},
        {"space and newline", {0, 0, 320, 240, 0, 16}, "A B\nC", {{0, 0}, {16, 0}, {0, 8}}, 320, 240},
        {"the area's right edge not a multiple of 8", {0, 0, 20, 240, 0, 16}, "ABCD",
         {{0, 0}, {8, 0}, {16, 0}, {0, 8}}, 20, 240},
        {"escape with another letter skips both", {0, 0, 320, 240, 0, 16}, "A~zB", {{0, 0}, {8, 0}}, 320, 240},
        {"auto box, two lines", {16, 40, 0, 100, 1, 32}, "ABC\nDEFGH",
         {{16, 40}, {24, 40}, {32, 40}, {16, 48}, {24, 48}, {32, 48}, {40, 48}, {48, 48}}, 40, 16},
        {"auto box, one line", {16, 40, 0, 100, 1, 32}, "ABCDEFGH",
         {{16, 40}, {24, 40}, {32, 40}, {40, 40}, {48, 40}, {56, 40}, {64, 40}, {72, 40}}, 64, 8},
        {"auto box, empty text", {16, 40, 0, 100, 1, 32}, "", {}, 0, 8},
        {"auto box, a final newline adds a line", {16, 40, 0, 100, 1, 32}, "AB\n", {{16, 40}, {24, 40}}, 16, 16},
        {"auto box, height 0: the first break ends the walk", {16, 40, 0, 0, 1, 32}, "AB\nCD\nEF",
         {{16, 40}, {24, 40}}, 16, 16},
        {"auto without a box keeps its size", {16, 40, 0, 100, 0, 32}, "AB\nCD", {{16, 40}, {24, 40}, {16, 48}, {24, 48}},
         0, 100},
        {"auto runs past the right edge", {300, 0, 0, 100, 0, 32}, "ABCD", {{300, 0}, {308, 0}, {316, 0}, {324, 0}},
         0, 100},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start({c.area});
            put_text(0, c.text);
        };
        auto go = [&] { run(kFlush, {0}); };
        setup();
        go();
        const std::vector<Packet> g = glyphs(0);
        std::vector<std::pair<s32, s32>> pos;
        for (const Packet& p : g) pos.push_back({p.x, p.y});
        EXPECT_EQ(pos, c.pos) << c.what;
        EXPECT_EQ((std::vector<s32>{(s16)ram16(rec(0) + 12), (s16)ram16(rec(0) + 14)}),
                  (std::vector<s32>{c.box_w, c.box_h}))
            << c.what;
        EXPECT_EQ(ram32(rec(0) + 40), 0u) << c.what;
        // The 41 and 42 character texts get only the direct run; the shorter ones are also
        // re-entered at the block ends.
        if (c.text.size() <= 10) every_block_end(c.what, setup, go, [&] { return state(0); });
    }
    // A box fitted by a flush of height 0 (16 high) limits the next flush to two lines.
    start({{16, 40, 0, 0, 1, 32}});
    put_text(0, "A\nB");
    run(kFlush, {0});
    EXPECT_EQ(ram16(rec(0) + 14), 16u);
    put_text(0, "A\nB\nC\nD");
    run(kFlush, {0});
    EXPECT_EQ(glyphs(0).size(), 2u);
    EXPECT_EQ(ram16(rec(0) + 14), 24u) << "the walk ended with the pen on the third line";
}

TEST_F(TextFlush, ColourEscapes) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::vector<u32>> colours;  // r, g, b of each glyph
    };
    const std::vector<u32> grey{128, 128, 128}, magenta{128, 0, 128};
    // Each digit is multiplied by 16: 8 gives 128 and 9 gives 144. The colour holds until the next
    // escape, and an escape cut short by the end of the text draws nothing and leaves the colour
    // as it was.
    const Case cases[] = {
        {"~c808", "A~c808BC", {grey, magenta, magenta}},
        {"~c9 0 and 0", "~c900A", {{144, 0, 0}}},
        {"the tilde last", "AB~", {grey, grey}},
        {"cut after c", "A~c", {grey}},
        {"cut after two digits", "A~c80", {grey}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start({{0, 0, 320, 240, 1, 16}});
            put_text(0, c.text);
        };
        auto go = [&] { run(kFlush, {0}); };
        setup();
        go();
        std::vector<std::vector<u32>> colours;
        for (const Packet& p : glyphs(0)) colours.push_back({p.r, p.g, p.b});
        EXPECT_EQ(colours, c.colours) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(0); });
    }
    // A new flush starts at 128 again.
    start({{0, 0, 320, 240, 1, 16}});
    put_text(0, "~c000A");
    run(kFlush, {0});
    put_text(0, "A");
    run(kFlush, {0});
    EXPECT_EQ((std::vector<u32>{glyphs(0)[0].r, glyphs(0)[0].g}), (std::vector<u32>{128, 128}));
}

TEST_F(TextFlush, TheBufferEndBoundsTheWalk) {
    // A buffer of four characters holding no zero byte: the walk stops at its
    // last byte, and an escape cut by it changes nothing.
    const struct {
        const char* what;
        std::string bytes;  // the five bytes of the buffer
        u32 glyphs;
    } cases[] = {
        {"plain", "ABCDE", 4},
        {"escape cut by the end", "A~c80", 1},
        {"escape that fits, then the end", "~c808", 0},
        {"other escape, then the end", "AB~zC", 3},
    };
    for (const auto& c : cases) {
        // Capacity 4 means a buffer of five bytes. The second stream is opened so that readable
        // text lies directly behind the first buffer; a walk that ran past the end would draw its
        // Z glyphs and raise the count.
        start({{0, 0, 320, 240, 0, 4}, {0, 100, 320, 100, 0, 8}});
        const u32 text = ram32(rec(0) + 36);
        put_bytes(text, std::vector<u8>(c.bytes.begin(), c.bytes.end()));
        put_bytes(text + 5, {'Z', 'Z', 'Z', 'Z', 0});  // the next stream's buffer, not to be read
        poke32(rec(0) + 40, 4);
        run(kFlush, {0});
        EXPECT_EQ(glyphs(0).size(), c.glyphs) << c.what;
    }
    // Passes are bounded by max_chars, each drawing at most one sprite.
    start({{0, 0, 320, 240, 0, 3}});
    put_bytes(ram32(rec(0) + 36), {'A', 'B', 'C', 'D', 'E'});
    run(kFlush, {0});
    // One byte can still be read after C, but the three passes allowed by the capacity are used
    // up.
    EXPECT_EQ(glyphs(0).size(), 3u);
}

TEST_F(TextFlush, StreamChoice) {
    struct Case {
        const char* what;
        u32 opened;
        s32 arg;
        u32 current;
        bool sent;
        u32 stream;
    };
    // An id that is negative or not below the number of opened streams falls back to the current
    // stream. If that one is not open either, the flush returns 0 and makes no calls.
    const Case cases[] = {
        {"id 1 of two", 2, 1, 0, true, 1},
        {"-1: the current stream", 2, -1, 1, true, 1},
        {"id past the count: the current", 2, 2, 0, true, 0},
        {"current never opened: 0", 1, -1, 1, false, 0},
        {"a negative id with current never opened", 1, (s32)0x80001000, 1, false, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            std::vector<Area> areas(c.opened, Area{0, 0, 320, 240, 1, 8});
            start(areas);
            for (u32 i = 0; i < c.opened; ++i) put_text(i, "A");
            poke32(kCurrent, c.current);
        };
        auto go = [&] { run(kFlush, {(u32)c.arg}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.sent ? rec(c.stream) + 16 : 0u) << c.what;
        // With a box and one glyph: terminator, two links, send.
        EXPECT_EQ(calls.size(), c.sent ? 4u : 0u) << c.what;
        if (c.sent) {
            EXPECT_EQ(ram32(rec(c.stream) + 40), 0u) << c.what;
        }
        EXPECT_EQ(ram32(kCount), c.opened) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(c.stream); });
    }
}

TEST_F(TextFlush, TheContinuationEnteredAlone) {
    // 0x8002A1D8 with a frame opened by the caller and a2 = 128 gives the
    // same as the entry.
    start({{0, 120, 320, 280, 1, 16}});
    put_text(0, "AB");
    run(kFlush, {0});
    const std::vector<Packet> want = list(rec(0) + 16);
    start({{0, 120, 320, 280, 1, 16}});
    put_text(0, "AB");
    // Sets by hand what the body expects on entry: an 80-byte frame already open, the stream id in
    // a0, and 128 both in a2 and at sp + 28. The body closes that frame itself, which is why sp
    // must end at 0x801FFF00 without any help from the caller.
    ctx.gpr[29] = 0x801FFF00u - 80;
    ctx.gpr[4] = 0;
    ctx.gpr[6] = 128;
    poke32(ctx.gpr[29] + 28, 128);
    call(kFlushBody);
    // Packet addresses are compared too, so both starts have to open the same area with the same
    // capacity.
    EXPECT_EQ(list(rec(0) + 16), want);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

}  // namespace
}  // namespace game_test
