#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/user/user_settings.h"

using namespace QuillomarV4;
using cfgtest::TempDir;

TEST(ControllerUpsert, TextCases) {
    struct Case { const char* before; const char* key; bool value; const char* after; };
    const Case cases[] = {
        // An indented line with a comment is replaced whole.
        {"[game]\nname = \"x\"\n[controller]\n  multitap=true # on\nlock_mode = true\n", "multitap", false,
         "[game]\nname = \"x\"\n[controller]\nmultitap = false\nlock_mode = true\n"},
        // No [controller]: appended after an empty line.
        {"[game]\nname = \"x\"\n", "multitap", true, "[game]\nname = \"x\"\n\n[controller]\nmultitap = true\n"},
        // No final newline: one is added before the new table.
        {"[game]\nname = \"x\"", "multitap", true, "[game]\nname = \"x\"\n\n[controller]\nmultitap = true\n"},
        // A new key goes after the section's last non-blank line, before the blank lines.
        {"[controller]\nlock_mode = true\n\n\n[audio]\nspu_hq = true\n", "multitap", false,
         "[controller]\nlock_mode = true\nmultitap = false\n\n\n[audio]\nspu_hq = true\n"},
        // Found section, no final newline: stays without one.
        {"[controller]\nmultitap = true", "multitap", false, "[controller]\nmultitap = false"},
        // Comments count as non-blank; commented-out keys are not replaced.
        {"[controller]\n# multitap = true\n", "multitap", true, "[controller]\n# multitap = true\nmultitap = true\n"},
        // An empty section: right after the header.
        {"[controller]\n[audio]\n", "lock_mode", true, "[controller]\nlock_mode = true\n[audio]\n"},
        // Look-alike keys do not count.
        {"[controllers]\nk = false\n", "k", true, "[controllers]\nk = false\n\n[controller]\nk = true\n"},
        // Keys and headers as TOML reads them: aligned, after a tab, quoted.
        {"[controller]\nmultitap  = true\n", "multitap", false, "[controller]\nmultitap = false\n"},
        {"[controller]\nmultitap\t= true\n", "multitap", false, "[controller]\nmultitap = false\n"},
        {"[controller]\n\"multitap\" = true\n", "multitap", false, "[controller]\nmultitap = false\n"},
        {"[controller]\n'multitap'=true\n", "multitap", false, "[controller]\nmultitap = false\n"},
        {"[ controller ]\nlock_mode = true\n", "multitap", true, "[ controller ]\nlock_mode = true\nmultitap = true\n"},
        {"[\"controller\"] # pads\nmultitap = true\n", "multitap", false, "[\"controller\"] # pads\nmultitap = false\n"},
        {"[controller]\nmultitap_analog = true\n", "multitap", true,
         "[controller]\nmultitap_analog = true\nmultitap = true\n"},
        // CRLF lines lose their carriage returns.
        {"[controller]\r\nmultitap = true\r\n", "multitap", false, "[controller]\nmultitap = false\n"},
        // A readable empty file gets the table.
        {"", "multitap", true, "\n[controller]\nmultitap = true\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        cfgtest::write_file(dir / "game.toml", c.before);
        EXPECT_TRUE(upsert_game_toml_controller_bool(dir / "game.toml", c.key, c.value)) << c.before;
        EXPECT_EQ(cfgtest::read_file(dir / "game.toml"), c.after) << c.before;
    }
}

TEST(ControllerUpsert, RefusalsLeaveTheFileAlone) {
    TempDir dir;
    cfgtest::write_file(dir / "game.toml", "[game]\nname = \"x\"\n");
    EXPECT_FALSE(upsert_game_toml_controller_bool(dir / "game.toml", "", true));
    EXPECT_FALSE(upsert_game_toml_controller_bool(dir / "game.toml", nullptr, true));
    EXPECT_EQ(cfgtest::read_file(dir / "game.toml"), "[game]\nname = \"x\"\n");

    // A game.toml that cannot be read is never replaced by a [controller]-only file.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(upsert_game_toml_controller_bool(dir / "missing.toml", "multitap", true));
    std::filesystem::create_directories(dir / "folder.toml");
    EXPECT_FALSE(upsert_game_toml_controller_bool(dir / "folder.toml", "multitap", true));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.toml"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.toml"));
    EXPECT_TRUE(cfgtest::has_text(err, "cannot read " + (dir / "missing.toml").string()));

    // Files the line edit cannot set soundly are left alone: one that does not load,
    // one whose [controller] is an array of tables, and one whose multi-line array
    // the line edit takes for the end of the table.
    for (const char* text : {"[controller]\nmultitap = true\nmultitap = false\n", "[[controller]]\nx = 1\n",
                             "[controller]\nx = [\n  [1],\n]\n", "a = '\xff'\n"}) {
        cfgtest::write_file(dir / "odd.toml", text);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(upsert_game_toml_controller_bool(dir / "odd.toml", "multitap", true)) << text;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(cfgtest::read_file(dir / "odd.toml"), text);
    }

    // A failed write keeps the previous text.
    std::filesystem::create_directories(dir / "game.toml.tmp");
    EXPECT_FALSE(upsert_game_toml_controller_bool(dir / "game.toml", "multitap", true));
    EXPECT_EQ(cfgtest::read_file(dir / "game.toml"), "[game]\nname = \"x\"\n");
}

TEST(ControllerUpsert, LinkedGameTomlKeepsItsLink) {
    TempDir dir;
    cfgtest::write_file(dir / "real" / "game.toml", "[controller]\n");
    std::filesystem::create_symlink(dir / "real" / "game.toml", dir / "game.toml");
    EXPECT_TRUE(upsert_game_toml_controller_bool(dir / "game.toml", "multitap", true));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "game.toml"));
    EXPECT_EQ(cfgtest::read_file(dir / "real" / "game.toml"), "[controller]\nmultitap = true\n");
}
