// The framebuffer-bind redirect installed with the entry points: a bind of
// framebuffer 0 goes to the present thread's target while one is set; every
// other bind, and every bind without a target, reaches the driver unchanged.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "renderer/gl/gl_state.h"

void gl_renderer_shutdown();

namespace {

GLint bound_draw_fb() {
    GLint fb = -1;
    g_gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
    return fb;
}

TEST(GlBindRedirect, FramebufferZeroGoesToThePresentTargetOnlyWhileOneIsSet) {
    ASSERT_NE(gl_test::hidden_window(), nullptr);
    ASSERT_EQ(gl_test::init_at(1, nullptr), 1);
    ASSERT_NE(g_gl.BindFramebuffer_raw, nullptr);
    EXPECT_EQ(g_gl.BindFramebuffer, &gl_bind_fb_redirect);
    GLuint target = 0;
    GLuint tex = make_tex(GL_RGBA8, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE);
    ASSERT_EQ(make_fbo(&target, tex, 0), 1);
    struct Case {
        GLuint present_target, bind;
        GLint expect;
    };
    const Case cases[] = {
        {0, 0, 0},                         // no present thread: the window
        {0, s_hr_fbo, (GLint)s_hr_fbo},    // other binds unchanged
        {target, 0, (GLint)target},        // redirected
        {target, s_hr_fbo, (GLint)s_hr_fbo},
    };
    for (const Case& c : cases) {
        gl_set_present_target(c.present_target);
        g_gl.BindFramebuffer(GL_FRAMEBUFFER, c.bind);
        EXPECT_EQ(bound_draw_fb(), c.expect) << "target " << c.present_target << " bind " << c.bind;
    }
    gl_set_present_target(0);
    g_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_gl.DeleteFramebuffers(1, &target);
    g_gl.DeleteTextures(1, &tex);
    gl_renderer_shutdown();
}

}  // namespace
