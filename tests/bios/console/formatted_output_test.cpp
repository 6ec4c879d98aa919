// The formatted output engine and printf A(3Fh): the engine called with a
// buffer sink (a MIPS routine in RAM that appends each piece to a buffer) as
// one table of formats; printf from the kernel-call driver through the A0
// vector to the DUART; and the engine left at its block ends and resumed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bios/bios_machine.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kEngine = 0xBFC088F0u;
constexpr u32 kSink = 0x80150000u;     // the buffer sink
constexpr u32 kSinkCtx = 0x80150100u;  // context: the write pointer, then the call count
constexpr u32 kOut = 0x80151000u;      // where the sink writes
constexpr u32 kFormat = 0x80152000u;
constexpr u32 kArgs = 0x80153000u;     // 8-byte aligned argument words
constexpr u32 kStrings = 0x80154000u;  // argument strings, 0x100 apart
constexpr u32 kCounts = 0x80155000u;   // count-store targets

u32 I(u32 op, u32 rs, u32 rt, u32 imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFFu); }
constexpr u32 A0 = 4, A1 = 5, A2 = 6, T0 = 8, T1 = 9, RA = 31;

class FormattedOutput : public BiosMachine {
protected:
    void SetUp() override {
        BiosMachine::SetUp();
        // Sink: t0 = [a2]; copy a1 bytes from a0 to t0; [a2] = t0; [a2+4] += 1.
        const std::vector<u32> c = {
            I(0x23, A2, T0, 0),                              // 0 lw t0, 0(a2)
            0,                                               // 1 nop
            I(0x04, A1, 0, 7),                               // 2 beq a1, zero, 10
            0,                                               // 3 nop
            I(0x24, A0, T1, 0),                              // 4 lbu t1, 0(a0)
            I(0x09, A0, A0, 1),                              // 5 addiu a0, a0, 1
            I(0x28, T0, T1, 0),                              // 6 sb t1, 0(t0)
            I(0x09, A1, A1, 0xFFFF),                         // 7 addiu a1, a1, -1
            0x02u << 26 | ((kSink + 8) >> 2 & 0x03FFFFFFu),  // 8 j 2
            I(0x09, T0, T0, 1),                              // 9 addiu t0, t0, 1
            I(0x2B, A2, T0, 0),                              // 10 sw t0, 0(a2)
            I(0x23, A2, T1, 4),                              // 11 lw t1, 4(a2)
            0,                                               // 12 nop
            I(0x09, T1, T1, 1),                              // 13 addiu t1, t1, 1
            RA << 21 | 8,                                    // 14 jr ra
            I(0x2B, A2, T1, 4),                              // 15 sw t1, 4(a2)
        };
        for (size_t i = 0; i < c.size(); ++i) poke32(kSink + 4 * (u32)i, c[i]);
    }
    struct Out {
        std::string text;
        u32 v0;
        u32 calls;
    };
    Out format(const std::string& fmt, const std::vector<u32>& args) {
        poke32(kSinkCtx, kOut);
        poke32(kSinkCtx + 4, 0);
        poke_text(kFormat, fmt);
        for (size_t i = 0; i < args.size(); ++i) poke32(kArgs + 4 * (u32)i, args[i]);
        ctx.gpr[4] = kSink;
        ctx.gpr[5] = kSinkCtx;
        ctx.gpr[6] = kFormat;
        ctx.gpr[7] = kArgs;
        ctx.gpr[29] = 0x801FFF00u;
        call(kEngine);
        EXPECT_EQ(ctx.pc, 0u) << "the engine did not return";
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        Out o{{}, ctx.gpr[2], ram32(kSinkCtx + 4)};
        for (u32 a = kOut; a < ram32(kSinkCtx); ++a) o.text.push_back((char)ram8(a));
        return o;
    }
    // Leaves the run at each block end of a whole run (taken just before)
    // whose continuation lies in [lo, hi) and resumes it: the same text,
    // result, sink calls and registers as the whole run. Returns how many.
    template <class Run, class Check>
    u32 expect_resumes(Run run, const Out& whole, u32 lo, u32 hi, Check check) {
        const std::vector<u32> ends = g_block_ends.continuations;
        const CPUState after = ctx;
        u32 resumed = 0;
        for (u32 k = 1; k <= ends.size(); ++k) {
            const u32 e = ends[k - 1];
            if (e < lo || e >= hi) continue;
            SCOPED_TRACE(testing::Message() << "block end " << k << std::hex << " 0x" << e);
            const Out part = run(k);
            if (g_block_ends.left_at == 0) {
                ADD_FAILURE() << "the run was not left there";
                continue;
            }
            ++resumed;
            EXPECT_EQ(part.text, whole.text);
            EXPECT_EQ(part.v0, whole.v0);
            EXPECT_EQ(part.calls, whole.calls);
            for (u32 r : {16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 29u, 30u})
                EXPECT_EQ(ctx.gpr[r], after.gpr[r]) << "register " << r;
            check();
        }
        return resumed;
    }
    template <class Run>
    u32 expect_resumes(Run run, const Out& whole, u32 lo, u32 hi) {
        return expect_resumes(run, whole, lo, hi, [] {});
    }
    u32 str(int k, const std::string& s) {
        const u32 a = kStrings + 0x100u * (u32)k;
        poke_text(a, s);
        return a;
    }
};

std::string ordinal(int v) {
    const unsigned m = v < 0 ? (unsigned)-v : (unsigned)v;
    const unsigned r = m % 10, h = m % 100;
    const char* sfx = (r >= 1 && r <= 3 && !(h >= 11 && h <= 13)) ? (r == 1 ? "st" : r == 2 ? "nd" : "rd") : "th";
    return std::to_string(v) + sfx;
}

constexpr u32 kLen = 0x7FFFFFFFu;

struct Row {
    const char* fmt;
    std::vector<u32> args;
    std::string want;
    u32 v0;  // kLen: the output's length
};

TEST_F(FormattedOutput, FormatTable) {
    const u32 abc = str(0, "abc"), abcd = str(1, "abcd"), six = str(2, "abcdef");
    const u32 caret = str(3, std::string("\x01\x1b\x7fz\x80", 5));
    // The caret text stops once it holds 99 or more: 99 plain bytes, or 98 and one pair.
    const u32 long_plain = str(4, std::string(120, 'a')), long_pair = str(5, std::string(98, 'b') + "\x01xyz");
    const std::string s89(89, ' '), z59(59, '0'), s52(52, ' ');
    const u32 empty = str(6, "");
    const std::vector<Row> rows = {
        {"", {}, "", kLen},
        {"plain text", {}, "plain text", kLen},
        {"%d %i %u", {(u32)-7, 12, (u32)-1}, "-7 12 4294967295", kLen},
        {"%x %X %#x %#X %o %#o %#o %b", {255, 255, 255, 255, 8, 8, 0, 5}, "ff FF 0xff 0XFF 10 010 0 101", kLen},
        {"%#.3o", {8}, "010", kLen},                        // precision zeros: no second '0'
        // Flags in any order and repeated.
        {"[%-+5d][%+-5d][%+--+5d]", {42, 42, 42}, "[+42  ][+42  ][+42  ]", kLen},
        {"[%05d][%-05d][%0-5d]", {(u32)-42, 42, 42}, "[-0042][00042][00042]", kLen},
        {"[%+ d][% d][% +d][%.0d]", {5, 5, 5, 0}, "[+5][ 5][+5][0]", kLen},
        // Width and precision limits, '*'.
        {"%200d", {1}, s89 + "1", kLen},
        {"%.99d", {7}, z59 + "7", kLen},
        {"[%*d][%.*d][%*.*d]", {(u32)-4, 7, (u32)-3, 7, 3, 2, 1}, "[7   ][007][ 01]", kLen},
        // Centring.
        {"[%=7s][%=7s][%=-7s][%=*s]", {abc, abcd, abc, (u32)-7, abc}, "[  abc  ][ abcd  ][  abc  ][abc    ]", kLen},
        // 'p': '#' and width 8 whatever the directive says.
        {"[%p][%20p][%-p]", {0x1234, 0x1234, 0x1234}, "[  0x1234][  0x1234][0x1234  ]", kLen},
        // Characters and strings.
        {"[%c][%.3c][%5.0c][%-3c]", {'A', 'B', 'C', 'D'}, "[A][BBB][     ][D  ]", kLen},
        {"[%s][%.2s][%5s][%-5s]", {0, six, abc, abc}, "[(null)][ab][  abc][abc  ]", kLen},
        {"[%S]", {caret}, "[^A^[^_z^@]", kLen},
        {"[%.3S][%.0S][%.20S][%12S]", {caret, caret, caret, caret}, "[^A^][][^A^[^_z^@][   ^A^[^_z^@]", kLen},
        {"%S|%S", {long_plain, long_pair}, std::string(99, 'a') + "|" + std::string(98, 'b') + "^A", kLen},
        // Percent, length, unknown conversions, the format's end.
        {"[%5%][%-5%][%.3%]", {}, "[    %][%    ][%]", kLen},
        {"[%ld][%lld]", {3}, "[3][%ld]", kLen},
        {"[%q]", {}, "[%q]", kLen},
        {"%", {}, "%", 0xFFFFFFFFu},
        {"ab%", {}, "ab%", 0xFFFFFFFFu},
        {"x%5", {}, "x%     ", kLen},
        {"x%-", {}, "x%", kLen},
        // 64-bit argument: the pointer to the next 8-byte boundary and past it.
        {"%d%f%d", {1, 0xEEEEEEEEu, 0xEEEEEEEEu, 0xEEEEEEEEu, 2}, "12", kLen},
        {"[%6f]", {0, 0}, "[      ]", kLen},
        // Ordinals of a signed row.
        {"%N %N %N", {(u32)-1, 0, 113}, "-1st 0th 113th", kLen},
        // Field writer: no fill with and without a text, fills of 52 and 53 before and after the
        // text, centring with one space (all after the text), without a text and at the most.
        {"[%s][%-3s][%-5s|%5s]", {empty, abc, empty, empty}, "[][abc][     |     ]", kLen},
        {"%52s|%54d|%-53d|%-54d", {empty, 1, 1, 1},
         s52 + "|" + std::string(53, ' ') + "1|1" + s52 + "|1" + std::string(53, ' '), kLen},
        {"[%=4s][%=1s][%=6s][%=90s]", {abc, empty, empty, empty}, "[abc ][ ][      ][" + std::string(90, ' ') + "]",
         kLen},
        // The '0' flag at the widest: the text reaches down to sp+0x18 with the prefix.
        {"%#090x|%090d", {255, (u32)-5}, "0x" + std::string(88, '0') + "ff|-" + std::string(88, '0') + "5", kLen},
        // The most negative precision counts as none.
        {"[%.*d]", {0x80000000u, 7}, "[7]", kLen},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fmt);
        const Out o = format(r.fmt, r.args);
        EXPECT_EQ(o.text, r.want);
        EXPECT_EQ(o.v0, r.v0 == kLen ? (u32)r.want.size() : r.v0);
    }
    // Ordinals 1st to 113th.
    for (int v = 1; v <= 113; ++v) EXPECT_EQ(format("%N", {(u32)v}).text, ordinal(v)) << v;
}

TEST_F(FormattedOutput, SinkCallsAndTheCountStore) {
    // An empty format calls nothing; a literal run is one call; a fill of 90
    // goes in pieces of 52 and 38.
    EXPECT_EQ(format("", {}).calls, 0u);
    EXPECT_EQ(format("no directive", {}).calls, 1u);
    const Out wide = format("%90s", {str(0, "")});
    EXPECT_EQ(wide.text, std::string(90, ' '));
    EXPECT_EQ(wide.calls, 2u);
    // The count store writes the count so far and nothing else, even with a width.
    poke32(kCounts, 0xAAAAAAAAu);
    poke32(kCounts + 4, 0xAAAAAAAAu);
    const Out o = format("abc%n%5nde", {kCounts, kCounts + 4});
    EXPECT_EQ(o.text, "abcde");
    EXPECT_EQ(o.v0, 5u);
    EXPECT_EQ(ram32(kCounts), 3u);
    EXPECT_EQ(ram32(kCounts + 4), 3u);
}

// The field writer's pieces: a fill is one sink call while it is 52 or less;
// a centred text between two fills is three calls.
TEST_F(FormattedOutput, FillPieces) {
    const u32 empty = str(0, ""), ab = str(1, "ab");
    const struct {
        const char* fmt;
        u32 arg;
        u32 calls;
    } cases[] = {
        {"%52s", empty, 1}, {"%53s", empty, 2}, {"%54d", 1, 3}, {"%-54d", 1, 3},
        {"%=90s", ab, 3},   {"%=3s", ab, 2},    {"%=1s", empty, 1}, {"%s", empty, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(format(c.fmt, {c.arg}).calls, c.calls);
    }
}

// Left at each block end of the engine and resumed: the same text, count and
// registers as the whole run.
TEST_F(FormattedOutput, ResumedAtEveryBlockEnd) {
    const std::string fmt = "a%=9s|%-+06d|%#x|%N|%.2c|%S|%*%|%ld%n|%q%";
    const std::vector<u32> args = {0, (u32)-42, 0xBEEF, 22, 'z', 0, (u32)-3, 9, kCounts};
    auto run = [&](u32 k) {
        SetUp();
        std::vector<u32> a = args;
        a[0] = str(0, "mid");
        a[5] = str(1, std::string("\x02ok", 3));
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = k;
        return format(fmt, a);
    };
    const Out whole = run(0);
    EXPECT_EQ(whole.text, "a   mid   |-00042|0xbeef|22nd|zz|^Bok|%  |9|%q%");
    EXPECT_EQ(whole.v0, 0xFFFFFFFFu);
    ASSERT_GT(g_block_ends.continuations.size(), 50u);
    const u32 resumed = expect_resumes(run, whole, 0xBFC08800u, 0xBFC09200u,  // the engine's own block ends
                                       [&] { EXPECT_EQ(ram32(kCounts), 43u); });
    EXPECT_GT(resumed, 50u);
}

// Every arm of the field writer through the engine, left at each block end
// and resumed: fills of 52 and more before and after the text, centring with
// and without a fill before the text, an empty text with and without a fill.
TEST_F(FormattedOutput, FieldWriterResumedAtEveryBlockEnd) {
    const std::string fmt = "%54d|%-54d|%=4s|%=1s|%=12s|%s|%-3s|%52s|%5%|%-5%";
    auto run = [&](u32 k) {
        SetUp();
        const u32 abc = str(0, "abc"), empty = str(1, ""), ab = str(2, "ab");
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = k;
        return format(fmt, {1, 1, abc, empty, ab, empty, abc, empty});
    };
    const Out whole = run(0);
    const std::string s5(5, ' '), s53(53, ' ');
    EXPECT_EQ(whole.text, s53 + "1|1" + s53 + "|abc | |" + s5 + "ab" + s5 + "||abc|" + std::string(52, ' ') +
                              "|    %|%    ");
    EXPECT_EQ(whole.v0, (u32)whole.text.size());
    const u32 resumed = expect_resumes(run, whole, 0xBFC08C9Cu, 0xBFC09108u);  // the steps' and the writer's
    EXPECT_GT(resumed, 100u);
}

// The field writer entered as a step hands over to it, with widths beyond the
// parser's 90: the loops of 52-pieces before a text (centred or not) and after
// it, each left at every block end and resumed. The writer goes back to the
// walk, which ends at the format's 0 and returns the count.
TEST_F(FormattedOutput, FieldWriterWideFills) {
    constexpr u32 kFrame = 0x801FFF00u - 0xB8u;
    struct Case {
        u32 entry, width, left, centre;
        const char* text;
        std::string want;
        u32 calls;
    };
    const std::string s149(149, ' ');
    const std::vector<Case> cases = {
        {0xBFC08E3Cu, 300, 0, 1, "ab", s149 + "ab" + s149, 7},
        {0xBFC08E3Cu, 300, 0, 1, "", std::string(300, ' '), 6},
        {0xBFC08E44u, 150, 0, 0, "", std::string(150, ' '), 3},
        {0xBFC08E44u, 105, 0, 0, "", std::string(105, ' '), 3},
        {0xBFC08E3Cu, 150, 1, 0, "xyz", "xyz" + std::string(147, ' '), 4},
    };
    auto run = [&](const Case& c, u32 k) {
        SetUp();
        poke32(kSinkCtx, kOut);
        poke32(kSinkCtx + 4, 0);
        poke_text(kFormat, "X");                 // the conversion character, then the format's end
        poke32(kFrame + 0x78, 0xBFC1E278u);     // the fill text
        poke32(kFrame + 0xBC, kSinkCtx);        // the context word
        for (u32 i = 0; i < 9; ++i) poke32(kFrame + 0x90 + 4 * i, 0x51000000u + i);  // s0-s7, fp
        poke32(kFrame + 0xB4, 0);               // ra
        const u32 text = str(0, c.text);
        ctx.gpr[16] = text;                                    // s0
        ctx.gpr[17] = kFormat;                                 // s1
        ctx.gpr[18] = (u32)std::string(c.text).size();         // s2
        ctx.gpr[20] = kSink;                                   // s4
        ctx.gpr[21] = c.centre;                                // s5
        ctx.gpr[22] = c.left;                                  // s6
        ctx.gpr[23] = c.width;                                 // s7
        ctx.gpr[30] = 0;                                       // fp
        ctx.gpr[29] = kFrame;
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = k;
        call(c.entry);
        EXPECT_EQ(ctx.pc, 0u);
        Out o{{}, ctx.gpr[2], ram32(kSinkCtx + 4)};
        for (u32 a = kOut; a < ram32(kSinkCtx); ++a) o.text.push_back((char)ram8(a));
        return o;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " left " << c.left << " centre " << c.centre);
        const Out whole = run(c, 0);
        EXPECT_EQ(whole.text, c.want);
        EXPECT_EQ(whole.v0, c.width);
        EXPECT_EQ(whole.calls, c.calls);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        for (u32 r = 16; r < 24; ++r) EXPECT_EQ(ctx.gpr[r], 0x51000000u + (r - 16)) << "register " << r;
        const u32 resumed =
            expect_resumes([&](u32 k) { return run(c, k); }, whole, 0xBFC08E3Cu, 0xBFC09108u);
        EXPECT_GE(resumed, whole.calls) << "at least the returns of the sink calls";
    }
}

// printf called directly and left at each of its own block ends (and the
// engine's): the same count, the same saved registers.
TEST_F(FormattedOutput, PrintfResumedAtItsBlockEnds) {
    auto run = [&](u32 k) {
        SetUp();
        poke_text(kFormat, "%d-%s%c");
        ctx.gpr[4] = kFormat;
        ctx.gpr[5] = (u32)-12;
        ctx.gpr[6] = str(0, "xyz");
        ctx.gpr[7] = 'q';
        for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x1000u * r;
        ctx.gpr[30] = 0x5A5A5A5Au;
        ctx.gpr[29] = 0x801FFF00u;
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = k;
        call(0xBFC04F64u);
        EXPECT_EQ(ctx.pc, 0u);
        return ctx;
    };
    const CPUState whole = run(0);
    EXPECT_EQ(whole.gpr[2], 8u) << "-12-xyzq";
    EXPECT_EQ(ram32(0x801FFF04u), (u32)-12) << "a1 in its home slot";
    const std::vector<u32> ends = g_block_ends.continuations;
    u32 resumed = 0;
    for (u32 k = 1; k <= ends.size(); ++k) {
        const u32 e = ends[k - 1];
        if ((e < 0xBFC04F64u || e >= 0xBFC04FA4u) && (e < 0xBFC08800u || e >= 0xBFC09200u)) continue;
        SCOPED_TRACE(testing::Message() << "block end " << k << std::hex << " 0x" << e);
        const CPUState part = run(k);
        ASSERT_NE(g_block_ends.left_at, 0u);
        ++resumed;
        for (u32 r : {2u, 16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 29u, 30u})
            EXPECT_EQ(part.gpr[r], whole.gpr[r]) << "register " << r;
    }
    EXPECT_GT(resumed, 20u);
}

// The directive parser's roads the format table does not take: a '*' width
// above 90, a '.*' precision above 60 or of the most negative word (no
// precision), a '.' without digits, centre over left, and the ROM table's
// last row changed in place: a step number of 13 or more (the field writer
// with an empty text, no argument taken) and a second row for 'd' (the first
// one wins). Each format is also left at every block end of the engine's
// entry routine and resumed.
TEST_F(FormattedOutput, ParserRoadsAndTheirResumes) {
    constexpr u32 kRowB = 0xBFC1E4A8u;  // the last row, 'b' in base 2
    const u32 abc = kStrings;
    struct Road {
        const char* fmt;
        std::vector<u32> args;
        u32 row_char, row_step;  // the last row as the case sets it
        std::string want;
    };
    const std::string s89(89, ' '), z59(59, '0');
    const std::vector<Road> roads = {
        {"[%*d]", {200, 1}, 'b', 0, "[" + s89 + "1]"},
        {"[%.*s][%.*d][%.*x]", {0x80000000u, abc, (u32)-99, 6, 2, 0xA}, 'b', 0, "[abc][" + z59 + "6][0a]"},
        {"[%.s][%.d][%=-5d][%-=5d]", {abc, 0, 7, 8}, 'b', 0, "[][0][  7  ][  8  ]"},
        {"[%5b|%b|%d]", {3}, 'b', 13, "[     ||3]"},
        {"[%d][%b]", {4, 5}, 'd', 13, "[4][%b]"},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.fmt);
        auto run = [&](u32 k) {
            SetUp();
            str(0, "abc");
            u8* rom = memory_get_bios_rom_ptr();
            std::memcpy(rom + (kRowB & 0x7FFFFu), &r.row_char, 4);
            std::memcpy(rom + ((kRowB + 20) & 0x7FFFFu), &r.row_step, 4);
            g_block_ends = BlockEnds{};
            g_block_ends.leave_at = k;
            return format(r.fmt, r.args);
        };
        const Out whole = run(0);
        EXPECT_EQ(whole.text, r.want);
        EXPECT_EQ(whole.v0, (u32)r.want.size());
        const u32 resumed = expect_resumes(run, whole, kEngine, 0xBFC08C58u);  // the entry routine's own
        EXPECT_GT(resumed, 10u);
    }
}

// printf from a MIPS program through A(3Fh): the character writer B(3Dh)
// sends it to the DUART with TAB expanded and LF as a lone CR.
class Printf : public BiosMachine {
protected:
    std::vector<u8> sent() const {
        std::vector<u8> out;
        for (const ConsoleByte& b : g_expansion2)
            if (b.address == 0x1F802002u) out.push_back(b.value);
        return out;
    }
};

TEST_F(Printf, ThroughTheVectorToTheDuart) {
    const u32 F1 = 0x80150000u, F2 = 0x80150100u, F3 = 0x80158000u, S = 0x80150300u;
    poke_text(F1, "a b\tc\n");
    poke_text(F2, "%s=%d %x\n");
    poke_text(S, "n");
    std::string boot;
    for (int i = 0; i < 40; ++i) boot += "line " + std::to_string(i) + " of the boot text, padded out\n";
    poke_text(F3, boot);
    const auto r = run_driver({
        {kcall(0xC0, 0x12), 0, 0, 0, 0},  // console start-up, TTY flag 0
        {kcall(0xA0, 0x3F), F1, 0, 0, 0},
        {kcall(0xA0, 0x3F), F2, S, (u32)-5, 0xAB},
        {kcall(0xA0, 0x3F), F3, 0, 0, 0},
    });
    std::string want = "a b     c\r";  // ten bytes: TAB to column 8, LF as a lone CR
    want += "n=-5 ab\r";
    for (char c : boot) want += c == '\n' ? '\r' : c;
    const std::vector<u8> got = sent();
    EXPECT_EQ(std::string(got.begin(), got.end()), want);
    EXPECT_EQ(r[1].v0, 6u);
    EXPECT_EQ(r[2].v0, 8u);
    EXPECT_EQ(r[3].v0, (u32)boot.size()) << "the whole boot-length text";
    EXPECT_EQ(ram32(0x64F8), 0u) << "column back at 0";
}

// The file layer's messages go through the real print: opening an unknown
// device prints its name and the list of known devices on the console.
TEST_F(Printf, FileLayerMessagesReachTheConsole) {
    const u32 P = 0x80150000u;
    poke_text(P, "nope:x");
    const auto r = run_driver({
        {kcall(0xC0, 0x12), 0, 0, 0, 0},
        {kcall(0xB0, 0x32), P, 1, 0, 0},
    });
    EXPECT_EQ(r[1].v0, 0xFFFFFFFFu);
    const std::vector<u8> got = sent();
    const std::string text(got.begin(), got.end());
    EXPECT_EQ(text.rfind("no device nope", 0), 0u) << text;
    EXPECT_NE(text.find("\rknown devices:\r"), std::string::npos) << text;
    EXPECT_NE(text.find("tty serial console\r"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << "LF goes out as CR";
}

}  // namespace
}  // namespace bios_test
