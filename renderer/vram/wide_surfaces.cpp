// Native-wide surfaces (see wide.h).
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/wide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/draw/pgxp.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/vram_track.h"

// wide_redraw adds the shift to the column offset, and wide_target_begin cuts the pads off the
// scissor. An enabled view also turns the fast path off, even when its numbers are 0.
int s_view_enabled = 0, s_view_shift = 0, s_view_pad_left = 0, s_view_pad_right = 0;
int s_wide_fast = 1;
// 1 skips the clears and the wide redraws, 2 does the set-up but omits the draw call, 3 leaves the
// caller's framebuffer bound instead of the wide one.
int s_ws_ablate = 0;
uint8_t s_wide_refused_logged = 0;
uint64_t s_wide_triangle_recovery_count = 0;
uint32_t s_bdg_applied = 0;
int s_bd_gate = 0;

namespace {

bool ready() { return s_raster_ok && s_ctx; }

// The environment is read on the first call only and the answer kept. Just a leading '1' turns it
// on.
bool wide_stencil_full() {
    static int v = -1;
    if (v < 0) {
        const char* e = std::getenv("PSX_GL_WIDE_STENCIL_FULL");
        v = (e && e[0] == '1') ? 1 : 0;
    }
    return v == 1;
}

// Rectangles are half-open {x0, y0, x1, y1}, so all zeros is the empty one.
bool rect_empty(const int r[4]) { return r[0] >= r[2] || r[1] >= r[3]; }

void rect_union(int r[4], int x0, int y0, int x1, int y1) {
    if (x0 >= x1 || y0 >= y1) return;
    // An empty target is replaced, not merged: joining {0, 0, 0, 0} with (100, 50, 120, 60) by min
    // and max would give (0, 0, 120, 60) and drag the origin in.
    if (rect_empty(r)) {
        r[0] = x0;
        r[1] = y0;
        r[2] = x1;
        r[3] = y1;
        return;
    }
    r[0] = std::min(r[0], x0);
    r[1] = std::min(r[1], y0);
    r[2] = std::max(r[2], x1);
    r[3] = std::max(r[3], y1);
}

float fill_chan(int c) { return s_accurate_blend ? (float)(c * 8) / 255.0f : (float)c / 31.0f; }

// Draws both pending batches. Callers do this before they change the target or the view, because
// the wide redraw reads those when a batch is flushed, not when its vertices are queued.
void flush_both(uint32_t flat_site, uint32_t tex_site) {
    batch_site_note(1, flat_site);
    flush_flat_batch_impl();
    batch_site_note(0, tex_site);
    flush_tex_batch_impl();
}

// Clears rows [r0, r1) of columns [x, x + w) of a wide surface (surface pixels).
void clear_wide_rect(GLuint fbo, int x, int r0, int w, int r1, uint16_t colour) {
    const int k = s_out_scale;
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    g_gl.Viewport(0, 0, k * g_wide_w, k * 512);
    g_gl.Enable(GL_SCISSOR_TEST);
    g_gl.Scissor(x, r0, w, r1 - r0);
    // glClear obeys the scissor, the colour mask and the stencil mask, so the masks are opened
    // here whatever the last draw left set.
    g_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g_gl.ClearColor(fill_chan(colour & 31), fill_chan((colour >> 5) & 31), fill_chan((colour >> 10) & 31),
                    (colour & 0x8000) ? 1.0f : 0.0f);
    g_gl.StencilMask(0xFF);
    // Bit 15 of the colour goes to the stencil as well as to alpha, so the cleared area needs no
    // stencil rebuild.
    g_gl.ClearStencil((colour & 0x8000) ? 1 : 0);
    g_gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

// ---- Slots ----

int wide_slot_of(GLuint fbo) {
    // Unused slots hold fbo 0, so a search for 0 would otherwise return a free slot.
    if (fbo == 0) return -1;
    for (int i = 0; i < 4; ++i)
        if (s_wide_slots[i].fbo == fbo) return i;
    return -1;
}

// On success returns 1 and the caller owns the three GL names. On failure whatever was made is
// deleted, all three are set to 0 and 0 is returned.
int wide_alloc_surface(int scale, GLuint* tex, GLuint* rb, GLuint* fbo) {
    const int w = scale * g_wide_w, h = scale * 512;
    *tex = make_tex(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE);
    g_gl.GenRenderbuffers(1, rb);
    g_gl.BindRenderbuffer(GL_RENDERBUFFER, *rb);
    g_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    g_gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    g_gl.GenFramebuffers(1, fbo);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, *fbo);
    g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *tex, 0);
    g_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *rb);
    const GLenum status = g_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE || *tex == 0) {
        std::printf("quillomar: GL FBO incomplete (0x%X)\n", (unsigned)status);
        std::fflush(stdout);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        g_gl.DeleteFramebuffers(1, fbo);
        if (*tex) g_gl.DeleteTextures(1, tex);
        g_gl.DeleteRenderbuffers(1, rb);
        *tex = *rb = *fbo = 0;
        return 0;
    }
    // New storage has undefined contents. A scissor left on would confine the clear to part of it.
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.ClearColor(0, 0, 0, 0);
    g_gl.StencilMask(0xFF);
    g_gl.ClearStencil(0);
    g_gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return 1;
}

// Finds the surface for a display base or creates it on first use. Returns 0 when wide is off, the
// size is refused, allocation fails or the slots are all taken by other bases; no slot is evicted
// to make room, so callers must handle 0.
GLuint wide_fbo_for(int base) {
    if (g_wide_w <= 0) return 0;
    for (const GlWideSlot& slot : s_wide_slots)
        if (slot.fbo != 0 && slot.base == base) return slot.fbo;
    const int k = s_out_scale;
    // The limit is tested at the larger of the two scales although the surface is allocated at k:
    // with k 4, s_alloc_scale 16 and width 640, 10240 is compared and not 2560.
    const int e = std::max(k, s_alloc_scale);
    if (s_gl_max_dim > 0 && (g_wide_w * e > s_gl_max_dim || 512 * e > s_gl_max_dim)) {
        // Logged once per configured width; glb_wide_configure rearms it when the width changes.
        if (!s_wide_refused_logged) {
            std::printf("quillomar: GL native-wide surface %dx%d at %dx exceeds the GPU limit %d; presenting 4:3\n",
                        g_wide_w * e, 512 * e, e, s_gl_max_dim);
            std::fflush(stdout);
            s_wide_refused_logged = 1;
        }
        return 0;
    }
    for (GlWideSlot& slot : s_wide_slots) {
        if (slot.fbo != 0) continue;
        GLuint tex = 0, rb = 0, fbo = 0;
        if (!wide_alloc_surface(k, &tex, &rb, &fbo)) return 0;
        // The stale rectangle starts empty because the new surface's colour and stencil were just
        // cleared together.
        slot = GlWideSlot{base, fbo, tex, rb, k, {0, 0, 0, 0}, 0, 0};
        return fbo;
    }
    return 0;
}

// Without a context the GL names are only forgotten, not deleted. g_wide_cur is itself a
// framebuffer name, so it must go to 0 along with the slots.
void wide_free_all() {
    if (s_ctx) hiw_flush_queue();
    for (GlWideSlot& slot : s_wide_slots) {
        if (s_ctx) {
            if (slot.fbo) g_gl.DeleteFramebuffers(1, &slot.fbo);
            if (slot.tex) g_gl.DeleteTextures(1, &slot.tex);
            if (slot.rb) g_gl.DeleteRenderbuffers(1, &slot.rb);
        }
        slot = GlWideSlot{-1, 0, 0, 0, 0, {0, 0, 0, 0}, 0, 0};
    }
    g_wide_cur = 0;
}

// ---- Backend operations ----

void glb_wide_configure(int w, int margin) {
    if (!s_raster_ok) return;
    // Pending work is flushed while the old width and margin still hold, since the redraw's offset
    // and viewport are computed from them.
    if (s_fb_n > 0 && s_fb_mode == 1) {
        batch_site_note(1, 4753);
        flush_flat_batch_impl();
    }
    batch_site_note(0, 7003);
    flush_tex_batch_impl();
    hiw_flush_queue();
    if (w <= 0) {
        wide_free_all();
        g_wide_w = 0;
        g_wide_off = 0;
        return;
    }
    // Surfaces are sized by the width, so a new width drops them all and wide_fbo_for makes new
    // ones on demand. A change of margin alone keeps them.
    if (w != g_wide_w) {
        wide_free_all();
        s_wide_refused_logged = 0;
    }
    g_wide_w = w;
    g_wide_off = margin;
}

void glb_wide_set_view(int enabled, int shift, int pad_left, int pad_right) {
    // Zeroing the arguments keeps the fields 0 while disabled, and lets repeated disable calls
    // match the stored state and return without a flush.
    if (!enabled) shift = pad_left = pad_right = 0;
    const int e = enabled ? 1 : 0;
    if (e == s_view_enabled && shift == s_view_shift && pad_left == s_view_pad_left && pad_right == s_view_pad_right)
        return;
    flush_both(7031, 7032);
    s_view_enabled = e;
    s_view_shift = shift;
    s_view_pad_left = pad_left;
    s_view_pad_right = pad_right;
}

void glb_wide_set_target(int base) {
    if (!s_raster_ok) {
        g_wide_cur = 0;
        return;
    }
    flush_both(7041, 7042);
    // Stays 0 when no surface can be had, which makes wide_redraw_needed turn every batch down.
    g_wide_cur = (int)wide_fbo_for(base);
    g_wide_cur_base = base;
}

void glb_wide_disable_target() {
    flush_both(7051, 7052);
    g_wide_cur = 0;
}

void glb_wide_clear(int base, int y, int h, uint16_t colour) {
    if (!ready() || s_ws_ablate == 1) return;
    batch_site_note(0, 7061);
    flush_tex_batch_impl();
    hiw_flush_queue();
    const GLuint fbo = wide_fbo_for(base);
    if (!fbo) return;
    const int k = s_out_scale;
    // Rows are scaled and clamped to the surface: y 500, h 20 at scale 2 gives 1000 to 1024, not
    // 1040.
    const int r0 = std::max(y * k, 0), r1 = std::min((y + h) * k, 512 * k);
    if (r0 >= r1) return;
    clear_wide_rect(fbo, 0, r0, k * g_wide_w, r1, colour);
}

void glb_wide_clear_margins(int base, int y, int h, uint16_t colour, int sides) {
    if (!ready() || s_ws_ablate == 1 || g_wide_off < 1) return;
    flush_both(7071, 7072);
    hiw_flush_queue();
    const GLuint fbo = wide_fbo_for(base);
    if (!fbo) return;
    const int k = s_out_scale;
    const int r0 = std::max(y * k, 0), r1 = std::min((y + h) * k, 512 * k);
    if (r0 >= r1) return;
    const int m = g_wide_off * k;
    // Margins that meet or overlap leave no centre, so nothing is cleared.
    if (2 * m >= g_wide_w * k) return;
    // Bit 0 of sides is the left margin, bit 1 the right. With width 512, margin 64 and scale 2
    // they are columns 0 to 128 and 896 to 1024.
    if (sides & 1) clear_wide_rect(fbo, 0, r0, m, r1, colour);
    if (sides & 2) clear_wide_rect(fbo, k * g_wide_w - m, r0, m, r1, colour);
}

// ---- Entries ----

int gl_renderer_set_wide_fast(int on) {
    gl_renderer_render_thread_sync("set_wide_fast");
    s_wide_fast = on ? 1 : 0;
    return s_wide_fast;
}
int gl_renderer_get_wide_fast() { return s_wide_fast; }

int gl_renderer_set_ws_ablate(int mode) {
    gl_renderer_render_thread_sync("set_ws_ablate");
    // An out-of-range mode becomes 0; the return value tells the caller what was stored.
    s_ws_ablate = (mode < 0 || mode > 3) ? 0 : mode;
    return s_ws_ablate;
}
int gl_renderer_get_ws_ablate() { return s_ws_ablate; }

void gl_renderer_note_wide_triangle_recovery(bool n) {
    // While recording, the call is only stored as a one-word command. Counting depends on
    // g_wide_cur, which is drawing state.
    if (rth_record_mode()) {
        const uint32_t flag = n ? 1 : 0;
        rth_record_words(RTH_WIDE_RECOVERY, 0, &flag, 1);
        return;
    }
    if (n && s_raster_ok && g_wide_cur != 0) ++s_wide_triangle_recovery_count;
}
uint64_t gl_renderer_wide_triangle_recovery_count() { return s_wide_triangle_recovery_count; }

// ---- Drawing ----

bool wide_fast_active() {
    // On the fast path the centre comes from wide_blit_center and batches wholly inside it are not
    // redrawn. The blit ignores the view shift, so an enabled view rules it out.
    return s_wide_fast && rth_local_viewport_width() <= 0 && rth_background_requires_full_composite() == 0 &&
           !s_view_enabled;
}

void wide_target_begin(int xoff, GLint u_xoff, GLint u_xhalf) {
    const int k = s_out_scale;
    if (s_ws_ablate != 3) g_gl.BindFramebuffer(GL_FRAMEBUFFER, (GLuint)g_wide_cur);
    // The offset uniform's location tells which of the two programs is being set up.
    if (s_hiw) g_gl.Uniform1f(u_xoff == s_tex_u.xoff ? s_tex_u.shift : s_geo_u.shift, s_shift_hi);
    g_gl.Viewport(0, 0, k * g_wide_w, k * 512);
    g_gl.Enable(GL_SCISSOR_TEST);
    const int x0 = s_view_pad_left, x1 = g_wide_w - s_view_pad_right;
    // s_area_y2 is inclusive, hence the + 1: an area of 0 to 239 at scale 2 gives 480 rows. The
    // clamps to 0 below matter because GL rejects a negative scissor size.
    const int y0 = std::max(s_area_y1, 0), y1 = std::min(s_area_y2, 511) + 1;
    g_gl.Scissor(x0 * k, y0 * k, std::max(0, x1 - x0) * k, std::max(0, y1 - y0) * k);
    g_gl.Uniform1f(u_xoff, (float)xoff);
    g_gl.Uniform1f(u_xhalf, (float)g_wide_w * 0.5f);
}

// Adds the batch's bounding box, in unscaled wide columns and rows, to the slot's stale-stencil
// rectangle. wide_redraw passes mask_check as skip, so mask-checked batches are not noted.
void wst_note_draw(GLuint fbo, const float* vertices, int count, int stride, int xoff, float xscale, float xcenter,
                   int skip) {
    if (fbo == 0 || count < 1 || skip) return;
    const int slot = wide_slot_of(fbo);
    if (slot < 0) return;
    float mnx = vertices[0], mxx = vertices[0], mny = vertices[1], mxy = vertices[1];
    for (int i = 1; i < count; ++i) {
        const float* v = vertices + (size_t)i * stride;
        mnx = std::min(mnx, v[0]);
        mxx = std::max(mxx, v[0]);
        mny = std::min(mny, v[1]);
        mxy = std::max(mxy, v[1]);
    }
    if (xscale != 1.0f) {
        auto tf = [&](float x) {
            if (xscale > 0.0f) return (x - xcenter) * xscale + xcenter;
            // A negative scale keeps the middle and stretches only outside l and r. With wide
            // width 480 and scale -1.5, h is 160, so a point 200 right of the centre moves to 160
            // + 40 * 1.5 = 220.
            const float s = -xscale, h = (float)g_wide_w / (2.0f * s), l = xcenter - h, r = xcenter + h;
            if (x < l) return l + (x - l) * s;
            if (x > r) return r + (x - r) * s;
            return x;
        };
        // The mapping keeps left-to-right order, so moving the two extremes is enough.
        mnx = tf(mnx);
        mxx = tf(mxx);
    }
    const int fx = (int)std::floor(mnx) + xoff, fy = (int)std::floor(mny);
    // The box grows by two pixels on each side, and the upper ends by one more because they are
    // exclusive. A batch off the surface comes out empty and rect_union drops it.
    const int x0 = fx < 3 ? 0 : fx - 2;
    const int x1 = std::min((int)std::ceil(mxx) + xoff + 3, g_wide_w);
    const int y0 = fy < 3 ? 0 : fy - 2;
    const int y1 = std::min((int)std::ceil(mxy) + 3, 512);
    rect_union(s_wide_slots[slot].wst, x0, y0, x1, y1);
}

void wst_add(int slot, int x0, int y0, int x1, int y1) {
    if (slot < 0 || slot > 3) return;
    rect_union(s_wide_slots[slot].wst, std::max(x0, 0), std::max(y0, 0), std::min(x1, g_wide_w), std::min(y1, 512));
}

void wst_get(int slot, int out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = (slot >= 0 && slot < 4) ? s_wide_slots[slot].wst[i] : 0;
}

// Rebuilds the stencil inside the slot's stale rectangle, then empties it. With margins_only just
// the margin parts are rebuilt and the centre part stays noted as stale.
void wst_rebuild(int slot, int margins_only) {
    if (slot < 0 || slot > 3) return;
    hiw_flush_queue();
    int* r = s_wide_slots[slot].wst;
    if (rect_empty(r)) return;
    const int k = s_out_scale, W = g_wide_w, M = g_wide_off;
    const GLuint fbo = s_wide_slots[slot].fbo;
    if (margins_only && M > 0 && M < W - M) {
        if (r[0] < M) rebuild_target_stencil_tiled(fbo, W * k, 512 * k, r[0] * k, r[1] * k, (std::min(r[2], M) - r[0]) * k,
                                                   (r[3] - r[1]) * k);
        if (r[2] > W - M) {
            const int x0 = std::max(r[0], W - M);
            rebuild_target_stencil_tiled(fbo, W * k, 512 * k, x0 * k, r[1] * k, (r[2] - x0) * k, (r[3] - r[1]) * k);
        }
        // With W 480, M 80 and a rectangle spanning columns 60 to 200, columns 60 to 80 were
        // rebuilt above and 80 to 200 remain.
        if (r[2] > M && r[0] < W - M) {
            r[0] = std::max(r[0], M);
            r[2] = std::min(r[2], W - M);
        } else {
            r[0] = r[1] = r[2] = r[3] = 0;
        }
        return;
    }
    rebuild_target_stencil_tiled(fbo, W * k, 512 * k, r[0] * k, r[1] * k, (r[2] - r[0]) * k, (r[3] - r[1]) * k);
    r[0] = r[1] = r[2] = r[3] = 0;
}

// Puts off the rebuild until mask checking needs the current target's stencil. On the fast path it
// returns early and the rectangle stays noted.
void wide_stencil_ready() {
    if (g_wide_cur == 0 || !s_mask_check || s_out_scale <= 1) return;
    if (wide_stencil_full()) return;
    const int slot = wide_slot_of((GLuint)g_wide_cur);
    if (slot < 0 || rect_empty(s_wide_slots[slot].wst)) return;
    if (wide_fast_active()) return;
    wst_rebuild(slot, 0);
}

void wide_rebuild_slot_stencils(int k) {
    for (int i = 0; i < 4; ++i) {
        GlWideSlot& slot = s_wide_slots[i];
        if (!slot.fbo) continue;
        if (k > 1) {
            // Marking the whole surface stale makes the next call rebuild all of it, whatever
            // draws were noted.
            if (wide_stencil_full()) rect_union(slot.wst, 0, 0, g_wide_w, 512);
            wst_rebuild(i, wide_fast_active() && !wide_stencil_full() ? 1 : 0);
        } else {
            rebuild_target_stencil(slot.fbo, g_wide_w, 512);
            slot.wst[0] = slot.wst[1] = slot.wst[2] = slot.wst[3] = 0;
        }
    }
}

// Copies VRAM columns base to base + cw into wide columns M to W - M, over all 512 rows.
// Framebuffer 0 is bound afterwards, so the caller must bind its own target again.
void wide_blit_center(GLuint fbo, int base) {
    if (!fbo || !wide_fast_active() || g_wide_w <= 0 || 2 * g_wide_off >= g_wide_w) return;
    const int k = s_out_scale, W = g_wide_w, M = g_wide_off;
    const int slot = wide_slot_of(fbo);
    // The blit replaces colour, usually without stencil, so the centre's stencil counts as stale
    // from here on.
    if (slot >= 0) rect_union(s_wide_slots[slot].wst, std::max(M, 0), 0, std::min(W - M, W), 512);
    const int cw = W - 2 * M;
    const int s = s_hr_scale;
    // The stencil goes along when the background marking lives in it.
    const GLbitfield bits = GL_COLOR_BUFFER_BIT | ((s_hiw && s_bcls_on) ? GL_STENCIL_BUFFER_BIT : 0);
    const HiwWindow* win = s_hiw ? hiw_ensure(base, base + cw) : nullptr;
    // The scissor test would clip the blits too.
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    if (win) {
        g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, win->fbo);
        // Window surfaces start at their own x0: base 320 in a window from 256 at scale 4 reads
        // from column 256. A blit with stencil must use GL_NEAREST.
        g_gl.BlitFramebuffer((base - win->x0) * k, 0, (base + cw - win->x0) * k, 512 * k, M * k, 0, (W - M) * k,
                             512 * k, bits, GL_NEAREST);
    } else {
        // Without windows the VRAM surface is at the display scale; in window
        // mode the 1x surface is scaled up, then the windows' columns go over it.
        g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s_hr_fbo);
        g_gl.BlitFramebuffer(base * s, 0, (base + cw) * s, 512 * s, M * k, 0, (W - M) * k, 512 * k,
                             s_hiw ? GL_COLOR_BUFFER_BIT : bits, GL_NEAREST);
        for (int i = 0; s_hiw && i < s_hiw_n; ++i) {
            const HiwWindow& o = s_hiw_t[i];
            // Only the overlap is copied: a window of 300 to 400 with base 320 gives 320 to 400,
            // landing at wide column M.
            const int a = std::max(o.x0, base), b = std::min(o.x1, base + cw);
            if (a >= b) continue;
            g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, o.fbo);
            g_gl.BlitFramebuffer((a - o.x0) * k, 0, (b - o.x0) * k, 512 * k, (M + a - base) * k, 0,
                                 (M + b - base) * k, 512 * k, bits, GL_NEAREST);
        }
    }
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool wide_redraw_needed(const float* vertices, int n, int stride, int textured, int gate) {
    if (g_wide_cur == 0 || s_wide_suppress || s_ws_ablate == 1 || n < 1) return false;
    const int W = g_wide_w - 2 * g_wide_off;
    float mnx = vertices[0], mxx = vertices[0];
    for (int i = 1; i < n; ++i) {
        mnx = std::min(mnx, vertices[(size_t)i * stride]);
        mxx = std::max(mxx, vertices[(size_t)i * stride]);
    }
    // A batch subject to the backdrop stretch can't be skipped, since the blit would show it
    // unstretched.
    const bool class_free = textured ? gate == 0 : g_ws_bd_stretch_on == 0;
    // Skipped only when the whole x range lies in the 4:3 picture: with base 320 and W 320, x 330
    // to 600 is left to the blit, 330 to 650 is redrawn.
    return !(s_wide_fast && class_free && wide_fast_active() && W > 0 && (int)std::floor(mnx) >= g_wide_cur_base &&
             (int)std::ceil(mxx) <= g_wide_cur_base + W);
}

void wide_redraw(const float* vertices, int n, int stride, int textured, int gate, int depth, int mask_check,
                 void (*redraw)(void* ctx), void* ctx) {
    if (!wide_redraw_needed(vertices, n, stride, textured, gate)) return;
    const int W = g_wide_w - 2 * g_wide_off;
    float sc = 1.0f, c = 0.0f;
    if (gate != 0 && g_ws_bd_stretch_on && g_wide_w > 0 && W > 0) {
        // A percentage of 0 or less means fill the width: 480 over 320 gives 1.5.
        sc = g_ws_bd_stretch_pct > 0 ? (float)g_ws_bd_stretch_pct / 100.0f : (float)g_wide_w / (float)W;
        if (gate == 2) {
            if (g_ws_tex_edge_pct > 0) sc = (float)g_ws_tex_edge_pct / 100.0f;
            // The sign selects the edge-only stretch, as in wst_note_draw.
            sc = -sc;
        }
        c = (float)g_wide_cur_base + (float)W * 0.5f;
        if (sc != 1.0f) ++s_bdg_applied;
    }
    // Maps VRAM columns to wide ones: with base 320, margin 80 and no shift the offset is -240, so
    // column 320 lands on 80.
    const int xoff = g_wide_off + s_view_shift - g_wide_cur_base;
    wst_note_draw((GLuint)g_wide_cur, vertices, n, stride, xoff, sc, c, mask_check);
    s_bd_gate = gate;
    const GLint u_xoff = textured ? s_tex_u.xoff : s_geo_u.xoff, u_xhalf = textured ? s_tex_u.xhalf : s_geo_u.xhalf;
    const GLint u_xscale = textured ? s_tex_u.xscale : s_geo_u.xscale;
    const GLint u_xcenter = textured ? s_tex_u.xcenter : s_geo_u.xcenter;
    wide_target_begin(xoff, u_xoff, u_xhalf);
    g_gl.Uniform1f(u_xscale, sc);
    g_gl.Uniform1f(u_xcenter, c);
    depth_apply_ex(depth, textured);
    if (s_ws_ablate != 2) redraw(ctx);
    depth_restore_ex(depth, textured, n);
    // The main draw shares these programs, so its neutral values go back: scale 1, offset 0, and
    // 512 as half of VRAM's 1024 columns.
    g_gl.Uniform1f(u_xscale, 1.0f);
    g_gl.Uniform1f(u_xcenter, 0.0f);
    if (s_hiw) g_gl.Uniform1f(textured ? s_tex_u.shift : s_geo_u.shift, s_shift_hr);
    g_gl.Uniform1f(u_xoff, 0.0f);
    g_gl.Uniform1f(u_xhalf, 512.0f);
    if (s_ws_ablate != 3) g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
}
