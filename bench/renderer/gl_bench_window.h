// The renderer benchmarks' hidden window with an OpenGL 3.3 core context
// (a stencil buffer when asked): null when the machine has no such context.
#pragma once

#include "platform/sdl3/sdl3_video.h"

inline SDL_Window* gl_bench_window(int width, int height, bool stencil = false) {
    if (!sdl3::SDL_Init(sdl3::SDL_INIT_VIDEO)) return nullptr;
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_CONTEXT_PROFILE_MASK, sdl3::SDL_GL_CONTEXT_PROFILE_CORE);
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_CONTEXT_MINOR_VERSION, 3);
    if (stencil) sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_STENCIL_SIZE, 8);
    return sdl3::SDL_CreateWindow("bench", width, height, sdl3::SDL_WINDOW_OPENGL | sdl3::SDL_WINDOW_HIDDEN);
}
