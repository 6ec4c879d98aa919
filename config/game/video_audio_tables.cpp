/*
 * Turns the [video] and [audio] tables of game.toml into fields of the configuration record. Keys
 * whose values need checking are tested for presence first, so an absent one leaves the default
 * alone. Present values pass through small helpers that check a range, match a word against a list
 * or read a resolution, and are then converted to the field's type. A refused value throws
 * std::runtime_error at once, so fields read earlier in the same call remain changed. The two text
 * parsers return false instead and leave their outputs untouched, and their callers turn that into
 * the exception.
 */
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

#include "config/toml/config_values.h"
#include "config/game/runtime_config.h"
#include "config/toml/toml_access.h"
#include "platform/host_paths.h"

// No key consists of digits alone, so a plain number cannot be taken for a preset. A new key
// should keep to that, because presets are tried before numbers.
const PsxIrPreset k_psx_ir_presets[8] = {
    {"native", "Native", 1},     {"720p", "720p", 720}, {"1080p", "1080p", 1080}, {"1440p", "1440p", 1440},
    {"4k", "4K", 2160},          {"5k", "5K", 2880},    {"8k", "8K", 4320},       {"display", "Match display", -1},
};

// Tries the presets first and then a decimal number, writing the result only on success. "4K"
// gives 2160 through the preset, "900" gives 900 through the digits, and "display" gives -1.
bool psx_ir_parse(const char* text, int* out) {
    if (!text || !*text || !out) return false;
    for (const PsxIrPreset& p : k_psx_ir_presets) {
        const char* a = text;
        const char* b = p.key;
        while (*a && *b) {
            char ca = *a;
            if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
            // The first differing character ends this comparison with text left over in both
            // strings, so the test below moves on to the next preset.
            if (ca != *b) break;
            ++a;
            ++b;
        }
        // Both strings must end together. "4" stops inside "4k" and does not match it; it goes on
        // to the number path and means 4 lines.
        if (!*a && !*b) {
            *out = p.lines;
            return true;
        }
    }
    int value = 0;
    const char* s = text;
    for (; *s >= '0' && *s <= '9'; ++s) {
        value = value * 10 + (*s - '0');
        // Testing after each digit rather than at the end keeps the int from overflowing on long
        // input: the value stays at or below 8640 before the next multiplication, so it cannot
        // pass 86409.
        if (value >= 8641) return false;
    }
    // Refuses trailing characters ("720i"), text without a leading digit (signs and blanks
    // included), and 0 or 1, the latter being the marker for native.
    if (*s != '\0' || s == text || value < 2) return false;
    *out = value;
    return true;
}

namespace QuillomarV4 {

using namespace tomlx;

namespace {

// The noreturn mark lets read_resolution and choose end in a call to this without a return
// statement after it.
[[noreturn]] void fail(const std::string& text) { throw std::runtime_error(text); }

// A [video] number without a range of its own: nan and inf are refused (a clamp
// or a later comparison would let them through).
double finite_number(const toml::value& t, const char* key) {
    const double v = toml_number(t, key);
    if (!std::isfinite(v)) fail(fmt::format("[video] {} must be a finite number: {}", key, v));
    return v;
}

// The whole of `part` as a decimal int (leading blanks and a sign allowed).
bool whole_int(const std::string& part, long& out) {
    if (part.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look out of range.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(part.c_str(), &end, 10);
    // The end pointer catches both text without a number and leftovers such as "16x". The 32-bit
    // bounds matter where long has 64 bits, since strtol reports no overflow there for such
    // values.
    if (end == part.c_str() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = v;
    return true;
}

// Takes an integer of 2..8640 or a text for psx_ir_parse. The number 1 is refused although
// "native" yields 1, and so is a float such as 720.0. Everything not accepted falls through to the
// one failure at the end.
int32_t read_resolution(const toml::value& t, const char* key, const char* msg) {
    const toml::value& v = t.at(key);
    if (v.is_integer()) {
        const int64_t n = v.as_integer();
        if (n >= 2 && n <= 8640) return static_cast<int32_t>(n);
    } else if (v.is_string()) {
        int lines = 0;
        if (psx_ir_parse(v.as_string().str.c_str(), &lines)) return lines;
    }
    fail(msg);
}

// Both bounds are inclusive. The test runs on the 64-bit value, before the caller narrows it, so
// 4294967297 is refused instead of wrapping to 1. The message must end ready for the number
// appended to it.
int64_t ranged_int(const toml::value& t, const char* key, int64_t lo, int64_t hi, const char* msg) {
    const int64_t n = get_int(t, key);
    if (n < lo || n > hi) fail(fmt::format("{}{}", msg, n));
    return n;
}

// One accepted word and the code stored for it. Several words may share a code, and codes may be
// negative.
struct Choice {
    const char* text;
    int32_t code;
};

// Compares exactly, so "FXAA" does not match "fxaa". The list length is deduced from the array,
// which lets a word be added without touching a count.
template <std::size_t N>
int32_t choose(const toml::value& t, const char* key, const Choice (&choices)[N], const std::string& msg,
               bool append_value = true) {
    const std::string s = get_str(t, key);
    for (const Choice& c : choices)
        if (s == c.text) return c.code;
    fail(append_value ? msg + s : msg);
}

}  // namespace

// Width and height are written together after the last test, so a refused text leaves the caller's
// values as they were.
bool parse_aspect_ratio(const std::string& text, uint32_t& width, uint32_t& height) {
    const std::size_t colon = text.find(':');
    // A colon at either end would leave one part empty.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    long w = 0, h = 0;
    // The split is at the first colon, so "16:9:1" leaves "9:1" as the height, which whole_int
    // refuses.
    if (!whole_int(text.substr(0, colon), w) || !whole_int(text.substr(colon + 1), h)) return false;
    if (w < 1 || w > 99 || h < 1 || h > 99) return false;
    const uint32_t uw = static_cast<uint32_t>(w), uh = static_cast<uint32_t>(h);
    // Compares the ratios by cross-multiplication to stay in exact integers. For 16:9, 48 >= 36
    // and 144 <= 288, so it passes; for 5:4, 15 < 16, so it is too narrow. Equality passes, which
    // admits 4:3 and 32:9 themselves.
    if (3u * uw < 4u * uh || 9u * uw > 32u * uh) return false;
    width = uw;
    height = uh;
    return true;
}

// No value is compared with that of another key, so the order of the blocks decides only which
// error is reported when several values are bad.
void read_video_table(RuntimeConfig& cfg, const toml::value& t, const std::filesystem::path& project_root) {
    if (has(t, "supersampling"))
        cfg.supersampling = static_cast<uint32_t>(
            ranged_int(t, "supersampling", 1, 32, "[video] supersampling out of range (1..32): "));
    if (has(t, "depth24_trailing_margin"))
        cfg.depth24_trailing_margin = static_cast<uint32_t>(ranged_int(
            t, "depth24_trailing_margin", 0, 64, "[video] depth24_trailing_margin out of range (0..64): "));
    if (has(t, "internal_resolution"))
        cfg.internal_resolution = read_resolution(
            t, "internal_resolution",
            "[video] internal_resolution must be native, 720p, 1080p, 1440p, 4k, 5k, 8k, display, or a number of lines");
    opt_bool(t, "dynamic_resolution", cfg.dynamic_resolution);
    if (has(t, "dynamic_resolution_min"))
        cfg.dynamic_resolution_min = read_resolution(
            t, "dynamic_resolution_min",
            "[video] dynamic_resolution_min must be native, 720p, 1080p, 1440p, 4k, 5k, 8k, display, or a number of lines");
    if (has(t, "resolution_reference_lines"))
        cfg.resolution_reference_lines = static_cast<uint32_t>(ranged_int(
            t, "resolution_reference_lines", 120, 1024, "[video] resolution_reference_lines out of range (120..1024): "));
    if (has(t, "window_width"))
        cfg.window_width = static_cast<uint32_t>(
            ranged_int(t, "window_width", 640, 7680, "[video] window_width out of range (640..7680): "));
    opt_bool(t, "antialiasing", cfg.antialiasing);
    if (has(t, "antialiasing_mode")) {
        static const Choice c[] = {{"off", 0}, {"fxaa", 1}, {"fxaa_hq", 2}};
        cfg.antialiasing_mode = static_cast<uint32_t>(
            choose(t, "antialiasing_mode", c, "[video] antialiasing_mode must be \"off\", \"fxaa\" or \"fxaa_hq\": "));
    }
    if (has(t, "bloom")) {
        const double v = toml_number(t, "bloom");
        // Written as a negated range because every comparison with nan is false: v < 0.0 || v >
        // 2.0 would let nan through. The supersample check below relies on the same form.
        if (!(v >= 0.0 && v <= 2.0)) fail(fmt::format("[video] bloom out of range (0.0..2.0): {}", v));
        cfg.bloom = static_cast<float>(v);
    }
    if (has(t, "post_shader")) {
        const std::string s = get_str(t, "post_shader");
        // An empty text counts as no shader and leaves the field alone.
        if (!s.empty()) cfg.post_shader = host_resolve(project_root, s);
    }
    if (has(t, "supersample")) {
        const double v = toml_number(t, "supersample");
        if (!(v >= 1.0 && v <= 4.0)) fail(fmt::format("[video] supersample out of range (1.0..4.0): {}", v));
        // Adding 0.5 rounds to the nearest thousandth, as the cast alone cuts off the fraction: a
        // product of 1149.9999 would become 1149 instead of 1150. The range check above keeps the
        // result within 1000..4000.
        cfg.supersample_milli = static_cast<uint32_t>(v * 1000.0 + 0.5);
    }
    if (has(t, "texture_filtering")) {
        // The codes are not consecutive, so they cannot be derived from the position in the list.
        static const Choice c[] = {{"nearest", 0}, {"bilinear", 1}, {"xbr", 3}};
        cfg.texture_filtering = static_cast<uint32_t>(choose(
            t, "texture_filtering", c, "[video] texture_filtering must be \"nearest\", \"bilinear\" or \"xbr\": "));
    }
    if (has(t, "fmv_filter")) {
        static const Choice c[] = {{"nearest", 0}, {"bilinear", 1}, {"sharp", 2}, {"bicubic", 3}};
        cfg.fmv_filter = static_cast<uint32_t>(choose(
            t, "fmv_filter", c,
            "[video] fmv_filter must be \"nearest\", \"bilinear\", \"sharp\" or \"bicubic\": "));
    }
    if (has(t, "renderer")) {
        static const Choice c[] = {{"software", 0}, {"opengl", 1}, {"vulkan", 2}};
        cfg.renderer = static_cast<uint32_t>(
            // "vulkan" is read (OpenGL runs in its place, told at the start-up)
            // but not offered: this program has no Vulkan renderer.
            choose(t, "renderer", c, "[video] renderer must be \"software\" or \"opengl\": "));
    }
    opt_bool(t, "offer_vulkan", cfg.offer_vulkan);
    opt_bool(t, "geometry_correction", cfg.geometry_correction);
    opt_bool(t, "perspective_texturing", cfg.perspective_texturing);
    opt_bool(t, "pgxp_cpu_mode", cfg.pgxp_cpu_mode);
    if (has(t, "pgxp_tolerance")) {
        cfg.pgxp_tolerance = finite_number(t, "pgxp_tolerance");
        // Set after the read, so a refused value does not leave the flag raised.
        cfg.has_pgxp_tolerance = true;
    }
    if (has(t, "pgxp_position_fallback")) {
        cfg.pgxp_position_fallback = get_bool(t, "pgxp_position_fallback");
        cfg.has_pgxp_position_fallback = true;
    }
    opt_bool(t, "pgxp_preserve_projection", cfg.pgxp_preserve_projection);
    opt_bool(t, "fmv_chroma_smoothing", cfg.fmv_chroma_smoothing);
    if (has(t, "texture_lod")) {
        static const Choice c[] = {{"off", 0}, {"mipmap", 1}};
        cfg.texture_lod =
            static_cast<uint32_t>(choose(t, "texture_lod", c, "[video] texture_lod must be \"off\" or \"mipmap\": "));
    }
    if (has(t, "anisotropic_filtering")) {
        const int32_t n = static_cast<int32_t>(get_int(t, "anisotropic_filtering"));
        if (n < 1 || n > 16) fail(fmt::format("[video] anisotropic_filtering must be 1..16: {}", n));
        cfg.anisotropic_filtering = static_cast<uint32_t>(n);
    }
    opt_bool(t, "accurate_blending", cfg.accurate_blending);
    if (has(t, "dithering")) {
        static const Choice c[] = {{"off", 0}, {"on", 1}, {"scaled", 1}, {"fine", 2}};
        cfg.dithering = static_cast<uint32_t>(
            choose(t, "dithering", c, "[video] dithering must be \"on\", \"fine\" or \"off\": "));
    }
    opt_bool(t, "pgxp_depth_buffer", cfg.pgxp_depth_buffer);
    opt_bool(t, "pgxp_color_correction", cfg.pgxp_color_correction);
    if (has(t, "pgxp_depth_threshold")) cfg.pgxp_depth_threshold = finite_number(t, "pgxp_depth_threshold");
    if (has(t, "pgxp_seam")) {
        static const Choice c[] = {{"off", 0}, {"fine", 1}, {"wide", 2}};
        // This message has no trailing colon, hence the false: the refused text is not appended.
        cfg.pgxp_seam = static_cast<uint32_t>(
            choose(t, "pgxp_seam", c, "[video] pgxp_seam must be \"off\", \"fine\" or \"wide\"", false));
    }
    opt_bool(t, "pgxp_mod_only", cfg.pgxp_mod_only);
    if (has(t, "crt_filter")) {
        static const Choice c[] = {{"raw", 0}, {"crt", 1}, {"composite", 2}, {"trinitron", 3}};
        cfg.crt_filter = static_cast<uint32_t>(choose(
            t, "crt_filter", c, "[video] crt_filter must be \"raw\"|\"crt\"|\"composite\"|\"trinitron\": "));
    }
    opt_bool(t, "scanlines", cfg.scanlines);
    if (has(t, "scanline_strength")) {
        // finite_number has to come before the clamp, because nan would pass both comparisons
        // unchanged. A finite 1.7 becomes 1.0 and -0.2 becomes 0.0.
        double v = finite_number(t, "scanline_strength");
        if (v < 0.0) v = 0.0;
        if (v > 1.0) v = 1.0;
        cfg.scanline_strength = v;
    }
    opt_bool(t, "auto_skip_fmv", cfg.auto_skip_fmv);
    opt_bool(t, "offer_skip_fmv", cfg.offer_skip_fmv);
    if (has(t, "fmv_skip_total_table")) cfg.fmv_skip_total_table = static_cast<int32_t>(get_int(t, "fmv_skip_total_table"));
    if (has(t, "fmv_skip_movie_id")) cfg.fmv_skip_movie_id = static_cast<int32_t>(get_int(t, "fmv_skip_movie_id"));
    if (has(t, "fmv_skip_end_total")) cfg.fmv_skip_end_total = static_cast<int32_t>(get_int(t, "fmv_skip_end_total"));
    opt_bool(t, "fmv_skip_no_xa", cfg.fmv_skip_no_xa);
    if (has(t, "fmv_skip_no_xa_hold")) {
        const int32_t n = static_cast<int32_t>(get_int(t, "fmv_skip_no_xa_hold"));
        if (n < 4 || n > 3600) fail("[video] fmv_skip_no_xa_hold must be between 4 and 3600 vblanks");
        cfg.fmv_skip_no_xa_hold = n;
    }
    opt_bool(t, "low_latency_input", cfg.low_latency_input);
    opt_bool(t, "texture_window_batching", cfg.texture_window_batching);
    opt_bool(t, "render_thread", cfg.render_thread);
    opt_bool(t, "present_thread", cfg.present_thread);
    opt_bool(t, "frame_generation", cfg.frame_generation);
    if (has(t, "frame_generation_method")) {
        static const Choice c[] = {{"redraw", 0}, {"reprojection", 1}};
        cfg.frame_generation_method = static_cast<uint32_t>(choose(
            t, "frame_generation_method", c, "[video] frame_generation_method must be \"redraw\"|\"reprojection\": "));
    }
    if (has(t, "vsync")) {
        // "off" and "immediate" share 0, and "on" and "vsync" share 1. The field is signed to hold
        // the -1 of "adaptive", so the result is stored without the unsigned cast used for the
        // other choices.
        static const Choice c[] = {{"off", 0}, {"immediate", 0}, {"on", 1},
                                   {"vsync", 1}, {"vrr", 2},      {"adaptive", -1}};
        cfg.vsync = choose(t, "vsync", c, "[video] vsync must be \"on\"|\"off\"|\"immediate\"|\"adaptive\"|\"vrr\": ");
    }
    opt_bool(t, "frame_interpolation", cfg.frame_interpolation);
    if (has(t, "frame_interpolation_fps")) {
        const int32_t n = static_cast<int32_t>(get_int(t, "frame_interpolation_fps"));
        // 0 is let through first as the display setting; any other number below 90 is refused,
        // negatives included.
        if (n != 0 && n < 90) fail("[video] frame_interpolation_fps must be 0 (display) or >= 90");
        cfg.frame_interpolation_fps = n;
    }
    opt_bool(t, "offer_frame_interpolation", cfg.offer_frame_interpolation);
    if (has(t, "aspect_ratio")) {
        const std::string s = get_str(t, "aspect_ratio");
        // The fields can be passed directly as outputs because the parser writes them only on
        // success.
        if (!parse_aspect_ratio(s, cfg.aspect_num, cfg.aspect_den))
            fail("[video] aspect_ratio must be \"W:H\", no narrower than 4:3 and no wider than 32:9 (e.g. \"4:3\", "
                 "\"16:9\"): " +
                 s);
    }
}

// Both ends of the buffer range are accepted: 30 and 500 pass, 29 and 501 throw.
void read_audio_table(RuntimeConfig& cfg, const toml::value& t) {
    if (has(t, "buffer_ms"))
        cfg.buffer_ms =
            static_cast<uint32_t>(ranged_int(t, "buffer_ms", 30, 500, "[audio] buffer_ms out of range (30..500): "));
    opt_bool(t, "spu_hq", cfg.spu_hq);
}

}  // namespace QuillomarV4
