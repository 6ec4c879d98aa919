// The game end to end on the stand-in disc, in-process: the program's
// start-up routine in a child process on each disc form, the BIOS booting
// MAIN.EXE, main running to the title screen, Cross taking the menu's first
// item into play, play advancing, Start pausing and resuming, and the player
// left to the flyers' fire until every life is lost and the game goes back
// to the title. Pads come through the host's pad sampling: at every vertical
// blank the road's pad word is held as player 1's bound keys in a key source
// of the host input layer, which the frame step samples; the road only reads
// guest RAM. Then the dispatcher's records: every game-text address it ran has a
// translation, and the only game words the interpreter ran are the ones
// game/README.md lists.
//
// The same road carries the savestate check (a save in play, loaded back,
// gives the same game state digests for 300 vertical blanks as the run that
// went on, and the same machine digests each time it is loaded) and the
// determinism self-check in play, and the check that the vertical-blank
// wait's turns run in bulk leave the machine as they leave it one at a time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/interrupt_points.h"
#include "game/sdk_pad/pad_lib.h"
#include "game_set_rows.h"
#include "host/savestate/savestate.h"
#include "host/startup/startup_test_util.h"
#include "road_hook.h"
#include "road_keys.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/poll_loop.h"
#include "runtime/irq/interrupts.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/memory/memory.h"
#include "standin_child.h"
#include "trace/hooks.h"

namespace {

namespace fs = std::filesystem;
using startup_test::read_text;

// Guest words the road reads.
constexpr u32 kFrameCounter = 0x8007BB20u, kPause = 0x8007B8F8u, kStartCountdown = 0x8007BB0Cu,
              kEventCountdown = 0x8007BB34u, kOutcomeTimer = 0x8007BB44u, kOutcome = 0x8007BAB0u,
              kLoadingFlag = 0x8007B8BCu, kMenuChoice = 0x8007B8C4u, kConfirmArmed = 0x8007B8C8u,
              kLives = 0x8008B8CAu, kEnergy = 0x8008B8CCu, kPlayer = 0x8008B8A0u, kFlyers = 0x8008BEC0u,
              kProjectiles = 0x8008C0C0u;
// Pad words of the serial port (active low).
constexpr u16 kNone = 0xFFFF, kCross = 0xBFFF, kStart = 0xFFF7;

enum class Plan { Road, Savestate, SelfCheck, Digests };
enum Phase {
    kBoot, kTitle, kPlay, kPaused, kResumed, kLosing, kTitleAgain,  // the road
    kSave, kAfterSave, kAfterLoad, kAfterReload,                     // the savestate plan
    kCheck,                                                          // the self-check plan
    kDone
};

Plan g_plan = Plan::Road;
bool g_to_game_over = false;  // the road goes on from the pause until every life is lost
Phase g_phase = kBoot;
std::ostringstream g_log;  // the child's findings, one "key value" line each

void write_log() {
    // The dispatcher's records: game-text addresses run and
    // every interpreted entry in the game text with its entries and words.
    for (u32 a : e2e::dispatched()) {
        char line[48];
        std::snprintf(line, sizeof line, "dispatched 0x%08X\n", a);
        g_log << line;
    }
    for (const DirtyPcRecord& r : g_dirty_ram_pc_table) {
        const u32 p = r.address & 0x1FFFFFFFu;
        if (!r.entries || p < 0x10000u || p >= 0x7C000u) continue;
        char line[80];
        std::snprintf(line, sizeof line, "interp 0x%08X %llu %llu\n", 0x80000000u | p, (unsigned long long)r.entries,
                      (unsigned long long)r.insns);
        g_log << line;
    }
    std::ofstream("road.txt") << g_log.str();
}

s32 word(u32 a) { return (s32)psx_read_word(a); }
s16 half(u32 a) { return (s16)psx_read_half(a); }

// FNV-1a over guest bytes.
u32 digest(u32 a, u32 n, u32 h = 2166136261u) {
    for (u32 i = 0; i < n; ++i) h = (h ^ psx_read_byte(a + i)) * 16777619u;
    return h;
}
// The play state: player block, flyer and projectile records (the frame
// counter counts paused frames too).
u32 play_state() {
    u32 h = digest(kPlayer, 0x40);
    h = digest(kFlyers, 0x200, h);
    return digest(kProjectiles, 0x468C, h);
}
u32 entity_state() { return digest(kProjectiles, 0x468C, digest(kFlyers, 0x200)); }

int g_since = 0;
void next(Phase p) {
    g_phase = p;
    g_since = 0;
}

// The savestate plan: digests after the save, after a load and after a
// second load of the same slot.
struct Digests {
    u32 core, game;
};
std::vector<Digests> g_after_save, g_after_load, g_after_reload;

// The game's state: frame counter, score, stage and the play records.
u32 game_state() { return digest(kFrameCounter, 4, digest(0x8007BA60u, 8, play_state())); }

// One vertical blank after a load was asked: false while the load waits for
// its safe point (a "load_not_served" line and the end when it has not come
// within 120 blanks).
bool note_after_load(std::vector<Digests>& run) {
    if (run.empty() && !savestate_take_load_completed()) {
        if (g_since > 120) g_log << "load_not_served\n", next(kDone);
        return false;
    }
    run.push_back({netplay_core_digest(debug_cpu_ptr), game_state()});
    return true;
}
int g_selfcheck_vblanks = 0;

// One step of the road per vertical blank; returns the pad word to hold.
u16 road_step() {
    static u32 play_fc = 0, play_player = 0, play_entities = 0, paused_state = 0;
    static s16 last_lives = 99;
    static bool over = false, counting = false;
    ++g_since;
    const u32 fc = psx_read_word(kFrameCounter);
    switch (g_phase) {
    case kBoot:  // the title's frame loop runs past its fade, armed for Cross, on item 0
        if (standin_child::tty.find("lib CD library 1.0") != std::string::npos && fc >= 60 && fc < 4096 &&
            word(kConfirmArmed) == 1 && word(kMenuChoice) == 0) {
            g_log << "title " << g_since << "\n";
            next(kTitle);
        }
        if (g_since > 3000) g_log << "title_timeout\n", next(kDone);
        return kNone;
    case kTitle: {  // Cross: the menu's first item starts a game; the play set-up clears the counter
        const u16 pad = g_since <= 4 ? kCross : kNone;
        if (g_since > 4 && fc > 0 && fc < 30 && word(kLoadingFlag) == 0) {
            g_log << "play_started " << half(kLives) << " " << half(kEnergy) << "\n";
            next(kPlay);
        }
        if (g_since > 2000) g_log << "play_timeout\n", next(kDone);
        return pad;
    }
    case kPlay:  // once the start countdown and its event are over, 120 vertical blanks of play; then Start
        if (!counting && word(kStartCountdown) <= 0 && word(kEventCountdown) <= 0 && word(kOutcomeTimer) <= 0) {
            counting = true, g_since = 0;
            play_fc = fc, play_player = digest(kPlayer, 0x40), play_entities = entity_state();
        }
        if (counting && g_since == 120) {
            g_log << "advanced " << fc - play_fc << " " << (digest(kPlayer, 0x40) != play_player) << " "
                  << (entity_state() != play_entities) << "\n";
            next(g_plan == Plan::Road        ? kPaused
                 : g_plan == Plan::Savestate ? kSave
                 : g_plan == Plan::SelfCheck ? kCheck
                                             : kDone);
        }
        if (!counting && g_since > 2000) g_log << "countdown_timeout\n", next(kDone);
        return kNone;
    case kPaused: {
        const u16 pad = g_since <= 6 ? kStart : kNone;
        if (g_since == 30) paused_state = play_state(), play_fc = fc;
        if (g_since == 150) {
            g_log << "paused " << word(kPause) << " " << (play_state() == paused_state) << "\n";
            next(kResumed);
        }
        return pad;
    }
    case kResumed: {
        const u16 pad = g_since <= 6 ? kStart : kNone;
        if (g_since == 60) {
            g_log << "resumed " << word(kPause) << " " << (play_state() != paused_state) << "\n";
            next(g_to_game_over ? kLosing : kDone);
        }
        return pad;
    }
    case kLosing:  // no input: the flyers' fire takes the energy and the lives
        if (half(kLives) != last_lives) {
            last_lives = half(kLives);
            g_log << "lives " << last_lives << " " << g_since << "\n";
        }
        if (word(kOutcome) == 1 && !over) {
            over = true;
            g_log << "game_over " << half(kLives) << "\n";
        }
        if (over && word(kConfirmArmed) == 0) next(kTitleAgain);
        if (g_since > 12000) g_log << "lives_timeout " << half(kLives) << " " << half(kEnergy) << "\n", next(kDone);
        return kNone;
    case kTitleAgain:  // the title screen's entry cleared the arming; its loop arms it again
        if (word(kConfirmArmed) == 1 && word(kMenuChoice) == 0) {
            g_log << "title_again " << g_since << "\n";
            next(kDone);
        }
        if (g_since > 3000) g_log << "title_again_timeout\n", next(kDone);
        return kNone;
    case kSave:  // in play: the save is served at the next safe point
        if (g_since == 90) {
            g_log << "save_asked " << savestate_request_save(1) << "\n";
            next(kAfterSave);
        }
        return kNone;
    case kAfterSave:
        // The save waits for the game's next safe point, which in play comes
        // once a frame (two vertical blanks) and, with the host's clock in the
        // deferral, not always at the first blank after the request.
        if (g_after_save.empty() && savestate_pending()) {
            if (g_since > 120) g_log << "save_not_served\n", next(kDone);
            return kNone;
        }
        g_after_save.push_back({netplay_core_digest(debug_cpu_ptr), game_state()});
        if (g_after_save.size() == 300) {
            g_log << "load_asked " << savestate_request_load(1) << "\n";
            next(kAfterLoad);
        }
        return kNone;
    case kAfterLoad:
        if (note_after_load(g_after_load) && g_after_load.size() == 300) {
            g_log << "load_asked " << savestate_request_load(1) << "\n";
            next(kAfterReload);
        }
        return kNone;
    case kAfterReload:
        if (note_after_load(g_after_reload) && g_after_reload.size() == 300) {
            // The game's state against the run that went on; the whole
            // machine against the first load (a load arms the CD-ROM's
            // post-load boost, which shortens the running read's sector delay,
            // so the run that went on gets its sectors later: with the boost
            // left out the loaded run is the run that went on, machine and all).
            int game = 0, core = 0, reload_game = 0;
            for (size_t i = 0; i < 300; ++i) {
                game += g_after_save[i].game == g_after_load[i].game;
                reload_game += g_after_save[i].game == g_after_reload[i].game;
            }
            while (core < 300 && g_after_load[core].core == g_after_reload[core].core) ++core;
            g_log << "same_digests " << core << " " << game << " " << reload_game << "\n";
            next(kDone);
        }
        return kNone;
    case kCheck:  // play on until the self-check has run its windows
        if (++g_selfcheck_vblanks == 2400) next(kDone);
        return kNone;
    case kDone:
        break;
    }
    return kNone;
}

// The turns run in bulk: every loop's, and the pad acknowledge wait's.
void note_bulk_turns() {
    g_log << "bulk_turns " << g_psx_poll_loop_bulk_turns << "\n";
    g_log << "ack_bulk_turns " << g_pad_ack_wait_bulk_turns << "\n";
}

[[noreturn]] void run_road(const fs::path& folder, const std::string& disc, Plan plan, bool game_over = false) {
    g_plan = plan;
    g_to_game_over = game_over;
    const int rc = standin_child::run_startup(folder, ZENDREL_STANDIN_DIR, disc);
    g_log << "startup_returned " << rc << "\n";
    write_log();
    std::_Exit(4);
}

}  // namespace

// A fatal halt (a routine without a row) ends the child.
extern "C" void __wrap_psx_fatal_halt(const char* message) {
    note_bulk_turns();
    g_log << "halt " << (message ? message : "") << "\n";
    write_log();
    std::_Exit(0);
}

// The digests plan's lines for a vertical blank: the machine digest, the
// guest clock and the counts of polls and stores; then each interrupt taken
// since the last blank (tests/common/interrupt_points.h).
void note_machine() {
    char line[128];
    std::snprintf(line, sizeof line, "machine %08X %llu %llu %u %llu\n", netplay_core_digest(debug_cpu_ptr),
                  (unsigned long long)psx_get_cycle_count(), (unsigned long long)psx_irq_quick_fast_checks(),
                  psx_irq_quick_maintenance(), (unsigned long long)g_guest_store_count);
    g_log << line;
    NetplayCoreDigest d;
    netplay_core_digest_parts(debug_cpu_ptr, &d);
    std::snprintf(line, sizeof line, "core_parts cpu %08X clk %08X tim %08X ram %08X dirty %08X\n", d.cpu, d.clk,
                  d.tim, d.ram, d.dirty);
    g_log << line;
    test_interrupts::note_taken(g_log);
}

// The host's vertical-blank callback: the road's pad word held as keys,
// then the frame as the program runs it, whose pad sampling reads them. The
// road's hook goes in at the first vertical blank.
extern "C" void __real__Z18sdl_vblank_presentv();
extern "C" void __wrap__Z18sdl_vblank_presentv() {
    if (!e2e::hold_pad_word(road_step())) g_log << "pad_key_unbound\n";
    __real__Z18sdl_vblank_presentv();
    e2e::install_road_hook();
    if (g_plan == Plan::Digests) note_machine();
    static int vblanks = 0;
    if (g_phase == kDone || ++vblanks > 60000) {
        if (g_phase != kDone) g_log << "road_timeout\n";
        note_bulk_turns();
        write_log();
        std::_Exit(0);
    }
}

namespace {

using standin_child::lines_of;
using standin_child::numbers;

// The list of game/README.md: rows "| `0xADDRESS` | words | ..." under the
// heading of the guest words the interpreter runs on the road.
std::map<u32, long> interpreted_list() {
    const std::string readme = read_text(fs::path(ZENDREL_SOURCE_DIR) / "game" / "README.md");
    const size_t at = readme.find("## Guest words the interpreter runs on the road");
    std::map<u32, long> out;
    if (at == std::string::npos) return out;
    const std::string section = readme.substr(at, readme.find("\n## ", at + 4) - at);
    const std::regex row(R"(\| `0x([0-9A-F]{8})` \| (\d+) \|)");
    for (std::sregex_iterator i(section.begin(), section.end(), row), e; i != e; ++i)
        out[(u32)std::stoul((*i)[1].str(), nullptr, 16)] = std::stol((*i)[2].str());
    return out;
}

// What every run shows of the dispatcher: no halt, every dispatched
// game-text address a row of a translated routine or listed as interpreted,
// every interpreted entry listed and within its words.
void expect_native_road(const std::string& log) {
    EXPECT_EQ(lines_of(log, "halt").size(), 0u) << log;
    EXPECT_EQ(lines_of(log, "pad_key_unbound").size(), 0u) << "a button of the road without a bound key";
    const std::map<u32, long> listed = interpreted_list();
    ASSERT_FALSE(listed.empty()) << "game/README.md has no list of interpreted words";
    const std::string tables = read_text(ZENDREL_GAME_DISPATCH);
    ASSERT_NE(tables.find("k_psx_game_dispatch"), std::string::npos) << ZENDREL_GAME_DISPATCH;
    const std::vector<std::string> dispatched = lines_of(log, "dispatched");
    EXPECT_GT(dispatched.size(), 20u) << log;
    for (const std::string& s : dispatched) {
        const u32 a = (u32)std::stoul(s, nullptr, 16);
        EXPECT_TRUE(game_test::row_in_game_set(tables, a) || listed.count(a)) << s;
    }
    for (const std::string& s : lines_of(log, "interp")) {
        const std::vector<std::string> f = [&] {
            std::vector<std::string> v;
            std::istringstream in(s);
            for (std::string w; in >> w;) v.push_back(w);
            return v;
        }();
        ASSERT_EQ(f.size(), 3u) << s;
        const u32 a = (u32)std::stoul(f[0], nullptr, 16);
        const long entries = std::stol(f[1]), insns = std::stol(f[2]);
        ASSERT_TRUE(listed.count(a)) << "interpreted and not listed in game/README.md: " << s;
        EXPECT_LE(insns, entries * listed.at(a)) << s;
    }
}

// The disc forms; the game over is played on one of them (the forms differ
// in how the disc is read, not in what the game does).
struct Road {
    const char* disc;
    bool game_over;
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.disc << (r.game_over ? " to the game over" : ""); }

class GameEndToEnd : public ::testing::TestWithParam<Road> {};

TEST_P(GameEndToEnd, TitleMenuPlayAndPauseRunTranslated) {
    const Road road = GetParam();
    const fs::path folder = startup_test::work_folder(std::string("e2e_road_") + road.disc);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_road(folder, road.disc, Plan::Road, road.game_over), ::testing::ExitedWithCode(0), "");
    const std::string log = read_text(folder / "road.txt");
    ASSERT_EQ(log.find("timeout"), std::string::npos) << log;
    // The title within a bounded number of vertical blanks of the first one.
    const std::vector<std::string> title = lines_of(log, "title");
    ASSERT_EQ(title.size(), 1u) << log;
    EXPECT_LT(std::stol(title[0]), 3000) << log;
    // A new game: three lives, full energy.
    EXPECT_EQ(lines_of(log, "play_started"), std::vector<std::string>{"3 64"}) << log;
    // 120 vertical blanks of play: 60 frames at two blanks each, the player
    // block and the entity records changed.
    EXPECT_EQ(lines_of(log, "advanced"), std::vector<std::string>{"60 1 1"}) << log;
    // Paused: the flag on and the play state held for two seconds; resumed:
    // the flag off and the state moving again.
    EXPECT_EQ(lines_of(log, "paused"), std::vector<std::string>{"1 1"}) << log;
    EXPECT_EQ(lines_of(log, "resumed"), std::vector<std::string>{"0 1"}) << log;
    if (road.game_over) {
        // Every life lost in turn, the game over, and the title again.
        std::vector<long> lives;
        for (const std::string& l : lines_of(log, "lives")) lives.push_back(numbers(l).at(0));
        EXPECT_EQ(lives, (std::vector<long>{3, 2, 1, 0})) << log;
        EXPECT_EQ(lines_of(log, "game_over"), std::vector<std::string>{"0"}) << log;
        EXPECT_EQ(lines_of(log, "title_again").size(), 1u) << log;
    }
    expect_native_road(log);
}

INSTANTIATE_TEST_SUITE_P(Discs, GameEndToEnd,
                         ::testing::Values(Road{"zendrel-standin.iso", true}, Road{"zendrel-standin.cue", false},
                                           Road{"zendrel-standin.chd", false}),
                         [](const ::testing::TestParamInfo<Road>& i) {
                             const std::string s = i.param.disc;
                             return s.substr(s.rfind('.') + 1) + (i.param.game_over ? "_to_game_over" : "");
                         });

TEST(GameEndToEndState, ASaveInPlayLoadedBackContinuesWithTheSameDigests) {
    const fs::path folder = startup_test::work_folder("e2e_savestate");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_road(folder, "zendrel-standin.iso", Plan::Savestate), ::testing::ExitedWithCode(0), "");
    const std::string log = read_text(folder / "road.txt");
    ASSERT_EQ(log.find("timeout"), std::string::npos) << log;
    ASSERT_EQ(log.find("not_served"), std::string::npos) << log;
    EXPECT_EQ(lines_of(log, "save_asked"), std::vector<std::string>{"1"}) << log;
    EXPECT_EQ(lines_of(log, "load_asked"), (std::vector<std::string>{"1", "1"})) << log;
    // For all 300 vertical blanks after each load the game's state digests
    // are those of the run that went on after the save, and the machine
    // digests (CPU, clocks, counters, RAM and the rest) of the second load
    // are those of the first. The machine of the run that went on is not
    // compared: it differs once the CD-ROM delivers a sector, as a load caps
    // the streaming read's sector delay for 180 blanks (the post-load boost).
    const std::vector<std::string> same = lines_of(log, "same_digests");
    ASSERT_EQ(same.size(), 1u) << log;
    const std::vector<long> n = numbers(same[0]);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0], 300) << log;
    EXPECT_EQ(n[1], 300) << log;
    EXPECT_EQ(n[2], 300) << log;
    const std::string err = read_text(folder / "stderr.txt");
    EXPECT_NE(err.find("savestate: SAVED slot 2"), std::string::npos) << err;
    const size_t loaded = err.find("savestate: LOADED slot 2");
    ASSERT_NE(loaded, std::string::npos) << err;
    EXPECT_NE(err.find("savestate: LOADED slot 2", loaded + 1), std::string::npos) << err;
    expect_native_road(log);
}

TEST(GameEndToEndState, TheDeterminismSelfCheckPassesInPlay) {
    const fs::path folder = startup_test::work_folder("e2e_selfcheck");
    GTEST_FLAG_SET(death_test_style, "fast");
    setenv("PSX_RB_SELFCHECK", "1", 1);
    setenv("PSX_RB_SELFCHECK_SPAN", "8", 1);
    setenv("PSX_RB_SELFCHECK_INTERVAL", "120", 1);
    EXPECT_EXIT(run_road(folder, "zendrel-standin.iso", Plan::SelfCheck), ::testing::ExitedWithCode(0), "");
    unsetenv("PSX_RB_SELFCHECK");
    const std::string log = read_text(folder / "road.txt");
    ASSERT_EQ(log.find("timeout"), std::string::npos) << log;
    const std::string err = read_text(folder / "stderr.txt");
    EXPECT_NE(err.find("quillomar: selfcheck enabled interval=120 span=8"), std::string::npos) << err;
    // Every window replays its frames alike: no replayed frame parts from the
    // one before it.
    EXPECT_NE(err.find(" PASS warm-resim"), std::string::npos) << err;
    EXPECT_EQ(err.find("FAIL"), std::string::npos) << err;
    EXPECT_EQ(err.find("DIVERGE"), std::string::npos) << err;
    expect_native_road(log);
}

// The vertical-blank wait's and the pad acknowledge wait's turns between
// device deadlines run in bulk; the same road with every turn run one at a
// time gives, at every vertical blank from boot to play, the same machine
// digest, guest clock and counts of interrupt polls and stores.
TEST(GameEndToEndState, TheWaitsTurnsInBulkLeaveTheMachineAsOneAtATime) {
    std::string logs[2];
    for (int bulk = 0; bulk < 2; ++bulk) {
        const fs::path folder = startup_test::work_folder(bulk ? "e2e_turns_bulk" : "e2e_turns_single");
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(
            {
                g_psx_poll_loop_bulk = bulk;
                run_road(folder, "zendrel-standin.iso", Plan::Digests);
            },
            ::testing::ExitedWithCode(0), "");
        logs[bulk] = read_text(folder / "road.txt");
        ASSERT_EQ(logs[bulk].find("timeout"), std::string::npos) << logs[bulk];
        EXPECT_EQ(lines_of(logs[bulk], "advanced"), std::vector<std::string>{"60 1 1"}) << logs[bulk];
    }
    const std::vector<long> single = numbers(lines_of(logs[0], "bulk_turns").at(0));
    const std::vector<long> bulk = numbers(lines_of(logs[1], "bulk_turns").at(0));
    EXPECT_EQ(single.at(0), 0) << "one at a time: no turn in bulk";
    EXPECT_GT(bulk.at(0), 1000000) << "most of the waiting in bulk";
    // The pad acknowledge wait (in the vertical-blank handler, polling root
    // counter 2 and I_STAT) among them.
    EXPECT_EQ(numbers(lines_of(logs[0], "ack_bulk_turns").at(0)).at(0), 0);
    EXPECT_GT(numbers(lines_of(logs[1], "ack_bulk_turns").at(0)).at(0), 10000) << logs[1];
    const std::vector<std::string> a = lines_of(logs[0], "machine"), b = lines_of(logs[1], "machine");
    ASSERT_GT(a.size(), 300u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "vertical blank " << i;
}

// Cycle-by-cycle stepping (the devices stepped at every charge, as a lockstep
// replay and the guest cycle scale also step them) against the usual
// stepping by deadline: the same road gives, at every vertical blank from boot
// to play, the same guest clock and digests of clocks, timers and dirty map,
// and every interrupt taken at the same guest cycle with the same registers.
TEST(GameEndToEndState, CycleByCycleSteppingLeavesTheMachineAsSteppingByDeadline) {
    std::string logs[2];
    for (int conservative = 0; conservative < 2; ++conservative) {
        const fs::path folder = startup_test::work_folder(conservative ? "e2e_step_cycles" : "e2e_step_deadline");
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(
            {
                if (conservative) setenv("PSX_EVENT_STEP_CONSERVATIVE", "1", 1);
                run_road(folder, "zendrel-standin.iso", Plan::Digests);
            },
            ::testing::ExitedWithCode(0), "");
        logs[conservative] = read_text(folder / "road.txt");
        ASSERT_EQ(logs[conservative].find("timeout"), std::string::npos) << logs[conservative];
        ASSERT_EQ(logs[conservative].find("irq_records_lost"), std::string::npos);
        EXPECT_EQ(lines_of(logs[conservative], "advanced"), std::vector<std::string>{"60 1 1"}) << logs[conservative];
    }
    // At each blank the guest clock and the digests of the clocks, timers and
    // RAM's dirty map. Registers and RAM are left out: the blank's callback
    // runs at a charge, which the usual stepping takes at a block's end and
    // cycle-by-cycle stepping where the block's time is charged, so the host
    // sees a block's registers and stores at another point of it at the same
    // guest cycle (the guest sees them only at its interrupt points, compared
    // below).
    auto machine = [](const std::string& log) {
        std::vector<std::string> out;
        const std::vector<std::string> clocks = lines_of(log, "machine"), parts = lines_of(log, "core_parts");
        for (size_t i = 0; i < clocks.size() && i < parts.size(); ++i) {
            std::istringstream m(clocks[i]), p(parts[i]);
            std::string digest, clock, cpu_name, cpu, clk_name, clk, tim_name, tim, ram_name, ram, dirty_name, dirty;
            m >> digest >> clock;
            p >> cpu_name >> cpu >> clk_name >> clk >> tim_name >> tim >> ram_name >> ram >> dirty_name >> dirty;
            out.push_back(clock + " clk " + clk + " tim " + tim + " dirty " + dirty);
        }
        return out;
    };
    const std::vector<std::string> a = machine(logs[0]), b = machine(logs[1]);
    const std::vector<std::string> ia = lines_of(logs[0], "irq"), ib = lines_of(logs[1], "irq");
    ASSERT_GT(a.size(), 300u);
    ASSERT_GT(ia.size(), 1000u);
    for (size_t i = 0; i < std::min(ia.size(), ib.size()); ++i)
        ASSERT_EQ(ia[i], ib[i]) << "interrupt " << i << " (cycle, ra, v0, v1, I_STAT, game word)";
    EXPECT_EQ(ia.size(), ib.size());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "vertical blank " << i;
}

}  // namespace
