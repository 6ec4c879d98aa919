// The command line: exact options, rejoined paths, the positional BIOS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "host/startup/startup.h"
#include "startup_test_util.h"

using namespace startup_test;

namespace {

// The flags cleared here are process-wide and outlive a test, while the parsed values, the texts
// and the pointer array belong to the fixture object, which gtest builds anew for each test.
class CommandLine : public ::testing::Test {
protected:
    // PSX_HEADLESS is removed too, or a value set in the calling shell could turn headless on
    // where a test expects it off.
    void SetUp() override {
        g_headless = g_headless_opengl = g_hidden_window = false;
        unsetenv("PSX_HEADLESS");
        psx_netplay_config_defaults(&v.netplay_config);
    }
    void TearDown() override { g_headless = g_headless_opengl = g_hidden_window = false; }
    // Reads `args` (after the program name); the texts stay alive in `storage`.
    void read(std::vector<std::string> args) {
        storage = std::move(args);
        // The program name goes in before any pointer is taken: inserting at the front moves the
        // strings, and a short string may keep its text inside the object, so earlier pointers
        // would dangle.
        storage.insert(storage.begin(), "zendrel");
        argv.clear();
        for (std::string& a : storage) argv.push_back(a.data());
        v.owned_args.reserve(storage.size());
        read_command_line((int)argv.size(), argv.data(), v);
    }
    std::string stderr_of(std::vector<std::string> args) {
        testing::internal::CaptureStderr();
        read(std::move(args));
        return testing::internal::GetCapturedStderr();
    }
    StartupValues v;
    std::vector<std::string> storage;
    std::vector<char*> argv;
};

TEST_F(CommandLine, SplitPathIsRejoinedWhenTheJoinedFormExists) {
    const fs::path dir = work_folder("cl_join");
    write_text(dir / "my bios.bin", "x");
    const std::string first = (dir / "my").string();
    // The option behind the two parts shows that reading resumes right after the joined path.
    const std::string err = stderr_of({"--bios", first, "bios.bin", "--headless"});
    EXPECT_EQ(std::string(v.bios_path), (dir / "my bios.bin").string());
    EXPECT_TRUE(v.bios_chosen && v.bios_from_cli);
    EXPECT_TRUE(g_headless);
    EXPECT_EQ(err, "");
}

TEST_F(CommandLine, UnjoinablePathTakesTheFirstPartAndWarnsAboutTheRest) {
    const fs::path dir = work_folder("cl_nojoin");
    const std::string first = (dir / "absent").string();
    // The test creates neither "absent" nor "absent part.bin", so the value stays the first part
    // and the second is left over as a positional.
    const std::string err = stderr_of({"--bios", first, "part.bin"});
    EXPECT_EQ(std::string(v.bios_path), first);
    EXPECT_EQ(err, "quillomar: ignoring unexpected positional argument after BIOS selection: part.bin\n");
}

TEST_F(CommandLine, JoiningStopsAtADoubleHyphenArgument) {
    const fs::path dir = work_folder("cl_stop");
    // The joined name does exist, so only the double hyphen keeps the path at "a"; joining would
    // swallow --headless and leave the flag false.
    write_text(dir / "a --headless", "x");
    read({"--disc", (dir / "a").string(), "--headless"});
    EXPECT_EQ(std::string(v.disc_arg), (dir / "a").string());
    EXPECT_TRUE(g_headless);
}

TEST_F(CommandLine, OptionTable) {
    struct Case {
        std::vector<std::string> args;
        int renderer;
        bool headless, headless_gl, hidden, netplay;
    };
    // A missing or unknown renderer name leaves -1, and of two names the later wins: opengl, then
    // vulkan, gives 2. Netplay is switched on by --net-delay but not by --netplay-query.
    const Case cases[] = {
        {{"--renderer"}, -1, false, false, false, false},
        {{"--renderer", "metal"}, -1, false, false, false, false},
        {{"--renderer", "software"}, 0, false, false, false, false},
        {{"--renderer", "opengl", "--renderer", "vulkan"}, 2, false, false, false, false},
        {{"--launcher", "--no-launcher", "--debug-port", "4370", "--netplay-query", "x", "--unknown"}, -1, false,
         false, false, false},
        {{"--headless-opengl", "--hidden-window"}, -1, true, true, true, false},
        {{"--net-delay", "5"}, -1, false, false, false, true},
    };
    for (const Case& c : cases) {
        // gtest runs SetUp once per test, not per row; without this call the headless flags of the
        // sixth row would still be set in the seventh. Replacing the values below also discards
        // the netplay defaults, so they are written again.
        SetUp();
        v = StartupValues{};
        psx_netplay_config_defaults(&v.netplay_config);
        read(c.args);
        EXPECT_EQ(v.renderer_arg, c.renderer) << c.args[0];
        EXPECT_EQ(g_headless, c.headless) << c.args[0];
        EXPECT_EQ(g_headless_opengl, c.headless_gl) << c.args[0];
        EXPECT_EQ(g_hidden_window, c.hidden) << c.args[0];
        EXPECT_EQ(v.netplay_config.enabled != 0, c.netplay) << c.args[0];
        EXPECT_FALSE(v.bios_chosen) << c.args[0];  // no value was read as a positional
    }
}

TEST_F(CommandLine, NetplayOptionsFillTheConfiguration) {
    // Longer than the address field holds: of the 100 characters 63 are kept. The session id
    // below, 4000000000, is above 2147483647 and so checks that it is not read as a signed 32-bit
    // number.
    const std::string long_bind(100, 'b');
    read({"--net-slot", "1", "--net-input-player", "2", "--net-bind", long_bind, "--net-peer", "10.0.0.2:7777",
          "--net-session-id", "4000000000", "--window-title", "My Title"});
    EXPECT_EQ(v.netplay_config.enabled, 1);
    EXPECT_EQ(v.netplay_config.slot, 1);
    EXPECT_EQ(v.netplay_config.input_player, 2);
    EXPECT_EQ(std::string(v.netplay_config.bind_addr), std::string(63, 'b'));
    EXPECT_EQ(std::string(v.netplay_config.peer_addr), "10.0.0.2:7777");
    EXPECT_EQ(v.netplay_config.session_id, 4000000000u);
    EXPECT_EQ(std::string(v.window_title_arg), "My Title");
}

TEST_F(CommandLine, SinglePositionalIsTheBiosUnchanged) {
    read({"scph1001.bin"});
    EXPECT_EQ(std::string(v.bios_path), "scph1001.bin");
    EXPECT_TRUE(v.bios_chosen && v.bios_from_cli);
}

TEST_F(CommandLine, HeadlessFromTheEnvironment) {
    for (const auto& [value, expected] : std::vector<std::pair<const char*, bool>>{{"1", true}, {"0", false}, {"", false}}) {
        // Cleared on each pass, or the true left by "1" would still stand when "0" and the empty
        // text are tried.
        g_headless = false;
        setenv("PSX_HEADLESS", value, 1);
        read({});
        EXPECT_EQ(g_headless, expected) << "PSX_HEADLESS='" << value << "'";
    }
    unsetenv("PSX_HEADLESS");
}

}  // namespace
