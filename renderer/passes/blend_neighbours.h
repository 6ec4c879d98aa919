// What the render passes read of frame blending: its settings and capture
// state, the interpolation schedule, the time accumulators of the current
// source interval and the blended present of two textures.
#pragma once

#include <cstdint>

#include "renderer/effects/frame_pacer.h"
#include "renderer/passes/pass_services.h"  // GlHostLedger
#include "renderer/gl/gl_api.h"

extern int s_interp_enabled;
extern int s_interp_suspended;
extern int s_interp_source;  // 1 = frames follow the guest's flips
extern double s_interp_source_hz;
extern int s_interp_valid;  // captures held, 0..2
extern int s_interp_w, s_interp_h;
extern int s_interp_source_path;  // present path of the captures, -1 none
extern int s_interp_hold;
extern int s_interp_blend_mode;
extern InterpSchedule s_interp_schedule;
extern uint64_t s_intervals_since_plan;
extern double s_present_cost_ema;
// Idle and present ticks accumulated over the running source interval.
extern double s_interp_idle_ticks, s_interp_present_ticks;

int interp_present_pair(GLuint prev_texture, GLuint cur_texture, float alpha, int mode);

// Dynamic resolution: on, and its ledger of host-side costs.
extern int s_dyn_on;
extern GlHostLedger s_dyn_ledger;
