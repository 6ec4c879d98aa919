// The GPU-time and render-thread-cost dynamic-resolution controllers.
#include "renderer/effects/dynres_control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Stands for "has not happened". It lies so far in the past that every "long enough since" test
// passes, and code also compares stamps with it to see whether one is set.
constexpr double kNever = -1e9;
// Long busy samples in a row that count as overload, and the busy share of
// the render thread's active time that makes a long sample busy.
constexpr int k_overload_run = 2;
constexpr double k_overload_busy = 0.9;

int clamp_level(int level, int lo, int hi) { return level < lo ? lo : (level > hi ? hi : level); }

// Load expected after moving between levels. Only `share` of the load scales with the pixel count,
// which grows with the square of the level; the rest stays fixed. With share 0.8, load 0.5 and
// levels 2 to 3, area is 9/4 = 2.25, giving 0.5 * (1.8 + 0.2) = 1.0. A level of zero or less
// leaves the load as it is.
double predict(double share, double load, int from, int to) {
    if (from <= 0 || to <= 0) return load;
    double area = static_cast<double>(to) * to / (static_cast<double>(from) * from);
    return load * (area * share + (1.0 - share));
}

// Keeps the pointer as well as a truncated copy in `decision`, so `reason` must outlive the state;
// the callers here pass string literals.
template <class State>
void set_reason(State* s, double now, const char* reason) {
    s->last_reason = reason;
    s->reason_time = now;
    ++s->decision_seq;
    std::snprintf(s->decision, sizeof(s->decision), "%s", reason);
}

// The share that scales with the pixel count, taught from a step's outcome.
void teach_share(double* share, double rate, double before, double after, int from, int to) {
    // A tiny load before the step would make the ratio mostly noise, and equal levels would divide
    // by zero below.
    if (before <= 0.05 || from == to || from <= 0 || to <= 0) return;
    double area = static_cast<double>(to) * to / (static_cast<double>(from) * from);
    // Solves predict() for the share. Going from level 2 to 3 with load 0.5 rising to 0.9 gives
    // (1.8 - 1) / (2.25 - 1) = 0.64. The clamp keeps one odd outcome from teaching a share near 0
    // or above 0.95.
    double ratio = std::clamp((after / before - 1.0) / (area - 1.0), 0.1, 0.95);
    *share += (ratio - *share) * rate;
}

// Overloaded on the parameter type so that init_common() can serve both controllers.
void default_params(DynresParams* p) { dynres_default_params(p); }
void default_params(DynrtParams* p) { dynrt_default_params(p); }

// Both state types must be plain data, since they are cleared bytewise. `params` must not point
// into `s`, because the memset would wipe it before it is copied; null selects the defaults.
template <class State, class Params>
void init_common(State* s, const Params* params, int floor, int ceiling, int start) {
    std::memset(s, 0, sizeof(*s));
    if (params) s->params = *params;
    else default_params(&s->params);
    // The order matters: the floor is clamped against the finished ceiling and the level against
    // both, so 1 <= floor <= level <= ceiling <= 32 holds from here on.
    s->ceiling = clamp_level(ceiling, 1, 32);
    s->floor = clamp_level(floor, 1, s->ceiling);
    s->level = clamp_level(start, s->floor, s->ceiling);
    s->scaled_share = s->params.share;
    s->last_change = s->last_down = s->last_ineffective = kNever;
    for (int i = 0; i < DYNRES_LEVELS; ++i) {
        s->last_up[i] = kNever;
        s->up_block[i] = s->params.up_block_s;
    }
    s->down_block_cur = s->params.down_block_s;
    set_reason(s, 0.0, "start");
}

// ---- GPU-time controller --------------------------------------------------------

void pc_clear(DynresState* s) {
    // Counts only windows that really lose samples; clearing an empty one is not counted.
    if (s->window_samples > 0) ++s->held_windows;
    s->win_period = s->win_load = s->win_interval = 0;
    s->window_samples = s->win_late = 0;
    // -1 means there is no earlier window, so the two-window busy test needs two fresh ones.
    s->prev_load = -1;
    s->headroom_s = 0;
    s->up_armed = 0;
    // Dropping the pending step means its outcome is neither judged nor used for teaching. A
    // scheduled undo is left alone and still happens later.
    s->pending = 0;
}

// The caller must make sure that `to` does not exceed the ceiling. The old level and the
// prediction are recorded before s->level changes, because both read it.
void pc_step_up(DynresState* s, double now, double load, int to) {
    s->pending = 1;
    s->pend_from = s->level;
    s->pend_to = to;
    s->pend_windows = 0;
    s->pend_down = 0;
    s->pend_before = load;
    s->pend_predicted = predict(s->scaled_share, load, s->level, to);
    s->level = to;
    // Stamps the level that was entered, so a later down step from it can tell whether the up step
    // came too early.
    s->last_up[to] = now;
    s->last_change = now;
    s->last_change_up = 1;
    s->headroom_s = 0;
    s->up_armed = 0;
    s->prev_load = -1;
    ++s->ups;
    ++s->steps;
    set_reason(s, now, "headroom");
}

void pc_step_down(DynresState* s, double now, double load, const char* reason) {
    const DynresParams& p = s->params;
    int target = s->floor;
    for (int t = s->level - 1; t >= s->floor; --t) {
        double predicted = t == 0 ? load : predict(s->scaled_share, load, s->level, t);
        if (predicted <= p.down_target_load) {
            target = t;
            break;
        }
    }
    int l = s->level;
    // Leaving a level soon after stepping up to it is a relapse. That level is then barred for its
    // current block time, and the time doubles up to the maximum: a block of 10 s is followed by
    // 20 s, then 40 s.
    if (now - s->last_up[l] < p.bounce_s) {
        s->up_allowed[l] = now + s->up_block[l];
        s->up_block[l] = std::min(s->up_block[l] * 2.0, p.up_block_max_s);
        ++s->relapses;
        // Clears the stamp so that one up step cannot count as two relapses.
        s->last_up[l] = kNever;
    }
    s->pending = 1;
    s->pend_from = l;
    s->pend_to = target;
    s->pend_windows = 0;
    s->pend_down = 1;
    s->pend_before = load;
    s->pend_predicted = predict(s->scaled_share, load, l, target);
    s->level = target;
    s->last_down = s->last_change = now;
    s->last_change_up = 0;
    s->headroom_s = 0;
    s->up_armed = 0;
    s->prev_load = -1;
    ++s->downs;
    ++s->steps;
    set_reason(s, now, reason);
}

// Evaluates a full window. It judges the last step first, then a due undo, and only then the
// current load. Down steps are taken here, while up steps are merely armed for dynres_sample() to
// take on a suitable frame.
int pc_close_window(DynresState* s, double now) {
    const DynresParams& p = s->params;
    const double periods = s->win_period;
    // Total time over total budget, so each sample weighs by its own period. The caller adds a
    // positive period before closing, which keeps the divisor above zero.
    const double load = s->win_load / s->win_period;
    const double rate = s->win_interval > 0 ? s->window_samples / s->win_interval : 0.0;
    const int late = s->win_late;
    s->win_period = s->win_load = s->win_interval = 0;
    s->window_samples = s->win_late = 0;
    ++s->windows;
    s->load = load;
    s->vblank_hz = s->guest_hz = rate;
    s->late = late;
    s->closed = 1;

    bool first_after = false;
    if (s->pending) {
        // The first window after a step is not judged, and no new step follows from it. After an
        // up step it may still hold samples taken at the old level, since pc_step_up() does not
        // empty the window. The second window decides.
        if (++s->pend_windows == 1) {
            first_after = true;
        } else {
            s->pending = 0;
            double predicted_cut = s->pend_before - s->pend_predicted;
            // A down step failed when it saved less than the required fraction of the predicted
            // cut. With load 1.0 before, 0.65 predicted and a fraction of 0.3, the load must fall
            // by at least 0.105; ending at 0.95 is a failure.
            if (s->pend_down && predicted_cut > 0 && p.down_min_effect * predicted_cut > s->pend_before - load) {
                // The block starts at the base time if the last failure is long past, otherwise it
                // continues from the doubled value. With a base of 10 s, failures close together
                // block for 10 s, 20 s, 40 s and so on, up to the maximum.
                double d = now - s->last_ineffective > p.down_block_memory_s ? p.down_block_s : s->down_block_cur;
                s->down_blocked_until = now + d;
                s->down_block_cur = std::min(2.0 * d, p.down_block_max_s);
                s->last_ineffective = now;
                // Only schedules the return to the old level; the undo section below carries it
                // out in the first window that closes after the delay.
                s->undo_level = s->pend_from;
                s->undo_time = now + p.undo_delay_s;
                set_reason(s, now, "down step did not lower the load (not resolution-bound)");
            } else {
                // Outcomes of up steps and of down steps that worked refine the share. A failed
                // down step does not, as it is taken as a sign that resolution is not what costs
                // the time.
                teach_share(&s->scaled_share, p.share_rate, s->pend_before, load, s->pend_from, s->pend_to);
            }
        }
    }

    bool undo_waits = false;
    // Zero means no undo is scheduled. While one is waiting, this window takes no other decision,
    // so the level is not moved just before it is put back.
    if (s->undo_level > 0) {
        if (now < s->undo_time) {
            undo_waits = true;
        } else {
            // Clamped again because the limits in the state apply at the time of the undo, not
            // when it was scheduled.
            int target = clamp_level(s->undo_level, s->floor, s->ceiling);
            s->undo_level = 0;
            if (target != s->level) {
                ++s->undos;
                ++s->steps;
                // Set directly instead of through pc_step_up(), so the return is neither judged as
                // a pending step nor stamped as an up step. It does count as a change upward for
                // the wait before the next up step.
                s->level = target;
                s->last_change = now;
                s->last_change_up = 1;
                s->prev_load = -1;
                s->headroom_s = 0;
                s->up_armed = 0;
                set_reason(s, now, "undo");
                return s->level;
            }
        }
    }

    // A level held long enough since its up step restarts its up-block time.
    if (s->last_up[s->level] > kNever && now - s->last_up[s->level] >= p.up_block_memory_s) {
        s->up_block[s->level] = p.up_block_s;
        s->last_up[s->level] = kNever;
    }

    // Saved before the early return, so a skipped window can still be the first half of the
    // two-window busy test.
    const double previous = s->prev_load;
    s->prev_load = load;
    if (first_after || undo_waits) return s->level;

    // Busy takes either one window with both high load and enough late intervals, or two windows
    // in a row above the second limit. The latter catches steady overload without late intervals.
    bool busy = (load >= p.busy_load && late >= p.busy_late) || (load > p.two_window_load && previous > p.two_window_load);
    if (!busy) {
        if (s->level < s->ceiling) {
            double up = s->level == 0 ? load : predict(s->scaled_share, load, s->level, s->level + 1);
            // Headroom must be unbroken: one late interval or one window whose predicted load at
            // the next level is too high starts the count again. It is counted in budget time, not
            // in windows.
            if (late > 0) s->headroom_s = 0;
            else if (up <= p.headroom_load) s->headroom_s += periods;
            else s->headroom_s = 0;
            double since = s->last_change_up ? p.up_after_up_s : p.up_after_down_s;
            // The small tolerance absorbs rounding in the summed periods. Since the level is below
            // the ceiling here, level + 1 is at most 32.
            s->up_armed = s->headroom_s >= p.headroom_need_s - 1e-9 && now - s->last_change >= since &&
                          now >= s->up_allowed[s->level + 1];
        } else {
            s->headroom_s = 0;
            s->up_armed = 0;
        }
        return s->level;
    }
    s->headroom_s = 0;
    s->up_armed = 0;
    // Down steps keep a minimum gap so that the previous one can show its effect, unless enough
    // intervals were late to justify acting sooner. The block after a failed step has no such
    // exception.
    if (s->level > s->floor && now >= s->down_blocked_until &&
        (now - s->last_down >= p.down_min_gap_s || late >= p.down_soon_late))
        pc_step_down(s, now, load, late < p.busy_late ? "busy for two windows" : "busy with late frames");
    return s->level;
}

// ---- render-thread-cost controller ------------------------------------------------

void rt_clear(DynrtState* s) {
    if (s->win_samples > 0) ++s->held_windows;
    s->win_period = s->win_interval = s->win_cost = s->win_bp = s->win_fg = 0;
    s->win_samples = s->win_frames = 0;
    s->headroom = 0;
    s->over_streak = 0;
    // As in pc_clear(), an unjudged step is forgotten. A strike, the fast-descent state and any
    // blocks remain.
    s->pending = 0;
}

// Makes a step in either direction and records what rt_close_window() needs to judge it.
// `share_now` is the waiting share before the step, used later to excuse a step that cleared the
// queue without lowering the cost much.
void rt_step(DynrtState* s, double now, int to, bool down, double load, double share_now, const char* reason) {
    const DynrtParams& p = s->params;
    s->pending = 1;
    s->pend_from = s->level;
    s->pend_to = to;
    s->pend_windows = 0;
    s->pend_down = down;
    s->pend_before = load;
    s->pend_bp_before = share_now;
    s->pend_predicted = predict(s->scaled_share, load, s->level, to);
    if (down) {
        int l = s->level;
        if (now - s->last_up[l] < p.bounce_s) {
            s->up_allowed[l] = now + s->up_block[l];
            s->up_block[l] = std::min(s->up_block[l] * 2.0, p.up_block_max_s);
            ++s->relapses;
        }
        // Cleared on every down step, not just on a relapse, so a stamp always belongs to the
        // current stay at a level.
        s->last_up[l] = kNever;
        s->last_down = now;
        ++s->downs;
    } else {
        s->last_up[to] = now;
        ++s->ups;
    }
    s->level = to;
    s->last_change = now;
    s->over_streak = 0;
    s->headroom = 0;
    ++s->steps;
    set_reason(s, now, reason);
}

// Evaluates a full window and, unlike pc_close_window(), takes up steps at once as well as down
// steps. Judging the pending step comes first because a failure may undo it and end the window's
// work.
int rt_close_window(DynrtState* s, double now) {
    const DynrtParams& p = s->params;
    const double periods = s->win_period, intervals = s->win_interval, cost = s->win_cost, bp = s->win_bp,
                 fg = s->win_fg;
    const int samples = s->win_samples, frames = s->win_frames;
    s->win_period = s->win_interval = s->win_cost = s->win_bp = s->win_fg = 0;
    s->win_samples = s->win_frames = 0;
    ++s->windows;
    // Too few frames to give a meaningful cost per frame. The streaks and the pending step are
    // dropped, and the published load and rates keep their values from the last usable window.
    if (frames < 1 || frames < samples * p.min_frames_per_sample) {
        ++s->thin_windows;
        s->over_streak = 0;
        s->headroom = 0;
        s->pending = 0;
        return s->level;
    }
    const double mean_period = periods / samples;
    const double mean_interval = intervals / samples;
    const double per_frame = cost / frames;
    // Cost of one frame as a fraction of one budget period. With 60 samples totalling 1.0 s of
    // budget and 30 frames costing 0.3 s, a frame costs 10 ms against 16.7 ms, so the load is 0.6.
    const double load = per_frame / mean_period;
    s->load = load;
    s->load_no_fg = ((cost - fg) / frames) / mean_period;
    s->bp_share = intervals > 0 ? bp / intervals : 0.0;
    s->guest_hz = intervals > 0 ? samples / intervals : 0.0;
    s->budget = mean_period;
    s->closed = 1;
    const double bp_share = s->bp_share;

    // A deadline of 0 means the clock has not started. It starts at the first usable window after
    // arming, so time spent on holds or thin windows does not use it up.
    if (s->descent_armed && s->descent_deadline == 0) s->descent_deadline = now + p.fast_descent_s;
    if (s->descent_armed && now > s->descent_deadline) s->descent_armed = 0;
    bool armed = s->descent_armed != 0;

    // Intervals exceed the budget although there is little waiting and a frame costs well under an
    // interval. Rendering is then not what limits the rate, so the window does not count as over
    // budget.
    const bool guest_bound =
        bp_share < p.quiet_share && mean_interval > mean_period * p.guest_slow_factor && per_frame < mean_interval * p.guest_cost_factor;
    s->guest_bound = guest_bound;
    if (guest_bound) ++s->guest_bound_windows;

    bool first_after = false;
    bool struck_now = false;  // a first strike keeps fast descent out of this window
    if (s->pending) {
        if (++s->pend_windows == 1) {
            first_after = true;
        } else {
            s->pending = 0;
            double predicted_cut = s->pend_before - s->pend_predicted;
            // A down step that brought the waiting share from the queue limit to below the quiet
            // limit did its job, even if the cost per frame hardly fell.
            bool excused = s->pend_bp_before >= p.queue_share && bp_share < p.quiet_share;
            if (s->pend_down && predicted_cut > 0 && p.down_min_effect * predicted_cut > s->pend_before - load &&
                !excused) {
                s->descent_armed = 0;
                armed = false;
                // One failed down step is only a strike; the second undoes both. If 6 to 5 fails
                // and then 5 to 4 fails, the level returns to max(6, 5) = 6 and down steps are
                // blocked, with the same doubling as in the other controller.
                if (s->strike) {
                    s->strike = 0;
                    double d = now - s->last_ineffective > p.down_block_memory_s ? p.down_block_s : s->down_block_cur;
                    s->down_blocked_until = now + d;
                    s->down_block_cur = std::min(2.0 * d, p.down_block_max_s);
                    s->last_ineffective = now;
                    int target = clamp_level(std::max(s->strike_level, s->pend_from), s->floor, s->ceiling);
                    if (target != s->level) {
                        ++s->undos;
                        ++s->steps;
                        s->level = target;
                        s->last_change = now;
                    }
                    s->over_streak = 0;
                    s->headroom = 0;
                    set_reason(s, now, "two down steps did not lower the cost: undone, down steps blocked");
                    return s->level;
                }
                s->strike = 1;
                s->strike_level = s->pend_from;
                s->strike_time = now;
                struck_now = true;
                set_reason(s, now, "down step removed less than predicted (one strike)");
            } else {
                // Only a down step that worked or was excused clears the strike; the outcome of an
                // up step says nothing about it.
                if (s->pend_down) s->strike = 0;
                teach_share(&s->scaled_share, p.share_rate, s->pend_before, load, s->pend_from, s->pend_to);
            }
        }
    }
    // An old strike lapses, so two failures far apart are not treated as a pair.
    if (s->strike && now - s->strike_time > p.strike_expiry_s) s->strike = 0;

    // Holding a level long enough after stepping up to it resets its block time to the base.
    // Clearing the stamp makes this happen once per up step.
    if (s->last_up[s->level] > kNever && now - s->last_up[s->level] >= p.up_block_memory_s) {
        s->up_block[s->level] = p.up_block_s;
        s->last_up[s->level] = kNever;
    }
    if (first_after) return s->level;

    // Over budget means the queue is full or a frame comes within the margin of the whole period:
    // with a margin of 0.05, from load 0.95 up.
    const bool over = !guest_bound && (bp_share >= p.queue_share || load >= 1.0 - p.over_margin);
    s->over = over;
    if (over) {
        ++s->over_streak;
        s->headroom = 0;
        const bool hard = bp_share >= p.queue_share || load >= p.hard_load;
        if (s->level <= s->floor) {
            set_reason(s, now, "over budget at the floor");
            return s->level;
        }
        // The streak has already been counted above, so a soft overload can act in the first
        // over-budget window after the block ends.
        if (now < s->down_blocked_until) return s->level;
        const char* reason;
        // A hard overload steps down in this window; a soft one must last for soft_windows windows
        // in a row.
        if (hard) {
            reason = "render cost over the interval";
        } else {
            if (s->over_streak < p.soft_windows) return s->level;
            reason = "render cost over budget";
        }
        if (bp_share >= p.queue_share) reason = "queue full (render thread behind)";
        int target = s->level - 1;
        if (armed && !struck_now && (load >= p.hard_load || s->over_streak >= p.soft_windows)) {
            // The fast target is taken only when it skips at least one level; otherwise the normal
            // single step stands.
            int fast = dynrt_descent_target(s, load, s->level);
            if (fast < s->level - 1) {
                target = fast;
                ++s->fast_downs;
                reason = "fast descent (predicted from area)";
            }
            // Marks the descent as begun even for a single step. It may continue over further
            // windows and is disarmed by the first one that is not over budget.
            s->descent_used = 1;
        }
        rt_step(s, now, target, true, load, bp_share, reason);
        return s->level;
    }
    s->over_streak = 0;
    if (s->descent_used) {
        s->descent_armed = 0;
        s->descent_used = 0;
    }
    if (guest_bound) set_reason(s, now, "guest-bound (no step)");
    if (s->level >= s->ceiling) {
        s->headroom = 0;
        return s->level;
    }
    double up = s->level == 0 ? load : predict(s->scaled_share, load, s->level, s->level + 1);
    if (bp_share < p.quiet_share && up <= p.headroom_load) s->headroom += periods;
    else s->headroom = 0;
    if (s->headroom >= p.headroom_need_s - 1e-9 && now - s->last_change >= p.up_min_gap_s &&
        now >= s->up_allowed[s->level + 1]) {
        // An up step ends the fast descent, so a later overload goes down one level at a time
        // unless the descent is armed again.
        s->descent_armed = 0;
        rt_step(s, now, s->level + 1, false, load, bp_share, "headroom");
    }
    return s->level;
}

}  // namespace

// The values are positional, here and in dynrt_default_params(). They must follow the field order
// of the struct, so reordering or inserting fields there changes which setting gets which value.
void dynres_default_params(DynresParams* p) {
    *p = DynresParams{0.5, 1.1, 4.0, 1.0, 0.9, 2, 0.92, 0.8, 2.0, 6, 0.3, 1.0, 30.0, 480.0, 300.0,
                      0.75, 3.0, 3.0, 5.0, 10.0, 10.0, 160.0, 60.0, 0.6, 0.3, 0.004, 3.0};
}

const char* dynres_init(DynresState* state, const DynresParams* params, int floor, int ceiling, int start_level) {
    init_common(state, params, floor, ceiling, start_level);
    // init_common() leaves 0 here, which would pass for a real earlier window.
    state->prev_load = -1;
    state->step_cost_s = state->params.step_cost_s;
    return state->last_reason;
}

// A hold can be extended but not shortened, and negative seconds count as zero. The window in
// progress is discarded.
void dynres_hold(DynresState* state, double now, double seconds) {
    state->hold_until = std::max(state->hold_until, now + std::max(seconds, 0.0));
    pc_clear(state);
}

int dynres_force(DynresState* state, int level) {
    // Zero or less releases the force and keeps the level where it is; sampling then moves it
    // again. There is no time argument, so the reason keeps the previous time stamp.
    if (level <= 0) {
        state->forced = 0;
        set_reason(state, state->reason_time, "force released");
    } else {
        state->forced = state->level = clamp_level(level, state->floor, state->ceiling);
        // Without this, an undo scheduled earlier would move the level once the force is released.
        state->undo_level = 0;
        set_reason(state, state->reason_time, "forced");
    }
    pc_clear(state);
    return state->level;
}

// Moving average with weight 0.3: a measured 24 ms against an estimate of 4 ms gives 10 ms. Zero
// and negative measurements are ignored.
void dynres_note_step_cost(DynresState* state, double seconds) {
    if (seconds > 0) state->step_cost_s += (seconds - state->step_cost_s) * 0.3;
}

double dynres_up_blocked_s(const DynresState* state, int level, double now) {
    // Levels run up to 32, so anything outside the range reports no block instead of reading past
    // the array.
    if (level < 0 || level > 32) return 0.0;
    return std::max(0.0, state->up_allowed[level] - now);
}

double dynres_predict(const DynresState* state, double load, int from, int to) {
    return predict(state->scaled_share, load, from, to);
}

// Call once per interval with `now` on the same clock as the holds. The order of the checks is
// deliberate: overload is tested before the hold, so sustained overload can break one. Written as
// !(budget > 0), the test also rejects NaN.
int dynres_sample(DynresState* s, double now, const DynresSample* sample) {
    if (s->forced || !sample || !(sample->budget_s > 0)) return s->level;
    const DynresParams& p = s->params;
    if (sample->event) {
        s->long_run = 0;
        pc_clear(s);
        return s->level;
    }
    const double period = sample->budget_s;
    const double load = std::max(sample->net_s, 0.0);
    // A lone long interval is a gap (the program stood still); long intervals
    // one after another with the renderer busy through them are frames that
    // take that long: overload, which no evaluation window would ever see.
    const bool is_long = sample->interval_s > p.gap_factor * period;
    // The first long busy sample is counted here but still falls through to the gap case below,
    // which starts a hold. The second is seen despite that hold and triggers the down step.
    if (is_long && load >= p.busy_load * sample->interval_s) {
        if (++s->long_run >= k_overload_run && s->level > s->floor) {
            s->long_run = 0;
            s->hold_until = 0;
            // Must come before the step: clearing afterwards would erase the pending record that
            // pc_step_down() has just written.
            pc_clear(s);
            pc_step_down(s, now, load / period, "overload");
            return s->level;
        }
    } else {
        s->long_run = 0;
    }
    if (now < s->hold_until) {
        if (s->window_samples > 0) pc_clear(s);
        return s->level;
    }
    if (is_long) {
        dynres_hold(s, now, p.gap_hold_s);
        set_reason(s, now, "gap");
        return s->level;
    }
    // The armed up step waits for a frame with slack enough to hide the
    // step's cost. When a step costs more than a frame's usual slack (a
    // software GL takes tens of milliseconds to switch surfaces) no frame
    // ever has it, so the step then waits for a frame no busier than the
    // last window's mean instead of waiting for ever.
    const double usual_slack = period * std::max(0.0, 1.0 - s->load);
    if (s->up_armed && period - load >= std::min(s->step_cost_s, usual_slack) - 1e-9 && s->level < s->ceiling) {
        pc_step_up(s, now, s->load, s->level + 1);
        return s->level;
    }
    s->win_period += period;
    s->win_load += load;
    s->win_interval += sample->interval_s;
    ++s->window_samples;
    if (sample->interval_s > period * p.late_factor) ++s->win_late;
    // The window length is measured in budget time, not elapsed time. The tolerance lets sums such
    // as 60 periods of 1/60 s close on time despite rounding.
    if (s->win_period >= p.window_s - 1e-9) return pc_close_window(s, now);
    return s->level;
}

void dynrt_default_params(DynrtParams* p) {
    *p = DynrtParams{0.25, 0.15, 2, 1.0, 0.05, 0.01, 1.03, 0.9, 0.7, 3.0, 2.0, 0.3, 20.0, 320.0,
                     300.0, 2.0, 10.0, 10.0, 160.0, 60.0, 0.8, 0.3, 4.0, 1.0, 0.5, 6.0, 0.78, 3.0};
}

const char* dynrt_init(DynrtState* state, const DynrtParams* params, int floor, int ceiling, int start_level) {
    init_common(state, params, floor, ceiling, start_level);
    // A fast_descent_s of zero or less turns fast descent off, both here and in
    // dynrt_arm_descent().
    state->descent_armed = state->params.fast_descent_s > 0;
    return state->last_reason;
}

void dynrt_hold(DynrtState* state, double now, double seconds) {
    state->hold_until = std::max(state->hold_until, now + std::max(seconds, 0.0));
    rt_clear(state);
}

int dynrt_force(DynrtState* state, int level) {
    if (level <= 0) {
        state->forced = 0;
        set_reason(state, state->reason_time, "force released");
    } else {
        state->forced = state->level = clamp_level(level, state->floor, state->ceiling);
        set_reason(state, state->reason_time, "forced");
    }
    rt_clear(state);
    return state->level;
}

void dynrt_arm_descent(DynrtState* state) {
    if (state->params.fast_descent_s > 0) {
        state->descent_armed = 1;
        // Arming again restarts the time limit, which then begins at the next usable window.
        state->descent_deadline = 0;
    }
}

double dynrt_up_blocked_s(const DynrtState* state, int level, double now) {
    if (level < 0 || level > 32) return 0.0;
    return std::max(0.0, state->up_allowed[level] - now);
}

double dynrt_predict(const DynrtState* state, double load, int from, int to) {
    return predict(state->scaled_share, load, from, to);
}

// Assumes the whole cost scales with the area, without the learned share. From level 8 with cost
// 1.6 and a limit of 0.78, level 7 gives 1.225, 6 gives 0.9 and 5 gives 0.625, so the answer is 5.
// The floor is returned untested when nothing above it fits.
int dynrt_descent_target(const DynrtState* state, double cost, int level) {
    for (int i = level - 1; i > state->floor; --i)
        if (state->params.fast_descent_load >= static_cast<double>(i) * i * cost / (static_cast<double>(level) * level))
            return i;
    return std::min(state->floor, level);
}

int dynrt_sample(DynrtState* s, double now, const DynrtSample* sample) {
    if (s->forced || !sample || !(sample->budget_s > 0)) return s->level;
    const DynrtParams& p = s->params;
    if (sample->event) {
        s->long_run = 0;
        rt_clear(s);
        return s->level;
    }
    // As in the GPU-time controller: consecutive long intervals with the
    // render thread busy through them are overload, a lone one is a gap.
    const double active = sample->interval_s - std::max(sample->wait_s, 0.0);
    const bool is_long = active > p.gap_factor * sample->budget_s;
    if (is_long && sample->frames > 0 && sample->cost_s >= k_overload_busy * active) {
        if (++s->long_run >= k_overload_run && s->level > s->floor) {
            s->long_run = 0;
            s->hold_until = 0;
            rt_clear(s);
            // Overload goes down one level only. The waiting share is passed as 0 because no
            // window measured it.
            rt_step(s, now, s->level - 1, true, sample->cost_s / (sample->frames * sample->budget_s), 0.0, "overload");
            return s->level;
        }
    } else {
        s->long_run = 0;
    }
    if (now < s->hold_until) {
        if (s->win_samples > 0) rt_clear(s);
        return s->level;
    }
    if (is_long) {
        s->hold_until = std::max(s->hold_until, now + std::max(p.gap_hold_s, 0.0));
        rt_clear(s);
        set_reason(s, now, "gap");
        return s->level;
    }
    s->win_period += sample->budget_s;
    s->win_interval += sample->interval_s;
    ++s->win_samples;
    // A sample without frames still adds its time to the window; too many of them make the window
    // thin.
    if (sample->frames > 0 && sample->cost_s >= 0) {
        s->win_frames += sample->frames;
        s->win_cost += sample->cost_s;
        // Capped at the sample's cost, so the load without this part cannot become negative.
        s->win_fg += std::min(sample->cost_s, std::max(sample->gen_share_s, 0.0));
    }
    if (sample->wait_s > 0) s->win_bp += sample->wait_s;
    if (s->win_period >= p.window_s - 1e-9) return rt_close_window(s, now);
    return s->level;
}
