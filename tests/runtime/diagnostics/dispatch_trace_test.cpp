// Dispatch tracing: rings with sequence numbers and wrap, the arm list, game
// start with its once-only actions, segment misses, the boundary probe and the
// site JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "diag_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/dispatch_arm.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "trace/mods_port.h"

using namespace diag_test;

namespace {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_machine(ctx);
        fntrace_arm_clear();
        fntrace_clear();
        g_insn_log_frozen = 0;
        ctx.gpr[29] = 0x801FFF00u;
        ctx.gpr[31] = 0x80011000u;
    }
    CPUState ctx;
};

TEST_F(TraceTest, RecentDispatchRingWraps) {
    const u64 seq0 = g_disp_tail_seq;
    for (u32 i = 0; i < 130; ++i) fntrace_record(&ctx, 0x80010000u + 4 * i);
    EXPECT_EQ(g_disp_tail_seq, seq0 + 130);
    const u64 last = g_disp_tail_seq - 1;
    EXPECT_EQ(g_disp_tail[last % PSX_DISP_TAIL_SIZE].target, 0x80010000u + 4 * 129);
    EXPECT_EQ(g_disp_tail[(last - 127) % PSX_DISP_TAIL_SIZE].target, 0x80010000u + 4 * 2);
    EXPECT_EQ(g_disp_tail[last % PSX_DISP_TAIL_SIZE].r31, 0x80011000u);
    EXPECT_EQ(g_disp_tail[last % PSX_DISP_TAIL_SIZE].r29, 0x801FFF00u);
}

u32 g_mod_hook_calls = 0;
void count_mod_hook(uint32_t) { ++g_mod_hook_calls; }

// Two turns of the same two dispatches, 40 cycles apart, through the usual
// dispatch record: a loop's turns repeat in the ring (so they may run in
// bulk) unless the mod runtime's entry hook would still be asked, which it is
// only when a mod runtime is linked and has not published its flags.
TEST_F(TraceTest, ATurnRepeatsUnlessTheModEntryHookIsAsked) {
    static const bool kInitialized = true, kWritesDone = true;
    static const u32 kEntry = 0x00010000u;
    const struct {
        const char* name;
        bool hook;
        PsxModEntryFlags flags;
        int repeats;
        u32 hook_calls;
    } cases[] = {
        {"no mod runtime linked", false, {nullptr, nullptr, nullptr}, 1, 0},
        {"mod runtime, flags not published", true, {nullptr, nullptr, nullptr}, 0, 4},
        {"mod runtime, entry writes done", true, {&kInitialized, &kWritesDone, &kEntry}, 1, 0},
    };
    const ModsPort saved_port = g_mods_port;
    const PsxModEntryFlags saved_flags = g_psx_mod_entry_flags;
    const u32 saved_standins = g_dispatch_hook_standins;
    // No game entry awaited (an earlier case of the process may have set one):
    // a dispatch that watches for it takes the full record.
    fntrace_set_game_range(0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a program of its own: whether a mod runtime is linked is
        // settled before its first dispatch, and a hook found absent stays so.
        g_dispatch_hook_standins = saved_standins & ~(u32)PSX_STANDIN_MOD_RUNTIME_ON_DISPATCH;
        g_mods_port.on_dispatch = c.hook ? &count_mod_hook : nullptr;
        g_psx_mod_entry_flags = c.flags;
        fntrace_record(&ctx, 0x80012000u);  // settles the stack domain and the armed word
        g_mod_hook_calls = 0;
        for (int turn = 0; turn < 2; ++turn) {
            fntrace_record(&ctx, 0x80031DACu);
            psx_cycle_count += 15;
            fntrace_record(&ctx, 0x800315A8u);
            psx_cycle_count += 25;
        }
        EXPECT_EQ(disp_tail_turn_repeats(2, 40), c.repeats);
        EXPECT_EQ(disp_tail_turn_repeats(2, 41), 0);
        EXPECT_EQ(g_mod_hook_calls, c.hook_calls);
    }
    g_mods_port = saved_port;
    g_psx_mod_entry_flags = saved_flags;
    g_dispatch_hook_standins = saved_standins;
}

// The record tells the dispatcher whether it took more than the recent-dispatch
// record (g_fntrace_full_ran): only while one of the full path's own tests
// holds. Whichever way it went, the ring's record of the dispatch is the same.
TEST_F(TraceTest, FullPathTakenOnlyWhileOneOfItsTestsHolds) {
    static bool initialized = true, writes_done = false;
    static const u32 kEntry = 0x00099990u;  // physical: the target below
    constexpr u32 kTarget = 0x80099990u;
    const ModsPort saved_port = g_mods_port;
    const PsxModEntryFlags saved_flags = g_psx_mod_entry_flags;
    const u32 saved_standins = g_dispatch_hook_standins;
    const PsxModEntryFlags published = {&initialized, &writes_done, &kEntry};
    const PsxModEntryFlags unpublished = {nullptr, nullptr, nullptr};
    auto mod = [&](const PsxModEntryFlags& f, bool done, bool set_aside) {
        g_mods_port.on_dispatch = &count_mod_hook;
        g_psx_mod_entry_flags = f;
        writes_done = done;
        g_dispatch_hook_standins = set_aside ? saved_standins | PSX_STANDIN_MOD_RUNTIME_ON_DISPATCH
                                             : saved_standins & ~(u32)PSX_STANDIN_MOD_RUNTIME_ON_DISPATCH;
    };
    const struct {
        const char* name;
        std::function<void()> set;
        u32 target;
        u8 full;
        u32 hook_calls;
    } cases[] = {
        {"nothing due", [] {}, kTarget, 0, 0},
        {"a stack out of its domain", [&] { ctx.gpr[29] = 0x1F8003F0u; }, kTarget, 1, 0},
        {"a new bail", [] { ++g_psx_bail_flattened; }, kTarget, 1, 0},
        {"a low-memory target", [] {}, 0x80000020u, 1, 0},
        {"a freeze target", [] { g_insn_freeze_addr = 0x00012340u; }, kTarget, 1, 0},
        {"an armed target elsewhere", [] { fntrace_arm(0x80012340u); }, kTarget, 1, 0},
        {"the text translation's bit",
         [] {
             // Armed by a linked text translation, which is never set aside.
             g_dispatch_hook_standins &= ~(u32)PSX_STANDIN_TEXT_XLATE_ON_DISPATCH;
             psx_dispatch_arm(PSX_DISPATCH_ARM_TEXT_XLATE);
         },
         kTarget, 1, 0},
        {"mod flags not published", [&] { mod(unpublished, false, false); }, kTarget, 1, 1},
        {"mod entry writes due, at the entry", [&] { mod(published, false, false); }, kTarget, 1, 1},
        {"mod entry writes due, elsewhere", [&] { mod(published, false, false); }, 0x80012340u, 0, 0},
        {"mod entry writes done", [&] { mod(published, true, false); }, kTarget, 0, 0},
        {"mod hook set aside, flags not published", [&] { mod(unpublished, false, true); }, kTarget, 0, 0},
        {"mod hook set aside, writes due", [&] { mod(published, false, true); }, kTarget, 0, 0},
    };
    fntrace_set_game_range(0, 0);  // no start awaited
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_mods_port = saved_port;
        g_psx_mod_entry_flags = saved_flags;
        g_dispatch_hook_standins = saved_standins;
        g_insn_freeze_addr = 0;
        g_insn_log_frozen = 0;
        fntrace_arm_clear();
        ctx.gpr[29] = 0x801FFF00u;
        for (int i = 0; i < 2; ++i) fntrace_record(&ctx, 0x80012000u);  // settles the domain and the armed word
        c.set();
        g_mod_hook_calls = 0;
        g_fntrace_full_ran = 0;
        psx_cycle_count += 7;
        const u64 seq = g_disp_tail_seq, now = psx_cycle_count + g_psx_cyc_batch;
        fntrace_record(&ctx, c.target);
        EXPECT_EQ(g_fntrace_full_ran, c.full);
        EXPECT_EQ(g_mod_hook_calls, c.hook_calls);
        ASSERT_EQ(g_disp_tail_seq, seq + 1);
        const PsxDispTail& r = g_disp_tail[seq % PSX_DISP_TAIL_SIZE];
        EXPECT_EQ(std::make_tuple(r.cycle, r.target, r.r31, r.r29),
                  std::make_tuple(now, c.target, 0x80011000u, ctx.gpr[29]));
    }
    g_mods_port = saved_port;
    g_psx_mod_entry_flags = saved_flags;
    g_dispatch_hook_standins = saved_standins;
    g_insn_freeze_addr = 0;
    g_insn_log_frozen = 0;
    g_fntrace_full_ran = 0;
    ctx.gpr[29] = 0x801FFF00u;
}

// n more turns written at once leave the ring as n turns dispatched one by
// one (also when they write over the whole ring).
TEST_F(TraceTest, TurnsWrittenAtOnceEqualTurnsDispatched) {
    const u32 targets[] = {0x80031DACu, 0x80030DB0u, 0x800315A8u};
    const u64 steps[] = {11, 17, 12};
    auto one_turn = [&] {
        for (int i = 0; i < 3; ++i) {
            fntrace_record(&ctx, targets[i]);
            psx_cycle_count += steps[i];
        }
    };
    for (const u64 n : {1ull, 5ull, 43ull, 90ull}) {
        SCOPED_TRACE(n);
        one_turn();
        one_turn();
        const u64 seq0 = g_disp_tail_seq, cycle0 = psx_cycle_count;
        const std::vector<PsxDispTail> after_two(g_disp_tail, g_disp_tail + PSX_DISP_TAIL_SIZE);
        for (u64 k = 0; k < n; ++k) one_turn();
        const std::vector<PsxDispTail> by_one(g_disp_tail, g_disp_tail + PSX_DISP_TAIL_SIZE);
        const u64 seq1 = g_disp_tail_seq;
        // Back to the ring after the two turns, then the n turns at once.
        std::copy(after_two.begin(), after_two.end(), g_disp_tail);
        g_disp_tail_seq = seq0;
        ASSERT_EQ(disp_tail_turn_repeats(3, 40), 1);
        disp_tail_turn_repeat(3, n, 40);
        EXPECT_EQ(g_disp_tail_seq, seq1);
        for (u32 i = 0; i < PSX_DISP_TAIL_SIZE; ++i) {
            const u64 s = seq1 - 1 - i;
            if (s < seq0 - 6) break;  // older than both runs
            const PsxDispTail &a = by_one[s % PSX_DISP_TAIL_SIZE], &b = g_disp_tail[s % PSX_DISP_TAIL_SIZE];
            ASSERT_EQ(std::make_tuple(a.cycle, a.target, a.r31, a.r29), std::make_tuple(b.cycle, b.target, b.r31, b.r29))
                << "record " << s;
        }
        EXPECT_EQ(psx_cycle_count, cycle0 + n * 40);
    }
}

TEST_F(TraceTest, StackDomainRingRecordsLargeStackMoves) {
    poke(0x80000108u, 0x80000200u);  // process block
    poke(0x80000200u, 0x80004000u);  // current thread
    fntrace_record(&ctx, 0x80010000u);  // remembers the stack
    const u64 seq0 = g_spdom_seq;
    ctx.gpr[29] = 0x801FF000u;  // same domain
    fntrace_record(&ctx, 0x80010004u);
    EXPECT_EQ(g_spdom_seq, seq0);
    ctx.gpr[29] = 0x1F8003F0u;  // scratchpad stack
    fntrace_record(&ctx, 0x80010008u);
    ASSERT_EQ(g_spdom_seq, seq0 + 1);
    const PsxSpdomRecord& r = g_spdom_ring[seq0 % PSX_SPDOM_SIZE];
    EXPECT_EQ(r.seq, seq0);
    EXPECT_EQ(r.prev_sp, 0x801FFF00u);  // the last stack that started a domain
    EXPECT_EQ(r.new_sp, 0x1F8003F0u);
    EXPECT_EQ(r.target, 0x80010008u);
    EXPECT_EQ(r.pcb_word, 0x80004000u);
}

struct ArmCase {
    const char* name;
    std::vector<u32> arms;
    u32 count;
};

TEST_F(TraceTest, ArmList) {
    std::vector<u32> many;
    for (u32 i = 0; i < 33; ++i) many.push_back(0x80010000u + 4 * i);
    const ArmCase cases[] = {
        {"one address", {0x80010000u}, 1},
        {"the same address twice", {0x80010000u, 0x80010000u}, 1},
        {"a 33rd address is ignored", many, 32},
        {"0 clears", {0x80010000u, 0x80010004u, 0}, 0},
        {"-1 records all but adds nothing", {0xFFFFFFFFu}, 0},
    };
    for (const ArmCase& c : cases) {
        fntrace_arm_clear();
        for (u32 a : c.arms) fntrace_arm(a);
        EXPECT_EQ(fntrace_arm_count(), c.count) << c.name;
    }
    fntrace_arm_clear();
    fntrace_arm(0x80010000u);
    EXPECT_EQ(fntrace_arm_get(0), 0x80010000u);
    EXPECT_EQ(fntrace_arm_get(1), 0u);
}

TEST_F(TraceTest, FunctionEntryRingRecordsArmedTargets) {
    fntrace_arm(0x80010000u);
    ctx.gpr[4] = 4;
    ctx.gpr[7] = 7;
    ctx.gpr[19] = 19;
    g_d.frame = 12;
    fntrace_record(&ctx, 0x80010004u);
    EXPECT_EQ(g_fntrace_seq, 0u);
    fntrace_record(&ctx, 0x80010000u);
    ASSERT_EQ(g_fntrace_seq, 1u);
    const PsxFntraceRecord& r = g_fntrace_ring[0];
    EXPECT_EQ(r.frame, 12u);
    EXPECT_EQ(r.target, 0x80010000u);
    EXPECT_EQ(r.r4, 4u);
    EXPECT_EQ(r.r7, 7u);
    EXPECT_EQ(r.r19, 19u);
    EXPECT_EQ(r.r29, 0x801FFF00u);
    fntrace_arm(0xFFFFFFFFu);
    fntrace_record(&ctx, 0x80010004u);
    EXPECT_EQ(g_fntrace_seq, 2u);
    // A dispatch to the first 0x40 bytes freezes the log: it is still written
    // for that dispatch's predecessor state, never after.
    fntrace_record(&ctx, 0x80000020u);
    EXPECT_EQ(g_insn_log_frozen, 1);
    EXPECT_EQ(g_fntrace_seq, 3u);
    fntrace_record(&ctx, 0x80010004u);
    EXPECT_EQ(g_fntrace_seq, 3u);
}

struct EnvCase {
    const char* name;
    const char* value;
    std::vector<u32> armed;
    bool all;
};

TEST_F(TraceTest, ArmFromEnvironment) {
    const EnvCase cases[] = {
        {"two addresses", "0x80010000;0x80020000", {0x80010000u, 0x80020000u}, false},
        {"all", "ALL", {}, true},
        {"all among numbers", " 0x80010000,all\t", {0x80010000u}, true},
        {"decimal and octal", "2147549184 020000000000", {0x80010000u, 0x80000000u}, false},
        {"words are skipped", "allx junk 0x80030000", {0x80030000u}, false},
        {"unset", nullptr, {}, false},
    };
    for (const EnvCase& c : cases) {
        fntrace_arm_clear();
        if (c.value)
            setenv("DIAG_TEST_FNTRACE_ARM", c.value, 1);
        else
            unsetenv("DIAG_TEST_FNTRACE_ARM");
        fntrace_arm_from_env("DIAG_TEST_FNTRACE_ARM");
        ASSERT_EQ(fntrace_arm_count(), c.armed.size()) << c.name;
        for (u32 i = 0; i < c.armed.size(); ++i) EXPECT_EQ(fntrace_arm_get(i), c.armed[i]) << c.name;
        // Record-all shows as a record of an unarmed target.
        const u64 seq = g_fntrace_seq;
        fntrace_record(&ctx, 0x80099990u);
        EXPECT_EQ(g_fntrace_seq - seq, c.all ? 1u : 0u) << c.name;
    }
    fntrace_arm_clear();
}

// The start actions run once per process, whichever case first reached a game
// entry; this case makes sure one did and that nothing ran them again.
TEST_F(TraceTest, GameStartRunsItsActionsOnce) {
    fntrace_set_game_range(0x80010000u, 0x1000);
    EXPECT_EQ(fntrace_is_game_started(), 0);
    fntrace_record(&ctx, 0xBFC00100u);
    fntrace_record(&ctx, 0x80010004u);
    EXPECT_EQ(fntrace_is_game_started(), 0);
    fntrace_record(&ctx, 0xA0010000u);  // the entry under another segment
    EXPECT_EQ(fntrace_is_game_started(), 1);
    fntrace_record(&ctx, 0x80010000u);
    // A savestate load brings back "not started"; reaching the entry again
    // sets the flag but runs nothing a second time.
    EXPECT_EQ(fntrace_restore_game_started(0), 0);
    fntrace_record(&ctx, 0x80010000u);
    EXPECT_EQ(fntrace_is_game_started(), 1);
    fntrace_set_game_range(0x80010000u, 0);
    poke(0x80000000u, 0xAA55AA55u);  // the low boot scratch, cleared only by a first start
    const u32 gen = g_dirty_ram_code_gen;  // a cleared image baseline moves the code generation
    fntrace_mark_game_started(&ctx);
    EXPECT_EQ(peek(0x80000000u), 0xAA55AA55u);
    EXPECT_EQ(g_dirty_ram_code_gen, gen);
    EXPECT_EQ(g_start_actions.cdrom_started, 1);
    EXPECT_EQ(g_start_actions.boot_state, 1);
    EXPECT_EQ(fntrace_restore_game_started(1), 1);
}

TEST(TraceGameStart, UnknownEntryNeverStarts) {
    in_child([] {
        CPUState ctx;
        reset_machine(ctx);
        fntrace_set_game_range(0, 0);
        const StartActions before = g_start_actions;
        const u32 gen = g_dirty_ram_code_gen;
        fntrace_record(&ctx, 0x80010000u);
        fntrace_maybe_mark_game_started(&ctx, 0x80010000u);
        EXPECT_EQ(fntrace_is_game_started(), 0);
        EXPECT_EQ(g_dirty_ram_code_gen, gen);
        EXPECT_EQ(g_start_actions.boot_state, before.boot_state);
    });
}

int kuseg_only(u32 a) { return a == 0x00012340u; }
int kseg0_only(u32 a) { return a == 0x80012340u; }

TEST(SegmentMiss, HomesNotesAndSummary) {
    in_child([] {
        EXPECT_EQ(psx_segment_miss_home(0x80012340u, kuseg_only), 0x00012340u);
        EXPECT_EQ(psx_segment_miss_home(0xA0012340u, kseg0_only), 0x80012340u);
        EXPECT_EQ(psx_segment_miss_home(0x00012340u, kseg0_only), 0x80012340u);
        EXPECT_EQ(psx_segment_miss_home(0x80012340u, kseg0_only), 0u);  // never itself
        EXPECT_EQ(psx_segment_miss_note(0x80012340u, kseg0_only, 1, 2, 3), 0u);  // no miss
        EXPECT_EQ(psx_segment_miss_note(0x80099990u, kseg0_only, 1, 2, 3), 0u);  // no home
        EXPECT_EQ(psx_segment_miss_total(), 0u);
        EXPECT_EQ(psx_segment_miss_note(0x80012340u, kuseg_only, 0x80011000u, 0x801FFF00u, 9), 0x00012340u);
        PsxSegmentMiss m;
        psx_segment_miss_get(&m, 0);
        EXPECT_EQ(m.addr, 0x80012340u);
        EXPECT_EQ(m.home, 0x00012340u);
        EXPECT_EQ(m.ra, 0x80011000u);
        EXPECT_EQ(m.frame, 9u);
        EXPECT_EQ(m.kind, 0u);
        // Counts: 0x80012340 three times, 0xBFC01000 (BIOS) three times, 0x80020000 once.
        psx_segment_miss_note(0x80012340u, kuseg_only, 0, 0, 0);
        psx_segment_miss_note(0x80012340u, kuseg_only, 0, 0, 0);
        for (int i = 0; i < 3; ++i) psx_segment_miss_record_kind(0xBFC01000u, 0xA0001000u, 0, 0, 0, 1);
        psx_segment_miss_record(0x80020000u, 0x00020000u, 0, 0, 0);
        EXPECT_EQ(psx_segment_miss_total(), 7u);
        EXPECT_EQ(psx_segment_miss_unique(), 3u);
        u32 addrs[4] = {}, kinds[4] = {};
        u64 counts[4] = {};
        EXPECT_EQ(psx_segment_miss_summary(addrs, nullptr, counts, kinds, 4), 3u);
        EXPECT_EQ(addrs[0], 0x80012340u);  // ties by increasing address
        EXPECT_EQ(addrs[1], 0xBFC01000u);
        EXPECT_EQ(addrs[2], 0x80020000u);
        EXPECT_EQ(counts[0], 3u);
        EXPECT_EQ(counts[2], 1u);
        EXPECT_STREQ(psx_segment_miss_kind_name(kinds[1]), "bios");
        EXPECT_STREQ(psx_segment_miss_kind_name(kinds[0]), "game");
        EXPECT_EQ(psx_segment_miss_summary(addrs, nullptr, nullptr, nullptr, 2), 2u);
        // The ring wraps by sequence number.
        for (u32 i = 0; i < PSX_SEGMISS_SIZE; ++i) psx_segment_miss_record(0x80020000u, 0x00020000u, i, 0, 0);
        psx_segment_miss_get(&m, 7 + 5);
        EXPECT_EQ(m.seq, 7u + 5);
        EXPECT_EQ(m.ra, 5u);
        psx_segment_miss_reset();
        EXPECT_EQ(psx_segment_miss_total(), 0u);
        EXPECT_EQ(psx_segment_miss_unique(), 0u);
        EXPECT_EQ(psx_segment_miss_summary(addrs, nullptr, nullptr, nullptr, 4), 0u);
    });
}

TEST(SegmentMiss, UniqueTableDropsWhenFull) {
    in_child([] {
        for (u32 i = 0; i < 1030; ++i) psx_segment_miss_record(0x80100000u + 4 * i, 0x100000u + 4 * i, 0, 0, 0);
        EXPECT_EQ(psx_segment_miss_unique(), 1024u);
        EXPECT_EQ(psx_segment_miss_total(), 1030u);
    });
}

void probe_then_trip() {
    CPUState ctx;
    reset_machine(ctx);
    dirty_ram_xprobe_watch_set("0x8001A954, 0xA0020000;junk 4096");
    EXPECT_EQ(dirty_ram_xprobe_watch_count(), 3u);
    u32 w = 0;
    EXPECT_EQ(dirty_ram_xprobe_watch_get(1, &w), 1);
    EXPECT_EQ(w, 0x00020000u);  // stored physical
    EXPECT_EQ(dirty_ram_xprobe_watch_get(3, &w), 0);
    EXPECT_TRUE(g_xprobe_watch(0x0001A954u));
    EXPECT_FALSE(g_xprobe_watch(0x80030000u));
    dirty_ram_xprobe_arm(3, 0, 2);
    dirty_ram_xprobe_call_note(&ctx, 0x80030000u, 0x80010000u, 0);  // unwatched
    g_d.frame = 1;  // warm-up: never trips
    for (int i = 0; i < 5; ++i) dirty_ram_xprobe_call_note(&ctx, 0x8001A954u, 0x80010000u, 1);
    static char buf[1 << 20];
    dirty_ram_xprobe_json(buf, sizeof buf);
    const std::string json = buf;
    EXPECT_EQ(json.rfind("{\"tripped\":0,", 0), 0u) << json;
    EXPECT_NE(json.find("\"op\":\"JALR\",\"site\":0,\"src\":\"0x80010000\",\"tgt\":\"0x8001A954\""),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"f\":1,\"n\":5,"), std::string::npos) << json;  // frame 1 summary
    EXPECT_NE(json.find("\"detail\":[]}"), std::string::npos) << json;
    if (::testing::Test::HasFailure()) std::exit(2);
    // The fourth crossing of frame 2 exceeds the armed threshold.
    g_d.frame = 2;
    for (int i = 0; i < 3; ++i) dirty_ram_xprobe_call_note(&ctx, 0x80020000u, 0x80010010u, 2);
    std::fprintf(stderr, "three crossings passed\n");
    dirty_ram_xprobe_call_note(&ctx, 0x80020000u, 0x80010010u, 9);
    std::exit(3);  // not reached: the trip halts the program
}

TEST(BoundaryProbe, WatchListAndTrip) {
    EXPECT_EXIT(probe_then_trip(), ::testing::ExitedWithCode(1),
                "three crossings passed\n(.|\n)*xprobe: interp<->compiled boundary onset trip");
}

TEST(SiteJson, HistoryOldestFirst) {
    PsxSiteHistory h{};
    h.cur_frame = 40;
    h.cur_count = 2;
    h.max_per_frame = 9;
    for (u32 i = 0; i < 34; ++i) h.ring[i % 32] = {i, i + 1, 1000u + i};
    h.written = 34;
    static char buf[8192];
    const size_t n = site_json(buf, sizeof buf, "dispatch_8001A954", &h);
    const std::string json(buf, n);
    EXPECT_EQ(json.rfind("  \"dispatch_8001A954\": {\"max_per_frame\":9,\"cur_frame\":40,\"cur_count\":2,\"history\":["
                         "{\"f\":2,\"n\":3,\"cyc\":1002},",
                         0),
              0u)
        << json;
    EXPECT_NE(json.find(",{\"f\":33,\"n\":34,\"cyc\":1033}]},\n"), std::string::npos) << json;
    // A small buffer drops elements but still closes the member.
    char small[200];
    const size_t m = site_json(small, sizeof small, "x", &h);
    ASSERT_LT(m, sizeof small);
    EXPECT_EQ(std::string(small + m - 4, 4), "]},\n") << small;
    char all[1024];
    const std::string re(all, dirty_ram_re954_json(all, sizeof all));
    EXPECT_NE(re.find("\"reentry_interp_8001A954\""), std::string::npos);
    EXPECT_NE(re.find("\"dispatch_80046264\": {\"max_per_frame\":0,\"cur_frame\":4294967295"), std::string::npos)
        << re;
}

TEST(InsnLog, MarkerUnlessFrozen) {
    in_child([] {
        g_insn_log_frozen = 0;
        g_d.frame = 5;
        dirty_ram_log_marker(0x11, 0x22, 3);
        u64 seq;
        std::memcpy(&seq, g_dirty_ram_insn_log, 8);
        EXPECT_EQ(seq, g_dirty_ram_insn_log_seq);
        EXPECT_EQ(g_dirty_ram_insn_log[8], 0x11);
        EXPECT_EQ(g_dirty_ram_insn_log[20], 0x22);
        EXPECT_EQ(g_dirty_ram_insn_log[104], 5);
        EXPECT_EQ(g_dirty_ram_insn_log[108], 203);
        g_insn_log_frozen = 1;
        dirty_ram_log_marker(0x33, 0x44, 1);
        EXPECT_EQ(g_dirty_ram_insn_log[8], 0x11);
    });
}

}  // namespace
