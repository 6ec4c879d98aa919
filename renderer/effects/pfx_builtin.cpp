// The built-in post-effect shaders (fragment-shader bodies; the runner puts
// the header with v_uv, o, u_rcp, u_size, u_org and the samplers before them)
// and the built-in preset texts.
#include "renderer/effects/pfx_chain.h"

// Edge anti-aliasing on luma: follows the edge along its length and blends
// across it by the distance to the nearer end, or by the sub-pixel contrast.
const char* const FXAA_FS = R"(uniform float u_quality;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float lum_at(vec2 uv) { return luma(texture(u_tex, uv).rgb); }
void main() {
    bool hq = u_quality > 0.5;
    vec2 uv = v_uv;
    vec4 centre = texture(u_tex, uv);
    float lM = luma(centre.rgb);
    float lN = lum_at(uv + vec2(0.0, u_rcp.y));
    float lS = lum_at(uv - vec2(0.0, u_rcp.y));
    float lE = lum_at(uv + vec2(u_rcp.x, 0.0));
    float lW = lum_at(uv - vec2(u_rcp.x, 0.0));
    float lMax = max(lM, max(max(lN, lS), max(lE, lW)));
    float lMin = min(lM, min(min(lN, lS), min(lE, lW)));
    float range = lMax - lMin;
    if (range < max(hq ? 0.0417 : 0.0625, 0.125 * lMax)) { o = centre; return; }
    float lNW = lum_at(uv + vec2(-u_rcp.x, u_rcp.y));
    float lNE = lum_at(uv + u_rcp);
    float lSW = lum_at(uv - u_rcp);
    float lSE = lum_at(uv + vec2(u_rcp.x, -u_rcp.y));
    float edgeH = abs(lNW + lNE - 2.0 * lN) + 2.0 * abs(lW + lE - 2.0 * lM) + abs(lSW + lSE - 2.0 * lS);
    float edgeV = abs(lNW + lSW - 2.0 * lW) + 2.0 * abs(lN + lS - 2.0 * lM) + abs(lNE + lSE - 2.0 * lE);
    bool horiz = edgeH >= edgeV;
    float l1 = horiz ? lS : lW;
    float l2 = horiz ? lN : lE;
    float g1 = abs(l1 - lM);
    float g2 = abs(l2 - lM);
    bool toSW = g1 >= g2;
    float across = horiz ? u_rcp.y : u_rcp.x;
    float thr = 0.25 * (toSW ? g1 : g2);
    float local = 0.5 * ((toSW ? l1 : l2) + lM);
    float sgn = toSW ? -1.0 : 1.0;
    vec2 start = uv;
    if (horiz) start.y += sgn * 0.5 * across; else start.x += sgn * 0.5 * across;
    vec2 along = horiz ? vec2(u_rcp.x, 0.0) : vec2(0.0, u_rcp.y);
    vec2 p1 = start - along;
    vec2 p2 = start + along;
    float d1 = lum_at(p1) - local;
    float d2 = lum_at(p2) - local;
    bool done1 = abs(d1) >= thr;
    bool done2 = abs(d2) >= thr;
    int steps = hq ? 12 : 8;
    for (int i = 1; i < steps && !(done1 && done2); ++i) {
        float k = i == 1 ? 1.0 : (i <= 4 ? 1.5 : (i <= 7 ? 2.0 : 4.0));
        if (!done1) { p1 -= along * k; d1 = lum_at(p1) - local; done1 = abs(d1) >= thr; }
        if (!done2) { p2 += along * k; d2 = lum_at(p2) - local; done2 = abs(d2) >= thr; }
    }
    float dist1 = horiz ? uv.x - p1.x : uv.y - p1.y;
    float dist2 = horiz ? p2.x - uv.x : p2.y - uv.y;
    bool near1 = dist1 < dist2;
    float dEnd = near1 ? d1 : d2;
    float edgeBlend = ((dEnd < 0.0) != (lM - local < 0.0)) ? 0.5 - min(dist1, dist2) / (dist1 + dist2) : 0.0;
    float s = clamp(abs((2.0 * (lN + lS + lE + lW) + lNE + lNW + lSE + lSW) / 12.0 - lM) / range, 0.0, 1.0);
    s = (3.0 - 2.0 * s) * s * s;
    s = 0.75 * s * s;
    float shift = max(edgeBlend, s);
    vec2 fuv = uv;
    if (horiz) fuv.y += sgn * shift * across; else fuv.x += sgn * shift * across;
    o = vec4(texture(u_tex, fuv).rgb, 1.0);
}
)";

// Masked bright-pass with a soft knee around the threshold.
const char* const BLOOM_BRIGHT_FS = R"(uniform float u_thr;
void main() {
    vec2 d = 0.25 / u_size;
    float m = 0.25 * (texture(u_mask, v_uv + vec2(-d.x, -d.y)).r + texture(u_mask, v_uv + vec2(d.x, -d.y)).r +
                      texture(u_mask, v_uv + vec2(-d.x, d.y)).r + texture(u_mask, v_uv + d).r);
    vec3 c = texture(u_tex, v_uv).rgb * m;
    float l = max(c.r, max(c.g, c.b));
    const float k = 0.15;
    float s = clamp(l - u_thr + k, 0.0, 2.0 * k);
    s = s * s / (4.0 * k + 0.00001);
    float w = max(s, l - u_thr) / max(l, 0.0001);
    o = vec4(c * w, 1.0);
}
)";

// One direction of a separable Gaussian, five taps through linear sampling.
const char* const BLUR_FS = R"(uniform vec2 u_dir;
void main() {
    vec2 d = u_dir * u_rcp;
    vec3 c = texture(u_tex, v_uv).rgb * 0.2270270;
    c += (texture(u_tex, v_uv + 1.3846154 * d).rgb + texture(u_tex, v_uv - 1.3846154 * d).rgb) * 0.3162162;
    c += (texture(u_tex, v_uv + 3.2307692 * d).rgb + texture(u_tex, v_uv - 3.2307692 * d).rgb) * 0.0702703;
    o = vec4(c, 1.0);
}
)";

// The glow written only where the mask is set, for screen blending onto the window.
const char* const BLOOM_COMPOSITE_FS = R"(uniform float u_strength;
void main() {
    if (texelFetch(u_mask, ivec2(gl_FragCoord.xy) - u_org, 0).r < 0.5) discard;
    o = vec4(clamp(texture(u_bloom, v_uv).rgb * u_strength, 0.0, 1.0), 0.0);
}
)";

// Joins the names used in "builtin:" references to the shader bodies above. pfx_builtin_shader
// scans the table for an exact match, so the preset line "shader builtin:blur" finds the row
// "blur" once pfx_builtin_only has taken off the prefix. A renamed row must be renamed in the
// preset texts too, otherwise parsing them fails with an unknown shader. The rows hold pointers to
// static text; the loader hands out copies, because a chain frees its shaders.
const PfxShaderRow k_shaders[4] = {
    {"fxaa", FXAA_FS},
    {"bloom_bright", BLOOM_BRIGHT_FS},
    {"blur", BLUR_FS},
    {"bloom_composite", BLOOM_COMPOSITE_FS},
};

const char* const BLOOM_PFX = R"(pfx 1
# Bloom: a glow taken only from the mask (3D and additive primitives).
# "bright" reads the picture already scaled down to a quarter and keeps what
# the mask marks above the threshold; six blur passes spread it.
# "composite" adds it onto the window with screen blending where the mask is set.
# Generated in-between frames reuse the bright and blur targets of the real
# frame and run only the composite over their own picture.
pass bright
shader builtin:bloom_bright
input u_tex source_down
input u_mask mask
scale 0.25
format rgba16f
generated reuse
uniform u_thr 0.55
pass h1
shader builtin:blur
input u_tex previous
scale 0.25
format rgba16f
generated reuse
uniform u_dir 1 0
pass v1
shader builtin:blur
input u_tex previous
scale 0.25
format rgba16f
generated reuse
uniform u_dir 0 1
pass h2
shader builtin:blur
input u_tex previous
scale 0.25
format rgba16f
generated reuse
uniform u_dir 2 0
pass v2
shader builtin:blur
input u_tex previous
scale 0.25
format rgba16f
generated reuse
uniform u_dir 0 2
pass h3
shader builtin:blur
input u_tex previous
scale 0.25
format rgba16f
generated reuse
uniform u_dir 3 0
pass v3
shader builtin:blur
input u_tex previous
scale 0.25
format rgba16f
generated reuse
uniform u_dir 0 3
pass composite
shader builtin:bloom_composite
input u_bloom previous
input u_mask mask
uniform u_strength 1.0
blend screen
)";

const char* const FXAA_PFX = R"(pfx 1
# Edge anti-aliasing.
pass fxaa
shader builtin:fxaa
input u_tex source
uniform u_quality 0
)";

// Quality 1 passes the shader's 0.5 test, which lowers the contrast floor to 0.0417 and allows
// four more probes of 4 pixels, extending the reach from 12.5 to 28.5 pixels each way. For a
// brightest neighbour of 0.4 the limit is 0.05, so a range of 0.055 is smoothed here but skipped
// at quality 0. Any value above 0.5 has the same effect, since the shader only tests it as a
// switch.
const char* const FXAA_HQ_PFX = R"(pfx 1
# Edge anti-aliasing, high-quality variant.
pass fxaa
shader builtin:fxaa
input u_tex source
uniform u_quality 1
)";
