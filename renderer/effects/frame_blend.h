// Frame blending: every guest frame the VRAM or native-wide present captures
// the displayed picture into one of three textures, then presents blends of
// the previous and the newest capture at rising alpha on the interpolation
// schedule, paced to the present rate, instead of presenting once.
#pragma once

#include <cstdint>

#include "renderer/effects/frame_pacer.h"
#include "renderer/gl/gl_api.h"

// Settings and state (the thread that owns the GL context).
extern int s_interp_enabled;
extern double s_interp_host_hz, s_interp_target_hz, s_interp_source_hz;
extern int s_interp_blend_mode, s_interp_hold, s_interp_suspended, s_interp_source, s_interp_diag,
    s_interp_xr_gated;
extern int s_interp_cur, s_interp_prev, s_interp_valid;
extern int s_interp_w, s_interp_h, s_interp_src_w, s_interp_src_h, s_interp_source_path;
extern int s_interp_origin_x, s_interp_origin_y, s_interp_linear, s_interp_force_4_3;
extern double s_interp_phase_lo, s_interp_phase_hi;
extern FlipTracker s_interp_flip;
extern InterpSchedule s_interp_schedule;
extern uint64_t s_interp_captures, s_interp_duplicates, s_interp_swaps;
// Source intervals since the render-pass planning last read it.
extern uint64_t s_intervals_since_plan;
// Ticks spent waiting for present deadlines and presenting blended frames.
extern uint64_t s_interp_idle_ticks, s_interp_present_ticks;
extern double s_interp_present_cost;  // running average, ticks

// Host entries.
int gl_renderer_set_interpolation(int enabled, double host_hz, int target_hz, double source_hz, int mode);
int gl_renderer_set_interpolation_blend(int mode);
void gl_renderer_set_interpolation_suspended(int on);
void gl_renderer_set_interpolation_source(int source);
void gl_renderer_interpolation_source_diag(int* source, uint32_t* cadence, uint64_t* captures,
                                           uint64_t* duplicates);
bool gl_renderer_interpolation_owns_cadence();
void gl_renderer_interpolation_diag(int* enabled, int* suspended, int* valid, double* host_hz, double* target_hz,
                                    uint64_t* swaps);
uint64_t gl_renderer_perf_ticks();
uint64_t gl_renderer_perf_frequency();

// Drops the capture history and the render passes' in-between slots.
void interp_reset();
// Takes the displayed picture (x, y, w, h in surface units of fbo); 1 when
// blending took the frame and the caller runs the source interval instead of
// its own present.
int interp_capture(GLuint fbo, int x, int y, int w, int h, int linear, int force_4_3, int path, int origin_x,
                   int origin_y, int content_changed);
// One source interval of blended presents; the counter at its end.
uint64_t interp_present_source_interval();
// One blended present of two captures; 1 when it presented.
int interp_present_pair(GLuint prev_texture, GLuint cur_texture, float alpha, int mode);
// Writes one in-between image of a render-pass slot (RGB rows, top row
// first) as "<dir>/gNNN_II_aPPPPP.png" through a temporary file in dir and a
// rename; 1 on success.
int interp_dump_image(const char* dir, unsigned long long generation, unsigned index, unsigned phase,
                      const uint8_t* rgb, int w, int h);
// Releases the capture framebuffer (context end).
void interp_release();

// The clock the source interval waits on (null: the performance counter
// with host sleeps). Tests give a clock whose sleeps advance it.
void interp_set_clock(const FramePacerClock* clock);
