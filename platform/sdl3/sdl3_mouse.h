// Mouse, window, clock and event calls under SDL3's names, on SDL2, for the
// pad sampling and the local mouse policy; also the two gamepad queries they
// need beyond the gamepad layer.
//
// SDL2 has one relative mouse mode for the whole program, not one per window:
// SDL_SetWindowRelativeMouseMode switches it on only while the window given
// has keyboard focus, and off at any time.
#pragma once

#include <SDL.h>

#include "platform/sdl3/sdl3_gamepad.h"

bool SDL_SetWindowRelativeMouseMode(SDL_Window* window, bool enabled);

// Monotonic ticks in nanoseconds (SDL2 counts milliseconds).
Uint64 SDL_GetTicksNS(void);

// The open gamepad of a connected joystick, null when it is not open.
SDL_Gamepad* SDL_GetGamepadFromID(SDL_JoystickID id);
// True when the gamepad's mapping has the axis.
bool SDL_GamepadHasAxis(SDL_Gamepad* gamepad, SDL_GamepadAxis axis);

// SDL's mouse id of events synthesised from touch input.
#ifndef SDL_TOUCH_MOUSEID
#define SDL_TOUCH_MOUSEID ((Uint32)-1)
#endif

// One SDL event as SDL3 reports the kinds the mouse policy tells apart. SDL2
// reports window changes as sub-events of one type and has no mouse-removed
// event; its timestamps are milliseconds, given here in nanoseconds.
enum class SdlInputEventKind {
    other,
    window_hidden,
    window_minimized,
    window_focus_lost,
    mouse_removed,
    key_down,
    key_up,
    mouse_button_down,
    mouse_button_up,
    mouse_motion,
};

struct SdlInputEvent {
    SdlInputEventKind kind = SdlInputEventKind::other;
    SDL_Window* window = nullptr;  // the event's window, null when none or gone
    Uint64 timestamp_ns = 0;
    int scancode = 0;              // key events
    bool repeat = false;           // key events
    int button = 0;                // mouse button events, 1..5 for the usual buttons
    bool from_touch = false;       // mouse events synthesised from touch or pen
    float xrel = 0.0f, yrel = 0.0f;  // motion
};

SdlInputEvent SDL_ReadInputEvent(const SDL_Event* event);
