// The completion wait, the data wait and the transfer wait: states taken,
// time-outs by the deadline and by the pass limit, the in-dispatcher service.
#include "sdk_cd/cd_fixture.h"

namespace game_test {
namespace {

class Waits : public CdLib {};

constexpr u32 kBuf = 0x80100000u;

TEST_F(Waits, CompletionWaitTakesErrorOnceThenComplete) {
    setup_cd();
    poke_bytes(kSync, {5});
    poke_bytes(kSyncRes, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(run(kCmdWait, {0, kBuf}), 5u);
    EXPECT_EQ(bytes_text(kBuf, 8), "0102030405060708");
    EXPECT_EQ(ram8(kSync), 2u);
    poke_bytes(kBuf, std::vector<u8>(8, 0));
    EXPECT_EQ(run(kCmdWait, {0, kBuf}), 2u);
    EXPECT_EQ(bytes_text(kBuf, 8), "0102030405060708");
    EXPECT_EQ(ram32(kLabel), 0x8007B6ACu);
    EXPECT_EQ(ram32(kDeadline), 100u + 960u);
    // One look: state 0 or 3 gives 0 at once; a zero pointer copies nothing.
    for (u8 s : {0, 3}) {
        poke_bytes(kSync, {s});
        EXPECT_EQ(run(kCmdWait, {1, kBuf}), 0u);
        EXPECT_EQ(ram8(kSync), s);
    }
    poke_bytes(kSync, {2});
    EXPECT_EQ(run(kCmdWait, {1, 0}), 2u);
}

TEST_F(Waits, DataWaitReturnsDataEndTwice) {
    setup_cd();
    poke_bytes(kReady, {4, 4});
    poke_bytes(kEndRes, {0xE1, 0xE2, 0, 0, 0, 0, 0, 0});
    poke_bytes(kReadyRes, {0xD1, 0xD2, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(run(kDataWait, {1, kBuf}), 4u);
    EXPECT_EQ(bytes_text(kBuf, 2), "e1e2");
    EXPECT_EQ(ram8(kEnd), 0u);
    EXPECT_EQ(run(kDataWait, {1, kBuf}), 4u);
    EXPECT_EQ(bytes_text(kBuf, 2), "d1d2");
    EXPECT_EQ(ram8(kReady), 0u);
    EXPECT_EQ(run(kDataWait, {1, kBuf}), 0u);
    EXPECT_EQ(ram32(kLabel), 0x8007B6B4u);
    poke_bytes(kReady, {5});
    EXPECT_EQ(run(kDataWait, {0, 0}), 5u) << "an error is taken as any state";
    EXPECT_EQ(ram8(kReady), 0u);
}

// Time-outs: the deadline with an advancing count, the pass limit with a
// frozen one; banner, details with the wait's label, the interrupt clear.
TEST_F(Waits, TimeOuts) {
    struct Case {
        const char* what;
        u32 entry, label;
        u32 step;
    };
    const Case cases[] = {
        {"completion, deadline", kCmdWait, 0x8007B6ACu, 1},
        {"data, deadline", kDataWait, 0x8007B6B4u, 1},
        {"transfer, deadline", kXferWait, 0x8007B730u, 1},
        {"completion, frozen count", kCmdWait, 0x8007B6ACu, 0},
        {"transfer, frozen count", kXferWait, 0x8007B730u, 0},
    };
    for (const Case& c : cases) {
        setup_cd();
        vblank_step = c.step;
        poke_bytes(kSync, {0, 0});
        poke_bytes(kLastCmd, {0x06});
        poke32(0x80079B10u, kBuf + 0x100);  // channel 3's control: busy
        poke32(kBuf + 0x100, 0x01000000u);
        poke_bytes(kBuf, std::vector<u8>(8, 0x77));
        EXPECT_EQ(run(c.entry, {0, kBuf}), 0xFFFFFFFFu) << c.what;
        const auto puts = calls_to(kPuts), pf = calls_to(kPrintf);
        ASSERT_EQ(puts.size(), 1u) << c.what;
        EXPECT_EQ(puts[0].a[0], 0x8007B624u);
        ASSERT_EQ(pf.size(), 1u) << c.what;
        EXPECT_EQ(pf[0].a[0], 0x8007B634u);
        EXPECT_EQ(pf[0].a[1], c.label) << c.what;
        EXPECT_EQ(text_at(pf[0].a[2]), "ReadN") << c.what;
        EXPECT_EQ(text_at(pf[0].a[3]), "NoIntr") << c.what;
        EXPECT_EQ(text_at(pf[0].stack[0]), "NoIntr") << c.what;
        EXPECT_EQ(bytes_text(kSync, 3), "020000") << c.what << ": the interrupt clear ran";
        EXPECT_EQ(bytes_text(kBuf, 8), "7777777777777777") << c.what;
        if (c.step) {
            EXPECT_EQ(vblank, 100u + 962u) << c.what << ": the count passed the deadline by one";
        } else {
            EXPECT_EQ(ram32(kPasses), 0x3C0002u) << c.what;
        }
    }
}

// The completion wait's second diagnostics piece (0x80030CF0) entered through
// its own row, as a hand-over from interpreted words gives it with a1-a3 set:
// it still stores the ready state's name at sp+16 and loads the format before
// the details line, then resets and leaves with -1.
TEST_F(Waits, TimeOutDetailsEnteredAtTheirSecondPiece) {
    const auto time_out = [&] {
        setup_cd();
        poke_bytes(kSync, {0, 0});
        poke_bytes(kLastCmd, {0x06});
        poke32(kLabel, 0x8007B6ACu);
    };
    time_out();
    vblank_step = 1;
    ASSERT_EQ(run(kCmdWait, {0, kBuf}), 0xFFFFFFFFu);
    const GuestCall whole = calls_to(kPrintf).at(0);
    time_out();
    EXPECT_EQ(run(0x80030CF0u, {0, whole.a[1], whole.a[2], whole.a[3]}), 0xFFFFFFFFu);
    const auto pf = calls_to(kPrintf);
    ASSERT_EQ(pf.size(), 1u);
    EXPECT_EQ(pf[0].a[0], 0x8007B634u);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(pf[0].a[i], whole.a[i]) << "a" << i;
    EXPECT_EQ(text_at(pf[0].stack[0]), "NoIntr");
    EXPECT_EQ(bytes_text(kSync, 3), "020000") << "the interrupt clear ran";
}

TEST_F(Waits, TransferWait) {
    setup_cd();
    poke32(0x80079B10u, kBuf + 0x100);
    poke32(kBuf + 0x100, 0x01000000u);
    EXPECT_EQ(run(kXferWait, {1}), 1u) << "running, one look";
    EXPECT_TRUE(calls_to(kPuts).empty());
    poke32(kBuf + 0x100, 0x00000200u);
    EXPECT_EQ(run(kXferWait, {1}), 0u);
    EXPECT_EQ(run(kXferWait, {0}), 0u);
    EXPECT_EQ(ram32(kLabel), 0x8007B730u);
    // The count equal to the deadline is no time-out: the transfer ends then.
    setup_cd();
    poke32(0x80079B10u, kBuf + 0x100);
    poke32(kBuf + 0x100, 0x01000000u);
    u32 n = 0;
    vsync_answer = [&] {
        ++n;
        if (n == 5) poke32(kBuf + 0x100, 0);
        return n == 1 ? 100u : 1060u;  // deadline 1060
    };
    EXPECT_EQ(run(kXferWait, {0}), 0u);
    EXPECT_TRUE(calls_to(kPuts).empty());
}

// Inside the interrupt dispatcher the waits run the switch and the callbacks
// themselves (ready first), and put the index back.
TEST_F(Waits, InDispatcherService) {
    for (u32 entry : {kCmdWait, kDataWait}) {
        setup_cd();
        dispatcher = 1;
        const u32 ready_cb = 0x80100200u, sync_cb = 0x80100300u;
        std::string order;
        play(ready_cb, [&](GameMachine&) { order += "R" + std::to_string(ctx.gpr[4]); });
        play(sync_cb, [&](GameMachine&) { order += "S" + std::to_string(ctx.gpr[4]); });
        poke32(kReadyCb, ready_cb);
        poke32(kSyncCb, sync_cb);
        poke_bytes(kLastCmd, {0x06});
        g_mmio.answers[kReg0] = {0x02, 0x20, 0x20, 0};  // index 2 first
        g_mmio.answers[kReg3] = {5, 5, 0};
        g_mmio.answers[kReg1] = {0x01, 0x04};
        EXPECT_EQ(run(entry, {0, 0}), 5u);
        EXPECT_EQ(order, "R5S5");
        const auto w = cd_writes();
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(w.back().address, kReg0);
        EXPECT_EQ(w.back().value, 2u) << "the saved index";
    }
}

TEST_F(Waits, EveryBlockEnd) {
    for (u32 entry : {kCmdWait, kDataWait}) {
        every_block_end(
            "wait in the dispatcher",
            [&] {
                setup_cd();
                dispatcher = 1;
                poke32(kReadyCb, 0x80100200u);
                play(0x80100200u, [](GameMachine&) {});
                poke_bytes(kLastCmd, {0x06});
                script_interrupt(4, {0x02, 0x09}, 1);
                poke_bytes(kSync, {3});
            },
            [&] { run(entry, {entry == kCmdWait ? 1u : 0u, kBuf}); },
            [&] { return std::to_string(v0()) + " " + bytes_text(kSync, 3) + " " + bytes_text(kBuf, 8); });
    }
    every_block_end(
        "transfer wait timing out",
        [&] {
            setup_cd();
            vblank_step = 300;
            poke32(0x80079B10u, kBuf + 0x100);
            poke32(kBuf + 0x100, 0x01000000u);
        },
        [&] { run(kXferWait, {0}); },
        [&] { return std::to_string(v0()) + " " + bytes_text(kSync, 3) + distinct_calls_text(calls); });
}

}  // namespace
}  // namespace game_test
