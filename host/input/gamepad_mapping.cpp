// Gamepad mapping and stick conversion.
#include "host/input/gamepad_mapping.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "devices/sio/sio.h"
#include "host/input/input_config.h"
#include "host/services/input_neighbours.h"
#include "host/input/pad_sampling.h"

// Turns gamepad input into the pad word and stick bytes the serial port takes. The pad word is
// active low: 0xFFFF means nothing pressed, and each held button clears its mask. A map slot lists
// the sources that can assert it, and the ls_ slots carry a D-pad mask used only in digital mode.
// Stick conversion is separate from the button pass, and the input override bypasses the maps,
// writing a ready-made word to slot 0.
PsxControllerMap controller_map = {{
    {0x0010, "up", {}, 0},
    {0x0040, "down", {}, 0},
    {0x0080, "left", {}, 0},
    {0x0020, "right", {}, 0},
    {0x4000, "cross", {}, 0},
    {0x2000, "circle", {}, 0},
    {0x8000, "square", {}, 0},
    {0x1000, "triangle", {}, 0},
    {0x0400, "l1", {}, 0},
    {0x0800, "r1", {}, 0},
    {0x0100, "l2", {}, 0},
    {0x0200, "r2", {}, 0},
    {0x0002, "l3", {}, 0},
    {0x0004, "r3", {}, 0},
    {0x0008, "start", {}, 0},
    {0x0001, "select", {}, 0},
    {0, "ls_up", {}, 0x0010},
    {0, "ls_down", {}, 0x0040},
    {0, "ls_left", {}, 0x0080},
    {0, "ls_right", {}, 0x0020},
    {0, "rs_up", {}, 0},
    {0, "rs_down", {}, 0},
    {0, "rs_left", {}, 0},
    {0, "rs_right", {}, 0},
}};
std::unordered_map<std::string, PsxControllerMap> controller_maps_by_guid;
std::int32_t controller_deadzone = 3277;
std::int32_t controller_anti_deadzone = 0;

namespace {

// Source type 1 is a button, 2 an axis pushed positive and 3 an axis pushed negative; other types
// are never active. The threshold is strict: with t = 3277, a value of 3277 is inactive and 3278
// active.
bool source_active(const ControllerSource& s, SDL_Gamepad* pad, bool analog, std::int32_t t, std::uint32_t ignore) {
    switch (s.type) {
    case 1:
        // Bit n of `ignore` hides button n. The range check comes first because shifting a 32-bit
        // value by a negative count or by 32 or more is undefined.
        if (s.index >= 0 && s.index <= 31 && (ignore >> s.index) & 1u) return false;
        return SDL_GetGamepadButton(pad, static_cast<SDL_GamepadButton>(s.index));
    case 2:
    case 3: {
        if (analog && s.index >= 0 && s.index < 4) return false;  // the sticks feed the analog bytes
        const std::int32_t v = static_cast<std::int16_t>(SDL_GetGamepadAxis(pad, static_cast<SDL_GamepadAxis>(s.index)));
        return s.type == 2 ? v > t : v < -t;
    }
    default:
        return false;
    }
}

}  // namespace

std::uint16_t controller_pad_buttons(const PsxControllerMap& map, SDL_Gamepad* gamepad, bool analog,
                                     std::int32_t deadzone, std::uint32_t ignore) {
    if (!gamepad) return 0xFFFF;
    // A zero or negative deadzone falls back to the global one.
    const std::int32_t t = deadzone > 0 ? deadzone : controller_deadzone;
    std::uint16_t word = 0xFFFF;
    for (const PsxButtonMap& slot : map) {
        bool asserted = false;
        for (const ControllerSource& s : slot.sources) {
            if (source_active(s, gamepad, analog, t, ignore)) {
                asserted = true;
                break;
            }
        }
        if (!asserted) continue;
        // Holding cross (0x4000) turns 0xFFFF into 0xBFFF. Slots with mask 0 change nothing here.
        word = static_cast<std::uint16_t>(word & ~slot.mask);
        // In digital mode the left stick doubles as the D-pad: ls_up clears 0x0010, giving 0xFFEF.
        if (!analog) word = static_cast<std::uint16_t>(word & ~slot.dpad_mask);
    }
    return word;
}

void psx_stick_to_dualshock(std::int32_t x, std::int32_t y, std::int32_t deadzone, std::int32_t anti_deadzone,
                            std::uint8_t* out_x, std::uint8_t* out_y) {
    std::uint8_t bx = 0x80, by = 0x80;
    const std::int32_t a = std::clamp(anti_deadzone, 0, 32767);
    // A deadzone of 32767 or more leaves the stick centred at 0x80, and keeps 32767 - d below from
    // reaching zero.
    if (deadzone < 32767) {
        const double d = std::max(deadzone, 0);
        const double fx = static_cast<std::int16_t>(x), fy = static_cast<std::int16_t>(y);
        const double m = std::sqrt(fx * fx + fy * fy);
        if (!(d >= m || m == 0.0)) {
            // The deadzone is radial: the vector's length is rescaled and both axes share one
            // factor, so the direction is kept. With deadzone 3277 and anti-deadzone 0, x = 10000,
            // y = 0 gives s of about 0.228, a scaled x of 7470 and byte 157. A non-zero
            // anti-deadzone is the length output starts from just past the deadzone.
            const double s = std::clamp((std::min(32767.0, m) - d) / (32767.0 - d), 0.0, 1.0);
            const double k = ((32767.0 - a) * s + a) / m;
            const auto to_byte = [](double v) {
                // The top eight bits are re-centred on 128: -32768 gives 0, 0 gives 128 and 32767
                // gives 255.
                const long r = std::clamp(std::lround(v), -32768L, 32767L);
                return static_cast<std::uint8_t>(((r >> 8) + 128) & 0xFF);
            };
            bx = to_byte(fx * k);
            by = to_byte(fy * k);
        }
    }
    if (out_x) *out_x = bx;
    if (out_y) *out_y = by;
}

bool psx_controller_name_is_wheel(const char* name) {
    if (!name || !*name) return false;
    std::string lower(name);
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // non-ASCII bytes can be.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kTokens[] = {"wheel", "g29",   "g920",      "g923",         "g27",
                                          "g25",   "driving force", "t150", "t300",     "t500",
                                          "t248",  "tx racing",     "thrustmaster", "fanatec", "moza"};
    for (const char* token : kTokens)
        if (lower.find(token) != std::string::npos) return true;
    return false;
}

void apply_input_override_to_sio(std::uint16_t word) {
    sio_set_pad_state_slot(0, word);
    const PlayerInput& p1 = g_players[0];
    // Player kind 0 is forced to mode 1 while developer input is enabled; a policy callback can
    // still change that below.
    int mode = (p1.kind == 0 && dev_any_input_enabled()) ? 1 : p1.mode;
    const PsxModControllerPolicy& policy = g_mod_controller_policy[0];
    if (policy.callback) {
        PSXModControllerPolicyQuery q{};
        q.struct_size = sizeof q;
        q.player = 1;
        q.port = 0;
        q.current_mode = mode == 2 ? 2 : 1;
        q.configured_mode = q.current_mode;
        q.stick_active = 0;
        // Active low again: the D-pad is in use when any of its four bits is clear.
        q.dpad_active = (word & 0x00F0) != 0x00F0;
        q.buttons = word;
        q.lx = q.ly = q.rx = q.ry = 0x80;
        const std::uint32_t reply = policy.callback(&q);
        // Only 1 and 2 are accepted; any other reply is logged and the mode stays as it was.
        if (reply == 1 || reply == 2)
            mode = static_cast<int>(reply);
        else
            std::fprintf(stderr, "quillomar: mod controller policy returned invalid mode %u (player %u)\n", reply, 1u);
    }
    std::uint8_t x = 128, y = 128;
    // Mode 1 copies the D-pad onto the left stick at full deflection: word 0xFFDF (right) gives x
    // = 255. Right wins over left and down over up when both are held.
    if (mode == 1) {
        x = !(word & 0x0020) ? 255 : !(word & 0x0080) ? 0 : 128;
        y = !(word & 0x0040) ? 255 : !(word & 0x0010) ? 0 : 128;
    }
    sio_set_pad_sticks(0, x, y, 128, 128);
    // The wheel flag takes priority over the mode, including one chosen by the policy.
    const int type = p1.wheel ? 2 : mode == 1 ? 1 : 0;
    sio_request_pad_type(0, type);
    psx_selfcheck_note_pad(0, word, x, y, 128, 128, type);
}
