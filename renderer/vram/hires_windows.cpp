// High-resolution windows (see hires_windows.h).
#include "renderer/vram/hires_windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl3/sdl3_video.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/vram_track.h"

// Keeps full-detail copies of column ranges of VRAM, each 512 native lines high, for displays that
// the main surface holds at lower detail. hiw_ensure finds or creates the window for a range, and
// hiw_alloc_tile does the allocation, seeding and merging. Live windows fill the front of s_hiw_t
// without gaps, and a new allocation may move them, so pointers into the table must not be kept
// across hiw_ensure. Clears and stencil rebuilds visit each overlapping window and convert to its
// local coordinates. The allocator for the main VRAM surface is here too.
HiwWindow s_hiw_t[HIW_MAX];
int s_hiw_n = 0;
// Limits the refusal message to one until hiw_free_all resets it.
uint8_t s_hiw_refused_logged = 0;
int s_hiw_grows = 0;
int s_hiw_last_x0 = 0, s_hiw_last_x1 = 0;
bool s_hiw_scratch_refused_logged = false;

namespace {

// Discards old GL errors so that the next check reflects only the allocation that follows. The
// loop is bounded in case the context keeps reporting errors.
void drain_errors() {
    for (int i = 0; i < 64 && g_gl.GetError() != GL_NO_ERROR; ++i) {
    }
}

int scale_k() { return std::max(s_out_scale, 1); }

// Copes with half-built windows, as handles of 0 are skipped, and resets the entry afterwards.
void delete_window(HiwWindow& w) {
    if (w.fbo) g_gl.DeleteFramebuffers(1, &w.fbo);
    if (w.rb) g_gl.DeleteRenderbuffers(1, &w.rb);
    if (w.tex) g_gl.DeleteTextures(1, &w.tex);
    w = HiwWindow{};
}

const char* plural(int n) { return n == 1 ? "" : "s"; }

}  // namespace

// Bytes for the range: 512 lines at 4 bytes of colour plus 4 of depth and stencil per pixel, times
// the scale squared. 320 columns at scale 4 cost 320 * 4096 * 16 bytes, which is 20 MiB.
uint64_t hiw_cost(int x0, int x1) {
    const uint64_t k = (uint64_t)scale_k();
    return (uint64_t)std::max(x1 - x0, 0) * 4096ull * k * k;
}

// Creates a window for [x0,x1) that replaces those whose index bit is set in merge_mask. The range
// should cover the merged windows, since their content outside it is lost. Null means that nothing
// in the table changed.
HiwWindow* hiw_alloc_tile(int x0, int x1, unsigned merge_mask) {
    const int k = scale_k();
    uint64_t total = hiw_cost(x0, x1);
    int kept = 0;
    for (int i = 0; i < s_hiw_n; ++i)
        if (!(merge_mask & (1u << i))) {
            // Merged windows are left out, so the total is what will be held once they are gone.
            total += hiw_cost(s_hiw_t[i].x0, s_hiw_t[i].x1);
            ++kept;
        }
    // Leaves one free slot for the new window, which the write at index n further down relies on.
    if (kept > HIW_MAX - 1) return nullptr;
    const int tw = k * (x1 - x0), th = k * 512;
    if (s_gl_max_dim > 0 && (tw > s_gl_max_dim || th > s_gl_max_dim)) return nullptr;
    if (s_vram_budget != 0 && s_vram_budget < total) return nullptr;

    HiwWindow w{};
    w.x0 = x0;
    w.x1 = x1;
    drain_errors();
    w.tex = make_tex(GL_RGBA8, tw, th, GL_RGBA, GL_UNSIGNED_BYTE);
    g_gl.GenRenderbuffers(1, &w.rb);
    g_gl.BindRenderbuffer(GL_RENDERBUFFER, w.rb);
    g_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, tw, th);
    g_gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    bool ok = w.tex != 0 && w.rb != 0 && g_gl.GetError() == GL_NO_ERROR;
    if (ok) {
        g_gl.GenFramebuffers(1, &w.fbo);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, w.fbo);
        g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, w.tex, 0);
        g_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, w.rb);
        s_last_fbo_status = g_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (s_last_fbo_status != GL_FRAMEBUFFER_COMPLETE) {
            std::printf("quillomar: GL FBO incomplete (0x%X)\n", (unsigned)s_last_fbo_status);
            std::fflush(stdout);
            ok = false;
        }
    }
    if (!ok) {
        // The merged windows have not been touched yet, so the table stays usable after a failure.
        delete_window(w);
        drain_errors();
        if (!s_hiw_refused_logged) {
            std::printf("quillomar: GL high-resolution window %dx%d failed to allocate; that display presents at 1x\n",
                        tw, th);
            std::fflush(stdout);
            s_hiw_refused_logged = 1;
        }
        return nullptr;
    }

    // Seed: the 1x surface scaled up, then what existing windows already
    // hold at full resolution. Depth starts far, stencil follows the alpha.
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, w.fbo);
    g_gl.ClearDepth(1.0);
    g_gl.Clear(GL_DEPTH_BUFFER_BIT);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_hr_fbo);
    const int s = std::max(s_hr_scale, 1);
    // Stretches from the main surface's scale to the window's; nearest filtering keeps the mask
    // bit in alpha unblended.
    g_gl.BlitFramebuffer(x0 * s, 0, x1 * s, 512 * s, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    for (int i = 0; i < s_hiw_n; ++i) {
        const HiwWindow& o = s_hiw_t[i];
        // Overlap in native columns. Source and target have equal pixel sizes, so the texels are
        // copied unchanged, and windows that will not be merged contribute too.
        const int a = std::max(o.x0, x0), b = std::min(o.x1, x1);
        if (a >= b) continue;
        g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, o.fbo);
        g_gl.BlitFramebuffer((a - o.x0) * k, 0, (b - o.x0) * k, th, (a - x0) * k, 0, (b - x0) * k, th,
                             GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Runs after the copies, because it deletes windows they read from. Survivors move to the
    // front in their old order.
    int n = 0;
    for (int i = 0; i < s_hiw_n; ++i) {
        if (merge_mask & (1u << i))
            delete_window(s_hiw_t[i]);
        else
            s_hiw_t[n++] = s_hiw_t[i];
    }
    // Clears the entries behind the survivors, so that no GL name is listed twice.
    for (int i = n; i < HIW_MAX; ++i) s_hiw_t[i] = HiwWindow{};
    s_hiw_t[n] = w;
    s_hiw_n = n + 1;
    ++s_hiw_grows;
    HiwWindow* made = &s_hiw_t[n];
    // The blits carried colour only, so the new stencil is derived from it here.
    rebuild_target_stencil_tiled(made->fbo, tw, th, 0, 0, tw, th);
    std::printf("quillomar: GL high-resolution window x=[%d,%d) at %dx: %dx%d (%llu MiB; %d tile%s)\n", x0, x1, k, tw,
                th, (unsigned long long)(hiw_cost(x0, x1) >> 20), s_hiw_n, plural(s_hiw_n));
    std::fflush(stdout);
    return made;
}

// Returns a window that covers the range clipped to VRAM, or null when windows are off, the range
// is empty or nothing fits; the display then presents at 1x.
HiwWindow* hiw_ensure(int x0, int x1) {
    if (!s_hiw || !s_raster_ok) return nullptr;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, 1024);
    if (x1 <= x0) return nullptr;
    // Queued draws are replayed before a window can be created or merged, so that the seed copies
    // include them.
    hiw_flush_queue();
    for (int i = 0; i < s_hiw_n; ++i)
        if (s_hiw_t[i].x0 <= x0 && x1 <= s_hiw_t[i].x1) return &s_hiw_t[i];
    // Widens the range to multiples of 64 columns: [100,420) becomes [64,448).
    const int a = x0 & ~63, b = std::min((x1 + 63) & ~63, 1024);
    int u0 = a, u1 = b, v0 = a, v1 = b;
    unsigned all = 0, some = 0;
    for (int i = 0; i < s_hiw_n; ++i) {
        const HiwWindow& w = s_hiw_t[i];
        all |= 1u << i;
        u0 = std::min(u0, w.x0);
        u1 = std::max(u1, w.x1);
        // Strict comparisons, so a window that merely touches the range does not count as
        // overlapping.
        if (w.x1 > a && w.x0 < b) {
            some |= 1u << i;
            v0 = std::min(v0, w.x0);
            v1 = std::max(v1, w.x1);
        }
    }
    // Tries one window over everything first, then a merge with the overlapping windows only, then
    // a separate window. The second try is skipped when it would repeat the first or the third.
    if (HiwWindow* w = hiw_alloc_tile(u0, u1, all)) return w;
    if (some != 0 && some != all)
        if (HiwWindow* w = hiw_alloc_tile(v0, v1, some)) return w;
    if (s_hiw_n > 0)
        if (HiwWindow* w = hiw_alloc_tile(a, b, 0)) return w;
    if (!s_hiw_refused_logged) {
        std::printf(
            "quillomar: GL high-resolution window [%d,%d) at %dx does not fit beside %d tile%s (GPU limit %d, %llu "
            "MiB budget); that display presents at 1x\n",
            a, b, scale_k(), s_hiw_n, plural(s_hiw_n), s_gl_max_dim, (unsigned long long)(s_vram_budget >> 20));
        std::fflush(stdout);
        s_hiw_refused_logged = 1;
    }
    return nullptr;
}

// Lookup only: it neither allocates nor flushes, and the range has to lie wholly within one
// window.
HiwWindow* hiw_containing(int x0, int x1) {
    if (!s_hiw) return nullptr;
    for (int i = 0; i < s_hiw_n; ++i)
        if (s_hiw_t[i].x0 <= x0 && x1 <= s_hiw_t[i].x1) return &s_hiw_t[i];
    return nullptr;
}

void hiw_clear_rect(int x, int y, int w, int h, float r, float g, float b) {
    if (w <= 0 || h <= 0 || !s_hiw || s_hiw_n == 0) return;
    // Older queued draws must land first, or they would later paint over the cleared area.
    hiw_flush_queue();
    const int k = scale_k();
    g_gl.Enable(GL_SCISSOR_TEST);
    for (int i = 0; i < s_hiw_n; ++i) {
        const HiwWindow& win = s_hiw_t[i];
        const int a = std::max(x, win.x0), e = std::min(x + w, win.x1);
        if (a >= e) continue;
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, win.fbo);
        g_gl.Viewport(0, 0, k * (win.x1 - win.x0), k * 512);
        g_gl.Scissor((a - win.x0) * k, y * k, (e - a) * k, h * k);
        // Alpha and stencil are both cleared to 0, which keeps the stencil in step with the alpha
        // it is built from. The stencil mask also governs clears, hence the full mask.
        g_gl.ClearColor(r, g, b, 0.0f);
        g_gl.ClearStencil(0);
        g_gl.StencilMask(0xFF);
        g_gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gives w x h unless the picture area of the host window has fewer pixels, in which case that
// area's size is returned.
void hiw_capture_size(int w, int h, int use_output_aspect, int* out_w, int* out_h) {
    *out_w = w;
    *out_h = h;
    if (!s_win || !s_hiw) return;
    int dw = 0, dh = 0;
    sdl3::SDL_GetWindowSizeInPixels(s_win, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;
    int a = 4, b = 3;
    if (!use_output_aspect) {
        a = s_aspect_num;
        b = s_aspect_den;
    }
    if (const char* o = std::getenv("PS1_ZENDREL_OUTPUT_ASPECT")) {
        if (std::strcmp(o, "16:9") == 0) a = 16, b = 9;
        else if (std::strcmp(o, "21:9") == 0) a = 21, b = 9;
    }
    const char* fill = std::getenv("PS1_ZENDREL_FILL_SCREEN");
    int pw = dw, ph = dh;
    // Filling the screen, or an aspect that is not positive, uses the whole host window.
    if (!(fill && fill[0] == '1') && !(!use_output_aspect && (a <= 0 || b <= 0))) {
        // Fits the aspect into the window: 1920x1080 at 4:3 would need 1440 lines, more than 1080,
        // so the height decides and gives 1440x1080. The products are 64-bit to avoid overflow.
        if ((int64_t)dw * b / a <= dh) {
            pw = dw;
            ph = (int)((int64_t)dw * b / a);
        } else {
            ph = dh;
            pw = (int)((int64_t)dh * a / b);
        }
    }
    // Compares pixel counts: a 2560x1920 capture is reduced to 1440x1080, while 640x480 stays as
    // it is.
    if (pw > 0 && ph > 0 && (int64_t)pw * ph < (int64_t)w * h) {
        *out_w = pw;
        *out_h = ph;
    }
}

void hiw_rebuild_stencil(int x0, int y0, int x1, int y1) {
    if (!s_hiw) return;
    const int k = scale_k();
    for (int i = 0; i < s_hiw_n; ++i) {
        const HiwWindow& win = s_hiw_t[i];
        const int a = std::max(x0, win.x0), e = std::min(x1, win.x1);
        if (a >= e) continue;
        rebuild_target_stencil_tiled(win.fbo, k * (win.x1 - win.x0), k * 512, (a - win.x0) * k, y0 * k, (e - a) * k,
                                     (y1 - y0) * k);
    }
}

// Without a context the GL names are dropped and not deleted. The message flags are reset too, so
// a later refusal is reported again.
void hiw_free_all() {
    if (s_ctx)
        for (int i = 0; i < s_hiw_n; ++i) delete_window(s_hiw_t[i]);
    for (HiwWindow& w : s_hiw_t) w = HiwWindow{};
    s_hiw_n = 0;
    s_hiw_refused_logged = 0;
    s_hiw_grows = 0;
    s_hiw_last_x0 = s_hiw_last_x1 = 0;
    s_hiw_scratch_refused_logged = false;
}

// Allocates the complete VRAM surface at a scale: 4 gives 4096x2048. It returns 1 with all three
// handles set, or 0 with all three at 0. Stencil and depth are cleared but colour is not, so the
// caller has to fill it, as dyn_apply does with its reseed.
int hr_alloc_surface(int scale, GLuint* texture, GLuint* renderbuffer, GLuint* framebuffer) {
    *texture = *renderbuffer = *framebuffer = 0;
    if (scale < 1) return 0;
    const int w = 1024 * scale, h = 512 * scale;
    drain_errors();
    *texture = make_tex(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE);
    g_gl.GenRenderbuffers(1, renderbuffer);
    g_gl.BindRenderbuffer(GL_RENDERBUFFER, *renderbuffer);
    g_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    g_gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    bool ok = *texture != 0 && *renderbuffer != 0 && g_gl.GetError() == GL_NO_ERROR;
    if (ok) {
        g_gl.GenFramebuffers(1, framebuffer);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
        g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *texture, 0);
        g_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *renderbuffer);
        s_last_fbo_status = g_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (s_last_fbo_status != GL_FRAMEBUFFER_COMPLETE) {
            std::printf("quillomar: GL FBO incomplete (0x%X)\n", (unsigned)s_last_fbo_status);
            std::fflush(stdout);
            ok = false;
        } else {
            g_gl.Disable(GL_SCISSOR_TEST);
            g_gl.StencilMask(0xFF);
            g_gl.ClearStencil(0);
            g_gl.ClearDepth(1.0);
            g_gl.Clear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // Checked once more after the clear, so an error raised by first using the surface
            // also counts as a failed allocation.
            ok = g_gl.GetError() == GL_NO_ERROR;
        }
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (!ok) {
        if (*framebuffer) g_gl.DeleteFramebuffers(1, framebuffer);
        if (*renderbuffer) g_gl.DeleteRenderbuffers(1, renderbuffer);
        if (*texture) g_gl.DeleteTextures(1, texture);
        *texture = *renderbuffer = *framebuffer = 0;
        drain_errors();
        return 0;
    }
    return 1;
}
