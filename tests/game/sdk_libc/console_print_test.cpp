// Console formatted print through its front: the format and arguments as a
// guest caller passes them (a0-a3, then stack words from sp+16), every byte
// put through the buffered console output and the flush running their
// translations, and the BIOS file write behind them running in the built-in
// BIOS (its file start-up opened descriptor 1 on the TTY device), so the text
// is read back from the BIOS TTY's data port. The put record (every call of
// the buffered output) shows the bytes put in order.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kPrint = 0x8002797Cu, kPut = 0x800280ACu, kFlush = 0x800281A8u, kSearch = 0x8002805Cu,
              kWrite = 0x80028FF8u;
constexpr u32 kFormat = 0x80100000u, kStrings = 0x80100200u, kStore = 0x80100300u;

class ConsolePrint : public GameMachine {
protected:
    // A string argument: "$0" ... "$3" in a case's values stand for the
    // address of its strings[i].
    struct Call {
        std::string format;  // "\x01null" for a null format
        std::vector<u32> values;
        std::vector<std::string> strings;
    };
    std::string written;  // the bytes of the file writes, when the write is played
    // bios: the BIOS file write runs (its file start-up opened descriptor 1
    // on the TTY); else the write wrapper is played and its bytes recorded
    // (the re-entry runs, where the TTY's bounded waits would cost minutes).
    void start(bool bios = true) {
        reset_game();
        written.clear();
        if (bios) {
            kernel_call(0xC0, 0x12);
        } else {
            play(kWrite, [this](GameMachine&) {
                for (u32 i = 0; i < ctx.gpr[6] && i < 32; ++i) written.push_back((char)ram8(ctx.gpr[5] + i));
                ctx.gpr[2] = ctx.gpr[6];
            });
        }
        bios_test::g_expansion2.clear();
        calls.clear();
        let_run(kPut);
        let_run(kFlush);
        let_run(kSearch);
        poke32(kStore, 0xFFFFFFFFu);
    }
    u32 print(const Call& c) {
        for (size_t i = 0; i < c.strings.size(); ++i) poke_text(kStrings + 0x40 * (u32)i, c.strings[i]);
        const bool null_format = c.format == "\x01null";
        if (!null_format) poke_text(kFormat, c.format);
        std::vector<u32> args{null_format ? 0u : kFormat};
        args.insert(args.end(), c.values.begin(), c.values.end());
        std::vector<u32> regs(args.begin(), args.begin() + std::min<size_t>(4, args.size()));
        std::vector<u32> stack(args.size() > 4 ? args.begin() + 4 : args.end(), args.end());
        return run(kPrint, regs, stack);
    }
    // The bytes put through the buffered output, in order (nested puts of a
    // tab's spaces or a newline's carriage return included).
    std::string puts() const {
        std::string s;
        for (const GuestCall& c : calls)
            if (c.callee == kPut) s.push_back((char)(c.a[0] & 0xFF));
        return s;
    }
    // What the BIOS sent to the TTY (the DUART's data port).
    static std::string tty() {
        std::string s;
        for (const bios_test::ConsoleByte& b : bios_test::g_expansion2)
            if (b.address == 0x1F802002u) s.push_back((char)b.value);
        return s;
    }
    u32 count_calls(u32 callee) const {
        u32 n = 0;
        for (const GuestCall& c : calls) n += c.callee == callee;
        return n;
    }
    std::string state() {
        std::ostringstream s;
        s << "v0=" << v0() << " written=[" << written << "] count=" << ram32(0x80072450u) << " store=" << std::hex
          << ram32(kStore) << " sp=" << ctx.gpr[29];
        for (u32 r = 16; r <= 23; ++r) s << " s" << r - 16 << "=" << ctx.gpr[r];
        s << " fp=" << ctx.gpr[30];
        return s.str();
    }
};

TEST_F(ConsolePrint, Directives) {
    struct Case {
        Call call;
        std::string out;  // bytes put (and shown by the BIOS TTY)
        u32 v0;
    };
    const u32 S0 = kStrings, S1 = kStrings + 0x40;
    const Case cases[] = {
        {{"", {}, {}}, "", 0},
        {{"abc", {}, {}}, "abc", 0},
        {{"abc%d", {7}, {}}, "abc7", 1},
        {{"%d", {(u32)-5}, {}}, "-5", 2},
        {{"%d", {0x80000000u}, {}}, "-2147483648", 11},
        {{"%+d", {5}, {}}, "+5", 2},
        {{"% d", {5}, {}}, " 5", 2},
        {{"%+ d", {5}, {}}, "+5", 2},
        {{"% +d", {5}, {}}, "+5", 2},
        {{"%+u|% x|%+o|% X|%+p", {5, 255, 8, 255, 0x1A}, {}}, "5|ff|10|FF|1a", 9},
        {{"%5d", {42}, {}}, "   42", 5},
        {{"%-5d", {42}, {}}, "42   ", 5},
        {{"%05d", {(u32)-42}, {}}, "-0042", 5},
        {{"%*d", {(u32)-4, 7}, {}}, "7   ", 4},
        {{"%*d", {0x80000000u, 5}, {}}, "5", 1},
        {{"%.3d", {5}, {}}, "005", 3},
        {{"%.3d", {(u32)-5}, {}}, "-05", 3},
        {{"%08.3d", {5}, {}}, "     005", 8},
        {{"%.0d", {0}, {}}, "", 0},
        {{"%3.0d", {0}, {}}, "   ", 3},
        {{"%.*d", {(u32)-1, 7}, {}}, "7", 1},
        {{"%#x", {255}, {}}, "0xff", 4},
        {{"%#X", {255}, {}}, "0XFF", 4},
        {{"%#x", {0}, {}}, "0", 1},
        {{"%#08x", {31}, {}}, "0x00001f", 8},
        {{"%#o", {8}, {}}, "010", 3},
        {{"%#o", {0}, {}}, "0", 1},
        {{"%#o", {0xFFFFFFFFu}, {}}, "037777777777", 12},
        {{"%#p", {0x1A}, {}}, "1a", 2},
        {{"%hd", {0x00018000u}, {}}, "-32768", 6},
        {{"%hu", {65535}, {}}, "4294967295", 10},
        {{"%hx", {0xFFFF}, {}}, "ffffffff", 8},
        {{"%lhd", {0x8000}, {}}, "32768", 5},
        {{"%.0X%x", {0, 255}, {}}, "FF", 2},
        {{"%c", {0x141}, {}}, "A", 1},
        {{"%5c", {'A'}, {}}, "    A", 5},
        {{"%05c", {'A'}, {}}, "0000A", 5},
        {{"%s", {0}, {}}, "(null)", 6},
        {{"%.2s", {S0}, {"abc"}}, "ab", 2},
        {{"%.5s", {S0}, {"abc"}}, "abc", 3},
        {{"%.0s", {S0}, {"abc"}}, "", 0},
        {{"%5s", {S0}, {"abc"}}, "  abc", 5},
        {{"%-5s|", {S0}, {"abc"}}, "abc  |", 5},
        {{"%05s", {S0}, {"ab"}}, "000ab", 5},
        {{"%s%s", {S0, S1}, {"ab", "cde"}}, "abcde", 5},
        {{"%%", {}, {}}, "%", 1},
        {{"%y%z", {}, {}}, "yz", 2},
        {{"%-+5d", {3}, {}}, "+3   ", 5},
        {{"%+-5d", {3}, {}}, "+3   ", 5},
        {{"%5-+d", {3}, {}}, "+3   ", 5},
        {{"%3%5d", {}, {}}, "%5d", 1},
        {{"%10d", {7}, {}}, "         7", 10},
        {{"%010d", {7}, {}}, "0000000007", 10},
        {{"%i|%Ld|%D|%U|%O", {5, 6, (u32)-1, 1, 8}, {}}, "5|6|-1|1|10", 7},
        {{"%d%d%d%d%d%d", {1, 2, 3, 4, 5, 6}, {}}, "123456", 6},
        {{"ab%", {}, {}}, "ab", 0},
    };
    for (const Case& c : cases) {
        const std::string what = "\"" + c.call.format + "\"";
        auto setup = [&] { start(false); };
        auto go = [&] { print(c.call); };
        start();
        go();
        EXPECT_EQ(v0(), c.v0) << what;
        EXPECT_EQ(puts(), c.out) << what;
        EXPECT_EQ(tty(), c.out) << what << ": the BIOS TTY";
        EXPECT_EQ(count_calls(kFlush), 1u) << what << ": one flush at the end";
        every_block_end(what, setup, go, [&] { return state(); });
        EXPECT_EQ(written, c.out) << what;
    }
}

TEST_F(ConsolePrint, NullFormatZeroByteAndCountStores) {
    start();
    EXPECT_EQ(print({"\x01null", {1, 2}, {}}), 0u);
    EXPECT_TRUE(calls.empty()) << "a null format puts nothing and makes no flush";
    EXPECT_EQ(tty(), "");

    start();
    EXPECT_EQ(print({"<%c>", {0x100}, {}}), 1u);
    EXPECT_EQ(puts(), std::string("<\0>", 3)) << "a zero byte is put like any other";

    // %n stores the count so far, literal characters left out; with h only 16 bits.
    start();
    EXPECT_EQ(print({"ab%dcd%n", {7, kStore}, {}}), 1u);
    EXPECT_EQ(ram32(kStore), 1u);
    start();
    EXPECT_EQ(print({"%5d%hn!", {7, kStore}, {}}), 5u);
    EXPECT_EQ(ram32(kStore), 0xFFFF0005u);
    EXPECT_EQ(tty(), "    7!");

    // A precision bounds the string search: at most 5 bytes of "abc" are read.
    start();
    poke_text(kStrings, "abc");
    print({"%.5s", {kStrings}, {}});
    bool searched = false;
    for (const GuestCall& c : calls)
        if (c.callee == kSearch) {
            searched = true;
            EXPECT_EQ(c.a[0], kStrings);
            EXPECT_EQ(c.a[1], 0u);
            EXPECT_EQ(c.a[2], 5u);
        }
    EXPECT_TRUE(searched);
}

TEST_F(ConsolePrint, UpperCaseDigitsLastOnlyForTheCall) {
    start();
    EXPECT_EQ(print({"%.0X%x", {0, 255}, {}}), 2u);
    EXPECT_EQ(print({"%x", {255}, {}}), 2u);
    EXPECT_EQ(tty(), "FFff") << "the next call prints lower case again";
}

TEST_F(ConsolePrint, SavedRegistersAndStackAreKept) {
    start();
    for (u32 r = 16; r <= 23; ++r) ctx.gpr[r] = 0x7000 + r;
    ctx.gpr[30] = 0x99;
    print({"%s=%-4d|%#x%5.2s", {kStrings, 12, 0xAB, kStrings}, {"name"}});
    for (u32 r = 16; r <= 23; ++r) EXPECT_EQ(ctx.gpr[r], 0x7000 + r) << "s" << r - 16;
    EXPECT_EQ(ctx.gpr[30], 0x99u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    EXPECT_EQ(v0(), 17u);
    EXPECT_EQ(puts(), "name=12  |0xab   na");
}

}  // namespace
}  // namespace game_test
