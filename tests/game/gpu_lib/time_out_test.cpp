// Library time-out on the harness: the VSync count routine played with its
// contract for a0 = -1 (the count word, set by the test), the mask routine
// run translated, printf played, GPUSTAT scripted, channel 2's registers and
// DPCR real.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kArm = 0x8002D128u, kCheck = 0x8002D15Cu, kPrintf = 0x8002797Cu, kVsync = 0x80029018u;
constexpr u32 kMask = 0x80029424u, kVblankCount = 0x80073670u;
constexpr u32 kDeadline = 0x800743DCu, kCount = 0x800743E0u, kQueueWrite = 0x800743C8u, kQueueRead = 0x800743CCu;
constexpr u32 kGp1 = 0x1F801814u, kChcr2 = 0x1F8010A8u, kMadr2 = 0x1F8010A0u, kDpcr = 0x1F8010F0u;

class TimeOut : public GameMachine {
protected:
    void start() {
        reset_game();
        play(kPrintf, [this](GameMachine&) { ctx.gpr[2] = 0; });
        // Tests move time by poking the count word; it stands still between calls otherwise.
        play(kVsync, [this](GameMachine&) { ctx.gpr[2] = ram32(kVblankCount); });
        let_run(kMask);
        g_mmio.answers[kGp1] = {0x14802000u};
    }
    // Leaves out writes to other registers, such as the interrupt mask, so that a time-out
    // compares as four writes in order.
    std::vector<IoWrite> writes() const {
        std::vector<IoWrite> w;
        for (const IoWrite& x : g_mmio.writes)
            if (x.address == kGp1 || x.address == kChcr2 || x.address == kDpcr) w.push_back(x);
        return w;
    }
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " deadline=" << ram32(kDeadline)
          << " count=" << ram32(kCount) << " q=" << ram32(kQueueWrite) << "," << ram32(kQueueRead)
          << " mask=" << ctx.read16(0x1F801074u) << " io=";
        for (const IoWrite& w : writes()) s << w.address << ":" << w.value << ",";
        s << " printf=";
        for (const GuestCall& k : calls)
            if (k.callee != kMask) s << k.callee << ":" << k.a[0] << "," << k.a[1] << "," << k.a[2] << "," << k.a[3] << "," << k.stack[0];
        return s.str();
    }
};

TEST_F(TimeOut, ArmSetsTheDeadline) {
    auto setup = [&] {
        start();
        poke32(kVblankCount, 1000);
        // A leftover count, so that the 0 checked below is known to come from the arm.
        poke32(kCount, 77);
    };
    auto go = [&] { run(kArm); };
    setup();
    go();
    EXPECT_EQ(v0(), 1240u);
    EXPECT_EQ(ram32(kDeadline), 1240u);
    EXPECT_EQ(ram32(kCount), 0u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("arm", setup, go, [&] { return state(); });
}

TEST_F(TimeOut, CheckAgainstTheDeadline) {
    struct Case {
        const char* what;
        s32 deadline, now;
        u32 count_before;
        bool times_out;
    };
    // The deadline is compared first: once it is past, the check times out at once. Otherwise the
    // old count is tested against 0xF0000 and raised by one, so 0xF0000 passes and becomes
    // 0xF0001, and the next check fails. As unsigned, -5 would lie far ahead of 3 and pass.
    const Case cases[] = {
        {"now = deadline passes", 500, 500, 0, false},
        {"deadline + 1 < now... one below now times out", 499, 500, 0, true},
        {"far ahead", 100000, 5, 0, false},
        {"count 0xF0000 before passes", 500, 400, 0xF0000, false},
        {"count 0xF0001 before times out", 500, 400, 0xF0001, true},
        {"a negative deadline compared signed", -5, 3, 0, true},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start();
            poke32(kVblankCount, (u32)c.now);
            poke32(kDeadline, (u32)c.deadline);
            poke32(kCount, c.count_before);
            // A write index behind the read index makes the reported count wrap: (5 - 9) & 63 = 60
            // in a ring of 64 entries.
            poke32(kQueueWrite, 5);
            poke32(kQueueRead, 9);
            ctx.write32(kMadr2, 0x00012340u);
            ctx.write16(0x1F801074u, 0x9);
            // The two register writes above are the setup's own and must not stay in the log.
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kCheck); };
        setup();
        go();
        EXPECT_EQ(v0(), c.times_out ? 0xFFFFFFFFu : 0u) << c.what;
        // A time-out by deadline leaves the count as it was; a time-out by count has already
        // raised it, so 0xF0001 is left as 0xF0002.
        EXPECT_EQ(ram32(kCount), c.times_out && c.deadline < c.now ? c.count_before : c.count_before + 1) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        if (c.times_out) {
            ASSERT_EQ(calls.size() >= 1, true);
            // The report may be preceded by one other recorded call, such as the count routine.
            const GuestCall& p = calls[calls[0].callee == kPrintf ? 0 : 1];
            EXPECT_EQ(p.callee, kPrintf) << c.what;
            EXPECT_EQ((std::vector<u32>{p.a[0], p.a[1], p.a[2], p.stack[0]}),
                      (std::vector<u32>{0x8007B208u, (5u - 9u) & 63, 0x14802000u, 0x00012340u}))
                << c.what;
            EXPECT_EQ(ram32(kQueueWrite), 0u) << c.what;
            EXPECT_EQ(ram32(kQueueRead), 0u) << c.what;
            EXPECT_EQ(ram32(0x800743D8u), 0x9u) << c.what << ": the saved mask";
            EXPECT_EQ(ctx.read16(0x1F801074u), 0x9u) << c.what << ": the mask restored";
            const std::vector<IoWrite> w = writes();
            ASSERT_EQ(w.size(), 4u) << c.what;
            EXPECT_EQ(w[0], (IoWrite{kChcr2, 0x401, 32}));
            EXPECT_EQ(w[1].address, kDpcr);
            // Only bit 11 is tested, so the check holds whatever the other DPCR bits were.
            EXPECT_NE(w[1].value & 0x800u, 0u);
            EXPECT_EQ(w[2], (IoWrite{kGp1, 0x02000000u, 32}));
            EXPECT_EQ(w[3], (IoWrite{kGp1, 0x01000000u, 32}));
        } else {
            EXPECT_TRUE(writes().empty()) << c.what;
            EXPECT_EQ(ram32(kQueueWrite), 5u) << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(TimeOut, WithoutVerticalBlanksThe983042ndCheckTimesOut) {
    start();
    poke32(kVblankCount, 10);
    run(kArm);
    u32 first_out = 0;
    // The deadline stays at 10 + 240 = 250 while the count word stays at 10, so only the count can
    // end the wait. Check i sees i - 1, and the first value above 0xF0000 = 983040 is 983041, at i
    // = 983042. The bound ends the loop a few checks later if no time-out comes.
    for (u32 i = 1; i <= 983045 && first_out == 0; ++i)
        if (run(kCheck) != 0) first_out = i;
    EXPECT_EQ(first_out, 983042u);
}

TEST_F(TimeOut, ReportPrintsAtLevelZero) {
    start();
    // The same byte gates the TIM reader's trace, which is silent at 0; this report is not held
    // back by it.
    poke_bytes(0x800742A2u, {0});
    poke32(kVblankCount, 10);
    poke32(kDeadline, 5);
    EXPECT_EQ(run(kCheck), 0xFFFFFFFFu);
    ASSERT_EQ(calls.size() >= 1, true);
    u32 prints = 0;
    for (const GuestCall& k : calls) prints += k.callee == kPrintf;
    EXPECT_EQ(prints, 1u);
}

}  // namespace
}  // namespace game_test
