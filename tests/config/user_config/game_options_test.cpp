/*
 * Loads small TOML texts through the option, game and BIOS loaders and checks either the resulting
 * fields or the exact error text. A declaration must give its fields in a set form, a refused one
 * must name the option and the bad value, and a library error must arrive with the file path in
 * front. The values path built from a game id is checked as well, since that id ends up in a file
 * name. Files live in a TempDir made by the test or helper, so no case depends on another test's
 * files.
 */
#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/bios/bios_profile.h"
#include "config/game/game_config.h"
#include "config/game/game_options.h"

using namespace QuillomarV4;
using cfgtest::TempDir;

namespace {

std::string options_error(const std::string& text) {
    TempDir dir;
    cfgtest::write_file(dir / "game_options.toml", text);
    return cfgtest::error_of([&] { load_game_options(dir / "game_options.toml"); });
}

}  // namespace

TEST(GameOptionsDecl, ReadsOptionsInOrder) {
    TempDir dir;
    // Neither an absent file nor one without [[option]] entries is an error: both give an empty
    // list.
    EXPECT_TRUE(load_game_options(dir / "absent.toml").options.empty());
    cfgtest::write_file(dir / "o.toml", "title = \"x\"\n");
    EXPECT_TRUE(load_game_options(dir / "o.toml").options.empty());
    // The first entry carries an unknown key and the second repeats the name "vol". Neither is
    // refused, and file order decides the index.
    cfgtest::write_file(dir / "o.toml",
                        "[[option]]\nname = \"vol\"\naddr = \"800A0000\"\nsize = 2\ninit_store_pc = \"80010000\"\n"
                        "max = 10\nmin = -2\nextra = 1\n"
                        "[[option]]\nname = \"vol\"\naddr = \"1\"\nsize = 1\nmin = 5\n");
    const GameOptions g = load_game_options(dir / "o.toml");
    ASSERT_EQ(g.options.size(), 2u);
    EXPECT_EQ(g.options[0].addr, 0x800A0000u);
    EXPECT_EQ(g.options[0].size, 2);
    EXPECT_EQ(g.options[0].init_store_pc, 0x80010000u);
    EXPECT_TRUE(g.options[0].has_range);
    EXPECT_EQ(g.options[0].min, -2);
    EXPECT_EQ(g.options[0].max, 10);
    // A min without a max declares no range, and the 5 from the file is dropped, so min reads 0.
    EXPECT_FALSE(g.options[1].has_range);
    EXPECT_EQ(g.options[1].min, 0);
}

TEST(GameOptionsDecl, Refusals) {
    const std::string head = "[[option]]\nname = \"n\"\naddr = \"1\"\n";
    EXPECT_EQ(options_error(head + "size = 3\n"), "game_options [[option]] 'n' size must be 1 or 2: 3");
    // A lone max does declare a range: min counts as 0, and -1 falls below it.
    EXPECT_EQ(options_error(head + "size = 1\nmax = -1\n"), "game_options 'n' max (-1) < min (0)");
    EXPECT_EQ(options_error("[[option]]\nname = \"n\"\naddr = \"q\"\nsize = 1\n"),
              "config field 'game_options [[option]] 'n' addr': expected hex string, got 'q' (stoul: no conversion)");
    EXPECT_EQ(options_error(head + "size = 1\ninit_store_pc = \"\"\n"),
              "config field 'game_options 'n' init_store_pc': expected hex string, got '' (stoul: no conversion)");
    // Text that comes from the TOML library is matched only in part, so its layout may change
    // without breaking the test.
    EXPECT_TRUE(cfgtest::has_text(options_error("[[option]]\nname = \"n\"\naddr = \"1\"\n"), "\"size\" not found"));
    EXPECT_TRUE(cfgtest::has_text(options_error("option = 1\n"), "toml::value::as_array(): "));
    EXPECT_NE(options_error("[[option]\n"), "");
}

TEST(GameOptionsDecl, ValuesPathStaysInItsFolder) {
    struct Case { const char* id; const char* file; };
    // Slashes, backslashes and colons each become '_', so "../../etc/x" turns into the single name
    // ".._.._etc_x.options". The dots may stay: with the suffix, ".." becomes "...options", which
    // is an ordinary file name. "/abs" matters because joining a path with an absolute one would
    // discard "/state".
    const Case cases[] = {
        {"SLUS-00001", "SLUS-00001.options"}, {"", "game.options"},       {"../../etc/x", ".._.._etc_x.options"},
        {"..", "...options"},                 {"a\\b:c", "a_b_c.options"}, {"/abs", "_abs.options"},
    };
    for (const Case& c : cases) {
        const auto p = game_options_values_path("/state", c.id);
        EXPECT_EQ(p, std::filesystem::path("/state") / c.file) << c.id;
        EXPECT_EQ(p.parent_path(), std::filesystem::path("/state")) << c.id;
    }
}

namespace {

// What a loader throws, caught as exactly std::runtime_error: its first line, or
// "(other exception)" when something else escaped.
template <typename F>
std::string runtime_error_first_line(F&& load) {
    try {
        load();
    } catch (const std::runtime_error& e) {
        const std::string t = e.what();
        // Without a line break find gives npos, and substr then returns the whole text.
        return t.substr(0, t.find('\n'));
    } catch (...) {
        return "(other exception)";
    }
    return "(no exception)";
}

}  // namespace

// Wrong-type keys, missing keys and bad syntax reach the caller as std::runtime_error
// whose first line begins with the file path, followed by the library's own text.
TEST(LoaderErrors, LibraryErrorsAreRuntimeErrorsWithThePathFirst) {
    TempDir dir;
    const auto game = dir / "game.toml";
    const auto bios = dir / "bios.toml";
    const auto opts = dir / "game_options.toml";
    cfgtest::write_file(dir / ".gitignore", "");
    // With [program] complete, the seeds = 7 case gets past the required keys and fails on the
    // type of seeds.
    const std::string bios_prog =
        "[program]\nname = \"B\"\nrom = \"IMAGE.BIN\"\nload_address = \"BFC00000\"\ntext_size = \"80000\"\n";
    struct Case {
        std::filesystem::path file;
        std::string text;
        std::string starts;  // after "<path>: "
    };
    const Case cases[] = {
        {game, "[game]\nname = 5\n", "[error] toml::value::as_string()"},
        {game, "[game]\nid = \"x\"\n", "[error] key \"name\" not found"},
        {game, "[game]\nname = \"T\"\nplayers = \"two\"\n", "[error] toml::value::as_integer()"},
        {bios, "[program]\nname = \"B\"\nrom = \"IMAGE.BIN\"\n[recompiler]\nseeds = \"s\"\n", "[error] key \"load_address\" not found"},
        {bios, bios_prog + "[recompiler]\nseeds = 7\n", "[error] toml::value::as_string()"},
        {opts, "[[option]]\nname = \"n\"\naddr = \"1\"\n", "[error] key \"size\" not found"},
        {opts, "option = 1\n", "[error] toml::value::as_array()"},
        {opts, "[[option]\n", "[error] toml::parse_"},
    };
    for (const Case& c : cases) {
        cfgtest::write_file(c.file, c.text);
        const std::string line = runtime_error_first_line([&] {
            // The path picks the loader, so a case needs no loader of its own; cases with the same
            // path overwrite each other's file.
            if (c.file == game) load_game_config(c.file);
            else if (c.file == bios) load_bios_config(c.file);
            else load_game_options(c.file);
        });
        // rfind from position 0 can match only at the start, so it gives 0 for a matching prefix
        // and npos otherwise.
        EXPECT_EQ(line.rfind(c.file.string() + ": " + c.starts, 0), 0u) << c.text << "\n-> " << line;
    }
}
