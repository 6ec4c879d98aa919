// The program as a user starts it: its own copy in a private folder (so the
// port INI beside it is the test's), answering its information switches.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>

#include "startup_test_util.h"

using namespace startup_test;

namespace {

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work_folder(std::string("program_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        program = folder / "zendrel";
        fs::copy_file(ZENDREL_PROGRAM, program, fs::copy_options::overwrite_existing);
    }
    // A folder outside the build tree: the start-up looks for the built-in
    // BIOS image upward from the program's folder, and the build tree holds one.
    void isolate() {
        folder = fs::temp_directory_path() /
                 ("zendrel_program_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        program = folder / "zendrel";
        fs::copy_file(ZENDREL_PROGRAM, program, fs::copy_options::overwrite_existing);
        isolated = true;
    }
    void TearDown() override {
        std::error_code ec;
        if (isolated) fs::remove_all(folder, ec);
    }
    bool isolated = false;
    RunResult run(const std::vector<std::string>& args,
                  const std::vector<std::pair<std::string, std::string>>& env = {}) {
        return run_program(program.string(), args, folder, env);
    }
    fs::path folder, program;
};

TEST_F(Program, RuntimeInfoAnywherePrintsOnlyTheBuildLine) {
    write_text(folder / "zendrel-port.ini", "fill=0\n");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--zendrel-runtime-info"}, {"--headless", "--zendrel-runtime-info", "--bios", "x.bin"}}) {
        const RunResult r = run(args);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(std::regex_match(r.output, std::regex("PS1_ZENDREL_BUILD:[0-9a-f]{64}\n"))) << r.output;
    }
}

TEST_F(Program, SettingsInfoPrintsTheIniSortedAndTheEffectiveFill) {
    write_text(folder / "zendrel-port.ini", "# comment\nvsync=0\naa=fxaa\nwidth=1280\n");
    const RunResult r = run({"--zendrel-settings-info"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(std::regex_match(r.output, std::regex("PS1_ZENDREL_BUILD:[0-9a-f]{64}\nPS1_PGXP_HOOKS:1\n"
                                                      "PS1_NATIVE_SETTINGS:1\naa=fxaa\nvsync=0\nwidth=1280\n"
                                                      "effective_fill=1\n")))
        << r.output;
    // An inherited fill value stays when the INI has none; the INI's wins otherwise.
    EXPECT_NE(run({"--zendrel-settings-info"}, {{"PS1_ZENDREL_FILL_SCREEN", "0"}}).output.find("effective_fill=0\n"),
              std::string::npos);
    write_text(folder / "zendrel-port.ini", "fill=2\n");
    EXPECT_NE(run({"--zendrel-settings-info"}, {{"PS1_ZENDREL_FILL_SCREEN", "0"}}).output.find("effective_fill=2\n"),
              std::string::npos);
}

TEST_F(Program, PluginAuditWithoutManifestsFails) {
    const RunResult r = run({"--audit-mod-plugins"});
    EXPECT_EQ(r.exit_code, 1);
    // The six built-in plug-ins, in id order, are declared by no manifest.
    EXPECT_NE(r.output.find("mod plugin audit: 0 manifest(s), 0 declared id(s), 6 registered id(s)\n"
                            "  UNDECLARED (can never run): psx.8mb-ram\n"
                            "  UNDECLARED (can never run): psx.bezel\n"
                            "  UNDECLARED (can never run): psx.cd-speed\n"
                            "  UNDECLARED (can never run): psx.fast-loading\n"
                            "  UNDECLARED (can never run): psx.hd-textures\n"
                            "  UNDECLARED (can never run): psx.pgxp\n"),
              std::string::npos)
        << r.output;
    const std::string tail = "mod plugin audit: FAIL\n";
    ASSERT_GE(r.output.size(), tail.size());
    EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail) << r.output;
}

TEST_F(Program, WithoutABiosTheRunEnds) {
    isolate();
    const RunResult r = run({"--headless"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("quillomar: no BIOS selected; exiting.\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("quillomar: execution=ENHANCED identity="), std::string::npos);
}

// The program's only backend is the built-in one and it has no toolchain to
// build modules: a named BIOS is not consulted, and only the built-in image
// beside the program (which must match the built-in backend) can run.
TEST_F(Program, WithOnlyTheBuiltInBackendANamedBiosIsNotConsulted) {
    struct Case {
        const char* name;
        size_t size;
    };
    isolate();
    for (const Case& c : {Case{"other.bin", 0x80000}, Case{"short.bin", 1000}}) {
        write_text(folder / c.name, std::string(c.size, '\0'));
        const RunResult r = run({"--headless", "--bios", (folder / c.name).string()});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.output.find("Bundled BIOS Missing: This build ships its own BIOS ("), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("quillomar: no BIOS selected; exiting.\n"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("loading BIOS from"), std::string::npos);
    }
}

TEST_F(Program, ABuiltInImageBesideTheProgramThatDoesNotMatchIsRefused) {
    fs::create_directories(folder / "bios");
    write_text(folder / "bios" / "openbios.bin", std::string(0x80000, '\0'));
    const RunResult r = run({"--headless"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("the bundled image is missing or does not match.\n\nExpected next to the "
                            "executable:\nbios/openbios.bin\n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("loading BIOS from"), std::string::npos) << r.output;
}

}  // namespace
