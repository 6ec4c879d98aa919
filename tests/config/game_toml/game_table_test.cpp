#include <gtest/gtest.h>

#include "config/game_toml/game_fixture.h"

using namespace QuillomarV4;
using gametest::Project;

TEST(GameToml, MinimalFileFillsIdentityPathsAndDefaults) {
    Project p;
    p.write(std::string(gametest::kGame) + "id = \"SLUS-0001\"\nplayers = 0\n" + gametest::kRecompiler);
    const GameConfig c = p.load();
    EXPECT_EQ(c.config_path, p.file());
    EXPECT_EQ(c.project_root, p.root());
    EXPECT_EQ(c.name, "Test");
    EXPECT_EQ(c.id, "SLUS-0001");
    EXPECT_EQ(c.players, 0);
    EXPECT_EQ(c.exe_path, p.root() / "bin/game.exe");
    EXPECT_EQ(c.load_address, 0x80010000u);
    EXPECT_EQ(c.text_size, 0x1000u);
    EXPECT_EQ(c.seeds_path, p.root() / "seeds.txt");
    EXPECT_EQ(c.out_dir, p.root() / "generated");
    EXPECT_TRUE(c.bios_thunks_path.empty());
    EXPECT_TRUE(c.strict);
    EXPECT_EQ(c.discovery, "whole-image");
    EXPECT_EQ(c.out_stem, "game");
    EXPECT_TRUE(c.native_wide && c.offer_widescreen);
    EXPECT_EQ(c.cull_w_imms, (std::vector<uint32_t>{320, 321}));
    EXPECT_EQ(c.cull_h_imms, (std::vector<uint32_t>{224, 241}));
    EXPECT_EQ(c.bg2d_layer_base, 0x800971F8u);
    EXPECT_EQ(c.bg2d_packet_cap, 1000u);
    EXPECT_EQ(c.runtime_config.language, "en");
    EXPECT_FALSE(c.has_disc_crc);
}

TEST(GameToml, FileLevelFaults) {
    Project p;
    EXPECT_EQ(p.error(), "game config not found: " + p.file_text());
    p.write("[game\nname = 1\n");
    const std::string syntax = p.error();
    EXPECT_TRUE(cfgtest::starts_with(syntax, "TOML syntax error in " + p.file_text() + ": ")) << syntax;
    p.write("[other]\nx = 1\n");
    EXPECT_EQ(p.error(), p.file_message("missing [game] (or [program]) block"));
    p.write("[game]\nname = \"x\"\n");
    EXPECT_EQ(p.error(), p.file_message("[game] missing 'exe' or 'rom' field"));
    p.write("[game]\nexe = \"x\"\n");
    EXPECT_TRUE(cfgtest::has_text(p.error(), "\"name\" not found"));
    p.write("game = 3\n");
    EXPECT_TRUE(cfgtest::has_text(p.error(), "bad_cast to table"));
    p.write(gametest::kGame);
    EXPECT_EQ(p.error(), p.file_message("missing [recompiler] block"));
    p.write(std::string(gametest::kGame) + gametest::kRecompiler + "x = " + std::string(100000, '[') + "\n");
    EXPECT_EQ(p.error(), p.file_message("TOML nesting deeper than 64 levels"));
}

TEST(GameToml, RelativePathIsMadeAbsolute) {
    Project p;
    p.write_with("");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(p.root());
    const GameConfig c = load_game_config("game.toml");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(c.config_path, p.file());
}

TEST(GameToml, ProgramAliasAndPreference) {
    Project p;
    p.write("[program]\nname = \"P\"\nrom = \"r.bin\"\nload_address = \"zz\"\n" + std::string(gametest::kRecompiler));
    EXPECT_EQ(p.error(), "config field 'game.load_address': expected hex string, got 'zz' (stoul: no conversion)");
    p.write(std::string(gametest::kGame) + "[program]\nname = \"P\"\n" + gametest::kRecompiler);
    EXPECT_EQ(p.load().name, "Test");
    p.write("[program]\nname = \"P\"\nrom = \"r.bin\"\nload_address = \"80010000\"\nentry_pc = \"80010000\"\n"
            "text_size = \"800\"\nstack_base = \"0\"\n" + std::string(gametest::kRecompiler));
    const GameConfig c = p.load();
    EXPECT_EQ(c.name, "P");
    EXPECT_EQ(c.out_stem, "r");
    EXPECT_EQ(c.stack_base, 0u);
}

TEST(GameToml, ExecutableAutoDetection) {
    Project p;
    cfgtest::write_file(p.root() / "game.exe", gametest::make_exe(0x80020000, 0x80020100, 0x1800, 0x801FFF00));
    const std::string recomp = gametest::kRecompiler;
    p.write("[game]\nname = \"A\"\nexe = \"game.exe\"\n" + recomp);
    GameConfig c = p.load();
    EXPECT_EQ(c.load_address, 0x80020000u);
    EXPECT_EQ(c.entry_pc, 0x80020100u);
    EXPECT_EQ(c.text_size, 0x2000u);  // raised to a whole page
    EXPECT_EQ(c.stack_base, 0x801FFF00u);
    // A key's own value wins.
    p.write("[game]\nname = \"A\"\nexe = \"game.exe\"\ntext_size = \"3000\"\n" + recomp);
    EXPECT_EQ(p.load().text_size, 0x3000u);

    // No usable executable: entry_pc falls back to load_address, stack_base to its default.
    p.write("[game]\nname = \"A\"\nexe = \"missing.exe\"\nload_address = \"80010000\"\ntext_size = \"1000\"\n" + recomp);
    c = p.load();
    EXPECT_EQ(c.entry_pc, 0x80010000u);
    EXPECT_EQ(c.stack_base, 0x801FFFF0u);
    p.write("[game]\nname = \"A\"\nexe = \"missing.exe\"\ntext_size = \"1000\"\n" + recomp);
    EXPECT_EQ(p.error(), "game.toml: missing 'load_address' in [game] and could not auto-detect from EXE header");
    p.write("[game]\nname = \"A\"\nexe = \"missing.exe\"\nload_address = \"80010000\"\n" + recomp);
    EXPECT_EQ(p.error(), "game.toml: missing 'text_size' in [game] and could not auto-detect from EXE header");

    cfgtest::write_file(p.root() / "page.exe", gametest::make_exe(0x80020000, 0x80020000, 0x2000, 0));
    p.write("[game]\nname = \"A\"\nexe = \"page.exe\"\n" + recomp);
    c = p.load();
    EXPECT_EQ(c.text_size, 0x2000u);
    EXPECT_EQ(c.stack_base, 0x801FFFF0u);  // header word 0 means none
}

TEST(GameToml, DiscKeys) {
    Project p;
    const std::string game = std::string(gametest::kGame);
    p.write(game + "discs = [\"d1.cue\", \"/abs/d2.cue\"]\ndisc = \"x.cue\"\ndisc_serials = [\"SLUS-1\", \"slus-2\"]\n"
                   "disc_crc = \"0xDEADBEEF\"\ndisc_sha1 = \"ABCDEF\"\n" + gametest::kRecompiler);
    GameConfig c = p.load();
    EXPECT_EQ(c.discs, (std::vector<std::filesystem::path>{p.root() / "d1.cue", "/abs/d2.cue"}));
    EXPECT_EQ(c.disc_serials, (std::vector<std::string>{"SLUS-1", "slus-2"}));
    EXPECT_TRUE(c.has_disc_crc);
    EXPECT_EQ(c.disc_crc, 0xDEADBEEFu);
    EXPECT_EQ(c.disc_sha1, "abcdef");
    p.write(game + "discs = []\ndisc = \"x.cue\"\n" + gametest::kRecompiler);
    EXPECT_TRUE(p.load().discs.empty());
    p.write(game + "disc = \"x.cue\"\n" + gametest::kRecompiler);
    EXPECT_EQ(p.load().discs, (std::vector<std::filesystem::path>{p.root() / "x.cue"}));
    p.write(game + "disc_crc = \"\"\n" + gametest::kRecompiler);
    EXPECT_EQ(p.error(), "config field 'game.disc_crc': expected hex string, got '' (stoul: no conversion)");
}

TEST(GameToml, PathsResolveAgainstProjectRootAboveTheFile) {
    Project p;
    const auto sub = p.root() / "games" / "one";
    cfgtest::write_file(sub / "game.toml", std::string(gametest::kGame) + "disc = \"d.cue\"\n" + gametest::kRecompiler);
    const GameConfig c = load_game_config(sub / "game.toml");
    EXPECT_EQ(c.project_root, p.root());
    EXPECT_EQ(c.exe_path, p.root() / "bin/game.exe");
    EXPECT_EQ(c.discs.front(), p.root() / "d.cue");
}

TEST(GameToml, RuntimeBlockAndItsErrorsPassThrough) {
    Project p;
    p.write_with("[runtime]\nlanguage = \"de\"\n[controller]\np1_mode = \"digital\"\n");
    const GameConfig c = p.load();
    EXPECT_EQ(c.runtime_config.language, "de");
    EXPECT_EQ(c.runtime_config.p1_pad_mode, 2);
    p.write_with("[audio]\nbuffer_ms = 1\n");
    EXPECT_EQ(p.error(), "[audio] buffer_ms out of range (30..500): 1");
}
