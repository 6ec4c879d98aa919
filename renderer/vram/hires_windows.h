// High-resolution windows: in window mode the VRAM surface stays at 1x and
// the displayed columns are drawn again at the window scale K into up to four
// window surfaces (all 512 lines each), created on demand by presentation,
// merged when they can be, counted against the GPU limit and the memory
// budget. Also the renderer-wide services: a VRAM-sized surface at a scale
// and the capture size of the displayed picture.
#pragma once

#include <cstdint>

#include "renderer/gl/gl_api.h"

struct HiwWindow {
    int32_t x0, x1;  // VRAM columns [x0, x1)
    GLuint tex, fbo, rb;
};

constexpr int HIW_MAX = 4;
extern HiwWindow s_hiw_t[HIW_MAX];
extern int s_hiw_n;
extern uint8_t s_hiw_refused_logged;
extern int s_hiw_grows;
extern int s_hiw_last_x0, s_hiw_last_x1;  // columns of the last window present
extern bool s_hiw_scratch_refused_logged;

// Bytes a window over [x0, x1) costs at the window scale.
uint64_t hiw_cost(int x0, int x1);
// A window covering [x0, x1), created (or merged) when needed; null when none
// can be placed (refused once for the run; the display then shows 1x).
HiwWindow* hiw_ensure(int x0, int x1);
// A window for [x0, x1) replacing the windows whose bit is set in merge_mask.
HiwWindow* hiw_alloc_tile(int x0, int x1, unsigned merge_mask);
// The window that contains [x0, x1) whole, or null (no window is created).
HiwWindow* hiw_containing(int x0, int x1);
// Clears colour (r, g, b, 0) and stencil 0 over [x, x + w) x [y, y + h) in
// every window.
void hiw_clear_rect(int x, int y, int w, int h, float r, float g, float b);
// The size at which the displayed picture is worth capturing.
void hiw_capture_size(int w, int h, int use_output_aspect, int* out_w, int* out_h);
// Rebuilds the mask stencil of the columns [x0, x1) and lines [y0, y1) in
// every window overlapping them.
void hiw_rebuild_stencil(int x0, int y0, int x1, int y1);
// Deletes every window and zeroes the window state (context release and the
// scale rule).
void hiw_free_all();

// A VRAM-sized surface at a scale (colour, depth-stencil, framebuffer); 0 on
// failure with the three names zeroed.
int hr_alloc_surface(int scale, GLuint* texture, GLuint* renderbuffer, GLuint* framebuffer);
