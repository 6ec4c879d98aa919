// The GL copies a VR session would call to fill its images: a shown stereo
// eye, the native surface of the window, and the colour draw they share
// (gamma and sRGB conversion). No session exists here, so nothing calls
// them yet; they are complete for one to use.
#include <cstring>

#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_present_thread.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/pass_gl.h"
#include "renderer/passes/vr_hooks.h"

#ifndef GL_FRAMEBUFFER_SRGB
#define GL_FRAMEBUFFER_SRGB 0x8DB9
#endif

// The native-surface rectangle of the window (x, y, w, h), noted by the swap path.
int s_native_surface_rect[4] = {0, 0, 0, 0};

namespace {

GLuint s_xr_color_prog = 0;
GLint s_xr_u_tex = -1, s_xr_u_linear = -1, s_xr_u_gamma = -1, s_xr_u_uv_rect = -1;
// Latched by the first failed build, so later draws return 0 at once instead of compiling the
// shaders again; only openxr_copy_shutdown clears it.
bool s_xr_color_failed = false;
// Holds the window's pixels between the copy and the draw in openxr_copy_native. The size beside
// it is that of the last rectangle, so the texture is made again only when the rectangle changes
// size.
GLuint s_xr_native_tex = 0;
int s_xr_native_w = 0, s_xr_native_h = 0;

// Needs no vertex buffer: the vertex number gives the corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the whole viewport. Across the visible part t runs from 0 to 1; the bottom
// edge samples u_uv_rect.w and the top edge u_uv_rect.y.
const char* kColorVs = R"(#version 330 core
uniform vec4 u_uv_rect;
out vec2 v_uv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec2 t = p * 0.5 + 0.5;
    v_uv = vec2(mix(u_uv_rect.x, u_uv_rect.z, t.x), mix(u_uv_rect.w, u_uv_rect.y, t.y));
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Gamma is applied to the encoded colour first, then the optional sRGB decoding makes it linear.
// The mix picks the straight segment per channel, where the value is at most 0.04045, and the
// power curve above it.
const char* kColorFs = R"(#version 330 core
uniform sampler2D u_tex;
uniform int u_linear;
uniform float u_gamma;
in vec2 v_uv;
out vec4 o_color;
void main() {
    vec4 c = texture(u_tex, v_uv);
    if (u_gamma != 1.0) c.rgb = pow(max(c.rgb, vec3(0.0)), vec3(1.0 / u_gamma));
    if (u_linear != 0) {
        vec3 lo = c.rgb / 12.92;
        vec3 hi = pow((c.rgb + 0.055) / 1.055, vec3(2.4));
        c.rgb = mix(hi, lo, vec3(lessThanEqual(c.rgb, vec3(0.04045))));
    }
    o_color = c;
}
)";

bool color_program() {
    if (s_xr_color_prog) return true;
    if (s_xr_color_failed) return false;
    s_xr_color_prog = build_program_ex(kColorVs, kColorFs, 0);
    if (!s_xr_color_prog) {
        s_xr_color_failed = true;
        return false;
    }
    s_xr_u_tex = g_gl.GetUniformLocation(s_xr_color_prog, "u_tex");
    s_xr_u_linear = g_gl.GetUniformLocation(s_xr_color_prog, "u_linear");
    s_xr_u_gamma = g_gl.GetUniformLocation(s_xr_color_prog, "u_gamma");
    s_xr_u_uv_rect = g_gl.GetUniformLocation(s_xr_color_prog, "u_uv_rect");
    return true;
}

// A temporary draw framebuffer over `texture`; 0 when incomplete.
GLuint target_fbo(GLuint texture) {
    GLuint fbo = 0;
    g_gl.GenFramebuffers(1, &fbo);
    g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    g_gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (g_gl.CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        g_gl.DeleteFramebuffers(1, &fbo);
        return 0;
    }
    // Still bound as the draw framebuffer, which the callers' blit or draw relies on; they delete
    // it and put the earlier binding back.
    return fbo;
}

// The state both copies disturb outside openxr_color_draw. save() has to run before target_fbo,
// which already replaces the draw binding.
struct Bindings {
    GLint read_fbo = 0, draw_fbo = 0, read_buffer = 0;
    GLboolean scissor = GL_FALSE, srgb = GL_FALSE;
    void save() {
        g_gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_fbo);
        g_gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_fbo);
        g_gl.GetIntegerv(GL_READ_BUFFER, &read_buffer);
        scissor = g_gl.IsEnabled(GL_SCISSOR_TEST);
        srgb = g_gl.IsEnabled(GL_FRAMEBUFFER_SRGB);
    }
    void restore() const {
        g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)read_fbo);
        g_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, (GLuint)draw_fbo);
        // The read buffer is state of the bound framebuffer, so this must follow the bind above.
        // The copies change it only with framebuffer 0 bound, so a framebuffer object's own
        // setting needs no repair.
        if (read_fbo == 0) g_gl.ReadBuffer((GLenum)read_buffer);
        (scissor ? g_gl.Enable : g_gl.Disable)(GL_SCISSOR_TEST);
        (srgb ? g_gl.Enable : g_gl.Disable)(GL_FRAMEBUFFER_SRGB);
    }
};

// Decides who encodes: an sRGB image is given the already encoded values as they are, while for
// another format the shader has to decode them to linear first.
bool srgb_swapchain() {
    PsxOpenXrStats st{};
    psx_openxr_stats(&st);
    return st.swapchain_format == GL_SRGB8_ALPHA8;
}

}  // namespace

// Draws the texture over w by h of whichever draw framebuffer the caller has bound. Scissor test
// and sRGB writes are the caller's to switch off; the other context state changed here is put
// back. Returns 0, with nothing drawn, without the program or the shared vertex array.
int openxr_color_draw(GLuint texture, int w, int h, int flip, float gamma, int linear) {
    if (!color_program() || !s_present_vao) return 0;
    GLint prog = 0, vao = 0, viewport[4], active = 0, bound = 0, min_f = 0, mag_f = 0;
    GLboolean mask[4];
    g_gl.GetIntegerv(GL_CURRENT_PROGRAM, &prog);
    g_gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    g_gl.GetIntegerv(GL_VIEWPORT, viewport);
    g_gl.GetIntegerv(GL_ACTIVE_TEXTURE, &active);
    g_gl.GetBooleanv(GL_COLOR_WRITEMASK, mask);
    // The 2D binding is kept per texture unit, so unit 0 is selected before its binding is read,
    // and after the caller's active unit was noted.
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    g_gl.BindTexture(GL_TEXTURE_2D, texture);
    // Filters belong to the texture, not the context: the source's own are noted here and must be
    // put back while it is still bound.
    g_gl.GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_f);
    g_gl.GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_f);
    const GLenum caps[4] = {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE};
    GLboolean was[4];
    for (int i = 0; i < 4; ++i) was[i] = g_gl.IsEnabled(caps[i]);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum c : caps) g_gl.Disable(c);
    g_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g_gl.Viewport(0, 0, w, h);
    g_gl.UseProgram(s_xr_color_prog);
    g_gl.Uniform1i(s_xr_u_tex, 0);
    g_gl.Uniform1i(s_xr_u_linear, linear ? 1 : 0);
    g_gl.Uniform1f(s_xr_u_gamma, gamma);
    // With flip 0 the bottom row samples v = 0 and the top row v = 1, so the picture keeps its
    // orientation; with flip 1 the two are exchanged and it is turned upside down.
    g_gl.Uniform4f(s_xr_u_uv_rect, 0.0f, flip ? 0.0f : 1.0f, 1.0f, flip ? 1.0f : 0.0f);
    g_gl.BindVertexArray(s_present_vao);
    g_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_f);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_f);
    // Has to come before the active unit is restored, or the old texture would be bound to the
    // wrong unit.
    g_gl.BindTexture(GL_TEXTURE_2D, (GLuint)bound);
    g_gl.ActiveTexture((GLenum)active);
    g_gl.BindVertexArray((GLuint)vao);
    g_gl.UseProgram((GLuint)prog);
    g_gl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    g_gl.ColorMask(mask[0], mask[1], mask[2], mask[3]);
    for (int i = 0; i < 4; ++i) (was[i] ? g_gl.Enable : g_gl.Disable)(caps[i]);
    return 1;
}

// Returns 0 when the eye has no framebuffer or the target is incomplete; the saved bindings are
// put back on either path.
int openxr_copy_eye(int eye, GLuint texture, int w, int h) {
    GLuint eye_tex = 0;
    int ew = 0, eh = 0;
    const GLuint eye_fbo = gl_pass_stereo_eye(eye, &eye_tex, &ew, &eh);
    Bindings saved;
    saved.save();
    const GLuint fbo = target_fbo(texture);
    int ran = 0;
    if (fbo && eye_fbo) {
        g_gl.Disable(GL_SCISSOR_TEST);
        g_gl.Disable(GL_FRAMEBUFFER_SRGB);
        g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, eye_fbo);
        const bool srgb = srgb_swapchain();
        // At gamma 1 an sRGB image needs no change of values, so a scaling blit is enough; a gamma
        // or a linear image needs the shader.
        if (srgb && s_present_gamma == 1.0f) {
            g_gl.BlitFramebuffer(0, 0, ew, eh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            ran = 1;
        } else {
            ran = openxr_color_draw(eye_tex, w, h, 1, s_present_gamma, srgb ? 0 : 1);
        }
        g_gl.Flush();
    }
    saved.restore();
    if (fbo) g_gl.DeleteFramebuffers(1, &fbo);
    return ran;
}

int openxr_copy_native(void*, GLuint texture, int w, int h) {
    Bindings saved;
    saved.save();
    const GLuint fbo = target_fbo(texture);
    int ok = 0;
    if (fbo) {
        g_gl.Disable(GL_SCISSOR_TEST);
        g_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        g_gl.ReadBuffer(s_pt_on ? GL_COLOR_ATTACHMENT0 : GL_BACK);
        g_gl.Disable(GL_FRAMEBUFFER_SRGB);
        const int* r = s_native_surface_rect;
        bool drawn = true;
        if (srgb_swapchain()) {
            g_gl.BlitFramebuffer(r[0], r[1], r[0] + r[2], r[1] + r[3], 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            g_gl.Flush();
        } else {
            // An empty rectangle still gets a 1x1 texture, but the raw size is what is remembered,
            // so repeating it does not allocate again.
            if (!s_xr_native_tex || s_xr_native_w != r[2] || s_xr_native_h != r[3]) {
                if (s_xr_native_tex) g_gl.DeleteTextures(1, &s_xr_native_tex);
                s_xr_native_tex = make_tex(GL_RGBA8, r[2] > 0 ? r[2] : 1, r[3] > 0 ? r[3] : 1, GL_RGBA, GL_UNSIGNED_BYTE);
                s_xr_native_w = r[2];
                s_xr_native_h = r[3];
            }
            g_gl.BindTexture(GL_TEXTURE_2D, s_xr_native_tex);
            // The shader cannot sample the window's surface, so its pixels go through the private
            // texture first.
            g_gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, r[0], r[1], r[2], r[3]);
            g_gl.BindTexture(GL_TEXTURE_2D, 0);
            drawn = openxr_color_draw(s_xr_native_tex, w, h, 0, 1.0f, 1) != 0;
            g_gl.Flush();
        }
        bool clean = true;
        // Drains the GL error queue, any error making the copy fail; the cap of 32 ends the loop
        // should GL go on reporting errors.
        for (int i = 0; i < 32 && g_gl.GetError() != GL_NO_ERROR; ++i) clean = false;
        ok = drawn && clean ? 1 : 0;
    }
    saved.restore();
    if (fbo) g_gl.DeleteFramebuffers(1, &fbo);
    return ok;
}

// Frees the colour program and the private texture (GL shutdown).
void openxr_copy_shutdown() {
    // The entry points are tested too, as shutdown may run before they were loaded. Clearing the
    // names and the failure latch lets a later context build everything afresh.
    if (s_xr_color_prog && g_gl.DeleteProgram) g_gl.DeleteProgram(s_xr_color_prog);
    if (s_xr_native_tex && g_gl.DeleteTextures) g_gl.DeleteTextures(1, &s_xr_native_tex);
    s_xr_color_prog = 0;
    s_xr_native_tex = 0;
    s_xr_native_w = s_xr_native_h = 0;
    s_xr_color_failed = false;
}
