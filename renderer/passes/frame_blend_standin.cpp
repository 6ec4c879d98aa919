// STAND-IN for the frame-blending and dynamic-resolution state the render
// passes read, until their owners define it: blending is off, so every render pass is refused by
// the GL side (not ready) and nothing is presented.
#include "renderer/passes/blend_neighbours.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN int s_interp_enabled = 0;
PSX_STANDIN int s_interp_suspended = 0;
PSX_STANDIN int s_interp_source = 0;
PSX_STANDIN double s_interp_source_hz = 0;
PSX_STANDIN int s_interp_valid = 0;
PSX_STANDIN int s_interp_w = 0;
PSX_STANDIN int s_interp_h = 0;
PSX_STANDIN int s_interp_source_path = -1;
PSX_STANDIN int s_interp_hold = 0;
PSX_STANDIN int s_interp_blend_mode = 0;
PSX_STANDIN InterpSchedule s_interp_schedule{};
PSX_STANDIN uint64_t s_intervals_since_plan = 0;
PSX_STANDIN double s_present_cost_ema = 0;
PSX_STANDIN double s_interp_idle_ticks = 0;
PSX_STANDIN double s_interp_present_ticks = 0;
PSX_STANDIN int interp_present_pair(GLuint, GLuint, float, int) { return 0; }
PSX_STANDIN int s_dyn_on = 0;
PSX_STANDIN GlHostLedger s_dyn_ledger{};
