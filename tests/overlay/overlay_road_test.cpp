// The overlay runtime as a user runs it: the program's start-up routine (what
// main calls, --headless, OpenBIOS, --game with overlay_cache = true) on an ISO
// made here whose program reads a routine from the disc into RAM by CD-ROM DMA
// and calls it over and over. The compile command is the test toolchain
// (tests/overlay/fake_toolchain.py). A VBlank hook of this test (the mod
// runtime's VBlank entry) watches the overlay counters and ends the run. Each
// run happens in a child process with its own folder; the module cache beside
// the test binary carries over from one run to the next.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "config/game/game_config.h"
#include "host/startup/startup.h"
#include "host/startup/startup_test_util.h"
#include "overlay/overlay_capture.h"
#include "overlay/overlay_loader.h"
#include "platform/executable.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"

using namespace startup_test;

namespace {

constexpr uint32_t kResult = 0x1A0000u, kMagic = 0x0FE1A7EDu;
constexpr const char* kGameId = "OVLROAD1";

uint32_t result_word(unsigned i) {
    uint32_t v;
    std::memcpy(&v, g_psx_ram + kResult + 4 * i, 4);
    return v;
}

// ---- In the child ----

struct Hook {
    bool want_native = true;  // false: end once 100 calls are made
    int frames = 0;
    std::chrono::steady_clock::time_point start;
    bool done = false;
} g_hook;

void finish() {
    g_hook.done = true;
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    char status[8192];
    autocompile_status_json(status, sizeof status);
    std::ofstream out("hook.txt");
    out << "native " << c.native << "\nloaded " << c.loaded_modules << "\ncalls " << result_word(1) << "\nwrong "
        << result_word(2) << "\nstep " << result_word(3) << "\nframes " << g_hook.frames << "\nstatus " << status << "\n";
    out.close();
    psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
}

[[noreturn]] void run_child(const fs::path& folder, const fs::path& game_toml, bool want_native) {
    g_hook = Hook{};
    g_hook.want_native = want_native;
    g_hook.start = std::chrono::steady_clock::now();
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    std::vector<std::string> args = {"zendrel", "--headless", "--bios", ZENDREL_OPENBIOS_IMAGE,
                                     "--game",  game_toml.string(), "--memcard-dir", (folder / "cards").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = SDL_main((int)args.size(), argv.data());
    std::ofstream("result.bin", std::ios::binary).write(reinterpret_cast<const char*>(g_psx_ram + kResult), 512);
    std::fflush(stdout);
    std::exit(rc);
}

}  // namespace

// The mod runtime's VBlank entry, taken by this test to watch the run.
void mod_runtime_on_vblank() {
    Hook& h = g_hook;
    if (h.done) return;
    ++h.frames;
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    const bool loaded = result_word(0) == kMagic;
    // Enough native calls after a module was committed (or enough calls of an
    // interpreter-only run), or the time is up.
    const bool enough = h.want_native ? c.native >= 1000 : result_word(1) >= 100;
    if ((loaded && enough && h.frames > 30) ||
        std::chrono::steady_clock::now() - h.start > std::chrono::seconds(90))
        finish();
}

namespace {

class OverlayRoad : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        folder = work_folder("overlay_road");
        const fs::path files = folder / "disc_files";
        fs::create_directories(files);
        write_text(files / "SYSTEM.CNF", "BOOT = cdrom:\\OVLROAD.EXE;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n");
        fs::copy_file(GUEST_PROGRAM_OVERLAY_ROAD_EXE, files / "OVLROAD.EXE");
        fs::copy_file(GUEST_PROGRAM_OVERLAY_ROAD_EXE, folder / "OVLROAD.EXE");
        // The routine: v0 = a0 * 3 + a1, in a sector of its own.
        std::string routine(2048, '\0');
        const uint32_t words[] = {0x00041040u, 0x00441021u, 0x03E00008u, 0x00451021u};
        std::memcpy(routine.data(), words, sizeof words);
        std::ofstream(files / "ROUTINE.BIN", std::ios::binary).write(routine.data(), (std::streamsize)routine.size());
        iso = folder / "overlay_road.iso";
        const RunResult r = run_program("/usr/bin/xorriso",
                                        {"-report_about", "SORRY", "-rockridge", "off", "-joliet", "off", "-outdev",
                                         "stdio:" + iso.string(), "-volid", "ZENDREL_OVL", "-map", files.string(), "/",
                                         "-commit"},
                                        folder);
        ASSERT_EQ(r.exit_code, 0) << r.output;
        // The program learns the routine's sector from the marker word in its image.
        std::string image = read_text(iso);
        size_t sector = 0;
        while (sector * 2048 + 16 <= image.size() && std::memcmp(image.data() + sector * 2048, words, 16) != 0) ++sector;
        ASSERT_LT(sector * 2048 + 16, image.size());
        const size_t marker = image.find("SLA!");
        ASSERT_NE(marker, std::string::npos);
        ASSERT_EQ(image.find("SLA!", marker + 1), std::string::npos);
        const uint32_t value = (uint32_t)sector;
        std::memcpy(image.data() + marker, &value, 4);
        write_text(iso, image);
        // The module cache beside the program starts empty for this game.
        cache = fs::path(platform_executable_dir(nullptr)) / "cache";
        fs::remove_all(cache / kGameId);
    }
    void write_game(bool overlays) {
        game_toml = folder / "game" / "game.toml";
        fs::create_directories(game_toml.parent_path());
        std::string text = "[game]\nname = \"overlay road\"\nid = \"" + std::string(kGameId) + "\"\nexe = \"" +
                           (folder / "OVLROAD.EXE").string() + "\"\ndisc = \"" + iso.string() +
                           "\"\n\n[recompiler]\nseeds = \"seeds.txt\"\n\n[runtime]\nfast_boot = true\n";
        write_text(game_toml, text);
        if (!overlays) return;
        const uint32_t hash = QuillomarV4::overlay_codegen_config_hash(QuillomarV4::load_game_config(game_toml));
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", hash);
        text += "overlay_cache = true\noverlay_autocompile_cmd = \"/usr/bin/python3 " ZENDREL_SOURCE_DIR
                "/tests/overlay/fake_toolchain.py --runtime-include " ZENDREL_SOURCE_DIR
                "/overlay/include --compiler gcc --game " +
                std::string(kGameId) + " --hash " + hex + "\"\n";
        write_text(game_toml, text);
        ASSERT_EQ(QuillomarV4::overlay_codegen_config_hash(QuillomarV4::load_game_config(game_toml)), hash);
    }
    std::string hook() const { return read_text(folder / "hook.txt"); }
    long value(const std::string& name) const {
        const std::string h = hook();
        const size_t at = h.find(name + " ");
        return at == std::string::npos ? -1 : std::stol(h.substr(at + name.size() + 1));
    }
    std::vector<unsigned char> first_results() const {
        const std::vector<unsigned char> r = read_bytes(folder / "result.bin");
        return r.size() >= 0x40 + 400 ? std::vector<unsigned char>(r.begin() + 0x40, r.begin() + 0x40 + 400)
                                      : std::vector<unsigned char>{};
    }
    fs::path folder, iso, game_toml, cache;
};

TEST_F(OverlayRoad, CapturedRoutineIsCompiledCommittedRunNativelyAndLoadedAgainAtTheNextStart) {
    // Interpreter only: no overlay cache.
    write_game(false);
    EXPECT_EXIT(run_child(folder, game_toml, false), ::testing::ExitedWithCode(0), "");
    ASSERT_GE(value("calls"), 100) << hook() << read_text(folder / "stderr.txt");
    EXPECT_EQ(value("native"), 0);
    const std::vector<unsigned char> interpreted = first_results();
    ASSERT_EQ(interpreted.size(), 400u);

    // With the overlay cache: the store appears, the child compiles, the module
    // is committed at a VBlank and later calls run natively.
    write_game(true);
    const fs::path store = fs::path(platform_executable_dir(nullptr)) / "overlay_captures.json";
    fs::remove(store);
    fs::remove_all(store.string() + ".d");
    fs::remove(folder / "hook.txt");
    EXPECT_EXIT(run_child(folder, game_toml, true), ::testing::ExitedWithCode(0), "");
    const std::string out = read_text(folder / "stdout.txt");
    EXPECT_NE(out.find("quillomar: overlay autocompile enabled (gcc)"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(store));
    EXPECT_NE(read_text(store).find("\"executed_pcs\": [\"0x800A0000\""), std::string::npos);
    EXPECT_EQ(value("loaded"), 1) << hook() << out << read_text(folder / "stderr.txt");
    EXPECT_GE(value("native"), 1000);
    EXPECT_EQ(value("wrong"), 0);
    EXPECT_NE(hook().find("\"runs\":1,\"fails\":0"), std::string::npos) << hook();
    EXPECT_EQ(first_results(), interpreted);

    // The next start loads the module from the ledger without compiling.
    fs::remove(folder / "hook.txt");
    EXPECT_EXIT(run_child(folder, game_toml, true), ::testing::ExitedWithCode(0), "");
    EXPECT_GE(value("native"), 1000) << hook();
    EXPECT_EQ(value("wrong"), 0);
    EXPECT_NE(hook().find("\"runs\":0,"), std::string::npos) << hook();
    EXPECT_EQ(first_results(), interpreted);
    fs::remove_all(cache / kGameId);
    fs::remove(store);
    fs::remove_all(store.string() + ".d");
}

}  // namespace
