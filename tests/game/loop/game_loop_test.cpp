// The top-level game loop on the harness, run to a frame limit: every callee
// is played (the vertical-blank wait at the top of the frame sets the tally a
// case scripts, the button test answers from a held-button mask), and the run
// ends when a chosen callee returns to a zero return address.
#include <functional>
#include <map>
#include <set>

#include "entities/layout_table.h"
#include "loop/layout_table.h"
#include "loop/loop_fixture.h"

namespace game_test {
namespace {

// Runs the guest routine at kLoop against scripted callees, then compares the call log, the
// arguments and the guest words left in RAM. Each case calls prepare() for a known start, sets its
// own words or handlers, and enters the routine with go(). Through on_call() the played callees
// feed the loop tallies and button answers, record the frame step and clear the return address to
// end the run. Words that the play set-up overwrites must be set from that callee or from
// at_frame_end, because a value poked before go() would be lost.
constexpr u32 kLoop = 0x80019CA0u;
// Callees.
constexpr u32 kCounts = 0x80018838u, kGpuReset = 0x8002A8A8u, kSetup368 = 0x80011648u, kPool = 0x8001218Cu,
              kVsync = 0x80029018u, kVramClear = 0x80011E68u, kVbCallback = 0x80029338u, kVoices = 0x8001404Cu,
              kCdVolume = 0x80013EFCu, kRotMatrix = 0x8002E558u, kSprintf = 0x8002830Cu, kUpload = 0x80014FF4u,
              kDisplay = 0x8002AB8Cu, kFrontRes = 0x80018AA4u, kCdStop = 0x80014BE0u, kFrontEnd = 0x80018D14u,
              kNewGame = 0x80018CF4u, kStageSetup = 0x80018A44u, kCdInit = 0x8002ECA8u, kCdDebug = 0x80031D88u,
              kCdCallback = 0x80031DC8u, kCdPlay = 0x800148E8u, kPlaySetup = 0x800188D8u, kImage = 0x80016778u,
              kPadRead = 0x80013638u, kButton = 0x800135FCu, kGteDist = 0x8002E548u, kFlip = 0x8001206Cu,
              kSoundVolume = 0x80013F84u, kPads = 0x8001889Cu, kPlayer = 0x8001D158u, kView = 0x80024548u,
              kOverlays = 0x8001A648u, kEntityLogic = 0x8001FA84u, kMarker = 0x8001AB90u, kMesh = 0x8002181Cu,
              kEntityB1 = 0x8001DF24u, kPickupFly = 0x8001EF94u, kEntityDraw = 0x8001B2C4u, kEntityB2 = 0x8002033Cu,
              kProjected = 0x8002497Cu;
// Words.
constexpr u32 kState = 0x8007F748u, kStatePtr = 0x8007B9A8u, kTally = 0x8007B988u, kFrames = 0x8007BB20u,
              kPause = 0x8007B8F8u, kEventCountdown = 0x8007BB34u, kEventKind = 0x8007BB00u, kTransCount = 0x8007BB44u,
              kTransKind = 0x8007BAB0u, kStage = 0x8007BA60u, kSoundLevel = 0x8007B9ACu, kCdLevel = 0x8007B9BCu,
              kMusicScale = 0x8007B9FAu, kEffectVol = 0x8007B93Eu, kCurBuf = 0x8007B9C0u, kZoom = 0x8007BB74u,
              kProjDist = 0x8007F994u, kLifeLost = 0x8008B8CEu, kPauseArm = 0x8007BAD0u, kStartCount = 0x8007BB0Cu,
              kHold = 0x8007BAFCu, kFlash = 0x8007BB18u, kAmbient = 0x8007BA9Cu, kMeshPtr = 0x8007BB38u,
              kPartFlags = 0x8008BA70u, kViewPtr = 0x8007BB7Cu, kViewRec = 0x80091DF8u, kLoadFlag = 0x8007B8BCu,
              kLoadTarget = 0x8007B8C0u, kLoadCount = 0x8007BB48u, kCdWord = 0x8007BADCu, kShake = 0x8007B940u,
              kBufIndex = 0x8007F996u, kCdReady = 0x8007B930u, kCdLoader = 0x8007B8E8u;
// kVsync is also called during start-up and the game start. Matching on the callee alone would use
// up scripted tallies before the first frame.
constexpr u32 kTopWaitReturn = 0x80019FC0u;  // the return address of the top of the frame's wait

class Loop : public LoopMachine {
protected:
    // With {7, 1} the first frame gets 7 and later frames 1; an empty script gives 2.
    std::deque<u32> tallies;   // the tally each frame's top wait leaves (then the last one)
    u32 held = 0;              // buttons held, for the button test
    // Called with the 1-based frame number in the frame's last callee, so the next frame is the
    // first to see what it sets. prepare() leaves it installed: a hook that captures a case's
    // locals by reference must be dropped or replaced before another run.
    std::function<void(u32)> at_frame_end;
    // A stop_callee of 0 matches no callee, which leaves frame_limit to end the run.
    u32 frames = 0, frame_limit = 1, stop_callee = 0, stop_count = 0, seen_stop = 0;
    std::vector<u32> steps, gte_dist;  // per frame: the frame step and the projection distance argument
    void SetUp() override {
        LoopMachine::SetUp();
        play_rand();
        // The captured address selects the behaviour in on_call(). A test that plays kPlaySetup
        // itself has to supply that callee's share, hence the repeated kViewPtr pokes.
        for (u32 f : {kCounts, kGpuReset, kPool, kVramClear, kVbCallback, kVoices, kCdVolume, kRotMatrix, kSprintf,
                      kUpload, kDisplay, kFrontRes, kCdStop, kFrontEnd, kNewGame, kStageSetup, kCdInit, kCdDebug,
                      kCdCallback, kCdPlay, kImage, kPadRead, kFlip, kSoundVolume, kPads, kPlayer, kView, kSmEntry,
                      kOverlays, kEntityLogic, kSound, kMarker, kMesh, kEntityB1, kPickupFly, kEntityDraw, kEntityB2,
                      kSelect, kProjected, kSetup368, kPlaySetup, kGteDist, kVsync, kButton})
            play(f, [this, f](GameMachine&) { on_call(f); });
    }
    // Stored in kBufIndex as kSetup368 is played, before start-up picks the current buffer: 0
    // gives 0x800828C0 and 1 gives 0x80082960.
    u32 buf_index_after_setup = 0;
    void on_call(u32 f) {
        if (f == kVsync && ctx.gpr[31] == kTopWaitReturn) {
            poke32(kTally, tallies.empty() ? 2 : tallies.front());
            if (tallies.size() > 1) tallies.pop_front();
        }
        if (f == kSetup368) poke16(kBufIndex, (u16)buf_index_after_setup);
        if (f == kButton) ctx.gpr[2] = (held & ctx.gpr[4]) ? 1u : 0u;
        if (f == kGteDist) steps.push_back(ram32(kFrameStep)), gte_dist.push_back(ctx.gpr[4]);
        if (f == kPlaySetup) {  // the play set-up's share the loop relies on
            poke32(kPause, 0);
            poke32(kTransCount, 0);
            poke32(kTransKind, 0);
            poke32(kViewPtr, kViewRec);
        }
        // The hook runs before the limit test, so it also runs in the final frame and its pokes
        // are still in RAM when the results are checked.
        if (f == kProjected) {
            ++frames;
            if (at_frame_end) at_frame_end(frames);
            if (frames >= frame_limit) ctx.gpr[31] = 0;
        }
        // This comes after the steps above, so the stopping call's own effects, such as an entry
        // in steps, are already made.
        if (f == stop_callee && ++seen_stop == stop_count) ctx.gpr[31] = 0;
    }
    // Lets several runs share one test. It leaves held, at_frame_end, the stop settings,
    // buf_index_after_setup and the handlers as they are, so a case that changes these must put
    // them back itself.
    void prepare() {
        calls.clear();
        rands.clear();
        tallies.clear();
        steps.clear();
        gte_dist.clear();
        frames = 0;
        seen_stop = 0;
        poke32(kStatePtr, kState);
        put_bytes(kState, std::vector<u8>(472, 0));
        poke16(kState + 0x154, 80);
        poke16(kState + 0x156, 100);
        poke16(kState + 0x158, 12);
        poke16(kState + 0x15A, 34);
        poke32(kViewPtr, kViewRec);
        for (u32 a : {kPause, kEventCountdown, kEventKind, kTransCount, kTransKind, kStartCount, kHold, kFlash, kAmbient,
                      kPauseArm, kMeshPtr, kCdWord, kZoom, kTally, kFrames, kStage})
            poke32(a, 0);
        for (u32 a : {kShake, kSoundLevel, kLifeLost}) poke16(a, 0);
        ctx.gpr[4] = 0x5A5A0000u;  // main's a0, which the loop's first callee does not read
    }
    void go(u32 limit) {
        frame_limit = limit;
        ctx.gpr[28] = kGp;
        run(kLoop);
    }
    // The callees from the n-th call of `from` (1-based) up to the next call of `to`.
    std::vector<u32> between(u32 from, u32 n, u32 to) const {
        std::vector<u32> out;
        u32 seen = 0;
        bool on = false;
        // The end test comes before the push and the start test after it, so neither boundary call
        // is in the result. If `to` does not follow, the list runs to the end of the log.
        for (const GuestCall& c : calls) {
            if (on && c.callee == to) break;
            if (on) out.push_back(c.callee);
            if (c.callee == from && ++seen == n) on = true;
        }
        return out;
    }
};

// Stopping at the first kFrontRes leaves 22 calls. The fixed indexes below are positions in the
// expected list: 9 and 11, for example, are the two kVbCallback calls.
TEST_F(Loop, StartUpInOrder) {
    prepare();
    stop_callee = kFrontRes;
    stop_count = 1;
    go(100);
    const std::vector<u32> want = {kCounts, kGpuReset, kGpuReset, kSetup368, kPool, kPool, kVsync, kVramClear, kVsync,
                                   kVbCallback, kVsync, kVbCallback, kVoices, kCdVolume, kRotMatrix, kSprintf,
                                   kUpload, kSprintf, kUpload, kVsync, kDisplay, kFrontRes};
    EXPECT_EQ(callees(), want) << dump_calls();
    EXPECT_EQ(calls[1].a[0], 1u);
    EXPECT_EQ(calls[2].a[0], 3u);
    EXPECT_EQ(calls[4].a[0], 0x800828C0u);
    EXPECT_EQ(calls[5].a[0], 0x80082960u);
    EXPECT_EQ(calls[9].a[0], 0u) << "no callback first";
    EXPECT_EQ(calls[11].a[0], 0x8001F7B4u) << "then the game's";
    EXPECT_EQ(calls[12].a[0], 0u);
    EXPECT_EQ(calls[14].a[0], 0x8008BE90u);
    EXPECT_EQ(calls[14].a[1], 0x80090758u);
    EXPECT_EQ(rams16(0x8008BE90u), 0x400);
    // The two names and the uploads.
    for (u32 k : {15u, 17u}) {
        // Both names are formatted into one buffer, so each upload has to come before the next
        // kSprintf overwrites it.
        EXPECT_EQ(calls[k].a[0], 0x8008B9E8u);
        EXPECT_EQ(calls[k].a[1], k == 15 ? 0x8007A7CCu : 0x8007A7FCu);
        EXPECT_EQ(calls[k].a[2], kState + 0x10C);
        EXPECT_EQ(calls[k].a[3], kState + 0x11C);
    }
    EXPECT_EQ((std::vector<u32>{calls[16].a[0], calls[16].a[1], calls[16].a[2], calls[16].a[3], calls[16].stack[0],
                                calls[16].stack[1], calls[16].stack[2]}),
              (std::vector<u32>{0, 0x8008B9E8u, 0x180, 0, 1, 1, 0x80061FA0u}));
    EXPECT_EQ((std::vector<u32>{calls[18].a[0], calls[18].a[1], calls[18].a[2], calls[18].a[3], calls[18].stack[0],
                                calls[18].stack[1], calls[18].stack[2]}),
              (std::vector<u32>{0, 0x8008B9E8u, 0x180, 0x100, 6, 6, 0x80051D94u}));
    EXPECT_EQ(calls[20].a[0], 1u) << "display on";
    EXPECT_EQ(ram32(0x8007BB80u), kState + 0x10C);
    EXPECT_EQ(ram32(0x8007BB84u), kState + 0x11C);
    EXPECT_EQ(ram32(kCurBuf), 0x800828C0u);
    EXPECT_EQ(ram16(0x8007F998u), 12u);
    EXPECT_EQ(ram16(0x8007F99Au), 34u);
    EXPECT_EQ(rams16(kSoundLevel), 0);
    EXPECT_EQ(rams16(kCdLevel), 100);
    EXPECT_EQ(ram16(kEffectVol), 80u);
    EXPECT_EQ(ram32(kLoadFlag), 1u);
    EXPECT_EQ(ram32(kLoadTarget), 2u);
    EXPECT_EQ(ram32(kLoadCount), 2u);
}

TEST_F(Loop, MusicScaleAndFrameBufferPointer) {
    // The scale fits music * 16383 / 100 cut toward zero: -50 gives -8191.5 and so -8191, where
    // rounding down would give -8192.
    struct Case {
        s16 music;
        u32 index;
        s16 scale;
        u32 buffer;
    } cases[] = {{100, 0, 16383, 0x800828C0u}, {50, 1, 8191, 0x80082960u}, {0, 0, 0, 0x800828C0u}, {-50, 0, -8191, 0x800828C0u}};
    for (const Case& c : cases) {
        prepare();
        poke16(kState + 0x156, (u16)c.music);
        buf_index_after_setup = c.index;
        stop_callee = kFrontRes;
        stop_count = 1;
        go(100);
        EXPECT_EQ(rams16(kMusicScale), c.scale) << c.music;
        EXPECT_EQ(ram32(kCurBuf), c.buffer);
    }
    buf_index_after_setup = 0;
}

TEST_F(Loop, GameStartWithAndWithoutCdAudio) {
    for (bool cd : {false, true}) {
        prepare();
        poke16(kState + 0x1D4, cd ? 1 : 0);
        // Non-zero leftovers show what gets reset: without the clearing, 77 would become 78 in the
        // first frame instead of 1.
        poke32(kTally, 9);
        poke32(kLoadFlag, 1);
        poke32(kFrames, 77);
        stop_callee = kGteDist;
        stop_count = 1;
        go(100);
        std::vector<u32> want = {kFrontEnd, kNewGame, kStageSetup, kPlaySetup, kVsync};
        if (cd)
            want = {kCdStop, kFrontEnd, kCdStop, kNewGame, kStageSetup, kCdInit, kCdDebug, kCdCallback, kVsync,
                    kCdVolume, kCdPlay, kVsync, kPlaySetup, kVsync};
        want.push_back(kVsync);  // the top of the first frame
        const std::vector<u32> got = between(kFrontRes, 1, kGteDist);
        EXPECT_EQ(got, want) << "CD audio " << cd;
        if (cd) {
            EXPECT_EQ(calls_to(kCdPlay)[0].a[0], 1u);
            // Counted from the end, the last wait is the top of the first frame, the one before it
            // follows the play set-up, and the third follows kCdPlay.
            EXPECT_EQ(calls_to(kVsync)[calls_to(kVsync).size() - 3].a[0], 50u) << "50 blanks after track 1";
            EXPECT_EQ(rams16(kCdLevel), 0);
            EXPECT_EQ(ram32(kCdReady), 0u);
            EXPECT_EQ(ram32(kCdLoader), 0u);
        }
        EXPECT_EQ(ram32(kLoadFlag), 0u);
        EXPECT_EQ(ram32(kFrames), 1u) << "cleared, then the first frame's count";
        EXPECT_EQ(ram32(kTally), 0u);
    }
}

TEST_F(Loop, TheCdAudioFlagIsReadAnewAtEachTest) {
    // The front end sets the flag: only the tests after it see it.
    prepare();
    // prepare() left the flag at 0, so no kCdStop precedes kFrontEnd, while the later one and the
    // CD start are in the list. A copy of the flag taken earlier would drop those too.
    play(kFrontEnd, [this](GameMachine&) { poke16(kState + 0x1D4, 1); });
    stop_callee = kGteDist;
    stop_count = 1;
    go(100);
    EXPECT_EQ(between(kFrontRes, 1, kGteDist),
              (std::vector<u32>{kFrontEnd, kCdStop, kNewGame, kStageSetup, kCdInit, kCdDebug, kCdCallback, kVsync,
                                kCdVolume, kCdPlay, kVsync, kPlaySetup, kVsync, kVsync}));
}

TEST_F(Loop, FramePacing) {
    // A tally of exactly 1 costs a second wait and counts as 2; 0 is not raised and 5 passes
    // through. A pause makes the step 0 but leaves the number of waits alone.
    struct Case {
        u32 tally;
        u32 pause;
        u32 step;
        u32 waits;  // vertical-blank waits at the top of the frame
    } cases[] = {{1, 0, 2, 2}, {2, 0, 2, 1}, {5, 0, 5, 1}, {0, 0, 0, 1}, {3, 1, 0, 1}, {1, 1, 0, 2}};
    for (const Case& c : cases) {
        prepare();
        // The first frame takes 7 and the second the case's tally, so the checks look at steps[1]
        // and the calls after the first kProjected.
        tallies = {7, c.tally};
        poke32(kPause, c.pause);
        // The played kPlaySetup clears kPause after the poke above, so the hook sets it again for
        // the second frame.
        at_frame_end = [this, &c](u32) { poke32(kPause, c.pause); };
        go(2);
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[1], c.step) << "tally " << c.tally << " pause " << c.pause;
        EXPECT_EQ(between(kProjected, 1, kGteDist).size(), c.waits) << "tally " << c.tally;
        EXPECT_EQ(ram32(kTally), 0u);
        EXPECT_EQ(ram32(kFrames), 2u);
    }
    at_frame_end = nullptr;
    // The frame counter wraps at 4096.
    prepare();
    // Frame 1 is already counted when the hook runs, so frame 2 takes 4095 to 4096, which must
    // read back as 0.
    at_frame_end = [this](u32 n) {
        if (n == 1) poke32(kFrames, 4095);
    };
    go(2);
    EXPECT_EQ(ram32(kFrames), 0u);
    at_frame_end = nullptr;
}

TEST_F(Loop, ScheduledTransitions) {
    // At step 2 the countdown falls by 8 a frame and fires at zero or below: 8 becomes 0 at once,
    // while 9 becomes 1 and fires a frame later. Kind 2 repeats just the play set-up; kind 1 goes
    // back to the game start, so the front end runs again too.
    struct Case {
        const char* what;
        s32 countdown, kind, event;
        u32 pause;
        u32 fire_frame;  // 0: never
        u32 front_ends, play_setups;
    } cases[] = {
        {"countdown 8 at step 2 fires this frame", 8, 2, 0, 0, 1, 1, 2},
        {"countdown 9 fires the next frame", 9, 2, 0, 0, 2, 1, 2},
        {"kind 1 returns to the front end", 8, 1, 0, 0, 1, 2, 2},
        {"kind 0 does nothing", 8, 0, 0, 0, 0, 1, 1},
        {"kind 5 does nothing", 8, 5, 0, 0, 0, 1, 1},
        {"paused: the countdown stands", 8, 2, 0, 1, 0, 1, 1},
        {"an event runs: not lowered", 8, 2, 3, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        prepare();
        tallies = {2};
        at_frame_end = nullptr;
        // Set after the game start's play set-up, before the first frame's top.
        play(kPlaySetup, [this, &c](GameMachine&) {
            // The log already includes the call being played, so a size of 1 means the first one.
            // Later calls write zeros; otherwise the repeated set-up would schedule the same
            // transition again.
            const bool first = calls_to(kPlaySetup).size() == 1;
            poke32(kPause, first ? c.pause : 0);
            poke32(kTransCount, first ? (u32)c.countdown : 0);
            poke32(kTransKind, first ? (u32)c.kind : 0);
            poke32(kEventCountdown, first ? (u32)c.event : 0);
            poke32(kViewPtr, kViewRec);
        });
        go(3);
        EXPECT_EQ(calls_to(kFrontEnd).size(), c.front_ends) << c.what;
        EXPECT_EQ(calls_to(kPlaySetup).size(), c.play_setups) << c.what;
        if (c.fire_frame == 0) {
            const s32 left = (s32)ram32(kTransCount);
            // Kinds 0 and 5 still count down but start nothing, while the paused and event cases
            // must keep their 8.
            if (c.kind == 0 || c.kind == 5) EXPECT_LE(left, 0) << c.what;
            else EXPECT_EQ(left, c.countdown) << c.what;
        }
        if (c.fire_frame == 2) {
            EXPECT_EQ(between(kProjected, 1, kGteDist).size(), 2u) << c.what << ": wait, play set-up";
        }
        if (c.fire_frame == 1 && c.kind == 2) {
            EXPECT_EQ(between(kFrontRes, 1, kGteDist).back(), kPlaySetup) << c.what << ": in the first frame's top";
        }
    }
}

TEST_F(Loop, StageAdvanceAndImageScreen) {
    // Kind 3: stage + 1, the texture upload again, the loading display, the
    // stage set-up, the play set-up, a wait; then the frame goes on.
    prepare();
    poke32(kStage, 4);
    play(kPlaySetup, [this](GameMachine&) {
        const bool first = calls_to(kPlaySetup).size() == 1;
        // With the default tally of 2, a countdown of 4 is used up in the first frame.
        poke32(kTransCount, first ? 4 : 0);
        poke32(kTransKind, first ? 3 : 0);
        poke32(kViewPtr, kViewRec);
    });
    go(1);
    EXPECT_EQ(ram32(kStage), 5u);
    // The two waits in a row are the game start's last one and the top of the first frame; the
    // transition follows them.
    EXPECT_EQ(between(kFrontRes, 1, kGteDist),
              (std::vector<u32>{kFrontEnd, kNewGame, kStageSetup, kPlaySetup, kVsync, kVsync, kSprintf, kUpload,
                                kStageSetup, kPlaySetup, kVsync}));
    EXPECT_EQ(calls_to(kUpload).back().stack[2], 0x80061FA0u);
    // A plain game start leaves kLoadFlag at 0 by this point, so the 1 comes from the transition.
    EXPECT_EQ(ram32(kLoadFlag), 1u) << "the stage set-up (played) would clear it";
    // Kind 4: the image screen, 250 passes with no button, one with Start held.
    for (u32 buttons : {0u, 0x800u, 0x40u}) {
        prepare();
        held = buttons;
        play(kPlaySetup, [this](GameMachine&) {
            const bool first = calls_to(kPlaySetup).size() == 1;
            poke32(kTransCount, first ? 4 : 0);
            poke32(kTransKind, first ? 4 : 0);
            poke32(kViewPtr, kViewRec);
        });
        go(1);
        const u32 passes = (u32)calls_to(kPadRead).size();
        EXPECT_EQ(passes, buttons ? 1u : 250u) << buttons;
        EXPECT_EQ(calls_to(kFrontEnd).size(), 2u) << "back to the game start";
        ASSERT_EQ(calls_to(kImage).size(), 1u);
        EXPECT_EQ(calls_to(kImage)[0].a[0], 0x8008B9E8u);
        EXPECT_EQ(calls_to(kSprintf).back().a[1], 0x8007A80Cu);
        std::vector<u32> masks;
        // The image screen runs before the frame's own button tests, so the first six masks belong
        // to it. With no button held a pass has to try all six, so the order is compared for that
        // case.
        for (const GuestCall& b : calls_to(kButton))
            if (masks.size() < 6) masks.push_back(b.a[0]);
        if (!buttons) {
            EXPECT_EQ(masks, (std::vector<u32>{0x10, 0x40, 0x80, 0x20, 0x100, 0x800}));
        }
    }
    held = 0;
}

TEST_F(Loop, ProjectionDistanceFromTheZoom) {
    // The distance is 256 plus half the zoom rounded down: 3 gives 257 and -1 gives 255, where
    // cutting toward zero would give 256.
    for (auto [zoom, want] : std::vector<std::pair<s32, s32>>{{0, 256}, {200, 356}, {-200, 156}, {-1, 255}, {3, 257}}) {
        prepare();
        poke32(kZoom, (u32)zoom);
        go(1);
        ASSERT_EQ(gte_dist.size(), 1u);
        EXPECT_EQ((s32)gte_dist[0], want) << zoom;
        EXPECT_EQ(rams16(kDistSetting), want);
        EXPECT_EQ(rams16(kProjDist), want);
    }
}

TEST_F(Loop, PauseTogglesOncePerPressOfStart) {
    // Start is ignored during a transition, the start countdown or an event, but an event of kind
    // 6 lets it through.
    struct Case {
        const char* what;
        s32 trans, event, event_kind, start;
        bool toggles;
    } cases[] = {
        {"free", 0, 0, 0, 0, true},
        {"during a transition", 50, 0, 0, 0, false},
        {"during a blocking event", 0, 5, 2, 0, false},
        {"during the extra-life event", 0, 5, 6, 0, true},
        {"during the start countdown", 0, 0, 0, 9, false},
    };
    for (const Case& c : cases) {
        prepare();
        play(kPlaySetup, [this, &c](GameMachine&) {
            poke32(kPause, 0);
            poke32(kTransCount, (u32)c.trans);
            poke32(kTransKind, 0);
            poke32(kEventCountdown, (u32)c.event);
            poke32(kEventKind, (u32)c.event_kind);
            poke32(kStartCount, (u32)c.start);
            poke32(kViewPtr, kViewRec);
        });
        // Start released in frame 1, held in frames 2-4, released in 5, held in 6.
        std::vector<u32> pause_seen;
        // The hook records kPause for the frame just ended and sets held for the next, so n from 1
        // to 3 means held in frames 2 to 4. Frame 2 turns the pause on, frames 3 and 4 leave it
        // because Start was not released, and frame 6 turns it off.
        at_frame_end = [this, &pause_seen, &c](u32 n) {
            pause_seen.push_back(ram32(kPause));
            held = (n >= 1 && n <= 3) || n == 5 ? 0x800u : 0u;
            poke32(kTransCount, (u32)c.trans);  // held where the case keeps it
            poke32(kEventCountdown, (u32)c.event);
        };
        held = 0;
        go(6);
        const std::vector<u32> want = c.toggles ? std::vector<u32>{0, 1, 1, 1, 1, 0} : std::vector<u32>(6, 0);
        EXPECT_EQ(pause_seen, want) << c.what;
        if (!c.toggles) {
            EXPECT_EQ(ram32(kPauseArm), 1u) << c.what << ": the arming stays";
        }
    }
    // The hook refers to pause_seen and c, which are gone once the loop ends.
    at_frame_end = nullptr;
    held = 0;
}

TEST_F(Loop, SoundFadeInAndTheCameraApproach) {
    prepare();
    play(kPlaySetup, [this](GameMachine&) {
        poke32(kViewPtr, kViewRec);
        poke16(kSoundLevel, 98);
        // The view record holds focus values times 4096, so 10 becomes 40960. Eye x starts at 0,
        // below its target, and eye y starts 100000 above, which tries the approach from both
        // sides.
        poke16(kFocus, 10), poke16(kFocus + 2, (u16)-20), poke16(kFocus + 4, 300);
        for (u32 k = 0; k < 6; ++k) poke32(kViewRec + 4 * k, 0);
        poke32(kViewRec + 4, (u32)(-20 * 4096 + 100000));  // eye y above the target
    });
    go(150);
    EXPECT_EQ(rams16(kSoundLevel), 102) << "98 + 4, clamped by the volume routine itself";
    EXPECT_EQ(calls_to(kSoundVolume).size(), 1u) << "the next frame sees 100 or more";
    const s32 ex = (s32)ram32(kViewRec), lx = (s32)ram32(kViewRec + 0xC);
    // The tolerances fit steps of a quarter of the gap for ex and an eighth for lx, rounded down:
    // an ex gap of 3 gives a step of 0 and stays, while a gap of -1 gives -1 and closes.
    EXPECT_GE(10 * 4096 - ex, 0);
    EXPECT_LE(10 * 4096 - ex, 3) << "from below the eye stops up to 3 short";
    EXPECT_GE(10 * 4096 - lx, 0);
    EXPECT_LE(10 * 4096 - lx, 7);
    EXPECT_EQ((s32)ram32(kViewRec + 4), -20 * 4096) << "from above it arrives";
    EXPECT_EQ((s32)ram32(kViewRec + 8), (300 - 1000) * 4096);
    EXPECT_EQ((s32)ram32(kViewRec + 0x14), (300 + 4500) * 4096);
}

TEST_F(Loop, AmbientSoundEverySixteenthFrameAtStepTwo) {
    prepare();
    std::vector<u32> fired;
    at_frame_end = [this, &fired](u32 n) {
        // Each firing makes two kSound calls, so a count above twice the recorded firings means a
        // new one fell in this frame.
        if (calls_to(kSound).size() > 2 * fired.size()) fired.push_back(n);
    };
    go(40);
    EXPECT_EQ(fired, (std::vector<u32>{1, 17, 33}));
    const auto sounds = calls_to(kSound);
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].a[0], 4u);
    EXPECT_EQ(sounds[0].a[1], 0xFFFFFFFFu);
    EXPECT_EQ(sounds[0].a[3], 0u);
    at_frame_end = nullptr;
}

TEST_F(Loop, MeshPartFlagsAtMostTheTablesRoom) {
    constexpr u32 kMeshRec = 0x80100000u;
    // The table's 264 words end at 0x8008BE90, the address start-up passes to kRotMatrix. With 300
    // parts, an uncapped loop would mark words from there on.
    for (s32 parts : {0, 3, 264, 300}) {
        prepare();
        poke32(kMeshPtr, kMeshRec);
        poke32(kMeshRec + 4, (u32)parts);
        put_bytes(kPartFlags, std::vector<u8>(4 * 300, 0));
        // This is the last word that 300 parts would reach. Its top bit is clear, so it adds
        // nothing to the marked count unless the loop touches it.
        poke32(kPartFlags + 4 * 299, 0x12345678u);
        go(1);
        u32 marked = 0;
        for (u32 k = 0; k < 300; ++k) marked += (ram32(kPartFlags + 4 * k) >> 31);
        EXPECT_EQ(marked, (u32)std::min(parts, 264)) << parts;
        EXPECT_EQ(ram32(kPartFlags + 4 * 299), 0x12345678u) << "past the table: untouched";
        const auto mesh = calls_to(kMesh);
        ASSERT_EQ(mesh.size(), 1u);
        EXPECT_EQ(mesh[0].a[0], kMeshRec);
        EXPECT_EQ(mesh[0].a[1], 3u);
    }
    prepare();
    poke32(kMeshPtr, 0);
    go(1);
    EXPECT_TRUE(calls_to(kMesh).empty());
}

TEST_F(Loop, PerFrameWorkInOrder) {
    prepare();
    go(2);
    const std::vector<u32> want = {kFlip, kSoundVolume, kPads, kButton, kButton, kPlayer, kView, kSmEntry, kOverlays,
                                   kEntityLogic, kMarker, kEntityB1, kPickupFly, kEntityDraw, kEntityB2, kSelect,
                                   kProjected};
    // The second frame is compared because the ambient sound fires in the first and would add
    // kSound calls. No kVsync follows, so the list runs to the call that ended the run.
    EXPECT_EQ(between(kGteDist, 2, kVsync), want) << "Start tested for the arming, then for the toggle";
    EXPECT_EQ(calls_to(kView)[0].a[0], kViewRec);
    EXPECT_EQ(calls_to(kView)[0].a[1], 0x8007F9B0u);
    // Paused: no player, no state machine; the rest still runs.
    prepare();
    at_frame_end = [this](u32) { poke32(kPause, 1); };
    go(2);
    const auto second = between(kGteDist, 2, kVsync);
    EXPECT_EQ(std::count(second.begin(), second.end(), kPlayer), 0);
    EXPECT_EQ(std::count(second.begin(), second.end(), kSmEntry), 0);
    EXPECT_EQ(std::count(second.begin(), second.end(), kOverlays), 1);
    at_frame_end = nullptr;
}

// The per-frame callees that other routines' descriptions place: entered with
// the return address of their call site.
TEST_F(Loop, PerFrameCallSitesReturnWhereDescribed) {
    prepare();
    go(2);
    // A callee returns eight bytes after its call, past the delay slot: the call at 0x8001A38C
    // must enter kPlayer with return address 0x8001A394.
    EXPECT_EQ(expect_call_returns(k_layout_loop, entered, {0x8001A38Cu, 0x8001A5E8u, 0x8001A614u}), 3u);
    EXPECT_EQ(expect_call_returns_at(k_layout_entities, entered, {0x8001A5E8u}), 1u);
}

TEST_F(Loop, LeftAtEveryBlockEnd) {
    every_block_end(
        "top-level loop",
        [this] {
            prepare();
            poke16(kState + 0x1D4, 1);
            poke16(kShake, 3);
            poke32(kZoom, 40);
            rands = {5, 9, 1, 2, 3, 4};
        },
        [this] { go(2); },
        [this] {
            // Just the first argument of each call goes in, as the other registers may hold
            // leftovers. The 0x300 bytes from 0x8007B888 take in words such as kTally, kFrames and
            // kViewPtr.
            std::ostringstream o;
            o << std::hex;
            for (const GuestCall& c : calls) o << c.callee << '(' << c.a[0] << ") ";
            return o.str() + dump(0x8007B888u, 0x300) + dump(kViewRec, 0x38);
        });
}

}  // namespace
}  // namespace game_test
