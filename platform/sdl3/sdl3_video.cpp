// SDL3 names over SDL2: windows, displays and modes, fullscreen, OpenGL
// attributes, the 2D renderer, surfaces and the base path (see sdl3_video.h).
#define ZENDREL_SDL3_IMPLEMENTATION
#include "platform/sdl3/sdl3_video.h"

#include <cmath>
#include <cstring>

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

namespace sdl3 {

// Translates SDL3-style calls into SDL2 ones: display IDs become indexes, int results become bool,
// and enums and modes are mapped. Several window setters forward a request and also note it in the
// window's own data; SDL_SyncWindow takes those notes, clears them and pumps events until the
// window matches or a time limit passes. The fullscreen mode has to be chosen before fullscreen is
// entered, because the marker it leaves decides between exclusive and desktop fullscreen. The
// assertions here let window flags and pixel formats cross over without conversion.
static_assert(SDL_WINDOW_FULLSCREEN == ::SDL_WINDOW_FULLSCREEN && SDL_WINDOW_OPENGL == ::SDL_WINDOW_OPENGL &&
              SDL_WINDOW_HIDDEN == ::SDL_WINDOW_HIDDEN && SDL_WINDOW_BORDERLESS == ::SDL_WINDOW_BORDERLESS &&
              SDL_WINDOW_RESIZABLE == ::SDL_WINDOW_RESIZABLE && SDL_WINDOW_MAXIMIZED == ::SDL_WINDOW_MAXIMIZED &&
              SDL_WINDOW_HIGH_PIXEL_DENSITY == ::SDL_WINDOW_ALLOW_HIGHDPI &&
              SDL_WINDOW_VULKAN == ::SDL_WINDOW_VULKAN);
static_assert(SDL_PIXELFORMAT_ARGB8888 == ::SDL_PIXELFORMAT_ARGB8888 &&
              SDL_PIXELFORMAT_ABGR8888 == ::SDL_PIXELFORMAT_ABGR8888);

namespace {

// Exactly the flags declared in the header. Bits outside it are dropped in both directions, so a
// flag added to the header must be added here too.
constexpr Uint32 k_window_mask = 0x1u | 0x2u | 0x8u | 0x10u | 0x20u | 0x80u | 0x2000u | 0x10000000u;
// Window data used as a yes/no marker: non-null means an explicit display mode was set, null means
// desktop fullscreen.
constexpr const char* k_exclusive_key = "zendrel.exclusive";

// IDs start at 1 so that 0 can mean "none", while SDL2 indexes start at 0. With two displays, ID 2
// gives index 1, and ID 3 gives -1 with the SDL error set.
int display_index(SDL_DisplayID display) {
    const int n = ::SDL_GetNumVideoDisplays();
    if (display == 0 || n <= 0 || display > (SDL_DisplayID)n) {
        ::SDL_SetError("invalid display %u", display);
        return -1;
    }
    return (int)display - 1;
}

// SDL2 modes carry no pixel density, so 1.0 is reported. An unknown refresh rate of 0 stays 0.
SDL_DisplayMode from_sdl2(SDL_DisplayID display, const ::SDL_DisplayMode& m) {
    return SDL_DisplayMode{display, m.format, m.w, m.h, 1.0f, (float)m.refresh_rate};
}

// What was asked of a window and not yet seen applied, kept in the window's
// data until the next SDL_SyncWindow: the size and the position packed in one
// word each (null: nothing asked), the flags as a mask of asked bits and their
// values.
constexpr const char* k_asked_size_key = "zendrel.asked.size";
constexpr const char* k_asked_position_key = "zendrel.asked.position";
constexpr const char* k_asked_flags_key = "zendrel.asked.flags";
// Each bit must fit in the low byte, because ask_flag keeps its value 8 bits higher: fullscreen is
// asked in 0x1 and its value is in 0x100.
constexpr uintptr_t k_ask_fullscreen = 1, k_ask_bordered = 2, k_ask_maximized = 4;
constexpr Uint64 k_sync_bound_ms = 5000;  // stuck guard only: a granted change comes far sooner

// Coordinates are biased so that an asked (0, 0) is not the null "nothing asked".
constexpr Sint64 k_bias = 1 << 30;

// The first number goes in the high 32 bits and the second in the low 32. With the bias, (0, 0) is
// stored as 0x4000000040000000, and small negative positions, as on a display left of the primary
// one, survive the round trip.
void ask_pair(SDL_Window* window, const char* key, int a, int b) {
    const Uint64 packed = ((Uint64)(Uint32)(a + k_bias) << 32) | (Uint32)(b + k_bias);
    ::SDL_SetWindowData(window, key, reinterpret_cast<void*>((uintptr_t)packed));
}

bool asked_pair(SDL_Window* window, const char* key, int* a, int* b) {
    const Uint64 packed = (uintptr_t)::SDL_GetWindowData(window, key);
    // The outputs are left untouched when nothing was asked, so callers initialise them.
    if (!packed) return false;
    *a = (int)((Sint64)(packed >> 32) - k_bias);
    *b = (int)((Sint64)(packed & 0xFFFFFFFFu) - k_bias);
    return true;
}

// The asked flags: the low byte says which were asked, the next byte their values.
void ask_flag(SDL_Window* window, uintptr_t which, bool on) {
    uintptr_t f = (uintptr_t)::SDL_GetWindowData(window, k_asked_flags_key);
    // The latest request for a flag wins and the other flags are kept. Maximize gives 0x404; a
    // restore after it gives 0x004, which means "asked, and asked to be off".
    f |= which;
    f = on ? (f | which << 8) : (f & ~(which << 8));
    ::SDL_SetWindowData(window, k_asked_flags_key, reinterpret_cast<void*>(f));
}

// The window's MOVED and RESIZED events while a sync waits: the server's (or
// the window manager's) answer to an asked position or size, even when it
// grants another one.
struct SyncWatch {
    Uint32 id;
    bool moved = false, resized = false;
};

// Runs while SDL adds events to its queue, so it only observes: the application still receives the
// same events later. Events of other windows are skipped by ID.
int watch_window_events(void* data, ::SDL_Event* e) {
    auto* w = static_cast<SyncWatch*>(data);
    if (e->type == ::SDL_WINDOWEVENT && e->window.windowID == w->id) {
        if (e->window.event == ::SDL_WINDOWEVENT_MOVED) w->moved = true;
        if (e->window.event == ::SDL_WINDOWEVENT_RESIZED || e->window.event == ::SDL_WINDOWEVENT_SIZE_CHANGED)
            w->resized = true;
    }
    // SDL2 ignores the result of an event watch; 0 does not drop the event.
    return 0;
}

}  // namespace

bool SDL_SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority) {
    // Mapped by name, so the two enums need not share numeric values. A priority that is neither
    // override nor normal becomes the default one.
    const ::SDL_HintPriority p = priority == SDL_HINT_OVERRIDE ? ::SDL_HINT_OVERRIDE
                                 : priority == SDL_HINT_NORMAL ? ::SDL_HINT_NORMAL
                                                               : ::SDL_HINT_DEFAULT;
    return ::SDL_SetHintWithPriority(name, value, p) == SDL_TRUE;
}

bool SDL_GL_SetAttribute(SDL_GLAttr attr, int value) {
    ::SDL_GLattr a = ::SDL_GL_STENCIL_SIZE;
    // The header's attributes are numbered from 0 in their own order, so they cannot be cast to
    // SDL2's enum. A new attribute needs a case here, or it would be set as the stencil size.
    switch (attr) {
        case SDL_GL_STENCIL_SIZE: a = ::SDL_GL_STENCIL_SIZE; break;
        case SDL_GL_DOUBLEBUFFER: a = ::SDL_GL_DOUBLEBUFFER; break;
        case SDL_GL_CONTEXT_MAJOR_VERSION: a = ::SDL_GL_CONTEXT_MAJOR_VERSION; break;
        case SDL_GL_CONTEXT_MINOR_VERSION: a = ::SDL_GL_CONTEXT_MINOR_VERSION; break;
        case SDL_GL_CONTEXT_PROFILE_MASK:
            a = ::SDL_GL_CONTEXT_PROFILE_MASK;
            // Only the core profile value is translated; other masks pass through as given.
            if (value == SDL_GL_CONTEXT_PROFILE_CORE) value = ::SDL_GL_CONTEXT_PROFILE_CORE;
            break;
        case SDL_GL_SHARE_WITH_CURRENT_CONTEXT: a = ::SDL_GL_SHARE_WITH_CURRENT_CONTEXT; break;
    }
    // SDL2 reports success as 0, hence the comparison here and in the similar wrappers below.
    return ::SDL_GL_SetAttribute(a, value) == 0;
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    return static_cast<SDL_GLContext>(::SDL_GL_CreateContext(window));
}

bool SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    return ::SDL_GL_MakeCurrent(window, static_cast<::SDL_GLContext>(context)) == 0;
}

bool SDL_GL_DestroyContext(SDL_GLContext context) {
    // SDL2's delete call returns nothing, so a null context is the one failure that can be
    // reported.
    if (!context) {
        ::SDL_SetError("no OpenGL context");
        return false;
    }
    ::SDL_GL_DeleteContext(static_cast<::SDL_GLContext>(context));
    return true;
}

SDL_FunctionPointer SDL_GL_GetProcAddress(const char* name) {
    return reinterpret_cast<SDL_FunctionPointer>(::SDL_GL_GetProcAddress(name));
}

bool SDL_GL_SetSwapInterval(int interval) { return ::SDL_GL_SetSwapInterval(interval) == 0; }

bool SDL_GL_GetSwapInterval(int* interval) {
    // SDL2 answers 0 both for "no synchronisation" and for "unknown"; without
    // a current context the interval cannot be read.
    if (!::SDL_GL_GetCurrentContext()) {
        if (interval) *interval = 0;
        ::SDL_SetError("no current OpenGL context");
        return false;
    }
    if (interval) *interval = ::SDL_GL_GetSwapInterval();
    return true;
}

bool SDL_GL_SwapWindow(SDL_Window* window) {
    ::SDL_GL_SwapWindow(window);
    // The SDL2 swap has no result, so true means only that the call was made.
    return true;
}

SDL_Window* SDL_CreateWindow(const char* title, int w, int h, SDL_WindowFlags flags) {
    // The position is left to SDL and the window system. Flags are cut to 32 bits and masked
    // before SDL2 sees them.
    return ::SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                              (Uint32)flags & k_window_mask);
}

SDL_WindowFlags SDL_GetWindowFlags(SDL_Window* window) {
    // SDL2 marks desktop fullscreen as 0x1001; the mask cuts it to 0x1, so both kinds of
    // fullscreen read as SDL_WINDOW_FULLSCREEN.
    return window ? (SDL_WindowFlags)(::SDL_GetWindowFlags(window) & k_window_mask) : 0;
}

bool SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    if (!window) return false;
    ::SDL_GetWindowSize(window, w, h);
    return true;
}

bool SDL_GetWindowSizeInPixels(SDL_Window* window, int* w, int* h) {
    if (!window) return false;
    ::SDL_GetWindowSizeInPixels(window, w, h);
    return true;
}

bool SDL_SetWindowTitle(SDL_Window* window, const char* title) {
    if (!window || !title) return false;
    ::SDL_SetWindowTitle(window, title);
    return true;
}

const char* SDL_GetWindowTitle(SDL_Window* window) { return window ? ::SDL_GetWindowTitle(window) : ""; }

bool SDL_GetWindowPosition(SDL_Window* window, int* x, int* y) {
    if (!window) return false;
    ::SDL_GetWindowPosition(window, x, y);
    return true;
}

bool SDL_SetWindowPosition(SDL_Window* window, int x, int y) {
    if (!window) return false;
    ::SDL_SetWindowPosition(window, x, y);
    // The "undefined" and "centered" values are placement requests, not coordinates. If they were
    // noted, SDL_SyncWindow would compare the real position with a number the window never
    // reaches.
    if (!SDL_WINDOWPOS_ISUNDEFINED(x) && !SDL_WINDOWPOS_ISCENTERED(x) && !SDL_WINDOWPOS_ISUNDEFINED(y) &&
        !SDL_WINDOWPOS_ISCENTERED(y))
        ask_pair(window, k_asked_position_key, x, y);
    return true;
}

bool SDL_SetWindowSize(SDL_Window* window, int w, int h) {
    if (!window) return false;
    ::SDL_SetWindowSize(window, w, h);
    // Replaces an earlier size that has not been synced, so a sync waits only for the last one.
    ask_pair(window, k_asked_size_key, w, h);
    return true;
}

bool SDL_SetWindowBordered(SDL_Window* window, bool bordered) {
    if (!window) return false;
    ::SDL_SetWindowBordered(window, bordered ? SDL_TRUE : SDL_FALSE);
    ask_flag(window, k_ask_bordered, bordered);
    return true;
}

bool SDL_SetWindowResizable(SDL_Window* window, bool resizable) {
    if (!window) return false;
    ::SDL_SetWindowResizable(window, resizable ? SDL_TRUE : SDL_FALSE);
    return true;
}

bool SDL_RestoreWindow(SDL_Window* window) {
    if (!window) return false;
    ::SDL_RestoreWindow(window);
    // Restoring is noted as "maximized off", so the next sync waits for the maximized flag to
    // disappear.
    ask_flag(window, k_ask_maximized, false);
    return true;
}

bool SDL_MaximizeWindow(SDL_Window* window) {
    if (!window) return false;
    ::SDL_MaximizeWindow(window);
    ask_flag(window, k_ask_maximized, true);
    return true;
}

// Only prepares the next entry into fullscreen. A null mode clears the marker, and a mode SDL2
// refuses returns early and leaves the earlier marker in place.
bool SDL_SetWindowFullscreenMode(SDL_Window* window, const SDL_DisplayMode* mode) {
    if (!window) return false;
    if (mode) {
        ::SDL_DisplayMode m{};
        m.format = mode->format;
        m.w = mode->w;
        m.h = mode->h;
        // SDL2 keeps whole-number rates, so the value is rounded: 59.94 becomes 60, where plain
        // truncation would give 59.
        m.refresh_rate = (int)(mode->refresh_rate + 0.5f);
        if (::SDL_SetWindowDisplayMode(window, &m) != 0) return false;
    }
    ::SDL_SetWindowData(window, k_exclusive_key, mode ? reinterpret_cast<void*>(1) : nullptr);
    return true;
}

bool SDL_SetWindowFullscreen(SDL_Window* window, bool fullscreen) {
    if (!window) return false;
    // Zero asks SDL2 for windowed mode; the marker matters only when entering fullscreen.
    Uint32 flags = 0;
    if (fullscreen)
        flags = ::SDL_GetWindowData(window, k_exclusive_key) ? ::SDL_WINDOW_FULLSCREEN : ::SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A refused change is not noted, so a later sync does not wait for it.
    if (::SDL_SetWindowFullscreen(window, flags) != 0) return false;
    ask_flag(window, k_ask_fullscreen, fullscreen);
    return true;
}

// Blocks the calling thread for up to about k_sync_bound_ms. With nothing asked it succeeds after
// a single pump.
bool SDL_SyncWindow(SDL_Window* window) {
    // Pumps the window's events until what was asked is applied, as SDL2
    // reports it (it flushes the X connection on each pump):
    // - fullscreen, bordered, maximized: the window's flag as asked (bordered
    //   is not checked while fullscreen, where SDL2 leaves it; maximized comes
    //   from the window manager, so a maximize with none never shows);
    // - size and position, the windowed placement (not checked while
    //   fullscreen): as asked, or the server's answer, a RESIZED or MOVED event
    //   of the window since the sync began (a window manager may grant
    //   another place or size).
    // False, with the asked state forgotten, when it is not applied within
    // the stuck guard.
    if (!window) return false;
    int want_w = 0, want_h = 0, want_x = 0, want_y = 0;
    // The notes are read into locals and then cleared, so each request is waited for once,
    // whatever the outcome.
    const bool size = asked_pair(window, k_asked_size_key, &want_w, &want_h);
    const bool position = asked_pair(window, k_asked_position_key, &want_x, &want_y);
    const uintptr_t flags = (uintptr_t)::SDL_GetWindowData(window, k_asked_flags_key);
    ::SDL_SetWindowData(window, k_asked_size_key, nullptr);
    ::SDL_SetWindowData(window, k_asked_position_key, nullptr);
    ::SDL_SetWindowData(window, k_asked_flags_key, nullptr);

    // Registered before the first pump so that an answer arriving in it is not missed. SDL holds a
    // pointer to this local, so the watch must be removed before the function returns.
    SyncWatch watch{::SDL_GetWindowID(window)};
    ::SDL_AddEventWatch(watch_window_events, &watch);
    const Uint64 start = ::SDL_GetTicks64();
    bool applied = false;
    for (;;) {
        ::SDL_PumpEvents();
        const Uint32 have = ::SDL_GetWindowFlags(window);
        const bool fullscreen = (have & ::SDL_WINDOW_FULLSCREEN) != 0;
        // True when the flag was not asked, or when its present state equals the asked one. With
        // flags 0x404 the window must be maximized; with 0x004 it must not be.
        auto flag_as_asked = [&](uintptr_t which, bool on) {
            return !(flags & which) || on == ((flags & (which << 8)) != 0);
        };
        int w = 0, h = 0, x = 0, y = 0;
        ::SDL_GetWindowSize(window, &w, &h);
        ::SDL_GetWindowPosition(window, &x, &y);
        // SDL2 reports "borderless", so that bit is inverted to compare with the asked "bordered".
        // Maximized is checked even in fullscreen, unlike border, size and position.
        applied = flag_as_asked(k_ask_fullscreen, fullscreen) &&
                  (fullscreen || flag_as_asked(k_ask_bordered, (have & ::SDL_WINDOW_BORDERLESS) == 0)) &&
                  flag_as_asked(k_ask_maximized, (have & ::SDL_WINDOW_MAXIMIZED) != 0) &&
                  (!size || fullscreen || watch.resized || (w == want_w && h == want_h)) &&
                  (!position || fullscreen || watch.moved || (x == want_x && y == want_y));
        // The state is tested before the time, so a change seen on the last pass still counts as
        // applied.
        if (applied || ::SDL_GetTicks64() - start >= k_sync_bound_ms) break;
        ::SDL_Delay(1);
    }
    ::SDL_DelEventWatch(watch_window_events, &watch);
    if (!applied) ::SDL_SetError("window state not applied within %llu ms", (unsigned long long)k_sync_bound_ms);
    return applied;
}

bool SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
    if (!window || !icon) return false;
    ::SDL_SetWindowIcon(window, icon);
    return true;
}

// The primary display is SDL2's index 0, hence ID 1; 0 means there is no display.
SDL_DisplayID SDL_GetPrimaryDisplay() { return ::SDL_GetNumVideoDisplays() > 0 ? 1u : 0u; }

SDL_DisplayID SDL_GetDisplayForWindow(SDL_Window* window) {
    if (!window) return 0;
    const int i = ::SDL_GetWindowDisplayIndex(window);
    return i < 0 ? 0u : (SDL_DisplayID)(i + 1);
}

bool SDL_GetDisplayBounds(SDL_DisplayID display, SDL_Rect* rect) {
    const int i = display_index(display);
    ::SDL_Rect r{};
    // The index is tested first so that -1 never reaches SDL2. The caller's rectangle is written
    // only on success.
    if (i < 0 || !rect || ::SDL_GetDisplayBounds(i, &r) != 0) return false;
    *rect = SDL_Rect{r.x, r.y, r.w, r.h};
    return true;
}

bool SDL_GetDisplayUsableBounds(SDL_DisplayID display, SDL_Rect* rect) {
    const int i = display_index(display);
    ::SDL_Rect r{};
    if (i < 0 || !rect || ::SDL_GetDisplayUsableBounds(i, &r) != 0) return false;
    *rect = SDL_Rect{r.x, r.y, r.w, r.h};
    return true;
}

const SDL_DisplayMode* SDL_GetCurrentDisplayMode(SDL_DisplayID display) {
    // One record serves every display, so asking about display 2 overwrites what was returned for
    // display 1. The desktop query has its own record, so both results can be held together.
    static SDL_DisplayMode out;
    const int i = display_index(display);
    ::SDL_DisplayMode m{};
    if (i < 0 || ::SDL_GetCurrentDisplayMode(i, &m) != 0) return nullptr;
    out = from_sdl2(display, m);
    return &out;
}

const SDL_DisplayMode* SDL_GetDesktopDisplayMode(SDL_DisplayID display) {
    static SDL_DisplayMode out;
    const int i = display_index(display);
    ::SDL_DisplayMode m{};
    if (i < 0 || ::SDL_GetDesktopDisplayMode(i, &m) != 0) return nullptr;
    out = from_sdl2(display, m);
    return &out;
}

bool SDL_GetClosestFullscreenDisplayMode(SDL_DisplayID display, int w, int h, float refresh_rate,
                                         bool /*include_high_density_modes*/, SDL_DisplayMode* closest) {
    // SDL2's own search reports the asked refresh for modes whose rate is
    // unknown; SDL3 reports the mode as it is, so the modes are searched here:
    // the smallest mode at least w x h, then the closest refresh rate.
    const int i = display_index(display);
    if (i < 0 || !closest) return false;
    // A negative count, SDL2's error result, skips the loop and ends in the "no display mode"
    // error.
    const int n = ::SDL_GetNumDisplayModes(i);
    bool found = false;
    ::SDL_DisplayMode best{};
    for (int k = 0; k < n; ++k) {
        ::SDL_DisplayMode m{};
        if (::SDL_GetDisplayMode(i, k, &m) != 0 || m.w < w || m.h < h) continue;
        // The smallest mode is the one with the least area, computed in 64 bits. For 1280x720 at
        // 60, 1280x800 (1024000) loses to 1280x720 (921600), and among the 1280x720 modes 60 beats
        // 75.
        const long long area = (long long)m.w * m.h, best_area = (long long)best.w * best.h;
        const float diff = std::fabs((float)m.refresh_rate - refresh_rate);
        const float best_diff = std::fabs((float)best.refresh_rate - refresh_rate);
        // The found test is needed because best starts as 0x0, and no area is below 0. On a full
        // tie the mode listed first stays.
        if (!found || area < best_area || (area == best_area && diff < best_diff)) {
            best = m;
            found = true;
        }
    }
    if (!found) {
        ::SDL_SetError("no display mode of at least %dx%d", w, h);
        return false;
    }
    *closest = from_sdl2(display, best);
    return true;
}

// SDL2 has one call to show, hide and query the cursor; a negative result is its error.
bool SDL_ShowCursor() { return ::SDL_ShowCursor(SDL_ENABLE) >= 0; }
bool SDL_HideCursor() { return ::SDL_ShowCursor(SDL_DISABLE) >= 0; }
bool SDL_CursorVisible() { return ::SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, const char* name) {
    if (!window) return nullptr;
    // -1 lets SDL2 choose the driver. A given name must match exactly, and an unknown one fails
    // instead of falling back to the default.
    int index = -1;
    if (name) {
        const int n = ::SDL_GetNumRenderDrivers();
        for (int d = 0; d < n; ++d) {
            ::SDL_RendererInfo info{};
            if (::SDL_GetRenderDriverInfo(d, &info) == 0 && info.name && std::strcmp(info.name, name) == 0) index = d;
        }
        if (index < 0) {
            ::SDL_SetError("renderer driver %s not available", name);
            return nullptr;
        }
    }
    return ::SDL_CreateRenderer(window, index, 0);
}

bool SDL_SetRenderVSync(SDL_Renderer* renderer, int vsync) {
    // SDL2 takes only on or off here, so any non-zero interval, -1 included, becomes 1.
    return renderer && ::SDL_RenderSetVSync(renderer, vsync != 0 ? 1 : 0) == 0;
}

bool SDL_SetRenderLogicalPresentation(SDL_Renderer* renderer, int w, int h, SDL_RendererLogicalPresentation mode) {
    if (!renderer) return false;
    // A logical size of 0x0 turns logical presentation off; the w and h passed in are ignored.
    if (mode == SDL_LOGICAL_PRESENTATION_DISABLED) return ::SDL_RenderSetLogicalSize(renderer, 0, 0) == 0;
    if (::SDL_RenderSetLogicalSize(renderer, w, h) != 0) return false;
    // Set on each enabling call, so integer scaling left from an earlier mode is switched off
    // again.
    return ::SDL_RenderSetIntegerScale(renderer, mode == SDL_LOGICAL_PRESENTATION_INTEGER_SCALE ? SDL_TRUE
                                                                                                 : SDL_FALSE) == 0;
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, uint32_t format, SDL_TextureAccess access, int w, int h) {
    if (!renderer) return nullptr;
    // An access value that is neither streaming nor target becomes static.
    const int a = access == SDL_TEXTUREACCESS_STREAMING ? ::SDL_TEXTUREACCESS_STREAMING
                  : access == SDL_TEXTUREACCESS_TARGET  ? ::SDL_TEXTUREACCESS_TARGET
                                                        : ::SDL_TEXTUREACCESS_STATIC;
    return ::SDL_CreateTexture(renderer, format, a, w, h);
}

bool SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
    return texture && ::SDL_SetTextureScaleMode(texture, mode == SDL_SCALEMODE_LINEAR ? ::SDL_ScaleModeLinear
                                                                                    : ::SDL_ScaleModeNearest) == 0;
}

SDL_Surface* SDL_CreateSurfaceFrom(int width, int height, uint32_t format, void* pixels, int pitch) {
    if (width <= 0 || height <= 0 || !pixels) return nullptr;
    // SDL2 uses the caller's pixels without copying them, so they must outlive the surface, and
    // destroying it does not free them. The pitch is in bytes.
    return ::SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format);
}

void SDL_DestroySurface(SDL_Surface* surface) {
    if (surface) ::SDL_FreeSurface(surface);
}

const char* SDL_GetBasePath() {
    // SDL2 allocates a new string on each call, so the first result is kept for the life of the
    // process and callers must not free it. A null first result is kept too.
    static char* path = ::SDL_GetBasePath();
    return path;
}

}  // namespace sdl3
