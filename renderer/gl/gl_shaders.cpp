// GLSL sources of the built-in programs. VRAM coordinates map to the scaled
// surface with row 0 at framebuffer row 0; u_shift moves GL's pixel-centre
// sampling onto the console's integer grid.
#include "renderer/gl/gl_programs.h"

#define GLSL(...) "#version 330 core\n" #__VA_ARGS__

namespace {
// Shared by the geometry and textured vertex stages: the backdrop stretch,
// the VRAM-to-clip mapping and the depth of a precise 3D vertex.
#define VRAM_MAPPING                                                                                                   \
    "uniform float u_shift; uniform float u_xoff; uniform float u_xhalf; uniform float u_xscale;\n"                    \
    "uniform float u_xcenter; uniform float u_zbias;\n"                                                                \
    "float stretch_x(float x) {\n"                                                                                     \
    "  if (u_xscale >= 0.0) return (x - u_xcenter) * u_xscale + u_xcenter;\n"                                          \
    "  float s = -u_xscale; float h = u_xhalf / s; float l = u_xcenter - h; float r = u_xcenter + h;\n"                \
    "  if (x < l) return l + (x - l) * s;\n"                                                                           \
    "  if (x > r) return r + (x - r) * s;\n"                                                                           \
    "  return x;\n"                                                                                                    \
    "}\n"                                                                                                              \
    "vec2 vram_to_clip(vec2 p) {\n"                                                                                    \
    "  float x = stretch_x(p.x);\n"                                                                                    \
    "  return vec2((x + u_shift + u_xoff) / u_xhalf - 1.0, (p.y + u_shift) / 256.0 - 1.0);\n"                          \
    "}\n"                                                                                                              \
    "float depth_of(float sz) {\n"                                                                                     \
    "  if (sz <= 0.5) return 0.0;\n"                                                                                   \
    "  float d = max(sz * (1.0 - u_zbias) - (u_zbias > 0.0 ? 48.0 : 0.0), 1.0);\n"                                     \
    "  return 1.0 - 512.0 / (d + 256.0);\n"                                                                            \
    "}\n"

// The console's triangle rule at scale 1, evaluated per fragment from the
// whole triangle (its vertices in row order top, middle, bottom, handed over
// flat by the geometry stage): the fixed-point edge walk decides coverage
// (rows top..bottom-1, columns left..right-1) and attributes are taken at the
// exact edge points of the row and spread over the integer span, in the same
// single-precision steps as the software rasteriser. An edge's x at a row is
// its start x plus the row count times its per-row step, the step's whole
// part and 16.16 fraction (rounded up) made once per triangle by the
// geometry stage (edge_step), so no fragment divides integers.
#define SPAN_RULE                                                                                                      \
    "struct SwSpan { bool inside; bool upper; bool short_left; int left; int right; float fl; float fs; float t; };\n" \
    "int sw_edge_x(int xa, int ya, int code, uint c, int y) {\n"                                                       \
    "  int dir = (code & 3) - 1; if (dir == 0) return xa;\n"                                                           \
    "  uint qa = uint(code >> 2); uint k = uint(y - ya);\n"                                                            \
    "  uint kh = k * (c >> 16u); uint kl = k * (c & 0xFFFFu);\n"                                                       \
    "  uint lo0 = (kh & 0xFFFFu) << 16u; uint lo = lo0 + kl;\n"                                                        \
    "  uint hi = k * qa + (kh >> 16u) + (lo < lo0 ? 1u : 0u);\n"                                                       \
    "  if (dir > 0) return xa + int(hi) + (lo >= 2048u ? 1 : 0);\n"                                                    \
    "  return xa - int(hi) - (lo > 0xFFFFF800u ? 1 : 0);\n"                                                            \
    "}\n"                                                                                                              \
    "SwSpan sw_span(ivec3 tx, ivec3 ty, ivec3 eq, uvec3 ec, ivec2 p) {\n"                                              \
    "  SwSpan s; s.inside = false; s.upper = false; s.short_left = false; s.left = 0; s.right = 0;\n"                  \
    "  s.fl = 0.0; s.fs = 0.0; s.t = 0.0;\n"                                                                           \
    "  int y = p.y; if (y < ty.x || y >= ty.z) return s;\n"                                                            \
    "  int xl = sw_edge_x(tx.x, ty.x, eq.x, ec.x, y);\n"                                                               \
    "  s.upper = y < ty.y;\n"                                                                                          \
    "  int xs = s.upper ? sw_edge_x(tx.x, ty.x, eq.y, ec.y, y) : sw_edge_x(tx.y, ty.y, eq.z, ec.z, y);\n"              \
    "  s.left = min(xl, xs); s.right = max(xl, xs); s.short_left = xs < xl;\n"                                         \
    "  if (p.x < s.left || p.x >= s.right) return s;\n"                                                                \
    "  s.inside = true;\n"                                                                                             \
    "  s.fl = float(y - ty.x) / float(ty.z - ty.x);\n"                                                                 \
    "  s.fs = s.upper ? float(y - ty.x) / float(max(ty.y - ty.x, 1)) : float(y - ty.y) / float(max(ty.z - ty.y, 1));\n" \
    "  s.t = float(p.x - s.left) / float(s.right - s.left);\n"                                                         \
    "  return s;\n"                                                                                                    \
    "}\n"                                                                                                              \
    "float sw_attr(SwSpan s, vec3 a) {\n"                                                                              \
    "  float lng = a.x + s.fl * (a.z - a.x);\n"                                                                        \
    "  float sh = s.upper ? a.x + s.fs * (a.y - a.x) : a.y + s.fs * (a.z - a.y);\n"                                    \
    "  float l = s.short_left ? sh : lng; float r = s.short_left ? lng : sh;\n"                                        \
    "  return l + s.t * (r - l);\n"                                                                                    \
    "}\n"                                                                                                              \
    "int sw_attr_c(SwSpan s, ivec3 a) { return clamp(int(sw_attr(s, vec3(a))), 0, 31); }\n"                           \
    "int sw_attr_i(SwSpan s, ivec3 a) {\n"                                                                             \
    "  int lng = a.x + int(s.fl * float(a.z - a.x));\n"                                                                \
    "  int sh = s.upper ? a.x + int(s.fs * float(a.y - a.x)) : a.y + int(s.fs * float(a.z - a.y));\n"                  \
    "  int l = s.short_left ? sh : lng; int r = s.short_left ? lng : sh;\n"                                            \
    "  return clamp(l + int(s.t * float(r - l)), 0, 31);\n"                                                            \
    "}\n"

// The textured fragment stage reads the geometry stage's outputs under the
// vertex stage's names.
#define TEX_FS_INPUTS                                                                                                  \
    "#define v_uv_np f_uv_np\n"                                                                                        \
    "#define v_uv_p f_uv_p\n"                                                                                          \
    "#define v_col f_col\n"                                                                                            \
    "#define v_pcol f_pcol\n"                                                                                          \
    "#define v_native f_native\n"                                                                                      \
    "#define v_tpage f_tpage\n"                                                                                        \
    "#define v_clut f_clut\n"                                                                                          \
    "#define v_depth f_depth\n"                                                                                        \
    "#define v_raw f_raw\n"                                                                                            \
    "#define v_semi f_semi\n"                                                                                          \
    "#define v_dither f_dither\n"                                                                                      \
    "#define v_twin f_twin\n"                                                                                          \
    "#define v_filter f_filter\n"                                                                                      \
    "#define v_persp f_persp\n"                                                                                        \
    "#define v_cp f_cp\n"                                                                                              \
    "#define v_3d f_3d\n"                                                                                              \
    "#define v_limits f_limits\n"                                                                                      \
    "#define v_hd_source f_hd_source\n"                                                                                \
    "#define v_hd_mode f_hd_mode\n"                                                                                    

// Geometry-stage helpers: the software row order of a triangle's vertices
// and the barycentric weights of a point, used to widen a triangle to the
// area its pixels can lie in (the fragment stage then keeps the console's
// pixels only).
#define TRI_ORDER                                                                                                      \
    "ivec3 sw_order(vec3 ys) {\n"                                                                                      \
    "  int a = ys.y < ys.x ? 1 : 0; int bp = 1 - a;\n"                                                                 \
    "  int t = ys[a] <= ys.z ? a : 2; int c = t == a ? 2 : a;\n"                                                       \
    "  int m = ys[c] < ys[bp] ? c : bp; int b = m == c ? bp : c;\n"                                                    \
    "  return ivec3(t, m, b);\n"                                                                                       \
    "}\n"                                                                                                              \
    "vec3 bary(vec2 n0, vec2 n1, vec2 n2, vec2 p) {\n"                                                                 \
    "  vec2 e1 = n1 - n0, e2 = n2 - n0, q = p - n0;\n"                                                                 \
    "  float det = e1.x * e2.y - e1.y * e2.x;\n"                                                                       \
    "  float l1 = (q.x * e2.y - q.y * e2.x) / det, l2 = (e1.x * q.y - e1.y * q.x) / det;\n"                            \
    "  return vec3(1.0 - l1 - l2, l1, l2);\n"                                                                          \
    "}\n"

// Geometry-stage helpers of the console's rules. edge_step: the per-row
// step of the edge from (xa, ya) to (xb, yb) as the span rule walks it
// (code = whole part * 4 + direction + 1, c = the 16.16 fraction rounded
// up); an edge without rows is never walked. clip_half: a convex polygon of
// up to eight points cut to the side of a line where dot(nrm, p) >= off.
// cover_polygon: the area whose samples can take a triangle's pixels, the
// triangle widened by 1.5 pixels (a walked edge point lies less than a pixel
// from the real edge, a pixel's top-left sample 1/64 right of and below its
// corner) cut to the bounding box, as up to seven points in order.
#define TRI_COVER                                                                                                      \
    "void edge_step(int xa, int ya, int xb, int yb, out int code, out uint c) {\n"                                     \
    "  int dx = xb - xa; code = 1; c = 0u;\n"                                                                          \
    "  if (dx == 0 || yb <= ya) return;\n"                                                                             \
    "  uint d = uint(yb - ya); uint a = uint(abs(dx));\n"                                                              \
    "  uint qa = a / d; uint ra = a % d;\n"                                                                            \
    "  uint n1 = ra << 16u; uint h = n1 / d; uint n2 = (n1 % d) << 16u; uint l = n2 / d;\n"                            \
    "  c = (h << 16u) + l + ((n2 % d) != 0u ? 1u : 0u);\n"                                                             \
    "  code = int(qa) * 4 + (dx > 0 ? 2 : 0);\n"                                                                       \
    "}\n"                                                                                                              \
    "int clip_half(inout vec2 q[8], int n, vec2 nrm, float off) {\n"                                                   \
    "  vec2 r[8];\n"                                                                                                   \
    "  r[0] = r[1] = r[2] = r[3] = r[4] = r[5] = r[6] = r[7] = q[0];\n"                                                \
    "  int m = 0;\n"                                                                                                   \
    "  for (int i = 0; i < n; ++i) {\n"                                                                                \
    "    vec2 P = q[i], Q = q[i + 1 == n ? 0 : i + 1];\n"                                                              \
    "    float dp = dot(nrm, P) - off, dq = dot(nrm, Q) - off;\n"                                                      \
    "    if (dp >= 0.0 && m < 8) { r[m] = P; ++m; }\n"                                                                 \
    "    if ((dp >= 0.0) != (dq >= 0.0) && m < 8) { r[m] = P + (Q - P) * (dp / (dp - dq)); ++m; }\n"                   \
    "  }\n"                                                                                                            \
    "  q = r;\n"                                                                                                       \
    "  return m;\n"                                                                                                    \
    "}\n"                                                                                                              \
    "int box_polygon(vec2 lo, vec2 hi, out vec2 q[8]) {\n"                                                             \
    "  q[0] = lo; q[1] = vec2(hi.x, lo.y); q[2] = hi; q[3] = vec2(lo.x, hi.y);\n"                                      \
    "  q[4] = q[5] = q[6] = q[7] = lo;\n"                                                                              \
    "  return 4;\n"                                                                                                    \
    "}\n"                                                                                                              \
    "int cover_polygon(vec2 a, vec2 b, vec2 c, vec2 lo, vec2 hi, out vec2 q[8]) {\n"                                   \
    "  int n = box_polygon(lo, hi, q);\n"                                                                              \
    "  vec2 v[3] = vec2[3](a, b, c);\n"                                                                                \
    "  float turn = sign((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));\n"                                    \
    "  for (int e = 0; e < 3; ++e) {\n"                                                                                \
    "    vec2 s = v[e], t = v[e == 2 ? 0 : e + 1];\n"                                                                  \
    "    vec2 nrm = normalize(vec2(s.y - t.y, t.x - s.x)) * turn;\n"                                                   \
    "    n = clip_half(q, n, nrm, dot(nrm, s) - 1.5);\n"                                                               \
    "  }\n"                                                                                                            \
    "  return n;\n"                                                                                                    \
    "}\n"

// put_cover: a triangle's edge steps (s_tx/s_ty to s_eq/s_ec), then the area
// that can hold its pixels (cover_polygon) as a strip of put_corner points;
// both geometry stages declare those names before it.
#define PUT_COVER                                                                                                      \
    "void put_cover(ivec2 p[3]) {\n"                                                                                   \
    "  edge_step(s_tx.x, s_ty.x, s_tx.z, s_ty.z, s_eq.x, s_ec.x);\n"                                                   \
    "  edge_step(s_tx.x, s_ty.x, s_tx.y, s_ty.y, s_eq.y, s_ec.y);\n"                                                   \
    "  edge_step(s_tx.y, s_ty.y, s_tx.z, s_ty.z, s_eq.z, s_ec.z);\n"                                                   \
    "  vec2 lo = vec2(min(p[0], min(p[1], p[2]))), hi = vec2(max(p[0], max(p[1], p[2])));\n"                           \
    "  vec2 poly[8];\n"                                                                                                \
    "  int n = cover_polygon(vec2(p[0]), vec2(p[1]), vec2(p[2]), lo, hi, poly);\n"                                     \
    "  for (int i = 0; i < n; ++i) put_corner(poly[(i & 1) == 0 ? i / 2 : n - 1 - i / 2]);\n"                          \
    "  EndPrimitive();\n"                                                                                              \
    "}\n"

// Ordered dither of both geometry fragment stages.
#define DITHER                                                                                                         \
    "uniform int u_dither; uniform int u_accurate;\n"                                                                  \
    "vec3 basis(vec3 k) { return u_accurate != 0 ? k * 8.0 / 255.0 : k / 31.0; }\n"                                    \
    "vec3 dither_apply(vec3 c, vec2 native_pos) {\n"                                                                   \
    "  const float m[16] = float[16](-4.0, 0.0, -3.0, 1.0, 2.0, -2.0, 3.0, -1.0,\n"                                    \
    "                                -3.0, 1.0, -4.0, 0.0, 3.0, -1.0, 2.0, -2.0);\n"                                   \
    "  ivec2 p = u_dither == 2 ? ivec2(gl_FragCoord.xy) : ivec2(floor(native_pos));\n"                                 \
    "  p &= 3;\n"                                                                                                      \
    "  vec3 v = c * 255.0 + m[p.y * 4 + p.x];\n"                                                                       \
    "  return basis(clamp(floor(v / 8.0), 0.0, 31.0));\n"                                                              \
    "}\n"
}  // namespace

const char* const k_fullscreen_vs = GLSL(
void main() {
    int i = gl_VertexID;
    vec2 p = vec2(float((i * 2) & 2), float(i & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
});

const char* const k_present_vs = GLSL(
uniform vec4 u_uv_rect;
out vec2 v_uv;
void main() {
    int i = gl_VertexID;
    vec2 p = vec2(float((i * 2) & 2), float(i & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
    v_uv = vec2(mix(u_uv_rect.x, u_uv_rect.z, p.x), mix(u_uv_rect.y, u_uv_rect.w, 1.0 - p.y));
});

const char* const k_present_fs = GLSL(
uniform sampler2D u_tex;
uniform vec4 u_uv_rect;
uniform vec2 u_tex_size;
uniform vec2 u_sharp_scale;
uniform int u_sharp;
uniform float u_gamma;
uniform int u_chroma;
uniform int u_scanline;
uniform float u_scanline_strength;
uniform float u_scanline_lines;
uniform float u_scanline_scale;
uniform int u_screen;
uniform sampler2D u_screen_lut;
in vec2 v_uv;
out vec4 frag;
vec2 rect_clamp(vec2 uv) {
    vec2 lo = min(u_uv_rect.xy, u_uv_rect.zw) + 0.5 / u_tex_size;
    vec2 hi = max(u_uv_rect.xy, u_uv_rect.zw) - 0.5 / u_tex_size;
    return clamp(uv, min(lo, hi), max(lo, hi));
}
vec4 sample_sharp(vec2 uv) {
    vec2 scale = max(u_sharp_scale, vec2(1.0));
    vec2 texel = uv * u_tex_size;
    vec2 cd = fract(texel) - 0.5;
    vec2 band = 0.5 - 0.5 / scale;
    vec2 f = (cd - clamp(cd, -band, band)) * scale + 0.5;
    return texture(u_tex, rect_clamp((floor(texel) + f) / u_tex_size));
}
vec4 sample_bicubic(vec2 uv) {
    vec2 texel = uv * u_tex_size - 0.5;
    vec2 base = floor(texel);
    vec2 f = texel - base;
    vec2 w0 = f * (-0.5 + f * (1.0 - 0.5 * f));
    vec2 w1 = 1.0 + f * f * (-2.5 + 1.5 * f);
    vec2 w2 = f * (0.5 + f * (2.0 - 1.5 * f));
    vec2 w3 = f * f * (-0.5 + 0.5 * f);
    vec2 w12 = w1 + w2;
    vec2 t0 = (base - 0.5) / u_tex_size;
    vec2 t12 = (base + 0.5 + w2 / w12) / u_tex_size;
    vec2 t3 = (base + 2.5) / u_tex_size;
    vec4 c = vec4(0.0);
    c += texture(u_tex, rect_clamp(vec2(t0.x, t0.y))) * w0.x * w0.y;
    c += texture(u_tex, rect_clamp(vec2(t12.x, t0.y))) * w12.x * w0.y;
    c += texture(u_tex, rect_clamp(vec2(t3.x, t0.y))) * w3.x * w0.y;
    c += texture(u_tex, rect_clamp(vec2(t0.x, t12.y))) * w0.x * w12.y;
    c += texture(u_tex, rect_clamp(vec2(t12.x, t12.y))) * w12.x * w12.y;
    c += texture(u_tex, rect_clamp(vec2(t3.x, t12.y))) * w3.x * w12.y;
    c += texture(u_tex, rect_clamp(vec2(t0.x, t3.y))) * w0.x * w3.y;
    c += texture(u_tex, rect_clamp(vec2(t12.x, t3.y))) * w12.x * w3.y;
    c += texture(u_tex, rect_clamp(vec2(t3.x, t3.y))) * w3.x * w3.y;
    return c;
}
vec4 sample_area(vec2 uv) {
    vec2 fp = 1.0 / max(u_sharp_scale, vec2(1e-6));
    ivec2 n = ivec2(clamp(ceil(fp / 2.0), vec2(1.0), vec2(8.0)));
    vec2 step_uv = fp / vec2(n) / u_tex_size;
    vec2 start = uv - 0.5 * fp / u_tex_size + 0.5 * step_uv;
    vec4 c = vec4(0.0);
    for (int j = 0; j < n.y; ++j)
        for (int i = 0; i < n.x; ++i) c += texture(u_tex, rect_clamp(start + vec2(i, j) * step_uv));
    return c / float(n.x * n.y);
}
vec3 chroma_smooth(vec3 c, vec2 uv) {
    const vec3 kcb = vec3(-0.168736, -0.331264, 0.5);
    const vec3 kcr = vec3(0.5, -0.418688, -0.081312);
    vec2 centre = (floor(uv * u_tex_size) + 0.5) / u_tex_size;
    float cb = 0.0, cr = 0.0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            float w = float((2 - abs(i)) * (2 - abs(j)));
            vec3 t = texture(u_tex, rect_clamp(centre + vec2(i, j) / u_tex_size)).rgb;
            cb += w * dot(t, kcb);
            cr += w * dot(t, kcr);
        }
    cb /= 16.0;
    cr /= 16.0;
    float y = dot(c, vec3(0.299, 0.587, 0.114));
    return clamp(vec3(y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb), 0.0, 1.0);
}
void main() {
    vec4 c;
    if (u_sharp == 1) c = sample_sharp(v_uv);
    else if (u_sharp == 2) c = sample_bicubic(v_uv);
    else if (u_sharp == 3) c = sample_area(v_uv);
    else c = texture(u_tex, v_uv);
    if (u_chroma != 0) c.rgb = chroma_smooth(c.rgb, v_uv);
    if (u_screen != 0) {
        // The screen colour model: the 5-bit level of each channel (in
        // either colour basis) looks up its colour, red + 32 green across
        // and blue down.
        ivec3 k = ivec3(floor(clamp(c.rgb, 0.0, 1.0) * 255.0 + 0.5)) >> 3;
        c.rgb = texelFetch(u_screen_lut, ivec2(k.r + 32 * k.g, k.b), 0).rgb;
    }
    if (u_scanline != 0) {
        float gate = clamp(u_scanline_scale - 1.0, 0.0, 1.0);
        if (gate > 0.0) {
            float p = fract(v_uv.y * u_scanline_lines);
            c.rgb *= 1.0 - u_scanline_strength * gate * (1.0 - sin(3.14159265 * p));
        }
    }
    if (u_gamma > 0.0 && u_gamma != 1.0) c.rgb = pow(max(c.rgb, 0.0), vec3(1.0 / u_gamma));
    frag = vec4(c.rgb, 1.0);
});

// The display quad with nothing on but the texture's own filter.
const char* const k_present_plain_fs = GLSL(
uniform sampler2D u_tex;
in vec2 v_uv;
out vec4 frag;
void main() { frag = vec4(texture(u_tex, v_uv).rgb, 1.0); });

const char* const k_interp_fs = GLSL(
uniform sampler2D u_prev;
uniform sampler2D u_curr;
uniform float u_alpha;
uniform int u_blend_mode;
uniform float u_gamma;
uniform vec4 u_uv_rect;
uniform int u_scanline;
uniform float u_scanline_strength;
uniform float u_scanline_lines;
uniform float u_scanline_scale;
in vec2 v_uv;
out vec4 frag;
void main() {
    vec4 p = texture(u_prev, v_uv);
    vec4 q = texture(u_curr, v_uv);
    float a = u_alpha;
    if (u_blend_mode == 1) {
        vec3 d = abs(q.rgb - p.rgb);
        float change = max(d.r, max(d.g, d.b));
        a = mix(step(0.5, u_alpha), u_alpha, 1.0 - smoothstep(0.08, 0.20, change));
    }
    vec3 c = mix(p.rgb, q.rgb, a);
    if (u_scanline != 0) {
        float gate = clamp(u_scanline_scale - 1.0, 0.0, 1.0);
        if (gate > 0.0) {
            float f = fract(v_uv.y * u_scanline_lines);
            c *= 1.0 - u_scanline_strength * gate * (1.0 - sin(3.14159265 * f));
        }
    }
    if (u_gamma > 0.0 && u_gamma != 1.0) c = pow(max(c, 0.0), vec3(1.0 / u_gamma));
    frag = vec4(c, 1.0);
});

const char* const k_geo_vs = "#version 330 core\n" VRAM_MAPPING R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec4 a_col;
noperspective out vec4 v_col;
smooth out vec3 v_pcol;
flat out int v_cp;
flat out int v_3d;
noperspective out vec2 v_native;
flat out int v_dither;
flat out int v_line;
flat out int v_plain;
void main() {
    float a = a_col.a;
    float zn = 0.0, w = 1.0, mask = 0.0;
    int cp = 0, dith = 0, src3d = 0, line = 0, plain = 0;
    if (a < 0.0) {
        zn = 0.9999;
    } else {
        float code = floor(a / 2.0);
        mask = a - 2.0 * code;
        if (code >= 262144.0) { line = 1; code -= 262144.0; }
        if (code >= 131072.0) { dith = 1; code -= 131072.0; }
        if (code >= 65536.0) { cp = 1; code -= 65536.0; }
        float sz = code;
        src3d = sz > 0.5 ? 1 : 0;
        zn = depth_of(sz);
        if (cp == 1 && sz > 0.5) w = sz / 1024.0;
        plain = (cp == 0 && src3d == 0) ? 1 : 0;
    }
    vec2 c = vram_to_clip(a_pos);
    gl_Position = vec4(c * w, (zn * 2.0 - 1.0) * w, w);
    v_col = vec4(a_col.rgb, mask);
    v_pcol = a_col.rgb;
    v_cp = cp;
    v_3d = src3d;
    v_native = a_pos;
    v_dither = dith;
    v_line = line;
    v_plain = plain;
}
)";

// Untextured geometry stage. Triangles only: a line arrives as a triangle
// whose last two vertices repeat the end point, flagged in its code. On the
// canonical VRAM mapping a plain triangle (integer 2D vertices) or a line
// becomes the area its pixels can lie in with the whole primitive attached,
// and the
// fragment stage keeps the console's pixels; elsewhere a line becomes the
// one-pixel-wide quad between its end points and a triangle passes through.
const char* const k_geo_gs = "#version 330 core\n" VRAM_MAPPING TRI_ORDER TRI_COVER R"(
layout(triangles) in;
layout(triangle_strip, max_vertices = 8) out;
noperspective in vec4 v_col[];
smooth in vec3 v_pcol[];
flat in int v_cp[];
flat in int v_3d[];
noperspective in vec2 v_native[];
flat in int v_dither[];
flat in int v_line[];
flat in int v_plain[];
noperspective out vec4 f_col;
smooth out vec3 f_pcol;
flat out int f_cp;
flat out int f_3d;
noperspective out vec2 f_native;
flat out int f_dither;
flat out int f_emul;
flat out ivec3 f_tx;
flat out ivec3 f_ty;
flat out ivec3 f_tr;
flat out ivec3 f_tg;
flat out ivec3 f_tb;
flat out ivec3 f_eq;
flat out uvec3 f_ec;
int s_emul;
ivec3 s_tx, s_ty, s_tr, s_tg, s_tb, s_eq;
uvec3 s_ec;
void put_flat(int i) {
    f_cp = v_cp[i]; f_3d = v_3d[i]; f_dither = v_dither[i];
    f_emul = s_emul; f_tx = s_tx; f_ty = s_ty; f_tr = s_tr; f_tg = s_tg; f_tb = s_tb; f_eq = s_eq; f_ec = s_ec;
}
void put_vertex(int i) {
    gl_Position = gl_in[i].gl_Position;
    f_col = v_col[i]; f_pcol = v_pcol[i]; f_native = v_native[i];
    put_flat(i);
    EmitVertex();
}
// A point of the plane of vertices 0-2 (w is 1 for every vertex handled).
void put_corner(vec2 p) {
    vec3 l = bary(v_native[0], v_native[1], v_native[2], p);
    gl_Position = l.x * gl_in[0].gl_Position + l.y * gl_in[1].gl_Position + l.z * gl_in[2].gl_Position;
    f_col = l.x * v_col[0] + l.y * v_col[1] + l.z * v_col[2];
    f_pcol = f_col.rgb;
    f_native = p;
    put_flat(2);
    EmitVertex();
}
)" PUT_COVER R"(
// A point along a line: the colour of the nearer end point's side by the
// fraction t, mapped like a vertex.
void put_line_point(vec2 p, float t) {
    gl_Position = vec4(vram_to_clip(p), -1.0, 1.0);
    f_col = mix(v_col[0], v_col[1], t);
    f_pcol = f_col.rgb;
    f_native = p;
    put_flat(0);
    EmitVertex();
}
ivec3 five(vec3 c) { return ivec3(round(c * 255.0)) >> 3; }
void main() {
    s_emul = 0;
    s_tx = ivec3(0); s_ty = ivec3(0); s_tr = ivec3(0); s_tg = ivec3(0); s_tb = ivec3(0);
    s_eq = ivec3(1); s_ec = uvec3(0u);
    // The console's rules hold wherever VRAM columns map to the target by a
    // whole-column shift: the VRAM surface, a window, a wide surface.
    bool canonical = u_xscale == 1.0 && u_xoff == floor(u_xoff);
    ivec2 p[3];
    bool whole = true;
    for (int i = 0; i < 3; ++i) {
        p[i] = ivec2(round(v_native[i]));
        whole = whole && vec2(p[i]) == v_native[i];
    }
    if (v_line[0] == 1) {
        if (canonical && whole) {
            s_emul = 2;
            s_tx = ivec3(p[0].x, p[1].x, 0);
            s_ty = ivec3(p[0].y, p[1].y, 0);
            ivec3 c0 = five(v_col[0].rgb), c1 = five(v_col[1].rgb);
            s_tr = ivec3(c0.r, c1.r, 0);
            s_tg = ivec3(c0.g, c1.g, 0);
            s_tb = ivec3(c0.b, c1.b, 0);
            // Its pixels and the quad's samples lie within 1.3 pixels of the
            // line between the end points: the box cut to a band of 2.
            vec2 lo = vec2(min(p[0], p[1])), hi = vec2(max(p[0], p[1]) + 1);
            vec2 poly[8];
            int n = box_polygon(lo, hi, poly);
            if (p[0] != p[1]) {
                vec2 d = normalize(vec2(p[1] - p[0]));
                vec2 nrm = vec2(-d.y, d.x);
                float at = dot(nrm, vec2(p[0]));
                n = clip_half(poly, n, nrm, at - 2.0);
                n = clip_half(poly, n, -nrm, -at - 2.0);
            }
            for (int i = 0; i < n; ++i) put_line_point(poly[(i & 1) == 0 ? i / 2 : n - 1 - i / 2], 0.0);
            EndPrimitive();
            return;
        }
        // The one-pixel-wide quad through the pixel centres, half a pixel
        // longer at both ends.
        vec2 s = v_native[0] + 0.5, e = v_native[1] + 0.5, d = e - s, x, q;
        if (abs(d.y) <= abs(d.x)) {
            x.x = d.x < 0.0 ? -0.5 : 0.5;
            x.y = d.x == 0.0 ? 0.0 : d.y * x.x / d.x;
            q = vec2(0.0, 0.5);
        } else {
            x.y = d.y < 0.0 ? -0.5 : 0.5;
            x.x = d.x * x.y / d.y;
            q = vec2(0.5, 0.0);
        }
        put_line_point(s - x - q, 0.0);
        put_line_point(e + x - q, 1.0);
        put_line_point(s - x + q, 0.0);
        put_line_point(e + x + q, 1.0);
        EndPrimitive();
        return;
    }
    bool rule = canonical && whole && v_plain[0] == 1 && v_plain[1] == 1 && v_plain[2] == 1;
    if (!rule) {
        for (int i = 0; i < 3; ++i) put_vertex(i);
        EndPrimitive();
        return;
    }
    if ((p[1].x - p[0].x) * (p[2].y - p[0].y) == (p[2].x - p[0].x) * (p[1].y - p[0].y)) {
        // No area: the console walks it all the same and draws what its
        // edges give, which is nothing on any row.
        return;
    }
    ivec3 o = sw_order(vec3(p[0].y, p[1].y, p[2].y));
    s_emul = 1;
    for (int j = 0; j < 3; ++j) {
        int i = o[j];
        s_tx[j] = p[i].x;
        s_ty[j] = p[i].y;
        ivec3 c = five(v_col[i].rgb);
        s_tr[j] = c.r;
        s_tg[j] = c.g;
        s_tb[j] = c.b;
    }
    put_cover(p);
}
)";

// Untextured fragment stage. Built twice: whole, and with GEO_NO_LINE for
// batches without lines (the program sources insert the define after the
// version line), which leaves the line rule's code out.
const char* const k_geo_fs = "#version 330 core\n" DITHER SPAN_RULE TRI_ORDER R"(
uniform int u_bcls;
uniform int u_level;
uniform int u_badd;
uniform float u_shift;
noperspective in vec4 f_col;
smooth in vec3 f_pcol;
flat in int f_cp;
flat in int f_3d;
noperspective in vec2 f_native;
flat in int f_dither;
flat in int f_emul;
flat in ivec3 f_tx;
flat in ivec3 f_ty;
flat in ivec3 f_tr;
flat in ivec3 f_tg;
flat in ivec3 f_tb;
flat in ivec3 f_eq;
flat in uvec3 f_ec;
out vec4 frag;
#ifndef GEO_NO_LINE
// The console's line: the point k steps from the start along the longer
// axis lies floor((2 k d_short + d_long) / (2 d_long)) steps along the
// shorter one; the colour of each channel is c0 + k (c1 - c0) / n,
// truncated toward zero.
bool line_pixel(ivec2 q, out ivec3 c) {
    ivec2 a = ivec2(f_tx.x, f_ty.x), b = ivec2(f_tx.y, f_ty.y);
    ivec2 d = abs(b - a), sg = ivec2(b.x >= a.x ? 1 : -1, b.y >= a.y ? 1 : -1);
    bool xmaj = d.x >= d.y;
    int n = max(d.x, d.y);
    int lng = xmaj ? d.x : d.y, sht = xmaj ? d.y : d.x;
    int k = xmaj ? (q.x - a.x) * sg.x : (q.y - a.y) * sg.y;
    c = ivec3(0);
    if (k < 0 || k > n) return false;
    int m = lng == 0 ? 0 : (2 * k * sht + lng) / (2 * lng);
    ivec2 on = xmaj ? ivec2(a.x + k * sg.x, a.y + m * sg.y) : ivec2(a.x + m * sg.x, a.y + k * sg.y);
    if (on != q) return false;
    ivec3 c0 = ivec3(f_tr.x, f_tg.x, f_tb.x), c1 = ivec3(f_tr.y, f_tg.y, f_tb.y);
    ivec3 dc = c1 - c0;
    int nn = max(n, 1);
    c = c0 + sign(dc) * ((abs(dc) * k) / nn);
    return true;
}
#endif
void main() {
    vec4 col = f_col;
    bool keep = true;
    if (f_emul != 0) {
        // The top-left sample of each native pixel follows the console's
        // rule; the other samples of a scaled surface keep the primitive's
        // own coverage and smooth colours.
        int sc = int(round(0.5 / (u_shift + 0.015625)));
        bool corner = ivec2(floor(fract(f_native) * float(sc))) == ivec2(0);
        if (f_emul == 1 && corner) {
            SwSpan span = sw_span(f_tx, f_ty, f_eq, f_ec, ivec2(floor(f_native)));
            keep = span.inside;
            col.rgb = vec3(sw_attr_i(span, f_tr), sw_attr_i(span, f_tg), sw_attr_i(span, f_tb)) * 8.0 / 255.0;
        } else if (f_emul == 1) {
            vec3 l = bary(vec2(f_tx.x, f_ty.x), vec2(f_tx.y, f_ty.y), vec2(f_tx.z, f_ty.z), f_native);
            keep = all(greaterThanEqual(l, vec3(0.0)));
        }
#ifndef GEO_NO_LINE
        else if (corner) {
            ivec3 c;
            keep = line_pixel(ivec2(floor(f_native)), c);
            col.rgb = vec3(c) * 8.0 / 255.0;
        } else {
            // Inside the one-pixel-wide quad of the line through the pixel
            // centres (sample positions are VRAM pixel corners here).
            vec2 s = vec2(f_tx.x, f_ty.x) + 0.5, e = vec2(f_tx.y, f_ty.y) + 0.5, d = e - s;
            vec2 q = f_native;
            bool xmaj = abs(d.y) <= abs(d.x);
            float along = xmaj ? q.x : q.y, s0 = xmaj ? s.x : s.y, e0 = xmaj ? e.x : e.y;
            float dl = xmaj ? d.x : d.y, ds = xmaj ? d.y : d.x;
            float t = dl == 0.0 ? 0.0 : (along - s0) / dl;
            float across = (xmaj ? q.y : q.x) - ((xmaj ? s.y : s.x) + t * ds);
            keep = along >= min(s0, e0) - 0.5 && along <= max(s0, e0) + 0.5 && abs(across) <= 0.5;
            ivec3 c0 = ivec3(f_tr.x, f_tg.x, f_tb.x), c1 = ivec3(f_tr.y, f_tg.y, f_tb.y);
            col.rgb = mix(vec3(c0), vec3(c1), clamp(t, 0.0, 1.0)) * 8.0 / 255.0;
        }
#endif
    }
    if (!keep) discard;
    // Level pass: the mask the draw's logic operation ands into each covered
    // pixel, keeping the top five bits of each channel and the mask bit.
    if (u_level != 0) {
        frag = vec4(vec3(248.0 / 255.0), 1.0);
        return;
    }
    if (u_bcls != 0) {
        if (u_bcls == 1 && f_3d == 0 && u_badd == 0) discard;
        frag = vec4(0.0);
        return;
    }
    vec3 c = f_cp == 1 ? f_pcol : col.rgb;
    if (u_dither != 0 && f_dither == 1) c = dither_apply(c, f_native);
    frag = vec4(c, col.a);
}
)";

const char* const k_tex_vs = "#version 330 core\n" VRAM_MAPPING R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_col;
layout(location = 3) in vec2 a_tpage;
layout(location = 4) in vec2 a_clut;
layout(location = 5) in float a_depth;
layout(location = 6) in float a_raw;
layout(location = 7) in vec4 a_limits;
layout(location = 8) in float a_semi;
layout(location = 9) in float a_q;
layout(location = 10) in float a_twin;
layout(location = 11) in vec4 a_hd_source;
layout(location = 12) in float a_hd_mode;
layout(location = 13) in float a_filter;
noperspective out vec2 v_uv_np;
smooth out vec2 v_uv_p;
noperspective out vec3 v_col;
smooth out vec3 v_pcol;
noperspective out vec2 v_native;
flat out ivec2 v_tpage;
flat out ivec2 v_clut;
flat out int v_depth;
flat out int v_raw;
flat out int v_semi;
flat out int v_dither;
flat out int v_twin;
flat out int v_filter;
flat out int v_persp;
flat out int v_cp;
flat out int v_3d;
flat out ivec4 v_limits;
flat out vec4 v_hd_source;
flat out int v_hd_mode;
void main() {
    float pz = a_col.a < 0.0 ? -a_col.a : 0.0;
    int cp = 0;
    if (pz >= 65536.0) { cp = 1; pz -= 65536.0; }
    float sz = pz;
    float zn = depth_of(sz);
    float w = 1.0;
    if (a_q > 0.0) w = 1.0 / a_q;
    else if (cp == 1 && sz > 0.5) w = sz / 1024.0;
    vec2 c = vram_to_clip(a_pos);
    gl_Position = vec4(c * w, (zn * 2.0 - 1.0) * w, w);
    v_uv_np = a_uv;
    v_uv_p = a_uv;
    v_col = a_col.rgb;
    v_pcol = a_col.rgb;
    v_native = a_pos;
    v_tpage = ivec2(round(a_tpage));
    v_clut = ivec2(round(a_clut));
    v_depth = int(round(a_depth));
    v_raw = int(round(a_raw));
    int semi = int(round(a_semi));
    v_semi = semi & 7;
    v_dither = (semi >> 3) & 1;
    v_twin = int(round(a_twin));
    v_filter = int(round(a_filter));
    v_persp = a_q > 0.0 ? 1 : 0;
    v_cp = cp;
    v_3d = sz > 0.5 ? 1 : 0;
    v_limits = ivec4(round(a_limits));
    v_hd_source = a_hd_source;
    v_hd_mode = int(round(a_hd_mode));
}
)";

// Textured geometry stage: passes triangles through, except those marked for
// the console's rule (filter bit 32) on the canonical VRAM mapping, which
// become the area their pixels can lie in with the whole triangle attached.
const char* const k_tex_gs = "#version 330 core\n" TRI_ORDER TRI_COVER R"(
layout(triangles) in;
layout(triangle_strip, max_vertices = 8) out;
uniform float u_xoff;
uniform float u_xhalf;
uniform float u_xscale;
noperspective in vec2 v_uv_np[];
smooth in vec2 v_uv_p[];
noperspective in vec3 v_col[];
smooth in vec3 v_pcol[];
noperspective in vec2 v_native[];
flat in ivec2 v_tpage[];
flat in ivec2 v_clut[];
flat in int v_depth[];
flat in int v_raw[];
flat in int v_semi[];
flat in int v_dither[];
flat in int v_twin[];
flat in int v_filter[];
flat in int v_persp[];
flat in int v_cp[];
flat in int v_3d[];
flat in ivec4 v_limits[];
flat in vec4 v_hd_source[];
flat in int v_hd_mode[];
noperspective out vec2 f_uv_np;
smooth out vec2 f_uv_p;
noperspective out vec3 f_col;
smooth out vec3 f_pcol;
noperspective out vec2 f_native;
flat out ivec2 f_tpage;
flat out ivec2 f_clut;
flat out int f_depth;
flat out int f_raw;
flat out int f_semi;
flat out int f_dither;
flat out int f_twin;
flat out int f_filter;
flat out int f_persp;
flat out int f_cp;
flat out int f_3d;
flat out ivec4 f_limits;
flat out vec4 f_hd_source;
flat out int f_hd_mode;
flat out int f_emul;
flat out ivec3 f_tx;
flat out ivec3 f_ty;
flat out vec3 f_tu;
flat out vec3 f_tv;
flat out ivec3 f_tr;
flat out ivec3 f_tg;
flat out ivec3 f_tb;
flat out ivec3 f_eq;
flat out uvec3 f_ec;
ivec3 s_tx, s_ty, s_tr, s_tg, s_tb, s_eq;
uvec3 s_ec;
vec3 s_tu, s_tv;
int s_emul;
void put_flat(int i) {
    f_tpage = v_tpage[i]; f_clut = v_clut[i]; f_depth = v_depth[i]; f_raw = v_raw[i]; f_semi = v_semi[i];
    f_dither = v_dither[i]; f_twin = v_twin[i]; f_filter = v_filter[i]; f_persp = v_persp[i]; f_cp = v_cp[i];
    f_3d = v_3d[i]; f_limits = v_limits[i]; f_hd_source = v_hd_source[i]; f_hd_mode = v_hd_mode[i];
    f_emul = s_emul; f_tx = s_tx; f_ty = s_ty; f_tu = s_tu; f_tv = s_tv; f_tr = s_tr; f_tg = s_tg; f_tb = s_tb;
    f_eq = s_eq; f_ec = s_ec;
}
void put_vertex(int i) {
    gl_Position = gl_in[i].gl_Position;
    f_uv_np = v_uv_np[i]; f_uv_p = v_uv_p[i]; f_col = v_col[i]; f_pcol = v_pcol[i]; f_native = v_native[i];
    put_flat(i);
    EmitVertex();
}
void put_corner(vec2 p) {
    vec3 l = bary(v_native[0], v_native[1], v_native[2], p);
    gl_Position = l.x * gl_in[0].gl_Position + l.y * gl_in[1].gl_Position + l.z * gl_in[2].gl_Position;
    f_uv_np = l.x * v_uv_np[0] + l.y * v_uv_np[1] + l.z * v_uv_np[2];
    f_uv_p = l.x * v_uv_p[0] + l.y * v_uv_p[1] + l.z * v_uv_p[2];
    f_col = l.x * v_col[0] + l.y * v_col[1] + l.z * v_col[2];
    f_pcol = l.x * v_pcol[0] + l.y * v_pcol[1] + l.z * v_pcol[2];
    f_native = p;
    put_flat(2);
    EmitVertex();
}
)" PUT_COVER R"(
void main() {
    s_emul = 0;
    s_tx = ivec3(0); s_ty = ivec3(0); s_tr = ivec3(0); s_tg = ivec3(0); s_tb = ivec3(0);
    s_eq = ivec3(1); s_ec = uvec3(0u);
    s_tu = vec3(0.0); s_tv = vec3(0.0);
    bool rule = (v_filter[0] & 32) != 0 && u_xscale == 1.0 && u_xoff == floor(u_xoff);
    if (!rule) {
        for (int i = 0; i < 3; ++i) put_vertex(i);
        EndPrimitive();
        return;
    }
    ivec2 p[3];
    for (int i = 0; i < 3; ++i) p[i] = ivec2(round(v_native[i]));
    if ((p[1].x - p[0].x) * (p[2].y - p[0].y) == (p[2].x - p[0].x) * (p[1].y - p[0].y)) return;
    ivec3 o = sw_order(vec3(p[0].y, p[1].y, p[2].y));
    s_emul = 1;
    for (int j = 0; j < 3; ++j) {
        int i = o[j];
        s_tx[j] = p[i].x;
        s_ty[j] = p[i].y;
        // Coordinates as the console has them (the sampling limits' +1 of a
        // decreasing axis undone, bits 64 and 128).
        s_tu[j] = round(v_uv_np[i].x) - float((v_filter[i] >> 6) & 1);
        s_tv[j] = round(v_uv_np[i].y) - float((v_filter[i] >> 7) & 1);
        ivec3 c8 = ivec3(round(v_col[i] * 255.0));
        s_tr[j] = c8.r >> 3;
        s_tg[j] = c8.g >> 3;
        s_tb[j] = c8.b >> 3;
    }
    put_cover(p);
}
)";

// The textured fragment stage. Built whole, with TEX_PLAIN for
// batches whose every vertex samples nearest (filter mode 0, no level of
// detail) without a replacement texture (the program sources insert the
// define after the version line). A software GL runs every branch of a
// shader under a lane mask, so the filters' code costs every fragment even
// when no fragment takes it; the plain build leaves that code out. Where the
// driver has framebuffer fetch, a third build (TEX_PLAIN and TEX_FETCH)
// blends in the program against the pixel below.
const char* const k_tex_fs = "#version 330 core\n" TEX_FS_INPUTS DITHER SPAN_RULE TRI_ORDER R"(
uniform usampler2D u_vram;
uniform usampler2D u_palette;
uniform sampler2D u_hd_texture;
uniform int u_semipass;
uniform int u_semimode;
uniform int u_maskset;
uniform int u_aniso;
uniform int u_bcls;
uniform int u_level;
uniform float u_shift;
noperspective in vec2 v_uv_np;
smooth in vec2 v_uv_p;
noperspective in vec3 v_col;
smooth in vec3 v_pcol;
noperspective in vec2 v_native;
flat in ivec2 v_tpage;
flat in ivec2 v_clut;
flat in int v_depth;
flat in int v_raw;
flat in int v_semi;
flat in int v_dither;
flat in int v_twin;
flat in int v_filter;
flat in int v_persp;
flat in int v_cp;
flat in int v_3d;
flat in ivec4 v_limits;
flat in vec4 v_hd_source;
flat in int v_hd_mode;
flat in int f_emul;
flat in ivec3 f_tx;
flat in ivec3 f_ty;
flat in vec3 f_tu;
flat in vec3 f_tv;
flat in ivec3 f_tr;
flat in ivec3 f_tg;
flat in ivec3 f_tb;
flat in ivec3 f_eq;
flat in uvec3 f_ec;
#ifdef TEX_FETCH
// The pixel below on entry (read before any write): blended texels store
// the console's integer blend of its level and theirs.
inout vec4 frag;
vec4 blend_factor;
#else
out vec4 frag;
out vec4 blend_factor;
#endif

uint vram_at(usampler2D s, ivec2 p) {
    p = ivec2(p.x & 1023, p.y & 511);
    ivec2 size = textureSize(s, 0);
    if (p.x >= size.x || p.y >= size.y) return 0u;
    return texelFetch(s, p, 0).r;
}
// Texture window, or the primitive's limits when the window is off.
ivec2 window_texel(ivec2 t) {
    t &= 255;
    ivec2 mask = ivec2(v_twin & 31, (v_twin >> 5) & 31);
    ivec2 off = ivec2((v_twin >> 10) & 31, (v_twin >> 15) & 31);
    if (mask.x != 0 || mask.y != 0) return (t & ~(mask * 8)) | ((off & mask) * 8);
    // The console's nearest sampling reads any texel the span reaches.
    if (f_emul == 1 && (v_filter & 15) == 0) return t;
    return clamp(t, v_limits.xy, v_limits.zw);
}
// One read of the page for every depth (a 4-bit texel is a nibble of the
// word, an 8-bit one a byte, a 15-bit one the word), then the palette entry
// for the indexed depths: a software GL runs every branch a batch's
// fragments take, so the depths share one path.
uint texel_word(ivec2 t) {
    t = window_texel(t);
    int shift = v_depth == 0 ? 2 : (v_depth == 1 ? 1 : 0);
    uint w = vram_at(u_vram, ivec2(v_tpage.x + (t.x >> shift), v_tpage.y + t.y));
    if (shift == 0) return w;
    int bits = 16 >> shift;
    uint idx = (w >> uint((t.x & ((1 << shift) - 1)) * bits)) & uint((1 << bits) - 1);
    return vram_at(u_palette, ivec2(v_clut.x + int(idx), v_clut.y));
}
vec3 col5(uint w) { return basis(vec3(float(w & 31u), float((w >> 5) & 31u), float((w >> 10) & 31u))); }
bool is_stp(uint w) { return (w & 0x8000u) != 0u; }

// Bilinear sample over the 2x2 texels around p - 0.5, counting only
// non-transparent texels whose STP matches; weight returned in .a.
vec4 bilinear_matching(vec2 p, bool stp) {
    vec2 b = p - 0.5;
    vec2 base = floor(b);
    vec2 f = b - base;
    vec4 acc = vec4(0.0);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            uint w = texel_word(ivec2(base) + ivec2(i, j));
            if (w == 0u || is_stp(w) != stp) continue;
            float wt = (i == 0 ? 1.0 - f.x : f.x) * (j == 0 ? 1.0 - f.y : f.y);
            acc += vec4(col5(w) * wt, wt);
        }
    return acc;
}

float tex_distance(uint a, uint b) {
    const vec3 ky = vec3(0.299, 0.587, 0.114);
    const vec3 ku = vec3(-0.169, -0.331, 0.5);
    const vec3 kv = vec3(0.5, -0.419, -0.081);
    vec3 d = col5(a) - col5(b);
    float r = 48.0 * abs(dot(d, ky)) + 7.0 * abs(dot(d, ku)) + 6.0 * abs(dot(d, kv));
    if ((a == 0u) != (b == 0u)) r += 64.0;
    return r;
}

void main() {
    vec2 uv = v_persp == 1 ? v_uv_p : v_uv_np;
    ivec3 m5 = ivec3(floor(v_col * 255.0 + 0.5)) >> 3;
    bool keep = true;
    if (f_emul == 1) {
        // The top-left sample of each native pixel follows the console's
        // rule, so the packed 1x copy is the console's picture; the other
        // samples of a scaled surface keep the triangle's own coverage and
        // its smooth coordinates.
        int sc = int(round(0.5 / (u_shift + 0.015625)));
        if (ivec2(floor(fract(v_native) * float(sc))) == ivec2(0)) {
            SwSpan span = sw_span(f_tx, f_ty, f_eq, f_ec, ivec2(floor(v_native)));
            keep = span.inside;
            uv = vec2(sw_attr(span, f_tu), sw_attr(span, f_tv));
            if (v_cp == 0) m5 = ivec3(sw_attr_c(span, f_tr), sw_attr_c(span, f_tg), sw_attr_c(span, f_tb));
        } else {
            vec3 l = bary(vec2(f_tx.x, f_ty.x), vec2(f_tx.y, f_ty.y), vec2(f_tx.z, f_ty.z), v_native);
            keep = all(greaterThanEqual(l, vec3(0.0)));
        }
    }
    vec2 dx = dFdx(uv), dy = dFdy(uv);
    if (!keep) discard;
    int mode = v_filter & 15;
    bool lod = (v_filter & 16) != 0;
    vec3 colour;
    bool stp;
    uint centre_word = 0u;
#ifndef TEX_PLAIN
    if (v_hd_mode != 0) {
        ivec2 ti = ivec2(floor(uv));
        vec2 fr = uv - floor(uv);
        vec2 t = (vec2(window_texel(ti)) + fr - v_hd_source.xy) / max(v_hd_source.zw, vec2(1.0));
        ivec2 hs = textureSize(u_hd_texture, 0);
        ivec2 hp = clamp(ivec2(floor(t * vec2(hs))), ivec2(0), max(hs - 1, ivec2(0)));
        vec4 h = texelFetch(u_hd_texture, hp, 0);
        if (v_hd_mode == 1) {
            uint nw = texel_word(ti);
            if (h.a == 0.0 || nw == 0u) discard;
            stp = is_stp(nw);
        } else if (v_hd_mode == 2) {
            if (h.a < 128.0 / 255.0) discard;
            stp = false;
        } else if (v_hd_mode == 4) {
            if (h.a == 0.0) discard;
            stp = h.a < 1.0;
        } else {
            stp = h.a <= 242.0 / 255.0;
            if (h == vec4(0.0) || (!stp && h.rgb == vec3(0.0))) discard;
        }
        colour = h.rgb;
    } else if (mode == 0)
#endif
    {
        centre_word = texel_word(ivec2(floor(uv)));
        if (centre_word == 0u) discard;
        colour = col5(centre_word);
        stp = is_stp(centre_word);
    }
#ifndef TEX_PLAIN
    else if (mode == 3) {
        vec2 p = uv + u_shift;
        ivec2 e = ivec2(floor(p));
        uint E = texel_word(e);
        if (E == 0u) discard;
        centre_word = E;
        stp = is_stp(E);
        colour = col5(E);
        vec2 fp = abs(dx) + abs(dy);
        if (fp.x < 0.5 && fp.y < 0.5) {
            vec2 fr = fract(p);
            ivec2 s = ivec2(fr.x >= 0.5 ? 1 : -1, fr.y >= 0.5 ? 1 : -1);
            uint F = texel_word(e + ivec2(1, 0) * s);
            uint H = texel_word(e + ivec2(0, 1) * s);
            if (F != E || H != E) {
                uint I = texel_word(e + ivec2(1, 1) * s);
                uint B = texel_word(e + ivec2(0, -1) * s);
                uint C = texel_word(e + ivec2(1, -1) * s);
                uint D = texel_word(e + ivec2(-1, 0) * s);
                uint G = texel_word(e + ivec2(-1, 1) * s);
                uint F4 = texel_word(e + ivec2(2, 0) * s);
                uint I4 = texel_word(e + ivec2(2, 1) * s);
                uint H5 = texel_word(e + ivec2(0, 2) * s);
                uint I5 = texel_word(e + ivec2(1, 2) * s);
                float we = tex_distance(E, C) + tex_distance(E, G) + tex_distance(I, H5) + tex_distance(I, F4) +
                           4.0 * tex_distance(H, F);
                float wi = tex_distance(H, D) + tex_distance(H, I5) + tex_distance(F, I4) + tex_distance(F, B) +
                           4.0 * tex_distance(E, I);
                if (we < wi) {
                    uint P = tex_distance(E, F) <= tex_distance(E, H) ? F : H;
                    if (P != 0u) {
                        vec2 l = vec2(s.x > 0 ? fr.x : 1.0 - fr.x, s.y > 0 ? fr.y : 1.0 - fr.y);
                        float t = clamp((l.x + l.y - 1.5) / max(fp.x + fp.y, 0.001) + 0.5, 0.0, 1.0);
                        colour = mix(col5(E), col5(P), t);
                    }
                }
            }
        }
    } else if (mode == 2) {
        vec2 p = uv + u_shift;
        centre_word = texel_word(ivec2(floor(p)));
        if (centre_word == 0u) discard;
        stp = is_stp(centre_word);
        vec2 fp = min(abs(dx) + abs(dy), vec2(8.0));
        ivec2 n = ivec2(clamp(ceil(fp), vec2(1.0), vec2(4.0)));
        vec4 acc = vec4(0.0);
        for (int j = 0; j < n.y; ++j)
            for (int i = 0; i < n.x; ++i) {
                vec2 o = (vec2(i, j) + 0.5) / vec2(n) - 0.5;
                vec4 s = bilinear_matching(p + o * fp, stp);
                if (s.a > 0.0) acc += vec4(s.rgb / s.a, 1.0);
            }
        colour = acc.a > 0.0 ? acc.rgb / acc.a : col5(centre_word);
    } else {
        vec2 p = uv + u_shift;
        ivec2 c00 = ivec2(floor(p));
        centre_word = texel_word(c00);
        if (centre_word == 0u) discard;
        vec2 f = fract(p) - 0.5;
        ivec2 s = ivec2(f.x >= 0.0 ? 1 : -1, f.y >= 0.0 ? 1 : -1);
        vec2 a = abs(f);
        uint w10 = texel_word(c00 + ivec2(s.x, 0));
        uint w01 = texel_word(c00 + ivec2(0, s.y));
        uint w11 = texel_word(c00 + s);
        float k00 = (1.0 - a.x) * (1.0 - a.y);
        float k10 = (w10 == 0u) ? 0.0 : a.x * (1.0 - a.y);
        float k01 = (w01 == 0u) ? 0.0 : (1.0 - a.x) * a.y;
        float k11 = (w11 == 0u) ? 0.0 : a.x * a.y;
        float sum = k00 + k10 + k01 + k11;
        colour = (col5(centre_word) * k00 + col5(w10) * k10 + col5(w01) * k01 + col5(w11) * k11) / sum;
        float st = (float(is_stp(centre_word)) * k00 + float(is_stp(w10)) * k10 + float(is_stp(w01)) * k01 +
                    float(is_stp(w11)) * k11) / sum;
        stp = st >= 0.5;
    }
    if (lod && v_hd_mode == 0) {
        float lx = length(dx), ly = length(dy);
        float major = max(lx, ly);
        float minor = max(min(lx, ly), 1.0);
        if (major > 1.0) {
            vec2 axis = lx >= ly ? dx : dy;
            int n = int(clamp(ceil(major / minor), 1.0, float(max(u_aniso, 1))));
            float box = max(minor, major / float(n));
            int k = int(clamp(ceil(box), 1.0, 8.0));
            while (k > 1 && n * k * k > 64) --k;
            vec2 p = uv + u_shift;
            vec4 acc = vec4(0.0);
            for (int t = 0; t < n; ++t) {
                vec2 tap = p + axis * ((float(t) + 0.5) / float(n) - 0.5);
                for (int j = 0; j < k; ++j)
                    for (int i = 0; i < k; ++i) {
                        vec2 o = ((vec2(i, j) + 0.5) / float(k) - 0.5) * box;
                        uint w = texel_word(ivec2(floor(tap + o)));
                        if (w == 0u || is_stp(w) != stp) continue;
                        acc += vec4(col5(w), 1.0);
                    }
            }
            if (acc.a > 0.0) colour = acc.rgb / acc.a;
        }
    }
#endif
    if (u_bcls != 0) {
        bool semi_texel = v_semi != 0 && stp;
        if (u_bcls == 1) {
            bool additive = semi_texel && (v_semi == 2 || v_semi == 4);
            if (v_3d == 0 && !additive) discard;
        } else if (semi_texel) {
            discard;
        }
        frag = vec4(0.0);
        blend_factor = vec4(0.0);
        return;
    }
    if (u_semipass == 1 && stp) discard;
    if (u_semipass == 2 && !stp) discard;
    if (u_level != 0) {
        // 1: the level pass's AND mask; 2: the basis pass's share.
        frag = u_level == 1 ? vec4(vec3(248.0 / 255.0), 1.0) : vec4(vec3(7.0 / 248.0), 0.0);
        blend_factor = vec4(0.0);
        return;
    }
    if (v_raw == 0) {
        // The console's modulation: each 5-bit channel times the 5-bit
        // colour, shifted right by 4 and limited to 31.
        if (v_cp == 1) m5 = ivec3(floor(v_pcol * 255.0 + 0.5)) >> 3;
        if (mode == 0 && v_hd_mode == 0) {
            uvec3 k = uvec3(centre_word & 31u, (centre_word >> 5) & 31u, (centre_word >> 10) & 31u);
            colour = basis(vec3(min((ivec3(k) * m5) >> 4, ivec3(31))));
        } else {
            vec3 k = colour * (u_accurate != 0 ? 255.0 / 8.0 : 31.0);
            colour = basis(min(floor(k * vec3(m5) / 16.0), vec3(31.0)));
        }
    }
    if (u_dither != 0 && v_dither == 1) colour = dither_apply(colour, v_native);
#ifdef TEX_FETCH
    if (v_semi != 0 && stp) {
        ivec3 b = ivec3(floor(frag.rgb * 255.0 + 0.5)) >> 3;
        ivec3 f = ivec3(floor(colour * 255.0 + 0.5)) >> 3;
        ivec3 r;
        if (v_semi == 1) r = (b + f) >> 1;
        else if (v_semi == 2) r = min(b + f, ivec3(31));
        else if (v_semi == 3) r = max(b - f, ivec3(0));
        else r = min(b + (f >> 2), ivec3(31));
        frag = vec4(basis(vec3(r)), 1.0);
        return;
    }
#endif
    float factor = 0.0;
    if (u_semimode == 4 && v_semi != 0 && stp) {
        if (v_semi == 1) {
            factor = 0.5;
            colour *= 0.5;
        } else {
            factor = 1.0;
            if (v_semi == 4) colour *= 0.25;
        }
    }
    frag = vec4(colour, (stp || u_maskset == 1) ? 1.0 : 0.0);
    blend_factor = vec4(0.0, 0.0, 0.0, factor);
}
)";

const char* const k_blit_vs = GLSL(
uniform float u_shift;
layout(location = 0) in vec2 a_pos;
void main() {
    gl_Position = vec4((a_pos.x + u_shift) / 512.0 - 1.0, (a_pos.y + u_shift) / 256.0 - 1.0, 0.0, 1.0);
});

const char* const k_blit_hi_vs = GLSL(
uniform float u_shift;
uniform float u_xoff;
uniform float u_xhalf;
layout(location = 0) in vec2 a_pos;
void main() {
    gl_Position = vec4((a_pos.x + u_shift + u_xoff) / u_xhalf - 1.0, (a_pos.y + u_shift) / 256.0 - 1.0, 0.0, 1.0);
});

const char* const k_blit_fs = GLSL(
uniform sampler2D u_src;
uniform int u_stp_pass;
uniform int u_maskset;
uniform int u_src_div;
uniform ivec2 u_src_off;
out vec4 frag;
void main() {
    ivec2 p = ivec2(floor(gl_FragCoord.xy)) / max(u_src_div, 1) + u_src_off;
    vec4 c = texelFetch(u_src, p, 0);
    bool stp = c.a >= 0.5;
    if (u_stp_pass == 1 && stp) discard;
    if (u_stp_pass == 2 && !stp) discard;
    frag = vec4(c.rgb, (stp || u_maskset != 0) ? 1.0 : 0.0);
});

const char* const k_pack_fs = GLSL(
uniform sampler2D u_hr;
uniform int u_scale;
out uint frag_word;
void main() {
    vec4 c = texelFetch(u_hr, ivec2(floor(gl_FragCoord.xy)) * u_scale, 0);
    uvec3 k = uvec3(round(clamp(c.rgb, 0.0, 1.0) * 255.0)) >> 3u;
    frag_word = k.r | (k.g << 5u) | (k.b << 10u) | (c.a >= 0.5 ? 0x8000u : 0u);
});

const char* const k_stencil_fs = GLSL(
uniform sampler2D u_src;
uniform ivec2 u_off;
out vec4 frag;
void main() {
    vec4 c = texelFetch(u_src, ivec2(floor(gl_FragCoord.xy)) - u_off, 0);
    if (c.a < 0.5) discard;
    frag = vec4(0.0);
});
