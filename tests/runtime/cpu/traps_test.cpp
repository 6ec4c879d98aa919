// System calls, fatal traps and unresolved targets.
#include <cstdlib>

#include "runtime/dispatch/guest_test_env.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/traps.h"
#include "runtime/cpu/translated_kit.h"

namespace guest_test {
namespace {

using namespace psx_kit;


// Drives the trap and dispatch entry points with hand-built registers and RAM words, then checks
// either the surviving CPU state or the fatal report. Survivors are judged by ctx.pc, where 0 ends
// the dispatch, and by what the recorder and probe saw. Fatal cases run in a death-test child that
// must exit with code 1; its memory is lost, so the parent reads the report back from the crash
// file. Guest RAM and registers have to be set before the call, since the child works on a copy of
// them.
class TrapsTest : public GuestTest {};

// a0 = 1 clears SR bit 0 and returns its old value in v0, so 0x401 becomes 0x400 with v0 = 1. a0 =
// 2 ORs in 0x401 and keeps the other bits, so 0x404 becomes 0x405.
TEST_F(TrapsTest, CriticalSectionSystemCalls) {
    const struct {
        u32 a0, sr, sr_after, v0_after;
    } cases[] = {
        {1, 0x401, 0x400, 1},
        {1, 0x400, 0x400, 0},
        {2, 0x000, 0x401, 0xEE},
        {2, 0x404, 0x405, 0xEE},
    };
    for (const auto& c : cases) {
        reset_machine();
        ctx.gpr[A0] = c.a0;
        // A marker value: the a0 = 2 rows expect it back, which shows that v0 is not written
        // there.
        ctx.gpr[V0] = 0xEE;
        ctx.cop0[PSX_COP0_SR] = c.sr;
        ctx.pc = 0x80010040;
        // Result 0 means the call was completed without the guest handler; the next test gets 1
        // when the handler ran.
        EXPECT_EQ(psx_syscall(&ctx, 0), 0);
        EXPECT_EQ(ctx.cop0[PSX_COP0_SR], c.sr_after) << c.a0;
        EXPECT_EQ(ctx.gpr[V0], c.v0_after) << c.a0;
        EXPECT_EQ(ctx.pc, 0u);
    }
}

TEST_F(TrapsTest, OtherSystemCallsRunTheGuestHandler) {
    ctx.gpr[A0] = 5;
    ctx.cop0[PSX_COP0_SR] = 0x400401;  // BEV: the ROM vector
    ctx.cop0[PSX_COP0_CAUSE] = 0x7C;
    poke32(0x80000080, 0x3C1A0000);    // a handler exists in RAM
    ctx.pc = 0x80010040;
    EXPECT_EQ(psx_syscall(&ctx, 0), 1);
    EXPECT_EQ(g_probe.exception_runs, 1);
    EXPECT_EQ(g_probe.exc_epc, 0x80010040u);
    EXPECT_EQ((g_probe.exc_cause >> 2) & 31, 8u);
    // Exception entry shifts the low SR mode bits left by two, so 0x400401 becomes 0x400404 and
    // interrupts are off in the handler.
    EXPECT_EQ(g_probe.exc_sr, 0x400404u);
    // The BEV bit picks the vector, so the ROM address is dispatched even though the handler word
    // was placed in RAM.
    EXPECT_EQ(g_rec.dispatched, std::vector<u32>{0xBFC00180});
}

TEST_F(TrapsTest, SystemCallWithoutHandlerIsFatal) {
    ctx.gpr[A0] = 5;
    ctx.pc = 0x80010040;
    // The number in the message is a0 (5), not the code argument (0).
    EXPECT_EXIT(psx_syscall(&ctx, 0), ::testing::ExitedWithCode(1), "SYSCALL 5 with no handler @ PC=0x80010040");
    EXPECT_EQ(read_crash_file(), "SYSCALL 5 with no handler @ PC=0x80010040\n");
}

TEST_F(TrapsTest, BreakIsFatal) {
    EXPECT_EXIT(break_bios(&ctx, 0xBFC01234, 0x12), ::testing::ExitedWithCode(1),
                "BREAK @ PC=0xBFC01234, code=0x00012");
    EXPECT_EQ(read_crash_file(), "BREAK @ PC=0xBFC01234, code=0x00012\n");
}

// The two poked words come back in the report as callback table entry 0 and the mask. Only the
// start of the report and the mask line are pinned; the text between them may change.
TEST_F(TrapsTest, UnalignedAccessReport) {
    ctx.gpr[RA] = 0x80010010;
    ctx.gpr[S0] = 0x1234;
    poke32(0x800DFEE0, 0xAAAA0000);
    poke32(0x800DFF0C, 0x5555);
    EXPECT_EXIT(psx_unaligned_access(&ctx, 0x80001001, 0x80010000), ::testing::ExitedWithCode(1), "ADEL");
    const std::string report = read_crash_file();
    EXPECT_EQ(report.rfind("ADEL: addr=0x80001001 PC=0x80010000 ra=0x80010010 v0=0x00000000 a0=0x00000000 "
                           "t9=0x00000000 (hit #1)\n  Callback table at 0x800DFEE0: [0]=0xAAAA0000 [1]=0x00000000",
                           0),
              0u)
        << report;
    EXPECT_NE(report.find("\n  Mask=0x00005555 s0=0x00001234 s1=0x00000000 s2=0x00000000"), std::string::npos);
}

// A target without translated code may still be a small jump stub, which is followed by reading
// its instructions from RAM. The result is the address the stub jumps to, left in ctx.pc.
TEST_F(TrapsTest, UnresolvedTargetsThroughJumpStubs) {
    const u32 t = 0x80013000;
    const struct {
        const char* what;
        std::vector<u32> words;
        u32 pc;
    } cases[] = {
        {"lui/addiu/jr", {0x3C098001, 0x25292000, 0x01200008}, 0x80012000},
        {"lui/ori/jr", {0x3C098001, 0x35292000, 0x01200008}, 0x80012000},
        {"li/jr with a load in the delay slot", {0x24020005, 0x00400008, 0x24040007}, 5},
        {"j", {0x08004800}, 0x80012000},
        {"jr ra", {0x03E00008}, 0x80010010},
        {"switch table", {0x3C0A8002, 0x254A0100, 0x00045880, 0x014B5021, 0x8D4A0000, 0x01400008}, 0x80012340},
        {"switch table, jr after a nop", {0x3C0A8002, 0x254A0100, 0x00045880, 0x014B5021, 0x8D4A0000, 0, 0x01400008},
         0x80012340},
    };
    for (const auto& c : cases) {
        reset_machine();
        for (size_t i = 0; i < c.words.size(); ++i) poke32(t + 4 * (u32)i, c.words[i]);
        // With a0 = 2 the stub loads from 0x80020100 + 2 * 4 = 0x80020108, so the jump goes to
        // 0x80012340.
        poke32(0x80020108, 0x80012340);  // switch-table slot 2
        ctx.gpr[A0] = 2;
        ctx.gpr[RA] = 0x80010010;
        psx_unknown_dispatch(&ctx, t, t & 0x1FFFFFFF);
        EXPECT_EQ(ctx.pc, c.pc) << c.what;
        // A followed stub must not be recorded as an unknown target.
        EXPECT_TRUE(g_rec.unknown.empty()) << c.what;
    }
    // The table above checks only pc. This run repeats the li/jr stub to show that its delay slot
    // takes effect as well, setting a0 to 7.
    reset_machine();
    poke32(t, 0x24020005);
    poke32(t + 4, 0x00400008);
    poke32(t + 8, 0x24040007);
    psx_unknown_dispatch(&ctx, t, t & 0x1FFFFFFF);
    EXPECT_EQ(ctx.gpr[A0], 7u);
}

TEST_F(TrapsTest, UnresolvedTargetsWithoutStubEndTheDispatchWhenSurviving) {
    const struct {
        u32 target, key;
        bool recorded;
    } cases[] = {
        {0x80013000, 0x13000, true},          // nothing there
        {0x80000048, 0x48, true},             // the sentinel outside a handler
        {0x80013000, 0xE10, false},           // the ignored key
        {0, 0, false},                        // zero
    };
    for (const auto& c : cases) {
        reset_machine();
        poke32(0x80013000, 0x3C098001);  // a LUI with nothing after it is no stub
        // A non-zero start value, so that the 0 expected below has to come from the call.
        ctx.pc = 0x1234;
        psx_unknown_dispatch(&ctx, c.target, c.key);
        EXPECT_EQ(ctx.pc, 0u) << std::hex << c.target;
        EXPECT_EQ(!g_rec.unknown.empty(), c.recorded) << std::hex << c.target;
    }
}

TEST_F(TrapsTest, MisalignedTargetReport) {
    ctx.gpr[RA] = 0x80010010;
    // Plants the bad target in RAM so that the first scan has one hit; the aligned form is planted
    // nowhere, so the second scan reports none.
    poke32(0x80001230, 0x80010002);
    EXPECT_EXIT(psx_dispatch(&ctx, 0x80010002), ::testing::ExitedWithCode(1),
                "DISPATCH FATAL: misaligned target 0x80010002");
    const std::string report = read_crash_file();
    EXPECT_EQ(report.rfind("DISPATCH FATAL: misaligned target 0x80010002\n  aligned form: 0x80010000\n"
                           "  physical:     0x00010002\n",
                           0),
              0u)
        << report;
    EXPECT_NE(report.find("  RAM scan for 0x80010002:\n    RAM[0x80001230] = 0x80010002\n"), std::string::npos);
    EXPECT_NE(report.find("  RAM scan for 0x80010000:\n    (not found in live PSX RAM)\n"), std::string::npos);
    EXPECT_NE(report.find("dispatch_tail (last 0 of 0):"), std::string::npos);
}

TEST_F(TrapsTest, FailFastUnknownDispatchIsFatalByDefault) {
    // A fresh process reads the switch, unset.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    unsetenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH");
    // Set before the death test because the re-executed child inherits the environment. Afterwards
    // this variable is removed and the fail-fast switch goes to 0.
    setenv("CORE_DISPATCH_TEST_KEEP_FAIL_FAST", "1", 1);
    EXPECT_EXIT(
        {
            ctx.gpr[RA] = 0x80010010;
            ctx.gpr[A0] = 3;
            psx_dispatch(&ctx, 0x80013000);
        },
        ::testing::ExitedWithCode(1),
        "FAIL-FAST unknown dispatch: addr=0x80013000 phys=0x00013000 ra=0x80010010 a0=0x00000003 a1=0x00000000");
    unsetenv("CORE_DISPATCH_TEST_KEEP_FAIL_FAST");
    setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 1);
    GTEST_FLAG_SET(death_test_style, "fast");
}

}  // namespace
}  // namespace guest_test
