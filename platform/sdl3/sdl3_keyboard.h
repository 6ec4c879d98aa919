// Keyboard and mouse-button calls under SDL3's names, on SDL2. Key codes, scan
// codes, their names and the modifier bits have the same values in both, so
// SDL2's SDL_GetKeyFromName, SDL_GetScancodeFromName, SDL_GetKeyName and
// SDL_GetScancodeName serve as they are; this header adds what SDL3 spells
// differently.
#pragma once

#include <SDL.h>

#ifndef SDL_SCANCODE_COUNT
#define SDL_SCANCODE_COUNT SDL_NUM_SCANCODES
#endif

#ifndef SDL_KMOD_SHIFT
#define SDL_KMOD_LSHIFT 0x0001u
#define SDL_KMOD_RSHIFT 0x0002u
#define SDL_KMOD_LCTRL 0x0040u
#define SDL_KMOD_RCTRL 0x0080u
#define SDL_KMOD_LALT 0x0100u
#define SDL_KMOD_RALT 0x0200u
#define SDL_KMOD_SHIFT (SDL_KMOD_LSHIFT | SDL_KMOD_RSHIFT)
#define SDL_KMOD_CTRL (SDL_KMOD_LCTRL | SDL_KMOD_RCTRL)
#define SDL_KMOD_ALT (SDL_KMOD_LALT | SDL_KMOD_RALT)
#endif

using SDL_MouseButtonFlags = Uint32;

// SDL3's form: the pointer position as floats (either pointer may be null) and
// the held buttons, bit n-1 for button n.
SDL_MouseButtonFlags SDL_GetMouseState(float* x, float* y);
