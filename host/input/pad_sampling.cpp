// Pad sampling and the host input queries around it.
#include "host/input/pad_sampling.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devices/sio/mod_pad.h"
#include "devices/sio/sio.h"
#include "host/input/host_keys.h"
#include "host/input/keybinds.h"
#include "host/input/local_mouse.h"
#include "host/input/pad_capture.h"
#include "host/services/pad_input_neighbours.h"
#include "platform/sdl3/sdl3_mouse.h"
#include "host/startup/machine_startup.h"

// Reads the keyboard and SDL gamepads, turns them into stick bytes and shortcut presses, and moves
// each offline port's resolved pad into the SIO once per sample_pad_into_sio call. That function
// builds the hook table, lets pad_ext_resolve work through it, then applies and logs the result.
// Keyboard reads go through one replaceable source, so an installed source affects binds, sticks
// and the guard alike. The two values below are millisecond deadlines of the savestate input
// guard, which the guard query itself clears; a max of 0 means no guard.
std::uint32_t g_savestate_input_guard_min_until = 0;
std::uint32_t g_savestate_input_guard_max_until = 0;

namespace {

constexpr int kBackButton = 4;
// Highest button index polled; a shortcut mask with a higher bit set can never match.
constexpr int kLastButton = 25;

HostKeySource s_key_source = nullptr;

const std::uint8_t* keyboard_state() { return host_input_keyboard_state(); }

// a is before b on the wrapping millisecond clock.
bool ticks_before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

// Type 1 is a button, 2 the positive half of an axis and 3 the negative half. The comparison is
// strict, so an axis resting exactly on the threshold is not pressed, and unknown types never are.
bool source_pressed(const ControllerSource& s, SDL_Gamepad* pad, std::int32_t threshold) {
    switch (s.type) {
    case 1:
        return SDL_GetGamepadButton(pad, static_cast<SDL_GamepadButton>(s.index));
    case 2:
        return SDL_GetGamepadAxis(pad, static_cast<SDL_GamepadAxis>(s.index)) > threshold;
    case 3:
        return SDL_GetGamepadAxis(pad, static_cast<SDL_GamepadAxis>(s.index)) < -threshold;
    default:
        return false;
    }
}

bool any_source_pressed(const PsxButtonMap& slot, SDL_Gamepad* pad, std::int32_t threshold) {
    for (const ControllerSource& s : slot.sources)
        if (source_pressed(s, pad, threshold)) return true;
    return false;
}

bool single_source(const PsxButtonMap& slot, std::int32_t type, std::int32_t index) {
    return slot.sources.size() == 1 && slot.sources[0].type == type && slot.sources[0].index == index;
}

// One stick from four controls (up, down, left, right at `first`): the plain
// axes read as an analog stick, anything else as a digital one.
void stick_from_map(const PsxControllerMap& map, int first, SDL_Gamepad* pad, int axis_x, int axis_y,
                    std::int32_t player_deadzone, std::uint8_t* out_x, std::uint8_t* out_y) {
    // Slots run up, down, left, right, so `first` = 16 reads 16 to 19.
    const PsxButtonMap& up = map[first];
    const PsxButtonMap& down = map[first + 1];
    const PsxButtonMap& left = map[first + 2];
    const PsxButtonMap& right = map[first + 3];
    // SDL's vertical axis grows downwards, so "up" is the negative half. One extra or remapped
    // source on any of the four directions sends the whole stick down the digital path.
    if (single_source(up, 3, axis_y) && single_source(down, 2, axis_y) && single_source(left, 3, axis_x) &&
        single_source(right, 2, axis_x)) {
        const std::int32_t dz = player_deadzone >= 1 ? player_deadzone : controller_deadzone;
        psx_stick_to_dualshock(SDL_GetGamepadAxis(pad, static_cast<SDL_GamepadAxis>(axis_x)),
                               SDL_GetGamepadAxis(pad, static_cast<SDL_GamepadAxis>(axis_y)), dz,
                               controller_anti_deadzone, out_x, out_y);
        return;
    }
    const std::int32_t t = player_deadzone > 0 ? player_deadzone : controller_deadzone;
    // Later tests overwrite earlier ones: with left and right both held x ends at 255, and with up
    // and down both held y ends at 255.
    std::uint8_t x = 0x80, y = 0x80;
    if (any_source_pressed(left, pad, t)) x = 0;
    if (any_source_pressed(right, pad, t)) x = 255;
    if (any_source_pressed(up, pad, t)) y = 0;
    if (any_source_pressed(down, pad, t)) y = 255;
    *out_x = x;
    *out_y = y;
}

// The environment variable is read once; the parsed words then stay for the whole run.
bool pad_hold_loaded = false;
int pad_hold_count = 0;
std::uint16_t pad_hold_words[2] = {0xFFFF, 0xFFFF};

// One hexadecimal field as "%x" reads it (blanks, a sign, an optional 0x);
// false when no digit follows. Values beyond 32 bits saturate.
bool read_hex_field(const char*& p, std::uint16_t& out) {
    char* end = nullptr;
    errno = 0;
    // strtoull clamps on overflow, and the result is then capped to 32 bits and cut to its low 16:
    // "12345" stores 0x2345, and "1FFFFFFFF" stores 0xFFFF.
    const unsigned long long v = std::strtoull(p, &end, 16);
    // Nothing was converted, so neither the cursor nor the output word is touched and the caller's
    // default stands.
    if (end == p) return false;
    out = static_cast<std::uint16_t>(std::min<unsigned long long>(v, 0xFFFFFFFFull));
    p = end;
    return true;
}

}  // namespace

void host_input_set_key_source(HostKeySource source) { s_key_source = source; }

bool host_input_key_source_present() { return s_key_source != nullptr; }

const std::uint8_t* host_input_keyboard_state() {
    return s_key_source ? s_key_source() : SDL_GetKeyboardState(nullptr);
}

int connected_gamepads(SDL_Gamepad** out, int max) {
    int count = 0, n = 0;
    SDL_JoystickID* ids = SDL_GetJoysticks(&count);
    // The list may be null when SDL fails; the loop then does not run and the count stays 0.
    for (int i = 0; ids && i < count && n < max; ++i) {
        if (!SDL_IsGamepad(ids[i])) continue;
        SDL_Gamepad* pad = SDL_GetGamepadFromID(ids[i]);
        if (!pad) pad = SDL_OpenGamepad(ids[i]);
        if (pad) out[n++] = pad;
    }
    // The caller owns only the ID array. The gamepad handles in `out` stay open and must not be
    // closed as temporaries.
    SDL_free(ids);
    return n;
}

void pad_sticks_for(const PlayerInput& player, int number, std::uint8_t out[4]) {
    // Centring first means a gamepad player without an open handle, or a player without a device,
    // still gets valid bytes.
    std::memset(out, 0x80, 4);
    if (player.kind == 2 && player.pad) {
        const PsxControllerMap& map = controller_map_for(player);
        stick_from_map(map, 16, player.pad, SDL_GAMEPAD_AXIS_LEFTX, SDL_GAMEPAD_AXIS_LEFTY, player.deadzone, &out[0],
                       &out[1]);
        stick_from_map(map, 20, player.pad, SDL_GAMEPAD_AXIS_RIGHTX, SDL_GAMEPAD_AXIS_RIGHTY, player.deadzone,
                       &out[2], &out[3]);
    } else if (player.kind == 1) {
        psx_keybinds_sticks(keyboard_state(), number, out);
    }
}

extern "C" int psx_mod_read_local_pad_sticks(int player, std::uint8_t* out) {
    if (!out) return 0;
    // The output is centred before any refusal, so a caller that ignores the 0 result still reads
    // sticks at rest.
    std::memset(out, 0x80, 4);
    if (psx_netplay_active() || psx_netplay_is_resimulating() || player < 0 || player >= 2) return 0;
    const bool dev = player == 0 && dev_any_input_enabled();
    const PlayerInput& p = g_players[player];
    // A player's own device wins outright; developer input is consulted only when there is none.
    // `player` counts from 0 here, while the keybinds count from 1.
    if (p.kind == 1 || (p.kind == 2 && p.pad)) {
        pad_sticks_for(p, player + 1, out);
        return 1;
    }
    if (!dev) return 0;
    psx_keybinds_sticks(keyboard_state(), player + 1, out);
    dev_any_controller_sticks(out);
    return 1;
}

bool dev_input_value_enabled(const char* value) {
    if (!value) return false;
    std::string v = trim_copy(value);
    // The cast is needed because tolower is undefined for negative char values. Together with the
    // trim, " Yes " is accepted as "yes".
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v == "1" || v == "on" || v == "yes" || v == "true";
}

bool dev_any_input_enabled() {
    // -1 means not read yet. Changing the variable while the program runs has no effect.
    static int cached = -1;
    if (cached < 0) cached = dev_input_value_enabled(std::getenv("PSX_DEV_INPUT")) ? 1 : 0;
    return cached == 1;
}

void dev_any_controller_sticks(std::uint8_t out[4]) {
    SDL_Gamepad* pads[kMaxConnectedGamepads];
    const int n = connected_gamepads(pads, kMaxConnectedGamepads);
    for (int i = 0; i < n; ++i) {
        std::uint8_t s[4];
        psx_stick_to_dualshock(SDL_GetGamepadAxis(pads[i], SDL_GAMEPAD_AXIS_LEFTX),
                               SDL_GetGamepadAxis(pads[i], SDL_GAMEPAD_AXIS_LEFTY), controller_deadzone,
                               controller_anti_deadzone, &s[0], &s[1]);
        psx_stick_to_dualshock(SDL_GetGamepadAxis(pads[i], SDL_GAMEPAD_AXIS_RIGHTX),
                               SDL_GetGamepadAxis(pads[i], SDL_GAMEPAD_AXIS_RIGHTY), controller_deadzone,
                               controller_anti_deadzone, &s[2], &s[3]);
        // Each stick is judged on its own and a centred one leaves `out` alone, so one gamepad can
        // supply the left stick and another the right. If two push the same stick, the later in
        // SDL's order wins. `out` must hold valid bytes beforehand.
        if (s[0] != 0x80 || s[1] != 0x80) {
            out[0] = s[0];
            out[1] = s[1];
        }
        if (s[2] != 0x80 || s[3] != 0x80) {
            out[2] = s[2];
            out[3] = s[3];
        }
    }
}

// Returns how many words were read: "FFF7,FFFE" gives 2, "FFF7" gives 1, and ",FFFE" gives 0.
// "FFF7,zz" gives 1 and leaves the second word at 0xFFFF, released.
int pad_hold_parse(const char* text, std::uint16_t words[2]) {
    words[0] = words[1] = 0xFFFF;
    if (!text) return 0;
    const char* p = text;
    if (!read_hex_field(p, words[0])) return 0;
    if (*p != ',') return 1;
    ++p;
    return read_hex_field(p, words[1]) ? 2 : 1;
}

void env_pad_hold_apply() {
    if (!pad_hold_loaded) {
        pad_hold_loaded = true;
        pad_hold_count = pad_hold_parse(std::getenv("PSX_HOLD_PADS"), pad_hold_words);
        if (pad_hold_count > 0) std::printf("quillomar: PSX_HOLD_PADS %d port(s)\n", pad_hold_count);
    }
    if (pad_hold_count <= 0) return;
    sio_set_pad_state_slot(0, pad_hold_words[0]);
    // A second word also marks port 1 as connected, so it can be held without a device there.
    if (pad_hold_count == 2) {
        sio_set_pad_connected(1, 1);
        sio_set_pad_state_slot(1, pad_hold_words[1]);
    }
}

bool hotkey_shortcut_down(int action_index, std::int32_t code) {
    SDL_Gamepad* pad = g_players[0].pad;
    if (code <= 0 || !pad) return false;
    // The range test comes before the shift, since shifting a 32-bit value by 32 or more is
    // undefined.
    const bool bit = action_index >= 0 && action_index < 32 && ((g_direct_shortcut_allowed >> action_index) & 1u);
    // Action 0 needs more than its permission bit: rewind must be enabled and not blocked by the
    // title.
    const bool direct = bit && (action_index != 0 || (g_rewind_enabled && !psx_rewind_title_blocked()));
    const auto down = [pad](int button) {
        return SDL_GetGamepadButton(pad, static_cast<SDL_GamepadButton>(button));
    };
    // Codes below 1000 need Back held plus one control. Codes 1 to 26 name buttons 0 to 25.
    if (code < 1000) {
        if (!down(kBackButton)) return false;
        if (code >= 1 && code <= 26) return down(code - 1);
        // Two codes per axis, even for the negative half and odd for the positive: 102 is axis 1
        // below -16000, 103 is axis 1 above 16000.
        if (code >= 100 && code <= 111) {
            const int axis = (code - 100) / 2;
            const std::int32_t v = SDL_GetGamepadAxis(pad, static_cast<SDL_GamepadAxis>(axis));
            return (code & 1) ? v > 16000 : v < -16000;
        }
        return false;
    }
    // 1000 would be an empty mask. The loop below would find nothing to reject and report the
    // shortcut as held, so it is refused here.
    if (code == 1000) return false;
    const std::uint32_t mask = static_cast<std::uint32_t>(code - 1000);
    // Codes above 1000 carry a button mask: 1005 is mask 5, buttons 0 and 2 together. Such a chord
    // needs no Back button. A single-bit mask, such as 4 from code 1004, needs Back unless the
    // action is allowed directly.
    const bool single = (mask & (mask - 1)) == 0;
    if (single && !direct && !down(kBackButton)) return false;
    for (int b = 0; b < 32; ++b) {
        if (!((mask >> b) & 1u)) continue;
        if (b > kLastButton || !down(b)) return false;
    }
    return true;
}

// The tick count is narrowed to 32 bits and wraps after about 49.7 days, which ticks_before
// tolerates.
int savestate_input_guard_active() { return savestate_input_guard_active_at(SDL_GetTicks()); }

int savestate_input_guard_active_at(std::uint32_t now) {
    if (g_savestate_input_guard_max_until == 0) return 0;
    // With min 1000 and max 3000, time 500 is guarded unconditionally, 1500 only while something
    // is still held, and 3000 not at all.
    if (ticks_before(now, g_savestate_input_guard_max_until)) {
        if (ticks_before(now, g_savestate_input_guard_min_until)) return 1;
        const std::uint8_t* keys = keyboard_state();
        if (keys) {
            static const int kHeldKeys[] = {40, 88, 44, 15};  // Return, keypad Enter, Space, L
            for (int sc : kHeldKeys)
                if (keys[sc]) return 1;
        }
        // Covers player 1's binds beyond the fixed keys above. The gamepad scan that follows looks
        // at buttons only, so a deflected stick or trigger does not prolong the guard.
        if (psx_keybinds_pad_word(keys, 1) != 0xFFFF) return 1;
        SDL_Gamepad* pads[kMaxConnectedGamepads];
        const int n = connected_gamepads(pads, kMaxConnectedGamepads);
        for (int i = 0; i < n; ++i)
            for (int b = 0; b <= kLastButton; ++b)
                if (SDL_GetGamepadButton(pads[i], static_cast<SDL_GamepadButton>(b))) return 1;
    }
    // Reached on expiry or at the first query after min that finds everything released. Clearing
    // both ends the guard for good, so a press before max does not bring it back.
    g_savestate_input_guard_min_until = 0;
    g_savestate_input_guard_max_until = 0;
    return 0;
}

void sample_pad_into_sio() {
    std::uint16_t forced = 0xFFFF;
    // A forced word replaces all sampling for this call, and any mouse capture is ended first.
    if (psx_selfcheck_mash_override(&forced)) {
        psx_local_mouse_reset();
        apply_input_override_to_sio(forced);
        return;
    }
    const int ports = std::clamp<std::int32_t>(g_offline_pad_count, 1, 2);
    const bool consumer = psx_start_consumer_enabled() != 0;
    // Read once before the loop, so both ports are noted under the same frame number.
    const std::uint32_t frame = consumer ? psx_start_consumer_offline_frame() : 0;
    const PsxPadExtHooks hooks = pad_ext_hooks();
    for (int port = 0; port < ports; ++port) {
        PsxNetPad pad = {0xFFFF, {0x80, 0x80, 0x80, 0x80}, 0, 0};
        // A port that does not resolve is skipped, so nothing is applied or logged for it in this
        // call.
        if (!pad_ext_resolve(&hooks, port, &pad)) continue;
        psx_pad_apply_to_sio(port, &pad);
        psx_selfcheck_note_pad(port, pad.buttons, pad.analog[0], pad.analog[1], pad.analog[2], pad.analog[3],
                               pad.type);
        if (consumer) psx_start_consumer_note(port, frame, pad.buttons);
        // Runs after the pad was applied, so the SIO word read back below already reflects it.
        // Logging Start from the device, the resolved pad and the SIO shows at which stage a press
        // disappears.
        if (port == 0 && psx_start_bisect_enabled()) {
            const PlayerInput& p = g_players[0];
            int held = 0;
            if (p.kind == 1) held = (psx_keybinds_pad_word(keyboard_state(), 1) & 0x0008) == 0;
            else if (p.kind == 2 && p.pad) held = SDL_GetGamepadButton(p.pad, SDL_GAMEPAD_BUTTON_START) ? 1 : 0;
            const int resolved = (pad.buttons & 0x0008) == 0;
            const int sio = (sio_get_pad_buttons_slot(0) & 0x0008) == 0;
            psx_start_bisect_log("offline", frame, held, resolved, resolved, sio, 1, 0, 0);
        }
    }
}
