// Gamepad mapping: the 24 pad controls with the gamepad sources that press
// them, the pad word read from a gamepad through such a map, stick values
// turned into DualShock bytes, the steering-wheel test by name, and a forced
// pad word applied to the first port.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl3/sdl3_gamepad.h"

// One host source that can press a pad control.
struct ControllerSource {
    std::int32_t type;   // 0 none, 1 gamepad button, 2 axis above +threshold, 3 axis below -threshold
    std::int32_t index;  // SDL gamepad button or axis number
};

// One pad control with its sources.
struct PsxButtonMap {
    std::uint16_t mask;                    // bits cleared in the active-low pad word when pressed
    const char* name;                      // fixed lower-case control name
    std::vector<ControllerSource> sources;  // pressed when any source is
    std::uint16_t dpad_mask;               // d-pad bits also pressed while the pad is digital
};

constexpr int kPsxControlCount = 24;
using PsxControllerMap = std::array<PsxButtonMap, kPsxControlCount>;

// The default map (names and bits fixed, sources set by load_input_config), the
// per-device maps keyed by SDL GUID text, and the stick thresholds.
extern PsxControllerMap controller_map;
extern std::unordered_map<std::string, PsxControllerMap> controller_maps_by_guid;
extern std::int32_t controller_deadzone;       // 0..32767, default 3277
extern std::int32_t controller_anti_deadzone;  // 0..32767, default 0

// Active-low pad word of `gamepad` through `map`; 0xFFFF for a null gamepad. In
// analog mode the stick axes (0..3) press nothing; buttons whose number (0..31)
// is set in `ignore` are disregarded. `deadzone` <= 0 means controller_deadzone.
std::uint16_t controller_pad_buttons(const PsxControllerMap& map, SDL_Gamepad* gamepad, bool analog,
                                     std::int32_t deadzone, std::uint32_t ignore);

// Signed 16-bit stick pair to DualShock bytes (0x80 centre) with a radial dead
// zone and an anti-dead-zone. Null output pointers are skipped.
void psx_stick_to_dualshock(std::int32_t x, std::int32_t y, std::int32_t deadzone, std::int32_t anti_deadzone,
                            std::uint8_t* out_x, std::uint8_t* out_y);

// True when the controller's name marks a steering wheel.
bool psx_controller_name_is_wheel(const char* name);

// Forces `word` onto the first port's pad (the self-check's forced input).
void apply_input_override_to_sio(std::uint16_t word);
