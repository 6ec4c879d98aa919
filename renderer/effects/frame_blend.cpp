// Frame blending (see frame_blend.h).
#include "renderer/effects/frame_blend.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/sdl3/sdl3_video.h"
#include "renderer/effects/blend_passes.h"
#include "platform/png_writer.h"
#include "renderer/effects/postfx.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/dynres_apply.h"
#include "renderer/vram/hires_windows.h"
#include "runtime/irq/threads.h"
#include "trace/rings.h"

// Keeps the two newest guest frames in a pair of textures and shows mixes of them at a higher rate
// than the guest produces them. interp_capture copies a frame into one texture, then
// interp_present_source_interval plans the interval, sleeps to each deadline and presents either a
// render-pass image or the pair through interp_present_pair. The globals below are shared by all
// these steps, so most setters and queries sync with the render thread before touching them.
// interp_reset drops the history whenever old and new frames must not be mixed.
int s_interp_enabled = 0;
double s_interp_host_hz = 0, s_interp_target_hz = 0, s_interp_source_hz = 0;
int s_interp_blend_mode = 0, s_interp_hold = 0, s_interp_suspended = 0, s_interp_source = 0, s_interp_diag = 0,
    s_interp_xr_gated = 0;
// Cur and prev index s_interp_tex. Valid counts the usable captures: 0 none, 1 only cur, 2 both.
// While it is 1, both indices are 0, so a present mixes the single frame with itself.
int s_interp_cur = 0, s_interp_prev = 0, s_interp_valid = 0;
int s_interp_w = 0, s_interp_h = 0, s_interp_src_w = 0, s_interp_src_h = 0, s_interp_source_path = -1;
int s_interp_origin_x = -1, s_interp_origin_y = -1, s_interp_linear = 0, s_interp_force_4_3 = 0;
// The part of the source interval handed to the schedule for the next presents. It is 0 to 1
// unless the flip tracker narrows it.
double s_interp_phase_lo = 0, s_interp_phase_hi = 1;
FlipTracker s_interp_flip;
InterpSchedule s_interp_schedule;
uint64_t s_interp_captures = 0, s_interp_duplicates = 0, s_interp_swaps = 0;
uint64_t s_intervals_since_plan = 0;
uint64_t s_interp_idle_ticks = 0, s_interp_present_ticks = 0;
// Running average of the ticks one pair present takes, swap included.
double s_interp_present_cost = 0;

namespace {

GLuint s_interp_fbo = 0;
const FramePacerClock* s_clock = nullptr;
// Cadence report: start of the report period and the counts at its start.
uint64_t s_diag_t0 = 0, s_diag_captures = 0, s_diag_swaps = 0;

// Time and frequency have to come from the same source, because callers divide one by the other.
uint64_t clock_now() { return s_clock ? s_clock->now(s_clock->ctx) : sdl3::SDL_GetPerformanceCounter(); }
uint64_t clock_frequency() { return s_clock ? s_clock->frequency : sdl3::SDL_GetPerformanceFrequency(); }

// Sleeps while more than 300 microseconds remain (waking 200 before the
// deadline), then spins on the counter; the wait counts as idle time.
void wait_until(uint64_t deadline) {
    const uint64_t freq = clock_frequency();
    const uint64_t t0 = clock_now();
    uint64_t now = t0;
    // A zero frequency ends the wait at once, which also keeps the division below valid.
    while (now < deadline && freq > 0) {
        const double remaining_us = (double)(deadline - now) * 1e6 / (double)freq;
        if (remaining_us >= 301.0) {
            // With 1000 us left it sleeps 800 and spins the last 200. The upper clamp keeps the
            // value within uint32_t.
            const uint32_t us = (uint32_t)std::min(remaining_us - 200.0, 4.0e9);
            if (s_clock)
                s_clock->sleep_until(s_clock->ctx, now + (uint64_t)((double)us * (double)freq / 1e6));
            else
                psx_host_sleep_micros(us);
        }
        now = clock_now();
    }
    const uint64_t idle = now > t0 ? now - t0 : 0;
    s_interp_idle_ticks += idle;
    if (s_dyn_on) s_dyn_ledger.interp_idle_ticks += idle;
}

// The VR session state; a change drops the capture history.
bool xr_active() {
    const int on = psx_openxr_session_active() ? 1 : 0;
    // This query has a side effect: both entering and leaving VR reset the history, so call it
    // only where losing the captures is acceptable.
    if (on != s_interp_xr_gated) {
        s_interp_xr_gated = on;
        interp_reset();
    }
    return on != 0;
}

// Allocates storage without contents, so the texture is undefined until a blit fills it. Edge
// clamping stops linear filtering from pulling in texels of the opposite border.
void alloc_capture(GLuint tex, int w, int h) {
    g_gl.BindTexture(GL_TEXTURE_2D, tex);
    g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
}

// True when the caller runs beside a live, unheld render thread and so has to queue a change
// instead of writing the state directly.
bool detached() { return s_rth_on == 1 && !rt_on_render_thread() && !rt_held(); }

const char* mode_text() {
    // Hold is tested first because hold mode stores a blend mode of 0, which would otherwise read
    // as linear.
    if (s_interp_hold) return "hold, in-between frames from render passes";
    return s_interp_blend_mode == 1 ? "change-adaptive blend" : "linear blend";
}

}  // namespace

// Only the pointer is kept, so the clock must outlive its use here. Null goes back to the SDL
// counter.
void interp_set_clock(const FramePacerClock* clock) { s_clock = clock; }

void interp_reset() {
    s_interp_valid = 0;
    // A zero size can't match a real capture, which is at least 1x1, so the next capture
    // reallocates both textures and restarts at slot 0. The running counters are kept.
    s_interp_w = s_interp_h = 0;
    s_interp_src_w = s_interp_src_h = 0;
    s_interp_source_path = -1;
    frame_interpolation_schedule_reset(&s_interp_schedule);
    frame_flip_tracker_reset(&s_interp_flip);
    s_interp_origin_x = s_interp_origin_y = -1;
    s_interp_phase_lo = 0;
    s_interp_phase_hi = 1;
    render_pass_inbetween_reset();
}

int gl_renderer_set_interpolation(int enabled, double host_hz, int target_hz, double source_hz, int mode) {
    gl_renderer_render_thread_sync("set_interpolation");
    // The target never falls below the source rate. With a 60 Hz source and no explicit target, a
    // 144 Hz host gives 144 and a 50 Hz host gives 60.
    const double target = std::max(source_hz, target_hz > 0 ? (double)target_hz : host_hz);
    const bool on = enabled != 0 && source_hz >= 1.0 && source_hz <= 1000.0 && source_hz <= target && target <= 1000.0;
    const char* d = std::getenv("PSX_GL_INTERP_DIAG");
    s_interp_diag = (d && d[0] && d[0] != '0') ? 1 : 0;
    // When off, both rates are stored as 0, so repeated disable calls compare equal below and
    // cause no further reset.
    const double stored_target = on ? target : 0.0, stored_source = on ? source_hz : 0.0;
    if ((on ? 1 : 0) != s_interp_enabled || stored_source != s_interp_source_hz || stored_target != s_interp_target_hz)
        interp_reset();
    s_interp_enabled = on ? 1 : 0;
    s_interp_host_hz = host_hz;
    s_interp_target_hz = stored_target;
    s_interp_source_hz = stored_source;
    // Mode 1 is the adaptive blend, 2 is hold, and any other value is linear. This must be set
    // before mode_text is called for the log line.
    s_interp_blend_mode = mode == 1 ? 1 : 0;
    s_interp_hold = mode == 2 ? 1 : 0;
    if (on)
        std::printf("quillomar: GL temporal frame blending enabled: %.1f presents/s from %.3f guest frames/s on the "
                    "render thread (%s; no motion vectors)\n",
                    target, source_hz, mode_text());
    else
        std::printf("quillomar: GL temporal frame blending disabled (host %.1f Hz)\n", host_hz);
    std::fflush(stdout);
    return s_interp_enabled;
}

// Takes effect from the next present and keeps the captured pair, since the mode only changes how
// the pair is drawn. Returns 1 when hold was chosen.
int gl_renderer_set_interpolation_blend(int mode) {
    gl_renderer_render_thread_sync("set_interpolation_blend");
    s_interp_blend_mode = mode == 1 ? 1 : 0;
    s_interp_hold = mode == 2 ? 1 : 0;
    return s_interp_hold;
}

void gl_renderer_set_interpolation_suspended(int on) {
    const int flag = on ? 1 : 0;
    if (detached()) {
        const uint32_t word = (uint32_t)flag;
        // Once the word is recorded, the state is left alone here. If recording fails, the code
        // syncs and applies the flag directly.
        if (rth_record_words(RTH_INTERP_SUSPEND, 0, &word, 1)) return;
        gl_renderer_render_thread_sync("set_interpolation_suspended");
    }
    // Resets on suspend and on resume, so a frame from before the pause is never mixed with one
    // from after it.
    if (flag != s_interp_suspended) interp_reset();
    s_interp_suspended = flag;
}

void gl_renderer_set_interpolation_source(int source) {
    gl_renderer_render_thread_sync("set_interpolation_source");
    const int flip = source == 1 ? 1 : 0;
    // The two sources derive the phase range differently, so a switch starts again with an empty
    // tracker and history.
    if (flip != s_interp_source) interp_reset();
    s_interp_source = flip;
    if (flip && s_interp_enabled) {
        std::printf("quillomar: GL temporal blending follows guest frame flips (flip-aware source)\n");
        std::fflush(stdout);
    }
}

void gl_renderer_interpolation_source_diag(int* source, uint32_t* cadence, uint64_t* captures,
                                           uint64_t* duplicates) {
    gl_renderer_render_thread_sync("interpolation_source_diag");
    if (source) *source = s_interp_source;
    if (cadence) *cadence = s_interp_flip.cadence;
    if (captures) *captures = s_interp_captures;
    if (duplicates) *duplicates = s_interp_duplicates;
}

bool gl_renderer_interpolation_owns_cadence() {
    if (!s_ctx || !s_interp_enabled) return false;
    // xr_active comes first so that a VR change is noticed even while blending is suspended.
    return !xr_active() && !s_interp_suspended;
}

void gl_renderer_interpolation_diag(int* enabled, int* suspended, int* valid, double* host_hz, double* target_hz,
                                    uint64_t* swaps) {
    gl_renderer_render_thread_sync("interpolation_diag");
    if (enabled) *enabled = s_interp_enabled;
    if (suspended) *suspended = s_interp_suspended;
    if (valid) *valid = s_interp_valid;
    if (host_hz) *host_hz = s_interp_host_hz;
    if (target_hz) *target_hz = s_interp_target_hz;
    if (swaps) *swaps = s_interp_swaps;
}

uint64_t gl_renderer_perf_ticks() { return sdl3::SDL_GetPerformanceCounter(); }
uint64_t gl_renderer_perf_frequency() { return sdl3::SDL_GetPerformanceFrequency(); }

// Returns 1 when the frame was taken or recognised as a repeat, and 0 when blending can't use it,
// in which case nothing was copied.
int interp_capture(GLuint fbo, int x, int y, int w, int h, int linear, int force_4_3, int path, int origin_x,
                   int origin_y, int content_changed) {
    if (!s_interp_enabled) return 0;
    // Evaluated before the other tests so that a session change resets the history even if this
    // capture is refused.
    const bool xr = xr_active();
    if (h <= 0 || w <= 0 || fbo == 0 || xr || s_interp_suspended) return 0;
    // 2. Sizes.
    const int S = std::max(s_out_scale, 1);
    // Guest units times the output scale: 320x240 at scale 4 reads 1280x960.
    const int sw = w * S, sh = h * S;
    int cw = sw, ch = sh;
    hiw_capture_size(sw, sh, force_4_3, &cw, &ch);
    cw = std::max(cw, 1);
    ch = std::max(ch, 1);
    // 3.
    const bool changed = cw != s_interp_w || ch != s_interp_h || sw != s_interp_src_w || sh != s_interp_src_h ||
                         path != s_interp_source_path || (force_4_3 != 0) != (s_interp_force_4_3 != 0);
    // 4. New guest frame or a repeat of the last one.
    if (s_interp_source == 1) {
        const int fresh = frame_flip_is_new_frame(changed, s_interp_valid == 0, content_changed, origin_x, origin_y,
                                                  s_interp_origin_x, s_interp_origin_y);
        // Stored for repeats too, so the next call compares against the latest origin rather than
        // the last copied one.
        s_interp_origin_x = origin_x;
        s_interp_origin_y = origin_y;
        frame_flip_tracker_vblank(&s_interp_flip, fresh, &s_interp_phase_lo, &s_interp_phase_hi);
        // A repeat leaves both textures and their indices as they are; only the origin, the
        // tracker and the phase range have moved on.
        if (!fresh) {
            ++s_interp_duplicates;
            return 1;
        }
        render_pass_inbetween_match_flip();
    } else {
        s_interp_phase_lo = 0;
        s_interp_phase_hi = 1;
    }
    // 5.
    if (changed) {
        // Reallocation loses both images, so validity must drop before the slot is chosen below.
        // This frame then becomes the first one, in slot 0.
        s_interp_valid = 0;
        s_interp_w = cw;
        s_interp_h = ch;
        s_interp_src_w = sw;
        s_interp_src_h = sh;
        s_interp_cur = s_interp_prev = 0;
        for (GLuint tex : s_interp_tex) alloc_capture(tex, cw, ch);
    }
    // 6.
    int target = 0;
    // The older image is overwritten. Frames A, B, C and D go to slots 0, 1, 0 and 1, so the
    // current image survives to become the previous one.
    if (s_interp_valid == 1)
        target = s_interp_cur == 0 ? 1 : 0;
    else if (s_interp_valid == 2)
        target = s_interp_prev;
    // 7. Copy (a same-size blit is the plain copy).
    if (!s_interp_fbo) g_gl.GenFramebuffers(1, &s_interp_fbo);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_interp_fbo);
    g_gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_interp_tex[target], 0);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // The scissor test would also clip the blit.
    g_gl.Disable(GL_SCISSOR_TEST);
    const bool same = cw == sw && ch == sh;
    g_gl.BlitFramebuffer(x * S, y * S, (x + w) * S, (y + h) * S, 0, 0, cw, ch, GL_COLOR_BUFFER_BIT,
                         (!same && linear) ? GL_LINEAR : GL_NEAREST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // 8.
    if (s_interp_valid) {
        // Must run before cur is replaced, or the link to the previous frame is lost.
        s_interp_prev = s_interp_cur;
        s_interp_valid = 2;
    } else {
        s_interp_valid = 1;
    }
    s_interp_cur = target;
    s_interp_linear = linear ? 1 : 0;
    s_interp_force_4_3 = force_4_3 ? 1 : 0;
    s_interp_source_path = path;
    ++s_interp_captures;
    return 1;
}

// Writes to a temporary name and renames it when complete, so the final name never holds a partial
// image. Generation 7, index 2, phase 500 becomes g007_02_a00500.png. Returns 1 on success.
int interp_dump_image(const char* dir, unsigned long long generation, unsigned index, unsigned phase,
                      const uint8_t* rgb, int w, int h) {
    if (!dir || !dir[0] || !rgb || w < 1 || h < 1) return 0;
    char name[64];
    std::snprintf(name, sizeof name, "g%03llu_%02u_a%05u.png", generation, index, phase);
    const std::string path = std::string(dir) + "/" + name;
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return 0;
    int ok = png_write_rgb(f, rgb, w, h);
    // The flush has to precede fsync, which only covers data that has left the stdio buffer. The
    // file is closed even after an error, so the handle isn't leaked.
    if (std::fflush(f) != 0) ok = 0;
    if (ok && fsync(fileno(f)) != 0) ok = 0;
    if (std::fclose(f) != 0) ok = 0;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

// Blocks for the whole interval and returns the clock time at its end. If the schedule declines to
// begin, it returns at once without presenting or waiting.
uint64_t interp_present_source_interval() {
    const uint64_t freq = clock_frequency();
    const uint64_t now = clock_now();
    // 1.
    if (!frame_interpolation_schedule_begin_phase(&s_interp_schedule, now, freq, s_interp_source_hz,
                                                  s_interp_target_hz, s_interp_phase_lo, s_interp_phase_hi))
        return now;
    ++s_intervals_since_plan;
    // 2. A promoted render-pass slot, and its images when a dump is armed.
    {
        // Promotion comes after the schedule has begun because it needs the interval's start and
        // length.
        char dir[1024] = {0};
        unsigned long long generation = 0;
        RenderPassDumpImage images[17];  // a slot holds at most 17 images
        int count = 0;
        const double length = s_interp_schedule.interval_end - s_interp_schedule.interval_start;
        if (render_pass_inbetween_promote((uint64_t)s_interp_schedule.interval_start, length, dir, (int)sizeof dir,
                                          &generation, images, 17, &count) &&
            count > 0) {
            for (int i = 0; i < count; ++i)
                interp_dump_image(dir, generation, (unsigned)i, images[i].phase, images[i].rgb, images[i].w,
                                  images[i].h);
            render_pass_dump_done();
        }
    }
    // 3. The presents of the interval.
    uint64_t deadline = 0;
    float alpha = 0;
    // The clock is read again on each pass, so the schedule sees any time lost in the previous
    // present.
    while (frame_interpolation_schedule_next(&s_interp_schedule, clock_now(), &deadline, &alpha)) {
        wait_until(deadline);
        latency_ring_mark(2);
        // A render-pass image takes precedence, and the captured pair is drawn only when there is
        // none. In hold mode, alpha is fixed at 1 instead of following the schedule.
        if (!render_pass_inbetween_present(deadline))
            interp_present_pair(s_interp_tex[s_interp_prev], s_interp_tex[s_interp_cur], s_interp_hold ? 1.0f : alpha,
                                s_interp_blend_mode);
        latency_ring_mark(3);
    }
    // 4.
    wait_until(frame_interpolation_schedule_end(&s_interp_schedule));
    const uint64_t end = clock_now();
    // 5. Cadence report.
    if (s_interp_diag) {
        if (s_diag_t0 == 0) {
            s_diag_t0 = end;
            s_diag_captures = s_interp_captures;
            s_diag_swaps = s_interp_swaps;
        } else if (freq > 0 && end - s_diag_t0 >= 5 * freq) {
            // Dividing by the measured time rather than 5 keeps a late report correct: 864
            // presents over 6 seconds print as 144.
            const double secs = (double)(end - s_diag_t0) / (double)freq;
            std::printf("quillomar: GL temporal-blend cadence: %.2f captures/s, %.2f presents/s (single context)\n",
                        (double)(s_interp_captures - s_diag_captures) / secs,
                        (double)(s_interp_swaps - s_diag_swaps) / secs);
            std::fflush(stdout);
            s_diag_t0 = end;
            s_diag_captures = s_interp_captures;
            s_diag_swaps = s_interp_swaps;
        }
    }
    return end;
}

int interp_present_pair(GLuint prev_texture, GLuint cur_texture, float alpha, int mode) {
    if (!s_ctx || !s_interp_enabled) return 0;
    if (xr_active() || s_interp_suspended || s_interp_valid == 0) return 0;
    // Reads SDL directly rather than the replaceable clock, so the cost is in SDL ticks even when
    // another clock drives the schedule.
    const uint64_t t0 = sdl3::SDL_GetPerformanceCounter();
    int W = 0, H = 0;
    present_window_size(&W, &H);
    int num = 4, den = 3;
    if (!s_interp_force_4_3) num = gl_renderer_display_aspect(&den);
    int ix, iy, iw, ih;
    letterbox_rect_aspect(W, H, num, den, &ix, &iy, &iw, &ih);
    if (ix > 0 || iy > 0 || iw < W || ih < H) present_clear_black(W, H);
    present_draw_bezel(W, H, ix, iy, iw, ih);
    // 3. The blend.
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.Disable(GL_BLEND);
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Disable(GL_SCISSOR_TEST);
    // GL counts from the bottom while the rectangle counts from the top. With H 1080, iy 40 and ih
    // 960, the viewport starts at 80.
    g_gl.Viewport(ix, H - (iy + ih), iw, ih);
    const GLint filter = s_interp_linear ? GL_LINEAR : GL_NEAREST;
    const GLuint units[2] = {prev_texture, cur_texture};
    for (int u = 0; u < 2; ++u) {
        g_gl.ActiveTexture(GL_TEXTURE0 + u);
        g_gl.BindTexture(GL_TEXTURE_2D, units[u]);
        // Filters are set here because alloc_capture sets none, and GL's default minifying filter
        // expects mipmaps that these textures lack.
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    g_gl.UseProgram(s_interp_prog);
    g_gl.Uniform1i(s_interp_u.prev, 0);
    g_gl.Uniform1i(s_interp_u.curr, 1);
    g_gl.Uniform1f(s_interp_u.alpha, alpha);
    g_gl.Uniform1i(s_interp_u.blend_mode, mode);
    if (s_interp_u.gamma >= 0) g_gl.Uniform1f(s_interp_u.gamma, gl_renderer_get_post_gamma());
    g_gl.Uniform4f(s_interp_u.uv_rect, 0, 0, 1, 1);
    float strength = 0;
    const bool lines = gl_renderer_get_scanlines(&strength) && s_interp_h > 0 && ih > 0;
    g_gl.Uniform1i(s_interp_u.scanline, lines ? 1 : 0);
    if (lines) {
        g_gl.Uniform1f(s_interp_u.scanline_strength, strength);
        g_gl.Uniform1f(s_interp_u.scanline_lines, (float)s_interp_h);
        // Output rows per captured row: 1440 rows showing a 480-row capture give 3. The height
        // test above prevents a division by zero.
        g_gl.Uniform1f(s_interp_u.scanline_scale, (float)ih / (float)s_interp_h);
    }
    g_gl.BindVertexArray(s_present_vao);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    // Unit 1 is cleared first so that unit 0 is left active for later code.
    g_gl.ActiveTexture(GL_TEXTURE1);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    // 4. Post effects (no mask source), record, swap.
    if (postfx_wanted()) postfx_present(0, 1, ix, H - (iy + ih), iw, ih);
    const uint64_t swap = present_finish_blended(s_interp_w, s_interp_h, ix, iy, iw, ih);
    ++s_interp_swaps;
    const uint64_t took = sdl3::SDL_GetPerformanceCounter() - t0;
    s_interp_present_ticks += took;
    // Each present moves the average a tenth of the way: from 0, two presents of 1000 ticks give
    // 100, then 190.
    s_interp_present_cost += ((double)took - s_interp_present_cost) * 0.1;
    if (s_dyn_on) {
        // The swap time is taken out so the ledger holds drawing cost alone. The comparison
        // prevents unsigned wraparound.
        s_dyn_ledger.pair_ticks += took > swap ? took - swap : 0;
        ++s_dyn_ledger.pair_count;
    }
    return 1;
}

void interp_release() {
    if (s_ctx && s_interp_fbo) g_gl.DeleteFramebuffers(1, &s_interp_fbo);
    // Cleared even without a context, so the next capture creates a new framebuffer. The capture
    // textures are not deleted here.
    s_interp_fbo = 0;
    interp_reset();
}
