// The authoring kit keeps the translated-code contract.
#include <cstring>

#include "runtime/dispatch/guest_test_env.h"
#include "runtime/memory/memory.h"
#include "runtime/gte/gte.h"
#include "runtime/cpu/translated_kit.h"
#include "test_game_dispatch.h"

namespace guest_test {
namespace {

using namespace psx_kit;

class KitTest : public GuestTest {};

TEST_F(KitTest, ResumeRules) {
    const struct {
        u32 pc;
        u32 t2;          // 1: ran from the entry, 2: resumed at the label
        bool recorded;   // the entry address was recorded
    } cases[] = {
        {0, 1, true},
        {0x8001021C, 2, false},
        {0x80010204, 1, true},  // not a label of this function: starts at the entry
    };
    for (const auto& c : cases) {
        reset_machine();
        ctx.gpr[A0] = 3;
        g_psx_last_fn_entry = 0xCAFE;
        ctx.pc = c.pc;
        func_80010200(&ctx);
        EXPECT_EQ(ctx.gpr[T2], c.t2) << std::hex << c.pc;
        EXPECT_EQ(g_psx_last_fn_entry, c.recorded ? 0x80010200u : 0xCAFEu) << std::hex << c.pc;
        EXPECT_EQ(ctx.pc, 0u);  // jr ra with ra = 0
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        EXPECT_EQ(g_psx_cyc_batch, 0u);
    }
}

TEST_F(KitTest, BlockEndsPollWithTheContinuationAddress) {
    ctx.gpr[A0] = 3;
    ctx.gpr[RA] = 0x80012000;
    func_80010200(&ctx);
    EXPECT_EQ(ctx.gpr[T0], 3u);
    const std::vector<u32> expected = {0x80010208, 0x80010208, 0x80010214, 0x80012000};
    EXPECT_EQ(g_rec.polls, expected);
    EXPECT_EQ(ctx.pc, 0x80012000u);
    // Fetches: each block start and each 16-byte line a block enters.
    const std::vector<u32> fetches = {0x80010200, 0x80010208, 0x80010210, 0x80010208, 0x80010210,
                                      0x80010208, 0x80010210, 0x80010214};
    EXPECT_EQ(g_rec.fetches, fetches);
}

TEST_F(KitTest, MultiEntryBody) {
    func_80010300(&ctx);
    EXPECT_EQ(ctx.gpr[T3], 0x300u);
    EXPECT_EQ(ctx.gpr[T4], 1u);
    EXPECT_EQ(g_psx_last_fn_entry, 0x80010300u);

    ctx.gpr[T4] = 0;
    func_80010310(&ctx);
    EXPECT_EQ(ctx.gpr[T3], 0x310u);
    EXPECT_EQ(ctx.gpr[T4], 0u);
    EXPECT_EQ(g_psx_last_fn_entry, 0x80010310u);

    // Resumed at the shared label: straight to the return.
    ctx.gpr[T3] = 0;
    ctx.pc = 0x80010308;
    func_80010300(&ctx);
    EXPECT_EQ(ctx.gpr[T3], 0u);

    // An entry argument that is none of the body's entries returns at once.
    ctx.gpr[RA] = 0x80012000;
    psx_alias_body_80010300(&ctx, 0x80010304);
    EXPECT_EQ(ctx.gpr[T3], 0u);
    EXPECT_EQ(ctx.pc, 0u);
}

TEST_F(KitTest, JalLinksBeforeTheDelaySlot) {
    func_80010600(&ctx);
    EXPECT_EQ(ctx.gpr[T1], 0x80010608u);  // the delay slot already saw the link
    EXPECT_EQ(ctx.gpr[RA], 0x80010608u);
    EXPECT_EQ(ctx.pc, 0x80010100u);
    EXPECT_EQ(g_rec.polls, std::vector<u32>{0x80010100});
}

TEST_F(KitTest, NestedFallThroughDoesNotFlushTheBatch) {
    func_80010500(&ctx);
    EXPECT_EQ(ctx.gpr[T5], 6u);
    EXPECT_EQ(ctx.gpr[T6], 6u);
    EXPECT_EQ(g_probe.nested_defer, 2);     // entered directly, inside the caller
    EXPECT_GT(g_probe.nested_batch, 0u);    // the caller's cycles were still batched
    EXPECT_EQ(g_psx_last_fn_entry, 0x80010510u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    EXPECT_EQ(g_psx_cyc_batch, 0u);         // the outermost exit committed them
    EXPECT_GE(psx_cycle_count, 7u);

    // Leaving: only the exit that brings the depth to 0 commits the batch.
    const struct {
        int depth_before;
        int depth_after;
        u32 batch_after;
    } cases[] = {{2, 1, 9}, {1, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        psx_cycles_reset_for_boot();
        psx_next_service_cycle = 0x4000;
        g_psx_cyc_bb_defer = 1;
        psx_cyc_charge(9);
        g_psx_cyc_bb_defer = c.depth_before;
        psx_kit::leave();
        EXPECT_EQ(g_psx_cyc_bb_defer, c.depth_after);
        EXPECT_EQ(g_psx_cyc_batch, c.batch_after);
        EXPECT_EQ(psx_get_cycle_count(), 9u);
    }
}

TEST_F(KitTest, ReservedInstructionRaisesTheExceptionInline) {
    const struct {
        u32 sr, cause;
        u32 pc, sr_after, cause_after;
    } cases[] = {
        {0x401, 0x8000007C, 0x80000080, 0x404, 0x28},
        {0x401, 0x00000300, 0x80000080, 0x404, 0x328},
        {0x400401, 0, 0xBFC00180, 0x400404, 0x28},
    };
    for (const auto& c : cases) {
        reset_machine();
        ctx.cop0[PSX_COP0_SR] = c.sr;
        ctx.cop0[PSX_COP0_CAUSE] = c.cause;
        func_80012340(&ctx);
        EXPECT_EQ(ctx.pc, c.pc);
        EXPECT_EQ(ctx.cop0[PSX_COP0_EPC], 0x80012344u);
        EXPECT_EQ(ctx.cop0[PSX_COP0_SR], c.sr_after);
        EXPECT_EQ(ctx.cop0[PSX_COP0_CAUSE], c.cause_after);
        EXPECT_EQ((ctx.cop0[PSX_COP0_CAUSE] >> 2) & 31, 10u);
        EXPECT_TRUE(g_rec.polls.empty());  // left without a block end
        EXPECT_EQ(ctx.gpr[T7], 1u);
    }
}

TEST_F(KitTest, UnalignedWordAccessesMergeLikeTheR3000) {
    const u8 bytes[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    for (u32 k = 0; k < 4; ++k) {
        std::memcpy(g_psx_ram + 0x1000, bytes, 8);
        ctx.gpr[S0] = 0x80001000 + k;
        ctx.gpr[T0] = 0xAABBCCDD;
        lwr(&ctx, T0, S0, 0);
        lwl(&ctx, T0, S0, 3);
        u32 expected;
        std::memcpy(&expected, bytes + k, 4);
        EXPECT_EQ(ctx.gpr[T0], expected) << k;

        ctx.gpr[T1] = 0xCAFEF00D;
        swr(&ctx, 0x80010000, T1, S0, 0);
        swl(&ctx, 0x80010004, T1, S0, 3);
        u32 stored;
        std::memcpy(&stored, g_psx_ram + 0x1000 + k, 4);
        EXPECT_EQ(stored, 0xCAFEF00Du) << k;
        if (k > 0) {
            EXPECT_EQ(g_psx_ram[0x1000 + k - 1], bytes[k - 1]);
        }
        EXPECT_EQ(g_psx_ram[0x1000 + k + 4], bytes[k + 4]);
        EXPECT_EQ(g_debug_last_store_pc, 0x80010004u);
    }
}

u32 s_last_write_addr = 0;
void recording_write32(u32 a, u32) { s_last_write_addr = a; }
void forbidden_write32(u32, u32) { _exit(7); }

TEST_F(KitTest, GameStoreOfMisalignedWordGoesToTheAccessorUnchanged) {
    ctx.write32 = recording_write32;
    ctx.gpr[S0] = 0x80001002;
    sw(&ctx, 0x80010020, T0, S0, 0);
    EXPECT_EQ(s_last_write_addr, 0x80001002u);
    EXPECT_EQ(g_debug_last_store_pc, 0x80010020u);
}

TEST_F(KitTest, BiosStoreOfMisalignedWordNeverReachesMemory) {
    ctx.write32 = forbidden_write32;
    ctx.gpr[S0] = 0x80001002;
    EXPECT_EXIT(bios_sw(&ctx, 0xBFC01000, T0, S0, 0), ::testing::ExitedWithCode(1),
                "ADEL: addr=0x80001002 PC=0xBFC01000");
    EXPECT_EQ(read_crash_file().rfind("ADEL: addr=0x80001002 PC=0xBFC01000", 0), 0u);
}

// The BIOS set's GTE word transfers check alignment like its other word
// accesses: a misaligned LWC2 or SWC2 is fatal and never reaches memory or
// the GTE; aligned ones move the word.
TEST_F(KitTest, BiosGteWordTransfersCheckAlignment) {
    ctx.write32 = forbidden_write32;
    ctx.gpr[S0] = 0x80001002;
    EXPECT_EXIT(bios_swc2(&ctx, 0xBFC01010, 9, S0, 0), ::testing::ExitedWithCode(1),
                "addr=0x80001002 PC=0xBFC01010");
    EXPECT_EXIT(bios_lwc2(&ctx, 0xBFC01014, 9, S0, 4), ::testing::ExitedWithCode(1),
                "addr=0x80001006 PC=0xBFC01014");
    ctx.write32 = recording_write32;
    ctx.gpr[S0] = 0x80001000;
    gte_write_data(&ctx, 9, 0x123);
    bios_swc2(&ctx, 0xBFC01018, 9, S0, 8);
    EXPECT_EQ(s_last_write_addr, 0x80001008u);
}

// A translated COP2 command that is no GTE command names its own guest address
// and the whole word in the crash report.
TEST_F(KitTest, UnknownGteCommandReportsTheInstructionAddressAndGoesOn) {
    ctx.pc = 0;  // as while translated code runs
    ctx.gte_data[9] = 0x1234;
    const CPUState before = ctx;
    ::testing::internal::CaptureStderr();
    cop2(&ctx, 0x80010040, 0x4A00003Cu);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "GTE: unknown command 0x4A00003C (function 0x3C) @ PC=0x80010040\n");
    EXPECT_EQ(std::memcmp(before.gte_data, ctx.gte_data, sizeof ctx.gte_data), 0);
    EXPECT_EQ(std::memcmp(before.gte_ctrl, ctx.gte_ctrl, sizeof ctx.gte_ctrl), 0);
}

TEST_F(KitTest, BiosAddOverflowIsFatal) {
    ctx.gpr[T0] = 0x7FFFFFFF;
    ctx.gpr[T1] = 1;
    EXPECT_EXIT(add(&ctx, 0xBFC02000, T2, T0, T1), ::testing::ExitedWithCode(1), "OVERFLOW @ PC=0xBFC02000");
    EXPECT_EQ(read_crash_file(), "OVERFLOW @ PC=0xBFC02000\n");
    add(&ctx, 0xBFC02000, T2, T1, T1);  // no overflow: an ordinary add
    EXPECT_EQ(ctx.gpr[T2], 2u);
}

}  // namespace
}  // namespace guest_test
