// The post-load probe on the whole road: the start-up routine main calls, a
// test BIOS backend whose ROM carries the savestate tests' guest program (it
// draws a rectangle every frame), an ISO made with xorriso. A VBlank hook of
// this test saves slot 2 and loads it later; the load's own notice arms the
// probe and requests the dynamic-resolution hold, which the hook reads at the
// first VBlank after the load (the guest's frame counter went back). Each run
// is a child process with its own folder.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "../startup/rom_program.h"
#include "../startup/startup_test_util.h"
#include "host/present/dynres.h"
#include "host/diagnostics/post_load_probe.h"
#include "host/savestate/savestate.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/memory/memory.h"

using namespace startup_test;

namespace {

struct Hook {
    int vblanks = 0;
    bool save_asked = false, saved = false, load_asked = false, load_seen = false;
    u32 last_frame = 0;
    std::string dir;
    double hold_requested = -1;
} g_hook;

u32* result_block() { return reinterpret_cast<u32*>(g_psx_ram + kResultBlock); }
}  // namespace

// The mod runtime's VBlank entry, taken by this test to drive the run.
void mod_runtime_on_vblank() {
    u32* r = result_block();
    if (++g_hook.vblanks == 1) {
        r[5] = 400;  // frames the guest draws
        fntrace_restore_game_started(1);
        savestate_set_disc_scope(2);
        savestate_configure(g_hook.dir, memory_get_bios_checksum(), 0x80010000u, "openbios", 0);
    }
    const u32 frame = r[1];
    if (g_hook.load_asked && !g_hook.load_seen && frame < g_hook.last_frame) {
        g_hook.load_seen = true;
        g_hook.hold_requested = g_dynres.post_load_hold_s;  // headless: no driver consumes it
    }
    g_hook.last_frame = frame;
    if (!g_hook.save_asked && frame >= 10) g_hook.save_asked = savestate_request_save(2) != 0;
    else if (g_hook.save_asked && !g_hook.saved && savestate_last_save_pc()) g_hook.saved = true;
    else if (g_hook.saved && !g_hook.load_asked && frame >= 30) g_hook.load_asked = savestate_request_load(2) != 0;
}

namespace {

void after_run() { std::fprintf(stderr, "hold requested %.1f\n", g_hook.hold_requested); }

[[noreturn]] void run_child(const fs::path& folder, const fs::path& rom, const fs::path& iso, const char* probe) {
    g_hook = Hook{};
    g_hook.dir = (folder / "states").string();
    std::vector<std::pair<const char*, const char*>> env;
    if (probe) env.push_back({"PSX_POST_LOAD_PROBE", probe});
    run_startup(folder,
                {"--headless", "--bios", rom.string(), "--disc", iso.string(), "--memcard-dir",
                 (folder / "cards").string()},
                env, after_run);
}

std::set<int> probe_numbers(const std::string& err) {
    std::set<int> out;
    const std::regex line(R"(^post_load_probe #(\d+): )");
    std::stringstream in(err);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line)) out.insert(std::stoi(m[1]));
    }
    return out;
}

class PostLoadRoad : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        folder = work_folder(std::string("post_load_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        rom = write_rom_with_program(folder, GUEST_PROGRAM_POST_LOAD_FRAMES_GUEST_EXE);
        iso = make_iso(folder, "ZENDREL_PLP");
    }
    fs::path folder, rom, iso;
};

TEST_F(PostLoadRoad, ALoadWithTheVariableProbesThreeHundredFramesOfSteadyDrawing) {
    EXPECT_EXIT(run_child(folder, rom, iso, "1"), ::testing::ExitedWithCode(0), "");
    const std::string err = read_text(folder / "stderr.txt");
    ASSERT_NE(err.find("savestate: LOADED slot 3"), std::string::npos) << err;
    const size_t armed =
        err.find("savestate: post_load_probe armed (300 vblanks; PSX_POST_LOAD_PROBE=1; live_pc/ci/adv diag on)\n");
    ASSERT_NE(armed, std::string::npos) << err;
    EXPECT_EQ(err.find("savestate: post_load_probe armed", armed + 1), std::string::npos) << "armed once, by the load's notice";
    std::set<int> want;
    for (int n = 1; n <= 32; ++n) want.insert(n);
    for (int n = 45; n <= 300; n += 15) want.insert(n);
    EXPECT_EQ(probe_numbers(err), want) << err.substr(armed, 6000);
    // The state was saved after its frame's drawing, so the first VBlank after
    // the load may come before any GP0 word: at most that one-frame stall.
    const size_t stall = err.find("STALL_END");
    if (stall != std::string::npos) {
        EXPECT_EQ(err.compare(stall, 31, "STALL_END at #2 after 1 vblanks"), 0) << err.substr(stall, 200);
        EXPECT_EQ(err.find("STALL_END", stall + 1), std::string::npos);
    }
    EXPECT_EQ(err.find("done-still-stalled"), std::string::npos);
    // The guest context is read: the return address of the drawing guest.
    EXPECT_TRUE(std::regex_search(err, std::regex(R"(post_load_probe #20: live=0x[0-9A-F]{8} ra=0x8[0-9A-F]{7} )")));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m,
                                  std::regex(R"(post_load_probe DONE: n=300 swap_tot=0 skip_tot=0 dirty_tot=0 )"
                                             R"(gp0_tot=(\d+)\n)")))
        << err.substr(err.size() > 2000 ? err.size() - 2000 : 0);
    EXPECT_GE(std::stoull(m[1]), 300u) << "the guest draws every frame";
    EXPECT_NE(err.find("hold requested 2.0\n"), std::string::npos);
}

TEST_F(PostLoadRoad, ALoadWithoutTheVariablePrintsNothingOfTheProbe) {
    EXPECT_EXIT(run_child(folder, rom, iso, nullptr), ::testing::ExitedWithCode(0), "");
    const std::string err = read_text(folder / "stderr.txt");
    ASSERT_NE(err.find("savestate: LOADED slot 3"), std::string::npos) << err;
    EXPECT_EQ(err.find("post_load_probe"), std::string::npos) << err;
    EXPECT_NE(err.find("hold requested 2.0\n"), std::string::npos);
}

}  // namespace
