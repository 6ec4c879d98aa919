// Keyboard keybinds: keyboard keys and mouse buttons that drive the pads of up
// to five players, a primary and an alternate binding for each of the 24 pad
// controls, kept in "keybinds.ini".
//
// Codes: 0 unbound, 1..511 SDL scancodes, 513..517 mouse buttons 1..5.
// Players count from 1; controls 0..23 in the order of the gamepad map; `keys`
// is SDL's 512-entry keyboard state (non-zero while held).
#pragma once

#include <cstdint>

constexpr int kKeybindPlayers = 5;
constexpr int kKeybindControls = 24;

// Sets the file path from `path` (a folder, or a file whose folder is taken)
// and loads it; a missing file is written with the current tables.
void psx_keybinds_init(const char* path);
// Writes the file with the current tables.
void psx_keybinds_save();

const std::int32_t (*psx_keybinds_get())[kKeybindControls];
int psx_keybinds_button_count();
const char* psx_keybinds_button_name(int index);
const char* psx_keybinds_button_label(int index);

std::int32_t psx_keybinds_get_button(int player, int index);
std::int32_t psx_keybinds_get_button_alt(int player, int index);
void psx_keybinds_set_button(int player, int index, std::int32_t code);
void psx_keybinds_set_button_alt(int player, int index, std::int32_t code);
void psx_keybinds_reset_player(int player);

void psx_keybinds_suppress_control(int player, std::int32_t code);
void psx_keybinds_release_control(int player, std::int32_t code);
bool psx_keybinds_control_suppressed(int player, std::int32_t code);

// `keys` with the scancodes suppressed for player 1 reading 0 (all zero
// without `keys`) into the 512 bytes of `out`.
void psx_keybinds_host_keys(const std::uint8_t* keys, std::uint8_t* out);
// Active-low pad word of controls 0..15; 0xFFFF without keys or for a bad player.
std::uint16_t psx_keybinds_pad_word(const std::uint8_t* keys, int player);
// Held stick directions set their byte to 0 or 255; others are left alone.
void psx_keybinds_sticks(const std::uint8_t* keys, int player, std::uint8_t* out);
bool psx_keybinds_dpad_active(const std::uint8_t* keys, int player);

// Key names of the file (exposed for the controls page and the tests).
std::int32_t name_to_scancode(const char* name);
const char* scancode_to_name(std::int32_t code);
