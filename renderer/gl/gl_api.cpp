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
    return missing;
}

void gl_clear_entry_points() {
    g_gl = GlEntryPoints{};
}
