// The CD audio player on the harness: the track table set-up, the play
// request, start, pause and stop, the report callback and the end latch, the
// volume stepper and the two waiting fades; drive commands, waits and the
// table-of-contents read played, the position conversions run translated.
#include <string>

#include "cd_audio_tex/audio_fixture.h"

namespace game_test {
namespace {

using CdAudio = AudioMachine;

// Each test stages the player's state words in guest RAM, plays the callees it wants to control as
// lambdas, calls one routine by address and checks the words, the order of events and the returned
// v0. fresh() has to come first in a case: it resets the machine and installs the clamping volume
// routine, which a later play() may replace. The block-end tests hand every_block_end a staging
// step, a call and a string that sums up the outcome. The position conversion runs translated in
// many of them, so the expected sectors come from real BCD table entries.
TEST_F(CdAudio, TableSetUp) {
    struct Case {
        const char* what;
        u32 n;                    // what the table-of-contents read returns
        std::vector<s32> entries;  // sectors it writes into entries 0, 1, ...
        std::vector<std::vector<u8>> want;
    };
    // Entries 1 to n - 1 move 74 sectors earlier, while entry 0 and the last one stay. Sector 225
    // becomes 151, which is 301 frames with the 150 of lead, or 00:04:01; sector 0 becomes -74,
    // which is 76 frames, or 00:01:01.
    const Case cases[] = {
        {"three tracks", 3, {9000, 225, 0, 4000},
         {position_of(9000), {0x00, 0x04, 0x01}, {0x00, 0x01, 0x01}, position_of(4000)}},
        {"one track: nothing moved", 1, {9000, 225}, {position_of(9000), position_of(225)}},
        {"failed read: count 0, nothing moved", 0, {9000, 225}, {position_of(9000), position_of(225)}},
    };
    for (const Case& c : cases) {
        fresh();
        // These words start at values other than the expected ones, so a reset that is left out
        // shows. The volume, the fade-in flag and the current track are set to prove that the
        // set-up leaves them alone.
        poke32(kPaused, 1);
        poke32(kStarts, 7);
        poke32(kRepeat, 0);
        poke16(kVolumeHalf, 55);
        poke32(kFadeIn, 1);
        poke32(kCurrent, 2);
        play(kTocRead, [&](GameMachine&) {
            EXPECT_EQ(ctx.gpr[4], kTrackTable) << c.what;
            for (u32 i = 0; i < c.entries.size(); ++i) entry_at(i, c.entries[i]);
            ctx.gpr[2] = c.n;
        });
        let_run(kToSector);
        EXPECT_EQ(call_at(kSetup, {1}), 1u) << c.what;
        EXPECT_EQ(ram32(kCount), c.n) << c.what;
        EXPECT_EQ(ram32(kCountCopy), c.n) << c.what;
        EXPECT_EQ(ram32(kBase), 1u) << c.what;
        EXPECT_EQ(ram32(kPaused), 0u) << c.what;
        EXPECT_EQ(ram32(kRepeat), 1u) << c.what;
        EXPECT_EQ(ram32(kStarts), 0u) << c.what;
        EXPECT_EQ(volume(), 55) << c.what << ": the volume kept";
        EXPECT_EQ(ram32(kFadeIn), 1u) << c.what;
        EXPECT_EQ(ram32(kCurrent), 2u) << c.what;
        for (u32 i = 0; i < c.want.size(); ++i) {
            std::vector<u8> w = c.want[i];
            // The fourth byte of a table entry is zero and has to stay so after the move.
            w.push_back(0);
            EXPECT_EQ(bytes_at(kTrackTable + 4 * i, 4), w) << c.what << ": entry " << i;
        }
        // One conversion per moved entry: 2 for three tracks. The test for n > 1 also keeps a
        // count of 0 from wrapping round in the unsigned subtraction.
        EXPECT_EQ(calls_to(kToSector).size(), c.n > 1 ? c.n - 1 : 0u) << c.what;
    }
    // The empty routine changes no register.
    fresh();
    // Each register gets its own value. The stack pointer and the return address are left out
    // because the call itself needs them, and gp is overwritten by call_at, hence the exception in
    // the check.
    for (u32 r = 1; r < 32; ++r)
        if (r != 29 && r != 31) ctx.gpr[r] = 0x1000 + r;
    call_at(kEmpty);
    for (u32 r = 1; r < 29; ++r) EXPECT_EQ(ctx.gpr[r], r == 28 ? kGp : 0x1000 + r) << r;
}

// An attempt is the mode command 0e followed by play 03, and a refusal of either one starts over
// at the mode. With the answers 1, 0, 1, 1 the first play is refused, so the pair goes out twice.
// When nothing is accepted the routine gives up after 21 attempts, and play is never sent.
TEST_F(CdAudio, StartAttempts) {
    struct Case {
        const char* what;
        std::vector<u32> answers;  // of the command issue, in order (0 after the list)
        std::string commands;
    };
    const Case cases[] = {
        {"first attempt", {1, 1}, "0e 03 "},
        {"play refused once: the mode again", {1, 0, 1, 1}, "0e 03 0e 03 "},
        {"mode refused once", {0, 1, 1}, "0e 0e 03 "},
        {"21 attempts fail", {}, [] {
             std::string s;
             for (int i = 0; i < 21; ++i) s += "0e ";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        fresh();
        poke32(kStartSec, 5050);
        // The count goes from 4 to 5 in each case, even after 21 failures: it counts calls of the
        // routine, not attempts.
        poke32(kStarts, 4);
        std::string commands;
        u32 n = 0;
        // The answers are used up in call order, whichever command asks; past the end of the list
        // each command is refused.
        play(kIssue, [&](GameMachine&) {
            char b[8];
            std::snprintf(b, sizeof b, "%02x ", ctx.gpr[4]);
            commands += b;
            if (ctx.gpr[4] == 0x0E) {
                EXPECT_EQ(ram8(ctx.gpr[5]), 0x05) << c.what;
            }
            if (ctx.gpr[4] == 0x03) {
                // Sector 5050 is 5200 frames, so the parameter bytes are 01 09 25 in BCD.
                EXPECT_EQ(bytes_at(ctx.gpr[5], 3), position_of(5050)) << c.what;
            }
            EXPECT_EQ(ctx.gpr[6], 0u) << c.what;
            ctx.gpr[2] = n < c.answers.size() ? c.answers[n] : 0;
            ++n;
        });
        EXPECT_EQ(call_at(kStartAt), 5u) << c.what;
        EXPECT_EQ(commands, c.commands) << c.what;
        EXPECT_EQ(ram32(kStarts), 5u) << c.what;
        // The play position is set to the start sector whether or not the drive accepted the
        // commands.
        EXPECT_EQ(sword(kPosition), 5050) << c.what;
    }
}

// Records volume, start and callback changes in one list, so that a test can check their order
// across different callees. The volume routine here replaces the clamping one and only notes the
// halfword it finds, which shows what the player stored before the call.
class PlayRequest : public AudioMachine {
protected:
    std::vector<u32> ready_sets;
    std::vector<std::string> events;
    void prepare() {
        fresh();
        ready_sets.clear();
        events.clear();
        // With base 1, track t starts at entry t and ends before entry t + 1. Track 2 therefore
        // runs from 5000 + 50 to 9000 - 150, that is 5050 to 8850.
        poke32(kBase, 1);
        entry_at(0, 20000);
        entry_at(1, 1000);
        entry_at(2, 5000);
        entry_at(3, 9000);
        let_run(kToSector);
        play(kApplyVolume, [this](GameMachine&) {
            events.push_back("volume " + std::to_string(volume()));
            applied.push_back(volume());
            ctx.gpr[2] = 1;
        });
        play(kStartAt, [this](GameMachine&) {
            events.push_back("start " + std::to_string(sword(kStartSec)));
            ctx.gpr[2] = 1;
        });
        play(kSetReady, [this](GameMachine&) {
            events.push_back("ready " + std::to_string(ctx.gpr[4]));
            // The previous callback is returned before the new one is stored, which the stop test
            // below relies on in its own copy of this routine.
            ctx.gpr[2] = ram32(kReadyCbWord);
            poke32(kReadyCbWord, ctx.gpr[4]);
        });
    }
};

TEST_F(PlayRequest, StartsFromTheTableOrTheResumePosition) {
    struct Case {
        const char* what;
        u32 paused, current, track;
        s32 start, end;
    };
    // The resume position is used only if the player is paused and the track asked for is the
    // current one. The end sector comes from the table in both cases, so a resumed track 2 still
    // ends at 8850.
    const Case cases[] = {
        {"track 2 from its start + 50", 0, 1, 2, 5050, 8850},
        {"paused on track 2: resumed", 1, 2, 2, 7777, 8850},
        {"paused on track 1, track 2 asked: its start", 1, 1, 2, 5050, 8850},
        {"track 1", 0, 0, 1, 1050, 4850},
    };
    for (const Case& c : cases) {
        prepare();
        poke32(kPaused, c.paused);
        poke32(kCurrent, c.current);
        poke32(kResume, 7777);
        poke16(kVolumeHalf, 100);
        poke32(kFadeOut, 1);
        poke32(kStarts, 9);
        // Some other callback is installed beforehand, so finding the report callback afterwards
        // proves that it was replaced.
        poke32(kReadyCbWord, 0x8002ED9Cu);
        EXPECT_EQ(call_at(kPlay, {c.track}), 0u) << c.what;
        // The volume is silenced before the drive starts, and the old callback is taken off before
        // the report callback goes in. A change of this order fails the comparison even when the
        // final state is right.
        const std::vector<std::string> want = {"volume 0", "start " + std::to_string(c.start), "ready 0",
                                               "ready " + std::to_string(kReportCb)};
        EXPECT_EQ(events, want) << c.what;
        EXPECT_EQ(ram32(kFadeIn), 1u) << c.what;
        EXPECT_EQ(ram32(kPlaying), 1u) << c.what;
        EXPECT_EQ(ram32(kFadeOut), 0u) << c.what;
        EXPECT_EQ(ram32(kPaused), 0u) << c.what;
        EXPECT_EQ(ram32(kCurrent), c.track) << c.what;
        EXPECT_EQ(sword(kStartSec), c.start) << c.what;
        EXPECT_EQ(sword(kEndSec), c.end) << c.what;
        EXPECT_EQ(sword(kPosition), c.start) << c.what;
        // The start routine is played and does not count here, so the zero is the request's own
        // reset of the 9 staged above.
        EXPECT_EQ(ram32(kStarts), 0u) << c.what;
        EXPECT_EQ(volume(), 0) << c.what;
        EXPECT_EQ(ram32(kReadyCbWord), kReportCb) << c.what;
    }
    // The last track of a zero-filled table ends at -300.
    prepare();
    // Entry 4 closes track 3. Position 00:00:00 is sector -150, and the 150 taken off for the end
    // make it -300.
    poke_bytes(kTrackTable + 16, {0, 0, 0, 0});
    call_at(kPlay, {3});
    EXPECT_EQ(sword(kEndSec), -300);
}

TEST_F(PlayRequest, EveryBlockEnd) {
    // Paused on the track that is asked for, so the call takes the resume path, from 6000.
    every_block_end(
        "play request", [&] { prepare(); poke32(kPaused, 1); poke32(kCurrent, 2); poke32(kResume, 6000); },
        [&] { call_at(kPlay, {2}); },
        [&] {
            std::string s;
            for (const std::string& e : events) s += e + ";";
            for (u32 a : {kStartSec, kEndSec, kPosition, kCurrent, kPaused, kFadeIn, kPlaying, kReadyCbWord})
                s += std::to_string(ram32(a)) + ",";
            // s0 and the stack pointer belong to the caller, so they are part of the compared
            // outcome.
            return s + std::to_string(ctx.gpr[16]) + "," + std::to_string(ctx.gpr[29]);
        });
}

// Both routines repeat their command until the drive takes it, at most 100 times, and finish their
// bookkeeping even if it never does. Pause keeps the report callback and the playing flag; stop
// drops both.
TEST_F(CdAudio, PauseAndStop) {
    struct Case {
        const char* what;
        u32 routine;
        std::vector<u32> answers;
        u32 issued;
    };
    const Case cases[] = {
        {"pause taken at once", kPause, {1}, 1},
        {"pause taken at the third call", kPause, {0, 0, 1}, 3},
        {"pause never taken: 100 calls", kPause, {}, 100},
        {"stop taken at the second call", kStop, {0, 1}, 2},
        {"stop never taken: 100 calls", kStop, {}, 100},
    };
    for (const Case& c : cases) {
        fresh();
        std::vector<std::string> events;
        poke32(kPosition, 4321);
        poke32(kPlaying, 1);
        poke32(kCurrent, 2);
        poke32(kFadeIn, 1);
        poke16(kVolumeHalf, 80);
        poke32(kReadyCbWord, kReportCb);
        u32 n = 0;
        // Notes the volume at the time of the call, which places the silencing ahead of the first
        // stop command in the list.
        play(kApplyVolume, [&](GameMachine&) { events.push_back("volume " + std::to_string(volume())); });
        play(kIssue, [&](GameMachine&) {
            events.push_back("cmd " + std::to_string(ctx.gpr[4]));
            // Neither command passes a parameter or a result buffer: a1 and a2 are both zero.
            EXPECT_EQ(ctx.gpr[5], 0u);
            EXPECT_EQ(ctx.gpr[6], 0u);
            ctx.gpr[2] = n < c.answers.size() ? c.answers[n] : 0;
            ++n;
        });
        play(kSetReady, [&](GameMachine&) {
            events.push_back("ready " + std::to_string(ctx.gpr[4]));
            ctx.gpr[2] = ram32(kReadyCbWord);
            poke32(kReadyCbWord, ctx.gpr[4]);
        });
        const u32 v0 = call_at(c.routine);
        EXPECT_EQ(n, c.issued) << c.what;
        if (c.routine == kPause) {
            EXPECT_EQ(v0, 1u) << c.what;
            EXPECT_EQ(ram32(kPaused), 1u) << c.what;
            // The resume position is a copy of the play position, taken even when all 100 commands
            // were refused.
            EXPECT_EQ(ram32(kResume), 4321u) << c.what;
            EXPECT_EQ(ram32(kPlaying), 1u) << c.what;
            EXPECT_EQ(events.front(), "cmd 9") << c.what;
            EXPECT_EQ(ram32(kReadyCbWord), kReportCb) << c.what;
        } else {
            // The stop ends by removing the callback, and what that call returns is left in v0.
            EXPECT_EQ(v0, kReportCb) << c.what << ": the callback that was installed";
            // An assert, because the fixed indices below would read past a shorter list.
            ASSERT_GE(events.size(), 3u);
            EXPECT_EQ(events[0], "volume 0") << c.what << ": silenced before the stop";
            EXPECT_EQ(events[1], "cmd 8") << c.what;
            EXPECT_EQ(events.back(), "ready 0") << c.what;
            EXPECT_EQ(ram32(kPlaying), 0u) << c.what;
            EXPECT_EQ(ram32(kPaused), 0u) << c.what;
            EXPECT_EQ(ram32(kFadeIn), 1u) << c.what << ": the fade flags kept";
            EXPECT_EQ(ram32(kCurrent), 2u) << c.what;
        }
    }
}

TEST_F(CdAudio, ReportCallbackWindow) {
    struct Case {
        const char* what;
        u32 state;
        u8 minute, second;  // result bytes 3 and 4
        s32 position;       // the stored position before
        u32 repeat;
        s32 position_after;
        const char* action;  // "", "start" or "pause"
    };
    // The window runs from start - 300 to the end sector, both included: 700 to 2000 here. A
    // second byte with its top bit set is a track-time report and leaves the position alone, so
    // those cases test the stored value. Otherwise the position is computed first and then tested:
    // BCD 30 gives 30 x 75 - 150 = 2100, which is past the end.
    const Case cases[] = {
        {"at the end sector: playing on", 1, 0, 0x80, 2000, 1, 2000, ""},
        {"one past the end: started again", 1, 0, 0x80, 2001, 1, 2001, "start"},
        {"at start - 300: playing on", 1, 0, 0x80, 700, 1, 700, ""},
        {"one below start - 300: started again", 1, 0, 0x80, 699, 1, 699, "start"},
        {"past the end, repeat off: paused", 1, 0, 0x80, 2001, 0, 2001, "pause"},
        {"absolute report inside: the position from it", 1, 0x00, 0x20, 0, 1, 1350, ""},
        {"absolute report past the end", 1, 0x00, 0x30, 1500, 1, 2100, "start"},
        {"track-time report: position unchanged", 1, 0x00, 0xB0, 1500, 1, 1500, ""},
        {"low byte of the state counts", 0x101, 0x00, 0x20, 0, 1, 1350, ""},
        {"data end ignored", 4, 0x00, 0x30, 1500, 1, 1500, ""},
        {"error ignored", 5, 0x00, 0x30, 5000, 1, 5000, ""},
    };
    constexpr u32 kResult = 0x80100000u;
    for (const Case& c : cases) {
        fresh();
        poke32(kStartSec, 1000);
        poke32(kEndSec, 2000);
        poke32(kRepeat, c.repeat);
        poke32(kPosition, (u32)c.position);
        // The frame byte 0x40 does not count: second 20 gives 1350 and not 1390, so positions from
        // reports fall on whole seconds.
        poke_bytes(kResult, {0x22, 0x01, 0x80, c.minute, c.second, 0x40, 0, 0});
        std::string action;
        // Appending instead of assigning makes a second call visible, as "startstart".
        play(kStartAt, [&](GameMachine&) { action += "start"; });
        play(kPause, [&](GameMachine&) { action += "pause"; });
        let_run(kToSector);
        call_at(kReportCb, {c.state, kResult});
        EXPECT_EQ(sword(kPosition), c.position_after) << c.what;
        EXPECT_EQ(action, c.action) << c.what;
    }
}

TEST_F(CdAudio, EndLatch) {
    // Only the low byte of the state is looked at, so 0x103 sets the latch just as 3 does.
    for (const auto& [a0, latch] : std::vector<std::pair<u32, u32>>{{3, 1}, {0x103, 1}, {2, 0}, {4, 0}}) {
        fresh();
        EXPECT_EQ(call_at(kLatchSet, {a0}), 0u) << a0;
        EXPECT_EQ(ram32(kLatch), latch) << a0;
    }
    // The latched end, entered through its first word (the latch loaded into
    // v0 by the interpreter).
    struct Case {
        const char* what;
        u32 latch, repeat;
        const char* action;
    };
    for (const Case& c : {Case{"latch 0: nothing", 0, 1, ""}, Case{"repeat: the play request", 1, 1, "play 2"},
                          Case{"no repeat: paused", 1, 0, "pause"}}) {
        fresh();
        poke32(kLatch, c.latch);
        poke32(kRepeat, c.repeat);
        poke32(kCurrent, 2);
        std::string action;
        // 0x77 is a marker: finding it in v0 at the end shows that the result of the play request
        // is passed through.
        play(kPlay, [&](GameMachine&) { action = "play " + std::to_string(ctx.gpr[4]); ctx.gpr[2] = 0x77; });
        play(kPause, [&](GameMachine&) { action = "pause"; ctx.gpr[2] = 1; });
        const u32 v0 = call_at(kLatchedWord);
        EXPECT_EQ(action, std::string(c.action)) << c.what;
        // The latch is used up by whichever action is taken, so one end of track leads to one
        // action.
        EXPECT_EQ(ram32(kLatch), 0u) << c.what;
        EXPECT_EQ(v0, c.latch == 0 ? 0u : c.repeat ? 0x77u : 1u) << c.what;
    }
}

// Each call moves the volume by 10 while the player is playing. A fade flag is cleared by the step
// that reaches the limit, and not by a call that finds the volume already there. While such a flag
// stays set, a pending track is not started. The clamping volume routine from fresh() is in use,
// so the stored halfword is back in 0..100 after each step.
TEST_F(CdAudio, VolumeStepper) {
    // Fade-in from 0: ten calls to 100, the tenth clears the flag.
    poke32(kPlaying, 1);
    poke32(kFadeIn, 1);
    for (int i = 1; i <= 10; ++i) {
        call_at(kStepper);
        EXPECT_EQ(volume(), 10 * i);
        EXPECT_EQ(ram32(kFadeIn), i < 10 ? 1u : 0u) << i;
    }
    EXPECT_EQ(applied.size(), 10u);
    // At 100 with the flag set again: nothing changes, the flag stays.
    poke32(kFadeIn, 1);
    // A pending track is staged to show that the flag left set holds it back.
    poke32(kPending, 3);
    call_at(kStepper);
    EXPECT_EQ(volume(), 100);
    EXPECT_EQ(ram32(kFadeIn), 1u);
    EXPECT_EQ(ram32(kPending), 3u) << "the pending track waits";

    // Fade-out from 95: 85 ... 5, then -5 clears the flag and 0 is applied.
    fresh();
    poke32(kPlaying, 1);
    poke32(kFadeOut, 1);
    poke32(kCurrent, 1);  // no pending track: 0 differs from the current one
    // 95 is no multiple of 10, so the last step overshoots to -5 and relies on the volume routine
    // to store 0.
    poke16(kVolumeHalf, 95);
    for (int i = 1; i <= 10; ++i) {
        call_at(kStepper);
        EXPECT_EQ(ram32(kFadeOut), i < 10 ? 1u : 0u) << i;
    }
    EXPECT_EQ(applied, (std::vector<s32>{85, 75, 65, 55, 45, 35, 25, 15, 5, 0}));
    EXPECT_EQ(volume(), 0);
    // At 0 with the flag set: it stays set, the pending track waits.
    poke32(kFadeOut, 1);
    poke32(kPending, 2);
    call_at(kStepper);
    EXPECT_EQ(ram32(kFadeOut), 1u);
    EXPECT_EQ(ram32(kPending), 2u);

    // Not playing: nothing.
    fresh();
    // The playing flag is zero after the reset, and that alone keeps the fade-in from stepping.
    poke32(kFadeIn, 1);
    call_at(kStepper);
    EXPECT_EQ(volume(), 0);
    EXPECT_TRUE(applied.empty());
}

// Takes two calls: the first finds the pending track equal to the current one and only clears the
// fade-out flag, the second starts the track. The start lies 150 sectors after the table entry,
// 5000 + 150 = 5150, where the play request uses 50.
TEST_F(CdAudio, StepperStartsThePendingTrack) {
    poke32(kBase, 1);
    entry_at(1, 1000);
    entry_at(2, 5000);
    entry_at(3, 9000);
    let_run(kToSector);
    u32 starts = 0;
    play(kStartAt, [&](GameMachine&) { ++starts; });
    poke32(kPlaying, 1);
    poke32(kFadeOut, 1);
    poke32(kCurrent, 2);
    // Equal to the current track on purpose; this is what ends the fade-out without running it
    // down to 0.
    poke32(kPending, 2);
    poke16(kVolumeHalf, 60);
    poke32(kStarts, 5);
    call_at(kStepper);
    EXPECT_EQ(ram32(kFadeOut), 0u) << "pending = current: the flag cleared at once";
    EXPECT_EQ(volume(), 60) << "without a step";
    EXPECT_EQ(starts, 0u);
    call_at(kStepper);
    EXPECT_EQ(starts, 1u);
    EXPECT_EQ(ram32(kCurrent), 2u);
    EXPECT_EQ(sword(kStartSec), 5150);
    EXPECT_EQ(sword(kEndSec), 8850);
    EXPECT_EQ(sword(kPosition), 5150);
    EXPECT_EQ(ram32(kStarts), 0u);
    EXPECT_EQ(ram32(kPending), 0u);
    // The fade-in is requested but the volume is not reset first, unlike in the play request, so
    // later calls step up from 60.
    EXPECT_EQ(ram32(kFadeIn), 1u);
    EXPECT_EQ(volume(), 60) << "the volume left where it is";
}

TEST_F(CdAudio, StepperEveryBlockEnd) {
    every_block_end(
        "stepper: fade-out ends and the pending track starts",
        [&] {
            fresh();
            poke32(kBase, 1);
            entry_at(1, 1000);
            entry_at(2, 5000);
            let_run(kToSector);
            play(kStartAt, [](GameMachine&) {});
            poke32(kPlaying, 1);
            poke32(kFadeOut, 1);
            poke32(kFadeIn, 1);
            poke32(kPending, 1);
            poke32(kCurrent, 2);
            // One step from 5 goes below zero, so a single call is enough to end the fade-out.
            poke16(kVolumeHalf, 5);
        },
        [&] { call_at(kStepper); },
        [&] {
            std::string s;
            for (u32 a : {kStartSec, kEndSec, kPosition, kCurrent, kPending, kFadeIn, kFadeOut})
                s += std::to_string(ram32(a)) + ",";
            // The applied values are part of the outcome, so a volume step done twice or left out
            // shows even if the final volume agrees.
            for (s32 v : applied) s += std::to_string(v) + " ";
            return s + std::to_string(volume());
        });
}

// For the fades that wait inside the call instead of using the stepper. The volume routine of
// fresh() stays in place, so applied holds each step, while events holds the waits and the drive's
// side. Each command is accepted at once, which keeps retries out of the lists.
class Fades : public AudioMachine {
protected:
    std::vector<std::string> events;
    void prepare() {
        fresh();
        events.clear();
        poke32(kBase, 1);
        entry_at(1, 1000);
        entry_at(2, 5000);
        entry_at(3, 9000);
        let_run(kToSector);
        play(kVsyncWait, [this](GameMachine&) {
            // Each wait between two steps asks for the same count of 2.
            EXPECT_EQ(ctx.gpr[4], 2u);
            events.push_back("wait");
        });
        play(kStartAt, [this](GameMachine&) { events.push_back("start " + std::to_string(sword(kStartSec))); });
        play(kSetReady, [this](GameMachine&) {
            events.push_back("ready " + std::to_string(ctx.gpr[4]));
            ctx.gpr[2] = ram32(kReadyCbWord);
            poke32(kReadyCbWord, ctx.gpr[4]);
        });
        play(kIssue, [this](GameMachine&) {
            events.push_back("cmd " + std::to_string(ctx.gpr[4]));
            ctx.gpr[2] = 1;
        });
    }
    u32 waits() const {
        u32 n = 0;
        for (const std::string& e : events) n += e == "wait";
        return n;
    }
};

// Fades down, switches the track and fades up again within one call. From 100 there are 12 steps
// of 8 down to 4, then an explicit 0, then 12 steps up, which end at 96 and not at 100. Each step
// has one wait and the 0 has none, hence 24. A volume of 7 is less than one step, so both loops
// are empty and the sound stays at 0.
TEST_F(Fades, TrackChange) {
    struct Case {
        const char* what;
        s32 volume;
        u32 current;  // what the entry word loads into v0
        u32 waits;
        s32 end_volume;
    };
    for (const Case& c : {Case{"from 100: ends at 96", 100, 1, 24, 96}, Case{"from 7: no steps, ends at 0", 7, 1, 0, 0},
                          Case{"the track playing: nothing", 100, 2, 0, 100}}) {
        prepare();
        poke16(kVolumeHalf, (u32)c.volume);
        poke32(kCurrent, c.current);
        poke32(kPlaying, 1);
        poke32(kFadeIn, 0);
        // Entered at the word that loads the current track into v0, so the stored word decides
        // whether anything happens.
        call_at(kChangeWord, {2});
        EXPECT_EQ(waits(), c.waits) << c.what;
        EXPECT_EQ(volume(), c.end_volume) << c.what;
        if (c.current == 2) {
            EXPECT_TRUE(events.empty()) << c.what;
            EXPECT_TRUE(applied.empty()) << c.what;
            // Nothing was started, so the checks on the new track do not apply to this case.
            continue;
        }
        EXPECT_EQ(ram32(kCurrent), 2u) << c.what;
        EXPECT_EQ(sword(kStartSec), 5150) << c.what;
        EXPECT_EQ(sword(kEndSec), 8850) << c.what;
        EXPECT_EQ(ram32(kReadyCbWord), kReportCb) << c.what;
        // The fades are done when the call returns, so no flag is raised that would make the
        // stepper go on with them.
        EXPECT_EQ(ram32(kFadeIn), 0u) << c.what << ": the flags left as they are";
        EXPECT_EQ(ram32(kPlaying), 1u) << c.what;
        if (c.volume == 100) {
            std::vector<s32> want;
            for (s32 v = 92; v >= 4; v -= 8) want.push_back(v);
            want.push_back(0);
            // The way up counts from 0 in steps of 8 and does not retrace the values 4, 12, 20 of
            // the way down.
            for (s32 v = 8; v <= 96; v += 8) want.push_back(v);
            EXPECT_EQ(applied, want) << c.what;
        }
    }
}

// From 40 there are five steps with a wait each, the last one reaching 0. The sixth value applied
// is the stop's own silencing, which comes before its command and the removal of the callback.
TEST_F(Fades, FadeOutAndStop) {
    prepare();
    poke16(kVolumeHalf, 40);
    poke32(kPlaying, 1);
    poke32(kReadyCbWord, kReportCb);
    EXPECT_EQ(call_at(kFadeStopWord), kReportCb);
    EXPECT_EQ(applied, (std::vector<s32>{32, 24, 16, 8, 0, 0}));
    EXPECT_EQ(waits(), 5u);
    EXPECT_EQ(events.back(), "ready 0");
    EXPECT_EQ(events[events.size() - 2], "cmd 8");
    EXPECT_EQ(ram32(kPlaying), 1u) << "the playing flag stays";
    EXPECT_EQ(ram32(kReadyCbWord), 0u);
}

TEST_F(Fades, EveryBlockEnd) {
    every_block_end(
        "fade change", [&] { prepare(); poke16(kVolumeHalf, 20); },
        [&] { ctx.gpr[2] = 1; call_at(0x800149D4u, {3}); },
        [&] {
            std::string s;
            for (const std::string& e : events) s += e + ";";
            for (s32 v : applied) s += std::to_string(v) + " ";
            return s + std::to_string(ram32(kEndSec)) + "," + std::to_string(ctx.gpr[16]) + "," +
                   std::to_string(ctx.gpr[29]);
        });
    every_block_end(
        "fade-out and stop", [&] { prepare(); poke16(kVolumeHalf, 17); },
        [&] { ctx.gpr[2] = 17; call_at(kFadeStop); },
        [&] {
            std::string s;
            for (const std::string& e : events) s += e + ";";
            for (s32 v : applied) s += std::to_string(v) + " ";
            return s + std::to_string(v0());
        });
}

// Runs the report callback and the start routine together, with only the command issue played.
// Second 30 is sector 2100, past the end at 1200, and repeat is on, so the track is started again.
TEST_F(CdAudio, ReportAndStartEveryBlockEnd) {
    every_block_end(
        "report past the end, started again",
        [&] {
            fresh();
            poke32(kStartSec, 1000);
            poke32(kEndSec, 1200);
            poke32(kRepeat, 1);
            poke_bytes(0x80100000u, {0x22, 0x01, 0x80, 0x00, 0x30, 0, 0, 0});
            let_run(kToSector);
            let_run(kToBcd);
            // Reset with the rest of the staging, so that the answers begin at the same place each
            // time it is called.
            counter = 0;
            // The answers are 1, 0, 1, 1: mode taken, play refused, then both taken, so the retry
            // path runs too.
            play(kIssue, [this](GameMachine&) { ctx.gpr[2] = counter++ % 3 != 1; });
        },
        [&] { call_at(kReportCb, {1, 0x80100000u}); },
        [&] {
            return std::to_string(ram32(kPosition)) + "," + std::to_string(ram32(kStarts)) + "," +
                   std::to_string(ctx.gpr[29]);
        });
}

TEST_F(CdAudio, SmallRoutinesEveryBlockEnd) {
    every_block_end(
        "table set-up",
        [&] {
            fresh();
            play(kTocRead, [this](GameMachine&) {
                // Sectors 225, 1225, 2225 and 3225; with a count of 3, entries 1 and 2 are the
                // ones that move.
                for (u32 i = 0; i < 4; ++i) entry_at(i, (s32)(1000 * i + 225));
                ctx.gpr[2] = 3;
            });
            let_run(kToSector);
        },
        [&] { call_at(kSetup, {2}); },
        [&] {
            std::string s;
            for (u8 b : bytes_at(kTrackTable, 16)) s += std::to_string(b) + ",";
            return s + std::to_string(ram32(kBase)) + std::to_string(ram32(kRepeat)) + std::to_string(v0()) + "," +
                   std::to_string(ctx.gpr[16]) + "," + std::to_string(ctx.gpr[17]) + "," + std::to_string(ctx.gpr[29]);
        });
    for (u32 routine : {kPause, kStop}) {
        every_block_end(
            routine == kPause ? "pause" : "stop",
            [&] {
                fresh();
                counter = 0;
                poke32(kPosition, 777);
                poke32(kPlaying, 1);
                poke16(kVolumeHalf, 50);
                // Refused twice and taken at the third call, so the retry loop goes round before
                // it ends.
                play(kIssue, [this](GameMachine&) { ctx.gpr[2] = ++counter >= 3; });
                // A marker for the stop, which hands this result on in v0; the pause does not
                // change the callback.
                play(kSetReady, [this](GameMachine&) { ctx.gpr[2] = 0x55; });
            },
            [&] { call_at(routine); },
            [&] {
                return std::to_string(counter) + "," + std::to_string(ram32(kPaused)) + "," +
                       std::to_string(ram32(kResume)) + "," + std::to_string(ram32(kPlaying)) + "," +
                       std::to_string(volume()) + "," + std::to_string(v0()) + "," + std::to_string(ctx.gpr[16]) + "," +
                       std::to_string(ctx.gpr[29]);
            });
    }
    every_block_end(
        "latch and latched end",
        [&] {
            fresh();
            // With repeat off the latched end goes to the pause, the one callee played here.
            poke32(kRepeat, 0);
            play(kPause, [this](GameMachine&) { ctx.gpr[2] = 1; });
        },
        [&] {
            call_at(kLatchSet, {3});
            // kLatched lies one word after the load of the latch, so v0 has to hold the latched 1
            // before the call.
            ctx.gpr[2] = 1;
            call_at(kLatched);
        },
        [&] {
            // The number of pause calls is included because the latch reads 0 afterwards whether
            // the pause ran once or twice.
            return std::to_string(ram32(kLatch)) + "," + std::to_string(calls_to(kPause).size()) + "," +
                   std::to_string(v0()) + "," + std::to_string(ctx.gpr[29]);
        });
}

}  // namespace
}  // namespace game_test
