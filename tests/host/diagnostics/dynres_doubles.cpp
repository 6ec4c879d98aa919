/*
 * Defines the renderer's and the controllers' functions under their real names, so the host code
 * links to these and runs without a renderer. All of them share one global script: a test writes
 * the answers into it, the host's calls read them, and calls and samples are appended for the test
 * to check afterwards. reset() replaces the whole script, so answers and records go together. A
 * level travels from the script through a sample's answer to the host, and comes back as a step
 * that changes the script's renderer level.
 */
#include "dynres_doubles.h"

#include <cstdio>
#include <cstring>

namespace dynres_double {
Script g;
void reset() { g = Script{}; }
std::vector<Call> calls(const std::string& what) {
    std::vector<Call> out;
    for (const Call& c : g.calls)
        if (c.what == what) out.push_back(c);
    return out;
}
}  // namespace dynres_double

using dynres_double::g;

int gl_renderer_dynamic_resolution_ceiling() { return g.ceiling; }
// Each request is recorded before it is judged, so calls("step") counts requests and steps_applied
// counts changes. With level 4 and ceiling 5, a request for 4 or 6 returns 0 and changes nothing,
// while 3 returns 1 and becomes the level.
int gl_renderer_step_internal_scale_now(int level) {
    g.calls.push_back({"step", (double)level});
    if (level == g.level || level < 1 || level > g.ceiling) return 0;
    g.level = level;
    ++g.steps_applied;
    return 1;
}
void gl_renderer_dynres_stats(GlDynresStats* stats) {
    *stats = GlDynresStats{};
    stats->level = g.level;
    stats->ceiling = g.ceiling;
    stats->last_prep_ms = 0.25;
    stats->hr_reallocs = 2;
}
void gl_renderer_host_ledger(GlHostLedger* ledger) { *ledger = g.ledger; }
bool gl_renderer_render_thread_active() { return g.render_thread; }
int gl_renderer_render_thread_measure(int on) {
    g.calls.push_back({"measure", (double)on});
    return 0;
}
void gl_renderer_render_thread_costs(GlRenderThreadCosts* costs) { *costs = g.costs; }
void rt_get_stats(RtStats* stats) { *stats = g.rt; }
void gl_renderer_frame_gen_costs(uint64_t* generated, uint64_t* measured, uint64_t* cost_ns) {
    *generated = g.fg_generated;
    *measured = g.fg_measured;
    *cost_ns = g.fg_cost_ns;
}
void gl_renderer_frame_gen_counts(uint64_t* generated, uint64_t* real) {
    if (generated) *generated = g.fg_generated;
    if (real) *real = 0;
}
void gl_renderer_frame_gen_hold(int mode, double seconds) { g.calls.push_back({"fg_hold", (double)mode, seconds}); }

namespace {
template <typename S>
int answer(S* s) {
    // A scripted level and decision serve one sample: they are used up here, and the next sample
    // keeps the level unless the test sets them again.
    if (g.next_level > 0) {
        s->level = g.next_level;
        g.next_level = -1;
    }
    if (g.decision) {
        // The sequence number rises with each scripted decision, so the same text given twice
        // still counts as two.
        ++s->decision_seq;
        std::snprintf(s->decision, sizeof s->decision, "%s", g.decision);
        g.decision = nullptr;
    }
    return s->level;
}

// Both controllers' doubles start alike and record the call.
template <class State, class Params>
void init_controller(const char* name, State* s, const Params* params, int floor, int ceiling, int start_level) {
    // Clears what an earlier run left, such as a forced level or a hold, before the given values
    // go in.
    std::memset(s, 0, sizeof *s);
    s->params = *params;
    s->floor = floor;
    s->ceiling = ceiling;
    s->level = start_level;
    s->last_reason = "start";
    g.calls.push_back({name, (double)floor, (double)ceiling, (double)start_level});
}
}  // namespace

void dynres_default_params(DynresParams* params) { params->stall_factor = 2.5; }
const char* dynres_init(DynresState* s, const DynresParams* params, int floor, int ceiling, int start_level) {
    init_controller("dynres_init", s, params, floor, ceiling, start_level);
    return s->last_reason;
}
int dynres_force(DynresState* s, int level) {
    g.calls.push_back({"dynres_force", (double)level});
    s->forced = level + 1;  // the double's controller answers one above the request
    s->level = s->forced;
    return s->level;
}
void dynres_hold(DynresState* s, double now, double seconds) {
    s->hold_until = now + seconds;
    g.calls.push_back({"dynres_hold", seconds});
}
int dynres_sample(DynresState* s, double, const DynresSample* sample) {
    g.pc_samples.push_back(*sample);
    return answer(s);
}
void dynres_note_step_cost(DynresState* s, double seconds) { s->step_cost_s = seconds; }
// With floor 3, levels 4 and 5 answer blocked_s and level 3 answers 0.
double dynres_up_blocked_s(const DynresState* s, int level, double) { return level > s->floor ? g.blocked_s : 0.0; }

void dynrt_default_params(DynrtParams* params) { params->stall_factor = 2.5; }
const char* dynrt_init(DynrtState* s, const DynrtParams* params, int floor, int ceiling, int start_level) {
    init_controller("dynrt_init", s, params, floor, ceiling, start_level);
    return s->last_reason;
}
void dynrt_arm_descent(DynrtState* s) {
    s->descent_armed = 1;
    g.calls.push_back({"dynrt_arm_descent"});
}
void dynrt_hold(DynrtState* s, double now, double seconds) {
    s->hold_until = now + seconds;
    g.calls.push_back({"dynrt_hold", seconds});
}
int dynrt_force(DynrtState* s, int level) {
    g.calls.push_back({"dynrt_force", (double)level});
    s->forced = level + 1;
    s->level = s->forced;
    return s->level;
}
int dynrt_sample(DynrtState* s, double, const DynrtSample* sample) {
    g.rt_samples.push_back(*sample);
    return answer(s);
}
double dynrt_up_blocked_s(const DynrtState* s, int level, double) { return level > s->floor ? g.blocked_s : 0.0; }
