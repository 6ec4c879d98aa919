// Generated-frame surfaces, the blit of frame generation, and reprojection:
// a classification buffer built from the newer frame's primitives, a
// depth-tested grid warp of its last-seen image to the camera of the phase,
// and a resolve of the pixels that must not move (see fg_reproject.h).
#include "renderer/framegen/fg_reproject.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/sdl3/sdl3_video.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_record.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/wide.h"

namespace {

// Returns 0 when the counter reports no frequency, so timings then come out as 0 instead of
// dividing by zero.
uint64_t perf_ns() {
    const double f = (double)sdl3::SDL_GetPerformanceFrequency();
    return f > 0 ? (uint64_t)((double)sdl3::SDL_GetPerformanceCounter() * 1e9 / f) : 0;
}

// Zero handles are skipped and the handles are zeroed afterwards, so it can be called on a surface
// that is half built or already gone.
void delete_surface(GLuint* tex, GLuint* rb, GLuint* fbo) {
    if (*fbo) g_gl.DeleteFramebuffers(1, fbo);
    if (*tex) g_gl.DeleteTextures(1, tex);
    if (*rb) g_gl.DeleteRenderbuffers(1, rb);
    *tex = *rb = *fbo = 0;
}

// Places classification vertices given in buffer texels. Inverse depth is interpolated across the
// triangle, which is right because 1/Z is linear in screen space and w is 1 here. Class and view
// are flat, as a value between two of them would mean nothing.
const char* k_zvs = R"(#version 330 core
layout(location = 0) in vec4 a;
layout(location = 1) in float av;
uniform vec2 u_size;
out float v_iz;
flat out float v_id;
flat out float v_view;
void main() {
    gl_Position = vec4(a.x / u_size.x * 2.0 - 1.0, a.y / u_size.y * 2.0 - 1.0, 0.0, 1.0);
    v_iz = a.z;
    v_id = a.w;
    v_view = av;
}
)";
// A texel of the classification buffer holds inverse depth, class and view, in that order. The
// warp and resolve shaders read it back in this layout.
const char* k_zfs = R"(#version 330 core
in float v_iz;
flat in float v_id;
flat in float v_view;
out vec4 o;
void main() { o = vec4(v_iz, v_id, v_view, 1.0); }
)";

// Builds a grid of one-pixel cells from gl_VertexID alone, six vertices to a cell. A cell is bad
// if a corner is not class 1, the corners' views differ, or their depths spread too far: with a
// nearest depth of 1000 the limit is 1064. A good vertex is taken back to 3D with its view's
// centre and scale, moved by that view's three matrix rows and projected again. The new depth is
// held to at least 16 and a quarter of the old, so a point cannot reach or pass the camera plane.
const char* k_wvs = R"(#version 330 core
uniform sampler2D u_z;
uniform vec2 u_zsize;
uniform float u_zs;
uniform vec2 u_grid;
uniform vec2 u_size;
uniform vec2 u_ox;
uniform vec4 u_view[4];
uniform vec4 u_M[12];
out vec2 v_src;
flat out float v_bad;
const vec2 k_corner[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(1, 0), vec2(1, 1), vec2(0, 1));
vec4 zat(vec2 p) {
    ivec2 t = clamp(ivec2(p * u_zs), ivec2(0), ivec2(u_zsize) - 1);
    return texelFetch(u_z, t, 0);
}
void main() {
    int cells_x = int(u_grid.x) - 1;
    int cell = gl_VertexID / 6;
    vec2 c = vec2(float(cell % cells_x), float(cell / cells_x));
    vec2 p = c + k_corner[gl_VertexID % 6];
    bool bad = false;
    float zmin = 1e30, zmax = 0.0;
    int view = -1;
    for (int i = 0; i < 4; ++i) {
        vec4 s = zat(c + vec2(float(i & 1), float(i >> 1)));
        if (s.y < 0.5 || s.y > 1.5 || s.x <= 0.0) { bad = true; continue; }
        int v = int(s.z + 0.5);
        if (view < 0) view = v; else if (v != view) bad = true;
        float z = 1.0 / s.x;
        zmin = min(zmin, z);
        zmax = max(zmax, z);
    }
    if (!bad && zmax > zmin * 1.06 + 4.0) bad = true;
    vec4 own = zat(p);
    vec2 q = p;
    float depth = 1.0;
    if (!bad && own.x > 0.0 && view >= 0 && view < 4 && u_view[view].w > 0.5) {
        vec4 vw = u_view[view];
        float Z = 1.0 / own.x;
        vec2 rel = p - u_ox;
        vec3 P = vec3((rel.x - vw.x) * Z / vw.z, (rel.y - vw.y) * Z / vw.z, Z);
        vec3 Q = vec3(dot(u_M[3 * view].xyz, P) + u_M[3 * view].w, dot(u_M[3 * view + 1].xyz, P) + u_M[3 * view + 1].w,
                      dot(u_M[3 * view + 2].xyz, P) + u_M[3 * view + 2].w);
        Q.z = max(Q.z, max(16.0, 0.25 * Z));
        q = vec2(vw.z * Q.x / Q.z + vw.x, vw.z * Q.y / Q.z + vw.y) + u_ox;
        depth = clamp(Q.z / 262144.0, 0.0, 1.0);
    } else {
        bad = true;
    }
    gl_Position = vec4(q / u_size * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    v_src = p;
    v_bad = bad ? 1.0 : 0.0;
}
)";
// Bad cells are discarded, so the unmoved copy already in the target shows through. The source is
// fetched texel by texel, without filtering, at the vertex's old position.
const char* k_wfs = R"(#version 330 core
uniform sampler2D u_src;
uniform vec2 u_srcorg;
uniform float u_S;
uniform int u_dbg;
in vec2 v_src;
flat in float v_bad;
out vec4 o;
void main() {
    if (v_bad > 0.0) discard;
    if (u_dbg == 1) { o = vec4(fract(v_src / 32.0), 0.5, 1.0); return; }
    o = texelFetch(u_src, ivec2((u_srcorg + v_src) * u_S), 0);
}
)";

// One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole viewport without a
// vertex buffer.
const char* k_rvs = R"(#version 330 core
void main() {
    vec2 c = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(c, 0.0, 1.0);
}
)";
// Decides per pixel what survives the warp. Class 0, which is also the cleared background, takes
// the newer image unmoved. Classes 1 and 2 are discarded and keep what the target holds. Class 3
// takes the older image if there is one, else the newer.
const char* k_rfs = R"(#version 330 core
uniform sampler2D u_src;
uniform sampler2D u_z;
uniform sampler2D u_prev;
uniform vec2 u_zsize;
uniform vec2 u_org;
uniform vec2 u_srcorg;
uniform float u_S;
uniform int u_has_prev;
uniform int u_dbg;
out vec4 o;
void main() {
    vec2 pixel = floor(gl_FragCoord.xy);
    vec2 p = (pixel - u_org) / u_S;
    ivec2 zt = clamp(ivec2(p * 2.0), ivec2(0), ivec2(u_zsize) - 1);
    float c = texelFetch(u_z, zt, 0).y;
    ivec2 t = ivec2(pixel - u_org + u_srcorg * u_S);
    if (u_dbg == 2) {
        int k = int(c + 0.5);
        o = vec4(k == 1 ? 0.0 : 1.0, k == 2 ? 1.0 : 0.0, k == 3 ? 1.0 : (k == 0 ? 0.5 : 0.0), 1.0);
        return;
    }
    if (c > 2.5) { o = u_has_prev == 1 ? texelFetch(u_prev, t, 0) : texelFetch(u_src, t, 0); return; }
    if (c > 0.5) discard;
    o = texelFetch(u_src, t, 0);
}
)";

// Uniform locations of the three programs, valid once rp_resources has succeeded.
struct ZUniforms {
    GLint size;
} s_zu;
struct WUniforms {
    GLint z, zsize, zs, grid, size, ox, view, M, src, srcorg, S, dbg;
} s_wu;
struct RUniforms {
    GLint src, z, zsize, org, srcorg, S, prev, has_prev, dbg;
} s_ru;

// Judged by the first character alone: an unset or empty variable and one starting with 0 are off,
// and other text is on.
bool env_on(const char* name) {
    const char* e = std::getenv(name);
    return e && e[0] && e[0] != '0';
}

// Ensures room for one more vertex of five floats. The first block of 327680 floats holds 65536
// vertices, and later ones double it. On failure the old buffer and its contents stay valid.
bool grow_vertices() {
    if (s_rp_vcap - s_rp_vn >= 5) return true;
    const uint32_t cap = s_rp_vcap ? (s_rp_vcap > UINT32_MAX / 2 ? 0 : s_rp_vcap * 2) : 327680u;
    if (!cap) return false;
    float* v = static_cast<float*>(std::realloc(s_rp_v, (size_t)cap * sizeof(float)));
    if (!v) return false;
    s_rp_v = v;
    s_rp_vcap = cap;
    return true;
}

// The order x, y, inverse depth, class, view has to match the attribute pointers set in
// rp_resources, with 20 bytes to a vertex.
bool push_vertex(float x, float y, float iz, float cls, float view) {
    if (!grow_vertices()) return false;
    float* o = s_rp_v + s_rp_vn;
    o[0] = x, o[1] = y, o[2] = iz, o[3] = cls, o[4] = view;
    s_rp_vn += 5;
    return true;
}

bool is_tri(uint16_t op) {
    return op == RTH_FLAT_TRI || op == RTH_GOURAUD_TRI || op == RTH_TEX_TRI || op == RTH_SHADED_TEX_TRI ||
           op == RTH_PROJECTED;
}
// Lines are in neither group, so they leave no mark in the classification buffer.
bool is_rect(uint16_t op) { return op == RTH_FLAT_RECT || op == RTH_TEX_RECT || op == RTH_TEX_RECT_SCALED; }

// Walks a record's commands: op, payload words and the primitive index.
template <typename Fn>
void each_command(const FgFrame* f, Fn fn) {
    // Applies the same bounds as the walk in fg_replay. A primitive index out of range is passed
    // as -1, so a callback needs to test only its sign before using it. A callback that returns
    // false ends the walk.
    for (uint32_t c = 0; c < f->ncmd; ++c) {
        const uint64_t at = f->off[c];
        if (at + 8 > f->cmd_used) break;
        uint16_t op;
        uint32_t bytes;
        std::memcpy(&op, f->cmd + at, 2);
        std::memcpy(&bytes, f->cmd + at + 4, 4);
        if (at + 8 + bytes > f->cmd_used) continue;
        const int32_t pi = c < f->map_cap ? f->map[c] : -1;
        if (!fn(op, reinterpret_cast<const int32_t*>(f->cmd + at + 8), bytes,
                pi >= 0 && (uint32_t)pi < f->prims.count ? pi : -1))
            return;
    }
}

}  // namespace

// Copies without scaling. The scissor test is turned off because it also clips blits. Both
// framebuffer bindings are 0 afterwards, so a caller that goes on drawing must bind its target
// again.
void fg_blit2(GLuint src_fbo, GLuint dst_fbo, int sx, int sy, int dx, int dy, int width, int height) {
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, src_fbo);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, dst_fbo);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.BlitFramebuffer(sx, sy, sx + width, sy + height, dx, dy, dx + width, dy + height, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

// Gives a new surface defined contents in colour, stencil and depth. The stencil and depth masks
// are opened first, since closed masks would block those clears. The flush submits the work now
// and not at the first real use.
void fg_surface_warm(GLuint fbo) {
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.ClearColor(0, 0, 0, 0);
    g_gl.StencilMask(0xFF);
    g_gl.ClearStencil(0);
    g_gl.ClearDepth(1.0);
    g_gl.DepthMask(GL_TRUE);
    g_gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.Flush();
    fg_cost_ready();
    fg_cost_cold(&s_fg_cost, 2);
}

// Keeps the standard surface, and the wide one when asked, in step with the current scale. Returns
// 0 if a needed surface could not be made, in which case its handles are zero.
int fg_surfaces_ensure(int wide) {
    const int S = s_hr_scale;
    if (s_fg_hr_S != S) {
        delete_surface(&s_fg_hr_tex, &s_fg_hr_rb, &s_fg_hr_fbo);
        // The stored scale goes to 0 before the allocation and is set only on success, so a failed
        // attempt is repeated on the next call.
        s_fg_hr_S = 0;
        if (!hr_alloc_surface(S, &s_fg_hr_tex, &s_fg_hr_rb, &s_fg_hr_fbo)) {
            delete_surface(&s_fg_hr_tex, &s_fg_hr_rb, &s_fg_hr_fbo);
            return 0;
        }
        s_fg_hr_S = S;
        fg_surface_warm(s_fg_hr_fbo);
    }
    if (!wide) return 1;
    // The wide surface depends on its width as well as on the scale, and a change in either
    // rebuilds it.
    if (s_fg_w_S == S && s_fg_w_w == g_wide_w) return 1;
    delete_surface(&s_fg_w_tex, &s_fg_w_rb, &s_fg_w_fbo);
    s_fg_w_S = 0;
    if (g_wide_w <= 0 || !wide_alloc_surface(S, &s_fg_w_tex, &s_fg_w_rb, &s_fg_w_fbo)) {
        delete_surface(&s_fg_w_tex, &s_fg_w_rb, &s_fg_w_fbo);
        return 0;
    }
    s_fg_w_S = S;
    s_fg_w_w = g_wide_w;
    fg_surface_warm(s_fg_w_fbo);
    return 1;
}

int rp_resources() {
    // The warp program doubles as the sign that setup is complete, so later calls return here.
    if (s_rp_wprog) return 1;
    fg_cost_ready();
    fg_cost_cold(&s_fg_cost, 4);
    s_rp_rprog = build_program_ex(k_rvs, k_rfs, 0);
    s_rp_zprog = build_program_ex(k_zvs, k_zfs, 0);
    s_rp_wprog = build_program_ex(k_wvs, k_wfs, 0);
    // Success needs all three programs and Uniform4fv, which uploads the views and matrices.
    // Otherwise whatever was built is deleted and zeroed, and reprojection is switched off.
    if (!s_rp_rprog || !s_rp_zprog || !s_rp_wprog || !g_gl.Uniform4fv) {
        for (GLuint* p : {&s_rp_rprog, &s_rp_zprog, &s_rp_wprog}) {
            if (*p) g_gl.DeleteProgram(*p);
            *p = 0;
        }
        s_fg_reproject = 0;
        return 0;
    }
    s_zu.size = g_gl.GetUniformLocation(s_rp_zprog, "u_size");
    const GLuint w = s_rp_wprog, r = s_rp_rprog;
    s_wu = WUniforms{g_gl.GetUniformLocation(w, "u_z"),     g_gl.GetUniformLocation(w, "u_zsize"),
                     g_gl.GetUniformLocation(w, "u_zs"),    g_gl.GetUniformLocation(w, "u_grid"),
                     g_gl.GetUniformLocation(w, "u_size"),  g_gl.GetUniformLocation(w, "u_ox"),
                     g_gl.GetUniformLocation(w, "u_view"),  g_gl.GetUniformLocation(w, "u_M"),
                     g_gl.GetUniformLocation(w, "u_src"),   g_gl.GetUniformLocation(w, "u_srcorg"),
                     g_gl.GetUniformLocation(w, "u_S"),     g_gl.GetUniformLocation(w, "u_dbg")};
    s_ru = RUniforms{g_gl.GetUniformLocation(r, "u_src"),    g_gl.GetUniformLocation(r, "u_z"),
                     g_gl.GetUniformLocation(r, "u_zsize"),  g_gl.GetUniformLocation(r, "u_org"),
                     g_gl.GetUniformLocation(r, "u_srcorg"), g_gl.GetUniformLocation(r, "u_S"),
                     g_gl.GetUniformLocation(r, "u_prev"),   g_gl.GetUniformLocation(r, "u_has_prev"),
                     g_gl.GetUniformLocation(r, "u_dbg")};
    const char* d = std::getenv("PSX_RP_DEBUG");
    s_rp_dbg = d ? std::atoi(d) : 0;
    s_rp_noprev = env_on("PSX_RP_NOPREV") ? 1 : 0;
    g_gl.GenVertexArrays(1, &s_rp_vao);
    g_gl.GenBuffers(1, &s_rp_vbo);
    g_gl.BindVertexArray(s_rp_vao);
    g_gl.BindBuffer(GL_ARRAY_BUFFER, s_rp_vbo);
    g_gl.EnableVertexAttribArray(0);
    // Attribute 0 takes the first four floats and attribute 1 the view at byte 16, with a stride
    // of 20 bytes.
    g_gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 20, nullptr);
    g_gl.EnableVertexAttribArray(1);
    g_gl.VertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(16));
    // The warp and the resolve make their vertices from gl_VertexID, yet a core profile draw still
    // needs a vertex array bound. This one stays empty.
    g_gl.GenVertexArrays(1, &s_rp_evao);
    g_gl.BindVertexArray(0);
    g_gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    return 1;
}

// Tells whether a triangle moved by itself and not just with the camera. All three corners must be
// placed as FG_OBJECT and have a view, and at least one must lie away from where the camera's
// motion alone would have put it.
int rp_is_car(const FgPrimList* prims, uint32_t i) {
    if (!s_fg_verts || i >= prims->count || (uint64_t)3 * i + 2 >= s_fg_verts_cap) return 0;
    const FgPrim& p = prims->items[i];
    int moving = 0;
    for (int k = 0; k < 3; ++k) {
        const FgVertPlace& vp = s_fg_verts[3 * i + k];
        if (vp.kind != FG_OBJECT || vp.view == 0xFF) return 0;
        float m[9], t[3];
        // At phase 0 the affine carries a newer position into the older camera, so the result can
        // be compared with the older position in vp.pos.
        if (!fg_view_affine(&s_fg_fit, vp.view, 0.0, m, t)) return 0;
        double e2 = 0;
        for (int r = 0; r < 3; ++r) {
            const double q = (double)m[3 * r] * p.pos[k][0] + (double)m[3 * r + 1] * p.pos[k][1] +
                             (double)m[3 * r + 2] * p.pos[k][2] + t[r];
            e2 += (q - vp.pos[r]) * (q - vp.pos[r]);
        }
        // The tolerance grows with depth: at a depth of 999 a corner must be more than 40 units
        // off to count as moving.
        if (std::sqrt(e2) > (std::fabs((double)p.pos[k][2]) + 1) * 0.04) moving = 1;
    }
    return moving;
}

// Adds a rectangle as two triangles of class 0, which marks pixels that stay where they are. The
// count rises with each stored vertex, so it matches the buffer even if memory runs out midway.
int rp_push_quad(uint32_t* count, float x0, float y0, float x1, float y1) {
    const float v[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (const auto& p : v) {
        if (!push_vertex(p[0], p[1], 0, 0, 0)) return 0;
        ++*count;
    }
    return 1;
}

// Makes the image of the phase from the newer frame's stored image: copy it, classify its pixels,
// warp those that follow the camera, then put back those that must not move. Returns 1 on success.
// After a 0 the caller has to produce the frame in another way.
int fg_reproject(const FgFrame* newer, const FgFrame* older, double phase, GLuint dst, int dest_x, int dest_y, int w,
                 int h, float off, int S) {
    if (!rp_resources() || w < 1 || h < 1) return 0;
    // The frame numbers come from pointer subtraction, so newer and older must both be elements of
    // s_fg_l.
    const int ri = (int)(newer - s_fg_l);
    const int oi = older ? (int)(older - s_fg_l) : -1;
    const FgPrimList& np = newer->prims;
    const bool have_verts = s_fg_verts && s_fg_verts_cap >= np.count * 3;
    float views[4][4] = {};
    {
        double acc[4][4] = {};
        for (uint32_t i = 0; have_verts && i < np.count; ++i)
            for (int k = 0; k < 3; ++k) {
                const FgVertPlace& vp = s_fg_verts[3 * i + k];
                const FgPrim& p = np.items[i];
                const double X = p.pos[k][0], Y = p.pos[k][1], Z = p.pos[k][2], H = p.scale[k];
                // Only corners that follow the camera, with a usable depth and scale, may
                // contribute to the estimate of a view.
                if (vp.kind != FG_CAMERA || vp.view > 3 || !(Z >= 1) || !(H > 0)) continue;
                // Subtracting the projected offset from the drawn position leaves the projection
                // centre: x = 200, X = 100, H = 200 and Z = 400 give 200 - 50 = 150. Averaging
                // over the view's corners evens out rounding.
                acc[vp.view][0] += p.x[k] - X * H / Z;
                acc[vp.view][1] += p.y[k] - Y * H / Z;
                acc[vp.view][2] += H;
                acc[vp.view][3] += 1;
            }
        for (int v = 0; v < 4; ++v) {
            if (acc[v][3] > 0) {
                views[v][0] = (float)(acc[v][0] / acc[v][3]);
                views[v][1] = (float)(acc[v][1] / acc[v][3]);
                views[v][2] = (float)(acc[v][2] / acc[v][3]);
                views[v][3] = 1;
            } else {
                // The scale is a divisor in the warp shader, so an empty view gets 1. Its valid
                // flag stays 0, which makes the shader reject its cells.
                views[v][2] = 1;
            }
        }
    }
    double largest = 0;
    for (uint32_t v = 0; v < s_fg_fit.views && v < FG_MAX_VIEWS; ++v) {
        const float* a = s_fg_fit.view[v].area;
        largest = std::fmax(largest, ((double)a[2] - a[0]) * ((double)a[3] - a[1]));
    }
    // Views below 15 percent of the largest one are treated as small insets and are not warped. If
    // the largest is 320 x 240, the limit is 11520 square pixels.
    const double A = 0.15 * largest;
    auto view_area = [](int v) {
        const float* a = s_fg_fit.view[v].area;
        return ((double)a[2] - a[0]) * ((double)a[3] - a[1]);
    };

    GLint vp_saved[4];
    g_gl.GetIntegerv(GL_VIEWPORT, vp_saved);
    const bool sc = g_gl.IsEnabled(GL_SCISSOR_TEST), bl = g_gl.IsEnabled(GL_BLEND), st = g_gl.IsEnabled(GL_STENCIL_TEST);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.Disable(GL_BLEND);
    g_gl.Disable(GL_STENCIL_TEST);
    // Used on success and on failure alike, so that the viewport and the three switches turned off
    // above come back as they were.
    auto restore_enables = [&] {
        g_gl.Viewport(vp_saved[0], vp_saved[1], vp_saved[2], vp_saved[3]);
        if (sc) g_gl.Enable(GL_SCISSOR_TEST);
        else g_gl.Disable(GL_SCISSOR_TEST);
        if (bl) g_gl.Enable(GL_BLEND);
        if (st) g_gl.Enable(GL_STENCIL_TEST);
    };
    auto fail = [&] {
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        restore_enables();
        ++s_rp_fallback;
        return 0;
    };
    int j = -1;
    // Two stored images exist, and either may belong to the newer frame; the most recent slot is
    // tried first. The size must match exactly, since the shaders fetch by texel position.
    if (s_rp_ls_li[s_rp_ls_new] == ri) j = s_rp_ls_new;
    else if (s_rp_ls_li[1 - s_rp_ls_new] == ri) j = 1 - s_rp_ls_new;
    if (j < 0 || !s_rp_ls_fbo[j] || s_rp_ls_S[j] != S || s_rp_ls_w[j] != w * S || s_rp_ls_h[j] != h * S)
        return fail();
    // The other slot serves as the older image only if it really holds that frame at the same
    // size. Without it, class 3 pixels fall back to the newer image.
    int prev = -1;
    if (oi >= 0 && s_rp_ls_li[1 - j] == oi && s_rp_ls_fbo[1 - j] && s_rp_ls_w[1 - j] == s_rp_ls_w[j] &&
        s_rp_ls_h[1 - j] == s_rp_ls_h[j])
        prev = 1 - j;
    // This copy is the base layer: it shows wherever the warp discards a cell and the resolve does
    // not write.
    fg_blit2(s_rp_ls_fbo[j], dst, 0, 0, dest_x * S, dest_y * S, s_rp_ls_w[j], s_rp_ls_h[j]);

    // The classification does not depend on the phase, so further phases of the same frame reuse
    // it. The height is not part of the key but is checked through s_rp_zh.
    const uint64_t key = s_fg_flips * 4096ull + (uint64_t)ri * 1024ull + (uint64_t)w;
    const int zw = 2 * w, zh = 2 * h;
    if (!(s_rp_key == key && s_rp_zw == zw && s_rp_zh == zh && s_rp_zfbo)) {
        const uint64_t t0 = perf_ns();
        if (s_rp_zw != zw || s_rp_zh != zh || !s_rp_zfbo) {
            if (s_rp_zfbo) g_gl.DeleteFramebuffers(1, &s_rp_zfbo);
            if (s_rp_ztex) g_gl.DeleteTextures(1, &s_rp_ztex);
            // The sizes are forgotten before the new texture is made, so that after a failure the
            // next call does not take the buffer for a usable one.
            s_rp_zfbo = s_rp_ztex = 0;
            s_rp_zw = s_rp_zh = 0;
            fg_cost_cold(&s_fg_cost, 3);
            // Floating-point texels are needed because class numbers reach 3 and inverse depths
            // can be very small. There are two texels per pixel in each direction.
            s_rp_ztex = make_tex(GL_RGBA32F, zw, zh, GL_RGBA, GL_FLOAT);
            if (!s_rp_ztex || !make_fbo(&s_rp_zfbo, s_rp_ztex, 0)) {
                if (s_rp_zfbo) g_gl.DeleteFramebuffers(1, &s_rp_zfbo);
                s_rp_zfbo = 0;
                return fail();
            }
            s_rp_zw = zw;
            s_rp_zh = zh;
        }
        if (np.count > s_rp_needle_cap) {
            uint8_t* n = static_cast<uint8_t*>(std::realloc(s_rp_needle, np.count));
            if (!n) return fail();
            s_rp_needle = n;
            s_rp_needle_cap = np.count;
        }
        if (np.count) fg_hud_match(&np, older && older->valid ? &older->prims : nullptr, 24.0f, s_rp_needle);
        // Records how many primitives the table covers; fg_replay compares this with its own count
        // before it trusts the entries.
        s_rp_needle_n = np.count;
        s_rp_vn = 0;
        uint32_t count = 0;
        bool ok = true;
        // The first pass follows the frame's draw order. With the depth test off, later primitives
        // overwrite earlier ones just as they did on screen.
        each_command(newer, [&](uint16_t op, const int32_t* a, uint32_t bytes, int32_t pi) {
            if (is_tri(op) && pi >= 0 && have_verts) {
                const FgPrim& p = np.items[pi];
                const FgVertPlace* vp = &s_fg_verts[3 * pi];
                const int car = rp_is_car(&np, (uint32_t)pi);
                bool usable[3];
                int v = -1;
                for (int k = 0; k < 3; ++k) {
                    // Objects that hold still follow the camera like the world does, so they may
                    // be warped. Those that rp_is_car reports may not.
                    usable[k] = (vp[k].kind == FG_CAMERA || (vp[k].kind == FG_OBJECT && !car)) && p.pos[k][2] >= 1;
                    if (usable[k] && v < 0) v = vp[k].view;
                }
                int cls = 0;
                // Class 1 needs all three corners in one view that has an estimate, a good fit and
                // enough area, because the shader applies a single matrix to the whole cell.
                if (usable[0] && usable[1] && usable[2] && v >= 0 && v <= 3 && vp[0].view == v && vp[1].view == v &&
                    vp[2].view == v && views[v][3] > 0 && (uint32_t)v < s_fg_fit.views && s_fg_fit.view[v].ok &&
                    view_area(v) >= A) {
                    cls = 1;
                } else {
                    // Class 2 marks geometry with a known source that cannot be warped. A sourced
                    // triangle in a small view is not given it and ends up as class 0, or as 3 if
                    // the needle table lists it.
                    const bool sourced = p.src_id[0] || p.src_id[1] || p.src_id[2];
                    if (sourced && (v < 0 || v > 3 || view_area(v) >= A)) cls = 2;
                    else if (s_rp_needle[pi]) cls = 3;
                }
                for (int k = 0; k < 3 && ok; ++k) {
                    // Positions are doubled to match the buffer's two texels per pixel. Inverse
                    // depth is stored for class 1 alone, and the warp refuses texels where it is
                    // 0.
                    ok = push_vertex((p.x[k] + off) * 2, p.y[k] * 2, cls == 1 ? 1.0f / p.pos[k][2] : 0.0f,
                                     (float)cls, cls == 1 ? (float)v : 0.0f);
                    count += ok;
                }
            } else if (is_rect(op) && bytes >= 16) {
                ok = rp_push_quad(&count, (a[0] - newer->disp_x + off) * 2, (a[1] - newer->disp_y) * 2,
                                  (a[0] + a[2] - newer->disp_x + off) * 2, (a[1] + a[3] - newer->disp_y) * 2);
            }
            return ok;
        });
        // The second pass stamps class 0 over small screen items, on top of whatever the first
        // pass put there. Depending on the frame passed, it covers where they are now or where
        // they were before.
        auto second = [&](const FgFrame* f, float o, bool is_newer) {
            each_command(f, [&](uint16_t op, const int32_t* a, uint32_t bytes, int32_t pi) {
                if (is_rect(op) && bytes >= 16) {
                    if (a[2] <= 160 && a[3] <= 120)
                        ok = rp_push_quad(&count, (a[0] - f->disp_x + o) * 2, (a[1] - f->disp_y) * 2,
                                          (a[0] + a[2] - f->disp_x + o) * 2, (a[1] + a[3] - f->disp_y) * 2);
                } else if (is_tri(op) && pi >= 0) {
                    const FgPrim& p = f->prims.items[pi];
                    const bool nosource = !p.src_id[0] && !p.src_id[1] && !p.src_id[2];
                    const double aw = (double)p.area[2] - p.area[0], ah = (double)p.area[3] - p.area[1];
                    const bool small = aw > 0 && ah > 0 && aw * ah < A;
                    const float sx = std::fmax(p.x[0], std::fmax(p.x[1], p.x[2])) - std::fmin(p.x[0], std::fmin(p.x[1], p.x[2]));
                    const float sy = std::fmax(p.y[0], std::fmax(p.y[1], p.y[2])) - std::fmin(p.y[0], std::fmin(p.y[1], p.y[2]));
                    const bool tiny = sx <= 160 && sy <= 120;
                    const bool needle = is_newer && s_rp_needle && (uint32_t)pi < s_rp_needle_n && s_rp_needle[pi];
                    // Small means either no source and a limited extent, or a view below the area
                    // limit. A triangle without a source that is in the needle table is skipped,
                    // so that it keeps class 3.
                    if (((nosource && tiny) || small) && !(needle && nosource))
                        for (int k = 0; k < 3 && ok; ++k) {
                            ok = push_vertex((p.x[k] + o) * 2, p.y[k] * 2, 0, 0, 0);
                            count += ok;
                        }
                }
                return ok;
            });
        };
        if (ok) second(newer, off, true);
        // The older frame may have a different wide offset, so the difference is added to bring
        // its items into the newer frame's columns.
        if (ok && older && older->valid) second(older, off + (float)(older->wide_off - newer->wide_off), false);
        if (!ok) return fail();
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_rp_zfbo);
        g_gl.Viewport(0, 0, zw, zh);
        // Texels that nothing covers read as class 0 and thus show the newer image unmoved.
        g_gl.ClearColor(0, 0, 0, 0);
        g_gl.Clear(GL_COLOR_BUFFER_BIT);
        g_gl.Disable(GL_DEPTH_TEST);
        if (count) {
            g_gl.UseProgram(s_rp_zprog);
            g_gl.Uniform2f(s_zu.size, (float)zw, (float)zh);
            g_gl.BindVertexArray(s_rp_vao);
            g_gl.BindBuffer(GL_ARRAY_BUFFER, s_rp_vbo);
            g_gl.BufferData(GL_ARRAY_BUFFER, (GLsizeiptr)count * 20, s_rp_v, GL_STREAM_DRAW);
            g_gl.DrawArrays(GL_TRIANGLES, 0, (GLsizei)count);
            g_gl.BindBuffer(GL_ARRAY_BUFFER, 0);
            g_gl.BindVertexArray(0);
            g_gl.UseProgram(0);
        }
        // The key is stored only once the buffer has been drawn, so that a build which failed is
        // not mistaken for a finished one.
        s_rp_key = key;
        s_rp_zn = count;
        s_rp_t_z = (double)(perf_ns() - t0) * 1e-6;
    }

    const uint64_t tw0 = perf_ns();
    float M[12][4] = {};
    for (uint32_t v = 0; v < s_fg_fit.views && v < 4; ++v) {
        float m[9], t[3];
        if (!fg_view_affine(&s_fg_fit, (int)v, phase, m, t)) continue;
        // A view's affine takes three consecutive rows of four values, rotation first and
        // translation last, which is how the warp shader indexes u_M.
        for (int r = 0; r < 3; ++r) {
            M[3 * v + r][0] = m[3 * r];
            M[3 * v + r][1] = m[3 * r + 1];
            M[3 * v + r][2] = m[3 * r + 2];
            M[3 * v + r][3] = t[r];
        }
    }
    // The blit left no framebuffer bound. The scissor is needed besides the viewport because a
    // clear ignores the viewport and would wipe depth outside the destination.
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, dst);
    g_gl.Viewport(dest_x * S, dest_y * S, w * S, h * S);
    g_gl.Scissor(dest_x * S, dest_y * S, w * S, h * S);
    g_gl.Enable(GL_SCISSOR_TEST);
    g_gl.DepthMask(GL_TRUE);
    g_gl.ClearDepth(1.0);
    g_gl.Clear(GL_DEPTH_BUFFER_BIT);
    // Warped cells may overlap, and the depth test lets the one nearest to the camera win.
    g_gl.Enable(GL_DEPTH_TEST);
    g_gl.DepthFunc(GL_LESS);
    GLint tex1 = 0, tex2 = 0;
    // The bindings of units 1 and 2 are noted here and put back at the end.
    g_gl.ActiveTexture(GL_TEXTURE1);
    g_gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &tex1);
    g_gl.ActiveTexture(GL_TEXTURE2);
    g_gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &tex2);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, s_rp_ls_tex[j]);
    g_gl.ActiveTexture(GL_TEXTURE1);
    g_gl.BindTexture(GL_TEXTURE_2D, s_rp_ztex);
    g_gl.UseProgram(s_rp_wprog);
    g_gl.Uniform1i(s_wu.src, 0);
    g_gl.Uniform1i(s_wu.z, 1);
    g_gl.Uniform2f(s_wu.zsize, (float)zw, (float)zh);
    g_gl.Uniform1f(s_wu.zs, 2.0f);
    // The grid size counts corners, one more than the cells in each direction; the shader
    // subtracts 1 to get the cells per row.
    g_gl.Uniform2f(s_wu.grid, (float)(w + 1), (float)(h + 1));
    g_gl.Uniform2f(s_wu.size, (float)w, (float)h);
    g_gl.Uniform2f(s_wu.ox, off, 0.0f);
    g_gl.Uniform4fv(s_wu.view, 4, &views[0][0]);
    g_gl.Uniform4fv(s_wu.M, 12, &M[0][0]);
    g_gl.Uniform2f(s_wu.srcorg, 0, 0);
    g_gl.Uniform1f(s_wu.S, (float)S);
    g_gl.Uniform1i(s_wu.dbg, s_rp_dbg);
    g_gl.BindVertexArray(s_rp_evao);
    // Six vertices per pixel cell: 320 x 240 comes to 460800. The product is formed in 64 bits.
    g_gl.DrawArrays(GL_TRIANGLES, 0, (GLsizei)(6 * (int64_t)w * h));

    // The resolve must reach every pixel of the rectangle, so it runs without a depth test. The
    // warp's depths are cleared so that they do not affect later drawing into the target.
    g_gl.Disable(GL_DEPTH_TEST);
    g_gl.DepthFunc(GL_LEQUAL);
    g_gl.Clear(GL_DEPTH_BUFFER_BIT);
    g_gl.ActiveTexture(GL_TEXTURE2);
    // Without an older image the newer one is bound instead, so the sampler has a valid texture,
    // and has_prev tells the shader not to use it as the older one.
    g_gl.BindTexture(GL_TEXTURE_2D, prev >= 0 ? s_rp_ls_tex[prev] : s_rp_ls_tex[j]);
    g_gl.UseProgram(s_rp_rprog);
    g_gl.Uniform1i(s_ru.src, 0);
    g_gl.Uniform1i(s_ru.z, 1);
    g_gl.Uniform2f(s_ru.zsize, (float)zw, (float)zh);
    g_gl.Uniform2f(s_ru.org, (float)(dest_x * S), (float)(dest_y * S));
    g_gl.Uniform2f(s_ru.srcorg, 0, 0);
    g_gl.Uniform1f(s_ru.S, (float)S);
    g_gl.Uniform1i(s_ru.prev, 2);
    g_gl.Uniform1i(s_ru.has_prev, prev >= 0 && !s_rp_noprev ? 1 : 0);
    g_gl.Uniform1i(s_ru.dbg, s_rp_dbg);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    // Measures the time spent issuing the calls on the CPU, since nothing here waits for the GPU.
    s_rp_t_w = (double)(perf_ns() - tw0) * 1e-6;

    // Unit 2 is still the active one at this point, so its binding is restored first. Unit 0 is
    // left active.
    g_gl.BindTexture(GL_TEXTURE_2D, (GLuint)tex2);
    g_gl.ActiveTexture(GL_TEXTURE1);
    g_gl.BindTexture(GL_TEXTURE_2D, (GLuint)tex1);
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    restore_enables();
    g_gl.DepthMask(GL_TRUE);
    ++s_rp_frames;
    return 1;
}
