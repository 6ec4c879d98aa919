// The cycle and load helpers as a game unit has them (one definition for all
// units, checked on the linked program by one_definition_test.py; all state
// in the core's globals and the CPUState): the
// charge, batch, scale and load-delay edge cases, and a translated routine's
// charges landing in the batch that its exit commits.
#include <cstdlib>
#include <cstring>

#include "harness/game_machine.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/memory.h"

namespace game_test {
namespace {

class UnitHelpers : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        psx_cycles_reset_for_boot();
        g_psx_cyc_bb_defer = 0;
        psx_cycle_count = 1000;
        psx_next_service_cycle = 1000 + 0x4000;
    }
    void TearDown() override {
        g_psx_cyc_bb_defer = 0;
        g_psx_gcs_recip_q16 = 0x10000u;
        g_psx_gcs_frac = 0;
        psx_in_device_service = 0;
        g_psx_load_delay = -1;
        unsetenv("PSX_LOAD_DELAY");
        GameMachine::TearDown();
    }
};

TEST_F(UnitHelpers, ChargeInsideTranslatedCodeWaitsForTheBlockEnd) {
    g_psx_cyc_bb_defer = 1;
    psx_next_service_cycle = 1002;  // due during the batch
    psx_cyc_charge(3);
    EXPECT_EQ(psx_cycle_count, 1000u);
    EXPECT_EQ(g_psx_cyc_batch, 3u);
    psx_cyc_batch_flush();
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    EXPECT_GE(psx_cycle_count, 1003u);
    EXPECT_GT(psx_next_service_cycle, 1002u) << "the flush serviced the devices";
}

TEST_F(UnitHelpers, BatchLimitOutsideTranslatedCode) {
    struct Case {
        const char* what;
        u64 ahead;     // deadline - count (0: passed)
        u32 held;      // charges of 1 held back before the commit
    };
    const Case cases[] = {{"deadline 100 ahead", 100, 63}, {"deadline 10 ahead", 10, 9}, {"deadline passed", 0, 0}};
    for (const Case& c : cases) {
        psx_cycles_reset_for_boot();
        psx_cycle_count = 5000;
        psx_next_service_cycle = c.ahead ? 5000 + c.ahead : 4000;
        for (u32 i = 0; i < c.held; ++i) psx_cyc_charge(1);
        EXPECT_EQ(psx_cycle_count, 5000u) << c.what;
        EXPECT_EQ(g_psx_cyc_batch, c.held) << c.what;
        psx_cyc_charge(1);
        EXPECT_EQ(g_psx_cyc_batch, 0u) << c.what;
        EXPECT_GE(psx_cycle_count, 5000u + c.held + 1) << c.what;
    }
    // A charge at or above the limit of a new batch commits at once; the
    // batch stays 0 and the limit keeps its new value.
    struct Immediate {
        const char* what;
        u64 ahead;
        u32 n, limit;
    };
    const Immediate immediate[] = {{"deadline passed", 0, 1, 1}, {"deadline 10 ahead, a charge of 20", 10, 20, 10},
                                   {"deadline 100 ahead, a charge of 64", 100, 64, 64}};
    for (const Immediate& c : immediate) {
        psx_cycles_reset_for_boot();
        psx_cycle_count = 5000;
        psx_next_service_cycle = c.ahead ? 5000 + c.ahead : 4000;
        psx_cyc_charge(c.n);
        EXPECT_EQ(g_psx_cyc_batch, 0u) << c.what;
        EXPECT_GE(psx_cycle_count, 5000u + c.n) << c.what;
        EXPECT_EQ(g_psx_cyc_batch_limit, c.limit) << c.what;
    }
}

TEST_F(UnitHelpers, ScaledChargesDeviceServiceAndOverflow) {
    g_psx_gcs_recip_q16 = 0x8000u;
    psx_cyc_charge(1);
    EXPECT_EQ(psx_cycle_count, 1000u);
    EXPECT_EQ(g_psx_gcs_frac, 0x8000u);
    psx_cyc_charge(1);
    EXPECT_EQ(psx_cycle_count, 1001u);
    EXPECT_EQ(g_psx_gcs_frac, 0u);
    g_psx_gcs_recip_q16 = 0x10000u;

    psx_in_device_service = 1;
    psx_next_service_cycle = 900;  // passed: still no service
    psx_cyc_charge(5);
    EXPECT_EQ(psx_cycle_count, 1006u);
    EXPECT_EQ(psx_next_service_cycle, 900u);
    psx_in_device_service = 0;

    psx_next_service_cycle = psx_cycle_count + 0x10000000000ull;
    g_psx_cyc_bb_defer = 1;
    g_psx_cyc_batch = 0xFFFFFFF0u;
    psx_cyc_charge(0x20);
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    EXPECT_EQ(psx_cycle_count, (u64)1006 + 0xFFFFFFF0u + 0x20u);
}

TEST_F(UnitHelpers, LoadsFastAndSlowPaths) {
    g_psx_load_delay = 0;
    poke32(0x80000004u, 0x11223344u);
    poke32(0x80000010u, 0x55667788u);
    poke32(0x80000000u, 0xDEADBEEFu);
    u32 spad = 0xCAFEF00Du, rom;
    std::memcpy(memory_get_scratchpad_ptr(), &spad, 4);
    std::memcpy(&rom, memory_get_bios_rom_ptr(), 4);
    ASSERT_NE(rom, 0xDEADBEEFu);
    struct Case {
        u32 address, value;
    };
    const Case cases[] = {{0x80200004u, 0x11223344u},  // the mirror 2 MB above
                          {0xA0000010u, 0x55667788u},
                          {0x1F800000u, 0xCAFEF00Du},   // scratchpad: slow path
                          {0xBFC00000u, rom}};           // BIOS: slow path
    for (const Case& c : cases) EXPECT_EQ(psx_cyc_load_word(&ctx, c.address, 8, 0), c.value) << std::hex << c.address;
    poke32(0x80000020u, 0x00008001u);
    EXPECT_EQ(psx_cyc_load_half(&ctx, 0x80000020u, 8, 0), 0x00008001u);
}

TEST_F(UnitHelpers, LoadDelayCharges) {
    g_psx_load_delay = 1;
    g_psx_cyc_bb_defer = 1;
    ctx.load_pending = 32;
    ctx.load_prev = 32;
    ctx.stall_cur = 0;
    std::memset(ctx.stall, 0, sizeof ctx.stall);
    psx_cyc_load_word(&ctx, 0x80000100u, 8, 0);  // isolated: 1 + 7
    EXPECT_EQ(g_psx_cyc_batch, 8u);
    psx_cyc_load_word(&ctx, 0x80000104u, 9, 0);  // right after a load: 1 + 5
    EXPECT_EQ(g_psx_cyc_batch, 14u);
    EXPECT_EQ(ctx.stall[8], 0u) << "the first load's counter is left at 0";
    psx_cyc_load_word(&ctx, 0x80000108u, 9, 0);  // same target as the load before
    EXPECT_EQ(g_psx_cyc_batch, 20u);
    EXPECT_EQ(ctx.load_prev, 0u);

    // PSX_LOAD_DELAY=0: nothing charged, the scoreboard untouched.
    setenv("PSX_LOAD_DELAY", "0", 1);
    g_psx_load_delay = -1;
    const u8 pending = ctx.load_pending, prev = ctx.load_prev, cur = ctx.stall_cur;
    psx_cyc_load_word(&ctx, 0x80000100u, 10, 0);
    psx_cyc_load_half(&ctx, 0x80000100u, 11, 0);
    EXPECT_EQ(g_psx_cyc_batch, 20u);
    EXPECT_EQ(g_psx_load_delay, 0);
    EXPECT_EQ(ctx.load_pending, pending);
    EXPECT_EQ(ctx.load_prev, prev);
    EXPECT_EQ(ctx.stall_cur, cur);
}

TEST_F(UnitHelpers, ATranslatedRoutineCommitsItsBatchOnItsWayOut) {
    poke_text(0x80100000u, "abcdef");
    const u64 before = psx_cycle_count;
    EXPECT_EQ(run(0x8002793Cu, {0x80100000u}), 6u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    EXPECT_GT(psx_cycle_count, before + 6 * 4) << "every instruction of the loop was charged";
}

}  // namespace
}  // namespace game_test
