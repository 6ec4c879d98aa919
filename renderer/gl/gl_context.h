// The OpenGL context's life: its creation on a window, the renderer's
// shutdown and the swap interval of the window's context.
#pragma once

struct SDL_Window;

// Creates the context and the renderer's objects on the window; 0 on failure.
int gl_renderer_init_context(SDL_Window* window);
// Why the last gl_renderer_init_context failed, in words a player can read
// (the driver's own text where it gave one); empty after a success.
const char* gl_renderer_init_failure();
// Stops the render thread and releases every object and the context.
void gl_renderer_shutdown();
void gl_renderer_set_swap_interval(int interval);
