// Gamepads under SDL3's names, implemented on SDL2's game-controller API.
// Button and axis numbers are SDL3's; SDL2 numbers buttons 0-20 and the six
// axes the same way. Buttons 21-25 of SDL3 (MISC2..MISC6) do not exist in SDL2:
// their names are not recognised and they never read as pressed.
#pragma once

#include <SDL.h>

using SDL_Gamepad = SDL_GameController;

enum SDL_GamepadButton : int {
    SDL_GAMEPAD_BUTTON_INVALID = -1,
    SDL_GAMEPAD_BUTTON_SOUTH = 0,
    SDL_GAMEPAD_BUTTON_EAST,
    SDL_GAMEPAD_BUTTON_WEST,
    SDL_GAMEPAD_BUTTON_NORTH,
    SDL_GAMEPAD_BUTTON_BACK,
    SDL_GAMEPAD_BUTTON_GUIDE,
    SDL_GAMEPAD_BUTTON_START,
    SDL_GAMEPAD_BUTTON_LEFT_STICK,
    SDL_GAMEPAD_BUTTON_RIGHT_STICK,
    SDL_GAMEPAD_BUTTON_LEFT_SHOULDER,
    SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER,
    SDL_GAMEPAD_BUTTON_DPAD_UP,
    SDL_GAMEPAD_BUTTON_DPAD_DOWN,
    SDL_GAMEPAD_BUTTON_DPAD_LEFT,
    SDL_GAMEPAD_BUTTON_DPAD_RIGHT,
    SDL_GAMEPAD_BUTTON_MISC1,
    SDL_GAMEPAD_BUTTON_RIGHT_PADDLE1,
    SDL_GAMEPAD_BUTTON_LEFT_PADDLE1,
    SDL_GAMEPAD_BUTTON_RIGHT_PADDLE2,
    SDL_GAMEPAD_BUTTON_LEFT_PADDLE2,
    SDL_GAMEPAD_BUTTON_TOUCHPAD,
    SDL_GAMEPAD_BUTTON_COUNT  // the buttons SDL2 has
};

enum SDL_GamepadAxis : int {
    SDL_GAMEPAD_AXIS_INVALID = -1,
    SDL_GAMEPAD_AXIS_LEFTX = 0,
    SDL_GAMEPAD_AXIS_LEFTY,
    SDL_GAMEPAD_AXIS_RIGHTX,
    SDL_GAMEPAD_AXIS_RIGHTY,
    SDL_GAMEPAD_AXIS_LEFT_TRIGGER,
    SDL_GAMEPAD_AXIS_RIGHT_TRIGGER,
    SDL_GAMEPAD_AXIS_COUNT
};

// The instance ids of the joysticks now connected, in SDL's order; *count (when
// given) receives their number; read exactly that many entries (SDL2's ids
// start at 0, so the 0 that follows them is no end mark). Released with
// SDL_free. Null when SDL cannot allocate it.
SDL_JoystickID* SDL_GetJoysticks(int* count);

// True when the connected joystick `id` has a gamepad mapping.
bool SDL_IsGamepad(SDL_JoystickID id);

// GUID of the connected joystick `id` (all zero when there is none). Its text
// comes from SDL_GUIDToString (32 hexadecimal digits).
SDL_GUID SDL_GetJoystickGUIDForID(SDL_JoystickID id);

// Opens the connected joystick `id` as a gamepad; null on failure.
SDL_Gamepad* SDL_OpenGamepad(SDL_JoystickID id);
void SDL_CloseGamepad(SDL_Gamepad* gamepad);

// True while the device behind the open gamepad is still attached.
bool SDL_GamepadConnected(SDL_Gamepad* gamepad);

// Instance id of an open gamepad. Unlike SDL3 (where 0 means none), SDL2's
// instance ids start at 0 and a failure gives a negative value.
SDL_JoystickID SDL_GetGamepadID(SDL_Gamepad* gamepad);

SDL_Joystick* SDL_GetGamepadJoystick(SDL_Gamepad* gamepad);
SDL_GUID SDL_GetJoystickGUID(SDL_Joystick* joystick);

// The gamepad's name, or null when it has none.
const char* SDL_GetGamepadName(SDL_Gamepad* gamepad);

bool SDL_GetGamepadButton(SDL_Gamepad* gamepad, SDL_GamepadButton button);
Sint16 SDL_GetGamepadAxis(SDL_Gamepad* gamepad, SDL_GamepadAxis axis);

// Starts (or with 0, 0 stops) the gamepad's motors; true on success.
bool SDL_RumbleGamepad(SDL_Gamepad* gamepad, Uint16 low_frequency, Uint16 high_frequency, Uint32 duration_ms);

// Button and axis from SDL's names ("a", "dpup", "leftx", ...; case is
// ignored); SDL_GAMEPAD_BUTTON_INVALID / SDL_GAMEPAD_AXIS_INVALID when unknown.
SDL_GamepadButton SDL_GetGamepadButtonFromString(const char* str);
SDL_GamepadAxis SDL_GetGamepadAxisFromString(const char* str);
