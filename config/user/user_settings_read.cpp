/*
 * Turns a settings file into a UserSettings record, key by key, so that one bad value costs only
 * its own setting. The two entry points parse the text and pass the root to read_settings, which
 * wraps each table it knows in a Table and calls that table's reader. A reader sets a field and
 * its has_ flag when it accepts a value, and otherwise calls reject, which logs the key in the
 * record. Keys that were looked up are remembered, so the rest can be listed as unknown
 * afterwards. A text that does not parse gives the defaults plus an error text.
 */
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include <system_error>

#include <fmt/format.h>
#include <toml.hpp>

#include "config/toml/toml_file.h"
#include "config/toml/config_values.h"
#include "config/game/runtime_config.h"
#include "config/user/user_settings.h"

namespace QuillomarV4 {

namespace {

// Typed look-ups that answer "absent" for a missing key or another type, so a
// bad value only skips its own key.
// The value as the file writes it: scalars in TOML form, arrays and tables by kind.
std::string value_text(const toml::value& v) {
    if (v.is_array()) return "(an array)";
    if (v.is_table()) return "(a table)";
    std::string text = toml::format(v);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// One table of the file together with its name and the record that receives the complaints. It
// keeps a reference to the parsed value and no copy, so the root must outlive it. The typed
// look-ups return false for an absent key and for another type alike, and leave the output
// untouched then, so a default set beforehand stays.
class Table {
public:
    Table(const toml::value& t, const char* name, UserSettings* out) : t_(t), name_(name), out_(out) {}
    // Notes a key that is present but whose value was not taken, with the
    // values the setting takes.
    void reject(const char* key, const std::string& takes) const {
        // Does nothing for an absent key, which lets the readers call it on every failure without
        // first asking whether the key was there.
        const toml::value* v = find(key);
        if (!v || !out_) return;
        // skipped, skipped_takes and skipped_lines are parallel: entry i of each describes the
        // same key, so all three must grow together.
        out_->skipped.push_back(std::string("[") + name_ + "] " + key + " = " + value_text(*v));
        out_->skipped_takes.push_back(takes);
        out_->skipped_lines.push_back((int)v->location().line());
    }
    // Every key a reader looks for is known; the others are named afterwards.
    const toml::value* find(const char* key) const {
        // Recorded before the search, so a key with a badly typed value is listed as skipped and
        // not as unknown too.
        known_.insert(key);
        const auto& tab = t_.as_table();
        auto it = tab.find(key);
        return it == tab.end() ? nullptr : &it->second;
    }
    // Has to run after the table's reader, as known_ holds only the keys looked up so far; called
    // earlier it would list valid keys as unknown.
    void note_unknown_keys() const {
        if (!out_) return;
        for (const auto& [key, value] : t_.as_table())
            if (!known_.count(key)) {
                out_->unknown.push_back(std::string("[") + name_ + "] " + key);
                out_->unknown_lines.push_back((int)value.location().line());
            }
    }
    bool boolean(const char* key, bool& out) const {
        const toml::value* v = find(key);
        if (!v || !v->is_boolean()) return false;
        out = v->as_boolean();
        return true;
    }
    bool integer(const char* key, int64_t& out) const {
        const toml::value* v = find(key);
        if (!v || !v->is_integer()) return false;
        out = v->as_integer();
        return true;
    }
    bool string(const char* key, std::string& out) const {
        const toml::value* v = find(key);
        if (!v || !v->is_string()) return false;
        out = v->as_string().str;
        return true;
    }
    bool number(const char* key, double& out) const {
        const toml::value* v = find(key);
        if (!v || !(v->is_integer() || v->is_floating())) return false;
        if (v->is_floating() && !std::isfinite(v->as_floating())) return false;  // nan, inf: ignored
        out = toml_number(t_, key);
        return true;
    }

private:
    const toml::value& t_;
    const char* name_;
    UserSettings* out_;
    mutable std::set<std::string> known_;
};

// The choices of a setting as a list: "a", "b" or "c".
template <class Texts>
std::string one_of(const Texts& texts) {
    std::vector<std::string> q;
    for (const auto& t : texts) q.push_back(std::string("\"") + t + "\"");
    std::string out;
    for (size_t i = 0; i < q.size(); ++i) out += (i == 0 ? "" : (i + 1 == q.size() ? " or " : ", ")) + q[i];
    return out;
}

constexpr const char* kBoolTakes = "true or false";
constexpr const char* kTextTakes = "a text in quotes";

void read_bool(const Table& t, const char* key, bool& has, bool& value) {
    if (t.boolean(key, value)) has = true;
    else t.reject(key, kBoolTakes);
}

void read_ranged(const Table& t, const char* key, int64_t lo, int64_t hi, bool& has, int32_t& value) {
    int64_t n;
    // n is set only when the look-up succeeds, and the && keeps it from being read otherwise. The
    // range is tested in 64 bits before the cast, so 4294967297 is refused and not narrowed to 1.
    if (t.integer(key, n) && n >= lo && n <= hi) {
        value = static_cast<int32_t>(n);
        has = true;
    } else {
        t.reject(key, fmt::format("a whole number from {} to {}", lo, hi));
    }
}

void read_text(const Table& t, const char* key, bool& has, std::string& value) {
    std::string s;
    if (t.string(key, s)) {
        // An empty text counts as not set: the default and the flag stay as they are, and no
        // skipped entry is made.
        if (!s.empty()) {
            value = s;
            has = true;
        }
    } else {
        t.reject(key, kTextTakes);
    }
}

void read_path(const Table& t, const char* key, bool& has, std::filesystem::path& value) {
    std::string s;
    if (t.string(key, s)) {
        if (!s.empty()) {
            value = s;
            has = true;
        }
    } else {
        t.reject(key, kTextTakes);
    }
}

struct Code {
    const char* text;
    int32_t code;
};

// The first `offered` codes are the ones a skipped value's message names (all
// by default); the others are read but stand for another value.
template <std::size_t N>
void read_code(const Table& t, const char* key, const Code (&codes)[N], bool& has, int32_t& value,
               std::size_t offered = N) {
    std::string s;
    if (t.string(key, s)) {
        // The match is exact and case-sensitive. A hit returns at once, so what reaches the code
        // below the loop is an absent key, a value of another type or a word not in the list.
        for (const Code& c : codes) {
            if (s == c.text) {
                value = c.code;
                has = true;
                return;
            }
        }
    }
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < offered && i < N; ++i) texts.push_back(codes[i].text);
    t.reject(key, one_of(texts));
}

// Takes either a line count or a preset name. An accepted value returns from its branch, so a
// number out of range, an unknown name and a value of another type all end at the one reject: 1 is
// refused, 720 is stored as it is.
void read_resolution(const Table& t, const char* key, bool& has, int32_t& value) {
    const toml::value* v = t.find(key);
    if (!v) return;
    if (v->is_integer()) {
        const int64_t n = v->as_integer();
        if (n >= 2 && n <= 8640) {
            value = static_cast<int32_t>(n);
            has = true;
            return;
        }
    } else if (v->is_string()) {
        int lines = 0;
        if (psx_ir_parse(v->as_string().str.c_str(), &lines)) {
            value = lines;
            has = true;
            return;
        }
    }
    std::vector<std::string> names;
    for (const PsxIrPreset& p : k_psx_ir_presets) names.push_back(p.key);
    t.reject(key, one_of(names) + " or a line count from 2 to 8640");
}

// Returns the candidate nearest to v. The list must not be empty, and a tie goes to the earlier
// entry because the comparison is strict: 10 among 1, 4, 8, 12 and 15 lies 2 from both 8 and 12
// and gives 8. The distance is taken in 64 bits, as the difference of two int32_t values can
// overflow.
int32_t snap(int32_t v, std::initializer_list<int32_t> candidates) {
    int32_t best = *candidates.begin();
    int64_t best_dist = -1;
    for (int32_t c : candidates) {
        const int64_t d = v > c ? int64_t{v} - c : int64_t{c} - v;
        if (best_dist < 0 || d < best_dist) {
            best = c;
            best_dist = d;
        }
    }
    return best;
}

void read_video(UserSettings& s, const Table& t) {
    static const Code renderers[] = {{"software", 0}, {"opengl", 1}, {"vulkan", 2}};
    static const Code texfilters[] = {{"nearest", 0}, {"bilinear", 1}, {"xbr", 3}};
    static const Code fmvfilters[] = {{"nearest", 0}, {"bilinear", 1}, {"sharp", 2}, {"bicubic", 3}};
    static const Code crts[] = {{"raw", 0}, {"crt", 1}, {"composite", 2}, {"trinitron", 3}};
    static const Code vsyncs[] = {{"on", 1}, {"vsync", 1}, {"off", 0}, {"immediate", 0}, {"vrr", 2}, {"adaptive", -1}};
    // "vulkan" is read (the start-up puts OpenGL in its place and says so) but
    // not offered: this program has no Vulkan renderer.
    read_code(t, "renderer", renderers, s.has_renderer, s.renderer, 2);
    // Kept even when the value itself was skipped, so a message can still point at the line.
    if (const toml::value* v = t.find("renderer")) s.renderer_line = (int)v->location().line();
    read_ranged(t, "supersampling", 1, 32, s.has_supersampling, s.supersampling);
    read_resolution(t, "internal_resolution", s.has_internal_resolution, s.internal_resolution);
    read_bool(t, "dynamic_resolution", s.has_dynamic_resolution, s.dynamic_resolution);
    read_resolution(t, "dynamic_resolution_min", s.has_dynamic_resolution_min, s.dynamic_resolution_min);
    read_ranged(t, "window_width", 640, 7680, s.has_window_width, s.window_width);
    read_bool(t, "antialiasing", s.has_antialiasing, s.antialiasing);
    read_code(t, "texture_filtering", texfilters, s.has_texture_filtering, s.texture_filtering);
    read_code(t, "fmv_filter", fmvfilters, s.has_fmv_filter, s.fmv_filter);
    read_bool(t, "geometry_correction", s.has_geometry_correction, s.geometry_correction);
    read_bool(t, "perspective_texturing", s.has_perspective_texturing, s.perspective_texturing);
    read_code(t, "crt_filter", crts, s.has_crt_filter, s.crt_filter);
    read_bool(t, "scanlines", s.has_scanlines, s.scanlines);
    double d;
    if (t.number("scanline_strength", d)) {
        // Clamped, not refused: 1.5 is stored as 1.0 with the flag set and no skipped entry.
        s.scanline_strength = d < 0.0 ? 0.0 : (d > 1.0 ? 1.0 : d);
        s.has_scanline_strength = true;
    } else {
        t.reject("scanline_strength", "a number");
    }
    if (t.number("fov_scale", d)) {
        s.fov_scale = d;
        s.has_fov_scale = true;
    } else {
        t.reject("fov_scale", "a number");
    }
    read_bool(t, "auto_skip_fmv", s.has_auto_skip_fmv, s.auto_skip_fmv);
    read_bool(t, "turbo_loads", s.has_turbo_loads, s.turbo_loads);
    read_bool(t, "fast_boot", s.has_fast_boot, s.fast_boot);
    read_bool(t, "bios_hle", s.has_bios_hle, s.bios_hle);
    int64_t n;
    if (t.integer("fullscreen", n)) {
        const int32_t v = static_cast<int32_t>(n);
        // An integer outside 0 to 2, such as 5, is taken as 0 (windowed) and counts as set; only a
        // value of another type is reported as skipped.
        s.fullscreen = (v >= 0 && v <= 2) ? v : 0;
        s.has_fullscreen = true;
    } else {
        t.reject("fullscreen", "0 (windowed), 1 (borderless) or 2 (exclusive)");
    }
    read_bool(t, "low_latency_input", s.has_low_latency_input, s.low_latency_input);
    read_bool(t, "render_thread", s.has_render_thread, s.render_thread);
    read_bool(t, "present_thread", s.has_present_thread, s.present_thread);
    read_bool(t, "frame_generation", s.has_frame_generation, s.frame_generation);
    read_code(t, "vsync", vsyncs, s.has_vsync, s.vsync);
    read_bool(t, "frame_interpolation", s.has_frame_interpolation, s.frame_interpolation);
    if (t.integer("frame_interpolation_fps", n)) {
        const int32_t v = static_cast<int32_t>(n);
        if (v == 0 || v >= 90) {
            s.frame_interpolation_fps = v;
            s.has_frame_interpolation_fps = true;
        } else {
            t.reject("frame_interpolation_fps", "0 or a whole number from 90 up");
        }
    } else {
        t.reject("frame_interpolation_fps", "0 or a whole number from 90 up");
    }
    std::string text;
    uint32_t w = 0, h = 0;
    // The text is parsed only if the key holds a string, and both halves are stored together, so a
    // new numerator is not paired with the default denominator.
    if (t.string("aspect_ratio", text) && parse_aspect_ratio(text, w, h)) {
        s.aspect_num = static_cast<int32_t>(w);
        s.aspect_den = static_cast<int32_t>(h);
        s.has_aspect_ratio = true;
    } else {
        t.reject("aspect_ratio", "a ratio in quotes such as \"16:9\"");
    }
    read_bool(t, "adaptive_view", s.has_adaptive_view, s.adaptive_view);
    read_bool(t, "rewind", s.has_rewind, s.rewind);
    if (t.integer("rewind_depth", n)) {
        // An integer is moved to the nearest step, not refused: 120 lies 20 from 100 and 30 from
        // 150, so it becomes 100.
        s.rewind_depth = snap(static_cast<int32_t>(n), {50, 100, 150, 200});
        s.has_rewind_depth = true;
    } else {
        t.reject("rewind_depth", "a whole number (50, 100, 150 or 200)");
    }
    if (t.integer("rewind_interval", n)) {
        s.rewind_interval = snap(static_cast<int32_t>(n), {1, 4, 8, 12, 15});
        s.has_rewind_interval = true;
    } else {
        t.reject("rewind_interval", "a whole number (1, 4, 8, 12 or 15)");
    }
}

void read_audio(UserSettings& s, const Table& t) {
    int64_t n;
    if (t.integer("frequency", n)) {
        const int32_t v = static_cast<int32_t>(n);
        // Only these exact rates pass; 22050 is refused and the default of 44100 stays.
        if (v == 32000 || v == 32040 || v == 44100 || v == 48000) {
            s.frequency = v;
            s.has_frequency = true;
        } else {
            t.reject("frequency", "32000, 32040, 44100 or 48000");
        }
    } else {
        t.reject("frequency", "32000, 32040, 44100 or 48000");
    }
    read_bool(t, "spu_hq", s.has_spu_hq, s.spu_hq);
}

void read_hotkeys(UserSettings& s, const Table& t) {
    read_ranged(t, "rewind_pad", 0, 2098151, s.has_rewind_pad, s.rewind_pad);
    read_ranged(t, "save_state_menu_pad", 0, 2098151, s.has_save_state_menu_pad, s.save_state_menu_pad);
    read_ranged(t, "fast_forward_pad", 0, 2098151, s.has_fast_forward_pad, s.fast_forward_pad);
    read_ranged(t, "fast_forward_toggle_pad", 0, 2098151, s.has_fast_forward_toggle_pad, s.fast_forward_toggle_pad);
}

void read_disc(UserSettings& s, const Table& t) {
    read_path(t, "path", s.has_disc_path, s.disc_path);
    int64_t n;
    if (t.integer("selected", n)) {
        const int32_t v = static_cast<int32_t>(n);
        // Anything below 2 becomes 1, so 0 gives 1. There is no upper limit here: 7 stays 7.
        s.disc_selected = v < 2 ? 1 : v;
        s.has_disc_selected = true;
    } else {
        t.reject("selected", "a whole number");
    }
}

void read_memcard(UserSettings& s, const Table& t) {
    read_path(t, "dir", s.has_memcard_dir, s.memcard_dir);
    read_path(t, "card1", s.has_memcard_card1, s.memcard_card1);
    read_path(t, "card2", s.has_memcard_card2, s.memcard_card2);
    read_bool(t, "enable1", s.has_memcard_enable1, s.memcard_enable1);
    read_bool(t, "enable2", s.has_memcard_enable2, s.memcard_enable2);
}

constexpr const char* kCorvaneModes[] = {"off", "easy", "stock", "medium", "custom", "permissive"};

void read_corvane(UserSettings& s, const Table& t) {
    std::string mode;
    if (t.string("mode", mode)) {
        mode = lower_ascii(mode);
        for (const char* ok : kCorvaneModes) {
            if (mode == ok) {
                // The compared text is also the one stored, so the record holds the spelling of
                // the list and not that of the file.
                s.corvane_mode = mode;
                s.has_corvane_mode = true;
                break;
            }
        }
    }
    // Tests the flag and not the look-up, so a value of another type and an unknown word both get
    // here. That relies on the flag being false at entry, as it is in the fresh record from
    // read_settings.
    if (!s.has_corvane_mode) t.reject("mode", one_of(kCorvaneModes));
    read_ranged(t, "extra_early", 0, 60, s.has_corvane_extra_early, s.corvane_extra_early);
    read_ranged(t, "extra_late", 0, 60, s.has_corvane_extra_late, s.corvane_extra_late);
}

const char* const kDevKeys[5] = {"p1_device", "p2_device", "p3_device", "p4_device", "p5_device"};
const char* const kAnalogKeys[5] = {"p1_analog", "p2_analog", "p3_analog", "p4_analog", "p5_analog"};
const char* const kModeKeys[5] = {"p1_mode", "p2_mode", "p3_mode", "p4_mode", "p5_mode"};
const char* const kDzKeys[5] = {"p1_deadzone", "p2_deadzone", "p3_deadzone", "p4_deadzone", "p5_deadzone"};

void read_controller(UserSettings& s, const Table& t) {
    for (int i = 0; i < 5; ++i) {
        std::string text;
        if (t.string(kDevKeys[i], text)) {
            if (!text.empty()) {
                s.pad_device[i] = text;
                s.has_pad_device[i] = true;
            }
        } else {
            t.reject(kDevKeys[i], kTextTakes);
        }
        bool analog;
        if (t.boolean(kAnalogKeys[i], analog)) {
            // p1_analog and p1_mode write the same field, and the mode is read second, so it wins
            // when both are given: p1_analog = false stores 2, and a text in p1_mode then replaces
            // it.
            s.pad_mode[i] = analog ? 1 : 2;
            s.has_pad_mode[i] = true;
        } else {
            t.reject(kAnalogKeys[i], kBoolTakes);
        }
        if (t.string(kModeKeys[i], text)) {
            s.pad_mode[i] = pad_mode_from_settings_string(text, 1);
            s.has_pad_mode[i] = true;
        } else {
            t.reject(kModeKeys[i], kTextTakes);
        }
        bool has_dz = false;
        read_ranged(t, kDzKeys[i], 0, 32767, has_dz, s.pad_deadzone[i]);
        if (has_dz) s.has_pad_deadzone[i] = true;
    }
    read_bool(t, "multitap", s.has_multitap, s.multitap);
    read_bool(t, "multitap_analog", s.has_multitap_analog, s.multitap_analog);
    read_ranged(t, "deadzone", 0, 32767, s.has_deadzone, s.deadzone);
    // Runs after the loop so that a pad's own value has priority over the general one. With
    // deadzone = 5000 and p2_deadzone = 8000 the pads get 5000, 8000, 5000, 5000, 5000. A refused
    // p3_deadzone leaves its flag false, so that pad takes 5000 as well. Without a general value,
    // pads with none of their own keep 3277.
    if (s.has_deadzone) {
        for (int i = 0; i < 5; ++i) {
            if (!s.has_pad_deadzone[i]) {
                s.pad_deadzone[i] = s.deadzone;
                s.has_pad_deadzone[i] = true;
            }
        }
    }
}

}  // namespace

namespace {

// Reads the tables of a parsed settings file.
UserSettings read_settings(const toml::value& root, const std::filesystem::path& path) {
    UserSettings s;
    struct Visit {
        const char* name;
        void (*read)(UserSettings&, const Table&);
    };
    // Each name goes with the function that reads its table. The same list serves the pass over
    // unknown names below, so a table added here is both read and known. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    static const Visit visits[] = {
        {"video", read_video},
        {"audio", read_audio},
        {"hotkeys", read_hotkeys},
        {"launcher", [](UserSettings& u, const Table& t) { read_bool(t, "skip_launcher", u.has_skip_launcher, u.skip_launcher); }},
        {"netplay",
         [](UserSettings& u, const Table& t) {
             read_text(t, "player_name", u.has_player_name, u.player_name);
             read_text(t, "lobby_url", u.has_lobby_url, u.lobby_url);
         }},
        {"bios", [](UserSettings& u, const Table& t) { read_path(t, "path", u.has_bios_path, u.bios_path); }},
        {"disc", read_disc},
        {"memcard", read_memcard},
        {"localization", [](UserSettings& u, const Table& t) { read_text(t, "language", u.has_language, u.language); }},
        {"corvane_timing", read_corvane},
        {"controller", read_controller},
    };
    const auto& top = root.as_table();
    for (const Visit& v : visits) {
        auto it = top.find(v.name);
        if (it == top.end()) continue;
        // The name is in the list, so the second pass does not report it as unknown either;
        // standard error carries the only message.
        if (!it->second.is_table()) {
            std::fprintf(stderr, "quillomar: %s: [%s] is not a table; its settings were ignored\n",
                         path.string().c_str(), v.name);
            continue;
        }
        const Table table(it->second, v.name, &s);
        v.read(s, table);
        table.note_unknown_keys();
    }
    for (const auto& [name, value] : top) {
        bool known = false;
        for (const Visit& v : visits) known = known || name == v.name;
        if (known) continue;
        // A table is listed in brackets and another kind of top-level entry by its bare name; its
        // line goes into unknown_lines at the same index.
        s.unknown.push_back(value.is_table() ? "[" + name + "]" : name);
        s.unknown_lines.push_back((int)value.location().line());
    }
    return s;
}

// What went wrong in a file that did not parse: its line and the library's
// first line of text (the rest draws the line).
UserSettings failed_settings(const std::exception& e, const std::string& name) {
    UserSettings failed;
    failed.parse_error = true;
    std::string what = e.what();
    const size_t eol = what.find('\n');
    if (eol != std::string::npos) what.resize(eol);
    if (what.rfind(name + ": ", 0) == 0) what.erase(0, name.size() + 2);
    if (what.rfind("[error] ", 0) == 0) what.erase(0, 8);
    // Only the library's own exceptions carry a location. The errors of the file checks are plain
    // runtime_errors, so the cast gives null for them and no line prefix is added.
    if (const auto* located = dynamic_cast<const toml::exception*>(&e); located && located->location().line() > 0)
        what = fmt::format("line {}: {}", located->location().line(), what);
    failed.parse_error_text = what;
    return failed;
}

}  // namespace

// An empty path or a missing file is no error and gives plain defaults with parse_error false,
// unlike a file that is there but does not parse.
UserSettings load_user_settings(const std::filesystem::path& path) {
    if (path.empty()) return UserSettings{};
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) return UserSettings{};
    toml::value root;
    try {
        // Thrown inside the try so that a directory takes the same way out as a parse failure,
        // with "not a file" as its parse_error_text.
        if (std::filesystem::is_directory(st)) throw std::runtime_error("not a file");
        root = parse_toml_file(path);
    } catch (const std::exception& e) {
        return failed_settings(e, path.string());
    }
    return read_settings(root, path);
}

// The path serves messages only and no file is opened. A text that holds none of the known tables
// gives the defaults, with its other top-level names listed as unknown.
UserSettings parse_user_settings(const std::string& text, const std::filesystem::path& path) {
    toml::value root;
    try {
        root = parse_toml_text(text, path.string());
    } catch (const std::exception& e) {
        return failed_settings(e, path.string());
    }
    return read_settings(root, path);
}

}  // namespace QuillomarV4
