// The plug-in calls of the render-pass engine: status queries and switches,
// the render pose and view, guest spans, planning and running the passes of
// a frame, the stereo-pair driver and local views.
#include "renderer/passes/pass_plugin.h"

#include <cstdlib>
#include <cstring>

#include "renderer/passes/pass_gl.h"
#include "renderer/passes/pass_services.h"
#include "renderer/passes/render_pass.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "trace/mods_port.h"

using namespace render_pass;

namespace {

// Shared by the pair driver and by the note functions below, which fill in the eye fields while an
// eye is being drawn. The -1 is current_eye: no eye drawn yet.
RenderStereoStats s_stereo{0, 0, 0, 0, 0, 0, 0, {0, 0}, {0, 0}, {{0, 0, 0}, {0, 0, 0}}, 0, 0, -1, nullptr, 0, 0, 0,
                           nullptr};
int s_pair_busy = 0;
// Requests skipped in a row as too expensive; it limits how long the average cost can hold pairs
// back.
uint32_t s_pair_retry = 0;
// Last blend choice sent by the frame call: -1 none yet, so the first call sends one; 1 for
// statuses 2 and 3, else 0.
int s_crossfade = -1;

// Carries the eye number to an eye callback through the user pointer of a pass callback. It lives
// on the driver's stack, which suffices because the transaction has returned before it goes out of
// scope.
struct EyeContext {
    PSXModEyeCallback callback;
    void* user;
    int eye;
};

// Drops the pass argument, which is 0 for both eyes, and hands over the eye number instead.
int stereo_eye_draw(CPUState* ctx, void* user, uint32_t) {
    const EyeContext* e = static_cast<const EyeContext*>(user);
    return e->callback(ctx, e->user, (uint32_t)e->eye);
}

}  // namespace

namespace render_pass {
// The driver compares the two recorded entries after the eyes have run; unequal cycles fail the
// pair. The mask keeps the index within the two entries.
void stereo_note_eye_start(int eye, uint64_t cycle, uint64_t hash) {
    s_stereo.eye_cycle[eye & 1] = cycle;
    s_stereo.eye_hash[eye & 1] = hash;
}
void stereo_note_eye_view(int eye, const int32_t view[3]) { std::memcpy(s_stereo.eye_view[eye & 1], view, 12); }
// Keeps the pointer, not the text, so the string must outlive the statistics; literals do.
void stereo_set_reason(const char* reason) { s_stereo.reason = reason; }
void stereo_reset() {
    s_stereo = RenderStereoStats{};
    // Value-initialisation leaves 0 here, which would read as the first eye.
    s_stereo.current_eye = -1;
    s_pair_busy = 0;
    s_pair_retry = 0;
}
}  // namespace render_pass

void render_stereo_get_stats(RenderStereoStats* out) {
    if (out) *out = s_stereo;
}

extern "C" {

uint32_t psx_mod_render_pass_status(void) { return transaction_status(0); }
// 6 covers the time a pair is being drawn, so a callback asking from inside sees busy rather than
// the transaction's own status.
uint32_t psx_mod_render_stereo_status(void) { return s_pair_busy ? 6u : transaction_status(1); }
uint32_t psx_mod_render_local_view_status(void) { return transaction_status(2); }

int psx_mod_set_render_pass_netplay(int flag) {
    s_netplay_allowed = flag != 0;
    return 1;
}

int psx_mod_set_render_pass_flip(uint32_t mode) {
    if (mode > 1) return 0;
    gl_renderer_pass_set_flip_shown(mode == 1);
    return 1;
}

int psx_mod_set_stereo_presentation(uint32_t mode) {
    if (mode >= 2) return 0;
    return gl_renderer_stereo_set_presentation(mode);
}

int psx_mod_local_view_scope(void) { return s_local_scope; }

int psx_mod_render_view_offset(int32_t x, int32_t y, int32_t z) {
    if (!g_psx_render_pass_active) return 0;
    const s32 v[3] = {x, y, z};
    gte_render_view_set(v);
    return 1;
}

int psx_mod_render_view(const PSXModRenderPose* pose) {
    if (!g_psx_render_pass_active || !pose || pose->struct_size < 76 || pose->mode > 1 || pose->reserved > 0xFFFFu)
        return 0;
    // 4096 is 1.0 in 4.12 fixed point, so an element outside -1.0..1.0 refuses the whole pose
    // before anything is set.
    for (int32_t r : pose->rotation)
        if (r < -4096 || r > 4096) return 0;
    for (int32_t t : pose->translation)
        if (t < -65536 || t > 65536) return 0;
    // Focal lengths matter in mode 1 alone; a mode 0 pose may leave the projection zero.
    if (pose->mode == 1 && (pose->projection[0] <= 0 || pose->projection[1] <= 0)) return 0;
    // The GTE's record has the same 19 words in the same order.
    GteRenderPose g;
    std::memcpy(&g, pose, sizeof g);
    gte_render_pose_set(&g);
    return 1;
}

int psx_mod_run_guest_span(CPUState* ctx, uint32_t start, uint32_t end) {
    if (!ctx || !g_psx_render_pass_active) return 0;
    if (dirty_ram_run_span(ctx, start, end, 1000000)) {
        ++s_stats.spans;
        return 1;
    }
    ++s_stats.span_failures;
    return 0;
}

uint32_t psx_mod_render_pass_plan(uint32_t period, uint32_t offset, uint32_t* out, uint32_t capacity) {
    // Cleared before the checks, so a refused or empty plan leaves no generation marked open from
    // an earlier one.
    s_open_generation = 0;
    if (offset > 8 || period < 1 || period > 8 || !out || capacity == 0 || transaction_status(0) != 0) return 0;
    uint32_t candidates = 0;
    const uint32_t n = gl_renderer_pass_plan(period, offset, out, capacity, &candidates);
    s_stats.candidates += candidates;
    if (n > 0) {
        ++s_stats.plans;
        s_stats.planned += n;
        ++s_plan_serial;
        s_open_generation = 1;
        s_plan_period = period;
        return n;
    }
    // Counts plans that had candidates but kept none; a plan without candidates is not counted
    // here.
    if (candidates > 0) ++s_stats.empty_plans;
    return 0;
}

int psx_mod_render_pass(CPUState* ctx, const PSXModRenderPassRequest* request, PSXModPassCallback callback,
                        void* user) {
    // The last argument tells the kinds of transaction apart: -1 a pass, 0 or 1 a stereo eye, -2 a
    // local view.
    return render_transaction(ctx, request, callback, user, -1);
}

uint32_t psx_mod_render_pass_frame(CPUState* ctx, const PSXModRenderPassFrame* frame, PSXModPassCallback callback,
                                   void* user) {
    const uint32_t st = psx_mod_render_pass_status();
    const int flag = (st == 2 || st == 3) ? 1 : 0;
    // Sent on a change only, and ahead of the argument checks, so even a call that draws nothing
    // keeps the blend in step with the status.
    if (flag != s_crossfade) {
        s_crossfade = flag;
        host_view_set_frame_interpolation_blend(flag ? 1u : 2u);
    }
    if (!ctx || !callback || !frame || frame->struct_size < 20 || frame->period == 0 || frame->w == 0 ||
        frame->h == 0)
        return 0;
    uint32_t phases[16];
    const uint32_t count = psx_mod_render_pass_plan(frame->period, frame->offset, phases, 16);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const PSXModRenderPassRequest r{16, phases[i], frame->x, frame->y, frame->w, frame->h};
        // A pass that fails is left out of the count, and the remaining phases are still tried.
        if (psx_mod_render_pass(ctx, &r, callback, user) == 1) ++kept;
    }
    return kept;
}

int psx_mod_render_stereo(CPUState* ctx, const PSXModRenderPassRequest* request, PSXModEyeCallback eye_callback,
                          void* user) {
    if (s_pair_busy) return 0;
    ++s_stereo.requests;
    s_stereo.current_eye = -1;
    // The sums are 32-bit, so they cannot wrap: x 1000 with w 24 ends at 1024 and passes, w 25 is
    // refused.
    if (!ctx || !eye_callback || !request || request->struct_size < 16 || request->w == 0 || request->h == 0 ||
        request->argument < 1 || request->argument > 8 || (uint32_t)request->x + request->w > 1024 ||
        (uint32_t)request->y + request->h > 512) {
        ++s_stereo.refused;
        s_stereo.reason = "arguments";
        return 0;
    }
    if (transaction_status(1) != 0) {
        ++s_stereo.refused;
        s_stereo.reason = "status";
        return 0;
    }
    // The CPU runs 33868.8 cycles per millisecond. With 564480 cycles per VBlank and an argument
    // of 2, 33.3 ms are available, and the next test allows an average of up to 26.7 ms.
    const double available_ms = (double)g_psx_vblank_cycles * request->argument / 33868.8;
    // The average changes only when a pair runs, so one slow pair could block later ones for good.
    // After 29 skips in a row the 30th request runs regardless and refreshes it.
    if (0.8 * available_ms < s_stereo.avg_ms && s_pair_retry < 29) {
        ++s_stereo.skipped;
        ++s_pair_retry;
        return 0;
    }
    s_pair_retry = 0;
    // Must come before the cycle count is read; cycles added later would look like a changed
    // checkpoint.
    if (g_overlay_flush_pending_cycles) g_overlay_flush_pending_cycles();
    const uint64_t cycle = psx_cycle_count;
    // These counters run on across requests, so the pair is judged by whether they move from the
    // values taken here.
    const uint64_t mismatches = s_stats.verify_mismatches;
    const uint64_t faults = s_stats.faults;
    const uint64_t stores = g_guest_store_count;
    s_stereo.reason = nullptr;
    s_stereo.eye_cycle[0] = s_stereo.eye_cycle[1] = 0;
    s_stereo.eye_hash[0] = s_stereo.eye_hash[1] = 0;
    gl_renderer_stereo_stage_reset();
    const PSXModRenderPassRequest eye_request{16, 0, request->x, request->y, request->w, request->h};
    s_pair_busy = 1;
    ++s_plan_serial;
    const uint64_t request_number = s_plan_serial;
    const uint64_t t0 = gl_renderer_perf_ticks();
    int ok = 1;
    for (int eye = 0; eye < 2 && ok; ++eye) {
        s_stereo.current_eye = eye;
        // Both eyes must start from the same guest state. If the first eye left the cycle or store
        // count changed, the second is not drawn.
        if (psx_cycle_count != cycle || g_guest_store_count != stores) {
            s_stereo.reason = "checkpoint_changed";
            ok = 0;
            break;
        }
        EyeContext e{eye_callback, user, eye};
        if (!render_transaction(ctx, &eye_request, stereo_eye_draw, &e, eye)) {
            // A reason set deeper down is more exact and wins. Otherwise an unchanged fault count
            // means refusal or discard, a changed one an abort.
            if (!s_stereo.reason)
                s_stereo.reason = s_stats.faults == faults ? "eye_refused_or_discarded" : "eye_abort";
            ok = 0;
        }
    }
    // Also runs after a failed eye, where an unset second cycle differs from the first; the
    // earlier reason is kept. Hashes count only with verification on.
    if (s_stats.verify_mismatches != mismatches || s_stereo.eye_cycle[0] != s_stereo.eye_cycle[1] ||
        (verify_on() && s_stereo.eye_hash[0] != s_stereo.eye_hash[1])) {
        if (!s_stereo.reason) s_stereo.reason = "eye_checkpoint_mismatch";
        ok = 0;
    }
    const uint64_t f = gl_renderer_perf_frequency();
    s_stereo.last_ms = f ? (double)(gl_renderer_perf_ticks() - t0) * 1000.0 / (double)f : 0;
    // The first sample is taken whole, later ones weigh a tenth: average 10 and a new 20 give 11.
    // Failed pairs count too.
    s_stereo.avg_ms = s_stereo.avg_ms > 0 ? 0.1 * s_stereo.last_ms + 0.9 * s_stereo.avg_ms : s_stereo.last_ms;
    if (ok) {
        if (gl_renderer_stereo_publish(request_number, cycle, s_stereo.eye_view)) {
            ++s_stereo.published;
            s_stereo.last_request = request_number;
            s_stereo.last_cycle = cycle;
            s_pair_busy = 0;
            return 1;
        }
        s_stereo.reason = "pair_publish";
    }
    ++s_stereo.failed;
    // Copied apart because the next pair that runs clears the reason; last_request here is the
    // last pair published.
    s_stereo.fail_request = request_number;
    s_stereo.fail_last_published = s_stereo.last_request;
    s_stereo.fail_eye = s_stereo.current_eye;
    s_stereo.fail_reason = s_stereo.reason;
    gl_renderer_stereo_stage_reset();
    s_pair_busy = 0;
    return 0;
}

int psx_mod_render_local_view(CPUState* ctx, const PSXModRenderPassRequest* request, PSXModPassCallback callback,
                              void* user) {
    ++s_stats.local_requests;
    if (!request || request->struct_size < 16 || (uint32_t)request->x + request->w > 1024 ||
        (uint32_t)request->y + request->h > 512) {
        ++s_stats.argument_refusals;
        // The transaction is never entered on this path, so its refusal record is built here.
        s_attempt = RenderPassAttempt{};
        s_attempt.reason = "arguments";
        s_attempt.status = transaction_status(2);
        if (request) s_attempt.request_size = request->struct_size;
        copy_refusal();
        return 0;
    }
    // Works on a copy so that the caller's request keeps its argument.
    PSXModRenderPassRequest copy = *request;
    copy.argument = 0;
    return render_transaction(ctx, &copy, callback, user, -2);
}

int psx_mod_activate_render_pass_rate(const char* package, const char* feature, const char* option, uint32_t flip) {
    unsigned rate = 0;
    char text[16] = {0};
    if (package && feature && option && mods_port_option_value(package, feature, option, text, sizeof text) &&
        std::strcmp(text, "display") != 0 && text[0]) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(text, &end, 10);
        bool digits = true;
        // strtoul alone would accept a sign or leading blanks. "60" gives 60, while "-1" and
        // "60fps" leave the rate 0, as do "display" and a missing option.
        for (const char* c = text; *c; ++c)
            if (*c < '0' || *c > '9') digits = false;
        if (digits && end && *end == 0) rate = (unsigned)v;
    }
    // Matches the blend 2 sent below, so the next frame call does not repeat it unless the status
    // asks for 1.
    s_crossfade = 0;
    if (!host_view_set_frame_interpolation_source(1)) return 0;
    if (!psx_mod_set_render_pass_flip(flip)) return 0;
    if (!host_view_set_frame_interpolation_blend(2)) return 0;
    return host_view_set_frame_interpolation(rate);
}

}  // extern "C"
