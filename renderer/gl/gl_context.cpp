// The OpenGL context on the host window, the internal scale, the surfaces,
// the programs and vertex arrays, and their teardown.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "gpu/gr_backend.h"
#include "renderer/effects/frame_blend.h"
#include "renderer/framegen/fg_state.h"
#include "renderer/effects/postfx.h"
#include "renderer/vram/wide.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/gl/gl_backend.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_present_thread.h"
#include "renderer/gl/gl_programs.h"
#include "renderer/gl/gl_scale.h"
#include "renderer/gl/gl_state.h"
#include "renderer/gl/gl_present_ring.h"
#include "renderer/passes/pass_gl.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/passes/vr_hooks.h"
#include "renderer/thread/rt_ring.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/dynres_apply.h"
#include "renderer/vram/hires_windows.h"
#include "renderer/vram/wide.h"

// Brings up the OpenGL context on a host window and holds the object names, scales and limits that
// the GL renderer's modules share as globals. gl_renderer_init_context works through a fixed
// order: context, entry points, present programs, scale choice, draw programs, surfaces, uniforms,
// first clear. Once the context is current, a fatal failure goes through init_failure, which
// destroys the context and then resets the globals, so a later attempt starts from the same state.
// gl_renderer_shutdown stops the render thread first, lets the modules release their objects while
// the context still exists, and ends with the same destroy and reset pair. make_tex, make_fbo and
// the build_program functions are the shared creation helpers.
SDL_Window* s_win = nullptr;
sdl3::SDL_GLContext s_ctx = nullptr;
// Survives reset_renderer_state, so an interval set before a context exists is applied by the next
// initialisation.
int s_swap_interval = 1;
// Size of the storage last given to s_present_tex. Zero matches no real frame, so the next CPU
// frame allocates the texture instead of updating it in place.
int s_present_w = 0, s_present_h = 0;
// Goes true only at the end of initialisation. The VRAM and native-wide presents return 0 until
// then, even when s_ctx is already set.
bool s_raster_ok = false;

int s_req_scale = 1;
int s_hr_scale = 1;
int s_out_scale = 1;
bool s_hiw = false;
int s_gl_max_dim = 0;
uint64_t s_vram_budget = 0;
int s_scale_clamp_reason = 0;
int s_scale_alloc_retries = 0;
// Scale the full-VRAM surfaces were allocated at, 0 while there are none. It can be larger than
// s_hr_scale; the picture then fills only a corner of the texture and the present code enlarges
// the texture extent to match.
int s_hr_alloc = 0;
int s_alloc_scale = 0;
// The start values are what set_shifts gives for scale 1: 0.5 - 1/64 = 0.484375.
float s_shift_hr = 0.5f - 0.015625f, s_shift_hi = 0.5f - 0.015625f;

GLuint s_hr_tex = 0, s_hr_rb = 0, s_hr_fbo = 0;
GLuint s_scratch_tex = 0, s_scratch_fbo = 0;
int s_scratch_w = 0, s_scratch_h = 0;
GLuint s_raw_tex = 0, s_raw_fbo = 0;
GLuint s_up_tex = 0;
// Allocated with malloc by the initialisation and freed by reset_renderer_state, which is
// therefore the one place that ends its life here.
uint32_t* s_conv = nullptr;
GLuint s_hiw_scratch_tex = 0, s_hiw_scratch_fbo = 0;
int s_hiw_scratch_w = 0, s_hiw_scratch_h = 0;
GLuint s_present_tex = 0;
GLuint s_interp_tex[3] = {0, 0, 0};
// Written by each make_fbo call, so a caller that builds a failure text must read it before the
// next framebuffer is made.
GLenum s_last_fbo_status = 0;

int s_tex_aniso = 1;
int s_accurate_blend = 1;
int s_dither_mode = 1;

GLuint s_present_prog = 0, s_interp_prog = 0, s_geo_prog = 0, s_tex_prog = 0, s_blit_prog = 0, s_blit_hi_prog = 0,
       s_pack_prog = 0, s_stencil_prog = 0, s_tex_plain_prog = 0;
GlPresentUniforms s_present_u{};
GlInterpUniforms s_interp_u{};
GlGeoUniforms s_geo_u{};
GlTexUniforms s_tex_u{}, s_tex_plain_u{};
GlBlitUniforms s_blit_u{}, s_blit_hi_u{};
GlPackUniforms s_pack_u{};
GlStencilUniforms s_stencil_u{};
GLuint s_present_vao = 0, s_geo_vao = 0, s_geo_vbo = 0, s_tex_vao = 0, s_tex_vbo = 0, s_blit_vao = 0,
       s_blit_vbo = 0, s_empty_vao = 0;

namespace {

// glGetError hands back one recorded error per call, so it is called until none is left. The limit
// of 64 keeps the loop from spinning forever if the driver goes on reporting an error, as can
// happen without a usable context.
void drain_gl_errors() {
    for (int i = 0; i < 64 && g_gl.GetError() != GL_NO_ERROR; ++i) {
    }
}

// Half a surface pixel in native units, less 1/64. Scale 4 gives 0.125 - 0.015625 = 0.109375. The
// results are cached, so this has to run again after every change of s_hr_scale or s_out_scale, as
// the allocation retries do.
void set_shifts() {
    s_shift_hr = 0.5f / (float)s_hr_scale - 0.015625f;
    s_shift_hi = 0.5f / (float)s_out_scale - 0.015625f;
}

// Every derived field back to its start value; the settings (requested
// scale, swap interval, shading options) are kept.
void reset_renderer_state() {
    s_win = nullptr;
    s_ctx = nullptr;
    s_present_w = s_present_h = 0;
    s_raster_ok = false;
    s_hr_scale = s_out_scale = 1;
    s_hiw = false;
    s_gl_max_dim = 0;
    s_vram_budget = 0;
    s_scale_clamp_reason = 0;
    s_scale_alloc_retries = 0;
    s_hr_alloc = 0;
    s_alloc_scale = 0;
    set_shifts();
    // The names are only set to zero here, not deleted. The objects must already be gone, either
    // released one by one or destroyed with the context.
    s_hr_tex = s_hr_rb = s_hr_fbo = 0;
    s_scratch_tex = s_scratch_fbo = 0;
    gl_present_ring_forget();
    s_scratch_w = s_scratch_h = 0;
    s_raw_tex = s_raw_fbo = s_up_tex = 0;
    // free accepts null, so this also works when initialisation failed before the buffer was
    // allocated.
    std::free(s_conv);
    s_conv = nullptr;
    s_hiw_scratch_tex = s_hiw_scratch_fbo = 0;
    s_hiw_scratch_w = s_hiw_scratch_h = 0;
    s_present_tex = 0;
    s_interp_tex[0] = s_interp_tex[1] = s_interp_tex[2] = 0;
    s_last_fbo_status = 0;
    s_present_prog = s_interp_prog = s_geo_prog = s_tex_prog = s_blit_prog = s_blit_hi_prog = s_pack_prog =
        s_stencil_prog = s_tex_plain_prog = 0;
    s_present_u = {};
    s_interp_u = {};
    s_geo_u = {};
    s_tex_u = s_tex_plain_u = {};
    s_blit_u = s_blit_hi_u = {};
    s_pack_u = {};
    s_stencil_u = {};
    s_present_vao = s_geo_vao = s_geo_vbo = s_tex_vao = s_tex_vbo = s_blit_vao = s_blit_vbo = s_empty_vao = 0;
}

// Destroys the context (its GL objects go with it) and clears the table.
void destroy_context() {
    if (s_ctx) {
        // The context is detached from the calling thread before it is destroyed. This needs
        // s_win, so the function has to run before reset_renderer_state clears it.
        sdl3::SDL_GL_MakeCurrent(s_win, nullptr);
        sdl3::SDL_GL_DestroyContext(s_ctx);
    }
    s_ctx = nullptr;
    gl_clear_entry_points();
}

// Why the last initialisation failed, in a few words: the fallback's reason.
std::string s_init_failure;
// The first line of the last shader or program log, for that reason.
std::string s_program_failure;

// Keeps the text up to the first CR or LF and drops trailing blanks: "error X \r\nmore" becomes
// "error X". A log that begins with a line break gives an empty string, for which the callers fall
// back to their general wording.
void first_line_into(std::string& out, const char* log) {
    out.assign(log);
    const size_t end = out.find_first_of("\r\n");
    if (end != std::string::npos) out.resize(end);
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
}

// Returns 0 so that a failing step can leave with a single return statement. The destroy comes
// before the reset because it needs s_win and s_ctx. The reason text is not part of the reset and
// stays readable through gl_renderer_init_failure.
int init_failure(const std::string& why) {
    s_init_failure = why;
    std::printf("quillomar: GL pipeline init failed \xE2\x80\x94 falling back to software renderer\n");
    destroy_context();
    reset_renderer_state();
    return 0;
}

// Leaves the texture bound, which make_tex relies on for its TexImage2D call. The minifying filter
// must be set because OpenGL's default expects mipmaps, and a texture with level 0 alone would be
// incomplete and could not be sampled.
void texture_params(GLuint tex) {
    g_gl.BindTexture(GL_TEXTURE_2D, tex);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Each name is tested, so a half-built set can be passed in. Zeroing the names afterwards makes a
// second call harmless, and s_hr_alloc = 0 records that no surface exists.
void delete_hr_surfaces() {
    if (s_hr_fbo) g_gl.DeleteFramebuffers(1, &s_hr_fbo);
    if (s_scratch_fbo) g_gl.DeleteFramebuffers(1, &s_scratch_fbo);
    if (s_hr_tex) g_gl.DeleteTextures(1, &s_hr_tex);
    if (s_scratch_tex) g_gl.DeleteTextures(1, &s_scratch_tex);
    if (s_hr_rb) g_gl.DeleteRenderbuffers(1, &s_hr_rb);
    s_hr_fbo = s_scratch_fbo = s_hr_tex = s_scratch_tex = s_hr_rb = 0;
    s_scratch_w = s_scratch_h = 0;
    s_hr_alloc = 0;
}

// One try at the full-VRAM surfaces at scale s; false leaves nothing behind.
bool allocate_hr_surfaces(int s) {
    // Errors left by earlier calls are removed first, otherwise the checks below would blame them
    // on these allocations and lower the scale for nothing.
    drain_gl_errors();
    bool ok = true;
    s_hr_tex = make_tex(GL_RGBA8, 1024 * s, 512 * s, GL_RGBA, GL_UNSIGNED_BYTE);
    // The scratch follows the full size up to scale 2 and is then capped at 2048 on each axis:
    // scale 2 gives 2048x1024, scale 3 gives 2048x1536, and scale 4 and above give 2048x2048.
    s_scratch_w = s < 3 ? 1024 * s : 2048;
    s_scratch_h = s < 3 ? 512 * s : (512 * s < 2048 ? 512 * s : 2048);
    s_scratch_tex = make_tex(GL_RGBA8, s_scratch_w, s_scratch_h, GL_RGBA, GL_UNSIGNED_BYTE);
    g_gl.GenRenderbuffers(1, &s_hr_rb);
    g_gl.BindRenderbuffer(GL_RENDERBUFFER, s_hr_rb);
    g_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1024 * s, 512 * s);
    g_gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    // Running out of memory shows up as a GL error and not as a return value, so the storage calls
    // above are judged here together, before framebuffers are built on them.
    if (g_gl.GetError() != GL_NO_ERROR) ok = false;
    if (ok) ok = make_fbo(&s_hr_fbo, s_hr_tex, s_hr_rb) != 0;
    if (ok) ok = make_fbo(&s_scratch_fbo, s_scratch_tex, 0) != 0;
    if (ok && g_gl.GetError() != GL_NO_ERROR) ok = false;
    if (ok) {
        s_hr_alloc = s;
        return true;
    }
    // The names are cleared and the errors drained, so the caller can try again at a lower scale
    // straight away.
    delete_hr_surfaces();
    drain_gl_errors();
    return false;
}

// Gathers the driver's limits and the environment overrides, lets gl_scale_decide choose, and
// copies the decision into the globals. A variable that is not set is passed on as a null pointer.
void scale_rule() {
    GLint limits[4] = {0, 0, 0, 0};
    g_gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &limits[0]);
    g_gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limits[1]);
    // This query writes two integers, width and height, which fill limits[2] and limits[3].
    g_gl.GetIntegerv(GL_MAX_VIEWPORT_DIMS, &limits[2]);
    drain_gl_errors();
    GlScaleInputs in;
    in.request = s_req_scale;
    for (int i = 0; i < 4; ++i) in.limits[i] = limits[i];
    in.max_dim = std::getenv("PSX_GL_MAX_DIM");
    in.budget_mb = std::getenv("PSX_GL_VRAM_BUDGET_MB");
    in.hires_window = std::getenv("PSX_GL_HIRES_WINDOW");
    const GlScaleDecision d = gl_scale_decide(in);
    s_gl_max_dim = d.gl_max_dim;
    s_vram_budget = d.vram_budget;
    s_scale_clamp_reason = d.clamp_reason;
    s_hr_scale = d.hr_scale;
    s_out_scale = d.out_scale;
    s_hiw = d.hiw;
    if (!d.message.empty()) std::fputs(d.message.c_str(), stdout);
}

}  // namespace

// Allocates level 0 without data, so the contents are undefined until something is drawn or
// uploaded. A name is returned even when the storage could not be had; callers that care check
// GetError. Texture binding 0 is left on the active unit.
GLuint make_tex(GLenum internal_format, int width, int height, GLenum format, GLenum type) {
    GLuint tex = 0;
    g_gl.GenTextures(1, &tex);
    texture_params(tex);
    g_gl.TexImage2D(GL_TEXTURE_2D, 0, (GLint)internal_format, width, height, 0, format, type, nullptr);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

namespace {
GLuint compile_stage(GLenum kind, const char* source) {
    GLuint sh = g_gl.CreateShader(kind);
    g_gl.ShaderSource(sh, 1, &source, nullptr);
    g_gl.CompileShader(sh);
    GLint ok = GL_FALSE;
    g_gl.GetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (ok) return sh;
    // The buffer is one byte longer than the length passed to GL and starts zeroed, so the log is
    // terminated even if the driver writes nothing.
    char log[1025] = {0};
    g_gl.GetShaderInfoLog(sh, 1024, nullptr, log);
    std::printf("quillomar: GL shader compile failed: %s\n", log);
    first_line_into(s_program_failure, log);
    g_gl.DeleteShader(sh);
    return 0;
}
}  // namespace

GLuint build_program_ex(const char* vertex_source, const char* fragment_source, int dual_source) {
    return build_program_gs(vertex_source, nullptr, fragment_source, dual_source);
}

// Returns a linked program, or 0 with nothing left allocated. geometry_source may be null for a
// program without that stage. Every given stage is compiled before the results are checked, so
// each broken stage prints its own log, and s_program_failure keeps the line of the last one.
GLuint build_program_gs(const char* vertex_source, const char* geometry_source, const char* fragment_source,
                        int dual_source) {
    GLuint vs = compile_stage(GL_VERTEX_SHADER, vertex_source);
    GLuint gs = geometry_source ? compile_stage(GL_GEOMETRY_SHADER, geometry_source) : 0;
    GLuint fs = compile_stage(GL_FRAGMENT_SHADER, fragment_source);
    if (!vs || !fs || (geometry_source && !gs)) {
        if (vs) g_gl.DeleteShader(vs);
        if (gs) g_gl.DeleteShader(gs);
        if (fs) g_gl.DeleteShader(fs);
        return 0;
    }
    GLuint prog = g_gl.CreateProgram();
    g_gl.AttachShader(prog, vs);
    if (gs) g_gl.AttachShader(prog, gs);
    g_gl.AttachShader(prog, fs);
    if (dual_source) {
        // Both outputs go to colour buffer 0: frag is the colour and blend_factor the second blend
        // source. Such bindings take effect only at link time, so they must come before
        // LinkProgram.
        g_gl.BindFragDataLocationIndexed(prog, 0, 0, "frag");
        g_gl.BindFragDataLocationIndexed(prog, 0, 1, "blend_factor");
    }
    g_gl.LinkProgram(prog);
    // A shader still attached to a program is only marked for deletion and goes away with the
    // program, so the stages can be released here whether or not the link worked.
    g_gl.DeleteShader(vs);
    if (gs) g_gl.DeleteShader(gs);
    g_gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    g_gl.GetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1025] = {0};
        g_gl.GetProgramInfoLog(prog, 1024, nullptr, log);
        std::printf("quillomar: GL program link failed: %s\n", log);
        first_line_into(s_program_failure, log);
        if (g_gl.DeleteProgram) g_gl.DeleteProgram(prog);
        return 0;
    }
    return prog;
}

// Returns 1 for a complete framebuffer and 0 otherwise. On failure *fbo still holds the generated
// name, so the caller has to delete it or destroy the context. Pass 0 as the renderbuffer for a
// colour-only target. Framebuffer 0 is bound on return.
int make_fbo(GLuint* fbo, GLuint texture, GLuint depth_stencil_renderbuffer) {
    g_gl.GenFramebuffers(1, fbo);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, *fbo);
    g_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (depth_stencil_renderbuffer)
        g_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                     depth_stencil_renderbuffer);
    s_last_fbo_status = g_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (s_last_fbo_status == GL_FRAMEBUFFER_COMPLETE) return 1;
    std::printf("quillomar: GL FBO incomplete (0x%X)\n", (unsigned)s_last_fbo_status);
    return 0;
}

const char* gl_renderer_init_failure() { return s_init_failure.c_str(); }

// Returns 1 with the context current on the calling thread, or 0 with the context destroyed and
// the reason kept for gl_renderer_init_failure.
int gl_renderer_init_context(SDL_Window* window) {
    // 1. Window and attributes.
    s_win = window;
    s_present_w = s_present_h = 0;
    s_init_failure.clear();
    s_program_failure.clear();
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_DOUBLEBUFFER, 1);
    sdl3::SDL_GL_SetAttribute(sdl3::SDL_GL_STENCIL_SIZE, 8);

    // 2. Context.
    s_ctx = sdl3::SDL_GL_CreateContext(window);
    if (!s_ctx) {
        const char* sdl_error = sdl3::SDL_GetError();
        std::printf("quillomar: GL context creation failed (%s)\n", sdl_error);
        s_init_failure = sdl_error && *sdl_error ? sdl_error : "the driver gave no OpenGL 3.3 core context";
        s_win = nullptr;
        return 0;
    }
    if (!sdl3::SDL_GL_MakeCurrent(window, s_ctx)) {
        const char* sdl_error = sdl3::SDL_GetError();
        std::printf("quillomar: MakeCurrent failed (%s)\n", sdl_error);
        // The SDL message is copied before the context is destroyed, because a further SDL call
        // may replace the text behind the pointer.
        s_init_failure = std::string("the context could not be made current") +
                         (sdl_error && *sdl_error ? std::string(": ") + sdl_error : std::string());
        sdl3::SDL_GL_DestroyContext(s_ctx);
        s_ctx = nullptr;
        s_win = nullptr;
        return 0;
    }

    // 3. Swap interval.
    if (!sdl3::SDL_GL_SetSwapInterval(s_swap_interval) && s_swap_interval < 0) {
        sdl3::SDL_GL_SetSwapInterval(1);
        s_swap_interval = 1;
    }

    // 5 (loaded before 4, which already calls GL). A missing required entry
    // point takes the failure path once the version line is out.
    const char* first_missing = nullptr;
    const int missing = gl_load_entry_points(&first_missing);

    // 4. Fixed state and the version line.
    const GLubyte* version = g_gl.GetString ? g_gl.GetString(GL_VERSION) : nullptr;
    if (g_gl.Disable) {
        g_gl.Disable(GL_DEPTH_TEST);
        g_gl.Disable(GL_CULL_FACE);
    }
    std::printf("quillomar: OpenGL context created (%s)\n", version ? reinterpret_cast<const char*>(version) : "?");

    // 6.
    if (missing)
        return init_failure("the driver lacks " + std::to_string(missing) + " OpenGL function" +
                            (missing > 1 ? "s" : "") + " the renderer needs" +
                            (first_missing ? std::string(", ") + first_missing + " first" : std::string()));

    // 7. Present texture and programs.
    g_gl.GenTextures(1, &s_present_tex);
    texture_params(s_present_tex);
    if (!gl_programs_build_present()) return init_failure((s_program_failure.empty() ? std::string("a shader program did not build")
                                                                : "a shader program did not build: " + s_program_failure));
    g_gl.GenVertexArrays(1, &s_present_vao);
    gl_programs_lookup_present_uniforms();
    // These three get a name and sampling parameters but no storage here.
    g_gl.GenTextures(3, s_interp_tex);
    for (GLuint t : s_interp_tex) texture_params(t);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);

    // 8. Scale (the window state starts empty).
    hiw_free_all();
    scale_rule();
    set_shifts();

    // 9. Drawing programs.
    s_scale_alloc_retries = 0;
    if (!gl_programs_build_draw()) return init_failure((s_program_failure.empty() ? std::string("a shader program did not build")
                                                                : "a shader program did not build: " + s_program_failure));

    // 10. Conversion buffer, staging and 1x copy.
    s_conv = static_cast<uint32_t*>(std::malloc(1024 * 512 * sizeof(uint32_t)));
    if (!s_conv) return init_failure("the renderer's conversion buffer could not be allocated");
    s_up_tex = make_tex(GL_RGBA8, 1024, 512, GL_RGBA, GL_UNSIGNED_BYTE);
    s_raw_tex = make_tex(GL_R16UI, 1024, 512, GL_RED_INTEGER, GL_UNSIGNED_SHORT);
    const uint32_t zero_rgba = 0;
    const uint16_t zero_word = 0;
    // Rows are read without padding from here on. Code that uploads 32-bit rows sets its own
    // alignment before each upload.
    g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_gl.BindTexture(GL_TEXTURE_2D, s_up_tex);
    g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &zero_rgba);
    g_gl.BindTexture(GL_TEXTURE_2D, s_raw_tex);
    g_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RED_INTEGER, GL_UNSIGNED_SHORT, &zero_word);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    // Waits until the driver has carried out the creation and uploads above before the much larger
    // surfaces are tried.
    g_gl.Finish();

    // 11. Full-VRAM surfaces, one scale lower after each failure.
    for (;;) {
        // Ends either with a complete set of surfaces or with a failure at scale 1. If 4x
        // (4096x2048) cannot be allocated, 3x (3072x1536) is tried next, and so on down.
        const int s = s_hr_scale;
        if (allocate_hr_surfaces(s)) break;
        if (s < 2) return init_failure("the VRAM surfaces could not be allocated");
        std::printf("quillomar: GL hr surface %dx%d (%dx) failed to allocate; retrying at %dx\n", 1024 * s, 512 * s,
                    s, s - 1);
        s_hr_scale = s - 1;
        // Both scales drop together and the shifts are worked out again; otherwise drawing would
        // use coordinates for a surface larger than the one that exists.
        s_out_scale = s_hr_scale;
        ++s_scale_alloc_retries;
        set_shifts();
    }

    // 12. Framebuffer of the 1x copy.
    if (!make_fbo(&s_raw_fbo, s_raw_tex, 0)) {
        char status[64];
        std::snprintf(status, sizeof status, "a framebuffer is incomplete (0x%X)", (unsigned)s_last_fbo_status);
        return init_failure(status);
    }

    // 13. Window scratch.
    if (s_hiw) {
        s_hiw_scratch_tex = make_tex(GL_RGBA8, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE);
        s_hiw_scratch_w = s_hiw_scratch_h = 64;
        // Failure here does not end the initialisation. The names and sizes return to zero, which
        // marks the scratch as absent, and the remaining steps go on.
        if (!make_fbo(&s_hiw_scratch_fbo, s_hiw_scratch_tex, 0)) {
            if (s_hiw_scratch_fbo) g_gl.DeleteFramebuffers(1, &s_hiw_scratch_fbo);
            g_gl.DeleteTextures(1, &s_hiw_scratch_tex);
            s_hiw_scratch_fbo = s_hiw_scratch_tex = 0;
            s_hiw_scratch_w = s_hiw_scratch_h = 0;
        }
    }

    // 14-15. Uniforms and vertex arrays.
    gl_programs_lookup_draw_uniforms();
    gl_programs_create_vertex_arrays();

    // 16. Clear colour and stencil of the VRAM surface.
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, s_hr_fbo);
    // Clear obeys the scissor rectangle and the stencil write mask. Both are opened up so that the
    // whole surface, whose contents are undefined after allocation, becomes zero.
    g_gl.Disable(GL_SCISSOR_TEST);
    g_gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    g_gl.ClearStencil(0);
    g_gl.StencilMask(0xFF);
    g_gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);

    // 17. Tracking state.
    batch_reset_tracking();

    // 18. Ready; the dynamic-resolution step resources when it is enabled.
    s_raster_ok = true;
    s_alloc_scale = 0;
    s_dyn_pending = 0;
    // Needs a scale of at least 2, since at 1 there is no lower level to step down to, and is not
    // used together with the windowed mode. If its resources cannot be made, s_alloc_scale stays 0
    // and the renderer runs at the fixed scale.
    if (s_dyn_on && s_ctx && !s_hiw && !s_cpu_auth_dual && s_hr_scale >= 2) {
        if (dyn_resources()) {
            s_alloc_scale = s_hr_scale;
            std::printf("quillomar: GL dynamic resolution: levels 1x..%dx (surfaces allocated at the level, ceiling "
                        "%dx)\n",
                        s_hr_scale, s_hr_scale);
        } else {
            std::printf("quillomar: GL dynamic resolution unavailable (step resources failed); the scale stays %dx\n",
                        s_hr_scale);
        }
    }

    // 19.
    const char* windowed = s_hiw ? " windowed" : "";
    std::printf("quillomar: GL GPU pipeline ready (internal scale %dx%s, mask-bit stencil, texture window, GPU "
                "copy/upload)\n",
                s_out_scale, windowed);
    std::printf("quillomar: GL textured batching = %s\n", gl_batch_policy_name());
    std::fflush(stdout);
    return 1;
}

void gl_renderer_render_thread_stop() {
    if (!rt_running()) return;
    // Read before the thread is stopped, because it decides below which of the two VRAM copies is
    // the current one.
    const bool held = rt_held() != 0;
    rt_stop();
    pt_end();
    // Not held: the private copy is the newer one (see the synchronisation).
    if (!held && s_rth_vram_priv && s_rth_vram_pub)
        std::memcpy(s_rth_vram_pub, s_rth_vram_priv, 1024 * 512 * sizeof(uint16_t));
    s_rth_on = 0;
    // The public copy is bound again before the private one is freed, so that the binding does not
    // point at released memory.
    rth_bind_vram(s_rth_vram_pub);
    std::free(s_rth_vram_priv);
    s_rth_vram_priv = nullptr;
    gr_refresh_backend();
}

// The order matters: the render thread must be idle before this thread releases GL objects, the
// release calls need a living context, and the globals are cleared only after destroy_context has
// used them.
void gl_renderer_shutdown() {
    gl_renderer_render_thread_stop();
    textured_shutdown();
    present_shutdown();
    postfx_release();
    fg_release();
    interp_release();
    dyn_release();
    wide_free_all();
    // A width of 0 makes the native-wide present return 0, since its surfaces have just been
    // freed.
    g_wide_w = g_wide_off = 0;
    hiw_free_all();
    gl_pass_shutdown();
    openxr_copy_shutdown();
    psx_openxr_shutdown();
    destroy_context();
    reset_renderer_state();
    batch_reset_tracking();
}

void gl_renderer_set_swap_interval(int interval) {
    gl_renderer_render_thread_sync("set_swap_interval");
    s_swap_interval = interval;
    // Raised even without a context of our own, before the early return below.
    ++s_pt_interval_gen;  // the present thread applies it on its context
    if (!s_ctx) return;
    if (!sdl3::SDL_GL_SetSwapInterval(interval) && interval < 0) {
        sdl3::SDL_GL_SetSwapInterval(1);
        s_swap_interval = 1;
    }
}

// Failure is reported as -2 because -1, 0 and 1 are all valid intervals.
int gl_renderer_get_swap_interval() {
    if (!s_ctx) return -2;
    int interval = 0;
    if (!sdl3::SDL_GL_GetSwapInterval(&interval)) return -2;
    return interval;
}
