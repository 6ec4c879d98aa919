// The launcher's path machinery: upward search, configured paths, the
// remembered-choice files and the dialog's headless branch.
#include <gtest/gtest.h>

#include <cstdio>

#include "host/services/host_services.h"
#include "host/launcher/launcher.h"
#include "host/startup/port/port_ini.h"
#include "host/startup/startup.h"
#include "launcher_test_util.h"

using namespace launcher_test;

namespace {

// Folder of the running test binary, worked out once before the tests start. The path functions
// below are also called with a null argv[0], so this is the base they must arrive at, and the
// remembered-choice files really are written there.
const fs::path kExeDir = exe_dir_from_argv(nullptr);

// Gives each test its own work folder and choice file, and puts the process-wide window flags and
// launcher services back afterwards, so a test may change them freely.
class LauncherPaths : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work_folder();
        // One remembered-choice file per test: the tests run in parallel and
        // share the executable's folder.
        cfg_name = std::string("ztest_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".cfg";
        // Points into cfg_name's buffer, so cfg_name must not change after this.
        cfg = cfg_name.c_str();
    }
    void TearDown() override {
        g_headless = false;
        g_hidden_window = false;
        launcher_reset_services();
        std::error_code ec;
        // Not every test creates this file. The error_code form keeps a failed removal from
        // throwing out of TearDown.
        fs::remove(kExeDir / cfg, ec);
    }
    fs::path folder;
    std::string cfg_name;
    const char* cfg = nullptr;
};

TEST_F(LauncherPaths, UpwardSearchFindsTheNearestFolderHoldingTheRelativePath) {
    write_text(folder / "bios" / "scph1001.bin", "x");
    write_text(folder / "a" / "bios" / "scph1001.bin", "y");
    fs::create_directories(folder / "a" / "b" / "c");
    // Both folder and folder/a hold the file. The climb from c passes b, which has none, and stops
    // at a, so the nearer one wins. The result is the folder, not the file in it.
    EXPECT_EQ(find_upward(folder / "a" / "b" / "c", "bios/scph1001.bin"), folder / "a");
    // The starting path need not exist: its last part was never created, yet the climb still
    // reaches a.
    EXPECT_EQ(find_upward(folder / "a" / "b" / "c" / "not-a-folder.txt", "bios/scph1001.bin"), folder / "a");
    EXPECT_EQ(find_upward(folder, "bios/scph1001.bin"), folder);
    EXPECT_TRUE(find_upward(folder / "a", "bios/nothing-like-this.bin").empty());
}

TEST_F(LauncherPaths, ConfiguredPathsResolveOnlyWhereTheRulesSay) {
    write_text(folder / "game.cue", "x");
    EXPECT_EQ(resolve_existing_runtime_path((folder / "game.cue").string(), nullptr), folder / "game.cue");
    // An absolute path that does not exist is not searched for elsewhere.
    EXPECT_TRUE(resolve_existing_runtime_path((folder / "missing" / "game.cue").string(), nullptr).empty());
    EXPECT_TRUE(resolve_existing_runtime_path("", nullptr).empty());
    // A relative path beside the executable is found there.
    EXPECT_EQ(resolve_existing_runtime_path("launcher_tests", nullptr), kExeDir / "launcher_tests");
    EXPECT_TRUE(resolve_existing_runtime_path("no/such/runtime/file.bin", nullptr).empty());
    EXPECT_TRUE(anchor_on_exe_dir(nullptr, "").empty());
    // Unlike the lookup above, anchoring does not require the file to exist: cards/a.mcd is never
    // created. An empty path stays empty instead of turning into the executable's folder.
    EXPECT_EQ(anchor_on_exe_dir(nullptr, "cards/a.mcd"), kExeDir / "cards/a.mcd");
    EXPECT_EQ(anchor_on_exe_dir(nullptr, "/abs/a.mcd"), fs::path("/abs/a.mcd"));
}

TEST_F(LauncherPaths, RememberedPathsReadTheFirstLineOnly) {
    struct Case {
        const char* content;
        fs::path expected;
    };
    // CR and LF are both stripped. A drive-letter path counts as absolute, so it is not joined to
    // kExeDir. An empty first line means no choice, even with a path on the second. A relative
    // entry is anchored on kExeDir.
    const Case cases[] = {
        {"/discs/game.cue\r\n", "/discs/game.cue"},
        {"C:/Games/game.cue\r\n", "C:/Games/game.cue"},
        {"\n/discs/later.cue\n", ""},
        {"", ""},
        {"discs/game.cue", kExeDir / "discs/game.cue"},
    };
    for (const Case& c : cases) {
        write_text(kExeDir / cfg, c.content);
        EXPECT_EQ(read_cached_path(nullptr, cfg), c.expected) << c.content;
    }
    std::error_code ec;
    fs::remove(kExeDir / cfg, ec);
    EXPECT_TRUE(read_cached_path(nullptr, cfg).empty());
}

TEST_F(LauncherPaths, RememberedPathsAreRelativeInsideTheExecutableFolderAndReplacedWhole) {
    write_text(kExeDir / cfg, "old choice\n");
    const fs::path inside = kExeDir / "discs" / "game.cue";
    // The target does not exist, and writing does not need it to. The stored relative form is the
    // one the previous test reads back against kExeDir.
    write_cached_path(nullptr, cfg, inside);
    EXPECT_EQ(read_text(kExeDir / cfg), "discs/game.cue\n");
    write_cached_path(nullptr, cfg, folder.root_path() / "elsewhere" / "game.cue");
    EXPECT_EQ(read_text(kExeDir / cfg), "/elsewhere/game.cue\n");
    EXPECT_FALSE(fs::exists(kExeDir / (std::string(cfg) + ".tmp")));
}

// Without a dialog the message names the command-line option; the chooser is
// never asked in a headless run or with the window hidden.
TEST_F(LauncherPaths, HeadlessRunsNeverOpenTheDialog) {
    // Static, so the lambda can count without a capture. The separate reset matters when the test
    // is repeated in one process, as the initialiser runs only once.
    static int asked = 0;
    asked = 0;
    launcher_set_services({nullptr, [](const std::string&, const std::vector<PlatformFileFilter>&, std::string* p) {
                               ++asked;
                               *p = "/x";
                               return PlatformFileChoice::chosen;
                           }});
    // Mode 0 sets only g_headless and mode 1 only g_hidden_window, so each flag must block the
    // chooser by itself.
    for (int mode = 0; mode < 2; ++mode) {
        g_headless = mode == 0;
        g_hidden_window = mode == 1;
        fs::path out;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(pick_runtime_file("Select disc", {}, out, "--disc"), 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("quillomar: headless \xE2\x80\x94 cannot prompt for 'Select disc'.\n  Supply it on the "
                           "command line:  --disc <path>   (or set it in game.toml).\n"),
                  std::string::npos)
            << err;
    }
    EXPECT_EQ(asked, 0);
    // The counter-check: with both flags clear the same call reaches the stub, so the zero count
    // above was not due to a stub that was never installed.
    g_headless = g_hidden_window = false;
    fs::path out;
    EXPECT_EQ(pick_runtime_file("Select disc", {}, out, "--disc"), 1);
    EXPECT_EQ(out, fs::path("/x"));
    EXPECT_EQ(asked, 1);
}

TEST_F(LauncherPaths, WarningsAreBoxedOnlyWithAVisibleWindow) {
    static std::string seen;
    seen.clear();
    launcher_set_services({[](uint32_t flags, const char* title, const char* message) {
                               seen += std::to_string(flags) + " " + title + ": " + message + "\n";
                               return true;
                           },
                           nullptr});
    ::testing::internal::CaptureStderr();
    launcher_warning("Title", "Message");
    // Set between the two calls, so both messages reach stderr but only the first is boxed.
    g_hidden_window = true;
    launcher_warning("Hidden", "Not boxed");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Title: Message\nHidden: Not boxed\n");
    EXPECT_EQ(seen, "32 Title: Message\n");
}

}  // namespace
