// Host events: the SDL event drain of the host frame (window close, controller
// hot-plug, the host key map's actions) and the keyboard query of manual
// fast-forward.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/diagnostics/frame_diagnostics.h"
#include "host/frame/host_frame.h"
#include "host/input/host_keys.h"
#include "host/services/host_services.h"
#include "devices/cdrom/cdrom.h"
#include "host/input/input_config.h"
#include "host/input/keybinds.h"
#include "host/input/local_mouse.h"
#include "host/netplay/netplay.h"
#include "host/input/pad_sampling.h"
#include "host/services/pad_input_neighbours.h"
#include "host/startup/presentation_startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "debug/crash/crash_report.h"

// The clock and the delay of the input guard and the pause loops go through these two pointers, so
// both can be replaced together. The 32-bit milliseconds wrap after about 49.7 days; the menu's
// step timing copes because it compares an unsigned difference.
uint32_t (*g_host_events_ticks)() = [] { return (uint32_t)SDL_GetTicks(); };
void (*g_host_events_delay)(uint32_t ms) = [](uint32_t ms) { SDL_Delay(ms); };

namespace {

void quit_from_window_close() {
    // The origin is set before the shutdown starts, so that it is known while the shutdown runs.
    // std::exit does not unwind the stack, so destructors of the callers' local objects, such as
    // frame scopes, do not run.
    crash_trace_set_exit_origin("sdl_window_close");
    shutdown_runtime();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(0);
}

}  // namespace

// The end requests (interrupt, termination, console close) and a fatal halt posted
// by another thread are taken here, on the emulation thread: an end request leaves
// through the orderly shutdown with exit code 0 (the exit origin is already set).
void host_poll_end_requests() {
    if (!crash_trace_poll()) return;
    shutdown_runtime();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(0);
}

namespace {

void toggle_fullscreen() {
    // From any fullscreen mode the target is windowed. From windowed it is the configured mode, or
    // mode 1 when the configuration itself says windowed.
    const int target = s_window_fullscreen.mode != 0 ? 0 : (g_fullscreen != 0 ? g_fullscreen : 1);
    if (psx_window_fullscreen_set(sdl_window, &s_window_fullscreen, target) < 0) {
        host_osd_push("Fullscreen change failed", 1500);
        return;
    }
    // The mode is read again after the change, so the message names the state that was reached.
    host_osd_push(s_window_fullscreen.mode != 0 ? "Fullscreen" : "Windowed", 1500);
}

void arm_input_guard() {
    const uint32_t now = g_host_events_ticks();
    // Both limits count from the same reading: at 5000 ms they become 5090 and 5700.
    g_savestate_input_guard_min_until = now + 90;
    g_savestate_input_guard_max_until = now + 700;
}

void savestate_menu_close() {
    // The slot is kept, so the menu opens on it the next time.
    savestate_menu_open = false;
    psx_savestate_menu_set_state(0, savestate_menu_slot);
    host_osd_push("Save states closed", 800);
}

void savestate_menu_select(int slot) {
    // The second remainder is needed because C++ keeps the sign of a negative operand: -1 gives
    // -1, then 11, so stepping left from slot 0 lands on slot 11. Stepping right from 11 gives 12
    // and wraps to 0.
    savestate_menu_slot = ((slot % 12) + 12) % 12;
    psx_savestate_menu_set_state(1, savestate_menu_slot);
}

void savestate_menu_action(int32_t key) {
    psx_local_mouse_reset();
    // Rewind and the menu each have a pause loop of their own, so the menu does not open while
    // rewind is open.
    if (psx_rewind_is_open()) return;
    if (savestate_menu_open) {
        savestate_menu_close();
        return;
    }
    // This only marks the menu as open. The pause loop is entered later by whoever tests the flag,
    // so it does not start inside the event drain that delivered the key.
    savestate_menu_open = true;
    savestate_menu_ignore_toggle_release = true;
    // Remembered so that the pause loop ignores this key until it is released; otherwise another
    // key-down of it could close the menu again.
    savestate_menu_open_key = key;
    psx_savestate_menu_set_state(1, savestate_menu_slot);
}

void close_players_gamepads() {
    for (PlayerInput& p : g_players) {
        if (!p.pad) continue;
        // The motors are stopped while the handle is still valid. Afterwards the null pointer
        // marks the player as having no gamepad, and -1 keeps a later removal event from matching
        // the old instance.
        if (p.rumble_small || p.rumble_large) SDL_GameControllerRumble(p.pad, 0, 0, 0);
        SDL_GameControllerClose(p.pad);
        p.pad = nullptr;
        p.instance_id = -1;
    }
}

// The F1 box's text: the dialogs' keys, then the program's own keys as the
// key map binds them now.
std::string fixed_keys_text() {
    struct Row {
        unsigned action;
        const char* what;
    };
    static const Row kRows[] = {{HOST_KEY_SAVE_STATE_MENU, "Savestate menu"},
                                {HOST_KEY_TURBO, "Fast-forward (held)"},
                                {HOST_KEY_TURBO_TOGGLE, "Fast-forward on or off"},
                                {HOST_KEY_FULLSCREEN, "Fullscreen"},
                                {HOST_KEY_VOLUME_UP, "Volume up"},
                                {HOST_KEY_VOLUME_DOWN, "Volume down"},
                                {HOST_KEY_DISPLAY_PERF, "FPS readout in the window title"},
                                {HOST_KEY_SCANLINES, "Scanlines"}};
    std::string text =
        "F1: Interface / settings\nF2: Display\nF8: Controllers and button mapping\nF9: Diagnostics\nF5: Cheat status\n";
    // The key names are looked up on each call, so a binding changed in a dialog shows the next
    // time the box opens.
    for (const Row& row : kRows) text += host_keymap_keys(row.action) + ": " + row.what + "\n";
    return text + "Changes are saved separately for this game.";
}

// F1, F2, F5, F8 and F9 without modifiers: the settings dialogs and notices,
// with the freeze heartbeat paused while they wait for the user.
void fixed_key_menu(int32_t key) {
    // Tested before the heartbeat is paused, so this early return leaves nothing to undo.
    if (psx_netplay_active()) {
        zendrel_notice("Settings cannot be changed during netplay.");
        return;
    }
    // Resumed at the end of the function. A new early return between the two would leave the
    // heartbeat paused.
    freeze_heartbeat_set_paused(1);
    const char* ini = zendrel_port.file_path().c_str();
    char text[1024];
    if (key == SDLK_F1) {
        const char* buttons[] = {"Display", "Controllers", "Diagnostics", "Close"};
        const int r = zendrel_dialog("Game settings", fixed_keys_text().c_str(), buttons, 4);
        if (r == 0) {
            zendrel_display_menu();
        } else if (r == 1) {
            zendrel_controller_menu();
        } else if (r == 2) {
            std::snprintf(text, sizeof text, "Settings file:\n%s", ini);
            zendrel_notice(text);
        }
    } else if (key == SDLK_F2) {
        zendrel_display_menu();
    } else if (key == SDLK_F8) {
        zendrel_controller_menu();
    } else if (key == SDLK_F5) {
        zendrel_notice("Cheats are not implemented in this build.\nThis menu does not apply cheat codes.");
    } else {
        // The size stays 0 x 0 when there is no window.
        int w = 0, h = 0;
        if (sdl_window) SDL_GetWindowSize(sdl_window, &w, &h);
        // The renderer and the scale that run (settled after any fallback),
        // with SDL's reason of the fallback's moment (a later SDL error says
        // nothing about it).
        const bool fallback = !g_gl_active && g_video_renderer != 0;
        const std::string sdl = fallback ? "\nSDL: " + g_gl_fallback_reason : std::string();
        std::snprintf(text, sizeof text, "Native port diagnostics\nWindow: %d x %d\nRenderer: %s\nInternal scale: %dx\nSettings: %s%s",
                      w, h, g_gl_active ? "OpenGL" : (fallback ? "Software fallback" : "Software"), g_video_scale,
                      ini, sdl.c_str());
        zendrel_notice(text);
    }
    freeze_heartbeat_set_paused(0);
    // Mouse movement and key presses made while the dialog was up belong to the dialog, so the
    // mouse is reset and the input guard armed before the game goes on.
    psx_local_mouse_reset();
    arm_input_guard();
}

bool is_fixed_menu_key(int32_t key) {
    return key == SDLK_F1 || key == SDLK_F2 || key == SDLK_F5 || key == SDLK_F8 || key == SDLK_F9;
}

void on_key_down(const SDL_KeyboardEvent& k) {
    const int32_t key = k.keysym.sym;
    const int32_t sc = k.keysym.scancode;
    const uint32_t mods = k.keysym.mod;
    const bool repeat = k.repeat != 0;
    // Shift and the lock keys do not count as modifiers here, so Shift+F1 still opens the
    // settings.
    const bool modified = (mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
    const bool ctrl_c = key == SDLK_c && (mods & KMOD_CTRL) != 0;
    if (key == SDLK_ESCAPE && psx_netplay_active()) netplay_soft_exit("netplay_escape");
    // Repeats are left out so that a held key does not open the dialog again as soon as it is
    // closed. The return keeps the press from also triggering an action bound to the same key.
    if (!modified && !repeat && is_fixed_menu_key(key)) {
        fixed_key_menu(key);
        return;
    }
    // The actions (a repeat reaches only the CD reinsert), first match wins.
    if (!repeat || ctrl_c) {
        // The order of the chain settles shared bindings: a key bound to both rewind and the
        // savestate menu only toggles rewind.
        if (!repeat && host_keymap_match_event(HOST_KEY_REWIND, key, sc, mods)) {
            psx_local_mouse_reset();
            psx_rewind_toggle();
        } else if (!repeat && host_keymap_match_event(HOST_KEY_SAVE_STATE_MENU, key, sc, mods)) {
            savestate_menu_action(key);
        } else if (ctrl_c) {
            std::printf("[DEBUG] Forzando reinserci\u00f3n de CD...\n");
            std::fflush(stdout);
            debug_force_cd_reinsert();
            host_osd_push("CD reinsert", 1500);
        } else if (host_keymap_match_event(HOST_KEY_TURBO_TOGGLE, key, sc, mods)) {
            fast_forward_toggle_flip();
        } else if (host_keymap_match_event(HOST_KEY_CAPTURE_MARK, key, sc, mods)) {
            host_osd_push("Capture mark needs a debug-tools build", 2000);
        } else if (host_keymap_match_event(HOST_KEY_DISPLAY_PERF, key, sc, mods)) {
            fps_telemetry_toggle();
        } else if (host_keymap_match_event(HOST_KEY_SCANLINES, key, sc, mods)) {
            // The messages read the flag after this call and so report the new state. The longer
            // text also gets the longer display time.
            psx_video_set_scanlines(!g_video_scanlines, g_video_scanline_strength);
            // Only the OpenGL renderer draws them.
            host_osd_push(!g_video_scanlines ? "Scanlines off"
                          : g_gl_active      ? "Scanlines on"
                                             : "Scanlines on: not drawn by the software renderer",
                          g_video_scanlines && !g_gl_active ? 2500 : 1200);
        }
    }
    // Volume is outside the chain and accepts repeats, so holding the key keeps changing it in
    // steps of 5.
    if (host_keymap_match_event(HOST_KEY_VOLUME_UP, key, sc, mods)) host_volume_adjust(5);
    if (host_keymap_match_event(HOST_KEY_VOLUME_DOWN, key, sc, mods)) host_volume_adjust(-5);
    // Repeats are refused, or a held key would flip between window and fullscreen.
    if (!repeat && host_keymap_match_event(HOST_KEY_FULLSCREEN, key, sc, mods)) toggle_fullscreen();
}

// Rising edge of a pad hotkey (one edge memory per hotkey).
bool pad_hotkey_pressed(int index, int32_t hotkey, int32_t* was_down) {
    // The memory is updated on every call, whatever the caller does with the result. A caller that
    // skipped calls would miss a release and then the next press.
    const int32_t down = hotkey_shortcut_down(index, hotkey) ? 1 : 0;
    const bool edge = down && !*was_down;
    *was_down = down;
    return edge;
}

int32_t s_savestate_toggle_was_down = 0;
int32_t s_rewind_toggle_was_down = 0;
int32_t s_fast_forward_toggle_was_down = 0;

// Enter and leave of both pause loops.
void pause_loop_enter() {
    // The second argument is false here, where the running frame passes local_mouse_live(). The
    // game does not run during a pause loop, so the freeze heartbeat is paused too.
    psx_local_mouse_begin(sdl_window, false);
    psx_local_mouse_reset();
    freeze_heartbeat_set_paused(1);
}
void pause_loop_leave() {
    // Undoes pause_loop_enter, except that the local mouse is not begun again here;
    // host_low_latency_input does that itself after the loops.
    freeze_heartbeat_set_paused(0);
    psx_local_mouse_reset();
    arm_input_guard();
}

}  // namespace

void drain_host_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The local mouse sees each event first, and one that it takes does not reach the switch.
        if (psx_local_mouse_event(&e)) continue;
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                // The event's number is a device index here, not an instance id, so it cannot be
                // compared with the players' ids and the devices are simply looked up afresh.
                refresh_player_devices();
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Only player 1's or player 2's gamepad going away re-binds.
                if (e.cdevice.which == g_players[0].instance_id || e.cdevice.which == g_players[1].instance_id) {
                    // The old handle is closed first, so that the refresh can bind whichever
                    // gamepad remains.
                    close_controller();
                    refresh_player_devices();
                }
                break;
            case SDL_QUIT:
                // Under netplay the session ends softly; the pause loops always shut down.
                if (psx_netplay_active()) netplay_soft_exit("sdl_window_close");
                quit_from_window_close();
                break;
            case SDL_KEYDOWN:
                on_key_down(e.key);
                break;
            default:
                break;
        }
    }
}

bool host_turbo_key_held() {
    // A run without a window counts as having focus. With one, the keyboard is ignored while
    // another window has the focus.
    const bool focus = !sdl_window || (SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    if (focus) {
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        if (keys) {
            // The host keys are the keyboard without the keys player 1 holds for the game.
            uint8_t state[512] = {};
            // The copy is limited to the array's 512 entries, and those SDL does not supply stay
            // 0, meaning released.
            std::memcpy(state, keys, (std::size_t)std::clamp(count, 0, 512));
            uint8_t host_keys[512];
            psx_keybinds_host_keys(state, host_keys);
            if (host_keymap_down(HOST_KEY_TURBO, host_keys, (uint32_t)SDL_GetModState()) != 0) return true;
        }
    }
    // The gamepad is asked regardless of focus. Index 2 is fast-forward's place in the hotkey list
    // of hotkey_claim_mask.
    return hotkey_shortcut_down(2, g_hotkey_pad_fast_forward);
}

void host_low_latency_input() {
    SDL_GameControllerUpdate();
    if (psx_local_mouse_installed()) {
        // Begun before the drain so that the drain's mouse events find the local mouse ready.
        host_frame_local_mouse_begin();
        drain_host_events();
        // A menu or rewind that the drain has just opened runs its whole pause loop here, before
        // the pads are sampled, so the sample is taken after the pause.
        if (savestate_menu_open) savestate_menu_host_pause_loop();
        if (psx_rewind_is_open()) rewind_host_pause_loop();
        // Needed a second time because a pause loop begins the mouse with false and resets it.
        host_frame_local_mouse_begin();
    } else {
        // Without the local mouse SDL only gathers events and refreshes its input state; the
        // events stay queued for a later drain.
        SDL_PumpEvents();
    }
    host_frame_sample_pads();
    // Comes last, so that the stamp belongs to the sample just taken.
    latency_ring_restamp_input();
}

void host_frame_sample_pads() {
    sample_pad_into_sio();
    // Applied after the sample, which would otherwise overwrite the held buttons.
    env_pad_hold_apply();
}

void host_frame_pad_hold() { env_pad_hold_apply(); }

void host_frame_local_mouse_begin() { psx_local_mouse_begin(sdl_window, local_mouse_live()); }

void host_pad_hotkey_toggles() {
    // The edge test stands first so that its memory is updated even while rewind is open. In the
    // other order, a button held across rewind's closing would count as a new press.
    if (pad_hotkey_pressed(1, g_hotkey_pad_save_state_menu, &s_savestate_toggle_was_down) && !psx_rewind_is_open()) {
        psx_local_mouse_reset();
        if (savestate_menu_open) {
            savestate_menu_close();
        } else {
            savestate_menu_open = true;
            savestate_menu_ignore_toggle_release = true;
            // No keyboard key opened the menu, so there is none to wait for; the flag above does
            // that job for the pad hotkey.
            savestate_menu_open_key = 0;
            psx_savestate_menu_set_state(1, savestate_menu_slot);
        }
    }
    // This can only open rewind, because an open one fails the second test.
    if (pad_hotkey_pressed(0, g_hotkey_pad_rewind, &s_rewind_toggle_was_down) && !psx_rewind_is_open()) {
        psx_local_mouse_reset();
        psx_rewind_toggle();
    }
    if (pad_hotkey_pressed(3, g_hotkey_pad_fast_forward_toggle, &s_fast_forward_toggle_was_down))
        fast_forward_toggle_flip();
}

void rewind_host_pause_loop() {
    pause_loop_enter();
    while (psx_rewind_is_open()) {
        // Headless runs take no events and present nothing, so only the navigation can end the
        // loop here.
        if (g_headless) {
            rewind_poll_nav(g_host_events_ticks());
            starvation_watchdog_heartbeat();
            g_host_events_delay(1);
            continue;
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit_from_window_close();
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                host_keymap_match_event(HOST_KEY_REWIND, e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod)) {
                psx_rewind_toggle();
            } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
                // All players' gamepads are closed and looked up again, whichever one was removed.
                close_players_gamepads();
                refresh_player_devices();
            } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
                refresh_player_devices();
            }
        }
        rewind_poll_nav(g_host_events_ticks());
        rewind_pause_present();
        // The emulation stands still here, so the loop itself has to keep the watchdog fed.
        starvation_watchdog_heartbeat();
        g_host_events_delay(8);
    }
    pause_loop_leave();
}

void savestate_menu_host_pause_loop() {
    pause_loop_enter();
    // Direction and time of the last step, for repeating while a direction is held.
    int32_t held_dir = 0;
    uint32_t last_step_ms = 0;
    int32_t prev_load = 0, prev_save = 0, prev_cancel = 0, prev_toggle = 0;
    while (savestate_menu_open) {
        SDL_Event e;
        // The queue is drained whole (SDL ends a poll round at its own marker);
        // keys after the one that closed the menu do nothing.
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit_from_window_close();
            if (!savestate_menu_open && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)) continue;
            if (e.type == SDL_KEYUP && e.key.keysym.sym == savestate_menu_open_key) {
                // From here on the key works normally, and pressing it again closes the menu.
                savestate_menu_open_key = 0;
            } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym != savestate_menu_open_key) {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                // The keys follow the number row from slot 0: 1 to 9 give slots 0 to 8, then 0,
                // minus and equals give 9, 10 and 11. Key 3 thus selects 3 - 1 = slot 2.
                if (key >= SDLK_1 && key <= SDLK_9) savestate_menu_select(key - SDLK_1);
                else if (key == SDLK_0) savestate_menu_select(9);
                else if (key == SDLK_MINUS) savestate_menu_select(10);
                else if (key == SDLK_EQUALS) savestate_menu_select(11);
                else if (key == SDLK_LEFT || key == SDLK_UP) savestate_menu_select(savestate_menu_slot - 1);
                else if (key == SDLK_RIGHT || key == SDLK_DOWN) savestate_menu_select(savestate_menu_slot + 1);
                else if (key == SDLK_RETURN || key == SDLK_SPACE) savestate_menu_submit(shift ? 1 : 0);
                else if (key == SDLK_l) savestate_menu_submit(0);
                else if (key == SDLK_s) savestate_menu_submit(1);
                else if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE ||
                         host_keymap_match_event(HOST_KEY_SAVE_STATE_MENU, key, e.key.keysym.scancode,
                                                 e.key.keysym.mod))
                    savestate_menu_close();
            } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
                close_players_gamepads();
                refresh_player_devices();
            } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
                refresh_player_devices();
            }
        }
        // A menu closed by the keyboard takes no gamepad action in the same round.
        if (!savestate_menu_open) break;
        // Player 1's gamepad: direction, load (South), save (West), cancel (East).
        SDL_GameController* pad = g_players[0].pad;
        int32_t dir = 0, load = 0, save = 0, cancel = 0;
        if (pad) {
            SDL_GameControllerUpdate();
            // The stick counts as a direction from about half its travel of 32767. Right and down
            // are tested second and win when opposite directions are held.
            const Sint16 x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
            if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) ||
                SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) || x < -16000)
                dir = -1;
            if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ||
                SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || x > 16000)
                dir = 1;
            load = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A);
            save = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_X);
            cancel = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B);
        }
        // The menu's pad hotkey cancels too, once the press that opened it is released.
        const int32_t toggle = hotkey_shortcut_down(1, g_hotkey_pad_save_state_menu) ? 1 : 0;
        // The flag falls in the first round that finds the hotkey up. Until then the press that
        // opened the menu cannot close it.
        if (!toggle) savestate_menu_ignore_toggle_release = false;
        const uint32_t now = g_host_events_ticks();
        // Each button acts on its rising edge only, so holding it submits once. The previous
        // levels are stored after all the tests have used them.
        if (load && !prev_load) savestate_menu_submit(0);
        if (save && !prev_save) savestate_menu_submit(1);
        if (cancel && !prev_cancel) savestate_menu_close();
        else if (toggle && !prev_toggle && !savestate_menu_ignore_toggle_release && savestate_menu_open)
            savestate_menu_close();
        prev_load = load;
        prev_save = save;
        prev_cancel = cancel;
        prev_toggle = toggle;
        if (savestate_menu_open && dir != 0) {
            // A new direction steps at once, since held_dir is 0 after a release; a held one then
            // steps again after 160 ms, about 20 rounds of 8 ms. Held from 1000 ms, it steps at
            // about 1000, 1160 and 1320.
            if (dir != held_dir || now - last_step_ms >= 160) {
                savestate_menu_select(savestate_menu_slot + dir);
                held_dir = dir;
                last_step_ms = now;
            }
        } else if (dir == 0) {
            held_dir = 0;
        }
        // Tested again because a gamepad action may have closed the menu; no further paused
        // picture is then presented.
        if (!savestate_menu_open) break;
        rewind_pause_present();
        starvation_watchdog_heartbeat();
        g_host_events_delay(8);
    }
    pause_loop_leave();
}


uint32_t hotkey_claim_mask() {
    // The order gives each hotkey its bit in g_direct_shortcut_allowed and matches the indexes
    // passed to hotkey_shortcut_down.
    const int32_t hotkeys[4] = {g_hotkey_pad_rewind, g_hotkey_pad_save_state_menu, g_hotkey_pad_fast_forward,
                                g_hotkey_pad_fast_forward_toggle};
    uint32_t claim = 0;
    for (int i = 0; i < 4; ++i) {
        // Gamepad hotkeys are stored as 1000 plus a button mask, so anything below 1000, including
        // 0 for none, claims nothing.
        if (!(g_direct_shortcut_allowed & (1u << i)) || hotkeys[i] < 1000) continue;
        // Rewind's button stays with the game while rewind is disabled or blocked for this title.
        if (i == 0 && (!g_rewind_enabled || psx_rewind_title_blocked())) continue;
        // 1016 gives 16, a single bit, since 16 & 15 is 0, and is claimed. The default 1272 gives
        // 272, which is 256 + 16, and 272 & 271 leaves 256, so it is not.
        const uint32_t mask = (uint32_t)(hotkeys[i] - 1000);
        // Only single buttons are claimed, never combinations.
        if (mask != 0 && (mask & (mask - 1)) == 0) claim |= mask;
    }
    return claim;
}

void hotkey_claims_apply(uint32_t claim, uint32_t held) {
    // A claimed button that is held stays claimed until released, even if its claim ends
    // meanwhile. With claim 16 and held 16 the latch is 16; if the claim drops to 0 it remains 16,
    // and the release clears it. The game therefore never sees the rest of a press that began as a
    // hotkey.
    g_p1_claim_latched = (g_p1_claim_latched | claim) & held;
    g_p1_claimed_buttons = g_p1_claim_latched | claim;
}

void host_frame_hotkey_claims() {
    // Stays 0 without a gamepad, which also drops every latched claim.
    uint32_t held = 0;
    if (SDL_GameController* pad = g_players[0].pad)
        for (int n = 0; n < SDL_CONTROLLER_BUTTON_MAX && n < 26; ++n)
            if (SDL_GameControllerGetButton(pad, (SDL_GameControllerButton)n)) held |= 1u << n;
    hotkey_claims_apply(hotkey_claim_mask(), held);
}
