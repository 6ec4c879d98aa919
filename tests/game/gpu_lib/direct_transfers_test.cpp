// Direct VRAM transfers on the harness: GPUSTAT scripted, channel 2's
// control word read from guest RAM (the dma2_chcr word points there and the
// played time-out check clears its busy bit after a set number of checks), the vertical-blank count, the time-out check, the
// completion-routine registration, the rectangle check, the trace routine and
// the driver's slots played and recorded. Each case is re-entered at every
// block end.
#include <memory>
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kLoad = 0x8002D340u, kStore = 0x8002D42Cu, kMove = 0x8002D518u, kSend = 0x8002D65Cu, kDone = 0x8002D758u;
constexpr u32 kCheck = 0x8002AC8Cu, kVsync = 0x80029018u, kTimeOut = 0x8002D15Cu, kSetCallback = 0x80029308u;
constexpr u32 kLoadSlot = 0x8002C3ECu, kStoreSlot = 0x8002C628u, kSendList = 0x8002C904u, kTrace = 0x80180000u;
constexpr u32 kQueueStep = 0x8002CC50u;
constexpr u32 kTraceRoutine = 0x8007429Cu, kLevel = 0x800742A2u, kDeadline = 0x800743DCu, kCount = 0x800743E0u;
constexpr u32 kMovePacket = 0x80074338u, kGp1 = 0x1F801814u, kChcrWord = 0x800743B4u, kControl = 0x80150000u;
constexpr u32 kRect = 0x80100000u, kRam = 0x80120000u, kBusy = 0x01000000u, kReady = 0x14802000u;

class DirectTransfers : public GameMachine {
protected:
    // busy: channel 2 is busy until that many time-out checks have run;
    // timeouts: the time-out check's results in turn (0 once they run out).
    void start(u32 busy, std::deque<u32> gpustat, std::vector<u32> timeouts = {}, u32 level = 0) {
        reset_game();
        g_mmio.answers[kGp1] = std::move(gpustat);
        poke32(kChcrWord, kControl);
        poke32(kControl, busy ? kBusy | 0x201u : 0x201u);
        // The fixed count makes the deadline predictable: 5000 + 240 gives the 5240 that
        // WaitAndStart expects.
        play(kVsync, [this](GameMachine&) { ctx.gpr[2] = 5000; });
        auto left = std::make_shared<std::vector<u32>>(timeouts);
        auto checks = std::make_shared<u32>(0);
        // Counts first, then compares: with busy 2 the first check leaves the channel busy and the
        // second frees it, so the routine makes two checks. With busy 99 the channel stays busy,
        // and only a scripted 0xFFFFFFFF ends the wait.
        play(kTimeOut, [this, left, checks, busy](GameMachine&) {
            if (++*checks >= busy) poke32(kControl, 0x201u);
            ctx.gpr[2] = left->empty() ? 0 : left->front();
            if (!left->empty()) left->erase(left->begin());
        });
        // These share the result 0x55, which differs from the 0 and 0xFFFFFFFF expected of the
        // transfers, so a callee's value left in v0 by mistake would show.
        for (u32 f : {kCheck, kSetCallback, kLoadSlot, kStoreSlot, kSendList, kTrace})
            play(f, [this](GameMachine&) { ctx.gpr[2] = 0x55u; });
        poke32(kTraceRoutine, kTrace);
        poke_bytes(kLevel, {(u8)level});
        // Deadline 1 and count 77 are values that no case expects afterwards, so a routine that
        // failed to set them would be noticed.
        poke32(kDeadline, 1);
        poke32(kCount, 77);
        // Halfwords, low one first: x 0x10 and y 0x20 here, width 4 and height 8 in the next word.
        poke32(kRect, 0x00200010u);
        poke32(kRect + 4, 0x00080004u);
        // Marks packet words 2 to 4 with their own index, so that a word the move did not write
        // can be told from one it did.
        for (u32 i = 2; i < 5; ++i) poke32(kMovePacket + 4 * i, 0xDEAD0000u + i);
        calls.clear();
    }
    std::vector<u32> callees() const {
        std::vector<u32> c;
        for (const GuestCall& k : calls) c.push_back(k.callee);
        return c;
    }
    // Gives the first matching call, or null if there was none. The pointer leads into calls, so
    // it must not be used after the next start(), which clears that list.
    const GuestCall* call_of(u32 callee) const {
        for (const GuestCall& k : calls)
            if (k.callee == callee) return &k;
        return nullptr;
    }
    // Text form of what a case leaves behind, passed to every_block_end: the result, the stack
    // pointer, s0 to s2, the two wait variables and the three packet words that the move fills.
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s2=" << ctx.gpr[16] << "," << ctx.gpr[17] << ","
          << ctx.gpr[18] << " deadline=" << ram32(kDeadline) << " count=" << ram32(kCount) << " packet=";
        for (u32 a = kMovePacket + 8; a < kMovePacket + 20; a += 4) s << ram32(a) << ",";
        return s.str();
    }
};

// Each row gives the whole callee sequence, so an extra wait step or a driver call after a
// time-out fails as surely as a lacking one.
TEST_F(DirectTransfers, WaitAndStart) {
    struct Case {
        const char* what;
        u32 routine;
        std::vector<u32> args;
        u32 busy;
        std::deque<u32> gpustat;
        std::vector<u32> timeouts;
        u32 v0;
        std::vector<u32> sequence;
        u32 slot, a0, a1;  // the driver call, when there is one
    };
    // The wait has two conditions. In "busy for two checks" GPUSTAT is ready and the channel is
    // not; in "command word not taken yet" the channel is idle but the first GPUSTAT answer is 0,
    // which costs one time-out check before the ready answer.
    const Case cases[] = {
        {"load: idle and ready at once", kLoad, {kRect, kRam}, 0, {kReady}, {}, 0,
         {kCheck, kVsync, kSetCallback, kLoadSlot}, kLoadSlot, kRect, kRam},
        {"load: busy for two checks", kLoad, {kRect, kRam}, 2, {kReady}, {}, 0,
         {kCheck, kVsync, kTimeOut, kTimeOut, kSetCallback, kLoadSlot}, kLoadSlot, kRect, kRam},
        {"load: command word not taken yet", kLoad, {kRect, kRam}, 0, {0, kReady}, {}, 0,
         {kCheck, kVsync, kTimeOut, kSetCallback, kLoadSlot}, kLoadSlot, kRect, kRam},
        {"load: time-out", kLoad, {kRect, kRam}, 99, {kReady}, {0, 0xFFFFFFFFu}, 0xFFFFFFFFu,
         {kCheck, kVsync, kTimeOut, kTimeOut}, 0, 0, 0},
        {"store", kStore, {kRect, kRam}, 0, {kReady}, {}, 0,
         {kCheck, kVsync, kSetCallback, kStoreSlot}, kStoreSlot, kRect, kRam},
        {"store: time-out", kStore, {kRect, kRam}, 0, {0}, {0xFFFFFFFFu}, 0xFFFFFFFFu, {kCheck, kVsync, kTimeOut}, 0, 0, 0},
        {"move", kMove, {kRect, 0xFFFFFFFFu, 3}, 0, {kReady}, {}, 0,
         {kCheck, kVsync, kSetCallback, kSendList}, kSendList, kMovePacket, 0x00200010u},
        {"move: time-out", kMove, {kRect, 0, 0}, 99, {kReady}, {0xFFFFFFFFu}, 0xFFFFFFFFu, {kCheck, kVsync, kTimeOut},
         0, 0, 0},
        {"list send", kSend, {0x80140000u}, 0, {kReady}, {}, 0, {kVsync, kSetCallback, kSendList}, kSendList,
         0x80140000u, 0},
        {"list send: time-out", kSend, {0x80140000u}, 99, {kReady}, {0xFFFFFFFFu}, 0xFFFFFFFFu,
         {kVsync, kTimeOut}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] { start(c.busy, c.gpustat, c.timeouts); };
        auto go = [&] { run(c.routine, c.args); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << c.what;
        EXPECT_EQ(callees(), c.sequence) << c.what;
        // Holds for the time-out rows too: the deadline is set and the count cleared before the
        // waiting begins.
        EXPECT_EQ(ram32(kDeadline), 5240u) << c.what;
        EXPECT_EQ(ram32(kCount), 0u) << c.what;
        // The list send makes no rectangle check, hence the condition; whether the call had to
        // happen is already settled by the sequence.
        if (const GuestCall* k = call_of(kCheck)) {
            EXPECT_EQ(k->a[1], kRect) << c.what;
        }
        // Absent after a time-out, as the completion routine is registered only once the wait has
        // succeeded.
        if (const GuestCall* k = call_of(kSetCallback)) {
            EXPECT_EQ(k->a[0], 2u) << c.what;
            EXPECT_EQ(k->a[1], kDone) << c.what;
        }
        if (c.slot != 0) {
            const GuestCall* k = call_of(c.slot);
            ASSERT_NE(k, nullptr) << c.what;
            EXPECT_EQ(k->a[0], c.a0) << c.what;
            // A zero a1 means that the second argument is not compared, as for the list send. For
            // the move it is the rectangle's first word, 0x00200010.
            if (c.a1 != 0) {
                EXPECT_EQ(k->a[1], c.a1) << c.what;
            }
        }
        // The stack pointer must be back at its starting value on the time-out path as well.
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

// A width or height of zero makes the move return 0xFFFFFFFF without a driver call or a packet
// write, yet the completion routine has been registered by then.
TEST_F(DirectTransfers, MovePacketAndEmptySizes) {
    struct Case {
        const char* what;
        u32 size_word;
        bool started;
    };
    const Case cases[] = {
        {"w 4, h 8", 0x00080004u, true},
        {"h 0: registered, nothing started", 0x00000004u, false},
        {"w 0", 0x00080000u, false},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start(0, {kReady});
            // Must follow start(), which writes the 4 by 8 size itself.
            poke32(kRect + 4, c.size_word);
        };
        auto go = [&] { run(kMove, {kRect, 0xFFFFFFFFu, 3}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.started ? 0u : 0xFFFFFFFFu) << c.what;
        ASSERT_NE(call_of(kSetCallback), nullptr) << c.what;
        EXPECT_EQ(call_of(kSendList) != nullptr, c.started) << c.what;
        if (c.started) {
            EXPECT_EQ(ram32(kMovePacket + 8), 0x00200010u) << c.what;
            // Destination x is -1 and y is 3. Only the low 16 bits of x may go in: (3 << 16) |
            // 0xFFFF is 0x0003FFFF, while a sign-extended x would overwrite y.
            EXPECT_EQ(ram32(kMovePacket + 12), 0x0003FFFFu) << c.what;
            EXPECT_EQ(ram32(kMovePacket + 16), c.size_word) << c.what;
        } else {
            EXPECT_EQ(ram32(kMovePacket + 8), 0xDEAD0002u) << c.what;
            EXPECT_EQ(ram32(kMovePacket + 16), 0xDEAD0004u) << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(DirectTransfers, ListSendTrace) {
    // The limit is 2, and 255 shows that the level byte is compared unsigned: read as signed it
    // would be -1 and give no trace.
    for (u32 level : {0u, 1u, 2u, 255u}) {
        const std::string what = "level " + std::to_string(level);
        auto setup = [&] { start(0, {kReady}, {}, level); };
        auto go = [&] { run(kSend, {0x80140000u}); };
        setup();
        go();
        const GuestCall* t = call_of(kTrace);
        ASSERT_EQ(t != nullptr, level >= 2) << what;
        if (t) {
            EXPECT_EQ(calls.front().callee, kTrace) << what << ": the trace comes first";
            EXPECT_EQ(t->a[0], 0x8007B1A8u) << what;
            EXPECT_EQ(t->a[1], 0x80140000u) << what;
        }
        every_block_end(what, setup, go, [&] { return state(); });
    }
}

// The transfers register this routine under number 2; when it runs, it registers the queue step
// under the same number in its place.
TEST_F(DirectTransfers, CompletionRoutineRegistersTheQueueStep) {
    auto setup = [&] { start(0, {kReady}); };
    auto go = [&] { run(kDone); };
    setup();
    go();
    EXPECT_EQ(callees(), std::vector<u32>{kSetCallback});
    EXPECT_EQ(calls[0].a[0], 2u);
    EXPECT_EQ(calls[0].a[1], kQueueStep);
    // The setter's own result passes through unchanged, unlike in the transfers, which return 0
    // after the same call.
    EXPECT_EQ(v0(), 0x55u);
    every_block_end("completion", setup, go, [&] { return state(); });
}

}  // namespace
}  // namespace game_test
