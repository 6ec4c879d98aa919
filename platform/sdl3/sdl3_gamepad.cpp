// SDL3 gamepad calls on SDL2's game-controller API. SDL2 addresses joysticks
// not yet opened by device index, SDL3 by instance id: the calls below find the
// device index that holds an instance id.
#include "platform/sdl3/sdl3_gamepad.h"

namespace {

// Linear search over the current devices. The index is good only for immediate use, because
// plugging or unplugging a device can renumber the others. A negative count from SDL skips the
// loop and gives -1.
int device_index_of(SDL_JoystickID id) {
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

}  // namespace

// Builds the list in two steps: room for every counted device plus one closing entry, then the ids
// that could be read. With no joysticks the result is still a non-null array that must be freed.
SDL_JoystickID* SDL_GetJoysticks(int* count) {
    int n = SDL_NumJoysticks();
    if (n < 0) n = 0;
    auto* ids = static_cast<SDL_JoystickID*>(SDL_malloc(sizeof(SDL_JoystickID) * (static_cast<size_t>(n) + 1)));
    if (!ids) {
        if (count) *count = 0;
        return nullptr;
    }
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // A device can vanish between the count and this query, which then gives a negative id.
        // Such entries are left out without a gap: ids 3, -1, 5 become 3, 5 with a count of 2.
        if (id >= 0) ids[kept++] = id;
    }
    ids[kept] = 0;
    if (count) *count = kept;
    return ids;
}

// The index test must come first, since -1 is no device index.
bool SDL_IsGamepad(SDL_JoystickID id) {
    const int index = device_index_of(id);
    return index >= 0 && SDL_IsGameController(index) == SDL_TRUE;
}

SDL_GUID SDL_GetJoystickGUIDForID(SDL_JoystickID id) {
    const int index = device_index_of(id);
    if (index < 0) {
        SDL_GUID none;
        SDL_zero(none);
        return none;
    }
    return SDL_JoystickGetDeviceGUID(index);
}

// SDL2 counts opens of the same device, so each successful open needs its own SDL_CloseGamepad.
SDL_Gamepad* SDL_OpenGamepad(SDL_JoystickID id) {
    const int index = device_index_of(id);
    return index < 0 ? nullptr : SDL_GameControllerOpen(index);
}

void SDL_CloseGamepad(SDL_Gamepad* gamepad) {
    if (gamepad) SDL_GameControllerClose(gamepad);
}

bool SDL_GamepadConnected(SDL_Gamepad* gamepad) {
    return gamepad && SDL_GameControllerGetAttached(gamepad) == SDL_TRUE;
}

SDL_JoystickID SDL_GetGamepadID(SDL_Gamepad* gamepad) {
    SDL_Joystick* joystick = gamepad ? SDL_GameControllerGetJoystick(gamepad) : nullptr;
    // 0 is a valid id in SDL2, so the failure value has to be negative.
    return joystick ? SDL_JoystickInstanceID(joystick) : -1;
}

// The joystick belongs to the gamepad: it is released with it and must not be closed on its own.
SDL_Joystick* SDL_GetGamepadJoystick(SDL_Gamepad* gamepad) {
    return gamepad ? SDL_GameControllerGetJoystick(gamepad) : nullptr;
}

SDL_GUID SDL_GetJoystickGUID(SDL_Joystick* joystick) {
    if (!joystick) {
        SDL_GUID none;
        SDL_zero(none);
        return none;
    }
    return SDL_JoystickGetGUID(joystick);
}

const char* SDL_GetGamepadName(SDL_Gamepad* gamepad) {
    return gamepad ? SDL_GameControllerName(gamepad) : nullptr;
}

// The range test keeps SDL3 numbers that SDL2 lacks away from the cast: 20 (touchpad) is passed
// on, 21 reads as not pressed.
bool SDL_GetGamepadButton(SDL_Gamepad* gamepad, SDL_GamepadButton button) {
    if (!gamepad || button < 0 || button >= SDL_GAMEPAD_BUTTON_COUNT) return false;
    return SDL_GameControllerGetButton(gamepad, static_cast<SDL_GameControllerButton>(button)) != 0;
}

// A result of 0 can mean a centred axis as well as a null gamepad or an axis out of range.
Sint16 SDL_GetGamepadAxis(SDL_Gamepad* gamepad, SDL_GamepadAxis axis) {
    if (!gamepad || axis < 0 || axis >= SDL_GAMEPAD_AXIS_COUNT) return 0;
    return SDL_GameControllerGetAxis(gamepad, static_cast<SDL_GameControllerAxis>(axis));
}

bool SDL_RumbleGamepad(SDL_Gamepad* gamepad, Uint16 low_frequency, Uint16 high_frequency, Uint32 duration_ms) {
    return gamepad && SDL_GameControllerRumble(gamepad, low_frequency, high_frequency, duration_ms) == 0;
}

// The number is used unchanged, as both numberings agree from 0 to 20; a negative result or one
// past 20 becomes INVALID.
SDL_GamepadButton SDL_GetGamepadButtonFromString(const char* str) {
    if (!str) return SDL_GAMEPAD_BUTTON_INVALID;
    const int b = SDL_GameControllerGetButtonFromString(str);
    return (b >= 0 && b < SDL_GAMEPAD_BUTTON_COUNT) ? static_cast<SDL_GamepadButton>(b) : SDL_GAMEPAD_BUTTON_INVALID;
}

SDL_GamepadAxis SDL_GetGamepadAxisFromString(const char* str) {
    if (!str) return SDL_GAMEPAD_AXIS_INVALID;
    const int a = SDL_GameControllerGetAxisFromString(str);
    // Valid axes are 0 to 5, so SDL2's own -1 for an unknown name falls through to INVALID.
    return (a >= 0 && a < SDL_GAMEPAD_AXIS_COUNT) ? static_cast<SDL_GamepadAxis>(a) : SDL_GAMEPAD_AXIS_INVALID;
}
