// The debug console writers and the debug printf, called from a MIPS program
// by address; what reaches the console register 0x1F802080 is read back from
// the expansion-2 recorder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios/bios_machine.h"

namespace bios_test {
namespace {

class DebugConsole : public BiosMachine {};

constexpr u32 kPrintf = 0xBFC091ECu;
constexpr u32 F = 0x801A0000u;  // the format
constexpr u32 S = 0x801A0100u;  // a string argument

TEST_F(DebugConsole, PrintfConversions) {
    struct Row {
        const char* format;
        std::vector<u32> args;  // a1, a2, a3, then the caller's stack words
        std::string out;
    };
    const Row rows[] = {
        {"hello", {}, "hello"},
        {"%d|%i|%u", {5, (u32)-42, 0xFFFFFFFFu}, "5|-42|4294967295"},
        {"%d", {0x80000000u}, "-2147483648"},
        {"%d", {(u32)-1}, "-1"},
        {"%x %x", {0, 0x12345}, "0 12345"},
        {"%p", {0}, "0x00000000"},
        {"%p", {0xDEADBEEFu}, "0xdeadbeef"},
        {"%c", {0x141}, "A"},
        {"[%5s]", {S}, "[   ab]"},
        {"[%1s]", {S}, "[ab]"},
        {"[%3s]", {0}, "[   ]"},
        {"[%s]", {0}, "[]"},
        {"%08d%3x%%%0%", {7, 0x1F}, "71f%%"},
        {"a%-b", {}, "abad format conversion -\nb"},
        {"ab%", {}, "ab%"},
        {"ab%12", {}, "ab%"},
        {"%d %d %d %d %d", {1, 2, 3, 4, 5}, "1 2 3 4 5"},
        {"%s=%d", {S, 10}, "ab=10"},
        {"[%12s][%3s]%x|%i|%u%", {S, 0, 0, 0x7FFFFFFF, 1234567890}, "[          ab][   ]0|2147483647|1234567890%"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        reset();
        poke_text(F, r.format);
        poke_text(S, "ab");
        std::vector<u32> a = r.args;
        a.resize(7, 0);
        run_driver({{kPrintf, F, a[0], a[1], a[2]}}, {a[3], a[4], a[5], a[6]});
        EXPECT_EQ(console_text(), r.out);
    }
}

TEST_F(DebugConsole, NullFormatPrintsNothing) {
    run_driver({{kPrintf, 0, 1, 2, 3}});
    EXPECT_TRUE(g_expansion2.empty());
}

TEST_F(DebugConsole, TheWriters) {
    poke_text(F, "abc");
    poke_text(S, "");
    const std::vector<Result> r = run_driver({
        {0xBFC08338u, F, 0, 0, 0},       // the string writer
        {0xBFC08338u, S, 0, 0, 0},       // an empty string
        {0xBFC09198u, F + 1, 2, 0, 0},   // two bytes
        {0xBFC09198u, F, 0, 0, 0},       // none
        {0xBFC08360u, 0x158, 0, 0, 0},   // one byte: the low 8 bits
        {0xBFC091E0u, F + 2, 0, 0, 0},   // the byte at an address
    });
    EXPECT_EQ(console_text(), "abcbcXc");
    EXPECT_EQ(r[0].v0, 0u);
    EXPECT_EQ(r[4].v0, 0x1F800000u);
    for (const ConsoleByte& b : g_expansion2) EXPECT_EQ(b.address, 0x1F802080u);
}

}  // namespace
}  // namespace bios_test
