#include <gtest/gtest.h>

#include "config/game_toml/game_fixture.h"

using namespace QuillomarV4;
using gametest::Project;

TEST(NetplayTable, StoredValues) {
    Project p;
    p.write_with(
        "[netplay]\ncontent_negotiation = true\nrequire_cue = true\nrequired_tracks = 2\nrequired_leadout_lba = 0\n"
        "required_disc_fp = \"ABCD\"\nrequired_disc_fps = [\"AA\", \"bb\"]\nlocal_viewport = \"Vertical_Split\"\n"
        "local_viewport_aspect = \"FIXED\"\nlocal_viewport_renderer = \"projection\"\n"
        "local_viewport_width_sites = [\"A0012340\", \"80012344\"]\nlocal_viewport_state_addr = \"800F0000\"\n"
        "local_viewport_state_values = [\"1\", \"2\"]\n");
    const GameConfig c = p.load();
    EXPECT_TRUE(c.content_negotiation && c.require_cue && c.has_required_leadout_lba);
    EXPECT_EQ(c.required_leadout_lba, 0);
    EXPECT_EQ(c.required_tracks, 2);
    EXPECT_EQ(c.required_disc_fp, "abcd");
    EXPECT_EQ(c.required_disc_fps, (std::vector<std::string>{"aa", "bb"}));
    EXPECT_EQ(c.local_viewport, "vertical_split");
    EXPECT_EQ(c.local_viewport_aspect, "fixed");
    EXPECT_EQ(c.local_viewport_width, (std::vector<uint32_t>{0xA0012340u, 0x80012344u}));
    EXPECT_EQ(c.local_viewport_state_values, (std::vector<uint32_t>{1, 2}));
}

TEST(NetplayTable, Refusals) {
    const std::string view = "local_viewport = \"vertical_split\"\n";
    const std::string proj = view + "local_viewport_renderer = \"projection\"\n";
    std::string sites17 = proj + "local_viewport_width_sites = [";
    for (int i = 0; i < 17; ++i) sites17 += gametest::hx(0x80010000u + 4u * i) + ",";
    sites17 += "]\n";
    std::string sites16 = proj + "local_viewport_width_sites = [";
    for (int i = 0; i < 16; ++i) sites16 += gametest::hx(0x80010000u + 4u * i) + ",";
    sites16 += "]\n";
    struct Case { std::string body; std::string message; };
    const Case cases[] = {
        {"local_viewport = \"horizontal\"\n", "[netplay] local_viewport must be \"vertical_split\", got 'horizontal'"},
        {view + "local_viewport_aspect = \"4:3\"\n",
         "[netplay] local_viewport_aspect must be \"16:9\", \"21:9\", \"fixed\", or \"adaptive\", got '4:3'"},
        {"local_viewport_aspect = \"16:9\"\n", "[netplay] local_viewport_aspect requires local_viewport"},
        {view + "local_viewport_renderer = \"\"\n",
         "[netplay] local_viewport_renderer must be \"native_wide\" or \"projection\", got ''"},
        {"local_viewport_renderer = \"projection\"\n", "[netplay] local_viewport_renderer requires local_viewport"},
        {view + "local_viewport_width_sites = [\"80012340\"]\n",
         "[netplay] local_viewport_width_sites requires projection renderer"},
        {sites17, "[netplay] local_viewport_width_sites supports at most 16 sites"},
        {proj + "local_viewport_width_sites = [\"80012340\", \"00012340\"]\n",
         "[netplay] duplicate local_viewport_width_sites address"},
        {proj + "local_viewport_width_sites = [\"80012342\"]\n",
         "[netplay] local_viewport_width_sites requires aligned main RAM addresses"},
        {proj + "local_viewport_width_sites = [\"80800000\"]\n",
         "[netplay] local_viewport_width_sites requires aligned main RAM addresses"},
        {view + "local_viewport_state_values = [\"1\"]\n",
         "[netplay] local_viewport_state_addr and local_viewport_state_values must be set together"},
        {"local_viewport_state_addr = \"1\"\nlocal_viewport_state_values = [\"1\"]\n",
         "[netplay] local_viewport_state_addr requires local_viewport"},
        {view + "local_viewport_state_addr = \"1\"\nlocal_viewport_state_values = []\n",
         "[netplay] local_viewport_state_values must not be empty"},
        {view + "local_viewport_state_addr = \"q\"\nlocal_viewport_state_values = [\"1\"]\n",
         "config field 'netplay.local_viewport_state_addr': expected hex string, got 'q' (stoul: no conversion)"},
    };
    Project p;
    for (const Case& c : cases) {
        p.write_with("[netplay]\n" + c.body);
        EXPECT_EQ(p.error(), c.message) << c.body;
    }
    p.write_with("[netplay]\n" + sites16);
    EXPECT_EQ(p.load().local_viewport_width.size(), 16u);
}

TEST(RecompilerTable, SettingsAndPatches) {
    Project p;
    p.write(std::string(gametest::kGame) +
            "[recompiler]\nseeds = \"/abs/seeds\"\nbios_thunks = \"t.json\"\nbios_config = \"bios.toml\"\n"
            "out_dir = \"out\"\nstrict = false\ndiscovery = \"reachable\"\nout_stem = \"stem\"\n"
            "[[recompiler.patch]]\nid = \"a\"\naddress = \"80010000\"\nexpected = \"1\"\nreplacement = \"2\"\nnote = \"n\"\n"
            "[[recompiler.patch]]\nid = \"b\"\naddress = \"80010004\"\nexpected = \"3\"\nreplacement = \"4\"\n");
    const GameConfig c = p.load();
    EXPECT_EQ(c.seeds_path, std::filesystem::path("/abs/seeds"));
    EXPECT_EQ(c.bios_thunks_path, p.root() / "t.json");
    EXPECT_EQ(c.bios_config_path, p.root() / "bios.toml");
    EXPECT_EQ(c.out_dir, p.root() / "out");
    EXPECT_FALSE(c.strict);
    EXPECT_EQ(c.out_stem, "stem");
    ASSERT_EQ(c.patches.size(), 2u);
    EXPECT_EQ(c.patches[0].note, "n");
    EXPECT_EQ(c.patches[1].replacement, 4u);
}

TEST(RecompilerTable, Refusals) {
    auto entry = [](const std::string& id, const std::string& addr) {
        return "[[recompiler.patch]]\nid = \"" + id + "\"\naddress = \"" + addr +
               "\"\nexpected = \"0\"\nreplacement = \"0\"\n";
    };
    Project p;
    const std::string game = gametest::kGame;
    struct Case { std::string doc; std::string message; };
    const std::string f = p.file_text() + ": ";
    const Case cases[] = {
        {game + "[recompiler]\nbios_thunks = 5\n", f + "[recompiler] missing 'seeds' field"},
        {game + "[recompiler]\nseeds = \"s\"\ndiscovery = \"Reachable\"\n",
         f + "[recompiler].discovery must be 'whole-image' or 'reachable'"},
        {game + "[recompiler]\nseeds = \"s\"\n" + entry("", "80010002"), "recompiler.patch.id must not be empty"},
        {game + "[recompiler]\nseeds = \"s\"\n" + entry("x", "80010002"),
         f + "recompiler patch 'x' address 0x80010002 is not instruction-aligned"},
        {game + "[recompiler]\nseeds = \"s\"\n" + entry("x", "80010000") + entry("x", "80010004"),
         f + "duplicate [[recompiler.patch]] id 'x'"},
        {game + "[recompiler]\nseeds = \"s\"\n" + entry("x", "80010000") + entry("y", "00010000"),
         f + "duplicate [[recompiler.patch]] physical address 0x00010000 (KUSEG/KSEG aliases are one site)"},
        {game + "[recompiler]\nseeds = \"s\"\nmod_instruction_sites = [\"C0000000\"]\n",
         "mod instruction site must be aligned main RAM"},
        {game + "[recompiler]\nseeds = \"s\"\nmod_instruction_sites = [\"80800000\"]\n",
         "mod instruction site must be aligned main RAM"},
        {game + "[recompiler]\nseeds = \"s\"\nmod_instruction_sites = [\"80010002\"]\n",
         "mod instruction site must be aligned main RAM"},
        {game + "[recompiler]\nseeds = \"s\"\nhot_funcs = [\"x\"]\n",
         "config field 'recompiler.hot_funcs': expected hex string, got 'x' (stoul: no conversion)"},
    };
    for (const Case& c : cases) {
        p.write(c.doc);
        EXPECT_EQ(p.error(), c.message) << c.doc;
    }
    p.write(game + "[recompiler]\nseeds = \"s\"\n[[recompiler.patch]]\nid = \"x\"\naddress = \"0\"\nexpected = \"0\"\n");
    EXPECT_TRUE(cfgtest::has_text(p.error(), "\"replacement\" not found"));
}

TEST(RecompilerTable, ListsAndLoadChargeBatch) {
    Project p;
    const std::string game = gametest::kGame;
    p.write(game + "[recompiler]\nseeds = \"s\"\nmod_instruction_sites = [\"80010000\", \"00010000\", \"A0010000\"]\n"
                   "mod_function_entry_funcs = [\"5\"]\nhot_funcs = [\"a\", \"b\", \"a\"]\nload_charge_batch = true\n");
    GameConfig c = p.load();
    EXPECT_EQ(c.mod_instruction_sites, (std::vector<uint32_t>{0x80010000u, 0x00010000u, 0xA0010000u}));
    EXPECT_EQ(c.load_charge_batch_funcs, (std::vector<uint32_t>{0xA, 0xB, 0xA}));
    p.write(game + "[recompiler]\nseeds = \"s\"\nhot_funcs = [\"a\"]\n");
    EXPECT_TRUE(p.load().load_charge_batch_funcs.empty());
    p.write(game + "[recompiler]\nseeds = \"s\"\nhot_funcs = [\"a\"]\nload_charge_batch = true\nload_charge_batch_funcs = [\"c\"]\n");
    EXPECT_EQ(p.load().load_charge_batch_funcs, (std::vector<uint32_t>{0xC}));
}

TEST(VideoShardsLoadAccel, Tables) {
    Project p;
    p.write_with("[data_shards]\nfuncs = [\"80010000\", \"80010000\"]\n");
    GameConfig c = p.load();
    EXPECT_FALSE(c.offer_vulkan);
    EXPECT_EQ(c.data_shard_funcs.size(), 2u);
    p.write_with("[video]\noffer_vulkan = true\n");
    c = p.load();
    EXPECT_TRUE(c.offer_vulkan);
    EXPECT_TRUE(c.runtime_config.offer_vulkan);

    const std::string five =
        "func = \"1\"\ncounter_addr = \"2\"\ngpustat_ptr_addr = \"3\"\ntimer1_ptr_addr = \"4\"\ntimer1_cache_addr = \"5\"\n";
    p.write_with("[load_accel.vsync_query]\n" + five + "event_horizon_any = true\nevent_horizon_sites = [\"8\", \"8\"]\n");
    c = p.load();
    EXPECT_EQ(c.vsync_query_func, 1u);
    EXPECT_EQ(c.vsync_query_timer1_cache_addr, 5u);
    EXPECT_TRUE(c.event_horizon_any);
    EXPECT_EQ(c.event_horizon_sites, (std::vector<uint32_t>{8, 8}));
    p.write_with("[load_accel.vsync_query]\nevent_horizon_sites = [\"bad!\"]\nevent_horizon_any = true\n");
    c = p.load();
    EXPECT_TRUE(c.event_horizon_sites.empty());
    EXPECT_FALSE(c.event_horizon_any);
    p.write_with("[load_accel]\nother = 1\n");
    EXPECT_EQ(p.load().vsync_query_func, 0u);
    p.write_with("[load_accel.vsync_query]\nfunc = \"1\"\n");
    EXPECT_EQ(p.error(), p.file_message("[load_accel.vsync_query] func, counter_addr, gpustat_ptr_addr, "
                                        "timer1_ptr_addr, and timer1_cache_addr must be set together"));
    p.write_with("[load_accel.vsync_query]\n" + five + "event_horizon_extra_sites = [\"g\"]\n");
    EXPECT_EQ(p.error(), "config field 'load_accel.vsync_query.event_horizon_extra_sites': expected hex string, got "
                         "'g' (stoul: no conversion)");
    p.write_with("[data_shards]\nfuncs = [1]\n");
    EXPECT_TRUE(cfgtest::has_text(p.error(), "toml::value::as_string(): "));
}
