// The exit trace written when the guest loop returns, and the shutdown of a
// headless run.
#include <gtest/gtest.h>

#include <regex>

#include "host/startup/startup.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "startup_test_util.h"

using namespace startup_test;

namespace {

// Checks the text that write_exit_trace leaves for a hand-made CPU state and trace ring, and that
// the shutdown runs without a window. trace_with_sequence fills the global ring, has the trace
// written into a work folder and gives its text back; the tests then compare that text or pick
// records out of it with regular expressions. Target, frame and stack value each follow from the
// record's own sequence number or address, so a record or word in the wrong place shows as a
// mismatch.
u32 stack_word(u32 address) { return address ^ 0xA5A5A5A5u; }

std::string trace_with_sequence(u64 seq, const fs::path& folder) {
    g_fntrace_seq = seq;
    // Plants up to 200 records, more than the 128 the tail is expected to hold, so the cut-off
    // seen is the writer's own. For 300 the loop runs from 100 to 299; the condition keeps the
    // unsigned subtraction from wrapping below 200.
    for (u64 s = seq > 200 ? seq - 200 : 0; s < seq; ++s)
        g_fntrace_ring[s % PSX_FNTRACE_SIZE] = {(u32)s, 0x80010000u + (u32)s * 4, 1, 2, 3, 0, 0, 0, 4};
    CPUState ctx{};
    ctx.pc = 0x80012345u;
    ctx.gpr[31] = 0x80011111u;
    ctx.gpr[29] = 0x801FFF03u;  // not word-aligned: the stack window starts at ...FF00 - 64
    ctx.read32 = stack_word;
    const fs::path p = folder / ("trace_" + std::to_string(seq) + ".json");
    write_exit_trace(&ctx, p.c_str());
    g_fntrace_seq = 0;
    return read_text(p);
}

// Returns the sequence numbers in file order and checks each record's other fields on the way:
// record 5 must carry frame 5 and target 0x80010014.
std::vector<u64> tail_sequence(const std::string& t) {
    std::vector<u64> out;
    std::regex r("\\{\"seq\":(\\d+),\"frame\":(\\d+),\"target\":\"0x([0-9A-F]{8})\"");
    for (std::sregex_iterator it(t.begin(), t.end(), r), end; it != end; ++it) {
        out.push_back(std::stoull((*it)[1]));
        EXPECT_EQ(std::stoull((*it)[2]), out.back());
        EXPECT_EQ(std::stoul((*it)[3], nullptr, 16), 0x80010000u + 4 * out.back());
    }
    return out;
}

TEST(ExitTrace, EmptyRingWritesAnEmptyTail) {
    const fs::path folder = work_folder("exit_trace_empty");
    const std::string t = trace_with_sequence(0, folder);
    // Cut at 120 characters, both sides end just before the tail's closing bracket; the next check
    // covers that bracket and what follows.
    EXPECT_EQ(t.substr(0, 120),
              std::string("{\n  \"final_pc\": \"0x80012345\",\n  \"final_ra\": \"0x80011111\",\n  \"final_sp\": "
                          "\"0x801FFF03\",\n  \"fntrace_seq\": 0,\n  \"tail\": [\n  ],\n")
                  .substr(0, 120));
    EXPECT_NE(t.find("\"tail\": [\n  ],\n  \"stack\": [\n"), std::string::npos) << t;
    EXPECT_EQ(t.substr(t.size() - 6), "  ]\n}\n");
}

TEST(ExitTrace, TailHoldsTheLastRecordsOldestFirst) {
    const fs::path folder = work_folder("exit_trace_tail");
    struct Case {
        u64 seq;
        u64 first, count;
    };
    // Below, at and above the tail's length: with 300 records the oldest one kept is 300 - 128 =
    // 172.
    for (const Case& c : {Case{5, 0, 5}, Case{128, 0, 128}, Case{300, 172, 128}}) {
        const std::string t = trace_with_sequence(c.seq, folder);
        const std::vector<u64> tail = tail_sequence(t);
        ASSERT_EQ(tail.size(), c.count) << c.seq;
        for (u64 i = 0; i < c.count; ++i) EXPECT_EQ(tail[i], c.first + i);
        // Every record but the last ends with a comma.
        EXPECT_NE(t.find("\"a1\":\"0x00000003\"}\n  ],"), std::string::npos);
    }
}

TEST(ExitTrace, StackHasFortyWordsAroundTheAlignedStackPointer) {
    const fs::path folder = work_folder("exit_trace_stack");
    const std::string t = trace_with_sequence(1, folder);
    std::regex r("\\{\"addr\":\"0x([0-9A-F]{8})\",\"val\":\"0x([0-9A-F]{8})\"\\}(,?)\n");
    std::vector<u32> addrs;
    std::vector<std::string> commas;
    for (std::sregex_iterator it(t.begin(), t.end(), r), end; it != end; ++it) {
        addrs.push_back((u32)std::stoul((*it)[1], nullptr, 16));
        EXPECT_EQ((u32)std::stoul((*it)[2], nullptr, 16), stack_word(addrs.back()));
        commas.push_back((*it)[3]);
    }
    ASSERT_EQ(addrs.size(), 40u);
    // 16 words below the aligned pointer and 24 from it upwards: (64 + 92) / 4 + 1 = 40.
    EXPECT_EQ(addrs.front(), 0x801FFF00u - 64);
    EXPECT_EQ(addrs.back(), 0x801FFF00u + 92);
    EXPECT_EQ(commas.back(), "");
    EXPECT_EQ(commas.front(), ",");
}

TEST(ExitTrace, UnwritablePathIsSkipped) {
    CPUState ctx{};
    write_exit_trace(&ctx, "/nonexistent-folder/trace.json");
    EXPECT_FALSE(fs::exists("/nonexistent-folder/trace.json"));
}

TEST(Shutdown, HeadlessRunReleasesNothingThatWasNeverCreated) {
    // No window, renderer, audio device or controller exists.
    shutdown_runtime();
    teardown_game_session_keep_lobby();
    EXPECT_FALSE(g_gl_active);
    EXPECT_FALSE(s_netplay_gl_present);
}

}  // namespace
