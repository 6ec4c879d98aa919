// Dynamic-resolution apply (see dynres_apply.h).
#include "renderer/vram/dynres_apply.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpu/gpu_display.h"
#include "gpu/neighbour_services.h"
#include "platform/sdl3/sdl3_video.h"
#include "renderer/draw/batch.h"
#include "renderer/effects/blend_passes.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"

// Changes the internal scale of the emulated VRAM surface while running, without losing what is
// displayed or being drawn. Requests reach dyn_apply directly, through a step recorded for the
// render thread, or through s_dyn_pending, which dyn_after_present picks up. dyn_apply runs only
// once gl_renderer_set_dynamic_resolution has built the helper programs and set the ceiling
// s_alloc_scale. Within a step the order is fixed: pending draws land first, the copies are taken
// next, then the surface is replaced, and the new scale is committed last, so a refused allocation
// leaves the old scale in force.
int s_dyn_on = 0;
// 0 means nothing is waiting; otherwise the level the next dyn_after_present applies.
int s_dyn_pending = 0;
// -1 until the first step reads PSX_DYNRES_TIMING, then 0 or 1.
int s_dyn_timing = -1;
DynresLedger s_dyn_ledger{};
int s_dyn_rth_disp_valid = 0;
int s_dyn_rth_disp[5] = {0, 0, 0, 0, 0};
int (*s_dyn_alloc_surface)(int, GLuint*, GLuint*, GLuint*) = hr_alloc_surface;
int (*s_dyn_alloc_wide)(int, GLuint*, GLuint*, GLuint*) = wide_alloc_surface;

namespace {

DynresStepStats s_dyn_stats{};
std::atomic<uint8_t> s_dyn_stats_lock{0};

// Native-size (1024x512) copy of VRAM that carries all content across a change of surface.
GLuint s_dyn_tl_tex = 0, s_dyn_tl_fbo = 0;
GLuint s_dyn_tl_prog = 0, s_dyn_seed_prog = 0, s_dyn_rs_prog = 0;
GLint s_tl_u_hr = -1, s_tl_u_s = -1;
GLint s_seed_u_src = -1, s_seed_u_s = -1;
GLint s_rs_u_src = -1, s_rs_u_old = -1, s_rs_u_new = -1, s_rs_u_off = -1, s_rs_u_src_off = -1;

// Stringizing folds the shader text onto one line, so the #version directive gets its own line
// break here. The macro is variadic because GLSL code contains commas.
#define DYN_GLSL(...) "#version 330 core\n" #__VA_ARGS__

// Builds one triangle from gl_VertexID without vertex data: ids 0, 1, 2 give (0,0), (2,0), (0,2),
// which become (-1,-1), (3,-1), (-1,3) and cover the whole viewport.
const char* const k_dyn_vs = DYN_GLSL(void main() {
    int i = gl_VertexID;
    vec2 p = vec2(float((i * 2) & 2), float(i & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
});

// Drain to 1x: the top-left sub-texel of every S x S block.
const char* const k_dyn_tl_fs = DYN_GLSL(uniform sampler2D u_hr; uniform int u_s; out vec4 frag; void main() {
    frag = texelFetch(u_hr, ivec2(floor(gl_FragCoord.xy)) * u_s, 0);
});

// Reseed: every native texel replicated over its block.
const char* const k_dyn_seed_fs = DYN_GLSL(uniform sampler2D u_src; uniform int u_s; out vec4 frag; void main() {
    frag = texelFetch(u_src, ivec2(floor(gl_FragCoord.xy)) / u_s, 0);
});

// Rescale: the sub-texel of the old block that corresponds to the new
// sub-pixel.
const char* const k_dyn_rs_fs = DYN_GLSL(
    uniform sampler2D u_src; uniform int u_old; uniform int u_new; uniform ivec2 u_off; uniform ivec2 u_src_off;
    out vec4 frag; void main() {
        // gl_FragCoord counts from the framebuffer's corner, not the viewport's, so the target
        // offset is taken off first.
        ivec2 d = ivec2(floor(gl_FragCoord.xy)) - u_off;
        ivec2 b = d / u_new;
        ivec2 r = d - b * u_new;
        // Going from 4 to 2, d = 5 gives block 2 and remainder 1, so texel 2*4 + 1*4/2 = 10 is
        // read. Going from 2 to 4, remainders 0 to 3 read sub-texels 0, 0, 1, 1.
        frag = texelFetch(u_src, u_src_off + b * u_old + (r * u_old) / u_new, 0);
    });

struct Rect {
    int x, y, w, h;
};

// Clips to VRAM; false when nothing is left.
bool clip_vram(Rect* r) {
    // The width shrinks by the part left of zero before x is reset: x = -8, w = 24 becomes x = 0,
    // w = 16.
    if (r->x < 0) r->w += r->x, r->x = 0;
    if (r->y < 0) r->h += r->y, r->y = 0;
    if (r->x + r->w > 1024) r->w = 1024 - r->x;
    if (r->y + r->h > 512) r->h = 512 - r->y;
    return r->w > 0 && r->h > 0;
}

// A limit of 0 or less counts as no limit.
bool within_limit(int w, int h) { return s_gl_max_dim <= 0 || (w <= s_gl_max_dim && h <= s_gl_max_dim); }

// Spin lock for the statistics record, which more than one thread may touch. It is not recursive:
// a second lock by the holder would spin forever, so keep the locked sections short and free of
// calls that lock again.
void stats_lock() {
    while (s_dyn_stats_lock.exchange(1, std::memory_order_acquire)) {
    }
}
void stats_unlock() { s_dyn_stats_lock.store(0, std::memory_order_release); }

void count_refusal() {
    stats_lock();
    ++s_dyn_stats.refused;
    stats_unlock();
}

// True when a render thread is in use and the caller neither is that thread nor holds it; GL work
// must then be recorded instead of called.
bool detached() { return s_rth_on == 1 && !rt_on_render_thread() && !rt_held(); }

double ms_between(uint64_t a, uint64_t b, double freq) { return freq > 0 ? (double)(b - a) * 1000.0 / freq : 0.0; }

// Ends a timed phase. Without timing enabled there is no Finish, so the differences show the time
// spent issuing commands, not the GPU's work; Finish is kept out of normal steps because it
// stalls.
uint64_t phase_end() {
    if (s_dyn_timing == 1) g_gl.Finish();
    return sdl3::SDL_GetPerformanceCounter();
}

// Draw state of the step's full-screen passes.
void pass_state(GLuint fbo, int x, int y, int w, int h) {
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    g_gl.Viewport(x, y, w, h);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.Disable(GL_BLEND);
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Disable(GL_DEPTH_TEST);
    // Alpha has to be written as well, because the mask stencils are rebuilt from it. None of the
    // state set here is restored by the pass.
    g_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Expects the program and its uniforms to be set, with the sampler on unit 0. It unbinds the
// program afterwards, so every pass has to select its own again. The empty vertex array is bound
// because the core profile refuses to draw without one.
void draw_triangle(GLuint texture) {
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, texture);
    g_gl.BindVertexArray(s_empty_vao);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.BindVertexArray(0);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    g_gl.UseProgram(0);
}

// Takes pointers so that the caller's handles become 0 along with the objects; handles of 0 are
// skipped.
void delete_surface(GLuint* tex, GLuint* rb, GLuint* fbo) {
    if (*fbo) g_gl.DeleteFramebuffers(1, fbo);
    if (*tex) g_gl.DeleteTextures(1, tex);
    if (*rb) g_gl.DeleteRenderbuffers(1, rb);
    *tex = *rb = *fbo = 0;
}

// Native-wide surfaces at the new scale; the number reallocated.
void rescale_wide(int O, int N, uint64_t* wide_reallocs) {
    const int W = g_wide_w;
    if (W <= 0) return;
    int ranges[2][2];
    int n_ranges = 0;
    const int M = g_wide_off;
    // In this mode only the side strips are carried over: W = 400 with M = 40 gives columns [0,40)
    // and [360,400).
    if (s_wide_fast && !s_view_enabled && M > 0 && W - 2 * M > 0) {
        ranges[0][0] = 0, ranges[0][1] = M;
        ranges[1][0] = W - M, ranges[1][1] = W;
        n_ranges = 2;
    } else {
        ranges[0][0] = 0, ranges[0][1] = W;
        n_ranges = 1;
    }
    for (GlWideSlot& slot : s_wide_slots) {
        if (!slot.fbo) continue;
        int y0 = 0, y1 = 512;
        // A non-empty row range recorded in the slot limits the work to those rows; otherwise all
        // 512 are rescaled.
        if (slot.dyn_y1 > slot.dyn_y0) y0 = slot.dyn_y0, y1 = slot.dyn_y1;
        GLuint tex = 0, rb = 0, fbo = 0;
        if (s_dyn_alloc_wide(N, &tex, &rb, &fbo)) {
            for (int i = 0; i < n_ranges; ++i) {
                const int x0 = ranges[i][0], w = ranges[i][1] - ranges[i][0];
                dyn_rescale_rect(slot.tex, x0 * O, y0 * O, O, fbo, x0, y0, w, y1 - y0, N);
            }
            // The current wide target is held by framebuffer name, so it has to follow the
            // replacement before the old name is deleted.
            if ((GLuint)g_wide_cur == slot.fbo) g_wide_cur = (int)fbo;
            GLuint old_tex = slot.tex, old_rb = slot.rb, old_fbo = slot.fbo;
            delete_surface(&old_tex, &old_rb, &old_fbo);
            slot.tex = tex, slot.rb = rb, slot.fbo = fbo;
            slot.alloc_scale = N;
            ++*wide_reallocs;
        } else if (slot.alloc_scale < N) {
            if ((GLuint)g_wide_cur == slot.fbo) g_wide_cur = 0;
            GLuint old_tex = slot.tex, old_rb = slot.rb, old_fbo = slot.fbo;
            delete_surface(&old_tex, &old_rb, &old_fbo);
            slot = GlWideSlot{-1, 0, 0, 0, 0, {0, 0, 0, 0}, 0, 0};
            continue;
        } else {
            // In place, in bands of 64 lines through the copy scratch, in
            // the order that reads every band before it is overwritten.
            if (!stage_tex_grow(&s_scratch_tex, &s_scratch_fbo, &s_scratch_w, &s_scratch_h, W * O, 64 * O,
                                "copy/stencil scratch", &s_scratch_refused_logged))
                continue;
            // Rounds up, so 100 rows make two bands, the second 36 lines high.
            const int bands = (y1 - y0 + 63) / 64;
            for (int k = 0; k < bands; ++k) {
                const int b = N < O ? k : bands - 1 - k;
                const int by = y0 + 64 * b, bh = std::min(64, y1 - by);
                g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, slot.fbo);
                g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_scratch_fbo);
                // The scissor test also clips blits, and would cut the copied band.
                g_gl.Disable(GL_SCISSOR_TEST);
                g_gl.BlitFramebuffer(0, by * O, W * O, (by + bh) * O, 0, 0, W * O, bh * O, GL_COLOR_BUFFER_BIT,
                                     GL_NEAREST);
                for (int i = 0; i < n_ranges; ++i) {
                    const int x0 = ranges[i][0], w = ranges[i][1] - ranges[i][0];
                    dyn_rescale_rect(s_scratch_tex, x0 * O, 0, O, slot.fbo, x0, by, w, bh, N);
                }
            }
        }
        slot.wst[0] = 0, slot.wst[1] = 0, slot.wst[2] = W, slot.wst[3] = 512;
    }
}

// The copy scratch back to its start size for scale n when it grew.
void shrink_scratch(int n) {
    // Scales 1, 2, 3 and 4 give 1024x512, 2048x1024, 2048x1536 and 2048x2048; higher scales stay
    // at 2048x2048.
    const int w = n < 3 ? 1024 * n : 2048;
    const int h = n < 3 ? 512 * n : std::min(512 * n, 2048);
    if (s_scratch_w <= w && s_scratch_h <= h) return;
    // The replacement is complete before the old scratch goes, so a failure leaves a usable one.
    GLuint tex = make_tex(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE);
    GLuint fbo = 0;
    if (!tex || !make_fbo(&fbo, tex, 0)) {
        if (fbo) g_gl.DeleteFramebuffers(1, &fbo);
        if (tex) g_gl.DeleteTextures(1, &tex);
        return;  // the larger scratch stays
    }
    if (s_scratch_fbo) g_gl.DeleteFramebuffers(1, &s_scratch_fbo);
    if (s_scratch_tex) g_gl.DeleteTextures(1, &s_scratch_tex);
    s_scratch_tex = tex;
    s_scratch_fbo = fbo;
    s_scratch_w = w;
    s_scratch_h = h;
}

GLuint build(const char* fs) { return build_program_ex(k_dyn_vs, fs, 0); }

}  // namespace

// Builds whatever is still absent and returns 1 when all of it exists, so it may be called
// repeatedly. After a failure the finished parts stay for the next try.
// gl_renderer_set_dynamic_resolution calls it before setting the ceiling, and dyn_apply refuses to
// run without a ceiling.
int dyn_resources() {
    if (!s_dyn_tl_prog && !(s_dyn_tl_prog = build(k_dyn_tl_fs))) return 0;
    if (!s_dyn_seed_prog && !(s_dyn_seed_prog = build(k_dyn_seed_fs))) return 0;
    if (!s_dyn_rs_prog && !(s_dyn_rs_prog = build(k_dyn_rs_fs))) return 0;
    s_tl_u_hr = g_gl.GetUniformLocation(s_dyn_tl_prog, "u_hr");
    s_tl_u_s = g_gl.GetUniformLocation(s_dyn_tl_prog, "u_s");
    s_seed_u_src = g_gl.GetUniformLocation(s_dyn_seed_prog, "u_src");
    s_seed_u_s = g_gl.GetUniformLocation(s_dyn_seed_prog, "u_s");
    s_rs_u_src = g_gl.GetUniformLocation(s_dyn_rs_prog, "u_src");
    s_rs_u_old = g_gl.GetUniformLocation(s_dyn_rs_prog, "u_old");
    s_rs_u_new = g_gl.GetUniformLocation(s_dyn_rs_prog, "u_new");
    s_rs_u_off = g_gl.GetUniformLocation(s_dyn_rs_prog, "u_off");
    s_rs_u_src_off = g_gl.GetUniformLocation(s_dyn_rs_prog, "u_src_off");
    if (!s_dyn_tl_tex) {
        s_dyn_tl_tex = make_tex(GL_RGBA8, 1024, 512, GL_RGBA, GL_UNSIGNED_BYTE);
        if (!s_dyn_tl_tex) return 0;
        g_gl.GenFramebuffers(1, &s_dyn_tl_fbo);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_dyn_tl_fbo);
        g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_dyn_tl_tex, 0);
        const GLenum status = g_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            s_last_fbo_status = status;
            std::printf("quillomar: GL FBO incomplete (0x%X)\n", (unsigned)status);
            std::fflush(stdout);
            g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            g_gl.DeleteFramebuffers(1, &s_dyn_tl_fbo);
            g_gl.DeleteTextures(1, &s_dyn_tl_tex);
            s_dyn_tl_fbo = s_dyn_tl_tex = 0;
            return 0;
        }
        // Clears obey the scissor test, so it is switched off to reach the whole copy.
        g_gl.Disable(GL_SCISSOR_TEST);
        g_gl.ClearColor(0, 0, 0, 0);
        g_gl.Clear(GL_COLOR_BUFFER_BIT);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return 1;
}

// Source offsets are in texels of the source, while x, y, w and h are native units: x = 320 at new
// scale 2 starts at pixel 640. The viewport confines the oversized triangle to the target
// rectangle. The source must not be attached to the target framebuffer, which is why in-place work
// goes through the scratch. Leaves framebuffer 0 bound.
void dyn_rescale_rect(GLuint src_texture, int src_x, int src_y, int old_scale, GLuint framebuffer, int x, int y, int w,
                      int h, int new_scale) {
    pass_state(framebuffer, x * new_scale, y * new_scale, w * new_scale, h * new_scale);
    g_gl.UseProgram(s_dyn_rs_prog);
    g_gl.Uniform1i(s_rs_u_src, 0);
    g_gl.Uniform1i(s_rs_u_old, old_scale);
    g_gl.Uniform1i(s_rs_u_new, new_scale);
    g_gl.Uniform2i(s_rs_u_off, x * new_scale, y * new_scale);
    g_gl.Uniform2i(s_rs_u_src_off, src_x, src_y);
    draw_triangle(src_texture);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns 1 when the requested level is in force on return, and 0 when the step was refused or put
// off.
int dyn_apply(int level) {
    // 1.
    if (!s_alloc_scale || !s_raster_ok || !s_ctx || s_hiw) {
        count_refusal();
        return 0;
    }
    const int N = std::clamp(level, 1, s_alloc_scale), O = s_hr_scale;
    if (N == O) return 1;
    // The surface cannot be swapped in the middle of a render pass, so the level is stored for
    // dyn_after_present. The caller still gets 0.
    if (s_pass_active & 1) {
        s_dyn_pending = N;
        stats_lock();
        ++s_dyn_stats.deferred;
        stats_unlock();
        return 0;
    }
    // 2.
    if (s_dyn_timing < 0) {
        const char* t = std::getenv("PSX_DYNRES_TIMING");
        s_dyn_timing = (t && t[0] && t[0] != '0') ? 1 : 0;
    }
    const double freq = (double)sdl3::SDL_GetPerformanceFrequency();
    const uint64_t t0 = sdl3::SDL_GetPerformanceCounter();
    // 3. Drain.
    batch_site_note(1, 20001);
    flush_flat_batch_impl();
    batch_site_note(0, 20002);
    flush_tex_batch_impl();
    flush_cpu_upload();
    hiw_flush_queue();
    pack_flush();
    const uint64_t t1 = phase_end();
    // 4. 1x copy.
    pass_state(s_dyn_tl_fbo, 0, 0, 1024, 512);
    g_gl.UseProgram(s_dyn_tl_prog);
    g_gl.Uniform1i(s_tl_u_hr, 0);
    g_gl.Uniform1i(s_tl_u_s, O);
    draw_triangle(s_hr_tex);
    // 5. Kept rectangles: the display area, then the drawing area unless it
    // lies inside it.
    Rect kept[2];
    int n_kept = 0;
    {
        int disabled = 0;
        Rect disp{0, 0, 0, 0};
        // A recorded step brings the display as it was at recording time. The valid flag is set
        // only while dyn_exec_step runs, so steps started otherwise ask for the current display.
        if (rt_on_render_thread() && s_dyn_rth_disp_valid) {
            disabled = s_dyn_rth_disp[0];
            disp = Rect{s_dyn_rth_disp[1], s_dyn_rth_disp[2], s_dyn_rth_disp[3], s_dyn_rth_disp[4]};
        } else {
            GpuDisplayInfo info{};
            gpu_get_display_info(&info);
            disabled = info.disabled ? 1 : 0;
            disp = Rect{(int)info.display_x, (int)info.display_y, (int)info.width, (int)info.height};
        }
        Rect cand[2];
        int n_cand = 0;
        const bool have_disp = !disabled && disp.w > 0 && disp.h > 0;
        if (have_disp) cand[n_cand++] = disp;
        const int ax1 = s_area_x1, ay1 = s_area_y1, ax2 = s_area_x2, ay2 = s_area_y2;
        if (ax2 >= ax1 && ay2 >= ay1) {
            // The drawing area's corners are inclusive, while the display's right and bottom edges
            // are exclusive. With a 320x240 display at 0,0, an area ending at 319,239 is inside;
            // one ending at 320 becomes a second rectangle, 321 wide.
            const bool inside = have_disp && ax1 >= disp.x && ay1 >= disp.y && ax2 < disp.x + disp.w &&
                                ay2 < disp.y + disp.h;
            if (!inside) cand[n_cand++] = Rect{ax1, ay1, ax2 - ax1 + 1, ay2 - ay1 + 1};
        }
        int sum_w = 0, max_h = 0;
        for (int i = 0; i < n_cand; ++i) {
            Rect r = cand[i];
            if (!clip_vram(&r)) continue;
            // Rectangles stand side by side in the scratch. 320x240 next to 256x256 at scale 4
            // needs 2304x1024. One that would exceed the texture limit is skipped, and its area
            // returns from the 1x copy only.
            if (!within_limit((sum_w + r.w) * O, std::max(max_h, r.h) * O)) continue;
            kept[n_kept++] = r;
            sum_w += r.w;
            max_h = std::max(max_h, r.h);
        }
        // Without scratch space the step still goes on, with no area kept at full detail.
        if (n_kept > 0 && !stage_tex_grow(&s_scratch_tex, &s_scratch_fbo, &s_scratch_w, &s_scratch_h, sum_w * O,
                                          max_h * O, "copy/stencil scratch", &s_scratch_refused_logged))
            n_kept = 0;
        int xoff = 0;
        for (int i = 0; i < n_kept; ++i) {
            const Rect& r = kept[i];
            g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_hr_fbo);
            g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_scratch_fbo);
            g_gl.Disable(GL_SCISSOR_TEST);
            g_gl.BlitFramebuffer(r.x * O, r.y * O, (r.x + r.w) * O, (r.y + r.h) * O, xoff * O, 0, (xoff + r.w) * O,
                                 r.h * O, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            xoff += r.w;
        }
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const uint64_t t2 = phase_end();
    // 6. New surface.
    bool realloc = false;
    {
        GLuint tex = 0, rb = 0, fbo = 0;
        // The old surface is deleted only once the new one exists, so both are alive for a moment.
        // When allocation fails but the existing surface is large enough for N, it is reused;
        // otherwise the step ends with surface and scale unchanged.
        if (s_dyn_alloc_surface(N, &tex, &rb, &fbo)) {
            delete_surface(&s_hr_tex, &s_hr_rb, &s_hr_fbo);
            s_hr_tex = tex, s_hr_rb = rb, s_hr_fbo = fbo;
            s_hr_alloc = N;
            realloc = true;
        } else if (N > s_hr_alloc) {
            count_refusal();
            std::printf("quillomar: dynamic resolution %dx -> %dx refused (the surface could not be allocated)\n", O,
                        N);
            std::fflush(stdout);
            return 0;
        }
    }
    // 7. Reseed the whole VRAM at the new scale.
    pass_state(s_hr_fbo, 0, 0, 1024 * N, 512 * N);
    g_gl.UseProgram(s_dyn_seed_prog);
    g_gl.Uniform1i(s_seed_u_src, 0);
    g_gl.Uniform1i(s_seed_u_s, N);
    draw_triangle(s_dyn_tl_tex);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    const uint64_t t3 = phase_end();
    // 8. The kept areas back at full detail.
    {
        int xoff = 0;
        for (int i = 0; i < n_kept; ++i) {
            const Rect& r = kept[i];
            // Must follow the reseed, which would overwrite these areas. xoff advances in the same
            // order as when the rectangles were saved.
            dyn_rescale_rect(s_scratch_tex, xoff * O, 0, O, s_hr_fbo, r.x, r.y, r.w, r.h, N);
            xoff += r.w;
        }
    }
    const uint64_t t4 = phase_end();
    // 9-10.
    uint64_t wide_reallocs = 0;
    rescale_wide(O, N, &wide_reallocs);
    // The kept rectangles and the in-place wide bands have been read by now, so the scratch may be
    // replaced.
    shrink_scratch(N);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    const uint64_t t5 = phase_end();
    // 11. State that depends on the scale.
    s_out_scale = s_hr_scale = N;
    // Scale 4 gives 0.125 - 0.015625 = 0.109375. The programs store the shift as a uniform, so
    // each one needs the new value.
    s_shift_hi = s_shift_hr = 0.5f / (float)N - 0.015625f;
    g_gl.UseProgram(s_geo_prog);
    g_gl.Uniform1f(s_geo_u.shift, s_shift_hr);
    g_gl.UseProgram(s_tex_prog);
    g_gl.Uniform1f(s_tex_u.shift, s_shift_hr);
    g_gl.UseProgram(s_blit_prog);
    g_gl.Uniform1f(s_blit_u.shift, s_shift_hr);
    g_gl.UseProgram(0);
    // Only colour was carried over, so the stencil no longer matches any pixel. It is marked stale
    // for all of VRAM (inclusive corners) and rebuilt at once only when the mask check is on.
    s_stencil_valid = false;
    rect_add(s_stencil_stale, 0, 0, 1023, 511);
    if (s_mask_check) rebuild_mask_stencils();
    render_pass_invalidate_backups();
    // Sets every bit, so that all bands count as changed for the next present.
    for (uint64_t& band : s_present_dirty) band = ~0ull;
    // 12.
    stats_lock();
    ++s_dyn_stats.applied;
    s_dyn_stats.last_from = O;
    s_dyn_stats.last_to = N;
    s_dyn_stats.total_ms = ms_between(t0, t5, freq);
    s_dyn_stats.drain_ms = ms_between(t0, t1, freq);
    s_dyn_stats.copy_ms = ms_between(t1, t3, freq);
    s_dyn_stats.rects_ms = ms_between(t3, t4, freq);
    s_dyn_stats.wide_ms = ms_between(t4, t5, freq);
    s_dyn_stats.kept_rects = n_kept;
    if (realloc) ++s_dyn_stats.hr_reallocs;
    s_dyn_stats.wide_reallocs += wide_reallocs;
    stats_unlock();
    // 13.
    if (s_dyn_timing == 1) {
        std::printf("quillomar: dynamic resolution %dx -> %dx in %.2f ms (drain %.2f, 1x+rects %.2f, reseed %.2f, "
                    "rects back %.2f, wide %.2f)\n",
                    O, N, ms_between(t0, t5, freq), ms_between(t0, t1, freq), ms_between(t1, t2, freq),
                    ms_between(t2, t3, freq), ms_between(t3, t4, freq), ms_between(t4, t5, freq));
        std::fflush(stdout);
    }
    return 1;
}

// Returns 1 when the render thread has been given the step or already has that level, and 0 when
// the caller must apply it directly. Both 0 paths of a detached caller first synchronise with or
// acquire the render thread.
int dyn_record_step(int level) {
    if (!detached()) return 0;
    if (gpu_display_is_depth24()) {
        gl_renderer_render_thread_sync("depth24");
        return 0;
    }
    if (level == s_rthm_scale) return 1;
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    const uint32_t words[6] = {(uint32_t)level, info.disabled ? 1u : 0u, info.display_x, info.display_y, info.width,
                               info.height};
    if (rth_record_words(RTH_DYN_STEP, 0, words, 6)) {
        // Tracks the level last handed over, which may be ahead of the scale the render thread has
        // reached; repeated requests are compared with it.
        s_rthm_scale = level;
        return 1;
    }
    gl_rth_acquire("dyn_step");
    return 0;
}

// Word 0 is the level, words 1 to 5 the display. The flag is dropped again afterwards, so that a
// later step does not use this display.
void dyn_exec_step(const void* payload) {
    int32_t w[6];
    std::memcpy(w, payload, sizeof w);
    for (int i = 0; i < 5; ++i) s_dyn_rth_disp[i] = w[1 + i];
    s_dyn_rth_disp_valid = 1;
    dyn_apply(w[0]);
    s_dyn_rth_disp_valid = 0;
}

void dyn_after_present() {
    if (!s_dyn_pending) return;
    if (!(rt_on_render_thread() || s_rth_on != 1 || rt_held())) return;
    const int level = s_dyn_pending;
    // Cleared before the step, because dyn_apply may set it again when it has to wait once more.
    s_dyn_pending = 0;
    dyn_apply(level);
}

// Without a context the GL names are merely forgotten. s_dyn_on and the ceiling are not touched
// here.
void dyn_release() {
    if (s_ctx) {
        for (GLuint* p : {&s_dyn_tl_prog, &s_dyn_seed_prog, &s_dyn_rs_prog})
            if (*p) g_gl.DeleteProgram(*p);
        if (s_dyn_tl_fbo) g_gl.DeleteFramebuffers(1, &s_dyn_tl_fbo);
        if (s_dyn_tl_tex) g_gl.DeleteTextures(1, &s_dyn_tl_tex);
    }
    s_dyn_tl_prog = s_dyn_seed_prog = s_dyn_rs_prog = 0;
    s_dyn_tl_fbo = s_dyn_tl_tex = 0;
    s_dyn_pending = 0;
    s_dyn_rth_disp_valid = 0;
}

// Returns the ceiling in force, or just the flag when there is no context or rasteriser. The
// render thread is synchronised first because the scales and GL objects are used directly below.
int gl_renderer_set_dynamic_resolution(int on) {
    if (s_ctx) gl_renderer_render_thread_sync("set_dynamic_resolution");
    s_dyn_on = on ? 1 : 0;
    if (!s_ctx || !s_raster_ok) return s_dyn_on;
    if (on) {
        // An existing ceiling is returned as it is. A scale below 2 leaves nothing to step down
        // to, so the result is 0.
        if (s_alloc_scale || s_hiw || s_cpu_auth_dual || s_hr_scale < 2) return s_alloc_scale;
        if (!dyn_resources()) return 0;
        // The scale in force at switch-on becomes the upper limit for later requests.
        s_alloc_scale = s_hr_scale;
        return s_alloc_scale;
    }
    // Switching off does not change the surface here; it asks for a return to the full scale after
    // a present, and the ceiling stays set.
    if (s_alloc_scale) s_dyn_pending = s_alloc_scale;
    return s_alloc_scale;
}

void dyn_stats_snapshot(DynresStepStats* out) {
    stats_lock();
    *out = s_dyn_stats;
    stats_unlock();
}
