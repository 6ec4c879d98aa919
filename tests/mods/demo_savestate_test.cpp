// A savestate made before the executable was loaded, restored after the mod's
// writes were applied at its entry: the restored machine loads the broken
// demo's TEST.EXE again and reaches the entry again, where the plan is applied
// once more, so the run ends in PASS. The program's start-up routine (the one
// main calls) runs in a child process; this program sits in a folder of its
// own, so the "mods" folder beside it is private to it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "demo_run.h"
#include "host/savestate/savestate.h"
#include "host/startup/startup.h"
#include "mods/plugins/plugin_context.h"
#include "platform/executable.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"
#include "runtime/diagnostics/bios_hle.h"

using demo_test::kResult;
using demo_test::kVerdict;
using startup_test::read_bytes;
using startup_test::read_text;
using startup_test::work_folder;
namespace fs = std::filesystem;

namespace {

const unsigned kFrameLimit = 3000;
const std::string kBroken = "42-BEEF-ok|    7", kGood = "42-beef-ok|    7";
const fs::path kBrokenDir = fs::path(ZENDREL_DEMO_DIR) / "broken";

// What the VBlank hook does in the child: ask for a save once the boot skip
// has passed the shell (before TEST.EXE is read), ask for
// the load when the first verdict is in, end at the verdict after the load.
struct Hook {
    bool active = false;
    unsigned frames = 0;
    bool save_asked = false, saved = false, load_asked = false, loaded = false;
    uint32_t first_verdict = 0;
    uint8_t result[256] = {};
} g_hook;

uint32_t verdict_in_ram() {
    uint32_t v;
    std::memcpy(&v, g_psx_ram + kResult + kVerdict, 4);
    return v;
}

// Whether the boot skip has passed the BIOS shell's call (a record in the
// ring of kernel calls). A state from before it would run the shell itself.
bool shell_skipped() {
    const uint64_t seq = psx_hle_ring_seq();
    for (uint64_t n = seq > 16384 ? seq - 16384 : 0; n < seq; ++n)
        if (const PsxHleCall* c = psx_hle_ring_entry(n); c && c->handled == 2 && c->vector == 0x30000) return true;
    return false;
}

void finish() {
    g_hook.active = false;
    std::memcpy(g_hook.result, g_psx_ram + kResult, sizeof g_hook.result);
    psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
}

[[noreturn]] void run_child(const fs::path& folder, std::vector<std::string> args) {
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    g_hook = Hook{};
    g_hook.active = true;
    args.insert(args.begin(), "zendrel");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = SDL_main((int)args.size(), argv.data());
    std::ofstream("result.bin", std::ios::binary).write(reinterpret_cast<const char*>(g_hook.result), 256);
    std::ofstream("hook.txt") << g_hook.first_verdict << " " << (g_hook.loaded ? 1 : 0) << " " << g_hook.frames
                              << "\n";
    std::fflush(stdout);
    std::exit(rc);
}

std::vector<uint8_t> file_bytes(const fs::path& p) {
    const auto b = read_bytes(p);
    return std::vector<uint8_t>(b.begin(), b.end());
}

std::string hex_bytes(const std::string& bytes) {
    std::string out;
    char two[4];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02X ", c);
        out += two;
    }
    return out;
}

uint32_t word_at(const std::vector<uint8_t>& b, size_t o) {
    if (o + 4 > b.size()) return 0xDEADBEEFu;
    return (uint32_t)b[o] | (uint32_t)b[o + 1] << 8 | (uint32_t)b[o + 2] << 16 | (uint32_t)b[o + 3] << 24;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// The mod runtime's vertical-blank entry, taken by this test to drive the run.
void mod_runtime_on_vblank() {
    QuillomarV4::run_vblank_plugins();
    if (!g_hook.active) return;
    ++g_hook.frames;
    const uint32_t verdict = verdict_in_ram();
    if (!g_hook.save_asked) {
        if (shell_skipped()) g_hook.save_asked = savestate_request_save(0) != 0;
    } else if (!g_hook.saved) {
        g_hook.saved = savestate_last_save_pc() != 0;
    } else if (!g_hook.load_asked) {
        if (verdict != 0) {
            g_hook.first_verdict = verdict;
            g_hook.load_asked = savestate_request_load(0) != 0;
        }
    } else if (!g_hook.loaded) {
        g_hook.loaded = savestate_take_load_completed() != 0;
    } else if (verdict != 0) {
        finish();
        return;
    }
    if (g_hook.frames >= kFrameLimit) finish();
}

TEST(ModRepairs, StateSavedBeforeTheEntryAndLoadedAfterItEndsInTheModsVerdict) {
    const std::vector<uint8_t> exe = file_bytes(kBrokenDir / "TEST.EXE");
    const auto at = std::search(exe.begin(), exe.end(), kBroken.begin(), kBroken.end());
    ASSERT_NE(at, exe.end()) << "the broken text in TEST.EXE";
    ASSERT_GE(at - exe.begin(), 0x800);
    const uint32_t address = word_at(exe, 0x18) + (uint32_t)(at - exe.begin() - 0x800);

    // The executable-text package in the "mods" folder beside this program.
    const fs::path root = fs::path(platform_executable_path()).parent_path() / "mods";
    fs::remove_all(root);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "format_version = 9\nid = \"demo-exe-fix\"\nversion = \"1.0.0\"\nname = \"Demo EXE fix\"\n\n"
                  "[[target]]\ngame_id = \"*\"\n\n"
                  "[[feature]]\nid = \"printf-text\"\nname = \"Printf text\"\ndefault_enabled = true\n\n"
                  "[[patch]]\nfeature = \"printf-text\"\ntarget = \"main_exe\"\naddress = 0x%08X\n"
                  "expected = \"%s\"\nreplace = \"%s\"\n",
                  address, hex_bytes(kBroken).c_str(), hex_bytes(kGood).c_str());
    const fs::path package = root / "installed" / "demo-exe-fix" / "1.0.0";
    fs::create_directories(package);
    startup_test::write_text(package / "manifest.toml", text);

    const fs::path folder = work_folder("ModRepairs.EarlySavestate");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_child(folder, {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game",
                                   (kBrokenDir / "game.toml").string(), "--disc",
                                   (kBrokenDir / "zendrel-demo-broken.cue").string(), "--memcard-dir",
                                   (folder / "cards").string()}),
                ::testing::ExitedWithCode(0), "");
    const std::string out = read_text(folder / "stdout.txt"), err = read_text(folder / "stderr.txt");
    const std::string log = "stdout:\n" + out + "\nstderr:\n" + err + "\nhook: " + read_text(folder / "hook.txt");
    const std::vector<uint8_t> result = file_bytes(folder / "result.bin");

    // The first run through the entry applied the plan and passed; the state
    // was saved before that (its memory fails the guard after the restore,
    // where nothing is written), and the entry applied the plan again.
    EXPECT_EQ(read_text(folder / "hook.txt").substr(0, 4), "1 1 ") << log;
    EXPECT_NE(err.find("savestate: SAVED slot 1"), std::string::npos) << log;
    EXPECT_NE(err.find("rejected after savestate restore"), std::string::npos) << log;
    EXPECT_EQ(out.find("reapplied mod plan"), std::string::npos) << log;
    EXPECT_EQ(count(out, "quillomar: applied mod plan "), 2u) << log;
    EXPECT_EQ(word_at(result, kVerdict), 1u) << log;
    fs::remove_all(root);
}
