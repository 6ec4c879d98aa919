// The program folder as a user copies it, on discs made in the test: code
// outside the translation set runs interpreted wherever it is loaded; the
// description beside the program is the one taken, with its relative paths
// pinned to its own folder by the visible root marker; and what the start-up
// tells about a disc argument it cannot use, in order, with its cause.
#include <gtest/gtest.h>

#include "disc_check_util.h"

using namespace disc_check;

namespace {

class GameDiscCheck : public ::testing::Test {
protected:
    void SetUp() override { folder = work_folder(); }
    fs::path folder;
};

TEST_F(GameDiscCheck, AProgramOutsideTheTranslationSetRunsInterpretedWithAndWithoutTheDescription) {
    // Linked at 0x80100000, above the game's text.
    const fs::path iso = make_program_disc(GUEST_PROGRAM_DISC_CHECK_VERDICT_GUEST_EXE, folder / "disc", "verdict");
    struct Case {
        const char* name;
        bool description;              // the game's beside the program
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"the game's description beside the program", true, {"--disc", iso.string()}},
        {"the disc's own description", false, {"--game", (folder / "disc" / "game.toml").string()}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path program = folder / ("program" + std::to_string(n++));
        copy_program(program, c.description);
        std::vector<std::string> args = c.args;
        args.push_back("--headless");
        const ProgramRun r = run_program(program, program, args, "disc check verdict ");
        EXPECT_FALSE(r.ended) << "the program runs on after its verdict (exit " << r.exit_code << ")\n" << r.output;
        EXPECT_NE(r.output.find("tty: disc check verdict PASS"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("FATAL"), std::string::npos) << r.output;
    }
}

TEST_F(GameDiscCheck, TheCopiedProgramFolderTakesItsOwnDescriptionAndResolvesItInsideItself) {
    // A checkout above the copy: a .git folder and a game.exe that the
    // description's relative executable would name if the checkout were its root.
    const fs::path checkout = folder / "checkout";
    fs::create_directories(checkout / ".git");
    write_bytes(checkout / "game.exe", psx_exe(game_text()));
    const fs::path program = checkout / "zendrel-copy";
    copy_program(program, true);
    const fs::path standin = fs::path(ZENDREL_STANDIN_DIR) / "zendrel-standin.iso";
    ProgramRun r = run_program(program, program, {"--headless", "--disc", standin.string()}, "text image guard");
    EXPECT_NE(r.output.find("loaded game config " + (program / "game.toml").string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("local EXE"), std::string::npos) << r.output;

    // Started from the demo's folder, which holds a description of its own.
    const fs::path demo = folder / "demo";
    fs::create_directories(demo);
    for (const auto& e : fs::directory_iterator(ZENDREL_DEMO_DIR))
        if (e.is_regular_file()) fs::copy_file(e.path(), demo / e.path().filename());
    ASSERT_TRUE(fs::exists(demo / "game.toml"));
    r = run_program(program, demo, {"--headless", "--disc", standin.string()}, "text image guard");
    EXPECT_NE(r.output.find("loaded game config " + (program / "game.toml").string()), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("loaded game config " + (demo / "game.toml").string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("disc MAIN.EXE)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("FATAL"), std::string::npos) << r.output;
}

// The boxes of a windowed run, in order: "[title]\nmessage" each.
std::vector<std::string> boxes_of(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find("box "); at != std::string::npos; at = text.find("\nbox ", at + 1)) {
        const size_t start = text.find('[', at);
        const size_t end = text.find("\n--\n", at);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
    }
    return out;
}

TEST_F(GameDiscCheck, EachDiscArgumentTheStartUpCannotUseIsToldOnceWithItsCause) {
    const fs::path program = folder / "program";
    copy_program(program, true);
    const fs::path iso = make_iso(folder, "game", {{"SYSTEM.CNF", Bytes{'B', 'O', 'O', 'T'}}});
    fs::create_directories(folder / "discs");
    write_bytes(folder / "empty.iso", {});
    write_text(folder / "notes.cue", "These are notes about a disc, not a cue sheet.\n");
    write_text(program / "picks.txt", "CANCEL\n");  // the chooser, should it open, is cancelled
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> boxes;  // each box's start, in order
    };
    const std::string missing = (folder / "missing.iso").string();
    const Case cases[] = {
        {"missing file", {"--disc", missing},
         {"[Disc Image Not Found]\nThe disc image does not exist.\n\nSelected path:\n" + missing}},
        {"folder", {"--disc", (folder / "discs").string()},
         {"[Disc Image Not Found]\nThe selected path is a folder, not a disc image."}},
        {"bare disc argument", {iso.string()},
         {"[Not a BIOS]\n" + iso.string() + " looks like a disc image; start with --disc " + iso.string()}},
        {"empty file", {"--disc", (folder / "empty.iso").string()},
         {"[Disc Image Not Found]\nThe disc image is empty (0 bytes)."}},
        {"text .cue", {"--disc", (folder / "notes.cue").string()},
         {"[Disc Image Not Found]\nThe file is not a disc image the drive can mount"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = run_program(program, program, c.args, "quillomar runtime: executing from PC=0xBFC00000");
        EXPECT_FALSE(r.ended) << "the console's own start-up plays\n" << r.output;
        const std::vector<std::string> shown = boxes_of(r.boxes);
        ASSERT_EQ(shown.size(), c.boxes.size()) << r.boxes;
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].rfind(c.boxes[i], 0), 0u) << shown[i];
        EXPECT_EQ(r.boxes.find("No Disc"), std::string::npos) << "an image was named: " << r.boxes;
        EXPECT_EQ(r.boxes.find("verified"), std::string::npos) << r.boxes;
    }
    // Nothing named, the chooser cancelled: the one box says the chooser was cancelled.
    write_text(program / "picks.txt", "CANCEL\n");
    const ProgramRun r = run_program(program, program, {}, "quillomar runtime: executing from PC=0xBFC00000");
    const std::vector<std::string> shown = boxes_of(r.boxes);
    ASSERT_EQ(shown.size(), 1u) << r.boxes;
    EXPECT_EQ(shown[0].rfind("[No Disc]\nThe disc chooser was cancelled, so the console's own start-up screen plays.", 0),
              0u)
        << shown[0];
    EXPECT_EQ(shown[0].find("when the program asks"), std::string::npos) << shown[0];
}

// The chooser given a file it refuses and then cancelled: the refusal, then
// the one "No Disc" notice of a cancel. Headless, a remembered disc.cfg whose
// cue sheet lacks its BIN: the refusal alone, not "No disc image was given".
TEST_F(GameDiscCheck, ACancelAfterARefusedPickAndARefusedRememberedDiscAreToldAsTheyHappened) {
    const fs::path program = folder / "program";
    copy_program(program, true);
    write_bytes(folder / "empty.iso", {});
    write_text(program / "picks.txt", (folder / "empty.iso").string() + "\nCANCEL\n");
    ProgramRun r = run_program(program, program, {}, "quillomar runtime: executing from PC=0xBFC00000");
    EXPECT_FALSE(r.ended) << "the console's own start-up plays\n" << r.output;
    std::vector<std::string> shown = boxes_of(r.boxes);
    ASSERT_EQ(shown.size(), 2u) << r.boxes;
    EXPECT_EQ(shown[0].rfind("[Disc Image Not Found]\nThe disc image is empty (0 bytes).", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1].rfind("[No Disc]\nThe disc chooser was cancelled, so the console's own start-up screen plays.", 0),
              0u)
        << shown[1];
    EXPECT_EQ(count(r.output, "No Disc: "), 1u) << r.output;

    fs::remove(program / "picks.txt");
    write_text(folder / "lone.cue", "FILE \"lone.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    write_text(program / "disc.cfg", (folder / "lone.cue").string() + "\n");
    r = run_program(program, program, {"--headless"}, "quillomar runtime: executing from PC=0xBFC00000");
    EXPECT_FALSE(r.ended) << r.output;
    EXPECT_EQ(count(r.output, "Disc Image Not Found: "), 1u) << r.output;
    EXPECT_NE(r.output.find("lone.bin"), std::string::npos) << "the missing track is named\n" << r.output;
    EXPECT_EQ(r.output.find("No disc image was given"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("No Disc"), std::string::npos) << r.output;
}

}  // namespace
