// The SDL3 calls the host shell uses for its window, displays and display
// modes, fullscreen, the OpenGL context attributes and contexts, the 2D renderer with
// streaming textures and logical presentation, surfaces and the window icon,
// under their SDL3 names and signatures, implemented on SDL2. Handles are
// opaque; code outside this folder never sees an SDL2 header.
#pragma once

#include <cstdint>

#include "platform/sdl3/sdl3_core.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace sdl3 {

using SDL_WindowFlags = uint64_t;
constexpr SDL_WindowFlags SDL_WINDOW_FULLSCREEN = 0x1u;
constexpr SDL_WindowFlags SDL_WINDOW_OPENGL = 0x2u;
constexpr SDL_WindowFlags SDL_WINDOW_HIDDEN = 0x8u;
constexpr SDL_WindowFlags SDL_WINDOW_BORDERLESS = 0x10u;
constexpr SDL_WindowFlags SDL_WINDOW_RESIZABLE = 0x20u;
constexpr SDL_WindowFlags SDL_WINDOW_MAXIMIZED = 0x80u;
constexpr SDL_WindowFlags SDL_WINDOW_HIGH_PIXEL_DENSITY = 0x2000u;
constexpr SDL_WindowFlags SDL_WINDOW_VULKAN = 0x10000000u;

using SDL_DisplayID = uint32_t;  // 0: none

struct SDL_Rect {
    int x, y, w, h;
};

struct SDL_DisplayMode {
    SDL_DisplayID displayID;
    uint32_t format;
    int w, h;
    float pixel_density;
    float refresh_rate;  // 0 when unknown
};

enum SDL_HintPriority { SDL_HINT_DEFAULT, SDL_HINT_NORMAL, SDL_HINT_OVERRIDE };
bool SDL_SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority);

// ---- OpenGL context attributes ----
enum SDL_GLAttr {
    SDL_GL_STENCIL_SIZE,
    SDL_GL_DOUBLEBUFFER,
    SDL_GL_CONTEXT_MAJOR_VERSION,
    SDL_GL_CONTEXT_MINOR_VERSION,
    SDL_GL_CONTEXT_PROFILE_MASK,
    SDL_GL_SHARE_WITH_CURRENT_CONTEXT,
};
constexpr int SDL_GL_CONTEXT_PROFILE_CORE = 0x1;
bool SDL_GL_SetAttribute(SDL_GLAttr attr, int value);

// ---- OpenGL contexts ----
using SDL_GLContext = struct SDL_GLContextState*;  // null: none
using SDL_FunctionPointer = void (*)();
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window);
bool SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context);
bool SDL_GL_DestroyContext(SDL_GLContext context);
// The named entry point of the current driver, or null.
SDL_FunctionPointer SDL_GL_GetProcAddress(const char* name);
bool SDL_GL_SetSwapInterval(int interval);
// False when the interval cannot be read; *interval then holds 0.
bool SDL_GL_GetSwapInterval(int* interval);
bool SDL_GL_SwapWindow(SDL_Window* window);

// ---- Windows ----
SDL_Window* SDL_CreateWindow(const char* title, int w, int h, SDL_WindowFlags flags);
SDL_WindowFlags SDL_GetWindowFlags(SDL_Window* window);
bool SDL_GetWindowSize(SDL_Window* window, int* w, int* h);
bool SDL_GetWindowSizeInPixels(SDL_Window* window, int* w, int* h);
// The window's title (UTF-8); "" for a null window.
bool SDL_SetWindowTitle(SDL_Window* window, const char* title);
const char* SDL_GetWindowTitle(SDL_Window* window);
bool SDL_GetWindowPosition(SDL_Window* window, int* x, int* y);
bool SDL_SetWindowPosition(SDL_Window* window, int x, int y);
bool SDL_SetWindowSize(SDL_Window* window, int w, int h);
bool SDL_SetWindowBordered(SDL_Window* window, bool bordered);
bool SDL_SetWindowResizable(SDL_Window* window, bool resizable);
bool SDL_RestoreWindow(SDL_Window* window);
bool SDL_MaximizeWindow(SDL_Window* window);
// Null mode: borderless desktop-size fullscreen when fullscreen is entered.
bool SDL_SetWindowFullscreenMode(SDL_Window* window, const SDL_DisplayMode* mode);
bool SDL_SetWindowFullscreen(SDL_Window* window, bool fullscreen);
bool SDL_SyncWindow(SDL_Window* window);
bool SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon);

// ---- Displays ----
SDL_DisplayID SDL_GetPrimaryDisplay();
SDL_DisplayID SDL_GetDisplayForWindow(SDL_Window* window);
bool SDL_GetDisplayBounds(SDL_DisplayID display, SDL_Rect* rect);
bool SDL_GetDisplayUsableBounds(SDL_DisplayID display, SDL_Rect* rect);
// The returned records stay valid until the next call of the same function.
const SDL_DisplayMode* SDL_GetCurrentDisplayMode(SDL_DisplayID display);
const SDL_DisplayMode* SDL_GetDesktopDisplayMode(SDL_DisplayID display);
bool SDL_GetClosestFullscreenDisplayMode(SDL_DisplayID display, int w, int h, float refresh_rate,
                                         bool include_high_density_modes, SDL_DisplayMode* closest);

// ---- Cursor ----
bool SDL_ShowCursor();
bool SDL_HideCursor();
bool SDL_CursorVisible();

// ---- 2D renderer ----
constexpr uint32_t SDL_PIXELFORMAT_ARGB8888 = 0x16362004u;
constexpr uint32_t SDL_PIXELFORMAT_ABGR8888 = 0x16762004u;
enum SDL_TextureAccess { SDL_TEXTUREACCESS_STATIC, SDL_TEXTUREACCESS_STREAMING, SDL_TEXTUREACCESS_TARGET };
enum SDL_ScaleMode { SDL_SCALEMODE_NEAREST, SDL_SCALEMODE_LINEAR };
enum SDL_RendererLogicalPresentation {
    SDL_LOGICAL_PRESENTATION_DISABLED,
    SDL_LOGICAL_PRESENTATION_STRETCH,
    SDL_LOGICAL_PRESENTATION_LETTERBOX,
    SDL_LOGICAL_PRESENTATION_OVERSCAN,
    SDL_LOGICAL_PRESENTATION_INTEGER_SCALE,
};
// Null name: the default driver.
SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, const char* name);
bool SDL_SetRenderVSync(SDL_Renderer* renderer, int vsync);
bool SDL_SetRenderLogicalPresentation(SDL_Renderer* renderer, int w, int h, SDL_RendererLogicalPresentation mode);
SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, uint32_t format, SDL_TextureAccess access, int w, int h);
bool SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);

// ---- Surfaces ----
SDL_Surface* SDL_CreateSurfaceFrom(int width, int height, uint32_t format, void* pixels, int pitch);
void SDL_DestroySurface(SDL_Surface* surface);

// The application's folder with a trailing separator, or null; owned by SDL.
const char* SDL_GetBasePath();

}  // namespace sdl3
