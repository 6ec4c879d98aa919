// VSync-query acceleration on a synthetic routine layout: the handled path's
// result and timing steps, the fall-backs, and the event horizon.
#include <gtest/gtest.h>

#include <string>

#include "diag_env.h"
#include "runtime/memory/mmio.h"
#include "runtime/cpu/cycles.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/diagnostics/vsync_accel.h"

using namespace diag_test;

namespace {

constexpr u32 kFunc = 0x80040000u;
// These are addresses of guest variables, not the values in them. SetUp stores the device register
// addresses in the first two, and the handled path must find the expected ones there.
constexpr u32 kGpuStatPtr = 0x80050000u, kTimer1Ptr = 0x80050004u, kTimer1Cache = 0x80050008u,
              kCounter = 0x8005000Cu;
constexpr u32 kRa = 0x80012345u, kSp = 0x801FFF00u;

// The text is a list of members without enclosing braces, so the tests search it as a string and
// do not parse it.
std::string stats() {
    char buf[1024];
    psx_vsync_query_hle_stats_json(buf, sizeof buf);
    return buf;
}

// This is a plain substring match: the order and spacing of members count, and a number at the end
// of the text also matches as the start of a longer one.
bool has(const std::string& json, const std::string& member) { return json.find(member) != std::string::npos; }

// One numeric member of the statistics (they only grow over a process).
u64 stat(const char* name) {
    // The opening quote belongs to the key. Without it, a search for horizon_sites could stop
    // inside extra_horizon_sites. stoull then reads the digits and stops at the comma after them.
    const std::string s = stats(), key = std::string("\"") + name + "\":";
    const size_t at = s.find(key);
    EXPECT_NE(at, std::string::npos) << name;
    return at == std::string::npos ? 0 : std::stoull(s.substr(at + key.size()));
}

class VsyncTest : public ::testing::Test {
protected:
    // Every test starts from a state in which the call is handled: a0 is 0xFFFFFFFF, both pointer
    // variables name the expected registers, and all switches but horizon_any are on. The switches
    // outlast a test, so each one is set again here. The values in s0, s1 and t0 are markers that
    // show whether a register was kept.
    void SetUp() override {
        reset_machine(ctx);
        poke(kGpuStatPtr, 0x1F801814u);
        poke(kTimer1Ptr, 0x1F801110u);
        poke(kTimer1Cache, 0x1234u);
        poke(kCounter, 77);
        ctx.gpr[4] = 0xFFFFFFFFu;
        ctx.gpr[29] = kSp;
        ctx.gpr[31] = kRa;
        ctx.gpr[16] = 0x1111u;
        ctx.gpr[17] = 0x2222u;
        ctx.gpr[8] = 0xAAAAu;
        psx_vsync_query_hle_configure(kFunc, kCounter, kGpuStatPtr, kTimer1Ptr, kTimer1Cache);
        psx_vsync_query_hle_set_enabled(1);
        psx_vsync_query_hle_set_horizon_enabled(1);
        psx_vsync_query_hle_set_extra_horizon_enabled(1);
        psx_vsync_query_hle_set_horizon_any(0);
    }
    // Cycles one handled call costs with the horizon not taken.
    u64 plain_cost() {
        // The trial call is real: it moves the clock and the statistics on, and only the CPU state
        // and the doubles are put back. Clearing load_in_progress after the copy rules the horizon
        // out for the trial while the caller's setting survives.
        CPUState save = ctx;
        Doubles d = g_d;
        g_d.load_in_progress = 0;
        const u64 c0 = psx_get_cycle_count();
        EXPECT_EQ(psx_vsync_query_hle_try(&ctx, kFunc), 1);
        const u64 cost = psx_get_cycle_count() - c0;
        ctx = save;
        g_d = d;
        return cost;
    }
    CPUState ctx;
};

TEST(VsyncUnconfigured, DeclinesEveryEntry) {
    // The child process keeps this test independent of a configuration made by another one.
    // Address 0 is tried as well, since an unset entry address must not match it, and neither call
    // may be counted.
    in_child([] {
        CPUState ctx;
        reset_machine(ctx);
        ctx.gpr[4] = 0xFFFFFFFFu;
        EXPECT_EQ(psx_vsync_query_hle_try(&ctx, 0), 0);
        EXPECT_EQ(psx_vsync_query_hle_try(&ctx, kFunc), 0);
        EXPECT_TRUE(has(stats(), "\"calls\":0,\"handled\":0,\"fallback_mode\":0")) << stats();
    });
}

TEST_F(VsyncTest, HandledPathMatchesTheRoutine) {
    CPUState before = ctx;
    const u64 mmio0 = g_mmio_access_count;
    const u64 c0 = psx_get_cycle_count();
    ASSERT_EQ(psx_vsync_query_hle_try(&ctx, kFunc), 1);
    // v0 takes the counter word, 77, and v1 takes the word cached for the timer, 0x1234. Both were
    // stored by SetUp.
    EXPECT_EQ(ctx.gpr[2], 77u);
    EXPECT_EQ(ctx.gpr[3], 0x1234u);
    // sp ends where it began, although the frame's words stay in memory below it, as they would
    // after the routine itself.
    EXPECT_EQ(ctx.gpr[29], kSp);
    EXPECT_EQ(ctx.gpr[31], kRa);
    EXPECT_EQ(ctx.gpr[16], 0x1111u);
    EXPECT_EQ(ctx.gpr[17], 0x2222u);
    EXPECT_EQ(ctx.pc, kRa);
    for (u32 r : {0u, 1u, 4u, 5u, 8u, 30u}) EXPECT_EQ(ctx.gpr[r], before.gpr[r]) << r;
    // The frame's three words below sp.
    EXPECT_EQ(peek(kSp - 8), kRa);
    EXPECT_EQ(peek(kSp - 12), 0x2222u);
    EXPECT_EQ(peek(kSp - 16), 0x1111u);
    EXPECT_EQ(g_debug_last_store_pc, kFunc + 0x1C);
    // Instruction fetches are noted by 16-byte line, in the order of execution. The step from
    // +0x40 to +0x130 is the taken path leaving out the code between them.
    const std::vector<u32> lines = {kFunc, kFunc + 0x10, kFunc + 0x20, kFunc + 0x30, kFunc + 0x40, kFunc + 0x130,
                                    kFunc + 0x140};
    EXPECT_EQ(g_d.fetches, lines);
    // The polls are compared in order too, and the last one is at the return address, after the
    // routine's own code.
    const std::vector<u32> polls = {kFunc + 0x40, kFunc + 0x130, kRa};
    EXPECT_EQ(g_d.polls, polls);
    // Both device registers were read for their timing, through the memory map.
    EXPECT_EQ(g_mmio_access_count - mmio0, 2u);
    // At least one cycle for each of the 26 instructions.
    EXPECT_GE(psx_get_cycle_count() - c0, 26u);
    EXPECT_TRUE(has(stats(), "\"handled\":1")) << stats();
}

// Each case spoils one condition of the handled path. The counter field names the statistic that
// has to grow by one for it.
struct FallbackCase {
    const char* name;
    u32 a0;
    u32 gpustat_var, timer_var;
    int enabled, precise;
    const char* counter;
};

TEST_F(VsyncTest, FallBacksChargeNothing) {
    const FallbackCase cases[] = {
        {"argument 0", 0, 0x1F801814u, 0x1F801110u, 1, 0, "fallback_mode"},
        {"argument 1", 1, 0x1F801814u, 0x1F801110u, 1, 0, "fallback_mode"},
        {"switched off", 0xFFFFFFFFu, 0x1F801814u, 0x1F801110u, 0, 0, "fallback_mode"},
        {"precise slice", 0xFFFFFFFFu, 0x1F801814u, 0x1F801110u, 1, 1, "fallback_diagnostic"},
        {"status pointer elsewhere", 0xFFFFFFFFu, 0x1F801810u, 0x1F801110u, 1, 0, "fallback_layout"},
        {"timer pointer elsewhere", 0xFFFFFFFFu, 0x1F801814u, 0x1F801120u, 1, 0, "fallback_layout"},
    };
    // Each pass sets every input again, so a case does not inherit the spoiled value of the one
    // before.
    for (const FallbackCase& c : cases) {
        ctx.gpr[4] = c.a0;
        poke(kGpuStatPtr, c.gpustat_var);
        poke(kTimer1Ptr, c.timer_var);
        psx_vsync_query_hle_set_enabled(c.enabled);
        g_precise_mode = c.precise;
        // The statistics last for the process, so the checks compare differences and not absolute
        // counts.
        const u64 calls = stat("calls"), handled = stat("handled"), counter = stat(c.counter);
        const u64 c0 = psx_get_cycle_count();
        EXPECT_EQ(psx_vsync_query_hle_try(&ctx, kFunc), 0) << c.name;
        // A decline must leave time and the fetch record untouched, because the routine itself
        // then runs and is charged in full. Any cost added here would be counted twice.
        EXPECT_EQ(psx_get_cycle_count(), c0) << c.name;
        EXPECT_TRUE(g_d.fetches.empty()) << c.name;
        EXPECT_EQ(stat("calls"), calls + 1) << c.name;
        EXPECT_EQ(stat(c.counter), counter + 1) << c.name;
        EXPECT_EQ(stat("handled"), handled) << c.name;
        g_precise_mode = 0;
    }
    // An address other than the configured entry is turned away before the call is counted, so it
    // does not show up as a fallback either.
    const u64 calls = stat("calls");
    EXPECT_EQ(psx_vsync_query_hle_try(&ctx, kFunc + 4), 0);  // another function
    EXPECT_EQ(stat("calls"), calls);
}

struct HorizonCase {
    const char* name;
    int loading, any;
    u32 ra;  // listed: 0x80020000, extra: 0x80020100, else unlisted
    u32 next_event, cd_irq;
    // Cycles expected on top of the plain cost. Zero means that the call is still handled but time
    // does not jump.
    u64 skipped;
    bool extra;
};

// The site lists and the horizon totals last for the process and have no way
// back: the case runs in a process of its own.
TEST_F(VsyncTest, EventHorizon) {
    in_child([&] {
        psx_vsync_query_hle_add_event_horizon_site(0x80020000u);
        psx_vsync_query_hle_add_extra_event_horizon_site(0x80020100u);
        // The jump needs a load in progress, an accepted call site and a target neither too near
        // nor too far. With the event at 64 and the CD-ROM interrupt at 5000 it skips 5000; with
        // both at 64 it skips nothing. An event 500000 cycles away is taken and one at 2000000 is
        // not.
        const HorizonCase cases[] = {
            {"no disc load: handled, nothing skipped", 0, 0, 0x80020000u, 5000, 0xFFFFFFFFu, 0, false},
            {"listed site jumps to the next event", 1, 0, 0x80020000u, 5000, 0xFFFFFFFFu, 5000, false},
            {"unlisted site", 1, 0, 0x80029999u, 5000, 0xFFFFFFFFu, 0, false},
            {"any site when asked", 1, 1, 0x80029999u, 5000, 0xFFFFFFFFu, 5000, false},
            {"extra site", 1, 0, 0x80020100u, 3000, 0xFFFFFFFFu, 3000, true},
            {"near event: the CD-ROM interrupt instead", 1, 0, 0x80020000u, 64, 5000, 5000, false},
            {"near event and CD-ROM interrupt near too", 1, 0, 0x80020000u, 64, 64, 0, false},
            {"far event", 1, 0, 0x80020000u, 2000000, 0xFFFFFFFFu, 0, false},
            {"within the bound, most of a frame away", 1, 0, 0x80020000u, 500000, 0xFFFFFFFFu, 500000, false},
        };
        for (const HorizonCase& c : cases) {
            ctx.gpr[31] = c.ra;
            psx_vsync_query_hle_set_horizon_any(c.any);
            // The plain cost is measured before the event is set, because the trial call itself
            // moves the clock.
            const u64 base = plain_cost();
            g_d.load_in_progress = c.loading;
            set_next_event(c.next_event);
            g_d.cd_irq = c.cd_irq;
            u64 hits0, cyc0;
            psx_vsync_query_hle_horizon_totals(&hits0, &cyc0);
            // A handled call changes v0, v1 and pc, so the registers are put back at the end of
            // the pass for the next case.
            const CPUState save = ctx;
            const u64 c0 = psx_get_cycle_count();
            EXPECT_EQ(psx_vsync_query_hle_try(&ctx, kFunc), 1) << c.name;
            EXPECT_EQ(psx_get_cycle_count() - c0, base + c.skipped) << c.name;
            u64 hits, cyc;
            psx_vsync_query_hle_horizon_totals(&hits, &cyc);
            // These totals include jumps from the extra list: the extra site's case also expects
            // one hit and 3000 cycles here.
            EXPECT_EQ(hits - hits0, c.skipped ? 1u : 0u) << c.name;
            EXPECT_EQ(cyc - cyc0, c.skipped) << c.name;
            ctx = save;
        }
        const std::string s = stats();
        EXPECT_TRUE(has(s, "\"extra_horizon_hits\":1,\"extra_horizon_cycles\":3000")) << s;
        // The extra list is switched off: the extra site is no longer served.
        psx_vsync_query_hle_set_extra_horizon_enabled(0);
        ctx.gpr[31] = 0x80020100u;
        g_d.load_in_progress = 1;
        set_next_event(3000);
        const u64 base = plain_cost();
        const u64 c0 = psx_get_cycle_count();
        EXPECT_EQ(psx_vsync_query_hle_try(&ctx, kFunc), 1);
        // With the same site, load and event as the extra case above, a cost equal to the base
        // shows that the 3000 cycles were not skipped.
        EXPECT_EQ(psx_get_cycle_count() - c0, base);
    });
}

// The site lists and the horizon totals last for the process and have no way
// back: the case runs in a process of its own.
TEST_F(VsyncTest, SiteLists) {
    in_child([&] {
        const u64 extra0 = stat("extra_horizon_sites");
        // The list holds 48 sites, so i = 0 to 47 fill it up to 0x800300BC and the last pass finds
        // it full.
        for (u32 i = 0; i < 49; ++i) psx_vsync_query_hle_add_event_horizon_site(0x80030000u + 4 * i);
        psx_vsync_query_hle_add_event_horizon_site(0x80030000u);  // duplicate
        psx_vsync_query_hle_add_event_horizon_site(0);             // ignored
        psx_vsync_query_hle_add_extra_event_horizon_site(0x80031000u);
        psx_vsync_query_hle_add_extra_event_horizon_site(0x80031000u);
        EXPECT_EQ(stat("horizon_sites"), 48u);
        // Adding the same extra site twice counts once. The difference is used because the extra
        // list may already hold entries.
        EXPECT_EQ(stat("extra_horizon_sites"), extra0 + 1);
        // The 49th distinct site was dropped: a call from it skips nothing.
        g_d.load_in_progress = 1;
        set_next_event(4000);
        // 4 * 48 is 0xC0, so this return address is 0x800300C0, the site that found no room.
        ctx.gpr[31] = 0x80030000u + 4 * 48;
        u64 hits0, hits;
        // Either total can be left out by passing null; only the hits matter here.
        psx_vsync_query_hle_horizon_totals(&hits0, nullptr);
        EXPECT_EQ(psx_vsync_query_hle_try(&ctx, kFunc), 1);
        psx_vsync_query_hle_horizon_totals(&hits, nullptr);
        EXPECT_EQ(hits, hits0);
    });
}

TEST_F(VsyncTest, StatsJsonMembersInOrder) {
    const std::string s = stats();
    // rfind with position 0 can match only at the start, so this is a prefix test. The four switch
    // values are those set by SetUp.
    EXPECT_EQ(s.rfind("\"enabled\":1,\"horizon_enabled\":1,\"extra_horizon_enabled\":1,\"horizon_any\":0,\"calls\":", 0),
              0u)
        << s;
    char small[16];
    // With a buffer too small for the text, the result stays below its size: it is not the length
    // the full text would need, as snprintf would return.
    EXPECT_LT(psx_vsync_query_hle_stats_json(small, sizeof small), sizeof small);
}

}  // namespace
