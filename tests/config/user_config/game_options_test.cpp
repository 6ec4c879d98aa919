#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/game_options.h"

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
    EXPECT_TRUE(load_game_options(dir / "absent.toml").options.empty());
    cfgtest::write_file(dir / "o.toml", "title = \"x\"\n");
    EXPECT_TRUE(load_game_options(dir / "o.toml").options.empty());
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
    EXPECT_FALSE(g.options[1].has_range);
    EXPECT_EQ(g.options[1].min, 0);
}

TEST(GameOptionsDecl, Refusals) {
    const std::string head = "[[option]]\nname = \"n\"\naddr = \"1\"\n";
    EXPECT_EQ(options_error(head + "size = 3\n"), "game_options [[option]] 'n' size must be 1 or 2: 3");
    EXPECT_EQ(options_error(head + "size = 1\nmax = -1\n"), "game_options 'n' max (-1) < min (0)");
    EXPECT_EQ(options_error("[[option]]\nname = \"n\"\naddr = \"q\"\nsize = 1\n"),
              "config field 'game_options [[option]] 'n' addr': expected hex string, got 'q' (stoul: no conversion)");
    EXPECT_EQ(options_error(head + "size = 1\ninit_store_pc = \"\"\n"),
              "config field 'game_options 'n' init_store_pc': expected hex string, got '' (stoul: no conversion)");
    EXPECT_TRUE(cfgtest::has_text(options_error("[[option]]\nname = \"n\"\naddr = \"1\"\n"), "\"size\" not found"));
    EXPECT_TRUE(cfgtest::has_text(options_error("option = 1\n"), "toml::value::as_array(): "));
    EXPECT_NE(options_error("[[option]\n"), "");
}

TEST(GameOptionsDecl, ValuesPathStaysInItsFolder) {
    struct Case { const char* id; const char* file; };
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
