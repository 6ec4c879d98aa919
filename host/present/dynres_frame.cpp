// The per-VBlank dynamic-resolution driver: measures the frame against the
// host ledger, decides whether the controller must hold still because of a
// known disturbance, feeds the controller in charge one sample, writes the
// trace and applies the level.
#include <algorithm>
#include <climits>
#include <cstring>

#include "devices/cdrom/cdrom_runtime_services.h"
#include "host/netplay/netplay.h"
#include "gpu/gpu_display.h"
#include "host/present/dynres.h"
#include "host/frame/host_frame.h"
#include "host/services/host_services.h"
#include "host/present/window_cadence.h"
#include "platform/sdl3/sdl3_core.h"
#include "platform/sdl3/sdl3_video.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/gte/mdec.h"
#include "overlay/overlay_capture.h"

namespace {

// A null text is stored as an empty string, and a text too long for the buffer is cut but still
// terminated.
void set_text(char* out, std::size_t size, const char* text) {
    std::snprintf(out, size, "%s", text ? text : "");
}

// The renderer's and ring's figures are running totals from which the driver takes differences.
// Reading them as the mode starts keeps earlier work out of its first sample.
void take_rt_baselines() {
    gl_renderer_render_thread_costs(&g_dynres.last_rt_costs);
    rt_get_stats(&g_dynres.last_rt_stats);
    gl_renderer_frame_gen_costs(&g_dynres.fg_last_generated, &g_dynres.fg_last_measured, &g_dynres.fg_last_cost_ns);
    g_dynres.fg_pending_s = 0;
}

// The render thread started or stopped: the controller of the new mode takes
// over from the renderer's current level.
void switch_mode(bool on) {
    // Measuring is switched before the baselines are read, so the first difference starts from the
    // new state.
    gl_renderer_render_thread_measure(on ? 1 : 0);
    GlDynresStats stats{};
    gl_renderer_dynres_stats(&stats);
    if (on) {
        dynrt_init(&g_dynres.rt, &g_dynres.rt_params, g_dynres.floor, g_dynres.ceiling, stats.level);
        // Initialising starts the controller afresh, so a level forced at set-up has to be applied
        // again; 0 means none was forced.
        if (g_dynres.forced_level > 0) dynrt_force(&g_dynres.rt, g_dynres.forced_level);
        take_rt_baselines();
    } else {
        dynres_init(&g_dynres.pc, &g_dynres.pc_params, g_dynres.floor, g_dynres.ceiling, stats.level);
        if (g_dynres.forced_level > 0) dynres_force(&g_dynres.pc, g_dynres.forced_level);
    }
    g_dynres.render_thread_mode = on;
}

void update_hold_name(const char* reason, double now, double seconds) {
    // A new reason replaces the old name at once, even if the old one had time left. Without a
    // reason the name stays until its time is over, so the status can still show a one-second hold
    // whose cause lasted a single frame.
    if (reason) {
        set_text(g_dynres.hold_name, sizeof g_dynres.hold_name, reason);
        g_dynres.hold_name_until = now + seconds;
    } else if (now >= g_dynres.hold_name_until) {
        g_dynres.hold_name[0] = '\0';
    }
}

}  // namespace

// A running total that is not reset here; the driver subtracts the value it saw last time.
void dynres_add_pacer_ticks(uint64_t ticks) { g_dynres.pacer_ticks += ticks; }

// Each call covers the time since the previous one. The ledger, pacing and render-thread figures
// are turned into differences, hold causes are gathered, one sample goes to the controller in
// charge, and the level it returns is applied last.
void dynres_frame_step() {
    DynresRecord& r = g_dynres;
    // 1. Readings.
    const uint64_t now = sdl3::SDL_GetPerformanceCounter();
    const double freq = (double)sdl3::SDL_GetPerformanceFrequency();
    GlHostLedger ledger{};
    gl_renderer_host_ledger(&ledger);
    // 2. The first frame only takes the baseline.
    if (r.last_stamp == 0) {
        r.last_stamp = now;
        r.last_ledger = ledger;
        r.last_pacer_ticks = r.pacer_ticks;
        r.extra_ticks = 0;
        return;
    }
    // 3. Measure.
    const double budget = g_frame_period_ms / 1000.0;
    const double interval = (double)(now - r.last_stamp) / freq;
    const double render = (double)(ledger.render_pass_ticks - r.last_ledger.render_pass_ticks) / freq;
    const uint64_t n = ledger.pair_count - r.last_ledger.pair_count;
    // Counts all but one average pair, so one pair's worth of time stays in the net figure. Two
    // pairs taking 4 ms together give 1/2 * 4 = 2 ms; with fewer than two nothing is subtracted.
    const double pairs =
        n >= 2 ? (double)(n - 1) / (double)n * (double)(ledger.pair_ticks - r.last_ledger.pair_ticks) / freq : 0.0;
    double swaps = (double)(ledger.swap_ticks - r.last_ledger.swap_ticks) / freq;
    // With no render pass in a very long interval, the swap time is not subtracted, so the stall
    // still shows in the net time.
    if (render == 0.0 && interval > r.pc.params.stall_factor * budget) swaps = 0.0;
    const double wait = (double)(r.pacer_ticks - r.last_pacer_ticks) / freq;
    const double interp = (double)(ledger.interp_present_ticks - r.last_ledger.interp_present_ticks) / freq;
    const double extra = (double)r.extra_ticks / freq;
    // The baselines move only after every difference above is taken. As `now` was read on entry,
    // the rest of this call, including a level switch at its end, falls into the next interval.
    r.last_stamp = now;
    r.last_ledger = ledger;
    r.last_pacer_ticks = r.pacer_ticks;
    r.extra_ticks = 0;
    const double now_s = (double)now / freq;

    // 4. Step trace.
    if (r.step_pending) {
        r.step_pending = false;
        r.last_interval_ms = 1000.0 * interval;
        if (r.trace) {
            GlDynresStats stats{};
            gl_renderer_dynres_stats(&stats);
            std::fprintf(r.trace, "%.3f,%d,,,,step %d->%d %.2f ms interval %.2f ms\n", now_s - r.t0, stats.level,
                         r.last_from, r.last_to, r.last_step_ms, 1000.0 * interval);
            std::fflush(r.trace);
        }
    }

    // 5. Hold reason, duration and event flag.
    const char* reason = nullptr;
    // The causes below are tested in order and a later one takes over the name, and usually the
    // length, of the hold. `event` marks the sample itself as disturbed and is never cleared once
    // set; `shortenable` lets render-thread mode cut the hold.
    double hold = 0.0;
    bool event = false;
    bool shortenable = false;
    const bool started = fntrace_is_game_started() != 0;
    // Boot needs no timed hold, because every sample is marked as an event until the game starts.
    // Game entry is seen only on the first frame after that.
    if (!started) {
        reason = "boot";
        event = true;
    } else if (!r.last_game_started) {
        reason = "game entry";
        hold = 5.0;
        shortenable = true;
    }
    r.last_game_started = started;
    // The one-second hold is renewed on every frame while this lasts, so it runs on for a second
    // after the last such frame. The next three causes work the same way.
    if (s_presentation_fast_forward) {
        reason = "fast-forward";
        hold = 1.0;
        event = true;
        shortenable = false;
    }
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    if (d.depth24 || d.disabled || mdec_recently_active(2)) {
        reason = "FMV or no display";
        hold = 1.0;
        event = true;
        shortenable = false;
    }
    if (autocompile_busy()) {
        reason = "overlay compile";
        hold = 1.0;
        event = true;
        shortenable = false;
    }
    if (psx_netplay_is_resimulating()) {
        reason = "resim";
        hold = 1.0;
        event = true;
        shortenable = false;
    }
    int ww = 0, wh = 0;
    if (sdl_window && sdl3::SDL_GetWindowSizeInPixels(sdl_window, &ww, &wh) && (ww != r.last_win_w || wh != r.last_win_h)) {
        // The first size seen is only remembered; without this test, opening the window would
        // count as a resize.
        if (r.last_win_w != 0 || r.last_win_h != 0) {
            reason = "window resize";
            hold = 1.0;
            shortenable = false;
        }
        r.last_win_w = ww;
        r.last_win_h = wh;
    }
    if (r.post_load_hold_s > 0.0) {
        reason = "savestate load";
        // The load always takes the name but never shortens a hold: a 2 s request after a 5 s game
        // entry leaves 5 s, while after a 1 s cause it becomes 2 s.
        if (r.post_load_hold_s > hold) {
            hold = r.post_load_hold_s;
            shortenable = true;
        }
        r.post_load_hold_s = 0.0;
    }
    const bool rt_on = gl_renderer_render_thread_active();
    // The switch happens before sampling, so the sample below goes to the right controller. An
    // earlier reason keeps its name, and the hold is raised to at least one second.
    if (rt_on != r.render_thread_mode) {
        switch_mode(rt_on);
        if (!reason) reason = rt_on ? "render thread started" : "render thread stopped";
        if (hold < 1.0) {
            hold = 1.0;
            shortenable = false;
        }
    }
    // A savestate load may have set the flag again after a cause that marked an event, and those
    // holds must keep their full length.
    if (event) shortenable = false;

    int level;
    if (r.render_thread_mode) {
        // 6. Render-thread mode.
        DynrtState& s = r.rt;
        // The match is on the text of the reasons set above, so rewording one there without
        // changing it here would stop the descent from being armed.
        if (reason && (!std::strcmp(reason, "savestate load") || !std::strcmp(reason, "game entry") ||
                       !std::strcmp(reason, "window resize")))
            dynrt_arm_descent(&s);
        // A 5 s game entry hold becomes 0.5 s here, while a 1 s resize hold stays as it is. The
        // hold is set before the sample is handed over, so it already covers this frame.
        const double held = shortenable ? std::min(hold, 0.5) : hold;
        if (held > 0.0) dynrt_hold(&s, now_s, held);
        update_hold_name(reason, now_s, held);
        GlRenderThreadCosts costs{};
        gl_renderer_render_thread_costs(&costs);
        RtStats stats{};
        rt_get_stats(&stats);
        const uint64_t frames = stats.frames_consumed - r.last_rt_stats.frames_consumed;
        const double cpu_ms = (double)(costs.cpu_ns - r.last_rt_costs.cpu_ns) / 1e6;
        const double gpu_ms = (double)(costs.gpu_ns - r.last_rt_costs.gpu_ns) / 1e6;
        r.log_cpu_ms += cpu_ms;
        r.log_gpu_ms += gpu_ms;
        r.log_frames += frames;
        r.log_gpu_frames += costs.gpu_frames - r.last_rt_costs.gpu_frames;
        uint64_t generated = 0, measured = 0, cost_ns = 0;
        gl_renderer_frame_gen_costs(&generated, &measured, &cost_ns);
        // The estimate changes only when new measurements arrive, which also avoids a division by
        // zero. Two frames measured at 3,000,000 ns in total give 0.0015 s each; three generated
        // frames then add 0.0045 s to the pending cost.
        if (measured > r.fg_last_measured)
            r.fg_cost_per_frame_s = (double)(cost_ns - r.fg_last_cost_ns) * 1e-9 / (double)(measured - r.fg_last_measured);
        if (generated > r.fg_last_generated)
            r.fg_pending_s += (double)(generated - r.fg_last_generated) * r.fg_cost_per_frame_s;
        r.fg_last_generated = generated;
        r.fg_last_measured = measured;
        r.fg_last_cost_ns = cost_ns;
        // Generated-frame cost waits until the render thread has finished a frame, so it is
        // charged together with that frame's work. During an event it is dropped, so it cannot
        // load a later sample.
        double share = 0.0;
        if (event) {
            r.fg_pending_s = 0.0;
        } else if (frames >= 1) {
            share = r.fg_pending_s;
            r.fg_pending_s = 0.0;
        }
        DynrtSample sample{};
        sample.budget_s = budget;
        sample.interval_s = interval;
        sample.frames = (int32_t)std::min<uint64_t>(frames, INT32_MAX);
        // Render-thread CPU and GPU time are added together: 6 ms and 4 ms with a 0.0015 s share
        // give 0.0115 s.
        sample.cost_s = (cpu_ms + gpu_ms) / 1000.0 + share;
        sample.wait_s = (double)((costs.backpressure_wait_ns - r.last_rt_costs.backpressure_wait_ns) +
                                 (costs.ring_full_wait_ns - r.last_rt_costs.ring_full_wait_ns)) /
                        1e9;
        sample.event = event ? 1 : 0;
        sample.gen_share_s = share;
        // Must follow the sample, whose wait time is still a difference against the old totals.
        r.last_rt_costs = costs;
        r.last_rt_stats = stats;
        const int before = s.level;
        const uint64_t seq_before = s.decision_seq;
        level = dynrt_sample(&s, now_s, &sample);
        // Frame generation is told 0 after a drop in level, and 1 only when the controller is at
        // its ceiling with headroom.
        if (level < before) gl_renderer_frame_gen_hold(0, 0.25);
        else if (s.level >= s.ceiling && s.headroom) gl_renderer_frame_gen_hold(1, 0.1);
        // One row is written per new decision number, not per VBlank. The decision text is left
        // out when the number had already changed before this sample.
        if (r.trace && s.decision_seq != r.traced_seq_rt) {
            // The file's first header describes the GPU-time columns, so the different column set
            // is announced once before its first row.
            if (!r.rt_trace_header) {
                std::fputs("# render thread: t_s,level,load,bp_share,guest_hz,cpu_ms,gpu_ms,guest_bound,decision\n",
                           r.trace);
                r.rt_trace_header = true;
            }
            // CPU time per completed frame, GPU time per frame the GPU timing measured.
            const double cpu_frames = r.log_frames ? (double)r.log_frames : 1.0;
            // The fallback of 1 avoids dividing by zero when no frame was counted since the last
            // row.
            const double gpu_frames = r.log_gpu_frames ? (double)r.log_gpu_frames : 1.0;
            std::fprintf(r.trace, "%.3f,%d,%.3f,%.3f,%.2f,%.2f,%.2f,%d,%s\n", now_s - r.t0, level, s.load, s.bp_share,
                         s.guest_hz, r.log_cpu_ms / cpu_frames, r.log_gpu_ms / gpu_frames, s.guest_bound,
                         s.decision_seq != seq_before ? s.decision : "");
            std::fflush(r.trace);
            r.traced_seq_rt = s.decision_seq;
            // Cleared so that the next row averages only the frames after this one.
            r.log_cpu_ms = r.log_gpu_ms = 0.0;
            r.log_frames = r.log_gpu_frames = 0;
        }
    } else {
        // 7. GPU-time mode.
        DynresState& s = r.pc;
        // What remains once pacing waits and presentation work are removed. An interval of 20 ms
        // with 3 ms of waiting, 1 ms of swaps and nothing else to remove gives 16 ms.
        const double net = interval - wait - interp - swaps - render - pairs - extra;
        // Holds keep their full length in this mode; `shortenable` has no effect here.
        if (hold > 0.0) dynres_hold(&s, now_s, hold);
        update_hold_name(reason, now_s, hold);
        DynresSample sample{budget, interval, net, event ? 1 : 0};
        const uint64_t seq_before = s.decision_seq;
        level = dynres_sample(&s, now_s, &sample);
        if (r.trace && s.decision_seq != r.traced_seq_pc) {
            std::fprintf(r.trace, "%.3f,%d,%.3f,%d,%.2f,%s\n", now_s - r.t0, level, s.load, s.window_samples,
                         s.guest_hz, s.decision_seq != seq_before ? s.decision : "");
            std::fflush(r.trace);
            r.traced_seq_pc = s.decision_seq;
        }
    }
    // 8. Apply.
    dynres_apply_level(level);
}
