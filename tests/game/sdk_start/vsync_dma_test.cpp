// The VSync wait and its poll, the text output, the vertical-blank set-up,
// handler and slot setter, the DMA set-up, handler and channel setter, and the
// video mode word. Neighbouring routines are played by the stepper; every
// case with calls or loops is also left at its block ends and resumed.
#include <sstream>

#include "harness/game_machine.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/dma.h"
#include "sdk_start/calls.h"

namespace game_test {
namespace {

// The routines under test: each test enters one of them directly with run(), while the ones it
// calls are played, so a failure points at a single routine.
constexpr u32 kWait = 0x80029018u, kPoll = 0x80029190u, kText = 0x80029228u, kVbSetUp = 0x80029A38u,
              kVbHandler = 0x80029A90u, kSlotSet = 0x80029AFCu, kDmaSetUp = 0x80029B58u,
              kDmaHandler = 0x80029BA4u, kChannelSet = 0x80029D24u;
// Both tables hold eight words and sit right against live data: kSlots + 4 * 8 is kCount, and
// kDmaSlots + 4 * 8 is 0x800736A4, the register-block pointer. An index that slips past its range
// check would overwrite one of them, which is why the setter tests look at those words too.
constexpr u32 kTimerMark = 0x80072530u, kCountMark = 0x80072534u, kSlots = 0x80073650u, kCount = 0x80073670u,
              kDmaSlots = 0x80073684u;
constexpr u32 kB5B = 0x80029288u, kC0A = 0x80029298u, kSetHandlerStub = 0x800292D8u, kPut = 0x800280ACu,
              kFlush = 0x800281A8u, kPrintf = 0x8002797Cu;
constexpr u32 kDicr = 0x1F8010F4u, kGpuStat = 0x1F801814u;

// Shared fixture: fresh() sets a known machine state, a test runs one guest routine, and the
// played neighbours leave only their entries in calls. What the routine did is then read from
// guest RAM, the I/O registers and that list.
class SdkServices : public GameMachine {
protected:
    // With bit 0 of the status register clear no interrupt is taken, so the vertical-blank count
    // moves only when a test or the routine under test moves it. The services get empty bodies: a
    // call is recorded but has no effect. kText and kPoll are not in this list because some tests
    // run them for real; the others play them after fresh().
    void fresh() {
        reset_game();
        ctx.cop0[PSX_COP0_SR] &= ~1u;
        for (u32 w : {kB5B, kC0A, kSetHandlerStub, kPut, kFlush, kPrintf}) play(w, [](GameMachine&) {});
    }
    // The state that every_block_end uses to judge a run. It includes sp, s0 and s1, so a stack
    // frame or saved register that is not restored shows up as a difference, not just a wrong
    // result.
    std::string text() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " count=" << ram32(kCount) << " marks=" << ram32(kCountMark) << "/"
          << ram32(kTimerMark) << " sp=" << ctx.gpr[29] << " s0=" << ctx.gpr[16] << " s1=" << ctx.gpr[17]
          << " calls=" << distinct_calls_text(calls);
        return s.str();
    }
};

// The expected polls follow from the two counts. Mode 0 first polls for the mark itself with 0
// units. A larger mode polls for mark + mode - 1 with mode - 1 units: mode 5 with mark 39 gives
// {43, 4}. Both then poll for count + 1 with 1 unit, 41 from a count of 40, since the played poll
// leaves the count alone. Modes -1 and 1 do not poll.
TEST_F(SdkServices, WaitModes) {
    // The polls are played: each records its target and budget; a played poll
    // lets one vertical blank pass when asked to.
    struct Case {
        const char* what;
        s32 mode;
        u32 count, count_mark;
        std::vector<std::pair<u32, u32>> polls;  // target, units
        // Whether the routine moves both marks: the count mark to the current count and the timer
        // mark to the counter value. The modes that return without waiting must leave both as they
        // were.
        bool marks;
    };
    const Case cases[] = {
        {"mode -1", -1, 40, 7, {}, false},
        {"mode 1", 1, 40, 7, {}, false},
        {"mode 0", 0, 40, 39, {{39, 0}, {41, 1}}, true},
        {"mode 0 below the mark", 0, 3, 39, {{39, 0}, {4, 1}}, true},
        {"mode 2", 2, 40, 39, {{40, 1}, {41, 1}}, true},
        {"mode 5", 5, 40, 39, {{43, 4}, {41, 1}}, true},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            poke32(kCount, c.count);
            poke32(kCountMark, c.count_mark);
            // Root counter 1 counts lines: it stands still over the routine.
            ctx.write32(0x1F801114u, 0x100);
            // The mark is above the counter value on purpose, so the elapsed time has to wrap at
            // 16 bits.
            poke32(kTimerMark, 10);
            play(kPoll, [](GameMachine&) {});
        };
        auto go = [&] { run(kWait, {(u32)c.mode}); };
        setup();
        go();
        const u32 r = ctx.read32(0x1F801110u) & 0xFFFF;
        if (c.mode < 0) {
            EXPECT_EQ(v0(), c.count) << c.what;
        } else {
            // The difference is taken modulo 65536. With the counter at 0 and the mark at 10 both
            // lines expect 65526. The second line agrees with the first only while r is below 10,
            // so it also proves that the wrap really took place.
            EXPECT_EQ(v0(), (r - 10) & 0xFFFF) << c.what;
            EXPECT_EQ(v0(), 65536 - (10 - r)) << c.what << ": the wrap";
        }
        std::vector<std::pair<u32, u32>> polls;
        for (const GuestCall& k : calls) polls.push_back({k.a[0], k.a[1]});
        EXPECT_EQ(polls, c.polls) << c.what;
        EXPECT_EQ(ram32(kCountMark), c.marks ? c.count : c.count_mark) << c.what;
        EXPECT_EQ(ram32(kTimerMark), c.marks ? r : 10u) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        every_block_end(c.what, setup, go, [&] { return text(); });
    }
}

// The number of answers left shows how often the status was read. The second read is the
// reference. If its bit 22 is clear the routine stops there, leaving 2 of 4 answers. If it is set,
// reads go on until bit 31 differs from the reference: in the second case 0x00400000 twice, then
// 0x80400000, five reads of six.
TEST_F(SdkServices, WaitOnAnInterlacedDisplayWaitsForTheFieldBit) {
    struct Case {
        const char* what;
        std::vector<u32> status;  // GPU status reads in order (the last repeats)
        size_t left;              // answers still queued afterwards
    };
    const Case cases[] = {
        {"progressive", {0, 0x80000000u, 0x80000000u, 0x12345}, 2},
        {"interlaced, field bit back", {0, 0x00400000u, 0x00400000u, 0x00400000u, 0x80400000u, 7}, 1},
        {"interlaced, field bit changed", {0, 0x80400000u, 0x00400000u, 7}, 1},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            play(kPoll, [](GameMachine&) {});
            ctx.write32(0x1F801114u, 0x100);
            g_mmio.answers[kGpuStat] = std::deque<u32>(c.status.begin(), c.status.end());
        };
        auto go = [&] { run(kWait, {0}); };
        setup();
        go();
        EXPECT_EQ(g_mmio.answers[kGpuStat].size(), c.left) << c.what;
        // The queue length is part of the compared state, so a resumed run that reads the status
        // once more or once less is noticed.
        every_block_end(c.what, setup, go, [&] { return text() + std::to_string(g_mmio.answers[kGpuStat].size()); });
    }
}

// The poll returns once count >= target as signed numbers. Unsigned, 0xFFFFFFFF would already be
// past target 0 and the third case would not time out. With 0 units the first failed test leads
// straight to the time-out.
TEST_F(SdkServices, PollAndTimeOut) {
    struct Case {
        const char* what;
        u32 count, target, units;
        bool timeout;
    };
    const Case cases[] = {
        {"reached", 5, 5, 0, false},
        {"beyond", 6, 5, 1, false},
        {"signed: a negative count is below", 0xFFFFFFFFu, 0, 0, true},
        {"no budget", 4, 5, 0, true},
        {"one unit without a vertical blank", 4, 5, 1, true},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            play(kText, [](GameMachine&) {});
            poke32(kCount, c.count);
        };
        auto go = [&] { run(kPoll, {c.target, c.units}); };
        setup();
        go();
        std::vector<GuestCall> want;
        // The time-out path in order: the message, then the two BIOS calls, kC0A with arguments 3
        // and 0.
        if (c.timeout)
            want = {{kText, {0x8007AEC8u, 0, 0, 0}, {}}, {kB5B, {0, 0, 0, 0}, {}}, {kC0A, {3, 0, 0, 0}, {}}};
        std::vector<GuestCall> got;
        // Only arguments that carry meaning are compared. The other argument registers may hold
        // leftovers, so they are set to zero in the copy.
        for (const GuestCall& k : calls)
            got.push_back({k.callee, {k.a[0], k.callee == kC0A ? k.a[1] : 0, 0, 0}, {}});
        EXPECT_EQ(got, want) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        // Limited to cases without a budget, as a single unit can mean 32,768 passes, each with
        // block ends of its own.
        if (c.units == 0)
            every_block_end(c.what, setup, go, [&] { return distinct_calls_text(calls); });
    }
    // One unit is 32,768 polls of the count after the first test: the loop
    // head is reached once from that test and once after every poll.
    fresh();
    play(kText, [](GameMachine&) {});
    poke32(kCount, 4);
    u32 heads = 0;
    // Cleared just before the run, so that continuations gathered by the cases above do not enter
    // the tally.
    bios_test::g_block_ends = bios_test::BlockEnds{};
    run(kPoll, {5, 1});
    for (u32 k : bios_test::g_block_ends.continuations) heads += k == 0x800291B8u;
    EXPECT_EQ(heads, 1u + 32768u);
    EXPECT_EQ(calls.size(), 3u) << "then the time-out";
}

// A null pointer and an empty string are different cases: null prints the default text, while a
// string that starts with its terminator prints nothing. Bytes are loaded signed, so 0x80 reaches
// the output routine as 0xFFFFFF80.
TEST_F(SdkServices, TextOutput) {
    struct Case {
        const char* what;
        std::vector<u8> bytes;  // empty: a0 = 0
        std::vector<u32> chars;
    };
    const Case cases[] = {
        {"default text", {}, {'(', 'n', 'o', ' ', 't', 'e', 'x', 't', ')', '\n'}},
        {"high bytes arrive negative", {'A', 0x80, 0xFF, 0}, {'A', 0xFFFFFF80u, 0xFFFFFFFFu}},
        {"empty text", {0}, {}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            put_bytes(0x80100000u, c.bytes);
        };
        auto go = [&] { run(kText, {c.bytes.empty() ? 0u : 0x80100000u}); };
        setup();
        go();
        std::vector<u32> chars;
        for (const GuestCall& k : calls)
            if (k.callee == kPut) chars.push_back(k.a[0]);
        EXPECT_EQ(chars, c.chars) << c.what;
        // Must stop the test here, because back() on an empty list is undefined. The flush is
        // expected last even when no character was put out.
        ASSERT_FALSE(calls.empty()) << c.what;
        EXPECT_EQ(calls.back().callee, kFlush) << c.what;
        every_block_end(c.what, setup, go, [&] { return distinct_calls_text(calls); });
    }
}

TEST_F(SdkServices, VerticalBlankSetUpHandlerAndSlots) {
    auto setup = [&] {
        fresh();
        // The slots and the count start non-zero, so that the zeros checked below can only come
        // from the set-up routine.
        for (u32 i = 0; i < 8; ++i) poke32(kSlots + 4 * i, 0x80100000u + i);
        poke32(kCount, 99);
        // Drops earlier register writes, as the list is compared whole: the set-up may make
        // exactly one write, the mode of root counter 1.
        g_mmio.writes.clear();
    };
    auto go = [&] { run(kVbSetUp); };
    setup();
    go();
    // The set-up returns the address of its slot setter, which is how a caller gets hold of it.
    EXPECT_EQ(v0(), kSlotSet);
    EXPECT_EQ(ram32(kCount), 0u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ram32(kSlots + 4 * i), 0u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].callee, kSetHandlerStub);
    EXPECT_EQ(calls[0].a[0], 0u);
    EXPECT_EQ(calls[0].a[1], kVbHandler);
    EXPECT_EQ(g_mmio.writes, (std::vector<IoWrite>{{0x1F801114u, 0x100, 32}}));
    every_block_end("vertical-blank set-up", setup, go, [&] { return text(); });

    // Handler: the count first, then the non-empty slots in order; a routine
    // that fills a later slot is called in the same pass.
    const u32 a = 0x80100000u, b = 0x80100100u, late = 0x80100200u;
    std::vector<std::string> order;
    auto hsetup = [&] {
        fresh();
        // The played routines append to this list, so each repeated run has to start with an empty
        // one.
        order.clear();
        poke32(kCount, 7);
        poke32(kSlots + 4 * 1, a);
        poke32(kSlots + 4 * 5, b);
        play(a, [&](GameMachine&) { order.push_back("a count=" + std::to_string(ram32(kCount))); });
        // Slot 7 is filled while slot 5 is being served. It is reached in the same pass only if
        // the handler loads each slot when it gets there, not from a copy made beforehand.
        play(b, [&](GameMachine&) {
            order.push_back("b");
            poke32(kSlots + 4 * 7, late);
        });
        play(late, [&](GameMachine&) { order.push_back("late"); });
    };
    auto hgo = [&] { run(kVbHandler); };
    hsetup();
    hgo();
    EXPECT_EQ(order, (std::vector<std::string>{"a count=8", "b", "late"}));
    EXPECT_EQ(ram32(kCount), 8u);
    every_block_end("vertical-blank handler", hsetup, hgo, [&] {
        std::string s;
        for (const auto& x : order) s += x + ";";
        return s + text();
    });
    fresh();
    // The count wraps from 0xFFFFFFFF to 0 like any 32-bit word.
    poke32(kCount, 0xFFFFFFFFu);
    run(kVbHandler);
    EXPECT_EQ(ram32(kCount), 0u) << "all slots empty: only the count";
    EXPECT_TRUE(calls.empty());

    // Slot setter.
    struct Case {
        u32 index, old_routine, routine, result, slot_after;
    };
    // The setter returns the previous routine, and a routine of 0 empties the slot: {7, b, a, b,
    // a} replaces b by a and hands back b. Indexes 8 and 0xFFFFFFFF are refused with result 0, so
    // the range check must hold for negative numbers as well.
    for (const Case& c : {Case{4, 0, a, 0, a}, Case{4, a, a, a, a}, Case{0, a, 0, a, 0}, Case{7, b, a, b, a},
                          Case{8, 0, a, 0, 0}, Case{0xFFFFFFFFu, 0, a, 0, 0}}) {
        fresh();
        poke32(kCount, 0x33);
        if (c.index < 8) poke32(kSlots + 4 * c.index, c.old_routine);
        EXPECT_EQ(run(kSlotSet, {c.index, c.routine}), c.result) << c.index;
        if (c.index < 8) {
            EXPECT_EQ(ram32(kSlots + 4 * c.index), c.slot_after) << c.index;
        }
        EXPECT_EQ(ram32(kCount), 0x33u) << "slot 8 would be the count";
    }
}

TEST_F(SdkServices, DmaSetUpAndChannelSetter) {
    auto setup = [&] {
        fresh();
        for (u32 i = 0; i < 8; ++i) poke32(kDmaSlots + 4 * i, 0x80100000u + i);
        // Enable bits and the force bit are set beforehand, so that reading 0 afterwards proves
        // the register was cleared.
        ctx.write32(kDicr, 0x00FF8000u);
    };
    auto go = [&] { run(kDmaSetUp); };
    every_block_end("DMA set-up", setup, go, [&] {
        std::ostringstream s;
        for (u32 i = 0; i < 8; ++i) s << ram32(kDmaSlots + 4 * i) << ",";
        return s.str() + text() + std::to_string(ctx.read32(kDicr));
    });
    setup();
    EXPECT_EQ(run(kDmaSetUp), kChannelSet);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ram32(kDmaSlots + 4 * i), 0u);
    EXPECT_EQ(ctx.read32(kDicr), 0u);
    ASSERT_EQ(calls.size(), 1u);
    // Interrupt source 3 is the DMA controller; the vertical-blank set-up registers its handler
    // for source 0.
    EXPECT_EQ(calls[0].a[0], 3u);
    EXPECT_EQ(calls[0].a[1], kDmaHandler);

    struct Case {
        const char* what;
        u32 channel, old_routine, routine, dicr_before, result, dicr_after;
    };
    const u32 R = 0x80100000u;
    // Installing sets bit 16 + channel and the master enable, bit 23, and keeps the rest:
    // 0x00010000 becomes 0x00850000 for channel 2. Removing clears only the channel's bit. Setting
    // the routine already there leaves the register alone, so the third case does not gain bit 23.
    // Channel 7 is refused.
    const Case cases[] = {
        {"install channel 2", 2, 0, R, 0x00010000u, 0, 0x00850000u},
        {"remove channel 2", 2, R, 0, 0x00840000u, R, 0x00800000u},
        {"the same routine", 3, R, R, 0x00080000u, R, 0x00080000u},
        {"channel 7", 7, 0, R, 0x00010000u, 0, 0x00010000u},
    };
    for (const Case& c : cases) {
        fresh();
        if (c.channel < 7) poke32(kDmaSlots + 4 * c.channel, c.old_routine);
        ctx.write32(kDicr, c.dicr_before);
        EXPECT_EQ(run(kChannelSet, {c.channel, c.routine}), c.result) << c.what;
        // The mask leaves out the flag bits 24 to 31, which report completions and are not part of
        // the enables.
        EXPECT_EQ(ctx.read32(kDicr) & 0x00FFFFFFu, c.dicr_after) << c.what;
        if (c.channel < 7) {
            EXPECT_EQ(ram32(kDmaSlots + 4 * c.channel), c.routine) << c.what;
        }
        EXPECT_EQ(ram32(0x800736A4u), 0x1F801080u) << c.what << ": the register-block pointer stays";
    }
}

// Completes an ordering-table clear (channel 6) of n words at 0x80110000.
void clear_table(CPUState& ctx, u32 n) {
    // Bit 27 enables channel 6 in the DMA control register; without it the transfer below would
    // not start.
    ctx.write32(0x1F8010F0u, ctx.read32(0x1F8010F0u) | 0x08000000u);
    // This transfer runs downwards, so it is given the address of the last word: for n = 4 that is
    // 0x0011000C, and it ends at 0x00110000.
    ctx.write32(0x1F8010E0u, 0x00110000u + 4 * (n - 1));
    ctx.write32(0x1F8010E4u, n);
    ctx.write32(0x1F8010E8u, 0x11000002u);
    // Lets the controller's time pass without running guest code, so the completion is flagged
    // before the handler is entered.
    dma_advance(100000);
}

TEST_F(SdkServices, DmaHandler) {
    const u32 r6 = 0x80100000u;
    std::vector<u32> dicr_seen;
    u32 again = 0;
    auto setup = [&] {
        fresh();
        dicr_seen.clear();
        // Allows one more transfer per run. Without this limit the routine would flag its channel
        // anew on every call and the handler would not come to an end.
        again = 1;
        poke32(kDmaSlots + 4 * 6, r6);
        play(r6, [&](GameMachine&) {
            // Read before the new transfer is started, because that transfer sets the channel's
            // flag again.
            dicr_seen.push_back(ctx.read32(kDicr));
            if (again) {
                again = 0;
                clear_table(ctx, 4);  // flagged again while its routine runs
            }
        });
        ctx.write32(kDicr, 0x00C00000u);  // channel 6 and the master enable
        clear_table(ctx, 4);
    };
    auto go = [&] { run(kDmaHandler); };
    setup();
    ASSERT_NE(ctx.read32(kDicr) & 0x40000000u, 0u) << "the transfer flagged channel 6";
    go();
    ASSERT_EQ(dicr_seen.size(), 2u) << "served again in a further scan";
    // The order matters: if the flag were cleared after the routine, the completion that arrives
    // during the routine would be wiped out and the second call lost.
    EXPECT_EQ(dicr_seen[0] & 0x7F000000u, 0u) << "acknowledged before its routine";
    EXPECT_EQ(ctx.read32(kDicr) & 0xFF000000u, 0u);
    EXPECT_EQ(ram32(kDmaSlots + 28), 0u);
    every_block_end("channel 6 twice", setup, go, [&] {
        std::ostringstream s;
        s << dicr_seen.size() << " " << std::hex << (ctx.read32(kDicr) >> 24) << " " << ctx.gpr[29];
        return s.str();
    });

    // The force bit: one line with the register, then seven channel lines.
    auto dsetup = [&] {
        fresh();
        // Bit 15 is the force bit; no channel is enabled or flagged here.
        ctx.write32(kDicr, 0x00008000u);
        // A RAM copy stands in for the registers: seven blocks 16 bytes apart, each with a
        // distinct first word. The handler finds them through the pointer at 0x800736A4, so line i
        // must report 0x100 + i.
        for (u32 i = 0; i < 7; ++i) poke32(0x80101000u + 16 * i, 0x100 + i);
        poke32(0x800736A4u, 0x80101000u);
    };
    every_block_end("diagnostic", dsetup, go, [&] { return text(); });
    dsetup();
    run(kDmaHandler);
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].a[0], 0x8007AF58u);
    EXPECT_EQ(calls[0].a[1], ctx.read32(kDicr));
    for (u32 i = 0; i < 7; ++i) {
        EXPECT_EQ(calls[1 + i].a[0], 0x8007AF74u);
        EXPECT_EQ(calls[1 + i].a[1], i);
        EXPECT_EQ(calls[1 + i].a[2], 0x100 + i);
    }
    fresh();
    ctx.write32(kDicr, 0x00800000u);
    run(kDmaHandler);
    EXPECT_TRUE(calls.empty()) << "nothing flagged, no force bit: no line";
}

// The setter returns the old value and stores the new one whole: after 1 has been set twice,
// setting 0x12345678 returns 1, and the getter then gives all 32 bits back.
TEST_F(SdkServices, VideoModeWord) {
    poke32(0x800736B0u, 0);
    EXPECT_EQ(run(0x80029DF8u, {1}), 0u);
    EXPECT_EQ(run(0x80029DF8u, {1}), 1u) << "the same value again";
    EXPECT_EQ(run(0x80029E0Cu), 1u);
    EXPECT_EQ(run(0x80029DF8u, {0x12345678u}), 1u);
    EXPECT_EQ(run(0x80029E0Cu), 0x12345678u);
}

}  // namespace
}  // namespace game_test
