/*
 * Exercises the [video] and [audio] tables of parse_runtime_block together with two text parsers,
 * psx_ir_parse for resolution and parse_aspect_ratio for the picture shape. The parsers are tested
 * directly first, including what they leave in their output arguments on failure, and then the
 * same rules are seen again through the table. The video helper supplies the header, so a test
 * body holds just the keys of interest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "config/common/test_support.h"
#include "config/game/runtime_config.h"

using namespace QuillomarV4;
using cfgtest::error_of;
using cfgtest::parse_toml;

namespace {

RuntimeConfig video(const std::string& body) {
    // The body is placed under the header as it is, so one string may hold several keys separated
    // by newlines.
    return parse_runtime_block(parse_toml("[video]\n" + body + "\n"), "/proj");
}
std::string video_fails(const std::string& body) { return error_of([&] { video(body); }); }

}  // namespace

TEST(IrParse, PresetsAndNumbers) {
    struct Case { const char* text; bool ok; int lines; };
    // Preset names ignore case and must match in full, so "4k60" fails. Numbers are decimal from 2
    // to 8640, leading zeros allowed: "0720" is 720. One line is reachable only as "native", since
    // "1" is refused. A leading space, a sign or a value too large for an int also fails.
    const Case cases[] = {
        {"1080P", true, 1080}, {"Display", true, -1}, {"native", true, 1}, {"4K", true, 2160},
        {"1080", true, 1080},  {"0720", true, 720},   {"8640", true, 8640}, {"2", true, 2},
        {"1", false, 0},       {"8641", false, 0},    {"4k60", false, 0},   {"", false, 0},
        {"-5", false, 0},      {" 720", false, 0},    {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        // A marker no row produces: on failure it must still be there, so callers can preset a
        // default and parse over it.
        int out = 12345;
        EXPECT_EQ(psx_ir_parse(c.text, &out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.lines : 12345) << c.text;
    }
    int out = 0;
    EXPECT_FALSE(psx_ir_parse(nullptr, &out));
    // Position in the preset table matters here: index 7 is display with its special -1, and index
    // 4 is 4K.
    EXPECT_EQ(k_psx_ir_presets[7].lines, -1);
    EXPECT_STREQ(k_psx_ir_presets[4].label, "4K");
}

TEST(AspectRatio, Rules) {
    struct Case { const char* text; bool ok; uint32_t w, h; };
    // Ratios run from 4:3 to 32:9, ends included; 5:4 is 1.25 and too narrow. "100:75" equals 4:3
    // in value but is still refused, so the ratio is not the sole test. Unlike psx_ir_parse, a
    // leading space is accepted, though trailing text is not.
    const Case cases[] = {
        {"16:9", true, 16, 9}, {"21:9", true, 21, 9}, {"32:9", true, 32, 9}, {"4:3", true, 4, 3},
        {" 16:9", true, 16, 9}, {"5:4", false, 0, 0}, {"33:9", false, 0, 0}, {"16:", false, 0, 0},
        {":9", false, 0, 0}, {"0:1", false, 0, 0}, {"16:9a", false, 0, 0}, {"100:75", false, 0, 0},
        {"16", false, 0, 0}, {"-16:9", false, 0, 0}, {"99999999999:9", false, 0, 0},
    };
    for (const Case& c : cases) {
        // 7 is the marker for untouched outputs. Both must survive a failure, so a width is never
        // stored without its height.
        uint32_t w = 7, h = 7;
        EXPECT_EQ(parse_aspect_ratio(c.text, w, h), c.ok) << c.text;
        EXPECT_EQ(w, c.ok ? c.w : 7u) << c.text;
        EXPECT_EQ(h, c.ok ? c.h : 7u) << c.text;
    }
}

TEST(VideoTable, AcceptedValues) {
    EXPECT_EQ(video("internal_resolution = \"1080P\"").internal_resolution, 1080);
    EXPECT_EQ(video("internal_resolution = \"Display\"").internal_resolution, -1);
    EXPECT_EQ(video("internal_resolution = 8640").internal_resolution, 8640);
    EXPECT_EQ(video("dynamic_resolution_min = \"native\"").dynamic_resolution_min, 1);
    // Stored in thousandths and rounded, not cut off: 1.2345 is 1234.5 thousandths and becomes
    // 1235.
    EXPECT_EQ(video("supersample = 1.2345").supersample_milli, 1235u);
    EXPECT_EQ(video("supersample = 4").supersample_milli, 4000u);
    // Out-of-range strength is clamped to 0..1 instead of refused, in contrast to bloom.
    EXPECT_EQ(video("scanline_strength = 3").scanline_strength, 1.0);
    EXPECT_EQ(video("scanline_strength = -1").scanline_strength, 0.0);
    EXPECT_EQ(video("dithering = \"scaled\"").dithering, 1u);
    EXPECT_EQ(video("dithering = \"fine\"").dithering, 2u);
    // The stored numbers are not a plain on/off flag: adaptive is -1 and immediate is 0, while the
    // default is 1.
    EXPECT_EQ(video("vsync = \"adaptive\"").vsync, -1);
    EXPECT_EQ(video("vsync = \"immediate\"").vsync, 0);
    EXPECT_EQ(video("texture_filtering = \"xbr\"").texture_filtering, 3u);
    // 90 is the lowest explicit rate; 0 stands for the display's own rate and is exempt from that
    // minimum.
    EXPECT_EQ(video("frame_interpolation_fps = 90").frame_interpolation_fps, 90);
    EXPECT_EQ(video("frame_interpolation_fps = 0").frame_interpolation_fps, 0);
    EXPECT_EQ(video("fmv_skip_no_xa_hold = 3600").fmv_skip_no_xa_hold, 3600);
    // 4294967297 is 2^32 + 1, so keeping the low 32 bits leaves 1. The key has no range check.
    EXPECT_EQ(video("fmv_skip_movie_id = 4294967297").fmv_skip_movie_id, 1);
    EXPECT_FLOAT_EQ(video("bloom = 2").bloom, 2.0f);
    const RuntimeConfig a = video("aspect_ratio = \"21:9\"\npgxp_tolerance = 2\npgxp_position_fallback = false");
    EXPECT_EQ(a.aspect_num, 21u);
    EXPECT_EQ(a.aspect_den, 9u);
    EXPECT_TRUE(a.has_pgxp_tolerance && a.has_pgxp_position_fallback && !a.pgxp_position_fallback);
    EXPECT_EQ(video("post_shader = \"s/crt.glsl\"").post_shader, std::filesystem::path("/proj/s/crt.glsl"));
    // An empty path must stay empty. Joined to the root it would become /proj/ and look like a
    // shader had been chosen.
    EXPECT_TRUE(video("post_shader = \"\"").post_shader.empty());
}

TEST(VideoTable, Refusals) {
    const std::string ir =
        "[video] internal_resolution must be native, 720p, 1080p, 1440p, 4k, 5k, 8k, display, or a number of lines";
    struct Case { const char* body; std::string message; };
    // NaN compares false with any bound, so a range test has to be written to reject it.
    // scanline_strength needs its own finite check because it clamps and has no range error to
    // fall into. Choice names are case-sensitive here, which is why "OpenGL", "On" and "ON" are
    // refused. For resolutions, 1.5 is neither text nor an integer and gets the ordinary message,
    // not a library type error.
    const Case cases[] = {
        {"internal_resolution = 1", ir},
        {"internal_resolution = \"1\"", ir},
        {"internal_resolution = \"8641\"", ir},
        {"internal_resolution = \"4k60\"", ir},
        {"internal_resolution = 1.5", ir},
        {"dynamic_resolution_min = \"x\"",
         "[video] dynamic_resolution_min must be native, 720p, 1080p, 1440p, 4k, 5k, 8k, display, or a number of lines"},
        {"supersampling = 33", "[video] supersampling out of range (1..32): 33"},
        {"depth24_trailing_margin = -1", "[video] depth24_trailing_margin out of range (0..64): -1"},
        {"resolution_reference_lines = 119", "[video] resolution_reference_lines out of range (120..1024): 119"},
        {"window_width = 7681", "[video] window_width out of range (640..7680): 7681"},
        {"antialiasing_mode = \"msaa\"", "[video] antialiasing_mode must be \"off\", \"fxaa\" or \"fxaa_hq\": msaa"},
        {"bloom = 2.5", "[video] bloom out of range (0.0..2.0): 2.5"},
        {"bloom = nan", "[video] bloom out of range (0.0..2.0): nan"},
        {"pgxp_tolerance = nan", "[video] pgxp_tolerance must be a finite number: nan"},
        {"pgxp_depth_threshold = -inf", "[video] pgxp_depth_threshold must be a finite number: -inf"},
        {"scanline_strength = nan", "[video] scanline_strength must be a finite number: nan"},
        {"supersample = 0.99", "[video] supersample out of range (1.0..4.0): 0.99"},
        {"texture_filtering = \"sharp\"", "[video] texture_filtering must be \"nearest\", \"bilinear\" or \"xbr\": sharp"},
        {"fmv_filter = \"x\"", "[video] fmv_filter must be \"nearest\", \"bilinear\", \"sharp\" or \"bicubic\": x"},
        {"renderer = \"OpenGL\"", "[video] renderer must be \"software\" or \"opengl\": OpenGL"},
        {"texture_lod = \"on\"", "[video] texture_lod must be \"off\" or \"mipmap\": on"},
        {"anisotropic_filtering = 17", "[video] anisotropic_filtering must be 1..16: 17"},
        {"dithering = \"On\"", "[video] dithering must be \"on\", \"fine\" or \"off\": On"},
        {"pgxp_seam = \"x\"", "[video] pgxp_seam must be \"off\", \"fine\" or \"wide\""},
        {"crt_filter = \"lcd\"", "[video] crt_filter must be \"raw\"|\"crt\"|\"composite\"|\"trinitron\": lcd"},
        {"frame_generation_method = \"x\"", "[video] frame_generation_method must be \"redraw\"|\"reprojection\": x"},
        {"vsync = \"ON\"", "[video] vsync must be \"on\"|\"off\"|\"immediate\"|\"adaptive\"|\"vrr\": ON"},
        {"frame_interpolation_fps = 60", "[video] frame_interpolation_fps must be 0 (display) or >= 90"},
        {"frame_interpolation_fps = -5", "[video] frame_interpolation_fps must be 0 (display) or >= 90"},
        {"fmv_skip_no_xa_hold = 3", "[video] fmv_skip_no_xa_hold must be between 4 and 3600 vblanks"},
        {"aspect_ratio = \"5:4\"",
         "[video] aspect_ratio must be \"W:H\", no narrower than 4:3 and no wider than 32:9 (e.g. \"4:3\", \"16:9\"): 5:4"},
    };
    for (const Case& c : cases) EXPECT_EQ(video_fails(c.body), c.message) << c.body;
    // Text in a numeric key is not parsed as a number; it fails inside the library before the
    // finite check.
    EXPECT_TRUE(cfgtest::has_text(video_fails("scanline_strength = \"x\""), "toml::value::as_floating(): "));
}

TEST(AudioTable, BufferRange) {
    // Unlike video, this helper adds no final newline, so the bodies carry their own.
    const auto p = [](const std::string& body) { return parse_runtime_block(parse_toml("[audio]\n" + body), "/"); };
    // 30 is the lowest accepted buffer; 29 and 501 below lie just outside either end.
    EXPECT_EQ(p("buffer_ms = 30\nspu_hq = true\n").buffer_ms, 30u);
    EXPECT_TRUE(p("spu_hq = true\n").spu_hq);
    EXPECT_EQ(error_of([&] { p("buffer_ms = 501\n"); }), "[audio] buffer_ms out of range (30..500): 501");
    EXPECT_EQ(error_of([&] { p("buffer_ms = 29\n"); }), "[audio] buffer_ms out of range (30..500): 29");
}
