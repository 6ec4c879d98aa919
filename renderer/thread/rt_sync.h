// The renderer's side of the render thread: the two CPU copies of VRAM (the
// public one that belongs with the GL state, the private one the emulation
// thread uses while the render thread runs detached), the synchronisation
// every renderer entry point performs first, and the per-frame hand-back.
#pragma once

#include <cstdint>

extern uint16_t* s_rth_vram_pub;
extern uint16_t* s_rth_vram_priv;
extern uint8_t s_rth_on;

// Binds a CPU copy of VRAM: the renderer's, the software rasteriser's and
// the texture packs' view.
void rth_bind_vram(uint16_t* copy);
// Whether the render thread may run detached (the frame boundary's rule).
bool rth_eligible();

void gl_renderer_render_thread_sync(const char* reason);
void gl_rth_acquire(const char* reason);
bool gl_renderer_render_thread_active();
void gl_renderer_render_thread_frame_boundary();
