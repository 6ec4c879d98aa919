// The program as a process under an X server of the test's own, alone in a
// folder of the test and booting the demo disc in a window.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/common/x_window.h"
#include "host/told/staged_program.h"
#include "tests/common/process_folder.h"

namespace true_test {

namespace fs = std::filesystem;
using host_test::Child;

inline size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class TrueWindow : public told_test::TestFolderTest {
protected:
    void TearDown() override {
        program.stop();
        TestFolderTest::TearDown();
    }
    void SetUp() override {
        if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
        make_folder();
        staged = told_test::stage_program(folder);
        std::string error;
        ASSERT_TRUE(x.start(ZENDREL_XVFB, folder, 320, 379, &error)) << error;
        std::ofstream(folder / "game.toml") << told_test::demo_game_toml("");
    }
    // Starts the staged program on the demo disc in a window, with the
    // renderer the command line names (and its other arguments, such as
    // --hidden-window: no box then waits for the player).
    void start(host_test::Environment env = {}, const std::string& renderer = "software",
               const std::vector<std::string>& more = {}) {
        env.push_back({"DISPLAY", x.display()});
        env.push_back({"SDL_AUDIODRIVER", "dummy"});
        std::vector<std::string> args = {"--renderer", renderer, "--game", (folder / "game.toml").string(),
                                         "--memcard-dir", (folder / "cards").string()};
        args.insert(args.end(), more.begin(), more.end());
        std::string error;
        ASSERT_TRUE(program.start(staged.string(), args, folder, env, &error)) << error;
    }
    // True when a window titled with `title` shows within `seconds`.
    bool shows(const std::string& title, int seconds) {
        return host_test::capture_window(ZENDREL_XCAPTURE, x.display(), title, folder / "shot.ppm", seconds, &report);
    }

    fs::path staged;
    host_test::PrivateXServer x;
    Child program;
    std::string report;
};

}  // namespace true_test
