// Pad sampling: once per host frame the host's live input becomes the two
// console pads in the serial port, through the plug-in pad resolution and the
// host hooks of the pad capture. Also the stick readers, the developer mode in
// which any device drives player 1 (PSX_DEV_INPUT), the pad-hold override for
// tests (PSX_HOLD_PADS), the gamepad hotkey test, the post-load input guard and
// the live-input gate.
#pragma once

#include <cstdint>

#include "host/input/input_config.h"

// Post-load input guard: SDL millisecond ticks, compared by signed
// difference; 0 means no guard.
extern std::uint32_t g_savestate_input_guard_min_until;
extern std::uint32_t g_savestate_input_guard_max_until;

// Resolves each sampled port and applies it to the serial port.
void sample_pad_into_sio();

// The keyboard state the pad sampling reads (512 bytes, non-zero while held):
// SDL's, or that of the key source installed in its place. A key source is a
// scripted keyboard (an automated run's input fed through the keyboard
// binds); null gives SDL's keyboard back. While one is installed, headless
// frames sample the pads as windowed frames do.
using HostKeySource = const std::uint8_t* (*)();
void host_input_set_key_source(HostKeySource source);
bool host_input_key_source_present();
const std::uint8_t* host_input_keyboard_state();

// The player's four stick bytes (left X, left Y, right X, right Y; 0x80
// centre); `number` is the 1-based player number of the keyboard binds.
void pad_sticks_for(const PlayerInput& player, int number, std::uint8_t out[4]);

// Plug-in interface: 1 when `out` holds player 0 or 1's live sticks, else 0
// with `out` centred.
extern "C" int psx_mod_read_local_pad_sticks(int player, std::uint8_t* out);

// PSX_DEV_INPUT is "1", "on", "yes" or "true" (trimmed, any case); read once.
bool dev_any_input_enabled();
// The same test on a given value (null: off).
bool dev_input_value_enabled(const char* value);

// Overlays the off-centre sticks of every connected gamepad on `out`.
void dev_any_controller_sticks(std::uint8_t out[4]);

// Applies PSX_HOLD_PADS (read once) to the serial port's pads.
void env_pad_hold_apply();
// Reads "word[,word]" (hexadecimal) into `words` (each preset to 0xFFFF);
// the number of words read, 0..2.
int pad_hold_parse(const char* text, std::uint16_t words[2]);

// Whether the pad hotkey `code` of host action `action_index` (0 rewind,
// 1 savestate menu, 2 fast forward, 3 fast-forward toggle) is down on player
// 1's gamepad.
bool hotkey_shortcut_down(int action_index, std::int32_t code);

// 1 while the post-load input guard holds input back; at SDL's current tick,
// or at `now_ms`.
int savestate_input_guard_active();
int savestate_input_guard_active_at(std::uint32_t now_ms);

// Live host input (including the local mouse) may drive the pads.
bool local_mouse_live();
