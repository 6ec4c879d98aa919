// The host window and display cadence (see window_cadence.h).
#include "host/present/window_cadence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gpu/gpu_display.h"
#include "host/audio/audio_output.h"
#include "host/services/host_services.h"
#include "host/netplay/netplay.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"
#include "platform/sdl3/sdl3_video.h"
#include "runtime/irq/interrupts.h"
#include "host/services/mods_services.h"
#include "renderer/passes/vr_hooks.h"

SDL_Window* sdl_window = nullptr;
SDL_Renderer* sdl_renderer = nullptr;
SDL_Texture* sdl_texture = nullptr;
int sdl_texture_width = 0;
int sdl_texture_height = 0;
// Goes up with each created texture, so a picture kept for an earlier texture can be told from the
// current one.
uint64_t sdl_texture_generation = 0;
uint32_t* sdl_pixel_buf = nullptr;
std::size_t sdl_pixel_buf_capacity = 0;

PsxWindowFullscreen s_window_fullscreen = {0, 0, 0, 0, 0, false, false, false, false};

// 1000 / 59.94, the NTSC field period in milliseconds.
constexpr double k_ntsc_period_ms = 16.683350016683352;
// The guest's own period. g_frame_period_ms beside it is the one used for pacing and may be moved
// to the panel's period when the two are close.
double g_guest_frame_period_ms = k_ntsc_period_ms;
double g_frame_period_ms = k_ntsc_period_ms;
double g_host_refresh_hz = 0.0;
double g_host_refresh_max_hz = 0.0;
// 0 means the display has not been probed yet.
uint64_t g_host_refresh_last_probe_ms = 0;
uint32_t g_host_refresh_display_idx = 0;
int32_t g_video_timing_generation_seen = 0;
int32_t s_present_mode = 0;

namespace {

// A positive decimal from the environment, read once; 0 when unset or not positive.
double env_positive_decimal(const char* name, double& cache, bool& read) {
    if (!read) {
        read = true;
        cache = 0.0;
        if (const char* s = std::getenv(name)) {
            char* end = nullptr;
            const double v = std::strtod(s, &end);
            // The whole string must be a number, so "60Hz" is refused and the cache stays 0.
            if (end != s && *end == '\0' && v > 0.0) cache = v;
            else if (*s) std::fprintf(stderr, "quillomar: %s=%s ignored (not a positive number)\n", name, s);
        }
    }
    return cache;
}

double env_refresh_hz() {
    static double v;
    static bool read = false;
    return env_positive_decimal("PSX_HOST_REFRESH_HZ", v, read);
}
double env_refresh_max_hz() {
    static double v;
    static bool read = false;
    return env_positive_decimal("PSX_HOST_REFRESH_MAX_HZ", v, read);
}

// PS1_ZENDREL_REFRESH_HZ as a positive integer, else 0.
int requested_exclusive_refresh() {
    const char* s = std::getenv("PS1_ZENDREL_REFRESH_HZ");
    if (!s || !*s) return 0;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    // Trailing text, zero, negative numbers and values from 100000 up all count as no request.
    return (*end == '\0' && v > 0 && v < 100000) ? (int)v : 0;
}

SDL_DisplayID window_display(SDL_Window* window) {
    // Without a window, or when its display cannot be found, the primary display stands in. The
    // result is 0 when that fails too.
    SDL_DisplayID d = window ? SDL_GetDisplayForWindow(window) : 0;
    if (d == 0) d = SDL_GetPrimaryDisplay();
    return d;
}

}  // namespace

void configure_core_gl_context_attributes() {
    // SDL reads these attributes when the window and context are created, so this has to run
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// Works out a window size from the width alone; the incoming height is ignored and recomputed from
// the aspect. uw and uh are the usable display area, and values below 1 mean unknown. A width
// below 1 asks for a default size.
void clamp_window_aspect_in(int* width, int* height, int num, int den, int uw, int uh) {
    if (num <= 0 || den <= 0) num = 4, den = 3;
    int w = *width;
    if (uw > 0) {
        bool clamp = true;
        if (w < 1) {
            if (uh < 1) {
                w = std::max(640, num * 480 / den);
                clamp = false;
            } else {
                // The default is a whole multiple of 240 lines, at least 2. For 4:3 and a usable
                // height of 1440 the scale is 4, giving 1280x960.
                const int scale = std::max(2, uh / 360);
                w = std::max(640, scale * num * 240 / den);
            }
        } else {
            w = std::max(640, w);
            // With the usable height unknown, the width is not limited either.
            if (uh < 1) clamp = false;
        }
        if (clamp) {
            // This limit comes after the 640 minimum, so a small display can push the width below
            // 640. At 4:3, a width of 1920 in 1920x1040 would need 1440 lines, so it becomes 1386
            // and the height 1039.
            w = std::min(w, uw);
            if ((long long)w * den / num > uh) w = uh * num / den;
        }
    } else {
        w = w >= 1 ? std::max(640, w) : std::max(640, num * 480 / den);
    }
    *width = w;
    *height = den * w / num;
}

void clamp_window_aspect(int* width, int* height, int num, int den) {
    SDL_Rect r{0, 0, 0, 0};
    const SDL_DisplayID d = SDL_GetPrimaryDisplay();
    // A failed query leaves zeros, which selects the branch without an upper limit.
    if (d == 0 || !SDL_GetDisplayUsableBounds(d, &r)) r = SDL_Rect{0, 0, 0, 0};
    clamp_window_aspect_in(width, height, num, den, r.w, r.h);
}

// Mode 0 is a normal window, 1 a borderless window covering the display, 2 exclusive fullscreen.
// The state holds the current mode and the window's look from before it left mode 0. Returns 0 on
// success or when the mode is already set, and -1 otherwise.
int psx_window_fullscreen_set(SDL_Window* window, PsxWindowFullscreen* state, int mode) {
    if (!window || !state || mode < 0 || mode > 2) return -1;
    if (state->mode == mode) return 0;

    // Queries first: a failed one changes nothing.
    const SDL_DisplayID display = window_display(window);
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_DisplayMode chosen{};
    if (mode == 1) {
        if (display == 0 || !SDL_GetDisplayBounds(display, &bounds)) return -1;
    } else if (mode == 2) {
        if (display == 0) return -1;
        const SDL_DisplayMode* desktop = SDL_GetDesktopDisplayMode(display);
        if (!desktop) return -1;
        // Copied because the pointer refers to SDL's own data and more display calls follow.
        const SDL_DisplayMode desk = *desktop;
        if (!SDL_GetClosestFullscreenDisplayMode(display, desk.w, desk.h, desk.refresh_rate, true, &chosen))
            return -1;
        if (const int want = requested_exclusive_refresh()) {
            SDL_DisplayMode at{};
            // The closest mode may have quite another rate, so it is checked. For a request of 60,
            // 59.94 passes and 75 does not; the desktop match found above then stays in use.
            if (SDL_GetClosestFullscreenDisplayMode(display, desk.w, desk.h, (float)want, true, &at) &&
                std::fabs(at.refresh_rate - want) <= 0.6) {
                chosen = at;
                std::printf("Veltrane: requested refresh %d Hz accepted at %dx%d\n", want, at.w, at.h);
            } else {
                std::printf("Veltrane: refresh %d Hz unsupported at %dx%d; using desktop %.2f Hz\n", want,
                            desk.w, desk.h, (double)desk.refresh_rate);
            }
        }
    }

    // Saved only when leaving mode 0. Going from 1 to 2 must not replace the window's own geometry
    // with the borderless one.
    if (state->mode == 0) {
        const SDL_WindowFlags flags = SDL_GetWindowFlags(window);
        state->was_bordered = (flags & SDL_WINDOW_BORDERLESS) == 0;
        state->was_resizable = (flags & SDL_WINDOW_RESIZABLE) != 0;
        // Read before the restore below, which would clear the flag.
        state->was_maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
        if (state->was_maximized) SDL_RestoreWindow(window);
        SDL_GetWindowPosition(window, &state->saved_x, &state->saved_y);
        SDL_GetWindowSize(window, &state->saved_w, &state->saved_h);
        state->cursor_was_visible = SDL_CursorVisible();
    }

    // Every switch first goes back to a plain window, so the border, size and position calls below
    // do not act on a fullscreen one. SDL may carry out window changes later, so the sync waits
    // for them.
    SDL_SetWindowFullscreen(window, false);
    SDL_SetWindowFullscreenMode(window, mode == 2 ? &chosen : nullptr);
    SDL_RestoreWindow(window);
    SDL_SyncWindow(window);

    // This mode is an ordinary window without a border, laid over the display bounds; SDL's
    // fullscreen state stays off.
    if (mode == 1) {
        SDL_SetWindowBordered(window, false);
        SDL_SetWindowResizable(window, false);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        SDL_SyncWindow(window);
        state->mode = 1;
        SDL_HideCursor();
        return 0;
    }
    // Shared by modes 0 and 2. Coming from mode 1, this undoes the borderless look before
    // exclusive fullscreen is entered.
    SDL_SetWindowBordered(window, state->was_bordered);
    SDL_SetWindowResizable(window, state->was_resizable);
    if (state->saved_w > 0 && state->saved_h > 0) SDL_SetWindowSize(window, state->saved_w, state->saved_h);
    SDL_SetWindowPosition(window, state->saved_x, state->saved_y);
    if (mode == 2) {
        if (!SDL_SetWindowFullscreen(window, true)) return -1;
    } else if (state->was_maximized) {
        // Comes after the size and position, so the window has its normal geometry to return to
        // when it is un-maximized.
        SDL_MaximizeWindow(window);
    }
    SDL_SyncWindow(window);
    state->mode = mode;
    // A cursor that was already hidden in windowed mode stays hidden.
    if (mode == 0 && state->cursor_was_visible) SDL_ShowCursor();
    else SDL_HideCursor();
    return 0;
}

int psx_sdl_display_pixel_height(SDL_Window* window) {
    const SDL_DisplayID d = window_display(window);
    if (d == 0) return 0;
    const SDL_DisplayMode* m = SDL_GetCurrentDisplayMode(d);
    if (!m) return 0;
    // SDL gives the mode height in window units, and the density turns it into pixels: 1080 at
    // density 2.0 gives 2160. A missing density counts as 1.
    const double density = m->pixel_density > 0.0f ? m->pixel_density : 1.0;
    return (int)std::lround(m->h * density);
}

// Decides whether the driver's vsync may set the pace. Any doubt gives false: vsync off or
// unsuitable, pacing off, interpolation, netplay, or an unknown rate.
bool psx_present_vsync_owns_cadence() {
    if (g_video_vsync == 0 || g_video_vsync == 2) return false;
    if (g_present_vsync_disabled != 0) return false;
    if (!(g_frame_period_ms > 0.0)) return false;
    if (g_frame_interpolation != 0) return false;
    if (g_netplay_vsync_forced_off || psx_netplay_active()) return false;
    if (!(g_host_refresh_hz > 0.0) || !(g_guest_frame_period_ms > 0.0)) return false;
    const double guest_hz = 1000.0 / g_guest_frame_period_ms;
    // The panel must be within 2 percent of the guest. For 59.94 Hz that is about 1.2 Hz, so 60
    // passes; 144 fails, since waiting for each refresh would run the guest too fast.
    return std::fabs(g_host_refresh_hz - guest_hz) <= 0.02 * guest_hz;
}

int present_effective_swap_interval() { return psx_present_vsync_owns_cadence() ? g_video_vsync : 0; }

// Passes the interval to each active backend. It has to run again after a change to anything
// psx_present_vsync_owns_cadence reads, since the backends keep the last value given.
void apply_present_cadence() {
    const int interval = present_effective_swap_interval();
    if (g_gl_active) gl_renderer_set_swap_interval(interval);
    if (g_vk_active) vk_renderer_set_present_mode(interval);
    if (sdl_renderer) SDL_SetRenderVSync(sdl_renderer, interval != 0 ? 1 : 0);
    s_present_mode = interval;
}

void refresh_host_display_cadence_with(double hz, uint32_t display, int force) {
    // Changes of up to 0.05 Hz on the same display are treated as noise unless forced.
    if (!force && display == g_host_refresh_display_idx && std::fabs(hz - g_host_refresh_hz) <= 0.05) return;
    // Starts from the guest's period, so moving from a matching panel to one that does not match
    // undoes the earlier adjustment.
    g_frame_period_ms = g_guest_frame_period_ms;
    g_host_refresh_display_idx = display;
    g_host_refresh_hz = hz;
    const double guest_hz = g_guest_frame_period_ms > 0.0 ? 1000.0 / g_guest_frame_period_ms : 0.0;
    if (hz > 0.0 && g_guest_frame_period_ms > 0.0 && std::fabs(hz - guest_hz) <= 0.02 * guest_hz) {
        // A 60 Hz panel changes the NTSC period from 16.6834 to 16.6667 ms, a speed-up of about
        // 0.1 percent.
        g_frame_period_ms = 1000.0 / hz;
        std::printf("quillomar: sync-to-host-refresh: pacing to %.1f Hz panel (%.4f ms/frame)\n", hz,
                    g_frame_period_ms);
    } else if (!(hz > 0.0)) {
        std::printf("quillomar: host refresh unknown; keeping %.2f Hz pacing\n", guest_hz);
    } else {
        std::printf("quillomar: host panel %.1f Hz does not match guest cadence; keeping %.2f Hz pacing\n", hz,
                    guest_hz);
    }
    // Must come last, because the vsync decision reads the rate and period set above.
    apply_present_cadence();
}

// Finds the window's display and its rate, applies the environment's overrides and hands the
// result on. Here force skips the change test further down, while reprobe skips the time limit.
void refresh_host_display_cadence(int force, int reprobe) {
    if (!sdl_window) return;
    const SDL_DisplayID display = window_display(sdl_window);
    const uint64_t now = SDL_GetTicks();
    // At most one probe a second while the window stays on the same display; a move to another
    // display is taken up at once.
    if (!reprobe && g_host_refresh_last_probe_ms != 0 && now - g_host_refresh_last_probe_ms < 1000 &&
        display == g_host_refresh_display_idx)
        return;
    // A tick count of 0 is stored as 1, because 0 stands for never probed.
    g_host_refresh_last_probe_ms = now == 0 ? 1 : now;

    double hz = 0.0;
    if (display != 0)
        if (const SDL_DisplayMode* m = SDL_GetCurrentDisplayMode(display)) hz = m->refresh_rate > 0 ? m->refresh_rate : 0;
    double max = hz;
    if (const double e = env_refresh_hz(); e > 0.0) hz = e;
    if (const double e = env_refresh_max_hz(); e > 0.0) max = e;
    // The maximum is kept at or above the rate in use, even when the overrides disagree.
    g_host_refresh_max_hz = std::max(hz, max);
    refresh_host_display_cadence_with(hz, display, force);
}

// Follows a change of the guest's video standard. The generation number makes calls without a
// change return early.
void sync_guest_cadence_to_video_standard() {
    const int32_t generation = (int32_t)psx_video_timing_generation();
    if (generation == g_video_timing_generation_seen) return;
    g_video_timing_generation_seen = generation;
    // A rate set by a mod wins. The generation already counts as seen, so this change is not
    // looked at again later.
    if (g_mod_native_vblank_rate) return;
    const bool pal = psx_video_timing_is_pal() != 0;
    const double period = pal ? 20.0 : k_ntsc_period_ms;
    if (period == g_guest_frame_period_ms) return;
    // Both periods are set before the host refresh is consulted, so pacing follows the new
    // standard even when there is no window.
    g_guest_frame_period_ms = g_frame_period_ms = period;
    std::printf("quillomar: guest video standard %s: pacing %.2f Hz\n", pal ? "PAL" : "NTSC", 1000.0 / period);
    if (sdl_window) refresh_host_display_cadence(1, 0);
    // The interpolator is given the guest and host rates as values, so it must be told again,
    // after the refresh above has settled them.
    if (g_frame_interpolation && g_gl_active)
        gl_renderer_set_interpolation(g_frame_interpolation, g_host_refresh_hz, g_frame_interpolation_fps,
                                      1000.0 / g_frame_period_ms, g_frame_interpolation_blend);
}

// The tests run in order and the first match names the reason, so an unknown refresh rate is
// reported only when no earlier setting already explains the pacer.
void log_present_cadence() {
    if (psx_present_vsync_owns_cadence())
        std::printf("quillomar: present cadence: driver vsync (%.1f Hz panel; wall-clock cap %.4f ms/frame)\n",
                    g_host_refresh_hz, g_frame_period_ms);
    else if (!(g_frame_period_ms > 0.0))
        std::printf("quillomar: present cadence: uncapped (no pacer, no vsync)\n");
    else if (g_video_vsync == 0 || g_frame_interpolation != 0 || g_netplay_vsync_forced_off)
        std::printf("quillomar: present cadence: wall-clock pacer (%.4f ms/frame)\n", g_frame_period_ms);
    else if (!(g_host_refresh_hz > 0.0))
        std::printf("quillomar: present cadence: wall-clock pacer (%.4f ms/frame); driver vsync off (host refresh "
                    "unknown)\n",
                    g_frame_period_ms);
    else
        std::printf("quillomar: present cadence: wall-clock pacer (%.4f ms/frame); driver vsync off on %.0f Hz "
                    "panel\n",
                    g_frame_period_ms, g_host_refresh_hz);
}

void present_session_reset() {
    // The host frame's own per-session state is reset by the host frame.
    host_frame_session_reset();
    sdl_audio_fadein_left = 0;
    gpu_vblank_clear_deferred_present();
}

SDL_Renderer* psx_sdl_create_renderer(SDL_Window* window, int flags) {
    SDL_Renderer* r = SDL_CreateRenderer(window, nullptr);
    // Values of 2 and up turn vsync on; lower ones leave the renderer's default.
    if (r && flags >= 2) SDL_SetRenderVSync(r, 1);
    return r;
}

// Makes room for at least this many pixels and never shrinks the buffer. Growing may move it, so a
// pointer taken from sdl_pixel_buf earlier must be read again afterwards.
bool ensure_sdl_pixel_buf_capacity(std::size_t pixels) {
    if (sdl_pixel_buf_capacity >= pixels) return true;
    // A count whose byte size does not fit is refused like a failed allocation.
    void* p = pixels <= SIZE_MAX / sizeof(uint32_t) ? std::realloc(sdl_pixel_buf, pixels * sizeof(uint32_t)) : nullptr;
    // A failed realloc leaves the old block alive, so pointer and capacity stay as they were and
    // still belong together.
    if (!p) {
        std::fprintf(stderr, "quillomar: failed to allocate %zu present pixels\n", pixels);
        return false;
    }
    sdl_pixel_buf = static_cast<uint32_t*>(p);
    sdl_pixel_buf_capacity = pixels;
    return true;
}

// Returns 0 when the texture is large enough and -1 when a larger one could not be created, in
// which case the old one remains.
int ensure_sdl_present_texture(int width, int height) {
    if (sdl_texture && width <= sdl_texture_width && height <= sdl_texture_height) return 0;
    // Each side grows on its own: 640x480 followed by a request for 320x512 gives 640x512, so
    // alternating sizes do not recreate the texture each time.
    const int w = std::max(sdl_texture_width, width), h = std::max(sdl_texture_height, height);
    SDL_Texture* t = SDL_CreateTexture(sdl_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) {
        std::fprintf(stderr, "quillomar: SDL_CreateTexture %dx%d failed: %s\n", w, h, SDL_GetError());
        return -1;
    }
    // The filter is chosen at creation; a texture that is reused keeps the one it has.
    SDL_SetTextureScaleMode(t, g_video_aa ? SDL_SCALEMODE_LINEAR : SDL_SCALEMODE_NEAREST);
    SDL_DestroyTexture(sdl_texture);
    sdl_texture = t;
    sdl_texture_width = w;
    sdl_texture_height = h;
    // The new texture does not hold the earlier picture, and the new number makes
    // texture_upload_band send everything.
    ++sdl_texture_generation;
    return 0;
}
