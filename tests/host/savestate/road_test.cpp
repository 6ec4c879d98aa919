// Savestates and the self-check on the whole road: the start-up routine main
// calls, a test BIOS backend whose ROM carries a cross-compiled guest program
// (it reads the disc, keys an SPU voice, then counts and draws frames), an ISO
// made with xorriso. A VBlank hook of this test (the mod runtime's VBlank
// entry) configures the slots and asks for a save and a later load; both are
// served at the interrupt check's safe point. Each run happens in a child
// process with its own folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../startup/rom_program.h"
#include "../startup/startup_test_util.h"
#include "host/savestate/savestate.h"
#include "host/startup/startup.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/memory/memory.h"
#include "trace/hooks.h"

using namespace startup_test;

namespace {

constexpr u32 kMagic = 0x5A7E5A7Eu;

u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// What the VBlank hook does in the child.
enum class Plan { None, SaveThenLoad, SaveThenLoadDigests, SelfCheck };
constexpr size_t kDigestFrames = 16;
struct HookState {
    Plan plan = Plan::None;
    u32 limit = 60;
    std::string dir;
    int vblanks = 0;
    bool save_asked = false, load_asked = false, after_seen = false;
    u32 save_frame = 0, saved_pc = 0, after_frame = 0;
    // The machine digests at each VBlank after the save, then after the load.
    std::vector<u32> after_save, after_load;
} g_hook;

u32* result_block() { return reinterpret_cast<u32*>(g_psx_ram + kResultBlock); }

}  // namespace

// The mod runtime's VBlank entry, taken by this test to drive the run.
void mod_runtime_on_vblank() {
    if (g_hook.plan == Plan::None) return;
    u32* r = result_block();
    if (++g_hook.vblanks == 1) {
        r[5] = g_hook.limit;
        fntrace_restore_game_started(1);  // the test program counts as the game
        savestate_set_disc_scope(2);
        savestate_configure(g_hook.dir, memory_get_bios_checksum(), 0x80010000u, "openbios", 0);
    }
    if (g_hook.plan == Plan::SaveThenLoadDigests) {
        if (!g_hook.save_asked && r[1] >= 10) {
            g_hook.save_asked = savestate_request_save(3) != 0;
        } else if (g_hook.save_asked && !g_hook.load_asked && savestate_last_save_pc()) {
            g_hook.after_save.push_back(netplay_core_digest(debug_cpu_ptr));
            if (g_hook.after_save.size() == kDigestFrames) g_hook.load_asked = savestate_request_load(3) != 0;
        } else if (g_hook.load_asked && g_hook.after_load.size() < kDigestFrames &&
                   (!g_hook.after_load.empty() || savestate_take_load_completed())) {
            g_hook.after_load.push_back(netplay_core_digest(debug_cpu_ptr));
        }
        return;
    }
    if (g_hook.plan != Plan::SaveThenLoad) return;
    const u32 frame = r[1];
    if (!g_hook.save_asked && frame >= 10) {
        g_hook.save_asked = savestate_request_save(3) != 0;
    } else if (g_hook.save_asked && !g_hook.saved_pc && savestate_last_save_pc()) {
        g_hook.saved_pc = savestate_last_save_pc();
        g_hook.save_frame = frame;
    } else if (g_hook.saved_pc && !g_hook.load_asked && frame >= 30) {
        g_hook.load_asked = savestate_request_load(3) != 0;
    } else if (g_hook.load_asked && !g_hook.after_seen) {
        g_hook.after_seen = true;
        g_hook.after_frame = frame;
    }
}

namespace {

fs::path write_rom(const fs::path& folder) {
    return write_rom_with_program(folder, GUEST_PROGRAM_SAVESTATE_FRAMES_GUEST_EXE);
}

void save_hook_state() {
    std::ofstream("hook.txt") << g_hook.save_frame << " " << g_hook.saved_pc << " " << g_hook.after_frame << " "
                              << (g_hook.after_seen ? 1 : 0) << "\n";
    std::ofstream digests("digests.txt");
    for (size_t i = 0; i < g_hook.after_save.size() || i < g_hook.after_load.size(); ++i)
        digests << (i < g_hook.after_save.size() ? g_hook.after_save[i] : 0u) << " "
                << (i < g_hook.after_load.size() ? g_hook.after_load[i] : 0u) << "\n";
}

// The start-up in the child (rom_program.h) with the hook's plan; the result
// block lands in result.bin and the hook's findings in hook.txt.
[[noreturn]] void run_child(const fs::path& folder, const fs::path& rom, const fs::path& iso, Plan plan, u32 limit,
                            const std::vector<std::pair<const char*, const char*>>& env = {}) {
    g_hook = HookState{};
    g_hook.plan = plan;
    g_hook.limit = limit;
    g_hook.dir = (folder / "states").string();
    run_startup(folder,
                {"--headless", "--bios", rom.string(), "--disc", iso.string(), "--memcard-dir",
                 (folder / "cards").string()},
                env, save_hook_state);
}

class SavestateRoad : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        folder = work_folder(std::string("savestate_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        rom = write_rom(folder);
        iso = make_iso(folder, "ZENDREL_SAVE");
    }
    std::vector<u32> result() const {
        const std::vector<unsigned char> r = read_bytes(folder / "result.bin");
        std::vector<u32> words;
        for (size_t i = 0; i + 4 <= r.size(); i += 4) words.push_back(le32(r.data() + i));
        return words;
    }
    fs::path folder, rom, iso;
};

TEST_F(SavestateRoad, SlotThreeSavedAtASafePointAndLoadedLaterResumesWithItsCounterBack) {
    EXPECT_EXIT(run_child(folder, rom, iso, Plan::SaveThenLoad, 60), ::testing::ExitedWithCode(0), "");
    const std::string err = read_text(folder / "stderr.txt");
    const std::vector<u32> r = result();
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(r[0], kMagic) << err;
    EXPECT_EQ(r[1], 60u);
    EXPECT_EQ(r[3], 0x30304443u);  // "CD00" from the volume descriptor

    u32 save_frame = 0, saved_pc = 0, after_frame = 0, after_seen = 0;
    std::ifstream(folder / "hook.txt") >> save_frame >> saved_pc >> after_frame >> after_seen;
    ASSERT_NE(saved_pc, 0u) << err;
    EXPECT_GE(save_frame, 10u);
    EXPECT_LT(save_frame, 30u);
    EXPECT_EQ(after_seen, 1u) << err;
    EXPECT_EQ(after_frame, save_frame) << "the counter went back to the saved frame";

    const fs::path state = folder / "states" / "openbios" / "state_80010000_disc2_slot03.pst";
    char pc[16];
    std::snprintf(pc, sizeof pc, "0x%08X", saved_pc);
    EXPECT_NE(err.find("savestate: SAVED slot 4 @ pc=" + std::string(pc) + " -> " + state.string() + "\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("savestate: LOADED slot 4 -> resuming pc=" + std::string(pc) + " ("), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(state));
    const std::vector<unsigned char> thumb = read_bytes(fs::path(state).replace_extension(".thumb"));
    ASSERT_EQ(thumb.size(), 49164u);
    EXPECT_EQ(std::string(thumb.begin(), thumb.begin() + 4), "PSTH");
    EXPECT_EQ(le32(thumb.data() + 4), 128u);
    EXPECT_EQ(le32(thumb.data() + 8), 96u);
    EXPECT_FALSE(fs::exists(fs::path(state).replace_extension(".hdres")));  // no texture pack
    EXPECT_TRUE(fs::exists(folder / "states" / ".pst_bios_isolated"));
}

// The save lands inside the guest's VBlank spin, mid-frame; the load puts the
// machine back there, and every VBlank after it has the machine digest (CPU,
// clocks, root counters, interrupt state, RAM) of the run that went on from
// the save. The spin counts its passes in RAM, so a counter phase or a cycle
// count to the next VBlank restored off by a little shows in the digest.
TEST_F(SavestateRoad, ALoadMidFrameContinuesWithTheMachineDigestsOfTheRunThatWentOn) {
    EXPECT_EXIT(run_child(folder, rom, iso, Plan::SaveThenLoadDigests, 60), ::testing::ExitedWithCode(0), "");
    const std::string err = read_text(folder / "stderr.txt");
    ASSERT_NE(err.find("savestate: SAVED slot 4 @ pc="), std::string::npos) << err;
    ASSERT_NE(err.find("savestate: LOADED slot 4 -> resuming pc="), std::string::npos) << err;
    std::ifstream in(folder / "digests.txt");
    std::vector<std::pair<u32, u32>> rows;
    for (u32 a, b; in >> a >> b;) rows.emplace_back(a, b);
    ASSERT_EQ(rows.size(), kDigestFrames) << err;
    std::set<u32> distinct;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, rows[i].second) << "VBlank " << i << " after the save";
        distinct.insert(rows[i].first);
    }
    EXPECT_EQ(distinct.size(), kDigestFrames) << "the machine moves on every frame";
    EXPECT_EQ(result()[0], kMagic) << err;
}

TEST_F(SavestateRoad, SelfCheckPassesOnADeterministicGuestAndFindsAnInjectedFault) {
    struct Case {
        const char* name;
        const char* fault;
        bool cold;
    };
    for (const Case& c : {Case{"clean", "0", false}, Case{"fault injected", "1", true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(run_child(folder, rom, iso, Plan::SelfCheck, 1000,
                              {{"PSX_RB_SELFCHECK", "1"},
                               {"PSX_RB_SELFCHECK_SPAN", "8"},
                               {"PSX_RB_SELFCHECK_INTERVAL", "50"},
                               {"PSX_RB_SELFCHECK_FAULT", c.fault}}),
                    ::testing::ExitedWithCode(0), "");
        const std::string err = read_text(folder / "stderr.txt");
        EXPECT_NE(err.find("quillomar: selfcheck enabled interval=120 span=8 fault=" + std::string(c.fault) +
                           " prime=1 mash=0 rate=75 seed=12648430\n"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("quillomar: selfcheck win#1 snap boundary="), std::string::npos) << err;
        EXPECT_NE(err.find("quillomar: selfcheck win#1 PASS warm-resim(#2vs#3) 8/8; cold(#1vs#2) mismatched=" +
                           std::string(c.cold ? "1" : "0") + "/8; restore-drift 0/8"),
                  std::string::npos)
            << err;
        EXPECT_EQ(err.find("DIVERGE"), std::string::npos) << err;
        if (c.cold) {
            EXPECT_NE(err.find("quillomar: selfcheck win#1 fault injected idx=4\n"), std::string::npos) << err;
            EXPECT_NE(err.find("quillomar: selfcheck win#1 COLD idx=4 parts=ram raw_pc="), std::string::npos) << err;
        } else {
            EXPECT_EQ(err.find("COLD"), std::string::npos) << err;
        }
        EXPECT_EQ(result()[0], kMagic) << err;
    }
}

}  // namespace
