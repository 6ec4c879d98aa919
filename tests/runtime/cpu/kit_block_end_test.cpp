// The kit's block end (the batch's commit and the interrupt poll, their usual
// answers and a handler's poll taken on short paths) against the commit and
// the full poll it stands for (psx_cyc_batch_flush, then
// psx_check_interrupts_at), on the real cycle counter, device deadline and
// interrupt layer: the same guest time, device services, poll counts, check
// records and guest state after it. The dispatcher's poll is compared with the
// full check the same way, and a real translated function's run with the
// inline answers with its run with them switched off.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <cstring>
#include <string>
#include <vector>

#include "game_dispatch.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/interrupts_internal.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/memory_test_env.h"
#include "trace/control.h"

namespace memory_test {
namespace {

constexpr u32 kNext = 0x80012340u;  // where execution continues after the block
constexpr u64 kNow = 50000;         // committed cycles when the block ends
constexpr s64 kFar = 1ll << 40;     // a deadline no case reaches

// The host's poll (every 16384th quick poll) seen through the trace's hook.
// With s_load_at_host_poll set, the poll also does what a state load there
// does to the scoreboard: the machine lands in a load's delay.
u64 s_host_polls = 0;
CPUState* s_load_at_host_poll = nullptr;
void count_host_poll() {
    ++s_host_polls;
    if (s_load_at_host_poll) {
        s_load_at_host_poll->load_pending = 5;
        s_load_at_host_poll->load_latency = 2;
    }
}

// The state a block end meets.
struct Case {
    const char* name;
    u32 batch;        // cycles charged in the block, not yet committed
    s64 to_deadline;  // device deadline minus the cycle the batch ends at
    int in_service, replay, conservative, frozen;
    int suppress;     // lockstep record suppression left
    u8 in_handler;    // a handler runs
    u32 sr, cause, istat, imask;
    u32 polls_to_host_poll;  // quick polls left before the host poll's turn
    u8 switch_deferred = 0;  // a thread switch waits for a block end
};

constexpr u32 kSrIec = 1u, kSrIm2 = 1u << 10, kSrSw0 = 1u << 8;

const Case kCases[] = {
    {"ShortOfTheDeadline", 7, kFar, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"OneCycleBeforeTheDeadline", 7, 1, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"AtTheDeadline", 7, 0, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"PastTheDeadline", 7, -3, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"DeadlineAtOnce", 7, -(s64)(kNow + 7), 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"NothingBatched", 0, kFar, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"NothingBatchedPastTheDeadline", 0, -3, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"InServiceShortOfTheDeadline", 7, kFar, 1, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"InServicePastTheDeadline", 7, -3, 1, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"Replay", 7, kFar, 0, 1, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"ConservativeStepping", 7, kFar, 0, 0, 1, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"TimeFrozen", 7, kFar, 0, 0, 0, 1, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"RecordSuppressionLeft", 7, kFar, 0, 0, 0, 0, 2, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"ALinePendingMasked", 7, kFar, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0x1u, 0x4u, 100},
    {"ALinePendingEnabledInterruptsOff", 7, kFar, 0, 0, 0, 0, 0, 0, kSrIm2, 0, 0x1u, 0x1u, 100},
    {"ASoftwareInterruptInterruptsOff", 7, kFar, 0, 0, 0, 0, 0, 0, kSrSw0, kSrSw0, 0, 0, 100},
    {"ASoftwareInterruptNotEnabled", 7, kFar, 0, 0, 0, 0, 0, 0, kSrIec, kSrSw0, 0, 0, 100},
    {"InAHandlerInterruptsOff", 7, kFar, 0, 0, 0, 0, 0, 1, kSrIm2, 0, 0x1u, 0x1u, 100},
    {"InAHandlerSuppressionLeft", 7, kFar, 0, 0, 0, 0, 3, 1, 0, 0, 0, 0, 100},
    {"InAHandlerInterruptsOn", 7, kFar, 0, 0, 0, 0, 0, 1, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"InAHandlerNothingBatched", 0, kFar, 0, 0, 0, 0, 1, 1, kSrIm2, 0, 0, 0, 100},
    {"InAHandlerPastTheDeadline", 7, -3, 0, 0, 0, 0, 1, 1, kSrIm2, 0, 0, 0, 100},
    {"InAHandlerReplay", 7, kFar, 0, 1, 0, 0, 1, 1, kSrIm2, 0, 0, 0, 100},
    {"InAHandlerTimeFrozen", 7, kFar, 0, 0, 0, 1, 1, 1, kSrIm2, 0, 0, 0, 100},
    {"InAHandlerTheHostPollsTurn", 7, kFar, 0, 0, 0, 0, 1, 1, kSrIm2, 0, 0, 0, 1},
    {"InAHandlerASoftwareInterrupt", 7, kFar, 0, 0, 0, 0, 1, 1, kSrSw0, kSrSw0, 0, 0, 100},
    {"InAHandlerASwitchDeferred", 7, kFar, 0, 0, 0, 0, 1, 1, kSrIm2, 0, 0x1u, 0x1u, 100, 1},
    {"InAHandlerASwitchDeferredNoSuppression", 7, kFar, 0, 0, 0, 0, 0, 1, kSrIm2, 0, 0x1u, 0x1u, 100, 1},
    {"InAHandlerTimeFrozenNoSuppression", 7, kFar, 0, 0, 0, 1, 0, 1, kSrIm2, 0, 0x1u, 0x1u, 100},
    {"InAHandlerTheFlagNotOne", 7, kFar, 0, 0, 0, 0, 0, 2, kSrIm2, 0, 0, 0, 100},
    {"InAHandlerTheFlagNotOneSuppressionLeft", 7, kFar, 0, 0, 0, 0, 2, 2, kSrIm2, 0, 0, 0, 100},
    {"RecordSuppressionLeftNothingBatched", 0, kFar, 0, 0, 0, 0, 1, 0, kSrIec | kSrIm2, 0, 0, 0, 100},
    {"TheHostPollsTurn", 7, kFar, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 1},
    {"TheHostPollsTurnNext", 7, kFar, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 2},
    {"NothingBatchedTheHostPollsTurn", 0, kFar, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 1},
    {"NothingBatchedTheHostPollsTurnNext", 0, kFar, 0, 0, 0, 0, 0, 0, kSrIec | kSrIm2, 0, 0, 0, 2},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Everything the block end can leave behind that these cases can see.
struct Seen {
    u64 cycle, deadline, services, kept_syncs, fast_checks, total_checks, last_check_cycle, host_polls;
    u32 batch, batch_limit, maintenance, last_check_pc, pc, sr, cause, epc, istat;
    int suppress, in_handler;
    size_t advances;

    bool operator==(const Seen&) const = default;
};

std::string text(const Seen& s) {
    char b[512];
    std::snprintf(b, sizeof b,
                  "cycle %llu batch %u limit %u deadline %llu services %llu kept %llu advances %zu fast %llu "
                  "maint %u total %llu last %08X@%llu host polls %llu suppress %d handler %d pc %08X sr %08X "
                  "cause %08X epc %08X istat %X",
                  (unsigned long long)s.cycle, s.batch, s.batch_limit, (unsigned long long)s.deadline,
                  (unsigned long long)s.services, (unsigned long long)s.kept_syncs, s.advances,
                  (unsigned long long)s.fast_checks, s.maintenance, (unsigned long long)s.total_checks,
                  s.last_check_pc, (unsigned long long)s.last_check_cycle, (unsigned long long)s.host_polls, s.suppress, s.in_handler, s.pc, s.sr,
                  s.cause, s.epc, s.istat);
    return b;
}

class KitBlockEndTest : public MemoryTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        MemoryTest::SetUp();
        ASSERT_EQ(psx_idle_skip_is_enabled(), 0);  // idle skip off (read once)
        g_trace_control.poll = count_host_poll;
    }
    void TearDown() override {
        g_trace_control.poll = nullptr;
        leave_state();
        MemoryTest::TearDown();
    }

    void leave_state() {
        psx_in_device_service = 0;
        g_ls_replay_active = 0;
        g_event_step_conservative = 0;
        g_psx_guest_time_frozen = 0;
        g_ls_suppress_record = 0;
        g_psx_irq_quick.f.in_exception = 0;
        g_psx_irq_quick.f.defer_switch_pending = 0;
        g_psx_cyc_bb_defer = 0;
        g_psx_cyc_batch = 0;
        g_psx_kit_quiet = 0;
    }

    void arrange(const Case& c) {
        reset();
        leave_state();
        // Both real check entries have run (as in every real run), so the
        // usual answer may stand; then the machine is set up afresh.
        psx_check_interrupts_at(&ctx, kNext);
        reset();
        psx_cycle_count = kNow;
        psx_next_service_cycle = (u64)((s64)(kNow + c.batch) + c.to_deadline);
        g_psx_cyc_bb_defer = 1;  // inside translated code
        g_psx_cyc_batch = c.batch;
        g_psx_cyc_batch_limit = 9;  // as a batch committed at once outside translated code leaves it
        psx_in_device_service = c.in_service;
        g_ls_replay_active = c.replay;
        g_event_step_conservative = c.conservative;
        g_psx_guest_time_frozen = c.frozen;
        g_ls_suppress_record = c.suppress;
        g_psx_irq_quick.f.in_exception = c.in_handler;
        g_psx_irq_quick.f.defer_switch_pending = c.switch_deferred;
        psx_irq_quick_set_maintenance(0x4000u - c.polls_to_host_poll);
        ctx.cop0[PSX_COP0_SR] = c.sr;
        ctx.cop0[PSX_COP0_CAUSE] = c.cause;
        ctx.cop0[PSX_COP0_EPC] = 0;
        ctx.pc = 0;
        i_stat = c.istat;
        i_mask = c.imask;
        // The kit's state the clean scoreboard gives (none while charges are not plain additions).
        g_psx_kit_quiet = charges_plain(c) ? psx_kit::kClean3 : 0;
    }
    static bool charges_plain(const Case& c) { return (c.in_service | c.replay | c.conservative) == 0; }

    Seen seen() const {
        Seen s{};
        s.cycle = psx_cycle_count;
        s.deadline = psx_next_service_cycle;
        s.services = g_psx_device_services + g_psx_device_one_step_services;
        s.kept_syncs = g_psx_device_kept_event_syncs;
        s.fast_checks = psx_irq_quick_fast_checks();
        s.total_checks = psx_interrupt_total_checks();
        s.last_check_cycle = psx_last_irq_check_cycle();
        s.host_polls = s_host_polls;
        s.batch = g_psx_cyc_batch;
        s.batch_limit = g_psx_cyc_batch_limit;
        s.maintenance = psx_irq_quick_maintenance();
        s.last_check_pc = psx_last_irq_check_pc();
        s.pc = ctx.pc;
        s.sr = ctx.cop0[PSX_COP0_SR];
        s.cause = ctx.cop0[PSX_COP0_CAUSE];
        s.epc = ctx.cop0[PSX_COP0_EPC];
        s.istat = i_stat;
        s.suppress = g_ls_suppress_record;
        s.in_handler = g_psx_irq_quick.f.in_exception;
        s.advances = g_doubles.advances.size();
        return s;
    }

    // Counters that only grow are compared by how far each run moved them.
    struct Moved {
        Seen after;
        u64 services, kept_syncs, fast_checks, total_checks, host_polls;
    };
    Moved moved(const Seen& before, Seen after) const {
        Moved m{after, after.services - before.services, after.kept_syncs - before.kept_syncs,
                after.fast_checks - before.fast_checks, after.total_checks - before.total_checks,
                after.host_polls - before.host_polls};
        m.after.services = m.after.kept_syncs = m.after.fast_checks = m.after.total_checks = m.after.host_polls = 0;
        return m;
    }
    // The state, the device services and the checks of a run against those of the reference.
    void expect_same(const Moved& got, const Moved& ref) const {
        EXPECT_EQ(text(got.after), text(ref.after));
        EXPECT_EQ(got.services, ref.services) << "device services";
        EXPECT_EQ(got.kept_syncs, ref.kept_syncs) << "syncs from the kept event";
        EXPECT_EQ(got.fast_checks, ref.fast_checks) << "fast checks";
        EXPECT_EQ(got.total_checks, ref.total_checks) << "evaluating checks";
        EXPECT_EQ(got.host_polls, ref.host_polls) << "host polls";
    }
};

TEST_P(KitBlockEndTest, LeavesWhatTheCommitAndTheFullPollLeave) {
    const Case& c = GetParam();
    arrange(c);
    const Seen kit_before = seen();
    psx_kit::block_end(&ctx, kNext);
    const Moved kit = moved(kit_before, seen());

    arrange(c);
    const Seen ref_before = seen();
    psx_cyc_batch_flush();
    psx_check_interrupts_at(&ctx, kNext);
    const Moved ref = moved(ref_before, seen());

    expect_same(kit, ref);
    EXPECT_EQ(kit.after.cycle, c.replay ? kNow : kNow + c.batch) << "the batch committed (a replay supplies its own)";
    // The scoreboard stays clean: the state the kit leaves is that one or 0 (read again by the next step).
    arrange(c);
    psx_kit::block_end(&ctx, kNext);
    const u8 left = g_psx_kit_quiet;
    EXPECT_TRUE(left == 0 || (charges_plain(c) && left == psx_kit::kClean3)) << "kit state " << (int)left;
}

// The dispatcher's poll (the inline answers, else the full check) on the
// same states, its batch not committed before it: the same as the full check.
TEST_P(KitBlockEndTest, TheDispatchersPollLeavesWhatTheFullCheckLeaves) {
    const Case& c = GetParam();
    arrange(c);
    const Seen inline_before = seen();
    psx_poll_interrupts_at(&ctx, kNext);
    const Moved inl = moved(inline_before, seen());

    arrange(c);
    const Seen ref_before = seen();
    psx_check_interrupts_at(&ctx, kNext);
    const Moved ref = moved(ref_before, seen());

    expect_same(inl, ref);
}

// A handler's block end with interrupts disabled takes no interrupt and
// makes no check: the batch committed, the record suppression lowered by
// one, every count and check record as they were.
TEST_F(KitBlockEndTest, AHandlersPollWithInterruptsOffOnlyLowersTheSuppression) {
    const int lefts[] = {0, 1, 3};
    for (const int left : lefts) {
        Case c = kCases[0];
        c.in_handler = 1;
        c.sr = kSrIm2;
        c.suppress = left;
        arrange(c);
        const Seen before = seen();
        psx_kit::block_end(&ctx, kNext);
        Seen want = before;
        want.cycle = kNow + c.batch;
        want.batch = want.batch_limit = 0;
        want.suppress = left > 0 ? left - 1 : 0;
        EXPECT_EQ(text(seen()), text(want)) << "suppression left " << left;
        EXPECT_EQ(g_psx_kit_quiet, psx_kit::kClean3) << "the kit's state stands";
    }
}

// A check that ran may have changed the machine (here a state load at the
// host poll's turn puts it in a load's delay): the kit's state is not kept
// from before it; the next steps read it again or get it from the scoreboard.
TEST_F(KitBlockEndTest, AStateLoadAtTheHostPollHasTheKitsStateReadAgain) {
    const u32 batches[] = {7, 0};  // the poll after the commit, and with nothing batched
    for (const u32 batch : batches) {
        SCOPED_TRACE(batch);
        Case c = kCases[0];
        c.batch = batch;
        c.polls_to_host_poll = 1;
        arrange(c);
        ASSERT_EQ(g_psx_kit_quiet, psx_kit::kClean3);
        const u64 polls = s_host_polls;
        s_load_at_host_poll = &ctx;
        psx_kit::block_end(&ctx, kNext);
        s_load_at_host_poll = nullptr;
        ASSERT_EQ(s_host_polls, polls + 1) << "the host poll ran";
        const u8 left = g_psx_kit_quiet;
        EXPECT_TRUE(left == 0 || left == psx_kit::kPendState) << "kit state " << (int)left;
    }
}

// A commit that reaches the deadline services the devices, which leaves the
// kit's state 0; the block end reads it again from the scoreboard, so the
// state left is the scoreboard's own: clean, or a load's delay.
TEST_F(KitBlockEndTest, ACommitAtTheDeadlineLeavesTheScoreboardsState) {
    ASSERT_EQ(psx_load_delay_enabled(), 1);  // the load-delay model on (read once): charges are plain additions
    const char* const names[] = {"AtTheDeadline", "PastTheDeadline", "DeadlineAtOnce"};
    for (const char* name : names) {
        const Case* c = std::find_if(std::begin(kCases), std::end(kCases),
                                     [&](const Case& k) { return std::strcmp(k.name, name) == 0; });
        ASSERT_NE(c, std::end(kCases));
        for (const bool pending : {false, true}) {
            SCOPED_TRACE(std::string(name) + (pending ? " in a load's delay" : " clean"));
            arrange(*c);
            if (pending) {
                ctx.load_pending = 5;
                ctx.load_latency = 2;
                g_psx_kit_quiet = psx_kit::kPendState;
            }
            const u64 services = g_psx_device_services + g_psx_device_one_step_services;
            psx_kit::block_end(&ctx, kNext);
            ASSERT_GT(g_psx_device_services + g_psx_device_one_step_services, services) << "the devices serviced";
            EXPECT_EQ(g_psx_kit_quiet, pending ? psx_kit::kPendState : psx_kit::kClean3);
        }
    }
}

// The quick polls' two counts are kept as one countdown to the host poll's
// turn: from starting counts on and off a turn (and the maintenance count near
// its wrap), polls by the kit's block end, the dispatcher's poll, the full
// check and runs of polls taken at once move the maintenance count, the
// fast-check count, the host polls and the room before the next turn as two
// plain counters would. A reset of the interrupt layer clears the maintenance
// count (a full one the fast-check count as well) and keeps the other.
TEST_F(KitBlockEndTest, TheFastCheckCountsMoveAsTwoPlainCounters) {
    struct Row {
        const char* what;
        u32 maintenance;
        u64 fast_checks;
    };
    const Row rows[] = {
        {"fresh", 0, 0},
        {"at a turn", 0x4000u, 5},
        {"one poll before a turn", 0x3FFFu, 0},
        {"inside a turn", 0x12345u, 1ull << 40},
        {"near the maintenance count's wrap", 0xFFFFFFF0u, 77},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Case c = kCases[0];
        c.batch = 0;
        arrange(c);
        psx_irq_quick_set_maintenance(r.maintenance);
        psx_irq_quick_set_fast_checks(r.fast_checks);
        u32 m = r.maintenance;
        u64 fc = r.fast_checks, host = s_host_polls;
        ASSERT_EQ(psx_irq_quick_maintenance(), m) << "set";
        ASSERT_EQ(psx_irq_quick_fast_checks(), fc) << "set";
        const auto polled = [&](u32 n) {
            for (u32 k = 0; k < n; ++k)
                if ((++m & 0x3FFFu) == 0) ++host;
            fc += n;
        };
        const auto expect_counts = [&](int step, const char* by) {
            ASSERT_EQ(psx_irq_quick_maintenance(), m) << by << " at step " << step;
            ASSERT_EQ(psx_irq_quick_fast_checks(), fc) << by << " at step " << step;
            ASSERT_EQ(s_host_polls, host) << by << " at step " << step;
            ASSERT_EQ(psx_irq_quick_polls_before_host_poll(), 0x3FFFu - (m & 0x3FFFu)) << by << " at step " << step;
        };
        for (int step = 0; step < 40000; ++step) {
            const char* by = "";
            switch (step % 4) {
                case 0: psx_kit::block_end(&ctx, kNext), polled(1), by = "the kit's block end"; break;
                case 1: psx_poll_interrupts_at(&ctx, kNext), polled(1), by = "the dispatcher's poll"; break;
                case 2: psx_check_interrupts_at(&ctx, kNext), polled(1), by = "the full check"; break;
                default: {
                    const u32 n = std::min(psx_irq_quick_polls_before_host_poll(), 5u);
                    psx_irq_quick_polls_taken(n);
                    polled(n);
                    by = "polls taken at once";
                }
            }
            ASSERT_NO_FATAL_FAILURE(expect_counts(step, by));
        }
        psx_exceptions_reset(0);
        m = 0;
        ASSERT_NO_FATAL_FAILURE(expect_counts(0, "a reset"));
        for (int step = 0; step < 20000; ++step) {
            psx_check_interrupts_at(&ctx, kNext);
            polled(1);
            ASSERT_NO_FATAL_FAILURE(expect_counts(step, "the full check after a reset"));
        }
        psx_exceptions_reset(1);
        m = 0;
        fc = 0;
        ASSERT_NO_FATAL_FAILURE(expect_counts(0, "a full reset"));
        psx_check_interrupts_at(&ctx, kNext);
        polled(1);
        ASSERT_NO_FATAL_FAILURE(expect_counts(0, "the full check after a full reset"));
    }
}


// A real translated function (the ordering-table clear: a loop of block ends,
// then its return) run with the inline answers and again with them switched
// off, so that every poll takes the full check: outside a handler and inside
// one with interrupts disabled or enabled, the same machine after it.
TEST_F(KitBlockEndTest, ARealFunctionsBlockEndsLeaveWhatTheFullChecksLeave) {
    struct Row {
        const char* what;
        u8 in_handler;
        u32 sr;
        int suppress;
        u32 istat, imask, polls_to_host_poll;
        int frozen = 0;
    };
    const Row rows[] = {
        {"outside a handler", 0, kSrIec | kSrIm2, 0, 0, 0, 1000},
        {"outside a handler, the host poll's turn inside", 0, kSrIec | kSrIm2, 0, 0, 0, 7},
        {"outside a handler, a line pending masked", 0, kSrIec | kSrIm2, 0, 0x1u, 0x4u, 1000},
        {"outside a handler, record suppression left", 0, kSrIec | kSrIm2, 4, 0, 0, 1000},
        {"in a handler, interrupts off", 1, kSrIm2, 0, 0, 0, 1000},
        {"in a handler, interrupts off, suppression left", 1, kSrIm2, 4, 0x1u, 0x1u, 1000},
        {"in a handler, interrupts on", 1, kSrIec | kSrIm2, 0, 0, 0, 1000},
        {"in a handler, interrupts off, time frozen", 1, kSrIm2, 0, 0x1u, 0x1u, 1000, 1},
        {"in a handler with the flag not one, interrupts off", 2, kSrIm2, 0, 0, 0, 1000},
    };
    constexpr u32 kTable = 0x80100000u, kStack = 0x801FFEE0u, kReturn = 0x80001234u, kEntries = 40;
    struct Run {
        std::string machine;
        std::vector<u32> regs, table;
        u64 instructions, fast_checks, total_checks, host_polls;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Run runs[2];
        for (int off = 0; off < 2; ++off) {
            Case c = kCases[0];
            c.batch = 0;
            c.in_handler = r.in_handler;
            c.sr = r.sr;
            c.suppress = r.suppress;
            c.istat = r.istat;
            c.imask = r.imask;
            c.polls_to_host_poll = r.polls_to_host_poll;
            c.frozen = r.frozen;
            arrange(c);
            ctx.write8 = psx_write_byte;
            ctx.write16 = psx_write_half;
            ctx.write32 = psx_write_word;
            for (u32 i = 0; i < kEntries; ++i) {
                const u32 w = 0x0B000000u | i;
                std::memcpy(g_psx_ram + (kTable & 0x1FFFFFu) + 4 * i, &w, 4);
            }
            const u32 saved[] = {0x11111111u, 0x22222222u, kReturn};  // s0, s1, ra at sp + 16
            std::memcpy(g_psx_ram + (kStack & 0x1FFFFFu) + 16, saved, sizeof saved);
            ctx.gpr[4] = ctx.gpr[16] = kTable;  // a0, s0: the table
            ctx.gpr[17] = kEntries;             // s1
            ctx.gpr[3] = kEntries - 1;          // v1: the entries to link
            ctx.gpr[9] = 0x00FFFFFFu;           // t1: the address mask
            ctx.gpr[29] = kStack;
            ctx.pc = 0x8002B098u;  // the block before the loop
            const u64 instructions = g_psx_kit_guest_instructions;
            const Seen before = seen();
            g_psx_irq_quick.f.inline_off = (u8)off;
            func_8002B048(&ctx);
            g_psx_irq_quick.f.inline_off = 0;
            const Moved m = moved(before, seen());
            Run& run = runs[off];
            run.machine = text(m.after);
            run.regs.assign(std::begin(ctx.gpr), std::end(ctx.gpr));
            run.table.assign(kEntries, 0);
            std::memcpy(run.table.data(), g_psx_ram + (kTable & 0x1FFFFFu), 4 * kEntries);
            run.instructions = g_psx_kit_guest_instructions - instructions;
            run.fast_checks = m.fast_checks;
            run.total_checks = m.total_checks;
            run.host_polls = m.host_polls;
            EXPECT_EQ(ctx.pc, kReturn) << "returned, inline answers " << (off ? "off" : "on");
        }
        EXPECT_EQ(runs[0].machine, runs[1].machine);
        EXPECT_EQ(runs[0].regs, runs[1].regs);
        EXPECT_EQ(runs[0].table, runs[1].table);
        EXPECT_EQ(runs[0].instructions, runs[1].instructions);
        EXPECT_EQ(runs[0].fast_checks, runs[1].fast_checks) << "fast checks";
        EXPECT_EQ(runs[0].total_checks, runs[1].total_checks) << "evaluating checks";
        EXPECT_EQ(runs[0].host_polls, runs[1].host_polls) << "host polls";
        for (u32 i = 0; i + 1 < kEntries; ++i)
            ASSERT_EQ(runs[0].table[i], (kTable + 4 * (i + 1)) & 0xFFFFFFu) << "entry " << i << " linked";
    }
}

INSTANTIATE_TEST_SUITE_P(BlockEnds, KitBlockEndTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace memory_test
