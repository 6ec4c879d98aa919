// What the content library calls in its neighbours: the OpenGL renderer's
// replacement-texture services (the texture-pack session keeps the renderer's
// cache of uploaded replacement images and its mode in step with the packs).
#pragma once

#include <cstdint>

// Waits, when a render thread runs and the caller is not it, until the render
// thread has executed everything queued; `tag` names the caller.
void gl_renderer_render_thread_sync(const char* tag);
// Replacement-texture handling on (non-zero) or off.
void gl_renderer_set_hd_texture_mode(int mode);
// Drops every replacement image the renderer has uploaded.
void gl_renderer_clear_hd_texture_cache();
// 1 with the size filled when the renderer holds the image of this content key
// and session generation, else 0.
int gl_renderer_hd_texture_cached(uint64_t key, uint64_t generation, uint32_t* width, uint32_t* height);

// The host frame counter (frames since start-up); stamps captured strings.
extern uint64_t s_frame_count;
