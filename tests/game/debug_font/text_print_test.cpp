// Debug text print on the harness: a stream opened through the translated
// font load and stream open (graphics routines played), then prints through
// the translated engine with the string length running translated. Each
// case is also re-entered at every block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kLoad = 0x80029E68u, kOpen = 0x80029F08u, kPrint = 0x8002A4E0u, kStrlen = 0x8002793Cu;
constexpr u32 kStreams = 0x800736C0u, kCurrent = 0x80073844u;
constexpr u32 kFmt = 0x80100000u, kStr = 0x80100200u;

class TextPrint : public GameMachine {
protected:
    void SetUp() override { GameMachine::SetUp(); }
    u32 rec(u32 id) const { return kStreams + 48 * id; }
    // Fresh machine, font loaded, streams of the capacities given opened.
    void start(std::vector<s32> caps) {
        reset_game();
        for (u32 g : {0x8002D918u, 0x8002D7B8u, 0x8002DC78u, 0x8002DC08u, 0x8002DB48u, 0x8002DBC8u})
            play(g, [](GameMachine&) {});
        let_run(0x8002785Cu);
        let_run(kStrlen);
        run(kLoad, {960, 0});
        for (s32 c : caps) run(kOpen, {0, 0, 320, 240}, {0, (u32)c});
        calls.clear();
    }
    void put_str(u32 a, const std::string& s) {
        std::vector<u8> b(s.begin(), s.end());
        b.push_back(0);
        put_bytes(a, b);
    }
    // Explicit form: stream id, format, then the argument words.
    u32 print(u32 id, const std::string& fmt, std::vector<u32> args = {}) {
        put_str(kFmt, fmt);
        std::vector<u32> regs{id, kFmt};
        std::vector<u32> stack;
        for (u32 i = 0; i < args.size(); ++i) (i < 2 ? regs : stack).push_back(args[i]);
        return run(kPrint, regs, stack);
    }
    std::string text(u32 id) { return text_at(ram32(rec(id) + 36)); }
    std::string state(u32 id) {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s5=";
        for (u32 r = 16; r <= 21; ++r) s << ctx.gpr[r] << ",";
        s << " count=" << ram32(rec(id) + 40) << " text=";
        for (u8 b : bytes_at(ram32(rec(id) + 36), ram32(rec(id) + 28) + 1)) s << (int)b << ",";
        return s.str();
    }
};

TEST_F(TextPrint, Conversions) {
    struct Case {
        const char* fmt;
        std::vector<u32> args;
        std::string want;
    };
    const Case cases[] = {
        {"", {}, ""},
        {"ab", {}, "ab"},
        {"%%", {}, "%"},
        {"a%5%b", {}, "ab"},          // '%' after a width: no conversion, nothing stored
        {"%d", {0}, "0"},
        {"%4d", {(u32)-5}, "  -5"},
        {"%04d", {(u32)-5}, "  -5"},  // the zero flag is ignored for decimal
        {"%d", {0x80000000u}, "-2147483648"},
        {"%2d", {1234}, "1234"},
        {"%d|%d", {7, 42}, "7|42"},
        {"%x", {0}, "0"},
        {"%08x", {0x1F}, "0000001F"},
        {"%X", {0xFFFFFFFFu}, "FFFFFFFF"},
        {"%02x", {0x12345}, "12345"},
        {"%c", {0x141}, "A"},
        {"%3c", {0x141}, "  A"},
        {"%s", {0}, " "},
        {"%s", {kStr + 16}, " "},
        {"%5s", {kStr}, "   hi"},
        {"%1s", {kStr}, "hi"},
        {"%q%d", {9}, "9"},           // outside 'X'-'x': no argument read
        {"%Y%d", {9}, "9"},           // the common step from the table
        {"%5Y|", {}, "|"},
        {"ab%", {}, "ab"},            // the format ends after '%'
        {"ab%07", {}, "ab"},          // ... or after the width
        {"%4d%4x", {12, 0xAB}, "  12  AB"},
        {"%d %d %d %d", {1, 2, 3, 4}, "1 2 3 4"},  // two words in registers, two on the stack
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start({512});
            put_str(kStr, "hi");
            put_str(kStr + 16, "");
        };
        auto go = [&] { print(0, c.fmt, c.args); };
        setup();
        go();
        EXPECT_EQ(text(0), c.want) << c.fmt;
        EXPECT_EQ(v0(), c.want.size()) << c.fmt;
        EXPECT_EQ(ram32(rec(0) + 40), c.want.size()) << c.fmt;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.fmt;
        every_block_end(c.fmt, setup, go, [&] { return state(0); });
    }
}

TEST_F(TextPrint, CountsAndCapacity) {
    start({512});
    EXPECT_EQ(print(0, "ab"), 2u);
    EXPECT_EQ(print(0, "cd"), 4u);
    EXPECT_EQ(bytes_at(ram32(rec(0) + 36), 5), (std::vector<u8>{'a', 'b', 'c', 'd', 0}));

    struct Case {
        const char* fmt;
        std::vector<u32> args;
        u32 result, count;
        std::vector<u8> buf;  // the five bytes of the stream
    };
    const Case cases[] = {
        {"abc", {}, 3, 3, {'a', 'b', 'c', 0, 0xEE}},
        {"abcd", {}, 0xFFFFFFFFu, 4, {'a', 'b', 'c', 'd', 0xEE}},
        {"abcdefg", {}, 0xFFFFFFFFu, 4, {'a', 'b', 'c', 'd', 0xEE}},
        {"%9d", {5}, 0xFFFFFFFFu, 4, {' ', ' ', ' ', ' ', 0xEE}},  // the space fill stops at the capacity
        {"%600x", {5}, 0xFFFFFFFFu, 4, {' ', ' ', ' ', ' ', 0xEE}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start({4});
            put_bytes(ram32(rec(0) + 36), std::vector<u8>(5, 0xEE));
        };
        auto go = [&] { print(0, c.fmt, c.args); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.fmt;
        EXPECT_EQ(ram32(rec(0) + 40), c.count) << c.fmt;
        EXPECT_EQ(bytes_at(ram32(rec(0) + 36), 5), c.buf) << c.fmt;
        every_block_end(c.fmt, setup, go, [&] { return state(0); });
    }
    // A full stream refuses every further print and writes nothing.
    start({4});
    print(0, "abcd");
    const std::vector<u8> before = bytes_at(ram32(rec(0) + 36), 5);
    EXPECT_EQ(print(0, ""), 0xFFFFFFFFu);
    EXPECT_EQ(print(0, "x"), 0xFFFFFFFFu);
    EXPECT_EQ(bytes_at(ram32(rec(0) + 36), 5), before);
    EXPECT_EQ(ram32(rec(0) + 40), 4u);
}

TEST_F(TextPrint, ZeroFillWiderThanTheBuffer) {
    start({1024});
    EXPECT_EQ(print(0, "%0600x", {0xAB}), 600u);
    const std::string t = text(0);
    ASSERT_EQ(t.size(), 600u);
    EXPECT_EQ(t.substr(0, 88), std::string(88, ' '));
    EXPECT_EQ(t.substr(88, 510), std::string(510, '0'));
    EXPECT_EQ(t.substr(598), "AB");
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

TEST_F(TextPrint, FormatFirstForm) {
    struct Case {
        const char* what;
        u32 opened, current;
        s32 a0_kind;  // 0: a0 = format, 1: a0 = text_stream_count, 2: a0 = -1
        u32 result;
        u32 stream;
    };
    const Case cases[] = {
        {"format first into the current stream", 2, 1, 0, 3, 1},
        {"no stream opened since the load", 0, 0, 0, 0xFFFFFFFFu, 0},
        {"the current stream not opened", 1, 1, 0, 0xFFFFFFFFu, 1},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start(std::vector<s32>(c.opened, 16));
            poke32(kCurrent, c.current);
            put_str(kFmt, "%d!");
        };
        auto go = [&] { run(kPrint, {kFmt, 42}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        if (c.result != 0xFFFFFFFFu) {
            EXPECT_EQ(text(c.stream), "42!") << c.what;
            EXPECT_EQ(text(c.stream ^ 1), "") << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state(c.stream); });
    }
    // An id equal to text_stream_count is a format: the text at guest
    // address 2 (low RAM) goes to the current stream.
    start({16, 16});
    poke32(kCurrent, 1);
    put_str(2, "k%d");
    EXPECT_EQ(run(kPrint, {2, 5}), 2u);
    EXPECT_EQ(text(1), "k5");
    EXPECT_EQ(text(0), "");
    // The explicit form with a valid id.
    EXPECT_EQ(print(0, "x%c", {'y'}), 2u);
    EXPECT_EQ(text(0), "xy");
}

}  // namespace
}  // namespace game_test
