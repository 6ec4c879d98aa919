/*
 * Checks the launch timer, whose scope objects take an id and a parent when they open and append
 * their entry to a shared ring when they close. Parents are tracked per thread, and a scope's
 * record can be filled in while it is open. The ring and its sequence numbers last for the whole
 * process, so the tests compare entries with the reported total instead of fixed numbers. The last
 * test covers a separate frame scope, which stamps a global counter when measuring is enabled.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/diagnostics/frame_diagnostics.h"
#include "host/startup/launch_timing.h"
#include "host/diagnostics/runtime_perf_frame.h"

using QuillomarV4::HostLaunchTimingEntry;
using QuillomarV4::HostLaunchTimingScope;

namespace {

// Asking for one entry yields the latest, whose sequence number equals the total, so numbering
// starts at 1. At least one scope must have closed before the call.
HostLaunchTimingEntry newest() {
    HostLaunchTimingEntry e{};
    uint64_t total = 0, over = 0;
    EXPECT_EQ(host_launch_timing_snapshot(&e, 1, &total, &over), 1u);
    EXPECT_EQ(e.seq, total);
    return e;
}

}  // namespace

TEST(LaunchTiming, NestedScopesCarryParentAndAppendInnerFirst) {
    uint64_t outer_id = 0, inner_id = 0;
    {
        HostLaunchTimingScope outer(2, "pkg");
        outer_id = outer.record.scope_id;
        {
            HostLaunchTimingScope inner(6, nullptr, "feat");
            inner_id = inner.record.scope_id;
            EXPECT_EQ(inner.record.parent_id, outer_id);
            inner.record.ok = 1;
        }
        // The outer scope is still open here, so the newest entry can only be the inner one; a
        // null package reads back as an empty string.
        const HostLaunchTimingEntry e = newest();
        EXPECT_EQ(e.record.scope_id, inner_id);
        EXPECT_EQ(e.record.stage, 6u);
        EXPECT_EQ(e.record.ok, 1u);
        EXPECT_STREQ(e.record.feature, "feat");
        EXPECT_STREQ(e.record.package, "");
    }
    const HostLaunchTimingEntry e = newest();
    EXPECT_EQ(e.record.scope_id, outer_id);
    EXPECT_EQ(e.record.parent_id, 0u);
    EXPECT_EQ(e.record.ok, 0u);
    EXPECT_STREQ(e.record.package, "pkg");
    EXPECT_GT(inner_id, outer_id);
}

TEST(LaunchTiming, OtherThreadHasNoParentUnlessItOpensOne) {
    HostLaunchTimingScope outer(1);
    // Starts at 99 so that the 0 expected below must have been written by the thread.
    uint64_t other_parent = 99, nested_parent = 0, other_id = 0;
    std::thread t([&] {
        HostLaunchTimingScope s(11);
        other_parent = s.record.parent_id;
        other_id = s.record.scope_id;
        HostLaunchTimingScope n(12);
        nested_parent = n.record.parent_id;
    });
    t.join();
    EXPECT_EQ(other_parent, 0u);
    EXPECT_EQ(nested_parent, other_id);
}

TEST(LaunchTiming, LabelsCutAt63Characters) {
    const std::string l63(63, 'a'), l64(64, 'b');
    {
        HostLaunchTimingScope s(0, l63.c_str(), l63.c_str());
        EXPECT_EQ(s.record.labels_truncated, 0u);
        EXPECT_EQ(std::string(s.record.package), l63);
    }
    {
        HostLaunchTimingScope s(0, l64.c_str());
        EXPECT_EQ(s.record.labels_truncated, 1u);
        EXPECT_EQ(std::string(s.record.package), std::string(63, 'b'));
    }
}

TEST(LaunchTiming, RingKeepsNewest256AndCountsOverwritten) {
    // Each pass closes its scope before the next. With a total of 300, 44 entries are overwritten
    // and the kept ones run from 45 to 300; the last stage is 299 % 20 = 19.
    for (int i = 0; i < 300; ++i) HostLaunchTimingScope s(static_cast<uint32_t>(i % 20));
    std::vector<HostLaunchTimingEntry> all(400);
    uint64_t total = 0, over = 0;
    const std::size_t n = host_launch_timing_snapshot(all.data(), all.size(), &total, &over);
    ASSERT_EQ(n, 256u);
    EXPECT_GE(total, 300u);
    EXPECT_EQ(over, total - 256);
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(all[i].seq, total - 255 + i);
    EXPECT_EQ(all[255].record.stage, 299u % 20);
    // Asking for fewer gives the newest ones, oldest first.
    HostLaunchTimingEntry two[2];
    ASSERT_EQ(host_launch_timing_snapshot(two, 2, nullptr, nullptr), 2u);
    EXPECT_EQ(two[0].seq + 1, two[1].seq);
    EXPECT_EQ(two[1].seq, total);
}

// Number 16 is the first without a name, yet the ring accepts such stages, as the test above
// records up to 19.
TEST(LaunchTiming, StageNames) {
    EXPECT_STREQ(host_launch_timing_stage_name(0), "provider_commit");
    EXPECT_STREQ(host_launch_timing_stage_name(9), "save_state");
    EXPECT_STREQ(host_launch_timing_stage_name(15), "provider_netplay_commit");
    EXPECT_STREQ(host_launch_timing_stage_name(16), "unknown");
}

TEST(RuntimePerfFrame, StampsOnlyWhenEnabled) {
    g_runtime_perf.enabled = false;
    g_runtime_perf.frame_end_counter = 0;
    { RuntimePerfFrameScope s; }
    EXPECT_EQ(g_runtime_perf.frame_end_counter, 0u);
    g_runtime_perf.enabled = true;
    { RuntimePerfFrameScope s; }
    EXPECT_NE(g_runtime_perf.frame_end_counter, 0u);
    // The settings are global, so measuring is switched off again for whatever runs next.
    g_runtime_perf.enabled = false;
}
