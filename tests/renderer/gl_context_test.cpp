// The context on a hidden window with llvmpipe: the start-up lines at three
// scales, a clean second start after shutdown, a driver without a required
// entry point, and a surface allocation that fails at 3x.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gl_fixture.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_state.h"
#include "renderer/passes/renderer_records.h"

namespace {

class GlContext : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(gl_test::hidden_window(), nullptr) << sdl3::SDL_GetError(); }
    void TearDown() override {
        gl_renderer_shutdown();
        gl_set_proc_loader(nullptr);
    }
};

TEST_F(GlContext, StartsAtEachScaleAndAgainAfterShutdown) {
    for (int scale : {1, 2, 4}) {
        SCOPED_TRACE(scale);
        for (int round = 0; round < 2; ++round) {
            std::string out;
            ASSERT_EQ(gl_test::init_at(scale, &out), 1) << out;
            EXPECT_NE(out.find("quillomar: OpenGL context created ("), std::string::npos) << out;
            const std::string ready = "quillomar: GL GPU pipeline ready (internal scale " + std::to_string(scale) +
                                      "x, mask-bit stencil, texture window, GPU copy/upload)\n";
            EXPECT_NE(out.find(ready), std::string::npos) << out;
            EXPECT_NE(out.find("quillomar: GL textured batching = LLE\n"), std::string::npos);
            EXPECT_TRUE(s_raster_ok);
            EXPECT_EQ(s_hr_alloc, scale);
            EXPECT_NE(s_hr_fbo, 0u);
            EXPECT_GE(gl_renderer_get_swap_interval(), -1);
            gl_renderer_shutdown();
            EXPECT_FALSE(s_raster_ok);
            EXPECT_EQ(s_ctx, nullptr);
            EXPECT_EQ(s_hr_fbo, 0u);
            EXPECT_EQ(s_conv, nullptr);
            EXPECT_EQ(gl_renderer_get_swap_interval(), -2);
        }
    }
}

GlProc withhold_blit(const char* name) {
    if (std::strcmp(name, "glBlitFramebuffer") == 0) return nullptr;
    return sdl3::SDL_GL_GetProcAddress(name);
}

TEST_F(GlContext, RequiredEntryPointWithheld) {
    gl_set_proc_loader(withhold_blit);
    std::string out;
    EXPECT_EQ(gl_test::init_at(1, &out), 0);
    EXPECT_NE(out.find("quillomar: GL pipeline init failed \xE2\x80\x94 falling back to software renderer\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("pipeline ready"), std::string::npos);
    EXPECT_EQ(s_ctx, nullptr);
    EXPECT_FALSE(s_raster_ok);
    EXPECT_EQ(g_gl.CreateShader, nullptr);
}

// A driver whose 3072-wide surfaces fail: the storage call is given a
// size the driver must refuse, so the failure is the driver's own error.
PFNGLTEXIMAGE2DPROC s_real_tex_image = nullptr;
void APIENTRY failing_tex_image(GLenum target, GLint level, GLint internal_format, GLsizei width, GLsizei height,
                                GLint border, GLenum format, GLenum type, const void* pixels) {
    if (width == 3072) width = -1;
    s_real_tex_image(target, level, internal_format, width, height, border, format, type, pixels);
}
GlProc fail_at_3x(const char* name) {
    GlProc p = sdl3::SDL_GL_GetProcAddress(name);
    if (std::strcmp(name, "glTexImage2D") == 0) {
        s_real_tex_image = reinterpret_cast<PFNGLTEXIMAGE2DPROC>(p);
        return reinterpret_cast<GlProc>(failing_tex_image);
    }
    return p;
}

TEST_F(GlContext, AllocationFailureRetriesOneScaleLower) {
    gl_set_proc_loader(fail_at_3x);
    std::string out;
    ASSERT_EQ(gl_test::init_at(3, &out), 1) << out;
    EXPECT_NE(out.find("quillomar: GL hr surface 3072x1536 (3x) failed to allocate; retrying at 2x\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("pipeline ready (internal scale 2x"), std::string::npos) << out;
    EXPECT_EQ(s_scale_alloc_retries, 1);
    EXPECT_EQ(s_hr_alloc, 2);
    EXPECT_EQ(s_hr_scale, 2);
}

}  // namespace
