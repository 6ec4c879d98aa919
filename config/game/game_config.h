// The per-game description file game.toml read into one record, and the
// configuration hash that tags the overlay module cache.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "config/game/runtime_config.h"

namespace QuillomarV4 {

// One replacement of an instruction word. Address, expected and replacement enter the overlay
// hash; id and note are descriptive and do not.
struct RecompilerPatch {
    std::string id;
    uint32_t address = 0;
    uint32_t expected = 0;
    uint32_t replacement = 0;
    std::string note;
};

// Both fields enter the overlay hash, and together they form its sort key.
struct WidescreenSignedBoundSite {
    uint32_t address = 0;
    uint32_t expected = 0;
};

// The hash takes this address through guest_physical, unlike the other widescreen sites, whose
// addresses it takes as written.
struct WidescreenMaskedRejectSite {
    uint32_t address = 0;
    uint32_t expected = 0;
    uint32_t reject_mask = 0;
};

// The signed result is hashed by its bit pattern, so -1 and 1 give different module caches.
struct WidescreenCullKeepSite {
    uint32_t address = 0;
    uint32_t expected = 0;
    int32_t result = 0;
};

// All four fields are hashed, but only when the configuration holds at least one such site.
struct WidescreenCullScaleSite {
    uint32_t address = 0;
    uint32_t expected = 0;
    uint32_t operand = 0;  // 0 = rs, 1 = rt
    int32_t half_extent = 0;
};

struct WidescreenAngleSite {
    uint32_t address = 0;
    uint32_t expected = 0;
};

// The registers and the threshold belong to each site, while GameConfig holds a second set of
// aspect_cone_ registers for the whole table; the hash takes in both.
struct WidescreenAspectConeSite {
    uint32_t address = 0;
    uint32_t expected = 0;
    int32_t cosine_threshold = 0;
    int32_t object_reg = 0;
    int32_t x_reg = 0;
    int32_t z_reg = 0;
    int32_t y_reg = 0;
    bool queue_guard = true;
};

// Entries from read_draw_distance meet these rules: the address is a multiple of 4 and unique by
// guest_physical, reg is 1..31, and expected is an ALU instruction that reads reg.
struct DrawDistanceClampSite {
    uint32_t address = 0;
    uint32_t expected = 0;
    uint32_t reg = 0;
    int32_t max = 0;
};

// Filled in stages by load_game_config, one reader per table family. A member that no reader sets
// keeps the initial value given here, so these initial values are the defaults for absent keys. A
// new member that affects generated code must also be fed to overlay_codegen_config_hash, or stale
// modules would keep their old name.
struct GameConfig {
    // Absolute once loaded; the project root is searched from it.
    std::filesystem::path config_path;
    // Base against which the executable and disc paths are resolved, so it has to be set before
    // any table is read.
    std::filesystem::path project_root;
    std::string name;
    std::string id;
    std::string region;
    int32_t players = 1;
    std::filesystem::path exe_path;
    uint32_t load_address = 0;
    // Comes from the file, else from the executable's header, else equals load_address.
    uint32_t entry_pc = 0;
    // A size taken from the header is rounded up to a multiple of 4096; one written in the file is
    // kept as it stands.
    uint32_t text_size = 0;
    // The loader falls back to this same value when neither the file nor the header gives a stack
    // base, so the two constants must agree.
    uint32_t stack_base = 0x801FFFF0u;
    // Holds the "discs" list in file order, or the single "disc", or nothing when the file names
    // neither.
    std::vector<std::filesystem::path> discs;
    std::vector<std::string> disc_serials;
    // Tells a configured CRC of 0 apart from no CRC at all.
    bool has_disc_crc = false;
    uint32_t disc_crc = 0;
    // Lower-cased on load, so compare it with lower-case digests.
    std::string disc_sha1;

    // [netplay]
    bool require_cue = false;
    int32_t required_tracks = 0;
    bool has_required_leadout_lba = false;
    int32_t required_leadout_lba = 0;
    std::string required_disc_fp;
    std::vector<std::string> required_disc_fps;
    std::string local_viewport;
    std::string local_viewport_aspect;
    std::string local_viewport_renderer;
    // Takes part in the overlay hash when not empty, although it sits among the netplay members.
    std::vector<uint32_t> local_viewport_width;
    uint32_t local_viewport_state_addr = 0;
    std::vector<uint32_t> local_viewport_state_values;
    bool content_negotiation = false;

    // [recompiler]
    std::filesystem::path seeds_path;
    std::filesystem::path bios_thunks_path;
    std::filesystem::path bios_config_path;
    std::filesystem::path out_dir;
    bool strict = true;
    std::string discovery = "whole-image";
    std::string out_stem;
    // Hashed in sorted order, so rearranging the patches in the file keeps the module cache valid.
    std::vector<RecompilerPatch> patches;

    // Assigned as a whole from the runtime block after the widescreen reader has run, so anything
    // an earlier reader stored in it would be overwritten.
    RuntimeConfig runtime_config;

    // [widescreen] sprites and interface
    std::vector<uint32_t> sprite_tag_funcs;
    uint32_t sprite_anchor_addr = 0;
    bool hud_sprt_squash = false;
    bool auto_ui_squash = false;
    bool auto_ui_in_place = false;
    bool auto_ui_proportional = false;

    std::vector<uint32_t> data_shard_funcs;
    std::vector<uint32_t> mod_function_entry_funcs;
    std::vector<uint32_t> mod_instruction_sites;
    std::vector<uint32_t> hot_funcs;
    bool load_charge_batch = false;
    // Hashed even while load_charge_batch is false, so editing the list renames the module cache
    // either way.
    std::vector<uint32_t> load_charge_batch_funcs;

    // [load_accel.vsync_query]
    uint32_t vsync_query_func = 0;
    uint32_t vsync_query_counter_addr = 0;
    uint32_t vsync_query_gpustat_ptr_addr = 0;
    uint32_t vsync_query_timer1_ptr_addr = 0;
    uint32_t vsync_query_timer1_cache_addr = 0;
    std::vector<uint32_t> event_horizon_sites;
    std::vector<uint32_t> event_horizon_extra_sites;
    bool event_horizon_any = false;

    // [widescreen.cull]
    std::vector<uint32_t> cull_bias;
    std::vector<uint32_t> cull_bias_lower;
    std::vector<uint32_t> cull_range;
    std::vector<uint32_t> cull_a1;
    std::vector<uint32_t> cull_screen_x;
    std::vector<uint32_t> cull_slti;
    std::vector<uint32_t> cull_slti_lower;
    std::vector<uint32_t> cull_bltz;
    std::vector<uint32_t> cull_negsub;
    std::vector<uint32_t> cull_vxrange;
    std::vector<uint32_t> cull_depth;
    std::vector<uint32_t> cull_plane_nx;
    std::vector<uint32_t> cull_xclip_load;
    std::vector<uint32_t> cull_nclip_keep;
    std::vector<uint32_t> cull_nclip_exact;
    std::vector<uint32_t> cull_branch_keep;
    std::vector<WidescreenCullKeepSite> cull_keep;
    std::vector<WidescreenCullScaleSite> cull_scale;
    std::vector<WidescreenAngleSite> cull_angle;

    // [widescreen.cull.aspect_cone]
    std::vector<WidescreenAspectConeSite> aspect_cone_sites;
    uint32_t aspect_cone_forward_addr = 0;
    uint32_t aspect_cone_object_type_offset = 0;
    uint32_t aspect_cone_object_reg = 0;
    uint32_t aspect_cone_x_reg = 0;
    uint32_t aspect_cone_z_reg = 0;
    uint32_t aspect_cone_y_reg = 0;
    uint32_t aspect_cone_hysteresis_pixels = 0;
    uint32_t aspect_cone_queue_reserve = 0;
    // The braces zero the arrays. Without them a default-initialised GameConfig would hold
    // indeterminate values here, and the overlay hash, which reads all nine, would not be
    // repeatable.
    std::array<uint32_t, 3> aspect_cone_queue_count_addrs{};
    std::array<uint32_t, 3> aspect_cone_queue_capacities{};
    std::array<uint32_t, 3> aspect_cone_queue_type_masks{};

    int32_t cull_guard_pixels = 0;
    int32_t cull_activation_guard_pixels = 0;
    // Not empty by default, so the hash always covers these values unless the file clears them.
    // The order matters here: the first entry stands in for cull_clip_edge_width when that is 0.
    std::vector<uint32_t> cull_w_imms{320, 321};
    std::vector<uint32_t> cull_h_imms{224, 241};

    // [widescreen.backdrop], [widescreen.dome]
    std::vector<uint32_t> backdrop_x;
    std::vector<uint32_t> backdrop_unsquash;
    std::vector<uint32_t> dome_call_sites;

    bool auto_screen_x = false;
    bool auto_backdrop = false;

    // [widescreen] presentation switches and gates
    bool full_2d = false;
    bool gte_game_mode = false;
    bool precise_nclip = false;
    uint32_t gameplay_state_addr = 0;
    std::vector<uint32_t> gameplay_state_values;
    bool native_wide = true;
    bool nw_hud_corners = false;
    uint32_t nw_left_hud_packet_lo = 0;
    uint32_t nw_left_hud_packet_hi = 0;
    bool nw_backdrop = false;
    bool clear_reveal = false;
    bool nw_flat_backdrop = false;
    bool nw_phase_backdrop = false;
    bool nw_textured_edges = false;
    int32_t nw_textured_edge_scale = 0;
    bool nw_full_mirror = false;
    std::vector<WidescreenSignedBoundSite> signed_x_bounds;

    bool offer_widescreen = true;
    bool offer_vulkan = false;
    bool adaptive_view = false;
    bool offer_ultrawide = false;

    // [widescreen.bg2d]
    uint32_t bg2d_count_site = 0;
    uint32_t bg2d_startcol_site = 0;
    uint32_t bg2d_startx_site = 0;
    uint32_t bg2d_stream_left_site = 0;
    uint32_t bg2d_stream_right_site = 0;
    uint32_t bg2d_bufbase_site = 0;
    uint32_t bg2d_cap_site = 0;
    uint32_t bg2d_layer_base = 0x800971F8u;
    uint32_t bg2d_ring_base = 0x800A21B8u;
    uint32_t bg2d_map_size_addr = 0x800CD338u;
    uint32_t bg2d_layer_stride_addr = 0x8008EC10u;
    uint32_t bg2d_ring_cols = 64;
    uint32_t bg2d_layer_count = 3;
    uint32_t bg2d_layer_struct_stride = 84;
    // The one bg2d member that enters the overlay hash.
    uint32_t bg2d_init_func = 0;
    uint32_t bg2d_packet_cap = 1000;

    std::vector<uint32_t> cull_bgez;
    std::vector<uint32_t> cull_clip_edge_x_load;
    // 0 means no explicit width; the hash then uses the first cull_w_imms entry, or 320 if that
    // list is empty.
    uint32_t cull_clip_edge_width = 0;
    std::vector<WidescreenMaskedRejectSite> cull_masked_reject;

    // Appended in file order by the last reader to run.
    std::vector<DrawDistanceClampSite> draw_distance_clamps;
};

// Reads game.toml (absolute or relative to the current folder) with every
// check. Throws std::runtime_error (file messages begin with the absolute
// path); faults found by the TOML library carry its own text.
GameConfig load_game_config(const std::filesystem::path& path);

// The 32-bit hash of every member that changes generated code.
uint32_t overlay_codegen_config_hash(const GameConfig& config);

// True when `word` is an ALU instruction that reads register `reg` (1..31).
bool draw_distance_clamp_reads(uint32_t word, uint32_t reg);

// Readers of the individual table families, in the loader's order. `file` is
// the absolute path shown in file messages.
void read_netplay_table(GameConfig& cfg, const toml::value& root);
// exe_text is the executable path exactly as written in the file, before it is resolved against
// the project root, so read_game_table has to run first.
void read_recompiler_settings(GameConfig& cfg, const toml::value& root, const std::string& file,
                              const std::string& exe_text);
void read_video_offer_and_shards(GameConfig& cfg, const toml::value& root);
void read_recompiler_lists(GameConfig& cfg, const toml::value& root);
void read_load_accel(GameConfig& cfg, const toml::value& root, const std::string& file);
// Must run before the hash is taken, since the widescreen members make up most of its input.
void read_widescreen(GameConfig& cfg, const toml::value& root, const std::string& file);
void read_draw_distance(GameConfig& cfg, const toml::value& root, const std::string& file);

}  // namespace QuillomarV4
