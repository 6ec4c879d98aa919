// The program as a process under an X server of the test's own, booting the
// demo disc: what a player must be told reaches the screen as a box, found by
// its window's title.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/common/capture_measures.h"
#include "host/common/x_window.h"
#include "platform/process.h"
#include "staged_program.h"
#include "verdict_shot.h"
#include "tests/common/process_folder.h"

using host_test::capture_window;
using host_test::Child;
using host_test::press_keys;
using host_test::PrivateXServer;

namespace fs = std::filesystem;

namespace {

// True when a process whose parent is `pid` runs the program named `name`.
bool has_child_named(int pid, const std::string& name) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        std::ifstream stat(it->path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 > line.size()) continue;
        int parent = 0;
        std::istringstream rest(line.substr(close + 4));
        if (rest >> parent && parent == pid && line.substr(open + 1, close - open - 1) == name) return true;
    }
    return false;
}

// The folder holds a link to the program (a whole copy once the program is
// built again).
class ToldWindow : public told_test::TestFolderTest {
protected:
    void TearDown() override {
        program.stop();
        TestFolderTest::TearDown();
    }
    void SetUp() override {
        if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
        make_folder();
        std::string error;
        ASSERT_TRUE(x.start(ZENDREL_XVFB, folder, 260, 319, &error)) << error;
    }
    // Starts the program on the demo disc with `extra` arguments and waits
    // for its window.
    void start(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--renderer", "software", "--game",
                                         (fs::path(ZENDREL_DEMO_DIR) / "game.toml").string(), "--memcard-dir",
                                         (folder / "cards").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(program.start(ZENDREL_PROGRAM, args, folder,
                                  {{"DISPLAY", x.display()}, {"SDL_AUDIODRIVER", "dummy"}}, &error))
            << error;
    }
    // A staged program's run on the demo: the folder's game.toml written
    // (the demo's description), the arguments naming it, and the window's
    // environment.
    std::vector<std::string> staged_demo_args() {
        std::ofstream(folder / "game.toml") << told_test::demo_game_toml("");
        return {"--renderer", "software", "--game", (folder / "game.toml").string(), "--memcard-dir",
                (folder / "cards").string()};
    }
    host_test::Environment window_env() const { return {{"DISPLAY", x.display()}, {"SDL_AUDIODRIVER", "dummy"}}; }
    // True when a window titled with `title` shows within `seconds`.
    bool shows(const std::string& title, int seconds) {
        return capture_window(ZENDREL_XCAPTURE, x.display(), title, folder / "shot.ppm", seconds, &report);
    }
    void press(const std::vector<std::string>& keys) {
        EXPECT_TRUE(press_keys(ZENDREL_XKEY, x.display(), "zendrel", keys, 60, &report)) << report;
    }

    PrivateXServer x;
    Child program;
    std::string report;
};

TEST_F(ToldWindow, F1OpensTheSettingsBox) {
    start();
    ASSERT_TRUE(shows("zendrel", 30)) << report << program.output_now();
    press({"F1"});
    EXPECT_TRUE(shows("Game settings", 20)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
}

// The savestate folder of the built-in BIOS is taken by a file, so no slot
// can be written there (a folder that is read-only even to the superuser).
TEST_F(ToldWindow, ASaveThatCannotBeWrittenShowsTheFailureBox) {
    fs::create_directories(folder / "cards");
    std::ofstream(folder / "cards" / "openbios") << "not a folder";
    start();
    ASSERT_TRUE(shows("zendrel", 30)) << report << program.output_now();
    press({"F7"});
    press({"s"});
    EXPECT_TRUE(shows("Savestate Not Saved", 20)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    EXPECT_NE(program.output_now().find("Savestate Not Saved: Slot 1 could not be saved in "), std::string::npos)
        << program.output_now();
}

// The program alone in a folder of the test (no remembered disc beside it),
// so that the start-up asks for the disc in the desktop file chooser; an end
// request while the chooser's window is up ends the program (a chooser that
// nobody answers stays open for ever, so a program that waited for it would
// never end: the end is awaited with a stuck guard only), and the ended
// chooser is not taken for a missing one.
TEST_F(ToldWindow, AnEndRequestWhileTheChooserIsOpenEndsTheProgram) {
    if (!fs::exists("/usr/bin/zenity")) GTEST_SKIP() << "zenity is not installed (scripts/setup.sh installs it)";
    const fs::path program_dir = folder / "program";
    fs::create_directories(program_dir / "bios");
    fs::create_hard_link(ZENDREL_PROGRAM, program_dir / "zendrel");
    fs::copy_file(fs::path(ZENDREL_PROGRAM).parent_path() / "bios" / "openbios.bin",
                  program_dir / "bios" / "openbios.bin");
    fs::copy_file(fs::path(ZENDREL_PROGRAM).parent_path() / "game.toml", program_dir / "game.toml");
    struct Case {
        int signal;
        const char* origin;
    };
    for (const Case c : {Case{SIGTERM, "signal_sigterm"}, Case{SIGINT, "signal_sigint"}}) {
        SCOPED_TRACE(c.origin);
        Child run;
        std::string error;
        ASSERT_TRUE(run.start((program_dir / "zendrel").string(), {"--renderer", "software"}, folder,
                              {{"DISPLAY", x.display()}, {"SDL_AUDIODRIVER", "dummy"}}, &error))
            << error;
        const int pid = platform_process_id(run.p);
        // The chooser's window is up (stuck guard: 60 s).
        ASSERT_TRUE(host_test::window_shown(ZENDREL_XCAPTURE, x.display(), "disc image (.cue", folder / "chooser.ppm",
                                            60, &report))
            << "stuck: the file chooser's window did not show\n" << report << run.output_now();
        ASSERT_TRUE(has_child_named(pid, "zenity")) << "the chooser is the program's child\n" << run.output_now();
        ASSERT_EQ(::kill(pid, c.signal), 0);
        int code = -1;
        const bool ended = platform_process_wait_for(run.p, 60000, &code) == PlatformWaitResult::exited;
        EXPECT_TRUE(ended) << "stuck: the program's end after the request did not come in 60 s";
        run.stop();
        EXPECT_EQ(code, 0);
        for (const char* wrong : {"not installed", "was not found", "File Chooser Not Available"})
            EXPECT_EQ(run.output_now().find(wrong), std::string::npos) << wrong << "\n" << run.output_now();
        EXPECT_NE(run.output_now().find(std::string("asked to end during the start-up (") + c.origin + ")"),
                  std::string::npos)
            << run.output_now();
    }
}

// A selections file that does not parse switches the mods off, and a
// manifest that does not parse is ignored: both are named in the one box of
// the start, and each stderr line is printed once (the manifest's path once).
TEST_F(ToldWindow, ModOutcomesOfTheStartShowInOneBox) {
    const fs::path staged = told_test::stage_program(folder);
    const fs::path mods = staged.parent_path() / "mods";
    fs::create_directories(mods / "installed" / "broken" / "1.0.0");
    std::ofstream(mods / "state.toml") << "[[package]\nid = \"x\"\n";
    const fs::path manifest = mods / "installed" / "broken" / "1.0.0" / "manifest.toml";
    std::ofstream(manifest) << "id = 5\n";
    std::string error;
    ASSERT_TRUE(program.start(staged.string(), staged_demo_args(), folder, window_env(), &error)) << error;
    EXPECT_TRUE(shows("Mods", 30)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    const std::string& out = program.output_now();
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("quillomar: mods unavailable: "), 1u) << out;
    EXPECT_EQ(count("quillomar: mod manifest ignored: "), 1u) << out;
    EXPECT_EQ(count(manifest.string() + ": " + manifest.string()), 0u) << "the path once at the line's head:\n" << out;
}

// A run ended by a fault signal another process sent (this test) is told at
// the next windowed start as that, with the sender's id, in one box with the
// report's path, and at the start after that no more.
TEST_F(ToldWindow, AStartAfterACrashShowsTheCrashBoxOnce) {
    const fs::path staged = told_test::stage_program(folder);
    const std::vector<std::string> args = staged_demo_args();
    const host_test::Environment env = window_env();
    std::string error;
    {
        Child crashed;
        ASSERT_TRUE(crashed.start(staged.string(), args, folder, env, &error)) << error;
        ASSERT_TRUE(crashed.wait_for_output("TEST.EXE verdict", 30)) << crashed.output_now();
        ASSERT_EQ(::kill(platform_process_id(crashed.p), SIGSEGV), 0);
        EXPECT_NE(crashed.wait(), 0);
    }
    const fs::path report = staged.parent_path() / "diagnostics" / "psx_last_run_report.json";
    ASSERT_TRUE(fs::exists(report));
    ASSERT_TRUE(program.start(staged.string(), args, folder, env, &error)) << error;
    EXPECT_TRUE(shows("Last Run Ended by a Signal", 20)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    EXPECT_NE(program.output_now().find("Last Run Ended by a Signal: The last run of the program was ended by signal 11 "
                                  "(SIGSEGV), sent by another process (pid " +
                                  std::to_string(::getpid()) + "); it was not a fault of the program."),
              std::string::npos)
        << program.output_now();
    EXPECT_EQ(program.output_now().find("a fault of the program ("), std::string::npos) << program.output_now();
    EXPECT_NE(program.output_now().find("Its report was written to:\n" + report.string()), std::string::npos)
        << program.output_now();
    // The next start has nothing to tell.
    Child next;
    ASSERT_TRUE(next.start(staged.string(), args, folder, env, &error)) << error;
    EXPECT_TRUE(next.wait_for_output("TEST.EXE verdict", 30)) << next.output_now();
    next.stop(2000);
    EXPECT_EQ(next.output_now().find("Last Run"), std::string::npos) << next.output_now();
}

// The README's colour styles, each one line in zendrel-port.ini: the preset
// beside the program loads (no refusal), and the vibrant style changes the
// picture of the demo's verdict against the neutral one.
TEST_F(ToldWindow, TheColourStylesLoadAndVibrantChangesThePicture) {
    const fs::path staged = told_test::stage_program(folder);
    std::ofstream(folder / "game.toml") << told_test::demo_game_toml("");
    host_test::Picture pictures[2];
    const char* styles[2] = {"neutral", "vibrant"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(styles[i]);
        std::ofstream(staged.parent_path() / "zendrel-port.ini") << "style=" << styles[i] << "\n";
        const told_test::VerdictShot run = told_test::verdict_shot(
            staged.string(),
            {"--renderer", "opengl", "--game", (folder / "game.toml").string(), "--memcard-dir",
             (folder / "cards").string()},
            folder, {}, x.display(), folder / (std::string(styles[i]) + ".ppm"));
        ASSERT_TRUE(run.captured) << run.report << "\n" << run.output;
        pictures[i] = run.picture;
        EXPECT_NE(run.output.find("quillomar: post shader '" +
                                  (staged.parent_path() / "zendrel-postfx" / (std::string(styles[i]) + ".pfx")).string()),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("not loaded"), std::string::npos) << run.output;
    }
    EXPECT_GT(host_test::differing(pictures[0], pictures[1]), 0.05) << "vibrant differs from neutral";
}

// A mod whose write guards the demo's verdict word (0 when the program is
// loaded; the demo writes it once its screen is drawn): a savestate made
// after the verdict holds neither the guarded bytes nor the mod's, so its
// restore refuses the plan. Windowed, the refusal is a box; headless a line.
TEST_F(ToldWindow, ASavestateRestoreThatRefusesTheModsShowsABox) {
    const fs::path staged = told_test::stage_program(folder);
    const fs::path package = staged.parent_path() / "mods" / "installed" / "verdict-word" / "1.0.0";
    fs::create_directories(package);
    std::ofstream(package / "manifest.toml")
        << "format_version = 9\nid = \"verdict-word\"\nversion = \"1.0.0\"\nname = \"Verdict word\"\n\n"
           "[[target]]\ngame_id = \"*\"\n\n[[feature]]\nid = \"word\"\nname = \"Word\"\ndefault_enabled = true\n\n"
           "[[patch]]\nfeature = \"word\"\ntarget = \"main_exe\"\naddress = 0x801A0060\n"
           "expected = \"00 00 00 00\"\nreplace = \"77 00 00 00\"\n";
    const std::vector<std::string> args = staged_demo_args();
    const host_test::Environment env = window_env();
    std::string error;
    {
        // The plan applied at the entry, the state saved after the verdict.
        Child saving;
        ASSERT_TRUE(saving.start(staged.string(), args, folder, env, &error)) << error;
        ASSERT_TRUE(saving.wait_for_output("TEST.EXE verdict: PASS", 30)) << saving.output_now();
        EXPECT_NE(saving.output_now().find("quillomar: applied mod plan "), std::string::npos) << saving.output_now();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(press_keys(ZENDREL_XKEY, x.display(), "zendrel", {"F7"}, 60, &report)) << report;
        EXPECT_TRUE(press_keys(ZENDREL_XKEY, x.display(), "zendrel", {"s"}, 60, &report)) << report;
        bool saved = false;
        for (int i = 0; i < 600 && !saved; ++i) {  // a stuck guard of 60 s
            std::error_code ec;
            for (fs::recursive_directory_iterator it(folder / "cards", ec), end; !ec && it != end; it.increment(ec))
                saved = saved || it->path().filename().string().find("_slot00.pst") != std::string::npos;
            if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        saving.stop(2000);
        ASSERT_TRUE(saved) << "stuck: slot 1 was not saved in 60 s\n" << saving.output_now();
    }
    const std::string refused = "rejected after savestate restore at 0x801A0060";
    const auto count = [](const std::string& out, const std::string& what) {
        size_t n = 0;
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
        return n;
    };
    host_test::Environment load = env;
    load.push_back({"PSX_LOAD_SLOT", "0"});
    ASSERT_TRUE(program.start(staged.string(), args, folder, load, &error)) << error;
    EXPECT_TRUE(shows("Mods Not Applied", 30)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    EXPECT_NE(program.output_now().find("quillomar: PSX_LOAD_SLOT=0 staged"), std::string::npos) << program.output_now();
    EXPECT_EQ(count(program.output_now(), refused), 1u) << program.output_now();
    EXPECT_EQ(program.output_now().find("booting unmodified"), std::string::npos) << "the entry took the plan:\n"
                                                                            << program.output_now();

    // Headless: the line, once.
    Child headless;
    std::vector<std::string> headless_args = args;
    headless_args.push_back("--headless");
    ASSERT_TRUE(headless.start(staged.string(), headless_args, folder, {{"SDL_AUDIODRIVER", "dummy"}, {"PSX_LOAD_SLOT", "0"}},
                               &error))
        << error;
    EXPECT_TRUE(headless.wait_for_output(refused, 30)) << headless.output_now();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    headless.stop(2000);
    EXPECT_EQ(count(headless.output_now(), refused), 1u) << headless.output_now();
    EXPECT_NE(headless.output_now().find("the restored game runs unmodified until its program is loaded again"),
              std::string::npos)
        << headless.output_now();
}

}  // namespace
