// Guest TTY capture: line handling on stderr and the ring snapshot.
#include <gtest/gtest.h>

#include <string>

#include "runtime/diagnostics/tty.h"

namespace {

// The reset comes first, so neither a half-finished line nor ring content from an earlier case
// leaks in. The cast keeps a byte above 0x7F from reaching the call as a negative int where char
// is signed.
std::string feed(const std::string& s) {
    psx_guest_tty_reset();
    testing::internal::CaptureStderr();
    for (char c : s) psx_guest_tty_putchar((unsigned char)c);
    return testing::internal::GetCapturedStderr();
}

struct LineCase {
    const char* name;
    std::string input;
    std::string printed;
};

TEST(GuestTty, LineHandling) {
    // A line holds 256 characters. With "bc\n" after them, b prints the full line and opens the
    // next one, while a line feed or carriage return straight after them adds no empty line.
    const std::string a256(256, 'a');
    const LineCase cases[] = {
        {"plain line", "hello\n", "tty: hello\n"},
        {"carriage return dropped", "A\r\nB\n", "tty: A\ntty: B\n"},
        {"no line feed prints nothing", "partial", ""},
        {"empty line", "\n", "tty: \n"},
        {"257th character starts the next line", a256 + "bc\n", "tty: " + a256 + "\ntty: bc\n"},
        {"full line ended by its line feed", a256 + "\n", "tty: " + a256 + "\n"},
        {"full line then carriage return is dropped", a256 + "\rx\n", "tty: " + a256 + "\ntty: x\n"},
    };
    for (const LineCase& c : cases) EXPECT_EQ(feed(c.input), c.printed) << c.name;
}

TEST(GuestTty, RingKeepsEveryCharacter) {
    (void)feed("A\r\nB\n");
    char buf[16] = {};
    u64 total = 0;
    ASSERT_EQ(psx_guest_tty_snapshot(buf, sizeof buf, &total), 5u);
    EXPECT_EQ(total, 5u);
    EXPECT_EQ(std::string(buf, 5), "A\r\nB\n");
    // Fewer bytes than held: the newest ones, oldest first.
    ASSERT_EQ(psx_guest_tty_snapshot(buf, 2, nullptr), 2u);
    EXPECT_EQ(std::string(buf, 2), "B\n");
    // A null buffer copies nothing and still reports the number of characters held, here 5
    // although 100 were asked for.
    EXPECT_EQ(psx_guest_tty_snapshot(nullptr, 100, &total), 5u);
}

TEST(GuestTty, RingWrapsAt64K) {
    psx_guest_tty_reset();
    testing::internal::CaptureStderr();
    // Each character is the last digit of its index, so a single byte shows where the ring starts:
    // index 4464 gives '4' and index 69999 gives '9'.
    for (int i = 0; i < 70000; ++i) psx_guest_tty_putchar('0' + i % 10);
    (void)testing::internal::GetCapturedStderr();
    static char buf[100000];
    u64 total = 0;
    ASSERT_EQ(psx_guest_tty_snapshot(buf, sizeof buf, &total), 65536u);
    EXPECT_EQ(total, 70000u);
    // The oldest kept character is number 70000 - 65536 = 4464.
    EXPECT_EQ(buf[0], '0' + 4464 % 10);
    EXPECT_EQ(buf[65535], '0' + 69999 % 10);
    psx_guest_tty_reset();
    EXPECT_EQ(psx_guest_tty_snapshot(buf, sizeof buf, &total), 0u);
    EXPECT_EQ(total, 0u);
}

}  // namespace
