// A guest program booted from a disc made in the test whose entry prints "C",
// calls a function that jumps to address 0 and would then print "B": the jump
// inside the call ends the run as a guest stop (the report, a "Game Stopped"
// box when windowed, exit code 1), and "B" is never printed.
#include <gtest/gtest.h>

#include "disc_check_util.h"

using namespace disc_check;

namespace {

TEST(GuestZeroJump, AJumpToAddressZeroInsideACallEndsTheRunAsAGuestStop) {
    const fs::path folder = work_folder();
    make_program_disc(GUEST_PROGRAM_ZERO_JUMP_CALL_GUEST_EXE, folder / "disc", "zerojump");
    const fs::path program = folder / "program";
    copy_program(program, false);
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        std::vector<std::string> args = {"--game", (folder / "disc" / "game.toml").string()};
        if (headless) args.insert(args.begin(), "--headless");
        // Should the call come back, the program prints "B" and spins: the
        // run is ended there.
        const ProgramRun r = run_program(program, program, args, "tty: B\n");
        ASSERT_TRUE(r.ended) << "the run ends by itself\n" << r.output;
        EXPECT_EQ(r.exit_code, 1) << r.output;
        EXPECT_NE(r.output.find("tty: C\n"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("tty: B\n"), std::string::npos) << "the call never came back\n" << r.output;
        const std::string reason = "guest went to address 0 inside a call (ra=0x8001";
        const size_t fatal = r.output.find("FATAL: " + reason);
        ASSERT_NE(fatal, std::string::npos) << r.output;
        const size_t line = r.output.find("quillomar: crash report ");
        ASSERT_NE(line, std::string::npos) << r.output;
        const fs::path report = r.output.substr(line + 24, r.output.find('\n', line) - line - 24);
        EXPECT_TRUE(fs::exists(report)) << report;
        EXPECT_NE(read_text(report.parent_path() / "psx_crash.txt").find(reason), std::string::npos);
        if (headless) {
            EXPECT_EQ(r.boxes, "") << "a headless run shows no box";
        } else {
            EXPECT_NE(r.boxes.find("[Game Stopped]\nThe game stopped: " + reason), std::string::npos) << r.boxes;
            EXPECT_EQ(r.boxes.find("box ", r.boxes.find("box ") + 1), std::string::npos) << "one box\n" << r.boxes;
        }
    }
}

}  // namespace
