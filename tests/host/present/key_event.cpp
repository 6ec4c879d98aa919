// A key press put on SDL's event queue, as the window would deliver it (kept
// apart: SDL's own header does not mix with the SDL layer's the other files
// of the test use).
#include "key_event.h"

#include <SDL.h>

bool push_f9_press() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_F9;
    e.key.keysym.scancode = SDL_SCANCODE_F9;
    return SDL_PushEvent(&e) == 1;
}
