// Host events: the SDL event drain of the host frame (window close, controller
// hot-plug, the host key map's actions) and the keyboard query of manual
// fast-forward.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "host/host_frame.h"
#include "host/host_keys.h"
#include "host/host_services.h"
#include "host/input_config.h"
#include "host/local_mouse.h"
#include "host/pad_sampling.h"
#include "host/startup.h"
#include "host/video_settings.h"
#include "host/window_cadence.h"

namespace {

// Empties the SDL event queue and turns window, gamepad and keyboard events into host actions. The
// local mouse sees each event first, and what it takes goes no further. Key presses are matched
// against the host key map, while held fast-forward is read from the keyboard state instead of
// from events. A quit request ends the process from inside the drain.
void quit_from_window_close() {
    crash_trace_set_exit_origin("sdl_window_close");
    shutdown_runtime();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(0);
}

void toggle_fullscreen() {
    // Any fullscreen mode toggles to windowed (0). From windowed, the configured mode is used, or
    // mode 1 when the setting is 0, so the toggle always changes something.
    const int target = s_window_fullscreen.mode != 0 ? 0 : (g_fullscreen != 0 ? g_fullscreen : 1);
    if (psx_window_fullscreen_set(sdl_window, &s_window_fullscreen, target) < 0) {
        host_osd_push("Fullscreen change failed", 1500);
        return;
    }
    host_osd_push(s_window_fullscreen.mode != 0 ? "Fullscreen" : "Windowed", 1500);
}

void on_key_down(const SDL_KeyboardEvent& k) {
    const int32_t key = k.keysym.sym;
    const int32_t sc = k.keysym.scancode;
    const uint32_t mods = k.keysym.mod;
    const bool repeat = k.repeat != 0;
    // Auto-repeat is ignored here, so holding a key does not flip a toggle back and forth. The
    // else-if chain lets one press trigger at most one of these three actions.
    if (!repeat) {
        if (host_keymap_match_event(HOST_KEY_REWIND, key, sc, mods)) {
            psx_local_mouse_reset();
            psx_rewind_toggle();
        } else if (host_keymap_match_event(HOST_KEY_TURBO_TOGGLE, key, sc, mods)) {
            fast_forward_toggle_flip();
        } else if (host_keymap_match_event(HOST_KEY_CAPTURE_MARK, key, sc, mods)) {
            host_osd_push("Capture mark needs a debug-tools build", 2000);
        }
    }
    // Volume accepts auto-repeat, so a held key keeps moving it in steps of 5.
    if (host_keymap_match_event(HOST_KEY_VOLUME_UP, key, sc, mods)) host_volume_adjust(5);
    if (host_keymap_match_event(HOST_KEY_VOLUME_DOWN, key, sc, mods)) host_volume_adjust(-5);
    if (!repeat && host_keymap_match_event(HOST_KEY_FULLSCREEN, key, sc, mods)) toggle_fullscreen();
}

}  // namespace

void drain_host_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (psx_local_mouse_event(&e)) continue;
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                refresh_player_devices();
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Only player 1's or player 2's gamepad going away re-binds.
                if (e.cdevice.which == g_players[0].instance_id || e.cdevice.which == g_players[1].instance_id) {
                    // The controller is closed before the refresh, so devices are bound again
                    // without the removed one.
                    close_controller();
                    refresh_player_devices();
                }
                break;
            case SDL_QUIT:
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
    // With no window there is no focus to lose, so the key query goes ahead.
    const bool focus = !sdl_window || (SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    if (!focus) return false;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    return keys && host_keymap_down(HOST_KEY_TURBO, keys, (uint32_t)SDL_GetModState()) != 0;
}

void host_events_pump() {
    // Updates gamepad state and gathers pending events without removing them; they stay queued for
    // drain_host_events.
    SDL_GameControllerUpdate();
    SDL_PumpEvents();
}

void host_frame_sample_pads() {
    sample_pad_into_sio();
    env_pad_hold_apply();
}

void host_frame_pad_hold() { env_pad_hold_apply(); }
