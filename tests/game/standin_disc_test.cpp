// The stand-in game disc as a user boots it: the program started as a process
// on each disc format the build makes. The BIOS boots MAIN.EXE, the text guard
// arms with the disc's boot executable as its reference (the set declares no
// digest), the translated entry runs (BSS, stack, gp, heap), main runs
// translated and the run stops with a crash report naming the first routine it
// reaches without a row in the game set.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/common/child_program.h"
#include "host/startup/startup_test_util.h"
#include "main_road.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(StandinDisc, BootsThroughTheBiosAndRunsMainUpToItsFirstUntranslatedRoutine) {
    const fs::path dir = ZENDREL_STANDIN_DIR;
    u32 first = 0;
    for (const char* disc : {"zendrel-standin.iso", "zendrel-standin.cue", "zendrel-standin.chd"}) {
        SCOPED_TRACE(disc);
        // A folder in this build tree, so that test runs of other trees never share it.
        const fs::path folder = startup_test::work_folder(std::string("standin_") + disc);
        // The program (with its built-in BIOS image beside it) runs from a copy in
        // the test's folder, so that its diagnostics folder is the test's own.
        const fs::path program = folder / "zendrel";
        fs::copy_file(ZENDREL_PROGRAM, program);
        fs::create_directories(folder / "bios");
        fs::copy_file(ZENDREL_OPENBIOS_IMAGE, folder / "bios" / "openbios.bin");
        host_test::Child child;
        std::string error;
        ASSERT_TRUE(child.start(program.string(),
                                {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game",
                                 (dir / "game.toml").string(), "--disc", (dir / disc).string(), "--memcard-dir",
                                 (folder / "cards").string()},
                                folder, {}, &error))
            << error;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (child.running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_FALSE(child.running()) << "still running after 120 s";
        const int code = child.wait();
        EXPECT_NE(code, 0);
        EXPECT_NE(child.output.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"),
                  std::string::npos)
            << child.output;
        EXPECT_EQ(child.output.find("refused"), std::string::npos) << child.output;
        const u32 stop = game_road::break_pc(child.output);
        EXPECT_TRUE(game_road::is_untranslated_stop(stop)) << game_road::hex8(stop) << "\n" << child.output;
        EXPECT_NE(read_text(folder / "diagnostics" / "psx_crash.txt").find(game_road::hex8(stop)), std::string::npos);
        // Every disc format takes the same road.
        if (first == 0) first = stop;
        EXPECT_EQ(stop, first);
    }
}

}  // namespace
