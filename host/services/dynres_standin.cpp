// STAND-IN for the OpenGL renderer's dynamic-resolution side (not built): no
// OpenGL, so the renderer allocates no scale ceiling (0), stays at level 1 and
// never steps; the render thread never runs and frame generation produces
// nothing. The two controllers hold the level they were given.
#include <cstring>

#include "host/present/dynres.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN int gl_renderer_dynamic_resolution_ceiling() { return 0; }
PSX_STANDIN int gl_renderer_step_internal_scale_now(int) { return 0; }
PSX_STANDIN void gl_renderer_dynres_stats(GlDynresStats* stats) {
    *stats = GlDynresStats{};
    stats->level = 1;
}
PSX_STANDIN void gl_renderer_host_ledger(GlHostLedger* ledger) { *ledger = GlHostLedger{}; }
PSX_STANDIN void gl_renderer_frame_gen_costs(uint64_t* generated, uint64_t* measured, uint64_t* cost_ns) {
    if (generated) *generated = 0;
    if (measured) *measured = 0;
    if (cost_ns) *cost_ns = 0;
}
PSX_STANDIN void gl_renderer_frame_gen_counts(uint64_t* generated, uint64_t* real) {
    if (generated) *generated = 0;
    if (real) *real = 0;
}
PSX_STANDIN void gl_renderer_frame_gen_hold(int, double) {}

namespace {
int clamp_level(int level, int floor, int ceiling) { return level < floor ? floor : (level > ceiling ? ceiling : level); }

// Both controllers start the same way: cleared, with their parameters, range
// and the start level within it.
template <class State, class Params>
void init_controller(State* state, const Params* params, int floor, int ceiling, int start_level) {
    std::memset(state, 0, sizeof *state);
    state->params = *params;
    state->floor = floor;
    state->ceiling = ceiling;
    state->level = clamp_level(start_level, floor, ceiling);
}
}  // namespace

PSX_STANDIN void dynres_default_params(DynresParams* params) { params->stall_factor = 3.0; }
PSX_STANDIN void dynres_init(DynresState* state, const DynresParams* params, int floor, int ceiling, int start_level) {
    init_controller(state, params, floor, ceiling, start_level);
}
PSX_STANDIN int dynres_force(DynresState* state, int level) {
    state->forced = clamp_level(level, state->floor, state->ceiling);
    state->level = state->forced;
    return state->level;
}
PSX_STANDIN void dynres_hold(DynresState* state, double now, double seconds) { state->hold_until = now + seconds; }
PSX_STANDIN int dynres_sample(DynresState* state, double, const DynresSample*) { return state->level; }
PSX_STANDIN void dynres_note_step_cost(DynresState* state, double seconds) { state->step_cost_s = seconds; }
PSX_STANDIN double dynres_up_blocked_s(const DynresState*, int, double) { return 0.0; }

PSX_STANDIN void dynrt_default_params(DynrtParams* params) { params->stall_factor = 3.0; }
PSX_STANDIN void dynrt_init(DynrtState* state, const DynrtParams* params, int floor, int ceiling, int start_level) {
    init_controller(state, params, floor, ceiling, start_level);
}
PSX_STANDIN void dynrt_arm_descent(DynrtState* state) { state->descent_armed = 1; }
PSX_STANDIN void dynrt_hold(DynrtState* state, double now, double seconds) { state->hold_until = now + seconds; }
PSX_STANDIN int dynrt_force(DynrtState* state, int level) {
    state->forced = clamp_level(level, state->floor, state->ceiling);
    state->level = state->forced;
    return state->level;
}
PSX_STANDIN int dynrt_sample(DynrtState* state, double, const DynrtSample*) { return state->level; }
PSX_STANDIN double dynrt_up_blocked_s(const DynrtState*, int, double) { return 0.0; }
