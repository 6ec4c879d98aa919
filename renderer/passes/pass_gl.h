// The GL side of render passes as the engine and the plug-in calls use it:
// begin and end of the three transaction kinds, readiness, diagnostics, the
// planner's cost note and in-between presents, and the stereo stage.
#pragma once

#include <cstdint>

#include "renderer/gl/gl_api.h"
#include "renderer/effects/frame_blend.h"  // gl_renderer_perf_ticks, gl_renderer_perf_frequency
#include "renderer/passes/render_pass.h"

int gl_renderer_pass_begin(int x, int y, int w, int h, int open_generation, uint32_t period, int reuse);
int gl_renderer_stereo_begin(int x, int y, int w, int h, int reuse);
int gl_renderer_local_view_begin(int x, int y, int w, int h);
void gl_renderer_pass_end(uint32_t phase, int keep);
int gl_renderer_stereo_end(int eye, int keep);
int gl_renderer_local_view_end(int commit);
uint32_t gl_renderer_pass_unavailable();
uint32_t gl_renderer_stereo_unavailable();
uint32_t gl_renderer_local_view_unavailable();
void gl_renderer_pass_begin_diag(PassBeginDiag* out);
uint32_t gl_renderer_pass_leaks();
int gl_renderer_pass_verify_vram();
void gl_renderer_pass_note_cost(uint64_t ticks);
void gl_renderer_pass_service_presents();
int gl_renderer_pass_set_flip_shown(int flag);
uint32_t gl_renderer_pass_plan(uint32_t period, uint32_t offset, uint32_t* out, uint32_t capacity,
                               uint32_t* candidates);
int gl_renderer_stereo_publish(uint64_t request, uint64_t cycle, const int32_t views[2][3]);
void gl_renderer_stereo_stage_reset();
void gl_renderer_stereo_reset();
int gl_renderer_stereo_set_presentation(uint32_t mode);
// The shown pair: request number and cycle, presents, the valid flag, the
// staging eye mask, the presentation mode and the left eye's size.
struct PassStereoShown {
    uint64_t request, cycle, presents;
    uint32_t valid, staged_mask, mode, width, height;
};
void gl_pass_stereo_shown(PassStereoShown* out);
// One published pair as recorded for a dump.
struct PassStereoCapture {
    uint64_t request, cycle;
    uint32_t width, height;
    int32_t views[2][3];
};
int gl_pass_stereo_captures(PassStereoCapture* out, int max);
// The shown pair as the VRAM present shows it: its eye textures and their
// size, the source rectangle it was captured from (1x VRAM), its capture cycle
// and the presentation mode. 0 (and nothing filled) while no pair is valid.
struct PassStereoPair {
    GLuint tex[2];
    int w, h;
    int x, y, rw, rh;
    uint64_t cycle;
    uint32_t mode;
};
int gl_pass_stereo_pair(PassStereoPair* out);
// Counts one present of the shown pair.
void gl_pass_note_stereo_present();

// The VRAM write guard of the fill, copy, single-word and upload paths:
// 0 go on, 1 the write is refused (and the transaction fails).
int pass_refuse_write(const char* name, int x, int y, int w, int h);
uint64_t gl_renderer_pass_journaled();
uint64_t gl_renderer_pass_backups_reused();
void gl_renderer_stereo_dump_arm(const char* directory, int count);
// Releases the buffers and journal of the render passes (GL shutdown).
void gl_pass_shutdown();
// The shown stereo pair's eye: its framebuffer (0 without a pair), texture and size.
GLuint gl_pass_stereo_eye(int eye, GLuint* texture, int* w, int* h);
// Notes the allocation step a begin entered (and a GL error it met) in the
// begin diagnostics.
void pass_begin_note_stage(const char* stage, uint32_t gl_error);
// The backups were made at another internal scale: none is reused.
void gl_pass_invalidate_backups();
