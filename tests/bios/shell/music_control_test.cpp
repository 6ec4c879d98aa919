// The shell's music control on the real root counter 1: start and stop, the
// pacing's deadline arithmetic and row hold, and the four position requests.
#include <gtest/gtest.h>

#include "bios/shell/music_machine.h"

namespace bios_test {
namespace {

// Calls the shell's music routines by address and checks the words they leave in RAM, the root
// counter and the SPU. The pacing tests first load a blank module, which sets the tick interval,
// then plant a deadline and a counter value before each call. The request tests need no module:
// they plant the sync flag, row and position and read back the jump that was asked for. Cases
// share one machine, so each plants again the words it depends on.
constexpr u32 kStart = 0x80032740u, kPacing = 0x80032798u, kStopFn = 0x80032874u, kRequestA = 0x8003288Cu,
              kRequestB = 0x800328ECu, kRequestC = 0x80032920u, kRequestD = 0x80032978u;
constexpr u32 kSavedMode = 0x80044E84u, kNextTick = 0x80044E86u;
constexpr u32 kModule = 0x80100000u;

class MusicControl : public MusicMachine {
protected:
    // The order list maps each position to the pattern of the same number, so the tests can plant
    // one value for both.
    void load_blank() {
        Module m;
        m.song_length = 4;
        m.patterns = 4;
        for (u32 i = 0; i < 4; ++i) m.order[i] = (u8)i;
        poke_bytes(kModule, m.bytes());
        run(kLoadEntry, kModule);
    }
    // The deadline is a halfword directly after the saved mode, so it is written as two bytes, low
    // byte first; a word write would spill into what follows.
    void set_next(u32 n) { poke_bytes(kNextTick, {(u8)n, (u8)(n >> 8)}); }
    u32 next() const { return ram16(kNextTick); }
    static void count(u32 t) {
        // The mode goes first because writing it resets the counter to zero; in the other order
        // the planted count would be lost.
        psx_write_half(0x1F801114u, 0x0100u);
        psx_write_half(0x1F801110u, t);
    }
};

TEST_F(MusicControl, StartArmsTheTimerAndStopPutsItBack) {
    // A mode different from the one the start writes, so that both the saving and the putting back
    // can be seen.
    psx_write_half(0x1F801114u, 0x0008u);
    run(kStart);
    EXPECT_EQ(ram16(kSavedMode) & 0x03FFu, 0x0008u);  // the mode as read, with its status bits
    EXPECT_EQ(psx_read_half(0x1F801114u) & 0x03FFu, 0x0100u);
    // The shell's own module slot holds no module yet: the load stops at its signature.
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    run(kStopFn);
    EXPECT_EQ(psx_read_half(0x1F801114u) & 0x03FFu, 0x0008u);
    EXPECT_EQ(spu(0x1DAAu), 0x8000u);
}

TEST_F(MusicControl, PacingRunsATickWhenTheDeadlineIsReached) {
    load_blank();
    const u32 interval = ram32(kTickInterval);
    ASSERT_EQ(interval, 314u);
    // The deadline and count are 16-bit and wrap, so the cases follow the signed difference. Count
    // 0x0010 against deadline 0xFFF0 is 0x20 past it and ticks, moving the deadline to 0x012A;
    // count 0xFFF0 against 0x0005 gives 0xFFEB, which is negative, so it waits.
    const struct {
        u32 next, count;
        bool ticks;
    } cases[] = {{0xFFF0u, 0x0010u, true}, {0x0100u, 0x0100u, true}, {0x0200u, 0x0100u, false},
                 {0x0005u, 0xFFF0u, false}};
    for (const auto& c : cases) {
        set_words(kTick, {0});
        set_next(c.next);
        count(c.count);
        run(kPacing);
        EXPECT_EQ(ram32(kTick), c.ticks ? 1u : 0u) << std::hex << c.next << " " << c.count;
        EXPECT_EQ(next(), c.ticks ? (c.next + interval) & 0xFFFFu : c.next) << std::hex << c.next;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
    // Behind by several ticks: one tick per call, the deadline one interval on each time.
    set_words(kTick, {0});
    set_next(0x1000u);
    for (u32 i = 1; i <= 3; ++i) {
        count(0x1000u + 3 * interval);
        run(kPacing);
        EXPECT_EQ(ram32(kTick), i);
        EXPECT_EQ(next(), 0x1000u + i * interval);
    }
    // After three ticks the deadline is 0x1000 + 942, so a count five short of it must not tick.
    count(0x1000u + 3 * interval - 5);
    run(kPacing);
    EXPECT_EQ(ram32(kTick), 3u);
}

TEST_F(MusicControl, PacingHoldsRow59AwayFromPositionZero) {
    load_blank();
    // Reading row 59 moves on to 60, which is put back to 59 unless the position is 0. A start at
    // row 60 moves to 61 and is past the hold.
    const struct {
        u32 position, row_before, row_after;
        bool due;
    } cases[] = {{3, 59, 59, true}, {0, 59, 60, true}, {3, 60, 61, true}, {3, 59, 59, false}};
    for (const auto& c : cases) {
        set_words(kPattern, {c.position, c.position});
        set_words(kRow, {c.row_before});
        set_words(kTick, {5});  // the next tick reads a row
        // A pending jump would change the row by itself and hide the hold.
        set_words(kJumpPending, {0});
        set_next(0x2000u);
        count(c.due ? 0x2000u : 0x1000u);
        run(kPacing);
        if (c.due)
            EXPECT_EQ(ram32(kRow), c.row_after) << c.position << " " << c.row_before;
        else
            EXPECT_EQ(ram32(kTick), 5u);
    }
    // A row of 60 at position 3 held to 59 only by a due call.
    set_words(kPattern, {3, 3});
    set_words(kRow, {60});
    // The row already has the value the hold acts on, and the call is not due, so an unchanged 60
    // shows that the hold belongs to the tick.
    set_words(kTick, {0});
    set_next(0x2000u);
    count(0x1000u);
    run(kPacing);
    EXPECT_EQ(ram32(kRow), 60u);
}

TEST_F(MusicControl, PositionRequests) {
    // Requests A and C jump only beyond row 30 of position 1: 1/30 is refused, 1/31 accepted for
    // A, and row 40 of position 0 is still too early. A also needs the flag set and B needs it
    // clear, while C clears the flag even when it asks for no jump.
    const struct {
        const char* name;
        u32 fn, flag, position, row, want_pending, want_target, want_flag;
    } cases[] = {
        {"A at position 2", kRequestA, 1, 2, 5, 1, 2, 1},
        {"A at position 0", kRequestA, 1, 0, 40, 0, 77, 1},
        {"A at 1/30", kRequestA, 1, 1, 30, 0, 77, 1},
        {"A at 1/31", kRequestA, 1, 1, 31, 1, 2, 1},
        {"A with the flag clear", kRequestA, 0, 2, 5, 0, 77, 0},
        {"B with the flag clear", kRequestB, 0, 0, 0, 1, 2, 1},
        {"B with the flag set", kRequestB, 1, 0, 0, 0, 77, 1},
        {"C at position 2", kRequestC, 1, 2, 0, 1, 3, 0},
        {"C at 1/30", kRequestC, 1, 1, 30, 0, 77, 0},
        {"C at position 0", kRequestC, 1, 0, 0, 0, 77, 0},
        {"D", kRequestD, 1, 0, 0, 1, 4, 0},
    };
    for (const auto& c : cases) {
        set_words(kSyncFlag, {c.flag});
        // No request has 77 as its target, so a 77 left in place means that no jump was written;
        // the second word clears the pending mark.
        set_words(kJumpTarget, {77, 0});
        set_words(kRow, {c.row, 0, c.position});
        run(c.fn);
        EXPECT_EQ(ram32(kJumpPending), c.want_pending) << c.name;
        EXPECT_EQ(ram32(kJumpTarget), c.want_target) << c.name;
        EXPECT_EQ(ram32(kSyncFlag), c.want_flag) << c.name;
    }
}

}  // namespace
}  // namespace bios_test
