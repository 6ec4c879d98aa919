// Input configuration: input.ini, the port INI's player and map keys, and the
// binding of SDL gamepads to the two player slots.
#include "host/input/input_config.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "devices/sio/mod_pad.h"
#include "devices/sio/sio.h"
#include "host/services/input_neighbours.h"
#include "host/input/keybinds.h"
#include "host/input/local_mouse.h"
#include "host/startup/port/port_ini.h"
#include "host/startup/user_file.h"
#include "platform/atomic_file.h"
#include "host/services/host_services.h"

// Turns input.ini and the port settings into source maps for the pad controls, opens gamepads for
// two player slots and reports each slot's pad type to the emulated serial port.
// load_input_config_in rebuilds the default map and clears the per-device maps, so it must run
// before zendrel_apply_players, which lays the port's player and map entries over them. That
// function ends in refresh_player_devices, which matches connected gamepads to slots and can run
// again by itself. A per-device map starts as a copy of the default map at its first mention, so
// later changes to the default don't reach it.
PlayerInput g_players[2];

namespace {

// The built-in source of each control, in map order.
const char* const kDefaultSources[kPsxControlCount] = {
    "dpup",         "dpdown",        "dpleft",      "dpright",      "a",          "b",
    "x",            "y",             "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger",
    "leftstick",    "rightstick",    "start",       "back",         "lefty-",     "lefty+",
    "leftx-",       "leftx+",        "righty-",     "righty+",      "rightx-",    "rightx+",
};

// Written when input.ini is missing (872 bytes; line 5 holds U+2212).
const char kDefaultInputIni[] =
    "; Quillomar input mapping. PSX buttons are active when any listed source is pressed.\n"
    "; Sources use SDL/Xbox names: a,b,x,y,back,start,leftshoulder,rightshoulder,\n"
    "; lefttrigger[/+],righttrigger[/+],leftstick,rightstick (stick clicks -> L3/R3),\n"
    "; dpup,dpdown,dpleft,dpright,leftx-/leftx+/lefty-/lefty+.\n"
    "; Axis capture may append +/\xE2\x88\x92; both forms are accepted. PSX slots are digital.\n"
    "; Optional per-device overrides: [mapping.<sdl-guid>].\n"
    "\n"
    "[controller]\n"
    "enabled = true\n"
    "device = 0\n"
    "deadzone = 3277\n"
    "\n"
    "[mapping]\n"
    "up = dpup\n"
    "down = dpdown\n"
    "left = dpleft\n"
    "right = dpright\n"
    "cross = a\n"
    "circle = b\n"
    "square = x\n"
    "triangle = y\n"
    "l1 = leftshoulder\n"
    "r1 = rightshoulder\n"
    "l2 = lefttrigger\n"
    "r2 = righttrigger\n"
    "l3 = leftstick\n"
    "r3 = rightstick\n"
    "start = start\n"
    "select = back\n"
    "ls_up = lefty-\n"
    "ls_down = lefty+\n"
    "ls_left = leftx-\n"
    "ls_right = leftx+\n"
    "rs_up = righty-\n"
    "rs_down = righty+\n"
    "rs_left = rightx-\n"
    "rs_right = rightx+\n";

// input.ini lines longer than this arrive in chunks, each read as a line.
constexpr size_t kIniLineBuffer = 4096;

std::string lower_copy(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// GUID texts are kept to 39 characters, the room of PlayerInput::guid.
std::string guid_key(const std::string& text) { return text.substr(0, sizeof(PlayerInput::guid) - 1); }

// guid_key leaves at most one byte less than the array, so the terminator fits.
void set_guid(PlayerInput& p, const std::string& text) {
    const std::string g = guid_key(text);
    std::memcpy(p.guid, g.data(), g.size());
    p.guid[g.size()] = '\0';
}

std::string guid_text(SDL_GUID guid) {
    char text[40] = {};
    SDL_GUIDToString(guid, text, sizeof text);
    return text;
}

std::string pad_guid_text(SDL_Gamepad* pad) { return guid_text(SDL_GetJoystickGUID(SDL_GetGamepadJoystick(pad))); }

// Closes the slot's gamepad (motors stopped first when they were driven) and
// forgets what belonged to it.
void close_slot_pad(PlayerInput& p) {
    // With no pad open the fields below are still reset. Kind, GUID, claimed instance, mode and
    // dead zone are kept, so refresh_player_devices can find the same device again.
    if (p.pad) {
        // Has to come before the close, which ends the handle's life.
        if (p.rumble_small || p.rumble_large) SDL_RumbleGamepad(p.pad, 0, 0, 0);
        SDL_CloseGamepad(p.pad);
    }
    p.pad = nullptr;
    p.instance_id = -1;
    p.wheel = 0;
    p.rumble_small = 0;
    p.rumble_large = 0;
    p.rumble_sent = 0;
    p.rumble_error_logged = 0;
}

// One gamepad token without its sign: the source it names, or type 0.
ControllerSource name_to_source(const std::string& name, int sign) {
    // In these tables type 1 is a button, 2 the positive half of an axis and 3 the negative half.
    // The trigger and axis tables hold type 0 because the sign picks the half.
    struct Named {
        const char* name;
        std::int32_t type;
        std::int32_t index;
    };
    // Buttons, and stick directions whose direction the name carries.
    static const Named kFixed[] = {
        {"a", 1, 0},           {"b", 1, 1},          {"x", 1, 2},         {"y", 1, 3},
        {"back", 1, 4},        {"view", 1, 4},       {"select", 1, 4},    {"guide", 1, 5},
        {"start", 1, 6},       {"menu", 1, 6},       {"leftstick", 1, 7}, {"rightstick", 1, 8},
        {"leftshoulder", 1, 9}, {"lb", 1, 9},        {"l1", 1, 9},        {"rightshoulder", 1, 10},
        {"rb", 1, 10},         {"r1", 1, 10},        {"dpup", 1, 11},     {"dpadup", 1, 11},
        {"dpdown", 1, 12},     {"dpaddown", 1, 12},  {"dpleft", 1, 13},   {"dpadleft", 1, 13},
        {"dpright", 1, 14},    {"dpadright", 1, 14}, {"lsright", 2, 0},   {"lsleft", 3, 0},
        {"lsdown", 2, 1},      {"lsup", 3, 1},       {"rsright", 2, 2},   {"rsleft", 3, 2},
        {"rsdown", 2, 3},      {"rsup", 3, 3},
    };
    // The sign is ignored for these names, as the name already settles the direction: "lsup" is
    // {3, 1}, the negative half of axis 1.
    for (const Named& n : kFixed)
        if (name == n.name) return {n.type, n.index};
    // Triggers: positive unless signed '-'.
    static const Named kTriggers[] = {{"lefttrigger", 0, 4}, {"lt", 0, 4}, {"l2", 0, 4},
                                      {"righttrigger", 0, 5}, {"rt", 0, 5}, {"r2", 0, 5}};
    for (const Named& n : kTriggers)
        if (name == n.name) return {sign < 0 ? 3 : 2, n.index};
    // Stick axes: only with a sign.
    static const Named kAxes[] = {{"leftx", 0, 0}, {"lefty", 0, 1}, {"rightx", 0, 2}, {"righty", 0, 3}};
    // A bare "leftx" gives type 0, since no direction is known. Returning here also keeps it from
    // the SDL axis lookup below, which knows the name and would take the positive half.
    for (const Named& n : kAxes)
        if (name == n.name) return sign == 0 ? ControllerSource{0, -1} : ControllerSource{sign < 0 ? 3 : 2, n.index};
    // Reached by names outside the tables, so further SDL button names work too.
    const SDL_GamepadButton b = SDL_GetGamepadButtonFromString(name.c_str());
    if (b != SDL_GAMEPAD_BUTTON_INVALID) return {1, b};
    const SDL_GamepadAxis a = SDL_GetGamepadAxisFromString(name.c_str());
    if (a != SDL_GAMEPAD_AXIS_INVALID) return {sign < 0 ? 3 : 2, a};
    return {0, -1};
}

// Empties the sources but keeps each control's name and mask, which apply_sources_to_map needs to
// find it again.
void clear_sources(PsxControllerMap& map) {
    for (PsxButtonMap& slot : map) slot.sources.clear();
}

// An unrecognised word keeps the previous setting.
bool parse_enabled(const std::string& value, bool previous) {
    const std::string v = lower_copy(trim_copy(value));
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return false;
    return previous;
}

// C atoi's reading (leading blanks, a sign, digits) without its overflow.
long read_decimal(const std::string& value) {
    return std::strtol(value.c_str(), nullptr, 10);  // saturates at LONG_MIN / LONG_MAX
}

std::string keybinds_folder_argument(const std::filesystem::path& folder) {
    std::string dir = folder.string();
    if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += '/';
    return dir;
}

// Any map would do for this test, since per-device maps are copies with the same names.
bool is_control_name(const std::string& name) {
    for (const PsxButtonMap& slot : controller_map)
        if (name == slot.name) return true;
    return false;
}

}  // namespace

std::string trim_copy(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// Unknown names are dropped silently, and an empty result means nothing can press the control. "a,
// leftx-, none" gives {1, 0} and {3, 0}.
std::vector<ControllerSource> parse_source_list(const std::string& text) {
    std::vector<ControllerSource> out;
    size_t start = 0;
    // The <= lets empty text make one pass; the last token moves start past the end.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string token = lower_copy(trim_copy(text.substr(start, comma - start)));
        start = comma + 1;
        if (token.empty() || token == "none" || token == "disabled") continue;
        int sign = 0;
        // A sign is split off only when a name character stands before it, so a lone "+" stays a
        // token and at most one sign is removed.
        if (token.size() >= 2 && (token.back() == '+' || token.back() == '-')) {
            const unsigned char prev = static_cast<unsigned char>(token[token.size() - 2]);
            if (std::isalnum(prev) || prev == '_') {
                sign = token.back() == '+' ? 1 : -1;
                token.pop_back();
            }
        }
        const ControllerSource s = name_to_source(token, sign);
        if (s.type != 0) out.push_back(s);
    }
    return out;
}

// Replaces the control's whole source list, so a line in the file overrides the built-in source
// instead of joining it. The name must match exactly, lower case included; an unknown one changes
// nothing.
void apply_sources_to_map(PsxControllerMap& map, const char* name, const std::string& text) {
    if (!name) return;
    for (PsxButtonMap& slot : map) {
        if (std::strcmp(slot.name, name) == 0) {
            slot.sources = parse_source_list(text);
            return;
        }
    }
}

// The reference points into the global maps. One to a per-device map ends when
// load_input_config_in clears them, so it shouldn't be held across a reload.
const PsxControllerMap& controller_map_for(const PlayerInput& player) {
    if (player.guid[0]) {
        const auto it = controller_maps_by_guid.find(player.guid);
        if (it != controller_maps_by_guid.end()) return it->second;
    }
    return controller_map;
}

void load_input_config(const char* argv0) { load_input_config_in(exe_dir_from_argv(argv0)); }

void load_input_config_in(const std::filesystem::path& folder) {
    // The built-in sources go in first, so controls the file doesn't mention keep them and the
    // early returns below leave a working map.
    clear_sources(controller_map);
    for (int i = 0; i < kPsxControlCount; ++i)
        apply_sources_to_map(controller_map, controller_map[i].name, kDefaultSources[i]);
    // Also drops maps that came from the port settings, so zendrel_apply_players has to run again
    // after a reload.
    controller_maps_by_guid.clear();

    const std::string keybinds_dir = keybinds_folder_argument(folder);
    const std::filesystem::path path = folder / "input.ini";
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Only a definite "not found" writes the default file. Another status error goes on to the
    // open, so an existing file that can't be examined isn't overwritten.
    if (status.type() == std::filesystem::file_type::not_found) {
        // A failed write leaves the built-in defaults in force, unreported.
        platform_write_file_atomically(path.string(), kDefaultInputIni, sizeof kDefaultInputIni - 1);
        // Each way out of this function starts the key bindings with the same folder, whatever
        // became of input.ini.
        psx_keybinds_init(keybinds_dir.c_str());
        return;
    }
    std::FILE* f = user_file_open(path, kPortIniSizeLimit, nullptr, "r");
    if (!f) {
        psx_keybinds_init(keybinds_dir.c_str());
        return;
    }

    enum class Section { none, controller, mapping, device };
    Section section = Section::none;
    PsxControllerMap* device_map = nullptr;
    bool enabled = true;
    char buffer[kIniLineBuffer];
    while (std::fgets(buffer, sizeof buffer, f)) {
        std::string line(buffer);
        // Cuts at a comment sign anywhere in the line: "cross = a ; jump" is read as "cross = a".
        const size_t comment = line.find_first_of("#;");
        if (comment != std::string::npos) line.erase(comment);
        line = trim_copy(line);
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            device_map = nullptr;
            const std::string name = lower_copy(trim_copy(line.substr(1, line.size() - 2)));
            if (name == "controller") {
                section = Section::controller;
            } else if (name == "mapping") {
                section = Section::mapping;
            } else if (name.compare(0, 8, "mapping.") == 0 && name.size() > 8) {
                section = Section::device;
                // try_emplace copies the default map as it stands now, so [mapping] lines further
                // down don't reach this device. A repeated section goes on with the existing map.
                // The pointer stays valid while other devices are added, since unordered_map
                // doesn't move its elements.
                device_map = &controller_maps_by_guid.try_emplace(guid_key(name.substr(8)), controller_map).first->second;
            } else {
                section = Section::none;
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = lower_copy(trim_copy(line.substr(0, eq)));
        const std::string value = trim_copy(line.substr(eq + 1));
        switch (section) {
        case Section::controller:
            if (key == "enabled") {
                enabled = parse_enabled(value, enabled);
            } else if (key == "deadzone") {
                // Text without digits reads as 0, and 40000 is held at 32767.
                controller_deadzone = static_cast<std::int32_t>(std::clamp(read_decimal(value), 0L, 32767L));
            }
            break;
        case Section::mapping:
            apply_sources_to_map(controller_map, key.c_str(), value);
            break;
        case Section::device:
            // device_map isn't null here: the header branch that selects this section sets it too.
            apply_sources_to_map(*device_map, key.c_str(), value);
            break;
        case Section::none:
            break;
        }
    }
    std::fclose(f);

    // Applied after the whole file, so "enabled" works wherever it stands. The device maps must be
    // emptied as well, because controller_map_for prefers them to the default.
    if (!enabled) {
        clear_sources(controller_map);
        for (auto& entry : controller_maps_by_guid) clear_sources(entry.second);
    }
    psx_keybinds_init(keybinds_dir.c_str());
}

// Settings without a "kind" leave the slot's device choice alone, while dead zone and mode are
// read either way, with the current values as fallback.
int zendrel_apply_players() {
    for (int slot = 0; slot < 2; ++slot) {
        PlayerInput& p = g_players[slot];
        const std::string prefix = "player" + std::to_string(slot) + ".";
        const std::string guid = zendrel_port.get(prefix + "guid", "");
        const std::string kind = zendrel_port.get(prefix + "kind", "");
        if (!kind.empty()) {
            // Closed first, so that the refresh at the end chooses again under the new kind and
            // GUID.
            close_slot_pad(p);
            p.kind = static_cast<std::int32_t>(std::clamp(zendrel_port.number(prefix + "kind", p.kind), 0L, 2L));
            set_guid(p, guid);
            // Forgets the device used before; otherwise, with no GUID configured, it would still
            // be preferred over the others.
            p.claimed_instance_id = -1;
        }
        p.deadzone = static_cast<std::int32_t>(std::clamp(zendrel_port.number(prefix + "deadzone", p.deadzone), 0L, 32767L));
        // Anything but 2 becomes mode 1.
        p.mode = zendrel_port.number(prefix + "mode", p.mode) == 2 ? 2 : 1;
    }
    for (const auto& [key, value] : zendrel_port.entries()) {
        if (key.compare(0, 4, "map.") != 0) continue;
        // Keys have the form map.GUID.control. In "map.0300abcd.cross" the search from 4 finds the
        // dot at 12, so the GUID is the 8 characters from 4 and the control is "cross". A dot at 4
        // means an empty GUID.
        const size_t dot = key.find('.', 4);
        if (dot == std::string::npos || dot == 4) continue;
        const std::string control = key.substr(dot + 1);
        // Tested before the map is created; otherwise a misspelt control would give the device a
        // map of its own and cut it off from later changes to the default.
        if (!is_control_name(control)) continue;
        PsxControllerMap& map =
            controller_maps_by_guid.try_emplace(guid_key(key.substr(4, dot - 4)), controller_map).first->second;
        apply_sources_to_map(map, control.c_str(), value);
    }
    return refresh_player_devices();
}

// Slot 0 is served first and so has first pick of the free gamepads. A pad that is still connected
// and fits its slot stays open, so repeated calls don't reopen it.
int refresh_player_devices() {
    psx_local_mouse_reset();
    const bool netplay = psx_netplay_active() != 0;
    for (int slot = 0; slot < 2; ++slot) {
        PlayerInput& p = g_players[slot];
        const PlayerInput& other = g_players[1 - slot];

        if (p.pad && SDL_GamepadConnected(p.pad) && p.kind == 2) {
            const std::string device_guid = pad_guid_text(p.pad);
            // The slot's GUID may have changed since the pad was opened. An empty GUID on either
            // side counts as no conflict.
            if (p.guid[0] && !device_guid.empty() && guid_key(device_guid) != p.guid) close_slot_pad(p);
        } else if (p.pad) {
            close_slot_pad(p);
        }

        if (p.kind == 2 && !p.pad) {
            int count = 0;
            SDL_JoystickID* ids = SDL_GetJoysticks(&count);
            // Three candidates in falling rank: the device this slot last held, one with the
            // configured GUID, and the first other free gamepad.
            bool have_claimed = false, have_guid = false, have_any = false;
            SDL_JoystickID claimed = 0, by_guid = 0, any = 0;
            // Stops early only for the claimed device, because a later entry can still outrank the
            // other two. A null list skips the loop.
            for (int i = 0; ids && i < count && !have_claimed; ++i) {
                const SDL_JoystickID id = ids[i];
                if (!SDL_IsGamepad(id)) continue;
                // Keeps both slots from driving the same open gamepad.
                if (other.pad && other.instance_id == id) continue;
                // Leaves alone a device the other slot held before but doesn't have open now,
                // unless this slot claims it too.
                if (other.kind == 2 && id == other.claimed_instance_id && id != p.claimed_instance_id) continue;
                const std::string g = guid_key(guid_text(SDL_GetJoystickGUIDForID(id)));
                // Instance ids last only as long as a connection, so the claim counts only when
                // the GUID agrees or none is set.
                if (id == p.claimed_instance_id && (!p.guid[0] || g == p.guid)) {
                    have_claimed = true;
                    claimed = id;
                } else if (p.guid[0] && !have_guid && g == p.guid) {
                    have_guid = true;
                    by_guid = id;
                } else if (!have_any) {
                    have_any = true;
                    any = id;
                }
            }
            // SDL hands the list over to the caller; freeing null does nothing.
            SDL_free(ids);
            const bool found = have_claimed || have_guid || have_any;
            const SDL_JoystickID chosen = have_claimed ? claimed : have_guid ? by_guid : any;
            // If the open fails the slot stays without a pad, and the next refresh searches again.
            SDL_Gamepad* pad = found ? SDL_OpenGamepad(chosen) : nullptr;
            if (pad) {
                p.pad = pad;
                const SDL_JoystickID id = SDL_GetGamepadID(pad);
                p.instance_id = id >= 0 ? id : -1;
                // Survives close_slot_pad, which makes this device the first choice at the next
                // search.
                p.claimed_instance_id = p.instance_id;
                // The slot takes on the GUID of the device really opened, so controller_map_for
                // finds that device's map. After a fallback to another gamepad this replaces the
                // configured GUID.
                set_guid(p, pad_guid_text(pad));
                const char* name = SDL_GetGamepadName(pad);
                p.wheel = psx_controller_name_is_wheel(name) ? 1 : 0;
                p.rumble_sent = 0;
                p.rumble_error_logged = 0;
                std::printf("quillomar runtime: opened controller for slot %d (instance %d): %s\n", slot + 1,
                            p.instance_id, name && *name ? name : "(unnamed)");
                if (p.wheel)
                    std::printf("quillomar runtime: steering wheel detected for slot %d; using JogCon SIO input\n",
                                slot + 1);
            }
        }

        // During netplay gamepads are still opened and closed, but the serial port's pad setup is
        // left as it is.
        if (netplay) continue;
        // A pad on a multitap without analog support is forced to mode 2, which becomes the
        // digital type 0 below unless a wheel, policy or forced type decides otherwise.
        int mode = (sio_pad_on_multitap(slot) && !sio_get_multitap_analog()) ? 2 : p.mode;
        int capable;
        const PsxModControllerPolicy& policy = g_mod_controller_policy[slot];
        // A policy with a callback replaces both mode and capability, even the mode 2 just chosen
        // for a multitap.
        if (policy.callback) {
            mode = policy.initial_mode;
            capable = policy.config_capable != 0;
        } else {
            capable = mode != 2 || p.wheel;
        }
        // Depends on the kind alone, so a gamepad slot counts as connected even while no device is
        // open.
        sio_set_pad_connected(slot, p.kind != 0);
        sio_set_pad_config_capable(slot, capable);
        // Read as signed because a negative answer means no type is forced; 0 is a valid forced
        // type.
        const std::int32_t forced = static_cast<std::int32_t>(mod_pad_transform_initial_type(slot));
        // A forced type comes first, then the wheel, then the mode. A wheel in mode 2 gives type
        // 2, a plain pad in mode 1 gives type 1, and in mode 2 type 0.
        const int type = forced >= 0 ? forced : p.wheel ? 2 : mode == 1 ? 1 : 0;
        // Must follow the call above, which it overrides: a plain pad in mode 2 with type 1 forced
        // is first set to 0 and then to 1 here.
        if (type == 1 || type == 2) sio_set_pad_config_capable(slot, 1);
        // The four 0x80 bytes put both sticks at their centre.
        sio_set_pad_type(slot, type, 0x80, 0x80, 0x80, 0x80);
    }
    return 1;
}

// Can be called repeatedly, as slots without a pad are only reset. Claims and GUIDs remain, so a
// later refresh can reopen the same devices.
void close_controller() {
    for (PlayerInput& p : g_players) close_slot_pad(p);
}
