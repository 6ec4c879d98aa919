// The continuous read's set-up, the frame hand-over, the position query and
// the ring set-up.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Guest entry points that the tests run directly. With a ring mode, kSetup itself passes kHandOver
// and kReadyCbFn on as callback addresses.
constexpr u32 kSetup = 0x8002F878u, kReadyCbFn = 0x8002F8FCu, kHandOver = 0x8002F928u, kQuery = 0x8002F9B4u,
              kRingSetup = 0x8002FA18u;
// Callees of the routines above. Each test plays them with a lambda that takes its arguments from
// gpr[4] and gpr[5] and leaves its result in gpr[2].
constexpr u32 kIssueFn = 0x80031E08u, kSetDma3 = 0x80032308u, kSetReady = 0x80031DE8u, kHandler = 0x8002FB98u,
              kRingStart = 0x8002FA48u;
// Guest RAM state shared by the routines. kLastPos holds four bytes and ends right where kLastWord
// begins.
constexpr u32 kLayout = 0x8009CDF8u, kLastPos = 0x8009CD58u, kLastWord = 0x8009CD5Cu, kPending = 0x8009CD84u,
              kWriteIdx = 0x8009CD8Cu, kFrameIdx = 0x8009CD90u, kRingBase = 0x8009CDA8u, kRingSlots = 0x8009CDACu,
              kFrameCb = 0x8009CDB0u;

class ReadSetup : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        play(kIssueFn, [this](GameMachine&) {
            // The second argument points to a parameter byte and may be null. Modes expects a
            // single byte over both commands, so just one of them may pass a pointer.
            if (ctx.gpr[5] != 0) mode_sent.push_back(ram8(ctx.gpr[5]));
            ctx.gpr[2] = 1;
        });
        play(kSetDma3, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kSetReady, [this](GameMachine&) { ctx.gpr[2] = 0; });
    }
    std::vector<u8> mode_sent;
};

TEST_F(ReadSetup, Modes) {
    struct Case {
        // The byte sent is the low byte of the mode: 0x1A0 gives 0xA0 and 0x100 gives 0x00. The
        // two modes with bit 0x100 set install the ring callbacks and write the layout word.
        u32 mode;
        u8 byte;
        bool ring;
        u32 layout;
    } cases[] = {{0x80, 0x80, false, 0xABCD}, {0x1A0, 0xA0, true, 0}, {0x100, 0x00, true, 1}};
    for (const Case& c : cases) {
        // A value that set-up never writes, so a layout word left alone (mode 0x80) differs from
        // one set to 0 or 1.
        poke32(kLayout, 0xABCD);
        calls.clear();
        mode_sent.clear();
        EXPECT_EQ(run(kSetup, {c.mode}), 1u);
        std::vector<std::pair<u32, u32>> seen;
        for (const GuestCall& g : calls) seen.push_back({g.callee, g.a[0]});
        std::vector<std::pair<u32, u32>> want = {{kIssueFn, 0x0E}};
        // Both callbacks must be in place after command 0Eh and before 1Bh.
        if (c.ring) want.insert(want.end(), {{kSetDma3, kHandOver}, {kSetReady, kReadyCbFn}});
        want.push_back({kIssueFn, 0x1B});
        EXPECT_EQ(seen, want) << std::hex << c.mode;
        EXPECT_EQ(mode_sent, std::vector<u8>{c.byte}) << std::hex << c.mode;
        EXPECT_EQ(ram32(kLayout), c.layout) << std::hex << c.mode;
    }
    // The result is that of 1Bh.
    play(kIssueFn, [this](GameMachine&) { ctx.gpr[2] = ctx.gpr[4] == 0x1B ? 0 : 1; });
    EXPECT_EQ(run(kSetup, {0x80}), 0u);
}

TEST_F(ReadSetup, HandOver) {
    for (bool callback : {true, false}) {
        // Slots are 32 bytes, so slot 3 starts at 0x80100000 + 3 * 32 = 0x80100060. Its word at +8
        // is 0x80100068 and its position at +0x1C is 0x8010007C.
        poke32(kFrameIdx, 3);
        poke32(kWriteIdx, 7);
        poke32(kRingBase, 0x80100000u);
        poke32(kPending, 1);
        poke32(kFrameCb, callback ? 0x80120000u : 0);
        poke32(0x80100068u, 0x00010005u);
        put_bytes(0x8010007Cu, {0x00, 0x02, 0x10, 0x02});
        if (callback) play(0x80120000u, [this](GameMachine&) { ctx.gpr[2] = 0; });
        calls.clear();
        run(kHandOver);
        // The slot's low halfword becomes 2; the mask leaves the upper half unchecked.
        EXPECT_EQ(ram32(0x80100060u) & 0xFFFFu, 2u);
        EXPECT_EQ(bytes_at(kLastPos, 4), (std::vector<u8>{0x00, 0x02, 0x10, 0x02}));
        EXPECT_EQ(ram32(kLastWord), 0x00010005u);
        // The frame index takes over the write index instead of stepping from 3 to 4.
        EXPECT_EQ(ram32(kFrameIdx), 7u);
        EXPECT_EQ(ram32(kPending), 0u);
        u32 cb_calls = 0;
        for (const GuestCall& g : calls) cb_calls += g.callee == 0x80120000u;
        EXPECT_EQ(cb_calls, callback ? 1u : 0u);
    }
}

TEST_F(ReadSetup, PositionQuery) {
    struct Case {
        // Positions are BCD minute, second and frame, and the query reports the one after the
        // stored one. With 75 frames to a second, 00:59:74 carries through both fields to
        // 01:00:00.
        std::vector<u8> pos, want;
    } cases[] = {{{0x00, 0x02, 0x00}, {0x00, 0x02, 0x01}}, {{0x00, 0x59, 0x74}, {0x01, 0x00, 0x00}}};
    for (const Case& c : cases) {
        poke32(kLayout, 0);
        put_bytes(kLastPos, c.pos);
        poke32(kLastWord, 0x1234);
        // The fourth 0xEE must survive, as the query writes three bytes only.
        put_bytes(0x80110000u, {0xEE, 0xEE, 0xEE, 0xEE});
        EXPECT_EQ(run(kQuery, {0x80110000u}), 0x1234u);
        EXPECT_EQ(bytes_at(0x80110000u, 4), (std::vector<u8>{c.want[0], c.want[1], c.want[2], 0xEE}));
    }
    // With layout 1 there is no position to give: the result is all ones and the buffer stays as
    // it was.
    poke32(kLayout, 1);
    put_bytes(0x80110000u, {0xEE, 0xEE, 0xEE});
    EXPECT_EQ(run(kQuery, {0x80110000u}), 0xFFFFFFFFu);
    EXPECT_EQ(bytes_at(0x80110000u, 3), (std::vector<u8>{0xEE, 0xEE, 0xEE}));
}

TEST_F(ReadSetup, RingSetupAndDataCallbackForward) {
    // The sum shows that both arguments reach the callee and that its result comes back:
    // 0x80100000 + 8.
    play(kRingStart, [this](GameMachine&) { ctx.gpr[2] = ctx.gpr[4] + ctx.gpr[5]; });
    EXPECT_EQ(run(kRingSetup, {0x80100000u, 8}), 0x80100008u);
    EXPECT_EQ(ram32(kRingBase), 0x80100000u);
    EXPECT_EQ(ram32(kRingSlots), 8u);
    // Weighting the first argument by 16 exposes a swap: (1, 2) gives 0x12, (2, 1) would give
    // 0x21.
    play(kHandler, [this](GameMachine&) { ctx.gpr[2] = ctx.gpr[4] * 16 + ctx.gpr[5]; });
    calls.clear();
    EXPECT_EQ(run(kReadyCbFn, {1, 2}), 0x12u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].callee, kHandler);
}

TEST_F(ReadSetup, ResumeCases) {
    play(kRingStart, [this](GameMachine&) { ctx.gpr[2] = 5; });
    play(kHandler, [this](GameMachine&) { ctx.gpr[2] = 6; });
    play(0x80120000u, [this](GameMachine&) { ctx.gpr[2] = 0; });
    // Puts the result, the shared words, the query's output and the call count into one string, so
    // a difference in any of them shows.
    auto state = [this] {
        std::ostringstream o;
        o << std::hex << v0() << ' ' << ram32(kLayout) << ' ' << ram32(kFrameIdx) << ' ' << ram32(kPending) << ' '
          << ram32(kLastWord) << ' ' << ram32(kLastPos) << ' ' << ram32(0x80110000u) << ' ' << calls.size();
        return o.str();
    };
    // A hand-over clears the pending word and moves the frame index, so both are put back before
    // each run.
    auto ring = [this] {
        calls.clear();
        poke32(kFrameIdx, 3);
        poke32(kWriteIdx, 7);
        poke32(kRingBase, 0x80100000u);
        poke32(kPending, 1);
        poke32(kFrameCb, 0x80120000u);
        // Slot 3's position is 00:59:74, which sends the later query through the carry.
        put_bytes(0x8010007Cu, {0x00, 0x59, 0x74, 0x02});
        poke32(kLayout, 0);
    };
    for (u32 mode : {0x80u, 0x1A0u})
        every_block_end("set-up", [&] { calls.clear(); poke32(kLayout, 9); }, [&] { run(kSetup, {mode}); }, state);
    every_block_end("hand-over", ring, [&] { run(kHandOver); }, state);
    // The hand-over fills the last position and word for the query; clearing the calls afterwards
    // keeps its own out of the count.
    every_block_end("query", [&] { ring(); run(kHandOver); calls.clear(); }, [&] { run(kQuery, {0x80110000u}); }, state);
    every_block_end("ring set-up", [&] { calls.clear(); }, [&] { run(kRingSetup, {0x80100000u, 8}); }, state);
    every_block_end("callback", [&] { calls.clear(); }, [&] { run(kReadyCbFn, {1, 2}); }, state);
}

}  // namespace
}  // namespace game_test
