// The program as a process under an X server of the test's own, booting the
// demo disc: what a player must be told reaches the screen as a box, found by
// its window's title.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/common/x_window.h"
#include "tests/common/process_folder.h"

using host_test::capture_window;
using host_test::Child;
using host_test::press_keys;
using host_test::PrivateXServer;

namespace fs = std::filesystem;

namespace {

class ToldWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
        folder = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR,
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    // True when a window titled with `title` shows within `seconds`.
    bool shows(const std::string& title, int seconds) {
        return capture_window(ZENDREL_XCAPTURE, x.display(), title, folder / "shot.ppm", seconds, &report);
    }
    void press(const std::vector<std::string>& keys) {
        EXPECT_TRUE(press_keys(ZENDREL_XKEY, x.display(), "zendrel", keys, 60, &report)) << report;
    }

    fs::path folder;
    PrivateXServer x;
    Child program;
    std::string report;
};

TEST_F(ToldWindow, F1OpensTheSettingsBox) {
    start();
    ASSERT_TRUE(shows("zendrel", 30)) << report << program.output;
    press({"F1"});
    EXPECT_TRUE(shows("Game settings", 20)) << report << "\nprogram output:\n" << program.output;
    program.stop(2000);
}

// The savestate folder of the built-in BIOS is taken by a file, so no slot
// can be written there (a folder that is read-only even to the superuser).
TEST_F(ToldWindow, ASaveThatCannotBeWrittenShowsTheFailureBox) {
    fs::create_directories(folder / "cards");
    std::ofstream(folder / "cards" / "openbios") << "not a folder";
    start();
    ASSERT_TRUE(shows("zendrel", 30)) << report << program.output;
    press({"F7"});
    press({"s"});
    EXPECT_TRUE(shows("Savestate Not Saved", 20)) << report << "\nprogram output:\n" << program.output;
    program.stop(2000);
    EXPECT_NE(program.output.find("Savestate Not Saved: Slot 1 could not be saved in "), std::string::npos)
        << program.output;
}

}  // namespace
