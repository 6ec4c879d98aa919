// The parity trace on a guest thread switch: ChangeThread through the high-level
// scheduler records a "yield" with the caller's return address and stack pointer and
// the new thread's TCB, next to the dispatch records of both threads.
#include <vector>

#include "debug/commands/rings.h"
#include "irq_test_env.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/irq/threads.h"

using namespace irq_test;

namespace {

constexpr u32 kPcb = 0x80001000u, kTcbBase = 0x80002000u, kTcbA = kTcbBase, kTcbB = kTcbBase + 192;

TEST_F(IrqTest, ThreadSwitchThroughTheSchedulerIsRecorded) {
    poke32(0x108, kPcb);
    poke32(0x110, kTcbBase);
    poke32(0x114, 4 * 192);
    poke32(kPcb, kTcbA);
    poke32(kTcbA, 0x4000u);
    poke32(kTcbB, 0x4000u);
    poke32(kTcbA + 0x88, 0x80020000u);
    poke32(kTcbA + 0x94, 0x404u);
    poke32(kTcbB + 0x88, 0x80020100u);
    poke32(kTcbB + 0x94, 0x404u);
    poke32(kTcbA + 0x08 + 4 * psx_kit::A1, kTcbB);
    poke32(kTcbB + 0x08 + 4 * psx_kit::S6, kTcbA);
    ctx.gpr[psx_kit::A1] = kTcbB;
    ctx.gpr[psx_kit::S7] = 0;
    poke32(kTcbA + 0x08 + 4 * psx_kit::SP, 0x801FFF00u);  // thread A's saved stack pointer
    parity_trace_config(0, 0, 0x88, 0, nullptr, 0);
    parity_trace_reset();
    parity_trace_arm(1);
    psx_hle_scheduler_set_default(1);
    psx_scheduler_run(&ctx);
    parity_trace_arm(0);

    std::vector<ParityRecord> recs(64);
    recs.resize(parity_trace_get(recs.data(), recs.size()));
    std::vector<ParityRecord> yields;
    for (const ParityRecord& r : recs)
        if (r.kind == 3) yields.push_back(r);
    ASSERT_EQ(yields.size(), 2u);
    EXPECT_STREQ(parity_kind_str(yields[0].kind), "yield");
    EXPECT_EQ(yields[0].target, kTcbB);
    EXPECT_EQ(yields[0].ra, 0x80020010u) << "thread A's return address";
    EXPECT_EQ(yields[0].sp, 0x801FFF00u) << "thread A's stack pointer";
    EXPECT_EQ(yields[1].target, kTcbA);
    EXPECT_EQ(yields[1].ra, 0x80020110u) << "thread B's return address";
}

}  // namespace
