// Primitive batching and batch flush (see batch.h).
#include "renderer/draw/batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "renderer/draw/geometry.h"
#include "renderer/draw/pgxp.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"

float s_fb[(GL_BATCH_CAPACITY + 3 * GL_BATCH_LINE_LIST) * GEOV];
int s_fb_n = 0;
uint8_t s_fb_mode = 0;
int s_fb_semi = -1, s_fb_mask = 0, s_fb_gate = 0, s_fb_depth = 0, s_fb_b3d = 0;
float s_fbl[GL_BATCH_LINE_LIST * 3 * GEOV];
int s_fbl_at[GL_BATCH_LINE_LIST];
int s_fbl_n = 0;

float s_tb[GL_BATCH_CAPACITY * TEXV];
int s_tb_n = 0;
GlTexKey s_tb_key{};

GlBatchSite s_batch_sites[2][GL_BATCH_SITE_SLOTS];
uint64_t s_batch_reason[8];
uint64_t s_batch_total = 0;

bool s_twin_batching = false;
int s_wide_queue = -1;
int s_bcls_on = 0;
int s_fg_drawing = 0;

GlDirtyRect s_pack_dirty{}, s_cpu_dirty{};
bool s_hd_native_authority = false, s_cpu_auth_dual = false;
std::atomic<bool> s_depth24_skip_up{false};

namespace {

// Flush-site identifiers of the appenders' ordering rule.
constexpr uint32_t k_site_tex_before_flat = 4701;
constexpr uint32_t k_site_flat_before_tex = 4866;

}  // namespace

void bind_vram_surface() {
    // The surface stays bound from one draw to the next; bind it only when
    // another framebuffer took its place.
    GLint draw = -1, read = -1;
    g_gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    g_gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    if (draw != (GLint)s_hr_fbo || read != (GLint)s_hr_fbo) g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
}

void hr_begin(int use_area) {
    const int s = s_hr_scale;
    bind_vram_surface();
    g_gl.Viewport(0, 0, 1024 * s, 512 * s);
    g_gl.Enable(GL_SCISSOR_TEST);
    if (!use_area) return;
    const int x1 = std::clamp(s_area_x1, 0, 1023), y1 = std::clamp(s_area_y1, 0, 511);
    const int x2 = std::clamp(s_area_x2, 0, 1023), y2 = std::clamp(s_area_y2, 0, 511);
    g_gl.Scissor(x1 * s, y1 * s, std::max(0, x2 - x1 + 1) * s, std::max(0, y2 - y1 + 1) * s);
}

// Blend state of a semi mode (-1 opaque, 0..3 the console's modes, 4 the
// per-vertex factor of the textured program). Alpha always takes the source.
void apply_blend(int semi) { apply_blend_basis(semi, s_accurate_blend != 0); }

void apply_blend_basis(int semi, bool accurate) {
    if (semi < 0) {
        g_gl.Disable(GL_BLEND);
        return;
    }
    g_gl.Enable(GL_BLEND);
    switch (semi) {
        case 0: {
            const float a = accurate ? 128.0f / 255.0f : 0.5f;
            g_gl.BlendColor(a, a, a, a);
            g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            g_gl.BlendFuncSeparate(GL_CONSTANT_ALPHA, GL_CONSTANT_ALPHA, GL_ONE, GL_ZERO);
            break;
        }
        case 1:
            g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            g_gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ZERO);
            break;
        case 2:
            g_gl.BlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
            g_gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ZERO);
            break;
        case 3: {
            const float a = accurate ? 64.0f / 255.0f : 0.25f;
            g_gl.BlendColor(a, a, a, a);
            g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            g_gl.BlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE, GL_ONE, GL_ZERO);
            break;
        }
        default:
            g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            g_gl.BlendFuncSeparate(GL_ONE, GL_SRC1_ALPHA, GL_ONE, GL_ZERO);
            break;
    }
}

// Stencil bit 0 mirrors the mask bit: with checking, masked pixels are kept
// and a written pixel takes the set-mask bit.
void apply_mask_stencil(int set_mask, bool check) {
    g_gl.Enable(GL_STENCIL_TEST);
    g_gl.StencilMask(1);
    if (!check) {
        g_gl.StencilFunc(GL_ALWAYS, set_mask ? 1 : 0, 1);
        g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        g_gl.StencilFunc(GL_EQUAL, 0, 1);
        g_gl.StencilOp(GL_KEEP, GL_KEEP, set_mask ? GL_INVERT : GL_KEEP);
    }
}

bool blend_needs_level(int semi) {
    // A subtraction of two levels of the k*8/255 basis is a level itself.
    return semi >= 0 && !(semi == 2 && s_accurate_blend != 0);
}

GlLevelSave blend_level_begin(int level_uniform) {
    const GlLevelSave saved{g_gl.IsEnabled(GL_DEPTH_TEST) != GL_FALSE, g_gl.IsEnabled(GL_STENCIL_TEST) != GL_FALSE};
    g_gl.Disable(GL_DEPTH_TEST);
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Disable(GL_BLEND);
    g_gl.Enable(GL_COLOR_LOGIC_OP);
    g_gl.LogicOp(GL_AND);
    g_gl.Uniform1i(level_uniform, 1);
    return saved;
}

void blend_level_end(int level_uniform, GlLevelSave saved) {
    g_gl.Uniform1i(level_uniform, 0);
    g_gl.Disable(GL_COLOR_LOGIC_OP);
    g_gl.Enable(GL_BLEND);
    if (saved.depth) g_gl.Enable(GL_DEPTH_TEST);
    if (saved.stencil) g_gl.Enable(GL_STENCIL_TEST);
}

GlLevelSave blend_basis_begin(int level_uniform) {
    const GlLevelSave saved{g_gl.IsEnabled(GL_DEPTH_TEST) != GL_FALSE, g_gl.IsEnabled(GL_STENCIL_TEST) != GL_FALSE};
    g_gl.Disable(GL_DEPTH_TEST);
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Enable(GL_BLEND);
    g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    g_gl.BlendFuncSeparate(GL_DST_COLOR, GL_ONE, GL_ZERO, GL_ONE);
    g_gl.Uniform1i(level_uniform, 2);
    return saved;
}

void blend_basis_end(int level_uniform, GlLevelSave saved) {
    g_gl.Uniform1i(level_uniform, 0);
    g_gl.Disable(GL_BLEND);
    if (saved.depth) g_gl.Enable(GL_DEPTH_TEST);
    if (saved.stencil) g_gl.Enable(GL_STENCIL_TEST);
}

void reset_gl_state() {
    g_gl.Disable(GL_BLEND);
    g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    g_gl.Disable(GL_STENCIL_TEST);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
}

namespace {

// Draws n flat vertices, or with listed lines through the line walk.
void draw_flat_vertices(GLenum prim, int n, int lines) {
    if (lines > 0)
        flat_batch_draw_hr_lines(n, lines);
    else
        g_gl.DrawArrays(prim, 0, n);
}

// The same, a blended batch followed by its level pass.
void draw_flat(GLenum prim, int n, int lines, int semi) {
    draw_flat_vertices(prim, n, lines);
    if (!blend_needs_level(semi)) return;
    const GlLevelSave saved = blend_level_begin(s_geo_u.level);
    draw_flat_vertices(prim, n, lines);
    blend_level_end(s_geo_u.level, saved);
}

// Bloom-source marking of a flat batch: stencil bit 1 cleared under opaque
// 2D batches, set under 3D or additive ones (the program keeps which).
void bloom_mark_flat(GLenum prim, int n, int lines, int semi, int b3d, int set_mask) {
    const bool opaque = semi < 0;
    const bool clear_pass = opaque && b3d != 1;
    const bool mark_pass = !(opaque && b3d == 0);
    if (!clear_pass && !mark_pass) return;
    g_gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    g_gl.Disable(GL_BLEND);
    g_gl.Enable(GL_STENCIL_TEST);
    g_gl.StencilMask(2);
    g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    g_gl.Uniform1i(s_geo_u.badd, (semi == 1 || semi == 3) ? 1 : 0);
    if (clear_pass) {
        g_gl.StencilFunc(GL_ALWAYS, 0, 2);
        g_gl.Uniform1i(s_geo_u.bcls, 2);
        draw_flat(prim, n, lines, -1);
    }
    if (mark_pass) {
        g_gl.StencilFunc(GL_ALWAYS, 2, 2);
        g_gl.Uniform1i(s_geo_u.bcls, 1);
        draw_flat(prim, n, lines, -1);
    }
    // Back to the drawing state.
    g_gl.Uniform1i(s_geo_u.bcls, 0);
    g_gl.Uniform1i(s_geo_u.badd, 0);
    g_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    apply_blend(semi);
    apply_mask_stencil(set_mask, s_mask_check);
}

// Runs of a batch that one draw may take. A blended batch is drawn in
// passes (the blend, then its level pass; textured: the texels without their
// mask bit, then those with it), so a run holds only triangles no pixel of
// which another triangle of the run covers: each pixel then sees the same
// operations as when the triangles are drawn one by one.
struct CoverBox {
    int x0, y0, x1, y1;  // native pixels, half-open
};
constexpr int k_run_max = 512;
CoverBox s_run_box[k_run_max];
const float* s_run_tri[k_run_max];

// Every pixel a triangle can write lies in this box (a degenerate one is a
// line, whose pixels reach one past its end points); margin widens it for
// targets that map columns other than one to one.
CoverBox cover_box(const float* v, int stride, int margin) {
    float lx = v[0], hx = v[0], ly = v[1], hy = v[1];
    for (int i = 1; i < 3; ++i) {
        const float* p = v + (size_t)i * (size_t)stride;
        lx = std::min(lx, p[0]), hx = std::max(hx, p[0]);
        ly = std::min(ly, p[1]), hy = std::max(hy, p[1]);
    }
    const float* b = v + stride;
    const float* c = v + 2 * (size_t)stride;
    if (b[0] == c[0] && b[1] == c[1]) margin += 1;
    return CoverBox{(int)std::floor(lx) - margin, (int)std::floor(ly) - margin, (int)std::ceil(hx) + margin,
                    (int)std::ceil(hy) + margin};
}

// Whether two triangles (a line being a degenerate one) lie apart by more
// than any pixel of either can reach past its shape: every pixel a triangle
// writes has its sample within one pixel (in x and in y) of the triangle,
// and a line's pixels lie within two pixels of the segment. So with d that
// reach, the triangles share no pixel when an axis (an edge normal of either,
// or x or y) separates them by more than d in the max-norm, i.e. by more than
// d*(|nx|+|ny|) along the normal n.
bool triangles_apart(const float* a, const float* b, int stride) {
    double ax[3], ay[3], bx[3], by[3];
    for (int i = 0; i < 3; ++i) {
        ax[i] = a[(size_t)i * (size_t)stride], ay[i] = a[(size_t)i * (size_t)stride + 1];
        bx[i] = b[(size_t)i * (size_t)stride], by[i] = b[(size_t)i * (size_t)stride + 1];
    }
    auto degenerate = [](const double* x, const double* y) {
        return (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]) == 0.0;
    };
    const double reach = 1.0 + (degenerate(ax, ay) ? 1.0 : 0.0) + (degenerate(bx, by) ? 1.0 : 0.0);
    auto separates = [&](double nx, double ny) {
        double alo = 1e300, ahi = -1e300, blo = 1e300, bhi = -1e300;
        for (int i = 0; i < 3; ++i) {
            const double pa = nx * ax[i] + ny * ay[i], pb = nx * bx[i] + ny * by[i];
            alo = std::min(alo, pa), ahi = std::max(ahi, pa);
            blo = std::min(blo, pb), bhi = std::max(bhi, pb);
        }
        const double gap = reach * (std::fabs(nx) + std::fabs(ny));
        return blo - ahi > gap || alo - bhi > gap;
    };
    if (separates(1.0, 0.0) || separates(0.0, 1.0)) return true;
    for (int t = 0; t < 2; ++t) {
        const double* x = t ? bx : ax;
        const double* y = t ? by : ay;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const double ex = x[j] - x[i], ey = y[j] - y[i];
            if ((ex != 0.0 || ey != 0.0) && separates(-ey, ex)) return true;
        }
    }
    return false;
}

bool boxes_meet(const CoverBox& a, const CoverBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Whether two triangles share an edge (both end points equal) and lie on
// opposite sides of it: drawn by the same rule, no pixel is then covered by
// both (the edge's pixels go to one side).
bool share_edge_apart(const float* a, const float* b, int stride, bool same_rule) {
    if (!same_rule) return false;
    auto at = [stride](const float* v, int i) { return v + (size_t)i * (size_t)stride; };
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            const float *ai = at(a, i), *aj = at(a, j);
            int bi = -1, bj = -1;
            for (int k = 0; k < 3; ++k) {
                const float* bk = at(b, k);
                if (bk[0] == ai[0] && bk[1] == ai[1]) bi = k;
                if (bk[0] == aj[0] && bk[1] == aj[1]) bj = k;
            }
            if (bi < 0 || bj < 0 || bi == bj) continue;
            const float* ao = at(a, 3 - i - j);
            const float* bo = at(b, 3 - bi - bj);
            const double ex = (double)aj[0] - ai[0], ey = (double)aj[1] - ai[1];
            const double sa = ex * ((double)ao[1] - ai[1]) - ey * ((double)ao[0] - ai[0]);
            const double sb = ex * ((double)bo[1] - ai[1]) - ey * ((double)bo[0] - ai[0]);
            return (sa < 0 && sb > 0) || (sa > 0 && sb < 0);
        }
    return false;
}

// Whether the console's span rule draws a triangle (same-rule neighbours
// split their shared edge the same way).
bool tex_rule(const float* v) { return ((int)v[26] & 32) != 0; }
bool flat_rule(const float* v) {
    for (int i = 0; i < 3; ++i)
        if (v[i * GEOV] != std::floor(v[i * GEOV]) || v[i * GEOV + 1] != std::floor(v[i * GEOV + 1])) return false;
    return true;
}

// Whether a textured triangle of a batch of the per-vertex blend class
// blends: there only two blending triangles may not share a pixel (an
// opaque one writes a level over whatever lies below, and a level is what a
// blend over it must start from).
bool tex_blends(const float* v) { return ((int)v[18] & 7) != 0; }
bool always(const float*) { return true; }

// Number of vertices from `first` (of n) that one draw may take; only
// triangles `counts` takes may not share a pixel.
int disjoint_run(const float* v, int first, int n, int stride, bool (*rule)(const float*),
                 bool (*counts)(const float*)) {
    const int margin = (g_wide_cur != 0 || s_hiw) ? 1 : 0;
    int boxes = 0;
    const float* prev = nullptr;  // the last triangle that counts
    int at = first;
    while (at + 3 <= n && boxes < k_run_max) {
        const float* tri = v + (size_t)at * (size_t)stride;
        if (!counts(tri)) {
            at += 3;
            continue;
        }
        const CoverBox box = cover_box(tri, stride, margin);
        for (int k = 0; k < boxes; ++k) {
            if (!boxes_meet(box, s_run_box[k])) continue;
            // The previous such triangle may share an edge with this one.
            if (k == boxes - 1 && share_edge_apart(prev, tri, stride, rule(prev) == rule(tri))) continue;
            // On the VRAM surface alone: boxes that meet, triangles apart.
            if (margin == 0 && triangles_apart(s_run_tri[k], tri, stride)) continue;
            return at - first;
        }
        s_run_tri[boxes] = tri;
        s_run_box[boxes++] = box;
        prev = tri;
        at += 3;
    }
    return at > first ? at - first : n - first;
}

float* flat_reserve(int count) {
    float* at = &s_fb[(size_t)s_fb_n * GEOV];
    s_fb_n += count;
    return at;
}

void flush_tex_first() {
    if (s_tb_n == 0) return;
    batch_site_note(0, k_site_tex_before_flat);
    flush_tex_batch_impl();
}

}  // namespace

void dirty_grow(GlDirtyRect& rect, int x1, int y1, int x2, int y2) {
    if (!rect.valid) {
        // A new record: every tile but the rectangle's is clean.
        rect = GlDirtyRect{x1, y1, x2, y2, true};
        std::memset(rect.clean, 0xFF, sizeof rect.clean);
    } else {
        rect.x1 = std::min(rect.x1, x1);
        rect.y1 = std::min(rect.y1, y1);
        rect.x2 = std::max(rect.x2, x2);
        rect.y2 = std::max(rect.y2, y2);
    }
    dirty_tiles_unclean(rect, x1, y1, x2, y2);
}

void batch_reset_tracking() { vram_reset_tracking(); }

void batch_site_note(int table, uint32_t site) {
    if (table < 0 || table > 1) return;
    if ((table == 0 ? s_tb_n : s_fb_n) == 0) return;
    GlBatchSite* slots = s_batch_sites[table];
    for (int probe = 0; probe < GL_BATCH_SITE_SLOTS; ++probe) {
        GlBatchSite& slot = slots[(site + (uint32_t)probe) % GL_BATCH_SITE_SLOTS];
        if (slot.site == site) {
            ++slot.count;
            return;
        }
        if (slot.site == 0) {
            slot.site = site;
            slot.count = 1;
            return;
        }
    }
}

void flat_batch_draw_hr_lines(int n, int line_count) {
    int start = 0;
    int i = 0;
    while (i < line_count) {
        int last = i;
        while (last + 1 < line_count && s_fbl_at[last + 1] == s_fbl_at[last] + 3) ++last;
        const int first_line = s_fbl_at[i];
        if (first_line > start) g_gl.DrawArrays(GL_TRIANGLES, start, first_line - start);
        g_gl.DrawArrays(GL_TRIANGLES, n + 3 * i, 3 * (last - i + 1));
        start = s_fbl_at[last] + 3;
        i = last + 1;
    }
    if (n > start) g_gl.DrawArrays(GL_TRIANGLES, start, n - start);
}

void flat_bloom_mark(int n, int semi, int b3d, int set_mask) {
    bloom_mark_flat(GL_TRIANGLES, n, 0, semi, b3d, set_mask);
}

namespace {
struct FlatRedraw {
    GLenum prim;
    int n, lines, semi, b3d, set_mask;
};
void redraw_flat(void* ctx) {
    const FlatRedraw& r = *static_cast<FlatRedraw*>(ctx);
    draw_flat(r.prim, r.n, r.lines, r.semi);
    if (s_bcls_on && !s_fg_drawing) bloom_mark_flat(r.prim, r.n, r.lines, r.semi, r.b3d, r.set_mask);
}
struct TexRedraw {
    int n;
    GlTexKey key;
    bool plain;
};
void redraw_tex(void* ctx) {
    const TexRedraw& r = *static_cast<TexRedraw*>(ctx);
    tex_draw_passes_ex(r.n, r.key.semi, r.key.mask, s_mask_check ? 1 : 0, 0, r.key.b3d, r.plain);
}
// Whether the drawing area has lines and overlaps a window's columns.
bool area_over_window() {
    if (s_area_y2 < s_area_y1) return false;
    for (int i = 0; i < s_hiw_n; ++i)
        if (s_area_x2 >= s_hiw_t[i].x0 && s_area_x1 < s_hiw_t[i].x1) return true;
    return false;
}

}  // namespace

int queue_batch(uint8_t kind, const float* v, int n, int stride, int gate, int depth, int semi, int set_mask,
                int b3d, const GlTexKey* key, bool line_batch) {
    bool for_wide = false, for_windows = false;
    if (s_hiw && s_hiw_n > 0) {
        for_wide = s_ws_ablate == 0 && wide_redraw_needed(v, n, stride, kind == 1, gate);
        for_windows = for_wide || area_over_window();
    } else if (!s_hiw && !line_batch) {
        for_wide = s_ws_ablate == 0 && wide_queue_on() && wide_redraw_needed(v, n, stride, kind == 1, gate);
    }
    if (!for_wide && !for_windows) return 0;
    s_hq_depth_cur = (uint8_t)depth;
    HqRecord* r = hiw_enqueue(kind, v, n, stride);
    s_hq_depth_cur = 0;
    if (!r) {
        hiw_flush_queue();
        return 0;
    }
    r->semi = semi < 0 ? 0x80 : (uint8_t)semi;
    r->mask_set = set_mask ? 1 : 0;
    r->b3d = (uint8_t)b3d;
    if (key) {
        r->vram_tex = key->bank_tex ? key->bank_tex : s_raw_tex;
        r->palette_tex = (key->bank_tex && !key->bank_live_clut) ? key->bank_tex : s_raw_tex;
        r->hd_tex = key->hd_tex;
    }
    if (!for_wide) return 1;
    hiw_wide_set(r, gate);
    wst_note_draw(r->wide_fbo, v, n, stride, r->wide_xoff, r->xscale, r->xcenter, r->mask_check);
    return 2;
}


namespace {

// Draws n flat vertices at v (the whole batch, or one run of it) with
// their bloom marks, wide redraw and window queueing.
void flush_flat_range(float* v, int n, int lines, bool line_batch, int semi, int set_mask, int depth, int gate,
                      int b3d) {
    hr_begin(1);
    apply_blend(semi);
    apply_mask_stencil(set_mask, s_mask_check);
    // Lines travel as flagged triangles (see the geometry path).
    const GLenum prim = GL_TRIANGLES;
    // Listed lines come after the n vertices and need the line rule.
    if (lines > 0)
        g_gl.UseProgram(s_geo_prog);
    else
        geo_use_batch_program(v, n);
    g_gl.BindVertexArray(s_geo_vao);
    g_gl.BindBuffer(GL_ARRAY_BUFFER, s_geo_vbo);
    int upload = n;
    if (lines > 0) {
        std::memcpy(&v[(size_t)n * GEOV], s_fbl, sizeof(float) * (size_t)lines * 3 * GEOV);
        upload = n + 3 * lines;
    }
    g_gl.BufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(sizeof(float) * (size_t)upload * GEOV), v, GL_STREAM_DRAW);
    depth_apply_ex(depth, 0);
    draw_flat(prim, n, lines, semi);
    // Bloom-source marks only while bloom classes are kept (as the textured path).
    if (s_bcls_on && depth != 2 && !s_fg_drawing) bloom_mark_flat(prim, n, lines, semi, b3d, set_mask);
    depth_restore_ex(depth, 0, n);
    // Line batches are never deferred.
    // Depth-clear quads reach the windows only; wide surfaces keep their depth.
    const int queued = (depth != 2 || (s_hiw && s_hiw_n > 0))
                           ? queue_batch(0, v, n, GEOV, gate, depth, semi, set_mask, b3d, nullptr, line_batch)
                           : 0;
    if (queued != 2 && depth != 2) {
        FlatRedraw r{prim, n, lines, semi, b3d, set_mask};
        wide_redraw(v, n, GEOV, 0, gate, depth, s_mask_check ? 1 : 0, redraw_flat, &r);
    }
    reset_gl_state();
}

// Whether a blended textured batch is drawn whole in one draw with the
// program that reads the pixel below (s_tex_fetch_prog): it reads the level
// under each texel in either colour basis and writes the console's blend in
// the surface's basis; mask checking keeps its passes, and only texels of
// the console's colours (nearest sampling, no replacement image) on the VRAM
// surface alone (no window queue, no wide redraw, which take the batch in
// runs) blend there.
bool tex_fetch_fits(const float* v, int n, const GlTexKey& key) {
    return s_tex_fetch_prog != 0 && key.semi >= 0 && !s_mask_check && !s_hiw &&
           g_wide_cur == 0 && key.hd_tex == 0 && tex_plain_fits(v, n, TEXV) &&
           !wide_redraw_needed(v, n, TEXV, 1, key.gate);
}

// The same for textured vertices.
void flush_tex_range(const float* v, int n, const GlTexKey& key, bool fetch) {
    hr_begin(1);
    g_gl.UseProgram(s_tex_prog);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, key.bank_tex ? key.bank_tex : s_raw_tex);
    g_gl.ActiveTexture(GL_TEXTURE1);
    g_gl.BindTexture(GL_TEXTURE_2D, (key.bank_tex && !key.bank_live_clut) ? key.bank_tex : s_raw_tex);
    g_gl.ActiveTexture(GL_TEXTURE2);
    g_gl.BindTexture(GL_TEXTURE_2D, key.hd_tex ? key.hd_tex : s_up_tex);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.Uniform1i(s_tex_u.maskset, key.mask);
    g_gl.BindVertexArray(s_tex_vao);
    g_gl.BindBuffer(GL_ARRAY_BUFFER, s_tex_vbo);
    g_gl.BufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(sizeof(float) * (size_t)n * TEXV), v, GL_STREAM_DRAW);
    depth_apply_ex(key.depth, 1);
    const bool plain = tex_plain_fits(v, n, TEXV);
    tex_draw_passes_ex(n, key.semi, key.mask, s_mask_check ? 1 : 0, 1, key.b3d, plain, fetch);
    depth_restore_ex(key.depth, 1, n);
    if (queue_batch(1, v, n, TEXV, key.gate, key.depth, key.semi, key.mask, key.b3d, &key, false) != 2) {
        TexRedraw r{n, key, plain};
        wide_redraw(v, n, TEXV, 1, key.gate, key.depth, s_mask_check ? 1 : 0, redraw_tex, &r);
    }
    reset_gl_state();
}

}  // namespace

void flush_flat_batch_impl() {
    if (s_fb_n == 0) return;
    wide_stencil_ready();
    const bool line_batch = s_fb_mode == 1;
    if (line_batch && !(s_hiw && s_hiw_n > 0)) hiw_flush_queue();
    const int n = s_fb_n;
    const int lines = s_fbl_n;
    const int semi = s_fb_semi, set_mask = s_fb_mask, depth = s_fb_depth;
    const int gate = s_fb_gate;
    const int b3d = lines > 0 ? -1 : s_fb_b3d;
    s_fb_n = 0;
    s_fbl_n = 0;
    if (!s_raster_ok) return;
    // A batch whose blend is levelled goes in runs without overlap (listed
    // lines keep their places in the one draw).
    if (!blend_needs_level(semi) || lines > 0) {
        flush_flat_range(s_fb, n, lines, line_batch, semi, set_mask, depth, gate, b3d);
        return;
    }
    for (int first = 0; first < n;) {
        const int count = disjoint_run(s_fb, first, n, GEOV, flat_rule, always);
        flush_flat_range(&s_fb[(size_t)first * GEOV], count, 0, line_batch, semi, set_mask, depth, gate, b3d);
        first += count;
    }
}

void flush_tex_batch_impl() {
    if (s_tb_n == 0) return;
    wide_stencil_ready();
    const int n = s_tb_n;
    const GlTexKey key = s_tb_key;
    s_tb_n = 0;
    ++s_batch_total;
    if (!s_raster_ok) return;
    // Blended batches, and opaque ones under mask checking (whose second
    // pass marks the masked texels), go in runs without overlap.
    if (key.semi < 0 && !s_mask_check) {
        flush_tex_range(s_tb, n, key, false);
        return;
    }
    // Blended in the program, in primitive order: the whole batch is one draw.
    if (tex_fetch_fits(s_tb, n, key)) {
        flush_tex_range(s_tb, n, key, true);
        return;
    }
    for (int first = 0; first < n;) {
        const int count = disjoint_run(s_tb, first, n, TEXV, tex_rule, key.semi == 4 ? tex_blends : always);
        flush_tex_range(&s_tb[(size_t)first * TEXV], count, key, false);
        first += count;
    }
}

void flush_line_batch() {
    if (s_fb_n == 0 || s_fb_mode != 1) return;
    batch_site_note(1, 4753);
    flush_flat_batch_impl();
}

float* flat_batch_append_triangle(int semi, int mask, int gate, int depth, int b3d) {
    flush_tex_first();
    if (!s_bcls_on) b3d = 0;
    if (s_fb_n > 0 && (s_fb_mode != 0 || s_fb_semi != semi || s_fb_mask != mask || s_fb_gate != gate ||
                       s_fb_depth != depth || s_fb_b3d != b3d)) {
        batch_site_note(1, 4703);
        flush_flat_batch_impl();
    }
    if (s_fb_n > GL_BATCH_CAPACITY - 3) {
        batch_site_note(1, 4705);
        flush_flat_batch_impl();
    }
    s_fb_mode = 0;
    s_fb_semi = semi;
    s_fb_mask = mask;
    s_fb_b3d = b3d;
    s_fb_depth = depth;
    s_fb_gate = gate;
    return flat_reserve(3);
}

float* flat_batch_append_line(int semi, int mask) {
    flush_tex_first();
    if (s_fb_n > 0 && (s_fb_mode != 1 || s_fb_semi != semi || s_fb_mask != mask || s_fb_gate != 0 ||
                       s_fb_depth != 0)) {
        batch_site_note(1, 4560);
        flush_flat_batch_impl();
    }
    if (s_fb_n > GL_BATCH_CAPACITY - 3) {
        batch_site_note(1, 4562);
        flush_flat_batch_impl();
    }
    s_fb_mode = 1;
    s_fb_gate = 0;
    s_fb_depth = 0;
    s_fb_semi = semi;
    s_fb_mask = mask;
    return flat_reserve(3);
}

float* flat_batch_append_quad_line(int semi, int mask, const float* line_ends) {
    flush_tex_first();
    if (s_fb_n > 0 && (s_fb_mode != 0 || s_fb_semi != semi || s_fb_mask != mask || s_fb_depth != 0)) {
        batch_site_note(1, 4607);
        flush_flat_batch_impl();
    }
    if (s_fb_n > GL_BATCH_CAPACITY - 3) {
        batch_site_note(1, 4609);
        flush_flat_batch_impl();
    }
    s_fb_mode = 0;
    s_fb_semi = semi;
    s_fb_mask = mask;
    s_fb_depth = 0;
    if (s_hiw && line_ends && s_fbl_n < GL_BATCH_LINE_LIST) {
        std::memcpy(&s_fbl[(size_t)s_fbl_n * 3 * GEOV], line_ends, sizeof(float) * 3 * GEOV);
        s_fbl_at[s_fbl_n++] = s_fb_n;
    }
    return flat_reserve(3);
}

namespace {

// A primitive whose class must be drawn alone shares a batch only with its
// neighbours of the same class on the VRAM texture: the flush draws the
// batch in runs no pixel of which is covered twice, which is the picture of
// drawing each alone. With a texture bank the bank's batching switch keeps
// the say.
bool alone(const GlTexKey& key, uint64_t class_word) {
    return (class_word & GL_BATCH_MUST_FLUSH) != 0 && key.bank_tex != 0;
}

// Whether opaque primitives may share a batch of the per-vertex blend class:
// there their factor is 0 (the colour replaces the surface's), and the level
// pass after the batch leaves a level of the k*8/255 basis as it is (so only
// opaque primitives that write levels join). Not
// with bloom marks (opaque and blended primitives mark differently), nor on
// windows or wide surfaces (whose mask stencils the opaque pass keeps).
bool opaque_joins_blend_class() {
    return s_accurate_blend != 0 && !s_bcls_on && !s_mask_check && !s_hiw && g_wide_cur == 0;
}

}  // namespace

float* tex_batch_append_triangle(const GlTexKey& key, uint64_t class_word) {
    if (s_fb_n > 0) {
        batch_site_note(1, k_site_flat_before_tex);
        flush_flat_batch_impl();
    }
    int cls = (int)(uint32_t)class_word;
    const bool must_flush = alone(key, class_word);
    if (s_tb_n > 0 && opaque_joins_blend_class() && key.bank_tex == 0 && s_tb_key.bank_tex == 0) {
        // Only texels of the console's colours are levels: no filtering and
        // no replacement images among the opaque ones.
        if (cls == -1 && s_tb_key.semi == 4 && (key.filter & 31) == 0 && key.hd_tex == 0)
            cls = 4;
        else if (cls == 4 && s_tb_key.semi == -1 && tex_plain_fits(s_tb, s_tb_n, TEXV))
            s_tb_key.semi = 4;
    }
    if (s_tb_n > 0) {
        int reason = -1;
        const GlTexKey& b = s_tb_key;
        if (key.bank_tex != b.bank_tex || key.bank_live_clut != b.bank_live_clut || key.hd_tex != b.hd_tex ||
            must_flush)
            reason = 0;
        else if (cls != b.semi)
            reason = 1;
        else if (key.mask != b.mask)
            reason = 2;
        else if (s_mask_check && key.filter != b.filter)
            reason = 3;
        else if (key.gate != b.gate)
            reason = 4;
        else if ((s_mask_check || !s_twin_batching) && std::memcmp(key.twin, b.twin, sizeof key.twin) != 0)
            reason = 5;
        else if (key.depth != b.depth || (s_bcls_on && key.b3d != b.b3d))
            reason = 7;
        if (reason >= 0) {
            ++s_batch_reason[reason];
            batch_site_note(0, 4868);
            flush_tex_batch_impl();
        }
    }
    if (s_tb_n > GL_BATCH_CAPACITY - 3) {
        ++s_batch_reason[6];
        batch_site_note(0, 4870);
        flush_tex_batch_impl();
    }
    if (s_tb_n == 0) {
        s_tb_key = key;
        s_tb_key.semi = cls;
    }
    float* at = &s_tb[(size_t)s_tb_n * TEXV];
    s_tb_n += 3;
    return at;
}

void tex_batch_end_triangle(uint64_t class_word) {
    if (!alone(s_tb_key, class_word)) return;
    batch_site_note(0, 4929);
    flush_tex_batch_impl();
}

void fill_segment(int x, int y, int w, int h, float r, float g, float b) {
    if (w <= 0 || h <= 0) return;
    if (s_raster_ok) {
        const int s = s_hr_scale;
        bind_vram_surface();
        g_gl.Enable(GL_SCISSOR_TEST);
        g_gl.Scissor(x * s, y * s, w * s, h * s);
        g_gl.ClearColor(r, g, b, 0.0f);
        g_gl.ClearStencil(0);
        g_gl.StencilMask(0xFF);
        g_gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        g_gl.Disable(GL_SCISSOR_TEST);
    }
    const int x2 = std::min(x + w - 1, 1023);
    const int y2 = std::min(y + h - 1, 511);
    if (x2 < x || y2 < y) return;
    dirty_grow(s_pack_dirty, x, y, x2, y2);
    if (!s_hd_native_authority && !s_cpu_auth_dual && !s_depth24_skip_up) dirty_grow(s_cpu_dirty, x, y, x2, y2);
}

int gl_renderer_set_texture_window_batching(int on) {
    gl_renderer_render_thread_sync("set_texture_window_batching");
    s_twin_batching = on != 0;
    return s_twin_batching ? 1 : 0;
}

int gl_renderer_get_texture_window_batching() { return s_twin_batching ? 1 : 0; }
