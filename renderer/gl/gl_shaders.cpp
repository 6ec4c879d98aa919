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
void main() {
    float a = a_col.a;
    float zn = 0.0, w = 1.0, mask = 0.0;
    int cp = 0, dith = 0, src3d = 0;
    if (a < 0.0) {
        zn = 0.9999;
    } else {
        float code = floor(a / 2.0);
        mask = a - 2.0 * code;
        if (code >= 131072.0) { dith = 1; code -= 131072.0; }
        if (code >= 65536.0) { cp = 1; code -= 65536.0; }
        float sz = code;
        src3d = sz > 0.5 ? 1 : 0;
        zn = depth_of(sz);
        if (cp == 1 && sz > 0.5) w = sz / 1024.0;
    }
    vec2 c = vram_to_clip(a_pos);
    gl_Position = vec4(c * w, (zn * 2.0 - 1.0) * w, w);
    v_col = vec4(a_col.rgb, mask);
    v_pcol = a_col.rgb;
    v_cp = cp;
    v_3d = src3d;
    v_native = a_pos;
    v_dither = dith;
}
)";

const char* const k_geo_fs = "#version 330 core\n" DITHER R"(
uniform int u_bcls;
uniform int u_badd;
noperspective in vec4 v_col;
smooth in vec3 v_pcol;
flat in int v_cp;
flat in int v_3d;
noperspective in vec2 v_native;
flat in int v_dither;
out vec4 frag;
void main() {
    if (u_bcls != 0) {
        if (u_bcls == 1 && v_3d == 0 && u_badd == 0) discard;
        frag = vec4(0.0);
        return;
    }
    vec3 c = v_cp == 1 ? v_pcol : v_col.rgb;
    if (u_dither != 0 && v_dither == 1) c = dither_apply(c, v_native);
    frag = vec4(c, v_col.a);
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

const char* const k_tex_fs = "#version 330 core\n" DITHER R"(
uniform usampler2D u_vram;
uniform usampler2D u_palette;
uniform sampler2D u_hd_texture;
uniform int u_semipass;
uniform int u_semimode;
uniform int u_maskset;
uniform int u_aniso;
uniform int u_bcls;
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
out vec4 frag;
out vec4 blend_factor;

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
    return clamp(t, v_limits.xy, v_limits.zw);
}
uint texel_word(ivec2 t) {
    t = window_texel(t);
    if (v_depth == 0) {
        uint w = vram_at(u_vram, ivec2(v_tpage.x + (t.x >> 2), v_tpage.y + t.y));
        uint idx = (w >> uint((t.x & 3) * 4)) & 15u;
        return vram_at(u_palette, ivec2(v_clut.x + int(idx), v_clut.y));
    }
    if (v_depth == 1) {
        uint w = vram_at(u_vram, ivec2(v_tpage.x + (t.x >> 1), v_tpage.y + t.y));
        uint idx = (w >> uint((t.x & 1) * 8)) & 255u;
        return vram_at(u_palette, ivec2(v_clut.x + int(idx), v_clut.y));
    }
    return vram_at(u_vram, v_tpage + t);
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
    vec2 dx = dFdx(uv), dy = dFdy(uv);
    int mode = v_filter & 15;
    bool lod = (v_filter & 16) != 0;
    vec3 colour;
    bool stp;
    uint centre_word = 0u;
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
    } else if (mode == 0) {
        centre_word = texel_word(ivec2(floor(uv)));
        if (centre_word == 0u) discard;
        colour = col5(centre_word);
        stp = is_stp(centre_word);
    } else if (mode == 3) {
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
    if (v_raw == 0) colour = clamp(colour * (v_cp == 1 ? v_pcol : v_col) * 2.0, 0.0, 1.0);
    if (u_dither != 0 && v_dither == 1) colour = dither_apply(colour, v_native);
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
