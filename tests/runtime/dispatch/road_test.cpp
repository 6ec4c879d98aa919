// The whole road: the run loop enters a translated function, which calls
// another through the dispatcher and is resumed at its label, calls the BIOS
// through the A0 vector stub, and returns to the run loop.
#include "guest_test_env.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/translated_kit.h"

namespace guest_test {
namespace {

using namespace psx_kit;

class RoadTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        // A0 vector: lui t0, 0xBFC0; addiu t0, t0, 0x0100; jr t0; nop
        poke32(0xA0, 0x3C08BFC0);
        poke32(0xA4, 0x25080100);
        poke32(0xA8, 0x01000008);
        poke32(0xAC, 0);
    }
};

TEST_F(RoadTest, GuestRunsToTheEndThroughTheDispatcher) {
    ctx.pc = 0x80010000;
    ctx.gpr[SP] = 0x801FFF00;
    psx_scheduler_run(&ctx);

    EXPECT_EQ(ctx.gpr[V0], 6u + 0x88u);  // callee(5) + A0 function 0x44 * 2
    EXPECT_EQ(ctx.gpr[SP], 0x801FFF00u);
    EXPECT_EQ(peek32(0x801FFF00 - 24 + 16), 6u);  // the saved callee result
    EXPECT_EQ(g_debug_last_store_pc, 0x80010010u);
    const std::vector<u32> dispatched = {0x80010000, 0x80010100, 0x80010010, 0x800000A0, 0xBFC00100, 0x8001001C};
    EXPECT_EQ(g_rec.dispatched, dispatched);
    // Block ends poll with their continuation; entering translated game code
    // through the dispatcher polls at the entry too (unless already polled there).
    const std::vector<u32> polls = {0x80010000, 0x80010100, 0x80010100, 0x80010010, 0x80010010,
                                    0x800000A0, 0x8001001C, 0x8001001C, 0};
    EXPECT_EQ(g_rec.polls, polls);
    EXPECT_EQ(g_probe.cycles_at_a0_target > 0, true);

    EXPECT_EQ(g_sched_escape.code, (u32)PSX_ESC_FINISHED);
    EXPECT_EQ(g_in_scheduler_run, 0);
    EXPECT_EQ(g_psx_dispatch_depth, 0);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    EXPECT_GT(psx_cycle_count, 20u);
    EXPECT_EQ(g_psx_last_fn_entry, 0x1FC00100u);  // the last function entered afresh
}

TEST_F(RoadTest, GuestThatWentOnAfterAnUnresolvedTargetDoesNotEndNormally) {
    ctx.pc = 0x80013000;  // no code, no jump stub: survived, the guest ends
    EXPECT_EXIT(psx_scheduler_run(&ctx), ::testing::ExitedWithCode(1),
                "scheduler: guest ended after an abnormal stop \\(unresolved target 0x80013000\\)");
    EXPECT_EQ(read_crash_file(), "scheduler: guest ended after an abnormal stop (unresolved target 0x80013000)\n");
}

// Guest threads: ChangeThread leaves through the run loop, which restores the
// target thread from its TCB; when that thread's code ends, the loop switches
// back to the calling thread, which resumes at its ChangeThread's return address.
void switching_dispatch(CPUState* c, u32 target) {
    if (target == 0x80050000) {  // the calling thread: ChangeThread(a1)
        psx_syscall(c, 0);
        return;
    }
    psx_dispatch_impl(c, target, 0);
}

TEST_F(RoadTest, ThreadSwitchGoesThroughTheRunLoop) {
    const u32 pcb = 0x80000200, t0 = 0x80000300, t1 = t0 + 192;
    poke32(0x108, pcb);
    poke32(0x110, t0);
    poke32(0x114, 2 * 192);
    poke32(pcb, t0);  // thread 0 is current
    poke32(t0, 0x4000);
    poke32(t0 + 0x88, 0x80050000);
    poke32(t0 + 0x08 + 4 * A0, 3);
    poke32(t0 + 0x08 + 4 * A1, t1);
    poke32(t0 + 0x08 + 4 * RA, 0x80010600);
    poke32(t1, 0x4000);
    poke32(t1 + 0x88, 0x80010500);  // thread 1 runs 0x80010500, then ends (ra = 0)

    static const PsxBiosImage image = {0, 0, 0, 0, 0, 0, 0, 0, "", "SWITCHING", 1};
    static const PsxBiosBackend backend = {&image, switching_dispatch, nullptr, nullptr, 0, nullptr, 0};
    psx_bios_activate(&backend);
    psx_scheduler_run(&ctx);

    const std::vector<u32> dispatched = {0x80010500, 0x80010600, 0x80010100, 0x80010608};
    EXPECT_EQ(g_rec.dispatched, dispatched);
    EXPECT_EQ(peek32(pcb), t0);                 // back on thread 0
    EXPECT_EQ(peek32(t0 + 0x88), 0x80010600u);  // saved with its return address
    EXPECT_EQ(ctx.gpr[K0], 0x80010600u);        // the restore put the resume address in k0
    EXPECT_EQ(g_sched_return_tcb, 0u);
    EXPECT_EQ(g_sched_escape.code, (u32)PSX_ESC_FINISHED);
}

}  // namespace
}  // namespace guest_test
