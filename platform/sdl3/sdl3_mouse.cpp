// SDL3 mouse, window, clock and event calls on SDL2.
#include "platform/sdl3/sdl3_mouse.h"

// The mode belongs to the whole program, so the window serves only as a condition: null is refused
// in both directions, focus matters only for switching on. Each refusal sets an SDL error.
bool SDL_SetWindowRelativeMouseMode(SDL_Window* window, bool enabled) {
    if (!window) {
        SDL_SetError("no window");
        return false;
    }
    // Switching off skips this test, so a window that has just lost focus can still release the
    // mouse.
    if (enabled && SDL_GetKeyboardFocus() != window) {
        SDL_SetError("window has no keyboard focus");
        return false;
    }
    return SDL_SetRelativeMouseMode(enabled ? SDL_TRUE : SDL_FALSE) == 0;
}

// The step is still one millisecond: 1500 ms gives 1500000000.
Uint64 SDL_GetTicksNS(void) { return SDL_GetTicks64() * 1000000ull; }

// Looks up a gamepad that is already open and adds no reference, so the result needs no close of
// its own.
SDL_Gamepad* SDL_GetGamepadFromID(SDL_JoystickID id) { return SDL_GameControllerFromInstanceID(id); }

bool SDL_GamepadHasAxis(SDL_Gamepad* gamepad, SDL_GamepadAxis axis) {
    if (!gamepad || axis < 0 || axis >= SDL_GAMEPAD_AXIS_COUNT) return false;
    return SDL_GameControllerHasAxis(gamepad, static_cast<SDL_GameControllerAxis>(axis)) == SDL_TRUE;
}

// Flattens an SDL2 event into one record. Fields that do not apply to the kind keep their
// defaults, and a null event gives the default record.
SdlInputEvent SDL_ReadInputEvent(const SDL_Event* event) {
    SdlInputEvent out;
    if (!event) return out;
    // Widened before multiplying, because 5000 ms already gives 5000000000, more than 32 bits
    // hold.
    out.timestamp_ns = static_cast<Uint64>(event->common.timestamp) * 1000000ull;
    switch (event->type) {
    case SDL_WINDOWEVENT:
        // Set for every window sub-event, so one not listed below comes out as kind other with its
        // window filled in.
        out.window = SDL_GetWindowFromID(event->window.windowID);
        switch (event->window.event) {
        case SDL_WINDOWEVENT_HIDDEN: out.kind = SdlInputEventKind::window_hidden; break;
        case SDL_WINDOWEVENT_MINIMIZED: out.kind = SdlInputEventKind::window_minimized; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = SdlInputEventKind::window_focus_lost; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.kind = event->type == SDL_KEYDOWN ? SdlInputEventKind::key_down : SdlInputEventKind::key_up;
        out.window = SDL_GetWindowFromID(event->key.windowID);
        // The physical key position, not the key code, so it does not depend on the keyboard
        // layout.
        out.scancode = event->key.keysym.scancode;
        out.repeat = event->key.repeat != 0;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.kind = event->type == SDL_MOUSEBUTTONDOWN ? SdlInputEventKind::mouse_button_down
                                                      : SdlInputEventKind::mouse_button_up;
        out.window = SDL_GetWindowFromID(event->button.windowID);
        out.button = event->button.button;
        // SDL marks mouse events it makes from touch with this id, which lets callers tell them
        // from a real mouse.
        out.from_touch = event->button.which == SDL_TOUCH_MOUSEID;
        break;
    case SDL_MOUSEMOTION:
        out.kind = SdlInputEventKind::mouse_motion;
        out.window = SDL_GetWindowFromID(event->motion.windowID);
        out.from_touch = event->motion.which == SDL_TOUCH_MOUSEID;
        out.xrel = static_cast<float>(event->motion.xrel);
        out.yrel = static_cast<float>(event->motion.yrel);
        break;
    default:
        break;
    }
    return out;
}
