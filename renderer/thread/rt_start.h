// Turning the render thread on: the start, the context hand-over callback
// and the statistics fragment for the debug server.
#pragma once

#include <cstddef>

bool gl_renderer_render_thread_start(int frames);
void gl_rth_ctx(void* user, int acquire);
int gl_renderer_render_thread_json(char* buf, size_t size);
