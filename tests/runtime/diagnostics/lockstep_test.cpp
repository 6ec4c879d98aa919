// Lockstep: the trace hooks' mismatch kinds, the shadow-run protocol, and the
// function- and block-level checks replayed by a small test interpreter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diag_env.h"
#include "runtime/diagnostics/lockstep.h"

using namespace diag_test;

namespace {

// One 4-byte memory access. The same struct describes what a recording holds and what a replay
// attempts; for a replayed read the value is never used, because the replay loop passes 0 to the
// hook.
struct Access {
    bool write;
    u32 addr, value;
};

// Records a native run's accesses through the hooks, as the memory paths do.
void record(const std::vector<Access>& run) {
    // Order matters, since a replay compares accesses by position. While recording, the read hook
    // must hand back the value it was given, so the expectation also proves that recording does
    // not alter what the caller reads.
    for (const Access& a : run) {
        if (a.write)
            ls_write_hook(a.addr, 4, a.value);
        else
            EXPECT_EQ(ls_read_hook(a.addr, 4, a.value), a.value);
    }
}

// One recording and the replay run against it. A replay can fail with kind still 0: running past
// the end, or stopping early, gives matched 0 without naming a mismatching access.
struct HookCase {
    const char* name;
    std::vector<Access> recorded, replayed;
    int matched;
    u32 kind;      // first mismatch kind, 0 = none
    u32 expected;  // replay's address (kinds 1, 2) or value (kind 3)
    u32 actual;    // recorded address or value
    // Kinds 1 and 2 leave the index on the offending entry, while kind 3 steps over it. In the
    // value case the recorded 8 meets a replayed 9, the following read still matches, and the
    // index ends at 2.
    u32 consumed;  // index after the replay
    int past_end;
};

// Each case walks the whole protocol: begin recording, record, end recording, begin replay,
// replay, end replay. The cases share the global hook state, so each must finish its replay before
// the next can begin recording.
TEST(Lockstep, ShadowReplayMismatchKinds) {
    const HookCase cases[] = {
        {"identical run", {{false, 0x100, 7}, {true, 0x104, 8}}, {{false, 0x100, 0}, {true, 0x104, 8}}, 1, 0, 0, 0, 2,
         0},
        {"read where a write was recorded", {{true, 0x104, 8}}, {{false, 0x100, 0}}, 0, 1, 0x100, 0x104, 0, 0},
        {"read of another address", {{false, 0x100, 7}}, {{false, 0x108, 0}}, 0, 1, 0x108, 0x100, 0, 0},
        {"write where a read was recorded", {{false, 0x100, 7}}, {{true, 0x100, 7}}, 0, 2, 0x100, 0x100, 0, 0},
        {"write of another value consumes", {{true, 0x104, 8}, {false, 0x100, 1}},
         {{true, 0x104, 9}, {false, 0x100, 0}}, 0, 3, 9, 8, 2, 0},
        {"one access more than recorded", {{false, 0x100, 7}}, {{false, 0x100, 0}, {false, 0x100, 0}}, 0, 0, 0, 0, 1,
         1},
        {"fewer accesses than recorded", {{false, 0x100, 7}, {false, 0x104, 7}}, {{false, 0x100, 0}}, 0, 0, 0, 0, 1,
         0},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ls_shadow_record_begin(), 1);
        EXPECT_EQ(g_ls_mode, 1);
        record(c.recorded);
        u32 count = 0;
        // Starts at -1 so that the later check for 0 proves the call wrote the flag.
        int saw = -1;
        ASSERT_EQ(ls_shadow_record_end(&count, &saw), 1);
        EXPECT_EQ(count, c.recorded.size());
        EXPECT_EQ(saw, 0);
        ASSERT_EQ(ls_shadow_replay_begin(), 1);
        EXPECT_EQ(g_ls_replay_active, 1);
        for (const Access& a : c.replayed) {
            // Reads pass 0 as the live value although 7 was recorded, and the identical run must
            // still match: a replayed read is judged by its kind and address, not by the value
            // passed in.
            if (a.write)
                ls_write_hook(a.addr, 4, a.value);
            else
                (void)ls_read_hook(a.addr, 4, 0);
        }
        // Asked while the replay is still open, before the end call closes it and returns the mode
        // to 0.
        EXPECT_EQ(ls_replay_ran_past_end(), c.past_end);
        // Index and kind start at 99, a value no case expects, so an output left unwritten fails
        // the checks below.
        u32 idx = 99, kind = 99, pc = 0, addr = 0, exp = 0, act = 0;
        EXPECT_EQ(ls_shadow_replay_end(&idx, &kind, &pc, &addr, &exp, &act), c.matched);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(idx, c.consumed);
        if (c.kind) {
            EXPECT_EQ(exp, c.expected);
            EXPECT_EQ(act, c.actual);
        }
        EXPECT_EQ(g_ls_mode, 0);
        EXPECT_EQ(g_ls_replay_active, 0);
    }
}

// Recording and replaying share one owner slot: while either is open, a new recording is refused,
// and a replay cannot start until the recording has ended. A refused call must leave the open
// session intact, which the later successful end calls show.
TEST(Lockstep, ReplayServesRecordedValuesAndOwnersExcludeEachOther) {
    ASSERT_EQ(ls_shadow_record_begin(), 1);
    EXPECT_EQ(ls_shadow_record_begin(), 0);  // one recording at a time
    EXPECT_EQ(ls_shadow_replay_begin(), 0);
    // An exception during recording does not spoil the recording. It is only reported through the
    // second output of the end call, and the trace can still be replayed.
    ls_note_exception_entry();
    record({{false, 0x200, 0xDEAD}});
    int saw = 0;
    ASSERT_EQ(ls_shadow_record_end(nullptr, &saw), 1);
    EXPECT_EQ(saw, 1);
    ASSERT_EQ(ls_shadow_replay_begin(), 1);
    EXPECT_EQ(ls_read_hook(0x200, 4, 0x1111), 0xDEADu);
    EXPECT_EQ(ls_shadow_record_begin(), 0);
    // Every output pointer may be null when the caller wants only the verdict.
    EXPECT_EQ(ls_shadow_replay_end(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    // Outside any mode a read passes its value through.
    EXPECT_EQ(ls_read_hook(0x200, 4, 0x1111), 0x1111u);
    EXPECT_EQ(ls_shadow_record_end(nullptr, nullptr), 0);
}

// Covers the second set of entry points, with accesses of 2 and 1 bytes. Here the read hook takes
// no live value, so 0xBEEF can come only from the recording.
TEST(Lockstep, MemoryPathEntryPoints) {
    ASSERT_EQ(ls_shadow_record_begin(), 1);
    psx_ls_record_read(0x300, 2, 0xBEEF);
    psx_ls_write_hook(0x302, 1, 0x5A);
    ASSERT_EQ(ls_shadow_record_end(nullptr, nullptr), 1);
    ASSERT_EQ(ls_shadow_replay_begin(), 1);
    EXPECT_EQ(psx_ls_read_hook(0x300, 2), 0xBEEFu);
    psx_ls_write_hook(0x302, 1, 0x5A);
    EXPECT_EQ(ls_shadow_replay_end(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(ls_shadow_record_begin(), 1);
    psx_ls_mark_unreplayable();
    EXPECT_EQ(ls_shadow_record_end(nullptr, nullptr), 0);
}

// A recording holds 65536 accesses. The loop fills it exactly, which is still no overflow; the
// next write sets the flag and is not counted. A refused end call still closes the recording, so a
// new one can begin, but nothing is left to replay.
TEST(Lockstep, OverflowAndUnreplayableRecordingsAreRefused) {
    ASSERT_EQ(ls_shadow_record_begin(), 1);
    for (u32 i = 0; i < 65536; ++i) ls_write_hook(0x100, 4, i);
    EXPECT_EQ(ls_trace_overflowed(), 0);
    ls_write_hook(0x100, 4, 1);
    EXPECT_EQ(ls_trace_overflowed(), 1);
    u32 count = 0;
    EXPECT_EQ(ls_shadow_record_end(&count, nullptr), 0);
    EXPECT_EQ(count, 65536u);
    EXPECT_EQ(ls_shadow_replay_begin(), 0);

    ASSERT_EQ(ls_shadow_record_begin(), 1);
    ls_shadow_record_unreplayable();
    EXPECT_EQ(ls_shadow_record_end(nullptr, nullptr), 0);
    EXPECT_EQ(ls_shadow_replay_begin(), 0);
    ASSERT_EQ(ls_shadow_record_begin(), 1);
    ls_shadow_abort();
    EXPECT_EQ(g_ls_mode, 0);
    EXPECT_EQ(ls_shadow_record_begin(), 1);
    // Releases the recording just opened; otherwise a later test in the same process could not
    // begin its own.
    ls_shadow_abort();
}

// Suppression is a counter, so nested begins need equally many ends. An end without a begin leaves
// it at 0 rather than negative, which would make the next begin ineffective.
TEST(Lockstep, SuppressionNestsAndStopsAtZero) {
    ls_suppress_end();
    EXPECT_EQ(g_ls_suppress_record, 0);
    ls_suppress_begin();
    ls_suppress_begin();
    EXPECT_EQ(g_ls_suppress_record, 2);
    ls_suppress_end();
    ls_suppress_end();
    ls_suppress_end();
    EXPECT_EQ(g_ls_suppress_record, 0);
}

// Guest function at 0x80010000: t0 = [0x100] + 1; [0x104] = t0; return.
constexpr u32 kEntry = 0x80010000u, kRet = 0x80012000u;
// Resets the machine first, then writes the code at offset 0x10000, which the guest sees at
// kEntry. With 41 at 0x100 a correct run stores 42 at 0x104 and returns to kRet. Passing another
// first_word replaces the load.
void load_function(CPUState& ctx, u32 first_word = 0x8C080100u) {
    reset_machine(ctx);
    poke(0x10000, first_word);   // lw t0, 0x100(zero)
    poke(0x10004, 0x25080001u);  // addiu t0, t0, 1
    poke(0x10008, 0xAC080104u);  // sw t0, 0x104(zero)
    poke(0x1000C, 0x03E00008u);  // jr ra
    poke(0x10010, 0x00000000u);  // nop
    poke(0x100, 41);
    ctx.gpr[31] = kRet;
}

// The claimed outcome of a compiled run: its memory accesses in order, the registers it leaves and
// where it exits. No compiled code runs; the tests write these values into the context themselves.
struct NativeRun {
    std::vector<Access> accesses;
    u32 t0, hi, lo, exit_pc;
};
NativeRun faithful() { return {{{false, 0x100, 41}, {true, 0x104, 42}}, 42, 0, 0, kRet}; }

// A claimed native run and the kind string the JSON report must contain for it, with "none"
// meaning agreement.
struct FuncCase {
    const char* name;
    NativeRun native;
    const char* kind;
    u32 first_word = 0x8C080100u;
};

// Imitates a compiled function between entry and exit. The window must be set before the enter
// call arms the check, and the leader call must come before the context is edited, because its
// snapshot is where the interpreter starts. The exit call then replays the guest code and compares
// the results.
std::string run_function_check(const FuncCase& c) {
    CPUState ctx;
    load_function(ctx, c.first_word);
    ls_func_set_window(0, 10);
    ls_func_enter(kEntry, 1);
    ls_at_leader(kEntry, &ctx);  // snapshot and start recording
    EXPECT_EQ(g_ls_mode, 1);
    record(c.native.accesses);
    ctx.gpr[8] = c.native.t0;
    ctx.hi = c.native.hi;
    ctx.lo = c.native.lo;
    ctx.pc = c.native.exit_pc;
    ls_func_exit(kEntry, &ctx, 1);
    EXPECT_EQ(g_ls_mode, 0);
    char buf[4096];
    ls_get_func_json(buf, sizeof buf);
    return buf;
}

TEST(Lockstep, FunctionCheckDivergenceKinds) {
    // Scratch object for the comma expressions below. Each one resets it with faithful(), changes
    // one thing and yields a copy, so no change leaks into the next case.
    NativeRun n;
    const FuncCase cases[] = {
        {"faithful run", faithful(), "none"},
        {"register differs", (n = faithful(), n.t0 = 43, n), "gpr"},
        {"hi differs", (n = faithful(), n.hi = 5, n), "hi"},
        {"lo differs", (n = faithful(), n.lo = 6, n), "lo"},
        {"stored value differs", (n = faithful(), n.accesses[1].value = 99, n), "write-val"},
        {"read another address", (n = faithful(), n.accesses[0].addr = 0x108, n), "read-addr"},
        {"wrote another address", (n = faithful(), n.accesses[1].addr = 0x10C, n), "write-addr"},
        {"recorded too few accesses", (n = faithful(), n.accesses.pop_back(), n), "trace-exhausted"},
        {"recorded an extra access", (n = faithful(), n.accesses.push_back({false, 0x200, 0}), n), "trace-leftover"},
        {"exit never reached", (n = faithful(), n.accesses.clear(), n.exit_pc = 0x80030000u, n), "path-cap",
         0x03E00008u /* jr ra with ra = entry: an endless loop */},
        {"unsupported instruction", faithful(), "unsupported", 0xFC000000u},
    };
    for (const FuncCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs fresh state: a kept divergence stops later checks from being armed, and
        // every case expects exactly one checked segment.
        in_child([&] {
            std::string json;
            // Built by hand because run_function_check always leaves ra at kRet, while this case
            // needs ra to point back at the entry.
            if (std::string(c.kind) == "path-cap") {
                // The loop: jr ra at the entry jumps back to the entry.
                FuncCase loop = c;
                CPUState ctx;
                load_function(ctx, c.first_word);
                // The second word is the delay slot of the jr now at the entry, so it becomes a
                // nop and the loop has no side effects.
                poke(0x10004, 0);
                ctx.gpr[31] = kEntry;
                ls_func_set_window(0, 10);
                ls_func_enter(kEntry, 1);
                ls_at_leader(kEntry, &ctx);
                // The loop never reaches this exit address, so only the interpreter's limit of
                // 250000 steps can end the replay.
                ctx.pc = c.native.exit_pc;
                ls_func_exit(kEntry, &ctx, 1);
                char buf[4096];
                ls_get_func_json(buf, sizeof buf);
                json = buf;
                EXPECT_NE(json.find("\"steps\":250000"), std::string::npos) << json;
            } else {
                json = run_function_check(c);
            }
            EXPECT_NE(json.find(std::string("\"kind\":\"") + c.kind + "\""), std::string::npos) << json;
            EXPECT_NE(json.find("\"segments_checked\":1"), std::string::npos) << json;
        });
    }
}

TEST(Lockstep, FunctionCheckKeepsTheFirstDivergence) {
    in_child([] {
        NativeRun n = faithful();
        n.hi = 1;
        run_function_check({"first", n, "hi"});
        // With a divergence kept, no further check is armed.
        CPUState ctx;
        // Resets the guest machine but not the stored report, which must still describe the first
        // divergence.
        load_function(ctx);
        ls_func_enter(kEntry, 1);
        ls_at_leader(kEntry, &ctx);
        EXPECT_EQ(g_ls_mode, 0);
        char buf[4096];
        ls_get_func_json(buf, sizeof buf);
        const std::string json = buf;
        EXPECT_NE(json.find("\"kind\":\"hi\""), std::string::npos) << json;
        EXPECT_NE(json.find("\"interp_expected\":\"0x00000000\",\"compiled_actual\":\"0x00000001\""),
                  std::string::npos)
            << json;
        // Each entry gives direction, width, address and value in hex: 41 read appears as
        // 00000029, and 42 written as 0000002A.
        EXPECT_NE(json.find("\"trace\":[\"R4:00000100=00000029\",\"W4:00000104=0000002A\"]"), std::string::npos)
            << json;
    });
}

// Each way of dropping a check is provoked once and must raise its own counter by one, while no
// segment counts as checked.
TEST(Lockstep, FunctionCheckSkips) {
    in_child([] {
        CPUState ctx;
        load_function(ctx);
        ls_func_set_window(5, 10);  // frame 0 lies outside
        ls_func_enter(kEntry, 1);
        // Moves the current frame into the 5 to 10 window, so the next enter call can arm.
        g_d.frame = 6;
        ls_func_enter(kEntry, 1);          // armed
        ls_func_enter(kEntry, 1);          // conflicts with the armed check
        ls_func_exit(kEntry, &ctx, 1);     // never recorded
        // The exit above released the armed check, so this enter arms again instead of counting a
        // second conflict.
        ls_func_enter(kEntry, 1);
        ls_at_leader(kEntry, &ctx);
        ls_note_exception_entry();
        ls_func_exit(kEntry, &ctx, 1);     // an interrupt came in
        char buf[4096];
        ls_get_func_json(buf, sizeof buf);
        const std::string json = buf;
        EXPECT_NE(json.find("\"skipped_irq\":1"), std::string::npos) << json;
        EXPECT_NE(json.find("\"skipped_unhandled\":1"), std::string::npos) << json;
        EXPECT_NE(json.find("\"skipped_conflict\":1"), std::string::npos) << json;
        EXPECT_NE(json.find("\"skipped_disabled\":1"), std::string::npos) << json;
        EXPECT_NE(json.find("\"segments_checked\":0"), std::string::npos) << json;
    });
}

struct BlockCase {
    const char* name;
    std::vector<Access> native;
    const char* kind;
};

// Block checks need no enter or exit calls: reaching the next leader closes the block before it.
// The context is not updated in between, yet the faithful case must report none, so the access
// trace alone decides these cases.
TEST(Lockstep, BlockCheckDivergenceKinds) {
    const BlockCase cases[] = {
        {"faithful block", {{false, 0x100, 41}, {true, 0x104, 42}}, "none"},
        {"stored value differs", {{false, 0x100, 41}, {true, 0x104, 7}}, "write-val"},
        {"read another address", {{false, 0x10C, 41}, {true, 0x104, 42}}, "read-addr"},
        {"wrote another address", {{false, 0x100, 41}, {true, 0x10C, 42}}, "write-addr"},
        {"recorded too few accesses", {{false, 0x100, 41}}, "trace-exhausted"},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        in_child([&] {
            CPUState ctx;
            load_function(ctx);
            ls_set_window(0, 10);
            ls_at_leader(kEntry, &ctx);
            EXPECT_EQ(g_ls_mode, 1);
            record(c.native);
            // This leader is the jr at offset 0xC, so the replayed block is the load, add and
            // store. In the stored value case the interpreter computes 42 where 7 was recorded.
            ls_at_leader(kEntry + 0xC, &ctx);  // next leader: replay the previous block
            char buf[4096];
            ls_get_diverge_json(buf, sizeof buf);
            const std::string json = buf;
            EXPECT_NE(json.find(std::string("\"kind\":\"") + c.kind + "\""), std::string::npos) << json;
            EXPECT_NE(json.find("\"blocks_checked\":1"), std::string::npos) << json;
        });
    }
}

// The call is told 40 bytes although the array has 64, so the 'x' filling behind the limit shows
// an overrun. The returned length must stay below the limit and index the terminator.
TEST(Lockstep, ReportsStayInsideTheBuffer) {
    char buf[64];
    std::memset(buf, 'x', sizeof buf);
    const size_t n = ls_get_func_json(buf, 40);
    EXPECT_LT(n, 40u);
    EXPECT_EQ(buf[n], '\0');
    EXPECT_EQ(buf[41], 'x');
}

}  // namespace
