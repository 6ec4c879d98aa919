// The host window: OpenGL context attributes, the default size, the three
// window modes, the display cadence (driver vsync or the wall-clock pacer),
// and the SDL-renderer resources of software presentation.
#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;

struct PsxWindowFullscreen {
    int32_t mode;  // 0 windowed, 1 borderless over the display, 2 exclusive fullscreen
    int32_t saved_x, saved_y, saved_w, saved_h;
    bool was_maximized, was_bordered, was_resizable, cursor_was_visible;
};
extern PsxWindowFullscreen s_window_fullscreen;

extern double g_guest_frame_period_ms;
extern double g_frame_period_ms;
extern double g_host_refresh_hz;
extern double g_host_refresh_max_hz;
extern uint64_t g_host_refresh_last_probe_ms;
extern uint32_t g_host_refresh_display_idx;
extern int32_t g_video_timing_generation_seen;
extern int32_t s_present_mode;

// Inputs owned by the settings, software presentation and frontend settings.
extern int g_video_vsync;  // 1 on, 0 off, -1 adaptive, 2 variable refresh
extern int g_present_vsync_disabled;
extern int g_present_slow_count;  // software presents of 251 ms or more with VSync on
extern int32_t g_frame_interpolation;
extern int32_t g_frame_interpolation_fps;
extern int32_t g_frame_interpolation_blend;
extern int32_t g_frame_interpolation_source;

void configure_core_gl_context_attributes();
void clamp_window_aspect(int* width, int* height, int num, int den);
// The same rule against given usable bounds (uw, uh; uw < 1: unknown).
void clamp_window_aspect_in(int* width, int* height, int num, int den, int uw, int uh);
int psx_window_fullscreen_set(SDL_Window* window, PsxWindowFullscreen* state, int mode);
int psx_sdl_display_pixel_height(SDL_Window* window);
void refresh_host_display_cadence(int force, int reprobe);
// Steps after the probe: `hz` is the panel refresh read (0 unknown) on
// display `display`.
void refresh_host_display_cadence_with(double hz, uint32_t display, int force);
void apply_present_cadence();
int present_effective_swap_interval();
bool psx_present_vsync_owns_cadence();
void sync_guest_cadence_to_video_standard();
void log_present_cadence();
void present_session_reset();
SDL_Renderer* psx_sdl_create_renderer(SDL_Window* window, int flags);
bool ensure_sdl_pixel_buf_capacity(std::size_t pixels);
// Grows the present texture to at least width x height; every texture it
// creates gets the next creation number (sdl_texture_generation).
int ensure_sdl_present_texture(int width, int height);
extern uint64_t sdl_texture_generation;
