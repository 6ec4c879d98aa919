/*
 * Writes settings to TOML files in two different ways. One path builds a complete user settings
 * file from a UserSettings value without reading the old file, and puts a key in only when a has_
 * flag asks for it. The other changes a single boolean under [controller] in an existing file,
 * working line by line so that the rest of the text survives, and parses the result before writing
 * it. Quoting and number formatting serve the first path, key and header scanning the second. Both
 * end in write_file_atomically and return its result; nothing is kept between calls.
 */
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "config/toml/atomic_file.h"
#include "config/game/runtime_config.h"
#include "config/toml/toml_file.h"
#include "config/user/user_settings.h"
#include "platform/host_paths.h"

namespace QuillomarV4 {

namespace {

// A TOML basic string with its quotation marks.
std::string toml_quoted(const std::string& text) {
    std::string out = "\"";
    // The loop variable is unsigned so that UTF-8 bytes from 0x80 up miss the control character
    // test and are copied unchanged. Where char is signed they would count as negative, hence
    // below 0x20, and be escaped.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

const char* boolean(bool b) { return b ? "true" : "false"; }

// Default stream formatting keeps six significant digits and drops trailing zeros: 0.3333333 is
// written as 0.333333 and 1.0 as 1.
std::string number(double d) {
    std::ostringstream os;
    os << d;
    return os.str();
}

// The resolution as a preset key, a bare line count, or nothing.
bool resolution_text(int32_t lines, std::string& out) {
    // Presets come first, so a line count that has one is written as its quoted key even when it
    // also lies in the numeric range below.
    for (const PsxIrPreset& p : k_psx_ir_presets) {
        if (p.lines == lines) {
            out = toml_quoted(p.key);
            return true;
        }
    }
    // Without a preset, 2 to 8640 inclusive is written as a bare integer. Anything else, such as
    // 8641, returns false with out untouched, and save_user_settings then leaves the key out.
    if (lines >= 2 && lines <= 8640) {
        out = std::to_string(lines);
        return true;
    }
    return false;
}

// The three tables run in step with the pad arrays of UserSettings: index 0 is player 1, index 4
// player 5.
const char* const kDevKeys[5] = {"p1_device", "p2_device", "p3_device", "p4_device", "p5_device"};
const char* const kModeKeys[5] = {"p1_mode", "p2_mode", "p3_mode", "p4_mode", "p5_mode"};
const char* const kDzKeys[5] = {"p1_deadzone", "p2_deadzone", "p3_deadzone", "p4_deadzone", "p5_deadzone"};

// An empty line counts as blank too, since nothing is found in it.
bool is_blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// A blank line gives '\0', which can equal neither '[' nor '#', so callers may compare the result
// without testing for blank lines first.
char first_nonblank(const std::string& line) {
    const std::size_t i = line.find_first_not_of(" \t");
    return i == std::string::npos ? '\0' : line[i];
}

// Reads one TOML key (bare, "basic" or 'literal') at `i`, leaving `i` after it.
// False when no key stands there.
bool read_toml_key(const std::string& s, std::size_t& i, std::string& key) {
    // The key is cleared first, so an early failure leaves no text from a previous call. After a
    // failure in a quoted key neither key nor i is meaningful, and callers give up on the line.
    key.clear();
    if (i >= s.size()) return false;
    if (s[i] == '"') {
        for (++i; i < s.size(); ++i) {
            const char c = s[i];
            // Only an unescaped quotation mark gets here, because the backslash branch below
            // consumes the character after it. An empty quoted key is accepted, unlike an empty
            // bare one.
            if (c == '"') {
                ++i;
                return true;
            }
            if (c == '\\') {
                if (++i >= s.size()) return false;
                switch (s[i]) {
                    case 'b': key += '\b'; break;
                    case 't': key += '\t'; break;
                    case 'n': key += '\n'; break;
                    case 'f': key += '\f'; break;
                    case 'r': key += '\r'; break;
                    case '"': key += '"'; break;
                    case '\\': key += '\\'; break;
                    default: return false;  // \u escapes never spell the keys written here
                }
                continue;
            }
            key += c;
        }
        return false;
    }
    if (s[i] == '\'') {
        // Literal keys have no escapes, so the next apostrophe always ends the key.
        const std::size_t close = s.find('\'', i + 1);
        if (close == std::string::npos) return false;
        key = s.substr(i + 1, close - i - 1);
        i = close + 1;
        return true;
    }
    // A bare key stops at the first character outside letters, digits, underscore and hyphen. For
    // a.b it yields a and leaves i on the dot, which is how callers notice a dotted key.
    const std::size_t from = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '-')) ++i;
    key = s.substr(from, i - from);
    return !key.empty();
}

void skip_blanks(const std::string& s, std::size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// A table header that TOML reads as [controller]: spaces inside the brackets and a
// quoted name count; dotted names and [[arrays]] do not.
bool is_controller_header(const std::string& line) {
    // Each step consumes one piece of the line and any mismatch ends the test. [ "controller" ] #
    // pads passes, while [controller.extra] fails because a dot stands where the closing bracket
    // is needed.
    std::size_t i = 0;
    skip_blanks(line, i);
    if (i >= line.size() || line[i] != '[') return false;
    ++i;
    if (i < line.size() && line[i] == '[') return false;
    skip_blanks(line, i);
    std::string name;
    if (!read_toml_key(line, i, name) || name != "controller") return false;
    skip_blanks(line, i);
    if (i >= line.size() || line[i] != ']') return false;
    ++i;
    skip_blanks(line, i);
    // Only a comment may follow the bracket. Other trailing text means the line is not taken for a
    // header.
    return i == line.size() || line[i] == '#';
}

// The line assigns `key` (as TOML reads keys: any blanks around it, quoted or bare,
// not part of a dotted key).
bool line_sets_key(const std::string& line, const char* key) {
    // The whole key is compared, not a prefix: with key multitap, the line "multitap" = true
    // matches, while multitap_analog = true and multitap.x = 1 do not.
    std::size_t i = 0;
    skip_blanks(line, i);
    std::string name;
    if (!read_toml_key(line, i, name)) return false;
    skip_blanks(line, i);
    return i < line.size() && line[i] == '=' && name == key;
}

// True when `text` loads and its [controller] `key` holds `value`.
bool loads_with(const std::string& text, const std::string& name, const char* key, bool value) {
    // Parse errors arrive as exceptions and count as not loading. The table and boolean tests come
    // before as_boolean, so a key of another type gives false as well.
    try {
        const toml::value root = parse_toml_text(text, name);
        if (!root.contains("controller")) return false;
        const toml::value& c = root.at("controller");
        return c.is_table() && c.contains(key) && c.at(key).is_boolean() && c.at(key).as_boolean() == value;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Shortens an absolute path to one relative to folder when it lies inside it, so the settings keep
// working if the folder is moved with its contents. With folder /a/cfg, /a/cfg/cards/1.mcd becomes
// cards/1.mcd, while /a/bios.bin is returned as it came. Relative or empty paths, and paths that
// cannot be resolved, are also returned unchanged.
std::filesystem::path relative_to_folder(const std::filesystem::path& p, const std::filesystem::path& folder) {
    if (p.empty() || folder.empty()) return p;
    if (!host_path_is_absolute(p)) return p;
    std::error_code ec;
    // Both sides are made canonical before comparing, so symbolic links and dot segments do not
    // hide that one lies in the other. The weak form also accepts a path whose last parts do not
    // exist yet.
    const std::filesystem::path cf = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return p;
    const std::filesystem::path cp = std::filesystem::weakly_canonical(p, ec);
    if (ec) return p;
    const std::filesystem::path rel = cp.lexically_relative(cf);
    // An empty result means there is no relative form, as between two Windows drives. A leading ..
    // means the path lies outside the folder.
    if (rel.empty() || host_path_is_absolute(rel) || *rel.begin() == "..") return p;
    return rel;
}

// Builds the whole text anew, so keys or comments added to the file by hand are not carried into
// it. Flags that are unset leave their key out, which lets the value from a lower layer stand.
bool save_user_settings(const std::filesystem::path& path, const UserSettings& s) {
    std::error_code ec;
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path folder = path.parent_path();
    // Paths are stored relative to the settings file's own folder where possible, with forward
    // slashes as separators.
    auto path_text = [&](const std::filesystem::path& p) {
        std::string t = relative_to_folder(p, folder).string();
        for (char& c : t)
            if (c == '\\') c = '/';
        return toml_quoted(t);
    };

    std::string o;
    // The value argument is built before the call even when has is false. That is cheap for
    // numbers and strings, but path_text looks at the file system, so the path keys below are put
    // behind an if.
    auto line = [&](bool has, const char* prefix, const std::string& value) {
        if (has) o += std::string(prefix) + value + "\n";
    };
    o += "# quillomar user settings - written by the launcher. Safe to hand-edit.\n";
    o += "# Overrides the bundled game.toml; the command line overrides this file.\n\n";
    // The [video] and [audio] headers are written even when no key follows; the later tables
    // appear only when they have something to hold.
    o += "[video]\n";
    // In this and the other choice chains the last name is the fallback, so a value outside the
    // listed ones still gives a valid word: renderer 7 is written as software.
    line(s.has_renderer, "renderer          = ",
         toml_quoted(s.renderer == 1 ? "opengl" : s.renderer == 2 ? "vulkan" : "software"));
    line(s.has_supersampling, "supersampling     = ", std::to_string(s.supersampling));
    std::string res;
    // A resolution needs both its flag and a value that resolution_text accepts; otherwise the key
    // is skipped. The buffer res is shared by both keys and is overwritten on each success.
    if (s.has_internal_resolution && resolution_text(s.internal_resolution, res))
        line(true, "internal_resolution = ", res);
    line(s.has_dynamic_resolution, "dynamic_resolution = ", boolean(s.dynamic_resolution));
    if (s.has_dynamic_resolution_min && resolution_text(s.dynamic_resolution_min, res))
        line(true, "dynamic_resolution_min = ", res);
    line(s.has_window_width, "window_width      = ", std::to_string(s.window_width));
    line(s.has_antialiasing, "antialiasing      = ", boolean(s.antialiasing));
    line(s.has_texture_filtering, "texture_filtering = ",
         toml_quoted(s.texture_filtering == 3 ? "xbr" : s.texture_filtering == 0 ? "nearest" : "bilinear"));
    line(s.has_fmv_filter, "fmv_filter        = ",
         toml_quoted(s.fmv_filter == 0 ? "nearest" : s.fmv_filter == 1 ? "bilinear" : s.fmv_filter == 2 ? "sharp" : "bicubic"));
    line(s.has_geometry_correction, "geometry_correction   = ", boolean(s.geometry_correction));
    line(s.has_perspective_texturing, "perspective_texturing = ", boolean(s.perspective_texturing));
    line(s.has_crt_filter, "crt_filter        = ",
         toml_quoted(s.crt_filter == 1 ? "crt" : s.crt_filter == 2 ? "composite" : s.crt_filter == 3 ? "trinitron" : "raw"));
    line(s.has_scanlines, "scanlines         = ", boolean(s.scanlines));
    line(s.has_scanline_strength, "scanline_strength = ", number(s.scanline_strength));
    line(s.has_fov_scale, "fov_scale         = ", number(s.fov_scale));
    line(s.has_auto_skip_fmv, "auto_skip_fmv     = ", boolean(s.auto_skip_fmv));
    line(s.has_fast_boot, "fast_boot         = ", boolean(s.fast_boot));
    line(s.has_bios_hle, "bios_hle          = ", boolean(s.bios_hle));
    line(s.has_fullscreen, "fullscreen        = ", std::to_string(s.fullscreen));
    line(s.has_low_latency_input, "low_latency_input = ", boolean(s.low_latency_input));
    line(s.has_render_thread, "render_thread = ", boolean(s.render_thread));
    line(s.has_present_thread, "present_thread = ", boolean(s.present_thread));
    line(s.has_frame_generation, "frame_generation = ", boolean(s.frame_generation));
    // Any negative value means adaptive, and a positive one other than 2 means on.
    line(s.has_vsync, "vsync             = ",
         toml_quoted(s.vsync == 0 ? "immediate" : s.vsync < 0 ? "adaptive" : s.vsync == 2 ? "vrr" : "on"));
    line(s.has_frame_interpolation, "frame_interpolation = ", boolean(s.frame_interpolation));
    line(s.has_frame_interpolation_fps, "frame_interpolation_fps = ", std::to_string(s.frame_interpolation_fps));
    line(s.has_aspect_ratio, "aspect_ratio      = ",
         toml_quoted(std::to_string(s.aspect_num) + ":" + std::to_string(s.aspect_den)));
    line(s.has_adaptive_view, "adaptive_view     = ", boolean(s.adaptive_view));
    line(s.has_rewind, "rewind            = ", boolean(s.rewind));
    line(s.has_rewind_depth, "rewind_depth      = ", std::to_string(s.rewind_depth));
    line(s.has_rewind_interval, "rewind_interval   = ", std::to_string(s.rewind_interval));

    o += "\n[audio]\n";
    line(s.has_frequency, "frequency = ", std::to_string(s.frequency));
    line(s.has_spu_hq, "spu_hq = ", boolean(s.spu_hq));

    if (s.has_rewind_pad || s.has_save_state_menu_pad || s.has_fast_forward_pad || s.has_fast_forward_toggle_pad) {
        o += "\n[hotkeys]\n";
        line(s.has_rewind_pad, "rewind_pad = ", std::to_string(s.rewind_pad));
        line(s.has_save_state_menu_pad, "save_state_menu_pad = ", std::to_string(s.save_state_menu_pad));
        line(s.has_fast_forward_pad, "fast_forward_pad = ", std::to_string(s.fast_forward_pad));
        line(s.has_fast_forward_toggle_pad, "fast_forward_toggle_pad = ", std::to_string(s.fast_forward_toggle_pad));
    }
    if (s.has_skip_launcher) {
        o += "\n[launcher]\n";
        line(true, "skip_launcher = ", boolean(s.skip_launcher));
    }
    // An empty name or address counts as unset, so neither can be written as an empty string, and
    // the table is dropped when both are missing.
    const bool name = s.has_player_name && !s.player_name.empty();
    const bool url = s.has_lobby_url && !s.lobby_url.empty();
    if (name || url) {
        o += "\n[netplay]\n";
        line(name, "player_name = ", toml_quoted(s.player_name));
        line(url, "lobby_url = ", toml_quoted(s.lobby_url));
    }
    if (s.has_bios_path) {
        o += "\n[bios]\n";
        line(true, "path = ", path_text(s.bios_path));
    }
    if (s.has_disc_path || s.has_disc_selected) {
        o += "\n[disc]\n";
        if (s.has_disc_path) line(true, "path = ", path_text(s.disc_path));
        line(s.has_disc_selected, "selected = ", std::to_string(s.disc_selected));
    }
    if (s.has_memcard_dir || s.has_memcard_card1 || s.has_memcard_card2 || s.has_memcard_enable1 ||
        s.has_memcard_enable2) {
        o += "\n[memcard]\n";
        if (s.has_memcard_dir) line(true, "dir     = ", path_text(s.memcard_dir));
        if (s.has_memcard_card1) line(true, "card1   = ", path_text(s.memcard_card1));
        if (s.has_memcard_card2) line(true, "card2   = ", path_text(s.memcard_card2));
        line(s.has_memcard_enable1, "enable1 = ", boolean(s.memcard_enable1));
        line(s.has_memcard_enable2, "enable2 = ", boolean(s.memcard_enable2));
    }
    bool any_player = false;
    // One set value for one of the five players is enough to open the [controller] table.
    for (int i = 0; i < 5; ++i) any_player = any_player || s.has_pad_device[i] || s.has_pad_mode[i] || s.has_pad_deadzone[i];
    if (any_player || s.has_deadzone || s.has_multitap || s.has_multitap_analog) {
        o += "\n[controller]\n";
        for (int i = 0; i < 5; ++i) {
            line(s.has_pad_device[i], (std::string(kDevKeys[i]) + " = ").c_str(), toml_quoted(s.pad_device[i]));
            line(s.has_pad_mode[i], (std::string(kModeKeys[i]) + "   = ").c_str(),
                 toml_quoted(s.pad_mode[i] == 2 ? "digital" : "analog"));
            line(s.has_pad_deadzone[i], (std::string(kDzKeys[i]) + " = ").c_str(), std::to_string(s.pad_deadzone[i]));
        }
        line(s.has_multitap, "multitap  = ", boolean(s.multitap));
        line(s.has_multitap_analog, "multitap_analog = ", boolean(s.multitap_analog));
        // The shared deadzone key takes player 1's value when that is set and the general one
        // otherwise. With 12 for player 1 and 20 in general, the file gets p1_deadzone = 12 and
        // deadzone = 12.
        if (s.has_pad_deadzone[0] || s.has_deadzone)
            line(true, "deadzone  = ", std::to_string(s.has_pad_deadzone[0] ? s.pad_deadzone[0] : s.deadzone));
    }
    if (s.has_language) {
        o += "\n[localization]\n";
        line(true, "language = ", toml_quoted(s.language));
    }
    if (s.has_corvane_mode || s.has_corvane_extra_early || s.has_corvane_extra_late) {
        o += "\n[corvane_timing]\n";
        line(s.has_corvane_mode, "mode = ", toml_quoted(s.corvane_mode));
        line(s.has_corvane_extra_early, "extra_early = ", std::to_string(s.corvane_extra_early));
        line(s.has_corvane_extra_late, "extra_late = ", std::to_string(s.corvane_extra_late));
    }
    return write_file_atomically(path, o);
}

// Sets one boolean in the [controller] table of an existing file, adding the key or the table when
// missing. The key is written without quotes, so it must be a bare TOML key; one with a dot would
// become a nested key, fail the final check and leave the file alone.
bool upsert_game_toml_controller_bool(const std::filesystem::path& file, const char* key, bool value) {
    if (!key || !*key) return false;
    std::error_code ec;
    std::ifstream in;
    // A directory, a device or a file above the limit is never opened. If the size cannot be read,
    // file_size returns the largest possible number, so that comparison fails too.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) <= kTomlFileSizeLimit && !ec)
        in.open(file, std::ios::binary);
    if (!in.is_open() || !in) {
        // Rewriting an unreadable file would leave only the [controller] table.
        std::fprintf(stderr, "quillomar: cannot read %s; [controller] %s not written\n", file.string().c_str(), key);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        std::fprintf(stderr, "quillomar: cannot read %s; [controller] %s not written\n", file.string().c_str(), key);
        return false;
    }
    in.close();
    const std::string text = ss.str();
    // The complete replacement line, without a line end; the branches below add that.
    const std::string wanted = std::string(key) + " = " + (value ? "true" : "false");

    std::vector<std::string> lines;
    {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t nl = text.find('\n', start);
            if (nl == std::string::npos) nl = text.size();
            std::string l = text.substr(start, nl - start);
            // The carriage return of a CRLF line end is taken off here, so the scanning helpers
            // see only the line's text. When the lines are joined again they end in a plain
            // newline.
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(std::move(l));
            start = nl + 1;
        }
    }
    // Remembered because splitting loses it: "a = 1" and "a = 1\n" both give one line.
    const bool ended_with_newline = !text.empty() && text.back() == '\n';

    // lines.size() stands for no header found.
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (is_controller_header(lines[i])) {
            header = i;
            break;
        }
    }
    std::string out;
    if (header == lines.size()) {
        out = text;
        // The last line is ended first, or the new header would be appended to it. An empty file
        // also comes this way and gets just the new table.
        if (!out.empty() && out.back() != '\n') out += "\n";
        out += "\n[controller]\n" + wanted + "\n";
    } else {
        // The table runs up to the next line that starts with a bracket, which includes a subtable
        // such as [controller.extra]. A key of the same name further down belongs to another table
        // and is not touched.
        std::size_t end = header + 1;
        while (end < lines.size() && first_nonblank(lines[end]) != '[') ++end;
        bool replaced = false;
        for (std::size_t i = header + 1; i < end && !replaced; ++i) {
            if (is_blank(lines[i]) || first_nonblank(lines[i]) == '#') continue;
            if (line_sets_key(lines[i], key)) {
                // The whole line is exchanged, including its indentation and any comment after the
                // value.
                lines[i] = wanted;
                replaced = true;
            }
        }
        if (!replaced) {
            // A new key goes after the last line of the table that is not blank, which keeps the
            // gap before the next header. With the header at 0, a key at 1, a blank line at 2 and
            // another header at 3, it is inserted at index 2.
            std::size_t insert_after = header;
            for (std::size_t i = header + 1; i < end; ++i)
                if (!is_blank(lines[i])) insert_after = i;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_after) + 1, wanted);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out += lines[i];
            // Every line but the last gets a newline; the last gets one only if the file had it
            // before.
            if (i + 1 < lines.size() || ended_with_newline) out += "\n";
        }
    }
    // The edit works on lines; a file it cannot edit soundly (one that does not
    // load, or a key it could not place) is left alone rather than broken.
    if (!loads_with(out, file.string(), key, value)) {
        std::fprintf(stderr, "quillomar: %s would not load after setting [controller] %s; not written\n",
                     file.string().c_str(), key);
        return false;
    }
    return write_file_atomically(file, out);
}

}  // namespace QuillomarV4
