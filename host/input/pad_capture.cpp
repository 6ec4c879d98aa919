// Pad capture, controller policy and the pad-extension hooks.
#include "host/input/pad_capture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "devices/sio/sio.h"
#include "host/input/keybinds.h"
#include "host/input/local_mouse.h"
#include "host/services/pad_input_neighbours.h"
#include "host/input/pad_sampling.h"
#include "platform/sdl3/sdl3_mouse.h"

namespace {

// Builds a port's pad from its player's gamepad or keyboard and, in developer mode, from every
// connected gamepad on port 0. The captures sample sticks and a first button word, pass them to
// controller_policy_resolve_mode, and settle the pad type, final word and sticks only once the
// mode is known. Pad words are active low, so 0xFFFF means nothing pressed and devices are merged
// with a bitwise AND. The pad_ext_* functions adapt this work to the callback table that
// pad_ext_hooks returns and sample_pad_into_sio uses each frame. Settings come from shared globals
// indexed by port, so ports are range checked before use.
constexpr PsxNetPad kNeutralPad = {0xFFFF, {0x80, 0x80, 0x80, 0x80}, 0, 0};

const std::uint8_t* keyboard_state() { return host_input_keyboard_state(); }

bool valid_port(int port) { return port == 0 || port == 1; }

bool digital_multitap(int port) { return sio_pad_on_multitap(port) && !sio_get_multitap_analog(); }

// A player deadzone of zero or less means "not set" and falls back to the global one.
std::int32_t player_threshold(const PlayerInput& p) { return p.deadzone >= 1 ? p.deadzone : controller_deadzone; }

// Measures the distance from centre, not each axis alone: with a deadzone of 3277, x = 3000 and y
// = 2000 give about 3606 and count as outside. The doubles matter, because two squared axes at
// -32768 add up to 2147483648, one more than a 32-bit int holds.
bool left_stick_outside(SDL_Gamepad* pad, std::int32_t deadzone) {
    const double x = static_cast<std::int16_t>(SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTX));
    const double y = static_cast<std::int16_t>(SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTY));
    return std::sqrt(x * x + y * y) > deadzone;
}

std::string pad_guid(SDL_Gamepad* pad) {
    char text[40] = {};
    SDL_GUIDToString(SDL_GetJoystickGUID(SDL_GetGamepadJoystick(pad)), text, sizeof text);
    return text;
}

// The map a connected gamepad's GUID selects.
const PsxControllerMap& map_of_gamepad(SDL_Gamepad* pad) {
    // controller_map_for takes a player, so a temporary gamepad player carrying only this pad's
    // GUID and fixed settings is made for the lookup. The copy is cut to leave room for the
    // terminator.
    PlayerInput temp;
    temp.kind = 2;
    const std::string guid = pad_guid(pad);
    const size_t n = std::min(guid.size(), sizeof temp.guid - 1);
    std::memcpy(temp.guid, guid.data(), n);
    temp.guid[n] = '\0';
    temp.mode = 1;
    temp.deadzone = 3277;
    return controller_map_for(temp);
}

// The button word of the player's own device.
std::uint16_t device_buttons(const PlayerInput& p, int port, bool analog) {
    // Kind 2 is a gamepad and kind 1 the keyboard; any other kind reads as nothing pressed. The
    // claimed buttons belong to player 1, so port 1 passes 0. Keybind functions number players
    // from 1, hence port + 1.
    if (p.kind == 2)
        return controller_pad_buttons(controller_map_for(p), p.pad, analog, p.deadzone,
                                      port == 0 ? g_p1_claimed_buttons : 0);
    if (p.kind == 1) return psx_keybinds_pad_word(keyboard_state(), port + 1);
    return 0xFFFF;
}

void centre(std::uint8_t* sticks) { std::memset(sticks, 0x80, 4); }

// Scales 0..32767 to 0..255, rounding to nearest by adding half the divisor: 16383 gives 127,
// 16384 gives 128, and 64 still gives 0. Negative readings become 0.
std::uint8_t trigger_byte(std::int32_t v) {
    if (v <= 0) return 0;
    if (v >= 32767) return 255;
    return static_cast<std::uint8_t>((v * 255 + 16383) / 32767);
}

}  // namespace

std::int32_t controller_policy_resolve_mode(int port, int player, std::int32_t mode, PadSources sources,
                                            const PlayerInput& input, std::uint16_t buttons,
                                            const std::uint8_t sticks[4]) {
    if (!valid_port(port)) return mode;
    const PsxModControllerPolicy& policy = g_mod_controller_policy[port];
    if (!policy.callback) return mode;

    // The player's own stick is judged by the player's threshold, the other gamepads by the global
    // deadzone. Each wider scan runs only while nothing has been found active yet.
    bool stick_active = false;
    if (sources.device && input.kind == 2 && input.pad) stick_active = left_stick_outside(input.pad, player_threshold(input));
    SDL_Gamepad* pads[kMaxConnectedGamepads];
    // -1 means the gamepads have not been listed yet. The D-pad scan below reuses the list when
    // the stick scan already made it, so at most one enumeration happens per call.
    int count = -1;
    if (!stick_active && sources.any_device) {
        count = connected_gamepads(pads, kMaxConnectedGamepads);
        for (int i = 0; i < count && !stick_active; ++i) stick_active = left_stick_outside(pads[i], controller_deadzone);
    }

    // Mask 0x00F0 holds the four D-pad bits, which are 1 when released. A word of 0xFFEF masks to
    // 0x00E0, differs from 0x00F0 and so counts as active.
    bool dpad_active = false;
    if (sources.device && input.pad)
        dpad_active = (controller_pad_buttons(controller_map_for(input), input.pad, true, input.deadzone, 0) & 0x00F0) !=
                      0x00F0;
    if (!dpad_active && sources.any_device) {
        if (count < 0) count = connected_gamepads(pads, kMaxConnectedGamepads);
        for (int i = 0; i < count && !dpad_active; ++i)
            dpad_active =
                (controller_pad_buttons(map_of_gamepad(pads[i]), pads[i], true, controller_deadzone, 0) & 0x00F0) !=
                0x00F0;
    }
    if (!dpad_active && sources.keyboard) dpad_active = psx_keybinds_dpad_active(keyboard_state(), player);

    PSXModControllerPolicyQuery q;
    q.struct_size = sizeof q;
    q.player = static_cast<std::uint32_t>(player);
    q.port = static_cast<std::uint32_t>(port);
    // The callback sees only 1 or 2; any other incoming mode is presented as 1.
    q.current_mode = mode == 2 ? 2 : 1;
    q.configured_mode = q.current_mode;
    q.stick_active = stick_active ? 1 : 0;
    q.dpad_active = dpad_active ? 1 : 0;
    q.buttons = buttons;
    q.lx = sticks[0];
    q.ly = sticks[1];
    q.rx = sticks[2];
    q.ry = sticks[3];
    const std::uint32_t result = policy.callback(&q);
    // Only 1 and 2 are accepted. Any other answer is logged and the caller's mode is returned as
    // it came in, not the normalised value shown to the callback.
    if (result == 1 || result == 2) return static_cast<std::int32_t>(result);
    std::fprintf(stderr, "quillomar: mod controller policy returned invalid mode %u (player %u)\n", result,
                 static_cast<unsigned>(player));
    return mode;
}

bool capture_pad_slot_view(int port, PsxNetPad* out, bool neutral, bool force_sticks) {
    if (!out) return false;
    *out = kNeutralPad;
    if (!valid_port(port)) return false;
    const PlayerInput& p = g_players[port];
    // Developer input feeds port 0 only, and lets that port produce a pad even when player 1 has
    // no device.
    const bool any = port == 0 && dev_any_input_enabled();
    if (p.kind == 0 && !any) return false;
    const PadSources sources = {static_cast<std::uint8_t>(p.kind != 0), 1, static_cast<std::uint8_t>(any)};
    const bool has_policy = g_mod_controller_policy[port].callback != nullptr;

    std::int32_t mode = digital_multitap(port) ? 2 : p.mode;
    std::uint8_t sticks[4] = {0x80, 0x80, 0x80, 0x80};
    // A policy receives the stick bytes in its query, so they are sampled even in digital mode
    // when one is registered. Otherwise an unsampled stick stays centred at 0x80.
    if (mode == 1 || p.wheel || force_sticks || has_policy) pad_sticks_for(p, port + 1, sticks);
    // This word serves only the policy query. It is read as analog because the mode is not decided
    // yet; the word that is sent is read again below with the resolved mode.
    const std::uint16_t first = device_buttons(p, port, true);
    mode = controller_policy_resolve_mode(port, port + 1, mode, sources, p, first, sticks);
    // Type 2 is a wheel, 1 analog, 0 digital. A wheel keeps its type whatever the policy answers.
    const std::uint8_t type = p.wheel ? 2 : mode == 1 ? 1 : 0;
    // The policy has already been asked at this point, so a neutral pad still reports the type a
    // live one would have.
    if (neutral) {
        *out = kNeutralPad;
        out->type = type;
        out->valid = 1;
        return true;
    }

    const bool live = p.wheel || force_sticks || mode == 1;
    const std::uint8_t* keys = keyboard_state();
    // With active-low words, AND keeps a press from either side: 0xFFFE & 0xFFF7 = 0xFFF6 has both
    // buttons down. The player's keyboard binds therefore work alongside a gamepad.
    std::uint16_t word = device_buttons(p, port, live) & psx_keybinds_pad_word(keys, port + 1);
    if (any) {
        SDL_Gamepad* pads[kMaxConnectedGamepads];
        const int n = connected_gamepads(pads, kMaxConnectedGamepads);
        for (int i = 0; i < n; ++i)
            word &= controller_pad_buttons(map_of_gamepad(pads[i]), pads[i], live, controller_deadzone, 0);
    }
    // The keyboard goes first and the developer gamepads last, so a gamepad stick that is off
    // centre replaces the keyboard's value.
    if (force_sticks || mode == 1) {
        psx_keybinds_sticks(keys, port + 1, sticks);
        if (any) dev_any_controller_sticks(sticks);
    }
    // Sticks sampled just for the policy must not reach a digital pad, so they are centred again
    // here.
    if (mode != 1 && !force_sticks && !p.wheel) centre(sticks);
    out->buttons = word;
    std::memcpy(out->analog, sticks, 4);
    out->type = type;
    out->valid = 1;
    return true;
}

bool capture_pad_slot_exclusive(int port, PsxNetPad* out, int sio_port) {
    if (!out) return false;
    *out = kNeutralPad;
    if (!valid_port(port)) return false;
    const PlayerInput& p = g_players[port];
    if (p.kind == 0) return false;
    // The player index and the SIO port can differ; only the multitap test uses the SIO port,
    // while player settings and policy stay with `port`.
    const int tap_port = sio_port < 0 ? port : sio_port;
    std::int32_t mode = digital_multitap(tap_port) ? 2 : p.mode;
    std::uint8_t sticks[4] = {0x80, 0x80, 0x80, 0x80};
    if (mode == 1 || p.wheel || g_mod_controller_policy[port].callback) pad_sticks_for(p, port + 1, sticks);
    const std::uint16_t first = device_buttons(p, port, true);
    // The last 0 keeps other gamepads out of the policy's stick and D-pad tests. Unlike the normal
    // capture, neither keyboard binds nor developer gamepads are merged into the word that
    // follows.
    mode = controller_policy_resolve_mode(port, port + 1, mode, PadSources{1, 1, 0}, p, first, sticks);
    const std::uint16_t word = device_buttons(p, port, mode == 1 || p.wheel);
    if (mode != 1 && !p.wheel) centre(sticks);
    out->buttons = word;
    std::memcpy(out->analog, sticks, 4);
    out->type = p.wheel ? 2 : mode == 1 ? 1 : 0;
    out->valid = 1;
    return true;
}

// Bit 0x0008 is Start, low when pressed. The device is read directly next to the captured pad, so
// the log shows whether a press on the device made it into the capture. The two -1 values fill the
// places where the offline log passes the resolved and SIO states.
void capture_pad_log(int port, const PsxNetPad& pad) {
    if (!psx_start_bisect_enabled()) return;
    int device_start = 0;
    if (valid_port(port)) {
        const PlayerInput& p = g_players[port];
        if (p.kind == 1) device_start = (psx_keybinds_pad_word(keyboard_state(), port + 1) & 0x0008) == 0;
        else if (p.kind == 2 && p.pad) device_start = SDL_GetGamepadButton(p.pad, SDL_GAMEPAD_BUTTON_START) ? 1 : 0;
    }
    const int pad_start = (pad.buttons & 0x0008) == 0;
    psx_start_bisect_log("cap", psx_netplay_sim_tick(), device_start, pad_start, -1, -1, 0,
                         psx_netplay_rb_tip_holding() ? 1 : 0, psx_netplay_is_resimulating() ? 1 : 0);
}

// ---- hooks of the pad resolution -------------------------------------------------

int pad_ext_guard_active(void*) { return savestate_input_guard_active(); }

int pad_ext_capture_local(void*, int port, PsxNetPad* out, int neutral) {
    return capture_pad_slot_view(port, out, neutral != 0, false) ? 1 : 0;
}

int pad_ext_source_sample(void*, int port, PSXModControllerState* state, int* released) {
    return mod_controller_source_sample(port, state, released);
}

// Gives the port a released pad when no source drives it, and refreshes the SIO connection and
// config flags. The policy's callback is not run: its initial_mode alone decides the type, and
// without a policy the player's mode does.
void pad_ext_source_release(void*, int port, PsxNetPad* out) {
    if (!out || !valid_port(port)) return;
    const PlayerInput& p = g_players[port];
    const std::int32_t mode = digital_multitap(port) ? 2 : p.mode;
    sio_set_pad_connected(port, p.kind != 0 || (port == 0 && dev_any_input_enabled()));
    const PsxModControllerPolicy& policy = g_mod_controller_policy[port];
    sio_set_pad_config_capable(port, policy.callback ? policy.config_capable != 0 : (mode != 2 || p.wheel));
    const std::int32_t presented = policy.callback ? policy.initial_mode : mode;
    *out = kNeutralPad;
    out->type = presented == 1 ? 1 : 0;
    out->valid = 1;
}

// out->buttons must already hold the source's word: it is passed to the policy and kept unless
// `neutral` is set. Only sticks, type and validity are filled in here.
void pad_ext_source_resolve(void*, int port, const PSXModControllerState* state, int neutral, PsxNetPad* out) {
    if (!out || !state || !valid_port(port)) return;
    const PlayerInput& p = g_players[port];
    out->analog[0] = static_cast<std::uint8_t>(state->lx);
    out->analog[1] = static_cast<std::uint8_t>(state->ly);
    out->analog[2] = static_cast<std::uint8_t>(state->rx);
    out->analog[3] = static_cast<std::uint8_t>(state->ry);
    out->valid = 1;
    const bool tap = digital_multitap(port);
    std::int32_t mode = tap ? 2 : p.mode;
    // A negative override means none. A digital multitap takes precedence over the override.
    if (!tap && g_mod_controller_mode_override[port] >= 0) mode = g_mod_controller_mode_override[port];
    // A source without analog data enters the policy query as digital, whatever the player's
    // setting.
    const std::int32_t mode_in = state->analog ? mode : 2;
    const PadSources sources = {static_cast<std::uint8_t>(p.kind != 0), 1,
                                static_cast<std::uint8_t>(port == 0 && dev_any_input_enabled())};
    const std::int32_t result =
        controller_policy_resolve_mode(port, port + 1, mode_in, sources, p, out->buttons, out->analog);
    // Analog needs all three: an analog source, no digital multitap, and a result of 1. A policy
    // can thus lower an analog source to digital but cannot raise a digital one.
    if (!state->analog || tap || result != 1) {
        out->type = 0;
        centre(out->analog);
    } else {
        out->type = 1;
    }
    // Applied last, so the type chosen above survives while buttons and sticks are released.
    if (neutral) {
        out->buttons = 0xFFFF;
        centre(out->analog);
    }
    sio_set_pad_connected(port, 1);
    const PsxModControllerPolicy& policy = g_mod_controller_policy[port];
    // Without a policy this follows the mode before the query, not the resolved type.
    sio_set_pad_config_capable(port, policy.callback ? policy.config_capable != 0 : mode_in != 2);
}

void pad_ext_mouse_reset(void*) { psx_local_mouse_reset(); }

// Any nonzero type, a wheel's 2 included, is passed on as analog.
void pad_ext_mouse_fold(void*, int valid, int type, std::uint16_t buttons, std::uint8_t* rx, std::uint8_t* ry) {
    psx_local_mouse_pad(valid != 0, type != 0, buttons, rx, ry);
}

void pad_ext_host_extras(void*, int port, std::uint32_t* flags, std::uint32_t* left_trigger,
                         std::uint32_t* right_trigger) {
    // Flag 1 means an open gamepad, 2 a left trigger axis, 4 a right one, so a pad with both gives
    // 7. The flags tell a missing trigger from one at rest, since both report 0. Each output
    // pointer may be null.
    std::uint32_t f = 0, lt = 0, rt = 0;
    if (valid_port(port)) {
        const PlayerInput& p = g_players[port];
        if (p.kind == 2 && p.pad) {
            f |= 1;
            if (SDL_GamepadHasAxis(p.pad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER)) {
                f |= 2;
                lt = trigger_byte(SDL_GetGamepadAxis(p.pad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER));
            }
            if (SDL_GamepadHasAxis(p.pad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER)) {
                f |= 4;
                rt = trigger_byte(SDL_GetGamepadAxis(p.pad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER));
            }
        }
    }
    if (flags) *flags = f;
    if (left_trigger) *left_trigger = lt;
    if (right_trigger) *right_trigger = rt;
}

int pad_ext_pad_transform(void*, int port, const PSXModPadFrame* frame, const PSXModPadOutput* seed,
                          PSXModPadOutput* out) {
    return mod_pad_transform_run(port, frame, seed, out);
}

int pad_ext_host_pad(void*, int port, std::uint16_t* buttons, std::uint8_t* sticks) {
    if (port < 0 || port > 1) return 0;
    PsxNetPad local;
    // The result is ignored on purpose of the return value: a failed capture has already filled
    // `local` with the neutral pad, and the hook still returns 1. Forcing the sticks yields real
    // positions even in digital mode.
    capture_pad_slot_view(port, &local, false, true);
    if (buttons) *buttons = local.buttons;
    if (sticks) std::memcpy(sticks, local.analog, 4);
    return 1;
}

PsxPadExtHooks pad_ext_hooks() {
    PsxPadExtHooks hooks;
    // None of the hooks reads its user argument; they work on globals, so null is enough.
    hooks.user = nullptr;
    hooks.guard_active = pad_ext_guard_active;
    hooks.capture_local = pad_ext_capture_local;
    hooks.source_sample = pad_ext_source_sample;
    hooks.source_release = pad_ext_source_release;
    hooks.source_resolve = pad_ext_source_resolve;
    hooks.mouse_reset = pad_ext_mouse_reset;
    hooks.mouse_fold = pad_ext_mouse_fold;
    hooks.host_extras = pad_ext_host_extras;
    hooks.pad_transform = pad_ext_pad_transform;
    hooks.host_pad = pad_ext_host_pad;
    return hooks;
}
