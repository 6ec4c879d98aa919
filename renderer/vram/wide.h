// Native-wide surfaces: one per display buffer of the game, W VRAM columns
// wide and 512 lines high at the display scale, with the margin width M on
// either side of the 4:3 picture; the backend's wide operations, the draw
// set-up and the native-wide redraw of batches, the stale-stencil
// rectangles, the fast path's centre blit, and the settings.
#pragma once

#include <cstdint>

#include "renderer/gl/gl_api.h"

// Local view (all 0 while disabled).
extern int s_view_enabled, s_view_shift, s_view_pad_left, s_view_pad_right;
extern int s_wide_fast;
extern int s_ws_ablate;
extern uint8_t s_wide_refused_logged;
extern uint64_t s_wide_triangle_recovery_count;
extern uint32_t s_bdg_applied;  // wide redraws with a backdrop stretch
extern int s_bd_gate;           // backdrop class of the wide redraw in progress

// Backend operations.
void glb_wide_configure(int w, int margin);
void glb_wide_set_view(int enabled, int shift, int pad_left, int pad_right);
void glb_wide_set_target(int base);
void glb_wide_disable_target();
void glb_wide_clear(int base, int y, int h, uint16_t colour);
void glb_wide_clear_margins(int base, int y, int h, uint16_t colour, int sides);

// Entries.
int gl_renderer_set_wide_fast(int on);
int gl_renderer_get_wide_fast();
int gl_renderer_set_ws_ablate(int mode);
int gl_renderer_get_ws_ablate();
void gl_renderer_note_wide_triangle_recovery(bool n);
uint64_t gl_renderer_wide_triangle_recovery_count();

// Internal operations.
GLuint wide_fbo_for(int base);
int wide_slot_of(GLuint fbo);  // 0..3, -1 when none
int wide_alloc_surface(int scale, GLuint* tex, GLuint* rb, GLuint* fbo);
void wide_free_all();
bool wide_fast_active();
void wide_target_begin(int xoff, GLint u_xoff, GLint u_xhalf);
void wst_note_draw(GLuint fbo, const float* vertices, int count, int stride, int xoff, float xscale, float xcenter,
                   int skip);
void wst_add(int slot, int x0, int y0, int x1, int y1);
void wst_get(int slot, int out[4]);
void wide_stencil_ready();
void wst_rebuild(int slot, int margins_only);
void wide_blit_center(GLuint fbo, int base);
// Rebuild of the wide slots' stencils when mask checking is switched on
// (k: the display scale).
void wide_rebuild_slot_stencils(int k);

// The native-wide redraw after the main draw of a batch or an immediate
// primitive (stride 6 flat, 27 textured): nothing unless a wide target is
// current and wide drawing is on; `redraw` draws the vertices again on the
// bound wide target (depth applied around it by the caller's depth mode).
// Whether a batch needs its native-wide redraw: a wide target is current,
// wide drawing is on and the fast path does not skip the batch.
bool wide_redraw_needed(const float* vertices, int n, int stride, int textured, int gate);
void wide_redraw(const float* vertices, int n, int stride, int textured, int gate, int depth, int mask_check,
                 void (*redraw)(void* ctx), void* ctx);
