// Dispatcher: game lookup, call vectors, the BIOS table, calls with a return
// address, the mixed dispatch and the savestate resume.
#include "guest_test_env.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/cpu/translated_kit.h"

namespace guest_test {
namespace {

using namespace psx_kit;


class DispatchTest : public GuestTest {
protected:
    void put_long_vector(u32 at, u32 dest) {
        u32 hi = (dest + 0x8000u) >> 16;  // addiu sign-extends the low half
        poke32(at, 0x3C080000u | hi);
        poke32(at + 4, 0x25080000u | (dest & 0xFFFFu));
        poke32(at + 8, 0x01000008u);
        poke32(at + 12, 0);
    }
};

TEST_F(DispatchTest, GameLookupMatchesOnlyRowAddressesInKseg0Form) {
    EXPECT_EQ(psx_dispatch_game_compiled(&ctx, 0xA0010000), 0);  // KSEG1 alias of a function
    EXPECT_EQ(psx_dispatch_game_compiled(&ctx, 0x00010000), 0);  // KUSEG alias
    const struct {
        u32 a;
        int native_ok, is_entry;
    } cases[] = {
        {0x80010000, 1, 1}, {0x80010002, 0, 0}, {0x80010004, 0, 0}, {0x80010010, 1, 1},
        {0x8001021C, 1, 1}, {0x80010310, 1, 1}, {0x80099C38, 0, 0}, {0x8000FFFC, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(psx_game_text_native_ok(c.a), c.native_ok) << std::hex << c.a;
        EXPECT_EQ(psx_game_is_function_entry(c.a), c.is_entry) << std::hex << c.a;
    }
    const struct {
        u32 a;
        int in_text;
    } pages[] = {{0x80010000, 1}, {0x8009EFFC, 1}, {0x8009F000, 0}, {0x8000FFFC, 0}, {0xA0020000, 1}};
    for (const auto& p : pages) EXPECT_EQ(psx_game_address_in_text(p.a), p.in_text) << std::hex << p.a;
}

TEST_F(DispatchTest, CompiledGameDispatchEntersAtTheRowsResumeValue) {
    EXPECT_EQ(psx_dispatch_game_compiled(&ctx, 0x8001021C), 1);  // a label row resumes
    EXPECT_EQ(ctx.gpr[T2], 2u);
    ctx.gpr[A0] = 2;
    EXPECT_EQ(psx_dispatch_game_compiled(&ctx, 0x80010200), 1);  // an entry row starts
    EXPECT_EQ(ctx.gpr[T2], 1u);
    EXPECT_EQ(ctx.gpr[T0], 2u);
}

TEST_F(DispatchTest, CallVectorStubsAreDecodedAndCharged) {
    const struct {
        u32 target;
        bool long_form;
        u32 dest;
        std::vector<u32> fetches;
    } cases[] = {
        {0xB0, true, 0xBFC00100, {0xB0, 0xB4, 0xB8, 0xBC}},
        {0x800000A0, true, 0xBFC00100, {0x800000A0, 0x800000A4, 0x800000A8, 0x800000AC}},
        {0xC0, false, 0x540, {0xC0, 0xC4, 0xC8}},
    };
    for (const auto& c : cases) {
        reset_machine();
        u32 vec = c.target & 0x1FFFFFFFu;
        if (c.long_form) {
            put_long_vector(vec, c.dest);
        } else {
            poke32(vec, 0x24080000u | c.dest);
            poke32(vec + 4, 0x01000008u);
        }
        ctx.gpr[T1] = 21;
        psx_dispatch(&ctx, c.target);
        EXPECT_EQ(ctx.gpr[T0], c.dest) << std::hex << c.target;
        ASSERT_GE(g_rec.fetches.size(), c.fetches.size());
        EXPECT_EQ(std::vector<u32>(g_rec.fetches.begin(), g_rec.fetches.begin() + c.fetches.size()), c.fetches);
        ASSERT_GE(g_rec.dispatched.size(), 2u);
        EXPECT_EQ(g_rec.dispatched[0], c.target);
        EXPECT_EQ(g_rec.dispatched[1], c.dest);
        if (c.long_form) {
            EXPECT_EQ(g_probe.cycles_at_a0_target, 4u);  // four instruction steps
            EXPECT_EQ(ctx.gpr[V0], 42u);
        } else {
            EXPECT_EQ(g_probe.kernel_runs, 1);
        }
    }
}

TEST_F(DispatchTest, KernelFunctionRunsFromItsRamAddressAndResumesThroughRomFormLabels) {
    psx_dispatch(&ctx, 0x80000540);
    EXPECT_EQ(g_probe.kernel_runs, 1);
    EXPECT_EQ(ctx.gpr[V0], 142u);  // callee(41) + 100 after resuming at RAM 0x54C
    const std::vector<u32> seen = {0x80000540, 0x80010100, 0x8000054C};
    EXPECT_EQ(g_rec.dispatched, seen);
    EXPECT_EQ(g_debug_current_func_addr, 0x54Cu);
}

TEST_F(DispatchTest, UnblessedKernelCodeIsNotRunFromTheTable) {
    g_rec.kernel_blessed = false;
    psx_dispatch(&ctx, 0x80000540);
    EXPECT_EQ(g_probe.kernel_runs, 0);
    EXPECT_EQ(g_rec.mixed, std::vector<u32>{0x80000540});
    EXPECT_EQ(g_rec.unknown, std::vector<u32>{0x80000540});
    EXPECT_EQ(ctx.pc, 0u);
}

TEST_F(DispatchTest, CallReturningWithTheCallersStackEnds) {
    ctx.gpr[SP] = 0x801FFF00;
    ctx.gpr[RA] = 0x80010010;
    ctx.gpr[A0] = 9;
    psx_dispatch_call(&ctx, 0x80010100, 0x80010010);
    EXPECT_EQ(ctx.gpr[V0], 10u);
    EXPECT_EQ(ctx.pc, 0u);
    EXPECT_EQ(g_rec.dispatched, std::vector<u32>{0x80010100});  // the caller's label did not run
    EXPECT_EQ(g_psx_dispatch_depth, 0);
}

TEST_F(DispatchTest, ReturnAddressReachedWithAnotherStackRunsAtThisLevel) {
    put_long_vector(0xA0, 0xBFC00100);
    ctx.gpr[SP] = 0x801FFF00;
    ctx.gpr[RA] = 0x80010010;
    psx_dispatch_call(&ctx, 0x80010000, 0x80010010);
    // 0x80010010 is reached first with the callee's frame (sp - 24): it runs here;
    // the final return to it with the caller's stack ends the call.
    const std::vector<u32> seen = {0x80010000, 0x80010100, 0x80010010, 0x800000A0, 0xBFC00100, 0x8001001C};
    EXPECT_EQ(g_rec.dispatched, seen);
    EXPECT_EQ(ctx.gpr[SP], 0x801FFF00u);
    EXPECT_EQ(ctx.gpr[V0], 6u + 0x88u);
}

TEST_F(DispatchTest, NestedCallThatEndsElsewhereRaisesABail) {
    g_psx_dispatch_depth = 1;  // inside an outer dispatch
    u64 first = g_psx_bail_first;
    psx_dispatch_call(&ctx, 0x80010600, 0x80012000);
    EXPECT_EQ(g_psx_call_bail, 1);
    EXPECT_EQ(g_psx_bail_first, first + 1);
    EXPECT_EQ(ctx.pc, 0x80010608u);  // r31: where the outer level goes on
    EXPECT_EQ(g_psx_dispatch_depth, 1);
    g_psx_call_bail = 0;
}

// A translated jump to address 0 inside a call is no return, even with the
// caller's return address and stack intact: at any depth the run ends as a
// guest stop. The same jump at a thread's top level ends the thread's code,
// and a routine that leaves with nothing left to run inside a call still
// raises the call bail (above). An interrupt taken at the jump's block end
// runs a level of its own, which starts clear: a call there that ends with
// nothing left bails as any such call, and the jump still stops the run.
TEST_F(DispatchTest, AJumpToAddressZeroInsideACallIsAGuestStop) {
    for (int depth : {0, 1}) {
        SCOPED_TRACE(depth);
        ctx.gpr[SP] = 0x801FFF00;
        ctx.gpr[RA] = 0x80012000;
        g_psx_dispatch_depth = depth;
        EXPECT_EXIT(psx_dispatch_call(&ctx, 0x80010700, 0x80012000), ::testing::ExitedWithCode(1),
                    "guest went to address 0 inside a call .ra=0x80012000, sp=0x801FFF00.");
        g_psx_dispatch_depth = 0;
    }
    g_rec.on_poll = [](CPUState* c, u32 resume) {
        if (resume != 0) return;  // the jump's block end
        g_rec.on_poll = nullptr;
        const u32 ra = c->gpr[RA], sp = c->gpr[SP];
        psx_dispatch_call(c, 0x80010600, 0x80012000);
        std::fprintf(stderr, "the interrupt's call %s\n", g_psx_call_bail ? "bailed" : "returned");
        g_psx_call_bail = 0;
        c->gpr[RA] = ra;
        c->gpr[SP] = sp;
    };
    EXPECT_EXIT(psx_dispatch_call(&ctx, 0x80010700, 0x80012000), ::testing::ExitedWithCode(1),
                "the interrupt's call bailed\n(.|\n)*guest went to address 0 inside a call");
    g_rec.on_poll = nullptr;
    ctx.gpr[RA] = 0;
    psx_dispatch(&ctx, 0x80010700);
    EXPECT_EQ(ctx.pc, 0u);
    EXPECT_EQ(g_rec.dispatched, std::vector<u32>{0x80010700});
    EXPECT_EQ(g_psx_dispatch_depth, 0);
}

TEST_F(DispatchTest, ShellAreaGoesToTheMixedDispatchFirstOnceTheGameStarted) {
    g_rec.game_started = true;
    psx_dispatch(&ctx, 0x80030000);
    ASSERT_FALSE(g_rec.mixed.empty());
    EXPECT_EQ(g_rec.mixed.front(), 0x80030000u);
    EXPECT_EQ(g_probe.shell_runs, 1);  // refused there, then found in the table
    EXPECT_EQ(g_debug_current_func_addr, 0x1FC0A500u);
}

TEST_F(DispatchTest, SavestateResumeToAnUndispatchableAddressIsFatal) {
    for (u32 pc : {0x80000048u, 0u}) {
        char expected[80];
        std::snprintf(expected, sizeof expected, "savestate restore: non-dispatchable resume PC 0x%08X", pc);
        EXPECT_EXIT(psx_scheduler_resume_at(pc), ::testing::ExitedWithCode(1), expected);
        EXPECT_EQ(read_crash_file(), std::string(expected) + "\n");
    }
}

}  // namespace
}  // namespace guest_test
