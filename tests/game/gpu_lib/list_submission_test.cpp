// Primitive-list submission on the harness: the trace routine, the sync,
// write_words and enqueue slots played and recorded; the backward clear's
// driver slot run translated on the real DMA channel 6. Tables in guest
// memory compared word by word; each case re-entered at every block end.
#include <algorithm>
#include <sstream>

#include "game_dispatch.h"
#include "harness/game_machine.h"

namespace game_test {
namespace {

// The four routines under test; the constants below them are the slots they call and the guest
// variables they use.
constexpr u32 kForward = 0x8002B048u, kBackward = 0x8002B110u, kDirect = 0x8002B1BCu, kSend = 0x8002B218u;
constexpr u32 kTrace = 0x80180000u, kSync = 0x8002CFECu, kWriteWords = 0x8002C8C4u, kEnqueue = 0x8002C9A0u;
constexpr u32 kSendList = 0x8002C904u, kVsync = 0x80029018u;
// kLevel is a single byte. The trace is reached through the pointer at kTraceRoutine, which
// start() sets to kTrace.
constexpr u32 kLevel = 0x800742A2u, kTraceRoutine = 0x8007429Cu, kTail = 0x80074360u;
constexpr u32 kBase = 0x80100000u, kPrim = 0x80100200u;

class ListSubmission : public GameMachine {
protected:
    // The write_words and enqueue slots answer 0x77 and 3, so v0 shows whose result a routine
    // passed on.
    void start(u32 level) {
        reset_game();
        play(kTrace, [](GameMachine&) {});
        play(kSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kWriteWords, [this](GameMachine&) { ctx.gpr[2] = 0x77u; });
        play(kEnqueue, [this](GameMachine&) { ctx.gpr[2] = 3; });
        play(kVsync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        poke32(kTraceRoutine, kTrace);
        poke_bytes(kLevel, {(u8)level});
        poke32(kTail, 0x5A5A5A5Au);
        // Entry i starts as 0x0B001000 + i. The non-zero top byte shows whether a clear zeroes the
        // word count, and the index shows which entries were left alone.
        for (u32 i = 0; i < 10; ++i) poke32(kBase + 4 * i, 0x0B000000u | (0x1000u + i));
        calls.clear();
    }
    std::vector<u32> table(u32 n) const {
        std::vector<u32> v;
        for (u32 i = 0; i < n; ++i) v.push_back(ram32(kBase + 4 * i));
        return v;
    }
    // every_block_end compares this text, so what a routine may change has to be in it: s0 and s1
    // as saved registers, sp for the frame, ten entries to catch writes past the count. Three
    // arguments of each call are kept; the fourth is checked in the send test.
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s1=" << ctx.gpr[16] << "," << ctx.gpr[17]
          << " tail=" << ram32(kTail) << " table=";
        for (u32 w : table(10)) s << w << ",";
        s << " calls=";
        for (const GuestCall& c : calls) s << c.callee << "(" << c.a[0] << "," << c.a[1] << "," << c.a[2] << "),";
        return s.str();
    }
};

TEST_F(ListSubmission, ForwardClear) {
    struct Case {
        const char* what;
        u32 level, n;
    };
    const Case cases[] = {
        {"count 1", 0, 1}, {"count 3, level 2: the trace first", 2, 3}, {"count 9, level 1", 1, 9}};
    for (const Case& c : cases) {
        auto setup = [&] { start(c.level); };
        auto go = [&] { run(kForward, {kBase, c.n}); };
        setup();
        go();
        std::vector<u32> want;
        // For a count of 3 the first two entries become 0x00100004 and 0x00100008, each pointing
        // one entry up, and the third leads to the tail.
        for (u32 i = 0; i + 1 < c.n; ++i) want.push_back((kBase + 4 * (i + 1)) & 0xFFFFFFu);  // word count 0
        want.push_back(0x00074360u);
        for (u32 i = c.n; i < 10; ++i) want.push_back(0x0B000000u | (0x1000u + i));
        EXPECT_EQ(table(10), want) << c.what;
        // The tail word is rewritten too: 4 in the top byte and a link to 0x0007434C, 20 bytes
        // below the tail itself.
        EXPECT_EQ(ram32(kTail), 0x0407434Cu) << c.what;
        EXPECT_EQ(v0(), kBase + 4 * (c.n - 1)) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        // The trace runs from level 2 upward; at 0 and 1 no slot at all may be called.
        if (c.level >= 2) {
            ASSERT_EQ(calls.size(), 1u) << c.what;
            EXPECT_EQ(calls[0].a[0], 0x8007B178u);
            EXPECT_EQ(calls[0].a[1], kBase);
            EXPECT_EQ(calls[0].a[2], c.n);
        } else {
            EXPECT_TRUE(calls.empty()) << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(ListSubmission, TraceComesBeforeAnyEntryIsWritten) {
    start(2);
    // 0 differs from the expected prefill, so the test also fails if the trace never runs.
    u32 first_word_at_trace = 0;
    play(kTrace, [&](GameMachine&) { first_word_at_trace = ram32(kBase); });
    run(kForward, {kBase, 2});
    EXPECT_EQ(first_word_at_trace, 0x0B001000u);
}

TEST_F(ListSubmission, CountZeroWritesNothing) {
    for (u32 routine : {kForward, kBackward}) {
        start(2);
        EXPECT_EQ(run(routine, {kBase, 0}), kBase) << std::hex << routine;
        EXPECT_EQ(table(1), std::vector<u32>{0x0B001000u});
        // The forward clear ends at base + 4 * (n - 1), which for a count of 0 would be the word
        // below the table.
        EXPECT_EQ(ram32(kBase - 4), 0u);
        EXPECT_EQ(ram32(kTail), 0x5A5A5A5Au);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
}

TEST_F(ListSubmission, BackwardClear) {
    for (u32 level : {0u, 2u}) {
        auto setup = [&] { start(level); };
        auto go = [&] { run(kBackward, {kBase, 4}); };
        setup();
        go();
        // The driver links each entry to the one below; the base leads to the tail.
        EXPECT_EQ(table(4), (std::vector<u32>{0x00074360u, kBase & 0xFFFFFFu, (kBase + 4) & 0xFFFFFFu,
                                              (kBase + 8) & 0xFFFFFFu}));
        // The word after the four entries keeps its prefill, so the DMA run did not start one
        // entry too high.
        EXPECT_EQ(ram32(kBase + 16), 0x0B001004u);
        EXPECT_EQ(ram32(kTail), 0x0407434Cu);
        EXPECT_EQ(v0(), kBase);
        // Counted by callee, because this routine runs its driver slot translated and other calls
        // may be logged as well.
        const auto traces = std::count_if(calls.begin(), calls.end(), [](const GuestCall& k) { return k.callee == kTrace; });
        EXPECT_EQ(traces, level >= 2 ? 1 : 0);
        every_block_end("backward", setup, go, [&] { return state(); });
    }
}

TEST_F(ListSubmission, DirectWriteAndListSend) {
    for (u32 count : {0u, 5u}) {
        auto setup = [&] {
            start(0);
            // The count sits in the top byte above a 24-bit link: 0x05123456 must give 5, with
            // nothing of 0x123456 in it.
            poke32(kPrim, count << 24 | 0x123456u);
        };
        auto go = [&] { run(kDirect, {kPrim}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0x77u);
        ASSERT_EQ(calls.size(), 2u) << "the sync runs also for 0 words";
        EXPECT_EQ(calls[0].callee, kSync);
        EXPECT_EQ(calls[0].a[0], 0u);
        EXPECT_EQ(calls[1].callee, kWriteWords);
        EXPECT_EQ(calls[1].a[0], kPrim + 4);
        EXPECT_EQ(calls[1].a[1], count);
        every_block_end("direct", setup, go, [&] { return state(); });
    }
    // 255 checks that the level byte is read unsigned; as a signed byte it would be -1 and the
    // trace would be skipped.
    for (u32 level : {1u, 255u}) {
        auto setup = [&] { start(level); };
        auto go = [&] { run(kSend, {kPrim}); };
        setup();
        go();
        EXPECT_EQ(v0(), 3u) << "the enqueue's result";
        ASSERT_EQ(calls.size(), level >= 2 ? 2u : 1u);
        if (level >= 2) {
            EXPECT_EQ(calls[0].a[0], 0x8007B1A8u);
        }
        const GuestCall& e = calls.back();
        EXPECT_EQ(e.callee, kEnqueue);
        // Enqueue gets the list-send routine as a callback address, then the primitive and two
        // zeros.
        EXPECT_EQ((std::vector<u32>{e.a[0], e.a[1], e.a[2], e.a[3]}), (std::vector<u32>{kSendList, kPrim, 0, 0}));
        every_block_end("send", setup, go, [&] { return state(); });
    }
}

TEST_F(ListSubmission, FrameReleaseEntryRaisesSpBeforeTheClear) {
    start(0);
    // This entry lies one instruction before kForward and is called directly, so the registers are
    // set by hand. sp starts 32 bytes low, as if a frame were still open.
    ctx.gpr[29] = 0x801FFF00u - 32;
    ctx.gpr[4] = kBase;
    ctx.gpr[5] = 2;
    ctx.gpr[31] = 0;
    ctx.pc = 0;
    ctx.gpr[16] = 0x5A5A0016u;
    // Zeroed first, so the value checked at the end can only come from this call.
    g_psx_last_fn_entry = 0;
    func_8002B044(&ctx);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    // With a count of 2 the last entry is base + 4, which proves that a0 and a1 reached the clear
    // unchanged.
    EXPECT_EQ(ctx.gpr[2], kBase + 4);
    EXPECT_EQ(ram32(kBase + 4), 0x00074360u);
    // The clear opened its frame 32 bytes below the raised sp: s0 was saved
    // at 0x801FFF00 - 32 + 16, and it started as a plain entry.
    EXPECT_EQ(ram32(0x801FFF00u - 32 + 16), 0x5A5A0016u);
    EXPECT_EQ(g_psx_last_fn_entry, 0x8002B048u);
}

}  // namespace
}  // namespace game_test
