// VRAM transfer requests on the harness: the trace routine and the driver's
// enqueue slot played and recorded, the rectangle check run translated under
// the front ends. Each case is re-entered at every block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kCheck = 0x8002AC8Cu, kFill = 0x8002ADA8u, kFillDisplay = 0x8002AE38u, kLoad = 0x8002AED0u;
constexpr u32 kStore = 0x8002AF30u, kMove = 0x8002AF90u;
constexpr u32 kEnqueue = 0x8002C9A0u, kFillSlot = 0x8002C1BCu, kSendList = 0x8002C904u, kStoreSlot = 0x8002C628u,
              kLoadSlot = 0x8002C3ECu;
// kTraceRoutine is a pointer cell, not a routine: start() stores kTrace in it, so a call made
// through the pointer lands on the played routine and is recorded.
constexpr u32 kTrace = 0x80180000u, kTraceRoutine = 0x8007429Cu, kLevel = 0x800742A2u, kLimits = 0x800742A4u;
constexpr u32 kBad = 0x8007B118u, kRectLine = 0x8007B124u, kTraced = 0x8007B138u;
constexpr u32 kMovePacket = 0x80074338u, kRect = 0x80100000u, kName = 0x8007B154u;

class VramRequests : public GameMachine {
protected:
    // Builds the whole input state of a case, so the same call can serve again for each re-entry.
    // enqueue_result matters only to the front ends that queue; the check runs with the default.
    void start(u32 level, s16 x, s16 y, s16 w, s16 h, u32 enqueue_result = 3) {
        reset_game();
        // 0x77 marks the trace routine's result, so a v0 of 0x77 shows that the last trace call's
        // return value was handed on.
        play(kTrace, [this](GameMachine&) { ctx.gpr[2] = 0x77u; });
        play(kEnqueue, [this, enqueue_result](GameMachine&) { ctx.gpr[2] = enqueue_result; });
        poke32(kTraceRoutine, kTrace);
        poke_bytes(kLevel, {(u8)level});
        poke32(kLimits, 1024u | 512u << 16);  // vram_width, vram_height
        // The cast to u16 comes before widening so that a negative x cannot spill into y: x -1, y
        // 0 gives 0x0000FFFF, where plain sign extension would give 0xFFFFFFFF.
        poke32(kRect, (u16)x | (u32)(u16)y << 16);
        poke32(kRect + 4, (u16)w | (u32)(u16)h << 16);
        calls.clear();
    }
    std::vector<GuestCall> traces() const {
        std::vector<GuestCall> t;
        for (const GuestCall& c : calls)
            if (c.callee == kTrace) t.push_back(c);
        return t;
    }
    // The text handed to every_block_end: the result, the stack pointer, the callee-saved s0-s3,
    // the five packet words and the rectangle, so a change in one of them shows up as a different
    // string.
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s3=" << ctx.gpr[16] << "," << ctx.gpr[17] << ","
          << ctx.gpr[18] << "," << ctx.gpr[19] << " packet=";
        for (u32 a = kMovePacket; a < kMovePacket + 20; a += 4) s << ram32(a) << ",";
        s << " rect=" << ram32(kRect) << "," << ram32(kRect + 4);
        return s.str();
    }
};

TEST_F(VramRequests, RectangleCheck) {
    struct Case {
        const char* what;
        u32 level;
        s16 x, y, w, h;
        u32 v0;
        bool bad_line, traced_line;  // the first line (at most one), then the rectangle line
    };
    // The limits are inclusive: 1023 + 1 = 1024 passes and 1 + 1024 = 1025 fails. In the row with
    // x 8 and w -2 the sum 6 is within the width, so only a test of w itself can reject it.
    const Case cases[] = {
        {"level 0: nothing read, 2", 0, -5, 0, 0, 0, 2, false, false},
        {"level 1, all of VRAM: passes", 1, 0, 0, 1024, 512, 0, false, false},
        {"level 1, x 1: beyond the width", 1, 1, 0, 1024, 512, 0x77, true, false},
        {"level 1, y 1: beyond the height", 1, 0, 1, 1024, 512, 0x77, true, false},
        {"level 1, x -1", 1, -1, 0, 4, 4, 0x77, true, false},
        {"level 1, y -1", 1, 0, -1, 4, 4, 0x77, true, false},
        {"level 1, w 0", 1, 0, 0, 0, 4, 0x77, true, false},
        {"level 1, h 0", 1, 0, 0, 4, 0, 0x77, true, false},
        {"level 1, w -2", 1, 8, 0, -2, 4, 0x77, true, false},
        {"level 1, 1 x 1 at the far corner", 1, 1023, 511, 1, 1, 0, false, false},
        {"level 2, good rectangle: traced", 2, 0, 0, 16, 16, 0x77, false, true},
        {"level 2, bad rectangle: traced the same", 2, -1, 0, 0, 16, 0x77, false, true},
        {"level 3: nothing", 3, -1, 0, 0, 16, 2, false, false},
    };
    for (const Case& c : cases) {
        auto setup = [&] { start(c.level, c.x, c.y, c.w, c.h); };
        auto go = [&] { run(kCheck, {kName, kRect}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << c.what;
        const auto t = traces();
        const bool lines = c.bad_line || c.traced_line;
        // Stops the test before t[0] and t[1] are read from a list that is too short.
        ASSERT_EQ(t.size(), lines ? 2u : 0u) << c.what;
        if (lines) {
            EXPECT_EQ(t[0].a[0], c.bad_line ? kBad : kTraced) << c.what;
            EXPECT_EQ(t[0].a[1], kName) << c.what;
            EXPECT_EQ(t[1].a[0], kRectLine) << c.what;
            // The halfwords must arrive sign-extended: x -1 is expected as 0xFFFFFFFF, not
            // 0x0000FFFF.
            EXPECT_EQ(t[1].a[1], (u32)(s32)c.x) << c.what;
            EXPECT_EQ(t[1].a[2], (u32)(s32)c.y) << c.what;
            EXPECT_EQ(t[1].a[3], (u32)(s32)c.w) << c.what;
            // The format and three values fill a0-a3, so h, the fifth argument, is found on the
            // stack.
            EXPECT_EQ(t[1].stack[0], (u32)(s32)c.h) << c.what;
        }
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(VramRequests, QueuedFillsLoadsAndStores) {
    struct Case {
        const char* what;
        u32 routine;
        std::vector<u32> args;
        // Expected values: name is the trace line's second argument, slot the enqueue's a0 and
        // word its a3.
        u32 name, slot, word;
    };
    // The fill word packs the components as r, g << 8 and b << 16, each cut to its low byte:
    // 0x1FF, 0, 0x80 gives 0x008000FF. The displayed-area variant also sets bit 31, giving
    // 0x808000FF.
    const Case cases[] = {
        {"fill", kFill, {kRect, 0x1FF, 0, 0x80}, 0x8007B13Cu, kFillSlot, 0x008000FFu},
        {"fill into the displayed area", kFillDisplay, {kRect, 0x1FF, 0, 0x80}, 0x8007B148u, kFillSlot, 0x808000FFu},
        {"fill, components cut to 8 bits", kFill, {kRect, 0x12345601, 0xFFFF02, 0x103}, 0x8007B13Cu, kFillSlot,
         0x00030201u},
        {"load", kLoad, {kRect, 0x80120000u}, 0x8007B154u, kLoadSlot, 0x80120000u},
        {"store", kStore, {kRect, 0x80130000u}, 0x8007B160u, kStoreSlot, 0x80130000u},
    };
    for (const Case& c : cases) {
        // Level 2 shows which name the front end passed; a bad rectangle is queued all the same.
        auto setup = [&] { start(2, 1, 0, 1024, 512, 0xFFFFFFFFu); };
        auto go = [&] { run(c.routine, c.args); };
        setup();
        go();
        EXPECT_EQ(v0(), 0xFFFFFFFFu) << c.what << ": the enqueue's result";
        // Two trace lines and then the enqueue; the count must hold before calls[2] is read.
        ASSERT_EQ(calls.size(), 3u) << c.what;
        EXPECT_EQ(calls[0].a[1], c.name) << c.what;
        EXPECT_EQ(calls[2].callee, kEnqueue) << c.what;
        // The 8 is the rectangle's size in bytes, four halfwords.
        const u32 want[4] = {c.slot, kRect, 8, c.word};
        EXPECT_TRUE(std::equal(want, want + 4, calls[2].a)) << c.what << std::hex << ": a0-a3 " << calls[2].a[0] << ","
                                                            << calls[2].a[1] << "," << calls[2].a[2] << "," << calls[2].a[3];
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(VramRequests, Move) {
    struct Case {
        const char* what;
        s16 w, h;
        u32 dx, dy;
        bool queued;
        u32 destination;
    };
    // Only a zero size is refused, so w -4 goes through. The destination packs dy over the low
    // half of dx: 64, 32 gives 0x00200040, and a dx of 0xFFFFFFFF keeps just 0xFFFF.
    const Case cases[] = {
        {"w 0: refused", 0, 5, 0, 0, false, 0},
        {"h 0: refused", 5, 0, 0, 0, false, 0},
        {"w -4, h 2: queued as it is", -4, 2, 64, 32, true, 0x00200040u},
        {"destination -1, 3", 8, 8, 0xFFFFFFFFu, 3, true, 0x0003FFFFu},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            // Level 0 keeps the trace routine silent, so the enqueue is the only call that can
            // appear in calls.
            start(0, 0x12, 0x34, c.w, c.h, 1);
            // Marks packet words 2 to 4, so a refused move can be seen to leave word 2 alone and a
            // queued one to overwrite all three.
            for (u32 i = 2; i < 5; ++i) poke32(kMovePacket + 4 * i, 0xDEAD0000u + i);
        };
        auto go = [&] { run(kMove, {kRect, c.dx, c.dy}); };
        setup();
        go();
        if (!c.queued) {
            EXPECT_EQ(v0(), 0xFFFFFFFFu) << c.what;
            EXPECT_TRUE(calls.empty()) << c.what;
            EXPECT_EQ(ram32(kMovePacket + 8), 0xDEAD0002u) << c.what << ": the packet is untouched";
        } else {
            EXPECT_EQ(v0(), 1u) << c.what;
            ASSERT_EQ(calls.size(), 1u) << c.what;
            // 20 bytes are the header word and the four words counted in its top byte, 0x04.
            const u32 want[4] = {kSendList, kMovePacket, 20, 0};
            EXPECT_TRUE(std::equal(want, want + 4, calls[0].a)) << c.what;
            EXPECT_EQ(ram32(kMovePacket), 0x04FFFFFFu) << c.what;
            EXPECT_EQ(ram32(kMovePacket + 4), 0x80000000u) << c.what;
            EXPECT_EQ(ram32(kMovePacket + 8), 0x00340012u) << c.what;
            EXPECT_EQ(ram32(kMovePacket + 12), c.destination) << c.what;
            // Width and height go in unchanged as halfwords: w -4, h 2 gives 0x0002FFFC.
            EXPECT_EQ(ram32(kMovePacket + 16), (u32)(u16)c.w | (u32)(u16)c.h << 16) << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

}  // namespace
}  // namespace game_test
