// Loading of the OpenGL entry-point table (see gl_api.h).
#include "renderer/gl/gl_api.h"

#include <cstring>

#include "platform/sdl3/sdl3_video.h"
#include "renderer/gl/gl_present_thread.h"

GlEntryPoints g_gl{};

namespace {

GlProc sdl_loader(const char* name) { return sdl3::SDL_GL_GetProcAddress(name); }

GlProcLoader s_loader = sdl_loader;

}  // namespace

void gl_set_proc_loader(GlProcLoader loader) { s_loader = loader ? loader : sdl_loader; }

void APIENTRY gl_bind_fb_redirect(GLenum target, GLuint framebuffer) {
    if (framebuffer == 0 && s_pt_on) framebuffer = pt_target_fbo();
    g_gl.BindFramebuffer_raw(target, framebuffer);
}

GlCallCounts g_gl_counts{};

namespace {

// Counting stand-ins for the calls a frame's cost is made of, installed over
// the loaded entry points when counting was asked for before the load.
bool s_count_calls = false;
GlEntryPoints s_counted_raw{};

void APIENTRY count_draw_arrays(GLenum mode, GLint first, GLsizei count) {
    ++g_gl_counts.draws;
    s_counted_raw.DrawArrays(mode, first, count);
}
void APIENTRY count_bind_framebuffer(GLenum target, GLuint framebuffer) {
    ++g_gl_counts.fb_binds;
    s_counted_raw.BindFramebuffer(target, framebuffer);
}
void APIENTRY count_use_program(GLuint program) {
    ++g_gl_counts.program_binds;
    s_counted_raw.UseProgram(program);
}
void APIENTRY count_bind_texture(GLenum target, GLuint texture) {
    ++g_gl_counts.texture_binds;
    s_counted_raw.BindTexture(target, texture);
}
void APIENTRY count_buffer_data(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    ++g_gl_counts.uploads;
    s_counted_raw.BufferData(target, size, data, usage);
}
void APIENTRY count_tex_sub_image(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                                  GLenum type, const void* pixels) {
    ++g_gl_counts.uploads;
    s_counted_raw.TexSubImage2D(target, level, x, y, w, h, format, type, pixels);
}
void APIENTRY count_read_pixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
    ++g_gl_counts.readbacks;
    s_counted_raw.ReadPixels(x, y, w, h, format, type, pixels);
}

void install_counting() {
    s_counted_raw = g_gl;
    if (g_gl.DrawArrays) g_gl.DrawArrays = count_draw_arrays;
    if (g_gl.BindFramebuffer) g_gl.BindFramebuffer = count_bind_framebuffer;
    if (g_gl.UseProgram) g_gl.UseProgram = count_use_program;
    if (g_gl.BindTexture) g_gl.BindTexture = count_bind_texture;
    if (g_gl.BufferData) g_gl.BufferData = count_buffer_data;
    if (g_gl.TexSubImage2D) g_gl.TexSubImage2D = count_tex_sub_image;
    if (g_gl.ReadPixels) g_gl.ReadPixels = count_read_pixels;
}

}  // namespace

void gl_count_calls(bool on) { s_count_calls = on; }

int gl_load_entry_points(const char** first_missing) {
    int missing = 0;
    auto note = [&](bool ok, const char* name) {
        if (ok) return;
        if (missing == 0 && first_missing) *first_missing = name;
        ++missing;
    };
#define GL_LOAD_REQUIRED(type, name)                                                                                   \
    g_gl.name = reinterpret_cast<type>(s_loader("gl" #name));                                                          \
    note(g_gl.name != nullptr, "gl" #name);
#define GL_LOAD_OPTIONAL(type, name) g_gl.name = reinterpret_cast<type>(s_loader("gl" #name));
    GL_BASE_ENTRIES(GL_LOAD_REQUIRED)
    GL_REQUIRED_ENTRIES(GL_LOAD_REQUIRED)
    GL_OPTIONAL_ENTRIES(GL_LOAD_OPTIONAL)
#undef GL_LOAD_REQUIRED
#undef GL_LOAD_OPTIONAL
    // The redirect replaces the driver's bind, once.
    if (g_gl.BindFramebuffer && g_gl.BindFramebuffer != gl_bind_fb_redirect) {
        g_gl.BindFramebuffer_raw = g_gl.BindFramebuffer;
        g_gl.BindFramebuffer = gl_bind_fb_redirect;
    }
    // Framebuffer binds are counted before the redirect (one count per bind
    // the renderer asks for).
    if (s_count_calls && missing == 0) install_counting();
    return missing;
}

void gl_clear_entry_points() {
    g_gl = GlEntryPoints{};
}
