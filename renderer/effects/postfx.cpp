// Post-effect stages: settings, lazy loading and the run of each chain's
// passes over the output rectangle of the window.
#include "renderer/effects/postfx.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "renderer/draw/batch.h"
#include "renderer/draw/pgxp.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/hires_windows.h"

// Indexed by stage, in running order: 0 is bloom, 1 the user's preset file, 2 and 3 the two
// post-AA presets. Each entry holds the parsed chain, its loaded and failed flags and the GL
// objects of each pass, all filled on first use.
PfxStage s_pfx[4];
// Bloom strength stays within 0..2 and 0 means off. The threshold is only replaced by a value
// above 0.
float s_bloom = 0.0f, s_bloom_thr = 0.55f;
// 0 is off, 1 selects stage 2 and 2 selects stage 3, so at most one of the two AA stages is wanted
// at a time.
int s_post_aa = 0;
// An empty path means the user stage is off; stage_wanted tests nothing but the first character.
char s_pfx_user_path[1024] = {0};
// Set once the path has come from the environment. From then on the path argument of
// gl_renderer_set_post_shader is ignored.
int s_pfx_user_env = 0;
// The first two count completed stage runs, the third counts passes skipped on generated frames,
// and the last counts program builds tried, failed ones included.
uint64_t s_bloom_passes = 0, s_paa_passes = 0, s_pfx_reused = 0, s_pfx_builds = 0;
int s_fmv_chroma = 0, s_present_d24 = 0;
uint64_t s_fmv_chroma_frames = 0;

namespace {

// One copy of the output rectangle, shared by all stages and reallocated when the rectangle
// changes size. Each stage refreshes it before use, so a later stage sees what the earlier ones
// drew.
GLuint s_post_copy_tex = 0, s_post_copy_fbo = 0;
int s_post_copy_w = 0, s_post_copy_h = 0;

// Chain names only; the preset text itself is picked by stage number in pfx_stage_load, so the two
// orders must agree. Entry 1 is null because that stage comes from a file.
const char* const k_stage_preset[4] = {"bloom", nullptr, "fxaa", "fxaa_hq"};

// The window mask and the programs that make it.
GLuint s_mask_tex = 0, s_mask_fbo = 0;
// s_mask_ok is 1 while the window mask holds a finished picture at its current size. That lets a
// present without a usable source go on with the previous mask.
int s_mask_w = 0, s_mask_h = 0, s_mask_ok = 0;
GLuint s_mask_prog = 0, s_mask_map_prog = 0;
GLint s_mask_u_v = -1, s_map_u_s = -1, s_map_u_src = -1, s_map_u_dst = -1;

const char* const k_mask_fs = "#version 330 core\nuniform float u_v;\nout vec4 o;\nvoid main() { o = vec4(u_v); }\n";
// Window fragment (fx, fy) takes the surface-mask texel of its place in the
// source rectangle; the rectangle's first row lands at the top.
const char* const k_mask_map_fs =
    "#version 330 core\nuniform sampler2D u_s;\nuniform vec4 u_src;\nuniform vec4 u_dst;\nout vec4 o;\n"
    "void main() {\n"
    "    vec2 f = gl_FragCoord.xy;\n"
    "    int col = int(u_src.x) + int(floor((f.x - u_dst.x) * (u_src.z - u_src.x) / u_dst.y));\n"
    "    int row = int(u_src.y) + int(floor((u_dst.z - f.y) * (u_src.w - u_src.y) / u_dst.z));\n"
    "    o = vec4(texelFetch(u_s, ivec2(col, row), 0).r);\n"
    "}\n";

// Surface-mask slots: 0 the picture's surface, 1 the native-wide centre.
struct SurfMask {
    // The texture and framebuffer are owned here. The renderbuffer belongs to the drawn surface
    // and is only attached, so it must not be deleted with the slot.
    GLuint rb, tex, fbo;
    int w, h;
};
SurfMask s_smask[2];
// Where this present's picture lies in a surface: the depth-stencil renderbuffer, the size of the
// surface's texture, and the rectangle in texels with x1 and y1 exclusive. fx0 and fx1 are
// fractions of the output width and are filled for the centre note only.
struct MaskNote {
    int valid;
    GLuint rb;
    int tw, th;
    int x0, y0, x1, y1;
    float fx0, fx1;
};
MaskNote s_mask_src, s_mask_ctr;

// Turns the stencil marks of a surface into a one-channel texture. The surface's own renderbuffer
// is attached beside the mask texture, so the stencil test can run while colour goes to the mask.
// Only the note's rectangle is drawn; texels outside it keep whatever they held.
void pfx_surf_mask(int slot, GLuint rb, int width, int height, const MaskNote& note) {
    SurfMask& m = s_smask[slot];
    // The renderbuffer name and both sizes key the cached slot, because an attachment to a
    // replaced surface would test the wrong stencil.
    if (m.rb != rb || m.w != width || m.h != height || !m.tex) {
        pfx_tex_alloc(&m.tex, width, height, -1, 1);
        if (!m.fbo) g_gl.GenFramebuffers(1, &m.fbo);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, m.fbo);
        g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.tex, 0);
        g_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
        m.rb = rb;
        m.w = width;
        m.h = height;
    }
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    g_gl.Viewport(note.x0, note.y0, note.x1 - note.x0, note.y1 - note.y0);
    g_gl.UseProgram(s_mask_prog);
    // The core profile refuses to draw without a vertex array bound, even though these three
    // vertices read no attributes.
    g_gl.BindVertexArray(s_empty_vao);
    // The rectangle is first cleared to 0 without a stencil test. Otherwise pixels marked in an
    // earlier frame would stay lit.
    g_gl.Uniform1f(s_mask_u_v, 0.0f);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.Enable(GL_STENCIL_TEST);
    // Only bit 1 is compared: stencil values 2 and 3 pass, 0 and 1 fail. The operations keep the
    // stencil as it is, so the surface's marks survive this draw.
    g_gl.StencilFunc(GL_EQUAL, 2, 2);
    g_gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    g_gl.Uniform1f(s_mask_u_v, 1.0f);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.Disable(GL_STENCIL_TEST);
}

// Makes the window mask for this present; whether a mask is available.
bool prepare_mask(int mask_source_ok, int w, int h) {
    // The two programs are kept as a pair: if either fails, both end at 0. A nonzero s_mask_prog
    // therefore implies that the mapping program and all the locations are ready.
    if (!s_mask_prog) {
        s_mask_prog = build_program_ex(k_fullscreen_vs, k_mask_fs, 0);
        s_mask_map_prog = s_mask_prog ? build_program_ex(k_fullscreen_vs, k_mask_map_fs, 0) : 0;
        if (!s_mask_prog || !s_mask_map_prog) {
            if (s_mask_prog) g_gl.DeleteProgram(s_mask_prog);
            s_mask_prog = s_mask_map_prog = 0;
            return false;
        }
        s_mask_u_v = g_gl.GetUniformLocation(s_mask_prog, "u_v");
        s_map_u_s = g_gl.GetUniformLocation(s_mask_map_prog, "u_s");
        s_map_u_src = g_gl.GetUniformLocation(s_mask_map_prog, "u_src");
        s_map_u_dst = g_gl.GetUniformLocation(s_mask_map_prog, "u_dst");
    }
    if (s_mask_w != w || s_mask_h != h || !s_mask_tex) {
        pfx_tex_alloc(&s_mask_tex, w, h, -1, 1);
        if (!s_mask_fbo) g_gl.GenFramebuffers(1, &s_mask_fbo);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_mask_fbo);
        g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_mask_tex, 0);
        s_mask_w = w;
        s_mask_h = h;
        // New storage has undefined contents, so the old mask no longer counts as available after
        // a resize.
        s_mask_ok = 0;
    }
    if (mask_source_ok && s_mask_src.valid) {
        pfx_surf_mask(0, s_mask_src.rb, s_mask_src.tw, s_mask_src.th, s_mask_src);
        // Both surface masks are made before the window mask is bound, because pfx_surf_mask
        // changes the framebuffer, viewport and program.
        if (s_mask_ctr.valid) pfx_surf_mask(1, s_mask_ctr.rb, s_mask_ctr.tw, s_mask_ctr.th, s_mask_ctr);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_mask_fbo);
        g_gl.UseProgram(s_mask_map_prog);
        g_gl.BindVertexArray(s_empty_vao);
        g_gl.ActiveTexture(GL_TEXTURE0);
        g_gl.Uniform1i(s_map_u_s, 0);
        g_gl.Viewport(0, 0, w, h);
        g_gl.BindTexture(GL_TEXTURE_2D, s_smask[0].tex);
        g_gl.Uniform4f(s_map_u_src, (float)s_mask_src.x0, (float)s_mask_src.y0, (float)s_mask_src.x1,
                       (float)s_mask_src.y1);
        // u_dst is left edge, width, height and an unused 0. With a source rectangle 640 texels
        // wide starting at 0 and w = 1280, fragment x 100.5 gives floor(100.5 * 640 / 1280) =
        // column 50.
        g_gl.Uniform4f(s_map_u_dst, 0.0f, (float)w, (float)h, 0.0f);
        g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
        if (s_mask_ctr.valid) {
            // The centre overwrites a vertical band of the mask just drawn. With offset 53, width
            // 320 and a canvas of 426, the fractions are 53/426 and 373/426; at w = 1280 the band
            // runs from 159 to 1121. A band that rounds to nothing is skipped.
            const int X0 = (int)std::lround(s_mask_ctr.fx0 * w), X1 = (int)std::lround(s_mask_ctr.fx1 * w);
            if (X1 > X0) {
                g_gl.Viewport(X0, 0, X1 - X0, h);
                g_gl.BindTexture(GL_TEXTURE_2D, s_smask[1].tex);
                g_gl.Uniform4f(s_map_u_src, (float)s_mask_ctr.x0, (float)s_mask_ctr.y0, (float)s_mask_ctr.x1,
                               (float)s_mask_ctr.y1);
                g_gl.Uniform4f(s_map_u_dst, (float)X0, (float)(X1 - X0), (float)h, 0.0f);
                g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
            }
        }
        g_gl.BindTexture(GL_TEXTURE_2D, 0);
        s_mask_ok = 1;
        return true;
    }
    return s_mask_ok != 0;
}

// Deletes a stage's GL objects (only forgets the names without a context).
void stage_release(int stage) {
    PfxStage& st = s_pfx[stage];
    for (int p = 0; p < PFX_MAX_PASSES; ++p) {
        if (s_ctx) {
            if (st.program[p]) g_gl.DeleteProgram(st.program[p]);
            if (st.target_fbo[p]) g_gl.DeleteFramebuffers(1, &st.target_fbo[p]);
            if (st.target[p]) g_gl.DeleteTextures(1, &st.target[p]);
            if (st.down_fbo[p]) g_gl.DeleteFramebuffers(1, &st.down_fbo[p]);
            if (st.down[p]) g_gl.DeleteTextures(1, &st.down[p]);
        }
        st.program[p] = st.target_fbo[p] = st.target[p] = st.down_fbo[p] = st.down[p] = 0;
        st.down_w[p] = st.down_h[p] = st.target_w[p] = st.target_h[p] = 0;
    }
}

// Releases a stage and empties its chain.
void stage_reset(int stage) {
    stage_release(stage);
    pfx_chain_free(&s_pfx[stage].chain);
    s_pfx[stage].loaded = s_pfx[stage].failed = 0;
}

bool stage_uses_mask(int stage) { return s_pfx[stage].loaded && !s_pfx[stage].failed && s_pfx[stage].chain.uses_mask; }

// Recomputes whether stencil marking is needed, and reports only a change. Bloom counts from its
// strength alone, while the other stages count only once their chain is loaded and known to use
// the mask, so call this after loading.
void update_mask_flag() {
    int on = s_bloom > 0.0f || (s_pfx_user_path[0] && stage_uses_mask(1)) || (s_post_aa == 1 && stage_uses_mask(2)) ||
             (s_post_aa == 2 && stage_uses_mask(3));
    if (on != s_bcls_on) {
        s_bcls_on = on;
        pgxp_update_render_wanted();
    }
}

bool stage_wanted(int stage) {
    switch (stage) {
    case 0: return s_bloom > 0.0f;
    case 1: return s_pfx_user_path[0] != 0;
    case 2: return s_post_aa == 1;
    default: return s_post_aa == 2;
    }
}

// Builds a pass's program from the header of the shader environment and the
// pass's text; 0 on failure.
GLuint build_pass(PfxStage& st, int p) {
    const PfxPass& pass = st.chain.passes[p];
    std::string fs =
        "#version 330 core\nin vec2 v_uv;\nout vec4 o;\nuniform vec2 u_rcp;\nuniform vec2 u_size;\nuniform ivec2 u_org;\n";
    for (int i = 0; i < pass.input_count; ++i) fs += std::string("uniform sampler2D ") + pass.inputs[i].sampler + ";\n";
    fs += pass.shader;
    ++s_pfx_builds;
    GLuint program = build_program_ex(k_present_vs, fs.c_str(), 0);
    if (!program) return 0;
    // Location layout: 0 to 3 are the fixed uniforms, 4 to 7 the samplers, 8 to 15 the preset's
    // uniforms. run_stage relies on the same offsets, so the input and uniform limits cannot grow
    // without moving them. Unused slots are -1, which GL ignores.
    GLint* loc = st.loc[p];
    loc[0] = g_gl.GetUniformLocation(program, "u_rcp");
    loc[1] = g_gl.GetUniformLocation(program, "u_size");
    loc[2] = g_gl.GetUniformLocation(program, "u_org");
    loc[3] = g_gl.GetUniformLocation(program, "u_uv_rect");
    for (int i = 0; i < 4; ++i) loc[4 + i] = i < pass.input_count ? g_gl.GetUniformLocation(program, pass.inputs[i].sampler) : -1;
    for (int k = 0; k < 8; ++k)
        loc[8 + k] = k < pass.uniform_count ? g_gl.GetUniformLocation(program, pass.uniforms[k].name) : -1;
    return program;
}

void fbo_for(GLuint* fbo, GLuint texture) {
    if (!*fbo) g_gl.GenFramebuffers(1, fbo);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, *fbo);
    g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

// Runs one stage; false when it failed and was switched off.
bool run_stage(int stage, int real_frame, int x, int y, int w, int h) {
    PfxStage& st = s_pfx[stage];
    const int n = st.chain.pass_count;
    bool copied = false;
    for (int p = 0; p < n; ++p) {
        PfxPass& pass = st.chain.passes[p];
        const bool last = p == n - 1;
        if (!st.program[p]) {
            st.program[p] = build_pass(st, p);
            if (!st.program[p]) {
                std::printf("quillomar: post effect '%s' pass '%s' did not compile; effect off\n", st.chain.name,
                            pass.name);
                std::fflush(stdout);
                // The failed flag makes pfx_stage_load refuse this stage from now on, so the build
                // and the message are not repeated each present.
                st.failed = 1;
                return false;
            }
        }
        // The last pass ignores its scale and takes the whole rectangle. For others the size is
        // cut down, not rounded: 0.5 of 1283 gives 641. The minimum of 1 covers a small scale,
        // such as 0.1 of 8.
        int tw = w, th = h;
        if (!last) {
            tw = static_cast<int>(pass.scale * w);
            th = static_cast<int>(pass.scale * h);
            if (tw < 1) tw = 1;
            if (th < 1) th = 1;
        }
        // On a generated frame such a pass keeps its target from an earlier run, provided it
        // exists at the same size. The last pass is never skipped, since its result lives only in
        // the window.
        if (!real_frame && !last && pass.generated == 1 && st.target_fbo[p] && st.target_w[p] == tw &&
            st.target_h[p] == th) {
            ++s_pfx_reused;
            continue;
        }
        if (!last && (st.target_w[p] != tw || st.target_h[p] != th || !st.target[p])) {
            pfx_tex_alloc(&st.target[p], tw, th, pass.format, pass.filter == 1);
            fbo_for(&st.target_fbo[p], st.target[p]);
            st.target_w[p] = tw;
            st.target_h[p] = th;
        }
        // Inputs that read the window.
        for (int i = 0; i < pass.input_count; ++i) {
            const int src = pass.inputs[i].source;
            // One copy per run is enough, however many passes read it, because nothing has drawn
            // to the window yet.
            if (src == PFX_SRC_SOURCE && !copied) {
                if (s_post_copy_w != w || s_post_copy_h != h || !s_post_copy_tex) {
                    pfx_tex_alloc(&s_post_copy_tex, w, h, 0, 0);
                    fbo_for(&s_post_copy_fbo, s_post_copy_tex);
                    s_post_copy_w = w;
                    s_post_copy_h = h;
                }
                // Bound after fbo_for, which binds both the read and the draw framebuffer to its
                // own.
                g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
                g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s_post_copy_fbo);
                g_gl.BlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                copied = true;
            } else if (src == PFX_SRC_SOURCE_DOWN) {
                // This copy belongs to the pass, since its size follows the pass's target. The
                // blit filters linearly because it usually changes size.
                if (st.down_w[p] != tw || st.down_h[p] != th || !st.down[p]) {
                    pfx_tex_alloc(&st.down[p], tw, th, 0, 0);
                    fbo_for(&st.down_fbo[p], st.down[p]);
                    st.down_w[p] = tw;
                    st.down_h[p] = th;
                }
                g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
                g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, st.down_fbo[p]);
                g_gl.BlitFramebuffer(x, y, x + w, y + h, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            }
        }
        if (last) {
            g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            g_gl.Viewport(x, y, w, h);
        } else {
            g_gl.BindFramebuffer(GL_FRAMEBUFFER, st.target_fbo[p]);
            g_gl.Viewport(0, 0, tw, th);
        }
        g_gl.UseProgram(st.program[p]);
        const GLint* loc = st.loc[p];
        for (int i = 0; i < pass.input_count; ++i) {
            const int src = pass.inputs[i].source;
            GLuint texture = 0;
            if (src == PFX_SRC_SOURCE) texture = s_post_copy_tex;
            else if (src == PFX_SRC_MASK) texture = s_mask_tex;
            else if (src == PFX_SRC_SOURCE_DOWN) texture = st.down[p];
            else if (src >= 0) texture = st.target[src];
            g_gl.ActiveTexture(GL_TEXTURE0 + i);
            g_gl.BindTexture(GL_TEXTURE_2D, texture);
            if (loc[4 + i] >= 0) g_gl.Uniform1i(loc[4 + i], i);
        }
        g_gl.Uniform2f(loc[0], 1.0f / tw, 1.0f / th);
        g_gl.Uniform2f(loc[1], static_cast<float>(tw), static_cast<float>(th));
        // Fragment coordinates count from the framebuffer's corner, so only the window pass has a
        // nonzero origin.
        g_gl.Uniform2i(loc[2], last ? x : 0, last ? y : 0);
        for (int k = 0; k < pass.uniform_count; ++k) {
            const PfxUniform& u = pass.uniforms[k];
            const GLint l = loc[8 + k];
            // A uniform the compiler dropped, or that the text lacks, is skipped without an error.
            if (l < 0) continue;
            if (u.count == 1) g_gl.Uniform1f(l, u.value[0]);
            else if (u.count == 2) g_gl.Uniform2f(l, u.value[0], u.value[1]);
            else if (u.count == 3) g_gl.Uniform3f(l, u.value[0], u.value[1], u.value[2]);
            else g_gl.Uniform4f(l, u.value[0], u.value[1], u.value[2], u.value[3]);
        }
        g_gl.Uniform4f(loc[3], 0.0f, 1.0f, 1.0f, 0.0f);
        const bool screen = last && pass.blend == 1;
        if (screen) {
            g_gl.Enable(GL_BLEND);
            g_gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            // Screen blending: source + destination * (1 - source), so 0.5 over 0.5 gives 0.75 and
            // the result never exceeds 1 for values in 0..1. Destination alpha is kept.
            g_gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_ONE);
        }
        g_gl.BindVertexArray(s_empty_vao);
        g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
        if (screen) g_gl.Disable(GL_BLEND);
    }
    // Counting down leaves unit 0 active. Unbinding also keeps a target from staying bound as a
    // texture when it is next drawn to.
    for (int unit = 3; unit >= 0; --unit) {
        g_gl.ActiveTexture(GL_TEXTURE0 + unit);
        g_gl.BindTexture(GL_TEXTURE_2D, 0);
    }
    g_gl.BindVertexArray(0);
    g_gl.UseProgram(0);
    return true;
}

}  // namespace

// Creates the texture on first use and otherwise replaces its storage under the same name, so
// framebuffers holding it stay attached. The contents are undefined afterwards and the texture
// stays bound to the active unit.
void pfx_tex_alloc(GLuint* texture, int width, int height, int format, int nearest) {
    if (!*texture) g_gl.GenTextures(1, texture);
    g_gl.BindTexture(GL_TEXTURE_2D, *texture);
    if (format == -1) g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    else if (format == 1) g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    else g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Must be set: GL's default minification filter expects mipmaps, and without them the texture
    // would be incomplete.
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
}

// Drops all GL objects but keeps settings and parsed chains, so the effects come back by
// themselves at the next present. The notes go too, since they hold renderbuffer names.
void postfx_release() {
    for (int stage = 0; stage < 4; ++stage) stage_release(stage);
    if (s_ctx) {
        if (s_post_copy_fbo) g_gl.DeleteFramebuffers(1, &s_post_copy_fbo);
        if (s_post_copy_tex) g_gl.DeleteTextures(1, &s_post_copy_tex);
    }
    s_post_copy_fbo = s_post_copy_tex = 0;
    s_post_copy_w = s_post_copy_h = 0;
    if (s_ctx) {
        if (s_mask_fbo) g_gl.DeleteFramebuffers(1, &s_mask_fbo);
        if (s_mask_tex) g_gl.DeleteTextures(1, &s_mask_tex);
        if (s_mask_prog) g_gl.DeleteProgram(s_mask_prog);
        if (s_mask_map_prog) g_gl.DeleteProgram(s_mask_map_prog);
        for (SurfMask& m : s_smask) {
            if (m.fbo) g_gl.DeleteFramebuffers(1, &m.fbo);
            if (m.tex) g_gl.DeleteTextures(1, &m.tex);
        }
    }
    s_mask_fbo = s_mask_tex = s_mask_prog = s_mask_map_prog = 0;
    s_mask_w = s_mask_h = s_mask_ok = 0;
    for (SurfMask& m : s_smask) m = SurfMask{};
    s_mask_src = MaskNote{};
    s_mask_ctr = MaskNote{};
}

// Loads a stage's chain once; no GL work happens here, as programs are built in run_stage. The
// outcome sticks either way until stage_reset clears the flags.
int pfx_stage_load(int stage) {
    PfxStage& st = s_pfx[stage];
    if (st.failed) return 0;
    if (st.loaded) return 1;
    char err[256] = {0};
    int ok;
    if (stage == 1) {
        ok = pfx_chain_load_file(s_pfx_user_path, &st.chain, err, sizeof(err));
        if (ok)
            std::printf("quillomar: post shader '%s' (%d passes%s)\n", s_pfx_user_path, st.chain.pass_count,
                        st.chain.uses_mask ? ", mask" : "");
    } else {
        ok = pfx_chain_parse(stage == 0 ? BLOOM_PFX : stage == 2 ? FXAA_PFX : FXAA_HQ_PFX, k_stage_preset[stage],
                             pfx_builtin_only, nullptr, &st.chain, err, sizeof(err));
    }
    if (!ok) {
        st.failed = 1;
        std::printf("quillomar: post effect '%s' not loaded: %s\n", stage == 1 ? s_pfx_user_path : "built-in", err);
        std::fflush(stdout);
        return 0;
    }
    std::fflush(stdout);
    st.loaded = 1;
    return 1;
}

// A PSX_POST_SHADER value wins over the argument, and an empty one keeps the effect off. Without
// it, a null or empty path switches the effect off, and a path beyond 1023 characters is cut.
// Returns 1 only if a chain is loaded.
int gl_renderer_set_post_shader(const char* path) {
    gl_renderer_render_thread_sync("post_shader");
    if (!s_pfx_user_env) {
        const char* env = std::getenv("PSX_POST_SHADER");
        if (env) {
            std::snprintf(s_pfx_user_path, sizeof(s_pfx_user_path), "%s", env);
            s_pfx_user_env = 1;
        } else {
            // Needed even for the same path: without the reset, the load below would return the
            // old chain or the old failure.
            stage_reset(1);
            std::snprintf(s_pfx_user_path, sizeof(s_pfx_user_path), "%s", path ? path : "");
        }
    }
    if (s_pfx_user_path[0]) pfx_stage_load(1);
    update_mask_flag();
    return gl_renderer_post_shader_loaded();
}

int gl_renderer_post_shader_loaded() {
    gl_renderer_render_thread_sync("post_shader");
    return s_pfx[1].loaded && !s_pfx[1].failed ? 1 : 0;
}

void gl_renderer_set_bloom(float strength) {
    gl_renderer_render_thread_sync("set_bloom");
    const char* env = std::getenv("PSX_BLOOM");
    // The variable is read on each call and beats the argument. Text that is not a number parses
    // as 0, which turns bloom off.
    if (env && env[0]) strength = std::strtof(env, nullptr);
    // Written as a negated test so that NaN also becomes 0.
    if (!(strength > 0.0f)) strength = 0.0f;
    if (strength > 2.0f) strength = 2.0f;
    s_bloom = strength;
    update_mask_flag();
}

float gl_renderer_get_bloom() { return s_bloom; }

// Unlike gl_renderer_set_bloom, this ignores the environment and leaves the strength alone when it
// is out of range. Passing -1 for strength and 0 for threshold therefore just reads the
// statistics.
void gl_renderer_bloom_debug(float strength, float threshold, GlBloomStats* out) {
    gl_renderer_render_thread_sync("bloom_debug");
    if (strength >= 0.0f && strength <= 2.0f) {
        s_bloom = strength;
        update_mask_flag();
    }
    if (threshold > 0.0f) s_bloom_thr = threshold;
    if (out) *out = GlBloomStats{s_bloom, s_bloom_thr, s_bloom_passes, {0, 0, 0, 0}, s_pfx_reused};
}

int gl_renderer_set_post_aa(int mode) {
    gl_renderer_render_thread_sync("post_aa");
    // Any other mode, such as 3 or -1, turns AA off instead of being refused.
    s_post_aa = (mode == 1 || mode == 2) ? mode : 0;
    return 1;
}

int gl_renderer_post_aa() {
    gl_renderer_render_thread_sync("post_aa");
    return s_post_aa;
}
uint64_t gl_renderer_post_aa_passes() {
    gl_renderer_render_thread_sync("post_aa_stats");
    return s_paa_passes;
}
double gl_renderer_post_aa_gpu_us() { return 0.0; }

int gl_renderer_set_fmv_chroma_smoothing(int on) {
    gl_renderer_render_thread_sync("fmv_chroma");
    s_fmv_chroma = on != 0;
    return s_fmv_chroma;
}
int gl_renderer_fmv_chroma_smoothing() { return s_fmv_chroma; }
uint64_t gl_renderer_fmv_chroma_frames() {
    gl_renderer_render_thread_sync("fmv_chroma_stats");
    return s_fmv_chroma_frames;
}
int gl_renderer_note_present_depth24(int flag) {
    gl_renderer_render_thread_sync("present_d24");
    s_present_d24 = flag != 0;
    return s_present_d24;
}

// Answers from the settings alone, so a stage that failed to load still counts as wanted.
bool postfx_wanted() { return s_bloom > 0.0f || s_pfx_user_path[0] || s_post_aa == 1 || s_post_aa == 2; }

namespace {

// The depth-stencil renderbuffer of the surface drawn through fbo: the main
// surface, a high-resolution window or a native-wide surface; 0 when none.
GLuint surface_renderbuffer(GLuint fbo) {
    if (fbo == s_hr_fbo) return s_hr_rb;
    for (int i = 0; i < s_hiw_n; ++i)
        if (s_hiw_t[i].fbo == fbo) return s_hiw_t[i].rb;
    for (const GlWideSlot& slot : s_wide_slots)
        if (slot.fbo != 0 && slot.fbo == fbo) return slot.rb;
    return 0;
}

// Fills a note from the surface's texture size; false when there is none.
bool note_rect(MaskNote* n, GLuint fbo, GLuint texture, int src_w, int src_h, int x, int y, int w, int h) {
    const GLuint rb = surface_renderbuffer(fbo);
    if (!rb) return false;
    GLint tw = 0, th = 0;
    g_gl.BindTexture(GL_TEXTURE_2D, texture);
    g_gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    g_gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    if (tw <= 0 || th <= 0) return false;
    n->rb = rb;
    n->tw = tw;
    n->th = th;
    n->x0 = (int)std::lround((double)x * tw / src_w);
    n->y0 = (int)std::lround((double)y * th / src_h);
    n->x1 = (int)std::lround((double)tw / src_w * (x + w));
    n->y1 = (int)std::lround((double)(y + h) * th / src_h);
    return true;
}

}  // namespace

// Clears both notes first, so it has to come before postfx_note_center within a frame. While no
// effect wants the mask, the note stays invalid and costs no GL query.
void postfx_note_source(GLuint fbo, GLuint texture, int src_w, int src_h, int x, int y, int w, int h) {
    s_mask_src = MaskNote{};
    s_mask_ctr = MaskNote{};
    if (src_w <= 0 || src_h <= 0 || !texture || !fbo || !s_bcls_on) return;
    if (note_rect(&s_mask_src, fbo, texture, src_w, src_h, x, y, w, h)) s_mask_src.valid = 1;
}

void postfx_note_center(GLuint fbo, GLuint texture, int src_w, int src_h, int x, int y, int w, int h, int offset,
                        int canvas_w) {
    s_mask_ctr = MaskNote{};
    if (src_w <= 0 || src_h <= 0 || !canvas_w || !texture || !fbo || !s_bcls_on) return;
    if (!note_rect(&s_mask_ctr, fbo, texture, src_w, src_h, x, y, w, h)) return;
    s_mask_ctr.fx0 = (float)offset / (float)canvas_w;
    s_mask_ctr.fx1 = (float)(w + offset) / (float)canvas_w;
    s_mask_ctr.valid = 1;
}

// Runs the wanted stages in order over the part of the rectangle inside the window, then restores
// the enables and viewport it changed. Framebuffer 0 and texture unit 0 are left current.
void postfx_present(int mask_source_ok, int real_frame, int x, int y, int w, int h) {
    if (!s_ctx) {
        s_mask_src.valid = 0;
        return;
    }
    int dw = 0, dh = 0;
    if (s_win) sdl3::SDL_GetWindowSizeInPixels(s_win, &dw, &dh);
    // The size shrinks before the origin moves to 0: x = -10 with w = 100 becomes x = 0 with w =
    // 90. The right and bottom edges are cut afterwards, using the corrected origin.
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    if (x + w > dw) w = dw - x;
    if (y + h > dh) h = dh - y;
    if (w < 8 || h < 8) {
        s_mask_src.valid = 0;
        return;
    }
    const GLboolean blend = g_gl.IsEnabled(GL_BLEND), depth = g_gl.IsEnabled(GL_DEPTH_TEST),
                    scissor = g_gl.IsEnabled(GL_SCISSOR_TEST), stencil = g_gl.IsEnabled(GL_STENCIL_TEST);
    GLint viewport[4];
    g_gl.GetIntegerv(GL_VIEWPORT, viewport);
    // The passes must cover their whole viewport unchanged, and the scissor test would also cut
    // the framebuffer blits.
    g_gl.Disable(GL_BLEND);
    g_gl.Disable(GL_DEPTH_TEST);
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.Disable(GL_STENCIL_TEST);
    int mask_state = -1;  // -1 not prepared in this present
    for (int stage = 0; stage < 4; ++stage) {
        if (!stage_wanted(stage)) continue;
        // AA runs on real frames only; bloom and the user's preset run on generated ones too.
        if (!real_frame && stage >= 2) continue;
        if (!pfx_stage_load(stage)) continue;
        if (s_pfx[stage].chain.uses_mask) {
            // The mask is made at most once per present and shared by later stages. A stage
            // without a mask is only skipped this time and is not marked as failed.
            if (mask_state < 0) mask_state = prepare_mask(mask_source_ok, w, h) ? 1 : 0;
            if (!mask_state) continue;
        }
        if (stage == 0) {
            const float strength = s_bloom, thr = s_bloom_thr;
            // The values are stored in the chain, so this has to precede run_stage, which uploads
            // them.
            pfx_chain_set_uniform(&s_pfx[0].chain, "u_strength", 1, &strength);
            pfx_chain_set_uniform(&s_pfx[0].chain, "u_thr", 1, &thr);
        }
        if (!run_stage(stage, real_frame, x, y, w, h)) continue;
        if (stage == 0) ++s_bloom_passes;
        if (stage >= 2) ++s_paa_passes;
    }
    // The notes serve a single present. Without new ones, the next present falls back on the mask
    // already made.
    s_mask_src.valid = 0;
    s_mask_ctr.valid = 0;
    if (blend) g_gl.Enable(GL_BLEND);
    if (depth) g_gl.Enable(GL_DEPTH_TEST);
    if (scissor) g_gl.Enable(GL_SCISSOR_TEST);
    if (stencil) g_gl.Enable(GL_STENCIL_TEST);
    g_gl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.ActiveTexture(GL_TEXTURE0);
}
