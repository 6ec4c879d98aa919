// Guest thread switches by ChangeThread: through the run loop (high-level
// scheduler) and on host fibers.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "irq_test_env.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/irq/threads.h"
#include "runtime/irq/timers.h"
#include "runtime/cpu/translated_kit.h"
#include "debug/crash/crash_report.h"

using namespace irq_test;
using S = std::vector<std::string>;

namespace {

constexpr u32 kPcb = 0x80001000u, kTcbBase = 0x80002000u, kTcbA = kTcbBase, kTcbB = kTcbBase + 192;

class Threads : public IrqTest {
protected:
    void SetUp() override {
        IrqTest::SetUp();
        poke32(0x108, kPcb);
        poke32(0x110, kTcbBase);
        poke32(0x114, 4 * 192);
        poke32(kPcb, kTcbA);
        poke32(kTcbA, 0x4000u);
        poke32(kTcbB, 0x4000u);
        poke32(kTcbA + 0x88, 0x80020000u);  // thread A starts at its entry
        poke32(kTcbA + 0x94, 0x404u);        // saved SR (pushed form)
        poke32(kTcbB + 0x88, 0x80020100u);
        poke32(kTcbB + 0x94, 0x404u);
        poke32(kTcbA + 0x08 + 4 * psx_kit::A1, kTcbB);  // thread A switches to B
        poke32(kTcbB + 0x08 + 4 * psx_kit::S6, kTcbA);  // thread B switches back to A
        ctx.gpr[psx_kit::A1] = kTcbB;
        ctx.gpr[psx_kit::S7] = 0;
    }
};

TEST_F(Threads, HighLevelSchedulerSwitchesThroughTheRunLoop) {
    psx_hle_scheduler_set_default(1);
    ASSERT_EQ(psx_hle_scheduler_enabled(), 1);
    psx_scheduler_run(&ctx);
    EXPECT_EQ(g_probe.order, (S{"A start", "B start", "A resumed", "B resumed"}));
    EXPECT_EQ(g_probe.a_v0, 0xA1u);  // thread A's s0 came back from its TCB, not B's 0xB0
    // B was saved with the return address of its ChangeThread and without k0.
    EXPECT_EQ(peek32(kTcbB + 0x88), 0x80020110u);
    EXPECT_EQ(peek32(kTcbB + 0x08 + 4 * psx_kit::S0), 0xB0u);
    EXPECT_EQ(peek32(kTcbA + 0x08 + 4 * psx_kit::S0), 0xA0u);
    EXPECT_EQ(psx_sched_current_tcb(&ctx), kTcbB);
}

TEST_F(Threads, FiberModeSwitchesHostStacksAndResumesEachThreadWhereItStopped) {
    psx_hle_scheduler_set_default(0);
    ASSERT_EQ(psx_hle_scheduler_enabled(), 0);
    ctx.gpr[psx_kit::RA] = 0;
    psx_dispatch(&ctx, 0x80020000u);  // thread A runs on the main fiber
    EXPECT_EQ(g_probe.order, (S{"A start", "B start", "A after switch", "A resumed"}));
    EXPECT_EQ(g_probe.a_v0, 0xA1u);
    EXPECT_EQ(psx_sched_current_tcb(&ctx), kTcbA);

    // Switching to B again resumes its fiber after its own ChangeThread; when
    // its code ends the fiber returns to the thread that switched to it.
    ctx.gpr[psx_kit::A0] = 3;
    ctx.gpr[psx_kit::A1] = kTcbB;
    ctx.gpr[psx_kit::RA] = 0x80020010u;
    EXPECT_EQ(psx_change_thread(&ctx), 0);
    EXPECT_EQ(g_probe.order,
              (S{"A start", "B start", "A after switch", "A resumed", "B after switch", "B resumed"}));
    EXPECT_EQ(psx_sched_current_tcb(&ctx), kTcbA);
    EXPECT_EQ(ctx.gpr[psx_kit::S0], 0xA0u);  // A's context is back
    EXPECT_EQ(psx_fiber_thread_count(), 2u);
    psx_hle_scheduler_set_default(1);
}

// On a guest thread's fiber, interpreted code hands its call to translated code
// as on the main stack: the host stack is measured against the fiber's own.
TEST_F(Threads, InterpretedCodeOnAThreadFiberCallsTranslatedCode) {
    psx_hle_scheduler_set_default(0);
    const u32 code[] = {
        0x0C004000u,  // jal 0x80010000 (t0 = 5, s0 = 7, v0 = t0 + s0)
        0x00000000u,
        0x3C0B8012u,  // lui t3, 0x8012
        0xAD620000u,  // sw v0, 0(t3)
        0x00000008u,  // jr zero: the thread's code ends
        0x00000000u,
    };
    for (u32 i = 0; i < 6; ++i) poke32(0x80100000u + 4 * i, code[i]);
    poke32(kTcbB + 0x88, 0x80100000u);  // thread B runs the interpreted code
    poke32(kTcbB + 0x08 + 4 * psx_kit::SP, 0x801FF000u);
    ctx.gpr[psx_kit::RA] = 0;
    psx_dispatch(&ctx, 0x80020000u);  // thread A switches to B on a fiber
    EXPECT_EQ(g_probe.label_runs, 1);               // the translated callee ran
    EXPECT_EQ(peek32(0x80120000u), 12u);            // and returned into the interpreted code
    EXPECT_EQ(g_psx_call_bail, 0);
    psx_hle_scheduler_set_default(1);
}

TEST_F(Threads, InvalidTargetsAndSelfSwitchDoNotSwitch) {
    psx_hle_scheduler_set_default(1);
    poke32(kTcbA + 0x88, 0x80020010u);
    poke32(kTcbA + 0x08 + 4 * psx_kit::T3, 0x3333u);
    ctx.gpr[psx_kit::A1] = kTcbA;  // the running thread
    ctx.pc = 0x1234;
    EXPECT_EQ(psx_change_thread(&ctx), 0);
    EXPECT_EQ(ctx.pc, 0u);
    EXPECT_EQ(ctx.gpr[psx_kit::T3], 0u);

    for (u32 bad : {kTcbBase + 4 * 192, kTcbBase + 100, 0u}) {
        ctx.gpr[psx_kit::A1] = bad;
        ctx.gpr[psx_kit::T3] = 0;
        EXPECT_EQ(psx_change_thread(&ctx), 1) << std::hex << bad;
        EXPECT_EQ(ctx.pc, 0x80020010u);  // back into the current thread's saved context
        EXPECT_EQ(ctx.gpr[psx_kit::T3], 0x3333u);
    }
}

// The kernel's handler makes another thread current while the interrupted code
// runs nested in the dispatcher: the switch waits until the next poll with a
// resumable address, then goes through the run loop.
TEST_F(Threads, HandlerThreadSwitchIsDeferredToTheNextPoll) {
    psx_hle_scheduler_set_default(1);
    install_ram_vector();
    poke32(kTcbA + 0x88, 0x80010000u);                        // A: the polling function
    poke32(kTcbA + 0x08 + 4 * psx_kit::RA, 0x80010000u);      // which then jumps back to its start
    poke32(kTcbB + 0x88, 0x80020110u);                        // B: marks and ends
    write32(0x1F801074u, 0x40u);
    timers_write(0x1F801128u, 100);
    timers_write(0x1F801124u, 0x0258u);
    g_probe.on_block = [] {
        if (g_probe.label_runs == 0) timers_advance(800);
    };
    g_probe.in_handler = [] {
        poke32(kPcb, kTcbB);  // the kernel schedules thread B
    };
    psx_scheduler_run(&ctx);
    EXPECT_EQ(g_probe.handler_runs, 1);
    EXPECT_EQ(g_probe.label_runs, 1);                 // A finished its block before switching
    EXPECT_EQ(g_probe.order, (S{"B resumed"}));
    EXPECT_EQ(peek32(kTcbA + 0x88), 0x80010000u);      // A saved at the poll that completed the switch
    EXPECT_EQ(peek32(kTcbA + 0x08 + 4 * psx_kit::V0), 12u);
    EXPECT_EQ(psx_sched_current_tcb(&ctx), kTcbB);
    PsxIrqStats st;
    psx_irq_get_stats(&st);
    EXPECT_EQ(st.deferred_switches, 1u);
    EXPECT_EQ(st.completed_deferred_switches, 1u);
    // The poll that completed the switch left through the run loop's escape;
    // the record suppression it raised was lowered all the same, at the
    // landing (the last one; earlier ones land inside the handler, under the
    // poll that delivered it).
    ASSERT_FALSE(g_probe.suppress_at_landing.empty());
    EXPECT_EQ(g_probe.suppress_at_landing.back(), 0) << g_probe.suppress_at_landing.size();
}

TEST_F(Threads, FiberStackSizeDefaultsToOneMegabyte) {
    // PSX_FIBER_STACK_KB is not set for this test program.
    EXPECT_EQ(psx_fiber_stack_bytes(), 1024u * 1024u);
}

// A savestate restore made from inside running code resumes through the run
// loop: the nested host frames are dropped and execution goes on at the
// restored address (a resume label of a translated function), with the
// registers the restore left.
TEST_F(Threads, ResumeAfterASavestateRestoreContinuesAtTheRestoredAddress) {
    psx_hle_scheduler_set_default(1);
    poke32(kTcbA + 0x88, 0x80010000u);  // thread A runs the polling function
    static int restores;
    restores = 0;
    g_probe.on_block = [this] {
        if (restores++ > 0) return;
        ctx.gpr[psx_kit::T0] = 40;  // what the restored state holds
        ctx.gpr[psx_kit::S0] = 2;
        psx_scheduler_resume_at(0x80010010u);
    };
    psx_scheduler_run(&ctx);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(g_probe.label_runs, 1);  // the label ran once, from the restore
    EXPECT_EQ(ctx.gpr[psx_kit::V0], 42u);
    EXPECT_EQ(psx_scheduler_top_level_resume_active(), 1);
    psx_scheduler_top_level_resume_clear();
    EXPECT_EQ(g_psx_dispatch_depth, 0);
}

// The run loop's escape is armed only inside psx_scheduler_run: a thread switch
// or a savestate resume outside it stops the program with a crash report
// instead of jumping through an unarmed jump buffer.
TEST_F(Threads, EscapeOutsideTheRunLoopIsAFatalErrorWithACrashReport) {
    psx_hle_scheduler_set_default(1);
    char dir[] = "/tmp/core_irq_escape_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string report = std::string(dir) + "/psx_crash.txt";
    ctx.gpr[psx_kit::A1] = kTcbB;
    EXPECT_EXIT(
        {
            if (chdir(dir) != 0 || !diagnostics_set_folder(dir)) std::exit(2);
            psx_change_thread(&ctx);
        },
        ::testing::ExitedWithCode(1), "scheduler: escape outside the run loop \\(code 1, TCB 0x800020C0");
    std::ifstream f(report);
    std::string line;
    std::getline(f, line);
    EXPECT_EQ(line.rfind("scheduler: escape outside the run loop (code 1, TCB 0x800020C0", 0), 0u) << line;
    std::remove(report.c_str());
    EXPECT_EXIT(
        {
            if (chdir(dir) != 0 || !diagnostics_set_folder(dir)) std::exit(2);
            psx_scheduler_resume_at(0x80020000u);
        },
        ::testing::ExitedWithCode(1), "resume PC 0x80020000");
    std::ifstream g(report);
    EXPECT_TRUE(g.good());
    std::remove(report.c_str());
    rmdir(dir);
}

// A size whose byte count does not fit 32 bits is refused with a message and
// the default is used, instead of wrapping to 0; the largest size that fits is
// taken. Each value is read in a fresh process (the size is read once).
TEST_F(Threads, FiberStackSizeBeyond32BitsIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* value;
        u32 bytes;
        bool refused;
    } cases[] = {
        {"4194304", 1024u * 1024u, true},      // 4 GiB: would wrap to 0
        {"8388608", 1024u * 1024u, true},
        {"18446744073709551615", 1024u * 1024u, true},
        {"-1", 1024u * 1024u, true},
        {"4194303", 4194303u * 1024u, false},  // the largest that fits
        {"512", 512u * 1024u, false},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                setenv("PSX_FIBER_STACK_KB", c.value, 1);
                const u32 got = psx_fiber_stack_bytes();
                std::fprintf(stderr, "bytes=%u\n", got);
                std::exit(got == c.bytes ? 0 : 1);
            },
            ::testing::ExitedWithCode(0),
            c.refused ? std::string("ignoring PSX_FIBER_STACK_KB=\"") + c.value + "\"" : std::string("bytes="))
            << c.value;
    }
    GTEST_FLAG_SET(death_test_style, "fast");
}

}  // namespace
