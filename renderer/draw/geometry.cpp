// The drawing operations of the GL backend table: untextured primitives
// through the shared geometry path (flat batch, quad lines, immediate lines
// and full-width backdrop fills), the dirty bookkeeping of every primitive
// and the backdrop class of the native-wide stretch.
#include "renderer/draw/geometry.h"

#include <algorithm>
#include <cmath>

#include "gpu/sw_raster.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/neighbours.h"
#include "renderer/draw/pgxp.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_record.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"

// Turns the console's untextured triangles, rectangles and lines into vertices of six floats and
// hands them to the flat batch or, for the lines the batch rules exclude, draws them at once. An
// entry point first lets the software rasterizer draw where its copy is needed, then passes
// coordinates and 15-bit colours to gpu_geometry. There the pending textured batch and CPU uploads
// go out, the dirty rectangles grow and the batch key is chosen. Precise coordinates and depths
// arrive through shared one-shot globals, which the triangle entry points drop after drawing. A
// fill spanning the canonical window is drawn a second time across the whole native-wide target.
uint8_t s_prim_shaded = 0, s_prim_rect = 0;
int s_wide_suppress = 0;
bool s_projected_uv_valid = false;
float s_projected_u[3], s_projected_v[3];

namespace {


// The software copy is drawn when GL cannot raster, when a 24-bit display skips uploads, or when
// the CPU side holds authority. In that last case a running pass or a generated frame suppresses
// it.
bool software_draw_due() {
    return !s_raster_ok || s_depth24_skip_up ||
           ((s_hd_native_authority || s_cpu_auth_dual) && !s_pass_active && !s_fg_drawing);
}

template <typename F>
void software_draw(F&& call) {
    // The authority setting is raised only around this one call and put back afterwards, so nested
    // or later software drawing sees the value it had before.
    const int saved = sw_faithful_authority();
    if (s_hd_native_authority) sw_set_faithful_authority(1);
    call();
    sw_set_faithful_authority(saved);
}

// -1 stands for opaque, the same convention as the semi field of the batch key; 0 to 3 are the
// blend modes.
int semi_value() { return s_semi_en ? s_semi_mode : -1; }

// The precise data belongs to a single triangle. Left valid, it would replace the integer corners
// of the next triangle in gpu_geometry and widen its dirty rectangle.
void clear_one_shot() {
    s_pc_valid = false;
    s_pz_valid = false;
    s_pq_valid = false;
    s_projected_uv_valid = false;
}

// The shaded flag is raised only around the gpu_geometry call of a shaded primitive, so flat ones
// take no dithering even while the dither bit is set.
bool dither_eligible() { return s_prim_shaded && s_dither_bit && s_dither_mode != 0; }

// Layout: x, y, red, green, blue, code. Red sits in the low five bits and each channel is stored
// as k*8/255, so level 31 becomes 248/255 and not 1.0. That is the basis on which the level pass
// keeps the top five bits.
void write_geo_vertex(float* p, float x, float y, uint16_t c, float code) {
    p[0] = x;
    p[1] = y;
    p[2] = (float)((c & 31) * 8) / 255.0f;
    p[3] = (float)(((c >> 5) & 31) * 8) / 255.0f;
    p[4] = (float)(((c >> 10) & 31) * 8) / 255.0f;
    p[5] = code;
}

// A line travels as a triangle whose last two vertices repeat its end point,
// flagged in the code; the geometry program draws the console's line from
// it on the VRAM surface, or the one-pixel-wide quad between the pixel
// centres elsewhere.
constexpr float k_line_code = 524288.0f;

void line_triangle(const float* ends, float* out) {
    // Both end points are copied, then the second once more, so the triangle has no area of its
    // own. All three vertices carry the flag, which lets geo_use_batch_program look at only the
    // first of each triple.
    std::copy(ends, ends + 2 * GEOV, out);
    std::copy(ends + GEOV, ends + 2 * GEOV, out + 2 * GEOV);
    for (int i = 0; i < 3; ++i) out[i * GEOV + 5] += k_line_code;
}

// Draws count flat vertices; a blended draw is then levelled.
void draw_geo_levelled(GLenum mode, int count, int semi) {
    g_gl.DrawArrays(mode, 0, count);
    // An opaque draw has no blend of two stored values to correct. With averaging, stored values
    // 80 and 88 give 84, and the second draw of the same vertices masks that to 80, a level again.
    if (semi < 0) return;
    const GlLevelSave saved = blend_level_begin(s_geo_u.level);
    g_gl.DrawArrays(mode, 0, count);
    blend_level_end(s_geo_u.level, saved);
}

// What the redraw callback needs besides the vertices, which it takes from the buffer that
// immediate_draw has already filled and left bound.
struct ImmediateRedraw {
    int count, semi;
};
void redraw_immediate(void* ctx) {
    const ImmediateRedraw& r = *static_cast<ImmediateRedraw*>(ctx);
    draw_geo_levelled(GL_TRIANGLES, r.count, r.semi);
    if (s_bcls_on && !s_fg_drawing) {
        // Marks touch stencil bit 2 alone, with colour writes and blending off. An opaque
        // primitive first stores 0 in the bit with class 2, then 2 with class 1, so it also takes
        // away marks of what it covers; a blended one only adds marks.
        g_gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        g_gl.Disable(GL_BLEND);
        g_gl.StencilMask(2);
        g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        g_gl.Uniform1i(s_geo_u.badd, (r.semi == 1 || r.semi == 3) ? 1 : 0);
        if (r.semi < 0) {
            g_gl.StencilFunc(GL_ALWAYS, 0, 2);
            g_gl.Uniform1i(s_geo_u.bcls, 2);
            g_gl.DrawArrays(GL_TRIANGLES, 0, r.count);
        }
        g_gl.StencilFunc(GL_ALWAYS, 2, 2);
        g_gl.Uniform1i(s_geo_u.bcls, 1);
        g_gl.DrawArrays(GL_TRIANGLES, 0, r.count);
        bcls_end_geo(r.semi, s_mask_set ? 1 : 0, s_mask_check ? 1 : 0);
    }
}

void immediate_draw(const float* drawn, int count, int semi, int gate) {
    // Flat triangles still waiting in the batch were issued earlier, so they must reach the
    // surface before this primitive or the drawing order would change.
    if (s_fb_n > 0) {
        batch_site_note(1, 4626);
        flush_flat_batch_impl();
    }
    wide_stencil_ready();
    const GLenum mode = GL_TRIANGLES;
    hr_begin(1);
    apply_blend(semi);
    apply_mask_stencil(s_mask_set ? 1 : 0, s_mask_check);
    g_gl.UseProgram(s_geo_prog);
    g_gl.BindVertexArray(s_geo_vao);
    g_gl.BindBuffer(GL_ARRAY_BUFFER, s_geo_vbo);
    g_gl.BufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(sizeof(float) * (size_t)count * GEOV), drawn, GL_STREAM_DRAW);
    draw_geo_levelled(mode, count, semi);
    if (s_bcls_on && !s_fg_drawing) {
        g_gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        g_gl.Disable(GL_BLEND);
        g_gl.StencilMask(2);
        g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        g_gl.Uniform1i(s_geo_u.badd, (semi == 1 || semi == 3) ? 1 : 0);
        if (semi < 0) {
            g_gl.StencilFunc(GL_ALWAYS, 0, 2);
            g_gl.Uniform1i(s_geo_u.bcls, 2);
            g_gl.DrawArrays(mode, 0, count);
        }
        g_gl.StencilFunc(GL_ALWAYS, 2, 2);
        g_gl.Uniform1i(s_geo_u.bcls, 1);
        g_gl.DrawArrays(mode, 0, count);
        bcls_end_geo(semi, s_mask_set ? 1 : 0, s_mask_check ? 1 : 0);
    }
    // A result of 2 means the queue has taken over the wide redraw. With 0 or 1 it has to happen
    // here, while the vertices are still in the buffer, and before reset_gl_state drops the blend
    // and stencil state.
    if (queue_batch(0, drawn, count, GEOV, gate, 0, semi, s_mask_set ? 1 : 0, 0, nullptr, true) != 2) {
        ImmediateRedraw r{count, semi};
        wide_redraw(drawn, count, GEOV, 0, gate, 0, s_mask_check ? 1 : 0, redraw_immediate, &r);
    }
    reset_gl_state();
}

}  // namespace

void geo_use_batch_program(const float* v, int n) {
    bool lines = s_geo_tri_prog == 0;
    // The largest code without the line flag is 1 for the mask bit, 262144 for dithering and 2 *
    // (65535 + 65536) = 262142 for depth with the perspective flag. That sums to 524287, one below
    // k_line_code, so the comparison cannot mistake a depth of up to 65535 for a line.
    for (int i = 0; i < n && !lines; i += 3) lines = v[(size_t)i * GEOV + 5] >= k_line_code;
    if (lines) {
        g_gl.UseProgram(s_geo_prog);
        return;
    }
    // Same locations in both programs (checked when they were built).
    const GLint floats[] = {s_geo_u.shift, s_geo_u.xoff, s_geo_u.xhalf, s_geo_u.xscale, s_geo_u.xcenter, s_geo_u.zbias};
    const GLint ints[] = {s_geo_u.bcls, s_geo_u.badd, s_geo_u.dither, s_geo_u.accurate, s_geo_u.level};
    // Uniform values belong to one program object, so switching programs would lose the shift,
    // offset and scale set on the whole program. They are read back from it and written again
    // after UseProgram, because Uniform calls act on the program in use. A location of -1 is
    // skipped.
    GLfloat fv[6] = {};
    GLint iv[5] = {};
    for (int i = 0; i < 6; ++i)
        if (floats[i] >= 0) g_gl.GetUniformfv(s_geo_prog, floats[i], &fv[i]);
    for (int i = 0; i < 5; ++i)
        if (ints[i] >= 0) g_gl.GetUniformiv(s_geo_prog, ints[i], &iv[i]);
    g_gl.UseProgram(s_geo_tri_prog);
    for (int i = 0; i < 6; ++i)
        if (floats[i] >= 0) g_gl.Uniform1f(floats[i], fv[i]);
    for (int i = 0; i < 5; ++i)
        if (ints[i] >= 0) g_gl.Uniform1i(ints[i], iv[i]);
}

// Undoes the state of the marking passes. Without the colour mask coming back, the following draws
// would leave no colour, and a class other than 0 would keep the program in marking mode.
void bcls_end_geo(int semi, int set_mask, int mask_check) {
    g_gl.Uniform1i(s_geo_u.bcls, 0);
    g_gl.Uniform1i(s_geo_u.badd, 0);
    g_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    apply_blend(semi);
    apply_mask_stencil(set_mask, mask_check != 0);
}

// Returns 1 when the primitive counts as backdrop for the native-wide stretch. The order of the
// tests matters: the flat backdrop setting wins for untextured primitives, then phase mode decides
// alone, and only without it do the tag and the horizontal extent count.
int bd_prim_gate(const int* xs, int n, int textured) {
    if (g_wide_w <= 0 || !g_ws_bd_stretch_on) return 0;
    if (!textured && rth_flat_backdrop_enabled()) return 1;
    if (g_ws_bd_phase_mode) return rth_prim_in_backdrop();
    const int W = g_wide_w - 2 * g_wide_off;
    if (W <= 0) return 0;
    if (rth_prim_is_tagged()) return 0;
    // Backdrop by geometry means that the primitive stays inside the canonical window, give or
    // take the tolerance. With base 0, W 320 and tolerance 8, a span from -4 to 325 gives 1 and
    // one that reaches 340 gives 0.
    const int lo = *std::min_element(xs, xs + n), hi = *std::max_element(xs, xs + n);
    return (lo >= g_wide_cur_base - g_ws_bd_phase_thresh && hi <= g_wide_cur_base + W + g_ws_bd_phase_thresh) ? 1 : 0;
}

void mark_prim_dirty(const int* xs, const int* ys, int n) {
    ++s_scene_prims;
    ++s_bdg_prims;
    int bx1 = xs[0], by1 = ys[0], bx2 = xs[0], by2 = ys[0];
    for (int i = 1; i < n; ++i) {
        bx1 = std::min(bx1, xs[i]);
        by1 = std::min(by1, ys[i]);
        bx2 = std::max(bx2, xs[i]);
        by2 = std::max(by2, ys[i]);
    }
    // Integer corners can lie up to a pixel short of precise ones, so the right and bottom edges
    // grow by one. Corners 10 to 50 then mark 10 to 51.
    if (s_pc_valid) {
        ++bx2;
        ++by2;
    }
    const int ax1 = std::max(bx1, s_area_x1), ay1 = std::max(by1, s_area_y1);
    const int ax2 = std::min(bx2, s_area_x2), ay2 = std::min(by2, s_area_y2);
    // The drawing area is applied first, then the 1024 x 512 bounds of VRAM. A primitive wholly
    // outside leaves an inverted rectangle, which must not reach dirty_grow.
    const int x1 = std::max(ax1, 0), y1 = std::max(ay1, 0), x2 = std::min(ax2, 1023), y2 = std::min(ay2, 511);
    const bool empty = x2 < x1 || y2 < y1;
    if (!empty) {
        dirty_grow(s_pack_dirty, x1, y1, x2, y2);
        if (s_out_scale > 1) dirty_grow(s_stencil_stale, x1, y1, x2, y2);
    }
    // The CPU copy goes stale only when GL alone drew the primitive. In the excluded modes the
    // software rasterizer keeps that copy up to date, or the 24-bit upload skip is in force.
    if (!s_cpu_auth_dual && !s_hd_native_authority && !s_depth24_skip_up) {
        if (!empty) dirty_grow(s_cpu_dirty, x1, y1, x2, y2);
        s_gpu_dirty = true;
    }
    // This record gets the rectangle clipped to the drawing area only, and gets it even when
    // nothing remains to be drawn.
    coh_note(5, ax1, ay1, ax2, ay2);
    if (!empty) present_dirty_rect(x1, y1, x2, y2, 1);
}

// The primitive kind follows from n (3: triangle, 2: line).
void gpu_geometry(unsigned, const int* xs, const int* ys, const uint16_t* colours, int n, int semi) {
    // Textured primitives and uploads issued earlier must land first, since flat and textured
    // vertices wait in separate batches and only flushing one before filling the other keeps their
    // order.
    if (s_tb_n > 0) {
        batch_site_note(0, 4536);
        flush_tex_batch_impl();
    }
    flush_cpu_upload();
    mark_prim_dirty(xs, ys, n);

    // The code float packs several fields by magnitude: 1 for the mask bit, 262144 for dithering,
    // with room between them for twice the depth, and 524288 for lines.
    const float code = (s_mask_set ? 1.0f : 0.0f) + (dither_eligible() ? 262144.0f : 0.0f);
    float verts[3 * GEOV];
    for (int i = 0; i < n; ++i) {
        const bool precise = n == 3 && s_pc_valid;
        write_geo_vertex(&verts[i * GEOV], precise ? s_pc_x[i] : (float)xs[i], precise ? s_pc_y[i] : (float)ys[i],
                         colours[i], code);
    }
    const int mask = s_mask_set ? 1 : 0;

    // At scale 1 with a native-wide target, a line that is not backdrop goes to the batch of
    // lines. Backdrop lines fall through, because that append call takes no gate.
    if (n == 2 && s_hr_scale == 1 && !s_hiw && g_wide_cur != 0 && bd_prim_gate(xs, 2, 0) == 0) {
        line_triangle(verts, flat_batch_append_line(semi, mask));
        return;
    }
    if (n == 3) {
        const int gate = bd_prim_gate(xs, 3, 0);
        const int depth = depth_triangle_flag(semi);
        // The depth clear must come before the append: it flushes both batches and queues quads of
        // its own, so a vertex pointer obtained earlier would point into a batch already drawn.
        if (depth) depth_before_tri();
        const int b3d = (s_bcls_on && s_pz_valid && s_pc_valid) ? 1 : 0;
        float* at = flat_batch_append_triangle(semi, mask, gate, depth, b3d);
        std::copy(verts, verts + 3 * GEOV, at);
        if (s_pc_valid && s_pz_valid) {
            float sz[3] = {s_pz[0], s_pz[1], s_pz[2]};
            // Seam widening works on the copy in the batch. The inverse depths are taken before
            // seam_depths overwrites sz, since the colours have to be weighted with the depths of
            // the original corners.
            if (depth && s_pgxp_seam) {
                float px[3], py[3], weights[9];
                for (int i = 0; i < 3; ++i) {
                    px[i] = at[i * GEOV];
                    py[i] = at[i * GEOV + 1];
                }
                if (seam_expand(px, py, pgxp_seam_width(), weights)) {
                    float inv[3];
                    for (int i = 0; i < 3; ++i) inv[i] = sz[i] > 0.0f ? 1.0f / sz[i] : 0.0f;
                    seam_attr(weights, at + 2, GEOV, 3, s_pgxp_cpersp ? inv : nullptr);
                    seam_depths(weights, sz);
                    for (int i = 0; i < 3; ++i) {
                        at[i * GEOV] = px[i];
                        at[i * GEOV + 1] = py[i];
                    }
                }
            }
            // Depth is stored doubled so that the mask bit below it survives, and 65536 is added
            // first to request perspective-correct colour. Depth 1000 with the mask bit gives
            // 2001, or 133073 with perspective. A vertex without positive depth keeps its plain
            // code.
            const float cp = s_pgxp_cpersp ? 65536.0f : 0.0f;
            for (int i = 0; i < 3; ++i)
                if (sz[i] > 0.0f) at[i * GEOV + 5] += 2.0f * (sz[i] + cp);
        }
        pgxp_tri_log_tri('G', depth, semi, at, GEOV);
        return;
    }
    float line[3 * GEOV];
    line_triangle(verts, line);
    // A line at scale 1 on the VRAM surface alone joins the batch too: it
    // travels as the same flagged triangle the immediate draw would draw,
    // and the flush draws the batch's primitives in order (blended ones in
    // runs that share no pixel). Bloom marks keep the immediate draw, whose
    // passes differ from those of a 3D batch.
    const bool line_joins = n == 2 && s_out_scale == 1 && g_wide_cur == 0 && !s_hiw && !s_bcls_on;
    if (n == 2 && (s_out_scale >= 2 || line_joins) && bd_prim_gate(xs, 2, 0) == 0) {
        float* at = flat_batch_append_quad_line(semi, mask, line);
        std::copy(line, line + 3 * GEOV, at);
        return;
    }
    // What arrives here are lines: backdrop ones and those the batch conditions exclude. The
    // flagged triangle is already built, hence the count of 3 while the gate is tested on the two
    // real ends.
    immediate_draw(line, 3, semi, bd_prim_gate(xs, n, 0));
}

// ---- Backend drawing operations ----

void glb_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour) {
    depth24_upload_policy();
    if (software_draw_due()) software_draw([&] { sw_draw_flat_triangle(x0, y0, x1, y1, x2, y2, colour); });
    // Without a GL raster the software drawing above was the whole job, as software_draw_due
    // returns true in that case.
    if (!s_raster_ok) return;
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    const uint16_t cs[3] = {colour, colour, colour};
    gpu_geometry(GL_TRIANGLES, xs, ys, cs, 3, semi_value());
    clear_one_shot();
}

void glb_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2,
                               uint16_t c2) {
    depth24_upload_policy();
    if (software_draw_due()) software_draw([&] { sw_draw_gouraud_triangle(x0, y0, c0, x1, y1, c1, x2, y2, c2); });
    if (!s_raster_ok) return;
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    const uint16_t cs[3] = {c0, c1, c2};
    // Set only for the duration of the call, because dither_eligible reads it while the vertex
    // codes are built.
    s_prim_shaded = 1;
    gpu_geometry(GL_TRIANGLES, xs, ys, cs, 3, semi_value());
    s_prim_shaded = 0;
    clear_one_shot();
}

void glb_draw_flat_rect(int x, int y, int w, int h, uint16_t colour) {
    depth24_upload_policy();
    if (software_draw_due()) software_draw([&] { sw_draw_flat_rect(x, y, w, h, colour); });
    if (!s_raster_ok || w < 1 || h < 1) return;
    const int semi = semi_value();
    const uint16_t cs[3] = {colour, colour, colour};
    // The two triangles share the diagonal from the top right to the bottom left corner. The far
    // edges are exclusive: x 0 with w 16 covers columns 0 to 15.
    const int xa[3] = {x, x + w, x}, ya[3] = {y, y, y + h};
    const int xb[3] = {x + w, x, x + w}, yb[3] = {y, y + h, y + h};
    const int W = g_wide_w - 2 * g_wide_off;
    // The fill must reach both edges of the canonical window. With a wide target of 426 and an
    // offset of 53, W is 320, so at base 0 a fill with x 0 and w 320 qualifies and one with w 319
    // does not.
    const bool full_width = g_wide_cur != 0 && W > 0 && x <= g_wide_cur_base && x + w - g_wide_cur_base >= W;
    if (!full_width) {
        gpu_geometry(GL_TRIANGLES, xa, ya, cs, 3, semi);
        gpu_geometry(GL_TRIANGLES, xb, yb, cs, 3, semi);
        return;
    }
    // A backdrop fill across the canonical window: drawn into VRAM, then
    // across the whole width of the native-wide target.
    flush_line_batch();
    batch_site_note(1, 4996);
    flush_flat_batch_impl();
    batch_site_note(0, 4997);
    flush_tex_batch_impl();
    // Drawing happens at the flush, not at the append. Older batches therefore go out before the
    // flag rises, and the fill's own batch goes out before it falls, so that the flag covers this
    // fill alone.
    s_wide_suppress = 1;
    gpu_geometry(GL_TRIANGLES, xa, ya, cs, 3, semi);
    gpu_geometry(GL_TRIANGLES, xb, yb, cs, 3, semi);
    batch_site_note(1, 5005);
    flush_flat_batch_impl();
    s_wide_suppress = 0;
    if (s_ws_ablate == 1) return;
    wide_stencil_ready();
    hiw_flush_queue();
    if (!s_mask_check) wst_add(wide_slot_of((GLuint)g_wide_cur), 0, y, g_wide_w, y + h);
    const int S = s_hr_scale, O = s_out_scale;
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
    g_gl.Viewport(0, 0, 1024 * S, 512 * S);
    if (g_wide_w > 0) {
        const float code = s_mask_set ? 1.0f : 0.0f;
        const float fx0 = 0.0f, fx1 = (float)g_wide_w, fy0 = (float)y, fy1 = (float)(y + h);
        const float corners[6][2] = {{fx0, fy0}, {fx1, fy0}, {fx0, fy1}, {fx1, fy0}, {fx0, fy1}, {fx1, fy1}};
        float quad[6 * GEOV];
        for (int i = 0; i < 6; ++i) write_geo_vertex(&quad[i * GEOV], corners[i][0], corners[i][1], colour, code);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, (GLuint)g_wide_cur);
        g_gl.Viewport(0, 0, g_wide_w * O, 512 * O);
        g_gl.Enable(GL_SCISSOR_TEST);
        // The lower bound becomes exclusive after clamping. An area of rows 0 to 239 gives r0 0
        // and r1 240, at scale 2 a scissor 480 high; the horizontal limits of the drawing area are
        // left out on purpose of the full width.
        const int r0 = std::clamp(s_area_y1, 0, 511), r1 = std::clamp(s_area_y2, 0, 511) + 1;
        g_gl.Scissor(0, r0 * O, g_wide_w * O, std::max(0, r1 - r0) * O);
        apply_blend(semi);
        apply_mask_stencil(s_mask_set ? 1 : 0, s_mask_check);
        g_gl.UseProgram(s_geo_prog);
        if (s_hiw) g_gl.Uniform1f(s_geo_u.shift, s_shift_hi);
        g_gl.Uniform1f(s_geo_u.xoff, 0.0f);
        // Half the target's width centres the coordinates: 213 for a width of 426. VRAM drawing
        // uses 512, half of 1024, and the value is put back below because later draws with this
        // program rely on it.
        g_gl.Uniform1f(s_geo_u.xhalf, (float)g_wide_w * 0.5f);
        g_gl.BindVertexArray(s_geo_vao);
        g_gl.BindBuffer(GL_ARRAY_BUFFER, s_geo_vbo);
        g_gl.BufferData(GL_ARRAY_BUFFER, (GLsizeiptr)sizeof quad, quad, GL_STREAM_DRAW);
        draw_geo_levelled(GL_TRIANGLES, 6, semi);
        if (s_bcls_on && !s_fg_drawing) {
            g_gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            g_gl.Disable(GL_BLEND);
            g_gl.StencilMask(2);
            g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            g_gl.Uniform1i(s_geo_u.badd, (semi == 1 || semi == 3) ? 1 : 0);
            // One pass is enough here: an opaque fill clears the bloom bit over its area and a
            // blended one sets it where the program lets the pixel through.
            g_gl.StencilFunc(GL_ALWAYS, semi >= 0 ? 2 : 0, 2);
            g_gl.Uniform1i(s_geo_u.bcls, semi >= 0 ? 1 : 2);
            g_gl.DrawArrays(GL_TRIANGLES, 0, 6);
            bcls_end_geo(semi, s_mask_set ? 1 : 0, s_mask_check ? 1 : 0);
        }
        if (s_hiw) g_gl.Uniform1f(s_geo_u.shift, s_shift_hr);
        g_gl.Uniform1f(s_geo_u.xoff, 0.0f);
        g_gl.Uniform1f(s_geo_u.xhalf, 512.0f);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
    }
    reset_gl_state();
}

void glb_draw_line(int x0, int y0, int x1, int y1, uint16_t colour) {
    depth24_upload_policy();
    if (software_draw_due()) software_draw([&] { sw_draw_line(x0, y0, x1, y1, colour); });
    if (!s_raster_ok) return;
    const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
    const uint16_t cs[2] = {colour, colour};
    // The count of 2 selects the line path; the GL primitive type passed first is ignored.
    gpu_geometry(GL_LINES, xs, ys, cs, 2, semi_value());
}

void glb_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1) {
    depth24_upload_policy();
    if (software_draw_due()) software_draw([&] { sw_draw_shaded_line(x0, y0, c0, x1, y1, c1); });
    if (!s_raster_ok) return;
    const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
    const uint16_t cs[2] = {c0, c1};
    s_prim_shaded = 1;
    gpu_geometry(GL_LINES, xs, ys, cs, 2, semi_value());
    s_prim_shaded = 0;
}
