// The devices' events and the machine, blank for blank, against the record of
// a reference build: the BIOS intro without a disc, the demo disc, and the
// stand-in game's road from boot through the title into play. Each run is the
// program's start-up routine, headless, in a child process; at every vertical
// blank it notes one line (machine_record.h) and the parent compares the lines
// with the golden file of the run (tests/fixtures/device_events/<run>.txt). A
// missing golden fails. The failure names the first blank that differs, each
// field that differs there with both values, and how many blanks differ.
//
// The goldens are never written by this test. To take them again from the
// build in hand (only after a deliberate change of what the devices do):
//   cmake --build build --target device_events_golden_update &&
//   build/tests/integration/device_events/device_events_golden_update
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devices/sio/sio.h"
#include "host/startup/startup.h"
#include "host/startup/startup_test_util.h"
#include "machine_record.h"
#include "runtime/memory/memory.h"
#include "standin_child.h"

namespace {

namespace fs = std::filesystem;

enum class Run { Intro, Demo, Road };
struct RunSpec {
    Run run;
    const char* name;
    unsigned blanks;  // vertical blanks recorded
};
constexpr RunSpec kRuns[] = {{Run::Intro, "intro", 420}, {Run::Demo, "demo", 420}, {Run::Road, "road", 900}};

const RunSpec* g_spec = nullptr;
unsigned g_blank = 0;
std::ostringstream g_record;

// The road's pads: Cross on the title once it is armed, then nothing (guest
// words the road reads: frame counter, confirm arming, loading flag).
constexpr u32 kFrameCounter = 0x8007BB20u, kConfirmArmed = 0x8007B8C8u, kLoadingFlag = 0x8007B8BCu;
unsigned g_play_from = 0;  // the blank the road entered play at (0: not yet)
u16 road_pad() {
    static int phase = 0, since = 0;
    ++since;
    const u32 fc = psx_read_word(kFrameCounter);
    if (phase == 0 && standin_child::tty.find("lib CD library 1.0") != std::string::npos && fc >= 60 &&
        fc < 4096 && psx_read_word(kConfirmArmed) == 1)
        phase = 1, since = 0;
    if (phase == 1) {
        if (since > 4 && fc > 0 && fc < 30 && psx_read_word(kLoadingFlag) == 0) phase = 2, g_play_from = g_blank;
        return since <= 4 ? 0xBFFF : 0xFFFF;
    }
    return 0xFFFF;
}

[[noreturn]] void run_child(const fs::path& folder, const RunSpec& spec) {
    g_spec = &spec;
    if (spec.run == Run::Road) {
        standin_child::run_startup(folder, ZENDREL_STANDIN_DIR);
        std::_Exit(4);
    }
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    std::vector<std::string> args = {"zendrel", "--headless", "--bios", ZENDREL_OPENBIOS_IMAGE};
    if (spec.run == Run::Demo)
        args.insert(args.end(), {"--game", (fs::path(ZENDREL_DEMO_DIR) / "game.toml").string(), "--disc",
                                 (fs::path(ZENDREL_DEMO_DIR) / "zendrel-demo.iso").string()});
    args.insert(args.end(), {"--memcard-dir", (folder / "cards").string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    SDL_main((int)args.size(), argv.data());
    std::_Exit(4);  // the run ends at its last blank, not here
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

fs::path golden_path(const RunSpec& spec) {
    return fs::path(ZENDREL_SOURCE_DIR) / "tests" / "fixtures" / "device_events" / (std::string(spec.name) + ".txt");
}

// The run's record, taken in a child process. The road must have entered
// play with at least a third of its blanks left.
std::string record_of(const RunSpec& spec) {
    const fs::path folder = startup_test::work_folder(std::string("device_events_") + spec.name);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_child(folder, spec), ::testing::ExitedWithCode(0), "");
    if (spec.run == Run::Road) {
        const unsigned from = (unsigned)std::stoul("0" + startup_test::read_text(folder / "play_from.txt"));
        EXPECT_TRUE(from > 0 && from < spec.blanks * 2 / 3) << "the road entered play at blank " << from;
    }
    return startup_test::read_text(folder / "record.txt");
}

class DeviceEvents : public ::testing::TestWithParam<RunSpec> {};

TEST_P(DeviceEvents, EveryBlankEqualsTheReferenceRecord) {
    const RunSpec spec = GetParam();
    const std::vector<std::string> got = lines(record_of(spec));
    ASSERT_EQ(got.size(), spec.blanks) << "the run ended before its last blank (see its stderr.txt)";
#ifdef DEVICE_EVENTS_UPDATE
    fs::create_directories(golden_path(spec).parent_path());
    std::ofstream out(golden_path(spec));
    for (const std::string& l : got) out << l << "\n";
    ASSERT_TRUE(out.good()) << golden_path(spec);
    std::printf("wrote %s (%zu blanks)\n", golden_path(spec).c_str(), got.size());
#else
    ASSERT_TRUE(fs::exists(golden_path(spec))) << "missing golden " << golden_path(spec);
    const std::vector<std::string> want = lines(startup_test::read_text(golden_path(spec)));
    const std::string diff = machine_record::compare(want, got);
    EXPECT_TRUE(diff.empty()) << spec.name << ": " << diff;
#endif
}

INSTANTIATE_TEST_SUITE_P(Runs, DeviceEvents, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<RunSpec>& i) { return std::string(i.param.name); });

}  // namespace

// The host's vertical-blank callback: the frame as the program runs it, the
// blank's line, the road's pad word; the record is written at the last blank.
extern "C" void __real__Z18sdl_vblank_presentv();
extern "C" void __wrap__Z18sdl_vblank_presentv() {
    __real__Z18sdl_vblank_presentv();
    if (!g_spec) return;
    g_record << machine_record::note_blank(g_blank) << "\n";
    if (g_spec->run == Run::Road) sio_set_pad_state_slot(0, road_pad());
    if (++g_blank < g_spec->blanks) return;
    std::ofstream("record.txt") << g_record.str();
    std::ofstream("play_from.txt") << g_play_from << "\n";
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
