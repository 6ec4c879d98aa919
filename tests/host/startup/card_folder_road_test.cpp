// The whole start-up road in a child process, windowed through the launcher's
// recorded boxes: a card folder that takes no file, or whose cards another
// program holds, gives one box for both cards, and the box says how to put
// the cards elsewhere. The guest stops at once on a BREAK word (the run ends
// with 1): the cards are bound before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/launcher/launcher.h"
#include "platform/file_lock.h"
#include "tests/common/read_only_folder.h"
#include "rom_program.h"
#include "startup_test_util.h"

using namespace startup_test;

namespace {

using test_folders::ReadOnlyFolder;

// Runs the start-up windowed on the folder's cards: the boxes and stderr.
struct Told {
    std::string boxes, err;
};
Told start_on_cards(const fs::path& folder, const fs::path& cards) {
    const fs::path iso = make_iso(folder, "ZENDREL_CARDS");
    const fs::path rom = write_rom_with_program(folder, GUEST_PROGRAM_HOST_REPAIRS_BREAK_GUEST_EXE);
    EXPECT_EXIT(
        {
            launcher_set_services({record_box, nullptr});
            run_startup(folder,
                        {"--renderer", "software", "--bios", rom.string(), "--disc", iso.string(), "--memcard-dir",
                         cards.string()},
                        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        },
        ::testing::ExitedWithCode(1), "");
    return {read_text(folder / "boxes.txt"), read_text(folder / "stderr.txt")};
}

fs::path test_folder() { return work_folder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }

TEST(CardFolderRoad, AFolderThatTakesNoCardGivesOneBoxForBothCards) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const fs::path folder = test_folder();
    const fs::path cards = folder / "cards";
    Told told;
    {
        ReadOnlyFolder read_only(cards);
        if (!read_only.takes_no_file()) GTEST_SKIP() << "this file system lets a read-only folder take files";
        told = start_on_cards(folder, cards);
    }
    EXPECT_EQ(count(told.boxes, "[Memory Card Not Loaded]"), 1u) << told.boxes << told.err;
    for (const char* card : {"card1.mcd", "card2.mcd"}) {
        EXPECT_EQ(count(told.boxes, (cards / card).string()), 1u) << card << "\n" << told.boxes;
        EXPECT_EQ(count(told.err, "file " + (cards / card).string() + " could not be created"), 1u)
            << card << "\n" << told.err;
    }
    EXPECT_EQ(count(told.boxes, "--memcard-dir <folder>"), 1u) << told.boxes;
}

// An installed copy: both cards are there, in a folder the player cannot
// write. The cards are read, and one box at the start names both, says
// their saves are not written there, and how to put them elsewhere; the card
// files are left as they were.
TEST(CardFolderRoad, CardsInAReadOnlyFolderGiveOneBoxForBothAtTheStart) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const fs::path folder = test_folder();
    const fs::path cards = folder / "cards";
    fs::create_directories(cards);
    std::string bytes[2];
    for (int i = 0; i < 2; ++i) {
        bytes[i] = std::string(131072, char(0x21 + i));
        std::ofstream(cards / ("card" + std::to_string(i + 1) + ".mcd"), std::ios::binary) << bytes[i];
    }
    Told told;
    {
        ReadOnlyFolder read_only(cards);
        if (!read_only.takes_no_file()) GTEST_SKIP() << "this file system lets a read-only folder take files";
        told = start_on_cards(folder, cards);
    }
    EXPECT_EQ(count(told.boxes, "[Memory Card"), 1u) << told.boxes << told.err;
    EXPECT_EQ(count(told.boxes, "box 32 [Memory Card Not Saved]\n"), 1u) << told.boxes;
    for (int i = 0; i < 2; ++i) {
        const std::string path = (cards / ("card" + std::to_string(i + 1) + ".mcd")).string();
        EXPECT_EQ(count(told.boxes, "(" + path + ") cannot be written: "), 1u) << path << "\n" << told.boxes;
        EXPECT_EQ(count(told.err, "file " + path + " cannot be written ("), 1u) << path << "\n" << told.err;
        EXPECT_EQ(read_text(path), bytes[i]) << path;
    }
    EXPECT_EQ(count(told.boxes, "--memcard-dir <folder>"), 1u) << told.boxes;
}

// A second copy started on the same folder while this process holds its
// cards (as the first copy does): one box names the cards, says what is not
// saved (and not loaded, beside a card file refused), and how to put this
// run's cards elsewhere; each card has its line on stderr once.
TEST(CardFolderRoad, CardsAnotherProgramHoldsGiveOneBoxForBothCards) {
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* name;
        bool held[2];
        const char* title;
    };
    const Case cases[] = {
        {"both cards held", {true, true}, "Memory Card Not Saved"},
        {"card 1 held, card 2 too short", {true, false}, "Memory Card Not Loaded or Saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = test_folder() / (c.held[1] ? "both" : "one");
        const fs::path cards = folder / "cards";
        fs::create_directories(cards);
        int held[2] = {-1, -1};
        for (int i = 0; i < 2; ++i) {
            const std::string card = (cards / ("card" + std::to_string(i + 1) + ".mcd")).string();
            if (!c.held[i]) std::ofstream(card) << std::string(100, 'x');
            else ASSERT_EQ(platform_file_lock_try((card + ".lock").c_str(), &held[i]), PlatformLockResult::locked);
        }
        const Told told = start_on_cards(folder, cards);
        for (int handle : held) platform_file_lock_release(handle);
        EXPECT_EQ(count(told.boxes, "[Memory Card"), 1u) << told.boxes << told.err;
        EXPECT_EQ(count(told.boxes, std::string("box 32 [") + c.title + "]\n"), 1u) << told.boxes;
        for (int i = 0; i < 2; ++i) {
            const std::string path = (cards / ("card" + std::to_string(i + 1) + ".mcd")).string();
            const std::string box = c.held[i] ? "(" + path + ") is in use by another running program."
                                              : "file " + path + " is shorter than 131072 bytes.";
            const std::string line = c.held[i] ? "file " + path + " is in use by another running program"
                                               : "file " + path + " is shorter than 131072 bytes";
            EXPECT_EQ(count(told.boxes, box), 1u) << path << "\n" << told.boxes;
            EXPECT_EQ(count(told.err, line), 1u) << path << "\n" << told.err;
        }
        EXPECT_EQ(count(told.boxes, "--memcard-dir <folder>"), 1u) << told.boxes;
    }
}

}  // namespace
