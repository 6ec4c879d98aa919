// Textured primitives: sampling limits, filter word and semi code of each
// triangle or sprite, the textured passes that the per-texel mask bit
// needs, the replacement-image cache, texture banks and the shading options.
#include <algorithm>
#include <cstring>

#include "gpu/sw_raster.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/draw/neighbours.h"
#include "renderer/draw/pgxp.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/draw_queue.h"
#include "renderer/vram/vram_track.h"

// Turns textured triangles and rectangles into batch vertices and later draws those batches in one
// or more GL passes. The backend entry points pack their arguments and hand them to textured_op,
// which orders the software draw against the GL one; rectangles are split in two, so both shapes
// end in gpu_textured_triangle. That function appends to a batch under a key of draw state, and
// tex_draw_passes_ex later picks the passes by blend class. Queued triangles still refer to
// textures and settings, so both batches are flushed before a cached replacement texture is
// evicted or a shading option changes.
int s_tex_lod = 0;

namespace {

// Indexed by the low 16 bits of a bank index. A texture is made on first selection and kept until
// textured_shutdown; slot 0 stays empty because selecting it means no bank.
GLuint s_bank_tex[65536];
GLuint s_selected_bank_tex = 0;
bool s_selected_bank_live_clut = false;

// One uploaded replacement image. A zero tex marks a free slot, and a hit needs both key and
// generation to match, so a new generation of the same image is uploaded afresh. last_use orders
// entries for eviction.
struct HdCacheEntry {
    uint64_t generation, key, last_use;
    GLuint tex;
    uint64_t bytes;
    uint32_t width, height;
};
constexpr int k_hd_cache_entries = 256;
// 128 MiB of pixels. Two 4096x4096 RGBA images of 64 MiB each just fit, since eviction starts only
// above the limit.
constexpr uint64_t k_hd_cache_limit = 1ull << 27;
HdCacheEntry s_hd_gl_cache[k_hd_cache_entries];
// The byte total must equal the sum of the bytes of the occupied entries: insertion adds, eviction
// subtracts, and a full clear sets it to zero.
uint64_t s_hd_gl_cache_bytes = 0, s_hd_gl_cache_clock = 0;

// Without GL rasterising, or while s_depth24_skip_up is set, the software draw is due regardless
// of the rest. The two authority modes ask for it only outside a pass and a foreground draw.
bool software_draw_due() {
    return !s_raster_ok || s_depth24_skip_up ||
           ((s_hd_native_authority || s_cpu_auth_dual) && !s_pass_active && !s_fg_drawing);
}

// Empties both batches, needed before anything queued triangles depend on is changed or deleted.
// The site number only tags the flushes for batch_site_note.
void flush_both(uint32_t site) {
    batch_site_note(1, site);
    flush_flat_batch_impl();
    batch_site_note(0, site);
    flush_tex_batch_impl();
}

// Mode 0 is a real blend mode, so "no blending" has to be -1 rather than 0.
int semi_value() { return s_semi_en ? s_semi_mode : -1; }

// The precise positions, depths, q values and projected coordinates belong to one triangle. Left
// valid, they would replace the integer vertices of the next one.
void clear_one_shot() {
    s_pc_valid = false;
    s_pz_valid = false;
    s_pq_valid = false;
    s_projected_uv_valid = false;
}

// The textured draw in software first, or after the GL draw (with the
// faithful-authority switch) in HD-texture mode.
template <typename F>
void textured_op(F&& software, void (*gl_part)(void*), void* arg) {
    depth24_upload_policy();
    // Decided once before either draw, so the two tests below agree even if the GL part changes
    // the flags; the software draw runs at most once.
    const bool due = software_draw_due();
    if (due && !s_hd_native_authority) software();
    if (s_raster_ok) gl_part(arg);
    if (due && s_hd_native_authority) {
        const int saved = sw_faithful_authority();
        sw_set_faithful_authority(1);
        software();
        sw_set_faithful_authority(saved);
    }
}

// HD replacement lookup; returns the texture (0: none) and fills the image.
GLuint hd_lookup(int tpage, int clut_x, int clut_y, const int limits[4], uint32_t twin, int semi,
                 GpuHdTextureImage* image) {
    // The semi code (-1 for opaque) becomes a plain 0 or 1 here. The caller still needs the image
    // after this returns, for its origin and span, and releases it itself.
    if (!gpu_hd_textures_acquire_gl_draw(tpage, clut_x, clut_y, limits, twin, semi >= 0 ? 1 : 0, image)) return 0;
    // The first free slot is only remembered; the scan goes on because a matching entry may sit
    // further along.
    int free_slot = -1;
    for (int i = 0; i < k_hd_cache_entries; ++i) {
        HdCacheEntry& e = s_hd_gl_cache[i];
        if (e.tex == 0) {
            if (free_slot < 0) free_slot = i;
            continue;
        }
        if (e.key == image->key && e.generation == image->generation) {
            e.last_use = ++s_hd_gl_cache_clock;
            gpu_hd_textures_note_applied();
            return e.tex;
        }
    }
    const uint64_t bytes = (uint64_t)image->stride * image->height;
    // An image that fails here yields 0 and the triangle keeps its ordinary texture. The rows must
    // be tightly packed, as the upload uses a row length of 0: a width of 300 needs a stride of
    // exactly 1200.
    if (!image->pixels || !image->width || !image->height || !image->span_u || !image->span_v ||
        image->stride != image->width * 4 || (s_gl_max_dim > 0 && ((int64_t)image->width > s_gl_max_dim ||
                                                                   (int64_t)image->height > s_gl_max_dim)) ||
        bytes > k_hd_cache_limit)
        return 0;
    // Evicts the least recently used entry until there is both a slot and room. With 120 MiB held
    // and a 16 MiB image coming in, entries go until at most 112 MiB remain. The image alone was
    // checked against the limit, so an emptied cache is enough.
    while (free_slot < 0 || s_hd_gl_cache_bytes + bytes > k_hd_cache_limit) {
        int victim = -1;
        for (int i = 0; i < k_hd_cache_entries; ++i)
            if (s_hd_gl_cache[i].tex && (victim < 0 || s_hd_gl_cache[i].last_use < s_hd_gl_cache[victim].last_use))
                victim = i;
        if (victim < 0) return 0;
        // Queued triangles may still name the victim's texture, so they are drawn before it is
        // deleted. The triangle being looked up is not in the batch yet.
        flush_both(3548);
        hiw_flush_queue();
        g_gl.DeleteTextures(1, &s_hd_gl_cache[victim].tex);
        gpu_hd_textures_note_gl_cache(1);
        s_hd_gl_cache_bytes -= s_hd_gl_cache[victim].bytes;
        s_hd_gl_cache[victim] = HdCacheEntry{};
        free_slot = victim;
    }
    GLuint tex = 0;
    // Drops errors left by earlier calls, so the check after the upload speaks for this texture
    // alone.
    while (g_gl.GetError() != GL_NO_ERROR) {
    }
    // Uploading through unit 2 leaves the texture bound to unit 0 in place; unit 0 is made active
    // again afterwards.
    g_gl.ActiveTexture(GL_TEXTURE2);
    g_gl.GenTextures(1, &tex);
    g_gl.BindTexture(GL_TEXTURE_2D, tex);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, (GLsizei)image->width, (GLsizei)image->height, 0, GL_RGBA,
                    GL_UNSIGNED_BYTE, image->pixels);
    g_gl.ActiveTexture(GL_TEXTURE0);
    // A failed upload enters nothing in the cache, so the byte total stays right and a later
    // triangle with this image tries again.
    if (g_gl.GetError() != GL_NO_ERROR) {
        g_gl.DeleteTextures(1, &tex);
        return 0;
    }
    s_hd_gl_cache[free_slot] =
        HdCacheEntry{image->generation, image->key, s_hd_gl_cache_clock + 1, tex, bytes, image->width, image->height};
    ++s_hd_gl_cache_clock;
    s_hd_gl_cache_bytes += bytes;
    gpu_hd_textures_note_gl_cache(0);
    gpu_hd_textures_note_applied();
    return tex;
}

// Banks need GL rasterising and no HD authority. The dual authority mode rules them out too,
// unless an active netplay session requires them.
bool banks_supported() {
    return s_raster_ok && !s_hd_native_authority &&
           (!s_cpu_auth_dual || (mods_port_netplay_is_active() && mods_port_netplay_requires_texture_banks()));
}

// Stencil state of the second (mask-bit texel) pass.
void stp_pass_stencil(bool check) {
    // The write mask of 1 confines this pass to the mask bit, so bit 2, which the class passes of
    // tex_draw_passes_ex use, survives.
    g_gl.Enable(GL_STENCIL_TEST);
    g_gl.StencilMask(1);
    if (check) {
        // Passes only where the mask bit is still 0 and flips it to 1, so a later texel of the
        // same draw on that pixel fails. REPLACE could not do this, since the reference value here
        // is 0.
        g_gl.StencilFunc(GL_EQUAL, 0, 1);
        g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    } else {
        g_gl.StencilFunc(GL_ALWAYS, 1, 1);
        g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
}

// Borrows the caller's arrays. That holds because textured_op calls the GL part before it returns.
// Null limits mean they are worked out from the coordinates.
struct TriArgs {
    const int *xs, *ys, *us, *vs;
    const float* colours;
    int tpage, clut_x, clut_y, raw, semi;
    const int* limits;
};

void textured_triangle_gl(void* p) {
    const TriArgs& a = *static_cast<const TriArgs*>(p);
    gpu_textured_triangle(a.xs, a.ys, a.us, a.vs, a.colours, a.tpage, a.clut_x, a.clut_y, a.raw, a.semi, a.limits);
}

// u1 and v1 are end coordinates one past the last texel, and may be smaller than u0 and v0 for a
// mirrored sprite.
struct RectArgs {
    int x, y, w, h, u0, v0, u1, v1, clut_x, clut_y, tpage;
};

void textured_rect_gl(void* p) {
    const RectArgs& a = *static_cast<const RectArgs*>(p);
    // Raised only around this call: gpu_textured_triangle reads it to leave the dither flag off
    // the sprite halves.
    s_prim_rect = 1;
    gpu_textured_rect(a.x, a.y, a.w, a.h, a.u0, a.v0, a.u1, a.v1, a.clut_x, a.clut_y, a.tpage, semi_value());
    s_prim_rect = 0;
}

}  // namespace

// ---- Limits and filter ----

void tex_axis_limits(const int xs[3], const int ys[3], int t[3], bool perspective, int* lo, int* hi) {
    // Finds the texel range along one texture axis and may raise t in place. With xs {0,16,0}, ys
    // {0,0,16} and t {0,16,0} the coordinate grows to the right, so the end texel 16 is left out
    // and the range is 0..15. With t {16,0,16} it shrinks, the range is 1..16 and t becomes
    // {17,1,17}.
    int mn = std::min({t[0], t[1], t[2]}), mx = std::max({t[0], t[1], t[2]});
    int d = 0;
    if (!perspective) {
        // Twice the signed area. A degenerate triangle gives 0 and keeps d at 0, so its range is
        // not trimmed; the casts keep the products in 64 bits.
        const int64_t area2 = (int64_t)(xs[1] - xs[0]) * (ys[2] - ys[0]) - (int64_t)(xs[2] - xs[0]) * (ys[1] - ys[0]);
        if (area2 != 0) {
            // Gradient numerators: dt/dx and dt/dy times area2.
            const int64_t gx = (int64_t)(t[1] - t[0]) * (ys[2] - ys[0]) - (int64_t)(t[2] - t[0]) * (ys[1] - ys[0]);
            const int64_t gy = (int64_t)(xs[1] - xs[0]) * (t[2] - t[0]) - (int64_t)(xs[2] - xs[0]) * (t[1] - t[0]);
            // A direction counts only when the coordinate changes along one screen axis alone. If
            // both gradients are nonzero the texture is rotated or skewed, and the full range
            // stays.
            int64_t dd = gx == 0 ? gy : (gy != 0 ? 0 : gx);
            // The numerators carry the sign of area2, so the opposite winding would otherwise
            // report a reversed direction.
            if (area2 < 0) dd = -dd;
            d = dd > 0 ? 1 : (dd < 0 ? -1 : 0);
        }
        if (d > 0 && mn < mx) --mx;
        if (d < 0 && mn < mx) ++mn;
    }
    // A range that crosses a multiple of 256 cannot be masked to 8 bits and stay ordered: 250..260
    // would turn into 250..4, so the whole page is allowed. 300..310 stays within one block and
    // becomes 44..54.
    if ((mn ^ mx) >= 256) {
        *lo = 0;
        *hi = 255;
    } else {
        *lo = mn & 255;
        *hi = mx & 255;
    }
    if (d < 0)
        for (int i = 0; i < 3; ++i) ++t[i];
}

// Banks are drawn with no filter at all, and filter 2 falls back to 0 for 2D. The level-of-detail
// flag adds 16, so filter 2 on a 3D triangle gives 18. The caller adds its own flags from 32 up.
int tex_filter_word(bool is_3d) {
    if (s_selected_bank_tex) return 0;
    int f = s_tex_filter;
    if (f == 2 && !is_3d) f = 0;
    if (s_tex_lod && is_3d) f += 16;
    return f;
}

// ---- Textured paths ----

void gpu_textured_triangle(const int xs[3], const int ys[3], const int us_in[3], const int vs_in[3],
                           const float colours[9], int tpage, int clut_x, int clut_y, int raw, int semi,
                           const int* limits) {
    // Counts as 2D when it is a sprite half without projected coordinates, or when the triangle
    // has neither precise positions nor q values.
    const bool is_2d = (limits && !s_projected_uv_valid) || (!s_pc_valid && !s_pq_valid);
    int filter = tex_filter_word(!is_2d);
    // Local copies, because tex_axis_limits may raise the coordinates; the caller's arrays stay as
    // the reference for the filter bits below.
    int us[3] = {us_in[0], us_in[1], us_in[2]}, vs[3] = {vs_in[0], vs_in[1], vs_in[2]};
    int lim[4];
    if (limits) {
        std::memcpy(lim, limits, sizeof lim);
    } else {
        tex_axis_limits(xs, ys, us, s_pq_valid, &lim[0], &lim[2]);
        tex_axis_limits(xs, ys, vs, s_pq_valid, &lim[1], &lim[3]);
    }
    // A plain triangle (integer vertices, no perspective, not a sprite half)
    // is drawn by the console's span rule at native resolution (filter bit
    // 32); bits 64 and 128 tell that the u or v coordinates were raised by
    // one above.
    if (!limits && !s_pc_valid && !s_pq_valid && !s_projected_uv_valid)
        filter |= 32 | (us[0] != us_in[0] ? 64 : 0) | (vs[0] != vs_in[0] ? 128 : 0);
    // The low four bits pick a column in steps of 64 and bit 4 the lower half. A tpage of 26 gives
    // x = 10 * 64 = 640 and y = 16 * 16 = 256.
    const int page_x = (tpage & 15) * 64, page_y = (tpage & 16) * 16;
    // Bits 7 and 8 hold the colour format; the value 3 is treated like 2.
    int format = (tpage >> 7) & 3;
    if (format == 3) format = 2;
    ++s_scene_prims_tex;

    // Pending VRAM writes have to land before the triangle samples them. A bank replaces the
    // texture page, so with a live CLUT only the palette position is passed on, with -1 as the
    // page, and with a plain bank the check is skipped.
    flush_cpu_upload();
    if (!s_selected_bank_tex)
        flush_pack_if_sampling(page_x, page_y, format, clut_x, clut_y);
    else if (s_selected_bank_live_clut)
        flush_pack_if_sampling(-1, 0, format, clut_x, clut_y);

    // Four fields at 5-bit steps: a mask_x of 3 and an off_y of 1 give 3 + 32768 = 32771. With
    // fields up to 31 the word stays below 2^20, which the float vertex attribute holds exactly.
    const uint32_t twin = (uint32_t)(s_tw_mask_x | s_tw_mask_y << 5 | s_tw_off_x << 10 | s_tw_off_y << 15);
    GpuHdTextureImage image{};
    GLuint hd_tex = 0;
    if (s_hd_native_authority && !s_selected_bank_tex) hd_tex = hd_lookup(tpage, clut_x, clut_y, lim, twin, semi, &image);

    mark_prim_dirty(xs, ys, 3);
    // Flat triangles queued earlier must reach the surface first, or the draw order between the
    // two batches would be lost.
    if (s_fb_n > 0) {
        batch_site_note(1, 4835);
        flush_flat_batch_impl();
    }
    const int gate = bd_prim_gate(xs, 3, 1);
    const uint64_t cls = gl_batch_classify(semi, s_mask_check ? 1 : 0,
                                           mods_port_texture_bank_batchable(s_selected_bank_tex ? 1 : 0, s_mask_check, semi));
    const int depth = depth_triangle_flag(semi);
    // A due depth clear has to come before this triangle enters the batch.
    if (depth) depth_before_tri();
    GlTexKey key{};
    key.mask = s_mask_set ? 1 : 0;
    key.filter = filter;
    key.b3d = (s_bcls_on && s_pz_valid && s_pc_valid) ? 1 : 0;
    key.bank_tex = s_selected_bank_tex;
    key.bank_live_clut = s_selected_bank_live_clut ? 1 : 0;
    key.twin[0] = s_tw_mask_x;
    key.twin[1] = s_tw_mask_y;
    key.twin[2] = s_tw_off_x;
    key.twin[3] = s_tw_off_y;
    key.hd_tex = hd_tex;
    key.depth = depth;
    key.gate = gate;
    // The vertices are written straight into the batch memory, so they must be complete before
    // tex_batch_end_triangle.
    float* at = tex_batch_append_triangle(key, cls);
    // 0 is opaque and 1 to 4 are blend modes 0 to 3; 8 is added for dithering. Mode 1 with
    // dithering gives 2 + 8 = 10. Raw textures and sprites are not dithered.
    const float semi_code =
        (float)((semi < 0 ? 0 : semi + 1) + ((!raw && !s_prim_rect && s_dither_mode && s_dither_bit) ? 8 : 0));
    for (int i = 0; i < 3; ++i) {
        float* p = at + i * TEXV;
        p[0] = s_pc_valid ? s_pc_x[i] : (float)xs[i];
        p[1] = s_pc_valid ? s_pc_y[i] : (float)ys[i];
        p[2] = s_projected_uv_valid ? s_projected_u[i] : (float)us[i];
        p[3] = s_projected_uv_valid ? s_projected_v[i] : (float)vs[i];
        p[4] = colours[i * 3];
        p[5] = colours[i * 3 + 1];
        p[6] = colours[i * 3 + 2];
        // A default of 1; precise triangles overwrite it below with a negative depth, so the sign
        // tells the two kinds apart.
        p[7] = 1.0f;
        p[8] = (float)page_x;
        p[9] = (float)page_y;
        p[10] = (float)clut_x;
        p[11] = (float)clut_y;
        p[12] = (float)format;
        p[13] = raw ? 1.0f : 0.0f;
        p[14] = (float)lim[0];
        p[15] = (float)lim[1];
        p[16] = (float)lim[2];
        p[17] = (float)lim[3];
        p[18] = semi_code;
        p[19] = s_pq_valid ? s_pq[i] : 0.0f;
        p[20] = (float)twin;
        p[21] = hd_tex ? (float)image.origin_u : 0.0f;
        p[22] = hd_tex ? (float)image.origin_v : 0.0f;
        p[23] = hd_tex ? (float)image.span_u : 0.0f;
        p[24] = hd_tex ? (float)image.span_v : 0.0f;
        p[25] = hd_tex ? (float)image.kind : 0.0f;
        p[26] = (float)filter;
    }
    if (s_pc_valid && s_pz_valid) {
        float sz[3] = {s_pz[0], s_pz[1], s_pz[2]};
        if (depth && s_pgxp_seam) {
            float px[3], py[3], weights[9];
            for (int i = 0; i < 3; ++i) {
                px[i] = at[i * TEXV];
                py[i] = at[i * TEXV + 1];
            }
            // Moves px and py outward and returns weights that express each new vertex through the
            // three old ones. A result of 0 means unchanged, and the attributes then stay as they
            // are.
            if (seam_expand(px, py, pgxp_seam_width(), weights)) {
                // The old q values are copied first because the loop below overwrites them in the
                // batch, while each new q needs all three old ones.
                float q[3], inv[3];
                for (int i = 0; i < 3; ++i) {
                    q[i] = at[i * TEXV + 19];
                    inv[i] = sz[i] > 0.0f ? 1.0f / sz[i] : 0.0f;
                }
                seam_attr(weights, at + 2, TEXV, 2, s_pq_valid ? q : nullptr);
                // Colours are weighted with q when there is one and with the inverse depth
                // otherwise, but only with perspective colour on; without it they are weighted
                // linearly.
                seam_attr(weights, at + 4, TEXV, 3, s_pgxp_cpersp ? (s_pq_valid ? q : inv) : nullptr);
                if (s_pq_valid)
                    for (int i = 0; i < 3; ++i) {
                        // Row i of the weights applied to the old q values. A result at or near
                        // zero or below would be no usable divisor, so that vertex keeps its
                        // former q.
                        const float nq = weights[3 * i] * q[0] + weights[3 * i + 1] * q[1] + weights[3 * i + 2] * q[2];
                        if (nq > 1e-9f) at[i * TEXV + 19] = nq;
                    }
                seam_depths(weights, sz);
                for (int i = 0; i < 3; ++i) {
                    at[i * TEXV] = px[i];
                    at[i * TEXV + 1] = py[i];
                }
            }
        }
        // The offset marks perspective colour inside the same attribute: a depth of 1200 is stored
        // as -1200 without it and as -66736 with it. Depths up to 65535 keep the two ranges apart.
        const float cp = s_pgxp_cpersp ? 65536.0f : 0.0f;
        for (int i = 0; i < 3; ++i)
            if (sz[i] > 0.0f && sz[i] + cp > 0.0f) at[i * TEXV + 7] = -(sz[i] + cp);
    }
    // Logged after seam closing, so the log shows the vertices as they will be drawn.
    pgxp_tri_log_tri('T', depth, semi, at, TEXV);
    tex_batch_end_triangle(cls);
    gpu_hd_textures_release_image(&image);
}

void gpu_textured_rect(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int clut_x, int clut_y, int tpage,
                       int semi) {
    if (w <= 0 || h <= 0) return;
    const float c[3] = {(float)s_mod_r / 255.0f, (float)s_mod_g / 255.0f, (float)s_mod_b / 255.0f};
    const float colours[9] = {c[0], c[1], c[2], c[0], c[1], c[2], c[0], c[1], c[2]};
    // Same trimming as tex_axis_limits, with the direction read from the end points: 0 to 16 gives
    // 0..15 and 16 to 0 gives 1..16. Ranges crossing a multiple of 256 again open the whole page.
    auto axis = [](int a0, int a1, int* lo, int* hi) {
        const int mx = std::max(a0, a1), mn = std::min(a0, a1);
        const int h2 = a1 > a0 ? mx - 1 : mx;
        const int l2 = (a1 < a0 && mn < h2) ? mn + 1 : mn;
        if ((l2 ^ h2) >= 256) {
            *lo = 0;
            *hi = 255;
        } else {
            *lo = l2 & 255;
            *hi = h2 & 255;
        }
    };
    int lim[4];
    axis(u0, u1, &lim[0], &lim[2]);
    axis(v0, v1, &lim[1], &lim[3]);
    // A mirrored axis is raised by one to match its limits: 16 to 0 is drawn as 17 to 1.
    if (u1 < u0) {
        ++u0;
        ++u1;
    }
    if (v1 < v0) {
        ++v0;
        ++v1;
    }
    // The halves share the diagonal from the top right to the bottom left corner. Both get the
    // limits of the whole rectangle, which also keeps them off the span rule for plain triangles.
    const int xa[3] = {x, x + w, x}, ya[3] = {y, y, y + h}, ua[3] = {u0, u1, u0}, va[3] = {v0, v0, v1};
    const int xb[3] = {x + w, x, x + w}, yb[3] = {y, y + h, y + h}, ub[3] = {u1, u0, u1}, vb[3] = {v0, v1, v1};
    gpu_textured_triangle(xa, ya, ua, va, colours, tpage, clut_x, clut_y, s_mod_raw, semi, lim);
    gpu_textured_triangle(xb, yb, ub, vb, colours, tpage, clut_x, clut_y, s_mod_raw, semi, lim);
}

namespace {

// The textured program's uniforms, float ones first.
constexpr GLint GlTexUniforms::*k_tex_uniforms[] = {
    &GlTexUniforms::shift,    &GlTexUniforms::xoff,     &GlTexUniforms::xhalf,    &GlTexUniforms::xscale,
    &GlTexUniforms::xcenter,  &GlTexUniforms::zbias,    &GlTexUniforms::vram,     &GlTexUniforms::palette,
    &GlTexUniforms::hd_texture, &GlTexUniforms::semipass, &GlTexUniforms::semimode, &GlTexUniforms::maskset,
    &GlTexUniforms::aniso,    &GlTexUniforms::bcls,     &GlTexUniforms::dither,   &GlTexUniforms::accurate,
    &GlTexUniforms::level};
// The first six entries of the list are set as floats, the rest as integers, so a new float
// uniform must go in front and raise this count.
constexpr int k_tex_float_uniforms = 6;
static_assert(sizeof(k_tex_uniforms) / sizeof(k_tex_uniforms[0]) * sizeof(GLint) == sizeof(GlTexUniforms),
              "every textured uniform is listed");

// The plain program takes every uniform value the whole one holds, so the
// callers keep setting the whole program's uniforms only.
void tex_plain_take_uniforms(const GlTexUniforms& target) {
    // The target program must already be in use, since Uniform1f and Uniform1i act on the current
    // program while the values are read from the whole one.
    for (int i = 0; i < (int)(sizeof(k_tex_uniforms) / sizeof(k_tex_uniforms[0])); ++i) {
        const GLint from = s_tex_u.*k_tex_uniforms[i], to = target.*k_tex_uniforms[i];
        // A negative location means one of the two programs has no such uniform, so there is
        // nothing to copy.
        if (from < 0 || to < 0) continue;
        if (i < k_tex_float_uniforms) {
            GLfloat f = 0.0f;
            g_gl.GetUniformfv(s_tex_prog, from, &f);
            g_gl.Uniform1f(to, f);
        } else {
            GLint v = 0;
            g_gl.GetUniformiv(s_tex_prog, from, &v);
            g_gl.Uniform1i(to, v);
        }
    }
}

}  // namespace

// A single vertex with a filter, level of detail or replacement image sends the batch to the whole
// program. Filter bits from 32 up do not count: 96 & 31 is 0 and fits, while 16 does not.
bool tex_plain_fits(const float* v, int n, int stride) {
    for (int i = 0; i < n; ++i) {
        const float* p = v + (size_t)i * (size_t)stride;
        if (((int)p[26] & 31) != 0 || p[25] != 0.0f) return false;
    }
    return true;
}

void tex_draw_passes_ex(int n, int cls, int set_mask, int mask_check, int on_vram_surface, int b3d, bool plain,
                        bool fetch) {
    const bool check = mask_check != 0;
    // The fetching program is used just for plain blended classes without a mask check, and only
    // if it exists; otherwise the draw falls back to the plain or whole program.
    fetch = fetch && plain && cls >= 0 && !check && s_tex_fetch_prog != 0;
    if (fetch) {
        g_gl.UseProgram(s_tex_fetch_prog);
        tex_plain_take_uniforms(s_tex_fetch_u);
    } else if (plain) {
        g_gl.UseProgram(s_tex_plain_prog);
        tex_plain_take_uniforms(s_tex_plain_u);
    }
    const GlTexUniforms& u = fetch ? s_tex_fetch_u : plain ? s_tex_plain_u : s_tex_u;
    // No mask check: the stencil only takes the mask bit the draw sets; with
    // none, the surface's stencil no longer mirrors the mask bits.
    auto stencil_marks_only = [](int set_mask, bool on_vram_surface) {
        if (set_mask) {
            g_gl.Enable(GL_STENCIL_TEST);
            g_gl.StencilMask(1);
            g_gl.StencilFunc(GL_ALWAYS, 1, 1);
            g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        } else {
            g_gl.Disable(GL_STENCIL_TEST);
            if (on_vram_surface) s_stencil_valid = false;
        }
    };
    g_gl.Uniform1i(u.semimode, cls > 0 ? cls : 0);
    // Accurate blending off with blends in runs: the texels that blend go
    // on as levels over levels (the pixels below them levelled first, the
    // constant factors of levels) and are levelled, then turned into the
    // surface's k/31 basis, so each ends on the console's value.
    const bool in_levels = !fetch && cls >= 0 && s_accurate_blend == 0;
    // Leaves semipass at 2, so whatever draws next has to set its own value.
    const auto level_stp_texels = [&] {
        g_gl.Uniform1i(u.semipass, 2);
        const GlLevelSave saved = blend_level_begin(u.level);
        g_gl.DrawArrays(GL_TRIANGLES, 0, n);
        blend_level_end(u.level, saved);
    };
    if (fetch) {
        // One draw: the program blends each texel with its STP bit against
        // the pixel below and writes the others as they are.
        apply_blend(-1);
        stencil_marks_only(set_mask, on_vram_surface);
        g_gl.Uniform1i(u.semipass, 0);
        g_gl.DrawArrays(GL_TRIANGLES, 0, n);
    } else if (cls < 0) {
        apply_blend(-1);
        apply_mask_stencil(set_mask, check);
        g_gl.Uniform1i(u.semipass, 0);
        g_gl.DrawArrays(GL_TRIANGLES, 0, n);
        // The first draw could not tell which texels carry their own mask bit. This one repeats
        // them with colour writes off and only marks the stencil.
        if (check) {
            g_gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            stp_pass_stencil(true);
            g_gl.Uniform1i(u.semipass, 2);
            g_gl.DrawArrays(GL_TRIANGLES, 0, n);
            g_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        } else if (on_vram_surface && !set_mask) {
            // Texels carrying their mask bit were written with stencil 0.
            s_stencil_valid = false;
        }
    } else if (cls == 4) {
        // Class 4 blends in a single draw with no separate opaque pass, so the levelling comes
        // before it.
        if (in_levels) level_stp_texels();
        apply_blend_basis(4, true);
        stencil_marks_only(set_mask, on_vram_surface);
        g_gl.Uniform1i(u.semipass, 0);
        // in_levels holds only while accurate blending is off, so putting the uniform back to 0
        // restores its regular value.
        if (in_levels) g_gl.Uniform1i(u.accurate, 1);
        g_gl.DrawArrays(GL_TRIANGLES, 0, n);
        if (in_levels) g_gl.Uniform1i(u.accurate, 0);
    } else {
        apply_blend(-1);
        apply_mask_stencil(set_mask, check);
        // First the texels without their STP bit, written as opaque, then those with it, blended
        // over the surface. The stencil set-up differs between the two.
        g_gl.Uniform1i(u.semipass, 1);
        g_gl.DrawArrays(GL_TRIANGLES, 0, n);
        if (in_levels) level_stp_texels();
        apply_blend_basis(cls, in_levels || s_accurate_blend != 0);
        stp_pass_stencil(check);
        g_gl.Uniform1i(u.semipass, 2);
        if (in_levels) g_gl.Uniform1i(u.accurate, 1);
        g_gl.DrawArrays(GL_TRIANGLES, 0, n);
        if (in_levels) g_gl.Uniform1i(u.accurate, 0);
    }
    if (!fetch && blend_needs_level(cls)) {
        // Level pass over the texels that blended (those with their STP bit).
        level_stp_texels();
        g_gl.Uniform1i(u.semipass, cls == 4 ? 0 : 2);
    }
    if (in_levels) {
        // The blended texels (with class 4 every texel the draw wrote) back
        // in the surface's k/31 basis, then the blend state of the last pass.
        g_gl.Uniform1i(u.semipass, cls == 4 ? 0 : 2);
        const GlLevelSave saved = blend_basis_begin(u.level);
        g_gl.DrawArrays(GL_TRIANGLES, 0, n);
        blend_basis_end(u.level, saved);
        apply_blend_basis(cls, true);
        if (cls != 4) stp_pass_stencil(check);
    }
    // Records the class in stencil bit 2 with colour writes off, leaving the mask bit alone.
    // Blended draws are marked 2. An opaque batch gets 0 when b3d is 0 and 2 when it is 1; with
    // another value both draws run and the bcls uniform tells them apart.
    if (s_bcls_on && !s_fg_drawing) {
        g_gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        g_gl.Disable(GL_BLEND);
        g_gl.Enable(GL_STENCIL_TEST);
        g_gl.StencilMask(2);
        g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        if (cls < 0 && b3d != 1) {
            g_gl.StencilFunc(GL_ALWAYS, 0, 255);
            g_gl.Uniform1i(u.bcls, 2);
            g_gl.DrawArrays(GL_TRIANGLES, 0, n);
        }
        if (cls >= 0 || b3d != 0) {
            g_gl.StencilFunc(GL_ALWAYS, 2, 255);
            g_gl.Uniform1i(u.bcls, 1);
            g_gl.DrawArrays(GL_TRIANGLES, 0, n);
        }
        g_gl.Uniform1i(u.bcls, 0);
        g_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Colour state of the last pass.
        if (cls < 0) {
            apply_mask_stencil(set_mask, check);
            if (check) stp_pass_stencil(true);
            g_gl.Uniform1i(u.semipass, check ? 2 : 0);
        } else if (cls == 4) {
            apply_blend(4);
        } else {
            apply_blend(cls);
            stp_pass_stencil(check);
            g_gl.Uniform1i(u.semipass, 2);
        }
    }
    // Callers set uniforms on the whole program, so it has to be current again on return.
    if (plain || fetch) g_gl.UseProgram(s_tex_prog);
}

// ---- Backend operations ----

void glb_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                                int u2, int v2, int clut_x, int clut_y, int tpage) {
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2}, us[3] = {u0, u1, u2}, vs[3] = {v0, v1, v2};
    const float r = (float)s_mod_r / 255.0f, g = (float)s_mod_g / 255.0f, b = (float)s_mod_b / 255.0f;
    const float colours[9] = {r, g, b, r, g, b, r, g, b};
    // Null limits let gpu_textured_triangle derive the range from the coordinates.
    TriArgs args{xs, ys, us, vs, colours, tpage, clut_x, clut_y, s_mod_raw, semi_value(), nullptr};
    textured_op([&] { sw_draw_textured_triangle(x0, y0, u0, v0, x1, y1, u1, v1, x2, y2, u2, v2, clut_x, clut_y, tpage); },
                textured_triangle_gl, &args);
    // Cleared after both draws have run, as the GL part still reads the precise values.
    clear_one_shot();
}

void glb_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                       uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, int clut_x,
                                       int clut_y, int tpage, int raw) {
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2}, us[3] = {u0, u1, u2}, vs[3] = {v0, v1, v2};
    float colours[9];
    const uint32_t cs[3] = {c0, c1, c2};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) colours[i * 3 + k] = (float)((cs[i] >> (8 * k)) & 255) / 255.0f;
    TriArgs args{xs, ys, us, vs, colours, tpage, clut_x, clut_y, raw, semi_value(), nullptr};
    textured_op(
        [&] {
            sw_draw_shaded_textured_triangle(x0, y0, u0, v0, c0, x1, y1, u1, v1, c1, x2, y2, u2, v2, c2, clut_x, clut_y,
                                             tpage, raw);
        },
        textured_triangle_gl, &args);
    clear_one_shot();
}

void glb_draw_textured_rect(int x, int y, int w, int h, int u, int v, int clut_x, int clut_y, int tpage) {
    // One texel per pixel, so the end coordinates are the start plus the size.
    RectArgs args{x, y, w, h, u, v, u + w, v + h, clut_x, clut_y, tpage};
    textured_op([&] { sw_draw_textured_rect(x, y, w, h, u, v, clut_x, clut_y, tpage); }, textured_rect_gl, &args);
}

void glb_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int clut_x, int clut_y,
                                   int tpage) {
    RectArgs args{x, y, w, h, u0, v0, u1, v1, clut_x, clut_y, tpage};
    textured_op([&] { sw_draw_textured_rect_scaled(x, y, w, h, u0, v0, u1, v1, clut_x, clut_y, tpage); },
                textured_rect_gl, &args);
}

// ---- Texture banks ----

bool gl_renderer_texture_banks_supported() { return banks_supported(); }

bool gl_renderer_select_texture_bank(int index) {
    gl_renderer_render_thread_sync("select_texture_bank");
    s_selected_bank_live_clut = false;
    // Only the low 16 bits choose the slot, so 0 and 65536 both deselect.
    const int slot = index & 65535;
    if (slot == 0) {
        s_selected_bank_tex = 0;
        return true;
    }
    if (!banks_supported()) return false;
    if (s_bank_tex[slot] == 0) {
        int width = 0, height = 0;
        const uint16_t* pixels = mods_port_texture_bank_pixels(index, &width, &height);
        if (!pixels) return false;
        // Banks come from mods: a size beyond the console's VRAM or the GL
        // limit is refused before anything is uploaded.
        if (width <= 0 || height <= 0 || width > 1024 || height > 512 ||
            (s_gl_max_dim > 0 && (width > s_gl_max_dim || height > s_gl_max_dim)))
            return false;
        // Clears older errors so the check after the upload judges this bank alone.
        while (g_gl.GetError() != GL_NO_ERROR) {
        }
        // Rows of 16-bit texels need not be multiples of 4 bytes: a width of 3 takes 6 bytes,
        // where an alignment of 4 would read 8 per row. The former unpack state is put back after
        // the upload.
        GLint align = 4, row = 0;
        g_gl.GetIntegerv(GL_UNPACK_ALIGNMENT, &align);
        g_gl.GetIntegerv(GL_UNPACK_ROW_LENGTH, &row);
        GLuint tex = 0;
        g_gl.ActiveTexture(GL_TEXTURE0);
        g_gl.GenTextures(1, &tex);
        g_gl.BindTexture(GL_TEXTURE_2D, tex);
        // The texture holds unfiltered integers, which GL can sample only with nearest filtering.
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        g_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R16UI, width, height, 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT, pixels);
        g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, align);
        g_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, row);
        g_gl.BindTexture(GL_TEXTURE_2D, 0);
        if (g_gl.GetError() != GL_NO_ERROR) {
            g_gl.DeleteTextures(1, &tex);
            return false;
        }
        s_bank_tex[slot] = tex;
    }
    s_selected_bank_tex = s_bank_tex[slot];
    return true;
}

bool gl_renderer_select_texture_bank_live_clut(int index) {
    gl_renderer_render_thread_sync("select_texture_bank_live_clut");
    if (!gl_renderer_select_texture_bank(index)) return false;
    // Set after the call above, which resets the flag. Slot 0 means no bank and never gets it.
    if ((index & 65535) != 0) s_selected_bank_live_clut = true;
    return true;
}

void gl_renderer_clear_selected_texture_bank() {
    gl_renderer_render_thread_sync("clear_selected_texture_bank");
    s_selected_bank_tex = 0;
}

// ---- Replacement cache ----

void gl_renderer_clear_hd_texture_cache() {
    gl_renderer_render_thread_sync("clear_hd_texture_cache");
    // Queued triangles may still use these textures, so they are drawn before the deletion.
    flush_both(3508);
    hiw_flush_queue();
    for (HdCacheEntry& e : s_hd_gl_cache) {
        if (e.tex && s_ctx) g_gl.DeleteTextures(1, &e.tex);
        e = HdCacheEntry{};
    }
    s_hd_gl_cache_bytes = 0;
    // GL may hand out a deleted name again. Without this reset, a new texture under the old name
    // could match the key of the last batch.
    s_tb_key.hd_tex = 0;
}

// A pure query: it does not touch last_use, so asking does not keep an entry from being evicted.
int gl_renderer_hd_texture_cached(uint64_t key, uint64_t generation, uint32_t* out_w, uint32_t* out_h) {
    for (const HdCacheEntry& e : s_hd_gl_cache)
        if (e.tex && e.key == key && e.generation == generation) {
            if (out_w) *out_w = e.width;
            if (out_h) *out_h = e.height;
            return 1;
        }
    return 0;
}

void textured_shutdown() {
    // Without a context the names are only forgotten, not deleted, so a later start finds empty
    // slots and uploads again.
    for (HdCacheEntry& e : s_hd_gl_cache) {
        if (e.tex && s_ctx) g_gl.DeleteTextures(1, &e.tex);
        e = HdCacheEntry{};
    }
    s_hd_gl_cache_bytes = 0;
    for (GLuint& t : s_bank_tex) {
        if (t && s_ctx) g_gl.DeleteTextures(1, &t);
        t = 0;
    }
    s_selected_bank_tex = 0;
    s_selected_bank_live_clut = false;
}

// ---- Shading options ----

namespace {
// Sets a uniform on a program that may not be current and then restores the one that was. A
// missing program or uniform is skipped.
void set_uniform_keep_program(GLuint prog, GLint loc, int value) {
    if (!prog || loc < 0) return;
    GLint current = 0;
    g_gl.GetIntegerv(GL_CURRENT_PROGRAM, &current);
    g_gl.UseProgram(prog);
    g_gl.Uniform1i(loc, value);
    g_gl.UseProgram((GLuint)current);
}
}  // namespace

void gl_renderer_set_texture_lod(int on, int aniso) {
    gl_renderer_render_thread_sync("texture_lod");
    aniso = std::clamp(aniso, 1, 16);
    // With no context there is no batch to flush and no program to update, so the values are just
    // stored.
    if (!s_ctx) {
        s_tex_lod = on != 0;
        s_tex_aniso = aniso;
        return;
    }
    // Triangles already queued are drawn with the old setting before the shared uniform changes.
    flush_both(5189);
    hiw_flush_queue();
    s_tex_lod = on != 0;
    s_tex_aniso = aniso;
    // Only the anisotropy is a uniform; the level-of-detail switch travels in each triangle's
    // filter word.
    set_uniform_keep_program(s_tex_prog, s_tex_u.aniso, s_tex_aniso);
}

int gl_renderer_texture_lod() { return s_tex_lod; }
int gl_renderer_anisotropy() { return s_tex_aniso; }

// Flat and textured programs both get the value, so the two kinds of triangle blend alike.
void accurate_apply_uniforms() {
    set_uniform_keep_program(s_tex_prog, s_tex_u.accurate, s_accurate_blend);
    set_uniform_keep_program(s_geo_prog, s_geo_u.accurate, s_accurate_blend);
}

void gl_renderer_set_accurate_blending(int on) {
    gl_renderer_render_thread_sync("accurate_blending");
    if (!s_ctx) {
        s_accurate_blend = on != 0;
        return;
    }
    flush_both(5209);
    hiw_flush_queue();
    s_accurate_blend = on != 0;
    accurate_apply_uniforms();
}

int gl_renderer_accurate_blending() { return s_accurate_blend; }

void dither_apply_uniforms() {
    set_uniform_keep_program(s_tex_prog, s_tex_u.dither, s_dither_mode);
    set_uniform_keep_program(s_geo_prog, s_geo_u.dither, s_dither_mode);
}

void gl_renderer_set_dithering(int mode) {
    gl_renderer_render_thread_sync("dithering");
    // Values other than 1 and 2 turn dithering off, before the comparison below, so an unknown
    // mode while it is already off costs no flush.
    if (mode != 1 && mode != 2) mode = 0;
    if (mode == s_dither_mode) return;
    if (!s_ctx) {
        s_dither_mode = mode;
        return;
    }
    // The mode is both a uniform and part of each vertex's semi code, so older triangles must be
    // drawn before either changes.
    flush_both(5232);
    hiw_flush_queue();
    s_dither_mode = mode;
    dither_apply_uniforms();
}

int gl_renderer_dithering() { return s_dither_mode; }
