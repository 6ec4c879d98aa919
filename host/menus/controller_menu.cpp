// The controller settings chain (device, pad mode, dead zone and button
// mapping with the button capture) and the rewind menu's navigation input.
// This file talks to SDL's gamepads and events directly.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/menus/frontend_settings.h"
#include "host/frame/host_frame.h"
#include "host/input/host_keys.h"
#include "host/services/host_services.h"
#include "host/input/input_config.h"
#include "host/input/keybinds.h"
#include "host/startup/startup.h"

namespace {

// A gamepad offered in the device list. The record has to outlive the dialog call, because the
// button array points into `label`.
struct ConnectedPad {
    std::string label;  // "<n>: <name>"
    std::string guid;
};

// The buffer is ample: SDL writes 32 hex digits and a terminating zero. The same text form serves
// the stored device choice and the binding keys, so the two compare equal for one device.
std::string guid_text(SDL_JoystickGUID guid) {
    char text[64];
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}

// The player's effective dead zone as a whole percentage of 32767.
int deadzone_percent(const PlayerInput& p) {
    // A player value of zero or below means none is set, and the shared default applies.
    const long dz = p.deadzone > 0 ? p.deadzone : controller_deadzone;
    // Adding half the divisor rounds to the nearest percent. The 10% choice is stored as 3276, and
    // (327600 + 16383) / 32767 gives 10; plain division would show 9.
    return (int)((dz * 100 + 32767 / 2) / 32767);
}

// Called after the settings are set. Applying comes first, so a choice is handed to the players
// even when the file cannot be written.
void apply_and_save() {
    zendrel_apply_players();
    if (!zendrel_port.save()) zendrel_notice("Could not save settings. Check that this game folder is writable.");
}

void choose_device(const std::string& prefix) {
    std::vector<ConnectedPad> pads;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        // Joysticks without a gamepad mapping are skipped, so a pad's number in the list can
        // differ from its SDL index.
        if (!SDL_IsGameController(i)) continue;
        const char* name = SDL_GameControllerNameForIndex(i);
        pads.push_back({std::to_string(pads.size() + 1) + ": " + (name && *name ? name : "Controller"),
                        guid_text(SDL_JoystickGetDeviceGUID(i))});
    }
    std::vector<const char*> buttons = {"Automatic controller", "Keyboard", "None"};
    // The pointers are taken once `pads` is complete; adding a pad later could move the strings
    // and leave them dangling.
    for (const ConnectedPad& p : pads) buttons.push_back(p.label.c_str());
    buttons.push_back("Cancel");
    const int r = zendrel_dialog("Choose controller", "Connect your wired PS4 controller before opening this list.",
                                 buttons.data(), (int)buttons.size());
    // Answers 0 to 2 are the fixed entries, then come the pads, then Cancel. With two pads, 3 and
    // 4 pick a pad and 5 is Cancel, which changes nothing, as does a negative answer.
    if (r < 0 || r >= 3 + (int)pads.size()) return;
    static const char* const kKinds[3] = {"2", "1", "0"};
    // Automatic and a particular pad share kind 2 and differ in the GUID: empty for automatic, the
    // pad's own otherwise. Both keys are written each time, so no earlier GUID lingers.
    zendrel_port.set(prefix + "kind", r < 3 ? kKinds[r] : "2");
    zendrel_port.set(prefix + "guid", r < 3 ? "" : pads[(std::size_t)(r - 3)].guid);
    apply_and_save();
}

void pad_mode(const std::string& prefix) {
    const char* buttons[] = {"Analog", "Digital", "Cancel"};
    const int r = zendrel_dialog("PS1 pad mode", "Older games may require Digital mode.", buttons, 3);
    if (r < 0 || r > 1) return;
    zendrel_port.set(prefix + "mode", r == 0 ? "1" : "2");
    apply_and_save();
}

void deadzone(const std::string& prefix) {
    const char* buttons[] = {"5%", "10%", "15%", "20%", "Cancel"};
    const int r = zendrel_dialog("Deadzone", "Choose stick deadzone", buttons, 5);
    if (r < 0 || r > 3) return;
    // Answers 0 to 3 stand for twentieths of the full range: 15% is answer 2, stored as 3 * 32767
    // / 20 = 4915.
    zendrel_port.set(prefix + "deadzone", std::to_string(((r + 1) * 32767) / 20));
    apply_and_save();
}

// Waits up to 15 seconds for one button or stick direction on the player's
// gamepad, after every input was released once; stores it as the binding of
// `slot` for the device.
void capture_binding(int player, const char* slot) {
    // A reference, so each pass of the loop sees the player's current pad, while `instance` keeps
    // the one the capture began with.
    PlayerInput& p = g_players[player];
    const uint32_t start = g_host_events_ticks();
    const int32_t instance = p.instance_id;
    const char* current = sdl_window ? SDL_GetWindowTitle(sdl_window) : nullptr;
    // Copied, because SDL may release the returned title when a new one is set.
    const std::string old_title = current ? current : "";
    const std::string title = std::string("Bind ") + slot + " - press button / move stick (Esc cancels)";
    if (sdl_window) SDL_SetWindowTitle(sdl_window, title.c_str());
    std::string name;
    bool armed = false, accepted = false;
    // The unsigned difference stays right when the tick counter wraps around.
    while (g_host_events_ticks() - start <= 14999) {
        SDL_Event e;
        bool quit = false, cancel = false;
        SDL_Event quit_event{};
        // Polling also refreshes the gamepad state read below. The other events taken here are
        // dropped, so key presses during the capture do not reach the rest of the program.
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                quit = true;
                quit_event = e;
                break;
            }
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) cancel = true;
        }
        if (quit) {
            // The quit event was already taken from the queue; putting it back lets the program's
            // regular event handling see it.
            SDL_PushEvent(&quit_event);
            break;
        }
        if (cancel) break;
        if (!p.pad || !SDL_GameControllerGetAttached(p.pad)) break;
        name.clear();
        bool detected = false;
        // Buttons are looked at before axes and the lowest index wins, so one pass yields at most
        // one input.
        for (int b = 0; b <= 25 && !detected; ++b) {
            if (b >= SDL_CONTROLLER_BUTTON_MAX) break;
            if (SDL_GameControllerGetButton(p.pad, (SDL_GameControllerButton)b)) {
                const char* s = SDL_GameControllerGetStringForButton((SDL_GameControllerButton)b);
                name = s ? s : "";
                detected = true;
            }
        }
        for (int a = 0; a <= 5 && !detected; ++a) {
            const int v = SDL_GameControllerGetAxis(p.pad, (SDL_GameControllerAxis)a);
            // Roughly 55% of full travel, so slight stick drift does not count. The sign becomes
            // part of the name: -20000 on the left stick's X axis gives "leftx-".
            if (v > 18000 || v < -18000) {
                const char* s = SDL_GameControllerGetStringForAxis((SDL_GameControllerAxis)a);
                name = std::string(s ? s : "") + (v < 0 ? "-" : "+");
                detected = true;
            }
        }
        // A pass with nothing pressed arms the capture. An input still held from the dialog is
        // thus ignored until it is let go. An input without an SDL name neither arms nor ends the
        // wait.
        if (!detected) {
            armed = true;
        } else if (!name.empty() && armed) {
            accepted = true;
            break;
        }
        g_host_events_delay(10);
    }
    if (sdl_window) SDL_SetWindowTitle(sdl_window, old_title.c_str());
    // A pad swapped during the wait must not receive the binding, since the key below is built
    // from the GUID of the pad now open.
    if (accepted && p.pad && p.instance_id == instance) {
        const std::string guid = guid_text(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(p.pad)));
        // The key holds the device's GUID and no player number, so the binding follows the device
        // whichever player uses it.
        zendrel_port.set("map." + guid + "." + slot, name);
        apply_and_save();
    } else {
        zendrel_notice("No binding saved. The capture was cancelled, timed out, or the controller disconnected.");
    }
}

void map_buttons(int player) {
    int page = 0;
    for (;;) {
        const char* buttons[8];
        // Four pages of six, so `controller_map` must hold at least 24 entries. Page 2 shows
        // entries 12 to 17, and the page after 3 is 0 again.
        for (int i = 0; i < 6; ++i) buttons[i] = controller_map[(std::size_t)(6 * page + i)].name;
        buttons[6] = "Next page";
        buttons[7] = "Back";
        const int r = zendrel_dialog("Map buttons", "Choose a PS1 button or stick direction.", buttons, 8);
        if (r == 6) {
            page = (page + 1) % 4;
            continue;
        }
        if (r < 0 || r > 5) return;
        const char* slot = buttons[r];
        // Checked after the choice, as bindings are stored per device and need an open pad. The
        // list then returns on the same page.
        if (!g_players[player].pad) {
            zendrel_notice("Select a connected controller first.");
            continue;
        }
        const std::string text = std::string("Bind ") + slot +
                                 ".\nRelease the controller, then click Begin.\nPress the desired button or move a "
                                 "stick. Escape cancels. Timeout: 15 seconds.";
        const char* begin[] = {"Begin", "Cancel"};
        if (zendrel_dialog("Map controller button", text.c_str(), begin, 2) == 0) capture_binding(player, slot);
    }
}

}  // namespace

void zendrel_controller_menu() {
    const char* players[] = {"Player 1", "Player 2", "Back"};
    const int player = zendrel_dialog("Controllers", "Select player", players, 3);
    if (player < 0 || player > 1) return;
    // Setting keys count players from 0, the texts from 1: "player0." belongs to "Player 1".
    const std::string prefix = "player" + std::to_string(player) + ".";
    const std::string title = "Player " + std::to_string(player + 1);
    const char* buttons[] = {"Choose device", "Map buttons", "Pad mode", "Deadzone", "Back"};
    for (;;) {
        // The text is rebuilt on each pass, so it shows what the last submenu applied.
        const PlayerInput& p = g_players[player];
        std::string text = "Device: ";
        if (p.pad) {
            const char* name = SDL_GameControllerName(p.pad);
            text += name && *name ? name : "Controller";
        } else {
            text += p.kind == 1 ? "Keyboard" : "No controller connected";
        }
        text += "\nMode: ";
        text += p.mode == 2 ? "Digital" : "Analog";
        text += "\nDeadzone: " + std::to_string(deadzone_percent(p)) + "%";
        const int r = zendrel_dialog(title.c_str(), text.c_str(), buttons, 5);
        switch (r) {
        case 0: choose_device(prefix); break;
        case 1: map_buttons(player); break;
        case 2: pad_mode(prefix); break;
        case 3: deadzone(prefix); break;
        default: return;
        }
    }
}

// Reports which directions and actions are held at this call, for the first player; telling a new
// press from a held one is left to the receiver.
void rewind_poll_nav(uint32_t) {
    const PlayerInput& p = g_players[0];
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // The pad word is active low: a cleared bit is a pressed button, so 0xFFFF means nothing is
    // held and stays so without a pad or keyboard player.
    uint16_t word = 0xFFFF;
    if (p.pad) word = controller_pad_buttons(controller_map_for(p), p.pad, true, p.deadzone, g_p1_claimed_buttons);
    else if (p.kind == 1 && keys) word = psx_keybinds_pad_word(keys, 1);
    auto key = [keys](SDL_Scancode sc) { return keys && keys[sc] != 0; };
    // The physical buttons are read besides the mapped word, so the menu stays usable when the
    // player's bindings put these actions elsewhere.
    auto button = [&](SDL_GameControllerButton b) { return p.pad && SDL_GameControllerGetButton(p.pad, b) != 0; };
    const int x = p.pad ? SDL_GameControllerGetAxis(p.pad, SDL_CONTROLLER_AXIS_LEFTX) : 0;
    // The stick must pass 16000 either way: -16001 is left and 16001 is right, whatever dead zone
    // the player has set.
    const bool left = key(SDL_SCANCODE_LEFT) || !(word & 0x0080) || button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || x < -16000;
    const bool right =
        key(SDL_SCANCODE_RIGHT) || !(word & 0x0020) || button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || x >= 16001;
    const bool confirm =
        key(SDL_SCANCODE_RETURN) || key(SDL_SCANCODE_SPACE) || !(word & 0x4000) || button(SDL_CONTROLLER_BUTTON_A);
    const bool cancel = key(SDL_SCANCODE_ESCAPE) || key(SDL_SCANCODE_BACKSPACE) || !(word & 0x2000) ||
                        !(word & 0x0004) || !(word & 0x0001) || button(SDL_CONTROLLER_BUTTON_B) ||
                        button(SDL_CONTROLLER_BUTTON_BACK) || button(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    psx_rewind_nav_held(left, right, confirm, cancel);
}
