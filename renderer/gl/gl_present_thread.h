// The present thread: with the render thread on, finished frames are drawn
// into two to four off-screen slots, and a thread of its own with a second GL
// context (sharing objects with the main one) copies each queued slot to the
// window and swaps. Fences order the GPU work of the two contexts; one mutex
// and one condition variable hand the slots over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sdl3/sdl3_video.h"
#include "renderer/gl/gl_api.h"

// ---- the controller ----

struct PtConfig {
    int32_t slots;  // 2..4
    int32_t reserved;
    int (*ctx)(void* user, int acquire);
    void* (*present)(void* user, int slot, void* fence);
    void (*dispose)(void* user, void* fence);
    void* user;
};

struct PtStats {
    uint64_t submits, presents, waits, wait_ns, present_ns_total, present_ns_max;
    int32_t slots, queued_high;
};

int pt_start(const PtConfig* config);
void pt_stop();
int pt_running();
int pt_current();
int pt_submit(void* fence, void** return_fence, uint64_t* wait_ns);
void pt_drain();
void pt_get_stats(PtStats* stats);

// ---- the renderer's side ----

extern bool s_pt_want, s_pt_on;
extern int s_pt_slots;
extern sdl3::SDL_GLContext s_pt_ctx;
extern GLenum s_pt_format;
extern GLuint s_pts_fbo[4], s_pts_tex[4], s_pts_rb[4];
extern int s_pts_w[4], s_pts_h[4], s_pts_gen[4];
extern GLuint s_ptp_fbo[4];
extern int s_ptp_gen[4];
extern int s_pt_interval_gen, s_ptp_interval_gen;

void pt_end();
GLuint pt_target_fbo();
int pt_cb_ctx(void* user, int acquire);
void* pt_cb_present(void* user, int slot, void* fence);
void pt_cb_dispose(void* user, void* fence);
// Hands the finished frame of the current slot to the present thread (the
// swap while it runs).
void pt_swap();
// Starts the present thread beside the render thread when it was asked for
// (the render-thread start, with the main context current here).
void pt_start_for_render_thread();

void gl_renderer_set_present_thread(int on, int slots);
bool gl_renderer_present_thread_active();
int gl_renderer_present_thread_json(char* buf, size_t size);
