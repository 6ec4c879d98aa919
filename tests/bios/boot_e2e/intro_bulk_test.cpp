// The BIOS intro without a disc, headless, through the program's start-up
// routine in a child process: the vertical-blank wait's turns run in bulk
// leave the machine at every vertical blank as running them one at a time
// leaves it (CPU, clocks, counters, RAM, the devices, the picture, and the
// counts, records and cycle samples that readers see); and cycle-by-cycle
// stepping leaves the machine as stepping by deadline does, on the intro and
// with the demo disc.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/interrupt_points.h"
#include "debug/commands/rings.h"
#include "gpu/gpu_state.h"
#include "host/savestate/savestate.h"
#include "host/startup/startup.h"
#include "host/startup/startup_test_util.h"
#include "mods/plugins/plugin_context.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/poll_loop.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mmio.h"
#include "trace/hooks.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kFrames = 600;
unsigned g_frames = 0, g_limit = 0;
std::ostringstream g_log;

// FNV-1a over the recent-dispatch ring's fields (a record's padding bytes are
// whatever the compiler left there, so they are not read).
u32 ring_digest() {
    u32 h = 2166136261u;
    for (const PsxDispTail& r : g_disp_tail) {
        const u32 f[] = {(u32)r.cycle, (u32)(r.cycle >> 32), r.target, r.r31, r.r29};
        for (u32 v : f) h = (h ^ v) * 16777619u;
    }
    return h;
}

// FNV-1a over the cycle sampler's records since the last vertical blank.
u32 samples_digest() {
    static uint64_t seen = 0;
    u32 h = 2166136261u;
    const uint64_t total = guest_cycle_profile_total();
    for (; seen < total; ++seen) {
        GcpRecord r{};
        if (!guest_cycle_profile_get(seen, &r)) continue;
        const uint64_t f[] = {r.cycle, r.frame, r.block, r.fn, r.ra, r.native, r.disp, r.weight, r.phase, r.flags};
        for (uint64_t v : f) h = (h ^ (u32)(v ^ (v >> 32))) * 16777619u;
    }
    return h;
}

void note_machine() {
    char line[512];
    std::snprintf(line, sizeof line,
                  "machine %08X %08X %08X %08X %08X %llu %llu %u %llu %llu %llu %llu %08X %llu %llu %u %llu %08X\n",
                  netplay_core_digest(debug_cpu_ptr), netplay_cdrom_digest(), netplay_spu_digest(),
                  netplay_dma_digest(), netplay_av_digest(), (unsigned long long)psx_get_cycle_count(),
                  (unsigned long long)psx_irq_quick_fast_checks(), psx_irq_quick_maintenance(),
                  (unsigned long long)g_guest_store_count, (unsigned long long)g_mmio_access_count,
                  (unsigned long long)g_dispatch_static_hits, (unsigned long long)g_disp_tail_seq, ring_digest(),
                  (unsigned long long)psx_devices_synced_cycle(), (unsigned long long)psx_next_service_cycle,
                  gpustat_poll_count, (unsigned long long)guest_cycle_profile_total(), samples_digest());
    g_log << line;
    NetplayCoreDigest d;
    netplay_core_digest_parts(debug_cpu_ptr, &d);
    std::snprintf(line, sizeof line, "core_parts %08X %08X %08X %08X %08X\n", d.cpu, d.clk, d.tim, d.ram, d.dirty);
    g_log << line;
    test_interrupts::note_taken(g_log);
}

// The intro without a disc, or with the demo disc (its program booted by the
// BIOS after the intro).
[[noreturn]] void run_intro(const fs::path& folder, int bulk, bool conservative = false, bool demo = false) {
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    if (conservative) setenv("PSX_EVENT_STEP_CONSERVATIVE", "1", 1);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    g_psx_poll_loop_bulk = bulk;
    g_limit = kFrames;
    std::vector<std::string> args = {"zendrel", "--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--memcard-dir",
                                     (folder / "cards").string()};
    if (demo)
        for (const char* a : {"--game", ZENDREL_DEMO_DIR "/game.toml", "--disc", ZENDREL_DEMO_DIR "/zendrel-demo.iso"})
            args.push_back(a);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = SDL_main((int)args.size(), argv.data());
    g_log << "frames " << g_frames << "\nbulk_turns " << g_psx_poll_loop_bulk_turns << "\n";
    std::ofstream("intro.txt") << g_log.str();
    std::_Exit(rc);
}

std::vector<std::string> lines_of(const std::string& text, const std::string& key) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(key + " ", 0) == 0) out.push_back(l.substr(key.size() + 1));
    return out;
}

TEST(IntroEndToEnd, TheVsyncWaitsTurnsInBulkLeaveTheMachineAsOneAtATime) {
    std::string logs[2];
    for (int bulk = 0; bulk < 2; ++bulk) {
        const fs::path folder = startup_test::work_folder(bulk ? "intro_turns_bulk" : "intro_turns_single");
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(run_intro(folder, bulk), ::testing::ExitedWithCode(0), "");
        logs[bulk] = startup_test::read_text(folder / "intro.txt");
        ASSERT_EQ(lines_of(logs[bulk], "frames"), std::vector<std::string>{std::to_string(kFrames)}) << logs[bulk];
    }
    EXPECT_EQ(lines_of(logs[0], "bulk_turns"), std::vector<std::string>{"0"}) << "one at a time: no turn in bulk";
    const std::vector<std::string> turns = lines_of(logs[1], "bulk_turns");
    ASSERT_EQ(turns.size(), 1u);
    // A second of the wait is about 190,000 turns; most of them in bulk.
    EXPECT_GT(std::stoll(turns[0]), 1000000) << "most of the waiting in bulk";
    const std::vector<std::string> a = lines_of(logs[0], "machine"), b = lines_of(logs[1], "machine");
    ASSERT_EQ(a.size(), kFrames);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "vertical blank " << i;
}

// Cycle-by-cycle stepping (the devices stepped at every charge, as a lockstep
// replay and the guest cycle scale also step them) against stepping by
// deadline: at every blank the same guest clock, RAM's dirty map, clocks,
// timers, CD-ROM, SPU, DMA and picture. Registers and RAM are left out: the
// blank's callback runs at a charge, which stepping by deadline takes at a
// block's end and cycle-by-cycle stepping where the block's time is charged,
// so the host can see a block's registers and stores at another point of it
// at the same guest cycle (seen here as one blank whose RAM differs, the
// next ones alike again). `name`: the runs' folders; `demo`: with the demo disc.
void expect_cycle_by_cycle_stepping_alike(const std::string& name, bool demo) {
    std::string logs[2];
    for (int conservative = 0; conservative < 2; ++conservative) {
        const fs::path folder = startup_test::work_folder(name + (conservative ? "_step_cycles" : "_step_deadline"));
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(run_intro(folder, 1, conservative, demo), ::testing::ExitedWithCode(0), "");
        logs[conservative] = startup_test::read_text(folder / "intro.txt");
        // The demo's program ran to its verdict within the blanks.
        if (demo) {
            const std::string err = startup_test::read_text(folder / "stderr.txt");
            EXPECT_NE(err.find("tty: TEST.EXE verdict: PASS\n"), std::string::npos) << err;
        }
        ASSERT_EQ(lines_of(logs[conservative], "frames"), std::vector<std::string>{std::to_string(kFrames)});
    }
    auto machine = [](const std::string& log) {
        std::vector<std::string> out;
        const std::vector<std::string> devices = lines_of(log, "machine"), parts = lines_of(log, "core_parts");
        for (size_t i = 0; i < devices.size() && i < parts.size(); ++i) {
            std::istringstream m(devices[i]), p(parts[i]);
            std::string f[6], cpu, core[4];
            for (std::string& v : f) m >> v;  // f[0], the whole core's digest, holds the registers
            p >> cpu >> core[0] >> core[1] >> core[2] >> core[3];  // core[2], RAM, is left out
            out.push_back(f[1] + " " + f[2] + " " + f[3] + " " + f[4] + " " + f[5] + " " + core[0] + " " + core[1] +
                          " " + core[3]);
        }
        return out;
    };
    const std::vector<std::string> a = machine(logs[0]), b = machine(logs[1]);
    ASSERT_EQ(a.size(), kFrames);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "blank " << i << " (CD-ROM, SPU, DMA, picture, clock; clocks, timers, dirty)";
    // Every interrupt taken at the same guest cycle with the same registers
    // (the demo's program takes the vertical blank's and others; the intro's
    // shell polls and takes none).
    const std::vector<std::string> ia = lines_of(logs[0], "irq"), ib = lines_of(logs[1], "irq");
    EXPECT_TRUE(lines_of(logs[0], "irq_records_lost").empty() && lines_of(logs[1], "irq_records_lost").empty());
    if (demo) {
        ASSERT_GT(ia.size(), (size_t)kFrames);
    }
    for (size_t i = 0; i < std::min(ia.size(), ib.size()); ++i)
        ASSERT_EQ(ia[i], ib[i]) << "interrupt " << i << " (cycle, ra, v0, v1, I_STAT, game word)";
    EXPECT_EQ(ia.size(), ib.size());
}

TEST(IntroEndToEnd, CycleByCycleSteppingLeavesTheMachineAsSteppingByDeadline) {
    expect_cycle_by_cycle_stepping_alike("intro", false);
}

// The demo disc read and its program run (the CD-ROM's and the DMA's events
// among the devices').
TEST(DemoEndToEnd, CycleByCycleSteppingLeavesTheMachineAsSteppingByDeadline) {
    expect_cycle_by_cycle_stepping_alike("demo", true);
}

}  // namespace

// The mod runtime's vertical-blank entry, taken by this test: its own work
// first, then the machine's line, and the run ends at the frame limit.
void mod_runtime_on_vblank() {
    QuillomarV4::run_vblank_plugins();
    if (g_limit == 0) return;
    note_machine();
    if (++g_frames < g_limit) return;
    g_limit = 0;
    psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
}
