// Input configuration: which device feeds each of the two local players, the
// gamepad maps read from "input.ini" beside the executable and from the port
// INI, the binding of SDL gamepads to the player slots, and the pad type each
// serial port presents.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/input/gamepad_mapping.h"

struct PlayerInput {
    std::int32_t kind = 0;                  // 0 none, 1 keyboard binds, 2 SDL gamepad
    char guid[40] = {};                     // wanted device's GUID text; empty = any gamepad
    std::int32_t mode = 1;                  // 1 analog, 2 digital
    std::int32_t deadzone = 3277;           // <= 0: controller_deadzone
    SDL_Gamepad* pad = nullptr;             // the slot's open gamepad
    std::int32_t instance_id = -1;          // instance id of `pad`, -1 when none
    std::int32_t claimed_instance_id = -1;  // device last opened here, kept after it goes away
    std::uint8_t rumble_small = 0;
    std::uint8_t rumble_large = 0;
    std::uint8_t rumble_sent = 0;
    std::uint8_t rumble_error_logged = 0;
    std::uint8_t wheel = 0;                 // the open pad is a steering wheel (JogCon)
};

// Element 0 feeds port 1, element 1 port 2.
extern PlayerInput g_players[2];

// Rebuilds the maps from the built-in sources and "input.ini" in the
// executable's folder (written with the default text when missing), then loads
// the keyboard bindings from the same folder.
void load_input_config(const char* argv0);
// The same with the folder given.
void load_input_config_in(const std::filesystem::path& folder);

// Applies the port INI's player and map keys, then refresh_player_devices().
int zendrel_apply_players();

// Re-binds both slots' gamepads and configures the two serial-port pads;
// always 1.
int refresh_player_devices();

// Closes both slots' gamepads (motors stopped first).
void close_controller();

// The per-device map of the player's GUID when there is one, else controller_map.
const PsxControllerMap& controller_map_for(const PlayerInput& player);

std::vector<ControllerSource> parse_source_list(const std::string& text);
void apply_sources_to_map(PsxControllerMap& map, const char* name, const std::string& text);
std::string trim_copy(const std::string& text);
