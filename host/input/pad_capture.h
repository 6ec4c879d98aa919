// Pad capture: the local capture of a port's pad from its player's devices
// (and, in the developer mode, every gamepad and the keyboard), the capture of
// one player's own device for netplay admission, the query of a plug-in's
// controller policy, and the host hooks handed to the plug-in pad resolution.
#pragma once

#include <cstdint>

#include "devices/sio/mod_pad.h"
#include "host/input/input_config.h"

// What feeds a port's pad.
struct PadSources {
    std::uint8_t device;      // the player's own device
    std::uint8_t keyboard;    // the player's keyboard binds
    std::uint8_t any_device;  // every connected gamepad
};

// The connected joysticks that are gamepads, in SDL's order, each opened when
// it was not (it then stays open); at most `max`. Returns their number.
constexpr int kMaxConnectedGamepads = 16;
int connected_gamepads(SDL_Gamepad** out, int max);

// Normal local capture of port 0 or 1 into `out`; false (with `out` neutral)
// for a null `out` or a player without a device (unless the developer mode
// feeds port 0). `neutral` asks for a released pad of the right type;
// `force_sticks` samples the sticks whatever the mode.
bool capture_pad_slot_view(int port, PsxNetPad* out, bool neutral, bool force_sticks);

// Capture of the player's own device only (netplay admission); `sio_port`
// decides the multitap mode (negative: `port`).
bool capture_pad_slot_exclusive(int port, PsxNetPad* out, int sio_port);

// Logs one captured pad for the start-press diagnostic ("cap").
void capture_pad_log(int port, const PsxNetPad& pad);

// The pad mode (1 analog, 2 digital) that port's controller policy chooses for
// the incoming `mode`; `mode` itself without a policy or on an invalid answer.
std::int32_t controller_policy_resolve_mode(int port, int player, std::int32_t mode, PadSources sources,
                                            const PlayerInput& input, std::uint16_t buttons,
                                            const std::uint8_t sticks[4]);

// The host hooks of the pad resolution.
int pad_ext_guard_active(void* user);
int pad_ext_capture_local(void* user, int port, PsxNetPad* out, int neutral);
int pad_ext_source_sample(void* user, int port, PSXModControllerState* state, int* released);
void pad_ext_source_release(void* user, int port, PsxNetPad* out);
void pad_ext_source_resolve(void* user, int port, const PSXModControllerState* state, int neutral, PsxNetPad* out);
void pad_ext_mouse_reset(void* user);
void pad_ext_mouse_fold(void* user, int valid, int type, std::uint16_t buttons, std::uint8_t* rx, std::uint8_t* ry);
void pad_ext_host_extras(void* user, int port, std::uint32_t* flags, std::uint32_t* left_trigger,
                         std::uint32_t* right_trigger);
int pad_ext_pad_transform(void* user, int port, const PSXModPadFrame* frame, const PSXModPadOutput* seed,
                          PSXModPadOutput* out);
int pad_ext_host_pad(void* user, int port, std::uint16_t* buttons, std::uint8_t* sticks);

// The hook table in its fixed order, user data null.
PsxPadExtHooks pad_ext_hooks();
