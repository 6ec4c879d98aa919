// The sprite drawers, the glyph text routines, the digit display and the
// flat-colour text call through the dispatcher over the stand-in text: the
// sprite slots and ordering-table links they leave (the draw-mode setter
// run), the sprite calls of the digits (played), the interpreted entry words
// of the stand-in text, and every block end re-entered.
#include <sstream>

#include "draw_init/draw_fixture.h"

namespace game_test {
namespace {

// Calls the sprite, text and digit routines in guest memory and compares what they leave behind
// with literal text or words. Sprites gives the drawers a pool of 28-byte slots, a short ordering
// table and a count with its limit; drawn() turns the used slots into text. TextStepper adds the
// record that one of the text routines advances call by call. Digits replaces the opaque sprite
// drawer with an empty one, so its tests read the recorded calls instead of slots. In each fixture
// fresh() has to run before a call, since it resets the machine and installs these substitutes.
constexpr u32 kGp = kDrawGp;
constexpr u32 kRaw = 0x80016E5Cu, kRawBody = 0x80016E64u, kRawSemi = 0x80016FCCu, kMod = 0x80017134u,
              kModBody = 0x8001713Cu, kModSemi = 0x800172ACu, kString = 0x80017B48u, kStepper = 0x80017C98u,
              kEight = 0x8001742Cu, kThree = 0x800178F8u, kOne = 0x80017AA0u, kFlat = 0x80017AF8u;
constexpr u32 kDrawMode = 0x8002DC48u, kTextDrawer = 0x80015C90u;
constexpr u32 kRec = 0x800828C0u, kPool = 0x80120000u, kOt = 0x80110000u, kOtPtr = 0x1F8000B0u, kLast = kOt + 12;
constexpr u32 kCount = kGp + 0x18C, kLimit = kGp + 0x6C;

// One pool slot as two linked packets: tag and draw-mode word, then tag and a four-word rectangle,
// seven words or 28 bytes in all. The order here is the order in memory, which slot() relies on
// when it fills the struct by position.
struct Slot {
    u32 tag, mode, rect_tag, colour;
    u16 x, y;
    u8 u, v;
    u16 clut, w, h;
};

class Sprites : public DrawMachine {
protected:
    // count is the number of slots already used, and so the index of the next one; limit is the
    // last index that may still be drawn.
    void fresh(u32 count = 0, u32 limit = 450) {
        reset_game();
        poke32(kGp + 0x138, kRec);
        poke32(kRec + 0x7C, kPool);
        // The 0xEE filler shows which bytes a drawer left alone, such as the colour of a raw
        // sprite or the whole slot after the last one.
        put_bytes(kPool, std::vector<u8>(28 * 16, 0xEE));
        for (u32 i = 0; i < 4; ++i) poke32(kOt + 4 * i, 0x00FFFFFFu);
        // The pointer stands just past the four entries, and the sprites are linked into the entry
        // before it, kLast. The other entries hold the end mark.
        set_word(kOtPtr, kOt + 16);
        poke16(0x8007BBA8u + 2 * 4, 0xFEA5);  // texture 4's page value
        poke16(0x80084F90u + 2 * 4, 0x7C21);  // and its CLUT
        poke16(0x8007BBA8u + 2 * 9, 0x0013);
        poke16(0x80084F90u + 2 * 9, 0x3F00);
        poke32(kCount, count);
        poke32(kLimit, limit);
        let_run(kDrawMode);
    }
    Slot slot(u32 n) {
        const u32 a = kPool + 28 * n;
        return Slot{ram32(a), ram32(a + 4), ram32(a + 8), ram32(a + 12), ram16(a + 16), ram16(a + 18), ram8(a + 20),
                    ram8(a + 21), ram16(a + 22), ram16(a + 24), ram16(a + 26)};
    }
    static u32 low24(u32 a) { return a & 0xFFFFFFu; }
    // The sprites drawn, in slot order: "x,y u,v wxh colour" with x and y
    // signed.
    std::string drawn() {
        // Reads from slot 0 up to the count, so it describes the drawing only after a fresh() that
        // started the count at 0.
        std::ostringstream s;
        for (u32 n = 0; n < ram32(kCount); ++n) {
            const Slot q = slot(n);
            // The two texture bytes are widened because a stream would print a u8 as a character.
            s << (s16)q.x << "," << (s16)q.y << " " << (u32)q.u << "," << (u32)q.v << " " << q.w << "x" << q.h
              << " " << std::hex << (q.colour & 0xFFFFFFu) << std::dec << "; ";
        }
        return s.str();
    }
    // Entry past the words that load the count and the limit: the caller must supply them in v1
    // and v0, as those words would have.
    u32 body(u32 entry, std::vector<u32> args, std::vector<u32> stack) {
        ctx.gpr[3] = ram32(kCount);
        ctx.gpr[2] = ram32(kLimit);
        return go(entry, std::move(args), std::move(stack));
    }
};

TEST_F(Sprites, SlotLayoutDrawModeAndLinksOfTheFourDrawers) {
    const struct {
        const char* what;
        u32 entry;
        bool stub, colour;
        u8 code;
    } cases[] = {{"opaque raw, by its stub", kRaw, true, false, 0x65},
                 {"opaque raw, body", kRawBody, false, false, 0x65},
                 {"semi-transparent raw", kRawSemi, false, true, 0x67},
                 {"opaque modulated, by its stub", kMod, true, true, 0x64},
                 {"opaque modulated, body", kModBody, false, true, 0x64},
                 {"semi-transparent modulated", kModSemi, false, true, 0x66},
                 {"semi-transparent raw through its interpreted words", 0x80016FC4u, true, true, 0x67},
                 {"semi-transparent modulated through its interpreted words", 0x800172A4u, true, true, 0x66}};
    for (const auto& c : cases) {
        fresh(2);
        poke32(kLast, 0x00ABCDEFu);
        // Each argument is wider than its field, to show the cut: x = -3 is kept as 0xFFFD, y =
        // 0x12345 as 0x2345, u = 0x1AB as 0xAB.
        const std::vector<u32> args = {0xFFFFFFFDu, 0x12345u, 0x1ABu, 0x2CDu};
        // The colour sits before the texture number on the stack; the opaque raw drawer takes no
        // colour, so its texture number moves up one place.
        const std::vector<u32> stack = c.colour ? std::vector<u32>{0x10020u, 0x30u, 0xAB123456u, 4}
                                                : std::vector<u32>{0x10020u, 0x30u, 4};
        if (c.stub)
            go(c.entry, args, stack);
        else
            body(c.entry, args, stack);
        const u32 a = kPool + 56;
        const Slot q = slot(2);
        EXPECT_EQ(ram32(kCount), 3u) << c.what;
        EXPECT_EQ(ram32(kLast), low24(a)) << c.what << ": the entry leads to the draw mode";
        EXPECT_EQ(q.tag, 0x01000000u | low24(a + 8)) << c.what;
        // Page value 0xFEA5 keeps bits 0-8 (0x0A5) and bit 11 (0x800); with bit 9 (0x200) that
        // makes 0xAA5.
        EXPECT_EQ(q.mode, 0xE1000AA5u) << c.what << ": page bits kept, 9 set, 10 and 12-15 dropped";
        EXPECT_EQ(q.rect_tag, 0x04ABCDEFu) << c.what << ": the rectangle leads to the old link";
        // The code replaces the top byte of the colour argument, so 0xAB is lost. The raw drawer
        // writes the code byte alone and the filler stays below it.
        EXPECT_EQ(q.colour, c.colour ? (u32)c.code << 24 | 0x123456u : 0x65EEEEEEu) << c.what;
        EXPECT_EQ(q.x, 0xFFFDu) << c.what;
        EXPECT_EQ(q.y, 0x2345u) << c.what;
        EXPECT_EQ(q.u, 0xABu) << c.what;
        EXPECT_EQ(q.v, 0xCDu) << c.what;
        EXPECT_EQ(q.clut, 0x7C21u) << c.what;
        EXPECT_EQ(q.w, 0x20u) << c.what;
        EXPECT_EQ(q.h, 0x30u) << c.what;
        EXPECT_EQ(slot(3).tag, 0xEEEEEEEEu) << c.what;
    }
}

TEST_F(Sprites, TheLimitSlotIsDrawnAndTheNextIsNot) {
    for (u32 entry : {kRaw, kMod}) {
        // The count equals the limit, the last state in which a sprite is still drawn: slot 5 is
        // used and the count becomes 6.
        fresh(5, 5);
        const std::vector<u32> stack = entry == kRaw ? std::vector<u32>{8, 8, 4} : std::vector<u32>{8, 8, 0x808080u, 4};
        go(entry, {10, 20, 0, 0}, stack);
        EXPECT_EQ(ram32(kCount), 6u);
        EXPECT_EQ(ram32(kLast), low24(kPool + 5 * 28));
        // Drops the draw-mode call of the first sprite, so that the check below sees the second
        // attempt only.
        calls.clear();
        go(entry, {30, 40, 0, 0}, stack);
        EXPECT_EQ(ram32(kCount), 6u) << "nothing once the count passes the limit";
        EXPECT_EQ(ram32(kLast), low24(kPool + 5 * 28));
        EXPECT_EQ(slot(6).tag, 0xEEEEEEEEu);
        EXPECT_TRUE(calls.empty()) << "no draw-mode call";
    }
}

TEST_F(Sprites, TheEarlierSpriteIsSentLast) {
    fresh();
    go(kRaw, {1, 1, 0, 0}, {8, 8, 4});
    // A new slot is put at the head of the entry's chain, so the GPU reaches this second sprite
    // before the first.
    go(kRaw, {2, 2, 0, 0}, {8, 8, 9});
    // entry -> mode 1 -> rect 1 -> mode 0 -> rect 0 -> end.
    EXPECT_EQ(ram32(kLast), low24(kPool + 28));
    EXPECT_EQ(slot(1).tag & 0xFFFFFFu, low24(kPool + 28 + 8));
    EXPECT_EQ(slot(1).rect_tag & 0xFFFFFFu, low24(kPool));
    EXPECT_EQ(slot(0).rect_tag & 0xFFFFFFu, 0xFFFFFFu);
    // The page value 0x0013 has bit 9 clear, so 0x213 shows that the drawer sets the bit itself.
    EXPECT_EQ(slot(1).mode, 0xE1000213u) << "texture 9's page";
    EXPECT_EQ(slot(1).clut, 0x3F00u);
}

TEST_F(Sprites, GlyphStringSpacing) {
    const struct {
        const char* what;
        const char* text;
        const char* want;
    } cases[] = {
        {"A I M and a fourth", "AIMB", "100,7 0,234 4x8 123456; 103,7 32,234 4x8 123456; 106,7 48,234 4x8 123456; "
                                       "111,7 4,234 4x8 123456; "},
        {"digits, ':' skipped", "0:9", "100,7 104,234 4x8 123456; 108,7 140,234 4x8 123456; "},
        {"lower case, spaces and punctuation draw nothing", "ab c.!", ""},
        {"empty", "", ""},
        {"Z after a space", " Z", "104,7 100,234 4x8 123456; "},
    };
    for (const auto& c : cases) {
        fresh();
        poke_text(0x80130000u, c.text);
        go(0x80017B40u, {100, 7, 0x80130000u, 0x123456u});  // through the interpreted entry words
        EXPECT_EQ(drawn(), c.want) << c.what;
    }
    // Slots run out in mid-string: the glyph on the last slot is drawn, then
    // the string ends.
    fresh(0, 1);
    poke_text(0x80130000u, "ABCD");
    // kString lies past the entry words that load these two registers, so count 0 and limit 1 are
    // set by hand; slots 0 and 1 get A and B.
    ctx.gpr[3] = 0;
    ctx.gpr[2] = 1;
    go(kString, {0, 0, 0x80130000u, 0x10});
    EXPECT_EQ(drawn(), "0,0 0,234 4x8 10; 4,0 4,234 4x8 10; ");
}

// The text stepper's record in memory order: eight halfwords from offset 0, the colour at 16 and
// the text address at 20. put() and rec() go by position, so the fields have to keep this order.
struct Stepper {
    s16 ox, oy, cx, cy, timer, period, index, length;
    u32 colour, text;
};

class TextStepper : public Sprites {
protected:
    static constexpr u32 kRecAt = 0x80131000u, kText = 0x80131100u;
    void put(const Stepper& s) {
        for (u32 i = 0; i < 8; ++i) poke16(kRecAt + 2 * i, (u16)(&s.ox)[i]);
        poke32(kRecAt + 16, s.colour);
        poke32(kRecAt + 20, s.text);
    }
    std::string rec() {
        std::ostringstream o;
        for (u32 i = 0; i < 8; ++i) o << (s16)ram16(kRecAt + 2 * i) << " ";
        o << std::hex << ram32(kRecAt + 16);
        return o.str();
    }
    void steps(u32 n) {
        // One call is one step; the record in guest memory carries the state from call to call.
        for (u32 i = 0; i < n; ++i) go(kStepper, {kRecAt});
    }
};

TEST_F(TextStepper, BracketsLineBreakAndPeriod) {
    // Brackets colour the letters between them; each takes a step itself.
    fresh();
    poke_text(kText, "[AB]C");
    put({50, 60, 0, 0, 0, 0, 0, 5, 0x808080u, kText});
    steps(5);
    // A step moves the cursor by 5. '[' uses the first one, so A lands at 55, and ']' leaves the
    // gap between B at 60 and C at 70.
    EXPECT_EQ(drawn(), "55,60 0,234 4x8 8090; 60,60 4,234 4x8 8090; 70,60 8,234 4x8 808080; ");
    // The cursor is kept in screen coordinates: it was put in as 0 and ends at 50 + 5 * 5 = 75, so
    // the first step started it from the origin. The record's own colour is not changed by the
    // brackets.
    EXPECT_EQ(rec(), "50 60 75 60 0 0 5 5 808080");
    // '*' starts a new line 10 pixels lower at the origin.
    fresh();
    poke_text(kText, "AB*CD");
    put({50, 60, 0, 0, 0, 0, 0, 5, 0x808080u, kText});
    steps(5);
    EXPECT_EQ(drawn(), "50,60 0,234 4x8 808080; 55,60 4,234 4x8 808080; 50,70 8,234 4x8 808080; "
                       "55,70 12,234 4x8 808080; ");
    // Period 2: the index moves on every third call; at the length the
    // cursor keeps moving while the zero draws nothing.
    fresh();
    poke_text(kText, "A:");
    put({0, 0, 0, 0, 0, 2, 0, 2, 0x404040u, kText});
    steps(3);
    // The timer went 1, 2 and back to 0 on the third call, which also moved the index to 1 and the
    // cursor by 5.
    EXPECT_EQ(rec(), "0 0 5 0 0 2 1 2 404040");
    steps(3);
    EXPECT_EQ(rec(), "0 0 10 0 0 2 2 2 404040");
    steps(2);
    EXPECT_EQ(rec(), "0 0 10 0 2 2 2 2 404040");
    steps(1);
    // The index stops at the length, 2, while the cursor goes on from 10 to 15.
    EXPECT_EQ(rec(), "0 0 15 0 0 2 2 2 404040");
    EXPECT_EQ(drawn(), "0,0 0,234 4x8 404040; 0,0 0,234 4x8 404040; 0,0 0,234 4x8 404040; "
                       "5,0 144,234 4x8 404040; 5,0 144,234 4x8 404040; 5,0 144,234 4x8 404040; ")
        << "the character at the index is drawn on every call; ':' at u = 144";
    // Length 0, or no slot left: the record is never changed.
    for (u32 limit : {450u, 0u}) {
        fresh(limit == 0 ? 1 : 0, limit);
        // The timer of 5 is past the period of 0, so a step that did run would alter the record;
        // unchanged fields therefore mean that the routine left early. With limit 0 the count
        // starts at 1, already past it.
        const Stepper s{1, 2, 3, 4, 5, 0, 1, (s16)(limit == 0 ? 2 : 0), 0x11u, kText};
        put(s);
        steps(2);
        EXPECT_EQ(rec(), limit == 0 ? "1 2 3 4 5 0 1 2 11" : "1 2 3 4 5 0 1 0 11");
        EXPECT_EQ(ram32(kCount), limit == 0 ? 1u : 0u);
    }
}

class Digits : public DrawMachine {
protected:
    void fresh() {
        reset_game();
        play(kRaw, [](GameMachine&) {});
    }
    // The sprite calls as "x,y u,v wxh" (u as the low 8 bits the slot keeps).
    std::string sprites() {
        std::ostringstream s;
        for (const GuestCall& c : calls)
            s << (s16)c.a[0] << "," << (s16)c.a[1] << " " << (c.a[2] & 0xFF) << "," << c.a[3] << " " << c.stack[0]
              << "x" << c.stack[1] << (c.stack[2] == 4 ? "" : " texture?") << "; ";
        return s.str();
    }
    // The calls expected for a number: cells 7 pixels apart, with u = 6 * digit. A minus bar, when
    // wanted, comes first, one cell to the left and 4 rows down. A negative digit wraps in the
    // byte: -1 gives 250.
    static std::string cells(s32 x, s32 y, std::initializer_list<int> digits, bool bar = false) {
        std::ostringstream s;
        if (bar) s << x - 7 << "," << y + 4 << " 12,218 6x1; ";
        int i = 0;
        for (int d : digits) s << (s16)(x + 7 * i++) << "," << y << " " << ((6 * d) & 0xFF) << ",218 6x8; ";
        return s.str();
    }
    // The eight-digit display entered at its translated entry, with t1 and
    // HI as its entry words leave them.
    void eight(s32 n, s32 sign, s32 x = 20, s32 y = 30) {
        ctx.gpr[9] = (u32)n;
        // HI is the upper half of a signed 64-bit product, so n is widened before the
        // multiplication; the cut to 32 bits keeps the sign bits of a negative n.
        ctx.hi = (u32)(((s64)n * 0x55E63B89LL) >> 32);
        go(kEight, {(u32)x, (u32)y, (u32)sign});
    }
};

TEST_F(Digits, EightDigitsFromT1AndTheBarFromA2) {
    // The number and its sign come in separately: the bar depends on a2 alone, and the digits on
    // t1. Only the last eight digits appear, so 123456789 shows 23456789, and a negative t1 gives
    // negative digits without a bar unless a2 is negative too.
    const struct {
        s32 n, sign;
        std::initializer_list<int> digits;
        bool bar;
    } cases[] = {{0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, false},
                 {123456789, 1, {2, 3, 4, 5, 6, 7, 8, 9}, false},
                 {100000000, 0, {0, 0, 0, 0, 0, 0, 0, 0}, false},
                 {2147483647, 0, {4, 7, 4, 8, 3, 6, 4, 7}, false},
                 {5, -5, {0, 0, 0, 0, 0, 0, 0, 5}, true},
                 {0, -1, {0, 0, 0, 0, 0, 0, 0, 0}, true},
                 {-1, 0, {0, 0, 0, 0, 0, 0, 0, -1}, false},
                 {(s32)0x80000000u, 7, {-4, -7, -4, -8, -3, -6, -4, -8}, false}};
    for (const auto& c : cases) {
        fresh();
        eight(c.n, c.sign);
        EXPECT_EQ(sprites(), cells(20, 30, c.digits, c.bar)) << c.n << " " << c.sign;
    }
    // Coordinates wrap to negative 16-bit values.
    fresh();
    // The third digit's x is 32760 + 14 = 32774, which reads as -32762 in 16 bits.
    eight(12345678, 0, 32760, -2);
    EXPECT_EQ(sprites(), cells(32760, -2, {1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(Digits, TheInterpretedEntryWordsGiveTheSameDigits) {
    // The entry words take the signed number in a2 and derive the magnitude and HI from it. The
    // list ends at -2147483647 because the lowest s32 cannot be negated for the direct call.
    for (s32 n : {-5, 123456789, 2147483647, -2147483647, 0}) {
        fresh();
        eight(n < 0 ? -n : n, n);
        const std::string direct = sprites();
        fresh();
        go(0x80017414u, {20, 30, (u32)n});
        EXPECT_EQ(sprites(), direct) << n;
    }
}

TEST_F(Digits, ThreeDigitsAndOneDigit) {
    const struct {
        s32 n;
        std::initializer_list<int> digits;
    } cases[] = {{1234, {2, 3, 4}}, {7, {0, 0, 7}}, {1000, {0, 0, 0}}, {999, {9, 9, 9}}, {-7, {0, 0, -7}}};
    for (const auto& c : cases) {
        fresh();
        // The three-digit display is entered past its multiplication, so HI is supplied here,
        // while the number itself stays in a2. A value of 1234 shows 234, and -7 shows no bar.
        ctx.hi = (u32)(((s64)c.n * 0x10624DD3LL) >> 32);
        go(kThree, {5, 6, (u32)c.n});
        EXPECT_EQ(sprites(), cells(5, 6, c.digits)) << c.n;
        fresh();
        go(0x800178ECu, {5, 6, (u32)c.n});
        EXPECT_EQ(sprites(), cells(5, 6, c.digits)) << c.n << " through the entry words";
    }
    fresh();
    go(kOne, {40, 50, 9});
    EXPECT_EQ(sprites(), "40,50 54,218 6x8; ");
    fresh();
    go(kOne, {40, 50, (u32)-3});
    EXPECT_EQ(sprites(), "40,50 238,218 6x8; ") << "unchecked: -3 gives 0xEE";
}

TEST_F(Digits, FlatTextCallsTheDrawerWithFixedOptions) {
    for (u32 result : {1u, 0u}) {
        fresh();
        play(kTextDrawer, [this, result](GameMachine&) { ctx.gpr[2] = result; });
        EXPECT_EQ(go(kFlat, {0x12345u, 77, 0x80140000u, 0x00C0FFEEu}), result);
        ASSERT_EQ(calls.size(), 1u);
        // Four register arguments and three stack words are compared: the caller's x, y and text
        // move up one place behind the fixed 4, the colour is passed twice and a fixed 5 ends the
        // list. x stays whole at 0x12345, and 77 prints as 4d.
        EXPECT_EQ(call_text(calls[0], 4, 3), "80015c90(4,12345,4d,80140000,c0ffee,c0ffee,5)");
    }
}

TEST_F(Sprites, EveryBlockEndResumes) {
    const struct {
        const char* what;
        u32 entry;
        std::vector<u32> args, stack;
    } cases[] = {{"raw sprite", kRaw, {3, 4, 5, 6}, {7, 8, 4}},
                 {"modulated body", 0x800172A4u, {3, 4, 5, 6}, {7, 8, 0x102030u, 4}},
                 {"glyph string", 0x80017B40u, {3, 4, 0x80130000u, 0x55u}, {}},
                 {"stepper", kStepper, {0x80131000u}, {}},
                 {"flat text", kFlat, {1, 2, 0x80140000u, 3}, {}}};
    for (const auto& c : cases) {
        auto setup = [&] {
            // Limit 3 leaves room for slots 0 to 3, just enough for the four visible glyphs of
            // "AB1 M".
            fresh(0, 3);
            poke_text(0x80130000u, "AB1 M");
            poke_text(0x80131100u, "[Q]");
            // Index 1 of length 3 puts the stepper on the Q between the brackets; timer 40 and
            // period 50 let a call count up without moving on.
            for (u32 i = 0; i < 8; ++i) poke16(0x80131000u + 2 * i, (u16)(i == 7 ? 3 : i == 6 ? 1 : 10 * i));
            poke32(0x80131010u, 0x808080u);
            poke32(0x80131014u, 0x80131100u);
            play(kTextDrawer, [this](GameMachine&) { ctx.gpr[2] = 1; });
        };
        every_block_end(c.what, setup, [&] { go(c.entry, c.args, c.stack); }, [&] {
            std::ostringstream s;
            s << drawn() << ram32(kLast) << " " << ram32(kCount);
            for (u32 i = 0; i < 8; ++i) s << " " << ram16(0x80131000u + 2 * i);
            // The stack pointer is included so that a run that fails to restore it gives a
            // different text.
            s << " v0=" << v0() << " sp=" << ctx.gpr[29];
            return s.str();
        });
    }
}

TEST_F(Digits, EveryBlockEndResumes) {
    const struct {
        const char* what;
        u32 entry;
        u32 a2;
    } cases[] = {{"eight digits", 0x80017414u, (u32)-98765432}, {"three digits", 0x800178ECu, 456}, {"one digit", kOne, 3}};
    // The negative number also takes the path that draws the bar, so that case makes nine sprite
    // calls.
    for (const auto& c : cases) {
        every_block_end(c.what, [&] { fresh(); }, [&] { go(c.entry, {11, 12, c.a2}); },
                        [&] { return sprites() + " sp=" + std::to_string(ctx.gpr[29]); });
    }
}

}  // namespace
}  // namespace game_test
