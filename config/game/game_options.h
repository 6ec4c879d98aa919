// game_options.toml: the options a game keeps in guest RAM and the system
// keeps across runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QuillomarV4 {

struct GameOption {
    std::string name;
    uint32_t addr = 0;
    int32_t size = 1;
    uint32_t init_store_pc = 0;
    bool has_range = false;
    int64_t min = 0;
    int64_t max = 0;
};

struct GameOptions {
    std::vector<GameOption> options;
};

// Reads the declarations; a missing file gives none. Throws on any fault.
GameOptions load_game_options(const std::filesystem::path& path);

// The values file of a game: "<id>.options" in `state_folder` ("game.options"
// without an id). Characters other than letters, digits, '.', '-' and '_' in
// the id become '_', so an id can never name a place outside the folder.
std::filesystem::path game_options_values_path(const std::filesystem::path& state_folder, const std::string& game_id);

}  // namespace QuillomarV4

// The persisted values of up to 32 installed options (plain functions over
// file-level state).
int game_options_configure(const char* path, const uint32_t* addrs, const uint8_t* sizes, const char* const* names,
                           const int32_t* mins, const int32_t* maxs, int count);
uint32_t psx_game_option_store(uint32_t addr, uint32_t value);
void game_options_save_now();
int game_options_debug_json(char* buffer, int size);
