// The short timing of a device register read from translated code
// (psx_cyc_load_timing_usual, taken in the kit's pending, shadow and clean
// states) against the general load timing from the same scoreboard: the same
// cycles committed, batch, scoreboard and device service, and the kit's state
// that scoreboard describes, for every
// register window's wait, both widths and the loads it must refuse.
#include <cstring>
#include <ostream>
#include <vector>

#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/memory/memory_test_env.h"

namespace memory_test {
namespace {

constexpr u64 kNow = 40000;

// The scoreboard a kit state describes.
struct Start {
    const char* name;
    u8 kit_state;
    u8 pending;      // load_pending
    u8 running;      // stall_cur (its counter below)
    u8 counter;      // stall[running]
    u8 latency;      // load_latency
};

const Start kStarts[] = {
    {"PendingLoad", psx_kit::kPendState, 7, 0, 0, 5},
    {"PendingLoadOfNoLatency", psx_kit::kPendState, 3, 0, 0, 0},
    {"ShadowRunning", psx_kit::kShadowState, 32, 9, 3, 5},
    {"ShadowSpent", psx_kit::kShadowState, 32, 9, 0, 2},
    {"ShadowOfOneCycle", psx_kit::kShadowState, 32, 4, 1, 38},
    {"Clean", psx_kit::kClean3, 32, 0, 0, 5},
};

struct Access {
    u32 addr, size;
};

const Access kDevices[] = {
    {0x1F801000u, 4}, {0x1F801010u, 2}, {0x1F801040u, 2}, {0x1F801044u, 4}, {0x1F801070u, 2}, {0x1F801074u, 4},
    {0x1F801080u, 4}, {0x1F8010F6u, 2}, {0x1F801100u, 2}, {0x1F801124u, 4}, {0x1F801800u, 2}, {0x1F801800u, 4},
    {0x1F801814u, 4}, {0x1F801818u, 4}, {0x1F80181Cu, 2}, {0x1F801820u, 4}, {0x1F801826u, 2}, {0x1F801C00u, 2},
    {0x1F801C00u, 4}, {0x1F801DAEu, 2}, {0x1F801FFCu, 4}, {0x1F802000u, 4}, {0x1F803000u, 2}, {0x1F801060u, 4},
    {0xBF801070u, 2}, {0xBF801C04u, 4}, {0x9F801800u, 4}, {0x1FC00000u, 4}, {0xBFC01232u, 2}, {0x1F000000u, 4},
};

struct Snapshot {
    u8 stall[33];
    u8 stall_cur, load_prev, load_pending;
    u32 load_latency;
    u64 cycle, synced;
    u32 batch, batch_limit;
    size_t advances;

    bool operator==(const Snapshot& o) const {
        return std::memcmp(stall, o.stall, sizeof stall) == 0 && stall_cur == o.stall_cur &&
               load_prev == o.load_prev && load_pending == o.load_pending && load_latency == o.load_latency &&
               cycle == o.cycle && synced == o.synced && batch == o.batch && batch_limit == o.batch_limit &&
               advances == o.advances;
    }
};

std::ostream& operator<<(std::ostream& os, const Snapshot& s) {
    os << "cycle " << s.cycle << " batch " << s.batch << " limit " << s.batch_limit << " synced " << s.synced
       << " advances " << s.advances << " pending " << +s.load_pending << " prev " << +s.load_prev << " cur "
       << +s.stall_cur << " latency " << s.load_latency << " stall[";
    for (int i = 0; i < 33; ++i)
        if (s.stall[i]) os << " " << i << ":" << +s.stall[i];
    return os << " ]";
}

class LoadTimingUsual : public MemoryTest {
protected:
    // The scoreboard and charge conditions of `st` inside translated code,
    // with `batch` cycles batched and the devices' deadline `ahead` cycles
    // past the committed cycle.
    void begin(const Start& st, u32 batch, u32 limit, u64 ahead) {
        reset();
        psx_load_delay_enabled();
        psx_devices_service_to_now();  // devices synced at the start cycle
        psx_cycle_count = kNow;
        psx_devices_service_to_now();
        psx_next_service_cycle = kNow + ahead;
        g_psx_cyc_bb_defer = 1;
        g_psx_cyc_batch = batch;
        g_psx_cyc_batch_limit = limit;
        std::memset(ctx.stall, 0, sizeof ctx.stall);
        ctx.load_pending = st.pending;
        ctx.stall_cur = st.running;
        ctx.stall[st.running] = st.counter;
        ctx.load_latency = st.latency;
        ctx.load_prev = 32;
        ctx.stall[32] = st.latency;
        g_psx_kit_quiet = st.kit_state;
        g_doubles.advances.clear();
    }
    Snapshot snap() const {
        Snapshot s{};
        std::memcpy(s.stall, ctx.stall, sizeof s.stall);
        s.stall_cur = ctx.stall_cur;
        s.load_prev = ctx.load_prev;
        s.load_pending = ctx.load_pending;
        s.load_latency = ctx.load_latency;
        s.cycle = psx_cycle_count;
        s.synced = psx_devices_synced_cycle();
        s.batch = g_psx_cyc_batch;
        s.batch_limit = g_psx_cyc_batch_limit;
        s.advances = g_doubles.advances.size();
        return s;
    }
    void TearDown() override {
        g_psx_cyc_bb_defer = 0;
        g_psx_cyc_batch = 0;
        g_psx_kit_quiet = 0;
        MemoryTest::TearDown();
    }
};

TEST_F(LoadTimingUsual, EqualsTheGeneralTimingForEveryWindowStateAndDeadline) {
    struct Timing {
        u32 batch, limit;
        u64 ahead;  // the deadline past the committed cycle (kAtTheLoad: where the load ends)
    };
    constexpr u64 kAtTheLoad = ~0ull;
    const Timing kTimings[] = {{0, 0, 1000000}, {0, 9, 1000000}, {6, 20, 1000000}, {6, 20, 3},
                               {0, 0, 1},       {11, 0, 12},      {11, 0, 60},
                               {0, 0, kAtTheLoad}, {6, 20, kAtTheLoad}};
    int serviced = 0;
    for (const Start& st : kStarts)
        for (const Access& a : kDevices)
            for (const Timing& t : kTimings)
                for (u32 rt : {7u, 2u}) {
                    for (u32 base : {9u, 29u}) {
                        u64 ahead = t.ahead;
                        if (ahead == kAtTheLoad) {  // the cycle the load ends at, from a far deadline
                            begin(st, t.batch, t.limit, 1000000);
                            psx_cyc_load_timing(&ctx, a.addr, a.size, rt, 1u << base);
                            ahead = psx_cycle_count - kNow;
                        }
                        begin(st, t.batch, t.limit, ahead);
                        ASSERT_EQ(psx_cyc_load_timing_usual(&ctx, a.addr, a.size, rt, st.kit_state), 1);
                        const Snapshot usual = snap();
                        const u8 kit_after = g_psx_kit_quiet;
                        begin(st, t.batch, t.limit, ahead);
                        psx_cyc_load_timing(&ctx, a.addr, a.size, rt, 1u << base);
                        const Snapshot general = snap();
                        EXPECT_EQ(usual, general) << st.name << " " << std::hex << a.addr << std::dec << "/" << a.size
                                                  << " batch " << t.batch << " ahead " << ahead << " rt " << rt
                                                  << " base " << base;
                        // Short of the deadline the kit's pending state (every counter 0,
                        // no shadow, the load pending); a service leaves state 0.
                        const bool by_service = general.synced != kNow;
                        EXPECT_EQ(kit_after, by_service ? 0u : psx_kit::kPendState)
                            << st.name << " " << std::hex << a.addr << std::dec << " ahead " << ahead;
                        serviced += usual.advances != 0;
                    }
                }
    EXPECT_GT(serviced, 0);  // the near deadlines were reached
}

// RAM, the scratchpad and a batch about to overflow take the general way:
// nothing changed.
TEST_F(LoadTimingUsual, RefusesRamScratchpadAndAFullBatch) {
    const struct {
        u32 addr, batch;
    } cases[] = {{0x80001000u, 0}, {0x00000010u, 0}, {0xA01FFFFCu, 0}, {0x1F800000u, 0}, {0x9F8003FCu, 0},
                 {0x1F801070u, 0x80000000u}, {0x1F801C00u, 0xFFFFFFF0u}};
    for (const auto& c : cases)
        for (const Start& st : kStarts) {
            begin(st, c.batch, 0, 1000000);
            const Snapshot before = snap();
            EXPECT_EQ(psx_cyc_load_timing_usual(&ctx, c.addr, 4, 2, st.kit_state), 0) << std::hex << c.addr;
            EXPECT_EQ(snap(), before) << st.name << " " << std::hex << c.addr;
            EXPECT_EQ(g_psx_kit_quiet, st.kit_state);
        }
}

}  // namespace
}  // namespace memory_test
