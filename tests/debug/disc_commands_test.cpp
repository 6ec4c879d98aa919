// The disc, CD-ROM timing, turbo-load, dispatch, function-trace, event-ring, instruction-freeze, watch, dirty-RAM, video and overlay commands through the loopback client on the
// whole machine: reply forms and bounds, and a roster of two discs switched through
// the drive's lid.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "debug/commands/trace_hooks.h"
#include "debug/server/event_ring.h"
#include "devices/cdrom/cdrom.h"
#include "gpu/gpu_state.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/diagnostics/fntrace.h"
#include "debug/commands/trace_hooks.h"
#include "json_value.h"
#include "runtime/memory/memory.h"
#include "server_client.h"
#include "tests/common/own_process.h"

// The interpreter path's entry table, slot layout as the core keeps it (its header is
// the mixed dispatch's, which does not combine with the dispatch trace's).
struct PcTableSlot {
    // pad0 and pad1 put every field where the core has it: address and pad0 fill bytes 0 to 7, the
    // three u64 counters 8 to 31, overlay_crc 32 to 35, the flag with its three pad bytes 36 to
    // 39, and ra with pad2 40 to 47.
    u32 address, pad0;
    u64 entries, insns, fresh_entries;
    u32 overlay_crc;
    u8 overlay_flag, pad1[3];
    u32 ra, pad2;
};
// This catches a change of the total size only. Two fields of equal width that trade places still
// give 48 bytes, so a change of the core's layout has to be carried over here by hand.
static_assert(sizeof(PcTableSlot) == 48, "48-byte slots");
// The element count is part of the copied declaration too: 262144 slots of 48 bytes are 12 MiB.
// StatsAndDumpFile writes slots directly, without running any guest code.
extern "C" PcTableSlot g_dirty_ram_pc_table[262144];
// The interpreter's call/return recorder.
extern "C" u32 callret_begin(CPUState* ctx, u32 site_pc, u32 target);
// Takes the slot number that callret_begin returned for the same call. The code passed here comes
// back as "path" in that call's callret_watch entry.
extern "C" void callret_end(u32 slot, CPUState* ctx, u32 code);

namespace fs = std::filesystem;
using debug_test::Json;

namespace {

// One CPU state serves every test in the file. It has static storage, so its registers start at
// zero and it outlives each test that hands its address to the server. A register that one test
// sets keeps its value for the next test in the same process.
CPUState g_cpu;

// The prefix must be the same as the one in start(), because tests look here for the files that
// the commands write.
const fs::path& folder() { return debug_client::diagnostics_folder("disccmd_"); }

void start() { debug_client::start_with_cpu("disccmd_", &g_cpu); }

// Sends one request and returns the parsed reply. The checks are EXPECTs, so an empty or malformed
// reply marks the test as failed but still returns a value, and the caller runs on. When raw is
// given it receives the reply without its newlines, and it is filled before parsing, so it holds
// the text even if parsing fails.
Json ask_json(const std::string& request, std::string* raw = nullptr) {
    std::string r = debug_client::ask(request);
    EXPECT_FALSE(r.empty()) << request;
    std::string flat;
    // Some expected pieces span several members of a reply. With the newlines removed, a piece
    // matches wherever the server breaks its lines.
    for (char c : r)
        if (c != '\n') flat += c;
    if (raw) *raw = flat;
    Json j;
    std::string error;
    EXPECT_TRUE(debug_test::parse_json(flat, &j, &error)) << request << ": " << error << "\n" << flat.substr(0, 400);
    return j;
}

// One request and a piece its reply must contain. A piece that runs from the opening {"id":1 to
// the last brace pins the whole reply, while a shorter one leaves out values that may differ
// between runs or builds.
struct Row {
    const char* request;
    const char* contains;  // a piece of the reply
};

// Rows run in order against the same server, so a row sees the settings left by the rows before
// it, and several tables below depend on that. A mismatch does not stop the loop, so one run
// reports every failing row.
void run_rows(const Row* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        std::string raw;
        ask_json(rows[i].request, &raw);
        EXPECT_NE(raw.find(rows[i].contains), std::string::npos) << rows[i].request << "\n" << raw.substr(0, 600);
    }
}

}  // namespace

// Disc, CD-ROM timing and turbo loads: reply forms, bounds and the roster refusal.
TEST(DiscCommands, Forms) {
    start();
    // Several rows ask for values out of range. A rate of 10000 comes back as 4096, a tail of -1
    // gives no entries, and turbo_loads with 2 reports 1, as it does for 1. The last turbo_loads
    // row switches the feature off again.
    const Row rows[] = {
        {R"({"cmd":"disc_select","id":1})", "{\"id\":1,\"ok\":false,\"error\":\"no multi-disc roster registered\"}"},
        {R"({"cmd":"cd_read_log","id":1,"tail":-1})", "\"count\":0,\"entries\":[]}"},
        {R"({"cmd":"cdrom_instant_rate","id":1,"n":10000})", "\"instant_max_per_frame\":4096}"},
        {R"({"cmd":"cd_overwrite","id":1})", "\"overwrites\":0,\"first\":{\"prev_int\":0,"},
        {R"({"cmd":"cdrom_bursts","id":1,"count":500})", "\"bursts\":["},
        {R"({"cmd":"cdrom_timing","id":1,"reset":1})", "{\"id\":1,\"ok\":true"},
        {R"({"cmd":"turbo_loads","id":1,"n":1})", "\"enabled\":1,"},
        {R"({"cmd":"turbo_loads","id":1,"n":2})", "\"enabled\":1,"},
        {R"({"cmd":"turbo_loads","id":1,"n":0})", "\"enabled\":0,"},
        {R"({"cmd":"turbo_audio_sink","id":1,"n":1})", "\"enabled\":1,\"active\":"},
        {R"({"cmd":"turbo_audio_sink","id":1,"n":7})", "\"enabled\":1,\"active\":"},
        {R"({"cmd":"load_transitions","id":1,"count":0})", "\"edges\":["},
    };
    run_rows(rows, std::size(rows));
    // Zero is not taken as a new rate: the reply still shows the 4096 that the request for 10000
    // ended at.
    Json j = ask_json(R"({"cmd":"cdrom_instant_rate","id":2,"n":0})");
    EXPECT_EQ(j["instant_max_per_frame"].number, 4096);
}

// A roster of two discs the user gave: the switch goes through the lid and mounts the
// second image; an index outside the roster is refused; the reinsert opens the lid.
TEST(DiscCommands, RosterSwitchAndReinsert) {
    start();
    // Writes an image of the given number of 2048-byte sectors, so 20 sectors make 40960 bytes.
    // The stream is closed when the lambda returns, which means the file is complete on disk
    // before the drive opens it.
    auto image = [](const char* name, int sectors) {
        const fs::path p = folder() / name;
        std::ofstream out(p, std::ios::binary);
        const std::string sector(2048, 'z');
        for (int i = 0; i < sectors; ++i) out << sector;
        return p.string();
    };
    // The two lengths differ so that the "sectors" member alone tells which image is mounted. The
    // strings are named variables because the roster call below is given pointers into them.
    const std::string a = image("a.iso", 20), b = image("b.iso", 37);
    cdrom_init(a.c_str());
    const char* paths[] = {a.c_str(), b.c_str()};
    // The last argument is the disc selected at the start, counted from 1. The image mounted above
    // is the first path, so roster and drive agree.
    cdrom_disc_roster_set(paths, 2, 1);
    // Without n the command only reports; the selection stays at 1.
    Json j = ask_json(R"({"cmd":"disc_select","id":3})");
    EXPECT_TRUE(j["ok"].b);
    EXPECT_EQ(j["count"].number, 2);
    EXPECT_EQ(j["selected"].number, 1);
    // The JSON array counts from 0 and the command from 1, so discs[1] is the disc that n=2
    // selects.
    EXPECT_EQ(j["discs"][1].text, b);
    EXPECT_EQ(j["sectors"].number, 20);
    j = ask_json(R"({"cmd":"disc_select","id":3,"n":2})");
    EXPECT_TRUE(j["ok"].b);
    EXPECT_EQ(j["selected"].number, 2);
    EXPECT_FALSE(j["has_disc"].b);  // the lid is open
    // The new image is already in place while the lid is open: its length is reported although
    // has_disc is false.
    EXPECT_EQ(j["sectors"].number, 37);
    // With two discs, 3 is the first number past the end. The refusal still carries the roster's
    // count.
    j = ask_json(R"({"cmd":"disc_select","id":3,"n":3})");
    EXPECT_FALSE(j["ok"].b);
    EXPECT_EQ(j["count"].number, 2);
    j = ask_json(R"({"cmd":"disc_select","id":3,"n":-1})");
    EXPECT_FALSE(j["ok"].b);
    j = ask_json(R"({"cmd":"cd_reinsert","id":3})");
    EXPECT_FALSE(j["has_disc"].b);
    // No roster and an empty drive again for the cases after this one.
    cdrom_disc_roster_set(nullptr, 0, 0);
    // Only EXPECTs are used above, so this cleanup is reached even after a failed check. An ASSERT
    // would return early and leave the roster set, and Forms expects that none is registered.
    cdrom_init(nullptr);
}

// Dispatch, function traces and the event ring: reply forms and the empty forms of
// the logs this system does not keep.
TEST(DispatchCommands, Forms) {
    start();
    // The fn_ rows form a sequence. Giving lo alone leaves hi at 0xFFFFFFFF, then hi alone keeps
    // the earlier lo, and fn_disable clears the active flag but not the bounds, which fn_stats
    // still lists. Addresses are read as hex with or without the 0x prefix, and seq_lo "0x10"
    // comes back as 16.
    const Row rows[] = {
        {R"({"cmd":"dispatch_stats","id":1})", "\"static_hits\":"},
        {R"({"cmd":"dispatch_check","id":1,"addr":"0"})", "{\"id\":1,\"ok\":true,\"addr\":\"0x00000000\",\"found\":false,\"total\":0}"},
        {R"({"cmd":"dispatch_check","id":1,"addr":"0x80010000"})", "\"addr\":\"0x80010000\",\"found\":false,"},
        {R"({"cmd":"dispatch_tail","id":1,"count":"9"})", "{\"id\":1,\"ok\":true,\"total\":0,\"count\":0,\"addrs\":[]}"},
        {R"({"cmd":"card_mgr_trace","id":1,"count":5})", "{\"id\":1,\"ok\":true,\"total\":0,\"oldest\":0,\"entries\":[]}"},
        {R"({"cmd":"card_mgr_clear","id":1})", "{\"id\":1,\"ok\":true}"},
        {R"({"cmd":"fn_filter","id":1,"lo":"80010000"})", "\"lo\":\"0x80010000\",\"hi\":\"0xFFFFFFFF\",\"active\":1}"},
        {R"({"cmd":"fn_filter","id":1,"hi":"8001FFFF"})", "\"lo\":\"0x80010000\",\"hi\":\"0x8001FFFF\",\"active\":1}"},
        {R"({"cmd":"fn_disable","id":1})", "{\"id\":1,\"ok\":true,\"active\":0}"},
        {R"({"cmd":"fn_stats","id":1})", "\"entry_capacity\":262144,\"exit_capacity\":262144,\"filter_lo\":\"0x80010000\",\"filter_hi\":\"0x8001FFFF\",\"active\":0,"},
        {R"({"cmd":"fn_clear","id":1})", "{\"id\":1,\"ok\":true}"},
        {R"({"cmd":"fn_entry_dump","id":1,"seq_lo":"0x10"})", "\"total\":0,\"oldest\":0,\"seq_lo\":16,\"seq_hi\":0,\"entries\":[],\"emitted\":0}"},
        {R"({"cmd":"fn_exit_dump","id":1})", "\"entries\":[],\"emitted\":0}"},
        {R"({"cmd":"fn_entry_tail","id":1})", "{\"id\":1,\"ok\":true,\"total\":0,\"entries\":[],\"emitted\":0}"},
        {R"({"cmd":"event_ring_clear","id":1})", "{\"id\":1,\"ok\":true,\"cleared\":true}"},
        {R"({"cmd":"event_ring_dump","id":1,"path":"../ev.json"})", "\"error\":\"path must be a bare file name\""},
    };
    run_rows(rows, std::size(rows));
}

// Segment misses recorded by the dispatch path: the tail lists them oldest first.
TEST(DispatchCommands, SegmentMisses) {
    start();
    // The three misses have the pcs 0x80010000, 0x80010004 and 0x80010008, so the first and last
    // entries of the tail show its order.
    for (u32 i = 0; i < 3; ++i) psx_segment_miss_record(0x80010000u + 4 * i, 0x80010000u, 0x80020000u, 0x801FFF00u, i);
    Json j = ask_json(R"({"cmd":"segment_misses","id":2,"tail":5})");
    EXPECT_EQ(j["total"].number, 3);
    ASSERT_EQ(j["entries"].size(), 3u);
    EXPECT_EQ(j["entries"][0]["pc"].text, "0x80010000");
    EXPECT_EQ(j["entries"][2]["pc"].text, "0x80010008");
    // Without a tail the reply holds a summary instead. Three misses at three different pcs give
    // three rows.
    j = ask_json(R"({"cmd":"segment_misses","id":2})");
    EXPECT_EQ(j["summary"].size(), 3u);
}

// The event ring: the tail's bounds and the dump file in the diagnostics folder.
TEST(DispatchCommands, EventRing) {
    start();
    // Clearing first makes the counts below exact, whatever the machine has put into the ring
    // since it started.
    ask_json(R"({"cmd":"event_ring_clear","id":3})");
    for (u32 i = 0; i < 5; ++i) event_ring_record(1, i);
    std::string raw;
    // A tail of 0 is raised to 1, so one event comes back and not an empty list. The request for
    // 100000 below is cut to the five events that exist.
    Json j = ask_json(R"({"cmd":"event_ring_tail","id":3,"n":0})", &raw);
    EXPECT_EQ(j["ring"]["events"].size(), 1u) << raw;
    j = ask_json(R"({"cmd":"event_ring_tail","id":3,"n":100000})");
    EXPECT_EQ(j["ring"]["events"].size(), 5u);
    j = ask_json(R"({"cmd":"event_ring_dump","id":3,"path":"ev.json"})");
    EXPECT_EQ(j["file"].text, "ev.json");
    EXPECT_EQ(j["entries"].number, 5);
    std::ifstream in(folder() / "ev.json");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named text.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json file;
    std::string error;
    EXPECT_TRUE(debug_test::parse_json(text, &file, &error)) << error;
    // The dump is a bare array of events, not an object like the tail's reply, so its size is the
    // number of events.
    EXPECT_EQ(file.size(), 5u);
}

// Instruction freeze and register watches: reply forms, masking and the window rules.
TEST(InsnWatchCommands, Forms) {
    // The records read here as they are before anything fed or armed them,
    // which happens once a process.
    test_process::in_own_process([&] {
        start();
        // The order matters. The freeze target set in the third row appears in the snapshots, and
        // each snapshot row checks one end of the register list. For callret_watch, a window whose
        // hi equals lo is empty and does not arm, lo without hi is refused and leaves the armed
        // window as it was, and three spellings disarm it: true, 1 and a lo of 0. An address given
        // as a JSON number is decimal, so 4096 reads back as 0x00001000.
        const Row rows[] = {
            {R"({"cmd":"dirty_insn_gate","id":1,"lo":"80010000"})", "\"gate_lo\":\"0x80010000\",\"gate_hi\":\"0x00000000\"}"},
            {R"({"cmd":"insn_freeze","id":1,"addr":4096})", "\"freeze_addr\":\"0x00001000\",\"nth\":1}"},
            {R"({"cmd":"insn_freeze_target","id":1,"target":"80030000"})", "{\"id\":1,\"ok\":true,\"freeze_on_target\":\"0x80030000\"}"},
            {R"({"cmd":"insn_freeze_snapshot","id":1})", "\"valid\":0,\"pc\":\"0x00000000\",\"insn\":\"0x00000000\",\"tcb\":\"0x00000000\",\"target\":\"0x80030000\",\"regs\":{\"zero\":\"0x00000000\","},
            {R"({"cmd":"insn_freeze_snapshot","id":1})", "\"ra\":\"0x00000000\"}}"},
            {R"({"cmd":"s3_smear_watch","id":1,"lo":"80010000"})", "\"armed\":false,\"lo\":\"0x80010000\",\"hi\":\"0x00000000\",\"excl\":\"0x00000000\",\"valid\":0,"},
            {R"({"cmd":"s3_smear_watch","id":1,"lo":"80010000","hi":"80020000"})", "\"armed\":true,"},
            {R"({"cmd":"ra_load_watch","id":1,"value":"8001ABCD"})", "\"watch\":\"0x8001ABCD\",\"valid\":0,"},
            {R"({"cmd":"callret_watch","id":1})", "\"armed\":false,\"lo\":\"0x00000000\",\"hi\":\"0x00000000\",\"total\":0,\"entries\":[]}"},
            {R"({"cmd":"callret_watch","id":1,"lo":"80010000","hi":"80010000"})",
             "\"armed\":false,\"note\":\"empty window (hi <= lo) - NOT recording\"}"},
            {R"({"cmd":"callret_watch","id":1,"lo":"80010000","hi":"80010100"})", "\"armed\":true}"},
            {R"({"cmd":"callret_watch","id":1,"lo":"80020000"})",
             "{\"id\":1,\"ok\":false,\"error\":\"lo without hi\",\"armed\":true,\"lo\":\"0x80010000\",\"hi\":\"0x80010100\","},
            {R"({"cmd":"callret_watch","id":1,"disarm":true})", "{\"id\":1,\"ok\":true,\"armed\":false,\"lo\":\"0x00000000\",\"hi\":\"0x00000000\"}"},
            {R"({"cmd":"callret_watch","id":1,"lo":"80010000","hi":"80010100"})", "\"armed\":true}"},
            {R"({"cmd":"callret_watch","id":1,"disarm":1})", "\"armed\":false,"},
            {R"({"cmd":"callret_watch","id":1,"lo":"0"})", "\"note\":\"disarmed (legacy lo=0 spelling; prefer disarm=true)\"}"},
        };
        run_rows(rows, std::size(rows));
    });
}

// The freeze counts the target's dispatches through the dispatch trace and freezes the
// log at the n-th; calls inside the window are recorded by the interpreter's watch.
TEST(InsnWatchCommands, FreezeAndCallRing) {
    start();
    // The freeze address is kept without its segment bits, so 80050000 reads back as 0x00050000.
    // The target of insn_freeze_target in the test above keeps them.
    Json j = ask_json(R"({"cmd":"insn_freeze","id":2,"addr":"80050000","nth":3})");
    EXPECT_EQ(j["freeze_addr"].text, "0x00050000");
    EXPECT_EQ(j["nth"].number, 3);
    // Register 29 is the MIPS stack pointer. This value lies 0x100 bytes below the end of 2 MiB of
    // RAM.
    g_cpu.gpr[29] = 0x801FFF00u;
    for (int i = 1; i <= 3; ++i) {
        // The recorded address has its segment bits and still matches the stored 0x00050000. With
        // nth at 3 the count goes 1, 2, 3 and frozen goes 0, 0, 1.
        fntrace_record(&g_cpu, 0x80050000u);
        j = ask_json(R"({"cmd":"insn_freeze_status","id":2})");
        EXPECT_EQ(j["count"].number, i);
        EXPECT_EQ(j["frozen"].number, i == 3 ? 1 : 0) << i;
    }
    // Repeating the command without arguments keeps the address but starts over: the count and the
    // frozen flag are both back at 0.
    j = ask_json(R"({"cmd":"insn_freeze","id":2})");
    EXPECT_EQ(j["freeze_addr"].text, "0x00050000");
    j = ask_json(R"({"cmd":"insn_freeze_status","id":2})");
    EXPECT_EQ(j["count"].number, 0);
    EXPECT_EQ(j["frozen"].number, 0);
    ask_json(R"({"cmd":"callret_watch","id":2,"lo":"80010000","hi":"80010100"})");
    // The window tests the call site, not the target: 0x80010010 lies between 0x80010000 and
    // 0x80010100, while the target 0x80020000 is outside.
    const u32 slot = callret_begin(&g_cpu, 0x80010010u, 0x80020000u);
    callret_end(slot, &g_cpu, 2);
    // The same target called from outside the window adds nothing, so the total below stays at 1.
    // The returned slot is dropped, as there is no record to finish.
    callret_begin(&g_cpu, 0x80030000u, 0x80020000u);  // outside the window
    j = ask_json(R"({"cmd":"callret_watch","id":2})");
    EXPECT_EQ(j["total"].number, 1);
    ASSERT_EQ(j["entries"].size(), 1u);
    EXPECT_EQ(j["entries"][0]["pc"].text, "0x80010010");
    EXPECT_EQ(j["entries"][0]["tgt"].text, "0x80020000");
    EXPECT_EQ(j["entries"][0]["path"].number, 2);
}

// Dirty RAM, function trace and BIOS calls: reply forms and the empty logs.
TEST(DirtyRamCommands, Forms) {
    start();
    // fntrace_arm_clear and fntrace_clear come before the rows that expect an empty arm list and
    // an empty log, since other tests in the process may have used both. bioscall_dump has two
    // forms: counts per call without a tail, and single entries with one, where a tail of 5 is cut
    // to the 0 calls recorded.
    const Row rows[] = {
        {R"({"cmd":"dirty_ram_unsupported","id":1})", "\"entry\":\"0x"},
        {R"({"cmd":"dirty_block_log","id":1,"target_lo":"0"})", "\"total\":0,\"available\":0,\"target_lo\":\"0x00000000\",\"target_hi\":\"0xFFFFFFFF\",\"entries\":[],\"emitted\":0}"},
        {R"({"cmd":"dirty_flow_log","id":1})", "\"entries\":[],\"emitted\":0}"},
        {R"({"cmd":"dirty_insn_log","id":1,"changed_only":1})", "\"changed_only\":1,\"entries\":[],\"emitted\":0}"},
        {R"({"cmd":"dirty_insn_dump_file","id":1,"path":"/tmp/x"})", "\"error\":\"path must be a bare file name\""},
        {R"({"cmd":"fntrace_arm","id":1})", "\"error\":\"missing target\""},
        {R"({"cmd":"fntrace_arm_clear","id":1})", "{\"id\":1,\"ok\":true}"},
        {R"({"cmd":"fntrace_armed","id":1})", "{\"id\":1,\"ok\":true,\"count\":0,\"targets\":[]}"},
        {R"({"cmd":"fntrace_clear","id":1})", "{\"id\":1,\"ok\":true}"},
        {R"({"cmd":"fntrace_dump","id":1})", "\"total\":0,\"available\":0,\"seq_lo\":0,\"seq_hi\":0,"},
        {R"({"cmd":"bioscall_dump","id":1})", "\"total\":0,\"unique\":0,\"counts\":[]}"},
        {R"({"cmd":"bioscall_dump","id":1,"tail":5})", "\"total\":0,\"tail\":0,\"entries\":[]}"},
        {R"({"cmd":"guest_tty_dump","id":1,"tail":0})", "\"tail\":0,\"hex\":\"\"}"},
        {R"({"cmd":"bios_info","id":1})", "\"loaded_wordsum\":\""},
        {R"({"cmd":"hle_dump","id":1})", "\"backend\":\""},
        {R"({"cmd":"hle_dump","id":1,"tail":5})", "\"entries\":[],\"truncated\":0}"},
    };
    run_rows(rows, std::size(rows));
}

// The per-entry table's skip rule and the bitmap word count of 2 MiB of RAM; the
// instruction log's dump file before any record holds an empty array.
TEST(DirtyRamCommands, StatsAndDumpFile) {
    start();
    // Fills three slots in the middle of the table with the addresses 0x80010000, 0x80010100 and
    // 0x80010200 and the entry counts 1, 2 and 3.
    for (u32 i = 0; i < 3; ++i) {
        g_dirty_ram_pc_table[100 + i].address = 0x80010000u + 0x100u * i;
        g_dirty_ram_pc_table[100 + i].entries = 1 + i;
    }
    // A skip larger than the number of matches is cut to it: 5 becomes 3, and nothing is left to
    // emit.
    Json j = ask_json(R"({"cmd":"dirty_ram_stats","id":2,"skip":5})");
    EXPECT_EQ(j["per_pc_matching"].number, 3);
    EXPECT_EQ(j["per_pc_skipped"].number, 3);
    EXPECT_EQ(j["per_pc_emitted"].number, 0);
    // 2 MiB in pages of 4 KiB are 512 pages, and at 32 pages a word they take 16 words.
    EXPECT_EQ(j["dirty_bitmap_words"].size(), 16u);
    // The lower bound leaves 0x80010100 and 0x80010200, and the skip then drops the first. The
    // busier address is the one that remains, so the list is not sorted with the highest entry
    // count first.
    j = ask_json(R"({"cmd":"dirty_ram_stats","id":2,"skip":1,"lo":"80010100"})");
    EXPECT_EQ(j["per_pc_matching"].number, 2);
    ASSERT_EQ(j["per_pc"].size(), 1u);
    EXPECT_EQ(j["per_pc"][0]["pc"].text, "0x80010200");
    // Without a path the command uses its own file name, the one opened below.
    j = ask_json(R"({"cmd":"dirty_insn_dump_file","id":2})");
    EXPECT_EQ(j["entries"].number, 0);
    std::ifstream in(folder() / "dirty_insn_log.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[]\n");
}

// The arm list: 0 clears, ffffffff arms every function, a 33rd address is not taken.
TEST(DirtyRamCommands, FunctionTraceArming) {
    start();
    for (u32 i = 0; i < 33; ++i) {
        // The number is decimal, but its digits are placed after 0x and read as hex: i = 1 gives
        // 0x80010010 and i = 32 gives 0x80010320. All 33 addresses differ, so the last one is
        // dropped because the list is full and not as a duplicate.
        const std::string req = R"({"cmd":"fntrace_arm","id":3,"target":"0x)" + std::to_string(80010000 + i * 10) + R"("})";
        ask_json(req);
    }
    Json j = ask_json(R"({"cmd":"fntrace_armed","id":3})");
    EXPECT_EQ(j["count"].number, 32);
    j = ask_json(R"({"cmd":"fntrace_arm","id":3,"target":"0"})");
    // A clearing request is answered without an "armed" member, which is how its reply differs
    // from that of a request that arms.
    EXPECT_FALSE(j.has("armed"));
    EXPECT_EQ(ask_json(R"({"cmd":"fntrace_armed","id":3})")["count"].number, 0);
    j = ask_json(R"({"cmd":"fntrace_arm","id":3,"target":"ffffffff"})");
    EXPECT_EQ(j["armed"].number, 0);  // the all-functions flag, not a list entry
    g_cpu.gpr[29] = 0x801FFF00u;
    // This address was never put on the list, so the entry below can only come from the
    // all-functions flag.
    fntrace_record(&g_cpu, 0x80012340u);
    j = ask_json(R"({"cmd":"fntrace_dump","id":3})");
    EXPECT_EQ(j["total"].number, 1);
    ASSERT_EQ(j["entries"].size(), 1u);
    EXPECT_EQ(j["entries"][0]["target"].text, "0x80012340");
}

// The unknown-dispatch summary consumes the counts and rebuilds them from the ring, so
// a second summary lists the same counts.
TEST(DirtyRamCommands, UnknownDispatchSummary) {
    start();
    // Two records share one address and the third has its own, so the summary must have two rows
    // with the counts 2 and 1.
    psx_unknown_dispatch_record(0x80070000u, 0x00070000u, 0, 0, 0);
    psx_unknown_dispatch_record(0x80070000u, 0x00070000u, 0, 0, 0);
    psx_unknown_dispatch_record(0x80080000u, 0x00080000u, 0, 0, 0);
    for (int round = 0; round < 2; ++round) {
        const Json j = ask_json(R"({"cmd":"unknown_dispatch_log","id":4})");
        ASSERT_EQ(j["summary"].size(), 2u) << round;
        EXPECT_EQ(j["summary"][0]["phys"].text, "0x00070000");
        EXPECT_EQ(j["summary"][0]["count"].number, 2);
        EXPECT_EQ(j["summary"][1]["count"].number, 1);
    }
    // A tail of 2 out of three records leaves out the oldest. The newest comes last, so entries[1]
    // is the record for 0x00080000.
    const Json j = ask_json(R"({"cmd":"unknown_dispatch_log","id":4,"tail":2})");
    ASSERT_EQ(j["entries"].size(), 2u);
    EXPECT_EQ(j["entries"][1]["phys"].text, "0x00080000");
}

// Video, textures, dynamic resolution, GPU and GTE: reply forms, bounds and errors.
TEST(VideoCommands, Forms) {
    // The records read here as they are before anything fed or armed them,
    // which happens once a process.
    test_process::in_own_process([&] {
        start();
        // Bad values are treated in different ways. replacements of 2 is an error, but dump of -1
        // gets the plain status reply. A negative dynres_force scale is answered like a missing
        // one, and a negative gte_intpl_dump offset is raised to 0. video_info is asked twice
        // because each row checks one piece of the reply.
        const Row rows[] = {
            {R"({"cmd":"video_info","id":1})", "\"backend\":\""},
            {R"({"cmd":"video_info","id":1})", "\"hires_window_mib\":0}"},
            {R"({"cmd":"hd_textures","id":1})", "{\"id\":1,\"ok\":true,\"root\":\"\",\"active\":false,"},
            {R"({"cmd":"hd_textures","id":1,"replacements":2})", "\"error\":\"replacements and dump must be 0 or 1\""},
            {R"({"cmd":"hd_textures","id":1,"dump":-1})", "{\"id\":1,\"ok\":true,\"root\":\"\","},
            {R"({"cmd":"hd_textures","id":1,"replacements":1})", "\"error\":\"no texture pack is configured; enable the mod and click Play\""},
            {R"({"cmd":"hd_textures","id":1,"reload":1})", "\"error\":\"no texture pack is configured; enable the mod and click Play\""},
            {R"({"cmd":"dynres","id":1})", "{\"id\":1,\"ok\":true"},
            {R"({"cmd":"dynres_force","id":1,"scale":-3})", "\"error\":\"need scale (0 releases)\""},
            {R"({"cmd":"dynres_force","id":1})", "\"error\":\"need scale (0 releases)\""},
            {R"({"cmd":"dynres_check","id":1})", "\"error\":\"need seq\""},
            {R"({"cmd":"dynres_check","id":1,"seq":"2,4,1"})", "\"error\":\"runtime scale steps are not available\""},
            {R"({"cmd":"gpu_opcodes","id":1})", "{\"id\":1,\"ok\":true,\"opcodes\":{}}"},
            {R"({"cmd":"gpu_ring_stats","id":1})", "\"total\":0,\"capacity\":0,\"max_words\":12,\"oldest_frame\":0,\"newest_frame\":0}"},
            {R"({"cmd":"gpu_frame_dump","id":1})", "\"error\":\"missing frame\""},
            {R"({"cmd":"gpu_frame_dump","id":1,"frame":3,"count":100000})", "\"frame\":3,\"count\":0,\"max_words\":12,\"entries\":[]}"},
            {R"({"cmd":"capture_quads","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"get_quads","id":1})", "\"count\":0,\"quads\":[]}"},
            {R"({"cmd":"c0_history","id":1})", "\"reads\":["},
            {R"({"cmd":"gte_state","id":1})", "\"gte_ctrl\":[\"0x"},
            {R"({"cmd":"gte_ring_dump","id":1,"render":2,"newest":0})", "\"total\":0,\"emitted\":0,\"entries\":[]}"},
            {R"({"cmd":"gte_intpl_dump","id":1,"offset":-4})", "\"total\":0,\"emitted\":0,\"offset\":0,\"entries\":[]}"},
            {R"({"cmd":"gte_frame_stats","id":1})", "\"emitted\":0,\"frames\":[]}"},
            {R"({"cmd":"gte_latch_dump","id":1})", "\"latch_total\":0,\"emitted\":0,\"entries\":[]}"},
        };
        run_rows(rows, std::size(rows));
        // With the CPU pointer taken away, gte_state has to answer with an error and not read
        // registers. This comes last because the rows above need the CPU.
        debug_server_set_cpu(nullptr);
        std::string raw;
        ask_json(R"({"cmd":"gte_state","id":2})", &raw);
        EXPECT_NE(raw.find("\"error\":\"no cpu\""), std::string::npos) << raw;
    });
}

// A CPU-to-VRAM transfer through the GPU's port lands in the upload history and the
// opcode counts.
TEST(VideoCommands, UploadHistoryAndOpcodes) {
    start();
    gpu_init();
    // Command 0xA0 is followed by the position, the size and then the pixels. Two 16-bit pixels
    // fit in one word, 0x1111 on the left and 0x2222 on the right, so the fourth write completes
    // the transfer.
    gpu_write_gp0(0xA0000000u);
    gpu_write_gp0((7u << 16) | 16u);  // at (16, 7)
    gpu_write_gp0((1u << 16) | 2u);   // 2 x 1
    gpu_write_gp0(0x22221111u);
    Json j = ask_json(R"({"cmd":"a0_history","id":3})");
    // This has to be an ASSERT: with no uploads, the size() - 1 below would not be a valid index.
    ASSERT_GE(j["count"].number, 1);
    // The newest upload is at the end of the list, so the check holds even if earlier uploads are
    // in the history.
    const Json& last = j["uploads"][j["uploads"].size() - 1];
    EXPECT_EQ(last["x"].number, 16);
    EXPECT_EQ(last["y"].number, 7);
    EXPECT_EQ(last["w"].number, 2);
    EXPECT_EQ(last["stk"].size(), 10u);
    // Opcodes are keyed by the top byte of the command word, here 0xA0 from 0xA0000000.
    j = ask_json(R"({"cmd":"gpu_opcodes","id":3})");
    EXPECT_TRUE(j["opcodes"].has("0xA0"));
}

// Overlay loader, native modules and autocompile: reply forms and the loader's switches.
TEST(OverlayCommands, Forms) {
    start();
    // Rows build on each other. A ratelimit of 0 is raised to 1 and turns suppression on again
    // after the row that turned it off. The granularity mode is case-sensitive, so "Conservative"
    // leaves it at normal. In overlay_native_block, clear takes effect before the address is
    // added, which gives a count of 1, and 0xA0010000 is the same physical address 0x00010000 as
    // the first, so the count does not grow.
    const Row rows[] = {
        {R"({"cmd":"overlay_loader_status","id":1})", "\"image_warm_loaded\":0,\"image_warm_pending\":0}"},
        {R"({"cmd":"overlay_candidates","id":1})", "{\"id\":1,\"ok\":true,\"candidates\":"},
        {R"({"cmd":"overlay_candidates","id":1,"pc":"80010000","lazy":1})", "\"candidates\":"},
        {R"({"cmd":"overlay_static_entries","id":1})", "\"error\":\"no static overlay dispatcher linked (GAME_OVERLAY_STATIC_C unset)\""},
        {R"({"cmd":"overlay_native_ring","id":1})", "{\"id\":1,\"ok\":true,\"ring\":"},
        {R"({"cmd":"overlay_irq_suppress_on","id":1})", "{\"id\":1,\"ok\":true,\"irq_suppress\":1}"},
        {R"({"cmd":"overlay_irq_suppress_off","id":1})", "\"irq_suppress\":0,\"was_suppressed\":"},
        {R"({"cmd":"overlay_irq_ratelimit","id":1,"n":0})", "\"irq_suppress\":1,\"ratelimit\":1}"},
        {R"({"cmd":"overlay_native_event_granularity","id":1})", "\"error\":\"missing mode (conservative|normal)\""},
        {R"({"cmd":"overlay_native_event_granularity","id":1,"mode":"Conservative"})", "\"event_granularity\":\"normal\"}"},
        {R"({"cmd":"overlay_native_event_granularity","id":1,"mode":"conservative"})", "\"event_granularity\":\"conservative\"}"},
        {R"({"cmd":"overlay_diff_on","id":1})", "\"diff_mode\":1}"},
        {R"({"cmd":"overlay_diff_off","id":1})", "\"diff_mode\":0}"},
        {R"({"cmd":"overlay_shadow_dump","id":1})", "\"shadow\":"},
        {R"({"cmd":"overlay_shadow_detail","id":1})", "\"detail\":"},
        {R"({"cmd":"overlay_native_on","id":1})", "\"native_exec\":1}"},
        {R"({"cmd":"overlay_native_off","id":1})", "\"native_exec\":0}"},
        {R"({"cmd":"overlay_native_block","id":1,"clear":1,"addr":"0x80010000"})", "\"count\":1,\"hits\":0,\"blocked\":[\"0x00010000\"]}"},
        {R"({"cmd":"overlay_native_block","id":1,"addr":"0xA0010000"})", "\"count\":1,"},
        {R"({"cmd":"overlay_cps_probe","id":1,"addr":"80010000"})", "\"probe_pc\":\"0x"},
        {R"({"cmd":"overlay_capture_dump","id":1})", "\"capture_entries\":"},
        {R"({"cmd":"autocompile_status","id":1})", "\"autocapture\":{\"wedged\":"},
        {R"({"cmd":"autocompile_run","id":1})", "\"started\":0,"},
        {R"({"cmd":"overlay_rescan","id":1})", "{\"id\":1,\"ok\":true}"},
    };
    run_rows(rows, std::size(rows));
}

// Runs of modified pages are saved as CRC-named files in the folder inside the
// diagnostics folder; KSEG addresses are not offsets and find nothing.
TEST(OverlayCommands, DumpOfModifiedRuns) {
    start();
    // With no modified pages the command has nothing to save and does not even create the folder.
    Json j = ask_json(R"({"cmd":"overlay_dump","id":2})");
    EXPECT_EQ(j["regions"].size(), 0u);
    EXPECT_FALSE(fs::exists(folder() / "overlays"));
    // Each word covers 32 pages of 4 KiB. Bits 4 to 6 of word 5 are pages 164 to 166, one run from
    // 0xA4000 of 3 * 4096 = 12288 bytes. Bit 2 of word 6 is page 194, a separate run of 4096
    // bytes.
    u32 words[64] = {};
    words[5] = 0x7u << 4;  // pages 164-166
    words[6] = 0x1u << 2;  // page 194
    dirty_ram_set_bitmap_words(words, 64);
    j = ask_json(R"({"cmd":"overlay_dump","id":2})");
    ASSERT_EQ(j["regions"].size(), 2u);
    EXPECT_EQ(j["regions"][0]["addr"].text, "0x000A4000");
    EXPECT_EQ(j["regions"][0]["size"].number, 12288);
    EXPECT_EQ(j["regions"][1]["size"].number, 4096);
    // The reply writes the CRC with a 0x prefix and the file name leaves it out, so substr(2)
    // drops those two characters.
    EXPECT_EQ(j["regions"][0]["file"].text, j["regions"][0]["crc32"].text.substr(2) + ".bin");
    EXPECT_TRUE(fs::exists(folder() / "overlays" / j["regions"][0]["file"].text));
    EXPECT_EQ(fs::file_size(folder() / "overlays" / j["regions"][1]["file"].text), 4096u);
    // As a plain offset, 0x98000 lies below both runs and would have found them, so the empty list
    // comes from the KSEG0 bits alone.
    j = ask_json(R"({"cmd":"overlay_dump","id":2,"lo":"0x80098000"})");
    EXPECT_EQ(j["regions"].size(), 0u);
}

// Every client-named file or folder that is not a bare name is refused, and nothing is
// created outside the diagnostics folder.
TEST(OverlayCommands, PathsAreBareNames) {
    start();
    // This is where "../a" and "x/../../y" would land if the server joined them to its folder
    // unchecked.
    const fs::path outside = folder().parent_path();
    const char* bad[] = {"../a", "/tmp/zendrel_bare_probe", "a/b", "", ".", "x/../../y"};
    // The second string is the name of the argument that carries the path, which is "dir" for
    // overlay_dump and "path" for the others.
    const char* commands[][2] = {{"overlay_dump", "dir"},         {"overlay_fp_dump", "path"},
                                 {"event_ring_dump", "path"},     {"dirty_insn_dump_file", "path"},
                                 {"dirty_block_dump_file", "path"}};
    for (const auto& c : commands)
        for (const char* p : bad) {
            std::string raw;
            // The names are pasted into the JSON without escaping, which works because none of
            // them contains a quote or a backslash. A new name with either would need escaping.
            ask_json(std::string("{\"cmd\":\"") + c[0] + "\",\"id\":3,\"" + c[1] + "\":\"" + p + "\"}", &raw);
            EXPECT_NE(raw.find("\"error\":\"path must be a bare file name\""), std::string::npos) << c[0] << " " << p;
        }
    EXPECT_FALSE(fs::exists("/tmp/zendrel_bare_probe"));
    for (const char* name : {"a", "y"}) EXPECT_FALSE(fs::exists(outside / name)) << name;
    // These names would appear inside the folder if a path were cut down to its last part or its
    // parent folders were created before the refusal.
    for (const char* name : {"a", "b", "x", "y"}) EXPECT_FALSE(fs::exists(folder() / name)) << name;
}
