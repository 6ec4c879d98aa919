// The whole start-up road in a child process with a test BIOS backend whose ROM
// carries a guest program: what a windowed user is told through the
// launcher's boxes when the guest stops on a BREAK word and when a memory card
// cannot be saved; a headless run keeps its standard-error lines alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/launcher/launcher.h"
#include "rom_program.h"
#include "startup_test_util.h"

using namespace startup_test;

namespace {

const std::vector<std::pair<const char*, const char*>> kWindowed = {{"SDL_VIDEODRIVER", "dummy"},
                                                                    {"SDL_AUDIODRIVER", "dummy"}};

class HostRepairsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        folder = work_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        iso = make_iso(folder, "ZENDREL_ROAD");
    }
    fs::path folder, iso;
};

TEST_F(HostRepairsRoad, ABreakWordIsShownInABoxInAWindowedRun) {
    const fs::path rom = write_rom_with_program(folder, GUEST_PROGRAM_HOST_REPAIRS_BREAK_GUEST_EXE);
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        bool boxed;
    };
    const Case cases[] = {{"windowed", {}, true}, {"headless", {"--headless"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(folder / "boxes.txt", ec);
        std::vector<std::string> args = {"--renderer", "software", "--bios", rom.string(), "--disc", iso.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EXIT(
            {
                launcher_set_services({record_box, nullptr});
                run_startup(folder, args, kWindowed);
            },
            ::testing::ExitedWithCode(1), "");
        const std::vector<unsigned char> result = read_bytes(folder / "result.bin");
        const std::string err = read_text(folder / "stderr.txt");
        const std::string boxes = read_text(folder / "boxes.txt");
        EXPECT_NE(err.find("FATAL: BREAK @ PC=0x"), std::string::npos) << err;
        const size_t line = err.find("quillomar: crash report ");
        ASSERT_NE(line, std::string::npos) << err;
        const std::string report = err.substr(line + 24, err.find('\n', line) - line - 24);
        if (!c.boxed) {
            EXPECT_EQ(boxes, "") << "a headless run shows no box";
            continue;
        }
        const size_t fatal = err.find("FATAL: ");
        const std::string reason = err.substr(fatal + 7, err.find('\n', fatal) - fatal - 7);
        EXPECT_EQ(count(boxes, "box 32 [Game Stopped]\nThe game stopped: " + reason + "\n\n"), 1u)
            << "in the report's words: " << boxes;
        EXPECT_NE(boxes.find("\n\nThe crash report was written to:\n" + report + "\n--\n"), std::string::npos)
            << boxes;
        EXPECT_TRUE(fs::exists(report)) << report;
    }
}

TEST_F(HostRepairsRoad, ACardThatCannotBeSavedIsShownInABoxInAWindowedRun) {
    const fs::path rom = write_rom_with_program(folder, GUEST_PROGRAM_HOST_REPAIRS_ROAD_GUEST_EXE);
    // Card 1 exists, but its temporary file's place is taken, so no save can
    // replace it; card 2 cannot even be made (as on a full disk).
    const fs::path cards = folder / "cards";
    fs::create_directories(cards / "card1.mcd.tmp");
    fs::create_directories(cards / "card2.mcd.tmp");
    {
        std::vector<char> blank(131072, 0);
        blank[0] = 'M';
        blank[1] = 'C';
        std::ofstream(cards / "card1.mcd", std::ios::binary).write(blank.data(), (std::streamsize)blank.size());
    }
    EXPECT_EXIT(
        {
            launcher_set_services({record_box, nullptr});
            run_startup(folder, {"--renderer", "software", "--bios", rom.string(), "--disc", iso.string(),
                                 "--memcard-dir", cards.string()},
                        kWindowed);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string err = read_text(folder / "stderr.txt");
    const std::string boxes = read_text(folder / "boxes.txt");
    // The guest's save was answered as before.
    const std::vector<unsigned char> result = read_bytes(folder / "result.bin");
    ASSERT_EQ(result.size(), 256u);
    EXPECT_EQ(result[20], 0x47u) << "the card's end status";
    // Both cards in the start's one box: card 1 cannot be written (told
    // when the slots are bound, so its failed save brings no second box),
    // card 2 could not be made.
    EXPECT_EQ(count(boxes, "box 32 ["), 1u) << boxes << err;
    EXPECT_EQ(count(boxes, "box 32 [Memory Card Not Loaded or Saved]\nMemory card 1 (" +
                               (cards / "card1.mcd").string() + ") cannot be written: "),
              1u)
        << boxes << err;
    EXPECT_EQ(count(boxes, "\n\nMemory card 2 could not be created at " + (cards / "card2.mcd").string() + ": "),
              1u)
        << boxes << err;
    EXPECT_EQ(count(boxes, "could not be saved"), 0u) << boxes;
    EXPECT_EQ(count(err, "quillomar: memory card 1 file " + (cards / "card1.mcd").string() + " could not be written"),
              1u)
        << err;
    // At exit the unsaved card went to a rescue file.
    EXPECT_NE(err.find("its contents were written to"), std::string::npos) << err;
}

}  // namespace
