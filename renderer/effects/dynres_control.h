// The two dynamic-resolution controllers: pure functions over caller-owned
// state, time passed in as seconds. The GPU-time controller (`dynres_*`)
// works from the share of each guest frame period the host was busy; the
// render-thread controller (`dynrt_*`) from the render thread's cost per
// frame and the producer's back-pressure. Both answer the level (the
// internal scale, 1..32) the renderer should draw at.
#pragma once

#include <cstdint>

constexpr int DYNRES_LEVELS = 33;  // per-level tables cover levels 0..32

// Parameters of the GPU-time controller; dynres_default_params fills the defaults.
struct DynresParams {
    double window_s;
    double late_factor;
    double gap_factor;
    double gap_hold_s;
    double busy_load;
    int32_t busy_late;
    double two_window_load;
    double down_target_load;
    double down_min_gap_s;
    int32_t down_soon_late;
    double down_min_effect;
    double undo_delay_s;
    double down_block_s;
    double down_block_max_s;
    double down_block_memory_s;
    double headroom_load;
    double headroom_need_s;
    double up_after_up_s;
    double up_after_down_s;
    double bounce_s;
    double up_block_s;
    double up_block_max_s;
    double up_block_memory_s;
    double share;
    double share_rate;
    double step_cost_s;
    // The host's stall test (an interval above this many periods without
    // render work); the controller does not read it.
    double stall_factor;
};

struct DynresSample {
    double budget_s;    // the guest frame period
    double interval_s;  // time since the previous sample
    double net_s;       // busy time in the frame (negative counts as 0)
    int32_t event;      // non-zero: a disturbance, the window is discarded
};

struct DynresState {
    DynresParams params;
    int32_t floor, ceiling, level, forced;
    double scaled_share;  // share of the cost that scales with the pixel count
    // The open window.
    double win_period, win_load, win_interval;
    int32_t window_samples, win_late;
    // The last closed window.
    double load, vblank_hz;
    int32_t late, closed;
    double prev_load;  // -1: none
    double hold_until;
    int32_t long_run;  // consecutive busy samples longer than the gap limit
    double headroom_s;
    int32_t up_armed;
    double last_change, last_down;
    int32_t last_change_up;
    double last_up[DYNRES_LEVELS], up_allowed[DYNRES_LEVELS], up_block[DYNRES_LEVELS];
    double down_blocked_until, down_block_cur, last_ineffective;
    // The step under evaluation.
    int32_t pending, pend_from, pend_to, pend_windows, pend_down;
    double pend_before, pend_predicted;
    int32_t undo_level;
    double undo_time;
    double step_cost_s;
    uint64_t downs, ups, undos, relapses, windows, held_windows, steps;
    uint64_t deferred;  // steps the host put off (kept by the host)
    double guest_hz;    // sample rate of the last closed window
    const char* last_reason;
    double reason_time;
    uint64_t decision_seq;  // advances with every reason set
    char decision[64];      // copy of the last reason
};

// Parameters of the render-thread controller; dynrt_default_params fills the defaults.
struct DynrtParams {
    double window_s;
    double over_margin;
    int32_t soft_windows;
    double hard_load;
    double queue_share;
    double quiet_share;
    double guest_slow_factor;
    double guest_cost_factor;
    double headroom_load;
    double headroom_need_s;
    double up_min_gap_s;
    double down_min_effect;
    double down_block_s;
    double down_block_max_s;
    double down_block_memory_s;
    double strike_expiry_s;
    double bounce_s;
    double up_block_s;
    double up_block_max_s;
    double up_block_memory_s;
    double share;
    double share_rate;
    double gap_factor;
    double gap_hold_s;
    double min_frames_per_sample;
    double fast_descent_s;
    double fast_descent_load;
    // The host's stall test; the controller does not read it.
    double stall_factor;
};

struct DynrtSample {
    double budget_s;     // the guest frame period
    double interval_s;   // time since the previous sample
    int32_t frames;      // frames the render thread finished since then
    double cost_s;       // render-thread busy time plus frame-generation cost
    double wait_s;       // time the producer waited for queue space
    int32_t event;       // non-zero: a disturbance
    double gen_share_s;  // the frame-generation part of the cost
};

struct DynrtState {
    DynrtParams params;
    int32_t floor, ceiling, level, forced;
    double scaled_share;
    // The open window.
    double win_period, win_interval, win_cost, win_bp, win_fg;
    int32_t win_samples, win_frames;
    // The last closed window.
    double load, bp_share, guest_hz, load_no_fg, budget;
    int32_t closed, guest_bound, over;
    int32_t over_streak;
    double hold_until;
    int32_t long_run;  // consecutive busy samples longer than the gap limit
    double headroom;  // seconds of headroom gathered
    double last_change, last_down;
    double last_up[DYNRES_LEVELS], up_allowed[DYNRES_LEVELS], up_block[DYNRES_LEVELS];
    double down_blocked_until, down_block_cur, last_ineffective;
    int32_t pending, pend_from, pend_to, pend_windows, pend_down;
    double pend_before, pend_predicted, pend_bp_before;
    int32_t strike, strike_level;
    double strike_time;
    int32_t descent_armed, descent_used;
    double descent_deadline;
    uint64_t downs, ups, undos, relapses, windows, held_windows, guest_bound_windows, thin_windows, fast_downs, steps;
    double cpu_ms, gpu_ms;  // the host's cost split, for reports
    const char* last_reason;
    double reason_time;
    uint64_t decision_seq;
    char decision[80];
};

void dynres_default_params(DynresParams* params);
const char* dynres_init(DynresState* state, const DynresParams* params, int floor, int ceiling, int start_level);
int dynres_sample(DynresState* state, double now, const DynresSample* sample);
void dynres_hold(DynresState* state, double now, double seconds);
int dynres_force(DynresState* state, int level);
void dynres_note_step_cost(DynresState* state, double seconds);
double dynres_up_blocked_s(const DynresState* state, int level, double now);  // 0 when not blocked
double dynres_predict(const DynresState* state, double load, int from, int to);

void dynrt_default_params(DynrtParams* params);
const char* dynrt_init(DynrtState* state, const DynrtParams* params, int floor, int ceiling, int start_level);
int dynrt_sample(DynrtState* state, double now, const DynrtSample* sample);
void dynrt_hold(DynrtState* state, double now, double seconds);
int dynrt_force(DynrtState* state, int level);
void dynrt_arm_descent(DynrtState* state);
double dynrt_up_blocked_s(const DynrtState* state, int level, double now);
double dynrt_predict(const DynrtState* state, double load, int from, int to);
int dynrt_descent_target(const DynrtState* state, double cost, int level);
