// The mod runtime's one state record and the steps its parts share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mods/package_manager.h"
#include "mods/runtime/mod_runtime.h"

struct CPUState;

namespace QuillomarV4 {

struct RuntimeMods {
    // Data extents and CD audio tracks that plug-ins append behind the disc.
    // Sector bodies are 2336-byte Mode 2 sectors without sync and header;
    // they and the audio samples point into the plan's resource bytes.
    struct DiscExtent {
        uint32_t start_lba = 0;
        uint32_t sector_count = 0;
        const uint8_t* bodies = nullptr;
    };
    struct AudioTrack {
        uint32_t start_lba = 0;
        uint32_t length = 0;
        uint32_t source_lba = 0;
        const uint8_t* samples = nullptr;
    };
    using SectorIndex = std::map<uint32_t, std::vector<uint64_t>>;

    std::vector<DiscExtent> disc_extents;
    std::vector<AudioTrack> audio_tracks;
    uint32_t extent_base_lba = 0;
    bool activating = false;
    ModPackageManager manager;
    ModResolution committed_plan;
    SectorIndex raw_write_index, user_write_index, raw_overlay_index, user_overlay_index;
    std::string game_id;
    std::string last_error;
    std::string exe_sha256;
    std::string disc_sha256;
    std::filesystem::path source_disc_path;
    // disc_sha256 is the digest of source_disc_path (or the empty text of a
    // failed hash): the image was read, or there is none.
    bool disc_digest_taken = false;
    std::filesystem::path effective_disc_path;
    uint32_t exe_entry = 0;
    bool initialized = false;
    bool main_writes_done = false;
    // The entry point refused the plan's writes (a guard byte differed).
    bool main_writes_rejected = false;
    // A restored savestate refused the plan's writes and the player was
    // told in a box (once per start: each later refusal is a stderr line).
    bool restore_refusal_told = false;
    // The switched-on selections whose package is not installed, told at the
    // initialisation (one text each).
    std::vector<std::string> missing_selections;
    bool disc_patches_enabled = false;
    bool disc_overlay_disabled = false;
    bool own_view_plan = false;
    const ModResolution::Plugin* current_plugin = nullptr;
    CPUState* current_cpu = nullptr;
    bool finish_requested = false;
};

RuntimeMods& state();
// Drops the committed plan and what it installed (function-entry hooks, disc
// extents and audio tracks, write and overlay indices, the effective disc, the
// last error); the package manager, game and disc identity stay.
void clear_committed_plan(RuntimeMods& s);
std::optional<ModPackageManager>& offline_manager_before_netplay();
std::string& session_plan_fp();

// The stock disc a commit resolves against: a new path forgets the old digest.
void note_stock_disc(RuntimeMods& s, const std::filesystem::path& disc_path);
// Hashes the stock disc (once per path) when a selected package needs its
// digest; otherwise disc_sha256 stays empty and the image is not read.
void take_disc_digest_if_needed(RuntimeMods& s);

// Installs a resolved plan (checks, derived disc, selections saved, indices).
bool install_plan(ModResolution plan, bool persist, bool netplay_checks, std::string* error);

// The derived-disc step: verifies or builds the plan's derived disc and gives
// its path; false with the text in last_error.
bool prepare_derived_disc(const ModResolution::DerivedDisc& disc, const std::string& fingerprint,
                          std::filesystem::path& effective);
// The file a patch or an overlay check reads for a stock image: the first data
// file of a CUE sheet, else the image itself; empty with the error text.
std::filesystem::path raw_image_path(const std::filesystem::path& stock, std::string* error);
// Parses a CUE sheet's text for its first FILE name (empty when none).
std::string cue_first_file_name(const std::string& text);
bool valid_cached_disc(const std::filesystem::path& path, const ModResolution::DerivedDisc& disc);
bool run_xdelta_decode(const std::filesystem::path& decoder, const std::filesystem::path& source,
                       const std::filesystem::path& patch, const std::filesystem::path& output, uint64_t output_size,
                       std::string* error);
// The decoder's time limit in milliseconds (30 minutes unless changed).
void mod_runtime_set_decoder_time_limit_ms(uint32_t ms);

// Reads `length` stock bytes of a disc view (raw or user data) starting at
// `position` and feeds them to `sink`; false with the error text.
bool read_stock_range(const std::filesystem::path& stock, ModPatchTarget target, uint64_t position, uint64_t length,
                      const std::function<void(const uint8_t*, size_t)>& sink, std::string* error);

// The inner sector patch step, which ignores the enable switch.
int patch_committed_disc_sector(uint32_t lba, int raw, uint8_t* buffer, uint32_t length);

}  // namespace QuillomarV4

namespace PS1 {
class ISOReader;
}

namespace QuillomarV4 {

// The disc file reader's inner steps: one patched user-data sector, and the
// ISO 9660 walk of a '/' or '\\' separated path.
bool read_effective_user_sector(PS1::ISOReader& reader, uint32_t lba, uint8_t* out);
bool find_effective_file(PS1::ISOReader& reader, const std::string& path, uint32_t& lba, uint32_t& size,
                         bool& is_directory);

}  // namespace QuillomarV4

// Services of the plug-in interface (hook tables, counters).
void clear_function_entry_hooks();
extern "C" {
void psx_mod_counter_add(const char* name, uint32_t amount);
}
