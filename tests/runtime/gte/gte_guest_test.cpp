// COP2 words whose function number is no GTE operation, issued by a
// cross-compiled guest program through the interpreter among real commands:
// they change no GTE register, execution goes on, and each number is reported
// once on standard error with the instruction's address.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "guest_machine.h"

namespace {

constexpr u32 kResults = 0x80190000u;

class GteGuest : public guest_machine::GuestMachine {
protected:
    u32 result(u32 i) const { return ram32(kResults + 4 * i); }
};

TEST_F(GteGuest, UnknownCommandsChangeNothingAndTheProgramFinishes) {
    ::testing::internal::CaptureStderr();
    const u32 v0 = run(GUEST_PROGRAM_GTE_COMMANDS_GUEST_EXE);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(v0, 0x600Du) << err;

    // RTPS before the unknown words.
    EXPECT_EQ(result(0), 0x008800A8u);
    EXPECT_EQ(result(1), 1000u);
    EXPECT_EQ(result(2), 0x900000u);
    EXPECT_EQ(result(3), 0x900u);
    // All 64 registers as they were.
    for (u32 r = 0; r < 64; ++r) EXPECT_EQ(result(68 + r), result(4 + r)) << (r < 32 ? "data " : "control ") << r % 32;
    // The real commands after them.
    EXPECT_EQ(result(132), 9u);
    EXPECT_EQ(result(133), 16u);
    EXPECT_EQ(result(134), 25u);
    EXPECT_EQ(result(135), 25u);
    EXPECT_EQ(result(136), 100u);           // NCLIP of (0,0) (10,0) (0,10)
    EXPECT_EQ(result(137), 0x555u * 600u);  // AVSZ3: ZSF3 * (100 + 200 + 300)
    EXPECT_EQ(result(138), 0x555u * 600u >> 12);

    // One line per function number, though each was issued twice.
    const std::regex line(
        "GTE: unknown command 0x(4A000000|4A08003C) \\(function 0x(00|3C)\\) @ PC=0x801[0-9A-F]{5}\n");
    auto begin = std::sregex_iterator(err.begin(), err.end(), line);
    std::vector<std::string> seen;
    for (auto it = begin; it != std::sregex_iterator(); ++it) seen.push_back((*it)[2]);
    EXPECT_EQ(seen, (std::vector<std::string>{"00", "3C"})) << err;
}

}  // namespace
