// A real window with an SDL renderer for the present tests (on the X server
// the test command starts), set up as the host frame expects it: not
// headless, no anti-aliasing, scale 1, no frame pacing, a fresh session and
// GPU, the game taken as running. tear_down() gives everything back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "gpu/gpu_state.h"
#include "host/frame/host_frame.h"
#include "host/menus/frontend_settings.h"
#include "host/present/window_cadence.h"
#include "host/services/host_services.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/video_settings.h"
#include "platform/sdl3/sdl3_core.h"
#include "platform/sdl3/sdl3_render.h"
#include "runtime/diagnostics/dispatch_trace.h"

struct PresentWindow {
    SDL_Window* window = nullptr;
    double period = 0;

    // A failure here is fatal to the test, and without an X server the test
    // is skipped; either way its body does not run.
    void set_up(const char* title, int w, int h, const char* renderer) {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/test.sh)";
        ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
        window = SDL_CreateWindow(title, w, h, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdl_window = window;
        sdl_renderer = SDL_CreateRenderer(window, renderer);
        ASSERT_NE(sdl_renderer, nullptr) << SDL_GetError();
        g_headless = false;
        g_video_aa = 0;
        g_video_scale = 1;
        period = g_frame_period_ms;
        g_frame_period_ms = 0;
        host_frame_session_reset();
        gpu_init();
        // The game runs: the widescreen projection is not held at 4:3.
        fntrace_restore_game_started(1);
    }

    void tear_down() {
        fntrace_restore_game_started(0);
        host_osd_sdl_release();
        g_frame_period_ms = period;
        SDL_DestroyTexture(sdl_texture);
        sdl_texture = nullptr;
        sdl_texture_width = sdl_texture_height = 0;
        SDL_DestroyRenderer(sdl_renderer);
        sdl_renderer = nullptr;
        sdl_window = nullptr;
        std::free(sdl_pixel_buf);
        sdl_pixel_buf = nullptr;
        sdl_pixel_buf_capacity = 0;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        SDL_Quit();
    }
};
