// The program as a process on the demo disc, alone in a folder of the test:
// what it prints when a file beside it refuses it, and that a run needs no
// data folder when no mod asks for one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/common/child_program.h"
#include "staged_program.h"
#include "tests/common/process_folder.h"

using host_test::Child;
using namespace told_test;

namespace {

constexpr const char* kPass = "TEST.EXE verdict: PASS";

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The folder holds a link to the program (a whole copy once the program is
// built again).
class ToldProcess : public TestFolderTest {
protected:
    void SetUp() override {
        make_folder();
        program = stage_program(folder);
        id = "TOLD" + std::to_string(::getpid());
    }
    // Runs the program headless on the demo until its verdict (or 60 s) and
    // ends it; the whole output.
    std::string run_to_verdict(const std::string& game_extra = "") {
        std::ofstream(folder / "game.toml") << demo_game_toml(id, game_extra);
        Child run;
        std::string error;
        EXPECT_TRUE(run.start(program.string(),
                              {"--headless", "--game", (folder / "game.toml").string(), "--memcard-dir",
                               (folder / "cards").string()},
                              folder, {{"SDL_AUDIODRIVER", "dummy"}}, &error))
            << error;
        EXPECT_TRUE(run.wait_for_output(kPass, 60)) << run.output_now();
        run.stop(2000);
        return run.output_now();
    }
    fs::path program;
    std::string id;
};

// With neither HOME nor XDG_DATA_HOME set and no mod selected, the run needs
// no data folder and plays the demo to its verdict.
TEST_F(ToldProcess, NoHomeAndNoModsReachesTheVerdict) {
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string saved_home = home ? home : "", saved_data = data ? data : "";
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    const std::string out = run_to_verdict();
    if (home) setenv("HOME", saved_home.c_str(), 1);
    if (data) setenv("XDG_DATA_HOME", saved_data.c_str(), 1);
    EXPECT_NE(out.find(kPass), std::string::npos) << out;
    EXPECT_EQ(out.find("cannot launch with selected mods"), std::string::npos) << out;
    EXPECT_EQ(count(out, "quillomar: mods active: none\n"), 1u) << out;
}

// A publication ledger that others may change is refused, and the refusal is
// printed once with what the user can do.
TEST_F(ToldProcess, AGroupWritableLedgerIsToldOnce) {
    const fs::path cache = program.parent_path() / "cache";
    fs::create_directories(cache / id);
    fs::permissions(cache, fs::perms::owner_all);
    fs::permissions(cache / id, fs::perms::owner_all);
    const fs::path ledger = cache / id / "published.sha256";
    std::ofstream(ledger) << std::string(64, 'a') << ' ' << std::string(64, 'b') << " 00000001 " << ledger.string()
                          << "\n";
    ASSERT_EQ(::chmod(ledger.c_str(), 0664), 0);
    const std::string out = run_to_verdict("overlay_cache = true\n");
    EXPECT_EQ(count(out, "overlay publication ledger " + ledger.string() +
                             " refused: is writable by group or others; no native module is loaded"),
              1u)
        << out;
    EXPECT_NE(out.find("delete the ledger"), std::string::npos) << out;
}

// Windowed with no display at all: one line says the window could not be
// opened, why and what happens, and the run ends with a failure code.
TEST_F(ToldProcess, NoDisplayIsToldAndEndsTheRun) {
    std::ofstream(folder / "game.toml") << demo_game_toml(id);
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
        unsetenv(name);
    }
    Child run;
    std::string error;
    const bool started = run.start(program.string(),
                                   {"--renderer", "software", "--game", (folder / "game.toml").string(),
                                    "--memcard-dir", (folder / "cards").string()},
                                   folder, {{"SDL_AUDIODRIVER", "dummy"}}, &error);
    for (const Saved& s : saved)
        if (s.set) setenv(s.name, s.value.c_str(), 1);
    ASSERT_TRUE(started) << error;
    const int code = run.wait();
    EXPECT_EQ(code, 1) << run.output_now();
    EXPECT_EQ(count(run.output_now(), "quillomar: the window could not be opened: no display was found"), 1u) << run.output_now();
    EXPECT_NE(run.output_now().find("the program ends. Start it from a desktop session, or with --headless"),
              std::string::npos)
        << run.output_now();
    EXPECT_EQ(run.output_now().find(kPass), std::string::npos) << "nothing runs unseen:\n" << run.output_now();
}

}  // namespace
