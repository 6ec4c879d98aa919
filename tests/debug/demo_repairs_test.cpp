// The diagnostics the guest core feeds, on the demo disc run through the program's
// start-up routine in a child process with the debug server on: once the demo's
// verdict is written a fatal halt stops the emulation (the server stays live), and a
// client thread reads the interrupt statistics, the interrupt-context ring and the
// event ring of that one frozen machine, then ends the run with quit. The halt's
// crash report and fatal freeze dump are read back from the diagnostics folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bios/boot_e2e/demo_run.h"
#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "json_value.h"
#include "demo_client.h"
#include "platform/socket.h"

using namespace demo_test;

namespace {

constexpr const char* kReason = "demo verdict written: halted for the diagnostics";

bool g_on = false;
int g_port = 0;

std::string request(const std::string& line) { return demo_client::request(g_port, line); }
using demo_client::save;

// Bounded: a run that does not end through quit in time ends here with 97.
void client() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    demo_client::wait_for_verdict(g_port);
    // The halt is taken by the emulation thread at its next polling point; the
    // thread that asks for it waits for ever.
    std::thread([] { psx_fatal_halt(kReason); }).detach();
    // The halt's report is written whole, and a heartbeat tick has seen the halt.
    const fs::path report = fs::path(diagnostics_folder()) / "psx_last_run_report.json";
    const fs::path heartbeat = fs::path(diagnostics_folder()) / "psx_freeze_heartbeat.json";
    for (;;) {
        const std::string r = fs::exists(report) ? read_text(report) : "";
        const std::string h = fs::exists(heartbeat) ? read_text(heartbeat) : "";
        if (r.find(kReason) != std::string::npos && r.find("\"dirty_block_tail\"") != std::string::npos &&
            h.find(kReason) != std::string::npos)
            break;
        if (std::chrono::steady_clock::now() > deadline) std::_Exit(98);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    save("stats.txt", request(R"J({"cmd":"irq_exc_stats","id":2})J"));
    save("irqctx.txt", request(R"J({"cmd":"irqctx_ring","id":3,"count":4096})J"));
    save("events.txt", request(R"J({"cmd":"event_ring_dump","id":4,"path":"events.json"})J"));
    save("quit.txt", request(R"J({"cmd":"quit","id":5})J"));
    std::this_thread::sleep_for(std::chrono::seconds(30));
    std::_Exit(96);
}

debug_test::Json parse_text(const std::string& text, const std::string& what) {
    debug_test::Json j;
    std::string error;
    EXPECT_TRUE(debug_test::parse_json(text, &j, &error)) << what << ": " << error;
    return j;
}
debug_test::Json parse(const fs::path& file) { return parse_text(read_text(file), file.string()); }

}  // namespace

// The start-up's crash handlers, reached through the linker's wrap: installed as the
// program does, then the server starts on an ephemeral port before the guest runs.
extern "C" void __real__Z32psx_crash_trace_install_handlersv();
extern "C" void __wrap__Z32psx_crash_trace_install_handlersv() {
    __real__Z32psx_crash_trace_install_handlersv();
    if (!g_on) return;
    if (!diagnostics_set_folder((fs::current_path() / "diagnostics").c_str())) std::_Exit(91);
    if (!debug_server_init(0)) std::_Exit(92);
    debug_server_get_status(nullptr, &g_port, nullptr);
    std::thread(client).detach();
}

TEST(DemoRepairs, InterruptRingStatisticsAndReportCountsAfterThePass) {
    const fs::path folder = work_folder("demo_repairs");
    const fs::path demo = ZENDREL_DEMO_DIR;
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            g_on = true;
            run_demo(folder,
                     {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (demo / "game.toml").string(), "--disc",
                      (demo / "zendrel-demo.iso").string(), "--memcard-dir", (folder / "cards").string()},
                     0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(read_text(folder / "quit.txt"), "{\"id\":5,\"ok\":true}\n");

    // The statistics count every delivery; the event ring, which has not wrapped,
    // notes each one as IRQ_DELIVER: the same number over the same run.
    const debug_test::Json stats = parse(folder / "stats.txt");
    const double deliveries = stats["deliveries"].number;
    EXPECT_GT(deliveries, 30);
    EXPECT_GT(stats["src"]["vblank"]["n"].number, 30);
    EXPECT_GT(stats["src"]["vblank"]["cyc"].number, 0);
    EXPECT_GT(stats["exits"].number, 0);
    EXPECT_LE(stats["exits"].number, deliveries);
    EXPECT_GT(stats["exc_cycles"].number, 0);
    const debug_test::Json dumped = parse(folder / "events.txt");
    const debug_test::Json events = parse(folder / "diagnostics" / "events.json");
    ASSERT_EQ(events.size(), (size_t)dumped["entries"].number);
    ASSERT_LT(events.size(), 65536u) << "the event ring wrapped";
    size_t delivered = 0;
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i]["kind"].text == "IRQ_DELIVER") ++delivered;
    EXPECT_EQ((double)delivered, deliveries);

    // The interrupt-context ring: VBlank deliveries at rising cycles, each handler
    // leaving after it was entered.
    const debug_test::Json ring = parse(folder / "irqctx.txt");
    EXPECT_EQ(ring["total"].number, deliveries);
    const debug_test::Json& entries = ring["entries"];
    ASSERT_GT(entries.size(), 30u);
    EXPECT_EQ(ring["emitted"].number, (double)entries.size());
    size_t vblanks = 0;
    double last_cycle = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const debug_test::Json& e = entries[i];
        EXPECT_GT(e["cycle"].number, last_cycle) << i;
        last_cycle = e["cycle"].number;
        if (i) {
            EXPECT_EQ(e["seq"].number, entries[i - 1]["seq"].number + 1) << i;
        }
        if (e["vblank"].number == 1) ++vblanks;
        if (e["exit_cycle"].number != 0) {
            EXPECT_GE(e["exit_cycle"].number, e["cycle"].number) << i;
        }
    }
    EXPECT_GT(vblanks, 30u);

    // The halt's report: the recently entered functions; the heartbeat file written
    // after the halt: the VBlank and interrupt counts of the frozen machine.
    const debug_test::Json report = parse(folder / "diagnostics" / "psx_last_run_report.json");
    EXPECT_EQ(report["reason"].text, kReason);
    EXPECT_GT(report["recent_fn"]["total"].number, 64);
    ASSERT_EQ(report["recent_fn"]["count"].number, 64);
    ASSERT_EQ(report["recent_fn"]["addrs"].size(), 64u);
    EXPECT_NE(report["recent_fn"]["addrs"][63].text, "0x00000000");
    const debug_test::Json hb = parse(folder / "diagnostics" / "psx_freeze_heartbeat.json");
    EXPECT_EQ(hb["fatal"].text, kReason);
    EXPECT_GT(hb["vblank_raise_count"].number, 30);
    EXPECT_GT(hb["vblank_deliver_count"].number, 30);
    EXPECT_LE(hb["vblank_deliver_count"].number, hb["vblank_raise_count"].number);
    EXPECT_EQ(hb["vblank_deliver_count"].number, stats["src"]["vblank"]["n"].number);
    EXPECT_EQ(hb["irq_deliver_count"].number, deliveries);
}
