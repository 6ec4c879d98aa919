// The diagnostic rings and their commands through the loopback client, on the whole
// machine: the rings are fed through their real feeders (the dispatch hook, guest RAM
// stores, interrupt raises, the device service's sample point, the card protocol's
// notes, the audio and GPU notes) and read back through the commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "debug/commands/rings.h"
#include "debug/commands/trace_hooks.h"
#include "devices/sio/memcard.h"
#include "trace/frame_counter.h"
#include "host/services/frame_diag_neighbours.h"
#include "json_value.h"
#include "runtime/cpu/cycles.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "gpu/gpu_state.h"
#include "runtime/memory/memory.h"
#include "server_client.h"
#include "tests/common/own_process.h"

namespace fs = std::filesystem;
using debug_test::Json;

namespace {

// The registers that `start` hands to the server and that the tests pass to the dispatch hook.
// They are global, so a value one test writes stays until another test in the same process
// replaces it.
CPUState g_cpu;

// Uses the same prefix as `start`, so a file that a command writes under a bare name is found
// here.
const fs::path& folder() { return debug_client::diagnostics_folder("rings_"); }

void start() { debug_client::start_with_cpu("rings_", &g_cpu); }

// The reply's lines joined (a several-line reply forms one object) and parsed.
Json ask_json(const std::string& request, std::string* raw = nullptr) {
    // The raw reply is kept for messages, since the parser gets a changed copy. A reply has to end
    // in a line break even when it spans several lines.
    const std::string r = debug_client::ask(request);
    if (raw) *raw = r;
    EXPECT_FALSE(r.empty()) << request;
    EXPECT_EQ(r.back(), '\n') << request;
    std::string joined;
    // JSON strings cannot hold a bare line break, so dropping them removes only the separators
    // between the lines and leaves the values alone.
    for (char c : r)
        if (c != '\n') joined += c;
    Json j;
    std::string error;
    // A parse failure does not stop the test. The caller goes on with whatever was parsed, so
    // later checks on the same reply may fail as well; the first message is the one to read.
    EXPECT_TRUE(debug_test::parse_json(joined, &j, &error)) << request << ": " << error << "\n" << r.substr(0, 400);
    return j;
}

// The complete error reply with its final line break, for tests that compare the whole text and
// not just a piece of it.
std::string err(int id, const char* text) {
    return "{\"id\":" + std::to_string(id) + ",\"ok\":false,\"error\":\"" + text + "\"}\n";
}

// Writes guest RAM directly and not through `psx_write_word`, so preparing memory is not itself a
// guest store. The mask folds the address segments into 2 MB: 0x80001000 and 0x1000 are the same
// word.
void put_word(uint32_t address, uint32_t value) { std::memcpy(g_psx_ram + (address & 0x1FFFFFu), &value, 4); }

}  // namespace

// Every command of the ring families answers with its reply form; the rings this
// program does not feed answer their empty forms.
TEST(RingCommands, EveryCommandAnswers) {
    // The rings read here as they are before they are made or fed, which
    // happens once a process.
    test_process::in_own_process([&] {
        // The server starts inside the callback, so the rings it makes belong to that process and
        // are still empty when the rows read them.
        start();
        // The rows run from top to bottom and some depend on earlier ones. `cyc_watch` asks for
        // 5000 hits and is held to 1024, and the dump after it shows that watch armed. The rows
        // that expect empty rings rely on nothing having fed them yet, so a new row must not feed
        // a ring that a later row reads.
        struct Row {
            const char* request;
            const char* contains;  // a piece of the reply
        } rows[] = {
            {R"({"cmd":"parity_dump","id":1})", "\"count\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"parity_ctl","id":1,"arm":2})", "\"armed\":0,\"frozen\":0,\"total\":0}"},
            {R"({"cmd":"devtrace_dump","id":1})", "\"armed\":0,\"count\":0,\"events\":[],\"emitted\":0}"},
            {R"({"cmd":"devtrace_ctl","id":1})", "{\"id\":1,\"ok\":true,\"armed\":0,\"total\":0}"},
            {R"({"cmd":"gcp_ring","id":1})", "\"capacity\":524288,"},
            {R"({"cmd":"gcp_ring","id":1,"key":"r\"})", "\"key\":\"r\\\\\",\"rows\":0,"},
            {R"({"cmd":"latency","id":1})", "\"summary\":{\"backend\":"},
            {R"({"cmd":"starv_ring","id":1,"count":5000})", "\"total\":0,\"returned\":0,\"entries\":[]}"},
            {R"({"cmd":"phase_profile","id":1,"window":100})", "\"window_s\":62,"},
            {R"({"cmd":"phase_profile","id":1,"window":0})", "\"window_s\":1,"},
            {R"({"cmd":"phase_hot","id":1,"set":"static"})", "\"set\":\"static\",\"phase_samples_total\":"},
            {R"({"cmd":"phase_hot","id":1,"set":"x"})", "\"set\":\"native\""},
            {R"({"cmd":"host_profile","id":1})",
             "\"supported\":0,\"seq\":0,\"image_base\":\"0x0\",\"samples\":0,\"unbinned\":0,\"top\":[]}"},
            {R"({"cmd":"stack_profile","id":1})", "\"sp\":{"},
            {R"({"cmd":"ce_profile","id":1})", "\"ce\":{\"cur_frame\":4294967295,\"cur_entries\":0"},
            {R"({"cmd":"lockstep","id":1})", "\"lockstep\":{\"found\":"},
            {R"({"cmd":"lockstep_func","id":1})", "\"lockstep_func\":{\"found\":"},
            {R"({"cmd":"xprobe","id":1})", "\"xprobe\":"},
            {R"({"cmd":"xprobe_arm","id":1,"frame_trip":3,"stk_kb":40})", "\"frame_trip\":3,\"stk_kb\":40,\"warmup\":0}"},
            {R"({"cmd":"xprobe_watch","id":1,"targets":""})", "\"count\":0,\"watching\":[],\"note\":\"no targets watched"},
            {R"({"cmd":"xprobe_watch","id":1,"targets":"0x80012340 0xA0012344"})",
             "\"count\":2,\"watching\":[\"0x00012340\",\"0x00012344\"]}"},
            {R"({"cmd":"idle_skip","id":1,"enable":2})", "\"enabled\":"},
            {R"({"cmd":"vsync_query_hle","id":1})", "\"enabled\":"},
            {R"({"cmd":"warm_cd_route","id":1})", "\"configured\":"},
            {R"({"cmd":"data_shards","id":1})", "\"enabled\":"},
            {R"({"cmd":"vk_perf","id":1})", "{\"id\":1,\"ok\":true,\"vk_perf\":[]}"},
            {R"({"cmd":"gpu_timeline","id":1,"from":5,"to":4})", "\"error\":\"to < from\""},
            {R"({"cmd":"watch","id":1})", "\"error\":\"missing addr\""},
            {R"({"cmd":"unwatch","id":1,"addr":"80001234"})", "\"error\":\"watchpoint not found\""},
            {R"({"cmd":"wtrace_arm","id":1,"lo":"80010000"})", "\"error\":\"missing hi\""},
            {R"({"cmd":"wtrace_add","id":1,"hi":"80010000"})", "\"error\":\"missing lo\""},
            {R"({"cmd":"wtrace_disarm","id":1,"slot":"x"})", "\"error\":\"invalid slot\""},
            {R"({"cmd":"wtrace_del","id":1,"slot":-1})", "\"error\":\"invalid slot\""},
            {R"({"cmd":"wtrace_reset","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"wtrace_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"wtrace_dump","id":1,"pc_lo":"80010000"})",
             "\"total\":0,\"available\":0,\"pc_lo\":\"0x80010000\",\"pc_hi\":\"0xFFFFFFFF\",\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"wtrace_stats","id":1})", "\"capacity\":262144,\"oldest_seq\":0,\"newest_seq\":0,\"ranges\":22}"},
            {R"({"cmd":"wtrace_boot_dump","id":1})", "\"total\":0,\"stored\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"wtrace_boot_summary","id":1})", "\"distinct\":0,\"overflow\":false,\"entries\":[]}"},
            {R"({"cmd":"wtrace_boot_stats","id":1})", "\"capacity\":262144,\"newest_seq\":0,\"ranges\":1,\"full\":false"},
            {R"({"cmd":"wtrace_boot_reset","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"wtrace_all_dump","id":1})", "\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"wtrace_all_stats","id":1})", "\"capacity\":4194304,"},
            {R"({"cmd":"wtrace_all_reset","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"wtrace_trans_dump","id":1})", "\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"wtrace_trans_stats","id":1})", "\"capacity\":1048576,\"oldest_seq\":0,\"newest_seq\":0,\"ranges\":1"},
            {R"({"cmd":"wtrace_trans_reset","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"call_focus_dump","id":1})", "\"oldest\":0,\"seq_lo\":0,\"seq_hi\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"call_focus_stats","id":1})", "\"capacity\":1048576,"},
            {R"({"cmd":"call_focus_reset","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"cdrom_timing_dump","id":1,"lba_lo":1000,"lba_hi":999})", "\"entries\":[]}"},
            {R"({"cmd":"freeze_check","id":1,"window":0})", "\"window\":1,"},
            {R"({"cmd":"freeze_check","id":1,"window":100000})", "\"window\":65536,"},
            {R"({"cmd":"rtrace_arm","id":1})", "\"error\":\"missing lo\""},
            {R"({"cmd":"rtrace_ranges","id":1})", "\"count\":2,"},
            {R"({"cmd":"rtrace_stats","id":1})", "\"capacity\":262144,\"oldest_seq\":0,\"newest_seq\":0,\"ranges\":2}"},
            {R"({"cmd":"rtrace_dump","id":1})", "\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"rtrace_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"mmio_dump","id":1})", "\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"mmio_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"cyc_watch","id":1})", "\"error\":\"cyc_watch requires pc\""},
            {R"({"cmd":"cyc_watch","id":1,"pc":"80012000","n":5000})", "\"region\":0,\"max_hits\":1024}"},
            {R"({"cmd":"cyc_watch_dump","id":1})", "\"armed\":1,\"max_hits\":1024,\"hits\":0,\"entries\":[]}"},
            {R"({"cmd":"cyc_watch_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"pc_probe_arm","id":1,"kq_intro":0})", "\"error\":\"pc_probe_arm needs pcs=... and/or kq_intro=1..5\""},
            {R"({"cmd":"pc_probe_dump","id":1})", "\"armed\":0,\"n_pcs\":0,"},
            {R"({"cmd":"pc_probe_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"capture_freeze","id":1,"frame":0})", "\"freeze_frame\":0,"},
            {R"({"cmd":"d44_ring","id":1})", "\"entries\":["},
            {R"({"cmd":"irqctx_ring","id":1,"frame_lo":10,"frame_hi":5})", "\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"irq_exc_stats","id":1})", "\"lightpen\":{\"n\":0,\"cyc\":0},\"sw\":{\"n\":0,\"cyc\":0}}}"},
            {R"({"cmd":"dma_hold_stats","id":1})", "\"exc_host_us\":"},
            {R"({"cmd":"dma_hold_ring","id":1})", "\"emitted\":"},
            {R"({"cmd":"sp_ring","id":1,"count":10000})", "\"entries\":["},
            {R"({"cmd":"disp_ring","id":1,"count":10000})", "\"entries\":["},
            {R"({"cmd":"gp1_dump","id":1})", "\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"mdec_state","id":1})", "\"trace_total\":0}"},
            {R"({"cmd":"mdec_trace","id":1,"seq_hi":10})",
             "\"total\":0,\"oldest\":0,\"seq_lo\":0,\"seq_hi\":0,\"entries\":[],\"emitted\":0}"},
            {R"({"cmd":"fmv_state","id":1})", "\"config_path\":"},
            {R"({"cmd":"mdec_trace_clear","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"audio_stats","id":1})", "\"taps\":[{\"name\":\"spu_out\","},
            {R"({"cmd":"audio_wav","id":1})", "{\"id\":1,\"ok\":false,\"err\":\"missing path\"}"},
            {R"({"cmd":"audio_events","id":1})", "\"events\":["},
            {R"({"cmd":"mc_status","id":1})", "\"slot0\":{\"present\":"},
            {R"({"cmd":"card_buffer_dump","id":1,"slot":-1})", "\"error\":\"bad slot\""},
            {R"({"cmd":"card_buffer_dump","id":1,"offset":-4})", "\"error\":\"bad offset\""},
            {R"({"cmd":"card_buffer_dump","id":1,"len":0})", "\"error\":\"bad len\""},
            {R"({"cmd":"card_trace_dump","id":1,"count":1000000})", "\"total\":0,\"count\":65536,\"filtered\":0,\"entries\":[]}"},
            {R"({"cmd":"card_trace_dump","id":1,"addr_lo":"0x100"})", "\"count\":200,\"filtered\":1,"},
            {R"({"cmd":"card_txn_dump","id":1,"slot":1})", "\"slot_filter\":1,"},
            {R"({"cmd":"card_read_summary","id":1})", "\"cap\":32,"},
            {R"({"cmd":"card_read_summary_reset","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"card_data_writes","id":1})", "\"total_seq\":0,\"avail\":0,\"count\":0,\"entries\":[]}"},
            {R"({"cmd":"card_data_writes_reset","id":1})", "{\"id\":1,\"ok\":true}"},
            {R"({"cmd":"card_handoff","id":1,"count":-3})", "\"count\":0,\"entries\":[]}"},
        };
        // Several rows pin limits: a phase window of 100 becomes 62 and one of 0 becomes 1, and a
        // freeze window of 100000 becomes 65536. The `gcp_ring` row whose key ends in a backslash
        // checks escaping, because the reply has to double it to parse.
        for (const Row& row : rows) {
            std::string raw;
            const Json j = ask_json(row.request, &raw);
            std::string joined;
            for (char c : raw)
                if (c != '\n') joined += c;
            // Searched in the joined text, since an expected piece may run across a line break of
            // the raw reply.
            EXPECT_NE(joined.find(row.contains), std::string::npos) << row.request << "\n" << raw.substr(0, 600);
            EXPECT_TRUE(j.has("id")) << row.request;
        }
    });
}

// Before the server has listened, the rings it allocates do not exist.
TEST(RingCommands, BeforeTheRingsExist) {
    // The rings read here as they are before they are made or fed, which
    // happens once a process.
    test_process::in_own_process([&] {
        // This test does not call `start` and hands each line straight to the command runner.
        // Going through the client would start the server, and with it the rings whose absence is
        // checked here.
        const struct {
            const char* request;
            const char* error;
        } rows[] = {
            {R"({"cmd":"mmio_dump","id":2})", "mmio trace not initialized"},
            {R"({"cmd":"rtrace_dump","id":2})", "rtrace not initialized"},
            {R"({"cmd":"gp1_dump","id":2})", "gp1 trace not initialized"},
            {R"({"cmd":"wtrace_dump","id":2})", "trace not initialized"},
            {R"({"cmd":"wtrace_boot_dump","id":2})", "boot trace not initialized"},
            {R"({"cmd":"wtrace_all_dump","id":2})", "wtrace_all not initialized"},
            {R"({"cmd":"wtrace_trans_dump","id":2})", "wtrace_trans not initialized"},
            {R"({"cmd":"call_focus_dump","id":2})", "call_focus not initialized"},
        };
        for (const auto& row : rows) {
            size_t n = 0;
            const std::string reply = debug_server_run_line(row.request, &n);
            // Compares the whole reply, so the id, the field order and the final line break are
            // covered as well as the message.
            EXPECT_EQ(reply, err(2, row.error)) << row.request;
        }
        // A reset of a ring that does not exist still succeeds.
        EXPECT_EQ(std::string(debug_server_run_line(R"({"cmd":"mmio_clear","id":3})", nullptr)), "{\"id\":3,\"ok\":true}\n");
    });
}

// The parity trace fed by the dispatch hook and by guest RAM stores.
TEST(ParityTrace, DispatchStoresWatchedThreadAndTrigger) {
    // One thread is watched through four dispatches and two stores. The records expected are the
    // dispatch at 0x80020000, the one at 0x80020100 and the trigger at 0x80040000.
    start();
    // The current thread: the word at 0x108 points at the word naming its TCB.
    put_word(0x108, 0x80001000u);
    // This is the word that changes later: writing 0x80003000 here makes another thread current
    // while the pointer at 0x108 stays the same.
    put_word(0x1000, 0x80002000u);
    // 0x2088 is the TCB at 0x2000 plus the offset 0x88 that is given to the configuration below.
    put_word(0x2088, 0x80045678u);  // the watched TCB's saved pc
    put_word(0x2000, 0x4000u);      // and its state word
    // The third watch names a device register: only RAM and the scratchpad are read.
    const uint32_t watches[] = {0x80030000u, 0x80030002u, 0x1F801070u};
    // The arguments are the watched TCB, the trigger address, the offsets of the saved pc and of
    // the state word in the TCB, and the watch list with its length. The second watch starts two
    // bytes after the first, so the two overlap.
    parity_trace_config(0x80002000u, 0x80040000u, 0x88, 0, watches, 3);
    i_stat = 0x5;
    // Reset comes with arming so that the totals below count from 0, whatever an earlier test
    // recorded.
    ask_json(R"({"cmd":"parity_ctl","id":1,"reset":1,"arm":1})");

    // Register 31 is ra, which the first record must report; register 29 is the stack pointer.
    g_cpu.gpr[31] = 0x80010010u;
    g_cpu.gpr[29] = 0x801FFF00u;
    fntrace_record(&g_cpu, 0x80020000u);
    // One word store overlapping both watches updates both.
    g_debug_last_store_pc = 0x80020040u;
    // The store covers 0x80030000 to 0x80030003. The second watch covers 0x80030002 to 0x80030005,
    // so the two share two bytes.
    psx_write_word(0x80030000u, 0x11223344u);
    fntrace_record(&g_cpu, 0x80020100u);
    // Another thread runs: nothing is written, but its stores carry its TCB.
    put_word(0x1000, 0x80003000u);
    fntrace_record(&g_cpu, 0x80020200u);
    g_debug_last_store_pc = 0x80020080u;
    // Offset 5 is the last byte of the second watch and lies outside the first, so only the second
    // gets a new writer.
    psx_write_byte(0x80030005u, 0x77u);
    put_word(0x1000, 0x80002000u);
    // The watched thread is current again, so this dispatch is recorded. It matches the trigger
    // address, which freezes the trace.
    fntrace_record(&g_cpu, 0x80040000u);  // the trigger
    fntrace_record(&g_cpu, 0x80020300u);  // frozen: nothing

    Json j = ask_json(R"({"cmd":"parity_dump","id":2})");
    // Five dispatches were made: 0x80020200 is missing because another thread ran, and 0x80020300
    // because the trace was already frozen.
    ASSERT_EQ(j["total"].number, 3);
    EXPECT_EQ(j["frozen"].number, 1);
    ASSERT_EQ(j["entries"].size(), 3u);
    const Json& first = j["entries"][0];
    EXPECT_EQ(first["kind"].text, "dispatch");
    EXPECT_EQ(first["pc"].text, "0x80020000");
    EXPECT_EQ(first["target"].text, "0x80020000");
    EXPECT_EQ(first["ra"].text, "0x80010010");
    EXPECT_EQ(first["cur_tcb"].text, "0x80002000");
    // The value put at 0x2088, read from the TCB when the record was made.
    EXPECT_EQ(first["epc"].text, "0x80045678");
    EXPECT_EQ(first["state"].text, "0x00004000");
    const Json& second = j["entries"][1];
    EXPECT_EQ(second["w"][0].text, "0x11223344");
    EXPECT_EQ(second["wwpc"][0].text, "0x80020040");
    EXPECT_EQ(second["wwpc"][1].text, "0x80020040") << "one store overlapping two watches updates both";
    EXPECT_EQ(second["w"][2].text, "0x00000000") << "a device register is not read";
    const Json& third = j["entries"][2];
    EXPECT_EQ(third["kind"].text, "trigger");
    EXPECT_EQ(third["wwpc"][0].text, "0x80020040") << "the byte at +5 does not reach the first watch";
    EXPECT_EQ(third["wwpc"][1].text, "0x80020080");
    EXPECT_EQ(third["wwt"][1].text, "0x80003000") << "the store was made by the other thread";
    // The byte store changed offset 5 only, so the first watched word keeps its value.
    EXPECT_EQ(third["w"][0].text, "0x11223344");

    // count 0 fetches one record; a reset empties the ring and keeps it armed.
    j = ask_json(R"({"cmd":"parity_dump","id":3,"count":0})");
    EXPECT_EQ(j["count"].number, 1);
    // With room for one record, the newest is the one returned.
    EXPECT_EQ(j["entries"][0]["kind"].text, "trigger");
    j = ask_json(R"({"cmd":"parity_ctl","id":4,"reset":1})");
    EXPECT_EQ(j["armed"].number, 1);
    // The reset also lifts the freeze, so the trace could record again at once.
    EXPECT_EQ(j["frozen"].number, 0);
    EXPECT_EQ(j["total"].number, 0);
    // Disarmed so that dispatches in later tests of this process are not recorded.
    ask_json(R"({"cmd":"parity_ctl","id":5,"arm":0})");
}

// Runs of identical dispatch snapshots collapse to their last record.
TEST(ParityTrace, TransitionsCollapseRuns) {
    start();
    // A zero pointer means there is no current TCB. Together with the zero TCB, zero trigger and
    // empty watch list below, the five dispatches are recorded with equal snapshots.
    put_word(0x108, 0);
    parity_trace_config(0, 0, 0x88, 0, nullptr, 0);
    ask_json(R"({"cmd":"parity_ctl","id":1,"reset":1,"arm":1})");
    // The targets run from 0x80020000 to 0x80020010 in steps of 4. A different target does not end
    // a run, which is why the collapsed record counts 5 and shows the last target.
    for (int i = 0; i < 5; ++i) fntrace_record(&g_cpu, 0x80020000u + 4u * static_cast<uint32_t>(i));
    Json j = ask_json(R"({"cmd":"parity_dump","id":2,"transitions":1})");
    ASSERT_EQ(j["emitted"].number, 1);
    EXPECT_EQ(j["entries"][0]["reps"].number, 5);
    EXPECT_EQ(j["entries"][0]["target"].text, "0x80020010");
    // Without `transitions` the same ring still gives five records: the collapsing happens in the
    // reply and does not change what is stored.
    j = ask_json(R"({"cmd":"parity_dump","id":3})");
    EXPECT_EQ(j["emitted"].number, 5);
    ask_json(R"({"cmd":"parity_ctl","id":5,"arm":0})");
}

// The device trace fed by interrupt raises, filtered by source and cycle bounds.
TEST(DeviceTrace, InterruptRaisesFilteredBySourceAndCycles) {
    start();
    ask_json(R"({"cmd":"devtrace_ctl","id":1,"reset":1,"arm":1})");
    // Taken before the first raise. The raises then lie at about c0, c0 + 1000 and, for the last
    // two, c0 + 2000.
    const uint64_t c0 = psx_get_cycle_count();
    psx_irq_raise(3, 7);
    psx_cycle_count += 1000;
    psx_irq_raise(2, 1);
    psx_cycle_count += 1000;
    psx_irq_raise(3, 9);
    psx_irq_raise(10, 0);
    Json j = ask_json(R"({"cmd":"devtrace_dump","id":2,"src":3})");
    // `count` covers the whole ring, while `emitted` covers only what passed the filter: four
    // raises, two of them from source 3.
    EXPECT_EQ(j["count"].number, 4);
    ASSERT_EQ(j["emitted"].number, 2);
    EXPECT_EQ(j["events"][0]["src"].text, "dma");
    EXPECT_EQ(j["events"][0]["detail"].number, 7);
    EXPECT_EQ(j["events"][1]["detail"].number, 9);
    // The window from c0 + 500 to c0 + 1500 takes in the second raise alone. The bounds are sent
    // as strings, since cycle counts are 64 bits wide.
    const std::string lo = std::to_string(c0 + 500), hi = std::to_string(c0 + 1500);
    j = ask_json("{\"cmd\":\"devtrace_dump\",\"id\":3,\"cyc_lo\":\"" + lo + "\",\"cyc_hi\":\"" + hi + "\"}");
    ASSERT_EQ(j["emitted"].number, 1);
    EXPECT_EQ(j["events"][0]["src"].text, "cdrom");
    // Both bounds are c0 + 500, where nothing was raised, so an empty window gives an empty list
    // and not an error.
    j = ask_json("{\"cmd\":\"devtrace_dump\",\"id\":4,\"cyc_lo\":\"" + lo + "\",\"cyc_hi\":\"" + lo + "\"}");
    EXPECT_EQ(j["emitted"].number, 0);
    j = ask_json(R"({"cmd":"devtrace_dump","id":5,"src":10})");
    EXPECT_EQ(j["events"][0]["src"].text, "pio");
    // Source 10 is the last one raised here and has a name; a number past the table gives a
    // question mark.
    EXPECT_STREQ(device_source_str(11), "?");
}

// PSX_GCP_PERIOD 0 switches sampling off.
TEST(CycleProfile, PeriodZeroRecordsNothing) {
    // The rings read here as they are before they are made or fed, which
    // happens once a process.
    test_process::in_own_process([&] {
        ::setenv("PSX_GCP_PERIOD", "0", 1);
        // Started after the variable is set, so the period is already 0 when the server and the
        // sampler come up.
        start();
        // Each turn moves time on and then runs the device service, which is where samples are
        // taken. With a period other than 0 these million cycles would leave samples behind.
        for (int i = 0; i < 10; ++i) {
            psx_cycle_count += 100000;
            psx_devices_service_to_now();
        }
        const Json j = ask_json(R"({"cmd":"gcp_ring","id":1})");
        EXPECT_EQ(j["period"].number, 0);
        EXPECT_EQ(j["total"].number, 0);
        EXPECT_EQ(j["oldest_frame"].number, 0);
        EXPECT_EQ(j["newest_cycle"].number, 0);
    });
}

// Samples from the device service; the CSV keeps [frame_lo, frame_hi]; ranking keys.
TEST(CycleProfile, SamplesCsvAndRanking) {
    ::setenv("PSX_GCP_PERIOD", "0x1000", 1);
    start();
    // Six frames of four steps, each step one period long, give about 24 samples. Frames 0 to 2
    // carry one ra and frames 3 to 5 the other, so the ranking below has two addresses to tell
    // apart.
    for (uint32_t f = 0; f < 6; ++f) {
        s_frame_count = f;
        g_cpu.gpr[31] = f < 3 ? 0x80011110u : 0x80022220u;
        for (int k = 0; k < 4; ++k) {
            psx_cycle_count += 0x1000;
            psx_devices_service_to_now();
        }
    }
    Json j = ask_json(R"({"cmd":"gcp_ring","id":1})");
    EXPECT_EQ(j["period"].number, 4096);
    // The bound is lower than 24 because the first step need not fall on a sample, depending on
    // where the cycle counter stood.
    ASSERT_GE(j["total"].number, 20);
    EXPECT_EQ(j["newest_frame"].number, 5);

    std::string raw;
    // A bare file name is written into the diagnostics folder, where the test opens it.
    j = ask_json(R"({"cmd":"gcp_ring","id":2,"frame_lo":2,"frame_hi":3,"path":"gcp.csv"})", &raw);
    ASSERT_TRUE(j["ok"].b) << raw;
    std::ifstream csv(folder() / "gcp.csv");
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "seq,cycle,frame,weight,phase,flags,block,fn,ra,native,disp");
    int rows = 0;
    while (std::getline(csv, line)) {
        ++rows;
        // Finds the third field by its commas: `a` ends seq, `b` ends cycle and `c` ends frame.
        const size_t a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
        const int frame = std::stoi(line.substr(b + 1, c - b - 1));
        EXPECT_TRUE(frame == 2 || frame == 3) << line;
    }
    // The reply counts the data lines and leaves out the header. Frames 2 and 3 have four steps
    // each, so about eight rows are expected.
    EXPECT_EQ(rows, j["rows"].number);
    EXPECT_GE(rows, 7);

    j = ask_json(R"({"cmd":"gcp_ring","id":3,"key":"ra","top":4})");
    ASSERT_EQ(j["top"].size(), 2u);
    // Only two addresses occur, so a top list of four has two entries, and together they hold the
    // complete weight.
    EXPECT_EQ(j["top"][0]["weight"].number + j["top"][1]["weight"].number, j["weight"].number);
    const std::string a0 = j["top"][0]["addr"].text, a1 = j["top"][1]["addr"].text;
    // Both frame groups are equally long and the order of near-equal weights is not fixed, so
    // either order passes.
    EXPECT_TRUE((a0 == "0x80011110" && a1 == "0x80022220") || (a0 == "0x80022220" && a1 == "0x80011110")) << a0 << a1;

    // A path that leaves the folder is refused before a file is made, and the check below looks
    // where it would have appeared.
    EXPECT_EQ(debug_client::ask(R"({"cmd":"gcp_ring","id":4,"path":"../out.csv"})"), err(4, "cannot open path"));
    EXPECT_FALSE(fs::exists(folder().parent_path() / "out.csv"));
}

// The latency ring's windows, the short ring and an unstamped swap.
TEST(Latency, WindowsAndUnstampedSwaps) {
    start();
    Json j = ask_json(R"({"cmd":"latency","id":1,"raw":1})");
    EXPECT_EQ(j["summary"]["frame_period"]["n"].number, 0) << "no frames yet";
    // A period is the time between two frame starts, so the first frame alone gives none and the
    // mean must be 0 instead of a division by zero.
    latency_ring_frame_begin();
    j = ask_json(R"({"cmd":"latency","id":2})");
    EXPECT_EQ(j["summary"]["frame_period"]["n"].number, 0) << "one frame gives no period";
    EXPECT_EQ(j["summary"]["frame_period"]["mean_us"].number, 0.0);
    // Brings the ring to 300 frames and 299 periods. Mark 1 shows up as `paced`, mark 2 as
    // `swap_begin` and mark 3 as `swap_end`; the last frame gets only mark 1.
    for (int i = 0; i < 299; ++i) {
        latency_ring_frame_begin();
        latency_ring_mark(1);
        if (i != 298) {
            latency_ring_mark(2);
            latency_ring_mark(3);
        }
    }
    j = ask_json(R"({"cmd":"latency","id":3,"window":0,"raw":1,"count":3})");
    EXPECT_EQ(j["summary"]["frames"].number, 300);
    // A window of 0 is taken as 240 frames, although the ring holds 300.
    EXPECT_EQ(j["summary"]["frame_period"]["n"].number, 240);
    EXPECT_EQ(j["summary"]["swap_block"]["n"].number, 239) << "the unstamped swap is left out";
    ASSERT_EQ(j["frames"].size(), 3u);
    // The times of a frame are given relative to its input time, so that one is 0.
    EXPECT_EQ(j["frames"][0]["input"].number, 0.0);
    // A mark that was never set reads -1, which tells it apart from one that came at time 0.
    EXPECT_EQ(j["frames"][2]["swap_begin"].number, -1.0);
    EXPECT_EQ(j["frames"][2]["swap_end"].number, -1.0);
    EXPECT_GE(j["frames"][1]["paced"].number, 0.0);
    // A window larger than the ring takes all it holds: 300 frames have 299 periods between them.
    j = ask_json(R"({"cmd":"latency","id":4,"window":10000,"raw":1,"count":10000})");
    EXPECT_EQ(j["summary"]["frame_period"]["n"].number, 299);
    // The number of raw frames is bounded by the ring but otherwise left open, so only a plausible
    // range is checked.
    EXPECT_GT(j["frames"].size(), 50u);
    EXPECT_LE(j["frames"].size(), 300u);
}

// Lockstep windows need both bounds; the idle-skip switch takes only 0 and 1.
TEST(ProfilingCommands, SwitchesOnlyTakeWholeRequests) {
    start();
    // The state is compared as text before and after a request that has `lo` but no `hi`, which
    // shows that half a window changes nothing at all.
    char before[4096], after[4096];
    ls_get_diverge_json(before, sizeof before);
    ask_json(R"({"cmd":"lockstep","id":1,"lo":5})");
    ls_get_diverge_json(after, sizeof after);
    EXPECT_STREQ(before, after);
    const Json j = ask_json(R"({"cmd":"lockstep","id":2,"lo":5,"hi":9})");
    EXPECT_EQ(j["lockstep"]["window"][0].number, 5);
    EXPECT_EQ(j["lockstep"]["window"][1].number, 9);

    // Without `enable` the command only reports, which gives the value that the invalid 2 must
    // leave in place. The last request turns the skip off, and it stays off for the tests that
    // follow.
    const double was = ask_json(R"({"cmd":"idle_skip","id":3})")["enabled"].number;
    EXPECT_EQ(ask_json(R"({"cmd":"idle_skip","id":4,"enable":2})")["enabled"].number, was);
    EXPECT_EQ(ask_json(R"({"cmd":"idle_skip","id":5,"enable":1})")["enabled"].number, 1);
    EXPECT_EQ(ask_json(R"({"cmd":"idle_skip","id":6,"enable":0})")["enabled"].number, 0);
}

// The GPU timeline's ring rules: empty, the default frame range, overwrite, freeze, cap.
TEST(GpuTimeline, RingRules) {
    // The rings read here as they are before they are made or fed, which
    // happens once a process.
    test_process::in_own_process([&] {
        // In a process of its own the ring starts empty, so the record numbers below can be exact.
        start();
        Json j = ask_json(R"({"cmd":"gpu_timeline","id":1})");
        EXPECT_EQ(j["total"].number, 0);
        EXPECT_EQ(j["frames"][0].number, 0);
        EXPECT_EQ(j["frames"][1].number, 0);
        EXPECT_EQ(j["events"].size(), 0u);
        EXPECT_FALSE(j["truncated"].b);

        // 32,769 records, 100 to a frame (frames 0..327).
        for (uint32_t n = 0; n < 32769; ++n) {
            s_frame_count = n / 100;
            // Kind 9 is named "fill" in the reply. The last record gets 12, which has no name and
            // comes back as a question mark.
            gpu_timeline_note(n == 32768 ? 12 : 9, static_cast<int32_t>(n), 0);
        }
        j = ask_json(R"({"cmd":"gpu_timeline","id":2,"from":-4,"to":0})");
        EXPECT_EQ(j["total"].number, 32769);
        EXPECT_EQ(j["frames"][0].number, 0) << "record 1 still in frame 0";
        EXPECT_EQ(j["frames"][1].number, 327);
        // Frame 0 had records 0 to 99 and lost the first. A negative `from` simply starts at the
        // oldest frame.
        ASSERT_EQ(j["events"].size(), 99u) << "record 0 was overwritten";
        EXPECT_EQ(j["events"][0][0].number, 1);
        EXPECT_EQ(j["events"][0][3].text, "fill");
        j = ask_json(R"({"cmd":"gpu_timeline","id":3})");
        // Without bounds the reply covers the last eight frames. Frames 320 to 326 have 100
        // records each and frame 327 has records 32700 to 32768, so 700 + 69 = 769.
        ASSERT_EQ(j["events"].size(), 769u) << "frames 320..327";
        EXPECT_EQ(j["events"][0][2].number, 320);
        EXPECT_EQ(j["events"][768][3].text, "?");
        j = ask_json(R"({"cmd":"gpu_timeline","id":4,"from":0,"to":400})");
        // One reply carries at most 4096 events and sets `truncated` when more matched.
        EXPECT_EQ(j["events"].size(), 4096u);
        EXPECT_TRUE(j["truncated"].b);
        EXPECT_EQ(j["events"][0][0].number, 1) << "the oldest 4096";

        gpu_timeline_set_frozen(1);
        gpu_timeline_note(1, 0, 0);
        // While frozen, a note is dropped and does not raise the total either, so record numbers
        // keep no gap for it.
        EXPECT_EQ(gpu_timeline_total(), 32769u);
        gpu_timeline_set_frozen(0);
        gpu_timeline_note(1, 1, 0);
        EXPECT_EQ(gpu_timeline_total(), 32770u);
    });
}

// Tap levels and the event ring.
TEST(AudioTrace, TapLevelsAndEvents) {
    start();
    audio_trace_init();
    // One frame per row with the levels expected for it. A sample counts as audible above 256, so
    // 256 does not and 257 does. The peak is 32 bits wide because the magnitude of -32768 does not
    // fit in 16.
    const struct {
        int16_t l, r;
        uint64_t nonzero, audible;
        int32_t peak;
    } cases[] = {
        {-32768, 0, 1, 1, 32768},
        {256, -256, 1, 0, 256},
        {257, 0, 1, 1, 257},
        {0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starts the counters again, so each row is measured alone.
        audio_trace_init();
        const int16_t frame[2] = {c.l, c.r};
        audio_trace_pcm(1, frame, 1);
        AudioTraceStats s;
        audio_trace_get_stats(&s);
        EXPECT_EQ(s.frames[1], 1u);
        EXPECT_EQ(s.nonzero[1], c.nonzero) << c.l << "," << c.r;
        EXPECT_EQ(s.audible[1], c.audible) << c.l << "," << c.r;
        EXPECT_EQ(s.peak[1], c.peak) << c.l << "," << c.r;
    }
    // Runs of frames of every length around the feeder's eight-frame steps, the
    // cases in turn with the loudest frame last, on top of a quieter earlier peak.
    for (int count = 7; count <= 41; count += 17) {
        audio_trace_init();
        // This frame is nonzero but not audible, which accounts for the extra 1 in the frame and
        // nonzero counts below and for its absence from the audible count.
        const int16_t quiet[2] = {0, 100};
        audio_trace_pcm(1, quiet, 1);
        std::vector<int16_t> frames;
        uint64_t nonzero = 0, audible = 0;
        int32_t peak = 100;
        for (int i = 0; i < count; ++i) {
            // Counts down to 0 at the last frame, so the run always ends with the -32768 case.
            // With 7 frames the rows are 2, 1, 0, 3, 2, 1, 0.
            const auto& c = cases[(count - 1 - i) % 4];
            frames.push_back(c.l);
            frames.push_back(c.r);
            nonzero += c.nonzero;
            audible += c.audible;
            peak = std::max(peak, c.peak);
        }
        audio_trace_pcm(1, frames.data(), count);
        AudioTraceStats s;
        audio_trace_get_stats(&s);
        EXPECT_EQ(s.frames[1], (uint64_t)count + 1);
        EXPECT_EQ(s.nonzero[1], nonzero + 1) << count;
        EXPECT_EQ(s.audible[1], audible) << count;
        EXPECT_EQ(s.peak[1], peak) << count;
    }
    audio_trace_init();
    Json j = ask_json(R"({"cmd":"audio_stats","id":1})");
    // Before any event both marks read 0, so an unset low mark must not show up as some large
    // starting value.
    EXPECT_EQ(j["queue_lowater"].number, 0);
    EXPECT_EQ(j["queue_hiwater"].number, 0);
    // A rate of 0 falls back to 44100, and asking for a tap that does not exist gives the same
    // value.
    audio_trace_set_tap_rate(2, 0);
    EXPECT_EQ(audio_trace_tap_rate(2), 44100u);
    EXPECT_EQ(audio_trace_tap_rate(7), 44100u);

    // Kind 2 is RENDER, with a queue level from 100 to 106 as its second value. Only the last
    // event has kind 11, which has no name.
    for (uint32_t i = 0; i < 600000; ++i) audio_trace_event(i == 599999 ? 11 : 2, i, 100 + (i % 7));
    j = ask_json(R"({"cmd":"audio_events","id":2,"count":8192})");
    EXPECT_EQ(j["total"].number, 600000);
    ASSERT_EQ(j["events"].size(), 8192u);
    // The newest 8192 of 600000 are listed, oldest first: 600000 - 8192 = 591808.
    EXPECT_EQ(j["events"][0]["seq"].number, 591808);
    EXPECT_EQ(j["events"][8191]["seq"].number, 599999);
    EXPECT_EQ(j["events"][8191]["kind"].text, "?");
    EXPECT_EQ(j["events"][8190]["kind"].text, "RENDER");
    EXPECT_EQ(j["events"][8190]["a"].text, "0x927BE");
    // A negative count is raised to 1, so the reply still has one event.
    EXPECT_EQ(ask_json(R"({"cmd":"audio_events","id":3,"count":-5})")["events"].size(), 1u);
    j = ask_json(R"({"cmd":"audio_stats","id":4})");
    // Only the RENDER events count as pump calls, which leaves out the last one. The two marks are
    // the lowest and highest level seen in them.
    EXPECT_EQ(j["pump_calls"].number, 599999);
    EXPECT_EQ(j["queue_hiwater"].number, 106);
    EXPECT_EQ(j["queue_lowater"].number, 100);

    // audio_wav refuses a non-bare path first and keeps its failure form; no file appears.
    for (const char* path : {"../a.wav", "a.wav"}) {
        EXPECT_EQ(debug_client::ask(std::string("{\"cmd\":\"audio_wav\",\"id\":5,\"path\":\"") + path + "\"}"),
                  "{\"id\":5,\"ok\":false,\"err\":\"dump failed (bad tap/path or empty ring)\"}\n");
    }
    EXPECT_FALSE(fs::exists(folder() / "a.wav"));
    EXPECT_FALSE(fs::exists(folder().parent_path() / "a.wav"));
}

// The card watches through the protocol's notes and real guest RAM stores.
TEST(CardWatches, ReadSummaryAndDataWrites) {
    start();
    uint8_t data[128];
    for (int i = 0; i < 128; ++i) data[i] = static_cast<uint8_t>(i * 3);
    // The summary keeps the first 32 reads and drops the rest instead of overwriting, so the last
    // entry is number 31 and not 39.
    for (uint32_t i = 0; i < 40; ++i) card_read_summary_record(0, 0x52, i, 0x5A, 128, data);
    Json j = ask_json(R"({"cmd":"card_read_summary","id":1})");
    EXPECT_EQ(j["count"].number, 32);
    ASSERT_EQ(j["entries"].size(), 32u);
    EXPECT_EQ(j["entries"][0]["seq"].number, 0);
    EXPECT_EQ(j["entries"][31]["seq"].number, 31);
    EXPECT_EQ(j["entries"][31]["sector"].number, 31);
    EXPECT_EQ(j["entries"][0]["cmd"].text, "0x52");
    // The first 16 data bytes, each three more than the one before: 15 * 3 = 45 = 0x2D.
    EXPECT_EQ(j["entries"][0]["data_peek"].text, "000306090C0F1215181B1E2124272A2D");
    ask_json(R"({"cmd":"card_read_summary_reset","id":2})");
    EXPECT_EQ(ask_json(R"({"cmd":"card_read_summary","id":3})")["count"].number, 0);

    // A card byte 0x5A read, then stores: only the first whose low byte matches is logged.
    card_data_writes_arm(0x5A, 11, 7, 1);
    // The first store has a low byte of 0 and leaves the watch armed. The second matches and
    // disarms it, so the third is not logged although it matches too.
    psx_write_word(0x80050000u, 0);
    psx_write_word(0x80050004u, 0x1234565Au);
    psx_write_word(0x80050008u, 0x5Au);
    j = ask_json(R"({"cmd":"card_data_writes","id":4,"count":0})");
    EXPECT_EQ(j["total_seq"].number, 1);
    ASSERT_EQ(j["entries"].size(), 1u);
    EXPECT_EQ(j["entries"][0]["addr"].text, "0x00050004");
    EXPECT_EQ(j["entries"][0]["value"].text, "0x1234565A");
    EXPECT_EQ(j["entries"][0]["width"].number, 4);
    EXPECT_EQ(j["entries"][0]["mc_state"].number, 11);
    EXPECT_EQ(j["entries"][0]["slot"].number, 1);

    // 5000 logged writes: 4096 held, listed from seq 904 until the buffer bound.
    for (int i = 0; i < 4999; ++i) {
        card_data_writes_arm(0x33, 10, 0, 0);
        psx_write_byte(0x80050100u, 0x33);
    }
    j = ask_json(R"({"cmd":"card_data_writes","id":5,"count":4096})");
    EXPECT_EQ(j["total_seq"].number, 5000);
    EXPECT_EQ(j["avail"].number, 4096);
    EXPECT_EQ(j["entries"][0]["seq"].number, 904);
    // The reply buffer fills before all 4096 entries fit, so the list stops early but still parses
    // as complete JSON.
    EXPECT_LT(j["entries"].size(), 4096u);
    ask_json(R"({"cmd":"card_data_writes_reset","id":6})");
    EXPECT_EQ(ask_json(R"({"cmd":"card_data_writes","id":7})")["avail"].number, 0);
}

// Card image bytes through the memory cards.
TEST(CardWatches, CardBufferDump) {
    start();
    // The card images go into the test's own folder, and the dumps below need the card in slot 0
    // to be present.
    memcard_init((folder() / "cards").c_str());
    ASSERT_TRUE(memcard_is_present(0));
    std::string raw;
    Json j = ask_json(R"({"cmd":"card_buffer_dump","id":1,"len":2})", &raw);
    // Without an offset the dump starts at byte 0, where the image has the letters MC. This
    // command writes its hex in small letters, `mc_status` in capitals.
    EXPECT_EQ(j["hex"].text, "4d43") << raw;
    j = ask_json(R"({"cmd":"card_buffer_dump","id":2,"offset":131000,"len":500})");
    // An image has 131072 bytes, so 72 are left from offset 131000 and the requested 500 are cut
    // to that. Each byte gives two hex digits.
    EXPECT_EQ(j["len"].number, 72);
    EXPECT_EQ(j["hex"].text.size(), 144u);
    // The first offset past the image is a failed read and not an empty dump.
    EXPECT_EQ(debug_client::ask(R"({"cmd":"card_buffer_dump","id":3,"offset":131072})"),
              err(3, "slot empty or read failed"));
    j = ask_json(R"({"cmd":"mc_status","id":4})");
    EXPECT_EQ(j["slot0"]["magic"].text, "MC");
    EXPECT_EQ(j["slot0"]["magic_hex"].text, "4D43");
}

// Watchpoints, write-trace ranges, read-trace ranges, probes and the capture frame.
TEST(WatchCommands, SlotsRangesAndProbes) {
    start();
    // Slots are handed out from the lowest free one, so eight addresses fill slots 0 to 7 in
    // order.
    for (int i = 0; i < 8; ++i) {
        const Json j = ask_json("{\"cmd\":\"watch\",\"id\":1,\"addr\":\"8001000" + std::to_string(i) + "\"}");
        EXPECT_EQ(j["slot"].number, i);
    }
    EXPECT_EQ(debug_client::ask(R"({"cmd":"watch","id":2,"addr":"80020000"})"),
              err(2, "all watchpoint slots full (max 8)"));
    ask_json(R"({"cmd":"unwatch","id":3,"addr":"80010003"})");
    // The address removed was in slot 3, which is now the lowest free slot.
    EXPECT_EQ(ask_json(R"({"cmd":"watch","id":4,"addr":"80020000"})")["slot"].number, 3);

    // 22 default ranges: 42 more fit, the 65th is refused with the real limit.
    Json j = ask_json(R"({"cmd":"wtrace_arm","id":5,"lo":"80012340","hi":"80012350"})");
    EXPECT_EQ(j["slot"].number, 22);
    // Ranges are kept as physical addresses, so the segment bits of 0x80012340 are gone.
    EXPECT_EQ(j["lo"].text, "0x00012340");
    // Adds 41 ranges to the 23 present and so reaches the limit of 64.
    for (int i = 23; i < 64; ++i) ask_json(R"({"cmd":"wtrace_add","id":6,"lo":"1000","hi":"1004"})");
    EXPECT_EQ(debug_client::ask(R"({"cmd":"wtrace_arm","id":7,"lo":"1000","hi":"1004"})"),
              err(7, "max ranges reached (64)"));
    j = ask_json(R"({"cmd":"wtrace_ranges","id":8})");
    EXPECT_EQ(j["count"].number, 64);
    EXPECT_EQ(j["ranges"].size(), 64u) << "all 64 ranges are listed";
    ask_json(R"({"cmd":"wtrace_del","id":9,"slot":0})");
    j = ask_json(R"({"cmd":"wtrace_ranges","id":10})");
    EXPECT_EQ(j["ranges"][0]["lo"].text, "0x00079DF0") << "the second default moved down";
    // After the deletion 63 ranges remain, in slots 0 to 62, so slot 63 no longer exists.
    EXPECT_EQ(debug_client::ask(R"({"cmd":"wtrace_disarm","id":11,"slot":63})"), err(11, "invalid slot"));
    // Replaces the whole list by one range. Equal bounds make an empty range, which is not kept,
    // so the count drops to 0.
    j = ask_json(R"({"cmd":"wtrace_range","id":12,"lo":"1000","hi":"1000"})");
    EXPECT_EQ(ask_json(R"({"cmd":"wtrace_stats","id":13})")["ranges"].number, 0);
    ask_json(R"({"cmd":"wtrace_disarm_all","id":14})");
    j = ask_json(R"({"cmd":"wtrace_ranges","id":15})");
    EXPECT_EQ(j["count"].number, 0);
    EXPECT_EQ(j["ranges"].size(), 0u);

    // Six ranges on top of the two defaults fill the eight places, and the next request is
    // refused.
    for (int i = 0; i < 6; ++i) ask_json(R"({"cmd":"rtrace_arm","id":16,"lo":"1F801810","hi":"1F801814"})");
    EXPECT_EQ(debug_client::ask(R"({"cmd":"rtrace_arm","id":17,"lo":"1F801810","hi":"1F801814"})"),
              err(17, "max ranges reached"));
    j = ask_json(R"({"cmd":"rtrace_ranges","id":18})");
    EXPECT_EQ(j["ranges"].size(), 8u);
    EXPECT_EQ(j["ranges"][0]["lo"].text, "0x1F801800");

    j = ask_json(R"({"cmd":"cyc_watch","id":19,"pc":"80012000","end":"80012100"})");
    EXPECT_EQ(j["end_phys"].text, "0x00012100");
    // Giving `end` makes it a region watch, and without `n` it stops after 16 hits.
    EXPECT_EQ(j["region"].number, 1);
    EXPECT_EQ(j["max_hits"].number, 16);
    j = ask_json(R"({"cmd":"cyc_watch_dump","id":20})");
    EXPECT_EQ(j["armed"].number, 1);
    EXPECT_EQ(j["anchor"].text, "0x80012000");

    j = ask_json(R"({"cmd":"pc_probe_arm","id":21,"pcs":"0x80012340,0x12340 0xA0012340 0 0x80012344"})");
    // The first three addresses are one physical address in different segments and count once, and
    // the 0 is skipped. That leaves 0x12340 and 0x12344. Commas and spaces both separate the list.
    EXPECT_EQ(j["n_pcs"].number, 2);
    EXPECT_EQ(j["sample_max"].number, 32);
    EXPECT_EQ(debug_client::ask(R"({"cmd":"pc_probe_arm","id":22})"),
              err(22, "pc_probe_arm needs pcs=... and/or kq_intro=1..5"));
    j = ask_json(R"({"cmd":"pc_probe_dump","id":23})");
    EXPECT_EQ(j["armed"].number, 0);
    EXPECT_EQ(j["slots"].size(), 0u);
    j = ask_json(R"({"cmd":"pc_probe_arm","id":24,"kq_intro":3,"n":100})");
    // `kq_intro` selects a built-in list of eight addresses in place of `pcs`, and a sample count
    // of 100 is held to 64.
    EXPECT_EQ(j["n_pcs"].number, 8);
    EXPECT_EQ(j["sample_max"].number, 64);

    s_frame_count = 1234;
    // Frame 0 means no freeze, a frame already reached freezes at once, and a negative number
    // stands for the current frame, here 1234.
    EXPECT_EQ(ask_json(R"({"cmd":"capture_freeze","id":25,"frame":0})")["frozen"].number, 0);
    EXPECT_EQ(ask_json(R"({"cmd":"capture_freeze","id":26,"frame":1234})")["frozen"].number, 1);
    EXPECT_EQ(ask_json(R"({"cmd":"capture_freeze","id":27,"frame":-1})")["freeze_frame"].number, 1234);
}

// The watched word's store ring through real word stores; the bounded core rings.
TEST(CoreRings, WatchedWordAndBounds) {
    start();
    const Json empty = ask_json(R"({"cmd":"d44_ring","id":1})");
    // Compared with the live counter and not with 0, because earlier tests in this process may
    // have stored to the watched word.
    EXPECT_EQ(empty["total"].number, static_cast<double>(g_d44_seq));
    const uint64_t before = g_d44_seq;
    // Forty stores into a ring of 32 push out the first eight, so the oldest entry listed is
    // `before` + 8.
    for (uint32_t i = 0; i < 40; ++i) {
        g_debug_last_store_pc = 0x80030000u + i;
        psx_write_word(0x80079D44u, 100 + i);
    }
    const Json j = ask_json(R"({"cmd":"d44_ring","id":2})");
    EXPECT_EQ(j["total"].number, static_cast<double>(before + 40));
    ASSERT_EQ(j["entries"].size(), 32u);
    // The last store wrote 100 + 39 = 139 = 0x8B over 138 = 0x8A.
    EXPECT_EQ(j["entries"][31]["new"].text, "0x0000008B");
    EXPECT_EQ(j["entries"][31]["old"].text, "0x0000008A");
    EXPECT_EQ(j["entries"][0]["seq"].number, static_cast<double>(before + 8));
    EXPECT_EQ(j["entries"][31]["store_pc"].text, "0x80030027");
    // Only the upper limits are checked here, since how full these two rings are depends on what
    // ran before.
    EXPECT_LE(ask_json(R"({"cmd":"sp_ring","id":3,"count":10000})")["entries"].size(), 512u);
    EXPECT_LE(ask_json(R"({"cmd":"disp_ring","id":4,"count":10000})")["entries"].size(), 128u);
}

// A GPU linked-list DMA walk and an SPU DMA block, started by guest stores to the DMA
// registers, note the GPU timeline and the audio trace.
TEST(GpuTimeline, LinkedListWalkAndSpuBlockNotes) {
    start();
    // The DMA and GPU state is set up before guest stores reach their registers. The audio trace
    // is emptied too, so the DMA event found at the end comes from this test.
    dma_init();
    gpu_init();
    audio_trace_init();
    // Two nodes: one GP0 word, then two, the last ending the list.
    put_word(0x1000, 0x01001100u);
    put_word(0x1004, 0xE1000000u);
    put_word(0x1100, 0x02FFFFFFu);
    put_word(0x1104, 0xE3000000u);
    put_word(0x1108, 0xE4000000u);
    // The enable bits are bit 11 for channel 2 and bit 19 for channel 4: 0x800 + 0x80000 =
    // 0x80800.
    psx_write_word(0x1F8010F0u, 0x00080800u);  // DPCR: channels 2 and 4 on
    psx_write_word(0x1F8010A0u, 0x00001000u);
    psx_write_word(0x1F8010A4u, 0);
    // Written last, because this store starts the transfer with the address set above. Bit 24 is
    // start, the 2 in bits 9 and 10 selects the linked list, and bit 0 gives the direction.
    psx_write_word(0x1F8010A8u, 0x01000401u);  // linked list, from RAM, start
    // The walk takes guest time, so the loop moves the clock and runs the devices until it ends.
    // The limit of 200 turns makes a walk that never ends fail the test instead of hanging it.
    for (int i = 0; i < 200 && dma_gpu_linked_list_active(); ++i) {
        psx_cycle_count += 1000;
        psx_devices_service_to_now();
    }
    ASSERT_FALSE(dma_gpu_linked_list_active());
    const Json tl = ask_json(R"({"cmd":"gpu_timeline","id":1})");
    // The pointers refer into `tl`, which lives to the end of the test. Only the start and end
    // notes are picked, as the walk may leave other events between them.
    std::vector<const Json*> walk;
    for (size_t i = 0; i < tl["events"].size(); ++i) {
        const std::string k = tl["events"][i][3].text;
        if (k == "ll_start" || k == "ll_end") walk.push_back(&tl["events"][i]);
    }
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ((*walk[0])[3].text, "ll_start");
    EXPECT_EQ((*walk[0])[4].number, 0x1000);
    EXPECT_EQ((*walk[1])[3].text, "ll_end");
    EXPECT_EQ((*walk[1])[4].number, 2) << "nodes";
    // One word in the first node and two in the second; the headers are not counted.
    EXPECT_EQ((*walk[1])[5].number, 3) << "GP0 words";

    psx_write_word(0x1F8010C0u, 0x80002000u);
    // The upper half is the number of blocks and the lower half the words in each, so 1 and 0x10.
    psx_write_word(0x1F8010C4u, 0x00010010u);  // one block of 16 words
    psx_write_word(0x1F8010C8u, 0x01000201u);  // from RAM, blocks, start
    // Asked without moving the clock, so the note has to come from the start of the block itself.
    const Json ev = ask_json(R"({"cmd":"audio_events","id":2,"count":8})");
    bool found = false;
    for (size_t i = 0; i < ev["events"].size(); ++i)
        if (ev["events"][i]["kind"].text == "DMA") {
            found = true;
            EXPECT_EQ(ev["events"][i]["a"].text, "0x10");
            // The event gives the physical address, so 0x80002000 is reported as 0x2000.
            EXPECT_EQ(ev["events"][i]["b"].text, "0x2000");
        }
    EXPECT_TRUE(found) << ev["events"].size();
}
