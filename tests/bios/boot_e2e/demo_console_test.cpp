// The demo disc's TEST.EXE prints its verdict with the BIOS's printf: the line
// goes through the TTY device to the expansion-2 serial port and comes out on
// the program's standard error, echoed by the guest TTY capture.
#include <gtest/gtest.h>

#include <string>

#include "demo_run.h"

using namespace demo_test;

namespace {

TEST(DemoConsole, TheGuestsPrintfLineReachesStandardError) {
    const fs::path folder = work_folder("DemoConsole");
    const fs::path game = fs::path(ZENDREL_DEMO_DIR) / "game.toml";
    const fs::path disc = fs::path(ZENDREL_DEMO_DIR) / "zendrel-demo.iso";
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_demo(folder,
                         {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", game.string(), "--disc",
                          disc.string(), "--memcard-dir", (folder / "cards").string()},
                         1800),
                ::testing::ExitedWithCode(0), "");
    const std::string err = read_text(folder / "stderr.txt");
    EXPECT_NE(err.find("tty: TEST.EXE verdict: PASS\n"), std::string::npos) << err;
    EXPECT_EQ(word_at(read_bytes(folder / "result.bin"), kVerdict), 1u) << "the verdict was PASS";
}

}  // namespace
