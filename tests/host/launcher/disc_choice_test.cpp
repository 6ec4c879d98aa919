// The disc choice: its sources in order (command line, game.toml, disc.cfg,
// the dialog), the cue sheet that owns a bare track file, the serial check and
// the roster rules. Start-up runs use the probe program with a test BIOS.
#include <gtest/gtest.h>

#include "host/services/host_services.h"
#include "host/launcher/launcher.h"
#include "launcher_test_util.h"

using namespace launcher_test;

namespace {

// The text of a SYSTEM.CNF, the file in a disc's root that tells the console which program to
// boot. Lines end in CR LF.
Bytes cnf(const std::string& boot) {
    const std::string t = "BOOT = " + boot + "\r\nTCB = 4\r\n";
    return Bytes(t.begin(), t.end());
}

// A disc whose boot file names the serial SLUS-0000<n>.
fs::path disc(const fs::path& folder, const std::string& name, int n) {
    // n has to be a single digit: 1 gives SLUS_000.01, which is reported as SLUS-00001, while 10
    // would give one digit too many. The same name is used in SYSTEM.CNF and for the program file,
    // so the boot entry leads to a real file.
    const std::string boot = "SLUS_000.0" + std::to_string(n);
    const fs::path iso = make_iso(folder, name, {{"SYSTEM.CNF", cnf("cdrom:\\" + boot + ";1")}, {boot, psx_exe(game_text())}});
    return iso;
}

// The line a run prints for the disc it mounted. Tests give each disc its own number, so finding
// this line tells which source won.
std::string serial_line(int n) { return "quillomar: disc region NTSC-U (serial SLUS-0000" + std::to_string(n) + ")\n"; }

// Each run starts the probe program anew, so what carries over between runs is the files in the
// folder: game.toml, disc.cfg and picks.txt, which holds the dialog's answers. The later tests
// call the launcher functions directly in this process instead.
class DiscChoice : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work_folder();
        write_text(folder / ".gitignore", "");  // the work folder is the game's project folder
        rom = folder / "roms" / "test.rom";
        write_bytes(rom, image_with_crc(0x80000, 0x0BADF00Du, 9));
        env = {{"ZTEST_ROM", rom.string()}};
    }
    // Puts --bios in front of the test's own arguments, so a test names only what matters to it.
    RunResult run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--bios", rom.string()});
        return run_probe(folder, args, env);
    }
    fs::path folder, rom;
    std::vector<std::pair<std::string, std::string>> env;
};

// Starts with a disc in each of the three sources and removes the winner step by step, so each run
// falls through to the next source: 1 from the command line, 2 from game.toml, 3 from disc.cfg, 4
// from the dialog.
TEST_F(DiscChoice, SourcesAreTakenInOrder) {
    const fs::path a = disc(folder, "a", 1);
    fs::create_directories(folder / "discs");
    const fs::path conf = disc(folder / "discs", "conf", 2);
    const fs::path remembered = disc(folder, "remembered", 3);
    write_text(folder / "game.toml", "[game]\nname = \"Road Game\"\nexe = \"game.exe\"\nload_address = \"0x80010000\"\n"
                                     "entry_pc = \"0x80010000\"\ntext_size = \"0x800\"\nstack_base = \"0x801FFFF0\"\n"
                                     "disc = \"discs/conf.iso\"\n[recompiler]\nseeds = \"s.txt\"\n");
    write_text(folder / "disc.cfg", remembered.string() + "\n");

    // Discs 2 and 3 are available too, so serial 1 shows that --disc comes before both.
    RunResult r = run({"--headless", "--disc", a.string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find(serial_line(1)), std::string::npos) << r.output;

    r = run({"--headless"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find(serial_line(2)), std::string::npos) << r.output;

    // The disc named in game.toml is now missing. This does not end the run; the choice moves on
    // to disc.cfg.
    fs::remove(conf);
    r = run({"--headless"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find(serial_line(3)), std::string::npos) << r.output;

    // A remembered file that vanished is skipped silently; the dialog's pick
    // is remembered relative to the executable's folder.
    fs::remove(remembered);
    const fs::path picked = disc(folder / "discs", "picked", 4);
    write_text(folder / "picks.txt", picked.string() + "\n");
    // Without --headless, because the dialog is offered only in a windowed run.
    r = run({});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find(serial_line(4)), std::string::npos) << r.output;
    EXPECT_EQ(read_text(folder / "disc.cfg"), "discs/picked.iso\n");
    // The whole file is compared, so the dialog was opened exactly once, with the game's name in
    // its title.
    EXPECT_EQ(read_text(folder / "chooser.txt"),
              "Select Road Game disc image (.cue / .bin / .img / .iso / .car / .chd)\n");
    EXPECT_EQ(r.output.find("Disc Image Not Found"), std::string::npos) << r.output;

    // Cancelling leaves disc.cfg as it was. With the game.toml found beside
    // the program the run goes on without a disc (the BIOS's own start-up),
    // saying once how to give one; with the game.toml named by --game it ends.
    fs::remove(picked);
    write_text(folder / "picks.txt", "CANCEL\n");
    // No --game here: game.toml is found beside the program, which is the case that goes on
    // without a disc.
    r = run({});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(count(r.output, "No Disc: "), 1u) << r.output;
    EXPECT_EQ(r.output.find("quillomar: no disc image selected; exiting.\n"), std::string::npos) << r.output;
    EXPECT_EQ(read_text(folder / "disc.cfg"), "discs/picked.iso\n");
    // picks.txt still says CANCEL; only the explicit --game differs, and it turns the same answer
    // into exit code 1.
    r = run({"--game", (folder / "game.toml").string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("quillomar: no disc image selected; exiting.\n"), std::string::npos) << r.output;

    // Headless, the dialog is replaced by the message naming --disc.
    r = run({"--headless", "--game", "game.toml"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("  Supply it on the command line:  --disc <path>"), std::string::npos) << r.output;
}

// With no disc key and no disc.cfg the dialog is the first source to answer. Its two answers are
// used in order: a file that does not exist, which brings up the box, and then a good disc.
TEST_F(DiscChoice, APickThatCannotBeMountedAsksAgain) {
    write_text(folder / "game.toml", "[game]\nname = \"G\"\nexe = \"game.exe\"\nload_address = \"0x80010000\"\n"
                                     "entry_pc = \"0x80010000\"\ntext_size = \"0x800\"\nstack_base = \"0x801FFFF0\"\n[recompiler]\nseeds = \"s.txt\"\n");
    const fs::path good = disc(folder, "good", 5);
    write_text(folder / "picks.txt", (folder / "gone.iso").string() + "\n" + good.string() + "\n");
    const RunResult r = run({});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.boxes.find("box 32 [Disc Image Not Found]\n"), std::string::npos) << r.boxes;
    EXPECT_NE(r.boxes.find("\n\nSelected path:\n" + (folder / "gone.iso").string()), std::string::npos) << r.boxes;
    // Two prompts: the failed pick leads back to the dialog instead of ending the run.
    EXPECT_EQ(count(read_text(folder / "chooser.txt"), "Select G disc image"), 2u);
    EXPECT_NE(r.output.find(serial_line(5)), std::string::npos);
}

// The disc carries SLUS-00006 while game.toml expects scus-94900. The mismatch is only a warning,
// so the exit code stays 0.
TEST_F(DiscChoice, AMissingSerialIsWarnedWithTheSerialUpperCasedAndTheRunGoesOn) {
    write_text(folder / "game.toml", "[game]\nname = \"G\"\nid = \"scus-94900\"\nexe = \"game.exe\"\n"
                                     "load_address = \"0x80010000\"\nentry_pc = \"0x80010000\"\ntext_size = \"0x800\"\n"
                                     "stack_base = \"0x801FFFF0\"\n[recompiler]\nseeds = \"s.txt\"\n");
    const fs::path iso = disc(folder, "other", 6);
    const RunResult r = run({"--headless", "--disc", iso.string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("Disc Image Warning: The disc header is readable, but it does not contain the expected "
                            "game ID SCUS-94900 in the early disc metadata.\n\nThis may be the wrong game or a corrupt "
                            "image. The runtime will try to run it anyway.\n"),
              std::string::npos)
        << r.output;
}

TEST_F(DiscChoice, ABareTrackFileIsOpenedThroughItsCueSheet) {
    const fs::path iso = disc(folder, "track", 7);
    const fs::path cue = make_bin_cue(iso, folder / "game.cue");
    // A .bin alone does not describe its tracks, so the path is replaced by that of the cue sheet
    // beside it. The run below checks that the program takes the same step for --disc.
    EXPECT_EQ(normalize_disc_path_for_launch(folder / "game.bin"), cue.string());
    const RunResult r = run({"--headless", "--disc", (folder / "game.bin").string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find(serial_line(7)), std::string::npos) << r.output;
}

// Both tables are keyed by the file name without its extension, in upper case, but they treat a
// disc that is not listed differently: serials expect nothing, fingerprints fall back to the
// default.
TEST_F(DiscChoice, SerialsPerDiscFollowTheUpperCasedStem) {
    const fs::path iso = disc(folder, "Disc2", 8);
    g_disc_serials = {{"DISC1", "SLUS-00099"}};
    EXPECT_EQ(expected_serial_for_disc(iso, "SCUS-1"), "") << "a stem not listed expects nothing";
    // The file does not exist; the name alone decides, and disc1.CUE is looked up as DISC1.
    EXPECT_EQ(expected_serial_for_disc(folder / "disc1.CUE", "SCUS-1"), "SLUS-00099");
    testing::internal::CaptureStderr();
    // The disc's SLUS-00008 does not match the general SCUS-1, yet the result is 1 with nothing on
    // stderr, because an empty expectation leaves nothing to compare.
    EXPECT_EQ(validate_disc_for_launch(iso, "SCUS-1"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Once no disc has its own serial, the general one applies to all of them again.
    g_disc_serials.clear();
    EXPECT_EQ(expected_serial_for_disc(iso, "SCUS-1"), "SCUS-1");
    g_disc_netplay_fps = {{"DISC2", "fp2"}};
    g_netplay_disc_expect.toc_fingerprint = "default";
    EXPECT_EQ(netplay_expect_for_disc(iso).toc_fingerprint, "fp2");
    EXPECT_EQ(netplay_expect_for_disc(folder / "x.iso").toc_fingerprint, "default");
    // A process-wide table, emptied so that the entry does not reach later tests.
    g_disc_netplay_fps.clear();
}

// The index counts from 1 and 0 means no choice. A usable index picks its roster entry unless the
// current path already has the same stem, in which case the player's own path is kept.
TEST_F(DiscChoice, RosterRules) {
    const std::vector<fs::path> roster = {"/d/Game1.cue", "/d/Game2.cue", "/d/Game3.cue"};
    struct Case {
        int index;
        fs::path current;
        fs::path expected;
    };
    // With three discs, 0 and 4 are both outside 1 to 3, so the current path is returned
    // unchanged.
    const Case cases[] = {
        {2, "/other/GAME2.bin", "/other/GAME2.bin"},  // same stem in another case: kept
        {2, "/d/Game1.cue", "/d/Game2.cue"},
        {2, "", "/d/Game2.cue"},
        {0, "/x/cur.cue", "/x/cur.cue"},
        {4, "/x/cur.cue", "/x/cur.cue"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_selected_disc(roster, c.index, c.current), c.expected) << c.index;
    // Index 1 is in range here, but a roster of one disc offers no choice and the current path
    // stays.
    EXPECT_EQ(resolve_selected_disc({"/d/only.cue"}, 1, "/x/cur.cue"), fs::path("/x/cur.cue"));
    // This result counts from 0, unlike the index above: Game3 is at 2. Folder, extension and case
    // are ignored, and -1 means the disc is not in the roster.
    EXPECT_EQ(roster_index_for_disc(roster, "/elsewhere/game3.BIN"), 2);
    EXPECT_EQ(roster_index_for_disc(roster, ""), -1);
    EXPECT_EQ(roster_index_for_disc(roster, "/d/Game4.cue"), -1);
}

}  // namespace
