// The game's description as the build ships it, and the start-up's choices
// around it without a window: the description files the build writes name no
// path of the build and still resolve once their folders are copied; the
// game.toml is not taken from a folder above the program; a run without a
// disc plays the BIOS's start-up and says how to give one; a disc or BIOS file
// that the run does not use as a BIOS is reported; a disc whose executable is
// not the game's runs interpreted with one notice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "host/common/child_program.h"

#include "config/game/game_config.h"
#include "host/launcher/launcher_test_util.h"

using namespace launcher_test;

namespace {

// A fresh folder outside the build tree, gone when the test ends.
struct TempFolder {
    fs::path path;
    explicit TempFolder(const std::string& name) {
        path = fs::temp_directory_path() / ("zendrel_users_disc_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Copies the regular files and folders of `from` into `to`.
void copy_folder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

const fs::path kBuild = ZENDREL_BUILD_DIR;

TEST(UsersDiscDescriptions, TheDescriptionsTheBuildWritesNameNoPathOfTheBuild) {
    const std::vector<fs::path> files = {kBuild / "game.toml", fs::path(ZENDREL_STANDIN_DIR) / "game.toml",
                                         fs::path(ZENDREL_DEMO_DIR) / "game.toml",
                                         fs::path(ZENDREL_DEMO_DIR) / "broken" / "game.toml"};
    const std::regex absolute(R"(=\s*"(/|[A-Za-z]:[\\/]|\\\\))");
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        const std::string text = read_text(f);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find(ZENDREL_BUILD_DIR), std::string::npos) << text;
        EXPECT_EQ(text.find(ZENDREL_SOURCE_DIR), std::string::npos) << text;
        EXPECT_FALSE(std::regex_search(text, absolute)) << text;
        // The folder is the description's project root: its relative paths
        // are read against it, wherever the folder lies.
        EXPECT_TRUE(fs::exists(f.parent_path() / "licenses" / "quillomar-LICENSE"));
    }
    // The game's description is the repository's.
    EXPECT_EQ(read_text(kBuild / "game.toml"), read_text(fs::path(ZENDREL_SOURCE_DIR) / "game" / "game.toml"));
}

TEST(UsersDiscDescriptions, CopiedFoldersResolveTheirPathsInsideTheCopy) {
    TempFolder t("copies");
    struct Case {
        fs::path folder;
        const char* exe;   // the executable named, relative to the folder
        const char* disc;  // the disc named, or empty
    };
    const Case cases[] = {{fs::path(ZENDREL_STANDIN_DIR), "MAIN.EXE", "zendrel-standin.cue"},
                          {fs::path(ZENDREL_DEMO_DIR), "TEST.EXE", "zendrel-demo.cue"},
                          {fs::path(ZENDREL_DEMO_DIR) / "broken", "TEST.EXE", "zendrel-demo-broken.cue"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const fs::path copy = t.path / std::to_string(n++);
        copy_folder(c.folder, copy);
        const QuillomarV4::GameConfig g = QuillomarV4::load_game_config(copy / "game.toml");
        EXPECT_EQ(g.project_root, copy);
        EXPECT_EQ(g.exe_path, copy / c.exe);
        ASSERT_EQ(g.discs.size(), 1u);
        EXPECT_EQ(g.discs[0], copy / c.disc);
        EXPECT_TRUE(fs::exists(g.discs[0]));
    }
    // The game's own: its values, and nothing resolved outside its folder.
    const fs::path program = t.path / "program";
    fs::create_directories(program);
    fs::copy_file(kBuild / "game.toml", program / "game.toml");
    fs::create_directories(program / "licenses");
    fs::copy_file(kBuild / "licenses" / "quillomar-LICENSE", program / "licenses" / "quillomar-LICENSE");
    const QuillomarV4::GameConfig g = QuillomarV4::load_game_config(program / "game.toml");
    EXPECT_EQ(g.project_root, program);
    EXPECT_EQ(g.load_address, 0x80010000u);
    EXPECT_EQ(g.entry_pc, 0x80028C70u);
    EXPECT_EQ(g.text_size, 0x6C000u);
    // No stack word is known of the game's executable: the loader's default.
    EXPECT_EQ(g.stack_base, 0x801FFFF0u);
    EXPECT_EQ(g.exe_path.parent_path(), program);
    EXPECT_TRUE(g.discs.empty());
}

// The start-up with the launcher tests' probe and a test BIOS backend whose
// guest ends at once, in a work folder that is the program's folder.
class UsersDiscStartup : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work_folder();
        rom = folder / "roms" / "test.rom";
        write_bytes(rom, image_with_crc(0x80000, 0x5EEDF00Du, 7));
        env = {{"ZTEST_ROM", rom.string()}};
    }
    // The game's description beside the program, as the build places it.
    void ship_description() {
        fs::copy_file(kBuild / "game.toml", folder / "game.toml");
        fs::create_directories(folder / "licenses");
        fs::copy_file(kBuild / "licenses" / "quillomar-LICENSE", folder / "licenses" / "quillomar-LICENSE");
    }
    fs::path folder, rom;
    std::vector<std::pair<std::string, std::string>> env;
};

TEST_F(UsersDiscStartup, NoGameTomlIsTakenFromAFolderAboveTheProgram) {
    // A broken one above: taken, the run would end on it.
    write_text(folder / "game.toml", "[[[ not a description\n");
    const fs::path program = folder / "program";
    fs::create_directories(program);
    RunResult r = run_probe(program, {"--headless", "--bios", rom.string()}, env);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output.find("failed to load"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("loaded game config"), std::string::npos) << r.output;
    // Named with --game, a relative path is still found further up.
    r = run_probe(program, {"--headless", "--bios", rom.string(), "--game", "game.toml"}, env);
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("quillomar: failed to load --game " + (folder / "game.toml").string()), std::string::npos)
        << r.output;
}

TEST_F(UsersDiscStartup, WithoutADiscTheBiosStartsAndTheUserIsToldOnceHowToGiveOne) {
    ship_description();
    // Headless: one line naming --disc besides the chooser's own.
    RunResult r = run_probe(folder, {"--headless", "--bios", rom.string()}, env);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("loaded game config " + (folder / "game.toml").string()), std::string::npos) << r.output;
    EXPECT_EQ(count(r.output, "No Disc: "), 1u) << r.output;
    EXPECT_NE(r.output.find("--disc <image>"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("no disc image selected"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("quillomar runtime: executing from PC=0xBFC00000"), std::string::npos) << r.output;
    // Windowed, the chooser cancelled: one box.
    write_text(folder / "picks.txt", "CANCEL\n");
    r = run_probe(folder, {"--bios", rom.string()}, env);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(count(r.boxes, "box "), 1u) << r.boxes;
    EXPECT_EQ(count(r.boxes, "box 64 [No Disc]"), 1u) << r.boxes;
    EXPECT_FALSE(fs::exists(folder / "disc.cfg"));
}

// The probe as run_probe starts it, with only the built-in BIOS registered
// (so no other BIOS is possible, as in the program): its guest runs on, so
// the run is ended once the guest was entered.
RunResult run_builtin(const fs::path& folder, std::vector<std::string> args) {
    const fs::path exe = folder / "zendrel";
    if (!fs::exists(exe)) fs::create_hard_link(LAUNCHER_PROBE, exe);
    args.insert(args.end(), {"--renderer", "software"});
    host_test::Child child;
    std::string error;
    RunResult r;
    if (!child.start(exe.string(), args, folder, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}, &error)) {
        r.output = error;
        return r;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (child.running() && std::chrono::steady_clock::now() < until &&
           child.output_now().find("quillomar runtime: executing from PC=0xBFC00000") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    r.exit_code = child.running() ? 0 : -1;  // 0: still running, the guest entered
    child.stop(5000);
    r.output = child.output_now();
    r.boxes = read_text(folder / "boxes.txt");
    std::error_code ec;
    fs::remove(folder / "boxes.txt", ec);
    return r;
}

TEST_F(UsersDiscStartup, ADiscOrBiosThatIsNotUsedAsTheBiosIsReported) {
    fs::create_directories(folder / "bios");
    fs::copy_file(kBuild / "bios" / "openbios.bin", folder / "bios" / "openbios.bin");
    const fs::path iso = make_iso(folder, "game", {{"SYSTEM.CNF", Bytes{'B', 'O', 'O', 'T'}}});
    const fs::path cue = make_bin_cue(iso, folder / "game.cue");
    const fs::path other = folder / "other.bin";
    write_bytes(other, image_with_crc(0x80000, 0x12345678u, 3));
    struct Case {
        std::vector<std::string> args;
        std::string box;
    };
    const Case cases[] = {
        {{iso.string()}, iso.string() + " looks like a disc image; start with --disc " + iso.string()},
        {{cue.string()}, cue.string() + " looks like a disc image; start with --disc " + cue.string()},
        {{"--bios", cue.string()}, cue.string() + " looks like a disc image; start with --disc " + cue.string()},
        {{"--bios", other.string()}, "The BIOS " + other.string() + " is not used: this build runs only on its own "
                                     "built-in BIOS."},
        {{"--bios", (folder / "gone.bin").string()}, "The BIOS " + (folder / "gone.bin").string() + " is not used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const RunResult r = run_builtin(folder, c.args);
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_EQ(count(r.boxes, "box "), 1u) << r.boxes;
        EXPECT_EQ(count(r.boxes, c.box), 1u) << r.boxes;
        EXPECT_NE(r.boxes.find("The built-in BIOS is used instead."), std::string::npos) << r.boxes;
        EXPECT_NE(r.output.find("quillomar runtime: loading BIOS from " + (folder / "bios" / "openbios.bin").string()),
                  std::string::npos)
            << r.output;
    }
    // The built-in image itself, named: nothing to report.
    const RunResult r = run_builtin(folder, {"--bios", (folder / "bios" / "openbios.bin").string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.boxes, "") << r.boxes;
}

TEST_F(UsersDiscStartup, ADiscWhoseExecutableIsNotTheGamesRunsInterpretedWithOneNotice) {
    ship_description();
    const fs::path demo = folder / "demo";
    copy_folder(ZENDREL_DEMO_DIR, demo);
    const fs::path disc = demo / "zendrel-demo.iso";
    // Headless: one line on standard error, naming the disc.
    RunResult r = run_probe(folder, {"--headless", "--bios", rom.string(), "--disc", disc.string()}, env);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("refused"), std::string::npos) << r.output;
    EXPECT_EQ(count(r.output, "Not This Game's Disc: "), 1u) << r.output;
    EXPECT_NE(r.output.find("The disc zendrel-demo.iso is not the disc of the game"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("its program TEST.EXE"), std::string::npos) << r.output;
    // In a window: one box.
    r = run_probe(folder, {"--bios", rom.string(), "--disc", disc.string()}, env);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(count(r.boxes, "box "), 1u) << r.boxes;
    EXPECT_EQ(count(r.boxes, "box 32 [Not This Game's Disc]"), 1u) << r.boxes;
    // The demo's own description describes another program: no notice.
    r = run_probe(folder, {"--headless", "--bios", rom.string(), "--game", (demo / "game.toml").string()}, env);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output.find("Not This Game's Disc"), std::string::npos) << r.output;
    // The stand-in disc carries the game's text: armed, no notice.
    r = run_probe(folder,
                  {"--headless", "--bios", rom.string(), "--disc",
                   (fs::path(ZENDREL_STANDIN_DIR) / "zendrel-standin.iso").string()},
                  env);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Not This Game's Disc"), std::string::npos) << r.output;
}

}  // namespace
