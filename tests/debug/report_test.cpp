// The last-run report's text: escapes, peeks and members, built in process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "debug/crash/crash_report.h"
#include "debug/commands/trace_hooks.h"
#include "json_value.h"
#include "runtime/memory/memory.h"
#include "trace/overlay_port.h"

using debug_test::Json;
using debug_test::parse_json;

// The overlay runtime's degraded-compile text, as the test sets it, in the
// overlay port's entry (the overlay runtime fills it in the whole machine).
const char* g_test_degraded = nullptr;
namespace {
// Reads the pointer at each call, so a test changes the text by assigning `g_test_degraded`
// without touching the port again.
const char* test_degraded() { return g_test_degraded; }
// The comma expression fills the port during static initialisation, before a test runs; the bool
// exists only to carry it.
[[maybe_unused]] const bool s_degraded_filled = (g_overlay_port.autocompile_degraded_reason = test_degraded, true);
}  // namespace

namespace {

// Reused by each call of `build`, which copies the text out before it returns.
std::vector<char> g_report(kCrashReportBytes);

// A report that does not parse is a non-fatal failure: the caller still gets a value, and `raw` is
// set before the parse so the text can be looked at.
Json build(const char* reason, std::string* raw = nullptr) {
    const size_t n = crash_report_build(g_report.data(), g_report.size(), reason, nullptr, true);
    const std::string text(g_report.data(), n);
    if (raw) *raw = text;
    Json j;
    std::string error;
    EXPECT_TRUE(parse_json(text, &j, &error)) << error << "\n" << text.substr(0, 2000);
    return j;
}

// Gives each test zeroed RAM and no CPU. The mask works because the size is a power of two:
// 0x200000 - 1 = 0x1FFFFF.
struct RamFixture : ::testing::Test {
    void SetUp() override {
        g_psx_ram_size = 2u << 20;
        g_psx_ram_mask = g_psx_ram_size - 1;
        std::memset(g_psx_ram, 0, g_psx_ram_size);
        debug_server_set_cpu(nullptr);
        g_test_degraded = nullptr;
    }
    // A test's `CPUState` is a local of its body, so the pointer must not outlive it.
    void TearDown() override { debug_server_set_cpu(nullptr); }
};

// In the reason, control characters are dropped and each byte of a broken UTF-8 sequence becomes
// one question mark, so the two bytes of a cut dash give two. A reason with nothing left reads the
// same as a null one.
TEST_F(RamFixture, ReasonAndAutocompileEscapes) {
    struct Case {
        const char* reason;
        const char* expected;
    } cases[] = {
        {"quote \" backslash \\ break\nend", "quote \" backslash \\ breakend"},
        {"tab\there", "tabhere"},
        {"", "(unknown)"},
        {"\n\x01", "(unknown)"},
        {nullptr, "(unknown)"},
        {"bad \xFF byte \xE2\x80", "bad ? byte ??"},
        {"dash \xE2\x80\x94 kept", "dash \xE2\x80\x94 kept"},
    };
    for (const Case& c : cases) {
        std::string raw;
        const Json j = build(c.reason, &raw);
        EXPECT_EQ(j["reason"].text, c.expected) << (c.reason ? c.reason : "(null)");
    }
    // The escapes as written.
    std::string raw;
    build("a\"b\\c\nd", &raw);
    EXPECT_NE(raw.find("\"reason\": \"a\\\"b\\\\cd\",\n"), std::string::npos);

    // 500 bytes of two-byte characters: cut on a character boundary, at most 383 bytes.
    std::string long_reason;
    for (int i = 0; i < 250; ++i) long_reason += "\xC3\xA9";
    const Json j = build(long_reason.c_str());
    // The limit of 383 is odd and each character takes two bytes, so a cut on a boundary leaves an
    // even size: 382 fits, 383 would split a character.
    EXPECT_LE(j["reason"].text.size(), 383u);
    EXPECT_GE(j["reason"].text.size(), 380u);
    EXPECT_EQ(j["reason"].text.size() % 2, 0u);

    g_test_degraded = "tcc missing\nretry later \"x\"";
    const Json a = build("r");
    EXPECT_EQ(a["autocompile_degraded"].number, 1);
    // Here the line break turns into a space, while the reason above loses it.
    EXPECT_EQ(a["autocompile_degraded_reason"].text, "tcc missing retry later \"x\"");
    g_test_degraded = nullptr;
    EXPECT_EQ(build("r")["autocompile_degraded"].number, 0);
}

// The head is checked from the front and the tail from the back, so members between them may
// change without breaking the order checks.
TEST_F(RamFixture, MembersInOrderWithoutCpu) {
    const Json j = build("r");
    const char* order[] = {"reason", "exit_origin", "autocompile_degraded", "autocompile_degraded_reason", "build",
                           "timestamp", "frame", "dispatch_depth", "last_func_addr", "last_store_pc",
                           "interp_unsupported", "cpu", "ram_peeks", "overlay_loader", "recursion_func", "recent_fn"};
    for (size_t i = 0; i < sizeof order / sizeof order[0]; ++i) EXPECT_EQ(j.keys.at(i), order[i]);
    const char* tail[] = {"native_stack", "dispatch_tail", "unknown_dispatch_tail", "segment_misses", "dirty_block_tail"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(j.keys.at(j.keys.size() - 5 + i), tail[i]);
    EXPECT_TRUE(j.has("ce_profile"));
    EXPECT_FALSE(j.has("seh"));
    EXPECT_EQ(j["exit_origin"].text, "unknown");
    EXPECT_EQ(j["cpu"].kind, Json::Null);
    EXPECT_EQ(j["ram_peeks"]["ra"]["addr"].text, "0x00000000");
    EXPECT_EQ(j["ram_peeks"]["ra"]["len"].number, 64);
    EXPECT_EQ(j["ram_peeks"]["s0"]["addr"].text, "0x00000000");
    EXPECT_EQ(j["ram_peeks"]["jal_target"]["len"].number, 0);
    EXPECT_EQ(j["ram_peeks"]["scratchpad"]["len"].number, 1024);
    EXPECT_EQ(j["timestamp"].text.size(), 20u);
    EXPECT_EQ(j["timestamp"].text.back(), 'Z');
    EXPECT_EQ(j["dispatch_tail"]["count"].number, 0);
    // The walk of this thread's own stack finds return addresses of this program.
    EXPECT_GT(j["native_stack"]["total_frames"].number, 0);
    EXPECT_EQ(j["native_stack"]["histogram"].size() > 0, true);
}

// The peeks start a little before the address in the register, so the report shows what lies
// around it.
TEST_F(RamFixture, PeeksFollowTheRegisters) {
    CPUState cpu{};
    cpu.pc = 0x80010000;
    cpu.gpr[4] = 0xDEADBEEF;
    // ra after a JAL at 0x80001000 (target 0x80002000): the word two before ra.
    const uint32_t jal = (3u << 26) | ((0x80002000u & 0x0FFFFFFFu) >> 2);
    // The opcode 3 sits in the top six bits and the target is stored as a word index: 0x2000 >> 2
    // = 0x800, which gives 0x0C000800.
    std::memcpy(&g_psx_ram[0x1000], &jal, 4);
    g_psx_ram[0x2000] = 0xAB;
    cpu.gpr[31] = 0x80001008;
    cpu.gpr[16] = 0x1F800400;  // s0: 16 before the scratchpad's end after the rounding
    cpu.cop0[12] = 0x401;
    debug_server_set_cpu(&cpu);
    Json j = build("r");
    EXPECT_EQ(j["cpu"]["pc"].text, "0x80010000");
    EXPECT_EQ(j["cpu"]["gpr"][4].text, "0xDEADBEEF");
    EXPECT_EQ(j["cpu"]["iec"].number, 1);
    EXPECT_EQ(j["cpu"]["im2"].number, 1);
    // 0x80001008 - 0x20 = 0x80000FE8.
    EXPECT_EQ(j["ram_peeks"]["ra"]["addr"].text, "0x80000FE8");
    EXPECT_EQ(j["ram_peeks"]["jal_target"]["addr"].text, "0x80002000");
    EXPECT_EQ(j["ram_peeks"]["jal_target"]["hex"].text.substr(0, 2), "ab");
    EXPECT_EQ(j["ram_peeks"]["s0"]["addr"].text, "0x1F8003F0");
    // From 0x1F8003F0 only 16 bytes remain before the scratchpad ends at 0x1F800400, so the peek
    // is shortened.
    EXPECT_EQ(j["ram_peeks"]["s0"]["len"].number, 16);

    struct Case {
        uint32_t ra;
        // The first two rows keep a valid JAL in RAM, so only the low ra can rule it out. In the
        // last row the jump has index 0 and ra lies in the lowest segment, so the target is
        // address 0.
        uint32_t word;
    } none[] = {{4, jal}, {7, jal}, {0x80001008, 0x00000000u}, {0x00001008, (2u << 26)}};  // low ra, no jump, target 0
    for (const Case& c : none) {
        std::memcpy(&g_psx_ram[0x1000], &c.word, 4);
        cpu.gpr[31] = c.ra;
        j = build("r");
        EXPECT_EQ(j["ram_peeks"]["jal_target"]["addr"].text, "0x00000000") << c.ra;
        EXPECT_EQ(j["ram_peeks"]["jal_target"]["len"].number, 0);
        EXPECT_EQ(j["ram_peeks"]["jal_target"]["hex"].text, "");
    }
    // A register below its offset is not moved: ra 8 reads from 8.
    cpu.gpr[31] = 8;
    EXPECT_EQ(build("r")["ram_peeks"]["ra"]["addr"].text, "0x00000008");
}

// 700 bytes cannot hold the report. The length returned stays below the buffer size because the
// terminating null needs a place, and the text ends after a complete line.
TEST_F(RamFixture, SmallBufferDropsWholeMembers) {
    std::vector<char> small(700);
    const size_t n = crash_report_build(small.data(), small.size(), "r", nullptr, false);
    EXPECT_LT(n, small.size());
    EXPECT_EQ(small[n], '\0');
    const std::string text(small.data(), n);
    // Every line kept is whole.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("\"reason\": \"r\",\n"), std::string::npos);
}

}  // namespace
