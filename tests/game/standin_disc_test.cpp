// The stand-in game disc as a user boots it: the program started as a process
// on each disc format the build makes. The BIOS boots MAIN.EXE, the text guard
// arms with the disc's boot executable as its reference (the set declares no
// digest), the translated entry runs (BSS, stack, gp, heap), main runs
// translated through the game's initialisation to the title screen, and the
// game keeps running its own code there (no routine without a row on this
// road, so no crash report) until the program is asked to end. In a window of
// a private X server, Cross pressed on the keyboard at the title starts the
// game, which plays on translated.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/common/child_program.h"
#include "host/common/x_window.h"
#include "host/startup/startup_test_util.h"
#include "standin_program.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

fs::path program_in(const fs::path& folder) { return game_test::program_in(folder, ZENDREL_PROGRAM); }

TEST(StandinDisc, BootsThroughTheBiosAndRunsTheGameToItsTitleScreen) {
    const fs::path dir = ZENDREL_STANDIN_DIR;
    for (const char* disc : {"zendrel-standin.iso", "zendrel-standin.cue", "zendrel-standin.chd"}) {
        SCOPED_TRACE(disc);
        // A folder in this build tree, so that test runs of other trees never share it.
        const fs::path folder = startup_test::work_folder(std::string("standin_") + disc);
        const fs::path program = program_in(folder);
        host_test::Child child;
        std::string error;
        ASSERT_TRUE(child.start(program.string(),
                                {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game",
                                 (dir / "game.toml").string(), "--disc", (dir / disc).string(), "--memcard-dir",
                                 (folder / "cards").string()},
                                folder, {}, &error))
            << error;
        // The game prints its CD library's start-up line once main's initialisation
        // runs; then it waits at the title screen for a button.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (child.running() && std::chrono::steady_clock::now() < deadline &&
               child.output_now().find("tty: lib CD library 1.0") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ASSERT_TRUE(child.running()) << "the program ended on its own\n" << child.output_now();
        EXPECT_TRUE(child.stop(10000)) << "the program did not end when asked";
        EXPECT_NE(child.output_now().find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"),
                  std::string::npos)
            << child.output_now();
        EXPECT_EQ(child.output_now().find("refused"), std::string::npos) << child.output_now();
        EXPECT_NE(child.output_now().find("tty: lib CD library 1.0"), std::string::npos) << child.output_now();
        EXPECT_EQ(child.output_now().find("BREAK @ PC="), std::string::npos) << child.output_now();
        EXPECT_FALSE(fs::exists(folder / "diagnostics" / "psx_crash.txt"));
        // The exit report: the frames went by while the game ran.
        const std::string report = read_text(folder / "diagnostics" / "psx_last_run_report.json");
        const size_t f = report.find("\"frame\": ");
        ASSERT_NE(f, std::string::npos) << report;
        EXPECT_GE(std::stoul(report.substr(f + 9)), 100u) << report;
    }
}

TEST(StandinDisc, InAWindowCrossAtTheTitleStartsPlayAndTheGamePlaysOn) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XKEY).empty()) GTEST_SKIP() << "xkey was not built (no X11 library)";
    const fs::path dir = ZENDREL_STANDIN_DIR;
    const fs::path folder = startup_test::work_folder("standin_window_play");
    host_test::PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, folder, 380, 439, &error)) << error;
    const fs::path program = program_in(folder);
    host_test::Child child;
    ASSERT_TRUE(child.start(program.string(),
                            {"--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (dir / "game.toml").string(), "--disc",
                             (dir / "zendrel-standin.iso").string(), "--memcard-dir", (folder / "cards").string()},
                            folder, {{"DISPLAY", x.display()}, {"SDL_AUDIODRIVER", "dummy"}}, &error))
        << error;
    // The X key is Cross in the default bindings. Pressed once a second for
    // half a minute from the game's start-up on: the loading screens ignore
    // it, the title starts the game on it, and in play it is the fire button.
    std::string report;
    int presses = 0;
    const auto start = std::chrono::steady_clock::now();
    while (child.running() && std::chrono::steady_clock::now() < start + std::chrono::seconds(90) && presses < 30) {
        if (child.output_now().find("tty: lib CD library 1.0") != std::string::npos &&
            host_test::press_keys(ZENDREL_XKEY, x.display(), "zendrel", {"x"}, 150, &report))
            ++presses;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    EXPECT_EQ(presses, 30) << "xkey: " << report;
    ASSERT_TRUE(child.running()) << "the program ended on its own\n" << child.output_now();
    EXPECT_TRUE(child.stop(10000)) << "the program did not end when asked";
    // Every routine the title and play ran has a translation: no BREAK word,
    // no jump into untranslated code, no crash report.
    EXPECT_EQ(child.output_now().find("FATAL:"), std::string::npos) << child.output_now();
    EXPECT_FALSE(fs::exists(folder / "diagnostics" / "psx_crash.txt"));
}

}  // namespace
