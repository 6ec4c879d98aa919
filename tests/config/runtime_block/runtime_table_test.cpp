/*
 * Covers the [runtime] table of parse_runtime_block: defaults, stored keys, refusals, and the warm
 * CD route lists. Documents are built as text, parsed under the fixed project root "/proj", and
 * then compared field by field or by error message. Table-driven tests wrap each row in its own
 * document, so one bad value is judged at a time. Several rows combine two faults or sit right at
 * a limit, which pins down the order of the checks as well as the limits.
 */
#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/game/runtime_config.h"

using namespace QuillomarV4;
using cfgtest::error_of;
using cfgtest::parse_toml;

namespace {

// The root shows up in results: a relative memcard_dir of "cards" has to come out as /proj/cards.
RuntimeConfig parse(const std::string& text) { return parse_runtime_block(parse_toml(text), "/proj"); }
std::string fails(const std::string& text) { return error_of([&] { parse(text); }); }

}  // namespace

TEST(RuntimeBlock, EmptyDocumentGivesDefaults) {
    // The document has tables but no [runtime], so the values below are pure defaults. The
    // unrelated table must be skipped, not refused.
    const RuntimeConfig c = parse("[game]\nid = \"x\"\n[unrelated]\nfoo = 1\n");
    EXPECT_EQ(c.language, "en");
    EXPECT_TRUE(c.openbios && c.bios_hle && c.hle_scheduler && c.antialiasing && c.accurate_blending);
    EXPECT_TRUE(c.low_latency_input && c.offer_frame_interpolation && c.offer_skip_fmv);
    EXPECT_TRUE(c.multitap_analog && c.multitap && c.pgxp_position_fallback);
    EXPECT_EQ(c.supersampling, 1u);
    EXPECT_EQ(c.depth24_trailing_margin, 8u);
    EXPECT_EQ(c.resolution_reference_lines, 240u);
    EXPECT_EQ(c.dynamic_resolution_min, 720);
    EXPECT_EQ(c.renderer, 1u);
    EXPECT_EQ(c.anisotropic_filtering, 1u);
    EXPECT_EQ(c.dithering, 1u);
    EXPECT_EQ(c.vsync, 1);
    EXPECT_EQ(c.supersample_milli, 1000u);
    EXPECT_EQ(c.aspect_num, 4u);
    EXPECT_EQ(c.aspect_den, 3u);
    EXPECT_EQ(c.buffer_ms, 180u);
    EXPECT_EQ(c.p1_pad_mode, 1);
    EXPECT_EQ(c.p2_pad_mode, 1);
    EXPECT_EQ(c.multitap_port, 1u);
    // The has_ flags let a caller tell a default from a key that was written with the same value,
    // so defaults must leave them false.
    EXPECT_FALSE(c.has_pad_modes || c.has_corvane_timing || c.has_debug_port);
    EXPECT_EQ(c.corvane_mode, "stock");
}

TEST(RuntimeBlock, RuntimeKeysAreStored) {
    // unknown_key is here to show that an unrecognised key is tolerated.
    const RuntimeConfig c = parse(R"(
[runtime]
language = "fr"
debug_port = 65535
window_title = "T"
controller = "DualShock"
memcard_dir = "cards"
disc_speed = "2x"
instant_max_per_frame = 4096
fast_boot = true
openbios = false
overlay_capture_persist_dir = "a/b"
turbo_loads = false
overlay_autocompile_cmd = ""
overlay_autocompile_cmd_tcc = "tcc"
overlay_region_floor = "0x80010000"
overlay_native_block = ["80020000", "0x80030000", "80020000"]
unknown_key = 5
)");
    EXPECT_EQ(c.language, "fr");
    EXPECT_TRUE(c.has_debug_port);
    EXPECT_EQ(c.debug_port, 65535);
    // Stored in lower case, so "DualShock" and "dualshock" are the same setting to later code.
    EXPECT_EQ(c.controller, "dualshock");
    EXPECT_EQ(c.memcard_dir, std::filesystem::path("/proj/cards"));
    EXPECT_TRUE(c.has_disc_speed && c.has_instant_max_per_frame && c.fast_boot && !c.openbios);
    // Kept as written and not joined to the root, unlike memcard_dir above.
    EXPECT_EQ(c.overlay_capture_persist_dir, "a/b");
    // The key was set to false, but the flag records that it was present. The separate offer flag
    // must not be raised by it.
    EXPECT_TRUE(c.has_turbo_loads);
    EXPECT_FALSE(c.has_offer_turbo_loads);
    // An empty command counts as not set, while the tcc variant has text and so raises its flag.
    EXPECT_FALSE(c.has_overlay_autocompile_cmd);
    EXPECT_TRUE(c.has_overlay_autocompile_cmd_tcc);
    // The segment prefix stays in the stored value; it is not reduced to the physical 0x10000.
    EXPECT_EQ(c.overlay_region_floor, 0x80010000u);
    // Strings are read as hex with or without 0x. Order and duplicates are kept, so 0x80020000
    // appears twice.
    EXPECT_EQ(c.overlay_native_block, (std::vector<uint32_t>{0x80020000u, 0x80030000u, 0x80020000u}));
}

TEST(RuntimeBlock, RuntimeRefusals) {
    struct Case { const char* body; const char* message; };
    const Case cases[] = {
        {"debug_port = -1", "[runtime] debug_port out of range (0..65535): -1"},
        {"debug_port = 65536", "[runtime] debug_port out of range (0..65535): 65536"},
        {"controller = \"analog\"", "[runtime] controller must be 'digital' or 'dualshock', got 'analog'"},
        {"instant_max_per_frame = 0", "[runtime] instant_max_per_frame out of range (1..4096): 0"},
        {"overlay_region_floor = 0x8000",
         "[runtime] overlay_region_floor out of range (0x10000..0x7FFFFF physical, KSEG0/KSEG1 prefix allowed): 0x00008000"},
        {"overlay_region_floor = \"800000\"",
         "[runtime] overlay_region_floor out of range (0x10000..0x7FFFFF physical, KSEG0/KSEG1 prefix allowed): 0x00800000"},
        {"overlay_region_floor = -5",
         "[runtime] overlay_region_floor out of range (0x10000..0x7FFFFF physical, KSEG0/KSEG1 prefix allowed): -5"},
        {"overlay_region_floor = \"zz\"",
         "config field 'runtime.overlay_region_floor': expected hex string, got 'zz' (stoul: no conversion)"},
        {"overlay_native_block = [\"q\"]",
         "config field 'runtime.overlay_native_block': expected hex string, got 'q' (stoul: no conversion)"},
        {"overlay_capture_persist_dir = \"a/../b\"", "runtime.overlay_capture_persist_dir must stay inside the project"},
        {"overlay_capture_persist_dir = \"a\\\\..\"", "runtime.overlay_capture_persist_dir must stay inside the project"},
        {"overlay_capture_persist_dir = \"C:x\"", "runtime.overlay_capture_persist_dir must be project-relative"},
        {"overlay_capture_persist_dir = \"/abs\"", "runtime.overlay_capture_persist_dir must be project-relative"},
        {"overlay_capture_persist_dir = \"a\\u0000b\"", "runtime.overlay_capture_persist_dir must not contain a NUL byte"},
    };
    for (const Case& c : cases) EXPECT_EQ(fails(std::string("[runtime]\n") + c.body + "\n"), c.message) << c.body;
}

TEST(RuntimeBlock, PersistDirAcceptsHarmlessForms) {
    // The refusal is for a component that is exactly "..", so "..." passes as an ordinary name.
    // Each string must come back unchanged, which means the double slash is not collapsed and
    // empty is allowed.
    for (const char* dir : {"", "a//b", "a/.../b", "plain"})
        EXPECT_EQ(parse(std::string("[runtime]\noverlay_capture_persist_dir = \"") + dir + "\"\n")
                      .overlay_capture_persist_dir,
                  dir);
}

TEST(RuntimeBlock, OverlayRegionFloorForms) {
    // A TOML integer works as well as a hex string. Without its prefix 0xA0010000 is physical
    // 0x10000, the lowest floor allowed.
    EXPECT_EQ(parse("[runtime]\noverlay_region_floor = 0xA0010000\n").overlay_region_floor, 0xA0010000u);
    EXPECT_EQ(parse("[runtime]\noverlay_region_floor = 0x7F0000\n").overlay_region_floor, 0x7F0000u);
    EXPECT_TRUE(cfgtest::has_text(fails("[runtime]\noverlay_region_floor = 1.5\n"), "toml::value::as_integer(): "));
}

TEST(RuntimeBlock, TypeErrorsComeFromTheLibrary) {
    // Nothing is converted between types: 1 is not accepted as true, nor "1" as a port number.
    // Only the start of each message is checked because the rest is up to toml11.
    EXPECT_TRUE(cfgtest::has_text(fails("runtime = 5\n"), "toml::value::contains(key): "));
    EXPECT_TRUE(cfgtest::has_text(fails("[runtime]\nfast_boot = 1\n"), "toml::value::as_boolean(): "));
    EXPECT_TRUE(cfgtest::has_text(fails("[runtime]\ndebug_port = \"1\"\n"), "toml::value::as_integer(): "));
}

TEST(WarmCdRoutes, ReadInOrderWithDeprecatedRouteFirst) {
    // Both array routes arm on 100, which is legal because their first LBAs differ, 200 against
    // 201. The single-table form adds to the array instead of replacing it.
    const RuntimeConfig c = parse(R"(
[runtime.warm_cd_route]
arm_lba = 5
lbas = [6]
[[runtime.warm_cd_routes]]
arm_lba = 100
lbas = [200, 300]
instant_max_per_frame = 4096
[[runtime.warm_cd_routes]]
arm_lba = 100
lbas = [201]
)");
    ASSERT_EQ(c.warm_cd_routes.size(), 3u);
    EXPECT_EQ(c.warm_cd_routes[0].arm_lba, 5u);
    // This route sets no limit of its own and gets 32; the next one raises it to the maximum of
    // 4096.
    EXPECT_EQ(c.warm_cd_routes[0].route_instant_max_per_frame, 32u);
    EXPECT_EQ(c.warm_cd_routes[1].lbas, (std::vector<int32_t>{200, 300}));
    EXPECT_EQ(c.warm_cd_routes[1].route_instant_max_per_frame, 4096u);
    EXPECT_EQ(c.warm_cd_routes[2].lbas, (std::vector<int32_t>{201}));
}

TEST(WarmCdRoutes, Refusals) {
    // 17 is one over the limit. The entries are invalid too, so getting the count message proves
    // the count is tested first.
    std::string seventeen = "[runtime]\nwarm_cd_routes = [";
    for (int i = 0; i < 17; ++i) seventeen += "{arm_lba = -1, lbas = [1]},";
    seventeen += "]\n";
    // 65 valid LBAs, one more than a route may hold, so the length alone causes the refusal.
    std::string lbas65 = "[[runtime.warm_cd_routes]]\narm_lba = 1\nlbas = [";
    for (int i = 0; i < 65; ++i) lbas65 += "1,";
    lbas65 += "]\n";
    struct Case { std::string doc; const char* message; };
    // Entries are numbered from 0. A route is identified by its arm and first LBA: entry 2 with
    // {200, 5} clashes with entry 0 although their lists differ, while entry 1 starts at 201 and
    // does not. 2147483648 is one more than an int32_t can hold. An empty array is an error, not a
    // way to ask for no routes.
    const Case cases[] = {
        {"[runtime]\nwarm_cd_routes = []\n", "[[runtime.warm_cd_routes]] must contain 1..16 routes"},
        {seventeen, "[[runtime.warm_cd_routes]] must contain 1..16 routes"},
        {"[runtime]\nwarm_cd_routes = [1]\n", "[[runtime.warm_cd_routes]] entries must be tables"},
        {"[[runtime.warm_cd_routes]]\narm_lba = 1\n", "[[runtime.warm_cd_routes]] entry 0 arm_lba and lbas are required"},
        {"[[runtime.warm_cd_routes]]\narm_lba = -1\nlbas = [1]\n", "[[runtime.warm_cd_routes]] entry 0 arm_lba out of range: -1"},
        {"[[runtime.warm_cd_routes]]\narm_lba = 1\nlbas = []\n", "[[runtime.warm_cd_routes]] entry 0 lbas must contain 1..64 entries"},
        {lbas65, "[[runtime.warm_cd_routes]] entry 0 lbas must contain 1..64 entries"},
        {"[[runtime.warm_cd_routes]]\narm_lba = 1\nlbas = [2147483648]\n", "[[runtime.warm_cd_routes]] entry 0 LBA out of range: 2147483648"},
        {"[[runtime.warm_cd_routes]]\narm_lba = 1\nlbas = [1]\ninstant_max_per_frame = 4097\n",
         "[[runtime.warm_cd_routes]] entry 0 instant_max_per_frame out of range (1..4096): 4097"},
        {"[[runtime.warm_cd_routes]]\narm_lba = 100\nlbas = [200]\n[[runtime.warm_cd_routes]]\narm_lba = 100\nlbas = [201]\n"
         "[[runtime.warm_cd_routes]]\narm_lba = 100\nlbas = [200, 5]\n",
         "[[runtime.warm_cd_routes]] entry 2 duplicates route arm 100 / first LBA 200"},
        {"[runtime.warm_cd_route]\nlbas = [1]\n", "[runtime.warm_cd_route] arm_lba and lbas are required"},
    };
    for (const Case& c : cases) EXPECT_EQ(fails(c.doc), c.message) << c.doc;
}
