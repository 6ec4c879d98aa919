// Phase 4 of the start-up: the user's settings.toml overrides the game's
// values; the values mods own are reset; the environment overrides single
// values; the --memcard-dir folder is created; the per-game options are armed.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "config/game/game_config.h"
#include "config/game/game_options.h"
#include "config/toml/toml_file.h"
#include "config/user/user_settings.h"
#include "devices/sio/sio.h"
#include "host/input/gamepad_mapping.h"
#include "platform/atomic_file.h"
#include "platform/host_paths.h"
#include "host/services/host_services.h"
#include "host/launcher/launcher.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/user_file.h"
#include "host/startup/video_settings.h"
#include "host/services/pad_input_neighbours.h"

namespace fs = std::filesystem;

// Rewind on or off, its depth and interval (the rewind entry points do
// nothing in this system).
bool g_rewind_enabled = false;
int g_rewind_depth = 50;
int g_rewind_interval = 15;

namespace {

// Both strings back C pointers handed out below (to game_options_configure and in v.bios_path), so
// they sit at file scope and outlive the functions that fill them. Assigning to one again would
// invalidate a pointer taken from it earlier.
std::string s_game_options_path;
std::string s_settings_bios_path;
// The player's frame-interpolation choice (game.toml, then settings.toml) and
// whether the environment gave its own values.
int32_t s_interp_choice = 0, s_interp_fps_choice = 0;
// The second flag is set only for a frame rate that apply_environment accepts; a refused one
// leaves the player's choice in force.
bool s_interp_env = false, s_interp_fps_env = false;

// The names a broken settings file is moved to: "<file>.bad", then
// "<file>.bad.2" up to this many.
constexpr int kRescueNames = 99;

// Moves a broken settings file to the first free rescue name. An earlier
// rescue copy holds settings the player may still want, so it is never
// replaced; false when the file stays where it is.
bool move_to_rescue_name(const fs::path& file, fs::path& bad) {
    // For settings.toml the names tried are settings.toml.bad, settings.toml.bad.2 and so on to
    // settings.toml.bad.99. There is no separate test for a free name: the rename itself reports a
    // taken one. On a false return `bad` still holds the last name tried, so the caller must not
    // show it as the file's place.
    for (int n = 1; n <= kRescueNames; ++n) {
        bad = file;
        bad += n == 1 ? std::string(".bad") : ".bad." + std::to_string(n);
        switch (platform_rename_no_replace(file.string(), bad.string())) {
        case PlatformMoveResult::renamed: return true;
        // Inside the switch this continues the for loop, so the next number is tried; another kind
        // of failure ends the search at once, since a different name is not expected to help.
        case PlatformMoveResult::taken: continue;
        case PlatformMoveResult::failed: return false;
        }
    }
    return false;
}

// Reports a syntax error after trying to move the file aside. The message depends on `moved`: it
// names the rescue copy and asks for a rename back, or names the original place and asks only for
// the correction. `where` is the parser's position text and is left out when empty.
void settings_file_broken(const fs::path& file, const std::string& where) {
    fs::path bad;
    const bool moved = move_to_rescue_name(file, bad);
    std::string message =
        "settings.toml has a TOML syntax error, so ALL settings in it were ignored this run (renderer, BIOS/disc "
        "paths, everything).\n\n";
    if (!where.empty()) message += file.string() + ", " + where + "\n\n";
    message +=
        moved ? "The broken file was preserved as:\n" + bad.string() : "The broken file was left at:\n" + file.string();
    message += moved ? "\n\nFix the syntax error and rename the file back to settings.toml to use its settings again."
                     : "\n\nFix the syntax error in it to use its settings again.";
    launcher_notice(0x20, "Settings file ignored", message.c_str());
}

// A settings entry that is no regular file within the size limit.
void settings_file_unusable(const fs::path& file, UserFileStatus status) {
    // The last case covers every other status; startup_user_settings does not call this for ok or
    // missing. The size is spelled out in the text while the test uses kTomlFileSizeLimit, so the
    // two must be changed together.
    const char* why = status == UserFileStatus::not_regular ? "is not a regular file"
                      : status == UserFileStatus::too_large ? "is too large (more than 4 MiB)"
                                                            : "cannot be read";
    std::string message = std::string("settings.toml ") + why +
                          ", so ALL settings in it were ignored this run (renderer, BIOS/disc paths, everything).\n\n"
                          "It was left where it is:\n" +
                          file.string() +
                          "\n\nReplace it with a settings file to use your settings again.";
    launcher_notice(0x20, "Settings file ignored", message.c_str());
}

// "line N: " of an entry, or nothing when its line is not known.
std::string line_of(int line) { return line > 0 ? "line " + std::to_string(line) + ": " : ""; }
// The line lists run parallel to the entry lists but may be shorter; a missing element counts as
// an unknown line instead of being read past the end.
int line_at(const std::vector<int>& lines, size_t i) { return i < lines.size() ? lines[i] : 0; }

// One entry of the file that does not apply as written: its line, its stderr
// line and its line in the box.
struct SettingsEntry {
    // 0 or less when unknown; used for the sort only, as both texts already carry their own line
    // prefix.
    int line;
    std::string err, box;
};

// Settings skipped for their value, entries no setting reads, and a renderer
// this program does not have: each named once on stderr, and all of them in
// one box of a windowed run, in the order of the file. `renderer_arg` is the
// command line's renderer (-1 none).
void settings_entries_told(const fs::path& file, const QuillomarV4::UserSettings& s, int renderer_arg) {
    // The three sources are gathered first and sorted afterwards, because each is in order only
    // within itself while the report follows the file.
    std::vector<SettingsEntry> entries;
    for (size_t i = 0; i < s.skipped.size(); ++i) {
        const std::string takes = i < s.skipped_takes.size() ? s.skipped_takes[i] : "";
        const std::string at = line_of(line_at(s.skipped_lines, i));
        entries.push_back({line_at(s.skipped_lines, i),
                           "quillomar: settings.toml " + at + s.skipped[i] +
                               " skipped (not a value this setting takes; it takes " + takes +
                               "); the value from game.toml or the built-in default is used instead",
                           at + s.skipped[i] + " was skipped: it takes " + takes + "."});
    }
    for (size_t i = 0; i < s.unknown.size(); ++i) {
        const std::string at = line_of(line_at(s.unknown_lines, i));
        entries.push_back({line_at(s.unknown_lines, i),
                           "quillomar: settings.toml " + at + s.unknown[i] +
                               " is not a setting of this program; it is ignored",
                           at + s.unknown[i] + " is not a setting of this program (ignored)."});
    }
    // Value 2 is the Vulkan choice, which apply_settings turns into OpenGL. Only the message is
    // made here; the two places must agree on what runs instead.
    if (s.has_renderer && s.renderer == 2) {
        const std::string at = line_of(s.renderer_line);
        // What stands in for it: headless, the software renderer; else a
        // renderer the command line names, else OpenGL.
        const bool software = g_headless && !g_headless_opengl;
        const char* named = renderer_arg == 0 ? "software" : (renderer_arg == 1 ? "opengl" : nullptr);
        const std::string instead = software ? "the software renderer runs (headless)"
                                    : named  ? std::string("the command line's --renderer ") + named + " is used"
                                             : std::string("OpenGL is used");
        entries.push_back({s.renderer_line,
                           "quillomar: settings.toml " + at +
                               "[video] renderer = \"vulkan\": this program has no Vulkan renderer; " + instead +
                               (software ? "" : " instead"),
                           at + "[video] renderer = \"vulkan\": this program has no Vulkan renderer, so " + instead +
                               "."});
    }
    // Entries of an unknown line come last, in the order they were found.
    std::stable_sort(entries.begin(), entries.end(), [](const SettingsEntry& a, const SettingsEntry& b) {
        return (a.line > 0 ? a.line : INT_MAX) < (b.line > 0 ? b.line : INT_MAX);
    });
    std::string box;
    for (const SettingsEntry& e : entries) {
        std::fprintf(stderr, "%s\n", e.err.c_str());
        box += e.box + "\n";
    }
    if (box.empty()) return;
    // False when the Vulkan renderer is the only entry. The box then ends without the words about
    // default values, since the renderer's replacement is already named in its own line.
    const bool skipped = !s.skipped.empty() || !s.unknown.empty();
    launcher_box(0x20, "Settings skipped",
                 (file.string() + "\n\n" + box + "\nThe other settings apply" +
                  (skipped ? "; the values from game.toml or the built-in defaults stand in for the skipped ones."
                           : "."))
                     .c_str());
}

void apply_fov(const QuillomarV4::UserSettings& s) {
    if (s.has_fov_scale) {
        if (fov_scale_acceptable(s.fov_scale))
            g_fov_scale = s.fov_scale;
        else
            std::fprintf(stderr, "quillomar: settings.toml [video] fov_scale %g ignored (must be > 0 and <= 8)\n",
                         s.fov_scale);
    }
    const char* env = std::getenv("PSX_GTE_FOV_SCALE");
    if (!env) return;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would make a good
    // number look bad.
    errno = 0;
    const double value = std::strtod(env, &end);
    // end equal to env means no number was read. The loop below then allows only white space after
    // the number: "1.5 " passes, "1.5x" does not.
    bool ok = end != env && errno != ERANGE;
    if (ok)
        for (const char* p = end; *p; ++p)
            if (!std::isspace((unsigned char)*p)) ok = false;
    if (ok && fov_scale_acceptable(value))
        g_fov_scale = value;
    else
        std::fprintf(stderr, "quillomar: PSX_GTE_FOV_SCALE=\"%s\" ignored (must be a number > 0 and <= 8)\n", env);
}

// Copies onto the globals and `v` only those settings whose has_ flag is set, so a key absent from
// the file keeps the value set before this phase. Later steps override earlier ones on purpose:
// the internal resolution comes after supersampling, the disc selection after the disc path, and
// the game's locked pad modes after everything the file says about pads.
void apply_settings(const QuillomarV4::UserSettings& s, StartupValues& v, const QuillomarV4::GameConfig* game,
                    bool offers_vulkan, int players, bool lock_modes, const int game_modes[2]) {
    const char* argv0 = v.argv0;
    // This program has no Vulkan renderer, whatever the game offers: OpenGL
    // stands in for it (told with the file's other entries).
    (void)offers_vulkan;
    if (s.has_renderer) g_video_renderer = s.renderer == 2 ? 1 : s.renderer;
    if (s.has_supersampling) {
        // Choosing supersampling clears an internal resolution set earlier. Because the next test
        // comes after it, a file with both keys still gets its own internal_resolution.
        g_video_scale = s.supersampling;
        g_video_internal_res = 0;
    }
    if (s.has_internal_resolution) g_video_internal_res = s.internal_resolution;
    if (s.has_dynamic_resolution) g_video_dynres = s.dynamic_resolution;
    if (s.has_dynamic_resolution_min) g_video_dynres_min = s.dynamic_resolution_min;
    if (s.has_window_width) g_video_win_w = s.window_width;
    if (s.has_antialiasing) g_video_aa = s.antialiasing;
    if (s.has_texture_filtering) g_video_texfilter = s.texture_filtering;
    if (s.has_fmv_filter) g_video_fmv_filter = s.fmv_filter;
    if (s.has_geometry_correction) g_video_geometry_correction = s.geometry_correction;
    if (s.has_perspective_texturing) g_video_perspective_texturing = s.perspective_texturing;
    if (s.has_crt_filter) g_video_screen = s.crt_filter;
    if (s.has_scanlines) g_video_scanlines = s.scanlines;
    if (s.has_scanline_strength) g_video_scanline_strength = (float)s.scanline_strength;
    apply_fov(s);
    if (s.has_auto_skip_fmv) g_auto_skip_fmv = s.auto_skip_fmv;
    // The key is only reported; its value is never copied to g_turbo_loads_enabled.
    if (s.has_turbo_loads && s.turbo_loads)
        std::printf("quillomar: settings.toml [video] turbo_loads = true is DEPRECATED and ignored; enable the "
                    "\"Fast Loading (host pacing)\" mod instead. The stale key is dropped on the next settings "
                    "save.\n");
    if (s.has_fast_boot) v.bios_fast_boot = s.fast_boot;
    if (s.has_bios_hle) v.bios_hle = s.bios_hle;
    if (s.has_fullscreen) g_fullscreen = s.fullscreen;
    if (s.has_aspect_ratio) {
        g_video_aspect_num = s.aspect_num;
        g_video_aspect_den = s.aspect_den;
    }
    if (s.has_frequency) g_audio_freq = s.frequency;
    if (s.has_spu_hq) g_audio_spu_hq = s.spu_hq;
    if (s.has_rewind) g_rewind_enabled = s.rewind;
    if (s.has_rewind_depth) g_rewind_depth = s.rewind_depth;
    if (s.has_rewind_interval) g_rewind_interval = s.rewind_interval;
    // Pad hotkeys go through settings_hotkey_code, so a code outside its accepted ranges is
    // replaced before it reaches the input globals.
    if (s.has_rewind_pad) g_hotkey_pad_rewind = settings_hotkey_code(s.rewind_pad);
    if (s.has_save_state_menu_pad) g_hotkey_pad_save_state_menu = settings_hotkey_code(s.save_state_menu_pad);
    if (s.has_fast_forward_pad) g_hotkey_pad_fast_forward = settings_hotkey_code(s.fast_forward_pad);
    if (s.has_fast_forward_toggle_pad)
        g_hotkey_pad_fast_forward_toggle = settings_hotkey_code(s.fast_forward_toggle_pad);
    // The command line's BIOS wins over the file, and an empty path counts as no choice.
    // v.bios_path is a plain pointer, so it must point into the file-scope string and not into a
    // temporary.
    if (s.has_bios_path && !v.bios_from_cli && !s.bios_path.empty()) {
        // Kept apart from the command line's texts, whose list must never grow.
        s_settings_bios_path = anchor_on_exe_dir(argv0, s.bios_path).string();
        v.bios_path = s_settings_bios_path.c_str();
        v.bios_chosen = true;
    }
    // A disc on the command line wins. Unlike the BIOS path, an empty disc_path is a choice in
    // itself: it clears the disc path set before.
    if (s.has_disc_path && !v.disc_arg) {
        if (s.disc_path.empty())
            v.disc_path.clear();
        else
            v.disc_path = normalize_disc_path_for_launch(QuillomarV4::host_resolve(v.exe_dir, s.disc_path));
    }
    // Number 1 is the default when there is no roster or no selection. It must be set before the
    // roster tests below, which only replace it.
    v.disc_number = 1;
    if (!v.disc_roster.empty() && s.has_disc_selected) {
        const int n = (int)v.disc_roster.size();
        // Clamped to the roster: with three discs, 7 becomes 3 and 0 becomes 1.
        v.disc_number = s.disc_selected < 1 ? 1 : (s.disc_selected > n ? n : s.disc_selected);
    }
    // With two or more discs, path and number are brought into line. A selection in the file
    // decides the path, and so beats disc_path when it resolves to something. Without a selection
    // the path decides the number: a disc found at index 1 gives number 2, and one not in the
    // roster (a negative index) leaves 1.
    if (!v.disc_arg && v.disc_roster.size() >= 2) {
        if (s.has_disc_selected) {
            const fs::path chosen = resolve_selected_disc(v.disc_roster, v.disc_number, v.disc_path);
            if (!chosen.empty()) v.disc_path = normalize_disc_path_for_launch(chosen);
        } else {
            const int i = roster_index_for_disc(v.disc_roster, v.disc_path);
            if (i >= 0) v.disc_number = i + 1;
        }
    }
    // An absent key leaves writable_dir alone; if it is still empty after this phase's other
    // steps, startup_user_settings falls back to the program's folder.
    if (s.has_memcard_dir) v.writable_dir = anchor_on_exe_dir(argv0, s.memcard_dir);
    if (s.has_memcard_card1) v.memcard_path[0] = anchor_on_exe_dir(argv0, s.memcard_card1).string();
    if (s.has_memcard_card2) v.memcard_path[1] = anchor_on_exe_dir(argv0, s.memcard_card2).string();
    if (s.has_memcard_enable1) v.memcard_enabled[0] = s.memcard_enable1;
    if (s.has_memcard_enable2) v.memcard_enabled[1] = s.memcard_enable2;
    if (s.has_multitap_analog) sio_set_multitap_analog(s.multitap_analog);
    if (s.has_language) v.language = s.language;
    for (int p = 0; p < 2; ++p) {
        if (s.has_pad_device[p]) v.player_device[p] = s.pad_device[p];
        if (s.has_pad_mode[p]) v.controller_mode[p] = s.pad_mode[p];
        if (s.has_pad_deadzone[p]) v.player_deadzone[p] = s.pad_deadzone[p];
    }
    if (s.has_deadzone) {
        // The deadzone is held both in `v` and in a global, and both must change together. The
        // per-player deadzones above are separate values.
        v.controller_deadzone = s.deadzone;
        controller_deadzone = s.deadzone;
    }
    if (s.has_low_latency_input) g_low_latency_input = s.low_latency_input;
    if (s.has_render_thread) g_render_thread = s.render_thread;
    if (s.has_present_thread) g_present_thread = s.present_thread;
    if (s.has_frame_generation) g_frame_generation = s.frame_generation;
    if (s.has_vsync) g_video_vsync = s.vsync;
    if (s.has_frame_interpolation) g_frame_interpolation = s.frame_interpolation;
    if (s.has_frame_interpolation_fps) g_frame_interpolation_fps = s.frame_interpolation_fps;
    (void)game;
    // At most two pads are counted: 4 players give 2. Zero or less means the game states no
    // number, and the count is left alone.
    if (players > 0) g_offline_pad_count = players > 2 ? 2 : players;
    // Comes after the pad loop so that the file's pad modes cannot undo the modes the game locks.
    if (lock_modes) {
        v.controller_mode[0] = game_modes[0];
        v.controller_mode[1] = game_modes[1];
        // Likewise has to follow the file's multitap_analog setting, which it overrides when both
        // locked modes are 2.
        if (v.controller_mode[0] == 2 && v.controller_mode[1] == 2) sio_set_multitap_analog(0);
    }
}

// Clears values that only mods may set, whether they came from the file or from earlier start-up
// steps. It must run after apply_settings, so that the player's interpolation choice can be saved,
// and before apply_environment, whose values it would otherwise wipe out.
void reset_mod_owned() {
    if (g_auto_skip_fmv != 0) {
        std::printf("quillomar: Skip FMVs is mod-owned on PSX; ignoring the legacy Settings value\n");
        g_auto_skip_fmv = 0;
    }
    if (g_turbo_loads_enabled != 0) {
        std::printf("quillomar: Turbo loads is mod-owned on PSX; ignoring the legacy value\n");
        g_turbo_loads_enabled = 0;
    }
    // Frame interpolation is kept as the player's choice: applied after the
    // plug-ins ran unless a mod took it or the environment gave a value.
    s_interp_choice = g_frame_interpolation;
    s_interp_fps_choice = g_frame_interpolation_fps;
    g_frame_interpolation = 0;
    g_frame_interpolation_fps = 0;
    // Compares the two numbers and not the ratio, so 8:6 is also rewritten as 4:3. Both parts are
    // set together to keep the pair consistent.
    if (!(g_video_aspect_num == 4 && g_video_aspect_den == 3)) {
        std::printf("quillomar: widescreen is mod-owned on PSX; clamping display aspect %d:%d -> 4:3\n",
                    g_video_aspect_num, g_video_aspect_den);
        g_video_aspect_num = 4;
        g_video_aspect_den = 3;
    }
}

// Environment values win over the file because they are written last. atoi gives 0 for text that
// is no number, so such text turns an on/off option off.
void apply_environment() {
    if (const char* e = std::getenv("PSX_LOW_LATENCY_INPUT")) g_low_latency_input = std::atoi(e) != 0;
    if (const char* e = std::getenv("PSX_VSYNC")) g_video_vsync = std::atoi(e);
    if (const char* e = std::getenv("PSX_SMOOTH_60FPS")) g_smooth_60fps = std::atoi(e) != 0;
    // Cleared first, so that the flags describe this call alone.
    s_interp_env = s_interp_fps_env = false;
    if (const char* e = std::getenv("PSX_FRAME_INTERPOLATION")) {
        g_frame_interpolation = std::atoi(e) != 0;
        s_interp_env = true;
    }
    if (const char* e = std::getenv("PSX_FRAME_INTERPOLATION_FPS")) {
        const int fps = std::atoi(e);
        // Takes 0 or a rate of at least 90; 60 and negative numbers are ignored without a message,
        // and the flag then stays false.
        if (!(fps != 0 && fps < 90)) {
            g_frame_interpolation_fps = fps;
            s_interp_fps_env = true;
        }
    }
}

// Makes sure the --memcard-dir folder exists. Without the option there is nothing to do and it
// returns true; on failure it sets the exit code, and its false result ends the start-up.
bool create_memcard_dir(StartupValues& v) {
    if (!v.memcard_dir_arg) return true;
    fs::path dir(v.memcard_dir_arg);
    // A relative folder is taken from the program's folder, not from the current directory, so the
    // result does not depend on where the program was started.
    if (!QuillomarV4::host_path_is_absolute(dir)) dir = v.exe_dir / dir;
    dir = dir.lexically_normal();
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories reports no error for a folder that already exists, so a second run
    // passes. The second test checks that the path really is a directory; if it fails with `ec`
    // clear, not_a_directory supplies the message text.
    if (ec || !fs::is_directory(dir)) {
        std::fprintf(stderr, "quillomar: cannot create --memcard-dir %s: %s\n", dir.string().c_str(),
                     (ec ? ec : std::make_error_code(std::errc::not_a_directory)).message().c_str());
        v.exit_code = 1;
        return false;
    }
    std::printf("quillomar: CLI writable-state directory = %s\n", dir.string().c_str());
    return true;
}

// Reads the list of options that lies beside the active game config and hands it over for saving,
// with the values file placed by writable_dir and the game's id. writable_dir must therefore be
// final before this runs. With no active config or an empty list, nothing is armed.
void arm_game_options(const StartupValues& v) {
    if (!g_active_config_path) return;
    const fs::path file = fs::path(g_active_config_path).parent_path() / "game_options.toml";
    QuillomarV4::GameOptions options;
    // A bad options file must not stop the game: any exception is reported, persistence stays off
    // and the start-up goes on. The second handler catches what does not derive from
    // std::exception.
    try {
        options = QuillomarV4::load_game_options(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillomar: game_options.toml ignored: %s\n", e.what());
        return;
    } catch (...) {
        std::fprintf(stderr, "quillomar: game_options.toml ignored: %s\n", "unknown error");
        return;
    }
    if (options.options.empty()) return;
    s_game_options_path = QuillomarV4::game_options_values_path(v.writable_dir, v.game_id).string();
    // Five parallel arrays: index i describes the same option in each, so every pass of the loop
    // must append to all of them.
    std::vector<uint32_t> addrs;
    std::vector<uint8_t> sizes;
    std::vector<const char*> names;
    std::vector<int32_t> mins, maxs;
    // Taken by reference because c_str() must point into `options`; with a copy as loop variable,
    // the pointers would dangle after each pass.
    for (const auto& o : options.options) {
        addrs.push_back(o.addr);
        sizes.push_back((uint8_t)o.size);
        names.push_back(o.name.c_str());
        // An option without a range gets the full int32_t span, so no 32-bit value falls outside
        // its bounds.
        mins.push_back(o.has_range ? (int32_t)o.min : INT32_MIN);
        maxs.push_back(o.has_range ? (int32_t)o.max : INT32_MAX);
    }
    const int count = (int)addrs.size();
    game_options_configure(s_game_options_path.c_str(), addrs.data(), sizes.data(), names.data(), mins.data(),
                           maxs.data(), count);
    std::printf("quillomar: game options persistence armed (%d field(s)) -> %s\n", count, s_game_options_path.c_str());
}

}  // namespace

// Puts back the choice that reset_mod_owned saved, so it has to be called after
// startup_user_settings. Each value is skipped on its own if the environment gave it: with on and
// 120 in the file and PSX_FRAME_INTERPOLATION=0, interpolation stays off while the rate becomes
// 120. When a mod owns the feature, neither global is touched.
void apply_frame_interpolation_choice(bool mod_owned) {
    if (mod_owned) {
        if (s_interp_choice != 0 || s_interp_fps_choice != 0)
            std::printf("quillomar: Frame interpolation is mod-owned for this title; ignoring the legacy Settings "
                        "value\n");
        return;
    }
    if (!s_interp_env) g_frame_interpolation = s_interp_choice;
    if (!s_interp_fps_env) g_frame_interpolation_fps = s_interp_fps_choice;
}

// Keeps 0, 1 to 26, 100 to 111 and everything above 1000; the gaps and negative codes become 2040.
// So 26 stays, while 27, 112 and 1000 itself are replaced.
int32_t settings_hotkey_code(int32_t c) {
    if (c == 0 || (c >= 1 && c <= 26) || (c >= 100 && c <= 111) || c > 1000) return c;
    return 2040;
}

// isnormal refuses NaN, infinity, zero and subnormal numbers, and the last two tests limit the
// rest to above 0 and up to 8 inclusive. The file and the environment share this one test.
bool fov_scale_acceptable(double value) {
    return std::isfinite(value) && std::isnormal(value) && value > 0.0 && value <= 8.0;
}

// Runs the phase in a fixed order: file, reset of mod-owned values, environment, folder, game
// options. A bad settings file is reported but never ends the start-up; only a failed
// --memcard-dir returns false, with v.exit_code set.
bool startup_user_settings(StartupValues& v, char** argv) {
    // Filled in first because apply_settings resolves the BIOS and memory card paths through
    // argv0.
    if (!v.argv0 && argv) v.argv0 = argv[0];
    const bool offers_vulkan = v.game_offers_vulkan, lock_modes = v.game_locks_modes;
    const int players = v.game_players;
    const int* game_modes = v.game_modes;
    const fs::path file = v.exe_dir / "settings.toml";
    // The file is read as any user file is: a regular file within the size
    // limit. Anything else (a FIFO, a folder, a huge file) is reported and
    // left where it is; only a real syntax error moves the file aside.
    std::string text;
    const UserFileStatus status = user_file_read(file, QuillomarV4::kTomlFileSizeLimit, text);
    QuillomarV4::UserSettings settings;
    if (status == UserFileStatus::ok) settings = QuillomarV4::parse_user_settings(text, file);
    // A missing file is normal and passes this test. The default-constructed settings then go on
    // to the branches below, where apply_settings still handles what does not come from the file,
    // such as the player count, locked pad modes and the environment's field-of-view scale.
    if (status != UserFileStatus::ok && status != UserFileStatus::missing) {
        settings_file_unusable(file, status);
        // apply_settings is skipped in this branch and the next, so the pad count has to be set
        // here as well.
        if (players > 0) g_offline_pad_count = players > 2 ? 2 : players;
    } else if (settings.parse_error) {
        settings_file_broken(file, settings.parse_error_text);
        if (players > 0) g_offline_pad_count = players > 2 ? 2 : players;
    } else {
        // Must see the settings as parsed: it reports the renderer the file asked for, not the one
        // put in its place.
        settings_entries_told(file, settings, v.renderer_arg);
        apply_settings(settings, v, nullptr, offers_vulkan, players, lock_modes, game_modes);
    }
    reset_mod_owned();
    apply_environment();
    if (!create_memcard_dir(v)) return false;
    // Needed before arm_game_options, which builds the path of its values file from this folder.
    if (v.writable_dir.empty()) v.writable_dir = v.exe_dir;
    arm_game_options(v);
    // stdout may be buffered when it is redirected; flushing brings out this phase's messages
    // before the next phase starts.
    std::fflush(stdout);
    return true;
}
