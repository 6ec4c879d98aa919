// The program's start-up with the hidden OpenGL context on the demo disc: the
// renderer comes up and the demo reaches its PASS verdict.
#include <gtest/gtest.h>

#include <string>

#include "bios/boot_e2e/demo_run.h"

namespace {

using namespace demo_test;

TEST(GlHeadlessRoad, DemoPassesWithTheHiddenContext) {
    // The run gets a process started afresh: a GL context made in this process
    // by an earlier test of the program would be inherited half alive by a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path folder = work_folder("gl_headless_road");
    const fs::path demo(ZENDREL_DEMO_DIR);
    EXPECT_EXIT(run_demo(folder,
                         {"--headless-opengl", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game",
                          (demo / "game.toml").string(), "--disc", (demo / "zendrel-demo.iso").string(),
                          "--memcard-dir", (folder / "cards").string()},
                         1800),
                ::testing::ExitedWithCode(0), "");
    const std::string out = read_text(folder / "stdout.txt");
    EXPECT_NE(out.find("quillomar: GL GPU pipeline ready (internal scale "), std::string::npos) << out;
    EXPECT_NE(out.find("quillomar: hidden OpenGL headless enabled"), std::string::npos);
    const std::vector<uint8_t> result = read_bytes(folder / "result.bin");
    ASSERT_GE(result.size(), kLines + 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&result[kLines]), 4), "PASS");
}

}  // namespace
