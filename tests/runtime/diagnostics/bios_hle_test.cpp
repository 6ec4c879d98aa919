// BIOS high-level emulation: the launch plan, the kernel event table through
// the B0 calls, boot skip, and the call ring.
#include <gtest/gtest.h>

#include <string>

#include "diag_env.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/diagnostics/dispatch_trace.h"

using namespace diag_test;

namespace {

// Checks BIOS emulation from the launch decision down to single kernel calls. The launch plan is a
// plain function from six flags to four. The remaining tests activate a BIOS image, configure the
// emulation and then call the installed hook as the dispatcher would, with the function number and
// arguments in guest registers and the event table in guest RAM. A hook result of 1 means the call
// was handled, 0 that the translated BIOS must run it. Activation has to come before
// configuration, because the image's anchors decide what can be switched on.
struct PlanCase {
    const char* name;
    s32 in[6];   // call-level, keep intro, fast boot, event anchor, shell anchor, entry known
    s32 out[4];  // call-level on, boot skip on, call-tier warning, boot-skip warning
};

// Boot skip is wanted by fast boot, or by call level unless the intro is kept. It needs both the
// shell anchor and a known entry, but only a missing anchor with a known entry warns. Call level
// without its event anchor is refused, yet still asks for the skip.
TEST(BiosHle, LaunchPlan) {
    const PlanCase cases[] = {
        {"nothing requested", {0, 0, 0, 1, 1, 1}, {0, 0, 0, 0}},
        {"call level with anchors skips the intro", {1, 0, 0, 1, 1, 1}, {1, 1, 0, 0}},
        {"call level without event anchor warns", {1, 0, 0, 0, 1, 1}, {0, 1, 1, 0}},
        {"keep intro without fast boot", {1, 1, 0, 1, 1, 1}, {1, 0, 0, 0}},
        {"keep intro with fast boot", {1, 1, 1, 1, 1, 1}, {1, 1, 0, 0}},
        {"fast boot alone", {0, 0, 1, 0, 1, 1}, {0, 1, 0, 0}},
        {"fast boot without shell anchor warns", {0, 0, 1, 0, 0, 1}, {0, 0, 0, 1}},
        {"entry unknown: no skip and no warning", {0, 0, 1, 0, 0, 0}, {0, 0, 0, 0}},
        {"call level, entry unknown", {1, 0, 0, 1, 0, 0}, {1, 0, 0, 0}},
    };
    for (const PlanCase& c : cases) {
        // Filled with 7, which is no valid output, so a value the plan fails to write shows up.
        s32 out[4] = {7, 7, 7, 7};
        psx_bios_hle_plan(out, c.in);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.out[i]) << c.name << " output " << i;
    }
}

// Guest address of the event table. Each block takes 28 bytes: class at +0, status at +4, spec at
// +8, mode at +12 and handler at +16.
constexpr u32 kTable = 0x80002000u;
constexpr u32 kBlocks = 4;

class BiosHleTest : public ::testing::Test {
protected:
    // Leaves an active image with both emulation levels on and a table of four blocks that the
    // single tests fill in.
    void SetUp() override {
        reset_machine(ctx);
        fntrace_set_game_range(0x80010000u, 0);
        ASSERT_EQ(psx_bios_activate(&k_diag_backend), 1);
        psx_bios_hle_configure(1, 1);
        // The kernel keeps the table's address at 0x120 and its size in bytes, not blocks, at
        // 0x124; here 28 * 4 = 112.
        poke(0xA0000120u, kTable);
        poke(0xA0000124u, 28 * kBlocks);
        // A recognisable return address; the event delivery test expects it back after a handler
        // has used ra.
        ctx.gpr[31] = 0x80015000u;
    }
    u32 status(u32 i) { return peek(kTable + 28 * i + 4); }
    void block(u32 i, u32 cls, u32 st, u32 spec, u32 mode, u32 handler) {
        poke(kTable + 28 * i + 0, cls);
        poke(kTable + 28 * i + 4, st);
        poke(kTable + 28 * i + 8, spec);
        poke(kTable + 28 * i + 12, mode);
        poke(kTable + 28 * i + 16, handler);
    }
    // A B0 call through the hook: returns the hook's answer; v0 in *v0.
    int b0(u32 f, u32 a0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0, u32* v0 = nullptr, u64* cost = nullptr) {
        ctx.gpr[9] = f;
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        ctx.gpr[7] = a3;
        // A marker in v0, so a test can tell a returned 0 from a register that was never written.
        ctx.gpr[2] = 0xEEEEEEEEu;
        const u64 c0 = psx_get_cycle_count();
        // -1 stands for no hook installed, apart from the hook's own answers 0 and 1.
        int r = g_psx_bios_hle_hook ? g_psx_bios_hle_hook(&ctx, 0xB0) : -1;
        if (v0) *v0 = ctx.gpr[2];
        if (cost) *cost = psx_get_cycle_count() - c0;
        return r;
    }
    CPUState ctx;
};

TEST_F(BiosHleTest, ConfigureNeedsTheImageAnchors) {
    EXPECT_EQ(psx_bios_hle_enabled(), 1);
    EXPECT_EQ(psx_bios_hle_boot_skip_enabled(), 1);
    EXPECT_STREQ(psx_bios_hle_backend_name(), "HLE (LLE fallback)");
    EXPECT_EQ(g_psx_bios_hle_hook, &bios_hle_dispatch);
    // The built-in kind of image has no event anchor: only boot skip is possible.
    ASSERT_EQ(psx_bios_activate(&k_diag_backend_lle), 1);
    // Activating another image drops the hook until the next configuration.
    EXPECT_EQ(g_psx_bios_hle_hook, nullptr);
    psx_bios_hle_configure(1, 0);
    EXPECT_EQ(psx_bios_hle_enabled(), 0);
    EXPECT_EQ(g_psx_bios_hle_hook, nullptr);
    EXPECT_STREQ(psx_bios_hle_backend_name(), "LLE (recompiled BIOS)");
    psx_bios_hle_configure(1, 1);
    // Boot skip alone is enough to install the hook, although call level stays off for this image.
    ASSERT_NE(g_psx_bios_hle_hook, nullptr);
    // Kernel calls are only logged.
    block(0, 0xF0000001u, 0, 0, 0, 0);
    const u64 seq = psx_hle_ring_seq();
    u32 v0 = 0;
    EXPECT_EQ(b0(8, 0xF0000001u, 2, 0x2000, 0, &v0), 0);
    EXPECT_EQ(status(0), 0u);
    ASSERT_EQ(psx_hle_ring_seq(), seq + 1);
    // The call is logged with handled = 0, and block 0 stays free.
    EXPECT_EQ(psx_hle_ring_entry(seq)->handled, 0);
    EXPECT_EQ(psx_hle_ring_entry(seq)->function, 8u);
}

struct EventCase {
    const char* name;
    u32 f, a0;
    u32 status_before;  // of block 3 (blocks 0-2 are in use)
    u32 v0;
    u32 status_after;
    u64 cost;
};

// Status 0 is free, 0x1000 disabled, 0x2000 enabled and 0x4000 ready. A handle is 0xF1000000 plus
// the block index, so block 3 gives 0xF1000003. Testing a ready event returns 1 and sets it back
// to enabled. Opening costs 6 cycles for each of the four blocks plus 40, which is 64.
TEST_F(BiosHleTest, EventCallsOnTheKernelTable) {
    const EventCase cases[] = {
        {"open takes the first free block", 8, 0xF0000001u, 0, 0xF1000003u, 0x1000, 6 * 4 + 40},
        {"open on a full table", 8, 0xF0000001u, 0x1000, 0xFFFFFFFFu, 0x1000, 6 * 4 + 40},
        {"close by handle", 9, 0xF1000003u, 0x2000, 1, 0, 36},
        {"close: only the low 16 bits count", 9, 0xABCD0003u, 0x2000, 1, 0, 36},
        {"test a ready event", 11, 0xF1000003u, 0x4000, 1, 0x2000, 40},
        {"test an enabled event", 11, 0xF1000003u, 0x2000, 0, 0x2000, 40},
        {"enable", 12, 0xF1000003u, 0x1000, 1, 0x2000, 40},
        {"enable a free block leaves it free", 12, 0xF1000003u, 0, 1, 0, 40},
        {"disable", 13, 0xF1000003u, 0x2000, 1, 0x1000, 40},
    };
    for (const EventCase& c : cases) {
        // Blocks 0 to 2 are rebuilt for each case as used blocks, so only block 3 can be free and
        // a change to a neighbour is noticed below.
        for (u32 i = 0; i < 3; ++i) block(i, 0xF0000009u, 0x1000, 1, 0x2000, 0);
        block(3, 0xF0000009u, c.status_before, 1, 0x2000, 0);
        u32 v0 = 0;
        u64 cost = 0;
        EXPECT_EQ(b0(c.f, c.a0, 0x20, 0x2000, 0x80020000u, &v0, &cost), 1) << c.name;
        EXPECT_EQ(v0, c.v0) << c.name;
        EXPECT_EQ(status(3), c.status_after) << c.name;
        EXPECT_EQ(cost, c.cost) << c.name;
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(status(i), 0x1000u) << c.name;
    }
    // The opened block carries the call's arguments.
    block(3, 0, 0, 0, 0, 0);
    u32 v0 = 0;
    // a0 to a3 become class, spec, mode and handler in that order; status is not an argument.
    ASSERT_EQ(b0(8, 0xF0000011u, 0x20, 0x1000, 0x80020000u, &v0), 1);
    EXPECT_EQ(peek(kTable + 28 * 3), 0xF0000011u);
    EXPECT_EQ(peek(kTable + 28 * 3 + 8), 0x20u);
    EXPECT_EQ(peek(kTable + 28 * 3 + 12), 0x1000u);
    EXPECT_EQ(peek(kTable + 28 * 3 + 16), 0x80020000u);
}

// Index 4 is the first one past a table of four and 0xFFFF the largest a handle can hold. Such
// calls count as handled but return 0. If a test call did read past the end, the ready status
// there would make it answer 1 and change the word to 0x2000.
TEST_F(BiosHleTest, HandlesBeyondTheTableAreRefused) {
    // The word after the table (block 4's status) must stay as it is.
    poke(kTable + 28 * kBlocks + 4, 0x4000);
    for (u32 f : {9u, 11u, 12u, 13u}) {
        u32 v0 = 7;
        EXPECT_EQ(b0(f, 0xF1000004u, 0, 0, 0, &v0), 1) << f;
        EXPECT_EQ(v0, 0u) << f;
        EXPECT_EQ(b0(f, 0xF100FFFFu, 0, 0, 0, &v0), 1) << f;
        EXPECT_EQ(v0, 0u) << f;
        EXPECT_EQ(peek(kTable + 28 * kBlocks + 4), 0x4000u) << f;
    }
}

// Delivery acts on blocks whose class and spec both match and whose status is enabled. Mode 0x1000
// calls the handler and leaves the status alone, while mode 0x2000 calls nothing and sets the
// status to ready.
TEST_F(BiosHleTest, DeliverEventRunsHandlersAndMarksReady) {
    block(0, 0xF0000003u, 0x2000, 0x20, 0x1000, 0x80030000u);  // handler
    block(1, 0xF0000003u, 0x2000, 0x20, 0x2000, 0);             // mark ready
    block(2, 0xF0000003u, 0x2000, 0x40, 0x2000, 0);             // other spec
    block(3, 0xF0000003u, 0x1000, 0x20, 0x2000, 0);             // disabled
    u32 v0 = 1;
    u64 cost = 0;
    // Differs from the phase 3 the handler sees, so the check after the call proves that the old
    // phase is restored.
    g_exec_phase = 1;
    EXPECT_EQ(b0(7, 0xF0000003u, 0x20, 0, 0, &v0, &cost), 1);
    EXPECT_EQ(v0, 0u);
    // Every block is charged whether it matches or not: 12 * 4 + 36 = 84.
    EXPECT_EQ(cost, 12u * kBlocks + 36);
    ASSERT_EQ(g_d.calls.size(), 1u);
    EXPECT_EQ(g_d.calls[0].first, 0x80030000u);
    EXPECT_EQ(g_d.calls[0].second, 0x80001000u);
    // The handler ran with ra = the anchor and the phase set to 3.
    EXPECT_EQ(peek(0x80030100u), 1u | (3u << 8));
    EXPECT_EQ(g_exec_phase, 1);
    EXPECT_EQ(ctx.gpr[31], 0x80015000u);
    EXPECT_EQ(status(0), 0x2000u);
    EXPECT_EQ(status(1), 0x4000u);
    EXPECT_EQ(status(2), 0x2000u);
    EXPECT_EQ(status(3), 0x1000u);
}

TEST_F(BiosHleTest, OtherCallsAndBadTablesGoToTheTranslatedBios) {
    EXPECT_EQ(b0(10, 0xF1000000u), 0);  // wait event
    EXPECT_EQ(b0(0x3F, 0), 0);
    // One byte short of a single block, so the table is refused.
    poke(0xA0000124u, 27);
    EXPECT_EQ(b0(8, 0xF0000001u), 0);
    // 0x1C01C is 28 * 4097. One block less, 28 * 4096, is accepted below, so 4096 blocks is the
    // limit.
    poke(0xA0000124u, 0x1C01C);
    EXPECT_EQ(b0(8, 0xF0000001u), 0);
    poke(0xA0000124u, 0x1C01C - 28);
    EXPECT_EQ(b0(13, 0), 1);
    // A null table address is refused even with a valid size.
    poke(0xA0000120u, 0);
    EXPECT_EQ(b0(8, 0xF0000001u), 0);
    EXPECT_EQ(g_psx_bios_hle_hook(&ctx, 0xA0), 0);
    EXPECT_EQ(g_psx_bios_hle_hook(&ctx, 0xC0), 0);
    const u64 seq = psx_hle_ring_seq();
    EXPECT_EQ(g_psx_bios_hle_hook(&ctx, 0x1234), 0);
    EXPECT_EQ(psx_hle_ring_seq(), seq);  // other targets are not logged
}

// The skip answers the call to 0x30000 once with v0 = 0 and is then used up until the next
// configuration.
TEST_F(BiosHleTest, BootSkipOncePerConfigurationAndBeforeTheGameStarts) {
    EXPECT_EQ(psx_bios_hle_boot_turbo_active(), 1);
    ctx.gpr[2] = 5;
    EXPECT_EQ(g_psx_bios_hle_hook(&ctx, 0x30000), 1);
    EXPECT_EQ(ctx.gpr[2], 0u);
    const PsxHleCall* e = psx_hle_ring_entry(psx_hle_ring_seq() - 1);
    ASSERT_NE(e, nullptr);
    // The ring marks a skipped boot with 2, apart from 1 for an emulated kernel call and 0 for one
    // passed on.
    EXPECT_EQ(e->handled, 2);
    EXPECT_EQ(e->vector, 0x30000);
    EXPECT_EQ(g_psx_bios_hle_hook(&ctx, 0x30000), 0);  // the real shell runs
    psx_bios_hle_configure(1, 1);                       // re-armed
    fntrace_restore_game_started(1);
    EXPECT_EQ(g_psx_bios_hle_hook(&ctx, 0x30000), 0);
    EXPECT_EQ(psx_bios_hle_boot_turbo_active(), 0);
    fntrace_restore_game_started(0);
    // The call refused while the game counted as started did not use up the skip, so it still
    // works here.
    EXPECT_EQ(g_psx_bios_hle_hook(&ctx, 0x30000), 1);
}

TEST_F(BiosHleTest, RingFoldsRepeatsAndForgetsOldEntries) {
    const u32 tcb = 0x80004000u;
    // The thread is found through two pointers: the word at 0x108 leads to 0x80003000, and the
    // word there is the control block address the entry must hold.
    poke(0xA0000108u, 0x80003000u);
    poke(0x80003000u, tcb);
    const u64 seq = psx_hle_ring_seq();
    // Identical calls share one entry and raise its repeat count, so a polling loop cannot flood
    // the ring.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(b0(11, 0xF1000000u), 1);
    ASSERT_EQ(psx_hle_ring_seq(), seq + 1);
    const PsxHleCall* e = psx_hle_ring_entry(seq);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->repeats, 1000u);
    EXPECT_EQ(e->thread, tcb);
    EXPECT_EQ(e->vector, 0xB0);
    EXPECT_EQ(e->function, 11u);
    EXPECT_EQ(e->handled, 1);
    EXPECT_GT(e->last_cycle, e->first_cycle);
    // Alternating calls within the last eight entries still fold.
    g_psx_bios_hle_hook(&ctx, 0xA0);
    // Folds into the first entry although another call came between, so the sequence grows by one
    // for the pair and the repeat count reaches 1001.
    b0(11, 0xF1000000u);
    EXPECT_EQ(psx_hle_ring_seq(), seq + 2);
    EXPECT_EQ(e->repeats, 1001u);
    // 16384 distinct calls push the first entry out.
    for (u32 i = 0; i < 16384; ++i) {
        // A new a0 on each pass keeps the calls from folding, so each takes its own entry.
        ctx.gpr[4] = i;
        ctx.gpr[9] = 0x44;
        g_psx_bios_hle_hook(&ctx, 0xA0);
    }
    // The new entries are numbered seq + 2 to seq + 16385. The first entry is overwritten, seq + 2
    // is still held, and the next number to be given out has no entry yet.
    EXPECT_EQ(psx_hle_ring_entry(seq), nullptr);
    EXPECT_NE(psx_hle_ring_entry(seq + 2), nullptr);
    EXPECT_EQ(psx_hle_ring_entry(psx_hle_ring_seq()), nullptr);
}

}  // namespace
