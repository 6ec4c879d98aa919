// The framebuffer-bind redirect installed with the entry points: without a
// present thread every bind reaches the driver unchanged (the redirect onto
// the present thread's slot is tested with the present thread).
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_state.h"

namespace {

GLint bound_draw_fb() {
    GLint fb = -1;
    g_gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
    return fb;
}

TEST(GlBindRedirect, WithoutAPresentThreadBindsReachTheDriverUnchanged) {
    ASSERT_NE(gl_test::hidden_window(), nullptr);
    ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
    ASSERT_NE(g_gl.BindFramebuffer_raw, nullptr);
    EXPECT_EQ(g_gl.BindFramebuffer, &gl_bind_fb_redirect);
    GLuint target = 0;
    GLuint tex = make_tex(GL_RGBA8, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE);
    ASSERT_EQ(make_fbo(&target, tex, 0), 1);
    for (GLuint bind : {0u, s_hr_fbo, target, 0u}) {
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, bind);
        EXPECT_EQ(bound_draw_fb(), (GLint)bind) << "bind " << bind;
    }
    g_gl.DeleteFramebuffers(1, &target);
    g_gl.DeleteTextures(1, &tex);
    gl_renderer_shutdown();
}

}  // namespace
