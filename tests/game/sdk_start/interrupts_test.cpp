// The interrupt and callback manager and the register context: start-up,
// set handler with its kernel calls, the dispatcher's passes and its
// unserved-interrupt count, stop and restart, the mask routines, the
// zero-fill, and save/restore of a context. Kernel-call wrappers and the
// routines the manager calls are played by the stepper; every case is also
// left at its block ends and resumed.
#include <sstream>

#include "harness/game_machine.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "sdk_start/calls.h"

namespace game_test {
namespace {

// Runs the guest's interrupt routines by address on the emulated machine and checks the return
// value, RAM, interrupt registers and recorded calls. fresh() resets the machine and plays the
// outside routines, running() then plants the memory of a started manager, and a case pokes its
// own sources and handlers on top, so the steps belong in that order. Most cases keep this in a
// setup lambda and the guest run in a go lambda, check one straight run, then hand both to
// every_block_end with a text summary of the outcome.
constexpr u32 kStartUp = 0x8002943Cu, kDispatch = 0x80029514u, kSetHandler = 0x800296E4u, kStop = 0x8002982Cu,
              kRestart = 0x800298CCu, kFill = 0x80029944u, kSave = 0x80029968u, kRestore = 0x800299A4u;
// The 11 handler words from 0x800725AC take 44 bytes and end at 0x800725D8, where the enabled mask
// sits. The word at kState is two halfwords, started in the low one and in-dispatch in the high
// one: 1 reads as started and idle, 0x10000 as in dispatch.
constexpr u32 kState = 0x800725A8u, kHandlers = 0x800725ACu, kEnabled = 0x800725D8u, kContext = 0x800725E0u,
              kTable = 0x80073610u, kUnserved = 0x80073640u;
constexpr u32 kIStat = 0x1F801070u, kIMask = 0x1F801074u, kDpcr = 0x1F8010F0u;
// The wrapper names give the kernel table and function number, as the table in
// kernel_calls_test.cpp pairs them: 0x80029288 goes to vector 0xB0 with number 0x5B.
constexpr u32 kB5B = 0x80029288u, kC0A = 0x80029298u, kB17 = 0x80029A08u, kB18 = 0x80029A18u, kB19 = 0x80029A28u,
              kA72 = 0x800299F0u, kPrintf = 0x8002797Cu, kVblankSetUp = 0x80029A38u, kDmaSetUp = 0x80029B58u;

class Interrupts : public GameMachine {
protected:
    // With SR bit 0 clear, psx_irq_raise only leaves a pending bit in I_STAT, so the dispatcher
    // runs just where a case runs it.
    void fresh() {
        reset_game();
        ctx.cop0[PSX_COP0_SR] &= ~1u;  // no interrupt is taken in these cases
        for (u32 w : {kB5B, kC0A, kB18, kB19, kA72, kPrintf}) play(w, [](GameMachine&) {});
        // B(17h) does not return: the played call ends the run.
        play(kB17, [this](GameMachine&) { ctx.gpr[31] = 0; });
    }
    u32 istat() { return ctx.read16(kIStat); }
    u32 imask() { return ctx.read16(kIMask); }
    // The manager running with a saved context, as after a start-up.
    void running(u32 mask) {
        // These are the words StartUp finds after a real start-up. The handlers and the enabled
        // mask stay as they are, so a case that wants a source served pokes both itself.
        poke32(kState, 1);
        poke32(kContext, 0x800294A4u);
        poke32(kContext + 4, 0x800735C0u);
        ctx.write16(kIMask, mask);
    }
    // Manager state has to appear in this text for the resumed runs to cover it. SR is cut to
    // 0x401: bit 0 enables interrupts and bit 10 lets the hardware interrupt line through.
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " flags=" << ram32(kState) << " mask=" << imask()
          << " enabled=" << ram32(kEnabled) << " stat=" << istat() << " dpcr=" << ctx.read32(kDpcr)
          << " unserved=" << ram32(kUnserved) << " sp=" << ctx.gpr[29] << " sr=" << (ctx.cop0[PSX_COP0_SR] & 0x401)
          << " handlers=";
        for (u32 n = 0; n < 11; ++n) s << ram32(kHandlers + 4 * n) << ",";
        s << " calls=" << distinct_calls_text(calls);
        return s.str();
    }
};

TEST_F(Interrupts, StartUp) {
    auto setup = [&] {
        fresh();
        // Each set-up routine returns a routine address in v0, and start-up has to store it in its
        // table: this one at kTable + 0x14, the DMA one at kTable + 0x04.
        play(kVblankSetUp, [this](GameMachine&) { ctx.gpr[2] = 0x80029AFCu; });
        play(kDmaSetUp, [this](GameMachine&) { ctx.gpr[2] = 0x80029D24u; });
        // The start values differ from the expected ones, so a mask of 0, a DPCR of 0x33333333 and
        // a zeroed handler word can only be start-up's work.
        ctx.write16(kIMask, 0x7FF);
        ctx.write32(kDpcr, 0x07654321u);
        poke32(kHandlers + 8, 0x12345678u);
        poke32(kUnserved, 5);
    };
    auto go = [&] { run(kStartUp); };
    setup();
    go();
    EXPECT_EQ(v0(), kState);
    EXPECT_EQ(ram32(kState), 1u) << "started, not in dispatch";
    EXPECT_EQ(ram32(kContext + 4), 0x800735C0u) << "the context's sp: the interrupt stack";
    EXPECT_EQ(ram32(kContext), 0x800294A4u) << "the context resumes after the save";
    EXPECT_EQ(ram32(kHandlers + 8), 0u) << "the state record was zeroed";
    EXPECT_EQ(ram32(kTable + 0x14), 0x80029AFCu);
    EXPECT_EQ(ram32(kTable + 0x04), 0x80029D24u);
    EXPECT_EQ(imask(), 0u);
    // DPCR gives a DMA channel four bits, a priority in the low three and an enable in bit 3, so a
    // digit of 3 means priority 3 and disabled.
    EXPECT_EQ(ctx.read32(kDpcr), 0x33333333u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 0x401u, 0x401u) << "the critical section was left";
    // Comparing the whole list makes an extra, missing or reordered call fail: the context is
    // registered before the two set-ups, and A(72h) comes last.
    std::vector<u32> callees;
    for (const GuestCall& c : calls) callees.push_back(c.callee);
    EXPECT_EQ(callees, (std::vector<u32>{kB19, kVblankSetUp, kDmaSetUp, kA72}));
    EXPECT_EQ(calls[0].a[0], kContext);
    // A second start-up returns 0 and changes nothing.
    const std::string once = state();
    calls.clear();
    // A second zeroing of the record would wipe this non-zero word.
    poke32(kHandlers, 0x80100000u);
    const std::string before = state();
    run(kStartUp);
    EXPECT_EQ(v0(), 0u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ram32(kHandlers), 0x80100000u);
    EXPECT_EQ(ram32(kTable + 0x14), 0x80029AFCu);
    every_block_end("start-up", setup, go, [&] { return state(); });
}

TEST_F(Interrupts, SetHandler) {
    // old_routine is the handler planted before the call, 0 for none, and result is the handler
    // the call must hand back. mask_after is the hardware mask, enabled_after the manager's own
    // copy, and the two have to agree in each row.
    struct Case {
        const char* what;
        bool started;
        u32 source, old_routine, routine;
        u32 result;
        std::vector<GuestCall> kcalls;
        u32 mask_after, enabled_after, entry_after;
    };
    const u32 R = 0x80100000u, Q = 0x80100100u;
    // Sources 0, 4, 5 and 6 upwards differ in kernel calls, not in mask handling: installing
    // source 5 turns mask 0x8 into 0x8 | 1 << 5 = 0x28. The last row is negative as a signed
    // number, so it is refused only if the range test is unsigned.
    const Case cases[] = {
        {"install source 0", true, 0, 0, R, 0, {{kB5B, {0, 0, 0, 0}, {}}, {kC0A, {3, 0, 0, 0}, {}}}, 0x9, 0x9, R},
        {"remove source 0", true, 0, R, 0, R, {{kB5B, {1, 0, 0, 0}, {}}, {kC0A, {3, 1, 0, 0}, {}}}, 0x8, 0x8, 0},
        {"install source 5", true, 5, 0, R, 0, {{kC0A, {1, 0, 0, 0}, {}}}, 0x28, 0x28, R},
        {"replace source 4", true, 4, Q, R, Q, {{kC0A, {0, 0, 0, 0}, {}}}, 0x18, 0x18, R},
        {"install source 2", true, 2, 0, R, 0, {}, 0xC, 0xC, R},
        {"the same routine again", true, 3, R, R, R, {}, 0x8, 0x8, R},
        {"not started", false, 2, Q, R, Q, {}, 0xC, 0xC, Q},
        {"source 11", true, 11, 0, R, 0, {}, 0x8, 0x8, 0},
        {"source 0x80000000", true, 0x80000000u, 0, R, 0, {}, 0x8, 0x8, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            running(0x8);
            // Source 3 stays installed and unmasked in all rows, which shows that changing another
            // source leaves its bit alone. An old handler gets its enabled bit here and its
            // hardware bit below, as a real install would have left them.
            poke32(kEnabled, 0x8 | (c.source < 11 && c.old_routine ? 1u << c.source : 0u));
            if (c.source == 3 || (c.source < 11 && c.old_routine)) poke32(kHandlers + 4 * (c.source & 15), c.old_routine);
            if (c.source != 3) poke32(kHandlers + 12, R);
            if (c.source < 11 && c.old_routine && c.source != 3) ctx.write16(kIMask, 0x8 | 1u << c.source);
            if (!c.started) poke32(kState, 0);
            // The setup's own mask writes are logged too; clearing the log leaves only what the
            // guest routine writes.
            g_mmio.writes.clear();
            calls.clear();
        };
        auto go = [&] { run(kSetHandler, {c.source, c.routine}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        std::vector<GuestCall> got;
        // Only a0, and a1 for C(0Ah), are compared; the other argument registers are set to 0
        // because the expected rows say nothing about them.
        for (const GuestCall& k : calls) got.push_back({k.callee, {k.a[0], k.callee == kC0A ? k.a[1] : 0, 0, 0}, {}});
        EXPECT_EQ(got, c.kcalls) << c.what;
        EXPECT_EQ(imask(), c.mask_after) << c.what;
        EXPECT_EQ(ram32(kEnabled) & 0xFFFF, c.enabled_after) << c.what;
        // Source 11 has no entry: 4 * 11 bytes past kHandlers is 0x800725D8, the enabled mask
        // itself.
        if (c.source < 11) {
            EXPECT_EQ(ram32(kHandlers + 4 * c.source), c.entry_after) << c.what;
        }
        // Reinstalling the same routine, calling before start-up and naming a source out of range
        // must all return without touching the hardware.
        if (c.result == c.routine || !c.started || c.source >= 11) {
            EXPECT_TRUE(g_mmio.writes.empty()) << c.what << ": no register write";
        }
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(Interrupts, DispatcherServesPendingSourcesInOrder) {
    const u32 h0 = 0x80100000u, h3 = 0x80100100u;
    std::vector<std::string> seen;
    // Allows one repeat only. If the handler raised source 0 on each call, the dispatcher would
    // find it pending on each pass and not finish.
    u32 again = 0;
    auto setup = [&] {
        fresh();
        running(0x9);
        poke32(kEnabled, 0x9);
        poke32(kHandlers, h0);
        poke32(kHandlers + 12, h3);
        seen.clear();
        again = 1;
        play(h0, [&](GameMachine&) {
            std::ostringstream s;
            s << "h0 stat=" << std::hex << istat() << " busy=" << (ram32(kState) >> 16);
            seen.push_back(s.str());
            // Source 0 comes again while its handler runs, once.
            if (again) {
                again = 0;
                psx_irq_raise(0, 0);
            }
        });
        play(h3, [&](GameMachine&) {
            std::ostringstream s;
            s << "h3 stat=" << std::hex << istat();
            seen.push_back(s.str());
        });
        psx_irq_raise(0, 0);
        psx_irq_raise(3, 0);
        psx_irq_raise(2, 0);  // pending and unmasked in no way: left alone
    };
    auto go = [&] { run(kDispatch); };
    setup();
    go();
    // I_STAT starts as 0xD (sources 0, 2, 3). Bit 0 is acknowledged before h0 runs, leaving 0xC;
    // h0 raises it again, so h3, with bit 3 acknowledged, sees 0x5. The new source 0 waits for a
    // second pass, where h0 sees 0x4.
    EXPECT_EQ(seen, (std::vector<std::string>{"h0 stat=c busy=1", "h3 stat=5", "h0 stat=4 busy=1"}));
    EXPECT_EQ(istat(), 0x4u) << "source 2 is not the manager's";
    EXPECT_EQ(ram32(kState), 1u) << "the in-dispatch flag is cleared";
    EXPECT_EQ(ram32(kUnserved), 0u) << "nothing unmasked is left";
    EXPECT_EQ(calls.back().callee, kB17);
    // The handlers' log is part of the summary because state() shows only the final I_STAT, not
    // the order or what each handler saw.
    every_block_end("two sources", setup, go, [&] {
        std::ostringstream s;
        for (const auto& x : seen) s << x << ";";
        return s.str() + state();
    });
}

TEST_F(Interrupts, DispatcherNotStartedAndUnservedCount) {
    fresh();
    psx_irq_raise(3, 0);
    run(kDispatch);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].callee, kPrintf);
    EXPECT_EQ(calls[0].a[0], 0x8007AF1Cu);
    EXPECT_EQ(calls[0].a[1], 0x8u);
    EXPECT_EQ(calls[1].callee, kB17);
    EXPECT_EQ(ram32(kState), 0u);
    EXPECT_EQ(istat(), 0x8u) << "nothing acknowledged";

    // Source 3 pending and unmasked without a handler in the manager.
    fresh();
    running(0x8);
    psx_irq_raise(3, 0);
    // No handler is set and the enabled mask is 0, so the source stays pending and each exit adds
    // one. The report comes on run 2,050, which starts with a count of 2,049, and it also resets
    // the count.
    for (u32 i = 1; i <= 2049; ++i) {
        run(kDispatch);
        ASSERT_EQ(ram32(kUnserved), i);
    }
    for (const GuestCall& c : calls) ASSERT_NE(c.callee, kPrintf) << "2,049 exits only count";
    EXPECT_EQ(istat(), 0x8u);
    calls.clear();
    run(kDispatch);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].callee, kPrintf);
    EXPECT_EQ(calls[0].a[0], 0x8007AF38u);
    EXPECT_EQ(calls[0].a[1], 0x8u);
    EXPECT_EQ(calls[0].a[2], 0x8u);
    EXPECT_EQ(ram32(kUnserved), 0u);
    EXPECT_EQ(istat(), 0u) << "every source acknowledged";
    run(kDispatch);
    EXPECT_EQ(ram32(kUnserved), 0u) << "an exit with nothing pending";
}

TEST_F(Interrupts, StopRestartAndMasks) {
    auto setup = [&] {
        fresh();
        running(0x9);
        ctx.write32(kDpcr, 0x0BA98888u);
        ctx.cop0[PSX_COP0_SR] |= 1u;
        psx_irq_raise(2, 0);
    };
    // The results in between are parked in registers 20 to 23 (s4-s7), which MIPS routines
    // preserve for their callers, so the later runs leave them intact.
    auto go = [&] {
        run(kStop);
        ctx.gpr[20] = v0();
        run(kStop);
        ctx.gpr[21] = v0();
        ctx.gpr[22] = imask() << 16 | istat();
        ctx.gpr[23] = ctx.read32(kDpcr);
        run(kRestart);
    };
    setup();
    ctx.cop0[PSX_COP0_SR] &= ~1u;
    go();
    EXPECT_EQ(ctx.gpr[20], kState);
    EXPECT_EQ(ctx.gpr[21], 0u) << "a second stop";
    EXPECT_EQ(ctx.gpr[22], 0u) << "mask 0 and every source acknowledged";
    // Stop clears the enable bit of each channel and keeps the priorities: 0x0BA98888 becomes
    // 0x03210000. Restart must bring the full value back.
    EXPECT_EQ(ctx.gpr[23], 0x0BA98888u & 0x77777777u);
    EXPECT_EQ(v0(), kState);
    EXPECT_EQ(imask(), 0x9u);
    EXPECT_EQ(ctx.read32(kDpcr), 0x0BA98888u);
    EXPECT_EQ(ram32(kState), 1u);
    std::vector<u32> callees;
    for (const GuestCall& c : calls) callees.push_back(c.callee);
    // One call each for two stops and one restart: the second stop returns before reaching the
    // kernel.
    EXPECT_EQ(callees, (std::vector<u32>{kB18, kB19}));
    EXPECT_EQ(calls[1].a[0], kContext);
    EXPECT_EQ(run(kRestart), 0u) << "a second restart";
    every_block_end("stop and restart", [&] {
        setup();
        ctx.cop0[PSX_COP0_SR] &= ~1u;
    }, go, [&] { return state(); });

    // Restart before any start-up: no context to register.
    fresh();
    EXPECT_EQ(run(kRestart), 0u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ram32(kState), 0u);

    // Mask routines.
    fresh();
    ctx.write16(kIMask, 0x45);
    // In dispatch but not started, so the 1 returned by 0x800293FC can come only from the high
    // halfword.
    poke32(kState, 0x10000);
    EXPECT_EQ(run(0x8002940Cu), 0x45u);
    EXPECT_EQ(run(0x800293FCu), 1u);
    EXPECT_EQ(run(0x80029424u, {0}), 0x45u);
    EXPECT_EQ(imask(), 0u);
    // The routine returns the mask it replaces, here 0, and bit 16 of the argument is lost because
    // the mask is a halfword.
    EXPECT_EQ(run(0x80029424u, {0x10045}), 0u);
    EXPECT_EQ(imask(), 0x45u);
}

TEST_F(Interrupts, ZeroFill) {
    struct Case {
        s32 count;
        u32 cleared;
    };
    // The count is in words and signed, so 0 and -3 clear nothing. The fill starts at the second
    // word: the first guards the front, and with 1,050 words the last 49 of the 1,100 guard the
    // end.
    for (const Case& c : {Case{0, 0}, Case{-3, 0}, Case{3, 3}, Case{1050, 1050}}) {
        auto setup = [&] {
            fresh();
            for (u32 i = 0; i < 1100; ++i) poke32(0x80100000u + 4 * i, 0xFFu);
        };
        auto go = [&] { run(kFill, {0x80100004u, (u32)c.count}); };
        auto cleared = [&] {
            u32 n = 0;
            for (u32 i = 0; i < 1100; ++i) n += ram32(0x80100000u + 4 * i) == 0;
            return n;
        };
        setup();
        go();
        EXPECT_EQ(cleared(), c.cleared) << c.count;
        EXPECT_EQ(ram32(0x80100000u), 0xFFu) << c.count;
        // Only the count of 3 is also stepped through its block ends.
        if (c.count > 0 && c.count < 10)
            every_block_end("zero-fill", setup, go, [&] { return std::to_string(cleared()); });
    }
}

TEST_F(Interrupts, ContextSaveAndRestore) {
    const u32 rec = 0x80100000u;
    fresh();
    for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x500 + r;
    ctx.gpr[28] = 0x8007B888u;
    ctx.gpr[30] = 0x801FFE80u;
    ctx.gpr[2] = 0x99;
    run(kSave, {rec});
    EXPECT_EQ(v0(), 0u);
    // Record order: ra, sp, fp, s0-s7, gp. The ra is 0 because the run was started with that
    // return address.
    const u32 want[12] = {0, 0x801FFF00u, 0x801FFE80u, 0x510, 0x511, 0x512, 0x513, 0x514, 0x515, 0x516, 0x517,
                          0x8007B888u};
    for (u32 i = 0; i < 12; ++i) EXPECT_EQ(ram32(rec + 4 * i), want[i]) << "word " << i;
    struct Case {
        const char* what;
        u32 result, sp;
    };
    // A result of 0 comes back as 0, unlike C's longjmp, which turns it into 1. The third row
    // shows that a record can be restored again, the last that sp is taken from the record, which
    // start-up relies on to put the context on the interrupt stack.
    for (const Case& c : {Case{"result 7", 7, 0x801FFF00u}, Case{"result 0", 0, 0x801FFF00u},
                          Case{"again", 7, 0x801FFF00u}, Case{"a replaced sp word", 1, 0x801FF000u}}) {
        poke32(rec + 4, c.sp);
        for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0;
        ctx.gpr[28] = ctx.gpr[30] = 0;
        run(kRestore, {rec, c.result});  // continues at the saved ra (0: the end of the run)
        EXPECT_EQ(v0(), c.result) << c.what;
        EXPECT_EQ(ctx.gpr[29], c.sp) << c.what;
        EXPECT_EQ(ctx.gpr[30], 0x801FFE80u) << c.what;
        EXPECT_EQ(ctx.gpr[28], 0x8007B888u) << c.what;
        for (u32 r = 16; r < 24; ++r) EXPECT_EQ(ctx.gpr[r], 0x500 + r) << c.what;
    }
}

}  // namespace
}  // namespace game_test
