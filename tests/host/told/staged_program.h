// The program alone in a folder of a test: a hard link of the built program
// and a copy of the built-in BIOS image in bios/ beside it, so that what the
// program reads and writes beside itself (settings, mods, caches, remembered
// choices) is the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/common/process_folder.h"

namespace told_test {

namespace fs = std::filesystem;

inline fs::path stage_program(const fs::path& folder) {
    const fs::path dir = folder / "program";
    fs::create_directories(dir / "bios");
    const fs::path program = dir / "zendrel";
    if (!fs::exists(program)) fs::create_hard_link(ZENDREL_PROGRAM, program);
    const fs::path image = dir / "bios" / "openbios.bin";
    if (!fs::exists(image)) fs::copy_file(fs::path(ZENDREL_PROGRAM).parent_path() / "bios" / "openbios.bin", image);
    const fs::path styles = fs::path(ZENDREL_PROGRAM).parent_path() / "zendrel-postfx";
    if (fs::exists(styles) && !fs::exists(dir / "zendrel-postfx"))
        fs::copy(styles, dir / "zendrel-postfx", fs::copy_options::recursive);
    return program;
}

// A test with a work folder of its own, named for the test, which goes when the
// test passed (a failed test's folder stays to be looked at).
class TestFolderTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        if (!folder.empty() && !HasFailure()) fs::remove_all(folder, ec);
    }
    void make_folder() {
        folder = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR,
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    fs::path folder;
};

// A game.toml for the demo disc (absolute paths) with `extra` lines in its
// [runtime] table. An `id` the demo disc does not carry is warned of in a
// windowed run: the window tests give none.
inline std::string demo_game_toml(const std::string& id, const std::string& extra = "") {
    const fs::path demo = ZENDREL_DEMO_DIR;
    const std::string id_line = id.empty() ? "" : "id = \"" + id + "\"\n";
    return "[game]\nname = \"told demo\"\n" + id_line + "exe = \"" + (demo / "TEST.EXE").string() +
           "\"\ndisc = \"" + (demo / "zendrel-demo.cue").string() +
           "\"\n\n[recompiler]\nseeds = \"seeds.txt\"\n\n[runtime]\nfast_boot = true\n" + extra;
}

}  // namespace told_test
