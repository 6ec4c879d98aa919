// The configuration text's key parser over a table of texts, and the string
// routines it and the boot use: the white-space test, the bounded compare,
// string copy and string append.
#include <gtest/gtest.h>

#include <string>

#include "boot_machine.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

// kText is an offset into RAM, so it can index g_psx_ram directly; the key and the destination are
// guest addresses. No row of the table expects the value of kSentinel, so finding it unchanged
// means that nothing was stored.
constexpr u32 kText = 0x8598, kKey = 0x80160000u, kDest = 0x80161000u, kSentinel = 0xDEADBEEFu;

class SystemCnf : public BootMachine {
protected:
    struct Parsed {
        bool stored;
        u32 value;
        bool printed;
    };
    // Each call starts from a reset machine, so no row depends on the one before. The junk byte
    // 'F' is itself a hexadecimal digit: a parser running past the terminator would change the
    // value. after_end goes right behind the terminator.
    Parsed parse(const std::string& text, const std::string& key, const std::string& after_end = "") {
        reset();
        for (u32 a = kText; a < kText + 0x800; ++a) g_psx_ram[a] = 'F';  // hexadecimal junk behind the text
        poke_text(kText, text);
        if (!after_end.empty()) poke_text(kText + (u32)text.size() + 1, after_end);
        poke_text(kKey, key);
        poke32(kDest, kSentinel);
        g_block_ends = BlockEnds{};
        const u32 v0 = direct(0xBFC06AE4u, kDest, kKey);
        const bool printed = visited_in_order({0xBFC04F64u});
        // The result register is checked only for a parse that never enters the routine at
        // 0xBFC04F64; after a print, v0 is left unchecked.
        if (!printed) {
            EXPECT_EQ(v0, 0u);
        }
        return {ram32(kDest) != kSentinel, ram32(kDest), printed};
    }
};

TEST_F(SystemCnf, KeyParserTable) {
    struct Case {
        const char* text;
        bool stored;
        u32 value;
    };
    // Digits shift in four bits at a time, so of the nine in 987654321 the leading 9 falls out and
    // 0x87654321 remains. Line ends count as white space after the equals sign, which is why the
    // empty EVENT line takes ABC from the next one. A digit run must end at white space or the
    // terminator: 10x stores nothing, not 0x10.
    const Case cases[] = {
        {"EVENT = 1F\r\n", true, 0x1F},
        {"EVENT=1F", true, 0x1F},
        {"EVENT = 0x10\r\n", false, 0},
        {"EVENT = 10 words after the value\r\n", true, 0x10},
        {"EVENT = 10x\r\n", false, 0},
        {"EVENT = 987654321\r\n", true, 0x87654321u},
        {"EVENT = ", true, 0},
        {"EVENT =\r\nABC = 5\r\n", true, 0xABC},
        {"EVENT 5\r\n", false, 0},
        {" EVENT = 5\r\n", false, 0},
        {"EVENTX = 5\r\nEVENT = 5\r\n", false, 0},
        {"event = 5\r\n", false, 0},
        {"EVENT = 1\r\nEVENT = 2\r\n", true, 1},
        {"EVENT = aBc\r\n", true, 0xABC},
        {"EVENT\t=\t7\t\r\n", true, 7},
        {"TCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n", true, 0x10},
        {"BOOT = cdrom:\\EVENT.EXE;1\rEVENT = 22\n", true, 0x22},
        {"EVENT = \xC1\r\n", false, 0},
        {"EVENT = 5\xC1\r\n", false, 0},
        {"EVENT   ", true, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        const Parsed p = parse(c.text, "EVENT");
        EXPECT_EQ(p.stored, c.stored);
        if (c.stored) {
            EXPECT_EQ(p.value, c.value);
        }
        EXPECT_EQ(p.printed, c.stored);
    }
    // Nothing past the terminator is read: a key with white space up to the
    // end stores 0, not the digits that follow the terminator.
    const Parsed p = parse("EVENT  ", "EVENT", "= 5");
    // Reading on past the terminator would find "= 5" and store 5. The stored flag tells a written
    // 0 from an untouched destination.
    EXPECT_TRUE(p.stored);
    EXPECT_EQ(p.value, 0u);
    // The other keys of the image.
    EXPECT_EQ(parse("TCB = 4\r\nSTACK = 801FFF00\r\n", "STACK").value, 0x801FFF00u);
    EXPECT_EQ(parse("TCB = 4\r\nSTACK = 801FFF00\r\n", "TCB").value, 4u);
}

TEST_F(SystemCnf, WhiteSpaceTestAndBoundedCompare) {
    for (u32 c = 0; c < 256; ++c) {
        // Byte 0x85 arrives as 0xFFFFFF85, so the upper half of the loop passes negative numbers,
        // none of which may count as white space.
        const u32 arg = (u32)(s32)(s8)c;  // characters arrive sign-extended
        const bool space = c == 0x20 || (c >= 9 && c <= 13);
        EXPECT_EQ(direct(0xBFC0699Cu, arg, 0x55), space ? 1u : 0u) << c;
        EXPECT_EQ(ctx.gpr[5], 0x55u) << "a1 kept";
    }
    poke_text(0x80160000u, "AB");
    poke_text(0x80160010u, "AC");
    // The result is the difference of the first unequal bytes: 'B' - 'C' = -1.
    EXPECT_EQ(direct(0xBFC069B8u, 0x80160000u, 0x80160010u, 4), (u32)-1);
    EXPECT_EQ(ctx.gpr[4], 0x80160000u);
    EXPECT_EQ(ctx.gpr[5], 0x80160010u);
    EXPECT_EQ(ctx.gpr[6], 4u);
    EXPECT_EQ(direct(0xBFC069B8u, 0x80160000u, 0x80160010u, 0), 0u);
    EXPECT_EQ(direct(0xBFC069B8u, 0x80160000u, 0x80160010u, 1), 0u);
    poke_text(0x80160010u, "AB");
    EXPECT_EQ(direct(0xBFC069B8u, 0x80160000u, 0x80160010u, 9), 0u) << "both end together";
    poke_text(0x80160010u, "A\xC0");
    // 'B' is 66 and 0xC0 as a signed byte is -64, giving 130; unsigned bytes would give 66 - 192 =
    // -126.
    EXPECT_EQ(direct(0xBFC069B8u, 0x80160000u, 0x80160010u, 2), (u32)('B' - (s8)'\xC0')) << "signed bytes";
}

TEST_F(SystemCnf, StringCopyAndAppendKeepV1) {
    poke_text(0x80160000u, "cdrom:\\");
    poke_text(0x80160020u, "SYSTEM.CNF;1");
    // The fill makes a stray write visible; the mask turns the guest address into a RAM offset.
    for (u32 a = 0x80160040u; a < 0x80160080u; ++a) g_psx_ram[a & 0x1FFFFF] = 0x77;
    ctx.gpr[3] = 0xBFC10000u;
    EXPECT_EQ(direct(0xBFC06A8Cu, 0x80160040u, 0x80160000u), 0u);
    EXPECT_EQ(guest_text(0x80160040u), "cdrom:\\");
    EXPECT_EQ(direct(0xBFC06AA8u, 0x80160040u, 0x80160020u), 0u);
    EXPECT_EQ(guest_text(0x80160040u), "cdrom:\\SYSTEM.CNF;1");
    // The joined text has 7 + 12 = 19 characters, so its terminator is at offset 19 and offset 20
    // is the first byte that must keep the fill.
    EXPECT_EQ(ram8(0x80160040u + 20), 0x77) << "nothing past the terminator";
    EXPECT_EQ(ctx.gpr[3], 0xBFC10000u);
    // Appending an empty text keeps the destination.
    poke_text(0x80160020u, "");
    direct(0xBFC06AA8u, 0x80160040u, 0x80160020u);
    EXPECT_EQ(guest_text(0x80160040u), "cdrom:\\SYSTEM.CNF;1");
}

}  // namespace
}  // namespace bios_test
