// SDL3 names over SDL2: start-up, shutdown, message boxes and ticks.
#define ZENDREL_SDL3_IMPLEMENTATION
#include "platform/sdl3/sdl3_core.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <cstddef>
#include <vector>

namespace sdl3 {

// With SDL_MAIN_HANDLED defined, SDL2 must be told that the entry point is taken care of before
// SDL_Init is called, hence the order.
int SDL_RunApp(int argc, char** argv, SDL_main_func main_function, void* /*reserved*/) {
    ::SDL_SetMainReady();
    return main_function(argc, argv);
}

// SDL3's initialisation and message-box flags have SDL2's values.
static_assert(0x10u == SDL_INIT_AUDIO && 0x20u == SDL_INIT_VIDEO && 0x2000u == SDL_INIT_GAMECONTROLLER &&
              0x4000u == SDL_INIT_EVENTS);
static_assert(0x10 == ::SDL_MESSAGEBOX_ERROR && 0x20 == ::SDL_MESSAGEBOX_WARNING &&
              0x40 == ::SDL_MESSAGEBOX_INFORMATION);
namespace {
// The four subsystems offered here; the sum is 0x6030. Other bits are dropped in both directions.
constexpr Uint32 k_init_mask = 0x10u | 0x20u | 0x2000u | 0x4000u;
Uint32 to_sdl2_init(SDL_InitFlags flags) { return flags & k_init_mask; }
SDL_InitFlags from_sdl2_init(Uint32 flags) { return flags & k_init_mask; }
}  // namespace

// SDL2 reports success as 0, SDL3 as true, so the result is compared with 0 here and in the calls
// below.
bool SDL_Init(SDL_InitFlags flags) { return ::SDL_Init(to_sdl2_init(flags)) == 0; }
bool SDL_InitSubSystem(SDL_InitFlags flags) { return ::SDL_InitSubSystem(to_sdl2_init(flags)) == 0; }
// SDL2 takes 0 as a question about all subsystems, so flags of 0 return those of the four that are
// running.
SDL_InitFlags SDL_WasInit(SDL_InitFlags flags) { return from_sdl2_init(::SDL_WasInit(to_sdl2_init(flags))); }
void SDL_Quit() { ::SDL_Quit(); }
const char* SDL_GetError() { return ::SDL_GetError(); }
const char* SDL_GetCurrentVideoDriver() { return ::SDL_GetCurrentVideoDriver(); }
bool SDL_SetHint(const char* name, const char* value) { return ::SDL_SetHint(name, value) == SDL_TRUE; }

// Translates the box and its buttons into SDL2's structures, shows it and waits for the answer. On
// failure buttonid is left untouched.
bool SDL_ShowMessageBox(const SDL_MessageBoxData* data, int* buttonid) {
    if (!data || data->numbuttons < 0 || (data->numbuttons > 0 && !data->buttons)) return false;
    // The array must outlive the call below, since the SDL2 structure only points to it. The texts
    // are still the caller's.
    std::vector<::SDL_MessageBoxButtonData> buttons((std::size_t)data->numbuttons);
    for (int i = 0; i < data->numbuttons; ++i)
        buttons[(std::size_t)i] = {data->buttons[i].flags & 0x3u, data->buttons[i].buttonID, data->buttons[i].text};
    ::SDL_MessageBoxData d{};
    // Keeps the three icon bits (0x10, 0x20, 0x40) and adds SDL2's flag that fixes the button
    // order to the array order.
    d.flags = (data->flags & 0x70u) | ::SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    d.window = data->window;
    d.title = data->title;
    d.message = data->message;
    d.numbuttons = data->numbuttons;
    d.buttons = buttons.data();
    d.colorScheme = nullptr;
    // Stays -1 unless SDL stores a button's id.
    int id = -1;
    if (::SDL_ShowMessageBox(&d, &id) != 0) return false;
    if (buttonid) *buttonid = id;
    return true;
}

bool SDL_ShowSimpleMessageBox(SDL_MessageBoxFlags flags, const char* title, const char* message,
                              SDL_Window* window) {
    return ::SDL_ShowSimpleMessageBox(flags & 0x70u, title, message, window) == 0;
}

// Skipping null here and in the two calls below also keeps SDL2 from replacing the last error text
// with an invalid-handle message.
void SDL_DestroyTexture(SDL_Texture* texture) {
    if (texture) ::SDL_DestroyTexture(texture);
}
void SDL_DestroyRenderer(SDL_Renderer* renderer) {
    if (renderer) ::SDL_DestroyRenderer(renderer);
}
void SDL_DestroyWindow(SDL_Window* window) {
    if (window) ::SDL_DestroyWindow(window);
}

// The 64-bit counter does not wrap after about 49 days as SDL2's 32-bit one does.
uint64_t SDL_GetTicks() { return ::SDL_GetTicks64(); }
uint64_t SDL_GetPerformanceCounter() { return ::SDL_GetPerformanceCounter(); }
void SDL_CleanupTLS() { ::SDL_TLSCleanup(); }
uint64_t SDL_GetPerformanceFrequency() {
    const uint64_t f = ::SDL_GetPerformanceFrequency();
    // Callers divide by this value, so it is kept from being 0.
    return f ? f : 1;
}

}  // namespace sdl3
