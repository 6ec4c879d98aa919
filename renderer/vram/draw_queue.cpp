// The deferred draw queue (see draw_queue.h).
#include "renderer/vram/draw_queue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gpu/widescreen.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/pgxp.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/wide.h"

// Holds back triangle draws and replays them later into one or more render targets. hiw_enqueue
// copies the vertices and the current mask, depth and area state into growing arrays and returns
// the record for further filling, and hiw_wide_set gives it a wide target. hiw_flush_queue draws
// the records into each window they overlap, then calls hiw_flush_tail, which draws those with a
// wide target, restores the GL state and empties the queue. Records keep their queued order within
// a window and in the wide pass, as blending and masking depend on it.
uint8_t s_hq_depth_cur = 0;

namespace {

HqRecord* s_hq = nullptr;
size_t s_hq_n = 0, s_hq_cap = 0;
float* s_hq_v = nullptr;
// Both counts are in floats, not vertices or bytes.
size_t s_hq_vn = 0, s_hq_vcap = 0;

constexpr size_t k_records_start = 256;
constexpr size_t k_floats_start = 65536;

// Draws one record on the bound target with the state of its batch.
void replay_record(const HqRecord& r) {
    const bool textured = r.kind == 1;
    const int n = (int)r.count;
    // Bit 7 means no blend mode: 0x80 gives -1, while 0x02 gives mode 2.
    const int semi = (r.semi & 0x80) ? -1 : (r.semi & 0x7F);
    // The record holds an offset rather than a pointer because growing the float array may move
    // it.
    const float* v = s_hq_v + r.first;
    if (textured) {
        g_gl.UseProgram(s_tex_prog);
        g_gl.BindVertexArray(s_tex_vao);
        g_gl.BindBuffer(GL_ARRAY_BUFFER, s_tex_vbo);
        g_gl.BufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(sizeof(float) * (size_t)n * TEXV), v, GL_STREAM_DRAW);
        g_gl.ActiveTexture(GL_TEXTURE0);
        g_gl.BindTexture(GL_TEXTURE_2D, r.vram_tex);
        g_gl.ActiveTexture(GL_TEXTURE1);
        g_gl.BindTexture(GL_TEXTURE_2D, r.palette_tex);
        g_gl.ActiveTexture(GL_TEXTURE2);
        g_gl.BindTexture(GL_TEXTURE_2D, r.hd_tex ? r.hd_tex : s_up_tex);
        g_gl.ActiveTexture(GL_TEXTURE0);
        g_gl.Uniform1i(s_tex_u.maskset, r.mask_set);
        depth_apply_ex(r.depth, 1);
        tex_draw_passes_ex(n, semi, r.mask_set, r.mask_check, 0, -1, tex_plain_fits(v, n, TEXV));
        depth_restore_ex(r.depth, 1, n);
    } else {
        g_gl.UseProgram(s_geo_prog);
        g_gl.BindVertexArray(s_geo_vao);
        g_gl.BindBuffer(GL_ARRAY_BUFFER, s_geo_vbo);
        g_gl.BufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(sizeof(float) * (size_t)n * GEOV), v, GL_STREAM_DRAW);
        apply_blend(semi);
        apply_mask_stencil(r.mask_set, r.mask_check != 0);
        depth_apply_ex(r.depth, 0);
        g_gl.DrawArrays(GL_TRIANGLES, 0, n);
        // With a blend mode the same triangles are drawn a second time, between blend_level_begin
        // and its matching end, which gets the saved state back.
        if (semi >= 0) {
            const GlLevelSave saved = blend_level_begin(s_geo_u.level);
            g_gl.DrawArrays(GL_TRIANGLES, 0, n);
            blend_level_end(s_geo_u.level, saved);
        }
        if (s_bcls_on && r.depth != 2 && !s_fg_drawing) flat_bloom_mark(n, semi, r.b3d, r.mask_set);
        depth_restore_ex(r.depth, 0, n);
    }
}

// A uniform call acts on the program in use, so each is selected in turn. The textured program is
// left selected; replay_record picks its own.
void set_both(GLint geo, GLint tex, float value) {
    g_gl.UseProgram(s_geo_prog);
    g_gl.Uniform1f(geo, value);
    g_gl.UseProgram(s_tex_prog);
    g_gl.Uniform1f(tex, value);
}

}  // namespace

bool wide_queue_on() {
    // A negative value means undecided. The variable is read once and the answer kept: a value
    // starting with 0 turns the queue off, while an unset or empty one leaves it on.
    if (s_wide_queue < 0) {
        const char* e = std::getenv("PSX_GL_WIDE_QUEUE");
        s_wide_queue = (e && e[0] == '0') ? 0 : 1;
    }
    return s_wide_queue == 1;
}

int hiw_queue_count() { return (int)s_hq_n; }

// Returns null if count or stride is below 1 or memory runs out, and the queue then keeps its
// earlier records. The returned pointer holds only until the next enqueue, which may move the
// array.
HqRecord* hiw_enqueue(uint8_t kind, const float* vertices, int count, int stride) {
    if (count < 1 || stride < 1) return nullptr;
    if (s_hq_n == s_hq_cap) {
        const size_t cap = s_hq_cap ? s_hq_cap * 2 : k_records_start;
        void* grown = std::realloc(s_hq, cap * sizeof(HqRecord));
        if (!grown) return nullptr;
        s_hq = static_cast<HqRecord*>(grown);
        s_hq_cap = cap;
    }
    const size_t floats = (size_t)count * (size_t)stride;
    if (s_hq_vn + floats > s_hq_vcap) {
        // Doubles until the new vertices fit: 150000 floats in all take the capacity from 65536
        // through 131072 to 262144.
        size_t cap = s_hq_vcap ? s_hq_vcap : k_floats_start;
        while (s_hq_vn + floats > cap) cap *= 2;
        void* grown = std::realloc(s_hq_v, cap * sizeof(float));
        if (!grown) return nullptr;
        s_hq_v = static_cast<float*>(grown);
        s_hq_vcap = cap;
    }
    HqRecord& r = s_hq[s_hq_n++];
    // Slots are reused after a flush, so this stops values of an older record, such as its wide
    // target, from carrying over.
    r = HqRecord{};
    r.kind = kind;
    r.first = s_hq_vn;
    r.count = (uint32_t)count;
    r.mask_check = s_mask_check ? 1 : 0;
    r.depth = s_hq_depth_cur;
    r.x1 = s_area_x1;
    r.y1 = s_area_y1;
    r.x2 = s_area_x2;
    r.y2 = s_area_y2;
    std::memcpy(s_hq_v + s_hq_vn, vertices, floats * sizeof(float));
    s_hq_vn += floats;
    return &r;
}

// Accepts null, so a failed enqueue can be passed straight in.
void hiw_wide_set(HqRecord* r, int backdrop_class) {
    if (!r) return;
    r->wide_fbo = (GLuint)g_wide_cur;
    r->wide_xoff = g_wide_off + s_view_shift - g_wide_cur_base;
    r->xscale = 1.0f;
    r->xcenter = 0.0f;
    const int W = g_wide_w, M = g_wide_off;
    if (W > 0 && g_ws_bd_stretch_on && backdrop_class != 0 && W - 2 * M > 0) {
        // Without a set percentage the stretch is full width over the width between the margins: W
        // 424 and M 52 give 424 / 320 = 1.325. A percentage of 125 gives 1.25 instead.
        float sc = g_ws_bd_stretch_pct > 0 ? (float)g_ws_bd_stretch_pct / 100.0f : (float)W / (float)(W - 2 * M);
        // Class 2 gets a negative scale, which mirrors it about xcenter; its own percentage, if
        // set, replaces the stretch above.
        if (backdrop_class == 2) sc = -(g_ws_tex_edge_pct > 0 ? (float)g_ws_tex_edge_pct / 100.0f : sc);
        r->xscale = sc;
        r->xcenter = (float)(W - 2 * M) * 0.5f + (float)g_wide_cur_base;
        if (sc != 1.0f) ++s_bdg_applied;
    }
    // Window mode draws the whole width over the batch's own lines; otherwise
    // the local view's padding is left out, over the drawing area's lines.
    const int top = s_hiw ? r->y1 : s_area_y1, bottom = s_hiw ? r->y2 : s_area_y2;
    r->sc_x = s_hiw ? 0 : s_view_pad_left;
    r->sc_w = s_hiw ? W : W - s_view_pad_left - s_view_pad_right;
    r->sc_y = std::max(top, 0);
    r->sc_h = std::max(std::min(bottom, 511) - r->sc_y + 1, 0);
}

void hiw_flush_queue() {
    if (s_hq_n == 0) return;
    if (s_hiw && s_hiw_n > 0) {
        const int k = std::max(s_out_scale, 1);
        set_both(s_geo_u.xscale, s_tex_u.xscale, 1.0f);
        set_both(s_geo_u.xcenter, s_tex_u.xcenter, 0.0f);
        for (int w = 0; w < s_hiw_n; ++w) {
            const HiwWindow& win = s_hiw_t[w];
            const int width = win.x1 - win.x0;
            bool bound = false;
            for (size_t i = 0; i < s_hq_n; ++i) {
                const HqRecord& r = s_hq[i];
                // The window's x1 is exclusive but the record's x2 is inclusive, hence the + 1. A
                // window from 320 to 640 and a record from 300 to 399 overlap in 320 to 400, so
                // the scissor starts at 0 and is 80 times k wide.
                const int c0 = std::max(win.x0, r.x1), c1 = std::min(r.x2 + 1, win.x1);
                const int l0 = std::max(r.y1, 0), l1 = std::min(r.y2, 511);
                if (c0 >= c1 || l0 > l1) continue;
                // The target is set up at the first overlapping record, so a window that nothing
                // touches costs no GL calls.
                if (!bound) {
                    bound = true;
                    g_gl.BindFramebuffer(GL_FRAMEBUFFER, win.fbo);
                    g_gl.Viewport(0, 0, k * width, k * 512);
                    g_gl.Enable(GL_SCISSOR_TEST);
                    set_both(s_geo_u.shift, s_tex_u.shift, s_shift_hi);
                    set_both(s_geo_u.xoff, s_tex_u.xoff, (float)-win.x0);
                    set_both(s_geo_u.xhalf, s_tex_u.xhalf, (float)width * 0.5f);
                    g_gl.UseProgram(s_tex_prog);
                    g_gl.Uniform1i(s_tex_u.vram, 0);
                }
                g_gl.Scissor((c0 - win.x0) * k, l0 * k, (c1 - c0) * k, (l1 - l0 + 1) * k);
                replay_record(r);
            }
        }
    }
    hiw_flush_tail();
}

// Also does the clean-up after the window pass, so it runs its resets even when no record has a
// wide target.
void hiw_flush_tail() {
    if (s_hq_n == 0 && s_hq_vn == 0) return;
    const int k = s_out_scale;
    GLuint bound = 0;
    bool replayed = false;
    for (size_t i = 0; i < s_hq_n; ++i) {
        const HqRecord& r = s_hq[i];
        if (r.wide_fbo == 0) continue;
        // Rebinds only when the target changes; 0 can stand for none bound because records without
        // a target are skipped above.
        if (r.wide_fbo != bound) {
            bound = r.wide_fbo;
            g_gl.BindFramebuffer(GL_FRAMEBUFFER, bound);
            g_gl.Viewport(0, 0, k * g_wide_w, k * 512);
            g_gl.Enable(GL_SCISSOR_TEST);
            set_both(s_geo_u.shift, s_tex_u.shift, s_shift_hi);
            set_both(s_geo_u.xhalf, s_tex_u.xhalf, (float)g_wide_w * 0.5f);
            g_gl.UseProgram(s_tex_prog);
            g_gl.Uniform1i(s_tex_u.vram, 0);
            g_gl.Uniform1i(s_tex_u.palette, 1);
        }
        replayed = true;
        // The padding can exceed the width, and GL rejects a negative scissor size.
        g_gl.Scissor(r.sc_x * k, r.sc_y * k, std::max(r.sc_w, 0) * k, r.sc_h * k);
        const bool textured = r.kind == 1;
        g_gl.UseProgram(textured ? s_tex_prog : s_geo_prog);
        // Offset, scale and centre differ per record, so they are set for each one, on the program
        // that will draw it.
        g_gl.Uniform1f(textured ? s_tex_u.xoff : s_geo_u.xoff, (float)r.wide_xoff);
        g_gl.Uniform1f(textured ? s_tex_u.xscale : s_geo_u.xscale, r.xscale);
        g_gl.Uniform1f(textured ? s_tex_u.xcenter : s_geo_u.xcenter, r.xcenter);
        replay_record(r);
    }
    if (replayed) {
        set_both(s_geo_u.xscale, s_tex_u.xscale, 1.0f);
        set_both(s_geo_u.xcenter, s_tex_u.xcenter, 0.0f);
    }
    // Puts back the values for ordinary drawing: no offset and a half width of 512, half of VRAM's
    // 1024 columns.
    set_both(s_geo_u.shift, s_tex_u.shift, s_shift_hr);
    set_both(s_geo_u.xoff, s_tex_u.xoff, 0.0f);
    set_both(s_geo_u.xhalf, s_tex_u.xhalf, 512.0f);
    g_gl.Disable(GL_BLEND);
    g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hiw ? 0 : s_hr_fbo);
    // Only the counts are cleared; the arrays stay allocated for the next batch.
    s_hq_n = 0;
    s_hq_vn = 0;
}
