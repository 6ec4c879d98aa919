// The SDL3 calls the host shell uses for start-up and shutdown (process
// entry, initialisation, message boxes, window and renderer release, ticks),
// under their SDL3 names and signatures, implemented on SDL2. Handles are
// opaque; code outside this folder never sees an SDL2 header.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace sdl3 {

using SDL_InitFlags = uint32_t;
constexpr SDL_InitFlags SDL_INIT_AUDIO = 0x00000010u;
constexpr SDL_InitFlags SDL_INIT_VIDEO = 0x00000020u;
constexpr SDL_InitFlags SDL_INIT_GAMEPAD = 0x00002000u;
constexpr SDL_InitFlags SDL_INIT_EVENTS = 0x00004000u;

using SDL_MessageBoxFlags = uint32_t;
constexpr SDL_MessageBoxFlags SDL_MESSAGEBOX_ERROR = 0x10u;
constexpr SDL_MessageBoxFlags SDL_MESSAGEBOX_WARNING = 0x20u;
constexpr SDL_MessageBoxFlags SDL_MESSAGEBOX_INFORMATION = 0x40u;

using SDL_main_func = int (*)(int argc, char** argv);

// Runs the program's main function with the process arguments.
int SDL_RunApp(int argc, char** argv, SDL_main_func main_function, void* reserved);

bool SDL_Init(SDL_InitFlags flags);
bool SDL_InitSubSystem(SDL_InitFlags flags);
SDL_InitFlags SDL_WasInit(SDL_InitFlags flags);
void SDL_Quit();
const char* SDL_GetError();
// The video driver in use ("x11", "wayland", "offscreen", ...), or null.
const char* SDL_GetCurrentVideoDriver();
bool SDL_SetHint(const char* name, const char* value);

bool SDL_ShowSimpleMessageBox(SDL_MessageBoxFlags flags, const char* title, const char* message,
                              SDL_Window* window);

// A message box with buttons (SDL3's layout; buttons are shown left to right
// in array order). `buttonid` receives the chosen button's id, or -1 when the
// box was closed without a button.
using SDL_MessageBoxButtonFlags = uint32_t;
struct SDL_MessageBoxButtonData {
    SDL_MessageBoxButtonFlags flags;
    int buttonID;
    const char* text;
};
struct SDL_MessageBoxColorScheme;
struct SDL_MessageBoxData {
    SDL_MessageBoxFlags flags;
    SDL_Window* window;
    const char* title;
    const char* message;
    int numbuttons;
    const SDL_MessageBoxButtonData* buttons;
    const SDL_MessageBoxColorScheme* colorScheme;  // null: the system's colours
};
bool SDL_ShowMessageBox(const SDL_MessageBoxData* messageboxdata, int* buttonid);

// Null handles are ignored.
void SDL_DestroyTexture(SDL_Texture* texture);
void SDL_DestroyRenderer(SDL_Renderer* renderer);
void SDL_DestroyWindow(SDL_Window* window);

// Milliseconds since SDL's initialisation.
uint64_t SDL_GetTicks();
// The high-resolution counter and its ticks per second (at least 1).
uint64_t SDL_GetPerformanceCounter();
uint64_t SDL_GetPerformanceFrequency();
// Frees what SDL keeps for the calling thread (a thread SDL did not create
// calls it before it ends).
void SDL_CleanupTLS();

}  // namespace sdl3

#ifndef ZENDREL_SDL3_IMPLEMENTATION
using namespace sdl3;
#endif
