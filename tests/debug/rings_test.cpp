// The trace hooks' rings, the event ring's JSON forms and the launch-timing snapshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "debug/crash/crash_report.h"
#include "debug/server/event_ring.h"
#include "debug/commands/trace_hooks.h"
#include "host/startup/launch_timing.h"
#include "json_value.h"

using debug_test::Json;
using debug_test::parse_json;

namespace {

// Shared scratch buffer that every build_report call overwrites, so a report has to be parsed
// before the next one is built.
std::vector<char> g_report(kCrashReportBytes);

// Builds a report and parses exactly the n characters written, so the text needs no terminator
// here. EXPECT is used because gtest's ASSERT macros need a void function; after a parse failure
// the caller carries on with whatever j holds.
Json build_report(const char* reason) {
    const size_t n = crash_report_build(g_report.data(), g_report.size(), reason, nullptr, false);
    Json j;
    std::string error;
    EXPECT_TRUE(parse_json(std::string(g_report.data(), n), &j, &error)) << error;
    return j;
}

// The counts below are absolute, so this case needs a process in which no unknown dispatch has
// been recorded yet. The ASSERT on the starting sequence stops it early otherwise.
TEST(UnknownDispatchRing, TailAndWrapAround) {
    const uint64_t before = crash_trace_unknown_seq_get();
    ASSERT_EQ(before, 0u);
    for (uint32_t i = 0; i < 100; ++i) psx_unknown_dispatch_record(0x80010000u + 4 * i, 0x10000u + 4 * (i % 7), i, 1, 2);
    const Json tail = build_report("t")["unknown_dispatch_tail"];
    EXPECT_EQ(tail["total"].number, 100);
    EXPECT_EQ(tail["count"].number, 50);
    ASSERT_EQ(tail["entries"].size(), 50u);
    // The tail runs oldest first and holds the last 50 of 100 records, so entry k has sequence 50
    // + k, from 50 to 99.
    for (size_t k = 0; k < 50; ++k) EXPECT_EQ(tail["entries"][k]["seq"].number, 50 + k);
    // The last record has i = 99, and 4 * 99 = 396 = 0x18C on top of 0x80010000.
    EXPECT_EQ(tail["entries"][49]["addr"].text, "0x8001018C");
    // Seven distinct keys were counted.
    EXPECT_EQ(unknown_dispatch_unique_count(), 7u);
    // Key 0x10000 is hit when i % 7 is 0, that is for i = 0, 7, ... 98, which makes 15 hits.
    EXPECT_EQ(unknown_dispatch_hits(0x10000u), 15u);
    // Unknown dispatches must not leak into the separate dispatch tail.
    EXPECT_EQ(build_report("t")["dispatch_tail"]["total"].number, 0);

    // Brings the total to 65537, one more than the 65536 slots, so sequence 0 is the one record
    // overwritten.
    for (uint32_t i = 100; i < 65537; ++i) psx_unknown_dispatch_record(0x80020000u, 0x20000u, 0, 0, 0);
    EXPECT_EQ(crash_trace_unknown_seq_get(), 65537u);
    UnknownDispatchRecord r{};
    crash_trace_unknown_get(&r, 0);  // slot 0 now holds the newest record
    EXPECT_EQ(r.seq, 65536u);
    crash_trace_unknown_get(&r, 1);
    EXPECT_EQ(r.seq, 1u);  // the oldest kept
}

TEST(BioscallRing, CountsPairs) {
    psx_bioscall_record(0xA0, 0x3F, 0x1234, 1, 2, 3, 4, 0x80001000);
    psx_bioscall_record(0xA0, 0x3F, 0x1234, 1, 2, 3, 4, 0x80001000);
    psx_bioscall_record(0xB0, 0x3F, 0x1234, 1, 2, 3, 4, 0x80001000);
    EXPECT_EQ(bioscall_seq_get(), 3u);
    // Hits are keyed by table and function together: 0x3F under 0xA0 and 0x3F under 0xB0 count
    // apart.
    EXPECT_EQ(bioscall_hits(0xA0, 0x3F), 2u);
    EXPECT_EQ(bioscall_hits(0xB0, 0x3F), 1u);
    EXPECT_EQ(bioscall_unique_count(), 2u);
    BioscallRecord r{};
    bioscall_get(&r, 2);
    EXPECT_EQ(r.table, 0xB0u);
    EXPECT_EQ(r.ra, 0x80001000u);
}

TEST(ReadWatch, RecordsInsideTheWindowOfTheChosenFrame) {
    debug_read_watch_configure(0x1000, 0x2000, 0);  // frame 0: no host frame counter here
    EXPECT_EQ(g_ram_read_watch_active, 1);
    // The window is half open: 0x1000 is inside and 0x2000 is outside. Of these four reads the
    // second and third are kept.
    debug_server_trace_ram_read_watch(0x0FFC, 1);
    debug_server_trace_ram_read_watch(0x1000, 2);
    debug_server_trace_ram_read_watch(0x1FFC, 3);
    debug_server_trace_ram_read_watch(0x2000, 4);
    const FrameRecord* records = nullptr;
    uint32_t overflow = 0;
    ASSERT_EQ(debug_frame_records(&records, &overflow), 2u);
    EXPECT_EQ(records[0].value, 2u);
    EXPECT_EQ(records[1].address, 0x1FFCu);
    EXPECT_EQ(records[0].kind, 4);
    debug_read_watch_configure(0x1000, 0x2000, 5);  // another frame: nothing recorded
    debug_server_trace_ram_read_watch(0x1000, 9);
    // Reconfiguring the watch keeps the earlier records, so the count is still 2. Both out
    // pointers may be null when just the count is wanted.
    EXPECT_EQ(debug_frame_records(nullptr, nullptr), 2u);
    // The watch and the record list are process-wide, so both are reset for the cases that follow.
    debug_read_watch_configure(0, 0, -1);
    debug_frame_records_clear();
}

TEST(GuestRegistration, RaAndSpWithoutAndWithCpu) {
    debug_server_set_cpu(nullptr);
    EXPECT_EQ(debug_guest_ra(), 0u);
    EXPECT_EQ(debug_guest_sp(), 0u);
    CPUState cpu{};
    // On MIPS, register 31 is the return address and register 29 the stack pointer.
    cpu.gpr[31] = 0x80012345;
    cpu.gpr[29] = 0x801FFF00;
    debug_server_set_cpu(&cpu);
    EXPECT_EQ(debug_cpu_ptr, &cpu);
    EXPECT_EQ(debug_guest_ra(), 0x80012345u);
    EXPECT_EQ(debug_guest_sp(), 0x801FFF00u);
    // The hooks keep a pointer to the local cpu, so it must be withdrawn before cpu goes out of
    // scope.
    debug_server_set_cpu(nullptr);
}

TEST(EventRing, JsonTailFileAndKindNames) {
    // Clearing restarts the sequence at 0, which the totals and sequence numbers below rely on.
    event_ring_clear();
    event_ring_record(1, 3);
    event_ring_record_aux(6, 2, 0x80100000u);
    event_ring_record_aux(11, 255, 7);
    std::vector<char> buf(64 * 1024);
    // Asking for 5 events when 3 exist yields just those 3.
    const int n = event_ring_dump_json(buf.data(), buf.size(), 5);
    Json j;
    std::string error;
    ASSERT_TRUE(parse_json(std::string(buf.data(), (size_t)n), &j, &error)) << error;
    EXPECT_EQ(j["total"].number, 3);
    ASSERT_EQ(j["events"].size(), 3u);
    EXPECT_EQ(j["events"][0]["kind"].text, "IRQ_DELIVER");
    EXPECT_EQ(j["events"][0]["detail"].number, 3);
    EXPECT_EQ(j["events"][0]["aux"].text, "0x00000000");
    EXPECT_EQ(j["events"][1]["kind"].text, "DMA_DONE");
    EXPECT_EQ(j["events"][1]["aux"].text, "0x80100000");
    EXPECT_EQ(j["events"][1]["mode"].text, "STATIC");
    // Kind 11 is written as NONE, the same name as kind 0, while an unnamed mode gives UNKNOWN.
    EXPECT_EQ(j["events"][2]["kind"].text, "NONE");
    EXPECT_STREQ(event_kind_name(0), "NONE");
    EXPECT_STREQ(event_mode_name(9), "UNKNOWN");

    // Count 0 means 256; count 1 the newest only.
    ASSERT_GT(event_ring_dump_json(buf.data(), buf.size(), 1), 0);
    // The length is not passed this time, so parsing relies on the dump being null-terminated.
    ASSERT_TRUE(parse_json(buf.data(), &j, &error)) << error;
    ASSERT_EQ(j["events"].size(), 1u);
    EXPECT_EQ(j["events"][0]["seq"].number, 2);

    // A buffer too small for all events keeps its JSON whole.
    std::vector<char> small(900);
    ASSERT_GT(event_ring_dump_json(small.data(), small.size(), 3), 0);
    ASSERT_TRUE(parse_json(small.data(), &j, &error)) << error;
    EXPECT_LT(j["events"].size(), 3u);

    // The process id keeps test processes running at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("event_ring_" + std::to_string(::getpid()) + ".json");
    EXPECT_EQ(event_ring_dump_file(path.c_str()), 3);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(parse_json(text.str(), &j, &error)) << error;
    EXPECT_EQ(j.size(), 3u);
    EXPECT_EQ(text.str().back(), '\n');
    std::filesystem::remove(path);
    EXPECT_EQ(event_ring_dump_file("/nonexistent-folder/x.json"), -1);

    // Past the capacity the ring holds the newest 65536.
    for (int i = 0; i < 65536; ++i) event_ring_record(9, 17);
    EventRecord r{};
    EXPECT_EQ(event_ring_seq(), 65539u);
    // Lookup is by sequence number, not slot. With 3 + 65536 = 65539 recorded, the oldest kept is
    // 3, and asking for 2 fails.
    EXPECT_FALSE(event_ring_get(2, &r));
    ASSERT_TRUE(event_ring_get(3, &r));
    EXPECT_EQ(r.seq, 3u);
    event_ring_clear();
    EXPECT_EQ(event_ring_seq(), 0u);
}

TEST(LaunchTiming, SnapshotAfterWrapAndStageNames) {
    using QuillomarV4::HostLaunchTimingEntry;
    using QuillomarV4::HostLaunchTimingScope;
    // The ring is the process's: the records of cases run before this one count too.
    uint64_t before = 0;
    // With a null output nothing is copied, but the total is still reported and serves as the
    // baseline.
    EXPECT_EQ(host_launch_timing_snapshot(nullptr, 256, &before, nullptr), 0u);
    {
        // A scope adds its record when it ends, so this block contributes two: inner first, then
        // outer.
        HostLaunchTimingScope outer(2, "pkg", "feat");
        { HostLaunchTimingScope inner(3); }
    }
    // Each pass ends its scope at once, adding one record; 298 and the two above make 300.
    for (int i = 0; i < 298; ++i) HostLaunchTimingScope scope((uint32_t)(i % 16));
    uint64_t total = 0, overwritten = 0;
    std::vector<HostLaunchTimingEntry> out(256);
    const size_t n = host_launch_timing_snapshot(out.data(), 256, &total, &overwritten);
    const uint64_t last = before + 300;  // 300 records here, past the 256 the ring keeps
    EXPECT_EQ(total, last);
    EXPECT_EQ(overwritten, last - 256);
    ASSERT_EQ(n, 256u);
    // Sequences start at 1 here, so the newest equals the total. With a baseline of 0 the snapshot
    // spans 45 to 300.
    EXPECT_EQ(out.front().seq, last - 255);
    EXPECT_EQ(out.back().seq, last);
    EXPECT_EQ(host_launch_timing_snapshot(out.data(), 10, nullptr, nullptr), 10u);
    // A smaller limit keeps the newest entries, still oldest first, so the tenth is the last one
    // recorded.
    EXPECT_EQ(out[9].seq, last);
    EXPECT_STREQ(host_launch_timing_stage_name(0), "provider_commit");
    EXPECT_STREQ(host_launch_timing_stage_name(15), "provider_netplay_commit");
    EXPECT_STREQ(host_launch_timing_stage_name(16), "unknown");
}

TEST(LaunchTiming, NestedScopeRecordsItsParent) {
    using QuillomarV4::HostLaunchTimingEntry;
    using QuillomarV4::HostLaunchTimingScope;
    {
        HostLaunchTimingScope outer(6);
        // Locals are destroyed in reverse order of declaration, so inner ends while outer is still
        // open.
        HostLaunchTimingScope inner(7);
    }
    HostLaunchTimingEntry out[2];
    ASSERT_EQ(host_launch_timing_snapshot(out, 2, nullptr, nullptr), 2u);
    // The inner record is written first; the outer covers it and is its parent.
    EXPECT_EQ(out[0].record.stage, 7u);
    EXPECT_EQ(out[1].record.stage, 6u);
    EXPECT_EQ(out[0].record.parent_id, out[1].record.scope_id);
    // Greater or equal, because two short scopes can measure the same number of microseconds.
    EXPECT_GE(out[1].record.duration_us, out[0].record.duration_us);
}

}  // namespace
