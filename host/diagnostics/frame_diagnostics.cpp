// The host frame's reports (see frame_diagnostics.h).
#include "host/diagnostics/frame_diagnostics.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/audio/audio_output.h"
#include "host/present/dynres.h"
#include "trace/frame_counter.h"
#include "host/services/frame_diag_neighbours.h"
#include "host/input/host_keys.h"
#include "host/services/host_services.h"
#include "host/netplay/netplay_present.h"
#include "host/startup/startup.h"
#include "host/present/window_cadence.h"
#include "platform/sdl3/sdl3_core.h"
#include "platform/sdl3/sdl3_video.h"
#include "platform/thread_stack.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/interp/interpreter.h"
#include "runtime/irq/interrupts.h"
#include "host/netplay/netplay.h"

// Once per host frame these reports sample counters kept elsewhere in the program and print or
// display how they moved. The timed reports share one pattern: the first call with the report on
// stores a baseline, later calls return until the interval has passed, and a finished report
// becomes the next baseline. Settings are read from the environment on first use and kept until
// frame_diagnostics_reset. The performance report has two parts built on take_snapshot, a
// benchmark between two exact frame numbers and a recurring cadence line. The stack probe has no
// switch and runs on every step.
uint64_t g_frame_report_wait_ticks = 0;

int32_t s_fps_telemetry_enabled = -1;
// Zero means no baseline is held, and the next FPS tick stores one instead of reporting.
uint64_t s_fps_last_time = 0;
uint64_t s_fps_last_frame = 0;
// The window title without the readout. Each update is built from this copy, so readouts do not
// pile up in the title; an empty string means it has not been captured.
char s_fps_base_title[256] = {};
int32_t s_np_timing_enabled = -1;
// Sums over one FPS report period: the netplay line divides the ticks by the frame count, then
// clears all three.
uint64_t s_np_guest_ticks = 0, s_np_admit_ticks = 0, s_np_timing_frames = 0;

uint32_t g_stack_frame_now = 0;
uint32_t g_stack_used_now_kb = 0;
uint32_t g_stack_used_max_kb = 0;
StackProfRecord g_stack_prof[512] = {};
// Counts every record written and is not wrapped itself; modulo 512 it gives the next slot, so the
// newest 512 records survive.
uint32_t g_stack_prof_seq = 0;

namespace {

using sdl3::SDL_GetPerformanceCounter;
using sdl3::SDL_GetPerformanceFrequency;

// ---- frame report ----------------------------------------------------------------
struct FrameReport {
    int32_t interval_ms = -1;  // -1: not read yet; <= 0: off
    // The first_ values stay fixed and give the average since the baseline; the last_ values move
    // with each printed line and give the rates of one interval.
    uint64_t first_tick = 0, last_tick = 0;
    uint64_t last_frame = 0, first_frame = 0;
    uint64_t last_counter = 0, first_counter = 0;
    uint64_t last_wait_ticks = 0;
    uint64_t last_rt_wait_ns = 0, last_rt_busy_ns = 0;
    uint64_t last_generated = 0, last_real = 0;
};
FrameReport s_report;

// ---- runtime cadence ---------------------------------------------------------------
struct CadenceSnapshot {
    RuntimePerfSnapshot counters;
    uint64_t cycles;
    uint64_t spu_frames;
    uint64_t underruns, overflows;
    GlRuntimeDiag gl;
    uint64_t load_total_us;
};
struct Cadence {
    // Until this is set, last holds zeros, and differences against it would report whole running
    // totals as one interval.
    bool have_last = false;
    CadenceSnapshot last{};
};
Cadence s_cadence;

// Only the first character is examined: unset, empty, "0" and "01" are off, while "1" and even
// "no" are on.
bool env_on(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && *v != '0';
}

// Gathers running totals into one record so that two snapshots can be subtracted.
// capture_last_dispatch_delta is the exception: both reports print it as it stands in the later
// snapshot.
RuntimePerfSnapshot take_snapshot() {
    RuntimePerfSnapshot s{};
    s.frame = s_frame_count;
    s.stamp = SDL_GetPerformanceCounter();
    s.guest_work_ticks = g_runtime_perf.guest_work_ticks;
    s.pacer_ticks = g_runtime_perf.pacer_ticks;
    s.autocapture_ticks = g_runtime_perf.autocapture_ticks;
    s.provider_poll_ticks = g_runtime_perf.provider_poll_ticks;
    s.dirty_insns = g_dirty_ram_insns_run;
    s.dirty_dispatches = g_dirty_window_dispatches;
    overlay_loader_get_counters(&s.overlay_loads, &s.overlay_invalidations, &s.overlay_unregistered,
                                &s.overlay_native, &s.overlay_interp, &s.overlay_stale, nullptr, nullptr, nullptr,
                                nullptr, &s.overlay_revalidations);
    int enabled = 0;
    overlay_autocapture_get_status(&enabled, &s.capture_triggers, &s.capture_last_dispatch_delta);
    s.capture_overlays = overlay_capture_count();
    return s;
}

// Needs g_runtime_perf.freq, which runtime_perf_read sets to at least 1. The reports using it run
// only after runtime_perf_enabled has triggered that read.
double ms_of(uint64_t ticks) { return (double)ticks * 1000.0 / (double)g_runtime_perf.freq; }

// "start:end": two decimal numbers, start >= 1, end > start, nothing after end.
// Each number begins with a digit: strtoull would take "-5" as a huge value.
bool parse_bench_window(const char* text, uint64_t* start, uint64_t* end) {
    if (!text || !std::isdigit((unsigned char)text[0])) return false;
    // strtoull sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* p = nullptr;
    const unsigned long long a = std::strtoull(text, &p, 10);
    // Requiring a digit right after the colon also rejects a space or sign that strtoull would
    // skip: "600:1200" passes, "600: 1200" and "600:-5" do not. p[1] is read only once *p is known
    // to be the colon, so it is at worst the terminator.
    if (errno || p == text || *p != ':' || !std::isdigit((unsigned char)p[1])) return false;
    char* q = nullptr;
    const unsigned long long b = std::strtoull(p + 1, &q, 10);
    // The outputs are written only after this last check, so a rejected text leaves the caller's
    // values unchanged.
    if (errno || q == p + 1 || *q != '\0' || a < 1 || b <= a) return false;
    *start = a;
    *end = b;
    return true;
}

void runtime_perf_read() {
    RuntimePerfState& r = g_runtime_perf;
    // Set before the switch is tested, so that a run with the report off does not look up the
    // environment again on every frame.
    r.initialised = true;
    r.interval_ms = 5000;
    r.freq = std::max<uint64_t>(1, SDL_GetPerformanceFrequency());
    r.enabled = env_on("PSX_RUNTIME_PERF_DIAG");
    if (!r.enabled) return;
    if (const char* ms = std::getenv("PSX_RUNTIME_PERF_DIAG_MS")) {
        errno = 0;
        char* end = nullptr;
        const long v = std::strtol(ms, &end, 10);
        // The whole text must be a number: "500ms" is refused and the default of 5000 stays.
        if (errno || end == ms || *end != '\0') {
            std::fprintf(stderr, "quillomar: ignoring invalid PSX_RUNTIME_PERF_DIAG_MS='%s'\n", ms);
        } else {
            // A valid number outside the range is pulled to its nearest end, not refused: 100
            // becomes 250.
            r.interval_ms = (uint32_t)std::clamp<long>(v, 250, 600000);
        }
    }
    // A bad window costs only the benchmark; the cadence line still runs.
    if (const char* w = std::getenv("PSX_BENCH_WINDOW")) {
        uint64_t start = 0, end = 0;
        if (parse_bench_window(w, &start, &end)) {
            r.bench_configured = true;
            r.bench_start_frame = start;
            r.bench_end_frame = end;
        } else {
            std::fprintf(stderr,
                         "quillomar: ignoring invalid PSX_BENCH_WINDOW='%s' (expected start:end, start >= 1, end > "
                         "start)\n",
                         w);
        }
    }
    std::printf("quillomar: runtime perf diagnostics enabled: interval=%u ms", r.interval_ms);
    if (r.bench_configured)
        std::printf(", bench=%llu:%llu", (unsigned long long)r.bench_start_frame,
                    (unsigned long long)r.bench_end_frame);
    std::printf("\n");
    std::fflush(stdout);
}

void bench_step() {
    RuntimePerfState& r = g_runtime_perf;
    if (!r.bench_configured || r.bench_done) return;
    // The comparison is for equality, so the window opens only if a tick sees exactly this frame
    // number. A window of 600:1200 takes its two snapshots at frames 600 and 1200 and covers 600
    // frames.
    if (s_frame_count == r.bench_start_frame) {
        r.bench_start = take_snapshot();
        r.bench_started = true;
    }
    // The end frame counts only if the start was seen; otherwise there would be no snapshot to
    // subtract.
    if (s_frame_count != r.bench_end_frame || !r.bench_started) return;
    // One result per configuration: later ticks return at the top until the state is reset.
    r.bench_done = true;
    const RuntimePerfSnapshot e = take_snapshot();
    const RuntimePerfSnapshot& s = r.bench_start;
    std::printf("[BENCH] window=%llu:%llu frames=%llu wall_ms=%.3f guest_work_ms=%.3f pacer_ms=%.3f "
                "autocapture_main_ms=%.3f provider_poll_ms=%.3f dirty_insns=+%llu dirty_dispatches=+%llu "
                "overlay_native=+%llu overlay_interp=+%llu overlay_loads=+%u overlay_invalidations=+%u "
                "overlay_unregistered=+%u overlay_stale=+%llu overlay_revalidations=+%u capture_triggers=+%u "
                "capture_overlays=+%d capture_last_dispatch_delta=%llu\n",
                (unsigned long long)r.bench_start_frame, (unsigned long long)r.bench_end_frame,
                (unsigned long long)(e.frame - s.frame), ms_of(e.stamp - s.stamp),
                ms_of(e.guest_work_ticks - s.guest_work_ticks), ms_of(e.pacer_ticks - s.pacer_ticks),
                ms_of(e.autocapture_ticks - s.autocapture_ticks), ms_of(e.provider_poll_ticks - s.provider_poll_ticks),
                (unsigned long long)(e.dirty_insns - s.dirty_insns),
                (unsigned long long)(e.dirty_dispatches - s.dirty_dispatches),
                (unsigned long long)(e.overlay_native - s.overlay_native),
                (unsigned long long)(e.overlay_interp - s.overlay_interp), e.overlay_loads - s.overlay_loads,
                e.overlay_invalidations - s.overlay_invalidations, e.overlay_unregistered - s.overlay_unregistered,
                (unsigned long long)(e.overlay_stale - s.overlay_stale),
                e.overlay_revalidations - s.overlay_revalidations, e.capture_triggers - s.capture_triggers,
                e.capture_overlays - s.capture_overlays, (unsigned long long)e.capture_last_dispatch_delta);
    std::fflush(stdout);
}

CadenceSnapshot cadence_snapshot() {
    CadenceSnapshot c{};
    c.counters = take_snapshot();
    c.cycles = psx_get_cycle_count();
    AudioTraceStats a;
    std::memset(&a, 0, sizeof a);
    audio_trace_get_stats(&a);
    c.spu_frames = a.frames[0];
    double fill = 0, target = 0, adjust = 0;
    int legacy = 0, rate = 0;
    // Only the underrun and overflow totals are kept, since they are reported as differences. The
    // other outputs are needed just to complete the call; cadence_step asks for the current fill
    // and correction itself.
    psx_audio_out_stats(&fill, &target, &c.underruns, &c.overflows, &adjust, &legacy, &rate);
    gl_renderer_runtime_diag(&c.gl);
    uint64_t max_us = 0, last_us = 0;
    overlay_loader_get_load_timing(&c.load_total_us, &max_us, &last_us);
    return c;
}

void cadence_step() {
    const uint64_t now = SDL_GetPerformanceCounter();
    // Both sides are scaled to avoid a division: at 10,000,000 ticks per second and 5000 ms, the
    // line is due once 50,000,000 ticks have passed. Testing this first means the full snapshot is
    // taken only when a line is printed or the baseline is stored.
    if (s_cadence.have_last &&
        (now - s_cadence.last.counters.stamp) * 1000 < (uint64_t)g_runtime_perf.interval_ms * g_runtime_perf.freq)
        return;
    const CadenceSnapshot c = cadence_snapshot();
    if (!s_cadence.have_last) {
        s_cadence.have_last = true;
        s_cadence.last = c;
        return;
    }
    const CadenceSnapshot& l = s_cadence.last;
    const double secs = (double)(c.counters.stamp - l.counters.stamp) / (double)g_runtime_perf.freq;
    // Multiplying a difference by this gives a rate per second. For the work figures the result is
    // milliseconds per second: 250 ms of work in a 5 second interval prints as 50.0. A zero
    // interval yields zero rates instead of a division by zero.
    const double per = secs > 0 ? 1.0 / secs : 0.0;
    double fill = 0, target = 0, adjust = 0;
    uint64_t under = 0, over = 0;
    int legacy = 0, rate = 0;
    psx_audio_out_stats(&fill, &target, &under, &over, &adjust, &legacy, &rate);
    uint32_t hot_owner = 0;
    uint64_t hot_count = 0;
    // Fetched only when a line is due, and printed as returned, with no baseline subtracted.
    overlay_loader_take_hot_native(&hot_owner, &hot_count);
    uint64_t shadow = 0, div = 0;
    uint32_t first_div = 0;
    overlay_loader_get_shadow_summary(&shadow, &div, &first_div);
    uint64_t total_us = 0, max_us = 0, last_us = 0;
    overlay_loader_get_load_timing(&total_us, &max_us, &last_us);
    const RuntimePerfSnapshot& a = l.counters;
    const RuntimePerfSnapshot& b = c.counters;
    std::printf("quillomar: runtime cadence: guest=%.2f Hz, spu=%.1f Hz, audio_fill=%.1f ms, underruns=+%llu, "
                "overflows=+%llu, corr=%+.5f; GL upload=%.1f calls/s %.1f rect/s %.2f Mpix/s, cpu=%.1f tex=%.1f "
                "draw=%.1f ms/s; work guest=%.1f pacer=%.1f autocapture=%.1f provider_poll=%.1f ms/s, dirty=%.0f "
                "insn/s %.0f dispatch/s; overlay native=+%llu interp=+%llu hot_native_owner=0x%08X/activations>=+%llu "
                "shadow=+%llu div=+%llu first_div=0x%08X loads=+%u revalidations=+%u load_wall=%.1f ms max=%.1f "
                "last=%.1f ms; capture triggers=+%u overlays=+%d last_dispatch_delta=%llu\n",
                (double)(b.frame - a.frame) * per, (double)(c.spu_frames - l.spu_frames) * per, fill,
                (unsigned long long)(c.underruns - l.underruns), (unsigned long long)(c.overflows - l.overflows),
                adjust, (double)(c.gl.upload_calls - l.gl.upload_calls) * per,
                (double)(c.gl.upload_rects - l.gl.upload_rects) * per,
                (double)(c.gl.upload_pixels - l.gl.upload_pixels) * per / 1e6,
                (double)(c.gl.cpu_ns - l.gl.cpu_ns) * per / 1e6, (double)(c.gl.tex_ns - l.gl.tex_ns) * per / 1e6,
                (double)(c.gl.draw_ns - l.gl.draw_ns) * per / 1e6,
                ms_of(b.guest_work_ticks - a.guest_work_ticks) * per, ms_of(b.pacer_ticks - a.pacer_ticks) * per,
                ms_of(b.autocapture_ticks - a.autocapture_ticks) * per,
                ms_of(b.provider_poll_ticks - a.provider_poll_ticks) * per,
                (double)(b.dirty_insns - a.dirty_insns) * per, (double)(b.dirty_dispatches - a.dirty_dispatches) * per,
                (unsigned long long)(b.overlay_native - a.overlay_native),
                (unsigned long long)(b.overlay_interp - a.overlay_interp), hot_owner, (unsigned long long)hot_count,
                (unsigned long long)shadow, (unsigned long long)div, first_div, b.overlay_loads - a.overlay_loads,
                b.overlay_revalidations - a.overlay_revalidations, (double)(c.load_total_us - l.load_total_us) / 1000.0,
                (double)max_us / 1000.0, (double)last_us / 1000.0, b.capture_triggers - a.capture_triggers,
                b.capture_overlays - a.capture_overlays, (unsigned long long)b.capture_last_dispatch_delta);
    std::fflush(stdout);
    // The snapshot behind this line becomes the baseline of the next, so consecutive lines leave
    // no gap between them.
    s_cadence.last = c;
}

bool fps_enabled() {
    // A negative value means undecided. The environment is consulted once, after which
    // fps_telemetry_toggle can change the value without being overruled.
    if (s_fps_telemetry_enabled < 0) s_fps_telemetry_enabled = env_on("PSX_FPS_TELEMETRY") ? 1 : 0;
    return s_fps_telemetry_enabled == 1;
}

bool np_timing_enabled() {
    if (s_np_timing_enabled < 0) s_np_timing_enabled = env_on("PSX_NETPLAY_TIMING") ? 1 : 0;
    return s_np_timing_enabled == 1;
}

}  // namespace

bool runtime_perf_enabled() {
    if (!g_runtime_perf.initialised) runtime_perf_read();
    return g_runtime_perf.enabled;
}

void frame_report_tick() {
    FrameReport& r = s_report;
    if (r.interval_ms == -1) {
        const char* v = std::getenv("PSX_FRAME_REPORT_MS");
        r.interval_ms = v ? std::atoi(v) : 0;
        // Folds negative settings into 0. Without this a setting of -1 would look like "not read
        // yet" and be read again on every frame.
        if (r.interval_ms <= 0) r.interval_ms = 0;
        if (r.interval_ms > 0) {
            std::printf("quillomar: frame report every %d ms\n", r.interval_ms);
            std::fflush(stdout);
        }
    }
    if (r.interval_ms <= 0) return;
    const uint64_t tick = sdl3::SDL_GetTicks();
    const uint64_t counter = SDL_GetPerformanceCounter();
    const bool rt = gl_renderer_render_thread_active();
    // Both records start at zero, so without a render thread its wait and busy figures stay 0.
    GlRenderThreadCosts costs{};
    RtStats stats{};
    if (rt) {
        gl_renderer_render_thread_costs(&costs);
        rt_get_stats(&stats);
    }
    const uint64_t rt_wait_ns = costs.backpressure_wait_ns + costs.ring_full_wait_ns;
    uint64_t generated = 0, real = 0;
    gl_renderer_frame_gen_counts(&generated, &real);
    // A zero counter marks the missing baseline. The first active call fills every field and
    // prints no rates, because there is nothing yet to compare with.
    if (r.first_counter == 0) {
        r.first_tick = r.last_tick = tick;
        r.first_counter = r.last_counter = counter;
        r.first_frame = r.last_frame = s_frame_count;
        r.last_wait_ticks = g_frame_report_wait_ticks;
        r.last_rt_wait_ns = rt_wait_ns;
        r.last_rt_busy_ns = stats.render_busy_ns;
        r.last_generated = generated;
        r.last_real = real;
        return;
    }
    // The millisecond clock decides when a line is due; the rates below use the finer performance
    // counter.
    if (tick - r.last_tick < (uint64_t)r.interval_ms) return;
    const double freq = (double)SDL_GetPerformanceFrequency();
    const double secs = (double)(counter - r.last_counter) / freq;
    const double total = (double)(counter - r.first_counter) / freq;
    const double frames = (double)(s_frame_count - r.last_frame);
    // Adds two kinds of waiting in seconds: the pacing waits, counted in performance-counter
    // ticks, and the waits on the render thread, counted in nanoseconds.
    const double wait_s = (double)(g_frame_report_wait_ticks - r.last_wait_ticks) / freq +
                          (rt ? (double)(rt_wait_ns - r.last_rt_wait_ns) / 1e9 : 0.0);
    const double fps = secs > 0 ? frames / secs : 0.0;
    const double avg = total > 0 ? (double)(s_frame_count - r.first_frame) / total : 0.0;
    // Whatever was not waiting counts as busy: 0.4 s of waits in a 1 s interval gives 60%.
    const double busy = secs > 0 ? (1.0 - wait_s / secs) * 100.0 : 0.0;
    const double render_busy = rt && secs > 0 ? (double)(stats.render_busy_ns - r.last_rt_busy_ns) / 1e9 / secs * 100.0 : 0.0;
    GlDynresStats ds{};
    gl_renderer_dynres_stats(&ds);
    // The load shown comes from whichever controller state matches the current dynres mode.
    const double load = g_dynres.render_thread_mode ? g_dynres.rt.load : g_dynres.pc.load;
    std::printf("quillomar: frames=%llu elapsed_ms=%llu fps=%.1f avg_fps=%.1f emu_busy=%.1f%% render_busy=%.1f%% "
                "dynres=%d load=%.2f gen_fps=%.1f real_fps=%.1f\n",
                (unsigned long long)s_frame_count, (unsigned long long)(tick - r.first_tick), fps, avg, busy,
                render_busy, ds.level, load, secs > 0 ? (double)(generated - r.last_generated) / secs : 0.0,
                secs > 0 ? (double)(real - r.last_real) / secs : 0.0);
    std::fflush(stdout);
    // Only the last_ values advance. Moving the first_ values as well would reduce avg_fps and
    // elapsed_ms to figures for a single interval.
    r.last_tick = tick;
    r.last_counter = counter;
    r.last_frame = s_frame_count;
    r.last_wait_ticks = g_frame_report_wait_ticks;
    r.last_rt_wait_ns = rt_wait_ns;
    r.last_rt_busy_ns = stats.render_busy_ns;
    r.last_generated = generated;
    r.last_real = real;
}

void runtime_perf_diag_tick() {
    if (!runtime_perf_enabled()) return;
    RuntimePerfState& r = g_runtime_perf;
    const uint64_t now = SDL_GetPerformanceCounter();
    // Time since the recorded end of a frame is added to the guest work total. Zero means no end
    // has been recorded, and the second test keeps the unsigned subtraction from wrapping. This
    // comes before the two reports so that their snapshots include the current frame's work.
    if (r.frame_end_counter != 0 && now > r.frame_end_counter) r.guest_work_ticks += now - r.frame_end_counter;
    bench_step();
    cadence_step();
}

void fps_telemetry_tick() {
    // Returning during a load barrier leaves the baseline where it was, so the next report's
    // period includes the time spent there.
    if (!fps_enabled() || psx_netplay_in_load_barrier()) return;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (s_fps_last_time == 0) {
        s_fps_last_time = now;
        s_fps_last_frame = s_frame_count;
        // Captured only while empty, before any readout has been written to the window; a later
        // capture would take the readout for part of the title.
        if (sdl_window && s_fps_base_title[0] == '\0')
            std::snprintf(s_fps_base_title, sizeof s_fps_base_title, "%s", sdl3::SDL_GetWindowTitle(sdl_window));
        return;
    }
    const uint64_t freq = SDL_GetPerformanceFrequency();
    // Reports at most once per second. It also ensures that secs is at least 1 in the divisions
    // below.
    if (now - s_fps_last_time < freq) return;
    const double secs = (double)(now - s_fps_last_time) / (double)freq;
    const uint64_t frames = s_frame_count - s_fps_last_frame;
    const double fps = (double)frames / secs;
    // Relative to the console's nominal rate: 60 fps is 1.20x with PAL timing and about 1.00x
    // otherwise.
    const double speed = fps / (psx_video_timing_is_pal() ? 50.0 : 59.94);
    double display = 0.0;
    // A configured interpolation rate takes precedence, and otherwise the host's refresh rate is
    // shown. If display remains 0, the title and status leave that part out.
    if (g_frame_interpolation && g_gl_active)
        display = g_frame_interpolation_fps > 0 ? (double)g_frame_interpolation_fps : g_host_refresh_hz;
    if (!g_headless && sdl_window) {
        // At most 255 characters: a long base title is cut.
        char title[256];
        const int n =
            display > 0 ? std::snprintf(title, sizeof title, "%s  [Game %.0f fps %.2fx | Display %.0f fps]",
                                        s_fps_base_title, fps, speed, display)
                        : std::snprintf(title, sizeof title, "%s  [Game %.0f fps %.2fx]", s_fps_base_title, fps, speed);
        if (n >= 0) sdl3::SDL_SetWindowTitle(sdl_window, title);
    }
    if (!g_headless) {
        char status[96];
        if (display > 0)
            std::snprintf(status, sizeof status, "Game %.0f FPS  %.2fx | Display %.0f FPS", fps, speed, display);
        else
            std::snprintf(status, sizeof status, "Game %.0f FPS  %.2fx", fps, speed);
        host_osd_set_status(status);
    }
    // The frame count is a divisor below, so a period without counted frames falls back to the
    // short line.
    if (np_timing_enabled() && s_np_timing_frames > 0) {
        const double f = (double)s_np_timing_frames;
        const double tf = (double)freq;
        const uint64_t replay = (uint64_t)psx_netplay_rb_take_replay_ticks();
        const double replay_pct = (double)replay / (double)(now - s_fps_last_time) * 100.0;
        // Bounds the sample count at both ends, so that the copy cannot run past the sorting
        // buffer and a negative count reads as none.
        const uint32_t n = (uint32_t)std::clamp(s_present_gaps_n, 0, kPresentGapCapacity);
        uint32_t p95 = 0, mx = 0;
        if (n > 0) {
            uint32_t sorted[kPresentGapCapacity];
            // The samples are sorted in a copy, leaving the shared array in its own order.
            std::copy(s_present_gaps_ms, s_present_gaps_ms + n, sorted);
            std::sort(sorted, sorted + n);
            // The index rounds down: for 60 samples, 59 * 95 / 100 = 56 picks the 57th smallest
            // gap.
            p95 = sorted[(n - 1) * 95 / 100];
            mx = sorted[n - 1];
        }
        std::fprintf(stderr,
                     "[FPS] game: %.1f fps (%.2fx) | frames: %llu | guest=%.2f ms/f admit=%.2f ms/f replay=%.0f%% "
                     "present_gap_p95=%u ms max=%u ms (n=%llu)\n",
                     fps, speed, (unsigned long long)s_frame_count, (double)s_np_guest_ticks * 1000.0 / tf / f,
                     (double)s_np_admit_ticks * 1000.0 / tf / f, replay_pct, p95, mx, (unsigned long long)n);
        // Emptying the samples along with the sums makes the next line describe only its own
        // period.
        s_present_gaps_n = 0;
        s_np_guest_ticks = s_np_admit_ticks = s_np_timing_frames = 0;
    } else {
        std::fprintf(stderr, "[FPS] game: %.1f fps (%.2fx) | frames: %llu\n", fps, speed,
                     (unsigned long long)s_frame_count);
    }
    std::fflush(stderr);
    s_fps_last_time = now;
    s_fps_last_frame = s_frame_count;
}

void fps_telemetry_toggle() {
    // Called for its side effect: it settles an undecided -1 from the environment, so that the
    // line below flips a real 0 or 1.
    fps_enabled();
    s_fps_telemetry_enabled = s_fps_telemetry_enabled == 1 ? 0 : 1;
    // Dropping the baseline keeps the time spent switched off out of the first report after
    // switching on.
    s_fps_last_time = 0;
    s_fps_last_frame = 0;
    if (s_fps_telemetry_enabled == 0) {
        // The plain title must be put back before the buffer is cleared at the end of this
        // function.
        if (sdl_window && s_fps_base_title[0] != '\0') sdl3::SDL_SetWindowTitle(sdl_window, s_fps_base_title);
        host_osd_set_status(nullptr);
        host_osd_push("FPS readout off", 1500);
    } else {
        host_osd_push("FPS readout on", 1500);
    }
    // Cleared in both directions, so that switching on captures the title the window has at that
    // time.
    s_fps_base_title[0] = '\0';
}

void stack_probe_tick() {
    const uint32_t frame = (uint32_t)s_frame_count;
    g_stack_frame_now = frame;
    const uintptr_t base = platform_main_thread_stack_base();
    const uintptr_t pos = platform_current_stack_position();
    // Assumes a stack that grows downwards: the depth is the base minus the current position, so
    // 20480 bytes give 20. A position at or above the base gives 0, since the unsigned subtraction
    // would wrap.
    const uint32_t used = pos < base ? (uint32_t)((base - pos) / 1024) : 0;
    g_stack_used_now_kb = used;
    g_stack_used_max_kb = std::max(g_stack_used_max_kb, used);
    // One record per 128 frames makes the 512 slots cover 65536 frames, roughly 18 minutes at 60
    // fps.
    if (frame % 128 == 0) {
        g_stack_prof[g_stack_prof_seq % 512] = {frame, used};
        ++g_stack_prof_seq;
    }
}

// Called unconditionally, because each switchable report tests its own setting and returns early
// when off.
void host_frame_diagnostics_step() {
    frame_report_tick();
    runtime_perf_diag_tick();
    fps_telemetry_tick();
    stack_probe_tick();
}

void frame_diagnostics_reset() {
    // Replacing the whole state also clears initialised, so the next runtime_perf_enabled reads
    // the environment again. The stack probe's peak and records are not touched by this reset.
    g_runtime_perf = RuntimePerfState{};
    g_frame_report_wait_ticks = 0;
    s_report = FrameReport{};
    s_cadence = Cadence{};
    s_fps_telemetry_enabled = -1;
    s_fps_last_time = 0;
    s_fps_last_frame = 0;
    s_fps_base_title[0] = '\0';
    s_np_timing_enabled = -1;
    s_np_guest_ticks = s_np_admit_ticks = s_np_timing_frames = 0;
    s_present_gaps_n = 0;
}
