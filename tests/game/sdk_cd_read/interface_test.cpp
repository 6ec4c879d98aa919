// The CD interface's position conversion, control entry, setters and
// wrappers, and the command issue routines, with their neighbours played.
#include "sdk_cd/cd_fixture.h"

namespace game_test {
namespace {

// Guest entry points. Tests start one with `run` or replace it with `play`, so a routine that
// moves in the guest code has to be changed here as well.
constexpr u32 kToBcd = 0x80031C08u, kControl = 0x80031D18u, kSetDebug = 0x80031D88u, kReadyWait = 0x80031DA8u,
              kSetSync = 0x80031DC8u, kSetReady = 0x80031DE8u, kIssue = 0x80031E08u, kIssueNoWait = 0x80031F44u,
              kIssueComplete = 0x80032078u, kAttenCall = 0x800321C8u, kSetDma3 = 0x80032308u,
              kPauseEnd = 0x80032338u, kGetStatus = 0x80032CD8u, kGetMode = 0x80032CE8u, kGetPos = 0x80032CF8u,
              kClearCall = 0x80032D08u, kXferCall = 0x80032E38u;
// The first two words belong to the read's control record at 0x80079BC0: offset 0x24 is the
// pending pause and 0x28 the saved sync callback. `kRec` is unrelated to it here, a scratch buffer
// in guest RAM.
constexpr u32 kPausePending = 0x80079BE4u, kSavedSync = 0x80079BE8u, kRec = 0x80100000u;

class Interface : public CdLib {};

TEST_F(Interface, SectorToBcd) {
    struct Case {
        s32 sector;
        u8 m, s, f;
    };
    // The conversion adds 150 sectors, then splits by 75 and 60. For 12345: 12495 is 166 seconds
    // and 45 frames, and 166 seconds is 2:46, so 02:46:45. The last valid sector is 449849. One
    // more gives 100 minutes, whose tens digit 10 lands in the high nibble as A0, with no wrap to
    // 00.
    const Case cases[] = {{0, 0x00, 0x02, 0x00},      {16, 0x00, 0x02, 0x16},     {74, 0x00, 0x02, 0x74},
                          {75, 0x00, 0x03, 0x00},     {4500, 0x01, 0x02, 0x00},   {12345, 0x02, 0x46, 0x45},
                          {449849, 0x99, 0x59, 0x74}, {449850, 0xA0, 0x00, 0x00}, {-150, 0x00, 0x00, 0x00}};
    setup_cd();
    for (const Case& c : cases) {
        // The EE bytes show that all three fields are written even when a field is zero. The 5A in
        // the fourth byte has to survive, since callers may keep something else behind the
        // position.
        poke_bytes(kRec, {0xEE, 0xEE, 0xEE, 0x5A});
        EXPECT_EQ(run(kToBcd, {(u32)c.sector, kRec}), kRec);
        EXPECT_EQ(bytes_at(kRec, 4), (std::vector<u8>{c.m, c.s, c.f, 0x5A})) << c.sector;
    }
}

// Every valid position from 00:02:00 on converts to its sector and back.
TEST_F(Interface, RoundTripWithBcdToSector) {
    setup_cd();
    // Counts mismatches over 449850 positions. `++bad < 5` is reached on a mismatch alone and lets
    // four messages through, so a broken conversion doesn't flood the log while the final check
    // still fails.
    u32 bad = 0;
    // Minute 0 starts at second 2 because 00:02:00 is sector 0; the positions before it would give
    // negative sectors.
    for (u32 m = 0; m < 100; ++m)
        for (u32 s = (m == 0 ? 2 : 0); s < 60; ++s)
            for (u32 f = 0; f < 75; ++f) {
                // Packs two decimal digits into a byte: 59 becomes 5 << 4 | 9, which is 0x59.
                const auto bcd = [](u32 x) { return (u8)((x / 10) << 4 | (x % 10)); };
                poke_bytes(kRec, {bcd(m), bcd(s), bcd(f), 0});
                const u32 sector = run(0x8002EE08u, {kRec});
                // Wipes the input position, so that a conversion that writes nothing can't pass by
                // leaving the old bytes in place.
                poke_bytes(kRec, {0, 0, 0, 0});
                run(kToBcd, {sector, kRec});
                if (bytes_at(kRec, 3) != std::vector<u8>{bcd(m), bcd(s), bcd(f)} && ++bad < 5)
                    ADD_FAILURE() << m << ":" << s << ":" << f;
            }
    EXPECT_EQ(bad, 0u);
}

TEST_F(Interface, SettersReturnThePreviousValue) {
    // Each row pairs a setter with the guest word it has to change. The setup runs again per row,
    // so one setter's effect can't hide another's.
    for (const auto& [setter, word] : {std::pair{kSetDebug, kDebug}, {kSetSync, kSyncCb}, {kSetReady, kReadyCb}}) {
        setup_cd();
        poke32(word, 0x11);
        EXPECT_EQ(run(setter, {0x8002ED74u}), 0x11u);
        EXPECT_EQ(ram32(word), 0x8002ED74u);
        // The second call hands back what the first one returned, as a caller does that borrows
        // the callback for a while. It depends on the setter returning the old word unaltered.
        EXPECT_EQ(run(setter, {0x11}), 0x8002ED74u);
        EXPECT_EQ(ram32(word), 0x11u) << "put back exactly";
    }
}

TEST_F(Interface, ControlModes) {
    struct Case {
        u32 mode, start;
        const char* calls;
        u32 v0;
    };
    // Mode 1 goes on to the second call only if the start succeeds; a start of -1 gives 0 and ends
    // there. Mode 2 makes its one call and no start, and mode 3 acts like mode 0.
    const Case cases[] = {
        {0, 0, "317d8 ", 1},          {0, (u32)-1, "317d8 ", 0},        {1, 0, "317d8 3169c ", 1},
        {1, (u32)-1, "317d8 ", 0},    {2, 0, "3178c ", 1},              {3, 0, "317d8 ", 1},
    };
    for (const Case& c : cases) {
        setup_cd();
        play(kStart, [&](GameMachine&) { ctx.gpr[2] = c.start; });
        play(kVolume, [&](GameMachine&) { ctx.gpr[2] = 0; });
        // The odd answer 0x55 shows that mode 2's result is a constant 1 and not what the played
        // routine returned.
        play(kReset, [&](GameMachine&) { ctx.gpr[2] = 0x55; });
        EXPECT_EQ(run(kControl, {c.mode}), c.v0) << c.mode;
        EXPECT_EQ(callees(), c.calls) << c.mode;
    }
}

TEST_F(Interface, SmallWrappers) {
    setup_cd();
    // The attenuation call: the write, then 1.
    poke_bytes(kRec, {0x80, 0, 0x80, 0});
    EXPECT_EQ(run(kAttenCall, {kRec}), 1u);
    // Each item is register=value. Writes to register 0 choose the bank: the first two record
    // bytes go out under bank 2, the other two under bank 3, and the 20 to register 3 comes last.
    // The order matters because the same register number means something else in another bank.
    EXPECT_EQ(writes_text(cd_writes()), "0=2 2=80 3=0 0=3 1=80 2=0 3=20 ");
    // DMA channel 3: the start-up library's channel setter with (3, routine).
    play(0x80029308u, [&](GameMachine&) { ctx.gpr[2] = 0x8002F928u; });
    EXPECT_EQ(run(kSetDma3, {0}), 0x8002F928u);
    EXPECT_EQ(calls.back().a[0], 3u);
    EXPECT_EQ(calls.back().a[1], 0u);
    // The ready wait entry forwards a0, a1 and v0.
    play(kDataWait, [&](GameMachine&) { ctx.gpr[2] = ctx.gpr[4] + ctx.gpr[5]; });
    // The played routine answers with the sum of its arguments, so 1 + 0x80100010 = 0x80100011
    // comes out only if both arguments and the result pass through unchanged.
    EXPECT_EQ(run(kReadyWait, {1, 0x80100010u}), 0x80100011u);
    // Getters and the two call wrappers.
    poke32(kStatus, 0x1234);
    poke_bytes(kLastMode, {0xA0});
    // The status word holds 0x1234 and the getter gives 0x34: it reads the low byte alone.
    EXPECT_EQ(run(kGetStatus), 0x34u);
    EXPECT_EQ(run(kGetMode), 0xA0u);
    // This getter returns the address of the stored position, not its bytes, so a caller sees
    // later updates through the same pointer.
    EXPECT_EQ(run(kGetPos), 0x80079830u);
    EXPECT_EQ(run(kGetPos), 0x80079830u);
    play(kClear, [&](GameMachine&) { ctx.gpr[2] = 0x1325; });
    EXPECT_EQ(run(kClearCall), 0x1325u);
    play(kXferWait, [&](GameMachine&) { ctx.gpr[2] = ctx.gpr[4] + 1; });
    EXPECT_EQ(run(kXferCall, {7}), 8u);
}

TEST_F(Interface, PauseEndCallback) {
    // Zero is tried too, as having had no callback is a state that must also be put back.
    for (u32 saved : {0u, 0x8002ED74u}) {
        setup_cd();
        poke32(kSyncCb, kPauseEnd);
        poke32(kSavedSync, saved);
        poke32(kPausePending, 1);
        // The result is the callback that was replaced, here the routine itself, because it was
        // installed as the sync callback before the run.
        EXPECT_EQ(run(kPauseEnd, {2, kSyncRes}), kPauseEnd);
        EXPECT_EQ(ram32(kSyncCb), saved);
        EXPECT_EQ(ram32(kPausePending), 0u);
    }
}

// The command issue routines with the hub played: what the drive is sent,
// the callback word seen at each hub call, the result.
class Issue : public CdLib {
protected:
    // The four hub arguments from a0 to a3, plus the sync callback word as it stood at that
    // moment; checking it after the run would miss a callback that was suspended and restored in
    // between.
    struct HubCall {
        u32 cmd, params, result, nowait, sync_cb;
    };
    std::vector<HubCall> hub;
    std::function<u32(u32)> answer;  // the hub's result for a command
    // The played hub looks up `answer` at each call, so a test may replace it, but only after this
    // setup, which resets it to 0 (accepted). The callback word is made nonzero so that its
    // suspension can be seen.
    void setup_issue() {
        setup_cd();
        hub.clear();
        answer = [](u32) { return 0u; };
        play(kHub, [this](GameMachine&) {
            hub.push_back({ctx.gpr[4], ctx.gpr[5], ctx.gpr[6], ctx.gpr[7], ram32(kSyncCb)});
            ctx.gpr[2] = answer(ctx.gpr[4]);
        });
        poke32(kSyncCb, 0x8002ED74u);
    }
    std::string sent() const {
        std::string s;
        char b[8];
        for (const HubCall& h : hub) {
            std::snprintf(b, sizeof b, "%x ", h.cmd);
            s += b;
        }
        return s;
    }
};

TEST_F(Issue, Cases) {
    struct Case {
        const char* what;
        u32 entry, cmd;
        bool params, lid;
        u32 fail;  // command that fails: 0 none
        const char* sent;
        u32 v0;
    };
    // Up to four attempts are made, and each repeats the whole sequence: with 09h failing under an
    // open lid, the status query is sent again before every retry. If the position is refused,
    // that attempt ends before the command itself.
    const Case cases[] = {
        {"plain", kIssue, 0x09, false, false, 0, "9 ", 1},
        {"01h without a status query", kIssue, 0x01, false, true, 0, "1 ", 1},
        {"lid: a status query first", kIssue, 0x09, false, true, 0, "1 9 ", 1},
        {"position first for a marked command", kIssue, 0x06, true, false, 0, "2 6 ", 1},
        {"no parameters: no position", kIssue, 0x06, false, false, 0, "6 ", 1},
        {"unmarked command with parameters", kIssue, 0x0E, true, false, 0, "e ", 1},
        {"lid and a failing command: four each", kIssue, 0x09, false, true, 0x09, "1 9 1 9 1 9 1 9 ", 0},
        {"failing position: command never sent", kIssue, 0x1B, true, false, 0x02, "2 2 2 2 ", 0},
        {"no wait: written", kIssueNoWait, 0x06, true, false, 0, "2 6 ", 1},
        {"no wait, refused", kIssueNoWait, 0x09, false, false, 0x09, "9 9 9 9 ", 0},
    };
    for (const Case& c : cases) {
        setup_issue();
        // The two status values differ in bit 0x10, which is what brings in the status query.
        poke32(kStatus, c.lid ? 0x12 : 0x02);
        poke_bytes(kRec, {0x00, 0x02, 0x00, 0x00});
        // A `fail` of 0 matches nothing, since no row sends command 0.
        answer = [&](u32 cmd) { return cmd == c.fail ? (u32)-1 : 0u; };
        // Bit 0x100 is set on purpose: the hub has to receive the low byte of the command alone.
        EXPECT_EQ(run(c.entry, {0x100 | c.cmd, c.params ? kRec : 0, 0x80100020u}), c.v0) << c.what;
        EXPECT_EQ(sent(), c.sent) << c.what;
        EXPECT_EQ(ram32(kSyncCb), 0x8002ED74u) << c.what << ": callback back";
        for (const HubCall& h : hub) {
            const bool own = h.cmd == c.cmd;
            // The preparatory commands run with the callback word at 0, so their completion
            // doesn't reach the caller's routine. The caller's own command sees the callback
            // again.
            EXPECT_EQ(h.sync_cb, own ? 0x8002ED74u : 0u) << c.what << ": callback during " << h.cmd;
            EXPECT_EQ(h.nowait, own && c.entry == kIssueNoWait ? 1u : 0u) << c.what;
            // The caller's result buffer goes to the position command and to the command itself.
            // The status query before a command gets 0, and the entry without a wait passes 0
            // throughout.
            EXPECT_EQ(h.result, c.entry == kIssueNoWait || (!own && h.cmd == 1) ? 0u : 0x80100020u) << c.what;
        }
    }
}

TEST_F(Issue, CompletionIsWaitedFor) {
    struct Case {
        const char* what;
        u8 sync;  // what the command leaves in the sync state
        u32 v0;
    };
    for (const Case c : {Case{"no completion follows: 2 at once", 2, 1}, Case{"error", 5, 0}}) {
        setup_issue();
        poke32(kStatus, 0x02);
        // The completion is in place before the hub returns, so the wait that follows ends at its
        // first look.
        answer = [&](u32) {
            poke_bytes(kSync, {c.sync});
            poke_bytes(kSyncRes, {0x02, 0x11});
            return 0u;
        };
        EXPECT_EQ(run(kIssueComplete, {0x13, 0, 0x80100020u}), c.v0) << c.what;
        EXPECT_EQ(bytes_text(0x80100020u, 2), "0211") << c.what;
        // After an error the state is 2 again and not 5, so a later command doesn't find the old
        // error.
        EXPECT_EQ(ram8(kSync), 2u);
    }
    setup_issue();
    answer = [](u32) { return (u32)-1; };
    EXPECT_EQ(run(kIssueComplete, {0x13, 0, 0}), 0u);
    EXPECT_EQ(sent(), "13 13 13 13 ") << "a refused command is tried four times";
}

TEST_F(Issue, EveryBlockEnd) {
    for (u32 entry : {kIssue, kIssueNoWait, kIssueComplete}) {
        every_block_end(
            "command issue",
            [&] {
                setup_issue();
                poke32(kStatus, 0x12);
                poke_bytes(kSync, {2});
                u32 n = 0;
                // `n` is captured by value and starts at 0 in every setup, so each re-entered run
                // meets the same three refusals followed by acceptance.
                answer = [n](u32) mutable { return ++n <= 3 ? (u32)-1 : 0u; };
            },
            [&] { run(entry, {0x06, kRec, 0}); },
            [&] { return std::to_string(v0()) + " " + sent() + std::to_string(ram32(kSyncCb)); });
    }
    every_block_end(
        "control entry",
        [&] {
            setup_cd();
            play(kStart, [&](GameMachine&) { ctx.gpr[2] = 0; });
            play(kVolume, [&](GameMachine&) { ctx.gpr[2] = 0; });
        },
        [&] { run(kControl, {1}); }, [&] { return std::to_string(v0()) + callees(); });
    every_block_end(
        "pause end",
        [&] {
            setup_cd();
            poke32(kSavedSync, 0x8002ED74u);
            poke32(kPausePending, 1);
        },
        [&] { run(kPauseEnd); },
        [&] { return std::to_string(v0()) + " " + std::to_string(ram32(kSyncCb)) + std::to_string(ram32(kPausePending)); });
    for (u32 entry : {kReadyWait, kAttenCall, kSetDma3, kClearCall, kXferCall}) {
        every_block_end(
            "wrapper",
            [&] {
                setup_cd();
                // All callees are played for every entry, which lets one list serve the five
                // wrappers; `callees()` still tells which one was reached.
                for (u32 callee : {kDataWait, 0x80031540u, 0x80029308u, kClear, kXferWait})
                    play(callee, [&](GameMachine&) { ctx.gpr[2] = 0x99; });
            },
            [&] { run(entry, {1, 2}); }, [&] { return std::to_string(v0()) + callees(); });
    }
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// The transfer that is only started, left at every block end: the
// data-waiting bit shows after two reads of the index/status register.
TEST_F(Interface, StartedTransferEveryBlockEnd) {
    for (u32 entry : {0x80032D28u}) {
        every_block_end(
            "transfer",
            [&] {
                setup_cd();
                g_mmio.answers[kReg0] = {0, 0, 0x40};
            },
            [&] { run(entry, {0x80100000u, 4}); },
            [&] {
                std::string s = std::to_string(v0());
                // The register writes are part of the compared text, so a resumed run that
                // repeats, drops or reorders one differs even when its result is the same.
                for (const IoWrite& w : g_mmio.writes) s += " " + std::to_string(w.address) + "=" + std::to_string(w.value);
                return s;
            });
    }
}

}  // namespace
}  // namespace game_test
