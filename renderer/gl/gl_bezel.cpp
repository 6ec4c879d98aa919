// The bezel artwork behind the game image: its texture is made here and
// drawn by presentation (a file of its own, so a program that receives the
// host's bezel itself does not pull it in).
#include "renderer/gl/gl_present.h"
#include "renderer/gl/gl_state.h"
#include "renderer/thread/rt_sync.h"

int gl_renderer_set_bezel(const unsigned char* rgba, int width, int height) {
    gl_renderer_render_thread_sync("set_bezel");
    if (s_bezel_tex && s_ctx) g_gl.DeleteTextures(1, &s_bezel_tex);
    s_bezel_tex = 0;
    if (!rgba || width <= 0 || height <= 0) return 1;
    if (!s_ctx || !s_raster_ok) return 0;
    g_gl.GenTextures(1, &s_bezel_tex);
    if (!s_bezel_tex) return 0;
    g_gl.ActiveTexture(GL_TEXTURE0);
    g_gl.BindTexture(GL_TEXTURE_2D, s_bezel_tex);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    g_gl.BindTexture(GL_TEXTURE_2D, 0);
    return 1;
}

int gl_renderer_has_bezel() { return s_bezel_tex ? 1 : 0; }
