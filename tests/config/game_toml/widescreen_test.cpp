#include <gtest/gtest.h>

#include "config/game_toml/game_fixture.h"

using namespace QuillomarV4;
using gametest::Project;

TEST(WidescreenMain, KeysAreStored) {
    Project p;
    std::string values = "[";
    for (int i = 0; i < 20; ++i) values += "\"" + std::to_string(i) + "\",";
    values += "]";
    p.write_with("[widescreen]\nsprite_tag_funcs = [\"80010000\", \"80010000\"]\nsprite_anchor_addr = \"800F0000\"\n"
                 "hud_sprt_squash = true\nauto_ui_anchor = \"in_place\"\nauto_ui_size = \"proportional\"\n"
                 "gameplay_state_addr = \"800A0000\"\ngameplay_state_values = " + values + "\n"
                 "native_wide = false\nnw_left_hud_packet_lo = \"8FFFFFFF\"\nnw_left_hud_packet_hi = \"A0000000\"\n"
                 "nw_textured_edge_scale = 400\noffer = false\nadaptive_view = true\n");
    const GameConfig c = p.load();
    EXPECT_EQ(c.sprite_tag_funcs.size(), 2u);
    EXPECT_TRUE(c.hud_sprt_squash && c.auto_ui_in_place && c.auto_ui_proportional && c.adaptive_view);
    EXPECT_FALSE(c.native_wide || c.offer_widescreen);
    EXPECT_EQ(c.gameplay_state_values.size(), 20u);
    EXPECT_EQ(c.nw_left_hud_packet_hi, 0xA0000000u);
    EXPECT_EQ(c.nw_textured_edge_scale, 400);
    for (const char* scale : {"0", "100"}) {
        p.write_with(std::string("[widescreen]\nnw_textured_edge_scale = ") + scale + "\n");
        EXPECT_NO_THROW(p.load()) << scale;
    }
    p.write_with("[widescreen]\nsprite_tag_funcs = []\n");
    EXPECT_NO_THROW(p.load());
}

TEST(WidescreenMain, Refusals) {
    Project p;
    struct Case { std::string body; std::string rest; bool file; };
    const Case cases[] = {
        {"sprite_tag_funcs = [\"1\"]\n", "[widescreen] sprite_tag_funcs requires sprite_anchor_addr", true},
        {"sprite_tag_funcs = [\"1\"]\nsprite_anchor_addr = \"0\"\n",
         "[widescreen] sprite_tag_funcs requires sprite_anchor_addr", true},
        {"auto_ui_anchor = \"In_Place\"\n", "[widescreen] auto_ui_anchor must be \"edges\" or \"in_place\", got \"In_Place\"", true},
        {"auto_ui_size = \"big\"\n", "[widescreen] auto_ui_size must be \"original\" or \"proportional\", got \"big\"", true},
        {"gameplay_state_values = [\"1\"]\n",
         "[widescreen] gameplay_state_addr and gameplay_state_values must be set together", true},
        {"gameplay_state_addr = \"1\"\ngameplay_state_values = []\n", "[widescreen] gameplay_state_values must not be empty", true},
        {"nw_left_hud_packet_lo = \"1\"\n",
         "[widescreen] nw_left_hud_packet_lo and nw_left_hud_packet_hi must be set together", true},
        {"nw_left_hud_packet_lo = \"10\"\nnw_left_hud_packet_hi = \"10\"\n",
         "[widescreen] nw_left_hud_packet range is empty or reversed", true},
        {"nw_left_hud_packet_lo = \"A0000000\"\nnw_left_hud_packet_hi = \"80000000\"\n",
         "[widescreen] nw_left_hud_packet range is empty or reversed", true},
        {"nw_textured_edge_scale = 99\n", "[widescreen] nw_textured_edge_scale must be 0 or in [100, 400]", true},
        {"nw_textured_edge_scale = 401\n", "[widescreen] nw_textured_edge_scale must be 0 or in [100, 400]", true},
        {"nw_textured_edge_scale = -100\n", "[widescreen] nw_textured_edge_scale must be 0 or in [100, 400]", true},
        {"sprite_anchor_addr = \"x\"\n",
         "config field 'widescreen.sprite_anchor_addr': expected hex string, got 'x' (stoul: no conversion)", false},
    };
    for (const Case& c : cases) {
        p.write_with("[widescreen]\n" + c.body);
        EXPECT_EQ(p.error(), c.file ? p.file_message(c.rest) : c.rest) << c.body;
    }
    p.write(std::string("widescreen = 1\n") + gametest::kGame + gametest::kRecompiler);
    EXPECT_TRUE(cfgtest::has_text(p.error(), "toml::value::contains(key): "));
}

TEST(WidescreenSubTables, Bg2dBackdropDome) {
    Project p;
    p.write_with("[widescreen.bg2d]\nring_base = \"80100000\"\nring_cols = 128\ncount_site = \"80010000\"\n"
                 "init_func = \"80020000\"\n[widescreen.backdrop]\nx_sites = [\"1\", \"2\"]\nunsquash_funcs = [\"3\"]\n"
                 "[widescreen.dome]\ncall_sites = [\"4\"]\n");
    GameConfig c = p.load();
    EXPECT_EQ(c.bg2d_ring_base, 0x80100000u);
    EXPECT_EQ(c.bg2d_layer_base, 0x800971F8u);
    EXPECT_EQ(c.bg2d_map_size_addr, 0x800CD338u);
    EXPECT_EQ(c.bg2d_layer_stride_addr, 0x8008EC10u);
    EXPECT_EQ(c.bg2d_ring_cols, 128u);
    EXPECT_EQ(c.bg2d_layer_count, 3u);
    EXPECT_EQ(c.bg2d_count_site, 0x80010000u);
    EXPECT_EQ(c.bg2d_init_func, 0x80020000u);
    EXPECT_EQ(c.backdrop_x, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(c.dome_call_sites, (std::vector<uint32_t>{4}));
    p.write_with("[widescreen.bg2d]\nring_cols = 1\n");
    EXPECT_EQ(p.load().bg2d_ring_cols, 1u);
    struct Case { const char* body; const char* message; };
    const Case cases[] = {
        {"ring_cols = 48", "widescreen.bg2d.ring_cols must be a power of two"},
        {"ring_cols = 0", "widescreen.bg2d.ring_cols must be a positive 32-bit integer"},
        {"ring_cols = -64", "widescreen.bg2d.ring_cols must be a positive 32-bit integer"},
        {"packet_cap = 4294967296", "widescreen.bg2d.packet_cap must be a positive 32-bit integer"},
        {"layer_base = \"\"", "config field 'widescreen.bg2d.layer_base': expected hex string, got '' (stoul: no conversion)"},
    };
    for (const Case& c : cases) {
        p.write_with(std::string("[widescreen.bg2d]\n") + c.body + "\n");
        EXPECT_EQ(p.error(), c.message) << c.body;
    }
    p.write_with("[widescreen.dome]\ncall_sites = [\"z\"]\n");
    EXPECT_EQ(p.error(), "config field 'widescreen.dome.call_sites': expected hex string, got 'z' (stoul: no conversion)");
}
