// The boxes a player is shown (found by their titles) with their lines on
// stderr: the program as a process under an X server of the test's own.
#include "true_window.h"

namespace {

using namespace true_test;

// A package switched on in the selections file under an id that is not
// installed (a typo) is named in the start's "Mods" box and once on stderr.
TEST_F(TrueWindow, ASelectedModThatIsNotInstalledShowsInTheModsBox) {
    const fs::path mods = staged.parent_path() / "mods";
    fs::create_directories(mods / "installed");
    std::ofstream(mods / "state.toml") << "format_version = 2\n[[package]]\nid = \"wdiescreen\"\nenabled = true\n";
    start();
    EXPECT_TRUE(shows("Mods", 30)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    const std::string out = program.output_now();
    EXPECT_EQ(count(out, "quillomar: mod selection kept but inactive: wdiescreen is switched on in " +
                             (mods / "state.toml").string() + " but is not installed (no folder " +
                             (mods / "installed" / "wdiescreen").string() + "), so it is not played\n"),
              1u)
        << out;
    EXPECT_EQ(out.find("mod catalog"), std::string::npos) << out;
}

// Three entries of settings.toml that do not apply as written: the box shows,
// and their lines come in the file's order.
TEST_F(TrueWindow, TheSettingsBoxOfThreeEntriesKeepsTheFileOrder) {
    std::ofstream(staged.parent_path() / "settings.toml")
        << "[video]\nrenderer = \"software\"\nscanlnies = true\ncrt_filter = \"tv\"\n\n[audio]\nfrequency = 22050\n";
    start();
    EXPECT_TRUE(shows("Settings skipped", 30)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    const std::string out = program.output_now();
    const size_t a = out.find("quillomar: settings.toml line 3: [video] scanlnies is not a setting"),
                 b = out.find("quillomar: settings.toml line 4: [video] crt_filter = \"tv\" skipped"),
                 c = out.find("quillomar: settings.toml line 7: [audio] frequency = 22050 skipped");
    ASSERT_NE(a, std::string::npos) << out;
    ASSERT_NE(b, std::string::npos) << out;
    ASSERT_NE(c, std::string::npos) << out;
    EXPECT_LT(a, b) << out;
    EXPECT_LT(b, c) << out;
}

// A card file the start-up does not take: the box says the card was not
// loaded (nothing was to be saved yet), and stderr has the card's line once.
TEST_F(TrueWindow, ACardRefusedAtTheStartIsNotLoaded) {
    fs::create_directories(folder / "cards");
    std::ofstream(folder / "cards" / "card1.mcd") << std::string(100, 'x');
    start();
    EXPECT_TRUE(shows("Memory Card Not Loaded", 30)) << report << "\nprogram output:\n" << program.output_now();
    program.stop(2000);
    const std::string out = program.output_now();
    EXPECT_EQ(count(out, "is shorter than 131072 bytes"), 1u) << out;
    EXPECT_EQ(out.find("Memory Card Not Saved"), std::string::npos) << out;
}

}  // namespace
