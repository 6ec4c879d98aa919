// settings.toml: the user's own choices, read at start-up and written back by
// the launcher; and the in-place [controller] upsert of a game.toml.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QuillomarV4 {

struct UserSettings {
    bool parse_error = false;
    // Keys present but skipped for their value (wrong type, out of range, not
    // a known word), each as "[table] key = value".
    std::vector<std::string> skipped;
    // For each skipped key, the values its setting takes ("true or false").
    std::vector<std::string> skipped_takes;
    // Keys and tables no setting reads ("[video] rendrer", "[vdeo]").
    std::vector<std::string> unknown;
    // The file's line of each skipped and each unknown entry (0: not known).
    std::vector<int> skipped_lines, unknown_lines;
    // With parse_error: where and why the file did not parse ("line 3: ...").
    std::string parse_error_text;
    bool has_renderer = false;
    int32_t renderer = 1;
    // The file's line of [video] renderer (0: not there or not known).
    int renderer_line = 0;
    bool has_supersampling = false;
    int32_t supersampling = 1;
    bool has_internal_resolution = false;
    int32_t internal_resolution = 0;
    bool has_dynamic_resolution = false;
    bool dynamic_resolution = false;
    bool has_dynamic_resolution_min = false;
    int32_t dynamic_resolution_min = 720;
    bool has_window_width = false;
    int32_t window_width = 1280;
    bool has_antialiasing = false;
    bool antialiasing = true;
    bool has_texture_filtering = false;
    int32_t texture_filtering = 0;
    bool has_fmv_filter = false;
    int32_t fmv_filter = 0;
    bool has_geometry_correction = false;
    bool geometry_correction = false;
    bool has_perspective_texturing = false;
    bool perspective_texturing = false;
    bool has_crt_filter = false;
    int32_t crt_filter = 0;
    bool has_scanlines = false;
    bool scanlines = false;
    bool has_scanline_strength = false;
    double scanline_strength = 0.5;
    bool has_fov_scale = false;
    double fov_scale = 1.0;
    bool has_auto_skip_fmv = false;
    bool auto_skip_fmv = false;
    bool has_turbo_loads = false;
    bool turbo_loads = false;
    bool has_fast_boot = false;
    bool fast_boot = false;
    bool has_bios_hle = false;
    bool bios_hle = false;
    bool has_fullscreen = false;
    int32_t fullscreen = 0;
    bool has_low_latency_input = false;
    bool low_latency_input = true;
    bool has_render_thread = false;
    bool render_thread = false;
    bool has_present_thread = false;
    bool present_thread = false;
    bool has_frame_generation = false;
    bool frame_generation = false;
    bool has_vsync = false;
    int32_t vsync = 1;
    bool has_frame_interpolation = false;
    bool frame_interpolation = false;
    bool has_frame_interpolation_fps = false;
    int32_t frame_interpolation_fps = 0;
    bool has_skip_launcher = false;
    bool skip_launcher = false;
    bool has_player_name = false;
    std::string player_name;
    bool has_lobby_url = false;
    std::string lobby_url;
    bool has_aspect_ratio = false;
    int32_t aspect_num = 4;
    int32_t aspect_den = 3;
    bool has_adaptive_view = false;
    bool adaptive_view = false;
    bool has_rewind = false;
    bool rewind = false;
    bool has_rewind_depth = false;
    int32_t rewind_depth = 50;
    bool has_rewind_interval = false;
    int32_t rewind_interval = 15;
    bool has_rewind_pad = false;
    int32_t rewind_pad = 1272;
    bool has_save_state_menu_pad = false;
    int32_t save_state_menu_pad = 2040;
    bool has_fast_forward_pad = false;
    int32_t fast_forward_pad = 1528;
    bool has_fast_forward_toggle_pad = false;
    int32_t fast_forward_toggle_pad = 0;
    bool has_spu_hq = false;
    bool spu_hq = false;
    bool has_frequency = false;
    int32_t frequency = 44100;
    bool has_bios_path = false;
    std::filesystem::path bios_path;
    bool has_disc_path = false;
    std::filesystem::path disc_path;
    bool has_disc_selected = false;
    int32_t disc_selected = 1;
    bool has_memcard_dir = false;
    std::filesystem::path memcard_dir;
    bool has_memcard_card1 = false;
    std::filesystem::path memcard_card1;
    bool has_memcard_card2 = false;
    std::filesystem::path memcard_card2;
    bool has_memcard_enable1 = false;
    bool memcard_enable1 = true;
    bool has_memcard_enable2 = false;
    bool memcard_enable2 = true;
    std::array<bool, 5> has_pad_device{};
    std::array<std::string, 5> pad_device{"keyboard", "none", "none", "none", "none"};
    std::array<bool, 5> has_pad_mode{};
    std::array<int32_t, 5> pad_mode{1, 1, 1, 1, 1};
    std::array<bool, 5> has_pad_deadzone{};
    std::array<int32_t, 5> pad_deadzone{3277, 3277, 3277, 3277, 3277};
    bool has_deadzone = false;
    int32_t deadzone = 3277;
    bool has_multitap = false;
    bool multitap = true;
    bool has_multitap_analog = false;
    bool multitap_analog = true;
    bool has_language = false;
    std::string language = "en";
    bool has_corvane_mode = false;
    std::string corvane_mode = "stock";
    bool has_corvane_extra_early = false;
    int32_t corvane_extra_early = 0;
    bool has_corvane_extra_late = false;
    int32_t corvane_extra_late = 0;
};

// Reads settings.toml. Never throws: a missing file gives the defaults, an
// unreadable or unparsable one the defaults with parse_error, a bad value is
// skipped key by key. A table name holding no table is skipped with a message
// on standard error.
UserSettings load_user_settings(const std::filesystem::path& path);
// The same for a text already read from `path` (named in messages).
UserSettings parse_user_settings(const std::string& text, const std::filesystem::path& path);

// Writes the record in the launcher's layout through a temporary file renamed
// over the old one. False when the file could not be written; the previous
// file then stays as it was.
bool save_user_settings(const std::filesystem::path& path, const UserSettings& settings);

// `p` relative to `folder` when p is absolute and lies inside it, else p.
std::filesystem::path relative_to_folder(const std::filesystem::path& p, const std::filesystem::path& folder);

// Sets `key` = true/false in the [controller] table of an existing game.toml,
// editing the text in place. False for an empty key, a file that cannot be
// read (it is left untouched) or a failed write.
bool upsert_game_toml_controller_bool(const std::filesystem::path& file, const char* key, bool value);

}  // namespace QuillomarV4
