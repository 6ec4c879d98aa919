// Render-pass planning: readiness of the GL side, the phase planner over the
// interpolation schedule, the cost model that prices a pass, the three
// generation slots of pass images and the in-between presents.
#include "renderer/passes/pass_plan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "renderer/gl/gl_state.h"
#include "renderer/gl/present_services.h"
#include "renderer/draw/batch.h"
#include "renderer/passes/blend_neighbours.h"
#include "renderer/passes/pass_gl.h"
#include "renderer/passes/pass_services.h"
#include "renderer/passes/render_pass.h"
#include "renderer/thread/rt_sync.h"
#include "runtime/cpu/cycles.h"


// Decides how many extra images a source interval can afford and when they should fall, and shows
// finished images between source frames. Planning turns the present schedule into phases, then
// trims them to a tick budget and to the cost model that finished passes feed. The images live in
// three texture slots that grow on demand, and presenting picks one or two images of the current
// slot by the tick's position in its window. Plan, cost and present steps share file-level
// counters, so the gl_renderer_ entries sync with the render thread before touching them.
PassGeneration s_pgen[3];
GLuint s_pgen_tex[3][17];
// Textures created so far per slot: the first s_pgen_alloc_n entries of the slot's row hold names,
// all of the size recorded below.
uint32_t s_pgen_alloc_n[3];
int32_t s_pgen_alloc_w[3], s_pgen_alloc_h[3];
int s_pgen_cur = 0, s_pgen_write = 1;
uint64_t s_pgen_order = 0;
uint64_t s_pgen_promotions = 0, s_pgen_unmatched = 0;
char s_pdump_dir[400];
int s_pdump_left = 0;
int s_pass_flip_shown = 0;
// Grows by one for each texture pass_gen_reserve creates; a difference from s_pass_allocs_begin
// marks a pass that had to allocate.
uint64_t s_pass_allocs = 0, s_pass_allocs_begin = 0;
// Pass ticks gathered since the last plan, which reads and zeroes them.
double s_pass_ticks_total = 0;

namespace {

// Valid only for the image size held in s_pass_cost_w and s_pass_cost_h; at another size the
// planner treats the cost as unknown.
RenderPassCostModel s_pass_cost{};
int s_pass_cost_w = 0, s_pass_cost_h = 0;
RenderPassPlanDiag s_pass_plan_diag{};
// -1 means the environment has not been read yet; after that it is 0 or 1.
int s_pass_force_refuse = -1;
int s_pass_budget_pct = -1;
uint64_t s_pass_cost_rewarms = 0;
uint64_t s_pgen_presents = 0, s_pgen_blends = 0, s_pgen_expired = 0, s_pgen_late = 0, s_pgen_early = 0;
// Idle, pass and present ticks of the last source interval.
double s_last_idle = 0, s_last_pass = 0, s_last_present = 0;

bool is_finite(double v) { return std::isfinite(v); }

}  // namespace

// Writes ascending phases in 1/65536 of the window to out and returns their number, at most max
// and never above 16. The number of usable present times before trimming goes to candidates, so a
// caller can tell "nothing to show" from "nothing affordable".
uint32_t render_pass_plan_phases(const RenderPassPlanInput* plan, uint32_t* out, uint32_t* candidates) {
    if (candidates) *candidates = 0;
    if (!plan || !out || plan->max == 0 || !(plan->step > 0) || !(plan->window > 0) || !is_finite(plan->first) ||
        !is_finite(plan->step) || !is_finite(plan->base) || !is_finite(plan->window))
        return 0;
    double t = plan->first;
    // Moves to the first present strictly after base. With first 90, base 100 and step 4 it adds
    // floor(10/4)+1 = 3 steps and starts at 102.
    if (t <= plan->base) t += (std::floor((plan->base - t) / plan->step) + 1) * plan->step;
    double found[64];
    uint32_t c = 0;
    while (t < plan->base + plan->window && c < 64) {
        const double phase = (t - plan->base) / plan->window;
        if (phase >= 1) break;
        // A present within the first 1/64 of the window is not a candidate, as it all but
        // coincides with the window's start.
        if (phase >= 1.0 / 64) found[c++] = phase;
        t += plan->step;
    }
    if (c == 0) return 0;
    if (candidates) *candidates = c;
    uint32_t k = c < plan->max ? c : plan->max;
    if (k > 16) k = 16;
    // A negative budget means no limit. Otherwise budget 10 at cost 4 allows 2 passes, while an
    // unknown cost of 0 allows one pass if there is any budget, which gives the model a sample to
    // learn from.
    if (plan->budget >= 0) {
        double affordable;
        if (plan->cost > 0)
            affordable = std::floor(plan->budget / plan->cost);
        else
            affordable = plan->budget > 0 ? 1 : 0;
        if (affordable < 0) affordable = 0;
        if ((double)k > affordable) k = (uint32_t)affordable;
    }
    if (k == 0) return 0;
    // Clamping to 1..65535 keeps a rounded phase strictly inside the window, so it never reads as
    // the start or the end.
    auto q16 = [](double phase) {
        double v = std::round(phase * 65536.0);
        if (v < 1) v = 1;
        if (v > 65535) v = 65535;
        return (uint32_t)v;
    };
    uint32_t n = 0;
    if (k == c) {
        for (uint32_t i = 0; i < c; ++i) out[n++] = q16(found[i]);
        return n;
    }
    int64_t last = -1;
    for (uint32_t i = 0; i < k; ++i) {
        // Takes the middle of k equal shares so the kept phases spread evenly. With 5 candidates
        // and k = 2, 1.25 and 3.75 round down to indices 1 and 3.
        int64_t idx = (int64_t)std::floor((i + 0.5) * c / k);
        if (idx > (int64_t)c - 1) idx = c - 1;
        if (idx == last) continue;
        out[n++] = q16(found[idx]);
        last = idx;
    }
    return n;
}

// Smallest order among the slots set in mask; a tie goes to the lower index, and an empty mask
// gives -1.
int render_pass_generation_oldest(uint32_t mask, const uint64_t* orders, int n) {
    if (!orders || n > 32) n = n > 32 ? 32 : n;
    int best = -1;
    for (int i = 0; i < n; ++i)
        if ((mask >> i) & 1u)
            if (best < 0 || orders[i] < orders[best]) best = i;
    return best;
}

// Picks a slot to write without touching the current one: first any closed slot, else the open one
// with the lowest order. With current 0, all three open and orders 5, 3, 4, it returns slot 1. -1
// means there is no candidate.
int render_pass_generation_write(int current, uint32_t open_mask, const uint64_t* orders, int n) {
    if (n > 32) n = 32;
    for (int i = 0; i < n; ++i)
        if (i != current && !((open_mask >> i) & 1u)) return i;
    uint32_t others = open_mask;
    if (current >= 0 && current < 32) others &= ~(1u << current);
    return orders ? render_pass_generation_oldest(others, orders, n) : -1;
}

// The last three values must agree in either mode. The first two must then both match when flag is
// 0, while a set flag asks for at least one of them to differ.
int render_pass_gen_flip_matches(int flag, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                                 uint32_t b1, uint32_t b2, uint32_t b3, uint32_t b4, uint32_t b5) {
    if (a3 != b3 || a4 != b4 || a5 != b5) return 0;
    const bool same = a1 == b1 && a2 == b2;
    return flag ? !same : same;
}

// Finds the images around position x (1.0 is the window's end) in ascending phases, with t as the
// blend weight of hi. Phases 16384 and 49152 at x = 0.5 give lo 0, hi 1, t 0.5. Positions outside
// the list clamp to the first or last image.
int render_pass_select(const uint32_t* phases, uint32_t count, double x, int* lo, int* hi, double* t) {
    if (!phases || count == 0 || std::isnan(x)) return 0;
    const double X = x * 65536.0;
    int l, h;
    double f = 0;
    if (X <= phases[0]) {
        l = h = 0;
    } else {
        uint32_t i = 1;
        while (i < count && !(X < phases[i])) ++i;
        if (i >= count) {
            l = h = (int)count - 1;
        } else {
            const double a = phases[i - 1], b = phases[i];
            f = b > a ? (X - a) / (b - a) : 0;
            // Within 1/256 of either neighbour the single image is chosen, so no blend is made for
            // an invisible share of the other.
            if (f <= 1.0 / 256) {
                l = h = (int)i - 1;
            } else if (f >= 255.0 / 256) {
                l = h = (int)i;
            } else {
                l = (int)i - 1;
                h = (int)i;
            }
        }
    }
    // When the pair collapsed onto the upper image, f is still near 1; zero keeps the result
    // consistent for a single image.
    if (l == h) f = 0;
    if (lo) *lo = l;
    if (hi) *hi = h;
    if (t) *t = f;
    return 1;
}

int render_pass_gen_select(const uint32_t* phases, uint32_t count, double x, int* lo, int* hi, double* t) {
    // Written as a negation so that NaN is refused along with positions more than four window
    // lengths after the start. Negative positions pass and clamp to the first image.
    if (!(x <= 4)) return 0;
    return render_pass_select(phases, count, x, lo, hi, t);
}

int render_pass_gen_select_mode(const uint32_t* phases, uint32_t count, double x, int hold, int* lo, int* hi,
                                double* t) {
    int l = 0, h = 0;
    double f = 0;
    if (!render_pass_gen_select(phases, count, x, &l, &h, &f)) return 0;
    // Hold shows the earlier image of the pair unblended until the next phase is reached.
    if (hold) {
        h = l;
        f = 0;
    }
    if (lo) *lo = l;
    if (hi) *hi = h;
    if (t) *t = f;
    return 1;
}

double render_pass_ema(double old, double x) {
    // A negative, NaN or infinite sample leaves the average as it was.
    if (!(x >= 0) || !is_finite(x)) return old;
    return old > 0 ? 0.75 * old + 0.25 * x : x;
}

void render_pass_cost_add(RenderPassCostModel* m, double ticks, int allocated) {
    if (!m || !(ticks >= 0) || !is_finite(ticks)) return;
    // Passes that created textures cost more than usual, so up to seven in a row are ignored. The
    // eighth counts anyway, or a model fed only by allocating passes would never get an estimate.
    if (allocated && m->skipped < 7) {
        ++m->skipped;
        return;
    }
    m->skipped = 0;
    // A counted sample restarts the plan count, so re-measuring is reached only when plans go by
    // without new costs, as when the estimate prices passes out.
    m->plans_since = 0;
    if (m->sample_count >= 3) {
        m->estimate = m->estimate > 0 ? 0.25 * ticks + 0.75 * m->estimate : ticks;
        return;
    }
    m->samples[m->sample_count++] = ticks;
    if (m->sample_count == 3) {
        double a = m->samples[0], b = m->samples[1], c = m->samples[2];
        // Median of three, so one outlier cannot set the estimate: 9, 4, 6 gives max(4, min(9, 6))
        // = 6.
        const double median = std::fmax(std::fmin(a, b), std::fmin(std::fmax(a, b), c));
        m->estimate = median;
        if (m->previous > 0) {
            // After a re-measure, a cost still above 3/4 of the old one backs off the next
            // attempt: 60 plans, then 120, 240, 480 and at most 960. A clear drop returns to 0,
            // which stands for the default of 30.
            m->interval = median > 0.75 * m->previous ? (m->interval ? std::min(m->interval, 480u) * 2 : 60) : 0;
            m->previous = 0;
        }
    }
}

double render_pass_cost_estimate(const RenderPassCostModel* m) { return m && m->sample_count >= 3 ? m->estimate : 0; }

// Counts a plan against a complete model and returns 1 when the model is due for re-measuring. The
// old estimate is kept in previous for comparison, and clearing sample_count makes the estimate
// read 0, so the planner tries single passes again.
int render_pass_cost_note_plan(RenderPassCostModel* m) {
    if (!m || m->sample_count < 3) return 0;
    ++m->plans_since;
    const uint32_t interval = m->interval ? m->interval : 30;
    if (m->plans_since < interval) return 0;
    m->previous = m->estimate;
    m->sample_count = 0;
    m->skipped = 0;
    m->plans_since = 0;
    return 1;
}

double render_pass_budget(double idle, double pass, double window, double fraction) {
    if (!(window > 0) || !(fraction > 0)) return 0;
    // Past pass time is added back because it came out of the same spare time; without it, running
    // passes would shrink their own budget. Idle 6, pass 4 and fraction 0.8 give 8, cut to the
    // window if that is 7.
    const double spare = (std::fmax(idle, 0) + std::fmax(pass, 0)) * std::fmin(fraction, 1.0);
    return std::fmin(window, spare);
}

// Images allowed per slot so that three slots of 4-byte texels stay within 256 MiB, capped at the
// 17 entries of a slot's row. 2048x1024 takes 25165824 bytes per image across the slots, which
// gives 10.
uint32_t render_pass_image_limit(int w, int h) {
    const uint64_t bytes = (uint64_t)(w > 0 ? w : 0) * (uint64_t)(h > 0 ? h : 0) * 4u * 3u;
    if (bytes == 0) return 17;
    const uint64_t m = (1ull << 28) / bytes;
    return m <= 16 ? (uint32_t)m : 17u;
}

int render_pass_budget_pct() {
    if (s_pass_budget_pct < 0) {
        const char* v = std::getenv("PSX_RENDER_PASS_BUDGET");
        const int n = v ? std::atoi(v) : 0;
        // Unset, non-numeric or outside 5..100 all fall back to 80 percent.
        s_pass_budget_pct = (n >= 5 && n <= 100) ? n : 80;
    }
    return s_pass_budget_pct;
}

int pass_force_refused() {
    if (s_pass_force_refuse < 0) {
        const char* v = std::getenv("PSX_RENDER_PASS_REFUSE");
        // Only the first character counts: unset, empty or a leading 0 means off. The result is
        // cached, so a later gl_renderer_pass_force_refuse call overrides the environment.
        s_pass_force_refuse = (v && v[0] && v[0] != '0') ? 1 : 0;
        if (s_pass_force_refuse)
            std::fprintf(stderr, "quillomar: render passes refused by the backend (PSX_RENDER_PASS_REFUSE, debug)\n");
    }
    return s_pass_force_refuse;
}

// Returns 0 when passes can run, otherwise the first reason that applies: 1 for context or
// interpolation state, 2 for a mode that rules passes out or a forced refusal, 6 when no valid
// interpolation frame exists.
uint32_t gl_renderer_pass_unavailable() {
    gl_renderer_render_thread_sync("pass_unavailable");
    // Resolves the cached flag from the environment before the test below reads it directly.
    pass_force_refused();
    if (!s_ctx || !s_raster_ok || !s_interp_enabled || s_interp_suspended || s_interp_source != 1 ||
        !(s_interp_source_hz > 0))
        return 1;
    if (s_hd_native_authority || (s_cpu_auth_dual && !render_pass_netplay_enabled()) || s_pass_force_refuse == 1 ||
        s_hiw)
        return 2;
    if (s_interp_valid <= 0) return 6;
    return 0;
}

int gl_renderer_pass_ready() { return gl_renderer_pass_unavailable() == 0; }

int gl_renderer_pass_force_refuse(int flag) {
    gl_renderer_render_thread_sync("pass_force_refuse");
    s_pass_force_refuse = flag ? 1 : 0;
    return s_pass_force_refuse;
}

uint32_t gl_renderer_pass_plan(uint32_t period, uint32_t offset, uint32_t* out, uint32_t capacity,
                               uint32_t* candidates) {
    gl_renderer_render_thread_sync("pass_plan");
    if (candidates) *candidates = 0;
    // The tick counters are taken and cleared before any early return, so each plan measures just
    // the time since the previous call, even if that one planned nothing.
    s_last_idle = (double)s_interp_idle_ticks;
    s_last_present = (double)s_interp_present_ticks;
    s_last_pass = s_pass_ticks_total;
    s_interp_idle_ticks = s_interp_present_ticks = s_pass_ticks_total = 0;
    const uint64_t intervals = s_intervals_since_plan;
    s_intervals_since_plan = 0;
    const InterpSchedule& sch = s_interp_schedule;
    if (capacity == 0 || !out || !gl_renderer_pass_ready() || intervals == 0 || !(sch.present_period > 0) ||
        !(sch.interval_end > 0))
        return 0;
    const int pct = render_pass_budget_pct();
    const uint32_t M = render_pass_image_limit(s_interp_w, s_interp_h);
    // One image of the slot's limit stays out of the plan, so a limit of 1 leaves no room for a
    // phase.
    if (M <= 1) return 0;
    const double freq = (double)gl_renderer_perf_frequency();
    // Ticks per source frame: a 10 MHz counter and a 50 Hz source give 200000, so a period of 2
    // makes a window of 400000 ticks.
    const double S = freq / s_interp_source_hz;
    const bool model_fits = s_pass_cost_w == s_interp_w && s_pass_cost_h == s_interp_h;
    RenderPassPlanInput in{};
    in.first = sch.next_present;
    in.step = sch.present_period;
    in.base = sch.interval_end + offset * S;
    in.window = period * S;
    in.cost = model_fits ? render_pass_cost_estimate(&s_pass_cost) : 0;
    // Two presents' cost is held back from idle plus present time, so passes do not use up the
    // time the presents themselves need.
    const double available = std::fmax(0.0, s_last_idle + s_last_present - 2 * s_interp_present_cost);
    in.budget = render_pass_budget(available, s_last_pass, in.window, pct / 100.0);
    in.max = std::min(capacity, M - 1);
    uint32_t c = 0;
    uint32_t n = render_pass_plan_phases(&in, out, &c);
    // The order of the tests matters: a plan without candidates, or at a size the model does not
    // fit, must not advance the re-measure count. On a re-measure the phases are planned again at
    // cost 0, which allows one pass at most.
    if (c > 0 && model_fits && render_pass_cost_note_plan(&s_pass_cost)) {
        ++s_pass_cost_rewarms;
        in.cost = 0;
        n = render_pass_plan_phases(&in, out, &c);
    }
    if (candidates) *candidates = c;
    const double ms = freq > 0 ? 1000.0 / freq : 0;
    RenderPassPlanDiag& d = s_pass_plan_diag;
    ++d.plans;
    d.frame = frame_count_now();
    // Starved means presents were available but the budget was zero; a budget merely below one
    // pass's cost is not counted.
    if (c > 0 && n == 0 && in.budget <= 0) ++d.starved;
    d.idle_ms = s_last_idle * ms;
    d.present_ms = s_last_present * ms;
    d.pass_ms = s_last_pass * ms;
    d.present_reserve_ms = 2 * s_interp_present_cost * ms;
    d.available_ms = available * ms;
    d.window_ms = in.window * ms;
    d.cost_ms = in.cost * ms;
    d.budget_ms = in.budget * ms;
    d.candidates = c;
    d.planned = n;
    return n;
}

void pass_plan_diag_copy(RenderPassPlanDiag* out) {
    gl_renderer_render_thread_sync("pass_plan_diag");
    if (out) *out = s_pass_plan_diag;
}

void gl_renderer_pass_note_cost(uint64_t ticks) {
    gl_renderer_render_thread_sync("pass_note_cost");
    // Costs measured at another image size say nothing about this one, so the model starts empty.
    if (s_interp_w != s_pass_cost_w || s_interp_h != s_pass_cost_h) {
        s_pass_cost = RenderPassCostModel{};
        s_pass_cost_w = s_interp_w;
        s_pass_cost_h = s_interp_h;
    }
    render_pass_cost_add(&s_pass_cost, (double)ticks, s_pass_allocs != s_pass_allocs_begin);
    s_pass_ticks_total += (double)ticks;
    if (s_dyn_on) s_dyn_ledger.render_pass_ticks += ticks;
}

// Makes sure the slot holds at least count textures of this size; 1 on success. Slots only grow at
// a given size, and textures made before a failure stay counted, so a later call continues from
// there.
int pass_gen_reserve(int slot, uint32_t count, int w, int h) {
    if (slot < 0 || slot > 2) return 0;
    if (count > 17 || count > render_pass_image_limit(w, h)) {
        pass_begin_note_stage("generation_slot_cap", 0);
        return 0;
    }
    if (s_pgen_alloc_w[slot] != w || s_pgen_alloc_h[slot] != h) {
        // Deletion needs the old count and names, so it comes before both are cleared.
        if (s_ctx && s_pgen_alloc_n[slot]) g_gl.DeleteTextures((GLsizei)s_pgen_alloc_n[slot], s_pgen_tex[slot]);
        std::memset(s_pgen_tex[slot], 0, sizeof s_pgen_tex[slot]);
        s_pgen_alloc_n[slot] = 0;
        s_pgen_alloc_w[slot] = w;
        s_pgen_alloc_h[slot] = h;
    }
    while (s_pgen_alloc_n[slot] < count) {
        pass_begin_note_stage("generation_texture", 0);
        GLuint t = make_tex(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE);
        if (!t) {
            pass_begin_note_stage("generation_texture", g_gl.GetError());
            return 0;
        }
        s_pgen_tex[slot][s_pgen_alloc_n[slot]++] = t;
        ++s_pass_allocs;
    }
    return 1;
}

// Shows the current slot's image or blend for tick and returns 1, or 0 if nothing was shown. The
// slot must be open, sealed and match the current source path and size; a mismatch leaves it open,
// while a position beyond the selectable range closes it as expired.
int pass_gen_present(uint64_t tick) {
    const int slot = s_pgen_cur;
    if (slot < 0 || slot > 2) return 0;
    PassGeneration& g = s_pgen[slot];
    if (!g.open || !g.sealed || !(g.window_length > 0) || (int)g.wide != (s_interp_source_path == 1) ||
        g.tex_w != s_interp_w || g.tex_h != s_interp_h)
        return 0;
    const double x = ((double)tick - g.window_start) / g.window_length;
    int lo = 0, hi = 0;
    double t = 0;
    if (!render_pass_gen_select_mode(g.phases, g.count, x, s_interp_hold, &lo, &hi, &t)) {
        g.open = 0;
        ++s_pgen_expired;
        return 0;
    }
    if (!interp_present_pair(s_pgen_tex[slot][lo], s_pgen_tex[slot][hi], (float)t, s_interp_blend_mode)) return 0;
    ++s_pgen_presents;
    if (lo != hi) ++s_pgen_blends;
    // Late means more than 1/64 past the window's end, where the last image is being held.
    if (x > 65.0 / 64) ++s_pgen_late;
    return 1;
}

void gl_renderer_pass_service_presents() {
    gl_renderer_render_thread_sync("pass_service_presents");
    if (!gl_renderer_pass_ready() || g_psx_render_pass_active) return;
    const double freq = (double)gl_renderer_perf_frequency();
    const double S = s_interp_source_hz > 0 ? freq / s_interp_source_hz : 0;
    for (;;) {
        uint64_t due = 0;
        // Presents are served up to one source frame beyond the interval's end.
        const uint64_t limit = (uint64_t)(s_interp_schedule.interval_end + S);
        if (!frame_interpolation_schedule_due(&s_interp_schedule, gl_renderer_perf_ticks(), limit, &due)) break;
        latency_ring_mark(2);
        const int shown = pass_gen_present(due);
        latency_ring_mark(3);
        if (!shown) break;
        // A present is consumed only once it was shown; otherwise the loop stops and leaves it due
        // in the schedule.
        frame_interpolation_schedule_consume(&s_interp_schedule);
        ++s_pgen_early;
    }
}

// The caller's array must hold ten values, in the order of v. The cost is in whole microseconds
// and reads 0 while the model has fewer than three samples.
void gl_renderer_pass_diag(uint64_t out[10]) {
    gl_renderer_render_thread_sync("pass_diag");
    if (!out) return;
    const double freq = (double)gl_renderer_perf_frequency();
    const double cost_us = freq > 0 ? render_pass_cost_estimate(&s_pass_cost) * 1e6 / freq : 0;
    const int cur = s_pgen_cur >= 0 && s_pgen_cur < 3 ? s_pgen_cur : 0;
    const uint64_t v[10] = {s_pgen_promotions, s_pgen_presents, s_pgen_blends,  s_pgen_expired,
                            s_pgen_unmatched,  s_pgen_early,    (uint64_t)cost_us, s_pgen[cur].count,
                            s_pgen_late,       s_pass_cost_rewarms};
    std::memcpy(out, v, sizeof v);
}

// Counts allocated textures, whether or not their slot is open, at four bytes per texel.
uint64_t gl_renderer_pass_image_textures(uint64_t* bytes) {
    gl_renderer_render_thread_sync("pass_image_textures");
    uint64_t n = 0, b = 0;
    for (int s = 0; s < 3; ++s) {
        n += s_pgen_alloc_n[s];
        b += (uint64_t)s_pgen_alloc_n[s] * (uint64_t)s_pgen_alloc_w[s] * (uint64_t)s_pgen_alloc_h[s] * 4u;
    }
    if (bytes) *bytes = b;
    return n;
}

int gl_renderer_pass_set_flip_shown(int flag) {
    gl_renderer_render_thread_sync("pass_set_flip_shown");
    s_pass_flip_shown = flag ? 1 : 0;
    return s_pass_flip_shown;
}

int gl_renderer_pass_dump_arm(const char* directory, int count) {
    gl_renderer_render_thread_sync("pass_dump_arm");
    struct stat sb;
    // Anything but an existing directory with a positive count disarms the dump and returns 0.
    if (!directory || !directory[0] || count <= 0 || stat(directory, &sb) != 0 || !S_ISDIR(sb.st_mode)) {
        s_pdump_dir[0] = 0;
        s_pdump_left = 0;
        return 0;
    }
    std::snprintf(s_pdump_dir, sizeof s_pdump_dir, "%s", directory);
    s_pdump_left = count;
    return count;
}

// Frame blending's in-between present (its match, promotion, dump count and
// reset of the slots are in pass_promote.cpp).
int render_pass_inbetween_present(uint64_t deadline) { return pass_gen_present(deadline); }

// Resets the in-between slots along with the backups, so neither outlives the change that made the
// other unusable.
void render_pass_invalidate_backups() {
    gl_pass_invalidate_backups();
    render_pass_inbetween_reset();
}
