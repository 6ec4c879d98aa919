// Formatted print into a buffer, called at its entry as the game calls it
// (a0 = destination, a1 = format, a2/a3 and stack words = values), with the
// string length and the bounded search running their translations: the text
// stored, v0, the bytes around the destination and the stack below the
// engine's frame left alone; every case also left at each block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kPrint = 0x8002830Cu, kCopy = 0x80028B8Cu;
constexpr u32 kDest = 0x80100000u, kFormat = 0x80102000u, kStrings = 0x80102800u, kStore = 0x80103000u;
constexpr u32 kSp = 0x801FFF00u, kEngineSp = kSp - 584;  // the engine's frame
constexpr u8 kFill = 0xA5;

class BufferPrint : public GameMachine {
protected:
    struct Call {
        std::string format;
        std::vector<u32> values;  // "strings[i]" is passed as kStrings + 0x100 i
        std::vector<std::string> strings;
    };
    void start() {
        reset_game();
        poke_bytes(kDest - 0x100, std::vector<u8>(0x1000, kFill));
        poke_bytes(kEngineSp - 0x200, std::vector<u8>(0x200 + 16, kFill));  // below the field
        poke32(kStore, 0xFFFFFFFFu);
        poke32(kStore + 4, 0xFFFFFFFFu);
    }
    u32 print(const Call& c, u32 dest = kDest) {
        for (size_t i = 0; i < c.strings.size(); ++i)
            poke_bytes(kStrings + 0x100 * (u32)i, std::vector<u8>(c.strings[i].begin(), c.strings[i].end()));
        poke_text(kFormat, c.format);
        std::vector<u32> args{dest, kFormat};
        args.insert(args.end(), c.values.begin(), c.values.end());
        std::vector<u32> regs(args.begin(), args.begin() + std::min<size_t>(4, args.size()));
        std::vector<u32> stack(args.size() > 4 ? args.begin() + 4 : args.end(), args.end());
        return run(kPrint, regs, stack);
    }
    // The stored text (v0 bytes), then whether exactly one zero byte follows
    // and nothing past it or before the destination changed.
    std::string stored(u32 n) const {
        std::string s;
        for (u32 i = 0; i < n; ++i) s.push_back((char)ram8(kDest + i));
        return s;
    }
    bool untouched_around(u32 n) const {
        if (ram8(kDest + n) != 0) return false;
        for (u32 i = n + 1; i < 0xF00; ++i)
            if (ram8(kDest + i) != kFill) return false;
        for (u32 i = 1; i <= 0x100; ++i)
            if (ram8(kDest - i) != kFill) return false;
        return true;
    }
    bool stack_below_field_untouched() const {
        for (u32 a = kEngineSp - 0x200; a < kEngineSp + 16; ++a)
            if (ram8(a) != kFill) return false;
        return true;
    }
    std::string state() {
        std::ostringstream s;
        s << "v0=" << v0() << " text=[" << stored(v0() < 0x400 ? v0() : 0x400) << "] around=" << untouched_around(v0())
          << " store=" << std::hex << ram32(kStore) << "," << ram32(kStore + 4) << " sp=" << ctx.gpr[29];
        for (u32 r = 16; r <= 23; ++r) s << " s" << r - 16 << "=" << ctx.gpr[r];
        return s.str();
    }
};

TEST_F(BufferPrint, CaseTable) {
    struct Case {
        Call call;
        std::string text;
        u32 v0;
    };
    const u32 S = kStrings;
    const Case cases[] = {
        {{"", {}, {}}, "", 0},
        {{"abc%", {}, {}}, "abc", 3},
        {{"a%!b", {}, {}}, "a", 1},
        {{"%%", {}, {}}, "%", 1},
        {{"%5%", {}, {}}, "%", 1},
        {{"%d", {0}, {}}, "0", 1},
        {{"%.0d", {0}, {}}, "", 0},
        {{"%+.0d", {0}, {}}, "+", 1},
        {{"% d", {42}, {}}, " 42", 3},
        {{"% +d", {5}, {}}, "+5", 2},
        {{"%05d", {(u32)-42}, {}}, "-0042", 5},
        {{"%-05d", {42}, {}}, "42   ", 5},
        {{"%5.3d", {7}, {}}, "  007", 5},
        {{"%d", {0x80000000u}, {}}, "-2147483648", 11},
        {{"%hd", {0x00018000u}, {}}, "-32768", 6},
        {{"%hu", {0x00012345u}, {}}, "9029", 4},
        {{"%ld", {5}, {}}, "5", 1},
        {{"%Ld", {5}, {}}, "5", 1},
        {{"%lhd", {5}, {}}, "5", 1},
        {{"%#o", {8}, {}}, "010", 3},
        {{"%#o", {0}, {}}, "0", 1},
        {{"%#.0o", {0}, {}}, "", 0},
        {{"%#x", {0}, {}}, "0x0", 3},
        {{"%#08x", {255}, {}}, "0x0000ff", 8},
        {{"%p", {0x1234}, {}}, "00001234", 8},
        {{"%10p", {1}, {}}, "  00000001", 10},
        {{"%#p", {1}, {}}, "0p00000001", 10},
        {{"%c", {0x141}, {}}, "A", 1},
        {{"%c", {0}, {}}, std::string(1, '\0'), 1},
        {{"%5s", {S}, {std::string("ab\0", 3)}}, "   ab", 5},
        {{"%-5sx", {S}, {std::string("ab\0", 3)}}, "ab   x", 6},
        {{"%.1s", {S}, {std::string("ab\0", 3)}}, "a", 1},
        {{"%.5s", {S}, {std::string("ab\0", 3)}}, "ab", 2},
        {{"%#s", {S}, {"\x03" "abc"}}, "abc", 3},
        {{"%#.2s", {S}, {"\x03" "abc"}}, "ab", 2},
        {{"%s", {0}, {}}, "", 0},
        {{"%*d", {(u32)-4, 7}, {}}, "7   ", 4},
        {{"%.*d", {(u32)-1, 7}, {}}, "7", 1},
        {{"%h5d", {5}, {}}, "", 0},
        // Beyond the table: both letter cases, 'i', wide and stacked values.
        {{"%X %x", {0xABCDEF, 0xABCDEF}, {}}, "ABCDEF abcdef", 13},
        {{"%i|%u|%o", {(u32)-3, 0xFFFFFFFFu, 8}, {}}, "-3|4294967295|10", 16},
        {{"x%d%d%d%dy", {1, 2, 3, 4}, {}}, "x1234y", 6},
        {{"%0*d|%-6.3x|", {6, 42, 10}, {}}, "000042|00a   |", 14},
        {{"a\x80" "b%\x80" "d", {1}, {}}, "a\x80" "b", 3},
        {{"%#5o|%#3X", {8, 0}, {}}, "  010|0X0", 9},
    };
    for (const Case& c : cases) {
        const std::string what = "\"" + c.call.format + "\"";
        auto setup = [&] { start(); };
        auto go = [&] { print(c.call); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << what;
        EXPECT_EQ(stored(c.v0), c.text) << what;
        EXPECT_TRUE(untouched_around(c.v0)) << what << ": one zero byte ends the text, nothing else changes";
        every_block_end(what, setup, go, [&] { return state(); });
    }
}

TEST_F(BufferPrint, CountStoresAndSavedRegisters) {
    start();
    for (u32 r = 16; r <= 23; ++r) ctx.gpr[r] = 0x6000 + r;
    EXPECT_EQ(print({"ab%ncd%hn!", {kStore, kStore + 4}, {}}), 5u);
    EXPECT_EQ(stored(5), "abcd!");
    EXPECT_EQ(ram32(kStore), 2u) << "a word";
    EXPECT_EQ(ram32(kStore + 4), 0xFFFF0004u) << "with h a halfword";
    for (u32 r = 16; r <= 23; ++r) EXPECT_EQ(ctx.gpr[r], 0x6000 + r) << "s" << r - 16;
    EXPECT_EQ(ctx.gpr[29], kSp);
}

TEST_F(BufferPrint, OverlappingStringsCopyInTheRightDirection) {
    // Source above the destination (forwards) and below it (backwards).
    start();
    poke_text(kDest + 2, "hello");
    EXPECT_EQ(print({"%s", {kDest + 2}, {}}), 5u);
    EXPECT_EQ(stored(5), "hello");
    start();
    poke_text(kDest - 2, "abcd");
    EXPECT_EQ(print({"%s", {kDest - 2}, {}}), 4u);
    EXPECT_EQ(stored(4), "abcd");
}

TEST_F(BufferPrint, ByteCopyCounts) {
    struct Case {
        const char* what;
        s32 count;
        std::string after;
    };
    const Case cases[] = {{"0 copies nothing", 0, "......"}, {"negative copies nothing", -3, "......"},
                          {"three bytes", 3, "xyz..."}};
    for (const Case& c : cases) {
        start();
        poke_bytes(kDest, std::vector<u8>(6, '.'));
        poke_text(kStrings, "xyzw");
        run(kCopy, {kDest, kStrings, (u32)c.count});
        EXPECT_EQ(stored(6), c.after) << c.what;
    }
}

// The 512-byte field: a precision (or a zero-filled width) past it stores 512
// bytes of field text, sign, prefix and digits kept, counts what it stored,
// and writes nothing below the field.
TEST_F(BufferPrint, TheFieldStopsAtItsEnd) {
    struct Case {
        Call call;
        std::string head, tail;  // the field's first and last bytes
        u32 v0;
        u32 field;  // bytes of field text
    };
    const Case cases[] = {
        {{"%.600d", {5}, {}}, "000", "005", 512, 512},
        {{"%.600d", {(u32)-5}, {}}, "-00", "005", 512, 512},
        {{"%#.600x", {0xAB}, {}}, "0x0", "0ab", 512, 512},
        {{"%#.600o", {8}, {}}, "000", "010", 512, 512},
        {{"%0600d", {(u32)-7}, {}}, "-00", "007", 600, 512},
        {{"%.511d", {(u32)-1234}, {}}, "-00", "234", 512, 512},
    };
    for (const Case& c : cases) {
        const std::string what = "\"" + c.call.format + "\"";
        start();
        print(c.call);
        EXPECT_EQ(v0(), c.v0) << what;
        const std::string text = stored(c.v0);
        const std::string field = text.substr(text.size() - c.field);
        EXPECT_EQ(field.substr(0, 3), c.head) << what;
        EXPECT_EQ(field.substr(field.size() - 3), c.tail) << what;
        EXPECT_EQ(text.substr(0, text.size() - c.field), std::string(c.v0 - c.field, ' ')) << what;
        EXPECT_TRUE(untouched_around(c.v0)) << what;
        EXPECT_TRUE(stack_below_field_untouched()) << what << ": nothing stored past the field";
    }
}

}  // namespace
}  // namespace game_test
