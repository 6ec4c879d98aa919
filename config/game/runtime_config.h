// The runtime block of game.toml ([localization], [runtime], [corvane_timing],
// [timing], [video], [audio], [controller]) as one record with defaults.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <toml.hpp>

namespace QuillomarV4 {

// Every field starts at the value that holds when its key is absent. The [video] and [audio]
// readers overwrite a checked field only when its key is present, so changing a default here
// changes the behaviour of each game.toml that omits the key. A has_ flag keeps apart two cases
// that the value alone cannot: for has_pgxp_tolerance, a written 0.5 and the default 0.5.
struct RuntimeConfig {
    struct LanguageOption {
        std::string code;
        std::string label;
    };
    struct WarmCdRoute {
        uint32_t arm_lba = 0;
        std::vector<int32_t> lbas;
        uint32_t route_instant_max_per_frame = 32;
    };
    struct GuestCycleScaleGatePred {
        uint32_t addr = 0;
        uint32_t size = 4;
        // All 32 bits are set, so a bitwise AND with the default mask changes nothing.
        uint32_t mask = 0xFFFFFFFFu;
        uint32_t value = 0;
    };

    bool has_debug_port = false;
    uint16_t debug_port = 0;
    std::string language = "en";
    std::vector<LanguageOption> languages;
    bool has_window_title = false;
    std::string window_title;
    bool has_controller = false;
    std::string controller;
    bool has_memcard_dir = false;
    std::filesystem::path memcard_dir;
    bool has_disc_speed = false;
    std::string disc_speed;
    bool has_instant_max_per_frame = false;
    uint32_t instant_max_per_frame = 0;
    std::vector<WarmCdRoute> warm_cd_routes;
    bool fast_boot = false;
    bool openbios = true;
    bool bios_hle = true;
    bool bios_hle_keep_intro = false;
    bool hide_hidden_mod_features = false;
    bool hle_scheduler = true;
    bool overlay_cache = false;
    bool overlay_capture_history = false;
    std::string overlay_capture_persist_dir;
    bool turbo_loads = false;
    bool has_turbo_loads = false;
    bool offer_turbo_loads = false;
    bool has_offer_turbo_loads = false;
    bool turbo_audio_sink = false;
    bool idle_skip = false;
    bool has_overlay_autocompile_cmd = false;
    std::string overlay_autocompile_cmd;
    bool has_overlay_autocompile_cmd_tcc = false;
    std::string overlay_autocompile_cmd_tcc;
    std::string overlay_backend;
    bool has_overlay_region_floor = false;
    uint32_t overlay_region_floor = 0;
    std::vector<uint32_t> overlay_native_block;
    bool has_corvane_timing = false;
    std::string corvane_mode = "stock";
    uint32_t corvane_extra_early = 0;
    uint32_t corvane_extra_late = 0;
    uint32_t supersampling = 1;
    uint32_t depth24_trailing_margin = 8;
    // 0 means the key was absent, since the [video] reader cannot produce it: "native" gives 1,
    // "display" gives -1, and a plain number gives 2..8640.
    int32_t internal_resolution = 0;
    bool dynamic_resolution = false;
    // Read by the same rules as internal_resolution, so besides a line count it can hold the
    // markers 1 (native) and -1 (display).
    int32_t dynamic_resolution_min = 720;
    uint32_t resolution_reference_lines = 240;
    // 0 means not configured; a value from the file lies in 640..7680.
    uint32_t window_width = 0;
    bool antialiasing = true;
    uint32_t antialiasing_mode = 0;
    float bloom = 0.0f;
    // Stays empty when the key is absent or its text is empty.
    std::filesystem::path post_shader;
    // Thousandths of the configured factor: 1.5 in the file is stored as 1500, and the accepted
    // range is 1000..4000.
    uint32_t supersample_milli = 1000;
    // 0 nearest, 1 bilinear, 3 xbr; the [video] reader yields no 2.
    uint32_t texture_filtering = 0;
    uint32_t fmv_filter = 0;
    uint32_t renderer = 1;
    bool geometry_correction = false;
    bool perspective_texturing = false;
    bool pgxp_cpu_mode = false;
    double pgxp_tolerance = 0.5;
    bool has_pgxp_tolerance = false;
    bool pgxp_position_fallback = true;
    bool has_pgxp_position_fallback = false;
    bool pgxp_preserve_projection = false;
    bool pgxp_depth_buffer = false;
    bool fmv_chroma_smoothing = false;
    uint32_t texture_lod = 0;
    uint32_t anisotropic_filtering = 1;
    bool accurate_blending = true;
    // 0 off, 1 on (also written "scaled"), 2 fine.
    uint32_t dithering = 1;
    bool pgxp_color_correction = false;
    uint32_t pgxp_seam = 0;
    double pgxp_depth_threshold = 4096.0;
    bool pgxp_mod_only = false;
    bool offer_vulkan = false;
    bool texture_window_batching = false;
    bool render_thread = false;
    bool frame_generation = false;
    uint32_t frame_generation_method = 0;
    uint32_t guest_cycle_scale = 1;
    bool guest_cycle_scale_gated = false;
    std::vector<GuestCycleScaleGatePred> guest_cycle_scale_gate;
    bool present_thread = false;
    bool low_latency_input = true;
    // Signed because "adaptive" is stored as -1; 0 is off, 1 is on and 2 is vrr.
    int32_t vsync = 1;
    bool frame_interpolation = false;
    // 0 follows the display; any other accepted value is at least 90.
    int32_t frame_interpolation_fps = 0;
    bool offer_frame_interpolation = true;
    uint32_t crt_filter = 0;
    bool scanlines = false;
    // The reader clamps this to 0..1 instead of refusing values outside it.
    double scanline_strength = 0.5;
    bool auto_skip_fmv = false;
    bool offer_skip_fmv = true;
    int32_t fmv_skip_total_table = 0;
    int32_t fmv_skip_movie_id = 0;
    int32_t fmv_skip_end_total = 0;
    bool fmv_skip_no_xa = false;
    int32_t fmv_skip_no_xa_hold = 4;
    // The pair is replaced as a whole, and only by a ratio that passed parse_aspect_ratio. The
    // default 4:3 is also the narrowest ratio accepted.
    uint32_t aspect_num = 4;
    uint32_t aspect_den = 3;
    uint32_t buffer_ms = 180;
    bool spu_hq = false;
    bool has_pad_modes = false;
    int32_t p1_pad_mode = 1;
    int32_t p2_pad_mode = 1;
    bool has_p1_device = false;
    bool has_p2_device = false;
    std::string p1_device;
    std::string p2_device;
    bool lock_mode = false;
    bool lock_device = false;
    bool has_deadzone = false;
    uint32_t deadzone = 0;
    bool has_multitap_port = false;
    uint32_t multitap_port = 1;
    std::string direct_shortcut;
    std::string direct_shortcut_button;
    bool has_multitap_analog = false;
    bool multitap_analog = true;
    bool has_multitap = false;
    bool multitap = true;
    bool legacy_pad_config = false;
    bool has_anti_deadzone = false;
    uint32_t anti_deadzone = 0;
};

// Reads the runtime block from the parsed game.toml root. Throws
// std::runtime_error with the table's messages (no file path); TOML type and
// missing-key faults carry the library's own texts.
RuntimeConfig parse_runtime_block(const toml::value& root, const std::filesystem::path& project_root);

// Appends one warm CD route read from `route`; `context` opens the messages.
void read_warm_cd_route(RuntimeConfig& cfg, const toml::value& route, const std::string& context);

// Table readers of the runtime block, in the frame's order.
void read_localization_table(RuntimeConfig& cfg, const toml::value& table);
void read_runtime_table(RuntimeConfig& cfg, const toml::value& table, const std::filesystem::path& project_root);
void read_corvane_timing_table(RuntimeConfig& cfg, const toml::value& table);
void read_timing_table(RuntimeConfig& cfg, const toml::value& table);
// The project folder is needed for post_shader alone, whose path is resolved against it.
void read_video_table(RuntimeConfig& cfg, const toml::value& table, const std::filesystem::path& project_root);
void read_audio_table(RuntimeConfig& cfg, const toml::value& table);
void read_controller_table(RuntimeConfig& cfg, const toml::value& table);

uint32_t read_corvane_offset(const toml::value& table, const std::string& key);
uint32_t read_gate_field(const toml::value& pred, const std::string& key);

// Pad modes: 1 analog, 2 digital.
int32_t pad_mode_from_string(const std::string& text, int32_t fallback);
int32_t pad_mode_from_settings_string(const std::string& text, int32_t fallback);
const char* pad_mode_to_string(int32_t mode);

// "W:H" between 4:3 and 32:9, both parts 1..99.
bool parse_aspect_ratio(const std::string& text, uint32_t& width, uint32_t& height);

}  // namespace QuillomarV4

// Internal-resolution presets: key, label, output lines.
struct PsxIrPreset {
    // Must be written in lower case: psx_ir_parse folds the text it is given, not this key.
    const char* key;
    const char* label;
    // 1 for "native" and -1 for "display" are markers, not line counts. Typed numbers start at 2,
    // so they cannot be mistaken for either.
    int lines;
};
// The bound belongs in the declaration so that other sources can loop over the array; it has to
// change together with the definition when a preset is added.
extern const PsxIrPreset k_psx_ir_presets[8];

// A preset key (any case) or a plain decimal line count 2..8640.
bool psx_ir_parse(const char* text, int* out);
