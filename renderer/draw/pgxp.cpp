// Depth testing of precise triangles, seams, projected triangles and the
// triangle log (see pgxp.h).
#include "renderer/draw/pgxp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_record.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/wide.h"

// Gives precise triangles a depth test, widens them to hide seams, draws triangles supplied in
// homogeneous coordinates and writes an optional triangle log. The setters synchronise with the
// render thread before they change a switch. For an eligible opaque triangle the caller asks
// depth_triangle_flag first, then depth_before_tri, which may flush the batches and clear the
// depth buffer, and only then appends its vertices. At flush time depth_apply_ex and
// depth_restore_ex bracket the draw. Projected triangles are clipped, split into a fan and sent to
// the textured path through the shared one-shot globals.
bool s_pgxp_depth = false, s_pgxp_cpersp = false;
int s_pgxp_seam = 0;
bool s_pgxp_render_wanted = false;
float s_pgxp_depth_threshold = 4096.0f;

// Reads the opposite way round from its name: 1 means that the depth buffer has been cleared and
// is usable, 0 that the next depth-tested triangle must clear it.
uint8_t s_depth_need_clear = 0;
// Index into s_depth_clear_reason for the next clear.
int s_depth_need_reason = 0;
uint8_t s_depth_used = 0;
float s_depth_last_avg = 0.0f;
uint64_t s_depth_tris = 0, s_depth_clears = 0, s_depth_clear_reason[5] = {}, s_seam_tris = 0;

namespace {

// An environment float read once: the default when unset or empty.
float env_float(const char* name, float fallback) {
    // Text that does not begin with a number reads as 0 and not as the fallback. The callers hold
    // the result in a static, so a later change of the environment has no effect.
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::strtof(v, nullptr);
}

// Smallest depth at which a triangle is tested; one corner nearer than this takes the whole
// triangle out of the depth test.
float depth_near() {
    static const float v = env_float("PSX_PGXP_DEPTH_NEAR", 1024.0f);
    return v;
}

float depth_tol() {
    static const float v = std::clamp(env_float("PSX_PGXP_DEPTH_TOL", 0.02f), 0.0f, 0.5f);
    return v;
}

// Seam width in output pixels, which pgxp_seam_width divides by the scale.
float seam_fine_px() {
    static const float v = std::max(env_float("PSX_PGXP_SEAM_PX", 1.0f), 0.0f);
    return v;
}

// The path buffer holds 399 characters and the terminator; pgxp_tri_log refuses anything longer
// before copying.
struct TriLog {
    bool read = false;
    bool have_path = false;
    char path[400] = {};
    FILE* file = nullptr;
};
TriLog s_log;

}  // namespace

void pgxp_update_render_wanted() {
    // Bloom marking counts too, because gpu_geometry takes its 3D flag from the precise position
    // and depth.
    s_pgxp_render_wanted = s_pgxp_depth || s_pgxp_cpersp || s_pgxp_seam != 0 || s_bcls_on != 0;
}

int gl_renderer_set_pgxp_depth(int on) {
    // The wait comes before the writes, so that commands already recorded are drawn with the old
    // setting.
    gl_renderer_render_thread_sync("set_pgxp_depth");
    s_pgxp_depth = on != 0;
    // Whatever the buffer holds predates the switch, so the next tested triangle has to clear it.
    s_depth_need_clear = 0;
    s_depth_need_reason = 0;
    s_pz_valid = false;
    pgxp_update_render_wanted();
    return s_pgxp_depth ? 1 : 0;
}

int gl_renderer_set_pgxp_color_perspective(int on) {
    gl_renderer_render_thread_sync("set_pgxp_color_perspective");
    s_pgxp_cpersp = on != 0;
    pgxp_update_render_wanted();
    return s_pgxp_render_wanted ? 1 : 0;
}

int gl_renderer_set_pgxp_seam(int level) {
    gl_renderer_render_thread_sync("set_pgxp_seam");
    s_pgxp_seam = std::clamp(level, 0, 2);
    pgxp_update_render_wanted();
    return s_pgxp_render_wanted ? 1 : 0;
}

void gl_renderer_set_pgxp_depth_threshold(float threshold) {
    gl_renderer_render_thread_sync("set_pgxp_depth_threshold");
    s_pgxp_depth_threshold = threshold;
}
int gl_renderer_get_pgxp_depth() { return s_pgxp_depth ? 1 : 0; }
int gl_renderer_get_pgxp_color_perspective() { return s_pgxp_cpersp ? 1 : 0; }
int gl_renderer_get_pgxp_seam() { return s_pgxp_seam; }
bool gl_renderer_pgxp_render_wanted() { return s_pgxp_render_wanted; }

void gl_renderer_pgxp_depth_clear_reasons(uint64_t out[5]) {
    gl_renderer_render_thread_sync("pgxp_depth_clear_reasons");
    if (out) std::memcpy(out, s_depth_clear_reason, sizeof s_depth_clear_reason);
}

void gl_renderer_pgxp_render_stats(uint64_t* out_tris, uint64_t* out_clears, uint64_t* out_seams) {
    gl_renderer_render_thread_sync("pgxp_render_stats");
    if (out_tris) *out_tris = s_depth_tris;
    if (out_clears) *out_clears = s_depth_clears;
    if (out_seams) *out_seams = s_seam_tris;
}

// ---- Depth buffer ----

void depth_note_stale(int reason) {
    // Before the first tested triangle there is nothing to invalidate; the initial 0 in
    // s_depth_need_clear already forces a clear then.
    if (!s_depth_used) return;
    s_depth_need_clear = 0;
    s_depth_need_reason = reason;
}

int depth_triangle_flag(int semi) {
    // Only opaque triangles with both precise positions and depths take part. With the default
    // limit of 1024, depths 900, 2000 and 3000 give 0 because the smallest one decides.
    if (semi != -1 || !s_pgxp_depth || !s_pc_valid || !s_pz_valid) return 0;
    return std::min({s_pz[0], s_pz[1], s_pz[2]}) >= depth_near() ? 1 : 0;
}

void depth_before_tri() {
    const float avg = (s_pz[0] + s_pz[1] + s_pz[2]) * 0.33333334f;
    bool clear = false;
    // A jump to a greater average depth is taken as the start of a new layer. With the default
    // threshold of 4096, going from 1000 to 5200 clears and going from 5200 to 1000 does not. A
    // threshold of zero or less turns this rule off.
    if (s_depth_used && s_pgxp_depth_threshold > 0.0f && avg - s_depth_last_avg >= s_pgxp_depth_threshold) {
        s_depth_need_reason = 3;
        clear = true;
    } else {
        s_depth_last_avg = avg;
        clear = s_depth_need_clear != 1;
    }
    if (clear) {
        // Triangles already queued were meant to be tested against the old depths, so both batches
        // are drawn before the clear is queued.
        s_depth_need_clear = 1;
        s_depth_last_avg = avg;
        batch_site_note(1, 4409);
        flush_flat_batch_impl();
        batch_site_note(0, 4410);
        flush_tex_batch_impl();
        // One quad of far depth over the drawing area and the native-wide
        // margins beside it, through the ordinary flat flush.
        const float x1 = (float)(s_area_x1 - 1024), x2 = (float)(s_area_x2 + 1 + 1024);
        const float y1 = (float)s_area_y1, y2 = (float)(s_area_y2 + 1);
        const float corners[6][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y1}, {x2, y2}, {x1, y2}};
        const int mask = s_mask_set ? 1 : 0;
        for (int t = 0; t < 2; ++t) {
            // Depth mode 2 makes the flush write depth without colour. The code of -1 lies below
            // any packed vertex code, none of which is negative, and so sets these vertices apart.
            float* at = flat_batch_append_triangle(-1, mask, 0, 2, 0);
            for (int i = 0; i < 3; ++i) {
                float* p = at + i * GEOV;
                p[0] = corners[t * 3 + i][0];
                p[1] = corners[t * 3 + i][1];
                p[2] = p[3] = p[4] = 0.0f;
                p[5] = -1.0f;
            }
        }
        batch_site_note(1, 4421);
        // Flushed at once so that the clear stands alone and the caller's triangle, with depth
        // mode 1, starts a new batch after it.
        flush_flat_batch_impl();
        ++s_depth_clears;
        ++s_depth_clear_reason[std::clamp(s_depth_need_reason, 0, 4)];
        if (FILE* f = pgxp_tri_log()) std::fputs("C\n", f);
    }
    s_depth_used = 1;
    ++s_depth_tris;
}

void depth_apply_ex(int mode, int textured) {
    // Mode 1 tests with a tolerance but writes no depth, because the biased value must not enter
    // the buffer; depth_restore_ex writes the exact one. Mode 2 overwrites depth whatever was
    // there and leaves colour and stencil alone. Mode 0 changes nothing.
    if (mode == 1) {
        g_gl.Enable(GL_DEPTH_TEST);
        g_gl.DepthMask(GL_FALSE);
        g_gl.DepthFunc(GL_LEQUAL);
        g_gl.Uniform1f(textured ? s_tex_u.zbias : s_geo_u.zbias, depth_tol());
    } else if (mode == 2) {
        g_gl.Enable(GL_DEPTH_TEST);
        g_gl.DepthMask(GL_TRUE);
        g_gl.DepthFunc(GL_ALWAYS);
        g_gl.Disable(GL_STENCIL_TEST);
        g_gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    }
}

void depth_restore_ex(int mode, int textured, int n) {
    // Draws the same n vertices again, so the program and buffer of the colour draw must still be
    // bound. The comparison is still less-or-equal, now without bias, so a pixel that passed only
    // through the tolerance does not push the stored depth back.
    if (mode == 1) {
        g_gl.Uniform1f(textured ? s_tex_u.zbias : s_geo_u.zbias, 0.0f);
        // The caller may have further passes to draw, so the stencil and blend switches are
        // remembered and put back around the depth-only pass.
        const bool stencil = g_gl.IsEnabled(GL_STENCIL_TEST) != GL_FALSE;
        const bool blend = g_gl.IsEnabled(GL_BLEND) != GL_FALSE;
        g_gl.Disable(GL_STENCIL_TEST);
        g_gl.Disable(GL_BLEND);
        g_gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        g_gl.DepthMask(GL_TRUE);
        if (textured) g_gl.Uniform1i(s_tex_u.semipass, 0);
        // The exact depth-only pass: transparent texels are discarded by the
        // program and leave no depth.
        g_gl.DrawArrays(GL_TRIANGLES, 0, n);
        g_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (stencil) g_gl.Enable(GL_STENCIL_TEST);
        if (blend) g_gl.Enable(GL_BLEND);
    }
    if (mode == 1 || mode == 2) {
        g_gl.DepthMask(GL_TRUE);
        g_gl.Disable(GL_DEPTH_TEST);
        if (mode == 2) g_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
}

// ---- Seams ----

float pgxp_seam_width() {
    // The width is in native pixels. At scale 4 level 1 gives 1 / 4 = 0.25, one output pixel by
    // default, while level 2 gives half a native pixel at any scale. At scale 1 nothing is
    // widened.
    if (s_out_scale < 2) return 0.0f;
    if (s_pgxp_seam == 1) return seam_fine_px() / (float)s_out_scale;
    if (s_pgxp_seam == 2) return 0.5f;
    return 0.0f;
}

int seam_expand(float xs[3], float ys[3], float width, float weights[9]) {
    // Moves each edge outward by width and returns 1; on 0 the positions are untouched and the
    // weights unset. Written this way the test also rejects a NaN width.
    if (!(width > 0.0f)) return 0;
    const double x0 = xs[0], y0 = ys[0], x1 = xs[1], y1 = ys[1], x2 = xs[2], y2 = ys[2];
    const double area2 = (y2 - y0) * (x1 - x0) - (x2 - x0) * (y1 - y0);
    if (std::fabs(area2) < 0.0001) return 0;
    // The sign of the area makes the normals point outward for either winding. For (0,0), (4,0),
    // (0,4) the doubled area is 16 and the first edge gets the normal (0,-1).
    const double s = area2 > 0 ? 1.0 : -1.0;
    double nx[3], ny[3];
    for (int e = 0; e < 3; ++e) {
        const int a = e, b = (e + 1) % 3;
        const double dx = (double)xs[b] - xs[a], dy = (double)ys[b] - ys[a];
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len < 0.00001) return 0;
        nx[e] = s * dy / len;
        ny[e] = s * -dx / len;
    }
    double px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        // Vertex i joins edge i-1 (ending at it) and edge i (starting at it).
        const int ea = (i + 2) % 3, eb = i;
        const double sx = nx[ea] + nx[eb], sy = ny[ea] + ny[eb];
        const double dot = nx[ea] * nx[eb] + ny[ea] * ny[eb];
        double mx, my;
        // Dividing the summed normals by 1 + dot gives the point where the two shifted edges meet.
        // In the triangle above, the right angle at (0,0) moves to (-0.5,-0.5) for width 0.5.
        // Sharp corners would shoot far out, so below 0.25 the shift is held to twice the width.
        if (1.0 + dot >= 0.25) {
            mx = sx / (1.0 + dot);
            my = sy / (1.0 + dot);
        } else {
            const double l = std::sqrt(sx * sx + sy * sy);
            if (l <= 0.000001) {
                mx = sx;
                my = sy;
            } else {
                mx = 2.0 * sx / l;
                my = 2.0 * sy / l;
            }
        }
        px[i] = xs[i] + width * mx;
        py[i] = ys[i] + width * my;
    }
    // Barycentric weights of the input vertices at each new vertex.
    for (int i = 0; i < 3; ++i) {
        // The new vertices lie outside the old triangle, so some weights leave the range 0 to 1.
        // For the corner moved to (-0.5,-0.5) they are 1.25, -0.125 and -0.125; they still sum to
        // 1.
        const double w0 = ((y2 - py[i]) * (x1 - px[i]) - (x2 - px[i]) * (y1 - py[i])) / area2;
        const double w1 = ((y0 - py[i]) * (x2 - px[i]) - (x0 - px[i]) * (y2 - py[i])) / area2;
        weights[3 * i + 0] = (float)w0;
        weights[3 * i + 1] = (float)w1;
        weights[3 * i + 2] = (float)(1.0 - w0 - w1);
    }
    for (int i = 0; i < 3; ++i) {
        xs[i] = (float)px[i];
        ys[i] = (float)py[i];
    }
    ++s_seam_tris;
    return 1;
}

void seam_attr(const float weights[9], float* attributes, int stride, int count, const float* persp) {
    // The attributes are rewritten in place, so the originals are copied first; the copy holds
    // eight per vertex, hence the cap on count.
    float in[3][8];
    count = std::min(count, 8);
    for (int j = 0; j < 3; ++j)
        for (int c = 0; c < count; ++c) in[j][c] = attributes[j * stride + c];
    for (int i = 0; i < 3; ++i) {
        const float* w = &weights[3 * i];
        double d = 0.0;
        if (persp) d = w[0] * persp[0] + w[1] * persp[1] + w[2] * persp[2];
        for (int c = 0; c < count; ++c) {
            double v;
            // With inverse depths the weighting is perspective-correct. If the extrapolated sum is
            // not clearly positive, as when every depth is missing, plain linear weights take over
            // to avoid the division.
            if (persp && d > 1e-12)
                v = (w[0] * persp[0] * in[0][c] + w[1] * persp[1] * in[1][c] + w[2] * persp[2] * in[2][c]) / d;
            else
                v = w[0] * in[0][c] + w[1] * in[1][c] + w[2] * in[2][c];
            attributes[i * stride + c] = (float)v;
        }
    }
}

void seam_depths(const float weights[9], float sz[3]) {
    const float in[3] = {sz[0], sz[1], sz[2]};
    for (int i = 0; i < 3; ++i) {
        double sum = 0.0;
        // Inverse depth, not depth, is linear across the screen. Depths 1000, 2000, 2000 with
        // weights 1.25, -0.125, -0.125 sum to 0.001125, so the new corner lies at about 889.
        for (int j = 0; j < 3; ++j) sum += in[j] > 0.0f ? weights[3 * i + j] / in[j] : 0.0;
        const float v = sum > 1e-9 ? (float)(1.0 / sum) : in[i];
        // The upper limit keeps the depth inside its field of the vertex code.
        sz[i] = std::clamp(v, 1.0f, 65535.0f);
    }
}

// ---- Projected triangles ----

bool gl_renderer_projective_supported() {
    return s_raster_ok && g_wide_cur != 0 && !s_hd_native_authority && !s_cpu_auth_dual && !s_depth24_skip_up;
}

namespace {

struct HVert {
    double v[8];  // clip x, clip y, w, u, v, r, g, b
};

// Keeps the part of the polygon where a*x + b*y + c*w + d >= 0.
int clip_plane(const HVert* in, int n, HVert* out, double a, double b, double c, double d) {
    // Walks the edges and emits kept vertices plus one new vertex per crossing, so in and out must
    // be different arrays. A convex polygon gains at most one vertex per plane: 3 + 5 planes fit
    // the limit of 8. An empty polygon stays empty.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const HVert& p = in[i];
        const HVert& q = in[(i + 1) % n];
        const double dp = a * p.v[0] + b * p.v[1] + c * p.v[2] + d;
        const double dq = a * q.v[0] + b * q.v[1] + c * q.v[2] + d;
        if (dp >= 0 && m < 8) out[m++] = p;
        if ((dp >= 0) != (dq >= 0) && m < 8) {
            // The signs differ here, so the denominator cannot be zero. With dp 3 and dq -1 the
            // crossing lies at 0.75 of the way.
            const double t = dp / (dp - dq);
            HVert r;
            for (int k = 0; k < 8; ++k) r.v[k] = p.v[k] + (q.v[k] - p.v[k]) * t;
            out[m++] = r;
        }
    }
    return m;
}

}  // namespace

void gl_renderer_draw_projected_triangle(const double vertices[3][8], int tpage, int clut_x, int clut_y, int raw,
                                         int semi, int perspective) {
    if (!vertices) return;
    if (rth_record_mode()) {
        uint32_t rec[54];
        // The 24 doubles fill words 0 to 47 of the record and the six integers words 48 to 53.
        std::memcpy(rec, vertices, 192);
        const uint32_t tail[6] = {(uint16_t)tpage, (uint16_t)clut_x, (uint16_t)clut_y, (uint32_t)raw, (uint32_t)semi,
                                  (uint32_t)perspective};
        std::memcpy(&rec[48], tail, sizeof tail);
        void* at = rth_cmd_begin(RTH_PROJECTED, rth_draw_tag(), sizeof rec);
        if (at) {
            std::memcpy(at, rec, sizeof rec);
            rt_cmd_commit();
            return;
        }
        // The ring gave no room for the command, so after synchronising the triangle is drawn
        // directly on this thread.
        gl_renderer_render_thread_sync("projected_oversize");
    }
    const int xoff = s_view_shift + g_wide_off - g_wide_cur_base;
    // The horizontal limits cover the drawing area and the whole native-wide target together, so
    // that geometry in the margins survives the clipping.
    const double xmin = std::min(s_area_x1, -xoff), xmax = std::max(s_area_x2 + 1, g_wide_w - xoff);
    const double ymin = s_area_y1, ymax = s_area_y2;
    HVert a[8], b[8];
    int n = 3;
    for (int i = 0; i < 3; ++i) std::memcpy(a[i].v, vertices[i], sizeof a[i].v);
    // w >= 1; x >= (xmin-1)w; x <= (xmax+1)w; y >= (ymin-1)w; y <= (ymax+1)w.
    n = clip_plane(a, n, b, 0, 0, 1, -1);
    n = clip_plane(b, n, a, 1, 0, -(xmin - 1), 0);
    n = clip_plane(a, n, b, -1, 0, xmax + 1, 0);
    n = clip_plane(b, n, a, 0, 1, -(ymin - 1), 0);
    n = clip_plane(a, n, b, 0, -1, ymax + 1, 0);
    if (n >= 3) {
        int limits[4];
        // Sampling limits come from the original triangle, not from the clipped pieces, so every
        // piece of the fan shares the same texture bounds.
        limits[0] = limits[2] = (int)vertices[0][3];
        limits[1] = limits[3] = (int)vertices[0][4];
        for (int i = 1; i < 3; ++i) {
            limits[0] = std::min(limits[0], (int)vertices[i][3]);
            limits[2] = std::max(limits[2], (int)vertices[i][3]);
            limits[1] = std::min(limits[1], (int)vertices[i][4]);
            limits[3] = std::max(limits[3], (int)vertices[i][4]);
        }
        // A clipped polygon of 5 vertices becomes the triangles 0-1-2, 0-2-3 and 0-3-4.
        for (int i = 1; i + 1 < n; ++i) {
            const HVert* tri[3] = {&b[0], &b[i], &b[i + 1]};
            int xs[3], ys[3], us[3], vs[3];
            float colours[9];
            for (int k = 0; k < 3; ++k) {
                const double* v = tri[k]->v;
                const double x = v[0] / v[2], y = v[1] / v[2];
                // The precise globals are filled again and revalidated for each piece, as the
                // textured path treats them as one-shot data.
                s_pc_x[k] = (float)x;
                s_pc_y[k] = (float)y;
                s_pq[k] = (float)(1.0 / v[2]);
                s_projected_u[k] = (float)v[3];
                s_projected_v[k] = (float)v[4];
                xs[k] = (int)std::floor(x);
                ys[k] = (int)std::floor(y);
                us[k] = (int)v[3];
                vs[k] = (int)v[4];
                colours[3 * k] = (float)v[5];
                colours[3 * k + 1] = (float)v[6];
                colours[3 * k + 2] = (float)v[7];
            }
            s_pc_valid = true;
            s_pq_valid = perspective != 0;
            s_projected_uv_valid = true;
            gpu_textured_triangle(xs, ys, us, vs, colours, tpage & 0xffff, clut_x & 0xffff, clut_y & 0xffff, raw,
                                  semi, limits);
            s_pz_valid = false;
        }
    }
    s_pc_valid = false;
    s_pz_valid = false;
    s_pq_valid = false;
    s_projected_uv_valid = false;
}

// ---- Triangle log ----

FILE* pgxp_tri_log() {
    // The environment is read once, but the file named like the log with .on appended is looked up
    // on each call. Creating or deleting it thus starts or stops logging while the program runs;
    // stopping closes the log and starting again appends.
    if (!s_log.read) {
        s_log.read = true;
        const char* p = std::getenv("PSX_PGXP_TRI_LOG");
        if (p && *p) {
            if (std::strlen(p) > 399) {
                std::fprintf(stderr, "PSX_PGXP_TRI_LOG: path longer than 399 characters, no triangle log\n");
            } else {
                std::strcpy(s_log.path, p);
                s_log.have_path = true;
            }
        }
    }
    if (!s_log.have_path) return nullptr;
    char on[sizeof s_log.path + 4];
    std::snprintf(on, sizeof on, "%s.on", s_log.path);
    FILE* sw = std::fopen(on, "r");
    if (!sw) {
        if (s_log.file) {
            std::fclose(s_log.file);
            s_log.file = nullptr;
        }
        return nullptr;
    }
    std::fclose(sw);
    if (!s_log.file) s_log.file = std::fopen(s_log.path, "a");
    return s_log.file;
}

void pgxp_tri_log_tri(char kind, int depth, int semi, const float* vertices, int stride) {
    FILE* f = pgxp_tri_log();
    if (!f || !vertices) return;
    // A record holds kind, depth mode, semi and the depth-valid flag, then x, y and depth per
    // corner, then the drawing area. Positions come from the vertices passed in, so seam widening
    // shows, whereas the depths are the original ones.
    std::fprintf(f, "%c %d %d %d", kind, depth, semi, s_pz_valid ? 1 : 0);
    for (int i = 0; i < 3; ++i)
        std::fprintf(f, " %.3f %.3f %.1f", vertices[i * stride], vertices[i * stride + 1],
                     s_pz_valid ? s_pz[i] : 0.0f);
    std::fprintf(f, " area %d %d %d %d\n", s_area_x1, s_area_y1, s_area_x2, s_area_y2);
}
